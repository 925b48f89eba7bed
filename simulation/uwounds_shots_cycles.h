// Weapon firing cycles (module UMikroWeapons).
//
// Once per tick the weapons pass of the activity cycle runs, for every placed
// unit, the cycle of its weapon: it turns the weapon to the target chosen
// (`vyber_cil_utoku`), counts down the reloading, runs the burst and
// advances the shot phase.  Every actual shot goes to `vystreli`.
//
// The burst, with N the reload time (`aiming_time` of the attack) and S the
// burst length (`firing_time`):
//
//   start of every cycle   nabijeni > 0: nabijeni - 1; at 0 strileni = 0
//   reloading              strileni = 0 and nabijeni > 0: no shot; the first
//                          tick after a burst (nabijeni = N) rests, the
//                          others only advance the phase
//   burst tick             strileni = 0: strileni = S (a new burst);
//                          nabijeni = N + 1; strileni - 1; the attack kind
//                          decides whether this tick fires
//
// so a burst lasts S ticks and is followed by N ticks of reloading.  A tick
// that does not shoot rests: the attack activities turn back (32 to 0, 33 to
// 7, 34 to 8), `kdystrilel` (ticks since the last shot) counts down and the
// shot phase `faze_strelby` advances by the table of advance_shot_phase.
//
// For vehicles, buildings and behemoths the side's upgrades scale the
// times: base weapons 6 and 46 reload in N * upgrade 14 / 100 ticks, base
// weapons 2, 24 and 42 fire S * upgrade 11 / 100 ticks.
//
// Turrets (`druh_otaceni` of a vehicle, `rotate_type` of a building's
// weapon) keep `zbran_smer` as a fine direction 0..35; guns fixed in the
// hull keep it as an offset from the hull direction.  A building turret
// turns only with base power, at every 8th tick (rotate types 1, 2) or every
// 2nd (3, 4), and reloads only while its base is powered; with partial power
// each of these tests draws from the activities stream `rand_cinnosti`, as
// does the idle sweep of a turret without a target.  Those are the only game
// draws here; the combat remarks draw from the voice stream `rand_hlasky`.
// Firing sounds and remarks go to the view.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// Whose column of the phase-advance table applies.
enum class ShooterKind : std::uint8_t { human, vehicle, building, behemoth };

// The shot phase after a tick without a shot, by shooter and attack kind.
// (A vehicle of kind 11 or 12 also stops its firing sound when the phase
// was above 0.)
std::int8_t advance_shot_phase(ShooterKind who, std::uint8_t kind, std::int8_t phase);

// One tick of the weapon cycle of a person.
void zpracuj_cinnost_pistole(world::TKQHuman& human);
// One tick of the weapon cycle of a vehicle that is no behemoth.
void zpracuj_cinnost_zbrane(world::TKQVehicle& vehicle);
// One tick of the weapon cycle of a bunker or turret.
void zpracuj_cinnost_zbrane_budovy(world::TKQBuilding& building);
// A bunker or turret runs its building weapon; any other building with a
// range is a consistency failure ("Rampart obsolete error!" for kinds 4, 5,
// 31 and 35, "Fort is not supported!" for the rest); buildings without a
// range do nothing.
void zpracuj_cinnost_vnitrnich_zbrani(world::TKQBuilding& building);
// A behemoth's own weapon cycle, which chooses its target and then runs its
// components; `Component` for one of its weapon parts.
void ProcessBehemoth(world::TKQVehicle& vehicle, bool Component);

}  // namespace simulation
