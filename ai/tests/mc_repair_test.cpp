// The repair and withdraw commanders: severities, the schedule, the choice
// of workers, the withdrawal marks and their save blocks.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ai/tests/mc_lists.h"
#include "ai/umc.h"
#include "ai/umc_repair.h"
#include "ai/umc_withdraw.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/test_world.h"
#include "world/uareasel.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace {

using namespace ai;
using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

// Fixture shared by the repair and withdraw tests. It replaces the global building definitions and
// human classes with simple known ones and puts the old ones back afterwards. The tests then call
// the commanders directly with a slot number, or go through the built-in functions that create
// them.
class RepairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::usaveloadutils_reset();
    // Swapping moves the global definitions into the fixture without copying them, and TearDown
    // swaps them back.
    saved_buildings_.swap(world::defbuildings.buildings);
    world::defbuildings.buildings.clear();
    world::defbuildings.buildings.resize(40);
    // Building type k gets kind k, so a test can pass a constant such as `world::b_lab` as the
    // type and know that the building is of that kind.
    for (std::int32_t k = 0; k < 40; ++k) world::defbuildings.buildings[std::size_t(k)].kind = k;
    // Classes 1..4 are soldier, engineer, mechanic, scientist.
    for (std::int32_t c = 1; c <= 4; ++c) {
      saved_types_[std::size_t(c)] = world::defhumans.classes[c].class_type;
      world::defhumans.classes[c].class_type = c;
    }
  }
  void TearDown() override {
    // The commanders go first, while the building definitions and classes they were run with are
    // still in force.
    destroy_mcs();
    init_mc();
    world::defbuildings.buildings.swap(saved_buildings_);
    for (std::int32_t c = 1; c <= 4; ++c) world::defhumans.classes[c].class_type = saved_types_[std::size_t(c)];
    foundation::usaveloadutils_reset();
  }
  // An area of the map: the rectangle of hexes from (x, y), dx by dy.
  static std::int32_t area(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
    // Creates a selection of the wanted size, marks all its cells as chosen and registers it. The
    // name is made from the current number of areas plus one, so areas added one after another get
    // different names. The returned number is what the area options take.
    world::tselection* sel = world::create_selection(x, y, dx, dy);
    for (auto& b : sel->data) b = 1;
    return world::add_area("A" + std::to_string(world::nareas + 1), sel);
  }

  zarn_testing::TestWorld world_{40, 30};
  zarn_testing::RecordingEvents events_;
  std::vector<world::tdefbuilding> saved_buildings_;
  // Indexed by class number from 1 to 4; element 0 is unused.
  std::array<std::int32_t, 5> saved_types_{};
  Lists lists_;
};

// Creates a human and then sets the health, on a scale where 1000 is full. The default class 1 is
// a soldier under the fixture's class table, so a test that needs a healer asks for class 4.
TKQHuman* person(zarn_testing::TestWorld& w, std::uint8_t side, std::int32_t x, std::int32_t y, std::int32_t health,
                 std::uint8_t cls = 1) {
  TKQHuman* h = w.human(side, x, y, cls);
  h->health = health;
  return h;
}

// The expected values fall into three bands. Above 500 they match (1000 - health) * 2 / 3 + 1, so
// 700 gives 201. From 251 to 500 they match 1000 - health + 50, so 500 gives 550. From 250 down
// the slope doubles: 250 gives 1000 and 100 gives 1300.
TEST_F(RepairTest, HumanSeverityByHealthPlaceAndAttitude) {
  const std::int32_t heal = area(20, 20, 3, 3);
  struct Case {
    std::int32_t health;
    bool place_only;
    bool in_area;
    std::uint8_t side;
    std::int32_t expected;
  };
  const Case cases[] = {
      {1000, false, false, 1, 1},  {1001, false, false, 1, 0},  {700, false, false, 1, 201},
      {501, false, false, 1, 333}, {500, false, false, 1, 550}, {251, false, false, 1, 799},
      {250, false, false, 1, 1000}, {100, false, false, 1, 1300},
      {250, true, false, 1, 0},    // dying outside the healing area: not treated
      {250, true, true, 1, 1000},  {400, true, false, 1, 650},
      {400, false, false, 2, 0},   // an enemy is no patient
  };
  for (const Case& c : cases) {
    TMcRepair r;
    r.side = 1;
    r.hum_place = std::int16_t(heal);
    // With place_only a dying patient counts only inside the healing area. One with 400 health is
    // still treated outside it, as the case with the value 650 shows.
    r.place_only = c.place_only;
    // The area covers columns and rows 20 to 22, so (21, 21) lies inside and (5, 5) well outside.
    TKQHuman* h = c.in_area ? person(world_, c.side, 21, 21, c.health) : person(world_, c.side, 5, 5, c.health);
    EXPECT_EQ(zavaznost_h(r, *h), c.expected) << c.health << " " << c.place_only << " " << c.in_area;
  }
}

