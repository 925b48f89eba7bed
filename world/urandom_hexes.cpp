/*
 * Picks random hexes with rand_mise draws and answers through the output references. Those are set
 * to a fallback first, so an early return still leaves a defined answer. The order and number of
 * draws decide what later users of the stream get, so keep both when changing a picker.
 */
#include "world/urandom_hexes.h"

#include <algorithm>
#include <cstdint>

#include "foundation/urandom.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"

namespace script {

// ---- Random hexes ------------------------------------------------------------------------

void select_random_hex(std::int32_t& x, std::int32_t& y) {
  using world::map;
  x = -1;
  y = -1;
  if (map == nullptr || map->hmaxy - map->hminy - 1 < 1) return;
  const std::int32_t row = map->hminy + 1 + foundation::rand_mise(map->hmaxy - map->hminy - 1);
  const std::int32_t span = map->hmaxx[row] - map->hminx[row] - 1;
  // The row's draw is already spent here, but y is not yet written, so the answer stays the pair
  // (-1, -1). With hminx 2 and hmaxx 8 the span is 5 and the columns are 3 to 7.
  if (span < 1) return;
  y = row;
  x = map->hminx[row] + 1 + foundation::rand_mise(span);
}

void select_random_hex_in_circle(std::int32_t sx, std::int32_t sy, std::int32_t r, std::int32_t& x,
                                 std::int32_t& y) {
  x = sx;
  y = sy;
  // The test against INT32_MAX keeps r + 1 from overflowing.
  const std::int32_t ring = foundation::rand_mise(r < INT32_MAX ? std::max(r, 0) + 1 : INT32_MAX);
  if (ring <= 0) return;
  const std::int32_t d = foundation::rand_mise(6);
  const std::int32_t k = foundation::rand_mise(ring);
  // The side leaving corner d runs in direction d + 2, modulo 6: d = 5 gives e = 1.
  const std::int32_t e = (d + 2) % 6;
  // Far out of the map for any radius or centre: kept in range, never wrapped.
  const auto along = [&](std::int32_t s, std::int32_t a, std::int32_t b) {
    return world::clamp32(std::int64_t{s} + std::int64_t{ring} * a + std::int64_t{k} * b);
  };
  x = along(sx, world::dxh[std::size_t(d)], world::dxh[std::size_t(e)]);
  y = along(sy, world::dyh[std::size_t(d)], world::dyh[std::size_t(e)]);
}

void select_random_hex_in_area(std::int32_t area, std::int32_t& x, std::int32_t& y) {
  x = -1;
  y = -1;
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr) return;
  const world::tselection* sel = world::areas[area]->sel;
  if (sel == nullptr || sel->dx <= 0 || sel->dy <= 0 ||
      sel->data.size() < std::size_t(sel->dx) * std::size_t(sel->dy) ||
      std::none_of(sel->data.begin(), sel->data.end(), [](std::uint8_t b) { return b != 0; }))
    return;
  for (std::int32_t k = 0; k < kAreaPickAttempts; ++k) {
    const std::int32_t c = foundation::rand_mise(sel->dx);
    const std::int32_t r = foundation::rand_mise(sel->dy);
    // Marks lie row by row: with dx 5, column 3 of row 2 is byte 13.
    if (sel->data[std::size_t(r * sel->dx + c)] != 0) {
      x = sel->x0 + c;
      y = sel->y0 + r;
      return;
    }
  }
}

}  // namespace script
