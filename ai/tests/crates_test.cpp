// Goals for crates, unloading, collecting, fleeing, contaminating and
// taming: the marks, the crate and storage chosen, and the flight point.
#include "ai/umikrosearch_crates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/umikrosearch.h"
#include "ai/umikrosearch_goals1.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/udestroy.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using ai::search;
using Marks = std::map<std::pair<int, int>, int>;  // hex -> mark

constexpr std::int32_t kFog = 1;  // the sight side of side 1

// Runs the goal preparation on a small generated map and compares the whole grid of goal marks
// with a map of expected ones. The search record, the definitions and the tick are globals, so
// SetUp brings them to known values. Table tests that loop over cases clear the record again and
// take their crates and buildings off the map, since a leftover one would be a candidate in the
// next case.
class Crates : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_humans_ = defhumans;
    saved_defml_ = defml;
    defhumans.classes[class_engineer].class_type = classtype_engineer;
    defhumans.classes[class_soldier].class_type = classtype_soldier;
    defml.search_subst_target_count = 0;
    defml.search_min_plan = 65536;
    defbuildings.buildings.clear();
    defbuildings.buildings.resize(50);
    // Definition k + 1 gets kind k, so a building's druh is its kind plus one; building() below
    // relies on this shift.
    for (std::int32_t k = 0; k <= 39; ++k) defbuildings.buildings[std::size_t(k + 1)].kind = k;
    for (int a = 0; a <= 8; ++a)
      for (int b = 0; b <= 8; ++b) attitudes[a][b] = a == b ? attitude_friend : attitude_enemy;
    // With each side mapped to itself, sight written under kFog is what side 1 sees.
    for (std::int32_t s = 0; s <= 8; ++s) side_fog[s] = s;
    simulation::tick = 100;
    // Marks of the test before would otherwise still stand in the shared record and show up in
    // marks().
    ai::clrsearch1(search);
  }
  void TearDown() override {
    // The human and search definitions go back to their saved values; the building table is left
    // empty, not restored, so a later test has to fill its own.
    defhumans = saved_humans_;
    defml = saved_defml_;
    defbuildings.buildings.clear();
  }

  // The engineer starts with an 'N' task on his own hex, so the goal functions find a task to read
  // even where a test gives none. The player flag sets odhrace, which several of the tests below
  // switch to get the wider rules of a player's order.
  TKQHuman* engineer(std::int32_t x, std::int32_t y, bool player = false) {
    TKQHuman* h = world_.human(1, x, y, class_engineer, 0, false);
    h->odhrace = player;
    give_task(h, 'N', x, y);
    return h;
  }
  void give_task(TKQUnit* u, char kind, std::int32_t x, std::int32_t y, TKQUnit* target = nullptr,
                 std::int32_t param1 = 0, std::int32_t param2 = 0) {
    // The old task list is destroyed before the new task is hung on the unit; the unit then has
    // exactly this one task.
    simulation::destroy_unit_tasks(u);
    simulation::tukol* t = simulation::new_task();
    t->druh = kind;
    t->cilxs = x;
    t->cilys = y;
    t->cilobj = target;
    t->param1 = param1;
    t->param2 = param2;
    u->ukol = t;
  }
  // A crate of `type` and `tens` tens on (x, y), seen by side 1 unless
  // `seen` is false; the newest crate comes first in the crate list.
  TKQUnit* crate(std::int32_t x, std::int32_t y, std::uint8_t type = mat_cans, bool seen = true,
                 std::int32_t tens = 1) {
    TKQUnit* c = zarn_testing::TestWorld::crate(type, tens);
    zarn_testing::TestWorld::place(c, x, y, 0, false);
    if (seen) see(x, y);
    return c;
  }
  // Takes a unit off the map for good.
  static void lift(TKQUnit* u) {
    // Used between the cases of a table: a storage or an enemy left standing would change the
    // choice made in the next case.
    simulation::remove_unit(u, 0);
    u->placed = false;
  }
  // Sight is written straight into the hex, without a sight computation, so a test decides hex by
  // hex what side 1 knows.
  static void see(std::int32_t x, std::int32_t y) { hexes[y][x].jakvidet[kFog] = 1; }
  // A one-hex store of `kind` with the six neighbours round it.
  TKQBuilding* building(std::int32_t kind, std::int32_t x, std::int32_t y, std::uint8_t side = 1) {
    TKQBuilding* b = world_.unit<TKQBuilding>(side);
    b->druh = std::uint8_t(kind + 1);
    b->velikost = 0;
    // The surrounding shape is what makes a storage's goal six neighbour hexes, the pattern
    // around() expects.
    b->okoli = ring_shape();
    zarn_testing::TestWorld::place(b, x, y, 0, false);
    return b;
  }
  thexshape* ring_shape() {
    auto s = std::make_unique<thexshape>();
    // The six steps leave out (1, -1) and (-1, 1). Distances follow from that: differences of
    // equal sign count as the larger one, so (30, 28) is 8 from (30, 20) and (25, 24) is 5 from
    // (20, 20).
    s->points = {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}};
    s->count = 6;
    // Buildings keep a bare pointer to the shape. The vector holds the shapes by unique_ptr, so
    // those pointers stay valid when it grows.
    shapes_.push_back(std::move(s));
    return shapes_.back().get();
  }

  static Marks marks() {
    Marks m;
    // The scan covers 521 by 400 hexes, far more than the 70 by 40 map, so a mark laid beyond the
    // map's edge makes a comparison fail instead of going unnoticed.
    for (int x = 0; x <= 520; ++x)
      for (int y = 0; y <= 399; ++y)
        if (search.goal1(x, y) != ai::no_goal) m[{x, y}] = search.goal1(x, y);
    return m;
  }
  // The six neighbours of (x, y) at mark v.
  static Marks around(std::int32_t x, std::int32_t y, int v) {
    Marks m;
    // There is no test for the map's edge here, unlike in ring(); near a border ring() with radius
    // 1 is the one to use.
    for (int k = 0; k < 6; ++k) m[{x + dxh[k], y + dyh[k]}] = v;
    return m;
  }
  static Marks merge(std::initializer_list<Marks> parts) {
    Marks m;
    for (const Marks& p : parts)
      for (auto [h, v] : p) m[h] = m.count(h) != 0 ? std::min(m[h], v) : v;
    return m;
  }
  // Every valid hex of ring r round (x, y) at mark v.
  static Marks ring(std::int32_t x, std::int32_t y, std::int32_t r, int v) {
    Marks m;
    for_each_ring_hex(x, y, r, [&](std::int32_t hx, std::int32_t hy) {
      if (valid_hex(hx, hy)) m[{hx, hy}] = v;
    });
    return m;
  }

  // The width of 70 leaves room for a storage 51 hexes from the unit, and the fixed seed gives
  // each test the same terrain.
  zarn_testing::TestWorld world_{{.width = 70, .height = 40, .seed = 3, .running = false}};
  std::vector<std::unique_ptr<thexshape>> shapes_;

 private:
  decltype(defhumans) saved_humans_;
  tdefml saved_defml_;
};

