// The per-tick steps and the closings of the unit activities, run by the
// unit step of the activity cycle (simulation/umikro_activity.h).
#pragma once

#include "world/udatstr_units.h"

namespace simulation {

// The per-tick step of the unit's activity: a phase is done (faze + 1,
// never past nfazi).
void activity_step(world::TKQUnit& unit);
// The closing of an activity whose phases are done: the unit becomes idle
// (activity, faze and nfazi 0).
void dokonci_cinnost(world::TKQUnit& unit);

}  // namespace simulation
