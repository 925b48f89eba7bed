// The minimap functions of the interface scripts: binding the elements,
// the two conversions (an empty minimap gives the origins), and clicks that
// move the view only while a game runs.
#include "frontend/sminimap.h"

#include <gtest/gtest.h>

#include "frontend/tests/interface_host.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drawing/u_minimap.h"
#include "foundation/serrorhelper.h"
#include "foundation/timesource.h"
#include "frontend/client_view.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/tests/menu_fixture.h"
#include "frontend/tests/gl_window.h"
#include "frontend/slua.h"
#include "frontend/u_mouse.h"
#include "platform/gl.h"
#include "render/panx_desktop.h"
#include "render/panx_element.h"
#include "simulation/ugame.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

namespace frontend {
namespace {

namespace mm = drawing::u_minimap;

// Filled by the interface host that SetUp starts. The tests stream its front() after an
// expectation; gtest evaluates that only on failure, so an empty list is never read.
std::vector<std::string> g_reports;

// Each test gets a fresh 60 x 40 world with a running game and a minimap that is set up but not
// yet drawn. The minimap, the bindings and the view are globals, so whatever a test changes in
// them has to be undone in TearDown.
class MinimapApi : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    zarn_testing::start_interface_host(g_reports);
    // The clock stands at 10000 and no test here advances it, so a second draw in a test comes at
    // the same moment as the first.
    foundation::SetGameTimeSource(&clock_);
    world::druh_fogu = 2;
    // The order matters: init gives the layer its size, then reset fits the scale to the map of
    // w_, which already exists because members are built before SetUp runs.
    drawing::init_minimap32();
    drawing::reset_minimap32();
  }
  void TearDown() override {
    drawing::close_minimap32();
    mm::MiniMap32.clear();
    mm::MiniMap32LW = mm::MiniMap32LH = -1;
    // The source points at a member of this fixture, so it must be taken back before the fixture
    // is destroyed.
    foundation::SetGameTimeSource(nullptr);
    // The bindings are dropped before the host stops, so that no later test follows a pointer to
    // an element of this one.
    PANX_Minimap = PANX_MinimapImg = nullptr;
    PANX_Minimap_Corner = {};
    zarn_testing::stop_interface_host();
    world::mvr = {};
  }
  // "X,Y" of the table a call gives.
  std::string XY(const std::string& call) {
    // t is local to the chunk; r has to be a global, because the C++ side fetches it by name
    // afterwards.
    LUAScript->ToLua("local t = " + call + "; r = t.X .. ',' .. t.Y");
    lua_State* L = LUAScript->State();
    lua_getglobal(L, "r");
    const char* p = lua_tostring(L, -1);
    // Copied before the pop, since Lua keeps the characters alive only while the value is on the
    // stack. A value that is no string or number gives a null pointer, shown as "nil".
    std::string out = p ? p : "nil";
    lua_pop(L, 1);
    return out;
  }
  // The expected counterpart of XY in the same form; it also serves as the argument pair inside
  // the Lua calls.
  static std::string xy(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

  foundation::TManualTimeSource clock_{10000};
  zarn_testing::TestWorld w_{{.width = 60, .height = 40, .seed = 2, .movement = false, .running = true}};
};

TEST_F(MinimapApi, SetBindsTheElementsAndAnUnknownNumberClearsItsSlot) {
  render::TPANX_Element* box = render::PANX_Registry.CreateElement(0, 0);
  render::TPANX_Element* img = render::PANX_Registry.CreateElement(0, box->FID);
  std::vector<render::TPANX_Element*> corners;
  std::string ids;
  for (int i = 0; i < 4; ++i) {
    corners.push_back(render::PANX_Registry.CreateElement(0, box->FID));
    // Each number brings its own leading comma, so ids can follow the picture's number directly in
    // the call.
    ids += "," + std::to_string(corners.back()->FID);
  }
  LUAScript->ToLua("KQ_MINIMAP_SET(" + std::to_string(box->FID) + "," + std::to_string(img->FID) + ids + ")");
  EXPECT_EQ(PANX_Minimap, box);
  EXPECT_EQ(PANX_MinimapImg, img);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PANX_Minimap_Corner[std::size_t(i)], corners[std::size_t(i)]);
  // No element has these five numbers. Their slots must become null and not keep the elements
  // bound by the call before.
  LUAScript->ToLua("KQ_MINIMAP_SET(" + std::to_string(box->FID) + ", 99999, 99998, 99997, 99996, 99995)");
  EXPECT_EQ(PANX_Minimap, box);
  EXPECT_EQ(PANX_MinimapImg, nullptr);
  EXPECT_EQ(PANX_Minimap_Corner[0], nullptr);
  EXPECT_EQ(PANX_Minimap_Corner[3], nullptr);
  EXPECT_TRUE(g_reports.empty()) << g_reports.front();
}

