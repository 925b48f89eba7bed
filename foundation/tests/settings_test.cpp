/*
 * Checks how the start-up of the game finds its settings and archives: the two ini files, the
 * built-in service addresses, the layers of mounted archives and the saved profile. The fixture
 * gives each test a game folder and a configuration folder of its own, and resets the global
 * settings before and after. Most tests write files or build archives first, then run the module
 * starts, which set the built-in values, and LoadZarnIni or the full GlobalInitialization, which
 * read the files over them. GlobalDone takes the layers down again, so one test can start several
 * times.
 */
#include "foundation/global.h"

#include "foundation/globaldec.h"
#include "foundation/ident.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "foundation/pdebug.h"
#include "foundation/pgameopt.h"
#include "foundation/plang.h"
#include "foundation/pglobal.h"
#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "platform/fs.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace foundation {
namespace {

using zarn_testing::read_file;
using zarn_testing::write_file;

namespace fs = std::filesystem;

// Puts a host path into the form with backslashes that the archive code is given: /tmp/a becomes
// \tmp\a.
std::string game(const fs::path& p) {
  std::string s = p.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// A game folder and a configuration folder of the test's own; every global
// of the settings modules back at its start value.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "config");
    old_game_ = platform::game_dir();
    platform::set_game_dir((root_ / "game").string());
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    reset();
  }
  void TearDown() override {
    // The modules are reset while the game folder is still the test's own; only then does the old
    // one come back.
    reset();
    platform::set_game_dir(old_game_);
  }
  void reset() {
    GlobalReset();
    PGlobalReset();
    PGameOptDone();
    GlobalDecReset();
    UseLogsInFinal = false;
  }
  fs::path dir() const { return root_ / "game"; }

  // An archive in the game folder from (name, text) entries.
  void archive(const std::string& name, bool official,
               std::initializer_list<std::pair<std::string, std::string>> files) {
    // Emptied first, because a test may build an archive of the same name again, and old entries
    // would be packed with the new.
    fs::path src = root_ / ("src_" + name);
    fs::remove_all(src);
    for (const auto& [n, text] : files) {
      std::string host = n;
      std::replace(host.begin(), host.end(), '\\', '/');
      write_file(src / host, text);
    }
    fs::create_directories(src);
    KqpBuild b;
    b.PakName = game(dir() / name);
    b.PakDir = game(src) + "\\";
    b.ExtraInfo.IsOfficial = official;
    RebuildKqp(b, false, false);
  }

  static std::string read(TPak& pak, std::string_view name) {
    auto data = pak.GetMemAndReadFile(name);
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
  }

  zarn_testing::TempFolder root_{"zarn_set_"};
  std::string old_game_;
};

TEST_F(Settings, MissingFilesGiveTheDefaults) {
  GlobalDecInit();
  SkipLogo = true;   // eset.ini is absent: the values stay as they are
  LoadZarnIni();
  EXPECT_EQ(ForceInstLang, "");
  EXPECT_EQ(ForceDubbingLang, "");
  EXPECT_FALSE(ForceFullDraw);
  EXPECT_TRUE(EnableNOVSYNC);   // EnableVSync defaults to off
  EXPECT_FALSE(EnableFPSCounter);
  EXPECT_FALSE(DisableMaster);
  EXPECT_EQ(ClanbaseURL, "http://ladder.zarnfall.invalid/kqcb.php");
  EXPECT_EQ(MasterServer[0], "http://master1.zarnfall.invalid/ms.php");
  EXPECT_EQ(MasterServer[1], "http://master2.zarnfall.invalid/ms.php");
  EXPECT_FALSE(INIWindowed);
  EXPECT_EQ(IRCHOSTNAME, kBuiltInIRCHost);
  EXPECT_EQ(IRCCHANNELNAME, kBuiltInIRCChannel);
  EXPECT_EQ(ServerName, "");
  EXPECT_EQ(GlobalMyPort, -1);
  EXPECT_TRUE(SkipLogo);
  EXPECT_EQ(Server_AskTicksLimit, 40);
  EXPECT_EQ(KQResolution, "");
}

