// Fixed-layout colour helpers of the picture engine (module PE_General).
//
// The same formulas as foundation/ucolutils.h, for code that needs one
// layout whatever PixForm565 says; rgb_to_hicolor (the current layout),
// rgb_to_color and color_to_rgb are those of ucolutils.h.
#pragma once

#include <cstdint>
#include <string>

namespace foundation {

std::uint16_t rgb_to_hicolor_565(std::int32_t rr, std::int32_t gg, std::int32_t bb);
std::uint16_t rgb_to_hicolor_555(std::int32_t rr, std::int32_t gg, std::int32_t bb);
void hicolor_to_rgb_565(std::uint16_t col, std::int32_t& rr, std::int32_t& gg, std::int32_t& bb);
// Bit 15 is ignored.
void hicolor_to_rgb_555(std::uint16_t col, std::int32_t& rr, std::int32_t& gg, std::int32_t& bb);

// s with a '\' appended unless it already ends with one.
std::string DirAddSlash(const std::string& s);

}  // namespace foundation
