// The game tick's order of steps, the engine set-up and close, and the
// building blocks of the mission start routines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/urandom.h"
#include "platform/fs.h"
#include "saves/ucampaignsave.h"
#include "saves/usavegame.h"
#include "simulation/ugame.h"
#include "simulation/ugame_links.h"
#include "testing/core_links.h"
#include "testing/files.h"
#include "testing/recording_view.h"
#include "world/destroy_seam.h"
#include "world/hexgeom_costs.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/uinfo.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"
#include "world/urefresh.h"

namespace {

namespace fs = std::filesystem;
using namespace simulation;

// The steps of the schedule (game_links) and the calls to the view go to
// one log, the recording view's, in the order they happen.
zarn_testing::RecordingView* g_view = nullptr;
std::vector<std::string>& g_calls() { return g_view->calls; }
std::int32_t g_result = 0;
bool g_debugger_stopped = false;

#define RECORD(entry) game_links.entry = [] { g_calls().push_back(#entry); }

void record_tick_steps() {
  RECORD(SetGameOptions);
  RECORD(VELM_tick);
  RECORD(Mc_tick);
  RECORD(reset_search_times);
  game_links.VELM_thread_stopped = [] { return g_debugger_stopped; };
  game_links.CheckMissionResult = [] {
    g_calls().push_back("CheckMissionResult");
    return g_result;
  };
  RECORD(HandleEndOfMission);
  RECORD(zpracuj_nove_prikazy);
  RECORD(zpracuj_cinnosti);
  RECORD(zpracuj_miny);
  RECORD(zpracuj_utoky);
  RECORD(zpracuj_umirani);
  RECORD(zpracuj_mrtvoly);
  RECORD(kontakt_tick);
  RECORD(see_tick);
  RECORD(OdstranMrtvoly);
  RECORD(ProcessDebugStrings);
  RECORD(DoMultiplayerLog);
  RECORD(DoresChybnyMultiplayerCrc);
}

class GameTest : public ::testing::Test {
 protected:
  zarn_testing::CoreLinks core_links_;

