// The per-tick steps and the closings of the unit activities (module
// UMikro), run by the unit step of the activity cycle
// (simulation/umikro_activity.h).
//
// Every tick the unit step runs `activity_step` for the unit's current
// activity after the task executor; most steps only count a phase
// (`faze` + 1).  When `faze` has reached `nfazi` at the start of a unit
// step, `dokonci_cinnost` closes the activity: usually the unit becomes
// idle, but a closing may start a follow-up activity, restart a loop
// (staying invisible, hacking, capturing, contaminating, the rocket's
// ignition) or carry out what the activity was for.  The building work
// (simulation/umikro_production.h) is asked first in both and, when it
// owns the activity, the rules here do not run.
//
// A step to a neighbouring hex (activities 1 to 6) begins with the unit on
// two hexes: the step preparation (simulation/umikro_steps.h) placed it on
// the hex it enters as well (`nadvou`, `dalsix`, `dalsiy`, `dalsismer`).
// Past the middle of the step, faze > (nfazi + 1) / 2, the unit is taken
// off both, moves, and is put back on the new hex alone.  Whatever ends a
// step otherwise (a closing before the middle, another activity written
// over it) takes the reservation back, so that after every step and every
// closing only the hexes a unit stands on name it:
//
//   step of nfazi 10:  faze 1..5  on A and B (B reserved)
//                      faze 6     off both, onto B alone
//                      faze 10    closed at the next unit step
//
// Random draws: only the closing of a lying mastodon draws, once
// (rand_cinnosti(1000)), when it has neither tasks nor rider.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// What the step asks of the rest of the unit step.
enum class ActivityStep {
  done,          // the unit step goes on
  rest_skipped,  // the unit step ends here
};

// The per-tick step of the unit's activity.
ActivityStep activity_step(world::TKQUnit& unit);
// The closing of an activity whose phases are done.
void dokonci_cinnost(world::TKQUnit& unit);

// The unit's reservation of the hex it was stepping into taken back
// (`nadvou` cleared); nothing when it holds none.
void take_back_next_hex(world::TKQUnit& unit);

// Phases of the hacking and contamination cycles, the rocket's ignition
// and the builder's wait, and what each cycle adds up.
inline constexpr std::int32_t hack_cycle_phases = 10;
inline constexpr std::int32_t hack_cycle_gain = 10;
inline constexpr std::int32_t contaminate_cycle_phases = 20;
inline constexpr std::int32_t contaminate_cycle_gain = 20;
inline constexpr std::int32_t rocket_cycle_phases = 20;
inline constexpr std::int32_t rocket_cycle_gain = 20;
inline constexpr std::int32_t builder_wait_phases = 20;
inline constexpr std::int32_t builder_wait_gain = 20;
inline constexpr std::int32_t builder_wait_limit = 175;
inline constexpr std::int32_t invisible_cycle_phases = 10;
inline constexpr std::int32_t push_phases = 100;
// A capture cycle longer than this restarts one phase shorter.
inline constexpr std::int32_t capture_min_cycle = 50;

}  // namespace simulation
