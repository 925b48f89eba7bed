#include "simulation/umikro_production.h"

namespace simulation {

void production_task(world::TKQBuilding&) {}

WorkStep work_activity_step(world::TKQUnit&) { return WorkStep::other; }

WorkStep work_activity_closing(world::TKQUnit&) { return WorkStep::other; }

}  // namespace simulation
