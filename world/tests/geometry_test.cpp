/*
 * Checks the hex-grid arithmetic, the unit and map queries built on it, and the deterministic
 * maths, against hand-worked tables and, where the standard library offers a reference, seeded
 * random samples. Coordinates lie on skewed axes: the six neighbours of a hex are (0, -1), (1, 0),
 * (1, 1), (0, 1), (-1, 0) and (-1, -1), numbered as directions 0 to 5 in that order. The pure
 * tests need no world. The Geometry tests place units on a 30 by 30 map and share global state
 * (hexes, nodes, jednotky, simulation::tick), so whatever a test changes there has to be put back
 * by itself or by TearDown.
 */
#include "world/hexgeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <set>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "testing/test_world.h"
#include "world/detmath.h"
#include "world/hexgeom_costs.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"

namespace {

using namespace world;

class Geometry : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes anything drawn from this generator during a test repeat from run to run.
    foundation::init_rand(5);
    map_create(30, 30);
  }
  void TearDown() override {
    // Holding the world in an optional lets it be destroyed here, ahead of the fixture itself. The
    // tick is a plain global that CratesBesideAUnit moves to 100, so it is set back by hand.
    world_.reset();  // the units and the map
    simulation::tick = 0;
  }
  // Makes a unit that a scan of jednotky won't find unless a test enters it there. With on_map the
  // hex points back at the unit, so x and y must lie on the map; without it the unit has a
  // position but its hex stays empty, which suits tests that move a unit by writing xs and ys.
  template <class T>
  T* unit(int x, int y, int smer = 0, int size = 1, bool on_map = true) {
    T* u = world_->blank<T>();  // outside the table
    u->xs = x;
    u->ys = y;
    u->smer = std::uint8_t(smer);
    u->velikost = std::uint8_t(size);
    if (on_map) hexes[y][x].jedn = u;
    return u;
  }
  std::optional<zarn_testing::TestWorld> world_{std::in_place, zarn_testing::TestWorld::units_only()};
};

