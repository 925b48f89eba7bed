/*
 * Switches mods in a temporary game folder and checks the global state that results: settings,
 * content lists, mounted archives, checksum, texts and hook calls. The fixture provides Data1.kqp
 * as the game's own layer, and each test adds .ini files and folders under mods. StartModN selects
 * by folder, FindAndLoadMod by the name in the .ini, and SetModDir followed by MountModLayer
 * follows the start-up path. A mod's files are reached through GamePak_Dir, which is asked before
 * GamePak. All of this lives in globals, so the fixture resets them before and after each test.
 */
#include "foundation/pmod.h"

#include "foundation/cmdline.h"
#include "foundation/crc.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/ident.h"
#include "foundation/kqp.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/smodkqpmanager.h"
#include "foundation/text.h"
#include "platform/fs.h"
#include "platform/msgbox.h"

#include "testing/archives.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

namespace foundation {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

using Entry = zarn_testing::ArchiveEntry;

std::string text_of(const TMemBlock& b) { return b ? std::string(b->begin(), b->end()) : "<none>"; }

// A null list becomes nullopt, so a comparison tells "no list" from a list without entries.
std::optional<std::vector<std::string>> list_of(const std::unique_ptr<TStringList>& l) {
  if (!l) return std::nullopt;
  return *l;
}

// A temporary game folder with a main archive holding the English texts, so
// that a mod switch can load its language again.
class Mods : public testing::Test {
 protected:
  void SetUp() override {
    platform::set_headless(true);
    std::random_device rd;
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's folder.
    root_ = fs::temp_directory_path() / ("zarn_mods_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_);
    saved_dir_ = platform::game_dir();
    platform::set_game_dir(root_.string());
    // The value is copied at once, because the setenv that follows may invalidate the pointer. An
    // empty optional records that the variable was not set, so TearDown can unset it again.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_config_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    // Option files are located through XDG_CONFIG_HOME, so this has to follow the change above or
    // it would open the user's real options.
    PGameOptInit();
    GlobalDecReset();
    GlobalReset();
    PModReset();
    SModKQPManagerInit();
    SetParamWords({});
    PakInit();
    // Tests ask for files that do not exist, so the report of a lacking file is replaced by a
    // function that does nothing.
    NotFoundDialog = [](const std::string&) {};
    // Each of the 1100 entries is the same word, so whichever text id a test reads tells which
    // archive the language came from.
    std::vector<std::u16string> texts(1100, u"text");
    std::vector<uint8_t> bin = BuildTextsBin(VersionOfThisFile, texts);
    write_kqp("Data1.kqp", {{"Texts\\texts.bin", std::string(bin.begin(), bin.end())},
                            {"rules\\own.txt", "game"}});
    // The archive is opened by its name without extension and must already be on disk.
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
  }
  void TearDown() override {
    SModKQPManagerDone();
    SoundPak_Dir.reset();
    GlobalReset();
    GlobalDecReset();
    PModReset();
    FreeLang();
    NotFoundDialog = nullptr;
    GameOpt.reset();
    PGameOptDone();
    if (saved_config_)
      ::setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    platform::set_game_dir(saved_dir_);
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // fail a test that passed.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Creates the parent folders as needed. Binary mode keeps the line ends exactly as the test
  // spells them, and the temporary stream is closed on return.
  void write(const std::string& rel, std::string_view data) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
  }

  // An archive written by the project's writer.
  void write_kqp(const std::string& rel, const std::vector<Entry>& entries, bool official = false) {
    zarn_testing::write_test_kqp(root_, rel, entries, official);
  }

  fs::path root_;
  std::string saved_dir_;
  std::optional<std::string> saved_config_;
};

// ---- Mod settings --------------------------------------------------------------------

TEST_F(Mods, SettingsFileGivesItsValuesOrTheDefaults) {
  struct Case {
    const char* ini;  // nullptr: no file
    const char* ver_s;
    double ver_e;
    const char* name;
    const char* music;
    bool new_menu;
    std::array<const char*, 3> backs;
    bool separate;
  };
  // The fourth case spells the section [main], so section names ignore case. In the last case the
  // name stands in a section that is not read, and the default must come back although the case
  // before it set other values.
  const std::vector<Case> cases = {
      {nullptr, "1", 1.0, "Unknown Name", "", false, {"us-pozadi", "pokus2-3", "pokus2-3"}, false},
      {"[Main]\r\nMod_Ver=2.1\r\n", "2.1", 2.1, "Unknown Name", "", false,
       {"us-pozadi", "pokus2-3", "pokus2-3"}, false},
      // The letter b becomes its code: the number read is 2.198.
      {"[Main]\r\nMod_Ver=2.1b\r\n", "2.1b", 2.198, "Unknown Name", "", false,
       {"us-pozadi", "pokus2-3", "pokus2-3"}, false},
      {"[main]\r\nMod=Desert War\r\nMod_Music=dune\r\nNewMainMenu=1\r\nXichtBack_US=a\r\n"
       "XichtBack_RU=b\r\nXichtBack_AR=c\r\nGameInit_Separate_Files=1\r\n",
       "1", 1.0, "Desert War", "dune", true, {"a", "b", "c"}, true},
      {"[Other]\r\nMod=Elsewhere\r\n", "1", 1.0, "Unknown Name", "", false,
       {"us-pozadi", "pokus2-3", "pokus2-3"}, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    fs::remove(root_ / "mods/m.ini");
    if (c.ini) write("mods/m.ini", c.ini);
    // Starts at the opposite of the expected value, so the check passes only if LoadModInfo writes
    // the flag itself, also when the file or the key is lacking.
    GameInit_Separate_Files = !c.separate;
    LoadModInfo("mods\\m.ini");
    EXPECT_EQ(ModVerS, c.ver_s);
    EXPECT_EQ(double(ModVerE), c.ver_e);
    // ModVersion holds the same number in single precision, so the expected value is narrowed the
    // same way.
    EXPECT_EQ(ModVersion, float(c.ver_e));
    EXPECT_EQ(ModName, c.name);
    EXPECT_EQ(ModMusic, c.music);
    EXPECT_EQ(NewMainMenu, c.new_menu);
    EXPECT_EQ(XichtBacks[0], c.backs[0]);
    EXPECT_EQ(XichtBacks[1], c.backs[1]);
    EXPECT_EQ(XichtBacks[2], c.backs[2]);
    EXPECT_EQ(GameInit_Separate_Files, c.separate);
  }
}

TEST_F(Mods, VersionThatIsNoNumberRaisesNamingTheFile) {
  // A lone point has no digits, so the conversion fails. The error must carry both the path and
  // the conversion's own text.
  write("mods/bad.ini", "[Main]\r\nMod_Ver=.\r\n");
  try {
    LoadModInfo("mods\\bad.ini");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_THAT(e.message(), HasSubstr("mods\\bad.ini"));
    EXPECT_THAT(e.message(), HasSubstr("is not a valid floating point value"));
  }
}

// ---- Content lists ----------------------------------------------------------------------

TEST_F(Mods, ContentListLinesAreKeptAsWritten) {
  using L = std::vector<std::string>;
  struct Case {
    std::optional<std::string> file;  // none: no file
    std::optional<L> list;            // none: no list
  };
  // CR LF, LF and CR each end a line, and a last line without an end still counts. Spaces and tabs
  // belong to the entry, so " spaced map " is not trimmed.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},              // zero bytes: no list
      {"\r\n", L{""}},                 // one empty line: one empty entry
      {"\n", L{""}},
      {"\r\n\r\n", L{"", ""}},
      {"a\r\nb\r\n", L{"a", "b"}},
      {"a\nb", L{"a", "b"}},
      {"a\rb\r", L{"a", "b"}},
      {" spaced map \r\n\tx\r\n", L{" spaced map ", "\tx"}},
  };
  ModDir = "m";
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    fs::remove(root_ / "mods/m/allowlist.txt");
    if (cases[i].file) write("mods/m/allowlist.txt", *cases[i].file);
    // The old entry shows that a lacking or empty file resets the list to null instead of leaving
    // the previous one in force.
    AllowList = std::make_unique<TStringList>(TStringList{"stale"});
    LoadToStringList("allowlist.txt", AllowList);
    EXPECT_EQ(list_of(AllowList), cases[i].list);
  }
}

TEST_F(Mods, ContentListInTheLayersWinsOverTheModFolder) {
  write("mods/m/disallowlist.txt", "from disk\r\n");
  LoadToStringList("disallowlist.txt", DisallowList);
  EXPECT_EQ(list_of(DisallowList), std::nullopt);  // no mod: mods\ itself is asked
  ModDir = "m";
  LoadToStringList("disallowlist.txt", DisallowList);
  EXPECT_EQ(list_of(DisallowList), (std::vector<std::string>{"from disk"}));

  // The entry's different capitals show that archive lookup ignores case. It now wins over
  // mods\m\disallowlist.txt, which is still on disk.
  write_kqp("Data1.kqp", {{"DisallowList.TXT", "from the game\r\nsecond"}});
  GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
  LoadToStringList("disallowlist.txt", DisallowList);
  EXPECT_EQ(list_of(DisallowList), (std::vector<std::string>{"from the game", "second"}));
}

TEST_F(Mods, LadderListsApplyWithAndWithoutMod) {
  write("mods/allowlist_CB.txt", "ladder map\r\n");
  write("mods/m/allowlist_CB.txt", "mod ladder map\r\n");
  write("mods/m/allowlist.txt", "mod map\r\n");
  StartModN("");
  EXPECT_EQ(list_of(AllowList_CB), (std::vector<std::string>{"ladder map"}));
  EXPECT_EQ(list_of(AllowList), std::nullopt);
  StartModN("m");
  EXPECT_EQ(list_of(AllowList_CB), (std::vector<std::string>{"mod ladder map"}));
  EXPECT_EQ(list_of(AllowList), (std::vector<std::string>{"mod map"}));
  EXPECT_EQ(list_of(DisallowList_CB), std::nullopt);
  StartModN("");
  // Returning to no mod drops the mod's list, so its restrictions do not stay with the plain game.
  EXPECT_EQ(list_of(AllowList), std::nullopt);
}

// ---- Switching -----------------------------------------------------------------------------

TEST_F(Mods, NoModByFolderKeepsFaceBackgroundsWhileDefaultRestoresThem) {
  write("mods/desert.ini",
        "[Main]\r\nMod=Desert War\r\nMod_Ver=3\r\nNewMainMenu=1\r\nXichtBack_US=sand-us\r\n"
        "XichtBack_RU=sand-ru\r\nXichtBack_AR=sand-ar\r\nGameInit_Separate_Files=0\r\n");
  fs::create_directories(root_ / "mods/desert");
  const std::array<std::string, 3> sand = {"sand-us", "sand-ru", "sand-ar"};

  StartModN("desert");
  EXPECT_TRUE(UseMod);
  EXPECT_EQ(ModName, "Desert War");
  ASSERT_TRUE(GamePak_Dir);

  // An empty folder name clears the mod's name, version and layer but reads no settings, so the
  // backgrounds and both flags of the last .ini remain.
  StartModN("");
  EXPECT_FALSE(UseMod);
  EXPECT_EQ(ModDir, "");
  EXPECT_EQ(ModName, "");
  EXPECT_EQ(ModVersion, 0.0f);
  EXPECT_TRUE(ModCBMode);
  EXPECT_FALSE(GamePak_Dir);
  EXPECT_EQ(XichtBacks, sand);
  EXPECT_TRUE(NewMainMenu);
  EXPECT_FALSE(GameInit_Separate_Files);

  // Mounts the mod once more, so that "Default" is tried against a live layer and not against the
  // state already cleared.
  StartModN("desert");
  FindAndLoadMod("Default");
  EXPECT_FALSE(UseMod);
  EXPECT_EQ(ModDir, "");
  EXPECT_EQ(XichtBacks, (std::array<std::string, 3>{"us-pozadi", "pokus2-3", "pokus2-3"}));
  EXPECT_FALSE(NewMainMenu);
  // "Default" sets this flag to true, whereas an .ini without the key gives false.
  EXPECT_TRUE(GameInit_Separate_Files);
  EXPECT_FALSE(GamePak_Dir);
}

TEST_F(Mods, ModIsFoundByItsExactNameAndAMissLeavesTheLiveState) {
  // The files beside the wanted one carry backgrounds of their own. If the search left the values
  // of a rejected candidate in the globals, XichtBacks[0] would read "other" or "last".
  write("mods/a_first.ini", "[Main]\r\nMod=Other\r\nMod_Ver=7\r\nXichtBack_US=other\r\n");
  write("mods/desert.ini", "[Main]\r\nMod=Desert War\r\nMod_Ver=2.5\r\n");
  write("mods/z_last.ini", "[Main]\r\nMod=Last One\r\nMod_Ver=9\r\nXichtBack_US=last\r\n");
  write_kqp("mods/desert/mod.kqp", {{"rules\\own.txt", "desert"}});

  FindAndLoadMod("desert war");  // letter case counts
  EXPECT_FALSE(UseMod);
  EXPECT_EQ(ModDir, "");
  EXPECT_EQ(ModName, "");
  EXPECT_EQ(ModVerS, "");
  EXPECT_EQ(XichtBacks[0], "us-pozadi");
  EXPECT_FALSE(GamePak_Dir);

  FindAndLoadMod("Desert War");
  EXPECT_TRUE(UseMod);
  EXPECT_EQ(ModDir, "desert");
  EXPECT_EQ(ModVerS, "2.5");
  EXPECT_EQ(XichtBacks[0], "us-pozadi");
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\own.txt")), "desert");

  // A name that is not found leaves the running mod mounted, with its settings and files, rather
  // than falling back to the plain game.
  FindAndLoadMod("No Such Mod");
  EXPECT_EQ(ModDir, "desert");
  EXPECT_EQ(ModName, "Desert War");
  EXPECT_EQ(ModVerS, "2.5");
  EXPECT_EQ(XichtBacks[0], "us-pozadi");
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\own.txt")), "desert");
}

TEST_F(Mods, OnlyPlainFolderNamesFromOutsideAreTaken) {
  struct Case {
    const char* dir;
    bool plain;
  };
  // A plain name is a single path component. "a..b" and "..." pass because only "." and ".." have
  // a meaning of their own; both kinds of slash, a drive colon and a control character are
  // refused.
  const std::vector<Case> cases = {
      {"desert", true},  {"Desert War", true}, {"a..b", true},  {"...", true},
      {"", false},       {".", false},         {"..", false},   {"..\\x", false},
      {"a\\b", false},   {"a/b", false},       {"../x", false}, {"\\abs", false},
      {"/abs", false},   {"C:x", false},       {"C:\\x", false}, {"\\\\host\\share", false},
      {"a\tb", false},  {"..\\evil", false},
  };
  write("mods/desert.ini", "[Main]\r\nMod=Desert War\r\n");
  // This file lies beside the mods folder, where "..\evil" would lead. Its name must not turn up
  // in ModName for any case.
  write("evil.ini", "[Main]\r\nMod=Evil\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    EXPECT_EQ(IsPlainModDir(c.dir), c.plain);
    GlobalDecReset();
    // The keyword matches in either case, and the first one decides: when its folder is refused,
    // the later "mod desert" does not step in and UseMod stays false.
    std::vector<std::string> words = {"window", "MOD", c.dir, "mod", "desert"};
    SetModDir(words);
    EXPECT_EQ(UseMod, c.plain);
    EXPECT_EQ(ModDir, c.plain ? c.dir : "");
    EXPECT_NE(ModName, "Evil");
    // The empty name is left out because StartModN takes it as a request for no mod and does not
    // throw.
    if (!c.plain && *c.dir) {
      // A marker value: if it survives the exception, the name was checked before ModDir was
      // changed.
      ModDir = "kept";
      EXPECT_THROW(StartModN(c.dir), Exception);
      EXPECT_EQ(ModDir, "kept");
      EXPECT_FALSE(GamePak_Dir);
    }
  }
  GlobalDecReset();
  // With no word after it the keyword selects nothing, and reading past the end of the list must
  // not happen.
  SetModDir(std::vector<std::string>{"window", "mod"});  // "mod" as the last word
  EXPECT_FALSE(UseMod);
  SetModDir(std::vector<std::string>{"mod", "desert"});
  EXPECT_TRUE(UseMod);
  EXPECT_EQ(ModName, "Desert War");
  try {
    StartModN("..\\..\\etc");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), ModDirRefusedText("..\\..\\etc"));
  }
}

