// Colours of the 16-bit software drawing (module UColUtils).
//
// The drawing layers hold 16-bit words in one of two layouts, picked by the
// global PixForm565 (foundation/global.h) at the time of each call:
//
//   565   bits 15..11 red   10..5 green (6 bits)   4..0 blue
//   555   bit 15 unused     14..10 red   9..5 green   4..0 blue
//
// Other colour forms:
//
//   TColor32        0x00BBGGRR: red in the low byte (the colour dialogs)
//   32-bit pixel    bytes blue, green, red, fourth (alpha or 0)
//   24-bit pixel    bytes blue, green, red
//
// Packing drops the low bits of each 8-bit channel (div 8 keeps five bits,
// div 4 six); unpacking shifts them back with zero low bits.  HSV has hue
// 0..359 and saturation and value 0..100; its rounding is to the nearest
// integer with halves to even, in extended precision.
//
// The software gamma is a channel curve read once from the game options
// ("Software gamma", default 100; "Software gamma type", 0 for a power
// curve, anything else for an offset) and spread over all 65,536 colours of
// the layout current when it is built; modify_hicolor_gamma builds it on
// first use.  The picture loaders run every loaded pixel through it.
#pragma once

#include <array>
#include <cstdint>

namespace foundation {

using TColor32 = std::int32_t;  // 0x00BBGGRR

std::uint16_t rgb_to_hicolor(std::int32_t rr, std::int32_t gg, std::int32_t bb);
// Each channel clamped to 0..255 (not a number: 0), rounded halves to even,
// then packed as rgb_to_hicolor.
std::uint16_t rgb_to_hicolor_round(double rr, double gg, double bb);
// 555: a set bit 15 gives red 255.
void hicolor_to_rgb(std::uint16_t col, std::int32_t& rr, std::int32_t& gg, std::int32_t& bb);
std::uint16_t color_to_hicolor(TColor32 col);
TColor32 hicolor_to_color(std::uint16_t col);
TColor32 rgb_to_color(std::int32_t rr, std::int32_t gg, std::int32_t bb);
// Blue is col div 65536 clamped to 0..255.
void color_to_rgb(TColor32 col, std::int32_t& rr, std::int32_t& gg, std::int32_t& bb);

std::uint8_t WordToByte(std::uint16_t w);  // 255 above 255
std::uint8_t IntToByte(std::int32_t i);    // clamped to 0..255
// a to the power x; 0 when a is 0.  Drawing only: not for game logic.
double mocnina(double a, double x);

void rgb_to_hsv(std::int32_t rr, std::int32_t gg, std::int32_t bb,
                std::int32_t& hh, std::int32_t& ss, std::int32_t& vv);
// ss and vv 0..100; hh taken modulo 360 (negative hues too).
void hsv_to_rgb(std::int32_t hh, std::int32_t ss, std::int32_t vv,
                std::int32_t& rr, std::int32_t& gg, std::int32_t& bb);

// ---- Software gamma ------------------------------------------------------------

extern std::int32_t SoftGamma;  // "Software gamma"; 0 = off
extern bool SoftGammaLoaded;
extern std::array<std::uint8_t, 256> SoftGammaTab;
extern std::array<std::uint16_t, 65536> SoftGammaTabW;

// Reads the two options (GameOpt; defaults without it) and builds both
// tables in the current layout.  A negative offset clamps channels to 0.
void LoadSoftGamma();
// Builds the tables from the given setting and mode (LoadSoftGamma's work).
void BuildSoftGamma(std::int32_t gamma, std::int32_t mode);
// Forgets the tables, so that the next modify_hicolor_gamma reads the
// options again (tests, a change of layout).
void ResetSoftGamma();
// w through the gamma table; unchanged while SoftGamma is 0.
void modify_hicolor_gamma(std::uint16_t& w);

}  // namespace foundation
