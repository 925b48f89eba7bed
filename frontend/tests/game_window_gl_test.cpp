// The map view's texture: what the draw driver's final layer shows reaches
// the texture, and a later paint uploads only the changed rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drawing/u_draw.h"
#include "drawing/u_objlayer.h"
#include "frontend/dxcontrols.h"
#include "frontend/gamescreen.h"
#include "frontend/tests/gl_window.h"
#include "pictures/u_chlist.h"
#include "platform/gl.h"
#include "render/ogl.h"
#include "render/ogl_texture.h"
#include "render/panx.h"
#include "render/panx_element.h"
#include "render/soglrect.h"
#include "world/u_map.h"

namespace {

using namespace frontend;
namespace gl = platform::gl;

constexpr std::int32_t kSide = 128;  // views of 100 pixels or less are not uploaded
constexpr std::uint16_t kRed = 0xF800, kGreen = 0x07E0;

class GameWindowGL : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::TWindowHandle handle = 0;
    render::TOGL* ogl = gl_test::open_gl_window("map view", handle);
    if (ogl == nullptr) GTEST_SKIP() << "no OpenGL window";
    opened_ = true;
    world::mvr = world::tmapviewrect{};
    world::mvr.dx = world::mvr.idx = kSide;
    world::mvr.dy = world::mvr.idy = kSide;
    drawing::objdraw_close();
    drawing::objdraw_init();
    pictures::chlist_startup();
    pictures::chlist_init(kSide, kSide);
    Desktop = DXCreate<TDXDesktop>(kSide, kSide);
    GameScreen = DXCreate<TGameScreen>(Desktop, kSide, kSide, 0, 0);
    GameScreen->GameWindow->Width = GameScreen->GameWindow->Height = kSide;
    GameScreen->Show();
  }
  void TearDown() override {
    if (!opened_) return;
    GameScreen->Free();
    GameScreen = nullptr;
    Desktop->Free();
    DXControlsReset();
    drawing::objdraw_close();
    world::mvr = world::tmapviewrect{};
    render::FreeOpenGL();
  }

  static void fill(const world::TRect& r, std::uint16_t colour) {
    const pictures::player layer = drawing::get_final_layer();
    for (std::int32_t y = r.Top; y <= r.Bottom; ++y)
      for (std::int32_t x = r.Left; x <= r.Right; ++x) layer->line(y)[x] = colour;
  }
  // A drawn frame with the given changed rectangles, then the map view's paint.
  static void frame(const std::vector<world::TRect>& changed) {
    pictures::chlist_newpage();
    for (const world::TRect& r : changed) pictures::chlist_add(r);
    drawing::u_draw::KQOGLMainDraw = true;
    GameScreen->GameWindow->Paint();
  }
  // The view's pixel (x, y from the top) as 5-6-5 read back through RGBA
  // bytes: the texture holds the rows bottom up, as the element draws them.
  static std::uint16_t texel(std::int32_t x, std::int32_t view_y) {
    const render::TOGL_Texture& t = *GameScreen->GameWindow->OGLTEX;
    const std::int32_t y = std::int32_t(t.Height()) - 1 - view_y;
    std::vector<std::uint8_t> px(std::size_t(t.AWidth()) * t.AHeight() * 4);
    gl::BindTexture(GL_TEXTURE_2D, t.TextureID());
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const std::uint8_t* p = &px[(std::size_t(y) * t.AWidth() + std::size_t(x)) * 4];
    return std::uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
  }

  bool opened_ = false;
};

TEST_F(GameWindowGL, FinalLayerReachesTheTextureAndLaterOnlyItsChangedRectangles) {
  ASSERT_NE(drawing::get_final_layer_OGL(), nullptr);
  fill({0, 0, kSide - 1, kSide - 1}, 0);
  fill({10, 20, 30, 40}, kRed);
  frame({});  // the first frame is the whole view
  ASSERT_NE(GameScreen->GameWindow->OGLTEX, nullptr);
  EXPECT_EQ(GameScreen->GameWindow->OGLTEX->Width(), std::uint32_t(kSide));
  EXPECT_EQ(texel(10, 20), kRed);
  EXPECT_EQ(texel(30, 40), kRed);
  EXPECT_EQ(texel(31, 40), 0);
  EXPECT_EQ(texel(100, 100), 0);
  EXPECT_FALSE(drawing::u_draw::KQOGLMainDraw);

  fill({60, 60, 61, 61}, kGreen);
  fill({90, 90, 91, 91}, kGreen);  // not marked: stays as uploaded before
  frame({{60, 60, 61, 61}});
  EXPECT_EQ(texel(60, 60), kGreen);
  EXPECT_EQ(texel(61, 61), kGreen);
  EXPECT_EQ(texel(90, 90), 0);
  EXPECT_EQ(texel(10, 20), kRed);
}

// The element shows the used part of a larger texture: it takes the
// allocated size first and the view's size second.
TEST_F(GameWindowGL, ElementTakesAllocatedThenUsedSize) {
  constexpr std::int32_t kW = 200, kH = 150;
  world::mvr.dx = world::mvr.idx = kW;
  world::mvr.dy = world::mvr.idy = kH;
  drawing::objdraw_close();
  drawing::objdraw_init();
  pictures::chlist_init(kW, kH);
  GameScreen->GameWindow->Width = kW;
  GameScreen->GameWindow->Height = kH;
  render::TPANX_Element element;
  render::PANX_GameWindow = &element;
  frame({});
  render::PANX_GameWindow = nullptr;
  const render::TOGL_Texture& t = *GameScreen->GameWindow->OGLTEX;
  const render::TPANX_Texture& slot = element.FTextures[0];
  EXPECT_EQ(slot.ID, t.TextureID());
  EXPECT_EQ(slot.Width, std::int32_t(t.AWidth()));
  EXPECT_EQ(slot.Height, std::int32_t(t.AHeight()));
  EXPECT_EQ(slot.AWidth, kW);
  EXPECT_EQ(slot.AHeight, kH);
  EXPECT_TRUE(slot.Actual);
}

}  // namespace
