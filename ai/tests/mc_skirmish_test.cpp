// The skirmish commander's rules: line priorities, laboratory and factory
// scores, crate choice, price tests, fortification choice, the planning and
// delegation of units with their ties, its set-up lists, the registration
// of new vehicles and its save block.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/tests/mc_lists.h"
#include "ai/umc.h"
#include "ai/umc_skirmish.h"
#include "ai/umcskirmish.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "script/velm_events.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_tech.h"

namespace {

using namespace ai;
using world::TKQBuilding;
using world::TKQUnit;
using zarn_testing::Scenario;

// A list value holding the nested list `l` (taken over).
tlist* node_of_list(tlist* l) {
  // listcount is taken once, here, so the inner list must be complete before it is wrapped; nodes
  // appended to l afterwards would not be counted.
  tlist* n = new tlist;
  n->value.typ = vk_list;
  n->value.listval = l;
  n->value.listcount = plist_length(l);
  return n;
}
// A list of lists of integers.
tlist* int_lists(std::initializer_list<std::initializer_list<std::int32_t>> v) {
  // `at` points at the link to fill next, so the first element needs no special case and an empty
  // v gives a null list.
  tlist* head = nullptr;
  tlist** at = &head;
  for (const auto& e : v) {
    *at = node_of_list(ints(e));
    at = &(*at)->next;
  }
  return head;
}

// Fixture for one world and a commander record in the global table mc. Every call of commander()
// moves id_ and slot_ to the newest commander, and rec() and run() follow it; an earlier one can
// then be reached only through the id that commander() returned.
class McSkirmishTest : public ::testing::Test {
 protected:
  // The table mc is global and outlives the test, so it is emptied and initialised again for the
  // next one. gtest calls TearDown before the fixture's members are destroyed, so the commanders
  // go while game_ still exists.
  void TearDown() override {
    destroy_mcs();
    init_mc();
  }
  std::int32_t commander(std::initializer_list<std::int32_t> units = {}) {
    tlist* u = own_.keep(ints(units));
    // The id carries its slot in the low eight bits and a use count above them: 257 would be slot
    // 1 in its second use. Calls on the table take the slot, the builtin ones take the whole id.
    id_ = builtin_McSkirmish(0, u, nullptr);
    slot_ = id_ & 255;
    return id_;
  }
  TMcSkirmish& rec() { return *mc[std::size_t(slot_)].ski; }
  // Gives a planning record bound to the current commander. The tests fill in jobs, stock and
  // flags by hand and then call a single planning step, without going through McSkirmish.
  std::unique_ptr<SkirmishRun> run() {
    auto r = std::make_unique<SkirmishRun>();
    r->slot = slot_;
    r->r = &rec();
    return r;
  }
  Scenario game_{{.width = 50, .height = 40, .seed = 5, .relief = 0}};
  Lists own_;
  std::int32_t id_ = 0, slot_ = 0;
};

// ---- Priorities ------------------------------------------------------------------------

TEST(McSkirmishMagnitude, LinePrioritiesArePowersOfOneAndAQuarter) {
  struct Row {
    std::int32_t line;
    long double value;
  };
  // 1.25^k = 5^k / 4^k is exact in the 64-bit mantissa up to k = 27.
  const Row rows[] = {
      {100, 1.0L},
      {99, 1.25L},
      {98, 1.5625L},
      {97, 1.953125L},
      {90, 9765625.0L / 1048576.0L},
      {73, std::ldexp(7450580596923828125.0L, -54)},
      {101, 1.0L / 1.25L},
  };
  // Exact equality is meant here: each power in the table can be held without rounding, and 101
  // divides in the same type as the expected value.
  for (const Row& r : rows) EXPECT_EQ(magnitude(r.line), r.value) << "line " << r.line;
  for (std::int32_t n = 1; n < 130; ++n) {
    EXPECT_GT(magnitude(n), magnitude(n + 1)) << n;
    EXPECT_NEAR(double(magnitude(n) / magnitude(n + 1)), 1.25, 1e-15) << n;
  }
  // 1.25^99 is about 3.9e9, so the tolerance is scaled with the value; a fixed 1e-15 would lie far
  // below the spacing of doubles of that size.
  EXPECT_NEAR(double(magnitude(1)), std::pow(1.25, 99), std::pow(1.25, 99) * 1e-14);
  EXPECT_EQ(magnitude(3), magnitude(3));  // the same bits on every call
}

// ---- Laboratory and factory scores ---------------------------------------------------

TEST_F(McSkirmishTest, LaboratoryScoresPreferPlainIdleLaboratoriesForBasicResearch) {
  struct Row {
    std::int32_t type;      // study hall 7 (kind 6), research wing 8 (7), complex 9 (8)
    std::int32_t activity;  // 0 idle, 26 researching
    std::int32_t kind;      // the laboratory kind the technology needs
    std::int32_t score;
  };
  // In these rows a researching laboratory scores half of an idle one of its type: 188 and 94, 186
  // and 93, 184 and 92. Any idle type therefore beats any busy one, and the type decides only
  // among laboratories in the same state. Zero means the laboratory cannot serve the technology at
  // all.
  const Row rows[] = {
      {7, 0, 9, 188}, {8, 0, 9, 186}, {9, 0, 9, 184}, {7, world::act_research, 9, 94},
      {8, world::act_research, 6, 93}, {9, world::act_research, 9, 92},
      {7, 0, 10, 0},  // no ballistics module
  };
  // Steps of 6 keep the seven buildings apart and inside the map: they stand at x = 8, 14, 20 and
  // so on up to 44, with a map width of 50.
  std::int32_t x = 8;
  for (const Row& r : rows) {
    TKQBuilding* lab = world::as_building(game_.add_one("building 1 at " + std::to_string(x) + ",10 type " +
                                                       std::to_string(r.type)));
    x += 6;
    ASSERT_NE(lab, nullptr);
    // The activity is written straight into the building, so the score is tested without starting
    // any research.
    lab->activity = r.activity;
    EXPECT_EQ(lab_ready(*lab, r.kind), r.score) << "type " << r.type << " activity " << r.activity;
  }
}

TEST_F(McSkirmishTest, FactoryScoreCountsTheStepsToTheFirstProducibleCombination) {
  commander();
  // A new commander has side 0 until its first planning call, so tests that call a planning step
  // directly have to set the side themselves.
  rec().side = 1;
  TKQBuilding* shop = world::as_building(game_.add_one("building 1 at 20,20 type 3"));  // tool shop
  ASSERT_NE(shop, nullptr);
  Lists o;
  // Chassis 3 needs a tread annex the shop lacks: the walk passes over
  // control 1 (step 1), the end of the controls (2) and of the engines (3).
  ASSERT_EQ(McSkirmishVehGroup(slot_, 1, o.keep(ints({3, 1})), o.keep(ints({1})), o.keep(ints({1})),
                               o.keep(ints({2})), -1),
            1);
  auto r = run();
  r->mame_oil = true;
  tcomps parts;
  world::tcost price{};
  // 10000 less the three steps counted above gives 9997. The call also reports through its last
  // two arguments: the combination it settled on and what that costs.
  EXPECT_EQ(fact_ready(*r, *shop, rec().vehgroup[1], parts, price), 9997);
  EXPECT_EQ(parts, (tcomps{1, 1, 1, 2}));
  world::tcost expected{};
  // The expected price comes from the world's own cost routine instead of fixed numbers, so a
  // change of prices does not break the test. The weapon is passed after the output argument.
  world::cena_vozidla(1, 1, 1, expected, 2);
  EXPECT_EQ(price, expected);
  // A shop producing a combination of the group scores in the 20000 range.
  shop->activity = world::act_factory_construct;
  shop->crchassis = 1;
  shop->crengine = 1;
  shop->crcontrol = 1;
  shop->crweapon = 2;
  EXPECT_EQ(fact_ready(*r, *shop, rec().vehgroup[1], parts, price), 19997);
  // price still held the cost of 1-1-1-2 from the first call, so this shows that it is overwritten
  // with zero: a vehicle already in production costs nothing more.
  EXPECT_EQ(price, world::tcost{});
  // A shop producing something else, or busy otherwise, offers nothing.
  shop->crweapon = 1;
  EXPECT_EQ(fact_ready(*r, *shop, rec().vehgroup[1], parts, price), 0);
  shop->activity = world::act_build;
  EXPECT_EQ(fact_ready(*r, *shop, rec().vehgroup[1], parts, price), 0);
}

TEST_F(McSkirmishTest, EqualFactoriesGoToTheEarlierJobAndAProducingOneBeatsAFreeOne) {
  commander();
  rec().side = 1;
  TKQBuilding* a = world::as_building(game_.add_one("building 1 at 12,20 type 3"));
  TKQBuilding* b = world::as_building(game_.add_one("building 1 at 24,20 type 3"));
  Lists o;
  // One entry in each list makes both shops reach the same combination after the same number of
  // steps, so nothing but their order or their activity can decide between them.
  McSkirmishVehGroup(slot_, 2, o.keep(ints({1})), o.keep(ints({1})), o.keep(ints({1})), o.keep(ints({2})), -1);
  auto r = run();
  r->mame_oil = true;
  // Jobs are numbered from 1, so with njobs = 2 the entries 1 and 2 are in use; this leaves 0 free
  // to mean that no job was found.
  r->njobs = 2;
  r->jobs[1].jobtype = r->jobs[2].jobtype = j_construct;
  r->jobs[1].owner = a;
  r->jobs[2].owner = b;
  EXPECT_EQ(get_free_job(*r, j_construct, 2), 1);
  b->activity = world::act_factory_construct;
  b->crchassis = b->crengine = b->crcontrol = 1;
  b->crweapon = 2;
  // The second shop now scores in the 20000 range and the idle first one stays in the 10000 range,
  // so the later index wins in spite of the order.
  EXPECT_EQ(get_free_job(*r, j_construct, 2), 2);
  // cenavozidla is the price belonging to the chosen factory, and it is zero because the vehicle
  // is already being made.
  EXPECT_EQ(r->cenavozidla, world::tcost{});
  r->jobs[2].status = js_open;  // taken: no longer offered
  EXPECT_EQ(get_free_job(*r, j_construct, 2), 1);
  EXPECT_EQ(get_free_job(*r, j_construct, 3), 0) << "a disabled group";
}

// ---- Crates and prices ---------------------------------------------------------------

TEST_F(McSkirmishTest, CratesAreChosenByAmountPlusDistanceNewestFirstOnTies) {
  commander();
  // This depot is a bare object that never enters the world; the crate search is given its
  // position and needs no map around it.
  TKQBuilding depot;
  depot.xs = 10;
  depot.ys = 10;
  // A crate is stored as a single number, x + 1024 * y, so (14, 10) becomes 14 + 10240 = 10254.
  // The packing is unambiguous as long as x stays below 1024.
  auto key = [](std::int32_t x, std::int32_t y) { return x + 1024 * y; };
  // For lists 1 to 5 the index is the amount in the crate and also its share of the score; the
  // distance to the depot is added to it. List 6 differs: it adds 14 to the score but reports an
  // amount of 5.
  additem(rec().crates[3], key(14, 10));   // 3 + 4 = 7
  additem(rec().crates[1], key(16, 10));   // 1 + 6 = 7, read earlier: later in the table
  additem(rec().crates[5], key(150, 10));  // 5 + 140 = 145
  additem(rec().crates[6], key(12, 10));   // detected: 14 + 2 = 16, amount 5
  additem(rec().crates[2], key(158, 10));  // 2 + 148 = 150: never
  auto r = run();
  hledej_bedny(*r, depot, 10);
  // Five crates went in and four come out. A score of 145 is still accepted and 150 is not, so the
  // cut-off lies between these two values.
  ASSERT_EQ(r->beden, 4);
  EXPECT_EQ(r->bedny[1].x, 14);
  EXPECT_EQ(r->bedny[1].amount, 3);
  EXPECT_EQ(r->bedny[2].x, 16);
  EXPECT_EQ(r->bedny[3].x, 12);
  EXPECT_EQ(r->bedny[3].amount, 5);
  EXPECT_EQ(r->bedny[3].vzd, 16);
  EXPECT_EQ(r->bedny[4].vzd, 145);
  // The last argument caps the table. With a cap of 2 the two crates scoring 7 must remain in the
  // same order, so the cap drops the worst crates and not those read last.
  hledej_bedny(*r, depot, 2);
  ASSERT_EQ(r->beden, 2);
  EXPECT_EQ(r->bedny[2].x, 16);
  hledej_bedny(*r, depot, 0);
  EXPECT_EQ(r->beden, 0);
}

TEST_F(McSkirmishTest, PriceProblemsOpenTheCollectJobAtTheFirstShortLine) {
  commander();
  auto r = run();
  r->njobs = 1;
  r->jobs[1].jobtype = j_collect;
  // The first value is the crates and the second the oil. Indexing a tcost starts at 1, so
  // zasoby[1] is the 40 here.
  r->zasoby = world::tcost{{40, 5, 0}};
  struct Row {
    std::int32_t line;
    world::tcost price;
    bool problem;
    long double collect_priority;  // 0: still free
  };
  // The rows run in order on one planning record, so the state of the collect job carries over
  // from row to row. The first row also fixes the limit: a price equal to the stock, 40 of 40, is
  // no problem.
  const Row rows[] = {
      {1, {{40, 5, 0}}, false, 0},
      {2, {{0, 6, 0}}, true, 0},     // short of oil only: no crates wanted
      {3, {{41, 0, 0}}, true, 0},    // short of crates: the collect job opens
      {4, {{50, 0, 0}}, true, 0},    // already open: keeps line 3's priority
  };
  for (const Row& row : rows) {
    r->linenum = row.line;
    EXPECT_EQ(problem(*r, row.price), row.problem) << "line " << row.line;
  }
  EXPECT_EQ(r->jobs[1].status, js_open);
  EXPECT_EQ(r->jobs[1].priority, magnitude(3));
}

TEST_F(McSkirmishTest, AVehicleLineWithoutAFactoryStillReservesThirtyCrates) {
  commander();
  Lists o;
  McSkirmishVehGroup(slot_, 1, o.keep(ints({1})), o.keep(ints({1})), o.keep(ints({1})), o.keep(ints({2})), -1);
  rec().defb[mcs_defend][1] = tbpos{30, 20, 0};
  game_.add_one("building 1 at 22,20 type 1");  // a depot whose base reaches the site
  McSkirmishFortification(slot_, 1, o.keep(ints({31})), o.keep(ints({2})));
  tlist* strategy = o.keep(int_lists({{mcs_Veh, 1, 2}, {mcs_Fort, 1, 1}}));
  McSkirmishStrategy(slot_, strategy);
  rec().side = 1;
  rec().nation = 1;
  auto r = run();
  r->njobs = 2;
  r->jobs[1].jobtype = j_building;
  r->jobs[2].jobtype = j_collect;
  // MatDiff is a global of the world, so its value is kept and put back right after the call;
  // otherwise later tests would plan with a stock of 40.
  const std::int32_t saved = world::MatDiff;
  world::MatDiff = 40;  // the stock without a base
  LookMainList(*r);
  world::MatDiff = saved;
  // 40 - 30 = 10 crates left for an earthwork of 25: a problem, and line 1
  // was already short of nothing, so line 2 opens the collect job.
  EXPECT_EQ(r->zasoby[1], 40 - 30 - 25);
  // The building job stays free because the earthwork cannot be paid for; the shortage goes to the
  // collect job instead.
  EXPECT_EQ(r->jobs[1].status, js_free);
  EXPECT_EQ(r->jobs[2].status, js_open);
  // magnitude(2) and not magnitude(1) shows that holding back the thirty crates did not itself
  // count as a shortage.
  EXPECT_EQ(r->jobs[2].priority, magnitude(2));
}

// ---- Fortifications and lists -------------------------------------------------------

TEST_F(McSkirmishTest, BestFortificationSkipsTurretsWithoutTheTechnology) {
  commander();
  rec().side = 1;
  Lists o;
  // The order within each list is the order of preference. All three groups carry the same weapon,
  // so the results differ by turret type and by the last argument alone.
  McSkirmishFortification(slot_, 1, o.keep(ints({33, 31})), o.keep(ints({2})));
  McSkirmishFortification(slot_, 2, o.keep(ints({32, 31})), o.keep(ints({2})));
  McSkirmishFortification(slot_, 3, o.keep(ints({30, 34})), o.keep(ints({2})));
  auto r = run();
  EXPECT_EQ(best_fortification(*r, 1, true), 31);
  EXPECT_EQ(best_fortification(*r, 2, false), 32) << "not full: a bunker needs no weapon";
  EXPECT_EQ(best_fortification(*r, 2, true), 31) << "no factory can arm it";
  // Zero means that nothing can be built: here neither 30 nor 34 qualifies, and below it is the
  // answer for a group that was not set up.
  EXPECT_EQ(best_fortification(*r, 3, true), 0);
  EXPECT_EQ(best_fortification(*r, 11, true), 0);
}

TEST(McSkirmishLists, EarlierInAListComparesPositions) {
  tlist* l = ints({5, 3, 9});
  struct Row {
    std::int32_t a, b;
    bool earlier;
  };
  // The comparison is strict, so a value is not earlier than itself. A value missing from the list
  // counts as standing behind those in it: 3 comes before 7, but 7 does not come before 3.
  const Row rows[] = {{5, 3, true}, {3, 5, false}, {9, 9, false}, {7, 3, false}, {3, 7, true}};
  for (const Row& r : rows) EXPECT_EQ(lepsi(r.a, r.b, l), r.earlier) << r.a << " before " << r.b;
  // This test has no fixture and so no own_ to keep the list; it frees the list itself.
  plist_destroy(l);
}

TEST_F(McSkirmishTest, StrategyLinesAreReadUntilTheFirstBadOne) {
  commander();
  Lists o;
  // Ten lines go in and nine come out. Kind 300 in the ninth ends the reading, so the technology
  // line after it never reaches the list.
  McSkirmishStrategy(slot_, o.keep(int_lists({{mcs_Build, 2, 1},
                                              {mcs_Blank},
                                              {mcs_Blank, 1},
                                              {mcs_Blank, 3},
                                              {mcs_Tech, 49},
                                              {mcs_Veh, 1, 2},
                                              {mcs_Fort_Upgrade, 2, 3},
                                              {mcs_Mat, 100},
                                              {mcs_Build, 300, 1},
                                              {mcs_Tech, 5}})));
  const auto& m = rec().mainlist;
  ASSERT_EQ(m.size(), 9u) << "the bad kind's line stays, incomplete, and ends the list";
  EXPECT_EQ(m[0].itemtype, i_building);
  EXPECT_EQ(m[0].kind, 2);
  EXPECT_EQ(m[0].pos, 1);
  // extralines holds the blank lines beyond the first: {mcs_Blank, 3} gives 2, while a bare
  // {mcs_Blank} and {mcs_Blank, 1} both give 0.
  EXPECT_EQ(m[1].extralines, 0);
  EXPECT_EQ(m[2].extralines, 0);
  EXPECT_EQ(m[3].extralines, 2);
  EXPECT_EQ(m[4].tech, 49);
  EXPECT_EQ(m[5].vehg, 1);
  EXPECT_EQ(m[5].num, 2);
  EXPECT_EQ(m[6].itemtype, i_turret_upg);
  EXPECT_EQ(m[7].amount, 100);
  EXPECT_EQ(m[8].itemtype, i_building);
  // The refused 300 is not stored; the kind stays 0 although the item type was already set.
  EXPECT_EQ(m[8].kind, 0);
}

TEST_F(McSkirmishTest, BlankLinesSkipLineNumbers) {
  commander();
  rec().side = 1;
  Lists o;
  // Line 1, line 2, a blank of 5 (line 3, extralines 4), then line 8.
  McSkirmishStrategy(slot_, o.keep(int_lists({{mcs_Mat, 0}, {mcs_Mat, 0}, {mcs_Blank, 5}, {mcs_Mat, 10}})));
  auto r = run();
  r->njobs = 1;
  r->jobs[1].jobtype = j_collect;
  LookMainList(*r);
  // The line asking for 10 crates is the fourth entry of the list but has line number 8, since the
  // blank takes up 3 to 7. With the list index the priority would be magnitude(4), which is
  // higher.
  EXPECT_EQ(r->jobs[1].priority, magnitude(8));
}

TEST_F(McSkirmishTest, PositionListsKeepFifteenPositionsAndStopAtABadValue) {
  commander();
  tlist* group = ints({mcs_depot_pos});
  tlist* end = group;
  // Twenty positions are offered for fifteen places. Entry 15 is (15, 30, 15 % 6 = 3); had the
  // later ones been written over it, the last would have left (20, 40, 2).
  for (std::int32_t i = 1; i <= 20; ++i) {
    end->next = node_of_list(ints({i, 2 * i, i % 6}));
    end = end->next;
  }
  // The group is wrapped after the loop, so its count includes the constant and all twenty
  // positions.
  tlist* list = node_of_list(group);
  tlist* bad = ints({14});  // not a group constant: processing ends
  bad->next = node_of_list(ints({1, 1, 1}));
  list->next = node_of_list(bad);
  list->next->next = node_of_list(int_lists({{mcs_fact + 1}}));
  McSkirmishPosList(slot_, list);
  EXPECT_EQ(rec().defb[mcs_depot][15], (tbpos{15, 30, 3}));
  EXPECT_EQ(rec().defb[mcs_depot][1], (tbpos{1, 2, 1}));
  // The nested lists were built by hand and not given to own_, so they are freed here.
  plist_destroy(list);
}

TEST_F(McSkirmishTest, VehicleGroupsAreNumberedDisabledAndFull) {
  commander();
  Lists o;
  const tlist* c = o.keep(ints({1}));
  // Group number 0 asks for the first free group, and the number chosen comes back. The last
  // argument is the parking area, with -1 for none.
  EXPECT_EQ(McSkirmishVehGroup(slot_, 0, c, c, c, c, 4), 1);
  EXPECT_EQ(rec().vehgroup[1].parking.typ, areadef_area);
  EXPECT_EQ(rec().vehgroup[1].parking.ar, 4);
  additem(rec().vehgroup[1].vehnumbers, 77);
  // One null list is enough to switch the group off, and the call then returns 0. The lists and
  // vehicles it had stay in the record.
  EXPECT_EQ(McSkirmishVehGroup(slot_, 1, c, nullptr, c, c, 4), 0);
  EXPECT_FALSE(rec().vehgroup[1].enabled);
  EXPECT_EQ(plist_length(rec().vehgroup[1].chassis), 1) << "lists kept";
  EXPECT_EQ(rec().vehgroup[1].vehnumbers.n, 1) << "vehicles kept";
  // Naming a group sets it up whether or not it is in use; after the loop all are enabled, so
  // asking for a free one must fail.
  for (std::int32_t g = 1; g <= maxvehgroup; ++g) EXPECT_EQ(McSkirmishVehGroup(slot_, g, c, c, c, c, -1), g);
  EXPECT_EQ(McSkirmishVehGroup(slot_, 0, c, c, c, c, -1), 0) << "no group free";
  EXPECT_EQ(McSkirmishVehGroup(slot_, 21, c, c, c, c, -1), 0);
  // The loop set group 1 up again with -1, which replaced area 4 from the first call.
  EXPECT_EQ(rec().vehgroup[1].parking.typ, areadef_none);
  // Adding 256 keeps the slot but changes the use count, so the id names no existing commander and
  // the builtin call must refuse it.
  EXPECT_THROW(builtin_McSAddVehicles(id_ + 256, c, c, c, c, -1), foundation::Exception);
}

// ---- Units ---------------------------------------------------------------------------------

TEST_F(McSkirmishTest, TwoEquallySuitableEngineersTheEarlierOneIsChosen) {
  const std::vector<TKQUnit*> u = game_.add(
      "human 1 at 10,10 class 2\n"
      "human 1 at 14,10 class 2\n"   // as far from the site as the first
      "human 1 at 11,10 class 1\n");
  commander({u[0]->cislo, u[1]->cislo, u[2]->cislo});
  auto r = run();
  ASSERT_EQ(InitUnits(*r), 1);
  // Kind 4 holds the humans whatever their class, so the soldier is counted with the two
  // engineers; apemen go to kind 3.
  ASSERT_EQ(r->tmp_units[4].n, 3);
  r->njobs = 2;
  for (std::int32_t j = 1; j <= 2; ++j) {
    r->jobs[j].jobtype = j_building;
    r->jobs[j].status = js_open;
    r->jobs[j].maxpeople = 1;
    r->jobs[j].destpos = tbpos{12, 10, 0};
  }
  r->jobs[1].priority = magnitude(5);
  r->jobs[2].priority = magnitude(6);
  // Proportion has to come before Delegate: it fixes how many units of each kind a job gets, and
  // Delegate then picks the actual units and takes them out of tmp_units, here from three down to
  // one.
  Proportion(*r);
  EXPECT_EQ(r->jobs[1].amounts[4], 1);
  EXPECT_EQ(r->jobs[2].amounts[4], 1);
  Delegate(*r);
  ASSERT_EQ(r->jobs[1].people.n, 1);
  EXPECT_EQ(r->jobs[1].people.items[1], u[0]->cislo);
  EXPECT_EQ(r->jobs[2].people.items[1], u[1]->cislo);
  EXPECT_EQ(r->tmp_units[4].n, 1) << "the soldier gets no place";
}

TEST_F(McSkirmishTest, SuitabilityForBuildingAndResearch) {
  const std::vector<TKQUnit*> u = game_.add(
      "building 1 at 20,20 type 7\n"
      "human 1 at 20,26 class 2 skill 3\n"
      "human 1 at 22,28 class 1 skill 3\n"
      "human 1 at 26,26 class 4 skill 6\n");
  commander();
  auto r = run();
  // The building, the site and the unfinished building all lie at (20, 20), so one distance serves
  // every row.
  auto d = [&](std::size_t i) { return world::vzdalenost(u[i]->xs, u[i]->ys, 20, 20); };
  tjob site;
  site.jobtype = j_building;
  site.destpos = tbpos{20, 20, 0};
  // A copy of the site job that differs only in dest: there is already a building to finish
  // instead of an empty place.
  tjob finish = site;
  finish.dest = u[0];
  tjob study;
  study.jobtype = j_research;
  study.owner = u[0];
  study.desttech = 48;
  struct Row {
    const tjob* job;
    std::size_t unit;
    std::int32_t fit;
  };
  // Each value is a base for class and job, plus skill times a weight, less the distance. The
  // engineer of skill 3 gets 10 * 3 = 30 for a new site and 20 * 3 = 60 for finishing; the
  // soldier's base rises from 600 to 950 when there is something to finish.
  const Row rows[] = {
      {&site, 1, 1000 + 30 - d(1)},   {&site, 2, 600 + 30 - d(2)},    {&finish, 1, 1000 + 60 - d(1)},
      {&finish, 2, 950 + 45 - d(2)},  {&study, 3, 1000 + 120 - d(3)}, {&study, 1, 960 + 60 - d(1)},
  };
  for (const Row& row : rows) EXPECT_EQ(vhodnost(*r, *row.job, *u[row.unit]), (long double)row.fit) << row.unit;
}

TEST_F(McSkirmishTest, ApemenArePlannedOnlyForApemanResearchWithoutPsychology) {
  const std::vector<TKQUnit*> u = game_.add("human 1 at 10,10 class 12\n");
  commander({u[0]->cislo});
  auto r = run();
  ASSERT_EQ(InitUnits(*r), 1);
  ASSERT_EQ(r->tmp_units[3].n, 1);
  // One job object is changed step by step, so every expectation below depends on the assignments
  // made before it.
  tjob job;
  job.jobtype = j_building;
  job.dest = u[0];
  EXPECT_FALSE(job_usable(*r, job, 3));
  job.jobtype = j_collect;
  EXPECT_FALSE(job_usable(*r, job, 3));
  job.jobtype = j_research;
  job.desttech = world::tech_ApeNeural;
  EXPECT_TRUE(job_usable(*r, job, 3));
  EXPECT_FALSE(job_usable(*r, job, 4)) << "humans only once an apeman is planned";
  // The planned apeman turns both answers round: no second apeman is wanted, and humans may now
  // join the research.
  job.amounts[3] = 1;
  EXPECT_FALSE(job_usable(*r, job, 3));
  EXPECT_TRUE(job_usable(*r, job, 4));
  // With this flag set, apemen may take the same collect job that was refused to them above.
  r->opicaci_delnici = true;
  job.jobtype = j_collect;
  EXPECT_TRUE(job_usable(*r, job, 3));
}

// ---- Registration, expiry, save -------------------------------------------------------

TEST_F(McSkirmishTest, ANewVehicleJoinsTheCommanderWithTheNearerDepot) {
  // The recorder must exist before the vehicle is registered, or the event would go unseen.
  zarn_testing::RecordingEvents events;
  const std::vector<TKQUnit*> u = game_.add(
      "building 1 at 10,10 type 1\n"
      "building 1 at 40,30 type 1\n"
      "vehicle 1 at 36,28 chassis 1 engine 1 control 3 weapon 2\n");
  Lists o;
  const tlist* one = o.keep(ints({1}));
  const tlist* three = o.keep(ints({3}));
  const tlist* two = o.keep(ints({2}));
  const std::int32_t a = commander();
  rec().side = 1;
  rec().depot = std::int16_t(u[0]->cislo);
  McSkirmishVehGroup(slot_, 4, one, one, three, two, -1);
  // From here on slot_ and rec() mean the second commander, so the first is looked up by its id
  // below.
  const std::int32_t b = commander();
  rec().side = 1;
  rec().depot = std::int16_t(u[1]->cislo);
  // The vehicle has control 3 and this group allows 1, so the search has to go on to group 3.
  McSkirmishVehGroup(slot_, 2, one, one, o.keep(ints({1})), two, -1);  // does not fit
  McSkirmishVehGroup(slot_, 3, one, one, three, two, -1);
  McSkirmish_zaeviduj_vozidlo(*world::as_vehicle(u[2]));
  EXPECT_EQ(rec().vehgroup[3].vehnumbers.n, 1);
  EXPECT_TRUE(is_in_sezn(u[2]->cislo, rec().park));
  // Group 4 of the first commander fits the vehicle as well. Its depot at (10, 10) is much farther
  // from (36, 28) than the one at (40, 30), and that decides.
  EXPECT_EQ(mc[std::size_t(a & 255)].ski->vehgroup[4].vehnumbers.n, 0);
  EXPECT_TRUE(events.has({script::SE_McSVehicleAdded, u[2]->cislo, b, 3, 1}));
}

TEST_F(McSkirmishTest, ACrateWhoseCollectorGaveUpIsNeverPlannedAgain) {
  const std::vector<TKQUnit*> u = game_.add("human 1 at 10,10 class 2\n");
  commander({u[0]->cislo});
  const std::int32_t k = 20 + 1024 * 12;
  additem(rec().crates[2], k);
  additem(rec().crates[6], k);
  // Nothing but the unit's current task names the crate, so the task must be in place before the
  // expiry call. Its target (20, 12) gives the key 20 + 12288 = 12308.
  simulation::tukol* t = simulation::nahrad_ukoly_novym(u[0], false);
  t->druh = 's';
  t->cilxs = 20;
  t->cilys = 12;
  McSkirmish_expire(slot_, *u[0]);
  // The crate is taken out of its amount list and out of the detected list; list 7 keeps it so
  // that it can be recognised later.
  EXPECT_TRUE(is_in_sezn(k, rec().crates[7]));
  EXPECT_FALSE(is_in_sezn(k, rec().crates[2]));
  EXPECT_FALSE(is_in_sezn(k, rec().crates[6]));
}

TEST_F(McSkirmishTest, SaveAndLoadKeepTheWholeRecord) {
  commander();
  Lists o;
  TMcSkirmish& r = rec();
  r.side = 2;
  r.nation = 3;
  r.depot = 17;
  r.internal = 9;
  r.defb[mcs_lab][3] = tbpos{5, 6, 2};
  r.defb[mcs_depot][1] = tbpos{7, 8, 1};
  McSkirmishVehGroup(slot_, 2, o.keep(ints({1, 2})), o.keep(ints({1})), o.keep(ints({3})), o.keep(ints({2, 5})), 4);
  // Group 5 is filled first and then switched off with null lists, so the block has to carry a
  // group that is disabled but still has its lists.
  McSkirmishVehGroup(slot_, 5, o.keep(ints({1})), o.keep(ints({1})), o.keep(ints({1})), o.keep(ints({1})), -1);
  McSkirmishVehGroup(slot_, 5, nullptr, nullptr, nullptr, nullptr, -1);  // disabled, lists kept
  additem(r.vehgroup[2].vehnumbers, 33);
  McSkirmishFortification(slot_, 4, o.keep(ints({32, 31})), o.keep(ints({2})));
  McSkirmishStrategy(slot_, o.keep(int_lists({{mcs_Build, 0, 1},
                                              {mcs_Fort, 4, 1},
                                              {mcs_Fort_Upgrade, 4, 2},
                                              {mcs_Veh, 2, 3},
                                              {mcs_Tech, 48},
                                              {mcs_Mat, 60},
                                              {mcs_Blank, 4}})));
  additem(r.park, 33);
  McSkirmishMainParking(slot_, 7);
  additem(r.crates[1], 1024 + 5);
  additem(r.crates[7], 2048 + 6);
  r.nejsoubedny = true;
  foundation::openwr_memory("mc");
  Save_McSkirmish(slot_);
  // Save_McSkirmish does not write the closing word; its caller does, and the loader needs it to
  // find the end of the block.
  foundation::wrcln(kw_END_OF_SPECS);
  foundation::closewr();
  const std::string text = foundation::stream_output();
  EXPECT_NE(text.find("ADVANTAGE"), std::string::npos);
  foundation::openrd_memory("mc", text);
  // The loader returns a new record that the caller owns and does not put it into the table, so
  // the old and the new one can be compared side by side.
  std::unique_ptr<TMcSkirmish> back(Load_McSkirmish(slot_));
  foundation::closerd();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->id, r.id);
  EXPECT_EQ(back->side, 2);
  EXPECT_EQ(back->nation, 3);
  EXPECT_EQ(back->depot, 17);
  EXPECT_EQ(back->internal, 9);
  EXPECT_EQ(back->defb, r.defb);
  EXPECT_EQ(back->mainlist, r.mainlist);
  for (std::int32_t g : {2, 5}) {
    SCOPED_TRACE(g);
    const tvehgroup& a = r.vehgroup[g];
    const tvehgroup& b = back->vehgroup[g];
    EXPECT_EQ(b.enabled, a.enabled);
    // The lists of the two records are separate allocations, so their lengths are compared and not
    // their pointers.
    EXPECT_EQ(plist_length(b.chassis), plist_length(a.chassis));
    EXPECT_EQ(plist_length(b.weapon), plist_length(a.weapon));
    EXPECT_EQ(b.parking.typ, a.parking.typ);
    EXPECT_EQ(b.parking.ar, a.parking.ar);
    EXPECT_EQ(b.vehnumbers.n, a.vehnumbers.n);
  }
  EXPECT_TRUE(is_in_plist(31, back->deftur[4].kind));
  EXPECT_TRUE(is_in_sezn(33, back->park));
  EXPECT_EQ(back->parking.ar, 7);
  EXPECT_TRUE(is_in_sezn(1024 + 5, back->crates[1]));
  EXPECT_TRUE(is_in_sezn(2048 + 6, back->crates[7]));
  EXPECT_TRUE(back->nejsoubedny);
}

