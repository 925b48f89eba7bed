// Hex path search: plans, the three variants, prices, bounds and credit.
#include "ai/umc.h"
#include "ai/umikrosearch.h"
#include "ai/umikrosearch_internal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/umikrotasks.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/umikrodata.h"

namespace {

using namespace world;
using ai::search;

// The goals the test's set-up marks: hexes with a mark, in all facings or
// in one (facing < 6 also marks facing 6).
struct Goal {
  // Grid coordinates of the marked hex. They index hexes as [y][x], so the row comes first there.
  std::int32_t x, y;
  // The mark itself. Reaching the hex adds five times this value to the cost of the way, so 0 is
  // the best goal and higher marks are worse ones.
  std::uint8_t v;
  int facing = -1;  // -1: all seven
};
// The set-up functions receive only the search and the unit, so each test hands them its goals and
// settings through these globals.
std::vector<Goal> g_goals;
// Target hex for the estimate, and the value for bestmvpts. make_map puts g_mvpts back to 25 but
// leaves g_cilx and g_cily alone, so a test that does not call goal() works with whatever was set
// before unless it assigns them.
std::int32_t g_cilx = 0, g_cily = 0, g_mvpts = 25;
bool g_store_start = true;
bool g_job_found = true;

// Writes the goals into the grid of one variant: goal1 for one-hex units, goal7 for both large
// variants. A goal with its own facing is also written at facing 6, so a lookup that ignores the
// facing still finds it.
void mark(ai::tsearch& s, bool large) {
  for (const Goal& g : g_goals) {
    if (!large) {
      s.set_goal1(g.x, g.y, g.v);
    } else if (g.facing < 0) {
      for (int f = 0; f <= 6; ++f) s.set_goal7(g.x, g.y, f, g.v);
    } else {
      s.set_goal7(g.x, g.y, g.facing, g.v);
      s.set_goal7(g.x, g.y, 6, g.v);
    }
  }
  s.cilx = g_cilx;
  s.cily = g_cily;
  s.bestmvpts = g_mvpts;
  // Either switch can turn the job off: an empty goal list, or g_job_found set to false while
  // goals are still marked.
  s.cilexists = g_job_found && !g_goals.empty();
}
// The clear has to come first, because it wipes goals as well as costs and would take the marks
// with it. The other two set-ups keep the same order.
void test_ini1(ai::tsearch& s, TKQUnit& u) {
  ai::clrsearch1(s);
  mark(s, false);
  if (g_store_start) ai::store_start1(s, u);
}
void test_ini7(ai::tsearch& s, TKQUnit& u) {
  ai::clrsearch7(s);
  mark(s, true);
  if (g_store_start) ai::store_start7(s, u);
}
void test_iniSpec(ai::tsearch& s, TKQUnit& u) {
  ai::clrsearchSpec(s);
  mark(s, true);
  if (g_store_start) ai::store_startSpec(s, u);
}
// The set-up of the unit's variant, marking the test's goals.
void test_setup(ai::tsearch& s, TKQUnit& u) {
  // as_vehicle may give null, and the chassis may be read only after that test. Size is decided
  // first, so a unit of velikost 1 or 2 gets the one-hex grid whatever its chassis.
  const TKQVehicle* v = world::as_vehicle(&u);
  if (u.velikost <= 2)
    test_ini1(s, u);
  else if (v != nullptr &&
           (v->typ_pohybu == world::pohyb_specialni_kola || v->typ_pohybu == world::pohyb_specialni_pasy))
    test_iniSpec(s, u);
  else
    test_ini7(s, u);
}
// Slot `slot` of the commander table holds a move commander.
void move_commander_in(std::int32_t slot) { ai::mc[std::size_t(slot)].typ = ai::mc_move; }

// A flat map of bare ground: every step of a person or a wheeled vehicle
// costs 25.
class PathSearch : public ::testing::Test {
 protected:
  void SetUp() override { make_map(40, 30); }
  // A fresh world with an empty w x h map; the units made before stay the
  // test's, off the new map.
  void make_map(std::int32_t w, std::int32_t h) {
    world_.reset();
    world_.emplace(zarn_testing::TestWorld::Setup{.width = w, .height = h, .seed = 5, .running = false});
    // Four packed moves are at most 0xFFFF, which is 65535, so this value lies just above the
    // largest plan of four moves.
    defml.search_min_plan = 65536;
    g_goals.clear();
    g_store_start = true;
    g_job_found = true;
    // A world made in the middle of a test starts with no goals and with the default switches, so
    // goals and blocked hexes of an earlier case do not carry over.
    g_mvpts = 25;
  }
  void TearDown() override { world_.reset(); }
  // Resets every grid and counts the cells still holding a cost or goal.
  int cells_left_after_reset() {
    // Clears the real search state before counting, so results and grids of the last search must
    // be checked before this is called.
    ai::clrsearch1(search);
    ai::clrsearch7(search);
    ai::clrsearchSpec(search);
    int dirty = 0;
    // Walks the whole grid of 400 rows and 521 columns, not just the map, so a cell written
    // outside the map's area is counted too.
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x <= 520; ++x) {
        // Each comparison chain yields a bool, so a hex adds at most 1 here and at most 1 more for
        // each of its seven facings below, where both chassis of the special variant are included.
        dirty += search.cost1(x, y) != ai::no_cost || search.goal1(x, y) != ai::no_goal;
        for (int f = 0; f <= 6; ++f)
          dirty += search.cost7(x, y, f) != ai::no_cost || search.goal7(x, y, f) != ai::no_goal ||
                   search.costSpec(x, y, f, 1) != ai::no_cost || search.costSpec(x, y, f, 2) != ai::no_cost;
      }
    return dirty;
  }

  // Builds a unit with its own task and keeps both in the fixture, so the returned pointer stays
  // good until the test ends. The unit is not entered in hexes, so several units can share a
  // position without obstructing each other; a test that wants an obstacle sets jedn itself.
  template <class T>
  T* make(std::int32_t x, std::int32_t y, int size, char kind = 'M') {
    auto u = std::make_unique<T>();
    u->xs = x;
    u->ys = y;
    u->velikost = std::uint8_t(size);
    u->strana = 1;
    // A round number that makes surcharges easy to read: an obstruction that adds it once turns a
    // step of 25 into 125, one that adds it three times into 325.
    u->nervozita = 100;
    auto t = std::make_unique<simulation::tukol>();
    t->druh = kind;
    u->ukol = t.get();
    T* raw = u.get();
    units_.push_back(std::move(u));
    tasks_.push_back(std::move(t));
    return raw;
  }
  TKQHuman* person(std::int32_t x, std::int32_t y, char kind = 'M') {
    return make<TKQHuman>(x, y, 1, kind);
  }
  // smer is the facing from 0 to 5. The movement kind also picks the search variant for large
  // vehicles: 5 and 6 are the two chassis of a switching vehicle.
  TKQVehicle* vehicle(std::int32_t x, std::int32_t y, int size, int smer, int movement) {
    TKQVehicle* v = make<TKQVehicle>(x, y, size);
    v->smer = std::uint8_t(smer);
    v->typ_pohybu = std::uint8_t(movement);
    return v;
  }
  // A goal hex that is also the task's target and the estimate's.
  static void goal(std::int32_t x, std::int32_t y, TKQUnit* u = nullptr, int facing = -1) {
    // Marks accumulate over several calls, while the estimate's target and the task's target are
    // overwritten, so the last call decides both. The mark is 0; a test that needs another one
    // changes the last entry of g_goals.
    g_goals.push_back({x, y, 0, facing});
    g_cilx = x;
    g_cily = y;
    if (u != nullptr) {
      u->ukol->cilxs = x;
      u->ukol->cilys = y;
    }
  }
  static void block_people(std::int32_t x, std::int32_t y) { hexes[y][x].blokovano |= 12; }
  static void block_vehicles(std::int32_t x, std::int32_t y) { hexes[y][x].blokovano |= 1; }

