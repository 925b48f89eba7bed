// The shutdown watchdog (module S_AutoShutdownTimer).
//
// SignalAppExit starts it when the client is asked to leave; ZarnInit stops
// it at the end of its teardown.  The watchdog thread adds up the elapsed
// time in 1 ms steps; when shutdown has taken five seconds it writes the
// crash report (without showing it) with the shutdown step in progress
// (LastShutdownThread) and ends the process with the fatal exit code,
// without stopping the main thread first.
#pragma once

#include <atomic>
#include <thread>

namespace foundation {

class TAutoShutdown {
 public:
  // Created running.
  TAutoShutdown();
  // Waits for the thread to end (set NormalExit first).
  ~TAutoShutdown();
  TAutoShutdown(const TAutoShutdown&) = delete;
  TAutoShutdown& operator=(const TAutoShutdown&) = delete;

  // The abort flag, checked after every 1 ms sleep.
  std::atomic<bool> NormalExit{false};

 private:
  void Execute();
  std::thread thread_;
};

// The running watchdog, or none.
extern std::atomic<TAutoShutdown*> AutoShutdown;

// Starts a watchdog and keeps it in AutoShutdown.  While one runs it keeps
// running: the limit counts from the first exit request.
void BeginAutoShutdown();

// When a watchdog runs: sets its NormalExit, waits for its thread, frees it
// and clears AutoShutdown; otherwise nothing.
void AbortAutoShutdown();

// The time a shutdown may take, 5.0 seconds; tests shorten it.
void SetAutoShutdownLimit(double seconds);
double AutoShutdownLimit();

// What the watchdog does before its report: the client restores the
// display mode.  The hooks run on the watchdog's thread, in the order they
// were added.
using DisplayRestoreHook = void (*)();
void AddDisplayRestoreHook(DisplayRestoreHook hook);
void RemoveDisplayRestoreHook(DisplayRestoreHook hook);

// The report text of a hung shutdown.
inline constexpr const char* kAutoShutdownMessage = "AutoShutdown: Zarnfall has taken too long to shutdown. ";

}  // namespace foundation
