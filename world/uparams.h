// Unit parameters (module UUnitStats): skill tables and the value functions
// of people derived from their class, skills, attributes and the upgrades of
// their side.  Products with a skill factor round to the nearest integer,
// halves to even; percentages multiply in 64 bits and divide dropping the
// fraction, then truncate to 32 bits.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace world {

inline constexpr std::int32_t maxskillpenalty = -10;
inline constexpr std::int32_t maxskill = 50;
inline constexpr std::int32_t maxskilltab = 6;

inline constexpr std::int32_t skilltabspeed = 1;
inline constexpr std::int32_t skilltabattack = 3;
inline constexpr std::int32_t skilltabdefend = 3;
inline constexpr std::int32_t skilltabbuildingdefend = 4;
inline constexpr std::int32_t skilltabrampartsdefend = 4;
inline constexpr std::int32_t skilltabhumanattack = 4;
inline constexpr std::int32_t skilltabhumandefend = 2;
inline constexpr std::int32_t skilltabhumanhealing = 4;
inline constexpr std::int32_t skilltabhumanrepairing = 4;
inline constexpr std::int32_t skilltabhumanbuilding = 4;
inline constexpr std::int32_t skilltabhumanresearch = 4;
inline constexpr std::int32_t skilltabhumanconstruction = 4;
inline constexpr std::int32_t skilltabhumantame = 4;
inline constexpr std::int32_t skilltabhumancharge = 2;
inline constexpr std::int32_t RemotePenaltyPerVehicle = -2;

inline constexpr std::int32_t zaklad_leceni = 12;
inline constexpr std::int32_t zaklad_opravovani = 245;
inline constexpr std::int32_t zaklad_staveni = 10;
inline constexpr std::int32_t zaklad_zkoumani = 5;
inline constexpr std::int32_t zaklad_konstrukce = 5;
inline constexpr std::int32_t zaklad_staveni_jerab = 30;

// Builds skilltabs; safe to call again.
void init_skilltabs();
// Entry of table t (0..6) at level s; both clamped to their ranges.
double skilltab(std::int32_t t, std::int32_t s);

std::int32_t get_human_skill(const TKQHuman& h, std::int32_t skill);
std::int32_t get_custom_rate(std::int32_t base, std::int32_t table, std::int32_t skill);

std::int32_t get_basic_human_speed(const TKQHuman& h);
std::int32_t get_human_speed_bonus(const TKQHuman& h);
std::int32_t get_human_speed(const TKQHuman& h);
std::int32_t get_basic_human_defend(const TKQHuman& h);
std::int32_t get_human_armor_bonus(const TKQHuman& h);
// Uncapped sum of the doubled skills.
std::int32_t get_human_defend_bonus(const TKQHuman& h);
std::int32_t get_human_defend_without_armor(const TKQHuman& h);
std::int32_t get_human_defend(const TKQHuman& h);
std::int32_t get_human_sight(const TKQHuman& h);
std::int32_t get_basic_human_damage(const TKQHuman& h, std::int32_t category);
std::int32_t get_human_damage(const TKQHuman& h, std::int32_t category);
std::int32_t get_human_dismantle_damage(const TKQHuman& h, std::int32_t category);
std::int32_t get_basic_human_efficiency(const TKQHuman& h, std::int32_t category);
std::int32_t get_human_efficiency(const TKQHuman& h, std::int32_t category);

std::int32_t get_human_healing_rate(const TKQHuman& h);
std::int32_t get_human_repairing_rate(const TKQHuman& h);
std::int32_t get_human_building_rate(const TKQHuman& h);
std::int32_t get_human_building_behemoth_rate(const TKQHuman& h);
std::int32_t get_human_research_rate(const TKQHuman& h);
std::int32_t get_human_construct_rate(const TKQHuman& h);
double get_human_skill_tame(const TKQHuman& h);

// out[1..3]: the rules' mine damage, scaled by a person's combat skill.
void get_mine_damage(const TKQUnit* unit, tdamage& out);
std::int32_t get_h_eff_extra(std::int8_t cls, std::int8_t combat_skill);

// ---- Vehicles --------------------------------------------------------------------

// The skill level of whoever controls the vehicle; 0 without one.
std::int32_t driver_skill(const TKQVehicle& v);
std::int32_t get_basic_vehicle_speed(const TKQVehicle& v);
std::int32_t get_vehicle_speed(const TKQVehicle& v);
std::int32_t get_basic_vehicle_defend(const TKQVehicle& v);
std::int32_t get_vehicle_defend(const TKQVehicle& v);
std::int32_t get_crane_building_rate(const TKQVehicle& v);

std::int32_t get_vehicle_sight(const TKQVehicle& v);
std::int32_t get_basic_vehicle_damage(const TKQVehicle& v, std::int32_t category);
std::int32_t get_vehicle_damage(const TKQVehicle& v, std::int32_t category);
std::int32_t get_basic_vehicle_efficiency(const TKQVehicle& v, std::int32_t category);
std::int32_t get_vehicle_efficiency(const TKQVehicle& v, std::int32_t category);
// The percentage the side's upgrades add to a weapon (zbran) of unit u:
// heavy-gun aiming time, machine-gun fire rate, gun and laser strength;
// 0 for no weapon.  The first steps of the vehicle and building efficiency.
std::int32_t weapon_upgrade_bonus(const TKQUnit& u, std::int32_t zbran);
// Weapon groups of the formulas, by base weapon: guns and heavy guns, lasers.
bool is_gun_weapon(std::int32_t base);
bool is_laser_weapon(std::int32_t base);

// ---- Buildings -------------------------------------------------------------------

std::int32_t get_basic_building_defend(const TKQBuilding& b);
std::int32_t get_building_defend(const TKQBuilding& b);
// The skill of a bunker's first occupant or of a turret's computer; else 0.
std::int32_t occ_skill(const TKQBuilding& b);
std::int32_t get_basic_building_damage(const TKQBuilding& b, std::int32_t category);
std::int32_t get_building_damage(const TKQBuilding& b, std::int32_t category);
std::int32_t get_basic_building_efficiency(const TKQBuilding& b, std::int32_t category);
std::int32_t get_building_efficiency(const TKQBuilding& b, std::int32_t category);
// The period of a plant's or mine's working cycle; 0 for other kinds.
std::int32_t get_building_running_rate(const TKQBuilding& b);

// Fighting-value estimates of the side strength.
std::int32_t get_v_eff_extra(const TKQVehicle& v);
std::int32_t get_b_eff_extra(const TKQBuilding& b);

}  // namespace world
