// Whole games of the skirmish map "Frontier Base" played by the computer
// player's script library (content/game/VELM/Libraries/ComputerPlayer.src),
// headless and bounded in ticks; each prints its per-side timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <iostream>
#include <vector>

#include "ai/umc.h"
#include "ai/umc_defend.h"
#include "script/velmvalue.h"
#include "testing/computer_game.h"
#include "testing/files.h"
#include "testing/own_campaign.h"
#include "testing/velm_rig.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"

namespace {

using zarn_testing::ComputerGame;

constexpr std::uint8_t kNobody = 3;  // a local side the map does not use: both sides are the computer's

void print(const char* what, std::uint32_t seed, const ComputerGame& g) {
  std::cout << what << ", seed " << seed << ", winner " << g.winner() << "\n" << g.timeline();
}

// Against an idle side 1 the computer player (side 2) builds up its base,
// gathers, produces crewed vehicles and takes side 1 down.
TEST(ComputerPlayer, BeatsAnIdleSideWithinThirtyThousandTicks) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    ComputerGame g({.seed = seed, .local_side = 1});
    const bool decided = g.run_until_decided(30000);
    print("computer player against an idle side", seed, g);
    EXPECT_TRUE(decided);
    EXPECT_EQ(g.winner(), 2);
    EXPECT_EQ(g.script_errors(), 0) << script::last_runtime_error();
    const ComputerGame::Sample end = g.sample(2);
    std::int32_t vehicles = 0, gathered = 0;
    for (std::size_t i = 1; i < g.samples().size(); ++i) {
      const ComputerGame::Sample& s = g.samples()[i].second;
      vehicles = std::max(vehicles, s.vehicles);
      // Of the vehicles with fuel at most the newest waits for its crew.
      EXPECT_GE(s.crewed + s.dry + 1, s.vehicles) << "tick " << s.tick;
      gathered = std::max(gathered, s.crates - g.samples()[i - 1].second.crates);
    }
    EXPECT_GE(vehicles, 1) << "vehicles are made";
    EXPECT_GT(gathered, 0) << "crates are gathered";
    EXPECT_GT(end.kills, 0);
  }
}

// Two computer players: both fight, the wounded are pulled out, and one of
// them wins in most games.
TEST(ComputerPlayer, TwoComputerPlayersEndWithAWinnerInMostGames) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  const std::vector<std::uint32_t> seeds = {1, 2, 3, 4};
  std::int32_t decided = 0, withdrawn = 0;
  for (const std::uint32_t seed : seeds) {
    ComputerGame g({.seed = seed, .local_side = kNobody});
    if (g.run_until_decided(60000)) ++decided;
    print("two computer players", seed, g);
    EXPECT_EQ(g.script_errors(), 0) << script::last_runtime_error();
    for (std::int32_t side : {1, 2}) {
      EXPECT_GT(g.sample(side).kills, 0) << "side " << side << " fought";
      withdrawn += g.sample(side).withdrawn;
    }
  }
  EXPECT_GT(decided * 2, std::int32_t(seeds.size())) << decided << " of " << seeds.size() << " games decided";
  EXPECT_GT(withdrawn, 0) << "the wounded are pulled back";
}

// In a game without an enemy the vehicles stay at home and keep their
// drivers, the newest one at most waiting for its crew.
TEST(ComputerPlayer, KeepsItsVehiclesCrewedInAPeacefulGame) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  ComputerGame g({.seed = 2, .local_side = 1, .peaceful = true});
  g.run(20000);
  print("a peaceful game", 2, g);
  const ComputerGame::Sample s = g.sample(2);
  EXPECT_GE(s.vehicles, 3);
  EXPECT_GE(s.crewed + 1, s.vehicles);
  EXPECT_EQ(s.kills + s.losses, 0);
  EXPECT_EQ(g.script_errors(), 0) << script::last_runtime_error();
}

// The difficulty sets the pace: on the hard setting more soldiers have come
// to the depot by tick 8,000 than on the easy one.  The same seed plays the
// same game.
TEST(ComputerPlayer, DifficultySetsThePaceAndGamesRepeat) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  auto people_at = [](std::int32_t difficulty, std::vector<std::uint32_t>* sums) {
    ComputerGame g({.seed = 5, .difficulty = difficulty, .local_side = 1});
    g.run(8000);
    if (sums != nullptr) *sums = g.game().sums();
    return g.sample(2).people + g.sample(2).losses;
  };
  std::vector<std::uint32_t> a, b;
  const std::int32_t hard = people_at(3, &a);
  EXPECT_GT(hard, people_at(1, nullptr));
  people_at(3, &b);
  EXPECT_EQ(a, b);
}

// On the outpost map the computer defends with the guards: a defend
// commander has them, and nothing of the player's squad, as its candidates.
TEST(ComputerPlayer, DefendsTheOutpostWithItsGuards) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  ComputerGame g({.seed = 1, .local_side = 1, .map = "_skirmish\\Outpost"});
  g.run(40);
  EXPECT_EQ(g.script_errors(), 0) << script::last_runtime_error();
  std::vector<std::int32_t> candidates;
  for (const ai::tmc& m : ai::mc)
    if (m.typ != 0 && m.def != nullptr)
      for (const script::tlist* l = m.def->units; l != nullptr; l = l->next) candidates.push_back(l->value.intval);
  EXPECT_EQ(candidates, (std::vector<std::int32_t>{6, 7}));
}

// The computer takes the sides without a player: in a multiplayer game
// those of the setup with no player, else every side but the local one.
TEST(ComputerPlayer, PlaysTheSidesWithoutAPlayer) {
  const std::string library =
      zarn_testing::read_file(std::filesystem::path(ZARN_SOURCE_DIR) / "content/game/VELM/Libraries/ComputerPlayer.src");
  struct Case {
    bool multiplayer;
    std::uint8_t local;
    std::vector<std::int32_t> players;  // of sides 1, 2, 3
    const char* computer;
  };
  for (const Case& c : {Case{false, 1, {}, "[2,3]"}, Case{false, 2, {}, "[1,3]"}, Case{true, 1, {1, 0, 2}, "[2]"},
                        Case{true, 2, {0, 1, 0}, "[1,3]"}}) {
    SCOPED_TRACE(c.computer);
    zarn_testing::VelmRig rig;
    ASSERT_TRUE(rig.compile({{"Mission", "var r; starting r := ComputerSides([1, 2, 3]);"}},
                            {{"ComputerPlayer", library}}))
        << rig.error();
    world::Multiplayer = c.multiplayer;
    for (std::size_t k = 0; k < c.players.size(); ++k) world::MultiDef.Colors[std::int32_t(k) + 1].PlayerCount = c.players[k];
    world::ktery_hrac = c.local;
    rig.run(1);
    world::Multiplayer = false;
    for (std::int32_t k = 1; k <= 3; ++k) world::MultiDef.Colors[k].PlayerCount = 0;
    EXPECT_EQ(rig.local("r"), c.computer);
  }
}

}  // namespace