// ---- Archives and checksum ----------------------------------------------------------------

TEST_F(Mods, LaterExtraArchiveWinsAndSwitchingUnlinksThem) {
  write("mods/m.ini", "[Main]\r\nMod=M\r\n");
  // rules\x.txt stands in four archives. The extra ones are linked in name order, a then b, though
  // b was written first, so b wins over a and both over mod.kqp. Sound.KQP is not linked as an
  // extra archive, so its copy does not count.
  write_kqp("mods/m/mod.kqp", {{"rules\\own.txt", "mod"}, {"rules\\x.txt", "mod x"}});
  write_kqp("mods/m/b.kqp", {{"rules\\x.txt", "b"}});
  write_kqp("mods/m/a.kqp", {{"RULES\\X.TXT", "a"}, {"rules\\only_a.txt", "a only"}});
  write_kqp("mods/m/Sound.KQP", {{"rules\\x.txt", "sound"}});

  StartModN("m");
  EXPECT_THAT(ModKQPList, ElementsAre("mods\\m\\a", "mods\\m\\b"));
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\x.txt")), "b");
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\only_a.txt")), "a only");
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\own.txt")), "mod");

  AddModKQPs("m");  // again: the previous ones go first
  EXPECT_THAT(ModKQPList, ElementsAre("mods\\m\\a", "mods\\m\\b"));
  // A count of 1 after the second call shows that the first link was released; otherwise b would
  // be linked twice and one unload would not free it.
  EXPECT_EQ(GamePak_Dir->SubPakRefCount("mods\\m\\b"), 1);

  UnloadModKQPs();
  EXPECT_TRUE(ModKQPList.empty());
  // Unloading takes away only the extra archives. mod.kqp remains mounted, so its copy of the file
  // shows again.
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\x.txt")), "mod x");

  StartModN("m");
  StartModN("");
  EXPECT_TRUE(ModKQPList.empty());
  // No archive of the game has this file, so nothing is found once the mod's layer is gone.
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\x.txt")), "<none>");
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\own.txt")), "game");
}

