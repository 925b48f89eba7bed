// Movement-cost tables, hex classes, cost queries and try-drive tests.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "world/umikrodata.h"
#include "world/umikrodata_grass.h"

namespace {

using namespace world;

// Turns hand-set terrain, grass, slopes and obstacles into movement costs and compares them with
// worked values. mikrodat_init fills the cost tables, nastav_vsechno derives people and vehicle
// classes per hex from nodes and hexes, and the query functions look those classes up, with the
// zkus_jet tests adding -1 for an occupied target. These steps share globals such as map, hexes,
// nodes, nartab and movement_costs, so the fixture builds and clears them around its tests. A test
// that changes teren, grass or obstacles must recompute before it reads a class, while slopes for
// people, units and nartab for people are read at query time.
void reset_nartab() {
  for (int k = 1; k <= 20; ++k) nartab[k] = kStartNartab[k - 1];
}

// A 24 x 20 map of bare flat ground of kind 1 (grass height 0, lying flat).
class CostsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::assertions_enabled = true;
    foundation::init_rand(77);
    reset_nartab();
    mikrodat_init();
    map_create(24, 20);
    // The node bounds belong to the map, so this has to follow map_create. Zero in both grass
    // fields gives people class 0, the base that the expected cost of 25 rests on.
    for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
      for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
        nodes[ny][nx].trava1 = 0;
        nodes[ny][nx].trava2 = 0;
      }
  }
  void TearDown() override {
    // Tests hang units and obstacles from their own stack into the hexes, and those objects are
    // gone by now. The pointers are cleared while the map still exists, before map_kill could meet
    // them.
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
        hexes[y][x].jedn = nullptr;
        hexes[y][x].prek = nullptr;
      }
    map_kill(map);
    movement_costs = MovementCosts{};
    defenviroments.enviroments[1].destroy = false;
    reset_nartab();
    last_info = 0;
  }
  // Writes the centre node of the hex and the nodes around it. Hex (12, 10) has its centre at node
  // (2*12 - 10 + 1, 12 + 10 + 1) = (15, 23). There is no bounds check, so the caller must stay off
  // the map's rim.
  static void set_hex_grass(std::int32_t x, std::int32_t y, std::uint8_t t1, std::uint8_t t2) {
    std::int32_t cx = 2 * x - y + 1, cy = x + y + 1;
    for (int d = 0; d <= 6; ++d) {
      nodes[cy + dyn[d]][cx + dxn[d]].trava1 = t1;
      nodes[cy + dyn[d]][cx + dxn[d]].trava2 = t2;
    }
  }
  static constexpr std::int32_t X = 12, Y = 10;  // a hex well inside the map
};

// Exact halves tell the rounding apart: 32.5 must go down to 32 while 17.5 goes up to 18, so
// rounding halves upwards would fail here.
TEST(CostTables, GiveTheSpecifiedValuesWithHalvesToEven) {
  mikrodat_init();
  // svah is 8 times the slope class plus the rising direction, so 9 is class 1 rising in direction
  // 1. cls is the grass height plus 16 times the grass class, so 63 is height 15 with class 3.
  struct Case {
    int j, svah, cls;
    std::uint16_t cost;
  };
  const std::vector<Case> people = {
      {0, 0, 0, 25},   {5, 0, 0, 25},  {2, 0, 63, 48},  // 47.5 -> 48
      {0, 8, 0, 32},                                    // slope 1 straight uphill: 32.5 -> 32
      {3, 8, 0, 18},                                    // straight downhill: 17.5 -> 18
      {1, 8, 0, 30},   {2, 8, 0, 25},  {0, 9, 0, 30},   // one off uphill (12) and downhill (10)
      {0, 32, 63, 114},                                 // class 4 uphill, upright tall grass
      {0, 40, 0, 0},   {4, 48, 63, 0},                  // slope classes 5 and 6
      {0, 0, 64, 0},                                    // impassable people class
      {0, 6, 0, 0},    {0, 14, 10, 0},                  // slope direction 6 stays unwritten
  };
  for (const Case& c : people)
    EXPECT_EQ(tab_narocnost_lidi_na_svahu[c.j][c.svah][c.cls], c.cost)
        << "j " << c.j << " svah " << c.svah << " class " << c.cls;

  // cls is 64 times a slope class plus four times the average ground value: 64 * 5 + 4 is slope
  // class 5 on ground of value 1.
  struct VCase {
    int t, cls;
    std::uint16_t cost;
  };
  const std::vector<VCase> vehicles = {
      {1, 4, 25},         {1, 7, 44},  // 43.75 -> 44
      {2, 64 + 4, 28},                 // 27.5 -> 28
      {6, 128 + 4, 42},                // 42.5 -> 42
      {2, 64 * 5 + 4, 38},             // 37.5 -> 38
      {1, 64 * 5 + 4, 0}, {7, 64 * 18 + 20, 0},
      {9, 64 * 10 + 20, 125},          {1, 1216, 0},
      {1, 0, 0},          {1, 21, 0},  // averages 0 and 21 are never written
  };
  for (const VCase& c : vehicles)
    EXPECT_EQ(tab_narocnost_pro_auta[c.t][c.cls], c.cost) << "type " << c.t << " class " << c.cls;
  // This test runs without the fixture, so no TearDown drops the tables it filled.
  movement_costs = MovementCosts{};
}

