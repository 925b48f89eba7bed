#include "ai/umc_patrol.h"

namespace ai {

void McPatrol(std::int32_t) {}

void DestroyMcPatrol(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.pat == nullptr) return;
  plist_destroy(c.pat->units);
  delete c.pat;
  c.pat = nullptr;
}

void Save_McPatrol(std::int32_t) {}

TMcPatrol* Load_McPatrol(std::int32_t) {
  skip_mc_specs();
  return nullptr;
}

}  // namespace ai
