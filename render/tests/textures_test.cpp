// Textures on a real OpenGL context: SDL's offscreen driver with Mesa's
// software renderer.  Texture contents are read back with glGetTexImage
// and compared exactly (uploads do no filtering).
#include "render/ogl.h"
#include "render/ogl_texture.h"
#include "render/panx_textures.h"
#include "render/soglrect.h"
#include "render/tests/gl_test_context.h"
#include "render/tests/picture_writers.h"

#include "foundation/global.h"
#include "foundation/sfilehandler.h"
#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <map>

namespace render {
namespace {

namespace gl = platform::gl;
using Bytes = std::vector<std::uint8_t>;

// ---- Sizes ---------------------------------------------------------------------------

TEST(TextureSizes, PowerOfTwoStorage) {
  // Sizes are rounded up to a power of two and never below 2: 0 and 1 give 2, 64 stays as it is,
  // 65 becomes 128.
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {64, 64}, {65, 128}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(PO2(value), expected) << value;
}

TEST(TextureSizes, PixelSizeByFormatAndType) {
  // A packed type holds the whole pixel, so 5 + 6 + 5 bits make 2 bytes; for GL_UNSIGNED_BYTE the
  // number of channels decides.
  EXPECT_EQ(GetPixelSize(GL_RGB, GL_UNSIGNED_SHORT_5_6_5), 2u);
  EXPECT_EQ(GetPixelSize(GL_RGB, GL_UNSIGNED_BYTE), 3u);
  EXPECT_EQ(GetPixelSize(GL_BGR, GL_UNSIGNED_BYTE), 3u);
  EXPECT_EQ(GetPixelSize(GL_RGBA, GL_UNSIGNED_BYTE), 4u);
  EXPECT_EQ(GetPixelSize(GL_BGRA, GL_UNSIGNED_BYTE), 4u);
}

// ---- A context for the tests -------------------------------------------------------------

class GLTextures : public testing::GLSuite {
 protected:
  void SetUp() override {
    GLSuite::SetUp();
    if (IsSkipped()) return;
  }

  // The texture's level 0 as R G B A bytes, bottom row first.
  static Bytes ReadTexture(GLuint id, int& width, int& height) {
    // Leaves the texture bound. width and height receive the size of the storage, not of the
    // picture, so a 100 x 60 picture reads back as 128 x 64 and pixel (x, y) lies at (y * width +
    // x) * 4.
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    gl::GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    Bytes out(std::size_t(width) * std::size_t(height) * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
  }

};

// An RGB picture whose pixel (x, y) is (y, x, 1 + y % 250).
Bytes numbered_rgb(int w, int h) {
  // Red tells the row and green the column, so a misplaced pixel shows where it came from: (3, 12)
  // is (12, 3, 13). Blue is never 0, which separates these pixels from a black background. Rows
  // and columns must stay below 256 to fit a byte.
  Bytes b;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.insert(b.end(), {std::uint8_t(y), std::uint8_t(x), std::uint8_t(1 + y % 250)});
  return b;
}

// ---- TOGL_Texture ----------------------------------------------------------------------------

TEST_F(GLTextures, StorageIsRoundedUpAndKeptUnderOneName) {
  TOGL_Texture t;
  const Bytes picture(100 * 60 * 3, 7);
  t.Update(picture.data(), 100, 60, GL_RGB, GL_UNSIGNED_BYTE, false);
  EXPECT_EQ(t.Width(), 100u);
  EXPECT_EQ(t.Height(), 60u);
  EXPECT_EQ(t.AWidth(), 128u);
  EXPECT_EQ(t.AHeight(), 64u);
  const GLuint id = t.TextureID();
  ASSERT_NE(id, 0u);
  int w = 0, h = 0;
  Bytes before = ReadTexture(id, w, h);
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 64);

  t.Update(nullptr, 100, 60, GL_RGB, GL_UNSIGNED_BYTE, false);  // same size, no data: nothing
  EXPECT_EQ(ReadTexture(id, w, h), before);

