// Weapon firing cycles: bursts and reloading, the shot phase, turret kinds,
// the fuel a burst burns, building turrets and their power, the behemoth
// and its components, and the buildings that have no weapon cycle.
#include "simulation/uwounds_shots_cycles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/exception.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;
using zarn_testing::TestWorld;

constexpr std::uint8_t kClass = 1;      // the people's class of the tests
constexpr std::uint8_t kWeapon = 4;     // the vehicles' and buildings' weapon
constexpr std::int32_t kTurretType = 7; // a building type of kind 33

// Evidence of a shot for weapons whose attack is queued in utoky, where no hit can be seen in the
// tick of firing.
std::size_t pending_attacks() {
  std::size_t n = 0;
  for (const tutok* a = utoky; a != nullptr; a = a->next) ++n;
  return n;
}

// Runs the weapon cycles one tick at a time on a small world, with times and weapon kinds chosen
// by each test. The definitions of the people's class, the weapon and the buildings as well as the
// consumption limits are shared, so SetUp saves them and TearDown puts them back. Queued attacks
// are cleared on both sides, as they would otherwise count in the next test.
class FiringCycles : public ::testing::Test {
 protected:
  FiringCycles() : w_({.width = 40, .height = 30, .seed = 3, .movement = false, .running = true}) {}

  void SetUp() override {
    saved_class_ = defhumans.classes[kClass];
    saved_weapon_ = defvehicles.weapons[kWeapon];
    // Moving the table out avoids a copy of it. The tests then work on a short table of blank
    // types up to kTurretType, and TearDown moves the saved one back over it.
    saved_buildings_ = std::move(defbuildings.buildings);
    defbuildings.buildings.clear();
    saved_consumption_ = {consumption_min, consumption_max};
    defhumans.classes[kClass].attacks = 2;
    defbuildings.buildings.resize(kTurretType + 1);
    defbuildings.buildings[kTurretType].kind = b_turret;
    clear_attacks();
  }
  void TearDown() override {
    clear_attacks();
    defhumans.classes[kClass] = saved_class_;
    defvehicles.weapons[kWeapon] = saved_weapon_;
    defbuildings.buildings = std::move(saved_buildings_);
    consumption_min = saved_consumption_.first;
    consumption_max = saved_consumption_.second;
  }

  static void times(tdefattack& a, std::int32_t reload, std::int32_t burst) {
    // The cycle takes its reload length from aiming_time and its burst length from firing_time.
    a.aiming_time = reload;
    a.firing_time = burst;
  }
  static void arm(TKQUnit& u, std::uint8_t kind, std::uint8_t range) {
    u.typ_utoku = kind;
    u.max_dosah_utoku = range;
    u.utok = {{1, 1, 1}};
  }
  // A person of the tests' class with attack kind `kind` (active attack 1)
  // reloading `reload` and bursting `burst` ticks.
  TKQHuman* shooter(std::uint8_t kind, std::int32_t reload, std::int32_t burst, std::int32_t x = 10,
                    std::int32_t y = 10, std::uint8_t facing = 1) {
    // The times go into the class definition and not into the person, so a second call changes
    // them for people of the class created earlier, too.
    times(defhumans.classes[kClass].attack[1], reload, burst);
    defhumans.classes[kClass].attack[1].anim_type = kind;
    TKQHuman* h = w_.human(1, x, y, kClass, facing, false);
    h->AktivniUtok = 1;
    arm(*h, kind, 8);
    return h;
  }
  TKQVehicle* gun_vehicle(std::uint8_t kind, std::uint8_t turret, std::int32_t reload, std::int32_t burst,
                          std::uint8_t facing = 1) {
    // As with people, the times belong to the shared weapon: a later call changes them for
    // vehicles made before it.
    times(defvehicles.weapons[kWeapon].attack, reload, burst);
    TKQVehicle* v = w_.vehicle(1, 10, 10, kWeapon, facing, false);
    v->druh_otaceni = turret;
    arm(*v, kind, 10);
    return v;
  }
  // A target of side 2 whose every hit is seen in `kdy_postrelil`.
  TKQHuman* target(std::int32_t x, std::int32_t y) {
    TKQHuman* t = w_.human(2, x, y, kClass, 0, false);
    t->obrana = 1000;
    return t;
  }
  // One tick of `cycle` at tick t; true when the target was hit.
  template <class F>
  static bool tick_hits(std::int32_t t, TKQUnit& victim, F&& cycle) {
    // The tick has to be set before the cycle runs, because a hit is recorded with the current
    // tick. Setting the mark to -1 keeps an earlier hit from being counted again. This sees only
    // shots that strike in the tick they are fired.
    simulation::tick = t;
    victim.kdy_postrelil = -1;
    cycle();
    return victim.kdy_postrelil == t;
  }

