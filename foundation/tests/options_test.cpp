/*
 * Checks the option tree, a registry-like store of keys and values kept in text files below the
 * configuration folder. The fixture points XDG_CONFIG_HOME at a temporary folder; tests write
 * through one TRegTree and check the result in the raw file, through a second instance, or after
 * changing the file by hand. Writes reach the disk at once and reads see the file's present
 * content, which most of these checks depend on. The last test follows a profile from CommonOpt to
 * the key that PGlobalInit opens as GameOpt.
 */
#include "foundation/pgameopt.h"

#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pglobal.h"
#include "foundation/text.h"
#include "platform/config.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace foundation {
namespace {

using zarn_testing::read_file;
using zarn_testing::write_file;

namespace fs = std::filesystem;

// Each test gets a configuration folder of its own.
class OptionsTree : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Kept apart from the text, so that TearDown can tell a variable that was unset from one that
    // was set but empty.
    had_old_ = old != nullptr;
    if (old) old_ = old;
    ::setenv("XDG_CONFIG_HOME", root_.path().c_str(), 1);
  }
  void TearDown() override {
    // The global trees are closed while the variable still names the test's folder, so none of
    // them outlives it.
    CommonOpt.reset();
    GameOpt.reset();
    EditorOpt.reset();
    if (had_old_)
      ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }

  // Each tree has a file of its own, named after the first part of the key: the Zarnfall keys
  // share Zarnfall.reg and the editor has Editor.reg.
  fs::path file(const std::string& tree = "Zarnfall") { return root_ / "zarnfall" / (tree + ".reg"); }

  // Each call makes a new instance, so a value read through it must come from the store and not
  // from the object that wrote it.
  std::unique_ptr<TRegTree> open(std::u16string_view sub_key = u"Zarnfall") {
    std::unique_ptr<TRegTree> t;
    InitRegTree(t, sub_key);
    return t;
  }

  zarn_testing::TempFolder root_{"zarn_opt_"};
  std::string old_;
  bool had_old_ = false;
};

TEST_F(OptionsTree, KeepsKeyPathsAndWritesBooleansAsOneAndZero) {
  auto t = open();
  // A RegKey of 0 means that the key could not be opened.
  EXPECT_NE(t->RegKey, 0u);
  EXPECT_EQ(t->LastKey, u"Software\\Brenn\\Zarnfall");
  EXPECT_EQ(t->SubKey, u"Zarnfall");
  t->WriteBool("DisableSounds", true);
  t->WriteBool("DisableFpsCounter", false);
  t->WriteInt("VolumeMusic", -400);
  t->WriteString("KQCache", "C:\\KQ Cache");
  // Here the backslash is part of the value's name and opens no key below. The file shows it
  // doubled within the quotes.
  t->WriteWideString("normal\\profile", u"Player");

  // The tree is still open at this point, so the text shows that each write reached the file
  // without a closing step.
  std::string text = read_file(file());
  EXPECT_NE(text.find("[Software\\Brenn\\Zarnfall]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"DisableSounds\"=\"1\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"DisableFpsCounter\"=\"0\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"VolumeMusic\"=\"-400\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"KQCache\"=\"C:\\\\KQ Cache\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"normal\\\\profile\"=\"Player\"\n"), std::string::npos) << text;

  // A second instance on the same key, and a later run, see every value.
  auto u = open();
  EXPECT_TRUE(u->ReadBool("DisableSounds", false));
  EXPECT_FALSE(u->ReadBool("DisableFpsCounter", true));
  EXPECT_EQ(u->ReadInt("VolumeMusic", 0), -400);
  EXPECT_EQ(u->ReadString("KQCache", ""), "C:\\KQ Cache");
  EXPECT_EQ(u->ReadWideString("NORMAL\\PROFILE", u""), u"Player");   // names ignore case

  // The profile's key is a key of its own in the same file.
  auto g = open(u"Zarnfall\\normal\\Player");
  g->WriteInt("Gamma", 7);
  EXPECT_EQ(g->ReadInt("Gamma", 0), 7);
  // Keys do not inherit: the profile's value stays unseen from the key above it.
  EXPECT_EQ(u->ReadInt("Gamma", 0), 0);
  EXPECT_NE(read_file(file()).find("[Software\\Brenn\\Zarnfall\\normal\\Player]\n\"Gamma\"=\"7\""),
            std::string::npos);
  // The editor's tree has its own file.
  auto e = open(u"Editor");
  e->WriteString("LastMap", "x");
  EXPECT_NE(read_file(file("Editor")).find("[Software\\Brenn\\Editor]"), std::string::npos);
  EXPECT_EQ(read_file(file()).find("LastMap"), std::string::npos);
}

