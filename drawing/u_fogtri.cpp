/*
 * Sorts the map's nodes into shared triangle shapes with ready-made fog masks, then stamps those
 * masks into the fog mask of a ground rectangle. fn_countit does the costly part once per map:
 * fn_get_node_rect gives a node's shape, register_new_node its table index, and render_node draws
 * the masks after all shapes are known. Stamping goes from fn_drawmaskrect through
 * fn_drawmasknode, which reads the hexes' fog at that moment and picks the matching mask. The
 * table, its count and the key index change together, and an index kept in a node holds only until
 * fn_close.
 */
#include "drawing/u_fogtri.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "drawing/u_sectors.h"
#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "pictures/u_drawutils.h"

namespace drawing {

std::vector<tnodetri> regnodes;
std::int32_t nregnodes = 0;

namespace {

constexpr const char* kModule = "U_FogTri";

std::int32_t draw_y(std::int32_t nx, std::int32_t ny) { return pictures::node_to_draw_y(nx, ny); }

// y(p) + (y(q) - y(p)) div 2, div truncating.
std::int32_t mid(std::int32_t y_p, std::int32_t y_q) { return y_p + (y_q - y_p) / 2; }

// Fog class of a hex; 2 off the map.
std::int32_t hex_fog_class(std::int32_t x, std::int32_t y) {
  return world::valid_hex(x, y) ? sectors_get_zobrfog_old(x, y) : 2;
}

// Fog class of the hex whose centre is node (nx, ny); 2 when no hex has it.
std::int32_t node_hex_fog(std::int32_t nx, std::int32_t ny) {
  // Centre of hex (x, y) is (2x - y + 1, x + y + 1).
  const std::int32_t s = nx + ny - 2;
  // Adding the two centre formulas gives nx + ny - 2 = 3x, so a sum not divisible by 3 is no hex
  // centre. Node (4, 4) gives s = 6, hence x = 2 and y = 4 - 1 - 2 = 1.
  if (s < 0 || s % 3 != 0) return 2;
  const std::int32_t x = s / 3, y = ny - 1 - x;
  if (2 * x - y + 1 != nx) return 2;
  return hex_fog_class(x, y);
}

bool fog_ok(std::int32_t f) { return f >= 0 && f <= 2; }

// What makes two shapes equal: type, rectangle and, but for type 4, the
// four points.
using ShapeKey = std::array<std::int32_t, 13>;
// nx and ny stay out of the key, so that nodes anywhere on the map can share a shape. For type 4
// the points are just the rectangle's corners, so their eight places stay 0.
ShapeKey key_of(const tnodetri& s) {
  ShapeKey k{s.nodetype, s.rect.Left, s.rect.Top, s.rect.Right, s.rect.Bottom};
  if (s.nodetype != 4) {
    std::size_t i = 5;
    for (const Point* p : {&s.a, &s.b, &s.c, &s.d}) {
      k[i++] = p->x;
      k[i++] = p->y;
    }
  }
  return k;
}
// Index of the registered shapes by key, so that a map's nodes find their
// shape without a walk over the table.
std::map<ShapeKey, std::int32_t> shape_index;

// One call of the triangle rasteriser: corner flags a0, a1, a2 and
// (colour, back, fill back).
struct RasterCall {
  bool a0, a1, a2;
  std::uint8_t colour, back;
  bool fill;
};
struct RasterPlan {
  RasterCall first;
  bool twice;
  RasterCall second;
};

constexpr RasterCall kNone{};
// [f0 * 9 + f1 * 3 + f2]
constexpr RasterPlan kPlans[27] = {
    {{0, 0, 0, 0, 0, true}, false, kNone},                             // 000
    {{0, 0, 1, 1, 0, true}, false, kNone},                             // 001
    {{0, 0, 1, 2, 0, true}, false, kNone},                             // 002
    {{0, 1, 0, 1, 0, true}, false, kNone},                             // 010
    {{1, 0, 0, 0, 1, true}, false, kNone},                             // 011
    {{1, 0, 0, 0, 1, true}, true, {0, 0, 1, 2, 1, false}},             // 012
    {{0, 1, 0, 2, 0, true}, false, kNone},                             // 020
    {{1, 0, 0, 0, 1, true}, true, {0, 1, 0, 2, 1, false}},             // 021
    {{1, 0, 0, 0, 2, true}, false, kNone},                             // 022
    {{1, 0, 0, 1, 0, true}, false, kNone},                             // 100
    {{0, 1, 0, 0, 1, true}, false, kNone},                             // 101
    {{0, 1, 0, 0, 1, true}, true, {0, 0, 1, 2, 1, false}},             // 102
    {{0, 0, 1, 0, 1, true}, false, kNone},                             // 110
    {{0, 0, 0, 1, 1, true}, false, kNone},                             // 111
    {{0, 0, 1, 2, 1, true}, false, kNone},                             // 112
    {{0, 0, 1, 0, 1, true}, true, {0, 1, 0, 2, 1, false}},             // 120
    {{0, 1, 0, 2, 1, true}, false, kNone},                             // 121
    {{1, 0, 0, 1, 2, true}, false, kNone},                             // 122
    {{1, 0, 0, 2, 0, true}, false, kNone},                             // 200
    {{0, 1, 0, 0, 1, true}, true, {1, 0, 0, 2, 1, false}},             // 201
    {{0, 1, 0, 0, 2, true}, false, kNone},                             // 202
    {{0, 0, 0, 1, 1, true}, false, kNone},                             // 210
    {{1, 0, 0, 2, 1, true}, false, kNone},                             // 211
    {{0, 1, 0, 1, 2, true}, false, kNone},                             // 212
    {{0, 0, 1, 0, 2, true}, false, kNone},                             // 220
    {{0, 0, 1, 1, 2, true}, false, kNone},                             // 221
    {{0, 0, 0, 2, 2, true}, false, kNone},                             // 222
};

void raster(pictures::trendertri& t, const RasterCall& c) {
  t.t_a0 = c.a0;
  t.t_a1 = c.a1;
  t.t_a2 = c.a2;
  pictures::triang_draw(t, c.colour, c.back, c.fill);
}

// Rasterises one combination into the render triangle's bitmap.
void render_tri(pictures::trendertri& t) {
  if (t.nodetype != 1 && t.nodetype != 2) {
    ZARN_ASSERT(false, kModule);
    return;
  }
  // The classes are read as a base-3 number: 0, 1, 2 gives 0 * 9 + 1 * 3 + 2 = 5. That plan draws
  // corner a0 in 0 on a background of 1, then corner a2 in 2 with the fill off, so that the first
  // result stays around it.
  const RasterPlan& p = kPlans[t.f_0 * 9 + t.f_1 * 3 + t.f_2];
  raster(t, p.first);
  if (p.twice) raster(t, p.second);
}

std::unique_ptr<tnoderender> render_onetype(const tnodetri& s, std::int32_t f0, std::int32_t f1, std::int32_t f2) {
  pictures::trendertri t;
  t.nx = s.nx;
  t.ny = s.ny;
  // Border types 8 and 16 are drawn as 1 and 2, the two types render_tri accepts.
  t.nodetype = s.nodetype == 8 ? 1 : s.nodetype == 16 ? 2 : s.nodetype;
  t.f_0 = std::uint8_t(f0);
  t.f_1 = std::uint8_t(f1);
  t.f_2 = std::uint8_t(f2);
  t.rect = s.rect;
  t.a = s.a;
  t.b = s.b;
  t.c = s.c;
  t.d = s.d;
  render_tri(t);
  auto r = std::make_unique<tnoderender>();
  // The same cell goes into both layouts. With the rectangle {-7, -6, 7, 3}, the node's own cell
  // (0, 0) is bmp[7][6], data[7 * 41 + 20] = data[307] and rows[6 * 15 + 7] = rows[97].
  for (std::int32_t x = s.rect.Left; x < s.rect.Right; ++x)
    for (std::int32_t y = s.rect.Top; y < s.rect.Bottom; ++y) {
      const std::uint8_t cell = t.bmp[std::size_t(x - s.rect.Left)][std::size_t(y - s.rect.Top)];
      r->data[std::size_t((x + 7) * kMaskRows + (y + 20))] = cell;
      r->rows[std::size_t((y - s.rect.Top) * kMaskCols + (x - s.rect.Left))] = cell;
    }
  return r;
}

// The rectangle fits the mask window and is not upside down; a bad one is
// cut to the window so that nothing reads or writes past a mask.
void check_rect(TRect& r) {
  const bool ok = r.Left <= r.Right && r.Top <= r.Bottom && r.Left >= -7 && r.Right <= 8 && r.Top >= -20 &&
                  r.Bottom <= 21;
  ZARN_ASSERT(ok, kModule);
  if (ok) return;
  // Left and Top are cut first because they become the lower limits for Right and Bottom, and
  // std::clamp needs a low limit no greater than the high one.
  r.Left = std::clamp(r.Left, -7, 8);
  r.Right = std::clamp(r.Right, r.Left, 8);
  r.Top = std::clamp(r.Top, -20, 21);
  r.Bottom = std::clamp(r.Bottom, r.Top, 21);
}

}  // namespace

void fn_init() { fn_close(); }

// The nodes keep their old nodeset values; with nregnodes at 0, fn_drawmasknode finds them out of
// range and skips them until fn_countit assigns new ones.
void fn_close() {
  regnodes.clear();
  nregnodes = 0;
  shape_index.clear();
}

tnodetri fn_get_node_rect(std::int32_t nx, std::int32_t ny) {
  tnodetri s;
  s.nx = nx;
  s.ny = ny;
  if (!world::valid_node(nx, ny)) {
    ZARN_ASSERT(false, kModule);
    return s;
  }
  s.nodetype = world::nodes[ny][nx].nodetype;
  const std::int32_t bx = pictures::node_to_draw_x(nx, ny), by = draw_y(nx, ny);
  const bool border = s.nodetype == 1 || s.nodetype == 2 || s.nodetype == 4 || s.nodetype == 8 || s.nodetype == 16
                          ? world::is_border_node(nx, ny)
                          : false;
  switch (s.nodetype) {
    case 1: {
      ZARN_ASSERT(!border, kModule);
      const std::int32_t up = draw_y(nx, ny - 1);
      s.a = {bx - 7, mid(by, draw_y(nx - 1, ny))};
      s.b = {bx, by};
      s.c = {bx + 7, mid(by, draw_y(nx + 1, ny + 1))};
      // Halved from the upper node down, just as a type 2 node above computes its lower tip, so
      // the two rectangles meet on one row. With up 85 and by 100 both get 92, while mid(by, up)
      // would give 93.
      s.d = {bx, up + (by - up) / 2};
      s.rect = {bx - 7, s.d.y, bx + 7, std::max({s.a.y, s.b.y, s.c.y})};
      break;
    }
    case 8:
      ZARN_ASSERT(border, kModule);
      // Border nodes use fixed offsets and read no neighbour's height, so all type 8 nodes end up
      // with one shared shape, and likewise all of type 16.
      s.a = {bx - 7, by + 3};
      s.b = {bx, by};
      s.c = {bx + 7, by + 3};
      s.d = {bx, by - 6};
      s.rect = {bx - 7, s.d.y, bx + 7, by + 3};
      break;
    case 2:
      ZARN_ASSERT(!border, kModule);
      s.a = {bx - 7, mid(by, draw_y(nx - 1, ny - 1))};
      s.b = {bx, by};
      s.c = {bx + 7, mid(by, draw_y(nx + 1, ny))};
      s.d = {bx, by + (draw_y(nx, ny + 1) - by) / 2};
      s.rect = {bx - 7, std::min({s.a.y, s.b.y, s.c.y}), bx + 7, s.d.y};
      break;
    case 16:
      ZARN_ASSERT(border, kModule);
      s.a = {bx - 7, by - 3};
      s.b = {bx, by};
      s.c = {bx + 7, by - 3};
      s.d = {bx, by + 6};
      s.rect = {bx - 7, by - 3, bx + 7, s.d.y};
      break;
    case 4: {
      ZARN_ASSERT(!border, kModule);
      const std::int32_t yu = draw_y(nx, ny - 1), yd = draw_y(nx, ny + 1);
      // The top equals the rectangle bottom that a type 1 node above computes, and the bottom
      // equals the rectangle top of a type 2 node below. The midpoints use the same arguments in
      // the same order, so rounding leaves no gap or overlap; a change to one formula must be made
      // in the other too.
      const std::int32_t top = std::max({mid(yu, draw_y(nx - 1, ny - 1)), yu, mid(yu, draw_y(nx + 1, ny))});
      const std::int32_t bottom = std::min({mid(yd, draw_y(nx - 1, ny)), yd, mid(yd, draw_y(nx + 1, ny + 1))});
      s.a = {bx - 7, top};
      s.b = {bx + 7, top};
      s.c = {bx + 7, bottom};
      s.d = {bx - 7, bottom};
      s.rect = {bx - 7, top, bx + 7, bottom};
      break;
    }
    default:
      ZARN_ASSERT(false, kModule);
      s.nodetype = 0;
      return s;
  }
  // Made relative so that like shapes get equal keys: a type 8 node drawn at (200, 100) turns
  // {193, 94, 207, 103} into {-7, -6, 7, 3}.
  s.rect = {s.rect.Left - bx, s.rect.Top - by, s.rect.Right - bx, s.rect.Bottom - by};
  for (Point* p : {&s.a, &s.b, &s.c, &s.d}) *p = {p->x - bx, p->y - by};
  check_rect(s.rect);
  return s;
}

std::int32_t register_new_node(tnodetri shape) {
  const ShapeKey key = key_of(shape);
  if (const auto it = shape_index.find(key); it != shape_index.end()) return it->second;
  if (nregnodes >= kMaxNodeShapes) {
    ZARN_ASSERT(false, kModule);
    foundation::DebugLog(foundation::LOG_GRERROR, "Fog nodes: more than " + std::to_string(kMaxNodeShapes) +
                                                      " node shapes; node (" + std::to_string(shape.nx) + ", " +
                                                      std::to_string(shape.ny) + ") gets none");
    return -1;
  }
  // Room for the whole table is taken at once, so push_back does not move registered shapes and
  // references to them last until fn_close.
  if (regnodes.capacity() < std::size_t(kMaxNodeShapes)) regnodes.reserve(std::size_t(kMaxNodeShapes));
  for (auto& a : shape.render)
    for (auto& b : a)
      for (auto& c : b) c.reset();
  regnodes.push_back(std::move(shape));
  shape_index.emplace(key, nregnodes);
  return nregnodes++;
}

void render_node(tnodetri& shape) {
  // A type 4 node lies in a single hex, so its three classes are equal and it needs no mask. Other
  // shapes get 27 - 3 = 24 masks; equal triples keep a null pointer, and node_rows returns a fill
  // value for them.
  if (shape.nodetype == 4 || shape.nodetype == 0) return;
  for (std::int32_t f0 = 0; f0 < 3; ++f0)
    for (std::int32_t f1 = 0; f1 < 3; ++f1)
      for (std::int32_t f2 = 0; f2 < 3; ++f2)
        if (!(f0 == f1 && f1 == f2))
          shape.render[std::size_t(f0)][std::size_t(f1)][std::size_t(f2)] = render_onetype(shape, f0, f1, f2);
}

void fn_countit() {
  fn_close();
  if (world::map == nullptr) return;
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[std::size_t(y)]; x <= world::map->hmaxx[std::size_t(y)]; ++x) {
      if (!world::valid_hex(x, y)) continue;
      std::int32_t cx = 0, cy = 0;
      world::hex_to_node(x, y, cx, cy);
      for (std::size_t d = 0; d < 7; ++d) {
        const std::int32_t nx = cx + world::dxn[d], ny = cy + world::dyn[d];
        if (!world::valid_node(nx, ny)) continue;
        // A node shared by several hexes is visited again and gets the same index from the key
        // lookup. When the table is full it gets -1 and is left out of the stamping.
        world::nodes[ny][nx].nodeset = register_new_node(fn_get_node_rect(nx, ny));
      }
    }
  for (tnodetri& s : regnodes) render_node(s);
}