TEST_F(CostsTest, BareFlatGroundCostsTwentyFive) {
  nastav_vsechno();
  const thex& h = hexes[Y][X];
  EXPECT_EQ(h.typ, 1);
  EXPECT_EQ(h.blokovano, 0);
  EXPECT_EQ(h.terenprolidi, 0);
  for (int d = 0; d < 6; ++d) {
    EXPECT_EQ(narocnost_hexu_pro_cloveka(X, Y, d), 25);
    EXPECT_EQ(h.terenproauta[d], 4);
    // The vehicle query takes the hex being left, the people query the hex being entered. Stepping
    // back by dxh and dyh makes both price the move into (X, Y).
    EXPECT_EQ(narocnost_hexu_pro_auto(X - dxh[d], Y - dyh[d], d, movement_Wheeled), 25);
  }
  EXPECT_EQ(h.terenproauta[6], 4);
}

// The rim gets typ 4 with blokovano 10, the ring inside it typ 2 with blokovano 2. The value 2 is
// already enough to block the vehicle class, so vehicles stop one hex before the rim.
TEST_F(CostsTest, BorderRingsBlockVehicles) {
  nastav_vsechno();
  EXPECT_EQ(hexes[0][map->hminx[0]].typ, 4);
  EXPECT_EQ(hexes[0][map->hminx[0]].blokovano, 10);
  EXPECT_EQ(hexes[1][map->hminx[1] + 3].typ, 2);
  EXPECT_EQ(hexes[1][map->hminx[1] + 3].blokovano, 2);
  EXPECT_EQ(hexes[Y][map->hminx[Y] + 1].typ, 2);
  EXPECT_EQ(hexes[Y][map->hminx[Y] + 1].terenproauta[6], kVehicleBlocked);
}

TEST_F(CostsTest, UprightTallGrassCostsFortyEight) {
  set_hex_grass(X, Y, 15, 255);
  nastav_vsechno();
  EXPECT_EQ(hexes[Y][X].terenprolidi, 63);
  for (int d = 0; d < 6; ++d) EXPECT_EQ(narocnost_hexu_pro_cloveka(X, Y, d), 48);
}

TEST_F(CostsTest, PeopleClassAveragesTheSevenNodesWithTheCentreTripled) {
  std::int32_t cx = 2 * X - Y + 1, cy = X + Y + 1;
  nodes[cy][cx].trava1 = 9;       // 3 x 9 = 27
  nodes[cy][cx].trava2 = 0xC0;    // class 3 x 3 = 9
  nodes[cy + dyn[0]][cx + dxn[0]].trava1 = 0xF0 | 8;  // high bits are not height
  nastav_vsechno();
  // The weights add up to 3 + 6 = 9. Height is 35 / 9 = 3 and the grass class 9 / 9 = 1, giving 3
  // + 16 = 19. Had the high bits of 0xF8 counted as height, the average would be 30.
  EXPECT_EQ(hexes[Y][X].terenprolidi, (27 + 8) / 9 + 16 * (9 / 9));
}

