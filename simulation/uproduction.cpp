/*
 * production_task takes a building and returns without touching it.
 */
#include "simulation/uproduction.h"

namespace simulation {

void production_task(world::TKQBuilding&) {}

}  // namespace simulation
