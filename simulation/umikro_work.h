// Work progress (module UMikro): what one working step of a worker adds to
// the object of its work.
//
// The activity steps call one routine per working step: a doctor heals a
// person, a mechanic repairs a vehicle in the field, an engineer or a crane
// builds or repairs (and improves) a building, a scientist researches, a
// mechanic constructs a vehicle and a soldier trains.  Each adds the
// worker's rate to the object's health or to its progress `faze` out of
// `nfazi`, gives the worker experience, announces completion, and sets the
// worker's `IdleTime` to 0 when it did work.
//
// Healing, field repair and building repair keep the friendly-fire debt
// `dluh` of the object consistent (the debt rule, with a the amount added):
//
//   worker's side friendly to the object's:  dluh < 0   dluh = min(dluh + a, 0), no experience
//                                            dluh >= 0  experience
//   otherwise:                               dluh = dluh + a, no experience
//
// so work on a friend first pays back the damage that a friend did, and
// work on another side builds up credit that its later hits use up.
//
// Power is not tested here: the factory and laboratory steps decide
// whether their base is powered before they call in.  No random draws.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// Exclamations of completed work (action at_Order_completed).
inline constexpr std::int32_t at_Order_completed = 2;
inline constexpr std::int32_t ex_BuildingComplete = 10;
inline constexpr std::int32_t ex_ResearchComplete = 12;
inline constexpr std::int32_t ex_VehicleConstructed = 13;
inline constexpr std::int32_t ex_HealingComplete = 14;

// Dialogue-log texts (language numbers).
inline constexpr std::int32_t lang_vehicle_constructed = 383;
inline constexpr std::int32_t lang_building_built = 453;
inline constexpr std::int32_t lang_research_complete = 462;

// Health above which a healed person gets up and a repaired vehicle
// leaves the dying state.
inline constexpr std::int32_t work_revive_health = 250;
// Buildings are improved up to this level.
inline constexpr std::uint8_t max_building_level = 10;

// The debt rule: true when the worker earns experience for adding `amount`.
bool work_debt_rule(const world::TKQUnit& worker, world::TKQUnit& object, std::int32_t amount);

// A doctor's step on a person (nothing for a null or dead patient, or one
// whose health is not 1..999).  A lying patient above 250 health who is
// not asleep gets up, loses his tasks and is targeted by the doctor.
void vyhodnot_leceni(world::TKQUnit& doctor, world::TKQUnit* patient);
// A mechanic's field repair of a vehicle (only when not dead and above 0
// health); a vehicle of an unfriendly side with manual control and no
// driver is captured.
void vyhodnot_opravovani(world::TKQUnit& mechanic, world::TKQUnit* vehicle);
// A human's or crane's step on a building under construction.
void vyhodnot_pomstav(world::TKQUnit& worker, world::TKQUnit* building);
// A human's or crane's repair of a damaged building; a human improves a
// building at full health by one level up to his engineering skill.
void vyhodnot_oprstav(world::TKQUnit& worker, world::TKQUnit* building);
// A scientist's step in a laboratory.
void vyhodnot_vyzkum(world::TKQUnit& scientist, world::TKQUnit& lab);
// A mechanic's step in a factory; with Recycle set (a weapon change or
// recycling) completion is not announced.
void vyhodnot_konstrukci(world::TKQUnit& mechanic, world::TKQUnit& factory, bool Recycle);
// Training in barracks: experience in multiplayer and skirmish only.
void vyhodnot_trenink(world::TKQUnit& human, world::TKQUnit& barracks);

}  // namespace simulation
