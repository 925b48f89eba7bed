// Services the built-ins and the game share (module UServices): the
// random-hex pickers (world/urandom_hexes.h) and the veverovo rocket.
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
#include "world/urandom_hexes.h"

namespace script {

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