  // Fewest one-hex steps between two hexes over ground people can enter.
  static int bfs_steps(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    std::vector<int> dist(std::size_t(kHexRowWidth) * 400, -1);
    std::deque<std::pair<int, int>> q{{x0, y0}};
    dist[ai::tsearch::at(x0, y0)] = 0;
    while (!q.empty()) {
      auto [x, y] = q.front();
      q.pop_front();
      // Hexes leave the queue in order of distance, so the first time the target is taken out its
      // distance is the smallest one.
      if (x == x1 && y == y1) return dist[ai::tsearch::at(x, y)];
      for (int d = 0; d < 6; ++d) {
        const int nx = x + dxh[d], ny = y + dyh[d];
        // The map test comes first so that neither the ground lookup nor the dist index is used
        // for a hex off the map. For people the ground function takes the hex being entered, and 0
        // means it cannot be entered.
        if (invalid_hex(nx, ny) || narocnost_hexu_pro_cloveka(nx, ny, d) == 0) continue;
        if (dist[ai::tsearch::at(nx, ny)] >= 0) continue;
        dist[ai::tsearch::at(nx, ny)] = dist[ai::tsearch::at(x, y)] + 1;
        q.push_back({nx, ny});
      }
    }
    return -1;
  }

  // Searches and carries out the plans of a one-hex unit until it arrives;
  // the number of steps, or -1 when a search fails or the walk enters
  // impassable ground.
  static int walk1(TKQUnit& u) {
    // A plan holds at most four moves, so a longer way takes repeated searches, each from where
    // the last plan ended. The cap of 100 searches turns a unit that circles without arriving into
    // a failure.
    int steps = 0;
    for (int searches = 0; searches < 100; ++searches) {
      std::int32_t plan = ai::hledej_cestu(u, 32000, test_setup);
      if (plan == 0) return steps;
      if (plan < 0) return -1;
      // The first move sits in the lowest four bits and each move is stored as direction + 1, so a
      // zero remainder means the plan is used up. For example 0x21 is direction 0, then direction
      // 1.
      for (; plan != 0; plan >>= 4) {
        const int d = (plan & 15) - 1;
        u.xs += dxh[d];
        u.ys += dyh[d];
        if (narocnost_hexu_pro_cloveka(u.xs, u.ys, d) == 0) return -1;
        ++steps;
      }
    }
    return -1;
  }

  // The same for a vehicle: moves are carried out as the unit's activity
  // does (turns, reversing, chassis switches).  Returns the moves made.
  static std::vector<int> walk7(TKQVehicle& u) {
    // A negative last entry tells how the walk failed: -1 for a failed search, -2 for a move over
    // impassable ground, -3 for no arrival after 100 searches. Callers therefore check that the
    // last entry is positive. An empty list means the vehicle had nothing to do.
    std::vector<int> moves;
    for (int searches = 0; searches < 100; ++searches) {
      std::int32_t plan = ai::hledej_cestu(u, 32000, test_setup);
      if (plan <= 0) {
        if (plan < 0) moves.push_back(-1);
        return moves;
      }
      for (; plan != 0; plan >>= 4) {
        const int m = plan & 15;
        moves.push_back(m);
        // The chassis move swaps kinds 5 and 6 and leaves hex and facing alone, so the position
        // code below must be skipped.
        if (m == world::act_change_tracks) {
          u.typ_pohybu = std::uint8_t(u.typ_pohybu == 5 ? 6 : 5);
          continue;
        }
        // Adding 5 modulo 6 turns one step left without going negative: facing 0 becomes 5. Adding
        // 1 turns right: facing 5 becomes 0.
        if (m == world::act_left || m == world::act_right) {
          u.smer = std::uint8_t((u.smer + (m == world::act_left ? 5 : 1)) % 6);
          continue;
        }
        // k is the direction of travel, found by adding the move's offset to the facing. Going
        // forward the vehicle ends up facing k; going backward, codes 4 and up here, it faces the
        // opposite way. From facing 1 a back-right move travels in direction 3 and ends in facing
        // 0.
        const int k = (u.smer + smercinnosti[m]) % 6;
        const bool rear_first = u.velikost == 4 && m >= 4;  // straight back along the axis
        // For size 4 only the hex changes, not the turn: from facing 1 a back-right move goes in
        // direction 4, straight behind, but the new facing is still worked out from k and becomes
        // 0.
        const int step = rear_first ? (u.smer + 3) % 6 : k;
        u.xs += dxh[step];
        u.ys += dyh[step];
        u.smer = std::uint8_t(m >= 4 ? (k + 3) % 6 : k);
        // The vehicle ground function takes the hex being left and the direction, unlike the one
        // for people, which takes the hex entered. The position has already changed here, so the
        // step is subtracted again to get the old hex.
        if (narocnost_hexu_pro_auto(u.xs - dxh[step], u.ys - dyh[step], step, u.typ_pohybu) == 0) {
          moves.push_back(-2);
          return moves;
        }
      }
    }
    moves.push_back(-3);
    return moves;
  }

  // Optional so that make_map can tear the world down and build another one inside a running test.
  std::optional<zarn_testing::TestWorld> world_;
  // Owns the units made by make(). The map's jedn fields and the tests hold plain pointers to
  // them.
  std::vector<std::unique_ptr<TKQUnit>> units_;
  std::vector<std::unique_ptr<simulation::tukol>> tasks_;
};

TEST(PlanPacking, AppendsFourOrSevenMovesBelowTheLimit) {
  struct Case {
    // g is the plan so far, e the move to append above it, limit the plan value from which nothing
    // more is added. So 0x24 with move 6 gives 0x624, the full plan 0x1624 stays as it is, and
    // plan 3 with limit 3 is already at its limit while plan 2 still grows to 0x22.
    std::int32_t g, e, limit, want;
  } four[] = {
      {0, 4, 65536, 4},           {4, 2, 65536, 0x24},       {0x24, 6, 65536, 0x624},
      {0x624, 1, 65536, 0x1624},  {0x1624, 3, 65536, 0x1624}, {3, 2, 3, 3},
      {2, 2, 3, 0x22},            {0, 0, 65536, 0},
  };
  for (const Case& c : four) EXPECT_EQ(ai::pack_plan4(c.g, c.e, c.limit), c.want) << c.g;
  std::int32_t plan = 0;
  // The moves go in from the lowest digit up, so the result reads backwards: first move 2 on the
  // right, last move 10 as the digit A on the left. Seven moves fill 28 bits, which keeps the
  // signed 32-bit plan positive.
  for (std::int32_t e : {2, 1, 3, 5, 4, 6, 10}) plan = ai::pack_plan7(plan, e);
  EXPECT_EQ(plan, 0xA645312);
  EXPECT_EQ(ai::pack_plan7(plan, 8), plan);  // seven moves are the most
}

