// The ident-list stamp of the program (module Ident).
//
// Files built together with the program carry this stamp (texts.bin); the
// program compares it with its own to notice files of another build.
#pragma once

#include <string_view>

namespace foundation {

inline constexpr std::string_view VersionOfThisFile = "40E2100E8AD3FA87";

}  // namespace foundation
