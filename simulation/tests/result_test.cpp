// The mission result codes, the end of a mission, the counters and the
// on-screen script texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/plang.h"
#include "foundation/text.h"
#include "platform/fs.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/ugame_links.h"
#include "simulation/uglobalorders.h"
#include "simulation/uresult.h"
#include "world/udatstr_globals.h"

namespace {

namespace fs = std::filesystem;
using namespace simulation;

std::vector<std::string> g_calls;
std::vector<ScriptValue> g_result_list;
bool g_result_is_list = false;
std::vector<ScriptValue> g_display;
std::vector<ScriptValue> g_debug;
std::vector<std::u16string> g_mission_strings;
std::u16string g_question;
std::vector<std::u16string> g_answers;
std::int32_t g_chosen = 0;
std::int32_t g_debrief = 0;
bool g_camp = false;
std::int32_t g_medals = 0;
bool g_snm_used = false;
std::string g_output;

ScriptValue num(std::int32_t n) { return {n, foundation::cp1252_to_utf16(std::to_string(n))}; }
ScriptValue txt(const std::u16string& s) { return {0, s}; }

class ResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_result_list.clear();
    g_result_is_list = false;
    g_display.clear();
    g_debug.clear();
    g_mission_strings.clear();
    g_question.clear();
    g_answers.clear();
    g_chosen = 0;
    g_debrief = 0;
    g_camp = false;
    g_medals = 0;
    g_snm_used = false;
    g_output.clear();
    reset_result_links();
    reset_game_links();
    ResultLinks& L = result_links;
    L.VELMMissionResult = [](std::vector<ScriptValue>& items) {
      items = g_result_list;
      return g_result_is_list;
    };
    L.VELMGainedMedals = [] { return g_medals; };
    L.VELMDisplayStrings = [](std::vector<ScriptValue>& items) {
      items = g_display;
      return true;
    };
    L.VELMDebugStrings = [](std::vector<ScriptValue>& items) {
      items = g_debug;
      return true;
    };
    L.mission_strings = [] { return g_mission_strings; };
    L.GameDialog = [](const std::u16string& q, const std::vector<std::u16string>& a) {
      g_question = q;
      g_answers = a;
      return g_chosen;
    };
    L.ShowMissionDebriefing = [] {
      g_calls.push_back("ShowMissionDebriefing");
      return g_debrief;
    };
    L.camp_save_current = [] { return g_camp; };
    L.create_new_camp_save = [](std::int32_t answer, std::int32_t difficulty, std::int32_t medals, bool without) {
      g_calls.push_back("create " + std::to_string(answer) + " " + std::to_string(difficulty) + " " +
                        std::to_string(medals) + " " + (without ? "unsaved" : "saved"));
      return std::string("AB002");
    };
    L.make_new_camp_save_current = [] { g_calls.push_back("current"); };
    L.save_global_data = [](const std::string& p) { g_calls.push_back("globals " + p); };
    L.current_output = [] { return g_output; };
    L.SetNextMissionUsed = [] { return g_snm_used; };
    L.SetNextMission_answer = [] { return 3; };
    L.store_snm = [](std::int32_t a) { g_calls.push_back("snm " + std::to_string(a)); };
    L.Save_SNM = [](const std::string& p) { g_calls.push_back("Save_SNM " + p); };
    L.clear_SetNextMission = [] { g_calls.push_back("clear snm"); };
    L.profile_folder = [] { return std::string("UserProfiles\\normal\\Tester"); };
    L.CampGo = [] { g_calls.push_back("CampGo"); };
    L.hide_game_screen = [] { g_calls.push_back("hide"); };
    L.play_special_video = [] { g_calls.push_back("video"); };
    L.display_victory_screen = [] { g_calls.push_back("victory"); };
    L.LeaveGameHook = [] { g_calls.push_back("LeaveGameHook"); };
    L.send_form_command = [](std::int32_t c) { g_calls.push_back("form " + std::to_string(c)); };
    L.return_to_editor = [] { g_calls.push_back("editor"); };
    L.CloseGame = [] { g_calls.push_back("CloseGame"); };
    stop_game = [] { g_calls.push_back("stop_game"); };
    run_game = [] { g_calls.push_back("run_game"); };
  }
  void TearDown() override {
    reset_result_links();
    reset_game_links();
    stop_game = DummyProc;
    run_game = DummyProc;
    result_build = ResultBuild::Game;
    world::end_of_mission = 0;
    world::Multiplayer = false;
    SyncLostCount = 0;
    IsSyncLostNow = false;
    CounterTexts.Clear();
    clear_rvypisy();
    sejvovano = false;
  }
};

