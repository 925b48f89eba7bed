// Fog object memory: the buildings and crates that the local player saw and
// that the fog of war keeps showing where they were last seen.
#pragma once

#include <cstdint>

namespace simulation {

// Number of remembered fog objects (at most 1000).
extern std::int32_t nfogobj;

// Forgets every remembered fog object, the ground spots' fog included.
void fogobj_reset_all();

}  // namespace simulation
