// Golden frame of the game's own effect pictures: a fight with a bazooka
// rocket and its smoke trail, a launcher's rocket with its exhaust and
// trail, a mortar shell, a ballista bolt, a flame and explosions (in front,
// flat and the veverovo one), drawn through the overlay over a grey layer
// and put back afterwards.  A shot the shown side has not seen stays out.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/content_tests --gtest_filter=EffectsGolden*
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/tests/built_game.h"
#include "drawing/u_overlay.h"
#include "drawing/u_strely2.h"
#include "drawing/u_vybuch.h"
#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "pictures/u_layer.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "simulation/gameengine.h"
#include "simulation/ustrely.h"
#include "testing/golden_image.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"

namespace {

namespace pic = pictures;
using simulation::TStrela;

class EffectsGolden : public zarn_content_testing::BuiltPicturesTest {
 protected:
  // Slot `i` flying from (x0, y0) to (x1, y1) at height z from tick 0 to
  // `stop`, moved to tick `at`.
  static TStrela& fly(std::size_t i, std::int32_t mode, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1, std::int32_t z_add, std::int32_t stop, std::int32_t at, bool seen = true) {
    TStrela& s = simulation::strely[i];
    s.set_new(x0, y0, false, 1, mode, stop, 0, z_add, 30, y1, x1, 30);
    s.rozpx = 30;
    s.rozpy = -40;
    s.valid = true;
    simulation::tick = at;
    s.update();
    s.jevidet = seen;
    return s;
  }

  zarn_testing::TestWorld w_{{.width = 16, .height = 12, .seed = 3, .movement = false, .running = false}};
};

TEST_F(EffectsGolden, ShellsTrailsAndExplosions) {
  constexpr std::int32_t kW = 240, kH = 170;
  pic::player layer = pic::create_zlayer(kW, kH, "effects golden");
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) pic::layer_getline(layer, y)[x] = 0x8410;
  const std::vector<std::uint16_t> grey(pic::layer_getline(layer, 0), pic::layer_getline(layer, 0) + kW);

  fly(0, simulation::strela_bazuka, 10, 150, 230, 40, 10, 20, 12);
  fly(1, simulation::strela_rocket_u, 20, 20, 210, 160, 10, 16, 9);
  fly(2, simulation::strela_mortar, 220, 160, 40, 40, 85, 10, 5);
  fly(3, simulation::strela_balista, 60, 20, 180, 30, 10, 10, 4);
  fly(4, simulation::strela_flame, 120, 160, 170, 120, 10, 8, 3);
  fly(5, simulation::strela_bazuka, 20, 60, 120, 60, 10, 10, 5, false);  // never seen
  simulation::tick = 12;

  // Explosions on hexes of the map: in front, flat on a corner, veverovo.
  drawing::vybuch_load_storenew({4, 4, 6, 1, 5, 1});
  drawing::vybuch_load_storenew({8, 6, 2, 3, 8, 0});
  drawing::vybuch_load_storenew({6, 8, 6, drawing::kVevSada, 10, 1});

  drawing::anim_prepare(layer);
  const std::string fault =
      zarn_testing::match_golden("effects_fight", pic::layer_getline(layer, 0), kW, kH, layer->pitch / 2);
  EXPECT_EQ(fault, "");
  drawing::anim_undo();
  for (std::int32_t y = 0; y < kH; ++y)
    ASSERT_EQ(std::vector<std::uint16_t>(pic::layer_getline(layer, y), pic::layer_getline(layer, y) + kW), grey)
        << "row " << y;
  pic::kill_layer(layer);
}

TEST_F(EffectsGolden, DirectionFramesOfShellsAndRockets) {
  struct Case {
    std::int32_t smer;
    bool rocket;
    std::int32_t frame;
  };
  const Case cases[] = {{0, false, 1}, {90, false, 19}, {270, false, 55}, {359, false, 72}, {360, false, 1},
                        {0, true, 67}, {30, true, 1},   {270, true, 49}};
  for (const Case& c : cases) EXPECT_EQ(drawing::strela_frame(c.smer, c.rocket), c.frame) << c.smer;
  // Every direction frame of every projectile set exists.
  for (const pic::TPicSet* set : {pic::pg_bazuka, pic::pg_projektil_mortar, pic::pg_projektil_balista,
                                  pic::pg_veverovka_u, pic::pg_veverovka_r, pic::pg_projektil_wurocket,
                                  pic::pg_projektil_wrrocket, pic::pg_projektil_warocket, pic::pg_srock_end}) {
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetPics_count(), 72) << set->src_filename;
  }
  EXPECT_EQ(pic::pg_bazuka_end->GetPics_count(), 144);
  EXPECT_EQ(pic::pg_plamenomet->GetPics_count(), 16);
  EXPECT_GE(pic::pg_oblacky->GetPics_count(), 5);
}

}  // namespace
