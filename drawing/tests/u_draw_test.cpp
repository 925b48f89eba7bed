// The draw driver: how each frame brings the view up to date, the two
// drawing clocks, the life cycle and the engine draw options.
#include "drawing/u_draw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>
#include <string>

#include "drawing/u_ground.h"
#include "drawing/u_sectors.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_rectman.h"
#include "pictures/ugr.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/ucaptions.h"
#include "world/ugameinit.h"
#include "world/udatstr_globals.h"
#include "world/u_map.h"

namespace drawing {
namespace {

// The limit is compared in whole numbers on each axis by itself, and one axis that reaches it is
// enough. A step of (2, 800) in a 1000 x 1000 view is whole, since 5 * 800 = 4 * 1000, while (799,
// 479) of 1000 x 600 stays a scroll: 3995 < 4000 and 2395 < 2400.
TEST(DrawFrameKind, WholeFromEightyPercentScrollBelowPatchWithoutMove) {
  struct Case {
    std::int32_t sx, sy, idx, idy;
    TFrameKind kind;
  } const cases[] = {
      {0, 0, 1000, 600, TFrameKind::patch},
      {8, 0, 1920, 1080, TFrameKind::scroll},
      {0, -8, 1920, 1080, TFrameKind::scroll},
      {800, 0, 1000, 600, TFrameKind::whole},    // 5 * 800 = 4 * 1000: exactly 80 %
      {-800, 0, 1000, 600, TFrameKind::whole},
      {799, 0, 1000, 600, TFrameKind::scroll},   // one pixel less
      {0, 480, 1000, 600, TFrameKind::whole},
      {0, -479, 1000, 600, TFrameKind::scroll},
      {799, 479, 1000, 600, TFrameKind::scroll},  // each axis alone decides
      {2, 800, 1000, 1000, TFrameKind::whole},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frame_kind(c.sx, c.sy, c.idx, c.idy), c.kind) << c.sx << "," << c.sy << " of " << c.idx << "x" << c.idy;
}

// Runs the driver on a small test world. The world is a member, so it is built before SetUp and
// outlives TearDown; the driver closes its map while the map still exists.
class DrawDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures::drawdat_start();
    world::mvr = world::tmapviewrect{};
    // Only the size and the position are given. The driver has to derive idx and zoom from them,
    // which the first frame test checks.
    world::mvr.dx = 400;
    world::mvr.dy = 300;
    world::mvr.x = 600;
    world::mvr.y = 400;
    // Has to be set before draw_initmap, which takes the current tick as the start of the
    // selection clock. Set later, the first frame would count the difference as steps.
    world::time_tick = 1000;
    draw_init();
    draw_initmap();
  }
  void TearDown() override {
    draw_closemap();
    draw_close();
    // A global that holds DrawTick, so a test that fails halfway must not leave it set for the
    // next one.
    world::stop_action = false;
  }
  // A frame at view position (x, y).
  static void frame_at(std::int32_t x, std::int32_t y, bool paused = false) {
    world::mvr.x = x;
    world::mvr.y = y;
    draw_prepare(paused);
  }
  // The object layer repainted the whole view this frame.
  static bool repainted_whole() {
    // redrawsize is an area in pixels, here 400 * 300 = 120000. It is a separate sign from
    // rectman_getfulldraw: a changed option repaints the whole view without a full draw.
    return pictures::redrawsize == std::int32_t(world::mvr.idx) * world::mvr.idy;
  }
  zarn_testing::TestWorld w_{{.width = 90, .height = 80, .seed = 2, .movement = false, .running = false}};
};

TEST_F(DrawDriver, FirstFrameIsWholeThenPatchScrollAndWhole) {
  frame_at(600, 400);
  EXPECT_TRUE(pictures::rectman_getfulldraw()) << "the first frame after draw_initmap";
  EXPECT_EQ(world::mvr.idx, 400);
  EXPECT_EQ(world::mvr.zoom, 1);
  EXPECT_TRUE(repainted_whole()) << "the repaint of the whole view";
  EXPECT_TRUE(u_draw::KQOGLMainDraw);

  frame_at(600, 400);  // an identical frame
  EXPECT_FALSE(pictures::rectman_getfulldraw());
  EXPECT_FALSE(pictures::draw_scroll);
  EXPECT_EQ(pictures::rects, 0) << "no dirty rectangle";

  frame_at(608, 400);  // 8 pixels right: the picture moves 8 left
  EXPECT_FALSE(pictures::rectman_getfulldraw());
  EXPECT_TRUE(pictures::draw_scroll);
  std::int32_t sx = 0, sy = 0;
  EXPECT_TRUE(pictures::rectman_getscroll(sx, sy));
  EXPECT_EQ(sx, -8);
  EXPECT_EQ(sy, 0);
  EXPECT_EQ(pictures::draw_scroll_x, -8);
  // Eight columns are uncovered and one more is repainted beside them: 9 * 300 = 2700 pixels.
  EXPECT_EQ(pictures::redrawsize, 9 * 300) << "only the uncovered strip, a pixel wider";

  // Each move is measured from the frame before, not from the start: 5 * 318 = 1590 is below 4 *
  // 400 = 1600, so the picture is still scrolled.
  frame_at(608 + 318, 400);  // one pair of pixels below 80 %
  EXPECT_TRUE(pictures::draw_scroll);
  EXPECT_FALSE(pictures::rectman_getfulldraw());
  frame_at(926 + 320, 400);  // exactly 80 % of 400
  EXPECT_FALSE(pictures::draw_scroll);
  EXPECT_TRUE(pictures::rectman_getfulldraw());
  // The position is remembered after a whole frame too (926 + 320), as the next move is measured
  // from it.
  EXPECT_EQ(u_draw::last_x, 1246);
}

