// Ground sections: GBI and GBIP files written and read back, damaged files
// refused with the previous ground intact, pasting every section type into
// a z-buffered layer (palette, picture, depth, ring layers), water lookups,
// the picture override and the animated ground with its bitmap reader.
#include "pictures/u_grsec.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pdebug.h"
#include "foundation/u_exceptions.h"
#include "pictures/psurfaces_shots.h"
#include "pictures/u_bmp.h"
#include "pictures/u_groundanim.h"
#include "pictures/u_grwater.h"
#include "testing/archives.h"
#include "testing/files.h"
#include "world/u_map.h"

namespace pictures {
namespace {

using foundation::EPicException;

// Neighbouring bytes differ by 7 and wrap at 256, so a read that is off by a column or a row gives
// another value. Different seeds keep sections apart.
std::vector<std::uint8_t> block(std::uint8_t mode, std::uint8_t seed) {
  std::vector<std::uint8_t> b(std::size_t(grsec_block_size(mode)));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::uint8_t(seed + i * 7);
  return b;
}

// Type 4 stores no bytes of its own; it names the section it repeats in dupl_s. The other types
// get a block of the size that grsec_block_size gives.
TGbiSection section(std::uint8_t mode, std::uint8_t seed = 0, std::int16_t dupl = 0) {
  TGbiSection s;
  s.mode = mode;
  s.dupl_s = dupl;
  if (mode != 4) s.data = block(mode, seed);
  return s;
}

// 3 x 2 sections of types 1, 2, 3 / 4 (repeating 0), 129, 130; palette
// entry i = i * 3, water bytes of the 129 section from 0x80 on.
TGbiFile six_types() {
  TGbiFile g;
  g.version = 1;
  g.dx = 3;
  g.dy = 2;
  for (int i = 0; i < 256; ++i) g.palette[std::size_t(i)] = std::uint16_t(i * 3);
  g.sections = {section(1, 1), section(2, 2), section(3, 3), section(4, 0, 0), section(129, 5), section(130, 6)};
  std::vector<std::uint8_t>& w = g.sections[4].data;
  // The first 56 * 48 = 2688 bytes of the 129 block are the picture, and the water bytes follow.
  // Every third one is 0, meaning no water; others run from 0x80 to 0xBF, for example i = 4 gives
  // 0x84.
  for (std::size_t i = 0; i < grsec_watermap_bytes; ++i) w[2688 + i] = std::uint8_t(i % 3 == 0 ? 0 : 0x80 + i % 64);
  // The third value of a line is its byte count and must match the data after it: 3 with three
  // bytes, 0 with none.
  g.lines = {{10, 20, 3, 1, {1, 2, 3}}, {-4, 7, 0, 0, {}}};
  return g;
}

std::vector<std::uint8_t> png_of(std::int32_t w, std::int32_t h, std::uint32_t seed) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = std::uint32_t(w);
  img.height = std::uint32_t(h);
  img.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(std::size_t(w) * std::size_t(h) * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(seed + i * 13);
  png_alloc_size_t size = 0;
  // libpng is called twice: without a buffer it only reports the size needed, then it writes into
  // a buffer of that size. The resize afterwards keeps just the bytes really written.
  EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, rgb.data(), 0, nullptr));
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, rgb.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// Writes v at offset at with the low byte first. The buffer must already hold four bytes there,
// since nothing is grown.
void put32(std::vector<std::uint8_t>& f, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) f[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

class GroundSections : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<zarn_testing::ScopedGameDir>("zarn_grsec_");
    foundation::PakInit();
    // The mod directory matches the one that put() writes to, so files stored by a test are found
    // under their game paths.
    foundation::GamePak_Dir = std::make_unique<foundation::TPak>("GamePak", "mods\\M", "");
    foundation::UseMod = true;
    foundation::ModDir = "M";
    upalreg_init();
    grsec_init();
    saved565_ = foundation::PixForm565;
    foundation::PixForm565 = true;
    // The layer is larger than a 56 x 48 section, which leaves untouched pixels to the right and
    // below for checking that a paste stays within its bounds.
    layer_ = create_zlayer(120, 100, "test ground");
  }
  // The ground, the palettes, the view and the mod settings are globals, so each is closed or
  // reset here; otherwise the next test would start with this one's ground.
  void TearDown() override {
    kill_layer(layer_);
    animground_kill_all();
    grsec_close();
    upalreg_init();
    foundation::GamePak_Dir.reset();
    foundation::UseMod = false;
    foundation::ModDir.clear();
    foundation::PixForm565 = saved565_;
    world::mvr = {};
    dir_.reset();
  }
  void put(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path p = dir_->path() / "mods/M" / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // Pastes section (sx, sy), source rectangle s, at layer point (0, 0).
  void paste(std::int32_t sx, std::int32_t sy, const TRect& s) {
    // The target gets the size of the source rectangle, so pasting never scales by itself; only
    // the section type decides how stored bytes spread over pixels.
    paste_grsec2layer_clip_univ(layer_, sx, sy, {0, 0, s.Right - s.Left, s.Bottom - s.Top}, s);
  }
  // Arguments are column, then line, as in zx below.
  std::uint16_t px(std::int32_t c, std::int32_t l) const { return layer_->line(l)[c]; }
  std::uint16_t zx(std::int32_t c, std::int32_t l) const { return layer_->zline(l)[c]; }

  std::unique_ptr<zarn_testing::ScopedGameDir> dir_;
  player layer_ = nullptr;
  bool saved565_ = true;
};

// ---- The file format ------------------------------------------------------------------

TEST(GbiFormat, RoundTripsEveryVersionAndSectionType) {
  TGbiFile v1 = six_types();
  v1.sections.push_back(section(131, 9));
  // The grid must match the number of sections. The seventh section therefore turns 3 x 2 into 7 x
  // 1.
  v1.dx = 7;
  v1.dy = 1;
  TGbiFile v1pic = six_types();
  v1pic.has_picture = true;
  v1pic.picture = {1, 2, 3, 4, 5};
  TGbiFile v2;
  v2.version = 2;
  v2.dx = 4;
  v2.dy = 3;
  v2.lines = {{1, 2, 2, 7, {0x13, 0x08}}};
  TGbiFile v2pic = v2;
  v2pic.has_picture = true;
  v2pic.picture = {9, 8, 7};
  // The comparison runs both ways: the parsed structure equals the original, and writing it again
  // gives the same bytes. A field lost by both reader and writer would show in the first check.
  for (const TGbiFile* g : {&v1, &v1pic, &v2, &v2pic}) {
    const std::vector<std::uint8_t> bytes = write_gbi(*g);
    EXPECT_EQ(read_gbi(bytes, "t.gbi"), *g) << g->version << " " << g->has_picture;
    EXPECT_EQ(write_gbi(read_gbi(bytes, "t.gbi")), bytes);
  }
  // A version-1 file ends with 6666 and "EOF"; a version-2 file with its picture.
  const std::vector<std::uint8_t> b1 = write_gbi(v1);
  // 6666 is 0x1A0A, stored low byte first in four bytes. Two bytes with the length 3 follow, then
  // the letters, nine bytes in all.
  EXPECT_EQ(std::vector<std::uint8_t>(b1.end() - 9, b1.end()),
            (std::vector<std::uint8_t>{0x0A, 0x1A, 0, 0, 3, 0, 'E', 'O', 'F'}));
  const std::vector<std::uint8_t> b2 = write_gbi(v2pic);
  EXPECT_EQ(std::vector<std::uint8_t>(b2.end() - 7, b2.end()), (std::vector<std::uint8_t>{3, 0, 0, 0, 9, 8, 7}));
}

TEST(GbiFormat, PictureBlockUnlessSixSixSixSix) {
  TGbiFile g = six_types();
  std::vector<std::uint8_t> bytes = write_gbi(g);
  const std::size_t at = bytes.size() - 9;  // the 6666
  EXPECT_FALSE(read_gbi(bytes, "a").has_picture);
  // Any other value is the picture's length; what follows the picture is ignored.
  put32(bytes, at, 2);
  const TGbiFile r = read_gbi(bytes, "a");
  EXPECT_TRUE(r.has_picture);
  // With length 2 the reader takes the next two bytes, which were the length field of the end
  // text. The letters EOF remain after the picture and cause no error.
  EXPECT_EQ(r.picture, (std::vector<std::uint8_t>{3, 0}));
}

TEST(GbiFormat, DamagedFilesAreRefusedWithTheFault) {
  const std::vector<std::uint8_t> good = write_gbi(six_types());
  // The header is five 32-bit fields, 20 bytes, and 256 palette entries of two bytes follow.
  const std::size_t sec0 = 20 + 512;          // type byte of section 0
  const std::size_t kLines = 4 + (16 + 3) + 16;  // the stream-line block
  // A stored section is a type byte, its data and a mark of 4 bytes. The leading 3 adds up the
  // three type bytes, so section 3 starts 4704 + 15 = 4719 bytes after section 0.
  const std::size_t sec3 = sec0 + 3 + 2688 + 4 + 1344 + 4 + 672 + 4;  // the type-4 section
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* message;
  };
  // The repeat index is a signed 16-bit value behind the type byte, so two 0xFF bytes read as -1.
  // With sections 0 to 5, the index 6 is the first one outside. Index 3 names the repeating
  // section itself, which has no data to give.
  const Case cases[] = {
      {"version", [](auto& f) { put32(f, 0, 3); }, "unknown version 3"},
      {"width", [](auto& f) { put32(f, 4, 57); }, "is not 56 x 48"},
      {"no sections", [](auto& f) { put32(f, 12, 0); }, "bad section grid"},
      {"negative count", [](auto& f) { put32(f, 16, -2); }, "bad section grid"},
      {"too many", [](auto& f) { put32(f, 12, 65537); put32(f, 16, 1); }, "bad section grid"},
      {"type", [&](auto& f) { f[sec0] = 5; }, "unknown type 5"},
      {"type 0", [&](auto& f) { f[sec0] = 0; }, "unknown type 0"},
      {"mark", [&](auto& f) { f[sec0 + 1 + 2688] = 0; }, "mark 1234"},
      {"index outside", [&](auto& f) { f[sec3 + 1] = 6; }, "repeats the bad section 6"},
      {"negative index", [&](auto& f) { f[sec3 + 1] = 0xFF; f[sec3 + 2] = 0xFF; }, "repeats the bad section -1"},
      {"repeats a repeat", [&](auto& f) { f[sec3 + 1] = 3; }, "repeats the bad section 3"},
      {"end mark", [&](auto& f) { put32(f, f.size() - 9 - kLines - 4, 0); }, "5678"},
      {"lines", [&](auto& f) { put32(f, f.size() - 9 - kLines, 257); }, "prilis mnoho vlnek!!"},
      {"picture length", [&](auto& f) { put32(f, f.size() - 9, 100); }, "file ends inside the picture"},
      {"negative picture", [&](auto& f) { put32(f, f.size() - 9, -5); }, "negative picture length"},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so the reported fault comes from that one change.
    std::vector<std::uint8_t> f = good;
    c.damage(f);
    try {
      read_gbi(f, "groundbi\\x.gbi");
      ADD_FAILURE() << c.what << " was read";
    } catch (const EPicException& e) {
      EXPECT_NE(e.message().find("groundbi\\x.gbi: "), std::string::npos) << c.what;
      EXPECT_NE(e.message().find(c.message), std::string::npos) << c.what << ": " << e.message();
    }
  }
  // Every cut before the end of the stream lines and the picture field.
  for (std::size_t n = 0; n + 9 < good.size(); ++n)
    EXPECT_THROW(read_gbi(std::span(good).first(n), "cut"), EPicException) << n;
}

