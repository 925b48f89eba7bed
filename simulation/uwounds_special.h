// Special attacks and area effects (module UWounds, second half).
//
// Some attacks act on an area or over time rather than on a few hexes:
//
//   15  space shifting      units within 5 hexes pushed away from the centre
//   16  time shifting       a field of radius r counted in TimeShiftingCount,
//                           taken off by its lasting kind-21 record
//   20  contamination       a contaminated crystal deposit poisons the living
//                           round it every Contamination_Period ticks, then
//                           explodes and is gone
//   23  crystal rocket      starts a kind-24 explosion, stops the game speed
//                           and centres the view on the impact
//   24  crystal explosion   a ring growing by one hex every D / R ticks that
//                           wipes out everything within the total-destroy
//                           range, hurts farther out, scorches grass, destroys
//                           or burns environment; half-way a kind 25 starts
//   25  crystal contamination  poisons the living within its range, the dose
//                           falling with the square root of its age
//   27  oil barrel          blast on the six hexes round the barrel
//
// Besides, the hex effects of any explosion (`ExplosionEffect_on_hexes`) and
// the burning of environment objects (a burnt kind and a drawn shape).
//
// Draws: space shifting at distance 0 draws the push direction from the
// activities stream (ShiftUnit draws more there); a burnt object's shape
// comes from the creation stream.  Nothing else here draws.
//
// The attack pass (simulation/uwounds_attacks.h) calls these routines; explosion
// pictures, the pictures of burnt objects and the remarks of poisoned units
// are the view's (world/uview.h).
#pragma once

#include <cstdint>

#include "simulation/uwounds_attacks.h"
#include "world/udatstr_units.h"

namespace world {
struct tprekazka;
}

namespace simulation {

// Remark of a unit poisoned by a contamination.
inline constexpr std::int32_t at_others = 9;
inline constexpr std::int32_t ex_deposit_contaminated = 31;

// Burnt environment kinds.
inline constexpr std::uint8_t env_burnt_generic = 45;

// ---- Payload effects (also kinds 15, 16) ----------------------------------------------

void DoSpaceShifting(std::int32_t x, std::int32_t y, tutok& record);
void DoTimeShifting(std::int32_t x, std::int32_t y, tutok& record);
// Kind 27 plus a hit of the unit on the centre hex first.
void DoOilBarrelAttack(std::int32_t x, std::int32_t y, tutok& record);

// ---- Time-shifting fields ---------------------------------------------------------------

// TimeShiftingCount + 1 (- 1) on the hex and every hex within `radius`;
// hexes off the map skipped, counts held within 0..255.
void Register_TimeShifting(std::int32_t x, std::int32_t y, std::int32_t radius);
void Unregister_TimeShifting(std::int32_t x, std::int32_t y, std::int32_t radius);

// ---- Per-kind steps of the attack pass ----------------------------------------------------

void DoContamination(tutok& record);           // kind 20, lasting
void DoTimeShiftingEnd(tutok& record);         // kind 21, lasting; radius in sila[1]
void DoVeverovoRocket(tutok& record);          // kind 23 without a payload
void DoVeverovoExplosion(tutok& record);       // kind 24, lasting
void DoVeverovoContamination(tutok& record);   // kind 25, lasting
void DoOilBarrelExplosion(tutok& record);      // kind 27

// One step of a crystal explosion at ring radius r (units, then hexes).
void VeverovoRocketEffect(tutok& record, std::int32_t r);
void VeverovoRocketEffect_on_units(tutok& record, std::int32_t r);
void VeverovoRocketEffect_on_hexes(tutok& record, std::int32_t r);

// ---- Explosions and burning ---------------------------------------------------------------

// Scorch and blast round an exploding unit (x or y 0: at the unit) or hex.
void ExplosionEffect_on_hexes(world::TKQUnit* unit, std::int32_t x, std::int32_t y);

// The object on the hex becomes its burnt kind with a drawn shape; nothing
// without a destroyable object or for one already burnt generically.
void BurnEnvironment(std::int32_t x, std::int32_t y);
// As BurnEnvironment, but the generic burnt kind takes one of 9 shapes.
void BurnEnvironment2(std::int32_t x, std::int32_t y);
// A destroyable object that is not burnt yet.
bool CanBeBurned(std::int32_t x, std::int32_t y);

}  // namespace simulation
