// Job search, target rating and step-aside goals: the ratings of every
// kind of target, the jobs each class takes, firing from the spot, flight,
// and the goals of units that step out of a planned path.
#include "ai/umikrosearch_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ai/umc.h"
#include "ai/umc_attack.h"
#include "ai/umikrosearch.h"
#include "foundation/exception.h"
#include "simulation/umikro_going.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/tests/predicates_fixture.h"
#include "world/u_map.h"
#include "world/u_unitgrid.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"
#include "world/usight.h"

namespace {

using namespace world;
using ai::search;
using simulation::nejlepsi_cil;
using simulation::nejlepsi_ukol;

// SetUp gives this weapon a reach of 6 and TearDown takes it away again. Weapon 8 gets none and
// serves as the unarmed case.
constexpr std::int32_t kGun = 7;  // a vehicle weapon with a reach

// Fixture for job search and target rating. Sides 0 to 8 are friends of themselves and enemies of
// each other, and units are put into the table as well as on the map. A case that ends must
// therefore take its units out of both, or the next case finds them as patients or targets.
class Jobs : public predicates_test::PredicatesTest {
 protected:
  Jobs() : PredicatesTest({.width = 40, .height = 30, .movement = true, .running = false}) {}

  void SetUp() override {
    // The base fixture comes first here and last in TearDown, so that this class changes and
    // resets its globals while the base world exists.
    PredicatesTest::SetUp();
    simulation::usight_start();
    ai::UMikroSearchInit();
    ai::init_mc();
    for (int a = 0; a <= 8; ++a)
      for (int b = 0; b <= 8; ++b) attitudes[a][b] = a == b ? attitude_friend : attitude_enemy;
    // Each side sees through its own fog only, so a test can hide a unit from one side by a single
    // counter.
    for (int s = 0; s <= 8; ++s) side_fog[s] = s;
    // The local player is side 5, which owns no unit in these tests; sides 1 and 2 are thus
    // computer sides until a test sets ktery_hrac to 1.
    ktery_hrac = 5;
    Multiplayer = false;
    // Flight is off by default, so a wounded unit flees only in the tests that switch it on.
    RunAwayWoundedMode.fill(false);
    RunAwayNonCombatMode.fill(false);
    defvehicles.weapons[kGun].attack.maxrange = 6;
    ai::MaxDistReach = 20;
    ai::MaxDistAttack = 26;
    nejlepsi_ukol = ' ';
    nejlepsi_cil = nullptr;
  }
  void TearDown() override {
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].jedn = nullptr;
    // The weapon table is global and outlives the fixture, so the reach must not stay behind for
    // other tests.
    defvehicles.weapons[kGun].attack.maxrange = 0;
    ai::init_mc();
    for (auto& row : attitudes) row.fill(0);
    ktery_hrac = 0;
    nejlepsi_ukol = ' ';
    nejlepsi_cil = nullptr;
    PredicatesTest::TearDown();
  }

  // Units on the map, in the unit table, seen by every side.
  template <class T>
  T* put(T* u, std::int32_t x, std::int32_t y) {
    u->xs = x;
    u->ys = y;
    u->placed = true;
    // A unit without a size becomes a one-hex unit; a size that is already set is kept.
    u->velikost = u->velikost == 0 ? 1 : u->velikost;
    u->maxhealth = full_health;
    // -1 means no rating of its own for any side, so the rating is computed from the unit's kind,
    // health and distance.
    u->Nevhodnost_cile.fill(-1);
    u->kdokolikvidi.fill(1);
    // Only this one hex is entered, also for a unit that a test makes larger afterwards.
    hexes[y][x].jedn = u;
    return u;
  }
  TKQHuman* man(std::uint8_t cls, std::uint8_t side, std::int32_t x, std::int32_t y) {
    // The running number gives each unit a cislo of its own, by which the tests name a shooter.
    TKQHuman* h = put(person(cls, side, 1, ++number_), x, y);
    h->typ_utoku = typutoku_puska;
    h->max_dosah_utoku = 6;
    h->AktivniUtok = 1;
    return h;
  }
  TKQBuilding* house(std::int32_t kind, std::uint8_t side, std::int32_t x, std::int32_t y) {
    TKQBuilding* b = put(building(kind, side, ++number_), x, y);
    // Has to follow put, which turns a size of 0 into 1.
    b->velikost = 0;
    auto s = std::make_unique<thexshape>();
    s->points = {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}};
    s->count = 6;
    // The building holds a bare pointer; shapes_ takes over the ownership on the next line, and
    // moving the unique_ptr does not change the address.
    b->okoli = s.get();
    shapes_.push_back(std::move(s));
    b->zavazeni = 4;
    return b;
  }
  static simulation::tukol* task(TKQUnit* u, char kind) {
    // Earlier tasks go first, so that the new one is the only task the unit has.
    simulation::destroy_unit_tasks(u);
    simulation::tukol* t = simulation::pridej_dalsi_ukol(u, false);
    t->druh = kind;
    return t;
  }

  // The lowest mark of the grid, 255 when none.
  static int lowest_mark() {
    // Starts from the value for no goal, so an empty grid returns 255. The scan is wider than the
    // 40 by 30 map.
    int m = ai::no_goal;
    for (int x = 0; x <= 60; ++x)
      for (int y = 0; y <= 40; ++y) m = std::min<int>(m, search.goal1(x, y));
    return m;
  }
  // Leaves nejlepsi_ukol and nejlepsi_cil as they are; a test that searches more than once has to
  // reset them itself, or it may read the job of the search before.
  static void fresh_record() {
    ai::clrsearch1(search);
    search.cilexists = false;
    search.stojivcili = false;
  }
  std::int32_t number_ = 0;
  std::vector<std::unique_ptr<thexshape>> shapes_;
};

