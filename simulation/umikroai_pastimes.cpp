/*
 * Neither pastime touches the animal or draws a random number; both report false.
 */
#include "simulation/umikroai_pastimes.h"

namespace simulation {

bool Delej_tygri_blbosti(world::TKQHuman&, std::int32_t, bool) { return false; }
bool Delej_prakun_blbosti(world::TKQHuman&, std::int32_t, bool) { return false; }

}  // namespace simulation
