// Quads drawn on Mesa's software driver into the hidden test window and
// read back from its back buffer.  Tolerance: 2 per channel at the centres
// of the areas compared (which lie at least 4 pixels from any edge).
#include "render/ogl.h"
#include "render/shader.h"
#include "render/tests/gl_test_context.h"

#include <gtest/gtest.h>

namespace render {
namespace {

using testing::Near;
using testing::ReadPixel;
using testing::Rgba;
namespace gl = platform::gl;

constexpr int kTolerance = 2;
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};

// A 2x2 texture: row 0 (bottom) red, green; row 1 (top) blue, white.
GLuint four_colour_texture() {
  const std::uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  return Renderer->CreateTexture(2, 2, GL_RGBA, GL_RGBA, px, false, true);
}

class QuadDraw : public testing::GLSuite {
 protected:
  void SetUp() override {
    GLSuite::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked here
    // before OGL is used.
    if (IsSkipped()) return;
    gl::ClearColor(0, 0, 0, 1);
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL->QuadBegin2D(0, 0);
    // Rotation is set back to none here and again in TearDown, because a test such as
    // QuadsAfterThePivotKeepTheirPlaceRelativeToIt ends with it still on.
    OGL->SetRotation(false, 0, 0, 0, 0);
    DefaultShaderUse();
  }
  void TearDown() override {
    // googletest runs TearDown even for a skipped test, so OGL is touched only when ok_ is set.
    if (ok_) OGL->SetRotation(false, 0, 0, 0, 0);
  }
  // The colours at the centres of the four quadrants of a 32x32 quad at
  // (16, 16): bottom-left, bottom-right, top-left, top-right.
  static std::array<Rgba, 4> quadrants() {
    // The quad spans 16..48 both ways with its centre at 32, so 24 and 40 are the middles of its
    // halves, 8 pixels from any edge and close to the texel centres of a 2x2 texture.
    return {ReadPixel(24, 24), ReadPixel(40, 24), ReadPixel(24, 40), ReadPixel(40, 40)};
  }
  static void expect_quadrants(const std::array<Rgba, 4>& want) {
    const std::array<Rgba, 4> got = quadrants();
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(Near(got[i], want[i], kTolerance))
          << "quadrant " << i << ": " << testing::ToString(got[i]) << " want " << testing::ToString(want[i]);
  }
};

TEST_F(QuadDraw, QuadProgramLinksFromTheContentShaders) {
  ASSERT_NE(OGL->QuadShader(), nullptr);
  EXPECT_EQ(OGL->QuadShader()->Error(), "");
  // OpenGL gives -1 for a uniform the linked program does not have, so 0 is already a valid
  // location.
  EXPECT_GE(OGL->QuadShader()->ModelMatrixLocation(), 0);
  EXPECT_EQ(OGL->QuadShader()->TexCount(), 1);
}

// Works out the warning again from the live driver strings and compares it with the messages
// recorded at start-up: an empty warning means no message, any other exactly one, prefixed "Error:
// ". In both cases the renderer must have been created.
TEST_F(QuadDraw, OnlyTheGenericSystemDriverGetsAMessageBox) {
  const std::string renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  const std::string warning = DriverWarning(renderer, OGL->Version());
  if (IsSoftwareRenderer(renderer)) {
    EXPECT_EQ(warning, "") << renderer;  // Mesa draws, only slowly
  }
  if (warning.empty()) {
    EXPECT_TRUE(testing::InitMessages.empty());
  } else {
    ASSERT_EQ(testing::InitMessages.size(), 1u);
    EXPECT_EQ(testing::InitMessages[0], "Error: " + warning);
  }
  EXPECT_TRUE(OGL->IsCreated());
}

TEST_F(QuadDraw, TintedQuadsCoverTheirPixelRectangles) {
  struct Case {
    float x, y, w, h;
    float r, g, b;
    Rgba want;
  } cases[] = {
      {8, 8, 16, 16, 1, 0, 0, kRed},
      {30, 4, 20, 10, 0, 1, 0, kGreen},
      {40, 40, 20, 20, 0, 0, 1, kBlue},
      {40, 40, 20, 20, 0.5f, 0.5f, 0.5f, {128, 128, 128, 255}},
  };
  for (const Case& c : cases) {
    // Each case starts from a cleared frame, since the last two draw on the same rectangle and the
    // probes outside expect black.
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT);
    OGL->QuadColour4f(c.r, c.g, c.b, 1);
    gl::BindTexture(GL_TEXTURE_2D, OGL->WhiteTexture());
    OGL->QuadRender(c.x, c.y, c.w, c.h, 0, 0, 1, 1);
    // For the case {30, 4, 20, 10} the centre probe is (40, 9), the inner corners are (31, 5) and
    // (48, 12), and the pixels outside are (28, 9) and (51, 9). The gray case expects 0.5 * 255 =
    // 127.5, rounded to 128.
    const int cx = int(c.x + c.w / 2), cy = int(c.y + c.h / 2);
    EXPECT_TRUE(Near(ReadPixel(cx, cy), c.want, kTolerance)) << testing::ToString(ReadPixel(cx, cy));
    EXPECT_TRUE(Near(ReadPixel(int(c.x) + 1, int(c.y) + 1), c.want, kTolerance));
    EXPECT_TRUE(Near(ReadPixel(int(c.x + c.w) - 2, int(c.y + c.h) - 2), c.want, kTolerance));
    EXPECT_TRUE(Near(ReadPixel(int(c.x) - 2, cy), kBlack, kTolerance));
    EXPECT_TRUE(Near(ReadPixel(int(c.x + c.w) + 1, cy), kBlack, kTolerance));
  }
}

