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
// (Z, indexed with heights, and the depth-tested blitters are in the
// depth module; T, the background-index encoding, is drawn by the sprite
// sets.)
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

// Checks that a stream of encoding typ (A, E, X, C, S, M, Q or Z) covers
// its dx x dy pixels within its size bytes, for the loaders that read
// pictures from files.  Returns nullptr, or what is wrong with it.
const char* pic_stream_fault(char typ, const std::uint8_t* image, std::int32_t size, std::uint16_t dx,
                             std::uint16_t dy);

}  // namespace pictures
