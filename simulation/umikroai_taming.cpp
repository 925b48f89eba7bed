#include "simulation/umikroai_taming.h"

namespace simulation {

world::TKQUnit* GetUnitCanTame(world::TKQUnit&, world::TKQUnit*) { return nullptr; }

}  // namespace simulation
