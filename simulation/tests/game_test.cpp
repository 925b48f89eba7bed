// The game tick's order of steps, the engine set-up and close, and the
// building blocks of the mission start routines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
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
#include "script/velm_events.h"
#include "simulation/ugame.h"
#include "simulation/uai_calls.h"
#include "simulation/ugame_result.h"
#include "simulation/usaves_calls.h"
#include "simulation/uscript_calls.h"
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
#include "world/velmresults.h"

namespace {

namespace fs = std::filesystem;
using namespace simulation;

// The calls the routines make to the script machine, the AI and the saves,
// the events they raise and the calls to the view go to one log, the
// recording view's, in the order they happen.  The stand-ins pass every
// call on to the registered calls unless a test answers it.
zarn_testing::RecordingView* g_view = nullptr;
std::vector<std::string>& g_calls() { return g_view->calls; }
void note(std::string what) {
  if (g_view != nullptr) g_calls().push_back(std::move(what));
}

class ScriptStandIn final : public ScriptCalls {
 public:
  ScriptStandIn() : real_(script_calls()) {}
  bool debugger_stopped = false;

  // The note is written before the call is passed on, so anything the real tick logs itself comes
  // after its own heading in the log.
  void tick() override {
    note("VELM_tick");
    real_.tick();
  }
  // The flag can only force a stop. While it is false the answer is still that of the real script
  // machine.
  bool thread_stopped() override { return debugger_stopped || real_.thread_stopped(); }
  std::int32_t last_instruction() override { return real_.last_instruction(); }
  void init() override { real_.init(); }
  void create_mission_objectives() override {
    note("create_mission_objectives");
    real_.create_mission_objectives();
  }
  void prepare_to_run() override {
    note("PrepareToRun");
    real_.prepare_to_run();
  }
  void clear_global_data(bool start) override { real_.clear_global_data(start); }
  // Noted only: no test has global data to load.
  void load_global_data(const std::string& file, bool start) override {
    note("globals " + file + (start ? " campaign" : ""));
  }
  void close() override { real_.close(); }
  void destroy_unit_identifiers() override { real_.destroy_unit_identifiers(); }
  void free_mission_objectives() override { real_.free_mission_objectives(); }
  void reset() override { real_.reset(); }

 private:
  ScriptCalls& real_;
};

// Only the tick, the set-up of the commanders and the search credit refill leave a note; the other
// calls pass silently. The refill serves as the sign that the unit activities ran, as the tests of
// the frozen tick count it.
class AIStandIn final : public AICalls {
 public:
  AIStandIn() : real_(ai_calls()) {}

  void tick() override {
    note("Mc_tick");
    real_.tick();
  }
  void init_commanders() override {
    note("init_mc");
    real_.init_commanders();
  }
  void destroy_commanders() override { real_.destroy_commanders(); }
  void init_jobs() override { real_.init_jobs(); }
  void reset() override { real_.reset(); }
  // The first step of the unit activities (zpracuj_cinnosti).
  void refill_search_credit() override {
    note("refill_search_credit");
    real_.refill_search_credit();
  }
  std::int32_t search_credit() override { return real_.search_credit(); }
  void clear_search_credit() override { real_.clear_search_credit(); }

 private:
  AICalls& real_;
};

// An empty hook lets the call through to the real saves, while a set hook replaces the call
// entirely, so a test can start a mission without mission files. The hooks belong to the fixture
// object and therefore end with each test.
class SavesStandIn final : public SavesCalls {
 public:
  SavesStandIn() : real_(saves_calls()) {}
  std::function<void(const std::string&)> on_load_mission;
  std::function<void()> on_set_mission_files;
  std::function<std::int32_t(const std::string&)> on_open_camp_save;
  std::function<void(std::int32_t)> on_load_next_campaign_mission;

