// Idle workers that find a building site by themselves: a builder starts a
// site by a real order; engineers in free mode who were given nothing to do
// notice it through their own job search, walk over and help raise it; two
// runs of the same game give the same checksum after every tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

constexpr std::int32_t kTicks = 4000;
constexpr std::int32_t kSiteX = 24, kSiteY = 14;
constexpr std::int32_t kGuardhouse = 5;

// Tail of 'B': the site's hex, the building type and its facing.
std::string site() {
  char text[32];
  std::snprintf(text, sizeof text, " build: %04d,%04d", int(kGuardhouse), 0);
  return TestWorld::to_hex(kSiteX, kSiteY) + text;
}

class IdleWorkers : public ::testing::Test {
 protected:
  void TearDown() override { game_.reset(); }

  // The depot (unit 1, of a level no engineer here could improve), the
  // builder (2) and three idle engineers (3..5) a few hexes from the site.
  void start() {
    game_.reset();
    game_.emplace(Scenario::Setup{.width = 40, .height = 30, .seed = 1427, .relief = 0});
    game_->add(
        "building 1 at 8,8 type 1 level 10\n"
        "stock 1 cans 500 oil 200\n"
        "human 1 at 20,20 class 2\n"
        "human 1 at 30,10 class 2\n"
        "human 1 at 31,17 class 2\n"
        "human 1 at 18,9 class 2\n");
    game_->order(5, '>', 'B', {2}, site());
  }

  std::optional<Scenario> game_;
};

const TKQBuilding* site_at(std::int32_t x, std::int32_t y) { return as_building(unit_at(x, y)); }

TEST_F(IdleWorkers, FindTheSiteAndHelpRaiseIt) {
  start();
  for (std::int32_t n = 3; n <= 5; ++n) ASSERT_TRUE(jednotky[n]->freemode) << n;
  ASSERT_TRUE(game_->run_until([] { return site_at(kSiteX, kSiteY) != nullptr; }, 600)) << "no site was begun";
  const TKQBuilding* b = site_at(kSiteX, kSiteY);
  EXPECT_EQ(b->activity, act_build);
  std::vector<bool> helped(6, false);
  auto raised = [&] {
    for (std::int32_t n = 3; n <= 5; ++n) {
      const TKQUnit* u = jednotky[n];
      if (u->activity == act_help_build && u->cilcinnosti == b) helped[std::size_t(n)] = true;
    }
    return b->activity != act_build;
  };
  ASSERT_TRUE(game_->run_until(raised, kTicks)) << "still under construction at tick " << simulation::tick;
  for (std::int32_t n = 3; n <= 5; ++n) EXPECT_TRUE(helped[std::size_t(n)]) << "unit " << n << " never helped";
  EXPECT_EQ(b->maxhealth, 1000);
}

TEST_F(IdleWorkers, TwoRunsGiveTheSameChecksums) {
  start();
  game_->run(900);
  const std::vector<std::uint32_t> first = game_->sums();
  start();
  game_->run(900);
  EXPECT_EQ(first, game_->sums());
}

}  // namespace
