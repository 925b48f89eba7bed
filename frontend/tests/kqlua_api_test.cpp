// The game's names in a fresh interface state: the whole set, the constants
// and stubs, the argument checks of handlers, and the script lookup with
// archives over loose files.
#include "frontend/kqlua_api.h"
#include "frontend/kqlua_hooks.h"

#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/serrorhelper.h"
#include "frontend/gamescreen.h"
#include "frontend/slua.h"
#include "simulation/gameengine.h"
#include "testing/archives.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Every name of the game's Lua API: the host's (with the toolkit's and the
// bit functions), the game's by group, the custom textures', the custom
// settings'.
const char* const kApiNames[] = {
    "include", "panx_create", "panx_delete", "panx_deletechildren", "panx_set", "panx_setcallback",
    "panx_get", "panx_setkeyboardfocus", "panx_bringtofront", "panx_sendtoback", "runstring",
    "panx_scrollbox_xyreset", "panx_debug", "panx_forcetextures", "panx_autosizecheck", "PANX_settextureid",
    "PANX_mouseoverelement", "PANX_mouseoverelementx", "PANX_mouseoverelementy", "splitstringfirst",
    "splitstringrest", "PANX_scrollbar_scroll", "PANX_getabsx", "PANX_getabsy", "PANX_customlistbox_additem",
    "PANX_customlistbox_deleteitem", "PANX_customlistbox_clearitems", "PANX_widesub", "PANX_utf8",
    "PANX_widelen", "PANX_wideuppercase", "PANX_widelowercase", "PANX_widetrim", "PANX_widetrimleft",
    "PANX_widetrimright", "PANX_inarea", "PANX_unitlist_sort", "PANX_unitlist_sortresult", "PANX_getkeystate",
    "PANX_setparent", "PANX_register_tick_callback", "PANX_sortcallback", "bwnot", "bwand", "bwor", "bwxor",
    "bwshl", "bwshr", "exit", "PANX_ENABLE_CLICKTEST", "KQ_GAMEWINDOW_SET", "KQ_TOOLBARBUTTON", "KQ_PAUSE",
    "KQ_XICHT_SET", "KQ_FILM_SET", "KQ_MINIMAP_SET", "KQ_HINTBAR_SET", "KQ_INGAMELOG_SET", "KQ_LOGCHECK",
    "KQ_LOG_DBLCLICK", "KQ_MINIMAP_CLICK", "KQ_CUSTOM_COMMAND", "KQ_CUSTOM_COMMAND_PANX",
    "KQ_TEXT_COMMAND_PANX", "KQ_COMMBUTTON_SETUP", "KQ_UNITLIST_SETUP", "KQ_FACESORTRESULT", "KQ_FACESORT",
    "KQ_REWARDUNITLIST_SETUP", "KQ_REWARDSKILL_SELECT", "KQ_REWARDSKILLS", "KQ_TEAMSELECTUNITLIST_SETUP",
    "KQ_TEAMSELECT_HIREFIRE", "KQ_TEAMSELECT_CLOSE", "KQ_TEAMSELECT_CANCEL", "KQ_TEAMSELECT_CHANGECLASS",
    "KQ_GAMEDIALOG_EXIT", "KQ_DEBUG_RES", "KQ_SETHINTELEMENT", "KQ_HINTCLICK", "KQ_SETINGAMELOADSAVEEDTEXT",
    "KQ_SETPAUSELABEL", "KQ_RESOURCEBAR_CLICK", "KQ_COMMCOMBOS_SETUP", "KQ_COMMCOMBOS_UPDATE",
    "KQ_COMMCOMBOS_INDEXCHANGE", "KQ_GETICONTYPEINDEX", "KQ_SET_KQ_IGNORE_KEYBOARD", "KQ_SEL_UNDOREDO",
    "KQ_FORM_CLOSE", "KQ_FORM_CLOSE_TOP", "KQ_ERROR", "KQ_CLEAR_LASTFACEMOUSEOVER", "KQ_GETFONT",
    "KQ_SETFONT_SHADER_RANGE", "KQ_INFO_SWAPUNIT", "KQ_INFO_SKILLHINTCLICK", "KQ_FINDHEX", "KQ_HEXTOSCREEN",
    "KQ_GETMVRXY", "KQ_SETMVRXY", "KQ_MAPTOMINIMAPXY", "KQ_MINIMAPTOMAPXY", "KQ_MAP_RECT", "KQ_SAVEGAME_GET",
    "KQ_SAVEGAME_PREVIEW_GET", "KQ_SAVEGAME_PREVIEW_INIT_LOAD", "KQ_SAVEGAME_SAVE", "KQ_SAVEGAME_PREFIX",
    "KQ_SAVEGAME_LOAD", "KQ_SAVEGAME_DELETE", "KQ_SAVENEXIT_CHECK", "KQ_profile_init", "KQ_profile_switch",
    "KQ_profile_new", "KQ_profile_rename", "KQ_profile_delete", "KQ_profile_exists", "KQ_mods_init",
    "KQ_mods_switch", "KQ_mods_initex", "KQ_mods_switchex", "KQ_get", "KQ_set", "KQ_settings_save",
    "KQ_loadgameoptions", "KQ_settings_setvolume", "KQ_settings_getvolume", "gettext", "getvalue",
    "localization", "KQ_LOCAL_LANG", "KQ_HAS_ACHIEVEMENT", "KQ_FILELIST", "KQ_BINARY_ADD", "KQ_BINARY_GETBIT",
    "KQ_SET_VSYNC_VIDEOMODE", "LocTest", "IsVersionNewer", "KQ_ASCII_EXPORT", "KQ_loadcredits",
    "KQ_loadcampaign", "KQ_campclick", "KQ_camprun", "KQ_campdiff", "KQ_CAMPDELETE", "KQ_VIDEO_PLAY",
    "KQ_VIDEO_PAUSE", "KQ_VIDEO_STOP", "KQ_VIDEO_LOAD", "KQ_menumusic", "KQ_hidemouse", "KQ_skirmishlist",
    "KQ_skirmishcount", "KQ_MAPCOUNT", "KQ_runmap_single", "KQ_mapparams_clear", "KQ_SKIRMISH_SET_MAPPARAM",
    "KQ_OAL_LOAD", "KQ_OAL_PLAY", "KQ_OAL_PAUSE", "KQ_OAL_STOP", "KQ_OAL_FREE", "KQ_SEQ_RUN", "KQ_SEQ_FINISH",
    "KQ_ENABLE_REPLAY", "KQ_SET_REPLAY_FN", "KQ_steam_assign_avatar", "KQ_IRC_BOXES", "KQ_IRC_SENDTEXT",
    "KQ_IRC_CREATE", "KQ_IRC_DESTROY", "KQ_ROOM_SETUP", "KQ_ROOM_CREATE", "KQ_ROOM_LEAVE", "KQ_ROOM_JOIN",
    "KQ_ROOM_JOIN_IP", "KQ_ROOM_LAUNCH_GAME", "KQ_MULTI_SENDALLCHATMSG", "KQ_MULTI_INGAME_SENDCHATMSG",
    "KQ_MULTI_INGAME_SETCHAT_RECIPIENTS", "KQ_MULTIROOM_HOST_SET_MAPPARAM", "KQ_MULTIROOM_HOST_SET_MAP",
    "KQ_MULTIROOM_HOST_SET_SERVERLOCKED", "KQ_MULTIROOM_HOST_SET_CLANBASEUSED",
    "KQ_MULTIROOM_HOST_KICKPLAYER", "KQ_MULTIROOM_HOST_ADDCOMPUTER", "KQ_MULTIROOM_HOST_SET_RESTRICTIONS",
    "KQ_MULTIROOM_SET_MYNAME", "KQ_MULTIROOM_SET_MYNATION", "KQ_MULTIROOM_SET_MYSIDE",
    "KQ_MULTIROOM_SET_MYTEAMANDPOS", "KQ_MULTIROOM_SET_MYLOCKED", "KQ_MULTIROOM_SET_MYREADY",
    "KQ_MULTIROOM_SET_MYCOLOUR", "KQ_MULTIROOM_SET_MYAVATAR", "KQ_MULTIROOM_SET_MYISSPEC",
    "KQ_MULTIROOM_GET_CURRENT_MAP_INFO", "KQ_MULTIROOM_GET_MAP_INFO", "KQ_MULTIROOM_CLANBASE_LOGIN",
    "KQ_GET_MULTIDESC", "KQ_UI_SET_LOBBY_SERVERLISTBOX", "KQ_LOBBY_SERVERLISTBOX_CLICK", "KQ_MULTILOBBY_IDLE",
    "KQ_MULTI_ENABLE", "KQ_MULTI_GET_PLAYERINFO", "KQ_MULTI_GET_ATTITUDES", "KQ_MULTI_GET_STATS",
    "KQ_MULTI_DIPLOMACY_REQUEST_STATE", "KQ_MULTI_DIPLOMACY_ACCEPT_STATE",
    "KQ_MULTI_DIPLOMACY_SET_ALLIEDVICTORY_STATE", "KQ_XICHT_PORTRAIT", "KQ_XICHT_PORTRAIT_FREETEXTURE",
    "KQ_XICHT_PORTRAIT_GETPARTS", "KQ_MULTI_WAITFOR_EVENT", "KQ_DEBUG_VELM", "KQ_CTEXAPI_NEWTEXTURE",
    "KQ_CTEXAPI_FREETEXTURE", "KQ_CTEXAPI_UPLOADTEXTURE", "KQ_CTEXAPI_FINISHTEXTURE", "KQ_CTEXAPI_SETELEMENT",
    "KQ_CTEXAPI_DRAWBOX", "KQ_CTEXAPI_DRAWLINE", "KQ_SETTING_READ_STRING", "KQ_SETTING_READ_NUMBER",
    "KQ_SETTING_READ_BOOLEAN", "KQ_SETTING_WRITE",
};

