// The gameplay options: read from and written to the profile's options
// tree, applied to the sides in single player and in a match.
#include "simulation/ugame_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "simulation/game_state.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/umikrotasks_orders.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/uinfo.h"
#include "world/upredicates.h"

namespace {

namespace fs = std::filesystem;
using namespace world;
using namespace simulation;

// A profile's options tree in a folder of the test.
class GameOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    // Stays empty when the variable was not set, so that the teardown can tell an unset variable
    // from an empty one and remove it again.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_config_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    // Opened only after the variable points into the temporary folder, so that the test's profile
    // is kept apart from the user's own settings.
    foundation::InitRegTree(foundation::GameOpt, u"Zarnfall\\normal\\Tester");
  }
  void TearDown() override {
    // The tree is let go while the variable still names the test's folder; restoring the variable
    // comes after.
    foundation::GameOpt.reset();
    if (saved_config_)
      ::setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    // Some tests install a sender that writes to a vector local to the test. Left in place, it
    // would write to a destroyed object later.
    MultiMsgAdd = nullptr;
    reset_game_state();
  }
  static foundation::TRegTree& opt() { return *foundation::GameOpt; }

  // The four per-side flags of a side.
  static std::vector<bool> side(std::int32_t s) {
    // The order is hold, wounded, non-combat, vehicles, the same as the parameters of set_side;
    // the expected lists in the tests below are read that way.
    return {HoldFreeMode[s], RunAwayWoundedMode[s], RunAwayNonCombatMode[s], RunAwayVehiclesMode[s]};
  }
  static void set_side(std::int32_t s, bool hold, bool wounded, bool noncombat, bool vehicles) {
    HoldFreeMode[s] = hold;
    RunAwayWoundedMode[s] = wounded;
    RunAwayNonCombatMode[s] = noncombat;
    RunAwayVehiclesMode[s] = vehicles;
  }

  zarn_testing::TempFolder root_{"zarn_gameopt_"};
  std::optional<std::string> saved_config_;
};

// A missing key and an unusable text differ: GO_AutoMissionObjectives defaults to true when
// absent, but the text "2" makes it false.
TEST_F(GameOptionsTest, LoadReadsTheKeysWithTheirDefaults) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;
    TGameOptions expected;
  } cases[] = {
      {"empty tree: defaults", {}, TGameOptions{true, true, false, true, false}},
      {"every switch turned",
       {{"GO_AutoMissionObjectives", "0"},
        {"GO_PermanentStandGround", "0"},
        {"GO_RunAwayWounded", "1"},
        {"GO_RunAwayNonCombat", "0"},
        {"GO_RunAwayVehicles", "1"}},
       TGameOptions{false, false, true, false, true}},
      {"a text that is not \"1\" is false", {{"GO_RunAwayWounded", "yes"}, {"GO_AutoMissionObjectives", "2"}},
       TGameOptions{false, true, false, true, false}},
  };
  // Each case opens its own profile, A, B and then C, so values written for one case cannot be
  // read by the next.
  char16_t profile = u'A';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    foundation::InitRegTree(foundation::GameOpt, std::u16string(u"Zarnfall\\normal\\") + profile++);
    for (const auto& [key, value] : c.values) opt().WriteString(key, value);
    // Starting from all false means that each true in the result must have come from loading,
    // defaults included.
    GameOptions = TGameOptions{false, false, false, false, false};
    LoadGameOptions();
    EXPECT_EQ(GameOptions, c.expected);
  }
}

TEST_F(GameOptionsTest, LoadReadsTheHintMasks) {
  opt().WriteInt("GO_CommonHints", 37);
  opt().WriteInt("GO_WeaponHints1", 5);
  opt().WriteInt("GO_WeaponHints15", 16384);
  opt().WriteString("GO_WeaponHints7", "x");  // no number: 0
  // A stale value that loading has to overwrite; it would survive if a text that is no number were
  // merely skipped.
  weapon_hints[7] = 9;
  LoadGameOptions();
  EXPECT_EQ(common_hints, 37);
  EXPECT_EQ(weapon_hints[1], 5);
  EXPECT_EQ(weapon_hints[7], 0);
  EXPECT_EQ(weapon_hints[15], 16384);
  EXPECT_EQ(weapon_hints[2], 0);
}

