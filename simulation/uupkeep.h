// Vehicle upkeep and unit helpers: fuel use and solar recharge, refuelling
// from the own oil cargo, the placement of a behemoth's weapon components,
// the weapon queries of the activity module, the active-unit check and the
// remarks of units (the mapping of remark names to the voice layer and the
// random remarks of moving humans).
//
// The remarks draw from the voice stream `rand_hlasky` only, which lies
// outside the checksum; everything else is game state changed inside the
// tick.  What the player is shown goes through the view (world/uview.h).
#pragma once

#include <cstdint>
#include <string>

#include "world/udatstr_units.h"

namespace simulation {

// Text and hint of a vehicle of the local player running dry.
inline constexpr std::int32_t text_out_of_fuel = 388;
inline constexpr std::int32_t out_of_fuel_hint_ms = 30000;
inline constexpr std::int32_t hint_out_of_fuel = 10;
// Fuel of one unit of oil.
inline constexpr std::int32_t fuel_per_oil = 3334;
// Above this fuel a solar vehicle that ran dry drives again.
inline constexpr std::int32_t solar_restart_fuel = 1000;

// A placed vehicle's tank has just run dry: it is out of fuel, and a
// combustion vehicle's driver gets out first (a mechanic then pushes it).
void ran_dry(world::TKQVehicle& vehicle);

// Fuel use while the vehicle drives, turns, changes mode or rises, with the
// out-of-fuel handling, and the solar recharge every fourth tick.
void zpracuj_fuel(world::TKQVehicle& vehicle);

// A combustion cargo vehicle below a fifth of its tank burns one unit of
// its oil cargo.
void refuel_from_cargo(world::TKQVehicle& vehicle);

// A behemoth's weapon components take their hexes, drawing position and
// facing from the chassis.
void UpdateBehemothComponents(world::TKQVehicle& vehicle);

// The ignition delay of the unit's rockets in ticks: its weapon's
// `rocketignitiondelay` when positive, else VeverovoRocketIgnition_Delay.
std::int32_t getRocketIgnitionDelay(const world::TKQUnit& unit);

// When a unit is active and this unit can no longer be, the active unit is
// cleared and the interface chooses another.
void CheckActiveUnit(world::TKQUnit& unit);

// A remark of the unit by action and parameter name ("at_others",
// "ex_out_of_fuel"); `forced` makes a rationed remark due at once.  Names
// that are not known say nothing.
void exclamation(world::TKQUnit& unit, const std::string& kind, const std::string& name, bool forced);

// Action and parameter codes of the voice layer by name; -1 for unknown.
std::int32_t exclamation_action_code(const std::string& name);
std::int32_t exclamation_param_code(const std::string& name);

// A random remark of a human after a route search, by his first task.
void zkus_neco_rict(world::TKQHuman& human);

}  // namespace simulation
