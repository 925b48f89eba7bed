// The overlay layer: what lies over the map picture for one frame, and the
// selection animations that mark where an order goes.
#pragma once

#include <cstdint>

namespace world {
class TKQUnit;
}

namespace drawing {

// Starts an order marker of `kind` (1 move, 2 attack or action on a place,
// 3 action on a unit) from the map point (sx, sy) to the unit, or to the
// centre of hex (hx, hy) when no unit is given.
void animsel_add(std::int32_t sx, std::int32_t sy, std::int32_t hx, std::int32_t kind, world::TKQUnit* unit,
                 std::int32_t hy);

}  // namespace drawing