  void SetUp() override {
    g_view = &view_;
    reset_game_links();
    UGameInit();
    view_.clear();
    g_result = 0;
    g_debugger_stopped = false;
    tick = 0;
    world::stop_action = false;
    world::end_of_mission = 0;
    world::dialogue_skipped = false;
    world::ingame_video = false;
    world::Multiplayer = false;
    old_player_ = world::ktery_hrac;
    old_fog_ = world::ktery_fog;
    old_mvr_ = world::mvr;
    msg_init();
  }
  void TearDown() override {
    world::ktery_hrac = old_player_;
    world::ktery_fog = old_fog_;
    world::mvr = old_mvr_;
    world::init_side_fog();
    world::movement_costs = world::MovementCosts{};
    reset_game_links();
    UGameInit();
    msg_init();
    if (world::map != nullptr) world::map_kill(world::map);
    world::stop_action = false;
    world::end_of_mission = 0;
    world::Multiplayer = false;
    GameRunning = false;
    tick = 0;
    world::MissionBriefing = {};
    world::mission_name.clear();
    world::mission_campaign = 0;
    saves::clear_campaign_position();
    saves::current_answer = 0;
    saves::was_quicksaved = false;
    InitDialogsLog();
    g_view = nullptr;
  }
  zarn_testing::RecordingView view_;
  std::uint8_t old_player_ = 0, old_fog_ = 0;
  world::tmapviewrect old_mvr_;
};

// ---- DoGameTick -----------------------------------------------------------------------

TEST_F(GameTest, TickRunsItsStepsInFixedOrder) {
  const std::vector<std::string> head = {"SetGameOptions", "VELM_tick", "Mc_tick", "reset_search_times",
                                         "MusicTick 1"};
  const std::vector<std::string> world_steps = {
      "ProcessCursor", "zpracuj_cinnosti", "zpracuj_miny", "zpracuj_utoky",
      "zpracuj_umirani", "zpracuj_mrtvoly", "draw_newtick", "kontakt_tick", "see_tick",
      "do_env_sounds", "OdstranMrtvoly"};
  const std::vector<std::string> tail = {"ProcessDebugStrings", "DoMultiplayerLog",
                                         "DoresChybnyMultiplayerCrc"};
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const std::vector<std::string> check = {"CheckMissionResult"};
  const std::vector<std::string> orders = {"zpracuj_nove_prikazy"};
  struct Case {
    const char* name;
    bool stop_action, disable_velm, debugger;
    std::int32_t result;
    std::vector<std::string> expected;
    std::int32_t tick_after;
  };
  const std::vector<Case> cases = {
      {"normal", false, false, false, 0, join({head, check, orders, world_steps, tail}), 2},
      {"stop_action", true, false, false, 0,
       join({{"SetGameOptions", "VELM_tick", "reset_search_times", "MusicTick 1"}, check, orders, tail}), 1},
      {"DisableVelmTick", false, true, false, 0,
       join({{"SetGameOptions", "reset_search_times", "MusicTick 1"}, check, orders, world_steps, tail}), 2},
      {"DisableVelmTick and stop_action", true, true, false, 0,
       join({{"SetGameOptions", "reset_search_times", "MusicTick 1"}, check, orders, tail}), 1},
      {"end of mission", false, false, false, 3, join({head, check, {"HandleEndOfMission"}}), 1},
      {"script debugger stopped", false, false, true, 0, head, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_game_links();
    record_tick_steps();
    view_.clear();
    tick = 1;
    world::stop_action = c.stop_action;
    DisableVelmTick = c.disable_velm;
    g_debugger_stopped = c.debugger;
    g_result = c.result;
    world::end_of_mission = 0;
    music_mute = 1;
    DoGameTick();
    EXPECT_EQ(g_calls(), c.expected);
    EXPECT_EQ(tick, c.tick_after);
    EXPECT_EQ(world::end_of_mission, c.debugger ? 0 : c.result);
    EXPECT_EQ(music_mute, 0);
  }
}

TEST_F(GameTest, StopActionHoldsTickWhileDueOrdersStillRun) {
  static std::vector<std::string> taken;
  taken.clear();
  game_links.zpracuj_nove_prikazy = [] {
    std::string m;
    while (msg_get(m, kMaxOrderMessage)) taken.push_back(m);
  };
  static std::int32_t activity_steps = 0;
  activity_steps = 0;
  game_links.zpracuj_cinnosti = [] { ++activity_steps; };
  tick = 7;
  world::stop_action = true;
  msg_add("now", false);         // stamped with the current tick
  msg_add("000008later", true);  // due one tick later
  for (int i = 0; i < 3; ++i) DoGameTick();
  EXPECT_EQ(tick, 7);
  EXPECT_EQ(activity_steps, 0);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].substr(taken[0].size() - 3), "now");

  world::stop_action = false;
  DoGameTick();  // orders of tick 7, then tick 8
  EXPECT_EQ(tick, 8);
  EXPECT_EQ(taken.size(), 1u);
  DoGameTick();
  EXPECT_EQ(tick, 9);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[1], "000008later");
  EXPECT_EQ(activity_steps, 2);
}

TEST_F(GameTest, MissionResultEndsTickBeforeOrdersAndIsKept) {
  static int order_steps = 0;
  order_steps = 0;
  game_links.zpracuj_nove_prikazy = [] { ++order_steps; };
  game_links.CheckMissionResult = [] { return std::int32_t(4); };
  tick = 30;
  DoGameTick();
  EXPECT_EQ(world::end_of_mission, 4);
  EXPECT_EQ(tick, 30);
  EXPECT_EQ(order_steps, 0);
}

