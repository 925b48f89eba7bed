/*
 * Connects script routines to the AI commanders and lists buildings in the form of build items.
 * Nearly all the work is delegated: a lambda takes its arguments by position, calls the shared
 * object behind mcs() and stores the number, truth value or list that comes back. Waiting, reading
 * a unit's commander and GetBuildList are handled here, the last by walking the unit and base
 * tables.
 */
#include "script/velmfce_commanders.h"

#include "script/velmfunctions.h"
#include "simulation/ucommander_calls.h"
#include "world/ubases.h"
#include "world/upredicates.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace script {

namespace {

simulation::CommanderCalls& mcs() { return simulation::commander_calls(); }

// Handed as a callback to the calls that can find fault with their lists, so that the AI side can
// raise a message on the running script thread without knowing about threads.
void report(std::string_view message) { runtime_error(akt_thread, message); }

// ---- Ending and waiting ---------------------------------------------------------------------

void WaitForMc(std::int32_t id) { akt_thread->waiting = tevent{wait_mc, 0, id}; }

// An unknown unit gives 0, which as a commander id names none.
std::int32_t GetUnitMc(std::int32_t unit) {
  const world::TKQUnit* u = world::unit_by_number(unit);
  return u != nullptr ? u->macro : 0;
}

// ---- Build lists ------------------------------------------------------------------------

void add_build_item(tvalue& result, tlist*& cursor, std::int32_t kind, const world::TKQBuilding& b) {
  // The item is built as a list of its own in a local value and finalized only after it has been
  // added to the result.
  tvalue it;
  tlist* c = nullptr;
  empty_list(it);
  for (const std::int32_t n : {kind, b.xs, b.ys, std::int32_t(b.smer)}) add_int_at_end(it, c, n);
  add_item_at_end(result, cursor, it);
  finalize_var(it);
}

// Kinds 7 and 8 are not listed under their own number but by what they contain. A building of kind
// 8 at 20, 30 yields two items with the same place and direction, the first with the kind of
// druh1, the second with that of druh2; kind 7 yields the first alone.
void add_building_items(tvalue& result, tlist*& cursor, const world::TKQBuilding& b) {
  const std::int32_t kind = world::building_kind(b);
  if (kind == 7 || kind == 8) {
    add_build_item(result, cursor, world::building_kind(std::int32_t(b.druh1)), b);
    if (kind == 8) add_build_item(result, cursor, world::building_kind(std::int32_t(b.druh2)), b);
  } else {
    add_build_item(result, cursor, kind, b);
  }
}

}  // namespace

// Accepts two forms of argument. A list is read in its own order, a building named twice appears
// twice, and numbers that name no placed building are skipped.
void impl_GetBuildList(tvalue& result, const tvalue& argument) {
  empty_list(result);
  tlist* cursor = nullptr;
  if (argument.typ == vk_list) {
    for (const tlist* p = argument.listval; p != nullptr; p = p->next) {
      const world::TKQBuilding* b = world::as_building(world::unit_by_number(to_int(p->value)));
      if (b != nullptr && b->placed) add_building_items(result, cursor, *b);
    }
    // A list never falls through to the base form, so an empty list gives an empty result.
    return;
  }
  const std::int32_t base = to_int(argument);
  // The number is checked against the table before it is used as an index, and an empty base slot
  // gives the empty list.
  if (base < 1 || base > world::nbases || world::bases[base] == nullptr) return;
  const world::TKQBuilding* depot = world::bases[base]->depot;
  // The depot is put first whatever its position in the unit table; the loop below leaves it out
  // so that it is not listed twice.
  if (depot != nullptr) add_building_items(result, cursor, *depot);
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    const world::TKQBuilding* b = world::as_building(world::jednotky[n]);
    if (b != nullptr && b != depot && b->placed && b->base == base) add_building_items(result, cursor, *b);
  }
}

