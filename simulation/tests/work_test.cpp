// Work progress: healing, field repair, building, building repair and
// improvement, research, construction and training, with the debt rule.
#include <gtest/gtest.h>

#include <vector>

#include "ai/umc.h"
#include "script/velm_events.h"
#include "simulation/tests/wounds_fixture.h"
#include "simulation/umikro_arrival.h"
#include "simulation/umikro_work.h"
#include "simulation/uwounds_dying.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "world/udebrief.h"
#include "world/umikroactions_place.h"
#include "world/uparams.h"

namespace {

using namespace world;
using namespace simulation;
using predicates_test::kindDef;
using wounds_test::WoundsFixture;

// One remark as ProcessExclamation received it. The flag and the last argument are dropped, so
// tests can compare the unit and the two codes but not whether a remark was forced.
struct Callout {
  TKQUnit* unit;
  std::int32_t kind, ex;
};
// Shared by the view, which appends, and the tests, which read. It outlives a single test, so
// SetUp empties it, and loops that count remarks per pass have to clear it themselves.
std::vector<Callout> g_callouts;

// The remarks of completed work.
class WorkView : public zarn_testing::RecordingView {
 public:
  // The call is not passed on to RecordingView, so remarks have to be looked up in g_callouts and
  // not in the recording of view_.
  void ProcessExclamation(std::int32_t kind, TKQUnit* u, std::int32_t ex, bool, std::int32_t) override {
    g_callouts.push_back({u, kind, ex});
  }
};

// Definition slots that car() fills in. SetUp and TearDown put blank records back, so a repair
// share or defence set by one test does not reach the next.
constexpr std::uint8_t kChassis = 5;
constexpr std::uint8_t kWeapon = 7;

// Each test builds a worker and a target, calls one of the vyhodnot_ functions directly for a
// single step of work, and then compares health, debt, experience and remarks. No game loop runs
// between the steps.
class Work : public WoundsFixture {
 protected:
  void SetUp() override {
    WoundsFixture::SetUp();
    mission_number = 0;
    g_callouts.clear();
    // Every side starts with exactly one empty debrief record. events_of() and the tests read
    // back(), which is undefined on an empty list, and the single record makes the event counts
    // start at 0.
    for (auto& list : Debriefing) {
      list.clear();
      list.emplace_back();
    }
    ClearDialogsLog();
    hitpointy_zmeneny = false;
    info_zmeneno = false;
    defvehicles.chassis[kChassis] = tdefchassis{};
    defvehicles.weapons[kWeapon] = tdefweapon{};
  }
  void TearDown() override {
    // Units leave the map before the base fixture tears its world down. A unit whose placed flag a
    // test has already cleared is skipped, so it is not removed twice.
    for (TKQUnit* u : placed_)
      if (u->placed) remove_unit(u, 0);
    FreeDebriefing();
    ClearDialogsLog();
    defvehicles.chassis[kChassis] = tdefchassis{};
    defvehicles.weapons[kWeapon] = tdefweapon{};
    WoundsFixture::TearDown();
  }

  // A person with no skills or points and no mission limits.
  TKQHuman* worker(std::uint8_t cls, std::uint8_t side = 1, std::int32_t number = 0) {
    TKQHuman* h = man(side, number, cls);
    for (int s = 1; s <= 4; ++s) {
      h->bskills[s] = h->skills[s] = 0;
      h->experiences[s] = 0;
      h->limits[s] = -1;
    }
    // A marker value. Work that counts sets IdleTime to 0, so a later 77 proves the call returned
    // without doing anything for this worker.
    h->IdleTime = 77;
    return h;
  }
  // Puts a one-hex unit on the map and remembers it for TearDown. Units in one test need different
  // hexes, which is why the callers derive x from the loop variable or from the size of placed_.
  void place(TKQUnit* u, std::int32_t x, std::int32_t y) {
    u->xs = x;
    u->ys = y;
    u->velikost = 1;
    place_unit(u, 0);
    u->placed = true;
    placed_.push_back(u);
  }
  // Repair and defence are written to the one shared chassis record, so a second call in the same
  // test also changes the definition behind the earlier cars. A negative weapon_repair leaves the
  // weapon alone, while 0 is a real share that gets tested.
  TKQVehicle* car(std::uint8_t side, std::int32_t repair, std::int32_t defend, std::int32_t weapon_repair = -1) {
    defvehicles.chassis[kChassis].repair = static_cast<std::uint8_t>(repair);
    defvehicles.chassis[kChassis].defend = defend;
    TKQVehicle* v = tank(side);
    v->podvozek = kChassis;
    v->controler = controler_computer;
    if (weapon_repair >= 0) {
      defvehicles.weapons[kWeapon].repair = static_cast<std::uint8_t>(weapon_repair);
      v->zbran = kWeapon;
    }
    return v;
  }
  // A building of a definition with this defence, repair share and origin.
  TKQBuilding* site(std::int32_t kind, std::uint8_t side, std::int32_t defend, std::int32_t repair = 100,
                    std::int32_t upgraded_from = -1) {
    // The definition belongs to the kind, not to the single building. Two sites of one kind in a
    // test share defence, repair share and origin, and the last call wins.
    auto& d = defbuildings.buildings[kindDef(kind)];
    d.defend = defend;
    d.repair = static_cast<std::uint8_t>(repair);
    d.upgraded_from = upgraded_from;
    return house(kind, side);
  }
  static std::int32_t events_of(std::int32_t side) {
    return static_cast<std::int32_t>(Debriefing[side].back().Events.size());
  }

