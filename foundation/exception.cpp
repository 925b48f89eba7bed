/*
 * Runs an optional process-wide hook while an Exception is being constructed, so the hook sees the
 * error before the throw unwinds the stack.
 */
#include "foundation/exception.h"

namespace foundation {
namespace {
std::atomic<RaiseHook> g_raise_hook{nullptr};
}

std::atomic<bool> assertions_enabled{true};

Exception::Exception(std::string message) : message_(std::move(message)) {
  // Loading once keeps the tested and the called pointer the same if another thread changes the
  // hook.
  if (RaiseHook hook = g_raise_hook.load()) hook(*this);
}

void set_raise_hook(RaiseHook hook) { g_raise_hook.store(hook); }

void assertion_failed(const char* module, int line) {
  throw Exception("Assertion failure (" + std::string(module) + ", line " + std::to_string(line) + ")");
}

}  // namespace foundation
