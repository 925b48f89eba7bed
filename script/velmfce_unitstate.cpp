// The unit state predicates of the unit family (see velmfce_units.h).
#include "script/velmfce_units.h"
#include "script/velmfunctions.h"
#include "script/velmvalue.h"
#include "simulation/umikrotasks.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace script {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using world::unit_by_number;

namespace {

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

// Turns a missing link into 0, the number scripts read as "no unit", so the callers can pass a
// driver, container or target pointer without testing it first.
std::int32_t number_of(const TKQUnit* u) { return u != nullptr ? u->cislo : 0; }

// Gives null both for an empty slot and for a unit that exists but is not placed. Predicates that
// call unit_by_number directly instead also answer for units that are not placed.
const TKQUnit* placed_unit(std::int32_t n) {
  const TKQUnit* u = unit_by_number(n);
  return u != nullptr && u->placed ? u : nullptr;
}

// The activities that make a unit busy even without a task. IsIdle asks for activity 0, so a unit
// with no task and some other activity missing from this list is neither busy nor idle.
bool busy_activity(std::int32_t a) {
  switch (a) {
    case world::act_build:
    case world::act_change_class:
    case world::act_factory_construct:
    case world::act_research:
    case world::act_mine:
    case world::act_make_power:
    case world::act_teleport_recharge:
    case world::act_recycle: return true;
    default: return false;
  }
}

// The limit itself is not enough: health must be above hranice_umirani, unless the unit is
// stimulated, which passes at any health.
bool IsOK(std::int32_t n) {
  const TKQUnit* u = placed_unit(n);
  return u != nullptr && (u->health > world::hranice_umirani || world::Unit_is_Stimulated(u));
}

bool IsDying(std::int32_t n) {
  const TKQUnit* u = placed_unit(n);
  return u != nullptr && (u->health <= world::hranice_umirani || world::Unit_is_Stimulated(u));
}

// A vehicle's driver, or a building's builder and then its occupants.
void UnitsInside(tvalue& r, std::int32_t n) {
  // The list is made before the unit is looked up, so an unknown number or a human gives an empty
  // list and not a cell without a value.
  empty_list(r);
  tlist* cursor = nullptr;
  const TKQUnit* u = unit_by_number(n);
  if (const TKQVehicle* v = world::as_vehicle(u)) {
    if (v->driver != nullptr) add_int_at_end(r, cursor, v->driver->cislo);
  } else if (const TKQBuilding* b = world::as_building(u)) {
    if (b->zednik != nullptr) add_int_at_end(r, cursor, b->zednik->cislo);
    // Places in uvnitr count from 1. The test against 16 keeps the index within bounds whatever
    // nuvnitr says, and places holding null are passed over.
    for (std::int32_t i = 1; i <= b->nuvnitr && i <= 16; ++i)
      if (b->uvnitr[i] != nullptr) add_int_at_end(r, cursor, b->uvnitr[i]->cislo);
  }
}

// Counts list entries, not distinct units: a number given twice counts twice. Numbers that are not
// humans are skipped, and being placed is not required.
std::int32_t Crawls(const tlist* units) {
  std::int32_t count = 0;
  for (const tlist* e = units; e != nullptr; e = e->next) {
    const TKQHuman* h = world::as_human(unit_by_number(to_int(e->value)));
    if (h != nullptr && h->plizi) ++count;
  }
  return count;
}

// One selected unit is enough, and the search stops there; an empty list gives false.
bool IsSelected(const tlist* units) {
  for (const tlist* e = units; e != nullptr; e = e->next) {
    const TKQUnit* u = placed_unit(to_int(e->value));
    if (u != nullptr && u->selected != 0) return true;
  }
  return false;
}

}  // namespace

