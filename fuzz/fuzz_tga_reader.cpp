// The TGA reader on arbitrary bytes, in both 16-bit layouts, with and
// without a mask.  An accepted header must describe a picture that fits
// the bytes, and buffers made to its measure are then accepted.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/global.h"
#include "foundation/psurfaces.h"
#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  foundation::PixForm565 = size & 1;
  const int gamma = size & 2 ? 100 : 40, mode = size & 4 ? 1 : 0;
  static int built = -1;  // the tables take a while: built again only on a change
  if (built != gamma * 2 + mode + (foundation::PixForm565 ? 1000 : 0)) {
    foundation::BuildSoftGamma(gamma, mode);
    built = gamma * 2 + mode + (foundation::PixForm565 ? 1000 : 0);
  }
  foundation::TTgaHeader h;
  try {
    h = foundation::ReadTgaHeader(file);
  } catch (const foundation::EPicException&) {
    return 0;
  }
  if (std::size_t(h.Width) * std::size_t(h.Height) > (1u << 22)) return 0;  // keep runs fast
  const std::size_t pitch = std::size_t(h.Width) * 2 + (size & 8 ? 2 : 0);
  std::vector<std::uint8_t> dest(pitch * std::size_t(h.Height));
  std::vector<std::uint8_t> mask(size & 16 ? std::size_t(h.Width) * std::size_t(h.Height) : 0);
  try {
    foundation::ProcessTgaImage(file, dest, std::int32_t(pitch), mask);
  } catch (const foundation::EPicException&) {
    __builtin_trap();  // the header was accepted and the buffers fit it
  }
  return 0;
}
