// Mission starts from the menu with the game's own missions: every load
// mode through the menu's map start, the loading screen's calls and phases
// in order, the engine kept for a second start, damaged saves, and the
// pieces the loading screen is made of.
#include "frontend/tests/menu_fixture.h"

#include <algorithm>

#include "foundation/exception.h"
#include "frontend/fakeforms.h"
#include "frontend/missionstart.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "testing/archives.h"
#include "world/u_map.h"
#include "world/ugameinit.h"

namespace frontend::testing {
namespace {

// The client's view sends the loaders' phases to the loading screen.
class LoadingView : public AnsweringView {
 public:
  void SetLoadingPhase(std::int32_t phase) override {
    AnsweringView::SetLoadingPhase(phase);
    frontend::SetLoadingPhase(phase);
  }
};

// The phase numbers among the loading screen's calls.
std::vector<std::string> phases_of(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.rfind("FROMKQ_SETLOADINGPHASE ", 0) == 0) out.push_back(c.substr(23));
  return out;
}

// The calls without the phases.
std::vector<std::string> without_phases(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.rfind("FROMKQ_SETLOADINGPHASE ", 0) != 0) out.push_back(c);
  return out;
}

std::string slashed_name(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// The error text of a start that must fail, empty when it did not.
std::string failure_of(TLoadMode mode, const std::string& name) {
  try {
    RunMap(mode, name);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

class MissionStart : public GameScreenTest {
 protected:
  void TearDown() override {
    simulation::CloseGame();
    saves::was_quicksaved = false;
    world::Multiplayer = false;
    world::MultiDef = world::TMultiDef{};
    foundation::LeaveGameHook = nullptr;
    next_mission_name.clear();
    LoadingForm.LStr.clear();
    GameScreenTest::TearDown();
  }
  // A UTF-16LE text file with its byte-order mark, lines ended by CR LF.
  void put_wide(const std::string& rel, const std::vector<std::string>& lines) {
    std::string bytes = "\xFF\xFE";
    for (const std::string& line : lines)
      for (char16_t c : foundation::cp1252_to_utf16(line + "\r\n")) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
      }
    put(rel, bytes);
  }
};

TEST_F(MissionStart, EveryLoadModeStartsFromTheMenu) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  LoadingView view;
  const struct {
    TLoadMode mode;
    const char* name;
    const char* mission;  // mission_name afterwards
    const char* picture;  // LoadingForm.LStr: the campaign screen's picture, empty for the generic screen
  } cases[] = {
      {cm_start_single, "Demo", "Demo", ""},
      {cm_load_saved, "demo slot", "Demo", "Am01"},  // a save outside a campaign: mission number "01"
      {cm_restart, "", "Demo", ""},                  // no campaign save: the generic screen
      {cm_quick_restart, "", "Demo", "Am01"},
      {cm_load_campaign, "Am.txt", "__Am\\01", "Am01"},
      {cm_load_saved, "camp slot", "__Am\\01", "Am01"},
      {cm_restart, "", "__Am\\01", "Am01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.mode)) + " " + c.name);
    if (c.mode == cm_load_saved) {
      ASSERT_TRUE(saves::save_game(c.name, ""));
    }
    if (c.mode == cm_quick_restart) {
      ASSERT_TRUE(saves::save_for_quick_restart());
      saves::was_quicksaved = true;  // as the game's quick save marks it
    }
    // The menu starts a mission once the last one was left; the restarts
    // come from the running game.
    if (c.mode != cm_restart && c.mode != cm_quick_restart) simulation::CloseGame();
    GameScreen->Hide();
    GameScreen->FirstGameTick = GameScreen->FirstDrawTick = false;
    LoadingCalls();
    foundation::LeaveGameHook = nullptr;

    ASSERT_EQ(failure_of(c.mode, c.name), "");
    EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
    EXPECT_EQ(world::mission_name, c.mission);
    EXPECT_TRUE(simulation::GameRunning);
    EXPECT_TRUE(GameScreen->Visible());
    EXPECT_EQ(foundation::LeaveGameHook, &_LeaveGameHook);
    EXPECT_EQ(LoadingForm.LStr, c.picture);
    EXPECT_TRUE(GameScreen->FirstGameTick && GameScreen->FirstDrawTick);
    const std::vector<std::string> calls = LoadingCalls();
    ASSERT_GE(calls.size(), 4u);
    // The campaign screen names mission 1 from the campaign's headers.
    EXPECT_EQ(calls[0], *c.picture ? "FROMKQ_SETLOADINGTEXT 1 The crossing The ford below the stockade Bring the "
                                     "squad across the ford to the old stockade."
                                   : "FROMKQ_SETLOADINGTEXT 1   ");
    EXPECT_EQ(calls[1], "FROMKQ_CHANGEINTERFACE 1");
    EXPECT_EQ(calls[3], "FROMKQ_SETLOADINGPHASE 0");
    EXPECT_TRUE(contains(calls, std::string("FROMKQ_MAP_START /") + slashed_name(c.mission) + "/"))
        << ::testing::PrintToString(calls);
    EXPECT_EQ(calls.back(), "FROMKQ_LOADINGEND");
  }

  // Leaving goes back to the menu; a map change from the running game
  // closes it and starts the other.
  Calls();
  foundation::LeaveGameHook();
  EXPECT_EQ(Calls(), std::vector<std::string>{"FROMKQ_BACKTOMENU"});
  ChangeMap(cm_start_single, "Demo");
  EXPECT_EQ(world::mission_name, "Demo");
  EXPECT_TRUE(simulation::GameRunning);
  EXPECT_EQ(LoadingCalls().back(), "FROMKQ_LOADINGEND");

  // A match needs the network game, which is not there.
  EXPECT_NE(failure_of(cm_start_multi, "").find("Multiplayer is not available"), std::string::npos);
  EXPECT_FALSE(world::Multiplayer);
}

TEST_F(MissionStart, PhasesReachTheLoadingScreenInOrderAndASecondStartKeepsTheEngine) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  LoadingView view;
  simulation::CloseGameEngine();
  LoadingCalls();

  // The first start sets the engine up: phase 420, then the engine's own.
  RunMap(cm_load_campaign, "Am.txt");
  ASSERT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
  EXPECT_TRUE(simulation::GameEngineInitialised());
  EXPECT_EQ(view.count("init_gr"), 1u);
  const std::vector<std::string> first = LoadingCalls();
  const std::vector<std::string> first_phases = phases_of(first);
  // The start, the engine (420, rules, sounds), the map's units and
  // loaders, the mission's preparation, ready, and the ground picture.
  EXPECT_EQ(first_phases,
            (std::vector<std::string>{"0", "420", "429", "425", "426", "421", "422", "434", "434", "435", "436"}));
  ASSERT_GE(first_phases.size(), 4u);
  // The page is set up before the first phase; the side, the map start,
  // the wait, the speed and the end come after the loaders' phases.
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first[3], "FROMKQ_SETLOADINGPHASE 0");
  const std::vector<std::string> rest = without_phases(first);
  ASSERT_EQ(rest.size(), 10u) << ::testing::PrintToString(first);
  EXPECT_EQ(std::vector<std::string>(rest.begin() + 3, rest.end()),
            (std::vector<std::string>{"FROMKQ_SETGAMEWINDOW 800 600 0", "FROMKQ_SHOWFILMS true",
                                      "FROMKQ_CHANGEINTERFACE 1", "FROMKQ_MAP_START /__Am/01/",
                                      "FROMKQ_LOADING_PRESSKEY 0", "FROMKQ_SETSPEED 7 4", "FROMKQ_LOADINGEND"}));
  const auto window = std::find(first.begin(), first.end(), "FROMKQ_SETGAMEWINDOW 800 600 0");
  EXPECT_TRUE(std::none_of(first.begin(), window,
                           [](const std::string& c) { return c == "FROMKQ_SETLOADINGPHASE 436"; }));

  // A second start of the same kind keeps the engine: the same phases
  // without the engine's.
  simulation::CloseGame();
  RunMap(cm_load_campaign, "Am.txt");
  EXPECT_EQ(view.count("init_gr"), 1u) << "the engine was set up again";
  std::vector<std::string> expected = {"0"};
  expected.insert(expected.end(), first_phases.begin() + 4, first_phases.end());
  EXPECT_EQ(phases_of(LoadingCalls()), expected);

  // Another rules mode sets it up again.
  simulation::CloseGame();
  const bool separate = world::GameInit_Separate_Files;
  world::GameInit_Separate_Files = false;
  world::skirmish = true;
  RunMap(cm_load_campaign, "Am.txt");
  world::GameInit_Separate_Files = separate;
  EXPECT_EQ(view.count("init_gr"), 2u);
  EXPECT_TRUE(contains(phases_of(LoadingCalls()), "420"));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
  simulation::CloseGame();
  simulation::CloseGameEngine();
  world::skirmish = false;
}

