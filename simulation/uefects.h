// Effects that change the game: the wind and the grass torn out around a
// node.  Both run in the tick on every peer, with or without a display; the
// view only draws them.
#pragma once

#include <cstdint>

namespace simulation {

// The wind (world/uwind.h) steps nestalost_vetru times.  A step moves on
// by one; past the end of its segment a new one begins at the old target,
// aiming at the mean of the old target and the least of klidnost_vetru
// draws below 100 (100 for none), and lasting the longer the calmer that
// target is, (10 + a draw below 90) x (1 - target / 100) steps rounded, at
// least one.  The strength eases between the segment's ends with the
// weights of the squared distances to them; the gustiness decays by 0.3 a
// step or follows the mean with a fifth of the strength plus any rise over
// the segment's start.  Draws come from the wind stream.
void do_wind();

// Tears out the grass on node (nx, ny): its amount (low 4 bits of trava1)
// and the top two bits of trava2 cleared.  On each of its six neighbours
// the amount halves and bit 7 of trava2 moves down to bit 6.  Nodes off
// the map are skipped; each changed node is marked (bit 0 of objektek) and
// passed to the fog of war.
void vyrvi_travu_kolem_nodu(std::int32_t nx, std::int32_t ny);

}  // namespace simulation