TEST_F(PathSearch, OneHexUnitFindsItsFirstMoves) {
  struct Case {
    std::vector<std::pair<int, int>> goals;  // offsets from the unit
    // Digits are direction + 1, lowest first. The hex at (1, -1) is reached by direction 0 and
    // then 1, giving digits 1 and 2, which is 0x21.
    std::int32_t want;
  } cases[] = {
      {{{0, 0}}, 0},                // standing on the goal
      {{{0, 1}}, 4},                // next to it in direction 3
      {{{1, -1}}, 1 + 2 * 16},      // directions 0 then 1
      {{{5, 0}}, 0x2222},           // five steps along direction 1: four returned
      {{{0, -1}, {1, 0}}, 1},       // equal ways: direction 0 is tried first
      {{{-1, -1}, {1, 0}}, 6},      // direction 5 before 1
  };
  for (const Case& c : cases) {
    g_goals.clear();
    TKQHuman* u = person(20, 15);
    for (auto [dx, dy] : c.goals) goal(20 + dx, 15 + dy, u);
    EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), c.want)
        << c.goals[0].first << "," << c.goals[0].second;
  }
}

// The charge for a search is its step count plus one. Here the single step that finds the unit on
// its goal costs 2, taking 100 to 98.
TEST_F(PathSearch, StandingOnTheGoalCostsTwoCredits) {
  TKQHuman* u = person(20, 15);
  goal(20, 15, u);
  ai::kreditu_k_dispozici = 100;
  EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), 0);
  EXPECT_EQ(search.bestres, 0);
  EXPECT_EQ(search.testkroky, 1);
  EXPECT_EQ(ai::kreditu_k_dispozici, 98);
}

TEST_F(PathSearch, OneHexUnitWalksAroundAWallTheShortestWay) {
  // The wall spans fifteen rows centred on the unit's row, so the straight way of six steps is
  // closed and both ends are open.
  for (int y = 8; y <= 22; ++y) block_people(23, y);
  TKQHuman* u = person(20, 15);
  goal(26, 15, u);
  const int best = bfs_steps(20, 15, 26, 15);
  // Guards the test itself: if the wall did not force a detour, the comparison below would prove
  // nothing.
  ASSERT_GT(best, 6);
  // The walk is made of several partial plans, so equality shows that each plan follows a shortest
  // way and that searching again midway loses no step.
  EXPECT_EQ(walk1(*u), best);
  EXPECT_EQ(u->xs, 26);
  EXPECT_EQ(u->ys, 15);
}

TEST_F(PathSearch, UnreachableGoalGivesMinusOneAndIsCharged) {
  // The goal hex itself stays open and only its six neighbours are closed, so the search has to
  // spread over the map before it can give up.
  for (int d = 0; d < 6; ++d) block_people(26 + dxh[d], 15 + dyh[d]);
  TKQHuman* u = person(20, 15);
  goal(26, 15, u);
  // Starting at zero shows that an empty credit does not keep the search from running and that the
  // balance may go negative.
  ai::kreditu_k_dispozici = 0;
  EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), -1);
  EXPECT_GT(search.testkroky, 100);
  EXPECT_EQ(ai::kreditu_k_dispozici, -(search.testkroky + 1));
}

TEST_F(PathSearch, InvalidOrUnreachableTargetFailsAtOnceWithoutCharge) {
  TKQHuman* u = person(20, 15);
  ai::kreditu_k_dispozici = 50;
  goal(20, 16, u);
  // An estimate target off the map ends the search before any step is taken. Once it is back on
  // the map, the hex's unreachable flag does the same, so the credit is still 50 after both calls.
  g_cilx = 2000;
  EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), -1);
  g_cilx = 20;
  hexes[16][20].unreachable = 1;
  EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), -1);
  EXPECT_EQ(ai::kreditu_k_dispozici, 50);
}

TEST_F(PathSearch, PassBoundsGrowBy75FromTheDistance) {
  struct Case {
    int wall;  // 0: open ground
    std::int32_t maxnar;
    // The first bound is 25 x 10 + 25 = 275, enough for the open way of 250. The detour costs 300,
    // so a second pass at 275 + 75 = 350 is needed. With maxnar 100 the bound is cut to 100 and no
    // further pass follows.
    std::int32_t passes, last_bound;
  } cases[] = {
      {0, 32000, 1, 275},  // found in the first pass at cost 250
      {1, 32000, 2, 350},  // a detour of two hexes costs 300
      {0, 100, 1, 100},    // maxnar below 25 x distance + 25: one pass at maxnar
  };
  for (const Case& c : cases) {
    // A new map removes the wall of the case before.
    make_map(40, 30);
    if (c.wall)
      for (int y = 14; y <= 16; ++y) block_people(25, y);
    TKQHuman* u = person(20, 15);
    goal(30, 15, u);
    ai::hledej_cestu(*u, c.maxnar, test_setup);
    EXPECT_EQ(search.testpokusy, c.passes) << c.wall << " " << c.maxnar;
    EXPECT_EQ(search.testmax, c.last_bound) << c.wall << " " << c.maxnar;
  }
}

TEST_F(PathSearch, ANearGoalCostsFiveTimesItsMarkAndEndsThePassLoopAtTheBound) {
  struct Case {
    std::uint8_t mark;
    // Ten steps cost 250 and the mark adds five times its value. Mark 5 gives 275, equal to the
    // first bound, so one pass is enough; mark 6 gives 280 and needs the bound of 350; mark 40
    // gives 450 and passes through 275, 350 and 425 to 500.
    std::int32_t bestres, passes, last_bound;
  } cases[] = {
      {0, 250, 1, 275},
      {5, 275, 1, 275},  // the first bound reaches the best result: no second pass
      {6, 280, 2, 350},
      {40, 450, 4, 500},
  };
  for (const Case& c : cases) {
    g_goals.clear();
    TKQHuman* u = person(20, 15);
    goal(30, 15, u);
    g_goals.back().v = c.mark;
    EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), 0x2222) << int(c.mark);
    EXPECT_EQ(search.bestres, c.bestres) << int(c.mark);
    EXPECT_EQ(search.testpokusy, c.passes) << int(c.mark);
    EXPECT_EQ(search.testmax, c.last_bound) << int(c.mark);
  }
}

TEST_F(PathSearch, NearGoalMarkWeighsAgainstTheWayLength) {
  struct Case {
    std::uint8_t near_mark;  // of the hex 2 steps east; the goal 3 steps west has mark 0
    // The near goal costs 2 x 25 plus five times its mark, the far one 3 x 25 = 75. Mark 4 makes
    // the near one 70 and it wins; mark 6 makes it 80, so the unit goes west, where direction 4 is
    // stored as digit 5.
    std::int32_t want, bestres;
  } cases[] = {{4, 0x22, 70}, {6, 0x555, 75}};
  for (const Case& c : cases) {
    g_goals.clear();
    TKQHuman* u = person(20, 15);
    goal(17, 15, u);
    g_goals.push_back({22, 15, c.near_mark});
    // Undoes what goal() wrote: the estimate's target becomes the unit's own hex instead of the
    // western goal.
    g_cilx = 20;
    g_cily = 15;
    EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), c.want) << int(c.near_mark);
    EXPECT_EQ(search.bestres, c.bestres) << int(c.near_mark);
  }
}

