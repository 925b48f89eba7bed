// The DFF distance-field font reader: any bytes are read or refused with
// an EFontError, never read past the buffer.
#include "foundation/sfilehandler.h"
#include "render/font_files.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  foundation::TKQMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  auto* font = new render::TDistanceFieldFont();
  try {
    font->LoadFromStream(stream);
  } catch (const render::EFontError&) {
  }
  font->Free(true);
  return 0;
}
