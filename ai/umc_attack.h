// Attack commander (kind 5 of the commander table, ai/umc.h): the routines the table
// calls for its commanders.
#pragma once

#include <cstdint>

#include "ai/umc.h"

namespace ai {

// The record of a attack commander (the slot's `att`).
struct TMcAttack {
  std::int32_t regid = 0;         // id of its registry commander
  TMcReg* Registry = nullptr;     // that registry's record; cleared when the registry is destroyed
  tlist* units = nullptr;  // its units, in step with the commander's `units` (a script list, owned)
  bool murder = false;     // dying people stay targets of its units
};

// The tick routine, called by Mc_tick.
void McAttack(std::int32_t slot);
// Called by close_mc after the units are released: frees the record and its lists.
void DestroyMcAttack(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McAttack(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcAttack* Load_McAttack(std::int32_t slot);

}  // namespace ai
