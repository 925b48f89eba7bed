/*
 * Checks the map's life cycle and geometry: creating and killing it, row bounds, node types, size
 * limits, starting values and the clamping of the view. map_create publishes the map through the
 * globals map, hexes and nodes, and the validity checks and NormalizeMvrXY work from that state.
 * The fixed seed set before each fixture test makes the random shades repeatable. TearDown kills
 * whatever map a test leaves, which may be none, and resets the edit mode and view.
 */
#include "world/u_map.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/upemikrosearch.h"

namespace {

using namespace world;

class HexMap : public ::testing::Test {
 protected:
  void SetUp() override { foundation::init_rand(12345); }
  void TearDown() override {
    map_kill(map);
    edit_mode = false;
    mvr = tmapviewrect{};
  }
};

TEST_F(HexMap, RowsAreShiftedByHalfAHex) {
  map_create(10, 4);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->hminy, 0);
  EXPECT_EQ(map->hmaxy, 3);
  // Row y is shifted right by (y + 1) / 2 columns and keeps its width of 10: row 3 runs from 2 to
  // 11.
  const int lo[] = {0, 1, 1, 2}, hi[] = {9, 10, 10, 11};
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(map->hminx[y], lo[y]) << y;
    EXPECT_EQ(map->hmaxx[y], hi[y]) << y;
  }
  EXPECT_EQ(hexes, map->hexes.data());
  EXPECT_EQ(nodes, map->nodes.data());
  // Row pointers below the map stay null, so a row has to be checked before it is indexed.
  for (int y = 4; y < kHexRows; ++y) EXPECT_EQ(map->hexes[y], nullptr);
}

TEST_F(HexMap, NewHexesAndNodesHoldTheirStartValues) {
  map_create(10, 4);
  const thex& h = hexes[2][5];
  EXPECT_EQ(h.typ, 1);
  EXPECT_EQ(h.teren, 1);
  EXPECT_EQ(h.jedn, nullptr);
  EXPECT_EQ(h.prek, nullptr);
  EXPECT_EQ(h.draw_fog, 130);
  EXPECT_EQ(h.sec_x, -1);
  EXPECT_EQ(h.sec_y, -1);
  for (int s = 0; s < 9; ++s) {
    EXPECT_EQ(h.bylovidet[s], 255);
    EXPECT_EQ(h.jakvidet[s], 0);
  }
  for (int ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (int nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
      const tnode& n = nodes[ny][nx];
      // The shade is random, so just its range can be tested here.
      EXPECT_GE(n.odstin, -1);
      EXPECT_LE(n.odstin, 1);
      EXPECT_EQ(n.trava2, 255);
      EXPECT_EQ(n.ftrava2, 255);
    }
}

TEST_F(HexMap, HexesOwnTheirSevenNodes) {
  map_create(10, 4);
  // Hex (0, 0): base node (0, 0), centre (1, 1); its neighbour (1, 0) has
  // the base node (2, 1).
  EXPECT_EQ(nodes[1][1].nodetype, 4);
  EXPECT_NE(nodes[0][0].nodetype, 255);
  EXPECT_EQ(nodes[2][3].nodetype, 4);  // centre of (1, 0)
  EXPECT_NE(nodes[1][2].nodetype, 255);
  // Every node of every hex has a type; centres 4, corners 1/2 or, on the
  // outline, 8/16.
  for (int y = map->hminy; y <= map->hmaxy; ++y)
    for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      // The centre's column and row in the lattice; the six corners are reached from it through
      // dxn and dyn. Even corners have type 1 or 8, odd ones 2 or 16.
      const int cx = 2 * x - y + 1, cy = x + y + 1;
      ASSERT_TRUE(valid_node(cx, cy));
      EXPECT_EQ(nodes[cy][cx].nodetype, 4);
      for (int n = 0; n < 6; ++n) {
        const std::uint8_t t = nodes[cy + dyn[n]][cx + dxn[n]].nodetype;
        if (n % 2 == 0)
          EXPECT_TRUE(t == 1 || t == 8) << x << "," << y << " corner " << n;
        else
          EXPECT_TRUE(t == 2 || t == 16) << x << "," << y << " corner " << n;
      }
    }
  // The top corner of hex (0, 0) lies on the outline; the corners shared by
  // inner hexes of a larger map do not.
  EXPECT_EQ(nodes[0][1].nodetype, 8);
  map_create(10, 10);
  // Hex (5, 5) lies well inside the larger map, so none of its corners is on the outline and their
  // types stay below 8.
  const int cx = 2 * 5 - 5 + 1, cy = 5 + 5 + 1;
  for (int n = 0; n < 6; ++n) EXPECT_LT(nodes[cy + dyn[n]][cx + dxn[n]].nodetype, 8) << n;
}

