// The target search through the unit grid chooses what the scan of the
// whole table chooses: random scenes of units of every kind, size class,
// side and attack kind on uneven ground, searched by every unit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "simulation/gameengine.h"
#include "simulation/umikrofire_reach.h"
#include "simulation/umikrofire_targets.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/tests/predicates_fixture.h"
#include "world/u_map.h"
#include "world/u_unitgrid.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_vehicles.h"
#include "world/ugameinit_game.h"
#include "world/umikroactions_place.h"
#include "world/usight.h"

namespace {

using namespace world;
using namespace simulation;

// The random weapons of random_unit run from 1 to 60, so a vehicle gets this one only through the
// 15 percent draw made for it.
constexpr std::int32_t kGroundGun = 90;  // a weapon that attacks the ground
constexpr std::int32_t kWidth = 150, kHeight = 100;

class TargetGrid : public predicates_test::PredicatesTest {
 protected:
  TargetGrid() : PredicatesTest({.width = kWidth, .height = kHeight, .movement = false, .running = false}) {}

  // MaxAttackRange is saved here because random_scene overwrites it with anything from 3 to 150.
  // It and the weapon flag are globals that outlive the test, so TearDown puts both back.
  void SetUp() override {
    PredicatesTest::SetUp();
    usight_start();
    saved_range_ = MaxAttackRange;
    defvehicles.weapons[kGroundGun].attack.attackGround = true;
  }
  void TearDown() override {
    // The grid is released first, while the units of the scene still exist; the base fixture is
    // torn down last.
    unitgrid_release();
    MaxAttackRange = saved_range_;
    defvehicles.weapons[kGroundGun].attack.attackGround = false;
    druh_fogu = 2;
    Multiplayer = false;
    PredicatesTest::TearDown();
  }

  using Rng = std::mt19937;
  // Both ends are included. The distribution is made anew on each call, so the whole random state
  // is in rng and a seed repeats its scene. The standard leaves the mapping to the library, so
  // another standard library may build another scene from the same seed.
  static std::int32_t roll(Rng& rng, std::int32_t lo, std::int32_t hi) {
    return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
  }
  static bool chance(Rng& rng, int percent) { return roll(rng, 0, 99) < percent; }

  // The row is drawn first because the valid columns, hminx to hmaxx, differ from row to row. The
  // result goes straight into the arguments, so a caller that passes a unit's own xs and ys moves
  // its coordinates at once.
  static void random_hex(Rng& rng, std::int32_t& x, std::int32_t& y) {
    y = roll(rng, 0, kHeight - 1);
    x = roll(rng, map->hminx[y], map->hmaxx[y]);
  }

  // Uneven ground: a few hills on a low plain.
  static void ground(Rng& rng) {
    // Every hex is written, which also wipes the hills of an earlier scene; the hills below only
    // ever raise this base.
    for (std::int32_t y = 0; y < kHeight; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].vyska2 = std::uint8_t(roll(rng, 0, 3));
    for (int h = 0; h < 12; ++h) {
      std::int32_t cx = 0, cy = 0;
      random_hex(rng, cx, cy);
      const std::int32_t r = roll(rng, 2, 8), top = roll(rng, 10, 60);
      for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
          const std::int32_t d = vzdalenost(x, y, cx, cy);
          // A cone falling from top at the centre. With r = 4 and top = 50 the heights are 50 at
          // distance 0, 30 at 2 and 10 at 4: dividing by r + 1 keeps the rim above zero. Where
          // hills overlap the higher one wins, whatever their order.
          if (d <= r) hexes[y][x].vyska2 = std::uint8_t(std::max<std::int32_t>(hexes[y][x].vyska2, top - d * top / (r + 1)));
        }
    }
  }

  // The two ranges are drawn independently, so a minimum of 3 with a maximum of 0 can occur; both
  // searches must agree on such units too.
  static void arm(Rng& rng, TKQUnit* u) {
    static const std::uint8_t kinds[] = {typutoku_hlavicka, typutoku_kulomet, typutoku_delo,    typutoku_puska,
                                         typutoku_pistole,  typutoku_laser,   typutoku_puskalaser, typutoku_close,
                                         typutoku_bulldozer, typutoku_Kamikaze, typutoku_Dismantle, typutoku_bazuka,
                                         typutoku_minomet,  typutoku_raketomet};
    u->typ_utoku = kinds[roll(rng, 0, std::int32_t(std::size(kinds)) - 1)];
    u->min_dosah_utoku = std::uint8_t(chance(rng, 20) ? roll(rng, 1, 3) : 0);
    u->max_dosah_utoku = std::uint8_t(roll(rng, 0, 45));
  }

