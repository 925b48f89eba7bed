// The scripts' custom settings file and the settings, volume and program
// value handlers, through their Lua names on a game folder of the test's own.
#include <gmock/gmock.h>

#include "foundation/globaldec.h"
#include "foundation/pakhelpers.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/slocallang.h"
#include "frontend/customsettings.h"
#include "frontend/sprogvalues.h"
#include "frontend/tests/seqcamp_fixture.h"
#include "media/volumes.h"
#include "pictures/u_drawdat.h"

namespace frontend::testing {
namespace {

// Opens the profile's options itself instead of switching to a profile, and saves the globals the
// tests change so that TearDown can put them back.
class Values : public SeqCampTest {
 protected:
  void SetUp() override {
    SeqCampTest::SetUp();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_config_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    foundation::PGameOptInit();
    // The options hang below the common key under the mod folder name and the profile, here normal
    // and Tester.
    foundation::InitRegTree(foundation::GameOpt, foundation::CommonOpt->SubKey + u"\\normal\\Tester");
    saved_exe_ = foundation::PakExeDir;
    // The game folder in the form the handlers join names to, ending in a backslash; the file
    // lists start from it.
    foundation::PakExeDir = foundation::AddBackSlash(foundation::PakGamePath(root_.string()));
    saved_speed_ = world::current_speed;
    saved_options_ = world::GameOptions;
  }
  void TearDown() override {
    world::current_speed = saved_speed_;
    world::GameOptions = saved_options_;
    world::Multiplayer = false;
    pictures::EngineOptions.Subtitles = true;
    foundation::UseMod = false;
    foundation::ModDir.clear();
    foundation::PakExeDir = saved_exe_;
    // The sound archive reads from a folder inside the test's own, so it is released before the
    // base class clears up.
    foundation::SoundPak.reset();
    foundation::FreeLocalLangs();
    FreeCustomSettings();
    SProgValuesDone();
    media::VolumesReset();
    foundation::GameOpt.reset();
    foundation::PGameOptDone();
    if (saved_config_)
      ::setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    SeqCampTest::TearDown();
  }
  // A Lua expression's value, strings quoted.
  std::string Eval(const std::string& expr) {
    // The quotes keep types apart: the string 5 gives '5' and the number gives 5. Only the first
    // value of the expression is kept, and an expression without a value gives nil.
    Lua("__v = " + expr + "; __t = type(__v) == 'string' and \"'\" .. __v .. \"'\" or tostring(__v)");
    lua_State* L = LUAScript->State();
    lua_getglobal(L, "__t");
    const char* p = lua_tostring(L, -1);
    const std::string s = p ? p : "";
    lua_pop(L, 1);
    return s;
  }
  fs::path settings_file() const { return root_ / "UserProfiles" / "normal" / "Tester" / "customsettings.ini"; }
  std::string settings_text() const { return zarn_testing::read_file(settings_file()); }

