/*
 * Gives zmena_zobr_fogu an empty body, so calling it changes nothing.
 */
#include "simulation/fog_display.h"

namespace simulation {

void zmena_zobr_fogu() {}

}  // namespace simulation
