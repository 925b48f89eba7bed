// Golden frame of the game's own beam and particle pictures: laser beams of
// the three styles growing, at full length and fading with their end glow,
// one passing behind something nearer, a double-laser glow, a
// contamination, a time-lapser shimmer and a teleport warp, drawn through
// the overlay over a patterned layer and put back afterwards.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/content_tests --gtest_filter=BeamsGolden*
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/tests/built_game.h"
#include "drawing/u_lapser.h"
#include "drawing/u_laser.h"
#include "drawing/u_overlay.h"
#include "drawing/u_warp.h"
#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "pictures/u_layer.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "simulation/gameengine.h"
#include "testing/golden_image.h"
#include "world/udatstr_units.h"
#include "world/u_map.h"

namespace {

namespace pic = pictures;

class BeamsGolden : public zarn_content_testing::BuiltPicturesTest {
 protected:
  void SetUp() override {
    BuiltPicturesTest::SetUp();
    if (HasFatalFailure()) return;
    simulation::tick = 0;
  }
};

TEST_F(BeamsGolden, LasersAGlowAContaminationAShimmerAndAWarp) {
  // Every laser style of the pictures: 3 blocks of 136 segments and a glow.
  ASSERT_EQ(drawing::u_laser::nlaser_sets, 3);
  for (int n = 1; n <= 3; ++n) {
    ASSERT_NE(drawing::u_laser::pg_laser[std::size_t(n)], nullptr);
    EXPECT_EQ(drawing::u_laser::pg_laser[std::size_t(n)]->GetPics_count(), drawing::kLaserSegmentPics) << n;
    ASSERT_NE(drawing::u_laser::pg_laser_end[std::size_t(n)], nullptr);
    EXPECT_GT(drawing::u_laser::pg_laser_end[std::size_t(n)]->GetPics_count(), 0);
  }
  constexpr std::int32_t kW = 240, kH = 160;
  pic::player layer = pic::create_zlayer(kW, kH, "beams golden");
  // Two greens in 16-pixel squares at depth 0; a block nearer (200) at the right.
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) {
      pic::layer_getline(layer, y)[x] = ((x / 16 + y / 16) % 2) != 0 ? 0x3A47 : 0x42A8;
      pic::layer_getzline(layer, y)[x] = x >= 200 && y >= 40 && y < 100 ? 200 : 0;
    }
  const std::vector<std::uint16_t> before(pic::layer_getline(layer, 0),
                                          pic::layer_getline(layer, 0) + std::size_t(kH) * (layer->pitch / 2));

  // x0 y0 z0 x1 y1 z1 time src acttime style
  drawing::laser_load_store({10, 20, 30, 110, 40, 0, 20, -1, 5, 1});   // growing
  drawing::laser_load_store({10, 60, 30, 150, 20, 0, 20, -1, 10, 2});  // full length
  drawing::laser_load_store({20, 150, 30, 90, 70, 0, 20, -1, 15, 3});  // fading, with its glow
  drawing::laser_load_store({150, 70, 20, 235, 75, 0, 20, -1, 10, 1});  // behind the block
  world::TKQUnit a, b;
  const std::int32_t id = drawing::DrawDoubleLaser_New(&a, &b);
  drawing::dlaser_addpoint(id, 120, 150);
  drawing::dlaser_addpoint(id, 230, 120);
  drawing::u_dlaser::dlas[std::size_t(id)].actpos = 3;
  drawing::tstars& cont = drawing::u_vevcont::vevcont;
  const std::int32_t spots[][2] = {{160, 100}, {172, 108}, {150, 112}, {180, 96}, {165, 120}};
  for (const auto& s : spots)
    cont.stars[std::size_t(cont.nstars++)] = {s[0], s[1], 0, 0, std::uint8_t(cont.nstars % pic::nvevcont_gma),
                                             std::uint8_t(9 * cont.nstars)};
  drawing::lapser_load_store(40, 110, 0, 30);
  drawing::lapser_load_store(55, 118, 1, 12);
  drawing::lapser_load_store(48, 100, 2, 3);
  drawing::warp_new(200, 40, 0, 60);
  drawing::u_warp::warp[0].acttime = 20;

  drawing::anim_prepare(layer);
  EXPECT_EQ(zarn_testing::match_golden("beams_particles", pic::layer_getline(layer, 0), kW, kH, layer->pitch / 2),
            "");
  drawing::anim_undo();
  const std::vector<std::uint16_t> after(pic::layer_getline(layer, 0),
                                         pic::layer_getline(layer, 0) + std::size_t(kH) * (layer->pitch / 2));
  EXPECT_TRUE(after == before) << "the overlay is put back";
  drawing::anim_initbefore();
  EXPECT_EQ(drawing::u_laser::nlaseru + drawing::u_dlaser::ndlaseru + drawing::u_lapser::lapser.nstars +
                drawing::u_vevcont::vevcont.nstars + drawing::u_warp::nwarpu,
            0);
  pic::kill_layer(layer);
}

}  // namespace
