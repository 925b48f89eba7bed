// Built-ins on environment objects (module VELMFunctions, the environment
// family): trees, boulders and the other obstacles of the map are placed,
// replaced, listed and removed, single hexes are tested for them, and trees
// are scattered over an area so that they keep apart.
//
// A placement fills the creation record (x, y, kind, picture number) and
// creates the object only when can_create_enviroment accepts it; the single
// placements answer only whether the hex is on the map.  A kind outside
// 1..100 or a picture number outside 1..255 (the record's field) is refused
// like an unknown picture.  Random picture numbers and the choice of kind
// draw from the script stream; the area pick of PlaceTreesToArea draws from
// the mission stream; an area whose marked hexes all lie off the map or on
// its border places nothing and draws nothing, and the scattering stops at
// a full object table.  After a change the blocking, movement costs and, as
// each built-in states, the sight are recomputed.
#pragma once

#include <cstdint>

namespace script {

// Enters every routine of the family into the built-in table.
void register_environment_builtins();

// The crowding score of hex (x, y): for every ring r = 1..distance, 120 div
// r for each hex of the ring on the map that holds an object.  Rings past
// any map are not walked.
std::int32_t environment_crowding(std::int32_t x, std::int32_t y, std::int32_t distance);

}  // namespace script
