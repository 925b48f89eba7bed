/*
 * Builds small PNG, JPEG and TGA files in memory, decodes them through LoadImageData and compares
 * the pixel bytes with values worked out by hand. Damaged files go down the same path and must
 * raise an EPicException whose message holds the name given. Later tests parse animation text
 * against a picture size, then look pictures up by name through a replaceable loader hook and the
 * game folder. The pixel layout flag, the gamma table, the loader hook and the game folder are
 * process-wide, so the tests that change them put them back.
 */
#include "render/panx_textures.h"
#include "render/tests/picture_writers.h"

#include "foundation/global.h"
#include "foundation/sfilehandler.h"
#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"
#include "platform/fs.h"
#include "testing/files.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

namespace render {
namespace {

using foundation::EPicException;
using testing::PngSpec;
using testing::WriteJpeg;
using testing::WritePng;
using testing::WriteTga;
using Bytes = std::vector<std::uint8_t>;

// Wraps the bytes in a new stream on each call, so one Bytes value can be decoded many times
// without a rewind.
foundation::TKQStream stream_of(const Bytes& b) { return std::make_unique<foundation::TKQMemoryStream>(b); }

// Despite its name, bits is compared with bytes per pixel: the tests expect 4 for PNG, 3 for JPEG
// and 2 for TGA.
struct Decoded {
  Bytes pixels;
  std::int32_t w = 0, h = 0, bits = 0;
};

// The name matters as much as the bytes: its extension selects the decoder and its text is
// expected in error messages.
Decoded decode(const std::string& name, const Bytes& file) {
  Decoded d;
  d.pixels = LoadImageData(name, stream_of(file), d.w, d.h, d.bits);
  return d;
}

// The message of the EPicException that decoding raises, or "" when none.
std::string refusal(const std::string& name, const Bytes& file) {
  // Only EPicException is caught. Another exception type escapes and fails the test, and a file
  // that decodes gives "", in which a search for the name also fails.
  try {
    decode(name, file);
  } catch (const EPicException& e) {
    return e.what();
  }
  return "";
}

// ---- PNG ------------------------------------------------------------------------------

TEST(PngFiles, RgbaRowsComeBottomUpAsBgra) {
  // The fields left at their defaults must mean 8-bit RGBA, because the samples below hold four
  // bytes for each pixel.
  PngSpec spec;
  spec.width = 2;
  spec.height = 2;
  const Bytes rgba = {10, 20, 30, 255, 40, 50, 60, 128,   // top row
                      70, 80, 90, 0,   1, 2, 3, 4};       // bottom row; alpha 0 first
  const Decoded d = decode("a.png", WritePng(spec, rgba));
  EXPECT_EQ(d.w, 2);
  EXPECT_EQ(d.h, 2);
  EXPECT_EQ(d.bits, 4);
  // Colour is not scaled by alpha: 1, 2, 3, 4 comes out as 3, 2, 1, 4. Only alpha 0 wipes the
  // colour, so 70, 80, 90, 0 becomes four zeros.
  EXPECT_EQ(d.pixels, (Bytes{0, 0, 0, 0, 3, 2, 1, 4,   // bottom row first, alpha 0 is 0 0 0 0
                             30, 20, 10, 255, 60, 50, 40, 128}));
}

// samples must be packed as spec describes, so its length depends on colour type and bit depth,
// while expected always has four bytes for each pixel.
struct PngKindCase {
  const char* what;
  PngSpec spec;
  Bytes samples;
  Bytes expected;  // B G R A, bottom row first
};

TEST(PngFiles, EveryColourTypeGivesFourBytesAPixel) {
  // The braces fill PngSpec by position, so reordering its fields would change these cases. The
  // last two lists are the palette and the transparency data.
  PngSpec rgb{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {}};
  PngSpec rgb_trns{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {0, 0, 0}};
  // Entry 0 is red with transparency 0, yet the expected alpha is 255: palette transparency is
  // ignored, unlike the RGB transparency colour above.
  PngSpec pal{2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {255, 0, 0, 0, 0, 255}, {0, 255}};
  PngSpec gray{2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}};
  // Two 4-bit pixels share one byte: 0x0F holds 0 and 15, and 15 is stretched to 15 * 17 = 255.
  PngSpec gray4{2, 1, PNG_COLOR_TYPE_GRAY, 4, false, {}, {}};
  // The sample has alpha 0 but the expected pixel is opaque and keeps its gray of 90, so the alpha
  // channel is dropped here.
  PngSpec gray_alpha{1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}};
  // PNG stores 16-bit samples high byte first, and the expected result is that high byte: 0x1234
  // gives 0x12.
  PngSpec deep{1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {}, {}};
  PngSpec interlaced{3, 3, PNG_COLOR_TYPE_RGB, 8, true, {}, {}};
  // Each pixel carries its own row and column, so a pixel put in the wrong place by de-interlacing
  // shows up. Row 2, column 1 is written as 2, 1, 7 and expected as 7, 1, 2, 255 in the first
  // output row.
  Bytes interlaced_samples, interlaced_expected;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) interlaced_samples.insert(interlaced_samples.end(), {std::uint8_t(y), std::uint8_t(x), 7});
  for (int y = 2; y >= 0; --y)
    for (int x = 0; x < 3; ++x) interlaced_expected.insert(interlaced_expected.end(), {7, std::uint8_t(x), std::uint8_t(y), 255});
  const PngKindCase cases[] = {
      {"rgb gets opaque alpha", rgb, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 255, 6, 5, 4, 255}},
      {"rgb transparency colour", rgb_trns, {0, 0, 0, 4, 5, 6}, {0, 0, 0, 0, 6, 5, 4, 255}},
      {"palette is opaque", pal, {0, 1}, {0, 0, 255, 255, 255, 0, 0, 255}},
      {"gray", gray, {0, 200}, {0, 0, 0, 255, 200, 200, 200, 255}},
      {"gray of 4 bits", gray4, {0x0F}, {0, 0, 0, 255, 255, 255, 255, 255}},
      {"gray with alpha is opaque", gray_alpha, {90, 0}, {90, 90, 90, 255}},
      {"16-bit samples", deep, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF}, {0x9A, 0x56, 0x12, 255}},
      {"interlaced", interlaced, interlaced_samples, interlaced_expected},
  };
  for (const auto& c : cases) {
    const Decoded d = decode("p.png", WritePng(c.spec, c.samples));
    EXPECT_EQ(d.bits, 4) << c.what;
    EXPECT_EQ(d.pixels, c.expected) << c.what;
  }
}