  void read_campaign(const std::string& short_name) override { real_.read_campaign(short_name); }
  saves::tcampsave* read_save_tree() override { return real_.read_save_tree(); }
  void clear_campaign_position() override {
    note("clear_campaign_position");
    real_.clear_campaign_position();
  }
  void load_mission(const std::string& name) override {
    if (on_load_mission) return on_load_mission(name);
    real_.load_mission(name);
  }
  void set_mission_files() override {
    if (on_set_mission_files) return on_set_mission_files();
    real_.set_mission_files();
  }
  void load_game(const std::string& name) override { real_.load_game(name); }
  void unmount_save() override { real_.unmount_save(); }
  void read_campaign_of(const std::string& fname) override { real_.read_campaign_of(fname); }
  std::int32_t open_camp_save(const std::string& fname) override {
    return on_open_camp_save ? on_open_camp_save(fname) : real_.open_camp_save(fname);
  }
  void load_next_campaign_mission(std::int32_t answer) override {
    if (on_load_next_campaign_mission) return on_load_next_campaign_mission(answer);
    real_.load_next_campaign_mission(answer);
  }
  void clear_load_requests() override { real_.clear_load_requests(); }
  void unmount_mission_paks() override { real_.unmount_mission_paks(); }
  bool campaign_position(std::string& fname, std::int32_t& answer) override {
    return real_.campaign_position(fname, answer);
  }
  void set_campaign_answer(std::int32_t answer) override { real_.set_campaign_answer(answer); }
  std::string mission_input() override { return real_.mission_input(); }
  void store_won_mission() override { real_.store_won_mission(); }
  bool quicksaved() override { return real_.quicksaved(); }
  void save_for_quick_restart() override { real_.save_for_quick_restart(); }
  std::string temp_save_folder() override { return real_.temp_save_folder(); }
  const std::vector<std::u16string>& hint_strings() override { return real_.hint_strings(); }
  const char* campaign_short_name(std::int32_t campaign) override { return real_.campaign_short_name(campaign); }

 private:
  SavesCalls& real_;
};

// Custom commands taken from the order queue, by their first value.
class CommandLog final : public script::EventWatcher {
 public:
  // The watcher signs itself on and off with its own lifetime, so the script's list does not keep
  // a pointer to it after the fixture is destroyed.
  CommandLog() { script::AddEventWatcher(this); }
  ~CommandLog() override { script::RemoveEventWatcher(this); }
  void event_raised(std::int32_t event, const std::int32_t* values, std::size_t count) override {
    // values[0] is the side and values[1] the first number of the command, hence the check for
    // more than one value. The text from queue_command(1) has side 2 and arrives as 2, 1, 2, 3, 4,
    // 5, which is logged as "command 1".
    if (event == script::SE_CustomCommand && count > 1) note("command " + std::to_string(values[1]));
  }
};

// A custom command with first value `n`, queued for the current tick.
void queue_command(std::int32_t n) {
  // The literal is split after \x9b because a hex escape takes in all hex digits that follow, so
  // the zeros would become part of it. The last number, 1, makes the command raise an event, which
  // CommandLog needs; with 0 it would run a Lua text instead.
  msg_add(">\x9b" "0000 s:0002 c:" + std::to_string(n) + ";2;3;4;5;1;", false);
}

class GameTest : public ::testing::Test {
 protected:
  zarn_testing::CoreLinks core_links_;  // registered before the stand-ins read them
  ScriptStandIn script_;
  AIStandIn ai_;
  SavesStandIn saves_;
  CommandLog commands_;

