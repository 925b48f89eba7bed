// Buckets of the unit table by hex (module U_UnitGrid): the spatial
// pre-filter of the searches that look for units near a hex.
//
// The hex array (x 0..520, y 0..399) is cut into squares of 4 x 4 hexes.
// A build walks the unit table once, in number order, and files every unit
// of the table under the square of its xs, ys (positions outside the array
// go to the nearest square of its edge), so each square lists its units in
// increasing number order:
//
//   square_mask[c]      side bits of the units of square c (0: none)
//   slice[c]            where they lie in `units`, for a square holding any
//   units               unit numbers and positions, square by square
//   noted               numbers noted since the build
//
// A build resets only the squares that held units at the one before.
// Until it is released the grid is current.  While it is current, every
// unit that is placed, moved or entered into the table is noted
// (unitgrid_note: the placing and removing of units on the map, the
// creation of units and corpses, the capture of a vehicle under a new
// number, the weapon components that follow their behemoth); until the
// next build, a noted unit is offered to every search within whose
// distance it stands at the time of the search, as long as it stands in
// the square of 4 x 4 hexes where it stood at its last note.  Code that
// moves a unit in another way while the grid is current must note it at
// its new place too (removing and placing note before and after a move).
// A search offers the units that stood within the hex distance at the
// build (looking only at the squares that meet the square of hexes within
// it), merged with the noted ones that stand within it now (found by the
// squares of their last notes, so a search looks only at the noted units
// near it), in increasing
// number order and each once.  So it offers every unit now within the distance, provided
// positions change only through placement, and some more: callers check
// each unit's own state and position.
//
// When the noted units grow past a sixteenth of the table, the next search
// builds the grid afresh, so the cost of a pass stays linear in the units
// and a search looks at few noted units.
// Changing the current map releases the grid.  The grid holds no pointers,
// only unit numbers, so a unit freed while the grid is current leaves
// nothing dangling.
#pragma once

#include <cstdint>
#include <vector>

#include "world/udatstr_units.h"

namespace world {

// Side of a square of the grid, in hexes (a power of two).
inline constexpr int kUnitGridSquare = 4;

// Files the unit table as it stands; the grid becomes current.  Does
// nothing while the grid is switched off.
void unitgrid_build();
// The grid stops being current.
void unitgrid_release();
bool unitgrid_current();

// A unit that was placed, moved or entered into the table: while the grid
// is current it is offered to every search until the next build.  A unit
// outside the table (number not naming it) is never offered.
void unitgrid_note(const TKQUnit& u);

// Appends to `out` the numbers of the units that stood within hex
// distance r of (x, y) at the build and of those noted since that stand
// within it now, in increasing order and each once.  A negative r offers none; nothing
// without a current grid.
void unitgrid_near(std::int32_t x, std::int32_t y, std::int32_t r, std::vector<std::int32_t>& out);

// Which units a search wants: every unit within hex distance `any`, and
// within `sided` those of a side of `sides` (bit unitgrid_side_bit(s) for
// side s) or, with `rated`, those with a target rating of their own for a
// side (unitgrid_rated).  Within `acting` it also wants the units whose
// activity is `activity` at the time of the search (read from the unit
// records, so no note is needed when an activity changes; for act_build,
// the units under construction, from the few records of the grid's list of
// them, which world::activity_build_sets tells it to read again).  A
// negative distance wants none.
struct UnitGridFilter {
  std::int32_t any = -1;
  std::int32_t sided = -1;
  std::uint32_t sides = 0;
  bool rated = false;
  std::int32_t acting = -1;
  std::int32_t activity = 0;
};
std::uint32_t unitgrid_side_bit(std::uint8_t side);
// Some entry of the unit's Nevhodnost_cile is 0 or more.
bool unitgrid_rated(const TKQUnit& u);

// As above, offering the units the filter wants by their side and rating
// at the build, or now for those noted since.  So code that changes the
// side or the target ratings of a unit in the table while the grid is
// current notes the unit (unitgrid_note) after the change.
void unitgrid_near(std::int32_t x, std::int32_t y, const UnitGridFilter& filter, std::vector<std::int32_t>& out);

// Asks the processor to fetch the first two lines of a unit record, which
// hold what the searches over offered units and the walks over the table
// test first (placement, side, position, health, activity, sight counts);
// changes nothing.  They call it a few units ahead of the one they test,
// so the fetches overlap.
inline void unitgrid_prefetch(const TKQUnit* u) {
  if (u == nullptr) return;
  __builtin_prefetch(u);
  __builtin_prefetch(reinterpret_cast<const char*>(u) + 64);
}
// The distance ahead at which the searches prefetch.
inline constexpr std::size_t kUnitPrefetchAhead = 6;

// Switches the grid off (every build does nothing) and on again; on at
// start.  Lets a test or a measurement run the searches over the whole
// table.
void unitgrid_enable(bool on);
bool unitgrid_enabled();

// The grid is current for the lifetime of the scope.
class UnitGridScope {
 public:
  UnitGridScope() { unitgrid_build(); }
  ~UnitGridScope() { unitgrid_release(); }
  UnitGridScope(const UnitGridScope&) = delete;
  UnitGridScope& operator=(const UnitGridScope&) = delete;
};

}  // namespace world
