/*
 * Exercises the text and language layer through its public functions and its global state, on real
 * files in a temporary game folder. A typical test writes files with main_file or mod_file, calls
 * mount to open the archive layers, then calls a loader such as InitLang and checks lookups or
 * globals. The code under test keeps its state in globals, so the fixture installs fake callbacks
 * beforehand and resets much of that state afterwards. Cases that end the process run in a child
 * through EXPECT_EXIT. The last group runs the separate texts.bin tool through the shell and is
 * compiled when ZARN_TEXTSBIN gives its path.
 */
#include "foundation/cmdline.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/ident.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/plang.h"
#include "foundation/sfilehandler.h"
#include "foundation/slocallang.h"
#include "foundation/text.h"
#include "foundation/unicodestringlist.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "testing/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace foundation;

namespace {

using zarn_testing::read_file;
using zarn_testing::write_file;

// Comparing in UTF-8 makes a failed EXPECT_EQ print readable text instead of UTF-16 code units.
std::string u8(std::u16string_view s) { return utf16_to_utf8(s); }

// A UTF-16LE file with its byte-order mark.
std::string wri_bytes(std::u16string_view text) {
  // The mark FF FE is the low byte first, as are the units below: U+0159 becomes 59 01. A
  // character outside the basic plane passes as its two surrogates, one unit after the other.
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out += char(uint8_t(c));
    out += char(uint8_t(c >> 8));
  }
  return out;
}

std::string as_string(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
std::vector<uint8_t> as_bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// With the default stamp InitLang loads the file without asking anything. Tests of the stamp check
// pass their own.
std::string texts_bin(const std::vector<std::u16string>& texts,
                      std::string_view stamp = VersionOfThisFile) {
  return as_string(BuildTextsBin(stamp, texts));
}

// Overwrites four bytes in place, lowest byte first, to damage an otherwise good file. The caller
// must keep at + 3 inside the string, as nothing is checked or extended here.
void set32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
}

// GetMissCamp and LangAsk are given plain functions, which can't carry state of their own, so the
// values they return and record live at namespace scope.
int32_t campaign = 0;
int32_t current_campaign() { return campaign; }

// JapMode as each language-change hook call saw it.
std::vector<bool> changes;
// SetUp does not clear the list, so a test that counts calls clears it before adding the hook.
void record_change() { changes.push_back(JapMode); }

// A question asked inside an EXPECT_EXIT statement is recorded in the child process and does not
// appear here in the parent.
std::vector<std::pair<std::string, std::string>> asked;
bool answer = false;
bool record_question(const std::string& caption, const std::string& text) {
  asked.emplace_back(caption, text);
  return answer;
}

// Fixture that gives a test its own game folder and puts the language globals back afterwards.
// Archives are not opened in SetUp, because a test first has to write the files they should
// contain.
class LangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_game_dir_ = platform::game_dir();
    fs::create_directories(root_ / "main");
    platform::set_game_dir(root_.string());
    platform::set_headless(true);
    PakInit();
    SetParamWords({});
    asked.clear();
    answer = false;
    // Routes the stamp question to record_question, so that a test decides the reply through the
    // variable answer and can check the wording.
    LangAsk = &record_question;
    campaign = 0;
    GetMissCamp = &current_campaign;
  }
  void TearDown() override {
    // Also covers a test that stopped at a failed ASSERT before taking its hook back. Otherwise
    // the hook would go on recording in later tests.
    RemoveLanguageChangeHook(&record_change);
    FreeLang();
    FreeLocalLangs();
    GamePak.reset();
    GamePak_Dir.reset();
    UseMod = false;
    LangSignature.clear();
    LangSignature2.clear();
    // A single backslash is the neutral extension that goes with an empty signature, which is how
    // English is represented.
    LangDirExt = LangDirExt2 = "\\";
    JapMode = false;
    DefaultInstLang.clear();
    ForceInstLang.clear();
    ForceDubbingLang.clear();
    GetMissCamp = nullptr;
    CustomFileLoader = nullptr;
    SetParamWords({});
    platform::set_game_dir(saved_game_dir_);
  }

  // Files of the main layer and of the mod layer (game paths with '\').
  void main_file(const std::string& name, std::string_view data) { write_file(host("main", name), data); }
  void mod_file(const std::string& name, std::string_view data) { write_file(host("mods/M", name), data); }
  // Takes name by value because the separators are rewritten in the copy: "Texts\\a.wri" in "main"
  // becomes main/Texts/a.wri below root_.
  fs::path host(const std::string& folder, std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return root_ / folder / name;
  }
  // Called after the files are written, and again after more are added, which replaces the TPak
  // objects. The mod layer is opened when mods/M exists, so one earlier mod_file call is enough to
  // switch UseMod on.
  void mount() {
    GamePak = std::make_unique<TPak>("GamePak", "main", "");
    if (fs::exists(root_ / "mods" / "M")) {
      GamePak_Dir = std::make_unique<TPak>("GamePak", "mods\\M", "");
      UseMod = true;
    }
  }

  zarn_testing::TempFolder root_{"zarn_lang_"};
  std::string saved_game_dir_;
};

// ---- texts.bin ------------------------------------------------------------------

TEST_F(LangTest, TextsBinReadsBackEveryTextExactly) {
  // The samples cover an empty text, a surrogate pair, a placeholder and the stored characters *
  // and ~. The reader must return the last two untouched, since their conversion belongs to
  // LangGetString.
  const std::vector<std::u16string> texts = {u"First", u"", u"A*B~C", u"\u00e9t\u00e9 \U0001F600", u"%d of %s"};
  std::optional<TTextsBin> tb = ReadTextsBin(as_bytes(texts_bin(texts)));
  ASSERT_TRUE(tb);
  EXPECT_EQ(tb->Stamp, VersionOfThisFile);
  // The count is one higher than the number of texts because it counts offsets, and a text needs
  // an offset at both ends. Five texts give 6.
  EXPECT_EQ(tb->NumItems, texts.size() + 1);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(tb->Text(int64_t(i) + 1), texts[i]) << i;
  // Numbers start at 1. Outside the range the result holds no value, which differs from text 2
  // above: that one exists and is empty.
  EXPECT_FALSE(tb->Text(0));
  EXPECT_FALSE(tb->Text(int64_t(texts.size()) + 1));
  EXPECT_FALSE(tb->Text(-1));

  // An empty stamp still takes one byte.
  std::string empty_stamp = texts_bin({u"x"}, "");
  EXPECT_EQ(empty_stamp.substr(0, 3), std::string("\0\0\0", 3));
  tb = ReadTextsBin(as_bytes(empty_stamp));
  ASSERT_TRUE(tb);
  EXPECT_EQ(tb->Stamp, "");
  EXPECT_EQ(tb->Text(1), u"x");
}

