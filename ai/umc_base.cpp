#include "ai/umc_base.h"

namespace ai {

void McBase(std::int32_t) {}

void Save_McBase(std::int32_t) {}

void Load_McBase(std::int32_t) { skip_mc_specs(); }

}  // namespace ai