TEST(PngFiles, DamagedFilesAreRefusedNamingTheFile) {
  PngSpec spec;
  spec.width = 16;
  spec.height = 16;
  Bytes samples(16 * 16 * 4);
  // As 37 is odd, the product taken modulo 256 runs through every byte value before it repeats.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::uint8_t(i * 37);
  const Bytes good = WritePng(spec, samples);
  // Shows that the undamaged file decodes, so the refusals below come from the damage and not from
  // the writer.
  ASSERT_NO_THROW(decode("ok.png", good));

  Bytes wrong_width = good;
  // The width is big-endian at bytes 16 to 19, so setting byte 18 turns 16 into 0x4010, or 16400.
  wrong_width[16 + 2] = 0x40;  // IHDR width, its CRC no longer matches
  Bytes broken_data = good;
  // XOR with a nonzero value changes every byte it touches, and the second bound keeps the loop
  // inside a short file.
  for (std::size_t i = 50; i < 70 && i < broken_data.size(); ++i) broken_data[i] ^= 0x5A;
  // The cuts follow the PNG layout: 8 bytes are the signature, 20 bytes end inside the IHDR chunk,
  // and the last 12 are the empty IEND chunk (length, type and CRC).
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"cut in the header", Bytes(good.begin(), good.begin() + 20)},
      {"cut in the data", Bytes(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2))},
      {"end chunk missing", Bytes(good.begin(), good.end() - 12)},
      {"lying width", wrong_width},
      {"damaged data", broken_data},
      {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const std::string message = refusal("interface\\broken.png", c.file);
    EXPECT_NE(message.find("interface\\broken.png"), std::string::npos) << c.what << ": \"" << message << "\"";
  }
}

