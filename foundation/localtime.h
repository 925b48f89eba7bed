// The local date and time of the wall clock, for the time stamps that logs
// and files show.  Game logic never reads it.
#pragma once

#include <cstdint>

namespace foundation {

struct LocalTime {
  std::int32_t year = 2000, month = 1, day = 1;  // month 1..12, day 1..31
  std::int32_t hour = 0, minute = 0, second = 0;
};

// The local time now; 1 January 2000, 0:00:00 when the system cannot tell.
LocalTime local_time_now();

}  // namespace foundation
