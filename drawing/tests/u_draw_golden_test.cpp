// Golden frames of the draw driver: the finished picture of a generated map
// with visible, seen-before and unexplored ground, drawn whole and then
// scrolled; the scrolled frame equals a fresh draw at the new position.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/drawing_tests --gtest_filter=DrawGolden*
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drawing/u_draw.h"
#include "drawing/u_ground.h"
#include "drawing/u_sectors.h"
#include "foundation/global.h"
#include "foundation/ucolutils.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_rectman.h"
#include "pictures/upalreg.h"
#include "testing/golden_image.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/u_map.h"

namespace drawing {
namespace {

constexpr std::int32_t kW = 256, kH = 192;

// The logical pixels of a layer, its origin wherever it has moved.
std::vector<std::uint16_t> pixels_of(pictures::player l) {
  std::vector<std::uint16_t> out;
  out.reserve(std::size_t(l->dx) * std::size_t(l->dy));
  for (std::int32_t j = 0; j < l->dy; ++j)
    for (std::int32_t i = 0; i < l->dx; ++i) out.push_back(l->line((l->y + j) % l->dy)[(l->x + i) % l->dx]);
  return out;
}

class DrawGolden : public ::testing::Test {
 protected:
  DrawGolden() {
    saved565_ = foundation::PixForm565;
    foundation::PixForm565 = true;
    pictures::upalreg_init();
    pictures::drawdat_start();
    pictures::rectman_startup();
    world::druh_fogu = 0;
    zarn_testing::generate_terrain({.seed = 11, .relief = 3});
    const foundation::TColor32 colours[] = {0x3C8C50, 0x2870A0, 0x808080, 0x20A0C0, 0xC04020,
                                            0x507828, 0x1E5AB4, 0x909060};
    for (int t = 1; t <= 8; ++t) world::defgrounds.grounds[t].dummy_color = colours[t - 1];
    // Bands of the map by its x: visible, seen before, unexplored, seen.
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x) {
        std::int32_t px = 0, py = 0;
        world::hex_coordinates(x, y, px, py);
        static constexpr std::uint8_t bands[] = {1, 2, 4, 2};
        world::hexes[y][x].draw_fog = bands[std::size_t((px / 110) % 4)];
      }
    world::mvr = {};
    world::mvr.dx = kW;
    world::mvr.dy = kH;
    world::mvr.x = 200;
    world::mvr.y = 120;
    draw_init();
    draw_initbefore();
    sectors_update();
    draw_initmap();
    ground_set_image_mode(true);
  }
  ~DrawGolden() override {
    ground_set_image_mode(false);
    draw_closemap();
    draw_close();
    pictures::rectman_startup();
    pictures::upalreg_init();
    world::defgrounds = {};
    world::druh_fogu = 2;
    world::mvr = {};
    foundation::PixForm565 = saved565_;
  }
  static void frame_at(std::int32_t x, std::int32_t y) {
    world::mvr.x = x;
    world::mvr.y = y;
    draw_prepare(false);
  }
  static std::string golden(const std::string& name) {
    const std::vector<std::uint16_t> p = pixels_of(get_final_layer());
    return zarn_testing::match_golden(name, p.data(), kW, kH, kW, 0);
  }
  bool saved565_ = false;
  zarn_testing::TestWorld w_{{.width = 40, .height = 30, .seed = 6, .movement = false, .running = false}};
};

TEST_F(DrawGolden, WholeViewThenScrolledView) {
  frame_at(200, 120);
  ASSERT_NE(get_final_layer(), nullptr);
  EXPECT_EQ(golden("draw_view_whole"), "");
  frame_at(200 + 46, 120 + 22);  // a scroll: under 80 % of the view
  ASSERT_TRUE(pictures::draw_scroll);
  EXPECT_EQ(golden("draw_view_scrolled"), "");
  const std::vector<std::uint16_t> scrolled = pixels_of(get_final_layer());
  draw_repaint();
  frame_at(200 + 46, 120 + 22);
  EXPECT_TRUE(scrolled == pixels_of(get_final_layer())) << "the scrolled frame differs from a fresh draw";
  frame_at(200 + 46, 120 + 22);
  EXPECT_EQ(pictures::rects, 0) << "an identical frame repaints nothing";
}

}  // namespace
}  // namespace drawing
