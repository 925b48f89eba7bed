// The map view's frame work: edge, key and wheel scrolling, the centring
// of the view, the cursor clock, the order step while paused and the key
// and mouse hand-over.
#include "frontend/game_scroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/pglobal.h"
#include "script/velm_events.h"
#include "simulation/game_state.h"
#include "simulation/gameengine.h"
#include "testing/core_links.h"
#include "testing/recording_events.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"

namespace {

using namespace frontend;

// A 120 x 100 map seen through an 800 x 600 view in its middle.
class GameScroll : public ::testing::Test {
 protected:
  void SetUp() override {
    simulation::reset_game_state();
    reset_game_scroll();
    FakePt = {400, 300};
    MouseX = MouseY = 0;
    DRAWING = false;
    selrect_ex = selrect_ey = 0;
    InterfaceHidden = false;
    saved_w_ = foundation::ScrWidth;
    saved_h_ = foundation::ScrHeight;
    foundation::ScrWidth = 800;
    foundation::ScrHeight = 600;
    world::map_create(120, 100);
    world::mvr = world::tmapviewrect{};
    world::mvr.dx = world::mvr.idx = 800;
    world::mvr.dy = world::mvr.idy = 600;
    world::mvr.x = 1001;
    world::mvr.y = 601;
    world::NormalizeMvrXY();
    x0_ = world::mvr.x;
    y0_ = world::mvr.y;
  }
  void TearDown() override {
    world::map_kill(world::map);
    foundation::ScrWidth = saved_w_;
    foundation::ScrHeight = saved_h_;
    reset_game_scroll();
    simulation::reset_game_state();
  }
  zarn_testing::CoreLinks core_links_;  // the raised events reach the watchers
  std::int32_t saved_w_ = 0, saved_h_ = 0;
  std::int32_t x0_ = 0, y0_ = 0;
};

TEST_F(GameScroll, EdgesSetTheMouseDirectionsAndAnUntouchedAxisKeepsItsOwn) {
  struct Step {
    std::int32_t x, y;
    std::int32_t mx, my;
  } steps[] = {
      {0, 0, -1, -1},      // the top-left corner: both axes
      {0, 300, -1, -1},    // down the left edge: still up as well
      {2, 550, -1, -1},
      {3, 599, -1, 1},     // the bottom-left corner
      {400, 300, 0, 0},    // off every edge: both stop
      {4, 300, 0, 0},      // x 4 is no edge
      {797, 300, 1, 0},    // ScrWidth - 4 < x
      {796, 300, 0, 0},
      {801, 3, 1, -1},     // x < ScrWidth + 2, y < 4
      {802, 4, 0, 0},
      {300, 597, 0, 1},
      {300, 601, 0, 1},
      {300, 602, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
    FakePt = {s.x, s.y};
    CheckForMouseScroll();
    EXPECT_EQ(scroll_dir_mx, s.mx);
    EXPECT_EQ(scroll_dir_my, s.my);
  }
  world::map_kill(world::map);  // without a map nothing is looked at
  FakePt = {400, 300};
  scroll_dir_mx = -1;
  CheckForMouseScroll();
  EXPECT_EQ(scroll_dir_mx, -1);
}

TEST_F(GameScroll, ScrollStepIsAnEvenShareOfFiveHundredPixelsASecond) {
  struct Case {
    double frame_ms;
    std::int32_t kx, mx, ky, my;
    std::int32_t dx, dy;
  } cases[] = {
      {40.0, -1, 0, 0, 0, -20, 0},
      {33.9, 0, 1, 0, 0, 16, 0},      // 33 ms: 16 pixels
      {35.0, 0, 0, 1, 1, 0, 32},      // 17 rounded down to 16, by keys and mouse
      {40.0, 2, 0, 0, 0, 40, 0},      // Ctrl speed
      {3.0, 1, 0, 0, 0, 0, 0},        // one pixel is no even step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame_ms);
    world::mvr.x = x0_;
    world::mvr.y = y0_;
    scroll_dir_mx = scroll_dir_my = 0;  // an untouched axis would keep its direction
    scroll_dir_x = c.kx;
    scroll_dir_y = c.ky;
    // The pointer at an edge sets the mouse directions for the step.
    FakePt = {c.mx < 0 ? 0 : c.mx > 0 ? 799 : 400, c.my < 0 ? 0 : c.my > 0 ? 599 : 300};
    DoScrollTick(c.frame_ms);
    EXPECT_EQ(world::mvr.x - x0_, c.dx);
    EXPECT_EQ(world::mvr.y - y0_, c.dy);
  }
}

TEST_F(GameScroll, PointerAndSelectionCornerMoveWithTheView) {
  scroll_dir_x = 1;
  MouseX = 100;
  MouseY = 50;
  DRAWING = true;
  selrect_ex = 7;
  DoScrollTick(40.0);
  EXPECT_EQ(MouseX, 120);
  EXPECT_EQ(MouseY, 50);
  EXPECT_EQ(selrect_ex, 27);
  DRAWING = false;
  DoScrollTick(40.0);
  EXPECT_EQ(MouseX, 140);
  EXPECT_EQ(selrect_ex, 27);

  // At the map's edge the view stops, and the pointer moves only as far.
  world::mvr.x = 0;
  world::NormalizeMvrXY();
  const std::int32_t left = world::mvr.x;
  scroll_dir_x = -1;
  MouseX = 100;
  DoScrollTick(400.0);
  EXPECT_EQ(world::mvr.x, left);
  EXPECT_EQ(MouseX, 100);
}

TEST_F(GameScroll, HiddenInterfaceStopsEveryDirectionAndTheWheel) {
  scroll_dir_x = 1;
  scroll_dir_y = -1;
  FakePt = {0, 0};
  LastWheelDif = 6;
  InterfaceHidden = true;
  DoScrollTick(40.0);
  EXPECT_EQ(world::mvr.x, x0_);
  EXPECT_EQ(world::mvr.y, y0_);
  EXPECT_EQ(scroll_dir_x, 0);
  EXPECT_EQ(scroll_dir_my, 0);
  EXPECT_EQ(LastWheelDif, 6);
}

TEST_F(GameScroll, WheelNotchGivesSixUnitsOfThreeDoubleStepsCappedAtTwentyFour) {
  struct Case {
    std::vector<std::int32_t> wheel;
    std::int32_t units;
  } cases[] = {
      {{120}, -6}, {{-120}, 6}, {{120, 120, 120, 120, 120}, -24}, {{-240, -240, -240}, 24},
      {{10}, 0},   // 0.5 rounds to even
      {{30}, -2},  // 1.5 rounds to even
      {{0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.wheel));
    LastWheelDif = 0;
    for (std::int32_t w : c.wheel) GameMouse(0, 10, 10, w);
    EXPECT_EQ(LastWheelDif, c.units);
  }

  LastWheelDif = 0;
  GameMouse(0, 10, 10, 120);
  std::vector<std::int32_t> moves;
  for (int i = 0; i < 4; ++i) {
    const std::int32_t y = world::mvr.y;
    DoScrollTick(40.0);
    moves.push_back(world::mvr.y - y);
  }
  EXPECT_EQ(moves, (std::vector<std::int32_t>{-40, -40, -40, 0}));
  EXPECT_EQ(LastWheelDif, 0);

  LastWheelDif = 3;  // an odd rest never passes 0
  DoScrollTick(40.0);
  EXPECT_EQ(LastWheelDif, 1);
  DoScrollTick(40.0);
  EXPECT_EQ(LastWheelDif, 0);
}

// Frames of DoScrollTick until the pending hex centring is done.
std::int32_t frames_to_centre(std::int32_t hx, std::int32_t hy, std::vector<std::int32_t>& steps) {
  world::center_on_x = hx;
  world::center_on_y = hy;
  std::int32_t frames = 0;
  while (world::center_on_x >= 0 && frames < 1000) {
    const std::int32_t x = world::mvr.x, y = world::mvr.y;
    DoScrollTick(10.0);
    steps.push_back(std::max(std::abs(world::mvr.x - x), std::abs(world::mvr.y - y)));
    ++frames;
  }
  return frames;
}

TEST_F(GameScroll, FarCentringJumpsOnceTheCounterPassesTwoHundredPixels) {
  // Speed 4: 35 ticks a second, m = 30, about 15 pixels a step.
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(60, 50, px, py);
  world::mvr.x = px - 400 + 1200;
  world::mvr.y = py - 300;
  world::NormalizeMvrXY();
  const std::int32_t start_x = world::mvr.x;
  std::vector<std::int32_t> steps;
  const std::int32_t frames = frames_to_centre(60, 50, steps);
  EXPECT_LT(frames, 25);  // 1200 pixels at 15 a frame would take 80
  const auto jump = std::find_if(steps.begin(), steps.end(), [](std::int32_t s) { return s > 100; });
  ASSERT_NE(jump, steps.end());
  std::int32_t before = 0;
  for (auto it = steps.begin(); it != jump; ++it) before += *it;
  EXPECT_GT(before, kCentreJumpAfter - 16);  // the counter had passed 200
  EXPECT_LE(before, kCentreJumpAfter + 16);
  EXPECT_EQ(world::center_on_x, -1);
  EXPECT_EQ(world::center_on_y, -1);
  EXPECT_LT(world::mvr.x, start_x);
  EXPECT_EQ(center_counter, 0);

  // A target 300 pixels away is walked to, never jumped to.
  world::mvr.x -= 300;
  world::NormalizeMvrXY();
  steps.clear();
  frames_to_centre(60, 50, steps);
  for (std::int32_t s : steps) EXPECT_LE(s, 16);
}

TEST_F(GameScroll, CentringOnAUnitFollowsItsHexAndEndsWhenTheViewStands) {
  world::center_on_unit = 4321;  // no such unit: the hex target is taken instead
  world::center_on_x = 60;
  world::center_on_y = 50;
  for (int i = 0; i < 200 && world::center_on_x >= 0; ++i) DoDrawTick(0);
  EXPECT_EQ(world::center_on_x, -1);
  EXPECT_EQ(world::center_on_y, -1);
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(60, 50, px, py);
  EXPECT_TRUE(CenterViewScrolling(px, py));  // already there: no move
  EXPECT_LE(std::abs(world::mvr.x + 400 - px), 2);
  EXPECT_LE(std::abs(world::mvr.y + 300 - py), 2);
}

TEST_F(GameScroll, CursorIsRefreshedEveryFiftyMillisecondsOfWallClock) {
  EXPECT_TRUE(RefreshCursorIfDue(1000));
  EXPECT_FALSE(RefreshCursorIfDue(1049));
  EXPECT_TRUE(RefreshCursorIfDue(1050));
  EXPECT_EQ(LastCursorTick, 1050u);
  DoDrawTick(1099);
  EXPECT_EQ(LastCursorTick, 1050u);
  DoDrawTick(1100);
  EXPECT_EQ(LastCursorTick, 1100u);
  EXPECT_EQ(world::time_tick, 1100 / 30);
}

TEST_F(GameScroll, OrdersReachTheGameWhileItIsPaused) {
  world::current_speed = 4;
  simulation::msg_add(std::string("000000&S2;"), false);
  DoDrawTick(0);
  EXPECT_EQ(world::current_speed, 4);  // running: the tick's order step takes it
  GamePaused = true;
  DoDrawTick(0);
  EXPECT_EQ(world::current_speed, 2);
  GamePaused = false;
  MultiPaused = true;
  simulation::msg_add(std::string("000000&S3;"), false);
  DoDrawTick(0);
  EXPECT_EQ(world::current_speed, 3);
  world::current_speed = 4;
}

TEST_F(GameScroll, KeysTheSelectionHandlesAreClearedOthersPassOn) {
  struct Case {
    std::uint32_t key;
    TShiftState shift;
    std::uint32_t left;
    std::int32_t dx, dy;
  } cases[] = {
      {kKeyLeft, 0, 0, -1, 0}, {kKeyDown, 0, 0, 0, 1}, {kKeyRight, ssCtrl, 0, 2, 0},
      {'A', 0, 'A', 0, 0},     {kKeyEnter, 0, kKeyEnter, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    scroll_dir_x = scroll_dir_y = 0;
    std::uint32_t key = c.key;
    GameKeyDown(key, c.shift);
    EXPECT_EQ(key, c.left);
    EXPECT_EQ(scroll_dir_x, c.dx);
    EXPECT_EQ(scroll_dir_y, c.dy);
  }
  std::uint32_t up = kKeyRight;  // a release ends the axis and passes on
  scroll_dir_x = 2;
  GameKeyUp(up, 0);
  EXPECT_EQ(up, kKeyRight);
  EXPECT_EQ(scroll_dir_x, 0);
}

TEST_F(GameScroll, BackspaceSkipsTheSpokenLineOutsideAMatch) {
  zarn_testing::RecordingEvents events;
  std::uint32_t key = kKeyBackspace;
  GameKeyDown(key, 0);
  EXPECT_TRUE(world::dialogue_skipped);
  EXPECT_EQ(events.raised, (std::vector<std::vector<std::int32_t>>{{script::SE_DialogueSkipped, 1}}));
  EXPECT_EQ(key, kKeyBackspace);  // the selection does not handle it

  world::dialogue_skipped = false;
  events.clear();
  world::Multiplayer = true;
  GameKeyDown(key, 0);
  EXPECT_FALSE(world::dialogue_skipped);
  EXPECT_TRUE(events.raised.empty());
  world::Multiplayer = false;
}

TEST_F(GameScroll, SecondScrollTickDoesNothing) {
  scroll_dir_x = 1;
  EXPECT_FALSE(DoScrollTick2());
  EXPECT_EQ(world::mvr.x, x0_);
}

}  // namespace