// Offsets of equal sign share diagonal steps, so the distance is the larger one: (4, 7) to (1, 2)
// is max(3, 5) = 5. Offsets of opposite sign add up: (-2, 3) is 2 + 3 = 5.
TEST(GeometryPure, HexDistance) {
  struct Case {
    int x1, y1, x2, y2, d;
  } cases[] = {{0, 0, 1, 1, 1},   {0, 0, 1, -1, 2}, {5, 5, 5, 5, 0},  {0, 0, 0, 3, 3},
               {0, 0, -3, 0, 3},  {0, 0, 3, 3, 3},  {0, 0, -2, 3, 5}, {0, 0, 2, -3, 5},
               {4, 7, 1, 2, 5},   {0, 0, 4, 1, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(vzdalenost(c.x1, c.y1, c.x2, c.y2), c.d) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(vzdalenost(c.x2, c.y2, c.x1, c.y1), c.d);
  }
  // The ring of radius j holds exactly the 6 j hexes at distance j.
  for (int j = 1; j <= 4; ++j) {
    std::set<std::pair<int, int>> seen;
    for_each_ring_hex(10, 10, j, [&](int x, int y) {
      EXPECT_EQ(vzdalenost(10, 10, x, y), j);
      // A failed insert means a hex was visited twice. With the distance check and the final count
      // of 6 j, this proves the ring complete.
      EXPECT_TRUE(seen.insert({x, y}).second);
    });
    EXPECT_EQ(int(seen.size()), 6 * j);
  }
  // The starting hex is pinned too: a ring of radius 2 begins two steps from its centre in
  // direction 4.
  int first_x = 0, first_y = 0, count = 0;
  for_each_ring_hex(10, 10, 2, [&](int x, int y) {
    if (count++ == 0) first_x = x, first_y = y;
  });
  EXPECT_EQ(first_x, 8);
  EXPECT_EQ(first_y, 10);
}

// Offsets between two directions go to the nearer one on screen. With the scale used in
// ScreenDistance, (1, -1) lies at (129, -75), about 59.8 degrees from vertical, slightly nearer to
// direction 0 at 30 than to direction 1 at 90. A zero offset has no direction and yields 2.
TEST(GeometryPure, DirectionInSixSteps) {
  struct Case {
    int dx, dy, d;
  } cases[] = {{0, -1, 0}, {1, 0, 1}, {1, 1, 2},  {0, 1, 3},  {-1, 0, 4}, {-1, -1, 5},
               {0, 0, 2},  {1, -1, 0}, {2, 1, 2}, {3, 1, 1},  {-1, 1, 3}, {-2, -1, 5},
               {-3, -1, 4}, {1, 3, 3}, {5, -2, 1}, {2, -2, 0}};
  for (const Case& c : cases) EXPECT_EQ(urci_smer(7, 7, 7 + c.dx, 7 + c.dy), c.d) << c.dx << "," << c.dy;
}

// The result counts steps of 10 degrees from direction 0, which points 30 degrees right of
// straight up. Hence straight up, (0, -1), is 33 and straight right is 9 - 3 = 6. The first loop
// takes hex offsets, while urci_smer36dxdy takes plane offsets.
TEST(GeometryPure, DirectionInThirtySixSteps) {
  for (int d = 0; d < 6; ++d) EXPECT_EQ(urci_smer36(4, 4, 4 + dxh[d], 4 + dyh[d]), 6 * d) << d;
  struct Case {
    double dx, dy;
    int r;
  } cases[] = {
      {10, 0, 6},    {-10, 0, 24}, {0, -1, 33},  {0, 1, 15}, {0, 0, 6},
      // Slope exactly 1 (45 degrees) is a tie, rounded to the even sum.
      {1, -0.866, 2}, {-1, 0.866, 20}, {-1, -0.866, 28}, {1, 0.866, 10},
      // Either side of the 5-degree boundary (tan = 0.0874886635259240052...).
      {0.08748866352592 / 0.866, -1, 33}, {0.08748866352593 / 0.866, -1, 34},
      {1e300, -1e-300, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(urci_smer36dxdy(c.dx, c.dy), c.r) << c.dx << "," << c.dy;
  // Against the rounded arctangent away from the boundaries.
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> u(-1000, 1000);
  for (int i = 0; i < 20000; ++i) {
    const double dx = u(rng), dy = u(rng);
    // The reference below divides by dy; the table above covers the horizontal cases.
    if (dy == 0) continue;
    double angle = std::atan(dx * 0.866 / -dy);
    if (dy > 0) angle += M_PI;
    // Adding 36 keeps the value positive, since the angle can fall to -9 steps, and taking off 3
    // moves zero from straight up to direction 0. For 45 degrees this is 4.5 + 33 = 37.5, which
    // rounds to 38 and leaves 2.
    const double v = angle * 18 / M_PI + 36 - 3;
    // This close to a half, the rounding error of the reference itself could tip it to the other
    // step, so such samples prove nothing.
    if (std::fabs(v - std::floor(v) - 0.5) < 1e-9) continue;
    const int expect = int(std::nearbyint(v)) % 36;
    ASSERT_EQ(urci_smer36dxdy(dx, dy), expect) << dx << "," << dy;
  }
}

TEST(GeometryPure, ScreenDistance) {
  struct Case {
    int dx, dy, r;
  } cases[] = {{0, 0, 0}, {1, 0, 86}, {0, 1, 86}, {1, 1, 86}, {2, 0, 172}, {3, -1, 310}, {-5, 4, 673}};
  for (const Case& c : cases) EXPECT_EQ(real_vzd_dxdy(c.dx, c.dy), c.r) << c.dx << "," << c.dy;
  for (int dx = -100; dx <= 100; ++dx)
    for (int dy = -100; dy <= 100; ++dy) {
      // One step along x is 86 wide; one step along y goes 43 left and 75 down. So (1, 1) gives
      // (43, 75), whose length 86.45 rounds to 86, the same as for (1, 0).
      const double a = 86.0 * dx - 43.0 * dy, b = 75.0 * dy;
      ASSERT_EQ(real_vzd_dxdy(dx, dy), std::int32_t(std::nearbyint(std::sqrt(a * a + b * b))));
    }
  // Here the horizontal part alone is 129 times the largest 32-bit value, so the result has to be
  // held rather than wrapped.
  EXPECT_EQ(real_vzd_dxdy(2147483647, -2147483647), 2147483647);  // held at the top
}

// A line lists the hexes strictly between its ends, and a line with nothing between them sets the
// pointer to null instead of returning an empty shape.
TEST(GeometryPure, HexLines) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<tshortpoint> hexes;
  } cases[] = {
      {3, 3, 4, 3, {}},                      // neighbours
      {3, 3, 3, 3, {}},                      // the same hex
      {3, 3, 5, 3, {{4, 3}}},                // one row, distance 2
      {5, 3, 3, 3, {{4, 3}}},
      {3, 3, 5, 5, {{4, 4}}},                // along direction 2
      {3, 3, 3, 5, {{2, 4}, {3, 4}}},        // x1 = x2: from the second hex
      {3, 3, 6, 4, {{4, 3}}},                // n = max of the skewed steps
      {3, 3, 7, 5, {{4, 4}, {5, 4}}},        // the hex left of the point first
      {7, 5, 3, 3, {{5, 4}, {4, 4}}},
      {3, 5, 6, 2, {{3, 4}, {4, 4}, {4, 3}, {5, 3}}},  // rising rows
  };
  for (const Case& c : cases) {
    thexshape* s = new thexshape;  // an old shape is freed
    GetHexLine(c.x1, c.y1, c.x2, c.y2, s);
    if (c.hexes.empty()) {
      EXPECT_EQ(s, nullptr) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    } else {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->count, int(c.hexes.size()));
      EXPECT_EQ(s->points, c.hexes) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    // Deleting is harmless for the cases that came back null.
    delete s;
  }
  thexshape* s = nullptr;
  GetHexLine(0, 0, 80, 0, s);
  ASSERT_NE(s, nullptr);
  // A line of distance 80 has 79 hexes between its ends, but a shape stops at 50.
  EXPECT_EQ(s->count, 50);
  EXPECT_EQ(s->points.front(), (tshortpoint{1, 0}));
  EXPECT_EQ(s->points.back(), (tshortpoint{50, 0}));
  GetHexLine(80, 0, 0, 0, s);
  // Drawn the other way, the list starts at (50, 0) and not at (79, 0): the hexes cut off are
  // those next to the start.
  EXPECT_EQ(s->points.front(), (tshortpoint{50, 0}));
  delete s;
}

TEST_F(Geometry, HexesAndNodes) {
  for (auto [x, y] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{29, 0}, std::pair{20, 29}}) {
    std::int32_t nx, ny, hx, hy;
    hex_to_node(x, y, nx, ny);
    // For a centre node nx + ny = 3 x + 2, which makes the mapping reversible. Hex (5, 3) has node
    // (8, 9), and back again x = (8 + 9 - 2) / 3 = 5 and y = 9 - 5 - 1 = 3.
    EXPECT_EQ(nx, 2 * x - y + 1);
    EXPECT_EQ(ny, x + y + 1);
    middle_node_to_hex(nx, ny, hx, hy);
    EXPECT_EQ(hx, x);
    EXPECT_EQ(hy, y);
    node_to_hex(nx, ny, hx, hy);
    EXPECT_EQ(hx, x);
    EXPECT_EQ(hy, y);
    for (int d = 0; d <= 6; ++d) {
      std::int32_t cx, cy;
      hex_to_node_with_dir(x, y, d, cx, cy);
      EXPECT_EQ(cx, nx + dxn[d]);
      EXPECT_EQ(cy, ny + dyn[d]);
    }
  }
  // Corners: node (2, 1) is the base node of hex (1, 0); its nearest hex.
  // Any node: the nearest hex by the real formula.
  struct Node {
    int nx, ny;
  } any[] = {{0, 0}, {2, 1}, {1, 0}, {2, 2}, {1, 2}, {7, 3}, {30, 41}, {-4, 5}};
  for (const Node& c : any) {
    std::int32_t hx, hy;
    node_to_hex(c.nx, c.ny, hx, hy);
    // The same inverse without the demand that it divides evenly; rounding both parts gives the
    // nearest hex. Node (0, 0) gives -0.67 and -0.33, so hex (-1, 0), which shows that the result
    // may lie off the map.
    const double cc = (c.nx + c.ny - 2) / 3.0;
    EXPECT_EQ(hx, std::lround(cc)) << c.nx << "," << c.ny;
    EXPECT_EQ(hy, std::lround(c.ny - cc - 1)) << c.nx << "," << c.ny;
  }
  std::int32_t x, y;
  try {
    hex_to_node_with_dir(3, 3, 7, x, y);
    ADD_FAILURE();
  } catch (const foundation::Exception& e) {
    // rfind with position 0 is a test for a prefix, so text after it in the message may change
    // freely.
    EXPECT_EQ(std::string(e.what()).rfind(" hex_to_node_with_dir: sm not in [0..6]!", 0), 0u);
  }
  // middle_node_to_hex takes centre nodes alone: here 0 + 0 - 2 is not a multiple of 3.
  EXPECT_THROW(middle_node_to_hex(0, 0, x, y), foundation::Exception);  // a corner
}