TEST_F(CostsTest, SlopesChangeThePeopleCostByDirection) {
  nastav_vsechno();
  // Set after the classes were computed and still effective, because the people query reads svah
  // itself.
  hexes[Y][X].svah = 8 + 0;  // class 1, rising in direction 0
  EXPECT_EQ(narocnost_hexu_pro_cloveka(X, Y, 0), 32);
  EXPECT_EQ(narocnost_hexu_pro_cloveka(X, Y, 3), 18);
  // 40 and 43 are slope class 5, 48 is class 6. Both are closed in the six directions, downhill
  // included.
  for (std::uint8_t svah : {std::uint8_t(40), std::uint8_t(43), std::uint8_t(48)}) {
    hexes[Y][X].svah = svah;
    for (int d = 0; d < 6; ++d) EXPECT_EQ(narocnost_hexu_pro_cloveka(X, Y, d), 0) << int(svah);
  }
  // No single rising direction: costs as straight uphill on its class.
  hexes[Y][X].svah = 8 + 6;
  // The cost table holds 0 for rising direction 6, so the query has to substitute the uphill cost:
  // 32 for class 1. For 54, which is class 6, it stays 0.
  EXPECT_EQ(zkus_jet1(nullptr, X, Y, 6), 32);
  hexes[Y][X].svah = 54;
  EXPECT_EQ(zkus_jet1(nullptr, X, Y, 6), 0);
}

TEST_F(CostsTest, VehicleSlopeClassFollowsTheRisingDirection) {
  // Unlike the people cost, the vehicle class bakes the slope in, so svah must be set before
  // nastav_vsechno. With k = 2 the four slope classes below are 3, 4, 13 and 12.
  hexes[Y][X].svah = 8 * 2 + 0;  // class 2 rising in direction 0
  nastav_vsechno();
  const thex& h = hexes[Y][X];
  EXPECT_EQ(h.terenproauta[0], 64 * 3 + 4);          // straight uphill: 2k - 1
  EXPECT_EQ(h.terenproauta[1], 64 * 4 + 4);          // one off: 2k
  EXPECT_EQ(h.terenproauta[2], 64 * (4 + 9) + 4);    // downhill side: 2k + 9
  EXPECT_EQ(h.terenproauta[3], 64 * (3 + 9) + 4);    // straight downhill
  // Standing: only the neighbours' slopes count.
  EXPECT_EQ(h.terenproauta[6], 4);
  // Seen from (X, Y + 1) the sloped hex lies in direction 0, the way it rises, so standing there
  // rates as straight uphill: 64 * 3 + 4 = 196.
  EXPECT_EQ(hexes[Y + 1][X].terenproauta[6], 64 * 3 + 4);
}

TEST_F(CostsTest, ImpassableGroundBlocksPeopleAndTheVehicleClassesAround) {
  hexes[Y][X].teren = 4;
  nastav_vsechno();
  EXPECT_EQ(hexes[Y][X].terenprolidi, kPeopleBlocked);
  EXPECT_EQ(narocnost_hexu_pro_cloveka(X, Y, 0), 0);
  // A vehicle class covers a hex and its neighbours, so one impassable hex closes all seven
  // directions of the seven hexes around it.
  for (int i = 0; i <= 6; ++i) {
    const thex& n = hexes[Y + dyh[i]][X + dxh[i]];
    for (int d = 0; d <= 6; ++d) EXPECT_EQ(n.terenproauta[d], kVehicleBlocked);
  }
  EXPECT_EQ(narocnost_hexu_pro_auto(X, Y + 1, 0, movement_Wheeled), 0);
  EXPECT_EQ(narocnost_hexu_pro_auto(X, Y + 1, 0, movement_Hover), 25);
  // A hover vehicle next to water pays 50 unless a neighbour is taken.
  EXPECT_EQ(narocnost_hexu_pro_auto(X, Y + 2, 0, movement_Hover), 50);
  TKQHuman someone;
  // (X + 1, Y + 2) touches the entered hex (X, Y + 1) without being it; that is enough to turn 50
  // into 0.
  hexes[Y + 2][X + 1].jedn = &someone;
  EXPECT_EQ(narocnost_hexu_pro_auto(X, Y + 2, 0, movement_Hover), 0);
}