// Lua errors go to the first list, the engine's error reports to the second as "<type>: <text>".
// They are globals because the callbacks capture nothing, and SetUp empties them for each test.
std::vector<std::string> g_errors, g_serrors;

// A fresh state of the host with the game's registration, as PANX opens it.
class GameApi : public ::testing::Test {
 protected:
  // Puts the fixture's own host in place of the global one. LUAScript and LUA_CustomRegister have
  // to be set before Open, because opening the state is what runs the game's registration. The old
  // values are kept for TearDown.
  void SetUp() override {
    g_errors.clear();
    g_serrors.clear();
    saved_host_ = LUAScript;
    saved_register_ = LUA_CustomRegister;
    saved_include_ = CustomInclude;
    LUAScript = &lua_;
    LUA_CustomRegister = &KQLUA_Register;
    foundation::SetSErrorCallback([](const std::string& t, const std::string& m) { g_serrors.push_back(t + ": " + m); });
    lua_.Open();
    lua_.ErrorCallback = [](const std::string& e) { g_errors.push_back(e); };
  }
  // The state is closed while LUAScript still points at it; only then do the saved host,
  // registration and include hook come back.
  void TearDown() override {
    lua_.Close();
    foundation::SetSErrorCallback(nullptr);
    LUAScript = saved_host_;
    LUA_CustomRegister = saved_register_;
    CustomInclude = saved_include_;
  }
  // Runs `r = <expression>` and gives r as text (type-tagged for non-strings).
  std::string Eval(const std::string& expression) {
    // An expression that raises an error never reaches the assignment, so r keeps the value of the
    // previous call. That is why the tests also check that g_errors is empty.
    lua_.ToLua("r = " + expression);
    lua_State* L = lua_.State();
    lua_getglobal(L, "r");
    std::string out;
    // Strings come out in quotes and numbers bare, so a setting read as '7' is told apart from 7.
    // Nil and tables give just their type name.
    switch (lua_type(L, -1)) {
      case LUA_TSTRING: out = "'" + std::string(lua_tostring(L, -1)) + "'"; break;
      case LUA_TNUMBER: out = lua_tostring(L, -1); break;
      case LUA_TBOOLEAN: out = lua_toboolean(L, -1) ? "true" : "false"; break;
      default: out = lua_typename(L, lua_type(L, -1)); break;
    }
    lua_pop(L, 1);
    return out;
  }
  // The globals that are registered functions: C closures behind the host's
  // barrier (a function and the name they were registered under).
  std::set<std::string> Registered() {
    // Walks the globals table of the state. lua_next takes the previous key from the stack, so
    // each round must leave exactly that key behind, whichever branch it went through.
    lua_State* L = lua_.State();
    std::set<std::string> out;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
      // The key's type is tested before it is read as text, because lua_tostring would turn a
      // number key into a string in place and confuse lua_next. lua_getupvalue pushes a value only
      // when it succeeds, so each success needs its own pop.
      if (lua_type(L, -2) == LUA_TSTRING && lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) {
        const bool has_function = lua_type(L, -1) == LUA_TUSERDATA;
        lua_pop(L, 1);
        // With the second upvalue pushed, the stack holds that name at -1, the closure at -2 and
        // the global's key at -3. A function counts only if it was registered under the very name
        // it is found by.
        if (has_function && lua_getupvalue(L, -1, 2)) {
          if (lua_type(L, -1) == LUA_TSTRING && std::string(lua_tostring(L, -1)) == lua_tostring(L, -3))
            out.insert(lua_tostring(L, -3));
          lua_pop(L, 1);
        }
      }
      // Drops the value and keeps the key for the next lua_next.
      lua_pop(L, 1);
    }
    return out;
  }

  // Owned by the fixture and opened afresh for each test, so globals set by one test's scripts do
  // not reach the next.
  TLUA lua_;
  TLUA* saved_host_ = nullptr;
  void (*saved_register_)() = nullptr;
  void (*saved_include_)(const std::string&) = nullptr;
};

