// The code checksums of the script compiler's emitter (module VELMEmit).
//
// Walking the code area from position 0 to the code length, every counted
// word w at position a adds w to crc1 and w * (a + 1) to crc2, in 32-bit
// arithmetic that wraps; len counts the words.  The instruction form counts
// only opcode words, stepping over each instruction's operands, so it does
// not change when only operands change.  A saved game keeps both forms.
#pragma once

#include <cstdint>

namespace script {

struct tcrc {
  std::int32_t crc1 = 0;
  std::int32_t crc2 = 0;
  std::int32_t len = 0;
  bool operator==(const tcrc&) const = default;
};

// The checksums of the loaded program; instructions_only counts opcodes.
tcrc get_crc(bool instructions_only);

}  // namespace script
