// Double lasers and time lapsers (the map weapons of module UMikroUtils).
//
// Two double-laser units of one side within `DoubleLaser_max_range` of each
// other hold a beam.  The beam lives in a slot of `LaserPath` of the
// lower-numbered unit: the partner's number and the hexes strictly between
// the two (a shape owned by the slot).  Every hex under a beam counts it in
// `LasersCount` (a byte, held at 255); the simulation asks
// `Unit_is_in_DoubleLaser` in which enemy beam a unit stands.  A slot is
// taken only together with a path: two lasers with no hex between them hold
// no beam, so a slot can never be left taken without hexes to uncount.
//
// A time lapser spreads a field over the rings 2 to its weapon's reach
// around its hex (the hex and its six neighbours stay untouched).  A hex at
// real distance r (one hex step being 86) gets Intensity x 73960 / r^2,
// rounded halves to even, computed in exact integer arithmetic: ten times
// the intensity over the square of the distance in steps.  `TimeShifting`
// holds the sum of the fields; a sum beyond the signed 16-bit range is held
// at -32768 or 32767 (a saturated hex stays strongly slowed rather than
// wrapping round), and `Update_TimeLapsers` rebuilds every level exactly.
// `LapserPlaced` records where a unit's field lies (x = 0: none).
//
// Everything runs on the simulation's thread inside the game tick; nothing
// here draws random numbers or uses floating point.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace world {

// The beam a unit stands in: the laser that holds it and its partner; both
// nullptr for none.
struct TFindLaserPath {
  TKQUnit* obj1 = nullptr;
  TKQUnit* obj2 = nullptr;
};

// ---- Double lasers ---------------------------------------------------------------

// A beam between the two in the first free slot of the lower-numbered one;
// nothing when its four slots are taken or no hex lies between them.
void Link_DoubleLaser(TKQUnit& obj1, TKQUnit& obj2);
// Removes the beams between the two, or with obj2 nullptr every beam of obj1
// (those it holds and those placed double lasers hold with it); with
// DeleteLaser the drawn beams go too.  True when some beam hex was
// uncounted.
bool Unlink_DoubleLaser(TKQUnit& obj1, TKQUnit* obj2, bool DeleteLaser);
// A unit leaving the map or dying: every beam of it removed with its drawing.
void Unlink_DoubleLaser(TKQUnit& unit);
// The drawn beam between the two removed (lower-numbered first).
void Delete_DoubleLaser(TKQUnit* obj1, TKQUnit* obj2);
// Re-makes the beams of a double-laser unit with every other placed double
// laser of its side: linked within range when both are ready.
void Process_DoubleLaser(TKQUnit& obj);
// The enemy beam the unit stands in (result both nullptr for none).  People
// outside units and crates test their hex; vehicles of size 3 and 4 and
// buildings their hex and then their shape, and the first of those hexes
// with a beam over it decides.
void Unit_is_in_DoubleLaser(const TKQUnit* obj, TFindLaserPath& result);

// ---- Time lapsers ----------------------------------------------------------------

// The field level added to a hex at offset (dx, dy) from the centre; 0 for
// the centre itself.
std::int64_t TimeShifting_level(std::int32_t dx, std::int32_t dy, std::int32_t Intensity);
// Adds (removes) a field on the rings 2 to Range around the centre.
void Place_TimeShifting(std::int32_t cilx, std::int32_t cily, std::int32_t Range,
                        std::int32_t Intensity);
void Unplace_TimeShifting(std::int32_t cilx, std::int32_t cily, std::int32_t Range,
                          std::int32_t Intensity);
// Places the unit's field at its hex when it is ready (a building also needs
// a base whose pool has power production), moving one placed elsewhere;
// nothing when it is already placed at that hex.
void Place_TimeLapser(TKQUnit& obj);
// Removes the unit's field, at today's reach and upgrade.
void Unplace_TimeLapser(TKQUnit& obj);
// Re-places the field of a placed vehicle or building; another placed kind
// fails the check "Process_TimeLapser".
void Process_TimeLapser(TKQUnit& obj);
// Every level of the map cleared and every time lapser's field placed anew.
void Update_TimeLapsers();

}  // namespace world