TEST_F(Mods, ChecksumAndOfficialFlagComeFromModKqp) {
  write("mods/off.ini", "[Main]\r\nMod=Official\r\n");
  write_kqp("mods/off/mod.kqp", {{"a.txt", "a"}}, true);
  write("mods/loose.ini", "[Main]\r\nMod=Loose\r\n");
  write("mods/loose/a.txt", "loose a");
  // The name only begins like the archive's, so the mod must count as loose files with checksum 0.
  write("mods/loose/mod.kqp.txt", "not an archive");

  std::ifstream in(root_ / "mods/off/mod.kqp", std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // UpdateCRC32 carries a running value: it starts with all bits set and is inverted after the
  // last byte. The cast gives the signed type that ModCRC is compared in.
  const int32_t expected = int32_t(~UpdateCRC32(0xFFFFFFFFu, bytes.data(), bytes.size()));

  StartModN("off");
  EXPECT_EQ(ModCRC, expected);
  EXPECT_NE(ModCRC, 0);
  EXPECT_TRUE(OfficialMod);
  EXPECT_TRUE(ModCBMode);

  StartModN("loose");
  EXPECT_EQ(ModCRC, 0);
  EXPECT_FALSE(OfficialMod);
  // Loose files turn this mode off, while the official archive above and the plain game leave it
  // on.
  EXPECT_FALSE(ModCBMode);
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("a.txt")), "loose a");

  // The flag takes effect at the next switch, so the same loose mod is started again to see it.
  CBTESTMODE = true;
  StartModN("loose");
  EXPECT_TRUE(ModCBMode);

  StartModN("");
  EXPECT_EQ(ModCRC, 0);
}