TEST_F(Settings, ZarnIniSetsItsValues) {
  // The file name is in capitals and the section and key names vary in case, so matching must
  // ignore case. Blanks round a value and quotes are dropped.
  write_file(dir() / "ZARN.INI",
       "; settings\r\n"
       "[other]\r\nLanguage=XXX\r\n"
       "[MAIN]\r\n"
       "  language = GER  \r\n"
       "Language_Dubbing=\"ENG\"\r\n"
       "ForceFullDraw=0x1\r\n"
       "EnableVSync=1\r\n"
       "EnableFPSCounter=7\r\n"
       "DisableMaster=abc\r\n"
       "ClanbaseURL=http://cb.example/\r\n"
       "MasterServerURL=http://ms.example/\r\n"
       "ServiceCAFile=/etc/zarn/ca.pem\r\n"
       "Windowed=1\r\n"
       "Windowed=0\r\n"
       "IRCChannelName=#chan\r\n"
       "IRCHostName=irc.example\r\n"
       "ServerName=ABCDEFGHIJKLMNOPQRSTUVWXY\r\n"
       "ServerPort=28000\r\n"
       "[Main]\r\nServerPort=1\r\n");
  GlobalDecInit();
  LoadZarnIni();
  EXPECT_EQ(ForceInstLang, "GER");
  EXPECT_EQ(ForceDubbingLang, "ENG");
  EXPECT_TRUE(ForceFullDraw);
  // EnableVSync is stored the other way round: 1 in the file clears EnableNOVSYNC.
  EXPECT_FALSE(EnableNOVSYNC);
  EXPECT_TRUE(EnableFPSCounter);
  EXPECT_FALSE(DisableMaster);   // not a number: the default
  EXPECT_EQ(ClanbaseURL, "http://cb.example/");
  EXPECT_EQ(MasterServer[0], "http://ms.example/");
  EXPECT_EQ(MasterServer[1], "http://master2.zarnfall.invalid/ms.php");
  EXPECT_EQ(ServiceCAFile, "/etc/zarn/ca.pem");
  EXPECT_TRUE(INIWindowed);      // the first of equal keys counts
  EXPECT_EQ(IRCCHANNELNAME, "#chan");
  EXPECT_EQ(IRCHOSTNAME, "irc.example");
  EXPECT_EQ(ServerName, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(GlobalMyPort, 28000);   // the first section of the name counts
}

TEST_F(Settings, EsetIniSetsItsValuesAndKeepsOthers) {
  // Limits of 10 and -0x10, which is minus 16, both end as 40, while 100 is taken. Resolutions
  // come out as two numbers with a blank between.
  struct Case {
    const char* text;
    std::int32_t ticks;
    const char* resolution;
  } cases[] = {
      {"[Server]\nServer_AskTicksLimit=10\n", 40, ""},
      {"[Server]\nServer_AskTicksLimit=100\n", 100, ""},
      {"[Server]\nServer_AskTicksLimit=-0x10\n", 40, ""},
      {"[General]\nResolution=1280X1024\n", 40, "1280 1024"},
      {"[General]\nResolution=  800x600  \n", 40, "800 600"},
  };
  for (const Case& c : cases) {
    // Needed because LoadZarnIni does not clear settings: a later case would otherwise still see
    // the 100 ticks of an earlier one.
    GlobalDecReset();
    write_file(dir() / "eset.ini", c.text);
    LoadZarnIni();
    EXPECT_EQ(Server_AskTicksLimit, c.ticks) << c.text;
    EXPECT_EQ(KQResolution, c.resolution) << c.text;
  }

  write_file(dir() / "eset.ini", "[General]\nLog=1\nSkip=1\nBorder=1\nCenterWindow=1\n");
  LoadZarnIni();
  EXPECT_TRUE(UseLogsInFinal);
  EXPECT_TRUE(SkipLogo);
  EXPECT_TRUE(WindowBorder);
  EXPECT_TRUE(CenterWindow);
  // A key that is absent keeps the value the setting has.
  write_file(dir() / "eset.ini", "[General]\nSkip=0\n");
  LoadZarnIni();
  EXPECT_FALSE(SkipLogo);
  EXPECT_TRUE(WindowBorder);
  EXPECT_TRUE(CenterWindow);
  EXPECT_TRUE(UseLogsInFinal);
}

TEST_F(Settings, IniNumbersAndResolutionTexts) {
  // An empty optional means not a number, which a plain 0 could not express. Hexadecimal text
  // covers the full 32 bits and wraps into the signed type, 0xFFFFFFFF to -1, whereas decimal
  // 2147483648 is refused.
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"12", 12},           {"-3", -3},           {"+4", 4},          {"0x1F", 31},
      {"0X1f", 31},         {"0xFFFFFFFF", -1},   {"0x", std::nullopt}, {"12x", std::nullopt},
      {"", std::nullopt},   {"2147483647", 2147483647}, {"2147483648", std::nullopt},
      {"-2147483648", INT32_MIN}, {"1.5", std::nullopt}, {"0x1G", std::nullopt},
      {"--5", std::nullopt}, {"+-5", std::nullopt},  {"-+5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(IniStrToInt(c.text), c.value) << c.text;
  EXPECT_EQ(NormalizeKQResolution("1280X1024"), "1280 1024");
  EXPECT_EQ(NormalizeKQResolution(" 1024x768 "), "1024 768");
  EXPECT_EQ(NormalizeKQResolution("x"), "");
}

TEST_F(Settings, DamagedFilesGiveDefaultsAndALogLine) {
  PDebugInit({});
  UseLogsInFinal = true;
  // The 7F escape is a literal of its own, as the letter E is a hexadecimal digit and would join
  // it. The length is given because the text holds zero bytes; the [Main] section behind them must
  // not be read.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"binary", std::string("\x7F" "ELF\0\0\x01[Main]\nLanguage=GER\n", 24)},
      {"no sections", "Language=GER\nrandom words\n"},
  };
  for (const auto& [what, bytes] : cases) {
    GlobalDecReset();
    write_file(dir() / "zarn.ini", bytes);
    LoadZarnIni();
    EXPECT_EQ(ForceInstLang, "") << what;
    EXPECT_TRUE(EnableNOVSYNC) << what;
  }
  // A folder in place of the file cannot be read.
  fs::remove(dir() / "zarn.ini");
  fs::create_directories(dir() / "zarn.ini");
  LoadZarnIni();
  EXPECT_EQ(GlobalMyPort, -1);
  // Good lines of a partly damaged file still count.
  fs::remove_all(dir() / "zarn.ini");
  write_file(dir() / "zarn.ini", "[Main\ngarbage\n[Main]\nno equals sign\nLanguage=POL\n");
  LoadZarnIni();
  EXPECT_EQ(ForceInstLang, "POL");
  // A UTF-16 file is read as well.
  write_file(dir() / "zarn.ini", std::string("\xFF\xFE[\0M\0a\0i\0n\0]\0\n\0L\0a\0n\0g\0u\0a\0g\0e\0=\0R\0U\0S\0", 40));
  // The 40 bytes just written are a byte order mark of 2 and 19 characters of 2 bytes each.
  LoadZarnIni();
  EXPECT_EQ(ForceInstLang, "RUS");
  // The log lines must be on disk before the test reads the file.
  FlushLog();

  std::string log;
  for (const auto& e : fs::directory_iterator(dir() / "debug"))
    if (e.path().filename().string().find("UsedFiles") != std::string::npos) log = read_file(e.path());
  EXPECT_NE(log.find("zarn.ini: is empty, defaults used"), std::string::npos) << log;
  EXPECT_NE(log.find("zarn.ini: holds binary data, defaults used"), std::string::npos) << log;
  EXPECT_NE(log.find("zarn.ini: 2 line(s) not understood"), std::string::npos) << log;
  EXPECT_NE(log.find("zarn.ini: not a regular file, defaults used"), std::string::npos) << log;
  PDebugDone();
}

