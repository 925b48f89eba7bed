/*
 * Checks the frame timers against a counter the tests control, then the tick count against a fake
 * source and the system clock. The timers read the counter through a function pointer to a global,
 * so a test sets the global, constructs its timer, and then alternates advancing and refreshing.
 * The tick source is shared by the whole process and has to go back to the system before a later
 * test reads it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "foundation/hirestimer.h"
#include "foundation/sgettickcount64.h"
#include "foundation/ssleep.h"
#include "platform/time.h"

namespace {

using namespace foundation;

// A counter the test moves by hand, in nanoseconds.
std::int64_t g_now = 0;
std::int64_t FakeCounter() { return g_now; }
constexpr std::int64_t kNsPerSec = 1'000'000'000;
// Rounds instead of truncating, so a product that lands just below a whole nanosecond does not
// come out one short.
void Advance(double seconds) { g_now += std::int64_t(std::llround(seconds * 1e9)); }

// Lets a test fill the slice array directly, so averaging can be checked without advancing the
// counter into each pattern.
class SlicedTimer : public THiRes_Timer {
 public:
  SlicedTimer() : THiRes_Timer(FakeCounter, kNsPerSec) {}
  void SetSlices(const std::array<std::int32_t, 10>& s) { FFrameSlices = s; }
};

TEST(HiResTimer, FrameTimeIsClampedToOneSecondWhileLimited) {
  g_now = 5 * kNsPerSec;
  THiRes_SimpleTimer t(FakeCounter, kNsPerSec);
  EXPECT_TRUE(t.LimitTime());
  EXPECT_EQ(t.Frequency(), kNsPerSec);
  Advance(3.0);
  t.Refresh();
  EXPECT_EQ(t.FrameTime(), 1.0L);
  t.SetLimitTime(false);
  Advance(3.0);
  // The previous refresh took 8 s as its new reference although it reported one second. The
  // counter now stands at 11 s, which gives 3 s; a reference moved by the clamped second would
  // give 5 s.
  t.Refresh();
  EXPECT_EQ(t.FrameTime(), 3.0L);
  Advance(0.25);
  t.Refresh();
  EXPECT_EQ(t.FrameTime(), 0.25L);
}

TEST(HiResTimer, CounterGoingBackwardsGivesZero) {
  g_now = 10 * kNsPerSec;
  THiRes_SimpleTimer t(FakeCounter, kNsPerSec);
  g_now -= kNsPerSec;
  t.Refresh();
  EXPECT_EQ(t.FrameTime(), 0.0L);
  Advance(0.5);  // measured from the lower value
  t.Refresh();
  EXPECT_EQ(t.FrameTime(), 0.5L);
}

TEST(HiResTimer, LongFrameClosesSeveralTenths) {
  g_now = 0;
  THiRes_Timer t(FakeCounter, kNsPerSec);
  // 0.35 s holds three whole tenths. The single frame ends up in slice 2, and the remaining 0.05 s
  // stays in the open tenth.
  Advance(0.35);
  t.Refresh();
  EXPECT_EQ(t.FrameSlices()[0], 0);
  EXPECT_EQ(t.FrameSlices()[1], 0);
  EXPECT_EQ(t.FrameSlices()[2], 1);
  EXPECT_EQ(t.Frames(), 0);
  EXPECT_NEAR(double(t.FramesSec()), 0.05, 1e-9);
}

TEST(HiResTimer, CountsFramesPerTenthAndPerSecond) {
  g_now = 0;
  THiRes_Timer t(FakeCounter, kNsPerSec);
  // Six frames in the first tenth.
  for (int i = 0; i < 5; ++i) {
    Advance(0.015);
    t.Refresh();
  }
  // Five frames of 0.015 s reach 0.075 s; this one brings 0.105 s and closes the tenth with six
  // frames.
  Advance(0.03);
  t.Refresh();
  EXPECT_EQ(t.FrameSlices()[0], 6);
  EXPECT_EQ(t.GetFPS(), 6);
  EXPECT_EQ(t.GetAverageFPS(), 60);
  // A steady 50 frames per second for two seconds fills every slice.
  for (int i = 0; i < 100; ++i) {
    Advance(0.02);
    t.Refresh();
  }
  EXPECT_NEAR(t.GetFPS(), 50, 1);
  EXPECT_EQ(t.GetAverageFPS(), t.GetFPS());

  t.ResetRefresh();
  EXPECT_EQ(t.FrameTime(), 0.0L);
  EXPECT_EQ(t.GetFPS(), 0);
  EXPECT_EQ(t.Frames(), 0);
  Advance(0.04);
  t.Refresh();
  EXPECT_NEAR(double(t.FrameTime()), 0.04, 1e-12);
}

// The average is ten times the sum divided by the number of non-empty slices, with slice 0 counted
// even when empty. {1, 2} gives 30 / 2 = 15, and an all-empty array divides by 1, not by 0.
TEST(HiResTimer, AverageFpsExtrapolatesFromFilledTenths) {
  struct Case {
    std::array<std::int32_t, 10> slices;
    std::int32_t fps, average;
  };
  const Case cases[] = {
      {{6, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 6, 60},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {{1, 2, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 15},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 1, 5},     // slice 0 always counts
      {{1, 0, 0, 0, 0, 0, 0, 2, 3, 4}, 10, 25},   // 100 / 4
      {{0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 2, 7},     // 20 / 3
      {{0, 1, 0, 0, 1, 0, 1, 0, 0, 0}, 3, 8},     // 7.5 rounds to even
      {{2, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 5, 12},    // 12.5 rounds to even
      {{6, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 9, 22},    // 22.5 rounds to even
      {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 50, 50},
  };
  g_now = 0;
  SlicedTimer t;
  for (const Case& c : cases) {
    t.SetSlices(c.slices);
    EXPECT_EQ(t.GetFPS(), c.fps);
    EXPECT_EQ(t.GetAverageFPS(), c.average) << c.slices[0] << "," << c.slices[1] << "," << c.slices[2];
  }
}

TEST(HiResTimer, SystemTimerRunsOnTheRealCounter) {
  EXPECT_TRUE(SystemTimer.LimitTime());
  EXPECT_GT(SystemTimer.Frequency(), 0);
  THiRes_Timer t;
  t.ResetRefresh();
  MySleep();
  t.Refresh();
  EXPECT_GE(t.FrameTime(), 0.001L);
  EXPECT_LE(t.FrameTime(), 1.0L);
  EXPECT_GT(StopWatch.Frequency(), 0);
}

std::uint64_t g_ticks = 0;
std::uint64_t FakeTicks() { return g_ticks; }

TEST(TickCount, WithoutA64BitCountItWrapsLikeThe32BitOne) {
  g_ticks = (std::uint64_t(1) << 32) + 5;
  SetSystemTickCount(FakeTicks, false);
  EXPECT_EQ(GetTickCount64(), 5u);
  EXPECT_EQ(GetTickCount32(), 5u);
  SetSystemTickCount(FakeTicks, true);
  EXPECT_EQ(GetTickCount64(), (std::uint64_t(1) << 32) + 5);
  EXPECT_EQ(GetTickCount32(), 5u);
  // Puts the system source back; the next test compares against the real clock.
  SetSystemTickCount(nullptr, true);
}

TEST(TickCount, FollowsTheSystemClock) {
  std::uint64_t a = GetTickCount64();
  std::uint64_t sys = platform::tick_count_ms();
  EXPECT_LE(a, sys);
  EXPECT_GT(a, 0u);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) MySleep();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
  // One millisecond of slack, as the tick count and steady_clock need not step together.
  EXPECT_GE(GetTickCount64(), a + 4);
}

TEST(TickCount, UtcTimeOfDayIsInRange) {
  platform::TimeOfDay t = platform::utc_time_of_day();
  EXPECT_GE(t.hour, 0);
  EXPECT_LE(t.hour, 23);
  EXPECT_GE(t.minute, 0);
  EXPECT_LE(t.minute, 59);
  EXPECT_GE(t.second, 0);
  // 60 admits a leap second.
  EXPECT_LE(t.second, 60);
  EXPECT_GE(t.millisecond, 0);
  EXPECT_LE(t.millisecond, 999);
}

}  // namespace
