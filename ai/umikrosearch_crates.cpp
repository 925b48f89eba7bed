#include "ai/umikrosearch_crates.h"

namespace ai {

void Priprav_cil_utec1(tsearch&, world::TKQUnit&, std::int32_t, std::int32_t, std::int32_t) {}

void Priprav_cil_utec7(tsearch&, world::TKQUnit&, std::int32_t, std::int32_t, std::int32_t) {}

void Priprav_cil_contaminate(tsearch&, world::TKQUnit&, std::int32_t, std::int32_t, std::int32_t) {}

world::TKQUnit* Priprav_cil_vezmi(tsearch&, world::TKQUnit&, world::TKQUnit*, std::int32_t, bool, std::int32_t,
                                  std::int32_t, std::int32_t) {
  return nullptr;
}

world::TKQUnit* Priprav_cil_ochoc(tsearch&, world::TKQUnit&, world::TKQUnit*) { return nullptr; }

world::TKQUnit* Priprav_cil_vyloz(tsearch&, world::TKQUnit&, world::TKQUnit*) { return nullptr; }

void Priprav_cil_sbirej(tsearch&, world::TKQUnit&, world::TKQUnit*, std::int32_t, bool, std::int32_t, std::int32_t,
                        std::int32_t) {}

void Priprav_cil_UtecOdNepritele(tsearch&, world::TKQUnit&, world::TKQUnit*, std::int32_t, std::int32_t) {}

}  // namespace ai
