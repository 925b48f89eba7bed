// Goal preparation of one-hex units (module UMikroSearch, variant 1).
//
// Before the one-hex search expands anything, the set-up inisearch1_goals
// resets the search record and lets the goal routine of the unit's task
// kind mark the hexes where the way may end:
//
//   255      no goal
//   0        goal
//   1..254   substitute goal: a way ending here costs 5 x mark more
//
// A routine either sets a mark (overwrites it) or lowers it (writes only a
// value below the present one).  Marks go to valid map hexes only, except
// where a routine marks a hex's surroundings without that test (the hexes
// around a building, the six neighbours in close combat); even those are
// never written outside the 521 x 400 grid.  A set value above 254 is held
// at 254, so a far ring never turns into a full goal; a lowering to 255 or
// more leaves the mark as it is.
//
// Kinds of goal:
//   - a hex: the hex itself; when it is impassable or held by a fixed
//     obstacle, rings of ever worse substitutes around it
//     (SUBST_TARGET_COUNT rings, SUBST_TARGET_INCR more per ring);
//   - an area: every selected hex of a script area;
//   - a unit: every hex touching its body, occupied or not;
//   - a building: the hexes around it (entrances 10 worse), or its
//     entrances (the hexes around it when it has none);
//   - a vehicle: its boarding hexes, or the pushing place behind it;
//   - a firing position: every hex between the minimum and the maximum
//     reach of the unit's weapon (24 real units more per height step the
//     shooter stands above the target; the last 86 units 5 worse), for
//     direct-fire weapons only where one direction step of the view to the
//     target is free of higher ground, obstacle buildings and, from three
//     rings behind it on, of cover.  The sweep walks the rings of the sight
//     tables outwards and ends after the first ring that yields nothing.
//
// The routines write only goal marks, cilexists, cilx, cily and bestmvpts
// of the record; priprav_cil_tounit1 borrows the cost grid as its visited
// flags and restores it.  Goal routines of the building sites, crates,
// flight, contamination, taming, job search and stepping aside live in
// ai/umikrosearch_goals7.h, ai/umikrosearch_crates.h and ai/umikrosearch_jobs.h.
#pragma once

#include <cstdint>

#include "ai/umikrosearch.h"
#include "world/udatstr_units.h"

namespace ai {

// ---- The set-up --------------------------------------------------------------------

// The one-hex set-up (called by inisearch1): resets the record
// (not for the job kinds '/', '^', '~'), takes the position of the task's
// target unit into the task's target hex, calls the goal routine of the
// task kind and stores the start state, cilx, cily and bestmvpts.  A task
// kind without goals leaves no goal and no start state.
void inisearch1_goals(tsearch& s, world::TKQUnit& unit);

// ---- Goal routines -----------------------------------------------------------------

// Goal (x, y), or the target's position; rings of substitutes round it
// when the unit cannot stand there (impassable, or a fixed obstacle).
void priprav_cil1(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                  const world::TKQUnit* target);
// Every selected hex of script area 1..nareas.
void priprav_cil_area1(tsearch& s, std::int32_t area);
// The hex itself.
void priprav_cil_turn1(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y);
// The six neighbours of (x, y) lowered to value (the hex itself is none);
// cilexists when any mark is lowered.
void priprav_cil_vezmi1(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                        std::int32_t value);
// The hexes around a building lowered to value, its entrances to value + 10.
void priprav_cil_near1(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* building,
                       std::int32_t value);
// The entrances of a building (the hexes around it when it has none) the
// unit can enter; rings round its main hex when none can be.
void priprav_cil_entrance1(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* building);
// Firing positions against a target at (x, y) (the target's position when
// given).
void priprav_cil_att1(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                      std::int32_t value, const world::TKQUnit* target);
// priprav_cil_att1(s, unit, 0, 0, value, target) for one unit against the
// many targets of a job search: what the marking takes from the unit alone
// (its weapon's reach and kind, whether its side sees by fog) is worked out
// once.  The unit, its side's fog and the search record stay while it is
// used.
class tfiringgoals {
 public:
  explicit tfiringgoals(world::TKQUnit& unit);
  void mark(tsearch& s, std::int32_t value, const world::TKQUnit* target);

 private:
  world::TKQUnit& unit_;
  bool close_;          // weapon reach 1
  bool keeps_;          // sweeps against this unit's targets may be kept
  bool direct_;         // a free line of fire needed
  std::int32_t fog_;    // the fog index whose sight counts tell an unseen target; -1 none
  std::int32_t mindostr_, maxdostr_;
  const tsearch* allocated_ = nullptr;  // the record known to hold its arrays
};
// Close-combat positions (weapon reach 1).
void priprav_cil_att1_close(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                            std::int32_t value, const world::TKQUnit* target);
// The boarding hexes of a vehicle: for one of seven or more hexes the six
// hexes two steps out, between the directions; for one of one or two hexes
// every hex touching its body.
void priprav_cil_enter1(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                        const world::TKQUnit* vehicle);
// The pushing place behind a vehicle (0) and its two sides (50).
void priprav_cil_push1(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                       const world::TKQUnit* vehicle);
// Every hex touching the body of the target (of its container for a person
// inside one) lowered to value; returns the number of body hexes.
std::int32_t priprav_cil_tounit1(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* target,
                                 std::int32_t value);

}  // namespace ai