TEST(GbiFormat, WriterRefusesWhatItCannotWrite) {
  TGbiFile g = six_types();
  // Three mismatches are tried in turn: a block one byte short, a repeat of itself, and a line
  // that claims 9 bytes but holds 3. The sample is rebuilt each time so that the faults do not add
  // up.
  g.sections[1].data.pop_back();
  EXPECT_THROW(write_gbi(g), EPicException);
  g = six_types();
  g.sections[3].dupl_s = 3;
  EXPECT_THROW(write_gbi(g), EPicException);
  g = six_types();
  g.lines[0].n = 9;
  EXPECT_THROW(write_gbi(g), EPicException);
}

// ---- Loading --------------------------------------------------------------------------

TEST_F(GroundSections, LoadsSectionsPaletteAndLines) {
  put("groundbi/a.gbi", write_gbi(six_types()));
  ASSERT_TRUE(grsec_load("groundbi\\a.gbi"));
  EXPECT_TRUE(grsec_ready());
  EXPECT_EQ(grsec_dx, 3);
  EXPECT_EQ(grsec_dy, 2);
  EXPECT_EQ((*grsec_get_pal())[7], 21);
  EXPECT_EQ(grsec[3].mode, 4);
  EXPECT_EQ(grsec[3].data, nullptr);
  EXPECT_EQ(nproud, 2);
  EXPECT_EQ(proud[0].data, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(gr16layer, nullptr);
  // The sum is 5 for each of the six sections, 1024, and the five stored blocks, 15166 in all. The
  // repeating section adds no block. Closing must bring the counter back to 0.
  EXPECT_EQ(allocated, 6 * 5 + 1024 + 2688 + 1344 + 672 + 5376 + 4032);
  ASSERT_EQ(palregs->size(), 1u);
  EXPECT_EQ((*palregs)[0]->ident, "Terrain");
  EXPECT_EQ((*palregs)[0]->typ, 1);
  grsec_close();
  EXPECT_FALSE(grsec_ready());
  EXPECT_EQ(nproud, 0);
  EXPECT_EQ(allocated, 0);
  EXPECT_TRUE(palregs->empty());
  // A missing file is reported by the return value, not by an exception.
  EXPECT_FALSE(grsec_load("groundbi\\missing.gbi"));
}

TEST_F(GroundSections, PaletteIn555AndZeroedForGbip) {
  foundation::PixForm565 = false;
  TGbiFile g = six_types();
  g.palette[1] = 0xFFFF;
  ASSERT_TRUE(grsec_load_from(write_gbi(g), "a"));
  // In 555 the green loses its lowest bit and the top bit stays clear, so white 0xFFFF becomes
  // 0x7FFF.
  EXPECT_EQ((*grsec_pal)[1], 0x7FFF);
  TGbiFile p;
  p.version = 2;
  p.dx = p.dy = 2;
  // The version-2 file is loaded over the first ground, whose palette was not zero. The zeros
  // below thus show that old entries do not survive, and the 2 x 2 grid still gets four sections,
  // of mode 0.
  ASSERT_TRUE(grsec_load_from(write_gbi(p), "b"));
  for (int i = 0; i < 256; ++i) ASSERT_EQ((*grsec_pal)[std::size_t(i)], 0) << i;
  EXPECT_EQ(grsec.size(), 4u);
  EXPECT_EQ(grsec[0].mode, 0);
}

TEST_F(GroundSections, DamagedFileKeepsThePreviousGroundAndLogs) {
  foundation::PDebugInit({});
  foundation::UseLogsInFinal = true;
  foundation::ForceFlush = true;
  ASSERT_TRUE(grsec_load_from(write_gbi(six_types()), "groundbi\\good.gbi"));
  Load16BitOverride("nothing");  // missing: no change
  // The addresses are kept, not just the values. Finding the same ones afterwards shows that a
  // refused file did not free or rebuild the ground in use.
  const ppal pal = grsec_pal;
  const std::uint8_t* data0 = grsec[0].data.get();
  std::vector<std::uint8_t> bad = write_gbi(six_types());
  bad[20 + 512] = 77;
  put("groundbi/bad.gbi", bad);
  EXPECT_FALSE(grsec_load("groundbi\\bad.gbi"));
  // This file is well formed as a GBI and fails only when its three picture bytes are decoded, so
  // it covers a later stage of loading than the bad type above.
  TGbiFile badpic = six_types();
  badpic.has_picture = true;
  badpic.picture = {1, 2, 3};
  EXPECT_FALSE(grsec_load_from(write_gbi(badpic), "groundbi\\badpic.gbi"));
  EXPECT_EQ(grsec_pal, pal);
  EXPECT_EQ(grsec[0].data.get(), data0);
  EXPECT_EQ(grsec_dx, 3);
  EXPECT_EQ(nproud, 2);
  foundation::ForceFlush = false;
  foundation::UseLogsInFinal = false;
  const std::string log = zarn_testing::read_file(dir_->path() / "debug" /
                                                  ("LOG_" + foundation::ComputerName() + "_grerror.txt"));
  EXPECT_NE(log.find("groundbi\\bad.gbi: section 0 has the unknown type 77"), std::string::npos) << log;
  EXPECT_NE(log.find("groundbi\\badpic.gbi: ground picture"), std::string::npos) << log;
  foundation::PDebugDone();
}

// ---- Pasting --------------------------------------------------------------------------

TEST_F(GroundSections, PastesEveryTypeWithItsResolutionAndDepth) {
  const TGbiFile g = six_types();
  ASSERT_TRUE(grsec_load_from(write_gbi(g), "a"));
  // Repeats the palette rule of six_types, so an expected colour is worked out from the stored
  // byte alone.
  auto pal = [&](std::uint8_t i) { return std::uint16_t(i * 3); };
  const auto& b1 = g.sections[0].data;
  const auto& b2 = g.sections[1].data;
  const auto& b3 = g.sections[2].data;
  const auto& b129 = g.sections[4].data;
  struct Case {
    std::int32_t sx, sy;
    TRect s;
    std::function<std::uint16_t(std::int32_t c, std::int32_t l)> colour;  // at layer (c, l)
    std::function<std::uint16_t(std::int32_t c, std::int32_t l)> depth;
  };
  auto ground = [](std::int32_t, std::int32_t) { return std::uint16_t(32); };
  // Type 1 stores one byte per pixel, type 2 one per two columns (28 * 48 = 1344 bytes), type 3
  // one per two columns and two rows (28 * 24 = 672). In the second case layer pixel (0, 0) comes
  // from byte 4 / 2 + 28 * 2 = 58.
  const Case cases[] = {
      {0, 0, {2, 4, 56, 48}, [&](auto c, auto l) { return pal(b1[std::size_t(2 + c + 56 * (4 + l))]); }, ground},
      {1, 0, {4, 2, 30, 20}, [&](auto c, auto l) { return pal(b2[std::size_t((4 + c) / 2 + 28 * (2 + l))]); }, ground},
      // 1:4 from source row 2: stored row 1 serves layer rows 0 and 1.
      {2, 0, {0, 2, 56, 48}, [&](auto c, auto l) { return pal(b3[std::size_t(c / 2 + 28 * ((2 + l) / 2))]); }, ground},
      // The repetition draws section 0.
      {0, 1, {0, 0, 56, 48}, [&](auto c, auto l) { return pal(b1[std::size_t(c + 56 * l)]); }, ground},
      {1, 1, {6, 8, 40, 30}, [&](auto c, auto l) { return pal(b129[std::size_t(6 + c + 56 * (8 + l))]); },
       [&](auto c, auto l) {
         // Multiplying by 257 puts the water byte in both halves of the word. The mask keeps its
         // top two bits in the high half and its low six bits in the low half. A zero byte gives
         // 32, the same depth as plain ground.
         const std::uint32_t w = b129[2688 + std::size_t(6 + c + 56 * (8 + l))];
         return std::uint16_t(((w * 257) & 0xC03F) + 32);
       }},
  };
  for (const Case& k : cases) {
    // Neither fill value can result from a paste: palette colours go up to 255 * 3 = 765 and
    // pasted depths start at 32. A pixel that still holds one was not drawn.
    clear_layer(layer_, 0xABCD);
    clear_layer_zbuffer(layer_, 7);
    paste(k.sx, k.sy, k.s);
    const std::int32_t w = k.s.Right - k.s.Left, h = k.s.Bottom - k.s.Top;
    for (std::int32_t l = 0; l < h; ++l)
      for (std::int32_t c = 0; c < w; ++c) {
        ASSERT_EQ(px(c, l), k.colour(c, l)) << k.sx << "," << k.sy << " at " << c << "," << l;
        ASSERT_EQ(zx(c, l), k.depth(c, l)) << k.sx << "," << k.sy << " at " << c << "," << l;
      }
    // The first pixel to the right of the target and the first one below it must keep the fill
    // colour.
    EXPECT_EQ(px(w, 0), 0xABCD);
    EXPECT_EQ(px(0, h), 0xABCD);
  }
  // Water at 1:2 is not drawn.
  clear_layer(layer_, 0xABCD);
  clear_layer_zbuffer(layer_, 7);
  paste(2, 1, {0, 0, 56, 48});
  EXPECT_EQ(px(0, 0), 0xABCD);
  EXPECT_EQ(zx(10, 10), 7);
}

TEST_F(GroundSections, DepthOfAWaterByte) {
  TGbiFile g = six_types();
  g.sections[4].data[2688] = 0x85;
  ASSERT_TRUE(grsec_load_from(write_gbi(g), "a"));
  paste(1, 1, {0, 0, 2, 2});
  // 0x85 doubled is 0x8585, the mask leaves 0x8005, and adding 32 gives 0x8025.
  EXPECT_EQ(zx(0, 0), 0x8025);
}

TEST_F(GroundSections, RingLayerWrapsAtItsEdges) {
  ASSERT_TRUE(grsec_load_from(write_gbi(six_types()), "a"));
  const TGbiFile g = six_types();
  player ring = create_zlayer(40, 30, "ring");
  ring->float_begin = true;
  // The ring's origin is column 30 of 40 and row 20 of 30. The 20 x 16 paste crosses both edges:
  // from c = 10 columns continue at 0, and from l = 10 rows do.
  ring->x = 30;
  ring->y = 20;
  clear_layer_rect({0, 0, 40, 30}, ring, 0);
  paste_grsec2layer_clip_univ(ring, 0, 0, {0, 0, 20, 16}, {0, 0, 20, 16});
  for (std::int32_t l = 0; l < 16; ++l)
    for (std::int32_t c = 0; c < 20; ++c) {
      const std::uint16_t want = std::uint16_t(g.sections[0].data[std::size_t(c + 56 * l)] * 3);
      ASSERT_EQ(ring->line((20 + l) % 30)[(30 + c) % 40], want) << c << "," << l;
    }
  kill_layer(ring);
}

TEST_F(GroundSections, RedrawRectangleFollowsTheView) {
  ASSERT_TRUE(grsec_load_from(write_gbi(six_types()), "a"));
  const TGbiFile g = six_types();
  // View origin (-56, -96): view (0, 0) is section (0, 0) pixel (0, 0).
  world::mvr.x = -56;
  world::mvr.y = -96;
  clear_layer(layer_, 0);
  // The rectangle spans the section borders at x = 56 and y = 48, so one call must draw parts of
  // four sections. View point (62, 54) is pixel (6, 6) of section (1, 1).
  grsec_draw_rect2(layer_, {50, 40, 64, 56});
  EXPECT_EQ(px(50, 40), g.sections[0].data[50 + 56 * 40] * 3);
  EXPECT_EQ(px(56, 40), g.sections[1].data[0 + 28 * 40] * 3);           // section (1, 0)
  EXPECT_EQ(px(50, 48), g.sections[0].data[50] * 3);                    // (0, 1) repeats (0, 0)
  EXPECT_EQ(px(62, 54), g.sections[4].data[6 + 56 * 6] * 3);            // (1, 1)
  EXPECT_EQ(px(48, 40), 0);
  // The right edge at 64 is exclusive, so this pixel keeps the clear colour.
  EXPECT_EQ(px(64, 40), 0);
}

TEST_F(GroundSections, GroundPictureGivesTheColours) {
  TGbiFile g = six_types();
  g.has_picture = true;
  g.picture = png_of(100, 60, 5);  // covers section columns 0..1, rows 0..1 in part
  ASSERT_TRUE(grsec_load_from(write_gbi(g), "a"));
  ASSERT_NE(gr16layer, nullptr);
  EXPECT_EQ(gr16layer->dx, 100);
  clear_layer(layer_, 0x1111);
  paste(1, 1, {0, 0, 56, 48});  // picture columns 56..99 of rows 48..59
  for (std::int32_t l = 0; l < 12; ++l)
    for (std::int32_t c = 0; c < 44; ++c) ASSERT_EQ(px(c, l), gr16layer->line(48 + l)[56 + c]) << c << "," << l;
  // Beyond the picture the section's own palette colours are not used instead; the pixel keeps
  // what was there.
  EXPECT_EQ(px(44, 0), 0x1111);  // beyond the picture
  EXPECT_EQ(px(0, 12), 0x1111);
  // The depth still comes from the section's water bytes, even at column 44 where the picture has
  // ended and no colour was written.
  EXPECT_EQ(zx(44, 20), std::uint16_t(((std::uint32_t(g.sections[4].data[2688 + 44 + 56 * 20]) * 257) & 0xC03F) + 32));
  // The PNG's first pixel (5, 18, 31) in 565.
  EXPECT_EQ(gr16layer->line(0)[0], ((5 >> 3) << 11) | ((18 >> 2) << 5) | (31 >> 3));
}

TEST_F(GroundSections, OverrideLoadsOncePerName) {
  ASSERT_TRUE(grsec_load_from(write_gbi(six_types()), "groundbi\\a.gbi"));
  put("snow.png", png_of(8, 4, 1));
  // The layer log may be null, so the count is guarded here and compared only when the log exists.
  const std::size_t live = llog ? llog->Items().size() : 0;
  Load16BitOverride("snow");
  ASSERT_NE(gr16layer, nullptr);
  EXPECT_EQ(LastPNGOverride, "snow");
  // The second call with the same name must not load the picture again; the live count below would
  // otherwise grow by more than one.
  Load16BitOverride("snow");
  EXPECT_EQ(LastPNGOverride, "snow");
  if (llog) {
    EXPECT_EQ(llog->Items().size(), live + 1);  // one picture kept
  }
  // The file's own override is looked up beside it.
  put("groundbi/a.gbi.png", png_of(4, 4, 2));
  put("groundbi/a.gbi", write_gbi(six_types()));
  ASSERT_TRUE(grsec_load("groundbi\\a.gbi"));
  EXPECT_EQ(LastPNGOverride, "groundbi\\a.gbi");
  // The width tells the pictures apart: 4 for the one beside the ground file, 8 for the earlier
  // one. The remembered name carries no .png ending.
  EXPECT_EQ(gr16layer->dx, 4);
}

TEST_F(GroundSections, WaterLookups) {
  ASSERT_TRUE(grsec_load_from(write_gbi(six_types()), "a"));
  const TGbiFile g = six_types();
  struct Case {
    std::int32_t x, y;
    std::uint8_t want;
  } cases[] = {
      {-56 + 56 + 3, -96 + 48 + 4, g.sections[4].data[2688 + 3 + 56 * 4]},  // section (1, 1)
      {-56, -96, 0},           // section (0, 0), type 1
      {-56 + 5, -96 + 50, 0},  // type 4 repeating a section without water
      {-60, -96, 0},           // left of the grid
      {-56 + 56 * 3, -96, 0},  // right of it
  };
  for (const Case& c : cases) EXPECT_EQ(grsec_get_water_xy(c.x, c.y), c.want) << c.x << "," << c.y;
  // Point (0, 0) lies in section (1, 2): below the grid of two rows.
  EXPECT_EQ(rect2grsecrect({56, 96, 57, 97}), (TRect{1, 2, 2, 3}));
  EXPECT_EQ(grsec2rect(1, 2), (TRect{56, 96, 112, 144}));
}

// ---- Animated ground ------------------------------------------------------------------

std::vector<std::uint8_t> bmp8(std::int32_t w, std::int32_t h, std::uint8_t seed) {
  // BMP rows are padded to a multiple of four bytes, so a width of 6 gives a stride of 8. The
  // pixel values count r * w + c and leave the padding at 0.
  const std::int32_t stride = (w + 3) & ~3;
  std::vector<std::uint8_t> f(54 + 1024 + std::size_t(stride * h));
  f[0] = 'B';
  f[1] = 'M';
  put32(f, 2, std::int32_t(f.size()));
  put32(f, 10, 54 + 1024);
  put32(f, 14, 40);
  put32(f, 18, w);
  // A positive height means that the bottom row is stored first, so row r of the loop counts from
  // the bottom of the image.
  put32(f, 22, h);
  f[26] = 1;
  f[28] = 8;
  for (std::int32_t r = 0; r < h; ++r)
    for (std::int32_t c = 0; c < w; ++c) f[54 + 1024 + std::size_t(r * stride + c)] = std::uint8_t(seed + r * w + c);
  return f;
}

TEST(BmpReader, ReadsEveryDepthAndRefusesDamage) {
  // 24 bits from the screenshot writer: rows stored bottom up.
  std::vector<std::uint8_t> bgr(3 * 2 * 3);
  for (std::size_t i = 0; i < bgr.size(); ++i) bgr[i] = std::uint8_t(i * 10);
  const TBmpImage b24 = read_bmp(EncodeBmp24(bgr, 3, 2), "s.bmp");
  EXPECT_EQ(b24.width, 3);
  EXPECT_EQ(b24.bits, 24);
  // A row is 9 bytes. The encoder stores the rows in the order given and the reader returns the
  // top one first, so the two halves change places.
  std::vector<std::uint8_t> top_first(bgr.begin() + 9, bgr.end());
  top_first.insert(top_first.end(), bgr.begin(), bgr.begin() + 9);
  EXPECT_EQ(b24.bgr, top_first);
  // 8 bits: indexes, the top row first.
  const TBmpImage b8 = read_bmp(bmp8(3, 2, 10), "e.bmp");
  EXPECT_EQ(b8.indexes, (std::vector<std::uint8_t>{13, 14, 15, 10, 11, 12}));
  // 16 and 32 bits, top down.
  std::vector<std::uint8_t> f16 = bmp8(2, 1, 0);
  // Dropping the palette moves the pixel data to offset 54, and two pixels of 16 bits take 4
  // bytes. The height of -1 marks the rows as stored top down.
  f16.resize(54 + 4);
  put32(f16, 10, 54);
  put32(f16, 22, -1);
  f16[28] = 16;
  f16[54] = 0x1F;  // blue 31
  f16[55] = 0x00;
  f16[56] = 0x00;
  f16[57] = 0x7C;  // red 31
  // The 16-bit pixels are read as 555, and the full five-bit value 31 widens to 255.
  EXPECT_EQ(read_bmp(f16, "p.bmp").bgr, (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255}));
  std::vector<std::uint8_t> f32 = f16;
  f32.resize(54 + 8);
  f32[28] = 32;
  for (int i = 0; i < 8; ++i) f32[54 + std::size_t(i)] = std::uint8_t(i + 1);
  // The fourth byte of each 32-bit pixel is dropped, here 4 and 8.
  EXPECT_EQ(read_bmp(f32, "p.bmp").bgr, (std::vector<std::uint8_t>{1, 2, 3, 5, 6, 7}));
  // Damage.
  const std::vector<std::uint8_t> good = bmp8(5, 3, 0);
  // Rows of 5 pixels are stored in 8 bytes, so the last cuts remove only padding, and they must be
  // refused as well.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(read_bmp(std::span(good).first(n), "cut.bmp"), EPicException) << n;
  std::vector<std::uint8_t> bad = good;
  // Offset 30 holds the compression field; a nonzero value is refused here. The two cases below
  // set the width to 0 and place the pixel data at the very end of the file.
  put32(bad, 30, 1);
  EXPECT_THROW(read_bmp(bad, "rle.bmp"), EPicException);
  bad = good;
  put32(bad, 18, 0);
  EXPECT_THROW(read_bmp(bad, "zero.bmp"), EPicException);
  bad = good;
  put32(bad, 10, std::int32_t(good.size()));
  EXPECT_THROW(read_bmp(bad, "off.bmp"), EPicException);
}

