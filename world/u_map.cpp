/*
 * Builds the hex map with its node lattice, makes it current, and supplies lookups and pixel
 * rectangles for units and the view. map_create lays out the rows in a private tmap, then hands it
 * to g_map and to make_current, which switches map, hexes and nodes together and rebuilds the
 * price grid. Only then are the nodes typed, because is_border_node reads through those globals.
 * map_kill takes the same way back with nullptr.
 */
#include "world/u_map.h"

#include <algorithm>
#include <string>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/u_unitgrid.h"
#include "world/udatstr_units.h"

namespace world {

tmap* map = nullptr;
thex* const* hexes = nullptr;
std::uint64_t hex_obstacles_epoch = 0;
tnode* const* nodes = nullptr;
bool edit_mode = false;
tmapviewrect mvr;

namespace {

std::unique_ptr<tmap> g_map;  // owner of `map`

struct NodeRef {
  std::int32_t nx, ny;
  std::uint8_t type;
};

// The seven nodes of hex (x, y): centre first, then the corners 0..5.
std::array<NodeRef, 7> hex_nodes(std::int32_t x, std::int32_t y) {
  const std::int32_t cx = 2 * x - y + 1, cy = x + y + 1;
  std::array<NodeRef, 7> r{};
  r[0] = {cx, cy, 4};
  for (int n = 0; n < 6; ++n) r[n + 1] = {cx + dxn[n], cy + dyn[n], std::uint8_t(n % 2 == 0 ? 1 : 2)};
  return r;
}

// Relies on minima that start high and maxima that start low, as map_create sets them, so that the
// first node fixes both ends.
void widen_node_bounds(tmap& m, std::int32_t nx, std::int32_t ny) {
  m.nminy = std::uint16_t(std::min<std::int32_t>(m.nminy, ny));
  m.nmaxy = std::uint16_t(std::max<std::int32_t>(m.nmaxy, ny));
  m.nminx[ny] = std::int16_t(std::min<std::int32_t>(m.nminx[ny], nx));
  m.nmaxx[ny] = std::int16_t(std::max<std::int32_t>(m.nmaxx[ny], nx));
  m.inminx = std::uint16_t(std::min<std::int32_t>(m.inminx, nx));
  m.inmaxx = std::uint16_t(std::max<std::int32_t>(m.inmaxx, nx));
  m.inminy[nx] = std::int16_t(std::min<std::int32_t>(m.inminy[nx], ny));
  m.inmaxy[nx] = std::int16_t(std::max<std::int32_t>(m.inmaxy[nx], ny));
}

std::int32_t raise_odd(std::int32_t v) { return (v & 1) ? v + 1 : v; }
std::int32_t lower_odd(std::int32_t v) { return (v & 1) ? v - 1 : v; }

void make_current(tmap* m) {
  unitgrid_release();  // its squares describe the units of the old map
  hex_obstacles_changed();
  // Set before mapgrid_rebuild, which reads map to find the store to mirror.
  map = m;
  hexes = m ? m->hexes.data() : nullptr;
  nodes = m ? m->nodes.data() : nullptr;
  mapgrid_rebuild();
}

}  // namespace

bool map_size_fits(std::int32_t width, std::int32_t height) {
  // With 400 rows the width may reach 321: 321 + 200 = 521, and the last row then ends at x = 520,
  // the last column of the array.
  return height >= 1 && height <= kHexRows && width >= 1 && width + height / 2 <= kHexRowWidth;
}

tmap* map_create(std::int32_t width, std::int32_t height) {
  if (!map_size_fits(width, height))
    throw foundation::Exception("Map size " + std::to_string(width) + " x " + std::to_string(height) +
                                " is outside the map limits (1 to 400 rows, width plus half the "
                                "height at most 521)");
  // Comes after the size test, so a refused size leaves the current map in place.
  map_kill(map);

  auto owned = std::make_unique<tmap>();
  tmap& m = *owned;
  for (std::int32_t y = 0; y < height; ++y) {
    m.hminx[y] = std::int16_t((y + 1) / 2);
    m.hmaxx[y] = std::int16_t(width + (y + 1) / 2 - 1);
  }
  m.hminy = 0;
  m.hmaxy = std::uint16_t(height - 1);

  m.nminy = kNodeRows;
  m.nmaxy = 0;
  m.nminx.fill(32767);
  m.nmaxx.fill(0);
  m.inminx = kNodeRowWidth;
  m.inmaxx = 0;
  m.inminy.fill(32767);
  m.inmaxy.fill(0);

  // Hex rows at full width, every hex of a row with its new-map values.
  m.hex_store.assign(std::size_t(height) * kHexRowWidth, thex{});
  for (std::int32_t y = m.hminy; y <= m.hmaxy; ++y) {
    m.hexes[y] = m.hex_store.data() + std::size_t(y) * kHexRowWidth;
    for (std::int32_t x = m.hminx[y]; x <= m.hmaxx[y]; ++x)
      for (const NodeRef& n : hex_nodes(x, y)) widen_node_bounds(m, n.nx, n.ny);
  }

  const TRect r = {28 * m.hminx[m.hminy] - 14 * m.hminy - 56, 18 * m.hminy - 96,
                   28 * m.hmaxx[m.hmaxy] - 14 * m.hmaxy + 56, 18 * m.hmaxy + 96};
  // Even bounds matter to NormalizeMvrXY: a view clamped to them keeps even coordinates.
  m.maprect = {raise_odd(r.Left), raise_odd(r.Top), lower_odd(r.Right), lower_odd(r.Bottom)};
  m.scrollable_rect = m.maprect;
  // Takes off the side margins only, so the range ends at the outer hex centres: a 10 x 10 map has
  // maprect -56..322 and scrolls over 0..266.
  m.scrollable_rect.Left += 56;
  m.scrollable_rect.Right -= 56;

  // Node rows at full width; the shade of each node in use from two draws.
  const std::size_t node_rows = std::size_t(m.nmaxy - m.nminy + 1);
  m.node_store.assign(node_rows * kNodeRowWidth, tnode{});
  for (std::int32_t ny = m.nminy; ny <= m.nmaxy; ++ny) {
    tnode* row = m.node_store.data() + std::size_t(ny - m.nminy) * kNodeRowWidth;
    m.nodes[ny] = row;
    for (std::int32_t nx = m.nminx[ny]; nx <= m.nmaxx[ny]; ++nx) {
      // Two statements fix which draw is subtracted; within one expression C++ leaves the order of
      // the calls open.
      const std::int32_t a = foundation::rand_terraform(2);
      const std::int32_t b = foundation::rand_terraform(2);
      row[nx].odstin = std::int8_t(a - b);
    }
  }

  // Moving the pointer does not move the tmap, so m and the row tables stay valid below.
  g_map = std::move(owned);
  make_current(g_map.get());

  // Node types from the hexes; a shared node always gets the same type.
  for (std::int32_t y = m.hminy; y <= m.hmaxy; ++y)
    for (std::int32_t x = m.hminx[y]; x <= m.hmaxx[y]; ++x)
      for (const NodeRef& n : hex_nodes(x, y)) {
        tnode& node = m.nodes[n.ny][n.nx];
        // Holds because (nx + ny) % 3 settles the type: 1 gives type 1, 0 gives type 2 and 2 a
        // centre. Node (5, 5) gives 10 % 3 = 1.
        ZARN_ASSERT(node.nodetype == 255 || node.nodetype == n.type, "U_Map");
        node.nodetype = n.type;
      }

  // Corners on the outline.  Validity depends on the bounds only, so the
  // order of the pass does not matter.
  for (std::int32_t ny = m.nminy; ny <= m.nmaxy; ++ny)
    for (std::int32_t nx = m.nminx[ny]; nx <= m.nmaxx[ny]; ++nx) {
      tnode& node = m.nodes[ny][nx];
      if ((node.nodetype == 1 || node.nodetype == 2) && is_border_node(nx, ny))
        node.nodetype = node.nodetype == 1 ? 8 : 16;
    }
  return map;
}

void map_kill(tmap* m) {
  if (m == nullptr) return;
  if (m == g_map.get()) {
    // The globals and the grid let go of the map before its storage is freed.
    make_current(nullptr);
    g_map.reset();
    return;
  }
  if (m == map) make_current(nullptr);
  // A map that g_map does not own must have come from new.
  delete m;
}

bool is_border_node(std::int32_t nx, std::int32_t ny) {
  ZARN_ASSERT(valid_node(nx, ny), "U_Map");
  if (!valid_node(nx, ny)) return false;
  switch (nodes[ny][nx].nodetype) {
    // The three nodes tested are the corners at the far ends of the hex edges that meet here.
    case 1:
      return !(valid_node(nx, ny - 1) && valid_node(nx - 1, ny) && valid_node(nx + 1, ny + 1));
    case 2:
      return !(valid_node(nx - 1, ny - 1) && valid_node(nx, ny + 1) && valid_node(nx + 1, ny));
    case 4:
      return false;
    case 8:
    case 16:
      return true;
    default:
      ZARN_ASSERT(false, "U_Map");
      return false;
  }
}

// Reads the old unit as well, so a unit must still exist when a hex that points at it is
// overwritten.
void hexunit_changed(const TKQUnit* was, const TKQUnit* now) noexcept {
  if ((was != nullptr && was->FTyp == typ_building) || (now != nullptr && now->FTyp == typ_building))
    hex_obstacles_changed();
}

void release_hexes_of(TKQUnit& unit) {
  if (unit.hexes_held == 0) return;
  const std::int32_t held = unit.hexes_held;
  unit.hexes_held = 0;
  if (map == nullptr) return;
  // A unit holds at most `held` hexes, mostly round its own: when that many
  // are found there, no other hex can point at it.
  constexpr std::int64_t kNear = 8;
  std::int32_t found = 0;
  const std::int64_t y0 = std::max<std::int64_t>(map->hminy, std::int64_t(unit.ys) - kNear);
  const std::int64_t y1 = std::min<std::int64_t>(map->hmaxy, std::int64_t(unit.ys) + kNear);
  // Columns cover the whole allocated row, not just hminx..hmaxx, because a mark may lie beside
  // the map's own hexes.
  const std::int64_t x0 = std::max<std::int64_t>(0, std::int64_t(unit.xs) - kNear);
  const std::int64_t x1 = std::min<std::int64_t>(kHexRowWidth - 1, std::int64_t(unit.xs) + kNear);
  for (std::int64_t y = y0; y <= y1; ++y)
    for (std::int64_t x = x0; x <= x1; ++x)
      if (thex& h = hexes[y][x]; h.jedn == &unit) {
        h.jedn = nullptr;
        ++found;
      }
  // With 7 held and 5 found, the other two are looked for on the whole map. A count that is too
  // high only costs that scan; one too low would leave hexes pointing at the unit.
  if (found >= held) return;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y) {
    thex* row = hexes[y];
    for (std::int32_t x = 0; x < kHexRowWidth; ++x)
      if (row[x].jedn == &unit) row[x].jedn = nullptr;
  }
}

