// One error path for the whole system.
//
// Every error the programs raise is a foundation::Exception (or a subclass)
// carrying the message text the user sees.  Constructing one runs the raise
// hook on the raising thread: it records the stack trace and, in the strict
// error mode, writes the crash report and ends the process at the point of
// raising.  Worker threads never throw into the main thread; they store the
// text, and the main loop raises it again.
//
// Consistency checks go through ZARN_ASSERT(cond, "Module"): when the
// program runs with assertions (debug client, editor, servers, tests) a
// failed check raises "Assertion failure (Module, line N)"; otherwise it is
// passed over, as the release client does.
#pragma once

#include <atomic>
#include <exception>
#include <string>

namespace foundation {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message);
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

// Called by every Exception constructor, on the raising thread.
using RaiseHook = void (*)(const Exception&);
void set_raise_hook(RaiseHook hook);

// Whether consistency checks are compiled into the running program.
extern std::atomic<bool> assertions_enabled;

[[noreturn]] void assertion_failed(const char* module, int line);

}  // namespace foundation

#define ZARN_ASSERT(cond, module)                                                          \
  do {                                                                                     \
    if (!(cond) && ::foundation::assertions_enabled.load(std::memory_order_relaxed))       \
      ::foundation::assertion_failed(module, __LINE__);                                    \
  } while (0)
