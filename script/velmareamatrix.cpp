/*
 * Turns a map area into a small graph of points and picks random routes over it for two script
 * built-ins. One half copies the area's mask into a grid, sets points with rings in it, searches
 * the free cells between rings for links, and packs points and adjacency into a list value. The
 * other half unpacks such a value into the same graph, picks a point for each place and joins
 * successive points by a bounded shortest-path search. Points are numbered from 1 throughout, so 0
 * can stand for none.
 */
#include "script/velmareamatrix.h"

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/urandom.h"
#include "script/velmfce_units.h"
#include "script/velmfunctions.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"

namespace script {

namespace {

// Ring marks run from 2 to kMatrixPoints + 1 = 31, clear of kFree below and kSearched above; a
// raised point limit must stay under 254 to keep them apart.
constexpr std::uint8_t kOutside = 0;
constexpr std::uint8_t kFree = 1;
constexpr std::uint8_t kSearched = 255;
constexpr std::int32_t kNoRoute = 10000;
// Steps of one route search; past them the best route found so far stands.
constexpr std::int64_t kRouteSteps = 2000000;

struct tpoint {
  std::int32_t x = 0, y = 0;
};
struct tbegin {
  std::int32_t x = 0, y = 0;  // in selection coordinates
  std::int32_t n = 0;         // the point it belongs to
  std::int32_t s = 0;         // its direction from the point
};

// The route graph: points 1..npoints and their adjacency.
struct tgraph {
  std::vector<tpoint> points;  // point n at index n - 1
  std::array<std::array<std::uint8_t, kMatrixPoints + 1>, kMatrixPoints + 1> matrix{};
  std::int32_t npoints() const { return std::int32_t(points.size()); }
};

// The working copy of an area's mask: 0 outside, 1 free, n + 1 the ring of
// point n, 255 searched.
struct tgrid {
  std::int32_t dx = 0, dy = 0;
  // Stored row by row: with dx = 10, cell (3, 2) is at index 23. at() does not check its range, so
  // callers test inside() first or keep off the border.
  std::vector<std::uint8_t> cells;
  bool inside(std::int32_t x, std::int32_t y) const { return x >= 0 && x < dx && y >= 0 && y < dy; }
  std::uint8_t& at(std::int32_t x, std::int32_t y) { return cells[std::size_t(y) * std::size_t(dx) + std::size_t(x)]; }
};

// The depth-first search from a begin cell through free cells; the point
// whose ring it meets first, 0 for none.
std::int32_t search(tgrid& g, std::int32_t x, std::int32_t y, std::int32_t n, std::int32_t arrival) {
  // The explicit stack keeps a large area from exhausting the call stack. A frame holds the
  // neighbours that were free when its cell was entered; `at` is the next one to try.
  struct tframe {
    std::array<std::array<std::int32_t, 3>, 6> next;  // x, y, direction
    std::int32_t count = 0, at = 0;
  };
  std::vector<tframe> stack;
  // The starting point's own ring is passed over like outside cells, so a search cannot link a
  // point to itself.
  const std::uint8_t own = std::uint8_t(n + 1);
  for (;;) {
    // Enter (x, y), arrived at in direction `arrival`.
    bool entered = true;
    while (entered) {
      entered = false;
      // The mark stays after the search returns, so each free cell is entered at most once over
      // all searches of an area.
      g.at(x, y) = kSearched;
      tframe f;
      std::int32_t searched = 0;
      for (std::int32_t d = 0; d < 6; ++d) {
        const std::int32_t nx = x + world::dxh[std::size_t(d)], ny = y + world::dyh[std::size_t(d)];
        if (!g.inside(nx, ny)) continue;
        const std::uint8_t v = g.at(nx, ny);
        if (v == kFree) {
          f.next[std::size_t(f.count++)] = {nx, ny, d};
        } else if (v == kSearched) {
          ++searched;
        } else if (v != kOutside && v != own) {
          // The first foreign ring in direction order ends the search, even when free neighbours
          // were already collected. A mark of 5 means point 4.
          return v - 1;
        }
      }
      // No free neighbour and a single searched one mark the end of a corridor. The leap ignores
      // what lies between: from (5, 5) with an arrival offset of (1, 0) it tries (9, 5). If that
      // cell is not free, the stack supplies the next candidate.
      if (f.count == 0 && searched == 1) {
        // A dead end entered from one side: try four cells further on.
        const std::int32_t jx = x + 4 * world::dxh[std::size_t(arrival)], jy = y + 4 * world::dyh[std::size_t(arrival)];
        if (g.inside(jx, jy) && g.at(jx, jy) == kFree) {
          x = jx;
          y = jy;
          entered = true;
        }
        continue;
      }
      if (f.count > 0) stack.push_back(f);
    }
    // The next candidate of the innermost search still free.
    bool next = false;
    while (!stack.empty() && !next) {
      tframe& top = stack.back();
      while (top.at < top.count && !next) {
        const auto& c = top.next[std::size_t(top.at++)];
        // Tested again because a deeper branch may have searched this cell since it was collected.
        if (g.at(c[0], c[1]) == kFree) {
          x = c[0];
          y = c[1];
          arrival = c[2];
          next = true;
        }
      }
      if (!next) stack.pop_back();
    }
    if (!next) return 0;
  }
}

tgraph graph_of_area(const world::tselection* sel) {
  tgraph graph;
  if (sel == nullptr || sel->dx <= 0 || sel->dy <= 0) return graph;
  tgrid g;
  g.dx = sel->dx;
  g.dy = sel->dy;
  g.cells.assign(std::size_t(g.dx) * std::size_t(g.dy), kOutside);
  for (std::size_t k = 0; k < g.cells.size() && k < sel->data.size(); ++k) g.cells[k] = sel->data[k] & 1;
  std::vector<tbegin> begins;
  // Leaving out the one-cell border means that all six neighbours of a candidate exist. The scan
  // order decides the numbering and, once the limit is reached, which points are kept.
  for (std::int32_t y = 1; y <= g.dy - 2; ++y)
    for (std::int32_t x = 1; x <= g.dx - 2 && graph.npoints() < kMatrixPoints; ++x) {
      if (g.at(x, y) != kFree) continue;
      bool centre = true;
      // Cells of earlier rings pass this test, so rings may touch or overlap, and a shared cell
      // goes to the later point. The centre itself must still be free.
      for (std::size_t d = 0; d < 6 && centre; ++d) centre = g.at(x + world::dxh[d], y + world::dyh[d]) != kOutside;
      if (!centre) continue;
      graph.points.push_back({sel->x0 + x, sel->y0 + y});
      const std::int32_t n = graph.npoints();
      for (std::size_t s = 0; s < 6; ++s) {
        g.at(x + world::dxh[s], y + world::dyh[s]) = std::uint8_t(n + 1);
        const std::size_t t = (s + 1) % 6;
        // For each direction, the cell two steps out and the one between it and the next
        // direction: 6 x 2 = 12 cells, the full circle around the ring.
        const std::int32_t cells[2][2] = {{x + 2 * world::dxh[s], y + 2 * world::dyh[s]},
                                          {x + world::dxh[s] + world::dxh[t], y + world::dyh[s] + world::dyh[t]}};
        for (const auto& c : cells)
          if (g.inside(c[0], c[1]) && g.at(c[0], c[1]) == kFree && std::int32_t(begins.size()) < kMatrixBegins)
            begins.push_back({c[0], c[1], n, std::int32_t(s)});
      }
    }
  for (const tbegin& b : begins) {
    // A cell free when noted may since have joined a later point's ring or been crossed by an
    // earlier search.
    if (g.at(b.x, b.y) != kFree) continue;
    const std::int32_t m = search(g, b.x, b.y, b.n, b.s);
    if (m > 0 && m <= graph.npoints()) graph.matrix[std::size_t(b.n)][std::size_t(m)] = graph.matrix[std::size_t(m)][std::size_t(b.n)] = 1;
  }
  return graph;
}


// ---- Reading a matrix value ---------------------------------------------------------

const tlist* items_of(const tvalue& v) { return v.typ == vk_list && v.listcount > 0 ? v.listval : nullptr; }
bool is_list(const tvalue& v) { return v.typ == vk_list; }

// The graph of a matrix value; false for a value of another form.
bool read_graph(const tlist* matrix, tgraph& graph) {
  if (matrix == nullptr || matrix->next == nullptr) return true;  // no points
  if (!is_list(matrix->value) || !is_list(matrix->next->value)) return false;
  for (const tlist* p = items_of(matrix->value); p != nullptr; p = p->next) {
    const tlist* xy = is_list(p->value) ? items_of(p->value) : nullptr;
    if (xy == nullptr || xy->next == nullptr || graph.npoints() >= kMatrixPoints) return false;
    graph.points.push_back({to_int(xy->value), to_int(xy->next->value)});
  }
  // The first row belongs to point 2. A second row of [1, 0] links point 3 to point 1 but not to
  // point 2. Missing entries count as 0; surplus entries and rows beyond the last point are
  // ignored.
  std::int32_t j = 2;
  for (const tlist* row = items_of(matrix->next->value); row != nullptr; row = row->next, ++j) {
    if (!is_list(row->value)) return false;
    std::int32_t k = 1;
    for (const tlist* e = items_of(row->value); e != nullptr && k < j; e = e->next, ++k)
      if (j <= graph.npoints() && to_int(e->value) != 0)
        graph.matrix[std::size_t(j)][std::size_t(k)] = graph.matrix[std::size_t(k)][std::size_t(j)] = 1;
  }
  return true;
}

// ---- Choosing points ----------------------------------------------------------------

// Reservoir choice over the points that pass: every one equally likely.
template <class F>
std::int32_t choose(const tgraph& g, F&& passes) {
  std::int32_t chosen = 0, k = 0;
  for (std::int32_t n = 1; n <= g.npoints(); ++n)
    if (passes(g.points[std::size_t(n - 1)])) {
      ++k;
      // The k-th passing point replaces the choice with chance 1 in k. Of three points, the first
      // survives with 1/2 x 2/3 = 1/3, like the others. Each passing point costs one draw, even a
      // sole one.
      if (foundation::rand_velm(k) == 0) chosen = n;
    }
  return chosen;
}

std::int32_t nearest(const tgraph& g, std::int32_t x, std::int32_t y) {
  std::int32_t best = 0, dist = 0;
  for (std::int32_t n = 1; n <= g.npoints(); ++n) {
    const std::int32_t d = world::vzdalenost(g.points[std::size_t(n - 1)].x, g.points[std::size_t(n - 1)].y, x, y);
    if (best == 0 || d < dist) {
      best = n;
      dist = d;
    }
  }
  return best;
}

// The point chosen for one place; 0 for none.
std::int32_t place_point(const tgraph& g, const tvalue& place) {
  if (is_list(place)) {
    const tlist* e = items_of(place);
    if (e == nullptr || e->next == nullptr) {
      runtime_error(akt_thread, "Wrong area in WaypointsFromMatrix");
      return 0;
    }
    const std::int32_t x = to_int(e->value), y = to_int(e->next->value);
    const std::int32_t r = e->next->next != nullptr ? to_int(e->next->next->value) : 0;
    std::int32_t n = 0;
    // A circle without points is no error: the nearest point is taken instead, as it is for a
    // radius of 0 or less.
    if (r > 0) n = choose(g, [&](const tpoint& p) { return world::vzdalenost(p.x, p.y, x, y) <= r; });
    return n != 0 ? n : nearest(g, x, y);
  }
  const std::int32_t area = to_int(place);
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr || world::areas[area]->sel == nullptr) return 0;
  const world::tselection& s = *world::areas[area]->sel;
  return choose(g, [&](const tpoint& p) {
    // Points are absolute hexes while the mask starts at (x0, y0): with x0 = 100, a point at x =
    // 103 lies in column 3.
    const std::int32_t k = p.x - s.x0, j = p.y - s.y0;
    if (k < 0 || k >= s.dx || j < 0 || j >= s.dy) return false;
    const std::size_t at = std::size_t(j) * std::size_t(s.dx) + std::size_t(k);
    return at < s.data.size() && (s.data[at] & 1) != 0;
  });
}

// ---- Route search -------------------------------------------------------------------

struct troute_search {
  const tgraph& g;
  std::int32_t target = 0;
  std::vector<std::int32_t> route{}, best{};
  std::int32_t best_length = kNoRoute, ties = 0;
  std::array<bool, kMatrixPoints + 1> on_route{};
  std::int64_t steps = 0;