TEST_F(QuadDraw, TexturedQuadShowsTheTextureUprightAndTinted) {
  const GLuint tex = four_colour_texture();
  gl::BindTexture(GL_TEXTURE_2D, tex);
  OGL->QuadRender(16, 16, 32, 32, 0, 0, 1, 1);
  expect_quadrants({kRed, kGreen, kBlue, kWhite});
  OGL->BeginFrame(GL_COLOR_BUFFER_BIT);
  // The tint multiplies the texture channel by channel: red and blue have no green and turn black,
  // while white keeps only its green. The texture is still bound from the first draw.
  OGL->QuadColour4f(0, 1, 0, 1);
  OGL->QuadRender(16, 16, 32, 32, 0, 0, 1, 1);
  expect_quadrants({kBlack, kGreen, kBlack, kGreen});
  gl::DeleteTextures(1, &tex);
}

TEST_F(QuadDraw, TextureRectangleSelectsPartOfTheTexture) {
  const GLuint tex = four_colour_texture();
  gl::BindTexture(GL_TEXTURE_2D, tex);
  // The last two arguments are a width and a height, not a second corner: 0.5 from 0.5 covers
  // 0.5..1 in both directions.
  OGL->QuadRender(16, 16, 32, 32, 0.5f, 0.5f, 0.5f, 0.5f);  // the top-right texel only
  expect_quadrants({kWhite, kWhite, kWhite, kWhite});
  gl::DeleteTextures(1, &tex);
}

TEST_F(QuadDraw, FlipWithoutAngleMirrorsLeftToRight) {
  const GLuint tex = four_colour_texture();
  gl::BindTexture(GL_TEXTURE_2D, tex);
  OGL->SetRotation(true, 1, 0, 0, 0);
  OGL->QuadRender(16, 16, 32, 32, 0, 0, 1, 1);
  expect_quadrants({kGreen, kRed, kWhite, kBlue});
  gl::DeleteTextures(1, &tex);
}

