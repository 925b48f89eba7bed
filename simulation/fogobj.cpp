/*
 * Keeps the fog object count, which the reset sets to zero.
 */
#include "simulation/fogobj.h"

namespace simulation {

std::int32_t nfogobj = 0;

void fogobj_reset_all() { nfogobj = 0; }

}  // namespace simulation
