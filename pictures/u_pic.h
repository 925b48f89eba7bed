// Drawing the pictures of a picture group into a layer (module U_Pic).
//
// Each dispatcher checks its arguments, follows a picture's frame
// reference (one step), hands the layer's clip rectangle to the blitter as
// its window and picks the blitter by the group's encoding, the layer's
// kind, PixForm565 and the depth arguments.  (x, y) is the drawing
// position in the layer's logical coordinates; p is the colour table of
// the indexed encodings (nullptr for the others).  Errors are
// EPicException, raised before any pixel changes; caller errors (picture
// 0, a frame reference that refers on, a floating layer where none is
// drawn, a group or mode a dispatcher does not draw) are ZARN_ASSERT
// failures, and without assertions those calls draw nothing.
#pragma once

#include <cstdint>

#include "pictures/u_def.h"
#include "pictures/u_layer.h"

namespace pictures {

// Pictures drawn through the dispatchers since the world drawing last
// took the count.
extern std::int32_t pic_counter;
// Z pictures of draw_picz show through water (draw_z_alpha).
extern bool watermode;

// Module start: the counter at 0, watermode off.
void u_pic_start();

// No depth: encodings A, C, M (at (x, y), the offset not applied), Q, S, X.
void draw_pic(player dest, std::int32_t x, std::int32_t y, const tpicgrp* h, std::uint16_t id, const tpal* p);
// With depth zoff: Z, S, A (upright; a negative zoff lies flat at -zoff)
// and X (over everything); on a floating layer Z and S.  A picture id past
// the group, or another encoding, draws nothing.
void draw_picz(player dest, std::int32_t x, std::int32_t y, const tpicgrp* h, std::uint16_t id, const tpal* p,
               std::int32_t zoff);
// Z raised by zadd on a dither: mode 1 three of four pixels, 2 half, 3 a
// quarter, 4 none.
void draw_picz_up(player dest, std::int32_t x, std::int32_t y, const tpicgrp* h, std::uint16_t id, const tpal* p,
                  std::int32_t zoff, std::int32_t zadd, std::int32_t mode);
// Z through water, counting the pixels shown (*dp) and hidden (*ndp).
void draw_picz_v(player dest, std::int32_t x, std::int32_t y, const tpicgrp* h, std::uint16_t id, const tpal* p,
                 std::int32_t zoff, std::int32_t* dp, std::int32_t* ndp);

}  // namespace pictures
