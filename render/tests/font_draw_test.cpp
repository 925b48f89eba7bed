// Text drawn on Mesa's software driver in each font kind, read back and
// compared with the picture the font's own pages predict: at scale 1 every
// window pixel of a glyph's quad samples one texel at its centre, so a
// bitmap glyph gives the texel as coverage and a distance field the shader's
// smoothstep between the thresholds; the quads are composited in drawing
// order over black.  Tolerance: 3 per channel.  The fonts are the ones
// fontgen wrote, and their measures are checked as tables.
#include "render/font_system.h"
#include "render/font_types.h"
#include "render/ogl.h"
#include "render/tests/font_fixtures.h"
#include "render/tests/gl_test_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace render {
namespace {

namespace gl = platform::gl;
using testing::ReadPixel;

constexpr int kWidth = 192, kHeight = 64, kTolerance = 3;

foundation::TKQStream fonts_then_content(std::string_view path, bool localize) {
  if (auto s = testing::BuiltFontLoader(path, localize)) return s;
  return testing::ContentLoader(path, localize);
}

class TextDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ok_ = testing::OpenTestRenderer(error, kWidth, kHeight);
    error_ = error;
    foundation::CustomFileLoader = &fonts_then_content;
    FreeFontManager();
  }
  static void TearDownTestSuite() {
    FreeFontManager();
    testing::CloseTestRenderer();
  }
  void SetUp() override {
    if (!ok_) GTEST_SKIP() << "no OpenGL context: " << error_;
    gl::ClearColor(0, 0, 0, 1);
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL->QuadBegin2D(0, 0);
    gl::Enable(GL_BLEND);
  }
  void TearDown() override {
    if (!ok_) return;
    gl::Disable(GL_BLEND);
    DefaultShaderUse();
  }

  // The expected window (bottom-left origin, one float per pixel, 0..1) of
  // white text drawn by DrawText at (x, y) from the top-left.
  static std::vector<float> predict(TOGL_Font_DFF& font, std::u16string_view text, float x, float y) {
    std::vector<float> out(static_cast<size_t>(kWidth) * kHeight, 0.f);
    const TDistanceFieldFont& pages = *font.DFF();
    const bool field = font.HasScale();
    const double lo = std::min(font.MinRange(), font.MaxRange());
    const double hi = std::max(font.MinRange(), font.MaxRange()) + 0.0001;
    float pen = 0;
    for (char16_t ch : text) {
      const auto code = static_cast<std::uint16_t>(ch);
      const TOGL_Font_DFF_CharData& cd = font.CD(code);
      const TOGL_Font_DFF_CharDataS& cds = font.CDS(code);
      if (code != 32 && cd.Render) {
        const int qx = static_cast<int>(x + pen - 1 + cds.X);
        const int qy = static_cast<int>(kHeight - y + static_cast<float>(cds.YOff) + cds.Y + 1);
        const int tx = static_cast<int>(std::lround(cd.Tex_X * 512)), ty = static_cast<int>(std::lround(cd.Tex_Y * 512));
        const TOGL_FontTexInfo info = font.GetTextureInfo(pages.GetChar(code).Link);
        const std::vector<std::uint8_t>& page = pages.PageData(info.TexIndex);
        for (int j = 0; j < static_cast<int>(cds.H); ++j)
          for (int i = 0; i < static_cast<int>(cds.W); ++i) {
            const int px = qx + i, py = qy + j;
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            const double v = page[static_cast<size_t>(ty + j) * 512 + static_cast<size_t>(tx + i)] / 255.0;
            double a = v;
            if (field) {
              const double t = std::clamp((v - lo) / (hi - lo), 0.0, 1.0);
              a = t * t * (3 - 2 * t);
            }
            float& dst = out[static_cast<size_t>(py) * kWidth + static_cast<size_t>(px)];
            dst = static_cast<float>(a + dst * (1 - a));
          }
      }
      pen += static_cast<float>(font.CharW(code));
    }
    return out;
  }

  // Draws the text and compares the whole window with the prediction.
  static void draw_and_compare(const std::string& file, std::u16string_view text) {
    auto* font = dynamic_cast<TOGL_Font_DFF*>(FontManager().GetFont(file, 1));
    ASSERT_NE(font, nullptr) << file;
    font->SetFontShader(1, 1, 1, 1);
    const std::int32_t width = font->DrawText(text, 4, 6);
    EXPECT_EQ(width, font->TextWidth(text, 0));
    const std::vector<float> want = predict(*font, text, 4, 6);
    std::vector<std::uint8_t> got(static_cast<size_t>(kWidth) * kHeight * 4);
    gl::Finish();
    gl::ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
    int lit = 0, wrong = 0;
    for (int p = 0; p < kWidth * kHeight; ++p) {
      const int w = static_cast<int>(std::lround(want[static_cast<size_t>(p)] * 255));
      if (w > 128) ++lit;
      for (int c = 0; c < 3; ++c) {
        const int g = got[static_cast<size_t>(p) * 4 + static_cast<size_t>(c)];
        if (std::abs(g - w) > kTolerance) {
          if (++wrong <= 5)
            ADD_FAILURE() << file << ": pixel (" << p % kWidth << ", " << p / kWidth << ") channel " << c << " is "
                          << g << ", want " << w;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << file;
    EXPECT_GT(lit, 40) << file << ": the prediction draws almost nothing";
  }

  static inline bool ok_ = false;
  static inline std::string error_;
};

TEST_F(TextDraw, DistanceFieldFontLine) {
  draw_and_compare("\\fonts\\trebuchet ms H20Wdefault.kqf", u"Zarn: 42 \u010Cech!");
}

TEST_F(TextDraw, BitmapFontLine) { draw_and_compare("\\fonts\\ADMUI3Lg10x10", u"Zarn: 42 \u010Cech!"); }

TEST_F(TextDraw, ScaledDistanceFieldBlockIsSolidInsideAndClearOutside) {
  TOGL_Font_Base* font = FontManager().GetFont("\\fonts\\Trebuchet MS_70_Fixed_16_2.DFF", 0.52);
  ASSERT_NE(font, nullptr);
  font->SetFontShader(0, 1, 0, 1);
  const std::int32_t w = font->DrawText(u"\u2588", 20, 10);
  const int line_top = kHeight - 10;
  const int mid_y = line_top - font->StepH() / 2;
  EXPECT_TRUE(testing::Near(ReadPixel(20 + w / 2, mid_y), {0, 255, 0, 255}, kTolerance))
      << testing::ToString(ReadPixel(20 + w / 2, mid_y));
  EXPECT_TRUE(testing::Near(ReadPixel(20 + w + 6, mid_y), {0, 0, 0, 255}, kTolerance));
  EXPECT_TRUE(testing::Near(ReadPixel(14, mid_y), {0, 0, 0, 255}, kTolerance));
}

// ---- Measures of the written fonts ----------------------------------------------------------
// The numbers follow from DejaVu 2.37 as fontgen draws it; every older
// layout of a font must measure the same.

struct MeasureCase {
  const char* file;
  double scale;
  std::int32_t space;        // CharW of the space
  std::int32_t hello;        // TextWidth of "Hello, world" with gap 0
  std::int32_t hello_gap2;   // and with gap 2
  std::int32_t index_at_40;  // TextIndex of "Hello, world" at 40 pixels
  std::uint16_t step_h;
};

class WrittenFontMeasures : public ::testing::TestWithParam<MeasureCase> {
 protected:
  void SetUp() override {
    saved_ = foundation::CustomFileLoader;
    foundation::CustomFileLoader = &testing::BuiltFontLoader;
    FreeFontManager();
  }
  void TearDown() override {
    FreeFontManager();
    foundation::CustomFileLoader = saved_;
  }
  foundation::TFileLoaderProc saved_ = nullptr;
};

TEST_P(WrittenFontMeasures, MatchTheTable) {
  const MeasureCase& c = GetParam();
  for (const char* dir : {"", "formats\\dff1\\", "formats\\dff2\\", "formats\\kqfplain\\"}) {
    const bool bitmap = FontFileExtension(c.file).empty();
    if (bitmap != (std::string(dir).find("kqf") != std::string::npos) && *dir) continue;
    const std::string name = std::string("\\fonts\\") + dir + c.file;
    TOGL_Font_Base* f = FontManager().GetFont(name, c.scale);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->CharW(32), c.space) << name;
    EXPECT_EQ(f->TextWidth(u"Hello, world", 0), c.hello) << name;
    EXPECT_EQ(f->TextWidth(u"Hello, world", 2), c.hello_gap2) << name;
    EXPECT_EQ(f->TextIndex(u"Hello, world", 40, 0), c.index_at_40) << name;
    EXPECT_EQ(f->StepH(), c.step_h) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, WrittenFontMeasures,
    ::testing::Values(MeasureCase{"Trebuchet MS_70_Fixed_16_2.DFF", 0.52, 9, 160, 184, 2, 36},
                      MeasureCase{"Courier New_70_Fixed_16_2.DFF", 0.3, 10, 120, 144, 4, 21},
                      MeasureCase{"Tahoma_70_Fixed_16_2.DFF", 0.29, 5, 88, 112, 5, 20},
                      MeasureCase{"Arial Unicode MS 19,0.DFF", 1, 8, 137, 161, 3, 32},
                      MeasureCase{"trebuchet ms H20Wdefault.kqf", 1, 6, 115, 139, 4, 28},
                      MeasureCase{"menu.kqf", 1, 8, 151, 175, 3, 32}, MeasureCase{"ADMUI3Lg10x10", 1, 4, 69, 93, 7, 10},
                      MeasureCase{"Arial Unicode MS 12,0", 1, 4, 68, 92, 7, 12}),
    [](const auto& info) {
      std::string n;
      for (const char* p = info.param.file; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return n;
    });

}  // namespace
}  // namespace render
