// Skirmish commander (module UMcSkirmish): the computer player of a
// skirmish game builds its base, chooses production and tasks its units.
// The commander itself is ai/umc_skirmish.h.
#pragma once

#include "world/udatstr_units.h"

namespace ai {

// A vehicle that left the factory that built it joins the skirmish
// commander of its side whose depot is nearest (ties to the lower slot):
// the first vehicle line of its main list whose group still wants vehicles
// and fits the vehicle's parts, else the first fitting group; the event
// McSVehicleAdded (vehicle, id, group, vehicles in the group) follows.
void McSkirmish_zaeviduj_vozidlo(world::TKQVehicle& vehicle);

}  // namespace ai
