#include "ai/umc_registry.h"

namespace ai {

void McRegistry(std::int32_t) {}

void DestroyMcRegistry(std::int32_t) {}

void Save_McReg(std::int32_t) {}

TMcReg* Load_McReg(std::int32_t) {
  skip_mc_specs();
  return nullptr;
}

}  // namespace ai