TEST_F(DrawDriver, AreasMarkedBetweenFramesAreDrawnByTheNext) {
  // What a tick marks (the place of a unit that left the map) waits for
  // the next frame, scrolled or not.
  frame_at(600, 400);
  // The first pass stands still, the second scrolls by 8, so the marked area is tried both alone
  // and together with an uncovered strip.
  for (const std::int32_t dx : {0, 8}) {
    pictures::rectman_addobj({700, 500, 730, 540});
    frame_at(600 + dx, 400);
    // The marked rectangle is in map coordinates and lies inside the view, clear of the strip at
    // its right edge. The areas therefore add up without overlap: 1200 standing still, 1200 + 2700
    // = 3900 scrolled.
    EXPECT_EQ(pictures::redrawsize, 30 * 40 + (dx != 0 ? 9 * 300 : 0)) << "moved by " << dx;
  }
  frame_at(608, 400);
  EXPECT_EQ(pictures::rects, 0) << "taken once";
}

TEST_F(DrawDriver, ResizeOptionChangeAndRepaintRedraw) {
  frame_at(600, 400);
  // A second frame at the same place clears the full draw of the first, so the one found below can
  // only come from the new size.
  frame_at(600, 400);
  world::mvr.dx = 500;
  frame_at(600, 400);
  EXPECT_TRUE(pictures::rectman_getfulldraw()) << "a new size";
  EXPECT_EQ(u_draw::last_dx, 500);

  // The member pointers put each option through the same steps: settle, flip, whole repaint, then
  // nothing.
  for (bool pictures::TEngineOptions::*field :
       {&pictures::TEngineOptions::FluentAnim, &pictures::TEngineOptions::GroundFastScroll,
        &pictures::TEngineOptions::Birds}) {
    // Uses up what the step before left to draw. Without it the repaint below could not be put
    // down to the option.
    frame_at(600, 400);
    ASSERT_EQ(pictures::rects, 0);
    pictures::EngineOptions.*field = !(pictures::EngineOptions.*field);
    frame_at(600, 400);
    EXPECT_TRUE(repainted_whole()) << "an option change repaints the ground";
    EXPECT_FALSE(pictures::rectman_getfulldraw());
    frame_at(600, 400);
    EXPECT_EQ(pictures::rects, 0) << "once";
  }
  // Only asks for the repaint; the next frame carries it out, although nothing has moved.
  draw_repaint();
  frame_at(600, 400);
  EXPECT_TRUE(repainted_whole());
}

// DrawTick goes up by one for a frame that is neither paused nor held, however much time has
// passed. animsel_steps is the number of ticks since the frame before and ignores both.
TEST_F(DrawDriver, DrawTickStopsInAPauseAndSelectionStepsCatchUp) {
  frame_at(600, 400);
  EXPECT_EQ(u_draw::animsel_steps, 0) << "the clock was reset by draw_initmap";
  EXPECT_EQ(pictures::DrawTick, 1);
  world::time_tick += 5;
  frame_at(600, 400, true);
  EXPECT_EQ(pictures::DrawTick, 1) << "paused";
  EXPECT_EQ(u_draw::animsel_steps, 5) << "the marks move during a pause";
  world::stop_action = true;
  frame_at(600, 400);
  EXPECT_EQ(pictures::DrawTick, 1) << "held by stop_action";
  // time_tick has not moved since the last frame, so there are no steps to catch up; stop_action
  // is not the reason.
  EXPECT_EQ(u_draw::animsel_steps, 0);
  world::stop_action = false;
  // 107 ticks have passed, but the steps stop at 3000 / 30 = 100, so a long gap does not make the
  // marks run on without limit.
  world::time_tick += 3000 / 30 + 7;  // more than 3 s
  frame_at(600, 400, true);
  EXPECT_EQ(u_draw::animsel_steps, 100);
  frame_at(600, 400);
  // Four frames after the first one, three of them paused or held: the count goes on from 1 and
  // the missed frames are not made up.
  EXPECT_EQ(pictures::DrawTick, 2);
}