TEST_F(Settings, ModuleStartDecryptsTheServiceAddresses) {
  EXPECT_EQ(DecryptText("plain"), "plain");   // no scrambler yet
  GlobalDecInit("Zarnfall test");
  EXPECT_EQ(AppTitle, "Zarnfall test");
  EXPECT_EQ(ClanbaseURL, BuiltInClanbaseURL());
  EXPECT_EQ(ClanbaseURL, "http://ladder.zarnfall.invalid/kqcb.php");
  EXPECT_EQ(MasterServer[1], "http://master2.zarnfall.invalid/ms.php");
  EXPECT_TRUE(ModCBMode);
  EXPECT_EQ(KQ_VER, ReadVersion().empty() ? "1.12.8" : ReadVersion());
  GlobalDecDone();
  EXPECT_EQ(ENDE, nullptr);

  TSharedText cell;
  EXPECT_TRUE(cell.empty());
  cell.set("Last thread was x");
  EXPECT_EQ(cell.get(), "Last thread was x");
  EXPECT_EQ(ShortString20(std::string(25, 'p')), std::string(20, 'p'));
}

TEST_F(Settings, GlobalModuleStartMakesTheBackupFolder) {
  GlobalInit();
  EXPECT_TRUE(fs::is_directory(dir() / "BackupData"));
  EXPECT_EQ(MissionsBackupPath, "BackupData\\");
}