  // The weapon state of a unit that has not fired for long.
  static void rest(TKQUnit& u) {
    // Needed between the cases of a loop that reuses one unit: a burst, a reload or a turned gun
    // left from the last case would otherwise decide the next.
    u.strileni = u.nabijeni = 0;
    u.faze_strelby = 0;
    u.zbran_smer = 0;
    u.kdystrilel = 0;
  }

  TestWorld w_;
  zarn_testing::RecordingView view_;

 private:
  tdefclass saved_class_;
  tdefweapon saved_weapon_;
  std::vector<tdefbuilding> saved_buildings_;
  std::pair<std::int32_t, std::int32_t> saved_consumption_;
};

// ---- The phase advance ---------------------------------------------------------------

TEST(ShotPhase, AdvancesByShooterAndAttackKind) {
  using K = ShooterKind;
  struct Case {
    K who;
    std::uint8_t kind;
    std::int8_t in, out;
  };
  // Shooter, attack kind, phase before and phase after. Equal values mean the phase is left alone:
  // bazuka rests at 0 until a shot sets it, and a vehicle's puska phase of -12 stays as it is.
  // Delo differs by shooter at 0, where a person goes on to 1 and a vehicle stays. Negative phases
  // either count up (delo, -3 to -2) or go back to 0 (a person's puska at -12). Most kinds that
  // run end after 12, but minomet goes on to 13 and wraps at 20.
  const Case cases[] = {
      {K::human, typutoku_hlavicka, 5, 5},     {K::vehicle, typutoku_hlavicka, 5, 0},
      {K::building, typutoku_hlavicka, 5, 5},  {K::behemoth, typutoku_hlavicka, 5, 5},
      {K::human, typutoku_kulomet, 7, 0},      {K::behemoth, typutoku_kulomet, 7, 0},
      {K::human, typutoku_delo, 0, 1},         {K::human, typutoku_delo, 12, 0},
      {K::human, typutoku_delo, -3, -2},       {K::vehicle, typutoku_delo, 0, 0},
      {K::vehicle, typutoku_delo, 1, 2},       {K::building, typutoku_delo, 12, 0},
      {K::behemoth, typutoku_delo, 4, 5},      {K::human, typutoku_puska, -12, 0},
      {K::vehicle, typutoku_puska, -12, -12},  {K::human, typutoku_puskalaser, 3, 0},
      {K::building, typutoku_puskalaser, 3, 3}, {K::human, typutoku_bazuka, 0, 0},
      {K::human, typutoku_bazuka, 1, 2},       {K::vehicle, typutoku_bazuka, 12, 0},
      {K::behemoth, typutoku_bazuka, 0, 0},    {K::human, typutoku_pistole, 1, 2},
      {K::human, typutoku_pistole, 2, 0},      {K::human, typutoku_pistole, -5, 0},
      {K::vehicle, typutoku_pistole, -5, -5},  {K::human, typutoku_minomet, 0, 0},
      {K::human, typutoku_minomet, 12, 13},    {K::vehicle, typutoku_minomet, 20, 0},
      {K::building, typutoku_minomet, 1, 2},   {K::human, typutoku_raketomet, 4, 4},
      {K::vehicle, typutoku_raketomet, 4, 0},  {K::behemoth, typutoku_raketomet, 4, 0},
      {K::human, typutoku_laser, 4, 0},        {K::vehicle, typutoku_laser, 4, 4},
      {K::building, typutoku_laser, 4, 0},     {K::behemoth, typutoku_laser, 4, 4},
      {K::human, typutoku_multiarrow, 4, 4},   {K::vehicle, typutoku_multiarrow, 4, 0},
      {K::building, typutoku_multiarrow, 4, 0}, {K::behemoth, typutoku_multiarrow, 4, 4},
      {K::human, typutoku_flame, 3, 0},        {K::behemoth, typutoku_flame, 3, 0},
      {K::human, typutoku_close, 3, 0},        {K::vehicle, typutoku_close, 3, 0},
      {K::building, typutoku_close, 3, 3},     {K::behemoth, typutoku_close, 3, 3},
      {K::human, typutoku_bulldozer, 3, 3},    {K::vehicle, typutoku_bulldozer, 3, 0},
      {K::building, typutoku_bulldozer, 3, 3}, {K::human, typutoku_VeverovoRocket, 3, 3},
      {K::vehicle, typutoku_VeverovoRocket, 3, 0}, {K::building, typutoku_VeverovoRocket, 3, 0},
      {K::human, typutoku_Kamikaze, 3, 3},     {K::vehicle, typutoku_crane, 3, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(advance_shot_phase(c.who, c.kind, c.in), c.out)
        << "shooter " << int(c.who) << " kind " << int(c.kind) << " phase " << int(c.in);
}

// ---- People --------------------------------------------------------------------------

TEST_F(FiringCycles, MachineGunFiresAtBurstTicksOneAndFiveThenReloads) {
  // One cycle is S + N = 14 ticks, so the second burst begins at tick 15 and its second hit falls
  // at 19. The loop runs 28 ticks, two whole cycles, to catch a stray shot in the last reload as
  // well.
  constexpr std::int32_t N = 6, S = 8;
  TKQHuman* h = shooter(typutoku_kulomet, N, S);
  TKQHuman* t = target(14, 10);
  h->AttackTarget = t;
  std::vector<std::int32_t> hits;
  for (std::int32_t k = 1; k <= 2 * (S + N); ++k)
    if (tick_hits(k, *t, [&] { zpracuj_cinnost_pistole(*h); })) hits.push_back(k);
  // Bursts at ticks 1..8 and 15..22, each followed by six ticks of reloading.
  EXPECT_EQ(hits, (std::vector<std::int32_t>{1, 5, S + N + 1, S + N + 5}));
  EXPECT_EQ(view_.count("zapni_strelbu_cloveku"), 2u);  // once at the start of each burst
}

TEST_F(FiringCycles, ReloadingKeepsTheAimButDoesNotShoot) {
  TKQHuman* h = shooter(typutoku_kulomet, 4, 2);
  TKQHuman* t = target(14, 10);
  h->AttackTarget = t;
  tick_hits(1, *t, [&] { zpracuj_cinnost_pistole(*h); });
  tick_hits(2, *t, [&] { zpracuj_cinnost_pistole(*h); });
  // A burst of 2 fills ticks 1 and 2, a reload of 4 fills 3 to 6, and the next burst hits at once
  // at 7. During the reload strileni stays 0 while chce_strilet stays set, so wanting to shoot and
  // shooting are separate states.
  for (std::int32_t k = 3; k <= 6; ++k) {
    EXPECT_FALSE(tick_hits(k, *t, [&] { zpracuj_cinnost_pistole(*h); })) << k;
    EXPECT_TRUE(h->chce_strilet) << k;
    EXPECT_EQ(h->strileni, 0);
  }
  EXPECT_TRUE(tick_hits(7, *t, [&] { zpracuj_cinnost_pistole(*h); }));
}

TEST_F(FiringCycles, RifleFiresOnceAtTheFifthBurstTickThenShowsThirtyTicksOfAfterShot) {
  constexpr std::int32_t S = 35;
  TKQHuman* h = shooter(typutoku_puska, 10, S);
  TKQHuman* t = target(14, 10);
  h->AttackTarget = t;
  std::vector<std::int32_t> hits;
  std::int32_t after_shot = 0;
  for (std::int32_t k = 1; k <= S; ++k) {
    if (tick_hits(k, *t, [&] { zpracuj_cinnost_pistole(*h); })) hits.push_back(k);
    if (h->faze_strelby < 0) ++after_shot;
  }
  // The shot falls at tick 5 and turns the phase negative. It stays so after ticks 5 to 34 and is
  // back at 0 on the last tick of the burst, tick 35.
  EXPECT_EQ(hits, std::vector<std::int32_t>{5});
  EXPECT_EQ(after_shot, 30);
  EXPECT_EQ(h->faze_strelby, 0);
}

TEST_F(FiringCycles, PersonShootsOnlyWhenFacingTheTarget) {
  TKQHuman* h = shooter(typutoku_kulomet, 3, 4);
  TKQHuman* t = target(14, 10);  // direction 1 from (10, 10)
  struct Case {
    std::uint8_t facing;
    bool crawling;
    bool hits;
  };
  const Case cases[] = {{1, false, true}, {0, false, false}, {2, false, false}, {2, true, true}};
  for (const Case& c : cases) {
    // The cases share one person and all run at tick 1. Without this the burst begun in the first
    // case would go on in the second.
    rest(*h);
    h->smer = c.facing;
    h->plizi = c.crawling;
    h->AttackTarget = t;
    EXPECT_EQ(tick_hits(1, *t, [&] { zpracuj_cinnost_pistole(*h); }), c.hits)
        << int(c.facing) << " " << c.crawling;
    if (c.hits) {
      // The gun direction counts 36 fine steps, six to each of the six hex directions. It follows
      // the target and not the body: the crawling person faces 2 and still aims along direction 1.
      EXPECT_EQ(h->zbran_smer, urci_smer36(10, 10, 14, 10));
    }
  }
}

TEST_F(FiringCycles, UnreadyPersonDropsTheBurst) {
  TKQHuman* h = shooter(typutoku_kulomet, 3, 8);
  TKQHuman* t = target(14, 10);
  h->AttackTarget = t;
  tick_hits(1, *t, [&] { zpracuj_cinnost_pistole(*h); });
  // The burst is under way when the person becomes unready through Slept. The cycle must end it
  // and also do the work that does not depend on readiness: turn the attack activity back and
  // count kdystrilel down by one.
  h->activity = act_attack;
  h->kdystrilel = 10;
  h->Slept = 5;
  EXPECT_FALSE(tick_hits(2, *t, [&] { zpracuj_cinnost_pistole(*h); }));
  EXPECT_EQ(h->strileni, 0);
  EXPECT_EQ(h->faze_strelby, 0);
  EXPECT_EQ(h->activity, act_none);  // the attack activity turned back
  EXPECT_EQ(h->kdystrilel, 9);
  EXPECT_FALSE(h->chce_strilet);
}

// ---- Vehicles ------------------------------------------------------------------------

// Without a target a ready vehicle turns its turret back every tick, an
// unready one (out of fuel) only at every 12th tick of its number; a burst
// still running is dropped only by the unready one.
TEST_F(FiringCycles, TurretWithoutTargetTurnsBackEveryTickReadyAndEveryTwelfthUnready) {
  // Where the gun comes to rest depends on the turret kind. Kinds 3 and 4 return to the hull's
  // fine direction, 6 for facing 1, whereas kinds 2 and 6 return to 0.
  struct Case { std::uint8_t turret; std::int8_t start; std::int8_t home; };
  const Case cases[] = {{3, 9, 6}, {4, 3, 6}, {2, 3, 0}, {2, -2, 0}, {6, 2, 0}};
  TKQVehicle* v = gun_vehicle(typutoku_bazuka, 3, 0, 1);  // facing 1: the hull's direction is 6
  for (const Case& c : cases)
    for (const bool ready : {true, false}) {
      rest(*v);
      v->druh_otaceni = c.turret;
      v->out_of_fuel = !ready;
      v->AttackTarget = nullptr;
      v->zbran_smer = c.start;
      std::int32_t want = c.start;
      for (std::int32_t t = 1; t <= 30; ++t) {
        simulation::tick = t;
        zpracuj_cinnost_zbrane(*v);
        // The expected gun takes one step towards home and stops there. Ready, it gets from 9 to 6
        // in three ticks. Unready, it moves on one tick in 12, chosen with the vehicle's number;
        // thirty ticks hold two or three of these, so it may end one step short.
        if (ready || (t + v->cislo) % 12 == 1) want += want < c.home ? 1 : (want > c.home ? -1 : 0);
        ASSERT_EQ(v->zbran_smer, want) << int(c.turret) << " " << ready << " tick " << t;
      }
      // Set by hand, as without a target the cycle would not begin a burst. The ready vehicle
      // keeps it, the unready one loses it in a single call.
      v->strileni = 2;
      v->faze_strelby = 1;
      zpracuj_cinnost_zbrane(*v);
      EXPECT_EQ(v->strileni, ready ? 2 : 0) << int(c.turret);
      EXPECT_FALSE(v->chce_strilet);
    }
}

TEST_F(FiringCycles, PersonWithoutTargetKeepsNoBurstReadyOrNot) {
  TKQHuman* h = shooter(typutoku_kulomet, 3, 8);
  for (const bool ready : {true, false}) {
    rest(*h);
    h->Slept = ready ? 0 : 5;
    h->activity = act_attack;
    h->kdystrilel = 4;
    zpracuj_cinnost_pistole(*h);
    EXPECT_EQ(h->activity, act_none) << ready;
    EXPECT_EQ(h->kdystrilel, 3) << ready;
    EXPECT_EQ(h->faze_strelby, 0) << ready;
    // The first call has shown the activity and the countdown to be the same in both states. The
    // difference appears with a running burst: without a target a ready person keeps strileni at
    // 2, an unready one has it set to 0.
    h->strileni = 2;
    h->faze_strelby = 1;
    zpracuj_cinnost_pistole(*h);
    EXPECT_EQ(h->strileni, ready ? 2 : 0) << ready;
    EXPECT_FALSE(h->chce_strilet);
  }
}

TEST_F(FiringCycles, FixedGunShootsOnlyAlongTheHullMovingAtMostTwoSteps) {
  struct Case {
    std::int32_t x, y;
    bool shoots;
    std::int8_t gun;  // the gun's offset after three ticks
  };
  // The vehicle stands on (10, 10) facing direction 1 (fine direction 6).
  const Case cases[] = {
      {15, 10, true, 0},   // straight ahead
      {15, 11, true, 1},   // one fine step to the right
      {17, 13, true, 2},   // three fine steps: the gun stops at two
      {14, 12, false, 0},  // direction 2: not in front
      {10, 5, false, 0},   // direction 0
  };
  TKQVehicle* v = gun_vehicle(typutoku_bazuka, 2, 0, 1);
  for (const Case& c : cases) {
    clear_attacks();
    rest(*v);
    TKQHuman* t = target(c.x, c.y);
    // Three ticks are enough, since the gun moves one step a tick and stops at an offset of 2. The
    // target at (17,13) asks for 3, and the shot goes off with the gun held at 2.
    for (std::int32_t k = 1; k <= 3; ++k) {
      simulation::tick = k;
      v->AttackTarget = t;
      zpracuj_cinnost_zbrane(*v);
      EXPECT_GE(v->zbran_smer, -2);
      EXPECT_LE(v->zbran_smer, 2);
    }
    EXPECT_EQ(pending_attacks() != 0, c.shoots) << c.x << "," << c.y;
    EXPECT_EQ(v->zbran_smer, c.gun) << c.x << "," << c.y;
  }
}

TEST_F(FiringCycles, TurretTurnsOneStepATickTheShorterWayAndFiresOnlyWhenExact) {
  struct Case {
    std::int32_t x, y;
    std::int32_t wanted;
    std::int32_t steps;
    std::int32_t way;
  };
  // From 0 to 6 the turret turns up in 6 steps. To 24 it turns down through 35 in 12 steps, where
  // the other way would take 24.
  const Case cases[] = {{15, 10, 6, 6, +1}, {5, 10, 24, 12, -1}};
  TKQVehicle* v = gun_vehicle(typutoku_bazuka, 3, 0, 1);
  for (const Case& c : cases) {
    clear_attacks();
    rest(*v);
    TKQHuman* t = target(c.x, c.y);
    ASSERT_EQ(urci_smer36(10, 10, c.x, c.y), c.wanted);
    for (std::int32_t k = 1; k <= c.steps; ++k) {
      simulation::tick = k;
      v->AttackTarget = t;
      zpracuj_cinnost_zbrane(*v);
      // The added 36 keeps the downward turn in range: after one step (-1 % 36 + 36) % 36 is 35. A
      // negative remainder would not match the stored direction.
      EXPECT_EQ(v->zbran_smer, ((k * c.way) % 36 + 36) % 36) << k;
      // The shot goes off in the same tick in which the gun reaches the wanted direction, not one
      // tick later.
      EXPECT_EQ(pending_attacks(), k == c.steps ? 1u : 0u) << k;
    }
  }
}

TEST_F(FiringCycles, NewBurstBurnsAThirdOfItsBurstAndReloadTicks) {
  TKQVehicle* v = gun_vehicle(typutoku_bazuka, 0, 5, 5);
  v->maxfuel = 100;
  v->fuel = 100;
  TKQHuman* t = target(15, 10);
  for (std::int32_t k = 1; k <= 5; ++k) {
    simulation::tick = k;
    v->AttackTarget = t;
    zpracuj_cinnost_zbrane(*v);
  }
  // This kind fires on each of the 5 burst ticks, yet the fuel is paid once: 11 / 3 = 3 in whole
  // numbers leaves 97. Paying for each shot would leave 85.
  EXPECT_EQ(pending_attacks(), 5u);
  EXPECT_EQ(v->fuel, 100 - (5 + 6) / 3);  // once, at the burst's first tick
}

TEST_F(FiringCycles, VehicleRunningDryInABurstIsOutOfFuelTheSameTick) {
  TKQVehicle* v = gun_vehicle(typutoku_bazuka, 0, 5, 5);
  v->maxfuel = 100;
  // The burst costs 3 as in the test above, more than is in the tank. The fuel stops at 0 instead
  // of going below it, and the vehicle counts as unready before the next tick.
  v->fuel = 1;
  TKQHuman* t = target(15, 10);
  simulation::tick = 1;
  v->AttackTarget = t;
  zpracuj_cinnost_zbrane(*v);
  EXPECT_EQ(v->fuel, 0);
  EXPECT_TRUE(v->out_of_fuel);
  EXPECT_FALSE(unit_ready_for_fire(*v));
}

TEST_F(FiringCycles, VeverovoRocketIgnitesAtTheAimPointInsteadOfFiring) {
  TKQVehicle* v = gun_vehicle(typutoku_VeverovoRocket, 0, 5, 1);
  TKQHuman* t = target(15, 10);
  // The ignition ends the attack order, so there has to be one. Without this task the check for an
  // empty ukol at the end would prove nothing.
  tukol* task = pridej_dalsi_ukol(v, false);
  task->druh = 'A';
  task->cilobj = t;
  simulation::tick = 1;
  v->AttackTarget = t;
  zpracuj_cinnost_zbrane(*v);
  EXPECT_EQ(pending_attacks(), 0u);
  EXPECT_EQ(v->activity, act_veverovo_rocket_ignition);
  EXPECT_EQ(v->cincilx, 15);
  EXPECT_EQ(v->cincily, 10);
  EXPECT_EQ(v->faze, 1);
  EXPECT_EQ(v->nfazi, 20);
  EXPECT_TRUE(v->novacinnost);
  EXPECT_EQ(v->ukol, nullptr);  // the attack task is done
  EXPECT_TRUE(view_.has("zapni_strelbu_vozidlu"));
}

// ---- Buildings -----------------------------------------------------------------------

class BuildingTurret : public FiringCycles {
 protected:
  // A turret of base 1 on (10, 10), reloading 2 ticks, bursting 1.
  TKQBuilding* turret() {
    times(defvehicles.weapons[kWeapon].attack, 2, 1);
    defvehicles.weapons[kWeapon].rotate_type = rotatetype_free;  // turns at even ticks
    // The turret finds its power by way of its base: b->base is 1, bases[1] refers to pools[1],
    // and the tests set prodmax and percent there. The building must get its base number before
    // the cycle runs.
    pools[1] = new tpool{};
    npools = 1;
    bases[1] = new tbase{1, pools[1], nullptr};
    nbases = 1;
    TKQBuilding* b = w_.building(kTurretType, 1);
    b->xs = 10;
    b->ys = 10;
    b->base = 1;
    b->zbran = kWeapon;
    arm(*b, typutoku_bazuka, 10);
    return b;
  }
};

TEST_F(BuildingTurret, TurnsReloadsAndFiresOnlyWithPower) {
  consumption_min = consumption_max = 0;  // the power network stays as set
  // Reloading depends on percent alone, turning on prodmax as well. In the second case the gun is
  // therefore loaded but stays at 0, never points at fine direction 6 and does not fire.
  struct Case {
    std::int32_t prodmax;
    std::uint8_t percent;
    bool turns, reloads, fires;
  };
  const Case cases[] = {
      {0, 0, false, false, false},    // no production capacity
      {0, 100, false, true, false},   // powered, but no capacity
      {50, 0, false, false, false},   // capacity without power
      {50, 100, true, true, true},
  };
  TKQBuilding* b = turret();
  TKQHuman* t = target(15, 10);  // fine direction 6
  for (const Case& c : cases) {
    clear_attacks();
    rest(*b);
    pools[1]->power.prodmax = c.prodmax;
    pools[1]->power.percent = c.percent;
    // One tick of reloading is left, so a single call shows whether it goes on. Tick 2 is even and
    // thus also a tick on which the turret may turn.
    b->nabijeni = 1;
    simulation::tick = 2;
    b->AttackTarget = t;
    zpracuj_cinnost_zbrane_budovy(*b);
    EXPECT_EQ(b->zbran_smer != 0, c.turns) << c.prodmax << " " << int(c.percent);
    EXPECT_EQ(b->nabijeni != 1, c.reloads) << c.prodmax << " " << int(c.percent);
    // Turning on even ticks from tick 2, the gun needs until tick 12 for its six steps. Running on
    // to 20 leaves room for the shot.
    for (std::int32_t k = 3; k <= 20; ++k) {
      simulation::tick = k;
      b->AttackTarget = t;
      zpracuj_cinnost_zbrane_budovy(*b);
    }
    EXPECT_EQ(pending_attacks() != 0, c.fires) << c.prodmax << " " << int(c.percent);
  }
}

TEST_F(BuildingTurret, ShootingTakesTheHighConsumptionAndIdlingTheLow) {
  consumption_min = 1;
  consumption_max = 4;
  TKQBuilding* b = turret();
  pools[1]->power.prodmax = 50;
  pools[1]->power.percent = 100;
  TKQHuman* t = target(15, 10);
  // Already in the target's direction, the turret can fire at tick 1, an odd tick on which it
  // would not turn.
  b->zbran_smer = 6;  // aimed
  b->consumption = 1;
  simulation::tick = 1;
  b->AttackTarget = t;
  zpracuj_cinnost_zbrane_budovy(*b);
  ASSERT_EQ(pending_attacks(), 1u);
  EXPECT_EQ(b->consumption, 4);
  // Reloaded and without a target the turret is idle again.
  for (std::int32_t k = 2; k <= 4; ++k) {
    simulation::tick = k;
    b->AttackTarget = nullptr;
    zpracuj_cinnost_zbrane_budovy(*b);
  }
  // The shot starts a reload of 2 ticks. By tick 4 it is over, and with no target left the
  // consumption falls from consumption_max back to consumption_min.
  EXPECT_EQ(b->nabijeni, 0);
  EXPECT_EQ(b->consumption, 1);
}

TEST_F(BuildingTurret, BlindTurretSweepsOneStepAtEveryRotationTick) {
  consumption_min = consumption_max = 0;
  TKQBuilding* b = turret();
  pools[1]->power.prodmax = 50;
  pools[1]->power.percent = 100;
  b->dohled = -1;
  // The last of the 36 directions, so that the first step has to wrap to 0 and the second gives 1.
  b->zbran_smer = 35;
  for (std::int32_t k = 1; k <= 4; ++k) {
    simulation::tick = k;
    zpracuj_cinnost_zbrane_budovy(*b);
  }
  EXPECT_EQ(b->smerpoh, 1);
  EXPECT_EQ(b->zbran_smer, 1);  // turned at ticks 2 and 4, past 35
}

TEST_F(FiringCycles, OnlyBunkersAndTurretsHaveABuildingWeapon) {
  // The fixture's table ends at kTurretType. It must reach beyond type 20, which the cases below
  // redefine.
  defbuildings.buildings.resize(40);
  struct Case {
    std::int32_t kind;
    std::uint8_t range;
    const char* failure;  // nullptr: nothing happens
  };
  // For a factory the failure hangs on the range: with 5 it is refused, with 0 there is no weapon
  // to handle and the call returns quietly.
  const Case cases[] = {
      {b_barracks, 5, "Rampart obsolete error!"}, {b_breastwork, 5, "Rampart obsolete error!"},
      {b_fort, 5, "Rampart obsolete error!"},     {b_factory, 5, "Fort is not supported!"},
      {b_factory, 0, nullptr},
  };
  for (const Case& c : cases) {
    // The kind is changed before the building is created, so each case gets a new building of the
    // changed type.
    defbuildings.buildings[20].kind = c.kind;
    TKQBuilding* b = w_.building(20, 1);
    b->max_dosah_utoku = c.range;
    if (c.failure == nullptr) {
      EXPECT_NO_THROW(zpracuj_cinnost_vnitrnich_zbrani(*b));
      continue;
    }
    try {
      zpracuj_cinnost_vnitrnich_zbrani(*b);
      ADD_FAILURE() << "no failure for kind " << c.kind;
    } catch (const foundation::Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.failure), std::string::npos) << e.what();
      // The message has to name the unit as well as the fault, so both parts are searched for
      // separately.
      EXPECT_NE(std::string(e.what()).find("UMikroWeapons"), std::string::npos) << e.what();
    }
  }
}

