#include "world/uupgrades.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/gameengine.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/usight.h"

namespace {

using namespace world;
using namespace simulation;

constexpr std::int32_t kResearch = 7;

class Upgrades : public ::testing::Test {
 protected:
  void SetUp() override {
    usight_start();
    ktery_hrac = 0;  // no discovery messages for the sides tested
    ktery_fog = 0;
    druh_fogu = 2;
    saved_upgrades_ = defupgrades;
    saved_nupgrades_ = nupgrades;
    defupgrades = {};
    nupgrades = 40;
  }
  void TearDown() override {
    defupgrades = saved_upgrades_;
    nupgrades = saved_nupgrades_;
    init_seeing();
  }

  template <class T = TKQHuman>
  T* make(std::int32_t x, std::int32_t y, std::int32_t side, std::int32_t dohled) {
    T* u = world_.blank<T>(njednotek + 1);
    u->xs = x;
    u->ys = y;
    u->strana = std::uint8_t(side);
    u->dohled = dohled;
    u->velikost = 1;
    u->placed = true;
    u->health = full_health;
    return u;
  }
  // Upgrade j brought to level 1 by kResearch.
  static void upgrade(std::int32_t j, std::int32_t v0, std::int32_t v1, bool uhp, bool uvp, bool ubp, bool los) {
    tdefupgrade& u = defupgrades[j];
    u.values = {{v0, v1, v1, v1}};
    u.tech = {{0, kResearch, 0, 0}};
    u.uhp = uhp, u.uvp = uvp, u.ubp = ubp, u.los = los;
  }
  // Every unit's defence set to a mark that the parameter refresh replaces.
  static void mark_all() {
    for (std::int32_t n = 1; n <= njednotek; ++n) jednotky[n]->obrana = kMark;
  }
  // The numbers of the units whose parameters were recomputed since mark_all.
  static std::vector<std::int32_t> recomputed() {
    std::vector<std::int32_t> out;
    for (std::int32_t n = 1; n <= njednotek; ++n)
      if (jednotky[n]->obrana != kMark) out.push_back(n);
    return out;
  }
  static constexpr std::int32_t kMark = -7777;
  void make_sides_world();
  void take_all_off();
  static std::int32_t w(std::int32_t x, std::int32_t y, std::int32_t f) { return hexes[y][x].jakvidet[f]; }
  static bool all_weights_zero() {
    for (const thex& h : map->hex_store)
      for (std::int32_t v : h.jakvidet)
        if (v != 0) return false;
    return true;
  }
  static std::vector<std::array<std::int32_t, 9>> weights() {
    std::vector<std::array<std::int32_t, 9>> r;
    for (const thex& h : map->hex_store) r.push_back(h.jakvidet);
    return r;
  }

