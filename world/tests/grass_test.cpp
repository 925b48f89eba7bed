// Grass trampling, grazing, destroying, shading and recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/umikrodata.h"
#include "world/umikrodata_grass.h"

namespace {

using namespace world;

// Each test gets a fresh 24 x 20 map built from a fixed seed, so the random parts of a new map and
// of the grass code repeat from run to run. The tests also edit globals that outlive the map,
// which is why TearDown puts the movement costs and chassis 1 back to their defaults.
class GrassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::assertions_enabled = true;
    // Seeding comes before map_create because a new map draws its node shades from the random
    // stream.
    foundation::init_rand(31);
    mikrodat_init();
    map_create(24, 20);
    druh_fogu = 2;  // no fog display: the fog of war sees every change at once
  }
  void TearDown() override {
    // Tests put local units on hexes, and those locals are already destroyed when TearDown runs.
    // The pointers would dangle, so they are cleared before the map is killed.
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].jedn = nullptr;
    map_kill(map);
    movement_costs = MovementCosts{};
    defvehicles.chassis[1] = tdefchassis{};
  }
  static std::pair<std::int32_t, std::int32_t> centre(std::int32_t x, std::int32_t y) {
    std::int32_t nx, ny;
    hex_to_node(x, y, nx, ny);
    return {nx, ny};
  }
  // d from 0 to 5 picks a corner and 6 the centre. The result is a reference into the live
  // lattice, so a test can write through it. Corners are shared: writing one changes what the
  // neighbouring hexes see.
  static tnode& node(std::int32_t x, std::int32_t y, int d) {
    auto [nx, ny] = centre(x, y);
    return nodes[ny + dyn[d]][nx + dxn[d]];
  }
  // Covers the valid nodes row by row and clears objektek too, so no change mark is left from
  // before. The common call fill_all(10, 255) gives amount 8 * 10 + 7 = 87 and upright 31.
  static void fill_all(std::uint8_t t1, std::uint8_t t2) {
    for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
      for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
        nodes[ny][nx].trava1 = t1;
        nodes[ny][nx].trava2 = t2;
        nodes[ny][nx].objektek = 0;
      }
  }
  static constexpr std::int32_t X = 12, Y = 10;
};

// The amount is seven bits split over two bytes: the low four bits of trava1 count eights and the
// low three bits of trava2 the rest, 127 at most. The high four bits of trava1 hold something else
// and must be masked out.
std::int32_t amount(const tnode& n) { return 8 * (n.trava1 & 15) + (n.trava2 & 7); }
// The upper five bits of trava2, so 0 (flat) to 31.
std::int32_t upright(const tnode& n) { return n.trava2 >> 3; }
// The fog of war took the node's change: its mark (bit 0 of objektek) is
// consumed and the fog's copy shows the grass as it is now (amount and
// uprightness class).
bool fog_has(const tnode& n) {
  // The mask 0xC0 keeps the top two bits of trava2, which is upright / 8. Upright 16 and 23
  // therefore count as the same class for the fog, while 24 begins the next one.
  return (n.objektek & 1) == 0 && n.ftrava1 == n.trava1 && (n.ftrava2 & 0xC0) == (n.trava2 & 0xC0);
}
// fog_has for the three own nodes of a hex.
bool fog_has_hex(std::int32_t x, std::int32_t y) {
  std::int32_t nx = 0, ny = 0;
  hex_to_node(x, y, nx, ny);
  // The centre and corners 0 and 1. Corners 2 to 5 are counted with neighbouring hexes, so this
  // way no node belongs to two hexes.
  for (int d : {6, 0, 1})
    if (!fog_has(nodes[ny + dyn[d]][nx + dxn[d]])) return false;
  return true;
}

