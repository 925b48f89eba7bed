// The interface scripts' own textures: numbering, box and line clipping in
// the pixel buffer, the element binding and the upload through a real
// OpenGL context.
#include "frontend/customtextures.h"

#include <gtest/gtest.h>

#include "frontend/tests/interface_host.h"

#include <string>
#include <vector>

#include "foundation/serrorhelper.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/slua.h"
#include "frontend/tests/gl_window.h"
#include "frontend/tests/lua_text.h"
#include "platform/gl.h"
#include "render/ogl_texture.h"
#include "render/panx.h"
#include "render/panx_element.h"

namespace frontend {
namespace {

// Global, so it outlives each fixture; SetUp empties it before the host starts, and a test sees
// only its own reports.
std::vector<std::string> g_reports;

class CustomTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    zarn_testing::start_interface_host(g_reports);
  }
  void TearDown() override {
    // The texture list also lasts from test to test. Emptying it here is what lets each test
    // expect its first new texture to get number 0.
    FreeCustomTextures();
    zarn_testing::stop_interface_host();
  }
  std::string Run(const std::string& expression) { return zarn_testing::lua_text(*LUAScript, expression); }
  // The buffer as rows of '#' (a pixel set) and '.' (still zero).
  static std::vector<std::string> Picture(const TCustTexture& t) {
    std::vector<std::string> rows(t.AH, std::string(t.AW, '.'));
    // Only the alpha byte decides, so a pixel drawn with alpha 0 would still show as '.'; the
    // picture tests draw with alpha 255. Pixels run row by row: in a 4 wide buffer i = 6 is row 1,
    // column 2, with its alpha at byte 27.
    for (std::size_t i = 0; i < std::size_t(t.AW) * t.AH; ++i)
      if ((*t.Buffer)[i * 4 + 3] != 0) rows[i / t.AW][i % t.AW] = '#';
    return rows;
  }
};

TEST_F(CustomTextures, NumbersReuseTheSmallestFreeOneAndSizesOutOfRangeAreRefused) {
  EXPECT_EQ(Run("KQ_CTEXAPI_NEWTEXTURE(4, 3)"), "0");
  // An empty texture is allowed and takes a number like any other.
  EXPECT_EQ(Run("KQ_CTEXAPI_NEWTEXTURE(0, 0)"), "1");
  LUAScript->ToLua("KQ_CTEXAPI_FREETEXTURE(0)");
  EXPECT_EQ(GetCTex(0), nullptr);
  // Number 0 is free again while 1 is still in use, so the gap is filled before the list grows;
  // with both taken the next free number is 2.
  EXPECT_EQ(Run("KQ_CTEXAPI_NEWTEXTURE(2, 2)"), "0");
  ASSERT_NE(GetCTex(0), nullptr);
  EXPECT_EQ(GetCTex(0)->AW, 2);
  // 2 x 2 pixels of 4 bytes give 16, and byte 15 is the last pixel's alpha.
  EXPECT_EQ(GetCTex(0)->Buffer->size(), 16u);
  EXPECT_EQ(GetCTex(0)->Buffer->at(15), 0) << "a new buffer is transparent black";
  EXPECT_EQ(FindFreeTexID(), 2);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(g_reports.empty()) << g_reports.front();
  // Each refused size returns -1 and adds one report, and takes no number: the count stays at the
  // two textures made above.
  EXPECT_EQ(Run("KQ_CTEXAPI_NEWTEXTURE(65536, 1)"), "-1");
  EXPECT_EQ(Run("KQ_CTEXAPI_NEWTEXTURE(1, -1)"), "-1");
  EXPECT_EQ(g_reports.size(), 2u);
  EXPECT_EQ(CustomTextureCount(), 2u);
  FreeCustomTextures();
  EXPECT_EQ(CustomTextureCount(), 0u);
}

TEST_F(CustomTextures, BoxesSkipRowsLeftOfTheBufferAndClipAtTheRightAndBottom) {
  const struct {
    const char* call;  // arguments after the texture
    // The four numbers are x, y, width and height. The two axes differ below zero: x = -1 with
    // width 3 draws nothing although columns 0 and 1 lie inside, while y = -1 with height 2 loses
    // only its upper row and still sets row 0. On the far side 2, 0, 5, 3 is cut to columns 2 and
    // 3.
    std::vector<std::string> picture;
  } cases[] = {
      {"1, 0, 2, 2", {".##.", ".##.", "...."}},
      {"-1, 0, 3, 3", {"....", "....", "...."}},
      {"2, 0, 5, 3", {"..##", "..##", "..##"}},
      {"4, 0, 1, 1", {"....", "....", "...."}},
      {"0, -1, 1, 2", {"#...", "....", "...."}},
      {"3, 2, 9, 9", {"....", "....", "...#"}},
      {"0, 0, 0, 3", {"....", "....", "...."}},
      {"0, 0, 3, -1", {"....", "....", "...."}},
      {"0, 3, 4, 1", {"....", "....", "...."}},
  };
  for (const auto& c : cases) {
    // Freeing first makes the new texture take number 0 again with a zeroed buffer, so no case
    // sees the one before. In the first pass there is nothing to free, which is ignored.
    LUAScript->ToLua("KQ_CTEXAPI_FREETEXTURE(0); KQ_CTEXAPI_NEWTEXTURE(4, 3)");
    LUAScript->ToLua(std::string("KQ_CTEXAPI_DRAWBOX(0, ") + c.call + ", 10, 20, 30, 255)");
    EXPECT_EQ(Picture(*GetCTex(0)), c.picture) << c.call;
  }
  EXPECT_TRUE(g_reports.empty()) << g_reports.front();
}

