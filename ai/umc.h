// The AI commander table and its tick (module UMc).
//
// Mission scripts hand groups of units to commanders that live in the fixed
// table `mc` of 256 slots.  A commander id carries its slot in the low 8
// bits: a slot's first id is its number (slot 0: 256) and each later
// commander in the slot gets the previous id + 256, so a stale id never
// names a newer commander.  An id is live while its slot still holds it with
// a kind above 0 (`exist_mc`).
//
// A unit belongs to at most one commander: its `macro` holds that id (0
// none), its number stands in the holder's `units`.  A commander that wants
// a unit held by one of equal or higher priority keeps the number in its
// `susp`; when the holder lets the unit go (`activate_unit_anywhere`) the
// highest priority among those remembering it wins, ties to the lower slot.
// Defend, repair and withdraw commanders (kinds 4, 9, 10) keep candidate
// lists instead and take units afresh in every tick through a take pass
// (init_get_unit, reg_get_unit, done_get_unit).
//
// `Mc_tick` runs the registry commanders first (highest slot first), then
// the others from the highest priority down, ties from the highest slot
// down; a commander closed during the tick is skipped, one created during it
// first runs in the next.
//
// The behaviour of each kind lives with the kind (ai/umc_base.h,
// umc_move.h, umc_registry.h, umc_defend.h, umc_attack.h, umc_patrol.h,
// umc_skirmish.h, umc_repair.h, umc_withdraw.h): its tick, destroy, save and
// load routines and its record.
//
// Save record of one commander (keyword stream; text form, lines as shown):
//
//   IMPORTANCE prior            when prior != 0
//   UNITS n                     when n > 0
//   u1 u2 ... un                (holes of 0 included)
//   REMEMBER n                  when n > 0
//   s1 ... sn
//   PARAMS n                    n = highest option != 0
//   o1 ... on
//   SPECS                       the kind's block (base always, others by data)
//     ...
//   END_OF_SPECS
//   LAST
//
// and the table: MC_COMMANDS, then per used slot (registries first)
// "IDENT id kind" and the record when kind > 0, then END_OF_MC_COMMANDS.
//
// Main thread only, inside the game tick or its script threads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ai/umcdata.h"
#include "world/udatstr_types.h"

namespace world {
class TKQUnit;
}

