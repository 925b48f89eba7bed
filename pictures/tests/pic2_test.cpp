// Sprite-set files, TPic and TPicSet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "pictures/u_layer.h"
#include "pictures/u_pic2.h"
#include "pictures/u_pic2_gm.h"
#include "testing/files.h"

namespace {

namespace fs = std::filesystem;
using namespace pictures;
using Bytes = std::vector<std::uint8_t>;

// A valid 2 x 1 stream of each encoding.
Bytes stream_of(char typ) {
  // Other tests count on these bytes: the X stream paints two pixels with palette entry 5, and the
  // A stream holds the colour 0x1234 in bytes 1 and 2, low byte first. A letter outside the list
  // gives an empty stream.
  switch (typ) {
    case 'A': return {0x88, 0x34, 0x12, 0x01};
    case 'E': case 'Q': return {5, 0};
    case 'X': return {0x82, 5};
    case 'S': return {0x82};
    case 'Z': return {0, 0, 0, 0, 0x00, 0x01, 0x07, 0x03};
    case 'T': return {4, 0, 0, 0, 0x01, 0x00, 0x01, 0xFF};
    default: return {};
  }
}

// Builds three frames: a plain one, an empty one, and a copy of the first with extra data. Tests
// count them from 1, so the copy is frame 3.
TGmFile sample(char typ) {
  TGmFile f;
  f.typ = typ;
  TGmFrame a;
  a.dx = 2;
  a.dy = 1;
  a.data = stream_of(typ);
  TGmFrame empty;  // width 0: no pixel data
  empty.dy = 7;
  TGmFrame b = a;
  b.spec = {0xFD, 0xFF, 3, 0, 9, 0, 8, 0};  // offset (-3, 3), one point
  // The offset is stored twice, here and as the first pair in spec (0xFD 0xFF is -3, low byte
  // first). The two must agree, or the file read back would not match this structure.
  b.ox = -3;
  b.oy = 3;
  f.frames = {a, empty, b};
  return f;
}

TEST(GmFile, RoundTripsEveryLetterAndVersion) {
  for (char typ : std::string("AESXZTQ")) {
    // The two low bits of the number pick the flags: bit 0 gives small_version, and bit 1 turns
    // zconverted off. Number 3 is therefore small and unconverted, and it also carries three
    // skipped bytes.
    for (int version = 0; version < 4; ++version) {
      TGmFile f = sample(typ);
      f.small_version = version & 1;
      f.zconverted = !(version & 2);
      if (version == 3) f.skipped = {1, 2, 3};
      const Bytes bytes = gm_write(f);
      TGmFile g;
      // gm_read reports through its returned text, and an empty one means success. ASSERT is
      // needed because the checks below rely on what was read.
      ASSERT_EQ(gm_read(bytes.data(), bytes.size(), nullptr, g), "") << typ << version;
      EXPECT_EQ(g.typ, typ);
      EXPECT_EQ(g.small_version, f.small_version);
      EXPECT_EQ(g.zconverted, f.zconverted);
      EXPECT_EQ(g.skipped, f.skipped);
      ASSERT_EQ(g.frames.size(), 3u);
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g.frames[i].dx, f.frames[i].dx);
        EXPECT_EQ(g.frames[i].dy, f.frames[i].dy);
        EXPECT_EQ(g.frames[i].ox, f.frames[i].ox);
        EXPECT_EQ(g.frames[i].oy, f.frames[i].oy);
        EXPECT_EQ(g.frames[i].spec, f.frames[i].spec);
        EXPECT_EQ(g.frames[i].data, f.frames[i].data);
      }
      // Writing the result again must give the same bytes, which also covers parts of the file
      // that no field comparison names.
      EXPECT_EQ(gm_write(g), bytes);
    }
  }
}

