// Drawing geometry of the hex map (module U_DrawUtils).
//
// Everything drawn on the map lives in one pixel space, the map drawing
// coordinates: x to the right, y downwards.  Hex (hx, hy) has its drawing
// point at (28 hx - 14 hy, 18 hy - h), h the height of its centre node
// (2 hx - hy + 1, hx + hy + 1); node (nx, ny) at (14 nx - 14,
// 12 ny - 6 nx - h - 6).  Rows of hexes are 18 pixels apart and each lies 14
// pixels further left than the one above; a hex is 28 wide and 24 high:
//
//               top (c, m-12)
//        (c-14, m-6)    (c+14, m-6)
//               centre (c, m)
//        (c-14, m+6)    (c+14, m+6)
//               bottom (c, m+12)
//
// The view (the visible map rectangle, world::mvr) has its origin at
// (mvr.x, mvr.y); view coordinates are map coordinates less that origin.
//
// Rectangles are world::TRect with Right and Bottom outside.  nilrect is
// empty; blankrect starts a union.  A coordinate beyond +-100000 marks a
// rectangle as broken (crazyrect), which the redraw code asserts against.
//
// The map, validity tests and the heights come from the world model
// (world/u_map.h, world/hexgeom.h); this module adds what the drawing needs
// on top of them.  Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>

#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_pictures.h"

