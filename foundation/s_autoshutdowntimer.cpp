#include "foundation/s_autoshutdowntimer.h"

#include "foundation/globaldec.h"
#include "foundation/hooklist.h"
#include "foundation/serrorlog.h"
#include "platform/process.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

namespace foundation {

std::atomic<TAutoShutdown*> AutoShutdown{nullptr};

namespace {
std::atomic<double> g_limit{5.0};
std::mutex g_start_lock;  // BeginAutoShutdown and AbortAutoShutdown
HookList<DisplayRestoreHook> g_display_restore;
}  // namespace

void AddDisplayRestoreHook(DisplayRestoreHook hook) { g_display_restore.add(hook); }
void RemoveDisplayRestoreHook(DisplayRestoreHook hook) { g_display_restore.remove(hook); }

void SetAutoShutdownLimit(double seconds) { g_limit = seconds; }
double AutoShutdownLimit() { return g_limit; }

TAutoShutdown::TAutoShutdown() : thread_([this] { Execute(); }) {}

TAutoShutdown::~TAutoShutdown() {
  if (thread_.joinable()) thread_.join();
}

void TAutoShutdown::Execute() {
  // NormalExit is false from construction: clearing it here would lose an
  // abort that came before the thread first ran.
  using clock = std::chrono::steady_clock;
  double sum = 0;
  auto last = clock::now();
  const double limit = g_limit;
  while (sum < limit && !NormalExit) {
    const auto now = clock::now();
    // Each step counts at most one second, as the frame timer clamps it.
    sum += std::min(1.0, std::chrono::duration<double>(now - last).count());
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (NormalExit) return;

  std::string last_thread = LastShutdownThread.get();
  if (!last_thread.empty()) {
    last_thread = "Last thread was " + last_thread;
    LastShutdownThread.set(last_thread);
  }
  try {
    g_display_restore.run();
    GenerateErrorLog(kAutoShutdownMessage + last_thread, false);
  } catch (...) {
    // The process ends below whatever the report did.
  }
  platform::terminate_self(platform::kExitFatal);
}

void BeginAutoShutdown() {
  std::lock_guard<std::mutex> lock(g_start_lock);
  if (AutoShutdown.load()) return;
  AutoShutdown = new TAutoShutdown;
}

void AbortAutoShutdown() {
  std::lock_guard<std::mutex> lock(g_start_lock);
  TAutoShutdown* watchdog = AutoShutdown.exchange(nullptr);
  if (!watchdog) return;
  watchdog->NormalExit = true;
  delete watchdog;
}

}  // namespace foundation
