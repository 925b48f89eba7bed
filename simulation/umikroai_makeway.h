// Making way and requests to step aside (module UMikroAI).
//
// A unit about to walk its plan, a building whose entrances or exit lanes
// must be free, and a builder about to place a building ask the friendly
// units in the way to step aside: they file one request (`ai::tzadost`,
// simulation/umikrotasks.h) with the hexes they need, and every unit in the way
// that is free to move accepts it and later steps aside.
#pragma once

#include <cstdint>

#include "world/ucreate.h"
#include "world/udatstr_units.h"

namespace simulation {

// The unit is about to walk its `plan`: the units along it are asked.
void uhybne_manevry(world::TKQUnit& unit);
// The entrances of the building (or of the building a human is inside).
void vyklidit_vstupy(world::TKQUnit& unit);
// The three exit lanes of `length` hexes in front of a building.
void vyklidit_vyjezd(world::TKQUnit& building, std::int32_t length);
// The ground of the building the record is about to place.
void Vyklidit_Prostor_Pro_Budovu(world::TKQUnit& unit, const world::tbuildingcreate& record);

}  // namespace simulation