TEST_F(GrassTest, NewMapNodeIsGrazedBareAndDoesNotRecover) {
  // A new node has amount 7 and upright 31. Grazing takes the centre down to 0 and corner 0 to 4,
  // while upright stays: 248 is 31 * 8 with no amount left.
  ukousni_travu(X, Y);
  EXPECT_EQ(node(X, Y, 6).trava2, 248);
  EXPECT_EQ(node(X, Y, 6).trava1, 0);
  EXPECT_EQ(amount(node(X, Y, 0)), 4);
  EXPECT_TRUE(fog_has(node(X, Y, 6)));
  // Upright 7 with amount 0. Where there is grass, the same call raises 7 to 8, as the recovery
  // tests below show.
  node(X, Y, 6).trava2 = 7 << 3;
  regeneruj_travu_hexu(X, Y, 0);
  EXPECT_EQ(upright(node(X, Y, 6)), 7);  // height 0: nothing stands up
}

TEST_F(GrassTest, PersonFlattensUprightGrassStepByStep) {
  fill_all(10, 255);
  TKQHuman man;
  man.FTyp = typ_human;
  // The centre loses 9 per step: 31, 22, 13, 4. A corner goes to 25 first and then loses 3 per
  // step, which fits a loss of 3 with the limit of 25 that the next test examines: 31 - 3 = 28 is
  // cut to 25, then 22 and 19.
  const std::vector<std::pair<int, int>> steps = {{22, 25}, {13, 22}, {4, 19}};
  std::int32_t expected_amount = 87;
  for (auto [centre_u, corner_u] : steps) {
    slapni_na_travu(&man, X, Y, 0);
    expected_amount -= 3;
    EXPECT_EQ(upright(node(X, Y, 6)), centre_u);
    EXPECT_EQ(amount(node(X, Y, 6)), expected_amount);
    for (int d = 0; d < 6; ++d) EXPECT_EQ(upright(node(X, Y, d)), corner_u) << d;
  }
  // The corner loses 3 over the three steps together, the centre 3 in each, ending at 78. With
  // upright 4 and 19 the hex's class weighs the centre three times: amounts (27 + 60) / 9 = 9,
  // upright classes 12 / 9 = 1, so 9 + 16 * 1 = 25.
  EXPECT_EQ(amount(node(X, Y, 2)), 87 - 3);
  EXPECT_EQ(node(X, Y, 6).trava1 >> 4, 0);
  // The people class of the hex and its ring is renewed.
  EXPECT_EQ(hexes[Y][X].terenprolidi, (3 * 9 + 6 * 10) / 9 + 16 * ((3 * 0 + 6 * 2) / 9));
}

TEST_F(GrassTest, FlatteningSnapsToTheLimitOrTwoBelowIt) {
  struct Case {
    int before, a, after;
  };
  // With limit 25, 31 - 5 = 26 is still above it and becomes 25, but 31 - 6 = 25 and 31 - 7 = 24
  // both become 23. 31 - 9 = 22 is already lower and stays. 3 - 9 stops at 0 instead of wrapping
  // in the unsigned field.
  const std::vector<Case> cases = {{31, 5, 25}, {31, 6, 23}, {31, 7, 23}, {31, 8, 23},
                                   {31, 9, 22}, {31, 4, 25}, {3, 9, 0},   {30, 3, 25}};
  auto [nx, ny] = centre(X, Y);
  for (const Case& c : cases) {
    // The low bits hold amount 5, which has to survive, since upright shares its byte with part of
    // the amount.
    nodes[ny][nx].trava2 = static_cast<std::uint8_t>((c.before << 3) | 5);
    poloz_travu(nx, ny, c.a, 25);
    EXPECT_EQ(upright(nodes[ny][nx]), c.after) << c.before << " - " << c.a;
    EXPECT_EQ(nodes[ny][nx].trava2 & 7, 5);
  }
  poloz_travu(-5, ny, 3, 25);  // outside the lattice: nothing
}

