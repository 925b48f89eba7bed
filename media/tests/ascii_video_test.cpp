// Text-art videos written by the project's writer: both layouts, runs,
// doubling with the blend table, the glow, PNG export, and forged files.
#include <gtest/gtest.h>

#include <png.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/exception.h"
#include "media/frame_video_writer.h"
#include "media/sascii.h"
#include "media/tests/frame_video_fixture.h"

namespace {

using namespace media;
using Bytes = std::vector<std::uint8_t>;

// The project's font with its computed blend table, made once.
const TASCIIFontState& project_font() {
  // Computed once and kept as a copy: tests change the global ASCIIFont, and the fixture puts this
  // copy back. The 128 x 210 picture has 16 x 14 cells of 8 x 15, which makes 224 glyphs.
  static const TASCIIFontState font = [] {
    ResetASCIIFont();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(SetASCIIFont(MakeASCIIFontPicture(), 128, 210, nullptr));
    std::printf("blend table: %.2f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return ASCIIFont;
  }();
  return font;
}

// The font is one global, so it is restored both before and after a test; a test may then reset it
// or replace its blend table without upsetting the next.
class TextArt : public media_testing::ModFolder {
 protected:
  void SetUp() override {
    ModFolder::SetUp();
    ASCIIFont = project_font();
  }
  void TearDown() override {
    ASCIIFont = project_font();
    ModFolder::TearDown();
  }
};

// The table holds codes, glyph + 32, in rows of kGlyphs: an entry of 72 means glyph 40.
std::uint8_t blend(std::uint8_t a, std::uint8_t b) { return std::uint8_t(ASCIIFont.BT[a * kGlyphs + b] - 32); }

// The glyph's pixel (x, y from the cell's top) as the picture shows it.
const std::uint8_t* glyph_px(std::uint8_t g, int x, int y) {
  // Glyphs are stored bottom row first, three bytes a pixel: x = 2, y = 0 is at (14 x 8 + 2) x 3 =
  // 342.
  return &ASCIIFont.Font[g][std::size_t(((kGlyphH - 1 - y) * kGlyphW + x) * 3)];
}

// Whether the picture (bottom row first) shows glyph g in cell (c, r).
::testing::AssertionResult shows(const TASCII& v, int c, int r, std::uint8_t g) {
  const std::uint8_t* pic = v.GetRGB();
  for (int y = 0; y < kGlyphH; ++y)
    for (int x = 0; x < kGlyphW; ++x) {
      // Cell rows count from the top but picture rows from the bottom: in a picture 30 high, r = 1
      // and y = 0 give row 14.
      const std::size_t row = std::size_t(v.Height() - 1 - (r * kGlyphH + y));
      const std::uint8_t* p = pic + (row * std::size_t(v.Width()) + std::size_t(c * kGlyphW + x)) * 3;
      const std::uint8_t black[3] = {0, 0, 0};
      // Glyph 0 means an empty cell here, so the tests also pass it for cells that must stay
      // undrawn.
      const std::uint8_t* want = g == 0 ? black : glyph_px(g, x, y);
      if (std::memcmp(p, want, 3) != 0)
        return ::testing::AssertionFailure() << "cell " << c << "," << r << " pixel " << x << "," << y;
    }
  return ::testing::AssertionSuccess();
}

TEST_F(TextArt, BlendTableIsTheClosestCodeToTheHalfAndHalfMix) {
  const auto& B = ASCIIFont.Brightness;
  // The reference search: the full sum of squares, the lowest code on ties.
  const auto reference = [&](int x, int y) {
    // Above any possible sum: 98 differences of byte values reach at most 98 x 255 x 255 =
    // 6372450.
    std::int64_t best = 100000000;
    int code = 0;
    for (int c = 0; c < kGlyphs; ++c) {
      std::int64_t d = 0;
      for (int k = 0; k < 98; ++k) {
        const std::int64_t m = ((B[x][k] & 255) + (B[y][k] & 255)) >> 1;
        d += (B[c][k] - m) * (B[c][k] - m);
      }
      if (d < best) best = d, code = c + 32;
    }
    return code;
  };
  for (int x : {0, 1, 17, 100, 223})
    for (int y : {0, 5, 64, 200, 223}) EXPECT_EQ(ASCIIFont.BT[x * kGlyphs + y], reference(x, y)) << x << "," << y;
  // A brighter glyph has a larger brightness sum (the font is a ramp).
  const auto sum = [&](int g) {
    std::int64_t s = 0;
    for (int v : B[g]) s += v;
    return s;
  };
  EXPECT_EQ(sum(0), 0);
  EXPECT_LT(sum(20), sum(200));
}

TEST_F(TextArt, BrightFileFillsTheTableFromItsStart) {
  Bytes bright(60000);
  // Values run from 32 to 231, so the 0 expected past the file's cells cannot have come from the
  // file.
  for (std::size_t i = 0; i < bright.size(); ++i) bright[i] = std::uint8_t(32 + i % 200);
  ASSERT_TRUE(SetASCIIFont(MakeASCIIFontPicture(), 128, 210, &bright));
  EXPECT_EQ(ASCIIFont.BT[0], 32);
  EXPECT_EQ(ASCIIFont.BT[kBrightFileCells - 1], bright[kBrightFileCells - 1]);
  EXPECT_EQ(ASCIIFont.BT[kBrightFileCells], 0);  // past the file's cells
  // The buffer fits 100 x 210 exactly, so it is the picture's size that is refused.
  EXPECT_FALSE(SetASCIIFont(Bytes(100 * 210 * 3), 100, 210, nullptr));
}

TEST_F(TextArt, RunsExpandAndCurrentLayoutDrawsEachGlyph) {
  // 255 3 65 then 66: 65 65 65 66.
  const Bytes frame = {255, 3, 65, 66, 0, 1, 223, 255, 1, 255};
  Bytes file = WriteFrm(4, 2, {{}});
  // Only the writer's first 21 bytes are kept. The frame is then added by hand, its length of 10
  // in four bytes before it, so that the run bytes reach the reader unchanged.
  file.resize(21);
  file.insert(file.end(), {std::uint8_t(frame.size()), 0, 0, 0});
  file.insert(file.end(), frame.begin(), frame.end());
  TASCII v(file, "runs.frm");
  ASSERT_TRUE(v.Ready()) << v.Error();
  EXPECT_EQ(v.Width(), 32);
  EXPECT_EQ(v.Height(), 30);
  std::int32_t cols = 0, rows = 0;
  // 255 opens a run, so a glyph 255 is itself written as a run of one: 255 1 255. The ten bytes
  // give 3 + 4 + 1 = 8 glyphs, enough for the 4 x 2 cells.
  EXPECT_EQ(v.GlyphGrid(0, cols, rows), (Bytes{65, 65, 65, 66, 0, 1, 223, 255}));
  EXPECT_EQ(cols, 4);
  v.DrawFrame(0);
  EXPECT_TRUE(shows(v, 0, 0, 65));
  EXPECT_TRUE(shows(v, 3, 0, 66));
  EXPECT_TRUE(shows(v, 0, 1, 0));
  EXPECT_TRUE(shows(v, 2, 1, 223));
  EXPECT_TRUE(shows(v, 3, 1, 0));  // 255 is past the font: nothing drawn
}

TEST_F(TextArt, OlderLayoutFillsGapsWithEmptyFrames) {
  const Bytes g = {10, 20, 30, 40, 50, 60};
  const Bytes file = WriteFrmOlder({{0, 3, 2, g}, {1, 3, 2, {}}, {4, 3, 2, {7, 7, 7, 7, 7, 7}}});
  TASCII v(file, "old.frm");
  ASSERT_TRUE(v.Ready()) << v.Error();
  ASSERT_EQ(v.FrameCount(), 5);
  EXPECT_EQ(v.Width(), 24);
  EXPECT_EQ(v.Height(), 30);
  // Frame 1 is in the file without glyphs, and frames 2 and 3 are not in it at all; each is held
  // as null, so that frame 4 stays at index 4.
  for (int k : {1, 2, 3}) EXPECT_EQ(v.Frames()[std::size_t(k)], nullptr) << k;
  v.DrawFrame(0);
  EXPECT_TRUE(shows(v, 2, 1, 60));
  v.DrawFrame(3);
  const std::uint8_t* p = v.GetRGB();
  // An empty frame clears the picture; the glyphs of frame 0 must not show through.
  EXPECT_TRUE(std::all_of(p, p + 24 * 30 * 3, [](std::uint8_t b) { return b == 0; }));
  v.DrawFrame(4);
  EXPECT_TRUE(shows(v, 1, 0, 7));
  EXPECT_FALSE(TASCII(WriteFrmOlder({{0, 3, 2, g}}, 5679), "old.frm").Ready());
}

TEST_F(TextArt, DoubleResolutionBlendsTheInBetweenGlyphs) {
  const std::uint8_t a = 40, b = 180, c = 90, d = 2;
  {
    TASCII v(WriteFrm(2, 1, {{a, b}}), "one.frm", true);
    ASSERT_TRUE(v.Ready()) << v.Error();
    EXPECT_EQ(v.Width(), 32);
    EXPECT_EQ(v.Height(), 30);
    std::int32_t cols = 0, rows = 0;
    // b has no neighbour on its right, so it is repeated; with a single row, the row is repeated
    // too.
    const Bytes row = {a, blend(a, b), b, b};
    Bytes want = row;
    want.insert(want.end(), row.begin(), row.end());
    EXPECT_EQ(v.GlyphGrid(0, cols, rows), want);
    EXPECT_EQ(cols, 4);
    EXPECT_EQ(rows, 2);
    v.DrawFrame(0);
    EXPECT_TRUE(shows(v, 1, 0, blend(a, b)));
    EXPECT_TRUE(shows(v, 3, 1, b));
  }
  TASCII v(WriteFrm(2, 2, {{a, b, c, d}}), "two.frm", true);
  std::int32_t cols = 0, rows = 0;
  const Bytes g = v.GlyphGrid(0, cols, rows);
  ASSERT_EQ(g.size(), 16u);
  const Bytes top = {a, blend(a, b), b, b}, bottom = {c, blend(c, d), d, d};
  // The second value mixes the two row blends, and the order counts because each blend snaps to an
  // existing glyph. The last value is plain b, not blend(b, d) like the one before it.
  const Bytes between = {blend(a, c), blend(blend(a, b), blend(c, d)), blend(b, d), b};
  EXPECT_EQ(Bytes(g.begin(), g.begin() + 4), top);
  EXPECT_EQ(Bytes(g.begin() + 4, g.begin() + 8), between);
  EXPECT_EQ(Bytes(g.begin() + 8, g.begin() + 12), bottom);
  EXPECT_EQ(Bytes(g.begin() + 12, g.end()), bottom);
}

// The glow as its steps read, one output value at a time.
void reference_glow(Bytes& pic, int w, int h) {
  std::vector<int> plane(std::size_t(w * h));
  for (int i = 0; i < w * h; ++i) plane[std::size_t(i)] = pic[std::size_t(3 * i + 1)];
  const auto blur = [&](int r, bool rows) {
    std::vector<int> out(plane.size());
    const int n = rows ? w : h, lines = rows ? h : w;
    for (int l = 0; l < lines; ++l)
      for (int i = 0; i < n; ++i) {
        int sum = 0;
        for (int j = i - r; j <= i + r; ++j) {
          // Places before the start count as 0, places past the end repeat the last value, and the
          // divisor stays 2r + 1. With r = 1, the values 30 60 90 give 30 at the start (0 + 30 +
          // 60) and 80 at the end (60 + 90 + 90).
          if (j < 0) continue;
          const int k = std::min(j, n - 1);
          sum += plane[std::size_t(rows ? l * w + k : k * w + l)];
        }
        out[std::size_t(rows ? l * w + i : i * w + l)] = int(std::nearbyint(double(sum) / (2 * r + 1)));
      }
    // Replaced only when the pass is done, as its sums must read values this pass has not blurred
    // yet.
    plane = out;
  };
  for (int r : {4, 4, 5}) {
    blur(r, true);
    blur(r, false);
  }
  for (int i = 0; i < w * h; ++i) {
    std::uint8_t& g = pic[std::size_t(3 * i + 1)];
    // Green 200 with a blurred value of 80 gives 140 + 80 = 220; 250 with 100 gives 290, held at
    // 255. Green up to 60 leaves only the blur.
    g = std::uint8_t(std::min(255, std::max(0, g - 60) + plane[std::size_t(i)]));
  }
}

TEST_F(TextArt, GlowIsThreeBoxBlursOfTheGreenPlane) {
  EXPECT_EQ(GlowBoxRadii(5), (std::array<int, 3>{4, 4, 5}));
  EXPECT_EQ(GlowBoxRadii(1), (std::array<int, 3>{0, 0, 1}));
  // At 3 x 40 and 1 x 1 the boxes are wider than the picture, so both edge rules apply within one
  // sum.
  for (auto [w, h] : {std::pair{23, 17}, std::pair{3, 40}, std::pair{1, 1}}) {
    Bytes pic(std::size_t(w * h * 3));
    std::uint32_t s = 7;
    for (std::uint8_t& b : pic) b = std::uint8_t((s = s * 1103515245 + 12345) >> 24);
    Bytes want = pic;
    reference_glow(want, w, h);
    Bytes got = pic;
    AddGlow(got, w, h, 5);
    EXPECT_EQ(got, want) << w << " x " << h;
    for (std::size_t i = 0; i < pic.size(); i += 3) ASSERT_EQ(got[i], pic[i]);  // blue and red stay
  }
}

TEST_F(TextArt, IdleGlowsPicturesUpTo640x480AndSendsSubtitles) {
  // 80 x 32 cells are 640 x 480 pixels, the largest size that glows; 88 x 27 are 704 x 405, too
  // wide although lower.
  for (auto [cols, rows, glow] : {std::tuple{80, 32, true}, std::tuple{88, 27, false}}) {
    TASCII v(WriteFrm(cols, rows, {Bytes(std::size_t(cols * rows), 100)}), "glow.frm");
    ASSERT_TRUE(v.Ready()) << v.Error();
    std::vector<std::string> calls;
    v.OnLua = [&](const std::string& s) { calls.push_back(s); };
    v.SetSubtitles({{0, 1, u"hi"}});
    ASSERT_TRUE(v.Idle(0));
    v.DrawFrame(0);  // the same picture without the glow
    const Bytes plain(v.GetRGB(), v.GetRGB() + v.Width() * v.Height() * 3);
    TASCII again(WriteFrm(cols, rows, {Bytes(std::size_t(cols * rows), 100)}), "glow.frm");
    again.Idle(0);
    EXPECT_EQ(Bytes(again.GetRGB(), again.GetRGB() + plain.size()) != plain, glow) << v.Width();
    EXPECT_EQ(calls, (std::vector<std::string>{"FROMKQ_VIDEO_SUBTITLE();", "FROMKQ_VIDEO_SUBTITLE([[hi]]);"}));
  }
}

TEST_F(TextArt, ForgedFramesAreClippedOrNotReady) {
  // An older-layout frame larger than the first, and one whose run claims
  // more glyphs than the frame has: drawn inside the picture only.
  const Bytes file = WriteFrmOlder({{0, 2, 1, {5, 6}}, {1, 300, 90, Bytes(300 * 90, 9)}, {2, 2, 1, {255, 200, 8}, true}});
  TASCII v(file, "big.frm");
  ASSERT_TRUE(v.Ready()) << v.Error();
  // The picture keeps the size of frame 0, 2 x 1 cells, so of the 300 x 90 glyphs only the first
  // two are drawn.
  v.DrawFrame(1);
  EXPECT_TRUE(shows(v, 0, 0, 9));
  EXPECT_TRUE(shows(v, 1, 0, 9));
  v.DrawFrame(2);
  EXPECT_TRUE(shows(v, 1, 0, 8));
  // A run cut by the end of the frame's data leaves the rest background.
  TASCII cut(WriteFrmOlder({{0, 3, 1, {4}}}), "cut.frm");
  cut.DrawFrame(0);
  EXPECT_TRUE(shows(cut, 0, 0, 4));
  EXPECT_TRUE(shows(cut, 1, 0, 0));

  Bytes zero = WriteFrm(2, 1, {{1, 2}}, 3);
  // The two cut files are the first 30 and 100 bytes of the file above, ending at different points
  // of frame 1. The frame number 0x7FFFFFF0 must be refused before gaps are filled, or the frame
  // list would need over two billion entries.
  struct Case {
    const char* name;
    Bytes file;
    const char* fault;
  } cases[] = {
      {"zero field", zero, "Zero field is 3"},
      {"cut frame", Bytes(file.begin(), file.begin() + 30), "ends inside frame 1"},
      {"cut data", Bytes(file.begin(), file.begin() + 100), "frame 1 runs past the end"},
      {"no frames", WriteFrmOlder({}), "picture size 0"},
      {"huge", WriteFrm(2000, 2, {{1}}), "bad size"},
      {"negative size", WriteFrm(-2, 2, {{1}}), "bad size"},
      {"frame number", WriteFrmOlder({{0, 2, 1, {1, 2}}, {0x7FFFFFF0, 2, 1, {1, 1}}}), "too large"},
      {"empty", Bytes{}, "ends inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TASCII bad(c.file, "bad.frm");
    EXPECT_FALSE(bad.Ready());
    EXPECT_EQ(bad.GetRGB(), nullptr);
    EXPECT_NE(bad.Error().find(c.fault), std::string::npos) << bad.Error();
    EXPECT_FALSE(bad.Idle(1));
  }
}

// A PNG file as blue, green, red rows from the top.
Bytes read_png(const std::filesystem::path& p, int& w, int& h) {
  // libpng's simplified reading needs the struct zeroed and its version set before the first call,
  // and the format chosen between the two calls. On failure the result is empty and w and h keep
  // the caller's values.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, p.string().c_str())) return {};
  image.format = PNG_FORMAT_BGR;
  Bytes out(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
  w = int(image.width);
  h = int(image.height);
  return out;
}

TEST_F(TextArt, ExportWritesEveryFrameAsAPngTopRowFirst) {
  TASCII v(WriteFrm(3, 2, {{1, 2, 3, 4, 5, 6}, {}, {200, 0, 200, 0, 200, 0}}), "exp.frm");
  ASSERT_TRUE(v.Ready()) << v.Error();
  for (bool glow : {false, true}) {
    const std::filesystem::path dir = path() / (glow ? "glow" : "plain") / "frames";
    ASSERT_EQ(v.DoExport(dir.string(), glow), 3);
    for (int k = 0; k < 3; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "output%04d.png", k);
      int w = 0, h = 0;
      const Bytes png = read_png(dir / name, w, h);
      ASSERT_EQ(w, 24);
      ASSERT_EQ(h, 30);
      v.DrawFrame(k);
      // The glow goes onto the video's own picture in place, so FrameRGBA returns the glowing one;
      // the next DrawFrame draws over it.
      if (glow) AddGlow(std::span<std::uint8_t>(const_cast<std::uint8_t*>(v.GetRGB()), 24 * 30 * 3), 24, 30, 5);
      const Bytes rgba = v.FrameRGBA();
      for (std::size_t i = 0; i < std::size_t(w * h); ++i) {
        ASSERT_EQ(png[3 * i], rgba[4 * i + 2]) << name << " pixel " << i;
        ASSERT_EQ(png[3 * i + 1], rgba[4 * i + 1]) << name << " pixel " << i;
      }
    }
  }
  std::filesystem::create_directories(path() / "ro");
  // Without write permission no file can be made in the folder, and DoExport must throw rather
  // than return a count.
  std::filesystem::permissions(path() / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {  // root writes anyway
    EXPECT_THROW(v.DoExport((path() / "ro").string(), false), foundation::Exception);
  }
}

TEST_F(TextArt, FontAndVideosComeFromTheDataLayers) {
  // With no font in the global, the videos below must find it in the data layers.
  ResetASCIIFont();
  put("videos/art.frm", WriteFrm(2, 1, {{3, 4}}));
  {
    std::unique_ptr<TBrennVideo> v = OpenFrameVideo("videos\\ART.FRM");
    // A file that is found but cannot be used gives an object with an error; a missing one gives
    // null, as the end of this test checks.
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->Ready());  // no font picture yet
    EXPECT_NE(v->Error().find("no text-art font"), std::string::npos);
  }
  put("interface/PANX/ascii.png", EncodePNG(MakeASCIIFontPicture(), 128, 210));
  Bytes bright(kBrightFileCells, 33);
  put("interface/PANX/ascii.bright", bright);
  // The font is looked for again, so the earlier failure does not stick. Doubled, 2 columns of 8
  // pixels are 32 wide.
  std::unique_ptr<TBrennVideo> v = OpenFrameVideo("videos\\art.frm", true);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->Ready()) << v->Error();
  EXPECT_EQ(v->Width(), 32);
  EXPECT_EQ(ASCIIFont.BT[7], 33);  // the table of the file
  EXPECT_EQ(ASCIIFont.Font, project_font().Font);
  EXPECT_EQ(OpenFrameVideo("videos\\missing.frm"), nullptr);
  EXPECT_EQ(OpenFrameVideo("videos\\art.avi"), nullptr);
}

TEST_F(TextArt, PicturesBecomeTheGlyphsClosestToThem) {
  // A picture made of glyphs reads back as those glyphs.
  const Bytes glyphs = {0, 30, 90, 150, 223, 7};
  TASCII drawn(WriteFrm(3, 2, {glyphs}), "g.frm");
  drawn.DrawFrame(0);
  Bytes top_first(drawn.GetRGB(), drawn.GetRGB() + 24 * 30 * 3);
  // Half of the 30 rows: going on would swap them back. A row is 24 x 3 = 72 bytes.
  for (int y = 0; y < 15; ++y)  // the picture is bottom row first: swap its rows
    std::swap_ranges(top_first.begin() + y * 72, top_first.begin() + (y + 1) * 72, top_first.begin() + (29 - y) * 72);
  EXPECT_EQ(PictureToGlyphs(top_first, 24, 30), glyphs);
  TASCII back(WriteFrmVideo({top_first, top_first}, 24, 30), "back.frm");
  ASSERT_TRUE(back.Ready()) << back.Error();
  EXPECT_EQ(back.FrameCount(), 2);
  std::int32_t cols = 0, rows = 0;
  EXPECT_EQ(back.GlyphGrid(1, cols, rows), glyphs);
}

TEST_F(TextArt, TheFuzzSeedsAreReadyVideos) {
  namespace fs = std::filesystem;
  int seen = 0;
  for (const char* dir : {"rilx_reader", "frm_reader"})
    for (const auto& e : fs::directory_iterator(fs::path(ZARN_SOURCE_DIR) / "fuzz" / "corpus" / dir)) {
      const std::string bytes = zarn_testing::read_file(e.path());
      const Bytes file(bytes.begin(), bytes.end());
      std::unique_ptr<TBrennVideo> v;
      if (e.path().extension() == ".rlx") v = std::make_unique<TRilx>(file, e.path().string());
      else v = std::make_unique<TASCII>(file, e.path().string());
      EXPECT_TRUE(v->Ready()) << v->Error();
      EXPECT_GE(v->FrameCount(), 1) << e.path();
      ++seen;
    }
  // Catches empty folders, which the loop would pass without a check; adding or removing a seed
  // means changing this number.
  EXPECT_EQ(seen, 4);
}

}  // namespace
