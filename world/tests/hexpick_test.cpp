// The hex and node under a map pixel: the point's 56 x 48 sector must be in
// the grid, and only the hexes listed for that sector count.
#include "world/hexpick.h"

#include <gtest/gtest.h>

#include "testing/test_world.h"
#include "world/hexgeom.h"

namespace {

using namespace world;

// A flat map of 10 x 8 hexes: maprect (-56, -96, 322, 222), a grid of 7 x 7
// sectors from (-56, -96); the last hexes of the rows end at pixel 280 and
// the last row's at 138, the first row's start at -12.
class HexPick : public ::testing::Test {
 protected:
  zarn_testing::TestWorld world_{{.width = 10, .height = 8, .seed = 3, .movement = false, .running = false}};
};

TEST_F(HexPick, GridCoversTheMapRectangleInWholeSectors) {
  const TSectorGrid g = sector_grid();
  EXPECT_EQ(g.x, -56);
  EXPECT_EQ(g.y, -96);
  EXPECT_EQ(g.dx, 7);  // (378 + 55) / 56
  EXPECT_EQ(g.dy, 7);  // (318 + 47) / 48
  EXPECT_TRUE(sector_hexes(6, 2).empty());   // right of the last hexes
  EXPECT_TRUE(sector_hexes(1, 0).empty());   // above the first row
  EXPECT_TRUE(sector_hexes(7, 2).empty());   // outside the grid
  EXPECT_TRUE(sector_hexes(-1, 2).empty());
  // Rows first, each row's columns in order.
  const std::vector<THexPos> s = sector_hexes(1, 2);
  ASSERT_FALSE(s.empty());
  for (std::size_t i = 1; i < s.size(); ++i)
    EXPECT_TRUE(s[i - 1].y < s[i].y || (s[i - 1].y == s[i].y && s[i - 1].x < s[i].x));
}

TEST_F(HexPick, PointsAtTheEdgesLandOrFallOffByTheirSector) {
  struct Case {
    const char* what;
    std::int32_t x, y;
    std::int32_t hx, hy, node;
  };
  const Case cases[] = {
      {"less than a sector left of the grid: column 0", -111, 0, 0, 0, 4},
      {"a full sector left of the grid", -112, 0, -1, -1, 7},
      {"last hex of row 1", 279, 18, 10, 1, 1},
      {"a sector right of the last hexes, though one is near", 281, 18, -1, -1, 7},
      {"right of the grid", 340, 18, -1, -1, 7},
      {"the sector above the first row holds no hex", 0, -49, -1, -1, 7},
      {"less than a sector above the grid: row 0, still empty", 0, -97, -1, -1, 7},
      {"the first row's own sector", 0, -30, 0, 0, 0},
      {"below the last row, in its own sector", 100, 140, 7, 7, 3},
      {"a sector below the last row", 100, 200, -1, -1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t hx = 99, hy = 99, node = 99;
    find_hex_and_node(c.x, c.y, hx, hy, node);
    EXPECT_EQ(hx, c.hx);
    EXPECT_EQ(hy, c.hy);
    EXPECT_EQ(node, c.node);
  }
}

TEST_F(HexPick, TiesGoToTheFirstListedHexOfThePointsSector) {
  struct Case {
    const char* what;
    std::int32_t x, y;
    std::int32_t hx, hy, node;
  };
  const Case cases[] = {
      // (1, 1) and (2, 1) are both listed for sector (1, 2): the earlier wins;
      // its corners 1 and 2 are equally near, the first counts.
      {"both hexes in the sector", 28, 18, 1, 1, 1},
      // (2, 1) ends where sector (2, 2) begins, so only (3, 1) is listed;
      // corners 4 and 5 equally near.
      {"the earlier hex outside the point's sector", 56, 18, 3, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t hx = 0, hy = 0, node = 0;
    find_hex_and_node(c.x, c.y, hx, hy, node);
    EXPECT_EQ(hx, c.hx);
    EXPECT_EQ(hy, c.hy);
    EXPECT_EQ(node, c.node);
  }
}

TEST_F(HexPick, RaisedHexIsFoundWhereItIsDrawn) {
  // Hex (5, 4) with its centre and corners 40 high is drawn at (84, 32).
  std::int32_t nx = 0, ny = 0;
  for (int d = 0; d <= 6; ++d) {
    hex_to_node_with_dir(5, 4, d, nx, ny);
    nodes[ny][nx].vyska = 40;
  }
  std::int32_t hx = 0, hy = 0, node = 0;
  find_hex_and_node(84, 32, hx, hy, node);
  EXPECT_EQ(hx, 5);
  EXPECT_EQ(hy, 4);
  EXPECT_EQ(node, 6);
  // Its plain position is now equally near four others: (4, 3) and (5, 3)
  // above, (5, 5) and (6, 5) below; the first of the list wins.
  find_hex_and_node(84, 72, hx, hy, node);
  EXPECT_EQ(hx, 4);
  EXPECT_EQ(hy, 3);
}

TEST_F(HexPick, FindHexReportsAMissAsTheRowBelowTheMap) {
  std::int32_t hx = 5, hy = 5;
  EXPECT_TRUE(find_hex(42, 18, hx, hy));
  EXPECT_EQ(hx, 2);
  EXPECT_EQ(hy, 1);
  EXPECT_FALSE(find_hex(281, 18, hx, hy));
  EXPECT_EQ(hx, 0);
  EXPECT_EQ(hy, 8);
}

TEST(HexPickNoMap, NothingIsFoundAndTheHexIsUnchanged) {
  map_kill(map);
  std::int32_t hx = 3, hy = 4, node = 0;
  EXPECT_FALSE(find_hex(0, 0, hx, hy));
  EXPECT_EQ(hx, 3);
  EXPECT_EQ(hy, 4);
  find_hex_and_node(0, 0, hx, hy, node);
  EXPECT_EQ(hx, -1);
  EXPECT_EQ(hy, -1);
  EXPECT_EQ(node, 7);
}

}  // namespace
