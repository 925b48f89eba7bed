// The project's multiplayer maps as the built game folder holds them: each
// descriptor parses into the teams and positions its map has, and each map
// starts as a match with players on some sides and the computer player on
// the others, and runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ai/umc.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/text.h"
#include "frontend/smultidesc.h"
#include "script/velmvalue.h"
#include "simulation/ugame.h"
#include "testing/own_campaign.h"
#include "testing/scenario.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/velmresults.h"

namespace {

using frontend::TMapDescription;

struct MapCase {
  const char* folder;
  const char* type;
  std::int32_t teams, sides;
  std::vector<std::vector<std::int32_t>> team_sides;  // per team 1.., its positions
};

const std::vector<MapCase>& map_cases() {
  static const std::vector<MapCase> cases = {
      {"Valley", "Skirmish", 2, 2, {{1}, {2}}},
      {"Crossroads", "Skirmish", 4, 4, {{1}, {2}, {3}, {4}}},
      {"Crossroads", "Teams", 2, 4, {{1, 3}, {2, 4}}},
  };
  return cases;
}

// The built game's data linked into the game archive, the computer player's
// library found in the game folder.
class BuiltGame {
 public:
  BuiltGame() : old_exe_dir_(foundation::PakExeDir) {
    foundation::PakExeDir =
        foundation::AddBackSlash(foundation::PakGamePath(zarn_testing::own_campaign_data5_file().parent_path().string()));
    game_.emplace(zarn_testing::Scenario::Setup{.width = 20, .height = 20, .seed = 5,
                                                .archives = {zarn_testing::own_campaign_data5_archive()}});
    simulation::CloseGame();
  }
  ~BuiltGame() {
    world::Multiplayer = false;
    world::MultiDef = world::TMultiDef{};
    frontend::SetSharedMapDescription(TMapDescription{});
    frontend::LastLoadedMap.clear();
    game_.reset();
    foundation::PakExeDir = old_exe_dir_;
  }
  zarn_testing::Scenario& game() { return *game_; }

 private:
  std::string old_exe_dir_;
  std::optional<zarn_testing::Scenario> game_;
};

TEST(MultiplayerMaps, DescriptorsGiveTheMapsTeamsAndPositions) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  BuiltGame built;
  EXPECT_EQ(frontend::MultiMapFolders(false), (std::vector<std::string>{"Crossroads", "Valley"}));
  EXPECT_EQ(frontend::MapGameTypes("Crossroads", false), (std::vector<std::string>{"Skirmish", "Teams"}));
  EXPECT_EQ(frontend::GetMapFirstWRI("Valley"), "Skirmish");
  EXPECT_EQ(foundation::utf16_to_utf8(frontend::GetMultiDesc("Crossroads")), "Crossroads");
  for (const MapCase& c : map_cases()) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.type);
    TMapDescription d;
    frontend::LoadMapWRI(c.folder, c.type, false, d);
    EXPECT_EQ(foundation::utf16_to_utf8(d.Map.Name), c.type);
    EXPECT_FALSE(d.Map.Description.empty());
    EXPECT_FALSE(d.Map.Rules.empty());
    EXPECT_TRUE(d.Map.AddCompButton);
    EXPECT_EQ(d.TeamCount, c.teams);
    EXPECT_EQ(d.SideCount, c.sides);
    EXPECT_EQ(d.TotalAssignedSides, c.sides);
    for (std::size_t t = 0; t < c.team_sides.size(); ++t)
      for (std::int32_t s : c.team_sides[t]) {
        EXPECT_TRUE(d.Teams[std::int32_t(t) + 1].AssignedSides[s]) << "team " << t + 1 << " side " << s;
        // The map's units of odd sides are of nation 1, of even sides of nation 2.
        EXPECT_TRUE(d.Sides[s].Enabled);
        EXPECT_TRUE(d.Sides[s].AllowsNation(s % 2 == 1 ? 1 : 2)) << s;
      }
    // The lobby reader takes the same descriptor and hands on its defaults.
    world::MultiDef.MapName = std::string(c.folder) + "\\" + c.type;
    std::vector<std::int32_t> defaults;
    frontend::LobbyReadMultiDesc([&](std::int32_t n, std::int32_t) { defaults.push_back(n); });
    EXPECT_EQ(world::TeamCount, c.teams);
    EXPECT_FALSE(defaults.empty());
    EXPECT_EQ(defaults.front(), 0);
  }
}

