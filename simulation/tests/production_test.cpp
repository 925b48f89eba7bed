// Production, research and building work: the building tasks, the steps
// and closings of the work activities, and production and research run
// end to end through the game tick.
#include "simulation/umikro_production.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/plang.h"
#include "script/velm_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_activity_steps.h"
#include "simulation/ugame.h"
#include "simulation/umikro_taskexec.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "world/tests/create_fixture.h"
#include "world/ubases.h"
#include "world/udestroy.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/uparams.h"
#include "world/upredicates.h"
#include "world/urefresh.h"

namespace {

using namespace world;
using namespace simulation;

// Building types beyond the shared fixture's, one hex each, entrance (0, 1).
constexpr std::int32_t kWorkshop = 16, kFactory = 17, kExt11 = 18, kExt13 = 19, kOilPlant = 20,
                       kSolarPlant = 21, kBarracks = 22, kExt12 = 23, kExt10 = 24, kBehemothSite = 25,
                       kTurret = 26, kRecycler = 27;
// Each number serves twice: as the index into the class table and as the class_type stored there
// in SetUp.
constexpr std::uint8_t kMechanic = 3, kScientist = 4;
// These index three separate tables, so the computer control and the gun can both be 3.
constexpr std::int32_t kSolar = 2, kComputer = 3, kGun = 3;

// Filled by record_hint, which SetUp installs in SIH_Proc. It is a global because the hook is a
// plain function, and it is emptied before every test.
std::vector<std::pair<std::u16string, std::int32_t>> g_hints;
void record_hint(const std::u16string& text, std::int32_t ms, bool) { g_hints.emplace_back(text, ms); }

// Most tests follow one pattern: give queues a task, production_task reads it and starts an
// activity, work_activity_step advances that activity by a tick, and work_activity_closing
// finishes it once faze has reached nfazi. Many set activity, faze and nfazi by hand to get
// straight to the moment of interest.
class Production : public create_test::CreateTest {
 protected:
  // The order matters: the base fixture fills its tables first, the extra types are added on top,
  // and the depot comes last because it needs those definitions. The depot founds base 1, on which
  // the stock helpers rely.
  void SetUp() override {
    CreateTest::SetUp();
    passable_map();
    defhumans.classes[kMechanic].class_type = 3;
    defhumans.classes[kScientist].class_type = 4;
    const std::pair<std::int32_t, std::int32_t> types[] = {
        {kWorkshop, b_workshop}, {kFactory, b_factory}, {kExt11, 11}, {kExt13, 13}, {kOilPlant, 26},
        {kSolarPlant, 27}, {kBarracks, b_barracks}, {kExt12, 12}, {kExt10, 10}, {kBehemothSite, b_behemoth},
        {kTurret, b_turret}, {kRecycler, b_factory}};
    for (auto [type, kind] : types) {
      tdefbuilding& d = defbuildings.buildings[std::size_t(type)];
      d.kind = kind;
      d.nation = 1;
      d.shape = shape({{0, 0}});
      d.entrances = shape({{0, 1}});
      // -1 means there is no upgrade in either direction. A test that wants one overwrites these
      // fields before it makes the building.
      d.upgraded_to = d.upgraded_from = -1;
      d.humans = 4;
    }
    nbuildings = kRecycler;
    // A computer-driven car with a gun: crates 40, oil 10, veverovo 20.
    defvehicles.chassis[create_test::kCar].material = {{40, 10, 20}};
    // Car, engine, control and gun take 2 + 1 + 1 + 1 = 5 units of time. With the gun's 6, 2 and 4
    // the whole car costs 46 crates, 12 oil and 24 veverovo.
    defvehicles.chassis[create_test::kCar].time = 2;
    defvehicles.engines[kSolar].time = 1;
    defvehicles.controls[kComputer].time = 1;
    defvehicles.weapons[kGun].time = 1;
    defvehicles.weapons[kGun].material = {{6, 2, 4}};
    ktery_hrac = 1;
    SIH_Proc = record_hint;
    g_hints.clear();
    depot = make_building(10, 10, create_test::kDepot);
  }
  // The tasks are destroyed while their units still exist, so this has to come before the base
  // fixture's own TearDown. The hook and the mode flags are globals and would otherwise carry over
  // into the next test.
  void TearDown() override {
    SIH_Proc = nullptr;
    for (std::int32_t i = 1; i <= maxjednotek; ++i)
      if (jednotky[i] != nullptr) destroy_unit_tasks(jednotky[i]);
    Multiplayer = false;
    skirmish = false;
    ktery_hrac = 0;
    CreateTest::TearDown();
  }

  // No base number is given: nbase is -1 and create_building finds the base. Tests that depend on
  // base 1 assert it before going on.
  TKQBuilding* make_building(std::int32_t x, std::int32_t y, std::int32_t type) {
    tbuildingcreate r = building(x, y, type);
    r.nbase = -1;
    return create_building(r);
  }
  // Refers straight to the pool of base 1, so a test sees payments and refunds at once. It needs
  // the depot made in SetUp.
  static tpool& stock() { return *base_pool(1); }
  static void fill_stock(std::int32_t crates, std::int32_t oil, std::int32_t veverovo) {
    stock().mats = {{crates, oil, veverovo}};
  }
  // A human of the class sitting in the building.
  TKQHuman* occupant(TKQBuilding* b, std::uint8_t cls) {
    // make_human puts him on the map at (1, 1). He is taken off again and entered by hand, with
    // both links set: his jeuvnitr and the building's uvnitr, whose slots count from 1.
    TKQHuman* h = make_human(1, 1);
    remove_unit(h, 1);
    h->povolani = cls;
    h->jeuvnitr = b;
    h->xs = b->xs;
    h->ys = b->ys;
    b->uvnitr[++b->nuvnitr] = h;
    return h;
  }
  // The task goes to the end of the queue, behind any the unit already has. It is returned so that
  // the caller can set further fields, such as cilobj.
  static tukol* give(TKQUnit* u, char kind, std::int32_t p1 = 0, std::int32_t p2 = 0) {
    tukol* t = pridej_dalsi_ukol(u, false);
    t->druh = kind;
    t->param1 = p1;
    t->param2 = p2;
    return t;
  }
  // One letter for each queued task, from first to last; an empty string means an empty queue.
  static std::string kinds(const TKQUnit* u) {
    std::string s;
    for (const tukol* t = u->ukol; t; t = t->dalsi) s += t->druh;
    return s;
  }
  // The car order of 'j': chassis and engine, control and weapon.
  static std::int32_t car_p1() { return create_test::kCar + 256 * kSolar; }
  // Two numbers share one parameter: the low byte is the control and the rest is the weapon.
  // Control 3 with gun 3 gives 3 + 256 * 3 = 771.
  static std::int32_t car_p2(std::int32_t control = kComputer) { return control + 256 * kGun; }
  // One technology for side 1.
  static void tech(std::int32_t t, std::uint8_t lab, std::int16_t time = 4, std::uint8_t req = 0) {
    // A req of 0 means the technology has no prerequisite.
    deftechs[t].lab = lab;
    deftechs[t].time = time;
    deftechs[t].req1 = req;
  }

