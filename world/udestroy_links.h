// What unit creation and destruction, environment objects and corpses call
// in the other modules of the world model: unit information, predicates,
// double lasers and time lapsers, cargo, lookups, bases and extensions,
// power, the parameter refresh and the local movement-cost renewal.  (The
// lookups that only creation and its checks ask are in
// world/ucreate_services.h.)
//
// Each module fills its entries of `destroy_links` when it starts; the
// entries of the unit predicates, lookups, CreateArtefact, bases, power,
// double lasers, time lapsers and the parameter refresh point at them from
// the start.
// An entry that is nil answers as follows:
//
//   Get_jmeno                   the name, Windows-1252 to UTF-16
//   unit_carry                  a person's `conese` above 0 (without the
//                               artefact flag: and not 4); a vehicle's cargo
//                               total above 0 (without the flag: and its
//                               artefact element below the total)
//   Unit_is_DoubleLaser,        a vehicle or building whose base weapon
//   Unit_is_TimeLapser          (the weapon's base_weapon, or the weapon
//                               itself) is 10, or 49
//   Unit_is_Teleport            a building of kind 34
//   building_kind               `kind` of the definition, 0 beyond the table
//   Remove_human_from_building  the person leaves the occupants (later ones
//                               move down) or stops being the builder; one
//                               who is neither raises "Leave building
//                               error!"; the info panel is marked
//   CreateArtefact              an artefact crate of that size at the hex
//                               when can_create_crates allows one there
//   everything else             nothing
//
// Tests set entries and clear them again with `destroy_links = {}`.
#pragma once

#include <cstdint>
#include <string>

namespace world {

class TKQUnit;
class TKQHuman;
class TKQVehicle;
class TKQBuilding;

// The unit predicates and lookups these entries start out pointing at.
bool Unit_is_DoubleLaser(const TKQUnit& unit);
bool Unit_is_TimeLapser(const TKQUnit& unit);
bool Unit_is_Teleport(const TKQUnit& unit);
void Remove_human_from_building(TKQBuilding& building, TKQHuman& human);
// Bases and power (world/ubases.h, world/upower.h).
void remove_base(TKQBuilding& building);
void update_extensions(std::int32_t side);
void resolve_power(std::int32_t base);
void Destroy_source(std::int32_t x, std::int32_t y, std::int32_t typ);
void CreateArtefact(std::int32_t x, std::int32_t y, std::int32_t size);
// Double lasers and time lapsers (world/ulasers.h).
void Unlink_DoubleLaser(TKQUnit& unit);
void Unplace_TimeLapser(TKQUnit& obj);
// The parameter refresh (world/urefresh.h).
void update_human_parameters(TKQHuman& human);
void update_vehicle_parameters(TKQVehicle& vehicle);
void update_building_parameters(TKQBuilding& building);
void update_jeuvnitrvidet();

struct DestroyLinks {
  std::u16string (*Get_jmeno)(const std::string& name) = nullptr;
  bool (*unit_carry)(const TKQUnit& unit, bool with_artefact) = nullptr;
  bool (*Unit_is_DoubleLaser)(const TKQUnit& unit) = &world::Unit_is_DoubleLaser;
  bool (*Unit_is_TimeLapser)(const TKQUnit& unit) = &world::Unit_is_TimeLapser;
  bool (*Unit_is_Teleport)(const TKQUnit& unit) = &world::Unit_is_Teleport;
  // A double laser leaves its partners (its beams deleted); a time lapser's
  // field goes.
  void (*Unlink_DoubleLaser)(TKQUnit& unit) = &world::Unlink_DoubleLaser;
  void (*Unplace_TimeLapser)(TKQUnit& unit) = &world::Unplace_TimeLapser;
  void (*CreateArtefact)(std::int32_t x, std::int32_t y, std::int32_t size) = &world::CreateArtefact;
  void (*Remove_human_from_building)(TKQBuilding& building, TKQHuman& human) =
      &world::Remove_human_from_building;
  // Bases: a depot leaving the map; the extension links of a side (0 all).
  void (*remove_base)(TKQBuilding& building) = &world::remove_base;
  void (*update_extensions)(std::int32_t side) = &world::update_extensions;
  // Power shared out again in a pool (0 all); a building gone marks the
  // network for renewal.  A resource source or teleport exit removed.
  void (*resolve_power)(std::int32_t pool) = &world::resolve_power;
  void (*power_changed)(TKQBuilding& building) = nullptr;
  void (*Destroy_source)(std::int32_t x, std::int32_t y, std::int32_t typ) =
      &world::Destroy_source;
  // The parameters of a unit derived from its class, skills and equipment,
  // and the visibility of the units inside others.
  void (*update_human_parameters)(TKQHuman& human) = &world::update_human_parameters;
  void (*update_vehicle_parameters)(TKQVehicle& vehicle) = &world::update_vehicle_parameters;
  void (*update_building_parameters)(TKQBuilding& building) = &world::update_building_parameters;
  void (*update_jeuvnitrvidet)() = &world::update_jeuvnitrvidet;
  // Blocking and movement costs within `radius` of a hex.
  void (*nastav_blokovani_lokalne)(std::int32_t x, std::int32_t y, std::int32_t radius) = nullptr;
  void (*nastav_narocnosti_lokalne)(std::int32_t x, std::int32_t y, std::int32_t radius) = nullptr;
};
extern DestroyLinks destroy_links;

std::u16string call_Get_jmeno(const std::string& name);
bool call_unit_carry(const TKQUnit& unit, bool with_artefact);
bool call_Unit_is_DoubleLaser(const TKQUnit& unit);
bool call_Unit_is_TimeLapser(const TKQUnit& unit);
bool call_Unit_is_Teleport(const TKQUnit& unit);
void call_Unlink_DoubleLaser(TKQUnit& unit);
void call_Unplace_TimeLapser(TKQUnit& unit);
void call_CreateArtefact(std::int32_t x, std::int32_t y, std::int32_t size);
void call_Remove_human_from_building(TKQBuilding& building, TKQHuman& human);
void call_remove_base(TKQBuilding& building);
void call_update_extensions(std::int32_t side);
void call_resolve_power(std::int32_t pool);
void call_power_changed(TKQBuilding& building);
void call_Destroy_source(std::int32_t x, std::int32_t y, std::int32_t typ);
void call_update_human_parameters(TKQHuman& human);
void call_update_vehicle_parameters(TKQVehicle& vehicle);
void call_update_building_parameters(TKQBuilding& building);
// The refresh of the unit's kind.
void call_update_parameters(TKQUnit& unit);
void call_update_jeuvnitrvidet();
void call_nastav_blokovani_lokalne(std::int32_t x, std::int32_t y, std::int32_t radius);
void call_nastav_narocnosti_lokalne(std::int32_t x, std::int32_t y, std::int32_t radius);

// The kind of building definition `druh`; 0 beyond the table.
std::int32_t building_kind(std::int32_t druh);
// The base weapon of a weapon: 0 for 0, the weapon's base_weapon when set,
// else the weapon itself (also outside 1..200).
std::int32_t base_weapon_of(std::int32_t weapon);

}  // namespace world