  // A unit of a random kind, size class, side and state; nullptr for a
  // person put inside another unit.
  TKQUnit* random_unit(Rng& rng, std::vector<TKQUnit*>& hosts) {
    TKQUnit* u = nullptr;
    const std::uint8_t side = std::uint8_t(roll(rng, 0, 8));
    // Of ten values four give a person, three a vehicle, two a building and one a crate. Each unit
    // is made with the number after njednotek, so units made later extend the table that
    // compare_all walks.
    const int kind = roll(rng, 0, 9);
    if (kind <= 3) {
      static const std::uint8_t classes[] = {1, 2, 3, 4, 5, 8, 9, 11, 12};  // no tigers: their reach test moves them
      TKQHuman* h = person(classes[roll(rng, 0, 8)], side, 1, njednotek + 1);
      h->AktivniUtok = 1;
      u = h;
    } else if (kind <= 6) {
      TKQVehicle* v = vehicle(controler_computer, side, njednotek + 1);
      v->zbran = std::uint8_t(chance(rng, 15) ? kGroundGun : roll(rng, 1, 60));
      v->druh_otaceni = std::uint8_t(chance(rng, 30) ? 2 : 0);
      if (chance(rng, 10) && !hosts.empty()) {
        v->podvozek = 26;
        v->druh_otaceni = 2;
        // A host may be a building, for which as_vehicle gives nullptr; the weapon slot then stays
        // empty.
        v->BehemothWeapons[1] = as_vehicle(hosts[std::size_t(roll(rng, 0, std::int32_t(hosts.size()) - 1))]);
        v->WeaponDirection = std::int8_t(roll(rng, 0, 35));
      }
      u = v;
    } else if (kind <= 8) {
      u = building(roll(rng, 0, 40), side, njednotek + 1);
    } else {
      u = make<TKQUnit>(side, njednotek + 1);  // a crate
    }
    arm(rng, u);
    u->velikost = std::uint8_t(roll(rng, 0, 6));
    u->Nevhodnost_cile.fill(-1);
    // One unit in ten has a rating of 0 in place of -1 toward a single side, so the ratings are
    // not uniform across the scene.
    if (chance(rng, 10)) u->Nevhodnost_cile[std::size_t(roll(rng, 0, 8))] = 0;
    // act_none stands twice, so two units in five have it.
    static const std::int32_t activities[] = {act_none, act_none, act_wait, act_attack, act_invisible};
    u->activity = activities[roll(rng, 0, 4)];
    u->cincilx = std::uint8_t(roll(rng, 0, 1));

    TKQHuman* h = as_human(u);
    if (h != nullptr && !hosts.empty() && chance(rng, 10)) {
      TKQUnit* host = hosts[std::size_t(roll(rng, 0, std::int32_t(hosts.size()) - 1))];
      // A passenger copies the host's coordinates and never goes through place. If the host was
      // given column -3 below, its passenger stands there too, and it counts as placed even when
      // the host does not.
      h->jeuvnitr = host;
      h->xs = host->xs;
      h->ys = host->ys;
      h->placed = true;
    } else {
      std::int32_t x = 0, y = 0;
      random_hex(rng, x, y);
      // The unit is placed with act_none and gets its drawn activity back afterwards, so the draw
      // neither affects the placing nor is changed by it.
      const std::int32_t a = u->activity;
      u->activity = act_none;
      zarn_testing::TestWorld::place(u, x, y, std::uint8_t(roll(rng, 0, 5)), false);
      u->activity = a;
      if (as_vehicle(u) != nullptr || as_building(u) != nullptr) hosts.push_back(u);
      // These two lines spoil a unit that has already gone through place: its flag is cleared, or
      // its column lies off the map. The searches meet both states and must handle them alike.
      if (chance(rng, 4)) u->placed = false;
      if (chance(rng, 2)) u->xs = -3;
    }
    for (std::size_t f = 0; f <= 8; ++f) u->kdokolikvidi[f] = std::uint8_t(chance(rng, 70) ? 1 : 0);
    return u;
  }

