// Production, research and building work (module UMikro).
//
// Buildings work through the same task list and activity cycle as units:
// producing a vehicle or fitting a weapon ('j'), asking for a weapon
// change ('W'), research ('i'), upgrades and extensions ('b'), rebuilding
// ('2', '3') and handing a building to another base (']').  The per-tick
// steps and closings of the building-work activities are here too; the
// unit step (simulation/umikro_activity_steps.h) hands them over.
#pragma once

#include "world/udatstr_units.h"

namespace simulation {

// The task executor's branch for the building's first task of one of the
// kinds above.
void production_task(world::TKQBuilding& building);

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
