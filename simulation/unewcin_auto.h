// The movement step of a vehicle that began a new activity, and the tilt of
// a vehicle on sloped ground.
//
// When the activity processing sets `novacinnost`, the step's start and end
// drawing positions (`b_x`, `b_y` to `e_x`, `e_y`), directions (`b_s`,
// `e_s`) and tilts (`b_nakl`, `e_nakl`) are set up; moving and turning
// activities also take a fresh wheel seed `anim_kola` from the
// activity-animation stream (rand_mcanim).  This is game state: it runs once
// per tick for every vehicle on every peer, whatever the view.  The engine
// sound is switched through the view.
//
// An activity without a step stays on the vehicle's hex and then fails the
// consistency check "draw_autonewcin <activity>"; the tick's pass logs it.
#pragma once

#include <cstdint>

namespace world {
class TKQVehicle;
}

namespace simulation {

// Height under a wheel on the hex: 2 * vyska2 + svah div 8; 0 off the map.
std::int32_t vyska_kola(std::int32_t hx, std::int32_t hy);
// Tilt -3..3 of the vehicle standing on hex (hx, hy) facing direction d
// (0..5): positive when the ground behind stands higher than in front.
// Neighbours off the map count as the hex itself.
std::int32_t naklopeni_vozidla(const world::TKQVehicle& vehicle, std::int32_t hx, std::int32_t hy, std::int32_t d);

// The step of the vehicle's new activity; nothing when `novacinnost` is clear.
void draw_autonewcin(world::TKQVehicle& vehicle);

// draw_autonewcin of a vehicle with a new activity; a failure is logged.
void autonewcin_step(world::TKQVehicle& vehicle);
// autonewcin_step for every placed vehicle.
void autonewcin_tick();

}  // namespace simulation
