// PNG files decoded through libpng's simplified reader.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

// Decodes a PNG file into rows from the top in `format` (a PNG_FORMAT_
// value of <png.h>); false when it is no PNG or a side is 0 or above 16384.
bool DecodePNG(const std::vector<std::uint8_t>& file, std::uint32_t format, std::vector<std::uint8_t>& pixels,
               std::int32_t& w, std::int32_t& h);

}  // namespace render