TRect fn_get_node_fog_rect(std::int32_t shape) {
  const bool ok = shape >= 0 && shape < nregnodes;
  ZARN_ASSERT(ok, kModule);
  return ok ? regnodes[std::size_t(shape)].rect : world::nilrect;
}

void fn_get_fog_for_node(std::int32_t nx, std::int32_t ny, std::int32_t& f0, std::int32_t& f1, std::int32_t& f2) {
  f0 = f1 = f2 = 2;
  if (!world::valid_node(nx, ny)) {
    ZARN_ASSERT(false, kModule);
    return;
  }
  switch (world::nodes[ny][nx].nodetype) {
    case 1:
    case 8:
      // The order must match the corners a0, a1, a2 in kPlans. For a type 1 node at (4, 3) the
      // centres are (4, 4), (5, 3) and (3, 2), that is hexes (2, 1), (2, 0) and (1, 0).
      f0 = node_hex_fog(nx, ny + 1);
      f1 = node_hex_fog(nx + 1, ny);
      f2 = node_hex_fog(nx - 1, ny - 1);
      break;
    case 2:
    case 16:
      f0 = node_hex_fog(nx, ny - 1);
      f1 = node_hex_fog(nx - 1, ny);
      f2 = node_hex_fog(nx + 1, ny + 1);
      break;
    case 4:
      f0 = f1 = f2 = node_hex_fog(nx, ny);
      break;
    default:
      ZARN_ASSERT(false, kModule);
  }
}

