// Production, research and building work (module UMikro).
//
// Buildings work through the same task list and activity cycle as units:
// producing a vehicle or fitting a weapon ('j'), asking for a weapon
// change ('W'), research ('i'), upgrades and extensions ('b'), rebuilding
// ('2', '3') and handing a building to another base (']').
#pragma once

#include "world/udatstr_units.h"

namespace simulation {

// The task executor's branch for the building's first task of one of the
// kinds above.
void production_task(world::TKQBuilding& building);

}  // namespace simulation