TEST_F(PathSearch, StepLimitEndsTheSearchKeepingTheGoalFound) {
  make_map(220, 220);
  TKQHuman* u = person(120, 110);
  // The goal is right next to the unit and is found early, but the pass keeps exploring up to its
  // high bound and so runs into the step limit. The result must still be the move to that goal,
  // direction 3 stored as 4.
  g_goals.push_back({120, 111, 0});
  u->ukol->cilxs = 120;
  u->ukol->cilys = 111;
  g_cilx = 200;  // a far estimate target keeps the first bound high
  g_cily = 200;
  g_mvpts = 0;
  ai::kreditu_k_dispozici = 100;
  EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), 4);
  EXPECT_TRUE(search.expired);
  // The counter goes one past the limit before the search stops, and the charge adds one more,
  // hence the limit plus 2 in the credit check below.
  EXPECT_EQ(search.testkroky, ai::max_kroku1 + 1);
  EXPECT_EQ(search.testpokusy, 1);
  EXPECT_EQ(ai::kreditu_k_dispozici, 100 - (ai::max_kroku1 + 2));
}

TEST_F(PathSearch, CreditRefillIsCappedThenRaised) {
  struct Case {
    // A refill adds 20000 and the balance ends at 40000 at most: -4901 becomes 15099, while 35000
    // would become 55000 and is held at 40000.
    std::int32_t before, after;
  } cases[] = {{0, 20000}, {-4901, 15099}, {35000, 40000}, {20000, 40000}};
  for (const Case& c : cases) {
    ai::kreditu_k_dispozici = c.before;
    ai::pridej_kredit_za_tik();
    EXPECT_EQ(ai::kreditu_k_dispozici, c.after) << c.before;
  }
}

TEST_F(PathSearch, OneHexPricesFollowTheObstructionClass) {
  TKQHuman* u = person(20, 15);
  TKQHuman* other = person(21, 15);
  hexes[15][21].jedn = other;
  struct Case {
    int cls;
    bool makro;
    // With nervozita 100, classes 1 and 3 add it once to the step of 25 and class 2 adds it three
    // times. Class 4 closes the hex, price 0, unless makrosearch is on, when it adds 3800. Class 5
    // adds nothing.
    std::int32_t want;
  } cases[] = {{0, false, 25},  {1, false, 125}, {2, false, 325},        {3, false, 125},
               {4, false, 0},   {4, true, 3825}, {5, false, 25}};
  for (const Case& c : cases) {
    other->zavazeni = std::uint8_t(c.cls);
    search.makrosearch = c.makro;
    EXPECT_EQ(ai::cena1(*u, 21, 15, 1), c.want) << c.cls << c.makro;
  }
  // The flag lives in the shared search object, so it is put back before the checks below, which
  // expect a class 4 unit to close its hex.
  search.makrosearch = false;
  other->zavazeni = 4;
  other->activity = act_invisible;
  other->strana = 2;
  EXPECT_EQ(ai::cena1(*u, 21, 15, 1), 25);  // invisible to the other side's sight
  // With this flag set for side 2, the same invisible unit counts again and closes the hex.
  side_fog[2] = 1;
  EXPECT_EQ(ai::cena1(*u, 21, 15, 1), 0);
  block_people(22, 15);
  EXPECT_EQ(ai::cena1(*u, 22, 15, 1), 0);
  EXPECT_EQ(ai::cena1(*u, 2000, 15, 1), 0);
}

TEST_F(PathSearch, SeveralUnitsAroundAHexAreCounted) {
  TKQVehicle* v = vehicle(20, 15, 3, 0, 1);
  TKQHuman* a = person(0, 0);
  TKQHuman* b = person(0, 0);
  TKQHuman* c = person(0, 0);
  a->zavazeni = 1;
  b->zavazeni = 2;
  c->zavazeni = 3;
  hexes[15][22].jedn = a;
  // Bit d stands for a neighbour in direction d, so these two bits point at the hexes of b and c
  // set just below.
  hexes[15][22].okolni = 1 | 2;  // neighbours in directions 0 and 1
  hexes[14][22].jedn = b;
  hexes[15][23].jedn = c;
  // -1 says that more than one unit was found; the counts for each class are then in ai::zavazi.
  // With a single unit the function returns that unit's class instead, as the last check shows.
  EXPECT_EQ(ai::zavazeji7(*v, 22, 15), -1);
  EXPECT_EQ(ai::zavazi[1], 1);
  EXPECT_EQ(ai::zavazi[2], 1);
  EXPECT_EQ(ai::zavazi[3], 1);
  EXPECT_EQ(ai::zavazi[4], 0);
  // Entering it: 25 + n + 3n + n.
  EXPECT_EQ(ai::cena7(*v, 21, 15, 1), 25 + 500);
  c->zavazeni = 4;
  // One class 4 unit among several closes the hex. Here that is reported as -1, whereas cena1
  // reports a closed hex as 0.
  EXPECT_EQ(ai::cena7(*v, 21, 15, 1), -1);
  hexes[15][22].jedn = nullptr;
  // The unit b still stands on its hex, but its bit is gone, so it is not looked at. The okolni
  // bits decide which neighbours count.
  hexes[15][22].okolni = 2;  // the body of c only
  EXPECT_EQ(ai::zavazeji7(*v, 22, 15), 4);
}

TEST_F(PathSearch, LargeVehiclesPlanWithMoveCodes) {
  struct Case {
    int size, movement, smer;
    // gfacing -1 accepts any final facing. Otherwise the goal is marked for that facing and for
    // facing 6, which lets a case force one particular move.
    int gx, gy, gfacing;
    // The digits are activity codes relative to the vehicle's facing, not direction + 1 as for
    // one-hex units. A step costs 25, reversing doubles it, a turning step adds 10: 25 + 10 = 35
    // and 2 x 25 + 10 = 60.
    std::int32_t want, cost;
  } cases[] = {
      // Three hexes straight ahead in facing 1: forward three times.
      {3, 1, 1, 23, 15, -1, 0x222, 75},
      {4, 1, 1, 23, 15, -1, 0x222, 75},
      {5, 1, 1, 23, 15, -1, 0x222, 75},
      {3, 5, 1, 23, 15, -1, 0x222, 75},  // chassis-switching vehicle on its wheels
      // One hex behind, keeping the facing: straight back at double price.
      {3, 1, 1, 19, 15, 1, world::act_back, 50},
      {4, 1, 1, 19, 15, 1, world::act_back, 50},
      // Forward and to the right, ending in that direction: a turn costs 10.
      {3, 1, 0, 21, 15, 1, world::act_forward_right, 35},
      {3, 1, 0, 19, 14, 5, world::act_forward_left, 35},
      // Backwards to the right: double price and the turn.
      {3, 1, 1, 20, 16, 0, world::act_back_right, 60},
      {3, 1, 1, 19, 14, 2, world::act_back_left, 60},
      // A ten-hex vehicle reverses rear first, one hex straight back along
      // its axis, whichever backward move it makes.
      {4, 1, 1, 19, 15, 0, world::act_back_right, 60},
      {4, 1, 1, 19, 15, 2, world::act_back_left, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "size " << c.size << " movement " << c.movement << " goal " << c.gx
                                      << "," << c.gy << " facing " << c.gfacing);
    g_goals.clear();
    TKQVehicle* v = vehicle(20, 15, c.size, c.smer, c.movement);
    goal(c.gx, c.gy, v, c.gfacing);
    EXPECT_EQ(ai::hledej_cestu(*v, 32000, test_setup), c.want);
    EXPECT_EQ(search.bestres, c.cost);
  }
}