  // Units that place() or a test put on the map, in order. TearDown walks this list, so a unit
  // placed by hand must be added to it or taken off the map by the test.
  std::vector<TKQUnit*> placed_;
  WorkView view_;
  zarn_testing::RecordingEvents events_;
};

// ---- Healing and the debt rule ------------------------------------------------------------

TEST_F(Work, HealingFollowsTheDebtRule) {
  struct Case {
    const char* name;
    std::uint8_t patient_side;
    std::int32_t dluh, dluh_after;
    bool experience;
  } cases[] = {
      {"friend owed by a friend: pays back", 1, -50, -30, false},
      {"friend owed a little: pays back to 0", 1, -5, 0, false},
      {"friend without debt: experience", 1, 0, 0, true},
      {"friend with credit: experience", 1, 7, 7, true},
      {"neutral side: credit", 0, 0, 20, false},
      {"enemy side: credit grows", 2, 5, 25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* doc = worker(4, 1);
    doc->specrate = 20;
    TKQHuman* p = worker(1, c.patient_side);
    p->health = 500;
    p->dluh = c.dluh;
    vyhodnot_leceni(*doc, p);
    EXPECT_EQ(p->health, 520);
    EXPECT_EQ(p->dluh, c.dluh_after);
    EXPECT_EQ(doc->experiences[4], c.experience ? 20 * 30 : 0);
    EXPECT_EQ(doc->IdleTime, 0);
    EXPECT_TRUE(hitpointy_zmeneny);
  }
}

// The steps go -50, -30, -10 and then 0. The third step has 20 to give against a debt of 10 and is
// cut at 0, and the spare 10 earns nothing. Experience starts with the fourth step, 20 * 30 = 600.
TEST_F(Work, DoctorPaysDebtBackInThreeStepsThenEarns) {
  TKQHuman* doc = worker(4, 1);
  doc->specrate = 20;
  TKQHuman* p = worker(1, 1);
  p->health = 300;
  p->dluh = -50;
  std::vector<std::int32_t> debts, points;
  for (int step = 0; step < 4; ++step) {
    vyhodnot_leceni(*doc, p);
    debts.push_back(p->dluh);
    points.push_back(doc->experiences[4]);
  }
  EXPECT_EQ(debts, (std::vector<std::int32_t>{-30, -10, 0, 0}));
  EXPECT_EQ(points, (std::vector<std::int32_t>{0, 0, 0, 600}));
}

// Links healing with wounds: the 20 points of credit earned by healing are what ubliz() takes from
// when an unfriendly side hits, leaving 20 - 15 = 5.
TEST_F(Work, CreditFromHealingANeutralIsUsedUpByEnemyHits) {
  TKQHuman* doc = worker(4, 1);
  doc->specrate = 20;
  TKQHuman* p = worker(1, 0);
  p->health = 500;
  vyhodnot_leceni(*doc, p);
  ASSERT_EQ(p->dluh, 20);
  ubliz(*p, 15, 2, false);  // side 2 is no friend of side 0
  EXPECT_EQ(p->dluh, 5);
}

// 990 + 20 would be 1010, so health is cut at the maximum of 1000. Reaching it is what triggers
// the remark, and the doctor speaks, not the patient.
TEST_F(Work, HealingStopsAtFullHealthAndCallsOut) {
  TKQHuman* doc = worker(4, 1);
  doc->specrate = 20;
  TKQHuman* p = worker(1, 1);
  p->health = 990;
  vyhodnot_leceni(*doc, p);
  EXPECT_EQ(p->health, 1000);
  ASSERT_EQ(g_callouts.size(), 1u);
  EXPECT_EQ(g_callouts[0].unit, doc);
  EXPECT_EQ(g_callouts[0].kind, at_Order_completed);
  EXPECT_EQ(g_callouts[0].ex, ex_HealingComplete);
}

TEST_F(Work, DeadOrHealthyOrEmptyPatientsAreNotHealed) {
  struct Case {
    std::int32_t health, umira;
  } cases[] = {{500, -1}, {0, 0}, {1000, 0}, {1200, 0}};
  TKQHuman* doc = worker(4, 1);
  doc->specrate = 20;
  for (const Case& c : cases) {
    TKQHuman* p = worker(1, 1);
    p->health = c.health;
    p->umira = c.umira;
    vyhodnot_leceni(*doc, p);
    EXPECT_EQ(p->health, c.health);
  }
  vyhodnot_leceni(*doc, nullptr);
  // The same doctor served every case and the null patient, so these checks cover all the calls
  // together: none of them reset his idle time, gave points or marked hit points as changed.
  EXPECT_EQ(doc->IdleTime, 77);
  EXPECT_EQ(doc->experiences[4], 0);
  EXPECT_FALSE(hitpointy_zmeneny);
}

// Healing from 240 to 260 crosses the 250 mark, which ends the dying state. A sleeping patient
// gains the same health but keeps his umira count and his tasks until he is awake.
TEST_F(Work, FallenSoldierGetsUpUnlessAsleep) {
  for (std::int32_t slept : {0, 5}) {
    SCOPED_TRACE(slept);
    TKQHuman* doc = worker(4, 1);
    doc->specrate = 20;
    TKQHuman* p = worker(1, 1);
    place(p, 5 + slept, 5);
    p->health = 240;
    p->umira = 12;
    p->Slept = slept;
    // The activity, phase and task list are given values that differ from those expected
    // afterwards, so the checks below show that getting up really resets them.
    p->activity = act_animate;
    p->faze = 9;
    tasks(p, "mm");
    vyhodnot_leceni(*doc, p);
    EXPECT_EQ(p->health, 260);
    if (slept == 0) {
      EXPECT_EQ(p->umira, 0);
      EXPECT_EQ(p->activity, 0);
      EXPECT_EQ(p->faze, 1);
      EXPECT_TRUE(p->novacinnost);
      EXPECT_EQ(p->ukol, nullptr);
      EXPECT_EQ(p->je_cilem, doc);
      EXPECT_EQ(doc->experiences[4], 20 * 30 + 1000);  // a saved life
    } else {
      EXPECT_EQ(p->umira, 12);
      EXPECT_NE(p->ukol, nullptr);
      EXPECT_EQ(p->je_cilem, nullptr);
      EXPECT_EQ(doc->experiences[4], 20 * 30);
    }
    // In both cases the patient must still hold his hex. Getting up changes his state, and a lost
    // map entry would leave a living unit that nothing on the map refers to.
    EXPECT_TRUE(p->placed);
    EXPECT_EQ(hexes[p->ys][p->xs].jedn, p);
  }
}

// ---- Field repair -------------------------------------------------------------------------

TEST_F(Work, FieldRepairScalesTheRateByChassisAndWeapon) {
  struct Case {
    const char* name;
    std::int32_t repair, defend, weapon_repair, specrate, health, gained;
  } cases[] = {
      {"plain chassis", 100, 1, -1, 245, 500, 245},
      {"half chassis, half weapon, defence 2", 50, 2, 50, 100, 500, 12},  // int(25) / 2
      {"at least one rate unit", 1, 1, -1, 10, 500, 1},                    // int(0.1) -> 1
      {"defence above the rate adds nothing", 100, 300, -1, 100, 500, 0},
      {"weapon repair 0", 100, 1, 0, 245, 500, 1},
      {"stops at full health", 100, 1, -1, 245, 900, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* mech = worker(3, 1);
    mech->specrate = c.specrate;
    TKQVehicle* v = car(1, c.repair, c.defend, c.weapon_repair);
    v->health = c.health;
    vyhodnot_opravovani(*mech, v);
    EXPECT_EQ(v->health, c.health + c.gained);
    EXPECT_EQ(mech->IdleTime, 0);
    // Points follow the unscaled specrate, not the health gained. At 245 that is 1715 / 10 = 171,
    // the same whether the vehicle gained 245 points or only 1.
    EXPECT_EQ(mech->experiences[3], c.specrate * 7 / 10);
  }
}

// Defence is a divisor in the repair formula, so a chassis with 0 has to be refused before the
// division. A refused vehicle costs the mechanic nothing: his idle time keeps its marker and he
// gets no points.
TEST_F(Work, FieldRepairSkipsWrecksEmptyVehiclesAndChassisWithoutDefence) {
  struct Case {
    std::int32_t health, umira, defend;
  } cases[] = {{500, -1, 1}, {0, 0, 1}, {500, 0, 0}};
  for (const Case& c : cases) {
    TKQHuman* mech = worker(3, 1);
    mech->specrate = 245;
    TKQVehicle* v = car(1, 100, c.defend);
    v->health = c.health;
    v->umira = c.umira;
    vyhodnot_opravovani(*mech, v);
    EXPECT_EQ(v->health, c.health);
    EXPECT_EQ(mech->IdleTime, 77);
    EXPECT_EQ(mech->experiences[3], 0);
  }
  TKQHuman* mech = worker(3, 1);
  vyhodnot_opravovani(*mech, worker(1, 1));  // not a vehicle
  vyhodnot_opravovani(*mech, nullptr);
  EXPECT_EQ(mech->IdleTime, 77);
}

// A repair from 240 to 260 takes the vehicle over the 250 mark, clears umira and drops its tasks.
// The run with macro 0 has no commander to tell, and the run with macro 3 reports to the repair
// commander of that number.
TEST_F(Work, RepairedVehicleLeavesTheDyingState) {
  for (std::int32_t macro : {0, 3}) {
    SCOPED_TRACE(macro);
    events_.clear();
    // Commander 3 is a repair commander, told of every vehicle its mechanics save.
    ai::mc[3].typ = ai::mc_repair;
    ai::mc[3].id = 3;
    TKQHuman* mech = worker(3, 1);
    mech->specrate = 20;
    mech->macro = macro;
    TKQVehicle* v = car(1, 100, 1);
    v->cislo = 321;
    place(v, 10 + macro, 10);
    v->health = 240;
    v->umira = 4;
    tasks(v, "m");
    vyhodnot_opravovani(*mech, v);
    EXPECT_EQ(v->health, 260);
    EXPECT_EQ(v->umira, 0);
    EXPECT_EQ(v->ukol, nullptr);
    EXPECT_EQ(hexes[10][10 + macro].jedn, v);
    // The order matters in this comparison: the event for the vehicle itself comes first, and the
    // commander's event, carrying its own number and then the vehicle's, comes second.
    std::vector<std::vector<std::int32_t>> expected = {{script::SE_UnitGoesFromRed, 321}};
    if (macro > 0) expected.push_back({script::SE_McRepairSavedVehicle, 3, 321});
    EXPECT_EQ(events_.raised, expected);
    // The commander table is global and the fixture code does not reset it, so the slot is freed
    // here before the next pass or test.
    ai::mc[3].typ = ai::mc_free;
    ai::mc[3].id = 0;
  }
}

// Capture needs all three: another side, manual control and no driver. The repair itself goes
// ahead in every row, which is why the credit or experience is checked even where nothing is
// captured.
TEST_F(Work, MechanicCapturesAnUnfriendlyEmptyManualVehicle) {
  struct Case {
    const char* name;
    std::uint8_t side, control;
    bool driver, captured;
  } cases[] = {
      {"enemy, manual, empty", 2, controler_human, false, true},
      {"neutral, manual, empty", 0, controler_human, false, true},
      {"enemy with a driver", 2, controler_human, true, false},
      {"enemy remote vehicle", 2, controler_radar, false, false},
      {"own vehicle", 1, controler_human, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    TKQHuman* mech = worker(3, 1);
    mech->specrate = 100;
    TKQVehicle* v = car(c.side, 100, 1);
    v->controler = c.control;
    if (c.driver) v->driver = worker(1, c.side);
    v->health = 500;
    place(v, 12 + static_cast<std::int32_t>(placed_.size()), 14);
    // Read before the work because the event carries both the number the vehicle has afterwards
    // and the one it had before.
    const std::int32_t old = v->cislo;
    vyhodnot_opravovani(*mech, v);
    EXPECT_EQ(events_.count(script::SE_VehicleCaptured), c.captured ? 1u : 0u);
    if (c.captured) {
      EXPECT_TRUE(events_.has({script::SE_VehicleCaptured, v->cislo, old, c.side, mech->cislo}));
    }
    EXPECT_EQ(v->strana, c.captured ? 1 : c.side);
    EXPECT_EQ(hexes[v->ys][v->xs].jedn, v);
    // Unfriendly work earns credit, not experience; capturing an enemy's
    // vehicle earns the capture's.
    TKQHuman capturer;
    capturer.povolani = 3;
    // The attitude is looked up with the side from the table, because v->strana already names the
    // new owner. The expected bonus comes from the real function applied to a blank mechanic, so
    // the test holds no copy of that formula.
    if (c.captured && attitudes[c.side][1] == attitude_enemy) give_capturing_vehicle_experience(&capturer, 1000);
    // At specrate 100, full repair share and defence 1 the vehicle gains 100 health. For another
    // side's vehicle this becomes 100 credit, and for an own vehicle it becomes 100 * 7 / 10 = 70
    // points.
    EXPECT_EQ(v->dluh, c.side == 1 ? 0 : 100);
    EXPECT_EQ(mech->experiences[3], (c.side == 1 ? 70 : 0) + capturer.experiences[3]);
  }
}

// Sight is counted per hex and side. When the vehicle changes sides, its count must leave side 2
// and be added to side 1, otherwise the former owner would go on seeing through it.
TEST_F(Work, CapturedVehicleSightMovesToItsNewSide) {
  TKQHuman* mech = worker(3, 1);
  mech->specrate = 100;
  TKQVehicle* v = car(2, 100, 1);
  v->controler = controler_human;
  v->typ_vozidla = typvozidla_behemoth;  // sees without a driver
  v->health = 500;
  v->dohled = 3;
  v->xs = 20;
  v->ys = 15;
  v->velikost = 1;
  // Placed by hand with 1 as the second argument, where place() passes 0. The assertion below
  // makes sure side 2 really sees the hex before the capture, so that the later 0 means something.
  place_unit(v, 1);
  v->placed = true;
  placed_.push_back(v);
  ASSERT_GT(hexes[15][20].jakvidet[2], 0);
  vyhodnot_opravovani(*mech, v);
  ASSERT_EQ(v->strana, 1);
  EXPECT_EQ(hexes[15][20].jakvidet[2], 0);
  ASSERT_GE(v->dohled, 0);
  EXPECT_GT(hexes[15][20].jakvidet[1], 0);
  remove_unit(v, 1);
  // Cleared so that TearDown skips this unit. It has just been removed with the same argument it
  // was placed with.
  v->placed = false;
}

// ---- Building -----------------------------------------------------------------------------

TEST_F(Work, BuildingProgressRaisesHealthWithItsShare) {
  struct Case {
    const char* name;
    std::int32_t nfazi, faze, health, maxhealth, upgraded_from;
    std::int32_t faze_after, health_after, maxhealth_after;
  } cases[] = {
      // rate 10 (no skill)
      {"300 of 1000 to 310", 1000, 300, 300, 300, -1, 310, 310, 310},
      {"halves round to even", 400, 5, 12, 12, -1, 15, 38, 38},  // 12.5 -> 12, 37.5 -> 38
      {"upgrade keeps its maximum", 100, 50, 500, 1000, 4, 60, 600, 1000},
      {"health stays within the maximum", 100, 50, 900, 700, 4, 60, 700, 700},
      {"first step from nothing", 1000, 0, 1, 1, -1, 10, 10, 10},  // 11 clamped to the new maximum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* eng = worker(1, 1);
    // The phases and health values in the table assume a rate of exactly 10, so the test stops
    // here if the basic rate changes.
    ASSERT_EQ(get_human_building_rate(*eng), 10);
    TKQBuilding* b = site(b_lab, 1, 10, 100, c.upgraded_from);
    b->nfazi = c.nfazi;
    b->faze = c.faze;
    b->health = c.health;
    b->maxhealth = static_cast<std::int16_t>(c.maxhealth);
    vyhodnot_pomstav(*eng, b);
    EXPECT_EQ(b->faze, c.faze_after);
    EXPECT_EQ(b->health, c.health_after);
    EXPECT_EQ(b->maxhealth, c.maxhealth_after);
    EXPECT_EQ(b->DismantleLife, b->health);
    EXPECT_EQ(eng->experiences[2], 10 * 20);
    EXPECT_EQ(eng->IdleTime, 0);
    EXPECT_TRUE(g_callouts.empty());
  }
}

// The reward depends on who works on what: an engineer on foot at a behemoth gains in skill 3
// instead of skill 2, and a crane's points go to its driver. The crane itself has its idle time
// reset.
TEST_F(Work, BuildingRateAndExperienceByWorkerAndSite) {
  TKQHuman* eng = worker(1, 1);
  TKQBuilding* plain = site(b_lab, 1, 10);
  TKQBuilding* behemoth = site(b_behemoth, 1, 10);
  TKQVehicle* crane = car(1, 100, 1);
  crane->driver = worker(3, 1);
  TKQHuman* driver = as_human(crane->driver);
  for (TKQBuilding* b : {plain, behemoth}) {
    b->nfazi = 1000;
    b->faze = 100;
    b->health = b->maxhealth = 100;
  }
  vyhodnot_pomstav(*eng, behemoth);
  EXPECT_EQ(behemoth->faze, 100 + get_human_building_behemoth_rate(*eng));
  EXPECT_EQ(eng->experiences[3], 10 * 10);  // mechanical skill on a behemoth
  EXPECT_EQ(eng->experiences[2], 0);
  const std::int32_t crane_rate = get_crane_building_rate(*crane);
  vyhodnot_pomstav(*crane, plain);
  EXPECT_EQ(plain->faze, 100 + crane_rate);
  EXPECT_EQ(driver->experiences[3], crane_rate * 4);
  EXPECT_EQ(crane->IdleTime, 0);
}

// Phase 100 of 105 is a share of 952, the starting health. A step of 10 is cut at phase 105, the
// share becomes 1000 and health rises by 48 to full. The debrief entry goes to side 3, which owns
// the building, not to the engineer's side 1.
TEST_F(Work, CompletedBuildingIsAnnouncedOnce) {
  ktery_hrac = 3;  // the dialogue log keeps the local side's entries
  TKQHuman* eng = worker(1, 1);
  TKQBuilding* b = site(b_lab, 3, 10);
  b->nfazi = 105;
  b->faze = 100;
  b->health = b->maxhealth = 952;
  vyhodnot_pomstav(*eng, b);
  EXPECT_EQ(b->faze, 105);
  EXPECT_EQ(b->health, 1000);
  EXPECT_EQ(b->maxhealth, 1000);
  ASSERT_EQ(g_callouts.size(), 1u);
  EXPECT_EQ(g_callouts[0].unit, eng);
  EXPECT_EQ(g_callouts[0].ex, ex_BuildingComplete);
  ASSERT_EQ(events_of(3), 1);
  EXPECT_EQ(Debriefing[3].back().Events[0].EventType, ev_building_built);
  ASSERT_EQ(DialogsLog.size(), 1u);
  EXPECT_EQ(DialogsLog[0].LogType, lt_Building);
  EXPECT_EQ(DialogsLog[0].LogAction, la_CenterOnUnit);
  // A finished or ruined site takes no more work.
  vyhodnot_pomstav(*eng, b);
  // Phase 50 is below the 105 needed, so zero health alone must stop the work here, whereas the
  // call before was stopped by the finished phase count.
  b->faze = 50;
  b->health = 0;
  vyhodnot_pomstav(*eng, b);
  EXPECT_EQ(b->faze, 50);
  EXPECT_EQ(g_callouts.size(), 1u);
  EXPECT_EQ(eng->experiences[2], 10 * 20);
}

// ---- Building repair and improvement ------------------------------------------------------

TEST_F(Work, BuildingRepairDividesTheShareByDefence) {
  struct Case {
    const char* name;
    std::int32_t defend, repair, health, maxhealth;
    std::int32_t health_after, dismantle_after;
  } cases[] = {
      {"full share", 7, 100, 500, 1000, 550, 550},      // 10 * 35 / 7
      {"tenth share", 7, 10, 500, 1000, 504, 504},      // trunc(3.5) = 3: 10 * 3 / 7
      {"share at least 1", 3, 0, 500, 1000, 503, 503},  // 10 * 1 / 3
      {"stops at the maximum", 1, 100, 900, 950, 950, 950},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* eng = worker(2, 1);
    ASSERT_EQ(get_human_building_rate(*eng), 10);
    TKQBuilding* b = site(b_lab, 1, c.defend, c.repair);
    b->health = c.health;
    b->maxhealth = static_cast<std::int16_t>(c.maxhealth);
    // Set away from the health on purpose: after a repair DismantleLife must equal the new health,
    // whatever it held before.
    b->DismantleLife = 200;
    vyhodnot_oprstav(*eng, b);
    EXPECT_EQ(b->health, c.health_after);
    EXPECT_EQ(b->DismantleLife, c.dismantle_after);
    EXPECT_EQ(eng->experiences[2], 10 * 20);
    EXPECT_TRUE(hitpointy_zmeneny);
  }
}

// The credit equals the health gained, 10 * 35 / 7 = 50, and replaces the engineer's points
// altogether.
TEST_F(Work, BuildingRepairOfAnotherSideEarnsCredit) {
  TKQHuman* eng = worker(2, 1);
  TKQBuilding* b = site(b_lab, 2, 7);
  b->health = 500;
  b->maxhealth = 1000;
  vyhodnot_oprstav(*eng, b);
  EXPECT_EQ(b->health, 550);
  EXPECT_EQ(b->dluh, 50);
  EXPECT_EQ(eng->experiences[2], 0);
}

// Defence 0 would be a divisor and a building without health is a ruin, so both are refused, as is
// a null target. The worker keeps his idle marker and no redraw of hit points is requested.
TEST_F(Work, BuildingWithoutDefenceOrHealthIsNotRepaired) {
  TKQHuman* eng = worker(2, 1);
  eng->skills[2] = 5;
  TKQBuilding* weak = site(b_lab, 1, 0);
  weak->health = 500;
  weak->maxhealth = 1000;
  vyhodnot_oprstav(*eng, weak);
  EXPECT_EQ(weak->health, 500);
  TKQBuilding* ruin = site(b_barracks, 1, 5);
  ruin->health = 0;
  ruin->maxhealth = 1000;
  vyhodnot_oprstav(*eng, ruin);
  EXPECT_EQ(ruin->health, 0);
  vyhodnot_oprstav(*eng, nullptr);
  EXPECT_EQ(eng->IdleTime, 77);
  EXPECT_FALSE(hitpointy_zmeneny);
}

// When health is already at its maximum the same call raises the level instead, one step at a
// time, while it is below both the engineer's skill 2 and 10. Health stays at 800.
TEST_F(Work, EngineerImprovesAFullBuildingUpToHisSkill) {
  struct Case {
    const char* name;
    std::uint8_t skill, level, level_after;
    bool crane;
  } cases[] = {
      {"below the skill", 3, 1, 2, false},
      {"at the skill", 3, 3, 3, false},
      {"capped at 10", 10, 10, 10, false},
      {"cranes do not improve", 10, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset on every pass because the expected value differs between rows: the flag must be raised
    // only when the level really changed.
    info_zmeneno = false;
    TKQHuman* eng = worker(1, 1);
    eng->skills[2] = c.skill;
    TKQVehicle* crane = car(1, 100, 1);
    TKQBuilding* b = site(b_lab, 1, 5);
    b->health = b->maxhealth = 800;
    b->level = c.level;
    // The cast gives both branches of the conditional the common type TKQUnit&. Without it the
    // compiler has no shared type for a vehicle and a person.
    vyhodnot_oprstav(c.crane ? static_cast<TKQUnit&>(*crane) : *eng, b);
    EXPECT_EQ(b->level, c.level_after);
    EXPECT_EQ(b->health, 800);
    EXPECT_EQ(info_zmeneno, c.level_after != c.level);
    EXPECT_TRUE(hitpointy_zmeneny);
  }
}

// ---- Research, construction, training -----------------------------------------------------

TEST_F(Work, ResearchBonusForNationOneInMultiplayer) {
  struct Case {
    bool multiplayer;
    std::uint8_t nation;
    std::int32_t added;
  } cases[] = {{true, 1, 11}, {false, 1, 10}, {true, 2, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.multiplayer << " " << int(c.nation));
    Multiplayer = c.multiplayer;
    TKQHuman* sci = worker(1, 1);
    sci->narod = c.nation;
    sci->skills[4] = 9;  // 5 * 1.08^9 rounds to 10
    ASSERT_EQ(get_human_research_rate(*sci), 10);
    TKQBuilding* lab = site(b_lab, 1, 5);
    lab->nfazi = 1000;
    lab->faze = 100;
    lab->IdleTime = 9;
    vyhodnot_vyzkum(*sci, *lab);
    EXPECT_EQ(lab->faze, 100 + c.added);
    EXPECT_EQ(sci->experiences[4], 10 * 13);  // the unscaled rate
    EXPECT_EQ(lab->IdleTime, 0);
    EXPECT_EQ(sci->IdleTime, 0);
  }
  Multiplayer = false;
}

// A rate of 5 would lead to phase 105, so progress is cut at 102 and the completion is announced.
// The second call finds the work done, which is why the points stay at 5 * 13 = 65.
TEST_F(Work, ResearchAndConstructionCompleteAtTheirPhaseCount) {
  ktery_hrac = 2;
  TKQHuman* sci = worker(4, 2);
  TKQBuilding* lab = site(b_lab, 2, 5);
  lab->nfazi = 102;
  lab->faze = 100;
  vyhodnot_vyzkum(*sci, *lab);
  EXPECT_EQ(lab->faze, 102);
  ASSERT_EQ(g_callouts.size(), 1u);
  EXPECT_EQ(g_callouts[0].ex, ex_ResearchComplete);
  ASSERT_EQ(DialogsLog.size(), 1u);
  EXPECT_EQ(DialogsLog[0].LogType, lt_Research);
  vyhodnot_vyzkum(*sci, *lab);  // done: nothing more
  EXPECT_EQ(sci->experiences[4], 5 * 13);

  // Recycling advances the factory and rewards the mechanic like construction, but its end stays
  // silent: no remark, no debrief event and no dialogue entry.
  for (bool recycle : {false, true}) {
    SCOPED_TRACE(recycle);
    g_callouts.clear();
    ClearDialogsLog();
    Debriefing[2].back().Events.clear();
    TKQHuman* mech = worker(3, 2);
    TKQBuilding* factory = site(2, 2, 5);
    factory->nfazi = 103;
    factory->faze = 100;
    factory->IdleTime = 4;
    vyhodnot_konstrukci(*mech, *factory, recycle);
    EXPECT_EQ(factory->faze, 103);
    EXPECT_EQ(factory->IdleTime, 0);
    EXPECT_EQ(mech->experiences[3], get_human_construct_rate(*mech) * 15);
    EXPECT_EQ(g_callouts.size(), recycle ? 0u : 1u);
    EXPECT_EQ(events_of(2), recycle ? 0 : 1);
    EXPECT_EQ(DialogsLog.size(), recycle ? 0u : 1u);
    if (!recycle) {
      EXPECT_EQ(g_callouts[0].ex, ex_VehicleConstructed);
      EXPECT_EQ(Debriefing[2].back().Events[0].EventType, ev_vehicle_constructed);
      EXPECT_EQ(DialogsLog[0].LogType, lt_Vehicle);
    }
  }
}

// 5 * 1.08^4 is about 6.8 and rounds to 7, so phase 10 becomes 17. That is short of the 100
// needed, hence no remark.
TEST_F(Work, ConstructionAddsTheMechanicsRate) {
  TKQHuman* mech = worker(3, 1);
  mech->skills[3] = 2;  // doubled for a mechanic: 5 * 1.08^4
  const std::int32_t rate = get_human_construct_rate(*mech);
  ASSERT_EQ(rate, 7);
  TKQBuilding* factory = site(2, 1, 5);
  factory->nfazi = 100;
  factory->faze = 10;
  vyhodnot_konstrukci(*mech, *factory, false);
  EXPECT_EQ(factory->faze, 17);
  EXPECT_TRUE(g_callouts.empty());
  EXPECT_TRUE(hitpointy_zmeneny);
}

TEST_F(Work, TrainingGivesCombatPointsOnlyInMultiplayerOrSkirmish) {
  struct Case {
    bool multiplayer, skirmish;
    std::int32_t points;
  } cases[] = {{true, false, 100}, {false, true, 100}, {false, false, 0}};
  for (const Case& c : cases) {
    Multiplayer = c.multiplayer;
    skirmish = c.skirmish;
    TKQHuman* soldier = worker(1, 1);
    TKQBuilding* barracks = site(b_barracks, 1, 5);
    vyhodnot_trenink(*soldier, *barracks);
    EXPECT_EQ(soldier->experiences[1], c.points);
    EXPECT_EQ(soldier->IdleTime, c.points > 0 ? 0 : 77);
  }
  // These switches are global and the fixture code does not reset them, so they are put back for
  // the tests that follow.
  Multiplayer = false;
  skirmish = false;
}

}  // namespace
