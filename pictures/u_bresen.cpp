/*
 * Steps along a line with integer arithmetic and either paints its pixels or, with mode false,
 * gathers them into bounding rectangles for a callback. bresen_line2 picks the longer axis and
 * feeds points to LinePlotter, which clips them one by one. finish must come last, since it hands
 * over the remaining rectangle and returns the result.
 */
#include "pictures/u_bresen.h"

#include "pictures/u_drawutils.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace pictures {

namespace {

constexpr std::int64_t kTraceArea = 400;  // a traced piece is handed over past this many pixels

bool is_blank(const TRect& r) { return r == world::blankrect; }

class LinePlotter {
 public:
  LinePlotter(player layer, std::uint16_t colour, std::int32_t size, const TRect& clip, bool mode,
              const TAddRectProc& addrect)
      : layer_(layer), colour_(colour), size_(size), clip_(clip), mode_(mode), addrect_(addrect) {}

  void first(std::int32_t x, std::int32_t y) { pixel(x, y); }
  void point(std::int32_t x, std::int32_t y) {
    // Any size from 2 up gives the same 2 x 2 block, extending left and up from the point.
    if (size_ >= 2) {
      pixel(x, y);
      pixel(x - 1, y);
      pixel(x - 1, y - 1);
      pixel(x, y - 1);
    } else {
      pixel(x, y);
    }
  }
  bool finish() {
    if (!mode_ && !is_blank(r_)) hand_over();
    return result_;
  }

 private:
  void pixel(std::int32_t x, std::int32_t y) {
    if (!is_point_in_rect(x, y, clip_)) return;
    if (mode_) {
      layer_setpixel(layer_, x, y, colour_);
      return;
    }
    joinrect_and_point(r_, x, y);
    if (!is_blank(r_) && sizeofrect(r_) > kTraceArea) hand_over();
  }
  // If the callback is absent or refuses, the rectangle is kept and goes on growing, so later
  // pixels offer it again. The false result stays even if a later offer is accepted.
  void hand_over() {
    if (addrect_ && addrect_(r_))
      r_ = world::blankrect;
    else
      result_ = false;
  }

  player layer_;
  std::uint16_t colour_;
  std::int32_t size_;
  TRect clip_;
  bool mode_;
  const TAddRectProc& addrect_;
  TRect r_ = world::blankrect;
  bool result_ = true;
};

}  // namespace

bool bresen_line2(player layer, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::uint16_t colour, std::int32_t size, const TRect& clip, bool mode,
                  const TAddRectProc& addrect) {
  LinePlotter plot(layer, colour, size, clip, mode, addrect);
  // The differences are taken in 64 bits because two 32-bit coordinates can lie further apart than
  // 32 bits hold.
  std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
  if (std::llabs(dy) > std::llabs(dx)) {
    // Swapping the ends makes y always rise, so the loop needs a sign only for x.
    if (dy < 0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      dx = -dx;
      dy = -dy;
    }
    const std::int32_t sx = dx < 0 ? -1 : 1;
    const std::int64_t a = std::llabs(dx), b = dy;
    const std::int64_t k1 = 2 * a, k2 = 2 * (a - b);
    std::int64_t p = 2 * a - b;
    std::int32_t x = x0, y = y0;
    plot.first(x, y);
    while (y < y1) {
      ++y;
      if (p > 0) {
        x += sx;
        p += k2;
      } else {
        p += k1;
      }
      plot.point(x, y);
    }
  } else {
    if (dx < 0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      dx = -dx;
      dy = -dy;
    }
    const std::int32_t sy = dy < 0 ? -1 : 1;
    const std::int64_t a = std::llabs(dy), b = dx;
    const std::int64_t k1 = 2 * a, k2 = 2 * (a - b);
    // p decides when to step sideways. From (0,0) to (4,2) it starts at 0 with k1 = 4 and k2 = -4,
    // giving (1,0), (2,1), (3,1), (4,2). When both ends coincide, only the first pixel is plotted.
    std::int64_t p = 2 * a - b;
    std::int32_t x = x0, y = y0;
    plot.first(x, y);
    while (x < x1) {
      ++x;
      if (p > 0) {
        y += sy;
        p += k2;
      } else {
        p += k1;
      }
      plot.point(x, y);
    }
  }
  return plot.finish();
}

}  // namespace pictures