  void SetUp() override {
    g_view = &view_;
    set_script_calls(&script_);
    set_ai_calls(&ai_);
    set_saves_calls(&saves_);
    UGameInit();
    view_.clear();
    tick = 0;
    world::stop_action = false;
    world::end_of_mission = 0;
    world::dialogue_skipped = false;
    world::ingame_video = false;
    world::Multiplayer = false;
    // The match start changes the player and the fog side, and the engine set-up changes the view
    // rectangle. The old values are kept here for TearDown, so later tests do not inherit them.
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
    zarn_testing::CoreLinks{};  // the registered calls back
    script::clear_mission_result();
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
  // The three groups show where a tick can break off. A frozen action drops Mc_tick and the world
  // steps and holds the counter, but orders still run. DisableVelmTick drops both VELM_tick and
  // Mc_tick, yet the world moves on. A mission result stops the tick after the head and sends the
  // form command, and a stopped script debugger leaves the head alone.
  const std::vector<std::string> head = {"VELM_tick", "Mc_tick", "MusicTick 1"};
  const std::vector<std::string> orders = {"command 1"};
  const std::vector<std::string> world_steps = {"ProcessCursor", "refill_search_credit", "draw_newtick",
                                                "do_env_sounds"};
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    const char* name;
    bool stop_action, disable_velm, debugger;
    std::int32_t result;
    std::vector<std::string> expected;
    std::int32_t tick_after;
  };
  const std::vector<Case> cases = {
      {"normal", false, false, false, 0, join({head, orders, world_steps}), 2},
      {"stop_action", true, false, false, 0, join({{"VELM_tick", "MusicTick 1"}, orders}), 1},
      {"DisableVelmTick", false, true, false, 0, join({{"MusicTick 1"}, orders, world_steps}), 2},
      {"DisableVelmTick and stop_action", true, true, false, 0, join({{"MusicTick 1"}, orders}), 1},
      {"end of mission", false, false, false, kResultQuickLoad,
       join({head, {"send_form_command " + std::to_string(kTextQuickLoad)}}), 1},
      {"script debugger stopped", false, false, true, 0, head, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tick = 1;
    // The cases for the mission result and the stopped debugger never take their order, so the
    // queue is set up anew before the next order is added.
    msg_init();
    queue_command(1);  // due at this tick
    if (c.result != 0) script::set_mission_result(c.result, u"");
    // Cleared after the order is queued, so the log compared below holds nothing but the calls of
    // the one tick.
    view_.clear();
    world::stop_action = c.stop_action;
    DisableVelmTick = c.disable_velm;
    script_.debugger_stopped = c.debugger;
    world::end_of_mission = 0;
    music_mute = 1;
    DoGameTick();
    // The tick reads the result but does not remove it. Left in place, it would end the tick of
    // the next case too.
    script::clear_mission_result();
    EXPECT_EQ(g_calls(), c.expected);
    EXPECT_EQ(tick, c.tick_after);
    EXPECT_EQ(world::end_of_mission, c.debugger ? 0 : c.result);
    EXPECT_EQ(music_mute, 0);
  }
}

// A frozen action must not run an order twice or run one early. The counter stays at 7 through
// three calls, so the order for tick 7 is due each time, but it leaves the queue when first taken.
TEST_F(GameTest, StopActionHoldsTickWhileDueOrdersStillRun) {
  const auto taken = [&] {
    std::vector<std::string> out;
    for (const std::string& c : g_calls())
      if (c.rfind("command ", 0) == 0) out.push_back(c);
    return out;
  };
  tick = 7;
  world::stop_action = true;
  queue_command(1);  // stamped with the current tick
  // With `true` the text brings its own tick stamp, here 8. The order queued above has no stamp
  // and gets the current tick.
  msg_add("000008>\x9b" "0000 s:0002 c:2;2;3;4;5;1;", true);  // due one tick later
  for (int i = 0; i < 3; ++i) DoGameTick();
  EXPECT_EQ(tick, 7);
  EXPECT_EQ(view_.count("refill_search_credit"), 0u);
  EXPECT_EQ(taken(), (std::vector<std::string>{"command 1"}));

  world::stop_action = false;
  // Orders are compared with the counter before it rises. This call still works on tick 7, finds
  // nothing new and moves to 8; only the next call takes "command 2" and ends at 9. The refill
  // count of 2 stands for these two unfrozen ticks.
  DoGameTick();  // orders of tick 7, then tick 8
  EXPECT_EQ(tick, 8);
  EXPECT_EQ(taken().size(), 1u);
  DoGameTick();
  EXPECT_EQ(tick, 9);
  EXPECT_EQ(taken(), (std::vector<std::string>{"command 1", "command 2"}));
  EXPECT_EQ(view_.count("refill_search_credit"), 2u);
}

// The result is looked at before the order queue. The order is due at tick 30 but is not run, the
// counter stays at 30 and end_of_mission takes over the result.
TEST_F(GameTest, MissionResultEndsTickBeforeOrdersAndIsKept) {
  script::set_mission_result(kResultNextCampaignMission, u"");
  queue_command(1);
  tick = 30;
  DoGameTick();
  EXPECT_EQ(world::end_of_mission, kResultNextCampaignMission);
  EXPECT_EQ(tick, 30);
  EXPECT_EQ(view_.count("command"), 0u);
}

TEST_F(GameTest, DialogueSkippedClearsOnlyWithoutVideoAndFreeze) {
  struct Case {
    bool video, freeze, cleared;
  };
  // Either condition alone is enough to keep the flag, so a skip asked for during a video or a
  // frozen action is still there on a later tick.
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    world::dialogue_skipped = true;
    world::ingame_video = c.video;
    world::stop_action = c.freeze;
    DoGameTick();
    EXPECT_EQ(world::dialogue_skipped, !c.cleared) << c.video << c.freeze;
  }
}

TEST_F(GameTest, GameOptionsReappliedAtTicks1To91) {
  GameRunning = true;
  const bool kept = world::GameOptions.PermanentStandGround;
  world::GameOptions.PermanentStandGround = true;
  std::vector<std::int32_t> at;
  for (int i = 0; i < 200; ++i) {
    const std::int32_t before = tick;
    // The flag is lowered before each call, so finding it raised afterwards proves that this very
    // tick applied the options again. The number noted is the counter before the call. In 200
    // ticks that is 1, 11 and so on up to 91, and nothing from 101 on.
    world::HoldFreeMode[world::ktery_hrac] = false;
    DoGameTick();
    if (world::HoldFreeMode[world::ktery_hrac]) at.push_back(before);
  }
  world::GameOptions.PermanentStandGround = kept;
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
    // A change of random stream 1 is the sign that grass was regrown. Here the counter is read
    // after the call, unlike in the test above: the first entry, 5, comes from the call that began
    // at tick 4.
    if (foundation::randomseeds[1] != before) regrown.push_back(tick);
  }
  EXPECT_EQ(regrown, (std::vector<std::int32_t>{5, 10, 15, 20}));
}