// ---- Crate choice ------------------------------------------------------------------

TEST_F(Crates, AGivenCrateOfTheWantedTypeIsTheOnlyGoal) {
  // A wanted type of 0 means that no type was asked for. Cans and oil then pass, while an artefact
  // must be asked for by its own type: artefact with artefact is the only goal, artefact with 0 is
  // not.
  struct Case {
    std::uint8_t type;
    std::int32_t wanted;
    bool alone;
  } cases[] = {
      {mat_cans, mat_cans, true},         {mat_oil, 0, true},        {mat_artefact, mat_artefact, true},
      {mat_artefact, 0, false},           {mat_cans, mat_oil, false},
  };
  for (const Case& c : cases) {
    TKQHuman* h = engineer(20, 20);
    // A second crate of the same type lies nearer to the engineer, 4 hexes against 6. If the given
    // crate did not shut out the others, this one would add its own marks.
    TKQUnit* other = crate(24, 20, c.type);
    TKQUnit* given = crate(26, 20, c.type);
    ai::clrsearch1(search);
    TKQUnit* got = ai::Priprav_cil_vezmi(search, *h, given, 0, false, c.wanted, 26, 20);
    if (c.alone) {
      EXPECT_EQ(got, given) << int(c.type);
      EXPECT_EQ(marks(), around(26, 20, 0)) << int(c.type);
    } else {
      // For a crate of the wrong type the test pins only that the given crate is not the sole
      // goal, not what is chosen in its place.
      EXPECT_NE(marks(), around(26, 20, 0)) << int(c.type);
    }
    TKQUnit* a = other;
    TKQUnit* b = given;
    destroy_crates(a);
    destroy_crates(b);
  }
}

// The 12 hexes are counted from the task's target (30, 20), not from the unit: the engineer at
// (10, 20) is 22 hexes from the nearest crate and 32 from the farthest accepted one. Both accepted
// crates get mark 0, so the path search is free to walk to either, while the returned unit is the
// one nearest the target.
TEST_F(Crates, AUnitsOwnTaskTakesSeenLandedCratesWithin12HexesOfTheTarget) {
  TKQHuman* h = engineer(10, 20);
  TKQUnit* near = crate(32, 20);                        // 2 from the target
  crate(42, 20);                                        // 12
  crate(43, 20);                                        // 13: too far
  crate(30, 24, mat_cans, false);                       // unseen
  crate(28, 20, mat_artefact);                          // an artefact
  TKQUnit* falling = crate(30, 17);
  falling->stav2 = simulation::tick + 1;                // lands next tick
  TKQUnit* got = ai::Priprav_cil_vezmi(search, *h, nullptr, 0, false, 0, 30, 20);
  EXPECT_EQ(got, near);
  EXPECT_EQ(marks(), merge({around(32, 20, 0), around(42, 20, 0)}));
}