  std::optional<std::string> saved_config_;
  std::string saved_exe_;
  std::int32_t saved_speed_ = 4;
  world::TGameOptions saved_options_;
};

TEST_F(Values, CustomSettingsReadTheirDefaultsUntilWrittenAndWriteThrough) {
  LoadCustomSettings(false);
  EXPECT_TRUE(fs::is_directory(settings_file().parent_path())) << "the profile's folder is made";
  EXPECT_EQ(Eval("KQ_SETTING_READ_NUMBER('a', 'b', 7)"), "7") << "no file at all";
  EXPECT_EQ(Eval("KQ_SETTING_READ_STRING('a', 'b', 'dflt')"), "'dflt'");
  EXPECT_EQ(Eval("KQ_SETTING_READ_BOOLEAN('a', 'b', true)"), "true");

  // The file is written after the first load, so a second load is needed before its values can be
  // read.
  zarn_testing::write_file(settings_file(), "; the player's own\r\n[a]\r\nb=3.5\r\nflag=x\r\n\r\n[c]\r\nd=2\r\n");
  LoadCustomSettings(false);
  EXPECT_EQ(Eval("KQ_SETTING_READ_NUMBER('a', 'b', 7)"), "3.5");
  EXPECT_EQ(Eval("KQ_SETTING_READ_NUMBER('A', 'B', 7)"), "3.5") << "names without regard to case";
  EXPECT_EQ(Eval("KQ_SETTING_READ_NUMBER('a', 'flag', 7)"), "7") << "not a number";
  EXPECT_EQ(Eval("KQ_SETTING_READ_BOOLEAN('a', 'flag', true)"), "true") << "not an integer";
  // The stored number is 2, not 1, and still reads as true.
  EXPECT_EQ(Eval("KQ_SETTING_READ_BOOLEAN('c', 'd', false)"), "true");
  EXPECT_EQ(Eval("KQ_SETTING_READ_STRING('c', 'b', 5)"), "'5'") << "another section's key is not read";

  // Booleans are stored as 1 and 0. The sum 0.1 + 0.2 is 0.30000000000000004 as a double, so the
  // stored 0.3 shows that numbers are rounded to fewer digits.
  const struct {
    const char* value;
    const char* stored;
  } writes[] = {{"true", "1"}, {"false", "0"}, {"0.1 + 0.2", "0.3"}, {"1e20", "1e+20"}, {"-12", "-12"},
                {"'a text'", "a text"}};
  for (const auto& w : writes) {
    Lua(std::string("KQ_SETTING_WRITE('a', 'b', ") + w.value + ")");
    // The file is read back after each write without any save call. The key also has to stay the
    // first line of its section, replaced in place.
    EXPECT_THAT(settings_text(), ::testing::HasSubstr(std::string("[a]\r\nb=") + w.stored + "\r\n")) << w.value;
  }
  // Leaves b at 1 after the loop's last value, which the full file text further down relies on.
  Lua("KQ_SETTING_WRITE('a', 'b', true)");
  EXPECT_EQ(Eval("KQ_SETTING_READ_BOOLEAN('a', 'b', false)"), "true");
  const std::string before = settings_text();
  for (const char* v : {"nil", "{}", "print"}) Lua(std::string("KQ_SETTING_WRITE('a', 'b', ") + v + ")");
  EXPECT_EQ(settings_text(), before) << "nil, tables and functions write nothing";
  // Each call would damage the line structure: a line break in a value or section, an equals sign
  // in a key, a closing bracket in a section, and a blank key. The first value, for example, would
  // begin a section of its own.
  for (const char* args :
       {"'a', 'b', 'x\\r\\n[evil]'", "'a\\n', 'b', 1", "'a', 'k=v', 1", "'a]', 'b', 1", "'a', ' ', 1"})
    Lua(std::string("KQ_SETTING_WRITE(") + args + ")");
  EXPECT_EQ(settings_text(), before) << "nothing that would break the file's lines";

  // New keys join their section, new sections come at the end; the rest
  // of the file stays as it was.
  Lua("KQ_SETTING_WRITE('c', 'e', 4) KQ_SETTING_WRITE('New', 'k', 'v')");
  // The key e goes right after d=2 within [c], and [New] follows after a blank line. The player's
  // comment and the untouched keys keep their places.
  EXPECT_EQ(settings_text(),
            "; the player's own\r\n[a]\r\nb=1\r\nflag=x\r\n\r\n[c]\r\nd=2\r\ne=4\r\n\r\n[New]\r\nk=v\r\n");
  // A fresh load reads what was written; no temporary file is left.
  LoadCustomSettings(false);
  EXPECT_EQ(Eval("KQ_SETTING_READ_STRING('new', 'K', '')"), "'v'");
  for (const auto& e : fs::directory_iterator(settings_file().parent_path()))
    EXPECT_FALSE(platform::is_temp_name(e.path().filename().string())) << e.path();
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(Values, AWriteThatCannotReplaceTheFileLeavesTheOldOne) {
  zarn_testing::write_file(settings_file(), "[a]\r\nb=old\r\n");
  LoadCustomSettings(false);
  // A folder in the temporary file's way: nothing is written.
  fs::remove(settings_file());
  // A file cannot take the place of a folder with the same name, so the write that follows has to
  // fail.
  fs::create_directory(settings_file());
  Lua("KQ_SETTING_WRITE('a', 'b', 'new')");
  EXPECT_TRUE(fs::is_directory(settings_file()));
  // Removes only an empty folder and throws otherwise, so this step also shows that nothing was
  // put inside it.
  fs::remove(settings_file());
  zarn_testing::write_file(settings_file(), "[a]\r\nb=old\r\n");
  // No load comes between, so the value is the one in memory, while the file just written still
  // says old. The failed write also gives no report.
  EXPECT_EQ(Eval("KQ_SETTING_READ_STRING('a', 'b', '')"), "'new'") << "kept in memory";
  EXPECT_EQ(settings_text(), "[a]\r\nb=old\r\n");
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(Values, SettingsOfTheGame) {
  // Each row sets and reads back in one expression. Speeds are held between 1 and 7, so 9 gives 7
  // and -2 gives 1. An unknown number returns no value at all, not nil, which is why select counts
  // the results. The switches follow Lua's idea of truth: 1 is true and nil is false. The state
  // these rows leave is what the save below stores.
  const struct {
    const char* lua;
    const char* value;
  } cases[] = {
      {"KQ_get(SETTING_SPEEDMAX)", "7"},
      {"select('#', KQ_get(99))", "0"},
      {"(function() KQ_set(SETTING_SPEED, 9) return KQ_get(SETTING_SPEED) end)()", "7"},
      {"(function() KQ_set(SETTING_SPEED, -2) return KQ_get(SETTING_SPEED) end)()", "1"},
      {"(function() KQ_set(SETTING_SUBTITLES, false) return KQ_get(SETTING_SUBTITLES) end)()", "false"},
      {"(function() KQ_set(SETTING_RAWOUNDED, 1) return KQ_get(SETTING_RAWOUNDED) end)()", "true"},
      {"(function() KQ_set(SETTING_AUTOMISSION, nil) return KQ_get(SETTING_AUTOMISSION) end)()", "false"},
      {"(function() KQ_set(SETTING_RAVEHICLES, true) return KQ_get(SETTING_RAVEHICLES) end)()", "true"},
      {"(function() KQ_set(SETTING_RANONCOMBAT, false) return KQ_get(SETTING_RANONCOMBAT) end)()", "false"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.lua), c.value) << c.lua;
  EXPECT_FALSE(world::GameOptions.AutoMissionObjectives);
  EXPECT_FALSE(pictures::EngineOptions.Subtitles);

  // Saved into the profile's options and read back.
  Lua("KQ_settings_save()");
  // Wiped so that the values checked next can only come from the stored options.
  world::GameOptions = {};
  Lua("KQ_loadgameoptions()");
  EXPECT_FALSE(world::GameOptions.AutoMissionObjectives);
  EXPECT_TRUE(world::GameOptions.RunAwayWounded);
  // The default passed is true, so false proves that the option was really stored.
  EXPECT_FALSE(foundation::GameOpt->ReadBool("EO_Subtitles", true));

  // A multiplayer client changes no speed.
  world::current_speed = 3;
  world::Multiplayer = true;
  Lua("KQ_set(SETTING_SPEED, 9)");
  EXPECT_EQ(world::current_speed, 3);
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(Values, VolumesAndTheirSampleSounds) {
  // The slider runs from 0 to 5000 and is kept as its value minus 5000, after limiting it to that
  // range. So 6000 becomes 5000 and is kept as 0, and -3 becomes 0 and is kept as -5000.
  Lua("KQ_settings_setvolume(VOLUME_EFFECTS, 6000) KQ_settings_setvolume(VOLUME_MUSIC, -3)");
  EXPECT_EQ(Eval("KQ_settings_getvolume(VOLUME_EFFECTS)"), "0");
  EXPECT_EQ(media::OALVolume(media::kVolumeEffects), 1.0);
  EXPECT_EQ(Eval("KQ_settings_getvolume(VOLUME_MUSIC)"), "-5000");
  EXPECT_EQ(media::AppliedMusicVolume(), -5000);
  EXPECT_EQ(foundation::GameOpt->ReadInt("VolumeMusic", 1), -5000);
  // The video volume can be set but not read back through this handler.
  EXPECT_EQ(Eval("KQ_settings_getvolume(VOLUME_VIDEO)"), "nil");
  Lua("KQ_settings_setvolume(VOLUME_VIDEO, 1250)");
  // The playback factor is the slider divided by 5000: 1250 / 5000 = 0.25.
  EXPECT_EQ(media::OALVolume(media::kVolumeVideo), 0.25);
  EXPECT_EQ(VolumeSampleSound(), -1) << "no sound archive holds the sample";

  // With the samples in the sound archive: one plays, and while it sounds
  // only its volume follows the slider.
  put("snd/Effects/People/Weapons/Am/pistol.wav", wav_of(1.0));
  put("snd/Dialogs/Am/Exclamations/EX_CA-ARM-2.wav", wav_of(1.0));
  foundation::SoundPak =
      std::make_unique<foundation::TPak>("SoundPak", foundation::PakGamePath((root_ / "snd").string()), "");
  Lua("KQ_settings_setvolume(VOLUME_EFFECTS, 2500)");
  const std::int32_t first = VolumeSampleSound();
  ASSERT_GE(first, 0);
  EXPECT_EQ(media::SampleSoundVolume(first), -2500);
  // The clock is moved by hand: at 0.5 the sample of length 1.0 has not ended, and at 2 it has.
  now_ = 0.5;
  Lua("KQ_settings_setvolume(VOLUME_SPEECH, 1000)");
  EXPECT_EQ(VolumeSampleSound(), first) << "still sounding";
  // The sample that is still sounding takes the volume of the slider moved last, here speech: 1000
  // - 5000 = -4000.
  EXPECT_EQ(media::SampleSoundVolume(first), -4000);
  EXPECT_EQ(foundation::GameOpt->ReadInt("VolumeSpeech", 0), -4000);
  now_ = 2;
  Lua("KQ_settings_setvolume(VOLUME_SPEECH, 5000)");
  EXPECT_NE(VolumeSampleSound(), first) << "the speech sample played anew";
  // Needed besides the check before it, since -1 for no sound would also differ from the first
  // sample.
  EXPECT_GE(VolumeSampleSound(), 0);

  // The stored volumes come back with the profile's options.
  media::VolumesReset();
  media::LoadVolumes();
  EXPECT_EQ(media::VolumeMusic, -5000);
  EXPECT_EQ(media::VolumeEffects, -2500);
  EXPECT_EQ(media::VolumeSpeech, 0);
  EXPECT_EQ(media::OALVolume(media::kVolumeEffects), 0.5);
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(Values, ProgramValuesAndTexts) {
  // The text holds a backslash and the letter n as two characters, and each such pair comes out as
  // a carriage return. An id without a text, such as 6, gives an empty string.
  foundation::SetLocalLangs(5, u"one\\ntwo\\n");
  const struct {
    const char* lua;
    const char* value;
  } cases[] = {
      {"getvalue(KQV_PROFILE)", "'Tester'"},
      {"getvalue(KQV_USERNAME)", "'Tester'"},  // no Steam name
      {"getvalue(KQV_STEAMUSERNAME)", "''"},
      {"getvalue(KQV_PROTOCOLVERSION)", "124"},
      {"getvalue(KQV_ISMOD)", "false"},
      {"getvalue(KQV_MODDIR)", "''"},
      {"getvalue(KQV_LANG)", "'ENG'"},
      {"getvalue(KQV_MULTIPLAYER)", "false"},
      {"getvalue(KQV_GAMEPAUSED)", "false"},
      {"getvalue(99)", "''"},
      {"getvalue(KQV_VERSION) == gettext(0)", "true"},
      {"KQ_LOCAL_LANG(5)", "'one\rtwo\r'"},
      {"KQ_LOCAL_LANG(6)", "''"},
      {"KQ_HAS_ACHIEVEMENT('first')", "false"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.lua), c.value) << c.lua;
  // Set only after the table, whose rows expect no mod. The directory name is handed to the
  // scripts in capitals.
  foundation::UseMod = true;
  foundation::ModDir = "Dunes";
  EXPECT_EQ(Eval("getvalue(KQV_ISMOD)"), "true");
  EXPECT_EQ(Eval("getvalue(KQV_MODDIR)"), "'DUNES'");
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(Values, FileListsOfTheModAndTheGameFolder) {
  for (const char* f : {"data/a.txt", "data/b.lua", "data/sub/c.txt", "mods/Dunes/data/x/m.txt",
                        "mods/Dunes/data/x/n.lua", "mods/Dunes/data/x/deeper/o.txt"})
    put(f, "1");
  // Keeps two results apart: nil, for a request that is refused, and an empty table, for a folder
  // without files, which joins to an empty string.
  const std::string list = "(function(t) if t == nil then return 'nil' end return table.concat(t, ',') end)";
  EXPECT_EQ(Eval(list + "(KQ_FILELIST('%kq%/data'))"), "'nil'") << "no mod active";
  foundation::UseMod = true;
  foundation::ModDir = "Dunes";
  // %kq%, in either case, leads to the game folder; other paths stay within the mod. Dots are
  // dropped first: '../data/x' leaves '/data/x', while '../x' leaves just '/x', which is too short
  // and gives nil. Repeated or trailing slashes do no harm, and the second argument is an
  // extension without its dot.
  const struct {
    const char* args;
    const char* names;
  } cases[] = {
      {"'%kq%/data'", "'a.txt,b.lua'"},          // the game folder's data, files only
      {"'%KQ%\\\\data', 'txt'", "'a.txt'"},
      {"'../data/x'", "'m.txt,n.lua'"},          // the dots go: data\x of the mod
      {"'data//x/', 'lua'", "'n.lua'"},
      {"'../x'", "'nil'"},                         // two characters left
      {"'../../../data'", "''"},                   // the mod's own data folder, which holds no file
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(list + "(KQ_FILELIST(" + c.args + "))"), c.names) << c.args;
  EXPECT_EQ(FileListFolder("../../../data"), foundation::PakExeDir + "Mods\\Dunes\\data\\")
      << "no way out of the mod's folder";
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

}  // namespace
}  // namespace frontend::testing
