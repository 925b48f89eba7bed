// The built game folder: its archives mount as the start-up mounts them and
// serve the names and texts the game reads, with and without the sample mod.
#include "foundation/crc.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/ident.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/plang.h"
#include "foundation/pmod.h"
#include "platform/fs.h"
#include "testing/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace foundation;
using testing::ElementsAre;

// Copies the built archives, settings files and mods folder into a temporary folder for each test,
// points the platform layer at the copy and reads it through the game's own archive, language and
// mod code. The mounted archives, texts and mod choice are globals, so SetUp starts them afresh
// and TearDown resets them. A test that reads game files calls mount_game first; the mod test then
// mounts its layer on top before InitLang, and the settings test mounts nothing at all.
const fs::path kGame = ZARN_GAME_DIR;

int g_asked = 0;
// Installed as LangAsk, it returns true without any dialog and counts the call, so a test can
// demand that no question came up.
bool count_and_go_on(const std::string&, const std::string&) {
  ++g_asked;
  return true;
}

// A copy of the built game folder's data, so that nothing the layers do
// touches the real one.
class GameFolder : public testing::Test {
 protected:
  // The old game folder is remembered before the first assertion: a fatal failure here still leads
  // to TearDown, which writes saved_dir_ back.
  void SetUp() override {
    saved_dir_ = platform::game_dir();
    for (const char* name : {"Data1.kqp", "Data2.kqp", "Data3.kqp", "data5.kqp", "zarn.ini", "eset.ini"}) {
      ASSERT_TRUE(fs::is_regular_file(kGame / name)) << (kGame / name) << " was not built";
      fs::copy_file(kGame / name, root_ / name);
    }
    fs::copy(kGame / "mods", root_ / "mods", fs::copy_options::recursive);
    platform::set_game_dir(root_.string());
    PakInit();
    LangAsk = count_and_go_on;
    g_asked = 0;
  }
  // The copied folder is a member of the fixture and is destroyed only after this method, so its
  // files are still there while the global state is reset.
  void TearDown() override {
    FreeLang();
    PModReset();
    GlobalReset();
    GlobalDecReset();
    LangSignature.clear();
    LangSignature2.clear();
    platform::set_game_dir(saved_dir_);
  }

  // The main layers as GlobalInitialization makes them.
  void mount_game() {
    // Data5 is linked into GamePak, so one lookup there covers both archives. A failed link ends
    // only this helper; the calling test goes on to its own checks.
    FacePak = std::make_unique<TPak>("FacePak", "", "Data3");
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    ASSERT_TRUE(GamePak->AddPakFile("data5", false, -1));
  }

  std::string saved_dir_;
  zarn_testing::TempFolder root_{"zarn_content_"};
};

TEST_F(GameFolder, ArchivesMountAndHoldTheGamesNames) {
  mount_game();
  TPak sound("SoundPak", "", "Data2");  // the sound archive, still without sounds

  EXPECT_TRUE(DoesGamePakFileExist("Texts\\texts.bin", false));
  EXPECT_TRUE(DoesGamePakFileExist("TEXTS\\LANGENG.WRI", false)) << "from data5, linked into GamePak";
  EXPECT_FALSE(DoesGamePakFileExist("Texts\\texts.bin.utf8", false)) << "sources stay out";

  int32_t size = 0;
  TMemBlock bytes = GamePakGetMemAndReadFile_RS("Texts\\texts.bin", size);
  ASSERT_TRUE(bytes.has_value());
  std::optional<TTextsBin> bin = ReadTextsBin(*bytes);
  ASSERT_TRUE(bin.has_value()) << "texts.bin is corrupted";
  // A stamp that differs from the program's own is what the next test's zero count of questions
  // would reveal.
  EXPECT_EQ(bin->Stamp, VersionOfThisFile);
  EXPECT_EQ(bin->Text(485), std::u16string(u"OK"));
}

TEST_F(GameFolder, EnglishTextsResolveThroughTextsBinAndTheOverrideTable) {
  mount_game();
  InitLang();
  ReadMultiLangVev();
  EXPECT_EQ(g_asked, 0) << "texts.bin carries another ident stamp";

  EXPECT_EQ(LangGetString(419), u"Player");
  EXPECT_EQ(LangGetString(483), u"Yes");
  EXPECT_EQ(LangGetString(492), u"A data archive of the game cannot be found.\rChoose OK to go on "
                                u"without it, or Cancel to quit.");
  EXPECT_EQ(LangGetString(1039), u"Wrong password.") << "from data5's Texts\\LangENG.wri";
  EXPECT_EQ(LangGetString(885, std::u16string(u"Ann")), u"Ann has joined the game.");
  EXPECT_EQ(MultiLangVevCap, u"VEVEROVO");
  EXPECT_EQ(MultiLangVevLow, u"veverovo");
}

TEST_F(GameFolder, SampleModIsReadAndOverridesOneDataFile) {
  // The keys are looked up in the file itself before the mod is chosen, so a missing one is named
  // here.
  TIniFile ini;
  ASSERT_TRUE(ini.Load((root_ / "mods" / "sandstorm.ini").string()));
  for (const char* key : {"Mod_Ver", "Mod", "Mod_Music", "NewMainMenu", "XichtBack_US", "XichtBack_RU",
                          "XichtBack_AR", "GameInit_Separate_Files"})
    EXPECT_TRUE(ini.ValueExists("Main", key)) << key;

  mount_game();
  SetModDir(std::vector<std::string>{"mod", "sandstorm"});
  ASSERT_TRUE(UseMod);
  EXPECT_EQ(ModName, "Sandstorm");
  EXPECT_EQ(ModVerS, "1.0");
  MountModLayer();
  ASSERT_TRUE(GamePak_Dir);

  uint32_t crc = 0;
  ASSERT_TRUE(FileCRC32((root_ / "mods" / "sandstorm" / "mod.kqp").string(), crc));
  // Both sides are compared as unsigned, so a checksum with its top bit set is matched by its bits
  // and not taken for a negative number.
  EXPECT_EQ(uint32_t(ModCRC), crc);
  ASSERT_TRUE(AllowList);
  EXPECT_THAT(*AllowList, ElementsAre("Dunes", "Oasis"));
  EXPECT_FALSE(DisallowList);

  InitLang();
  // Text 419 is "Player" in the plain game, so this answer proves the override; 1039 and 486 keep
  // the game's own words.
  EXPECT_EQ(LangGetString(419), u"Desert Rat") << "the mod's Texts\\LangENG.wri comes first";
  EXPECT_EQ(LangGetString(2000), u"ZARN: SANDSTORM") << "the main menu's title shows the mod";
  EXPECT_EQ(LangGetString(1039), u"Wrong password.") << "the game's own table still answers";
  EXPECT_EQ(LangGetString(486), u"Cancel");
}

TEST_F(GameFolder, SettingsFilesGiveTheirDefaults) {
  LoadZarnIni();
  EXPECT_EQ(ForceInstLang, "");
  EXPECT_EQ(ForceDubbingLang, "");
  EXPECT_FALSE(EnableNOVSYNC);
  EXPECT_TRUE(INIWindowed);
  EXPECT_FALSE(ForceFullDraw);
  EXPECT_EQ(Server_AskTicksLimit, 40);
  EXPECT_EQ(KQResolution, "");
}

}  // namespace
