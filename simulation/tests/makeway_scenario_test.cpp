// A crowded corridor: idle people stand in a corridor one hex wide through a
// wall, with a niche beside each, and a column ordered through it by a real
// order message asks them aside on its way.  They step into the niches, the
// column passes and arrives, and two runs of the same game give the same
// checksum after every tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulation/umikrotasks.h"
#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

constexpr std::int32_t kTicks = 1200;

// The corridor runs along row kRow from kWest to kEast.
constexpr std::int32_t kRow = 15, kWest = 16, kEast = 32;
struct Hex {
  std::int32_t x, y;
};
const Hex kIdle[] = {{20, kRow}, {24, kRow}, {28, kRow}};
const Hex kNiches[] = {{20, kRow - 1}, {24, kRow + 1}, {28, kRow - 1}};
const Hex kColumn[] = {{13, kRow}, {12, kRow}, {11, kRow}};
const Hex kGoals[] = {{40, kRow - 1}, {40, kRow}, {40, kRow + 1}};

bool is_niche(std::int32_t x, std::int32_t y) {
  for (const Hex& n : kNiches)
    if (n.x == x && n.y == y) return true;
  return false;
}

std::string at(const Hex& h) { return " at " + std::to_string(h.x) + "," + std::to_string(h.y) + " class 1\n"; }

// The game: the column (units 1 to 3) and the idle people (4 to 6), the
// wall across the whole map, and the column's move orders at tick 5.
class CrowdedCorridor : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override { game_.reset(); }

  void start() {
    game_.emplace(Scenario::Setup{.width = 48, .height = 30, .seed = 1281, .relief = 0});
    std::string units;
    for (const Hex& h : kColumn) units += "human 1" + at(h);
    for (const Hex& h : kIdle) units += "human 1" + at(h);
    game_->add(units);
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = kWest - 1; x <= kEast + 1; ++x)
        if (valid_hex(x, y) && y != kRow && !is_niche(x, y)) hexes[y][x].blokovano |= 12;
    for (std::int32_t n = 1; n <= 3; ++n)
      game_->order(5, '>', 'M', {n}, TestWorld::to_hex(kGoals[n - 1].x, kGoals[n - 1].y));
  }

  std::optional<Scenario> game_;
};

TEST_F(CrowdedCorridor, TheColumnPassesTheIdleUnitsWhoMakeWay) {
  std::vector<bool> stepped_aside(3, false);
  auto arrived = [&] {
    for (std::size_t i = 0; i < 3; ++i) {
      const TKQUnit* u = jednotky[std::int32_t(i) + 4];
      if (u->xs == kNiches[i].x && u->ys == kNiches[i].y) stepped_aside[i] = true;
    }
    for (std::int32_t n = 1; n <= 3; ++n)
      if (jednotky[n]->ukol != nullptr || jednotky[n]->activity != 0) return false;
    return true;
  };
  game_->run(6);
  ASSERT_TRUE(game_->run_until(arrived, kTicks)) << "the column is still under way";
  for (std::int32_t n = 1; n <= 3; ++n) {
    const TKQUnit* u = jednotky[n];
    EXPECT_EQ(std::pair(u->xs, u->ys), std::pair(kGoals[n - 1].x, kGoals[n - 1].y)) << "unit " << n;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(stepped_aside[i]) << "unit " << i + 4 << " made way in its niche";
    EXPECT_EQ(jednotky[std::int32_t(i) + 4]->plnena_zadost, nullptr) << "unit " << i + 4 << " is done making way";
  }
}

TEST_F(CrowdedCorridor, TwoRunsGiveTheSameChecksums) {
  game_->run(kTicks / 2);
  const std::vector<std::uint32_t> first = game_->sums();
  game_.reset();
  start();
  game_->run(kTicks / 2);
  EXPECT_EQ(first, game_->sums());
}

}  // namespace
