// The path search inside game ticks: move orders through the order queue,
// units walking with DoGameTick, the credit shared by every search of a
// tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/umikrosearch.h"
#include "script/velm_events.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"

namespace {

using namespace world;
using zarn_testing::TestWorld;

constexpr std::uint8_t kSoldier = 1;

class PathSearchInTicks : public ::testing::Test {
 protected:
  void SetUp() override {
    defhumans.classes[kSoldier].class_type = 1;
    defml.nerv_base = 100;
    defml.search_subst_target_count = 6;
    defml.search_subst_target_incr = 2;
    defml.search_max_job = 40;
    defml.search_min_plan = 4096;
  }

  // A walking soldier of side 1 on (x, y).
  TKQHuman* walker(std::int32_t x, std::int32_t y) {
    TKQHuman* h = world_.human(1, x, y, kSoldier, 1, false);
    h->rychlost = 10;
    h->nervozita = 100;
    return h;
  }

  TestWorld world_{40, 30, 11};
};

// Ten soldiers sent 26 hexes east in one order: every search of the first
// tick finds a way, none is dropped, all arrive.
TEST_F(PathSearchInTicks, ManyLongMoveOrdersInOneTickAllArrive) {
  zarn_testing::RecordingEvents events;
  std::vector<TKQHuman*> units;
  for (std::int32_t y = 4; y <= 22; y += 2) {
    units.push_back(walker(8 + y / 2, y));
  }
  for (TKQHuman* u : units)
    TestWorld::queue(TestWorld::order(1, '>', 'M', {u->cislo}, TestWorld::to_hex(u->xs + 26, u->ys)));
  TestWorld::run(2);
  for (TKQHuman* u : units) {
    ASSERT_NE(u->ukol, nullptr) << u->cislo;
    EXPECT_EQ(u->ukol->druh, 'M') << u->cislo;
  }
  EXPECT_EQ(events.count(script::SE_DestinationUnreachable), 0u);
  TestWorld::run(600);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::int32_t y = 4 + 2 * std::int32_t(i);
    EXPECT_EQ(units[i]->xs, 8 + y / 2 + 26) << i;
    EXPECT_EQ(units[i]->ys, y) << i;
  }
  EXPECT_EQ(events.count(script::SE_DestinationUnreachable), 0u);
}

}  // namespace
