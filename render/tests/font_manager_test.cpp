// Fonts by name and scale, and the measures of the font classes, on fonts
// made in the test and served by a memory hook (no drawing context).
#include "render/font_system.h"
#include "render/font_types.h"
#include "render/ogl.h"
#include "render/tests/font_fixtures.h"

#include <gtest/gtest.h>

namespace render {
namespace {

using testing::MemoryFiles;
using testing::SampleDFF;
using testing::SampleKQF;

// Gives each test a fresh font manager and its own set of memory files. The file hook is global,
// so SetUp saves the old one and TearDown puts it back after the fonts are freed. Tests add
// further files to MemoryFiles before they ask for them.
class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    // These tests measure without a context, so a renderer left over from another suite must not
    // be present.
    ASSERT_EQ(Renderer, nullptr);
    saved_ = foundation::CustomFileLoader;
    foundation::CustomFileLoader = &testing::MemoryLoader;
    MemoryFiles.clear();
    MemoryFiles["\\fonts\\a.kqf"] = WriteDFF(SampleDFF(3));
    MemoryFiles["\\fonts\\b.DFF"] = WriteDFF(SampleDFF(1));
    // The cleared HasScale flag makes this the font that serves any requested scale with one
    // object.
    DFFFileData fixed = SampleDFF(2);
    fixed.HasScale = false;
    MemoryFiles["\\fonts\\fixed.dff"] = WriteDFF(fixed);
    MemoryFiles["\\fonts\\bitmap"] = WriteKQFont(SampleKQF(true));
    // Changing the first byte spoils the file's signature while the rest stays intact; the width
    // cases expect an empty font from it, not a failure.
    Bytes bad = WriteDFF(SampleDFF(3));
    bad[0] = 'Q';
    MemoryFiles["\\fonts\\notafont.dff"] = bad;
    // Drops fonts cached by earlier users of the manager, which would otherwise be found by name
    // without reading the files set here.
    FreeFontManager();
  }
  void TearDown() override {
    FreeFontManager();
    foundation::CustomFileLoader = saved_;
    MemoryFiles.clear();
  }
  using Bytes = std::vector<std::uint8_t>;
  static TOGL_Font_DFF* dff(TOGL_Font_Base* f) { return dynamic_cast<TOGL_Font_DFF*>(f); }
  foundation::TFileLoaderProc saved_ = nullptr;
};

// The manager looks fonts up by name and scale. A new scale of a known name makes another font
// object on the same page data, which counts one reference for each font.
TEST_F(Fonts, SameNameAndScaleGiveTheSameFontAndANewScaleSharesThePages) {
  TOGL_Font_Base* a = FontManager().GetFont("\\fonts\\a.kqf", 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(FontManager().GetFont("\\fonts\\a.kqf", 1), a);
  // Scales are compared with a tolerance: 1.00005 still counts as 1, while 1.5 does not.
  EXPECT_EQ(FontManager().GetFont("\\fonts\\a.kqf", 1.00005), a);
  TOGL_Font_Base* big = FontManager().GetFont("\\fonts\\a.kqf", 1.5);
  ASSERT_NE(big, nullptr);
  EXPECT_NE(big, a);
  EXPECT_EQ(big->FontName(), "\\fonts\\a.kqf");
  EXPECT_DOUBLE_EQ(big->Scale(), 1.5);
  EXPECT_EQ(dff(big)->DFF(), dff(a)->DFF());
  EXPECT_EQ(dff(a)->DFF()->RefCount(), 2);
  EXPECT_EQ(FontManager().Fonts().size(), 2u);
  EXPECT_EQ(FontManager().GetFont("\\fonts\\a.kqf", 1.5), big);
}

// A font without scaling is matched by name alone, so the request for scale 3 adds no second
// entry.
TEST_F(Fonts, ANonScalingFontServesEveryScale) {
  TOGL_Font_Base* f = FontManager().GetFont("\\fonts\\fixed.dff", 1);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->HasScale());
  EXPECT_EQ(FontManager().GetFont("\\fonts\\fixed.dff", 3), f);
  EXPECT_EQ(FontManager().Fonts().size(), 1u);
}

