// Layer text over a small KQFONT2 font written by the project's writer and
// served through the data-file hook.
#include "pictures/textout.h"

#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/sfilehandler.h"
#include "render/font_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace pictures {
namespace {

// The loader hook is a plain function that carries no state of its own, so the table of file
// contents is a static reached through this accessor. LayerText empties it before and after each
// test.
std::map<std::string, std::vector<std::uint8_t>>& files() {
  static std::map<std::string, std::vector<std::uint8_t>> f;
  return f;
}

// The path must match a key exactly. An unknown path gives a null stream, which is how the tests
// stand in for a font that is not there.
foundation::TKQStream memory_loader(std::string_view path, bool) {
  auto it = files().find(std::string(path));
  if (it == files().end()) return nullptr;
  return std::make_unique<foundation::TKQMemoryStream>(it->second);
}

// 'A' a full 5 x 9 block, 'B' a full 6 x 7 block, 'C' drawn as 'A'.
std::vector<std::uint8_t> fixture_font(bool compressed) {
  render::KQFFileData f;
  f.Compressed = compressed;
  f.MaxW = 6;
  f.MaxH = 9;
  f.Records.push_back({'A', 5, 9, 'A', std::vector<std::uint8_t>(45, 1)});
  f.Records.push_back({'B', 6, 7, 'B', std::vector<std::uint8_t>(42, 1)});
  // The record for 'C' has no size and no bitmap of its own; it refers to 'A' for its glyph.
  f.Records.push_back({'C', 0, 0, 'A', {}});
  return render::WriteKQFont(f);
}

// Text output depends on process-wide settings: the loader hook, the pixel format and JapMode.
// SetUp saves them before changing them and TearDown puts them back, so a test may switch them
// freely.
class LayerText : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_loader_ = foundation::CustomFileLoader;
    saved_format_ = foundation::PixForm565;
    saved_jap_ = foundation::JapMode;
    foundation::CustomFileLoader = &memory_loader;
    foundation::PixForm565 = true;
    foundation::JapMode = false;
    files().clear();
    // The hook, JapMode and the font file must be in place before textout_loadfnt, which looks the
    // font up under this name while JapMode is off.
    files()["fonts\\ADMUI3Lg10x10"] = fixture_font(true);
    textout_reset();
    textout_loadfnt();
    surface_ = create_layer(kW, kH, "text");
  }
  void TearDown() override {
    kill_layer(surface_);
    textout_reset();
    files().clear();
    foundation::CustomFileLoader = saved_loader_;
    foundation::PixForm565 = saved_format_;
    foundation::JapMode = saved_jap_;
  }
  std::uint16_t at(int x, int y) const { return surface_->line(y)[x]; }
  // Counts matching pixels over the whole visible surface, so a stray pixel outside the expected
  // glyph changes the result as well.
  int count(std::uint16_t value) const {
    int n = 0;
    for (int y = 0; y < kH; ++y) n += int(std::count(surface_->line(y), surface_->line(y) + kW, value));
    return n;
  }
  void fill(std::uint16_t value) {
    for (int y = 0; y < kH; ++y) std::fill(surface_->line(y), surface_->line(y) + surface_->words(), value);
  }

  static constexpr int kW = 40, kH = 20;
  player surface_ = nullptr;
  foundation::TFileLoaderProc saved_loader_ = nullptr;
  bool saved_format_ = false, saved_jap_ = false;
};

TEST_F(LayerText, ColourCodesReadBlueGreenRedAndStaySet) {
  layer_textout(surface_, 1, 2, false, 0, u"^0000FFAB");
  // A full block sets all its pixels: 5 * 9 = 45 for A and 6 * 7 = 42 for B. The code's digits
  // 0000FF have red in the last pair.
  EXPECT_EQ(count(0xF800), 45 + 42) << "both letters in pure red";
  EXPECT_EQ(at(1, 2), 0xF800);
  EXPECT_EQ(at(7, 2), 0xF800) << "B starts after A's width plus one";
  EXPECT_EQ(at(6, 2), 0) << "the gap column";
  fill(0);
  layer_textout(surface_, 1, 2, false, 0, u"^FF0000A");
  EXPECT_EQ(count(0x001F), 45) << "pure blue";
  fill(0);
  // With a start colour of 0 and no code in the text, the blue set by the previous call is still
  // in force.
  layer_textout(surface_, 1, 2, false, 0, u"C");
  EXPECT_EQ(count(0x001F), 45) << "the colour stays; C draws A's glyph";
  layer_textout(surface_, 1, 2, false, 0x07E0, u"A");
  EXPECT_EQ(at(1, 2), 0x07E0) << "a start colour wins";
}

TEST_F(LayerText, ColourCodesFollowThePixelFormat) {
  struct Case {
    bool format565;
    const char16_t* text;
    std::uint16_t want;
  };
  // Red moves from the top five bits in 565 to bits 10..14 in 555, while blue fills the lowest
  // five bits in both.
  for (const Case& c : {Case{true, u"^0000FFA", 0xF800}, Case{true, u"^FF0000A", 0x001F},
                        Case{false, u"^0000FFA", 0x7C00}, Case{false, u"^FF0000A", 0x001F}}) {
    foundation::PixForm565 = c.format565;
    fill(0);
    layer_textout(surface_, 0, 0, false, 0, c.text);
    EXPECT_EQ(count(c.want), 45) << c.format565;
  }
}

