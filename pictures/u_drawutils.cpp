#include "pictures/u_drawutils.h"

#include "foundation/exception.h"
#include "pictures/u_drawdat.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_types.h"
#include "world/udatstr_units.h"

namespace pictures {

namespace {

constexpr const char* kModule = "U_DrawUtils";

std::int32_t node_height(std::int32_t nx, std::int32_t ny) {
  return valid_node(nx, ny) ? world::nodes[ny][nx].vyska : 0;
}

}  // namespace

void hex_coordinates_without_height(std::int32_t hx, std::int32_t hy, std::int32_t& x, std::int32_t& y) {
  x = 28 * hx - 14 * hy;
  y = 18 * hy;
}

void node_coordinates(std::int32_t nx, std::int32_t ny, std::int32_t& x, std::int32_t& y) {
  if (!valid_node(nx, ny)) world::consistency_failure("invalid node", kModule, __LINE__);
  x = node_to_draw_x(nx, ny);
  y = node_to_draw_y(nx, ny);
}

void node2draw_xy(std::int32_t nx, std::int32_t ny, std::int32_t& x, std::int32_t& y) {
  if (!valid_node(nx, ny)) world::consistency_failure("Assertion failure", kModule, __LINE__);
  x = node_to_draw_x(nx, ny);
  y = node_to_draw_y(nx, ny);
}

std::int32_t node_to_draw_y(std::int32_t nx, std::int32_t ny) { return 12 * ny - 6 * nx - node_height(nx, ny) - 6; }

TRect hex2rect2(std::int16_t hx, std::int16_t hy) {
  if (!vypnout_vysky) return world::hex2rect2(hx, hy);
  const std::int32_t c = 28 * hx - 14 * hy, m = 18 * hy;
  return {c - 14, m - 12, c + 14, m + 12};
}

TRect node2rect_fast(std::int16_t nx, std::int16_t ny) {
  if (!valid_node(nx, ny)) throw foundation::Exception("node2rect, bad node!");
  const std::int32_t x = node_to_draw_x(nx, ny), y = node_to_draw_y(nx, ny);
  return {x - 30, y - 45, x + 30, y + 20};
}

TRect rect2noderect(const TRect& r) {
  // The node numbers are 16-bit values, as the node lattice is.
  const std::int16_t nx0 = std::int16_t((r.Left + 14) / 14);
  const std::int16_t ny0 = std::int16_t((r.Top + 6 + 6 * nx0) / 12);
  const std::int16_t rows = std::int16_t((r.Bottom - r.Top) / 18 + 1);
  return {nx0 - 1, ny0 - 2, (r.Right + 14) / 14 + 3, ny0 + 2 * rows + 8};
}

bool is_visible_for_side(std::int32_t side) {
  return world::druh_fogu == 2 || world::side_fog[side] == world::side_fog[world::ktery_hrac];
}

void translate_save_xy(std::int32_t& x, std::int32_t& y, bool small) {
  if (!small) return;
  x = x * 14 / 9;
  y = y * 12 / 8;
}

void obj_delchange() {
  for (std::int32_t n = 1; n <= world::njednotek; ++n)
    if (world::TKQUnit* u = world::unit_by_number(n)) u->changed = false;
}

bool rect_over_mvr(const TRect& r) { return rect_over_rect(r, world::mvr2rect()); }
bool rect_in_mvr(const TRect& r) { return rect_in_rect(r, world::mvr2rect()); }
void croptomvr(TRect& r) { croptorect(r, world::mvr2rect()); }

void translate_tomvr(const TRect& r, TRect& out) { translate_topoint(r, -world::mvr.x, -world::mvr.y, out); }
void translate_tomvr2(TRect& r) { translate_tomvr(r, r); }
void translate_toglobal(const TRect& r, TRect& out) { translate_topoint(r, world::mvr.x, world::mvr.y, out); }
void translate_toglobal2(TRect& r) { translate_toglobal(r, r); }

void split_rect4(const TRect& r, std::int32_t w, TRect& out) {
  const std::int32_t mx = r.Left + (r.Right - r.Left) / 2, my = r.Top + (r.Bottom - r.Top) / 2;
  switch (w) {
    case 0: out = {r.Left, r.Top, mx, my}; break;
    case 1: out = {mx, r.Top, r.Right, my}; break;
    case 2: out = {r.Left, my, mx, r.Bottom}; break;
    case 3: out = {mx, my, r.Right, r.Bottom}; break;
    default: world::consistency_failure("Assertion failure", kModule, __LINE__);
  }
}

}  // namespace pictures
