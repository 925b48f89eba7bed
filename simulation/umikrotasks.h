// Task lists (module UMikroTasks); the records, the list operations and the
// requests to step aside are the world model's (world/utasks.h).
//
// Every unit carries an ordered list of tasks headed by its `ukol` field:
// what the player, a script or an AI commander told it to do and what it
// found to do itself.  The first task is the current one; the activity cycle
// carries it out and the task executor interprets its kind `druh`.  The list
// is singly linked in execution order and owns its nodes: a task is a heap
// record made by `new_task` and freed exactly once, when it leaves the list
// (`remove_first_task`, `destroy_task`, `destroy_unit_tasks`).
//
// A patrol list cycles: finishing a first task that carries the `patrol`
// flag moves it to the end instead of dropping it.
//
// When a unit is replaced by another (a capture, boarding a vehicle) or
// leaves the game, `reassign_tasks` walks the unit table in number order and
// redirects every reference to it (activity and attack targets, transports,
// tamers, homes, tasks) to the replacement, or drops it.
//
// A unit that wants to pass files a request (`ai::tzadost`) with its planned
// path; units standing in the way serve it and step aside.  A request lives
// while its filer keeps it in `zadosti` or while any unit serves it
// (`plnena_zadost`); `akceptovana` counts the serving units and the last one
// done frees an orphaned request.
//
// The editing operations (append, put first, replace, move, copy, patrol
// loops) and the composite operations built on them (unloading, closing in,
// fleeing, teleporting, shifting aside, leaving a vehicle) complete the
// module.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/node_store.h"
#include "simulation/uboarding.h"
#include "world/udatstr_types.h"
#include <vector>

#include "world/udatstr_units.h"
#include "world/utasks.h"

namespace simulation {

// ---- Reassigning ---------------------------------------------------------------------

// Redirects every reference to `fromunit` in all units to `tounit`; with
// `tounit` nullptr the tasks aimed at it are dropped, except that a list is left
// alone from the first such task whose kind is in `kept_kinds` on.
void reassign_tasks(world::TKQUnit* fromunit, world::TKQUnit* tounit, std::string_view kept_kinds);
// reassign_tasks(unit, nullptr, {}) for a unit about to be freed: the animals
// it tamed are let go even while it still has health.
void reassign_tasks_of_destroyed(world::TKQUnit* unit);
// Rebuilds the index of references between units from the unit table
// (after a load), the task lists included.
void rebuild_unit_links();
// The units the index finds referring to `target` as reassign_tasks visits
// them; false when it cannot tell (a task outside every unit's list).
bool units_referring_to(const world::TKQUnit& target, std::vector<world::TKQUnit*>& out);


// ---- Editing the list ----------------------------------------------------------------

// Appends a new task; an empty list makes a non-building `zavazeni` 1.
tukol* pridej_dalsi_ukol(world::TKQUnit* unit, bool by_player);
// Puts a new task in front.
tukol* pridej_okamzity_ukol(world::TKQUnit* unit, bool by_player);
// Replaces the list by one new task; a leading 'c' or 'w' survives in front.
tukol* nahrad_ukoly_novym(world::TKQUnit* unit, bool by_player);
// Moves every task of `fromunit` to the end of `tounit`'s list.
void Prenes_ukoly(world::TKQUnit* fromunit, world::TKQUnit* tounit);
// Appends a copy of every task of `fromunit` (after emptying `tounit`'s
// list when `clear`).
void Copy_tasks(world::TKQUnit* fromunit, world::TKQUnit* tounit, bool clear);
bool Unit_have_task(const world::TKQUnit* unit, const world::TKQUnit* target, char kind);
void PatrolLoop(world::TKQUnit* unit);
void UnpatrolLoop(world::TKQUnit* unit);
// Closes a patrol loop after waypoint (t, or x, y) of kind k was appended.
bool Process_patrol(world::TKQUnit* unit, std::int32_t t, std::int32_t x, std::int32_t y, char k);

// ---- Voice responses -----------------------------------------------------------------

bool reaguj_na_ukol_common(world::TKQUnit* unit, const tukol* task, bool vzdy);
bool reaguj_na_ukol_move_in_group(world::TKQUnit* unit, bool vzdy);

// ---- Composite operations ------------------------------------------------------------

bool TryUnloadCargo(world::TKQUnit* unit, bool force);
bool Popojed_k_cili(world::TKQUnit* unit);
void Utec_kdo_muze(world::TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t distance);
bool Teleport_unit(world::TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t range);
void ShiftUnit(world::TKQUnit* unit, std::int32_t intensity, std::int32_t direction);
void Vystup_z_vozidla(world::TKQVehicle* vehicle);


}  // namespace simulation