struct LoaderCase {
  const char* file;
  bool found;
  bool bitmap;
};

class FontLoaders : public Fonts, public ::testing::WithParamInterface<LoaderCase> {};

// The extension selects the reader without regard to case, so .DFF works like .dff, and a name
// with no extension is read as a bitmap font. The file lookup itself is case-sensitive here, which
// is why A.KQF is not found although a.kqf exists. A failed request must leave no entry in the
// manager.
TEST_P(FontLoaders, TheExtensionPicksTheLoader) {
  const LoaderCase& c = GetParam();
  TOGL_Font_Base* f = FontManager().GetFont(c.file, 1);
  EXPECT_EQ(f != nullptr, c.found) << c.file;
  if (f) { EXPECT_EQ(dynamic_cast<TOGL_Font_BMP*>(f) != nullptr, c.bitmap) << c.file; }
  EXPECT_EQ(FontManager().Fonts().size(), c.found ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Names, FontLoaders,
                         ::testing::Values(LoaderCase{"\\fonts\\a.kqf", true, false},
                                           LoaderCase{"\\fonts\\b.DFF", true, false},
                                           LoaderCase{"\\fonts\\bitmap", true, true},
                                           LoaderCase{"\\fonts\\missing.dff", false, false},
                                           LoaderCase{"\\fonts\\a.ttf", false, false},
                                           LoaderCase{"\\fonts\\A.KQF", false, false}));

// A failed lookup is not remembered, so a file that appears later is found under the same name.
TEST_F(Fonts, AMissingFileIsTriedAgainOnTheNextRequest) {
  EXPECT_EQ(FontManager().GetFont("\\fonts\\late.dff", 1), nullptr);
  MemoryFiles["\\fonts\\late.dff"] = WriteDFF(SampleDFF(3));
  EXPECT_NE(FontManager().GetFont("\\fonts\\late.dff", 1), nullptr);
}

// The comma in "12,0" starts no extension, and a dot in a folder name does not count, since the
// last dot must come after the last backslash.
TEST_F(Fonts, ExtensionsAreLowerCasedFromTheLastDot) {
  EXPECT_EQ(FontFileExtension("\\fonts\\Trebuchet MS_70_Fixed_16_2.DFF"), ".dff");
  EXPECT_EQ(FontFileExtension("\\fonts\\Arial Unicode MS 12,0"), "");
  EXPECT_EQ(FontFileExtension("\\fon.ts\\menu"), "");
}

// Sample glyphs: CW 9, so 10 pixels a character at scale 1 (ExtraSpacing 1).
struct IndexCase {
  std::u16string text;
  std::int32_t width;
  std::uint16_t gap;
  std::int32_t want;
};

class TextIndexes : public Fonts, public ::testing::WithParamInterface<IndexCase> {};

// A character counts when at most half of it lies beyond the width. At 10 pixels each, width 25
// cuts the third character with 5 over, so it counts; width 24 leaves 6 over, so the result is 2.
// With gap 2 a character takes 12, and the limit moves to 6 over: 30 gives 3 and 29 gives 2.
TEST_P(TextIndexes, CountTheCharactersThatFit) {
  TOGL_Font_Base* f = FontManager().GetFont("\\fonts\\a.kqf", 1);
  ASSERT_NE(f, nullptr);
  // The gap passed to TextIndex replaces this one for the call and must not add to it; afterwards
  // the font's own gap of 7 is back.
  f->SetCharGap(7);
  EXPECT_EQ(f->TextIndex(GetParam().text, GetParam().width, GetParam().gap), GetParam().want);
  EXPECT_EQ(f->CharGap(), 7);
}

INSTANTIATE_TEST_SUITE_P(Widths, TextIndexes,
                         ::testing::Values(IndexCase{u"ABCDE", 25, 0, 3},  // overshoot of exactly half fits
                                           IndexCase{u"ABCDE", 24, 0, 2}, IndexCase{u"ABCDE", 1000, 0, 5},
                                           IndexCase{u"ABCDE", 0, 0, 0}, IndexCase{u"ABCDE", 5, 0, 1},
                                           IndexCase{u"ABCDE", 50, 0, 5}, IndexCase{u"ABCDE", 49, 0, 5},
                                           IndexCase{u"ABCDE", 44, 0, 4},
                                           IndexCase{u"ABCDE", 30, 2, 3},  // 12 a character
                                           IndexCase{u"ABCDE", 29, 2, 2}, IndexCase{u"", 10, 0, 0}));

struct WidthCase {
  const char* font;
  double scale;
  std::u16string text;
  std::uint16_t gap;
  std::int32_t want;
};

class TextWidths : public Fonts, public ::testing::WithParamInterface<WidthCase> {};

// Each character adds its scaled width rounded up, 1 extra pixel and the gap, the last character
// included. "A B" with gap 3 is 10 + 7 + 10 + 3 x 3 = 36. The bitmap font ignores scale 2, and its
// 'a' takes the width of 'A': 4 + 5 + 4 = 13.
TEST_P(TextWidths, SumTheCharacterWidths) {
  const WidthCase& c = GetParam();
  TOGL_Font_Base* f = FontManager().GetFont(c.font, c.scale);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->TextWidth(c.text, c.gap), c.want);
  EXPECT_EQ(f->CharGap(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextWidths,
    ::testing::Values(WidthCase{"\\fonts\\a.kqf", 1, u"AB", 0, 20}, WidthCase{"\\fonts\\a.kqf", 1, u"A B", 0, 27},
                      WidthCase{"\\fonts\\a.kqf", 1, u"A B", 3, 36},
                      WidthCase{"\\fonts\\a.kqf", 0.5, u"AB", 0, 12},  // Ceil(4.5) + 1
                      WidthCase{"\\fonts\\a.kqf", 1, u"1", 0, 10},     // linked to 'A'
                      WidthCase{"\\fonts\\a.kqf", 1, u"?", 0, 1},      // absent: ExtraSpacing only
                      WidthCase{"\\fonts\\b.DFF", 1, u" ", 0, 7},      // version 1: space record 6
                      WidthCase{"\\fonts\\notafont.dff", 1, u"AB C", 2, 12},  // empty font: 1 + gap each
                      WidthCase{"\\fonts\\bitmap", 1, u"ABC", 0, 15},          // W + 1 as the layer text
                      WidthCase{"\\fonts\\bitmap", 2, u"A a", 0, 13}));

// Neither character has anything to render, so DrawChar can run without a context and its result
// is just the advance. The absent '?' has width 0 and still moves on by the gap plus 1.
TEST_F(Fonts, TheSpaceDrawsNothingAndAdvancesByItsScaledWidth) {
  TOGL_Font_Base* f = FontManager().GetFont("\\fonts\\a.kqf", 1.5);
  ASSERT_NE(f, nullptr);
  f->SetCharGap(2);
  EXPECT_FALSE(dff(f)->CD(32).Render);
  EXPECT_EQ(f->DrawChar(32, 0, 0), 9 + 2 + 1);  // Ceil(6 x 1.5) + gap + 1
  EXPECT_EQ(f->DrawChar('?', 0, 0), 2 + 1);
}

// Texture coordinates are fractions of the 512-texel page and include the padding: 9 + 2 x 2 = 13
// wide and 12 + 2 x 2 = 16 high. The CDS values are in pixels at the font's scale, so the padding
// of 2 puts the quad's corner at -1 for scale 0.5.
TEST_F(Fonts, CellsAndScaledMetricsOfAGlyph) {
  TOGL_Font_Base* f = FontManager().GetFont("\\fonts\\a.kqf", 0.5);
  ASSERT_NE(f, nullptr);
  const TOGL_Font_DFF_CharData& g = dff(f)->CD('G');  // slot 7: column 3, row 1
  EXPECT_TRUE(g.Render);
  EXPECT_FLOAT_EQ(g.Tex_X, 96.f / 512);
  EXPECT_FLOAT_EQ(g.Tex_Y, 32.f / 512);
  EXPECT_FLOAT_EQ(g.Tex_W, 13.f / 512);
  EXPECT_FLOAT_EQ(g.Tex_H, 16.f / 512);
  const TOGL_Font_DFF_CharDataS& s = dff(f)->CDS('G');
  EXPECT_EQ(s.CW, 5);
  EXPECT_FLOAT_EQ(s.X, -1);
  EXPECT_FLOAT_EQ(s.Y, -1);
  EXPECT_FLOAT_EQ(s.W, 7);
  EXPECT_FLOAT_EQ(s.H, 8);
  EXPECT_EQ(s.YOff, 5 - 16);  // Ceil((16 - 6) / 2) - Ceil(16)
  EXPECT_EQ(f->StepH(), 16);
  EXPECT_EQ(f->CharH('G'), 6);
  // SetScale must recompute the scaled metrics in place: the width returns to 9, and the offset
  // becomes (32 - 12) / 2 - 32.
  f->SetScale(1);
  EXPECT_EQ(dff(f)->CDS('G').CW, 9);
  EXPECT_EQ(dff(f)->CDS('G').YOff, 10 - 32);
}

// Slot 0 marks a glyph without a cell. Its width still counts, so text keeps its layout, and '1'
// loses its image too because it links to 'A'.
TEST_F(Fonts, AGlyphInSlotZeroMeasuresButIsNotDrawn) {
  DFFFileData d = SampleDFF(3);
  // Record 0 is the space, so 'A' is record 1.
  d.Records[1].Index = 0;  // 'A'
  MemoryFiles["\\fonts\\zero.dff"] = WriteDFF(d);
  TOGL_Font_Base* f = FontManager().GetFont("\\fonts\\zero.dff", 1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->CharW('A'), 10);
  EXPECT_FALSE(dff(f)->CD('A').Render);
  EXPECT_FALSE(dff(f)->CD('1').Render);
  EXPECT_TRUE(dff(f)->CD('B').Render);
}

// 'O' is slot 15, the last cell of page 0, and 'P' is slot 16, the first of page 1. With one page
// held, 'P' has no texels to draw from but keeps its width of 10.
TEST_F(Fonts, GlyphsPastTheHeldPagesAreNotDrawn) {
  DFFFileData d = SampleDFF(3);
  d.Pages.resize(1);  // 'P'..'Z' lie on page 1
  MemoryFiles["\\fonts\\half.dff"] = WriteDFF(d);
  TOGL_Font_Base* f = FontManager().GetFont("\\fonts\\half.dff", 1);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(dff(f)->CD('O').Render);
  EXPECT_FALSE(dff(f)->CD('P').Render);
  EXPECT_EQ(f->CharW('P'), 10);
}

struct RangeCase {
  double scale;
  double min, max;
};

class AutoRanges : public Fonts, public ::testing::WithParamInterface<RangeCase> {};

// The first SetFontShader call derives the ranges from the scale; smaller text gets a wider band,
// from 0.3 to 0.58 at scale 1 and from 0.1 to 0.68 at scale 0.5.
TEST_P(AutoRanges, FollowTheScaleOnce) {
  TOGL_Font_Base* f = FontManager().GetFont("\\fonts\\a.kqf", GetParam().scale);
  ASSERT_NE(f, nullptr);
  f->SetFontShader(1, 1, 1, 1);
  EXPECT_NEAR(f->MinRange(), GetParam().min, 1e-6);
  EXPECT_NEAR(f->MaxRange(), GetParam().max, 1e-6);
  // The ranges are already set by now, so a new scale and a second shader call must leave them as
  // they were.
  f->SetScale(0.25);
  f->SetFontShader(1, 1, 1, 1);
  EXPECT_NEAR(f->MinRange(), GetParam().min, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Scales, AutoRanges,
                         ::testing::Values(RangeCase{1, 0.3, 0.58}, RangeCase{0.5, 0.1, 0.68},
                                           RangeCase{2, 0.41, 0.58}, RangeCase{0.2, 0, 0.74}));

// Ranges set before the first SetFontShader call take precedence over the derived ones, which
// would be 0.3 and 0.58 at this scale.
TEST_F(Fonts, RangesSetByScriptsAreKept) {
  TOGL_Font_Base* f = FontManager().GetFont("\\fonts\\a.kqf", 1);
  ASSERT_NE(f, nullptr);
  f->SetMinRange(0.2);
  f->SetMaxRange(0.6);
  f->SetFontShader(1, 1, 1, 1);
  EXPECT_DOUBLE_EQ(f->MinRange(), 0.2);
  EXPECT_DOUBLE_EQ(f->MaxRange(), 0.6);
}

TEST_F(Fonts, TemporaryGapIsRestored) {
  TOGL_Font_Base* f = FontManager().GetFont("\\fonts\\a.kqf", 1);
  ASSERT_NE(f, nullptr);
  f->SetCharGap(4);
  f->SetTempGap(3);
  EXPECT_EQ(f->CharGap(), 3);
  f->RemoveTempGap();
  EXPECT_EQ(f->CharGap(), 4);
}

// The requested scale of 2 is dropped and the font reports 1, so GetFontWithScale can return the
// same object for any scale.
TEST_F(Fonts, BitmapFontsDoNotScaleAndKeepTheirGlyphs) {
  TOGL_Font_Base* f = FontManager().GetFont("\\fonts\\bitmap", 2);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->HasScale());
  EXPECT_DOUBLE_EQ(f->Scale(), 1);
  EXPECT_EQ(f->GetFontWithScale(3), f);
  // The glyph data must outlast this call: the step height and the render flags are still there
  // after it. 'Z' stays undrawn because its width is 0.
  f->Free(false);
  EXPECT_EQ(f->StepH(), 5);
  EXPECT_TRUE(dff(f)->CD('C').Render);
  EXPECT_TRUE(dff(f)->CD('a').Render);
  EXPECT_FALSE(dff(f)->CD('Z').Render);
  // 'B' (4 x 5) in slot 3 (after the space and 'A') of 5 x 5 cells, its
  // bottom row first.
  const TDistanceFieldFont* pages = dff(f)->DFF();
  // Slot 3 begins at texel 3 x 5 = 15. Page row 0 holds glyph row 4, whose first pixel is 10 x 4 +
  // 0 + 1 = 41, and page row 4 holds glyph row 0, whose pixel at x = 3 is 4.
  EXPECT_EQ(pages->GetChar('B').Index, 3);
  EXPECT_EQ(pages->PageData(0)[15], 41);           // (0, 4) of the glyph
  EXPECT_EQ(pages->PageData(0)[4 * 512 + 18], 4);  // (3, 0)
}

TEST_F(Fonts, ClearDropsEveryFont) {
  TOGL_Font_Base* a = FontManager().GetFont("\\fonts\\a.kqf", 1);
  ASSERT_NE(a, nullptr);
  TDistanceFieldFont* pages = dff(a)->DFF();
  // The test's own reference keeps the pages alive past Clear so that the count can still be read.
  // It goes from 3 (two fonts and the test) to 1, and the Free call at the end gives up that last
  // one.
  pages->AddReference();
  FontManager().GetFont("\\fonts\\a.kqf", 2);
  EXPECT_EQ(pages->RefCount(), 3);
  FontManager().Clear();
  EXPECT_TRUE(FontManager().Fonts().empty());
  EXPECT_EQ(pages->RefCount(), 1);
  pages->Free(false);
}

// A file cut short after a valid start raises EFontError through GetFont, unlike a missing file,
// which gives null. The exception must leave no half-made font in the manager.
TEST_F(Fonts, ABrokenFileReachesTheCaller) {
  Bytes b = WriteDFF(SampleDFF(3));
  b.resize(40);
  MemoryFiles["\\fonts\\cut.dff"] = b;
  EXPECT_THROW(FontManager().GetFont("\\fonts\\cut.dff", 1), EFontError);
  EXPECT_TRUE(FontManager().Fonts().empty());
}

}  // namespace
}  // namespace render