TEST_F(Mods, StartUpMountsTheModOfTheCommandLine) {
  write("mods/loose.ini", "[Main]\r\nMod=Loose\r\n");
  write("mods/loose/rules/own.txt", "loose");
  write("mods/loose/allowlist.txt", "m1\r\nm2\r\n");
  write_kqp("mods/loose/extra.kqp", {{"rules\\extra.txt", "extra"}});
  // Start-up goes in steps: this call takes the folder from the words and reads the settings,
  // MountModLayer links the folder and its archives, and then the lists are loaded. StartModN
  // covers these steps in one call.
  SetModDir(std::vector<std::string>{"mod", "loose"});
  ASSERT_TRUE(UseMod);
  MountModLayer();
  LoadLadderContentLists();
  EXPECT_EQ(ModCRC, 0);
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\own.txt")), "loose");
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\extra.txt")), "extra");
  EXPECT_EQ(list_of(AllowList), (std::vector<std::string>{"m1", "m2"}));
  EXPECT_EQ(list_of(AllowList_CB), std::nullopt);

  // A folder that does not exist: an empty layer, the game's data serves.
  GamePak_Dir.reset();
  // Neither gone.ini nor the folder exists. The name is still accepted, and the settings fall back
  // to their defaults, hence "Unknown Name".
  SetModDir(std::vector<std::string>{"mod", "gone"});
  ASSERT_TRUE(UseMod);
  EXPECT_EQ(ModName, "Unknown Name");
  MountModLayer();
  ASSERT_TRUE(GamePak_Dir);
  EXPECT_EQ(text_of(GamePakGetMemAndReadFile("rules\\own.txt")), "game");
}

