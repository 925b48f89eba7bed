/*
 * Pins down the unit predicates: the yes or no questions about readiness, friend and foe,
 * boarding, repair, cargo, visibility and slowdown that the rest of the game asks about a unit. A
 * test makes units through the fixture with healthy defaults, asks a predicate, then changes one
 * field at a time so that the flip of the answer can be laid to that field. Research, attitudes,
 * the local player and the definition tables are globals, so a result also depends on what was set
 * earlier in the same test. The last two tests also need a map, which MapGuard creates and
 * removes.
 */
#include <gtest/gtest.h>

#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"
#include "world/tests/predicates_fixture.h"
#include "world/u_map.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"

namespace predicates_test {
namespace {

// The first two checks run before ktery_hrac is set, so no player is chosen and a unit of side 5
// passes both. After that, control depends on the unit's own side, while friendship also follows
// attitudes, indexed here by the unit's side and then the player's.
TEST_F(PredicatesTest, NoLocalPlayerControlsEveryUnitAndBefriendsIt) {
  TKQHuman* h = person(class_soldier, 5);
  EXPECT_TRUE(unit_can_be_controled(*h));
  EXPECT_TRUE(unit_is_friend2(*h));
  ktery_hrac = 2;
  EXPECT_FALSE(unit_can_be_controled(*h));
  EXPECT_FALSE(unit_can_be_active(*h));
  EXPECT_FALSE(unit_is_friend2(*h));  // side 5 is an enemy of side 2
  attitudes[5][2] = attitude_friend;
  EXPECT_TRUE(unit_is_friend2(*h));
  ktery_hrac = 5;
  EXPECT_TRUE(unit_can_be_controled(*h));
}

// The values sit on both sides of each limit. A person is fit from 251 up, wounded and open to
// first aid from 500 down, and healable at anything below 1000. Health 0 is still reported as
// wounded and healable, so these answers do not tell whether a unit is alive.
TEST_F(PredicatesTest, HealthThresholdsDecideFitnessAndWounds) {
  struct Case {
    std::int32_t health;
    bool fit, wounded, first_aid, healable;
  };
  const Case cases[] = {
      {1000, true, false, false, false}, {999, true, false, false, true}, {501, true, false, false, true},
      {500, true, true, true, true},     {251, true, true, true, true},   {250, false, true, true, true},
      {0, false, true, true, true},
  };
  TKQHuman* h = person(class_soldier);
  for (const Case& c : cases) {
    h->health = c.health;
    SCOPED_TRACE(c.health);
    EXPECT_EQ(unit_fit(*h), c.fit);
    EXPECT_EQ(unit_wounded(*h), c.wounded);
    EXPECT_EQ(unit_can_gain_first_aid(*h), c.first_aid);
    EXPECT_EQ(unit_can_be_healed(*h), c.healable);
    // For a person outside and awake, with no stimulation, readiness comes down to fitness.
    EXPECT_EQ(unit_ready(*h), c.fit);
  }
}

// The vehicle has human control but no driver. Being pushed stands in for the driver, so the same
// vehicle turns from not ready to ready without anybody on board.
TEST_F(PredicatesTest, UnmannedVehicleIsReadyOnlyWhilePushed) {
  TKQVehicle* v = vehicle(controler_human, 1, 5);
  EXPECT_FALSE(unit_ready(*v));
  EXPECT_FALSE(unit_can_be_active(*v));
  EXPECT_TRUE(vehicle_is_unocupied(*v));
  // Not out of fuel: nobody can push it.
  EXPECT_FALSE(vehicle_can_be_pushed_by(*v, nullptr));
  v->out_of_fuel = true;
  EXPECT_TRUE(unit_can_be_pushed_by(*v, nullptr));
  // The pusher gets a table slot because vozidlo_tlaceno is handed the vehicle alone. The only
  // link between the two is the pusher's cilcinnosti, so the person has to be found from the other
  // side.
  TKQHuman* pusher = person(class_soldier, 1, 1, 2);
  pusher->placed = true;
  pusher->activity = act_push_vehicle;
  pusher->cilcinnosti = v;
  EXPECT_EQ(vozidlo_tlaceno(*v), pusher);
  EXPECT_TRUE(unit_ready(*v));
  EXPECT_TRUE(unit_can_be_active(*v));
  EXPECT_FALSE(vehicle_can_be_pushed_by(*v, nullptr));  // already pushed
  // A solar vehicle is never pushed.
  TKQVehicle* solar = vehicle(controler_human);
  solar->motor = motor_solarni;
  solar->out_of_fuel = true;
  EXPECT_FALSE(vehicle_can_be_pushed_by(*solar, nullptr));
  // An unplaced pusher does not count.
  pusher->placed = false;
  EXPECT_EQ(vozidlo_tlaceno(*v), nullptr);
}

// A vehicle is ready only if both it and its driver pass. The limit of 250 holds for the vehicle
// as it does for people, and a fit driver does not make up for it.
TEST_F(PredicatesTest, FitDriverIsNotEnoughForADyingVehicle) {
  TKQVehicle* v = vehicle(controler_human);
  TKQHuman* d = person(class_soldier);
  v->driver = d;
  EXPECT_TRUE(unit_ready(*v));
  v->health = 250;
  EXPECT_FALSE(unit_ready(*v));
  research(1, tech_StimDrugs);  // vehicles are never stimulated
  EXPECT_FALSE(unit_ready(*v));
  // The vehicle is now just above the limit, so the answer rests on the driver alone. With health
  // 100 he passes through stimulation for nation 2 and fails for nation 1.
  v->health = 251;
  d->health = 100;  // a dying driver, stimulated when of nation 0 or 2
  d->narod = 2;
  EXPECT_TRUE(unit_ready(*v));
  d->narod = 1;
  EXPECT_FALSE(unit_ready(*v));
}

// Takes away one condition at a time and restores it before the next, so each refusal has a single
// cause: no research, asleep, health 0, side 0. Health 10 is far below the fitness limit, which is
// why unit_ready shows the effect of the drugs.
TEST_F(PredicatesTest, StimulationNeedsSideTechNationAndWakefulness) {
  TKQHuman* h = person(class_soldier, 1, 2);
  h->health = 10;
  EXPECT_FALSE(Unit_is_Stimulated(h));
  research(1, tech_StimDrugs);
  EXPECT_TRUE(Unit_is_Stimulated(h));
  EXPECT_TRUE(unit_ready(*h));
  h->Slept = 1;
  EXPECT_FALSE(Unit_is_Stimulated(h));
  h->Slept = 0;
  h->health = 0;
  EXPECT_FALSE(Unit_is_Stimulated(h));
  h->health = 10;
  // The research was entered for side 1, so moving the person to side 0 also leaves that research
  // behind.
  h->strana = 0;
  EXPECT_FALSE(Unit_is_Stimulated(h));
  EXPECT_FALSE(Unit_is_Stimulated(nullptr));
}

// A radar vehicle is driven through Remote_driver. The chain is vehicle, driver, the place the
// driver sits in, and for a tower the power percentage of its base; a gap anywhere in it stops the
// vehicle.
TEST_F(PredicatesTest, RemoteVehicleNeedsADriverInAPoweredTower) {
  TKQVehicle* v = vehicle(controler_radar);
  EXPECT_FALSE(Remote_wehicle_can_be_active(*v));
  TKQBuilding* tower = building(b_control_tower);
  tower->base = 1;
  TKQHuman* m = person(class_mechanic);
  m->jeuvnitr = tower;
  v->Remote_driver = m;
  // The tower refers to base 1 by number, so the base and its pool have to be entered before power
  // can be looked up. It starts at 0 percent to show the refusal first.
  base1(0, 0);
  EXPECT_FALSE(Remote_wehicle_can_be_active(*v));
  EXPECT_FALSE(unit_can_be_ready(*v));
  pool_.power.percent = 40;
  EXPECT_TRUE(Remote_wehicle_can_be_active(*v));
  EXPECT_TRUE(unit_ready(*v));
  // In a vehicle with the control-tower weapon power does not matter.
  TKQVehicle* carrier = vehicle(controler_human);
  carrier->zbran = ar_control_tower;
  m->jeuvnitr = carrier;
  pool_.power.percent = 0;
  EXPECT_TRUE(Remote_wehicle_can_be_active(*v));
  // Still in the same carrier, but no longer a mechanic, so the place alone is not enough.
  m->povolani = class_soldier;
  EXPECT_FALSE(Remote_wehicle_can_be_active(*v));
  // A computer-controlled vehicle passes with no driver of either sort.
  EXPECT_TRUE(Remote_wehicle_can_be_active(*vehicle(controler_computer)));
}

// Compares the variants of the readiness test. A person inside a building fails unit_ready but
// passes unit_ready_plus; inside a vehicle both fail. Sleep blocks unit_ready and
// unit_can_be_ready alike.
TEST_F(PredicatesTest, ReadinessOfPeopleBuildingsAndCrates) {
  TKQHuman* h = person(class_soldier);
  TKQBuilding* b = building(b_barracks);
  h->jeuvnitr = b;
  EXPECT_FALSE(unit_ready(*h));
  EXPECT_TRUE(unit_ready_plus(*h));
  h->jeuvnitr = vehicle(controler_human);
  EXPECT_FALSE(unit_ready_plus(*h));
  h->jeuvnitr = nullptr;
  h->Slept = 1;
  EXPECT_FALSE(unit_ready(*h));
  EXPECT_FALSE(unit_can_be_ready(*h));
  h->Slept = 0;
  EXPECT_TRUE(unit_can_be_ready(*h));

  b->activity = act_build;
  EXPECT_FALSE(unit_ready(*b));
  EXPECT_TRUE(unit_can_be_builded(*b));
  b->activity = 0;
  EXPECT_TRUE(unit_ready(*b));
  EXPECT_TRUE(unit_ready_plus2(*b));
  // Only the definition number changes. kManned has room for two people, so an empty building of
  // that sort is not ready until somebody is inside.
  b->druh = kManned;
  EXPECT_FALSE(unit_ready_plus2(*b));
  b->nuvnitr = 1;
  EXPECT_TRUE(unit_ready_plus2(*b));

  TKQBuilding* bunker = building(b_bunker);
  EXPECT_FALSE(unit_can_be_ready(*bunker));  // no base: no power
  bunker->base = 1;
  base1(50, 10);
  EXPECT_TRUE(unit_can_be_ready(*bunker));

  // A bare TKQUnit is neither person, vehicle nor building, so health decides alone.
  TKQUnit* crate = make<TKQUnit>(0);
  EXPECT_TRUE(unit_ready(*crate));
  crate->health = 0;
  EXPECT_FALSE(unit_ready(*crate));
}

// The answer has three values: 0 for not idle, 1 for idle in free mode and 2 for idle otherwise.
// The lines build on each other, so the fields set earlier still count. With hold mode on and free
// mode off, an IdleTime of 31 gives 2 in spite of activity 9, and no activity gives 2 in spite of
// an IdleTime of 30.
TEST_F(PredicatesTest, IdleAnswersByIdleTimeTaskAndHoldMode) {
  EXPECT_EQ(unit_idle(nullptr), 0);
  TKQHuman* h = person(class_soldier);
  HoldFreeMode[1] = false;
  h->IdleTime = 31;
  EXPECT_EQ(unit_idle(h), 2);
  h->freemode = true;
  EXPECT_EQ(unit_idle(h), 1);
  h->activity = 9;
  EXPECT_EQ(unit_idle(h), 0);
  HoldFreeMode[1] = true;
  EXPECT_EQ(unit_idle(h), 0);
  h->freemode = false;
  EXPECT_EQ(unit_idle(h), 2);
  h->IdleTime = 30;
  h->activity = 0;
  EXPECT_EQ(unit_idle(h), 2);
}

TEST_F(PredicatesTest, FiringRulesPerUnitKind) {
  // People: inside an armoury, barracks, breastwork, fort or mastodon only.
  TKQHuman* h = person(class_soldier);
  EXPECT_TRUE(unit_ready_for_fire(*h));
  // A building kind and whether a soldier inside it may fire.
  struct InCase {
    std::int32_t kind;
    bool fires;
  };
  for (InCase c : {InCase{b_armoury, true}, InCase{b_barracks, true}, InCase{b_breastwork, true},
                   InCase{b_fort, true}, InCase{b_depot, false}, InCase{b_bunker, false}}) {
    h->jeuvnitr = building(c.kind);
    EXPECT_EQ(unit_ready_for_fire(*h), c.fires) << c.kind;
  }
  TKQVehicle* mastodon = vehicle(controler_desertrider);
  // Chassis 31 is what makes this vehicle count as a mastodon here.
  mastodon->podvozek = 31;
  h->jeuvnitr = mastodon;
  EXPECT_TRUE(unit_ready_for_fire(*h));
  // Moved outside again, where the soldier could fire before, so the refusal below comes from
  // being invisible.
  h->jeuvnitr = nullptr;
  h->activity = act_invisible;
  h->cincilx = 1;
  EXPECT_FALSE(unit_ready_for_fire(*h));  // invisible
  h->activity = 0;

  // Vehicles: a non-firing base weapon never fires, a variant fires as its base.
  TKQVehicle* v = vehicle(controler_computer);
  // Computer control needs no driver, so each refusal comes from the weapon. Weapon 70 afterwards
  // proves that the vehicle itself was able to fire.
  for (std::int32_t w : {1, 11, 12, 13, 15, 30, 32, 49, 51, 52, 55}) {
    v->zbran = static_cast<std::uint8_t>(w);
    EXPECT_FALSE(unit_ready_for_fire(*v)) << w;
  }
  v->zbran = 70;
  EXPECT_TRUE(unit_ready_for_fire(*v));
  v->out_of_fuel = true;
  EXPECT_FALSE(unit_ready_for_fire(*v));

  // Buildings: manned kinds need an occupant; a turret needs base power.
  TKQBuilding* barracks = building(b_barracks);
  EXPECT_FALSE(unit_ready_for_fire(*barracks));
  barracks->nuvnitr = 1;
  EXPECT_TRUE(unit_ready_for_fire(*barracks));
  TKQBuilding* turret = building(b_turret);
  turret->zbran = 70;
  EXPECT_FALSE(unit_ready_for_fire(*turret));
  turret->base = 1;
  // The base exists but has neither power nor capacity. When prodmax rises to 5 the turret fires
  // although percent is still 0, so the test looks at production capacity and not at the current
  // supply.
  base1(0, 0);
  EXPECT_FALSE(unit_ready_for_fire(*turret));
  pool_.power.prodmax = 5;
  EXPECT_TRUE(unit_ready_for_fire(*turret));
  turret->zbran = ru_time_lapser;
  EXPECT_FALSE(unit_ready_for_fire(*turret));
  // Base 1 has capacity by now, so what this bunker lacks is the occupant. It needs weapon, power
  // and crew together.
  TKQBuilding* bunker = building(b_bunker);
  bunker->zbran = 70;
  bunker->base = 1;
  EXPECT_FALSE(unit_ready_for_fire(*bunker));
  bunker->nuvnitr = 1;
  EXPECT_TRUE(unit_ready_for_fire(*bunker));
  EXPECT_FALSE(unit_ready_for_fire(*building(b_depot)));
}

// A side 0 unit is no enemy until it picks a target. Then it becomes one for the whole side of its
// victim, not just for the victim, while side 4 stays unconcerned. unit_is_neutral still holds, so
// neutral and enemy do not exclude each other.
TEST_F(PredicatesTest, NeutralAttackerIsAnEnemyExceptOfAMastodon) {
  TKQHuman* tiger = person(class_tiger, 0);
  TKQHuman* victim = person(class_soldier, 3);
  TKQHuman* other = person(class_soldier, 3);
  TKQVehicle* mastodon = vehicle(controler_desertrider, 3);
  mastodon->podvozek = 31;
  EXPECT_FALSE(unit_is_enemy(*other, *tiger));
  tiger->AttackTarget = victim;
  EXPECT_TRUE(unit_is_enemy(*other, *tiger));
  EXPECT_TRUE(unit_is_enemy_of_side(3, *tiger));
  EXPECT_FALSE(unit_is_enemy(*mastodon, *tiger));
  EXPECT_FALSE(unit_is_enemy_of_side(4, *tiger));
  EXPECT_TRUE(unit_is_neutral(*other, *tiger));

  // An unmanned manual vehicle of an enemy side is no enemy.
  TKQVehicle* car = vehicle(controler_human, 2);
  EXPECT_FALSE(unit_is_enemy(*other, *car));
  car->driver = person(class_soldier, 2);
  EXPECT_TRUE(unit_is_enemy(*other, *car));

  // The eon is never an enemy and always a friend.
  TKQBuilding* eon = building(b_eon, 2);
  EXPECT_FALSE(unit_is_enemy(*other, *eon));
  EXPECT_FALSE(unit_is_enemy_of_side(3, *eon));
  EXPECT_TRUE(unit_is_friend(*other, *eon));
  EXPECT_TRUE(unit_is_friend(*other, *victim));
  // At 250 the victim is no longer fit, and the friendly fire test stops covering it although it
  // is still on the same side.
  victim->health = 250;
  EXPECT_FALSE(unit_is_friend_fire(*other, *victim));
}

// Separates two questions: whether a vehicle is open to boarding at all, and whether this person
// may board it. A vehicle under human control takes the soldier class types but not an apeman; one
// under desertrider control takes the desert warrior but not the soldier.
TEST_F(PredicatesTest, EnteringVehiclesByControlClassAndBoardingTime) {
  struct Case {
    std::uint8_t control, side, cls;
    std::int32_t nastup;
    bool entered, entered_by;
  };
  // The fixture sets the tick to 1000. A nastup_vystup of 1100 is accepted and 1101 refused, so
  // the limit lies at tick + 100.
  const Case cases[] = {
      {controler_human, 1, class_mechanic, 1100, true, true},
      {controler_human, 1, class_mechanic, 1101, false, false},  // left too recently
      {controler_human, 1, class_desert_warior, 0, true, true},  // class type 1
      {controler_human, 1, class_apeman, 0, true, false},
      {controler_desertrider, 1, class_desert_warior, 0, true, true},
      {controler_desertrider, 1, class_soldier, 0, true, false},
      {controler_desertrider, 0, class_desert_warior, 0, false, false},
      {controler_computer, 1, class_soldier, 0, false, false},
  };
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(c.control, c.side);
    v->nastup_vystup = c.nastup;
    TKQHuman* p = person(c.cls);
    SCOPED_TRACE(testing::Message() << int(c.control) << " side " << int(c.side) << " class " << int(c.cls));
    EXPECT_EQ(vehicle_can_be_entered(*v), c.entered);
    EXPECT_EQ(unit_can_be_entered_by(*v, *p), c.entered_by);
  }
  TKQVehicle* v = vehicle(controler_human);
  // One driver turns both answers round: the vehicle can no longer be entered but can be left.
  v->driver = person(class_soldier);
  EXPECT_FALSE(vehicle_can_be_entered(*v));
  EXPECT_TRUE(unit_can_be_leaved(*v));
  EXPECT_FALSE(unit_can_be_leaved(*person(class_soldier)));
  // The boarding test does not wrap near the end of the tick range.
  simulation::tick = std::numeric_limits<std::int32_t>::max();
  TKQVehicle* late = vehicle(controler_human);
  late->nastup_vystup = 5;
  EXPECT_TRUE(vehicle_can_be_entered(*late));
}

// The vehicle from the fixture has a combustion motor. With 99 of 100 there is room, with 100
// there is none, and another motor is refused even with fuel at 0.
TEST_F(PredicatesTest, RefuelingNeedsCombustionAndRoom) {
  TKQVehicle* v = vehicle(controler_human);
  v->maxfuel = 100;
  v->fuel = 99;
  EXPECT_TRUE(unit_can_be_refueled(*v));
  v->fuel = 100;
  EXPECT_FALSE(unit_can_be_refueled(*v));
  v->fuel = 0;
  v->motor = motor_veverovy;
  EXPECT_FALSE(unit_can_be_refueled(*v));
}

TEST_F(PredicatesTest, HealingRepairingAndBuildingWorkers) {
  // With no unit given, both nearness tests answer true, so a caller that passes null gets no
  // restriction from them.
  EXPECT_TRUE(unit_near_lab(nullptr));
  EXPECT_TRUE(unit_near_workshop(nullptr));
  TKQHuman* sci = person(class_scientist);
  EXPECT_TRUE(unit_can_heal(*sci));
  sci->health = 200;
  EXPECT_FALSE(unit_can_heal(*sci));
  EXPECT_TRUE(unit_can_repair(*person(class_mechanic)));

  // The vehicle type decides between healing and repairing: an animal is a TKQVehicle yet counts
  // as live, so it is healed and never repaired here, even at 400.
  TKQVehicle* animal = vehicle(controler_desertrider);
  animal->typ_vozidla = typvozidla_zvire;
  animal->health = 400;
  EXPECT_TRUE(unit_is_live(*animal));
  EXPECT_TRUE(unit_can_be_healed(*animal));
  EXPECT_FALSE(unit_can_be_repaired(*animal));
  TKQVehicle* car = vehicle(controler_human);
  // The two repair tests have different limits. At 600 only the full repair applies; at 500 the
  // ordinary one does as well.
  car->health = 600;
  EXPECT_FALSE(unit_can_be_repaired(*car));
  EXPECT_TRUE(unit_can_be_fully_repaired(*car));
  car->health = 500;
  EXPECT_TRUE(unit_can_be_repaired(*car));
  TKQHuman* inside = person(class_soldier);
  inside->health = 10;
  // Health 10 would call for healing, but a person inside a vehicle is out of reach.
  inside->jeuvnitr = car;
  EXPECT_FALSE(unit_can_be_healed(*inside));

  TKQBuilding* behemoth = building(b_behemoth);
  // The columns are building alone, helping at an ordinary site, helping at a behemoth, and
  // repairing a building. The null passed below stands for no particular building. Repairing the
  // behemoth is refused for each class, so it has no column.
  struct Case {
    std::uint8_t cls;
    bool build, help, help_behemoth, repair;
  };
  const Case cases[] = {
      {class_engineer, true, true, false, true},
      {class_mechanic, false, true, true, false},
      {class_apeman_engineer, false, true, false, true},
      {class_apeman, false, false, false, false},
      {class_baggie, false, false, false, false},
  };
  for (const Case& c : cases) {
    TKQHuman* p = person(c.cls);
    SCOPED_TRACE(int(c.cls));
    EXPECT_EQ(unit_can_build(*p), c.build);
    EXPECT_EQ(unit_can_help_build(*p, nullptr), c.help);
    EXPECT_EQ(unit_can_help_build(*p, behemoth), c.help_behemoth);
    EXPECT_EQ(unit_can_repair_building(*p, nullptr), c.repair);
    EXPECT_FALSE(unit_can_repair_building(*p, behemoth));
  }
  TKQVehicle* crane = vehicle(controler_computer);
  crane->zbran = ru_crane;
  EXPECT_TRUE(unit_can_build(*crane));
  EXPECT_TRUE(unit_can_help_build(*crane, nullptr));
  EXPECT_FALSE(unit_can_help_build(*crane, behemoth));
  crane->out_of_fuel = true;
  EXPECT_TRUE(unit_can_build(*crane));  // readiness is not tested
  EXPECT_FALSE(unit_can_repair_building(*crane, nullptr));

  TKQBuilding* b = building(b_depot);
  b->maxhealth = 1000;
  TKQHuman* eng = person(class_engineer);
  // The engineer's skill at index 2 is compared with the building level. At level 3 an undamaged
  // building offers no work to skill 3; at level 2 it does, even without damage.
  eng->skills[2] = 3;
  b->level = 3;
  EXPECT_FALSE(unit_can_be_repaired_building(*b, *eng));
  b->level = 2;
  EXPECT_TRUE(unit_can_be_repaired_building(*b, *eng));
  b->level = 3;
  // Back at the engineer's level, but one point of damage is now reason enough, here for a crane
  // instead of a person.
  b->health = 999;
  EXPECT_TRUE(unit_can_be_repaired_building(*b, *crane));
}

TEST_F(PredicatesTest, ChargesTamingAndHacking) {
  // Static, so the record outlives the test body while the soldier points to it. It belongs to the
  // test, which is why the pointer is cleared on the last line.
  static simulation::tukol t;
  t.druh = 'x';
  t.param1 = 7;
  TKQHuman* s = person(class_soldier, 1, 2);
  EXPECT_TRUE(unit_can_place_charges(*s));
  s->ukol = &t;
  // With the task set, a charge of 4 is refused and a charge of 0 accepted, so having a task does
  // not block placing by itself.
  s->charge = 4;
  EXPECT_FALSE(unit_can_place_charges(*s));
  s->charge = 0;
  EXPECT_TRUE(unit_can_place_charges(*s));
  // Class 7 may fire charges in nation 2, while a plain soldier of nation 1 may not.
  EXPECT_TRUE(unit_can_fire_charges(*person(7, 1, 2)));
  EXPECT_FALSE(unit_can_fire_charges(*person(class_soldier, 1, 1)));
  EXPECT_TRUE(unit_can_crawl(*person(7)));

  TKQHuman* sci = person(class_scientist, 1);
  TKQHuman* ape = person(class_apeman, 0);
  // Without a target the question is whether the person can tame at all. With a target the
  // research, the target's health and its present owner count too.
  EXPECT_TRUE(Unit_can_tame(*sci, nullptr));
  EXPECT_FALSE(Unit_can_tame(*sci, ape));
  research(1, tech_ApeLang);
  EXPECT_TRUE(Unit_can_tame(*sci, ape));
  ape->health = 250;
  EXPECT_FALSE(Unit_can_tame(*sci, ape));
  TKQHuman* rider = person(class_desert_warior, 1);
  TKQHuman* tiger = person(class_tiger, 0);
  EXPECT_TRUE(Unit_can_tame(*rider, tiger));
  // The tiger already has a tamer, so it is refused even to that same rider.
  tiger->Tamer = rider;
  EXPECT_FALSE(Unit_can_tame(*rider, tiger));
  TKQVehicle* mastodon = vehicle(controler_desertrider, 2);
  mastodon->podvozek = 31;
  EXPECT_TRUE(Unit_can_tame(*rider, mastodon));
  // A mastodon can be taken from another side but not from one's own.
  mastodon->strana = 1;
  EXPECT_FALSE(Unit_can_tame(*rider, mastodon));
  EXPECT_FALSE(Unit_can_tame(*person(class_soldier), nullptr));

  EXPECT_FALSE(Unit_can_hack(*sci));
  research(1, tech_Virus);
  EXPECT_TRUE(Unit_can_hack(*sci));
  TKQVehicle* comp = vehicle(controler_computer, 2);
  // Outside a multiplayer skirmish, attitudes make no difference: the answer stays the same after
  // sides 1 and 2 become friends.
  EXPECT_TRUE(unitCanBeHackedBy(*comp, *sci));  // sides 1 and 2 are enemies
  attitudes[1][2] = attitudes[2][1] = attitude_friend;
  EXPECT_TRUE(unitCanBeHackedBy(*comp, *sci));  // no skirmish limits
  Multiplayer = skirmish = true;
  // The number of computers belongs to the hacker's side, 1. Five still leave room for another,
  // six do not.
  MikroParams[1].Computers = 6;
  EXPECT_FALSE(unitCanBeHackedBy(*comp, *sci));
  MikroParams[1].Computers = 5;
  EXPECT_TRUE(unitCanBeHackedBy(*comp, *sci));
  comp->typ_vozidla = typvozidla_behemoth;
  EXPECT_FALSE(unitCanBeHackedBy(*comp, *sci));
  s->ukol = nullptr;  // the task record is the test's
}

// The class is passed by reference and may be rewritten: an ape asking for class_soldier comes
// back with class_apeman_soldier. Callers have to use the value after the call, not the one they
// passed in.
TEST_F(PredicatesTest, ApemanRetrainingTranslatesTheRequestedClass) {
  TKQHuman* ape = person(class_apeman, 1, 0);
  TKQBuilding* barracks2 = building(b_barracks);
  // Definition and narod are changed together so that both say nation 2.
  barracks2->druh = kBarracksN2;
  barracks2->narod = 2;
  research(1, tech_ApeAgres);
  std::int32_t c = class_soldier;
  EXPECT_TRUE(Unit_can_change_profession(*ape, barracks2, c));
  EXPECT_EQ(c, class_apeman_soldier);
  TKQBuilding* barracks1 = building(b_barracks);
  barracks1->narod = 1;
  // Set again before each call, because the call before may have replaced it.
  c = class_soldier;
  EXPECT_FALSE(Unit_can_change_profession(*ape, barracks1, c));
  // An apeman soldier asking to be a soldier is refused.
  ape->povolani = class_apeman_soldier;
  c = class_soldier;
  EXPECT_FALSE(Unit_can_change_profession(*ape, barracks2, c));
}

TEST_F(PredicatesTest, ProfessionChangeRules) {
  struct Case {
    std::uint8_t cls;
    std::int32_t kind, nation, new_class, tech;
    bool ok;
  };
  // The rows come in pairs that differ in one thing: the place, the nation, the research or the
  // class number. Class 99 is accepted and 100 refused, which marks the end of the class table,
  // and a tech of 0 means that nothing is researched.
  const Case cases[] = {
      {class_soldier, b_depot, 1, class_engineer, 0, true},
      {class_soldier, b_barracks, 1, class_engineer, 0, false},
      {class_engineer, b_workshop, 1, class_mechanic, 0, true},
      {class_engineer, b_lab_full, 1, class_scientist, 0, true},
      {class_engineer, b_barracks, 1, class_sniper, tech_LasSight, true},
      {class_engineer, b_barracks, 1, class_sniper, 0, false},
      {class_engineer, b_barracks, 2, class_sniper, tech_LasSight, false},
      {class_engineer, b_armoury, 2, class_mortar, tech_Mortar, true},
      {class_engineer, b_armoury, 3, class_bazooker, tech_Bazooka, true},
      {class_engineer, b_armoury, 3, class_apeman, 0, false},
      {class_engineer, b_depot, 1, class_engineer, 0, false},  // same class
      {class_engineer, b_depot, 1, 22, 0, true},               // beyond the built-in classes
      {class_engineer, b_depot, 1, 99, 0, true},               // the last class of the table
      {class_engineer, b_depot, 1, 100, 0, false},             // no such class
      {class_engineer, b_depot, 1, 108, 0, false},
      {class_engineer, b_depot, 1, 255, 0, false},
      {class_apeman, b_depot, 1, class_engineer, tech_ApePsych, true},
      {class_apeman, b_depot, 2, class_engineer, tech_ApePsych, false},
      {class_apeman, b_barracks, 2, class_apeman_kamikaze, tech_ApeBrain, true},
      {class_apeman, b_barracks, 1, class_apeman_kamikaze, tech_ApeBrain, false},
      {class_apeman_soldier, b_depot, 1, class_apeman, 0, true},
      {class_tiger, b_depot, 1, class_engineer, 0, false},
  };
  for (const Case& c : cases) {
    // Clears the research of the previous row; otherwise a sniper row without tech would pass on
    // the LasSight of the row before it.
    techs = {};
    if (c.tech) research(1, c.tech);
    TKQHuman* p = person(c.cls, 1, 0);
    TKQBuilding* b = building(c.kind);
    // Only narod changes while druh keeps its nation 1 definition, so these rows test the nation
    // of the building itself.
    b->narod = static_cast<std::uint8_t>(c.nation);
    // A copy, since the predicate may write to it and the table is const.
    std::int32_t nc = c.new_class;
    SCOPED_TRACE(testing::Message() << int(c.cls) << " -> " << c.new_class << " kind " << c.kind);
    EXPECT_EQ(Unit_can_change_profession(*p, b, nc), c.ok);
  }
  // Class 22 was accepted for an engineer at a depot, so the refusal here comes from asking for a
  // building instead of a person.
  std::int32_t nc = 22;
  EXPECT_FALSE(Unit_can_change_profession(*building(b_depot), building(b_depot), nc));
  nc = class_engineer;
  EXPECT_FALSE(Unit_can_change_profession(*person(class_soldier), nullptr, nc));
}

// First the ability to become invisible, which needs the laboratory flag and the research of the
// unit's side, then the state itself, and last what the local player gets to see.
TEST_F(PredicatesTest, InvisibilityAndVisibility) {
  TKQHuman* h = person(class_soldier, 2, 1);
  EXPECT_FALSE(Unit_can_be_invisible(*h));
  MikroParams[2].OptoLab = true;
  research(2, tech_PartInvis);
  EXPECT_TRUE(Unit_can_be_invisible(*h));
  EXPECT_FALSE(Unit_is_invisible(*h));
  h->activity = act_invisible;
  EXPECT_TRUE(Unit_is_invisible(*h));
  // The player is side 1 and looks through fog index 1. The unit is counted as seen there, yet its
  // invisibility hides it.
  ktery_hrac = 1;
  ktery_fog = 1;
  druh_fogu = 0;
  h->kdokolikvidi[1] = 1;
  EXPECT_FALSE(Unit_is_visible(h));
  h->activity = 0;
  EXPECT_TRUE(Unit_is_visible(h));
  h->kdokolikvidi[1] = 0;
  EXPECT_FALSE(Unit_is_visible(h));
  // The unit is not seen through fog index 1 at this point, so with druh_fogu at 1 that count no
  // longer matters.
  druh_fogu = 1;
  EXPECT_TRUE(Unit_is_visible(h));
  druh_fogu = 0;
  ktery_hrac = 2;
  h->activity = act_invisible;
  EXPECT_TRUE(Unit_is_visible(h));  // own units are always seen
  EXPECT_FALSE(Unit_is_visible(nullptr));
  TKQHuman* other = person(class_soldier, 3, 3);
  other->activity = act_invisible;
  other->cincilx = 1;
  EXPECT_TRUE(Unit_is_invisible(*other));
}

// Covers the small lookups that classify a unit. A question that does not fit the unit gives 0,
// such as the class of a vehicle, or the kind for number 200 when the table has 100 entries.
TEST_F(PredicatesTest, IdentityTests) {
  TKQHuman* h = person(class_mechanic);
  EXPECT_EQ(get_class(*h), class_mechanic);
  EXPECT_EQ(get_class_type(*h), classtype_mechanic);
  TKQVehicle* v = vehicle(controler_human);
  EXPECT_EQ(get_class(*v), 0);
  EXPECT_EQ(get_class_type(*v), 0);
  EXPECT_EQ(get_kind(kindDef(b_teleport)), b_teleport);
  EXPECT_EQ(get_kind(200), 0);
  // Damage type 1 stands for living units, 2 for vehicles and 3 for buildings. An animal used as a
  // vehicle therefore gives 1.
  EXPECT_EQ(get_damage_type(*h), 1);
  EXPECT_EQ(get_damage_type(*v), 2);
  v->typ_vozidla = typvozidla_zvire;
  EXPECT_EQ(get_damage_type(*v), 1);
  EXPECT_EQ(get_damage_type(*building(b_depot)), 3);
  TKQUnit* crate = make<TKQUnit>(0);
  EXPECT_THROW(get_damage_type(*crate), foundation::Exception);
  // The same call throws while assertions are on and returns 0 while they are off. The flag is
  // global, so it is switched back on for the tests that follow.
  foundation::assertions_enabled = false;
  EXPECT_EQ(get_damage_type(*crate), 0);
  foundation::assertions_enabled = true;

  // Nature needs both a listed class and side 0: an apeman of side 1 fails, and so does an apeman
  // soldier of side 0.
  for (int c : {12, 13, 14, 18, 20, 21}) EXPECT_TRUE(Unit_is_Nature(person(std::uint8_t(c), 0))) << c;
  EXPECT_FALSE(Unit_is_Nature(person(class_apeman, 1)));
  EXPECT_FALSE(Unit_is_Nature(person(class_apeman_soldier, 0)));
  EXPECT_TRUE(Unit_is_tiger(person(class_tiger)));
  EXPECT_TRUE(Unit_is_Vakomys(person(class_baggie)));
  EXPECT_TRUE(Unit_is_phororhacos(person(class_phororhacos)));
  EXPECT_TRUE(Unit_is_prakun(person(class_prakun)));
  // The loop deduces one function type for the whole list, so a name with both a pointer and a
  // reference form cannot stand in it. Such names are checked one by one below.
  for (auto f : {Unit_is_Nature, Unit_is_mastodont, Unit_is_buldozer, Unit_is_tiger, Unit_is_Vakomys,
                 Unit_is_phororhacos, Unit_is_prakun, Unit_is_Behemoth}) {
    EXPECT_FALSE(f(nullptr));
  }
  EXPECT_FALSE(Unit_is_DoubleLaser(static_cast<const TKQUnit*>(nullptr)));
  EXPECT_FALSE(Unit_is_TimeLapser(static_cast<const TKQUnit*>(nullptr)));
  EXPECT_FALSE(Unit_is_Teleport(static_cast<const TKQUnit*>(nullptr)));
  TKQVehicle* laser = vehicle(controler_computer);
  laser->zbran = 70;
  EXPECT_TRUE(Unit_is_DoubleLaser(laser));
  TKQBuilding* lapser = building(b_turret);
  lapser->zbran = ru_time_lapser;
  EXPECT_TRUE(Unit_is_TimeLapser(lapser));
  EXPECT_TRUE(Unit_is_Teleport(building(b_teleport)));
  laser->typ_utoku = typutoku_bulldozer;
  EXPECT_TRUE(Unit_is_buldozer(laser));
  h->dulezitost = 99;
  EXPECT_FALSE(important_character(*h));
  h->dulezitost = 100;
  EXPECT_TRUE(important_character(*h));
  // The forms for a unit at hand answer the same.
  EXPECT_TRUE(Unit_is_DoubleLaser(*laser));
  EXPECT_TRUE(Unit_is_Teleport(*building(b_teleport)));
}

// Cargo of people is the single field conese, that of a vehicle an array by material whose entry 0
// holds the total. Artefacts are counted apart: the second argument of unit_carry says whether
// they count as cargo.
TEST_F(PredicatesTest, CargoOfPeopleAndVehicles) {
  TKQHuman* eng = person(class_engineer);
  TKQHuman* sol = person(class_soldier);
  sol->conese = mat_oil;
  EXPECT_FALSE(unit_carry(*sol, true));  // soldiers do not carry
  // An engineer takes up to 10. Once he holds an artefact, even one more unit is refused.
  EXPECT_TRUE(Unit_can_carry_next(*eng, 10));
  EXPECT_FALSE(Unit_can_carry_next(*eng, 11));
  eng->conese = mat_artefact;
  EXPECT_FALSE(unit_carry(*eng, false));
  EXPECT_TRUE(unit_carry(*eng, true));
  EXPECT_TRUE(unit_carry_mat(*eng, mat_artefact));
  EXPECT_FALSE(Unit_can_carry_artefact(*eng));
  EXPECT_FALSE(Unit_can_carry_next(*eng, 1));

  TKQVehicle* v = vehicle(controler_human);
  v->zbran = ar_cargo_bay;  // cargo_size 0: capacity 100
  EXPECT_TRUE(unit_can_carry(*v));
  EXPECT_EQ(vehicle_max_cargo(*v), 100);
  v->Kolik_ceho_veze[mat_cans] = 30;
  v->Kolik_ceho_veze[mat_artefact] = 20;
  // Brings entry 0 up to date, 30 + 20 = 50. It has to be called after each change to the
  // materials, because the room left is taken from capacity and total.
  Update_cargo(*v);
  EXPECT_EQ(v->Kolik_ceho_veze[0], 50);
  EXPECT_TRUE(unit_carry(*v, false));
  EXPECT_TRUE(unit_carry_mat(*v, mat_cans));
  EXPECT_FALSE(unit_carry_mat(*v, mat_oil));
  EXPECT_FALSE(Unit_can_carry_artefact(*v));
  EXPECT_TRUE(Unit_can_carry_next(*v, 50));
  EXPECT_FALSE(Unit_can_carry_next(*v, 51));
  // Adding this amount to the 50 on board would overflow; the answer still has to be no.
  EXPECT_FALSE(Unit_can_carry_next(*v, std::numeric_limits<std::int32_t>::max()));
  v->Kolik_ceho_veze[mat_cans] = 0;
  Update_cargo(*v);
  EXPECT_FALSE(unit_carry(*v, false));  // only artefacts
  // The capacity is cargo_size x 10, so 5 gives 50, while size 0 falls back to 100. Weapon 70 is
  // no cargo bay at all.
  v->zbran = 80;
  EXPECT_EQ(vehicle_max_cargo(*v), 50);
  v->zbran = 70;
  EXPECT_FALSE(unit_can_carry(*v));

  EXPECT_FALSE(unit_can_store(nullptr));
  for (std::int32_t k : {b_depot, b_warehouse, b_fort}) EXPECT_TRUE(unit_can_store(building(k)));
  EXPECT_FALSE(unit_can_store(building(b_factory)));
}

// Needs a base, a target and stock above MatDiff. The comparison is strict: with 5 in stock, an
// offset of 0 passes and an offset of 5 fails.
TEST_F(PredicatesTest, TransportNeedsStockAboveTheOffset) {
  TKQBuilding* b = building(b_warehouse);
  TKQBuilding* target = building(b_depot);
  b->transport = target;
  b->transport_mat = 2;
  EXPECT_FALSE(IsSomethingToTransport(*b));  // no base
  b->base = 1;
  base1(100, 0);
  pool_.mats[2] = 5;
  EXPECT_TRUE(IsSomethingToTransport(*b));
  MatDiff = 5;
  EXPECT_FALSE(IsSomethingToTransport(*b));
  // transport_mat 5 finds the stock kept in mats[3], where 6 is above the offset; it is not a
  // plain index into mats.
  b->transport_mat = 5;
  pool_.mats[3] = 6;
  EXPECT_TRUE(IsSomethingToTransport(*b));
  b->transport_mat = 4;
  EXPECT_FALSE(IsSomethingToTransport(*b));
  b->transport_mat = 2;
  b->transport = nullptr;
  // With the offset back at 0 the stock of 5 would be enough, so the refusal is due to the missing
  // target.
  MatDiff = 0;
  EXPECT_FALSE(IsSomethingToTransport(*b));
}

TEST_F(PredicatesTest, ContaminationAndSpecialPlacements) {
  EXPECT_TRUE(Unit_can_contaminate(*person(class_scientist, 1, 2)));
  EXPECT_FALSE(Unit_can_contaminate(*person(class_scientist, 1, 1)));
  EXPECT_TRUE(Unit_can_PlaceTeleportExit(*person(class_scientist, 1, 3)));
  TKQHuman* eng = person(class_engineer, 1, 2);
  EXPECT_FALSE(Unit_can_PlaceHiddenCamera(*eng));
  research(1, tech_HidCam);
  EXPECT_TRUE(Unit_can_PlaceHiddenCamera(*eng));
  // One source at 4, 5. It counts only once it is visible under the fog index of the asking side,
  // and only on its own hex. The list is global, so it is emptied again at the end.
  nspecs = 1;
  specs[1].hx = 4;
  specs[1].hy = 5;
  specs[1].typ = 2;
  side_fog[1] = 1;
  EXPECT_FALSE(Place_can_be_contaminate(4, 5, 1));
  specs[1].videt[1] = true;
  EXPECT_TRUE(Place_can_be_contaminate(4, 5, 1));
  EXPECT_FALSE(Place_can_be_contaminate(5, 5, 1));
  nspecs = 0;
}

// The fixture's world has no map, so this creates one and removes it when the test leaves its
// scope, also after an early exit. The checked hexes are those used below; EXPECT is used because
// ASSERT returns from the function, which a constructor does not allow.
struct MapGuard {
  MapGuard() {
    map_create(20, 20);
    EXPECT_TRUE(valid_hex(5, 5) && valid_hex(9, 5) && valid_hex(15, 5));
  }
  ~MapGuard() { map_kill(map); }
};

// Time is a credit: a tick in the field adds less than 1, and the unit acts when the credit
// reaches 1, which then is spent. Outside a field it is simply set to 1.
TEST_F(PredicatesTest, TimeLapserFieldSlowsTheUnitToThreeTicksInTen) {
  MapGuard guard;
  EXPECT_FALSE(Unit_can_process_tick(nullptr, true));
  TKQHuman* h = person(class_soldier);
  h->xs = 5;
  h->ys = 5;
  EXPECT_TRUE(Unit_can_process_tick(h, true));  // no field: Time = 1
  EXPECT_FLOAT_EQ(h->Time, 1.0f);
  hexes[5][5].TimeShifting = static_cast<std::int16_t>(TimeLapser_MinLimit);
  int acted = 0;
  for (int i = 0; i < 10; ++i) acted += Unit_can_process_tick(h, true) ? 1 : 0;
  EXPECT_EQ(acted, 3);
  // Without a new tick only the credit is read.
  const float t = h->Time;
  EXPECT_EQ(Unit_can_process_tick(h, false), t >= 1);
  EXPECT_EQ(h->Time, t);
  research(1, 31);  // immune to the fields
  EXPECT_TRUE(Unit_can_process_tick(h, true));
  EXPECT_FLOAT_EQ(h->Time, 1.0f);
  // A person inside takes the container's hex; off the map nothing slows.
  techs = {};
  TKQBuilding* b = building(b_barracks);
  b->xs = 5;
  b->ys = 5;
  h->xs = 1000;
  h->jeuvnitr = b;
  h->Time = 1;
  EXPECT_FALSE(Unit_can_process_tick(h, true));
  h->jeuvnitr = nullptr;
  EXPECT_TRUE(Unit_can_process_tick(h, true));
}

TEST_F(PredicatesTest, SlowdownAreaStrengthFallsWithDistanceAndTime) {
  MapGuard guard;
  // Removes attacks left from elsewhere, so that the area added next is the only one that can slow
  // the unit.
  simulation::clear_attacks();
  simulation::tutok& area =
      *simulation::AddAttack(200, typutoku_TimeSlowDown, nullptr, tdamage{}, 5, 5, 0, -1, 2);
  // A reference, so the later assignments to u.values change the upgrade table that the predicate
  // reads.
  tdefupgrade& u = defupgrades[37];
  u.values = {{100, 100, 100, 100}};
  TKQHuman* h = person(class_soldier);
  h->xs = 5;
  h->ys = 5;
  // Set by hand for each hex the person will stand on, as is done again for the hex at x 9.
  hexes[5][5].TimeShiftingCount = 1;
  // c = 900 * 200 / 200 = 900 at the centre: earns 0.1 a tick.
  h->Time = 1;
  EXPECT_FALSE(Unit_can_process_tick(h, true));
  EXPECT_NEAR(h->Time, 0.1f, 1e-6);
  // At distance 4: (5 - 2 + 1) * 900 / 6 = 600.
  h->xs = 9;
  hexes[5][9].TimeShiftingCount = 1;
  h->Time = 1;
  Unit_can_process_tick(h, true);
  EXPECT_NEAR(h->Time, 0.4f, 1e-6);
  // Nearly expired: 900 * 10 / 200 = 45 is below the limit of 50.
  area.cas = 10;
  h->Time = 1;
  EXPECT_TRUE(Unit_can_process_tick(h, true));
  EXPECT_FLOAT_EQ(h->Time, 1.0f);
  // An upgrade value that makes the duration 0 slows nothing (no division by 0).
  area.cas = 200;
  u.values = {{0, 0, 0, 0}};
  h->Time = 1;
  EXPECT_TRUE(Unit_can_process_tick(h, true));
  // Out of range, and other attack types, do nothing.
  u.values = {{100, 100, 100, 100}};
  // The person is still at x 9, so the area is now 6 hexes away.
  area.xh = 15;
  h->Time = 1;
  EXPECT_TRUE(Unit_can_process_tick(h, true));
  area.typ = typutoku_laser;
  // The attack moves right onto the person's hex, so only its type can explain why nothing is
  // slowed.
  area.xh = 9;
  EXPECT_TRUE(Unit_can_process_tick(h, true));
  // The attack list is global; without this the area would remain for later tests.
  simulation::clear_attacks();
}

}  // namespace
}  // namespace predicates_test
