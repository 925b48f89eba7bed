// A coarse route graph over a map area and random routes through it
// (module UMatrix).
//
// AreaToMatrix covers an area with centre points whose six neighbours all
// lie in the area, marks each point's ring, and connects two points when a
// depth-first search through the free hexes between the rings meets the
// other point's ring.  The value it gives is [points, rows]: the points as
// [x, y] lists (absolute hexes, numbered from 1 in list order) and, for
// j = 2..n, row j with the j - 1 entries 0 or 1 of point j against points
// 1..j-1.  WaypointsFromMatrix takes that value and a list of places (an
// area number, [x, y] or [x, y, r]), picks one point per place at random,
// and answers the points of a shortest route through them, equally short
// routes being equally likely.  Every draw is from the script stream.
//
// The tables are bounded: 30 points, 180 search starts, 30 places; an area
// that would give more points keeps the first 30.  The area's mask is read,
// never written.
#pragma once

#include <cstdint>

#include "script/velmvalue.h"

namespace script {

inline constexpr std::int32_t kMatrixPoints = 30;
inline constexpr std::int32_t kMatrixBegins = 180;

// The matrix value of area 1..nareas; the empty list for another number.
void create_matrix_from_the_area(tvalue& result, std::int32_t area);
// The route through the places as a list of [x, y]; a malformed matrix
// value is reported and gives the empty list.
void create_waypoints_from_the_matrix(tvalue& result, const tlist* matrix, const tlist* places);

// Enters AreaToMatrix and WaypointsFromMatrix into the built-in table.
void register_areamatrix_builtins();

}  // namespace script
