// The random-hex pickers the script's built-ins, the game tick's standard
// spawning and the AI's attack commanders share (module UServices).
//
// Every pick draws from the mission stream (rand_mise) and nothing else;
// callers test the hex they get.
//   select_random_hex            two draws: the row strictly inside the map's
//                                rows, then the column strictly inside it
//   select_random_hex_in_circle  the ring 0..r first (so near hexes are more
//                                likely), then a corner d and k steps along
//                                the side to the next corner
//   select_random_hex_in_area    column and row of the area's box (two draws
//                                a try) until a marked byte; an area without
//                                any marked byte answers (-1, -1) at once
#pragma once

#include <cstdint>

namespace script {

// A random hex strictly inside the map bounds; (-1, -1) without a draw
// when the map has no inner row, after the row's draw when that row has no
// inner column.
void select_random_hex(std::int32_t& x, std::int32_t& y);
// A random hex at distance 0..r of (sx, sy), not tested against the map;
// radius 0 draws once and answers the centre.  A negative radius counts
// as 0.
void select_random_hex_in_circle(std::int32_t sx, std::int32_t sy, std::int32_t r, std::int32_t& x,
                                 std::int32_t& y);
// Draws of column and row an area pick makes at most before it gives up.
inline constexpr std::int32_t kAreaPickAttempts = 10000;
// A random marked hex of area 1..nareas; (-1, -1) without a draw for any
// other number, an area without a selection or a selection without a
// marked byte, and after kAreaPickAttempts misses.
void select_random_hex_in_area(std::int32_t area, std::int32_t& x, std::int32_t& y);

}  // namespace script