  TKQBuilding* depot = nullptr;
  zarn_testing::RecordingView view;
  zarn_testing::RecordingEvents events;
};

// ---- Tasks -------------------------------------------------------------------------------

TEST_F(Production, ProductionTimeFollowsTheFactoryKindAndUpgrades) {
  // The time is the sum of the part times multiplied by 30 in a workshop or 20 in a factory, plus
  // 1, so five units give 151 or 101.
  TKQBuilding* workshop = make_building(14, 10, kWorkshop);
  TKQBuilding* factory = make_building(14, 14, kFactory);
  defvehicles.weapons[8].time = 10;
  // Weapon 8 has time 10, and upgrade 24 at 50 percent makes it 5. The car then takes 9 units, or
  // 181 phases.
  defupgrades[24].values = {{50, 50, 50, 50}};
  struct Case {
    const char* what;
    TKQBuilding* f;
    std::int32_t weapon, speed_upgrade, expected;
  } cases[] = {
      {"workshop: parts x 30", workshop, kGun, 100, (2 + 1 + 1 + 1) * 30 + 1},
      {"factory: parts x 20", factory, kGun, 100, (2 + 1 + 1 + 1) * 20 + 1},
      {"weapon 8 scaled by upgrade 24", factory, 8, 100, (2 + 1 + 1 + 5) * 20 + 1},
      {"upgrade 8 at 200 halves", factory, kGun, 200, (2 + 1 + 1 + 1) * 20 * 100 / 200 + 1},
      {"upgrade 8 without rules counts 100", factory, kGun, 0, (2 + 1 + 1 + 1) * 20 + 1},
  };
  for (const Case& c : cases) {
    // This value divides the time: 100 * 100 / 200 + 1 = 51. A 0 must be treated as 100, otherwise
    // the division would be by zero.
    defupgrades[8].values = {{c.speed_upgrade, c.speed_upgrade, c.speed_upgrade, c.speed_upgrade}};
    EXPECT_EQ(doba_konstrukce(*c.f, create_test::kCar, kSolar, kComputer, c.weapon), c.expected) << c.what;
  }
  // A depot is no factory, so asking for its production time throws.
  EXPECT_THROW(doba_konstrukce(*depot, create_test::kCar, kSolar, kComputer, kGun), foundation::Exception);
}

TEST_F(Production, VehicleOrderPaysStartsProductionAndCountsTheVehicle) {
  TKQBuilding* f = make_building(14, 10, kFactory);
  ASSERT_EQ(f->base, 1);
  fill_stock(100, 50, 50);
  give(f, 'j', car_p1(), car_p2());
  production_task(*f);
  EXPECT_EQ(f->activity, act_factory_construct);
  EXPECT_EQ(f->faze, 1);
  EXPECT_EQ(f->nfazi, 5 * 20 + 1);
  // No target means the factory builds a whole vehicle. For a weapon change the waiting unit is
  // stored here.
  EXPECT_EQ(f->cilcinnosti, nullptr);
  EXPECT_EQ(std::vector<std::int32_t>({f->crchassis, f->crengine, f->crcontrol, f->crweapon}),
            std::vector<std::int32_t>({create_test::kCar, kSolar, kComputer, kGun}));
  EXPECT_EQ(kinds(f), "");
  // The full price is taken at the start: 100 - 46, 50 - 12 and 50 - 24.
  EXPECT_EQ(stock().mats, (parray<std::int32_t, 1, 3>{{54, 38, 26}}));
  EXPECT_TRUE(events.has({script::SE_VehicleConstructionStarted, f->cislo, create_test::kCar, kSolar, kComputer, kGun}));
  // The vehicle counts towards the side's limit from the order on, long before it exists.
  EXPECT_EQ(MikroParams[1].Computers, 1);
}

TEST_F(Production, ShortageIsReportedOnceAndTheFactoryWaitsForMaterial) {
  TKQBuilding* f = make_building(14, 10, kFactory);
  // The car needs 46 crates and only 10 are there. Nothing is started and the order stays in the
  // queue for another try.
  fill_stock(10, 0, 0);
  tukol* t = give(f, 'j', car_p1(), car_p2());
  production_task(*f);
  EXPECT_EQ(f->activity, act_wait_material);
  EXPECT_EQ(f->nfazi, 35);
  // The task itself remembers that the shortage was reported. This is what keeps the second try
  // silent, so the mark must last as long as the order does.
  EXPECT_EQ(t->cilxs, 1);
  EXPECT_EQ(kinds(f), "j");
  EXPECT_EQ(view.count("AddHint 10000"), 1u);
  EXPECT_EQ(view.count("flash " + std::to_string(f->cislo) + " 1000"), 1u);
  ASSERT_EQ(g_hints.size(), 1u);
  EXPECT_EQ(g_hints[0].second, 3000);
  // The retry after the wait says nothing again.
  f->activity = act_none;
  view.clear();
  production_task(*f);
  EXPECT_EQ(f->activity, act_wait_material);
  EXPECT_FALSE(view.has("AddHint"));
  EXPECT_EQ(g_hints.size(), 1u);
  // 'x' while waiting drops every task.
  give(f, 'x');
  // give appends, so the new task stands behind the waiting order. The first task is turned into
  // 'x' by hand, because the step looks at the front of the queue.
  f->ukol->druh = 'x';
  work_activity_step(*f);
  EXPECT_EQ(f->activity, act_none);
  EXPECT_EQ(f->ukol, nullptr);
}

TEST_F(Production, SkirmishLimitDropsTheOrderWithTheLimitHint) {
  TKQBuilding* f = make_building(14, 10, kFactory);
  fill_stock(100, 50, 50);
  Multiplayer = true;
  skirmish = true;
  struct Case {
    std::int32_t control, text;
  } cases[] = {{controler_computer, 411}, {controler_radar, 413}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const std::int32_t limit = Get_max_vehicles(1, c.control);
    // Both counters are set to the limit, whichever of them the control at hand uses. The limit
    // may be negative: its size is the number allowed, and the sign only picks the second wording
    // of the message.
    MikroParams[1].Computers = MikroParams[1].RemoteVehicles = std::abs(limit);
    view.clear();
    give(f, 'j', car_p1(), car_p2(c.control));
    production_task(*f);
    EXPECT_EQ(f->activity, act_none);
    EXPECT_EQ(f->ukol, nullptr);
    // The limit is checked before anything is paid, so a dropped order costs nothing.
    EXPECT_EQ(stock().mats, (parray<std::int32_t, 1, 3>{{100, 50, 50}}));
    const std::int32_t text = limit < 0 ? c.text + 1 : c.text;
    EXPECT_EQ(view.calls, std::vector<std::string>{"show_text " + std::to_string(text) + " " +
                                                   std::to_string(std::abs(limit)) + " 10000 5000"});
  }
  // Below the limit the order goes ahead.
  MikroParams[1].Computers = 0;
  give(f, 'j', car_p1(), car_p2());
  production_task(*f);
  // RemoteVehicles still stands at its limit here, so a computer-driven car is held only against
  // Computers.
  EXPECT_EQ(f->activity, act_factory_construct);
}

TEST_F(Production, WeaponChangeRequestQueuesAtTheFactoryAndWaits) {
  TKQBuilding* f = make_building(14, 10, kFactory);
  TKQBuilding* turret = make_building(18, 10, create_test::kBunker);
  fill_stock(100, 50, 50);
  // The weapon sits in the upper part of param2, as in a car order. With param1 0 there is no
  // chassis, which marks the later factory order as a weapon change.
  tukol* w = give(turret, 'W', 0, kGun * 256);
  w->cilobj = f;
  production_task(*turret);
  EXPECT_EQ(turret->activity, act_weapon_change_wait);
  EXPECT_EQ(turret->cilcinnosti, f);
  EXPECT_EQ(turret->nfazi, 35);
  EXPECT_EQ(kinds(turret), "");
  // The request has moved: the turret's 'W' is gone and the factory has a 'j' that points back at
  // the turret through cilobj. The two now depend on each other until the gun is fitted or the
  // change is cancelled.
  ASSERT_EQ(kinds(f), "j");
  EXPECT_EQ(f->ukol->cilobj, turret);

  production_task(*f);  // the factory fits the gun: the weapon's price only
  EXPECT_EQ(f->activity, act_factory_construct);
  EXPECT_EQ(f->cilcinnosti, turret);
  // Only the gun's own time counts, 1 * 20 + 1 = 21, and only its 6, 2 and 4 are paid.
  EXPECT_EQ(f->nfazi, 1 * 20 + 1);
  EXPECT_EQ(stock().mats, (parray<std::int32_t, 1, 3>{{94, 48, 46}}));
  EXPECT_TRUE(events.has({script::SE_VehicleConstructionStarted, f->cislo, 0, 0, 0, kGun}));

  f->faze = 12;
  work_activity_step(*turret);  // the waiting unit mirrors the work
  EXPECT_EQ(turret->faze, 12);
  EXPECT_EQ(turret->nfazi, f->nfazi);

  f->faze = f->nfazi;
  // Closing on the factory ends both sides of the job: the factory goes idle, and the turret gets
  // the gun and stops waiting.
  ASSERT_EQ(work_activity_closing(*f), WorkStep::done);
  EXPECT_EQ(f->activity, act_none);
  EXPECT_EQ(turret->activity, act_none);
  EXPECT_EQ(turret->zbran, kGun);
  EXPECT_TRUE(events.has({script::SE_WeaponPlaced, turret->cislo, f->cislo}));

  // Without a factory of its base the request only tells the side.
  g_hints.clear();
  // Base 0 means the turret belongs to no base, so there is no factory to ask. The request is
  // dropped with one hint and does not leave the turret waiting.
  turret->base = 0;
  give(turret, 'W', 0, kGun * 256);
  production_task(*turret);
  EXPECT_EQ(turret->activity, act_none);
  EXPECT_EQ(kinds(turret), "");
  ASSERT_EQ(g_hints.size(), 1u);
  EXPECT_EQ(g_hints[0].second, 3000);
}

TEST_F(Production, WeaponOutsideTheTableIsNeitherMadeNorFitted) {
  TKQBuilding* f = make_building(14, 10, kFactory);
  TKQBuilding* turret = make_building(18, 10, create_test::kBunker);
  const auto armed = turret->zbran;
  // All three numbers lie past the end of the weapon table, so using one as an index would read
  // outside it.
  for (const std::int32_t weapon : {201, 255, 4000}) {
    SCOPED_TRACE(weapon);
    fill_stock(100, 50, 50);
    // A weapon change: the request reaches the factory, which refuses it.
    tukol* w = give(turret, 'W', 0, weapon * 256);
    w->cilobj = f;
    production_task(*turret);
    ASSERT_EQ(kinds(f), "j");
    production_task(*f);
    if (f->activity == act_factory_construct) {  // without the refusal: fit it
      f->faze = f->nfazi;
      work_activity_closing(*f);
    }
    EXPECT_EQ(kinds(f), "");
    EXPECT_EQ(f->activity, act_none);
    // With the order refused, the turret finds no factory working for it and must leave its wait
    // by itself; otherwise it would stand waiting for ever.
    work_activity_step(*turret);
    EXPECT_EQ(turret->activity, act_none);
    EXPECT_EQ(turret->zbran, armed);
    // A vehicle with that weapon.
    give(f, 'j', car_p1(), car_p2() % 256 + weapon * 256);
    // Keeps the control in the low byte and replaces only the weapon, so the order fails because
    // of the weapon alone.
    production_task(*f);
    EXPECT_EQ(kinds(f), "");
    EXPECT_EQ(f->activity, act_none);
    // Neither the weapon change nor the vehicle order may have touched the stock, since both are
    // refused before payment.
    EXPECT_EQ(stock().mats, (parray<std::int32_t, 1, 3>{{100, 50, 50}}));
  }
}

// ---- Cancelling and pausing production ---------------------------------------------------

TEST_F(Production, CancelAtHalfProductionRefundsThreeQuartersAndTheOilInFull) {
  TKQBuilding* f = make_building(14, 10, kFactory);
  fill_stock(0, 0, 0);
  f->activity = act_factory_construct;
  f->crchassis = create_test::kCar;
  f->crengine = kSolar;
  f->crcontrol = kComputer;
  // Without a weapon only the chassis price of 40, 10 and 20 comes into the refund.
  f->crweapon = 0;
  f->nfazi = 100;
  f->faze = 50;
  // The cancel task is read by the next step, which pays back and returns to idle at once. Nothing
  // was paid in this test, so the stock afterwards is the refund alone.
  give(f, 'x');
  EXPECT_EQ(work_activity_step(*f), WorkStep::done);
  // 40 and 20 at 1 - 0.5 x 0.5 = 75 %; the oil back whole.
  EXPECT_EQ(stock().mats, (parray<std::int32_t, 1, 3>{{30, 10, 15}}));
  EXPECT_EQ(f->activity, act_none);
  EXPECT_EQ(f->faze, 1);
  EXPECT_EQ(f->ukol, nullptr);
}

// A job without a chassis makes sense only while some unit waits for its weapon. Each step
// therefore checks that the unit is there and still in the waiting activity, and cancels the job
// if not.
TEST_F(Production, ProductionCancelsItselfWhenItsWaitingUnitIsGone) {
  TKQBuilding* f = make_building(14, 10, kFactory);
  TKQBuilding* turret = make_building(18, 10, create_test::kBunker);
  fill_stock(0, 0, 0);
  struct Case {
    const char* what;
    TKQUnit* waiting;
    std::int32_t waiting_activity;
    bool cancelled;
  } cases[] = {
      {"the unit still waits", turret, act_weapon_change_wait, false},
      {"the unit stopped waiting", turret, act_none, true},
      {"no unit and no chassis", nullptr, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f->activity = act_factory_construct;
    f->crchassis = 0;
    f->crweapon = kGun;
    f->nfazi = 100;
    // At phase 0 the loss is 0.5 x 0, so the refund is the whole 6, 2 and 4.
    f->faze = 0;
    f->cilcinnosti = c.waiting;
    turret->activity = c.waiting_activity;
    fill_stock(0, 0, 0);
    work_activity_step(*f);
    EXPECT_EQ(f->activity, c.cancelled ? act_none : act_factory_construct);
    // Nothing done yet: the weapon's whole price comes back.
    EXPECT_EQ(stock().mats, c.cancelled ? (parray<std::int32_t, 1, 3>{{6, 2, 4}}) : (parray<std::int32_t, 1, 3>{}));
  }
}

// The same task '_' both pauses and resumes, depending on the current activity. The phase must
// come through unchanged either way.
TEST_F(Production, PauseKeepsTheProgressAndResumes) {
  TKQBuilding* f = make_building(14, 10, kFactory);
  f->activity = act_factory_construct;
  f->crchassis = create_test::kCar;
  f->nfazi = 100;
  f->faze = 40;
  give(f, '_');
  work_activity_step(*f);
  EXPECT_EQ(f->activity, act_stand_by);
  EXPECT_EQ(f->faze, 40);
  EXPECT_EQ(f->ukol, nullptr);
  for (int i = 0; i < 5; ++i) work_activity_step(*f);
  EXPECT_EQ(f->faze, 40);
  give(f, '_');
  work_activity_step(*f);
  EXPECT_EQ(f->activity, act_factory_construct);
  EXPECT_EQ(f->faze, 40);
}

// ---- Research ------------------------------------------------------------------------------

TEST_F(Production, LabWithExtensions11And13OffersOnlyTheirKindsAndTheBasicOne) {
  TKQBuilding* lab = make_building(14, 10, create_test::kLab);
  // druh1 and druh2 hold building types, here 18 and 19, while a technology names a kind of
  // laboratory, 11 or 13. The lookup from type to kind is part of what is checked; kind 9 is open
  // to the laboratory in any case.
  lab->druh1 = kExt11;
  lab->druh2 = kExt13;
  struct Case {
    std::uint8_t lab_kind;
    bool starts;
  } cases[] = {{9, true}, {10, false}, {11, true}, {12, false}, {13, true}, {15, false}};
  std::int32_t t = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.lab_kind));
    // Each case takes a new technology number, starting at 101, so research begun in one case
    // cannot affect the next.
    tech(++t, c.lab_kind);
    lab->activity = act_none;
    events.clear();
    give(lab, 'i', t);
    production_task(*lab);
    EXPECT_EQ(lab->ukol, nullptr);
    EXPECT_EQ(lab->activity, c.starts ? act_research : act_none);
    EXPECT_EQ(events.has({script::SE_ResearchStarted, t, lab->cislo}), c.starts);
    if (c.starts) {
      EXPECT_EQ(lab->research, t);
      // A technology's time counts 50 phases a unit, so 4 gives 200.
      EXPECT_EQ(lab->nfazi, 4 * 50);
      EXPECT_EQ(lab->faze, 1);
    }
  }
}

