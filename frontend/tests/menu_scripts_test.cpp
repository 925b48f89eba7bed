// The shipped interface scripts (lua\*.lua of the built Data1.kqp): every
// callback the game calls is defined by them, and the main menu's pages,
// the in-game menu and the windows the game waits for work when driven
// through the main window's procedure.  The game's side of each call is
// a recording stand-in, so that the scripts' calls are seen as they go out.
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "frontend/tests/menu_fixture.h"

namespace frontend::testing {
namespace {

// The interface callbacks the game's documentation names besides those its
// sources call.
const char* const kDocumentedCallbacks[] = {
    "FROMKQ_ADDCHAT", "FROMKQ_BACKTOMENU", "FROMKQ_CHANGEINTERFACE", "FROMKQ_CHARACTERSELECT_INFO",
    "FROMKQ_CHARACTERSELECT_SELECT", "FROMKQ_CHARACTERSELECT_SHOW", "FROMKQ_CLANBASE_BADSID", "FROMKQ_CLOSEFORM",
    "FROMKQ_CLOSEFORM_NORMAL", "FROMKQ_COMMCOMBOS_UPDATE", "FROMKQ_CUSTOMSETTINGSLOADED", "FROMKQ_DEBUG_VELM",
    "FROMKQ_DISPLAY_STRINGS", "FROMKQ_DISPLAY_STRINGS_ADJUST_TOP", "FROMKQ_FPSCOUNTER", "FROMKQ_INFOPANEL_UPDATE",
    "FROMKQ_INFO_COMMCOMBO_VISIBLITY", "FROMKQ_INGAME_HINT", "FROMKQ_LOADINGEND", "FROMKQ_LOADING_PRESSKEY",
    "FROMKQ_LOADSAVE", "FROMKQ_MAP_END", "FROMKQ_MAP_START", "FROMKQ_MEDALS_SHOW", "FROMKQ_MISSIONOBJECTIVES_SHOW",
    "FROMKQ_MISSION_STRINGS_ADD", "FROMKQ_MISSION_STRINGS_CLEAR", "FROMKQ_MODS_ADD", "FROMKQ_MULTIPLAYER_DOJOINROOM",
    "FROMKQ_MULTIPLAYER_MODCHANGE", "FROMKQ_MULTIPLAYER_WAITFOR_HIDE", "FROMKQ_MULTIPLAYER_WAITFOR_LIST",
    "FROMKQ_MULTIPLAYER_WAITFOR_SHOW", "FROMKQ_MULTIROOM_GET_MAP_INFO_CALLBACK", "FROMKQ_MULTI_ATTITUDES",
    "FROMKQ_MULTI_DIPLOMACY_REQUEST", "FROMKQ_MULTI_PLAYERINFO", "FROMKQ_MULTI_STATS", "FROMKQ_PANX_RESTART",
    "FROMKQ_PROFILES", "FROMKQ_REFRESHPOOLS", "FROMKQ_REWARDSKILLS_SHOW", "FROMKQ_REWARDSKILLS_UPDATESELECTION",
    "FROMKQ_ROOM_LAUNCH_ERROR", "FROMKQ_SAVEGAME_LIST", "FROMKQ_SETACHIEVEMENT", "FROMKQ_SETACHIEVEMENTEX",
    "FROMKQ_SETGAMEWINDOW", "FROMKQ_SETLOADIMAGE", "FROMKQ_SETLOADINGPHASE", "FROMKQ_SETLOADINGTEXT",
    "FROMKQ_SETSPEED", "FROMKQ_SET_CAMP_DIFF", "FROMKQ_SET_CAMP_RUN_BUTTON", "FROMKQ_SET_CAMP_RUN_BUTTON_VIS",
    "FROMKQ_SHOWCHAT", "FROMKQ_SHOWFILMS", "FROMKQ_SHOW_GAMEDIALOG", "FROMKQ_SHOW_INGAME_MENU",
    "FROMKQ_SINGLEPLAYER_DEBRIEF", "FROMKQ_SKIRMISH_LISTBOX_ADD", "FROMKQ_STEAM_FIRSTFRAME", "FROMKQ_TEAMSELECT_HIDE",
    "FROMKQ_XICHT_PORTRAIT_PARTS", "FROMKQ_XICHT_SAY",
};

// The globals the game's own Lua texts call.
const char* const kHelperFunctions[] = {
    "set_Colour", "AddSingleUseTimer", "MakeHint", "setVisible", "Err", "ClearCredits", "AddCredit",
    "AddCreditSpace", "AddCreditImage", "AddCreditImageOffset", "AddCreditCustom", "FaceCompare_Number",
    "FaceCompare_Name", "FaceCompare_Health", "FaceCompare_Class",
};

// The string literals of a C++ source, comments left out.
std::vector<std::string> string_literals(const std::string& src) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const std::size_t n = src.size();
  while (i < n) {
    const char c = src[i];
    if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      i = src.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' && (i == 0 || !std::isalnum(unsigned(src[i - 1])))) {
      const std::size_t open = src.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = src.find(close, open + 1);
      if (end == std::string::npos) break;
      out.push_back(src.substr(open + 1, end - open - 1));
      i = end + close.size();
    } else if (c == '"' || c == '\'') {
      std::string text;
      ++i;
      while (i < n && src[i] != c) {
        if (src[i] == '\\' && i + 1 < n) text += src[i++];
        text += src[i++];
      }
      if (c == '"') out.push_back(text);
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// FROMKQ_ names in the literals of the program's sources (tests, test
// support, benchmarks and fuzz targets left out), each with a file.
std::map<std::string, std::string> callbacks_the_sources_call(int& files) {
  namespace fs = std::filesystem;
  static const std::set<std::string> kSkipped = {"tests", "testing", "bench", "fuzz", ".git"};
  static const std::regex kName(R"(FROMKQ_[A-Z0-9_]*[A-Z0-9])");
  const fs::path root = ZARN_SOURCE_DIR;
  std::map<std::string, std::string> names;
  files = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    if (it->is_directory()) {
      const std::string dir = p.filename().string();
      if (kSkipped.count(dir) || dir.rfind("build", 0) == 0) it.disable_recursion_pending();
      continue;
    }
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    ++files;
    std::ifstream in(p, std::ios::binary);
    const std::string src{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const std::string& lit : string_literals(src))
      for (std::sregex_iterator m(lit.begin(), lit.end(), kName), end; m != end; ++m)
        names.emplace(m->str(), fs::relative(p, root).string());
  }
  return names;
}

TEST(ScriptSources, LiteralsAreFoundOutsideComments) {
  const std::vector<std::string> lits = string_literals(
      "// \"FROMKQ_A()\"\nrun(\"FROMKQ_B(\" + x + \");\"); /* \"FROMKQ_C\" */ c = '\"'; s = R\"x(FROMKQ_D)\")x\";");
  EXPECT_EQ(lits, (std::vector<std::string>{"FROMKQ_B(", ");", "FROMKQ_D)\""}));
}

class MenuScripts : public MenuTest {
 protected:
  // The game's side of the scripts' calls, recorded in `calls`.  The
  // closing of a form calls back as the game does.
  void StandIns() {
    Lua(R"(
calls = {}
local function rec(name, result)
  _G[name] = function(...)
    local t = {name}
    for i = 1, select('#', ...) do t[#t + 1] = tostring(select(i, ...)) end
    calls[#calls + 1] = table.concat(t, ' ')
    return result
  end
end
for _, n in ipairs({'KQ_runmap_single', 'KQ_set', 'KQ_settings_setvolume', 'KQ_settings_save',
                    'KQ_profile_switch', 'KQ_SAVEGAME_LOAD'}) do rec(n) end
rec('KQ_profile_new', true)
rec('KQ_profile_exists', false)
rec('KQ_SAVEGAME_SAVE', true)
function KQ_SAVEGAME_PREFIX() return 'Am01 ' end
function KQ_get(n) if n == SETTING_SPEED then return 3 end return true end
function KQ_settings_getvolume(kind) return -2500 end

function KQ_FORM_CLOSE(form, result)
  calls[#calls + 1] = 'KQ_FORM_CLOSE ' .. form .. ' ' .. result
  FROMKQ_CLOSEFORM_NORMAL(form)
end
function KQ_GAMEDIALOG_EXIT(result, form)
  calls[#calls + 1] = 'KQ_GAMEDIALOG_EXIT ' .. result .. ' ' .. form
  FROMKQ_CLOSEFORM_NORMAL(form)
end
function KQ_skirmishlist(list)
  panx_deletechildren(list)
  FROMKQ_SKIRMISH_LISTBOX_ADD({title=[[Two rivers]], map='rivers', options={}}, 0)
  FROMKQ_SKIRMISH_LISTBOX_ADD({map='hills', options={}}, 1)
  return 2
end
function KQ_loadcredits(id, name)
  calls[#calls + 1] = 'KQ_loadcredits ' .. name
  panx_deletechildren(id)
  ClearCredits(); AddCreditCustom([[Zarn]]); AddCreditSpace(); AddCredit([[The Zarn team]])
  AddCreditImageOffset('pics/logo.png', 10, 0, true, 5, 40)
end
function KQ_profile_init()
  FROMKQ_PROFILES({COUNT=2,PROFILE={[1]={NAME=[[Tester]],SELECTED=True},[2]={NAME=[[Second]],SELECTED=False},}})
  return 2
end
function KQ_SAVEGAME_GET()
  FROMKQ_SAVEGAME_LIST({[1]={SAVENAME=[[old.kqp]],TIME='',TIMESORT='2026 01 01 10:00:00',NAME=[[old]],MAP='',CAMP=''},
                        [2]={SAVENAME=[[Am01 new.kqp]],TIME='',TIMESORT='2026 02 01 10:00:00',NAME=[[new]],MAP='01',CAMP='Am'}})
end
)");
    Calls();
  }
  // The child of an element whose text is `caption`.
  render::TPANX_Element* Child(const std::string& expr, const std::string& caption) {
    if (const render::TPANX_Element* e = Element(expr))
      for (render::TPANX_Element* c : e->FChildren)
        if (TextOf(c) == caption) return c;
    return nullptr;
  }
};

// Loaded without the game's registration, whose stubs would stand in for
// missing ones, the scripts define every callback the game calls.
TEST_F(MenuScripts, DefineEveryCallbackTheGameCalls) {
  int files = 0;
  std::map<std::string, std::string> wanted = callbacks_the_sources_call(files);
  ASSERT_GT(files, 100) << "the source tree was not found at " << ZARN_SOURCE_DIR;
  ASSERT_GT(wanted.size(), 20u) << "the sources' FROMKQ_ calls were not found";
  for (const char* name : kDocumentedCallbacks) wanted.emplace(name, "the documented callbacks");

  zarn_testing::OwnCampaignGame camp;
  LUA_CustomRegister = [] { CustomInclude = &KQ_Include; };
  StartInterface();
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
  lua_State* L = LUAScript->State();
  const auto defined = [L](const std::string& name) {
    lua_getglobal(L, name.c_str());
    const bool f = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return f;
  };
  for (const auto& [name, where] : wanted)
    EXPECT_TRUE(defined(name)) << name << " (called in " << where << ") is not defined by the scripts";
  for (const char* name : kHelperFunctions) EXPECT_TRUE(defined(name)) << name;
  EXPECT_EQ(Id("menu"), Id("MainMenu.root"));
}

// Every page opens from the main menu and goes back to it.
TEST_F(MenuScripts, MainMenuPagesOpenAndGoBack) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  StandIns();
  ASSERT_TRUE(Shown("MainMenu.main"));
  EXPECT_EQ(Captions("MainMenu.main"),
            (std::vector<std::string>{"ZARN", "Campaign", "Single missions", "Load", "Options", "Profiles", "Mods",
                                      "Credits", "Reload interface", "Quit"}));
  struct Page {
    std::string button, root, back;
  };
  for (const Page& p : {Page{"MainMenu.single", "SinglePage.root", "SinglePage.back"},
                        Page{"MainMenu.options", "OptionsPage.root", "OptionsPage.back"},
                        Page{"MainMenu.credits", "CreditsPage.root", "CreditsPage.back"},
                        Page{"MainMenu.profiles", "ProfilesPage.root", "ProfilesPage.back"},
                        Page{"MainMenu.mods", "ModsPage.root", "ModsPage.back"},
                        Page{"MainMenu.campaign", "CampaignPage.root", "CampaignPage.back"}}) {
    SCOPED_TRACE(p.button);
    Click(p.button);
    EXPECT_FALSE(Shown("MainMenu.main"));
    EXPECT_TRUE(Shown(p.root));
    Click(p.back);
    EXPECT_TRUE(Shown("MainMenu.main"));
    EXPECT_FALSE(Shown(p.root));
    // Escape goes back as well.
    Click(p.button);
    Key(27);
    EXPECT_TRUE(Shown("MainMenu.main"));
    EXPECT_FALSE(Shown(p.root));
  }
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(MenuScripts, PagesCallTheGame) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  StandIns();

  // Single missions: the game's maps listed, one chosen and started.
  Click("MainMenu.single");
  EXPECT_FALSE(Shown("SinglePage.run")) << "nothing to start before a map is chosen";
  EXPECT_EQ(Captions("SinglePage.list"), (std::vector<std::string>{"Two rivers", "hills"}));
  Click("SinglePage.rows[2]");
  Click("SinglePage.run");
  EXPECT_EQ(Calls(), std::vector<std::string>{"KQ_runmap_single _skirmish/hills"});
  Click("SinglePage.back");

  // Options: the values shown, changed within their ranges and saved on leaving.
  Click("MainMenu.options");
  EXPECT_EQ(TextOf(Element("OptionsPage.values.speed")), "3");
  EXPECT_EQ(TextOf(Element("OptionsPage.values.subtitles")), "On");
  for (int i = 0; i < 6; ++i) Lua("OptionsPage_Step('speed', 1)");
  Lua("OptionsPage_Step('subtitles', 1)");
  Lua("OptionsPage_Step('music', 1)");
  EXPECT_EQ(TextOf(Element("OptionsPage.values.speed")), "7");
  EXPECT_EQ(TextOf(Element("OptionsPage.values.subtitles")), "Off");
  Click("OptionsPage.back");
  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"KQ_set 1 false", "KQ_settings_setvolume 0 3000", "KQ_settings_save"}));
  EXPECT_EQ(calls.front(), "KQ_set 0 4");

  // Credits: the roll read by the game into the page.
  Click("MainMenu.credits");
  EXPECT_EQ(Calls(), std::vector<std::string>{"KQ_loadcredits credits"});
  EXPECT_EQ(Captions("CreditsPage.roll"), (std::vector<std::string>{"Zarn", "The Zarn team"}));
  EXPECT_EQ(Element("CreditsPage.roll")->FChildren.size(), 3u) << "with the picture";
  EXPECT_EQ(Id("Credits.y"), 20 + 36 + 24 + 30 + 40) << "each line moves the roll on";
  Click("CreditsPage.back");

  // Profiles: the list with the active one, a switch and a new profile.
  Click("MainMenu.profiles");
  EXPECT_EQ(Captions("ProfilesPage.list"), (std::vector<std::string>{"Tester", "Second"}));
  EXPECT_EQ(Id("ProfilesPage.chosen"), 1);
  Click("ProfilesPage.rows[2]");
  Click("ProfilesPage.switch");
  Lua("panx_set(ProfilesPage.name, PROP_TEXT, 'Third')");
  Click("ProfilesPage.new");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"KQ_profile_switch Second", "KQ_profile_exists Third",
                                               "KQ_profile_new Third", "KQ_profile_switch Third"}));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// The in-game menu offers the game's commands and closes its form with
// the chosen one; its options page comes back to it.
TEST_F(MenuScripts, IngameMenuClosesWithTheCommand) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  StandIns();
  Lua("setVisible(menu, false)");
  Lua("FROMKQ_SHOW_INGAME_MENU({BUTTONS={[1]=592,[2]=593,[3]=597,},COUNT=3,FORMID=4})");
  ASSERT_TRUE(Shown("FormWindows[4]"));
  EXPECT_EQ(Captions("FormWindows[4]"), (std::vector<std::string>{"Game menu", "Quit the mission",
                                                                   "Quit the program", "Back to the game", "Options"}));
  Click("IngameMenu.options");
  EXPECT_TRUE(Shown("menu"));
  EXPECT_TRUE(Shown("OptionsPage.root"));
  EXPECT_FALSE(Shown("FormWindows[4]"));
  Click("OptionsPage.back");
  EXPECT_FALSE(Shown("menu"));
  ASSERT_TRUE(Shown("FormWindows[4]"));
  Calls();
  Click(Child("FormWindows[4]", "Quit the mission"));
  EXPECT_EQ(Calls(), std::vector<std::string>{"KQ_FORM_CLOSE 4 592"});
  EXPECT_EQ(Id("FormWindows[4]"), -1);
  // Escape goes back to the game.
  Lua("FROMKQ_SHOW_INGAME_MENU({BUTTONS={[1]=590,[2]=591,[3]=594,[4]=596,[5]=595,[6]=592,[7]=593,[8]=597,},"
      "COUNT=8,FORMID=5})");
  EXPECT_EQ(Captions("FormWindows[5]").size(), 10u) << "eight commands, the title and the options";
  Key(27);
  EXPECT_EQ(Calls(), std::vector<std::string>{"KQ_FORM_CLOSE 5 597"});
  EXPECT_EQ(Id("FormWindows[5]"), -1);
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(MenuScripts, SaveLoadDialogueAndLoadingWindows) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  StandIns();

