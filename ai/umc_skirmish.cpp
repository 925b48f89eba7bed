#include "ai/umc_skirmish.h"

namespace ai {

void McSkirmish(std::int32_t) {}

void DestroyMcSkirmish(std::int32_t) {}

void Save_McSkirmish(std::int32_t) {}

TMcSkirmish* Load_McSkirmish(std::int32_t) {
  skip_mc_specs();
  return nullptr;
}

void McSkirmish_expire(std::int32_t, world::TKQUnit&) {}

}  // namespace ai
