/*
 * Checks how hex heights become slopes, node heights and light, and how changed hexes are
 * collected. Most tests write vyska2, run uprav_mapu_bez_zmeny_vysek and read the results back
 * from hexes and nodes; others call a single step to isolate it. A slope is stored as steepness *
 * 8 + direction, with 6 for no direction. The change list and the movement cost hook are globals,
 * so the fixture resets them after each test.
 */
#include "world/utxtmap.h"

#include <gtest/gtest.h>

#include "foundation/urandom.h"
#include "world/hexgeom_costs.h"

namespace {

using namespace world;

class Heights : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::init_rand(7);
    map_create(12, 12);
    ClearHexChangeList();
  }
  void TearDown() override {
    map_kill(map);
    ClearHexChangeList();
    movement_costs = MovementCosts{};
  }
  static void fill(std::uint8_t h) {
    for (int y = map->hminy; y <= map->hmaxy; ++y)
      for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].vyska2 = h;
  }
  static std::uint8_t svah(int x, int y) { return hexes[y][x].svah; }
  // Row x + y + 1 and column 2x - y + 1: hex (6, 6) has its centre at nodes[13][7].
  static tnode& centre(int x, int y) { return nodes[x + y + 1][2 * x - y + 1]; }
};

TEST_F(Heights, FlatMapIsLevelAndUnlit) {
  fill(5);
  uprav_mapu_bez_zmeny_vysek();
  for (int y = map->hminy; y <= map->hmaxy; ++y)
    for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      EXPECT_EQ(svah(x, y), 0);
      EXPECT_EQ(centre(x, y).vyska, 10);
      for (int n = 0; n < 6; ++n) {
        const tnode& c = nodes[x + y + 1 + dyn[n]][2 * x - y + 1 + dxn[n]];
        EXPECT_EQ(c.vyska, 10);
      }
    }
  for (int ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (int nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
      EXPECT_EQ(nodes[ny][nx].svetlost, 0);
      EXPECT_EQ(nodes[ny][nx].svetlost2, 0);
    }
}

TEST_F(Heights, RaisedHexSlopesItsNeighboursTowardIt) {
  hexes[6][6].vyska2 = 2;
  uprav_mapu_bez_zmeny_vysek();
  EXPECT_EQ(svah(6, 6), 0);
  for (int j = 0; j < 6; ++j) {
    const int x = 6 + dxh[j], y = 6 + dyh[j];
    // The neighbour in direction j climbs back towards the raised hex, so it gets the opposite
    // direction. Neighbour 1, at (7, 6), holds 2 * 8 + 4 = 20.
    EXPECT_EQ(svah(x, y), 2 * 8 + (j + 3) % 6) << "neighbour " << j;
  }
  EXPECT_EQ(svah(6, 3), 0);
  // Node heights: the centre twice its own height, the corners twice the
  // highest of the three hexes meeting there.
  EXPECT_EQ(centre(6, 6).vyska, 4);
  for (int n = 0; n < 6; ++n) EXPECT_EQ(nodes[13 + dyn[n]][7 + dxn[n]].vyska, 4);
  EXPECT_EQ(centre(7, 6).vyska, 2);  // max(2 * 0, 0 + 2)
  EXPECT_EQ(centre(9, 6).vyska, 0);
}

TEST_F(Heights, SlopeDirectionCases) {
  // Steepness is the height difference, but not above 6, so 9 and 40 both give 6. Direction 1 is
  // the hex to the right and 0 is (6, 5).
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, int>> raised;  // x, y, height around (6, 6)
    int expect;
  } cases[] = {
      // Higher neighbours on opposite sides: no direction of its own, and its
      // decided neighbours all point different ways.
      {"between two", {{7, 6, 3}, {5, 6, 3}}, 3 * 8 + 6},
      {"one step up", {{7, 6, 1}}, 1 * 8 + 1},
      {"nine lower", {{7, 6, 9}}, 6 * 8 + 1},
      {"cliff of 40", {{6, 5, 40}}, 6 * 8 + 0},
  };
  for (const Case& c : cases) {
    // Levels the map again, otherwise hexes raised by the case before would still count.
    fill(0);
    for (auto [x, y, h] : c.raised) hexes[y][x].vyska2 = std::uint8_t(h);
    uprav_mapu_bez_zmeny_vysek();
    EXPECT_EQ(svah(6, 6), c.expect) << c.what;
  }
}

TEST_F(Heights, UndecidedHexFollowsTwoAgreeingNeighbours) {
  // All heights level, so the direct pass decides nothing; two neighbours
  // already rising in direction 2 give the undecided hex their direction.
  hexes[6][6].svah = 3 * 8 + 6;
  hexes[5][6].svah = 1 * 8 + 2;  // neighbour 0
  hexes[6][7].svah = 1 * 8 + 2;  // neighbour 1
  hexes[7][7].svah = 1 * 8 + 4;  // neighbour 2, alone
  urci_sklony_svahu();
  EXPECT_EQ(svah(6, 6), 3 * 8 + 2);

  // Undecided again, because the first call gave the hex a direction. The votes are now 2, 3 and
  // 4, one each.
  hexes[6][6].svah = 3 * 8 + 6;
  hexes[6][7].svah = 1 * 8 + 3;
  urci_sklony_svahu();
  EXPECT_EQ(svah(6, 6), 3 * 8 + 6);  // three different single votes
}

