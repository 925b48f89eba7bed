// Step and turn preparation (module UMikro): units move one hex at a time.
//
// Whoever decides a move (the going step after the path search, idle
// behaviour, animals, making way) writes a movement or turning code into
// the unit's `activity` and calls `priprav_cinnost`.  It finds the hex the
// unit enters, asks the try-drive tests of world/umikrodata.h what entering
// costs, turns the cost into the phases the step lasts and reserves the
// hex by placing the unit there as well (`nadvou`).  A blocked way makes
// the unit wait and raises its nervousness.
//
//   activity   on entry
//   1..6       a step: classes 1 and 2 the absolute direction + 1, turned
//              here into the code relative to the facing; classes 3, 4, 5
//              already relative: 1 forward-left, 2 forward, 3 forward-right,
//              4 back-right, 5 back, 6 back-left (4..6 reverse)
//   7, 33      turn left by one direction
//   8, 34      turn right by one direction
//   10         switch the movement kind between 5 and 6
//   others     left alone (9, waiting, is prepared where it is set)
//
// Step costs by size class (-1: a unit stands in the way, 0: impassable):
//
//   1  boarding the task's target vehicle 25; a fish (class 20) 25 on free
//      water, else 0; otherwise zkus_jet1
//   2  boarding 75; otherwise zkus_jet1, a crawling human x3 forward and
//      x1.5 (halves to even) backward
//   3  zkus_jet7 from the own hex; x3 / 2 reversing
//   4  zkus_jet10 from the own hex; reversing, tested from the next hex back
//      along the arrival facing, x3 / 2
//   5  zkus_jet19 from the own hex; x3 / 2 reversing
//
// The occupancy tests look at the hexes entered, so a unit of more than one
// hex must be off the map while its step is prepared (the going step lifts
// it; `Unit_go_back` does so itself).  The unit draws no random numbers
// except through a bulldozer's search for an obstacle round it.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// Costs of boarding the vehicle on the next hex and of a fish's water hex.
inline constexpr std::int32_t step_cost_board1 = 25;
inline constexpr std::int32_t step_cost_board2 = 75;
inline constexpr std::int32_t step_cost_fish = 25;

inline constexpr std::int32_t human_turn_phases = 3;
inline constexpr std::int32_t switch_movement_phases = 40;
// Nervousness beyond which a blocked unit gives up its first task, and
// beyond which a move commander hears of it.
inline constexpr std::int32_t nerv_give_up = 400;
inline constexpr std::int32_t nerv_tell_commander = 100;
// Hexes round a bulldozer searched for an obstacle when none is in reach.
inline constexpr std::int32_t bulldozer_barrier_distance = 3;

// The cost of the step that the prepared `activity`, `smerpoh` and
// (`dalsix`, `dalsiy`) describe, by the rules above; `t` the kind of the
// first task ('?' none).  Sets the boarded vehicle's `nastup_vystup`.
std::int32_t step_cost(world::TKQUnit& unit, char t);

// Prepares the activity just written into `activity`: direction, next hex,
// phases and the reservation of the next hex, or a wait when blocked.
void priprav_cinnost(world::TKQUnit& unit);

// True when the unit faces the target already.  Otherwise an idle unit
// starts turning towards it for `PocetFazi` phases (a tiger by a step into
// the neighbouring direction) and the result is false.
bool Change_direction(world::TKQUnit& unit, const world::TKQUnit& target, std::int32_t PocetFazi);

// One step onto the hex behind the unit, facing that way on arrival.
void Unit_go_back(world::TKQUnit& unit);

}  // namespace simulation