TEST_F(PathSearch, VehicleWithoutFuelDoesNotReverse) {
  struct Case {
    bool out_of_fuel;
    // -2 is only a marker for the second branch below, not a value the search is expected to
    // return.
    std::int32_t want;
  } cases[] = {{false, world::act_back}, {true, -2}};
  for (const Case& c : cases) {
    g_goals.clear();
    TKQVehicle* v = vehicle(20, 15, 3, 1, 1);
    v->out_of_fuel = c.out_of_fuel;
    goal(19, 15, v, 1);  // the hex behind, same facing
    const std::int32_t plan = ai::hledej_cestu(*v, 32000, test_setup);
    if (c.want > 0) {
      EXPECT_EQ(plan, c.want);
      continue;
    }
    // It drives round instead: forward moves only.
    ASSERT_GT(plan, 0);
    // Looks at each move of the plan, since a single backward code among forward ones would
    // already break the rule. Forward codes end at act_forward_right.
    for (std::int32_t p = plan; p != 0; p >>= 4) EXPECT_LE(p & 15, world::act_forward_right) << plan;
    // Driving round costs more than six plain steps of 25, against 50 for reversing one hex.
    EXPECT_GT(search.bestres, 150);
  }
}

TEST_F(PathSearch, ChassisSwitchCosts30OnTheSameHexAndFacing) {
  for (int chassis : {1, 2}) {
    // Chassis 1 and 2 correspond to movement kinds 5 and 6, and 3 - chassis names the other one.
    TKQVehicle* v = vehicle(20, 15, 3, 1, 4 + chassis);
    g_goals.clear();
    ai::clrsearchSpec(search);
    ai::store_startSpec(search, *v);
    // A single expansion from the stored start is enough to reach the other chassis. The start
    // itself must keep cost 0.
    EXPECT_TRUE(ai::krokSpec(search, *v, 1000, false));
    EXPECT_EQ(search.costSpec(20, 15, 1, 3 - chassis), 30) << chassis;
    EXPECT_EQ(search.costSpec(20, 15, 1, chassis), 0) << chassis;
  }
}

// One detailed step: a unit that goes forward only (movement kind 4, a
// behemoth) turns on the spot to either side at the price of staying on
// its hex and steps straight ahead at the price of the step; a tracked
// vehicle's turning steps cost 10 more than the step.
TEST_F(PathSearch, TurnsOnTheSpotCostTheStayAndTurningStepsTenMore) {
  struct Case {
    int movement;
    bool behemoth;
  } cases[] = {{4, false}, {8, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movement);
    TKQVehicle* v = vehicle(20, 15, 3, 1, c.movement);
    if (c.behemoth) v->typ_vozidla = typvozidla_behemoth;
    g_goals.clear();
    ai::clrsearch7(search);
    ai::store_start7(search, *v);
    ASSERT_TRUE(ai::krok7(search, *v, 1000, false));
    // The expected costs come from cena7 rather than from fixed numbers, so this test checks how
    // the step combines prices, whatever the ground costs for each movement kind.
    const std::int32_t ahead = ai::cena7(*v, 20, 15, 1);
    ASSERT_GT(ahead, 0);
    EXPECT_EQ(search.cost7(21, 15, 1), ahead);
    if (c.movement == 1) {
      const std::int32_t right = ai::cena7(*v, 20, 15, 2);  // forward right: to (21, 16), facing 2
      ASSERT_GT(right, 0);
      EXPECT_EQ(search.cost7(21, 16, 2), right + 10);
      EXPECT_EQ(search.cost7(20, 15, 0), ai::no_cost) << "a tracked vehicle does not turn on the spot";
      continue;
    }
    // Direction 6 stands for staying on the hex. A turn on the spot is charged this price, and
    // both neighbouring facings, 0 and 2, must get it.
    const std::int32_t stay = ai::cena7(*v, 20, 15, 6);
    ASSERT_GT(stay, 0);
    EXPECT_EQ(search.cost7(20, 15, 0), stay);
    EXPECT_EQ(search.cost7(20, 15, 2), stay);
  }
}

TEST_F(PathSearch, BehemothTurnsOnTheSpotBeforeGoingBack) {
  TKQVehicle* v = vehicle(20, 15, 3, 1, 8);
  v->typ_vozidla = typvozidla_behemoth;
  goal(19, 15, v);
  // Read from the right: three turns of code 8, then forward. Three turns take facing 1 to 4, the
  // direction of the goal hex, so the last move is a plain step ahead.
  EXPECT_EQ(ai::hledej_cestu(*v, 32000, test_setup), 0x2888);
}

TEST_F(PathSearch, VehicleDrivesAroundAWall) {
  for (int y = 8; y <= 22; ++y) block_vehicles(25, y);
  struct Case {
    int size, movement;
    bool full;  // a move commander's vehicle near its target searches fully
  } cases[] = {{3, 1, false}, {3, 5, false}, {3, 1, true}, {3, 5, true}, {4, 1, false}};
  for (const Case& c : cases) {
    g_goals.clear();
    // The commander table outlasts a case. Without this reset the cases after the first full one
    // would find a move commander in slot 3 as well.
    ai::init_mc();
    if (c.full) move_commander_in(3);
    TKQVehicle* v = vehicle(20, 15, c.size, 1, c.movement);
    // Set in each case, but it leads to a full search only when slot 3 holds a move commander. The
    // start is 9 hexes from the target, within the 12 at which the full search switches on.
    v->macro = 3;
    goal(29, 15, v);
    const std::vector<int> moves = walk7(*v);
    ASSERT_FALSE(moves.empty());
    // A positive last move rules out the failure codes that walk7 appends.
    EXPECT_GT(moves.back(), 0) << c.movement << c.full;
    EXPECT_EQ(v->xs, 29) << c.movement << c.full;
    EXPECT_EQ(v->ys, 15) << c.movement << c.full;
    EXPECT_EQ(v->Full_search, c.full);
  }
}

TEST_F(PathSearch, SpecVehicleSwitchesChassisForGroundOnlyTracksCross) {
  // The strip is two hexes wide and runs through all rows, so there is no way round it and the
  // vehicle has to change its chassis.
  for (int y = map->hminy; y <= map->hmaxy; ++y)
    for (int x = 24; x <= 25; ++x)
      if (valid_hex(x, y))
        for (auto& cls : hexes[y][x].terenproauta) cls = 64 * 5 + 4;
  // Checks the set-up before relying on it: from the hex in front of the strip, kind 5 cannot go
  // on and kind 6 can. Otherwise the search for a chassis change below would mean nothing.
  ASSERT_EQ(narocnost_hexu_pro_auto(23, 15, 1, 5), 0);
  ASSERT_GT(narocnost_hexu_pro_auto(23, 15, 1, 6), 0);
  TKQVehicle* v = vehicle(20, 15, 3, 1, 5);
  goal(28, 15, v);
  const std::vector<int> moves = walk7(*v);
  ASSERT_FALSE(moves.empty());
  EXPECT_GT(moves.back(), 0);
  EXPECT_NE(std::find(moves.begin(), moves.end(), int(world::act_change_tracks)), moves.end());
  EXPECT_EQ(v->xs, 28);
  EXPECT_EQ(v->ys, 15);
}

