// Uncompressed TGA images into 16-bit lines (module PSurfaces).
//
// The header fields read (little-endian, offsets in the file):
//
//   offset  size  field
//    0       1    ID length: that many bytes follow the header
//    2       1    image type: 1, 2 or 3 (uncompressed); 9..11 are refused
//   12       2    width W
//   14       2    height H
//   16       1    bits per pixel: 8, 16, 24 or 32; any other is refused
//
// The pixels follow the header and the ID, bottom line first; an 8-bit
// image carries a colour map of 256 B G R entries before its index bytes.
// 16-bit pixels are 555 words (bit 15 the attribute bit), 24-bit B G R,
// 32-bit B G R A.  The header is checked against the buffer's length
// before any pixel is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace foundation {

inline constexpr std::size_t kTgaHeaderSize = 18;

struct TTgaHeader {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Bits = 0;           // bits per pixel
  std::size_t PixelOffset = 0;     // first pixel (after the colour map of 8-bit images)
  std::size_t PaletteOffset = 0;   // the colour map of 8-bit images
};

// The header of the TGA image in Source; an EPicException naming what is
// wrong when the buffer is shorter than the header, the ID, the colour map
// or the pixels it announces, or the image is compressed or of another
// depth.
TTgaHeader ReadTgaHeader(std::span<const std::uint8_t> Source);

// Converts the image into H lines of Dest, DestPitch bytes apart, top line
// first, in the current 16-bit layout with the software gamma applied.
// Mask, when not empty, receives W alpha bytes per line of a 32-bit image.
// Raises EPicException when Source fails ReadTgaHeader, DestPitch is below
// 2 W, or Dest or a given Mask is too small for the image.
void ProcessTgaImage(std::span<const std::uint8_t> Source, std::span<std::uint8_t> Dest,
                     std::int32_t DestPitch, std::span<std::uint8_t> Mask = {});

}  // namespace foundation
