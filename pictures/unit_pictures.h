// Sprite sets and palettes of units, as the game's view asks for them: the
// loaders are in pictures/ugr.h, the side palettes in pictures/ucolors.h.
#pragma once

#include "pictures/ucolors.h"
#include "pictures/ugr.h"

namespace pictures {

// The weapon palette after a weapon change (priprav_paletu_pro_zbran_auta,
// priprav_paletu_pro_zbran_budovy); nothing for nullptr.
void priprav_paletu_zbrane_pro_vozidlo(world::TKQVehicle* vehicle);
void priprav_paletu_zbrane_pro_budovu(world::TKQBuilding* building);

}  // namespace pictures
