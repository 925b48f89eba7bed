#include "platform/affinity.h"

#include <dirent.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

std::uint64_t to_mask(const cpu_set_t& set) {
  std::uint64_t mask = 0;
  for (int cpu = 0; cpu < 64 && cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) mask |= std::uint64_t{1} << cpu;
  return mask;
}

bool thread_mask(pid_t tid, std::uint64_t& mask) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(tid, sizeof set, &set) != 0) return false;
  mask = to_mask(set);
  return true;
}

// The cpuset of the process as it was first asked: later pinning narrows
// the thread masks, not the processors the process may use.
std::uint64_t g_system_mask = 0;
std::once_flag g_system_once;

}  // namespace

bool get_affinity_masks(AffinityMasks& masks) {
  std::call_once(g_system_once, [] {
    std::uint64_t m = 0;
    if (thread_mask(static_cast<pid_t>(getpid()), m)) g_system_mask = m;
  });
  std::uint64_t process = 0;
  if (!thread_mask(static_cast<pid_t>(getpid()), process) || g_system_mask == 0) return false;
  masks.process = process;
  masks.system = g_system_mask;
  return true;
}

bool set_process_affinity(std::uint64_t mask) {
  if (mask == 0) return false;
  AffinityMasks ignored;
  get_affinity_masks(ignored);  // remember the cpuset before narrowing it
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu = 0; cpu < 64; ++cpu)
    if (mask & (std::uint64_t{1} << cpu)) CPU_SET(cpu, &set);
  bool ok = true;
  bool any = false;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
      const pid_t tid = static_cast<pid_t>(std::atoi(entry->d_name));
      any = true;
      if (sched_setaffinity(tid, sizeof set, &set) != 0) ok = false;
    }
    closedir(dir);
  }
  if (!any) ok = sched_setaffinity(0, sizeof set, &set) == 0;
  return ok;
}

std::uint64_t current_thread_affinity() {
  std::uint64_t m = 0;
  thread_mask(static_cast<pid_t>(syscall(SYS_gettid)), m);
  return m;
}

}  // namespace platform
