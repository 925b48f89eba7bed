// Damage and wounds (module UWounds).
//
// Every hit ends in two routines.  `vyhodnot_zraneni` evaluates one hit of
// a strength triple against one unit: it records the last shooter, gives
// the attacker experience weighted by how dangerous the target is, turns
// strength into damage through the target's defence
//
//     d = round(round(sila[t] * 10 * factor) / defence)    (crawling: 1.5 x defence)
//
// lets the battle flags of the target's side shelter it, hurts the driver
// of a manned vehicle, makes a neutral side an enemy and strips the cargo
// on a hit above 1000.  Crates spend spare lives (`stav1`) and an oil
// barrel explodes.  `ubliz` then takes the damage off the health, or for a
// sleep attack may put the unit to sleep, and handles what every damage
// shares: running away at the wounded threshold, the friendly-fire debt
// `dluh`, the hit flash and the spoken remarks.
//
// Health runs 0..1000; 500 is the wounded threshold, 250 the dying one
// (the dying pass takes a unit from there).  Damage types: 1 people,
// animals and living mounts, 2 mechanical vehicles, 3 buildings and crates.
//
// Draws: a sleep attack's chance from the activities stream; the remarks
// from the voice stream, which decides no game state.
#pragma once

#include <cstdint>

#include "world/ugameinit.h"
#include "world/udatstr_units.h"

namespace simulation {

inline constexpr std::int32_t hranice_zdravi = 1000;
inline constexpr std::int32_t hranice_zraneni = 500;
using world::hranice_umirani;

// Neutral sides become enemies when one hits the other.  Set again at
// every mission close (reset_autoenemy); scripts switch it off.
extern bool autoenemy;
// Health changed: the interface renews its health bars.
extern bool hitpointy_zmeneny;

// The damage type of a unit: 1 people, living mounts and any other unit, 2
// other vehicles, 3 buildings and crates.
std::int32_t wound_damage_type(const world::TKQUnit& unit);

// How dangerous a target is: the share of a hit that counts as experience.
double danger_factor(const world::TKQUnit& target);

// One hit of `sila` against `target`.  attacking_side -1 and attacker nullptr
// are allowed; a null target is ignored.
void vyhodnot_zraneni(const world::tdamage& sila, world::TKQUnit* target, std::int32_t attacking_side,
                      double damage_factor, world::TKQUnit* attacker, double experience_factor);

// Takes `amount` off the unit's health (attacker_side 0: none); with
// Soporofic set it is a sleep attack that lowers no health.
void ubliz(world::TKQUnit& unit, std::int32_t amount, std::int32_t attacker_side, bool Soporofic);

// autoenemy = true.
void reset_autoenemy();

}  // namespace simulation
