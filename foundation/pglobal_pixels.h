// Runs of pixels between depths (module PGlobal, its pixel part).
//
// Each converter turns WidthInPixels pixels of Source into Dest; buffers
// are bytes with no alignment, 16-bit words little-endian:
//
//   32-bit pixel   B G R X      (X: alpha where images carry it)
//   24-bit pixel   B G R        (read as three bytes)
//   565 word       rrrrrggg gggbbbbb
//   555 word       arrrrrgg gggbbbbb   (a: the attribute bit)
//
// Expanding to 32 bits fills the low bits of each channel with ones (565
// FFFF gives FF FF FF, 0000 gives 07 03 07) and writes X = 0; packing to 16
// bits truncates.  Copy32to15 keeps the low bit of X in bit 15; the GenMask
// variants also store X into Mask, one byte per pixel.
#pragma once

#include <cstdint>

namespace foundation {

void Copy15to32(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels);
void Copy16to32(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels);
void Copy32to16(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels);
void Copy32to15(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels);
void Copy32to16GenMask(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels,
                       std::uint8_t* Mask);
void Copy32to15GenMask(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels,
                       std::uint8_t* Mask);
void Copy24to16(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels);
void Copy24to15(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels);
// Index bytes through a palette of 256 B G R entries.
void Copy8to16pal24(const std::uint8_t* Source, std::uint8_t* Dest, const std::uint8_t* Pal,
                    std::int32_t WidthInPixels);
void Copy8to15pal24(const std::uint8_t* Source, std::uint8_t* Dest, const std::uint8_t* Pal,
                    std::int32_t WidthInPixels);
// 555 words of A to 565 words of B (red and green up one bit, the new low
// green bit 0, bit 15 dropped).  Size counts bytes; an odd last byte counts
// as a word, so A and B hold (Size + 1) / 2 words.
void Convert15To16(const std::uint8_t* A, std::uint8_t* B, std::int32_t Size);

}  // namespace foundation
