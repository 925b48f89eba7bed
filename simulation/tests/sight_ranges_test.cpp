// The inner sight range of units and areas and the end of a sight pass
// after a ring that changed nothing.
#include <gtest/gtest.h>

#include <cstdint>

#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/umikroactions_place.h"
#include "world/usight.h"

namespace {

using namespace world;
using namespace simulation;

class SightRanges : public ::testing::Test {
 protected:
  void SetUp() override {
    ktery_hrac = 1;
    ktery_fog = 1;
    druh_fogu = 2;
  }
  void TearDown() override { init_seeing(); }

  static std::int32_t w(std::int32_t x, std::int32_t y) { return hexes[y][x].jakvidet[kFog]; }
  static bool all_weights_zero() {
    for (const thex& h : map->hex_store)
      for (std::int32_t v : h.jakvidet)
        if (v != 0) return false;
    return true;
  }

  static constexpr std::uint8_t kSide = 2;
  static constexpr std::int32_t kFog = 2;  // side_fog of side 2
  zarn_testing::TestWorld world_{{.width = 40, .height = 30, .seed = 5, .movement = false, .running = false}};
};

// On level ground the inner range (weight 256) reaches (r + 1) * 2 div 3
// hexes, the outer band (weight 1) r hexes.
TEST_F(SightRanges, InnerRangeIsTwoThirdsOfTheRangeRoundedUp) {
  struct Case {
    std::int32_t range, inner;
  } cases[] = {{3, 2}, {4, 3}, {5, 4}, {6, 4}, {7, 5}, {8, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "range " << c.range);
    ASSERT_EQ(side_fog[kSide], kFog);
    TKQHuman* u = world_.human(kSide);
    u->dohled = c.range;
    zarn_testing::TestWorld::place(u, 20, 15);
    EXPECT_EQ(w(20 + c.inner, 15), 256) << "unit";
    EXPECT_EQ(w(20 + c.inner + 1, 15), 1) << "unit";
    EXPECT_EQ(w(20 + c.range, 15), 1) << "unit";
    EXPECT_EQ(w(20 + c.range + 1, 15), 0) << "unit";
    remove_unit(u, 1);
    u->placed = false;
    ASSERT_TRUE(all_weights_zero());

    reg_see_area(kSide, 20, 15, c.range, 0, true);
    EXPECT_EQ(w(20 + c.inner, 15), 256) << "area";
    EXPECT_EQ(w(20 + c.inner + 1, 15), 1) << "area";
    EXPECT_EQ(w(20 + c.range, 15), 1) << "area";
    EXPECT_EQ(w(20 + c.range + 1, 15), 0) << "area";
    unreg_see_area(kSide, 20, 15);
    ASSERT_TRUE(all_weights_zero());
  }
}

// A radar area on a plateau of radius 9: ring 9 lies wholly beyond its
// reach, so the pass ends there, though the low ground from ring 10 on is
// within the reach its height advantage would give.
TEST_F(SightRanges, PassEndsAfterARingWithoutChange) {
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
      hexes[y][x].vyska2 = vzdalenost(x, y, 20, 15) <= 9 ? 20 : 0;
  reg_see_area(kSide, 20, 15, -7, -1, true);
  EXPECT_EQ(w(27, 15), 1) << "outer range 7";
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
      if (vzdalenost(x, y, 20, 15) >= 9) {
        EXPECT_EQ(w(x, y), 0) << x << "," << y;
      }
  unreg_see_area(kSide, 20, 15);
  EXPECT_TRUE(all_weights_zero());
}

}  // namespace
