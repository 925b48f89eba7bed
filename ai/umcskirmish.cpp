/*
 * Gives the vehicle hook an empty body; calling it changes nothing.
 */
#include "ai/umcskirmish.h"

namespace ai {

void McSkirmish_zaeviduj_vozidlo(world::TKQVehicle&) {}

}  // namespace ai