TEST_F(CostsTest, TerrainAverageOfMixedGroundRoundsToEven) {
  hexes[Y][X].teren = 8;  // nartab 3
  hexes[Y - 1][X].teren = 8;
  hexes[Y + 1][X].teren = 8;
  nastav_vsechno();
  // Three hexes of value 3 and four of value 1 sum to 13, and 4 * 13 / 7 truncates to class 7. The
  // wheeled cost is then 25 * 7 / 4 = 43.75, rounded to 44.
  EXPECT_EQ(hexes[Y][X].terenproauta[6], 4 * 13 / 7);
  EXPECT_EQ(narocnost_hexu_pro_auto(X, Y, 6, movement_Wheeled), 44);
  // The ground multiplier applies to people at query time.
  EXPECT_EQ(narocnost_hexu_pro_cloveka(X, Y, 0), 75);
  // No recomputation follows: people pay 25 times the current nartab value, so 75 drops to 25 at
  // once.
  nartab[8] = 1;
  EXPECT_EQ(narocnost_hexu_pro_cloveka(X, Y, 0), 25);
}

TEST_F(CostsTest, HexNextToATreeBlocksVehiclesButNotBulldozers) {
  tprekazka tree;
  // sada selects the enviroments record whose destroy flag says whether the obstacle can be
  // cleared.
  tree.sada = 1;
  hexes[Y - 1][X].prek = &tree;
  nastav_vsechno();
  const std::int32_t sx = X, sy = Y + 1;  // entering (X, Y) in direction 0
  EXPECT_EQ(hexes[Y - 1][X].blokovano, 10);
  EXPECT_EQ(hexes[Y][X].blokovano, 2);
  EXPECT_EQ(narocnost_hexu_pro_cloveka(X, Y, 0), 25);
  EXPECT_EQ(narocnost_hexu_pro_cloveka(X, Y - 1, 0), 0);
  EXPECT_EQ(narocnost_hexu_pro_auto(sx, sy, 0, movement_Wheeled), 0);
  // An indestructible tree: nothing clears the way.
  EXPECT_EQ(narocnost_hexu_pro_buldozer(nullptr, sx, sy, 0, 0, movement_Tracked), 0);
  EXPECT_EQ(narocnost_hexu_pro_behemoth(nullptr, sx, sy, 0, movement_Behemoth), 0);
  // The flag is read at query time, so the blocking classes need no renewal.
  defenviroments.enviroments[1].destroy = true;
  EXPECT_EQ(narocnost_hexu_pro_buldozer(nullptr, sx, sy, 0, 0, movement_Tracked), 35);
  EXPECT_EQ(narocnost_hexu_pro_buldozer(nullptr, sx, sy, 0, 2, movement_Tracked), 50);
  EXPECT_EQ(narocnost_hexu_pro_buldozer(nullptr, X, Y, 6, 2, movement_Tracked), 35);
  EXPECT_EQ(narocnost_hexu_pro_behemoth(nullptr, sx, sy, 0, movement_Behemoth), 75);
  // The tree's own hex.
  EXPECT_EQ(narocnost_hexu_pro_buldozer(nullptr, X, Y, 0, 0, movement_Tracked), 25);
  // Unblocked hexes cost as for any vehicle.
  EXPECT_EQ(narocnost_hexu_pro_buldozer(nullptr, X + 4, Y + 4, 0, 0, movement_Tracked), 25);
}

TEST_F(CostsTest, SimpleCostPicksTheRuleBySizeAndKind) {
  nastav_vsechno();
  TKQHuman man;
  man.velikost = 1;
  EXPECT_EQ(narocnost_simple(&man, X, Y, 6), 25);
  TKQVehicle car;
  car.FTyp = typ_vehicle;
  car.velikost = 3;
  car.typ_pohybu = movement_Wheeled;
  EXPECT_EQ(narocnost_simple(&car, X, Y, 2), 25);
  car.typ_pohybu = movement_Hover;
  EXPECT_EQ(narocnost_simple(&car, X, Y, 2), 25);
  // Size 3 paid 25 on this same free ground, so the 0 comes from the size and not from the
  // terrain.
  car.velikost = 6;
  EXPECT_EQ(narocnost_simple(&car, X, Y, 2), 0);
}

