// Management of the script machine's threads, triggers and variables
// (module VELMProcessor), used by the scheduler, the events, the compile
// driver, the code loader and the saved-game reader.
#pragma once

#include <cstdint>

#include "script/velmdatstr.h"

namespace script {

// ---- Threads ------------------------------------------------------------------------

// A new thread record appended at the end of the thread list; its contents
// are those of init_thread.
tmythread* new_thread();
// Empty stacks (every cell void), counter 0, not waiting, A void, not
// running, no trigger, sync true.
void init_thread(tmythread& thread);
// init_thread, then counter := the trigger's start, trigger := it, running.
void run_thread(tmythread& thread, ttrigger* trigger);
// new_thread and run_thread in one: the thread that a firing trigger (or
// the starting block, or an event) starts.
tmythread* start_thread(ttrigger* trigger);
// Releases A and every cell of both value stacks.
void finalize_thread(tmythread& thread);
// Unlinks and frees every thread that is not running.
void remove_threads();
// Frees every thread; the list becomes empty.
void kill_threads();

// ---- Triggers and modules -----------------------------------------------------------

tmodule* new_module(trange* scope);
// Appends a trigger with that module and start, mark 0, no successor.
ttrigger* new_trigger(tmodule* module, std::int32_t start);
// Enables every trigger of the list and every event trigger.
void clear_triggers();
// Frees the starting, final and campaign blocks, the trigger list and the
// event triggers.
void destroy_triggers();
void destroy_modules();

// ---- Variables and scopes -----------------------------------------------------------

// The numbers of global, export and module variables from the compiler's
// three top scopes.
void count_vars();
// Allocates the three areas (when their count is above 0), every cell void.
void prepare_vars();
// Releases every variable cell.
void reset_vars();
// Releases the cells and frees the areas; the counts become 0.
void free_vars();
// Frees a compiler scope with its identifiers, sub-scopes and the scopes
// after it.
void destroy_range(trange*& scope);

}  // namespace script
