/*
 * Splits the system clock's time into local calendar fields; the C library counts years from 1900
 * and months from 0, hence the two offsets.
 */
#include "foundation/localtime.h"

#include <chrono>
#include <ctime>

namespace foundation {

LocalTime local_time_now() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  LocalTime t;
  if (localtime_r(&now, &parts) == nullptr) return t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  return t;
}

}  // namespace foundation