TEST_F(LangTest, RejectsTextsBinWithBadSizesOrOffsets) {
  const std::string good = texts_bin({u"one", u"two", u"three"});
  // Two bytes come before the stamp, then 16 bytes of stamp and the four-byte count N, so the
  // first offset is at 22. Three texts give N = 4, so the offsets take 16 bytes and the text data
  // starts at table + 16.
  const size_t table = 2 + 16 + 4;  // the first offset
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The cuts fall in different fields: 10 bytes end within the stamp (2 to 17), 20 bytes within N
  // (18 to 21), and table + 6 halfway through the second offset.
  std::vector<Case> cases = {
      {"empty", ""},
      {"one byte", "\x10"},
      {"ends inside the stamp", good.substr(0, 10)},
      {"ends inside N", good.substr(0, 20)},
      {"ends inside the table", good.substr(0, table + 6)},
  };
  std::string b = good;
  set32(b, table + 4, uint32_t(good.size()) + 1);  // beyond the end
  cases.push_back({"offset beyond the end", b});
  b = good;
  set32(b, table + 8, uint32_t(table + 16 + 2));  // below the one before
  cases.push_back({"decreasing offsets", b});
  b = good;
  set32(b, table, 0);  // into the header
  cases.push_back({"offset into the header", b});
  b = good;
  // A count this large must be refused by comparing it with the file size, as the offsets it
  // promises would take 4 GB.
  set32(b, table - 4, 0x40000000);  // N far beyond the file
  cases.push_back({"huge N", b});
  for (const Case& c : cases) EXPECT_FALSE(ReadTextsBin(as_bytes(c.bytes))) << c.what;

  // Shows that the undamaged bytes are accepted, so the refusals above come from the damage and
  // not from the sample.
  EXPECT_TRUE(ReadTextsBin(as_bytes(good)));
  b = good;
  set32(b, table - 4, 1);  // one offset and no text: nothing wrong
  EXPECT_TRUE(ReadTextsBin(as_bytes(b)));
}

TEST_F(LangTest, MissingOrCorruptedTextsBinEndsWithExitCode2) {
  mount();
  // InitLang ends the process here, so EXPECT_EXIT runs it in a child and the globals of the test
  // stay as they were. The pattern is a regular expression: the bare dot after Texts matches the
  // backslash of the path.
  EXPECT_EXIT(InitLang(), testing::ExitedWithCode(2), "Fatal error: Cannot open \"Texts.texts\\.bin\"");

  main_file("Texts\\texts.bin", "\x01");
  mount();
  EXPECT_EXIT(InitLang(), testing::ExitedWithCode(2), "File \"Texts.texts\\.bin\" is corrupted\\.");
  std::string b = texts_bin({u"a", u"b"});
  // Changes the second offset, four bytes after the first one at 2 + 16 + 4, to a place beyond the
  // end of the file.
  set32(b, 2 + 16 + 4 + 4, 9999);
  main_file("Texts\\texts.bin", b);
  mount();
  EXPECT_EXIT(InitLang(), testing::ExitedWithCode(2), "is corrupted");

  // The language variant is the file named in the message.
  LangSignature = "#GER";
  // An empty variant file still counts as found. It is reported as corrupted, and the plain
  // texts.bin is not tried in its place.
  main_file("Texts\\#GER\\texts.bin", "");
  mount();
  EXPECT_EXIT(InitLang(), testing::ExitedWithCode(2), "File \"Texts.#GER.texts\\.bin\" is corrupted\\.");
}

TEST_F(LangTest, StampMismatchAsksAndEndsWithExitCode87UnlessYes) {
  struct Case {
    std::string stamp;
    std::string text;
  };
  const Case cases[] = {
      {"40E2100E8AD3FA86",
       "Ident list contained in TEXTS.BIN is OLDER than ident list contained in your EXE. \r"
       "Please rebuild TEXTS.BIN. \r\rContinue running ?"},
      {"40E2100E8AD3FA87X",
       "Ident list contained in TEXTS.BIN is newer than ident list contained in your EXE. "
       "Please recompile your EXE. Continue running ?"},
  };
  // A case runs twice because the two replies can't be seen in one process: "no" exits in the
  // child, while "yes" has to return in the parent, where the recorded question and the loaded
  // text can be examined.
  for (const Case& c : cases) {
    main_file("Texts\\texts.bin", texts_bin({u"hello"}, c.stamp));
    mount();
    answer = false;
    EXPECT_EXIT(InitLang(), testing::ExitedWithCode(87), "") << c.stamp;
    answer = true;
    asked.clear();
    InitLang();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "Warning");
    EXPECT_EQ(asked[0].second, c.text);
    EXPECT_EQ(LangGetString(1), u"hello");
  }
  asked.clear();
  main_file("Texts\\texts.bin", texts_bin({u"hello"}));
  mount();
  InitLang();
  EXPECT_TRUE(asked.empty());
}

// ---- Lookup ------------------------------------------------------------------------