  // A new size without data still makes new storage, 256 x 64 here, but under the same texture
  // name, so an id held elsewhere stays valid.
  t.Update(nullptr, 200, 60, GL_RGB, GL_UNSIGNED_BYTE, false);
  EXPECT_EQ(t.TextureID(), id);
  EXPECT_EQ(t.AWidth(), 256u);
  EXPECT_EQ(t.AHeight(), 64u);
  ReadTexture(id, w, h);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 64);
}

TEST_F(GLTextures, AWholeFlippedUpdateTurnsTheRows) {
  TOGL_Texture t;
  const Bytes picture = numbered_rgb(4, 3);
  t.Update(picture.data(), 4, 3, GL_RGB, GL_UNSIGNED_BYTE, true);
  int w = 0, h = 0;
  const Bytes tex = ReadTexture(t.TextureID(), w, h);
  ASSERT_EQ(w, 4);
  // Red holds the picture row, so texture row 0 must read 2, row 1 must read 1 and row 2 must read
  // 0. The fourth row is padding up to the power of two and is not compared.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(tex[std::size_t(row) * 4 * 4], 2 - row) << row;
  EXPECT_TRUE(t.HasWorkBuffer());
}

// One call of UpdatePart and the area it must change. x, y, w and h are passed on unaltered and
// may reach outside the picture; the remaining fields describe the result in texture rows and
// columns.
struct PartCase {
  const char* what;
  int x, y, w, h;
  bool flip;
  int first_row, rows;     // texture rows that must change
  int first_col, columns;  // texture columns that must change
  int source_row_of_first; // picture row that lands on first_row
  int row_step;            // +1, or -1 when flipped
};

TEST_F(GLTextures, APartialUpdateLandsOnTheSpecifiedRows) {
  const int pw = 8, ph = 100;  // the picture; texture storage 8 x 128
  const Bytes picture = numbered_rgb(pw, ph);
  // Flipping counts from the picture height of 100, not the storage height of 128: picture row 19
  // goes to 100 - 1 - 19 = 80 and row 10 to 89. With x = -5 the start moves to 0 but the width
  // stays 3. A width of 100 from column 5 leaves 3 columns, and a height of 50 from row 98 leaves
  // 2 rows.
  const PartCase cases[] = {
      {"rows 10..19", 0, 10, 8, 10, false, 10, 10, 0, 8, 10, 1},
      {"rows 10..19 flipped land at 80..89", 0, 10, 8, 10, true, 80, 10, 0, 8, 19, -1},
      {"negative X starts at column 0", -5, 0, 3, 2, false, 0, 2, 0, 3, 0, 1},
      {"a width past the texture is cut", 5, 40, 100, 1, false, 40, 1, 5, 3, 40, 1},
      {"a height past the picture is cut", 0, 98, 8, 50, false, 98, 2, 0, 8, 98, 1},
      {"a rectangle outside uploads nothing", 200, 0, 8, 8, false, 0, 0, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    TOGL_Texture t;
    const Bytes black(std::size_t(pw) * ph * 3, 0);
    // The whole picture is uploaded in black first, so each pixel that the partial update reaches
    // shows up by its nonzero blue.
    t.Update(black.data(), pw, ph, GL_RGB, GL_UNSIGNED_BYTE, false);
    t.UpdatePart(picture.data(), pw, ph, c.x, c.y, c.w, c.h, GL_RGB, GL_UNSIGNED_BYTE, c.flip);
    int w = 0, h = 0;
    const Bytes tex = ReadTexture(t.TextureID(), w, h);
    ASSERT_EQ(w, 8) << c.what;
    ASSERT_EQ(h, 128) << c.what;
    // Only the 100 picture rows are compared; rows 100..127 are padding.
    for (int row = 0; row < ph; ++row) {
      for (int col = 0; col < pw; ++col) {
        const std::uint8_t* px = &tex[(std::size_t(row) * w + col) * 4];
        const bool inside = row >= c.first_row && row < c.first_row + c.rows && col >= c.first_col &&
                            col < c.first_col + c.columns;
        if (!inside) {
          ASSERT_EQ(px[2], 0) << c.what << ": row " << row << " column " << col << " changed";
          continue;
        }
        // In the flipped case texture row 83 comes from picture row 19 + 3 * -1 = 16, so red must
        // be 16 and blue 17.
        const int src_row = c.source_row_of_first + (row - c.first_row) * c.row_step;
        ASSERT_EQ(px[0], src_row) << c.what << ": row " << row << " column " << col;
        ASSERT_EQ(px[1], col) << c.what << ": row " << row << " column " << col;
        ASSERT_EQ(px[2], 1 + src_row % 250) << c.what;
      }
    }
  }
}

TEST_F(GLTextures, PartialUpdatesTakeFiveSixFiveWords) {
  TOGL_Texture t;
  const std::vector<std::uint16_t> black(4 * 4, 0);
  t.Update(black.data(), 4, 4, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false);
  std::vector<std::uint16_t> picture(4 * 4, 0);
  picture[1 * 4 + 2] = 0xF800;  // row 1, column 2: red
  // The pointer passed is the start of the whole picture, not of the rectangle; UpdatePart finds
  // row 1, column 2 itself, at word 6.
  t.UpdatePart(picture.data(), 4, 4, 2, 1, 1, 1, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false);
  int w = 0, h = 0;
  const Bytes tex = ReadTexture(t.TextureID(), w, h);
  const std::uint8_t* px = &tex[(1 * 4 + 2) * 4];
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
  // The left neighbour stays black, so a single word was written.
  EXPECT_EQ(tex[(1 * 4 + 1) * 4], 0);
}

TEST_F(GLTextures, APartiallyUpdatedTextureDrawsTheRowsInTheWindow) {
  // A 20 x 40 picture (storage 32 x 64), black; rows 10..19 of a red
  // picture uploaded flipped land at texture rows 20..29, which the quad
  // over window pixels (0, 0)..(20, 40) shows at window rows 20..29.
  TOGL_Texture t;
  const Bytes black(20 * 40 * 3, 0);
  t.Update(black.data(), 20, 40, GL_RGB, GL_UNSIGNED_BYTE, false);
  Bytes red(20 * 40 * 3, 0);
  for (int y = 10; y < 20; ++y)
    for (int x = 0; x < 20; ++x) red[std::size_t(y * 20 + x) * 3] = 255;
  t.UpdatePart(red.data(), 20, 40, 0, 10, 20, 10, GL_RGB, GL_UNSIGNED_BYTE, true);
  // Blue marks the window outside the quad, so it can be told from the black part of the picture.
  gl::ClearColor(0, 0, 1, 1);
  OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  OGL->QuadBegin2D(0, 0);
  DefaultShaderUse();
  gl::BindTexture(GL_TEXTURE_2D, t.TextureID());
  // The texture extent covers only the picture inside its storage: 20 / 32 and 40 / 64 are both
  // 0.625. Pixels then map one to one to texels, row 20 being sampled at 20.5 / 40 * 0.625 * 64 =
  // 20.5, a texel centre, so rows do not blend.
  OGL->QuadRender(0, 0, 20, 40, 0, 0, 20.0f / 32.0f, 40.0f / 64.0f);
  const testing::Rgba kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255}, kBlue{0, 0, 255, 255};
  // Rows 19 and 20, and rows 29 and 30, lie on either side of the red band's edges; (25, 25) and
  // (5, 45) lie to the right of the quad and above it.
  const struct {
    int x, y;
    testing::Rgba want;
  } probes[] = {{5, 19, kBlack}, {5, 20, kRed}, {10, 25, kRed}, {19, 29, kRed}, {5, 30, kBlack},
                {5, 2, kBlack},  {25, 25, kBlue}, {5, 45, kBlue}};
  for (const auto& p : probes) {
    const testing::Rgba got = testing::ReadPixel(p.x, p.y);
    EXPECT_TRUE(testing::Near(got, p.want, 2)) << p.x << "," << p.y << ": " << testing::ToString(got);
  }
}

TEST_F(GLTextures, TheViewUploadSendsThePendingRectangleCutToTheViewAndClearsIt) {
  // A 16 x 12 view of 5-6-5 words, every pixel numbered by its row in the
  // blue bits; the texture starts black.  Two changed rectangles, one
  // reaching past the view's top-left corner, make the union (-3..5,
  // -2..4), cut to columns 0..5 and rows 0..4.
  const int vw = 16, vh = 12;
  std::vector<std::uint16_t> view(std::size_t(vw) * vh);
  for (int y = 0; y < vh; ++y)
    for (int x = 0; x < vw; ++x) view[std::size_t(y) * vw + x] = std::uint16_t(0xF800 | (y + 1));
  for (const bool flip : {false, true}) {
    TOGL_Texture t;
    const std::vector<std::uint16_t> black(view.size(), 0);
    t.Update(black.data(), vw, vh, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false);
    // The pending rectangle is global state, so each pass clears it first. Clearing sets it to the
    // full view but not valid, which is why the upload that follows must return false.
    ClearOGLRect(vw, vh);
    EXPECT_FALSE(UploadOGLRect(t, view.data(), vw, vh, flip)) << "nothing pending";
    // Bounds are left, top, right and bottom, all inclusive, so a right edge of 5 means that
    // column 5 is uploaded too.
    AddOGLRect({-3, -2, 2, 1});
    AddOGLRect({1, 3, 5, 4});
    EXPECT_TRUE(UploadOGLRect(t, view.data(), vw, vh, flip));
    EXPECT_FALSE(validOGLRect);
    EXPECT_EQ(OGLRect, (TOGLRectBounds{0, 0, vw - 1, vh - 1}));
    int w = 0, h = 0;
    const Bytes tex = ReadTexture(t.TextureID(), w, h);
    ASSERT_EQ(w, 16);
    for (int row = 0; row < vh; ++row) {
      // Unflipped, view row r is texture row r; flipped, row vh - 1 - r.
      const int view_row = flip ? vh - 1 - row : row;
      for (int col = 0; col < vw; ++col) {
        const std::uint8_t* px = &tex[(std::size_t(row) * w + col) * 4];
        const bool changed = view_row <= 4 && col <= 5;
        EXPECT_EQ(px[0], changed ? 255 : 0) << "flip " << flip << " row " << row << " column " << col;
        if (changed) {
          // The 5-bit blue is widened to 8 bits on read-back, and the shift recovers it: view row
          // 4 stores 5, which reads as about 41, and 41 >> 3 is 5.
          EXPECT_EQ(px[2] >> 3, view_row + 1) << "flip " << flip << " row " << row;
        }
      }
    }
  }
}

TEST_F(GLTextures, ClearZeroesThePictureArea) {
  TOGL_Texture t;
  const Bytes white(3 * 3 * 3, 255);
  t.Update(white.data(), 3, 3, GL_RGB, GL_UNSIGNED_BYTE, false);
  t.Clear(GL_RGB, GL_UNSIGNED_BYTE);
  int w = 0, h = 0;
  const Bytes tex = ReadTexture(t.TextureID(), w, h);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_EQ(tex[(std::size_t(row) * w + col) * 4], 0) << row << "," << col;
  TOGL_Texture empty;
  // Clearing an object that never had a size must not create a texture, so the id stays 0.
  empty.Clear(GL_RGB, GL_UNSIGNED_BYTE);  // no size: nothing
  EXPECT_EQ(empty.TextureID(), 0u);
}

// ---- The texture manager -------------------------------------------------------------------------

std::map<std::string, Bytes> g_pictures;  // by the name the hook is given, lower case
std::map<std::string, Bytes> g_data;      // data files by path
// Counts the pictures actually found and opened, which lets a test tell a cache hit from a second
// load.
int g_opened = 0;

std::string lower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  return s;
}

