// The slow reference of the blitter tests: a decoder that reads the
// run-length and raw streams one pixel at a time, the colour arithmetic
// worked out channel by channel, and random streams of every encoding.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace pictures::blitref {

using Bytes = std::vector<std::uint8_t>;

// A stream pixel as the reference decoder sees it.
struct RefPixel {
  enum Kind { Clear, Index, Alpha, Shadow } kind = Clear;
  std::uint8_t index = 0, level = 0;
  std::uint16_t color = 0;
};

// Decodes token by token, one pixel at a time, up to `pixels` or until the
// stream runs out (a token cut by the end gives no pixel; a cut literal
// gives the indices it holds).
inline std::vector<RefPixel> reference_decode(char typ, const Bytes& s, std::size_t pixels) {
  std::vector<RefPixel> out;
  std::size_t i = 0;
  auto more = [&] { return out.size() < pixels && i < s.size(); };
  if (typ == 'E' || typ == 'Q') {
    while (more()) {
      const std::uint8_t b = s[i++];
      out.push_back(b ? RefPixel{RefPixel::Index, b} : RefPixel{});
    }
    return out;
  }
  while (more()) {
    const std::uint8_t t = s[i++];
    if (t < 0x80) {
      for (int k = 0; k < t; ++k) out.push_back({});
    } else if (typ == 'A') {
      if (i + 2 > s.size()) break;
      out.push_back({RefPixel::Alpha, 0, std::uint8_t(t & 15), std::uint16_t(s[i] + 256 * s[i + 1])});
      i += 2;
    } else if (typ == 'S' || typ == 'M') {
      for (int k = 0; k < (t & 127); ++k) out.push_back({RefPixel::Shadow});
    } else if (t < 0xC0) {
      if (i >= s.size()) break;
      const std::uint8_t idx = s[i++];
      for (int k = 0; k < (t & 63); ++k) out.push_back({RefPixel::Index, idx});
    } else {
      for (int k = 0; k < (t & 63) && i < s.size(); ++k) out.push_back({RefPixel::Index, s[i++]});
    }
  }
  if (out.size() > pixels) out.resize(pixels);
  return out;
}

// Channel by channel: shifts of 5 or 6 bits, the eighths as the sum of
// their terms, repacked.
struct Channels {
  bool f565;
  int r, g, b;
  Channels(bool f, std::uint16_t p) : f565(f) {
    b = p & 31;
    g = f ? (p >> 5) & 63 : (p >> 5) & 31;
    r = f ? p >> 11 : (p >> 10) & 31;
  }
  std::uint16_t pack() const { return std::uint16_t(f565 ? r << 11 | g << 5 | b : r << 10 | g << 5 | b); }
  Channels shifted(int n) const {
    Channels c = *this;
    c.r >>= n;
    c.g >>= n;
    c.b >>= n;
    return c;
  }
};
inline std::uint16_t ref_div(bool f565, std::uint16_t p, int shift) { return Channels(f565, p).shifted(shift).pack(); }
inline std::uint16_t ref_eighths(bool f565, std::uint16_t p, int n) {
  const std::uint16_t h = ref_div(f565, p, 1), q = ref_div(f565, p, 2), e = ref_div(f565, p, 3);
  switch (n) {
    case 0: return 0;
    case 1: return e;
    case 2: return q;
    case 3: return std::uint16_t(q + e);
    case 4: return h;
    case 5: return std::uint16_t(h + e);
    case 6: return std::uint16_t(h + q);
    case 7: return std::uint16_t(p - e);
    default: return p;
  }
}


// A random stream of exactly dx * dy pixels.
inline Bytes random_stream(char typ, std::size_t pixels, std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Bytes s;
  std::size_t left = pixels;
  if (typ == 'E' || typ == 'Q') {
    for (std::size_t i = 0; i < pixels; ++i) s.push_back(pick(0, 2) == 0 ? 0 : std::uint8_t(pick(1, 255)));
    return s;
  }
  while (left > 0) {
    const int kind = typ == 'A' ? pick(0, 3) % 2 : pick(0, 2);
    const int cap = int(std::min<std::size_t>(left, 127));
    if (kind == 0) {  // clear runs mostly short, so that pictures show
      const int n = pick(typ == 'A' ? 1 : 0, pick(0, 7) ? std::min(cap, 6) : cap);
      s.push_back(std::uint8_t(n));
      left -= n;
    } else if (typ == 'A') {
      s.push_back(std::uint8_t(0x80 | pick(0, 8)));
      s.push_back(std::uint8_t(pick(0, 255)));
      s.push_back(std::uint8_t(pick(0, 255)));
      left -= 1;
    } else if (typ == 'S' || typ == 'M') {
      const int n = pick(1, cap);
      s.push_back(std::uint8_t(0x80 | n));
      left -= n;
    } else {
      const int n = pick(1, std::min(cap, 63));
      if (kind == 1) {
        s.push_back(std::uint8_t(0x80 | n));
        s.push_back(std::uint8_t(pick(0, 255)));
      } else {
        s.push_back(std::uint8_t(0xC0 | n));
        for (int k = 0; k < n; ++k) s.push_back(std::uint8_t(pick(0, 255)));
      }
      left -= n;
    }
  }
  return s;
}


}  // namespace pictures::blitref