TEST_F(CostsTest, TryDriveTestsAnswerImpassableOccupiedOrCost) {
  nastav_vsechno();
  TKQHuman someone;
  TKQVehicle car;
  car.FTyp = typ_vehicle;
  car.typ_pohybu = movement_Wheeled;
  EXPECT_EQ(zkus_jet1(nullptr, X, Y, 6), 25);
  EXPECT_EQ(zkus_jet1(nullptr, -1, Y, 0), 0);
  EXPECT_EQ(zkus_jet1(nullptr, X, 400, 0), 0);
  hexes[Y][X].jedn = &someone;
  EXPECT_EQ(zkus_jet1(nullptr, X, Y, 0), -1);
  hexes[Y][X].jedn = nullptr;

  EXPECT_EQ(zkus_jet7(&car, X, Y + 1, X, Y, 0), 25);
  EXPECT_EQ(zkus_jet10(&car, X, Y + 1, X, Y, 0), 25);
  // A nonzero okolni counts as occupied for zkus_jet7 although jedn is null here.
  hexes[Y][X].okolni = 4;
  EXPECT_EQ(zkus_jet7(&car, X, Y + 1, X, Y, 0), -1);
  hexes[Y][X].okolni = 0;
  // Off-map targets are impassable, with the checks compiled in or not.
  for (bool checks : {true, false}) {
    foundation::assertions_enabled = checks;
    EXPECT_EQ(zkus_jet7(&car, X, Y, 500, Y, 0), 0);
    EXPECT_EQ(zkus_jet7(&car, map->hminx[0], 0, map->hminx[0], 0, 0), 0);
    EXPECT_EQ(zkus_jet19(&car, X, Y, -3, -3, 6), 0);
  }
  foundation::assertions_enabled = true;
}

TEST_F(CostsTest, BehemothTryDriveCoversSevenHexes) {
  nastav_vsechno();
  TKQVehicle beast;
  beast.FTyp = typ_vehicle;
  beast.typ_pohybu = movement_Behemoth;
  EXPECT_EQ(zkus_jet19(&beast, X, Y, X, Y, 6), 25);
  TKQHuman someone;
  hexes[Y][X].jedn = &someone;  // the behemoth's own target
  EXPECT_EQ(zkus_jet19(&beast, X, Y, X, Y, 6), -1);
  hexes[Y - 1][X - 1].teren = 4;  // one of the seven becomes impassable
  nastav_vsechno();
  // The unit still stands on the target, so 0 rather than -1 shows that impassable ground takes
  // precedence over occupation.
  EXPECT_EQ(zkus_jet19(&beast, X, Y, X, Y, 6), 0);
}

TEST_F(CostsTest, VehicleCostOffTheMapFailsTheCheckOrAnswersZero) {
  nastav_vsechno();
  // Direction 0 from row 0 leads off the map. This query throws while assertions are on, whereas
  // the zkus_jet tests answer 0 in both modes.
  EXPECT_THROW(narocnost_hexu_pro_auto(map->hminx[0], 0, 0, movement_Wheeled), foundation::Exception);
  foundation::assertions_enabled = false;
  EXPECT_EQ(narocnost_hexu_pro_auto(map->hminx[0], 0, 0, movement_Wheeled), 0);
  foundation::assertions_enabled = true;
}

TEST_F(CostsTest, FreeHexNeedsPassableGroundWithoutObjectOrUnit) {
  nastav_vsechno();
  EXPECT_TRUE(free_hex(X, Y));
  EXPECT_FALSE(free_hex(-1, Y));
  hexes[Y][X].teren = 4;
  nastav_vsechno();
  EXPECT_FALSE(free_hex(X, Y));
  // While loading is set, free_hex accepts impassable ground. The flag is global and TearDown does
  // not touch it, so the test clears it itself.
  loading = true;
  EXPECT_TRUE(free_hex(X, Y));
  loading = false;
  TKQHuman someone;
  hexes[Y][X + 2].jedn = &someone;
  EXPECT_FALSE(free_hex(X + 2, Y));
}

