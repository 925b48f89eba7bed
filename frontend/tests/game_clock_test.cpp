// The game clock through the game screen's idle pass, on a running game and
// a clock that moves only when the test moves it.
#include "frontend/game_clock.h"

#include <gtest/gtest.h>

#include "drawing/u_draw.h"

#include <optional>
#include <string>
#include <vector>

#include "drawing/u_objlayer.h"
#include "foundation/pglobal.h"
#include "foundation/s_autoshutdowntimer.h"
#include "foundation/timesource.h"
#include "frontend/dxcontrols.h"
#include "frontend/game_scroll.h"
#include "frontend/gamescreen.h"
#include "frontend/multi_tick.h"
#include "frontend/slua.h"
#include "frontend/smapview.h"
#include "render/panx_desktop.h"
#include "render/panx_label.h"
#include "frontend/selection_seam.h"
#include "pictures/u_chlist.h"
#include "render/soglrect.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "world/u_map.h"
#include "world/ucaptions.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

namespace {

using namespace frontend;

constexpr std::uint16_t kNumAdd = 107, kNumSubtract = 109, kNumDivide = 111, kSpace = 32;

class GameClock : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetGameTimeSource(&clock_);
    reset_game_clock();
    reset_game_scroll();
    reset_multi_tick();
    world::current_speed = world::last_speed = 4;
    game_.emplace(zarn_testing::Scenario::Setup{.width = 60, .height = 40, .seed = 3});
    Desktop = DXCreate<TDXDesktop>(600, 800);
    GameScreen = DXCreate<TGameScreen>(Desktop, 600, 800, 0, 0);
    GameScreen->GameWindow->Width = 800;
    GameScreen->GameWindow->Height = 600;
    GameScreen->Show();
  }
  void TearDown() override {
    GameScreen->Free();
    GameScreen = nullptr;
    Desktop->Free();
    Desktop = nullptr;
    ActiveForm = nullptr;
    DisabledForms.clear();
    MouseOwner = nullptr;
    world::Multiplayer = false;
    world::MultiDef.ClanbaseUsed = false;
    game_.reset();
    drawing::draw_close();  // the layers the frames made
    reset_multi_tick();
    reset_game_scroll();
    reset_game_clock();
    world::current_speed = world::last_speed = 4;
    foundation::SetGameTimeSource(nullptr);
  }

  struct Frame {
    std::int32_t ticks = 0;
    bool drawn = false;  // DoDrawTick ran (it sets the animation clock)
  };
  // One idle pass `ms` after the last.
  Frame frame(std::uint64_t ms) {
    clock_.Advance(ms);
    world::time_tick = -1;
    const std::int32_t before = simulation::tick;
    GameScreen->Idle();
    return {simulation::tick - before, world::time_tick != -1};
  }
  // Ticks of `n` frames `ms` apart; `drawn` counts the frames that drew.
  std::int32_t frames(std::int32_t n, std::uint64_t ms, std::int32_t* drawn = nullptr) {
    std::int32_t ticks = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      const Frame f = frame(ms);
      ticks += f.ticks;
      if (drawn && f.drawn) ++*drawn;
    }
    return ticks;
  }
  // Ticks 0 to 3 run one a frame; afterwards the clock keeps time.
  void warm_up() {
    while (simulation::tick < 4) ASSERT_EQ(frame(0).ticks, 1);
  }

  foundation::TManualTimeSource clock_{1'000'000};
  std::optional<zarn_testing::Scenario> game_;
};

TEST_F(GameClock, EachSpeedKeepsItsTickLengthAndASpeedOutsideTheTableCountsAsFour) {
  // Frames of 10 ms at speed 4: a tick every 29 ms, without drift.
  warm_up();
  EXPECT_EQ(frames(290, 10), 100);
  struct Case {
    std::int32_t speed, ms;
  };
  for (const Case c : std::vector<Case>{{0, 50}, {1, 77}, {2, 56}, {3, 40}, {4, 29}, {5, 20}, {6, 15},
                                        {7, 10}, {8, 29}, {-1, 29}, {100, 29}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    EXPECT_EQ(TickTimeOfSpeed(c.speed), c.ms);
    world::current_speed = c.speed;
    // Frames of 1 ms: the gaps between the ticks are the tick length.
    std::vector<std::uint64_t> at;
    for (std::int32_t i = 0; i < 4 * c.ms; ++i)
      if (frame(1).ticks == 1) at.push_back(clock_.Now);
    ASSERT_GE(at.size(), 3u);
    for (std::size_t i = 2; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], std::uint64_t(c.ms));
  }
}