TEST_F(LangTest, OverrideTablesWinInOrderBeforeTextsBin) {
  // The bin texts carry their own numbers, so a result such as "bin11" shows both that no override
  // applied and that the number was not shifted by one.
  std::vector<std::u16string> bin(12);
  for (int i = 0; i < 12; ++i) bin[size_t(i)] = u"bin" + utf8_to_utf16(std::to_string(i + 1));
  main_file("Texts\\texts.bin", texts_bin(bin));
  // Number 2 is given twice on purpose. Both lines are stored, hence the count of 4 below, and the
  // lookup returns the first one.
  mod_file("Texts\\LangGER.wri", wri_bytes(u"2=mod ger\r\n7=\r\n8=A*B~C\r\n2=later duplicate\r\n"));
  main_file("Texts\\LangGER.wri", wri_bytes(u"2=main ger\r\n3=main ger\r\n6=main ger\r\n"));
  mod_file("Texts\\LangENG.wri", wri_bytes(u"4=mod eng\r\n6=mod eng\r\n"));
  main_file("Texts\\LangENG.wri", wri_bytes(u"5=main eng\r\n"));
  LangSignature = "#GER";
  mount();
  InitLang();

  EXPECT_EQ(Lang.Count, 4);
  EXPECT_EQ(LangOrig.Count, 3);
  EXPECT_EQ(LangENG.Count, 2);
  EXPECT_EQ(LangENGOrig.Count, 1);
  // The search order is mod German, main German, mod English, main English, texts.bin. Number 6 is
  // in both main German and mod English, and the language wins over the layer. The empty override
  // 7 returns one blank instead of falling through to "bin7". Numbers outside the file, including
  // 0 and negative ones, give an empty text.
  const std::pair<int32_t, std::u16string> expect[] = {
      {1, u"bin1"},       {2, u"mod ger"},  {3, u"main ger"}, {4, u"mod eng"},
      {5, u"main eng"},   {6, u"main ger"}, {7, u" "},        {8, u"A|B\rC"},
      {11, u"bin11"},     {12, u"bin12"},   {13, u""},        {0, u""},
      {-2, u""},
  };
  for (const auto& [n, text] : expect) EXPECT_EQ(u8(LangGetString(n)), u8(text)) << n;
  // With false as the second argument the override tables are skipped, so the text of texts.bin
  // shows through.
  EXPECT_EQ(LangGetString(2, false), u"bin2");

  // English as the text language: no English tables apart from Lang itself.
  LangSignature.clear();
  // Reloads the override tables alone. Number 2 then falls back to "bin2", so the texts read by
  // InitLang stay loaded.
  LoadLang();
  EXPECT_EQ(LangENG.Count, 0);
  EXPECT_EQ(LangENGOrig.Count, 0);
  EXPECT_EQ(LangGetString(4), u"mod eng");
  EXPECT_EQ(LangGetString(2), u"bin2");
}

TEST_F(LangTest, LangTablesReadTheLanguageVariantOfTheirFile) {
  main_file("Texts\\texts.bin", texts_bin({u"bin"}));
  main_file("Texts\\LangGER.wri", wri_bytes(u"1=plain\r"));
  main_file("Texts\\#GER\\LangGER.wri", wri_bytes(u"1=variant\r"));
  LangSignature = "#GER";
  mount();
  InitLang();
  EXPECT_EQ(LangGetString(1), u"variant");
}

TEST_F(LangTest, WriLinesDefineTextsOnlyForNumbersOfZeroOrMore) {
  struct Case {
    std::u16string line;
    bool defines;
    uint32_t id;
    std::u16string text;
  };
  // Blanks around the number and the text are cut, and the first "=" splits the line, so "5=a=b"
  // gives "a=b". An empty text still defines its number. 4294967297 is 2^32 + 1: if it wrapped in
  // 32 bits it would silently define text 1, so it has to be refused.
  const Case cases[] = {
      {u"  12 = Hello  ", true, 12, u"Hello"},
      {u"x=Hello", false, 0, u""},
      {u"-3=Hello", false, 0, u""},
      {u"0=zero", true, 0, u"zero"},
      {u"5=a=b", true, 5, u"a=b"},
      {u"8=", true, 8, u""},
      {u"12 3=x", false, 0, u""},
      {u"=x", false, 0, u""},
      {u"4294967297=x", false, 0, u""},
      {u"no equals sign", false, 0, u""},
  };
  for (const Case& c : cases) {
    uint32_t id = 0;
    std::u16string text;
    ASSERT_EQ(ParseLangLine(c.line, id, text), c.defines) << u8(c.line);
    // For a refused line id and text are not compared, so a caller must not rely on what they
    // hold.
    if (!c.defines) continue;
    EXPECT_EQ(id, c.id) << u8(c.line);
    EXPECT_EQ(text, c.text) << u8(c.line);
  }

  // Whole files: control characters go wherever they stand, LF alone ends
  // no line, a bad line is passed over.
  main_file("Texts\\LangENG.wri", wri_bytes(u"1=a\tb\r\nbad=line\r\n\r\n2=x\n3=y\r4=last"));
  mount();
  LoadALang(Lang, "Texts\\LangENG.wri", false);
  ASSERT_EQ(Lang.Count, 3);
  EXPECT_EQ(Lang.LangData[0].ID, 1u);
  EXPECT_EQ(Lang.LangData[0].Data, u"ab");
  EXPECT_EQ(Lang.LangData[1].ID, 2u);
  EXPECT_EQ(Lang.LangData[1].Data, u"x3=y");
  EXPECT_EQ(Lang.LangData[2].ID, 4u);
  EXPECT_EQ(Lang.LangData[2].Data, u"last");
  // Loading a missing file empties the table; the entries of the previous file do not survive.
  LoadALang(Lang, "Texts\\LangXYZ.wri", false);
  EXPECT_EQ(Lang.Count, 0);
}