// Routines are entered by number here, not by name, so each number must stay tied to its routine.
// An argument's index is its position in the script call, whichever typed array it is read from:
// a.i[0] and a.l[1] are the first and second arguments.
void register_commanders_builtins() {
  // Waiting does not block here: it records an event with the commander's id on the current thread
  // and returns.
  set_velm_routine(385, [](tvalue&, tvelm_args& a) { WaitForMc(a.i[0]); });
  set_velm_routine(386, [](tvalue& r, tvelm_args& a) { set_bool(r, mcs().exists(a.i[0])); });
  set_velm_routine(387, [](tvalue& r, tvelm_args& a) { set_bool(r, mcs().kill(a.i[0])); });
  set_velm_routine(388, [](tvalue& r, tvelm_args& a) { set_int(r, GetUnitMc(a.i[0])); });
  // This routine and the next three work on unit group 0. Those from 393 to 396 make the same
  // calls with the group taken from the script.
  set_velm_routine(389, [](tvalue& r, tvelm_args& a) { mcs().units(r, a.i[0], 0); });
  set_velm_routine(390, [](tvalue& r, tvelm_args& a) { set_bool(r, mcs().add_units(a.i[0], a.l[1], 0)); });
  set_velm_routine(391, [](tvalue& r, tvelm_args& a) { set_bool(r, mcs().remove_units(a.i[0], a.l[1], 0)); });
  set_velm_routine(392, [](tvalue& r, tvelm_args& a) { set_bool(r, mcs().clear_units(a.i[0], 0)); });
  set_velm_routine(393, [](tvalue& r, tvelm_args& a) { mcs().units(r, a.i[0], a.i[1]); });
  set_velm_routine(394, [](tvalue& r, tvelm_args& a) { set_bool(r, mcs().add_units(a.i[0], a.l[1], a.i[2])); });
  set_velm_routine(395, [](tvalue& r, tvelm_args& a) { set_bool(r, mcs().remove_units(a.i[0], a.l[1], a.i[2])); });
  set_velm_routine(396, [](tvalue& r, tvelm_args& a) { set_bool(r, mcs().clear_units(a.i[0], a.i[1])); });
  // Script order: priority, units, builds, researches, constructs, options.
  set_velm_routine(397, [](tvalue& r, tvelm_args& a) {
    set_int(r, mcs().base(a.i[0], a.l[1], a.l[2], a.l[3], a.l[4], a.l[5]));
  });
  // Priority, units, waypoints, options.
  set_velm_routine(398, [](tvalue& r, tvelm_args& a) { set_int(r, mcs().move(a.i[0], a.l[1], a.l[2], a.l[3])); });
  set_velm_routine(399, [](tvalue& r, tvelm_args& a) { set_int(r, mcs().registry(a.i[0], a.l[1])); });
  set_velm_routine(400, [](tvalue& r, tvelm_args& a) { set_bool(r, mcs().registry_change_options(a.i[0], a.l[1])); });
  // Priority, registry, units, options.
  set_velm_routine(401, [](tvalue& r, tvelm_args& a) { set_int(r, mcs().defend(a.i[0], a.i[1], a.l[2], a.l[3])); });
  set_velm_routine(402, [](tvalue& r, tvelm_args& a) { set_int(r, mcs().attack(a.i[0], a.i[1], a.l[2], a.l[3])); });
  set_velm_routine(403, [](tvalue& r, tvelm_args& a) { set_int(r, mcs().patrol(a.i[0], a.i[1], a.l[2], a.l[3])); });
  set_velm_routine(404, [](tvalue& r, tvelm_args& a) { set_int(r, mcs().skirmish(a.i[0], a.l[1], a.l[2], report)); });
  set_velm_routine(405, [](tvalue& r, tvelm_args& a) {
    set_bool(r, mcs().skirmish_positions(a.i[0], a.l[1], report));
  });
  // Script order: weapons, chassis, engines, controls.
  set_velm_routine(406, [](tvalue& r, tvelm_args& a) {
    // The lists are passed on in script order, with the number at position 5 after them.
    set_int(r, mcs().skirmish_add_vehicles(a.i[0], a.l[1], a.l[2], a.l[3], a.l[4], a.i[5], report));
  });
  set_velm_routine(407, [](tvalue& r, tvelm_args& a) {
    // Like the adding routine, but a second number precedes the lists and shifts each later
    // argument by one.
    set_bool(r, mcs().skirmish_change_vehicles(a.i[0], a.i[1], a.l[2], a.l[3], a.l[4], a.l[5], a.i[6], report));
  });
  set_velm_routine(408, [](tvalue& r, tvelm_args& a) {
    set_int(r, mcs().skirmish_add_fortification(a.i[0], a.l[1], a.l[2], report));
  });
  set_velm_routine(409, [](tvalue& r, tvelm_args& a) {
    set_bool(r, mcs().skirmish_change_fortification(a.i[0], a.i[1], a.l[2], a.l[3], report));
  });
  set_velm_routine(410, [](tvalue& r, tvelm_args& a) { set_bool(r, mcs().skirmish_strategy(a.i[0], a.l[1], report)); });
  set_velm_routine(411, [](tvalue& r, tvelm_args& a) { mcs().skirmish_vehicles(r, a.i[0], a.i[1], report); });
  set_velm_routine(412, [](tvalue& r, tvelm_args& a) {
    set_bool(r, mcs().skirmish_parking(a.i[0], a.l[1], a.b[2], report));
  });
  set_velm_routine(413, [](tvalue& r, tvelm_args& a) { mcs().conditional_strategy_filter(r, a.l[0]); });
  // Priority, units, others, options.
  set_velm_routine(414, [](tvalue& r, tvelm_args& a) {
    set_int(r, mcs().repair(a.i[0], a.l[1], a.l[2], a.l[3], report));
  });
  // Priority, repair commander, units, options.
  set_velm_routine(415, [](tvalue& r, tvelm_args& a) {
    set_int(r, mcs().withdraw(a.i[0], a.i[1], a.l[2], a.l[3], report));
  });
  set_velm_routine(416, [](tvalue& r, tvelm_args& a) { set_int(r, mcs().custom(a.i[0], a.l[1])); });
  // The raw value is passed because the argument may be either a base number or a list.
  set_velm_routine(417, [](tvalue& r, tvelm_args& a) { impl_GetBuildList(r, *a.v[0]); });
}

}  // namespace script