TEST_F(GameClock, StallRunsSixteenTicksAndDropsTheBacklogButTheFirstTicksNeverCatchUp) {
  GameScreen->FirstGameTick = true;
  EXPECT_EQ(frame(1000).ticks, 1);  // tick 0
  EXPECT_FALSE(GameScreen->FirstGameTick);
  warm_up();
  const Frame stall = frame(1000);
  EXPECT_EQ(stall.ticks, 16);
  EXPECT_TRUE(stall.drawn);
  EXPECT_EQ(next_tick, clock_.Now);
  EXPECT_EQ(skipped, 0);
  // No backlog left: one tick is due at the stall's time, the next one
  // length after it.
  EXPECT_EQ(frame(14).ticks, 1);
  EXPECT_EQ(frame(14).ticks, 0);
  EXPECT_EQ(frame(1).ticks, 1);
  EXPECT_EQ(frames(29, 10), 10);
}

TEST_F(GameClock, PausedGameBuildsNoBacklogAndDrawsEveryFrame) {
  warm_up();
  GamePaused = true;
  std::int32_t drawn = 0;
  EXPECT_EQ(frames(100, 10, &drawn), 0);
  EXPECT_EQ(drawn, 100);
  EXPECT_EQ(next_tick, clock_.Now);
  GamePaused = false;
  EXPECT_EQ(frame(0).ticks, 1);  // at once
  EXPECT_EQ(frame(10).ticks, 0);
}

TEST_F(GameClock, DrawingAdvancesAfterADueTickNeverForScrollingAlone) {
  foundation::ScrWidth = 800;
  foundation::ScrHeight = 600;
  FakePt = {400, 300};
  world::mvr.dx = world::mvr.idx = 200;
  world::mvr.dy = world::mvr.idy = 150;
  world::mvr.x = 600;
  world::mvr.y = 400;
  world::NormalizeMvrXY();
  warm_up();
  EXPECT_TRUE(frame(29).drawn);
  scroll_dir_x = 1;
  const std::int32_t x0 = world::mvr.x;
  const Frame scrolled = frame(10);
  EXPECT_EQ(scrolled.ticks, 0);
  EXPECT_FALSE(scrolled.drawn);
  EXPECT_GT(world::mvr.x, x0);
  scroll_dir_x = 0;
  foundation::ScrWidth = foundation::ScrHeight = 0;
}

TEST_F(GameClock, MatchTickWithoutItsCommandsIsSkippedThisFrameAndRunsOnceTheyArrive) {
  world::Multiplayer = true;
  MultiTickLength = 25;
  MultiCommandsUpTo = 3;
  warm_up();
  // The commands of tick 4 are missing: the tick was due, none runs.
  const Frame missing = frame(25);
  EXPECT_EQ(missing.ticks, 0);
  EXPECT_TRUE(missing.drawn);
  EXPECT_EQ(world::current_speed, 4);  // 9 - 25 div 5
  MultiCommandsUpTo = 4;
  EXPECT_EQ(frame(0).ticks, 1);
  // A long queue early in the match: further ticks while their commands are there.
  MultiQ = 25;
  MultiCommandsUpTo = simulation::tick + 3;
  EXPECT_EQ(frame(25).ticks, 4);
  // ... and no more than those beyond twenty.
  MultiQ = 23;
  MultiCommandsUpTo = simulation::tick + 10;
  EXPECT_EQ(frame(25).ticks, 4);
  MultiTickLength = 40;
  frame(0);
  EXPECT_EQ(world::current_speed, 1);
}

