// Task records, task lists and requests to step aside: the records and the
// list operations that need nothing of the simulation.
//
// Every unit carries an ordered list of tasks headed by its `ukol` field:
// what the player, a script or an AI commander told it to do and what it
// found to do itself.  The first task is the current one.  The list is
// singly linked in execution order and owns its nodes: a task is a heap
// record made by `new_task` and freed exactly once, when it leaves the list
// (`remove_first_task`, `destroy_task`, `destroy_unit_tasks`).
//
// A patrol list cycles: finishing a first task that carries the `patrol`
// flag moves it to the end instead of dropping it.
//
// A unit that wants to pass files a request (`ai::tzadost`) with its planned
// path; units standing in the way serve it and step aside.  A request lives
// while its filer keeps it in `zadosti` or while any unit serves it
// (`plnena_zadost`); `akceptovana` counts the serving units and the last one
// done frees an orphaned request.
//
// Editing, reassigning and the composite operations are the simulation's
// (simulation/umikrotasks.h).
#pragma once

#include <array>
#include <cstdint>

#include "foundation/node_store.h"
#include "world/udatstr_types.h"
#include "world/udatstr_units.h"

namespace simulation {

// One task of a unit's list.  Task records come and go with every order
// and are read by every unit-table scan: a store of their own keeps them
// on few cache lines.
struct tukol : foundation::NodeStored<tukol> {
  char druh = ' ';                    // kind; a new task has a space
  std::int32_t cilxs = 0, cilys = 0;  // target hex
  world::UnitLink<world::LinkKind::task> cilobj;  // target unit
  std::int32_t param1 = 0;
  std::int32_t param2 = 0;
  tukol* dalsi = nullptr;             // next task of the list
  bool patrol = false;                // part of a patrol cycle
  world::TKQUnit* owner = nullptr;    // the unit whose list holds it
};

}  // namespace simulation

namespace ai {

inline constexpr int max_plan_cesty = 101;

// A request that units step aside from a planned path.
struct tzadost {
  world::TKQUnit* ci = nullptr;       // the filer; nullptr once it is gone
  std::int32_t akceptovana = 0;       // units working on it
  std::uint8_t delka_planu = 0;       // valid points of plan_cesty
  std::array<world::TPoint, max_plan_cesty> plan_cesty{};
  tzadost* next = nullptr;            // next request of the same filer
};

}  // namespace ai

namespace simulation {

// ---- Task records and lists --------------------------------------------------------

// A fresh task: kind ' ', no target, zeros, not linked, no patrol.
tukol* new_task();
// Marks every task of the unit's list as the unit's (after a list was
// linked to it): the reference index finds a task's unit through it.
void own_tasks(world::TKQUnit& unit);
// Frees the whole list; `ukol` nullptr, a vehicle's `Full_search` false.
void destroy_unit_tasks(world::TKQUnit* unit);
// Finishes the current task: drops it, or with a patrol task (not forced,
// not '^', '_', 'x', '~') moves it to the end.  Resets the nervousness and
// the last substitute target.
void remove_first_task(world::TKQUnit* unit, bool Force);
// Unlinks and frees `task`, which must be in the unit's list.
void destroy_task(world::TKQUnit* unit, tukol* task);
// destroy_task of the first task aimed at `target` of kind `kind`.
void Remove_unit_task(world::TKQUnit* unit, world::TKQUnit* target, char kind);
// Removes and frees every task of kind `a` or `b`; the others keep their order.
void remove_tasks_of_kinds(world::TKQUnit& unit, char a, char b);

// ---- Requests ------------------------------------------------------------------------

// A new request at the head of the unit's `zadosti`, filed by it, accepted
// by nobody; the caller fills the plan.
ai::tzadost* nova_zadost(world::TKQUnit* unit);
// Cancels a request: unlinks it from its filer (nothing more when it is not
// there), then frees it with `uvolnit`, else only forgets the filer.
void zrus_zadost(ai::tzadost* request, bool uvolnit);
// The unit is done serving its `plnena_zadost`; the last server frees it.
void vyhoveno_zadosti(world::TKQUnit* unit);
// For a unit leaving the game: its filed requests are orphaned (freed at
// once when nobody serves them) and it stops serving.
void zrus_podane_i_plnene_zadosti(world::TKQUnit* unit);

}  // namespace simulation