TEST(GmFile, ReadsLowerCaseLetterAndIgnoresSizeOfEmptyFrames) {
  TGmFile f = sample('Z');
  Bytes bytes = gm_write(f);
  bytes[6] = 'z';
  // The empty frame's size field says 99: the next frame starts right behind it.
  const std::size_t empty_size_at = 9 + (2 + 2 + 2 + 4 + 8) + 2 + 4;
  bytes[empty_size_at] = 99;
  TGmFile g;
  ASSERT_EQ(gm_read(bytes.data(), bytes.size(), nullptr, g), "");
  EXPECT_EQ(g.typ, 'Z');
  // If the 99 were believed, reading would run past the end or start frame 3 in the wrong place,
  // so the intact stream proves that it was skipped.
  EXPECT_EQ(g.frames[2].data, stream_of('Z'));
}

TEST(GmFile, RefusesDamagedFiles) {
  struct Case {
    const char* name;
    char typ;
    void (*damage)(Bytes&);
    const char* fault;
  };
  // The offsets follow the same layout: the frame count is at 7, the first frame starts at 9, its
  // size is at 15 and its stream at 19. Setting the top bit of byte 18 makes the 32-bit size
  // negative. A change in the header or in sample() has to be carried over to these numbers.
  const Case cases[] = {
      {"cut header", 'X', [](Bytes& b) { b.resize(5); }, "header is cut short"},
      {"count too large", 'X', [](Bytes& b) { b[7] = 0xFF; b[8] = 0xFF; }, "does not fit in the file"},
      {"extra data of 2 bytes", 'X', [](Bytes& b) { b[9] = 2; }, "frame 1: the extra data is too short"},
      {"negative size", 'X', [](Bytes& b) { b[9 + 2 + 4 + 3] = 0x80; }, "frame 1: the pixel data has a negative size"},
      {"size past the end", 'X', [](Bytes& b) { b[9 + 2 + 4] = 200; }, "frame 1: the pixel data reaches past"},
      {"short X stream", 'X', [](Bytes& b) { b[9 + 2 + 4] = 1; }, "frame 1: the stream ends before"},
      {"Z row table past the data", 'Z', [](Bytes& b) { b[9 + 4] = 0; b[9 + 5] = 3; }, "frame 1: the row table"},
      {"T row offset outside", 'T', [](Bytes& b) { b[9 + 2 + 8] = 40; }, "frame 1: a row offset points outside"},
      {"T row wider than the frame", 'T', [](Bytes& b) { b[9 + 2 + 8 + 6] = 5; }, "frame 1: a row's codes reach past its width"},
      {"cut last frame", 'X', [](Bytes& b) { b.pop_back(); }, "frame 3:"},
  };
  for (const Case& c : cases) {
    TGmFile f = sample(c.typ);
    // Only the last case needs all three frames, since its lost byte must belong to frame 3. The
    // others keep a single frame, so no later one can supply the bytes that the damaged frame
    // lacks.
    f.frames.resize(c.typ == 'X' && std::string(c.name) == "cut last frame" ? 3 : 1);
    Bytes bytes = gm_write(f);
    c.damage(bytes);
    TGmFile g;
    // A part of the text is searched for, so the message may say more, but it has to name the
    // right frame and reason.
    EXPECT_NE(gm_read(bytes.data(), bytes.size(), nullptr, g).find(c.fault), std::string::npos) << c.name;
  }
}

TEST(GmFile, AliasesMustNameFramesOfTheSet) {
  const Bytes bytes = gm_write(sample('X'));
  TGmFile g;
  // Entry i belongs to frame i + 1. A 0 means that the frame has its own picture, and another
  // value names the frame to use instead; 4 is refused because the set has three.
  const std::vector<std::int16_t> outside{0, 4}, negative{-1}, inside{0, 0, 1}, short_table{0};
  EXPECT_NE(gm_read(bytes.data(), bytes.size(), &outside, g).find("frame 2: the frame table"), std::string::npos);
  EXPECT_NE(gm_read(bytes.data(), bytes.size(), &negative, g), "");
  ASSERT_EQ(gm_read(bytes.data(), bytes.size(), &inside, g), "");
  EXPECT_EQ(g.frames[2].alias, 1);
  // The bytes for frame 3 are in the file, yet its pixels and extra data are dropped once the
  // table makes it an alias of frame 1.
  EXPECT_TRUE(g.frames[2].data.empty());
  EXPECT_TRUE(g.frames[2].spec.empty());
  EXPECT_EQ(g.frames[2].ox, -3);  // an alias keeps its own offset
  ASSERT_EQ(gm_read(bytes.data(), bytes.size(), &short_table, g), "");  // missing entries count as 0
  EXPECT_EQ(g.frames[2].data, stream_of('X'));
}

