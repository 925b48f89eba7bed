// The mission result codes, the end of a mission, the counters and the
// on-screen script texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "platform/fs.h"
#include "saves/ucampaignsave.h"
#include "saves/usavegame.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/ugame_result.h"
#include "simulation/umikrotasks_global.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"

namespace {

using namespace simulation;

// Fills both halves of a script value, so that the number and its text agree: num(7) holds 7 and
// "7".
ScriptValue num(std::int32_t n) { return {n, foundation::cp1252_to_utf16(std::to_string(n))}; }
// A value with text only; its number is 0. In a result list the code is the number of the first
// element and the heading to look up is the text of the second.
ScriptValue txt(const std::u16string& s) { return {0, s}; }

// A recording view whose dialogues answer as the test wants.
class ResultView : public zarn_testing::RecordingView {
 public:
  // The base call comes first so that the dialogue lands in calls; what it returns is dropped in
  // favour of the test's choice. Question and answers are overwritten each time, so they show the
  // latest dialogue only.
  std::int32_t GameDialog(const std::u16string& q, const std::vector<std::u16string>& a) override {
    RecordingView::GameDialog(q, a);
    question = q;
    answers = a;
    return chosen;
  }
  // Recorded by the base like a dialogue, then answered with debrief, which CheckMissionResult
  // turns into the final code of a won mission.
  std::int32_t ShowMissionDebriefing() override {
    RecordingView::ShowMissionDebriefing();
    return debrief;
  }
  std::u16string question;
  std::vector<std::u16string> answers;
  // Index into the offered answers, counted from 0. Tests also set -1 and 9, which lie outside the
  // list.
  std::int32_t chosen = 0;
  std::int32_t debrief = 0;
};

// The tested functions read and write globals: a test fills them, calls one function and checks
// its return value, the calls seen by view_ or the lines in rvypisy. These globals outlive a test,
// so SetUp and TearDown bring them to a known state. A test that changes globals not listed there
// has to put them back itself.
class ResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script::clear_mission_result();
    // The text lists must hold a vector, if an empty one, because tests dereference them directly;
    // TearDown takes the vectors away again.
    script::VELMDisplayStrings = std::vector<ScriptValue>{};
    script::VELMDebugStrings = std::vector<ScriptValue>{};
    script::VELMGainedMedals.clear();
    world::mission_strings.clear();
    g_view = &view_;
  }
  // gtest runs this after a failed assertion too, so a build kind, a multiplayer flag or a sync
  // count set by one test does not reach the next.
  void TearDown() override {
    g_view = nullptr;
    result_build = ResultBuild::Game;
    world::end_of_mission = 0;
    world::Multiplayer = false;
    world::mission_strings.clear();
    SyncLostCount = 0;
    IsSyncLostNow = false;
    CounterTexts.Clear();
    clear_rvypisy();
    sejvovano = false;
    script::clear_mission_result();
    script::VELMDisplayStrings.reset();
    script::VELMDebugStrings.reset();
    script::VELMGainedMedals.clear();
    script::SetNextMissionUsed = false;
    script::SetNextMission_answer = 0;
    saves::clear_campaign_position();
    saves::was_quicksaved = false;
    saves::current_answer = 0;
  }
  static inline ResultView* g_view = nullptr;
  zarn_testing::TestWorld world_{{.width = 0, .movement = false, .running = false}};
  ResultView view_;
};

// There are 35 ticks to a second, and fractions are cut: 2135 / 35 = 61 seconds gives 1:01, while
// 125999 is one tick short of an hour and stays 59:59. Hours appear from 3600 * 35 = 126000 on,
// and the minutes then take two digits. A negative time has its sign before the whole text.
TEST_F(ResultTest, GameTimesAsText) {
  struct Case {
    std::int32_t ticks;
    const char16_t* text;
  } cases[] = {{0, u"0:00"},      {34, u"0:00"},        {2135, u"1:01"},       {125999, u"59:59"},
               {126000, u"1:00:00"}, {126000 * 12 + 2100 * 5 + 35 * 7, u"12:05:07"}, {-35, u"-0:01"}};
  for (const Case& c : cases) EXPECT_EQ(ticks_to_str(c.ticks), c.text) << c.ticks;
}

