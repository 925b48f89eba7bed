// The script's values (world/velmvalue.h) and its run-time error report
// (module VELMUtils).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/velmvalue.h"

namespace script {

struct tmythread;

// ---- Run-time errors ----------------------------------------------------------------

// "Runtime error at " + the code position of the thread's current
// instruction.
void GetModuleAndLine(const tmythread* thread, std::string& text);
// A recoverable script error: forms the report text (position, ": ",
// message, "!") and drops it; the caller sets its fallback result.
void runtime_error(const tmythread* thread, std::string_view message);
// The last report text and the number of reports since the last reset (for
// the script log and tests).
const std::string& last_runtime_error();
std::int32_t runtime_error_count();
void reset_runtime_errors();
// Every report text is also appended to the sink while one is set (tests,
// the script log); nullptr removes it.
void set_runtime_error_sink(std::vector<std::string>* sink);

}  // namespace script
