// What the effect modules share: the consistency check, and the tick of a
// table of timed entries.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/exception.h"

namespace drawing {

// A failed check raises an error naming the module and the line while
// checks are on; either way the caller learns the outcome and skips the
// faulty step.
inline bool effect_check(bool ok, const char* module, const std::string& text, int line) {
  if (!ok && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + module + ", line " + std::to_string(line) + ")");
  return ok;
}

// Entries 0..n-1 each one tick older (`acttime`); then, while some entry
// has reached its `time`, the first such is replaced by the last.
template <class T, std::size_t N>
void age_timed(std::array<T, N>& table, std::int32_t& n) {
  for (std::int32_t i = 0; i < n; ++i) ++table[std::size_t(i)].acttime;
  for (std::int32_t i = 0; i < n;) {
    if (table[std::size_t(i)].acttime >= table[std::size_t(i)].time) {
      table[std::size_t(i)] = table[std::size_t(--n)];
    } else {
      ++i;
    }
  }
}

}  // namespace drawing
