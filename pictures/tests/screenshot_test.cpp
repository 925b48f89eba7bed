// Area-averaging resize and the screenshot writers; the files written are
// read back with ImageMagick.
#include "pictures/pshrink.h"
#include "pictures/psurfaces_shots.h"

#include "foundation/global.h"
#include "foundation/u_exceptions.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pictures {
namespace {

namespace fs = std::filesystem;

// Halving 4 x 4 to 2 x 2 makes each target pixel cover a 2 x 2 block of the source. A flat colour
// comes out one level lower, 255 as 254 and 100 as 99, while 0 stays 0 and does not wrap round to
// 255.
TEST(StretchImage, WorkedExamplesOfTheWeights) {
  struct Case {
    std::uint8_t value;
    std::uint8_t want;
  };
  for (const Case c : {Case{255, 254}, Case{100, 99}, Case{0, 0}}) {
    // The target starts at 7, a value none of the checks expects, so a byte that is never written
    // fails the test.
    std::vector<std::uint8_t> src(4 * 4 * 4, c.value), dst(2 * 2 * 4, 7);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) src[std::size_t(y * 16 + x * 4 + 3)] = std::uint8_t(10 * y + x);
    // The strides are in bytes: 2 pixels of 4 bytes make 8, 4 pixels make 16.
    ASSERT_TRUE(StretchImage(dst.data(), 2, 2, 8, src.data(), 4, 4, 16));
    for (int p = 0; p < 4; ++p)
      for (int b = 0; b < 3; ++b) EXPECT_EQ(dst[std::size_t(p * 4 + b)], c.want) << int(c.value);
    // The fourth byte: the block's bottom-right source pixel.
    EXPECT_EQ(dst[3], 11);
    EXPECT_EQ(dst[7], 13);
    EXPECT_EQ(dst[11], 31);
    EXPECT_EQ(dst[15], 33);
  }
}

TEST(StretchImage, RefusesEmptySizesAndBuffers) {
  // The source holds 5 and the target 0, so even a partial copy before the refusal would show in
  // the last check.
  std::vector<std::uint8_t> a(64), b(64, 5);
  EXPECT_FALSE(StretchImage(a.data(), 0, 2, 8, b.data(), 4, 4, 16));
  EXPECT_FALSE(StretchImage(a.data(), 2, 0, 8, b.data(), 4, 4, 16));
  EXPECT_FALSE(StretchImage(nullptr, 2, 2, 8, b.data(), 4, 4, 16));
  EXPECT_FALSE(StretchImage(a.data(), 2, 2, 8, nullptr, 4, 4, 16));
  EXPECT_EQ(a, std::vector<std::uint8_t>(64)) << "nothing written";
}

TEST(StretchImage, EnlargingRepeatsSourcePixels) {
  const std::vector<std::uint8_t> src = {10, 20, 30, 1, 200, 100, 50, 2};  // 2 x 1
  std::vector<std::uint8_t> dst(4 * 2 * 4);
  // Both directions double: target columns 0 and 1 take source column 0, columns 2 and 3 take
  // column 1, and both target lines repeat the single source line. No weights apply here, so all
  // four bytes must match exactly.
  ASSERT_TRUE(StretchImage(dst.data(), 4, 2, 16, src.data(), 2, 1, 8));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      for (int b = 0; b < 4; ++b) EXPECT_EQ(dst[std::size_t(y * 16 + x * 4 + b)], src[std::size_t((x / 2) * 4 + b)]);
}

// GoogleTest builds a new fixture object for each test, so dir_ is constructed anew and its files
// are the only state the helpers share.
class Screenshots : public ::testing::Test {
 protected:
  // The stream is a temporary that closes at the end of the statement, so the file is on disk
  // before the next line runs. The content "old" lets a test see whether the file was replaced.
  void touch(const std::string& name) { std::ofstream(dir_ / name) << "old"; }
  std::string folder() const { return dir_.string(); }
  // Collects the standard output of a shell command in pieces of at most 255 characters. If the
  // pipe cannot be opened the result is empty, which fails the caller's comparison instead of
  // stopping the run.
  static std::string run(const std::string& cmd) {
    std::string out;
    if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, p)) out += buf;
      ::pclose(p);
    }
    return out;
  }
  zarn_testing::TempFolder dir_{"zarn_shots_"};
};

