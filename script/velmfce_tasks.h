// Built-ins on units' task lists and small map queries (module
// VELMFunctions, the task family).
//
// A task list is read and written in the script form the order built-ins
// accept: one item [kind, x, y, target, param1, param2, patrol] per task,
// kind a one-character string, target a unit number (0 for none) and patrol
// 1 or 0.  Writing goes straight into the unit's chain (the order family's
// add_tasks reads the items), not through the order queue.
//
// The map queries read the hex records (unit, environment object, seers),
// the deposit markers of `specs` and the areas' selections; crates count
// from their `stav2` tick on.  Units outside 1..20000, hexes off the map,
// areas outside 1..nareas and sides outside 0..8 give the failure value and
// change nothing.
#pragma once

namespace script {

// Enters every routine of the family into the built-in table.
void register_tasks_builtins();

}  // namespace script
