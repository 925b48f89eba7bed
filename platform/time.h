// Clocks and sleeping.
//
// The performance counter is the monotonic clock at its full resolution; the
// tick count is milliseconds since the system started, counting time spent
// suspended.  Both are safe to read from any thread.
#pragma once

#include <cstdint>

namespace platform {

// Monotonic high-resolution counter and its ticks per second.
std::int64_t performance_counter();
std::int64_t performance_frequency();

// Milliseconds since the system started.
std::uint64_t tick_count_ms();

// Sleeps for at least `ms` milliseconds; a signal does not cut it short.
void sleep_ms(std::uint32_t ms);

// The wall-clock time of day in UTC.
struct TimeOfDay {
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..59 (60 in a leap second)
  int millisecond = 0;  // 0..999
};
TimeOfDay utc_time_of_day();

}  // namespace platform
