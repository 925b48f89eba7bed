#include "ai/umikrosearch_jobs.h"

namespace ai {

void priprav_cil_search_new1(tsearch&, world::TKQUnit&) {}

void priprav_cil_uhni1(tsearch&, world::TKQUnit&) {}

void priprav_cil_search7(tsearch&, world::TKQUnit&, bool) {}

void priprav_cil_uhni7(tsearch&, world::TKQUnit&) {}

std::int32_t nevhodnost_cile(world::TKQUnit&, world::TKQUnit&) { return 0; }

}  // namespace ai