TEST_F(GameTest, DialogueSkippedClearsOnlyWithoutVideoAndFreeze) {
  struct Case {
    bool video, freeze, cleared;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    world::dialogue_skipped = true;
    world::ingame_video = c.video;
    world::stop_action = c.freeze;
    DoGameTick();
    EXPECT_EQ(world::dialogue_skipped, !c.cleared) << c.video << c.freeze;
  }
}

TEST_F(GameTest, GameOptionsReappliedAtTicks1To91) {
  static std::vector<std::int32_t> at;
  at.clear();
  game_links.SetGameOptions = [] { at.push_back(tick); };
  for (int i = 0; i < 200; ++i) DoGameTick();
  EXPECT_EQ(at, (std::vector<std::int32_t>{1, 11, 21, 31, 41, 51, 61, 71, 81, 91}));
}

TEST_F(GameTest, GrassRegrowsOnEveryFifthTick) {
  foundation::init_rand(5);
  world::mikrodat_init();
  world::map_create(24, 20);
  std::vector<std::int32_t> regrown;
  for (int i = 0; i < 21; ++i) {
    const std::int32_t before = foundation::randomseeds[1];
    DoGameTick();
    if (foundation::randomseeds[1] != before) regrown.push_back(tick);
  }
  EXPECT_EQ(regrown, (std::vector<std::int32_t>{5, 10, 15, 20}));
}

// A person inside a breastwork whose flag a refresh marked stale: the tick
// renews it at its end, also when the action stands still.
TEST_F(GameTest, StaleRampartFlagsAreRenewedAtTheEndOfTheTick) {
  record_tick_steps();
  auto kept = std::move(world::defbuildings.buildings);
  world::defbuildings.buildings.clear();
  world::defbuildings.buildings.resize(40);
  world::defbuildings.buildings[1].kind = world::b_breastwork;
  world::init_unit_table();
  world::TKQBuilding rampart;
  rampart.druh = 1;
  world::TKQHuman person;
  person.cislo = 1;
  person.placed = true;
  person.jeuvnitr = &rampart;
  world::jednotky[1] = &person;
  world::njednotek = 1;
  for (const bool still : {false, true}) {
    world::stop_action = still;
    person.jeuvnitrvidet = 0;
    world::renew_inside_flags();
    EXPECT_EQ(person.jeuvnitrvidet, 0) << "renewed before the end of the tick";
    DoGameTick();
    EXPECT_EQ(person.jeuvnitrvidet, 1) << still;
    person.jeuvnitrvidet = 0;
    DoGameTick();
    EXPECT_EQ(person.jeuvnitrvidet, 0) << "renewed without a refresh";
  }
  world::jednotky[1] = nullptr;
  world::njednotek = 0;
  world::defbuildings.buildings = std::move(kept);
}

// ---- Start and close ------------------------------------------------------------------------

