// Parameters of real and imagined units, and the strength of a side.
#include <gtest/gtest.h>

#include <initializer_list>

#include "predicates_fixture.h"
#include "world/ugameinit_tech.h"
#include "world/uinfo.h"
#include "world/uparams.h"
#include "world/urefresh.h"

namespace {

using namespace world;
using predicates_test::kindDef;

// Sets up a world in which strengths and imagined parameters can be worked out by hand from the
// numbers in SetUp and in the test. Units come from the placed_* helpers or straight from the base
// fixture, and the code under test also keeps results in globals (limit_hum, odecet_hum, fict_h,
// fict_v, fict_b) that the tests read after a call.
class FictsTest : public predicates_test::PredicatesTest {
 protected:
  void SetUp() override {
    PredicatesTest::SetUp();
    init_skilltabs();
    nskills = 4;
    loading = false;
    // 100 serves as a neutral percentage and 0 as a neutral addition. The order matters: this loop
    // overwrites the whole table, so the zeros for the range, sight and skill entries have to come
    // after it.
    for (int u = 1; u <= maxupgrades; ++u) defupgrades[u].values = {{100, 100, 100, 100}};
    for (int u : {upgr_HandWeaponRangeBonus, upgr_BazookerRangeSight, upgr_SniperRangeSight, upgr_HumanSight,
                  upgr_RadarRange, upgr_ComputerVehicleSight, upgr_AIskill, upgr_RocketLauncherRangeBonus,
                  upgr_LaserRange})
      defupgrades[u].values = {{0, 0, 0, 0}};
    // Attack 1 of every class used here: efficiencies summing to 256.
    for (int c : {1, 5, 11, 14}) {
      defhumans.classes[c].attacks = 1;
      // The sum of 256 cancels the division by 256 in the strength of a person: 760 * 10 * 256 /
      // 256 / 200 = 38.
      defhumans.classes[c].attack[1].efficiency = {{100, 100, 56}};
      defhumans.classes[c].attack[1].maxrange = 5;
      defhumans.classes[c].attack[1].anim_type = typutoku_minomet;
    }
    defvehicles.chassis[1].defend = 100;
    // These weapons sum to 300, which is the ef the bunker test starts from.
    for (int w : {3, 4, 10}) {
      defvehicles.weapons[w].canattack = true;
      defvehicles.weapons[w].attack.efficiency = {{100, 100, 100}};
    }
  }

  // The arguments are not in the order of person(), which takes the side before the nation. obrana
  // is a plain factor of the strength, so 10 here is the 10 in the formulas below.
  TKQHuman* placed_person(std::uint8_t cls, std::uint8_t nation, std::int32_t obrana, std::uint8_t side = 1) {
    TKQHuman* h = person(cls, side, nation, next_++);
    h->placed = true;
    h->obrana = obrana;
    return h;
  }
  // Takes its defence from chassis 1, which SetUp gives 100. A vehicle with weapon 0 adds no
  // weapon strength, which the self-destruction test relies on.
  TKQVehicle* placed_vehicle(std::uint8_t weapon, std::uint8_t nation = 1, std::uint8_t side = 1) {
    TKQVehicle* v = vehicle(controler_human, side, next_++);
    v->placed = true;
    v->podvozek = 1;
    v->zbran = weapon;
    v->narod = nation;
    return v;
  }
  // The building gets no base here. A bunker needs one before its weapon counts, so tests set
  // b->base themselves.
  TKQBuilding* placed_building(std::int32_t kind, std::int32_t obrana, std::uint8_t weapon = 0) {
    TKQBuilding* b = building(kind, 1, next_++);
    b->placed = true;
    b->obrana = obrana;
    b->zbran = weapon;
    return b;
  }
  // Makes the list the whole set of technologies of side 1. Clearing first keeps the technologies
  // of one table row from leaking into the next; other sides are not touched.
  void research_only(std::initializer_list<std::int32_t> list) {
    for (std::int32_t t = 1; t <= maxtechs; ++t) techs[t][1].res = false;
    for (std::int32_t t : list) research(1, t);
  }

