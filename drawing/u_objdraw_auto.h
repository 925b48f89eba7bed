// Vehicles on the map (module U_objdraw_auto): shadow, wheels, chassis,
// driver, engine, control, battle-flag mark and weapon of a vehicle or a
// behemoth, and the movement step of a vehicle that began a new activity.
//
// The object preparation (drawing/u_objdraw2.h) calls the pre-draw routine
// with the vehicle's fresh registration (`draw_rp`, emptied for this
// frame).  The vehicles' pictures are not composed yet: the pre-draw
// routines add nothing, and a new activity's step stands on the vehicle's
// hex.
#pragma once

namespace world {
class TKQVehicle;
}

namespace drawing {

void predraw_auto_(world::TKQVehicle& vehicle);
void predraw_behemoth_(world::TKQVehicle& vehicle);  // vehicle type 2
// The movement step of a new activity (b_* to e_*), `novacinnost` cleared.
void draw_autonewcin(world::TKQVehicle& vehicle);

}  // namespace drawing