// Compares the registered globals with the table of names in both directions. A new, renamed or
// dropped API function must be entered in the table and in the counts here.
TEST_F(GameApi, AFreshStateHoldsExactlyTheApiNamesEachBehindTheBarrier) {
  const std::set<std::string> expected(std::begin(kApiNames), std::end(kApiNames));
  // The set swallows duplicates, so a name entered twice in the table would make the count fall
  // short of 227.
  ASSERT_EQ(expected.size(), 227u) << "the table of the names repeats one";
  const std::set<std::string> got = Registered();
  // The differences are collected by name, so a failure says which functions are missing or
  // surplus and not merely that two sets differ.
  std::vector<std::string> missing, extra;
  for (const std::string& n : expected)
    if (!got.count(n)) missing.push_back(n);
  for (const std::string& n : got)
    if (!expected.count(n)) extra.push_back(n);
  EXPECT_THAT(missing, ::testing::IsEmpty());
  EXPECT_THAT(extra, ::testing::IsEmpty());
  // The built handlers and those still to come are two lists. Moving a name from one to the other
  // when it gets built leaves the sum at 168; adding or removing a handler changes it.
  EXPECT_EQ(KQLUA_BuiltNames().size() + KQLUA_UnavailableNames().size(), 168u);
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
  // A restart registers everything again.
  lua_.Open();
  // The second Open has to give the same set as the first, with nothing lost from the
  // registration.
  EXPECT_EQ(Registered(), got);
}

