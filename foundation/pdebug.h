// Debug log channels.
//
// Every part of the system writes diagnostic text to numbered channels.  Each
// channel is a file of its own, debug\LOG_<computer>_<name> under the game
// folder, opened (and emptied) on the first line written to it in a run.
// Lines collect in a per-channel buffer that is written in one system call
// when a flush rule holds: channels 1, 2 and 16 write every line, the others
// when the buffer passes 3900 characters, when the caller asks, or while
// ForceFlush is raised.  One mutex guards all channels; any thread may write.
//
// A process holds the files of its channels: a second process in the same
// game folder leaves them to the first and writes "<name>_<process id>.txt"
// instead.  The first channel file of a run that cannot be opened or
// written (a full disk) is named once on stderr; its lines are dropped.
//
// Channels 11 (VELM) and 16 (CRASH) write whenever logging is enabled; the
// others only with full logging (UseLogsInFinal: the LOG switch or the Log
// setting).  The word "nologs" on the command line silences all of them.
// Numbers 3, 5, 6 and 8 never write; 10, 14 and 15 are reserved.
//
// The module also keeps the tick log of the multiplayer client, saved as
// debug\ticklog.txt at program end, and two message helpers.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

enum TLOGID : std::uint8_t {
  LOG_TentoMusiBytPrvni = 0,
  LOG_UsedFiles = 1,
  LOG_DX = 2,
  LOG_TICKSTATS = 3,
  LOG_ENGINE = 4,
  LOG_MULTI = 5,
  LOG_MULTI1 = 6,
  LOG_MULTI2 = 7,
  LOG_MICRO = 8,
  LOG_PRMEM = 9,
  LOG_VELM = 11,
  LOG_TIMES = 12,
  LOG_GRERROR = 13,
  LOG_CRASH = 16,
  LOG_TentoMusiBytPosledni = 17,
};

// File name part of a channel ("UsedFiles.txt"), empty for the bounds and
// the reserved numbers.
std::string_view LogChannelName(std::uint8_t log_id);

// Module state.  The flags are read without the mutex.
extern std::atomic<bool> LogsEnabled;     // false with "nologs"
extern std::atomic<bool> UseLogsInFinal;  // full logging: LOG switch, [General] Log
extern std::atomic<bool> ForceFlush;      // every line written at once
extern std::atomic<bool> UseTickLog;      // TICKLOG switch
extern std::atomic<int> MultiLogID;       // local player's position in a multiplayer game
extern std::vector<std::string> TickLog;  // lines of the multiplayer tick log (not guarded)

// The computer name read at start (empty when it cannot be read) and the
// host path of the debug folder, with a trailing '/'.
const std::string& ComputerName();
const std::string& ExeDir();

// Whether the parameters hold the word "nologs" (any capitalisation).
bool HasNoLogsWord(std::span<const std::string> params);

// Module start: reads the computer name, decides LogsEnabled from the
// command-line parameters (without the program name), and when enabled
// builds the debug folder and the channel names.  Runs again after
// PDebugDone (tests); the game folder is taken as it is at this call.
void PDebugInit(std::span<const std::string> params);

// Module end: FlushLog, then debug\ticklog.txt from TickLog (always, even
// with "nologs"); closes the channel files.
void PDebugDone();

// Appends S and CR LF to the channel.  Never raises.
void DebugLog(std::uint8_t log_id, std::string_view s, bool do_flush = false);

// Writes out every channel with pending text (each gets one empty line first).
void FlushLog();

// When failed, a task-modal "Warning" box with "WARNING: " + s; returns failed.
bool DebugWarning(bool failed, std::string_view s);

// Ends the process at once with s as its message (shown, and on stderr);
// no finalisation, no flushing; the exit code is non-zero.
[[noreturn]] void ShowFatalErr(std::string_view s);

// File name (host path) of channel 11 for the given MultiLogID: the next
// free sequence number in the debug folder.
std::string GetSyncLostLogName(int multi_log_id);

// s left-padded with '0' to length l.
std::string AddZeros(std::string_view s, int l);

// The master-server game number field (MultiDef.KQSGameID: the number plus
// one, 0 for none), read when channel 11 opens.  The multiplayer subsystem
// sets the source; without one it reads 0.
using KQSGameIDSource = std::uint32_t (*)();
void SetKQSGameIDSource(KQSGameIDSource source);

}  // namespace foundation
