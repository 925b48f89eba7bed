// Animal pastimes (module UMikroAI): what tigers and prakuns do of their
// own accord between their tasks.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// A tiger's or prakun's mischief: with a chance of `chance` it starts
// something of its own (`direct` lets it walk straight off); true when it
// did.
bool Delej_tygri_blbosti(world::TKQHuman& tiger, std::int32_t chance, bool direct);
bool Delej_prakun_blbosti(world::TKQHuman& prakun, std::int32_t chance, bool direct);

}  // namespace simulation
