/*
 * Exercises lookups over buildings, people, vehicles, special objects and research, along with the
 * run-away, healer and leave-building rules that read the same records. Tests create units through
 * the fixture's helpers, write fields such as xs, health or placed directly, and compare the
 * answer with the expected one. Within a test the world is usually kept and changed a little
 * between expectations, so the statement order matters. Occupants sit in uvnitr from slot 1, with
 * nuvnitr as their count, and the tests fill buildings by hand in that layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "simulation/umikrotasks.h"
#include "world/tests/predicates_fixture.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"

namespace predicates_test {
namespace {

using LookupsTest = PredicatesTest;

TEST_F(LookupsTest, FindsBuildingDefinitionsByKindAndNation) {
  EXPECT_EQ(try_find_building(b_barracks, 1), kindDef(b_barracks));
  // Nation 2 has its own barracks type, while nation 0 matches none and gives 0, the same answer
  // as a search that runs out of types.
  EXPECT_EQ(try_find_building(b_barracks, 2), kBarracksN2);
  EXPECT_EQ(try_find_building(b_barracks, 0), 0);
  maxbuildings = kBarracksN2 - 1;  // beyond the highest type asked about
  EXPECT_EQ(try_find_building(b_barracks, 2), 0);
}

TEST_F(LookupsTest, NearestStoreBuildingOfTheSideLowerNumberOnTies) {
  TKQHuman* h = person(class_engineer, 1, 1, 1);
  h->xs = 10;
  h->ys = 10;
  EXPECT_EQ(Find_nearest_store_building(*h), nullptr);
  TKQBuilding* far = building(b_depot, 1, 2);
  far->xs = 20;
  far->ys = 10;
  TKQBuilding* enemy = building(b_depot, 2, 3);
  enemy->xs = 11;
  enemy->ys = 10;
  // The fort and the warehouse are both 3 hexes from the engineer at 10,10. The fort is created
  // first but has number 5 against 4, so the tie is settled by number and not by creation order.
  TKQBuilding* tie_high = building(b_fort, 1, 5);
  tie_high->xs = 13;
  tie_high->ys = 10;
  TKQBuilding* tie_low = building(b_warehouse, 1, 4);
  tie_low->xs = 10;
  tie_low->ys = 13;
  // At distance 1 this is the side's closest building, yet a factory is not accepted as a store.
  TKQBuilding* factory = building(b_factory, 1, 6);
  factory->xs = 10;
  factory->ys = 11;
  EXPECT_EQ(Find_nearest_store_building(*h), tie_low);
}

TEST_F(LookupsTest, ApemanChosenByClassPriority) {
  TKQBuilding* b = building(b_barracks);
  auto put = [&](std::uint8_t cls) {
    TKQHuman* h = person(cls);
    // The count is raised before it is used as the index, so the first occupant goes into slot 1.
    b->uvnitr[++b->nuvnitr] = h;
    return h;
  };
  EXPECT_EQ(GetApemanFrombuilding(*b), nullptr);
  put(class_soldier);
  EXPECT_EQ(GetApemanFrombuilding(*b), nullptr);
  TKQHuman* k17 = put(class_apeman_kamikaze);
  EXPECT_EQ(GetApemanFrombuilding(*b), k17);
  put(class_apeman_soldier);
  // The engineer wins although the kamikaze and the soldier apeman entered earlier: class outranks
  // slot order.
  TKQHuman* e16 = put(class_apeman_engineer);
  EXPECT_EQ(GetApemanFrombuilding(*b), e16);
  TKQHuman* a12 = put(class_apeman);
  // A second apeman of the same class does not displace the first, so equal classes go to the
  // lower slot.
  put(class_apeman);
  EXPECT_EQ(GetApemanFrombuilding(*b), a12);
}

TEST_F(LookupsTest, RemoteDriversOfPeopleVehiclesAndTowers) {
  TKQBuilding* tower = building(b_control_tower);
  auto mech = [&](std::uint8_t skill, std::uint8_t count) {
    TKQHuman* h = person(class_mechanic);
    h->skills[3] = skill;
    h->RemoteCount = count;
    h->jeuvnitr = tower;
    tower->uvnitr[++tower->nuvnitr] = h;
    return h;
  };
  // The free score fits skill minus twice the remote count: 5 - 2*3 = -1 for a and 4 - 2*1 = 2 for
  // b. The driving score is the skill alone, so the same four people give b as the free driver and
  // a as the driving one.
  TKQHuman* a = mech(5, 3);  // free score -1, driving score 5
  TKQHuman* b = mech(4, 1);  // free score 2, driving score 4
  TKQHuman* c = mech(4, 1);  // tie with b
  TKQHuman* d = mech(2, 2);  // full
  // b and c score the same, and the one in the earlier slot is returned.
  EXPECT_EQ(GetFreeRemoteDriver(*tower), b);
  EXPECT_EQ(GetRemoteDriver(*tower), a);
  EXPECT_EQ(GetFreeRemoteDriver(*d), nullptr);
  // Asked about a person instead of a tower, the lookups judge that person alone, so c is returned
  // here although the tower itself would offer b.
  EXPECT_EQ(GetFreeRemoteDriver(*c), c);
  EXPECT_EQ(GetRemoteDriver(*d), d);
  TKQHuman* idle = person(class_mechanic);
  EXPECT_EQ(GetRemoteDriver(*idle), nullptr);
  EXPECT_EQ(GetFreeRemoteDriver(*idle), nullptr);  // not inside a tower

  TKQVehicle* v = vehicle(controler_human);
  // With this weapon the vehicle acts like a tower and its driver takes the mechanic's role.
  v->zbran = ar_control_tower;
  TKQHuman* driver = person(class_mechanic);
  driver->skills[3] = 1;
  driver->jeuvnitr = v;
  v->driver = driver;
  // Skill 1 with a remote count of 0 means free but driving nothing. Raising the count to 1 uses
  // up the skill and swaps both answers.
  EXPECT_EQ(GetFreeRemoteDriver(*v), driver);
  EXPECT_EQ(GetRemoteDriver(*v), nullptr);
  driver->RemoteCount = 1;
  EXPECT_EQ(GetFreeRemoteDriver(*v), nullptr);
  EXPECT_EQ(GetRemoteDriver(*v), driver);
  // The driver still has a remote count of 1, so the changed weapon alone removes the answer.
  v->zbran = 70;
  EXPECT_EQ(GetRemoteDriver(*v), nullptr);
  EXPECT_EQ(GetRemoteDriver(*building(b_depot)), nullptr);
}

TEST_F(LookupsTest, OnlyOneTeleportAndExitPlacer) {
  EXPECT_EQ(IsOnlyOneTeleport(1), 0);
  TKQBuilding* t = building(b_teleport, 1, 3);
  EXPECT_EQ(IsOnlyOneTeleport(1), 0);  // not placed
  t->placed = true;
  EXPECT_EQ(IsOnlyOneTeleport(1), 3);
  // Another side's teleport leaves the count for side 1 alone.
  building(b_teleport, 2, 4)->placed = true;
  EXPECT_EQ(IsOnlyOneTeleport(1), 3);
  // The result is a building number when there is exactly one match. Two matches give 0, just as
  // none does, so a caller cannot tell these cases apart.
  building(b_teleport, 1, 7)->placed = true;
  EXPECT_EQ(IsOnlyOneTeleport(1), 0);

  person(class_scientist, 2, 3, 8)->placed = true;
  EXPECT_EQ(OnlyOneCanPlaceTeleportExit(2), 8);
  person(class_scientist, 2, 1, 9)->placed = true;  // not nation 3
  EXPECT_EQ(OnlyOneCanPlaceTeleportExit(2), 8);
  person(class_scientist, 2, 3, 10)->placed = true;
  EXPECT_EQ(OnlyOneCanPlaceTeleportExit(2), 0);
}

TEST_F(LookupsTest, SpecialObjectsAsTheSideSeesThem) {
  // Records are used from index 1 to nspecs. Both objects lie on hex 3,4, so the order of the
  // search decides which one is reported.
  nspecs = 2;
  specs[1] = tspec{};
  specs[1].hx = 3;
  specs[1].hy = 4;
  specs[1].typ = 5;
  specs[2] = tspec{};
  specs[2].hx = 3;
  specs[2].hy = 4;
  specs[2].typ = 2;
  specs[2].videt[6] = true;
  // Side 2 sees through fog index 6, which is why the visibility flag is videt[6] and not
  // videt[2].
  side_fog[2] = 6;
  EXPECT_EQ(Get_spec_at_pos(3, 4, -1), 5);  // unseen by anyone
  // The search ends at the first object on the hex. Object 2 is visible to the side, but the
  // hidden object 1 in front of it makes the answer -1.
  EXPECT_EQ(Get_spec_at_pos(3, 4, 2), -1);  // the first one, not seen
  specs[1].videt[6] = true;
  EXPECT_EQ(Get_spec_at_pos(3, 4, 2), 5);
  EXPECT_EQ(Get_spec_at_pos(9, 9, -1), -1);
  // The records are still filled in, so this shows that nspecs bounds the search.
  nspecs = 0;
  EXPECT_EQ(Get_spec_at_pos(3, 4, -1), -1);
}

TEST_F(LookupsTest, UpgradeValueByTheHighestResearchedLevel) {
  tdefupgrade& u = defupgrades[7];
  u.values = {{10, 20, 30, 40}};
  // Each level above 0 is unlocked by the technology at its own index, and level 0 is the base
  // value.
  u.tech = {{0, 21, 22, 250}};  // level 3's technology is out of range
  EXPECT_EQ(get_upgrade_value(7, 1), 10);
  // Technology 22 unlocks level 2 by itself. Level 1 need not be researched, and adding it
  // afterwards does not lower the value.
  research(1, 22);
  EXPECT_EQ(get_upgrade_value(7, 1), 30);
  research(1, 21);
  EXPECT_EQ(get_upgrade_value(7, 1), 30);
  // Sides 0 and 9 fall back to the base value.
  EXPECT_EQ(get_upgrade_value(7, 0), 10);
  EXPECT_EQ(get_upgrade_value(7, 9), 10);
  techs = {};
  research(1, 21);
  EXPECT_EQ(get_upgrade_value(7, 1), 20);
}

TEST_F(LookupsTest, SkirmishLimitsFollowResearch) {
  struct Case {
    std::int32_t control;
    std::vector<std::int32_t> researched;
    std::int32_t max;
  };
  // Computer control starts at 6 and rises to 9 and 12, while tech_Comp3 gives -15 with or without
  // the earlier two. Radar control follows tech_Opto2 instead and ignores the computer
  // technologies.
  const Case cases[] = {
      {controler_computer, {}, 6},
      {controler_computer, {tech_Comp1}, 9},
      {controler_computer, {tech_Comp1, tech_Comp2}, 12},
      {controler_computer, {tech_Comp1, tech_Comp2, tech_Comp3}, -15},
      {controler_computer, {tech_Comp3}, -15},
      {controler_radar, {tech_Opto2}, 12},
      {controler_radar, {tech_Comp3}, 6},
      {controler_human, {tech_Comp3}, 100},
  };
  for (const Case& c : cases) {
    // Cleared for each row, since research left from the row before would raise the next limit.
    techs = {};
    for (std::int32_t t : c.researched) research(3, t);
    EXPECT_EQ(Get_max_vehicles(3, c.control), c.max) << c.control << " " << c.researched.size();
  }
  research(3, tech_Comp3);
  MikroParams[3].Computers = 100;
  EXPECT_TRUE(Can_construct_next_vehicle(3, controler_computer));  // no skirmish
  Multiplayer = true;
  skirmish = true;
  // The limit is now -15, and it works by its size: 14 vehicles leave room for one more, 15 do
  // not.
  MikroParams[3].Computers = 14;
  EXPECT_TRUE(Can_construct_next_vehicle(3, controler_computer));
  MikroParams[3].Computers = 15;
  EXPECT_FALSE(Can_construct_next_vehicle(3, controler_computer));
  // Radar vehicles have their own counter. Without tech_Opto2 their limit is 6, so six already
  // refuse the next one.
  MikroParams[3].RemoteVehicles = 6;
  EXPECT_FALSE(Can_construct_next_vehicle(3, controler_radar));
  EXPECT_TRUE(Can_construct_next_vehicle(3, controler_human));

  EXPECT_EQ(Get_max_SpecProfessions(3), 2);
  research(3, tech_Weap2);
  EXPECT_EQ(Get_max_SpecProfessions(3), 4);
  research(3, tech_Weap3);
  EXPECT_EQ(Get_max_SpecProfessions(3), -5);
  skirmish = false;
  EXPECT_EQ(Get_max_SpecProfessions(3), 100);
}

TEST_F(LookupsTest, WoundedPeopleRunAwayWhenEnabled) {
  // Wanted for its number 9, which the rows below store as the shooter. Number 50 belongs to
  // nobody.
  TKQHuman* shooter = person(class_soldier, 2, 1, 9);
  (void)shooter;
  struct Case {
    std::uint8_t cls;
    bool wounded_mode, noncombat_mode;
    std::int32_t health, shooter;
    std::uint8_t local;
    bool multi, runs;
  };
  // The first two rows fix the health limit: 500 still runs, 501 does not. The later rows use 100,
  // well below it, so that a single other condition decides.
  const Case cases[] = {
      {class_soldier, true, false, 500, 9, 1, false, true},
      {class_soldier, true, false, 501, 9, 1, false, false},
      {class_soldier, false, true, 100, 9, 1, false, false},  // a combat class
      {class_engineer, false, true, 100, 9, 1, false, true},
      {class_apeman_kamikaze, false, true, 100, 9, 1, false, true},
      {class_soldier, true, false, 100, 0, 1, false, false},   // nobody hit him
      {class_soldier, true, false, 100, 50, 1, false, false},  // the shooter is gone
      {class_soldier, true, false, 100, 9, 2, false, false},   // not the local player's
      {class_soldier, true, false, 100, 9, 2, true, true},     // multiplayer
  };
  for (const Case& c : cases) {
    TKQHuman* h = person(c.cls, 1);
    h->health = c.health;
    h->kdo_postrelil = c.shooter;
    RunAwayWoundedMode[1] = c.wounded_mode;
    RunAwayNonCombatMode[1] = c.noncombat_mode;
    ktery_hrac = c.local;
    Multiplayer = c.multi;
    SCOPED_TRACE(testing::Message() << int(c.cls) << " health " << c.health << " shooter " << c.shooter);
    EXPECT_EQ(HumanRunAway(*h), c.runs);
    EXPECT_EQ(UnitRunAway(*h), c.runs);
  }
  // A hit from the own side does not count.
  TKQHuman* h = person(class_soldier, 2);
  // Mode, health, local player and a living shooter all speak for running, which leaves the shared
  // side as the one reason against it.
  RunAwayWoundedMode[2] = true;
  ktery_hrac = 2;
  h->health = 10;
  h->kdo_postrelil = 9;
  EXPECT_FALSE(HumanRunAway(*h));
}

TEST_F(LookupsTest, DamagedVehiclesRunAwayButNotMastodons) {
  person(class_soldier, 2, 1, 9);
  ktery_hrac = 1;
  TKQVehicle* v = vehicle(controler_human, 1);
  v->health = 500;
  v->kdo_postrelil = 9;
  EXPECT_FALSE(VehicleRunAway(*v));
  RunAwayVehiclesMode[1] = true;
  EXPECT_TRUE(VehicleRunAway(*v));
  EXPECT_TRUE(UnitRunAway(*v));
  // Health 500 and the enabled mode made this vehicle run a moment ago, so the chassis value 31
  // alone stops it.
  v->podvozek = 31;
  EXPECT_FALSE(VehicleRunAway(*v));
  v->podvozek = 1;
  v->health = 501;
  EXPECT_FALSE(VehicleRunAway(*v));
  EXPECT_FALSE(UnitRunAway(*building(b_depot)));
}

TEST_F(LookupsTest, HomeVehicleNearbyAndFree) {
  TKQHuman* h = person(class_soldier, 1, 1, 1);
  TKQVehicle* v = vehicle(controler_human, 1, 2);
  // A domovx of -1 marks the home as a unit, with domovy holding its number, here vehicle 2. With
  // domovx at 0 the same domovy no longer names a vehicle.
  h->domovx = -1;
  h->domovy = 2;
  // Columns 5 and 6 enclose the range limit: 5 is still near enough, 6 is too far.
  v->xs = 5;
  EXPECT_TRUE(HomeInVehicle(*h));
  v->xs = 6;
  EXPECT_FALSE(HomeInVehicle(*h));
  v->xs = 5;
  v->health = 250;
  EXPECT_FALSE(HomeInVehicle(*h));
  v->health = 1000;
  v->driver = person(class_soldier);
  EXPECT_FALSE(HomeInVehicle(*h));
  v->driver = nullptr;
  // No unit has this number, and the lookup has to answer false instead of failing.
  h->domovy = 30000;
  EXPECT_FALSE(HomeInVehicle(*h));
  h->domovy = 2;
  h->domovx = 0;
  EXPECT_FALSE(HomeInVehicle(*h));
}

TEST_F(LookupsTest, HealerTargetClearedWhenItNoLongerApplies) {
  static simulation::tukol task;
  task = simulation::tukol{};
  TKQHuman* patient = person(class_soldier);
  TKQHuman* healer = person(class_scientist);
  patient->je_cilem = healer;
  patient->health = 400;
  healer->activity = act_heal;
  healer->cilcinnosti = patient;
  EXPECT_TRUE(update_je_cilem(*patient));
  // One point above the limit of 500 ends the healing, and the call also clears je_cilem, so
  // asking changes the patient.
  patient->health = 501;
  EXPECT_FALSE(update_je_cilem(*patient));
  EXPECT_EQ(patient->je_cilem, nullptr);
  // Still on the way: a task 'l' aimed at the patient keeps it.
  patient->je_cilem = healer;
  healer->ukol = &task;
  task.druh = 'l';
  task.cilobj = patient;
  EXPECT_TRUE(update_je_cilem(*patient));
  // The task is still 'l' but now aims at someone else, so it no longer holds the patient. The
  // repeated call covers a patient whose healer is already gone.
  task.cilobj = healer;
  EXPECT_FALSE(update_je_cilem(*patient));
  EXPECT_FALSE(update_je_cilem(*patient));
  // The task is static and did not come from new_task, so it is taken off the healer before the
  // test ends.
  healer->ukol = nullptr;
}

TEST_F(LookupsTest, RemovingPeopleFromBuildings) {
  TKQBuilding* b = building(b_barracks);
  // Its tasks: 'M', 'j', 'e'; the last one out takes 'M' and 'e' away.
  const auto kinds = [b] {
    std::string k;
    for (const simulation::tukol* t = b->ukol; t != nullptr; t = t->dalsi) k += t->druh;
    return k;
  };
  // Points at the link to fill next, which appends the tasks in the order given without a special
  // case for the first.
  simulation::tukol** tail = &b->ukol;
  for (char k : {'M', 'j', 'e'}) {
    *tail = simulation::new_task();
    (*tail)->druh = k;
    tail = &(*tail)->dalsi;
  }
  TKQHuman* p[3];
  for (auto& h : p) {
    h = person(class_soldier);
    h->jeuvnitr = b;
    b->uvnitr[++b->nuvnitr] = h;
  }
  // Leaving from slot 1 moves the later occupants down by one and empties the old last slot, so
  // slots 1 to nuvnitr stay without gaps.
  Remove_human_from_building(*b, *p[0]);
  EXPECT_EQ(b->nuvnitr, 2);
  EXPECT_EQ(b->uvnitr[1], p[1]);
  EXPECT_EQ(b->uvnitr[2], p[2]);
  EXPECT_EQ(b->uvnitr[3], nullptr);
  EXPECT_EQ(p[0]->jeuvnitr, nullptr);
  EXPECT_EQ(kinds(), "Mje");  // still occupied
  TKQHuman* stranger = person(class_soldier);
  // The inner try checks the message and throws again, because the outer expectation needs to see
  // the exception too. The count afterwards shows that the failed call removed nobody.
  EXPECT_THROW(
      {
        try {
          Remove_human_from_building(*b, *stranger);
        } catch (const foundation::Exception& e) {
          EXPECT_STREQ(e.what(), "Leave building error!");
          throw;
        }
      },
      foundation::Exception);
  EXPECT_EQ(b->nuvnitr, 2);
  TKQHuman* builder = person(class_engineer);
  builder->jeuvnitr = b;
  // The builder is held in zednik and not in uvnitr, so his leaving clears that field and does not
  // touch the occupant count.
  b->zednik = builder;
  Remove_human_from_building(*b, *builder);
  EXPECT_EQ(b->zednik, nullptr);
  EXPECT_EQ(builder->jeuvnitr, nullptr);
  Remove_human_from_building(*b, *p[2]);
  EXPECT_EQ(kinds(), "Mje");
  Remove_human_from_building(*b, *p[1]);
  EXPECT_EQ(b->nuvnitr, 0);
  EXPECT_EQ(kinds(), "j");
  // The 'j' task is still linked to the building and is released here.
  simulation::destroy_unit_tasks(b);
}

}  // namespace
}  // namespace predicates_test