// In the argument record, i and l are indexed by the argument's position in the script call, so a
// routine must read each argument from the array of its type.
void register_unit_state_builtins() {
  enter("GetFreeMode", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = placed_unit(a.i[0]);
    set_bool(r, u != nullptr && u->freemode);
  });
  enter("IsLive", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = placed_unit(a.i[0]);
    set_bool(r, u != nullptr && u->health > 0);
  });
  // Not the exact opposite of IsLive. An empty slot counts as dead, while a unit with health left
  // that is not placed is neither live nor dead.
  enter("IsDead", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    set_bool(r, u == nullptr || u->health <= 0);
  });
  enter("IsOK", [](tvalue& r, tvelm_args& a) { set_bool(r, IsOK(a.i[0])); });
  enter("IsDying", [](tvalue& r, tvelm_args& a) { set_bool(r, IsDying(a.i[0])); });
  enter("IsSleeping", [](tvalue& r, tvelm_args& a) {
    const TKQHuman* h = world::as_human(unit_by_number(a.i[0]));
    set_bool(r, h != nullptr && h->placed && h->Slept > 0);
  });
  enter("IsConstructed", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = placed_unit(a.i[0]);
    set_bool(r, u != nullptr && u->activity == world::act_build);
  });
  enter("IsPlaced", [](tvalue& r, tvelm_args& a) { set_bool(r, placed_unit(a.i[0]) != nullptr); });
  enter("IsSelected", [](tvalue& r, tvelm_args& a) { set_bool(r, IsSelected(a.l[0])); });
  // Compares the unit's own xs and ys; the position of a container it may be inside is not
  // consulted.
  enter("IsAt", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = placed_unit(a.i[0]);
    set_bool(r, u != nullptr && u->xs == a.i[1] && u->ys == a.i[2]);
  });
  enter("IsInUnit", [](tvalue& r, tvelm_args& a) {
    const TKQHuman* h = world::as_human(unit_by_number(a.i[0]));
    set_int(r, h != nullptr ? number_of(h->jeuvnitr) : 0);
  });
  // The driver is reported only under these two kinds of control; under any other kind the answer
  // is 0 even if the driver field is set.
  enter("IsDrivenBy", [](tvalue& r, tvelm_args& a) {
    const TKQVehicle* v = world::as_vehicle(unit_by_number(a.i[0]));
    const bool driven = v != nullptr && (v->controler == world::controler_human || v->controler == world::controler_desertrider);
    set_int(r, driven ? number_of(v->driver) : 0);
  });
  enter("IsControledBy", [](tvalue& r, tvelm_args& a) {
    const TKQVehicle* v = world::as_vehicle(unit_by_number(a.i[0]));
    set_int(r, v != nullptr && v->controler == world::controler_radar ? number_of(v->Remote_driver) : 0);
  });
  enter("UnitsInside", [](tvalue& r, tvelm_args& a) { UnitsInside(r, a.i[0]); });
  // Needs the odhrace flag as well as a task. IsBusy ignores that flag, so a unit can be busy
  // while HasTask is false.
  enter("HasTask", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    set_bool(r, u != nullptr && u->ukol != nullptr && u->odhrace);
  });
  enter("IsBusy", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    set_bool(r, u != nullptr && (u->ukol != nullptr || busy_activity(u->activity)));
  });
  enter("IsIdle", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    set_bool(r, u != nullptr && u->ukol == nullptr && u->activity == 0);
  });
  enter("IsTamedBy", [](tvalue& r, tvelm_args& a) {
    const TKQHuman* h = world::as_human(unit_by_number(a.i[0]));
    set_int(r, h != nullptr ? number_of(h->Tamer) : 0);
  });
  enter("Crawls", [](tvalue& r, tvelm_args& a) { set_int(r, Crawls(a.l[0])); });
  // Reads the target from the current task, which must be of kind 'A'; an attack task without a
  // target unit gives 0. Attacks reads the separate AttackTarget field, so the two answers can
  // differ.
  enter("WantsToAttack", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = placed_unit(a.i[0]);
    set_int(r, u != nullptr && u->ukol != nullptr && u->ukol->druh == 'A' ? number_of(u->ukol->cilobj) : 0);
  });
  enter("Attacks", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = placed_unit(a.i[0]);
    set_int(r, u != nullptr ? number_of(u->AttackTarget) : 0);
  });
}

}  // namespace script