// An order whose prerequisite is not yet known is dropped, not kept for later. It has to be given
// again once technology 120 is known to side 1.
TEST_F(Production, ResearchNeedsItsPrerequisites) {
  TKQBuilding* lab = make_building(14, 10, create_test::kLab);
  tech(120, 9);
  tech(121, 9, 4, 120);
  give(lab, 'i', 121);
  production_task(*lab);
  EXPECT_EQ(lab->activity, act_none);
  techs[120][1].res = true;
  give(lab, 'i', 121);
  production_task(*lab);
  EXPECT_EQ(lab->activity, act_research);
}

TEST_F(Production, ResearchResumedAfterAPauseContinuesFromTheStoredProgress) {
  TKQBuilding* lab = make_building(14, 10, create_test::kLab);
  TKQHuman* s = occupant(lab, kScientist);
  tech(130, 9);
  give(lab, 'i', 130);
  production_task(*lab);
  ASSERT_EQ(lab->activity, act_research);
  // The scientist adds to the research only at his phase 20, so setting it makes exactly the next
  // step count.
  s->faze = 20;
  work_activity_step(*lab);
  const std::int32_t after_one = lab->faze;
  EXPECT_GT(after_one, 1);
  // Progress is kept with the side's technology and not just in the laboratory's phase, which is
  // why it survives a pause or a cancelled order.
  EXPECT_EQ(techs[130][1].progress, after_one);

  s->faze = 0;  // he works again only at his phase 20
  give(lab, '_');
  work_activity_step(*lab);
  EXPECT_EQ(lab->activity, act_stand_by);
  lab->faze = 0;  // whatever the phase shows, the pause shows the stored progress
  work_activity_step(*lab);
  EXPECT_EQ(lab->faze, after_one);

  give(lab, '_');
  work_activity_step(*lab);
  EXPECT_EQ(lab->activity, act_research);
  s->faze = 20;
  work_activity_step(*lab);
  // Research starts at phase 1, so two equal gains end at 2 * after_one - 1. If one gain leads
  // from 1 to 6, the second leads to 11.
  EXPECT_EQ(lab->faze, 2 * after_one - 1);

  // Cancelled and ordered again, it starts where it stopped.
  s->faze = 0;
  give(lab, 'x');
  work_activity_step(*lab);
  EXPECT_EQ(lab->activity, act_none);
  EXPECT_TRUE(events.has({script::SE_ResearchCancel, 130, lab->cislo}));
  // The new order begins from the stored progress and not from phase 1, so cancelling loses no
  // work.
  give(lab, 'i', 130);
  production_task(*lab);
  EXPECT_EQ(lab->faze, 2 * after_one - 1);
}

