#include "ai/umikrosearch_jobs.h"

namespace ai {

void priprav_cil_search_new1(tsearch&, world::TKQUnit&) {}

void priprav_cil_uhni1(tsearch&, world::TKQUnit&) {}

void zkontroluj_cil_pod_sebou1(tsearch&, world::TKQUnit&, char, world::TKQUnit*) {}

void zkontroluj_cil_pod_sebou7(tsearch&, world::TKQUnit&, char, world::TKQUnit*) {}

std::int32_t nevhodnost_cile(world::TKQUnit&, world::TKQUnit&) { return 0; }

}  // namespace ai
