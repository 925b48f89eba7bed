// Sprite sets and palettes of units.
//
// The picture engine loads the sprite sets that draw a person, vehicle or
// building and builds their palettes in the unit's side colour; the palette
// references live in the unit record (telopal, podvpal, budpal, ...).  These
// calls load nothing and leave the references
// as they are.  Releasing palettes and recolouring a vehicle are in
// pictures/objpics_seam.h.
#pragma once

namespace world {
class TKQHuman;
class TKQVehicle;
class TKQBuilding;
}  // namespace world

namespace pictures {

void priprav_obrazky_cloveka(world::TKQHuman* human);
void priprav_paletu_pro_cloveka(world::TKQHuman* human);
void priprav_obrazky_vozidla(world::TKQVehicle* vehicle);
void priprav_paletu_pro_vozidlo(world::TKQVehicle* vehicle);
void priprav_obrazky_budovy(world::TKQBuilding* building);
void priprav_paletu_pro_budovu(world::TKQBuilding* building);

// The pictures and palette of the weapon a vehicle or building carries.
void priprav_obrazky_zbrane_vozidla(world::TKQVehicle* vehicle);
void priprav_paletu_zbrane_pro_vozidlo(world::TKQVehicle* vehicle);
void priprav_obrazky_zbrane_budovy(world::TKQBuilding* building);
void priprav_paletu_zbrane_pro_budovu(world::TKQBuilding* building);

}  // namespace pictures
