/*
 * Converts runs of pixels one pixel per loop step, with shifts on values read and written a byte
 * at a time. The packing converters share pack565 or pack555 and differ in source stride, palette
 * lookup and use of the fourth byte, while the expanding ones unpack the word themselves. Nothing
 * is kept between calls, and a width of zero or less writes nothing. Buffer lengths are not
 * checked, so the caller must supply room for the whole run.
 */
#include "foundation/pglobal_pixels.h"

namespace foundation {

namespace {

// Put together from single bytes, so alignment and the machine's byte order do not matter: bytes
// 34 12 give 0x1234.
inline std::uint32_t word_at(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }

inline void put_word(std::uint8_t* p, std::uint32_t w) {
  p[0] = static_cast<std::uint8_t>(w);
  p[1] = static_cast<std::uint8_t>(w >> 8);
}

inline std::uint32_t pack565(const std::uint8_t* bgr) {
  return (std::uint32_t(bgr[2]) >> 3) << 11 | (std::uint32_t(bgr[1]) >> 2) << 5 | std::uint32_t(bgr[0]) >> 3;
}

// Leaves bit 15 zero, so the 32-bit converters can OR the attribute bit in.
inline std::uint32_t pack555(const std::uint8_t* bgr) {
  return (std::uint32_t(bgr[2]) >> 3) << 10 | (std::uint32_t(bgr[1]) >> 3) << 5 | std::uint32_t(bgr[0]) >> 3;
}

}  // namespace

void Copy15to32(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels) {
  // Dest must not be the Source buffer: four bytes are written for every two read, which would
  // overwrite pixels not yet read.
  for (std::int32_t i = 0; i < WidthInPixels; ++i, Source += 2, Dest += 4) {
    const std::uint32_t w = word_at(Source);
    Dest[0] = static_cast<std::uint8_t>((w & 31) << 3 | 7);
    Dest[1] = static_cast<std::uint8_t>(((w >> 5) & 31) << 3 | 7);
    Dest[2] = static_cast<std::uint8_t>(((w >> 10) & 31) << 3 | 7);
    Dest[3] = 0;
  }
}

void Copy16to32(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels) {
  for (std::int32_t i = 0; i < WidthInPixels; ++i, Source += 2, Dest += 4) {
    const std::uint32_t w = word_at(Source);
    Dest[0] = static_cast<std::uint8_t>((w & 31) << 3 | 7);
    Dest[1] = static_cast<std::uint8_t>(((w >> 5) & 63) << 2 | 3);
    // word_at gives at most 16 bits, so the shift alone leaves the five red bits.
    Dest[2] = static_cast<std::uint8_t>((w >> 11) << 3 | 7);
    Dest[3] = 0;
  }
}

void Copy32to16(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels) {
  for (std::int32_t i = 0; i < WidthInPixels; ++i, Source += 4, Dest += 2) put_word(Dest, pack565(Source));
}

void Copy32to15(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels) {
  for (std::int32_t i = 0; i < WidthInPixels; ++i, Source += 4, Dest += 2)
    put_word(Dest, pack555(Source) | (std::uint32_t(Source[3]) & 1) << 15);
}

void Copy32to16GenMask(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels,
                       std::uint8_t* Mask) {
  for (std::int32_t i = 0; i < WidthInPixels; ++i, Source += 4, Dest += 2) {
    put_word(Dest, pack565(Source));
    *Mask++ = Source[3];
  }
}

void Copy32to15GenMask(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels,
                       std::uint8_t* Mask) {
  for (std::int32_t i = 0; i < WidthInPixels; ++i, Source += 4, Dest += 2) {
    // Only the low bit reaches the word: X = 254 leaves bit 15 clear, yet Mask receives 254.
    put_word(Dest, pack555(Source) | (std::uint32_t(Source[3]) & 1) << 15);
    *Mask++ = Source[3];
  }
}

void Copy24to16(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels) {
  for (std::int32_t i = 0; i < WidthInPixels; ++i, Source += 3, Dest += 2) put_word(Dest, pack565(Source));
}

void Copy24to15(const std::uint8_t* Source, std::uint8_t* Dest, std::int32_t WidthInPixels) {
  for (std::int32_t i = 0; i < WidthInPixels; ++i, Source += 3, Dest += 2) put_word(Dest, pack555(Source));
}

void Copy8to16pal24(const std::uint8_t* Source, std::uint8_t* Dest, const std::uint8_t* Pal,
                    std::int32_t WidthInPixels) {
  // An index of 255 reads up to Pal[767].
  for (std::int32_t i = 0; i < WidthInPixels; ++i, Dest += 2) put_word(Dest, pack565(Pal + 3 * Source[i]));
}

void Copy8to15pal24(const std::uint8_t* Source, std::uint8_t* Dest, const std::uint8_t* Pal,
                    std::int32_t WidthInPixels) {
  for (std::int32_t i = 0; i < WidthInPixels; ++i, Dest += 2) put_word(Dest, pack555(Pal + 3 * Source[i]));
}

void Convert15To16(const std::uint8_t* A, std::uint8_t* B, std::int32_t Size) {
  const std::int32_t words = Size > 0 ? (Size + 1) / 2 : 0;
  for (std::int32_t i = 0; i < words; ++i, A += 2, B += 2) {
    const std::uint32_t w = word_at(A);
    // Blue stays in place while red and green move up together: 0x7FFF becomes 0xFFDF.
    put_word(B, (w & 0x7FE0) << 1 | (w & 31));
  }
}

}  // namespace foundation
