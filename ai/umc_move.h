// Move commander (kind 2 of the commander table, ai/umc.h): leads a group
// along waypoints.
//
// Every counted unit (not a driver inside a vehicle, not an empty vehicle)
// walks or drives to its current waypoint `akt_wp`; its `status` runs
//
//   0 new -> 1 moving -> 4 at a waypoint, waiting -> 1 ... -> 2 at the last
//   waypoint -> 10 done (released through RemoveMcUnit)
//
// with 3 (waiting for stragglers, option 1) between 1 and 1.  A waypoint is
// reached on its hex with option 2, else within 5 hexes for a vehicle and
// 3 for anything else.  Drivers follow the group's `wp`.  A unit that leaves
// keeps its place as a 0 entry so that `units` and `unitprops` stay aligned.
// When everybody is done the commander raises McDone (id, 1) and closes
// itself; one without waypoints or units raises McDone (id, 0).
//
// A unit of the group that got stuck (`mczavazi`) makes the commander look
// around it: a hostile unit standing firm there is attacked by the whole
// group, otherwise the group gives up the current waypoint and regroups.  A
// unit standing firm in a moving unit's way (mc_move_reaguj_na_zavazeni) is
// told to wait when friendly, boarded by one of the group's humans when it
// is an empty vehicle (which then joins the group as a unit of this
// commander), or attacked.
//
// Orders are ordinary tasks given as by a player: 'M' (or 'a' with option 6)
// to a waypoint, '4' wait, 'A' attack, 'E' board.
//
// Save block inside SPECS (keyword stream):
//
//   UNITS n
//   ACTIVE akt_wp STATE status POS dosla DISTANCE vzd_dalsi     per entry
//   PATH n
//   x1 y1 ... xn yn
//   ACTIVE wp
//   DISTANCE waitdist
//   RESTRICTS mczavazi                                          when not 0
#pragma once

#include <cstdint>

#include "ai/umc.h"

namespace world {
class TKQUnit;
}

namespace ai {

// The tick routine, called by Mc_tick.
void McMove(std::int32_t slot);
// Called by close_mc after the units are released: frees the unit states.
void DestroyMcMove(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McMove(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS.
void Load_McMove(std::int32_t slot);
// The state of a joining unit at 1-based index (nothing for index 0):
// the group's furthest waypoint (with option 3 the first entry's, 1 for the
// first entry), reached, status 0.  Without unitprops a consistency check
// fails.
void mc_move_init_props(std::int32_t slot, std::int32_t index);
// The commander `id`'s reaction to a busy unit that does not give way to
// its unit: a wait, boarding an empty vehicle or an attack.
void mc_move_reaguj_na_zavazeni(std::int32_t id, world::TKQUnit& unit, world::TKQUnit& blocker);

// ---- Rules, for the tick and its tests ------------------------------------------------

// A human inside a vehicle.
bool is_driver(const world::TKQUnit& unit);
// A human not inside anything who is not an apeman (class type 6).
bool is_mohl_by_nastoupit(const world::TKQUnit& unit);
// A vehicle of manual control without a driver.
bool is_driveable_vehicle(const world::TKQUnit& unit);
// The unit has a task of the kind aimed at the hex / the unit; 'a' also
// matches '^'.
bool ma_ukol_cil(char kind, const world::TKQUnit& unit, std::int32_t x, std::int32_t y);
bool ma_ukol_cilobj(char kind, const world::TKQUnit& unit, const world::TKQUnit* target);
// Some unit of the commander has such a task.
bool ma_nekdo_ukol_cilobj(std::int32_t slot, char kind, const world::TKQUnit* target);
// Appends a task aimed at a hex; puts one aimed at a unit in front.
void zadej_ukol_cil(char kind, world::TKQUnit& unit, std::int32_t x, std::int32_t y);
void zadej_ukol_cilobj(char kind, world::TKQUnit& unit, world::TKQUnit& target);
// A wait task '4' of `time` ticks (0: until a task follows): in front with
// `front`, else replacing the list only when the first task is 'M' or 'a'.
void zadej_ukolcekej(world::TKQUnit& unit, std::int32_t time, bool front);
// Whether a unit moving to a waypoint `distance` hexes away has reached it.
bool mc_move_arrived(bool vehicle, std::int32_t distance, bool through);
// The straggler distance of option 1 (1 means 4); 0 when it is not positive.
std::int32_t mc_move_waitdist(std::int32_t option1);

// What looking around a stuck unit found.
struct McLook {
  std::int32_t result = -1;  // -1 nothing, 1 a friendly blocker, 2 a hostile one
  world::TKQUnit* unit = nullptr;
};
// The hexes around a stuck unit in search order: its own, then per
// direction k three steps out and the two side neighbours of the first two.
McLook prohlidni_okoli(const world::TKQUnit& stuck);
// The whole group attacks the target.
void mc_zadej_ukol_utok(std::int32_t slot, world::TKQUnit& target);

// ---- Script built-in -------------------------------------------------------------------

// McMove (priority, units, options, waypoints): a move commander of the
// units (a vehicle with its driver, a driver with his vehicle, no empty
// vehicles); its id.  No free slot: the error "Mc error!".
std::int32_t builtin_McMove(std::int32_t priority, const tlist* units, const tlist* options,
                            const tlist* waypoints);

}  // namespace ai