// As the game's loader: the name unchanged, then with ".png", each under
// the interface folder; the name carries the extension found.
foundation::TKQStream picture_loader(std::string& name) {
  // The list holds copies of the two names, so assigning to name inside the loop does not disturb
  // the candidates.
  for (const std::string& candidate : {name, name + ".png"}) {
    auto it = g_pictures.find(lower(candidate));
    if (it == g_pictures.end()) continue;
    ++g_opened;
    // The caller gets the name that was found: "button" becomes "button.png", and the descriptor
    // is then looked up as "button.png.anim".
    name = candidate;
    return std::make_unique<foundation::TKQMemoryStream>(it->second);
  }
  return nullptr;
}

foundation::TKQStream data_loader(std::string_view path, bool) {
  // Keys are stored in lower case and the path is lowered before the search, so lookups here do
  // not depend on case.
  auto it = g_data.find(lower(std::string(path)));
  if (it == g_data.end()) return nullptr;
  return std::make_unique<foundation::TKQMemoryStream>(it->second);
}

// Runs the texture manager on pictures and descriptors held in maps, reached through the two
// loader hooks. Each test gets a new manager and an open count of 0, so slot numbers and counts
// start afresh.
class TextureCache : public GLTextures {
 protected:
  void SetUp() override {
    GLTextures::SetUp();
    saved_file_loader_ = foundation::CustomFileLoader;
    CustomTextureLoader = &picture_loader;
    foundation::CustomFileLoader = &data_loader;
    manager_ = std::make_unique<TPANX_TextureManager>();
    g_opened = 0;
    testing::PngSpec spec;
    spec.width = 4;
    spec.height = 2;
    Bytes rgba;
    // Red is ten times the pixel index, so a pixel's value tells its place in the 4 x 2 picture.
    // Only pixel 0, at the top left, is fully transparent.
    for (int i = 0; i < 8; ++i) rgba.insert(rgba.end(), {std::uint8_t(10 * i), 20, 30, std::uint8_t(i == 0 ? 0 : 255)});
    g_pictures["button.png"] = testing::WritePng(spec, rgba);
    g_pictures["other.png"] = testing::WritePng(spec, rgba);
    // Forty bytes keep the 8-byte signature and the 25-byte IHDR chunk, 33 in all, and 7 bytes of
    // the next chunk. The header can be read, and the failure comes later, in the middle of the
    // data.
    g_pictures["broken.png"] = Bytes(g_pictures["button.png"].begin(), g_pictures["button.png"].begin() + 40);
    // TGA stores a pixel as blue, green, red, so 255, 0, 0 is blue and 0, 0, 255 is red.
    g_pictures["arrow.tga"] = testing::WriteTga(1, 2, 24, {255, 0, 0, 0, 0, 255});  // bottom blue, top red
    g_data["\\interface\\button.png.anim"] = Bytes{'f', 'p', 's', '=', '1', '2', '\n', 'f', 'r', 'a', 'm',
                                                   'e', 's', '=', '2', '\n', 'w', 'i', 'd', 't', 'h', '=', '2'};
  }
  void TearDown() override {
    // The manager goes first, while the hooks and the pictures are still in place; only then are
    // the maps emptied.
    manager_.reset();
    CustomTextureLoader = nullptr;
    foundation::CustomFileLoader = saved_file_loader_;
    g_pictures.clear();
    g_data.clear();
  }
  TPANX_Texture Named(const std::string& name) {
    TPANX_Texture t;
    t.Filename = name;
    return t;
  }
  std::unique_ptr<TPANX_TextureManager> manager_;
  foundation::TFileLoaderProc saved_file_loader_ = nullptr;
};

