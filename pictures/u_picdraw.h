// Picture blitters without depth test (module U_picdraw; the picture-group
// dispatchers of U_Pic call the same routines).
//
// A picture is a pixel stream whose encoding is named by a letter; every
// stream covers dx x dy pixels, row-major, top row first.  Multi-byte
// values are little-endian.
//
//   A  continuous runs   0nnnnnnn           n clear pixels (n = 1..127)
//                        1000aaaa  c:u16    one pixel, opacity a/8:
//                                           dest := c + eighths(dest, 8 - a)
//   E  one byte a pixel  0 clear; b: dest := ctable[b] + eighths(dest, 7 - b>>5)
//   X  continuous runs   0nnnnnnn           n clear pixels (0 = empty run)
//                        10nnnnnn i         n pixels ctable[i]
//                        11nnnnnn i1..in    n pixels ctable[ik]
//   C  the bytes of X, drawn only over pixels of the key colour 001F
//   S  continuous runs   0nnnnnnn clear, 1nnnnnnn n shadow pixels: dest/2
//   M  the bytes of S; a shadow pixel sets its byte of a one-byte target to 255
//   Q  one byte a pixel  0 clear; b: dest := ctable[b]
//
//   Z  a table of dy 32-bit row offsets (counted from the table's end),
//      then each row's 16-bit tokens: low byte i != 0 one pixel ctable[i]
//      of height h (the high byte); i = 0 a run of h clear pixels
//
// (T, the background-index encoding, is drawn by the sprite sets.)
//
// Every blitter takes the stream and its length in bytes, the target as
// the first byte of stored line 0 and the bytes per line, the drawing
// position (x, y), the picture's size and offset (its top-left pixel lands
// at (x + ox, y + oy)) and the clip window (wx1, wy1, wdx, wdy) of
// u_picdraw_core.h; pixel (c, l) is the word at surface + l * pitch + 2 c.
// The window must lie inside the target (blit_window gives the one of a
// layer); nothing is written outside it.  A stream that ends before its
// rectangle is covered is drawn as far as it goes.  An empty visible area
// returns without touching the target.  The _565 and _555 members differ
// only in the masks of the colour arithmetic; the caller picks one by
// PixForm565.
#pragma once

#include <cstdint>

#include "pictures/u_picdraw_core.h"

namespace pictures {

// A: c + eighths(dest, 8 - a).
void draw_a2_565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy,
                 std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
void draw_a2_555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy,
                 std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
// E: ctable[b] + eighths(dest, 7 - (b >> 5)) for b != 0.
void draw_e_565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
                 std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
void draw_e_555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
                 std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
// X: ctable[i] for every fill and literal pixel.
void draw_x2(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
                 std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
// X at half intensity: ctable[i]/2 + dest/2.
void draw_x2half565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
                 std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
void draw_x2half555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
                 std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
// C (X bytes): ctable[i] only where dest is exactly 001F.
void draw_c2(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
                 std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
// S: dest/2 for every shadow pixel.
void draw_s2_565(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy,
                 std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
void draw_s2_555(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy,
                 std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
// M (S bytes) into a target of one byte a pixel (pixel (c, l) is the byte
// at surface + l * pitch + c): 255 for every shadow pixel.
void draw_m2(const std::uint8_t* image, std::int32_t size, std::uint8_t* surface, std::int32_t pitch, std::int32_t x,
             std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox, std::int16_t oy, std::uint16_t wx1,
             std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);
// Q: ctable[b] for b != 0.
void draw_q(const std::uint8_t* image, std::int32_t size, std::uint16_t* surface, std::int32_t pitch,
                 const tpal& ctable, std::int32_t x, std::int32_t y, std::uint16_t dx, std::uint16_t dy, std::int16_t ox,
                 std::int16_t oy, std::uint16_t wx1, std::uint16_t wy1, std::uint16_t wdx, std::uint16_t wdy);

// ---- Depth-tested blitters ----
//
// A layer with a z-buffer keeps each pixel's 16-bit depth word zpitch
// bytes after its colour word; greater is nearer, and a pixel wins over an
// equal stored depth.  Bits 14..15 of a depth word mark water: a Z pixel
// hidden behind one shows through it.  The Z blitters compare the low
// bytes, the A and S ones (except the flat A test) the whole words.  A Z
// stream whose row table or tokens reach past its size is drawn as far as
// they lie inside it.  The callers check that the target has a z plane.

// Z: where (h + zdef) & FF >= q & FF, q := h + zdef and p := ctable[i].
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

// Checks that a stream of encoding typ (A, E, X, C, S, M, Q or Z) covers
// its dx x dy pixels within its size bytes, for the loaders that read
// pictures from files.  Returns nullptr, or what is wrong with it.
const char* pic_stream_fault(char typ, const std::uint8_t* image, std::int32_t size, std::uint16_t dx,
                             std::uint16_t dy);

}  // namespace pictures
