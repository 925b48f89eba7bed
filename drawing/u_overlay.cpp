#include "drawing/u_overlay.h"

namespace drawing {

void animsel_add(std::int32_t, std::int32_t, std::int32_t, std::int32_t, world::TKQUnit*, std::int32_t) {}

}  // namespace drawing