TEST_F(CustomTextures, LinesDrawTheStartAndStopOneStepBeforeTheEnd) {
  const struct {
    const char* call;  // x1, y1, x2, y2
    // The end point is left out in either direction: 0 to 3 sets columns 0 to 2, and 3 to 0 sets 3
    // to 1. A line of no length still sets its one pixel. In 0, 0, 3, 2 the row at x = 1 is 2/3
    // and at x = 2 is 4/3; both round to row 1. Points outside the buffer are dropped one by one,
    // so a line may start and end outside and still cross it.
    std::vector<std::string> picture;
  } cases[] = {
      {"0, 0, 3, 0", {"###.", "....", "...."}},
      {"3, 0, 0, 0", {".###", "....", "...."}},
      {"2, 1, 2, 1", {"....", "..#.", "...."}},
      {"0, 0, 3, 3", {"#...", ".#..", "..#."}},
      {"-2, 2, 9, 2", {"....", "....", "####"}},
      {"1, -1, 1, 9", {".#..", ".#..", ".#.."}},
      {"0, 0, 3, 2", {"#...", ".##.", "...."}},
      {"-5, -5, -1, -1", {"....", "....", "...."}},
  };
  for (const auto& c : cases) {
    LUAScript->ToLua("KQ_CTEXAPI_FREETEXTURE(0); KQ_CTEXAPI_NEWTEXTURE(4, 3)");
    LUAScript->ToLua(std::string("KQ_CTEXAPI_DRAWLINE(0, ") + c.call + ", 10, 20, 30, 255)");
    EXPECT_EQ(Picture(*GetCTex(0)), c.picture) << c.call;
  }
  EXPECT_TRUE(g_reports.empty()) << g_reports.front();
}

TEST_F(CustomTextures, ColourPartsAreClampedAndStoredBlueGreenRedAlpha) {
  LUAScript->ToLua("KQ_CTEXAPI_NEWTEXTURE(2, 1)");
  LUAScript->ToLua("KQ_CTEXAPI_DRAWBOX(0, 0, 0, 1, 1, 300, -5, 7, 128)");
  // Ends at x = 2, which is left out, so only the second pixel is set and the box's pixel keeps
  // its bytes. There 300, -5, 7, 128 became 255, 0, 7, 128, stored as 7, 0, 255, 128.
  LUAScript->ToLua("KQ_CTEXAPI_DRAWLINE(0, 1, 0, 2, 0, 1, 2, 3, 999)");
  EXPECT_EQ(*GetCTex(0)->Buffer, (std::vector<std::uint8_t>{7, 0, 255, 128, 3, 2, 1, 255}));
}

// Numbers that name no texture and a missing element change nothing; only
// the element is reported.
TEST_F(CustomTextures, UnknownTexturesAreIgnoredAndAMissingElementIsReported) {
  // A real element, so that in the SETELEMENT calls below only the texture can be at fault.
  render::TPANX_Element* e = render::PANX_Registry.CreateElement(0, 0);
  const std::string id = std::to_string(e->FID);
  LUAScript->ToLua("KQ_CTEXAPI_NEWTEXTURE(2, 2)");
  // A copy, not a reference, or the comparison after the calls would check the buffer against
  // itself.
  const std::vector<std::uint8_t> before = *GetCTex(0)->Buffer;
  for (const std::string& call : std::vector<std::string>{
           "KQ_CTEXAPI_DRAWBOX(5, 0, 0, 2, 2, 1, 1, 1, 1)", "KQ_CTEXAPI_DRAWLINE(5, 0, 0, 2, 2, 1, 1, 1, 1)",
        "KQ_CTEXAPI_UPLOADTEXTURE(5)", "KQ_CTEXAPI_FINISHTEXTURE(5)", "KQ_CTEXAPI_FREETEXTURE(5)",
        "KQ_CTEXAPI_SETELEMENT(5, " + id + ")", "KQ_CTEXAPI_SETELEMENT(0, " + id + ")", "KQ_CTEXAPI_DRAWBOX()",
        "KQ_CTEXAPI_DRAWLINE('x', {}, true)", "KQ_CTEXAPI_SETELEMENT()"})
    LUAScript->ToLua(call);
  EXPECT_EQ(*GetCTex(0)->Buffer, before);
  EXPECT_EQ(CustomTextureCount(), 1u);
  EXPECT_EQ(e->FTextures[0].ID, 0u) << "a texture never uploaded is not set";
  EXPECT_TRUE(g_reports.empty()) << g_reports.front();
  LUAScript->ToLua("KQ_CTEXAPI_SETELEMENT(0, 4242)");
  EXPECT_EQ(g_reports, std::vector<std::string>{"KQ_CTEXAPI_SETELEMENT: Unable to find Element with ID <4242>"});
}