// The player's order differs from the unit's own task in the marks. Each hex between crate and
// target adds 15 to the crate's goal, so a crate 6 hexes off must save the walker more than 75 in
// path cost to be preferred to one 1 hex off: 90 - 15 = 75.
TEST_F(Crates, APlayersOrderMarksCratesDearerBy15PerHexFromTheTarget) {
  TKQHuman* h = engineer(10, 20, true);
  crate(31, 20);  // 1 from the target: mark 15
  crate(36, 20);  // 6: 90
  crate(30, 28);  // 8: 120
  TKQUnit* got = ai::Priprav_cil_vezmi(search, *h, nullptr, 0, true, 0, 30, 20);
  EXPECT_EQ(got->xs, 31);
  EXPECT_EQ(marks(), merge({around(31, 20, 15), around(36, 20, 90), around(30, 28, 120)}));
}

TEST_F(Crates, AMarkIsHeldAt250) {
  TKQHuman* h = engineer(10, 20, true);
  crate(30, 20);
  // The base value 240 plus 15 for one hex makes 255, which is cut to 250.
  ai::Priprav_cil_vezmi(search, *h, nullptr, 240, true, 0, 31, 20);  // 240 + 15
  EXPECT_EQ(marks(), around(30, 20, 250));
}

// The target (60, 35) lies 34 or more hexes from each crate of the table, so the crates cannot
// qualify by their distance to the target. What is left is the rule on the way from the unit, and
// each refused row breaks exactly one of its conditions.
TEST_F(Crates, APlayersOrderForAnyTypeAlsoTakesCratesOnAFreeWayWithin8HexesOfTheUnit) {
  struct Case {
    std::int32_t cx, cy;  // crate
    bool wall;            // a wall across both L-shaped ways
    std::int32_t param1;  // the type the task asked for
    bool taken;
  } cases[] = {
      {26, 20, false, 0, true},   // 6 hexes ahead
      {28, 20, false, 0, true},   // 8
      {29, 20, false, 0, false},  // 9
      {26, 20, true, 0, false},   // no free way
      {26, 20, false, 1, false},  // a type was asked for
  };
  for (const Case& c : cases) {
    TKQHuman* h = engineer(20, 20, true);
    // The type goes into the task's param1 while the call below passes a wanted type of 0 each
    // time. The last row is refused, so the rule looks at the task itself and not just at the
    // argument.
    give_task(h, 'N', 60, 35, nullptr, c.param1);
    TKQUnit* k = crate(c.cx, c.cy);
    // Unit and crate share row 20, so both L-shaped ways run along the same hexes and one wall at
    // (23, 20) closes both.
    if (c.wall) hexes[20][23].blokovano |= 12;
    ai::clrsearch1(search);
    // Set by hand because the flag decides whether the first goal found clears the marks; see
    // TheFirstCrateResetsTheRecordOnlyWhileNoGoalExists.
    search.cilexists = false;
    TKQUnit* got = ai::Priprav_cil_vezmi(search, *h, nullptr, 0, true, 0, 60, 35);
    EXPECT_EQ(got != nullptr, c.taken) << c.cx << " wall " << c.wall << " param1 " << c.param1;
    EXPECT_EQ(marks().empty(), !c.taken) << c.cx;
    hexes[20][23].blokovano = 0;
    destroy_crates(k);
  }
}

// The order asks for oil and the crate on the target is of another type. As side 1 sees the hex,
// the order is read as one for whatever lies there, and the crate is returned at distance 0 with
// mark 0.
TEST_F(Crates, WrongTypeOnASeenTargetHexFallsBackToAnyType) {
  TKQHuman* h = engineer(10, 20, true);
  give_task(h, 'N', 30, 20, nullptr, mat_oil);
  TKQUnit* there = crate(30, 20, mat_dodireza);
  TKQUnit* got = ai::Priprav_cil_vezmi(search, *h, there, 0, true, mat_oil, 30, 20);
  EXPECT_EQ(got, there);
  EXPECT_EQ(marks(), around(30, 20, 0));
}

// The same order as in the test before, but the hex is not seen. The player cannot know what lies
// there, so the type is not relaxed: no crate is returned, no mark is laid and cilexists keeps the
// false set before the call.
TEST_F(Crates, WrongTypeOnAnUnseenTargetHexFindsNothing) {
  TKQHuman* h = engineer(10, 20, true);
  give_task(h, 'N', 30, 20, nullptr, mat_oil);
  TKQUnit* there = crate(30, 20, mat_dodireza, false);
  search.cilexists = false;
  EXPECT_EQ(ai::Priprav_cil_vezmi(search, *h, there, 0, true, mat_oil, 30, 20), nullptr);
  EXPECT_TRUE(marks().empty());
  EXPECT_FALSE(search.cilexists);
}

