/*
 * Defines the one global probe pointer, null until something sets it.
 */
#include "world/destroy_seam.h"

namespace simulation {

SeamProbe destroy_seam_probe = nullptr;

}  // namespace simulation
