/*
 * Fills three lookup tables with one entry for each 16-bit value, so each loop runs to 65535.
 */
#include "drawing/u_draw_tables.h"

#include <cstdint>

#include "foundation/ucolutils.h"
#include "pictures/u_drawdat.h"

namespace drawing {

void fog_trans_table_gen() {
  for (std::int32_t v = 0; v < 65536; ++v) {
    std::int32_t r = 0, g = 0, b = 0;
    foundation::hicolor_to_rgb(std::uint16_t(v), r, g, b);
    // Channels of 255 give s = 2550 / 30 = 85, and each result is 85 + 63 = 148.
    const std::int32_t s = (4 * r + 5 * g + b) / 30;
    pictures::fog_trans_table[std::size_t(v)] = foundation::rgb_to_hicolor(s + r / 4, s + g / 4, s + b / 4);
  }
}

void color2gray_table_gen() {
  for (std::int32_t c = 0; c < 65536; ++c) {
    std::int32_t r = 0, g = 0, b = 0;
    foundation::hicolor_to_rgb(std::uint16_t(c), r, g, b);
    // The weights add up to 10, so dividing by 20 also halves the brightness: 255 becomes 127.
    const std::int32_t v = (4 * r + 5 * g + b) / 20;
    pictures::color2gray_table[std::size_t(c)] = foundation::rgb_to_hicolor(v, v, v);
  }
}

void table_gen() {
  for (std::int32_t z = 0; z < 65536; ++z) {
    const std::int32_t v = z >> 8;
    pictures::zbuffertable[std::size_t(z)] = foundation::rgb_to_hicolor(v, v, v);
  }
}

}  // namespace drawing
