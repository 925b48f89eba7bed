// Facts about the machine, for logs and crash reports.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The computer's host name; empty when it cannot be read.
std::string computer_name();

struct OsFacts {
  std::string sysname;      // uname: "Linux"
  std::string release;      // "6.1.0-18-amd64"
  std::string version;      // "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"
  std::string machine;      // "x86_64"
  std::string pretty_name;  // /etc/os-release PRETTY_NAME, empty when missing
  std::string os_id;        // ID
  std::string os_version;   // VERSION_ID
  int kernel_major = 0;     // numbers at the start of release
  int kernel_minor = 0;
  int kernel_patch = 0;
};

// Read once, on the first call.
const OsFacts& os_facts();

// Parses the text of an os-release file into `facts` (PRETTY_NAME, ID,
// VERSION_ID; quotes and backslash escapes undone).
void parse_os_release(std::string_view text, OsFacts& facts);

// Total physical memory in bytes (/proc/meminfo MemTotal); 0 when unknown.
std::uint64_t physical_memory_bytes();

// The process's heap as the C allocator sees it: bytes handed out (the
// arena's chunks in use and the blocks mapped on their own) and bytes it
// holds from the system without handing them out.
struct HeapFacts {
  std::uint64_t allocated = 0;
  std::uint64_t overhead = 0;
};
HeapFacts heap_facts();

struct CpuFacts {
  bool readable = false;  // /proc/cpuinfo could be read
  std::string name;       // model name of the first processor
  int nominal_mhz = 0;    // its maximum clock, else its reported clock
};

CpuFacts cpu_facts();

// The clock the processors run at now, in MHz: the largest reported by the
// system; measured with the time-stamp counter (two 500 ms runs, the larger)
// where the system reports none.  0 when neither is possible.
int current_cpu_mhz();

}  // namespace platform