TEST_F(GrassTest, DestroyingBesideABuildingLeavesLessGrass) {
  struct Case {
    int amount, upright, left_amount, left_upright;
  };
  // Upright drops by 14 and stops at 0. Amounts 66 and 65 pin the boundary: above 65 the result is
  // a flat 40, from 65 down it is the amount less 30. So 66 keeps 40 although 65 keeps just 35.
  const std::vector<Case> cases = {{100, 31, 40, 17}, {66, 15, 40, 1},  {65, 31, 35, 17},
                                   {30, 31, 0, 17},   {127, 0, 40, 0}};
  // The building's reference hex lies in direction 1 of the hex.
  const int a = urci_smer(X, Y, X + 1, Y);
  ASSERT_EQ(a, 1);
  for (const Case& c : cases) {
    for (int d = 0; d <= 6; ++d) {
      tnode& n = node(X, Y, d);
      // The 3 in the high four bits is a marker that the partly destroyed nodes must keep. Amount
      // 100 is stored as 12 eights and 4, giving 0x3C here. The nodes are refilled for each case
      // because the call before changed them.
      n.trava1 = static_cast<std::uint8_t>(0x30 | (c.amount / 8));
      n.trava2 = static_cast<std::uint8_t>((c.upright << 3) | (c.amount % 8));
    }
    znic_travu_spec(X, Y, X + 1, Y);
    // The corner facing the building is cleared completely, marker and upright included. That
    // differs from znic_travu, which leaves trava2 at 255.
    EXPECT_EQ(node(X, Y, 1).trava1, 0);
    EXPECT_EQ(node(X, Y, 1).trava2, 0);
    // The two corners beside corner 1 and the centre get the partial loss.
    for (int d : {2, 0, 6}) {
      EXPECT_EQ(amount(node(X, Y, d)), c.left_amount) << c.amount << " node " << d;
      EXPECT_EQ(upright(node(X, Y, d)), c.left_upright) << c.upright;
      EXPECT_EQ(node(X, Y, d).trava1 >> 4, 3);
    }
    EXPECT_EQ(amount(node(X, Y, 4)), c.amount);  // the far nodes keep theirs
    EXPECT_TRUE(fog_has_hex(X, Y));
  }
}

TEST_F(GrassTest, DestroyingRestoresTheNewMapState) {
  // Neither byte matches the new map's 0 and 255, and the high four bits of trava1 are set, so a
  // node that was skipped or only partly reset would show.
  fill_all(0xAB, 0x11);
  znic_travu(X, Y);
  for (int d = 0; d <= 6; ++d) {
    EXPECT_EQ(node(X, Y, d).trava1, 0);
    EXPECT_EQ(node(X, Y, d).trava2, 255);
    EXPECT_EQ(node(X, Y, d).objektek, 0);
    EXPECT_TRUE(fog_has(node(X, Y, d)));
  }
  EXPECT_NO_THROW(znic_travu(-1, Y));  // off the map: nothing
}

TEST_F(GrassTest, ShadeIsSetWithARandomExtraStep) {
  auto [nx, ny] = centre(X, Y);
  for (int seed = 1; seed <= 20; ++seed) {
    foundation::init_rand(seed);
    // Draws the number that nastav_odstin_travy is about to use, then seeds again so that the
    // function gets the same one. 250 means shade 2 with a 50 in 100 chance of one more, hence 3
    // when r is below 50.
    const std::int32_t r = foundation::rand_velm(100);
    foundation::init_rand(seed);
    nastav_odstin_travy(nx, ny, 250);
    EXPECT_EQ(nodes[ny][nx].odstin, r < 50 ? 3 : 2);
    nastav_odstin_travy(nx, ny, -399);
    EXPECT_EQ(nodes[ny][nx].odstin, -3);
  }
  // Corner 2 is not one of the hex's own nodes and its starting shade is random, so it is
  // remembered rather than assumed. 300 has no remainder to draw for, so the three own nodes must
  // get exactly 3.
  const std::int8_t other = node(X, Y, 2).odstin;
  nastav_odstin_travy_hexu(X, Y, 300);
  EXPECT_EQ(node(X, Y, 6).odstin, 3);
  EXPECT_EQ(node(X, Y, 0).odstin, 3);
  EXPECT_EQ(node(X, Y, 1).odstin, 3);
  EXPECT_EQ(node(X, Y, 2).odstin, other);
}

