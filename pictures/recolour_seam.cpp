/*
 * Recolours a unit through the routine for its kind, vehicle, human or building; every non-null
 * unit, even one of another kind, ends marked as changed.
 */
#include "pictures/recolour_seam.h"

#include "pictures/objpics_seam.h"
#include "pictures/unit_pictures.h"
#include "world/udatstr_units.h"

namespace pictures {

void prebarvi_jednotku(world::TKQUnit* unit) {
  if (unit == nullptr) return;
  if (world::TKQVehicle* v = world::as_vehicle(unit)) {
    prebarvi_vozidlo(*v);
  } else if (world::TKQHuman* h = world::as_human(unit)) {
    priprav_paletu_pro_cloveka(h);
  } else if (world::TKQBuilding* b = world::as_building(unit)) {
    priprav_paletu_pro_budovu(b);
  }
  unit->changed = true;
}

}  // namespace pictures
