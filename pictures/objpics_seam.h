// Picture services that the destruction of units and the creation and
// removal of environment objects, corpses and battle flags call.
//
// The palettes of a unit, corpse or battle flag are owned by that object:
// the release operations free them and set the references to nullptr.  The
// preparing operations load nothing and build no palette.
#pragma once

#include <cstdint>

#include "pictures/palettes_units.h"
#include "world/hexgeom.h"

namespace world {
class TKQHuman;
class TKQVehicle;
class TKQBuilding;
struct tprekazka;
struct tmrtvola;
}  // namespace world

namespace pictures {

// Sprite sets of an environment object and of a corpse.
void priprav_obrazky_prekazky(world::tprekazka& object);
void priprav_obrazky_mrtvoly(world::tmrtvola& corpse);
// Palettes in the side colour: a corpse's, and battle flag 0..32's.
void priprav_paletu_pro_mrtvolu(world::tmrtvola& corpse);
void priprav_paletu_pro_bflag(std::int32_t index);

// Free the palettes of the object; the references become nullptr.
void zrus_paletu_cloveka(world::TKQHuman& human);        // body, head, fall, dummy
void zrus_paletu_vozidla(world::TKQVehicle& vehicle);    // chassis, weapon, engine, control
void zrus_paletu_budovy(world::TKQBuilding& building);   // main, animations, side parts
void zrus_paletu_zbrane_pro_budovu(world::TKQBuilding& building);
void zrus_paletu_bflag(std::int32_t index);
void zrus_paletu_mrtvoly(world::tmrtvola& corpse);

// Rebuilds a vehicle's chassis and weapon palettes in its side's colour.
void prebarvi_vozidlo(world::TKQVehicle& vehicle);
// Rebuilds a tamed tiger's body palette in its tamer's side colour.
void prebarvi_tigra(world::TKQHuman& tiger);

// Pixel position of a hex (world/hexgeom.h).
using world::hex_coordinates;

}  // namespace pictures