// The core's minimap calls reach the minimap through the client's view.
TEST_F(MinimapApi, TheClientViewSetsUpResetsAndClosesTheMinimap) {
  ClientView& view = client_view();
  // SetUp has already made the layer, so only a close that really arrives can leave it empty.
  view.close_minimap32();
  EXPECT_TRUE(mm::LayerMinimap32.empty());
  view.init_minimap32();
  EXPECT_EQ(mm::LayerMinimap32.size(), std::size_t(mm::kLayerW) * mm::kLayerH);
  // A deliberately wrong scale, so that the 8 below can only come from the reset working it out
  // again.
  mm::minimap_scale = 3;
  view.reset_minimap32();
  EXPECT_EQ(mm::minimap_scale, 8) << "a map of 60 x 40 hexes";
  ASSERT_TRUE(drawing::draw_minimap32(false));
  // The first draw after a reset renews the picture; the second, with the clock unmoved, has
  // nothing due and returns false.
  EXPECT_FALSE(drawing::draw_minimap32(false));
  view.minimap_force_redraw();
  EXPECT_FALSE(drawing::draw_minimap32(false)) << "no redraw asked for";
  mm::MinimapForceDraw = true;
  view.minimap_force_redraw();
  // The flag is lowered again before the draw, which shows that the call itself carried the
  // request over and that the draw does not depend on the flag still being set.
  mm::MinimapForceDraw = false;
  EXPECT_TRUE(drawing::draw_minimap32(false)) << "the next frame redraws at once";
  view.close_minimap32();
  EXPECT_TRUE(mm::LayerMinimap32.empty());
}

TEST_F(MinimapApi, ConversionsGiveOriginsUntilTheMinimapIsDrawn) {
  const world::TRect m = world::map->maprect;
  // Before the first draw each direction answers with the origin of the space it converts into:
  // 0,0 for the minimap, the map rectangle's top left for the map.
  EXPECT_EQ(XY("KQ_MAPTOMINIMAPXY(400, 300)"), "0,0");
  EXPECT_EQ(XY("KQ_MINIMAPTOMAPXY(40, 30)"), xy(m.Left, m.Top));
  ASSERT_TRUE(drawing::draw_minimap32(false));
  const mm::TMiniRect& a = mm::actrect32;
  // Once drawn, the map's far corner must land exactly on the far corner of the used part of the
  // picture.
  EXPECT_EQ(XY("KQ_MAPTOMINIMAPXY(" + xy(m.Right, m.Bottom) + ")"), xy(a.Right, a.Bottom));
  EXPECT_EQ(XY("KQ_MINIMAPTOMAPXY(" + xy(a.Left, a.Top) + ")"), xy(m.Left, m.Top));
  EXPECT_TRUE(g_reports.empty()) << g_reports.front();
}

TEST_F(MinimapApi, ALeftClickMovesTheViewWhileAGameRuns) {
  ASSERT_TRUE(drawing::draw_minimap32(false));
  world::mvr.dx = world::mvr.idx = 256;
  world::mvr.dy = world::mvr.idy = 192;
  const world::TRect& s = world::map->scrollable_rect;
  // Any value other than -1 would do: the click must set it back to -1 even when no game runs and
  // the view stays put.
  LastFaceMouseOver = 12;
  simulation::GameRunning = false;
  world::mvr.x = world::mvr.y = 300;
  LUAScript->ToLua("KQ_MINIMAP_CLICK(0, 0, 0)");
  EXPECT_EQ(xy(world::mvr.x, world::mvr.y), "300,300") << "no game: no move";
  EXPECT_EQ(LastFaceMouseOver, -1);
  simulation::GameRunning = true;
  LUAScript->ToLua("KQ_MINIMAP_CLICK(0, 0, 0)");
  EXPECT_EQ(xy(world::mvr.x, world::mvr.y), xy(s.Left, s.Top)) << "the top left corner, kept in bounds";
  // A point far beyond the picture. The view stops where its right and bottom edges touch those of
  // the scrollable area, hence the limits less 256 and 192.
  LUAScript->ToLua("KQ_MINIMAP_CLICK(500, 500, 0)");
  EXPECT_EQ(xy(world::mvr.x, world::mvr.y), xy(s.Right - 256, s.Bottom - 192));
  EXPECT_TRUE(g_reports.empty()) << g_reports.front();
}

