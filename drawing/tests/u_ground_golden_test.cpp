// Golden frames of the ground copied with fog: a generated map painted from
// its overview picture, with visible, seen-before and unexplored thirds,
// then one fog change redrawn through the sector queue.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/drawing_tests --gtest_filter=GroundGolden*
#include <set>
#include <string>
#include <vector>

#include "drawing/tests/thirds_scene.h"
#include "drawing/u_draw_tables.h"
#include "drawing/u_ground.h"
#include "drawing/u_sectors.h"
#include "foundation/global.h"
#include "foundation/ucolutils.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_drawutils.h"
#include "pictures/u_rectman.h"
#include "pictures/upalreg.h"
#include "testing/golden_image.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"

#include <gtest/gtest.h>

namespace drawing {
namespace {

namespace pic = pictures;

using thirds_scene::kH;
using thirds_scene::kW;

class GroundGolden : public ::testing::Test {
 protected:
  GroundGolden() {
    saved565_ = foundation::PixForm565;
    thirds_scene::prepare();
    dest_ = pic::create_zlayer(kW, kH, "final");
    pic::rectman_startup();
  }
  ~GroundGolden() override {
    pic::kill_layer(dest_);
    thirds_scene::finish(saved565_);
  }
  std::uint16_t px(pic::player l, std::int32_t x, std::int32_t y) const { return l->line(y)[x]; }
  std::string golden(const std::string& name) const {
    return zarn_testing::match_golden(name, dest_->line(0), kW, kH, dest_->pitch / 2);
  }

  zarn_testing::TestWorld w_{{.width = 18, .height = 16, .seed = 6, .movement = false, .running = false}};
  pic::player dest_ = nullptr;
  bool saved565_ = true;
};

TEST_F(GroundGolden, VisibleSeenAndUnexploredSideBySide) {
  ground_draw_rect(world::mvr2rect(), dest_);
  // Inside each third, more than a hex and its curves away from the
  // zigzag of hex centres at 85 and 170, the ground is plain, through the
  // fog table and black.
  for (std::int32_t y = 30; y < kH - 30; ++y) {
    for (std::int32_t x = 10; x < 60; ++x) ASSERT_EQ(px(dest_, x, y), px(ground_layer, x, y)) << x << "," << y;
    for (std::int32_t x = 115; x < 150; ++x)
      ASSERT_EQ(px(dest_, x, y), pic::fog_trans_table[px(ground_layer, x, y)]) << x << "," << y;
    for (std::int32_t x = 200; x < kW - 10; ++x) ASSERT_EQ(px(dest_, x, y), 0) << x << "," << y;
  }
  // The border to the black is no straight line: columns of the seam hold
  // black and fogged ground both.
  int mixed = 0;
  for (std::int32_t x = 156; x < 200; ++x) {
    std::set<bool> black;
    for (std::int32_t y = 0; y < kH; ++y) black.insert(px(dest_, x, y) == 0);
    mixed += black.size() == 2;
  }
  EXPECT_GT(mixed, 10);
  EXPECT_EQ(golden("ground_fog_thirds"), "");
}

TEST_F(GroundGolden, FogChangeInOneSectorRedrawsItsSectors) {
  ground_draw_rect(world::mvr2rect(), dest_);
  const std::vector<std::uint16_t> before(dest_->line(0), dest_->line(0) + std::size_t(kH) * (dest_->pitch / 2));
  // The hexes owned by the sector under map point (220, 110) in the
  // unexplored third become visible.
  const std::int32_t col = (220 - u_sectors::sec_x) / 56, row = (110 - u_sectors::sec_y) / 48;
  const tsector& s = u_sectors::sectors[std::size_t(row * u_sectors::sec_dx + col)];
  int changed = 0;
  for (const tsectorhex& h : s.hexlist)
    if (world::hexes[h.y][h.x].sec_x == col && world::hexes[h.y][h.x].sec_y == row) {
      sectors_set_zobrfog(h.x, h.y, 0x80 | 1);
      ++changed;
    }
  ASSERT_GT(changed, 0);
  TRect r;
  std::uint8_t fog = 0;
  bool full = false;
  std::vector<TRect> redrawn;
  while (sectors_get_ground_to_draw(r, fog, full)) {
    ground_draw_rect(r, dest_);
    redrawn.push_back(r);
  }
  ASSERT_FALSE(redrawn.empty());
  // Pixels outside the redrawn sectors stay as they were.
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) {
      bool in = false;
      for (const TRect& q : redrawn) in = in || pic::is_point_in_rect(x + world::mvr.x, y + world::mvr.y, q);
      if (!in) {
        ASSERT_EQ(px(dest_, x, y), before[std::size_t(y * (dest_->pitch / 2) + x)]) << x << "," << y;
      }
    }
  EXPECT_EQ(golden("ground_fog_sector_change"), "");
}

TEST_F(GroundGolden, LargeMixedRectanglesGoByQuartersAndEdgesAreCut) {
  // 151 x 151 over the seams: the quarters take their own masks, the last
  // mixed one the lower right.
  const TRect big = {world::mvr.x + 60, world::mvr.y + 10, world::mvr.x + 211, world::mvr.y + 161};
  ground_draw_rect(big, dest_);
  TRect q;
  pic::split_rect4(big, 3, q);
  EXPECT_EQ(fogmask.rect, q);
  // 150 wide is copied in one piece.
  const TRect narrow = {world::mvr.x + 60, world::mvr.y, world::mvr.x + 210, world::mvr.y + 192};
  ground_draw_rect(narrow, dest_);
  EXPECT_EQ(fogmask.rect, narrow);

  // Reaching past the view, the copy is cut to it; wholly off it, nothing.
  pic::clear_layer(dest_, 0x0841);
  ground_draw_rect({world::mvr.x - 500, world::mvr.y - 500, world::mvr.x + 20, world::mvr.y + 10}, dest_);
  for (std::int32_t y = 0; y < 12; ++y)
    for (std::int32_t x = 0; x < 22; ++x)
      ASSERT_EQ(px(dest_, x, y) == 0x0841, x >= 20 || y >= 10) << x << "," << y;
  ground_draw_rect({-900, -900, -800, -800}, dest_);
  ground_draw_rect({world::mvr.x + kW, world::mvr.y, world::mvr.x + kW + 50, world::mvr.y + 50}, dest_);
  EXPECT_EQ(px(dest_, kW - 1, 0), 0x0841);

  // With the fog switched off by the script everything is plain.
  world::druh_fogu = 2;
  ground_draw_rect(world::mvr2rect(), dest_);
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) ASSERT_EQ(px(dest_, x, y), px(ground_layer, x, y)) << x << "," << y;
}

}  // namespace
}  // namespace drawing
