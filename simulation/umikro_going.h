// Going to a target (module UMikro): the going step of the task executor.
//
// Most task kinds need the unit somewhere first.  While such a task is
// first and the unit idle, the executor runs `going_step` once per idle
// tick.  The unit's route is never held whole: `plan` keeps the next few
// moves as 4-bit groups, lowest first (0: no route, -1: the last search
// found the target unreachable).  One going step
//
//   1  waits a tick when it has no route and the shared path credit is
//      spent; the first unit to do so starts the next tick's unit pass;
//   2  lifts the unit off the map, so that it does not block its own search;
//   3  with a route left, goes straight to the next step (7 is skipped);
//   4  for the job-search kinds ('/', '^', 'a', '~') looks for the best job
//      and may take it at once, turn into flight or boarding the home
//      vehicle, or give the search up;
//   5  ('{', '/' and no task skip the route search)
//   6  searches the route to the task's target; a target that stays out of
//      reach is reported every tick and given up after MaxTaskExpireTime
//      ticks, the plan then 0 as if the unit had come as close as it can;
//   7  lets the arrival and adjacency actions act on the first task;
//   8  takes the next move of the plan and prepares the step (tigers and
//      prakuns run along straight stretches at half the phases);
//   9  puts the unit back on the map.
//
// Buildings never go anywhere.  The search state (the search record, the
// job found: `nejlepsi_ukol`, `nejlepsi_cil`) is global and serves one unit
// at a time, on the main thread.
//
// It calls the path search (ai/umikrosearch.h), making way
// (simulation/umikroai_makeway.h), the job taken at hand (simulation/umikroai_idle.h), the
// step preparation (simulation/umikro_steps.h) and the arrival actions
// (simulation/umikro_arrival.h) directly.
#pragma once

#include <cstdint>
#include <string>

#include "simulation/umikro_arrival.h"
#include "simulation/umikro_steps.h"
#include "simulation/uupkeep.h"
#include "world/udatstr_units.h"

namespace simulation {

// Limits passed to the path search.
inline constexpr std::int32_t going_search_limit = 32000;  // hledej_cestu
inline constexpr std::int32_t going_step_aside_limit = 250;  // zkousej_uhnout

// The attack kind of units that never look for jobs themselves.
inline constexpr std::uint8_t typ_no_job_search = world::typutoku_VeverovoRocket;

// Phases of a hovering vehicle's rise and of a wait for work.
inline constexpr std::int32_t hover_rise_phases = 20;
inline constexpr std::int32_t no_work_wait_phases = 35;

// Interface hint of an unreachable destination.
inline constexpr std::int32_t hint_unreachable = 457;
inline constexpr std::int32_t hint_unreachable_ms = 3000;

// The job the last target search found: its task kind (' ' none) and the
// unit it concerns.  The job search writes them during `hledej_cile`.
extern char nejlepsi_ukol;
extern world::TKQUnit* nejlepsi_cil;
// Reader of `nejlepsi_ukol` for the path search.
char nejlepsi_ukol_druh();

// The going step for the unit's first task.
void going_step(world::TKQUnit& unit);

}  // namespace simulation