TEST_F(ResultTest, GameTimesAsText) {
  struct Case {
    std::int32_t ticks;
    const char16_t* text;
  } cases[] = {{0, u"0:00"},      {34, u"0:00"},        {2135, u"1:01"},       {125999, u"59:59"},
               {126000, u"1:00:00"}, {126000 * 12 + 2100 * 5 + 35 * 7, u"12:05:07"}, {-35, u"-0:01"}};
  for (const Case& c : cases) EXPECT_EQ(ticks_to_str(c.ticks), c.text) << c.ticks;
}

TEST_F(ResultTest, MissionRunsWithoutAListResult) {
  EXPECT_EQ(CheckMissionResult(), 0);  // not a list
  g_result_is_list = true;
  EXPECT_EQ(CheckMissionResult(), 0);  // empty list
  result_links.VELMMissionResult = nullptr;
  EXPECT_EQ(CheckMissionResult(), 0);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ResultTest, OtherResultsPassUnchanged) {
  g_result_is_list = true;
  for (std::int32_t r : {2, 3, 4, -4, 10, 11, -7}) {
    g_result_list = {num(r), txt(u"x")};
    EXPECT_EQ(CheckMissionResult(), r);
  }
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ResultTest, DefeatAsksWithTheMissionsQuestion) {
  g_result_is_list = true;
  g_result_list = {num(-1), txt(u"lost")};
  g_mission_strings = {u"| other", u"No.", u"| LOST", u"Your troops fled", u"| last"};
  const std::u16string t605 = foundation::LangGetString(kTextDefeatQuestion);

  // Answers without a quick save: restart, load, leave.
  struct Case {
    std::int32_t chosen;
    std::int32_t result;
  } without[] = {{0, -1}, {1, -3}, {2, -4}, {-1, -1}, {9, -1}};
  for (const Case& c : without) {
    g_chosen = c.chosen;
    EXPECT_EQ(CheckMissionResult(), c.result) << c.chosen;
  }
  EXPECT_EQ(g_question, u"Your troops fled. " + t605);
  EXPECT_EQ(g_answers, (std::vector<std::u16string>{foundation::LangGetString(596), foundation::LangGetString(590),
                                                     foundation::LangGetString(592)}));

  game_links.was_quicksaved = [] { return true; };
  Case with[] = {{0, -1}, {1, -2}, {2, -3}, {3, -4}};
  for (const Case& c : with) {
    g_chosen = c.chosen;
    EXPECT_EQ(CheckMissionResult(), c.result) << c.chosen;
  }
  EXPECT_EQ(g_answers.size(), 4u);
  EXPECT_EQ(g_answers[1], foundation::LangGetString(595));

  // A question already ending in '.' keeps its single dot.
  g_mission_strings[3] = u"Fled.";
  CheckMissionResult();
  EXPECT_EQ(g_question, u"Fled. " + t605);
}

TEST_F(ResultTest, DefeatWithoutQuestionAsksTheLanguageTextAlone) {
  g_result_is_list = true;
  const std::u16string t605 = foundation::LangGetString(kTextDefeatQuestion);
  for (auto list : {std::vector<ScriptValue>{num(-1)}, std::vector<ScriptValue>{num(-1), txt(u"missing")},
                    std::vector<ScriptValue>{num(-1), txt(u"last")}}) {
    g_result_list = list;
    g_mission_strings = {u"| a", u"Q", u"| last"};
    g_question = u"unset";
    EXPECT_EQ(CheckMissionResult(), -1);
    EXPECT_EQ(g_question, t605);
  }
}

