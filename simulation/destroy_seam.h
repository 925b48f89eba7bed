// Simulation services that unit destruction, environment objects and
// corpses call: the running-game flag, the dialogue log, and through the
// headers included here tasks and path requests (simulation/utasks.h),
// charges (simulation/ucharges.h) and the sight registrations of the whole
// map (simulation/usight.h).
//
// The dialogue log lives in simulation/udebrief.h.  It, reset_LOS, and
// destroy_unit_tasks, reassign_tasks and zrus_podane_i_plnene_zadosti
// report themselves first to `destroy_seam_probe` when one is set, so that
// the order of a destruction can be observed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/ucharges.h"
#include "simulation/udebrief.h"
#include "simulation/usight.h"
#include "simulation/utasks.h"

namespace world {
class TKQUnit;
}

namespace simulation {

using SeamProbe = void (*)(const char* operation, const void* subject);
extern SeamProbe destroy_seam_probe;

// A mission is loaded and running.
extern bool GameRunning;

}  // namespace simulation
