// The game clock: how many game ticks a frame runs (the tick half of the
// game screen's idle pass).
//
// The clock reads the time and sleeps through foundation::GameTimeSource().
// Each frame:
//
//   paused       next_tick follows the time, so no backlog builds up and
//                the first tick after the pause runs at once
//   tick 0..3    next_tick is the current time: the first ticks never
//                catch up on lost time
//   length       1000 / game_speeds[current_speed] rounded (50, 77, 56,
//                40, 29, 20, 15, 10 ms); a speed outside 0..7 counts as 4;
//                1 with Timedemo; MultiTickLength in a match
//   due ticks    while the time has reached next_tick a tick runs and
//                next_tick moves on by one length (plus the time spent
//                asking for the match's commands); one tick a frame with
//                SynchroTicks or Timedemo; after 16 ticks in one frame the
//                rest of the backlog is dropped
//   match        a tick whose commands have not arrived is not run this
//                frame; while tick < 100 and more than 20 ticks wait in the
//                network queue, further ticks run while their commands are
//                there, until at most 20 wait
//
// Main thread only.
#pragma once

#include <cstdint>

namespace frontend {

// Time (ms of the time source) at which the next tick is due.
extern std::uint64_t next_tick;
// Length of one tick in ms.
extern std::int32_t tick_time;
// Ticks run beyond the first in the current frame.
extern std::int32_t skipped;
// Time after the last tick.
extern std::uint64_t akt_tick;
// The player's pause (the Space key); GamePaused is in game_scroll.h.
extern bool GamePausedByUser;
// While set, the clock only refreshes its timer.
extern bool DisableGameScreenIdle;
// Ticks a match catches up on while its queue is long.
inline constexpr std::int32_t kMultiCatchUpBelowTick = 100;
inline constexpr std::int32_t kMultiQueueLimit = 20;

// Tick length in ms of a speed in single player.
std::int32_t TickTimeOfSpeed(std::int32_t speed);
// The speed shown for a match's tick length: 9 - length div 5.
std::int32_t SpeedOfMultiTickLength(std::int32_t length);

// What one frame of the clock did.
struct TClockFrame {
  bool due = false;            // a tick was due
  std::int32_t ticks_run = 0;
  bool mission_ended = false;  // end_of_mission became set by a tick
};

// The pause rule and the due ticks of one frame (run with the game paused
// it runs none).
TClockFrame RunDueTicks();

// The clock state at its start values.
void reset_game_clock();

}  // namespace frontend
