#include "ai/umc_repair.h"

namespace ai {

void McRepair(std::int32_t) {}

void DestroyMcRepair(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.rep == nullptr) return;
  plist_destroy(c.rep->units);
  plist_destroy(c.rep->others);
  plist_destroy(c.rep->extras);
  delete c.rep;
  c.rep = nullptr;
}

void Save_McRepair(std::int32_t) {}

TMcRepair* Load_McRepair(std::int32_t) {
  skip_mc_specs();
  return nullptr;
}

}  // namespace ai