TEST_F(PathSearch, FullSearchSwitchHasHysteresis) {
  TKQVehicle* v = vehicle(20, 15, 3, 1, 1);
  struct Case {
    bool was;
    std::int32_t distance;
    // The full search switches on at a distance of 12 or less, but once on it stays until the
    // distance reaches 30. Between 13 and 29 the previous state is kept, so a vehicle near one
    // threshold does not flip back and forth.
    bool want;
  } cases[] = {{false, 12, true}, {false, 13, false}, {true, 29, true},
               {true, 30, false}, {false, 0, true},   {true, 100, false}};
  for (const Case& c : cases) {
    v->Full_search = c.was;
    EXPECT_EQ(ai::Test_full_search(*v, c.distance), c.want) << c.was << " " << c.distance;
  }
  // A unit that is not a vehicle gets no full search, even at distance 0, and neither does a
  // vehicle with a null second argument.
  EXPECT_FALSE(ai::Test_full_search(*person(1, 1), 0));
  EXPECT_FALSE(ai::Test_full_search(v, nullptr));
}

TEST_F(PathSearch, MoveCommanderVehicleSearchesFullyNearItsTarget) {
  move_commander_in(1);
  struct Case {
    // The vehicle stands at column 12, so the distances are 10, 13, 13 and 31: switched on, left
    // off, left on, and switched off.
    int gx;
    bool was, want;
  } cases[] = {{22, false, true}, {25, false, false}, {25, true, true}, {43, true, false}};
  for (const Case& c : cases) {
    g_goals.clear();
    TKQVehicle* v = vehicle(12, 15, 3, 1, 1);
    v->macro = 1;
    v->Full_search = c.was;
    goal(c.gx, 15, v);
    EXPECT_GT(ai::hledej_cestu(*v, 32000, test_setup), 0) << c.gx;
    EXPECT_EQ(v->Full_search, c.want) << c.gx;
  }
}

TEST_F(PathSearch, MoveCommanderUnitPassesFixedObstaclesAtAPrice) {
  TKQHuman* wall = person(0, 0);
  wall->zavazeni = 4;
  // The same unit is entered in each hex of column 23, which closes the map from top to bottom
  // without changing the ground.
  for (int y = map->hminy; y <= map->hmaxy; ++y)
    if (valid_hex(23, y)) hexes[y][23].jedn = wall;
  TKQHuman* u = person(20, 15);
  goal(26, 15, u);
  u->ukol->druh = 'L';
  EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), -1);
  // Only the unit's link to a slot with a move commander changes, and the same search now goes
  // straight through the column: four steps from column 20 end at 24, behind it.
  move_commander_in(7);
  u->macro = 7;
  EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), 0x2222);
  EXPECT_TRUE(search.makrosearch);
}

TEST_F(PathSearch, MoveOrderStopsNearAHexHeldForGood) {
  struct Case {
    bool human;
    int distance;
    bool multiplayer_other_side;
    // Expected result: a plan of 0, meaning stay. People stop within 4 hexes of the held target
    // and the size 3 vehicle within 6; one hex further out they still move.
    bool stops;
  } cases[] = {{true, 4, false, true},  {true, 5, false, false}, {false, 6, false, true},
               {false, 7, false, false}, {true, 4, true, true}};
  for (const Case& c : cases) {
    make_map(40, 30);
    TKQHuman* holder = person(30, 15);
    holder->zavazeni = 4;
    hexes[15][30].jedn = holder;
    TKQUnit* u = c.human ? static_cast<TKQUnit*>(person(30 - c.distance, 15))
                         : vehicle(30 - c.distance, 15, 3, 1, 1);
    goal(30, 15, u);
    // The hexes around the held target are goals too, with a slightly worse mark. A plan of 0 is
    // therefore a decision to stop and not the lack of a reachable goal.
    for (int d = 0; d < 6; ++d) g_goals.push_back({30 + dxh[d], 15 + dyh[d], 2});
    if (c.multiplayer_other_side) {
      Multiplayer = true;
      // The units made here belong to side 1, so with player 2 the order comes from the other
      // side. The unit must stop all the same.
      ktery_hrac = 2;
    }
    const std::int32_t r = ai::hledej_cestu(*u, 32000, test_setup);
    EXPECT_EQ(r == 0, c.stops) << c.human << " " << c.distance << " " << r;
  }
}

TEST_F(PathSearch, FleeWithNothingToFleeFromStays) {
  TKQHuman* u = person(20, 15, '{');
  // A target of (0, 0) leaves nothing to flee from. The answer is to stay, even though a goal is
  // marked two hexes away, and the credit remains untouched.
  g_cilx = g_cily = 0;
  g_goals.push_back({22, 15, 0});
  ai::kreditu_k_dispozici = 10;
  EXPECT_EQ(ai::hledej_cestu(*u, 32000, test_setup), 0);
  EXPECT_EQ(ai::kreditu_k_dispozici, 10);
}

TEST_F(PathSearch, TargetSearchRunsFiveBoundsOfItsLimit) {
  make_map(80, 60);
  struct Case {
    int gx;  // 0: no goal reachable within the limit
    std::int32_t want;
  } cases[] = {{0, -1}, {24, 0x2222}, {50, 0x2222}, {51, -1}};  // 4, 30 and 31 steps: the last bound is 750
  for (const Case& c : cases) {
    g_goals.clear();
    TKQHuman* u = person(40, 30, '^');
    // Adding 20 puts the goals at columns 44, 70 and 71, that is 4, 30 and 31 steps from column
    // 40. Thirty steps cost exactly 750 and still count; the 31st makes 775. Without a value the
    // goal goes to column 79, 39 steps away.
    g_goals.push_back({c.gx ? c.gx + 20 : 79, 30, 0});
    g_mvpts = 0;
    const std::int32_t r = ai::hledej_cile(*u, 750, test_setup);
    EXPECT_EQ(r, c.want) << c.gx;
    // All five passes run in each case, even when the first one has already found a goal four
    // steps away.
    EXPECT_EQ(search.testpokusy, 5) << c.gx;
    EXPECT_EQ(search.testmax, 750) << c.gx;
  }
  // The limit of 750 divided by 25 for a step.
  EXPECT_EQ(ai::MaxDistReach, 30);
}

// The attack distance of a target search: the unit's range and the reach of
// its limit, and for a range above one a bonus of its hex's height.
TEST_F(PathSearch, TargetSearchAttacksWithinRangeReachAndTheHeightBonus) {
  struct Case {
    std::uint8_t range, height;
    // The divisions are whole-number ones. Height 0 gives 222 / 86 = 2 and a distance of 40;
    // height 5 counts 24 each, 342 / 86 = 3 and 41; height 20 gives 702 / 86 = 8 and 46. A range
    // of 1 gets no bonus at all.
    std::int32_t want;
  } cases[] = {{8, 0, 8 + 30 + 222 / 86}, {8, 5, 8 + 30 + (120 + 222) / 86}, {8, 20, 8 + 30 + (480 + 222) / 86},
               {1, 20, 1 + 30}};
  for (const Case& c : cases) {
    g_goals.clear();
    hexes[15][20].vyska2 = c.height;
    TKQHuman* u = person(20, 15, '^');
    u->max_dosah_utoku = c.range;
    g_goals.push_back({25, 15, 0});
    ai::hledej_cile(*u, 750, test_setup);
    EXPECT_EQ(ai::MaxDistAttack, c.want) << int(c.range) << " " << int(c.height);
  }
}

