#include "simulation/sight_seam.h"

namespace simulation {

void rozhledni_se(world::TKQUnit*, std::uint8_t) {}

void Look_units_in_sight(world::TKQUnit*, std::int32_t, std::int32_t, std::uint8_t, std::int32_t) {}

}  // namespace simulation