TEST_F(MissionStart, DamagedSaveIsReportedAndLeavesNothingOpen) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  LoadingView view;
  const std::string no_end = "SAVE\r\n  MISSION Demo\r\n  MAP map.txt\r\n";
  zarn_testing::write_test_kqp(game_saves(), "torn.kqp", {{"description.txt", no_end}});
  put("UserProfiles/normal/Tester/GameSaves/unpacked/description.txt", no_end);
  fs::create_directories(game_saves() / "empty");
  for (const char* name : {"empty", "empty", "empty"}) {
    SCOPED_TRACE(name);
    GameScreen->Hide();
    LoadingCalls();
    const std::string error = failure_of(cm_load_saved, name);
    EXPECT_NE(error.find("Save corrupted!"), std::string::npos) << error;
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_FALSE(foundation::GamePak->IsSubPakFile(name)) << "the save archive stayed mounted";
    EXPECT_FALSE(simulation::GameRunning);
    EXPECT_FALSE(GameScreen->Visible());
    const std::vector<std::string> calls = LoadingCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "FROMKQ_LOADINGEND");
  }
  // The game starts as usual afterwards.
  RunMap(cm_start_single, "Demo");
  EXPECT_TRUE(simulation::GameRunning);
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(MissionStart, LoadingScreenPieces) {
  // Sides: folder names, ids, and the nations' sides.
  const struct {
    std::int32_t side, id;
    const char* name;
  } sides[] = {{0, 0, "Alien"}, {1, 1, "Amer"}, {2, 2, "Rus"},  {3, 3, "Arab"}, {4, 1, "Amer"}, {6, 3, "Arab"},
               {7, 1, "Amer"},  {8, 2, "Rus"},  {9, 3, "Arab"}, {10, 3, "same"}, {-1, 3, "same"}};
  for (const auto& s : sides) {
    SCOPED_TRACE(s.side);
    std::string name = "same";
    GetSide(s.side, name);
    EXPECT_EQ(name, s.name);
    EXPECT_EQ(GetSideID(s.side), s.id);
  }
  EXPECT_EQ(NationToInterfaceSide(1), 1);
  EXPECT_EQ(NationToInterfaceSide(2), 3);
  EXPECT_EQ(NationToInterfaceSide(3), 2);
  EXPECT_EQ(NationToInterfaceSide(0), 0);

  // Mission numbers of paths.
  EXPECT_EQ(LoadingMissionNumber(nullptr, 1, "__Am\\05_cont"), "05");
  EXPECT_EQ(LoadingMissionNumber(nullptr, 1, "__Am\\07"), "07");
  EXPECT_EQ(LoadingMissionNumber(nullptr, 1, "Demo"), "01");
  EXPECT_EQ(LoadingMissionNumber(nullptr, 1, ""), "01");

  // The campaign screen: the header's texts, "_cont" only with the flag,
  // the side from the picture's prefix, the briefing window's lines.
  put_wide("Campaigns/Headers.wri", {"__Ru\\05_cont", "Over the river", "x", "Hold the bridge", "x", "52N 20E",
                                     "__Ru\\05", "Before the river"});
  put("Interface/LoadImgs/1024/Ru05_cont.tga", "tga");
  world::akt_camp = "Ru";
  foundation::InterfSide = 1;
  LoadingCalls();
  SetStartCampaignLoadingScreen(nullptr, 1, "__Ru\\05_cont", true);
  EXPECT_EQ(LoadingForm.LStr, "Ru05_cont");
  EXPECT_EQ(foundation::InterfSide, 2);
  EXPECT_EQ(LoadingCalls(), (std::vector<std::string>{"FROMKQ_SETLOADINGTEXT 2 Over the river 52N 20E Hold the bridge",
                                                      "FROMKQ_CHANGEINTERFACE 2",
                                                      "FROMKQ_SETLOADIMAGE LoadImgs/1024/Ru05_cont.tga"}));
  EXPECT_EQ(world::MissionBriefing[2], u"Hold the bridge");
  SetStartCampaignLoadingScreen(nullptr, 1, "__Ru\\05_cont", false);
  EXPECT_EQ(LoadingForm.LStr, "Ru05");
  // No such picture and no default: none.
  EXPECT_EQ(LoadingCalls()[2], "FROMKQ_SETLOADIMAGE ");

  // The mission's own picture wins.
  put("Missions/Mine/LoadImg.tga", "tga");
  next_mission_name = "Missions\\Mine\\";
  SetStartCampaignLoadingScreen(nullptr, 1, "__Ru\\05_cont", true);
  EXPECT_EQ(LoadingCalls()[2], "FROMKQ_SETLOADIMAGE %custom%Missions/Mine/LoadImg.tga");

  // The generic screen; with no header the texts are empty.
  SetGenericLoadingScreen();
  EXPECT_EQ(LoadingCalls()[0], "FROMKQ_SETLOADINGTEXT 2   ");
  EXPECT_TRUE(world::MissionBriefing[0].empty());

  // The multiplayer screen takes the map's folder and the page does not
  // wait for the player.
  SetMultiplayerLoadingScreen("Rivers\\map");
  EXPECT_TRUE(world::Multiplayer);
  EXPECT_EQ(LoadingForm.LStr, "multiplayer\\Rivers");
  LoadingCalls();
  LoadingForm.Hide();
  EXPECT_EQ(LoadingCalls(), (std::vector<std::string>{"FROMKQ_SETSPEED 7 4", "FROMKQ_LOADINGEND"}));
  world::akt_camp = "Am";
  foundation::InterfSide = 1;
}

