// The calls the core's modules make upward, registered for a test.
//
// A program's start (and every TestWorld, before its reset_game_state)
// registers the simulation's calls and the script machine's event hearer
// with the world model (world/usimulation_calls.h, world/uscript_events.h),
// and the saves', the script machine's and the AI's calls with the
// simulation (simulation/usaves_calls.h, simulation/uscript_calls.h,
// simulation/uai_calls.h, simulation/ucommander_calls.h).
// A fixture that runs parts of the core without a TestWorld holds a
// CoreLinks so that destruction reaches the task lists and raised events
// reach the machine as in the game.
#pragma once

namespace zarn_testing {

struct CoreLinks {
  CoreLinks();
};

}  // namespace zarn_testing