TEST_F(GrassTest, ShadeIsOnlyLowered) {
  auto [nx, ny] = centre(X, Y);
  nodes[ny][nx].odstin = 0;
  zmen_odstin_travy(nx, ny, -150);
  EXPECT_EQ(nodes[ny][nx].odstin, -1);
  // The node is already darker than the -1 reached above, so the same call must not lighten it.
  nodes[ny][nx].odstin = -2;
  nodes[ny][nx].objektek = 0;
  zmen_odstin_travy(nx, ny, -150);
  EXPECT_EQ(nodes[ny][nx].odstin, -2);
  EXPECT_EQ(nodes[ny][nx].objektek, 0);
  nodes[ny][nx].odstin = -2;
  zmen_odstin_travy_hexu(X, Y, -400);
  EXPECT_EQ(nodes[ny][nx].odstin, -3);
}

TEST_F(GrassTest, HexLoweringTouchesTheThreeOwnNodes) {
  // Amount 5 * 8 = 40 and upright 0. Lowering by 16 crosses from one byte's share into the other's
  // and must still give 24.
  fill_all(5, 0);
  sniz_travu_hexu(X, Y, 16);
  EXPECT_EQ(amount(node(X, Y, 6)), 24);
  EXPECT_EQ(amount(node(X, Y, 0)), 24);
  EXPECT_EQ(amount(node(X, Y, 1)), 24);
  for (int d = 2; d < 6; ++d) EXPECT_EQ(amount(node(X, Y, d)), 40);
  // More than the 24 that is left: the amount stops at 0 and must not borrow into the high bits of
  // trava1.
  sniz_travu_hexu(X, Y, 100);
  EXPECT_EQ(amount(node(X, Y, 6)), 0);
  EXPECT_EQ(node(X, Y, 6).trava1, 0);
}

TEST_F(GrassTest, VehicleFootprintsFollowTheTrampleType) {
  TKQVehicle car;
  car.FTyp = typ_vehicle;
  car.podvozek = 1;
  struct Case {
    std::uint8_t type;
    int count;
  };
  // The footprint comes back in globals: pol, counted from 1, with npol entries. Type 0 and the
  // unknown type 9 give an empty footprint.
  for (const Case& c : {Case{0, 0}, Case{1, 5}, Case{2, 7}, Case{3, 10}, Case{4, 19}, Case{5, 7},
                        Case{6, 7}, Case{9, 0}}) {
    defvehicles.chassis[1].trample_type = c.type;
    kde_co_auto_seslapne(car, X, Y, 2);
    EXPECT_EQ(npol, c.count) << int(c.type);
  }
  defvehicles.chassis[1].trample_type = trampletype_big;
  kde_co_auto_seslapne(car, X, Y, 2);
  // Direction 2 is a step of (+1, +1), so entry 1 is the hex in front and entry 8 lies two steps
  // behind.
  EXPECT_EQ(pol[1].x, X + 1);
  EXPECT_EQ(pol[1].y, Y + 1);
  EXPECT_EQ(pol[1].t, 2);
  EXPECT_EQ(pol[8].x, X - 2);
  EXPECT_EQ(pol[8].y, Y - 2);
  EXPECT_EQ(pol[9].x, X - 2);  // back one, then direction 4 (f + 2)
  EXPECT_EQ(pol[9].y, Y - 1);
  defvehicles.chassis[1].trample_type = trampletype_behemoth;
  kde_co_auto_seslapne(car, X, Y, 0);
  // A set drops repeats, so 19 different hexes within distance 2 means the whole disc, 1 + 6 + 12,
  // with no hex listed twice.
  std::set<std::pair<std::int32_t, std::int32_t>> hexes19;
  for (int i = 1; i <= npol; ++i) hexes19.insert({pol[i].x, pol[i].y});
  EXPECT_EQ(hexes19.size(), 19u);
  for (auto [hx, hy] : hexes19) EXPECT_LE(vzdalenost(X, Y, hx, hy), 2);
}