namespace {

// The cells of a shape for one fog combination, row by row (kMaskCols
// bytes a row), or nullptr when every cell is `fill`.
const std::uint8_t* node_rows(std::int32_t shape, std::int32_t f0, std::int32_t f1, std::int32_t f2,
                              std::uint8_t& fill) {
  // The shape index must be in range already; both callers test it. A bad class is read as 2, so
  // that it cannot index past the mask table.
  if (!fog_ok(f0) || !fog_ok(f1) || !fog_ok(f2)) {
    ZARN_ASSERT(false, kModule);
    f0 = fog_ok(f0) ? f0 : 2;
    f1 = fog_ok(f1) ? f1 : 2;
    f2 = fog_ok(f2) ? f2 : 2;
  }
  fill = std::uint8_t(f0);
  if (f0 == f1 && f1 == f2) return nullptr;
  const tnoderender* m = regnodes[std::size_t(shape)].render[std::size_t(f0)][std::size_t(f1)][std::size_t(f2)].get();
  if (m != nullptr) return m->rows.data();
  // Reached for a mixed triple without a mask, such as one asked of a type 4 shape.
  ZARN_ASSERT(false, kModule);
  fill = 2;
  return nullptr;
}

// n <= 16 bytes, in two overlapping fixed-size moves where they fit.
void copy_cells(std::uint8_t* d, const std::uint8_t* s, std::int32_t n) {
  // With n = 14 the moves cover bytes 0..7 and 6..13. Above 16 they would leave a hole in the
  // middle, but check_rect keeps node rectangles within 15 columns.
  if (n >= 8) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else {
    for (std::int32_t i = 0; i < n; ++i) d[i] = s[i];
  }
}

void fill_cells(std::uint8_t* d, std::uint8_t v, std::int32_t n) {
  const std::uint64_t all = 0x0101010101010101ull * v;
  if (n >= 8) {
    std::memcpy(d, &all, 8);
    std::memcpy(d + n - 8, &all, 8);
  } else {
    std::memset(d, v, std::size_t(n));
  }
}

}  // namespace