// The crate at (21, 20) touches the unit, while the other lies right on the target (24, 20). The
// neighbour wins all the same, and the missing marks round (24, 20) show that the search for
// crates stopped there.
TEST_F(Crates, ACrateNextToTheUnitIsTakenWithoutLookingFurther) {
  TKQHuman* h = engineer(20, 20);
  TKQUnit* next = crate(21, 20);
  crate(24, 20);
  TKQUnit* got = ai::Priprav_cil_vezmi(search, *h, nullptr, 0, false, 0, 24, 20);
  EXPECT_EQ(got, next);
  EXPECT_EQ(marks(), around(21, 20, 0));
}

// A soldier stands 2 hexes from a seen crate on the target itself, so his class is the one thing
// that differs from the cases where an engineer gets it.
TEST_F(Crates, AUnitThatCannotCarryGetsNothing) {
  TKQHuman* h = world_.human(1, 20, 20, class_soldier, 0, false);
  crate(22, 20);
  search.cilexists = false;
  EXPECT_EQ(ai::Priprav_cil_vezmi(search, *h, nullptr, 0, false, 0, 22, 20), nullptr);
  EXPECT_TRUE(marks().empty());
}

// A crate holds its reservation as a unit number in activity. The number of the asking unit
// refuses the crate, unless the unit follows a player's order; the number of another unit does
// not. An artefact is refused when it has two tens or when the unit already carries one, and the
// last row shows that a player's order does not lift that.
TEST_F(Crates, OneCrateIsRefusedForItsReservationArtefactsAndAnInvalidHex) {
  struct Case {
    const char* name;
    bool player;
    std::int32_t reserved_by;  // 0 none, 1 the unit itself, 2 another unit
    std::uint8_t type;
    std::int32_t tens;
    std::int32_t carried;  // what the engineer carries
    bool taken;
  } cases[] = {
      {"free", false, 0, mat_cans, 1, mat_none, true},
      {"own reservation", false, 1, mat_cans, 1, mat_none, false},
      {"own reservation, player", true, 1, mat_cans, 1, mat_none, true},
      {"another's reservation", false, 2, mat_cans, 1, mat_none, true},
      {"artefact of one ten", false, 0, mat_artefact, 1, mat_none, true},
      {"artefact of two tens", false, 0, mat_artefact, 2, mat_none, false},
      {"artefact while carrying one", true, 0, mat_artefact, 1, mat_artefact, false},
  };
  for (const Case& c : cases) {
    TKQHuman* h = engineer(20, 20, c.player);
    h->conese = c.carried;
    TKQUnit* k = crate(25, 20, c.type, true, c.tens);
    // The engineer's number plus one stands for some other unit, and 0 for no reservation.
    k->activity = c.reserved_by == 0 ? 0 : c.reserved_by == 1 ? h->cislo : h->cislo + 1;
    ai::clrsearch1(search);
    search.cilexists = false;
    // The coordinates passed are 0, 0, yet the marks are expected round (25, 20): with a crate
    // given, its own hex counts. The two calls after the loop pass no crate, and there the
    // coordinates decide.
    EXPECT_EQ(ai::Pridej_cil_vezmi(search, *h, k, 0, 0, 0), c.taken) << c.name;
    EXPECT_EQ(marks(), c.taken ? around(25, 20, 0) : Marks{}) << c.name;
    EXPECT_EQ(search.cilexists, c.taken) << c.name;
    destroy_crates(k);
  }
  TKQHuman* h = engineer(20, 20);
  EXPECT_FALSE(ai::Pridej_cil_vezmi(search, *h, nullptr, -5, -5, 0));
  EXPECT_TRUE(ai::Pridej_cil_vezmi(search, *h, nullptr, 30, 30, 0));  // a bare hex
}

// Clearing is left to the first goal found. With cilexists false the old mark 7 at (10, 10)
// disappears; with it true the mark stays, because it then belongs to goals already collected for
// this same search. Callers that add several crates depend on this, or each crate would wipe out
// the one before.
TEST_F(Crates, TheFirstCrateResetsTheRecordOnlyWhileNoGoalExists) {
  TKQHuman* h = engineer(20, 20);
  TKQUnit* k = crate(25, 20);
  for (bool exists : {false, true}) {
    ai::clrsearch1(search);
    search.set_goal1(10, 10, 7);  // left by an earlier search
    search.cilexists = exists;
    ai::Pridej_cil_vezmi(search, *h, k, 0, 0, 0);
    EXPECT_EQ(search.goal1(10, 10), exists ? 7 : ai::no_goal) << exists;
    EXPECT_TRUE(search.cilexists);
  }
}

