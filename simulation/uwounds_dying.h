// Dying and corpses (module UWounds).
//
// Health alone removes no unit.  Once per tick, after the attacks,
// `zpracuj_umirani` walks the unit table in number order and moves each
// placed unit through its dying states, counted in `umira`:
//
//   human     0 normal -> >0 lying (asleep above 250 health, else bleeding
//             2 health every 2 * stamina ticks) -> 0 up again, or -1 dead
//   vehicle   0 normal -> >0 burning (3 health every defend / 2 + 1
//             ticks, the crew bails out) -> -1 wreck, or repaired
//   building  0 normal -> >0 crumbling (activity 29, the old one kept in
//             `suspend`; 4 health every obrana / 2 + 1 ticks) -> -1 ruin,
//             or restored when repaired above 250
//
// After -1 the counter goes on down (-2, -3, ...) until the removal pass of
// the tick takes the unit off the game.  `stop_action` holds all bleeding
// but no other step.  A unit in a running activity starts to die only
// once the activity has ended.
//
// `zpracuj_mrtvoly` ages the corpses and removes the first that reaches
// 11,000 ticks (one per tick).
//
// The sounds, the hint of a lost store, the pointer and the flash clock
// are the view's (world/uview.h).
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// Corpses are removed at this age in ticks.
inline constexpr std::int32_t stari_mrtvoly_max = 11000;

// The dying pass over every placed unit.
void zpracuj_umirani();
// A dying mount falls over onto the hex behind it, when it can.
void upadni_s_mastodontem(world::TKQVehicle& v);
// The corpse pass.
void zpracuj_mrtvoly();

}  // namespace simulation
