// Battle contact between the sides 0..8.
//
// A small memory of fighting, filled by the shot routine (the first shot of
// a burst at a unit of another side) and read by the mission scripts and
// the music selection:
//
//   contact[lo][hi]    the tick of the pair's last contact, 0 for never
//   intensity[a][b]    how intensely side a has fired at side b (directed)
//   battle[lo][hi]     the pair is in battle
//
// A contact raises the shooter's intensity by 2 within 40 ticks of the
// pair's last contact, by 1 within 100, keeps it within 200 and starts it
// at 2 after a longer pause; an intensity above 9 no longer grows.  A pair
// enters battle when the product of its two intensities reaches 48.  While
// in battle both intensities fall by one in the ticks 10, 50..54, 100..104
// and 150..200 after the last contact, and the battle ends when their
// product falls to 1 or less, at the latest 200 ticks after the last shot.
// A pair's first contact, and one after 1000 quiet ticks, raises the script
// event Contact with the two sides in increasing order.
//
// Nothing here is saved: init_kontakt clears it at every mission start or
// load.  Main thread, inside the game tick.
#pragma once

#include <cstdint>

#include "world/udatstr_types.h"

namespace simulation {

// ContactTime of a pair that never had contact.
inline constexpr std::int32_t kNoContact = 100000;

using tsidetable32 = world::parray<world::parray<std::int32_t, 0, 8>, 0, 8>;
using tsidetable8 = world::parray<world::parray<std::int8_t, 0, 8>, 0, 8>;
using tsidetableb = world::parray<world::parray<bool, 0, 8>, 0, 8>;

extern tsidetable32 contact;    // [lower side][higher side]
extern tsidetable8 intensity;   // [shooting side][target side]
extern tsidetableb battle;      // [lower side][higher side]

// Clears contact, intensity and battle.
void init_kontakt();
// Side strana1 fires at side strana2; sides outside 0..8 are ignored.
void eviduj_kontakt(std::int32_t strana1, std::int32_t strana2);
// Per-tick decay of the pairs in battle (sides 0..nsides).
void kontakt_tick();

// Ticks since the pair's last contact; kNoContact when there was none (or
// it was in tick 0) or a side lies outside 0..8.
std::int32_t ContactTime(std::int32_t strana1, std::int32_t strana2);
// Whether the pair is in battle; false for sides outside 0..8.
bool InBattle(std::int32_t strana1, std::int32_t strana2);
// The smallest ContactTime of the side with any other side 0..nsides
// (kNoContact when none).
std::int32_t SideContactTime(std::int32_t strana);
// Whether the side is in battle with any other side 0..nsides.
bool SideInBattle(std::int32_t strana);

// Module start: the tables cleared.
void ucontact_start();

}  // namespace simulation
