// Effects that change the game: the wind and the grass torn out around a
// node.  Both run in the tick on every peer, with or without a display; the
// view only draws them.
#pragma once

#include <cstdint>

namespace simulation {

// One wind step; the game tick calls it once per tick.
void do_wind();

// Tears out the grass on node (nx, ny) and thins it on its neighbours.
void vyrvi_travu_kolem_nodu(std::int32_t nx, std::int32_t ny);

}  // namespace simulation
