// Vehicle smoke: each vehicle keeps a ring of up to 15 puffs (`kour`, a
// world::tkour in the vehicle) that rise and drift with the wind.  The
// vehicle's activity step advances it; the unit frames draw it.  Puffs draw
// only from the drawing stream, so the smoke never touches game state.
#pragma once

#include <cstdint>

namespace world {
class TKQVehicle;
struct tkour;
}  // namespace world

namespace drawing {

// Puffs the ring holds (begi up to endi).
std::int32_t kour_count(const world::tkour& k);

// A new vehicle's smoke: delays 3d .. 6d ticks between puffs, puffs that
// vanish at age `size`; with d > 0 the first puff waits one step.
void init_kour_vozidla(world::TKQVehicle* vehicle, std::int32_t density, std::int32_t size);
// The density follows the damage: an empty ring gets a puff at once when
// d > 0, and the delays become 3 ((d + 1) div 2) .. 3d (0 lets the smoke
// die out).
void change_kour_vozidla(world::TKQVehicle& vehicle, std::int32_t density);
// One tick of the ring: on three ticks of four every puff moves (rising by
// 0.7 pixel, drifting with 2 x sila_vetru hundredths); on the fourth every
// puff ages, the oldest drops past the age limit, and a waiting puff whose
// delay ran out is born near the vehicle and queues the next one.  A full
// ring or no delay range puts the birth off to the next fourth tick.
void kour_vozidla(world::TKQVehicle& vehicle);

}  // namespace drawing