  void random_scene(Rng& rng, std::int32_t units) {
    ground(rng);
    static const std::int32_t ranges[] = {3, 10, 37, 37, 80, 150};
    // 37 stands twice and so comes up in a third of the scenes.
    MaxAttackRange = ranges[roll(rng, 0, 5)];
    Multiplayer = chance(rng, 30);
    druh_fogu = std::uint8_t(chance(rng, 70) ? 0 : 1);
    ktery_hrac = std::uint8_t(roll(rng, 0, 8));
    for (std::size_t a = 0; a <= 8; ++a)
      for (std::size_t b = 0; b <= 8; ++b)
        attitudes[a][b] = a == b ? attitude_friend : std::uint8_t(roll(rng, 0, 2));
    std::vector<TKQUnit*> hosts;
    for (std::int32_t i = 0; i < units; ++i) random_unit(rng, hosts);
  }

  // Every unit's choice through the current grid against the full scan;
  // the number of choices that found a target.
  static int compare_all(const char* what) {
    // EXPECT is needed here: ASSERT returns without a value and does not compile in a function
    // returning int. It also lets one run report every unit that differs.
    int found = 0;
    for (std::int32_t n = 1; n <= njednotek; ++n) {
      TKQUnit* obj = jednotky[n];
      if (obj == nullptr) continue;
      TKQUnit* full = zkus_nekam_utocit_full(*obj);
      EXPECT_EQ(zkus_nekam_utocit(*obj), full) << what << ": unit " << n << " kind " << int(obj->typ_utoku)
                                               << " range " << int(obj->max_dosah_utoku) << " at " << obj->xs
                                               << "," << obj->ys;
      if (full != nullptr) ++found;
    }
    return found;
  }

  std::int32_t saved_range_ = 0;
};

// One scene per seed.
class TargetGridScene : public TargetGrid, public ::testing::WithParamInterface<std::uint32_t> {};

// One grid serves all three comparisons and is never rebuilt, so the second and third check how it
// is kept up to date, not how it is built.
TEST_P(TargetGridScene, ChoosesWhatTheFullScanChooses) {
  Rng rng(GetParam());
  random_scene(rng, 160);
  const UnitGridScope grid;
  // Without a current grid the comparison could pass without having tried the grid at all.
  ASSERT_TRUE(unitgrid_current());
  const int found = compare_all("as built");
  // The scene is not trivial: some searches find a target, some do not.
  EXPECT_GT(found, 0);
  EXPECT_LT(found, njednotek);

  // Units that move, arrive and leave after the grid was built.
  for (int i = 0; i < 25; ++i) {
    TKQUnit* u = jednotky[roll(rng, 1, njednotek)];
    if (u == nullptr || !u->placed || !valid_hex(u->xs, u->ys) || u->activity == act_unplaced) continue;
    // remove_unit must come before random_hex, which overwrites xs and ys: until then they still
    // name the hex the unit is leaving.
    remove_unit(u, 0);
    random_hex(rng, u->xs, u->ys);
    place_unit(u, 0);
  }
  std::vector<TKQUnit*> hosts;
  for (int i = 0; i < 10; ++i) random_unit(rng, hosts);
  for (int i = 0; i < 5; ++i) {
    TKQUnit* u = jednotky[roll(rng, 1, njednotek)];
    // The flag is cleared directly, with neither remove_unit nor unitgrid_note, so the search
    // itself has to notice it.
    if (u != nullptr) u->placed = false;
  }
  compare_all("after moves");

  // Sides and ratings of their own changed after the build, and noted.
  for (int i = 0; i < 30; ++i) {
    TKQUnit* u = jednotky[roll(rng, 1, njednotek)];
    if (u == nullptr) continue;
    if (i % 2 == 0)
      u->strana = std::uint8_t(roll(rng, 0, 8));
    else
      u->Nevhodnost_cile[std::size_t(roll(rng, 0, 8))] = std::int16_t(roll(rng, -1, 3));
    // The fields above are written directly into the unit, so the grid learns of the change only
    // through this call, which must come before the next search.
    unitgrid_note(*u);
  }
  compare_all("after changes of side and rating");
}

// The end of the range is excluded: seeds 1 to 40, forty scenes.
INSTANTIATE_TEST_SUITE_P(Seeds, TargetGridScene, ::testing::Range<std::uint32_t>(1, 41));