TEST_F(ResultTest, VictoryOutsideCampaignWritesOnlyAnOutputFile) {
  g_result_is_list = true;
  g_result_list = {num(1)};
  struct Case {
    std::int32_t debrief;
    std::int32_t result;
  } cases[] = {{0, 1}, {700, -4}, {701, 4}, {702, 4}, {703, 1}};
  for (const Case& c : cases) {
    g_debrief = c.debrief;
    g_calls.clear();
    EXPECT_EQ(CheckMissionResult(), c.result);
    EXPECT_EQ(g_calls, std::vector<std::string>{"ShowMissionDebriefing"});
  }

  g_output = "Missions\\M1\\out.txt";
  g_calls.clear();
  g_debrief = 0;
  EXPECT_EQ(CheckMissionResult(), 1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"globals Missions\\M1\\out.txt", "ShowMissionDebriefing"}));

  result_build = ResultBuild::DedicatedServer;
  g_debrief = 700;
  g_calls.clear();
  EXPECT_EQ(CheckMissionResult(), 1);
  EXPECT_EQ(g_calls, std::vector<std::string>{"globals Missions\\M1\\out.txt"});
}

TEST_F(ResultTest, CampaignVictoryWritesTheNextCampaignSave) {
  const fs::path dir = fs::temp_directory_path() / ("zarn_result_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string old_dir = platform::game_dir();
  platform::set_game_dir(dir.string());

  g_result_is_list = true;
  g_result_list = {num(1)};
  g_camp = true;
  game_links.current_answer = [] { return 2; };
  world::game_difficulty = 3;
  const std::string folder = "UserProfiles\\normal\\Tester\\CampaignSaves\\";

  struct Case {
    std::int32_t medals;
    bool saved;
    bool snm;
    std::vector<std::string> calls;
  } cases[] = {
      {5, false, false,
       {"create 2 3 3 unsaved", "globals " + folder + "AB002.txt", "current", "ShowMissionDebriefing"}},
      {-2, true, true,
       {"create 2 3 0 saved", "globals " + folder + "AB002.txt", "current", "snm 3", "Save_SNM " + folder + "AB002.snm",
        "clear snm", "ShowMissionDebriefing"}},
  };
  for (const Case& c : cases) {
    g_medals = c.medals;
    sejvovano = c.saved;
    g_snm_used = c.snm;
    g_calls.clear();
    EXPECT_EQ(CheckMissionResult(), 1);
    EXPECT_EQ(g_calls, c.calls);
  }
  EXPECT_TRUE(platform::dir_exists(folder));

  platform::set_game_dir(old_dir);
  fs::remove_all(dir);
}

TEST_F(ResultTest, EndOfMissionActsOnTheCode) {
  using V = std::vector<std::string>;
  struct Case {
    std::int32_t code;
    V game;
    V editor;
  } cases[] = {
      {1, {"hide"}, {"hide", "editor"}},
      {2, {"hide", "video", "CloseGame", "LeaveGameHook"}, {"hide", "editor"}},
      {3, {"hide", "victory", "CloseGame", "LeaveGameHook"}, {"hide", "editor"}},
      {-4, {"hide", "CloseGame", "LeaveGameHook"}, {"hide", "editor"}},
      {4, {"stop_game", "CloseGame", "CampGo", "run_game", "form 701"}, {}},
      {-1, {"form 596"}, {"form 596"}},
      {-2, {"form 595"}, {"form 595"}},
      {-3, {"form 590"}, {"form 590"}},
      {10, {}, {}},
      {11, {}, {}},
  };
  for (const Case& c : cases) {
    world::end_of_mission = c.code;
    result_build = ResultBuild::Game;
    g_calls.clear();
    HandleEndOfMission();
    EXPECT_EQ(g_calls, c.game) << c.code;
    result_build = ResultBuild::Editor;
    g_calls.clear();
    HandleEndOfMission();
    EXPECT_EQ(g_calls, c.editor) << c.code << " editor";
  }
}

TEST_F(ResultTest, CountersExpandTheirTemplates) {
  for (const char16_t* s : {u"dd", u"  Kills %d of %d", u"time", u"Time %t", u"end", u"50%", u"nil", u"   ",
                            u"mix", u"%s:%x|%c%q", u"self", u"%s%q", u"last"})
    CounterTexts.Add(s);
  struct Case {
    const char16_t* id;
    std::vector<ScriptValue> args;
    const char16_t* text;
    std::size_t used;
  } cases[] = {
      {u"DD", {num(7)}, u"^FFFFFFKills 7 of 0", 1},
      {u"dd", {num(7), num(9), num(1)}, u"^FFFFFFKills 7 of 9", 2},
      {u"time", {num(2135)}, u"^FFFFFFTime 1:01", 1},
      {u"time", {}, u"^FFFFFFTime 0:00", 0},
      {u"end", {num(1)}, u"^FFFFFF50%", 0},
      {u"nil", {num(1)}, u"Nil Counter", 0},
      {u"last", {}, u"Invalid Counter", 0},
      {u"unknown", {}, u"Invalid Counter", 0},
      {u"mix", {}, u"^FFFFFF:|^FFFFFF^FFFFFF", 0},
      {u"mix", {txt(u"ab"), num(99)}, u"^FFFFFFab:ab|^FFFFFF^FFFFFF", 2},
      // An argument holding a placeholder is shown as it is.
      {u"self", {txt(u"%q")}, u"^FFFFFF%q%q", 1},
  };
  for (const Case& c : cases) {
    std::size_t pos = 0;
    std::u16string out;
    get_counter(c.id, c.args, pos, out);
    EXPECT_EQ(out, c.text) << foundation::utf16_to_utf8(c.id);
    EXPECT_EQ(pos, c.used) << foundation::utf16_to_utf8(c.id);
  }
}

TEST_F(ResultTest, ScreenTextsStartWithTheSyncWarning) {
  CounterTexts.Add(u"n");
  CounterTexts.Add(u"N=%d");
  for (int i = 0; i < 20; ++i) g_display.push_back(txt(u"line"));
  g_display[0] = txt(u"#n");
  g_display[1] = num(42);

  ProcessDebugStrings();
  ASSERT_EQ(nrvypisu, 15);
  EXPECT_EQ(rvypisy[0], u"^FFFFFFN=42");
  EXPECT_EQ(rvypisy[1], u"line");

  world::Multiplayer = true;
  SyncLostCount = 2;
  IsSyncLostNow = true;
  ProcessDebugStrings();
  ASSERT_EQ(nrvypisu, 15);
  EXPECT_EQ(rvypisy[0], u"^FFFFFFSync Lost (2)");
  EXPECT_EQ(rvypisy[1], u"^FFFFFFN=42");
  IsSyncLostNow = false;
  ProcessDebugStrings();
  EXPECT_EQ(rvypisy[0], u"^FFFFFFIn Sync but was Lost (2)");

  // In sync, and a single player game, show no warning.
  SyncLostCount = 0;
  g_display = {txt(u"a")};
  ProcessDebugStrings();
  EXPECT_EQ(nrvypisu, 1);
  world::Multiplayer = false;
  SyncLostCount = 3;
  ProcessDebugStrings();
  EXPECT_EQ(nrvypisu, 1);
  EXPECT_EQ(rvypisy[0], u"a");
}

TEST_F(ResultTest, EditorShowsTheDebugListAfterTheDisplayList) {
  g_display = {txt(u"shown")};
  g_debug = {txt(u"debug 1"), txt(u"debug 2")};
  ProcessDebugStrings();
  EXPECT_EQ(nrvypisu, 1);
  result_build = ResultBuild::Editor;
  ProcessDebugStrings();
  ASSERT_EQ(nrvypisu, 3);
  EXPECT_EQ(rvypisy[2], u"debug 2");
  for (int i = 0; i < 14; ++i) g_display.push_back(txt(u"x"));
  ProcessDebugStrings();
  EXPECT_EQ(nrvypisu, 15);
  EXPECT_EQ(rvypisy[14], u"x");
}

}  // namespace