TEST_F(LangTest, StoredStarAndTildeConvertAndTheConverterWritesThemBack) {
  main_file("Texts\\texts.bin", texts_bin({u"one", u"", u"A*B~C", u"x|y\rz"}));
  mount();
  InitLang();
  // LangGetString turns * into | and ~ into CR even with overrides skipped, so the conversion
  // applies to texts.bin as well.
  EXPECT_EQ(LangGetString(3, false), u"A|B\rC");
  // Writing reverses the conversion. Text 4 holds a real CR, which would otherwise split its line
  // in two, so it is written as "4=x*y~z".
  BuildTextBinWri();
  const std::string file = read_file(root_ / "LangBinTxtENG.txt");
  ASSERT_GE(file.size(), 2u);
  EXPECT_EQ(file.substr(0, 2), "\xFF\xFE");
  std::u16string text = Utf16LEAfterMark(as_bytes(file));
  std::vector<std::u16string> lines;
  std::u16string line;
  for (char16_t c : text) {
    if (c == u'\r') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // The last line has no CR after it, so it must be added after the loop. The 1016 lines are
  // separated by 1015 CRs.
  lines.push_back(line);
  // The length does not depend on the texts loaded: four exist here, and the numbers after them
  // are written with nothing behind the "=".
  ASSERT_EQ(lines.size(), 1016u);
  EXPECT_EQ(lines[0], u"1=one");
  EXPECT_EQ(lines[1], u"2=");
  EXPECT_EQ(lines[2], u"3=A*B~C");
  EXPECT_EQ(lines[3], u"4=x*y~z");
  EXPECT_EQ(lines[1015], u"1016=");
  EXPECT_EQ(text.find(u'\n'), std::u16string::npos);

  // The file name takes its code from LangSignature at the time of the call, and an empty
  // signature is written as ENG.
  LangSignature = "#POL";
  BuildTextBinWri();
  EXPECT_TRUE(fs::exists(root_ / "LangBinTxtPOL.txt"));
}

TEST_F(LangTest, FormattingFillsPlaceholdersAndReportsMisuse) {
  struct Case {
    std::u16string text;
    std::vector<TLangArg> args;
    std::string result;  // or the error
    bool fails;
  };
  // Letter case of a placeholder does not matter, and %s takes narrow and wide strings; a narrow
  // byte E9 becomes é. A percent sign can't be escaped: "%%", an unknown "%x" and a lone "%" at
  // the end all vanish. Surplus arguments are ignored. A missing argument and one of the wrong
  // type give different errors, and "5" is not converted for %d.
  const std::vector<Case> cases = {
      {u"Got %d and %s", {5, "a string"}, "Got 5 and a string", false},
      {u"%D/%S/%s", {-7, u"wide", std::string("\xe9t\xe9")}, "-7/wide/\xc3\xa9t\xc3\xa9", false},
      {u"100%% sure %x", {}, "100 sure ", false},
      {u"end%", {}, "end", false},
      {u"%d only", {1, 2, "unused"}, "1 only", false},
      {u"Got %d and %s", {5}, "Unexpected %s in \"Got %d and %s\"", true},
      {u"%S", {}, "Unexpected %S in \"%S\"", true},
      {u"%d", {"5"}, "Invalid format parameters", true},
      {u"%s", {5}, "Invalid format parameters", true},
      {u"%d", {1.5}, "Invalid format parameters", true},
      {u"%s", {true}, "Invalid format parameters", true},
      {u"%s", {'c'}, "Invalid format parameters", true},
  };
  for (const Case& c : cases) {
    if (c.fails) {
      // The message is part of what is tested, so the exception is caught by hand. ADD_FAILURE
      // covers the case where nothing is thrown.
      try {
        LangFormat(c.text, c.args);
        ADD_FAILURE() << u8(c.text) << ": no error";
      } catch (const Exception& e) {
        EXPECT_EQ(e.message(), c.result) << u8(c.text);
      }
    } else {
      EXPECT_EQ(u8(LangFormat(c.text, c.args)), c.result) << u8(c.text);
    }
  }

  main_file("Texts\\texts.bin", texts_bin({u"Mine %d: %s"}));
  mount();
  InitLang();
  EXPECT_EQ(LangGetString(1, 5, u"Veverovo"), u"Mine 5: Veverovo");
  MultiLangVevLow = u"veverovo";
  campaign = 3;
  // The name comes in as an argument and not from the stored text, and it is replaced all the
  // same.
  EXPECT_EQ(LangGetString(1, 5, u"Veverovo"), u"Mine 5: Revorovo");
  EXPECT_EQ(LangGetString(1, std::vector<TLangArg>{7, "x"}), u"Mine 7: x");
  // A lone bool selects the overload with the override flag. It is not taken as a format argument,
  // so the placeholders remain in the result.
  EXPECT_EQ(LangGetString(1, true), u"Mine %d: %s");
}

TEST_F(LangTest, CrystalNameBecomesRevorInCampaignThreeOnly) {
  struct Case {
    int32_t camp;
    std::u16string cap, low, text, result;
  };
  // A match replaces five characters with "revor", or "Revor" if the first one is a capital, and
  // leaves the rest alone: "VEVEROVO" keeps its "OVO". The small-letter name matches text in any
  // case. The capitals' name is compared with the text raised to capitals, so one stored in small
  // letters finds nothing. The sample with a slash stays unchanged.
  const Case cases[] = {
      {3, u"", u"veverovo", u"Veverovo Mine", u"Revorovo Mine"},
      {3, u"", u"veverovo", u"the veverovo field", u"the revorovo field"},
      {3, u"", u"veverovo", u"Veverovo and veverovo", u"Revorovo and revorovo"},
      {3, u"", u"veverovo", u"a/Veverovo Mine", u"a/Veverovo Mine"},
      {3, u"", u"veverovo", u"VEVEROVO", u"RevorOVO"},
      {3, u"VEVEROVO", u"", u"Veverovo", u"Revorovo"},
      {3, u"veverovo", u"", u"Veverovo", u"Veverovo"},  // the capitals' name is not folded
      {3, u"", u"", u"Veverovo", u"Veverovo"},
      {3, u"", u"vev", u"xvev", u"xrevor"},             // five characters, as many as there are
      {3, u"", u"revor", u"Revor", u"Revor"},            // a name the replacement brings back
      {2, u"VEVEROVO", u"veverovo", u"Veverovo Mine", u"Veverovo Mine"},
  };
  // The names are set directly, so the cases need neither a texts.bin nor ReadMultiLangVev.
  for (const Case& c : cases) {
    campaign = c.camp;
    MultiLangVevCap = c.cap;
    MultiLangVevLow = c.low;
    EXPECT_EQ(u8(Vever2Revor(c.text)), u8(c.result)) << u8(c.text);
  }
  // Without the callback the campaign is unknown, and the text comes back unchanged.
  GetMissCamp = nullptr;
  EXPECT_EQ(Vever2Revor(u"Veverovo Mine"), u"Veverovo Mine");
}

TEST_F(LangTest, CrystalNameIsReplacedInTextsBinTextsOnly) {
  std::vector<std::u16string> bin(997);
  bin[0] = u"Veverovo Mine";
  bin[1] = u"Veverovo Mine";
  // Indexes 995 and 996 are texts 996 and 997, from which ReadMultiLangVev takes the capital and
  // the small form of the name. It therefore has to run after InitLang has loaded the texts.
  bin[995] = u"VEVEROVO";
  bin[996] = u"veverovo";
  main_file("Texts\\texts.bin", texts_bin(bin));
  main_file("Texts\\LangENG.wri", wri_bytes(u"2=Veverovo Mine\r"));
  mount();
  InitLang();
  ReadMultiLangVev();
  EXPECT_EQ(MultiLangVevCap, u"VEVEROVO");
  EXPECT_EQ(MultiLangVevLow, u"veverovo");
  campaign = 3;
  EXPECT_EQ(LangGetString(1), u"Revorovo Mine");
  EXPECT_EQ(LangGetString(2), u"Veverovo Mine");  // overrides are returned as they are
  // The two name entries are exempt from the replacement, although they match it and campaign 3 is
  // active.
  EXPECT_EQ(LangGetString(996), u"VEVEROVO");
  EXPECT_EQ(LangGetString(997), u"veverovo");
}

// ---- Language selection ----------------------------------------------------------------

TEST_F(LangTest, LanguageDatGivesTheInstalledLanguage) {
  // Surrounding blanks and line ends are cut and letters raised to capitals. What remains must be
  // three characters long: "GERMAN" and "ge" give no language at all, not a shortened or padded
  // one.
  const std::pair<const char*, const char*> cases[] = {
      {" ger ", "GER"}, {"GERMAN", ""}, {"pol\r\n", "POL"}, {"", ""}, {"ge", ""}};
  for (const auto& [content, lang] : cases) {
    write_file(root_ / "language.dat", content);
    // A value that no case expects, so an empty result shows that the loader wrote it and did not
    // just leave the variable alone.
    DefaultInstLang = "XXX";
    LoadForcedInstLang();
    EXPECT_EQ(DefaultInstLang, lang) << '"' << content << '"';
  }
  fs::remove(root_ / "language.dat");
  DefaultInstLang = "XXX";
  LoadForcedInstLang();
  EXPECT_EQ(DefaultInstLang, "");
}

TEST_F(LangTest, LanguageWordsPickTheLastCodeInTableOrderAndEngWins) {
  struct Case {
    std::vector<std::string> words;
    std::string sig, ext;
    bool jap;
  };
  // The order of the words does not count. "#GER" comes first and still beats "#fra", because GER
  // stands later in the table. A word needs its # to be recognised, and its letter case is
  // ignored.
  const Case cases[] = {
      {{"#GER", "#fra"}, "#GER", ".GER\\", false},
      {{"#fra", "#GER", "#ENG"}, "", "\\", false},
      {{"#jap", "SKIP"}, "#JAP", ".JAP\\", true},
      {{"GER", "#XYZ"}, "#POL", ".POL\\", false},  // nothing: the state stays
  };
  for (const Case& c : cases) {
    // Starts from Polish, so that a case which finds no language word can be told from one that
    // resets to English.
    LangSignature = "#POL";
    LangDirExt = ".POL\\";
    JapMode = false;
    SetParamWords(c.words);
    FindLang();
    EXPECT_EQ(LangSignature, c.sig) << c.words[0];
    EXPECT_EQ(LangDirExt, c.ext) << c.words[0];
    EXPECT_EQ(JapMode, c.jap) << c.words[0];
  }
}

TEST_F(LangTest, InstalledLanguageComesFromLanguageDatOrTheArchives) {
  changes.clear();
  AddLanguageChangeHook(&record_change);
  mount();
  FindInstalledLang();
  EXPECT_EQ(LangSignature, "");
  EXPECT_EQ(LangSignature2, "");
  EXPECT_EQ(LangDirExt, "\\");
  EXPECT_EQ(VideosDir, "Videos\\");
  EXPECT_EQ(changes, std::vector<bool>{false});  // the hooks see the finished selection

  // The first code of the table whose texts the archives hold.
  main_file("Texts\\#RUS\\Texts.bin", "x");
  main_file("Texts\\#POL\\Texts.bin", "x");
  mount();
  // FindInstalledLang can store a code in this variable itself, as the forced language further
  // down shows, so it is cleared to make the next call look in the archives again.
  DefaultInstLang.clear();
  FindInstalledLang();
  EXPECT_EQ(LangSignature, "#POL");
  EXPECT_EQ(LangSignature2, "#POL");
  EXPECT_EQ(LangDirExt, ".POL\\");
  EXPECT_EQ(LangDirExt2, ".POL\\");
  EXPECT_EQ(VideosDir, "Videos.POL\\");

  // language.dat wins over the archives.
  DefaultInstLang = "JAP";
  FindInstalledLang();
  EXPECT_EQ(LangSignature, "#JAP");
  EXPECT_EQ(LangSignature2, "#JAP");
  EXPECT_TRUE(JapMode);
  EXPECT_EQ(changes, (std::vector<bool>{false, false, true}));

  // A forced text language keeps the installed one as the second choice,
  // and becomes the installed one when there is none.
  DefaultInstLang.clear();
  ForceInstLang = "ger";
  FindInstalledLang();
  // A forced code is used in the case it was given, whereas the language found in the archives
  // appears in capitals.
  EXPECT_EQ(LangSignature, "#ger");
  EXPECT_EQ(LangDirExt, ".ger\\");
  EXPECT_EQ(LangSignature2, "#POL");
  EXPECT_EQ(LangDirExt2, ".POL\\");
  EXPECT_FALSE(JapMode);
  EXPECT_EQ(DefaultInstLang, "ger");

  DefaultInstLang.clear();
  // Forcing English empties the first choice only. The Polish found in the archives remains the
  // second choice.
  ForceInstLang = "eng";
  FindInstalledLang();
  EXPECT_EQ(LangSignature, "");
  EXPECT_EQ(LangDirExt, "\\");
  EXPECT_EQ(LangSignature2, "#POL");

  // Dubbing moves speech and videos, not texts.
  ForceInstLang = "ger";
  DefaultInstLang.clear();
  // The signatures decide where texts are read and the extensions where speech is. With both
  // values forced, the texts stay German while both extensions and VideosDir turn French.
  ForceDubbingLang = "FRA";
  FindInstalledLang();
  EXPECT_EQ(LangSignature, "#ger");
  EXPECT_EQ(LangDirExt, ".FRA\\");
  EXPECT_EQ(LangDirExt2, ".FRA\\");
  EXPECT_EQ(VideosDir, "Videos.FRA\\");
  // One notification for each of the six FindInstalledLang calls so far, including those that left
  // JapMode unchanged.
  EXPECT_EQ(changes.size(), 6u);

  // A hook taken back is not called again.
  RemoveLanguageChangeHook(&record_change);
  FindInstalledLang();
  EXPECT_EQ(changes.size(), 6u);
}

TEST_F(LangTest, LanguageCodesThatAreNoPlainNameAreRefused) {
  mount();
  // The three ways a code can get in. Text and Speech are assigned directly, while LanguageDat
  // goes through LoadForcedInstLang. "../" and "..\\" are three characters long, so there the
  // length rule alone would not stop them.
  enum Source { Text, Speech, LanguageDat };
  struct Case {
    Source source;
    std::string code;
    bool taken;
  } cases[] = {{Text, "GER", true},          {Text, "/../../x", false}, {Text, "..", false},
               {Text, "a\\b", false},        {Text, "c:x", false},      {Text, "x\ty", false},
               {Speech, "FRA", true},        {Speech, "../x", false},   {LanguageDat, "POL", true},
               {LanguageDat, "../", false},  {LanguageDat, "..\\", false}, {Text, std::string(10 << 20, 'A'), false},
               {Text, std::string(33, 'A'), false}, {Text, std::string(32, 'A'), true}};
  // A code ends up in folder names, so separators, dots, colons and control characters are
  // refused. Length has a limit too: 32 letters pass and 33 do not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.substr(0, 40));
    ForceInstLang.clear();
    ForceDubbingLang.clear();
    DefaultInstLang.clear();
    if (c.source == Text) ForceInstLang = c.code;
    if (c.source == Speech) ForceDubbingLang = c.code;
    // Capturing starts before the file is read and ends after the selection, so the warning is
    // found whichever of the two calls gives it.
    testing::internal::CaptureStderr();
    if (c.source == LanguageDat) {
      write_file(root_ / "language.dat", c.code);
      LoadForcedInstLang();
    }
    FindInstalledLang();
    const std::string warning = testing::internal::GetCapturedStderr();
    // Keeps this case's file from reaching the next one. Removing a file that does not exist is no
    // error.
    fs::remove(root_ / "language.dat");
    // Compares two conditions, so it checks both ways: an accepted code must bring no warning and
    // a refused one must bring it.
    EXPECT_EQ(warning.find("refused: only a plain language code is accepted") == std::string::npos, c.taken)
        << warning.substr(0, 300);
    // Matters for the case of 10 << 20 letters, about ten million, which would otherwise be
    // printed in full.
    EXPECT_LT(warning.size(), 400u) << "the code is shown cut";
    if (c.code == "x\ty") {
      EXPECT_NE(warning.find("\"x\\x09y\""), std::string::npos) << warning;
    }
    std::string upper_code = c.code;
    // Codes from language.dat are raised to capitals, so the capital form is searched for as well.
    // The cast is needed because toupper is undefined for negative char values.
    for (char& ch : upper_code) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    const bool in_names = LangSignature.find(upper_code) != std::string::npos ||
                          LangSignature.find(c.code) != std::string::npos ||
                          LangDirExt.find(c.code) != std::string::npos || VideosDir.find(c.code) != std::string::npos;
    EXPECT_EQ(in_names, c.taken) << LangSignature << " " << LangDirExt << " " << VideosDir;
    if (!c.taken) {
      EXPECT_EQ(LangCode(), "ENG");
    }
  }
}

