// Unit lookups, side limits and running away (module UMikroUtils).
//
// Finders of building definitions, store buildings, apemen, remote drivers,
// teleports and special map markers; the value of an upgrade for a side; the
// per-side limits of vehicles and specialists in multiplayer skirmish games;
// whether a wounded unit runs away on its own; and three helpers that change
// the units they are given (update_je_cilem, Untask_building,
// Remove_human_from_building).  The scans over the unit table walk numbers 1
// to njednotek once and allocate nothing.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace world {

// ---- Lookups and finders -----------------------------------------------------------

// The first building definition 1..maxbuildings of the kind and nation; 0
// for none.
std::int32_t try_find_building(std::int32_t kind, std::int32_t nation);
// try_find_building; 0 fails the consistency check "Building not found!
// [kind,nation]".
std::int32_t find_building(std::int32_t kind, std::int32_t nation);
TKQBuilding* Find_nearest_store_building(const TKQUnit& unit);
TKQHuman* GetApemanFrombuilding(const TKQBuilding& building);
TKQHuman* GetFreeRemoteDriver(const TKQUnit& unit);
TKQHuman* GetRemoteDriver(const TKQUnit& unit);
std::int32_t IsOnlyOneTeleport(std::int32_t side);
std::int32_t OnlyOneCanPlaceTeleportExit(std::int32_t side);
// The kind of the first special marker at the hex (side -1: as it is; else
// -1 when the side's fog side has not seen it); -1 when none lies there.
std::int32_t Get_spec_at_pos(std::int32_t x, std::int32_t y, std::int32_t side);
std::int32_t get_upgrade_value(std::int32_t upgrade, std::int32_t side);
bool HomeInVehicle(const TKQUnit& unit);

// ---- Per-side limits of multiplayer skirmish games ------------------------------------

// Negative: the last research step is reached; callers use the absolute value.
std::int32_t Get_max_vehicles(std::int32_t side, std::int32_t control);
bool Can_construct_next_vehicle(std::int32_t side, std::int32_t control);
std::int32_t Get_max_SpecProfessions(std::int32_t side);

// ---- Running away and helpers that change state -------------------------------------

bool HumanRunAway(const TKQUnit& person);
bool VehicleRunAway(const TKQUnit& unit);
bool UnitRunAway(const TKQUnit& unit);
bool update_je_cilem(TKQUnit& unit);
void Untask_building(TKQBuilding& building);
// Raises "Leave building error!" for a person neither inside nor the builder.
void Remove_human_from_building(TKQBuilding& building, TKQHuman& person);

}  // namespace world
