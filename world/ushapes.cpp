/*
 * Builds, turns, moves, merges and queries lists of hex offsets. The operations read an input
 * through shape_points, so a count that disagrees with the stored array can't lead past its end,
 * and write into fresh storage, leaving the input unchanged. Points are compared by packing both
 * coordinates into one integer; the searches are linear, so cost grows with the product of the
 * list sizes.
 */
#include "world/ushapes.h"

#include <algorithm>

#include "foundation/exception.h"
#include "world/u_map.h"
#include "world/udatstr_types.h"

namespace world {

namespace {

// A point as the one 32-bit value the comparisons use: x low, y high.
std::uint32_t key(tshortpoint p) {
  // The 16-bit casts stop a negative x from sign-extending over y: (-1, 0) gives 0x0000FFFF,
  // distinct from (-1, 5).
  return std::uint32_t(std::uint16_t(p.x)) | (std::uint32_t(std::uint16_t(p.y)) << 16);
}

bool holds(const std::vector<tshortpoint>& pts, tshortpoint p) {
  const std::uint32_t k = key(p);
  return std::any_of(pts.begin(), pts.end(), [k](tshortpoint q) { return key(q) == k; });
}

thexshape* make_shape(std::vector<tshortpoint> pts) {
  // The size is read before the move on the next line empties the vector.
  const auto n = std::int32_t(pts.size());
  return new thexshape{n, std::move(pts)};
}

}  // namespace

std::int32_t shape_points(const thexshape& shape) {
  return std::clamp<std::int32_t>(shape.count, 0, std::int32_t(shape.points.size()));
}

thexshape* create_blank_shape(std::int32_t count) {
  auto* s = new thexshape;
  s->count = count;
  if (count > 0) s->points.assign(std::size_t(count), tshortpoint{});
  return s;
}

thexshape* create_shape(const thexshape& shape, std::int32_t direction) {
  if (direction < 0 || direction > 5) range_check_failed(direction, 0, 5);
  const auto& rx = rotx[std::size_t(direction)];
  const auto& ry = roty[std::size_t(direction)];
  auto* s = new thexshape;
  s->count = shape.count;
  const std::int32_t n = shape_points(shape);
  s->points.reserve(std::size_t(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t x = shape.points[std::size_t(i)].x, y = shape.points[std::size_t(i)].y;
    // Direction 1 has rx = (1, -1) and ry = (1, 0), so (2, 1) turns to (1, 2).
    s->points.push_back({std::int16_t(rx[0] * x + rx[1] * y), std::int16_t(ry[0] * x + ry[1] * y)});
  }
  // Lowers a count larger than the stored points; a negative count is kept as it was.
  if (n < shape.count) s->count = n;
  return s;
}

thexshape* create_shape2(const thexshape& shape) { return create_blank_shape(shape_points(shape)); }

thexshape* duplicate_shape(const thexshape* shape, std::int32_t dx, std::int32_t dy) {
  if (shape == nullptr) return nullptr;
  const std::int32_t n = shape_points(*shape);
  std::vector<tshortpoint> pts;
  pts.reserve(std::size_t(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const tshortpoint p = shape->points[std::size_t(i)];
    pts.push_back({std::int16_t(p.x + dx), std::int16_t(p.y + dy)});
  }
  return make_shape(std::move(pts));
}

thexshape* union_shape(const thexshape* a, const thexshape* b) {
  std::vector<tshortpoint> pts;
  for (const thexshape* s : {a, b}) {
    if (s == nullptr) continue;
    const std::int32_t n = shape_points(*s);
    // Checking against everything gathered so far also drops repeats within one input.
    for (std::int32_t i = 0; i < n; ++i)
      if (!holds(pts, s->points[std::size_t(i)])) pts.push_back(s->points[std::size_t(i)]);
  }
  return make_shape(std::move(pts));
}

thexshape* near_shape(const thexshape& shape) {
  const std::int32_t n = shape_points(shape);
  // Only the counted points are copied, so a stored point beyond count can still be reported as a
  // neighbour.
  const std::vector<tshortpoint> own(shape.points.begin(), shape.points.begin() + n);
  std::vector<tshortpoint> pts;
  for (const tshortpoint p : own)
    for (std::size_t d = 0; d < 6; ++d) {
      const tshortpoint q{std::int16_t(p.x + dxh[d]), std::int16_t(p.y + dyh[d])};
      if (!holds(own, q) && !holds(pts, q)) pts.push_back(q);
    }
  return make_shape(std::move(pts));
}

bool in_shape(tshortpoint point, const thexshape* shape) {
  // Tests the raw count, before clamping: count 5 with 3 stored points passes and 3 are compared.
  if (shape == nullptr || shape->count < 1 || shape->count > 1000)
    throw foundation::Exception("Shape error (in_shape)");
  const std::int32_t n = shape_points(*shape);
  const std::uint32_t k = key(point);
  for (std::int32_t i = 0; i < n; ++i)
    if (key(shape->points[std::size_t(i)]) == k) return true;
  return false;
}

void destroy_shape(thexshape*& shape) {
  delete shape;
  shape = nullptr;
}

}  // namespace world