TEST_F(Screenshots, NumbersReadAllTheirDigits) {
  EXPECT_EQ(NextScreenshotNumber(folder(), "bmp"), 1);
  EXPECT_EQ(ScreenshotName(1, "bmp"), "ScreenShot001.bmp");
  touch("ScreenShot001.bmp");
  // The next number is the highest one plus 1, not the first gap: 1 and 7 give 8. The name without
  // digits is passed over, and the .tga file counts only for its own kind.
  touch("ScreenShot007.bmp");
  touch("ScreenShotabc.bmp");
  touch("ScreenShot050.tga");  // another kind
  EXPECT_EQ(NextScreenshotNumber(folder(), "bmp"), 8);
  touch("ScreenShot999.tga");
  EXPECT_EQ(NextScreenshotNumber(folder(), "tga"), 1000);
  // Three digits are a minimum width, not a limit: 1 is written 001 and 1000 keeps its four
  // digits.
  EXPECT_EQ(ScreenshotName(1000, "tga"), "ScreenShot1000.tga");
  touch("ScreenShot1000.tga");
  EXPECT_EQ(NextScreenshotNumber(folder(), "tga"), 1001) << "1000 is not read as 100";
  touch("screenshot2000.TGA");
  EXPECT_EQ(NextScreenshotNumber(folder(), "tga"), 2001) << "letter case ignored";
}