// Every tick runs the choice twice from the same starting targets, first with a grid and then
// without, and compares the whole table of results.
TEST_F(TargetGrid, TheChoiceOfEveryTickAgreesWithTheFullScan) {
  Rng rng(99);
  random_scene(rng, 200);
  // The old target may be any number from 0 to njednotek, so a unit can start with a friend or
  // even itself as target.
  for (std::int32_t n = 1; n <= njednotek; ++n)
    if (TKQUnit* u = jednotky[n]) u->AttackTargetID = chance(rng, 30) ? roll(rng, 0, njednotek) : 0;
  int chosen = 0;
  for (std::int32_t t = 0; t < 24; ++t) {
    simulation::tick = t;
    // True at ticks 0, 5, 10, 15 and 20, so both forced and ordinary choices are compared.
    const bool force = t % 5 == 0;
    std::vector<std::int32_t> kept, with_grid, without;
    for (std::int32_t n = 1; n <= njednotek; ++n) kept.push_back(jednotky[n] ? jednotky[n]->AttackTargetID : 0);
    {
      // The inner block ends the grid's life before the second pass; otherwise that pass would
      // search through the grid as well.
      const UnitGridScope grid;
      for (std::int32_t n = 1; n <= njednotek; ++n)
        if (TKQUnit* u = jednotky[n]) vyber_cil_utoku(*u, force);
    }
    for (std::int32_t n = 1; n <= njednotek; ++n) {
      TKQUnit* u = jednotky[n];
      with_grid.push_back(u ? u->AttackTargetID : 0);
      // The first pass has overwritten the targets. Unit n is at index n - 1 of kept, and every
      // target must be restored before the second pass starts.
      if (u) u->AttackTargetID = kept[std::size_t(n) - 1];
    }
    for (std::int32_t n = 1; n <= njednotek; ++n)
      if (TKQUnit* u = jednotky[n]) vyber_cil_utoku(*u, force);
    for (std::int32_t n = 1; n <= njednotek; ++n) without.push_back(jednotky[n] ? jednotky[n]->AttackTargetID : 0);
    ASSERT_EQ(with_grid, without) << "tick " << t;
    for (std::int32_t id : with_grid) chosen += id != 0;
  }
  EXPECT_GT(chosen, 0);
}

// Kept lines of fire answer what a fresh trace answers, while heights,
// water and buildings change between the questions and units move.
TEST_F(TargetGrid, KeptLinesOfFireAnswerAsAFreshTrace) {
  Rng rng(7);
  random_scene(rng, 220);
  // Pairs of units a few hexes apart, asked again after every change.
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  // Pairs are ordered, so (3, 7) and (7, 3) both appear and each line is asked from both ends. The
  // list is fixed here; units that move later may end up farther apart than 14.
  for (std::int32_t a = 1; a <= njednotek; ++a)
    for (std::int32_t b = 1; b <= njednotek; ++b)
      if (jednotky[a] != nullptr && jednotky[b] != nullptr && a != b && valid_hex(jednotky[a]->xs, jednotky[a]->ys) &&
          valid_hex(jednotky[b]->xs, jednotky[b]->ys) &&
          vzdalenost(jednotky[a]->xs, jednotky[a]->ys, jednotky[b]->xs, jednotky[b]->ys) <= 14)
        pairs.emplace_back(a, b);
  ASSERT_GT(pairs.size(), 300u);
  // -1 means not asked yet, so the first round never counts as a change.
  std::vector<int> before(pairs.size(), -1);
  int clear = 0, blocked = 0, changed = 0;
  for (int round = 0; round < 10; ++round) {
    // Traced afresh ...
    std::vector<bool> fresh;
    // All fresh answers are collected before keeping is turned on again, and nothing in the world
    // changes until both sets have been compared.
    line_of_fire_cache_enable(false);
    for (const auto& [a, b] : pairs) fresh.push_back(v_dosahu_prime_strelby(jednotky[a], jednotky[b], 0, 40));
    line_of_fire_cache_enable(true);
    // ... against those kept since the round before.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const TKQUnit* a = jednotky[pairs[i].first];
      const TKQUnit* b = jednotky[pairs[i].second];
      const bool expected = fresh[i];
      ASSERT_EQ(v_dosahu_prime_strelby(a, b, 0, 40), expected) << "round " << round << ": " << a->cislo << " at " << b->cislo;
      // The same question again with nothing changed in between, so an answer stored by the first
      // call is read back.
      ASSERT_EQ(v_dosahu_prime_strelby(a, b, 0, 40), expected) << "kept, round " << round;
      (expected ? clear : blocked) += 1;
      changed += before[i] >= 0 && before[i] != int(expected);
      before[i] = expected;
    }
    // Between the rounds: hills rise and sink, water floods, buildings and
    // other units move.
    for (int i = 0; i < 400; ++i) {
      std::int32_t x = 0, y = 0;
      random_hex(rng, x, y);
      // Of the 400 writes 100 set water and 300 set height. They go straight into the hexes
      // without any notice, so a kept line has to find out by itself that it is out of date.
      if (i % 4 == 3)
        hexes[y][x].hladina = std::uint8_t(roll(rng, 0, 30));
      else
        hexes[y][x].vyska2 = std::uint8_t(roll(rng, 0, 60));
    }
    for (int i = 0; i < 30; ++i) {
      TKQUnit* u = jednotky[roll(rng, 1, njednotek)];
      if (u == nullptr || !u->placed || !valid_hex(u->xs, u->ys) || u->activity == act_unplaced) continue;
      remove_unit(u, 0);
      random_hex(rng, u->xs, u->ys);
      place_unit(u, 0);
    }
  }
  // More than 300 pairs over ten rounds give over 3000 answers; these floors ensure that both
  // outcomes and real changes are well represented.
  EXPECT_GT(clear, 500);
  EXPECT_GT(blocked, 500);
  EXPECT_GT(changed, 100);  // the changes reach the lines asked
}