// The picture reaches its texture, centred in the minimap element, and the
// corner marks frame the view's part of the map.
TEST_F(MinimapApi, PaintUploadsTheRenewedPictureAndPlacesTheMarks) {
  foundation::TWindowHandle handle = 0;
  // The upload needs a live OpenGL context, so a machine that cannot open a window skips the test.
  if (gl_test::open_gl_window("minimap", handle) == nullptr) GTEST_SKIP() << "no OpenGL window";
  PANX_Minimap = render::PANX_Registry.CreateElement(0, 0);
  PANX_Minimap->SetXYWH(0, 0, 200, 150);
  PANX_MinimapImg = render::PANX_Registry.CreateElement(0, PANX_Minimap->FID);
  // The marks are made under the picture's element, and their places are counted from the picture:
  // the first is expected at 0 although the picture itself is moved in.
  for (auto& c : PANX_Minimap_Corner) c = render::PANX_Registry.CreateElement(0, PANX_MinimapImg->FID);
  world::mvr.x = world::map->scrollable_rect.Left;
  world::mvr.y = world::map->scrollable_rect.Top;
  world::mvr.dx = 256;
  world::mvr.dy = 192;
  ASSERT_TRUE(drawing::draw_minimap32(false));
  const std::int32_t w = mm::MiniMap32LW, h = mm::MiniMap32LH;
  MinimapPaint();
  // Painting uses up the refresh flag, which is why it is raised by hand before the second paint.
  EXPECT_FALSE(mm::Minimap_Refreshed);
  const render::TPANX_Texture& t = PANX_MinimapImg->FTextures[0];
  ASSERT_NE(t.ID, 0u);
  EXPECT_EQ(t.AWidth, w) << "the part of the texture the picture takes";
  EXPECT_EQ(t.AHeight, h);
  const render::TPANX_Size at = PANX_MinimapImg->GetSize();
  // The area is larger than the picture, so half of the spare room goes before it, plus one pixel.
  // A width of 119 gives (200 - 119) / 2 + 1 = 41.
  EXPECT_EQ(at.X, (200 - w) / 2 + 1);
  EXPECT_EQ(at.Y, (150 - h) / 2 + 1);
  EXPECT_EQ(at.W, w);
  namespace gl = platform::gl;
  // Sized by the whole texture and not by the picture's part of it, because GetTexImage writes the
  // complete level.
  std::vector<std::uint8_t> px(std::size_t(t.Width) * std::size_t(t.Height) * 4);
  gl::BindTexture(GL_TEXTURE_2D, t.ID);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // The texture holds the rows bottom up: its row h - 1 - r is picture row r.
  const std::int32_t r = h / 3, c = w / 2;
  // A texture row is t.Width pixels long, a picture row only w, so the two indices use different
  // strides. With h = 79, r is 26 and the texture row is 52.
  const std::size_t at_pixel = (std::size_t(h - 1 - r) * std::size_t(t.Width) + std::size_t(c)) * 4;
  const std::uint32_t want = mm::MiniMap32[std::size_t(r) * std::size_t(w) + std::size_t(c)];
  // A picture pixel keeps red in its lowest byte, then green, then blue; the fourth byte is not
  // compared.
  EXPECT_EQ(px[at_pixel], want & 0xFF);
  EXPECT_EQ(px[at_pixel + 1], (want >> 8) & 0xFF);
  EXPECT_EQ(px[at_pixel + 2], (want >> 16) & 0xFF);
  // The view at the scrollable area's top left: the first mark at (0, 0),
  // the last 6 pixels inside the view's far corner.
  EXPECT_EQ(PANX_Minimap_Corner[0]->GetSize().X, 0);
  EXPECT_EQ(PANX_Minimap_Corner[0]->GetSize().Y, 0);
  const world::TRect& s = world::map->scrollable_rect;
  // The view's 256 map units as a share of the scrollable width, in picture pixels and rounded to
  // a whole one.
  const double x2 = std::nearbyint(double(w) * 256 / (s.Right - s.Left));
  EXPECT_EQ(PANX_Minimap_Corner[3]->GetSize().X, x2 - 6);
  // A picture larger than its area is shown shrunk to it, the marks with it.
  PANX_Minimap->SetXYWH(0, 0, w / 2, h / 2);
  mm::Minimap_Refreshed = true;
  MinimapPaint();
  EXPECT_EQ(PANX_MinimapImg->GetSize().W, w / 2);
  EXPECT_EQ(PANX_MinimapImg->GetSize().X, 0);
  // The mark's unshrunk place is scaled by the same factor as the picture, its 6 pixel inset
  // included.
  EXPECT_EQ(PANX_Minimap_Corner[3]->GetSize().X, std::nearbyint((x2 - 6) * double(w / 2) / w));
  // The texture goes first, while OpenGL is still there to release it.
  MinimapFreeTexture();
  render::FreeOpenGL();
}