TEST_F(Screenshots, NoScreenshotIsOverwritten) {
  touch("ScreenShot1000.tga");
  std::string error;
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  const std::string a = WriteNewScreenshot(folder(), "tga", bytes, error);
  EXPECT_EQ(fs::path(a).filename(), "ScreenShot1001.tga") << error;
  // The second call must see the file of the first one and move on from 1001 to 1002, since the
  // caller passes no number.
  const std::string b = WriteNewScreenshot(folder(), "tga", bytes, error);
  EXPECT_EQ(fs::path(b).filename(), "ScreenShot1002.tga");
  std::ifstream old(dir_ / "ScreenShot1000.tga");
  std::string text;
  old >> text;
  EXPECT_EQ(text, "old");
  EXPECT_EQ(fs::file_size(a), 3u);
  // Nothing else is left in the folder: the temporary files got their names.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

TEST_F(Screenshots, AFolderThatCannotBeWrittenGivesTheReason) {
  std::string error;
  const std::vector<std::uint8_t> bytes = {1};
  // The folder does not exist, so no screenshots are found in it and the number is 1. The failure
  // is reported by an empty path and by an error text that names the file.
  EXPECT_EQ(WriteNewScreenshot(folder() + "/missing", "bmp", bytes, error), "");
  EXPECT_NE(error.find("ScreenShot001.bmp"), std::string::npos) << error;
}

TEST_F(Screenshots, BmpReadsBackUprightWithImageMagick) {
  // 3 x 2 window read bottom line first: bottom red green blue, top white black grey.
  const std::vector<std::uint8_t> bgr = {0,   0,   255, 0, 255, 0, 255, 0, 0,
                                         255, 255, 255, 0, 0,   0, 128, 128, 128};
  const std::vector<std::uint8_t> bmp = EncodeBmp24(bgr, 3, 2);
  // The headers take 14 + 40 = 54 bytes. A line of 3 pixels is 9 bytes, padded to 12 because BMP
  // lines are aligned to 4 bytes.
  EXPECT_EQ(bmp.size(), 54u + 2 * 12);
  std::string error;
  const std::string path = WriteNewScreenshot(folder(), "bmp", bmp, error);
  ASSERT_FALSE(path.empty()) << error;
  EXPECT_EQ(run("identify -format '%w %h %z %[compression]' '" + path + "'"), "3 2 8 None");
  // tail drops the heading line of the txt: listing and awk keeps the position and the hex colour.
  // White, which begins the second line of the buffer, must appear at 0,0.
  EXPECT_EQ(run("convert '" + path + "' -depth 8 txt:- | tail -n +2 | awk '{print $1, $3}'"),
            "0,0: #FFFFFF\n1,0: #000000\n2,0: #808080\n0,1: #FF0000\n1,1: #00FF00\n2,1: #0000FF\n");
}

// Builds an 18-byte header, two bytes for each pixel and a tail. Pixels and tail are 0xEE, so
// bytes that were not overwritten can be recognised. Only the low bytes of width and height are
// set, which limits both to 255.
std::vector<std::uint8_t> tga_template(int w, int h, std::uint8_t bits = 16, std::size_t tail = 4) {
  std::vector<std::uint8_t> t(18 + std::size_t(w) * h * 2 + tail, 0xEE);
  std::fill(t.begin(), t.begin() + 18, 0);
  t[2] = 2;
  t[12] = std::uint8_t(w);
  t[14] = std::uint8_t(h);
  t[16] = bits;
  t[17] = 0x01;  // kept as it is
  return t;
}

TEST_F(Screenshots, TemplatesAreCheckedBeforeTheyAreFilled) {
  struct Case {
    const char* fault;
    std::vector<std::uint8_t> tga;
  };
  std::vector<Case> cases;
  // One byte less than the 18 of the header.
  cases.push_back({"shorter than a TGA header", std::vector<std::uint8_t>(17)});
  cases.push_back({"has an image ID", tga_template(2, 2)});
  cases.back().tga[0] = 4;
  cases.push_back({"has a colour map", tga_template(2, 2)});
  cases.back().tga[1] = 1;
  cases.push_back({"is not an uncompressed true-colour image", tga_template(2, 2)});
  cases.back().tga[2] = 10;
  cases.push_back({"is not of 16 bits a pixel", tga_template(2, 2, 24)});
  cases.push_back({"has no pixels", tga_template(0, 2)});
  cases.push_back({"is shorter than its pixels", tga_template(2, 2, 16, 0)});
  // Without a tail the template has 18 + 2 * 2 * 2 = 26 bytes; removing one leaves the last pixel
  // incomplete.
  cases.back().tga.pop_back();
  // The window has the 64 bytes that 4 x 4 pixels need, so the exception below comes from the
  // template and not from the window.
  const std::vector<std::uint8_t> window(4 * 4 * 4, 0x80);
  for (Case& c : cases) {
    EXPECT_EQ(CheckScreenshotTemplate(c.tga), c.fault);
    const std::vector<std::uint8_t> before = c.tga;
    EXPECT_THROW(FillScreenshotTemplate(c.tga, window, 4, 4), foundation::EPicException) << c.fault;
    EXPECT_EQ(c.tga, before) << "nothing written into a refused template";
  }
  EXPECT_EQ(CheckScreenshotTemplate(tga_template(2, 2)), "");
}

TEST_F(Screenshots, TemplateOfTheWindowSizeIsFilledWithoutResizing) {
  // 2 x 2 window, bottom line first, B G R A; the alpha's low bit becomes bit 15.
  const std::vector<std::uint8_t> bgra = {0, 0, 255, 1, 0, 255, 0, 0, 255, 0, 0, 1, 255, 255, 255, 0};
  std::vector<std::uint8_t> tga = tga_template(2, 2);
  FillScreenshotTemplate(tga, bgra, 2, 2);
  // Pixels are stored low byte first from offset 18, right after the header.
  auto px = [&](int i) { return std::uint16_t(tga[18 + 2 * i] | tga[19 + 2 * i] << 8); };
  // Red 255 fills bits 10..14, giving 0x7C00, and the alpha of 1 adds 0x8000. The green pixel
  // after it has alpha 0 and so stays 0x03E0.
  EXPECT_EQ(px(0), 0xFC00);
  EXPECT_EQ(px(1), 0x03E0);
  EXPECT_EQ(px(2), 0x801F);
  EXPECT_EQ(px(3), 0x7FFF);
  EXPECT_EQ(tga[17], 0x01) << "header kept";
  // 18 header bytes and 4 pixels of 2 bytes end at offset 25, so 26 is the first byte of the tail.
  EXPECT_EQ(tga[26], 0xEE) << "what follows the pixels kept";
  // Read back: the bottom line first, as TGA stores it.
  std::string error;
  const std::string path = WriteNewScreenshot(folder(), "tga", tga, error);
  ASSERT_FALSE(path.empty()) << error;
  EXPECT_EQ(run("identify -format '%w %h %[orientation]' '" + path + "'"), "2 2 BottomLeft");
  const std::string txt = run("convert '" + path + "' -auto-orient -alpha off -depth 8 txt:- | tail -n +2 | awk '{print $1, $3}'");
  EXPECT_EQ(txt, "0,0: #0000FF\n1,0: #FFFFFF\n0,1: #FF0000\n1,1: #00FF00\n");
}

TEST_F(Screenshots, ALargerWindowIsShrunkToTheTemplate) {
  std::vector<std::uint8_t> bgra(4 * 4 * 4, 100);
  std::vector<std::uint8_t> tga = tga_template(2, 2);
  FillScreenshotTemplate(tga, bgra, 4, 4);
  const std::uint16_t p = std::uint16_t(tga[18] | tga[19] << 8);
  // The flat 100 shrinks to 99, as in the worked examples, and 99 >> 3 is 12 in each channel, so
  // the pixel is 0x318C. Bit 15 stays clear because the alpha of 100 is even.
  EXPECT_EQ(p, ((99 >> 3) << 10) | ((99 >> 3) << 5) | (99 >> 3));
  // 8 bytes cannot hold the 4 x 4 window that is announced, so a window of the wrong size is
  // refused too.
  EXPECT_THROW(FillScreenshotTemplate(tga, std::vector<std::uint8_t>(8), 4, 4), foundation::EPicException);
}

}  // namespace
}  // namespace pictures
