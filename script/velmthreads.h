// The script tick (module VELMThreads): the triggers due this tick start
// their threads, the waits advance, and every runnable thread runs until it
// waits or ends.
//
// A thread runs until it waits or ends, however long that takes.  One that
// has run kLongRunSteps instructions in one run writes a warning line to the
// script log (channel 11) and goes on; the count is of instructions, never
// of time, so every peer writes it at the same point.
#pragma once

#include <cstdint>

#include "script/velmdatstr.h"

namespace script {

// One script tick; the game tick calls it before the AI commanders.
void VELM_tick();
// Starts the due periodic triggers.
void VELM_triggers();
// Advances the waits.
void VELM_waiting_threads();
// Runs that thread and every thread after it in the list.
void VELM_continue(tmythread* thread);
// Runs one thread until it waits or ends; used by the scheduler and by the
// raising of events.
void VELM_run(tmythread& thread);
// The mission editor's script debugger holds a stopped script thread.
bool VELM_thread_stopped();
// The thread is about to be freed: the debugger's stop forgets it.
void VELM_forget_thread(const tmythread* thread);
// The thread the editor's debugger holds (nullptr for none), and setting it
// (a saved game restored in the mission editor).
tmythread* VELM_breaked_thread();
void VELM_set_breaked_thread(tmythread* thread);

}  // namespace script
