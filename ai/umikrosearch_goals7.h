// Goal preparation of large units and vehicle manoeuvres (module
// UMikroSearch, variants 7 and Spec).
//
// The set-ups of the 7 and Spec searches reset the search record (not for
// the job kinds '^', '~') and mark the goals of the unit's task kind; the
// building-site goals serve people too.
#pragma once

#include <cstdint>

#include "ai/umikrosearch.h"
#include "world/udatstr_units.h"

namespace ai {

// The set-ups of the 7 and the Spec search (called by inisearch7 and
// inisearchSpec): the record reset for every kind but '^' and '~'; no goal
// and no start state.
void inisearch7_goals(tsearch& s, world::TKQUnit& unit);
void inisearchSpec_goals(tsearch& s, world::TKQUnit& unit);

// The building site of task kinds 'B' and 'f' (value: the mark of the
// approach); it marks no goal.
void priprav_cil_stav(tsearch& s, world::TKQUnit& unit, std::int32_t value);

// Firing positions against a target at (x, y) (the target's position when
// given); they mark no goal.
void priprav_cil_att7(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t value,
                      const world::TKQUnit* target);
// Rear to an entrance of a building (size classes 3 and 4); no goal.
void priprav_cil_entrance7(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* building);
void priprav_cil_entrance10(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* building);
// Reversing up to a unit; no goal.
void priprav_cil_zacouvej(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* target, std::int32_t value);

}  // namespace ai