// Reads the constants and calls the stubs before any script has defined them, then does so again
// after a script has overwritten some and the state was reopened.
TEST_F(GameApi, ConstantsAndStubsAreThereBeforeAnyScriptAndComeBackAfterARestart) {
  const struct {
    const char* expression;
    const char* value;
  } cases[] = {
      {"SETTING_SPEED", "0"}, {"SETTING_SUBTITLES", "1"}, {"SETTING_AUTOMISSION", "2"}, {"SETTING_RAWOUNDED", "3"},
      {"SETTING_RANONCOMBAT", "4"}, {"SETTING_RAVEHICLES", "5"}, {"SETTING_SPEEDMAX", "6"},
      {"VOLUME_MUSIC", "0"}, {"VOLUME_EFFECTS", "1"}, {"VOLUME_SPEECH", "2"}, {"VOLUME_DIALOGS", "2"},
      {"VOLUME_VIDEO", "3"}, {"VOLUME_DEFAULT", "50"}, {"VIDEO_TYPE_LOGO", "0"}, {"VIDEO_TYPE_THEORA", "1"},
      {"VIDEO_TYPE_AVI", "2"}, {"KQV_VERSION", "0"}, {"KQV_PROFILE", "1"}, {"KQV_MODVER", "2"}, {"KQV_ISMOD", "3"},
      {"KQV_DEVMODE", "4"}, {"KQV_ISEDITOR", "5"}, {"KQV_STEAMUSERNAME", "6"}, {"KQV_USERNAME", "7"},
      {"KQV_MULTIPLAYER", "8"}, {"KQV_PROTOCOLVERSION", "9"}, {"KQV_IAMSERVER", "10"},
      {"KQV_MULTI_JOINED", "11"}, {"KQV_SKIRMISH", "12"}, {"KQV_LANG", "13"}, {"KQV_MYSIDE", "14"},
      {"KQV_MODDIR", "15"}, {"KQV_GAMEPAUSED", "16"}, {"KQV_INGAME_VIDEO", "17"}, {"KQV_STOP_ACTION", "18"},
      {"KQV_IAMDEDIHOST", "19"}, {"OAL_SSSTOP", "0"}, {"OAL_SSLOOP", "1"},
      {"DeveloperMode", foundation::DeveloperMode ? "true" : "false"},
      // The stubs do nothing and give nothing.
      {"FROMKQ_XICHT_SAY('x')", "nil"}, {"FROMKQ_MAP_START('Missions\\\\m1')", "nil"}, {"FROMKQ_MAP_END()", "nil"},
      {"FROMKQ_SETACHIEVEMENT('A')", "nil"}, {"FROMKQ_SETACHIEVEMENTEX('A', 3)", "nil"},
      {"FROMKQ_MULTIPLAYER_MODCHANGE()", "nil"}, {"FROMKQ_MISSION_STRINGS_CLEAR()", "nil"},
      {"FROMKQ_MISSION_STRINGS_ADD('s')", "nil"}, {"FROMKQ_INFO_COMMCOMBO_VISIBLITY(1, 2)", "nil"},
      {"FROMKQ_FPSCOUNTER(60)", "nil"}, {"FROMKQ_STEAM_FIRSTFRAME()", "nil"},
      {"FROMKQ_CUSTOMSETTINGSLOADED()", "nil"},
  };
  // The first round sees the fresh state. It ends by spoiling one constant (6 becomes 99) and one
  // stub (nil becomes 1), so the second round passes only if Open really puts the defaults back.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression << " round " << round;
    lua_.ToLua("SETTING_SPEEDMAX = 99; function FROMKQ_MAP_END() return 1 end");
    lua_.Open();
  }
  // The one stub with a body closes the loading form half a second later.
  lua_.ToLua("function AddSingleUseTimer(t, text) timer = t .. '|' .. text end; FROMKQ_LOADING_PRESSKEY(7)");
  // No script is loaded here that defines AddSingleUseTimer, so the test supplies one that only
  // notes its arguments. The form number 7 must turn up inside the delayed command, after the
  // delay of 0.5 seconds.
  EXPECT_EQ(Eval("timer"), "'0.5|KQ_FORM_CLOSE(7,1);'");
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
}

