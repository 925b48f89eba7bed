/*
 * Defines the picture and palette preparation calls for humans, vehicles, buildings and their
 * weapons with empty bodies, so a call changes nothing and any pointer may be passed, nullptr
 * included.
 */
#include "pictures/unit_pictures.h"

namespace pictures {

void priprav_obrazky_cloveka(world::TKQHuman*) {}
void priprav_paletu_pro_cloveka(world::TKQHuman*) {}
void priprav_obrazky_vozidla(world::TKQVehicle*) {}
void priprav_paletu_pro_vozidlo(world::TKQVehicle*) {}
void priprav_obrazky_budovy(world::TKQBuilding*) {}
void priprav_paletu_pro_budovu(world::TKQBuilding*) {}

void priprav_obrazky_zbrane_vozidla(world::TKQVehicle*) {}
void priprav_paletu_zbrane_pro_vozidlo(world::TKQVehicle*) {}
void priprav_obrazky_zbrane_budovy(world::TKQBuilding*) {}
void priprav_paletu_zbrane_pro_budovu(world::TKQBuilding*) {}

}  // namespace pictures
