#include "ai/umc_attack.h"

namespace ai {

void McAttack(std::int32_t) {}

void DestroyMcAttack(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.att == nullptr) return;
  plist_destroy(c.att->units);
  delete c.att;
  c.att = nullptr;
}

void Save_McAttack(std::int32_t) {}

TMcAttack* Load_McAttack(std::int32_t) {
  skip_mc_specs();
  return nullptr;
}

}  // namespace ai
