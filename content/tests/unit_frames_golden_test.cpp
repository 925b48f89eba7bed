// Golden frame of the game's own selection pictures: a selected person
// (asleep, hurt), a vehicle with a fuel tank and a number, a hostile one,
// and a large and a small building at work, drawn through the overlay over
// a grey layer and put back afterwards.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/content_tests --gtest_filter=UnitFramesGolden*
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/tests/built_game.h"
#include "drawing/u_overlay.h"
#include "drawing/u_unitframes.h"
#include "drawing/u_vybuch.h"
#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "pictures/u_layer.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "simulation/ustrely.h"
#include "testing/golden_image.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/u_map.h"

namespace {

namespace pic = pictures;

// Draws the selection marks of five units in one overlay pass, compares the layer with the stored
// golden picture, then undoes the pass and checks that every pixel is grey again. The units are
// plain local objects placed in no map, so the marks depend on their fields and on the globals
// that the fixture sets before the test and resets after it.
class UnitFramesGolden : public zarn_content_testing::BuiltPicturesTest {
 protected:
  void SetUp() override {
    BuiltPicturesTest::SetUp();
    // A fatal failure in the base class only returns from its own SetUp, so it must be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    world::ktery_hrac = 1;
    world::init_attitudes();
    // Set after init_attitudes, which fills the table. Side 2 is the one the third unit belongs
    // to, while side 1 is the current player.
    world::attitudes[1][2] = 2;
  }
  void TearDown() override {
    world::init_attitudes();
    world::ktery_hrac = 0;
    BuiltPicturesTest::TearDown();
  }
};

// Works for humans, vehicles and buildings alike because they share these field names. With the
// maximum fixed at 1000, a health of 300 is a bar of 30 percent.
template <class U>
void unit(U& u, std::uint8_t side, std::int32_t x, std::int32_t y, std::int32_t health) {
  u.strana = side;
  u.draw_x = x;
  u.draw_y = y;
  u.maxhealth = 1000;
  u.health = health;
  u.selected = 1;
}

TEST_F(UnitFramesGolden, SelectedUnitsWithFramesAndBars) {
  constexpr std::int32_t kW = 200, kH = 110;
  pic::player layer = pic::create_zlayer(kW, kH, "frames golden");
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) pic::layer_getline(layer, y)[x] = 0x8410;
  // One row serves as the reference for all, since every row was filled with the same value.
  const std::vector<std::uint16_t> grey(pic::layer_getline(layer, 0), pic::layer_getline(layer, 0) + kW);

  world::TKQHuman sleeper;
  unit(sleeper, 1, 25, 40, 300);
  sleeper.povolani = 1;
  sleeper.Slept = 10;
  world::TKQVehicle truck;
  unit(truck, 1, 75, 40, 1000);
  truck.podvozek = 1;
  truck.motor = 1;
  truck.maxfuel = 100;
  truck.fuel = 60;
  truck.cislicko = 12;
  world::TKQVehicle enemy;
  unit(enemy, 2, 125, 40, 550);
  enemy.podvozek = 1;
  enemy.SelectedCount = 2;
  world::TKQBuilding hall;
  unit(hall, 1, 60, 95, 800);
  hall.druh = 1;
  hall.activity = 18;
  hall.nfazi = 10;
  hall.faze = 4;
  world::TKQBuilding hut;
  unit(hut, 1, 150, 95, 1000);
  hut.druh = 1;
  world::ActiveUnit = &truck;
  // The units are captured by reference and must outlive the pass. The draw calls collect into one
  // marks object, so draw_marks has to come last.
  drawing::anim_set_top_pass([&] {
    drawing::TFrameMarks marks;
    drawing::anim_draw_clovek_sel(sleeper, marks);
    drawing::anim_draw_vozidlo_sel(truck, marks);
    drawing::anim_draw_vozidlo_sel(enemy, marks);
    drawing::anim_draw_budova_sel(hall, marks);
    drawing::anim_draw_budova_sel(hut, marks);
    drawing::draw_marks(marks);
  });
  drawing::anim_prepare(layer);
  // The pointer refers to a local object, so it is cleared before an assertion below can leave the
  // test.
  world::ActiveUnit = nullptr;
  const std::string fault = zarn_testing::match_golden("unit_frames_selected", pic::layer_getline(layer, 0), kW, kH,
                                                       layer->pitch / 2);
  // EXPECT lets the test go on after a mismatch, so that the undo is still run and checked.
  EXPECT_EQ(fault, "");
  drawing::anim_undo();
  for (std::int32_t y = 0; y < kH; ++y)
    ASSERT_EQ(std::vector<std::uint16_t>(pic::layer_getline(layer, y), pic::layer_getline(layer, y) + kW), grey)
        << "row " << y;
  pic::kill_layer(layer);
}

}  // namespace