  void visit(std::int32_t p, std::int32_t length) {
    // Once the budget is spent, each further call returns at once, so the recursion unwinds with
    // the best route so far.
    if (++steps > kRouteSteps) return;
    if (p == target) {
      if (length < best_length) {
        best_length = length;
        ties = 1;
        best = route;
      } else if (length == best_length) {
        ++ties;
        if (foundation::rand_velm(ties) == 0) best = route;
      }
      return;
    }
    // This bound follows the target test so that ties are counted: with best_length 3, arriving at
    // the target with length 3 is a tie, while any other point at length 3 is given up.
    if (length >= best_length) return;
    for (std::int32_t q = 1; q <= g.npoints(); ++q) {
      if (g.matrix[std::size_t(p)][std::size_t(q)] == 0 || on_route[std::size_t(q)]) continue;
      on_route[std::size_t(q)] = true;
      route.push_back(q);
      visit(q, length + 1);
      route.pop_back();
      on_route[std::size_t(q)] = false;
    }
  }
};

// The points after a up to and including b of a shortest route; empty when
// none exists.
std::vector<std::int32_t> find_path(const tgraph& g, std::int32_t a, std::int32_t b) {
  // Expects a and b to differ; equal points give an empty route, which reads as no route. The
  // start is marked as on the route but not stored in it, so joined legs do not repeat a point.
  troute_search s{g};
  s.target = b;
  s.on_route[std::size_t(a)] = true;
  s.visit(a, 0);
  if (s.steps > kRouteSteps) runtime_error(akt_thread, "WaypointsFromMatrix: route search cut short");
  return s.best;
}

}  // namespace