TEST_F(Production, CompletedResearchIsLearntOnce) {
  TKQBuilding* lab = make_building(14, 10, create_test::kLab);
  TKQHuman* s = occupant(lab, kScientist);
  // The occupant has a task of his own, which must be gone once the research completes.
  give(s, '[');
  tech(140, 9, 1);
  give(lab, 'i', 140);
  production_task(*lab);
  // Skips the work: closing expects the phase to have reached nfazi.
  lab->faze = lab->nfazi;
  ASSERT_EQ(work_activity_closing(*lab), WorkStep::done);
  EXPECT_TRUE(techs[140][1].res);
  EXPECT_FALSE(techs[140][1].def);
  EXPECT_EQ(lab->activity, act_none);
  EXPECT_EQ(s->ukol, nullptr);
  EXPECT_EQ(events.count(script::SE_ResearchComplete), 1u);
  EXPECT_EQ(view.count("flash " + std::to_string(lab->cislo) + " 1000"), 1u);
  // A laboratory finishing what the side already knows announces nothing.
  give(lab, 'i', 140);
  production_task(*lab);
  lab->faze = lab->nfazi;
  work_activity_closing(*lab);
  EXPECT_EQ(events.count(script::SE_ResearchComplete), 1u);
}

// ---- Mines and power plants ----------------------------------------------------------------