TEST_F(HexMap, MapRectanglesOfASmallMap) {
  map_create(10, 4);
  EXPECT_EQ(map->maprect, (TRect{-56, -96, 322, 150}));
  // Scrolling stops 56 pixels inside the map on the left and right: -56 + 56 = 0 and 322 - 56 =
  // 266. Top and bottom are the same.
  EXPECT_EQ(map->scrollable_rect, (TRect{0, -96, 266, 150}));
}

TEST_F(HexMap, RejectsSizesOutsideTheMapLimitsBeforeAllocating) {
  map_create(10, 4);
  tmap* before = map;
  // The limit depends on width and height together, because lower rows are shifted right. 321 x
  // 400 ends at column 321 + 200 - 1 = 520, the last that fits; 322 x 400 would need 521. A single
  // row has no shift and may be 521 wide.
  struct Case {
    int width, height;
    bool fits;
  } cases[] = {{321, 400, true}, {521, 1, true}, {520, 3, true}, {1, 1, true},
               {322, 400, false}, {522, 1, false}, {10, 401, false}, {0, 10, false},
               {10, 0, false}, {-5, 10, false}, {10, -2, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(map_size_fits(c.width, c.height), c.fits) << c.width << "x" << c.height;
    if (c.fits) continue;
    try {
      map_create(c.width, c.height);
      ADD_FAILURE() << "accepted " << c.width << "x" << c.height;
    } catch (const foundation::Exception& e) {
      EXPECT_NE(std::string(e.what()).find("outside the map limits"), std::string::npos);
    }
    // The size is rejected before the current map is touched, so a failed call leaves the caller
    // with a usable map.
    EXPECT_EQ(map, before);  // the current map stays
  }
}

TEST_F(HexMap, LargestMapsFitTheLattice) {
  for (auto [w, h] : {std::pair{321, 400}, std::pair{521, 1}, std::pair{200, 400}}) {
    map_create(w, h);
    // The last row has the largest shift, so its right end is the widest column of the map: 520
    // for the first two sizes, 399 for 200 x 400.
    EXPECT_EQ(map->hmaxx[h - 1], w + h / 2 - 1);
    EXPECT_LE(map->hmaxx[h - 1], kHexRowWidth - 1);
    EXPECT_LT(map->nmaxy, kNodeRows);
    EXPECT_LT(map->inmaxx, kNodeRowWidth);
    EXPECT_TRUE(valid_hex(map->hmaxx[h - 1], h - 1));
  }
}

TEST_F(HexMap, ShadesComeFromTheTerrainStreamInNodeOrder) {
  map_create(6, 3);
  std::vector<std::int8_t> first;
  int drawn = 0;
  for (int ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (int nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
      first.push_back(nodes[ny][nx].odstin);
      // Two draws per node, since a shade is the difference of two numbers that are 0 or 1.
      drawn += 2;
    }
  // Must be read before the seed is set again, which overwrites it.
  const std::int32_t after = foundation::randomseeds[3];
  foundation::init_rand(12345);
  std::uint32_t s = std::uint32_t(foundation::randomseeds[3]);
  std::size_t i = 0;
  // Replays the stream by hand from the seed used in SetUp. Changing the order in which nodes are
  // filled, or the draws per node, would change the shades of maps made from the same seed.
  for (int k = 0; k < drawn; k += 2, ++i) {
    s = foundation::RandStep(s);
    const int a = foundation::RandBelow(2, s);
    s = foundation::RandStep(s);
    const int b = foundation::RandBelow(2, s);
    EXPECT_EQ(first[i], a - b) << i;
  }
  // Equal end states show that map_create took nothing more from this stream.
  EXPECT_EQ(std::int32_t(s), after);
}

TEST_F(HexMap, KillingTheMapLeavesNoHexValid) {
  map_create(10, 4);
  EXPECT_TRUE(valid_hex(0, 0));
  map_kill(map);
  EXPECT_EQ(map, nullptr);
  EXPECT_EQ(hexes, nullptr);
  EXPECT_EQ(nodes, nullptr);
  // Covers the former map and a border around it. The checks must work without a map, when there
  // are no row bounds to read.
  for (int y = -1; y <= 4; ++y)
    for (int x = -1; x <= 12; ++x) {
      EXPECT_TRUE(invalid_hex(x, y));
      EXPECT_TRUE(invalid_node(x, y));
    }
  map_kill(nullptr);  // nothing happens
}

TEST_F(HexMap, ValidHexFollowsTheRowBounds) {
  map_create(10, 4);
  // The same column can be valid in one row and not in another: 0 belongs to row 0 but not to row
  // 1, and 10 the other way round.
  struct Case {
    int x, y;
    bool valid;
  } cases[] = {{0, 0, true}, {9, 0, true}, {10, 0, false}, {-1, 0, false}, {0, 1, false},
               {1, 1, true}, {10, 1, true}, {2, 3, true}, {11, 3, true}, {12, 3, false},
               {5, 4, false}, {5, -1, false}};
  for (const Case& c : cases) EXPECT_EQ(valid_hex(c.x, c.y), c.valid) << c.x << "," << c.y;
}

TEST_F(HexMap, NormalizeMvrXYKeepsTheViewInsideTheMap) {
  map_create(10, 4);  // scrollable (0, -96, 266, 150), whole (-56, -96, 322, 150)
  // The view's size comes from dx and dy in edit mode and from idx and idy otherwise. In edit mode
  // the whole map rectangle is the limit, so x may reach 322 - 100 = 222 instead of 266 - 100 =
  // 166.
  struct Case {
    bool edit;
    int x, y, w, h;
    int ex, ey;
  } cases[] = {
      {false, 7, 0, 100, 100, 6, 0},       // odd x lowered before clamping
      {false, -40, -200, 100, 100, 0, -96},
      {false, 250, 100, 100, 100, 166, 50},
      {false, 11, 13, 99, 99, 10, 12},     // odd y lowered, odd size raised
      {false, 11, 13, 99, 139, 10, 10},    // height 140 reaches past 150
      {true, -40, -200, 100, 100, -40, -96},
      {true, 300, 100, 100, 100, 222, 50},
  };
  for (const Case& c : cases) {
    edit_mode = c.edit;
    // Clears the size of the case before, which may have been set in the other pair of fields.
    mvr = tmapviewrect{};
    mvr.x = c.x;
    mvr.y = c.y;
    (c.edit ? mvr.dx : mvr.idx) = std::uint16_t(c.w);
    (c.edit ? mvr.dy : mvr.idy) = std::uint16_t(c.h);
    const tmapviewrect r = NormalizeMvrXY();
    EXPECT_EQ(r.x, c.ex) << c.x << "," << c.y;
    EXPECT_EQ(r.y, c.ey) << c.x << "," << c.y;
  }
  // edit_mode is still true from the last case, yet idy is made even too: both pairs of sizes are
  // rounded up in either mode.
  mvr.dx = 7;
  mvr.idy = 9;
  NormalizeMvrXY();
  EXPECT_EQ(mvr.dx, 8);
  EXPECT_EQ(mvr.idy, 10);
  EXPECT_EQ(mvr2rect(), (TRect{mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy}));
}

TEST_F(HexMap, NormalizeMvrXYWithoutAMapChangesNothing) {
  // An odd value, which would become 6 if the view were adjusted.
  mvr.x = 7;
  NormalizeMvrXY();
  EXPECT_EQ(mvr.x, 7);
}

TEST(HexMapSearchArrays, StartWithTheSentinelAndEmptyMarks) {
  UPEMikroSearchInit();
  EXPECT_EQ(PQ_count, 0);
  EXPECT_EQ(ListCount, 0);
  // Slot 0 holds the sentinel while PQ_count is 0, so it does not count as an entry.
  EXPECT_EQ(PQ[0].fval, -2147483647);
  EXPECT_EQ(mark[0][0].direction, 255);
  // The column comes first here, unlike in hexes[y][x]. 520 and 399 are the last column and row a
  // map can have.
  EXPECT_EQ(mark[520][399].f, -1);
  EXPECT_EQ(mark[260][100].g, -1);
  EXPECT_EQ(mark[260][100].index, -1);
}

}  // namespace
