// The colour tables of the world drawing in both pixel formats.
#include "drawing/u_draw_tables.h"

#include "foundation/global.h"
#include "foundation/ucolutils.h"
#include "pictures/u_drawdat.h"

#include <gtest/gtest.h>

namespace drawing {
namespace {

TEST(DrawTables, FogAndGreyOfAPixelInBothFormats) {
  const bool saved = foundation::PixForm565;
  struct Case {
    std::int32_t r, g, b;
    std::int32_t fr, fg, fb;  // (4r + 5g + b) div 30 plus each channel div 4
    std::int32_t grey;        // (4r + 5g + b) div 20
  };
  // Channels as the format keeps them (multiples of 8, green of 4 in 565).
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0},
      {248, 0, 0, 33 + 62, 33, 33, 49},
      {0, 0, 248, 8, 8, 8 + 62, 12},
      {248, 248, 248, 82 + 62, 82 + 62, 82 + 62, 124},
  };
  for (bool mode : {true, false}) {
    foundation::PixForm565 = mode;
    fog_trans_table_gen();
    color2gray_table_gen();
    for (const Case& c : cases) {
      const std::uint16_t v = foundation::rgb_to_hicolor(c.r, c.g, c.b);
      EXPECT_EQ(pictures::fog_trans_table[v], foundation::rgb_to_hicolor(c.fr, c.fg, c.fb)) << mode << " " << c.r;
      EXPECT_EQ(pictures::color2gray_table[v], foundation::rgb_to_hicolor(c.grey, c.grey, c.grey)) << mode;
    }
  }
  table_gen();
  EXPECT_EQ(pictures::zbuffertable[0], 0);
  EXPECT_EQ(pictures::zbuffertable[65535], foundation::rgb_to_hicolor(255, 255, 255));
  foundation::PixForm565 = saved;
}

}  // namespace
}  // namespace drawing
