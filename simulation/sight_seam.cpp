/*
 * Look_units_in_sight ignores its arguments here and changes nothing.
 */
#include "simulation/sight_seam.h"

namespace simulation {

void Look_units_in_sight(world::TKQUnit*, std::int32_t, std::int32_t, std::uint8_t, std::int32_t) {}

}  // namespace simulation