TEST_F(GameTest, InitBeforeResetsWhatItLists) {
  RECORD(init_seeing);
  RECORD(init_kontakt);
  RECORD(clear_campaign_position);
  RECORD(reset_view_centre);
  RECORD(create_mission_objectives);
  RECORD(clear_attacks);
  RECORD(init_mc);
  game_links.udebrief_reset = [] {
    g_calls().push_back("udebrief_reset");
    udebrief_reset();
  };
  RECORD(PrepareToRun);
  world::MissionBriefing[0] = u"Go north.";
  DialogLog(nullptr, u"from the last mission", lt_Dialog, 0, 0, la_None);

  world::end_of_mission = 5;
  world::end_the_mission_allowed = true;
  world::nbflags = 3;
  world::nvlajecek = 2;
  world::bflagsid = 7;
  world::nspecs = 1;
  world::attitudes[1][2] = world::attitude_friend;
  world::techs[5][1].res = true;
  world::side_fog[3] = 1;
  nfogobj = 4;
  sejvovano = true;

  InitBefore();

  EXPECT_EQ(world::end_of_mission, 0);
  EXPECT_FALSE(world::end_the_mission_allowed);
  EXPECT_EQ(world::nbflags, 0);
  EXPECT_EQ(world::nvlajecek, 0);
  EXPECT_EQ(world::bflagsid, 0);
  EXPECT_EQ(world::nspecs, 0);
  EXPECT_EQ(world::attitudes[1][2], world::attitude_enemy);
  EXPECT_FALSE(world::techs[5][1].res);
  EXPECT_EQ(world::side_fog[3], 3);
  EXPECT_EQ(nfogobj, 0);
  EXPECT_FALSE(sejvovano);
  const std::vector<std::string> expected = {
      "init_seeing", "init_kontakt", "clear_SELECTMSG", "fleky_reset_fog", "draw_initbefore",
      "clear_campaign_position", "reset_view_centre", "create_mission_objectives", "clear_attacks", "reset_numbgr",
      "StopAll", "clear_music_track", "init_mc", "udebrief_reset", "reset_music_class", "PrepareToRun"};
  EXPECT_EQ(g_calls(), expected);
  // The briefing after the log was reset: its three texts and a separator.
  ASSERT_EQ(DialogsLog.size(), 4u);
  EXPECT_EQ(DialogsLog[0].Text, u"Go north.");
  EXPECT_EQ(DialogsLog[3].LogAction, la_Separator);
}

TEST_F(GameTest, StartAndCloseResetTheViewCentreAndTheSolarRecharge) {
  world::center_on_x = 4;
  world::center_on_y = 5;
  world::center_on_unit = 6;
  InitBefore();
  EXPECT_EQ(world::center_on_x, -1);
  EXPECT_EQ(world::center_on_y, -1);
  EXPECT_EQ(world::center_on_unit, 0);

  world::solarrechargepercent = 0.5;
  world::solarrechargeamount = 7;
  InitGame();
  EXPECT_EQ(world::solarrechargepercent, 1.0);
  EXPECT_EQ(world::solarrechargeamount, 0);
  world::solarrechargepercent = 0.5;
  world::solarrechargeamount = 7;
  world::map_create(8, 8);
  CloseGame();
  EXPECT_EQ(world::solarrechargepercent, 1.0);
  EXPECT_EQ(world::solarrechargeamount, 0);
}

TEST_F(GameTest, MissionStartFillsTheInfoNumbersOfTheMap) {
  world::mikrodat_init();
  world::map_create(16, 12);
  const auto each_hex = [](auto&& f) {
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x)
        if (world::valid_hex(x, y)) f(world::hexes[y][x]);
  };
  each_hex([](world::thex& h) { h.infocislo = 77; });
  world::last_info = 9;
  InitGame();
  EXPECT_EQ(world::last_info, 0) << "info_typ 0";
  each_hex([](const world::thex& h) { ASSERT_EQ(h.infocislo, h.blokovano) << "mode 0 shows the blocking"; });
}

TEST_F(GameTest, CloseFreesTheUnitsAndTheMap) {
  world::mikrodat_init();
  world::map_create(16, 12);
  auto* h = new world::TKQHuman;
  h->cislo = 1;
  world::jednotky[1] = h;
  world::njednotek = 1;
  CloseGame();
  EXPECT_EQ(world::map, nullptr);
  EXPECT_EQ(world::njednotek, 0);
  EXPECT_EQ(world::jednotky[1], nullptr);
}