TEST_F(CustomTextures, UploadsReachTheOpenGLTextureAndTheElementShowsIt) {
  foundation::TWindowHandle handle = 0;
  if (gl_test::open_gl_window("custom textures", handle) == nullptr) GTEST_SKIP() << "no OpenGL window";
  namespace gl = platform::gl;
  render::TPANX_Element* e = render::PANX_Registry.CreateElement(0, 0);
  // The box fills the whole picture; the line then overwrites (1, 1) and (2, 1), its end at x = 3
  // being left out.
  LUAScript->ToLua("KQ_CTEXAPI_NEWTEXTURE(3, 2); KQ_CTEXAPI_DRAWBOX(0, 0, 0, 3, 2, 10, 20, 30, 40)");
  LUAScript->ToLua("KQ_CTEXAPI_DRAWLINE(0, 1, 1, 3, 1, 200, 150, 100, 255); KQ_CTEXAPI_UPLOADTEXTURE(0)");
  // The reference is used up to the finish and beyond, but must not be touched once FREETEXTURE
  // has run; the checks after that use the copied name.
  TCustTexture& t = *GetCTex(0);
  ASSERT_NE(t.ID, 0u);
  LUAScript->ToLua("KQ_CTEXAPI_SETELEMENT(0, " + std::to_string(e->FID) + ")");
  const render::TPANX_Texture& shown = e->FTextures[0];
  EXPECT_EQ(shown.ID, t.ID);
  // The names cross over: the element's Width is the texture's AWidth, while the element's own
  // AWidth is the picture's width.
  EXPECT_EQ(shown.Width, std::int32_t(t.Texture->AWidth())) << "the texture's storage";
  EXPECT_EQ(shown.AWidth, 3) << "the part the picture takes";
  EXPECT_EQ(shown.AHeight, 2);
  // Reads texel (x, y) of the texture as blue, green, red, alpha.
  const auto texel = [&](std::uint32_t x, std::uint32_t y) {
    const std::uint32_t aw = t.Texture->AWidth(), ah = t.Texture->AHeight();
    // GetTexImage returns the whole level, so the buffer has to hold the full storage, and a row
    // is aw texels long, not the picture's 3.
    std::vector<std::uint8_t> px(std::size_t(aw) * ah * 4);
    gl::BindTexture(GL_TEXTURE_2D, t.ID);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, px.data());
    const std::size_t at = (std::size_t(y) * aw + x) * 4;
    return std::vector<std::uint8_t>(px.begin() + std::ptrdiff_t(at), px.begin() + std::ptrdiff_t(at + 4));
  };
  EXPECT_EQ(texel(0, 0), (std::vector<std::uint8_t>{30, 20, 10, 40}));
  EXPECT_EQ(texel(1, 1), (std::vector<std::uint8_t>{100, 150, 200, 255}));
  EXPECT_EQ(texel(2, 0), (std::vector<std::uint8_t>{30, 20, 10, 40}));
  // A second upload replaces the contents under the same name; after the
  // finish the buffer is gone and drawing does nothing.
  const std::uint32_t name = t.ID;
  // No upload call stands between the box and the finish: the new texel shows that finishing
  // uploads the buffer before dropping it.
  LUAScript->ToLua("KQ_CTEXAPI_DRAWBOX(0, 0, 0, 1, 1, 1, 2, 3, 4); KQ_CTEXAPI_FINISHTEXTURE(0)");
  EXPECT_EQ(t.ID, name);
  EXPECT_EQ(texel(0, 0), (std::vector<std::uint8_t>{3, 2, 1, 4}));
  EXPECT_FALSE(t.Buffer.has_value());
  // This box would cover all six pixels, so the two old texels read below prove that neither call
  // changed the texture.
  LUAScript->ToLua("KQ_CTEXAPI_DRAWBOX(0, 0, 0, 3, 2, 9, 9, 9, 9); KQ_CTEXAPI_UPLOADTEXTURE(0)");
  EXPECT_EQ(texel(2, 1), (std::vector<std::uint8_t>{100, 150, 200, 255}));
  EXPECT_EQ(texel(1, 0), (std::vector<std::uint8_t>{30, 20, 10, 40}));
  LUAScript->ToLua("KQ_CTEXAPI_FREETEXTURE(0)");
  EXPECT_EQ(CustomTextureCount(), 0u);
  EXPECT_EQ(gl::IsTexture(name), GL_FALSE) << "freed with the texture";
  EXPECT_TRUE(g_reports.empty()) << g_reports.front();
  render::FreeOpenGL();
}

}  // namespace
}  // namespace frontend