TEST_F(Production, MinesAddTheirMaterialEachCycle) {
  struct Case {
    std::int32_t type;
    parray<std::int32_t, 1, 3> after;
  } cases[] = {{create_test::kOilMine, {{0, 1, 0}}}, {create_test::kVevMine, {{0, 0, 1}}}};
  std::int32_t y = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // y is raised before it is used, so each mine stands on a fresh place, at 14 and then at 18.
    TKQBuilding* m = make_building(14, y += 4, c.type);
    ASSERT_EQ(m->base, 1);
    fill_stock(0, 0, 0);
    m->activity = act_mine;
    m->faze = 1;
    // A short cycle: the first step goes from phase 1 to 2 and yields nothing; the second
    // completes the cycle, adds one unit of material and starts again at phase 1.
    m->nfazi = 3;
    work_activity_step(*m);
    EXPECT_EQ(stock().mats, (parray<std::int32_t, 1, 3>{}));
    work_activity_step(*m);
    EXPECT_EQ(m->faze, 1);
    EXPECT_EQ(stock().mats, c.after);
  }
}

TEST_F(Production, MineWithoutBaseStopsAndRestartsWithOne) {
  TKQBuilding* m = make_building(14, 10, create_test::kOilMine);
  // Base 0 leaves the mine nowhere to deliver. The loss shows at the end of the cycle, and the
  // mine then looks again on each step until it has a base.
  m->base = 0;
  m->activity = act_mine;
  m->faze = 2;
  m->nfazi = 3;
  work_activity_step(*m);
  EXPECT_EQ(m->activity, act_no_material);
  for (int i = 0; i < 3; ++i) work_activity_step(*m);
  EXPECT_EQ(m->activity, act_no_material);
  m->base = 1;
  work_activity_step(*m);
  EXPECT_EQ(m->activity, act_mine);
  EXPECT_EQ(m->faze, 1);
}

TEST_F(Production, OilPlantWithoutOilStopsAndSolarPlantNeverBurnsOil) {
  struct Case {
    const char* what;
    std::int32_t type, oil;
    std::int32_t activity, oil_after;
  } cases[] = {
      {"oil plant burns one oil", kOilPlant, 5, act_make_power, 4},
      {"oil plant without oil stops", kOilPlant, 0, act_no_material, 0},
      {"solar plant never burns", kSolarPlant, 5, act_make_power, 5},
      {"solar plant runs without oil", kSolarPlant, 0, act_make_power, 0},
  };
  std::int32_t y = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKQBuilding* p = make_building(14, y += 3, c.type);
    // The stock is set anew for each case, as all the plants draw on the same base.
    fill_stock(0, c.oil, 0);
    p->activity = act_make_power;
    p->faze = 1;
    p->nfazi = 10;
    work_activity_step(*p);  // phase 2
    EXPECT_EQ(p->activity, c.activity);
    EXPECT_EQ(stock().mats[mat_oil], c.oil_after);
    for (int i = 0; i < 20; ++i) work_activity_step(*p);
    // The first step reaches phase 2 and burns one oil. Twenty more steps pass that phase twice
    // again, so the running oil plant goes from 4 to 2.
    EXPECT_EQ(stock().mats[mat_oil], c.activity == act_make_power && c.type == kOilPlant ? 2 : c.oil_after);
  }
  // A stopped oil plant starts again once its base has oil.
  TKQBuilding* p = make_building(14, 30, kOilPlant);
  fill_stock(0, 0, 0);
  // The stopped state is not final: the plant tests the stock on each step and starts by itself
  // when there is oil.
  p->activity = act_no_material;
  work_activity_step(*p);
  EXPECT_EQ(p->activity, act_no_material);
  fill_stock(0, 1, 0);
  work_activity_step(*p);
  EXPECT_EQ(p->activity, act_make_power);
}

// WorkStep::other tells the caller that nothing was done here and that the activity is still to be
// handled. An idle human is passed on as well, while an idle building is dealt with here.
TEST_F(Production, StepsOfOtherActivitiesAreLeftToTheUnitStep) {
  TKQHuman* h = make_human(20, 20);
  TKQBuilding* b = make_building(14, 10, kBarracks);
  for (std::int32_t a : {1, 9, 14, 19, 25, 32, 45}) {
    h->activity = a;
    b->activity = a;
    EXPECT_EQ(work_activity_step(*h), WorkStep::other) << a;
    EXPECT_EQ(work_activity_closing(*h), WorkStep::other) << a;
    EXPECT_EQ(work_activity_closing(*b), WorkStep::other) << a;
  }
  h->activity = act_none;
  EXPECT_EQ(work_activity_step(*h), WorkStep::other);  // only a building's idle step is here
  b->activity = act_none;
  EXPECT_EQ(work_activity_step(*b), WorkStep::done);
}

// ---- Construction, upgrades, rebuilding, bases ---------------------------------------------