// A person inside a breastwork whose flag a refresh marked stale: the tick
// renews it at its end, also when the action stands still.
TEST_F(GameTest, StaleRampartFlagsAreRenewedAtTheEndOfTheTick) {
  // The real building definitions are moved aside and put back at the end. A small table with one
  // breastwork at index 1 is enough, because the rampart refers to its definition through druh =
  // 1.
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
    // The flag is set to a wrong value and the refresh only marks it as stale, so it stays 0 until
    // the tick ends.
    person.jeuvnitrvidet = 0;
    world::renew_inside_flags();
    EXPECT_EQ(person.jeuvnitrvidet, 0) << "renewed before the end of the tick";
    DoGameTick();
    EXPECT_EQ(person.jeuvnitrvidet, 1) << still;
    // Spoiled again, but this time without a refresh. The value must stay 0, which shows that the
    // mark is used up by one tick and that flags are not recomputed each time.
    person.jeuvnitrvidet = 0;
    DoGameTick();
    EXPECT_EQ(person.jeuvnitrvidet, 0) << "renewed without a refresh";
  }
  // The person lives on this function's stack. It has to leave the unit table before the function
  // returns, or the resets in TearDown would meet a dangling pointer.
  world::jednotky[1] = nullptr;
  world::njednotek = 0;
  world::defbuildings.buildings = std::move(kept);
}

// ---- Start and close ------------------------------------------------------------------------

