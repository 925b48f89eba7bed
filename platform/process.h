// Ending the process, starting other programs, and processor faults.
//
// A program that fails ends with a non-zero exit code so that scripts and the
// server manager see it: fatal_exit() shows its message (a message box when a
// display exists, always on stderr) and ends with kExitFatal; terminate_self()
// ends at once with the given code.  Neither runs finalisation, destructors
// of globals or stdio flushing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Exit code of every fatal end: fatal messages, crash reports in the strict
// error mode, the shutdown watchdog.
constexpr int kExitFatal = 3;

// Shows the UTF-8 message and ends the process with `code`.
[[noreturn]] void fatal_exit(std::string_view message, int code = kExitFatal);

// Ends the process at once.
[[noreturn]] void terminate_self(int code);

// The id of the running process.
int process_id();

// The running program's file (host path) and its command-line arguments
// without the program name, as the system passed them.
std::string program_path();
std::vector<std::string> command_line_args();

// Starts `program` (looked up in PATH when it has no '/') with `args`,
// without a shell, in a session of its own, with stdin/stdout/stderr on
// /dev/null; does not wait.  False when it could not be started.
bool spawn_detached(const std::string& program, const std::vector<std::string>& args);

// Opens a file in the user's program for its type (xdg-open), when a display
// exists.  False when there is no display or xdg-open cannot be started.
bool shell_open(const std::string& host_path);

// A processor fault or abort signal caught on the faulting thread.
struct FaultInfo {
  int signal = 0;
  const char* name = "";        // "SIGSEGV", ...
  std::uintptr_t pc = 0;        // instruction at fault
  std::uintptr_t address = 0;   // faulting data address (SIGSEGV, SIGBUS), else 0
};

// Called on an alternate stack of its own; when it returns, the signal's
// default action ends the process (a status the parent sees as that signal).
using FaultHandler = void (*)(const FaultInfo&);

// Catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT; nullptr restores the
// previous handlers.  Any thread that faults runs the handler once; a second
// fault while it runs ends the process by the default action.
void set_fault_handler(FaultHandler handler);

}  // namespace platform
