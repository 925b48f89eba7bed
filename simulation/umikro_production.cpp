#include "simulation/umikro_production.h"

namespace simulation {

void production_task(world::TKQBuilding&) {}

}  // namespace simulation
