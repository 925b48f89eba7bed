/*
 * Lets scripts read and change the fields of people, vehicles and buildings by unit number.
 * Setters write a field and then have the parameters that depend on it worked out again; a change
 * that affects how a unit stands on the map takes it off first and puts it back afterwards.
 * Getters of a single unit mostly share one template that picks the kind of unit and a fallback
 * value, while getters over lists give whole-number averages. The name-based entry function near
 * the end also serves other built-in families, and it must find each name in the built-in table.
 */
#include "script/velmfce_units.h"

#include <algorithm>
#include <cmath>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "script/velm_events.h"
#include "script/velmfce_orders.h"
#include "script/velmfunctions.h"
#include "script/velmvalue.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "simulation/umikrotasks_global.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uexp.h"
#include "world/umikroactions_place.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"
#include "world/u_unitgrid.h"

namespace script {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using world::unit_by_number;

namespace {

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

// The unit numbers of a script list, in order (any value read as an integer).
template <class F>
void for_each_entry(const tlist* list, F&& f) {
  for (const tlist* n = list; n != nullptr; n = n->next) f(to_int(n->value));
}

// These bounds guard the indexes into a person's skills and attr tables, which are used from 1 up,
// so they are tested before the tables are touched.
bool is_skill(std::int32_t skill) { return skill >= 1 && skill <= 4; }
bool is_attr(std::int32_t attr) { return attr >= 1 && attr <= 2; }
// SetFuel and GetFuel both pass over vehicles with other engines, so the two agree on which
// vehicles have fuel.
bool burns_fuel(const TKQVehicle& v) { return v.motor == world::motor_spalovaci || v.motor == world::motor_solarni; }

// ---- Setters -------------------------------------------------------------------------

void SetRemembered(tvalue& r, std::int32_t unit, std::int32_t value, bool x) {
  // One coordinate is written per call, so a script needs two calls for a full position. The value
  // is stored as given, without a test against the map.
  TKQUnit* u = unit_by_number(unit);
  if (u == nullptr) return set_int(r, 0);
  (x ? u->remx : u->remy) = value;
  set_int(r, 1);
}

void SetDir(tvalue& r, std::int32_t unit, std::int32_t direction) {
  TKQUnit* u = unit_by_number(unit);
  // Only a unit off the map can be turned; a placed one gives 0 and keeps its direction.
  if (u == nullptr || u->placed) return set_int(r, 0);
  // The remainder of a negative number is negative in C++, so 6 is added and the remainder taken
  // again: -1 becomes 5, and 8 becomes 2.
  u->smer = std::uint8_t(((direction % 6) + 6) % 6);
  set_int(r, 1);
}

// A dying vehicle brought back above the border of dying.
void revive_vehicle(TKQVehicle& v) {
  // The caller has already raised the health. The vehicle leaves the map while still marked as
  // dying and returns with the mark cleared and its parameters renewed, so removal and placing
  // each work on a consistent state. The event comes last, when scripts can already use the
  // vehicle.
  simulation::remove_unit(&v, 1);
  v.umira = 0;
  world::update_unit_parameters(v);
  simulation::place_unit(&v, 1);
  simulation::destroy_unit_tasks(&v);
  VELM_event1(SE_UnitGoesFromRed, v.cislo);
}

void SetLives(const tlist* units, std::int32_t value) {
  // Only with UseEditor set is a value outside 0..1000 reported; the clamp below applies in any
  // case.
  if (foundation::UseEditor && units != nullptr && (value < 0 || value > 1000))
    runtime_error(akt_thread, "SetLives: first unit " + std::to_string(to_int(units->value)) + ", value " +
                                  std::to_string(value));
  value = std::clamp(value, 0, 1000);
  for_each_entry(units, [&](std::int32_t n) {
    TKQUnit* u = unit_by_number(n);
    if (u == nullptr) return;
    // The unit's own maximum caps the value again: 1000 on a unit with a maxhealth of 600 gives
    // 600.
    const std::int32_t lives = std::min<std::int32_t>(value, u->maxhealth);
    u->health = lives;
    // A building's DismantleLife is kept equal to the health just set.
    if (TKQBuilding* b = world::as_building(u)) b->DismantleLife = lives;
    TKQVehicle* v = world::as_vehicle(u);
    // Both conditions are needed: a vehicle that was not dying needs no replacing on the map, and
    // one set to hranice_umirani or below goes on dying.
    if (v != nullptr && v->umira > 0 && v->health > world::hranice_umirani) revive_vehicle(*v);
  });
}

void SetSide(tvalue& r, const tlist* units, std::int32_t side) {
  if (side < 0 || side > 8) return set_bool(r, false);
  // In a multiplayer game the change goes through msg_setside and is not applied directly here.
  // The result tells only that the side was valid, not that the listed units exist.
  if (world::Multiplayer) {
    msg_setside(units, side);
  } else {
    std::vector<std::int32_t> numbers;
    for_each_entry(units, [&](std::int32_t n) { numbers.push_back(n); });
    simulation::DoSetSide(numbers, side);
  }
  set_bool(r, true);
}

void SetSideBase(tvalue& r, std::int32_t base, std::int32_t side) {
  if (side < 0 || side > 8) return set_bool(r, false);
  // Set before the base is looked up: a valid side gives true even when there is no such base, and
  // then nothing changes.
  set_bool(r, true);
  if (base < 1 || base > world::nbases || world::bases[base] == nullptr) return;
  world::jednotky_zmeneny = true;
  world::tbase& b = *world::bases[base];
  b.side = std::uint8_t(side);
  if (b.pool != nullptr) b.pool->side = std::uint8_t(side);
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    TKQBuilding* bu = world::as_building(world::jednotky[i]);
    // Only placed buildings of the base change side; people and vehicles in it keep theirs.
    if (bu == nullptr || !bu->placed || bu->base != base) continue;
    // The building is removed under its old side and placed under the new one, so whatever the map
    // keeps per side is taken from the one and given to the other. Changing strana before the
    // removal would break that pairing.
    simulation::remove_unit_correctly(bu, 1);
    bu->strana = std::uint8_t(side);
    world::unitgrid_note(*bu);
    world::update_unit_parameters(*bu);
    world::view().prebarvi_jednotku(bu);
    simulation::place_unit_correctly(bu, 1);
  }
  // These run once, after the last building has changed. Inside the loop they would work on a base
  // split between two sides.
  world::zarad_volne_budovy();
  world::update_extensions(0);
  world::resolve_power(0);
}

void SetSkill(const tlist* units, std::int32_t skill, std::int32_t value) {
  if (!is_skill(skill)) return;
  for_each_entry(units, [&](std::int32_t n) {
    TKQHuman* h = world::as_human(unit_by_number(n));
    if (h == nullptr) return;
    h->skills[skill] = std::uint8_t(value);
    // The call is told the skill but not the level, so it comes after the new level is in place.
    // bskills is left alone by this setter.
    world::random_experience(*h, skill);
    world::update_human_parameters(*h);
  });
}

void GiveSkillBonus(const tlist* units, std::int32_t skill, std::int32_t bonus) {
  // Both the level and its bskills entry are raised, each from its own value and held to 0..10:
  // with a bonus of 3, a 9 becomes 10 and a 4 becomes 7. Experience is not touched, unlike in
  // SetSkill.
  if (!is_skill(skill)) return;
  // A negative bonus stops at level 0.
  const auto raised = [&](std::uint8_t level) { return std::uint8_t(std::clamp(std::int32_t(level) + bonus, 0, 10)); };
  for_each_entry(units, [&](std::int32_t n) {
    TKQHuman* h = world::as_human(unit_by_number(n));
    if (h == nullptr) return;
    h->skills[skill] = raised(h->skills[skill]);
    h->bskills[skill] = raised(h->bskills[skill]);
    world::update_human_parameters(*h);
    // The flag is needed only when the person changed is the active unit.
    if (world::ActiveUnit == h) world::info_zmeneno = true;
  });
}

void SetAttr(const tlist* units, std::int32_t attr, std::int32_t value) {
  if (!is_attr(attr)) return;
  for_each_entry(units, [&](std::int32_t n) {
    TKQHuman* h = world::as_human(unit_by_number(n));
    if (h == nullptr) return;
    h->attr[attr] = std::int16_t(value);
    world::update_human_parameters(*h);
  });
}

void SetFuel(tvalue& r, const tlist* units, std::int32_t percent) {
  // True as soon as one vehicle was filled, so entries that cannot take fuel do not spoil the
  // result. SetBLevel and SetMark work the other way round, where one unfit entry gives false.
  bool any = false;
  percent = std::clamp(percent, 0, 100);
  for_each_entry(units, [&](std::int32_t n) {
    TKQVehicle* v = world::as_vehicle(unit_by_number(n));
    if (v == nullptr || !burns_fuel(*v)) return;
    // Rounds to the nearest whole number, with halves going to the even one in the default
    // rounding mode: 25 percent of 50 is 12.5 and gives 12, while 75 percent is 37.5 and gives 38.
    v->fuel = std::int32_t(std::nearbyint(double(percent) * double(v->maxfuel) / 100.0));
    // Taken from the rounded amount, not from the percentage: 1 percent of a tank of 40 rounds to
    // 0 and marks the vehicle as out of fuel.
    v->out_of_fuel = v->fuel == 0;
    world::update_vehicle_parameters(*v);
    any = true;
  });
  set_bool(r, any);
}

void SetBLevel(tvalue& r, const tlist* units, std::int32_t level) {
  // An empty list gives true. An entry that is no building makes the result false, but the
  // buildings after it still get the level.
  bool all = true;
  level = std::clamp(level, 0, 10);
  for_each_entry(units, [&](std::int32_t n) {
    TKQBuilding* b = world::as_building(unit_by_number(n));
    if (b == nullptr) {
      all = false;
      return;
    }
    b->level = std::uint8_t(level);
    world::update_building_parameters(*b);
  });
  set_bool(r, all);
}

void SetMark(tvalue& r, const tlist* units, std::int32_t mark) {
  bool all = true;
  for_each_entry(units, [&](std::int32_t n) {
    TKQUnit* u = unit_by_number(n);
    if (u == nullptr) {
      all = false;
      return;
    }
    // Stored as a signed byte, so 255 is kept as -1, and GetMark gives -1 back.
    u->ma_vlajecku = std::int8_t(std::uint8_t(mark));
  });
  set_bool(r, all);
}

// The new exit marker is made before the old one goes, so a hex that takes
// no marker leaves the teleport with its old exit and that exit's marker.
// Only when the marker list is full is the old marker removed first, to
// make room.
void TeleportExit(tvalue& r, std::int32_t unit, std::int32_t x, std::int32_t y) {
  TKQBuilding* b = world::as_building(unit_by_number(unit));
  if (b == nullptr || !world::Unit_is_Teleport(b) || world::invalid_hex(x, y)) return set_bool(r, false);
  const world::TPoint old = b->TeleportExit;
  // An x of 0 in the stored exit stands for no exit.
  const bool has_old = old.x != 0;
  // Must come before the marker is made: the hex already carries this teleport's marker, so the
  // attempt below would be turned down and give false for an exit that is in place.
  if (has_old && old.x == x && old.y == y) return set_bool(r, true);
  if (!world::Create_spec(x, y, world::spec_TeleportExit, b->strana)) {
    // Finds out why no marker could be made. If the hex has a spec or a unit on it, or there is no
    // old marker to give up, the call fails with nothing changed.
    const world::thex& h = world::hexes[y][x];
    if (!has_old || h.spec != 0 || h.jedn != nullptr) return set_bool(r, false);
    world::Destroy_source(old.x, old.y, world::spec_TeleportExit);
    if (!world::Create_spec(x, y, world::spec_TeleportExit, b->strana)) {
      // The second attempt failed too, so the old marker is made again and the stored exit, not
      // yet overwritten, still fits it.
      world::Create_spec(old.x, old.y, world::spec_TeleportExit, b->strana);
      return set_bool(r, false);
    }
  } else if (has_old) {
    world::Destroy_source(old.x, old.y, world::spec_TeleportExit);
  }
  // Reached only when the new marker stands, so the stored exit and the marker on the map stay in
  // step.
  b->TeleportExit = world::TPoint{x, y};
  set_bool(r, true);
}

void SetLastMission(const tlist* units, std::int32_t number) {
  for_each_entry(units, [&](std::int32_t n) {
    if (TKQHuman* h = world::as_human(unit_by_number(n))) h->last_mission = std::uint8_t(number);
  });
}

void GiveMissionExperience(const tlist* units, std::int32_t number) {
  // Mission numbers run from 1 to 20; others do nothing. Listed units that are not people are
  // passed over.
  if (number < 1 || number > 20) return;
  for_each_entry(units, [&](std::int32_t n) {
    if (TKQHuman* h = world::as_human(unit_by_number(n))) world::skip_mission(*h, number);
  });
}

// ---- Getters of one unit ----------------------------------------------------------------

// The hex of a unit: a person inside another unit stands where it stands.
std::int32_t GetXY(std::int32_t unit, bool x) {
  const TKQUnit* u = unit_by_number(unit);
  if (u == nullptr) return -1;
  // The swap comes before the placed test, so it is the holder that must be on the map: for a
  // person in a vehicle at 30, 18 the answer is 30 or 18, and -1 if that vehicle is not placed.
  // Only one step is followed, from the person to the holder.
  if (const TKQHuman* h = world::as_human(u); h != nullptr && h->jeuvnitr != nullptr) u = h->jeuvnitr;
  if (!u->placed) return -1;
  return x ? u->xs : u->ys;
}

template <class T, class F>
void get_of(tvalue& r, std::int32_t unit, std::int32_t otherwise, T* (*cast)(TKQUnit*), F&& field) {
  // The cast decides which kinds count, so a missing unit and one of the wrong kind both give the
  // fallback. Callers pass -1 where 0 is a real value, as with sides and directions.
  T* u = cast(unit_by_number(unit));
  set_int(r, u != nullptr ? std::int32_t(field(*u)) : otherwise);
}

// Lets get_of serve fields that units of any kind have, by passing the unit through unchanged.
TKQUnit* any_unit(TKQUnit* u) { return u; }

void GetLabKind(tvalue& r, std::int32_t unit, std::int32_t which) {
  const TKQBuilding* b = world::as_building(unit_by_number(unit));
  // No building gives kind -1, which matches none of the laboratory kinds, so b is not null once
  // the next test is passed.
  const std::int32_t kind = b != nullptr ? world::building_kind(b->druh) : -1;
  if (kind != world::b_lab && kind != world::b_lab_half && kind != world::b_lab_full) return set_int(r, 0);
  if (which == 1) return set_int(r, world::building_kind(b->druh1));
  if (which == 2) return set_int(r, world::building_kind(b->druh2));
}

void GetExtPositions(tvalue& r, std::int32_t unit) {
  // Anything but a factory gives an empty list, not a failure value. A factory gives five pairs of
  // x and y in the order of its slots.
  empty_list(r);
  const TKQBuilding* b = world::as_building(unit_by_number(unit));
  if (b == nullptr || world::building_kind(b->druh) != world::b_factory) return;
  tlist* cursor = nullptr;
  for (std::int32_t slot = 1; slot <= 5; ++slot) {
    // Set afresh for each slot, because get_ext_pos turns the building's own position and
    // direction into those of the extension.
    std::int32_t x = b->xs, y = b->ys, s = b->smer;
    world::get_ext_pos(x, y, s, slot);
    tvalue place;
    empty_list(place);
    tlist* c = nullptr;
    add_int_at_end(place, c, x);
    add_int_at_end(place, c, y);
    add_item_at_end(r, cursor, place);
    finalize_var(place);
  }
}

std::int32_t Shift(std::int32_t v, std::int32_t direction, std::int32_t distance, bool x) {
  // A direction outside 0..6 makes no step, as direction 6.
  if (direction < 0 || direction > 6) return v;
  const auto& step = x ? world::dxh : world::dyh;
  // Computed in unsigned numbers, where overflow wraps instead of being undefined; a negative step
  // still works: from 10 with a step of -1 and a distance of 3 the result is 7. The result is not
  // held to the map.
  return std::int32_t(std::uint32_t(v) + std::uint32_t(distance) * std::uint32_t(std::int32_t(step[std::size_t(direction)])));
}

// ---- Getters over lists -----------------------------------------------------------------

void GetLives(tvalue& r, const tlist* units) {
  // Every number in the list is counted, even one without a unit: a unit of 600 lives listed with
  // a missing one gives 600 / 2 = 300. An empty list gives 0.
  std::int64_t sum = 0, count = 0;
  for_each_entry(units, [&](std::int32_t n) {
    ++count;
    if (const TKQUnit* u = unit_by_number(n)) sum += u->health;
  });
  set_int(r, count == 0 ? 0 : std::int32_t(sum / count));
}

template <class F>
void average_of_humans(tvalue& r, const tlist* units, F&& value) {
  // Unlike in GetLives, only people are counted, so other entries do not lower the average. The
  // fraction is dropped: values of 4 and 5 give 9 / 2 = 4.
  std::int64_t sum = 0, count = 0;
  for_each_entry(units, [&](std::int32_t n) {
    if (const TKQHuman* h = world::as_human(unit_by_number(n))) {
      sum += value(*h);
      ++count;
    }
  });
  set_int(r, count == 0 ? 0 : std::int32_t(sum / count));
}

// Vehicles without a tank (maxfuel 0) are left out of the average.
void GetFuel(tvalue& r, const tlist* units) {
  std::int64_t sum = 0, count = 0;
  for_each_entry(units, [&](std::int32_t n) {
    const TKQVehicle* v = world::as_vehicle(unit_by_number(n));
    if (v == nullptr || !burns_fuel(*v) || v->maxfuel <= 0) return;
    // Averages percentages, not amounts, so a small tank weighs as much as a large one: 50 of 100
    // and 10 of 40 are 50 and 25 percent and give 37. The test above keeps maxfuel from being a
    // zero divisor.
    sum += std::int64_t(v->fuel) * 100 / v->maxfuel;
    ++count;
  });
  set_int(r, count == 0 ? 0 : std::int32_t(sum / count));
}

void register_setters() {
  enter("SetRememberedX", [](tvalue& r, tvelm_args& a) { SetRemembered(r, a.i[0], a.i[1], true); });
  enter("SetRememberedY", [](tvalue& r, tvelm_args& a) { SetRemembered(r, a.i[0], a.i[1], false); });
  enter("SetDir", [](tvalue& r, tvelm_args& a) { SetDir(r, a.i[0], a.i[1]); });
  enter("SetLives", [](tvalue&, tvelm_args& a) { SetLives(a.l[0], a.i[1]); });
  enter("SetSide", [](tvalue& r, tvelm_args& a) { SetSide(r, a.l[0], a.i[1]); });
  enter("SetSideBase", [](tvalue& r, tvelm_args& a) { SetSideBase(r, a.i[0], a.i[1]); });
  enter("SetSkill", [](tvalue&, tvelm_args& a) { SetSkill(a.l[0], a.i[1], a.i[2]); });
  enter("GiveSkillBonus", [](tvalue&, tvelm_args& a) { GiveSkillBonus(a.l[0], a.i[1], a.i[2]); });
  enter("SetAttr", [](tvalue&, tvelm_args& a) { SetAttr(a.l[0], a.i[1], a.i[2]); });
  enter("SetFuel", [](tvalue& r, tvelm_args& a) { SetFuel(r, a.l[0], a.i[1]); });
  enter("SetBLevel", [](tvalue& r, tvelm_args& a) { SetBLevel(r, a.l[0], a.i[1]); });
  enter("SetMark", [](tvalue& r, tvelm_args& a) { SetMark(r, a.l[0], a.i[1]); });
  enter("TeleportExit", [](tvalue& r, tvelm_args& a) { TeleportExit(r, a.i[0], a.i[1], a.i[2]); });
  enter("SetLastMission", [](tvalue&, tvelm_args& a) { SetLastMission(a.l[0], a.i[1]); });
  enter("GiveMissionExperience", [](tvalue&, tvelm_args& a) { GiveMissionExperience(a.l[0], a.i[1]); });
}

void register_getters() {
  enter("GetType", [](tvalue& r, tvelm_args& a) { get_of(r, a.i[0], 0, any_unit, [](TKQUnit& u) { return u.FTyp; }); });
  enter("GetNation", [](tvalue& r, tvelm_args& a) { get_of(r, a.i[0], 0, any_unit, [](TKQUnit& u) { return u.narod; }); });
  enter("GetIdent", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    // A missing unit gives an empty string, so a script cannot tell it from a unit without an
    // ident.
    set_string(r, strtomystr(u != nullptr ? u->ident.view() : std::string_view()));
  });
  enter("GetX", [](tvalue& r, tvelm_args& a) { set_int(r, GetXY(a.i[0], true)); });
  enter("GetY", [](tvalue& r, tvelm_args& a) { set_int(r, GetXY(a.i[0], false)); });
  enter("GetRememberedX", [](tvalue& r, tvelm_args& a) { get_of(r, a.i[0], -1, any_unit, [](TKQUnit& u) { return u.remx; }); });
  enter("GetRememberedY", [](tvalue& r, tvelm_args& a) { get_of(r, a.i[0], -1, any_unit, [](TKQUnit& u) { return u.remy; }); });
  enter("GetDir", [](tvalue& r, tvelm_args& a) { get_of(r, a.i[0], -1, any_unit, [](TKQUnit& u) { return u.smer; }); });
  enter("GetSide", [](tvalue& r, tvelm_args& a) { get_of(r, a.i[0], -1, any_unit, [](TKQUnit& u) { return u.strana; }); });
  enter("GetClass", [](tvalue& r, tvelm_args& a) {
    get_of(r, a.i[0], 0, world::as_human, [](TKQHuman& h) { return h.povolani; });
  });
  enter("GetSex", [](tvalue& r, tvelm_args& a) { get_of(r, a.i[0], 0, world::as_human, [](TKQHuman& h) { return h.pohlavi; }); });
  enter("GetEngine", [](tvalue& r, tvelm_args& a) {
    get_of(r, a.i[0], 0, world::as_vehicle, [](TKQVehicle& v) { return v.motor; });
  });
  enter("GetControl", [](tvalue& r, tvelm_args& a) {
    get_of(r, a.i[0], 0, world::as_vehicle, [](TKQVehicle& v) { return v.controler; });
  });
  enter("GetWeapon", [](tvalue& r, tvelm_args& a) {
    get_of(r, a.i[0], 0, world::as_vehicle, [](TKQVehicle& v) { return v.zbran; });
  });
  enter("GetChassis", [](tvalue& r, tvelm_args& a) {
    get_of(r, a.i[0], 0, world::as_vehicle, [](TKQVehicle& v) { return v.podvozek; });
  });
  // The fallback is -1 because 0 is itself a building kind.
  enter("GetBType", [](tvalue& r, tvelm_args& a) {
    get_of(r, a.i[0], -1, world::as_building, [](TKQBuilding& b) { return world::building_kind(b.druh); });
  });
  enter("GetBLevel", [](tvalue& r, tvelm_args& a) {
    get_of(r, a.i[0], -1, world::as_building, [](TKQBuilding& b) { return b.level; });
  });
  enter("GetBWeapon", [](tvalue& r, tvelm_args& a) {
    get_of(r, a.i[0], 0, world::as_building, [](TKQBuilding& b) { return b.zbran; });
  });
  enter("GetBase", [](tvalue& r, tvelm_args& a) {
    const TKQBuilding* b = world::as_building(unit_by_number(a.i[0]));
    // Bases are numbered from 1, so 0 can stand for no base. The base of a building off the map is
    // not reported, just as SetSideBase leaves such a building out.
    set_int(r, b != nullptr && b->placed ? b->base : 0);
  });
  enter("GetMark", [](tvalue& r, tvelm_args& a) {
    if (const TKQUnit* u = unit_by_number(a.i[0])) set_int(r, u->ma_vlajecku);
  });
  enter("GetLabKind", [](tvalue& r, tvelm_args& a) { GetLabKind(r, a.i[0], a.i[1]); });
  enter("GetExtPositions", [](tvalue& r, tvelm_args& a) { GetExtPositions(r, a.i[0]); });
  enter("ShiftX", [](tvalue& r, tvelm_args& a) { set_int(r, Shift(a.i[0], a.i[1], a.i[2], true)); });
  enter("ShiftY", [](tvalue& r, tvelm_args& a) { set_int(r, Shift(a.i[0], a.i[1], a.i[2], false)); });
  enter("GetLives", [](tvalue& r, tvelm_args& a) { GetLives(r, a.l[0]); });
  enter("GetSkill", [](tvalue& r, tvelm_args& a) {
    const std::int32_t skill = a.i[1];
    // Tested before the lambda is made, since it uses the number as an index for each person in
    // the list.
    if (!is_skill(skill)) return set_int(r, 0);
    average_of_humans(r, a.l[0], [skill](const TKQHuman& h) { return h.skills[skill]; });
  });
  enter("GetAttr", [](tvalue& r, tvelm_args& a) {
    const std::int32_t attr = a.i[1];
    if (!is_attr(attr)) return set_int(r, 0);
    average_of_humans(r, a.l[0], [attr](const TKQHuman& h) { return h.attr[attr]; });
  });
  enter("GetFuel", [](tvalue& r, tvelm_args& a) { GetFuel(r, a.l[0]); });
}

}  // namespace


// The routine is stored under the number found for its name, so the name must already be in the
// built-in table. An unknown name throws instead of being skipped, which shows a misspelt entry at
// registration and not at the first script call.
void enter_velm_routine_by_name(const char* name, tvelm_routine routine) {
  std::int32_t number = 0;
  if (!is_velm_fce(name, number)) throw foundation::Exception(std::string("no built-in named ") + name);
  set_velm_routine(number, routine);
}

void register_units_builtins() {
  register_setters();
  register_getters();
  register_unit_state_builtins();
}

}  // namespace script