void fn_get_node(std::int32_t shape, std::int32_t f0, std::int32_t f1, std::int32_t f2, tnodemask& out) {
  out.rect = fn_get_node_fog_rect(shape);
  out.dx = out.dy = 0;
  if (shape < 0 || shape >= nregnodes) return;
  const TRect& r = out.rect;
  out.dx = r.Right - r.Left;
  out.dy = r.Bottom - r.Top;
  std::uint8_t fill = 0;
  if (const std::uint8_t* rows = node_rows(shape, f0, f1, f2, fill))
    std::copy(rows, rows + kMaskBytes, out.data.begin());
  else
    std::fill(out.data.begin(), out.data.end(), fill);
}

void fn_drawmasknode(std::uint8_t* mask, const TRect& mask_rect, std::int32_t nx, std::int32_t ny) {
  if (!world::valid_node(nx, ny)) {
    ZARN_ASSERT(false, kModule);
    return;
  }
  const std::int32_t shape = world::nodes[ny][nx].nodeset;
  if (shape < 0 || shape >= nregnodes) return;
  TRect r;
  pictures::translate_topoint(fn_get_node_fog_rect(shape), pictures::node_to_draw_x(nx, ny), draw_y(nx, ny), r);
  if (!pictures::rect_over_rect(r, mask_rect)) return;
  std::int32_t f0 = 0, f1 = 0, f2 = 0;
  fn_get_fog_for_node(nx, ny, f0, f1, f2);
  std::uint8_t fill = 0;
  const std::uint8_t* rows = node_rows(shape, f0, f1, f2, fill);
  // The node's cells that lie in the mask, row by row.
  const std::int32_t x0 = std::max(r.Left, mask_rect.Left), x1 = std::min(r.Right, mask_rect.Right);
  const std::int32_t y0 = std::max(r.Top, mask_rect.Top), y1 = std::min(r.Bottom, mask_rect.Bottom);
  const std::int32_t n = x1 - x0;
  // A negative width must not reach fill_cells, where memset would take it as a huge size. An
  // empty row range needs no test, as the loop then does not run.
  if (n <= 0) return;
  const std::int64_t width = mask_rect.Right - mask_rect.Left;
  // For the mask rectangle {100, 50, 200, 90} and a node rectangle {93, 44, 107, 53}, writing
  // starts at mask byte 0 with n = 7, and reading starts at row 6, column 7 of the node, which is
  // rows[97].
  std::uint8_t* out = mask + std::size_t((y0 - mask_rect.Top) * width + (x0 - mask_rect.Left));
  for (std::int32_t y = y0; y < y1; ++y, out += width) {
    if (rows != nullptr)
      copy_cells(out, rows + std::size_t((y - r.Top) * kMaskCols + (x0 - r.Left)), n);
    else
      fill_cells(out, fill, n);
  }
}

void fn_drawmaskrect(std::uint8_t* mask, const TRect& mask_rect) {
  const TRect n = pictures::rect2noderect(mask_rect);
  for (std::int32_t tx = n.Left; tx < n.Right; ++tx) {
    // Node columns are skewed against the screen, so the first row moves down by one every two
    // columns: with Left 10 and Top 4, columns 10 to 13 start at 4, 4, 5, 5.
    const std::int32_t top = n.Top + (tx - n.Left) / 2;
    for (std::int32_t ty = top; ty < top + (n.Bottom - n.Top); ++ty)
      if (world::valid_node(tx, ty)) fn_drawmasknode(mask, mask_rect, tx, ty);
  }
}

}  // namespace drawing
