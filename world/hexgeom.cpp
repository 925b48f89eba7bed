/*
 * Answers geometric questions on the hex map with integer arithmetic or basic double operations,
 * so that peers get the same results. Hexes convert to nodes and back, pairs of hexes give
 * directions, distances and lines, and the position tests step out from a unit's hex and compare
 * the unit found there. The functions read the global map, hexes, nodes and jednotky without
 * changing them, so those tables must be filled first.
 */
#include "world/hexgeom.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "foundation/exception.h"
#include "world/detmath.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/utick.h"

namespace world {

namespace {

constexpr const char* kModule = "UMikroUtils";

struct Hex {
  std::int32_t x, y;
  bool operator==(const Hex&) const = default;
};

// (x, y) + k steps in direction d.
Hex step(std::int32_t x, std::int32_t y, int d, std::int32_t k = 1) {
  return {x + k * dxh[d], y + k * dyh[d]};
}

using world::unit_at;
// The using-declaration above keeps the coordinate overload visible; without it this one would
// hide it inside the unnamed namespace.
TKQUnit* unit_at(const Hex& h) { return unit_at(h.x, h.y); }

bool in_shape(const thexshape* s, std::int32_t x, std::int32_t y) {
  if (s == nullptr) return false;
  // The smaller of the stored count and the real size bounds the scan, so a count that is too
  // large reads nothing past the vector.
  const std::int32_t n = std::min<std::int32_t>(s->count, std::int32_t(s->points.size()));
  for (std::int32_t i = 0; i < n; ++i)
    if (s->points[i].x == x && s->points[i].y == y) return true;
  return false;
}

bool has_points(const thexshape* s) { return s != nullptr && s->count > 0 && !s->points.empty(); }

// Floor division by a positive divisor.
std::int32_t floor_div(std::int32_t a, std::int32_t b) {
  // C++ division truncates toward zero, so a negative inexact quotient needs one less: -1 / 3
  // gives 0 here and -1 after the correction.
  std::int32_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

// Tangents of the fine-direction sector boundaries 5, 15, .. 85 degrees as
// the nearest doubles, and whether each double lies above the true value.
// 45 degrees is exactly 1 and handled as the tie it is.
struct Boundary {
  double tan;
  // When the stored double lies above the true tangent, a slope equal to it is already past the
  // boundary, which is why exceeds() then accepts equality.
  bool above;
};
// The number of boundaries a slope exceeds is its angle in tens of degrees, rounded: 0.5 exceeds
// three, so its 26.6 degrees become 3.
constexpr std::array<Boundary, 9> kSectors = {{
    {0.08748866352592401, true},
    {0.2679491924311227, false},
    {0.4663076581549986, false},
    {0.7002075382097098, true},
    {1.0, false},
    {1.4281480067421144, false},
    {2.1445069205095586, false},
    {3.732050807568877, false},
    {11.430052302761343, false},
}};

// Whether a double a exceeds the true boundary value b stands for.
bool exceeds(double a, const Boundary& b) { return b.above ? a >= b.tan : a > b.tan; }

}  // namespace

// det_pow takes the place of std::pow to give the same bits on every machine; a base of 0 gives 0
// and a negative base NaN.
double mocnina(double a, double x) { return det_pow(a, x); }

// ---- Hexes and nodes -----------------------------------------------------------

void hex_to_node(std::int32_t xh, std::int32_t yh, std::int32_t& xn, std::int32_t& yn) {
  xn = 2 * xh - yh + 1;
  yn = xh + yh + 1;
}

// The flat position is stored before the validity check, so an invalid hex still yields it. A
// valid one is then raised by the height of its centre node: hex (3, 2) gives px 56 and py 36 less
// the vyska of node (5, 6).
void hex_coordinates(std::int32_t hx, std::int32_t hy, std::int32_t& px, std::int32_t& py) {
  px = 28 * hx - 14 * hy;
  py = 18 * hy;
  if (invalid_hex(hx, hy)) {
    consistency_failure("Assertion failure", "PPics", __LINE__);
    return;
  }
  std::int32_t nx = 0, ny = 0;
  hex_to_node(hx, hy, nx, ny);
  py -= nodes[ny][nx].vyska;
}

// On a direction outside 0..6 the outputs stay at the hex's centre node.
void hex_to_node_with_dir(std::int32_t xh, std::int32_t yh, int d, std::int32_t& xn,
                          std::int32_t& yn) {
  hex_to_node(xh, yh, xn, yn);
  if (d < 0 || d > 6) {
    consistency_failure(" hex_to_node_with_dir: sm not in [0..6]!", kModule, __LINE__);
    return;
  }
  xn += dxn[d];
  yn += dyn[d];
}

// Inverts hex_to_node, for centre nodes only: node (5, 6) gives 9 / 3 = 3 and 6 / 3 = 2, the hex
// (3, 2).
void middle_node_to_hex(std::int32_t xn, std::int32_t yn, std::int32_t& xh, std::int32_t& yh) {
  ZARN_ASSERT(valid_node(xn, yn) && nodes[yn][xn].nodetype == 4, kModule);
  xh = floor_div(xn + yn - 2, 3);
  yh = floor_div(2 * yn - xn - 1, 3);
}

void node_to_hex(std::int32_t xn, std::int32_t yn, std::int32_t& xh, std::int32_t& yh) {
  // c = s / 3 has the fraction 0, 1/3 or 2/3, so rounding is never a tie:
  // round(s / 3) = floor((s + 1) / 3), and likewise for yn - c - 1.
  const std::int32_t s = xn + yn - 2;
  // Node (6, 6), beside the centre of hex (3, 2), has s = 10 and gives floor(11 / 3) = 3 and
  // floor(6 / 3) = 2.
  xh = floor_div(s + 1, 3);
  yh = floor_div(3 * (yn - 1) - s + 1, 3);
}

// ---- Directions and distances ----------------------------------------------------

int urci_smer(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
  int add = 0;
  // The left half is mirrored through the origin and turned back by adding 3, so only dx >= 0 is
  // classified below. A difference of (-4, -1) becomes (4, 1) with direction 1, and the result is
  // 4.
  if (dx < 0) {
    dx = -dx;
    dy = -dy;
    add = 3;
  }
  int d;
  if (dy < 0) {
    d = -dy < dx ? 1 : 0;
  } else {
    const std::int64_t hi = std::max(dx, dy), lo = std::min(dx, dy);
    // Direction 2 wins when the smaller difference is at least half the larger: (4, 2) gives 2,
    // (4, 1) gives 1 and (1, 4) gives 3. Two equal hexes also give 2.
    d = lo >= hi - lo ? 2 : (dx < dy ? 3 : 1);
  }
  return (add + d) % 6;
}

int urci_smer36(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // Hex steps become plane offsets, 20 across per x and 10 back and 15 down per y; the 64-bit
  // products keep large coordinates from overflowing.
  const double dx = double((20 * std::int64_t(x2) - 10 * std::int64_t(y2)) -
                           (20 * std::int64_t(x1) - 10 * std::int64_t(y1)));
  const double dy = double(15 * (std::int64_t(y2) - y1));
  return urci_smer36dxdy(dx, dy);
}

int urci_smer36dxdy(double dx, double dy) {
  const double dxs = dx * 0.866;
  // The angle in tens of degrees is w + base: w = arctan(q) * 18 / pi from
  // the slope q, base 33 (+ 18 when dy > 0, the angle then plus pi).
  std::int32_t v;  // the angle * 18 / pi + 33, rounded, halves to even
  // Handled apart because the slope below divides by dy. Rightward gives 42, which wraps to 6, and
  // leftward 60, which wraps to 24; a zero vector counts as rightward.
  if (dy == 0.0) {
    v = dxs >= 0.0 ? 9 + 33 : 27 + 33;
  } else {
    const double q = dxs / -dy;
    const double a = q < 0.0 ? -q : q;
    const std::int32_t base = dy > 0.0 ? 33 + 18 : 33;
    if (a == 1.0) {
      // w = +-4.5: the sum ends in one half, which rounds to the even side.
      const std::int32_t lo = base + (q > 0.0 ? 4 : -5);
      // With base 33 a slope of 1 means 37.5, so lo is 37 and v becomes 38; a slope of -1 means
      // 28.5 and v stays 28.
      v = (lo % 2 == 0) ? lo : lo + 1;
    } else {
      std::int32_t m = 0;
      for (const Boundary& b : kSectors)
        if (exceeds(a, b)) ++m;
      v = base + (q < 0.0 ? -m : m);
    }
  }
  return ((v % 36) + 36) % 36;
}

std::int32_t vzdalenost_jednotek(const TKQUnit& a, const TKQUnit& b) {
  return vzdalenost(a.xs, a.ys, b.xs, b.ys);
}

// Length of a hex offset in units where one step to a neighbour is 86: (0, 1) gives the root of
// 43² + 75² = 7474, rounded to 86. The squares can exceed 64 bits, hence the 128-bit sum, and the
// result is held at the 32-bit maximum.
std::int32_t real_vzd_dxdy(std::int32_t dx, std::int32_t dy) {
  const std::int64_t a = 86 * std::int64_t(dx) - 43 * std::int64_t(dy);
  const std::int64_t b = 75 * std::int64_t(dy);
  const unsigned __int128 s = (unsigned __int128)(__int128(a) * a) + (unsigned __int128)(__int128(b) * b);
  const unsigned __int128 r = round_isqrt(s);
  const auto limit = (unsigned __int128)std::numeric_limits<std::int32_t>::max();
  return std::int32_t(r > limit ? limit : r);
}

// ---- Map bounds ------------------------------------------------------------------

bool invalid_or_bordering_hex(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return true;
  const std::uint8_t t = hexes[y][x].typ;
  return t != 1 && t != 2 && t != 3;
}

void Validate_hex(std::int32_t& x, std::int32_t& y) {
  ZARN_ASSERT(map != nullptr, kModule);
  if (map == nullptr) return;
  // The row must be clamped first, because it indexes the x limits on the next line.
  y = std::clamp<std::int32_t>(y, map->hminy, map->hmaxy);
  x = std::clamp<std::int32_t>(x, map->hminx[y], map->hmaxx[y]);
}

// ---- Hex lines -------------------------------------------------------------------

void GetHexLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                thexshape*& shape) {
  // The caller's pointer must be null or own a shape made with new. It is released and replaced by
  // a new shape the caller owns, or left null when no hex lies between the two ends, which are
  // themselves not listed.
  delete shape;
  shape = nullptr;

  std::int32_t xb, yb, xe, ye;
  // When the two x differ the walk starts at the smaller, so either argument order visits the same
  // hexes.
  if (x1 < x2) {
    xb = x1, yb = y1, xe = x2, ye = y2;
  } else {
    xb = x2, yb = y2, xe = x1, ye = y1;
  }
  const std::int32_t dy = ye - yb;
  std::int32_t dx = xe - xb;
  // A step of (1, 1) is a single hex move, so the diagonal share is taken out here and added back
  // to x in the loop. From (0, 0) to (3, 3) dx becomes 0, n is 3, and the points are (1, 1) and
  // (2, 2).
  if (dy > 0) dx -= dy;
  if (dx == 0 && dy == 0) return;
  const std::int32_t n = std::abs(dy) < dx ? std::abs(dx) : std::abs(dy);

  std::vector<tshortpoint> pts;
  pts.reserve(kMaxHexLine);
  auto add = [&](std::int32_t x, std::int32_t y) {
    // Points past kMaxHexLine are dropped, and coordinates are narrowed to 16 bits.
    if (int(pts.size()) < kMaxHexLine) pts.push_back({std::int16_t(x), std::int16_t(y)});
  };
  Hex old{0, 0};
  for (std::int32_t i = 1; i < n; ++i) {
    // Integer division truncates toward zero as the real quotient's trunc.
    const std::int32_t y = yb + std::int32_t(std::int64_t(dy) * i / n);
    std::int32_t x = xb + std::int32_t(std::int64_t(dx) * i / n);
    if (y >= yb) x += y - yb;
    if (y < yb) {
      // A sample that moves in both row and column can skip a hex; its left neighbour is put in
      // unless the previous point was already next to it on that side.
      if (!(Hex{x, y + 1} == old || Hex{x - 1, y} == old)) add(x - 1, y);
    } else if (y > yb && x - xb > y - yb) {
      // The same fill for rising rows: from (0, 0) to (4, 2) the sample (2, 1) is preceded by (1,
      // 1).
      if (!(Hex{x - 1, y - 1} == old || Hex{x - 1, y} == old)) add(x - 1, y);
    }
    add(x, y);
    old = {x, y};
  }
  if (pts.empty()) return;
  if (x1 > x2) std::reverse(pts.begin(), pts.end());
  shape = new thexshape{std::int32_t(pts.size()), std::move(pts)};
}

// ---- Position tests between units --------------------------------------------------

bool je_vedle(const TKQUnit& unit, const TKQUnit* other) {
  // A null other would otherwise equal the result for an empty hex.
  if (other == nullptr) return false;
  if (unit.FTyp == typ_human) {
    for (int d = 0; d < 6; ++d)
      if (unit_at(step(unit.xs, unit.ys, d)) == other) return true;
    return false;
  }
  if (unit.FTyp == typ_vehicle) {
    // A vehicle looks at a single hex straight behind it, 2 steps away for size 3, 3 for size 4
    // and 1 for the rest, while a human looks at all six neighbours.
    const std::int32_t k = unit.velikost == 3 ? 2 : (unit.velikost == 4 ? 3 : 1);
    return unit_at(step(unit.xs, unit.ys, (unit.smer + 3) % 6, k)) == other;
  }
  return false;
}

// Unlike je_vedle, accepts the other unit on any side: it searches the ring at distance 2 and,
// except for size 3, the ring at 3.
bool vozidlo_je_vedle(const TKQUnit& vehicle, const TKQUnit* other) {
  if (vehicle.FTyp != typ_vehicle || other == nullptr) return false;
  bool found = false;
  auto look = [&](std::int32_t x, std::int32_t y) {
    if (!found && unit_at(x, y) == other) found = true;
  };
  for_each_ring_hex(vehicle.xs, vehicle.ys, 2, look);
  if (!found && vehicle.velikost != 3) for_each_ring_hex(vehicle.xs, vehicle.ys, 3, look);
  return found;
}

bool je_vedle_simple(const TKQUnit& unit, const TKQUnit* other) {
  if (unit.FTyp == typ_human) return je_vedle(unit, other);
  if (unit.FTyp == typ_vehicle) return vozidlo_je_vedle(unit, other);
  return false;
}

bool je_za(const TKQUnit& unit, const TKQUnit& vehicle) {
  if (vehicle.velikost != 3 && vehicle.velikost != 4) {
    consistency_failure("Unit type error in je_za", kModule, __LINE__);
    return false;
  }
  // The rear hex lies 2 or 3 steps opposite to smer; its neighbours in directions smer + 1 and
  // smer + 5 count as behind too.
  const std::int32_t c = vehicle.velikost == 3 ? 2 : 3;
  const Hex h = step(vehicle.xs, vehicle.ys, (vehicle.smer + 3) % 6, c);
  const Hex p{unit.xs, unit.ys};
  return p == h || p == step(h.x, h.y, (vehicle.smer + 1) % 6) ||
         p == step(h.x, h.y, (vehicle.smer + 5) % 6);
}

// Takes only the rear hex itself, without the two flanking ones that je_za accepts.
bool je_presne_za(const TKQUnit& unit, const TKQUnit& vehicle) {
  Hex h{0, 0};
  if (vehicle.velikost == 3 || vehicle.velikost == 4)
    h = step(vehicle.xs, vehicle.ys, (vehicle.smer + 3) % 6, vehicle.velikost == 3 ? 2 : 3);
  else
    consistency_failure("Unit type error in je_presne_za", kModule, __LINE__);
  return Hex{unit.xs, unit.ys} == h;
}

bool je_ve_vchodu(const TKQUnit& unit, const TKQBuilding& building) {
  Hex p{0, 0};
  if (unit.FTyp == typ_human) {
    p = {unit.xs, unit.ys};
  } else if (unit.FTyp == typ_vehicle) {
    // For a vehicle the point tested is behind its own hex, one step for size 3 and two for size
    // 4.
    if (unit.velikost == 3) p = step(unit.xs, unit.ys, unit.smer % 6, -1);
    else if (unit.velikost == 4) p = step(unit.xs, unit.ys, unit.smer % 6, -2);
  } else {
    consistency_failure("Error in je_ve_vchodu", kModule, __LINE__);
  }
  const std::int32_t ox = p.x - building.xs, oy = p.y - building.ys;
  if (ox < -32 || ox > 32 || oy < -32 || oy > 32) return false;
  // Shapes hold offsets from the building's hex. The whole okoli serves as entrance only when
  // vchody has no points.
  if (has_points(building.vchody)) return in_shape(building.vchody, ox, oy);
  return in_shape(building.okoli, ox, oy);
}

// Returns the first match in index order. The cast relies on typ_building marking only TKQBuilding
// objects.
TKQBuilding* je_ve_vchodu_budovy(const TKQUnit& unit) {
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    TKQUnit* u = jednotky[n];
    if (u == nullptr || u->FTyp != typ_building) continue;
    auto* b = static_cast<TKQBuilding*>(u);
    if (je_ve_vchodu(unit, *b)) return b;
  }
  return nullptr;
}