// A refused argument gives one engine report and a fixed fail value; it does not raise a Lua
// error, so the calling script goes on.
TEST_F(GameApi, ArgumentChecksReportTheirTextsAndGiveTheFailValue) {
  // The values sit at the edges of the checks. Map parameters run from 0 to 59: -1 and 60 are
  // refused, while 59 passes and gets as far as the "not available yet" report. The element number
  // 12.7 is cut to 12 before the lookup, as its report shows.
  const struct {
    const char* call;
    const char* result;  // of select('#', ...) .. first result
    const char* report;
  } cases[] = {
      {"KQ_GAMEWINDOW_SET(999)", "0", "GameScreen_Set: Unable to find Element with ID <999>"},
      {"KQ_SAVEGAME_PREVIEW_GET(999, 'a')", "0", "KQ_SAVEGAME_PREVIEW_GET: Unable to find ELEMENT with ID <999>"},
      {"KQ_mods_init(998)", "0", "Mods_Init: Unable to find ListBox with ID <998>"},
      {"KQ_skirmishlist(5000)", "1 0", "KQ_SkirmishList: Unable to find ListBox with ID <5000>"},
      {"KQ_loadcredits(12.7, 'x')", "0", "KQ_LoadCredits: Unable to find Element with ID <12>"},
      {"KQ_VIDEO_LOAD(77, 1, 'a.ogv', false, '')", "1 -1", "KQ_VIDEO_LOAD: Unable to find Element with ID <77>"},
      {"KQ_steam_assign_avatar(-3)", "1 false", "KQ_Steam_Assign_Avatar: Unable to find Element with ID <-3>"},
      {"KQ_CTEXAPI_SETELEMENT(1, 4242)", "0", "KQ_CTEXAPI_SETELEMENT: Unable to find Element with ID <4242>"},
      {"KQ_SKIRMISH_SET_MAPPARAM(60, 1)", "0",
       "KQ_SKIRMISH_SET_MAPPARAM: First Paramter must be between 0 and 59"},
      {"KQ_MULTIROOM_HOST_SET_MAPPARAM(-1, 0)", "0",
       "KQ_MULTIROOM_HOST_SET_MAPPARAM: First Paramter must be between 0 and 59"},
      // Past their checks, handlers of services still to come say so.
      {"KQ_MULTIROOM_HOST_SET_MAPPARAM(59, 1)", "0", "KQ_MULTIROOM_HOST_SET_MAPPARAM: not available yet"},
      {"KQ_ROOM_CREATE('room', 'secret')", "1 false", "KQ_ROOM_CREATE: not available yet"},
      {"KQ_MULTI_GET_STATS(5, 6)", "0", "KQ_MULTI_GET_STATS: not available yet"},
      {"KQ_XICHT_PORTRAIT(4242, 1)", "1 0", "KQ_XICHT_PORTRAIT: Unable to find Element with ID <4242>"},
  };
  for (const auto& c : cases) {
    // Emptied for each call, so the check below can demand exactly one report.
    g_serrors.clear();
    // The wrapper counts the results and adds the first one unless it is nil. This tells a call
    // that returns nothing ('0') from one that returns 0 ('1 0') or false ('1 false').
    EXPECT_EQ(Eval("(function(...) return select('#', ...) .. (... ~= nil and ' ' .. tostring(...) or '') end)(" +
                   std::string(c.call) + ")"),
              "'" + std::string(c.result) + "'")
        << c.call;
    EXPECT_THAT(g_serrors, ::testing::ElementsAre(c.report)) << c.call;
  }
  // Tables of the fail value keep the shape the scripts index.
  EXPECT_EQ(Eval("(function(t) return tostring(t.FOUND) .. t.X .. t.Y end)(KQ_FINDHEX(1, 2))"), "'false00'");
  // Checked once after the loop, since SetUp alone empties this list and an error from any of the
  // calls would still be in it.
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
}

// The toolbar buttons and the pause queue a game-screen command for the
// frame routine.
TEST_F(GameApi, ToolbarButtonsQueueGameScreenCommands) {
  // Button 3 depends on the kind of game: it queues 793 in single player and 794 in multiplayer.
  // Numbers outside the known buttons, 0 and 7 here, must leave both the flag and the command
  // alone.
  struct Case {
    const char* call;
    bool multiplayer;
    std::int32_t command;  // 0: nothing queued
  };
  const Case cases[] = {
      {"KQ_TOOLBARBUTTON(1)", false, 791}, {"KQ_TOOLBARBUTTON(2)", false, 792},
      {"KQ_TOOLBARBUTTON(3)", false, 793}, {"KQ_TOOLBARBUTTON(3)", true, 794},
      {"KQ_TOOLBARBUTTON(4)", false, 795}, {"KQ_TOOLBARBUTTON(5)", false, 796},
      {"KQ_TOOLBARBUTTON(6)", true, 793},  {"KQ_TOOLBARBUTTON(7)", false, 0},
      {"KQ_TOOLBARBUTTON(0)", false, 0},   {"KQ_PAUSE()", false, 927},
  };
  for (const Case& c : cases) {
    // Both are cleared before each call. Otherwise the command of the previous case would still
    // stand and a button that queues nothing could not be told from one that does.
    DoGameScreenCommand = false;
    GameScreenCommand = 0;
    world::Multiplayer = c.multiplayer;
    lua_.ToLua(c.call);
    // The flag says that a command waits and the number says which, so a handler has to set both.
    EXPECT_EQ(DoGameScreenCommand, c.command != 0) << c.call;
    EXPECT_EQ(GameScreenCommand, c.command) << c.call;
  }
  world::Multiplayer = false;
  DoGameScreenCommand = false;
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
}