TEST_F(GrassTest, VehicleTramplesBySizeAndAlwaysRenewsItsCircle) {
  fill_all(10, 255);
  TKQVehicle car;
  car.FTyp = typ_vehicle;
  car.podvozek = 1;
  car.velikost = 3;
  defvehicles.chassis[1].trample_type = 0;
  // A type 0 footprint tramples nothing, yet the class must be recomputed: amount 87 / 8 = 10 and
  // upright 31 / 8 = 3 give 10 + 16 * 3 = 58 in place of 50.
  hexes[Y][X].terenprolidi = 50;  // stale
  slapni_na_travu(&car, X, Y, 0);
  EXPECT_EQ(amount(node(X, Y, 6)), 87);
  EXPECT_EQ(hexes[Y][X].terenprolidi, 10 + 16 * 3);

  defvehicles.chassis[1].trample_type = trampletype_trike;
  // The sizes are indexed by footprint level and scale with velikost. For level 2 and velikost 3
  // the amount falls by 5 * 3 = 15 and upright by 10 * 3 = 30.
  defvehicles.chassis[1].trample_sizeA[1] = 2;
  defvehicles.chassis[1].trample_sizeB[1] = 4;
  defvehicles.chassis[1].trample_sizeA[2] = 5;
  defvehicles.chassis[1].trample_sizeB[2] = 10;
  slapni_na_travu(&car, X, Y, 0);
  // P itself is a level-2 entry: centre -15, upright 31 - 30 = 1.
  EXPECT_EQ(amount(node(X, Y, 6)), 87 - 15);
  EXPECT_EQ(upright(node(X, Y, 6)), 1);
  EXPECT_LT(hexes[Y][X].terenprolidi, 16);  // every node flattened below class 2: renewed
}

// A depot of two hexes, (x, y) and the one to its right, with the hex above
// around it.
struct ShapedDepot {
  thexshape shape;
  thexshape around;
  TKQBuilding depot;
  // The depot points at the two shapes beside it in this struct, which therefore must not be
  // copied or moved to another address.
  ShapedDepot() {
    shape.count = 2;
    shape.points = {{0, 0}, {1, 0}};
    around.count = 1;
    around.points = {{0, -1}};
    depot.FTyp = typ_building;
    depot.tvar = &shape;
    depot.okoli = &around;
  }
  ShapedDepot(const ShapedDepot&) = delete;
  ShapedDepot& operator=(const ShapedDepot&) = delete;
  // depot is declared last and so destroyed first. Clearing its pointers beforehand keeps its
  // destructor from seeing shapes that belong to this struct.
  ~ShapedDepot() {
    depot.tvar = nullptr;
    depot.okoli = nullptr;
  }
  // The position travels in xs and ys. The coordinates passed to slapni_na_travu are 0, so for a
  // building it has to work from the object itself.
  void trample(std::int32_t x, std::int32_t y) {
    depot.xs = x;
    depot.ys = y;
    slapni_na_travu(&depot, 0, 0, 0);
  }
};

