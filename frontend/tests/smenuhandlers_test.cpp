// The menus' handlers: the credits line grammar and reader, the skirmish
// descriptions and map lists (a folder of the test's own and the game's own
// content through the menu script), the map parameters and the sounds and
// videos the scripts load.
#include "frontend/smenuhandlers.h"

#include <gmock/gmock.h>

#include "frontend/tests/menu_fixture.h"
#include "media/music.h"
#include "script/velmtags.h"
#include "script/velmvalue.h"
#include "simulation/gameengine.h"
#include "world/udatstr.h"
#include "world/udatstr_units.h"

namespace frontend::testing {
namespace {

// A colon, a capital letter and ">" make a command, other lines are shown as text. At two
// characters ":a" is still text, while ":note" counts as a command nobody knows and gives no call.
TEST(CreditsLine, EachKindOfLineRunsItsCall) {
  // Text containing "]]" gets the longer bracket [=[ so that it cannot end the Lua string early.
  // Sizes that are no number become 100 and offsets that are none become 0, so
  // ":O>logo:x:y:LEFT:a:b" yields 100,100,false,0,0. Parts beyond the needed ones are dropped,
  // missing ones cancel the call.
  const struct {
    const char* line;
    const char* lua;
  } cases[] = {
      {"", "AddCreditSpace();"},
      {"The Zarn team", "AddCredit([[The Zarn team]]);"},
      {"a]]b", "AddCredit([=[a]]b]=]);"},
      {":C>Programming", "AddCreditCustom([[Programming]]);"},
      {":C>", "AddCreditCustom([[]]);"},
      {":I>logo:abc:5", "AddCreditImage('logo',100,5);"},
      {":I>pics/logo.png:320:-4", "AddCreditImage('pics/logo.png',320,-4);"},
      {":I>pics/logo.png:320", ""},  // no y part
      {":I>logo", ""},
      {":I>logo:1:2:3", "AddCreditImage('logo',1,2);"},
      {":O>logo:1:2:RIGHT:3:4", "AddCreditImageOffset('logo',1,2,true,3,4);"},
      {":O>logo:1:2:right:3:4", "AddCreditImageOffset('logo',1,2,false,3,4);"},
      {":O>logo:x:y:LEFT:a:b", "AddCreditImageOffset('logo',100,100,false,0,0);"},
      {":O>logo:1:2:RIGHT:3", ""},  // no height part
      {":a", "AddCredit([[:a]]);"},  // too short to be a command
      {":X>anything", ""},
      {":i>logo:1:2", ""},  // the command letters are capitals
      {":note", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CreditsLineLua(c.line), c.lua) << c.line;
}

TEST(CreditsLine, FileSplitsAtEveryLineEndAndDropsTheByteOrderMark) {
  // The literal is split after the mark because the f of "first" is a hex digit and would be read
  // as part of \xBF. "\r\n" counts as one line end, a lone "\r" or "\n" as one each, and the
  // doubled "\n" leaves an empty line, which the credits show as a space.
  EXPECT_EQ(CreditsLines("\xEF\xBB\xBF" "first\r\nsecond\rthird\n\nfifth"),
            (std::vector<std::string>{"first", "second", "third", "", "fifth"}));
  // A line end at the very end of the file does not add an empty line.
  EXPECT_EQ(CreditsLines("only\r\n"), std::vector<std::string>{"only"});
  EXPECT_TRUE(CreditsLines("\xEF\xBB\xBF").empty());
}

// Keys keep the order of the file, the map's name follows them, and the options are gathered into
// one list at the end.
TEST(SkirmishDescription, FieldsOptionsAndTheMapsName) {
  const struct {
    // No file and an empty file differ: without a file the map's name also serves as title, while
    // an empty file gives a description with no title at all.
    std::optional<std::string> file;
    const char* description;
  } cases[] = {
      {std::nullopt, "{title='Dunes',map='Dunes',options={},}"},
      {"title='Big Dunes'\r\n  players=4  \r\nOption = 'night'\nno equals sign\r\nOPTION=  'fog'\n",
       "{title='Big Dunes',players=4,map='Dunes',options={'night','fog'},}"},
      {"optional=1\r\nopt ion=2", "{optional=1,opt ion=2,map='Dunes',options={},}"},
      {"option='only'", "{map='Dunes',options={'only'},}"},
      {"", "{map='Dunes',options={},}"},
  };
  for (const auto& c : cases) EXPECT_EQ(SkirmishDescription("Dunes", c.file), c.description) << c.file.value_or("none");
}

// The handlers in the front-end's Lua host over a folder of the test's own.
class MenuHandlers : public GameScreenTest {
 protected:
  // The value as "'text'", "number n", "boolean b" or "nil".
  std::string Eval(const std::string& expr) {
    Lua("__v = " + expr);
    lua_State* L = LUAScript->State();
    lua_getglobal(L, "__v");
    std::string s;
    // The type is kept in the text because it is part of what scripts see: KQ_OAL_LOAD gives the
    // text '0' on success but the number -1 on failure.
    switch (lua_type(L, -1)) {
      case LUA_TSTRING: s = "'" + std::string(lua_tostring(L, -1)) + "'"; break;
      // The fraction is cut off here, so 2.9 would print as "number 2".
      case LUA_TNUMBER: s = "number " + std::to_string(std::int64_t(lua_tonumber(L, -1))); break;
      case LUA_TBOOLEAN: s = lua_toboolean(L, -1) ? "boolean true" : "boolean false"; break;
      default: s = lua_typename(L, lua_type(L, -1));
    }
    lua_pop(L, 1);
    return s;
  }
};

TEST_F(MenuHandlers, CreditsFileRunsItsLinesInOrderIntoTheElement) {
  put("Credits/Roll.txt", "\xEF\xBB\xBF" "Heading\r\n\r\n:C>Code\r\n:I>logo.png:10\r\n:O>logo.png:1:2:RIGHT:3:4\n"
                          ":Z>skipped\nbad ( call\n");
  render::TPANX_Element* roll = render::PANX_Registry.CreateElement(0, 0);
  // A child left from earlier, so that the load can be seen to empty the element.
  render::PANX_Registry.CreateElement(0, roll->FID);
  // Replaces the script's credit functions with recorders. Each call is stored as its name and
  // arguments joined by blanks; tostring is needed because table.concat does not accept the
  // boolean that AddCreditImageOffset gets.
  Lua(R"(
credits = {}
local function rec(name) _G[name] = function(...)
  local t = {name}
  for i = 1, select('#', ...) do t[#t + 1] = tostring(select(i, ...)) end
  credits[#credits + 1] = table.concat(t, ' ')
end end
for _, n in ipairs({'ClearCredits', 'AddCredit', 'AddCreditSpace', 'AddCreditCustom', 'AddCreditImage',
                    'AddCreditImageOffset'}) do rec(n) end
)");
  // Dots go, slashes become backslashes, ".txt" is added.
  Lua("KQ_loadcredits(" + std::to_string(roll->FID) + ", 'Cred.its/Roll')");
  // ClearCredits is a recorder here and removes nothing, so it is the handler itself that has
  // emptied the element.
  EXPECT_TRUE(roll->FChildren.empty());
  // Seven lines give five calls after ClearCredits: the image without a y part and the unknown :Z>
  // are left out. "bad ( call" arrives whole because it is passed as a quoted string, not run as
  // code.
  EXPECT_EQ(Calls("credits"), (std::vector<std::string>{"ClearCredits", "AddCredit Heading", "AddCreditSpace",
                                                        "AddCreditCustom Code",
                                                        "AddCreditImageOffset logo.png 1 2 true 3 4",
                                                        "AddCredit bad ( call"}));
  EXPECT_THAT(g_reports, ::testing::IsEmpty());

  // A missing file is reported and leaves the element as it is.
  render::PANX_Registry.CreateElement(0, roll->FID);
  Lua("KQ_loadcredits(" + std::to_string(roll->FID) + ", 'nothing/here')");
  EXPECT_THAT(g_reports, ::testing::ElementsAre("KQ_LoadCredits: Credits file does not exist <nothing\\here.txt>"));
  // The child added just before is still there: the file is looked for before anything is cleared.
  EXPECT_EQ(roll->FChildren.size(), 1u);
  // Reading the calls above also emptied the list, so nothing in it now means that not even
  // ClearCredits ran.
  EXPECT_TRUE(Calls("credits").empty());
}

TEST_F(MenuHandlers, SkirmishListSkipsCaretMapsAndCountsPerKind) {
  put("missions/_skirmish/Dunes/skirmishinfo.txt", "title='Big Dunes'\r\noption='night'\r\n");
  // A folder without skirmishinfo.txt is still listed, with its own name as title and no options.
  put("missions/_skirmish/Bare/map.bin2", "x");
  put("missions/_skirmish/^test/skirmishinfo.txt", "title='hidden'\r\n");
  put("missions/_multiplayer/m1/map.bin2", "x");
  render::PANX_Registry.CreateElement(0, 0);
  render::TPANX_Element* box = render::PANX_Registry.CreateElement(0, 0);
  // An old row that the listing has to remove before it adds the new ones.
  render::PANX_Registry.CreateElement(0, box->FID);
  Lua(R"(
added = {}
function FROMKQ_SKIRMISH_LISTBOX_ADD(desc, c)
  added[#added + 1] = c .. ' ' .. desc.map .. ' ' .. desc.title .. ' ' .. #desc.options
end
)");
  EXPECT_EQ(Eval("KQ_skirmishlist(" + std::to_string(box->FID) + ")"), "number 2");
  EXPECT_TRUE(box->FChildren.empty());
  // Each entry reads index, map, title, number of options. The index starts at 0, and Bare comes
  // before Dunes although its folder was made second.
  EXPECT_EQ(Calls("added"), (std::vector<std::string>{"0 Bare Bare 0", "1 Dunes Big Dunes 1"}));
  EXPECT_EQ(Eval("KQ_skirmishcount()"), "number 2");
  EXPECT_EQ(Eval("KQ_MAPCOUNT('skirmish')"), "number 2");
  EXPECT_EQ(Eval("KQ_MAPCOUNT('multiplayer')"), "number 1");
  // A kind with no folder counts as 0 and is not reported.
  EXPECT_EQ(Eval("KQ_MAPCOUNT('nothing')"), "number 0");
  EXPECT_THAT(g_reports, ::testing::IsEmpty());
}

TEST_F(MenuHandlers, AMapThatDoesNotStartBringsTheMenuBack) {
  Lua("KQ_runmap_single('_skirmish/Nowhere')");
  // The menu is hidden before the start is tried, so a failed start has to bring it back by its
  // own call. Without that the player would be left with neither menu nor game.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"setVisible menu false", "FROMKQ_BACKTOMENU"}));
  // An ASSERT, because the next checks read g_reports[0].
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_THAT(g_reports[0], ::testing::StartsWith("KQ_runmap_single: "));
  EXPECT_THAT(g_reports[0], ::testing::HasSubstr("Missions\\_skirmish\\Nowhere\\description.txt"));
  EXPECT_FALSE(GameScreen->Visible());
}

TEST_F(MenuHandlers, MenuMusicSwitchStopsTheSoundsAndChoosesAgain) {
  // The flag is a global, so it is set to a known value first. It holds the opposite of the
  // script's argument: false disables the music.
  media::DisableMenuMusic = false;
  Lua("KQ_menumusic(false)");
  EXPECT_TRUE(media::DisableMenuMusic);
  Lua("KQ_menumusic(true)");
  EXPECT_FALSE(media::DisableMenuMusic);
  // Turning the music off and turning it on each stop the sounds and run the choice once, which
  // makes two of both.
  EXPECT_EQ(view_.count("StopAll"), 2u);
  EXPECT_EQ(view_.count("MusicTick 1"), 2u);
}

TEST_F(MenuHandlers, AWonSingleMissionGoesOnToTheMenu) {
  CampGo(nullptr);
  EXPECT_EQ(Calls(), std::vector<std::string>{"FROMKQ_BACKTOMENU"});
}

TEST_F(MenuHandlers, CampaignDifficultyIsClampedToItsThreeLevels) {
  // The stored level stays within 1 to 3, so 0 and -5 become 1 and 9 becomes 3. A fraction is cut
  // off, not rounded: 2.9 is stored as 2.
  const struct {
    const char* arg;
    std::int32_t stored;
  } cases[] = {{"0", 1}, {"9", 3}, {"2", 2}, {"-5", 1}, {"2.9", 2}};
  for (const auto& c : cases) {
    Lua(std::string("KQ_campdiff(") + c.arg + ")");
    EXPECT_EQ(CAMP_DIFF, c.stored) << c.arg;
  }
}

TEST_F(MenuHandlers, MapParametersAreSetOnlyOutsideAJoinedGame) {
  // 0 and 59 are the two ends of the allowed range. Both are cleared first so that the values
  // found afterwards must come from the script.
  world::MultiDef.MapParams[59] = 0;
  world::MultiDef.MapParams[0] = 0;
  Lua("KQ_SKIRMISH_SET_MAPPARAM(59, 7) KQ_SKIRMISH_SET_MAPPARAM(0, -3)");
  EXPECT_EQ(world::MultiDef.MapParams[59], 7);
  EXPECT_EQ(world::MultiDef.MapParams[0], -3);
  // While this hook answers true the parameters are left alone: 59 keeps its 7 and the 9 is
  // dropped.
  MultiJoined = [] { return true; };
  Lua("KQ_SKIRMISH_SET_MAPPARAM(59, 9)");
  // Reset before the next script call so that the -1 below is refused for its range, and so that
  // the hook does not reach other tests.
  MultiJoined = nullptr;
  EXPECT_EQ(world::MultiDef.MapParams[59], 7);
  Lua("KQ_SKIRMISH_SET_MAPPARAM(-1, 9)");
  // The only report is the one for -1, so the call made while joined was ignored silently.
  EXPECT_THAT(g_reports, ::testing::ElementsAre("KQ_SKIRMISH_SET_MAPPARAM: First Paramter must be between 0 and 59"));
  Lua("KQ_mapparams_clear()");
}

// A WAV file of `samples` 16-bit mono samples at 8000 Hz.
std::string wav(std::uint32_t samples) {
  // RIFF numbers are stored with the lowest byte first. The braces build the string from four
  // single characters, so zero bytes are kept.
  const auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const std::uint32_t data = samples * 2;
  // The RIFF size counts everything after its own first 8 bytes. For 8000 samples there are 16000
  // data bytes, the size field holds 16036 and the whole file has 16044. The short pieces are
  // given their length of 4 because a zero byte would otherwise end them.
  return "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + std::string("\x01\x00\x01\x00", 4) + u32(8000) +
         u32(16000) + std::string("\x02\x00\x10\x00", 4) + "data" + u32(data) + std::string(data, '\0');
}

TEST_F(MenuHandlers, SoundsLoadAsNumberTextsAndPlayPauseStopAndFree) {
  put("sounds/click.wav", wav(8000));  // one second
  EXPECT_EQ(Eval("KQ_OAL_LOAD('sounds/missing.wav', false)"), "number -1");
  // The first sound gets number 0, handed to the script as text. The failed load before it has
  // used up no number.
  EXPECT_EQ(Eval("KQ_OAL_LOAD('sounds/click.wav', false)"), "'0'");
  const auto playing = [] { return media::OALSoundSystem.SoundPlaying(0); };
  Lua("KQ_OAL_PLAY('0')");
  // now_ is the clock the sounds run by, so the test moves time by setting it.
  now_ = 0.5;
  EXPECT_TRUE(playing());
  Lua("KQ_OAL_PAUSE('0')");
  now_ = 5;
  EXPECT_FALSE(playing());
  Lua("KQ_OAL_PLAY('0')");  // goes on with the half second left
  // The pause came at 0.5 of a one-second sound, so playing again at 5 ends at 5.5: still heard at
  // 5.4 and over at 5.6. The time spent paused does not count.
  now_ = 5.4;
  EXPECT_TRUE(playing());
  now_ = 5.6;
  EXPECT_FALSE(playing());
  // The sound had run out, so this starts it again. STOP and PAUSE follow with arguments that name
  // no sound and must not touch it.
  Lua("KQ_OAL_PLAY('0') KQ_OAL_STOP('zero') KQ_OAL_PAUSE({})");  // texts that are no number are ignored
  EXPECT_TRUE(playing());
  Lua("KQ_OAL_STOP('0')");
  EXPECT_FALSE(playing());
  // Here the number is passed as a number, not as text, and the sound is found as well.
  Lua("KQ_OAL_FREE(0)");
  EXPECT_EQ(media::OALSoundSystem.Count(), 0u);
  EXPECT_THAT(g_reports, ::testing::IsEmpty());
}

TEST_F(MenuHandlers, AVideoThatDoesNotPlayIsReportedAndFreed) {
  render::TPANX_Element* e = render::PANX_Registry.CreateElement(0, 0);
  Lua("ended = 0");
  EXPECT_EQ(Eval("KQ_VIDEO_LOAD(" + std::to_string(e->FID) + ", VIDEO_TYPE_THEORA, 'videos/intro.ogv', false, "
                 "'ended = ended + 1')"),
            "number -1");
  EXPECT_THAT(g_reports, ::testing::ElementsAre("KQ_VIDEO_LOAD: Unable to Play Video <videos/intro.ogv>"));
  // The failed video must not stay in the manager, or number 0 would still name it in the calls
  // that follow.
  EXPECT_EQ(media::OGL_Video_Manager.Count(), 0u);
  Lua("KQ_VIDEO_PLAY(0) KQ_VIDEO_PAUSE(0) KQ_VIDEO_STOP(0, true)");  // no such video: nothing
  EXPECT_EQ(Eval("KQ_ASCII_EXPORT('videos/missing.frm', 'out', false)"), "boolean false");
}

// The game's own content through the menu script.
class OwnMaps : public MenuTest {};

TEST_F(OwnMaps, SinglePageListsTheOwnMapsAndStartsThePickedOne) {
  // The test needs the packed campaign data from the build and stops with this message if it is
  // not there.
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  AnsweringView view;
  StartInterface();
  EXPECT_EQ(MapList("skirmish"), (std::vector<std::string>{"Demo", "Frontier", "Outpost"}));
  Click(Element("MainMenu.single"));
  ASSERT_TRUE(Shown("SinglePage.root")) << ::testing::PrintToString(g_reports);
  EXPECT_EQ(Str("SinglePage.maps[1].title"), "Ridge Patrol");
  // This entry names its own mission, so further down it starts as "Demo", while the other two
  // start under "_skirmish\\".
  EXPECT_EQ(Str("SinglePage.maps[1].mission"), "Demo");
  EXPECT_EQ(Str("SinglePage.maps[2].title"), "Frontier Base");
  EXPECT_EQ(Str("SinglePage.maps[3].title"), "Hill Outpost");
  EXPECT_EQ(Str("SinglePage.maps[3].options[1]"), "A squad and a car");
  EXPECT_EQ(Id("#SinglePage.maps"), 3);
  EXPECT_EQ(Id("SinglePage.empty"), -1);

  Click(Element("SinglePage.rows[3]"));
  EXPECT_EQ(TextOf(Element("SinglePage.info")), "Hill Outpost - Take the hill outpost from its two guards.");
  // The count goes on growing over the process, so later checks compare with this value, not with
  // 0.
  const std::int32_t errors_before = script::runtime_error_count();
  Click(Element("SinglePage.run"));
  EXPECT_EQ(world::mission_name, "_skirmish\\Outpost") << ::testing::PrintToString(g_reports);
  EXPECT_TRUE(world::skirmish);
  EXPECT_FALSE(Shown("menu"));
  ASSERT_NE(GameScreen, nullptr);
  EXPECT_TRUE(GameScreen->Visible());
  // Its script runs: the guards stand, the skirmish goes on.
  camp.game().run(70);
  EXPECT_EQ(script::GetTag(1), 1);
  EXPECT_EQ(script::runtime_error_count(), errors_before) << script::last_runtime_error();
  EXPECT_THAT(g_reports, ::testing::IsEmpty());
  EXPECT_EQ(view.count("ShowMissionResult"), 0u);
  // With both guards fallen the medals show and the skirmish is won.
  for (std::int32_t guard : {6, 7}) {
    // 6 and 7 are the guards' unit numbers in this map, so changing the order of its units would
    // break this step.
    world::TKQUnit* u = world::unit_by_number(guard);
    ASSERT_NE(u, nullptr);
    u->health = 0;
  }
  // Setting the health to 0 reports nothing by itself. The game has to run on before the fall is
  // noticed and the script can end the mission.
  camp.game().run(40);
  EXPECT_EQ(view.count("ShowMissionResult"), 1u);
  EXPECT_EQ(view.count("ShowMissionDebriefing"), 1u);
  EXPECT_EQ(script::runtime_error_count(), errors_before) << script::last_runtime_error();
  // Leaving the game brings the page back.
  simulation::CloseGame();
  GameScreen->Hide();
  // The hook is called by hand after the game is closed and its screen hidden, and it is the hook
  // that shows the page again.
  ASSERT_NE(foundation::LeaveGameHook, nullptr);
  foundation::LeaveGameHook();
  ASSERT_TRUE(Shown("SinglePage.root"));

  // The single mission entry starts the mission it names.
  Click(Element("SinglePage.rows[1]"));
  Click(Element("SinglePage.run"));
  EXPECT_EQ(world::mission_name, "Demo") << ::testing::PrintToString(g_reports);
  simulation::CloseGame();
  GameScreen->Hide();
  foundation::LeaveGameHook();

  // The base map starts and its script runs without a fault; the
  // computer's commander builds up side 2's base.
  Click(Element("SinglePage.rows[2]"));
  Click(Element("SinglePage.run"));
  EXPECT_EQ(world::mission_name, "_skirmish\\Frontier") << ::testing::PrintToString(g_reports);
  const auto buildings_of = [](std::int32_t side) {
    std::int32_t n = 0;
    // Units are numbered from 1 up to and including njednotek. Entries that are no building give
    // null and are passed over, and buildings not yet placed do not count.
    for (std::int32_t i = 1; i <= world::njednotek; ++i)
      if (const world::TKQBuilding* b = world::as_building(world::jednotky[i]); b && b->placed && b->strana == side) ++n;
    return n;
  };
  // The map may already hold buildings of side 2, so growth is measured against the number at the
  // start.
  const std::int32_t at_start = buildings_of(2);
  // A far longer run than the 70 above, since the commander needs time to put up buildings.
  camp.game().run(6000);
  EXPECT_EQ(script::runtime_error_count(), errors_before) << script::last_runtime_error();
  EXPECT_EQ(script::GetTag(1), 1);
  EXPECT_GT(script::GetTag(2), 0);
  EXPECT_GT(buildings_of(2), at_start);
  simulation::CloseGame();
  GameScreen->Hide();
}

TEST_F(OwnMaps, CreditsPageShowsTheOwnCreditsFile) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  AnsweringView view;
  StartInterface();
  Click(Element("MainMenu.credits"));
  ASSERT_TRUE(Shown("CreditsPage.root"));
  std::vector<std::string> shown;
  for (const render::TPANX_Element* c : Element("CreditsPage.roll")->FChildren) shown.push_back(TextOf(c));
  // Three entries are needed because the first, the second and the last are read below; fewer
  // would make those reads invalid.
  ASSERT_GE(shown.size(), 3u) << ::testing::PrintToString(g_reports);
  EXPECT_EQ(shown[0], "ZARN");  // the comment lines above it show nothing
  EXPECT_EQ(shown[1], "A real-time strategy game");
  // The last entry is checked too, which shows that the file was read through to its end.
  EXPECT_EQ(shown.back(), "Thank you for playing.");
  EXPECT_THAT(g_reports, ::testing::IsEmpty());
}

}  // namespace
}  // namespace frontend::testing