TEST_F(GameTest, InitBeforeResetsWhatItLists) {
  // Each global is first given a value that differs from its start value, so a reset that is left
  // out shows up as a failed check. The briefing is the exception: it must survive, as InitBefore
  // copies it into the dialogue log.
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
  // The whole log is compared, so an added, missing or moved call fails here. The dialogue log
  // below shows one more order: the entry from the last mission is gone while the briefing is
  // present, so the log was emptied before the briefing was written.
  const std::vector<std::string> expected = {
      "clear_SELECTMSG", "fleky_reset_fog", "draw_initbefore", "clear_campaign_position", "create_mission_objectives",
      "reset_numbgr", "StopAll", "clear_music_track", "init_mc", "reset_music_class", "PrepareToRun"};
  EXPECT_EQ(g_calls(), expected);
  // The briefing after the log was reset (udebrief_reset, before the music
  // class): its three texts and a separator.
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
  // CloseGame does nothing without a map, so one is made first; otherwise the solar values would
  // keep the 0.5 and 7 set above.
  world::map_create(8, 8);
  CloseGame();
  EXPECT_EQ(world::solarrechargepercent, 1.0);
  EXPECT_EQ(world::solarrechargeamount, 0);
}

TEST_F(GameTest, MissionStartFillsTheInfoNumbersOfTheMap) {
  world::mikrodat_init();
  world::map_create(16, 12);
  // Visits the hexes row by row. The first and last column differ from row to row, so they are
  // looked up by y, and valid_hex drops what does not count as part of the map.
  const auto each_hex = [](auto&& f) {
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x)
        if (world::valid_hex(x, y)) f(world::hexes[y][x]);
  };
  each_hex([](world::thex& h) { h.infocislo = 77; });
  world::last_info = 9;
  InitGame();
  EXPECT_EQ(world::last_info, 0) << "info_typ 0";
  // A failed ASSERT_EQ leaves only this lambda, so the walk goes on and reports each wrong hex.
  // The 77 written before InitGame keeps an untouched hex from passing by chance, unless its
  // blocking number is 77 as well.
  each_hex([](const world::thex& h) { ASSERT_EQ(h.infocislo, h.blokovano) << "mode 0 shows the blocking"; });
}