TEST_F(Production, FinishedConstructionStartsWhatTheBuildingDoes) {
  // Any value other than the -1 of SetUp marks the type as the result of an upgrade. That selects
  // hint 454 and the upgrade event in place of 453 and the building event.
  defbuildings.buildings[create_test::kUpgradeTarget].upgraded_from = 5;
  struct Case {
    const char* what;
    std::int32_t type, health;
    std::int32_t activity, suspend;
    std::int32_t hint, event;  // 0: none
  } cases[] = {
      {"a factory is ready", kFactory, 1000, act_none, 0, 453, script::SE_BuildingComplete},
      {"an upgrade is announced as such", create_test::kUpgradeTarget, 1000, act_none, 0, 454,
       script::SE_UpgradeComplete},
      {"a mine starts mining", create_test::kOilMine, 1000, act_mine, 0, 453, script::SE_BuildingComplete},
      {"a damaged power plant stops", kOilPlant, 200, act_suspend, act_make_power, 453, script::SE_BuildingComplete},
      {"a behemoth site goes on to the behemoth", kBehemothSite, 1000, act_behemoth_done, 0, 0, 0},
  };
  std::int32_t y = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKQBuilding* b = make_building(14, y += 3, c.type);
    ASSERT_EQ(b->base, 1);
    b->activity = act_build;
    b->faze = b->nfazi = 50;
    // While under construction a building has a lower maximum. Closing raises it to 1000, and the
    // plant's 200 health is then low enough to suspend it.
    b->maxhealth = 300;
    b->health = c.health;
    g_hints.clear();
    events.clear();
    view.clear();
    ASSERT_EQ(work_activity_closing(*b), WorkStep::done);
    EXPECT_EQ(b->maxhealth, 1000);
    EXPECT_EQ(b->activity, c.activity);
    // suspend keeps the activity the building would have begun, so the damaged plant has
    // act_make_power stored there while it stands still.
    EXPECT_EQ(b->suspend, c.suspend);
    EXPECT_TRUE(view.has("flash " + std::to_string(b->cislo) + " 1000"));
    if (c.hint != 0) {
      ASSERT_EQ(g_hints.size(), 1u);
      EXPECT_EQ(g_hints[0], std::make_pair(foundation::LangGetString(c.hint), 1500));
      EXPECT_TRUE(events.has({c.event, b->cislo}));
    } else {
      EXPECT_TRUE(g_hints.empty());
      // The behemoth site is only a stage on the way to the vehicle, so its completion is neither
      // hinted nor raised as an event.
      EXPECT_TRUE(events.raised.empty());
    }
  }
}

TEST_F(Production, BuilderMovesInWhenTheConstructionIsDoneAndLeaves) {
  TKQBuilding* b = make_building(14, 10, kBarracks);
  TKQHuman* h = make_human(20, 20);
  // During construction the builder is off the map and known only through zednik. Closing must
  // hand him over to the occupants before that link is cleared, or he would be nowhere.
  remove_unit(h, 1);
  b->zednik = h;
  b->activity = act_build;
  b->faze = b->nfazi = 10;
  work_activity_closing(*b);
  EXPECT_EQ(b->zednik, nullptr);
  ASSERT_EQ(b->nuvnitr, 1);
  EXPECT_EQ(b->uvnitr[1], h);
  EXPECT_EQ(h->jeuvnitr, b);
  // He gets the task to leave at once, so he does not remain inside the new barracks.
  EXPECT_EQ(kinds(h), "u");
}

TEST_F(Production, UpgradeIsPaidAndBuiltAgain) {
  // This is a kind and not a table index. The type to build is the one with this kind that the
  // building's nation has, here kUpgradeTarget.
  defbuildings.buildings[create_test::kUpgradeSource].upgraded_to = 31;
  defbuildings.buildings[create_test::kUpgradeTarget].material = {{30, 0, 0}};
  defbuildings.buildings[create_test::kUpgradeTarget].time = 7;
  TKQBuilding* b = make_building(14, 10, create_test::kUpgradeSource);
  // Ten crates are fewer than the 30 needed. Unlike a vehicle order, an upgrade that cannot be
  // paid is dropped with a hint and does not wait.
  fill_stock(10, 0, 0);
  give(b, 'b');
  production_task(*b);
  EXPECT_EQ(b->druh, create_test::kUpgradeSource);
  EXPECT_EQ(view.count("AddHint 10000"), 1u);
  EXPECT_EQ(kinds(b), "");

  fill_stock(40, 0, 0);
  give(b, 'b');
  production_task(*b);
  EXPECT_EQ(b->druh, create_test::kUpgradeTarget);
  EXPECT_EQ(b->activity, act_build);
  EXPECT_EQ(b->faze, 0);
  // Building time counts 20 phases a unit, so 7 gives 140. The building keeps its place and
  // changes its type, then goes through construction again from phase 0.
  EXPECT_EQ(b->nfazi, 7 * 20);
  EXPECT_EQ(b->zavazeni, 4);
  EXPECT_EQ(stock().mats[1], 10);
  EXPECT_EQ(kinds(b), "");
}

