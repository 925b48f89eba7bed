/*
 * Turns elapsed time into game ticks. RunDueTicks compares the clock with next_tick, runs ticks
 * until it has caught up or a limit stops it, and reports the outcome in a TClockFrame. The
 * schedule lives in globals that carry over from frame to frame.
 */
#include "frontend/game_clock.h"

#include <cmath>

#include "foundation/global.h"
#include "foundation/hirestimer.h"
#include "foundation/timesource.h"
#include "frontend/game_scroll.h"
#include "frontend/mainwnd.h"
#include "frontend/multi_tick.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "world/udatstr_globals.h"

namespace frontend {

std::uint64_t next_tick = 0;
std::int32_t tick_time = 29;
std::int32_t skipped = 0;
std::uint64_t akt_tick = 0;
bool GamePausedByUser = false;
bool DisableGameScreenIdle = false;

namespace {

constexpr std::int32_t kDefaultSpeed = 4;
constexpr std::int32_t kLastWarmUpTick = 3;
constexpr std::uint32_t kMultiIdleSleepMs = 10;
constexpr std::int32_t kFastFrameRate = 200;

void count_tick() {
  if (FPSTimer) FPSTimer->RefreshTick(false);
}

std::int32_t frame_tick_time() {
  if (foundation::Timedemo) return 1;
  if (world::Multiplayer) return MultiTickLength.load();
  return TickTimeOfSpeed(world::current_speed);
}

// Runs one tick; true when it ended the mission.
bool run_tick(TClockFrame& frame) {
  simulation::DoGameTick();
  ++frame.ticks_run;
  if (world::end_of_mission != 0) {
    frame.mission_ended = true;
    return true;
  }
  return false;
}

}  // namespace

std::int32_t TickTimeOfSpeed(std::int32_t speed) {
  if (speed < 0 || speed > 7) speed = kDefaultSpeed;
  const std::int32_t per_second = world::game_speeds[speed];
  // Keeps the division below from meeting zero; a rate of 35 gives 28.57, rounded to 29 ms.
  if (per_second <= 0) return 1000;
  return static_cast<std::int32_t>(std::nearbyint(1000.0 / per_second));
}

std::int32_t SpeedOfMultiTickLength(std::int32_t length) { return 9 - length / 5; }

TClockFrame RunDueTicks() {
  TClockFrame frame;
  foundation::TTimeSource& clock = foundation::GameTimeSource();
  if (GamePaused) {
    next_tick = clock.NowMs();
    return frame;
  }
  // Sleeping does not end the frame: the loop below reads the clock again, so a tick that came due
  // meanwhile still runs.
  if (clock.NowMs() < next_tick) {
    if (world::Multiplayer)
      clock.SleepMs(kMultiIdleSleepMs);
    else if (foundation::SystemTimer.GetAverageFPS() >= kFastFrameRate)
      clock.SleepMs(1);
  }
  if (simulation::tick <= kLastWarmUpTick) {
    next_tick = clock.NowMs();
    skipped = 0;
  }
  tick_time = frame_tick_time();
  frame.due = clock.NowMs() >= next_tick;
  while (clock.NowMs() >= next_tick) {
    count_tick();
    const std::uint64_t asked = clock.NowMs();
    // Leaving here keeps next_tick unchanged, so the same tick is asked for again next frame; due
    // is then true although ticks_run may be 0.
    if (world::Multiplayer && !MultiWaitForTick()) break;
    // Time spent waiting for commands is added so that it does not count as backlog: 1000 with a
    // 29 ms tick and a 5 ms wait becomes 1034.
    next_tick += static_cast<std::uint64_t>(tick_time) + (clock.NowMs() - asked);
    if (run_tick(frame)) return frame;
    // These extra ticks leave next_tick and skipped alone. With 25 queued, up to five more run.
    if (world::Multiplayer) {
      // Each tick run takes one off the queue that was waiting.
      for (std::int32_t extra = MultiQ.load() - kMultiQueueLimit;
           extra > 0 && simulation::tick < kMultiCatchUpBelowTick && MultiWaitForTick(); --extra)
        if (run_tick(frame)) return frame;
    }
    akt_tick = clock.NowMs();
    if (clock.NowMs() < next_tick || foundation::SynchroTicks || foundation::Timedemo) break;
    // The limit trips after max_skipped + 1 ticks, and moving next_tick to now discards the
    // remaining backlog.
    if (++skipped > world::max_skipped) {
      next_tick = clock.NowMs();
      break;
    }
  }
  skipped = 0;
  return frame;
}

void reset_game_clock() {
  next_tick = 0;
  tick_time = TickTimeOfSpeed(kDefaultSpeed);
  skipped = 0;
  akt_tick = 0;
  GamePausedByUser = false;
  DisableGameScreenIdle = false;
}

}  // namespace frontend
