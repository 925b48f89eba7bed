// The wind's segments and the grass torn out around a node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/urandom.h"
#include "simulation/uefects.h"
#include "testing/test_world.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/uwind.h"

namespace {

using namespace world;

// The wind stream's next draws, foreseen from its seed.
struct Foresee {
  std::uint32_t seed = std::uint32_t(foundation::randomseeds[5]);
  std::int32_t next(std::int32_t n) {
    seed = foundation::RandStep(seed);
    return foundation::RandBelow(n, seed);
  }
};

class WindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::init_rand(77);
    wind_reset();
  }
  void TearDown() override {
    nestalost_vetru = 1;
    klidnost_vetru = 4;
    wind_reset();
  }
};

// A segment aims at the mean of its start and the least of four draws, lasts
// as its fifth draw and the target say, eases from start to target and draws
// nothing until it ends; the next one starts at its end.
TEST_F(WindTest, SegmentsEaseBetweenTheirDrawnTargets) {
  double y1 = 0;
  std::int32_t x1 = 0;
  for (int segment = 0; segment < 6; ++segment) {
    Foresee f;
    std::int32_t m = 100;
    for (int i = 0; i < 4; ++i) m = std::min(m, f.next(100));
    const double y2 = (m + y1) / 2;
    const std::int32_t x2 =
        std::max(std::int32_t(round_half_even((10 + f.next(90)) * (1 - y2 / 100) + x1)), x1 + 1);
    for (std::int32_t x = x1 + 1; x <= x2; ++x) {
      const double old_gust = wind.rozptyl, old_y = wind.y;
      simulation::do_wind();
      ASSERT_EQ(wind.x, x);
      ASSERT_EQ(wind.x1, x1);
      ASSERT_EQ(wind.x2, x2) << "segment " << segment;
      ASSERT_EQ(wind.y1, y1);
      ASSERT_EQ(wind.y2, y2);
      ASSERT_EQ(std::uint32_t(foundation::randomseeds[5]), f.seed) << "draws only when a segment starts";
      const double a = double(x - x1) / (x2 - x1), b = double(x2 - x) / (x2 - x1);
      EXPECT_EQ(wind.y, double(round_half_even((y1 * b * b + y2 * a * a) / (a * a + b * b))));
      EXPECT_EQ(sila_vetru, std::int32_t(wind.y));
      const double g = 0.2 * wind.y + (wind.y > old_y ? wind.y - y1 : 0);
      EXPECT_DOUBLE_EQ(wind.rozptyl, std::max(old_gust - 0.3, (old_gust + g) / 2));
    }
    EXPECT_EQ(wind.y, double(round_half_even(y2))) << "a segment ends on its target";
    x1 = x2;
    y1 = y2;
  }
}

// With no draws the target is always 100: the strength climbs toward it and
// the segments shrink to single steps.
TEST_F(WindTest, WithoutCalmnessTheWindRisesToFullAndSegmentsShrink) {
  klidnost_vetru = 0;
  for (int i = 0; i < 400; ++i) simulation::do_wind();
  EXPECT_EQ(sila_vetru, 100);
  EXPECT_EQ(wind.x2 - wind.x1, 1);
  const std::int32_t x = wind.x;
  simulation::do_wind();
  EXPECT_EQ(wind.x1, x);
}

TEST_F(WindTest, InstabilityIsStepsPerTick) {
  nestalost_vetru = 3;
  simulation::do_wind();
  simulation::do_wind();
  EXPECT_EQ(wind.x, 6);
  nestalost_vetru = 0;
  simulation::do_wind();
  EXPECT_EQ(wind.x, 6);
}

// ---- Torn grass --------------------------------------------------------------------------

class TornGrassTest : public ::testing::Test {
 protected:
  zarn_testing::TestWorld world_{{.width = 20, .height = 16}};
  void SetUp() override {
    druh_fogu = 2;  // the fog of war takes every change at once
    for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
      for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
        nodes[ny][nx].trava1 = 0x2B;  // amount 11 under other bits
        nodes[ny][nx].trava2 = 0xC5;
      }
  }
  void TearDown() override { druh_fogu = 0; }
};

TEST_F(TornGrassTest, NodeLosesItsGrassAndItsSixNeighboursHalfOfTheirs) {
  std::int32_t nx = 0, ny = 0;
  hex_to_node(10, 8, nx, ny);
  nodes[ny + dyn[2]][nx + dxn[2]].trava2 = 0x45;  // bit 7 clear: bit 6 clears too
  simulation::vyrvi_travu_kolem_nodu(nx, ny);
  const tnode& c = nodes[ny][nx];
  EXPECT_EQ(c.trava1, 0x20);
  EXPECT_EQ(c.trava2, 0x05);
  EXPECT_EQ(c.ftrava1, c.trava1) << "the fog's copy follows";
  for (int d = 0; d < 6; ++d) {
    const tnode& n = nodes[ny + dyn[d]][nx + dxn[d]];
    EXPECT_EQ(n.trava1, 0x25) << d;
    EXPECT_EQ(n.trava2, d == 2 ? 0x05 : 0x45) << d;
    EXPECT_EQ(n.ftrava1, n.trava1) << d;
  }
  EXPECT_EQ(nodes[ny + 2][nx].trava1, 0x2B) << "two nodes off: untouched";
  EXPECT_EQ(nodes[ny][nx + 2].trava2, 0xC5);
}

// At the map's edge the nodes off the map are skipped; a node off the map
// still thins its neighbours on it.
TEST_F(TornGrassTest, NodesOffTheMapAreSkipped) {
  const std::int32_t ny = map->nminy, nx = map->nminx[ny];
  simulation::vyrvi_travu_kolem_nodu(nx, ny);
  EXPECT_EQ(nodes[ny][nx].trava1, 0x20);
  std::int32_t changed = 0;
  for (int d = 0; d < 6; ++d)
    if (!invalid_node(nx + dxn[d], ny + dyn[d])) {
      EXPECT_EQ(nodes[ny + dyn[d]][nx + dxn[d]].trava1, 0x25) << d;
      ++changed;
    }
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, 6);

  const std::int32_t ox = nx - 1, oy = ny - 1;  // off the map, with (nx, ny) as its neighbour 2
  ASSERT_TRUE(invalid_node(ox, oy));
  nodes[ny][nx].trava1 = 0x2B;
  simulation::vyrvi_travu_kolem_nodu(ox, oy);
  EXPECT_EQ(nodes[ny][nx].trava1, 0x25);
  simulation::vyrvi_travu_kolem_nodu(-100, 5000);  // far off: nothing
}

}  // namespace