TEST_F(QuadDraw, RotationTurnsThePivotQuadAboutItsCentre) {
  const GLuint tex = four_colour_texture();
  gl::BindTexture(GL_TEXTURE_2D, tex);
  // Colours are listed bottom-left, bottom-right, top-left, top-right. A clockwise quarter turn
  // carries the bottom-right green to the bottom-left, the top-right white to the bottom-right,
  // the bottom-left red to the top-left and the top-left blue to the top-right.
  struct Case {
    float angle;
    std::array<Rgba, 4> want;
  } cases[] = {
      {90, {kGreen, kWhite, kRed, kBlue}},    // turned clockwise on the screen
      {-90, {kBlue, kRed, kWhite, kGreen}},   // counter-clockwise
      {180, {kWhite, kBlue, kGreen, kRed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT);
    OGL->QuadBegin2D(0, 0);
    // The rotation is set before the draw because the first quad drawn after it becomes the pivot;
    // it is switched off again before the next case.
    OGL->SetRotation(false, 0, 0, 1, c.angle);
    OGL->QuadRender(16, 16, 32, 32, 0, 0, 1, 1);
    OGL->SetRotation(false, 0, 0, 0, 0);
    expect_quadrants(c.want);
    // Outside the turned square nothing is drawn.
    EXPECT_TRUE(Near(ReadPixel(10, 32), kBlack, kTolerance));
  }
  gl::DeleteTextures(1, &tex);
}

TEST_F(QuadDraw, QuadsAfterThePivotKeepTheirPlaceRelativeToIt) {
  gl::BindTexture(GL_TEXTURE_2D, OGL->WhiteTexture());
  OGL->SetRotation(false, 0, 0, 1, 180);
  OGL->QuadColour4f(0, 0, 1, 1);
  OGL->QuadRender(16, 16, 32, 32, 0, 0, 1, 1);  // pivot
  OGL->QuadColour4f(1, 0, 0, 1);
  // Turned by 180 degrees about the pivot's centre (32, 32), the span 16..24 becomes 40..48, so
  // (44, 44) is red. Turned about its own centre the small quad would stay put and make (20, 20)
  // red.
  OGL->QuadRender(16, 16, 8, 8, 0, 0, 1, 1);    // its bottom-left corner, turned to the top-right
  EXPECT_TRUE(Near(ReadPixel(44, 44), kRed, kTolerance)) << testing::ToString(ReadPixel(44, 44));
  EXPECT_TRUE(Near(ReadPixel(20, 20), kBlue, kTolerance)) << testing::ToString(ReadPixel(20, 20));
}

TEST_F(QuadDraw, ColouredQuadTakesWindowCoordinatesFromTheTop) {
  // Window y counts down from the top of the 64-pixel window while ReadPixel counts up from the
  // bottom, so y 0..8 covers read-back rows 56..63.
  DrawColouredQuadRGBA(0, 0, 16, 8, 1, 0, 0, 1);  // the top-left corner of the window
  EXPECT_TRUE(Near(ReadPixel(4, 60), kRed, kTolerance));
  EXPECT_TRUE(Near(ReadPixel(4, 4), kBlack, kTolerance));
}

TEST_F(QuadDraw, GrayscaleAndGradientShading) {
  gl::BindTexture(GL_TEXTURE_2D, OGL->WhiteTexture());
  OGL->QuadColour4f(1, 0, 0, 1);
  OGL->QuadGrayscale(true);
  OGL->QuadRender(16, 16, 32, 32, 0, 0, 1, 1);
  // Full red gives 76, which is 0.299 * 255, the common luma weight of red.
  EXPECT_TRUE(Near(ReadPixel(32, 32), {76, 76, 76, 255}, kTolerance)) << testing::ToString(ReadPixel(32, 32));
  OGL->QuadGrayscale(false);
  OGL->BeginFrame(GL_COLOR_BUFFER_BIT);
  GradientShaderUse();
  OGL->QuadColour4f(1, 0, 0, 1);
  OGL->QuadColour2_4f(0, 0, 1, 1);
  OGL->QuadRender(0, 0, 64, 64, 0, 0, 1, 1);
  // The first colour belongs to the top and the second to the bottom. A linear blend at row 62 has
  // 62.5 / 64 = 0.977 of the first, about 249 red and 6 blue, well inside the limits.
  const Rgba top = ReadPixel(32, 62), bottom = ReadPixel(32, 1);
  EXPECT_GT(top.r, 240);
  EXPECT_LT(top.b, 15);
  EXPECT_GT(bottom.b, 240);
  EXPECT_LT(bottom.r, 15);
  DefaultShaderUse();
}

TEST_F(QuadDraw, UniformsAreSentOnlyWhenTheyChange) {
  OGL->QuadBindShader();
  // Binding may send uniforms itself, so the counters are taken after it and only differences are
  // compared.
  const auto before = OGL->UniformSends();
  OGL->QuadUserData(0.5f, 0.58f);  // the value after binding
  OGL->QuadUserData(0.5f, 0.5f);
  OGL->QuadUserData(0.5f, 0.5f);
  OGL->QuadType(0);
  OGL->QuadType(3);
  OGL->QuadColour4f(1, 1, 1, 1);
  OGL->QuadColour4f(1, 1, 1, 0.5f);
  OGL->QuadUserDataI(0, 0);
  OGL->QuadUserDataI(1, 0);
  OGL->QuadGrayscale(false);
  const auto after = OGL->UniformSends();
  EXPECT_EQ(after[3] - before[3], 2u);  // ud: (0.5, 0.58) differs from (0, 0.58), then (0.5, 0.5)
  // Apart from the user data pair, each setter that changes something is called once with the
  // current value and once with a new one, so one send is counted; the repeated grayscale false
  // adds none.
  EXPECT_EQ(after[0] - before[0], 1u);
  EXPECT_EQ(after[1] - before[1], 1u);
  EXPECT_EQ(after[4] - before[4], 1u);
  EXPECT_EQ(after[5] - before[5], 0u);
  DefaultShaderUse();
}

TEST_F(QuadDraw, BuiltInTexturesAndFlippedUploads) {
  EXPECT_NE(OGL->WhiteTexture(), 0u);
  EXPECT_NE(OGL->BlackTexture(), 0u);
  EXPECT_NE(OGL->DefaultTexture(), 0u);
  EXPECT_EQ(OGL->GLR8(), GLR8ForVersion(OGL->Version()));
  const std::uint8_t rows[4] = {1, 2, 3, 4};  // 2x2 GL_RED
  const std::vector<std::uint8_t> flipped = OGL->FlipTexture(2, 2, rows, GL_RED);
  EXPECT_EQ(flipped, (std::vector<std::uint8_t>{3, 4, 1, 2}));
  // GL_RGB gives an empty result. A 2x2 RGB picture would take 12 bytes and rows holds 4, so no
  // pixel may be read on this path.
  EXPECT_TRUE(OGL->FlipTexture(2, 2, rows, GL_RGB).empty());
  const std::uint16_t px16[2] = {0xF800, 0x001F};  // 1x2: red row 0, blue row 1
  EXPECT_EQ(OGL->FlipTexture16(1, 2, px16, GL_RGB).size(), 4u);
  // A 5-6-5 texture uploaded flipped shows row 0 at the top.
  const GLuint tex = OGL->CreateTexture16(1, 2, 0, 0, px16, true, true);
  gl::BindTexture(GL_TEXTURE_2D, tex);
  OGL->QuadRender(16, 16, 32, 32, 0, 0, 1, 1);
  EXPECT_TRUE(Near(ReadPixel(32, 40), kRed, kTolerance)) << testing::ToString(ReadPixel(32, 40));
  EXPECT_TRUE(Near(ReadPixel(32, 24), kBlue, kTolerance));
  gl::DeleteTextures(1, &tex);
}

TEST(OGLInit, AHandleOfNoWindowIsRefused) {
  TOGL ogl(0.1, 40000, 45);
  TPixelFormatDescriptor pfd;
  SetPFD(37, 32, 16, pfd, 0);
  try {
    // The handle belongs to no window, so Init must throw rather than return; the text of the
    // exception is compared exactly.
    ogl.Init(12345, pfd, 0, 64, 64);
    FAIL() << "no exception";
  } catch (const EOpenGLError& e) {
    EXPECT_STREQ(e.what(), "TOGL.SetPF: PF = 0");
  }
}

}  // namespace
}  // namespace render
