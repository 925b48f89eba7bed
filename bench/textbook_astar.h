// A textbook A* with a binary heap over the hex grid, the yardstick of the
// path search's benchmarks: the same step prices as the search (cena1 for
// people; for large units cena7 of the hex left, facing-free), the same
// goals (the goal grid the search marked, a near-goal mark m as a way's end
// at 5m more), the same distance estimate and the same limits (36,000
// expansions, cost 32,000).
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "ai/umikrosearch.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_units.h"

namespace bench_astar {

struct tnode_ref {
  std::int32_t f, g, cell;  // cell -1: the goal reached
  bool operator>(const tnode_ref& o) const { return f > o.f; }
};

// Grids of the A*, indexed like the search's: x major, then y.
struct tastar {
  std::vector<std::int32_t> g;
  std::vector<std::uint8_t> closed;
  std::vector<std::int32_t> touched;
  tastar() : g(521 * 400, INT32_MAX), closed(521 * 400, 0) {}
};

// Cheapest way from the unit's hex to a hex whose goal mark is not 255 (at
// cost + 5 x mark); the goal marks and the estimate's target are those the
// project's search left in its record.  Gives the expansions run; best is
// the cost found, -1 when nothing was reached.
inline std::int32_t astar(tastar& a, world::TKQUnit& unit, bool large, std::int32_t& best) {
  using namespace world;
  for (std::int32_t c : a.touched) {
    a.g[std::size_t(c)] = INT32_MAX;
    a.closed[std::size_t(c)] = 0;
  }
  a.touched.clear();
  const ai::tsearch& s = ai::search;
  auto h = [&](std::int32_t x, std::int32_t y) { return 25 * vzdalenost(x, y, s.cilx, s.cily); };
  auto mark = [&](std::int32_t x, std::int32_t y) -> std::int32_t {
    return large ? s.goal7(x, y, 6) : s.goal1(x, y);
  };
  std::priority_queue<tnode_ref, std::vector<tnode_ref>, std::greater<>> open;
  const std::int32_t start = static_cast<std::int32_t>(ai::tsearch::at(unit.xs, unit.ys));
  a.g[std::size_t(start)] = 0;
  a.touched.push_back(start);
  open.push({h(unit.xs, unit.ys), 0, start});
  if (mark(unit.xs, unit.ys) != 255) open.push({5 * mark(unit.xs, unit.ys), 5 * mark(unit.xs, unit.ys), -1});
  std::int32_t steps = 0;
  best = -1;
  while (!open.empty() && steps < ai::max_kroku1) {
    const tnode_ref n = open.top();
    open.pop();
    if (n.cell < 0) {
      best = n.g;
      break;
    }
    if (a.closed[std::size_t(n.cell)] || n.g != a.g[std::size_t(n.cell)]) continue;
    a.closed[std::size_t(n.cell)] = 1;
    ++steps;
    const std::int32_t x = n.cell / 400, y = n.cell % 400;
    const std::int32_t leave = large ? ai::cena7(unit, x, y, 6) : 0;
    if (large && leave <= 0) continue;
    for (int k = 0; k < 6; ++k) {
      const std::int32_t nx = x + dxh[std::size_t(k)], ny = y + dyh[std::size_t(k)];
      if (!ai::tsearch::in_grid(nx, ny)) continue;
      const std::int32_t c = large ? leave : ai::cena1(unit, nx, ny, k) & 65535;
      if (c == 0) continue;
      const std::int32_t g = n.g + c;
      if (g > 32000) continue;
      const std::int32_t cell = static_cast<std::int32_t>(ai::tsearch::at(nx, ny));
      if (g >= a.g[std::size_t(cell)]) continue;
      if (a.g[std::size_t(cell)] == INT32_MAX) a.touched.push_back(cell);
      a.g[std::size_t(cell)] = g;
      const std::int32_t m = mark(nx, ny);
      if (m != 255) open.push({g + 5 * m, g + 5 * m, -1});
      if (m != 0) open.push({g + h(nx, ny), g, cell});
    }
  }
  return steps;
}

}  // namespace bench_astar