TEST_F(LayerText, TextRectangleAddsEachWidthPlusOne) {
  // Right edge: 10 + (5 + 1) + (6 + 1) = 23. Bottom: 20 plus the taller letter's 9 lines.
  EXPECT_EQ(get_text_rect(10, 20, u"AB"), (world::TRect{10, 20, 23, 29}));
  // The seven characters of the colour code take no room, so only B's 6 + 1 columns and 7 lines
  // count.
  EXPECT_EQ(get_text_rect(10, 20, u"^0000FFB"), (world::TRect{10, 20, 17, 27}));
  // Each absent character is 0 wide but still adds the one-column gap, hence 2.
  EXPECT_EQ(get_text_rect(0, 0, u"zz"), (world::TRect{0, 0, 2, 0})) << "absent characters use glyph 0";
}

TEST_F(LayerText, ACellHalfOutsideTheClipIsCutOnlyWithCheckclip) {
  set_new_cliper_r(surface_, {0, 0, 3, kH});  // A at x 0 covers columns 0..4
  layer_textout(surface_, 0, 0, true, 0xFFFF, u"A");
  // The right edge of the clip is exclusive: columns 0..2 remain over 9 lines.
  EXPECT_EQ(count(0xFFFF), 3 * 9);
  layer_textout(surface_, 10, 0, true, 0xFFFF, u"A");
  EXPECT_EQ(count(0xFFFF), 3 * 9) << "a cell outside the clip is skipped";
  fill(0);
  layer_textout(surface_, 0, 0, false, 0xFFFF, u"A");
  EXPECT_EQ(count(0xFFFF), 45);
  // Past the surface nothing is written, clip or not.
  fill(0);
  layer_textout(surface_, kW - 2, kH - 3, false, 0xFFFF, u"A");
  // Two columns and three lines of A still lie on the surface, which gives 6 pixels.
  EXPECT_EQ(count(0xFFFF), 2 * 3);
}

TEST_F(LayerText, MissingOrDamagedFontsAreEmpty) {
  files()["fonts\\ADMUI3Lg10x10"].resize(80);  // records cut short
  // SetUp has already loaded the intact font, so the damaged one takes effect only after loading
  // again.
  textout_loadfnt();
  // A font that cannot be read still leaves an object behind, with glyphs of no size: text
  // measures only its gaps and draws nothing.
  ASSERT_NE(TextoutFnt, nullptr);
  EXPECT_EQ(get_text_rect(0, 0, u"AB"), (world::TRect{0, 0, 2, 0}));
  layer_textout(surface_, 0, 0, false, 0xFFFF, u"AB");
  EXPECT_EQ(count(0xFFFF), 0);
  // JapMode selects another font name, for which the table has no entry.
  foundation::JapMode = true;  // a font that is not there
  textout_loadfnt();
  EXPECT_EQ(textout_fontname(), "fonts\\Arial Unicode MS 12,0");
  EXPECT_EQ(get_text_rect(0, 0, u"A"), (world::TRect{0, 0, 1, 0}));
}

TEST_F(LayerText, ThePlainLayoutReadsTheSame) {
  files()["fonts\\ADMUI3Lg10x10"] = fixture_font(false);
  textout_loadfnt();
  EXPECT_EQ(get_text_rect(10, 20, u"AB"), (world::TRect{10, 20, 23, 29}));
}

TEST_F(LayerText, FadingHalvesEachChannelInsideTheClip) {
  fill(0xFFFF);
  set_new_cliper_r(surface_, {2, 2, 10, 10});
  // The rectangle covers 0..4 and the clip begins at 2, so only 2..4 fade in each direction.
  layer_faderect(surface_, {0, 0, 5, 5});
  // Halving 31, 63 and 31 gives 15, 31 and 15, which pack to 0x7BEF; no bit slips from one channel
  // into the next.
  EXPECT_EQ(at(2, 2), 0x7BEF);
  EXPECT_EQ(at(4, 4), 0x7BEF);
  EXPECT_EQ(at(1, 1), 0xFFFF);
  EXPECT_EQ(at(5, 5), 0xFFFF);
  foundation::PixForm565 = false;
  fill(0x7FFF);
  layer_faderect(surface_, {2, 2, 3, 3});
  // In 555 the three channels go from 31 to 15, giving 0x3DEF. The clip set above still applies
  // and contains this single pixel.
  EXPECT_EQ(at(2, 2), 0x3DEF);
}

TEST(LayerTextColour, HexDigitsAccumulateAndOthersAreSkipped) {
  EXPECT_EQ(vypis_to_color(u"0000FF"), 0xFF);
  // x and z are skipped without ending the number, and both letter cases count: a, B, 1, 2 give
  // 0xAB12.
  EXPECT_EQ(vypis_to_color(u"aBxz12"), 0xAB12);
}

}  // namespace
}  // namespace pictures
