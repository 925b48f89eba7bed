// Golden frame of birds over a generated map: eagles and small birds
// gliding, flapping and turning at their heights, each with its shadow on
// the ground; a bird off the map's area is not drawn.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/drawing_tests --gtest_filter=BirdsGolden*
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "drawing/u_draw.h"
#include "drawing/u_ground.h"
#include "drawing/u_ptaci.h"
#include "drawing/u_sectors.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/ucolutils.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_rectman.h"
#include "pictures/upalreg.h"
#include "testing/golden_image.h"
#include "testing/scenario.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/u_map.h"

namespace drawing {
namespace {

// Renders one 256 x 192 frame of a generated map with hand-placed birds and compares it with a
// stored image. The fixture builds the map from a fixed seed, starts the picture and drawing
// modules in order and undoes this afterwards; bird() fills slots of the shared orli table, which
// draw_prepare then paints into the final layer.
constexpr std::int32_t kW = 256, kH = 192;

std::string pictures_archive() {
  return foundation::PakGamePath(
      (std::filesystem::path(zarn_testing::scenario_data_archive()).parent_path() / "data5").string());
}

// The layer wraps around: its picture starts at (l->x, l->y) and continues from the opposite edge.
// With dx 256 and l->x 250, output column 10 is read from column 4.
std::vector<std::uint16_t> pixels_of(pictures::player l) {
  std::vector<std::uint16_t> out;
  for (std::int32_t j = 0; j < l->dy; ++j)
    for (std::int32_t i = 0; i < l->dx; ++i) out.push_back(l->line((l->y + j) % l->dy)[(l->x + i) % l->dx]);
  return out;
}

class BirdsGolden : public ::testing::Test {
 protected:
  // game_ is a member, so the map already exists when this body runs, and it outlives the
  // destructor body that closes the drawing.
  BirdsGolden() {
    saved565_ = foundation::PixForm565;
    // The stored image holds 16-bit pixels, so the format is fixed before the palettes and
    // pictures are started.
    foundation::PixForm565 = true;
    pictures::upalreg_init();
    pictures::drawdat_start();
    pictures::rectman_startup();
    world::druh_fogu = 2;  // no fog: every bird is seen
    const foundation::TColor32 colours[] = {0x3C8C50, 0x2870A0, 0x808080, 0x20A0C0, 0xC04020,
                                            0x507828, 0x1E5AB4, 0x909060};
    for (int t = 1; t <= 8; ++t) world::defgrounds.grounds[t].dummy_color = colours[t - 1];
    world::mvr = {};
    world::mvr.dx = kW;
    world::mvr.dy = kH;
    world::mvr.x = 100;
    world::mvr.y = 60;
    draw_init();
    draw_initbefore();
    sectors_update();
    draw_initmap();
    ground_set_image_mode(true);
  }
  ~BirdsGolden() override {
    ground_set_image_mode(false);
    draw_closemap();
    draw_close();
    pictures::rectman_startup();
    pictures::upalreg_init();
    world::druh_fogu = 0;
    world::mvr = {};
    foundation::PixForm565 = saved565_;
  }
  // Bird n over ground point (x, y) of the map, `up` pixels high.
  static torel& bird(std::int32_t n, std::int32_t sada, std::int32_t x, std::int32_t y, std::int32_t up,
                     std::int32_t cinnost, std::int32_t smer, std::int32_t faze = 0) {
    torel& o = orli[n];
    o = torel{};
    o.sada = sada;
    o.typ = sada == 1 ? 1 : 2;
    // Positions and heights are kept in thousandths of a pixel: 150 becomes 150000.
    o.x = x * 1000, o.y = y * 1000, o.vyska = up * 1000;
    o.cinnost = cinnost, o.smer = smer, o.faze = std::uint8_t(faze);
    // The count in use is raised but not lowered, so birds can be set in any order.
    akt_pocet_orlu = std::max(akt_pocet_orlu, n);
    return o;
  }
  bool saved565_ = false;
  zarn_testing::Scenario game_{{.width = 30, .height = 24, .seed = 4, .relief = 2, .archives = {pictures_archive()}}};
};

TEST_F(BirdsGolden, EaglesAndSmallBirdsWithTheirShadows) {
  ASSERT_TRUE(pg_orel[1] != nullptr && pg_orel[1]->ready) << "the eagle pictures were not loaded";
  // 36 turning pictures plus 6 headings of 24 make 180; the small birds have 6 for each heading,
  // 36 + 36 = 72.
  ASSERT_EQ(pg_orel[1]->GetPics_count(), 180);
  ASSERT_EQ(pg_orel[2]->GetPics_count(), 72);
  bird(1, 1, 150, 200, 110, orel_plachti, 20);
  bird(2, 1, 230, 240, 150, orel_mava, 200, 6);
  bird(3, 1, 300, 230, 120, orel_toci, 95);
  bird(4, 2, 170, 180, 100, orel_mava, 300, 12);
  // A negated activity is a finished one; the bird still shows its gliding picture.
  bird(5, 2, 290, 200, 100, -orel_plachti, 130);
  bird(6, 2, 120, 240, 100, orel_toci, 250);
  bird(7, 1, -500, 150, 110, orel_plachti, 0);  // off the area: not drawn
  draw_prepare(false);
  const std::vector<std::uint16_t> p = pixels_of(get_final_layer());
  // match_golden answers with a text that is empty on a match, so a failure prints its reason.
  EXPECT_EQ(zarn_testing::match_golden("birds_over_map", p.data(), kW, kH, kW, 0), "");
}

}  // namespace
}  // namespace drawing