// Goes through the list of unavailable handlers itself, so a name added there is covered without a
// change here.
TEST_F(GameApi, EveryHandlerStillToComeReportsAndNeverRaises) {
  const std::vector<const char*> names = KQLUA_UnavailableNames();
  for (const char* n : names) {
    // One call has no arguments, the other has a mixture of types that fits no handler in
    // particular. Neither may raise a Lua error, whatever a handler expects.
    for (const char* args : {"()", "(1, 'x', {}, true, nil, 2.5)"}) {
      g_serrors.clear();
      lua_.ToLua(std::string(n) + args);
      ASSERT_FALSE(g_serrors.empty()) << n << args;
      // The last report is the one looked at. It may come from an argument check instead of the
      // closing "not available yet", since a handler that refuses its arguments stops there.
      const std::string& report = g_serrors.back();
      EXPECT_TRUE(report == std::string(n) + ": not available yet" || report.find("Unable to find") != std::string::npos ||
                  report.find("First Paramter") != std::string::npos)
          << report;
    }
  }
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
}

// Orders given by scripts go into the same message queue as those of the keys, stamped with the
// current tick and the player's side. The bodies are compared whole, so a changed layout shows up
// here.
TEST_F(GameApi, ScriptOrdersAreQueuedForThePlayersSide) {
  simulation::msg_init();
  simulation::tick = 7;
  world::ktery_hrac = 2;
  lua_.ToLua("KQ_CUSTOM_COMMAND(1, 2, 3, 4, 5) KQ_CUSTOM_COMMAND_PANX(-1, 0, 0, 0, 9) "
             "KQ_TEXT_COMMAND_PANX(string.rep('a', 120))");
  // Put back before anything is checked, so a failed check cannot leave the player's side changed
  // for other tests.
  world::ktery_hrac = 0;
  std::vector<std::string> got;
  // The bodies are copied out because msg_init empties the queue on the next line.
  for (const simulation::tmsg* m = simulation::queue_b.get(); m != nullptr; m = m->next.get()) got.push_back(m->body);
  simulation::msg_init();
  // The text opens with tick 7 in six digits, and side 2 appears as s:0002. The scripts pass five
  // numbers and the handler adds a sixth, 1 for KQ_CUSTOM_COMMAND and 0 for the PANX one. A text
  // command is cut from 120 to 100 characters. The literals are split after \x9b and \x9e because
  // a hex escape would otherwise take in the digits that follow.
  EXPECT_THAT(got, ::testing::ElementsAre("000007>\x9b" "0000 s:0002 c:1;2;3;4;5;1; ",
                                          "000007>\x9b" "0000 s:0002 c:-1;0;0;0;9;0; ",
                                          "000007>\x9e" "0000 s:0002 c:" + std::string(100, 'a') + "; "));
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
}

TEST_F(GameApi, BuiltHandlersOfPlainArithmeticAndSettings) {
  // KQ_BINARY_ADD replaces a field: 5 is 101b, and writing 0 to three bits from bit 2 leaves 1.
  // Its result is a signed 32-bit number, so 3 written at bit 30 sets bits 30 and 31 and reads as
  // -1073741824. KQ_BINARY_GETBIT gives unsigned values: eight bits from bit 28 of -1 reach only
  // four real bits, hence 15.
  const struct {
    const char* expression;
    const char* value;
  } cases[] = {
      {"IsVersionNewer('1.12.8', '1.12.7')", "2"},  // every part counts
      {"IsVersionNewer('1.12.7', '1.12.8')", "0"},
      {"IsVersionNewer('1.13.0.0', '1.12.9.9')", "3"},
      {"IsVersionNewer('2_beta', '1.99')", "4"},  // 2.0.0.0 against 1.99.0.0
      {"IsVersionNewer('2.0.', '1.99.')", "4"},
      {"IsVersionNewer('1.2.3.5', '1.2.3.4')", "1"},
      {"IsVersionNewer('1.2.3.4', '1.2.3.4')", "0"},
      {"IsVersionNewer('1.2.3.4', '1.2.4.0')", "0"},
      {"IsVersionNewer('1.12', '1.12.0.0')", "0"},  // missing parts are 0
      {"IsVersionNewer('1.12.8', '1.12.7.9')", "2"},
      {"IsVersionNewer('1.x.1', '1.0.0')", "2"},  // a part that is no number is 0
      // Bit fields: `width` bits from bit `position`.
      {"KQ_BINARY_ADD(5, 0, 2, 3)", "1"},              // bits 2..4 of 101b cleared
      {"KQ_BINARY_ADD(5, 7, 0, 3)", "7"},              // bits 0..2 set to 111b
      {"KQ_BINARY_ADD(5, 9, 0, 3)", "1"},              // only the field's bits of the addend
      {"KQ_BINARY_ADD(5, 7, 0, 0)", "5"},              // no field
      {"KQ_BINARY_ADD(0, 3, 30, 4)", "-1073741824"},  // cut at bit 31
      {"KQ_BINARY_ADD(5, 1, -1, 3)", "5"},             // no field below bit 0
      {"KQ_BINARY_GETBIT(16, 2, 3)", "4"},
      {"KQ_BINARY_GETBIT(6, 0, 3)", "6"},
      {"KQ_BINARY_GETBIT(-1, 31, 1)", "1"},
      {"KQ_BINARY_GETBIT(-1, 28, 8)", "15"},
      {"KQ_BINARY_GETBIT(KQ_BINARY_ADD(12345, 21, 9, 5), 9, 5)", "21"},
      {"KQ_BINARY_GETBIT(-1, 0, 32)", "4294967295"},
      {"KQ_SETTING_READ_STRING('a', 'b', 'dflt')", "'dflt'"},
      {"KQ_SETTING_READ_STRING('a', 'b', 7)", "'7'"},
      {"KQ_SETTING_READ_NUMBER('a', 'b', 7)", "7"},
      {"KQ_SETTING_READ_BOOLEAN('a', 'b', false)", "false"},
      {"KQ_SETTING_WRITE('a', 'b', true)", "nil"},
      {"KQ_SETINGAMELOADSAVEEDTEXT()", "nil"},
      // Without a map.
      {"(function(t) return t.X .. t.Y end)(KQ_HEXTOSCREEN(1, 2))", "'-1-1'"},
      {"(function(t) return t.X .. ',' .. t.Y .. ',' .. t.W .. ',' .. t.H end)(KQ_MAP_RECT())", "'0,0,0,0'"},
  };
  // The setting readers give back the default passed as their last argument, converted by the
  // string reader, so 7 becomes '7'. With no map made in this test, the two map queries must
  // answer with -1 or zeros and not fail.
  for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
  // None of these calls may report anything either, including the ones without a map and with a
  // negative bit position.
  EXPECT_THAT(g_serrors, ::testing::IsEmpty());
}

