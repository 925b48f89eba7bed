// Weapons and shot flashes on the map (module U_objdraw_zbran): the
// picture of a vehicle's or building's weapon, turned to its aim, tilted
// with the chassis, recoiling when it fires and animated while it
// discharges, and the muzzle flashes of weapons and of people.
//
// The weapon routine also sets the unit's muzzle point (`hlaven_draw_x`,
// `hlaven_draw_y`, `hlaven_draw_z`), where its projectiles start.
//
// Attachment points are read from the extra data of a picture: a pair
// (x, y) first, then triples (x, y, z).  A picture with only the pair (or
// none) has every point at zero; a picture that has points but not the one
// asked for logs the fault on the graphics-error channel (13) and uses zero.
// Failed consistency checks raise "<text> (U_objdraw_zbran, line N)" while
// checks are on.  Main thread only.
#pragma once

#include <cstdint>

#include "pictures/u_pic2.h"
#include "pictures/u_rp.h"
#include "world/udatstr_types.h"

namespace world {
class TKQUnit;
}

namespace drawing {

// The recoil offsets (dx, dy) by strength 1 (1.0) or 2 (2.0) and firing
// direction 0..35; filled by objdraw_zbran_start.
struct TRecoil {
  std::int8_t dx = 0, dy = 0;
};
extern world::parray<world::parray<TRecoil, 0, 35>, 1, 2> zaskubxy;
void objdraw_zbran_start();

// The frame of a muzzle flash of the type at the direction (0..35) and the
// shooting phase, or 0 when none is shown; drawn_tick picks the blinking of
// type 1.
std::int32_t vystrel_picture(std::int32_t type, std::int32_t direction, std::int32_t phase, std::int32_t drawn_tick);
// One muzzle flash of flash file 1..10 at (x, y), depth -depth.
void kresli_vystrel_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t type,
                     std::int32_t direction, std::int32_t phase, std::int32_t file);

// Whether the weapon may turn now: not for a bunker nobody is in, nor for a
// vehicle whose driver (or remote driver) its control needs is missing.
bool weap_can_rotate(const world::TKQUnit& unit);

// The weapon of a vehicle (chassis > 0) or a building (chassis 0) at
// (x, y, depth) with its flashes; body is the chassis picture of the
// vehicle or the turret picture of the building, swing the working swing.
// Nothing for weapon numbers 0 and 1.
void kresli_zbran_univ_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t depth,
                        world::TKQUnit& unit, std::int32_t weapon, std::int32_t chassis, std::int32_t body,
                        const pictures::tpal* pal, std::int32_t swing);

// An attachment point of a picture.
struct TPoint3 {
  std::int32_t x = 0, y = 0, z = 0;
};
// Byte count of the picture's point data (0 when the set or frame is missing).
std::int32_t pic_point_bytes(const pictures::TPicSet* set, std::int32_t pid);
// The pair of frame pid (zeros when absent).
TPoint3 pic_pair(const pictures::TPicSet* set, std::int32_t pid);
// Triple k (1 the first) of frame pid; zero without point data, and zero
// with a line on channel 13 when the points stop before it.
TPoint3 pic_triple(const pictures::TPicSet* set, std::int32_t pid, std::int32_t k);

}  // namespace drawing
