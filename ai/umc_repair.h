// Repair commander (kind 9 of the commander table, ai/umc.h): the routines the table
// calls for its commanders.
#pragma once

#include <cstdint>

#include "ai/umc.h"

namespace ai {

// The record of a repair commander (the slot's `rep`).
struct TMcRepair {
  tlist* units = nullptr;  // its workers (a script list, owned)
  tlist* others = nullptr;  // the units it serves (a script list, owned)
  tlist* extras = nullptr;  // further units to treat (a script list, owned)
};

// The tick routine, called by Mc_tick.
void McRepair(std::int32_t slot);
// Called by close_mc after the units are released: frees the record and its lists.
void DestroyMcRepair(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McRepair(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcRepair* Load_McRepair(std::int32_t slot);

}  // namespace ai
