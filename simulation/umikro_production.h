// Production, research and building work (module UMikro).
//
// Buildings work through the same task list and activity cycle as units:
// producing a vehicle or fitting a weapon ('j'), asking for a weapon
// change ('W'), research ('i'), upgrades and extensions ('b'), rebuilding
// ('2', '3') and handing a building to another base (']').  The per-tick
// steps and closings of the building-work activities are here too; the
// unit step (simulation/umikro_activity_steps.h) hands them over.
//
// A factory's production (activity 23) lasts `nfazi` phases, which its
// mechanics fill in: an occupant's own idle phase counter runs 0..24, and
// at phase 20 he adds his construction rate when the factory can work and
// its base is powered this time (`powered` draws from the activities
// stream when the base has part power).  Research (26) goes the same way
// with scientists, except that a technology of laboratory kind 9 needs no
// power and draws nothing; the laboratory keeps its progress in the
// side's `techs` record, so research paused, cancelled or moved to
// another laboratory goes on where it stopped.  A finished vehicle waits
// inside (24) and tries to drive out every 10th tick.
//
// Mines (27) and oil power plants (28) run in cycles of their working
// rate; a mine without base or a plant of kind 26 without oil stops (49)
// and starts again when it has what it needs.  '_' first pauses (30) or
// resumes work, 'x' first cancels it: cancelled production gives back the
// parts' recycle value at 1 - (1 - RecycleRatio) x faze / nfazi for crates
// and veverovo and their oil in full.
//
// Texts and flashes go through the view (world/uview.h), hints through
// SetInterfaceHint, events through script/velm_events.h.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// Language texts of the production and research messages.
inline constexpr std::int32_t lang_limit_computer = 411;        // the limit of computer vehicles
inline constexpr std::int32_t lang_limit_computer_final = 412;  // ... at the last research step
inline constexpr std::int32_t lang_limit_remote = 413;          // the limit of remote vehicles
inline constexpr std::int32_t lang_limit_remote_final = 414;
inline constexpr std::int32_t lang_no_material = 455;
inline constexpr std::int32_t lang_upgrade_built = 454;

// The task executor's branch for the unit's first task of one of the
// kinds above ('W' for any unit, the others for buildings).
void production_task(world::TKQUnit& unit);

// The phases of a factory's production of a whole vehicle: the parts'
// times (the weapon's scaled by upgrade 24 for weapons 8 and 48), x 30 in
// a workshop or x 20 in a factory, x 100 / upgrade 8, + 1.  Another kind
// of building is the consistency failure "Unknown doba_konstrukce".
std::int32_t doba_konstrukce(const world::TKQBuilding& factory, std::int32_t chassis, std::int32_t engine,
                             std::int32_t control, std::int32_t weapon);

// What a step or closing of the building work did.
enum class WorkStep {
  other,         // not a building-work activity: the unit step's own rules apply
  done,          // handled
  rest_skipped,  // handled, and the rest of the unit's step is skipped
};

// The per-tick step of a building-work activity: a building's idle
// activity 0 and activities 18, 23, 24, 26 to 31, 37, 49, 51 to 53, 56 and
// 58 to 60.
WorkStep work_activity_step(world::TKQUnit& unit);
// The closing of a building-work activity whose phases are done.
WorkStep work_activity_closing(world::TKQUnit& unit);

}  // namespace simulation
