/*
 * Finds the hex, and optionally the node, drawn under a map pixel. A pixel is first reduced to a
 * sector, the sector yields candidate hexes, and the nearest centre among them wins. Nothing is
 * cached: grid and lists are worked out from the current map on each call, so they follow a change
 * of map.
 */
#include "world/hexpick.h"

#include <limits>

#include "world/hexgeom.h"

namespace world {

namespace {

// Both rectangles proper and sharing at least one pixel.
bool rect_over_rect(const TRect& a, const TRect& b) {
  // Rectangles that merely touch do not count: one ending at 56 and one starting at 56 give false.
  return a.Left <= a.Right && b.Left <= b.Right && a.Top < b.Bottom && a.Left < b.Right && b.Left < a.Right &&
         b.Top < a.Bottom;
}

bool valid_sector(const TSectorGrid& g, std::int32_t column, std::int32_t row) {
  return column >= 0 && column < g.dx && row >= 0 && row < g.dy;
}

std::int64_t sq(std::int64_t v) { return v * v; }

}  // namespace

TSectorGrid sector_grid() {
  TSectorGrid g;
  if (map == nullptr) return g;
  const TRect& r = map->maprect;
  g.x = r.Left;
  g.y = r.Top;
  // Rounds up so that a partial sector at the edge is kept: a width of 57 gives (57 + 55) / 56 = 2
  // columns.
  g.dx = (r.Right - r.Left + sector_width - 1) / sector_width;
  g.dy = (r.Bottom - r.Top + sector_height - 1) / sector_height;
  return g;
}

TRect sector_rect(std::int32_t column, std::int32_t row) {
  const TSectorGrid g = sector_grid();
  const std::int32_t left = g.x + sector_width * column, top = g.y + sector_height * row;
  return {left, top, left + sector_width, top + sector_height};
}

std::vector<THexPos> sector_hexes(std::int32_t column, std::int32_t row) {
  std::vector<THexPos> list;
  const TSectorGrid g = sector_grid();
  if (!valid_sector(g, column, row)) return list;
  const TRect s = sector_rect(column, row);
  // A hex is drawn higher by its height, so spare rows are tried on both sides; a 48-pixel sector
  // gives 48 / 18 + 41 = 43 rows.
  const std::int32_t y0 = s.Top / 18 - 20, rows = (s.Bottom - s.Top) / 18 + 41;
  const std::int32_t columns = (s.Right - s.Left) / 28 + 11;
  for (std::int32_t y = y0; y < y0 + rows; ++y) {
    // Pixel x is 28 hx - 14 hy, so at a fixed pixel the column grows by one every two rows.
    const std::int32_t x0 = (y + 1) / 2 + s.Left / 28 - 10;
    for (std::int32_t x = x0; x < x0 + columns; ++x) {
      if (!valid_hex(x, y)) continue;
      if (rect_over_rect(hex2rect2(x, y), s)) list.push_back({x, y});
    }
  }
  return list;
}

bool sectors_find_hex(std::int32_t x, std::int32_t y, std::int32_t& hx, std::int32_t& hy) {
  const TSectorGrid g = sector_grid();
  const std::int32_t column = (x - g.x) / sector_width, row = (y - g.y) / sector_height;
  if (!valid_sector(g, column, row)) return false;
  std::int64_t best = 80000;
  bool found = false;
  for (const THexPos& h : sector_hexes(column, row)) {
    std::int32_t px = 0, py = 0;
    hex_coordinates(h.x, h.y, px, py);
    const std::int64_t d = sq(std::int64_t(px) - x) + sq(std::int64_t(py) - y);
    if (d < best) {
      best = d;
      hx = h.x;
      hy = h.y;
      found = true;
    }
  }
  return found;
}

bool find_hex(std::int32_t x, std::int32_t y, std::int32_t& hx, std::int32_t& hy) {
  if (map == nullptr) return false;
  if (sectors_find_hex(x, y, hx, hy)) return true;
  // This hex lies off the map, so a caller must test the answer before using it as an index.
  hx = 0;
  hy = map->hmaxy + 1;
  return false;
}

void find_hex_and_node(std::int32_t x, std::int32_t y, std::int32_t& hx, std::int32_t& hy, std::int32_t& node) {
  node = 7;
  std::int32_t cx = 0, cy = 0;
  if (!find_hex(x, y, cx, cy) || !valid_hex(cx, cy)) {
    hx = -1;
    hy = -1;
    return;
  }
  hx = cx;
  hy = cy;
  std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
  for (int d = 0; d <= 6; ++d) {
    std::int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(cx, cy, d, nx, ny);
    // Nodes off the map are passed over; if none is valid, node keeps 7.
    if (!valid_node(nx, ny)) continue;
    const std::int64_t px = 14 * nx - 14;
    // The node's drawing point: node (3, 3) at height 0 gives x = 28 and y = 36 - 18 - 6 = 12.
    const std::int64_t py = 12 * ny - 6 * nx - nodes[ny][nx].vyska - 6;
    const std::int64_t dist = sq(px - x) + sq(py - y);
    if (dist < nearest) {
      nearest = dist;
      node = d;
    }
  }
}

}  // namespace world