TEST_F(GameTest, NewMissionLoadsWithTickPendingAndStartsAtTickZero) {
  static bool pending_while_loading = false;
  game_links.load_mission = [](const std::string& name) {
    g_calls().push_back("load " + name);
    pending_while_loading = TickWillBeCleared;
    world::map_create(16, 12);
  };
  game_links.set_mission_files = [] { saves::current_input = "in.txt"; };
  game_links.load_global_data = [](const std::string& file, bool campaign) {
    g_calls().push_back("globals " + file + (campaign ? " campaign" : ""));
  };
  static int ui_closes = 0;
  ui_closes = 0;
  UICloseGame = [] { ++ui_closes; };
  world::mission_campaign = 3;
  world::mikrodat_init();
  tick = 500;
  msg_add("stale", false);

  LoadGame("Test\\One");
  world::mission_campaign = 0;
  EXPECT_TRUE(pending_while_loading);
  EXPECT_FALSE(TickWillBeCleared);
  EXPECT_EQ(tick, 0);
  EXPECT_TRUE(GameRunning);
  EXPECT_EQ(queue_b, nullptr);
  std::vector<std::string> steps;
  for (const std::string& c : g_calls())
    if (c.rfind("load ", 0) == 0 || c.rfind("globals ", 0) == 0 || c.rfind("SetLoadingPhase ", 0) == 0)
      steps.push_back(c);
  EXPECT_EQ(steps, (std::vector<std::string>{"load Test\\One", "SetLoadingPhase 434", "globals in.txt",
                                             "globals Campaigns\\Ru\\Start.txt campaign", "SetLoadingPhase 435"}));

  CloseGame();
  EXPECT_FALSE(GameRunning);
  EXPECT_EQ(music_mute, 1);
  EXPECT_EQ(ui_closes, 1);
  CloseGame();  // no map: nothing
  EXPECT_EQ(ui_closes, 1);
}

TEST_F(GameTest, LoadErrorPassesThroughWithTickStillPending) {
  game_links.load_mission = [](const std::string&) { throw foundation::Exception("Mission not found"); };
  EXPECT_THROW(LoadGame("Missing"), foundation::Exception);
  EXPECT_TRUE(TickWillBeCleared);
  EXPECT_FALSE(GameRunning);
}

TEST_F(GameTest, RestartReopensCampaignSaveOrReloadsMission) {
  static std::vector<std::string> seen;
  seen.clear();
  world::mission_name = "Am\\M03";
  game_links.open_camp_save = [](const std::string& f) {
    seen.push_back("save " + f);
    return std::int32_t(3);
  };
  game_links.load_next_campaign_mission = [](std::int32_t a) { seen.push_back("answer " + std::to_string(a)); };
  game_links.load_mission = [](const std::string& n) { seen.push_back("mission " + n); };

  saves::tcampsave played{"Am03"};
  saves::current_camp_save = &played;
  saves::current_answer = 2;
  DoRestart();
  EXPECT_EQ(seen, (std::vector<std::string>{"save Am03.txt", "answer 2"}));
  EXPECT_EQ(saves::current_answer, 2);

  seen.clear();
  saves::current_camp_save = nullptr;
  DoRestart();
  EXPECT_EQ(seen, (std::vector<std::string>{"mission Am\\M03"}));
}

TEST_F(GameTest, MatchStartNeedsMultiplayerAndLoadsItsMapFolder) {
  static std::string loaded;
  game_links.load_mission = [](const std::string& name) { loaded = name; };
  try {
    StartMultiplayerGame();
    FAIL() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Tak se rozhodni, jestli to je nebo neni multiplayer");
  }
  EXPECT_FALSE(GameRunning);

  world::Multiplayer = true;
  world::MultiDef.MapName = "Desert";
  world::MultiDef.RndSeed = 77;
  world::MultiDef.YourColor = 2;
  world::side_fog[2] = 2;
  StartMultiplayerGame();
  EXPECT_EQ(loaded, "_Multiplayer\\Desert");
  EXPECT_EQ(world::ktery_hrac, 2);
  EXPECT_EQ(world::ktery_fog, 2);
  const auto seeded = foundation::randomseeds;
  foundation::init_rand(77);
  EXPECT_EQ(seeded, foundation::randomseeds);
  world::MultiDef = world::TMultiDef{};

  for (auto [in, out] : {std::pair{"Desert", "Desert"}, {"Maps\\Isle\\map.kqm", "Maps\\Isle"}, {"Isle\\", "Isle"}})
    EXPECT_EQ(MultiplayerMapFolder(in), out) << in;
}