TEST(PngFiles, AHugeDeclaredSizeIsRefusedBeforeItsRowsAreMade) {
  PngSpec spec;
  spec.width = 1;
  spec.height = 1;
  Bytes file = WritePng(spec, Bytes(4, 9));
  // IHDR: 8 signature bytes, length, "IHDR", width, height.
  const std::uint32_t side = 16000;
  // Writes the width, then the height, high byte first: 16000 is 0x3E80, giving 0, 0, 0x3E, 0x80.
  // At four bytes a pixel this declares 1,024,000,000 bytes of rows for a file with one pixel.
  for (int i = 0; i < 2; ++i) {
    file[16 + 4 * i] = 0;
    file[17 + 4 * i] = 0;
    file[18 + 4 * i] = std::uint8_t(side >> 8);
    file[19 + 4 * i] = std::uint8_t(side);
  }
  // A PNG CRC covers the chunk type and data, here 4 + 13 = 17 bytes from offset 12, and is stored
  // big-endian at 29. With the old CRC the file could be refused for its checksum and the size
  // check would go untested.
  const std::uint32_t crc = std::uint32_t(crc32(crc32(0, nullptr, 0), file.data() + 12, 17));
  for (int i = 0; i < 4; ++i) file[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
  EXPECT_NE(refusal("big.png", file).find("too short"), std::string::npos) << refusal("big.png", file);
}

// ---- JPEG -----------------------------------------------------------------------------

Bytes two_colour_rgb(int w, int h) {  // red top half, blue bottom half
  Bytes s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // With an odd height the extra row is blue: for h = 3 only row 0 is red.
      if (y < h / 2) s.insert(s.end(), {255, 0, 0});
      else s.insert(s.end(), {0, 0, 255});
    }
  return s;
}

// Takes the channels in buffer order, blue first. JPEG is lossy, so exact comparison would fail;
// the bytes are promoted to int before subtracting, so a difference below zero does not wrap.
bool near(const std::uint8_t* px, int b, int g, int r, int tolerance) {
  return std::abs(px[0] - b) <= tolerance && std::abs(px[1] - g) <= tolerance && std::abs(px[2] - r) <= tolerance;
}

TEST(JpegFiles, RowsComeBottomUpAsBgrWithinTolerance) {
  const int w = 16, h = 16;
  for (const char* name : {"a.jpg", "b.jpeg"}) {
    const Decoded d = decode(name, WriteJpeg(w, h, 3, two_colour_rgb(w, h)));
    ASSERT_EQ(d.bits, 3) << name;
    ASSERT_EQ(d.w, w);
    ASSERT_EQ(d.h, h);
    // Must be an ASSERT, since the checks below index into the buffer. It also shows that rows
    // carry no padding.
    ASSERT_EQ(d.pixels.size(), std::size_t(w * h * 3));
    // Row 0 of the buffer is the picture's bottom row: blue.  Tolerance 12.
    EXPECT_TRUE(near(&d.pixels[0], 255, 0, 0, 12)) << int(d.pixels[0]) << "," << int(d.pixels[1]) << ","
                                                   << int(d.pixels[2]);
    // The last buffer row starts at 15 * 16 * 3 = 720. The outermost rows are tested because they
    // lie farthest from the colour border, where compression blurs.
    const std::size_t top = std::size_t(h - 1) * w * 3;
    EXPECT_TRUE(near(&d.pixels[top], 0, 0, 255, 12)) << int(d.pixels[top]) << "," << int(d.pixels[top + 1])
                                                     << "," << int(d.pixels[top + 2]);
  }
}