TEST_F(GrassTest, BuildingDestroysTheGrassUnderIt) {
  fill_all(10, 255);
  ShapedDepot{}.trample(X, Y);
  EXPECT_EQ(node(X, Y, 6).trava2, 255);
  EXPECT_EQ(node(X, Y, 6).trava1, 0);
  EXPECT_EQ(node(X + 1, Y, 6).trava1, 0);
  for (auto [x, y] : {std::pair{X, Y}, std::pair{X + 1, Y}, std::pair{X, Y - 1}}) EXPECT_TRUE(fog_has_hex(x, y));
  // The hex above bares its node towards the building: corner 1 of (X, Y).
  EXPECT_EQ(node(X, Y, 1).trava2, 0);
  // The amounts under the depot are below 8 and add nothing. Centre and five corners have upright
  // class 3, corner 1 has class 0: (9 + 15 + 0) / 9 = 2, so 32.
  EXPECT_EQ(hexes[Y][X].terenprolidi, 16 * ((3 * 3 + 5 * 3 + 0) / 9));
}

TEST_F(GrassTest, TramplingFromTheEndsOfTheIntegerRangeChangesNoGrass) {
  fill_all(10, 255);
  // Snapshot in lattice order; the comparison below walks the nodes in the same order with i.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> before;
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx)
      before.push_back({nodes[ny][nx].trava1, nodes[ny][nx].trava2});
  TKQHuman man;
  man.FTyp = typ_human;
  TKQVehicle car;
  car.FTyp = typ_vehicle;
  car.podvozek = 1;
  car.velikost = 4;
  defvehicles.chassis[1].trample_type = trampletype_behemoth;
  for (int level : {1, 2}) {
    // Nonzero sizes for both levels, so that a footprint hex wrongly landing on the map would
    // change its grass.
    defvehicles.chassis[1].trample_sizeA[level] = 5;
    defvehicles.chassis[1].trample_sizeB[level] = 9;
  }
  ShapedDepot depot;
  constexpr std::int32_t lo = INT32_MIN, hi = INT32_MAX;
  // Stepping to a neighbour from these values would overflow a signed integer. Pairs with a valid
  // X or Y check that one good coordinate does not let the other through, and hi - 1 leaves room
  // for one step but not for two.
  for (auto [x, y] : {std::pair{hi, hi}, std::pair{lo, lo}, std::pair{hi, lo}, std::pair{lo, hi}, std::pair{hi, Y},
                      std::pair{lo, Y}, std::pair{X, hi}, std::pair{X, lo}, std::pair{hi - 1, hi - 1}}) {
    slapni_na_travu(&man, x, y, 0);
    for (int f = 0; f < 6; ++f) slapni_na_travu(&car, x, y, f);
    depot.trample(x, y);
  }
  std::size_t i = 0;
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx, ++i) {
      EXPECT_EQ(nodes[ny][nx].trava1, before[i].first) << nx << "," << ny;
      EXPECT_EQ(nodes[ny][nx].trava2, before[i].second) << nx << "," << ny;
    }
  // A building far left of the map whose shape reaches onto it still bares the hex there.
  depot.shape.points = {{0, 0}, {30000, 0}};
  // The reference hex is off the map, but its second shape hex is at X - 30000 + 30000 = 12, so
  // each shape hex has to be tested by itself.
  depot.trample(X - 30000, Y);
  EXPECT_EQ(node(X, Y, 6).trava1, 0);
  EXPECT_EQ(node(X, Y, 6).trava2, 255);
}

TEST_F(GrassTest, RecoveryRenewsNineteenHexesOnlyWhenTheClassChanges) {
  fill_all(0, 0);
  // The order matters: classes are computed while the grass is empty, giving 0 everywhere, and the
  // refill that follows does not update them. A nonzero class later marks a hex that was renewed.
  nastav_vsechno();
  fill_all(15, 0);  // classes stay stale at 0 until renewed
  auto [nx, ny] = centre(X, Y);
  // One step below a class boundary: 7 -> 8 moves upright / 8 from 0 to 1, which triggers the
  // renewal.
  nodes[ny][nx].trava2 = 7 << 3;
  regeneruj_travu_hexu(X, Y, 0);
  EXPECT_EQ(upright(nodes[ny][nx]), 8);
  int renewed = 0;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
      if (hexes[y][x].terenprolidi != 0) {
        ++renewed;
        EXPECT_LE(vzdalenost(X, Y, x, y), 2);
      }
  EXPECT_EQ(renewed, 19);
  // Put back to 0 as a tracer. 8 -> 9 stays in class 1, so a renewal here would show as a nonzero
  // value.
  hexes[Y][X].terenprolidi = 0;
  regeneruj_travu_hexu(X, Y, 0);  // 8 -> 9: no renewal
  EXPECT_EQ(upright(nodes[ny][nx]), 9);
  EXPECT_EQ(hexes[Y][X].terenprolidi, 0);
  // A unit on the hex stops its recovery.
  TKQHuman man;
  hexes[Y][X].jedn = &man;
  regeneruj_travu_hexu(X, Y, 0);
  EXPECT_EQ(upright(nodes[ny][nx]), 9);
}