// A line that meets an obstacle building depends on who shoots at whom: the
// building does not block a shot at itself, but does one at another unit
// on its hex; such lines are traced every time.
TEST_F(TargetGrid, LinesThroughBuildingsDependOnTheTarget) {
  Rng rng(11);
  random_scene(rng, 220);
  std::vector<std::size_t> kinds;  // made obstacles for the test
  for (std::size_t k = 0; k < defbuildings.buildings.size(); ++k)
    if (!defbuildings.buildings[k].obstacle) {
      defbuildings.buildings[k].obstacle = true;
      // Only the kinds changed here are noted, so the restoring loop leaves those that were
      // obstacles already as they were.
      kinds.push_back(k);
    }
  int differ = 0;
  for (std::int32_t n = 1, last = njednotek; n <= last; ++n) {
    TKQBuilding* b = as_building(jednotky[n]);
    if (b == nullptr || !b->placed || !valid_hex(b->xs, b->ys) || building_def(b->druh) == nullptr) continue;
    TKQUnit* stand_in = make<TKQUnit>(0, njednotek + 1);  // on no hex, at the building's place
    stand_in->xs = b->xs;
    stand_in->ys = b->ys;
    for (std::int32_t m = 1; m <= last; ++m) {
      const TKQUnit* a = jednotky[m];
      if (a == nullptr || a == b || !valid_hex(a->xs, a->ys) || vzdalenost(a->xs, a->ys, b->xs, b->ys) > 14) continue;
      for (const TKQUnit* target : {static_cast<const TKQUnit*>(b), static_cast<const TKQUnit*>(stand_in), static_cast<const TKQUnit*>(b)}) {
        line_of_fire_cache_enable(false);
        const bool expected = v_dosahu_prime_strelby(a, target, 0, 40);
        line_of_fire_cache_enable(true);
        ASSERT_EQ(v_dosahu_prime_strelby(a, target, 0, 40), expected) << m << " at " << target->cislo;
      }
      differ += v_dosahu_prime_strelby(a, b, 0, 40) != v_dosahu_prime_strelby(a, stand_in, 0, 40);
    }
  }
  for (const std::size_t k : kinds) defbuildings.buildings[k].obstacle = false;
  EXPECT_GT(differ, 0);
}

// Two sides of soldiers and gun vehicles, some in reach of each other,
// ordered through each other's lines, through DoGameTick: the run with the grid and the run that scans the whole table
// give the same checksum and the same targets at every tick.
class TickWithAndWithoutGrid : public ::testing::Test {
 protected:
  // The switch is global and the last run leaves it off, so it is turned on again for the tests
  // that follow.
  void TearDown() override { unitgrid_enable(true); }

  struct Trace {
    std::vector<std::uint32_t> sums;
    std::vector<std::int32_t> targets;  // every unit's AttackTargetID after every tick
  };

