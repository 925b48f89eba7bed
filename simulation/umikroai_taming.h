// Wild animal reactions and taming (module UMikroAI).
//
// Ape-men, mastodons, tigers and phororhacos of nation 0 weigh the units
// round them and stay calm, flee, let a human tame them or attack;
// scientists tame ape-men, and humans of class 11 tame mastodons and
// tigers, by standing by them in the taming activity.
#pragma once

#include "world/udatstr_units.h"

namespace simulation {

// The animal the human could tame now (`target` the one he was sent to);
// nullptr when none.
world::TKQUnit* GetUnitCanTame(world::TKQUnit& human, world::TKQUnit* target);

}  // namespace simulation