TEST_F(GameTest, CampaignAnswerIsOneOrAtMostTheBranchCount) {
  struct Case {
    std::int32_t answer, nnext, used;
  };
  for (const Case& c : {Case{0, 3, 1}, Case{-2, 3, 1}, Case{2, 3, 2}, Case{5, 3, 3}})
    EXPECT_EQ(CampaignAnswer(c.answer, c.nnext), c.used) << c.answer;

  static std::vector<std::int32_t> used;
  used.clear();
  game_links.open_camp_save = [](const std::string&) { return std::int32_t(2); };
  game_links.load_next_campaign_mission = [](std::int32_t a) { used.push_back(a); };
  LoadSavedCampaign("AmSave.txt", 9, false);
  LoadSavedCampaign("AmSave.txt", 9, true);
  EXPECT_EQ(used, (std::vector<std::int32_t>{2, 9}));
}

// ---- The engine -------------------------------------------------------------------------------

class GameEngineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    fs::create_directories(root_ / "Texts");
    old_game_dir_ = platform::game_dir();
    platform::set_game_dir(root_.string());
    old_game_pak_ = std::move(foundation::GamePak);
    foundation::GamePak =
        std::make_unique<foundation::TPak>("GamePak", foundation::PakGamePath(root_.string()), "");
    // "Ann", "Bob" as a UTF-16LE name file.
    std::ofstream(root_ / "Texts" / "BNames.wri", std::ios::binary)
        .write("\xFF\xFE" "A\0n\0n\0\r\0B\0o\0b\0\r\0", 18);
  }
  void TearDown() override {
    CloseGameEngine();
    world::UGameInitDone();
    world::UGameInitInit();
    foundation::GamePak = std::move(old_game_pak_);
    platform::set_game_dir(old_game_dir_);
    GameTest::TearDown();
  }
  zarn_testing::TempFolder root_{"zarn_engine_"};
  std::string old_game_dir_;
  std::unique_ptr<foundation::TPak> old_game_pak_;
};

TEST_F(GameEngineTest, EngineSetUpOncePerRulesModeAndClosedOnce) {
  const auto inits = [&] { return view_.count("sound_init"); };
  const auto closes = [&] { return view_.count("sound_close"); };
  world::HoldFreeMode[4] = false;
  world::RunAwayWoundedMode[4] = true;

  PrepareGameEngine();
  EXPECT_TRUE(GameEngineInitialised());
  EXPECT_EQ(inits(), 1u);
  EXPECT_EQ(world::GameInit_LastMode, world::kRulesCampaign);
  ASSERT_EQ(world::BNames.Count(), 2);
  EXPECT_EQ(world::BNames.GetString(1), u"Bob");
  EXPECT_TRUE(world::HoldFreeMode[4]);
  EXPECT_FALSE(world::RunAwayWoundedMode[4]);
  EXPECT_EQ(world::mvr.idx, 100);
  EXPECT_EQ(world::mvr.zoom, 1);

  world::BNames.Clear();
  PrepareGameEngine();  // same mode: the running engine is kept
  EXPECT_EQ(inits(), 1u);
  EXPECT_EQ(world::BNames.Count(), 0);

  world::Multiplayer = true;
  PrepareGameEngine();  // another mode: closed and set up again
  EXPECT_EQ(closes(), 1u);
  EXPECT_EQ(inits(), 2u);
  EXPECT_EQ(world::GameInit_LastMode, world::kRulesMultiplayer);
  EXPECT_EQ(world::BNames.Count(), 2);

  CloseGameEngine();
  EXPECT_FALSE(GameEngineInitialised());
  EXPECT_EQ(world::BNames.Count(), 0);
  CloseGameEngine();
  EXPECT_EQ(closes(), 2u);
}

}  // namespace
