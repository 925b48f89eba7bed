// Defend commander (kind 4 of the commander table, ai/umc.h): the routines the table
// calls for its commanders.
#pragma once

#include <cstdint>

#include "ai/umc.h"

namespace ai {

// The record of a defend commander (the slot's `def`).
struct TMcDefend {
  std::int32_t regid = 0;         // id of its registry commander
  TMcReg* Registry = nullptr;     // that registry's record; cleared when the registry is destroyed
  tlist* units = nullptr;  // candidate units (a script list, owned)
};

// The tick routine, called by Mc_tick.
void McDefend(std::int32_t slot);
// Called by close_mc after the units are released: frees the record and its lists.
void DestroyMcDefend(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McDefend(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcDefend* Load_McDefend(std::int32_t slot);

}  // namespace ai
