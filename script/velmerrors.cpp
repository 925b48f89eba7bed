/*
 * Formats run-time errors, keeps the latest text and a count, and appends each text to a sink
 * vector if one is set.
 */
#include "script/velmvalue.h"

#include "script/velmdatstr.h"
#include "script/velmvm.h"

namespace script {

// ---- Run-time errors ----------------------------------------------------------------

namespace {

std::string last_error;
std::int32_t error_count = 0;

}  // namespace

void GetModuleAndLine(const tmythread* thread, std::string& text) {
  // Without a thread, the position comes from lastVELM instead.
  const std::int32_t position = thread != nullptr ? thread->counter : lastVELM.load(std::memory_order_relaxed);
  text = "Runtime error at " + std::to_string(position);
}

namespace {
std::vector<std::string>* error_sink = nullptr;
}  // namespace

// A message m at counter 12 becomes "Runtime error at 12: m!".
void runtime_error(const tmythread* thread, std::string_view message) {
  GetModuleAndLine(thread, last_error);
  last_error += ": ";
  last_error += message;
  last_error += '!';
  ++error_count;
  if (error_sink != nullptr) error_sink->push_back(last_error);
}

// The vector is borrowed and must outlive its use here; nullptr ends the collecting.
void set_runtime_error_sink(std::vector<std::string>* sink) { error_sink = sink; }

const std::string& last_runtime_error() { return last_error; }

std::int32_t runtime_error_count() { return error_count; }

// The sink stays set.
void reset_runtime_errors() {
  last_error.clear();
  error_count = 0;
}

}  // namespace script