  // One counter numbers people, vehicles and buildings alike, so units made by the helpers within
  // a test never share a number.
  std::int32_t next_ = 1;
};

// side_strength leaves its health limits and deductions in global arrays indexed by nation.
// Technology 5 changes the entries of nation 2, 30 the people of nation 3 and 37 the vehicles of
// nation 3.
TEST_F(FictsTest, StrengthConstantsFollowTheSidesTechnologies) {
  struct Case {
    std::initializer_list<std::int32_t> techs;
    std::int16_t limit2, odecet2, odecet3, odecet_veh3;
  };
  const Case cases[] = {
      {{}, 250, 240, 240, 240},
      {{5}, 1, -5, 240, 240},
      {{30}, 250, 240, 230, 240},
      {{37}, 250, 240, 240, 230},
      {{5, 30, 37}, 1, -5, 230, 230},
      {{}, 250, 240, 240, 240},  // the last call's values are replaced
  };
  for (const Case& c : cases) {
    research_only(c.techs);
    // Called for its side effect on the arrays; the returned strength does not matter here.
    side_strength(1);
    EXPECT_EQ(limit_hum[2], c.limit2);
    EXPECT_EQ(odecet_hum[2], c.odecet2);
    EXPECT_EQ(limit_hum[3], 250);
    EXPECT_EQ(odecet_hum[3], c.odecet3);
    EXPECT_EQ(odecet_veh[3], c.odecet_veh3);
    for (int n : {0, 1}) {
      EXPECT_EQ(limit_hum[n], 250);
      EXPECT_EQ(odecet_hum[n], 240);
      EXPECT_EQ(odecet_veh[n], 240);
    }
  }
}

// Divisions truncate step by step. With explosives at 115: 1945600 * 115 / 100 = 2237440, / 256 =
// 8740, / 200 = 43. For class 11: 1945600 / 196 = 9926, / 200 = 49.
TEST_F(FictsTest, PeopleStrengthUsesClassFactorsAndTechnologies) {
  // p = (1000 - 240) * 10 * 256 = 1945600 for each person below.
  struct Case {
    std::uint8_t cls, nation;
    std::initializer_list<std::int32_t> techs;
    std::uint16_t want;
  };
  const Case cases[] = {
      {1, 2, {}, 38},        // p / 256 / 200
      {1, 2, {42}, 41},      // explosives 110
      {1, 2, {18, 42}, 43},  // explosives 115
      {1, 1, {18}, 38},      // explosives only for nation 2
      {5, 1, {}, 38},
      {5, 1, {13}, 43},      // soporific 115
      {11, 1, {}, 49},       // p / 196
  };
  for (const Case& c : cases) {
    research_only(c.techs);
    TKQHuman* h = placed_person(c.cls, c.nation, 10);
    EXPECT_EQ(side_strength(1).h_str, c.want) << int(c.cls) << " " << int(c.nation);
    // Takes the person out of the sum; otherwise the next row would add its own person to this
    // one.
    h->placed = false;
  }
}

TEST_F(FictsTest, PeopleStrengthSkipsTheUnfitAndOthers) {
  TKQHuman* dying = placed_person(1, 1, 10);
  dying->health = 250;
  placed_person(1, 1, 10, 2);                       // another side
  person(1, 1, 1, next_++)->obrana = 10;            // not placed
  EXPECT_EQ(side_strength(1), TSideStrength{});
  // Stimulated Arabians count down to health 2, with 5 added to it.
  research_only({5});
  TKQHuman* h = placed_person(1, 2, 10);
  h->health = 2;
  EXPECT_EQ(side_strength(1).h_str, 0);  // (2 + 5) * 10 * 256 / 256 / 200
  h->health = 1995;                       // (1995 + 5) * 10 = 20000 -> 100
  EXPECT_EQ(side_strength(1).h_str, 100);
}

// Pins the 32-bit overflow as part of the result. 19456000 * 115 = 2237440000 wraps to
// -2057527296, and / 100 / 256 gives -80372. The shares are added before the division by 200, so
// the sum is 18893 / 200 = 94. Wider arithmetic would change the result.
TEST_F(FictsTest, StrengthProductsWrapAtThirtyTwoBits) {
  research_only({18});
  // 760 * 100 * 256 * 115 passes 2^31 and wraps to a negative share; the
  // desert warrior's 760 * 100 * 256 / 196 = 99265 stays positive.
  placed_person(1, 2, 100);
  placed_person(11, 1, 100);
  EXPECT_EQ(side_strength(1).h_str, (99265 - 80372) / 200);
}

// The tiger itself belongs to side 0; the side is looked up through Tamer at the time of the call.
// The tamer does not have to be placed, and moving him to side 2 takes the tiger away from side 1
// at once.
TEST_F(FictsTest, TamedTigerCountsForItsTamersSide) {
  TKQHuman* tamer = person(1, 1, 1);  // not on the map
  TKQHuman* tiger = placed_person(class_tiger, 0, 10, 0);
  tiger->Tamer = tamer;
  EXPECT_EQ(side_strength(1).h_str, 26);  // 256 * 10 * 760 / 365 / 200
  tamer->strana = 2;
  EXPECT_EQ(side_strength(1).h_str, 0);
}

// One double laser adds nothing, and the second adds 150, half of the efficiency sum of 300. The
// mark starts afresh in each call: if it lasted from the first call, both vehicles would count in
// the second and give more than 171.
TEST_F(FictsTest, FirstDoubleLaserOnlyMarksThePair) {
  TKQVehicle* first = placed_vehicle(us_double_laser);
  EXPECT_EQ(side_strength(1).v_str, 0);
  placed_vehicle(us_double_laser);
  EXPECT_EQ(side_strength(1).v_str, 171);  // 100 * 150 * 760 / 256 / 260
  // The flag is shared with buildings: a double-laser bunker after the
  // vehicle counts.
  first->placed = false;
  // The remaining vehicle now sets the mark and the bunker completes the pair, so vehicles have to
  // be handled before buildings. In the other order the strength would land in v_str.
  base1(100, 10);
  TKQBuilding* bunker = placed_building(b_bunker, 100, us_double_laser);
  bunker->base = 1;
  const TSideStrength s = side_strength(1);
  EXPECT_EQ(s.v_str, 0);
  EXPECT_EQ(s.b_str, 135);  // 100 * 150 * 765 / 256 / 330
}

// Weapon 0 keeps the weapon share at zero, so what appears after technology 43 comes from
// self-destruction alone: 4 * 195 = 780, / 260 = 3.
TEST_F(FictsTest, ArabianVehiclesAddSelfDestruction) {
  for (int i = 0; i < 4; ++i) placed_vehicle(0, 2);
  placed_vehicle(0, 1);
  EXPECT_EQ(side_strength(1).v_str, 0);
  research_only({43});
  EXPECT_EQ(side_strength(1).v_str, 3);  // 4 * 195 / 260
  placed_vehicle(0, 2)->out_of_fuel = true;
  EXPECT_EQ(side_strength(1).v_str, 3);
}

// At 50 % the root gives floor(sqrt(51) * 10) = 71, so ef = 300 * 71 / 100 = 213 and 100 * 213 *
// 765 / 256 / 330 = 192. At 0 % the root is 10 and ef is 30, so an unpowered bunker still counts
// 27.
TEST_F(FictsTest, BunkerStrengthFollowsItsPoolsPower) {
  struct Case {
    std::uint8_t percent;
    std::uint16_t want;
  };
  // ef = 300, or 300 * floor(sqrt(percent + 1) * 10) / 100 below 100 %.
  const Case cases[] = {{100, 271}, {50, 192}, {0, 27}};
  TKQBuilding* b = placed_building(b_bunker, 100, 4);
  EXPECT_EQ(side_strength(1).b_str, 0);  // no base
  b->base = 1;
  for (const Case& c : cases) {
    base1(c.percent, 10);
    EXPECT_EQ(side_strength(1).b_str, c.want) << int(c.percent);
  }
}

// The room acts as (humans + 1) * 10 in place of an efficiency: the barracks for two gives 100 *
// 30 * 765 / 256 = 8964, the fort without room 100 * 10 * 765 / 256 = 2988.
TEST_F(FictsTest, RampartStrengthCountsItsRoomAndIsCapped) {
  defbuildings.buildings[kindDef(b_barracks)].humans = 2;
  placed_building(b_barracks, 100);
  placed_building(b_fort, 100);
  placed_building(b_breastwork, 100)->health = 250;
  EXPECT_EQ(side_strength(1).b_str, (8964 + 2988) / 330);
  defbuildings.buildings[kindDef(b_fort)].humans = 9;
  // 28000 * 100 * 765 = 2142000000 stays just below 2^31, so no product wraps. Three such forts
  // come to about 76000 after / 330, more than the 16-bit result holds, and it stops at 65535.
  for (int i = 0; i < 3; ++i) placed_building(b_fort, 28000);
  EXPECT_EQ(side_strength(1).b_str, 65535);
}

TEST_F(FictsTest, UnitParametersReadTheStoredFields) {
  TKQHuman* h = person(1);
  h->rychlost = 5;
  h->obrana = 7;
  h->dohled = 9;
  // The range was never set. SetUp gives class 1 efficiencies, yet with range 0 all three come
  // back as 0.
  EXPECT_EQ(get_unit_parameters(*h), (TUnitParameters{5, 7, 9, 0, 0, 0, 0}));

  TKQVehicle* v = vehicle(controler_human);
  v->zbran = 4;
  defvehicles.weapons[4].attack.efficiency = {{40, 50, 60}};
  v->rychlost = 3;
  v->max_dosah_utoku = 6;
  EXPECT_EQ(get_unit_parameters(*v), (TUnitParameters{3, 0, 0, 6, 40, 50, 60}));

  // A bare TKQUnit is no person, vehicle or building, so its filled fields are ignored.
  TKQUnit crate;
  crate.rychlost = 2;
  crate.max_dosah_utoku = 3;
  EXPECT_EQ(get_unit_parameters(crate), TUnitParameters{});
}

// The arguments of imagine are the unit, the person in it and a class to put in place of the
// person's own, with 0 keeping that class.
TEST_F(FictsTest, ImaginingNothingOrACrateGivesZeros) {
  EXPECT_EQ(imagine(nullptr, nullptr, 0), TUnitParameters{});
  TKQUnit crate;
  crate.max_dosah_utoku = 3;
  EXPECT_EQ(imagine(&crate, person(1), 0), TUnitParameters{});
  EXPECT_EQ(imagine(nullptr, person(1), 100), TUnitParameters{});  // no such class
}

// The first barracks bonus is added to the soldier's own range: 5 + 2 = 7. The efficiencies pass
// through unchanged.
TEST_F(FictsTest, SoldierInBarracksLendsItsEfficienciesAndRange) {
  barracks_range_bonus = {{2, 4}};
  defhumans.classes[1].attack[1].efficiency = {{100, 80, 60}};
  TKQBuilding* barracks = building(b_barracks, 1, next_++);
  barracks->placed = true;
  TKQHuman* soldier = person(1, 1, 1, next_++);
  soldier->placed = true;

  const TUnitParameters alone = imagine(nullptr, soldier, 0);
  EXPECT_EQ(alone.range, 5);
  EXPECT_EQ(alone.eff1, 100);
  EXPECT_EQ(alone.eff2, 80);
  EXPECT_EQ(alone.eff3, 60);

  const TUnitParameters inside = imagine(barracks, soldier, 0);
  EXPECT_EQ(inside.range, 7);
  EXPECT_EQ(inside.eff1, 100);
  EXPECT_EQ(inside.eff2, 80);
  EXPECT_EQ(inside.eff3, 60);
  // imagine works on the global fict_ units, so the links are checked on those and never on the
  // real ones.
  EXPECT_EQ(fict_oper, fict_b.get());
  EXPECT_EQ(fict_h->jeuvnitr, fict_b.get());

  // Nobody inside: a rampart has no range of its own.
  const TUnitParameters empty = imagine(barracks, nullptr, 0);
  EXPECT_EQ(empty.range, 0);
  EXPECT_EQ(empty.eff1, 0);

  // As another class, with that class's attack.
  defhumans.classes[5].attack[1].maxrange = 9;
  // Class 5 replaces the soldier's class 1 for this call: 9 + 2 = 11.
  EXPECT_EQ(imagine(barracks, soldier, 5).range, 11);

  // The real units are untouched.
  EXPECT_EQ(soldier->jeuvnitr, nullptr);
  EXPECT_EQ(soldier->max_dosah_utoku, 0);
  EXPECT_EQ(barracks->nuvnitr, 0);
}

// The fict_ units outlive a call. An operator or range left over from the barracks would show up
// in the second result for the engineer, who has range 0 and therefore efficiency 0.
TEST_F(FictsTest, ResultsDoNotDependOnTheBuildingImaginedBefore) {
  // A class whose attack reaches nowhere.
  defhumans.classes[2].attacks = 1;
  defhumans.classes[2].attack[1].efficiency = {{10, 10, 10}};
  TKQHuman* engineer = person(2);
  const TUnitParameters fresh = imagine(nullptr, engineer, 0);
  EXPECT_EQ(fresh.range, 0);
  EXPECT_EQ(fresh.eff1, 0);
  imagine(building(b_barracks), person(1), 0);
  EXPECT_EQ(imagine(nullptr, engineer, 0), fresh);
}

// A human control seats the person as driver inside, a radar links him as Remote_driver and leaves
// him outside, and a computer uses neither. Each call also has to drop the links that the previous
// one set.
TEST_F(FictsTest, ImaginedVehicleSeatsThePersonByControl) {
  TKQVehicle* v = vehicle(controler_human);
  v->podvozek = 1;
  TKQHuman* driver = person(3);
  imagine(v, driver, 0);
  EXPECT_EQ(fict_oper, fict_v.get());
  EXPECT_EQ(fict_v->driver, fict_h.get());
  EXPECT_EQ(fict_h->jeuvnitr, fict_v.get());
  EXPECT_EQ(fict_v->Remote_driver, nullptr);

  v->controler = controler_radar;
  imagine(v, driver, 0);
  EXPECT_EQ(fict_v->driver, nullptr);
  EXPECT_EQ(fict_v->Remote_driver, fict_h.get());
  EXPECT_EQ(fict_h->jeuvnitr, nullptr);

  v->controler = controler_computer;
  imagine(v, driver, 0);
  EXPECT_EQ(fict_v->driver, nullptr);
  EXPECT_EQ(fict_v->Remote_driver, nullptr);

  v->controler = controler_human;
  imagine(v, nullptr, 0);
  EXPECT_EQ(fict_v->driver, nullptr);
  EXPECT_EQ(v->driver, nullptr);
}

TEST_F(FictsTest, ImaginedDriverGivesTheChassisFullDefence) {
  TKQVehicle* v = vehicle(controler_human);
  v->podvozek = 1;
  EXPECT_EQ(imagine(v, nullptr, 0).defend, 50);  // no driver: half
  EXPECT_EQ(imagine(v, person(3), 0).defend, 100);
}

}  // namespace