TEST(CostPhases, CountPhasesByTruncatingDivision) {
  struct Case {
    std::uint16_t speed, cost, phases;
  };
  // Taking 7.5 * cost / speed and cutting the fraction reproduces the rows: 187.5 / 10 gives 18,
  // 15 / 3 gives 5. Zero speed or zero cost answers 1 instead of dividing.
  for (const Case& c : {Case{0, 100, 1}, Case{10, 25, 18}, Case{7, 1, 1}, Case{5, 0, 1},
                        Case{3, 2, 5}})
    EXPECT_EQ(pocet_fazi(c.speed, c.cost), c.phases) << c.speed << " " << c.cost;
}

TEST_F(CostsTest, InfoNumbersShowTheChosenMode) {
  nastav_vsechno();
  hexes[Y][X].blokovano = 7;
  nastav_infocisla(-1, 0);  // the last mode is 0 at start
  EXPECT_EQ(hexes[Y][X].infocislo, 7);
  TKQHuman someone;
  someone.cislo = 9;
  someone.xs = X;
  someone.ys = Y;
  hexes[Y][X].jedn = &someone;
  hexes[Y][X + 1].jedn = &someone;
  // Mode 4 shows the unit's number, negated on the hex that matches its xs and ys, so a unit
  // spread over several hexes reveals its base.
  nastav_infocisla(4, 0);
  EXPECT_EQ(hexes[Y][X].infocislo, -9);
  EXPECT_EQ(hexes[Y][X + 1].infocislo, 9);
  nastav_infocisla(7, 0);
  EXPECT_EQ(hexes[Y + 3][X].infocislo, 25);
  // The skipped call still stores 15 in last_info, so the next call with -1 runs mode 15 again,
  // now with direction 6, and overwrites the 25.
  nastav_infocisla(15, 2);  // mode 15 writes only for direction 6
  EXPECT_EQ(hexes[Y + 3][X].infocislo, 25);
  nastav_infocisla(-1, 6);
  EXPECT_EQ(hexes[Y + 3][X].infocislo, 0);
  EXPECT_EQ(last_info, 15);
  nastav_infocisla(5, 0);  // no search yet: 0 everywhere
  EXPECT_EQ(hexes[Y + 3][X].infocislo, 0);

  // The search arrays must exist before at and at7 can index into them.
  search.allocate();
  search.goals1[tsearch::at(X, Y)] = 2;
  search.map1[tsearch::at(X, Y)] = 10;
  search.map1[tsearch::at(X + 1, Y)] = 7;
  search.goals1[tsearch::at(X + 2, Y)] = 3;
  search.map7[tsearch::at7(X, Y, 4)] = 12;
  nastav_infocisla(5, 0);
  // Goals make the number negative: cost 10 with goal value 2 gives -20. Without a goal the plain
  // cost 7 shows, and a goal value of 3 without a cost gives -16.
  EXPECT_EQ(hexes[Y][X].infocislo, -10 - 5 * 2);
  EXPECT_EQ(hexes[Y][X + 1].infocislo, 7);
  EXPECT_EQ(hexes[Y][X + 2].infocislo, -5 * 3 - 1);
  // Direction 6 finds the 12 although it was stored under direction 4.
  nastav_infocisla(6, 6);
  EXPECT_EQ(hexes[Y][X].infocislo, 12);
  nastav_infocisla(14, 0);
  EXPECT_EQ(hexes[Y][X].infocislo, 1);
  EXPECT_EQ(hexes[Y][X + 1].infocislo, 0);
  // search is global and not reset by TearDown, so a later test would otherwise start with these
  // goals.
  search = tsearch{};
}

TEST_F(CostsTest, InitInstallsTheModuleBehindTheSeam) {
  hexes[Y][X].teren = 4;
  call_nastav_vsechno();
  EXPECT_EQ(hexes[Y][X].terenprolidi, kPeopleBlocked);
  EXPECT_EQ(call_zkus_jet1(nullptr, X, Y, 6), 0);
  // Three hexes away from the impassable one, beyond the single ring it blocks, so the plain 25
  // remains.
  EXPECT_EQ(call_narocnost_hexu_pro_auto(X, Y + 3, 6, movement_Wheeled), 25);
}