// ---- String lists -----------------------------------------------------------------------

TEST_F(LangTest, WriFilesSplitAtCrAndDropWhatStandsBeforeALoneLf) {
  struct Case {
    std::string bytes;
    std::vector<std::u16string> lines;
  };
  // CR ends a line and the LF after it belongs to the ending, so "a", CR, CR gives two lines and
  // no third empty one. In "a", LF, "b" the lone LF discards "a", unlike in LoadALang, which
  // removes the LF and keeps both parts. Data too short for the byte-order mark gives no lines.
  const Case cases[] = {
      {wri_bytes(u"a\r\nb"), {u"a", u"b"}},
      {wri_bytes(u"a\r\r"), {u"a", u""}},
      {wri_bytes(u"a\nb"), {u"b"}},
      {wri_bytes(u"a\rb\r\n"), {u"a", u"b"}},
      {wri_bytes(u"\r\n"), {u""}},
      {wri_bytes(u""), {}},
      {"\xFF", {}},
      {wri_bytes(u"ab") + "c", {u"ab"}},  // an odd last byte
  };
  for (const Case& c : cases) EXPECT_EQ(SplitWriLines(as_bytes(c.bytes)), c.lines) << c.bytes.size();
}

TEST_F(LangTest, UnicodeListLoadsWriAndEightBitFiles) {
  main_file("Texts\\names.wri", wri_bytes(u"Key\r\nValue\r\n\r\nZ\u0159\r\n"));
  // In an eight-bit file a lone LF does end a line, so "second" and "third" are separate. With the
  // empty line between the two CRs this makes five items.
  main_file("Texts\\names.txt", "caf\xe9\r\nsecond\nthird\r\rfifth");
  mount();
  TUnicodeStringList l;
  l.LoadFromFile("Texts\\names.wri");
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l.GetString(0), u"Key");
  EXPECT_EQ(l.GetString(2), u"");
  EXPECT_EQ(l.GetString(3), u"Z\u0159");
  EXPECT_EQ(l.IndexOf(u"VALUE"), 1);
  EXPECT_EQ(l.IndexOf(u"nothing"), -1);

  l.LoadFromFile("Texts\\names.txt");
  EXPECT_EQ(l.Count(), 5);
  EXPECT_EQ(l.GetString(0), u"caf\u00e9");
  EXPECT_EQ(l.GetString(3), u"");
  EXPECT_EQ(l.GetString(4), u"fifth");
  EXPECT_EQ(l.IndexOf(u"CAF\u00c9"), 0);  // accented capitals fold too

  // The two formats differ for a missing file: .wri leaves an empty list without an error, while
  // .txt throws. Callers that load a .txt have to expect the exception.
  l.LoadFromFile("Texts\\missing.wri");
  EXPECT_EQ(l.Count(), 0);
  try {
    l.LoadFromFile("Texts\\missing.txt");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), "Cannot open Texts\\missing.txt");
  }
}