// From (20, 20) to (25, 24) the row-first way follows row 20 to column 25 and then goes down; the
// column-first way goes down column 20 to row 24 and then across. One wall closes only one of
// them, so it takes a wall on each, on the first or the second leg, to make the way not free.
TEST_F(Crates, AStraightWayIsFreeWhenOneOfItsTwoLShapesIsPassable) {
  struct Case {
    std::vector<std::pair<int, int>> walls;
    std::int32_t x2, y2;
    bool free;
  } cases[] = {
      {{}, 25, 24, true},
      {{{23, 20}}, 25, 24, true},            // on the row leg: the column-first way is free
      {{{20, 22}}, 25, 24, true},            // on the column leg: the row-first way is free
      {{{23, 20}, {20, 22}}, 25, 24, false}, // both
      {{{25, 22}, {22, 24}}, 25, 24, false}, // both second legs
      {{{20, 20}}, 25, 24, true},            // the start hex is not walked
      {{{25, 24}}, 25, 24, false},           // the end hex is
      {{{18, 20}, {20, 18}}, 17, 17, true},  // backward legs are not walked
      {{{21, 20}, {20, 21}}, 20, 20, true},  // nor legs of length 0
  };
  TKQHuman* h = engineer(20, 20);
  for (const Case& c : cases) {
    for (auto [x, y] : c.walls) hexes[y][x].blokovano |= 12;
    EXPECT_EQ(ai::Test_viability(*h, 20, 20, c.x2, c.y2), c.free) << c.walls.size() << " to " << c.x2;
    // Taken away again so that the walls of one row do not close a way in the next.
    for (auto [x, y] : c.walls) hexes[y][x].blokovano = 0;
  }
}

TEST_F(Crates, AnEngineerWalksNextToTheCrateHeFinds) {
  TKQHuman* h = engineer(10, 20);
  give_task(h, 'N', 22, 24);
  crate(22, 24);
  // A plan holds only the first few moves, so the search is repeated from the new place until it
  // returns 0, which means there is nothing left to walk. The 40 rounds are a stop for a unit that
  // wanders; the distance checked at the end then fails.
  for (int searches = 0; searches < 40; ++searches) {
    std::int32_t plan = ai::hledej_cestu(*h, 32000);
    ASSERT_GE(plan, 0);
    if (plan == 0) break;
    // Moves are packed four bits each, the first move lowest, as direction plus one so that 0 can
    // end the plan. A plan of 0x23 walks direction 2 first and then direction 1.
    for (; plan != 0; plan >>= 4) {
      h->xs += dxh[(plan & 15) - 1];
      h->ys += dyh[(plan & 15) - 1];
    }
  }
  EXPECT_EQ(vzdalenost(h->xs, h->ys, 22, 24), 1);
}

// ---- Storage choice ------------------------------------------------------------

TEST_F(Crates, AGivenStorageIsTheOnlyGoalUnlessItIsUnderConstruction) {
  TKQHuman* h = engineer(20, 20);
  h->conese = mat_cans;
  TKQBuilding* given = building(b_depot, 30, 20);
  TKQBuilding* other = building(b_depot, 25, 20);
  // The given depot lies 10 hexes away and the other 5, so the nearer one must not win while the
  // given one can be used. In the second round the given depot is a building site, and the choice
  // falls back to the free search, which finds the other.
  for (bool building_site : {false, true}) {
    given->activity = building_site ? act_build : 0;
    ai::clrsearch1(search);
    search.cilexists = false;
    TKQUnit* got = ai::Priprav_cil_vyloz(search, *h, given);
    EXPECT_EQ(got, building_site ? static_cast<TKQUnit*>(other) : given) << building_site;
    EXPECT_EQ(marks(), building_site ? around(25, 20, 0) : around(30, 20, 0)) << building_site;
  }
}

TEST_F(Crates, UnloadingChoosesTheNearestStorageThatTakesTheLoad) {
  // The order of the names matters: the test below sets up a link for link_takes_all and the names
  // after it by a >= comparison, so a new fault without a link belongs before link_takes_all.
  enum Fault { none, other_side, no_store, worn, site, own_link, link_takes_all, link_takes_load, link_other };
  struct Case {
    const char* name;
    Fault fault;
    bool used;
  } cases[] = {
      {"a depot", none, true},
      {"of another side", other_side, false},
      {"a plain building", no_store, false},
      {"at 250 health", worn, false},
      {"under construction", site, false},
      {"the unit's own transport", own_link, false},
      {"linked for every material", link_takes_all, false},
      {"linked for the load", link_takes_load, false},
      {"linked for another material", link_other, true},
  };
  for (const Case& c : cases) {
    TKQHuman* h = engineer(20, 20);
    h->conese = mat_cans;
    // The warehouse 20 hexes away is usable in all rows, so a refused near storage shows as a
    // change to the far one and not just as no result.
    TKQBuilding* far = building(b_warehouse, 40, 20);
    TKQBuilding* near = building(c.fault == no_store ? b_lab : b_depot, 25, 20, c.fault == other_side ? 2 : 1);
    TKQUnit* truck = world_.unit<TKQUnit>(1);
    if (c.fault == worn) near->health = 250;
    if (c.fault == site) near->activity = act_build;
    if (c.fault == own_link) h->transport = near;
    if (c.fault >= link_takes_all) {
      near->transport = truck;
      // A link blocks a storage for the material it is set to, or for all materials with the value
      // 5. Cans are carried here, so a link for oil leaves the depot usable.
      near->transport_mat = c.fault == link_takes_all ? 5 : c.fault == link_takes_load ? mat_cans : mat_oil;
    }
    ai::clrsearch1(search);
    search.cilexists = false;
    TKQUnit* got = ai::Priprav_cil_vyloz(search, *h, nullptr);
    EXPECT_EQ(got, c.used ? static_cast<TKQUnit*>(near) : far) << c.name;
    // With both storages usable both are marked 0, and the path search may end at either; only the
    // returned unit tells which one is nearest.
    EXPECT_EQ(marks(), c.used ? merge({around(25, 20, 0), around(40, 20, 0)}) : around(40, 20, 0)) << c.name;
    lift(near);
    lift(far);
  }
}