TEST_F(OptionsTree, ReadLimitsAre250BytesAnd125WideCharacters) {
  auto t = open();
  struct Case {
    std::string stored;
    bool whole;
  } narrow[] = {
      {std::string(250, 'a'), true},
      {std::string(251, 'a'), false},
      {std::string(250, '\xE9'), true},   // one byte each in the code page
      {"", true},
  };
  for (const Case& c : narrow) {
    t->WriteString("Text", c.stored);
    EXPECT_EQ(t->ReadString("Text", "default"), c.whole ? c.stored : "default") << c.stored.size();
  }
  struct WideCase {
    std::u16string stored;
    bool whole;
  } wide[] = {
      {std::u16string(125, u'\x0416'), true},
      {std::u16string(126, u'\x0416'), false},
      {std::u16string(125, u'w'), true},
  };
  for (const WideCase& c : wide) {
    t->WriteWideString("Wide", c.stored);
    EXPECT_EQ(t->ReadWideString("Wide", u"default"), c.whole ? c.stored : u"default")
        << c.stored.size();
  }
  // A zero character ends the text read.
  t->WriteWideString("Zero", std::u16string(u"ab\0cd", 5));
  // Both readers stop at the zero, although five characters were written; the narrow one also
  // accepts a value written as wide text.
  EXPECT_EQ(t->ReadWideString("Zero", u""), u"ab");
  EXPECT_EQ(t->ReadString("Zero", ""), "ab");
}

TEST_F(OptionsTree, BooleansAndIntegersFallBackAsTheTextSays) {
  auto t = open();
  // A stored value is true only if it is exactly "1", so "01" is false as a boolean but 1 as a
  // number; the boolean default serves only for a lacking value. Integers take the default for a
  // leading space, trailing letters, an empty text, and 2147483648, which is one above the 32-bit
  // maximum.
  struct Case {
    const char* text;
    bool as_bool;            // read with default true
    std::int32_t as_int;     // read with default 99
  } cases[] = {
      {"1", true, 1},        {"0", false, 0},     {"true", false, 99}, {"2", false, 2},
      {"01", false, 1},      {"12x", false, 99},  {"", false, 99},     {"-17", false, -17},
      {" 1", false, 99},     {"2147483648", false, 99},
  };
  for (const Case& c : cases) {
    t->WriteString("V", c.text);
    EXPECT_EQ(t->ReadBool("V", true), c.as_bool) << c.text;
    EXPECT_EQ(t->ReadInt("V", 99), c.as_int) << c.text;
  }
  EXPECT_TRUE(t->ReadBool("Missing", true));
  EXPECT_FALSE(t->ReadBool("Missing", false));
  EXPECT_EQ(t->ReadInt("Missing", -500), -500);
  EXPECT_EQ(t->ReadString("Missing", "C:\\KQ Cache"), "C:\\KQ Cache");
}

