/*
 * Holds the registered script calls behind a pointer that falls back to a plain ScriptCalls
 * object.
 */
#include "simulation/uscript_calls.h"

namespace simulation {

namespace {

ScriptCalls no_calls;
ScriptCalls* installed = &no_calls;

}  // namespace

ScriptCalls& script_calls() { return *installed; }

void set_script_calls(ScriptCalls* calls) { installed = calls != nullptr ? calls : &no_calls; }

}  // namespace simulation