TEST_F(PathSearch, TargetSearchAnswersAtOnceWithoutJobOrAtTheJob) {
  TKQHuman* u = person(20, 15, '^');
  g_goals.push_back({25, 15, 0});
  // The goal stays marked; only cilexists becomes false, and that alone makes the answer -1.
  g_job_found = false;
  EXPECT_EQ(ai::hledej_cile(*u, 750, test_setup), -1);
  g_job_found = true;
  search.stojivcili = true;
  // The flag is raised after test_ini1, within the set-up itself, so the search sees it as soon as
  // the set-up returns.
  const ai::tgoal_setup at_hand = [](ai::tsearch& s, TKQUnit& unit) {
    test_ini1(s, unit);
    s.stojivcili = true;
  };
  EXPECT_EQ(ai::hledej_cile(*u, 750, at_hand), 0);
  // The flag is lowered again once it has been answered, so it cannot decide the next search.
  EXPECT_FALSE(search.stojivcili);
}

TEST_F(PathSearch, StepAsideStopsOnceABoundReachesTheBestGoal) {
  make_map(80, 60);
  struct Case {
    int gx;  // 0: none
    // The limit of 250 is split into three bounds, rounded down: 83, 166 and 250. Four steps cost
    // 100 and need the second bound; one step costs 25 and fits the first. With no goal all three
    // run and the answer is 0, stay, not -1.
    std::int32_t want, passes, last_bound;
  } cases[] = {{4, 0x2222, 2, 166}, {0, 0, 3, 250}, {1, 2, 1, 83}};
  for (const Case& c : cases) {
    g_goals.clear();
    TKQHuman* u = person(40, 30, '>');
    if (c.gx) g_goals.push_back({40 + c.gx, 30, 0});
    g_cilx = 40;
    g_cily = 30;
    g_mvpts = 0;
    EXPECT_EQ(ai::zkousej_uhnout(*u, 250, test_setup), c.want) << c.gx;
    EXPECT_EQ(search.testpokusy, c.passes) << c.gx;
    EXPECT_EQ(search.testmax, c.last_bound) << c.gx;
  }
  // A vehicle of size 5 does not step aside; the goals left over from the last case change
  // nothing.
  TKQVehicle* big = vehicle(40, 30, 5, 0, 1);
  EXPECT_EQ(ai::zkousej_uhnout(*big, 250, test_setup), 0);
}

TEST_F(PathSearch, StepAsideStopsWhenTheBoundEqualsTheBestGoal) {
  make_map(80, 60);
  struct Case {
    // With 58 the goal costs 83, exactly the first bound, and the search ends there. With 59 it
    // costs 84 and a second pass is needed.
    std::int32_t nervozita;  // the goal next to the unit costs 25 + nervozita
    std::int32_t passes;
  } cases[] = {{58, 1}, {59, 2}};
  for (const Case& c : cases) {
    g_goals.clear();
    TKQHuman* u = person(40, 30, '>');
    u->nervozita = c.nervozita;
    TKQHuman* other = person(41, 30);
    other->zavazeni = 1;
    hexes[30][41].jedn = other;
    g_goals.push_back({41, 30, 0});
    g_cilx = 40;
    g_cily = 30;
    g_mvpts = 0;
    EXPECT_EQ(ai::zkousej_uhnout(*u, 250, test_setup), 2) << c.nervozita;
    EXPECT_EQ(search.bestres, 25 + c.nervozita);
    EXPECT_EQ(search.testpokusy, c.passes) << c.nervozita;
    // Takes the other unit off the map before the next case puts a new one on the same hex.
    hexes[30][41].jedn = nullptr;
  }
}

TEST_F(PathSearch, NeutralSetUpMarksNothing) {
  // A set-up that marks nothing.
  const ai::tgoal_setup nothing = [](ai::tsearch& s, TKQUnit&) { ai::clrsearch1(s); };
  TKQHuman* u = person(20, 15);
  u->ukol->cilxs = 25;
  u->ukol->cilys = 15;
  // This set-up does not write the target, so it is put into the search directly; otherwise the
  // search would see the target of an earlier test.
  search.cilx = 25;
  search.cily = 15;
  EXPECT_EQ(ai::hledej_cestu(*u, 32000, nothing), -1);
  EXPECT_EQ(search.testkroky, 1);
  EXPECT_EQ(ai::hledej_cile(*u, 750, nothing), -1);
}

TEST_F(PathSearch, ResetLeavesNoTraceOfTheLastSearch) {
  TKQHuman* u = person(20, 15);
  goal(30, 15, u);
  g_goals.push_back({3, 300, 7});  // a mark far from the explored hexes
  TKQVehicle* v = vehicle(20, 15, 3, 1, 1);
  goal(30, 15, v);
  TKQVehicle* w = vehicle(20, 15, 3, 1, 5);
  goal(30, 15, w);
  // The three units differ in size and chassis, so each variant has written to its grid before the
  // reset is checked.
  EXPECT_GT(ai::hledej_cestu(*u, 32000, test_setup), 0);
  EXPECT_GT(ai::hledej_cestu(*v, 32000, test_setup), 0);
  EXPECT_GT(ai::hledej_cestu(*w, 32000, test_setup), 0);
  EXPECT_EQ(cells_left_after_reset(), 0);
  // The positions at which both buffer indexes rest when nothing is stored.
  EXPECT_EQ(search.buf1, 1);
  EXPECT_EQ(search.buf2, ai::maxsearch);
}

TEST_F(PathSearch, NeighbourTestOfTheExpansionAgreesWithTheMapOnEveryHex) {
  int inside = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x <= 520; ++x) {
      bool all = true;
      // The map's own test on all six neighbours is the reference. The loop includes the grid's
      // outer rows and columns, where neighbours have coordinates such as -1.
      for (int k = 0; k < 6; ++k) all = all && valid_hex(x + dxh[k], y + dyh[k]);
      ASSERT_EQ(ai::detail::neighbours_on_map(x, y), all) << x << "," << y;
      ASSERT_EQ(ai::detail::expands_as_inner1(x, y), all) << x << "," << y;
      inside += all;
    }
  // Without this, a map with no inner hexes would let the comparisons above pass with false on
  // both sides.
  EXPECT_GT(inside, 0);
}

