// The hex under a map pixel (the picking of module U_Sel and the sector
// lookup of module Sectors, in the world model because the salvo's landing
// decides game state).
//
// The map's pixel rectangle `maprect` is cut into sectors of 56 x 48
// pixels, column c and row r covering
//
//   left = maprect.Left + 56 c,  top = maprect.Top + 48 r,  56 x 48,
//
// with (width + 55) / 56 columns and (height + 47) / 48 rows.  A sector
// lists the hexes whose screen rectangle (hex2rect2, with the heights)
// overlaps it, found among candidate rows T / 18 - 20 .. + (B - T) / 18 + 40
// and in row y the candidate columns (y + 1) / 2 + L / 28 - 10 .. + (R - L)
// / 28 + 10, rows first; the list keeps that order.  Heights are fixed once
// a map is loaded, so the lists are computed when asked for.
//
// A point's sector is ((x - Left) / 56, (y - Top) / 48) with the division
// truncating toward zero: a point less than a sector left of or above the
// grid still falls into column or row 0.  Only that sector's hexes count:
// the one whose centre (hex_coordinates) is nearest, at a squared distance
// below 80,000, the earlier in the list on equal distances.
#pragma once

#include <cstdint>
#include <vector>

#include "world/u_map.h"

namespace world {

inline constexpr std::int32_t sector_width = 56;
inline constexpr std::int32_t sector_height = 48;

// The sector grid of the current map; 0 columns and rows without a map.
struct TSectorGrid {
  std::int32_t x = 0, y = 0;    // map-pixel origin
  std::int32_t dx = 0, dy = 0;  // columns, rows
};
TSectorGrid sector_grid();

struct THexPos {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const THexPos&, const THexPos&) = default;
};

// The pixel rectangle of a sector (right and bottom outside it).
TRect sector_rect(std::int32_t column, std::int32_t row);
// The hexes of a sector in list order; none for a sector outside the grid.
std::vector<THexPos> sector_hexes(std::int32_t column, std::int32_t row);

// The hex under map pixel (x, y); false without one (no map, a sector
// outside the grid, or no centre near enough), the hex then unchanged.
bool sectors_find_hex(std::int32_t x, std::int32_t y, std::int32_t& hx, std::int32_t& hy);

// sectors_find_hex; when it fails the hex is (0, last hex row + 1) and the
// answer false.  Without a map false and the hex unchanged.
bool find_hex(std::int32_t x, std::int32_t y, std::int32_t& hx, std::int32_t& hy);

// The hex under the point and, among its corner nodes in directions 0..5
// and its centre (6), the one whose drawing point is nearest (squared
// distance, the first of equal ones); 7 when none.  A point on no hex of
// the map gives hex (-1, -1).
void find_hex_and_node(std::int32_t x, std::int32_t y, std::int32_t& hx, std::int32_t& hy,
                       std::int32_t& node);

}  // namespace world
