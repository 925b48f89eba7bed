/*
 * Turns readings of a tick counter into frame times and frame rates. Each refresh takes the ticks
 * since the last one; the frame timer sums them and moves its frame count into ten slices, which
 * both rate methods read.
 */
#include "foundation/hirestimer.h"

#include "platform/time.h"

namespace foundation {

THiRes_Timer SystemTimer;
THiRes_StopWatch StopWatch;

THiRes_SimpleTimer::THiRes_SimpleTimer(CounterFn counter, std::int64_t frequency)
    : FCounter(counter ? counter : &platform::performance_counter),
      FFrequency(frequency > 0 ? frequency : platform::performance_frequency()),
      FTime(FCounter()) {}

std::int64_t THiRes_SimpleTimer::ReadCounter() const { return FCounter(); }

void THiRes_SimpleTimer::Refresh() {
  std::int64_t t = ReadCounter();
  if (t < FTime) FTime = t;
  FFrameTime = static_cast<long double>(t - FTime) / static_cast<long double>(FFrequency);
  FTime = t;
  if (FLimitTime && FFrameTime > 1.0L) FFrameTime = 1.0L;
}

void THiRes_SimpleTimer::ResetRefresh() {
  Reset();
  FTime = ReadCounter();
  FFrameTime = 0;
}

void THiRes_Timer::Refresh() {
  THiRes_SimpleTimer::Refresh();
  ++FFrames;
  FFramesSec += FFrameTime;
  // A long frame closes several slices: 0.25 s on an empty sum stores 1, then 0, and leaves 0.05.
  while (FFramesSec >= 0.1L) {
    FFramesSec -= 0.1L;
    for (int i = 9; i > 0; --i) FFrameSlices[i] = FFrameSlices[i - 1];
    FFrameSlices[0] = FFrames;
    FFrames = 0;
  }
}

void THiRes_Timer::Reset() {
  FFrames = 0;
  FFramesSec = 0;
  FFrameSlices.fill(0);
}

std::int32_t THiRes_Timer::GetFPS() const {
  std::int32_t sum = 0;
  for (std::int32_t v : FFrameSlices) sum += v;
  return sum;
}

std::int32_t THiRes_Timer::GetAverageFPS() const {
  // Starts at 1 for slice 0, even an empty one, so the divisor is never zero.
  std::int64_t count = 1;
  for (int i = 1; i < 10; ++i)
    if (FFrameSlices[i] != 0) ++count;
  // sum / (count / 10), rounded exactly: halves go to the even neighbour.
  std::int64_t num = std::int64_t(GetFPS()) * 10;
  std::int64_t q = num / count, r = num % count;
  if (r < 0) {
    r += count;
    --q;
  }
  // With 7 frames and a count of 4, 70 / 4 gives 17 remainder 2, an exact half, so the odd 17
  // becomes 18.
  if (2 * r > count || (2 * r == count && (q & 1) != 0)) ++q;
  return std::int32_t(q);
}

THiRes_StopWatch::THiRes_StopWatch()
    : FFrequency(platform::performance_frequency()), FTime(platform::performance_counter()) {}

}  // namespace foundation
