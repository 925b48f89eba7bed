// Map placement of units and environment objects (module UMikroActions).
//
// Every unit standing on the map is written into the hexes its body
// covers (`jedn`), and every hex next to the body gets the bit of the
// direction in which the body lies (`okolni`, bit j: the neighbour in
// direction j is covered).  One hex then answers for a whole footprint: a
// large vehicle may stand on a hex only when the hex has neither `jedn` nor
// any `okolni` bit.  Placing never moves a unit: callers set xs, ys and smer
// first; a move is always a removal, a change of position and a placement.
//
// Size classes (`velikost`), with A the main hex, s the facing and
// B = A - d(s) the hex behind it:
//
//   0  A and the unit's shape `tvar`        3  A and its six neighbours
//   1  A                                    4  A, B and the eight around them
//   2  A and B                              5  A and the 18 hexes within 2
//   6..255  A only, and no marks
//
// Removal undoes placement hex for hex with the same rules, so placing and
// removing any set of units in any order leaves every mark as it was.
// Marks that the rules write without the map test reach at most one hex
// past a valid footprint; outside the allocated hex rows they are skipped.
//
// Environment objects mark the hexes they cover (`prek`), their drawing
// hexes (`kreslit` bits 2 and 3) and the blocking marks (`blokovano`); they
// are kept in the dense table `prekazky`, whose last entry moves into a
// freed slot.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace world {
struct tprekazka;
}

namespace simulation {

struct HeldSight;  // world/usight.h

// Puts the unit's body and marks onto the map; with the sight flag its
// sight is registered first.
void place_unit(world::TKQUnit* unit, std::uint8_t sight);
// Takes them off; with the sight flag its sight is taken back last.
void remove_unit(world::TKQUnit* unit, std::uint8_t sight);
// As above, and for a unit between two hexes (`nadvou`) again at its next
// hex and facing.
void place_unit_correctly(world::TKQUnit* unit, std::uint8_t sight);
void remove_unit_correctly(world::TKQUnit* unit, std::uint8_t sight);
// A person gone inside a building or a vehicle, or a vehicle driven in to
// be recycled, stands on no hex: while it stays placed no side sees it,
// until it is placed again.
void hide_inside(world::TKQUnit& unit);
// A unit across two hexes moving onto its second one alone:
// remove_unit_correctly(unit, 1), then only the trampling of the ground
// (nothing that reads or changes sight), then place_unit(unit, 1) at the
// second hex.  The sight taken back at the second hex may be held until it
// is given there again (HeldSight); the results are those of the plain
// calls.
void remove_unit_correctly_held(world::TKQUnit* unit, HeldSight& held);
void place_unit_held(world::TKQUnit* unit, HeldSight& held);
// For a new or reappearing unit: a building is taken out of the sight of
// the units that see its hex before and counted in after.  `placed` ends
// true.
void place_unit_extra_correctly(world::TKQUnit* unit, std::uint8_t sight);
// The reverse for a unit leaving the map; `placed` ends true, callers that
// take the unit off for good clear it.
void remove_unit_extra_correctly(world::TKQUnit* unit, std::uint8_t sight);
// A building lifted off the map with its sight, refreshed
// (update_building_parameters) and put back: its sight follows the range
// the refresh gives it (occupants change the range).
void replace_building(world::TKQBuilding& b);

// Whether the unit could stand at its xs, ys and smer.  With separate bases
// a store building off the map that would found a base stands nowhere while
// the base list is full.
bool can_place_unit(world::TKQUnit* unit);
// On the map, not a border hex, and neither a unit nor an object on it.
bool HexIsFree(std::int32_t x, std::int32_t y);
// Places a crate (or any unit) at its position or, failing that, at one of
// (2 Radius)^2 positions drawn from the creation stream within Radius.
bool Place_crate(world::TKQUnit* unit, std::int32_t Radius);
// The order key of the interface's unit lists: the tick, less a person's
// importance.
void SetSortNumber(world::TKQUnit* unit);

// Environment objects: the marks alone, and the marks with the table entry.
void place_env_to_map(world::tprekazka* object);
void remove_env_from_map(world::tprekazka* object);
// Appends the object to `prekazky` (its number becomes the new count); a
// full table (50000) raises an error and changes nothing.
void place_env(world::tprekazka* object);
// Takes the object off the map and out of `prekazky`, the last entry
// moving into its slot.  An object not in its slot fails the consistency
// check and leaves the table as it is.
void remove_env(world::tprekazka* object);

}  // namespace simulation
