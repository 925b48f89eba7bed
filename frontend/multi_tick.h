// What the game clock reads of a running match.  The network layer (a
// later layer than the front end) keeps these values up to date; without a
// match they stay at their start values and nothing reads them.
#pragma once

#include <atomic>
#include <cstdint>

namespace frontend {

// Length of one tick of the match in milliseconds, set by the server (25).
extern std::atomic<std::int32_t> MultiTickLength;
// Ticks whose commands wait in the network queue.
extern std::atomic<std::int32_t> MultiQ;
// The number of the last tick whose commands have arrived; a tick runs only
// when its commands are there.
extern std::atomic<std::int32_t> MultiCommandsUpTo;
// The match has not started yet.
extern std::atomic<bool> MultiWaitForStart;

// True when the commands of the next tick (simulation::tick) are there.
bool MultiWaitForTick();

// The start values again.
void reset_multi_tick();

}  // namespace frontend
