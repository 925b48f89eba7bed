// Lexes arbitrary bytes as a script source.  Every source ends in the end of
// file token or a compile error; each token consumes input, so the number of
// tokens stays below the number of bytes plus one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/velmlex.h"

using namespace script;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  set_source_names({"+Fuzz"}, {});
  module_number = 0;
  try {
    open_text(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t tokens = 0;
    while (next_key != key_end_of_file) {
      if (next_key < key_end_of_file || next_key > kKeywordCount) __builtin_trap();
      read_key();
      if (++tokens > size + 1) __builtin_trap();
      code_remark.clear();
    }
  } catch (const VelmCompileError&) {
  }
  close_file();
  return 0;
}
