// Hex geometry helpers (the geometry of module UMikroUtils).
//
// Conversions between hexes and nodes, directions in six and in thirty-six
// steps, the hex distance and the on-screen distance, the map bound tests,
// the hexes on a straight line, and the position tests between units.
//
// Everything here is a pure function of its arguments and the current map
// (Validate_hex and GetHexLine write their variable arguments); nothing
// draws random numbers and nothing calls the math library, so the lockstep
// simulation may use them freely:
//
//  - vzdalenost: |dx| + |dy| when dx and dy have opposite signs, otherwise
//    the larger of |dx| and |dy| (the six steps are (0,-1) (1,0) (1,1)
//    (0,1) (-1,0) (-1,-1)).
//  - real_vzd_dxdy: the screen length of a hex offset, one step being 86,
//    from an exact integer square root.
//  - urci_smer36dxdy: the fine direction is found by comparing the slope
//    with the tangents of the sector boundaries (5, 15, .. 85 degrees) held
//    as doubles whose side of the true value is known, so the result equals
//    the exactly rounded arctangent on every machine.
//
// A ring of radius j around a hex is walked from (x - j, y), then j steps
// in each direction 0 to 5 in turn, visiting the hex before each step.
#pragma once

#include <cstdint>
#include <type_traits>

#include "world/u_map.h"

namespace world {

class TKQUnit;
class TKQBuilding;
struct thexshape;

inline std::int32_t max_of(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
inline std::int32_t min_of(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
inline std::int32_t Sign(std::int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// a raised to the power x as exp(x ln a); 0 when a is 0.
double mocnina(double a, double x);

// ---- Hexes and nodes -----------------------------------------------------------

// The centre node of a hex.
void hex_to_node(std::int32_t xh, std::int32_t yh, std::int32_t& xn, std::int32_t& yn);
// The node of a hex's corner in direction 0..5, the centre for 6.  A
// direction above 6 fails the check " hex_to_node_with_dir: sm not in
// [0..6]!" and gives the centre.
void hex_to_node_with_dir(std::int32_t xh, std::int32_t yh, int d, std::int32_t& xn,
                          std::int32_t& yn);
// The hex whose centre the node is; the node must be a centre node of the
// map (type 4), else the consistency check fails.
void middle_node_to_hex(std::int32_t xn, std::int32_t yn, std::int32_t& xh, std::int32_t& yh);
// The hex a node belongs to: c = (xn + yn - 2) / 3, xh = round(c),
// yh = round(yn - c - 1).
void node_to_hex(std::int32_t xn, std::int32_t yn, std::int32_t& xh, std::int32_t& yh);
// Pixel position of a hex: x = 28 hx - 14 hy, y = 18 hy less the height of
// the hex's centre node.  A hex off the map fails the consistency check and
// gives the position without a height.
void hex_coordinates(std::int32_t hx, std::int32_t hy, std::int32_t& px, std::int32_t& py);

// ---- Directions and distances ----------------------------------------------------

// The hex direction 0..5 from the first hex to the second; 2 for the hex
// itself, the clockwise one of 0 and 1 on the boundary between them, 2 for
// the ratio 2 : 1.
int urci_smer(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The fine direction 0..35 on screen from the first hex to the second;
// 6 d points as hex direction d.
int urci_smer36(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
int urci_smer36dxdy(double dx, double dy);

inline std::int32_t vzdalenost(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int64_t dx = std::int64_t(x1) - x2, dy = std::int64_t(y1) - y2;
  const std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const std::int64_t r = ((dx < 0) != (dy < 0)) ? ax + ay : (ax > ay ? ax : ay);
  return r > 2147483647 ? 2147483647 : std::int32_t(r);
}
std::int32_t vzdalenost_jednotek(const TKQUnit& a, const TKQUnit& b);
// round(sqrt((86 dx - 43 dy)^2 + (75 dy)^2)); held at 2^31 - 1.
std::int32_t real_vzd_dxdy(std::int32_t dx, std::int32_t dy);

// ---- Map bounds ------------------------------------------------------------------

// Off the map or a border hex (typ not 1, 2 or 3).
bool invalid_or_bordering_hex(std::int32_t x, std::int32_t y);
// Clamps y to the map's rows, then x to the row.  A map must exist.
void Validate_hex(std::int32_t& x, std::int32_t& y);

// ---- Hex lines -------------------------------------------------------------------

// At most this many hexes on a line.
inline constexpr int kMaxHexLine = 50;

// Replaces `shape` (freeing it) with the hexes strictly between the two,
// at most 50, or with nullptr when there are none.  The list runs from the
// first hex to the second, except when x1 = x2 (then from the second).
void GetHexLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                thexshape*& shape);

// ---- Position tests between units --------------------------------------------------

// Visits the 6 j hexes of the ring of radius j around (x, y), on the map or
// not: from (x - j, y), j hexes along each direction 0..5.  f is called as
// f(x, y), or as f(side, place, x, y) with side d = 0..5 and place 1..j.
template <typename F>
void for_each_ring_hex(std::int32_t x, std::int32_t y, std::int32_t j, F&& f) {
  std::int32_t cx = x - j, cy = y;
  for (int d = 0; d < 6; ++d)
    for (std::int32_t s = 1; s <= j; ++s) {
      if constexpr (std::is_invocable_v<F&, std::int32_t, std::int32_t>)
        f(cx, cy);
      else
        f(d, s, cx, cy);
      cx += dxh[d];
      cy += dyh[d];
    }
}

// The other stands next to the unit: for a person on one of its six
// neighbours; for a vehicle on the hex k steps behind it (k = 2 for size 3,
// 3 for size 4, else 1).
bool je_vedle(const TKQUnit& unit, const TKQUnit* other);
// The other stands on the ring of radius 2 around the vehicle, or of radius
// 3 for a vehicle whose size is not 3.
bool vozidlo_je_vedle(const TKQUnit& vehicle, const TKQUnit* other);
bool je_vedle_simple(const TKQUnit& unit, const TKQUnit* other);
// The unit stands behind a large vehicle (size 3 or 4): on the hex c steps
// behind it or on either side of that hex.
bool je_za(const TKQUnit& unit, const TKQUnit& vehicle);
bool je_presne_za(const TKQUnit& unit, const TKQUnit& vehicle);
// The unit stands in the building's entrance.
bool je_ve_vchodu(const TKQUnit& unit, const TKQBuilding& building);
// The first building, by number, in whose entrance the unit stands.
TKQBuilding* je_ve_vchodu_budovy(const TKQUnit& unit);
// A crate beside the unit that may be picked up (type 0: any).
TKQUnit* Je_vedle_bedna(const TKQUnit& unit, std::uint8_t crate_type);

// ---- Single-hex queries ------------------------------------------------------------

// 1 a unit stands on the hex, else 2 an environment object lies there, else
// 0 (also off the map).
int Is_something_at_hex(std::int32_t x, std::int32_t y);
// Grass on the hex, 0 to 135: the low four bits of trava1 of the six
// corners plus three times those of the centre.
std::int32_t kolik_travy(std::int32_t x, std::int32_t y);
// Vehicles can leave a workshop at (x, y) facing d: the exit hex five steps
// ahead and its six neighbours lie on the map and hold no building, and a
// wheeled vehicle can stand on the exit hex.
bool PassableExitFromWorkshop(std::int32_t x, std::int32_t y, int d);

}  // namespace world
