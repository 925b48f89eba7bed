// Unit information texts and status icons (module UUnitStats).
//
// The information panel shows, for the selected person, vehicle or building,
// a parameter table and a few lines of text; the face bar shows two status
// icons per unit; the command panel lists the production and research
// queues.  Everything here is built on demand from the value functions of
// uparams.h and the language texts; nothing is stored or changed.
//
// The parameter table: rows 1 speed, 2 defence, 3..5 efficiency against
// people, vehicles and buildings (category = row - 2); columns 1 basic value,
// 2 skill or driver bonus, 3 further bonus, 4 result.  Each cell is an
// information item (label, value); a cell that shows nothing is two empty
// texts.
//
// Number formats: a bonus is "+n" for n >= 0, else the plain negative number;
// a spaced bonus is " + n" or " - |n|"; a percentage of a factor r is
// "+P%" with P = round((r - 1) * 100) for r >= 1, else "-P%" with
// P = round((1 - r) * 100), rounding halves to even.  A skill text is the
// raw skill, prefixed "2x" where the person's class doubles it.
#pragma once

#include <cstdint>
#include <string>

#include "world/udatstr_types.h"
#include "world/udatstr_units.h"

namespace world {

// (label, value).
using TInfoItem = parray<std::u16string, 1, 2>;
inline const TInfoItem empty_item{};

// Status icons of the face bar; -1 is no icon.
inline constexpr std::int32_t fi_idle = 0;
inline constexpr std::int32_t fi_hold = 1;
inline constexpr std::int32_t fi_in_building = 2;
inline constexpr std::int32_t fi_in_vehicle = 3;
inline constexpr std::int32_t fi_no_human = 4;
inline constexpr std::int32_t fi_no_weapon = 5;
inline constexpr std::int32_t fi_no_energy = 6;
inline constexpr std::int32_t fi_no_fuel = 7;
inline constexpr std::int32_t fi_remote_unlinked = 8;
inline constexpr std::int32_t fi_remote_linked = 9;
inline constexpr std::int32_t fi_paused = 10;
inline constexpr std::int32_t fi_na = 11;
inline constexpr std::int32_t fi_none = -1;

// ---- Number formats and item builders -------------------------------------------

std::u16string int_to_bonus(std::int64_t n);
std::u16string int_to_bonus_space(std::int64_t n);
void build_info_number(const std::u16string& label, std::int64_t n, TInfoItem& item);
void build_info_bonus(const std::u16string& label, std::int64_t n, TInfoItem& item);
void build_info_percent(const std::u16string& label, TInfoItem& item, double r);

// ---- People ---------------------------------------------------------------------

// A cell of the parameter table; cells outside the table are empty.
void info_human(const TKQHuman& h, std::int32_t row, std::int32_t column, TInfoItem& item);
// Row 1 speed, 2 defence, 3..5 combat; "???" for another row.
std::u16string info_human_skill(const TKQHuman& h, std::int32_t row);
// Line 1 the skill (1..4) and its level, 2 its points, 3 the points of the
// next level, 4 the mark of a skill that may not grow; empty where a line
// does not apply.
void info_human_skill_new(const TKQHuman& h, std::int32_t skill, std::int32_t line, TInfoItem& item);
std::u16string info_human_speed(const TKQHuman& h);
std::u16string info_human_defend(const TKQHuman& h);
std::u16string info_human_efficiency(const TKQHuman& h, std::int32_t category);
std::u16string info_human_name(const TKQHuman& h);
// The raw level of the skill the class stands for (combat for classes of
// no skill), as text.
std::u16string GetClassSkillLevel(const TKQHuman& h);
std::u16string info_human_class(const TKQHuman& h);

// ---- Vehicles -------------------------------------------------------------------

void info_vehicle(const TKQVehicle& v, std::int32_t row, std::int32_t column, TInfoItem& item);
// Who controls the vehicle and the factor of their skill in skill table t.
void build_driver_info(const TKQVehicle& v, std::int32_t table, TInfoItem& item);
std::u16string info_vehicle_skill(const TKQVehicle& v);
std::u16string info_vehicle_speed(const TKQVehicle& v);
std::u16string info_vehicle_defend(const TKQVehicle& v);
std::u16string info_vehicle_efficiency(const TKQVehicle& v, std::int32_t category);
// Chassis, engine, weapon (with the load of a cargo bay), controller
// status, driver line.
std::u16string info_vehicle_type1(const TKQVehicle& v);
std::u16string info_vehicle_type2(const TKQVehicle& v);
std::u16string info_vehicle_type3(const TKQVehicle& v);
std::u16string info_vehicle_type4(const TKQVehicle& v);
std::u16string info_vehicle_type5(const TKQVehicle& v);

// ---- Buildings ------------------------------------------------------------------

void info_building(const TKQBuilding& b, std::int32_t row, std::int32_t column, TInfoItem& item);
// The crew of a bunker or the computer of a turret and the factor of its
// skill in table t; other kinds leave the item as it is.
void build_occ_info(const TKQBuilding& b, std::int32_t table, TInfoItem& item);
std::u16string info_building_efficiency(const TKQBuilding& b, std::int32_t category);
// Kind, weapon, occupant.
std::u16string info_building_type1(const TKQBuilding& b);
std::u16string info_building_type2(const TKQBuilding& b);
std::u16string info_building_type3(const TKQBuilding& b);

// ---- Status icons and queues ------------------------------------------------------

// The two face-bar icons of a unit (fi_*, -1 for none); a single icon is
// given as the right one.
void GetUnitIcon(const TKQUnit& unit, std::int32_t& left, std::int32_t& right);

inline constexpr std::int32_t max_queue_items = 10;

struct TVehicleItem {
  std::int32_t chassis = 0, engine = 0, control = 0, weapon = 0;
  bool operator==(const TVehicleItem&) const = default;
};

// The vehicle in construction, then the queued ones ('j' tasks), at most 10.
void Get_Factory_Queue(const TKQBuilding& b, parray<TVehicleItem, 0, max_queue_items - 1>& items,
                       std::int32_t& count);
// The technology in research, then the queued ones ('i' tasks), at most 10.
void Get_Lab_Queue(const TKQBuilding& b, parray<std::int32_t, 0, max_queue_items - 1>& techs,
                   std::int32_t& count);

}  // namespace world
