// Sight services that map placement calls (sight and fog of war, and the
// sight queries of the technology upgrades).  The rest of the sight module
// is declared in usight.h, the rest of the queries in uupgrades.h.
#pragma once

#include <cstdint>

namespace world {
class TKQUnit;
}

namespace simulation {

// Adds (add not 0) or takes back the unit's sight round its position;
// nothing when its sight range `dohled` is -1.
void rozhledni_se(world::TKQUnit* unit, std::uint8_t add);

// The placed units with a sight range that see hex (x, y) with their range
// raised by PlusSight (and stand fewer than PlusSight + 30 hexes away)
// take their sight back (with_sight 0) or register it again (1); a
// building is taken off and put back for it.  With a unit given, the point
// is that unit's position and the unit itself is left out.  People inside
// vehicles and buildings are skipped.
void Look_units_in_sight(world::TKQUnit* unit, std::int32_t x, std::int32_t y, std::uint8_t with_sight,
                         std::int32_t PlusSight);

}  // namespace simulation
