/*
 * Turns two readings of a process's kernel and user times into a load figure. The counter keeps
 * the earlier reading, so a result covers the span between two measurements; LastUsage is held per
 * single processor and divided by CoreCount whenever it is returned.
 */
#include "foundation/ucpuusage.h"

#include <algorithm>

#include "foundation/sgettickcount64.h"
#include "platform/cpu.h"

namespace foundation {

TCPUUsageData* wsCreateUsageCounter(std::uint32_t PID) {
  platform::ProcessTimesHandle h = platform::open_process_times(PID);
  if (h == platform::kNoProcessTimes) return nullptr;
  auto* c = new TCPUUsageData;
  c->PID = PID;
  c->Handle = h;
  c->LastUpdateTime = std::uint32_t(GetTickCount32());
  c->LastUsage = 0;
  // Held to 1..255 because the count is stored in a byte and later divides the usage.
  c->CoreCount = std::uint8_t(std::clamp(platform::processor_count(), 1, 255));
  if (!platform::read_process_times(h, c->oldKernel, c->oldUser)) {
    wsDestroyUsageCounter(c);
    return nullptr;
  }
  return c;
}

void wsDestroyUsageCounter(TCPUUsageData* counter) {
  if (!counter) return;
  platform::close_process_times(counter->Handle);
  delete counter;
}

float wsGetCpuUsage(TCPUUsageData* counter) {
  if (!counter) return 0;
  std::uint32_t now = std::uint32_t(GetTickCount32());
  std::uint32_t elapsed = now - counter->LastUpdateTime;  // wraps with the tick count
  if (elapsed < kCpuUsageInterval) return counter->LastUsage / counter->CoreCount;
  counter->LastUpdateTime = now;
  std::int64_t kernel = 0, user = 0;
  if (!platform::read_process_times(counter->Handle, kernel, user))
    return counter->LastUsage / counter->CoreCount;
  std::int64_t used = kernel + user - (counter->oldKernel + counter->oldUser);
  counter->oldKernel = kernel;
  counter->oldUser = user;
  // 100-ns units over milliseconds: 1,250,000 units used in 250 ms give 1,250,000 / 250 / 100 = 50
  // percent of one processor, or 12.5 with four.
  counter->LastUsage = float(double(used) / double(elapsed) / 100.0);
  return counter->LastUsage / counter->CoreCount;
}

}  // namespace foundation