TEST(FrameTable, RoundTripAndSizeCheck) {
  const std::vector<std::int16_t> e{0, 1, 0, 2};
  const Bytes b = fst_write(e);
  // Two bytes of count and four entries of two bytes make 10. The size must match the count
  // exactly, so a single byte more is refused below.
  ASSERT_EQ(b.size(), 10u);
  std::vector<std::int16_t> back;
  ASSERT_EQ(fst_read(b.data(), b.size(), back), "");
  EXPECT_EQ(back, e);
  Bytes longer = b;
  longer.push_back(0);
  EXPECT_NE(fst_read(longer.data(), longer.size(), back), "");
  // The count is signed: these bytes read as -1, which must not be taken for 65535 entries.
  const Bytes negative{0xFF, 0xFF};
  EXPECT_NE(fst_read(negative.data(), negative.size(), back), "");
}

TEST(Palette, CopiesAtMost512EntriesAndZeroesTheRest) {
  tpal pal{};
  // Every entry starts as a non-zero value, so the zeros checked below must come from the reader.
  pal.fill(0xAAAA);
  const Bytes small{1, 2, 3, 4, 5};  // odd: the last byte is a low byte
  ASSERT_EQ(p16_read(small.data(), small.size(), pal), "");
  EXPECT_EQ(pal[0], 0x0201);
  EXPECT_EQ(pal[1], 0x0403);
  EXPECT_EQ(pal[2], 0x0005);
  EXPECT_EQ(pal[3], 0);
  EXPECT_EQ(pal[511], 0);
  // 3000 bytes would be 1500 entries. Only the first 512 may be stored, as the palette has no room
  // for more.
  const Bytes big(3000, 0x11);
  ASSERT_EQ(p16_read(big.data(), big.size(), pal), "");
  EXPECT_EQ(pal[511], 0x1111);
  const Bytes four(4, 1);
  // Four bytes are refused although five were accepted above.
  EXPECT_NE(p16_read(four.data(), four.size(), pal), "");
  tpal q{};
  // The factor 257 puts the index into both bytes, and 255 * 257 = 65535 still fits into 16 bits.
  for (std::size_t i = 0; i < 256; ++i) q[i] = std::uint16_t(i * 257);
  const Bytes w = p16_write(q);
  // Without a count the writer stores 256 entries of two bytes. Reading them back zeroes the upper
  // half, so the whole palette still compares equal.
  ASSERT_EQ(w.size(), 512u);
  tpal r{};
  ASSERT_EQ(p16_read(w.data(), w.size(), r), "");
  EXPECT_EQ(r, q);
}

// Sets read from a folder that stands in for the game archive.
class Sets : public ::testing::Test {
 protected:
  Sets() : dir_("zarn_pic2_") {
    // The global archive is set aside and replaced by one that reads from the temporary folder, so
    // file names given to a set in these tests resolve there.
    old_ = std::move(foundation::GamePak);
    foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", foundation::PakGamePath(dir_.string()), "");
    saved565_ = foundation::PixForm565;
    // In 565 mode loading leaves colours as they are in the file, so tests can compare raw values.
    // The conversion test switches the flag off itself.
    foundation::PixForm565 = true;
  }
  ~Sets() override {
    // This body runs before the members are destroyed, so the archive over the temporary folder is
    // released while dir_ still exists.
    foundation::GamePak = std::move(old_);
    foundation::PixForm565 = saved565_;
  }
  void put(const std::string& name, const Bytes& b) {
    zarn_testing::write_file(dir_ / name, std::string(b.begin(), b.end()));
  }
  zarn_testing::TempFolder dir_;
  std::unique_ptr<foundation::TPak> old_;
  bool saved565_;
};