namespace ai {

inline constexpr std::int32_t kMcSlots = 256;
inline constexpr std::int32_t kMcUnits = 200;  // capacity of every unit array

// Kinds (typ).
inline constexpr std::uint8_t mc_free = 0;
inline constexpr std::uint8_t mc_base = 1;
inline constexpr std::uint8_t mc_move = 2;
inline constexpr std::uint8_t mc_registry = 3;
inline constexpr std::uint8_t mc_defend = 4;
inline constexpr std::uint8_t mc_attack = 5;
inline constexpr std::uint8_t mc_patrol = 6;
inline constexpr std::uint8_t mc_skirmish = 7;
inline constexpr std::uint8_t mc_custom = 8;
inline constexpr std::uint8_t mc_repair = 9;
inline constexpr std::uint8_t mc_withdraw = 10;

// Script constants: options by kind.
inline constexpr std::int32_t mc_base_cont = 1;
inline constexpr std::int32_t mc_move_wait = 1, mc_move_through = 2, mc_move_waitwp = 3,
                              mc_move_dontshoot = 4, mc_move_dontcapture = 5, mc_move_agressive = 6,
                              mc_move_ownstuck = 7;
inline constexpr std::int32_t mc_def_advantage = 1, mc_area_dont_leave = 2, mc_def_change_to_soldiers = 3,
                              mc_def_change_to_mechanics = 4, mc_retreat_lives_people = 5,
                              mc_retreat_lives_vehicles = 6, mc_retreat_area_people = 7,
                              mc_retreat_area_vehicles = 8, mc_out_of_fuel = 9, mc_no_stop = 10,
                              mc_pat_aggresive = 11, mc_murder = 12;
inline constexpr std::int32_t mc_reg_refresh_time = 1, mc_reg_area_to_guard = 2, mc_reg_area_to_protect = 3,
                              mc_reg_units_to_protect = 4, mc_reg_expire_stops_to_attack = 5,
                              mc_reg_expire_leaves_area = 6, mc_reg_ignore_fog = 7, mc_reg_only_important = 8,
                              mc_reg_buildings = 9, mc_reg_units_to_guard = 10;
// States of the script event McDone.
inline constexpr std::int32_t mc_done_killed_by_reg = -2, mc_done_killed = -1, mc_done_normal = 0,
                              mc_done_no_people = 1;

struct twaypoint {
  std::int16_t x = 0, y = 0;
};

// Per-unit state of a move commander, same index as `units`.
struct tmcunitprop {
  std::int16_t akt_wp = 0;
  std::uint8_t status = 0;
  std::int16_t vzd_dalsi = 0;
  bool dosla = false;
};

// Base commander task kinds.
inline constexpr std::uint8_t tt_build = 0, tt_research = 1, tt_construct = 2, tt_collect = 3;

struct tmctask {
  std::uint8_t tt = tt_build;
  world::parray<std::int16_t, 1, 8> uns;  // units working on it, 0 none
  world::parray<std::int32_t, 1, 8> par;
  tmctask* nextt = nullptr;
};

// The kinds' own records.
struct TMcReg;
struct TMcDefend;
struct TMcAttack;
struct TMcPatrol;
struct TMcSkirmish;
struct TMcRepair;
struct TMcWithdraw;

using tmcunits = std::array<std::int16_t, kMcUnits>;  // 0-based here, entries 0..n-1
using tmcunitprops = std::array<tmcunitprop, kMcUnits>;

struct tmc {
  std::int32_t id = 0;  // kept when the slot is freed
  std::uint8_t typ = mc_free;
  std::int8_t prior = 0;
  std::int16_t nunits = 0;
  std::unique_ptr<tmcunits> units;
  std::int16_t nsusp = 0;
  std::unique_ptr<tmcunits> susp;
  world::parray<std::int8_t, 1, 10> options;
  std::vector<std::array<std::int16_t, 4>> builds;  // base
  std::vector<std::uint8_t> researchs;               // base
  std::vector<twaypoint> waypoints;                  // move
  std::int16_t nunitprops = 0;                       // move
  std::unique_ptr<tmcunitprops> unitprops;           // move
  std::int32_t mczavazi = 0;                         // move
  std::int16_t wp = 0, waitdist = 0;                 // move
  std::uint8_t area = 0;
  tmctask* tasks = nullptr;  // base; freed with the slot
  TMcReg* reg = nullptr;
  TMcDefend* def = nullptr;
  TMcAttack* att = nullptr;
  TMcPatrol* pat = nullptr;
  TMcSkirmish* ski = nullptr;
  TMcRepair* rep = nullptr;
  TMcWithdraw* wit = nullptr;
};

extern std::array<tmc, kMcSlots> mc;
extern std::int32_t nmc;     // one above the highest slot used since init_mc
extern std::int32_t act_mc;  // slot of the open take pass, -1 none

// ---- Table and ids ---------------------------------------------------------------------

void init_mc();
// The lowest free slot, cleared (id kept), nmc raised; the new id, or -1
// when all 256 are in use.  The creator writes id, typ and prior.
std::int32_t get_new_mc_id();
void erase_mc(std::int32_t slot);
void mc_un_new(std::unique_ptr<tmcunits>& array);
void mc_un_dispose(std::unique_ptr<tmcunits>& array);
bool exist_mc(std::int32_t id);
// The kind of a slot (0 for a slot outside the table), for the path search.
std::int32_t mc_commander_kind(std::int32_t slot);
// Reads past a kind's block of the save record through END_OF_SPECS.
void skip_mc_specs();

// ---- Creation helpers ------------------------------------------------------------------

void make_units(std::int32_t slot, const tlist* list, bool drivers);
void make_builds(std::int32_t slot, const tlist* list);
void make_researchs(std::int32_t slot, const tlist* list);
void make_constructs(std::int32_t slot, const tlist* list);
void make_waypoints(std::int32_t slot, const tlist* list);
void make_options(std::int32_t slot, const tlist* list);
// The checks of the helpers above, with nothing written, for a creator to
// run before it takes a slot: a unit number outside 0..maxjednotek, a value
// beyond its field or a build item that is not a list raises here.
void check_unit_numbers(const tlist* units);
void check_move_lists(const tlist* units, const tlist* waypoints, const tlist* options);
void check_base_lists(const tlist* units, const tlist* builds, const tlist* researchs, const tlist* options);

// ---- Membership --------------------------------------------------------------------

// The new nunits, or 0 when the unit was only remembered in susp (or the
// commander's units are full).
std::int32_t set_unit_macro(world::TKQUnit* unit, std::int32_t slot);
void suspend_unit(world::TKQUnit* unit, std::int32_t slot);
void activate_unit_anywhere(world::TKQUnit* unit);
void setrep_units(std::int32_t slot);
bool is_in_mc(std::int32_t slot, std::int32_t unit);
bool can_use_unit(std::int32_t id, std::int32_t unit);
bool can_get_unit(std::int32_t id, const world::TKQUnit* unit);
// The units of `units` that commander `id` may use, are placed and belong
// to `side`, appended to `list` once each with their tasks dropped.
void take_side_units(std::int32_t id, std::int32_t side, const tlist* units, tlist*& list);
void vyrad_z_tasku(std::int32_t unit, tmctask* tasks);
void zarad_jednotku(tlist*& list, std::int32_t unit);
void seber_jednotku(tlist*& list, std::int32_t unit);
bool opatrne_seber_jednotku(tlist*& list, std::int32_t unit);

void init_get_unit(std::int32_t slot);
void reg_get_unit(world::TKQUnit* unit);
void done_get_unit(std::int32_t slot);

// ---- Script-facing operations -------------------------------------------------------------

// The unit numbers (at most 200, without the terminating 0); nothing for a
// kind other than 4, 9, 10 that holds and remembers no unit.
std::optional<std::vector<std::int32_t>> GetMcUnits(std::int32_t slot, std::int32_t which);
bool AddMcUnit(std::int32_t slot, std::int32_t unit, std::int32_t which);
bool RemoveMcUnit(std::int32_t slot, std::int32_t unit, std::int32_t which);
bool close_mc(std::int32_t id);
void destroy_mcs();
// One commander to run in a tick: its slot and the id it had when the order
// was taken.
struct McRun {
  std::int32_t slot = 0;
  std::int32_t id = 0;
};
// The commanders of a tick in running order: the registries from the highest
// slot down, then the others by priority, equal priorities from the highest
// slot down; free slots and custom commanders are left out.
std::vector<McRun> Mc_tick_order();
// The commander is still the one the order named (not closed or replaced).
bool Mc_still_runs(const McRun& run);
// Runs the tick routine of each commander of Mc_tick_order that still runs.
void Mc_tick();

// ---- Unit events -----------------------------------------------------------------------

void Mc_expire(world::TKQUnit& unit);
void Mc_capture(world::TKQUnit& unit, world::TKQUnit& vehicle);
void Mc_goesfromred(world::TKQUnit& mechanic, world::TKQUnit& unit);

// ---- Save and load ------------------------------------------------------------------------

void save_DoDeriz(std::int32_t slot);
// After the table reader has set id and typ and raised nmc.
void load_DoDeriz(std::int32_t slot);
// The whole table, framed by MC_COMMANDS ... END_OF_MC_COMMANDS.
void save_mc_commands();
// After the caller has read MC_COMMANDS; through END_OF_MC_COMMANDS.
void load_mc_commands();

// The retreat and area options that the defend, attack and patrol records
// share: true when `key` is one of them and the record took its value.
template <class Record>
bool read_retreat_option(Record& r, std::int32_t key, const tvalue& value) {
  switch (key) {
    case mc_area_dont_leave: get_areadef(r.area_dont_leave, value); return true;
    case mc_retreat_lives_people: r.retreat_lives_people = to_int(value); return true;
    case mc_retreat_lives_vehicles: r.retreat_lives_vehicles = to_int(value); return true;
    case mc_retreat_area_people: get_areadef(r.retreat_area_people, value); return true;
    case mc_retreat_area_vehicles: get_areadef(r.retreat_area_vehicles, value); return true;
    default: return false;
  }
}

}  // namespace ai
