// Removal of the dead (module UGame) and people spawned by the game.
//
// `OdstranMrtvoly` is the last world step of a tick.  It walks the unit
// numbers 1..njednotek (the count at its start) and takes off the game every
// placed unit of health 0 whose dying counter `umira` says it is done:
//
//   human     at -1: a corpse unless he lies inside a building or vehicle
//   vehicle   a mastodon at -1: its carcass; any other explodes at -1 and
//             is removed below -20 with blast on the hexes round it
//   building  explodes at -1 (unless dismantled whole); removed below -20
//             or once dismantled: a store or fort of a base spills the
//             base's stock, a dismantled building its dismantling material;
//             a destroyed (not dismantled) one may spawn people on its ruin
//
// A removed unit is reported to the debriefing and raises the script events
// HumanDestroyed / VehicleDestroyed and UnitDestroyed, then is destroyed;
// its materials are scattered and its spawned people made afterwards at the
// remembered position.  Afterwards the expired crates age and go.
//
// Draws: the spawned people take their facing and their hex from the
// mission stream; MaterialOut and the creation draw from their own streams.
//
// Explosion pictures are the presentation's (world::GameView).  The
// random-hex pickers of the script services are here as well.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ucreate.h"
#include "world/udatstr_units.h"

namespace simulation {

// The removal pass of the tick.
void OdstranMrtvoly();

// `count` people of `klass` within 3 hexes of (x, y); those that find no
// hex are not made.
void SpawnUnit(std::int32_t klass, std::int32_t count, std::int32_t x, std::int32_t y,
               std::int32_t nation, std::int32_t side);
// One person of `klass` within `radius` of (x, y), anywhere on the map for a
// negative radius; nullptr after 100 hexes where none may be created.
world::TKQHuman* create_standard_SpawnUnit(std::int32_t x, std::int32_t y, std::int32_t radius,
                                           std::int32_t nation, std::int32_t side,
                                           std::int32_t level, std::int32_t klass);
// The creation record of a spawned person (the level is not used); draws
// the facing from the mission stream.
void standard_SpawnUnit_parametres(world::thumancreate& cr, std::int32_t klass, std::int32_t level,
                                   std::int32_t nation, std::int32_t side);

}  // namespace simulation
