/*
 * Checks that release_hexes_of clears every hex pointing at a unit and sets its held count to 0,
 * wherever those hexes lie. The tests write pointers and count by hand, so the two can disagree,
 * and then look at the map itself.
 */
#include <gtest/gtest.h>

#include "testing/test_world.h"
#include "world/u_map.h"

namespace {

using namespace world;

std::int32_t pointing_at(const TKQUnit& u) {
  std::int32_t n = 0;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = 0; x < kHexRowWidth; ++x) n += hexes[y][x].jedn == &u;
  return n;
}

TEST(ReleaseHexes, ClearsEveryHexPointingAtTheUnitNearAndFar) {
  zarn_testing::TestWorld w({.width = 120, .height = 80, .movement = false, .running = false});
  struct Case {
    const char* what;
    std::int32_t held;  // hexes_held as the placement counted
    std::vector<std::pair<std::int32_t, std::int32_t>> pointing;
  } cases[] = {
      {"its own hex", 1, {{40, 30}}},
      {"a body round it", 3, {{40, 30}, {41, 30}, {39, 29}}},
      {"a hex left far behind", 2, {{40, 30}, {100, 70}}},
      {"one overwritten by another unit", 3, {{40, 30}, {41, 30}}},
      {"only far ones", 1, {{5, 70}}},
  };
  // The hex at (100, 70) lies far from the unit at (40, 30), so searching its surroundings is not
  // enough. A count of 3 with two pointers must end at 0 too.
  for (const Case& c : cases) {
    TKQHuman* u = w.human(1);
    u->xs = 40;
    u->ys = 30;
    for (auto [x, y] : c.pointing) hexes[y][x].jedn = u;
    u->hexes_held = c.held;
    release_hexes_of(*u);
    EXPECT_EQ(pointing_at(*u), 0) << c.what;
    EXPECT_EQ(u->hexes_held, 0) << c.what;
  }
}

TEST(ReleaseHexes, AUnitThatHoldsNoHexLeavesTheMapAsItIs) {
  zarn_testing::TestWorld w({.width = 30, .height = 20, .movement = false, .running = false});
  TKQHuman* u = w.human(1);
  hexes[5][8].jedn = u;  // not counted as held: not the unit's own write
  release_hexes_of(*u);
  EXPECT_EQ(hexes[5][8].jedn, u);
  hexes[5][8].jedn = nullptr;
}

}  // namespace
