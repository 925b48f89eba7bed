/*
 * Turns an uncompressed TGA file held in memory into rows of 16-bit pixels. ProcessTgaImage first
 * calls ReadTgaHeader, which works out where the palette and the pixels start and throws if the
 * buffer cannot hold them, so the row loop reads the source without further length checks. Each
 * row is then converted according to its depth and PixForm565, and gamma is applied to the
 * finished row in place.
 */
#include "foundation/psurfaces.h"

#include "foundation/global.h"
#include "foundation/pglobal_pixels.h"
#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"

#include <cstring>
#include <string>

namespace foundation {

namespace {

// The caller makes sure that at + 1 is inside the span. The low byte comes first: 0x40, 0x01 gives
// 0x0140, which is 320.
std::uint32_t word_at(std::span<const std::uint8_t> s, std::size_t at) {
  return std::uint32_t(s[at]) | std::uint32_t(s[at + 1]) << 8;
}

[[noreturn]] void refuse(const std::string& what) { throw EPicException("TGA image: " + what); }

}  // namespace

TTgaHeader ReadTgaHeader(std::span<const std::uint8_t> Source) {
  if (Source.size() < kTgaHeaderSize)
    refuse("the file has " + std::to_string(Source.size()) + " bytes, shorter than the 18-byte header");
  const std::uint8_t type = Source[2];
  // Bit 3 marks run-length coding: types 9, 10 and 11 are 1, 2 and 3 with 8 added.
  if (type & 8) refuse("run-length compressed images (type " + std::to_string(type) + ") are not read");
  TTgaHeader h;
  h.Width = static_cast<std::int32_t>(word_at(Source, 12));
  h.Height = static_cast<std::int32_t>(word_at(Source, 14));
  h.Bits = Source[16];
  // The ID length byte shifts everything after the header. An 8-bit image with a 10-byte ID has
  // its palette at 28 and its pixels at 28 + 768 = 796.
  std::size_t at = kTgaHeaderSize + Source[0];
  if (h.Bits == 8) {
    h.PaletteOffset = at;
    at += 768;
  }
  h.PixelOffset = at;
  std::size_t bytes_per_pixel = 0;
  switch (h.Bits) {
    case 8: bytes_per_pixel = 1; break;
    case 16: bytes_per_pixel = 2; break;
    case 24: bytes_per_pixel = 3; break;
    case 32: bytes_per_pixel = 4; break;
    default: refuse("a depth of " + std::to_string(h.Bits) + " bits a pixel is not read (8, 16, 24 or 32)");
  }
  // Width and height can each reach 65535, so the product is formed in size_t, not in int32. For
  // 320 x 200 at 24 bits without an ID, need is 18 + 192000 = 192018.
  const std::size_t need = at + std::size_t(h.Width) * std::size_t(h.Height) * bytes_per_pixel;
  if (need > Source.size())
    refuse(std::to_string(h.Width) + " x " + std::to_string(h.Height) + " pixels of " + std::to_string(h.Bits) +
           " bits need " + std::to_string(need) + " bytes, the file has " + std::to_string(Source.size()));
  return h;
}

void ProcessTgaImage(std::span<const std::uint8_t> Source, std::span<std::uint8_t> Dest,
                     std::int32_t DestPitch, std::span<std::uint8_t> Mask) {
  const TTgaHeader h = ReadTgaHeader(Source);
  const std::size_t w = std::size_t(h.Width), lines = std::size_t(h.Height);
  // The sign is tested first, because a negative pitch cast to size_t would look huge and pass.
  if (DestPitch < 0 || std::size_t(DestPitch) < 2 * w)
    refuse("a line pitch of " + std::to_string(DestPitch) + " bytes is too small for " + std::to_string(w) +
           " pixels");
  // The last line needs its full pitch too, since the clearing below covers the whole pitch and
  // not just 2 W bytes.
  if (Dest.size() < lines * std::size_t(DestPitch)) refuse("the destination is too small for the image");
  const bool with_mask = !Mask.empty();
  if (with_mask && Mask.size() < w * lines) refuse("the mask is too small for the image");

  const std::uint8_t* pixels = Source.data() + h.PixelOffset;
  const std::uint8_t* pal = Source.data() + h.PaletteOffset;
  const std::int32_t n = h.Width;
  for (std::size_t j = 0; j < lines; ++j) {
    std::uint8_t* line = Dest.data() + j * std::size_t(DestPitch);
    if (DestPitch > 0) std::memset(line, 0, std::size_t(DestPitch));  // a width of 0 may give no buffer
    const std::size_t src_line = lines - 1 - j;
    switch (h.Bits) {
      case 8: {
        const std::uint8_t* src = pixels + src_line * w;
        if (PixForm565) Copy8to16pal24(src, line, pal, n);
        else Copy8to15pal24(src, line, pal, n);
        break;
      }
      case 16: {
        const std::uint8_t* src = pixels + src_line * w * 2;
        // This call gets the row length in bytes, unlike the 8-, 24- and 32-bit conversions, which
        // get the pixel count.
        if (PixForm565) Convert15To16(src, line, n * 2);
        else if (w > 0) std::memcpy(line, src, w * 2);
        break;
      }
      case 24: {
        const std::uint8_t* src = pixels + src_line * w * 3;
        if (PixForm565) Copy24to16(src, line, n);
        else Copy24to15(src, line, n);
        break;
      }
      case 32: {
        const std::uint8_t* src = pixels + src_line * w * 4;
        if (with_mask) {
          // Mask rows are packed W bytes apart whatever DestPitch is. Other depths leave the mask
          // untouched.
          std::uint8_t* m = Mask.data() + w * j;
          if (PixForm565) Copy32to16GenMask(src, line, n, m);
          else Copy32to15GenMask(src, line, n, m);
        } else if (PixForm565) {
          Copy32to16(src, line, n);
        } else {
          Copy32to15(src, line, n);
        }
        break;
      }
      default: break;  // refused by ReadTgaHeader
    }
    for (std::size_t i = 0; i < w; ++i) {
      std::uint16_t px = static_cast<std::uint16_t>(line[2 * i] | line[2 * i + 1] << 8);
      modify_hicolor_gamma(px);
      line[2 * i] = static_cast<std::uint8_t>(px);
      line[2 * i + 1] = static_cast<std::uint8_t>(px >> 8);
    }
  }
}

}  // namespace foundation