// Column 63 minus column 12 is 51, one hex past the limit. It is the only storage on the map, so
// without a player's order the call returns null and lays no marks.
TEST_F(Crates, AStorageBeyond50HexesServesOnlyThePlayersOrder) {
  for (bool player : {false, true}) {
    TKQHuman* h = engineer(12, 20, player);
    h->conese = mat_oil;
    TKQBuilding* far = building(b_depot, 63, 20);  // 51 hexes
    ai::clrsearch1(search);
    search.cilexists = false;
    EXPECT_EQ(ai::Priprav_cil_vyloz(search, *h, nullptr), player ? far : nullptr) << player;
    EXPECT_EQ(marks().empty(), !player);
    lift(far);
  }
}

// ---- Collecting ----------------------------------------------------------------------

TEST_F(Crates, ACollectorTakesCratesWhileItHasRoomAndUnloadsOtherwise) {
  struct Case {
    const char* name;
    std::int32_t carried;
    bool crate_near;
    std::int32_t area;
    bool crate_marks, store_marks;
    std::int32_t cilx;
  } cases[] = {
      {"room, a crate", mat_none, true, 0, true, false, 24},
      {"room, nothing, own hex", mat_none, false, 0, false, false, 30},
      {"room, nothing, an area", mat_none, false, 1, false, false, 30},
      {"full, a crate", mat_cans, true, 0, false, true, 40},
      {"full, an area", mat_cans, false, 1, false, true, 40},
  };
  for (const Case& c : cases) {
    TKQHuman* h = engineer(20, 20);
    h->conese = c.carried;
    give_task(h, 's', 30, 20, nullptr, 0, c.area);
    TKQBuilding* store = building(b_depot, 40, 20);
    TKQUnit* k = c.crate_near ? crate(24, 20) : nullptr;
    // Goes through the general entry, which picks the goal function from the task's letter, so the
    // reading of the task's fields is covered too.
    ai::inisearch1(search, *h);
    const Marks m = marks();
    // One neighbour stands for the whole goal: (24, 21) touches the crate at (24, 20), and (41,
    // 20) touches the store at (40, 20).
    EXPECT_EQ(m.count({24, 21}) != 0, c.crate_marks) << c.name;
    EXPECT_EQ(m.count({41, 20}) != 0, c.store_marks) << c.name;
    EXPECT_EQ(search.cilx, c.cilx) << c.name;
    if (k != nullptr) destroy_crates(k);
    lift(store);
  }
}

// Unlike the engineer, a truck can have a load and room at once. Finding no crate in its area it
// brings home what it has, so the goal moves from the target's column 30 to the store's column 40.
TEST_F(Crates, ACollectingTruckWithRoomAndNothingToTakeInAnAreaUnloads) {
  TKQVehicle* t = world_.unit<TKQVehicle>(1);
  t->zbran = us_cargo_bay;
  t->velikost = 3;
  t->xs = 20;
  t->ys = 20;
  t->Kolik_ceho_veze[mat_oil] = 30;
  // Index 0 is filled and emptied together with the oil's own entry; the two must agree for the
  // truck to count as loaded or empty.
  t->Kolik_ceho_veze[0] = 30;
  give_task(t, 's', 30, 20, nullptr, 0, 1);
  TKQBuilding* store = building(b_depot, 40, 20);
  ai::clrsearch7(search);
  ai::Priprav_cil_sbirej(search, *t, nullptr, 1, false, 0, 30, 20);
  EXPECT_EQ(search.cilx, store->xs);
  t->Kolik_ceho_veze[mat_oil] = t->Kolik_ceho_veze[0] = 0;  // empty: no goal
  search.cilx = 0;
  ai::Priprav_cil_sbirej(search, *t, nullptr, 1, false, 0, 30, 20);
  EXPECT_EQ(search.cilx, 30);
}

// ---- Flight ------------------------------------------------------------------------------