TEST_F(Sets, GetPicFollowsAliasesAndClampsNumbers) {
  put("s.gmx", gm_write(sample('X')));
  put("s.fst", fst_write({0, 0, 1}));
  TPicSet set("s.gmx", "s.fst");
  ASSERT_TRUE(set.ready);
  EXPECT_EQ(set.Fname, "s.gmx");
  EXPECT_EQ(set.GetPics_count(), 3);
  EXPECT_EQ(set.GetPic(-1), nullptr);
  EXPECT_FALSE(set.GetPic(0)->ready);
  EXPECT_EQ(set.GetPic(3), set.GetPic(1));  // alias
  // The number is first cut to 3, the last frame, and then its alias is followed to frame 1.
  EXPECT_EQ(set.GetPic(99), set.GetPic(1));  // past the end: the last frame, an alias
  // GetPic would go on to frame 1, so the alias entry itself can be seen only in pics_list. It has
  // no data but keeps its own offset.
  EXPECT_EQ(set.pics_list[3]->size, 0);
  EXPECT_EQ(set.pics_list[3]->ox, -3);
  // Width 0 does not make a frame unusable: it is ready and keeps its height, while the picture at
  // number 0 is not ready.
  EXPECT_TRUE(set.GetPic(2)->ready);  // the empty frame
  EXPECT_EQ(set.GetPic(2)->dy, 7);
}

TEST_F(Sets, DamagedFilesLeaveTheSetNotReady) {
  Bytes bad = gm_write(sample('X'));
  // One byte is missing from frame 3, and that makes the whole set unusable: frames 1 and 2 are
  // not kept either.
  bad.resize(bad.size() - 1);
  put("bad.gmx", bad);
  TPicSet a("bad.gmx", "");
  EXPECT_FALSE(a.ready);
  EXPECT_EQ(a.GetPics_count(), 0);
  EXPECT_EQ(a.Fname, "unknow");
  EXPECT_NE(a.fault.find("frame 3"), std::string::npos);

  put("good.gmx", gm_write(sample('X')));
  // The count says 3 entries, which needs 8 bytes, but only one entry follows.
  put("bad.fst", {3, 0, 0, 0});
  TPicSet b("good.gmx", "bad.fst");
  EXPECT_FALSE(b.ready);
  EXPECT_NE(b.fault.find("does not fit its count"), std::string::npos);

  // This table is well formed by itself. It fails only against the set, which has no frame 7.
  put("far.fst", fst_write({7}));
  TPicSet c("good.gmx", "far.fst");
  EXPECT_FALSE(c.ready);

  TPicSet missing("none.gmx", "none.fst");
  EXPECT_FALSE(missing.ready);
  // A missing file leaves the set not ready without a fault text, so fault tells a damaged file
  // from an absent one. With no frames, all numbers above 0 are cut to picture 0.
  EXPECT_EQ(missing.fault, "");
  EXPECT_EQ(missing.GetPic(5), missing.GetPic(0));
}

TEST_F(Sets, OldZBufferLoadsAndDoubleLoadingAsserts) {
  TGmFile f = sample('Z');
  f.zconverted = false;
  put("old.gmz", gm_write(f));
  TPicSet set("old.gmz", "");
  EXPECT_TRUE(set.ready);
  EXPECT_FALSE(set.Fzbufferconverted);
  EXPECT_EQ(set.typ, 'Z');
  // The constructor has already loaded the file, so a second load into the same set must raise an
  // error instead of replacing the frames.
  try {
    set.load_picfile("old.gmz");
    FAIL();
  } catch (const foundation::Exception& e) {
    // rfind with position 0 tests for a prefix, so whatever follows the unit name in the message
    // is not compared.
    EXPECT_EQ(e.message().rfind("TPicSet.load_picfile double loading - old.gmz (U_pic2", 0), 0u) << e.message();
  }
}