TKQUnit* Je_vedle_bedna(const TKQUnit& unit, std::uint8_t crate_type) {
  auto crate_at = [](const Hex& h) -> TKQUnit* {
    TKQUnit* u = unit_at(h);
    // A crate whose stav2 is still ahead of the current tick is passed over.
    return u != nullptr && u->FTyp == typ_unit && u->stav2 <= world::tick ? u : nullptr;
  };
  if (unit.FTyp == typ_human) {
    TKQUnit* other_type = nullptr;
    for (int b = 0; b < 6; ++b) {
      // The search begins one direction before the facing and goes round: smer 0 tries 5, 0, 1, 2,
      // 3, 4.
      TKQUnit* c = crate_at(step(unit.xs, unit.ys, (unit.smer + 5 + b) % 6));
      if (c == nullptr) continue;
      if (crate_type == 0 || c->CrateType == crate_type) return c;
      other_type = c;
    }
    // With no crate of the wanted type the last other crate seen is returned, so a caller that
    // needs the type must check CrateType.
    return other_type;
  }
  if (unit.FTyp == typ_vehicle && (unit.velikost == 3 || unit.velikost == 4)) {
    // Vehicles ignore crate_type and try three hexes at the rear, the one straight behind first.
    const std::int32_t s = unit.velikost == 3 ? 1 : 2;
    const int back = (unit.smer + 3) % 6;
    const Hex b = step(unit.xs, unit.ys, back, s);
    for (const Hex& h : {step(unit.xs, unit.ys, back, s + 1), step(b.x, b.y, (unit.smer + 2) % 6),
                         step(b.x, b.y, (unit.smer + 4) % 6)})
      if (TKQUnit* c = crate_at(h)) return c;
  }
  return nullptr;
}

