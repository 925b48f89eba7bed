// Animation descriptors on arbitrary text, for a picture size taken from
// the first bytes: whatever the text says, the result is playable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/panx_textures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::int32_t width = 1 + data[0], height = 1 + data[1];
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const render::TPANX_Texture_Anim a = render::ParseAnim(text, width, height);
  if (!a.Animated) __builtin_trap();
  if (a.W < 1 || a.W > width || a.H < 1 || a.H > height) __builtin_trap();
  if (a.FPS < 1 || a.Frames < 1) __builtin_trap();
  if (a.Frames > (width / a.W) * (height / a.H)) __builtin_trap();
  return 0;
}