TEST_F(GameOptionsTest, WithoutATreeTheDefaultsHold) {
  foundation::GameOpt.reset();
  GameOptions = TGameOptions{false, false, true, false, true};
  common_hints = 3;
  LoadGameOptions();
  // Without a tree, loading puts the default values in place rather than keeping the ones set
  // above.
  EXPECT_EQ(GameOptions, TGameOptions{});
  EXPECT_EQ(common_hints, 0);
  SaveGameOptions();  // nothing to write to
}

TEST_F(GameOptionsTest, SaveWritesTheFiveSwitchesThatLoadReadsBack) {
  GameOptions = TGameOptions{false, false, true, false, true};
  common_hints = 12;
  SaveGameOptions();
  // The fallback "?" tells a key that was never written from one written as "0".
  EXPECT_EQ(opt().ReadString("GO_AutoMissionObjectives", "?"), "0");
  EXPECT_EQ(opt().ReadString("GO_RunAwayWounded", "?"), "1");
  EXPECT_EQ(opt().ReadString("GO_CommonHints", "?"), "?");  // hints are written as they are shown
  // Puts other values in place first, so the match below can come only from what was saved.
  GameOptions = TGameOptions{};
  LoadGameOptions();
  EXPECT_EQ(GameOptions, (TGameOptions{false, false, true, false, true}));
}

TEST_F(GameOptionsTest, SinglePlayerSetsTheLocalSideOnly) {
  GameRunning = true;
  ktery_hrac = 3;
  for (std::int32_t s = 0; s <= 8; ++s) set_side(s, true, false, false, false);
  GameOptions = TGameOptions{true, false, true, false, true};
  SetGameOptions();
  // The stand-ground option goes straight into the hold flag and the three run-away options into
  // theirs. The first option, for mission objectives, has no flag per side.
  EXPECT_EQ(side(3), (std::vector<bool>{false, true, false, true}));
  for (std::int32_t s : {0, 1, 2, 4, 8}) EXPECT_EQ(side(s), (std::vector<bool>{true, false, false, false})) << s;

  GameRunning = false;  // no game: nothing applied
  GameOptions = TGameOptions{};
  SetGameOptions();
  // The defaults would have set the hold flag to true, so the unchanged list shows that the call
  // did nothing without a running game.
  EXPECT_EQ(side(3), (std::vector<bool>{false, true, false, true}));
}

TEST_F(GameOptionsTest, TheTickAppliesTheOptionsAtItsFirstTicksEndingInOne) {
  zarn_testing::TestWorld w(12, 10);
  ktery_hrac = 2;
  GameOptions = TGameOptions{true, false, true, false, false};
  std::vector<std::int32_t> applied;
  for (int n = 0; n < 120; ++n) {
    // Set to true before each tick while the option says false, so finding it cleared afterwards
    // proves that this very tick applied the options.
    HoldFreeMode[2] = true;
    const std::int32_t before = tick;
    DoGameTick();
    if (!HoldFreeMode[2]) applied.push_back(before);
  }
  // The values are the tick counter before each call. The run goes past 100, so the absence of 101
  // and 111 shows that applying stops after 91.
  EXPECT_EQ(applied, (std::vector<std::int32_t>{1, 11, 21, 31, 41, 51, 61, 71, 81, 91}));
}

