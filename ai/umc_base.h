// Base commander (kind 1 of the commander table, ai/umc.h): the routines the table
// calls for its commanders.
#pragma once

#include <cstdint>

#include "ai/umc.h"

namespace ai {

// The tick routine, called by Mc_tick.
void McBase(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McBase(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS.
void Load_McBase(std::int32_t slot);

}  // namespace ai