TEST_F(CostsTest, CircleRenewalReachesOneRingFurtherForVehicles) {
  nastav_vsechno();
  for (std::int32_t y = Y - 4; y <= Y + 4; ++y)
    for (std::int32_t x = X - 4; x <= X + 4; ++x) hexes[y][x].teren = 8;
  // A vehicle class averages over the neighbours, so changes in ring 1 reach ring 2 and the pass
  // must go one ring past the radius. Ring 3 keeps its old 4 although its terrain has changed as
  // well.
  spocti_narocnosti_v_kruhu(X, Y, 1);
  EXPECT_EQ(hexes[Y][X].terenproauta[6], 12);
  EXPECT_EQ(hexes[Y][X + 1].terenproauta[6], 12);
  EXPECT_EQ(hexes[Y][X + 2].terenproauta[6], 12);  // ring 2: vehicles only
  EXPECT_EQ(hexes[Y][X + 3].terenproauta[6], 4);   // ring 3: untouched
  set_hex_grass(X + 2, Y, 15, 255);
  spocti_narocnosti_v_kruhu(X, Y, 1);
  EXPECT_EQ(hexes[Y][X + 2].terenprolidi, 0);  // people pass stops at ring 1
}

// The circle renewal keeps the classes it computed with their inputs and
// reuses them while the inputs stay: after random changes of terrain,
// slopes, blocking, grass and foreign writes of the classes, every class
// it leaves equals a plain recomputation.
TEST_F(CostsTest, CircleRenewalMatchesPlainClassesAfterRandomChanges) {
  nastav_vsechno();
  nartab[7] = 20000;  // a terrain whose inputs are not kept
  // The fixed seed repeats the same sequence of changes, so a failing round can be run again.
  std::mt19937 rng(5);
  const auto any_hex = [&](std::int32_t& x, std::int32_t& y) {
    y = std::uniform_int_distribution<std::int32_t>(map->hminy, map->hmaxy)(rng);
    x = std::uniform_int_distribution<std::int32_t>(map->hminx[y], map->hmaxx[y])(rng);
  };
  int compared = 0;
  for (int round = 0; round < 600; ++round) {
    for (int k = 0; k < 3; ++k) {
      std::int32_t x = 0, y = 0;
      any_hex(x, y);
      thex& h = hexes[y][x];
      switch (rng() % 6) {
        case 0: h.teren = std::uint8_t(1 + rng() % 20); break;
        case 1: h.svah = std::uint8_t(rng() % 56); break;
        case 2: h.blokovano = std::uint8_t(rng() % 16); break;
        // Overwrites a class while its inputs stay the same. Matching inputs alone must therefore
        // not be taken as proof that the stored class still holds.
        case 3: h.terenproauta[rng() % 7] = std::uint16_t(rng() % 1200); break;
        case 4:
          // Rim hexes are skipped because set_hex_grass also writes the nodes around the centre.
          if (y > map->hminy && y < map->hmaxy && x > map->hminx[y] && x < map->hmaxx[y])
            set_hex_grass(x, y, std::uint8_t(rng() % 16), std::uint8_t(rng() % 256));
          break;
        default: break;  // nothing changes: the kept classes serve
      }
    }
    std::int32_t cx = 0, cy = 0;
    any_hex(cx, cy);
    const std::int32_t r = 1 + std::int32_t(rng() % 3);
    spocti_narocnosti_v_kruhu(cx, cy, r);
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
        // Only hexes within r + 1 were renewed; those further out may hold stale classes from the
        // random changes.
        if (vzdalenost(x, y, cx, cy) > r + 1) continue;
        // spocti_teren_pro_auta writes into the same field, so the renewed classes are copied
        // before the recomputation replaces them.
        std::array<std::uint16_t, 7> left{};
        for (int d = 0; d < 7; ++d) left[std::size_t(d)] = hexes[y][x].terenproauta[std::size_t(d)];
        for (int d = 0; d < 7; ++d) {
          spocti_teren_pro_auta(x, y, d);
          ASSERT_EQ(left[std::size_t(d)], hexes[y][x].terenproauta[std::size_t(d)])
              << "round " << round << " hex " << x << "," << y << " direction " << d;
        }
        ++compared;
      }
  }
  // Guards against a loop that compares next to nothing. A radius 1 circle well inside the map
  // yields 1 + 6 + 12 = 19 hexes, while 5000 over 600 rounds asks for little more than 8.
  EXPECT_GT(compared, 5000);
}

}  // namespace
