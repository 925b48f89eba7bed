// Picture files made in the tests: PNG and JPEG written by libpng and
// libjpeg themselves, TGA by hand.
#pragma once

#include <cstdint>
#include <vector>

namespace render::testing {

struct PngSpec {
  int width = 1, height = 1;
  int colour_type = 6;  // PNG_COLOR_TYPE_*
  int bit_depth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> palette;  // R G B entries (colour type 3)
  std::vector<std::uint8_t> trns;     // tRNS bytes
};

// rows: the samples of each row, top row first, as the colour type lays
// them out (big-endian for 16-bit samples).
std::vector<std::uint8_t> WritePng(const PngSpec& spec, const std::vector<std::uint8_t>& samples);

// An RGB (components 3) or gray (components 1) JPEG, top row first.
std::vector<std::uint8_t> WriteJpeg(int width, int height, int components, const std::vector<std::uint8_t>& samples,
                                    int quality = 95);

// An uncompressed TGA: pixel bytes bottom line first.
std::vector<std::uint8_t> WriteTga(int width, int height, int bits, const std::vector<std::uint8_t>& pixels);

}  // namespace render::testing