TEST_F(ResultTest, MissionRunsWithoutAListResult) {
  EXPECT_EQ(CheckMissionResult(), 0);  // void: not a list
  // A list without elements has no first value to take a code from, so it counts as a running
  // mission just like no list at all.
  script::VELMMissionResult = std::vector<ScriptValue>{};
  EXPECT_EQ(CheckMissionResult(), 0);  // empty list
  EXPECT_TRUE(view_.calls.empty());
}

// Only 1 and -1 open a debriefing or a dialogue. Codes such as 4 and -4, which those two can
// themselves lead to, come back as they are and must not ask the player anything.
TEST_F(ResultTest, OtherResultsPassUnchanged) {
  for (std::int32_t r : {2, 3, 4, -4, 10, 11, -7}) {
    script::VELMMissionResult = std::vector<ScriptValue>{num(r), txt(u"x")};
    EXPECT_EQ(CheckMissionResult(), r);
  }
  EXPECT_TRUE(view_.calls.empty());
}

// The built-in leaves a result in the same form as a script's own list, so the lookup of "lost"
// under its "| lost" heading works alike. The dialogue's default choice of 0 keeps the code at -1.
TEST_F(ResultTest, MissionEndBuiltInStoresCodeAndText) {
  script::set_mission_result(-1, u"lost");
  world::mission_strings = {u"| lost", u"Gone."};
  EXPECT_EQ(CheckMissionResult(), -1);
  EXPECT_EQ(view_.question, u"Gone. " + foundation::LangGetString(kTextDefeatQuestion));
  script::clear_mission_result();
  EXPECT_EQ(CheckMissionResult(), 0);
}

TEST_F(ResultTest, DefeatAsksWithTheMissionsQuestion) {
  script::VELMMissionResult = std::vector<ScriptValue>{num(-1), txt(u"lost")};
  // A line starting with "| " is a heading and the line after it the question. The script's "lost"
  // has to find "| LOST", so case does not count, and the heading before it must not win.
  world::mission_strings = {u"| other", u"No.", u"| LOST", u"Your troops fled", u"| last"};
  const std::u16string t605 = foundation::LangGetString(kTextDefeatQuestion);

  // Answers without a quick save: restart, load, leave.
  struct Case {
    std::int32_t chosen;
    // The code for the chosen index; an index outside the answers falls back to -1, the restart.
    std::int32_t result;
  } without[] = {{0, -1}, {1, -3}, {2, -4}, {-1, -1}, {9, -1}};
  for (const Case& c : without) {
    view_.chosen = c.chosen;
    EXPECT_EQ(CheckMissionResult(), c.result) << c.chosen;
  }
  // The mission's question lacks a final dot, so one is added before the space and the common
  // defeat text.
  EXPECT_EQ(view_.question, u"Your troops fled. " + t605);
  EXPECT_EQ(view_.answers, (std::vector<std::u16string>{foundation::LangGetString(596), foundation::LangGetString(590),
                                                         foundation::LangGetString(592)}));

  // A quick save puts one more answer at index 1 and moves the later ones down: index 1 now means
  // -2, and loading, which was index 1 with code -3, becomes index 2.
  saves::was_quicksaved = true;
  Case with[] = {{0, -1}, {1, -2}, {2, -3}, {3, -4}};
  for (const Case& c : with) {
    view_.chosen = c.chosen;
    EXPECT_EQ(CheckMissionResult(), c.result) << c.chosen;
  }
  EXPECT_EQ(view_.answers.size(), 4u);
  EXPECT_EQ(view_.answers[1], foundation::LangGetString(595));

  // A question already ending in '.' keeps its single dot.
  world::mission_strings[3] = u"Fled.";
  // The return value does not matter here; the call is made to get a fresh question into the view.
  CheckMissionResult();
  EXPECT_EQ(view_.question, u"Fled. " + t605);
}

