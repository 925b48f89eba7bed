/*
 * Answers script questions about buildings, costs and unit properties, and changes the weapon of a
 * bunker or turret in place. The lambdas at the end pass script numbers to helpers, which resolve
 * them through unit_by_number and test the type before reading any field of it. Results are a
 * number, a truth value or a list of fixed length, so a script gets three costs or seven
 * properties even when its input is refused. PlaceWeaponTurret is the helper that alters the
 * world, and its steps depend on their order.
 */
#include "script/velmfce_buildings.h"

#include <cstdint>

#include "script/velmfce_units.h"
#include "script/velmfunctions.h"
#include "script/velmvalue.h"
#include "world/ubases.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"

namespace script {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using world::unit_by_number;

namespace {

// Building status codes, as the script constants bs_error .. bs_need_ape.
enum : std::int32_t {
  bs_error = 0,
  bs_build = 1,
  bs_idle = 2,
  bs_working = 3,
  bs_pause = 4,
  bs_suspend = 5,
  bs_need_people = 6,
  bs_need_power = 7,
  bs_need_extension = 8,
  bs_waiting = 9,
  bs_need_ape = 10,
};

inline constexpr std::int32_t control_apeman = 5;

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

std::int32_t kind_of(const TKQBuilding& b) { return world::building_kind(b.druh); }

// Scans the unit table from 1 to njednotek and stops at the first match. Slots may be null, and
// the test looks at the activity without asking for the unit's type.
bool BuildingsInProgress(std::int32_t side) {
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    const TKQUnit* u = world::jednotky[i];
    if (u != nullptr && u->placed && u->strana == side && u->activity == world::act_build) return true;
  }
  return false;
}

// The tests run from working to blocked, and the first that applies wins. A building able to work
// fully is held back by power alone, and then only if it needs some and its base has none.
// Otherwise the crew is checked before the ape and the extension, so a building short of both
// people and an extension reports bs_need_people.
std::int32_t status_of_production(TKQBuilding& b) {
  if (world::can_work_plus(b)) return world::get_need(b) != 0 && world::zeropower(b.base) ? bs_need_power : bs_working;
  if (!world::can_work(b)) return bs_need_people;
  // The ape matters during the first quarter of the phases, with the division rounding down: for
  // nfazi 42 the limit is 10, so faze 9 can still give bs_need_ape while faze 10 falls through to
  // bs_need_extension.
  if (b.crcontrol == control_apeman && b.faze < b.nfazi / 4 && world::GetApemanFrombuilding(b) == nullptr)
    return bs_need_ape;
  return bs_need_extension;
}

// Follows the production logic with one difference: when basic work is possible but full work is
// not, the answer is bs_need_ape, without a look at control or phase.
std::int32_t status_of_research(TKQBuilding& b) {
  if (world::can_work_plus(b)) return world::get_need(b) != 0 && world::zeropower(b.base) ? bs_need_power : bs_working;
  return world::can_work(b) ? bs_need_ape : bs_need_people;
}

// The activity selects the code, and production and research alone need a closer look at what
// holds them up. A number that names no building gives bs_error, while an activity not listed
// counts as idle.
std::int32_t BuildingStatus(std::int32_t n) {
  TKQBuilding* b = world::as_building(unit_by_number(n));
  if (b == nullptr) return bs_error;
  switch (b->activity) {
    case world::act_build: return bs_build;
    case world::act_factory_construct: return status_of_production(*b);
    case world::act_factory_inside:
    case world::act_drive_out:
    case world::act_no_material: return bs_waiting;
    case world::act_research: return status_of_research(*b);
    case world::act_mine:
    case world::act_make_power: return bs_working;
    case world::act_suspend: return bs_suspend;
    case world::act_stand_by: return bs_pause;
    default: return bs_idle;
  }
}

bool is_lab_kind(std::int32_t k) { return k == world::b_lab || k == world::b_lab_half || k == world::b_lab_full; }

bool CanBeResearched(std::int32_t n, std::int32_t tech) {
  const TKQBuilding* b = world::as_building(unit_by_number(n));
  if (b == nullptr || !is_lab_kind(kind_of(*b)) || tech < 1 || tech > world::maxtechs) return false;
  // The side and nation index the technology tables below, so both are range-checked before the
  // first lookup.
  if (b->strana > 8 || b->narod < 1 || b->narod > 3) return false;
  const world::ttech& t = world::techs[tech][b->strana];
  const world::tdeftech& d = world::deftechs[tech];
  // A technology already researched, not enabled for this side or not open to the building's
  // nation ends the query here.
  if (t.res || !t.enab || !d.nations[b->narod]) return false;
  // A lab value of 9 fits any laboratory kind. Any other value must equal the kind of druh1 or
  // druh2, so a laboratory with neither matching is refused.
  return d.lab == 9 || d.lab == world::building_kind(b->druh1) || d.lab == world::building_kind(b->druh2);
}

// Costs are indexed from 1 to 3, and the script receives them in that order as a list of exactly
// three numbers.
void set_cost(tvalue& r, const world::tcost& cost) {
  empty_list(r);
  tlist* cursor = nullptr;
  for (std::int32_t m = 1; m <= 3; ++m) add_int_at_end(r, cursor, cost[m]);
}

// The cost starts as zeros and is computed only when all four parts are in range, so a single bad
// part, such as engine 4, gives [0,0,0] and not a partial sum.
void CostOfVehicle(tvalue& r, std::int32_t chassis, std::int32_t engine, std::int32_t control, std::int32_t weapon) {
  world::tcost cost;
  cost.fill(0);
  if (chassis >= 1 && chassis <= 100 && engine >= 1 && engine <= 3 && control >= 1 && control <= 5 && weapon >= 1 &&
      weapon <= 200)
    world::cena_vozidla(chassis, engine, control, cost, weapon);
  set_cost(r, cost);
}

void CostOfBuilding(tvalue& r, std::int32_t kind, std::int32_t nation) {
  world::tcost cost;
  cost.fill(0);
  // Kind and nation are first turned into a building type; without a positive type the zeros
  // stand.
  if (const std::int32_t type = world::try_find_building(kind, nation); type > 0) world::cena_budovy(type, cost);
  set_cost(r, cost);
}

// A weapon outside 1..200 costs nothing.
void CostOfWeapon(tvalue& r, std::int32_t weapon) {
  world::tcost cost;
  cost.fill(0);
  if (decltype(world::defvehicles.weapons)::in_range(weapon))
    for (std::int32_t m = 1; m <= 3; ++m) cost[m] = world::defvehicles.weapons[weapon].material[m];
  set_cost(r, cost);
}

// The weapon is stored in 8 bits as the unit record holds it; a number
// outside the weapon table (0 is none) changes nothing, as the game looks
// the turret's weapon up there.
std::int32_t PlaceWeaponTurret(std::int32_t n, std::int32_t weapon) {
  TKQBuilding* b = world::as_building(unit_by_number(n));
  if (b == nullptr) return 0;
  const std::int32_t k = kind_of(*b);
  if (k != world::b_bunker && k != world::b_turret) return 0;
  // Weapon 0 passes although it lies outside the table, which lets a script take the weapon away.
  if (weapon != 0 && !decltype(world::defvehicles.weapons)::in_range(weapon)) return 0;
  const bool placed = b->placed;
  // A placed building is taken off the map before its weapon changes and put back once its
  // pictures, palette and parameters match the new one. The earlier state is kept in placed, so a
  // building that was not on the map is not put there by this call.
  if (placed) simulation::remove_unit(b, 1);
  b->zbran = std::uint8_t(weapon);
  world::view().priprav_obrazky_zbrane_budovy(b);
  world::view().priprav_paletu_zbrane_pro_budovu(b);
  world::update_building_parameters(*b);
  if (placed) simulation::place_unit(b, 1);
  world::jednotky_zmeneny = true;
  // Power is resolved last, when the parameters are up to date, and only for a building that
  // belongs to a base.
  if (b->base > 0) world::resolve_power(b->base);
  return 1;
}

void set_properties(tvalue& r, const world::TUnitParameters& p) {
  empty_list(r);
  tlist* cursor = nullptr;
  // Scripts read these by position, so the order is part of the interface: speed, defend, sight,
  // range, then eff1 to eff3.
  for (std::int32_t v : {p.speed, p.defend, p.sight, p.range, p.eff1, p.eff2, p.eff3}) add_int_at_end(r, cursor, v);
}

void GetProperties(tvalue& r, std::int32_t n) {
  const TKQUnit* u = unit_by_number(n);
  set_properties(r, u != nullptr ? world::get_unit_parameters(*u) : world::TUnitParameters{});
}

// A class outside the class table imagines nothing: seven zeros.
void ImagineProperties(tvalue& r, std::int32_t n, std::int32_t person, std::int32_t cls) {
  const TKQUnit* u = unit_by_number(n);
  const bool holds = u != nullptr && (u->FTyp == world::typ_vehicle || u->FTyp == world::typ_building);
  // Class 0 is let through explicitly, ahead of the table's own range check.
  const bool class_ok = cls == 0 || decltype(world::defhumans.classes)::in_range(cls);
  if (!holds || !class_ok) return set_properties(r, {});
  set_properties(r, world::imagine(u, world::as_human(unit_by_number(person)), cls));
}

// Gives the room left, not the load: a person carrying 4 has 10 - 4 = 6, a vehicle loaded with 30
// has 70. A unit that is neither person nor vehicle gives 0 even if unit_can_carry accepts it.
std::int32_t CanCarryHowMuch(std::int32_t n) {
  const TKQUnit* u = unit_by_number(n);
  if (u == nullptr || !world::unit_can_carry(*u)) return 0;
  if (const TKQHuman* h = world::as_human(u)) return 10 - h->koliknese;
  if (const TKQVehicle* v = world::as_vehicle(u)) return 100 - v->Kolik_ceho_veze[0];
  return 0;
}

}  // namespace