TEST_F(Heights, LightFollowsTheSlopeAroundANode) {
  const int nx = 12, ny = 12;
  struct Case {
    // Directions 0 and 2 add the height, 1 adds it twice; 3 and 5 subtract it, 4 twice. So height
    // 4 in direction 1 gives 8, and 200 in direction 2 is held at 127. svetlost is the coarse
    // value, within -3 to 3.
    int dir, height, svetlost2, svetlost;
  } cases[] = {{1, 4, 8, 3},   {4, 1, -2, -1}, {0, 1, 1, 0},
               {3, 3, -3, -1}, {2, 200, 127, 3}};
  for (const Case& c : cases) {
    for (int ny2 = map->nminy; ny2 <= map->nmaxy; ++ny2)
      for (int nx2 = map->nminx[ny2]; nx2 <= map->nmaxx[ny2]; ++nx2) nodes[ny2][nx2].vyska = 0;
    nodes[ny + dyn[c.dir]][nx + dxn[c.dir]].vyska = std::uint8_t(c.height);
    priprav_odstiny_travy_podle_vysek();
    EXPECT_EQ(nodes[ny][nx].svetlost2, c.svetlost2) << c.dir;
    EXPECT_EQ(nodes[ny][nx].svetlost, c.svetlost) << c.dir;
  }
  // The 200 in direction 2 is left from the last case: 200 - 2 * 255 - 255 = -565.
  nodes[ny + dyn[4]][nx + dxn[4]].vyska = 255;
  nodes[ny + dyn[5]][nx + dxn[5]].vyska = 255;
  priprav_odstiny_travy_podle_vysek();
  EXPECT_EQ(nodes[ny][nx].svetlost2, -128);  // 200 - 765 held in 8 bits
  EXPECT_EQ(nodes[ny][nx].svetlost, -3);
}

TEST_F(Heights, HighHexesSaturateTheNodeHeights) {
  // Twice 200 is 400, which must stop at 255; wrapping in the byte would give 144.
  hexes[6][6].vyska2 = 200;
  uprav_vysky_nodu_podle_vysek_hexu();
  EXPECT_EQ(centre(6, 6).vyska, 255);
  EXPECT_EQ(centre(7, 6).vyska, 200);  // 0 + 200
}

TEST_F(Heights, ChangedNodesListTheirHexesOnce) {
  uprav_vysky_nodu_podle_vysek_hexu();
  EXPECT_TRUE(HexChangeList.empty());  // all nodes already 0
  hexes[6][6].vyska2 = 1;
  uprav_vysky_nodu_podle_vysek_hexu();
  // Every hex whose centre or corners rose: the raised hex and its six
  // neighbours, each once.
  EXPECT_EQ(HexChangeList.size(), 7u);
  for (std::size_t i = 0; i < HexChangeList.size(); ++i)
    for (std::size_t k = i + 1; k < HexChangeList.size(); ++k)
      EXPECT_FALSE(CoordIsSame(HexChangeList[i], HexChangeList[k].X, HexChangeList[k].Y));
}

TEST_F(Heights, ChangeListTakesDuplicatesOnlyWithoutTestOrWhenLong) {
  AddToHexChangeList(3, 4, false);
  AddToHexChangeList(3, 4, false);
  EXPECT_EQ(HexChangeList.size(), 1u);
  AddToHexChangeList(3, 4, true);
  EXPECT_EQ(HexChangeList.size(), 2u);
  // Coordinates off the map are listed too, and their repeat is still recognised.
  AddToHexChangeList(-7, 900, false);  // outside the hex array
  AddToHexChangeList(-7, 900, false);
  EXPECT_EQ(HexChangeList.size(), 3u);
  ClearHexChangeList();
  EXPECT_TRUE(HexChangeList.empty());
  // The same hex can be listed again after a clear, so clearing must also forget what was listed.
  AddToHexChangeList(3, 4, false);
  EXPECT_EQ(HexChangeList.size(), 1u);
  // Fills the list with distinct hexes; (3, 4) comes up again at i = 1503 and is dropped. At 10000
  // entries the duplicate test no longer applies, so the next (3, 4) is added.
  for (int i = 0; HexChangeList.size() < 10000; ++i) AddToHexChangeList(i % 500, 1 + i / 500, false);
  AddToHexChangeList(3, 4, false);
  EXPECT_EQ(HexChangeList.size(), 10001u);
}

TEST_F(Heights, ShadeResetClearsOnlyDarkNodes) {
  tnode& a = centre(3, 3);
  tnode& b = centre(4, 3);
  // Shades are random from -1 to 1 on a new map, so the two nodes are set by hand.
  a.odstin = -1;
  b.odstin = 1;
  zrus_spodni_cast_palety_travy_protoze_ted_je_tam_cerno_po_vybuchu_coz_drive_nebylo_takze_by_to_delalo_bordel();
  EXPECT_EQ(a.odstin, 0);
  EXPECT_EQ(b.odstin, 1);
  for (int ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (int nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) EXPECT_GE(nodes[ny][nx].odstin, 0);
}

std::uint8_t g_svah_seen_by_costs = 0;

TEST_F(Heights, MovementCostsRunLastOnTheFinishedTerrain) {
  hexes[6][6].vyska2 = 2;
  // Zeroed first, so a hook that is not called fails the test. The hook notes the slope of (7, 6)
  // as it stands when it runs: 20 is the finished value.
  g_svah_seen_by_costs = 0;
  movement_costs.nastav_vsechno = [] { g_svah_seen_by_costs = hexes[6][7].svah; };
  uprav_mapu_bez_zmeny_vysek();
  EXPECT_EQ(g_svah_seen_by_costs, 2 * 8 + 4);
}

}  // namespace
