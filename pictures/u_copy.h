// Layer copies and scaling: moving pixels from one drawing layer to another.
//
// In every copy the first layer argument is the source and the second the
// destination.  Three families:
//
//  - Wrapping copies (paste_layer2layer, the _clipxy variants): both layers
//    are addressed logically, pixel (i, j) at stored column (x + i) mod dx,
//    line (y + j) mod dy (u_layer.h).  Each line is one run, split into at
//    most three pieces where it crosses the right edge of the source or of
//    the destination; lines step modulo each layer's height.  The z values
//    follow the colours when both layers have a z-buffer.
//  - Rectangle copies (paste_layer2layer_rect*, the linear save): stored
//    rectangles, right and bottom excluded.  paste_layer2layer_rect2 reads a
//    wrapping source and writes in one of the clm_* modes:
//
//        clm_free     1   plain copy
//        clm_gray     2   through fog_trans_table
//        clm_mask     4   by a mask byte a pixel: 2 set = color, 1 set = fogged, else copy
//        clm_zbuffer  8   with one of the three: the z values too; alone: z values only
//        clm_clear   16   alone: fill the destination rectangle with color
//
//  - Conversions: the 16-bit refresh of an upload copy, and the box-average
//    downscale by an integer factor (the colour fields summed in place, in
//    the pixel format that foundation::PixForm565 names).
//
// Positions and rectangles that reach outside a layer are cut to it: no copy
// reads or writes outside either layer, whatever its arguments.  Errors are
// ELayerException, raised before anything is written.  Main thread only.
#pragma once

#include <cstdint>

#include "pictures/u_layer.h"

namespace pictures {

inline constexpr std::uint8_t clm_free = 1;
inline constexpr std::uint8_t clm_gray = 2;
inline constexpr std::uint8_t clm_mask = 4;
inline constexpr std::uint8_t clm_zbuffer = 8;
inline constexpr std::uint8_t clm_clear = 16;

// ---- Wrapping copies ----

// All of layer2 (dx x dy logical pixels) from layer1's logical (0, 0).
void paste_layer2layer(player layer1, player layer2);
// layer2's clip rectangle from layer1 at logical (Left + x, Top + y).
void paste_layer2layer_clipxy(std::int32_t x, std::int32_t y, player layer1, player layer2);
// layer2's clip rectangle into its z plane only, from the byte image in
// layer1: 2 dx bytes a line, each byte b giving the z value
// ((b * 257) & 0xC03F) + 0x20.
void paste_layer2layer_clipxy_zbuffer(std::int32_t x, std::int32_t y, player layer1, player layer2);
// layer2's clip rectangle from the 256-colour layer1 at stored (Left + x,
// Top + y), each index through pal (256 colours); the source does not wrap
// and is cut at its edges.  Errors stop the drawing and are not raised.
// Copies of 65,536 pixels or more look colours up in pairs, from a table
// kept for the last palette seen.
void paste_layer2562layer_clipxy(std::int32_t x, std::int32_t y, player256 layer1, const std::uint16_t* pal,
                                 player layer2);

// ---- Rectangle copies ----

// srcrect to destrect (same size), stored pixels, colours only; neither
// layer may float.
void paste_layer2layer_rect(const TRect& srcrect, player srclayer, const TRect& destrect, player destlayer);
// The same without the floating-layer checks.
void paste_layer2layer_rect_fs(const TRect& srcrect, player srclayer, const TRect& destrect, player destlayer);
// srcrect (logical in the wrapping source) to the stored destrect in mode;
// mask holds one byte a pixel of the rectangle, row by row.
void paste_layer2layer_rect2(const TRect& srcrect, player srclayer, const TRect& destrect, player destlayer,
                             std::uint8_t mode, std::uint16_t color, const std::uint8_t* mask);
// The stored rectangle clip of a non-floating layer into backup, line after
// line with no gaps: (Right - Left) * (Bottom - Top) words.  Words of
// backup whose pixels lie outside the layer are left as they are.
void paste_layer2linear_mancliprect(player layer, const TRect& clip, std::uint16_t* backup);

// ---- Conversions ----

// The inclusive rectangle rect of input's colour plane into output's Data,
// as 16-bit pixels with a line stride of W; nothing when output no longer
// matches input's size.
void update_ogllayer_rect16(player input, POGLLayer output, const TRect& rect);
// src shrunk by scale (1 to 16; the system uses 2) into the top-left of dst;
// nothing when dst is smaller than the result.
void ScaleDownLayer(std::int32_t scale, player src, player dst);
// The clip rectangle of src shrunk by scale into the top-left of dst, cut
// to dst's lines and stored width.
void ScaleDownLayerClip(std::int32_t scale, const TRect& clip, player src, player dst);

}  // namespace pictures
