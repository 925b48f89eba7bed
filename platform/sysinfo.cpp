/*
 * Gathers facts about the machine from uname, small system text files and the C library, turning
 * to a second source in several places where the first gives nothing. Files are read whole by
 * read_text and then taken apart: for_each_cpuinfo_field serves both processor functions,
 * parse_os_release serves os_facts. Only os_facts keeps its answer; the other queries read afresh
 * on each call.
 */
#include "platform/sysinfo.h"

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform {
namespace {

std::string read_text(const char* path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  // ok tells whether the file opened, so an empty file gives true with an empty text.
  ok = bool(in);
  if (!ok) return {};
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return std::string(s.substr(b, e - b));
}

// "key : value" lines of /proc/cpuinfo, one processor block after another.
template <class F>
void for_each_cpuinfo_field(const std::string& text, F&& f) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    // Skips the blank lines between processor blocks. Splitting at the first colon leaves later
    // ones in the value.
    if (colon == std::string::npos) continue;
    f(trim(std::string_view(line).substr(0, colon)), trim(std::string_view(line).substr(colon + 1)));
  }
}

// 0 stands for a file that cannot be opened as well as for text that does not start with a number.
int read_int_file(const char* path) {
  bool ok = false;
  std::string t = read_text(path, ok);
  if (!ok) return 0;
  return std::atoi(t.c_str());
}

OsFacts read_os_facts() {
  OsFacts f;
  struct utsname u;
  if (::uname(&u) == 0) {
    f.sysname = u.sysname;
    f.release = u.release;
    f.version = u.version;
    f.machine = u.machine;
    // Scanning stops at the first mismatch: "6.1.0-18-amd64" gives 6, 1, 0, while "6.1-rc2" leaves
    // the patch number at 0.
    std::sscanf(u.release, "%d.%d.%d", &f.kernel_major, &f.kernel_minor, &f.kernel_patch);
  }
  bool ok = false;
  std::string text = read_text("/etc/os-release", ok);
  if (!ok) text = read_text("/usr/lib/os-release", ok);
  if (ok) parse_os_release(text, f);
  return f;
}

}  // namespace

std::string computer_name() {
  char buf[256] = {};
  // The last byte is held back and stays zero, so a name that fills the buffer is still
  // terminated.
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

const OsFacts& os_facts() {
  // A local static is initialised once even when several threads make the first call together.
  static const OsFacts facts = read_os_facts();
  return facts;
}

// Keys that do not occur leave their fields as they were; of a repeated key the last one wins.
void parse_os_release(std::string_view text, OsFacts& facts) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    std::string raw = line.substr(eq + 1), value;
    char quote = (!raw.empty() && (raw[0] == '"' || raw[0] == '\'')) ? raw[0] : 0;
    for (size_t i = quote ? 1 : 0; i < raw.size(); ++i) {
      char c = raw[i];
      // Text after the closing quote is dropped: "12" followed by a remark gives 12.
      if (quote && c == quote) break;
      // A backslash makes the next character literal, even a quote, except within single quotes,
      // where it is ordinary. One at the very end is kept.
      if (c == '\\' && quote != '\'' && i + 1 < raw.size()) c = raw[++i];
      value += c;
    }
    if (key == "PRETTY_NAME") facts.pretty_name = value;
    else if (key == "ID") facts.os_id = value;
    else if (key == "VERSION_ID") facts.os_version = value;
  }
}

std::uint64_t physical_memory_bytes() {
  bool ok = false;
  std::string text = read_text("/proc/meminfo", ok);
  if (ok) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      unsigned long long kb = 0;
      // The blank in the format matches any run of padding. A value of 16384 kB returns 16777216
      // bytes.
      if (std::sscanf(line.c_str(), "MemTotal: %llu kB", &kb) == 1) return std::uint64_t(kb) * 1024;
    }
  }
  // sysconf answers -1 for an unknown value, so the signs are checked before the conversion to
  // unsigned.
  long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? std::uint64_t(pages) * std::uint64_t(page) : 0;
}

HeapFacts heap_facts() {
  // uordblks leaves out blocks mapped on their own, which hblkhd counts, hence the sum. The fields
  // are size_t, so large heaps do not wrap.
  const struct mallinfo2 m = ::mallinfo2();
  return {std::uint64_t(m.uordblks) + std::uint64_t(m.hblkhd), std::uint64_t(m.fordblks)};
}

CpuFacts cpu_facts() {
  CpuFacts c;
  bool ok = false;
  std::string text = read_text("/proc/cpuinfo", ok);
  if (!ok) return c;
  c.readable = true;
  double reported = 0;
  int blocks = 0;
  for_each_cpuinfo_field(text, [&](const std::string& key, const std::string& value) {
    if (key == "processor") ++blocks;
    // From the second "processor" line on everything is ignored, so name and clock describe the
    // first processor.
    if (blocks > 1) return;
    if (c.name.empty() && (key == "model name" || key == "Model" || key == "cpu model" || key == "uarch"))
      c.name = value;
    if (key == "cpu MHz" && reported == 0) reported = std::atof(value.c_str());
  });
  // The file counts in kHz: 3600000 becomes 3600 MHz. If it yields 0, the clock from /proc/cpuinfo
  // is used.
  int max_khz = read_int_file("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  c.nominal_mhz = max_khz > 0 ? int(std::lround(max_khz / 1000.0)) : int(std::lround(reported));
  return c;
}

int current_cpu_mhz() {
  bool ok = false;
  std::string text = read_text("/proc/cpuinfo", ok);
  double best = 0;
  if (ok) {
    for_each_cpuinfo_field(text, [&](const std::string& key, const std::string& value) {
      if (key == "cpu MHz") best = std::max(best, std::atof(value.c_str()));
    });
  }
  if (best <= 0) {
    for (int cpu = 0; cpu < 4096; ++cpu) {
      std::string path = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/cpufreq/scaling_cur_freq";
      // Processors are numbered from 0, and the first one without a readable file ends the search.
      if (::access(path.c_str(), R_OK) != 0) break;
      best = std::max(best, read_int_file(path.c_str()) / 1000.0);
    }
  }
  if (best > 0) return int(std::lround(best));
#if defined(__x86_64__) || defined(__i386__)
  // Reached only when no clock was reported; the two runs hold the caller for a little over a
  // second.
  double larger = 0;
  for (int run = 0; run < 2; ++run) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto c0 = std::chrono::steady_clock::now();
    unsigned long long t0 = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    unsigned long long t1 = __rdtsc();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - c0).count();
    // Ticks per microsecond are MHz: 1500000000 ticks in 500000 microseconds make 3000.
    if (us > 0) larger = std::max(larger, double(t1 - t0) / us);
  }
  return int(std::lround(larger));
#else
  return 0;
#endif
}

}  // namespace platform
