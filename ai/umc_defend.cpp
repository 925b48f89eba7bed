#include "ai/umc_defend.h"

namespace ai {

void McDefend(std::int32_t) {}

void DestroyMcDefend(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.def == nullptr) return;
  plist_destroy(c.def->units);
  delete c.def;
  c.def = nullptr;
}

void Save_McDefend(std::int32_t) {}

TMcDefend* Load_McDefend(std::int32_t) {
  skip_mc_specs();
  return nullptr;
}

}  // namespace ai
