// Move commander (kind 2 of the commander table, ai/umc.h): the routines the table
// calls for its commanders.
#pragma once

#include <cstdint>

#include "ai/umc.h"

namespace ai {

// The tick routine, called by Mc_tick.
void McMove(std::int32_t slot);
// Called by close_mc after the units are released.
void DestroyMcMove(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McMove(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS.
void Load_McMove(std::int32_t slot);
// A unit joins at 1-based index: its unitprops entry starts at waypoint 1, reached, status 0
// (nothing for an index outside 1..200 or without unitprops).
void mc_move_init_props(std::int32_t slot, std::int32_t index);
// The commander `id`'s reaction to a busy unit that does not give way to
// its unit: a wait, boarding an empty vehicle or an attack.
void mc_move_reaguj_na_zavazeni(std::int32_t id, world::TKQUnit& unit, world::TKQUnit& blocker);

}  // namespace ai