// The target type must be looked up before anything is paid or changed. For a laboratory extension
// the wanted kind comes in param1, for other buildings from upgraded_to.
TEST_F(Production, UpgradeToAKindTheNationLacksIsDroppedAndChangesNothing) {
  defbuildings.buildings[create_test::kUpgradeTarget].material = {{30, 0, 0}};
  struct Case {
    const char* what;
    std::int32_t type, upgraded_to, param1;
  } cases[] = {
      {"laboratory extension of a kind nobody has", create_test::kLab, 7, 15},
      {"laboratory extension 'none'", create_test::kLab, 7, 255},
      {"laboratory whose next kind the nation lacks", create_test::kLab, 8, 11},
      {"building whose next kind the nation lacks", create_test::kUpgradeSource, 36, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    defbuildings.buildings[std::size_t(c.type)].upgraded_to = c.upgraded_to;
    TKQBuilding* b = make_building(14, 10, c.type);
    fill_stock(100, 0, 0);
    // The state before the order is kept, so that the test can show an impossible order leaves
    // type, extensions and activity as they were.
    const std::int32_t activity = b->activity;
    const std::uint8_t ext1 = b->druh1, ext2 = b->druh2;
    give(b, 'b', c.param1);
    production_task(*b);
    EXPECT_EQ(kinds(b), "");
    EXPECT_EQ(b->druh, c.type);
    EXPECT_EQ(b->druh1, ext1);
    EXPECT_EQ(b->druh2, ext2);
    EXPECT_EQ(b->activity, activity);
    EXPECT_EQ(stock().mats[1], 100);
    TKQUnit* gone = b;
    // Frees (14, 10), where the next case builds again.
    destroy_unit(gone, false, true);
  }
}

TEST_F(Production, RebuildIntoAKindTheNationLacksIsDroppedAndChangesNothing) {
  defbuildings.buildings[kTurret].nation = 2;  // nation 1 has no building of kind 33
  TKQBuilding* b = make_building(14, 10, create_test::kBunker);
  TKQHuman* h = occupant(b, create_test::kSoldier);
  fill_stock(100, 0, 0);
  const std::int32_t activity = b->activity;
  // The target is checked before the occupants are asked to leave; otherwise the soldier would be
  // sent out for a rebuild that cannot happen.
  give(b, '3');
  production_task(*b);
  EXPECT_EQ(kinds(b), "");
  EXPECT_EQ(kinds(h), "");  // nobody is sent out
  EXPECT_EQ(b->druh, create_test::kBunker);
  EXPECT_EQ(b->activity, activity);
  EXPECT_EQ(stock().mats[1], 100);
}

TEST_F(Production, RebuildWaitsForTheOccupantsThenPaysLessTheDismantling) {
  defbuildings.buildings[create_test::kBunker].material = {{20, 0, 0}};
  defbuildings.buildings[kTurret].material = {{50, 0, 0}};
  defbuildings.buildings[kTurret].time = 5;
  TKQBuilding* b = make_building(14, 10, create_test::kBunker);
  TKQHuman* h = occupant(b, create_test::kSoldier);
  // The new building costs 50 and only 45 are in stock. The rebuild can be paid only because the
  // value of the old building is taken off the price first.
  fill_stock(45, 0, 0);
  give(b, '3');
  production_task(*b);
  // While someone is inside, the task stays in the queue and is tried again on each call. The
  // occupant gets a single 'u', however often that happens.
  EXPECT_EQ(kinds(b), "3");
  EXPECT_EQ(kinds(h), "u");
  production_task(*b);
  EXPECT_EQ(kinds(h), "u");  // asked once

  // Plays the soldier's departure by hand, clearing both the building's slot and count and his own
  // link.
  b->uvnitr[1] = nullptr;
  b->nuvnitr = 0;
  h->jeuvnitr = nullptr;
  world::TMaterial back{};
  // Has to be worked out while the building is still the bunker, since the rebuild changes its
  // type and health.
  GetMaterialFromDismantlement(*b, back, RebuildRatio);
  production_task(*b);
  EXPECT_EQ(kinds(b), "");
  EXPECT_EQ(b->druh, kTurret);
  EXPECT_EQ(b->activity, act_build);
  EXPECT_EQ(b->faze, 1);
  EXPECT_EQ(b->nfazi, 5 * 20);
  // The rebuilt building begins almost from nothing, with both health and its maximum at 1.
  EXPECT_EQ(b->health, 1);
  EXPECT_EQ(b->maxhealth, 1);
  EXPECT_EQ(stock().mats[1], 45 - (50 - back[1]));
}

TEST_F(Production, DepotTakesOverABuildingWithinItsReach) {
  // Set before the second depot is made, so that it founds base 2. The factory was made without it
  // and belongs to base 1.
  sepbases = true;
  TKQBuilding* f = make_building(16, 10, kFactory);
  TKQBuilding* depot2 = make_building(22, 10, create_test::kDepot);
  ASSERT_EQ(f->base, 1);
  ASSERT_EQ(depot2->base, 2);
  // The task is given to the depot that takes over, and cilobj names the building to take. Given
  // to a factory, as further down, it changes nothing.
  give(depot2, ']')->cilobj = f;
  production_task(*depot2);
  EXPECT_EQ(f->base, 2);
  EXPECT_EQ(kinds(depot2), "");
  // Only a base's depot hands out buildings.
  give(f, ']')->cilobj = depot;
  production_task(*f);
  EXPECT_EQ(depot->base, 1);
  sepbases = false;
}

// ---- Idle buildings, waiting, recycling, the behemoth ------------------------------------

TEST_F(Production, IdleMineStartsMiningAndBarracksTrainOnTheirPhase) {
  TKQBuilding* m = make_building(14, 10, create_test::kOilMine);
  m->activity = act_none;
  // An idle mine needs no order: its first step starts mining, with the cycle length taken from
  // get_building_running_rate.
  work_activity_step(*m);
  EXPECT_EQ(m->activity, act_mine);
  EXPECT_EQ(m->nfazi, get_building_running_rate(*m));
  EXPECT_EQ(m->zavazeni, 4);

  skirmish = true;
  TKQBuilding* b = make_building(14, 14, kBarracks);
  TKQHuman* h = occupant(b, create_test::kSoldier);
  h->experiences[1] = 0;
  h->limits[1] = -1;
  // Occupants train when phase and unit number together make a multiple of 25. For number 7 this
  // gives phase 19, and 26 is no multiple; one less gives 18 and 25, and he gains experience.
  h->faze = 25 - h->cislo % 25 + 1;
  work_activity_step(*b);
  EXPECT_EQ(h->experiences[1], 0);
  h->faze -= 1;
  work_activity_step(*b);
  EXPECT_GT(h->experiences[1], 0);
}

TEST_F(Production, FinishedVehicleTriesToDriveOutEveryTenthTick) {
  TKQBuilding* f = make_building(20, 12, kFactory);
  f->smer = 3;
  f->activity = act_factory_inside;
  f->crchassis = create_test::kCar;
  f->crengine = kSolar;
  f->crcontrol = kComputer;
  f->crweapon = kGun;
  f->faze = 1;
  f->nfazi = 105;
  const std::int32_t units = njednotek;
  // Ticks 1001 to 1009 make nine steps, which only move the phase from 1 to 10. At tick 1010 the
  // factory tries to let the vehicle out.
  tick = 1001;
  for (; tick % 10 != 0; ++tick) work_activity_step(*f);
  EXPECT_EQ(njednotek, units);
  EXPECT_EQ(f->faze, 10);
  work_activity_step(*f);
  EXPECT_EQ(njednotek, units + 1);
  // Once the vehicle is out, the phase jumps to the end so that closing can free the factory.
  // Without that it would count on to 105.
  EXPECT_EQ(f->faze, f->nfazi);
  ASSERT_EQ(work_activity_closing(*f), WorkStep::done);
  EXPECT_EQ(f->activity, act_none);
}

TEST_F(Production, WaitingUnitCancelsItsWeaponChange) {
  TKQBuilding* f = make_building(14, 10, kFactory);
  TKQBuilding* turret = make_building(18, 10, create_test::kBunker);
  give(turret, 'W', 0, kGun * 256)->cilobj = f;
  production_task(*turret);
  // From here on the factory's order and the turret's wait belong together, so cancelling must
  // remove both.
  ASSERT_EQ(kinds(f), "j");
  work_activity_step(*turret);
  EXPECT_EQ(turret->activity, act_weapon_change_wait);  // the factory still holds its order
  give(turret, 'x');
  work_activity_step(*turret);
  EXPECT_EQ(turret->activity, act_none);
  // The order was not yet begun, so it is simply taken out of the factory's queue. Left there, it
  // would have the factory start on a gun nobody waits for.
  EXPECT_EQ(kinds(f), "");
  EXPECT_EQ(kinds(turret), "");
}

TEST_F(Production, RecyclerTakesTheVehicleAndPaysItsValue) {
  TKQBuilding* r = make_building(14, 10, kRecycler);
  TKQVehicle* v = make_vehicle(20, 20);
  v->motor = motor_solarni;
  v->podvozek = create_test::kCar;
  v->zbran = kGun;
  fill_stock(0, 0, 0);
  v->activity = act_drive_in_recycler;
  // Driving in needs the recycler as the target and, in e_hx and e_hy, the hex to head for.
  v->cilcinnosti = r;
  v->nfazi = 10;
  v->faze = 7;
  v->e_hx = std::int16_t(r->xs);
  v->e_hy = std::int16_t(r->ys);
  // The first step only moves the vehicle on. The recycler must stay idle until the next step,
  // when the vehicle leaves the map and the recycler takes it over.
  EXPECT_EQ(work_activity_step(*v), WorkStep::rest_skipped);
  EXPECT_EQ(v->faze, 8);
  EXPECT_EQ(r->activity, act_none);
  work_activity_step(*v);
  EXPECT_EQ(v->activity, act_unplaced);
  EXPECT_EQ(unit_at(20, 20), nullptr);
  EXPECT_EQ(r->activity, act_recycle);
  EXPECT_EQ(r->cilcinnosti, v);
  EXPECT_EQ(r->nfazi, RecycleDelay);
  // Vanishing restarts until the recycler is done.
  v->faze = v->nfazi;
  // The vehicle has to exist until the recycler has finished, so its closing starts the same
  // activity again at phase 1 and does not destroy it.
  EXPECT_EQ(work_activity_closing(*v), WorkStep::done);
  EXPECT_EQ(v->activity, act_unplaced);
  EXPECT_EQ(v->faze, 1);

  // The number and the value are read now, because closing the recycler destroys the vehicle and v
  // must not be used after that.
  const std::int32_t n = v->cislo;
  world::TMaterial value{};
  GetMaterialFromRecycle(create_test::kCar, motor_solarni, v->controler, value, RecycleRatio, kGun);
  r->faze = r->nfazi;
  ASSERT_EQ(work_activity_closing(*r), WorkStep::done);
  EXPECT_EQ(jednotky[n], nullptr);
  EXPECT_EQ(stock().mats, (parray<std::int32_t, 1, 3>{{value[1], value[2], value[3]}}));
  EXPECT_EQ(events.count(script::SE_VehicleRecycled), 1u);
  EXPECT_EQ(r->activity, act_none);
}

TEST_F(Production, BehemothSiteBecomesABehemoth) {
  TKQBuilding* site = make_building(25, 15, kBehemothSite);
  site->activity = act_behemoth_done;
  // The step destroys the site, so its number is kept for the check that its slot is empty.
  const std::int32_t n = site->cislo;
  NoDestroyUnit = n;  // stepped now: destroyed all the same
  EXPECT_EQ(work_activity_step(*site), WorkStep::rest_skipped);
  NoDestroyUnit = 0;
  EXPECT_EQ(jednotky[n], nullptr);
  // The new vehicle stands on the hex of the site. It has to be looked up there, since the old
  // pointer is no longer valid.
  TKQVehicle* b = as_vehicle(unit_at(25, 15));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->podvozek, create_test::kBehemoth);
  EXPECT_EQ(b->activity, act_behemoth_start);
  EXPECT_EQ(b->nfazi, 35);
  EXPECT_TRUE(events.has({script::SE_BehemothConstructed, b->cislo}));
}

