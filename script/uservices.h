// Services the built-ins and the game share (module UServices): the
// random-hex pickers and the veverovo rocket.
//
// Random hexes.  Every pick draws from the mission stream (rand_mise) and
// nothing else; callers (the placing built-ins, the standard spawning of
// the game tick, the AI's attack commanders) test the hex they get.
//   select_random_hex            two draws: the row strictly inside the map's
//                                rows, then the column strictly inside it
//   select_random_hex_in_circle  the ring 0..r first (so near hexes are more
//                                likely), then a corner d and k steps along
//                                the side to the next corner
//   select_random_hex_in_area    column and row of the area's box (two draws
//                                a try) until a marked byte; an area without
//                                any marked byte answers (-1, -1) at once
//
// The veverovo rocket.  A script arms it (PrepareVeverovoRocket: every unit
// alive now may be hit once) and then calls its steps 1..10; step n hits
// each armed, placed unit whose blast ring is at most n with the effect of
// step n and disarms it, and lowers the grass of ring n's hexes; every step
// burns or destroys the environment objects of rings 1..7 again (a burnt
// set burns no further).  The blast ring of an offset is its screen
// distance div 258 (three hex widths) + 1.  The centre hex's own grass and
// object are never touched.  The hit marks are not saved.
#pragma once

#include <cstdint>

#include "script/velmvalue.h"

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

// The blast ring of an offset from the centre (1 the innermost).
std::int32_t rocket_ring(std::int32_t ox, std::int32_t oy);

// Arms the hit marks: every unit now in the table may be hit once.
void prepare_vev_rocket();
// One blast step at (x, y): units, then hexes.  The value is not used.
void veverovo_rocket_effect(std::int32_t x, std::int32_t y, std::int32_t step, const tvalue& value);
void veverovo_rocket_effect_on_units(std::int32_t x, std::int32_t y, std::int32_t step);
void veverovo_rocket_effect_on_hexes(std::int32_t x, std::int32_t y, std::int32_t step);

// The drawn explosion of a rocket hit (type 7, size 6); nothing is damaged.
// A hex off the map is refused with a run-time report by the caller.
void VeverovoExplosion(std::int32_t x, std::int32_t y);
// The damaging special attack (kind 24) at a valid hex; whether it was sent.
bool SendVeverovoRocket(std::int32_t x, std::int32_t y);

// Enters PrepareVeverovoRocket, VeverovoRocket, VeverovoExplosion and
// SendVeverovoRocket into the dispatch table.
void register_services_builtins();

}  // namespace script
