// Registry commander (kind 3 of the commander table, ai/umc.h): the routines the table
// calls for its commanders.
#pragma once

#include <cstdint>

#include "ai/umc.h"

namespace ai {

// The tick routine, called by Mc_tick.
void McRegistry(std::int32_t slot);
// Called by close_mc after the units are released.
void DestroyMcRegistry(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McReg(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcReg* Load_McReg(std::int32_t slot);

}  // namespace ai
