// Withdraw commander (kind 10 of the commander table, ai/umc.h): the routines the table
// calls for its commanders.
#pragma once

#include <cstdint>

#include "ai/umc.h"
#include "ai/umcdata.h"

namespace ai {

// The record of a withdraw commander (the slot's `wit`).
struct TMcWithdraw {
  tlist* units = nullptr;  // the units it watches (a script list, owned)
  tsezn oldies;  // the units currently withdrawn
};

// The tick routine, called by Mc_tick.
void McWithdraw(std::int32_t slot);
// Called by close_mc after the units are released: frees the record and its lists.
void DestroyMcWithdraw(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McWithdraw(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcWithdraw* Load_McWithdraw(std::int32_t slot);
// The unit leaves the record's `oldies`.
void withdraw_forget(std::int32_t slot, std::int32_t unit);

}  // namespace ai
