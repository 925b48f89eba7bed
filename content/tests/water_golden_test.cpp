// Golden frame of flowing water: the game's own deep-water and meadow ground
// sections meeting at a wavy shore, four stream lines across the water and
// the game's wave pictures run along them for a while, drawn through the
// overlay.  The waves touch only water pixels and are put back afterwards.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/content_tests --gtest_filter=WaterGolden*
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/tests/built_game.h"
#include "drawing/u_grwater.h"
#include "drawing/u_overlay.h"
#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "foundation/urandom.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_grsec.h"
#include "pictures/u_grwater.h"
#include "pictures/u_layer.h"
#include "pictures/ugr.h"
#include "pictures/ugr_names.h"
#include "pictures/upalreg.h"
#include "saves/umaplooks.h"
#include "testing/golden_image.h"
#include "world/udatstr_globals.h"
#include "world/u_map.h"

namespace {

namespace pic = pictures;
constexpr std::int32_t kW = 320, kH = 200;

class WaterGolden : public zarn_content_testing::BuiltPicturesTest {
 protected:
  void SetUp() override {
    BuiltPicturesTest::SetUp();
    if (HasFatalFailure()) return;
    saved_fog_ = world::druh_fogu;
    world::druh_fogu = 2;
    pic::grsec_init();
    world::mvr.x = 400;
    world::mvr.y = 300;
    world::mvr.idx = kW;
    world::mvr.idy = kH;
    saves::map_looks = saves::TMapLooks{};
    pic::EngineOptions.WaterAnimations = true;
  }
  void TearDown() override {
    drawing::grwater_initmap();
    pic::rp_set_water_draw_vlnka({});
    pic::grsec_close();
    pic::grwater_closemap();
    saves::map_looks = saves::TMapLooks{};
    world::mvr = {};
    world::druh_fogu = saved_fog_;
    BuiltPicturesTest::TearDown();
  }

  std::uint8_t saved_fog_ = 2;
};

// The shore's x on view row y (even).
std::int32_t shore(std::int32_t y) { return 2 * std::int32_t(std::lround(100 + 9 * std::sin(y / 13.0) + y / 10.0)); }

TEST_F(WaterGolden, WavesRunOnTheWaterUpToTheShore) {
  pic::player layer = pic::create_zlayer(kW, kH, "water golden");
  ASSERT_TRUE(pic::grsec_load("groundbi\\" + pic::ground_section_name(1)));
  for (std::int32_t y = 0; y < kH; y += 2) pic::grsec_draw_rect2(layer, {shore(y), y, kW, y + 2});
  ASSERT_TRUE(pic::grsec_load("groundbi\\" + pic::ground_section_name(4)));
  for (std::int32_t y = 0; y < kH; y += 2) pic::grsec_draw_rect2(layer, {0, y, shore(y), y + 2});

  // The water file's own lines carry waves.
  ASSERT_GT(pic::nproud, 0);
  foundation::init_rand(21);
  drawing::grwater_initmap();
  ASSERT_TRUE(drawing::vytvor_tekoucivlnku(1));

  // Four lines through the view, east with a bend and changing speeds.
  std::vector<pic::tproudnice> lines;
  for (int i = 0; i < 4; ++i) {
    pic::tproudnice p;
    p.x0 = world::mvr.x - 20;
    p.y0 = world::mvr.y + 30 + 45 * i;
    p.typ = 2 + i;
    std::int32_t y = p.y0;
    for (int s = 0; s < 240; ++s) {
      const double bend = p.y0 + 10 * std::sin(s / 23.0 + i);
      const int dir = y > bend + 1 ? 1 : y < bend - 1 ? 3 : 2;
      y += dir == 1 ? -1 : dir == 3 ? 1 : 0;
      p.data.push_back(std::uint8_t((3 + (s / 30 + i) % 6) << 4 | dir));
    }
    p.n = std::int32_t(p.data.size());
    lines.push_back(std::move(p));
  }
  pic::grwater_setlines(std::move(lines));
  saves::map_looks.waves = 24;
  foundation::init_rand(21);
  drawing::grwater_initmap();
  for (int t = 0; t < 160; ++t) drawing::water_do_animation();
  ASSERT_EQ(drawing::ntekoucichvlnek, 24);

  std::vector<std::uint16_t> before;
  for (std::int32_t y = 0; y < kH; ++y) before.insert(before.end(), layer->line(y), layer->line(y) + kW);
  drawing::anim_prepare(layer);
  std::int32_t changed = 0;
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) {
      if (layer->line(y)[x] == before[std::size_t(y * kW + x)]) continue;
      ++changed;
      ASSERT_GE(layer->zline(y)[x] >> 8, 64) << "a wave on dry land at " << x << "," << y;
    }
  EXPECT_GT(changed, 300);
  EXPECT_EQ(zarn_testing::match_golden("water_waves_shore", layer->line(0), kW, kH, layer->pitch / 2), "");
  drawing::anim_undo();
  for (std::int32_t y = 0; y < kH; ++y)
    ASSERT_EQ(std::vector<std::uint16_t>(layer->line(y), layer->line(y) + kW),
              std::vector<std::uint16_t>(before.begin() + y * kW, before.begin() + (y + 1) * kW))
        << "row " << y;
  pic::kill_layer(layer);
}

}  // namespace
