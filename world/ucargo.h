// Cargo bays and weapon definitions, and turning carried or stored material
// back into crates on the map.
//
// Random draws, all from game streams, in this order:
//   UnloadCargo     rand_create(6) for the facing of every new crate
//   CreateArtefact  rand_create(6) for the facing, once the hex is allowed
//   MaterialOut     per attempt rand_cinnosti(2 * Distance + 1) twice (x
//                   first); rand_create(6) for the facing of every crate made
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace world {

// Artefact crate pictures loaded by the sprite engine (0..10); an artefact
// crate a vehicle drops holds at most this many units.
extern std::int32_t MaxArtifacts;

// ---- Cargo and weapon helpers ------------------------------------------------------

// A vehicle's cargo size: its weapon's cargo_size; 10 for weapons 12, 32 and
// 51 whose cargo_size is 0; 0 for other units and weapons outside 1..200.
std::uint8_t getVehicleCargo_Size(const TKQUnit& unit);
// The cargo size times 10.
std::int32_t getVehicleMaxCargo(const TKQUnit& unit);
// Weapons 12, 32 and 51, or one whose cargo_size is above 0.
bool IsWeaponCargo(std::int32_t weapon);
// How full the vehicle is with `material` (0..4), in whole percent, rounded
// towards zero; 0 without a cargo bay or for another material number.
std::int32_t GetCargoPercent2(const TKQUnit& unit, std::int32_t material);
// 0 for 0; the weapon's base_weapon when set, else the weapon itself; a
// number outside 1..200 unchanged.
std::int32_t getBaseWeapon(std::int32_t weapon);
// The unit's weapon may target and destroy environment objects.
bool getWeaponCanDestroyEnv(const TKQUnit& unit);

// ---- Unloading and scattering ------------------------------------------------------

// Drops a person's or vehicle's load as crates beside or behind it, topping
// up crates of the same material there.  What finds no hex stays with the
// unit.  A unit carrying nothing is left untouched.
void UnloadCargo(TKQUnit& unit);
// An artefact crate of `size` units at the hex, when a crate may be made
// there.
void CreateArtefact(std::int32_t x, std::int32_t y, std::int32_t size);
// The stock of a destroyed store building, cut down before it is scattered.
void ReduceMaterialAfterExplosion(TMaterial& m);
// Scatters the material as crates within `Distance` of the hex, trying at
// most 100 hexes; what is left, and every remainder below ten, is lost.
void MaterialOut(TMaterial m, std::int32_t xs, std::int32_t ys, std::int32_t Distance);

}  // namespace world
