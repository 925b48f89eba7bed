// Processor usage of a process (module uCpuUsage).
//
// A counter remembers the process's kernel and user times at its last
// measurement; wsGetCpuUsage measures again at most every 250 ms and gives
// the time used since then as a percentage of all processors.  Between
// measurements it returns the last value.  A counter belongs to one thread.
#pragma once

#include <cstdint>

namespace foundation {

struct TCPUUsageData {
  std::uint32_t PID = 0;
  int Handle = -1;               // the process, opened for time queries
  std::int64_t oldUser = 0;      // times at the last measurement, 100-ns units
  std::int64_t oldKernel = 0;
  std::uint32_t LastUpdateTime = 0;  // 32-bit system tick of the last measurement, ms
  float LastUsage = 0;           // percent of one processor
  std::uint32_t Tag = 0;
  std::uint8_t CoreCount = 1;    // processors
};

inline constexpr std::uint32_t kCpuUsageInterval = 250;  // ms between measurements

// A counter for the process, or nullptr when it cannot be opened or its
// times cannot be read.
TCPUUsageData* wsCreateUsageCounter(std::uint32_t PID);
// Closes and frees the counter; nullptr is ignored.
void wsDestroyUsageCounter(TCPUUsageData* counter);
// Percent of all processors used since the last measurement; 0 for nullptr.
float wsGetCpuUsage(TCPUUsageData* counter);

}  // namespace foundation