TEST_F(ResultTest, DefeatWithoutQuestionAsksTheLanguageTextAlone) {
  const std::u16string t605 = foundation::LangGetString(kTextDefeatQuestion);
  // Three ways to have no question: no heading named, a heading that is not among the strings, and
  // a heading on the last line with nothing after it. The last one must not read past the end of
  // the strings.
  for (auto list : {std::vector<ScriptValue>{num(-1)}, std::vector<ScriptValue>{num(-1), txt(u"missing")},
                    std::vector<ScriptValue>{num(-1), txt(u"last")}}) {
    script::VELMMissionResult = list;
    world::mission_strings = {u"| a", u"Q", u"| last"};
    // A value no dialogue produces, so a question left over from the previous round cannot pass
    // for a new one.
    view_.question = u"unset";
    EXPECT_EQ(CheckMissionResult(), -1);
    EXPECT_EQ(view_.question, t605);
  }
}

// The debriefing's answer decides what victory leads to: 700 gives -4, 701 and 702 both give 4,
// and other answers such as 0 or 703 leave the plain 1.
TEST_F(ResultTest, VictoryShowsTheDebriefingWhoseAnswerGivesTheCode) {
  script::VELMMissionResult = std::vector<ScriptValue>{num(1)};
  struct Case {
    std::int32_t debrief;
    std::int32_t result;
  } cases[] = {{0, 1}, {700, -4}, {701, 4}, {702, 4}, {703, 1}};
  for (const Case& c : cases) {
    view_.debrief = c.debrief;
    // Empties the recorded calls so that the comparison below sees exactly one debriefing per
    // round.
    view_.clear();
    EXPECT_EQ(CheckMissionResult(), c.result);
    EXPECT_EQ(view_.calls, std::vector<std::string>{"ShowMissionDebriefing"});
  }

  // With an output file the globals are written there first (the campaign
  // store of the scripts), and still the debriefing follows.
  saves::current_output = "Missions\\M1\\out.txt";
  view_.clear();
  view_.debrief = 0;
  EXPECT_EQ(CheckMissionResult(), 1);
  EXPECT_EQ(view_.calls, std::vector<std::string>{"ShowMissionDebriefing"});

  // The dedicated server shows no debriefing: always won.
  result_build = ResultBuild::DedicatedServer;
  // Had the debriefing been shown, this answer would give -4, so the result of 1 proves that it
  // was not consulted.
  view_.debrief = 700;
  view_.clear();
  EXPECT_EQ(CheckMissionResult(), 1);
  EXPECT_TRUE(view_.calls.empty());
}

