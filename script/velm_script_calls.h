// The script machine's answers to the simulation (simulation/uscript_calls.h).
#pragma once

namespace script {

// Makes the script machine the simulation's ScriptCalls and the hearer of
// the core's events (register_script_events); a program's start
// (VELMInit) and the test kit do it.
void register_script_calls();

}  // namespace script
