/*
 * Rates any pair of units as 0, ignoring both arguments.
 */
#include "ai/upathsearch_jobs.h"

namespace ai {

std::int32_t nevhodnost_cile(world::TKQUnit&, world::TKQUnit&) { return 0; }

}  // namespace ai