TEST_F(PathSearch, SearchesAlongTheMapEdgeStayInTheGridAndResetCleanly) {
  // Starts and goals next to the map's border rows and columns: the
  // expansion takes its checked way there.
  const std::int32_t y0 = map->hminy + 2, y1 = map->hmaxy - 2;
  // Each row has its own first and last column, so the starts and goals are taken from hminx and
  // hmaxx of their row.
  TKQHuman* u = person(map->hminx[y0] + 2, y0);
  goal(map->hmaxx[y0] - 2, y0 + 1, u);
  TKQVehicle* v = vehicle(map->hmaxx[y1] - 2, y1, 3, 1, 1);
  goal(map->hminx[y1] + 3, y1, v);
  TKQVehicle* w = vehicle(map->hminx[y1] + 2, y1, 3, 4, 5);
  goal(map->hmaxx[y1 - 1] - 2, y1 - 1, w);
  EXPECT_GT(ai::hledej_cestu(*u, 32000, test_setup), 0);
  EXPECT_GT(ai::hledej_cestu(*v, 32000, test_setup), 0);
  EXPECT_GT(ai::hledej_cestu(*w, 32000, test_setup), 0);
  EXPECT_EQ(cells_left_after_reset(), 0);
}

TEST_F(PathSearch, ResetClearsMarksAtTheGridsCorners) {
  // The reset writes whole blocks of a column; marks in the grid's first
  // and last rows and columns go as well.
  for (const auto& [x, y] : {std::pair{0, 0}, {520, 399}, {0, 399}, {520, 0}, {260, 7}, {260, 8}, {3, 385}}) {
    ai::clrsearch1(search);
    search.set_goal1(x, y, 3);
    ai::uloz1(search, x, y, true, 50, 0, 0);
    ai::clrsearch7(search);
    search.set_goal7(x, y, 6, 2);
    // Facing 6 and an ordinary facing are both stored, so the reset has to clear the last layer of
    // the grid and one in the middle.
    ai::uloz7(search, x, y, true, 50, 0, 0, 6);
    ai::uloz7(search, x, y, true, 50, 0, 0, 2);
    EXPECT_EQ(cells_left_after_reset(), 0) << x << "," << y;
  }
}

// The job search on a crowded hilly map, with its settled passes (those
// that can no longer better the best goal) run without plans and in full:
// every number of the search and both grids stay the same.
std::vector<Goal> g_job_goals;
void job_setup(ai::tsearch& s, TKQUnit& u) {
  ai::clrsearch1(s);
  for (const Goal& g : g_job_goals) s.set_goal1(g.x, g.y, g.v);
  s.cilexists = true;
  ai::store_start1(s, u);
}

TEST(JobSearch, SettledPassesTakeTheSameStepsAsFullOnes) {
  zarn_testing::Scenario sc({.width = 90, .height = 70, .seed = 7, .relief = 3, .obstacles = true});
  std::mt19937 rng(4242);
  std::vector<TKQUnit*> people;
  for (int k = 0; k < 150; ++k) {
    // Keeps the people at least six hexes from the border of the 90 x 70 map: rows 6 to 63, and
    // columns 6 to 83 counted from the start of the row.
    const std::int32_t y = 6 + std::int32_t(rng() % 58);
    const std::int32_t x = map->hminx[y] + 6 + std::int32_t(rng() % 78);
    if (!valid_hex(x, y) || unit_at(x, y) != nullptr) continue;
    // A place where the scenario refuses a unit is skipped, so fewer than 150 may result; the
    // check after the loop demands more than 50.
    try {
      people.push_back(sc.add_one("human " + std::to_string(1 + k % 2) + " at " + std::to_string(x) + "," +
                                  std::to_string(y) + " class 1 nation " + std::to_string(1 + k % 2)));
    } catch (const std::exception&) {
    }
  }
  ASSERT_GT(people.size(), 50u);
  sc.run(6);

  struct Outcome {
    std::int32_t result, steps, bestres, beststart, passes, mem, bound, credit;
    bool expired;
    std::vector<std::int16_t> costs;
    std::vector<std::uint8_t> goals;
    // Compares all members, including the cost and goal grids cell by cell, so one differing cell
    // makes the outcomes unequal.
    bool operator==(const Outcome&) const = default;
  };
  auto run = [&](TKQUnit& u, std::int32_t maxnar, bool settled) {
    ai::detail::settled_passes_enable(settled);
    // Both runs start with the same credit, so the remaining credit can be compared like the other
    // numbers.
    ai::kreditu_k_dispozici = 1000;
    Outcome o{};
    o.result = ai::hledej_cile(u, maxnar, job_setup);
    const ai::tsearch& s = search;
    o.steps = s.testkroky;
    o.bestres = s.bestres;
    o.beststart = s.beststart;
    o.passes = s.testpokusy;
    o.mem = s.testmem;
    o.bound = s.testmax;
    o.credit = ai::kreditu_k_dispozici;
    o.expired = s.expired;
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
        o.costs.push_back(s.cost1(x, y));
        o.goals.push_back(s.goal1(x, y));
      }
    return o;
  };

  int settled_early = 0, found = 0, failed = 0;
  for (int i = 0; i < 60; ++i) {
    TKQUnit& u = *people[std::size_t(rng()) % people.size()];
    // The scenario has been running, so a chosen person may be dead or off the map by now.
    if (u.DeadUnit || invalid_hex(u.xs, u.ys)) continue;
    g_job_goals.clear();
    const int n = 1 + int(rng() % 6);
    for (int g = 0; g < n; ++g) {
      const std::int32_t x = u.xs + std::int32_t(rng() % 31) - 15, y = u.ys + std::int32_t(rng() % 31) - 15;
      // Marks run from 0 to 39, with 0 drawn more often, so good and poor goals compete. Hexes off
      // the map are dropped, and a search may end up with no goal at all.
      if (valid_hex(x, y)) g_job_goals.push_back({x, y, std::uint8_t(rng() % 3 == 0 ? 0 : rng() % 40)});
    }
    const std::int32_t maxnar = std::int32_t(250 * (1 + rng() % 3));
    const Outcome full = run(u, maxnar, false);
    const Outcome fast = run(u, maxnar, true);
    EXPECT_TRUE(full == fast) << "search " << i << ": result " << full.result << " / " << fast.result
                              << ", steps " << full.steps << " / " << fast.steps;
    // A fifth of the limit is the first bound, 150 for a limit of 750. A best goal within it can
    // no longer be bettered by the later passes.
    settled_early += full.bestres <= maxnar / 5;
    found += full.result >= 0;
    failed += full.result < 0;
  }
  // The switch is global and the last run may have changed it, so it is set on again for whatever
  // runs next.
  ai::detail::settled_passes_enable(true);
  // The cases cover searches settled after their first pass, found later and failed.
  EXPECT_GT(settled_early, 3);
  // Being greater, not just equal, proves that at least one goal was found that the first pass had
  // not settled.
  EXPECT_GT(found, settled_early);
  EXPECT_GT(failed, 3);
}

TEST_F(PathSearch, BadChassisIsAConsistencyFailure) {
  TKQVehicle* v = vehicle(20, 15, 3, 1, 5);
  ai::clrsearchSpec(search);
  // Only 1 and 2 are valid chassis, so storing a cell for chassis 3 must throw while assertions
  // are on.
  EXPECT_THROW(ai::ulozSpec(search, 20, 15, true, 0, 0, 0, 3, 1), foundation::Exception);
  foundation::assertions_enabled = false;
  // With assertions off the same call must return without storing anything, which shows in buf1
  // still being at its start value 1.
  ai::ulozSpec(search, 20, 15, true, 0, 0, 0, 3, 1);
  EXPECT_EQ(search.buf1, 1);
  // The switch is shared by the whole program, so it has to be on again before other tests run.
  foundation::assertions_enabled = true;
  (void)v;
}

}  // namespace
