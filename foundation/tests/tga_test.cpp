/*
 * Builds small TGA files in memory and checks how ProcessTgaImage turns them into 16-bit pixels,
 * top line first, with an optional alpha mask, and which files and buffers it refuses with
 * EPicException. The result also depends on two process-wide settings, the 565 or 555 pixel layout
 * and the soft gamma. The fixture sets both before each test and resets them afterwards, so a test
 * may change them freely.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/psurfaces.h"
#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"

namespace {

using namespace foundation;

// A TGA file: the header, an ID of id_len bytes, the colour map of 8-bit
// images and the pixel bytes as given (bottom line first).
std::vector<std::uint8_t> tga(int w, int h, int bits, const std::vector<std::uint8_t>& pixels,
                              int id_len = 0, const std::vector<std::uint8_t>& pal = {}, int type = 2) {
  // Header fields not set below stay 0, including those that describe the colour map. Nothing
  // checks the sizes against the data, so the tests can build damaged files.
  std::vector<std::uint8_t> f(18, 0);
  f[0] = static_cast<std::uint8_t>(id_len);
  f[2] = static_cast<std::uint8_t>(type);
  f[12] = static_cast<std::uint8_t>(w);
  // Sizes are stored low byte first: 65535 becomes FF FF, and 2 becomes 02 00.
  f[13] = static_cast<std::uint8_t>(w >> 8);
  f[14] = static_cast<std::uint8_t>(h);
  f[15] = static_cast<std::uint8_t>(h >> 8);
  f[16] = static_cast<std::uint8_t>(bits);
  // The filler is not 0, so ID bytes mistaken for pixels would show up as a wrong colour.
  f.insert(f.end(), std::size_t(id_len), 0xEE);
  f.insert(f.end(), pal.begin(), pal.end());
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

// The index counts 16-bit pixels, not bytes, and the low byte comes first: 00 F8 reads as 0xF800.
std::uint16_t word(const std::vector<std::uint8_t>& b, std::size_t i) {
  return static_cast<std::uint16_t>(b[2 * i] | b[2 * i + 1] << 8);
}

class TgaConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    PixForm565 = true;
    BuildSoftGamma(100, 0);  // identity
  }
  void TearDown() override {
    PixForm565 = false;
    ResetSoftGamma();
  }
};

struct DepthCase {
  int bits;
  std::vector<std::uint8_t> bottom_pixel;  // file line 0 (shown at the bottom)
  std::vector<std::uint8_t> top_pixel;     // file line 1
  std::uint16_t bottom565, top565;
};

TEST_F(TgaConversion, EachDepthGivesTopLineFirst) {
  // The 16-bit bytes 00 7C form the 555 word 0x7C00, full red, which becomes 0xF800 in 565. The
  // fourth byte of a 32-bit pixel is alpha and does not affect the colour.
  const DepthCase cases[] = {
      {16, {0x00, 0x7C}, {0x1F, 0x00}, 0xF800, 0x001F},                    // 555 words
      {24, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, 0xF800, 0x07E0},        // B G R
      {32, {0xFF, 0x00, 0x00, 0x80}, {0x00, 0x00, 0xFF, 0x40}, 0x001F, 0xF800},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> px = c.bottom_pixel;
    px.insert(px.end(), c.top_pixel.begin(), c.top_pixel.end());
    const auto file = tga(1, 2, c.bits, px);
    std::vector<std::uint8_t> dest(2 * 4, 0xAA);  // pitch 4: one pixel and two padding bytes
    ProcessTgaImage(file, dest, 4);
    EXPECT_EQ(word(dest, 0), c.top565) << c.bits;
    // With a pitch of 4 bytes the second line starts at byte 4, which is word 2.
    EXPECT_EQ(word(dest, 2), c.bottom565) << c.bits;
    EXPECT_EQ(dest[2], 0) << "the rest of each line is cleared";
  }
}

TEST_F(TgaConversion, EightBitImagesTakeTheColourMapAfterTheHeader) {
  std::vector<std::uint8_t> pal(768, 0);
  // Entries take three bytes in the order blue, green, red, so entry 5 starts at byte 15 and its
  // green is byte 16.
  pal[3 * 5 + 1] = 0xFF;  // entry 5 green
  const auto file = tga(2, 1, 8, {5, 0}, 0, pal, 1);
  std::vector<std::uint8_t> dest(4);
  ProcessTgaImage(file, dest, 4);
  EXPECT_EQ(word(dest, 0), 0x07E0);
  EXPECT_EQ(word(dest, 1), 0x0000);
}

TEST_F(TgaConversion, TheMaskGetsTheAlphaOfTheMirroredLine) {
  const auto file = tga(2, 2, 32, {0, 0, 0, 1, 0, 0, 0, 2,    // file line 0: bottom
                                   0, 0, 0, 3, 0, 0, 0, 4});  // file line 1: top
  std::vector<std::uint8_t> dest(8), mask(4);
  ProcessTgaImage(file, dest, 4, mask);
  // The mask holds one byte per pixel and is top line first like the picture. Only the lines swap;
  // the order within a line stays.
  EXPECT_EQ(mask, (std::vector<std::uint8_t>{3, 4, 1, 2}));
}

TEST_F(TgaConversion, An555LayoutCopies16BitPixelsUnchanged) {
  PixForm565 = false;
  BuildSoftGamma(0, 0);  // gamma off
  // The word 0x801F has its top bit set, which a 555 colour does not use, so the check shows that
  // the whole word is copied.
  const auto file = tga(1, 1, 16, {0x1F, 0x80});
  std::vector<std::uint8_t> dest(2);
  ProcessTgaImage(file, dest, 2);
  EXPECT_EQ(word(dest, 0), 0x801F);
}

TEST_F(TgaConversion, TheGammaAppliesToEveryPixel) {
  BuildSoftGamma(64, 1);  // offset
  // Black shows that the gamma adds an offset, since scaling would leave 0 at 0.
  const auto file = tga(1, 1, 24, {0, 0, 0});
  std::vector<std::uint8_t> dest(2);
  ProcessTgaImage(file, dest, 2);
  EXPECT_EQ(word(dest, 0), rgb_to_hicolor(64, 64, 64));
}

TEST_F(TgaConversion, TheImageIdIsSkipped) {
  // The pixel starts at byte 18 + 5 = 23. Reading it at byte 18 would give the grey filler instead
  // of blue.
  const auto file = tga(1, 1, 24, {0xFF, 0, 0}, 5);
  std::vector<std::uint8_t> dest(2);
  ProcessTgaImage(file, dest, 2);
  EXPECT_EQ(word(dest, 0), 0x001F);
}

TEST_F(TgaConversion, AnImageWithoutWidthTouchesNoBuffer) {
  for (const bool layout565 : {true, false})
    for (const int bits : {8, 16, 24, 32}) {
      PixForm565 = layout565;
      const auto file = tga(0, 3, bits, {}, 0, bits == 8 ? std::vector<std::uint8_t>(768, 0) : std::vector<std::uint8_t>{},
                            bits == 8 ? 1 : 2);
      std::vector<std::uint8_t> mask;
      // The destination and mask are empty and the pitch is 0, so the size checks must accept a
      // picture that needs no room. The 8-bit file still carries its full 768-byte colour map.
      EXPECT_NO_THROW(ProcessTgaImage(file, {}, 0, mask)) << bits;
    }
}

struct DamagedCase {
  const char* what;
  std::vector<std::uint8_t> file;
  // Null marks a file that must be accepted.
  const char* message_part;
};

TEST_F(TgaConversion, RefusesFilesShorterThanTheirHeaderSays) {
  std::vector<std::uint8_t> short_pal(100, 0);
  // The bytes needed are 18 for the header, plus the colour map, plus width x height x bytes per
  // pixel. A 2 x 2 picture at 24 bits needs 18 + 12 = 30 and the file has 29; the 8-bit one needs
  // 18 + 768 + 1 = 787. The 65535 x 65535 picture at 32 bits needs over 17 billion bytes, more
  // than 32 bits can count.
  const DamagedCase cases[] = {
      {"empty", {}, "shorter than the 18-byte header"},
      {"header cut", std::vector<std::uint8_t>(17, 0), "shorter than the 18-byte header"},
      {"pixels cut", tga(2, 2, 24, std::vector<std::uint8_t>(11, 0)), "need 30 bytes"},
      {"3 bytes a pixel, not 4", tga(1, 1, 24, {1, 2, 3}), nullptr},
      {"one byte short", tga(1, 1, 32, {1, 2, 3}), "need 22 bytes"},
      {"no pixels", tga(1, 1, 24, {}), "need 21 bytes"},
      {"colour map cut", tga(1, 1, 8, {}, 0, short_pal, 1), "need 787 bytes"},
      {"huge size", tga(65535, 65535, 32, {}), "65535 x 65535"},
      {"compressed", tga(1, 1, 24, {1, 2, 3}, 0, {}, 10), "compressed"},
      {"depth 15", tga(2, 1, 15, {1, 2, 3, 4}), "a depth of 15 bits"},
      {"depth 0 of a huge picture", tga(65535, 65535, 0, {}), "a depth of 0 bits"},
  };
  for (const auto& c : cases) {
    // Large enough for the small pictures, so their refusal comes from the file and not from the
    // destination.
    std::vector<std::uint8_t> dest(8 * 1024);
    if (!c.message_part) {
      EXPECT_NO_THROW(ProcessTgaImage(c.file, std::span(dest.data(), 2), 2)) << c.what;
      continue;
    }
    try {
      ProcessTgaImage(c.file, dest, 4);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const EPicException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // An ID that runs past the end of the file is caught before any pixel.
  auto lying_id = tga(1, 1, 24, {1, 2, 3});
  // The file has 21 bytes, but with this ID length it would need 18 + 200 + 3 = 221.
  lying_id[0] = 200;
  std::vector<std::uint8_t> dest(2);
  EXPECT_THROW(ProcessTgaImage(lying_id, dest, 2), EPicException);
}

TEST_F(TgaConversion, RefusesDestinationsTooSmallForTheImage) {
  const auto file = tga(2, 2, 24, std::vector<std::uint8_t>(12, 0));
  // Both are one byte short: two lines at a pitch of 4 need 8 bytes, and the mask needs 2 x 2 = 4.
  std::vector<std::uint8_t> dest(7), mask(3);
  EXPECT_THROW(ProcessTgaImage(file, dest, 4), EPicException);
  std::vector<std::uint8_t> enough(8);
  EXPECT_THROW(ProcessTgaImage(file, enough, 3), EPicException);  // pitch below 2 W
  // The mask takes its values from the alpha byte, hence 32 bits. Destination and pitch now fit,
  // which leaves the mask as the only reason to refuse.
  const auto file32 = tga(2, 2, 32, std::vector<std::uint8_t>(16, 0));
  EXPECT_THROW(ProcessTgaImage(file32, enough, 4, mask), EPicException);
}

}  // namespace