void register_buildings_builtins() {
  enter("BuildingsInProgress", [](tvalue& r, tvelm_args& a) { set_bool(r, BuildingsInProgress(a.i[0])); });
  enter("BuildingStatus", [](tvalue& r, tvelm_args& a) { set_int(r, BuildingStatus(a.i[0])); });
  enter("CanBeResearched", [](tvalue& r, tvelm_args& a) { set_bool(r, CanBeResearched(a.i[0], a.i[1])); });
  enter("CanBeConstructed", [](tvalue& r, tvelm_args& a) {
    const TKQBuilding* b = world::as_building(unit_by_number(a.i[0]));
    // The last two script arguments are passed in swapped order, a.i[4] before a.i[3], to suit the
    // parameter order of VehicleCanBeConstructed.
    set_int(r, b != nullptr && world::VehicleCanBeConstructed(*b, a.i[1], a.i[2], a.i[4], a.i[3]) ? 1 : 0);
  });
  enter("CostOfVehicle", [](tvalue& r, tvelm_args& a) { CostOfVehicle(r, a.i[0], a.i[1], a.i[2], a.i[3]); });
  enter("CostOfBuilding", [](tvalue& r, tvelm_args& a) { CostOfBuilding(r, a.i[0], a.i[1]); });
  enter("CostOfWeapon", [](tvalue& r, tvelm_args& a) { CostOfWeapon(r, a.i[0]); });
  enter("PlaceWeaponTurret", [](tvalue& r, tvelm_args& a) { set_int(r, PlaceWeaponTurret(a.i[0], a.i[1])); });
  enter("UnitsLinked", [](tvalue& r, tvelm_args& a) {
    const TKQHuman* h = world::as_human(unit_by_number(a.i[0]));
    set_int(r, h != nullptr ? h->RemoteCount : 0);
  });
  enter("GetProperties", [](tvalue& r, tvelm_args& a) { GetProperties(r, a.i[0]); });
  enter("ImagineProperties", [](tvalue& r, tvelm_args& a) { ImagineProperties(r, a.i[0], a.i[1], a.i[2]); });
  enter("CanCarryHowMuch", [](tvalue& r, tvelm_args& a) { set_int(r, CanCarryHowMuch(a.i[0])); });
}

}  // namespace script