// Checks the handlers against the engine's own globals. The test changes the view, the mouse flag
// and the profile name, so it saves each first and writes it back after use.
TEST_F(GameApi, BuiltHandlersReachTheMapTheViewAndTheGlobals) {
  world::tmap* m = world::map_create(20, 20);
  ASSERT_NE(m, nullptr);
  std::int32_t px = 0, py = 0;
  // The expected point comes from the same geometry function the engine offers, so the test holds
  // whatever size a hex has on the screen.
  world::hex_coordinates(3, 4, px, py);
  EXPECT_EQ(Eval("(function(t) return t.X .. ',' .. t.Y end)(KQ_HEXTOSCREEN(3, 4))"),
            "'" + std::to_string(px) + "," + std::to_string(py) + "'");
  // A hex off the map gives the same -1, -1 as having no map at all, so a script needs only one
  // check.
  EXPECT_EQ(Eval("(function(t) return t.X .. t.Y end)(KQ_HEXTOSCREEN(-5, 4))"), "'-1-1'");
  // The map stores its edges, while scripts get a corner with width and height; hence the
  // subtractions in the expected text.
  const world::TRect r = m->maprect;
  EXPECT_EQ(Eval("(function(t) return t.X .. ',' .. t.Y .. ',' .. t.W .. ',' .. t.H end)(KQ_MAP_RECT())"),
            "'" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right - r.Left) +
                "," + std::to_string(r.Bottom - r.Top) + "'");
  world::map_kill(m);
  const world::tmapviewrect saved_view = world::mvr;
  world::mvr.x = 10;
  world::mvr.y = 12;
  EXPECT_EQ(Eval("(function(t) return t.X .. ',' .. t.Y end)(KQ_GETMVRXY())"), "'10,12'");
  world::mvr = saved_view;
  const bool saved_hide = foundation::PANX_HideMouse;
  // The flag takes a number as well as a boolean: 1 hides the mouse, false shows it again.
  lua_.ToLua("KQ_hidemouse(1)");
  EXPECT_TRUE(foundation::PANX_HideMouse);
  lua_.ToLua("KQ_hidemouse(false)");
  EXPECT_FALSE(foundation::PANX_HideMouse);
  foundation::PANX_HideMouse = saved_hide;
  const std::u16string saved_profile = world::RealProfile;
  // The name ends in a letter outside ASCII. The engine holds it as one UTF-16 unit, and Lua must
  // receive the two UTF-8 bytes C3 A9.
  world::RealProfile = u"Hana\u00e9";
  // The numbers are those of KQV_VERSION, KQV_PROFILE and KQV_MODVER. The bars keep the three
  // answers apart in the one string.
  EXPECT_EQ(Eval("gettext(0) .. '|' .. gettext(1) .. '|' .. gettext(2)"),
            "'" + foundation::KQ_VER + "|Hana\xC3\xA9|'");
  world::RealProfile = saved_profile;
  // Marks the first and the last of the parameters 0 to 59, so a clearing that started late or
  // stopped early would leave one of them standing.
  world::MultiDef.MapParams[0] = 4;
  world::MultiDef.MapParams[59] = 9;
  lua_.ToLua("KQ_mapparams_clear()");
  EXPECT_EQ(world::MultiDef.MapParams[0], 0);
  EXPECT_EQ(world::MultiDef.MapParams[59], 0);
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
  EXPECT_THAT(g_serrors, ::testing::IsEmpty());
}