void create_matrix_from_the_area(tvalue& result, std::int32_t area) {
  empty_list(result);
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr) return;
  const tgraph g = graph_of_area(world::areas[area]->sel);
  tvalue points, rows;
  empty_list(points);
  empty_list(rows);
  tlist *cp = nullptr, *cr = nullptr;
  for (const tpoint& p : g.points) add_pair_at_end(points, cp, p.x, p.y);
  // Only the half below the diagonal is stored: three points give one row of one entry and one row
  // of two.
  for (std::int32_t j = 2; j <= g.npoints(); ++j) {
    tvalue row;
    empty_list(row);
    tlist* c = nullptr;
    for (std::int32_t k = 1; k < j; ++k) add_int_at_end(row, c, g.matrix[std::size_t(j)][std::size_t(k)]);
    add_item_at_end(rows, cr, row);
    finalize_var(row);
  }
  tlist* c = nullptr;
  add_item_at_end(result, c, points);
  add_item_at_end(result, c, rows);
  finalize_var(points);
  finalize_var(rows);
}

void create_waypoints_from_the_matrix(tvalue& result, const tlist* matrix, const tlist* places) {
  empty_list(result);
  tgraph g;
  if (!read_graph(matrix, g)) {
    runtime_error(akt_thread, "Wrong matrix in WaypointsFromMatrix");
    return;
  }
  if (places == nullptr || g.npoints() == 0) return;
  std::vector<std::int32_t> chosen;
  // The limit counts points found, so places that yield none do not use it up.
  for (const tlist* p = places; p != nullptr && std::int32_t(chosen.size()) < kMatrixPoints; p = p->next)
    if (const std::int32_t n = place_point(g, p->value); n > 0) chosen.push_back(n);
  if (chosen.empty()) return;
  tlist* c = nullptr;
  std::int32_t current = chosen.front();
  add_pair_at_end(result, c, g.points[std::size_t(current - 1)].x, g.points[std::size_t(current - 1)].y);
  for (std::size_t k = 1; k < chosen.size(); ++k) {
    if (chosen[k] == current) continue;
    const std::vector<std::int32_t> route = find_path(g, current, chosen[k]);
    // An unreachable place is dropped and current stays. For A, B, C with B cut off, the next leg
    // is sought from A to C.
    if (route.empty()) continue;
    for (const std::int32_t n : route) add_pair_at_end(result, c, g.points[std::size_t(n - 1)].x, g.points[std::size_t(n - 1)].y);
    current = chosen[k];
  }
}

void register_areamatrix_builtins() {
  enter_velm_routine_by_name("AreaToMatrix",
                             [](tvalue& r, tvelm_args& a) { create_matrix_from_the_area(r, a.i[0]); });
  enter_velm_routine_by_name("WaypointsFromMatrix",
                             [](tvalue& r, tvelm_args& a) { create_waypoints_from_the_matrix(r, a.l[0], a.l[1]); });
}

}  // namespace script