TEST_F(OptionsTree, AnyTextRoundTrips) {
  auto t = open();
  // The samples imitate the file's own syntax with quotes, line breaks, an equals sign and a key
  // line. The lone D800 is half of a surrogate pair, which strict UTF-8 cannot represent, and must
  // still come back unchanged.
  const std::u16string texts[] = {
      u"quote \" and back\\slash",
      u"line\r\nbreak\ttab",
      u"\x0416\x4E2D emoji \xD83D\xDE00",
      std::u16string(1, char16_t(0xD800)) + u"lone",
      u"=\"=\"",
      u"[Not a key]",
  };
  // The texts become W0 to W5, so W2 at the end is the one with the emoji. In the code page its
  // two foreign letters give one '?' each and the emoji two, one per UTF-16 unit.
  int n = 0;
  for (const std::u16string& s : texts) t->WriteWideString("W" + std::to_string(n++), s);
  t->WriteWideString("name \"with\" = signs\\", u"v");
  t->WriteString("Ansi\x80", "\x80\xE4 \x9F");   // euro sign, a-umlaut, Y-diaeresis

  auto u = open();
  n = 0;
  for (const std::u16string& s : texts) EXPECT_EQ(u->ReadWideString("W" + std::to_string(n++), u"?"), s);
  EXPECT_EQ(u->ReadWideString("name \"with\" = signs\\", u""), u"v");
  EXPECT_EQ(u->ReadString("Ansi\x80", ""), "\x80\xE4 \x9F");
  // The narrow text was converted from the code page when written: byte 80 reads as U+20AC and 9F
  // as U+0178. The name holds such a byte too and is found again.
  EXPECT_EQ(u->ReadWideString("Ansi\x80", u""), u"\x20AC\xE4 \x178");
  // Text the code page cannot hold reads as '?'.
  EXPECT_EQ(u->ReadString("W2", ""), "?? emoji ??");
}

TEST_F(OptionsTree, DamagedOrMissingStoreGivesDefaults) {
  const std::string stores[] = {
      "",
      std::string("\0\xFF\xFE garbage \x01\x02", 15),
      "[Software\\Brenn\\Zarnfall\n\"Gamma\"=\"5\"\n",   // unclosed key line
      "\"Gamma\"=\"5\"\n",                              // value outside a key
      "[Software\\Brenn\\Zarnfall]\n\"Gamma\"=\"5\n",   // unclosed quote
      "[Software\\Brenn\\Zarnfall]\n\"Gamma\"=\"\\q\"\n", // unknown escape
      "[Software\\Brenn\\Zarnfall]\n\"Gamma\"=\"\xC3\"\n",  // broken UTF-8
  };
  // Each store must open and give the default of 42 rather than fail, and a value written
  // afterwards must be readable by a new instance.
  for (const std::string& s : stores) {
    write_file(file(), s);
    auto t = open();
    EXPECT_NE(t->RegKey, 0u);
    EXPECT_EQ(t->ReadInt("Gamma", 42), 42) << s;
    t->WriteInt("Other", 1);   // writing over a damaged store works
    EXPECT_EQ(open()->ReadInt("Other", 0), 1);
  }
  // Good lines of a partly damaged store are kept.
  write_file(file(), "; comment\n[Software\\Brenn\\Zarnfall]\nnonsense line\n\"Gamma\"=\"5\"\n\"Bad\"=\n"
               "\"Brightness\"=\"-3\"\r\n");
  // Damage costs only the line it is on: Gamma after a nonsense line and Brightness after a value
  // without text are both read, the latter despite its CR LF end.
  auto t = open();
  EXPECT_EQ(t->ReadInt("Gamma", 0), 5);
  EXPECT_EQ(t->ReadInt("Brightness", 0), -3);
  EXPECT_EQ(t->ReadInt("Bad", 9), 9);
}