TEST_F(Geometry, MapBounds) {
  hexes[5][6].typ = 4;
  hexes[5][7].typ = 2;
  struct Case {
    int x, y;
    bool invalid, bordering;
  } cases[] = {{6, 5, false, true}, {7, 5, false, false}, {8, 5, false, false},
               {-1, 5, true, true}, {0, 30, true, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(invalid_hex(c.x, c.y), c.invalid) << c.x << "," << c.y;
    EXPECT_EQ(invalid_or_bordering_hex(c.x, c.y), c.bordering) << c.x << "," << c.y;
  }
  // Rows shift right by half a hex as y grows, so the valid x range depends on y. Row 10 ends at
  // 29 + 5 = 34 and row 29 starts at 15. The row is therefore settled first: (3, 500) goes to row
  // 29 and then to x = 15.
  struct Clamp {
    int x, y, ex, ey;
  } clamps[] = {{-5, -5, 0, 0}, {100, 10, 34, 10}, {0, 29, 15, 29}, {3, 500, 15, 29}, {7, 7, 7, 7}};
  for (const Clamp& c : clamps) {
    std::int32_t x = c.x, y = c.y;
    Validate_hex(x, y);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
  }
  // With the map gone, even coordinates that were valid above must be refused.
  map_kill(map);
  for (int y = -2; y < 40; ++y)
    for (int x = -2; x < 40; ++x) EXPECT_TRUE(invalid_hex(x, y));
}

TEST_F(Geometry, SingleHexQueries) {
  std::int32_t nx, ny;
  hex_to_node(8, 8, nx, ny);
  nodes[ny][nx].trava1 = 0xF5;  // low bits 5
  // The centre node counts three times and the six corners once, using the low four bits: 3 * 5 =
  // 15 here, and 3 * 15 + 6 * 15 = 135 below.
  EXPECT_EQ(kolik_travy(8, 8), 15);
  for (int d = 0; d < 7; ++d) nodes[ny + dyn[d]][nx + dxn[d]].trava1 = 0x3F;
  EXPECT_EQ(kolik_travy(8, 8), 135);
  EXPECT_EQ(kolik_travy(-3, 8), 0);

  unit<TKQHuman>(4, 4);
  tprekazka* object = reinterpret_cast<tprekazka*>(&world_);  // never read
  hexes[5][5].prek = object;
  hexes[4][4].prek = object;
  // This hex holds both a unit and an object, and the unit wins.
  EXPECT_EQ(Is_something_at_hex(4, 4), 1);
  EXPECT_EQ(Is_something_at_hex(5, 5), 2);
  EXPECT_EQ(Is_something_at_hex(6, 6), 0);
  EXPECT_EQ(Is_something_at_hex(-6, 6), 0);
  // The borrowed address is no real object, so it is taken off the map before the world is torn
  // down.
  hexes[5][5].prek = hexes[4][4].prek = nullptr;

  // A workshop's exit five hexes ahead: free, next to a building, off the map.
  EXPECT_TRUE(PassableExitFromWorkshop(10, 10, 1));   // exit (15, 10)
  unit<TKQBuilding>(16, 11);
  EXPECT_FALSE(PassableExitFromWorkshop(10, 10, 1));  // its neighbour (16, 11) holds a building
  unit<TKQHuman>(25, 20);
  EXPECT_TRUE(PassableExitFromWorkshop(20, 20, 1));   // a person on the exit does not block
  EXPECT_FALSE(PassableExitFromWorkshop(2, 2, 4));    // exit (-3, 2)
  EXPECT_FALSE(PassableExitFromWorkshop(30, 5, 1));   // exit (35, 5) past the row's end
  // Row 14 ends at 29 + 7 = 36, so the exit itself is on the map and it is the neighbour that
  // fails.
  EXPECT_FALSE(PassableExitFromWorkshop(31, 14, 1));  // exit (36, 14): (37, 14) is off the map
}

TEST_F(Geometry, UnitsNextToEachOther) {
  TKQHuman* man = unit<TKQHuman>(10, 10);
  TKQHuman* friend_ = unit<TKQHuman>(11, 11);
  TKQHuman* far = unit<TKQHuman>(13, 10);
  EXPECT_TRUE(je_vedle(*man, friend_));
  EXPECT_FALSE(je_vedle(*man, far));
  EXPECT_FALSE(je_vedle(*man, nullptr));
  EXPECT_TRUE(je_vedle_simple(*man, friend_));

  // A size-3 tank facing 1 at (20, 10): behind it is (18, 10).
  TKQVehicle* tank = unit<TKQVehicle>(20, 10, 1, 3);
  TKQHuman* behind = unit<TKQHuman>(18, 10);
  TKQHuman* side = unit<TKQHuman>(18, 9);
  // For a vehicle the hex straight behind counts: two steps against its facing for size 3, three
  // for size 4. The truck below, at (15, 20) facing 0, thus reaches (15, 23). Note that je_za and
  // je_presne_za take the person first and the vehicle second.
  EXPECT_TRUE(je_vedle(*tank, behind));
  EXPECT_FALSE(je_vedle(*tank, side));
  EXPECT_TRUE(je_za(*behind, *tank));
  EXPECT_TRUE(je_presne_za(*behind, *tank));
  EXPECT_FALSE(je_presne_za(*side, *tank));
  // (18, 10) + direction 2 and + direction 0 are beside H.
  TKQHuman* beside = unit<TKQHuman>(19, 11);
  EXPECT_TRUE(je_za(*beside, *tank));
  EXPECT_TRUE(je_za(*side, *tank));
  EXPECT_TRUE(vozidlo_je_vedle(*tank, behind));  // ring of radius 2
  EXPECT_TRUE(vozidlo_je_vedle(*tank, side));
  EXPECT_FALSE(vozidlo_je_vedle(*tank, unit<TKQHuman>(23, 10)));  // radius 3 is not for size 3
  TKQVehicle* truck = unit<TKQVehicle>(15, 20, 0, 4);
  EXPECT_TRUE(vozidlo_je_vedle(*truck, unit<TKQHuman>(18, 20)));
  EXPECT_TRUE(je_vedle(*truck, unit<TKQHuman>(15, 23)));
  EXPECT_FALSE(vozidlo_je_vedle(*man, friend_));  // not a vehicle

  TKQVehicle* small = unit<TKQVehicle>(25, 25, 0, 1);
  EXPECT_THROW(je_za(*man, *small), foundation::Exception);
  // This switch is global, so it must go back on before the next test. The check between is an
  // EXPECT, which carries on after a failure and so still reaches the restoring line.
  foundation::assertions_enabled = false;
  EXPECT_FALSE(je_za(*man, *small));
  foundation::assertions_enabled = true;
}

TEST_F(Geometry, UnitsInABuildingsEntrance) {
  TKQBuilding* depot = unit<TKQBuilding>(10, 10, 0, 0);
  // Shapes hold offsets from the building at (10, 10): the entrance (2, 1) is hex (12, 11) and (0,
  // -2) is hex (10, 8).
  thexshape entrance{1, {{2, 1}}}, around{2, {{0, -2}, {2, 1}}};
  depot->okoli = &around;
  TKQHuman* man = unit<TKQHuman>(12, 11, 0, 1, false);
  EXPECT_TRUE(je_ve_vchodu(*man, *depot));  // in okoli while there is no entrance
  man->xs = 10;
  man->ys = 8;
  EXPECT_TRUE(je_ve_vchodu(*man, *depot));
  depot->vchody = &entrance;
  EXPECT_FALSE(je_ve_vchodu(*man, *depot));  // the entrances decide once there are some
  man->xs = 12;
  man->ys = 11;
  EXPECT_TRUE(je_ve_vchodu(*man, *depot));
  // The x offset becomes 66, exactly 64 more than the entrance's, so a comparison that wrapped at
  // 64 would wrongly match.
  man->xs = 12 + 64;
  EXPECT_FALSE(je_ve_vchodu(*man, *depot));  // offset beyond 32

  // Vehicles stand in the entrance with the hex behind their front.
  TKQVehicle* tank = unit<TKQVehicle>(12, 12, 3, 3, false);  // back hex (12, 11)
  EXPECT_TRUE(je_ve_vchodu(*tank, *depot));
  TKQVehicle* truck = unit<TKQVehicle>(14, 11, 1, 4, false);  // two steps back: (12, 11)
  EXPECT_TRUE(je_ve_vchodu(*truck, *depot));
  TKQVehicle* jeep = unit<TKQVehicle>(12, 11, 0, 1, false);  // other sizes stand at (0, 0)
  EXPECT_FALSE(je_ve_vchodu(*jeep, *depot));

  // A count of 3 makes slot 2 the last one searched. The depot is entered just for this lookup and
  // removed again, and the second call shows that an empty slot is skipped.
  njednotek = 3;
  jednotky[2] = depot;
  EXPECT_EQ(je_ve_vchodu_budovy(*tank), depot);
  jednotky[2] = nullptr;
  EXPECT_EQ(je_ve_vchodu_budovy(*tank), nullptr);
  njednotek = 0;

  TKQUnit* crate = unit<TKQUnit>(3, 3, 0, 1, false);
  try {
    je_ve_vchodu(*crate, *depot);
    ADD_FAILURE();
  } catch (const foundation::Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Error in je_ve_vchodu", 0), 0u);
  }
  // Both shapes are locals, so the depot must let go of them before they go out of scope.
  depot->vchody = depot->okoli = nullptr;
}

TEST_F(Geometry, CratesBesideAUnit) {
  simulation::tick = 100;
  // A crate counts once its stav2 is no later than the current tick of 100: -1, 0 and 50 are
  // there, 200 is not.
  auto crate = [&](int x, int y, int type, int when) {
    TKQUnit* c = unit<TKQUnit>(x, y);
    c->FTyp = typ_unit;
    c->CrateType = std::uint8_t(type);
    c->stav2 = when;
    return c;
  };
  TKQHuman* man = unit<TKQHuman>(10, 10, 1);  // looks first at direction 0, then 1, ...
  TKQUnit* oil_left = crate(10, 9, 2, -1);    // direction 0
  TKQUnit* cans_ahead = crate(11, 10, 1, 50);  // direction 1
  crate(11, 11, 1, 200);                       // direction 2, not yet there
  // Request 0 accepts crate types 1 and 2 and returns the first found in search order; request 1
  // passes over the type 2 crate.
  EXPECT_EQ(Je_vedle_bedna(*man, 0), oil_left);
  EXPECT_EQ(Je_vedle_bedna(*man, 1), cans_ahead);
  // The crate at (11, 11) comes later in the search, yet is not returned: one that is not there
  // yet can't serve as the fallback either.
  EXPECT_EQ(Je_vedle_bedna(*man, 3), cans_ahead);  // no match: the last crate seen
  hexes[9][10].jedn = nullptr;
  hexes[10][11].jedn = nullptr;
  EXPECT_EQ(Je_vedle_bedna(*man, 0), nullptr);

  TKQVehicle* tank = unit<TKQVehicle>(20, 20, 1, 3);  // back (19, 20), B + 2 steps back
  TKQUnit* back = crate(18, 20, 3, 0);
  EXPECT_EQ(Je_vedle_bedna(*tank, 4), back);  // any type
  hexes[20][18].jedn = nullptr;
  TKQUnit* flank = crate(18, 19, 1, 0);  // B + direction 5
  EXPECT_EQ(Je_vedle_bedna(*tank, 0), flank);
  TKQUnit* other = crate(19, 21, 1, 0);  // B + direction 3, looked at first
  EXPECT_EQ(Je_vedle_bedna(*tank, 0), other);
  TKQBuilding* b = unit<TKQBuilding>(25, 25, 0, 0);
  EXPECT_EQ(Je_vedle_bedna(*b, 0), nullptr);
}

TEST(DetMath, SquareRootsAreExact) {
  struct Case {
    std::uint64_t v, floor, nearest;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 1, 2}, {6, 2, 2}, {7, 2, 3}, {90, 9, 9},
               {91, 9, 10}, {~0ull, 4294967295ull, 4294967296ull}};
  for (const Case& c : cases) {
    EXPECT_EQ(isqrt(c.v), c.floor) << c.v;
    // Rounding up starts above n * n + n: 90 is below 9.5 squared = 90.25, 91 above it. The
    // nearest root of the largest input is 2 to the 32nd, one more than 32 bits hold, hence the
    // 64-bit comparison.
    EXPECT_EQ(std::uint64_t(round_isqrt(c.v)), c.nearest) << c.v;
  }
  std::mt19937_64 rng(9);
  for (int i = 0; i < 20000; ++i) {
    // Builds a 53-bit whole number, at least 1, and scales it by a power of two from -1100 to 899,
    // which takes in subnormal values without overflowing.
    const double x = std::ldexp(double(rng() >> 11) + 1.0, int(rng() % 2000) - 1100);
    ASSERT_EQ(det_sqrt(x), std::sqrt(x)) << x;  // both correctly rounded
  }
  EXPECT_EQ(det_sqrt(4.0), 2.0);
  EXPECT_EQ(det_sqrt(0.0), 0.0);
  EXPECT_TRUE(std::isnan(det_sqrt(-1.0)));
  EXPECT_EQ(det_sqrt(5e-324), std::sqrt(5e-324));
}

