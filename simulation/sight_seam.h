// Sight services that map placement calls (sight and fog of war, and the
// sight queries of the technology upgrades).
//
// The sight module registers and takes back what each unit sees; until it
// exists these calls do nothing, so placing and removing units changes no
// sight counts.  The sight module replaces the bodies in sight_seam.cpp.
#pragma once

#include <cstdint>

namespace world {
class TKQUnit;
}

namespace simulation {

// Adds (add not 0) or takes back the unit's sight round its position;
// nothing when its sight range `dohled` is -1.
void rozhledni_se(world::TKQUnit* unit, std::uint8_t add);

// The placed units that can see hex (x, y) take their sight back
// (with_sight 0) or register it again (1); with a unit given, the point is
// that unit's position and the unit itself is left out.
void Look_units_in_sight(world::TKQUnit* unit, std::int32_t x, std::int32_t y, std::uint8_t with_sight,
                         std::int32_t PlusSight);

}  // namespace simulation
