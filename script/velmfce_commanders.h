// Built-ins of the AI commanders (module VELMFunctions, commander family).
//
// Scripts create commanders (base, move, registry with its defend, attack
// and patrol commanders, skirmish, repair, withdraw, custom), query and
// change their unit sets, configure skirmish players, end commanders and
// wait for them.  The commanders, their table and their tick live in ai/
// (ai/umc.h); these routines only read the script arguments in call order,
// hand them to the AI's calls (simulation/ucommander_calls.h) and form the
// results.
//
// Commander ids carry their slot in the low 8 bits; a dead id, 0 or a
// negative number names no commander and gives the built-in's failure value.
// Option lists are read item by item: an item that does not fit is reported
// ("McSkirmish options list format error." and its siblings) and the next
// one is read, so the valid options of a list take effect.  Priorities and
// option values that do not fit their 8- or 16-bit fields are truncated.
#pragma once

#include <cstdint>
#include <vector>

#include "script/velmvalue.h"

namespace script {

// Enters every routine of the family.
void register_commanders_builtins();

// The build items [kind, x, y, direction] of a base number or of a list of
// building numbers.
void impl_GetBuildList(tvalue& result, const tvalue& argument);

}  // namespace script
