// Windows bitmap files (BMP): the reader of the animated ground's frames.
//
// Read: the file header "BM", an information header of 12 (core) or 40 and
// more bytes, one plane, 1, 4, 8, 16, 24 or 32 bits a pixel, uncompressed
// (16 and 32 bits also with bit-field masks), stored bottom up or, with a
// negative height, top down.  Every size and offset is checked against the
// file; a damaged or unsupported file raises EPicException "<name>: <fault>".
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pictures {

struct TBmpImage {
  std::int32_t width = 0, height = 0;
  std::int32_t bits = 0;                 // bits a pixel in the file
  std::vector<std::uint8_t> indexes;     // 8-bit files: width x height indexes, top row first
  std::vector<std::uint8_t> bgr;         // other files: width x height B G R triples, top row first
  std::array<std::uint8_t, 1024> palette{};  // B G R X entries of a palette file
};

// Largest width or height read.
inline constexpr std::int32_t kMaxBmpSide = 16384;

TBmpImage read_bmp(std::span<const std::uint8_t> file, std::string_view name);

}  // namespace pictures