// For vehicles of the commander's own side the severity is the missing health down to 251, where
// it is 749. From 250 it jumps to 900 and then grows by two for each point lost, reaching 1380 at
// health 10.
TEST_F(RepairTest, VehicleSeverityAndCaptureOfEmptyEnemyVehicles) {
  struct Case {
    std::int32_t health;
    std::uint8_t side;
    std::uint8_t control;
    bool driver;
    bool place_only;
    std::int32_t expected;
  };
  const Case cases[] = {
      {1000, 1, 3, false, false, 0}, {600, 1, 3, false, false, 400}, {251, 1, 3, false, false, 749},
      {250, 1, 3, false, false, 900}, {10, 1, 3, false, false, 1380},
      {250, 1, 3, false, true, 0},    // dying outside the repair area with place_only
      {800, 2, 1, false, false, 500},  // an empty enemy vehicle can be captured
      {800, 2, 1, true, false, 0},   {800, 2, 3, false, false, 0},
  };
  for (const Case& c : cases) {
    TMcRepair r;
    r.side = 1;
    r.place_only = c.place_only;
    TKQVehicle* v = world_.vehicle(c.side, 3, 3);
    v->health = c.health;
    v->controler = c.control;
    // The driver is what separates two otherwise equal cases: an enemy vehicle with control 1 is
    // worth 500 while empty and 0 with somebody in it.
    if (c.driver) v->driver = world_.human(c.side);
    EXPECT_EQ(zavaznost_v(r, *v), c.expected) << c.health << " side " << int(c.side);
  }
}

// A laboratory at 600 gives 400, and a depot at the same health 800. The doubling also applies to
// the value 500 of an enemy building, which becomes 1000 for a depot, but not to a building under
// construction.
TEST_F(RepairTest, BuildingSeverityDoublesForDepotsAndForts) {
  struct Case {
    std::int32_t kind;
    std::int32_t health;
    std::uint8_t side;
    bool building;  // under construction
    std::int32_t expected;
  };
  const Case cases[] = {
      {world::b_lab, 1000, 1, false, 0},        {world::b_lab, 600, 1, false, 400},
      {world::b_depot, 600, 1, false, 800},     {world::b_warehouse, 200, 1, false, 2200},
      {world::b_fort, 900, 1, false, 200},      {world::b_lab, 250, 1, false, 1000},
      {world::b_lab, 900, 2, false, 500},       {world::b_depot, 900, 2, false, 1000},
      {world::b_depot, 400, 1, true, 200},  // (1000 - 400) div 3, not doubled
  };
  for (const Case& c : cases) {
    TMcRepair r;
    r.side = 1;
    TKQBuilding* b = world_.building(c.kind, c.side);
    b->health = c.health;
    b->maxhealth = 1000;
    // The activity is what marks the building as unfinished. Its missing health is then divided by
    // three: (1000 - 400) / 3 = 200.
    if (c.building) b->activity = world::act_build;
    EXPECT_EQ(zavaznost_b(r, *b), c.expected) << c.kind << " " << c.health;
  }
}

TEST_F(RepairTest, LoadPerWorker) {
  struct Case {
    std::int32_t total, workers, expected;
  };
  // A total of zero or less gives no load even with no workers, so it has to be tested before the
  // division. Work without any worker counts as 10000, which puts it ahead of work that already
  // has somebody. Otherwise the division drops the remainder: 901 / 3 = 300.
  for (const Case& c : {Case{0, 3, 0}, Case{-5, 0, 0}, Case{900, 0, 10000}, Case{900, 2, 450}, Case{901, 3, 300}})
    EXPECT_EQ(deleni(c.total, c.workers), c.expected) << c.total << "/" << c.workers;
}

