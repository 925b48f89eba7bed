/*
 * Decodes a bitmap held in memory into rows ordered top first. read_bmp takes the header fields,
 * settles the channel masks, copies the palette and then converts row by row. Files of 8 bits keep
 * their indexes, while all other depths become B G R triples. Each part is checked against the
 * file length before it is read, because the small readers do no checking themselves.
 */
#include "pictures/u_bmp.h"

#include <bit>
#include <string>

#include "foundation/u_exceptions.h"

namespace pictures {

namespace {

// Little-endian read; the caller must make sure that p + 3 lies inside the file.
std::uint32_t u32(std::span<const std::uint8_t> f, std::size_t p) {
  return std::uint32_t(f[p]) | std::uint32_t(f[p + 1]) << 8 | std::uint32_t(f[p + 2]) << 16 |
         std::uint32_t(f[p + 3]) << 24;
}
std::uint16_t u16(std::span<const std::uint8_t> f, std::size_t p) { return std::uint16_t(f[p] | f[p + 1] << 8); }

// A channel of a bit-field pixel scaled to 0..255.
std::uint8_t channel(std::uint32_t v, std::uint32_t mask) {
  // An empty mask has no lowest set bit to shift down to and would lead to a division by zero
  // below.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t m = mask >> shift;
  const std::uint32_t c = (v & mask) >> shift;
  // Adding half the maximum rounds to nearest: 16 in a 5-bit channel gives (4080 + 15) / 31 = 132.
  // The 64-bit product leaves room for wide masks.
  return std::uint8_t((std::uint64_t(c) * 255 + m / 2) / m);
}

}  // namespace

TBmpImage read_bmp(std::span<const std::uint8_t> f, std::string_view name) {
  // Always throws, so the code after each check can rely on the condition it tested.
  auto fail = [&](const std::string& what) -> void {
    throw foundation::EPicException(std::string(name) + ": " + what);
  };
  if (f.size() < 14 + 12 || f[0] != 'B' || f[1] != 'M') fail("not a Windows bitmap");
  const std::uint32_t off = u32(f, 10);
  const std::uint32_t hsize = u32(f, 14);
  // The file has at least 26 bytes here, so the subtraction cannot wrap. Passing with 40 or more
  // means the fields up to byte 54 can be read.
  if (hsize != 12 && (hsize < 40 || hsize > f.size() - 14)) fail("bad information header size " + std::to_string(hsize));
  std::int64_t w = 0, h = 0;
  std::uint32_t planes = 0, bits = 0, comp = 0, used = 0;
  std::size_t paloff = 14 + hsize;
  std::size_t palentry = 4;
  std::uint32_t rmask = 0, gmask = 0, bmask = 0;
  if (hsize == 12) {
    w = u16(f, 18);
    h = std::int16_t(u16(f, 20));
    planes = u16(f, 22);
    bits = u16(f, 24);
    palentry = 3;
  } else {
    w = std::int32_t(u32(f, 18));
    h = std::int32_t(u32(f, 22));
    planes = u16(f, 26);
    bits = u16(f, 28);
    comp = u32(f, 30);
    used = u32(f, 46);
    if (comp == 3) {
      // From 52 bytes on the header itself holds the three masks; a shorter one has them right
      // behind it.
      if (hsize >= 52) {
        rmask = u32(f, 54);
        gmask = u32(f, 58);
        bmask = u32(f, 62);
      } else {
        if (f.size() < paloff + 12) fail("file ends inside the bit-field masks");
        rmask = u32(f, paloff);
        gmask = u32(f, paloff + 4);
        bmask = u32(f, paloff + 8);
        paloff += 12;
      }
    }
  }
  const bool topdown = h < 0;
  // The height is 64 bits wide, so even the lowest 32-bit value can be negated.
  if (topdown) h = -h;
  if (planes != 1) fail("bad plane count " + std::to_string(planes));
  if (w <= 0 || h <= 0 || w > kMaxBmpSide || h > kMaxBmpSide)
    fail("bad size " + std::to_string(w) + " x " + std::to_string(h));
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    fail("unsupported depth of " + std::to_string(bits) + " bits");
  if (comp == 3 && bits != 16 && bits != 32) fail("bit-field masks on a " + std::to_string(bits) + "-bit bitmap");
  if (comp != 0 && comp != 3) fail("compression " + std::to_string(comp) + " is not supported");
  if (comp == 0 && bits == 16) {
    rmask = 0x7C00;
    gmask = 0x03E0;
    bmask = 0x001F;
  }
  if (comp == 0 && bits == 32) {
    rmask = 0xFF0000;
    gmask = 0xFF00;
    bmask = 0xFF;
  }

  TBmpImage img;
  img.width = std::int32_t(w);
  img.height = std::int32_t(h);
  img.bits = std::int32_t(bits);
  if (bits <= 8) {
    const std::uint32_t max_colours = 1u << bits;
    // A count of 0 means a full palette. Larger counts are capped at 2, 16 or 256 entries, which
    // keeps the writes inside the 1024 bytes of img.palette.
    const std::uint32_t n = (used == 0 || used > max_colours) ? max_colours : used;
    if (paloff > f.size() || (f.size() - paloff) / palentry < n) fail("file ends inside the palette");
    for (std::uint32_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) img.palette[i * 4 + std::size_t(c)] = f[paloff + i * palentry + std::size_t(c)];
  }
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits fill 15 bytes and take 16.
  const std::size_t stride = ((std::size_t(w) * bits + 31) / 32) * 4;
  // Dividing the remaining bytes by the stride avoids a product that might overflow. The last row
  // needs its padding as well.
  if (off > f.size() || (f.size() - off) / stride < std::size_t(h)) fail("file ends inside the pixels");
  const std::size_t W = std::size_t(w), H = std::size_t(h);
  if (bits == 8)
    img.indexes.resize(W * H);
  else
    img.bgr.resize(W * H * 3);
  for (std::size_t r = 0; r < H; ++r) {
    // In a bottom-up file of 3 rows, output row 0 comes from stored row 2.
    const std::uint8_t* src = f.data() + off + stride * (topdown ? r : H - 1 - r);
    if (bits == 8) {
      std::copy(src, src + W, img.indexes.begin() + std::ptrdiff_t(r * W));
      continue;
    }
    std::uint8_t* dst = img.bgr.data() + r * W * 3;
    for (std::size_t x = 0; x < W; ++x, dst += 3) {
      switch (bits) {
        case 1:
        case 4: {
          const std::size_t bit = x * bits;
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 takes the high half of
          // byte 1 (shift 4) and x = 3 the low half (shift 0).
          const std::uint32_t i = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
          dst[0] = img.palette[i * 4];
          dst[1] = img.palette[i * 4 + 1];
          dst[2] = img.palette[i * 4 + 2];
          break;
        }
        case 24:
          dst[0] = src[x * 3];
          dst[1] = src[x * 3 + 1];
          dst[2] = src[x * 3 + 2];
          break;
        default: {
          const std::uint32_t v = bits == 16 ? std::uint32_t(src[x * 2] | src[x * 2 + 1] << 8)
                                             : std::uint32_t(src[x * 4]) | std::uint32_t(src[x * 4 + 1]) << 8 |
                                                   std::uint32_t(src[x * 4 + 2]) << 16 |
                                                   std::uint32_t(src[x * 4 + 3]) << 24;
          dst[0] = channel(v, bmask);
          dst[1] = channel(v, gmask);
          dst[2] = channel(v, rmask);
        }
      }
    }
  }
  return img;
}

}  // namespace pictures
