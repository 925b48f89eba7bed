// The depth-tested blitters the sprite sets draw through (module
// U_picdraw, pictures/u_picdraw_z.cpp), declared here for the sprite sets
// until the depth module's declarations are in pictures/u_picdraw.h; the
// two declarations are the same.
#pragma once

#include <cstdint>

#include "pictures/u_picdraw.h"

namespace pictures {

void draw_z(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
            std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
            std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
            std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef);
// The test of draw_z; the depth stays.
void draw_z_nowrite_z(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                      std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                      std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                      std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef);
// Every pixel token drawn, no depth (zdef is not used).
void draw_z_noz(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                std::uint16_t wdy, std::uint16_t zdef);
// draw_z; a pixel that loses over water (q & C000 != 0) becomes
// ctable[i]/2 + barva_vody/2 in the format of PixForm565.
void draw_z_alpha(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef);
// draw_z_alpha, storing the pixels drawn or shown through water in *dp and
// those hidden in *ndp; both stay when nothing is visible.
void draw_z_alpha_dp(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                     std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                     std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                     std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::int32_t* dp, std::int32_t* ndp);
// draw_z with the depth raised by zadd, on a dither of the layer's pixels
// (c, l): _75 where l is even or c odd, _50 where c + l is even, _25
// where both are even.
void draw_z_up_25(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::uint16_t zadd);
void draw_z_up_50(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::uint16_t zadd);
void draw_z_up_75(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::uint16_t zadd);
// draw_z on a wrap-around target of float_dx x float_dy pixels whose
// logical (0, 0) is stored column float_x, line float_y; a picture that
// crosses the right edge is drawn in two passes.  EPicException "try
// ground_fastscroll:=false!" when the visible part is wider than the
// target, so that the second pass would have no columns of its own.
void draw_z_float(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                  std::int32_t zpitch, const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx,
                  std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1,
                  std::uint16_t wdx, std::uint16_t wdy, std::uint16_t zdef, std::int32_t float_x,
                  std::int32_t float_y, std::int32_t float_dx, std::int32_t float_dy);

// A standing upright: picture row i has the depth T - (i + 1), at least 0,
// with T = zoff - oy (16 bits): zoff on the row above the drawing
// position.  A pixel is drawn by the rule of draw_a2 where its row's depth
// >= q; the depth stays.
void draw_a2_565_zed(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                     std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                     std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                     std::uint16_t wdy, std::uint16_t zoff);
void draw_a2_555_zed(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                     std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                     std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                     std::uint16_t wdy, std::uint16_t zoff);
// A lying flat: drawn where zoff & FF >= q & FF; the depth stays.
void draw_a2_565_zed2(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                      std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                      std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                      std::uint16_t wdy, std::uint16_t zoff);
void draw_a2_555_zed2(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                      std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                      std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                      std::uint16_t wdy, std::uint16_t zoff);
// S with depth: picture row i has zoff + (H - (i + 1)) while i + 1 <= H,
// else zoff, with H = -oy (16 bits).  A shadow pixel where that depth >=
// q halves p and clears q's high byte.
void draw_zs_565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                 std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                 std::uint16_t wdy, std::uint16_t zoff);
void draw_zs_555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                 std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                 std::uint16_t wdy, std::uint16_t zoff);
// draw_zs on a wrap-around target (as draw_z_float); the halving mask by
// PixForm565.
void draw_zs_float(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                   std::int32_t zpitch, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy,
                   std::int16_t ox, std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx,
                   std::uint16_t wdy, std::uint16_t zoff, std::int32_t float_x, std::int32_t float_y,
                   std::int32_t float_dx, std::int32_t float_dy);

}  // namespace pictures