// ---- Target rating ----------------------------------------------------------------------

TEST_F(Jobs, TargetRatingByKindHealthOverrideAndDistance) {
  // The target stands at (14, 10), four hexes from the rater, which is the + 4 in the results. A
  // health of 250 makes a person a worse target by 250 points (40 + 250 + 4 = 294), while a
  // vehicle or building in that state is no target at all, -1.
  enum Kind { human, sleeper, car, unarmed_car, plant, crate };
  struct Case {
    const char* name;
    Kind kind;
    std::int32_t health;
    std::int32_t building_kind, occupants, base;
    std::int16_t override_;  // the target's rating for side 1
    bool attack_commander, murder;
    std::int32_t want;
  } cases[] = {
      {"person: importance plus distance", human, 1000, 0, 0, 0, -1, false, false, 40 + 4},
      {"dying person", human, 250, 0, 0, 0, -1, false, false, 40 + 250 + 4},
      {"sleeping person", sleeper, 1000, 0, 0, 0, -1, false, false, 40 + 250 + 4},
      {"override at any distance", human, 1000, 0, 0, 0, 7, false, false, 7},
      {"override zero", human, 1000, 0, 0, 0, 0, false, false, 0},
      {"override below -1: never", human, 1000, 0, 0, 0, -2, false, false, -1},
      {"weak target of an attack commander: no override", human, 200, 0, 0, 0, 7, true, false, 40 + 250 + 4},
      {"with murder the override holds", human, 200, 0, 0, 0, 7, true, true, 7},
      {"healthy target of an attack commander", human, 1000, 0, 0, 0, 7, true, false, 7},
      {"armed vehicle", car, 1000, 0, 0, 0, -1, false, false, 70 + 4},
      {"vehicle without reach", unarmed_car, 1000, 0, 0, 0, -1, false, false, 220 + 4},
      {"wrecked vehicle", car, 250, 0, 0, 0, -1, false, false, -1},
      {"manned bunker", plant, 1000, 4, 1, 0, -1, false, false, 120 + 4},
      {"empty bunker", plant, 1000, 4, 0, 0, -1, false, false, -1},
      {"kind 33 with a base", plant, 1000, 33, 0, 1, -1, false, false, 120 + 4},
      {"kind 33 without a base", plant, 1000, 33, 0, 0, -1, false, false, -1},
      {"other manned building", plant, 1000, 9, 2, 0, -1, false, false, 200 + 4},
      {"other empty building", plant, 1000, 9, 0, 1, -1, false, false, -1},
      {"ruined manned bunker", plant, 250, 4, 1, 0, -1, false, false, -1},
      {"crate", crate, 1000, 0, 0, 0, -1, false, false, -1},
  };
  ai::TMcAttack record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* me = man(class_soldier, 1, 10, 10);
    TKQUnit* t = nullptr;
    switch (c.kind) {
      case human:
      case sleeper: {
        TKQHuman* h = man(class_soldier, 2, 14, 10);
        h->dulezitost = 40;
        if (c.kind == sleeper) h->Slept = 3;
        t = h;
        break;
      }
      case car:
      case unarmed_car: {
        TKQVehicle* v = put(vehicle(controler_computer, 2, ++number_), 14, 10);
        // The weapon decides between 70 and 220: the rating looks at the weapon's entry in the
        // table, where only kGun has a reach.
        v->zbran = c.kind == car ? kGun : 8;
        t = v;
        break;
      }
      case plant: {
        TKQBuilding* b = house(c.building_kind, 2, 14, 10);
        b->nuvnitr = std::uint8_t(c.occupants);
        b->base = std::int16_t(c.base);
        t = b;
        break;
      }
      case crate: t = put(make<TKQUnit>(0, ++number_), 14, 10); break;
    }
    t->health = c.health;
    // Indexed by the side that rates. -1 leaves the computed rating, 0 or more replaces it with
    // the distance included, and anything lower excludes the target.
    t->Nevhodnost_cile[1] = c.override_;
    record.murder = c.murder;
    ai::mc[3].att = c.attack_commander ? &record : nullptr;
    // 256 + 3 puts the soldier under commander 3, whose record was set on the line before; 0
    // leaves him without one.
    me->macro = c.attack_commander ? 256 + 3 : 0;
    EXPECT_EQ(ai::nevhodnost_cile(*me, *t), c.want);
    // The record is a local of this test, so the global table must not keep a pointer to it.
    ai::mc[3].att = nullptr;
    hexes[10][14].jedn = nullptr;
  }
}

// ---- Job choice of one-hex units ---------------------------------------------------------