tmapviewrect NormalizeMvrXY() {
  if (map == nullptr) return mvr;
  mvr.x = lower_odd(mvr.x);
  mvr.y = lower_odd(mvr.y);
  mvr.dx = std::uint16_t(raise_odd(mvr.dx));
  mvr.dy = std::uint16_t(raise_odd(mvr.dy));
  mvr.idx = std::uint16_t(raise_odd(mvr.idx));
  mvr.idy = std::uint16_t(raise_odd(mvr.idy));
  const TRect& limit = edit_mode ? map->maprect : map->scrollable_rect;
  const std::int32_t w = edit_mode ? mvr.dx : mvr.idx;
  const std::int32_t h = edit_mode ? mvr.dy : mvr.idy;
  // Left and top are applied first, so right and bottom win when the view is larger than the
  // limit: width 300 in 0..266 gives x = -34.
  mvr.x = std::max(mvr.x, limit.Left);
  mvr.y = std::max(mvr.y, limit.Top);
  if (mvr.x + w > limit.Right) mvr.x = limit.Right - w;
  if (mvr.y + h > limit.Bottom) mvr.y = limit.Bottom - h;
  return mvr;
}

TRect mvr2rect() { return {mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy}; }

// blankrect is the neutral start for a running union; nilrect is not, as its corner at 0, 0 would
// be drawn in.
TRect joinrects(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

// Needs a hex of the map, as the nodes are read unchecked. With all heights 0, hex (3, 2) gives
// 42, 24, 70, 48; a height of 10 at its top corner moves Top to 14.
TRect hex2rect2(std::int32_t hx, std::int32_t hy) {
  const std::int32_t c = 28 * hx - 14 * hy, m = 18 * hy;
  const std::int32_t nx = 2 * hx - hy + 1, ny = hx + hy + 1;
  auto h = [](std::int32_t x, std::int32_t y) -> std::int32_t { return nodes[y][x].vyska; };
  TRect r;
  r.Left = c - 14;
  r.Right = c + 14;
  r.Top = std::min({m - 6 - h(nx - 1, ny - 1), m - 12 - h(nx, ny - 1), m - 6 - h(nx + 1, ny)});
  r.Bottom = std::max({m + 6 - h(nx - 1, ny), m + 12 - h(nx, ny + 1), m + 6 - h(nx + 1, ny + 1)});
  return r;
}

}  // namespace world
