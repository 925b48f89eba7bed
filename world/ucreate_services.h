// What unit creation and its checks ask of the other modules of the world
// model: unit predicates, experience, building lookups, bases and resource
// sources, the remote-driver count, the movement costs and the grass.  (The
// double lasers, time lapsers, extension links, building kinds and the
// parameter refresh that destruction calls too are in
// world/udestroy_links.h.)
//
// Each entry always holds a function.  The pure lookups over the rules, the
// unit table and the remote-driver count start with their full rule; the
// others start with a
// neutral stand-in until the module that owns the operation installs its
// own when it starts:
//
//   get_class_type, important_character,            the full rule
//   vehicle_can_be_entered, try_find_building,
//   find_oil_pos, find_sib_pos
//   unit_ready                                        true
//   update_skills, random_experiences, skip_mission,  nothing
//   slapni_na_travu
//   find_base                                         base 0
//   find_ext_pos                                      false (no factory found)
//   UpdateRemoteCount                                 the parameter refresh's
//   free_hex                                          on the map, no object and
//                                                     no unit (no cost test)
//
// Tests replace entries and put the start functions back with
// reset_unit_services().
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace world {

struct TUnitServices {
  // A person's class type from the people rules (class 1..99), 0 for other
  // units.
  std::uint8_t (*get_class_type)(const TKQUnit* unit);
  // dulezitost above 99.
  bool (*important_character)(const TKQHuman* human);
  // The unit can act now.
  bool (*unit_ready)(const TKQUnit* unit);
  // No driver; manual control, or a rider of a side other than 0; and
  // tick + nvlimit at least nastup_vystup.
  bool (*vehicle_can_be_entered)(const TKQVehicle* vehicle);

  void (*update_skills)(TKQHuman* human);
  void (*random_experiences)(TKQHuman* human);
  void (*skip_mission)(TKQHuman* human, std::int32_t mission);

  // The first building definition 1..maxbuildings of the kind and nation; 0
  // for none.
  std::int32_t (*try_find_building)(std::int32_t kind, std::int32_t nation);

  // Gives a new building its base (building.base).
  void (*find_base)(TKQBuilding* building);
  // The factory slot nearest (x, y) within 10 hexes: (x, y, s) become the
  // slot's position and facing.
  bool (*find_ext_pos)(std::int32_t& x, std::int32_t& y, std::int32_t& s, TKQBuilding*& factory,
                       std::int32_t nation, std::int32_t side);
  // The nearest oil or veverovo source the side sees (-1: any side) within
  // 4 hexes: (x, y) become its position.
  bool (*find_oil_pos)(std::int32_t& x, std::int32_t& y, std::int32_t side);
  bool (*find_sib_pos)(std::int32_t& x, std::int32_t& y, std::int32_t side);

  // Recounts the person's remotely driven vehicles; false when the person
  // cannot drive any.
  bool (*UpdateRemoteCount)(TKQHuman* human);

  // Whether a hex can take a new unit or crate.
  bool (*free_hex)(std::int32_t x, std::int32_t y);
  // The unit tramples the grass where it stands.
  void (*slapni_na_travu)(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t facing);
};

extern TUnitServices unit_services;

// The services with their start functions.
TUnitServices default_unit_services();
void reset_unit_services();

// try_find_building; 0 fails the consistency check "Building not found!
// [kind,nation]".
std::int32_t find_building(std::int32_t kind, std::int32_t nation);

}  // namespace world
