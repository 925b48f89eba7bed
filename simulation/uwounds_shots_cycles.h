// The weapon firing cycles, once per tick from the weapons pass of the
// activity cycle: each unit turns its weapon to the target chosen, counts
// down its reloading and fires its bursts.
#pragma once

#include "world/udatstr_units.h"

namespace simulation {

void zpracuj_cinnost_pistole(world::TKQHuman& human);
void zpracuj_cinnost_zbrane(world::TKQVehicle& vehicle);
// A bunker or turret runs its building weapon; other buildings have none.
void zpracuj_cinnost_vnitrnich_zbrani(world::TKQBuilding& building);
// A behemoth's weapons; `Component` for one of its weapon parts.
void ProcessBehemoth(world::TKQVehicle& vehicle, bool Component);

}  // namespace simulation