TEST_F(McSkirmishTest, DamagedSaveBlocksAreLoadErrors) {
  commander();
  // Each text has its closing word, so it is the content that must be refused. Crate list 8 lies
  // past list 7, and vehicle group 21 is a number that McSkirmishVehGroup refuses too.
  for (const char* text : {"VEHICLE 1 3 END_OF_SPECS", "TURRET_WEAPON 1 3 END_OF_SPECS", "UNITS 1 0 END_OF_SPECS",
                           "CRATE 8 0 END_OF_SPECS", "VEHICLE 21 1 END_OF_SPECS", "DEFEND END_OF_SPECS"}) {
    SCOPED_TRACE(text);
    foundation::openrd_memory("mc", text);
    // The delete matters only when no exception comes: the record returned by mistake is then
    // freed while the expectation fails.
    EXPECT_THROW(delete Load_McSkirmish(slot_), foundation::Exception);
    // The exception leaves the reader open, so it is closed before the next text is opened.
    foundation::closerd();
  }
}

TEST_F(McSkirmishTest, ACommanderPlansOnItsFifteenthCall) {
  const std::vector<TKQUnit*> u = game_.add("human 1 at 10,10 class 1\n");
  commander({u[0]->cislo});
  // The loop makes one call fewer than skirmish_pomalost. Each of them just raises the counter
  // `internal`; the side is still 0 because nothing has been planned.
  for (std::int32_t i = 1; i < skirmish_pomalost; ++i) McSkirmish(slot_);
  EXPECT_EQ(rec().internal, skirmish_pomalost - 1);
  EXPECT_EQ(rec().side, 0);
  McSkirmish(slot_);
  // The next call sets the counter back to 0 and plans, and that is also when the commander takes
  // its side.
  EXPECT_EQ(rec().internal, 0);
  EXPECT_EQ(rec().side, 1);
}

