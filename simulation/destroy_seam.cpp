/*
 * Defines the probe pointer, null until set, and the GameRunning flag.
 */
#include "simulation/destroy_seam.h"

namespace simulation {

SeamProbe destroy_seam_probe = nullptr;
bool GameRunning = false;

}  // namespace simulation