TEST_F(RepairTest, ScheduleAddsWorkersWhereTheLoadIsHighest) {
  struct Case {
    const char* name;
    RepairSchedule in;
    // used: cranes, healers, mechanics, builders, humans
    std::array<std::int32_t, 5> used;
  };
  // Fills a schedule with the three severity totals and the numbers of workers at hand. Rozvrh
  // uses the same worker fields for its answer, so after the call they hold how many are used.
  // `lidi` limits healers, mechanics and builders together.
  auto sched = [](std::int32_t zh, std::int32_t zv, std::int32_t zb, std::int32_t cranes, std::int32_t doctors,
                  std::int32_t mechanics, std::int32_t builders, std::int32_t humans, bool extras) {
    RepairSchedule s;
    s.z_humans = zh;
    s.z_vehicles = zv;
    s.z_buildings = zb;
    s.jerabu = cranes;
    s.doktoru = doctors;
    s.mechaniku = mechanics;
    s.delniku = builders;
    s.lidi = humans;
    s.extras = extras;
    return s;
  };
  // For a total of 1000, one to five healers leave loads of 1000, 500, 333, 250 and 200. As 200 is
  // not yet below 200, a sixth is added, which gives 166. In the tie of 600 and 600 a healer is
  // chosen first, then a mechanic for the still unattended vehicles, and the next tie gives the
  // last human to the people again.
  const Case cases[] = {
      {"human total 400 without extras: nobody", sched(400, 0, 0, 0, 3, 0, 0, 3, false), {0, 0, 0, 0, 0}},
      {"human total 400 with extras: healers down to a load of 133", sched(400, 0, 0, 0, 3, 0, 0, 3, true), {0, 3, 0, 0, 3}},
      {"crane first, then both builders", sched(0, 0, 2000, 1, 0, 0, 2, 2, false), {1, 0, 0, 2, 2}},
      {"healers until the load is below 200", sched(1000, 0, 0, 0, 9, 0, 0, 9, false), {0, 6, 0, 0, 6}},
      {"all humans used: vehicles get no more", sched(2000, 2000, 0, 0, 2, 2, 0, 2, false), {0, 1, 1, 0, 2}},
      {"no mechanic: the vehicles wait", sched(0, 3000, 0, 0, 1, 0, 0, 1, false), {0, 0, 0, 0, 0}},
      {"a tie goes to the people", sched(600, 600, 0, 0, 3, 3, 0, 3, false), {0, 2, 1, 0, 3}},
      {"cranes count twice", sched(0, 0, 1500, 2, 0, 0, 0, 0, false), {2, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Works on a copy, because Rozvrh overwrites the counts it is given.
    RepairSchedule s = c.in;
    Rozvrh(s);
    EXPECT_EQ((std::array<std::int32_t, 5>{s.jerabu, s.doktoru, s.mechaniku, s.delniku, s.lidi}), c.used) << c.name;
  }
}

// The safety value is a set of bits. Bit 1 holds a unit back when it was shot itself a short while
// ago, bit 2 when a friend near it was, and bit 4 when an enemy is near. So 6 reacts to friends
// and enemies, and 3 ignores an enemy standing close by.
TEST_F(RepairTest, SafetyFlagsHoldBackUnitsThatCannotAct) {
  simulation::tick = 1000;
  struct Case {
    std::int8_t safety;
    std::int32_t shot_self, shot_friend;  // ticks ago, 0 never
    bool enemy_near;
    bool expected;
  };
  const Case cases[] = {
      {7, 0, 0, false, true},   {1, 100, 0, false, false}, {1, 175, 0, false, true},
      {6, 100, 0, false, false},  // the unit itself is a friend shot nearby
      {1, 0, 50, false, true},  {2, 0, 50, false, false},  {4, 0, 0, true, false},
      {3, 0, 0, true, true},
  };
  for (const Case& c : cases) {
    // Each case gets a world of its own, so that the friends and enemies of earlier cases cannot
    // influence the result.
    zarn_testing::TestWorld w(40, 30);
    // Set after the new world is made, since the shot times below are counted back from it: a shot
    // 100 ticks ago is stored as 900. At 175 ticks the shot no longer matters.
    simulation::tick = 1000;
    TMcRepair r;
    r.side = 1;
    r.safety = c.safety;
    TKQHuman* h = person(w, 1, 10, 10, 200);  // dying: not ready
    if (c.shot_self > 0) h->kdy_postrelil = simulation::tick - c.shot_self;
    TKQHuman* f = person(w, 1, 14, 10, 1000);
    if (c.shot_friend > 0) f->kdy_postrelil = simulation::tick - c.shot_friend;
    if (c.enemy_near) person(w, 2, 20, 10, 1000, 1);
    // Checks the premise of the test: at health 200 the unit cannot act for itself, which is the
    // situation the flags are meant for.
    EXPECT_FALSE(world::unit_ready(*h));
    EXPECT_EQ(Bezpecne(r, *h), c.expected) << int(c.safety) << " " << c.shot_self << " " << c.shot_friend;
  }
}

TEST_F(RepairTest, OptionsOfTheCreatingBuiltIn) {
  // The arguments are the priority, the workers, the options and the units to be served. Each
  // option gets a different value, so that a value stored in the wrong field is noticed.
  const std::int32_t id =
      builtin_McRepair(4, lists_.ints({1}),
                       lists_.lists({{mcr_area_only}, {mcr_hum_area, 2}, {mcr_veh_area, 3}, {mcr_hum_limit, 700},
                                     {mcr_veh_limit, 900}, {mcr_bui_limit, 800}, {mcr_safety, 1}, {mcr_repv_area, 4},
                                     {mcr_capv_area, 5}, {mcr_repb_area, 6}, {mcr_capb_area, 7}},
                                    true),
                       lists_.ints({2, 3}));
  const tmc& c = mc[std::size_t(id & 255)];
  ASSERT_EQ(c.typ, mc_repair);
  EXPECT_EQ(c.prior, 4);
  const TMcRepair& r = *c.rep;
  EXPECT_TRUE(r.place_only);
  EXPECT_EQ(r.hum_place, 2);
  EXPECT_EQ(r.veh_place, 3);
  EXPECT_EQ((std::vector<std::int32_t>{r.hum_limit, r.veh_limit, r.bui_limit, r.safety}),
            (std::vector<std::int32_t>{700, 900, 800, 1}));
  EXPECT_EQ((std::vector<std::int32_t>{r.repv_place, r.capv_place, r.repb_place, r.capb_place}),
            (std::vector<std::int32_t>{4, 5, 6, 7}));
  // List 1 of a repair commander is the units it serves, here the last argument of the call.
  EXPECT_EQ(*GetMcUnits(id & 255, 1), (std::vector<std::int32_t>{2, 3}));

  // The negative number takes back the flag set just before it. The rest shows the defaults: -1
  // for areas that were not given, limits of 600, 1000 and 1000, and all three safety bits.
  const std::int32_t plain = builtin_McRepair(0, nullptr, lists_.lists({{mcr_area_only}, {-mcr_area_only}}, true), nullptr);
  const TMcRepair& d = *mc[std::size_t(plain & 255)].rep;
  EXPECT_FALSE(d.place_only);
  EXPECT_EQ((std::vector<std::int32_t>{d.hum_place, d.veh_place, d.hum_limit, d.veh_limit, d.bui_limit, d.safety}),
            (std::vector<std::int32_t>{-1, -1, 600, 1000, 1000, 7}));

  // An unknown option, a bare number that is no flag, and an option without its value. Unlike the
  // registry, which passes over malformed options, this commander refuses the whole list.
  for (const tlist* bad : {lists_.lists({{12, 1}}), lists_.lists({{5}}, true), lists_.lists({{mcr_hum_area}})}) {
    try {
      builtin_McRepair(0, nullptr, bad, nullptr);
      // Reached only if the call did not throw; without it an accepted list would pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const foundation::Exception& e) {
      EXPECT_STREQ(e.what(), "McRepair options list format error.");
    }
  }
}

TEST_F(RepairTest, RunsOnEveryNinthCallAndTakesItsWorkersForTheRun) {
  TKQHuman* doc = person(world_, 1, 10, 10, 1000, 4);  // a scientist
  TKQHuman* hurt = person(world_, 1, 12, 10, 400);
  const std::int32_t id = builtin_McRepair(3, lists_.ints({doc->cislo}), nullptr, lists_.ints({hurt->cislo}));
  const std::int32_t slot = id & 255;
  // Eight calls only count. The ninth does the work and sets the counter back to 0, so nine calls
  // make one run in the tests below too.
  for (int i = 1; i <= 8; ++i) McRepair(slot);
  EXPECT_EQ(doc->macro, 0);
  EXPECT_EQ(doc->ukol, nullptr);
  McRepair(slot);
  EXPECT_EQ(mc[std::size_t(slot)].rep->internal, 0);
  EXPECT_EQ(doc->macro, id);
  EXPECT_EQ(hurt->macro, id);  // a served unit of its side is kept while treated
  ASSERT_NE(doc->ukol, nullptr);
  EXPECT_EQ(doc->ukol->druh, 'l');
  EXPECT_EQ(doc->ukol->cilobj, hurt);
  // No side was passed to the built-in; the commander has taken it from its units by the time of
  // the run.
  EXPECT_EQ(mc[std::size_t(slot)].rep->side, 1);

  // Healed above the limit the patient is returned at the next run.
  hurt->health = 900;
  // Health 900 is above the default limit of 600, so the next run lets the patient go. The
  // scientist has nobody left to treat and is released with him.
  for (int i = 1; i <= 9; ++i) McRepair(slot);
  EXPECT_EQ(hurt->macro, 0);
  EXPECT_EQ(doc->macro, 0);
}

// No scientist is available for the wounded soldier, so a worker of another class has to become
// one first. The laboratory is passed in the list of workers, which is how the commander knows
// where the class can be changed.
TEST_F(RepairTest, WorkersOfTheWrongClassRetrainFirst) {
  TKQBuilding* lab = world_.building(world::b_lab, 1);
  zarn_testing::TestWorld::place(lab, 20, 20);
  lab->health = 1000;
  TKQHuman* soldier = person(world_, 1, 10, 10, 1000, 1);
  TKQHuman* inside = person(world_, 1, 0, 0, 1000, 1);
  TKQHuman* hurt = person(world_, 1, 12, 10, 400);
  // Puts him inside the building by setting the link directly, so no walk is needed in the second
  // part.
  inside->jeuvnitr = lab;

  // In the open: walk into the laboratory and change class there.
  {
    const std::int32_t id =
        builtin_McRepair(0, lists_.ints({soldier->cislo, lab->cislo}), nullptr, lists_.ints({hurt->cislo}));
    for (int i = 0; i < 9; ++i) McRepair(id & 255);
    ASSERT_NE(soldier->ukol, nullptr);
    // Two tasks are queued in order: enter the laboratory, then change class. The second carries
    // the new class in `param1`.
    EXPECT_EQ(soldier->ukol->druh, 'e');
    EXPECT_EQ(soldier->ukol->cilobj, lab);
    ASSERT_NE(soldier->ukol->dalsi, nullptr);
    EXPECT_EQ(soldier->ukol->dalsi->druh, '!');
    EXPECT_EQ(soldier->ukol->dalsi->param1, world::classtype_scientist);
    // Closes the first commander so that the second part starts with only its own worker and
    // laboratory.
    close_mc(id);
  }
  // Already inside the laboratory: the class changes at once.
  {
    const std::int32_t id =
        builtin_McRepair(0, lists_.ints({inside->cislo, lab->cislo}), nullptr, lists_.ints({hurt->cislo}));
    for (int i = 0; i < 9; ++i) McRepair(id & 255);
    ASSERT_NE(inside->ukol, nullptr);
    EXPECT_EQ(inside->ukol->druh, '!');
    // Nothing may follow or precede the class change here, since he is already where it takes
    // place.
    EXPECT_EQ(inside->ukol->dalsi, nullptr);
  }
}

// The schedule alone would use cranes without any people, as its last case shows. This test covers
// the run as a whole: with nobody but a crane it gives no order and takes no unit, although the
// building is badly damaged.
TEST_F(RepairTest, OnlyCranesDoNothing) {
  TKQVehicle* crane = world_.vehicle(1, 10, 10, std::uint8_t(world::us_crane));
  TKQBuilding* b = world_.building(world::b_lab, 1);
  zarn_testing::TestWorld::place(b, 14, 14);
  b->health = 300;
  const std::int32_t id = builtin_McRepair(0, lists_.ints({crane->cislo}), nullptr, lists_.ints({b->cislo}));
  for (int i = 0; i < 9; ++i) McRepair(id & 255);
  EXPECT_EQ(crane->ukol, nullptr);
  EXPECT_EQ(crane->macro, 0);
}

TEST_F(RepairTest, SaveBlockRoundTrip) {
  const std::int32_t id = builtin_McRepair(
      2, lists_.ints({5, 6}),
      lists_.lists({{mcr_area_only}, {mcr_hum_area, 2}, {mcr_hum_limit, 650}, {mcr_safety, 3}, {mcr_capb_area, 9}},
                   true),
      lists_.ints({7}));
  // The counter and the side are given values that a freshly loaded commander would not have by
  // chance, so the checks below prove that they were read from the block.
  mc[std::size_t(id & 255)].rep->internal = 4;
  mc[std::size_t(id & 255)].rep->side = 3;
  foundation::openwr_memory("r.txt");
  save_mc_commands();
  foundation::closewr();
  const std::string text = foundation::stream_output();
  // The place_only flag is written under this keyword, and the three health limits as a count
  // followed by the values.
  EXPECT_NE(text.find("ONLY_IMPORTANT"), std::string::npos);
  EXPECT_NE(text.find("LIMITS 3"), std::string::npos);
  destroy_mcs();
  init_mc();
  foundation::openrd_memory("r.txt", text);
  ASSERT_EQ(foundation::rdc(), kw_MC_COMMANDS);
  load_mc_commands();
  foundation::closerd();
  const TMcRepair* r = mc[std::size_t(id & 255)].rep;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->id, id);
  EXPECT_EQ(r->side, 3);
  EXPECT_EQ(r->internal, 4);
  EXPECT_TRUE(r->place_only);
  EXPECT_EQ(r->hum_place, 2);
  // An area that was not given has to come back as -1, not as 0.
  EXPECT_EQ(r->veh_place, -1);
  EXPECT_EQ(r->hum_limit, 650);
  EXPECT_EQ(r->safety, 3);
  EXPECT_EQ(r->capb_place, 9);
  EXPECT_EQ(plist_length(r->units), 2);
  EXPECT_TRUE(is_in_plist(7, r->others));
  EXPECT_EQ(r->extras, nullptr);
  // Saving the loaded commander again must give the same text. That also covers fields which are
  // not compared one by one above.
  foundation::openwr_memory("r2.txt");
  save_mc_commands();
  foundation::closewr();
  EXPECT_EQ(foundation::stream_output(), text);
}

TEST_F(RepairTest, DamagedSaveBlocksAreRefused) {
  // Among these, LIMITS announces two values where the commander writes three, and the last block
  // stops before END_OF_SPECS.
  for (const char* block : {"UNITS 3 0\nEND_OF_SPECS\n", "AREA 7 0\nEND_OF_SPECS\n", "LIMITS 2 1 1\nEND_OF_SPECS\n",
                            "AREA 1 5 3\nEND_OF_SPECS\n", "SIDE 1\n"}) {
    const std::string text = std::string("MC_COMMANDS\nIDENT 1 9\nSPECS\n") + block;
    foundation::openrd_memory("bad.txt", text);
    ASSERT_EQ(foundation::rdc(), kw_MC_COMMANDS);
    EXPECT_THROW(load_mc_commands(), foundation::Exception) << block;
    foundation::closerd();
    // The failed load may have filled part of the table, so it is set up afresh before the next
    // block.
    init_mc();
  }
}

// ---- Withdraw ----------------------------------------------------------------------------

class WithdrawTest : public RepairTest {};

// Two limits keep a unit from being sent back and forth. With the defaults it is withdrawn below
// 400 and returned at 800. In between it keeps its state: 500 stays withdrawn after 399, but an
// unmarked unit at 500 is left alone. Exactly 400 is not yet low enough.
TEST_F(WithdrawTest, MarksWithdrawBelowLowAndReturnAtHigh) {
  struct Case {
    std::vector<std::int32_t> healths;  // the unit's health at successive runs
    std::vector<bool> withdrawn;
  };
  const Case cases[] = {
      {{399, 500, 799, 800}, {true, true, true, false}},
      {{400, 399}, {false, true}},
      {{500, 1000}, {false, false}},
  };
  for (const Case& c : cases) {
    TKQHuman* h = person(world_, 1, 10, 10, 1000);
    const std::int32_t id = builtin_McWithdraw(0, 0, nullptr, lists_.ints({h->cislo}));
    const std::int32_t slot = id & 255;
    for (std::size_t i = 0; i < c.healths.size(); ++i) {
      h->health = c.healths[i];
      // One full period of calls makes one run, so each health value is judged once.
      for (int k = 0; k < withdraw_pomalost; ++k) McWithdraw(slot);
      EXPECT_EQ(is_in_sezn(h->cislo, mc[std::size_t(slot)].wit->oldies), c.withdrawn[i]) << c.healths[i];
      // The mark and the ownership go together: a withdrawn unit belongs to this commander, and a
      // returned one no longer does.
      EXPECT_EQ(h->macro == id, c.withdrawn[i]) << c.healths[i];
    }
    close_mc(id);
  }
}

TEST_F(WithdrawTest, UnconsciousUnitsOnlyInsideTheCorpseArea) {
  const std::int32_t corpses = area(20, 20, 4, 4);
  TKQHuman* out = person(world_, 1, 5, 5, 100);
  TKQHuman* in = person(world_, 1, 21, 21, 100);
  // Both are unconscious with the same low health, so the place alone decides. The area covers
  // columns and rows 20 to 23, and only the second soldier lies in it.
  out->Slept = 50;
  in->Slept = 50;
  const std::int32_t id =
      builtin_McWithdraw(0, 0, lists_.lists({{mcw_corpse_area, corpses}}), lists_.ints({out->cislo, in->cislo}));
  for (int k = 0; k < withdraw_pomalost; ++k) McWithdraw(id & 255);
  EXPECT_FALSE(is_in_sezn(out->cislo, mc[std::size_t(id & 255)].wit->oldies));
  EXPECT_TRUE(is_in_sezn(in->cislo, mc[std::size_t(id & 255)].wit->oldies));
}

TEST_F(WithdrawTest, ReportsToTheRepairCommanderAndSendsToItsAreas) {
  const std::int32_t heal = area(30, 5, 3, 3);
  const std::int32_t rep = builtin_McRepair(0, nullptr, lists_.lists({{mcr_hum_area, heal}}), nullptr);
  TKQHuman* h = person(world_, 1, 10, 10, 300);
  // Naming the repair commander makes the new one take over its areas. Only a healing area was set
  // there, so the area for vehicles stays empty.
  const std::int32_t id = builtin_McWithdraw(0, rep, nullptr, lists_.ints({h->cislo}));
  const TMcWithdraw& w = *mc[std::size_t(id & 255)].wit;
  EXPECT_EQ(w.area_hum.typ, areadef_area);
  EXPECT_EQ(w.area_hum.ar, heal);
  EXPECT_EQ(w.area_veh.typ, areadef_none);
  for (int k = 0; k < withdraw_pomalost; ++k) McWithdraw(id & 255);
  // List 2 of the repair commander holds the units handed to it by others. The withdrawn soldier
  // appears there without having been named when that commander was created.
  EXPECT_EQ(*GetMcUnits(rep & 255, 2), (std::vector<std::int32_t>{h->cislo}));
  ASSERT_NE(h->ukol, nullptr);
  EXPECT_EQ(h->ukol->druh, 'M');
  // For an area of the map the move order carries the area number, not a pair of coordinates.
  EXPECT_EQ(h->ukol->param2, heal);

  h->health = 800;
  // At 800 the soldier is returned, and the same run must also take him off the repair commander's
  // list, or he would go on being treated as handed over.
  for (int k = 0; k < withdraw_pomalost; ++k) McWithdraw(id & 255);
  EXPECT_TRUE(GetMcUnits(rep & 255, 2)->empty());
  EXPECT_EQ(h->macro, 0);

  // Its repair commander gone, it goes on but informs nobody.
  close_mc(rep);
  h->health = 300;
  for (int k = 0; k < withdraw_pomalost; ++k) McWithdraw(id & 255);
  // The run finds that the id no longer names a live repair commander and clears it. The
  // withdrawal itself continues, so the soldier is still taken.
  EXPECT_EQ(w.repid, 0);
  EXPECT_EQ(h->macro, id);
}

TEST_F(WithdrawTest, RepairIdZeroSetsNoAreasAndCirclesGoToTheirCentre) {
  const std::int32_t heal = area(30, 5, 3, 3);
  // A repair commander with an area exists, but its id is not passed on. The test would fail if an
  // id of 0 were taken to mean any repair commander.
  builtin_McRepair(0, nullptr, lists_.lists({{mcr_hum_area, heal}}), nullptr);
  TKQHuman* h = person(world_, 1, 10, 10, 300);
  const std::int32_t id = builtin_McWithdraw(0, 0, nullptr, lists_.ints({h->cislo}));
  EXPECT_EQ(mc[std::size_t(id & 255)].wit->area_hum.typ, areadef_none);
  for (int k = 0; k < withdraw_pomalost; ++k) McWithdraw(id & 255);
  EXPECT_EQ(h->ukol, nullptr);  // withdrawn, but with nowhere to go
  EXPECT_EQ(h->macro, id);
  close_mc(id);

  const std::int32_t circle = builtin_McWithdraw(0, 0, lists_.lists({{mcw_hum_area, 0}}), lists_.ints({h->cislo}));
  // [x, y, r] as an area value: a list inside the option list.
  tlist* opt = nullptr;
  {
    tlist* end = nullptr;
    // After this call `end` is the option number's node, so the value list can be linked right
    // behind it. The finished option is [mcw_hum_area, [25, 12, 2]], wrapped below in the outer
    // list of options.
    add_int_at_end(opt, end, mcw_hum_area);
    tlist* inner = new tlist;
    inner->value.typ = vk_list;
    tlist* iend = nullptr;
    for (std::int32_t v : {25, 12, 2}) add_int_at_end(inner->value.listval, iend, v);
    inner->value.listcount = 3;
    end->next = inner;
  }
  tlist* options = new tlist;
  options->value.typ = vk_list;
  options->value.listval = opt;
  options->value.listcount = 2;
  lists_.keep(options);
  close_mc(circle);
  const std::int32_t c2 = builtin_McWithdraw(0, 0, options, lists_.ints({h->cislo}));
  for (int k = 0; k < withdraw_pomalost; ++k) McWithdraw(c2 & 255);
  ASSERT_NE(h->ukol, nullptr);
  EXPECT_EQ(h->ukol->druh, 'M');
  // A circle has no area number to send, so the order names its centre as the target hex; the
  // radius does not appear in it.
  EXPECT_EQ(h->ukol->cilxs, 25);
  EXPECT_EQ(h->ukol->cilys, 12);

  for (const tlist* bad : {lists_.lists({{3, 1}}), lists_.lists({{4}}, true)}) {
    try {
      builtin_McWithdraw(0, 0, bad, nullptr);
      ADD_FAILURE() << "accepted";
    } catch (const foundation::Exception& e) {
      EXPECT_STREQ(e.what(), "McWithdraw options list format error.");
    }
  }
}

TEST_F(WithdrawTest, SaveBlockRoundTrip) {
  TKQHuman* h = person(world_, 1, 10, 10, 300);
  // The id 77 belongs to no commander, and unit 99 does not exist. The first is cleared at the
  // run, while the second stays in the list and is saved with it.
  const std::int32_t id = builtin_McWithdraw(
      1, 77, lists_.lists({{mcw_hum_lo, 300}, {mcw_veh_hi, 900}, {mcw_veh_area, 4}}), lists_.ints({h->cislo, 99}));
  for (int k = 0; k < withdraw_pomalost; ++k) McWithdraw(id & 255);
  // The run has just set the counter to 0, which a load that skipped it could also show, so it is
  // moved to 1.
  ++mc[std::size_t(id & 255)].wit->internal;
  foundation::openwr_memory("w.txt");
  save_mc_commands();
  foundation::closewr();
  const std::string text = foundation::stream_output();
  EXPECT_NE(text.find("LIMITS 4"), std::string::npos);
  destroy_mcs();
  init_mc();
  foundation::openrd_memory("w.txt", text);
  ASSERT_EQ(foundation::rdc(), kw_MC_COMMANDS);
  load_mc_commands();
  foundation::closerd();
  const TMcWithdraw* w = mc[std::size_t(id & 255)].wit;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->repid, 0);  // 77 named no live repair commander at the run
  EXPECT_EQ(w->internal, 1);
  // Only one limit of each pair was given. The others keep their defaults, 800 for the upper human
  // limit and 400 for the lower vehicle limit.
  EXPECT_EQ((std::vector<std::int32_t>{w->hum_hi, w->hum_lo, w->veh_hi, w->veh_lo}),
            (std::vector<std::int32_t>{800, 300, 900, 400}));
  EXPECT_EQ(w->area_veh.typ, areadef_area);
  EXPECT_EQ(w->area_veh.ar, 4);
  EXPECT_EQ(plist_length(w->units), 2);
  EXPECT_EQ(w->oldies.n, 0);  // released when the table was closed for loading
  foundation::openwr_memory("w2.txt");
  save_mc_commands();
  foundation::closewr();
  EXPECT_EQ(foundation::stream_output(), text);

  for (const char* block : {"UNITS 2 0\nEND_OF_SPECS\n", "AREA 3 0\nEND_OF_SPECS\n", "LIMITS 3 1 1 1\nEND_OF_SPECS\n"}) {
    // Clears the commander loaded before, or what a refused block left behind, so that each block
    // meets an empty table.
    destroy_mcs();
    init_mc();
    foundation::openrd_memory("bad.txt", std::string("MC_COMMANDS\nIDENT 1 10\nSPECS\n") + block);
    ASSERT_EQ(foundation::rdc(), kw_MC_COMMANDS);
    EXPECT_THROW(load_mc_commands(), foundation::Exception) << block;
    foundation::closerd();
  }
}

}  // namespace
