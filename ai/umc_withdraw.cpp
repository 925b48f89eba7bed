#include "ai/umc_withdraw.h"

namespace ai {

void McWithdraw(std::int32_t) {}

void DestroyMcWithdraw(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.wit == nullptr) return;
  plist_destroy(c.wit->units);
  delete c.wit;
  c.wit = nullptr;
}

void Save_McWithdraw(std::int32_t) {}

TMcWithdraw* Load_McWithdraw(std::int32_t) {
  skip_mc_specs();
  return nullptr;
}

void withdraw_forget(std::int32_t slot, std::int32_t unit) {
  if (TMcWithdraw* w = mc[std::size_t(slot)].wit) excl_sezn(unit, w->oldies);
}

}  // namespace ai
