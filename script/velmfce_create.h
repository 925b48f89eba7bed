// Built-ins of unit creation and placement.
//
// Scripts fill the creation contexts VELMuc (the common part), VELMhc,
// VELMvc and VELMbc through the uc_, hc_, vc_ and bc_ variables; a create
// built-in copies VELMuc into the kind's context and hands the record to
// the unit factory of the world model (world/ucreate.h) after its creation
// check.  A create built-in leaves the context as the script set it, apart
// from the copied common part (and for people the face seed, the face kind
// and the cleared skill-limit switch), so successive creations need no new
// assignments; a building context keeps building kinds, never the nation's
// building types the factory was given.
//
// The placement built-ins put an existing unplaced unit on the map:
// PlaceUnitXY at a hex, PlaceUnitArea / PlaceUnitXYR / PlaceUnitAnywhere
// at hexes picked from the mission stream, at most 100 picks (the last is
// not tested).  With materialisation a unit appears in the materialisation
// effect; a person, while human prediction is on, is only announced: his
// prediction marker is drawn from the creation stream and the simulation
// brings him in when the predicted tick comes.  All of it changes the world
// directly and identically on every peer; nothing goes through orders.
//
// Draws:
//   PlaceUnitArea        mission stream: two per pick (column, row)
//   PlaceUnitXYR         mission stream: ring, then corner and step
//   PlaceUnitAnywhere    mission stream: row, then column
//   predicted person     creation stream: CrateDX, then CrateDY
#pragma once

#include <cstdint>

namespace script {

// Classes 12..21 are animals.
bool IsAnimalClass(std::int32_t klass);
// Repairs the sex, class and nation of VELMhc to a person the rules define.
void FindValidHuman();

// The number of the new unit, 0 when none was made.
std::int32_t CreateHuman();
std::int32_t CreateVehicle();
std::int32_t CreateBuilding();
std::int32_t CreateAndPlaceBuildingXYD(std::int32_t x, std::int32_t y, std::int32_t direction);
// Whether CreateAndPlaceBuildingXYD would make the building; creates nothing.
bool CanCreateBuildingXYD(std::int32_t x, std::int32_t y, std::int32_t direction);

// Puts an existing unplaced unit at its stored position; nothing for an
// empty slot, a placed unit or a person inside another unit.
void place_unplaced_unit(std::int32_t number, bool materialisation);
// Takes a placed unit off the map.
void remove_placed_unit(std::int32_t number);

bool PlaceUnitXY(std::int32_t unit, std::int32_t x, std::int32_t y, bool materialisation);
bool PlaceUnitArea(std::int32_t unit, std::int32_t area, bool materialisation);
bool PlaceUnitXYR(std::int32_t unit, std::int32_t x, std::int32_t y, std::int32_t radius, bool materialisation);
bool PlaceUnitAnywhere(std::int32_t unit, bool materialisation);
bool PlaceHumanInUnit(std::int32_t human, std::int32_t unit);
bool LinkVehicleToHuman(std::int32_t vehicle, std::int32_t human);
bool RemoveUnit(std::int32_t unit);
bool DestroyUnit(std::int32_t unit);
// The unit's health before the call, which becomes 0; 0 for an empty slot.
std::int32_t KillUnit(std::int32_t unit);

// Enters the family's routines in the built-in table.
void register_create_builtins();

}  // namespace script
