/*
 * Steps the wind and tears out grass, changing world state directly. do_wind runs wind_step on the
 * shared world::wind record, which carries the current segment from tick to tick. The grass
 * routine edits map nodes in place and reports them through changed.
 */
#include "simulation/uefects.h"

#include <algorithm>

#include "foundation/urandom.h"
#include "world/detmath.h"
#include "world/u_map.h"
#include "world/usight.h"
#include "world/uwind.h"

namespace simulation {

namespace {

void wind_step() {
  world::twind& w = world::wind;
  ++w.x;
  if (w.x > w.x2) {
    w.x1 = w.x2;
    w.y1 = w.y2;
    std::int32_t m = 100;
    for (std::int32_t i = 0; i < world::klidnost_vetru; ++i) m = std::min(m, foundation::rand_wind(100));
    w.y2 = (m + w.y1) / 2;
    const double len = (10 + foundation::rand_wind(90)) * (1 - w.y2 / 100) + w.x1;
    // x already stands one past x1 here, so an end of at least x1 + 1 keeps it inside the segment
    // and the span above zero.
    w.x2 = std::max(std::int32_t(world::round_half_even(len)), w.x1 + 1);
  }
  const double span = w.x2 - w.x1;
  const double a = (w.x - w.x1) / span, b = (w.x2 - w.x) / span;
  const double old = w.y;
  // Strengths 20 to 60, a quarter of the way: (20 x 0.5625 + 60 x 0.0625) / 0.625 = 24.
  w.y = double(world::round_half_even((w.y1 * b * b + w.y2 * a * a) / (a * a + b * b)));
  world::sila_vetru = std::int32_t(w.y);
  double g = 0.2 * w.y;
  if (w.y > old) g += w.y - w.y1;
  w.rozptyl = std::max(w.rozptyl - 0.3, (w.rozptyl + g) / 2);
}

void changed(world::tnode& n, std::int32_t nx, std::int32_t ny) {
  n.objektek |= 1;
  fog_trava(nx, ny);
}

}  // namespace

void do_wind() {
  for (std::int32_t i = 0; i < world::nestalost_vetru; ++i) wind_step();
}

void vyrvi_travu_kolem_nodu(std::int32_t nx, std::int32_t ny) {
  if (!world::invalid_node(nx, ny)) {
    world::tnode& n = world::nodes[ny][nx];
    n.trava1 &= 0xF0;
    n.trava2 &= 0x3F;
    changed(n, nx, ny);
  }
  for (int d = 0; d < 6; ++d) {
    const std::int32_t x = nx + world::dxn[std::size_t(d)], y = ny + world::dyn[std::size_t(d)];
    if (world::invalid_node(x, y)) continue;
    world::tnode& n = world::nodes[y][x];
    n.trava1 = std::uint8_t((n.trava1 & 0xF0) | ((n.trava1 & 15) / 2));
    // Read as a number 0 to 3, the top two bits halve too: 3 and 2 become 1, 1 becomes 0.
    n.trava2 = std::uint8_t((n.trava2 & 0x3F) | ((n.trava2 & 0x80) >> 1));
    changed(n, x, y);
  }
}

}  // namespace simulation
