/*
 * Packs 8-bit colour components into 16-bit pixels and back by plain arithmetic, with no state.
 */
#include "foundation/pe_general.h"

namespace foundation {

// Components must be 0 to 255, or they spill into neighbouring fields. White gives 31 * 2048 + 63
// * 32 + 31 = 65535.
std::uint16_t rgb_to_hicolor_565(std::int32_t rr, std::int32_t gg, std::int32_t bb) {
  return static_cast<std::uint16_t>((rr / 8) * 2048 + (gg / 4) * 32 + bb / 8);
}

std::uint16_t rgb_to_hicolor_555(std::int32_t rr, std::int32_t gg, std::int32_t bb) {
  return static_cast<std::uint16_t>((rr / 8) * 1024 + (gg / 8) * 32 + bb / 8);
}

// The dropped low bits come back as zero: red 255 returns as 248.
void hicolor_to_rgb_565(std::uint16_t col, std::int32_t& rr, std::int32_t& gg, std::int32_t& bb) {
  rr = (col >> 11) * 8;
  gg = ((col >> 5) & 63) * 4;
  bb = (col & 31) * 8;
}

void hicolor_to_rgb_555(std::uint16_t col, std::int32_t& rr, std::int32_t& gg, std::int32_t& bb) {
  rr = ((col >> 10) & 31) * 8;
  gg = ((col >> 5) & 31) * 8;
  bb = (col & 31) * 8;
}

std::string DirAddSlash(const std::string& s) {
  if (!s.empty() && s.back() == '\\') return s;
  return s + '\\';
}

}  // namespace foundation