// ---- Single-hex queries ------------------------------------------------------------

int Is_something_at_hex(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return 0;
  const thex& h = hexes[y][x];
  // A unit takes precedence: the result is 1 even when prek is set as well.
  if (h.jedn != nullptr) return 1;
  return h.prek != nullptr ? 2 : 0;
}

std::int32_t kolik_travy(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return 0;
  std::int32_t nx, ny;
  hex_to_node(x, y, nx, ny);
  // The centre node weighs as much as three of the six around it; with all low nibbles at 15 the
  // sum is 9 * 15 = 135.
  std::int32_t sum = 3 * (nodes[ny][nx].trava1 & 15);
  for (int d = 0; d < 6; ++d) sum += nodes[ny + dyn[d]][nx + dxn[d]].trava1 & 15;
  return sum;
}

bool PassableExitFromWorkshop(std::int32_t x, std::int32_t y, int d) {
  // The direction is wrapped into 0..5 even when negative, so -1 becomes 5, and the hex five steps
  // out is tested.
  const Hex e = step(x, y, ((d % 6) + 6) % 6, 5);
  if (invalid_hex(e.x, e.y) || call_narocnost_hexu_pro_auto(e.x, e.y, 6, 1) == 0) return false;
  for (int k = 0; k < 7; ++k) {
    const Hex h = step(e.x, e.y, k);
    if (invalid_hex(h.x, h.y)) return false;
    const TKQUnit* u = hexes[h.y][h.x].jedn;
    // Only buildings block the surroundings of the exit; other units there are accepted.
    if (u != nullptr && u->FTyp == typ_building) return false;
  }
  return true;
}

}  // namespace world