TEST(JpegFiles, GrayPicturesGiveEqualChannels) {
  // One gray sample for each pixel goes in, 64 in all, and three equal channels come out, 192
  // bytes.
  const Decoded d = decode("g.jpg", WriteJpeg(8, 8, 1, Bytes(64, 128)));
  ASSERT_EQ(d.pixels.size(), 8u * 8u * 3u);
  EXPECT_TRUE(near(&d.pixels[0], 128, 128, 128, 2));
}

TEST(JpegFiles, DamagedFilesAreRefusedNamingTheFile) {
  const Bytes good = WriteJpeg(32, 32, 3, two_colour_rgb(32, 32));
  ASSERT_NO_THROW(decode("ok.jpg", good));
  // Scan data follows a 0xFF with a zero or a restart marker, so the search for 0xFF 0xC0 cannot
  // hit inside it.
  Bytes no_frame = good;  // SOF0 marker turned into an unknown one
  for (std::size_t i = 0; i + 1 < no_frame.size(); ++i)
    if (no_frame[i] == 0xFF && no_frame[i + 1] == 0xC0) no_frame[i + 1] = 0xCF;
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"marker only", Bytes{0xFF, 0xD8}},
      {"cut in the header", Bytes(good.begin(), good.begin() + 100)},
      {"cut in the data", Bytes(good.begin(), good.end() - std::ptrdiff_t(good.size() / 3))},
      {"unknown frame kind", no_frame},
      {"not a JPEG", Bytes(200, 0x42)},
  };
  for (const auto& c : cases) {
    const std::string message = refusal("shots\\x.jpg", c.file);
    EXPECT_NE(message.find("shots\\x.jpg"), std::string::npos) << c.what << ": \"" << message << "\"";
  }
}

// ---- TGA and the choice of decoder -------------------------------------------------------

class TgaPictures : public ::testing::Test {
 protected:
  // The expected words rely on both settings: 5-6-5 layout, and a gamma table that leaves full red
  // and full blue at full strength.
  void SetUp() override {
    foundation::PixForm565 = true;
    foundation::BuildSoftGamma(100, 0);
  }
  void TearDown() override {
    foundation::PixForm565 = false;
    foundation::ResetSoftGamma();
  }
};

TEST_F(TgaPictures, GiveCurrentLayoutWordsTopRowFirst) {
  // 1 x 2, 24-bit: file line 0 (bottom) blue, line 1 (top) red.
  const Decoded d = decode("cursor.tga", WriteTga(1, 2, 24, {255, 0, 0, 0, 0, 255}));
  EXPECT_EQ(d.bits, 2);
  EXPECT_EQ(d.pixels, (Bytes{0x00, 0xF8, 0x1F, 0x00}));
}

TEST_F(TgaPictures, LyingFilesAreRefusedNamingTheFile) {
  Bytes lying_size = WriteTga(4, 4, 32, Bytes(16 * 4, 1));
  // Byte 14 is the low byte of the height: 200 rows of 4 pixels need 3200 bytes, but only 64 were
  // written.
  lying_size[14] = 200;  // height 200
  Bytes lying_id = WriteTga(1, 1, 24, {1, 2, 3});
  // Byte 0 is the length of the ID field placed before the pixels; nine bytes are claimed where
  // just three pixel bytes exist.
  lying_id[0] = 9;
  // A TGA header is 18 bytes long, so 17 zeros fall one short. The last case has a whole header
  // but a width of zero.
  const Bytes cases[] = {{}, Bytes(17, 0), lying_size, lying_id, WriteTga(0, 5, 24, {})};
  for (const auto& file : cases) {
    const std::string message = refusal("interface\\c.tga", file);
    EXPECT_NE(message.find("interface\\c.tga"), std::string::npos) << message;
  }
}

