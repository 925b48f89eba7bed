/*
 * Converts colors between separate channels, 16-bit pixels, TColor32 with red in the low byte, and
 * hue, saturation and value, and applies software gamma to 16-bit pixels. PixForm565 selects the
 * pixel layout, 5-6-5 or 5-5-5 bits with red on top, at each conversion. BuildSoftGamma computes
 * an 8-bit table and from it one for all 65536 pixels, which modify_hicolor_gamma looks up,
 * loading the settings at first use. That larger table fits only the layout in force when it was
 * built.
 */
#include "foundation/ucolutils.h"

#include "foundation/global.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace foundation {

std::int32_t SoftGamma = 0;
bool SoftGammaLoaded = false;
std::array<std::uint8_t, 256> SoftGammaTab{};
std::array<std::uint16_t, 65536> SoftGammaTabW{};

namespace {

// Round to nearest, halves to even, in extended precision.
std::int32_t round_ext(long double v) { return static_cast<std::int32_t>(std::nearbyintl(v)); }

}  // namespace

std::uint16_t rgb_to_hicolor(std::int32_t rr, std::int32_t gg, std::int32_t bb) {
  // Channels must lie in 0..255, or they spill into the next field; white gives 31 * 2048 + 63 *
  // 32 + 31 = 65535.
  if (PixForm565) return static_cast<std::uint16_t>((rr / 8) * 2048 + (gg / 4) * 32 + bb / 8);
  return static_cast<std::uint16_t>((rr / 8) * 1024 + (gg / 8) * 32 + bb / 8);
}

std::uint16_t rgb_to_hicolor_round(double rr, double gg, double bb) {
  auto channel = [](double v) -> std::int32_t {
    if (!(v > 0.0)) return 0;  // below 0 or not a number
    if (v > 255.0) return 255;
    return static_cast<std::int32_t>(std::nearbyint(v));
  };
  return rgb_to_hicolor(channel(rr), channel(gg), channel(bb));
}

void hicolor_to_rgb(std::uint16_t col, std::int32_t& rr, std::int32_t& gg, std::int32_t& bb) {
  if (PixForm565) {
    rr = (col >> 11) * 8;
    gg = ((col >> 5) & 63) * 4;
    bb = (col & 31) * 8;
  } else {
    // Bit 15 lies above the red field here but may be set: 0x8000 gives 32 * 8 = 256. The cap
    // keeps red a valid index for SoftGammaTab, which BuildSoftGamma looks up for every 16-bit
    // value.
    rr = std::min(255, (col >> 10) * 8);
    gg = ((col >> 5) & 31) * 8;
    bb = (col & 31) * 8;
  }
}

std::uint16_t color_to_hicolor(TColor32 col) {
  const std::uint32_t c = static_cast<std::uint32_t>(col);
  if (PixForm565) return static_cast<std::uint16_t>(((c >> 19) & 31) | ((c & 0xFC00) >> 5) | ((c & 0xF8) << 8));
  return static_cast<std::uint16_t>(((c >> 19) & 31) | ((c & 0xF800) >> 6) | ((c & 0xF8) << 7));
}

TColor32 hicolor_to_color(std::uint16_t col) {
  std::int32_t r, g, b;
  hicolor_to_rgb(col, r, g, b);
  return rgb_to_color(r, g, b);
}

TColor32 rgb_to_color(std::int32_t rr, std::int32_t gg, std::int32_t bb) {
  return static_cast<TColor32>(static_cast<std::uint32_t>(bb) * 65536u + static_cast<std::uint32_t>(gg) * 256u +
                               static_cast<std::uint32_t>(rr));
}

void color_to_rgb(TColor32 col, std::int32_t& rr, std::int32_t& gg, std::int32_t& bb) {
  bb = std::clamp(col / 65536, 0, 255);
  gg = (col >> 8) & 255;
  rr = col & 255;
}

std::uint8_t WordToByte(std::uint16_t w) { return w > 255 ? 255 : static_cast<std::uint8_t>(w); }

std::uint8_t IntToByte(std::int32_t i) { return static_cast<std::uint8_t>(std::clamp(i, 0, 255)); }

// Zero stays zero for any exponent, where std::pow would give 1 for exponent 0 and infinity for a
// negative one.
double mocnina(double a, double x) { return a == 0.0 ? 0.0 : std::pow(a, x); }

