// Firing a shot (module UWounds).
//
// Every shot a unit fires goes through `vystreli`.  Direct and close-combat
// kinds hit at once through `vyhodnot_zraneni`; the others become pending
// attacks of the attack queue (`registruj_utok`) with a flight time and a
// landing hex or vertex:
//
//   kind                 flight time     landing                 sm
//   2                    d               target                  rand_boj(6)
//   4 7 15 16 23         2d              target                  rand_boj(6)
//   6                    3d              target spread, below    6
//   8 29                 d / 3 + 3       target                  6
//   9                    3d              five salvo points       node
//   10                   4d + 10         target                  direction (+7 near)
//   12                   1               two hexes ahead         facing
//   17 (4x strength)     10              target                  6
//   19                   1               the shooter's hex       6
//   28 (strength / 4)    10              target                  6
//
// d is the hex distance from the shooter to the target hex.  The only draws
// are from the combat stream `rand_boj`: the vertex of kinds 2, 4, 7, 15,
// 16, 23, the mortar spread (always a second, unused draw), the two draws
// per missile of a salvo, and the noble warrior's blow picture from the
// activity stream `rand_cinnosti`.
//
// The salvo fans five missiles out at nominal angles -20..+20 degrees in a
// plane whose vertical axis is the screen y divided by 0.7414285714285714;
// the angles and reaches are scaled by 0.80..1.20 and the points turned
// back into hexes and nodes (world::find_hex_and_node).  Its trigonometry is computed with basic
// double operations only, so every peer gets the same points.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// A landing point of the salvo: hex (x, y) and node 0..6 (6 the centre);
// x = -1 marks a point off the map.
struct tcil_balisty {
  std::int32_t x = -1, y = -1;
  std::uint8_t node = 6;
};
extern world::parray<tcil_balisty, 1, 5> cile_balisty;

// Screen y is divided by this for the salvo's plane.
inline constexpr double salvo_y_scale = 0.7414285714285714;

// Shots fired through `vystreli` so far (a benchmark's count).
extern std::int64_t shots_fired;

// One shot of `kdo` at the unit `nakoho` (nullptr for a hex) standing at
// (cilx, cily).  `prvni` marks the opening shot of a burst; TypUtoku 0
// fires the shooter's own attack kind.
void vystreli(world::TKQUnit* kdo, world::TKQUnit* nakoho, std::int32_t cilx, std::int32_t cily, bool prvni,
              std::int32_t TypUtoku);
// The single shot of the activity cycle: no target unit, an opening shot.
void vystreli_na_hex(world::TKQUnit& kdo, std::int32_t cilx, std::int32_t cily, std::int32_t TypUtoku);

// Fills `cile_balisty` for a salvo from hex (xs, ys) at hex (xc, yc).
void spocti_cile_balisty(std::int32_t xs, std::int32_t ys, std::int32_t xc, std::int32_t yc);

}  // namespace simulation