TEST_F(GameClock, KeysChangeTheSpeedAndPauseOnlyWhileTheScreenIsShown) {
  GameScreen->FormKeyDown(kNumAdd, 0);
  GameScreen->FormKeyDown(kNumAdd, 0);
  EXPECT_EQ(world::current_speed, 6);
  EXPECT_EQ(world::last_speed, 4);
  frame(0);  // the speed shown follows
  EXPECT_EQ(world::last_speed, 6);
  GameScreen->FormKeyDown(kNumAdd, ssShift);  // with a modifier: nothing
  EXPECT_EQ(world::current_speed, 6);
  for (int i = 0; i < 3; ++i) GameScreen->FormKeyDown(kNumAdd, 0);
  EXPECT_EQ(world::current_speed, 7);
  for (int i = 0; i < 9; ++i) GameScreen->FormKeyDown(kNumSubtract, 0);
  EXPECT_EQ(world::current_speed, 0);
  GameScreen->FormKeyDown(kNumDivide, 0);
  EXPECT_EQ(world::current_speed, 4);
  GameScreen->FormKeyDown(kSpace, 0);
  EXPECT_TRUE(GamePaused);
  EXPECT_TRUE(GamePausedByUser);
  GameScreen->FormCommand(kCmdPause);  // posts Space
  EXPECT_FALSE(GamePaused);

  GameScreen->Hide();
  GameScreen->FormKeyDown(kNumAdd, 0);
  GameScreen->FormKeyDown(kSpace, 0);
  EXPECT_EQ(world::current_speed, 4);
  EXPECT_FALSE(GamePaused);
}

// The interface's pause label follows the player's pause; the film strip
// the interface bound tells whether the films are up.
TEST_F(GameClock, ThePauseLabelShowsWhileThePlayerHasPausedAndTheFilmsFollowTheirStrip) {
  render::TPANX_Label label(nullptr, false);
  render::TPANX_Element film(nullptr, false);
  PANX_PausedLabel = render::PANX_Registry.AddElement(&label);
  PANX_Films[0] = render::PANX_Registry.AddElement(&film);
  TLUA lua;
  TLUA* saved = LUAScript;
  LUAScript = &lua;
  lua.Open();
  lua.RegFunc("FROMKQ_SHOWFILMS", [](lua_State* L) {
    SlotElement(PANX_Films[0])->FVisible = lua_toboolean(L, 1) != 0;
    return 0;
  });
  film.FVisible = false;
  frame(0);  // tick 0: the films come up
  EXPECT_TRUE(film.FVisible);
  EXPECT_FALSE(label.FVisible);
  warm_up();
  EXPECT_FALSE(film.FVisible);
  film.FVisible = true;  // the scripts showed them again: taken down once more
  frame(10);
  EXPECT_FALSE(film.FVisible);
  GameScreen->FormKeyDown(kSpace, 0);
  frame(10);
  EXPECT_TRUE(label.FVisible);
  GameScreen->FormKeyDown(kSpace, 0);
  frame(10);
  EXPECT_FALSE(label.FVisible);
  lua.Close();
  LUAScript = saved;
  render::PANX_Registry.RemoveElement(PANX_PausedLabel);
  render::PANX_Registry.RemoveElement(PANX_Films[0]);
  ClearMapViewSlots();
}

TEST_F(GameClock, ClicksOffTheMapViewOrOnAHiddenScreenDoNothing) {
  TGameWindow& w = *GameScreen->GameWindow;
  w.PANX_MOUSEEVENT(nullptr, true, false, 0, 900, 10, 0);  // beside the view
  EXPECT_EQ(MouseOwner, nullptr);
  w.PANX_MOUSEEVENT(nullptr, true, false, 0, 100, 100, 0);
  EXPECT_EQ(MouseOwner, &w);
  w.PANX_MOUSEEVENT(nullptr, false, false, 0, 100, 100, 0);
  EXPECT_EQ(MouseOwner, nullptr);
  w.PANX_MOUSEEVENT(nullptr, true, true, 1, 100, 100, 0);  // right double click
  EXPECT_EQ(MouseOwner, nullptr);
  GameScreen->Hide();
  w.PANX_MOUSEEVENT(nullptr, true, false, 0, 100, 100, 0);
  EXPECT_EQ(MouseOwner, nullptr);
}