// ---- Behemoths -----------------------------------------------------------------------

TEST_F(FiringCycles, BehemothAtTwoHundredFiftyOrLessStopsItsComponents) {
  // No reload and a burst of one tick, so that a single call at tick 1 is enough to see a shot.
  times(defvehicles.weapons[kWeapon].attack, 0, 1);
  struct Case {
    std::int32_t health;
    bool fires;
  };
  // 250 itself is already too low, which 251 and 250 pin down from both sides.
  const Case cases[] = {{251, true}, {250, false}, {100, false}};
  for (const Case& c : cases) {
    clear_attacks();
    TKQVehicle* behemoth = w_.vehicle(1, 10, 10, 0, 1, false);
    behemoth->typ_vozidla = typvozidla_behemoth;
    behemoth->health = c.health;
    TKQVehicle* part = w_.loose<TKQVehicle>(1);
    part->zbran = kWeapon;
    part->controler = controler_computer;
    part->xs = 10;
    part->ys = 10;
    arm(*part, typutoku_bazuka, 10);
    part->podvozek = 26;  // a behemoth's weapon part
    // The link is needed in both directions: the behemoth finds its part through slot 3, and the
    // part finds its behemoth through slot 1.
    part->BehemothWeapons[1] = behemoth;
    behemoth->BehemothWeapons[3] = part;
    // Gives each case a hex of its own: 251, 250 and 100 leave 6, 5 and 2, so the targets stand in
    // rows 16, 15 and 12, within the range of 10.
    TKQHuman* t = target(15, 10 + c.health % 7);
    t->kdokolikvidi.fill(1);
    tukol* task = pridej_dalsi_ukol(behemoth, false);  // the part follows its behemoth's attack
    task->druh = 'A';
    task->cilobj = t;
    simulation::tick = 1;
    // The order belongs to the behemoth, and the part has no task or target of its own here. A
    // target found on the part afterwards was therefore handed down in this call, and below the
    // limit none is.
    ProcessBehemoth(*behemoth, false);
    EXPECT_EQ(pending_attacks() != 0, c.fires) << c.health;
    EXPECT_EQ(part->AttackTarget != nullptr, c.fires) << c.health;
    if (c.fires) {
      // The shot sets the countdown to 20 on the part that fired.
      EXPECT_EQ(part->kdystrilel, 20);
    }
  }
}

}  // namespace