// Scripts: lua\<name>.lua from the archives wins over the loose file beside
// the program; a %map% name runs only from the archives.
class ScriptLookup : public GameApi {
 protected:
  // Builds a game folder in which an archive and loose files share some names but differ in
  // content, so the text that comes back tells which of them was used. The host is opened first by
  // the base class.
  void SetUp() override {
    GameApi::SetUp();
    // The archive set has a single owner, so it is moved aside and moved back in TearDown.
    saved_pak_ = std::move(foundation::GamePak);
    const fs::path paks = dir_.path() / "paks";
    fs::create_directories(paks);
    foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", foundation::PakGamePath(paks.string()), "");
    zarn_testing::write_test_kqp(paks, "scripts.kqp",
                                 {{"lua\\menu.lua", "src = 'archive'\nline2 = 2\r\n"},
                                  {"lua\\bad.lua", "this is not lua"},
                                  {"Missions\\m1\\map.lua", "map = 'm1'"},
                                  {"interface\\arch.tga", "archive tga"}});
    // The archive is named without its .kqp ending. An assertion is used because the lookups below
    // would mean nothing if the archive had not been opened.
    ASSERT_TRUE(foundation::GamePak->AddPakFile(foundation::PakGamePath((paks / "scripts").string()), false, -1));
    put("lua/menu.lua", "src = 'disk'");
    put("lua/other.lua", "src = 'disk other'");
    put("interface/arch.tga", "disk tga");
    put("interface/loose.tga", "loose tga");
    saved_exe_dir_ = foundation::PakExeDir;
    // Points the engine's program folder at the temporary one, with the closing backslash, so that
    // the loose files are looked for there.
    foundation::PakExeDir = foundation::PakGamePath(dir_.path().string()) + "\\";
  }
  // Runs before the members are destroyed: the test's archive is let go while dir_ still exists,
  // and the base class then closes the Lua state.
  void TearDown() override {
    foundation::GamePak = std::move(saved_pak_);
    foundation::PakExeDir = saved_exe_dir_;
    GameApi::TearDown();
  }
  // Makes missing folders on the way. The stream is a temporary, so the file is written out and
  // closed by the end of the statement, and binary mode keeps the line ends as given.
  void put(const std::string& rel, const std::string& body) {
    const fs::path p = dir_.path() / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << body;
  }

  zarn_testing::ScopedGameDir dir_{"zarn_kqinclude_"};
  std::unique_ptr<foundation::TPak> saved_pak_;
  std::string saved_exe_dir_;
};

TEST_F(ScriptLookup, ArchivesWinOverLooseFilesAndMapScriptsComeOnlyFromThem) {
  // Registration has put the game's own include function into the hook, so the include calls below
  // go through the lookup under test.
  EXPECT_EQ(CustomInclude, &KQ_Include);
  // The same name exists in both places and the archive's must win. The result also joins a
  // variable from its second line, so the script was run to its end.
  EXPECT_EQ(Eval("(function() include('menu'); return src .. line2 end)()"), "'archive2'");
  EXPECT_EQ(Eval("(function() include('other'); return src end)()"), "'disk other'");
  EXPECT_EQ(Eval("(function() include('%map%Missions/m1/map'); return map end)()"), "'m1'");
  // The variable is cleared first, because the include before left 'm1' in it. A map script that
  // does not exist changes nothing and raises no error, which the next check relies on.
  EXPECT_EQ(Eval("(function() map = nil; include('%map%Missions/m2/map'); return map end)()"), "nil");
  EXPECT_THAT(g_errors, ::testing::IsEmpty());
  // An archive script's error names the archive file.
  lua_.ToLua("include('bad')");
  // The list was empty up to here, so the one entry must come from the broken script.
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_THAT(g_errors[0], ::testing::HasSubstr("Task: <lua\\bad.lua>"));
}

TEST_F(ScriptLookup, TexturesComeFromTheArchivesFirstAndFallBackFromPngToTga) {
  // There is no .png anywhere in the test folder, so each case has to fall back to .tga. Both
  // places hold arch.tga and the archive's content must come back; loose.tga exists only on the
  // disk.
  const struct {
    const char* name;
    const char* body;
    const char* name_after;
  } cases[] = {
      {"arch.png", "archive tga", "arch.tga"},
      {"arch", "archive tga", "arch.tga"},
      {"loose.png", "loose tga", "loose.tga"},
  };
  for (const auto& c : cases) {
    // A copy, because the loader takes the name by reference and changes it to the file it really
    // opened, as the last check of the loop shows.
    std::string name = c.name;
    foundation::TKQStream s = KQ_TextureLoader(name);
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*s), {}), c.body) << c.name;
    EXPECT_EQ(name, c.name_after) << c.name;
  }
}

}  // namespace
}  // namespace frontend
