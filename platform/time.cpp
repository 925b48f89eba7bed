/*
 * Reads the system clocks and sleeps; the functions share no state and need no set-up.
 */
#include "platform/time.h"

#include <time.h>

#include <cerrno>
#include <chrono>

namespace platform {

std::int64_t performance_counter() {
  return std::chrono::steady_clock::now().time_since_epoch().count();
}

std::int64_t performance_frequency() {
  using period = std::chrono::steady_clock::period;
  // With a period of one nanosecond this is 1,000,000,000 ticks per second.
  return period::den / period::num;
}

std::uint64_t tick_count_ms() {
  timespec ts{};
  // Falls back to the monotonic clock where the boot clock cannot be read.
  if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0) ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // Fractions are cut off: 5 s and 250,999,999 ns give 5250.
  return std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
}

void sleep_ms(std::uint32_t ms) {
  timespec deadline{};
  ::clock_gettime(CLOCK_MONOTONIC, &deadline);
  // Sleeping towards a fixed deadline keeps repeated signals from lengthening the wait.
  deadline.tv_sec += ms / 1000;
  deadline.tv_nsec += long(ms % 1000) * 1000000L;
  // The nanoseconds must stay below one second or the sleep call refuses them. From 0.7 s, 1500 ms
  // gives 1 s and 1.2 s of nanoseconds, carried to 2.2 s. One carry is enough, as both parts are
  // below a second.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  // clock_nanosleep returns the error number instead of setting errno.
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

TimeOfDay utc_time_of_day() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm parts{};
  time_t secs = ts.tv_sec;
  ::gmtime_r(&secs, &parts);
  TimeOfDay t;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  // Taken from the same reading as the seconds, so the two always belong together.
  t.millisecond = int(ts.tv_nsec / 1000000L);
  return t;
}

}  // namespace platform