TEST_F(Crates, FleeingFromAPointMarksCheaperRingsFurtherOut) {
  struct Case {
    std::int32_t distance;
    std::vector<int> ring_marks;  // rings 1, 2, ...
  } cases[] = {
      {3, {230, 210, 190}},
      {0, {}},
      {-2, {}},
      {14, {230, 210, 190, 170, 150, 130, 110, 90, 70, 50, 30, 10, 0, 0}},
  };
  for (const Case& c : cases) {
    ai::clrsearch1(search);
    TKQHuman* h = engineer(10, 10);
    ai::Priprav_cil_utec1(search, *h, 35, 20, c.distance);
    Marks want{{{35, 20}, 250}};
    for (std::size_t r = 0; r < c.ring_marks.size(); ++r)
      want = merge({want, ring(35, 20, std::int32_t(r + 1), c.ring_marks[r])});
    EXPECT_EQ(marks(), want) << c.distance;
  }
}

// Four full rings and the point make 1 + 6 + 12 + 18 + 24 = 61 hexes. Fewer are expected in the
// corner, which proves that rings were really cut off and that the test does not run in open
// ground.
TEST_F(Crates, FleeingFromTheMapsCornerMarksOnlyHexesOnTheMap) {
  const std::int32_t y = map->hminy, x = map->hminx[y];
  TKQHuman* h = engineer(10, 10);
  ai::Priprav_cil_utec1(search, *h, x, y, 4);
  Marks want{{{x, y}, 250}};
  for (std::int32_t r = 1; r <= 4; ++r) want = merge({want, ring(x, y, r, 250 - 20 * r)});
  EXPECT_EQ(marks(), want);
  EXPECT_LT(want.size(), 1u + 6 + 12 + 18 + 24);
}

// A large unit has a mark for each facing. A ring hex on side k gets its mark for facing k and in
// slot 6, and no goal for the others. With the distance 1 passed here size 3 gets two rings and
// size 4 three, marked 230, 210 and 190; ring 4 is checked to be empty.
TEST_F(Crates, ALargeUnitFleeingMarksEachRingHexForTheFacingOfItsSide) {
  for (int size : {3, 4}) {
    TKQVehicle* v = world_.unit<TKQVehicle>(1);
    v->velikost = std::uint8_t(size);
    ai::clrsearch7(search);
    ai::Priprav_cil_utec7(search, *v, 30, 20, 1);
    for (int f = 0; f <= 6; ++f) EXPECT_EQ(search.goal7(30, 20, f), 250) << f;
    const std::int32_t rings = size == 3 ? 2 : 3;
    for (std::int32_t r = 1; r <= 4; ++r)
      for_each_ring_hex(30, 20, r, [&](int k, std::int32_t, std::int32_t hx, std::int32_t hy) {
        for (int f = 0; f <= 6; ++f) {
          const int want = r <= rings && (f == k || f == 6) ? 250 - 20 * r : ai::no_goal;
          EXPECT_EQ(search.goal7(hx, hy, f), want) << "size " << size << " ring " << r << " facing " << f;
        }
      });
  }
}

// The expected points all lie 5 hexes from the engineer at (20, 15): (22, 20), for example,
// differs by 2 and 5, and the larger counts. A second enemy bends the flight only if it is seen,
// hostile, has an attack reach and stands near enough. The rows that break one of these conditions
// give (20, 20), straight away from the enemy at (20, 13).
TEST_F(Crates, FleeingFromAnEnemyGoesToAPointFiveHexesAwayAlongThePushes) {
  enum Other { none, seen, unseen, friendly, unarmed, eleven_away, against, two_alike };
  struct Case {
    const char* name;
    std::int32_t ex, ey;  // the enemy fled from
    Other other;
    std::int32_t fx, fy;  // the flight point
  } cases[] = {
      {"alone", 18, 15, none, 25, 15},
      {"pushed sideways", 20, 13, seen, 25, 15},
      {"an unseen enemy", 20, 13, unseen, 20, 20},
      {"a friend", 20, 13, friendly, 20, 20},
      {"an enemy without reach", 20, 13, unarmed, 20, 20},
      {"an enemy 11 hexes away", 20, 13, eleven_away, 20, 20},
      {"a push against the flight is dropped", 18, 15, against, 22, 20},
      {"two enemies 4 hexes away", 18, 13, two_alike, 25, 17},
  };
  for (const Case& c : cases) {
    TKQHuman* h = engineer(20, 15);
    TKQHuman* e = world_.human(2, c.ex, c.ey, class_soldier, 0, false);
    e->max_dosah_utoku = 5;
    e->kdokolikvidi[kFog] = 1;
    auto other = [&](std::int32_t x, std::int32_t y) {
      TKQHuman* o = world_.human(c.other == friendly ? 1 : 2, x, y, class_soldier, 0, false);
      o->max_dosah_utoku = c.other == unarmed ? 0 : 5;
      o->kdokolikvidi[kFog] = c.other == unseen ? 0 : 1;
      return o;
    };
    std::vector<TKQUnit*> others;
    switch (c.other) {
      case none: break;
      case eleven_away: others.push_back(other(9, 15)); break;
      case against: others.push_back(other(24, 13)); break;
      case two_alike:
        // Both are 4 hexes from the engineer, one at differences 4 and 4, the other at 4 and 0, so
        // neither is the nearer one.
        others.push_back(other(16, 11));
        others.push_back(other(16, 15));
        break;
      default: others.push_back(other(16, 15)); break;
    }
    give_task(h, '{', c.ex, c.ey, e);
    ai::inisearch1(search, *h);
    EXPECT_EQ(search.cilx, c.fx) << c.name;
    EXPECT_EQ(search.cily, c.fy) << c.name;
    // A single hex with mark 0 is the goal here, not the falling rings used for fleeing from a
    // point.
    EXPECT_EQ(marks(), (Marks{{{c.fx, c.fy}, 0}})) << c.name;
    EXPECT_TRUE(search.cilexists) << c.name;
    for (TKQUnit* u : others) lift(u);
    lift(e);
    lift(h);
  }
}

