// The parameter refresh of people, vehicles and buildings.
#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "world/detmath.h"
#include "world/tests/predicates_fixture.h"
#include "world/ubases.h"
#include "world/ugameinit_tech.h"
#include "world/uparams.h"
#include "world/urefresh.h"

namespace predicates_test {
namespace {

// Every test starts from neutral upgrades, so an expected number shows just the bonuses that test
// sets. Percentages stand at 100, which leaves a value as it is, and the upgrades listed with 0
// add nothing. A test then raises single upgrades through set_upgrade and refreshes one unit
// directly, with no game tick running.
class RefreshTest : public PredicatesTest {
 protected:
  void SetUp() override {
    PredicatesTest::SetUp();
    // The refresh does nothing while loading is set, so each test must start with it cleared, and
    // TearDown clears it again for the tests that follow.
    loading = false;
    nskills = 4;
    for (int u = 1; u <= 50; ++u) defupgrades[u].values = {{100, 100, 100, 100}};
    for (int u : {7, 9, 13, 18, 20, 27, 31, 32, 43}) defupgrades[u].values = {{0, 0, 0, 0}};
    // This comes after the two loops so that neither of them can overwrite the sight of 6.
    defupgrades[upgr_HumanSight].values = {{6, 6, 6, 6}};  // a person's sight
  }
  void TearDown() override {
    loading = false;
    PredicatesTest::TearDown();
  }
  // A class with one attack of the given type and ranges.
  void armed_class(int cls, std::uint8_t type, std::int32_t min, std::int32_t max) {
    // Attacks are numbered from 1, and a unit's AktivniUtok holds that number. The damage of 99 is
    // odd on purpose: 150 percent of it is 148.5, so the tests can tell truncation (148) from
    // rounding (149).
    defhumans.classes[cls].attacks = 1;
    defhumans.classes[cls].attack[1].anim_type = type;
    defhumans.classes[cls].attack[1].minrange = min;
    defhumans.classes[cls].attack[1].maxrange = max;
    defhumans.classes[cls].attack[1].damage = {{99, 99, 99}};
  }
  // The weapon is entered in the shared table under its number, and a vehicle or building uses it
  // once its zbran holds that number. The minimum range is fixed at 1.
  void armed_weapon(int weapon, std::uint8_t type, std::int32_t max, std::int32_t sight = 8) {
    tdefweapon& w = defvehicles.weapons[weapon];
    w.canattack = true;
    w.attack.anim_type = type;
    w.attack.minrange = 1;
    w.attack.maxrange = max;
    w.attack.damage = {{99, 99, 99}};
    w.sight = sight;
  }
  // All four entries get the same value, so a result does not depend on which of them the refresh
  // reads.
  void set_upgrade(int u, std::int32_t value) { defupgrades[u].values = {{value, value, value, value}}; }
};

// The first half makes three different calls with loading set and expects speed and range to keep
// their initial 0. The second half shows that the same person does get values once loading is
// cleared.
TEST_F(RefreshTest, NothingChangesWhileLoadingAndUpdateAllRunsOnce) {
  armed_class(1, typutoku_puska, 1, 9);
  TKQHuman* h = person(1, 1, 1, 1);
  h->AktivniUtok = 1;
  h->attr = {{20, 12}};
  loading = true;
  update_human_parameters(*h);
  update_unit_parameters(*h);
  Update_units_parameters(true, true, true, -1);
  EXPECT_EQ(h->rychlost, 0);
  EXPECT_EQ(h->max_dosah_utoku, 0);

  // update_all works with loading cleared and puts it back.
  base1(0, 0);
  // Both flags are cleared first, so finding them true afterwards proves that update_all raised
  // them.
  info_zmeneno = jednotky_zmeneny = false;
  update_all();
  EXPECT_TRUE(loading);
  EXPECT_TRUE(info_zmeneno);
  EXPECT_TRUE(jednotky_zmeneny);
  EXPECT_EQ(pool_.power.percent, 100) << "power resolved for a pool without need";
  // update_all has put loading back to true, so the test must clear it or the next refresh would
  // do nothing.
  loading = false;
  update_human_parameters(*h);
  // The 12 is the second of the two attributes given above, and the 9 below is the weapon's range
  // with no bonus added.
  EXPECT_EQ(h->rychlost, 12);
  EXPECT_EQ(h->max_dosah_utoku, 9);
}

TEST_F(RefreshTest, CrawlingPersonIsHiddenAndSeesLess) {
  // Crawling takes 2 off the sight only when it is above 2: 6 becomes 4 and 3 becomes 1, but 2 and
  // 1 stay, so a crawling person never goes blind. The visibility value depends on crawling alone,
  // 255 or 0.
  struct Case { std::int32_t sight; bool crawls; std::int32_t want_sight; std::uint8_t want_vis; };
  const Case cases[] = {{6, false, 6, 0}, {6, true, 4, 255}, {3, true, 1, 255}, {2, true, 2, 255},
                        {1, true, 1, 255}};
  for (const Case& c : cases) {
    set_upgrade(upgr_HumanSight, c.sight);
    TKQHuman* h = person(1);
    h->plizi = c.crawls;
    update_human_parameters(*h);
    EXPECT_EQ(h->dohled, c.want_sight) << c.sight << " " << c.crawls;
    EXPECT_EQ(h->viditelnost, c.want_vis) << c.sight << " " << c.crawls;
  }
}

TEST_F(RefreshTest, PersonDamageUpgradesAndRangeBonuses) {
  // All five upgrades are active in every case, so each row also proves that the upgrades of the
  // other weapon types leave it alone.
  set_upgrade(upgr_ExplosivesStrength, 150);
  set_upgrade(upgr_HandWeaponStrengthVsArmor, 150);
  set_upgrade(upgr_SniperRangeSight, 3);
  set_upgrade(upgr_BazookerRangeSight, 2);
  set_upgrade(upgr_HandWeaponRangeBonus, 1);
  // The explosives upgrade raises all three damage values, 99 * 150 / 100 = 148, while the one
  // against armour leaves the first at 99. Ranges start from 5 and gain 3, 2 or 1 by weapon type.
  // The last row has no upgrade of its own and stays at 99 and 5.
  struct Case {
    std::uint8_t type;
    tdamage want_damage;
    std::int32_t want_max;
  };
  const Case cases[] = {
      {typutoku_Kamikaze, {{148, 148, 148}}, 5},
      {typutoku_kulomet, {{99, 148, 148}}, 6},
      {typutoku_pistole, {{99, 148, 148}}, 6},
      {typutoku_puska, {{99, 99, 99}}, 8},
      {typutoku_puskalaser, {{99, 99, 99}}, 8},
      {typutoku_bazuka, {{99, 99, 99}}, 7},
      {typutoku_delo, {{99, 99, 99}}, 5},
  };
  for (const Case& c : cases) {
    // The cases reuse class 2, so its attack must be rewritten before the person is refreshed.
    armed_class(2, c.type, 1, 5);
    TKQHuman* h = person(2);
    h->AktivniUtok = 1;
    update_human_parameters(*h);
    EXPECT_EQ(h->utok, c.want_damage) << int(c.type);
    EXPECT_EQ(h->max_dosah_utoku, c.want_max) << int(c.type);
    EXPECT_EQ(h->min_dosah_utoku, 1);
    EXPECT_EQ(h->typ_utoku, c.type);
  }
  // Without attacks: no type, no ranges; work rates by class type.
  TKQHuman* eng = person(2);
  // The attack block from the last case is still in the table. The count of 0 alone has to keep
  // the refresh from using it.
  defhumans.classes[2].attacks = 0;
  update_human_parameters(*eng);
  EXPECT_EQ(eng->typ_utoku, 0);
  EXPECT_EQ(eng->max_dosah_utoku, 0);
  EXPECT_EQ(eng->specrate, get_human_building_rate(*eng));
  TKQHuman* soldier = person(1);
  update_human_parameters(*soldier);
  EXPECT_EQ(soldier->specrate, 1);
}

TEST_F(RefreshTest, RampartsGiveTheirBonusesAndTheFortTakesTheBarracksOnes) {
  // Each pair holds the single player value first and the multiplayer value second. The numbers
  // differ between the kinds, so a bonus taken from the wrong building shows up in the result.
  breast_range_bonus = {{2, 4}};
  armoury_range_bonus = {{3, 5}};
  barracks_range_bonus = {{6, 7}};
  breast_sight_bonus = {{1, 2}};
  armoury_sight_bonus = {{3, 4}};
  barracks_sight_bonus = {{5, 8}};
  armed_class(1, typutoku_puska, 1, 5);
  // The range is the weapon's 5 plus the bonus, so a breastwork gives 5 + 2 = 7, or 5 + 4 = 9 in
  // multiplayer. The fort has no table of its own and gives 5 + 6 = 11 or 5 + 7 = 12 from the
  // barracks pair. The depot is no rampart: the range stays 5 and the inside flag 0.
  struct Case { std::int32_t kind; bool multi; std::int32_t want_range, want_sight; std::uint8_t inside; };
  const Case cases[] = {
      {b_breastwork, false, 7, 6 + 1, 1}, {b_armoury, false, 8, 6 + 3, 2},
      {b_barracks, false, 11, 6 + 5, 2},  {b_fort, false, 11, 6 + 5, 2},
      {b_fort, true, 12, 6 + 8, 2},       {b_breastwork, true, 9, 6 + 2, 1},
      {b_depot, false, 5, 7, 0},
  };
  for (const Case& c : cases) {
    Multiplayer = c.multi;
    world_.vacate(1);  // the last case's units, freed with the world
    world_.vacate(2);
    init_unit_table();
    TKQBuilding* b = building(c.kind, 1, 1);
    TKQHuman* h = person(1, 1, 1, 2);
    h->AktivniUtok = 1;
    h->placed = true;
    // The link is kept on both sides, the person's jeuvnitr and the building's list with its
    // count. The list starts at 1, and all three must agree before the refresh.
    h->jeuvnitr = b;
    b->nuvnitr = 1;
    b->uvnitr[1] = h;
    update_unit_parameters(*h);  // the person, then the building
    EXPECT_EQ(h->max_dosah_utoku, c.want_range) << c.kind << " " << c.multi;
    EXPECT_EQ(b->dohled, c.want_sight) << c.kind << " " << c.multi;
    renew_stale_inside_flags();  // as the end of the tick does
    EXPECT_EQ(h->jeuvnitrvidet, c.inside) << c.kind;
  }
}

TEST_F(RefreshTest, OutOfFuelVehicleCrawlsAndCannotAttack) {
  armed_weapon(3, typutoku_delo, 7);
  defvehicles.chassis[1].speed = 20;
  // Without fuel the speed follows from the vehicle's size and not from the chassis speed of 20:
  // size 3 gives 5, size 4 gives 3 and size 2 stands still.
  struct Case { std::uint8_t size; std::int32_t want_speed; };
  for (const Case& c : {Case{3, 5}, Case{4, 3}, Case{2, 0}}) {
    TKQVehicle* v = vehicle(controler_computer);
    v->podvozek = 1;
    v->zbran = 3;
    v->velikost = c.size;
    v->out_of_fuel = true;
    update_vehicle_parameters(*v);
    EXPECT_EQ(v->rychlost, c.want_speed) << int(c.size);
    EXPECT_EQ(v->typ_utoku, 0);
    EXPECT_EQ(v->max_dosah_utoku, 0);
    EXPECT_EQ(v->min_dosah_utoku, 0);
    // The weapon stays mounted all the time, so a second refresh with fuel must bring back the
    // attack type and range that the first one set to 0.
    v->out_of_fuel = false;
    update_vehicle_parameters(*v);
    EXPECT_EQ(v->typ_utoku, typutoku_delo);
    EXPECT_EQ(v->max_dosah_utoku, 7);
  }
}

TEST_F(RefreshTest, VehicleDamageStepsTruncateInTurnAndRangesFollowTheWeapon) {
  // As with the persons, all upgrades are active at once, and each row must pick up only those for
  // its weapon, attack type and vehicle kind.
  set_upgrade(upgr_ExplosivesStrength, 150);
  set_upgrade(upgr_BehemothFirepower, 150);
  set_upgrade(upgr_GunStrength, 150);
  set_upgrade(upgr_LaserDamage, 50);
  set_upgrade(upgr_RocketLauncherRangeBonus, 2);
  set_upgrade(upgr_VeverovoRocketRange, 150);
  set_upgrade(upgr_LaserRange, 3);
  // Each percentage step drops its fraction before the next one starts: 99 * 150 / 100 = 148, then
  // 148 * 150 / 100 = 222. Rounding the first step to 149 would end at 223. The laser gives 99 *
  // 50 / 100 = 49, and a range of 5 * 150 / 100 ends at 7.
  struct Case {
    int weapon;
    std::uint8_t type, vehicle_kind;
    std::int32_t want_damage, want_max;
  };
  const Case cases[] = {
      {3, typutoku_delo, typvozidla_kombinovane, 148, 5},           // gun
      {3, typutoku_delo, typvozidla_behemoth, 222, 5},              // 99 -> 148 -> 222
      {22, typutoku_SelfDestruction, typvozidla_behemoth, 222, 5},  // explosives, behemoth
      {9, typutoku_laser, typvozidla_kombinovane, 49, 8},           // laser damage and range
      {7, typutoku_raketomet, typvozidla_kombinovane, 99, 7},       // rocket launcher range
      {48, typutoku_VeverovoRocket, typvozidla_kombinovane, 99, 7}, // 5 * 150 / 100
  };
  for (const Case& c : cases) {
    armed_weapon(c.weapon, c.type, 5);
    TKQVehicle* v = vehicle(controler_computer);
    v->zbran = static_cast<std::uint8_t>(c.weapon);
    v->typ_vozidla = c.vehicle_kind;
    update_vehicle_parameters(*v);
    // get_vehicle_damage reports the weapon's plain value, so it stays 99 in every case. The
    // upgrades show only in the utok that the refresh stores.
    const std::int32_t basic = get_vehicle_damage(*v, 1);
    EXPECT_EQ(basic, 99);
    EXPECT_EQ(v->utok[1], c.want_damage) << c.weapon << " " << int(c.vehicle_kind);
    EXPECT_EQ(v->max_dosah_utoku, c.want_max) << c.weapon;
  }
  // A range sum beyond a byte stops at 255.
  armed_weapon(7, typutoku_raketomet, 250);
  // 250 + 10 = 260 does not fit in a byte and would wrap round to 4, turning the longest range
  // into one of the shortest.
  set_upgrade(upgr_RocketLauncherRangeBonus, 10);
  TKQVehicle* far = vehicle(controler_computer);
  far->zbran = 7;
  update_vehicle_parameters(*far);
  EXPECT_EQ(far->max_dosah_utoku, 255);
}

TEST_F(RefreshTest, BuildingRangesSightAndLevel) {
  turret_range_bonus = {{1, 3}};
  turret_sight_bonus = {{2, 2}};
  set_upgrade(upgr_LaserRange, 4);
  set_upgrade(upgr_BuildingsQuality, 2);
  armed_weapon(9, typutoku_laser, 6, 9);
  // This weapon has range 0 but a sight of 9, for the check below that the turret bonus is not
  // added to a range of 0.
  armed_weapon(3, typutoku_delo, 0, 9);
  defbuildings.buildings[kindDef(b_turret)].defend = 100;

  TKQBuilding* turret = building(b_turret);
  turret->zbran = 9;
  // The quality upgrade of 2 lifts level 3 to 5 for the defence lookup only, and the stored level
  // must be 3 again afterwards. If the raised level were kept, each further refresh would add
  // another 2.
  turret->level = 3;
  update_building_parameters(*turret);
  EXPECT_EQ(turret->level, 3) << "the quality upgrade counts only during the refresh";
  EXPECT_EQ(turret->obrana, round_half_even(100 * skilltab(skilltabbuildingdefend, 5)));
  EXPECT_EQ(turret->typ_utoku, typutoku_laser);
  // The sum is the weapon's 6, the single player turret bonus of 1 and the laser upgrade of 4,
  // which applies to buildings as well as to vehicles.
  EXPECT_EQ(turret->max_dosah_utoku, 6 + 1 + 4);
  EXPECT_EQ(turret->dohled, 9 + 2);

  // The turret bonus needs a range above 0; a weapon of 0 or 1 sees 5.
  turret->zbran = 3;
  update_building_parameters(*turret);
  EXPECT_EQ(turret->max_dosah_utoku, 0);
  turret->zbran = 1;
  update_building_parameters(*turret);
  EXPECT_EQ(turret->dohled, 5);

  // An unmanned bunker, and a turret under construction, see their type's sight.
  defbuildings.buildings[kindDef(b_bunker)].sight = 4;
  defbuildings.buildings[kindDef(b_turret)].sight = 4;
  TKQBuilding* bunker = building(b_bunker);
  // The weapon would see 9, so the expected 4 can only come from the building type.
  bunker->zbran = 9;
  update_building_parameters(*bunker);
  EXPECT_EQ(bunker->dohled, 4);
  turret->activity = act_build;
  update_building_parameters(*turret);
  EXPECT_EQ(turret->dohled, 4);

  // A type with its own attack block has no ranges; an eon sees 3.
  defbuildings.buildings[kindDef(b_turret)].canattack = true;
  turret->activity = 56;
  // Weapon 9 gave this turret a range of 11 above. With canattack set on the type, the same weapon
  // must leave ranges and attack type at 0.
  turret->zbran = 9;
  update_building_parameters(*turret);
  EXPECT_EQ(turret->max_dosah_utoku, 0);
  EXPECT_EQ(turret->min_dosah_utoku, 0);
  EXPECT_EQ(turret->typ_utoku, 0);
  EXPECT_EQ(turret->dohled, 3);

  // A type's own weapon replaces the building's.
  defbuildings.buildings[kindDef(b_bunker)].weapon = 3;
  // The refresh writes the type's weapon into the building itself, so the 9 given to the bunker
  // earlier is lost.
  update_building_parameters(*bunker);
  EXPECT_EQ(bunker->zbran, 3);
}

TEST_F(RefreshTest, PersonInsideRefreshesItsContainer) {
  defvehicles.chassis[1].speed = 20;
  TKQVehicle* v = vehicle(controler_human, 1, 1);
  v->podvozek = 1;
  TKQHuman* h = person(3, 1, 1, 2);
  h->jeuvnitr = v;
  v->driver = h;
  // -1 is no speed the refresh would give, so finding it later means the vehicle was not touched.
  // The simple call refreshes the person alone, and the full one goes on to the vehicle the person
  // sits in.
  v->rychlost = -1;
  update_unit_parameters_simple(*h);
  EXPECT_EQ(v->rychlost, -1);
  update_unit_parameters(*h);
  EXPECT_EQ(v->rychlost, get_vehicle_speed(*v));

  // Update_units_parameters selects by kind and side.
  TKQVehicle* other = vehicle(controler_computer, 2, 3);
  other->podvozek = 1;
  v->rychlost = other->rychlost = -1;
  Update_units_parameters(false, true, false, 2);
  EXPECT_EQ(v->rychlost, -1);
  EXPECT_EQ(other->rychlost, 20);
  // Vehicles are switched off here and persons are on. The driver is refreshed, yet the vehicle
  // around him keeps its -1, so the mass refresh does not pass from a person to the container.
  Update_units_parameters(true, false, true, -1);
  EXPECT_EQ(v->rychlost, -1);
  Update_units_parameters(false, true, false, -1);
  EXPECT_EQ(v->rychlost, get_vehicle_speed(*v));
}

TEST_F(RefreshTest, ChangeActiveAttackChecksTheNumberAndRestartsFiring) {
  armed_class(1, typutoku_puska, 1, 5);
  defhumans.classes[1].attacks = 2;
  defhumans.classes[1].attack[2].anim_type = typutoku_pistole;
  defhumans.classes[1].attack[2].maxrange = 3;
  TKQHuman* h = person(1);
  h->AktivniUtok = 1;
  h->placed = true;
  // The class has two attacks, so 0, -1 and 3 are out of range, and 1 is already active. None of
  // them may change anything, and the 4 in nabijeni shows that the reload was not restarted.
  for (std::int32_t n : {0, -1, 3, 1}) {
    h->nabijeni = 4;
    ChangeActiveAttack(*h, n);
    EXPECT_EQ(h->AktivniUtok, 1) << n;
    EXPECT_EQ(h->nabijeni, 4) << n;
  }
  h->strileni = 2;
  h->faze_strelby = 3;
  ChangeActiveAttack(*h, 2);
  EXPECT_EQ(h->AktivniUtok, 2);
  EXPECT_EQ(h->nabijeni, 0);
  EXPECT_EQ(h->strileni, 0);
  EXPECT_EQ(h->faze_strelby, 0);
  EXPECT_EQ(h->typ_utoku, typutoku_pistole);
  EXPECT_EQ(h->max_dosah_utoku, 3);
  EXPECT_EQ(h->Testovaci, 0) << "taken off the map and put back";

  h->nabijeni = 4;
  // The Lite form switches the attack and refreshes the range, 3 back to 5, but leaves the reload
  // counter running at 4.
  ChangeActiveAttackLite(*h, 1);
  EXPECT_EQ(h->AktivniUtok, 1);
  EXPECT_EQ(h->nabijeni, 4);
  EXPECT_EQ(h->max_dosah_utoku, 5);

  TKQVehicle* v = vehicle(controler_computer);
  // Only persons have numbered attacks to choose from, so both forms throw for a vehicle instead
  // of ignoring the call.
  EXPECT_THROW(ChangeActiveAttack(*v, 1), foundation::Exception);
  EXPECT_THROW(ChangeActiveAttackLite(*v, 1), foundation::Exception);
}

TEST_F(RefreshTest, RemoteCountFollowsTheDriverAndReleasesVehicles) {
  defhumans.classes[3].class_type = classtype_mechanic;
  TKQBuilding* tower = building(b_control_tower, 1, 5);
  TKQHuman* driver = person(class_mechanic, 1, 1, 1);
  driver->placed = true;
  driver->jeuvnitr = tower;
  std::vector<TKQVehicle*> vs;
  for (int n = 2; n <= 4; ++n) {
    TKQVehicle* v = vehicle(controler_radar, 1, n);
    v->placed = n != 4;  // one not on the map does not count
    v->Remote_driver = driver;
    vs.push_back(v);
  }
  // The count is taken from the vehicles that name this driver, so the two placed ones give 2. The
  // return value says whether the driver can still control them, here because he sits in the
  // tower.
  EXPECT_TRUE(UpdateRemoteCount(*driver));
  EXPECT_EQ(driver->RemoteCount, 2);
  EXPECT_EQ(vs[0]->Remote_driver, driver);
  // Leaving the tower lets the placed vehicles go.
  driver->jeuvnitr = nullptr;
  // Without the tower the call returns false, sets the count to 0 and cuts the link of each placed
  // vehicle.
  EXPECT_FALSE(UpdateRemoteCount(*driver));
  EXPECT_EQ(driver->RemoteCount, 0);
  EXPECT_EQ(vs[0]->Remote_driver, nullptr);
  EXPECT_EQ(vs[1]->Remote_driver, nullptr);
  EXPECT_EQ(vs[2]->Remote_driver, driver) << "not on the map";
  EXPECT_EQ(vs[0]->Testovaci, 0);
}

// This test has no fixture, so it sets up the globals it needs itself and calls the renewal
// directly instead of through a unit refresh.
TEST(RefreshInsideFlag, FollowsRampartKind) {
  init_unit_table();
  loading = false;
  defbuildings.buildings.clear();
  defbuildings.buildings.resize(40);
  struct Case { std::int32_t kind; std::uint8_t expected; };
  const Case cases[] = {{b_breastwork, 1}, {b_armoury, 2}, {b_barracks, 2}, {b_fort, 2}, {1, 0}};
  for (const Case& c : cases) {
    defbuildings.buildings[1].kind = c.kind;
    TKQBuilding building;
    building.druh = 1;
    TKQHuman human;
    human.cislo = 1;
    human.placed = true;
    human.jeuvnitr = &building;
    // 7 is a value that none of the cases expects, so a flag that was not written cannot pass for
    // a right one. The same marker then proves that nothing is written while loading is set.
    human.jeuvnitrvidet = 7;
    jednotky[1] = &human;
    njednotek = 1;
    update_jeuvnitrvidet();
    EXPECT_EQ(human.jeuvnitrvidet, c.expected) << c.kind;
    loading = true;
    human.jeuvnitrvidet = 7;
    update_jeuvnitrvidet();
    EXPECT_EQ(human.jeuvnitrvidet, 7) << "refreshed while loading";
    loading = false;
    // The person is a local of the loop body. The global table must drop the pointer before the
    // body ends, or it would point at a dead object.
    jednotky[1] = nullptr;
    njednotek = 0;
  }
}

}  // namespace
}  // namespace predicates_test