TEST_F(TextureCache, NamesDifferingInCaseShareOneTexture) {
  TPANX_Texture a = Named("Button"), b = Named("button");
  manager_->LoadTexture(a);
  manager_->LoadTexture(b);
  ASSERT_NE(a.ID, 0u);
  EXPECT_EQ(a.ID, b.ID);
  EXPECT_EQ(a.Index, b.Index);
  EXPECT_EQ(g_opened, 1);
  // Both handles point at one entry whose count is the number of holders, so two loads with a
  // single open give 2.
  EXPECT_EQ(manager_->Textures()[std::size_t(a.Index)].Count, 2u);
  EXPECT_EQ(a.Width, 4);
  EXPECT_EQ(a.Height, 2);
  EXPECT_FALSE(a.Actual);
}

TEST_F(TextureCache, APrivateNameLoadsAnewEachTime) {
  // The leading bar is not part of the file name, as the loader still finds button.png. It keeps
  // the entry from being shared, so the file is opened twice and each handle has its own texture.
  TPANX_Texture a = Named("|button"), b = Named("|button");
  manager_->LoadTexture(a);
  manager_->LoadTexture(b);
  ASSERT_NE(a.ID, 0u);
  EXPECT_NE(a.ID, b.ID);
  EXPECT_NE(a.Index, b.Index);
  EXPECT_EQ(g_opened, 2);
}

