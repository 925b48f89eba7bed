// Patrol commander (kind 6 of the commander table, ai/umc.h): the routines the table
// calls for its commanders.
#pragma once

#include <cstdint>

#include "ai/umc.h"

namespace ai {

// The record of a patrol commander (the slot's `pat`).
struct TMcPatrol {
  std::int32_t regid = 0;         // id of its registry commander
  TMcReg* Registry = nullptr;     // that registry's record; cleared when the registry is destroyed
  tlist* units = nullptr;  // its units, in step with the commander's `units` (a script list, owned)
};

// The tick routine, called by Mc_tick.
void McPatrol(std::int32_t slot);
// Called by close_mc after the units are released: frees the record and its lists.
void DestroyMcPatrol(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McPatrol(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcPatrol* Load_McPatrol(std::int32_t slot);

}  // namespace ai