  // Load: the newest save first, the chosen one loaded after the form closes.
  Lua("FROMKQ_LOADSAVE({FORMID=2,LOAD=true})");
  EXPECT_EQ(Captions("SaveLoad.list"), (std::vector<std::string>{"Am01 new", "old"}));
  Click("SaveLoad.rows[2]");
  Click("SaveLoad.action");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"KQ_FORM_CLOSE 2 1", "KQ_SAVEGAME_LOAD old.kqp"}));
  EXPECT_EQ(Id("FormWindows[2]"), -1);

  // Save: an empty name saves nothing; a name goes behind the mission's prefix.
  Lua("FROMKQ_LOADSAVE({FORMID=3,LOAD=false})");
  Click("SaveLoad.action");
  EXPECT_TRUE(Calls().empty());
  Lua("panx_set(SaveLoad.name, PROP_TEXT, 'before the bridge')");
  Click("SaveLoad.action");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"KQ_SAVEGAME_SAVE before the bridge", "KQ_FORM_CLOSE 3 1"}));
  Lua("FROMKQ_LOADSAVE({FORMID=5,LOAD=false})");
  Click("SaveLoad.cancel");
  EXPECT_EQ(Calls(), std::vector<std::string>{"KQ_FORM_CLOSE 5 486"});

  // A game dialogue answers with the answer's number from 1.
  Lua("FROMKQ_SHOW_GAMEDIALOG({LIST={[1]=[[Yes]],[2]=[[No]],},COUNT=2,FORMID=6,QUESTION=[[Really?]]})");
  EXPECT_EQ(Captions("FormWindows[6]"), (std::vector<std::string>{"Really?", "Yes", "No"}));
  Click(Child("FormWindows[6]", "No"));
  EXPECT_EQ(Calls(), std::vector<std::string>{"KQ_GAMEDIALOG_EXIT 2 6"});
  EXPECT_EQ(Id("FormWindows[6]"), -1);

  // The game closing a form takes its window away.
  Lua("FROMKQ_MEDALS_SHOW({FORMID=7,MR={}})");
  EXPECT_TRUE(Shown("FormWindows[7]"));
  Lua("FROMKQ_CLOSEFORM(7)");
  EXPECT_EQ(Id("FormWindows[7]"), -1);

  // The loading screen's wait for a key ends half a second later.
  Lua("FROMKQ_LOADING_PRESSKEY(8)");
  LUAScript->Tick(0.3);
  EXPECT_TRUE(Calls().empty());
  LUAScript->Tick(0.3);
  EXPECT_EQ(Calls(), std::vector<std::string>{"KQ_FORM_CLOSE 8 1"});
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// Err shows the game's error text with OK; a hint element is made and
// handed back; the comparators order faces with the unit number as the
// last key.
TEST_F(MenuScripts, HelpersTheGameCalls) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  Lua("Err([[Access denied]])");
  ASSERT_TRUE(Shown("ErrWindow"));
  EXPECT_EQ(Captions("ErrWindow"), (std::vector<std::string>{"Error", "Access denied", "OK"}));
  Click(Child("ErrWindow", "OK"));
  EXPECT_EQ(Id("ErrWindow"), -1);

  const std::int32_t hint = Id("MakeHint('hint-default.png')");
  EXPECT_EQ(hint, Id("HINT_Element"));
  EXPECT_NE(Element("HINT_Element"), nullptr);
  Lua("setVisible(floating_hint, false)");
  Lua("FROMKQ_INGAME_HINT({HINT=[[Build a depot]]})");
  EXPECT_EQ(TextOf(Element("floating_hint")), "Build a depot");

  Lua("faces = {{ID=3,NAME='b',HEALTH=5,CLASS=1,SORTINDEX=1},{ID=1,NAME='b',HEALTH=9,CLASS=2,SORTINDEX=2},"
      "{ID=2,NAME='a',HEALTH=5,CLASS=1,SORTINDEX=3}}");
  for (const auto& [comparator, order] : std::vector<std::pair<std::string, std::string>>{
           {"FaceCompare_Number", "123"}, {"FaceCompare_Name", "213"}, {"FaceCompare_Health", "123"},
           {"FaceCompare_Class", "231"}}) {
    Lua("table.sort(faces, " + comparator + "); order = ''; for _, f in ipairs(faces) do order = order .. f.ID end");
    EXPECT_EQ(Str("order"), order) << comparator;
  }
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

}  // namespace
}  // namespace frontend::testing
