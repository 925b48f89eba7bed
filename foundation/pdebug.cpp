/*
 * Collects diagnostic lines in per-channel buffers and writes them to files that are opened by the
 * first line to pass the filters. PDebugInit must come first, because it builds the channel names:
 * a line that passes the filters before that finds a channel without a name and marks it failed
 * until the next PDebugInit. DebugLog opens, fills and writes a channel; FlushLog goes through
 * DebugLog for what is still pending, and PDebugDone flushes before it closes. An open or write
 * error ends in fail_channel, which drops the pending text. DLMutex guards the channel table and
 * is not recursive, so FlushLog and PDebugDone must not hold it when they call DebugLog.
 */
#include "foundation/pdebug.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "foundation/text.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/shown_text.h"
#include "platform/sysinfo.h"

namespace foundation {

std::atomic<bool> LogsEnabled{true};
std::atomic<bool> UseLogsInFinal{false};
std::atomic<bool> ForceFlush{false};
std::atomic<bool> UseTickLog{false};
std::atomic<int> MultiLogID{0};
std::vector<std::string> TickLog;

namespace {

constexpr int kChannels = 18;
constexpr size_t kFlushThreshold = 3900;

// Failed lasts until close_channels resets the channel, so a bad file is tried once and later
// lines return early.
enum class HandleState { Unopened, Open, Failed };

struct Channel {
  HandleState state = HandleState::Unopened;
  std::FILE* file = nullptr;
  std::string name;    // host path built at start
  std::string opened;  // host path of the file written
  std::string buffer;  // pending text
};

// The channels are never destroyed: a module freed during the program's
// exit (an archive layer still held by a global) may still log.
struct LogState {
  std::mutex DLMutex;
  Channel channels[kChannels];
  std::string computer_name;
  std::string exe_dir;
};
// The references below bind to this one heap object, which is left allocated so that they stay
// valid during exit.
LogState& log_state() {
  static LogState* s = new LogState;
  return *s;
}
std::mutex& DLMutex = log_state().DLMutex;
Channel (&g_channels)[kChannels] = log_state().channels;
std::string& g_computer_name = log_state().computer_name;
std::string& g_exe_dir = log_state().exe_dir;
std::atomic<KQSGameIDSource> g_kqs_game_id{nullptr};

const char* const kChannelNames[kChannels] = {
    "",          "UsedFiles.txt", "DX.txt",   "TickStats.txt", "Engine.txt",  "Multi.txt",
    "Multi1.txt", "Multi2.txt",   "Micro.txt", "prmem.txt",    "",            "velm.txt",
    "times.txt",  "grerror.txt",  "",         "",              "Crash.txt",   "",
};

// Resets names and states as well as files; pending text is discarded, so flush first. The caller
// holds DLMutex.
void close_channels() {
  for (Channel& c : g_channels) {
    if (c.file) std::fclose(c.file);
    c = Channel{};
  }
}

// Decimal integer, 0 when the text does not read as one.
long long read_decimal(std::string_view s) {
  if (s.empty()) return 0;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return 0;
  long long v = 0;
  for (; i < s.size(); ++i) {
    // The bound on v stops the loop before v * 10 could overflow; such a long number counts as 0.
    if (s[i] < '0' || s[i] > '9' || v > 99999999999LL) return 0;
    v = v * 10 + (s[i] - '0');
  }
  return s[0] == '-' ? -v : v;
}

// File of a channel as it is when the channel opens.
std::string open_name(std::uint8_t id) {
  // The id goes after the whole name, extension included: with id 3, "..._Multi2.txt" becomes
  // "..._Multi2.txt_3_.txt". MultiLogID is read only now, so a later change does not move an open
  // channel.
  if (id == LOG_MULTI2) return g_channels[id].name + "_" + std::to_string(MultiLogID.load()) + "_.txt";
  if (id == LOG_VELM) return GetSyncLostLogName(MultiLogID.load());
  return g_channels[id].name;
}

// The first log that fails in a run is named on stderr; its lines, and
// those of any log that fails after it, are lost.
bool g_failure_told = false;

// Called with DLMutex held. Clearing the buffer also keeps FlushLog from seeing this channel as
// pending.
void fail_channel(Channel& c, const std::string& file, int error) {
  if (!g_failure_told) {
    g_failure_told = true;
    std::fprintf(stderr, "Warning: cannot write the log %s (%s); its lines are lost\n",
                 platform::shown_text(file, 4096).c_str(), std::strerror(error));
  }
  if (c.file) std::fclose(c.file);
  c.file = nullptr;
  c.buffer.clear();
  c.state = HandleState::Failed;
}

// A log another process holds (a second client in the same game folder)
// is left to it: this process writes "<name>_<process id>.txt" instead.
std::FILE* open_channel(std::string& file) {
  std::FILE* f = platform::create_held_file(file);
  // Only a file held elsewhere leads to a second name; any other error goes back to the caller
  // with errno intact.
  if (f || errno != EWOULDBLOCK) return f;
  const size_t dot = file.size() >= 4 && equals_nocase(std::string_view(file).substr(file.size() - 4), ".txt")
                         ? file.size() - 4
                         : file.size();
  // Changes the caller's string, so that later error messages name the file really written:
  // "LOG_PC_DX.txt" with process id 412 becomes "LOG_PC_DX_412.txt".
  file = file.substr(0, dot) + "_" + std::to_string(platform::process_id()) + file.substr(dot);
  return platform::create_held_file(file);
}

void write_buffer(Channel& c, const std::string& file) {
  if (c.buffer.empty()) return;
  // A short write may leave errno untouched; clearing it first keeps an older error from being
  // reported, and EIO stands in when none is set.
  errno = 0;
  if (std::fwrite(c.buffer.data(), 1, c.buffer.size(), c.file) != c.buffer.size())
    return fail_channel(c, file, errno ? errno : EIO);
  c.buffer.clear();
}

}  // namespace

std::string_view LogChannelName(std::uint8_t log_id) {
  return log_id < kChannels ? kChannelNames[log_id] : "";
}

const std::string& ComputerName() { return g_computer_name; }
const std::string& ExeDir() { return g_exe_dir; }

bool HasNoLogsWord(std::span<const std::string> params) {
  for (const std::string& p : params)
    if (equals_nocase(p, "nologs")) return true;
  return false;
}

void SetKQSGameIDSource(KQSGameIDSource source) { g_kqs_game_id.store(source); }

void PDebugInit(std::span<const std::string> params) {
  std::lock_guard lock(DLMutex);
  close_channels();
  g_failure_told = false;
  g_computer_name = platform::computer_name().substr(0, 250);
  LogsEnabled = !HasNoLogsWord(params);
  g_exe_dir = platform::host_path("debug") + "/";
  if (!LogsEnabled) return;
  platform::make_dirs("debug");
  // Channels 0 and 17 are left out and reserved numbers have an empty name, so DebugLog refuses
  // them through the empty name test.
  for (int id = 1; id <= 16; ++id) {
    if (kChannelNames[id][0])
      g_channels[id].name = g_exe_dir + "LOG_" + g_computer_name + "_" + kChannelNames[id];
  }
}

void PDebugDone() {
  // Must run before the lock below, since DebugLog takes DLMutex itself.
  FlushLog();
  platform::make_dirs("debug");
  {
    std::ofstream out(platform::host_path("debug\\ticklog.txt"), std::ios::binary | std::ios::trunc);
    for (const std::string& line : TickLog) out << line << "\r\n";
  }
  TickLog.clear();
  std::lock_guard lock(DLMutex);
  close_channels();
}

// The filters run before the lock, so a silenced line costs no mutex. The file opens on the first
// accepted line; text then gathers until one of the flush conditions holds.
void DebugLog(std::uint8_t log_id, std::string_view s, bool do_flush) {
  if (!LogsEnabled.load(std::memory_order_relaxed)) return;
  if (log_id >= kChannels) return;
  if (log_id == LOG_TICKSTATS || log_id == LOG_MULTI || log_id == LOG_MULTI1 || log_id == LOG_MICRO) return;
  if (!UseLogsInFinal.load(std::memory_order_relaxed) && log_id != LOG_VELM && log_id != LOG_CRASH) return;
  std::lock_guard lock(DLMutex);
  // Building strings can run out of memory; the exception ends here and the line may be lost,
  // because logging must not disturb its caller.
  try {
    Channel& c = g_channels[log_id];
    if (c.state == HandleState::Failed) return;
    if (c.state == HandleState::Unopened) {
      if (c.name.empty()) {
        c.state = HandleState::Failed;
        return;
      }
      c.opened = open_name(log_id);
      c.file = open_channel(c.opened);
      if (!c.file) return fail_channel(c, c.opened, errno);
      std::setvbuf(c.file, nullptr, _IONBF, 0);  // one write per flush
      c.state = HandleState::Open;
    }
    c.buffer.append(s);
    c.buffer.append("\r\n");
    if (log_id == LOG_UsedFiles || log_id == LOG_DX || log_id == LOG_CRASH || c.buffer.size() > kFlushThreshold ||
        do_flush || ForceFlush.load(std::memory_order_relaxed))
      write_buffer(c, c.opened);
  } catch (...) {
  }
}

void FlushLog() {
  if (!LogsEnabled.load()) return;
  for (int id = 1; id <= 16; ++id) {
    bool pending;
    {
      // The lock covers only this look at the buffer and is released before DebugLog takes it
      // again.
      std::lock_guard lock(DLMutex);
      pending = !g_channels[id].buffer.empty();
    }
    if (pending) DebugLog(std::uint8_t(id), "", true);
  }
}

bool DebugWarning(bool failed, std::string_view s) {
  if (failed) platform::show_message("Warning", cp1252_to_utf8("WARNING: " + std::string(s)), platform::MessageIcon::Warning);
  return failed;
}

void ShowFatalErr(std::string_view s) { platform::fatal_exit(cp1252_to_utf8(s)); }

std::string AddZeros(std::string_view s, int l) {
  std::string out(s);
  // The test for a positive l comes first because a negative one would turn into a huge size_t.
  // "7" with l = 2 gives "07"; "123" stays as it is, never cut.
  if (l > 0 && out.size() < size_t(l)) out.insert(0, size_t(l) - out.size(), '0');
  return out;
}

// Takes no lock, because DebugLog reaches it through open_name with DLMutex held. The number is
// one above the highest found, so gaps are not refilled: files 00000000 and 00000004 give
// 00000005.
std::string GetSyncLostLogName(int multi_log_id) {
  std::string prefix = "LOG_" + g_computer_name + "_SyncLog_" + AddZeros(std::to_string(multi_log_id), 2) + "_";
  KQSGameIDSource source = g_kqs_game_id.load();
  std::int64_t game_id = source ? std::int64_t(source()) : 0;
  // The source delivers the number plus one, so 8 puts "7_" in front and 0 adds nothing.
  if (game_id > 0) prefix = std::to_string(game_id - 1) + "_" + prefix;
  long long next = 0;
  std::error_code ec;
  // With the error code form, a folder that is absent or unreadable ends the loop instead of
  // throwing, and numbering starts at 0.
  for (std::filesystem::directory_iterator it(g_exe_dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length test comes first, as both substr calls below rely on room for the prefix and
    // ".txt".
    if (name.size() < prefix.size() + 4 || !starts_with_nocase(name, prefix) ||
        !equals_nocase(std::string_view(name).substr(name.size() - 4), ".txt"))
      continue;
    long long n = read_decimal(std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 4));
    next = std::max(next, n + 1);
  }
  return g_exe_dir + prefix + AddZeros(std::to_string(next), 8) + ".txt";
}

}  // namespace foundation
