// Hex shapes (module UUnits): lists of hex offsets that buildings,
// environment objects and the area tests use (thexshape,
// world/ugameinit.h).  Every operation that gives a shape allocates a new
// one that the caller owns and frees with destroy_shape.  A shape's points
// are its first `count` offsets (none when `count` is 0 or less).
//
// Turning an offset (x, y) to direction d uses the rotation tables of the
// map (rotx, roty, world/u_map.h):
//
//   d   (1,0) ->   (0,1) ->
//   0   ( 1, 0)    ( 0, 1)
//   1   ( 1, 1)    (-1, 0)
//   2   ( 0, 1)    (-1,-1)
//   3   (-1, 0)    ( 0,-1)
//   4   (-1,-1)    ( 1, 0)
//   5   ( 0,-1)    ( 1, 1)
#pragma once

#include <cstdint>

#include "world/ugameinit.h"

namespace world {

// The points a shape really holds: count, within 0..points.size().
std::int32_t shape_points(const thexshape& shape);

// A shape of `count` points, all (0, 0).
thexshape* create_blank_shape(std::int32_t count);
// Each point turned to direction 0..5; a shape of no points gets no point
// array.  A direction outside 0..5 raises "Range check error".
thexshape* create_shape(const thexshape& shape, std::int32_t direction);
// The same count, the points allocated (as (0, 0)).
thexshape* create_shape2(const thexshape& shape);
// Each point moved by (dx, dy); nullptr for nullptr.
thexshape* duplicate_shape(const thexshape* shape, std::int32_t dx, std::int32_t dy);
// The points of the first, then those of the second not present yet; nullptr
// counts as no points.
thexshape* union_shape(const thexshape* a, const thexshape* b);
// The hexes next to the shape that are not in it: per point in order, the
// neighbours in directions 0..5, each once.
thexshape* near_shape(const thexshape& shape);
// Whether the point is one of the shape's points.  A null shape or a count
// outside 1..1000 raises "Shape error (in_shape)".
bool in_shape(tshortpoint point, const thexshape* shape);
// Frees the shape; the variable becomes nullptr.
void destroy_shape(thexshape*& shape);

}  // namespace world
