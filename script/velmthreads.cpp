/*
 * Drives the script threads once per tick: due triggers start threads, waits move on by one step,
 * then the threads that are free to go run. While an exclusive thread is set, no periodic trigger
 * starts and only that thread waits or runs. A breakpoint stop skips the triggers and waits and
 * continues from the held thread.
 */
#include "script/velmthreads.h"

#include <limits>
#include <string>

#include "simulation/ucommander_calls.h"
#include "foundation/pdebug.h"
#include "script/velmcompile.h"
#include "script/velminterpret.h"
#include "script/velmobjectives.h"
#include "script/velmprocessor.h"
#include "simulation/gameengine.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

namespace script {

namespace {

// The thread stopped at a breakpoint by the editor's script debugger.
tmythread* breaked = nullptr;

// A held thread with a wait still pending does not count as stopped, so ticks proceed normally
// until that wait has run out.
bool stopped_at_breakpoint() { return breaked != nullptr && breaked->waiting.typ == wait_none; }

// One tick of a thread's wait; the wait table's transitions.
void advance_wait(tmythread& t) {
  tevent& w = t.waiting;
  switch (w.typ) {
    case wait_time:
      if (--w.time <= 0) w.typ = wait_none;
      break;
    case wait_sound:
      if (!world::view().Sound_Playing(w.soundid)) {
        if (dialog_wait > 0) {
          w.typ = wait_time;
          w.time = dialog_wait;
        } else {
          w.typ = wait_none;
        }
      }
      break;
    case wait_dialog:
    case wait_dwait: {
      const bool ends = world::dialogue_skipped || --w.time <= 0;
      // Waits chain: wait_dialog passes on to wait_sound, which may pass on to wait_time when
      // dialog_wait is positive, while wait_dwait ends at once.
      if (ends) w.typ = w.typ == wait_dialog ? wait_sound : wait_none;
      break;
    }
    case wait_mc:
      if (!simulation::commander_calls().exists(w.soundid)) w.typ = wait_none;
      break;
    default: break;
  }
}

}  // namespace

void VELM_run(tmythread& thread) {
  auto runnable = [&] { return thread.running && thread.waiting.typ == wait_none; };
  run_steps(thread, kLongRunSteps);
  if (!runnable()) return;
  foundation::DebugLog(foundation::LOG_VELM, "Warning at " + std::to_string(thread.counter) +
                                                 ": a thread has run " + std::to_string(kLongRunSteps) +
                                                 " instructions without waiting");
  while (runnable()) run_steps(thread, std::numeric_limits<std::int32_t>::max());
}

void VELM_triggers() {
  if (exclusive_thread != nullptr) return;
  for (ttrigger* t = triggers; t != nullptr; t = t->next) {
    if (!t->enabled) continue;
    const std::int64_t now = std::int64_t(simulation::tick) + VELMTickOffset;
    const std::int64_t period = t->periode > 0 ? t->periode : 1;
    // The offset tick itself never fires: with offset 10 and period 5 the starts fall on 15, 20,
    // 25. A period of 0 or less counts as 1.
    if (now > t->offset && (now - t->offset) % period == 0) start_thread(t);
  }
}

void VELM_waiting_threads() {
  if (exclusive_thread != nullptr) {
    if (exclusive_thread->waiting.typ != wait_none) advance_wait(*exclusive_thread);
    return;
  }
  for (tmythread* t = threads; t != nullptr; t = t->next)
    if (t->waiting.typ != wait_none) advance_wait(*t);
}

void VELM_continue(tmythread* thread) {
  // The next link is read after the run, so a thread linked in behind the current one meanwhile is
  // still reached in this pass.
  for (tmythread* t = thread; t != nullptr; t = t->next)
    if (t->running && (exclusive_thread == nullptr || exclusive_thread == t)) VELM_run(*t);
}

void VELM_tick() {
  if (!compiled) return;
  if (!started) {
    started = true;
    prepare_unit_identifiers();
    if (startingblock != nullptr) start_thread(startingblock);
  }
  if (!stopped_at_breakpoint()) {
    if (simulation::tick != 0) VELM_triggers();
    VELM_waiting_threads();
    VELM_continue(threads);
  } else {
    VELM_continue(breaked);
  }
  // Cleared before the removal step, so the triggers and the other threads' waits resume on the
  // next tick.
  if (exclusive_thread != nullptr && !exclusive_thread->running) exclusive_thread = nullptr;
  hint_tick();
  if (!stopped_at_breakpoint()) remove_threads();
}

bool VELM_thread_stopped() { return stopped_at_breakpoint(); }

void VELM_forget_thread(const tmythread* thread) {
  if (breaked == thread) breaked = nullptr;
}

tmythread* VELM_breaked_thread() { return breaked; }

void VELM_set_breaked_thread(tmythread* thread) { breaked = thread; }

}  // namespace script
