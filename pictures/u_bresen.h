// Bresenham lines (module U_bresen).
//
// A line is either drawn into a 16-bit layer or traced: its pixels are
// gathered into a running rectangle that is handed to the caller's addrect
// each time its area passes 400 pixels and once more at the end, so that a
// layer backup can save what the line will cover in a few small pieces.
//
// Steep lines (|dy| > |dx|) step in y from the upper end, the others
// (ties included) in x from the left end.  With size 2 or more every point
// after the first is a 2 x 2 block reaching up and left: (x, y), (x-1, y),
// (x-1, y-1), (x, y-1).  Only pixels inside the clip rectangle count.
#pragma once

#include <cstdint>
#include <functional>

#include "pictures/u_layer.h"

namespace pictures {

// Takes a rectangle of the traced line; false refuses it.
using TAddRectProc = std::function<bool(const TRect&)>;

// Draws (mode true: layer_setpixel with the colour) or traces (mode false:
// addrect) the line from (x0, y0) to (x1, y1).  False when addrect refused
// a rectangle; the tracing then goes on with the rectangle still growing.
bool bresen_line2(player layer, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::uint16_t colour, std::int32_t size, const TRect& clip, bool mode,
                  const TAddRectProc& addrect);

}  // namespace pictures