TEST_F(GameTest, CloseFreesTheUnitsAndTheMap) {
  world::mikrodat_init();
  world::map_create(16, 12);
  // Made with `new` and not deleted by the test, because closing the game takes over the units in
  // the table. The number, the table index and the unit count must agree.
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
  saves_.on_load_mission = [](const std::string& name) {
    // Stands for the loading of a mission file. It notes the name and whether the tick reset is
    // pending, and makes the map that CloseGame needs further down.
    g_calls().push_back("load " + name);
    pending_while_loading = TickWillBeCleared;
    world::map_create(16, 12);
  };
  // Supplies the name that reappears below as "globals in.txt". The campaign number 3 is what adds
  // the second load, the start file with the campaign mark.
  saves_.on_set_mission_files = [] { saves::current_input = "in.txt"; };
  static int ui_closes = 0;
  ui_closes = 0;
  UICloseGame = [] { ++ui_closes; };
  world::mission_campaign = 3;
  world::mikrodat_init();
  // An old tick count and an unsent order stand for a previous mission. Neither may reach the new
  // one, so the counter must be 0 and the queue empty after LoadGame.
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
  // Only loads, globals and loading phases are picked out, so other calls to the view can change
  // without touching this check of the order.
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

// The pending mark is taken back only after a successful load. An error in the middle leaves it
// set and GameRunning false, so the caller gets the exception and no half-started mission.
TEST_F(GameTest, LoadErrorPassesThroughWithTickStillPending) {
  saves_.on_load_mission = [](const std::string&) { throw foundation::Exception("Mission not found"); };
  EXPECT_THROW(LoadGame("Missing"), foundation::Exception);
  EXPECT_TRUE(TickWillBeCleared);
  EXPECT_FALSE(GameRunning);
}

TEST_F(GameTest, RestartReopensCampaignSaveOrReloadsMission) {
  static std::vector<std::string> seen;
  seen.clear();
  world::mission_name = "Am\\M03";
  saves_.on_open_camp_save = [](const std::string& f) {
    seen.push_back("save " + f);
    return std::int32_t(3);
  };
  saves_.on_load_next_campaign_mission = [](std::int32_t a) { seen.push_back("answer " + std::to_string(a)); };
  saves_.on_load_mission = [](const std::string& n) { seen.push_back("mission " + n); };

  saves::tcampsave played{"Am03"};
  saves::current_camp_save = &played;
  // The stored answer 2 is passed on, not the 3 returned by the open call, and it is still 2
  // afterwards. The file name is the short name of the save plus ".txt".
  saves::current_answer = 2;
  DoRestart();
  EXPECT_EQ(seen, (std::vector<std::string>{"save Am03.txt", "answer 2"}));
  EXPECT_EQ(saves::current_answer, 2);

  seen.clear();
  // Without an open campaign save the restart loads the mission by its name. Clearing the pointer
  // also matters because `played` is a local object and must not be referred to after the test.
  saves::current_camp_save = nullptr;
  DoRestart();
  EXPECT_EQ(seen, (std::vector<std::string>{"mission Am\\M03"}));
}

TEST_F(GameTest, MatchStartNeedsMultiplayerAndLoadsItsMapFolder) {
  static std::string loaded;
  saves_.on_load_mission = [](const std::string& name) { loaded = name; };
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
  // The fog side is looked up in side_fog for the player's colour, so entry 2 is set to make the
  // expected value definite.
  world::side_fog[2] = 2;
  StartMultiplayerGame();
  EXPECT_EQ(loaded, "_Multiplayer\\Desert");
  EXPECT_EQ(world::ktery_hrac, 2);
  EXPECT_EQ(world::ktery_fog, 2);
  // A copy of the streams right after the start. Seeding again with 77 must give the same streams,
  // which shows that the start uses the seed of the match and leaves the generator in its fresh
  // state. Peers depend on that to begin alike.
  const auto seeded = foundation::randomseeds;
  foundation::init_rand(77);
  EXPECT_EQ(seeded, foundation::randomseeds);
  world::MultiDef = world::TMultiDef{};

  // A name without a backslash is taken whole; otherwise the part before the last backslash is the
  // folder, so a map file or a trailing backslash is cut off.
  for (auto [in, out] : {std::pair{"Desert", "Desert"}, {"Maps\\Isle\\map.kqm", "Maps\\Isle"}, {"Isle\\", "Isle"}})
    EXPECT_EQ(MultiplayerMapFolder(in), out) << in;
}

TEST_F(GameTest, CampaignAnswerIsOneOrAtMostTheBranchCount) {
  struct Case {
    std::int32_t answer, nnext, used;
  };
  // Answers below 1 become 1 and answers above the branch count become that count: with three
  // branches -2 gives 1 and 5 gives 3.
  for (const Case& c : {Case{0, 3, 1}, Case{-2, 3, 1}, Case{2, 3, 2}, Case{5, 3, 3}})
    EXPECT_EQ(CampaignAnswer(c.answer, c.nnext), c.used) << c.answer;

  static std::vector<std::int32_t> used;
  used.clear();
  saves_.on_open_camp_save = [](const std::string&) { return std::int32_t(2); };
  saves_.on_load_next_campaign_mission = [](std::int32_t a) { used.push_back(a); };
  // The save offers two branches. With `false` the answer 9 is cut to 2, with `true` it is passed
  // on unchanged.
  LoadSavedCampaign("AmSave.txt", 9, false);
  LoadSavedCampaign("AmSave.txt", 9, true);
  EXPECT_EQ(used, (std::vector<std::int32_t>{2, 9}));
}

// ---- The engine -------------------------------------------------------------------------------

class GameEngineTest : public GameTest {
 protected:
  // The base set-up comes first, as it connects the view. The names file is written with an
  // explicit length because its text holds zero bytes: 2 bytes for the mark and 16 for eight
  // two-byte characters, which are two names of three letters, each closed by a carriage return.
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
  // The engine is closed while the view, the pak and the temporary folder are still in place. The
  // old pak and folder come back next, and the base goes last because it disconnects the view.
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
  // Both flags start as the opposite of what the set-up gives them, so the checks below prove that
  // it wrote them.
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

  // The emptied list serves as a marker: if it is still empty after the next call, the names were
  // not read again and the running engine was kept.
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
  // A second close must do nothing. The total of 2 is made up of the close at the change of mode
  // and the one explicit close above.
  CloseGameEngine();
  EXPECT_EQ(closes(), 2u);
}

}  // namespace