// With no enemy given the flight starts from the point (20, 13), two rows above the vehicle. Seven
// hexes straight on from row 15 give row 22; a person would stop at 20.
TEST_F(Crates, AVehicleFleesSevenHexes) {
  TKQVehicle* v = world_.unit<TKQVehicle>(1);
  v->velikost = 3;
  v->xs = 20;
  v->ys = 15;
  ai::clrsearch7(search);
  ai::Priprav_cil_UtecOdNepritele(search, *v, nullptr, 20, 13);
  EXPECT_EQ(search.cilx, 20);
  EXPECT_EQ(search.cily, 22);
}

TEST_F(Crates, NothingToFleeFromGivesNoFlightGoal) {
  struct Case {
    const char* name;
    std::int32_t x, y;  // the point fled from, no enemy
  } cases[] = {
      {"no point", 0, 0},
      {"the unit's own hex", 20, 15},  // a flight vector of length 0
  };
  for (const Case& c : cases) {
    TKQHuman* h = engineer(20, 15);
    give_task(h, '{', c.x, c.y);
    // Filled with 7 beforehand, so that the zeros checked below must come from the call. They mark
    // that there is no flight goal, and the path search then returns the empty plan.
    search.cilx = 7;
    search.cily = 7;
    search.cilexists = false;
    ai::Priprav_cil_UtecOdNepritele(search, *h, nullptr, c.x, c.y);
    EXPECT_TRUE(marks().empty()) << c.name;
    EXPECT_EQ(search.cilx, 0) << c.name;
    EXPECT_EQ(search.cily, 0) << c.name;
    EXPECT_FALSE(search.cilexists) << c.name;
    EXPECT_EQ(ai::hledej_cestu(*h, 32000), 0) << c.name;  // stays without a search
  }
}

// ---- Contaminating and taming ---------------------------------------------------------

TEST_F(Crates, ContaminatingLowersTheSixNeighboursOnTheMap) {
  TKQHuman* h = engineer(10, 10);
  search.set_goal1(31, 20, 3);
  ai::Priprav_cil_contaminate(search, *h, 30, 20, 5);
  Marks want = around(30, 20, 5);
  want[{31, 20}] = 3;  // lowered only
  EXPECT_EQ(marks(), want);

  ai::clrsearch1(search);
  const std::int32_t y = map->hminy, x = map->hminx[y];
  ai::Priprav_cil_contaminate(search, *h, x, y, 0);
  for (auto [hex, v] : marks()) EXPECT_TRUE(valid_hex(hex.first, hex.second));
  EXPECT_EQ(marks(), merge({ring(x, y, 1, 0)}));
}

// Rings 1 to 8 get mark 0 and ring 9 gets 10, so the tamer stops at the first hex within 8 he can
// reach, and standing one ring further out costs extra. The function returns null because the goal
// is an area and not a unit to walk up to.
TEST_F(Crates, ATamerMayWorkFromAnywhereWithinEightHexesOfTheAnimal) {
  TKQHuman* h = engineer(10, 10);
  TKQHuman* animal = world_.human(0, 35, 20, class_tiger, 0, false);
  EXPECT_EQ(ai::Priprav_cil_ochoc(search, *h, animal), nullptr);
  Marks want;
  for (std::int32_t r = 1; r <= 9; ++r) want = merge({want, ring(35, 20, r, r == 9 ? 10 : 0)});
  EXPECT_EQ(marks(), want);
  EXPECT_EQ(search.goal1(35, 20), ai::no_goal);  // the animal's own hex

  ai::clrsearch1(search);  // at the map's edge
  const std::int32_t y = map->hmaxy, x = map->hmaxx[y];
  // The same animal is taken off the map before it is set down in the corner, so it does not stay
  // entered on its old hexes.
  lift(animal);
  zarn_testing::TestWorld::place(animal, x, y, 0, false);
  ai::Priprav_cil_ochoc(search, *h, animal);
  want.clear();
  for (std::int32_t r = 1; r <= 9; ++r) want = merge({want, ring(x, y, r, r == 9 ? 10 : 0)});
  EXPECT_EQ(marks(), want);
}

}  // namespace
