// The unit filter language and the unit-list pickers (module VELMFilter).
//
// A filter is an ordinary script list.  Its first element decides its form:
//
//   []                      every unit matches
//   [<list>, ...]           conjunction of all elements
//   [f_and, ...]            conjunction of the elements after the marker
//   [f_or, ...]             disjunction of the elements after the marker
//   [f_not, ...]            conjunction of all elements, the marker included,
//                           so it negates the element that follows
//   [<code>, p1, p2 ...]    one condition with its parameters
//
// An element of a conjunction or disjunction is any number of f_not markers
// followed by one list (a filter of any form); an odd count negates it.
// Anything else there is a filter error.  Every integer is read with the
// script's integer conversion, so any value that converts will do.
//
// Evaluation is recursive and short-circuit: elements after the deciding
// one are not looked at, and so an error in them is not reported.  A
// malformed filter never stops the script: the broken part is false and a
// run-time report "Filter error: <message>  Result set to false" names it.
// The nesting is bounded (kMaxFilterDepth) so that a script-built filter
// cannot exhaust the machine's stack.
//
// Nothing here changes game state.  Conditions on a field of one unit kind
// are false for the other kinds; a human inside a vehicle or building stands
// at his container's position (the "effective position").
#pragma once

#include <cstdint>

#include "script/velmvalue.h"
#include "world/udatstr_units.h"

namespace script {

// Filter forms and condition codes (the f_* built-in constants).
inline constexpr std::int32_t f_and = 1;
inline constexpr std::int32_t f_or = 2;
inline constexpr std::int32_t f_not = 3;

// Nesting depth beyond which a filter is refused as a filter error.
inline constexpr std::int32_t kMaxFilterDepth = 1000;

// Whether the unit satisfies the filter (its first node; nullptr for the
// empty list).
bool filter_match(const world::TKQUnit& unit, const tlist* filter);
// Reports "Filter error: " + message + "  Result set to false" for the
// running thread; the script goes on.
void filter_error(std::string_view message);

// Where the unit stands: a human inside a vehicle or a building at the
// container's xs, ys, every other unit at its own.
world::TPoint effective_position(const world::TKQUnit& unit);
// Whether hex (x, y) belongs to area 1..nareas (bit 0 of its mask cell).
bool hex_in_area(std::int32_t area, std::int32_t x, std::int32_t y);
// Whether unit `number` exists, is placed and stands (effective position)
// in area 1..nareas.
bool is_in_area(std::int32_t number, std::int32_t area);

// ---- Built-ins -----------------------------------------------------------------------
// The list results are written into `result`.

// Every placed unit 1..njednotek that matches, in increasing order.
void FilterAllUnits(tvalue& result, const tlist* filter);
// The units standing on the area's hexes (each listed once, at its own
// position) that match; humans inside others stand on no hex.
void FilterUnitsInArea(tvalue& result, std::int32_t area, const tlist* filter);
// The placed units whose own position lies outside the area that match.
void FilterUnitsExceptArea(tvalue& result, std::int32_t area, const tlist* filter);
// The numbers of `units` naming an existing unit that matches, in order
// (placed or not, repeats kept).
void UnitFilter(tvalue& result, const tlist* units, const tlist* filter);

// The unit of the list nearest to the hex / to the reference unit; 0 for
// none.  Ties keep the earlier unit.  Humans inside others are skipped,
// except by AllNearestUnitToUnit, which measures them at their container.
std::int32_t NearestUnitToXY(const tlist* units, std::int32_t x, std::int32_t y);
std::int32_t NearestUnitToUnit(const tlist* units, std::int32_t unit);
std::int32_t AllNearestUnitToUnit(const tlist* units, std::int32_t unit);

// The first `count` items ordered by sign times the integer of the parallel
// value (stable); with `single` a copy of the first item of the smallest
// key.  A count of 0 gives the integer 0.
void sort_list_by_list(tvalue& result, const tlist* items, const tlist* values, bool single,
                       std::int32_t sign, std::int32_t count);
// SortListByListAsc / Desc, WorstFromListByList, BestFromListByList: both
// cells read as lists (void empty, a single value as one element) without
// being changed.
void SortListByList(tvalue& result, const tvalue& items, const tvalue& values, bool single,
                    std::int32_t sign);

// Enters the family's routines in the built-in table.
void register_filter_builtins();

}  // namespace script
