// Change list of the screen picture (module U_chlist).
//
// The world drawing tells which screen rectangles of the finished picture
// changed, so that the game window uploads only those to its texture.  Two
// pages alternate with the drawn frames; each holds the rectangles and the
// scroll of the frame being built (k = 0) and of the frame before (k = 1),
// since a page's picture last saw the frame before that.
//
//   producer, per drawn frame:  chlist_newpage, chlist_add ..., chlist_scroll
//   consumer, per painted frame: chlist_opt; the whole view when
//                                chlist_getscroll; chlist_get ...; chlist_end
//
// A rectangle joins the first entry whose bounding rectangle it fills to at
// least 95 % (testjoin), else it is appended.  The lists hold 2,000
// rectangles each; a frame with more than its list can hold, or an
// optimised list that overflows, turns into a full redraw: the next
// retrieval delivers the whole screen, on this page and, since the frame's
// list is incomplete, on the other page when the frame is carried over.
//
// Rectangles are in screen (view) coordinates.  Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "world/u_map.h"

namespace pictures {

using world::TRect;

inline constexpr std::int32_t cmax = 2000;

struct tmyrect {
  bool get = false;  // delivered
  TRect rect;
};

struct tscroll {
  bool valid = false;
  std::int32_t x = 0, y = 0;
};

namespace u_chlist {
extern std::int32_t page;
extern std::array<std::array<std::array<tmyrect, cmax>, 2>, 2> list;  // [page][k][entry]
extern std::array<std::array<std::int32_t, 2>, 2> list_count;
extern std::array<std::array<tscroll, 2>, 2> scroll;
// The frame's list overflowed: its rectangles are incomplete.
extern std::array<std::array<bool, 2>, 2> overflow;
extern std::array<tmyrect, cmax> optlist;
extern std::int32_t opt_count;
extern TRect frect;
extern bool fulldraw;
}  // namespace u_chlist

// Module start-up: page 0, an empty screen rectangle, empty lists, a full
// redraw pending.
void chlist_startup();

void chlist_init(std::int32_t dx, std::int32_t dy);
void chlist_add(const TRect& rect);
void chlist_scroll(std::int32_t sx, std::int32_t sy);
void chlist_newpage();
bool chlist_getscroll(std::int32_t& x, std::int32_t& y);
void chlist_opt();
bool chlist_get(TRect& rect);
void chlist_end();

// Helpers: the shifted rectangle, the signed area, the bounding rectangle,
// and whether two rectangles fill their bounding rectangle to 95 %.
TRect trans(const TRect& r, std::int32_t x, std::int32_t y);
std::int64_t plocha(const TRect& r);
TRect join(const TRect& r1, const TRect& r2);
bool testjoin(const TRect& r1, const TRect& r2, TRect& r);

}  // namespace pictures
