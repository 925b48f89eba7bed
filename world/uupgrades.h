// Technology upgrades and sight queries.
//
// When a side gains a research, the units whose parameters follow an
// upgrade of that research are recomputed; where the upgrade changes how
// far they see, their sight is taken off the map first and registered
// again after.  The sight queries answer whether a unit sees a hex, make
// the units that see a point look again (a building put on or taken off
// the map changes what they see), find a side's nearest spotter and renew
// the deposit detection of scientists.
//
// Sight reach of a unit towards a hex, in real-distance units (one hex
// step 86): (dohled + PlusSight) x 86 + 30, plus 24 for every height step
// the unit stands above the hex (never less for standing below).  Hexes
// more than 100 steps away in x or y are never seen.
#pragma once

#include <cstdint>

#include "world/usight.h"

namespace world {
class TKQUnit;
class TKQHuman;
}  // namespace world

namespace simulation {

// Updates the placed units of `side` after `research` became available:
// those of the kinds the research's upgrades name are recomputed, and
// taken off and put back with their sight where the upgrade changes sight
// (never a person inside a vehicle or building).  A research outside
// 1..200 or a side outside 0..8 changes nothing.
void process_tech_upgrade(std::int32_t research, std::int32_t side);

// Whether the unit, with its sight range raised by PlusSight hexes, sees
// hex (x, y).  A hex off the map counts height 0.
bool Unit_is_in_sight(const world::TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t PlusSight);

// The placed person of `side`, outside vehicles and buildings and with a
// sight range, nearest to (x, y) (fewer than 20 hexes away) who sees it;
// the first in unit-table order among equally near ones; nullptr for none.
world::TKQHuman* Get_nearest_human_in_sight(std::int32_t x, std::int32_t y, std::int32_t side);

// The placed scientists (class 4) outside vehicles and buildings of `side`
// (every side when side <= 0) take back their sight and register it again,
// so that their deposit detection follows the side's research.
void Look_for_veverovo(std::int32_t side);

}  // namespace simulation
