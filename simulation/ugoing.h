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
// The routines of later parts go through `going_links`; a nil entry does
// nothing.  The script event and the interface hint start at the script
// machine's and the world model's routines.
#pragma once

#include <cstdint>
#include <string>

#include "ai/umc.h"
#include "simulation/uarrival.h"
#include "simulation/usteps.h"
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
// Reader of `nejlepsi_ukol` for the path search's links.
char nejlepsi_ukol_druh();

struct GoingLinks {
  // Prepares the step or turn written into `activity`: direction, target
  // hex and phases, or a wait when the way is blocked.
  void (*priprav_cinnost)(world::TKQUnit& unit) = &simulation::priprav_cinnost;
  // The adjacency and arrival actions on the first task.
  void (*arrival_actions)(world::TKQUnit& unit) = &simulation::arrival_actions;
  // Asks the units in the way of the new route to make way.
  void (*uhybne_manevry)(world::TKQUnit& unit) = nullptr;
  // The unit takes the job the target search found at hand.
  void (*udelej_to_co_sis_nasla_jednotko)(world::TKQUnit& unit) = nullptr;
  // Tells the unit's AI commander that it gives up its first task.
  void (*Mc_expire)(world::TKQUnit& unit) = &ai::Mc_expire;
  // A random remark of a human after a route search.
  void (*zkus_neco_rict)(world::TKQHuman& human) = &simulation::zkus_neco_rict;
  // A remark of the unit; `forced` even when remarks are rationed.
  void (*exclamation)(world::TKQUnit& unit, const std::string& kind, const std::string& name,
                      bool forced) = &simulation::exclamation;
  // Interface hint by language number for the side.
  void (*SetInterfaceHint)(std::int32_t side, std::int32_t text_number, std::int32_t time,
                           bool to_console);
  // Script event with one parameter.
  void (*VELM_event1)(std::int32_t event, std::int32_t p1);

  GoingLinks();
};
extern GoingLinks going_links;

// The going step for the unit's first task (the executor's going seam).
void going_step(world::TKQUnit& unit);

}  // namespace simulation