TEST_F(TextureCache, TheLastReleaseFreesTheEntryForTheNextPicture) {
  TPANX_Texture a = Named("button"), b = Named("button");
  manager_->LoadTexture(a);
  manager_->LoadTexture(b);
  // Index and id are copied first, because FreeTexture resets the handle it is given, setting its
  // Index to -1.
  const std::int32_t index = a.Index;
  const GLuint id = a.ID;
  manager_->FreeTexture(a);
  EXPECT_EQ(a.Index, -1);
  // One holder is left after the first release, so the OpenGL texture must still exist; it is
  // deleted when the count falls from 1 to 0.
  EXPECT_TRUE(gl::IsTexture(id));
  manager_->FreeTexture(b);
  EXPECT_FALSE(gl::IsTexture(id));
  EXPECT_EQ(manager_->Textures()[std::size_t(index)].Count, 0u);
  EXPECT_FALSE(manager_->Textures()[std::size_t(index)].Filename);
  manager_->FreeTexture(b);  // a second release does nothing
  TPANX_Texture c = Named("other");
  manager_->LoadTexture(c);
  // The freed entry is used again instead of adding one, so the list stays at one element.
  EXPECT_EQ(c.Index, index);
  EXPECT_EQ(manager_->Textures().size(), 1u);
}

