/*
 * Builds small buildings_anim.bin images in memory and checks what the loader makes of them.
 * AnimFile writes the raw fields, phase and sample put records together from them, and the fixture
 * hands the bytes to the reader and looks at the result in the global defbuildings. The building
 * table has to be read first, since the file is checked against its number of buildings. Damaged
 * images are made by patching or cutting the good one, so those tests depend on its exact byte
 * layout. The last test goes through the BUILDINGS_ANIM section and the files on disk instead.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "world/bldanim.h"
#include "world/tests/gameinit_test.h"

namespace {

using namespace gameinit_test;
using world::defbuildings;

// Writes buildings_anim.bin field by field.
struct AnimFile {
  std::string bytes;
  // Low byte first, negative numbers in two's complement: 1234 (0x04D2) becomes D2 04 and -1
  // becomes FF FF.
  void i16(int v) {
    bytes += char(v & 0xFF);
    bytes += char((v >> 8) & 0xFF);
  }
  void i32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes += char((std::uint32_t(v) >> (8 * i)) & 0xFF);
  }
  void ch(char c) { bytes += c; }
  // Takes 6 * 2 + 2 + 8 * 2 = 30 bytes, the size used in the offsets of the damage test. Counting
  // up makes swapped fields visible: for x = 100 the fields run from 100 to 113.
  void point(int x) {  // a point whose fields count up from x
    for (int i = 0; i < 6; ++i) i16(x + i);
    ch(1);
    ch(0);
    for (int i = 0; i < 8; ++i) i16(x + 6 + i);
  }
};

// One phase: `type` 'B' or 'M', and per direction a point count (or none).
void phase(AnimFile& a, int number, char type, const std::vector<int>* counts) {
  a.i16(number);
  a.ch(type);
  a.i16(10 + number);
  a.i16(20 + number);
  a.ch('M');
  a.ch('N');
  a.ch('O');
  a.i16(1234);
  // A zero here ends the point data at once, and the reader then leaves all six directions empty.
  a.ch(counts ? 1 : 0);
  if (counts)
    for (int k : *counts) {
      a.i16(k);
      for (int i = 0; i < k; ++i) a.point(100 * i);
    }
  a.i16(4321);
}

// Two buildings: 1 with a construction phase with points and a main phase
// without; 2 with no phases.
AnimFile sample() {
  // 21 is the highest count the reader accepts, and the zeros in the middle check that an empty
  // direction does not shift the ones after it.
  static const std::vector<int> counts = {2, 0, 1, 0, 0, 21};
  AnimFile a;
  // The file version. It is followed by the number of buildings, then a record for each building.
  a.i32(4);
  a.i16(2);
  a.i16(1);
  a.i16(77);  // anim_cfg_done
  a.i16(1);   // phases 0..1
  phase(a, 0, 'B', &counts);
  phase(a, 1, 'M', nullptr);
  a.i16(7777);
  a.i16(2);
  a.i16(0);
  // The last phase index, not a count: -1 means no phases, as 1 above means two.
  a.i16(-1);
  a.i16(7777);
  a.i16(1111);
  return a;
}

class GameInitAnim : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Gives the table two buildings, the number that sample() announces.
    read_section("BUILDINGS BUILDING 1 BUILDING 2 END_OF_BUILDINGS");
  }
  static bool load(const std::string& bytes) {
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    return world::read_defbuildings_anim_mem(data, "anim.bin");
  }
  // Returns the message of a foundation::Exception. An empty string means that nothing was thrown,
  // whatever load returned; other exception types pass through.
  static std::string load_error(const std::string& bytes) {
    try {
      load(bytes);
    } catch (const foundation::Exception& e) {
      return e.message();
    }
    return {};
  }
  static world::tdefbuilding& b(int n) { return defbuildings.buildings.at(size_t(n)); }
};

TEST_F(GameInitAnim, ReadsPhasesAndPoints) {
  ASSERT_TRUE(load(sample().bytes));
  const world::tdefbuilding& b1 = b(1);
  EXPECT_EQ(b1.anim_cfg_done, 77);
  EXPECT_EQ(b1.nphases, 2);
  // Phase 0 is written with 'B' and phase 1 with 'M', so one of the two counts as construction.
  EXPECT_EQ(b1.build_phases2, 1);
  ASSERT_TRUE(b1.phases[0] && b1.phases[1]);
  EXPECT_FALSE(b1.phases[2]);
  const world::tdbphase& p0 = *b1.phases[0];
  EXPECT_TRUE(p0.build);
  EXPECT_TRUE(p0.main);
  EXPECT_FALSE(p0.working);
  EXPECT_TRUE(p0.occupy);
  EXPECT_EQ(p0.w, 10);
  EXPECT_EQ(p0.o, 20);
  EXPECT_EQ(p0.dirs[0].npoints, 2);
  EXPECT_EQ(p0.dirs[1].npoints, 0) << "an empty direction between full ones";
  EXPECT_EQ(p0.dirs[2].npoints, 1);
  EXPECT_EQ(p0.dirs[5].npoints, 21);
  // Point 1 of the direction was written from x = 100, so each field is checked by its distance
  // from 100.
  const world::tdbpoint& pt = p0.dirs[0].points[1];
  EXPECT_EQ(pt.x, 100);
  EXPECT_EQ(pt.y, 101);
  EXPECT_EQ(pt.z, 102);
  EXPECT_EQ(pt.efect, 103);
  EXPECT_EQ(pt.efstyle, 104);
  EXPECT_EQ(pt.mode, 105);
  EXPECT_TRUE(pt.ifoccupy);
  EXPECT_FALSE(pt.ifworking);
  EXPECT_EQ(pt.i_max, 106);
  EXPECT_EQ(pt.i_min, 107);
  EXPECT_EQ(pt.par1, 108);
  EXPECT_EQ(pt.par6, 113);
  const world::tdbphase& p1 = *b1.phases[1];
  EXPECT_FALSE(p1.build);
  for (int d = 0; d <= 5; ++d) EXPECT_EQ(p1.dirs[d].npoints, 0);
  EXPECT_EQ(b(2).nphases, 0);
  EXPECT_EQ(b(2).build_phases2, 0);

  // Freeing drops the phases and also resets the count, so nphases never speaks of phases that are
  // gone.
  world::FreedefBuildings_anim();
  EXPECT_FALSE(b(1).phases[0]);
  EXPECT_EQ(b(1).nphases, 0);
}

// The 'B' phases are counted wherever they stand: with B, M, B the result is 2, although the last
// of them has index 2. The image has no end marker and loads all the same.
TEST_F(GameInitAnim, TwoConstructionPhasesCountTwo) {
  AnimFile a;
  a.i32(4);
  a.i16(2);
  a.i16(1);
  a.i16(0);
  a.i16(2);
  phase(a, 0, 'B', nullptr);
  phase(a, 1, 'M', nullptr);
  phase(a, 2, 'B', nullptr);
  a.i16(7777);
  a.i16(2);
  a.i16(0);
  a.i16(-1);
  a.i16(7777);
  ASSERT_TRUE(load(a.bytes));
  EXPECT_EQ(b(1).build_phases2, 2);
  EXPECT_EQ(b(1).nphases, 3);
}

TEST_F(GameInitAnim, DamagedFilesAreRefusedAndKeepThePreviousPhases) {
  ASSERT_TRUE(load(sample().bytes));
  const std::string good = sample().bytes;
  // Overwrites one 16-bit field and keeps the length, so the offsets of all other fields stay
  // valid.
  auto patched = [&](size_t at, int v) {
    std::string s = good;
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
    return s;
  };
  // Offsets in the sample: 4 count, 6 building 1, 10 last phase, 12 phase 0,
  // 22 its marker 1234, 25 its first point count.
  const size_t phase1 = 12 + 2 + 1 + 4 + 3 + 2 + 1 + (2 * 6 + (2 + 0 + 1 + 0 + 0 + 21) * 30) + 2;
  const size_t marker7777 = phase1 + 2 + 1 + 4 + 3 + 2 + 1 + 2;
  struct Case {
    std::string bytes, error;
  };
  // One field is damaged per row. The byte in the message is where that field starts, and the
  // index and count rows sit just outside their ranges on both sides.
  const Case cases[] = {
      {patched(4, 3),
       "anim.bin: Building Anim File has different number of entries to buildings.txt . Run Bldedit and "
       "save the building anim file (UGameInit, byte 4)"},
      {patched(6, 2),
       "anim.bin: chyba integrity binarniho sejvu konfigurace animaci budov: building 1 expected, 2 found "
       "(UGameInit, byte 6)"},
      {patched(10, 71), "anim.bin: Range check error: last phase index 71 is outside -1..70 (UGameInit, byte 10)"},
      {patched(10, -2), "anim.bin: Range check error: last phase index -2 is outside -1..70 (UGameInit, byte 10)"},
      {patched(12, 1),
       "anim.bin: chyba integrity binarniho sejvu konfigurace animaci budov: phase 0 expected, 1 found "
       "(UGameInit, byte 12)"},
      {patched(22, 1000),
       "anim.bin: chyba integrity binarniho sejvu konfigurace animaci budov: marker 1234 expected, 1000 found "
       "(UGameInit, byte 22)"},
      {patched(25, 22), "anim.bin: Range check error: point count 22 is outside 0..21 (UGameInit, byte 25)"},
      {patched(25, -1), "anim.bin: Range check error: point count -1 is outside 0..21 (UGameInit, byte 25)"},
      {patched(phase1 - 2, 1),
       "anim.bin: chyba integrity binarniho sejvu konfigurace animaci budov: marker 4321 expected, 1 found "
       "(UGameInit, byte " + std::to_string(phase1 - 2) + ")"},
      {patched(marker7777, 7776),
       "anim.bin: chyba integrity binarniho sejvu konfigurace animaci budov: marker 7777 expected, 7776 found "
       "(UGameInit, byte " + std::to_string(marker7777) + ")"},
  };
  const bool asserts = foundation::assertions_enabled;
  foundation::assertions_enabled = false;  // checked as in the release client
  for (const Case& c : cases) EXPECT_EQ(load_error(c.bytes), c.error);
  // Every cut of the file short of its last marker fails naming what is missing.
  const size_t full = good.size() - 2;  // the end marker is not read
  // Starts at 4 to keep the version whole. The test with rfind at position 0 checks that the
  // message begins with the given text.
  for (size_t n = 4; n < full; ++n) {
    std::string e = load_error(good.substr(0, n));
    EXPECT_EQ(e.rfind("anim.bin: unexpected end of the file, ", 0), 0u) << n << ": " << e;
  }
  EXPECT_EQ(load_error(good.substr(0, 5)),
            "anim.bin: unexpected end of the file, building count missing (UGameInit, byte 4)");
  // The switch is global and has to be put back for the tests that follow.
  foundation::assertions_enabled = asserts;
  EXPECT_TRUE(load(good.substr(0, full))) << "the end marker is not read";
  // None of the failed loads above may have touched the phases of the first good one.
  EXPECT_EQ(b(1).nphases, 2) << "the good phases stay";
  EXPECT_EQ(b(1).phases[0]->dirs[5].npoints, 21);
}

TEST_F(GameInitAnim, CountMustMatchTheBuildingTable) {
  read_section("BUILDINGS BUILDING 41 END_OF_BUILDINGS");
  AnimFile a;
  a.i32(4);
  // The image ends right after the count, so the mismatch has to be reported before any building
  // record is read.
  a.i16(40);
  EXPECT_NE(load_error(a.bytes).find("different number of entries"), std::string::npos);
}

TEST_F(GameInitAnim, SectionLoadsTheFileOfTheRulesFolder) {
  // The words between the section's name and its end are passed over, even though they look like a
  // section of their own.
  const std::string section = lines({"BUILDINGS_ANIM", "anything BUILDINGS 3 END_OF_BUILDINGS", "END_BUILDINGS_ANIM"});
  EXPECT_EQ(section_error(section), "(not a read error) error: missing buildings_anim.bin");

  AnimFile old = sample();
  // Changes the version from 4 to 3. An old file is reported just like a missing one.
  old.bytes[0] = 3;
  put("data/gameinit/buildings_anim.bin", old.bytes);
  EXPECT_EQ(section_error(section), "(not a read error) error: missing buildings_anim.bin") << "version 3";

  put("data/gameinit/buildings_anim.bin", sample().bytes);
  EXPECT_EQ(section_error(section), "");
  EXPECT_EQ(b(1).nphases, 2);
  EXPECT_EQ(foundation::cti_slovo(world::f), foundation::eof_word()) << "the section's words are skipped";

  // Version 4 with five buildings against two in the table. The explicit length of 6 is needed
  // because the zero bytes would otherwise end the string. The error quotes the path, which shows
  // that the skirmish folder was used.
  put("data/skirmish/gameinit/buildings_anim.bin", std::string("\x04\0\0\0\x05\0", 6));
  world::skirmish = true;
  EXPECT_NE(section_error(section).find("data\\skirmish\\gameinit\\buildings_anim.bin: Building Anim File"),
            std::string::npos);

  // The switch is global; cleared, the next read takes the ordinary folder again.
  world::skirmish = false;
  EXPECT_EQ(section_error("BUILDINGS_ANIM words"),
            "Unexpected identifier <end of file> in BUILDINGS_ANIM (at line 1)");
}

}  // namespace
