// The built-in function table and the call dispatch (module
// VELMFunctions).
//
// 571 slots numbered 1..571 (slot 513 is empty); `sfce_names` and
// `sfce_pars` are indexed by number - 1.  A built-in's arguments lie on the
// calling thread's parameter stack, the first deepest: with p parameter
// codes, argument i is pstack[psp - p + i - 1]; the built-in reads them in
// place, writes its result into the result cell (the thread's accumulator,
// void on entry) and pops nothing.
#pragma once

#include <array>
#include <cstdint>

#include "script/velmdatstr.h"

namespace script {

inline constexpr std::int32_t kVelmFunctionCount = 571;

// The built-in's name as scripts write it, and its parameter codes (`i`
// integer, `s` string, `l` list, `b` truth, `-` any value), one character
// per parameter.
extern const std::array<const char*, kVelmFunctionCount> sfce_names;
extern const std::array<const char*, kVelmFunctionCount> sfce_pars;

// The thread whose built-in call is running.
extern tmythread* akt_thread;

// Runs built-in `number` for the thread (called by CALL_KQ only).  A number
// outside 1..571 calls nothing.
void call_velm_fce(std::int32_t number, tvalue& result, tmythread* thread);
// The mission-start reset of the built-ins' shared state.
void InitVelmFunctions();

}  // namespace script