TEST_F(TextureCache, PngPixelsReachTheTextureWithTheirAlpha) {
  TPANX_Texture a = Named("button");
  manager_->LoadTexture(a);
  int w = 0, h = 0;
  const Bytes tex = ReadTexture(a.ID, w, h);
  ASSERT_EQ(w, 4);
  ASSERT_EQ(h, 2);
  // Texture row 0 is the picture's bottom row: pixels 4..7.
  EXPECT_EQ((Bytes(tex.begin(), tex.begin() + 4)), (Bytes{40, 20, 30, 255}));
  // Top-left pixel 0 has alpha 0: stored as 0 0 0 0.
  EXPECT_EQ((Bytes(tex.begin() + 16, tex.begin() + 20)), (Bytes{0, 0, 0, 0}));
}

TEST_F(TextureCache, TgaPicturesUploadTurnedForOpenGL) {
  // The pixel format flag and the gamma tables are global. They are set back straight after the
  // load, before any ASSERT can leave the test early.
  foundation::PixForm565 = true;
  foundation::BuildSoftGamma(100, 0);
  TPANX_Texture a = Named("arrow.tga");
  manager_->LoadTexture(a);
  foundation::PixForm565 = false;
  foundation::ResetSoftGamma();
  ASSERT_NE(a.ID, 0u);
  int w = 0, h = 0;
  const Bytes tex = ReadTexture(a.ID, w, h);
  ASSERT_EQ(h, 2);
  // The texture is one pixel wide, so a row takes 4 bytes: tex[2] is the blue of row 0 and tex[4]
  // the red of row 1.
  EXPECT_EQ(tex[2], 255) << "row 0 is the bottom: blue";
  EXPECT_EQ(tex[4], 255) << "row 1 is the top: red";
}