  // Everything but the switch is the same in both runs: the world is built anew from the same
  // constants and the walkers are drawn with the same seed. Any difference in the trace therefore
  // comes from the grid.
  static Trace play(bool grid) {
    unitgrid_enable(grid);
    zarn_testing::TestWorld w(60, 40, 4711);
    defhumans.classes[1].class_type = 1;
    defvehicles.weapons[12].canattack = true;
    defml.nerv_base = 100;
    defml.search_subst_target_count = 6;
    defml.search_subst_target_incr = 2;
    defml.search_max_job = 40;
    defml.search_min_plan = 4096;
    defml.waiting_cannot = 30;
    defml.waiting_attack = 20;
    defml.waiting_someone = 15;
    defml.waiting_follow = 10;
    ktery_hrac = 1;
    std::mt19937 rng(3);
    std::vector<std::int32_t> walkers[3];
    for (std::int32_t i = 0; i < 60; ++i) {
      const std::uint8_t side = std::uint8_t(1 + i % 2);
      const std::int32_t y = 2 + (i / 2) % 36;
      // Units 2k and 2k + 1 face each other in one row, 7 to 13 columns apart. For i = 0 and 1, y
      // is 2 and x is 19 and 32; for i = 8 and 9, y is 6 and x is 24 and 31. The ranges set below
      // lie between 6 and 10, so only some pairs start in reach.
      const std::int32_t x = (y + 1) / 2 + (side == 1 ? 18 + i % 5 : 32 - i % 5);  // some in reach
      TKQUnit* u = nullptr;
      // i % 4 == 3 holds only for odd i, so all 15 vehicles are on side 2 and side 1 is soldiers
      // alone.
      if (i % 4 == 3) {
        TKQVehicle* v = w.vehicle(side, 0, 0, 12);
        v->typ_utoku = typutoku_delo;
        v->utok = tdamage{{300, 300, 300}};
        v->max_dosah_utoku = 10;
        u = v;
      } else {
        TKQHuman* h = w.human(side, 0, 0, 1);
        h->typ_utoku = typutoku_puska;
        h->AktivniUtok = 1;
        h->utok = tdamage{{150, 150, 150}};
        h->max_dosah_utoku = std::uint8_t(6 + i % 4);
        u = h;
      }
      u->obrana = 10;
      u->dohled = 10;
      u->Nevhodnost_cile.fill(-1);
      zarn_testing::TestWorld::place(u, x, y, side == 1 ? 1 : 4);
      // About two units in three walk; the others hold their place.
      if (std::uniform_int_distribution<int>(0, 2)(rng) != 0) walkers[side].push_back(u->cislo);
    }
    for (std::int32_t side = 1; side <= 2; ++side)
      for (std::size_t i = 0; i < walkers[side].size(); i += 20) {
        const std::vector<std::int32_t> group(walkers[side].begin() + std::ptrdiff_t(i),
                                              walkers[side].begin() + std::ptrdiff_t(std::min(i + 20, walkers[side].size())));
        const TKQUnit* first = jednotky[group.front()];
        // Twenty columns is more than the widest starting gap of 13, so each group is sent past
        // the enemy line.
        const std::int32_t tx = side == 1 ? first->xs + 20 : first->xs - 20;
        zarn_testing::TestWorld::queue(zarn_testing::TestWorld::order(2, '>', 'M', group,
                                                                      zarn_testing::TestWorld::to_hex(tx, first->ys)));
      }
    Trace t;
    for (int k = 0; k < 250; ++k) {
      // One tick at a time, because the targets have to be read after each of them.
      const std::vector<std::uint32_t> one = zarn_testing::TestWorld::run(1);
      t.sums.push_back(one.front());
      // -1 marks a missing unit and 0 one without a target, so a unit lost in only one of the runs
      // shows as a difference.
      for (std::int32_t n = 1; n <= njednotek; ++n) t.targets.push_back(jednotky[n] ? jednotky[n]->AttackTargetID : -1);
    }
    return t;
  }
};

TEST_F(TickWithAndWithoutGrid, GiveTheSameChecksumsAndTargets) {
  const Trace with_grid = play(true);
  const Trace without = play(false);
  EXPECT_EQ(with_grid.sums, without.sums);
  EXPECT_EQ(with_grid.targets, without.targets);
  std::size_t chosen = 0;
  for (std::int32_t id : with_grid.targets) chosen += id > 0;
  EXPECT_GT(chosen, 0u) << "nobody ever had a target";
}

}  // namespace
