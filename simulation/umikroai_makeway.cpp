#include "simulation/umikroai_makeway.h"

namespace simulation {

void uhybne_manevry(world::TKQUnit&) {}
void vyklidit_vstupy(world::TKQUnit&) {}
void vyklidit_vyjezd(world::TKQUnit&, std::int32_t) {}
void Vyklidit_Prostor_Pro_Budovu(world::TKQUnit&, const world::tbuildingcreate&) {}

}  // namespace simulation
