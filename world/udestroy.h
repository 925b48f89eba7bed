// Unit destruction (module UUnits).
//
// destroy_unit unlinks a unit from everything that refers to it, takes it
// off the map, releases what it owns, frees it and clears its table slot,
// in a fixed order (below).  The simulation processes one unit at a time
// with NoDestroyUnit holding its number: a destruction of that unit asked
// for meanwhile only records the number in WillBeDestroyed, and the
// simulation destroys the unit, with a dead-person record, when its step
// ends.
//
// Dead-person records.  When a person of the local player's side dies in a
// running game, a TKQHuman with DeadUnit set takes a new number in the unit
// table and keeps the fallen person's identity (name, class, skills, face)
// for the scripts and the debriefing; its `trvaninapadu` holds the number
// the person had.  It is never placed.  In multiplayer every peer must hand
// out the same numbers, so a record takes the number above njednotek, and a
// peer that makes no record (the person is of another side) still takes
// that number; at 20000 every peer alike makes no record and takes no
// number.
//
// The order of destroy_unit:
//    1  nullptr: nothing        2  a dead-person record: freed
//    3  deferral (NoDestroyUnit)
//    4  dead-person record or, in multiplayer, the number taken
//    5  waypoint flags cleared  6  the artefact that falls out
//    7  double laser / time lapser unlinked
//    8  remote links, teleport exit, recycled target
//    9  the hex a moving unit was entering freed
//   10  active and selected unit   11  path requests dropped, the
//       unit forgotten by pending attacks and the hit lists being dealt
//   12  a crate: freed, done       13  unit lists changed, the hook, tasks
//   14  a behemoth's weapon parts  15  off the map (remove_unit_from_map)
//   16  sounds   17  what it owns  18  drawing, the object freed (any
//       hex still pointing at it cleared first)
//   19  the artefact crate         20  extensions and power
//   21  the slot nullptr
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace world {

// Called with each unit about to be destroyed (step 13); the selection
// module installs its clean-up.
extern void (*ukony_predchazejici_zruseni_jednotky)(TKQUnit* unit);

// Destroys the unit in `obj` and sets `obj` to nullptr (not when the
// destruction is put off).  With CreateDeadUnit a person may leave a
// dead-person record.  `Force` has no effect.  An error inside is raised
// again with the function's heading in front.
void destroy_unit(TKQUnit*& obj, bool CreateDeadUnit = true, bool Force = false);

// Makes the dead-person record of a person and enters it in the table;
// nullptr when no number is left.
TKQHuman* VytvorMrtvolku(const TKQHuman& person);

// Takes a placed unit off the map with everything that hangs on it: a
// building releases its occupants onto the hexes around it and its builder
// onto its entrance.
void remove_unit_from_map(TKQUnit& unit);

void destroy_unit_informations(TKQUnit& unit);
void destroy_human_informations(TKQHuman& human);
void destroy_vehicle_informations(TKQVehicle& vehicle);
void destroy_building_informations(TKQBuilding& building);
// Frees the object and clears its table slot; `obj` becomes nullptr.
void destroy_unit_structure(TKQUnit*& obj);
// Takes a crate off the map and out of the crate list and frees it.
void destroy_crates(TKQUnit*& obj);

// The walls next to (x, y) lose their joint towards it.
void RemoveWall(std::int32_t x, std::int32_t y);

// Destroys every corpse, unit, crate, environment object and battle flag
// of the game and frees the map.
void destroy_game_structures();

}  // namespace world
