// Built-ins on hexes, areas, building shapes and the units of an area
// (module VELMFunctions, the hexes family): hex tests and records, the
// hexes and markers an area covers, building shapes turned and enlarged,
// the units near a unit, mines laid and set off over an area, units moved
// out of an area, healing, and a stocked depot.
//
// Areas are walked over their selection rectangle row by row, a hex
// counting when it lies on the map and bit 0 of its mask byte is set.
// Areas outside 1..nareas or without a selection, building types outside
// 1..maxbuildings, directions outside 0..5 and sides outside 0..8 give the
// failure value and change nothing.  Searches for random hexes are bounded.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ugameinit.h"

namespace script {

// Enters every routine of the family into the built-in table.
void register_hexes_builtins();

// The points of `shape` grown by `size` rings (at least one): each ring
// puts, for every point in order, the point and six of its surroundings
// after the points so far, each once.  At most 65,535 points.
std::vector<world::tshortpoint> IncreaseShape(const world::thexshape& shape, std::int32_t size);

}  // namespace script
