// Goals for crates, unloading, collecting, fleeing, contaminating and taming
// (module UMikroSearch).
//
// The goal routines of the tasks whose destination is not one fixed place:
// the best crates in sight ('N'), the nearest storage ('V'), collecting in
// an area ('s'), flight from a point ('+') or from an enemy ('{'), the hex
// to contaminate ('G') and the animal to tame ('T'), in the one-hex search
// record.  They mark no goal and choose no unit.
#pragma once

#include <cstdint>

#include "ai/umikrosearch.h"
#include "world/udatstr_units.h"

namespace ai {

// Flight from (x, y) to distance `distance` ('+').
void Priprav_cil_utec1(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t distance);
// The same for large units.
void Priprav_cil_utec7(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t distance);
// Contaminating hex (x, y) ('G' without target).
void Priprav_cil_contaminate(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                             std::int32_t value);
// Taking crates ('N'): the best crate found, or nullptr.
world::TKQUnit* Priprav_cil_vezmi(tsearch& s, world::TKQUnit& unit, world::TKQUnit* crate, std::int32_t value,
                                  bool odhrace, std::int32_t wanted, std::int32_t x, std::int32_t y);
// Taming an animal ('T' with target): the animal, or nullptr.
world::TKQUnit* Priprav_cil_ochoc(tsearch& s, world::TKQUnit& unit, world::TKQUnit* animal);
// Unloading into a storage ('V'): the storage chosen, or nullptr.
world::TKQUnit* Priprav_cil_vyloz(tsearch& s, world::TKQUnit& unit, world::TKQUnit* storage);
// Collecting crates in script area `area` ('s').
void Priprav_cil_sbirej(tsearch& s, world::TKQUnit& unit, world::TKQUnit* crate, std::int32_t area, bool odhrace,
                        std::int32_t wanted, std::int32_t x, std::int32_t y);
// Fleeing from an enemy ('{'); sets cilx, cily.
void Priprav_cil_UtecOdNepritele(tsearch& s, world::TKQUnit& unit, world::TKQUnit* enemy, std::int32_t x,
                                 std::int32_t y);

}  // namespace ai
