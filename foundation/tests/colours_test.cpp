/*
 * Checks the colour code against worked values: packing and unpacking 16-bit colours, 32-bit
 * colours, HSV, software gamma and the routines that convert runs of pixels. The 16-bit layout is
 * a process-wide switch, PixForm565, which the general pack and unpack functions read at call
 * time, while the functions with 565 or 555 in their names do not depend on it. The gamma tables
 * are shared state too and are built for one layout, so switching the layout must go together with
 * resetting them. Tests that touch either use the Layout fixture; the others are plain tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/global.h"
#include "foundation/pe_general.h"
#include "foundation/pglobal_pixels.h"
#include "foundation/ucolutils.h"

namespace {

using namespace foundation;

// Sets the 16-bit layout for one test and puts the start state back.
class Layout : public ::testing::Test {
 protected:
  // The switch and the gamma tables outlive the test object, so a test that left 565 on would
  // change the results of tests run after it.
  void TearDown() override {
    PixForm565 = false;
    ResetSoftGamma();
  }
  // Tests switch layouts through this helper so that the gamma reset is not forgotten.
  // SoftGammaTabW is indexed by the packed 16-bit word, and the same word means different channels
  // in the two layouts, so a table kept across the switch would give wrong colours.
  static void Use565(bool on) {
    PixForm565 = on;
    ResetSoftGamma();
  }
};

// ---- Single colours -------------------------------------------------------------

struct PackCase {
  bool is565;
  int r, g, b;
  std::uint16_t expected;
};

TEST_F(Layout, PacksChannelsByDroppingLowBits) {
  // The rows with 7 and 3 hold the largest channel values that still pack to zero, and the rows
  // with 8 and 4 the smallest that set a bit. In 565, (8, 4, 8) becomes 1 << 11 | 1 << 5 | 1 =
  // 0x0821; in 555, (8, 8, 8) becomes 1 << 10 | 1 << 5 | 1 = 0x0421.
  const PackCase cases[] = {
      {true, 255, 255, 255, 0xFFFF}, {false, 255, 255, 255, 0x7FFF}, {true, 7, 3, 7, 0x0000},
      {false, 7, 7, 7, 0x0000},      {true, 8, 4, 8, 0x0821},        {false, 8, 8, 8, 0x0421},
      {true, 255, 0, 0, 0xF800},     {false, 255, 0, 0, 0x7C00},     {true, 0, 255, 0, 0x07E0},
      {false, 0, 255, 0, 0x03E0},    {true, 0, 0, 255, 0x001F},      {false, 0, 0, 255, 0x001F},
  };
  for (const auto& c : cases) {
    Use565(c.is565);
    EXPECT_EQ(rgb_to_hicolor(c.r, c.g, c.b), c.expected) << c.is565 << " " << c.r << "," << c.g << "," << c.b;
    // The function with the layout in its name must agree with the one that follows the switch.
    EXPECT_EQ(c.is565 ? rgb_to_hicolor_565(c.r, c.g, c.b) : rgb_to_hicolor_555(c.r, c.g, c.b), c.expected);
  }
}

struct UnpackCase {
  bool is565;
  std::uint16_t col;
  int r, g, b;
};

// Five-bit channels come back as multiples of 8 and the six-bit green as a multiple of 4, so full
// white reads as 248, 252, 248 and not 255. In 555 the general unpacker lets bit 15 count towards
// red: 0x8000 gives 32 * 8 = 256, which is held at 255.
TEST_F(Layout, UnpacksWithZeroLowBits) {
  const UnpackCase cases[] = {
      {true, 0xF800, 248, 0, 0},    {false, 0x0400, 8, 0, 0},      {true, 0xFFFF, 248, 252, 248},
      {false, 0x7FFF, 248, 248, 248}, {false, 0x8000, 255, 0, 0},  // bit 15 set: red 255
      {false, 0xFC00, 255, 0, 0},   {true, 0x07E0, 0, 252, 0},     {true, 0x0000, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Use565(c.is565);
    int r, g, b;
    hicolor_to_rgb(c.col, r, g, b);
    EXPECT_EQ(r, c.r) << std::hex << c.col;
    EXPECT_EQ(g, c.g) << std::hex << c.col;
    EXPECT_EQ(b, c.b) << std::hex << c.col;
  }
}

// Unlike the general unpacker above, this one masks bit 15 off, so 0x8000 has no red and 0xFC00
// has the ordinary full red of 31 * 8 = 248.
TEST(FixedLayout, The555UnpackerIgnoresBit15) {
  int r, g, b;
  hicolor_to_rgb_555(0x8000, r, g, b);
  EXPECT_EQ(r, 0);
  hicolor_to_rgb_555(0xFC00, r, g, b);
  EXPECT_EQ(r, 248);
  hicolor_to_rgb_565(0xF800, r, g, b);
  EXPECT_EQ(r, 248);
}

TEST_F(Layout, RoundedPackingClampsAndRoundsHalvesToEven) {
  Use565(true);
  // Out-of-range channels are clamped before packing. The half matters here: 127.5 rounds to 128,
  // which packs to 16 in five bits, where plain truncation to 127 would pack to 15.
  EXPECT_EQ(rgb_to_hicolor_round(-3.0, 300.0, 127.5), rgb_to_hicolor(0, 255, 128));
  EXPECT_EQ(rgb_to_hicolor_round(8.5, 3.5, 7.5), rgb_to_hicolor(8, 4, 8));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN compares false with everything, so a clamp made of plain comparisons could let it through
  // to the integer conversion. The expected result is black.
  EXPECT_EQ(rgb_to_hicolor_round(nan, nan, nan), 0);
}

// A 32-bit colour keeps red in its low byte and blue in its third, the reverse of the packed word,
// where red is on top. So 0x0000FF is red and becomes 0xF800. The way back fills low bits with
// zeros, which is why full red returns as 0xF8.
TEST_F(Layout, Color32ConvertsToTheCurrentLayout) {
  Use565(true);
  EXPECT_EQ(color_to_hicolor(0x0000FF), 0xF800);
  EXPECT_EQ(color_to_hicolor(0xFF0000), 0x001F);
  EXPECT_EQ(color_to_hicolor(0x00FF00), 0x07E0);
  EXPECT_EQ(hicolor_to_color(0xF800), 0x0000F8);
  Use565(false);
  EXPECT_EQ(color_to_hicolor(0x0000FF), 0x7C00);
  EXPECT_EQ(color_to_hicolor(0x00FF00), 0x03E0);
  EXPECT_EQ(hicolor_to_color(0x001F), 0xF80000);
}

TEST(Colours, Color32SplitsAndJoinsChannels) {
  EXPECT_EQ(rgb_to_color(0x11, 0x22, 0x33), 0x332211);
  int r, g, b;
  color_to_rgb(0x332211, r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0x11, 0x22, 0x33}));
  color_to_rgb(0x7F332211, r, g, b);  // a top byte clamps blue
  EXPECT_EQ(b, 255);
  // The sign reaches blue: the value above the low 16 bits is still -1 and clamps to 0, while red
  // and green are cut out as plain bytes and stay 255.
  color_to_rgb(-1, r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 0}));
}

TEST(Colours, ByteClamps) {
  EXPECT_EQ(WordToByte(255), 255);
  EXPECT_EQ(WordToByte(256), 255);
  EXPECT_EQ(WordToByte(7), 7);
  EXPECT_EQ(IntToByte(-1), 0);
  EXPECT_EQ(IntToByte(300), 255);
  EXPECT_EQ(IntToByte(128), 128);
  // The base comes first and the exponent second, so 4 to the power 0.5 is 2. A zero base must
  // give a clean 0.
  EXPECT_EQ(mocnina(0.0, 0.5), 0.0);
  EXPECT_DOUBLE_EQ(mocnina(4.0, 0.5), 2.0);
}

// ---- HSV --------------------------------------------------------------------------

struct HsvCase {
  int r, g, b;
  // Hue in degrees, saturation and value in percent, all whole numbers.
  int h, s, v;
};

TEST(Hsv, FromRgb) {
  // The last row traced: the maximum is 100 and the minimum 25, so saturation is 75 / 100 = 75%,
  // value is 100 / 255 = 39%, and hue is 60 * (50 - 25) / 75 = 20. Black and grey have no hue and
  // report 0. For (255, 0, 128) the raw hue is about -30 and is moved up by 360 to 330.
  const HsvCase cases[] = {
      {255, 255, 0, 60, 100, 100}, {0, 0, 0, 0, 0, 0},       {255, 0, 0, 0, 100, 100},
      {0, 255, 0, 120, 100, 100},  {0, 0, 255, 240, 100, 100}, {255, 0, 255, 300, 100, 100},
      {0, 255, 255, 180, 100, 100}, {128, 128, 128, 0, 0, 50}, {255, 128, 0, 30, 100, 100},
      {255, 0, 128, 330, 100, 100}, {100, 50, 25, 20, 75, 39},
  };
  for (const auto& c : cases) {
    int h, s, v;
    rgb_to_hsv(c.r, c.g, c.b, h, s, v);
    EXPECT_EQ((std::vector<int>{h, s, v}), (std::vector<int>{c.h, c.s, c.v})) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(Hsv, ToRgb) {
  // Value 0 gives black whatever the hue and saturation, and saturation 0 gives grey whatever the
  // hue. A negative hue wraps as well: -60 is the same as 300.
  const HsvCase cases[] = {
      {255, 255, 0, 60, 100, 100},   {255, 0, 0, 0, 100, 100},   {0, 255, 0, 120, 100, 100},
      {0, 0, 255, 240, 100, 100},    {255, 0, 255, 300, 100, 100}, {0, 0, 0, 200, 50, 0},
      {255, 255, 0, 420, 100, 100},  // hue taken modulo 360
      {255, 0, 255, -60, 100, 100},  {128, 128, 128, 10, 0, 50},  {255, 127, 0, 30, 100, 100},  // 127.5 rounds to 128
  };
  for (const auto& c : cases) {
    int r, g, b;
    hsv_to_rgb(c.h, c.s, c.v, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{c.r, c.g, c.b})) << c.h << "," << c.s << "," << c.v;
  }
}

TEST(Hsv, RoundTripKeepsPureHues) {
  for (int h = 0; h < 360; h += 15) {
    int r, g, b, h2, s2, v2;
    hsv_to_rgb(h, 100, 100, r, g, b);
    rgb_to_hsv(r, g, b, h2, s2, v2);
    // Eight-bit channels and whole degrees lose a little, so hue may be off by one. Saturation and
    // value are exact because a pure hue has one channel at 255 and one at 0.
    EXPECT_NEAR(h2, h, 1) << h;
    EXPECT_EQ(s2, 100);
    EXPECT_EQ(v2, 100);
  }
}

// ---- Software gamma -----------------------------------------------------------------

TEST_F(Layout, GammaZeroLeavesColours) {
  Use565(true);
  // Gamma is given in percent of an exponent, and 0 means no correction. Taken literally, an
  // exponent of 0 would turn colours white.
  BuildSoftGamma(0, 0);
  std::uint16_t w = 0x1234;
  modify_hicolor_gamma(w);
  EXPECT_EQ(w, 0x1234);
}

TEST_F(Layout, PowerGamma100IsIdentityIn565) {
  Use565(true);
  BuildSoftGamma(100, 0);
  // Gamma 100 is an exponent of 1. The 565 layout uses all 16 bits, so unpacking and packing again
  // loses nothing and the table must map each word to itself. ASSERT stops at the first mismatch
  // instead of reporting thousands.
  for (int c = 0; c < 65536; ++c) ASSERT_EQ(SoftGammaTabW[c], c) << c;
}

TEST_F(Layout, OffsetGammaAddsAndClamps) {
  Use565(true);
  // Mode 1 adds the amount to the channel instead of bending it. 250 + 16 = 266 is held at 255,
  // and below, 10 - 20 is held at 0 while 100 - 20 gives 80.
  BuildSoftGamma(16, 1);
  EXPECT_EQ(SoftGammaTab[0], 16);
  EXPECT_EQ(SoftGammaTab[250], 255);
  std::uint16_t w = 0;
  modify_hicolor_gamma(w);
  EXPECT_EQ(w, rgb_to_hicolor(16, 16, 16));
  BuildSoftGamma(-20, 1);
  EXPECT_EQ(SoftGammaTab[10], 0);
  EXPECT_EQ(SoftGammaTab[100], 80);
}

TEST_F(Layout, PowerGammaBendsTheCurve) {
  Use565(true);
  // Mode 0 uses the amount as a power, here 200 / 100 = 2. Black and white stay fixed, and the
  // middle gets darker.
  BuildSoftGamma(200, 0);
  EXPECT_EQ(SoftGammaTab[0], 0);
  EXPECT_EQ(SoftGammaTab[255], 255);
  EXPECT_EQ(SoftGammaTab[128], 64);  // (128/255)^2 * 255 = 64.25
}

TEST_F(Layout, GammaLoadsDefaultsOnFirstUse) {
  Use565(true);
  std::uint16_t w = 0xABCD;
  // No table was built since Use565 reset them, so this call has to build the default one itself.
  // The default of 100 is the identity in 565, which leaves the word unchanged.
  modify_hicolor_gamma(w);
  EXPECT_TRUE(SoftGammaLoaded);
  EXPECT_EQ(SoftGamma, 100);
  EXPECT_EQ(w, 0xABCD);
}

// ---- Runs of pixels ------------------------------------------------------------------

std::vector<std::uint8_t> words(std::initializer_list<std::uint16_t> ws) {
  std::vector<std::uint8_t> out;
  for (auto w : ws) {
    // Low byte first, the order in which the converters read and write 16-bit pixels, so 0xF800 is
    // stored as 00 F8 on any host.
    out.push_back(static_cast<std::uint8_t>(w));
    out.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  return out;
}

// These routines set the missing low bits to ones, unlike hicolor_to_rgb, which leaves them zero.
// Black therefore expands to 07 03 07 in 565 and white reaches a full 255. Output bytes are blue,
// green, red and a zero. In the 15-bit case 0x801F shows that bit 15 does not leak into red.
TEST(PixelRuns, ExpandingFillsLowBitsWithOnes) {
  std::vector<std::uint8_t> out(8);
  Copy16to32(words({0xFFFF, 0x0000}).data(), out.data(), 2);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0, 0x07, 0x03, 0x07, 0}));
  Copy15to32(words({0x7C00, 0x801F}).data(), out.data(), 2);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0x07, 0x07, 0xFF, 0, 0xFF, 0x07, 0x07, 0}));
}

// The second pixel shows the different green widths: green 4 is 4 >> 3 = 0 in 555, giving 0x0401,
// but 4 >> 2 = 1 in 565, giving 0x0821.
TEST(PixelRuns, PackingTruncates) {
  const std::vector<std::uint8_t> px = {0x00, 0x00, 0xFF, 0xFF, 0x08, 0x04, 0x08, 0x00};  // BGRX
  std::vector<std::uint8_t> out(4);
  Copy32to15(px.data(), out.data(), 2);
  EXPECT_EQ(out, words({0xFC00, 0x0401}));  // red with bit 15 from the fourth byte
  Copy32to16(px.data(), out.data(), 2);
  EXPECT_EQ(out, words({0xF800, 0x0821}));
}

TEST(PixelRuns, MaskVariantsKeepTheFourthByte) {
  const std::vector<std::uint8_t> px = {0xFF, 0, 0, 0x80, 0, 0xFF, 0, 0x03};
  std::vector<std::uint8_t> out(4), mask(2);
  Copy32to16GenMask(px.data(), out.data(), 2, mask.data());
  EXPECT_EQ(out, words({0x001F, 0x07E0}));
  EXPECT_EQ(mask, (std::vector<std::uint8_t>{0x80, 0x03}));
  Copy32to15GenMask(px.data(), out.data(), 2, mask.data());
  // The fourth byte 0x80 leaves bit 15 clear and 0x03 sets it, so the bit comes from the low end
  // of that byte and not from its top bit.
  EXPECT_EQ(out, words({0x001F, 0x83E0}));
}

TEST(PixelRuns, TwentyFourBitPixelsTakeThreeBytes) {
  // Exactly two pixels: nothing after the last one is read.
  const std::vector<std::uint8_t> px = {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
  std::vector<std::uint8_t> out(4);
  Copy24to16(px.data(), out.data(), 2);
  EXPECT_EQ(out, words({0x001F, 0xF800}));
  // With no fourth byte to take it from, bit 15 stays clear: red is 0x7C00, not 0xFC00.
  Copy24to15(px.data(), out.data(), 2);
  EXPECT_EQ(out, words({0x001F, 0x7C00}));
}

TEST(PixelRuns, PaletteIndicesGoThroughBgrEntries) {
  // 256 entries of three bytes, blue first, so the red byte of entry n is at 3 * n + 2.
  std::vector<std::uint8_t> pal(768, 0);
  pal[3 * 1 + 2] = 0xFF;  // entry 1 red
  pal[3 * 2 + 1] = 0xFF;  // entry 2 green
  const std::vector<std::uint8_t> idx = {1, 2, 0};
  std::vector<std::uint8_t> out(6);
  Copy8to16pal24(idx.data(), out.data(), pal.data(), 3);
  EXPECT_EQ(out, words({0xF800, 0x07E0, 0}));
  Copy8to15pal24(idx.data(), out.data(), pal.data(), 3);
  EXPECT_EQ(out, words({0x7C00, 0x03E0, 0}));
}

TEST(PixelRuns, Convert15To16MovesRedAndGreenUp) {
  std::vector<std::uint8_t> out(6);
  // The last argument is a length in bytes, 6 for three pixels, where the copy routines above take
  // a pixel count. Red and green move up one bit and the new lowest green bit stays 0: 0x0421
  // becomes 0x0800 + 0x0040 + 1 = 0x0841, and white becomes 0xFFDF. Bit 15 of the source is
  // dropped.
  Convert15To16(words({0x7FFF, 0xFFFF, 0x0421}).data(), out.data(), 6);
  EXPECT_EQ(out, words({0xFFDF, 0xFFDF, 0x0841}));
}

}  // namespace