TEST_F(OptionsTree, SeesChangesOfOtherWritersAndLeavesNoTemporaryFiles) {
  auto t = open();
  t->WriteInt("Gamma", 1);
  // The file is replaced behind the open tree, with its names in lower case. The next read must
  // give 2, so an instance may not answer from values it remembers.
  write_file(file(), "[software\\brenn\\zarnfall]\n\"gamma\"=\"2\"\n");   // another process
  EXPECT_EQ(t->ReadInt("Gamma", 0), 2);
  for (int i = 0; i < 20; ++i) t->WriteInt("Gamma", i);
  EXPECT_EQ(t->ReadInt("Gamma", 0), 19);
  int files = 0;
  // Any helper file left by the twenty writes would show here as a second entry or a different
  // name.
  for (const auto& entry : fs::directory_iterator(root_ / "zarnfall")) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "Zarnfall.reg");
  }
  EXPECT_EQ(files, 1);
}

TEST_F(OptionsTree, UnusableFolderLeavesTheKeyClosed) {
  // A plain file stands where the folder is expected, so no configuration folder can be made below
  // it. The key stays closed, writes are dropped without an error, and reads give the caller's
  // default.
  write_file(root_ / "blocker", "a file where the folder should be");
  ::setenv("XDG_CONFIG_HOME", (root_ / "blocker").c_str(), 1);
  auto t = open();
  EXPECT_EQ(t->RegKey, 0u);
  t->WriteInt("Gamma", 3);
  EXPECT_EQ(t->ReadInt("Gamma", 11), 11);
  EXPECT_EQ(t->ReadWideString("X", u"dflt"), u"dflt");

  // A key path no file can hold opens nothing either.
  ::setenv("XDG_CONFIG_HOME", root_.path().c_str(), 1);
  // A key is stored as one line of the file, so a path with a line break in it cannot be written
  // there.
  auto bad = open(u"Zarnfall\\line\nbreak");
  EXPECT_EQ(bad->RegKey, 0u);
}

TEST_F(OptionsTree, RelativeConfigHomeFallsBackToHome) {
  ::setenv("XDG_CONFIG_HOME", "relative/path", 1);
  const char* home = std::getenv("HOME");
  // The fallback can only be checked against an absolute HOME, so the test is skipped without one.
  if (!home || home[0] != '/') GTEST_SKIP() << "no HOME";
  EXPECT_EQ(platform::config_dir(), std::string(home) + "/.config/zarnfall");
}

TEST_F(OptionsTree, ModProfileOpensItsOwnKey) {
  GlobalDecReset();
  PGlobalReset();
  UseMod = true;
  ModDir = "Desert";
  PGameOptInit();
  // The order matters: PGameOptInit opens CommonOpt, this value names the mod's profile, and the
  // profile's options are stored under that name before PGlobalInit looks them up.
  CommonOpt->WriteWideString("Desert\\profile", u"Alice");
  {
    auto g = open(u"Zarnfall\\Desert\\Alice");
    g->WriteInt("Gamma", 12);
    g->WriteInt("Brightness", -4);
  }
  PGlobalInit();
  ASSERT_TRUE(GameOpt);
  EXPECT_EQ(GameOpt->LastKey, u"Software\\Brenn\\Zarnfall\\Desert\\Alice");
  EXPECT_EQ(OptGamma, 12);
  EXPECT_EQ(OptBrightness, -4);
  // Nothing in this test stores this option, so 1 is its default.
  EXPECT_EQ(InterfSide, 1);

  // Without a mod the profile lives under "normal\".
  PGlobalDone();
  UseMod = false;
  ModDir.clear();
  CommonOpt->WriteWideString("normal\\profile", u"Bob");
  PGlobalInit();
  EXPECT_EQ(GameOpt->LastKey, u"Software\\Brenn\\Zarnfall\\normal\\Bob");
  // Bob's key holds nothing, so the value is the default 0 and Alice's 12 has not been carried
  // over.
  EXPECT_EQ(OptGamma, 0);
  PGameOptDone();
  PGlobalReset();
  GlobalDecReset();
}

}  // namespace
}  // namespace foundation