// The match is case-sensitive and looks at the end of the name. The wording of each refusal tells
// which decoder received the bytes.
TEST_F(TgaPictures, TheExtensionPicksTheDecoderExactly) {
  const Bytes tga = WriteTga(1, 1, 24, {0, 0, 0});
  EXPECT_EQ(decode("x.tga", tga).bits, 2);
  EXPECT_NE(refusal("x.TGA", tga).find("not a PNG"), std::string::npos);   // other names go to PNG
  EXPECT_NE(refusal("x.tga.bak", tga).find("not a PNG"), std::string::npos);
  EXPECT_NE(refusal("x.jpg", tga).find("JPEG"), std::string::npos);
}

// ---- Animation descriptors ------------------------------------------------------------------

struct AnimCase {
  const char* text;
  std::int32_t fps, frames, w, h;
  bool bottom_left, mirror;
};

// Keys ignore case and surrounding spaces, a repeated key takes its last value, and lines without
// an equals sign are skipped, as is a leading UTF-8 byte order mark. Unreadable numbers leave the
// default, including 2147483648, one more than an int32 can hold. Mirror is set by 1 but not by 2.
TEST(AnimDescriptors, ReadKeysWithDefaultsAndClamps) {
  // The picture is 128 x 64.
  const AnimCase cases[] = {
      {"", 1, 1, 128, 64, true, false},
      {"FPS = 12\nframes=8\nMirror=1\nwidth=16\nheight=16", 12, 8, 16, 16, true, true},
      {"width=abc\r\nheight=32", 1, 1, 128, 32, true, false},
      {"no equals sign here\nfps=5", 5, 1, 128, 64, true, false},
      {"fps=3\nfps=7", 7, 1, 128, 64, true, false},
      {"  BottomLeftOrder =0 \nmirror=2", 1, 1, 128, 64, false, false},
      {"bottomleftorder=x", 1, 1, 128, 64, true, false},
      {"\xEF\xBB\xBF" "fps=9", 9, 1, 128, 64, true, false},
      {"other=5\nwidth=32\nframes=3", 1, 3, 32, 64, true, false},
      // Values that cannot be played.
      {"fps=0\nframes=0", 1, 1, 128, 64, true, false},
      {"fps=-4\nframes=-2", 1, 1, 128, 64, true, false},
      {"width=0\nheight=0", 1, 1, 128, 64, true, false},
      {"width=-3\nheight=-1", 1, 1, 128, 64, true, false},
      {"width=500\nheight=65", 1, 1, 128, 64, true, false},
      {"width=32\nheight=32\nframes=100", 1, 8, 32, 32, true, false},  // 4 x 2 whole frames
      {"width=99999999999\nfps=2147483648", 1, 1, 128, 64, true, false},
  };
  for (const auto& c : cases) {
    // The picture size supplies the default frame size and the limits. A width of 500 falls back
    // to 128, and 32 x 32 frames fit 128 / 32 = 4 across and 64 / 32 = 2 down, so frames=100 is
    // cut to 8.
    const TPANX_Texture_Anim a = ParseAnim(c.text, 128, 64);
    EXPECT_TRUE(a.Animated);
    EXPECT_EQ(a.FPS, c.fps) << c.text;
    EXPECT_EQ(a.Frames, c.frames) << c.text;
    EXPECT_EQ(a.W, c.w) << c.text;
    EXPECT_EQ(a.H, c.h) << c.text;
    EXPECT_EQ(a.BottomLeftOrder, c.bottom_left) << c.text;
    EXPECT_EQ(a.Mirror, c.mirror) << c.text;
  }
}

TEST(AnimDescriptors, LoadAnimReadsForTheTexturesSize) {
  // Width and Height must be set before LoadAnim, which takes its defaults and limits from them:
  // the missing height becomes 32, and four frames of width 16 just fill 64.
  TPANX_Texture t;
  t.Width = 64;
  t.Height = 32;
  const std::string text = "frames=4\nwidth=16";
  LoadAnim(stream_of(Bytes(text.begin(), text.end())), t);
  EXPECT_TRUE(t.Anim.Animated);
  EXPECT_EQ(t.Anim.Frames, 4);
  EXPECT_EQ(t.Anim.W, 16);
  EXPECT_EQ(t.Anim.H, 32);
}

