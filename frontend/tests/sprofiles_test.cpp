// Profiles and mods of the menus driven through their Lua names on a game
// folder of the test's own: the folders they make, rename and delete, the
// names they refuse, the lists they send the scripts and the mod settings
// files as Lua tables.
#include <gmock/gmock.h>

#include <set>

#include "foundation/ident.h"
#include "foundation/pgameopt.h"
#include "foundation/plang.h"
#include "frontend/customsettings.h"
#include "frontend/sprofiles.h"
#include "frontend/tests/lua_text.h"
#include "frontend/tests/seqcamp_fixture.h"
#include "media/volumes.h"
#include "pictures/u_drawdat.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "render/panx_desktop.h"
#include "render/panx_listbox.h"
#include "testing/mods_folder.h"

namespace frontend::testing {
namespace {

// The texts the profile service shows.
std::vector<std::u16string> profile_texts() {
  // Text n sits at index n - 1, so text 419 is t[418]. The filler gives every other number up to
  // 2100 a text too; the tests compare only the six set here.
  std::vector<std::u16string> t(2100, u"text");  // t[n - 1] is text n
  t[419 - 1] = u"Player";
  t[483 - 1] = u"Yes";
  t[484 - 1] = u"No";
  t[499 - 1] = u"Delete the profile?";
  t[2019 - 1] = u"Not deleted.";
  t[2020 - 1] = u"Refused name.";
  return t;
}

// Texts\texts.bin in a game folder.
void write_texts(const fs::path& root) {
  const std::vector<std::u16string> texts = profile_texts();
  const std::vector<std::uint8_t> bin = foundation::BuildTextsBin(foundation::VersionOfThisFile, texts);
  fs::create_directories(root / "Texts");
  zarn_testing::write_file(root / "Texts" / "texts.bin", std::string(bin.begin(), bin.end()));
}

// Keeps the function RemoveFolderTree held at start-up, because the deletion test points that
// variable at one that does nothing.
void (*const kFileSystemRemover)(const std::string&) = RemoveFolderTree;

class Profiles : public SeqCampTest {
 protected:
  // The order matters: the config directory is moved into the test's folder before the options
  // open, and the texts are written before InitLang, so that the messages are the ones compared
  // word for word below.
  void SetUp() override {
    SeqCampTest::SetUp();
    // Stays empty when the variable was not set, so that TearDown unsets it again instead of
    // leaving an empty string.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_config_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    foundation::PGameOptInit();
    write_texts(root_);
    foundation::InitLang();
    fs::create_directories(profiles() / "Tester");
    // Each stub appends one line to calls, with a star after the selected profile. The settings
    // stub reads p/name at the moment it is called, so its line shows whose file was open then;
    // '-' means that no such key was found.
    Lua(R"(
function FROMKQ_PROFILES(t)
  local s = 'profiles ' .. t.COUNT
  for i = 1, t.COUNT do s = s .. ' ' .. t.PROFILE[i].NAME .. (t.PROFILE[i].SELECTED and '*' or '') end
  calls[#calls + 1] = s
end
function Err(text) calls[#calls + 1] = 'Err ' .. text end
function FROMKQ_CUSTOMSETTINGSLOADED() calls[#calls + 1] = 'loaded ' .. KQ_SETTING_READ_STRING('p', 'name', '-') end
)");
  }
  // Restores the remover first, since a failed ASSERT can leave a test before it has put the
  // function back itself.
  void TearDown() override {
    RemoveFolderTree = kFileSystemRemover;
    FreeCustomSettings();
    SProfilesDone();
    media::VolumesReset();
    foundation::GameOpt.reset();
    foundation::PGameOptDone();
    foundation::FreeLang();
    if (saved_config_)
      ::setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    SeqCampTest::TearDown();
  }
  // "normal" is the folder used without a mod; with one active, the mod's directory name takes its
  // place.
  fs::path profiles() const { return root_ / "UserProfiles" / "normal"; }
  // A Lua expression's value as text.
  std::string Eval(const std::string& expr) {
    return zarn_testing::lua_text(*LUAScript, expr);
  }
  // Every folder and file under the game folder but the options.
  std::set<std::string> Tree() {
    // Comparing two of these sets shows a path made, renamed or removed, but not a changed file
    // content. The prefixes count only at the start of the relative path, so a profile's
    // customsettings.ini is still listed. A linked directory appears as one entry and is not
    // entered.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      const std::string rel = fs::relative(e.path(), root_).string();
      if (rel.rfind("config", 0) != 0 && rel.rfind("Texts", 0) != 0) out.insert(rel);
    }
    return out;
  }

  std::optional<std::string> saved_config_;
};

TEST_F(Profiles, NewSwitchRenameAndListAsTheScriptsSeeThem) {
  EXPECT_EQ(Eval("KQ_profile_exists('   ')"), "true") << "a blank name counts as taken";
  EXPECT_EQ(Eval("KQ_profile_new('   ')"), "false");
  EXPECT_EQ(Eval("KQ_profile_exists('Zoë')"), "false");
  EXPECT_EQ(Eval("KQ_profile_new('Zoë')"), "true");
  EXPECT_TRUE(fs::is_directory(profiles() / "Zoë")) << "names arrive as UTF-8";
  EXPECT_EQ(Eval("KQ_profile_exists('Zoë')"), "true");
  EXPECT_EQ(Eval("KQ_profile_init()"), "2");
  // The exact match also shows that the refused blank name gave no Err call. The star is still on
  // Tester: making a profile does not switch to it.
  EXPECT_EQ(Calls(), std::vector<std::string>{"profiles 2 Tester* Zoë"});

  // The new profile's own settings are open when the script hears of it.
  fs::create_directories(profiles() / "Zoë");
  // Section and key differ in case from the 'p' and 'name' the stub asks for, and the apostrophe
  // has to reach the script unchanged.
  zarn_testing::write_file(profiles() / "Zoë" / "customsettings.ini", "[P]\r\nName=zoe's\r\n");
  Lua("KQ_profile_switch('Zoë')");
  EXPECT_EQ(world::RealProfile, u"Zoë");
  EXPECT_EQ(foundation::CommonOpt->ReadWideString("normal\\profile", u""), u"Zoë") << "remembered";
  EXPECT_EQ(Calls(), std::vector<std::string>{"loaded zoe's"});

  // Renaming the active profile keeps it active under the new name; a
  // rename never replaces another profile.
  EXPECT_EQ(Eval("KQ_profile_rename('Zoë', 'Ann')"), "true");
  EXPECT_EQ(world::RealProfile, u"Ann");
  EXPECT_TRUE(fs::is_regular_file(profiles() / "Ann" / "customsettings.ini"));
  EXPECT_EQ(Eval("KQ_profile_rename('Ann', 'Tester')"), "false");
  EXPECT_TRUE(fs::is_directory(profiles() / "Ann"));
  EXPECT_EQ(Eval("KQ_profile_rename('Nobody', 'Other')"), "false");
  const std::vector<std::string> calls = Calls();
  // The successful rename loads the settings again from the folder's new place, and each of the
  // two failed ones adds one message. The switch's own "loaded" line was already taken by the
  // earlier Calls().
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "loaded zoe's");
  EXPECT_THAT(calls[1], ::testing::StartsWith("Err "));
  EXPECT_THAT(calls[2], ::testing::StartsWith("Err "));
  EXPECT_FALSE(fs::exists(profiles() / "Other"));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// What the options page shows is the active profile's own from the start:
// a page stored without looking would otherwise write the defaults over it.
TEST_F(Profiles, EachProfileBringsItsOwnGameAndDrawOptions) {
  fs::create_directories(profiles() / "Zoe");
  Lua("KQ_profile_switch('Zoe')");
  // These go into Zoe's options because the switch came first. Each is the opposite of what Tester
  // is expected to show, so a value carried over from one profile to the other would be noticed.
  foundation::GameOpt->WriteBool("GO_RunAwayWounded", true);
  foundation::GameOpt->WriteBool("GO_AutoMissionObjectives", false);
  foundation::GameOpt->WriteBool("EO_Subtitles", false);
  Lua("KQ_profile_switch('Tester')");
  EXPECT_FALSE(world::GameOptions.RunAwayWounded);
  EXPECT_TRUE(world::GameOptions.AutoMissionObjectives);
  EXPECT_TRUE(world::EngineOptions.Subtitles);
  Lua("KQ_profile_switch('Zoe')");
  EXPECT_TRUE(world::GameOptions.RunAwayWounded);
  EXPECT_FALSE(world::GameOptions.AutoMissionObjectives);
  EXPECT_FALSE(world::EngineOptions.Subtitles);
  // The switch has to reach the subtitle option under both namespaces, not just the world's.
  EXPECT_FALSE(pictures::EngineOptions.Subtitles);
  Lua("KQ_profile_switch('Tester')");
}

TEST_F(Profiles, WithAModTheProfilesAreTheModsOwn) {
  fs::create_directories(root_ / "UserProfiles" / "m" / "Modder");
  // Both globals are set back before the results are checked, as this fixture's TearDown does not
  // touch them.
  foundation::UseMod = true;
  foundation::ModDir = "m";
  EXPECT_EQ(Eval("KQ_profile_init()"), "1");
  EXPECT_EQ(Eval("KQ_profile_new('Second')"), "true");
  foundation::UseMod = false;
  foundation::ModDir.clear();
  EXPECT_EQ(Calls(), std::vector<std::string>{"profiles 1 Modder"});
  EXPECT_TRUE(fs::is_directory(root_ / "UserProfiles" / "m" / "Second"));
  EXPECT_FALSE(fs::exists(profiles() / "Second"));
}

// Names that would leave the profiles folder, or name no folder of their
// own, are refused by every operation: nothing is made, renamed, switched
// to or deleted, and the player is told.
TEST_F(Profiles, NamesThatCouldLeaveTheProfilesFolderAreRefused) {
  fs::create_directories(root_ / "outside");
  // The name "link" is plain text like any good name; only resolving the folder shows that it
  // leads elsewhere. The link is made before the snapshot, so it belongs to the expected tree.
  fs::create_directory_symlink(root_ / "outside", profiles() / "link");
  const std::set<std::string> before = Tree();
  // The escapes pass through C++ and then Lua: four backslashes here are two in the script and one
  // in the name, and \\001 becomes the control character 1. The bytes 206 and 169 are the UTF-8
  // form of the Greek capital omega.
  const char* const names[] = {"..", "..\\\\..", "../..", "a/b", "a\\\\b", "c:", "x\\001y", "a..b", "tab\\tname",
                               "link", "link/x", "\\206\\169mega"};  // the last: a character outside cp1252
  for (const char* n : names) {
    SCOPED_TRACE(n);
    const std::string q = std::string("'") + n + "'";
    EXPECT_EQ(Eval("KQ_profile_new(" + q + ")"), "false");
    // A refused name does not exist, whereas a blank one counts as taken; so "false" here does not
    // mean that the name is free to use.
    EXPECT_EQ(Eval("KQ_profile_exists(" + q + ")"), "false");
    EXPECT_EQ(Eval("KQ_profile_rename('Tester', " + q + ")"), "false");
    EXPECT_EQ(Eval("KQ_profile_rename(" + q + ", 'Fresh')"), "false");
    EXPECT_EQ(Eval("KQ_profile_delete(" + q + ")"), "false");
    Lua("KQ_profile_switch(" + q + ")");
    EXPECT_EQ(world::RealProfile, u"Tester");
    const std::vector<std::string> calls = Calls();
    // Six calls are made for each name but five messages are expected, so one of them refuses
    // silently.
    ASSERT_EQ(calls.size(), 5u);
    for (const std::string& c : calls) EXPECT_THAT(c, ::testing::StartsWith("Err Refused name."));
  }
  EXPECT_TRUE(view_.questions.empty()) << "no deletion is asked about";
  EXPECT_EQ(Tree(), before);
  EXPECT_FALSE(ProfileFolderOf(u"link")) << "resolved, the folder lies outside";
  EXPECT_TRUE(ProfileFolderOf(u"Tester"));
  // Spaces, hyphens, digits, parentheses and accented letters within cp1252 remain allowed.
  EXPECT_TRUE(IsSafeProfileName(u"Ann-Marie 2 (élan)"));
}

TEST_F(Profiles, DeletionOnlyOnYesAndItsRealOutcome) {
  // The nested folders with a file at the bottom make sure that removal has to go through the
  // whole tree.
  fs::create_directories(profiles() / "Old" / "GameSaves" / "deep");
  zarn_testing::write_file(profiles() / "Old" / "GameSaves" / "deep" / "a.kqp", "x");
  zarn_testing::write_file(profiles() / "Old" / "customsettings.ini", "");

  // No, or a question closed without an answer, deletes nothing.
  for (std::int32_t reply : {1, -1}) {
    view_.replies = {reply};
    EXPECT_EQ(Eval("KQ_profile_delete('Old')"), "false");
    EXPECT_TRUE(fs::exists(profiles() / "Old" / "GameSaves" / "deep" / "a.kqp"));
  }
  EXPECT_EQ(view_.questions, (std::vector<std::string>{"Delete the profile?", "Delete the profile?"}));
  EXPECT_EQ(world::RealProfile, u"Tester");
  Calls();

  // A folder that stays is reported, and the profile is still listed.
  RemoveFolderTree = [](const std::string&) {};
  view_.replies = {0};
  EXPECT_EQ(Eval("KQ_profile_delete('Old')"), "false");
  EXPECT_TRUE(fs::exists(profiles() / "Old"));
  std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 3u);
  // No customsettings.ini holds p/name here, hence the stub's default. The list that follows marks
  // Old as active, although Tester was active before the attempt.
  EXPECT_EQ(calls[0], "loaded -");
  EXPECT_EQ(calls[1], "Err Not deleted. (Old)");
  EXPECT_EQ(calls[2], "profiles 2 Old* Tester");

  // Yes removes the whole tree, makes the default profile active and
  // lists the profiles again.
  RemoveFolderTree = kFileSystemRemover;
  view_.replies = {0};
  EXPECT_EQ(Eval("KQ_profile_delete('Old')"), "true");
  EXPECT_FALSE(fs::exists(profiles() / "Old"));
  // "Player" is text 419, the default profile's name. Its folder did not exist before and is made
  // by the deletion.
  EXPECT_EQ(world::RealProfile, u"Player");
  EXPECT_TRUE(fs::is_directory(profiles() / "Player"));
  calls = Calls();
  // back() on an empty vector is undefined, so the test has to stop here if nothing was called.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "profiles 2 Player* Tester");
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// ---- Mods ---------------------------------------------------------------------------------------------

TEST(ModIni, KeysAndValuesBecomeALuaTable) {
  // Each row is one ini line and the pair it must become. Spaces in a key turn into underscores,
  // an apostrophe into a backtick, and double quotes go. A value in braces stays a bare Lua table,
  // a backslash is doubled for the Lua literal, and Req_Ver is cut at the underscore: 1.09_OGL
  // gives 1.09.
  const struct {
    const char* line;
    const char* pair;
  } cases[] = {
      {"Mod = Dune's \"Edge\"", "Mod=\"Dune`s Edge\""},
      {"List = {1,2}", "List={1,2}"},
      {"Req_Ver=\"1.0_DD (x)\"", "Req_Ver=\"1.0\""},
      {"Req_Ver=1.09_OGL (beta)", "Req_Ver=\"1.09\""},
      {"req_ver=1.09_OGL", "req_ver=\"1.09_OGL\""},  // only the exact key
      {"My Key = 5", "My_Key=\"5\""},
      {"  Path=music\\track", "Path=\"music\\\\track\""},
      {"Empty=", "Empty=\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(ModINITextToLua(c.line), "{" + std::string(c.pair) + "}") << c.line;
  EXPECT_EQ(ModINITextToLua("[Main]\r\nMod=A\r\n\r\n; a note = not a key\r\nno pair here\r\n[Other]\r\nMod=B\r\n"),
            "{Mod=\"A\",Mod=\"B\"}")
      << "sections, comments, blank lines and lines without '=' give nothing; a repeated key stays";

  // The literal reads back in Lua as written.
  TLUA lua;
  lua.Open();
  lua.ToLua("t = " + ModINITextToLua("Path=music\\track\nMod=Dune's\nList={1,2}"));
  lua_State* L = lua.State();
  // The length tells a table from a string: {1,2} as a table has 2 entries, while the text "{1,2}"
  // would give 5.
  lua.ToLua("r = t.Path .. '|' .. t.Mod .. '|' .. #t.List");
  lua_getglobal(L, "r");
  EXPECT_STREQ(lua_tostring(L, -1), "music\\track|Dune`s|2");
  // The pop has to follow the comparison, because the pointer from lua_tostring is only valid
  // while the value is on the stack.
  lua_pop(L, 1);
  lua.Close();
}

// A game folder with three mods besides the game's archive.
class Mods : public zarn_testing::ModsFolder {
 protected:
  void SetUp() override {
    ModsFolder::SetUp();
    write("mods/alpha.ini", "[Main]\nMod=Alpha\nDesc=First's\n");
    // The key 1x is copied into the table text as it is, and a Lua name cannot begin with a digit.
    // The chunk therefore fails to compile, which gives the single error the tests count.
    write("mods/beta.ini", "[Main]\nMod=Beta\n1x=bad key\n");
    write("mods/gamma.ini", "[Main]\nMod=Gamma\n");
    for (const char* d : {"alpha", "beta", "gamma"}) std::filesystem::create_directories(root_ / "mods" / d);
    lua_.Open();
    lua_.ErrorCallback = [](const std::string& e) { lua_errors().push_back(e); };
    // The list is static so that the lambda, which captures nothing, can reach it. It outlives
    // each test and has to be emptied here.
    lua_errors().clear();
    saved_ = LUAScript;
    LUAScript = &lua_;
    // tostring turns an absent dir or Desc into "nil"; the id and ini.Mod are joined directly, so
    // an entry without them would raise a Lua error.
    lua_.ToLua("mods = {} function FROMKQ_MODS_ADD(t) mods[#mods + 1] = t.id .. ' ' .. tostring(t.dir) .. ' ' .. "
               "tostring(t.selected) .. ' ' .. t.ini.Mod .. ' ' .. tostring(t.ini.Desc) end "
               "function FROMKQ_CUSTOMSETTINGSLOADED() end");
  }
  void TearDown() override {
    // The global pointer goes back before the state it points to is closed.
    LUAScript = saved_;
    lua_.Close();
    FreeCustomSettings();
    SProfilesDone();
    ModsFolder::TearDown();
  }
  static std::vector<std::string>& lua_errors() {
    static std::vector<std::string> e;
    return e;
  }
  std::string Sent() {
    // Joins and empties the list in one step, so each call shows only the mods sent since the last
    // one.
    lua_.ToLua("r = table.concat(mods, '|') mods = {}");
    lua_State* L = lua_.State();
    lua_getglobal(L, "r");
    const std::string s = lua_tostring(L, -1);
    lua_pop(L, 1);
    return s;
  }

  TLUA lua_;
  TLUA* saved_ = nullptr;
};

TEST_F(Mods, ListedInNameOrderForTheScriptsAndTheListBox) {
  // Beta is counted although it is not sent. The ids are positions in the full list, which is why
  // the scripts see 0 and then 2.
  EXPECT_EQ(ModsForm.InitEx(), 3);
  EXPECT_EQ(Sent(), "-1 nil true Default This is the default Zarn|0 alpha false Alpha First`s|2 gamma false Gamma nil")
      << "the mod whose settings are no Lua table is left out";
  ASSERT_EQ(lua_errors().size(), 1u);
  EXPECT_EQ(ModsForm.FList, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));

  render::TPANX_Listbox list;
  EXPECT_EQ(ModsForm.Init(&list), 3);
  EXPECT_EQ(list.GetText(), u"Default\rAlpha\rBeta\rGamma\r");
  EXPECT_EQ(list.FIndex, 0) << "without a mod, Default";

  ModsForm.SwitchEx(2);
  EXPECT_TRUE(foundation::UseMod);
  EXPECT_EQ(foundation::ModDir, "gamma");
  EXPECT_EQ(ModsForm.Init(&list), 3);
  EXPECT_EQ(list.FIndex, 3) << "the active mod's line";
  ModsForm.InitEx();
  EXPECT_EQ(Sent(), "-1 nil false Default This is the default Zarn|0 alpha false Alpha First`s|2 gamma true Gamma nil");

  ModsForm.SwitchEx(3);  // past the end: nothing
  EXPECT_EQ(foundation::ModDir, "gamma");
  list.SetIndex(1);
  ModsForm.Switch();
  EXPECT_EQ(foundation::ModDir, "alpha") << "the list box's line";
  ModsForm.SwitchEx(-1);
  EXPECT_FALSE(foundation::UseMod);
  EXPECT_EQ(foundation::ModDir, "");
}

TEST_F(Mods, TheScriptsSwitchAndTheInterfaceStartsAgain) {
  SProfilesRegister();
  // The first call fills the list from which index 0 then picks alpha.
  lua_.ToLua("n = KQ_mods_initex() KQ_mods_switchex(0)");
  EXPECT_EQ(foundation::ModDir, "alpha");
  EXPECT_TRUE(render::PANX_RestartRequested());
  // Ends the first request, so that the next check can only be met by a new one from the switch
  // back to Default.
  render::PANXClose();
  lua_.ToLua("KQ_mods_switchex(-1)");
  EXPECT_FALSE(foundation::UseMod);
  EXPECT_TRUE(render::PANX_RestartRequested());
  render::PANXClose();
  EXPECT_EQ(lua_errors().size(), 1u) << "only the mod whose settings are no Lua table";
}

TEST_F(Mods, AMissingModsFolderStillOffersTheDefault) {
  std::filesystem::remove_all(root_ / "mods");
  // Default is not counted in the result, yet it is still sent and shown.
  EXPECT_EQ(ModsForm.InitEx(), 0);
  EXPECT_EQ(Sent(), "-1 nil true Default This is the default Zarn");
  render::TPANX_Listbox list;
  EXPECT_EQ(ModsForm.Init(&list), 0);
  EXPECT_EQ(list.GetText(), u"Default\r");
}

}  // namespace
}  // namespace frontend::testing
