// Bases and resource pools (module UBases).
//
// A store building (depot, warehouse or fort) founds a base; every other
// building of its side joins the nearest suitable base.  Each base draws on a
// resource pool holding the side's stock of crates, oil and veverovo and the
// state of its power network (world/upower.h).  The lists `bases` and `pools`
// (world/udatstr_globals.h) are dense: entries 1..count are in use, and a
// building names its base by number (0 for none), so removing a base
// renumbers the buildings of every later base.
//
// With `sepbases` every store building founds a base of its own, without it a
// side has one base; with `seppools` every base has its own pool, without it
// the bases of a side share one.
//
// Costs are per material 1..3; a material record (TMaterial) holds the total
// in element 0 and element 4 stays 0 here.
#pragma once

#include <cstdint>

#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace world {

inline constexpr std::int32_t bud_depot = 0;
inline constexpr std::int32_t bud_warehouse = 1;
inline constexpr std::int32_t bud_workshop = 2;
inline constexpr std::int32_t bud_factory = 3;
inline constexpr std::int32_t bud_etrack = 16;
inline constexpr std::int32_t bud_elaser = 25;
inline constexpr std::int32_t bud_fort = 35;
inline constexpr std::int32_t bud_ct = 36;

// The kind of a building's definition; -1 when it has none.
std::int32_t building_kind(const TKQBuilding& b);

// Store kinds found bases: depot, warehouse, fort.
bool is_store_kind(std::int32_t kind);
bool is_extension_kind(std::int32_t kind);  // 16..25
bool is_lab_kind(std::int32_t kind);        // 6..8

// ---- Base list ---------------------------------------------------------------------

// A store building founds a base (and a pool unless it shares one); any
// other building gets base 0; then the free buildings are assigned.  A base
// count outside 1..100 raises "Fatal error in bases!".  A store building that
// finds the list full founds nothing and joins the base that would take an
// ordinary building there (or none).
void find_base(TKQBuilding& b);
// A depot leaving the map: its base goes (or, without separate bases,
// passes to another store building of it), later bases are renumbered.
void remove_base(TKQBuilding& b);
// A building that changed side (`strana` already the new side): a depot
// takes its base and pool along and every other building of that base
// leaves it; any other building, or one whose base number names no base,
// gets base 0.
void base_follows_side_change(TKQBuilding& b);
// Every building of base n except its depot leaves it and is assigned anew.
void unlink_base(std::int32_t n);
// Every placed building with base 0 gets one.  With separate bases a store
// building without a base raises "Depot with no base." while the list has
// room (a store building beyond the 50th never founded one).
void zarad_volne_budovy();
// Buildings of base n's side for which n is now the best base join it.
void zarad_agresivne_budovy(std::int32_t n);

// ---- Membership ----------------------------------------------------------------------

std::int32_t unificated_distance(const TKQBuilding& depot, std::int32_t x, std::int32_t y);
std::int32_t get_base(std::int32_t side, std::int32_t x, std::int32_t y);
std::int32_t get_base_bc(std::int32_t typ, std::int32_t facing, std::int32_t side, std::int32_t y,
                         std::int32_t x);
std::int32_t get_base_b(const TKQUnit& unit);
std::int32_t depot_dist(std::int32_t side, std::int32_t x, std::int32_t y);
bool can_change_base(const TKQUnit& unit, std::int32_t n);
bool can_LinkToBase(const TKQUnit& unit);

// ---- Lookups ---------------------------------------------------------------------------

// The pool's index 1..npools; "Pool error." when it is not listed.
std::int32_t find_pool_number(const tpool* pool);
// The highest-numbered base or pool of the side; 0 for none.
std::int32_t get_player_base(std::int32_t side);
std::int32_t get_player_pool(std::int32_t side);
// The pool of base n; nullptr outside 1..nbases.
tpool* base_pool(std::int32_t n);

// ---- Extensions and factories ----------------------------------------------------------

void get_ext_pos(std::int32_t& x, std::int32_t& y, std::int32_t& s, std::int32_t slot);
bool find_ext_pos(std::int32_t& x, std::int32_t& y, std::int32_t& s, TKQBuilding*& factory,
                  std::int32_t nation, std::int32_t side);
void update_extensions(std::int32_t side);
bool has_extension(const TKQUnit& unit, std::int32_t kind);
bool base_has_extension(std::int32_t base, std::int32_t kind, std::int32_t nation);
TKQBuilding* Find_factory(const TKQUnit& unit, std::int32_t weapon);
bool VehicleCanBeConstructed(const TKQBuilding& b, std::int32_t chassis, std::int32_t engine,
                             std::int32_t weapon, std::int32_t control);

// ---- Resource sources --------------------------------------------------------------------

// The nearest source the side sees (-1: any) within 4 hexes; (x, y) become
// its position.
bool find_oil_pos(std::int32_t& x, std::int32_t& y, std::int32_t side);
bool find_vev_pos(std::int32_t& x, std::int32_t& y, std::int32_t side);

// ---- Costs ----------------------------------------------------------------------------------

using tcost = parray<std::int32_t, 1, 3>;

void cena_vozidla(std::int32_t chassis, std::int32_t engine, std::int32_t control, tcost& cost,
                  std::int32_t weapon);
void cena_budovy(std::int32_t typ, tcost& cost);
bool test_odecti_cenu_vozidla(std::int32_t chassis, std::int32_t engine, std::int32_t control,
                              std::int32_t base, std::int32_t weapon);
bool odecti_cenu_vozidla(std::int32_t chassis, std::int32_t engine, std::int32_t control,
                         std::int32_t base, std::int32_t weapon);
bool odecti_cenu_zbrane(std::int32_t weapon, std::int32_t base);
bool Test_odecteni_ceny_budovy(std::int32_t typ, std::int32_t base, TMaterial& discount, bool charge);
bool odecti_cenu_budovy(std::int32_t typ, std::int32_t base, TMaterial& discount);
void GetMaterialFromDismantlement(const TKQUnit& unit, TMaterial& out, double ratio);
void GetMaterialFromRecycle(std::int32_t chassis, std::int32_t engine, std::int32_t control,
                            TMaterial& out, double ratio, std::int32_t weapon);
void AddMaterialToBase(std::int32_t base, const TMaterial& rec);

// Frees every base and pool record and empties both lists.
void ubases_reset();

}  // namespace world