TEST_F(TextureCache, TheDescriptorBesideTheFoundNameIsRead) {
  TPANX_Texture a = Named("button");
  manager_->LoadTexture(a);
  EXPECT_TRUE(a.Anim.Animated);
  EXPECT_EQ(a.Anim.FPS, 12);
  EXPECT_EQ(a.Anim.Frames, 2);
  EXPECT_EQ(a.Anim.W, 2);
  // The descriptor gives a width but no height; the 2 expected here equals the height of the
  // picture.
  EXPECT_EQ(a.Anim.H, 2);
  TPANX_Texture b = Named("BUTTON");
  // This load is served from the cache, yet the handle must still receive the descriptor values,
  // and its running frame must go back to 0.
  b.AnimLive.Frame = 5;
  manager_->LoadTexture(b);
  EXPECT_EQ(b.Anim.FPS, 12);
  EXPECT_EQ(b.AnimLive.Frame, 0);
  TPANX_Texture c = Named("other");
  manager_->LoadTexture(c);
  EXPECT_FALSE(c.Anim.Animated);
}

TEST_F(TextureCache, MissingAndDamagedPictures) {
  TPANX_Texture missing = Named("nothing");
  // A picture that cannot be found is no error: the handle keeps ID 0 and Index -1 and nothing is
  // thrown. A damaged one throws, naming the file found, and must leave no entry in the list.
  manager_->LoadTexture(missing);
  EXPECT_EQ(missing.ID, 0u);
  EXPECT_EQ(missing.Index, -1);
  TPANX_Texture empty;
  manager_->LoadTexture(empty);
  EXPECT_EQ(empty.Index, -1);
  TPANX_Texture broken = Named("broken");
  try {
    manager_->LoadTexture(broken);
    ADD_FAILURE() << "a damaged picture was accepted";
  } catch (const foundation::EPicException& e) {
    EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos) << e.what();
  }
  EXPECT_EQ(broken.Index, -1);
  EXPECT_TRUE(manager_->Textures().empty());
}

// ---- The update rectangle ------------------------------------------------------------------------

TEST(UpdateRectangle, GrowsToTheUnionAndIsCutToTheView) {
  ClearOGLRect(100, 50);
  EXPECT_FALSE(validOGLRect);
  EXPECT_EQ(OGLRect, (TOGLRectBounds{0, 0, 99, 49}));
  // The first rectangle after a clear replaces the stored bounds instead of joining them; a union
  // with 0, 0, 99, 49 would stay the full view.
  AddOGLRect({5, 5, 10, 10});
  EXPECT_TRUE(validOGLRect);
  EXPECT_EQ(OGLRect, (TOGLRectBounds{5, 5, 10, 10}));
  AddOGLRect({0, 8, 7, 20});
  // The union takes the smaller left and top and the larger right and bottom: min(5, 0), min(5,
  // 8), max(10, 7) and max(10, 20) give 0, 5, 10, 20.
  EXPECT_EQ(OGLRect, (TOGLRectBounds{0, 5, 10, 20}));
  AddOGLRect({-4, -2, 300, 70});
  // The cut uses the view size, with the last column and row at 99 and 49 because bounds are
  // inclusive.
  FixOGLRect(100, 50);
  EXPECT_EQ(OGLRect, (TOGLRectBounds{0, 0, 99, 49}));
  // Leaves the shared rectangle with nothing pending for whichever test runs next.
  ClearOGLRect(100, 50);
}

}  // namespace
}  // namespace render