TEST_F(GameClock, RefusedLadderReportAtQuitIsShownAndTheQuitGoesOn) {
  zarn_testing::RecordingView view;  // answers yes
  world::MultiDef.ClanbaseUsed = true;
  GameScreen->FormCommand(kCmdQuit);
  EXPECT_TRUE(view.has("GameDialog"));
  ASSERT_TRUE(view.has("GameDialogOK"));
  for (const std::string& c : view.calls)
    if (c.rfind("GameDialogOK", 0) == 0) {
      EXPECT_EQ(c, "GameDialogOK CLANBASE ERROR RETURNED: ");
    }
  EXPECT_NE(foundation::AutoShutdown.load(), nullptr);  // the program was told to exit
  foundation::AbortAutoShutdown();
}

TEST_F(GameClock, EndedMissionIsClosedAndLeftAndOtherCommandsDoNothing) {
  zarn_testing::RecordingView view;
  GameScreen->FormCommand(597);
  EXPECT_TRUE(view.calls.empty());
  warm_up();
  world::end_of_mission = 1;
  frame(29);
  EXPECT_FALSE(GameScreen->Visible());
  EXPECT_TRUE(view.has("LeaveGameHook"));
}

TEST_F(GameClock, LeaveAsksAndOnlyYesClosesTheGame) {
  zarn_testing::RecordingView view;
  view.game_dialog_answer = 1;  // no
  ShowConnLost = false;
  GameScreen->FormCommand(kCmdLeaveGame);
  EXPECT_TRUE(view.has("GameDialog"));
  EXPECT_TRUE(GameScreen->Visible());
  EXPECT_TRUE(ShowConnLost);
  view.game_dialog_answer = 0;
  GameScreen->FormCommand(kCmdLeaveGame);
  EXPECT_FALSE(GameScreen->Visible());
  EXPECT_TRUE(view.has("LeaveGameHook"));
  EXPECT_FALSE(simulation::GameRunning);
}

TEST_F(GameClock, MapViewTakesTheDrawingsChangedRectanglesIntoItsUploadCutToTheView) {
  world::mvr.dx = world::mvr.idx = 200;
  world::mvr.dy = world::mvr.idy = 150;
  drawing::objdraw_close();  // a layer of another size from an earlier test
  drawing::objdraw_init();
  pictures::chlist_startup();
  pictures::chlist_init(200, 150);
  TGameWindow& w = *GameScreen->GameWindow;
  w.Width = 200;
  w.Height = 150;
  // What the producer marks for one frame, then one paint.
  auto paint = [&](std::vector<world::TRect> rects, bool scrolled) {
    pictures::chlist_newpage();
    for (const world::TRect& r : rects) pictures::chlist_add(r);
    if (scrolled) pictures::chlist_scroll(4, 0);
    render::validOGLRect = false;
    w.Paint();
    return render::validOGLRect ? render::OGLRect : render::TOGLRectBounds{-1, -1, -1, -1};
  };
  paint({}, false);  // the first retrieval is the whole view
  EXPECT_EQ(paint({{10, 20, 30, 40}}, false), (render::TOGLRectBounds{10, 20, 30, 40}));
  // Cut to the view, joined with the frame before (the other page's picture
  // has not seen it).
  EXPECT_EQ(paint({{150, 100, 400, 300}}, false), (render::TOGLRectBounds{10, 20, 199, 149}));
  EXPECT_EQ(paint({{10, 20, 30, 40}}, true), (render::TOGLRectBounds{0, 0, 199, 149}));
  paint({}, false);  // the scrolled frame carried over
  // The first paint after a load draws nothing and leaves the list.
  GameScreen->FirstDrawTick = true;
  EXPECT_EQ(paint({{10, 20, 30, 40}}, false), (render::TOGLRectBounds{-1, -1, -1, -1}));
  EXPECT_FALSE(GameScreen->FirstDrawTick);
  drawing::objdraw_close();
}

}  // namespace