// A match as the lobby sets it up: one player on each of `players` (in
// their team), the parameter defaults of the descriptor, the computer on
// every other side.
void start_match(const MapCase& c, const std::vector<std::int32_t>& players, std::uint8_t local) {
  world::Multiplayer = true;
  world::TMultiDef& m = world::MultiDef;
  m = world::TMultiDef{};
  m.MapName = std::string(c.folder) + "\\" + c.type;
  m.RndSeed = 11;
  frontend::LastLoadedMap.clear();
  frontend::LobbyReadMultiDesc([&m](std::int32_t n, std::int32_t v) { m.MapParams[n] = v; });
  for (std::int32_t s = 1; s <= 8; ++s) {
    m.Colors[s].Nation = -1;
    for (std::int32_t& p : m.Colors[s].Players) p = -1;
  }
  m.PlayerCount = std::int32_t(players.size());
  for (std::size_t i = 0; i < players.size(); ++i) {
    const std::int32_t s = players[i];
    world::TMultiPlayer& p = m.Players[std::int32_t(i)];
    p.Name = "P" + std::to_string(i + 1);
    p.Alive = true;
    p.Color = s;
    p.Side = s;
    p.Nation = s % 2 == 1 ? 1 : 2;
    for (std::size_t t = 0; t < c.team_sides.size(); ++t)
      if (std::count(c.team_sides[t].begin(), c.team_sides[t].end(), s)) p.Team = std::int32_t(t) + 1;
    world::TMultiColor& col = m.Colors[s];
    col.Nation = p.Nation;
    col.Team = p.Team;
    col.PlayerCount = 1;
    col.Players[0] = std::int32_t(i);
    if (s == local) m.PlayersMyPos = std::int32_t(i);
  }
  m.YourColor = local;
  simulation::StartMultiplayerGame();
}

// The sides that have a commander of the computer player.
std::set<std::int32_t> commanded_sides() {
  std::set<std::int32_t> sides;
  for (const ai::tmc& mc : ai::mc)
    if (mc.typ != ai::mc_free && mc.units)
      for (std::int32_t i = 0; i < mc.nunits; ++i)
        if (const world::TKQUnit* u = world::jednotky[(*mc.units)[std::size_t(i)]]) sides.insert(u->strana);
  return sides;
}

std::int32_t living_units(std::int32_t side) {
  std::int32_t n = 0;
  for (std::int32_t u = 1; u <= std::min(world::njednotek, world::maxjednotek); ++u)
    if (const world::TKQUnit* unit = world::jednotky[u]; unit && unit->placed && unit->health > 0 && unit->strana == side)
      ++n;
  return n;
}

TEST(MultiplayerMaps, MatchesStartAndRunWithTheComputerOnTheFreeSides) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  const struct {
    std::size_t map;
    std::vector<std::int32_t> players;
    std::set<std::int32_t> computer;
  } matches[] = {
      {0, {1, 2}, {}},
      {0, {2}, {1}},
      {1, {1, 4}, {2, 3}},
      {2, {1, 2, 3}, {4}},
  };
  for (const auto& match : matches) {
    const MapCase& c = map_cases()[match.map];
    SCOPED_TRACE(std::string(c.folder) + " " + c.type + " players " + std::to_string(match.players.size()));
    BuiltGame built;
    const std::int32_t errors = script::runtime_error_count();
    start_match(c, match.players, std::uint8_t(match.players.front()));
    ASSERT_TRUE(simulation::GameRunning);
    EXPECT_EQ(world::ktery_hrac, match.players.front());
    for (std::int32_t s = 1; s <= c.sides; ++s) EXPECT_GT(living_units(s), 0) << "side " << s;
    built.game().run(300);
    EXPECT_EQ(script::runtime_error_count(), errors) << script::last_runtime_error();
    EXPECT_EQ(commanded_sides(), match.computer);
    // Sides of one team are friends, of two teams enemies.
    for (std::int32_t a = 1; a <= c.sides; ++a)
      for (std::int32_t b = a + 1; b <= c.sides; ++b) {
        const bool one_team = c.team_sides.size() == 2 && a % 2 == b % 2;
        EXPECT_EQ(world::attitudes[a][b], one_team ? world::attitude_friend : world::attitude_enemy) << a << " " << b;
      }
    for (std::int32_t s = 1; s <= c.sides; ++s) EXPECT_GT(living_units(s), 0) << "side " << s;
    EXPECT_EQ(built.game().sums().size(), 300u);
  }
}

// A side whose stockade falls has lost; the side left standing wins.
TEST(MultiplayerMaps, TheLastStockadeStandingWins) {
  ASSERT_TRUE(zarn_testing::own_campaign_built()) << "data5.kqp was not built";
  for (const std::uint8_t local : {1, 2}) {
    SCOPED_TRACE(int(local));
    BuiltGame built;
    start_match(map_cases()[0], {1, 2}, local);
    built.game().run(40);
    EXPECT_FALSE(script::VELMMissionResult.has_value());
    world::jednotky[12]->health = 0;  // the east stockade
    built.game().run(40);
    ASSERT_TRUE(script::VELMMissionResult.has_value() && !script::VELMMissionResult->empty());
    EXPECT_EQ(script::VELMMissionResult->front().number, local == 1 ? 11 : 10);
  }
}

}  // namespace
