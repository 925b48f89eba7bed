/*
 * Records the message and stack trace of raises, processor faults and uncaught exceptions, and
 * reports the fatal ones. ErrorRaiseHook, on_fault and on_terminate store a trace through
 * GetStackReport2 and a message through SetSErrorMessage, then may pass on to report, which
 * prefers the routine in DoGenerateErrorLog and falls back to a message box. The recorded text and
 * the module list are shared by all threads under g_trace_mutex. That mutex is not recursive, so
 * no function here may call another that locks it while holding it.
 */
#include "foundation/serrorhelper.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/sexemap.h"
#include "foundation/text.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/stacktrace.h"

namespace foundation {

std::atomic<bool> StrictErrorSystem{true};
std::atomic<bool> ForceStrictErrorSystem{false};
std::atomic<bool> IgnoreNextErrorStack{false};
std::atomic<TDoGenerateErrorLog> DoGenerateErrorLog{nullptr};

namespace {

std::mutex g_trace_mutex;  // guards the message, the trace and the module list
std::string g_message;
std::vector<std::string> g_trace;
std::string g_trace_str;
std::vector<TMODULE_INFO> g_modules;
std::atomic<TSErrorCallback> g_serror_callback{nullptr};
// Meaningful only while g_installed is true.
std::terminate_handler g_previous_terminate = nullptr;
bool g_installed = false;

// True while the hook runs on this thread. An Exception constructed by the hook's own work, such
// as the report, then returns at once instead of recursing.
thread_local bool t_in_hook = false;
// A count and not a flag, so that nested guards work: the strict mode applies again only when the
// outermost one is gone.
thread_local int t_handled = 0;  // HandledRaises alive on this thread

std::string utf8(std::string_view cp1252) { return cp1252_to_utf8(cp1252); }

std::vector<std::uintptr_t> call_stack_from(std::uintptr_t pc) {
  return platform::capture_stack_from(pc, kMaxStackAddresses);
}

// The report of a raise in the strict mode, or of a fault or an uncaught
// exception: the report routine, or the message and the trace in a box.
void report(const std::string& message) {
  // The pointer is loaded once, so a change by another thread cannot fall between the test and the
  // call.
  if (TDoGenerateErrorLog routine = DoGenerateErrorLog.load()) {
    try {
      routine(message, true);
      return;
    } catch (const std::exception& e) {
      // A report routine that throws does not lose the error: control falls through to the message
      // box below.
      std::fprintf(stderr, "%s\n", utf8(e.what()).c_str());
    } catch (...) {
    }
  }
  platform::show_message("Error System", utf8(message + "\r\r" + "Stack Trace:" + "\r" + LastStackTraceStr()),
                         platform::MessageIcon::Error);
}

void crash(const std::string& message) {
  DebugLog(LOG_CRASH, "Crash:");
  DebugLog(LOG_CRASH, "-> " + message);
  report(message);
}

std::string describe_fault(const platform::FaultInfo& f) {
  const std::string at = " at address " + FormatAddress(f.pc);
  const std::string_view sig = f.name;
  const std::string tail = std::string(" (") + f.name + ")";
  if (sig == "SIGSEGV") return "Access violation" + at + ", accessing address " + FormatAddress(f.address) + tail;
  if (sig == "SIGBUS") return "Bus error" + at + ", accessing address " + FormatAddress(f.address) + tail;
  if (sig == "SIGFPE") return "Arithmetic fault" + at + tail;
  if (sig == "SIGILL") return "Illegal instruction" + at + tail;
  if (sig == "SIGABRT") return "Program aborted" + at + tail;
  return std::string("Processor fault ") + f.name + at;
}

void on_fault(const platform::FaultInfo& f) {
  const std::string message = describe_fault(f);
  // If building the trace throws, the previous trace stays in place and the fault message is still
  // reported.
  try {
    GetStackReport2(call_stack_from(f.pc));
  } catch (...) {
  }
  SetSErrorMessage(message);
  crash(message);
}

void on_terminate() {
  std::string message = "Unknown Error";
  // A foundation Exception already went through the raise hook, whose trace shows the raising
  // code. For anything else the trace has to be taken here.
  bool recorded = false;
  if (std::exception_ptr ep = std::current_exception()) {
    try {
      std::rethrow_exception(ep);
    } catch (const Exception& e) {
      message = e.message();
      recorded = true;
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
    }
  }
  if (!recorded) {
    try {
      GetStackReport2(GetCallStack(0));
    } catch (...) {
    }
  }
  SetSErrorMessage(message);
  crash(message);
  platform::terminate_self(platform::kExitFatal);
}

}  // namespace

std::string SErrorMessage() {
  std::lock_guard lock(g_trace_mutex);
  return g_message;
}

void SetSErrorMessage(std::string message) {
  std::lock_guard lock(g_trace_mutex);
  g_message = std::move(message);
}

std::vector<std::string> SErrorStackTrace() {
  std::lock_guard lock(g_trace_mutex);
  return g_trace;
}

void ClearSErrorStackTrace() {
  std::lock_guard lock(g_trace_mutex);
  // The joined text is left alone, so LastStackTraceStr still answers after a report has consumed
  // the lines.
  g_trace.clear();
}

std::string LastStackTraceStr() {
  std::lock_guard lock(g_trace_mutex);
  return g_trace_str;
}

// The whole parameter has to match apart from case; a leading dash or slash makes it a different
// word.
bool CheckForceStrictErrorSystem(std::span<const std::string> params) {
  return std::any_of(params.begin(), params.end(),
                     [](const std::string& p) { return lower(p) == "forcestricterrorsystem"; });
}

void SErrorHelperInit(std::span<const std::string> params) {
  StrictErrorSystem = true;
  ForceStrictErrorSystem = CheckForceStrictErrorSystem(params);
  IgnoreNextErrorStack = false;
  // The map is loaded before the hooks go in, so even the first recorded trace can use it.
  SEXEMapInit();
  set_raise_hook(ErrorRaiseHook);
  platform::set_fault_handler(on_fault);
  // Saved only on the first call. A second Init would otherwise store on_terminate as its own
  // predecessor, and SErrorHelperDone would put it back.
  if (!g_installed) g_previous_terminate = std::set_terminate(on_terminate);
  g_installed = true;
}

void SErrorHelperDone() {
  // The hooks come out before the map and the recorded text are dropped, so later raises no longer
  // reach them through the hook.
  set_raise_hook(nullptr);
  platform::set_fault_handler(nullptr);
  if (g_installed) std::set_terminate(g_previous_terminate);
  g_installed = false;
  SEXEMapDone();
  std::lock_guard lock(g_trace_mutex);
  g_message.clear();
  g_trace.clear();
  g_trace_str.clear();
  g_modules.clear();
}

__attribute__((noinline)) void ErrorRaiseHook(const Exception& e) {
  if (t_in_hook) return;  // a raise inside the hook passes it
  t_in_hook = true;
  // Clears the flag on every way out, including when an exception leaves the hook.
  struct Leave {
    ~Leave() { t_in_hook = false; }
  } leave;

  // The exchange tests and clears the flag in one step, so one request skips exactly one trace.
  // The message is still replaced below.
  if (!IgnoreNextErrorStack.exchange(false)) {
    try {
      GetStackReport2(GetCallStack(1));  // from the raising code, past the constructor
    } catch (const std::exception& x) {
      platform::show_message("Error System", utf8(std::string("Error Getting StackTrace.\r\r") + x.what()),
                             platform::MessageIcon::Error);
    }
  }
  SetSErrorMessage(e.message());
  // A live HandledRaises suspends only the strict mode; ForceStrictErrorSystem ends the process
  // regardless of t_handled.
  if ((StrictErrorSystem.load() && t_handled == 0) || ForceStrictErrorSystem.load()) {
    report(SErrorMessage());
    ForceClose();
  }
}

HandledRaises::HandledRaises() { ++t_handled; }
HandledRaises::~HandledRaises() { --t_handled; }

void ForceClose() { platform::terminate_self(platform::kExitFatal); }

__attribute__((noinline)) std::vector<std::uintptr_t> GetCallStack(int skip) {
  // The extra frame skips GetCallStack itself. noinline keeps that frame real, so the count stays
  // right.
  return platform::capture_stack(skip + 1, kMaxStackAddresses);
}

std::string FormatAddress(std::uintptr_t address) {
  // Two digits for each byte and the terminator, 17 characters with 8-byte pointers; 0x4010
  // becomes 0000000000004010.
  char buf[2 * sizeof(std::uintptr_t) + 1];
  std::snprintf(buf, sizeof buf, "%0*llX", int(2 * sizeof(std::uintptr_t)), (unsigned long long)address);
  return buf;
}

std::string StackLine(std::uintptr_t address) {
  std::string line = FormatAddress(address) + GetModuleAddrInfo(address);
  const TEXEMap& map = EXEMAP();
  // When a unit map is present, debugging information is not consulted, even if the map has
  // nothing for this address.
  if (!map.Empty()) {
    const std::uintptr_t base = platform::program_base();
    std::string info;
    // The map is looked up by 32-bit offset from the program base: 0x401234 with base 0x400000
    // looks up 0x1234. Addresses below the base or too far above it get no line information.
    if (address >= base && address - base <= 0xFFFFFFFFu) info = map.GetLineInfo(std::uint32_t(address - base));
    return line + info;
  }
  platform::SourceLocation loc;
  if (platform::resolve_address(address, loc)) {
    line += utf8_to_cp1252(" " + loc.file + ":" + std::to_string(loc.line));
    if (!loc.function.empty()) line += utf8_to_cp1252(" " + loc.function);
  }
  return line;
}

void GetStackReport2(const std::vector<std::uintptr_t>& addresses) {
  // Has to come first, because StackLine finds each address's module in the list rebuilt here.
  GetModuleInfo();
  std::vector<std::string> lines;
  std::string joined;
  for (std::uintptr_t a : addresses) {
    lines.push_back(StackLine(a));
    if (!joined.empty()) joined += '\r';
    joined += lines.back();
  }
  // Locked only now, since StackLine takes the same mutex through GetModuleAddrInfo. Both forms of
  // the trace are replaced together, so they always agree.
  std::lock_guard lock(g_trace_mutex);
  g_trace = std::move(lines);
  g_trace_str = std::move(joined);
}

void GetModuleInfo() {
  std::vector<TMODULE_INFO> list;
  for (const platform::ModuleInfo& m : platform::loaded_modules())
    list.push_back({utf8_to_cp1252(m.file_name), m.base, m.size});
  std::lock_guard lock(g_trace_mutex);
  g_modules = std::move(list);
}

std::vector<TMODULE_INFO> LoadedModuleInfo() {
  std::lock_guard lock(g_trace_mutex);
  return g_modules;
}

std::string GetModuleAddrInfo(std::uintptr_t address) {
  std::lock_guard lock(g_trace_mutex);
  // Comparing the difference with Size avoids forming BaseAddress + Size, which could wrap. Base
  // 0x1000 with size 0x200 holds 0x1000 to 0x11FF.
  for (const TMODULE_INFO& m : g_modules)
    if (m.BaseAddress <= address && address - m.BaseAddress < m.Size) return " " + m.Filename;
  return {};
}

std::string GetModuleInfoAsString(size_t index) {
  std::lock_guard lock(g_trace_mutex);
  if (index >= g_modules.size()) return {};
  const TMODULE_INFO& m = g_modules[index];
  return FormatAddress(m.BaseAddress) + " - " + FormatAddress(m.BaseAddress + m.Size - 1) + " " + m.Filename;
}

void SetSErrorCallback(TSErrorCallback callback) { g_serror_callback.store(callback); }

void SError(const std::string& type, const std::string& message) {
  if (TSErrorCallback cb = g_serror_callback.load()) cb(type, message);
}

}  // namespace foundation