TEST_F(McSkirmishTest, OptionsOfTheBuiltInAreChecked) {
  Lists o;
  // An option is a list that begins with its constant, followed by its values; the strategy's
  // value is itself a list of lines.
  tlist* strategy = ints({mcs_Strategy});
  strategy->next = node_of_list(int_lists({{mcs_Tech, 48}}));
  tlist* parking = ints({mcs_Parking, 5});
  tlist* options = node_of_list(strategy);
  options->next = node_of_list(parking);
  o.keep(options);
  const std::int32_t id = builtin_McSkirmish(3, nullptr, options);
  // The commander was created without the helper, so slot_ and rec() do not refer to it and the
  // record is looked up by id.
  const TMcSkirmish& r = *mc[std::size_t(id & 255)].ski;
  EXPECT_EQ(r.mainlist.size(), 1u);
  EXPECT_EQ(r.parking.ar, 5);
  EXPECT_EQ(mc[std::size_t(id & 255)].typ, mc_skirmish);
  tlist* bad = o.keep(int_lists({{9, 1}}));
  EXPECT_THROW(builtin_McSkirmish(3, nullptr, bad), foundation::Exception);
  EXPECT_THROW(builtin_McSSetStrategy(id + 256, nullptr), foundation::Exception);
  EXPECT_TRUE(builtin_McSGetVehList(id, 1).empty());
}

}  // namespace