// With the game's own interface scripts the loading page shows each phase
// in order, waits for the player (its timer ends the wait) and is closed at
// the end.  The frames of the main loop tick the scripts by 0.1 s.
int g_frames = 0;
bool lua_frame() {
  ++g_frames;
  LUAScript->Tick(0.1);
  return true;
}

class MissionStartScripts : public MenuTest {
 protected:
  void TearDown() override {
    foundation::HlavniOknoHW = 0;
    foundation::UIDrawTickProc = nullptr;
    MenuTest::TearDown();
  }
};

TEST_F(MissionStartScripts, LoadingPageTakesThePhasesAndCloses) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  LoadingView view;
  Lua("__shown = {} "
      "local set = FROMKQ_SETLOADINGPHASE "
      "function FROMKQ_SETLOADINGPHASE(p) set(p) "
      "  __shown[#__shown + 1] = tostring(panx_get(Loading.element, PROP_VISIBLE)) end");
  foundation::HlavniOknoHW = 1;  // a window that gets no platform records
  foundation::UIDrawTickProc = &lua_frame;
  g_frames = 0;
  RunMap(cm_start_single, "Demo");
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
  ASSERT_TRUE(simulation::GameRunning);
  // Four frames a phase, then half a second of waiting.
  EXPECT_GE(g_frames, 4 * Id("#Loading.phases") + 5);
  EXPECT_TRUE(FakeGDs.empty()) << "the wait's form stayed";
  const std::string phases = Str("table.concat(Loading.phases, ',')");
  EXPECT_EQ(phases.rfind("0,", 0), 0u) << phases;
  EXPECT_EQ(Str("table.concat(__shown, ',')").find("false"), std::string::npos) << "a phase came with the page hidden";
  EXPECT_FALSE(Shown("Loading.element"));
  simulation::CloseGame();
}

}  // namespace
}  // namespace frontend::testing
