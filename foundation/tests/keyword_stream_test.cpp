/*
 * Checks that a stream of numbered keywords, numbers, strings and packed records reads back as it
 * was written, in a text form and two binary forms. Writers and readers are free functions working
 * on the global SaveLoadUtils and BinFiles, so a test sets SaveLoadUtils.bin, opens a stream, then
 * writes or reads in a fixed order. memory_stream runs a writer and returns its bytes, which
 * openrd_memory can feed to the readers. The fixture points the game folder at a temporary
 * directory and resets the stream state around each test. Other tests pin exact bytes, error
 * messages and what is left after a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/text.h"
#include "foundation/ubinfiles.h"
#include "foundation/usaveloadutils.h"
#include "platform/fs.h"
#include "testing/files.h"

namespace {

using namespace foundation;
namespace fs = std::filesystem;

// Replaces the process-wide packs and game folder for one test; TearDown puts the old ones back,
// so later tests in the same program find them unchanged. As a member, root_ is destroyed after
// TearDown, when the global paths have already been restored.
class KeywordStream : public ::testing::Test {
 protected:
  void SetUp() override {
    usaveloadutils_reset();
    fs::create_directories(root_ / "Save");
    fs::create_directories(root_ / "Faces");
    old_game_dir_ = platform::game_dir();
    platform::set_game_dir(root_.string());
    // The game folder is the main layer, as beside an installed game.
    old_game_pak_ = std::move(GamePak);
    old_face_pak_ = std::move(FacePak);
    GamePak = std::make_unique<TPak>("GamePak", PakGamePath(root_.string()), "");
    FacePak = std::make_unique<TPak>("FacePak", PakGamePath((root_ / "Faces").string()), "");
  }
  void TearDown() override {
    usaveloadutils_reset();
    GamePak = std::move(old_game_pak_);
    FacePak = std::move(old_face_pak_);
    platform::set_game_dir(old_game_dir_);
  }
  std::string get(const std::string& rel) {
    std::ifstream in(root_ / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Bytes of a stream written in memory by `body` (closewr included).
  std::string memory_stream(bool binary, const std::string& name, const std::function<void()>& body) {
    // The form is chosen before opening, and the flag stays set after the return. A test that goes
    // on to read the bytes in another form has to set it again.
    SaveLoadUtils.bin = binary;
    openwr_memory(name);
    body();
    closewr();
    return stream_output();
  }
  zarn_testing::TempFolder root_{"zarn_kws_"};
  std::string old_game_dir_;
  std::unique_ptr<TPak> old_game_pak_, old_face_pak_;
};

// Returns the message of a foundation Exception, or the marker "(no error)" that callers compare
// against. Exceptions of unrelated types pass through and fail the test.
std::string exception_text(const std::function<void()>& body) {
  try {
    body();
  } catch (const Exception& e) {
    return e.message();
  }
  return "(no error)";
}

// Holds spaces, quotes and ampersands, one of them as the last character, so the text form must
// keep such characters apart from its own delimiters.
const std::string kAwkward = "two words & \"quotes\" &";

// One record of every kind, written and then read in the same order.
void write_all_kinds() {
  wrcln(1);
  ind();
  wrc(3);
  wri(-5);
  // The magnitude of this value does not fit in int32_t, so a text reader that parses the digits
  // as a positive number and then negates them would overflow.
  wri(std::numeric_limits<int32_t>::min());
  wrr(3.25);
  // One third has no finite binary or decimal form. The reader's exact comparison therefore holds
  // only if the text form carries enough digits to restore the same double.
  wrr(1.0 / 3);
  wrr(-1e300);
  wrr(0.0);
  ln();
  wrc(17);
  wrh(255, 4);
  wrh(-1, 8);
  wrh(0, 0);
  wrl(true);
  wrl(false);
  ln();
  wrs("plain");
  wrs("");
  wrs(kAwkward);
  wrs("Xyz");
  begs();
  addch('P');
  addv(0);
  // 61 is the largest value packed as one character; 62 is the first to need the three-character
  // form, "#3E".
  addv(61);
  addv(62);
  addv(255);
  addp('t', 17);
  ends();
  unind();
  wrcln(2);
}

// The stream is read by position, so this must mirror write_all_kinds call for call. ln, ind and
// unind have no counterpart here because they add no value to read. A mismatch in one kind would
// shift the records after it.
void read_all_kinds() {
  EXPECT_EQ(rdc(), 1);
  EXPECT_EQ(rdc(), 3);
  EXPECT_EQ(rdi(), -5);
  EXPECT_EQ(rdi(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(rdr(), 3.25);
  EXPECT_EQ(rdr(), 1.0 / 3);
  EXPECT_EQ(rdr(), -1e300);
  EXPECT_EQ(rdr(), 0.0);
  EXPECT_EQ(rdc(), 17);
  EXPECT_EQ(rdh(), 255);
  EXPECT_EQ(rdh(), -1);
  EXPECT_EQ(rdh(), 0);
  EXPECT_TRUE(rdl());
  EXPECT_FALSE(rdl());
  EXPECT_EQ(rds(), "plain");
  EXPECT_EQ(rds(), "");
  EXPECT_EQ(rds(), kAwkward);
  // rdch takes the whole string "Xyz" and returns its first character; the packed record that
  // follows could not be read if "yz" were left behind.
  EXPECT_EQ(rdch(), 'X');
  begr();
  EXPECT_EQ(getch(), 'P');
  EXPECT_EQ(getv(), 0);
  EXPECT_EQ(getv(), 61);
  EXPECT_EQ(getv(), 62);
  EXPECT_EQ(getv(), 255);
  EXPECT_EQ(getch(), 't');
  EXPECT_EQ(getv(), 17);
  EXPECT_TRUE(endr());
  EXPECT_EQ(rdc(), 2);
  // Asked twice because the end must be repeatable: a reader looping until kEndOfStream may ask
  // again.
  EXPECT_EQ(rdc(), kEndOfStream);
  EXPECT_EQ(rdc(), kEndOfStream);
}

TEST_F(KeywordStream, EveryFormReadsBackWhatItWrote) {
  // Three names cover text, short-string binary and long-string binary. The lower-case folder and
  // backslashes must still lead to the Save directory, which the checks after the loop open
  // directly.
  for (const char* name : {"save\\state.txt", "save\\map.bin", "Save\\map.BIN2"}) {
    SCOPED_TRACE(name);
    SaveLoadUtils.bin = std::string(name).find(".txt") == std::string::npos;
    openwr(name);
    write_all_kinds();
    closewr();
    openrd(name);
    read_all_kinds();
    closerd();
  }
  // Keyword 1 is written by name and ended by a CR LF, then ind shifts the next line by two
  // spaces. 16 + 2 + 2 + 4 + 9 characters make the 33 compared.
  EXPECT_EQ(get("Save/state.txt").substr(0, 33), "MAIN_DEFINITIONS\r\n  SIZE -5 -2147");
  EXPECT_EQ(get("Save/map.bin").back(), '\xFF');
}

TEST_F(KeywordStream, TextKeywordsIgnoreLetterCase) {
  SaveLoadUtils.bin = false;
  openrd_memory("k.txt", "unit Unit UNIT area_extra Main_Definitions FOO \"\"");
  // An unknown word and an empty quoted string both give 0, which stays distinct from 255 at the
  // end of the stream.
  for (int expected : {17, 17, 17, 245, 1, 0, 0, 255, 255}) EXPECT_EQ(rdc(), expected);
  EXPECT_EQ(which_ident(std::string(1, '\0')), 255);
}

// The binary form stores a keyword as its number, so moving a table entry would change the meaning
// of streams already written.
TEST_F(KeywordStream, KeywordTableKeepsItsNumbers) {
  EXPECT_EQ(cidents[1], "MAIN_DEFINITIONS");
  EXPECT_EQ(cidents[17], "UNIT");
  EXPECT_EQ(cidents[198], "SMALL_VERSION");
  EXPECT_EQ(cidents[245], "AREA_EXTRA");
  // Keywords are matched without regard to case, so two entries differing only in case would be
  // ambiguous; the set would then end up smaller than kIdentCount.
  std::set<std::string> folded;
  for (int i = 1; i <= kIdentCount; ++i) {
    folded.insert(upper(cidents[size_t(i)]));
    EXPECT_EQ(which_ident(lower(cidents[size_t(i)])), i) << cidents[size_t(i)];
  }
  EXPECT_EQ(folded.size(), size_t(kIdentCount));
}

TEST_F(KeywordStream, BinaryFormLaysOutLittleEndian) {
  std::string b = memory_stream(true, "x.bin", [] {
    wrc(17);
    wri(-2);
    wrr(1.0);
    wrl(true);
    wrh(0x1234, 8);
    wrs("ab");
    ln();
    ind();
  });
  // ln and ind leave no bytes, and closewr adds the final FF. The sum is 1 + 4 + 8 + 1 + 4 + 3 + 1
  // = 22; the length is given explicitly because the literal contains zero bytes.
  EXPECT_EQ(b, std::string("\x11" "\xFE\xFF\xFF\xFF" "\0\0\0\0\0\0\xF0\x3F" "\x01" "\x34\x12\0\0" "\x02" "ab" "\xFF", 22));

  bin_open_output_memory("w.bin");
  bwrws(u"\u00e9z");
  bwrs2("q");
  bin_close_output_file();
  // The wide string is preceded by a two-byte length counted in bytes, 4 for two UTF-16 units,
  // while bwrs2 writes a four-byte length.
  EXPECT_EQ(BinFiles.Stream.bytes(), std::string("\x04\x00\xE9\x00z\x00" "\x01\0\0\0q", 11));
  bin_open_input_memory("w.bin", BinFiles.Stream.bytes());
  EXPECT_EQ(brdws(), u"\u00e9z");
  // Set by hand because the second string was written with a four-byte length although the name
  // ends in .bin.
  BinFiles.useBin2 = true;
  EXPECT_EQ(brds(), "q");
  EXPECT_TRUE(bin_input_at_end());
}

// The short form has one length byte, so 300 becomes 300 - 256 = 44 and just the first 44
// characters are stored. The .bin2 form writes 300 as 2C 01 00 00 and keeps the whole string.
TEST_F(KeywordStream, ShortBinaryStringsAreCutLongOnesKeptWhole) {
  std::string s300(300, 'a');
  for (int i = 0; i < 300; ++i) s300[size_t(i)] = char('a' + i % 26);
  std::string shortform = memory_stream(true, "s.bin", [&] { wrs(s300); });
  ASSERT_EQ(shortform.size(), 1u + 44u + 1u);
  EXPECT_EQ(uint8_t(shortform[0]), 44);
  EXPECT_EQ(shortform.substr(1, 44), s300.substr(0, 44));

  std::string longform = memory_stream(true, "s.bin2", [&] { wrs(s300); });
  ASSERT_EQ(longform.size(), 4u + 300u + 1u);
  EXPECT_EQ(longform.substr(0, 4), std::string("\x2C\x01\0\0", 4));
  openrd_memory("s.bin2", longform);
  EXPECT_EQ(rds(), s300);
}

TEST_F(KeywordStream, PackedRecordsEncodeValueDigits) {
  std::string text = memory_stream(false, "p.txt", [] {
    begs();
    addv(61);
    addv(62);
    addv(255);
    addv(9);
    addv(10);
    ends();
  });
  // 61 gives z, 62 gives #3E, 255 gives #FF, and 9 and 10 give the single digits 9 and A.
  EXPECT_EQ(text, "z#3E#FF9A");

  // Every value reads back, in both forms.
  for (bool binary : {false, true}) {
    std::string bytes = memory_stream(binary, binary ? "p.bin" : "p.txt", [] {
      // A record holds 200 characters, so the 256 values are split into rows of 64. Even at three
      // characters a value, a row needs no more than 192.
      for (int row = 0; row < 4; ++row) {
        begs();
        for (int v = row * 64; v < row * 64 + 64; ++v) addv(v);
        ends();
      }
    });
    SaveLoadUtils.bin = binary;
    openrd_memory(binary ? "p.bin" : "p.txt", bytes);
    for (int row = 0; row < 4; ++row) {
      begr();
      for (int v = row * 64; v < row * 64 + 64; ++v) ASSERT_EQ(getv(), v);
      EXPECT_TRUE(endr());
    }
  }
}

TEST_F(KeywordStream, PackedRecordsHoldAtMost200Characters) {
  std::string text = memory_stream(false, "p.txt", [] {
    begs();
    for (int i = 0; i < 201; ++i) addch(char('a' + i % 26));
    ends();
  });
  EXPECT_EQ(text.size(), 200u);

  SaveLoadUtils.bin = false;
  // The 50 surplus characters are consumed with the first record, otherwise the second begr would
  // not find #ZZ.
  openrd_memory("p.txt", std::string(250, 'k') + " #ZZ");
  begr();
  EXPECT_EQ(SaveLoadUtils.tmps.size(), 200u);
  for (int i = 0; i < 200; ++i) getch();
  EXPECT_TRUE(endr());
  EXPECT_EQ(getch(), '\0');  // past the end: nothing, and the cursor stays
  EXPECT_TRUE(endr());
  begr();
  EXPECT_EQ(exception_text([] { getv(); }), "Damaged packed record '#ZZ' at line 1");
}

TEST_F(KeywordStream, ErrorsCarryTheLine) {
  SaveLoadUtils.bin = false;
  openrd_memory("e.txt", "a\r\nb\r\n\"\"");
  rdc();
  rdc();
  EXPECT_EQ(exception_text([] { UnexpectedKeyword(17); }), "Unexpected keyword 'UNIT' at line 3");
  EXPECT_EQ(exception_text([] { UnexpectedKeyword(300); }), "Unexpected keyword '300' at line 3");
  EXPECT_EQ(exception_text([] { UnknownKeyword(); }), "Unknown keyword found at line 3");
  EXPECT_EQ(exception_text([] { expected("UNITS"); }), "Keyword 'UNITS' expected at line 3");
  EXPECT_EQ(exception_text([] { rdch(); }), "Char expected  at line 3");

  SaveLoadUtils.bin = false;
  openwr_memory("k.txt");
  // The text form needs a name for each keyword, so numbers outside 1 to kIdentCount are refused.
  // The binary form accepts whatever fits in a byte, 0 to 255.
  EXPECT_NE(exception_text([] { wrc(0); }), "(no error)");
  EXPECT_NE(exception_text([] { wrc(kIdentCount + 1); }), "(no error)");
  SaveLoadUtils.bin = true;
  openwr_memory("k.bin");
  wrc(0);
  wrc(255);
  EXPECT_NE(exception_text([] { wrc(256); }), "(no error)");
  EXPECT_NE(exception_text([] { wrc(-1); }), "(no error)");
}

TEST_F(KeywordStream, RejectsDamagedBinaryStreams) {
  // The file name selects the string form as well as appearing in the message: .bin reads a
  // one-byte length, .bin2 a signed four-byte one.
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void()> read;
    const char* what;
  };
  const Case cases[] = {
      {"a.bin", std::string("\x01\x02\x03", 3), [] { brdi(); }, "integer runs past the end of the file at offset 0"},
      {"a.bin", std::string("\x01\x02\x03", 3), [] { brdr(); }, "real runs past the end"},
      {"a.bin", std::string("\x05" "abc", 4), [] { brds(); }, "string of 5 characters runs past the end of the file at offset 0"},
      {"a.bin", std::string(), [] { brds(); }, "string length runs past the end"},
      {"a.bin2", std::string("\xFF\xFF\xFF\xFF" "x", 5), [] { brds(); }, "negative string length -1 at offset 0"},
      {"a.bin2", std::string("\x10\0\0\0" "x", 5), [] { brds(); }, "string of 16 characters runs past the end"},
      {"a.bin", std::string("\x03\0abc", 5), [] { brdws(); }, "odd wide string length 3"},
      {"a.bin", std::string("\x08\0ab", 4), [] { brdws(); }, "wide string of 8 bytes runs past the end"},
      {"a.bin", std::string(), [] { brdb(); }, "byte runs past the end"},
  };
  for (const Case& c : cases) {
    bin_open_input_memory(c.name, c.bytes);
    std::string text = exception_text(c.read);
    EXPECT_NE(text.find(std::string("Damaged binary file ") + c.name), std::string::npos) << text;
    EXPECT_NE(text.find(c.what), std::string::npos) << text;
    EXPECT_EQ(BinFiles.index, 0u) << c.what;  // the cursor stays where the read began
  }
  // A keyword read past the end is the end of the stream.
  SaveLoadUtils.bin = true;
  // A keyword read at the end returns kEndOfStream, unlike brdb above, which throws on an empty
  // file.
  openrd_memory("k.bin", std::string("\x11", 1));
  EXPECT_EQ(rdc(), 17);
  EXPECT_EQ(rdc(), kEndOfStream);
}

// Opening a missing file does not throw. Keyword loops simply end at once, but asking for a value
// such as an integer is an error.
TEST_F(KeywordStream, MissingStreamsEndAtOnce) {
  SaveLoadUtils.bin = false;
  openrd("save\\none.txt");
  EXPECT_TRUE(SaveLoadUtils.f.notloaded);
  EXPECT_EQ(rdc(), kEndOfStream);
  closerd();

  SaveLoadUtils.bin = true;
  openrd("save\\none.bin");
  EXPECT_FALSE(BinFiles.loaded);
  EXPECT_EQ(rdc(), kEndOfStream);
  EXPECT_NE(exception_text([] { rdi(); }).find("save\\none.bin is not loaded"), std::string::npos);
}

TEST_F(KeywordStream, BinaryOutputNeedsItsFolderAndKeepsTheOldFileOnFailure) {
  SaveLoadUtils.bin = true;
  EXPECT_NE(exception_text([] { openwr("nofolder\\map.bin"); }).find("Cannot create file nofolder\\map.bin"),
            std::string::npos);
  openwr("save\\map.bin");
  wri(1);
  closewr();
  // The second output is dropped before closewr, and the file must still hold the 1 from the
  // first. New bytes therefore may not replace the old file before closing.
  openwr("save\\map.bin");
  wri(2);
  usaveloadutils_reset();  // abandoned before closewr
  EXPECT_EQ(get("Save/map.bin"), std::string("\x01\0\0\0\xFF", 5));
}

TEST_F(KeywordStream, RandomStreamsReadBackInEveryForm) {
  // With a fixed seed and plain modulo instead of library distributions, the same programs are
  // generated on each run, so a reported round can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    // A random program of records; each entry writes one value and checks it.
    std::vector<std::function<void()>> writes, reads;
    for (int i = 0; i < 30; ++i) {
      switch (rng() % 6) {
        case 0: {
          int k = 1 + int(rng() % kIdentCount);
          writes.push_back([k] { wrc(k); });
          reads.push_back([k] { ASSERT_EQ(rdc(), k); });
          break;
        }
        case 1: {
          int32_t v = int32_t(rng());
          writes.push_back([v] { wri(v); });
          reads.push_back([v] { ASSERT_EQ(rdi(), v); });
          break;
        }
        case 2: {
          // Scaling a 32-bit integer by a power of two from -100 to 99 is exact and never gives
          // infinity or NaN, so equality is a valid check.
          double v = std::ldexp(double(int32_t(rng())), int(rng() % 200) - 100);
          writes.push_back([v] { wrr(v); });
          reads.push_back([v] { ASSERT_EQ(rdr(), v); });
          break;
        }
        case 3: {
          std::string s;
          for (size_t n = rng() % 12; n > 0; --n) s += "ab &\"{}x"[rng() % 8];
          writes.push_back([s] { wrs(s); });
          reads.push_back([s] { ASSERT_EQ(rds(), s); });
          break;
        }
        case 4: {
          // At most 19 values of up to three characters make 57, well below the 200-character
          // limit of a record.
          std::vector<int> vals(rng() % 20);
          for (int& v : vals) v = int(rng() % 256);
          // The value is captured by copy, since the local is gone by the time the stored function
          // runs.
          writes.push_back([vals] {
            begs();
            for (int v : vals) addv(v);
            ends();
          });
          reads.push_back([vals] {
            begr();
            for (int v : vals) ASSERT_EQ(getv(), v);
            ASSERT_TRUE(endr());
          });
          break;
        }
        default: {
          bool v = rng() % 2;
          writes.push_back([v] {
            wrl(v);
            ln();
          });
          reads.push_back([v] { ASSERT_EQ(rdl(), v); });
        }
      }
    }
    for (const char* name : {"r.txt", "r.bin", "r.bin2"}) {
      bool binary = std::string(name) != "r.txt";
      std::string bytes = memory_stream(binary, name, [&] {
        for (auto& w : writes) w();
      });
      SaveLoadUtils.bin = binary;
      openrd_memory(name, bytes);
      // ASSERT inside these lambdas leaves just the lambda, so later readers still run after a
      // mismatch. The first failure is the one to look at.
      for (auto& r : reads) r();
      ASSERT_EQ(rdc(), kEndOfStream) << name << " round " << round;
    }
  }
}

}  // namespace
