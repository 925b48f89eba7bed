#include "platform/cpu.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>
#include <string>

namespace platform {
namespace {

// Field numbers of /proc/<pid>/stat (1-based, the command name is field 2).
constexpr int kUserTimeField = 14;
constexpr int kSystemTimeField = 15;

bool parse_u64(std::string_view s, std::uint64_t& v) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

// Clock ticks into 100-ns units without overflow for any tick count that fits.
bool ticks_to_100ns(std::uint64_t ticks, std::int64_t per_second, std::int64_t& out) {
  if (per_second <= 0) return false;
  std::uint64_t whole = ticks / std::uint64_t(per_second);
  std::uint64_t part = ticks % std::uint64_t(per_second);
  constexpr std::uint64_t kMax = std::uint64_t(std::numeric_limits<std::int64_t>::max());
  if (whole > kMax / 10000000u) return false;
  std::uint64_t v = whole * 10000000u + part * 10000000u / std::uint64_t(per_second);
  if (v > kMax) return false;
  out = std::int64_t(v);
  return true;
}

}  // namespace

int processor_count() {
  long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1 : (n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(n));
}

ProcessTimesHandle open_process_times(std::uint32_t pid) {
  if (pid == 0) return kNoProcessTimes;
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd < 0 ? kNoProcessTimes : fd;
}

void close_process_times(ProcessTimesHandle handle) {
  if (handle >= 0) ::close(handle);
}

bool read_process_times(ProcessTimesHandle handle, std::int64_t& kernel, std::int64_t& user) {
  if (handle < 0) return false;
  char buf[1024];
  std::size_t got = 0;
  for (;;) {
    ssize_t n = ::pread(handle, buf + got, sizeof buf - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += std::size_t(n);
    if (got == sizeof buf) break;
  }
  long tck = ::sysconf(_SC_CLK_TCK);
  return parse_proc_stat_times(std::string_view(buf, got), tck > 0 ? tck : 100, kernel, user);
}

bool parse_proc_stat_times(std::string_view text, std::int64_t ticks_per_second, std::int64_t& kernel,
                           std::int64_t& user) {
  std::size_t close = text.rfind(')');
  if (close == std::string_view::npos) return false;
  std::string_view rest = text.substr(close + 1);
  int field = 2;  // the command name just ended
  std::uint64_t utime = 0, stime = 0;
  bool have_u = false, have_s = false;
  std::size_t i = 0;
  while (i < rest.size() && !(have_u && have_s)) {
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\n')) ++i;
    std::size_t j = i;
    while (j < rest.size() && rest[j] != ' ' && rest[j] != '\n') ++j;
    if (j == i) break;
    ++field;
    std::string_view word = rest.substr(i, j - i);
    if (field == kUserTimeField) {
      if (!parse_u64(word, utime)) return false;
      have_u = true;
    } else if (field == kSystemTimeField) {
      if (!parse_u64(word, stime)) return false;
      have_s = true;
    }
    i = j;
  }
  if (!have_u || !have_s) return false;
  std::int64_t k = 0, u = 0;
  if (!ticks_to_100ns(stime, ticks_per_second, k) || !ticks_to_100ns(utime, ticks_per_second, u)) return false;
  kernel = k;
  user = u;
  return true;
}

}  // namespace platform
