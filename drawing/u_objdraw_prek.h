// Environment objects on the map (module U_objdraw_prek): trees, boulders
// and the other small things of the map, drawn from their environment set
// (world/ugameinit_env.h) with the drawing offset of their picture.
//
// An object's two registrations come with it from the world model
// (world/uenv.h).  It is pre-drawn whenever its rectangle (300 left and
// right, 500 up, 300 down of its hex's drawing point: trees reach far up)
// touches the view, whatever the fog; the fog state darkens it.  Single
// trees (type 2) and shadowed boulders (4) add their shadow at depth 82
// before the picture at depth 32; plain boulders (3) have none.
#pragma once

#include <cstdint>

#include "drawing/u_objdraw2.h"

namespace world {
struct tprekazka;
}

namespace drawing {

void prep_prekazka_(world::tprekazka& object, std::uint8_t fog);
void predraw_prekazka_(world::tprekazka& object);
TRect get_dummy_rect_prekazka(std::int32_t hx, std::int32_t hy);

}  // namespace drawing
