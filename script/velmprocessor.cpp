#include "script/velmprocessor.h"

#include <array>
#include <cstring>
#include <vector>

#include "script/velmidents.h"
#include "script/velmthreads.h"

namespace script {

// ---- Threads ------------------------------------------------------------------------

namespace {

// Freed threads kept for the next ones: a thread's stacks are large, and
// missions start threads every tick.  A spare thread is in the state of a
// new one.
// They sit in a plain array, which is never destroyed, so they stay
// reachable until exit.
constexpr std::size_t kSpareThreads = 8;
std::array<tmythread*, kSpareThreads> spare_threads{};
std::size_t nspare = 0;

// The cells made void; only those that own something are finalized.
template <std::size_t N>
void clear_values(std::array<tvalue, N>& cells) {
  for (tvalue& v : cells)
    if (v.typ >= vk_string) finalize_var(v);
  std::memset(static_cast<void*>(cells.data()), 0, sizeof(tvalue) * N);
}

}  // namespace

tmythread* new_thread() {
  tmythread* t;
  if (nspare > 0) {
    t = spare_threads[--nspare];
  } else {
    t = new tmythread;
  }
  tmythread** at = &threads;
  while (*at != nullptr) at = &(*at)->next;
  *at = t;
  return t;
}

void init_thread(tmythread& thread) {
  // A spare thread was cleared when it was freed and not touched since.
  if (!thread.cleared) finalize_thread(thread);
  thread.cleared = false;
  thread.esp = thread.psp = thread.csp = 0;
  thread.counter = 0;
  thread.waiting = tevent{};
  thread.running = false;
  thread.trigger = nullptr;
  thread.sync = true;
}

void run_thread(tmythread& thread, ttrigger* trigger) {
  init_thread(thread);
  thread.counter = trigger != nullptr ? trigger->start : 0;
  thread.trigger = trigger;
  thread.running = true;
}

tmythread* start_thread(ttrigger* trigger) {
  tmythread* t = new_thread();
  run_thread(*t, trigger);
  return t;
}

void finalize_thread(tmythread& thread) {
  finalize_var(thread.A);
  clear_values(thread.estack);
  clear_values(thread.pstack);
}

namespace {

void free_thread(tmythread* t) {
  finalize_thread(*t);
  if (exclusive_thread == t) exclusive_thread = nullptr;
  if (this_thread == t) this_thread = nullptr;
  VELM_forget_thread(t);
  if (nspare >= kSpareThreads) {
    delete t;
    return;
  }
  t->running = false;
  t->counter = 0;
  t->waiting = tevent{};
  t->esp = t->psp = t->csp = 0;
  t->trigger = nullptr;
  t->sync = true;
  t->cstack.fill(0);
  t->next = nullptr;
  t->cleared = true;
  spare_threads[nspare++] = t;
}

}  // namespace

void remove_threads() {
  tmythread** at = &threads;
  while (*at != nullptr) {
    tmythread* t = *at;
    if (t->running) {
      at = &t->next;
      continue;
    }
    *at = t->next;
    free_thread(t);
  }
}

void kill_threads() {
  while (threads != nullptr) {
    tmythread* t = threads;
    threads = t->next;
    free_thread(t);
  }
  exclusive_thread = nullptr;
}

// ---- Triggers and modules -----------------------------------------------------------

tmodule* new_module(trange* scope) {
  auto* m = new tmodule;
  m->range = scope;
  tmodule** at = &modules;
  while (*at != nullptr) at = &(*at)->next;
  *at = m;
  return m;
}

namespace {

// The last trigger of `triggers` (nullptr: walk from the head).
ttrigger* last_trigger = nullptr;

}  // namespace

ttrigger* new_trigger(tmodule* module, std::int32_t start) {
  auto* t = new ttrigger;
  t->module = module;
  t->start = start;
  ttrigger** at = triggers != nullptr && last_trigger != nullptr ? &last_trigger->next : &triggers;
  while (*at != nullptr) at = &(*at)->next;
  *at = t;
  last_trigger = t;
  return t;
}

void clear_triggers() {
  for (ttrigger* t = triggers; t != nullptr; t = t->next) t->enabled = true;
  for (ttrigger* t : event_triggers)
    if (t != nullptr) t->enabled = true;
}

void destroy_triggers() {
  for (ttrigger** b : {&startingblock, &finalblock, &campaignblock}) {
    delete *b;
    *b = nullptr;
  }
  while (triggers != nullptr) {
    ttrigger* t = triggers;
    triggers = t->next;
    delete t;
  }
  last_trigger = nullptr;
  for (ttrigger*& t : event_triggers) {
    delete t;
    t = nullptr;
  }
}

void destroy_modules() {
  while (modules != nullptr) {
    tmodule* m = modules;
    modules = m->next;
    delete m;
  }
}

// ---- Variables and scopes -----------------------------------------------------------

void count_vars() {
  nglob = global_range != nullptr ? global_range->nvars : 0;
  nexp = export_range != nullptr ? export_range->nvars : 0;
  nloc = local_range != nullptr ? local_range->nvars : 0;
}

namespace {

// The sizes the three areas were allocated with.
std::int32_t alloc_glob = 0, alloc_exp = 0, alloc_loc = 0;

void release_area(tvalue* area, std::int32_t n) {
  if (area == nullptr) return;
  for (std::int32_t i = 0; i < n; ++i) finalize_var(area[i]);
}

void free_areas() {
  release_area(globvars, alloc_glob);
  release_area(expvars, alloc_exp);
  release_area(locvars, alloc_loc);
  delete[] globvars;
  delete[] expvars;
  delete[] locvars;
  globvars = expvars = locvars = nullptr;
  alloc_glob = alloc_exp = alloc_loc = 0;
}

tvalue* new_area(std::int32_t n, std::int32_t& allocated) {
  allocated = n > 0 ? n : 0;
  return n > 0 ? new tvalue[std::size_t(n)]() : nullptr;
}

}  // namespace

void prepare_vars() {
  free_areas();
  globvars = new_area(nglob, alloc_glob);
  expvars = new_area(nexp, alloc_exp);
  locvars = new_area(nloc, alloc_loc);
}

void reset_vars() {
  release_area(globvars, alloc_glob);
  release_area(expvars, alloc_exp);
  release_area(locvars, alloc_loc);
}

void free_vars() {
  free_areas();
  nglob = nexp = nloc = 0;
}

void destroy_range(trange*& scope) { scope = nullptr; }

}  // namespace script