// ---- Lookup ----------------------------------------------------------------------------------

std::map<std::string, Bytes>* g_files = nullptr;
// The loader hook receives only a path and a flag, so these globals give it access to the running
// fixture's data. A null g_asked turns recording off.
std::vector<std::string>* g_asked = nullptr;

// Stands in for the file system with an exact, case-sensitive key match. A null stream means not
// found, which sends LoadImageStream on to its next candidate. g_files must be set before any
// call.
foundation::TKQStream map_loader(std::string_view path, bool) {
  if (g_asked) g_asked->push_back(std::string(path));
  auto it = g_files->find(std::string(path));
  if (it == g_files->end()) return nullptr;
  return stream_of(it->second);
}

class PictureLookup : public ::testing::Test {
 protected:
  // Saves the hook but does not install map_loader; each test does that itself.
  void SetUp() override {
    g_files = &files_;
    g_asked = &asked_;
    saved_ = foundation::CustomFileLoader;
  }
  void TearDown() override {
    // The hook is put back before g_files is cleared, so map_loader is not left installed with a
    // null map to read.
    foundation::CustomFileLoader = saved_;
    g_files = nullptr;
    g_asked = nullptr;
  }
  std::map<std::string, Bytes> files_;
  std::vector<std::string> asked_;
  foundation::TFileLoaderProc saved_ = nullptr;
};

TEST_F(PictureLookup, TriesEachExtensionThroughTheHookInOrder) {
  foundation::CustomFileLoader = &map_loader;
  files_["\\interface\\cursor.jpg"] = {1};
  // The name is both input and output: passing true puts the interface folder in front, and on
  // success the string holds the path that was found.
  std::string name = "cursor";
  foundation::TKQStream s = LoadImageStream(name, true);
  ASSERT_TRUE(s);
  EXPECT_EQ(name, "\\interface\\cursor.jpg");
  // The search stops at the first hit, so no request follows the .jpg one. Misses are listed too,
  // because the loader records a path before looking it up.
  EXPECT_EQ(asked_, (std::vector<std::string>{"\\interface\\cursor.png", "\\interface\\cursor.tga",
                                              "\\interface\\cursor.jpg"}));
}

TEST_F(PictureLookup, AnExistingExtensionIsReplaced) {
  foundation::CustomFileLoader = &map_loader;
  files_["x\\pic.tga"] = {1};
  std::string name = "x\\pic.bmp";
  // With false the name keeps its own folder, and .bmp is replaced instead of having a second
  // extension added.
  EXPECT_TRUE(LoadImageStream(name, false));
  EXPECT_EQ(name, "x\\pic.tga");
}

TEST_F(PictureLookup, FallsBackToTheGameFolder) {
  foundation::CustomFileLoader = &map_loader;
  const std::string saved_dir = platform::game_dir();
  const zarn_testing::TempFolder dir("zarn_pictures_");
  std::filesystem::create_directories(dir / "Interface");
  // The temporary stream closes at the end of this statement, so the file is written out before
  // the lookup. Its capitals differ from the requested name, which must still match and is
  // returned in lower case.
  std::ofstream(dir / "Interface" / "Logo.jpeg") << "x";
  platform::set_game_dir(dir.string());
  std::string name = "logo";
  foundation::TKQStream s = LoadImageStream(name, true);
  // Restored before the ASSERT, which would leave the test on failure and keep the temporary
  // folder set for later tests.
  platform::set_game_dir(saved_dir);
  ASSERT_TRUE(s);
  EXPECT_EQ(name, "\\interface\\logo.jpeg");
  // The game folder is the saved one again here, so this name must be absent from the empty map
  // and from that folder.
  std::string missing = "nothing";
  EXPECT_FALSE(LoadImageStream(missing, true));
}

}  // namespace
}  // namespace render