void rgb_to_hsv(std::int32_t rr, std::int32_t gg, std::int32_t bb,
                std::int32_t& hh, std::int32_t& ss, std::int32_t& vv) {
  const std::int32_t c[3] = {rr, gg, bb};
  int imax = 0;
  for (int i = 1; i < 3; ++i)
    if (c[i] > c[imax]) imax = i;
  // Starting on an index other than imax keeps the two distinct even for greys, so that 3 - imax -
  // imin names the remaining channel.
  int imin = imax == 0 ? 1 : 0;
  for (int i = 0; i < 3; ++i)
    if (i != imax && c[i] < c[imin]) imin = i;
  const int imed = 3 - imax - imin;
  const long double mx = c[imax], md = c[imed], mn = c[imin];

  vv = round_ext(mx / 255.0L * 100.0L);
  ss = c[imax] == 0 ? 0 : 100 - round_ext(mn / mx * 100.0L);
  if (c[imax] == c[imin]) {
    hh = 0;
    return;
  }
  // q is the distance in degrees from the hue of the largest channel: (255, 128, 0) gives 60 - 30
  // = 30, hence hue 30.
  const std::int32_t q = 60 - round_ext((mx - md) / (mx - mn) * 60.0L);
  switch (imax) {
    case 0: hh = imed == 1 ? q : (360 - q) % 360; break;
    case 1: hh = imed == 2 ? 120 + q : 120 - q; break;
    default: hh = imed == 0 ? (240 + q) % 360 : 240 - q; break;
  }
}

void hsv_to_rgb(std::int32_t hh, std::int32_t ss, std::int32_t vv,
                std::int32_t& rr, std::int32_t& gg, std::int32_t& bb) {
  hh = ((hh % 360) + 360) % 360;
  const std::int32_t mx = round_ext(static_cast<long double>(vv) / 100.0L * 255.0L);
  const std::int32_t mn = round_ext((1.0L - static_cast<long double>(ss) / 100.0L) * mx);
  // d is the distance to the nearest of the hues 60, 180 and 300, where two channels share the
  // maximum. Hue 30 at full saturation and value gives d = 30 and (255, 127, 0).
  const std::int32_t d = std::abs(60 - hh % 120);
  const std::int32_t md = mx - round_ext(static_cast<long double>(d) / 60.0L * (mx - mn));
  switch (hh / 60) {
    case 0: rr = mx; gg = md; bb = mn; break;
    case 1: gg = mx; rr = md; bb = mn; break;
    case 2: gg = mx; bb = md; rr = mn; break;
    case 3: bb = mx; gg = md; rr = mn; break;
    case 4: bb = mx; rr = md; gg = mn; break;
    default: rr = mx; bb = md; gg = mn; break;
  }
}

void BuildSoftGamma(std::int32_t gamma, std::int32_t mode) {
  SoftGamma = gamma;
  SoftGammaLoaded = true;
  for (std::int32_t c = 0; c < 256; ++c) {
    std::int32_t d;
    // Mode 0 is a power curve where 100 changes nothing and 200 takes 128 to 64; other modes add
    // gamma to the channel.
    if (mode == 0) {
      const double v = mocnina(c / 255.0, gamma / 100.0) * 255.0;
      d = v > 255.0 ? 255 : static_cast<std::int32_t>(std::nearbyint(v));
    } else {
      d = c + gamma;
    }
    SoftGammaTab[c] = static_cast<std::uint8_t>(std::clamp(d, 0, 255));
  }
  for (std::int32_t c = 0; c < 65536; ++c) {
    std::int32_t r, g, b;
    hicolor_to_rgb(static_cast<std::uint16_t>(c), r, g, b);
    SoftGammaTabW[c] = rgb_to_hicolor(SoftGammaTab[r], SoftGammaTab[g], SoftGammaTab[b]);
  }
}

void LoadSoftGamma() {
  std::int32_t gamma = 100, mode = 0;
  if (GameOpt) {
    gamma = GameOpt->ReadInt("Software gamma", 100);
    mode = GameOpt->ReadInt("Software gamma type", 0);
  }
  BuildSoftGamma(gamma, mode);
}

void ResetSoftGamma() {
  SoftGamma = 0;
  SoftGammaLoaded = false;
}

void modify_hicolor_gamma(std::uint16_t& w) {
  if (!SoftGammaLoaded) LoadSoftGamma();
  // A gamma of 0 means no correction in either mode, although the tables were built.
  if (SoftGamma != 0) w = SoftGammaTabW[w];
}

}  // namespace foundation
