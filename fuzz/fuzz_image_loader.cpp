// The picture-loading wrapper on arbitrary bytes: the first byte picks the
// name, and so the decoder (PNG, JPEG, TGA); the rest is the file.  Every
// refusal is an EPicException naming the file, and an accepted picture
// has the size and layout the decoder promises.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/sfilehandler.h"
#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"
#include "render/panx_textures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"a.png", "b.jpg", "c.jpeg", "d.tga", "e"};
  const std::string name = kNames[data[0] % 5];
  foundation::PixForm565 = data[0] & 8;
  static int built = -1;  // the gamma tables, built again only on a change of layout
  if (built != int(foundation::PixForm565)) {
    foundation::BuildSoftGamma(100, 0);
    built = int(foundation::PixForm565);
  }
  std::vector<std::uint8_t> file(data + 1, data + size);
  auto stream = std::make_unique<foundation::TKQMemoryStream>(std::move(file));
  std::int32_t w = 0, h = 0, bits = 0;
  std::vector<std::uint8_t> pixels;
  try {
    pixels = render::LoadImageData(name, std::move(stream), w, h, bits);
  } catch (const foundation::EPicException& e) {
    if (!std::strstr(e.what(), name.c_str())) __builtin_trap();
    return 0;
  }
  if (w < 1 || h < 1 || w > render::kMaxPictureSide || h > render::kMaxPictureSide) __builtin_trap();
  if (bits != 2 && bits != 3 && bits != 4) __builtin_trap();
  if (pixels.size() != std::size_t(w) * std::size_t(h) * std::size_t(bits)) __builtin_trap();
  return 0;
}
