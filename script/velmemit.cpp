#include "script/velmemit.h"

#include "script/velmdatstr.h"

namespace script {

tcrc get_crc(bool instructions_only) {
  std::uint32_t crc1 = 0, crc2 = 0, len = 0;
  std::int32_t a = 0;
  while (a >= 0 && a < addrp && a < kCodeSize) {
    const std::int32_t w = prg[std::size_t(a)];
    crc1 += std::uint32_t(w);
    crc2 += std::uint32_t(w) * std::uint32_t(a + 1);
    ++len;
    if (!instructions_only) {
      ++a;
      continue;
    }
    const char kind = w >= 1 && w <= kOpcodeCount ? instrparam[w] : '-';
    a += 1 + operand_words(kind);
  }
  return {std::int32_t(crc1), std::int32_t(crc2), std::int32_t(len)};
}

}  // namespace script