TEST_F(GameOptionsTest, MatchSidesTakeTheirFirstPlayersSettings) {
  GameRunning = true;
  Multiplayer = true;
  MultiDef.PlayerCount = 3;
  const auto player = [](std::int32_t p, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    MultiDef.Players[p].Settings = {{a, b, c, d}};
  };
  // The four numbers are the hold, wounded, non-combat and vehicles settings, in the order of the
  // per-side flags.
  player(0, 0, 1, 1, 0);
  player(1, 1, 1, 1, 1);
  player(2, 1, 0, 0, 1);
  MultiDef.Colors[2].PlayerCount = 2;  // side 2: players 2 and 1, the first decides
  MultiDef.Colors[2].Players[0] = 2;
  MultiDef.Colors[2].Players[1] = 1;
  MultiDef.Colors[5].PlayerCount = 1;
  MultiDef.Colors[5].Players[0] = 0;
  // The reverse of what a side without players receives, so every flag written to such a side
  // shows as a change.
  for (std::int32_t s = 0; s <= 8; ++s) set_side(s, false, true, true, true);
  std::vector<std::string> sent;
  static std::vector<std::string>* out = nullptr;
  // The sender captures nothing and reaches the vector through this static pointer, which has to
  // be set anew on each run of the test.
  out = &sent;
  MultiMsgAdd = [](std::string_view m) { out->push_back(std::string(m)); };

  SetGameOptions();
  // Side 2 lists player 2 first, so it takes 1, 0, 0, 1; player 1, with all four set, has no say.
  // Side 5 takes 0, 1, 1, 0 from player 0.
  EXPECT_EQ(side(2), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(side(5), (std::vector<bool>{false, true, true, false}));
  for (std::int32_t s : {1, 3, 4, 6, 7, 8}) EXPECT_EQ(side(s), (std::vector<bool>{true, false, false, false})) << s;
  EXPECT_EQ(side(0), (std::vector<bool>{false, true, true, true}));  // side 0 is left
  EXPECT_TRUE(sent.empty());  // the tables are filled on every peer alike
  Multiplayer = false;
  MultiDef = {};
}

TEST_F(GameOptionsTest, InAMatchTheSwitchesTravelAsOrderMessages) {
  ktery_hrac = 4;
  Multiplayer = true;
  std::vector<std::string> sent;
  static std::vector<std::string>* out = nullptr;
  out = &sent;
  MultiMsgAdd = [](std::string_view m) { out->push_back(std::string(m)); };
  tick = 77;
  set_side(4, true, false, false, false);
  SetHoldFreeMode(false);
  SetRunAwayWoundedMode(true);
  SetRunAwayNonCombatMode(true);
  SetRunAwayVehiclesMode(false);
  EXPECT_EQ(side(4), (std::vector<bool>{true, false, false, false}));  // not before the message runs
  ASSERT_EQ(sent.size(), 4u);
  // Tick 77 is padded to six digits; after the command bytes come side 4 and the new value, each
  // in four digits. The literal is split because a hex escape would otherwise swallow the digits
  // that follow it.
  EXPECT_EQ(sent[0], std::string("000077>\x95\x96" "0004 0000 "));
  EXPECT_EQ(sent[1], std::string("000077>\x95\x98" "0004 0001 "));
  EXPECT_EQ(sent[2], std::string("000077>\x95\x99" "0004 0001 "));
  EXPECT_EQ(sent[3], std::string("000077>\x95\x9a" "0004 0000 "));
  // Running the messages by hand stands for their arrival: only now do the flags of side 4 change.
  for (const std::string& m : sent) zpracuj_novy_prikaz(m);
  EXPECT_EQ(side(4), (std::vector<bool>{false, true, true, false}));

  Multiplayer = false;  // single player: at once, no message
  sent.clear();
  MultiMsgAdd = nullptr;
  SetRunAwayVehiclesMode(true);
  EXPECT_TRUE(RunAwayVehiclesMode[4]);
  // An empty queue shows that the direct change left no order behind to run later.
  EXPECT_EQ(queue_b, nullptr);
}

}  // namespace