TEST_F(LangTest, UnicodeListEditsItemsAndStaysEmptyAfterDestroy) {
  TUnicodeStringList l;
  int a = 1, b = 2;
  EXPECT_EQ(l.Add(u"one"), 0);
  EXPECT_EQ(l.AddObject(u"three", &b), 1);
  l.InsertObject(1, u"two", &a);
  // Position 3 equals the count at this point, so inserting there appends. One position further
  // would be an error, as the check with 5 shows.
  l.InsertObject(3, u"four", nullptr);
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l.GetString(1), u"two");
  EXPECT_EQ(l.GetObj(1), &a);
  EXPECT_EQ(l.GetObj(2), &b);
  l.SetString(0, u"zero");
  l.SetObj(0, &b);
  EXPECT_EQ(l.GetObj(0), &b);
  l.Delete(1);
  EXPECT_EQ(l.GetString(1), u"three");
  // After the deletion three items are left, so 3 is the first index past the end.
  for (int32_t bad : {-1, 3}) {
    try {
      l.GetString(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.message(), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
  EXPECT_THROW(l.InsertObject(5, u"x", nullptr), Exception);
  // Destroy does more than empty the list: a later AddObject is turned down with -1 and stores
  // nothing.
  l.Destroy();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.AddObject(u"late", nullptr), -1);
  EXPECT_EQ(l.Count(), 0);
}

TEST_F(LangTest, LeanListKeepsNonEmptyLinesWithoutControlCharacters) {
  std::u16string text;
  // An empty line follows each numbered one, so 120 items out of 240 lines show that empty lines
  // are dropped. The tab inside the text is removed, not replaced by a blank.
  for (int i = 0; i < 120; ++i) text += u"line\t" + utf8_to_utf16(std::to_string(i)) + u"\r\n\r\n";
  std::istringstream in(wri_bytes(text));
  TSUnicodeStringList l;
  l.LoadFromStream(in);
  ASSERT_EQ(l.Count(), 120);
  EXPECT_EQ(l.GetLine(0), u"line0");
  EXPECT_EQ(l.Line(119), u"line119");
  EXPECT_THROW(l.GetLine(120), Exception);

  main_file("Texts\\a.wri", wri_bytes(u"x\ry"));
  mount();
  EXPECT_TRUE(l.LoadFromFile("Texts\\a.wri", false, true));
  // The list held 120 lines before; a count of 2 shows that loading replaces the content.
  EXPECT_EQ(l.Count(), 2);
  EXPECT_FALSE(l.LoadFromFile("Texts\\b.wri", false, false));
}

// ---- Mission texts -------------------------------------------------------------------------

TEST_F(LangTest, MissionTextsKeepNumbersZeroTo40000) {
  InitLocalLang();
  // Set before the load to show that loading clears entries the file does not mention.
  SetLocalLangs(5, u"old");
  std::istringstream in(
      wri_bytes(u"  12 = Hello  \r\n0=zero\r\n40000=last\r\n40001=no\r\n-1=no\r\nx=no\r\nfoo\n\r\n7=  seven"));
  LoadLocalLang(in);
  EXPECT_EQ(GetLocalLang(5), u"");
  EXPECT_EQ(GetLocalLang(12), u"Hello");
  EXPECT_EQ(GetLocalLang(0), u"zero");
  EXPECT_EQ(GetLocalLang(40000), u"last");
  EXPECT_EQ(GetLocalLang(7), u"seven");
  EXPECT_EQ(GetLocalLang(40001), u"");
  EXPECT_EQ(GetLocalLang(-1), u"");
  SetLocalLangs(40001, u"ignored");
  SetLocalLangs(-5, u"ignored");
  // Both ends, 0 and 40000, are valid, hence 40001 slots. Setting a number outside them is ignored
  // and must not make the vector grow.
  EXPECT_EQ(LocalLangs.size(), 40001u);

  // From a file, in its language variant; a missing file changes nothing.
  main_file("missions\\m\\local.wri", wri_bytes(u"1=plain"));
  main_file("missions\\m\\#GER\\local.wri", wri_bytes(u"1=variant"));
  LangSignature = "#GER";
  mount();
  SFileHandlerInit();
  LoadLocalLangFile("missions\\m\\local.wri");
  EXPECT_EQ(GetLocalLang(1), u"variant");
  // Unlike LoadALang, which empties its table when the file is missing, this leaves the earlier
  // texts in place.
  LoadLocalLangFile("missions\\m\\none.wri");
  EXPECT_EQ(GetLocalLang(1), u"variant");
  FreeLocalLangs();
  EXPECT_EQ(GetLocalLang(1), u"");
}

TEST_F(LangTest, EachLoadOfMissionTextsStartsFromAnEmptyTable) {
  // Texts set every way, emptied, set again and replaced: a load leaves
  // only its own texts, whatever came before.
  InitLocalLang();
  SetLocalLangs(3, u"");
  SetLocalLangs(3, u"three");
  SetLocalLangs(3, u"again");
  SetLocalLangs(9, u"nine");
  // Number 20 appears twice and the later line wins. This is the opposite of the override tables,
  // where LangGetString returns the first one.
  std::istringstream first(wri_bytes(u"9=file nine\r\n20=twenty\r\n20=twenty twice\r\n"));
  LoadLocalLang(first);
  EXPECT_EQ(GetLocalLang(3), u"");
  EXPECT_EQ(GetLocalLang(9), u"file nine");
  EXPECT_EQ(GetLocalLang(20), u"twenty twice");
  SetLocalLangs(30, u"thirty");
  std::istringstream second(wri_bytes(u"40000=last"));
  LoadLocalLang(second);
  for (int32_t n : {3, 9, 20, 30}) EXPECT_EQ(GetLocalLang(n), u"") << n;
  EXPECT_EQ(GetLocalLang(40000), u"last");
  // Looks at the table itself, so a leftover in a slot this test did not name is found too. ASSERT
  // stops at the first one instead of reporting thousands.
  for (int32_t n = 0; n < 40000; ++n) ASSERT_TRUE(LocalLangs[size_t(n)].empty()) << n;
  EXPECT_EQ(LocalLangs.size(), 40001u);
}

// ---- The texts.bin tool -----------------------------------------------------------------------

#ifdef ZARN_TEXTSBIN
struct ToolRun {
  // The tool's exit code, or -1 if it could not be started or did not exit normally.
  int status;
  std::string output;
};

// The arguments go to the shell as they stand, so callers put paths in single quotes. The
// redirection at the end merges error messages into the output read here.
ToolRun run_tool(const std::string& args) {
  std::string cmd = std::string("'") + ZARN_TEXTSBIN + "' " + args + " 2>&1";
  ToolRun r{-1, {}};
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  // Reads to the end before pclose waits for the tool. A tool with more output than the pipe holds
  // would otherwise never finish.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST_F(LangTest, TextsBinToolBuildsWhatTheGameReadsAndDumpsItBack) {
  const fs::path a = root_ / "a.txt", b = root_ / "b.txt", bin = root_ / "main" / "Texts" / "texts.bin";
  // The first source has a UTF-8 mark, a ";" comment, a blank line and CR LF endings; the second
  // has plain LF. Blanks around a number are ignored, but those of a text are kept, so text 3 is "
  // spaced  ", where a .wri line would lose them.
  write_file(a, "\xEF\xBB\xBF; English texts\r\n1=Hello\r\n\r\n3= spaced  \r\n");
  write_file(b, "  996 =VEVEROVO\n997=veverovo\n5=A*B~C \xc3\xa9 \xf0\x9f\x98\x80\n");
  ToolRun r = run_tool("build -o '" + bin.string() + "' '" + a.string() + "' '" + b.string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  mount();
  InitLang();
  EXPECT_EQ(LangGetString(1), u"Hello");
  EXPECT_EQ(LangGetString(3), u" spaced  ");
  EXPECT_EQ(LangGetString(5), u"A|B\rC \u00e9 \U0001F600");
  EXPECT_EQ(LangGetString(996), u"VEVEROVO");
  EXPECT_EQ(LangGetString(998), u"");
  // The highest number given is 997, and the closing offset makes 998. The unused numbers in
  // between exist as empty texts.
  EXPECT_EQ(LangTextsBin().NumItems, 998u);

  const fs::path dumped = root_ / "dump.txt", again = root_ / "again.bin";
  r = run_tool("dump '" + bin.string() + "' -o '" + dumped.string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  // The dump shows the stored * and ~, not the converted characters. The leading line break ties
  // the match to number 5 itself.
  EXPECT_THAT(read_file(dumped), testing::HasSubstr("\n5=A*B~C \xc3\xa9 \xf0\x9f\x98\x80\n"));
  r = run_tool("build -o '" + again.string() + "' '" + dumped.string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  // Comparing whole files means that a dump loses nothing, neither the empty texts in the gaps nor
  // the stamp, which is the default in both builds.
  EXPECT_EQ(read_file(again), read_file(bin));

  r = run_tool("build --stamp OLD -o '" + again.string() + "' '" + a.string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(ReadTextsBin(as_bytes(read_file(again)))->Stamp, "OLD");
}

TEST_F(LangTest, TextsBinToolRejectsBadSourcesNamingTheLine) {
  struct Case {
    std::string source, message;
  };
  const Case cases[] = {
      {"1=a\n1=b\n", "src.txt:2: text 1 is given again (first at "},
      {"1=a\nhello\n", "src.txt:2: not a \"number=text\" line"},
      {"0=a\n", "src.txt:1: number 0 is outside 1 to 999999"},
      {"1=\xff\n", "src.txt:1: invalid UTF-8"},
      {"x1=a\n", "src.txt:1: not a \"number=text\" line"},
  };
  const fs::path src = root_ / "src.txt", out = root_ / "out.bin";
  // The cases share one output path, so the check that it does not exist also shows that a failed
  // build leaves no partial file behind.
  for (const Case& c : cases) {
    write_file(src, c.source);
    ToolRun r = run_tool("build -o '" + out.string() + "' '" + src.string() + "'");
    EXPECT_EQ(r.status, 1) << c.source;
    EXPECT_THAT(r.output, testing::HasSubstr(c.message)) << c.source;
    EXPECT_FALSE(fs::exists(out));
  }
  write_file(out, "\x01");
  ToolRun r = run_tool("dump '" + out.string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.output, testing::HasSubstr("corrupted texts.bin"));
}

TEST_F(LangTest, TextsBinToolFailsWhenItsOutputCannotBeWritten) {
  // More text than the output buffer holds, so that the failure comes on a
  // write before the final flush as well.
  const fs::path src = root_ / "src.txt", bin = root_ / "t.bin";
  std::string texts;
  for (int n = 1; n <= 2000; ++n) texts += std::to_string(n) + "=text number " + std::to_string(n) + "\n";
  write_file(src, texts);
  ASSERT_EQ(run_tool("build -o '" + bin.string() + "' '" + src.string() + "'").status, 0);
  // A regular file used as if it were a folder makes opening anything below it fail with ENOTDIR,
  // whatever the user's permissions are.
  write_file(root_ / "plain", "a file, not a folder");
  struct Case {
    std::string args, message;
  } cases[] = {
      // Standard output on a full disk; stderr goes to the pipe.
      {"dump '" + bin.string() + "' 2>&1 >/dev/full",
       "textsbin: standard output: cannot write (" + std::string(std::strerror(ENOSPC)) + ")"},
      {"dump '" + bin.string() + "' -o '" + (root_ / "plain" / "x.txt").string() + "' 2>&1",
       (root_ / "plain" / "x.txt").string() + ": cannot write (" + std::strerror(ENOTDIR) + ")"},
      {"build -o '" + (root_ / "plain" / "x.bin").string() + "' '" + src.string() + "' 2>&1",
       (root_ / "plain" / "x.bin").string() + ": cannot write (" + std::strerror(ENOTDIR) + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ToolRun r{-1, {}};
    // run_tool can't be used because it adds its redirection last. In "2>&1 >/dev/full" the order
    // matters: stderr is joined to the pipe first, and only then does standard output move to the
    // full device. The other way round, the message would be lost there too.
    std::FILE* p = ::popen(("'" + std::string(ZARN_TEXTSBIN) + "' " + c.args).c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int st = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
    EXPECT_THAT(r.output, testing::HasSubstr(c.message));
  }
}
#endif

}  // namespace