TEST_F(ResultTest, CampaignVictoryPacksTheStoreInTheProfileAndSpendsTheScriptsChoice) {
  const zarn_testing::TempGameFolder dir;
  const std::string old_profiles = foundation::ProfilesPath;
  // Saves are written below the profiles path, so it points into the temporary folder for this
  // test and is put back at the end.
  foundation::ProfilesPath = foundation::AddBackSlash(foundation::PakGamePath((dir.path() / "UserProfiles").string()));
  const std::u16string old_profile = world::RealProfile;
  world::RealProfile = u"Tester";
  world::akt_camp = "Am";
  saves::campaign = saves::tcampaign{};
  // A small campaign graph: the start node 0 leads to mission 1, and mission 1 leads to 2 by
  // default with 3 as an alternative. The entries of nextm in use begin at index 1.
  saves::campaign.missions[0].nnext = 1;
  saves::campaign.missions[0].nextm[1] = 1;
  saves::campaign.missions[1].map = "01";
  saves::campaign.missions[1].nnext = 1;
  saves::campaign.missions[1].nextm = {0, 2, 2, 3, 0};
  saves::campaign.missions[2].map = "02";
  saves::campaign.missions[3].map = "03";
  saves::init_save_tree();
  // The first victory hangs its node below the root and becomes the current save, and the second
  // hangs below the first. The rows of the table therefore depend on their order.
  saves::current_camp_save = saves::savetree;
  saves::current_answer = 1;
  world::game_difficulty = 3;
  script::VELMMissionResult = std::vector<ScriptValue>{num(1)};
  std::string profile = foundation::utf16_to_cp1252(world::Profile());
  // The profile name comes with the game's backslashes, while the host path needs forward slashes
  // to form folders on every platform.
  std::replace(profile.begin(), profile.end(), '\\', '/');
  const std::filesystem::path host = dir.path() / "UserProfiles" / profile / "CampaignSaves";

  // Mission 1 won from the start with five medals (three count), not
  // saved; then mission 2 won after a save, the script having chosen the
  // alternative that leads to mission 3.
  struct Case {
    std::size_t medals;
    bool saved;
    bool snm;
    const char* fname;
    std::int32_t forced;
  } cases[] = {{5, false, false, "Am01-0$X", 0}, {0, true, true, "Am02-0$0$C", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fname);
    script::VELMGainedMedals.assign(c.medals, txt(u"medal"));
    sejvovano = c.saved;
    script::SetNextMissionUsed = c.snm;
    script::SetNextMission_answer = c.snm ? 3 : 0;
    view_.clear();
    EXPECT_EQ(CheckMissionResult(), 1);
    EXPECT_EQ(view_.calls, std::vector<std::string>{"ShowMissionDebriefing"});
    // A choice that stayed set would also steer the mission after the next one.
    EXPECT_FALSE(script::SetNextMissionUsed) << "the choice is spent";
    EXPECT_EQ(script::SetNextMission_answer, 0);
    // The campaign goes on from the node of the mission just won.
    ASSERT_NE(saves::current_camp_save, nullptr);
    EXPECT_EQ(saves::current_camp_save->fname, c.fname);
    EXPECT_EQ(saves::current_camp_save->snm, c.forced);
    // The store is packed into the save's archive, no loose text beside it.
    EXPECT_TRUE(std::filesystem::is_regular_file(host / (std::string(c.fname) + ".kqp"))) << host;
    EXPECT_FALSE(std::filesystem::exists(host / (std::string(c.fname) + ".txt")));
    EXPECT_FALSE(std::filesystem::exists(host / "temp"));
    // The .snm file exists just for the save whose next mission was chosen by the script.
    EXPECT_EQ(std::filesystem::exists(host / (std::string(c.fname) + ".snm")), c.snm);
  }
  // The tree read back from the folder holds both saves.
  ASSERT_NE(saves::read_save_tree(), nullptr);
  ASSERT_NE(saves::savetree->next, nullptr);
  EXPECT_EQ(saves::savetree->next->fname, "Am01-0$X");
  ASSERT_NE(saves::savetree->next->next, nullptr);
  EXPECT_EQ(saves::savetree->next->next->snm, 3);

  // TearDown does not cover the campaign, the difficulty, the profile or its path, so they are
  // restored here.
  saves::Close_save_tree(saves::savetree);
  saves::campaign = saves::tcampaign{};
  world::game_difficulty = 2;
  world::RealProfile = old_profile;
  foundation::ProfilesPath = old_profiles;
}

TEST_F(ResultTest, EndOfMissionActsOnTheCode) {
  using V = std::vector<std::string>;
  // Closing the game shows as its first call, the Lua callback of the map's end.
  const std::string close = "ToLua FROMKQ_MAP_END();";
  // The calls expected for one code in the game and in the editor. In the editor the codes that
  // end play return to the editor instead of closing the game, the three defeat codes send the
  // same form command in both, and 10 and 11 do nothing.
  struct Case {
    std::int32_t code;
    V game;
    V editor;
  } cases[] = {
      {1, {"hide_game_screen"}, {"hide_game_screen", "return_to_editor"}},
      {2, {"hide_game_screen", "play_special_video", close, "LeaveGameHook"}, {"hide_game_screen", "return_to_editor"}},
      {3, {"hide_game_screen", "display_victory_screen", close, "LeaveGameHook"},
       {"hide_game_screen", "return_to_editor"}},
      {-4, {"hide_game_screen", close, "LeaveGameHook"}, {"hide_game_screen", "return_to_editor"}},
      {4, {close, "CampGo", "send_form_command 701"}, {}},
      {-1, {"send_form_command 596"}, {"send_form_command 596"}},
      {-2, {"send_form_command 595"}, {"send_form_command 595"}},
      {-3, {"send_form_command 590"}, {"send_form_command 590"}},
      {10, {}, {}},
      {11, {}, {}},
  };
  // Only the calls named above: closing the game tells the presentation more.
  const auto shown = [&](const V& names) {
    V out;
    for (const std::string& c : view_.calls)
      if (c == close || std::find(names.begin(), names.end(), c) != names.end()) out.push_back(c);
    return out;
  };
  // A call missing from this list is filtered out before the comparison, so a new expected call
  // has to be added here as well as to the table. The closing callback passes the filter without
  // being listed.
  const V named = {"hide_game_screen", "return_to_editor", "play_special_video", "display_victory_screen",
                   "LeaveGameHook", "CampGo", "send_form_command 701",
                   "send_form_command 596", "send_form_command 595", "send_form_command 590"};
  for (const Case& c : cases) {
    world::end_of_mission = c.code;
    result_build = ResultBuild::Game;
    // Some codes close the game and take the map with it, so each round starts with a new one.
    world::map_create(8, 8);  // a game to close
    view_.clear();
    HandleEndOfMission();
    EXPECT_EQ(shown(named), c.game) << c.code;
    result_build = ResultBuild::Editor;
    // Codes such as 10 leave the map of the game run standing, and a new one is made only where it
    // is gone.
    if (world::map == nullptr) world::map_create(8, 8);
    view_.clear();
    HandleEndOfMission();
    EXPECT_EQ(shown(named), c.editor) << c.code << " editor";
    if (world::map != nullptr) world::map_kill(world::map);
  }
}