  zarn_testing::TestWorld world_{{.width = 80, .height = 40, .movement = false, .running = false}};
  parray<tdefupgrade, 1, maxupgrades> saved_upgrades_;
  std::int32_t saved_nupgrades_ = 0;
};

// The units of the recompute tests, on a fresh map: 1 vehicle, 2 person,
// 3 building, 4 person in vehicle 1, 5 person of side 2, 6 unplaced person,
// 7 person.  Every unit that stands on the map sees 5 hexes from there.
void Upgrades::make_sides_world() {
  init_seeing();
  // The units made before leave the table; the world still frees them.
  for (std::int32_t n = 1; n <= njednotek; ++n)
    if (jednotky[n] != nullptr) world_.adopt(jednotky[n]);
  init_unit_table();
  map_kill(map);
  map_create(80, 40);
  TKQVehicle* car = make<TKQVehicle>(10, 10, 1, 5);
  make(12, 10, 1, 5);
  make<TKQBuilding>(14, 10, 1, 5);
  make(10, 10, 1, 5)->jeuvnitr = car;
  make(16, 10, 2, 5);
  make(18, 10, 1, 5)->placed = false;
  make(20, 10, 1, 5);
  for (std::int32_t n : {1, 2, 3, 5, 7}) place_unit(jednotky[n], 1);
  mark_all();
}

// Every unit on the map taken off with the sight of its present parameters.
void Upgrades::take_all_off() {
  for (std::int32_t n : {1, 2, 3, 5, 7}) remove_unit(jednotky[n], 1);
}

TEST_F(Upgrades, RecomputesTheFlaggedKindsOfTheSide) {
  struct Case {
    const char* what;
    bool uhp, uvp, ubp, los;
    std::vector<std::int32_t> recomputed;
  };
  const Case cases[] = {
      {"people without sight", true, false, false, false, {2, 4, 7}},
      {"people with sight", true, false, false, true, {2, 4, 7}},
      {"vehicles and buildings after people", true, true, true, false, {1, 2, 3, 4, 7}},
      {"buildings with sight", false, false, true, true, {3}},
      {"sight flag alone", false, false, false, true, {}},
  };
  for (const Case& c : cases) {
    make_sides_world();
    const std::int32_t old_sight = jednotky[2]->dohled;
    upgrade(5, 100, 120, c.uhp, c.uvp, c.ubp, c.los);
    process_tech_upgrade(kResearch, 1);
    EXPECT_EQ(recomputed(), c.recomputed) << c.what;
    if (c.uhp) {
      EXPECT_NE(jednotky[2]->dohled, old_sight) << c.what;
    }
    if (c.los) {
      // Taken off before and put back after the refresh: the map carries the
      // sight of the new parameters.
      take_all_off();
      EXPECT_TRUE(all_weights_zero()) << c.what;
    }
  }
  // Without the sight flag the units keep the sight they were placed with.
  make_sides_world();
  upgrade(5, 100, 120, true, false, false, false);
  process_tech_upgrade(kResearch, 1);
  take_all_off();
  EXPECT_FALSE(all_weights_zero());
}

TEST_F(Upgrades, SightFlagsStayWithTheirOwnKinds) {
  make_sides_world();
  upgrade(5, 100, 120, true, false, false, false);  // people, no sight
  upgrade(6, 100, 120, false, true, false, true);   // vehicles with sight
  process_tech_upgrade(kResearch, 1);
  EXPECT_EQ(recomputed(), (std::vector<std::int32_t>{1, 2, 4, 7}));
  // The people keep their old sight on the map, the vehicle shows its new one.
  for (std::int32_t n : {2, 5, 7}) jednotky[n]->dohled = 5;
  take_all_off();
  EXPECT_TRUE(all_weights_zero());
}

TEST_F(Upgrades, EqualLevelsOfAResearchedTechnologyChangeNothing) {
  make(12, 10, 1, 5);
  upgrade(5, 100, 100, true, false, false, true);
  techs[kResearch][1].res = true;
  mark_all();
  process_tech_upgrade(kResearch, 1);
  EXPECT_TRUE(recomputed().empty());
  // Not yet researched: the units are recomputed all the same.
  techs[kResearch][1].res = false;
  process_tech_upgrade(kResearch, 1);
  EXPECT_EQ(recomputed(), std::vector<std::int32_t>{1});
  // Another research, a research out of range, a side out of range.
  mark_all();
  process_tech_upgrade(kResearch + 1, 1);
  process_tech_upgrade(0, 1);
  process_tech_upgrade(maxtechs + 1, 1);
  process_tech_upgrade(kResearch, 9);
  process_tech_upgrade(kResearch, -1);
  EXPECT_TRUE(recomputed().empty());
}

TEST_F(Upgrades, CameraUpgradeRenewsTheHiddenCameras) {
  // A hidden camera of side 3 with radius 2; the camera range upgrade gives 4.
  tsee* camera = reg_see_area(3, 30, 20, 2, -1, false);
  struct Case {
    std::int32_t upgrade;
    std::int32_t radius;
  };
  const Case cases[] = {{upgr_CameraRange, 4}, {upgr_Lapser, 2}, {34, 2}};
  for (const Case& c : cases) {
    defupgrades = {};
    camera->r = 2;
    upgrade(c.upgrade, 4, 4, false, false, false, false);
    defupgrades[upgr_CameraRange].values = {{4, 4, 4, 4}};
    process_tech_upgrade(kResearch, 3);
    EXPECT_EQ(camera->r, c.radius) << c.upgrade;
  }
  // Upgrades past nupgrades are not looked at.
  nupgrades = 30;
  camera->r = 2;
  process_tech_upgrade(kResearch, 3);
  EXPECT_EQ(camera->r, 2);
}

TEST_F(Upgrades, SightUpgradeRegistersTheNewRangeOnTheMap) {
  // The people's sight upgrade: 3 hexes, 6 with the research.
  upgrade(upgr_HumanSight, 3, 6, true, false, false, true);
  TKQHuman* h = make(30, 20, 1, 0);
  h->povolani = 1;
  h->dohled = get_upgrade_value(upgr_HumanSight, 1);
  ASSERT_EQ(h->dohled, 3);
  place_unit(h, 1);
  const std::int32_t f = side_fog[1];
  EXPECT_LE(w(35, 20, f), 0);
  techs[kResearch][1].res = true;
  process_tech_upgrade(kResearch, 1);
  EXPECT_EQ(h->dohled, 6);
  EXPECT_GT(w(35, 20, f), 0);
  EXPECT_EQ(hexes[20][30].jedn, h);
  remove_unit(h, 1);
  EXPECT_TRUE(all_weights_zero()) << "the old sight was taken back in full";
}

TEST_F(Upgrades, UnitIsInSightReach) {
  struct Case {
    std::int32_t dx, dy, dohled, plus, h_unit, h_target;
    bool seen;
  };
  // (2, 0) lies 172 away; reach (dohled + plus) * 86 + 24 per step down + 30.
  const Case cases[] = {
      {2, 0, 1, 0, 0, 0, false},     {2, 0, 1, 1, 0, 0, true},     {2, 0, 1, 0, 2, 0, false},
      {2, 0, 1, 0, 3, 0, true},      {1, 0, 1, 0, 0, 9, true},     {2, 0, 1, 0, 0, 9, false},
      {0, 0, 0, 0, 0, 0, true},      {101, 0, 1000, 0, 0, 0, false}, {-101, 0, 1000, 0, 0, 0, false},
      {0, 101, 1000, 0, 0, 0, false}, {100, 0, 1000, 0, 0, 0, true},
      // (1, 2) lies 150 away, (4, 2) 298: the height bonus at its bounds.
      {1, 2, 0, 0, 5, 0, true},      {1, 2, 0, 0, 4, 0, false},    {4, 2, 0, 0, 11, 0, false},
      {4, 2, 0, 0, 12, 0, true},
  };
  map_kill(map);
  map_create(240, 240);
  for (const Case& c : cases) {
    TKQHuman u;
    u.xs = 110, u.ys = 110, u.dohled = c.dohled;
    hexes[110][110].vyska2 = std::uint8_t(c.h_unit);
    hexes[110 + c.dy][110 + c.dx].vyska2 = std::uint8_t(c.h_target);
    EXPECT_EQ(Unit_is_in_sight(u, 110 + c.dx, 110 + c.dy, c.plus), c.seen)
        << c.dx << "," << c.dy << " sight " << c.dohled << " heights " << c.h_unit << "/" << c.h_target;
    hexes[110][110].vyska2 = 0;
    hexes[110 + c.dy][110 + c.dx].vyska2 = 0;
  }
  // Off the map the target counts height 0.
  TKQHuman u;
  u.xs = 0, u.ys = 0, u.dohled = 1;
  EXPECT_TRUE(Unit_is_in_sight(u, -1, 0, 0));
}

TEST_F(Upgrades, NearestHumanInSight) {
  // The point (20, 20); distances by x offset.
  TKQHuman* far = make(40, 20, 1, 25);       // 20 away: never
  TKQHuman* eight = make(28, 20, 1, 10);
  TKQHuman* blind = make(21, 20, 1, 0);      // no sight range
  TKQHuman* enemy = make(20, 21, 2, 10);
  TKQHuman* unplaced = make(19, 20, 1, 10);
  unplaced->placed = false;
  TKQVehicle* car = make<TKQVehicle>(22, 20, 1, 10);
  TKQHuman* driver = make(22, 20, 1, 10);
  driver->jeuvnitr = car;
  TKQHuman* short_sight = make(25, 20, 1, 2);  // 5 away but sees 2
  EXPECT_EQ(Get_nearest_human_in_sight(20, 20, 1), eight);
  TKQHuman* four_a = make(24, 20, 1, 6);
  TKQHuman* four_b = make(16, 20, 1, 6);
  EXPECT_EQ(Get_nearest_human_in_sight(20, 20, 1), four_a) << "first in table order on equal distance";
  EXPECT_EQ(Get_nearest_human_in_sight(20, 20, 2), enemy);
  EXPECT_EQ(Get_nearest_human_in_sight(20, 20, 3), nullptr);
  four_a->placed = four_b->placed = eight->placed = false;
  EXPECT_EQ(Get_nearest_human_in_sight(20, 20, 1), nullptr) << "only the one 20 away sees it";
  (void)far, (void)blind, (void)short_sight;
}

TEST_F(Upgrades, LookUnitsInSightTakesBackAndGivesAgain) {
  TKQHuman* near = make(10, 20, 1, 5);
  TKQBuilding* tower = make<TKQBuilding>(13, 20, 2, 4);
  TKQHuman* distant = make(60, 20, 3, 5);
  TKQHuman* long_sight = make(48, 20, 4, 40);  // sees (12, 20) but 36 away
  TKQVehicle* car = make<TKQVehicle>(11, 21, 1, 0);  // no sight range
  TKQHuman* driver = make(11, 21, 1, 5);
  driver->jeuvnitr = car;
  for (TKQUnit* u : std::vector<TKQUnit*>{near, tower, distant, long_sight, car}) place_unit(u, 1);
  const auto before = weights();
  const std::int32_t f1 = side_fog[1], f2 = side_fog[2], f3 = side_fog[3], f4 = side_fog[4];
  ASSERT_GT(w(10, 20, f1), 0);
  ASSERT_GT(w(13, 20, f2), 0);

  Look_units_in_sight(nullptr, 12, 20, 0, 4);
  EXPECT_EQ(w(10, 20, f1), 0);
  EXPECT_EQ(w(13, 20, f2), 0);
  EXPECT_GT(w(60, 20, f3), 0);
  EXPECT_GT(w(48, 20, f4), 0) << "36 hexes is not under PlusSight + 30";
  EXPECT_EQ(hexes[20][13].jedn, tower) << "the building is back on its hex";
  Look_units_in_sight(nullptr, 12, 20, 1, 4);
  EXPECT_EQ(weights(), before);

  // With a unit given: its position, and it keeps its own sight.
  Look_units_in_sight(tower, 0, 0, 0, 4);
  EXPECT_EQ(w(10, 20, f1), 0);
  EXPECT_GT(w(13, 20, f2), 0);
  Look_units_in_sight(tower, 0, 0, 1, 4);
  EXPECT_EQ(weights(), before);
  for (TKQUnit* u : std::vector<TKQUnit*>{near, tower, distant, long_sight, car}) remove_unit(u, 1);
  EXPECT_TRUE(all_weights_zero());
}

TEST_F(Upgrades, ScientistsLookAgainForVeverovo) {
  nspecs = 1;
  specs[1].hx = 22, specs[1].hy = 20, specs[1].typ = 2;
  hexes[20][22].spec = 1;
  TKQHuman* sci = make(20, 20, 1, 6);
  sci->povolani = 4;
  TKQHuman* soldier = make(20, 21, 1, 6);
  soldier->povolani = 1;
  place_unit(sci, 1);
  place_unit(soldier, 1);
  const std::int32_t f = side_fog[1];
  ASSERT_FALSE(specs[1].videt[f]);
  const auto before = weights();
  techs[tech_VevDet][1].res = true;
  Look_for_veverovo(2);
  EXPECT_FALSE(specs[1].videt[f]) << "another side's scientists";
  Look_for_veverovo(0);
  EXPECT_TRUE(specs[1].videt[f]);
  EXPECT_EQ(weights(), before);
  specs[1].videt[f] = false;
  Look_for_veverovo(1);
  EXPECT_TRUE(specs[1].videt[f]);
  remove_unit(sci, 1);
  remove_unit(soldier, 1);
  EXPECT_TRUE(all_weights_zero());
}

}  // namespace