TEST_F(Sets, ConvertsPalettesAndAlphaFramesOnceIn555) {
  foundation::PixForm565 = false;
  tpal p{};
  p[0] = 0xFFFF;
  p[1] = 0x07E0;  // pure green
  p[300] = 0x1234;
  // All 512 entries are written, because the default of 256 would drop entry 300 and with it the
  // check of the upper half.
  put("c.p16", p16_write(p, 512));
  tpal* pal = TPICSET__load_palfile("c.p16");
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ((*pal)[0], 0x7FFF);
  EXPECT_EQ((*pal)[1], 0x03E0);
  EXPECT_EQ((*pal)[300], 0x1234);  // the fog half is not converted
  TPICSET__unload_palfile(pal);
  EXPECT_EQ(pal, nullptr);
  EXPECT_EQ(TPICSET__load_palfile("none.p16"), nullptr);

  put("a.gma", gm_write(sample('A')));
  // Frame 3 is an alias of frame 1, so a conversion that ran once per frame number would reach the
  // same pixels twice.
  put("a.fst", fst_write({0, 0, 1}));
  TPicSet set("a.gma", "a.fst");
  ASSERT_TRUE(set.ready);
  const std::uint8_t* d = set.GetPic(1)->data();
  const std::uint16_t c = std::uint16_t(d[1] | d[2] << 8);
  // One conversion turns 0x1234 into 0x0914. A second would give 0x0494, so the comparison also
  // shows that the pixels were converted only once.
  EXPECT_EQ(c, (0x1234 & 31) | ((0x1234 & 0xFFC0) >> 1));
}

TEST_F(Sets, PointRecordsReadUpToTheEnd) {
  put("s.gmx", gm_write(sample('X')));
  TPicSet set("s.gmx", "");
  const TPic* pic = set.GetPic(3);
  const std::uint8_t* p = pic->get_spec();
  std::int16_t x, y;
  // Each call reads four bytes as two signed numbers and moves p on. The 8 bytes hold two records,
  // the offset and one point, so the third call has to throw instead of reading past the end.
  pic->read_oxoy(p, x, y);
  EXPECT_EQ(x, -3);
  EXPECT_EQ(y, 3);
  pic->read_oxoy(p, x, y);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 8);
  EXPECT_THROW(pic->read_oxoy(p, x, y), foundation::Exception);
  const std::uint8_t* none = nullptr;
  // A frame without extra data hands out no records: a null pointer gives 0 and stays null, so
  // callers need no test of their own.
  pic->read_oxoy(none, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(none, nullptr);
}

TEST_F(Sets, TFramesReplaceOnlyTheVisiblePartByBackground) {
  // 3 x 2 frame: row 0 takes background pixels 1, 0, 2 of its cut
  // rectangle; row 1 skips one pixel, then takes pixel 0, then an index
  // outside the cut rectangle (left as it is).
  TGmFile f;
  f.typ = 'T';
  TGmFrame fr;
  fr.dx = 3;
  fr.dy = 2;
  fr.data = {8, 0, 0, 0, 14, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0x01, 0xFF, 0, 0, 0xF0, 0x0F};
  f.frames = {fr};
  put("w.gmt", gm_write(f));
  TPicSet set("w.gmt", "");
  ASSERT_TRUE(set.ready);
  // This matches 3 x 2 pixels of two bytes each, the size of the background cut for the whole
  // frame.
  EXPECT_EQ(set.tr_size, 12);
  player l = create_layer(8, 4, "t");
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) l->line(r)[c] = std::uint16_t(r * 16 + c);
  // Whole frame at (2, 1): cut rectangle 3 x 2, background row-major.
  set.GetPic(1)->draw_pic_tr(l, 2, 1);
  EXPECT_EQ(l->line(1)[2], 0x13);
  // Index 0 is the pixel at (2, 1), which the frame's first pixel has already overwritten with
  // 0x13. Getting the old 0x12 shows that the background is copied before drawing starts.
  EXPECT_EQ(l->line(1)[3], 0x12);
  EXPECT_EQ(l->line(1)[4], 0x14);
  EXPECT_EQ(l->line(2)[2], 0x22);
  EXPECT_EQ(l->line(2)[3], 0x12);
  EXPECT_EQ(l->line(2)[4], 0x24);
  // At (-1, 0) only columns 0..1 are visible: cut 2 x 2 from (0, 0).
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) l->line(r)[c] = std::uint16_t(r * 16 + c);
  set.GetPic(1)->draw_pic_tr(l, -1, 0);
  EXPECT_EQ(l->line(0)[0], 0x00);  // index 0
  // Indices count within the visible cut, whose width is now 2, so index 2 is the first pixel of
  // its second line. In the full cut of width 3 the same index was the last pixel of the first
  // line.
  EXPECT_EQ(l->line(0)[1], 0x10);  // index 2 of a 2-wide cut
  EXPECT_EQ(l->line(1)[0], 0x00);  // index 0
  EXPECT_EQ(l->line(1)[1], 0x11);  // outside the cut: untouched
  EXPECT_EQ(l->line(0)[2], 0x02);
  kill_layer(l);
}