// ---- End to end through the game tick --------------------------------------------------------

class ProductionRun : public Production {
 protected:
  void SetUp() override {
    Production::SetUp();
    // In these tests the game tick calls the task and step functions, so they also cover the order
    // in which the tick does so.
    simulation::GameRunning = true;
  }
  // Ticks until the condition holds; false after `limit` ticks.
  template <class Cond>
  bool run_until(Cond cond, std::int32_t limit) {
    // The condition is tested before each tick, so one that already holds costs no time, and it is
    // tested once more after the last tick.
    for (std::int32_t i = 0; i < limit; ++i) {
      if (cond()) return true;
      zarn_testing::TestWorld::run(1);
    }
    return cond();
  }
};

TEST_F(ProductionRun, FactoryProducesAVehicleThatDrivesOut) {
  TKQBuilding* f = make_building(20, 12, kFactory);
  f->smer = 3;  // out of its front, away from the depot
  TKQHuman* m = occupant(f, kMechanic);
  // At this phase the mechanic is ready to contribute; without an occupant who works, the
  // production would not advance.
  m->faze = 20;
  fill_stock(100, 50, 50);
  give(f, 'j', car_p1(), car_p2());
  const std::int32_t units = njednotek, start_tick = tick;

  ASSERT_TRUE(run_until([&] { return f->activity == act_factory_construct; }, 3));
  EXPECT_EQ(stock().mats, (parray<std::int32_t, 1, 3>{{54, 38, 26}}));
  ASSERT_TRUE(run_until([&] { return f->activity == act_factory_inside; }, 2000));
  // 101 phases at 5 a time take at least 20 ticks. Finishing earlier would mean that work was
  // counted more than once.
  EXPECT_GE(tick - start_tick, 101 / 5);  // the mechanic adds 5 phases at a time
  EXPECT_GE(m->experiences[3], 1);
  // The way out is tried every tenth tick, so 20 ticks hold two tries.
  ASSERT_TRUE(run_until([&] { return njednotek > units; }, 20));
  // A new unit gets the last number in use, so it is found at njednotek.
  TKQVehicle* v = as_vehicle(jednotky[njednotek]);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->activity, act_drive_out);
  EXPECT_EQ(v->zbran, kGun);
  EXPECT_EQ(v->controler, kComputer);
  EXPECT_EQ(v->strana, 1);
  EXPECT_TRUE(events.has({script::SE_VehicleConstructed, v->cislo, f->cislo}));
  ASSERT_TRUE(run_until([&] { return f->activity == act_none; }, 3));
}

TEST_F(ProductionRun, CompletedResearchShowsItsUpgradeInTheUnitsParameters) {
  // Upgrade 30 (people's sight) 3 -> 7 with technology 48.
  defupgrades[upgr_HumanSight].values = {{3, 7, 7, 7}};
  // The second level depends on the technology researched below, so learning it lifts the value
  // from 3 to 7.
  defupgrades[upgr_HumanSight].tech = {{0, tech_Tech1, 0, 0}};
  defupgrades[upgr_HumanSight].uhp = true;
  nupgrades = 40;
  TKQHuman* soldier = make_human(30, 20);
  // Works out the sight with the technology still unknown. After the research the test does not
  // call this again: completing it must renew the soldier's parameters by itself.
  update_unit_parameters(*soldier);
  const std::int32_t before = soldier->dohled;

  TKQBuilding* lab = make_building(20, 12, create_test::kLab);
  TKQHuman* s = occupant(lab, kScientist);
  s->faze = 20;
  tech(tech_Tech1, 9, 1);
  give(lab, 'i', tech_Tech1);
  ASSERT_TRUE(run_until([&] { return lab->activity == act_research; }, 3));
  ASSERT_TRUE(run_until([&] { return techs[tech_Tech1][1].res; }, 3000));
  // Only the difference between the two levels is added, 7 - 3 = 4.
  EXPECT_EQ(soldier->dohled, before + 4);
  EXPECT_TRUE(events.has({script::SE_ResearchComplete, tech_Tech1, lab->cislo}));
  EXPECT_EQ(lab->activity, act_none);
}

}  // namespace
