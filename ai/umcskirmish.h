// Skirmish commander (module UMcSkirmish): the computer player of a
// skirmish game builds its base, chooses production and tasks its units.
#pragma once

#include "world/udatstr_units.h"

namespace ai {

// A vehicle that left the factory that built it joins the skirmish
// commander of its side.
void McSkirmish_zaeviduj_vozidlo(world::TKQVehicle& vehicle);

}  // namespace ai