TEST_F(ResultTest, CountersExpandTheirTemplates) {
  // CounterTexts holds pairs of a name and its template. The final "last" has no template after it
  // and therefore counts as invalid, as an unknown name does, while a template of blanks gives
  // "Nil Counter".
  for (const char16_t* s : {u"dd", u"  Kills %d of %d", u"time", u"Time %t", u"end", u"50%", u"nil", u"   ",
                            u"mix", u"%s:%x|%c%q", u"self", u"%s%q", u"last"})
    CounterTexts.Add(s);
  struct Case {
    const char16_t* id;
    std::vector<ScriptValue> args;
    const char16_t* text;
    // How many arguments the template took. A %d without an argument shows 0 and takes none, so
    // "Kills %d of %d" with only 7 reads "Kills 7 of 0" and uses one.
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
  // In "mix", %s takes "ab" and %c takes 99. The unknown %x and %q take nothing and repeat the
  // text of the placeholder before them, which is why "ab" and the colour code appear twice.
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
  std::vector<ScriptValue>& display = *script::VELMDisplayStrings;
  // Twenty entries give nineteen lines, because "#n" names a counter and takes the 42 after it as
  // its argument. That is still more than the 15 lines the screen holds.
  for (int i = 0; i < 20; ++i) display.push_back(txt(u"line"));
  display[0] = txt(u"#n");
  display[1] = num(42);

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
  script::VELMDisplayStrings = std::vector<ScriptValue>{txt(u"a")};
  ProcessDebugStrings();
  EXPECT_EQ(nrvypisu, 1);
  world::Multiplayer = false;
  // A count above 0 alone is not enough for the warning: outside multiplayer it stays hidden.
  SyncLostCount = 3;
  ProcessDebugStrings();
  EXPECT_EQ(nrvypisu, 1);
  EXPECT_EQ(rvypisy[0], u"a");
}

TEST_F(ResultTest, EditorShowsTheDebugListAfterTheDisplayList) {
  script::VELMDisplayStrings = std::vector<ScriptValue>{txt(u"shown")};
  script::VELMDebugStrings = std::vector<ScriptValue>{txt(u"debug 1"), txt(u"debug 2")};
  ProcessDebugStrings();
  EXPECT_EQ(nrvypisu, 1);
  result_build = ResultBuild::Editor;
  ProcessDebugStrings();
  ASSERT_EQ(nrvypisu, 3);
  EXPECT_EQ(rvypisy[2], u"debug 2");
  // The display list now has 1 + 14 = 15 lines and fills the screen, which leaves no room for the
  // debug list, even in the editor.
  for (int i = 0; i < 14; ++i) script::VELMDisplayStrings->push_back(txt(u"x"));
  ProcessDebugStrings();
  EXPECT_EQ(nrvypisu, 15);
  EXPECT_EQ(rvypisy[14], u"x");
}

}  // namespace
