// The index of references between units and the list of people inside
// units agree with a walk over the whole unit table after every tick of
// random battles: soldiers, snipers, medics, mechanics, vehicles and animals
// of two sides fighting over their ramparts, going in and out of them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "simulation/tests/unitlinks_check.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

constexpr std::int32_t kWidth = 60, kHeight = 40;
constexpr std::int32_t kTicks = 1500;

using Rng = std::mt19937;
std::int32_t roll(Rng& rng, std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng); }

// Each side's buildings near its corner (numbers 1..4 and 5..8): a
// stockade, a guardhouse, an earthwork and a pillbox.
const char* const kBuildings =
    "building 1 at 10,8 type 1\n"
    "building 1 at 20,8 type 5\n"
    "building 1 at 14,16 type 30\n"
    "building 1 at 24,16 type 31\n"
    "building 2 at 52,30 type 1\n"
    "building 2 at 42,30 type 5\n"
    "building 2 at 46,22 type 30\n"
    "building 2 at 36,22 type 31\n";

// A random battle: people of several classes, vehicles and animals, some
// sent into their ramparts, out again, across to the enemy or at an enemy.
void stage(Scenario& game, Rng& rng) {
  game.add(kBuildings);
  const std::int32_t classes[] = {1, 1, 1, 2, 3, 4, 5};
  for (int k = 0; k < 40; ++k) {
    const int side = 1 + k % 2;
    for (int attempt = 0; attempt < 20; ++attempt) {
      const std::int32_t x = side == 1 ? roll(rng, 8, 30) : roll(rng, 34, 56);
      const std::int32_t y = side == 1 ? roll(rng, 4, 24) : roll(rng, 16, 36);
      const std::string at = std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y);
      std::string line;
      switch (roll(rng, 0, 9)) {
        case 0: line = "vehicle " + at + " chassis 3 engine 1 control 3 weapon 5"; break;
        case 1: line = "animal at " + std::to_string(x) + "," + std::to_string(y) + " class 13"; break;
        default:
          line = "human " + at + " class " + std::to_string(classes[roll(rng, 0, 6)]) + " nation " + std::to_string(side);
      }
      try {
        game.add_one(line);
        break;
      } catch (const std::exception&) {
        // the creation check refused the hex: another one
      }
    }
  }
  for (std::int32_t n = 9; n <= njednotek; ++n) {
    const TKQUnit* u = jednotky[n];
    if (u == nullptr || u->strana == 0) continue;
    const std::int32_t tick = roll(rng, 2, 200);
    const std::int32_t own = u->strana == 1 ? 1 : 5, enemy = u->strana == 1 ? 5 : 1;
    switch (roll(rng, 0, 4)) {
      case 0:
        game.order(tick, '>', 'D', {n}, TestWorld::on_unit(own + roll(rng, 1, 3)));
        game.order(tick + roll(rng, 60, 250), '>', 'u', {n}, "");
        break;
      case 1: game.order(tick, '>', 'A', {n}, TestWorld::on_unit(enemy + roll(rng, 0, 3))); break;
      default: game.order(tick, '>', 'M', {n}, TestWorld::to_hex(roll(rng, 10, 50), roll(rng, 8, 32))); break;
    }
  }
}

TEST(UnitLinks, AgreeWithTheTableAfterEveryTickOfRandomBattles) {
  for (const std::uint32_t seed : {3u, 17u, 29u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Scenario game({.width = kWidth, .height = kHeight, .seed = seed, .relief = 1});
    Rng rng(seed);
    stage(game, rng);
    ASSERT_EQ(unitlinks_check::disagreement(), "");
    std::int32_t inside = 0, gone = 0;
    const std::int32_t made = njednotek;
    for (std::int32_t t = 1; t <= kTicks; ++t) {
      game.run(1);
      const std::string fault = unitlinks_check::disagreement();
      ASSERT_EQ(fault, "") << "after tick " << t;
      for (std::int32_t n = 1; n <= njednotek; ++n)
        if (const TKQHuman* h = as_human(jednotky[n])) inside += h->jeuvnitr != nullptr;
    }
    for (std::int32_t n = 9; n <= made; ++n) gone += jednotky[n] == nullptr || jednotky[n]->DeadUnit;
    // The battles did what they are for.
    EXPECT_GT(inside, 0) << "nobody went inside";
    EXPECT_GT(gone, 0) << "nobody died";
  }
}

}  // namespace
