// Sight services that map placement calls (sight and fog of war, and the
// sight queries of the technology upgrades).  The rest of the sight module
// is declared in usight.h.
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
// that unit's position and the unit itself is left out.  Until the sight
// queries of the technology upgrades exist this does nothing.
void Look_units_in_sight(world::TKQUnit* unit, std::int32_t x, std::int32_t y, std::uint8_t with_sight,
                         std::int32_t PlusSight);

}  // namespace simulation
