// The multiplayer, score and achievement built-ins, through the script rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/globaldec.h"
#include "testing/velm_rig.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"

namespace {

using zarn_testing::VelmRig;

// A row gives what its test needs and leaves the rest at the defaults: {"me", 1, 1} is a living
// human player of team 1 and colour 1, neither spectator nor dedicated, with sex 0.
struct PlayerRow {
  const char* name;
  std::int32_t team, color;
  bool alive = true, spec = false, comp = false, dedi = false;
  std::uint8_t sex = 0;
};

// A match of the players, the first of them the local one.
struct Match {
  // The rig is a member and so is built before this body runs; the globals written here come after
  // whatever its construction sets. MultiDef is replaced as a whole first, so no player of an
  // earlier match stays behind.
  explicit Match(const std::vector<PlayerRow>& players, bool multiplayer = true) {
    world::MultiDef = world::TMultiDef{};
    world::MultiDef.PlayerCount = std::int32_t(players.size());
    world::MultiDef.PlayersMyPos = 0;
    for (std::size_t k = 0; k < players.size(); ++k) {
      world::TMultiPlayer& p = world::MultiDef.Players[std::int32_t(k)];
      p.Name = players[k].name;
      p.Team = players[k].team;
      p.Color = players[k].color;
      p.Alive = players[k].alive;
      p.IsSpec = players[k].spec;
      p.IsComp = players[k].comp;
      p.IsDedi = players[k].dedi;
      p.AvatarSex = players[k].sex;
    }
    world::Multiplayer = multiplayer;
  }
  // Also clears UseEditor and UseMod, which tests switch on in mid-body and leave to this
  // destructor, so neither reaches the next test.
  ~Match() {
    world::MultiDef = world::TMultiDef{};
    world::Multiplayer = false;
    foundation::UseEditor = false;
    foundation::UseMod = false;
  }
  // Runs the expression for one tick and reads r back as text. A compile error is returned as the
  // result, so the caller's comparison fails and prints it.
  std::string eval(const std::string& expr) {
    if (!rig.compile("var r; starting r := " + expr + ";")) return "compile: " + rig.error();
    rig.run(1);
    return rig.local("r");
  }
  VelmRig rig;
};

TEST(VelmMultiplayer, ScoresAndKillCounters) {
  Match m({});
  // Slots 0 and 8 are the two ends and hold different counts, so a shifted index would show.
  // Indices 9 and -1 lie outside and must read as -1, not 0.
  foundation::HumansKilled = {4, 0, 0, 0, 0, 0, 0, 0, 9};
  // Score places run from 1 to 8. Reading place 0 or 9 gives void even after a set, and a list
  // holding that one void prints as [].
  ASSERT_TRUE(m.rig.compile("var a, b, c, d, e, f, g, h;\n"
                            "starting begin SetMultiScore(3, 12); SetMultiScore(9, 5); SetMultiScore(0, 5);\n"
                            " a := GetMultiScore(3); b := GetMultiScore(0); c := [GetMultiScore(9)];\n"
                            " ResetMultiScore; d := GetMultiScore(3);\n"
                            " e := [GetHumansKilled(0), GetHumansKilled(8), GetHumansKilled(9), GetHumansKilled(-1)];\n"
                            " ClearHumansKilled; f := GetHumansKilled(8); g := b + 1; h := '' + b end;"))
      << m.rig.error();
  m.rig.run(1);
  EXPECT_EQ(m.rig.local("a"), "12");
  EXPECT_EQ(world::Multiplayer_score[3], 0);  // reset afterwards
  EXPECT_EQ(m.rig.local("d"), "0");
  EXPECT_EQ(m.rig.local("e"), "[4,9,-1,-1]");
  EXPECT_EQ(m.rig.local("f"), "0");
  EXPECT_EQ(m.rig.local("g"), "1");  // void reads as 0
  EXPECT_EQ(m.rig.local("b"), "");   // and as the empty text
  EXPECT_EQ(m.rig.local("c"), "[]");
  for (std::int32_t s = 1; s <= 8; ++s) EXPECT_EQ(world::Multiplayer_score[s], 0) << s;
}

TEST(VelmMultiplayer, CountsOfPlayersAndTeams) {
  struct Row {
    const char* what;
    std::vector<PlayerRow> players;
    const char* counts;  // [PlayerCount, FriendsCount, EnemyCount, TeamsCount]
  };
  // The local player is left out of the counts. In the first row four players give 3 others, 1
  // friend, 2 enemies and 1 foreign team. A defeated player drops out of the first three counts
  // while his team stays in the fourth.
  const Row rows[] = {
      {"two teams of two", {{"me", 1, 1}, {"pal", 1, 2}, {"x", 2, 3}, {"y", 2, 4}}, "[3,1,2,1]"},
      {"a spectator counts nowhere",
       {{"me", 1, 1}, {"pal", 1, 2}, {"x", 2, 3}, {"spec", 3, 5, true, true}},
       "[2,1,1,1]"},
      {"a defeated team still counts as a team",
       {{"me", 1, 1}, {"x", 2, 3}, {"gone", 3, 4, false}},
       "[1,0,1,2]"},
      {"teams outside 1..8 are no team", {{"me", 1, 1}, {"odd", 9, 2}, {"zero", 0, 3}}, "[2,0,2,0]"},
  };
  for (const Row& row : rows) {
    Match m(row.players);
    EXPECT_EQ(m.eval("[PlayerCount, FriendsCount, EnemyCount, TeamsCount]"), row.counts) << row.what;
  }
}

TEST(VelmMultiplayer, PlayersBySide) {
  // Sides are looked up by colour. The sex comes back raised by one, so me (1) gives 2 and the bot
  // (0) gives 1, which leaves 0 for colour 6, held by nobody.
  Match m({{"me", 1, 2, true, false, false, false, 1},
           {"bot", 2, 7, true, false, true},
           {"host", 0, 5, true, true, false, true}});
  EXPECT_EQ(m.eval("[Multiplayer_GetPlayerSideNum(7), Multiplayer_GetPlayerSideNum(6), Multiplayer_GetPlayerSex(2),"
                   " Multiplayer_GetPlayerSex(7), Multiplayer_GetPlayerSex(6), Multiplayer_GetPlayerIsComp(7),"
                   " Multiplayer_GetPlayerIsComp(2), Multiplayer_GetPlayerIsSpec(5), Multiplayer_GetPlayerIsDedi(5),"
                   " Multiplayer_GetPlayerIsDedi(6), IAmSpec]"),
            "[2,1,2,1,0,1,0,1,1,0,0]");
}

TEST(VelmMultiplayer, OutsideMultiplayerSidesAnswerThemselves) {
  // The row is marked as computer and dedicated and has team 1, yet with multiplayer off none of
  // it is used: side 7 answers 7 and the flags answer 0.
  Match m({{"me", 1, 7, true, false, true, true}}, false);
  EXPECT_EQ(m.eval("[Multiplayer_GetPlayerSideNum(7), Multiplayer_GetPlayerIsComp(7), Multiplayer_GetPlayerIsDedi(7),"
                   " Multiplayer_GetPlayerIsSpec(7)]"),
            "[7,0,0,0]");
}

TEST(VelmMultiplayer, DefeatLinesGoToTheChat) {
  Match m({{"Ann", 1, 1}, {"Bot One", 2, 2, true, false, true}, {"Bob", 2, 3}});
  m.rig.view().iam_server = true;
  // Number 1 is Ann, no computer player, and 12 and -1 name nobody, so of the four computer calls
  // one sends a line. The last call sends Ann's own, which makes two. Void items print as nothing
  // between the commas.
  EXPECT_EQ(m.eval("[IAmServer, Multiplayer_Comp_Loose_Message(1), Multiplayer_Comp_Loose_Message(2),"
                   " Multiplayer_Comp_Loose_Message(12), Multiplayer_Comp_Loose_Message(-1), Multiplayer_Loose_Message]"),
            "[1,,,,,]");
  EXPECT_EQ(m.rig.view().count("SendChatMsg2"), 2u);
  EXPECT_TRUE(m.rig.view().has("SendChatMsg2 Player Bot One was defeated"));
  EXPECT_TRUE(m.rig.view().has("SendChatMsg2 Player Ann was defeated"));
}

TEST(VelmMultiplayer, ASpectatorSendsNoDefeatLine) {
  Match m({{"Ann", 1, 1, true, true}});
  m.eval("[Multiplayer_Loose_Message, IAmSpec]");
  EXPECT_FALSE(m.rig.view().has("SendChatMsg2"));
}

TEST(VelmMultiplayer, AchievementNamesReachLuaAsLiterals) {
  struct Row {
    const char* call;
    const char* lua;
    bool manager;
  };
  // A Lua long string ends at the first closing bracket of its level. A name containing ]] or
  // ending in ] would close [[...]] too early, so it gets the level [=[...]=]; a lone ] inside, as
  // in the third row, needs no higher level.
  const Row rows[] = {
      {"SetAchievement('FIRST_BLOOD')", "FROMKQ_SETACHIEVEMENT([[FIRST_BLOOD]])", true},
      {"SetAchievement('a]]b[[c')", "FROMKQ_SETACHIEVEMENT([=[a]]b[[c]=])", true},
      {"SetAchievement('x])..os.exit()--')", "FROMKQ_SETACHIEVEMENT([[x])..os.exit()--]])", true},
      {"SetAchievement('end]')", "FROMKQ_SETACHIEVEMENT([=[end]]=])", true},
      {"SetAchievementEX('MILES', 40)", "FROMKQ_SETACHIEVEMENTEX([[MILES]],40)", false},
  };
  for (const Row& row : rows) {
    Match m({});
    m.eval(row.call);
    EXPECT_TRUE(m.rig.view().has(std::string("ToLua ") + row.lua)) << row.call;
    EXPECT_EQ(m.rig.view().count("AchManager_SetAchievement"), row.manager ? 1u : 0u) << row.call;
  }
}

TEST(VelmMultiplayer, ModsAndTheEditorKeepAchievementsOff) {
  {
    Match m({});
    // A mod still passes the achievement to Lua and skips the manager; the editor, below, skips
    // both.
    foundation::UseMod = true;
    m.eval("SetAchievement('A')");
    EXPECT_TRUE(m.rig.view().has("ToLua FROMKQ_SETACHIEVEMENT([[A]])"));
    EXPECT_FALSE(m.rig.view().has("AchManager_SetAchievement"));
  }
  {
    // The local player is a spectator by his row, but the editor answers IAmSpec with 0 and
    // IAmServer with 1, without the view being told so.
    Match m({{"Ann", 1, 1, true, true}});
    foundation::UseEditor = true;
    EXPECT_EQ(m.eval("[IAmServer, IAmSpec, SetAchievement('A'), SetAchievementEX('B', 1), Multiplayer_Loose_Message]"),
              "[1,0,,,]");
    EXPECT_FALSE(m.rig.view().has("ToLua"));
    EXPECT_FALSE(m.rig.view().has("SendChatMsg2"));
  }
}

}  // namespace