TEST_F(Jobs, HealGoalsCarryTheUrgencyOfTheWound) {
  // Lower marks are more urgent. At health 200 a wounded scientist gives 0 and a soldier 5; milder
  // wounds give 10 and 20, and full health gives no job.
  struct Case {
    std::uint8_t friend_class;
    std::int32_t health;
    int want;  // the mark next to the friend; 255 no job
  } cases[] = {
      {class_scientist, 200, 0}, {class_soldier, 200, 5}, {class_scientist, 300, 10},
      {class_scientist, 600, 20}, {class_scientist, 1000, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    TKQHuman* doc = man(class_scientist, 1, 10, 10);
    task(doc, '~');
    TKQHuman* patient = man(c.friend_class, 1, 15, 10);
    patient->health = c.health;
    fresh_record();
    ai::priprav_cil_search_new1(search, *doc);
    // (14, 10) is the neighbour of the patient on the side of the doctor, so its mark is the one
    // he would reach first.
    EXPECT_EQ(search.goal1(14, 10), c.want);
    EXPECT_EQ(search.cilexists, c.want != 255);
    EXPECT_EQ(nejlepsi_ukol, c.want != 255 ? 'l' : ' ');
    if (c.want != 255) {
      EXPECT_EQ(nejlepsi_cil, patient);
      EXPECT_EQ(ai::posl_hodnota, 255) << "the first job noted replaces the start value";
    }
    hexes[10][10].jedn = hexes[10][15].jedn = nullptr;
    // The search goes through the unit table, so clearing the hexes is not enough: a patient still
    // marked as placed would count in the next case.
    doc->placed = patient->placed = false;
    nejlepsi_ukol = ' ';
    nejlepsi_cil = nullptr;
  }
}

TEST_F(Jobs, TheTaskKindLimitsTheJobs) {
  // A mechanic (r 0, A 0, h 30) beside a damaged vehicle and a building site.
  struct Case {
    // '~' is the only one of the four kinds that also takes the building site; the other three
    // stop at repairs.
    char kind;
    bool repair, build;
  } cases[] = {{'~', true, true}, {'^', true, false}, {'a', true, false}, {'/', true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TKQHuman* mech = man(class_mechanic, 1, 10, 10);
    task(mech, c.kind);
    TKQVehicle* car = put(vehicle(controler_computer, 1, ++number_), 16, 10);
    car->health = 600;
    TKQBuilding* site = house(1, 1, 10, 16);
    site->activity = act_build;
    site->health = 100;
    fresh_record();
    ai::priprav_cil_search_new1(search, *mech);
    // The car is at (16, 10) and the site at (10, 16), so the two neighbours read here belong to
    // one job each and cannot be confused.
    EXPECT_EQ(search.goal1(15, 10), c.repair ? 20 : 255);
    EXPECT_EQ(search.goal1(10, 15), c.build ? 30 : 255);
    // The element type is written out because three different pointer types do not deduce to one
    // list.
    for (TKQUnit* u : std::initializer_list<TKQUnit*>{mech, car, site}) {
      hexes[u->ys][u->xs].jedn = nullptr;
      u->placed = false;
    }
  }
  // Free work of a scientist looks only for repairs: it finds nothing.
  TKQHuman* doc = man(class_scientist, 1, 10, 10);
  task(doc, '/');
  // Health 300 would make this friend a patient in a search for any job, which shows that it is
  // the task kind that rules him out.
  man(class_soldier, 1, 14, 10)->health = 300;
  fresh_record();
  ai::priprav_cil_search_new1(search, *doc);
  EXPECT_FALSE(search.cilexists);
  EXPECT_EQ(lowest_mark(), 255);
}

TEST_F(Jobs, ASoldierHeadsForAFiringPositionNotForAWoundedFriend) {
  TKQHuman* me = man(class_soldier, 1, 10, 10);
  task(me, '~');
  man(class_soldier, 1, 12, 12)->health = 300;
  TKQHuman* enemy = man(class_soldier, 2, 20, 10);
  enemy->dulezitost = 50;
  fresh_record();
  ai::priprav_cil_search_new1(search, *me);
  EXPECT_TRUE(search.cilexists);
  EXPECT_FALSE(search.stojivcili);
  EXPECT_EQ(nejlepsi_ukol, 'A');
  EXPECT_EQ(nejlepsi_cil, enemy);
  // The rating is importance 50 plus distance 10, and the mark is a fifth of it: 60 / 5 = 12.
  EXPECT_EQ(lowest_mark(), (50 + 10) / 5);
  // Without the enemy the wounded friend is no job for a soldier.
  hexes[10][20].jedn = nullptr;
  // Off the map and out of the table, so neither way of looking finds the enemy again.
  enemy->placed = false;
  fresh_record();
  nejlepsi_ukol = ' ';
  ai::priprav_cil_search_new1(search, *me);
  EXPECT_FALSE(search.cilexists);
  EXPECT_EQ(nejlepsi_ukol, ' ');
}

TEST_F(Jobs, AnEnemyOutOfSightOrBeyondTheAttackLimitIsNoJob) {
  struct Case {
    const char* name;
    bool seen;
    // The enemy is 10 hexes away, so a limit of 9 excludes him and 26 does not.
    std::int32_t max_attack;
    std::uint8_t typ_utoku;
    std::int32_t agresivita;
    bool job;
  } cases[] = {
      {"seen in reach", true, 26, typutoku_puska, 0, true},
      {"unseen", false, 26, typutoku_puska, 0, false},
      {"beyond the limit", true, 9, typutoku_puska, 0, false},
      {"kamikaze", true, 26, typutoku_Kamikaze, 0, false},
      {"kamikaze of aggressiveness 50", true, 26, typutoku_Kamikaze, 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* me = man(class_soldier, 1, 10, 10);
    me->typ_utoku = c.typ_utoku;
    me->agresivita = c.agresivita;
    task(me, '~');
    TKQHuman* enemy = man(class_soldier, 2, 20, 10);
    // Only the counter of side 1 is changed, since it is the searcher's side that has to see the
    // target.
    enemy->kdokolikvidi[1] = c.seen ? 1 : 0;
    ai::MaxDistAttack = c.max_attack;
    fresh_record();
    nejlepsi_ukol = ' ';
    ai::priprav_cil_search_new1(search, *me);
    EXPECT_EQ(search.cilexists, c.job);
    EXPECT_EQ(nejlepsi_ukol, c.job ? 'A' : ' ');
    for (TKQUnit* u : std::initializer_list<TKQUnit*>{me, enemy}) {
      hexes[u->ys][u->xs].jedn = nullptr;
      u->placed = false;
    }
  }
}

TEST_F(Jobs, AWeakUnitOfTheLocalSideFiresFromWhereItStands) {
  // The enemy is 3 hexes away and the reach is 6, so firing at once is possible in each case. What
  // decides is health, 400 against 600, together with the side being the local one.
  struct Case {
    const char* name;
    std::uint8_t cls;
    std::int32_t health;
    bool local;
    bool fires;
  } cases[] = {
      {"wounded local soldier", class_soldier, 400, true, true},
      {"wounded computer soldier goes for a position", class_soldier, 400, false, false},
      {"healthy local soldier goes for a position", class_soldier, 600, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ktery_hrac = c.local ? 1 : 5;
    TKQHuman* me = man(c.cls, 1, 10, 10);
    me->health = c.health;
    task(me, '~');
    TKQHuman* enemy = man(class_soldier, 2, 13, 10);
    fresh_record();
    nejlepsi_ukol = ' ';
    nejlepsi_cil = nullptr;
    ai::priprav_cil_search_new1(search, *me);
    // The two flags exclude each other here: a unit that fires from its place needs no goal to
    // walk to, and one that looks for a position is not yet in its goal.
    EXPECT_EQ(search.stojivcili, c.fires);
    EXPECT_EQ(search.cilexists, !c.fires);
    EXPECT_EQ(nejlepsi_ukol, 'A');
    EXPECT_EQ(nejlepsi_cil, enemy);
    if (c.fires) {
      EXPECT_EQ(ai::nejlepsi_cil_utoku_z_mista, enemy);
      // The rating of the target is its importance, 0 for this enemy, plus the distance 3.
      EXPECT_EQ(ai::posl_hodnota_utoku_z_mista, 0 + 3);
    }
    for (TKQUnit* u : std::initializer_list<TKQUnit*>{me, enemy}) {
      hexes[u->ys][u->xs].jedn = nullptr;
      u->placed = false;
    }
  }
}

TEST_F(Jobs, AScientistWithAJobNeverFiresFromTheSpot) {
  ktery_hrac = 1;
  TKQHuman* doc = man(class_scientist, 1, 10, 10);
  // Health, side and enemy distance are those under which a local soldier fires from his place;
  // only the class and the patient differ.
  doc->health = 400;
  task(doc, '~');
  man(class_soldier, 2, 13, 10);
  TKQHuman* patient = man(class_soldier, 1, 10, 14);
  patient->health = 300;
  fresh_record();
  ai::priprav_cil_search_new1(search, *doc);
  EXPECT_FALSE(search.stojivcili);
  EXPECT_TRUE(search.cilexists);
  EXPECT_EQ(nejlepsi_ukol, 'l');
  EXPECT_EQ(nejlepsi_cil, patient);
}

TEST_F(Jobs, AUnitShotAtTakesOnlyJobsOfPenaltyZeroOrFlees) {
  // An engineer (o 0, h 10, A 0, C 30, < 30) of a computer side, hit by an
  // enemy; its side runs away when wounded.
  struct Case {
    const char* name;
    std::int32_t health;
    bool damaged_building;  // else a building site
    char want_job;
    int want_mark;  // next to the building
  } cases[] = {
      {"healthy with a repair job takes it", 600, true, 'o', 20},
      {"wounded with a repair job flees", 400, true, '{', 20},
      {"a building site is no job for the fleeing", 400, false, '{', 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunAwayWoundedMode[1] = true;
    TKQHuman* eng = man(class_engineer, 1, 10, 10);
    eng->health = c.health;
    task(eng, '~');
    TKQHuman* shooter = man(class_soldier, 2, 30, 25);
    // Nobody sees the shooter, so he is no target for an attack and the engineer can only work or
    // flee.
    shooter->kdokolikvidi.fill(0);
    // The unit keeps the number of its shooter, not a pointer, together with the time of the hit.
    eng->kdo_postrelil = shooter->cislo;
    eng->kdy_postrelil = 90;
    TKQBuilding* b = house(1, 1, 10, 16);
    b->health = 600;
    // The same building serves both cases: damaged it is a repair, with act_build it is a building
    // site, whose penalty of 30 keeps it from a unit under fire.
    if (!c.damaged_building) b->activity = act_build;
    fresh_record();
    nejlepsi_ukol = ' ';
    ai::priprav_cil_search_new1(search, *eng);
    EXPECT_EQ(nejlepsi_ukol, c.want_job);
    // The repair mark of 20 stays in the grid even when the engineer flees; the flight shows in
    // the job noted, not in the marks.
    EXPECT_EQ(search.goal1(10, 15), c.want_mark);
    const bool fled = c.want_job == '{';
    // Fleeing uses up the memory of the hit, so the same shot does not start a second flight. A
    // unit that takes the job keeps it.
    EXPECT_EQ(eng->kdo_postrelil, fled ? 0 : shooter->cislo);
    EXPECT_EQ(eng->kdy_postrelil, fled ? 0 : 90);
    if (fled) {
      EXPECT_EQ(nejlepsi_cil, nullptr);
      // Flight is noted with value 0, the best there is, so no job with a mark can replace it.
      EXPECT_EQ(ai::posl_hodnota, 0);
    } else {
      EXPECT_EQ(nejlepsi_cil, b);
    }
    for (TKQUnit* u : std::initializer_list<TKQUnit*>{eng, shooter, b}) {
      hexes[u->ys][u->xs].jedn = nullptr;
      u->placed = false;
    }
  }
}

TEST_F(Jobs, AFullHealthBuildingBelowTheEngineersSkillIsARepairJobWithoutUrgency) {
  TKQHuman* eng = man(class_engineer, 1, 10, 10);
  // The skill of 5 is compared with the building's level: 2 is below it and gives a job though the
  // health is full, 5 is not and gives none.
  eng->skills[2] = 5;
  task(eng, '~');
  TKQBuilding* b = house(1, 1, 10, 16);
  b->health = b->maxhealth;
  b->level = 2;
  fresh_record();
  ai::priprav_cil_search_new1(search, *eng);
  EXPECT_EQ(search.goal1(10, 15), 0);
  EXPECT_EQ(nejlepsi_ukol, 'o');
  EXPECT_EQ(nejlepsi_cil, b);
  // At the building's level the engineer has nothing to do there.
  b->level = 5;
  fresh_record();
  nejlepsi_ukol = ' ';
  ai::priprav_cil_search_new1(search, *eng);
  EXPECT_FALSE(search.cilexists);
  EXPECT_EQ(nejlepsi_ukol, ' ');
}

TEST_F(Jobs, AJobUnderTheUnitIsNotedOnlyBelowTheLowestMarkSoFar) {
  TKQHuman* me = man(class_soldier, 1, 10, 10);
  TKQHuman* a = man(class_soldier, 1, 12, 10);
  TKQHuman* b = man(class_soldier, 1, 14, 10);
  ai::clrsearch1(search);
  // Above the largest possible mark of 255, so the first job looked at is surely noted.
  ai::posl_hodnota = 1000;
  search.set_goal1(10, 10, 7);
  ai::zkontroluj_cil_pod_sebou1(search, *me, 'l', a);
  EXPECT_EQ(nejlepsi_ukol, 'l');
  EXPECT_EQ(ai::posl_hodnota, 7);
  ai::zkontroluj_cil_pod_sebou1(search, *me, 'C', b);  // the same mark: the first job stays
  EXPECT_EQ(nejlepsi_cil, a);
  // 3 is lower than the 7 noted before, so now the second job replaces the first.
  search.set_goal1(10, 10, 3);
  ai::zkontroluj_cil_pod_sebou1(search, *me, 'C', b);
  EXPECT_EQ(nejlepsi_ukol, 'C');
  EXPECT_EQ(nejlepsi_cil, b);
  // A unit off the grid reads no mark.
  me->xs = -3;
  ai::posl_hodnota = 1000;
  // Off the grid the mark counts as 255, which is still below 1000, so the value drops to 255
  // instead of reading outside the array.
  ai::zkontroluj_cil_pod_sebou1(search, *me, 'A', a);
  EXPECT_EQ(ai::posl_hodnota, 255);
}

// ---- Stepping aside --------------------------------------------------------------------

// The smallest distance from (x, y) to a hex of the path.
std::int32_t to_path(const std::vector<TPoint>& path, std::int32_t x, std::int32_t y) {
  // An empty path leaves this huge start value, which equals no expected distance, so no hex would
  // count as a goal.
  std::int32_t d = 1 << 30;
  for (const TPoint& p : path) d = std::min(d, vzdalenost(x, y, p.x, p.y));
  return d;
}

TEST_F(Jobs, AOneHexUnitStepsAsideNextToThePathWidenedByTheFilersSize) {
  const std::vector<TPoint> path = {{18, 14}, {19, 14}, {20, 14}, {21, 15}};
  struct Case {
    std::uint8_t filer_size;
    // The expected distances equal (filer_size + 1) / 2 in whole numbers: sizes 1 and 2 give 1,
    // sizes 3 and 4 give 2, size 5 gives 3.
    std::int32_t distance;  // of the goals from the path
  } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.filer_size));
    TKQHuman* filer = man(class_soldier, 1, 18, 14);
    filer->velikost = c.filer_size;
    TKQHuman* me = man(class_soldier, 1, 19, 14);
    ai::tzadost* z = simulation::nova_zadost(filer);
    // delka_planu is the index of the last hex and not their number: four hexes give 3.
    z->delka_planu = std::uint8_t(path.size() - 1);
    for (std::size_t i = 0; i < path.size(); ++i) z->plan_cesty[i] = path[i];
    // The goals are built from the request that the unit is serving, so without this link there
    // would be none.
    me->plnena_zadost = z;
    ai::clrsearch1(search);
    ai::priprav_cil_uhni1(search, *me);
    int goals = 0;
    for (int x = 5; x <= 35; ++x)
      for (int y = 2; y <= 27; ++y) {
        // Goals lie at exactly this distance; nearer hexes would still be in the way, and hexes
        // further out are not marked either.
        const bool goal = valid_hex(x, y) && to_path(path, x, y) == c.distance;
        EXPECT_EQ(search.goal1(x, y), goal ? 0 : 255) << x << "," << y;
        goals += goal;
      }
    // Guards against a test that passes because the scanned window holds no goal.
    EXPECT_GT(goals, 0);
    // The unit has to let go of the request before the next case makes a new one.
    me->plnena_zadost = nullptr;
    hexes[14][18].jedn = hexes[14][19].jedn = nullptr;
    filer->placed = me->placed = false;
  }
}

TEST_F(Jobs, ALargeUnitStepsAsideByItsOwnAndTheFilersSize) {
  const std::vector<TPoint> path = {{18, 14}, {19, 14}, {20, 14}};
  struct Case {
    std::uint8_t own_size, filer_size;
    // The distances in the table equal own_size / 2 + (filer_size + 1) / 2 in whole numbers. Sizes
    // 4 and 5 give 2 + 3 = 5, sizes 3 and 1 give 1 + 1 = 2.
    std::int32_t distance;
  } cases[] = {{1, 1, 1}, {3, 1, 2}, {3, 3, 3}, {4, 1, 3}, {4, 5, 5}, {2, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.own_size) + " for " + std::to_string(c.filer_size));
    TKQHuman* filer = man(class_soldier, 1, 18, 14);
    filer->velikost = c.filer_size;
    // The unit stands away from the path, which shows that the goals depend on the path and the
    // two sizes but not on where the unit is.
    TKQVehicle* me = put(vehicle(controler_computer, 1, ++number_), 25, 20);
    me->velikost = c.own_size;
    ai::tzadost* z = simulation::nova_zadost(filer);
    z->delka_planu = std::uint8_t(path.size() - 1);
    for (std::size_t i = 0; i < path.size(); ++i) z->plan_cesty[i] = path[i];
    me->plnena_zadost = z;
    ai::clrsearch7(search);
    ai::priprav_cil_uhni7(search, *me);
    for (int x = 5; x <= 35; ++x)
      for (int y = 2; y <= 27; ++y) {
        const bool goal = valid_hex(x, y) && to_path(path, x, y) == c.distance;
        // The seven marks of a hex agree, so the large unit may step aside in any facing. ASSERT
        // ends the test at the first wrong hex instead of reporting thousands.
        for (int f = 0; f <= 6; ++f) ASSERT_EQ(search.goal7(x, y, f), goal ? 0 : 255) << x << "," << y << " " << f;
      }
    me->plnena_zadost = nullptr;
    hexes[14][18].jedn = hexes[20][25].jedn = nullptr;
    filer->placed = me->placed = false;
  }
}

TEST_F(Jobs, StepAsideGoalsAtTheMapEdgeStayOnTheMap) {
  const std::vector<TPoint> path = {{0, 0}, {1, 0}, {2, 1}};
  TKQHuman* filer = man(class_soldier, 1, 0, 0);
  // Size 5 asks for distance 3, so most of the widening round the corner (0, 0) falls off the map
  // and must be dropped there.
  filer->velikost = 5;
  TKQHuman* me = man(class_soldier, 1, 1, 0);
  ai::tzadost* z = simulation::nova_zadost(filer);
  z->delka_planu = 2;
  for (std::size_t i = 0; i < path.size(); ++i) z->plan_cesty[i] = path[i];
  me->plnena_zadost = z;
  ai::clrsearch1(search);
  ai::priprav_cil_uhni1(search, *me);
  for (int x = 0; x <= 10; ++x)
    for (int y = 0; y <= 10; ++y)
      EXPECT_EQ(search.goal1(x, y), valid_hex(x, y) && to_path(path, x, y) == 3 ? 0 : 255) << x << "," << y;
  me->plnena_zadost = nullptr;
}

TEST_F(Jobs, TooLongAWideningFailsTheConsistencyCheck) {
  TKQHuman* filer = man(class_soldier, 1, 5, 5);
  filer->velikost = 3;
  TKQHuman* me = man(class_soldier, 1, 5, 6);
  ai::tzadost* z = simulation::nova_zadost(filer);
  z->delka_planu = 60;
  // The points jump between row 5 and row 15 and move one column every second point: (5, 5), (5,
  // 15), (6, 5). The 61 hexes thus form two rows far apart, and their widenings hardly share any
  // hexes.
  for (int i = 0; i <= 60; ++i) z->plan_cesty[std::size_t(i)] = {5 + i / 2, 5 + i % 2 * 10};
  me->plnena_zadost = z;
  ai::clrsearch1(search);
  EXPECT_THROW(ai::priprav_cil_uhni1(search, *me), foundation::Exception);
  // The exception leaves the link in place, so it is removed here before the units are torn down.
  me->plnena_zadost = nullptr;
}

TEST_F(Jobs, NoServedRequestMeansNoStepAsideGoals) {
  TKQHuman* me = man(class_soldier, 1, 5, 6);
  ai::clrsearch1(search);
  // The new unit serves no request, and the call has to return without a mark instead of following
  // a null pointer.
  ai::priprav_cil_uhni1(search, *me);
  EXPECT_EQ(lowest_mark(), 255);
}

// ---- Job search of large units ------------------------------------------------------------

TEST_F(Jobs, ALargeVehicleCountsOnlyEnemiesItMayAttack) {
  struct Case {
    const char* name;
    std::int32_t health;
    std::uint8_t weapon;
    // With the vehicle at x = 10 and a reach of 6, x = 19 is 9 hexes off: inside the attack limit
    // of 26, but out of range without driving.
    std::int32_t enemy_x;  // the enemy 2 hexes off can be hit now, 9 cannot
    bool mastodon, unseen, job;
  } cases[] = {
      {"healthy, in the limit", 1000, kGun, 19, false, false, true},
      {"wounded, cannot hit it now", 400, kGun, 19, false, false, false},
      {"wounded mastodon", 400, kGun, 19, true, false, true},
      {"unseen", 1000, kGun, 19, false, true, false},
      {"a weapon that seeks no targets", 1000, 13, 19, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQVehicle* v = put(vehicle(controler_computer, 1, ++number_), 10, 10);
    v->velikost = 3;
    v->health = c.health;
    v->zbran = c.weapon;
    v->typ_utoku = typutoku_delo;
    v->max_dosah_utoku = 6;
    if (c.mastodon) v->podvozek = 31;
    task(v, '^');
    TKQHuman* enemy = man(class_soldier, 2, c.enemy_x, 10);
    // Hidden from every side, the vehicle's own included.
    if (c.unseen) enemy->kdokolikvidi.fill(0);
    ai::clrsearch7(search);
    search.cilexists = false;
    ai::priprav_cil_search7(search, *v, false);
    EXPECT_EQ(search.cilexists, c.job);
    EXPECT_EQ(ai::posl_hodnota, 255);
    for (TKQUnit* u : std::initializer_list<TKQUnit*>{v, enemy}) {
      hexes[u->ys][u->xs].jedn = nullptr;
      u->placed = false;
    }
  }
}

TEST_F(Jobs, ALargeVehicleHitAndWoundedFlees) {
  // SetUp does not touch this mode, so the test switches it off again itself, before the
  // expectations.
  RunAwayVehiclesMode[1] = true;
  ktery_hrac = 1;
  TKQVehicle* v = put(vehicle(controler_computer, 1, ++number_), 10, 10);
  v->velikost = 3;
  v->health = 400;
  TKQHuman* shooter = man(class_soldier, 2, 20, 10);
  // The number names the shooter, and his side is stored separately two lines below, so both have
  // to be set for a believable hit.
  v->kdo_postrelil = shooter->cislo;
  v->kdy_postrelil = 77;
  v->strana_postrelila = 2;
  task(v, '^');
  search.cilexists = false;
  ai::priprav_cil_search7(search, *v, true);
  RunAwayVehiclesMode[1] = false;
  EXPECT_EQ(nejlepsi_ukol, '{');
  EXPECT_EQ(nejlepsi_cil, nullptr);
  EXPECT_TRUE(search.cilexists);
  EXPECT_EQ(v->kdo_postrelil, 0);
  EXPECT_EQ(v->kdy_postrelil, 0);
}

TEST_F(Jobs, ALargeUnitNotesTheJobUnderItsHexAndFacing) {
  TKQVehicle* v = put(vehicle(controler_computer, 1, ++number_), 10, 10);
  v->smer = 2;
  TKQHuman* a = man(class_soldier, 1, 12, 10);
  ai::clrsearch7(search);
  ai::posl_hodnota = 255;
  // The vehicle faces 2, so this mark on its own hex must not count as reached.
  search.set_goal7(10, 10, 1, 4);  // another facing
  ai::zkontroluj_cil_pod_sebou7(search, *v, 'v', a);
  EXPECT_EQ(nejlepsi_ukol, ' ');
  // 9 is below the start value of 255, and this time the facing fits, so the job is noted with
  // that mark.
  search.set_goal7(10, 10, 2, 9);
  ai::zkontroluj_cil_pod_sebou7(search, *v, 'v', a);
  EXPECT_EQ(nejlepsi_ukol, 'v');
  EXPECT_EQ(nejlepsi_cil, a);
  EXPECT_EQ(ai::posl_hodnota, 9);
}

// ---- The search through the unit grid ---------------------------------------------------

// What a job search leaves: the job, its target, its mark and the goal grid.
struct SearchResult {
  char job;
  TKQUnit* target;
  std::int32_t mark;
  bool exists, in_goal;
  std::vector<std::uint8_t> goals;
  bool operator==(const SearchResult&) const = default;
};

// Random scenes of soldiers, medics, engineers, wounded units, buildings
// and large gun vehicles of two sides: every unit's job search through the
// unit grid (some units moved and noted after its build, as placement
// does) leaves what the search of the whole table leaves.
TEST_F(Jobs, TheSearchThroughTheUnitGridFindsWhatTheWholeTableScanFinds) {
  // The fixed seed makes a failing scene come back on the next run. The values of the distribution
  // are not laid down by the standard, so another library may build other scenes.
  std::mt19937 rng(5);
  auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::int32_t jobs = 0;
  // From scene 12 on, sides 0 to 3 of random attitudes, and some units
  // change side or get a rating of their own after the build, noted.
  const auto saved_attitudes = attitudes;
  for (int scene = 0; scene < 20; ++scene) {
    SCOPED_TRACE(scene);
    const bool sides = scene >= 12;
    if (sides)
      for (int a = 0; a <= 3; ++a)
        for (int b = 0; b <= 3; ++b) attitudes[a][b] = a == b ? attitude_friend : std::uint8_t(roll(0, 2));
    // The limits are small against the map and change with each scene, so many units lie just
    // inside or outside them, where a search by grid cells could differ from a full scan.
    ai::MaxDistReach = roll(0, 3);
    ai::MaxDistAttack = ai::MaxDistReach + roll(2, 9);
    std::vector<TKQUnit*> units;
    for (int i = 0; i < 40; ++i) {
      const std::uint8_t side = std::uint8_t(sides ? roll(0, 3) : 1 + roll(0, 1));
      std::int32_t x = 0, y = 0;
      do {
        // Rows and columns at the edge are left out, so each unit has its neighbours on the map;
        // the loop repeats until the hex is free.
        y = roll(1, map->hmaxy - 1);
        x = roll(map->hminx[y] + 1, map->hmaxx[y] - 1);
      } while (hexes[y][x].jedn != nullptr);
      TKQUnit* u = nullptr;
      // The values 4 and 5 both fall to the default, so about a third of the units are soldiers.
      switch (roll(0, 5)) {
        case 0: u = house(roll(0, 1) == 0 ? 4 : 1, side, x, y); break;
        case 1: {
          TKQVehicle* v = put(vehicle(controler_computer, side, ++number_), x, y);
          v->velikost = 3;
          v->zbran = kGun;
          v->typ_utoku = typutoku_delo;
          v->max_dosah_utoku = 6;
          u = v;
          break;
        }
        case 2: u = man(class_scientist, side, x, y); break;
        case 3: u = man(class_mechanic, side, x, y); break;
        default: u = man(class_soldier, side, x, y); break;
      }
      // About a third of the units are wounded, a fifth unseen by anyone and a sixth under
      // construction, which together bring up the repair, healing, attack and building rules.
      u->health = roll(0, 2) == 0 ? roll(100, 900) : full_health;
      if (roll(0, 4) == 0) u->kdokolikvidi.fill(0);
      if (roll(0, 5) == 0) u->activity = act_build;
      units.push_back(u);
    }
    auto search_by = [&](TKQUnit& u) {
      nejlepsi_ukol = ' ';
      nejlepsi_cil = nullptr;
      // Both goal grids cleared: no marks left by the search before.
      ai::clrsearch7(search);
      fresh_record();
      if (u.velikost >= 3)
        ai::priprav_cil_search7(search, u, false);
      else
        ai::priprav_cil_search_new1(search, u);
      // The order follows the fields of SearchResult; in_goal is filled from stojivcili.
      SearchResult r{nejlepsi_ukol, nejlepsi_cil, ai::posl_hodnota, search.cilexists, search.stojivcili, {}};
      for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
          // Each hex adds eight values, one from the one-hex grid and seven from the facing grid,
          // so marks written to the wrong grid are noticed too.
          r.goals.push_back(search.goal1(x, y));
          for (int f = 0; f <= 6; ++f) r.goals.push_back(search.goal7(x, y, f));
        }
      return r;
    };
    // Built once the 40 units stand; what changes in position, side or rating from here on has to
    // be noted to the grid.
    unitgrid_build();
    // Moved after the build, as a step moves units, and noted.
    for (TKQUnit* u : units)
      if (roll(0, 5) == 0) {
        std::int32_t y = roll(1, map->hmaxy - 1), x = roll(map->hminx[y] + 1, map->hmaxx[y] - 1);
        // An occupied hex just means that this unit stays where it is.
        if (hexes[y][x].jedn != nullptr) continue;
        hexes[u->ys][u->xs].jedn = nullptr;
        u->xs = x;
        u->ys = y;
        hexes[y][x].jedn = u;
        // Follows the change of position, since the grid has to learn the new place.
        unitgrid_note(*u);
      }
    // Activities change without a note: the grid reads them as they are.
    for (TKQUnit* u : units)
      if (roll(0, 7) == 0) u->activity = u->activity == act_build ? 0 : act_build;
    if (sides)
      for (TKQUnit* u : units)
        if (const int k = roll(0, 7); k <= 1) {
          // Two values of eight lead here: 0 changes the side and 1 gives the unit a rating of 0
          // to 2 for one side. Both are followed by a note.
          if (k == 0)
            u->strana = std::uint8_t(roll(0, 3));
          else
            u->Nevhodnost_cile[std::size_t(roll(0, 3))] = std::int16_t(roll(0, 2));
          unitgrid_note(*u);
        }
    // Without a current grid the first round might scan the table too, and the test would compare
    // the full scan with itself.
    ASSERT_TRUE(unitgrid_current());
    std::vector<SearchResult> with_grid;
    for (TKQUnit* u : units) with_grid.push_back(search_by(*u));
    // From here on the same searches go through the whole table. The units are not changed in
    // between, so any difference comes from the grid.
    unitgrid_release();
    for (std::size_t i = 0; i < units.size(); ++i) {
      const SearchResult whole_table = search_by(*units[i]);
      ASSERT_EQ(with_grid[i], whole_table) << "unit " << units[i]->cislo;
      // Counts the searches that found a job; the last check wants more than 20 out of 20 scenes
      // of 40 units, so that equal but empty results cannot pass.
      jobs += whole_table.job != ' ';
    }
    for (TKQUnit* u : units) {
      hexes[u->ys][u->xs].jedn = nullptr;
      // Takes the units out of the table, or they would take part in the next scene.
      u->placed = false;
    }
  }
  attitudes = saved_attitudes;
  EXPECT_GT(jobs, 20);
}

}  // namespace
