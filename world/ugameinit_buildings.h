// Rules sections of buildings (module UGameInit).
//
// BUILDINGS defines the building types by number: name, nation, kind, costs,
// power, defence, an optional weapon attack, the footprint and entrances on
// the hex map, upgrade links and display values.  Its table is the one rules
// table whose size follows the files: it holds the entries 0 to
// maxbuildings, and a BUILDING number above that grows it (and the picture
// caches that follow it).  Building numbers are 0 to 255, as the units keep
// them in a byte.  Each BUILDINGS section starts from a cleared table; after
// its end word the upgrade links are made per nation: a type whose
// upgraded_to names a kind gives that kind's types of its nation their
// upgraded_from.
//
// BUILDINGS_EFECTS lists the effect pictures of the building animations,
// entries 0 to 300 in the order given.
#pragma once

#include <cstdint>

#include "world/ugameinit.h"

namespace world {

inline constexpr std::int32_t kMaxBuildingNumber = 255;
inline constexpr std::int32_t kMaxBuildingEfect = 300;

void read_defbuildings();
void read_defbuildings_efects();

// Sizes the building table to the entries 0 to maxbuildings: with FillAll
// every entry is cleared, otherwise only the last one.  The picture caches
// follow through UpdateArrays_Pictures.
void UpdateArrays(bool FillAll);
// Set by the picture module: sizes its building picture caches the same way.
// None in programs that draw nothing.
extern void (*UpdateArrays_Pictures)(bool FillAll);

// A footprint of `f`: a count, then count pairs x y (16-bit each).  A count of
// 0 or less gives no points; the count is kept as read.
void read_shape(thexshape& shape, std::string_view section = "SHAPE");

// Releases the footprints and entrances of buildings 1 to nbuildings.
void free_gameinit_building_shapes();

}  // namespace world