namespace pictures {

using world::TRect;
using world::hex_coordinates;  // with the height; asserts a valid hex
using world::hex_to_node;
using world::is_border_node;  // asserts a valid node of a known type
using world::valid_hex;
using world::valid_node;

// Limit of a sane coordinate.
inline constexpr std::int32_t kCrazyCoord = 100000;

// ---- Points and rectangles of the hex map ----------------------------------------

void hex_coordinates_without_height(std::int32_t hx, std::int32_t hy, std::int32_t& x, std::int32_t& y);
// The node's drawing point; a node off the map fails the check "invalid
// node" and gives the point without a height.
void node_coordinates(std::int32_t nx, std::int32_t ny, std::int32_t& x, std::int32_t& y);
// The same point; a node off the map fails "Assertion failure".
void node2draw_xy(std::int32_t nx, std::int32_t ny, std::int32_t& x, std::int32_t& y);
inline std::int32_t node_to_draw_x(std::int32_t nx, std::int32_t /*ny*/) { return 14 * nx - 14; }
// 12 ny - 6 nx - height - 6; a node off the map counts with height 0.
std::int32_t node_to_draw_y(std::int32_t nx, std::int32_t ny);

// Screen rectangle of a hex: 28 wide, top and bottom moved by the heights of
// its corner nodes, or m - 12 .. m + 12 while vypnout_vysky is set.  The
// hex must lie on the map.
TRect hex2rect2(std::int16_t hx, std::int16_t hy);
// From 30 left to 30 right and from 45 above to 20 below the node's drawing
// point; a node off the map raises "node2rect, bad node!".
TRect node2rect_fast(std::int16_t nx, std::int16_t ny);
// The nodes whose pictures can reach a rectangle of drawing coordinates.
TRect rect2noderect(const TRect& r);

// Whether the player sees the map of a side (0..8): always while druh_fogu
// is 2, otherwise when both share a fog group.
bool is_visible_for_side(std::int32_t side);
// A position of the older small map format: x * 14 div 9, y * 12 div 8
// with `small`, else unchanged.
void translate_save_xy(std::int32_t& x, std::int32_t& y, bool small);
// Entry 256 of the palette, where its fog half begins.
inline std::uint16_t* asfog(world::tpal& pal) { return pal.data() + 256; }
// Clears `changed` of every unit 1..njednotek after a redraw.
void obj_delchange();

// ---- Rectangle arithmetic ---------------------------------------------------------

// |width * height|, in 64 bits so that blankrect does not overflow.
inline std::int64_t sizeofrect(const TRect& r) {
  const std::int64_t a = (std::int64_t(r.Right) - r.Left) * (std::int64_t(r.Bottom) - r.Top);
  return a < 0 ? -a : a;
}
inline bool cmp_rect(const TRect& a, const TRect& b) { return a == b; }
inline bool is_blankrect(const TRect& r) { return r == world::blankrect; }
inline bool is_nilrect(const TRect& r) { return r == world::nilrect; }
inline bool crazyrect(const TRect& r) {
  auto bad = [](std::int32_t v) { return v > kCrazyCoord || v < -kCrazyCoord; };
  return bad(r.Left) || bad(r.Top) || bad(r.Right) || bad(r.Bottom);
}
// Both share a pixel; edges that only touch do not count, and a rectangle
// with Right < Left overlaps nothing.
inline bool rect_over_rect(const TRect& a, const TRect& b) {
  return a.Left <= a.Right && b.Left <= b.Right && a.Top < b.Bottom && a.Left < b.Right && b.Left < a.Right &&
         b.Top < a.Bottom;
}
inline bool rect_in_rect(const TRect& small, const TRect& big) {
  return small.Left >= big.Left && small.Right <= big.Right && small.Top >= big.Top && small.Bottom <= big.Bottom;
}
inline bool is_point_in_rect(std::int32_t x, std::int32_t y, const TRect& r) {
  return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
}
bool rect_over_mvr(const TRect& r);
bool rect_in_mvr(const TRect& r);

// r cut to a.
inline void croptorect(TRect& r, const TRect& a) {
  r.Left = std::max(r.Left, a.Left);
  r.Top = std::max(r.Top, a.Top);
  r.Right = std::min(r.Right, a.Right);
  r.Bottom = std::min(r.Bottom, a.Bottom);
}
void croptomvr(TRect& r);

using world::joinrects;  // the bounding rectangle, returned
inline void joinrects(const TRect& a, const TRect& b, TRect& out) { out = world::joinrects(a, b); }
// The bounding rectangle, and whether joining wastes no area.
inline bool joinrects2(const TRect& a, const TRect& b, TRect& out) {
  out = world::joinrects(a, b);
  return sizeofrect(a) + sizeofrect(b) >= sizeofrect(out);
}
// r grows to hold pixel (x, y).
inline void joinrect_and_point(TRect& r, std::int32_t x, std::int32_t y) {
  r.Left = std::min(r.Left, x);
  r.Right = std::max(r.Right, x + 1);
  r.Top = std::min(r.Top, y);
  r.Bottom = std::max(r.Bottom, y + 1);
}
inline void expand_rect(TRect& r, std::int32_t v) {
  r.Left -= v;
  r.Top -= v;
  r.Right += v;
  r.Bottom += v;
}
inline void translate_topoint(const TRect& r, std::int32_t x, std::int32_t y, TRect& out) {
  out = {r.Left + x, r.Top + y, r.Right + x, r.Bottom + y};
}
inline void translate_topoint2(TRect& r, std::int32_t x, std::int32_t y) { translate_topoint(r, x, y, r); }
// Map to view coordinates, and back.
void translate_tomvr(const TRect& r, TRect& out);
void translate_tomvr2(TRect& r);
void translate_toglobal(const TRect& r, TRect& out);
void translate_toglobal2(TRect& r);

// Quarter w of r: 0 upper left, 1 upper right, 2 lower left, 3 lower right.
// Another w fails "Assertion failure" and leaves out unchanged.
void split_rect4(const TRect& r, std::int32_t w, TRect& out);

inline bool is_evenrect(const TRect& r) {
  return ((r.Left | r.Top | r.Right | r.Bottom) & 1) == 0;
}
// An odd value moves up (down) to the next even one.
inline void evenwrap_down(std::int32_t& v) { v += v & 1; }
inline void evenwrap_up(std::int32_t& v) { v -= v & 1; }
// Odd sides move inwards.
inline void wrap2even(TRect& r) {
  evenwrap_down(r.Left);
  evenwrap_down(r.Top);
  evenwrap_up(r.Right);
  evenwrap_up(r.Bottom);
}

}  // namespace pictures
