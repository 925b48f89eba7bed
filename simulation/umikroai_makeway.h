// Making way and requests to step aside (module UMikroAI).
//
// Units do not push through each other.  A unit about to walk its plan, a
// building whose entrances or exit lanes must be free, and a builder about
// to place a building ask the friendly units in the way to step aside: the
// asker lists the hexes it needs (point 0 its own hex, points 1..n the
// needed ones) and asks the unit on each.  Every asked unit that is free to
// move and serves no request yet accepts: the first acceptance of an asking
// pass files one request (`ai::tzadost`, simulation/umikrotasks.h) with the
// whole point list, shared by every unit that accepts in that pass, and each
// accepting unit points its `plnena_zadost` at it.  The idle thinking later
// gives such a unit a step-aside task '>', whose goal search moves it off
// the listed hexes.
//
// Who is asked on a hex: a wild animal (`narod` 0) when the asker clears a
// building's ground or doors (the animal flag), else a unit that is no enemy
// of the asker and is free (`zavazeni` 3), or busy (`zavazeni` 4) when the
// asker is a building.  A large asker (size classes 3 and 4) also asks the
// units that the neighbour marks (`okolni`) of each needed hex point at,
// class 5 those of the six neighbours of each needed hex.  A busy unit that
// does not give way to a unit of an AI commander is reported to that move
// commander instead.  Buildings and crates never accept: they cannot move.
//
// Nothing here draws from a random stream; the hexes are asked in list
// order, so which units share a request is fixed by the map.
#pragma once

#include <array>
#include <cstdint>

#include "simulation/umikrotasks.h"
#include "world/ucreate.h"
#include "world/udatstr_types.h"
#include "world/udatstr_units.h"

namespace simulation {

// The asker's hex and up to 100 needed hexes.
inline constexpr std::int32_t max_needed_hexes = ai::max_plan_cesty - 1;
using tpotrebne_hexy = std::array<world::TPoint, ai::max_plan_cesty>;

// `zavazeni` of a unit that is free and may be asked aside, and of one that
// is fixed or busy.
inline constexpr std::uint8_t zavazeni_volny = 3;
inline constexpr std::uint8_t zavazeni_pevny = 4;

// The assertion of a plan asked about for a unit of no known size class.
inline constexpr int makeway_size_check_line = 1905;

// Asks the unit on hex (x, y), and for large askers the units next to it,
// to step aside from `points` (n needed hexes after the asker's own).
// `request` is the pass's request: nullptr until a first unit accepts,
// then the request that unit and every later one serve.
void zkus_pozadavky_xy(world::TKQUnit& asker, std::int32_t x, std::int32_t y, bool animals, std::int32_t n,
                       const tpotrebne_hexy& points, ai::tzadost*& request);

// The hexes the unit's `plan` steps onto, from its position: point 0 the
// unit's hex, the count returned.  Size classes 1 and 2 step in the
// absolute directions of the codes; 3 to 5 turn and reverse as their steps
// do.  Any other class fails the consistency check and gives no points.
std::int32_t plan_hexes(const world::TKQUnit& unit, tpotrebne_hexy& points);

// The unit is about to walk its `plan`: the units along it are asked.
void uhybne_manevry(world::TKQUnit& unit);
// The entrances of the building `unit` (or of the building a human is
// inside); a vehicle raises an error.
void vyklidit_vstupy(world::TKQUnit& unit);
// The three exit lanes of `length` hexes in front of a building; any other
// unit raises an error.
void vyklidit_vyjezd(world::TKQUnit& building, std::int32_t length);
// The ground of the building the record is about to place.
void Vyklidit_Prostor_Pro_Budovu(world::TKQUnit& unit, const world::tbuildingcreate& record);

// Vyklidit_Prostor_Pro_Budovu for a builder whose own body lies on the
// site: he serves the pass's request himself (filing it when no other unit
// accepted) and gets a step-aside task in front of his list.  Nothing more
// for a builder who serves another request already.
void clear_site_with_builder(world::TKQUnit& builder, const world::tbuildingcreate& record);

}  // namespace simulation
