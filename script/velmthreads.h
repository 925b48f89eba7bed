// The script tick (module VELMThreads): the triggers due this tick start
// their threads, and the runnable threads run until they wait or end.
#pragma once

namespace script {

// One script tick; the game tick calls it before the AI commanders.
void VELM_tick();
// The mission editor's script debugger holds a stopped script thread.
bool VELM_thread_stopped();

}  // namespace script
