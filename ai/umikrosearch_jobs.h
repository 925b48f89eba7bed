// Job search, target rating and step-aside goals (module UMikroSearch).
//
// The rating of how unsuitable a target is for a unit, which the job
// search of the path search and the firing target choice
// (simulation/umikrofire_targets.h) share: lower is better, negative means never
// attack.  The target choice relies only on the sign and the order of the
// values.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace ai {

struct tsearch;

// The job goals of a unit looking for work or targets ('/', '^', '~', whose
// record the set-up does not reset); it marks no goal.
void priprav_cil_search_new1(tsearch& s, world::TKQUnit& unit);
// The step-aside goals ('>'); it marks no goal.
void priprav_cil_uhni1(tsearch& s, world::TKQUnit& unit);

// Notes job `kind` at `target` when the mark under the unit (for large
// units: its hex and facing) is below posl_hodnota; it notes nothing.
void zkontroluj_cil_pod_sebou1(tsearch& s, world::TKQUnit& unit, char kind, world::TKQUnit* target);
void zkontroluj_cil_pod_sebou7(tsearch& s, world::TKQUnit& unit, char kind, world::TKQUnit* target);

// The rating of target `cil` for `unit`; every target rates 0 here.
std::int32_t nevhodnost_cile(world::TKQUnit& unit, world::TKQUnit& cil);

}  // namespace ai
