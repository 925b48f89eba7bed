// The built-in constants of the script language (module VELMConstants).
//
// Scripts name game values (unit kinds, nations, classes, building types,
// chassis, weapons, technologies, unit-filter keys, AI-commander options
// and so on) by fixed names.  The lexer turns every such name into an
// integer constant, so constants cost nothing at run time and never reach
// the linker.  The table has 410 entries in a fixed order; one of them is a
// retired placeholder whose name holds a '-', which no script can write.
// Names are matched without regard to letter case and no two are equal
// under that comparison.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace script {

inline constexpr std::int32_t kVelmConstCount = 410;

struct tvelm_const {
  const char* name;
  std::int32_t value;
};
// Entry k (1-based position) at index k - 1.
extern const std::array<tvelm_const, kVelmConstCount> velm_const_table;

// True when the word (any letter case) names a built-in constant; its value
// into `value`.
bool is_velm_const(std::string_view word, std::int32_t& value);

}  // namespace script