// A hex's corner nodes 1 (direction 5) and 2 (direction 0) are shared with
// the hexes above: a unit on the hex or on one of the two it shares the
// corner with stops that corner's recovery, a unit elsewhere does not.
TEST_F(GrassTest, RecoveryOfACornerStopsForTheUnitsSharingIt) {
  struct Case {
    int j, corner;
    std::int32_t ux, uy;  // where the unit stands
    bool recovers;
  };
  // The last case of each row is the control: its unit stands on a neighbour that does not touch
  // the tested corner, which must then rise from 7 to 8.
  const Case cases[] = {
      {1, 5, X, Y, false},     {1, 5, X - 1, Y - 1, false}, {1, 5, X, Y - 1, false}, {1, 5, X - 1, Y, true},
      {2, 0, X, Y, false},     {2, 0, X - 1, Y - 1, false}, {2, 0, X - 1, Y, false}, {2, 0, X, Y - 1, true},
  };
  TKQHuman man;
  for (const Case& c : cases) {
    fill_all(15, 7 << 3);
    hexes[c.uy][c.ux].jedn = &man;
    regeneruj_travu_hexu(X, Y, c.j);
    EXPECT_EQ(upright(node(X, Y, c.corner)), c.recovers ? 8 : 7) << c.j << " " << c.ux << "," << c.uy;
    hexes[c.uy][c.ux].jedn = nullptr;
  }
}

TEST_F(GrassTest, RecoveryStepVisitsCellsAtOneStride) {
  map_kill(map);
  map_create(100, 100);
  // Upright starts at 0 everywhere, so a centre with upright 1 afterwards is one the walk visited.
  fill_all(15, 0);
  foundation::init_rand(5);
  regeneruj_travu();
  // Walk index of a hex: cells 0 .. hmaxx[y] of each row, row by row.
  std::vector<std::int32_t> visited;
  // base is the walk index of a row's column 0. Row 0 has 100 cells and row 1 has 101, because
  // cells left of hminx count too, so row 2 starts at 201.
  std::int32_t base = 0;
  for (std::int32_t y = 0; y <= map->hmaxy; ++y) {
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      auto [nx, ny] = centre(x, y);
      if (upright(nodes[ny][nx]) == 1) visited.push_back(base + x);
    }
    base += map->hmaxx[y] + 1;
  }
  // Cells left of a row's first hex count in the walk but are not on the
  // map, so a gap may span several strides.
  ASSERT_GE(visited.size(), 50u);
  // Visits that fall off the map leave gaps of several strides, so the smallest gap is taken as
  // the stride and the others must be multiples of it.
  std::int32_t stride = visited[1] - visited[0];
  for (std::size_t i = 1; i < visited.size(); ++i)
    stride = std::min(stride, visited[i] - visited[i - 1]);
  EXPECT_GE(stride, 60);
  EXPECT_LE(stride, 99);
  EXPECT_LT(visited[0] % stride, stride);
  for (std::size_t i = 1; i < visited.size(); ++i)
    EXPECT_EQ((visited[i] - visited[i - 1]) % stride, 0) << i;
}

}  // namespace