TEST_F(GroundSections, AnimatedGroundLoadsNumberedFrames) {
  put("anim/fire0000.bmp", bmp8(6, 4, 0));
  std::vector<std::uint8_t> bgr(5 * 3 * 3, 0xFF);
  put("anim/fire0001.bmp", EncodeBmp24(bgr, 5, 3));
  put("anim/fire0002.bmp", bmp8(2, 2, 0));
  put("anim/fire0004.bmp", bmp8(2, 2, 0));  // after a gap: not loaded
  // Loading starts from the numbered name and counts up. Frames may differ in size and depth;
  // base_dx and base_dy come from the first one.
  animground_add(3, "anim\\fire0000.bmp", 100, 200);
  const tanimground* a = animground[3];
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->frames, 3);
  EXPECT_EQ(a->base_dx, 6);
  EXPECT_EQ(a->base_dy, 4);
  EXPECT_EQ(a->base_x, 100);
  EXPECT_EQ(a->base_y, 200);
  ASSERT_NE(a->items[0].src_image256, nullptr);
  // The image's top row is the last one in the file, r = 3, so its second pixel is 3 * 6 + 1 = 19.
  EXPECT_EQ(a->items[0].src_image256->surface[1], 19);  // stored row 0 is the top row
  ASSERT_NE(a->items[1].src_image, nullptr);
  EXPECT_EQ(a->items[1].src_image->line(2)[4], 0xFFFF);
  EXPECT_EQ(a->items[3].src_image256, nullptr);
  // At most 17 frames.
  for (int n = 0; n < 20; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "anim/smoke%04d.bmp", n);
    put(name, bmp8(2, 2, 0));
  }
  animground_add(0, "anim\\smoke0000.bmp", 0, 0);
  EXPECT_EQ(animground[0]->frames, 17);
  // The file exists, since twenty were written, so the refusal comes from the frame index: 0 to 16
  // are the valid ones.
  EXPECT_FALSE(animground_loaditem("anim\\smoke0017.bmp", 0, 17));
  // A name without a dot loads nothing; frames stay.
  animground[0]->basefile = "nodot";
  animground_update(0);
  EXPECT_EQ(animground[0]->frames, 17);
  // A damaged frame ends the frames.
  put("anim/bad0000.bmp", bmp8(2, 2, 0));
  // The file has the BM signature but ends after three bytes. The reader's failure must not escape
  // animground_add, and frame 0 stays loaded.
  put("anim/bad0001.bmp", {'B', 'M', 0});
  animground_add(8, "anim\\bad0000.bmp", 0, 0);
  EXPECT_EQ(animground[8]->frames, 1);
  // Slots 0, 3 and 8 were filled above. After this call they are null, and the pointer a taken
  // earlier must not be used any more.
  animground_kill_all();
  for (const tanimground* s : animground) EXPECT_EQ(s, nullptr);
}

}  // namespace
}  // namespace pictures