TEST_F(Sets, DrawModesCheckTheirTargets) {
  put("s.gmx", gm_write(sample('X')));
  TPicSet set("s.gmx", "");
  tpal pal{};
  pal[5] = 0x1234;
  player l = create_layer(8, 2, "t");
  // The frame's two pixels both use palette entry 5, so they land in columns 1 and 2.
  set.draw_pic(l, 1, 0, 1, &pal);
  EXPECT_EQ(l->line(0)[1], 0x1234);
  EXPECT_EQ(l->line(0)[2], 0x1234);
  set.draw_pic(l, 1, 0, 0, &pal);          // picture 0 draws nothing
  set.draw_pic(l, 1, 0, 0xFFFF, &pal);     // -1 as a 16-bit number
  set.draw_pic(l, 1, 0, 1, nullptr);       // no palette for an indexed frame
  try {
    set.draw_picz(l, 0, 0, 1, &pal, 0);
    FAIL();
  } catch (const foundation::Exception& e) {
    EXPECT_EQ(e.message().rfind("TPic.draw_picz: dest_layer no zbuffer", 0), 0u);
  }
  player z = create_zlayer(8, 2, "z");
  // Both results start at 7 so that a reset can be seen: dp must be 0 even though the call ends in
  // an exception.
  std::int32_t dp = 7, ndp = 7;
  try {
    set.draw_picz_v(z, 0, 0, 1, &pal, 0, dp, ndp);
    FAIL();
  } catch (const foundation::Exception& e) {
    EXPECT_EQ(e.message().rfind("TPic.draw_picz_v: unknow typ=X", 0), 0u);
  }
  EXPECT_EQ(dp, 0);
  put("z.gmz", gm_write(sample('Z')));
  TPicSet zs("z.gmz", "");
  // Mode 4 is accepted and 5 is the first refused. The Z set is needed because the check of the
  // frame type would otherwise be met with an X frame.
  zs.draw_picz_up(z, 0, 0, 1, &pal, 0, 0, 4);
  try {
    zs.draw_picz_up(z, 0, 0, 1, &pal, 0, 0, 5);
    FAIL();
  } catch (const foundation::Exception& e) {
    EXPECT_EQ(e.message().rfind("TPic.draw_picup: unknow mode=5", 0), 0u);
  }
  kill_layer(z);
  kill_layer(l);
}

TEST_F(Sets, LiveSetsAreListed) {
  // Only the difference counts, since other sets may be alive. The inner block ends the set's life
  // before the second check.
  const std::size_t before = u_pic2_live_sets();
  {
    TPicSet a("", "", 1);
    EXPECT_EQ(u_pic2_live_sets(), before + 1);
  }
  EXPECT_EQ(u_pic2_live_sets(), before);
}

}  // namespace
