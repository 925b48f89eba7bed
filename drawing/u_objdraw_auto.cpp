#include "drawing/u_objdraw_auto.h"

#include "pictures/u_drawutils.h"
#include "world/udatstr_units.h"

namespace drawing {

void predraw_auto_(world::TKQVehicle& /*vehicle*/) {}
void predraw_behemoth_(world::TKQVehicle& /*vehicle*/) {}

void draw_autonewcin(world::TKQVehicle& vehicle) {
  if (!vehicle.novacinnost) return;
  vehicle.novacinnost = false;
  if (!world::valid_hex(vehicle.xs, vehicle.ys)) return;
  pictures::hex_coordinates(vehicle.xs, vehicle.ys, vehicle.b_x, vehicle.b_y);
  vehicle.e_x = vehicle.b_x;
  vehicle.e_y = vehicle.b_y;
}

}  // namespace drawing