TEST_F(Mods, SwitchLoadsTheLanguageTextsOfTheNewLayers) {
  write("mods/t.ini", "[Main]\r\nMod=T\r\n");
  // Same path as the game's texts.bin but another word, so the text read tells which layer the
  // language was loaded from after each switch.
  std::vector<std::u16string> texts(1100, u"mod text");
  std::vector<uint8_t> bin = BuildTextsBin(VersionOfThisFile, texts);
  write_kqp("mods/t/mod.kqp", {{"Texts\\texts.bin", std::string(bin.begin(), bin.end())}});
  StartModN("t");
  EXPECT_EQ(LangGetString(5, false), u"mod text");
  FindAndLoadMod("Default");
  EXPECT_EQ(LangGetString(5, false), u"text");
}

// ---- The program's hooks --------------------------------------------------------------

// What the hooks saw: the stage, whether a mod layer was mounted and (on
// restart) a text of the language loaded.
std::vector<std::string> seen;
std::string layer_name() { return GamePak_Dir ? "mod layer" : "no mod layer"; }
void release_hook() { seen.push_back("release " + layer_name()); }
void restart_hook() { seen.push_back("restart " + layer_name() + " " + utf16_to_cp1252(LangGetString(5, false))); }

TEST_F(Mods, SwitchRunsTheProgramsHooksAroundTheLayers) {
  write("mods/t.ini", "[Main]\r\nMod=T\r\n");
  std::vector<std::u16string> texts(1100, u"mod text");
  std::vector<uint8_t> bin = BuildTextsBin(VersionOfThisFile, texts);
  write_kqp("mods/t/mod.kqp", {{"Texts\\texts.bin", std::string(bin.begin(), bin.end())}});
  // The list is a global shared with the hook functions, so entries of an earlier run in the same
  // process would spoil the comparison.
  seen.clear();
  const ModSwitchHooks hooks{&release_hook, &restart_hook};
  AddModSwitchHooks(hooks);
  AddModSwitchHooks(hooks);  // once only
  StartModN("t");
  StartModN("");
  // A null release pointer is allowed and skipped: the part takes part in the restart stage only.
  AddModSwitchHooks(ModSwitchHooks{nullptr, &restart_hook});  // a second program part, restart only
  // Hooks are removed by an equal pair of pointers. Because the pair was kept only once, one
  // removal is enough, and the third switch logs just the other part's restart.
  RemoveModSwitchHooks(hooks);
  StartModN("t");
  // After this no hook is left. The last switch adds no entry, which makes five in all, and later
  // tests are not called into.
  RemoveModSwitchHooks(ModSwitchHooks{nullptr, &restart_hook});
  StartModN("");
  // release sees the old layers, restart the new layers and their language.
  EXPECT_THAT(seen, ElementsAre("release no mod layer", "restart mod layer mod text", "release mod layer",
                                "restart no mod layer text", "restart mod layer mod text"));
}

}  // namespace
}  // namespace foundation
