// Skirmish commander (kind 7 of the commander table, ai/umc.h): the routines the table
// calls for its commanders.
#pragma once

#include <cstdint>

#include "ai/umc.h"

namespace world {
class TKQUnit;
}

namespace ai {

// The tick routine, called by Mc_tick.
void McSkirmish(std::int32_t slot);
// Called by close_mc after the units are released.
void DestroyMcSkirmish(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McSkirmish(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcSkirmish* Load_McSkirmish(std::int32_t slot);
// The commander hears that one of its units gave up its first task.
void McSkirmish_expire(std::int32_t slot, world::TKQUnit& unit);

}  // namespace ai
