// The KQFONT2 bitmap font reader, with and without the glyph pixels, and
// the glyph pages built from what it read.
#include "foundation/sfilehandler.h"
#include "render/font_files.h"
#include "render/font_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  for (bool pixels : {false, true}) {
    foundation::TKQMemoryStream stream(bytes);
    render::TKQFont font;
    try {
      font.LoadFromStream(stream, pixels);
    } catch (const render::EFontError&) {
      continue;
    }
    if (pixels) render::BitmapFontPages(font)->Free(true);
  }
  return 0;
}
