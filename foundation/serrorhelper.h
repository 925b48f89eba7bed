// The raise hook, the loaded-module list and stack traces.
//
// Every foundation::Exception passes the raise hook when it is constructed,
// on the raising thread.  The hook records the message and a stack trace:
// one line per code address, "ADDRESS module unit-or-source-line", taken
// from the unit map when the program carries one and otherwise from the
// program's debugging information.  While the strict error system is in
// force (start-up and shutdown, or always with forcestricterrorsystem) the
// hook writes the crash report and ends the process at the point of raising.
//
// Processor faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and exceptions
// that leave the program uncaught are recorded the same way, reported, and
// end the process in any mode, since the program cannot go on past them.
// Every such end has a non-zero exit status.
//
// A re-raise of an error recorded earlier (a worker thread's text raised on
// the main thread) sets IgnoreNextErrorStack first, so that the earlier trace
// is kept.  The trace and the message are shared by all threads; the last
// recording wins.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

class Exception;

// Hook state.
extern std::atomic<bool> StrictErrorSystem;       // true at program start
extern std::atomic<bool> ForceStrictErrorSystem;  // the forcestricterrorsystem word
extern std::atomic<bool> IgnoreNextErrorStack;

// The report routine (GenerateErrorLog once the crash report module starts).
using TDoGenerateErrorLog = void (*)(const std::string& s, bool show_message);
extern std::atomic<TDoGenerateErrorLog> DoGenerateErrorLog;

// Message and trace of the last recorded raise.
std::string SErrorMessage();
void SetSErrorMessage(std::string message);
std::vector<std::string> SErrorStackTrace();
void ClearSErrorStackTrace();
std::string LastStackTraceStr();  // the trace lines joined with CR

// Whether a parameter is "forcestricterrorsystem" (any capitalisation).
bool CheckForceStrictErrorSystem(std::span<const std::string> params);

// Module start: strict mode on, the switch read from the parameters, the raise
// hook, the fault and terminate handlers installed, the unit map loaded.
// Module end takes them away again.
void SErrorHelperInit(std::span<const std::string> params);
void SErrorHelperDone();

// The raise hook itself (installed by SErrorHelperInit).
void ErrorRaiseHook(const Exception& e);

// While one is alive on a thread, the errors raised there are handled by
// its owner (input from outside that may be damaged, a conversion whose
// message the owner completes): the hook records them but does not end the
// process in the strict mode of start-up and shutdown.  The
// forcestricterrorsystem switch still ends it at every raise.
class HandledRaises {
 public:
  HandledRaises();
  ~HandledRaises();
  HandledRaises(const HandledRaises&) = delete;
  HandledRaises& operator=(const HandledRaises&) = delete;
};

// Ends the process at once with the fatal exit code; no finalisation.
[[noreturn]] void ForceClose();

// Code addresses of the calling thread's stack: the caller of the function
// that calls GetCallStack, plus `skip` further frames; at most 17.
std::vector<std::uintptr_t> GetCallStack(int skip);
constexpr int kMaxStackAddresses = 17;

// Records a trace of these addresses: rebuilds the module list and replaces
// SErrorStackTrace and LastStackTraceStr.
void GetStackReport2(const std::vector<std::uintptr_t>& addresses);

// One trace line: the address, its module, its unit line or source line.
std::string StackLine(std::uintptr_t address);

// A code address as "%p" writes it: upper-case hexadecimal, all digits of a
// pointer.
std::string FormatAddress(std::uintptr_t address);

// Loaded modules (rebuilt at every recorded trace).
struct TMODULE_INFO {
  std::string Filename;  // without folder, Windows-1252
  std::uintptr_t BaseAddress = 0;
  std::uintptr_t Size = 0;
};
void GetModuleInfo();
std::vector<TMODULE_INFO> LoadedModuleInfo();
// " " and the file name of the module holding address, or empty.
std::string GetModuleAddrInfo(std::uintptr_t address);
// "BASE - LAST name" for the crash report; empty for an index out of range.
std::string GetModuleInfoAsString(size_t index);

// The separate optional error callback (none is installed by the programs).
using TSErrorCallback = void (*)(const std::string& type, const std::string& message);
void SetSErrorCallback(TSErrorCallback callback);
void SError(const std::string& type, const std::string& message);

}  // namespace foundation
