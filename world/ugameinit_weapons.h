// Rules of vehicle engines, controls and weapons (module UGameInit): the
// CONTROLS, ENGINES and WEAPONS subsections of VEHICLES, the rule that
// decides whether four parts make a vehicle that can be built, and the
// weapon and payload lookups of a unit.
//
// Engines and controls carry a combination word of chassis ("++-+": chassis
// 1, 2 and 4) that is stored for the interface; the buildability rule looks
// at weights and nations only.
//
// A weapon's reach (the maxrange of its attack) indexes the distance tables
// of the map, which reach 100 hexes; a weapon reaching farther is refused
// when it is read.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/udatstr_types.h"
#include "world/ugameinit_vehicles.h"

namespace world {

class TKQUnit;
class TKQBuilding;

// The farthest reach of a weapon: the distance tables hold offsets -100..100.
inline constexpr std::int32_t kMaxWeaponReach = 100;


// Language texts of the buildability reasons: 471 possible, 472..482 the
// rule that failed.
inline constexpr std::int32_t kVehiclePossible = 471;

// The subsections of VEHICLES, after their words.
void read_defvehicles_controls();
void read_defvehicles_engines();
void read_defvehicles_weapons();

// One word of `f`: entry i is true where character i is '+'.  A '+' beyond
// position 100 is a range error naming `section`.
void read_chassiscombinations(parray<bool, 1, 100>& chassis,
                              std::string_view section = "VEHICLES CHASSIS");

// Whether chassis, engine, control and weapon make a vehicle that can be
// built; `reason` is the language text of the answer: 0 when a part is
// missing (number 0), 471 possible, 472..482 the first rule that fails.
// The producing building is not consulted.  Part numbers outside their
// tables are range errors.
bool je_mozne_tohle_vozidlo(std::int32_t chassis, std::int32_t engine, std::int32_t control,
                            std::int32_t weapon, const TKQBuilding* building,
                            std::int32_t& reason);

// je_mozne_tohle_vozidlo for part numbers from outside (orders, scripts):
// a number outside its table makes no vehicle rather than a range error.
bool buildable_vehicle(std::int32_t chassis, std::int32_t engine, std::int32_t control, std::int32_t weapon);

// The weapon of a vehicle or building; -1 for any other unit.
std::int32_t GetZBran(const TKQUnit& unit);
// The payload override of a person's class, or of a unit's weapon (0 when
// it has none).
std::int32_t GetPayloadOverride(const TKQUnit& unit);

}  // namespace world