TEST_F(Settings, PatchesMustBeOfficialAndLaterOnesWin) {
  PakInit();
  archive("Data1.kqp", true, {{"a.txt", "data1"}, {"b.txt", "data1"}, {"c.wav", "data1"}});
  archive("patch3.kqp", false, {{"a.txt", "patch3"}});
  archive("patch4.kqp", true, {{"b.txt", "patch4"}, {"c.wav", "patch4"}});
  archive("patch5.kqp", true, {{"b.txt", "patch5"}});
  GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
  // patch, patch1, patch2 and patch6 do not exist and must be passed over. The order of the calls
  // matters because the archive added last wins: b.txt is in patch4 and patch5 and comes from
  // patch5.
  for (const char* p : {"patch", "patch1", "patch2", "patch3", "patch4", "patch5", "patch6"}) AddPatchKQP(p);
  EXPECT_FALSE(GamePak->IsSubPakFile("patch3"));
  EXPECT_TRUE(GamePak->IsSubPakFile("patch4"));
  // Of the patches only patch3 holds a.txt, and it was built without the official mark, so the
  // base text remains.
  EXPECT_EQ(read(*GamePak, "a.txt"), "data1");
  EXPECT_EQ(read(*GamePak, "b.txt"), "patch5");
  EXPECT_EQ(read(*GamePak, "c.wav"), "data1");   // sounds are never patched
  EXPECT_FALSE(ValidOfficialKQP(PakExeDir + "patch3.kqp"));
  EXPECT_FALSE(ValidOfficialKQP(PakExeDir + "patch9.kqp"));
}

TEST_F(Settings, CommunityMapsEarlierArchiveWinsAndOthersAddOnlyMaps) {
  PakInit();
  fs::create_directories(dir() / "CommunityMaps");
  archive("CommunityMaps/b.kqp", false,
          {{"missions\\x\\map.txt", "from b"}, {"other.txt", "from b"}, {"missions\\y\\map.txt", "b only"}});
  archive("CommunityMaps/A.kqp", false, {{"missions\\x\\map.txt", "from a"}, {"readme.txt", "a"}});
  write_file(dir() / "CommunityMaps" / "notes.txt", "not an archive");
  // The names are sorted, although b was written first, and come without extension; notes.txt is
  // left out. The order matters because the first archive wins here, unlike with patches.
  EXPECT_EQ(GetCommunityMapKQPs(PakExeDir + "CommunityMaps\\"),
            (std::vector<std::string>{"CommunityMaps\\A", "CommunityMaps\\b"}));
  AddCommunityMaps(PakExeDir + "CommunityMaps\\");
  ASSERT_TRUE(CommunityMapPak);
  EXPECT_EQ(read(*CommunityMapPak, "missions\\x\\map.txt"), "from a");
  EXPECT_EQ(read(*CommunityMapPak, "missions\\y\\map.txt"), "b only");
  // The first archive is mounted whole, so its readme.txt is seen; b adds its entry under
  // missions, but its other.txt stays out.
  EXPECT_EQ(read(*CommunityMapPak, "readme.txt"), "a");
  EXPECT_EQ(read(*CommunityMapPak, "other.txt"), "<none>");
}

