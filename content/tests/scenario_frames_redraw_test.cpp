// The book's battle, with a rocketeer and a bombardier on each side, drawn
// frame by frame by the draw driver while the view scrolls now and then:
// every tenth frame, the picture it built from scrolls, patches and dirty
// rectangles equals a fresh draw of the whole view of the same state, with
// the overlay and without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/tests/scenario_frames.h"
#include "drawing/u_fleky.h"
#include "drawing/u_objlayer.h"
#include "drawing/u_overlay.h"
#include "drawing/u_vybuch.h"
#include "pictures/u_rectman.h"
#include "simulation/ustrely.h"
#include "testing/scenario_book.h"
#include "testing/test_world.h"
#include "world/udatstr_units.h"

namespace {

using zarn_testing::TestWorld;

class ScenarioFramesRedraw : public zarn_content_testing::ScenarioFramesTest {
 protected:
  // The picture of the frame just drawn, then that of the object layer
  // once the overlay is taken off.
  struct Pictures {
    std::vector<std::uint16_t> final_layer, object_layer;
  };
  static Pictures pictures_now() {
    Pictures p;
    p.final_layer = view_pixels(drawing::get_final_layer());
    drawing::anim_undo();
    p.object_layer = view_pixels(drawing::get_it_obj());
    return p;
  }
  // The same state drawn again as a whole: the driver takes the view as
  // resized, so that every layer is made anew; the clocks stand still.
  static Pictures fresh_draw() {
    drawing::u_draw::last_dx = -1;
    drawing::draw_prepare(true);
    return pictures_now();
  }
};

std::int32_t placed() {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= world::njednotek; ++i) n += world::jednotky[i] != nullptr ? 1 : 0;
  return n;
}

// The first differing pixel as "x,y" and the count, or "" for equal pictures.
std::string difference(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b, std::int32_t w) {
  std::string first;
  std::int32_t n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i] && n++ == 0) first = std::to_string(std::int32_t(i) % w) + "," + std::to_string(std::int32_t(i) / w);
  return n == 0 ? "" : std::to_string(n) + " pixels from " + first;
}

TEST_F(ScenarioFramesRedraw, EveryTenthFrameEqualsAFreshDrawOfTheWholeView) {
  constexpr std::int32_t kW = 480, kH = 320;
  const zarn_testing::Scene& scene = zarn_testing::scene("battle");
  zarn_testing::Scenario& s = start(scene.setup, kW, kH, 40, 100);
  zarn_testing::stage(scene, s);
  s.add("human 1 at 11,16 class 9\n"  // 7 rocketeer
        "human 1 at 12,18 class 8\n"  // 8 bombardier
        "human 2 at 23,16 class 9 nation 2\n"
        "human 2 at 24,18 class 8 nation 2\n");
  s.order(5, '>', 'A', {7, 8}, TestWorld::on_unit(10));
  s.order(5, '>', 'A', {9, 10}, TestWorld::on_unit(4));
  // Scrolls of a few pixels every third frame, a jump away and back.
  const auto move = [](std::int32_t t) -> std::pair<std::int32_t, std::int32_t> {
    if (t == 150) return {400, 0};
    if (t == 151) return {-400, 0};
    if (t % 3 != 0) return {0, 0};
    return t % 60 < 30 ? std::pair{6, 2} : std::pair{-6, -2};
  };
  std::int32_t patched = 0, scrolled = 0, shells = 0, blasts = 0;
  bool removed = false;
  for (std::int32_t t = 1; t <= 300; ++t) {
    const std::int32_t units = placed();
    s.run(1);
    removed = removed || placed() < units;
    const auto [dx, dy] = move(t);
    world::mvr.x += dx;
    world::mvr.y += dy;
    frame();
    if (!pictures::rectman_getfulldraw()) (pictures::draw_scroll ? scrolled : patched) += 1;
    for (const simulation::TStrela& shot : simulation::strely) shells += shot.valid ? 1 : 0;
    blasts += std::int32_t(drawing::vybuch_save().size());
    if (t % 10 != 0) continue;
    const Pictures built = pictures_now();
    const Pictures fresh = fresh_draw();
    ASSERT_EQ(difference(built.object_layer, fresh.object_layer, kW), "") << "object layer, frame " << t;
    ASSERT_EQ(difference(built.final_layer, fresh.final_layer, kW), "") << "final layer, frame " << t;
  }
  EXPECT_GT(patched, 150);
  EXPECT_GT(scrolled, 80);
  EXPECT_GT(shells, 0) << "shells fly";
  EXPECT_GT(blasts, 0) << "and burst";
  EXPECT_NE(drawing::fleky_getfirst(), nullptr) << "leaving craters";
  EXPECT_TRUE(removed) << "a fallen unit leaves the map";
}

}  // namespace