// The library's own results may differ in the last bits between platforms, so these are compared
// within a tolerance, unlike the square roots.
TEST(DetMath, TrigonometryMatchesTheLibraryClosely) {
  for (double x : {0.0, 0.1, -0.5, 1.0, 1.5707963267948966, 2.5, 3.14159, -3.0, 4.7, 6.3, 20.0, -40.0}) {
    EXPECT_NEAR(det_sin(x), std::sin(x), 1e-14) << x;
    EXPECT_NEAR(det_cos(x), std::cos(x), 1e-14) << x;
  }
  for (double x : {0.0, 0.2, -0.26, 0.27, 0.5, -0.99, 1.0, 1.01, 3.7, -12.0, 1e6}) {
    EXPECT_NEAR(det_atan(x), std::atan(x), 1e-14) << x;
  }
}

TEST(DetMath, ExpLnAndPower) {
  std::mt19937_64 rng(4);
  // Up to 700 either way, e to the x stays a normal double; it overflows a little above 709.
  // Powers of ten to 300 keep the logarithm's input in range likewise.
  std::uniform_real_distribution<double> e(-700, 700), l(-300, 300);
  for (int i = 0; i < 20000; ++i) {
    const double x = e(rng);
    const double got = det_exp(x), want = std::exp(x);
    ASSERT_LE(std::fabs(got - want), 4 * std::fabs(want) * 1.1102230246251565e-16) << x;
    const double y = std::pow(10.0, l(rng));
    // The tiny added term keeps the bound above zero where the logarithm is zero.
    ASSERT_LE(std::fabs(det_ln(y) - std::log(y)), 4e-16 * std::fabs(std::log(y)) + 1e-300) << y;
  }
  EXPECT_EQ(det_exp(0.0), 1.0);
  EXPECT_EQ(det_ln(1.0), 0.0);
  // Zero has no finite logarithm, so this base needs a result of its own.
  EXPECT_EQ(mocnina(0.0, 3.0), 0.0);
  EXPECT_NEAR(mocnina(2.0, 10.0), 1024.0, 1e-10);
  EXPECT_NEAR(mocnina(1.05, 0.5), std::sqrt(1.05), 1e-15);
  struct Round {
    double v;
    std::int64_t r;
  } rounds[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {-7.6, -8}};
  for (const Round& r : rounds) EXPECT_EQ(round_half_even(r.v), r.r) << r.v;
}

TEST(DetMath, Clamp32HoldsAtTheEndsOfThe32BitRange) {
  constexpr std::int64_t lo = INT32_MIN, hi = INT32_MAX;
  // Plain truncation to 32 bits would give INT32_MIN for hi + 1, 2147483645 for hi * 3 and -1 for
  // INT64_MAX, so these inputs tell holding from wrapping.
  struct Case {
    std::int64_t v;
    std::int32_t held;
  } cases[] = {{0, 0},         {hi, INT32_MAX}, {hi + 1, INT32_MAX}, {hi * 3, INT32_MAX}, {INT64_MAX, INT32_MAX},
               {-5, -5},       {lo, INT32_MIN}, {lo - 1, INT32_MIN}, {lo * 3, INT32_MIN}, {INT64_MIN, INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(clamp32(c.v), c.held) << c.v;
  static_assert(clamp32(hi + 1) == INT32_MAX && clamp32(lo - 1) == INT32_MIN);  // usable in constant expressions
}

}  // namespace