// The game screen of the interface scripts binds its minimap elements, and
// a press on the picture reaches the game.
class MinimapScript : public testing::MenuTest {};

TEST_F(MinimapScript, TheGameScreenBindsItsMinimapAndPassesPresses) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  EXPECT_EQ(PANX_Minimap, Element("GameScreenUi.minimap_area"));
  ASSERT_NE(PANX_MinimapImg, nullptr);
  EXPECT_EQ(PANX_MinimapImg, Element("GameScreenUi.minimap_image"));
  for (render::TPANX_Element* c : PANX_Minimap_Corner) {
    // Fatal, because the next line follows the pointer.
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->GetVisible()) << "shown once the game places them";
  }
  Lua("FROMKQ_SETGAMEWINDOW(800, 600, 0)");
  // A marker value: it turns to -1 only if the press on the element gets through the script to the
  // game's click handling.
  LastFaceMouseOver = 12;
  Click("GameScreenUi.minimap_image");
  EXPECT_EQ(LastFaceMouseOver, -1);
  // These are the reports of MenuTest's namespace, not this file's own list. Inside frontend the
  // name testing means frontend::testing, so gtest's has to be written ::testing.
  EXPECT_TRUE(testing::g_reports.empty()) << ::testing::PrintToString(testing::g_reports);
  // This fixture adds no TearDown that drops the bindings, so the test clears them itself.
  PANX_Minimap = PANX_MinimapImg = nullptr;
  PANX_Minimap_Corner = {};
}

// The picture (119 x 79 pixels here) shown shrunk or stretched to its
// 144 x 144 element: a press is taken back to the picture's pixels.
TEST_F(MinimapScript, APressIsTakenToThePicturesPixels) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  Lua("FROMKQ_SETGAMEWINDOW(800, 600, 0)");
  zarn_testing::TestWorld w({.width = 60, .height = 40, .seed = 2, .movement = false, .running = true});
  foundation::TManualTimeSource clock(10000);
  foundation::SetGameTimeSource(&clock);
  drawing::init_minimap32();
  drawing::reset_minimap32();
  ASSERT_TRUE(drawing::draw_minimap32(false));
  // The worked numbers below hold only for a picture 119 pixels wide, so the test stops here if
  // the map gives another.
  ASSERT_EQ(mm::actrect32.Right, 119);
  world::mvr.dx = world::mvr.idx = 256;
  world::mvr.dy = world::mvr.idy = 192;
  world::mvr.x = world::mvr.y = 300;
  Lua("Minimap_Press(72, 72, 0)");  // 72 * 119 / 144 = 59.5, 72 * 79 / 144 = 39.5
  const std::pair<std::int32_t, std::int32_t> pressed = {world::mvr.x, world::mvr.y};
  // Both clicks have to start from the same view position for their results to be comparable.
  world::mvr.x = world::mvr.y = 300;
  // The halves 59.5 and 39.5 go up to 60 and 40, so a direct click there must move the view to the
  // same place.
  drawing::click_minimap32(60, 40, true, 0);
  EXPECT_EQ(pressed, std::make_pair(world::mvr.x, world::mvr.y));
  // Without this the comparison above would also pass if neither click had moved the view.
  EXPECT_NE(pressed, std::make_pair(300, 300));
  EXPECT_TRUE(testing::g_reports.empty()) << ::testing::PrintToString(testing::g_reports);
  drawing::close_minimap32();
  mm::MiniMap32.clear();
  mm::MiniMap32LW = mm::MiniMap32LH = -1;
  // The clock is a local of this test, so the global pointer to it must be cleared before the
  // function returns.
  foundation::SetGameTimeSource(nullptr);
  PANX_Minimap = PANX_MinimapImg = nullptr;
  PANX_Minimap_Corner = {};
  world::mvr = {};
}

}  // namespace
}  // namespace frontend