TEST_F(DrawDriver, NewTickAndMapCloseFreeTheGrid) {
  draw_newtick();
  draw_newtick();
  EXPECT_EQ(u_draw::newticks, 2);
  sectors_update();
  ASSERT_TRUE(sectors_ready());
  // TearDown closes the map once more with no draw_initmap in between, so closing has to bear a
  // map that is already closed.
  draw_closemap();
  EXPECT_FALSE(sectors_ready());
  draw_close();
  draw_init();
  EXPECT_EQ(u_draw::newticks, 0);
  EXPECT_EQ(pictures::DrawTick, 0);
  EXPECT_EQ(u_draw::last_time_tick, -1);
}

// The ground layer's logical pixels (its origin may have moved).
std::vector<std::uint16_t> ground_pixels() {
  const pictures::player g = ground_layer;
  std::vector<std::uint16_t> out;
  // The layer is a ring in both directions, so rows and columns wrap at its size. With dx = 400
  // and the origin at x = 8, logical column 395 is read from (8 + 395) % 400 = 3.
  for (std::int32_t j = 0; j < g->dy; ++j)
    for (std::int32_t i = 0; i < g->dx; ++i) out.push_back(g->line((g->y + j) % g->dy)[(g->x + i) % g->dx]);
  return out;
}

TEST_F(DrawDriver, ScrolledGroundEqualsAFreshDraw) {
  const world::tdefgrounds saved = world::defgrounds;
  // The kinds and colours must be in place before the first frame, which paints the ground that
  // the later scrolls reuse.
  for (std::int32_t t = 1; t <= 16; ++t) world::defgrounds.grounds[t].dummy_color = 0x102030 * t + 0x40;
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x)
      world::hexes[y][x].teren = std::uint8_t(1 + (x * 5 + y * 3) % 16);
  ground_set_image_mode(true);
  frame_at(600, 400);
  struct Move {
    std::int32_t dx, dy;
  } const moves[] = {{8, 0}, {0, -8}, {-30, 14}, {120, 90}};
  std::int32_t x = 600, y = 400;
  for (const Move& m : moves) {
    x += m.dx;
    y += m.dy;
    frame_at(x, y);
    ASSERT_TRUE(pictures::draw_scroll) << m.dx << "," << m.dy;
    // Copied before the repaint, which paints over the same layer. The next move then starts from
    // a fresh picture, so errors of one move do not carry into another.
    const std::vector<std::uint16_t> scrolled = ground_pixels();
    draw_repaint();
    frame_at(x, y);
    EXPECT_TRUE(scrolled == ground_pixels()) << "move " << m.dx << "," << m.dy;
  }
  const std::vector<std::uint16_t> last = ground_pixels();
  // Guards the comparisons above: a view of one colour would pass them even if the scroll moved
  // the pixels wrongly.
  EXPECT_GT(std::set<std::uint16_t>(last.begin(), last.end()).size(), 4u) << "the view shows several grounds";
  ground_set_image_mode(false);
  world::defgrounds = saved;
}

// ---- Engine draw options ----

class EngineOptionsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // An unset variable and an empty one are kept apart, so that TearDown can restore either. The
    // redirection must come before open(), or the options would go to the user's own settings.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_config_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    open();
    pictures::drawdat_start();
  }
  void TearDown() override {
    // The options are let go while the temporary folder and the redirected path still exist.
    foundation::GameOpt.reset();
    if (saved_config_) ::setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    pictures::drawdat_start();
  }
  static void open() { foundation::InitRegTree(foundation::GameOpt, u"Zarnfall\\normal\\Tester"); }
  zarn_testing::TempFolder root_{"zarn_eo_"};
  std::optional<std::string> saved_config_;
};

TEST_F(EngineOptionsFile, SavedOptionsComeBackAndTheFixedOnesStayOn) {
  // Nothing saved yet: every read switch defaults to on.
  pictures::EngineOptions = {false, false, false, false, false, false, false, false, false};
  pictures::graphics_low_mode = true;
  draw_load_engineoptions();
  const pictures::TEngineOptions all_on = {true, true, true, true, true, true, false, true, true};
  EXPECT_EQ(pictures::EngineOptions, all_on) << "GroundFastScroll is left as it was";
  EXPECT_FALSE(pictures::graphics_low_mode);

  pictures::EngineOptions = {false, false, false, false, true, false, true, false, false};
  draw_save_engineoptions();
  // The default given here is false, so a missing entry fails the check as well as one saved as
  // no.
  EXPECT_TRUE(foundation::GameOpt->ReadBool("EO_GroundAnimations", false)) << "always saved as yes";
  EXPECT_TRUE(foundation::GameOpt->ReadBool("EO_Shadows", false));
  open();  // read back from the file
  // Wipes the switches in memory, so the values compared below have to come from the file. The
  // first three and the last return as on although they were off when saved; the five between them
  // return as saved.
  pictures::EngineOptions = pictures::TEngineOptions{};
  draw_load_engineoptions();
  const pictures::TEngineOptions back = {true, true, true, false, true, false, true, false, true};
  EXPECT_EQ(pictures::EngineOptions, back);
  EXPECT_FALSE(world::EngineOptions.Subtitles) << "the captions follow the subtitle switch";
  // This switch is global and outlives the test, so it is put back on by hand.
  world::EngineOptions.Subtitles = true;
}

}  // namespace
}  // namespace drawing
