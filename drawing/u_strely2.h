// The pictures of projectiles in flight (the slots and their flight are
// the core's: simulation/ustrely.h).
//
// Each frame every valid slot the shown side has seen draws its sprite at
// its position with depth -z: rockets, shells and bolts in one of 72
// directions of 5 degrees, a bazooka rocket with its flickering flame, the
// launchers' rockets in their side's palette with an exhaust at the
// picture's attachment point, and a flame's 16 pictures over its flight.
// Rockets draw their trail of smoke puffs, growing from picture 1 to 5
// along it.  Main thread only.
#pragma once

#include <cstdint>

#include "pictures/u_layer.h"

namespace simulation {
struct TStrela;
}

namespace drawing {

// Direction frame of a projectile picture (1..72); rockets are drawn turned
// by a further 330 degrees.
std::int32_t strela_frame(std::int32_t smer, bool rocket);
// One slot's pictures into the overlay.
void strela_draw(const simulation::TStrela& s, pictures::player layer);
// Every valid and seen slot, in slot order.
void strely_draw(pictures::player layer);

}  // namespace drawing