TEST_F(Settings, DamagedCommunityMapsAreSkippedWithAWarning) {
  struct Case {
    const char* what;
    std::string damaged;  // which archive
    // Damage is tried in each position, since the first archive is mounted whole and the later
    // ones only add to it.
    std::string bytes;    // what it holds
  } cases[] = {{"the first cut short", "A", "KQP"},
               {"one in the middle emptied", "b", std::string(4, '\0')},
               {"the last of noise", "c", std::string(300, '\x5A')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    fs::remove_all(dir() / "CommunityMaps");
    fs::create_directories(dir() / "CommunityMaps");
    PakInit();
    for (const char* n : {"A", "b", "c"})
      archive(std::string("CommunityMaps/") + n + ".kqp", false, {{std::string("missions\\") + n + "\\map.txt", n}});
    // Written over a good archive, so the other two are whole: of three maps, two must be found.
    write_file(dir() / "CommunityMaps" / (c.damaged + ".kqp"), c.bytes);
    // At start-up every raise ends the program unless it is handled: run
    // it in a child with the raise hook of the client.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SErrorHelperInit({});
      ::freopen((root_ / "warning.txt").c_str(), "w", stderr);
      AddCommunityMaps(PakExeDir + "CommunityMaps\\");
      int found = 0;
      for (const char* n : {"A", "b", "c"})
        if (CommunityMapPak && read(*CommunityMapPak, std::string("missions\\") + n + "\\map.txt") == n) ++found;
      std::fflush(stderr);
      // _exit skips destructors and exit handlers, so the child neither continues the test run nor
      // cleans up what belongs to the parent. It does not flush streams either, which is why
      // fflush comes before it. The number of maps found travels as the exit code.
      _exit(found);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << "the two whole archives are mounted";
    const std::string warning = read_file(root_ / "warning.txt");
    EXPECT_NE(warning.find("WARNING: Community map CommunityMaps\\" + c.damaged + ".kqp skipped: "),
              std::string::npos)
        << warning;
    EXPECT_NE(warning.find("CommunityMaps\\" + c.damaged + ".KQP has corrupted header."), std::string::npos)
        << warning;
  }
}

TEST_F(Settings, NoCommunityMapsMakesTheFolderAndNoLayer) {
  PakInit();
  AddCommunityMaps(PakExeDir + "CommunityMaps\\");
  EXPECT_TRUE(fs::is_directory(dir() / "CommunityMaps"));
  // An empty folder leaves the pointer null, so code that reads from this layer must test it
  // first.
  EXPECT_EQ(CommunityMapPak, nullptr);
}

TEST_F(Settings, GlobalInitializationBuildsTheLayersInOrder) {
  const std::vector<std::u16string> texts = {u"Player"};
  // The full start is given a texts.bin inside the base archive, built for VersionOfThisFile; the
  // other tests that run it do the same.
  const std::vector<uint8_t> texts_bin = BuildTextsBin(VersionOfThisFile, texts);
  archive("Data1.kqp", true,
          {{"rules.txt", "data1"}, {"only1.txt", "1"},
           {"Texts\\texts.bin", std::string(texts_bin.begin(), texts_bin.end())}});
  // rules.txt is in three archives: data5 covers Data1 and patch covers both, while only1.txt
  // still comes through from Data1.
  archive("data5.kqp", true, {{"rules.txt", "data5"}});
  archive("Data3.kqp", true, {{"faces\\f.txt", "face"}});
  archive("patch.kqp", true, {{"rules.txt", "patch"}});
  write_file(dir() / "zarn.ini", "[Main]\nLanguage=GER\n");
  write_file(dir() / "eset.ini", "[General]\nSkip=1\n");
  GlobalDecInit();
  PGameOptInit();
  // Both module starts come before this call, which reads the ini files over the values
  // GlobalDecInit has set.
  GlobalInitialization();
  ASSERT_TRUE(GamePak);
  ASSERT_TRUE(FacePak);
  EXPECT_EQ(read(*GamePak, "rules.txt"), "patch");
  EXPECT_EQ(read(*GamePak, "only1.txt"), "1");
  EXPECT_EQ(read(*FacePak, "faces\\f.txt"), "face");
  EXPECT_EQ(CommunityMapPak, nullptr);
  EXPECT_TRUE(fs::is_directory(dir() / "CommunityMaps"));
  EXPECT_EQ(ForceInstLang, "GER");
  EXPECT_TRUE(SkipLogo);
  EXPECT_EQ(ModCRC, 0);
  ASSERT_TRUE(GameOpt);
  EXPECT_EQ(GameOpt->LastKey.rfind(u"Software\\Brenn\\Zarnfall\\normal\\", 0), 0u);
  ASSERT_TRUE(EditorOpt);
  EXPECT_EQ(EditorOpt->LastKey, u"Software\\Brenn\\Editor");
  EXPECT_NE(EditorOpt->RegKey, 0u);
  EXPECT_EQ(ProfilesPath, PakExeDir + "UserProfiles\\");
  EXPECT_EQ(VideosDir, "Videos" + LangDirExt);
  EXPECT_TRUE(bool(NotFoundDialog));
  GlobalDone();
  EXPECT_EQ(GamePak, nullptr);
  EXPECT_EQ(EditorOpt, nullptr);
}

// ---- The saved profile and the program's steps -------------------------------------------

// The steps the program hands in, recorded in the order they ran.
std::vector<std::string> g_steps;
std::u16string g_switched;
void record_switch(const std::u16string& name) {
  g_steps.push_back("switch_profile");
  g_switched = name;
}
TGlobalInitSteps recording_steps() {
  // The recorders capture nothing and write to the list at file level, so a test must clear it
  // before it starts the program again.
  TGlobalInitSteps steps;
  steps.switch_profile = &record_switch;
  steps.init_dialogs = [] { g_steps.push_back("init_dialogs"); };
  steps.start_sound = [] { g_steps.push_back("start_sound"); };
  steps.init_command_panel = [] { g_steps.push_back("init_command_panel"); };
  return steps;
}

class SavedProfileStart : public Settings {
 protected:
  void SetUp() override {
    // The base class must run first, since the archives go into the folders it makes.
    Settings::SetUp();
    // Texts are counted from 1, so number 419 sits at index 418 and the list needs 419 entries.
    // The others are placeholders.
    std::vector<std::u16string> texts(419, u"-");
    texts[418] = u"Default One";  // text 419
    const std::vector<uint8_t> bin = BuildTextsBin(VersionOfThisFile, texts);
    archive("Data1.kqp", true, {{"Texts\\texts.bin", std::string(bin.begin(), bin.end())}});
    archive("data5.kqp", true, {{"rules.txt", "data5"}});
    archive("Data3.kqp", true, {{"faces\\f.txt", "face"}});
    GlobalDecInit();
    PGameOptInit();
    g_steps.clear();
    g_switched.clear();
  }
  void TearDown() override {
    // A test may have called GlobalDone already, so a second call must do no harm. The layers go
    // before the base class resets the modules.
    GlobalDone();
    Settings::TearDown();
  }
  fs::path profiles() const { return dir() / "UserProfiles" / "normal"; }
};

TEST_F(SavedProfileStart, TheSavedProfileWhileItsFolderExistsElseTheDefault) {
  struct Case {
    const char* what;
    std::optional<std::u16string> saved;  // none: never saved
    bool folder;                          // UserProfiles\normal\<saved> exists
    std::u16string current;
  };
  // The last name would lead from UserProfiles\normal up to the game folder, which exists, so
  // looking for the folder is not enough: the name itself must be refused.
  const Case cases[] = {
      {"present", u"Hana \u00e9", true, u"Hana \u00e9"},
      {"never saved", std::nullopt, false, u"Default One"},
      {"names a deleted profile", u"Gone", false, u"Default One"},
      {"empty", u"", false, u"Default One"},
      {"climbs out of the profiles folder", u"..\\..", false, u"Default One"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir() / "UserProfiles");
    // Another profile is there in each case, so falling back to whichever folder is found would
    // show.
    fs::create_directories(profiles() / "Other");
    // The options are closed before their folder is deleted and opened again on an empty one, so
    // the name saved by the case before is gone.
    PGameOptDone();
    fs::remove_all(root_ / "config");
    fs::create_directories(root_ / "config");
    PGameOptInit();
    if (c.saved) CommonOpt->WriteWideString("normal\\profile", *c.saved);
    if (c.folder) fs::create_directories(profiles() / utf16_to_utf8(*c.saved));
    g_steps.clear();
    GlobalInitialization(recording_steps());
    EXPECT_EQ(g_switched, c.current);
    // In the fallback cases nothing made this folder beforehand, so the start itself must create
    // it.
    EXPECT_TRUE(fs::is_directory(profiles() / utf16_to_utf8(c.current)));
    if (c.saved && c.folder) {
      EXPECT_FALSE(fs::exists(profiles() / "Default One"));
    }
    GlobalDone();
  }
}

TEST_F(SavedProfileStart, ProgramStepsRunInTheirPlaces) {
  GlobalInitialization(recording_steps());
  // The profile is switched before the dialogs, the sound and the command panel are set up, and
  // each step runs once.
  EXPECT_EQ(g_steps, (std::vector<std::string>{"switch_profile", "init_dialogs", "start_sound",
                                                "init_command_panel"}));
  // Without the program's steps nothing is switched and nothing fails.
  g_steps.clear();
  GlobalDone();
  // The steps are left out here, so the start must pass over each one that is not set.
  GlobalInitialization();
  EXPECT_TRUE(g_steps.empty());
}

}  // namespace
}  // namespace foundation
