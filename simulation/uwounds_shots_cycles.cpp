#include "simulation/uwounds_shots_cycles.h"

namespace simulation {

void zpracuj_cinnost_pistole(world::TKQHuman&) {}

void zpracuj_cinnost_zbrane(world::TKQVehicle&) {}

void zpracuj_cinnost_vnitrnich_zbrani(world::TKQBuilding&) {}

void ProcessBehemoth(world::TKQVehicle&, bool) {}

}  // namespace simulation
