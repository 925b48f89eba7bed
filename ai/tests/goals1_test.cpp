// Goal preparation of one-hex units: the marks of every task kind, and real
// searches that walk a person to them.
#include "ai/umikrosearch_goals1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/umikrosearch.h"
#include "ai/umikrosearch_jobs.h"
#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/umikrotasks.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_env.h"
#include "world/umikrodata.h"
#include "world/usight.h"

namespace {

using namespace world;
using ai::search;
using Marks = std::map<std::pair<int, int>, int>;  // offset from a centre -> mark

// Puts units and tasks on a small idle world and compares the goal marks that preparation leaves
// in the shared search object with hand-built maps. Lower marks are better goals. Units appear on
// the map's hexes only through place(); the walking units are left off it, so a walker does not
// occupy the hexes it is sent across.
class Goals1 : public ::testing::Test {
 protected:
  void SetUp() override {
    // These rule tables are globals that outlive a test, so what tests overwrite is saved here and
    // restored in TearDown. world_ is a member, so it is already built when SetUp runs and still
    // alive when TearDown does.
    saved_defml_ = defml;
    saved_shape_ = defshapes[1];
    saved_obstacle_ = defenviroments.enviroments[1].obstacle;
    defml.search_min_plan = 65536;
    // These two settings give the substitute goals used below: two rings around a blocked target,
    // each 10 worse than the last, hence marks 10 and 20.
    defml.search_subst_target_count = 2;
    defml.search_subst_target_incr = 10;
    simulation::usight_start();
  }
  void TearDown() override {
    // The hexes hold raw pointers to units and obstacles owned by the fixture, which are freed
    // once TearDown is over, so they are cleared first. Each row has its own x range because the
    // rows of the hex map are shifted against each other.
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
        hexes[y][x].jedn = nullptr;
        hexes[y][x].prek = nullptr;
      }
    delete_areas();
    defml = saved_defml_;
    defshapes[1] = saved_shape_;
    defenviroments.enviroments[1].obstacle = saved_obstacle_;
  }

  // Common base of the unit helpers: a unit of side 1 with a fresh task of its own. The unit is
  // not registered on the map; a test that needs it to occupy hexes must call place().
  template <class T>
  T* make(std::int32_t x, std::int32_t y, int size, char kind = ' ') {
    T* u = world_.blank<T>();  // outside the table; freed with its task by the world
    u->xs = x;
    u->ys = y;
    u->velikost = std::uint8_t(size);
    u->strana = 1;
    u->nervozita = 100;
    auto* t = new simulation::tukol;
    t->druh = kind;
    u->ukol = t;
    return u;
  }
  TKQHuman* person(std::int32_t x, std::int32_t y, char kind = ' ') { return make<TKQHuman>(x, y, 1, kind); }
  // The tests use size 1 for a one-hex vehicle, 3 for seven hexes and 4 for ten. Direction 0
  // points to (0, -1), and each further step turns by one neighbour, so 1 points to (1, 0).
  TKQVehicle* vehicle(std::int32_t x, std::int32_t y, int size, int smer) {
    TKQVehicle* v = make<TKQVehicle>(x, y, size);
    v->smer = std::uint8_t(smer);
    return v;
  }
  // The count is taken before the points are moved away, as the vector is empty afterwards. Shapes
  // are held by unique_ptr, so the returned pointer stays valid when shapes_ grows.
  thexshape* shape(std::vector<tshortpoint> pts) {
    auto s = std::make_unique<thexshape>();
    s->count = std::int32_t(pts.size());
    s->points = std::move(pts);
    shapes_.push_back(std::move(s));
    return shapes_.back().get();
  }
  static std::vector<tshortpoint> ring1() { return {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}}; }
  // A one-hex building at (x, y) with the six neighbours as its
  // surroundings.
  TKQBuilding* building(std::int32_t x, std::int32_t y, std::vector<tshortpoint> entrances) {
    TKQBuilding* b = make<TKQBuilding>(x, y, 0);
    b->okoli = shape(ring1());
    if (!entrances.empty()) b->vchody = shape(std::move(entrances));
    b->zavazeni = 4;
    place(b);
    return b;
  }
  static void place(TKQUnit* u, std::int32_t x, std::int32_t y) {
    hexes[y][x].jedn = u;
  }
  // Size 3 registers the centre and its six neighbours; any other size, 4 included, registers just
  // the main hex.
  static void place(TKQUnit* u) {
    place(u, u->xs, u->ys);
    if (u->velikost == 3)
      for (int d = 0; d < 6; ++d) place(u, u->xs + dxh[d], u->ys + dyh[d]);
  }
  // Reuses the task made with the unit and overwrites the kind, target and param2. param1 keeps
  // its value, so a test that needs it sets it afterwards.
  static void task(TKQUnit* u, char kind, std::int32_t x, std::int32_t y, TKQUnit* target = nullptr,
                   std::int32_t param2 = 0) {
    u->ukol->druh = kind;
    u->ukol->cilxs = x;
    u->ukol->cilys = y;
    u->ukol->cilobj = target;
    u->ukol->param2 = param2;
  }

  // Every mark of the grid, as offsets from (cx, cy).
  static Marks marks(std::int32_t cx, std::int32_t cy) {
    // The scan runs far past the 40 by 30 test map, so a mark set beyond the map's right or lower
    // edge also shows up and breaks the comparison.
    Marks m;
    for (int x = 0; x <= 520; ++x)
      for (int y = 0; y <= 399; ++y)
        if (search.goal1(x, y) != ai::no_goal) m[{x - cx, y - cy}] = search.goal1(x, y);
    return m;
  }
  static Marks marks_of(TKQUnit* u, std::int32_t cx, std::int32_t cy) {
    ai::inisearch1(search, *u);
    return marks(cx, cy);
  }

  // Searches and carries out the plans until the unit arrives; false when
  // a search fails.
  static bool walk(TKQUnit& u) {
    // A plan of 0 means the unit has arrived and a negative one that no way was found. The limit
    // on searches turns a unit that circles without arriving into a failure instead of an endless
    // loop.
    for (int searches = 0; searches < 60; ++searches) {
      std::int32_t plan = ai::hledej_cestu(u, 32000);
      if (plan == 0) return true;
      if (plan < 0) return false;
      // A plan packs one step into each four bits, lowest first, as direction plus one, so that 0
      // can end it. Plan 0x23 steps in direction 2, then in direction 1.
      for (; plan != 0; plan >>= 4) {
        u.xs += dxh[(plan & 15) - 1];
        u.ys += dyh[(plan & 15) - 1];
      }
    }
    return false;
  }
  // The walker's final hex must be a goal of its task (any mark for -1).
  void expect_walks_to_goal(TKQUnit* u, int want_mark = 0) {
    // ASSERT_TRUE leaves just this helper, not the calling test. After the walk the goals are
    // prepared again, so the final hex is judged by marks made for the unit's new position.
    ASSERT_TRUE(walk(*u)) << u->ukol->druh;
    ai::inisearch1(search, *u);
    const int got = search.goal1(u->xs, u->ys);
    if (want_mark < 0)
      EXPECT_NE(got, ai::no_goal) << u->ukol->druh << " at " << u->xs << "," << u->ys;
    else
      EXPECT_EQ(got, want_mark) << u->ukol->druh << " at " << u->xs << "," << u->ys;
  }

  tdefml saved_defml_;
  thexshape saved_shape_;
  bool saved_obstacle_ = false;
  std::vector<std::unique_ptr<thexshape>> shapes_;
  // Last, so that its units go before the shapes they hold.
  zarn_testing::TestWorld world_{{.width = 40, .height = 30, .seed = 5, .running = false}};
  // Destroyed before world_, whose hexes may have pointed at these objects; TearDown has cleared
  // those pointers by then.
  std::vector<std::unique_ptr<tprekazka>> objects_;
};

// Starts at (-r, 0) and takes r steps in each of the six directions, which closes the ring after 6
// * r hexes: 6 for r = 1, 12 for r = 2. Radius 0 gives an empty map, so a centre mark has to be
// added separately.
Marks ring_marks(int r, int v) {
  Marks m;
  int x = -r, y = 0;
  for (int n = 0; n < 6; ++n)
    for (int i = 0; i < r; ++i) {
      m[{x, y}] = v;
      x += dxh[n];
      y += dyh[n];
    }
  return m;
}
// insert keeps the value already present, so where parts overlap the earlier one wins.
Marks merge(std::initializer_list<Marks> parts) {
  Marks m;
  for (const Marks& p : parts) m.insert(p.begin(), p.end());
  return m;
}

TEST_F(Goals1, MoveGoalGetsSubstituteRingsOnlyWhereTheUnitCannotStand) {
  enum Block { none, ground, fixed_unit, moving_unit };
  struct Case {
    Block block;
    bool rings;
  } cases[] = {{none, false}, {ground, true}, {fixed_unit, true}, {moving_unit, false}};
  // Blocked ground and a unit that stays put call for substitute goals, while a moving unit is
  // expected to clear the hex. The target hex keeps mark 0 in all four cases; with rings that
  // makes 1 + 6 + 12 = 19 marks.
  for (const Case& c : cases) {
    TKQHuman* u = person(5, 5);
    TKQHuman* other = person(20, 15);
    if (c.block == ground) hexes[15][20].blokovano |= 12;
    if (c.block == fixed_unit || c.block == moving_unit) {
      other->zavazeni = c.block == fixed_unit ? 4 : 1;
      place(other);
    }
    task(u, 'M', 20, 15);
    const Marks want = c.rings ? merge({{{{0, 0}, 0}}, ring_marks(1, 10), ring_marks(2, 20)}) : Marks{{{0, 0}, 0}};
    EXPECT_EQ(marks_of(u, 20, 15), want) << c.block;
    EXPECT_EQ(search.bestmvpts, 25);
    EXPECT_EQ(search.cilx, 20);
    if (c.block == none) expect_walks_to_goal(u);
    if (c.block == ground) {  // stops on the best reachable ring hex
      ASSERT_TRUE(walk(*u));
      EXPECT_EQ(vzdalenost(u->xs, u->ys, 20, 15), 1);
    }
    hexes[15][20].blokovano = 0;
    hexes[15][20].jedn = nullptr;
  }
}

TEST_F(Goals1, AreaOrderMarksTheSelectedHexesOnTheMap) {
  // Rows 10 and 11 start at x = 5 and 6: (4, 10) and (4, 11) lie off the map.
  tselection* sel = create_selection(4, 10, 6, 2);
  sel->data = {1, 1, 0, 0, 0, 1,
               1, 0, 1, 0, 0, 0};
  ASSERT_EQ(add_area("A", sel), 1);
  TKQHuman* u = person(20, 20);
  // param2 carries the area's number, counted from 1 as add_area returns it. The hex (0, 0) given
  // here is not marked.
  task(u, 'M', 0, 0, nullptr, 1);
  EXPECT_EQ(marks_of(u, 0, 0), (Marks{{{5, 10}, 0}, {{9, 10}, 0}, {{6, 11}, 0}}));
  expect_walks_to_goal(u);  // to (9, 10): the map's edge is impassable
  task(u, 'M', 0, 0, nullptr, 2);  // no such area
  EXPECT_TRUE(marks_of(u, 0, 0).empty());
}

TEST_F(Goals1, UnitTargetMakesEveryHexTouchingItsBodyAGoal) {
  TKQHuman* u = person(5, 5);
  TKQHuman* t = person(20, 15);
  place(t);
  for (auto [x, y] : {std::pair{21, 15}, {20, 16}}) {  // comrades next to it
    TKQHuman* c = person(x, y);
    c->zavazeni = 2;
    place(c);
  }
  // The task starts with (0, 0) as its hex, so the checks below show that preparation copies the
  // target's position into it. The two comrades occupy ring hexes, yet all six neighbours stay
  // goals.
  task(u, 'M', 0, 0, t);
  EXPECT_EQ(marks_of(u, 20, 15), ring_marks(1, 0));
  EXPECT_EQ(u->ukol->cilxs, 20);  // the task follows the target
  EXPECT_EQ(search.cilx, 20);
  expect_walks_to_goal(u);
  EXPECT_EQ(vzdalenost(u->xs, u->ys, 20, 15), 1);

  // A seven-hex vehicle, also as the container of a person inside it.
  TKQVehicle* v = vehicle(30, 15, 3, 0);
  place(v);
  TKQHuman* inside = person(0, 0);
  inside->jeuvnitr = v;
  for (TKQUnit* target : {static_cast<TKQUnit*>(v), static_cast<TKQUnit*>(inside)}) {
    // The routine is called directly here, not through inisearch1, so the marks of the previous
    // pass have to be cleared by hand. For the person inside, the position (0, 0) must not matter:
    // the marks surround the vehicle.
    ai::clrsearch1(search);
    EXPECT_EQ(ai::priprav_cil_tounit1(search, *u, target, 3), 7);
    EXPECT_EQ(marks(30, 15), ring_marks(2, 3));
    for (int d = 0; d <= 6; ++d) EXPECT_EQ(search.cost1(30 + dxh[d], 15 + dyh[d]), ai::no_cost);
  }
}

TEST_F(Goals1, BuildingGoalsUseEntrancesOrTheHexesAroundIt) {
  TKQHuman* u = person(5, 5);
  TKQBuilding* b = building(20, 15, {{0, 1}});
  TKQBuilding* plain = building(30, 15, {});

  task(u, 'M', 0, 0, b);  // next to it: the entrance is a worse goal
  // Every neighbour is a goal, but stopping on the entrance costs 10 more, so a unit that merely
  // wants to be near prefers the other five hexes.
  Marks near = ring_marks(1, 0);
  near[{0, 1}] = 10;
  EXPECT_EQ(marks_of(u, 20, 15), near);

  task(u, '<', 0, 0, b);
  EXPECT_EQ(marks_of(u, 20, 15), (Marks{{{0, 1}, 0}}));
  expect_walks_to_goal(u);
  EXPECT_EQ(u->xs, 20);
  EXPECT_EQ(u->ys, 16);

  task(u, '<', 0, 0, plain);  // no entrances: the hexes around it serve
  EXPECT_EQ(marks_of(u, 30, 15), ring_marks(1, 0));

  TKQHuman* blocker = person(20, 16);  // an occupied entrance still counts
  place(blocker);
  task(u, 'e', 0, 0, b);
  EXPECT_EQ(marks_of(u, 20, 15), (Marks{{{0, 1}, 0}}));
  b->zavazeni = 1;  // ... unless the unit on the main hex is moving
  // When the entrance cannot serve, rings 1 and 2 around the building take over. Its own hex gets
  // no mark, unlike the blocked hex of a plain move.
  const Marks rings = merge({ring_marks(1, 10), ring_marks(2, 20)});
  EXPECT_EQ(marks_of(u, 20, 15), rings);
  b->zavazeni = 4;
  // The blocker goes first, so that this case depends on the blocked ground alone.
  hexes[16][20].jedn = nullptr;
  hexes[16][20].blokovano |= 12;  // an impassable entrance
  EXPECT_EQ(marks_of(u, 20, 15), rings);
}

TEST_F(Goals1, HexAndVehicleGoalsByTaskKind) {
  struct Case {
    char kind;
    int size, smer;  // of the target vehicle; size 0: none
    Marks want;
  } cases[] = {
      {'R', 0, 0, {{{0, 0}, 0}}},
      {'C', 0, 0, ring_marks(1, 0)},  // the crates' own hex is none
      {'E', 3, 0, {{{-1, -2}, 0}, {{1, -1}, 0}, {{2, 1}, 0}, {{1, 2}, 0}, {{-1, 1}, 0}, {{-2, -1}, 0}}},
      {'E', 1, 2, ring_marks(1, 0)},  // a one-hex vehicle is boarded from beside it
      {'O', 4, 0, {{{-1, -2}, 0}, {{1, -1}, 0}, {{2, 1}, 0}, {{1, 3}, 0}, {{-1, 2}, 0}, {{-2, -1}, 0}}},
      {',', 3, 0, {{{0, 2}, 0}, {{1, 2}, 50}, {{-1, 1}, 50}}},
      {'t', 4, 0, {{{0, 3}, 0}, {{1, 3}, 50}, {{-1, 2}, 50}}},
      {',', 3, 1, {{{-2, 0}, 0}, {{-1, 1}, 50}, {{-2, -1}, 50}}},
  };
  // The offsets turn with the vehicle. For ',' the hex straight behind is best and its two
  // neighbours cost 50: facing 0 gives (0, 2), and facing 1 turns it to (-2, 0). A size 4 vehicle
  // is one hex longer at the rear, so its rear goals lie one further out, (0, 3) instead of (0,
  // 2).
  for (const Case& c : cases) {
    TKQHuman* u = person(5, 5);
    TKQVehicle* v = c.size > 0 ? vehicle(20, 15, c.size, c.smer) : nullptr;
    task(u, c.kind, 20, 15, v);
    EXPECT_EQ(marks_of(u, 20, 15), c.want) << c.kind;
    EXPECT_EQ(search.cilexists, true) << c.kind;
    expect_walks_to_goal(u);
  }
  // At the map's corner only the neighbours on the map are goals.
  TKQHuman* u = person(5, 5);
  task(u, 'C', 0, 0);
  EXPECT_EQ(marks_of(u, 0, 0), (Marks{{{1, 0}, 0}, {{1, 1}, 0}}));  // row 1 starts at x = 1
  task(u, 'E', 20, 15, person(20, 15));  // not a vehicle
  EXPECT_TRUE(marks_of(u, 0, 0).empty());
}

TEST_F(Goals1, CloseCombatPositionsByTargetKind) {
  // Attack positions of the ten-hex vehicle come from this shape, given for direction 0. At
  // direction 1 it is turned by one step: (0, 2) becomes (-2, 0) and (1, 2) becomes (-1, 1), as
  // the long_car case expects.
  defshapes[1] = thexshape{2, {{0, 2}, {1, 2}}};
  struct Case {
    std::string what;
    std::int32_t x, y;
    Marks want;
  };
  TKQHuman* u = person(5, 5);
  u->max_dosah_utoku = 1;
  u->typ_utoku = 1;
  TKQHuman* man = person(20, 15);
  place(man);
  TKQVehicle* car = vehicle(20, 15, 3, 0);
  TKQVehicle* long_car = vehicle(20, 15, 4, 1);
  TKQBuilding* b = building(30, 15, {{0, 1}});
  Marks at_building = ring_marks(1, 0);
  at_building[{0, 1}] = 5;
  // Without a target unit the hex itself is the best goal and its neighbours cost 20. The corner
  // case includes (0, 1) although row 1 starts at x = 1, whereas a 'C' task at the same corner
  // leaves that hex out.
  const std::vector<std::pair<TKQUnit*, Case>> cases = {
      {man, {"human", 20, 15, ring_marks(1, 0)}},
      {nullptr, {"free hex", 10, 10, merge({{{{0, 0}, 0}}, ring_marks(1, 20)})}},
      {nullptr, {"corner", 0, 0, {{{0, 0}, 0}, {{1, 0}, 20}, {{1, 1}, 20}, {{0, 1}, 20}}}},
      {car, {"seven hexes", 20, 15, ring_marks(2, 0)}},
      {long_car, {"ten hexes turned", 20, 15, {{{-2, 0}, 0}, {{-1, 1}, 0}}}},
      {b, {"building", 30, 15, at_building}},
  };
  for (const auto& [target, c] : cases) {
    task(u, 'A', c.x, c.y, target);
    EXPECT_EQ(marks_of(u, c.x, c.y), c.want) << c.what;
  }
  task(u, 'A', 0, 0, man);
  expect_walks_to_goal(u);
  EXPECT_EQ(vzdalenost(u->xs, u->ys, 20, 15), 1);
}

TEST_F(Goals1, FiringPositionsLieBetweenMinimumAndMaximumReach) {
  TKQHuman* u = person(5, 5);
  u->typ_utoku = 1;
  u->min_dosah_utoku = 2;
  u->max_dosah_utoku = 3;
  TKQHuman* t = person(20, 15);
  place(t);
  TKQBuilding* b = building(20, 15, {});
  for (TKQUnit* target : {static_cast<TKQUnit*>(t), static_cast<TKQUnit*>(b)}) {
    Marks want;
    for (int dx = -6; dx <= 6; ++dx)
      for (int dy = -6; dy <= 6; ++dy) {
        // Distances count 86 to a hex, and the maximum reach gets 30 extra: 3 * 86 + 30 = 288,
        // against a minimum of 172. A distance of 172 leaves 116, at least a full hex, and gets
        // mark 0; 258 leaves 30 and gets 5. Against a building the narrow margin costs nothing.
        const int rv = simulation::rvzd[dx][dy];
        const int left = 3 * 86 + 30 - rv;
        if ((dx != 0 || dy != 0) && rv >= 2 * 86 && left >= 0)
          want[{dx, dy}] = left >= 86 || target == b ? 0 : 5;
      }
    task(u, '%', 0, 0, target);
    EXPECT_EQ(marks_of(u, 20, 15), want) << int(target->FTyp);
    // building() had registered the building on this hex; the attack walk after the loop needs the
    // person there.
    hexes[15][20].jedn = t;
  }
  task(u, 'A', 0, 0, t);
  // The walker may stop on a mark of 0 or 5, so any goal is accepted and the two distance checks
  // carry the test.
  expect_walks_to_goal(u, -1);
  EXPECT_GE(vzdalenost(u->xs, u->ys, 20, 15), 2);
  EXPECT_LE(vzdalenost(u->xs, u->ys, 20, 15), 3);
}

TEST_F(Goals1, StandingAboveTheTargetLengthensTheReach) {
  TKQHuman* u = person(5, 5);
  u->typ_utoku = 4;  // indirect: terrain does not block
  u->max_dosah_utoku = 8;
  TKQHuman* t = person(10, 15);
  place(t);
  // The asserts make sure that nine hexes fall between the level reach, 8 * 86 + 30 = 718, and the
  // reach from three steps higher, 718 + 3 * 24 = 790. Otherwise the height could not change the
  // outcome.
  const int far = simulation::rvzd[9][0];
  ASSERT_GT(far, 8 * 86 + 30);
  ASSERT_LE(far, 8 * 86 + 30 + 3 * 24);
  task(u, 'A', 0, 0, t);
  EXPECT_EQ(marks_of(u, 10, 15).count({9, 0}), 0u);  // level: out of reach
  // Raises the firing position itself, nine hexes from the target at (10, 15).
  hexes[15][19].vyska2 = 3;
  EXPECT_EQ(marks_of(u, 10, 15).at({9, 0}), 5);  // 3 steps higher: in reach
  hexes[15][19].vyska2 = 0;
  hexes[15][10].vyska2 = 3;  // standing below does not shorten it
  const Marks below = marks_of(u, 10, 15);
  EXPECT_EQ(below.at({8, 0}), 5);
  EXPECT_EQ(below.count({9, 0}), 0u);
}

TEST_F(Goals1, OnlyDirectFireNeedsAFreeLine) {
  defenviroments.enviroments[1].obstacle = true;
  TKQHuman* t = person(20, 15);
  place(t);
  struct Case {
    std::string what;
    std::uint8_t kind;  // attack kind
    int last_ring;      // the farthest ring with a firing position
  } cases[] = {
      {"hill, direct", 1, 1}, {"hill, indirect", 4, 6},
      {"cover, direct", 29, 3}, {"cover, indirect", 7, 6},
  };
  // The six hexes around the target are raised or covered. A hill leaves direct fire only the
  // adjacent ring, cover limits it to ring 3, and indirect fire ignores both. Ring 6 is within a
  // reach of 5 because the allowance is 5 * 86 + 30 = 460 and some hexes of that ring lie nearer
  // than six full steps.
  for (const Case& c : cases) {
    const bool hill = c.what.rfind("hill", 0) == 0;
    for (int d = 0; d < 6; ++d) {
      // Height and obstacle are both written in each case, so the hill of one case does not linger
      // in the next.
      thex& h = hexes[15 + dyh[d]][20 + dxh[d]];
      h.vyska2 = hill ? 40 : 0;
      if (!hill) {
        objects_.push_back(std::make_unique<tprekazka>());
        objects_.back()->sada = 1;
        h.prek = objects_.back().get();
      } else {
        h.prek = nullptr;
      }
    }
    TKQHuman* u = person(5, 5);
    u->typ_utoku = c.kind;
    u->max_dosah_utoku = 5;
    task(u, 'A', 0, 0, t);
    int last = 0;
    for (const auto& [off, v] : marks_of(u, 20, 15)) last = std::max(last, vzdalenost(0, 0, off.first, off.second));
    EXPECT_EQ(last, c.last_ring) << c.what;
  }
}

TEST_F(Goals1, UnseenTargetIsApproachedInsteadOfShotAt) {
  TKQHuman* t = person(20, 15);
  place(t);
  struct Case {
    std::string what;
    bool multiplayer;
    std::uint8_t local_side, fog_kind, seen;
    bool approach;
  } cases[] = {
      {"unseen", false, 1, 0, 0, true},      {"seen", false, 1, 0, 1, false},
      {"other side", false, 2, 0, 0, false}, {"multiplayer", true, 2, 0, 0, true},
      {"no fog", false, 1, 2, 0, false},
  };
  // The unit belongs to side 1. It approaches when its side does not see the target, fog is on
  // (kind 2 means none), and the game is multiplayer or side 1 is the local player's. Approaching
  // marks the six neighbours with 0; shooting at reach 4 yields more than six positions.
  for (const Case& c : cases) {
    Multiplayer = c.multiplayer;
    ktery_hrac = c.local_side;
    druh_fogu = c.fog_kind;
    t->kdokolikvidi[1] = c.seen;
    TKQHuman* u = person(5, 5);
    u->typ_utoku = 1;
    u->max_dosah_utoku = 4;
    task(u, 'A', 0, 0, t);
    const Marks m = marks_of(u, 20, 15);
    if (c.approach)
      EXPECT_EQ(m, ring_marks(1, 0)) << c.what;
    else
      EXPECT_GT(m.size(), 6u) << c.what;
  }
}

// ---- Dispatch to the goal routines of other modules --------------------------------

TEST_F(Goals1, DispatchCallsTheRoutineOfEachKind) {
  // Stands away from the task's hex, so a cilx of 30 proves that the target unit was used and 12
  // that the hex was.
  TKQHuman* animal = person(30, 20);
  struct Case {
    char kind;
    bool with_target, odhrace;
    std::int32_t param2;
    bool start;  // the start state is stored
    std::int32_t cilx, mvpts;  // 99: left alone
  } cases[] = {
      {'+', false, false, 0, true, 12, 25},
      {'/', false, false, 1, false, 99, 99},  // the job search finds nothing here
      {'^', false, false, 0, false, 99, 99},
      {'>', false, false, 0, true, 10, 0},
      {'B', false, false, 0, true, 12, 25},
      {'G', false, false, 0, true, 12, 25},
      {'G', true, false, 0, true, 30, 25},
      {'N', false, true, 0, true, 12, 25},
      {'N', false, false, 0, true, 12, 25},
      {'T', true, false, 0, true, 30, 25},
      {'V', false, true, 0, true, 12, 25},
      {'s', false, true, 6, true, 12, 25},
      {'{', false, false, 0, true, 8, 25},  // the flight point away from (12, 14)
      {'Z', false, false, 0, false, 99, 99},
  };
  for (const Case& c : cases) {
    TKQHuman* u = person(10, 10);
    task(u, c.kind, 12, 14, c.with_target ? animal : nullptr, c.param2);
    u->ukol->param1 = 7;
    u->odhrace = c.odhrace;
    ai::clrsearch1(search);
    // Sentinel values: a field still at 99 afterwards was not touched by the routine of that kind.
    search.cilx = search.cily = 99;
    search.bestmvpts = 99;
    search.set_goal1(1, 1, 0);  // kept only by the kinds that reset nothing
    ai::posl_hodnota = 5;
    ai::inisearch1(search, *u);
    // buf1 is 1 after clearing and 2 once the start state is stored. The unknown kind 'Z' stores
    // none, yet it still clears the old mark, unlike the two job kinds.
    EXPECT_EQ(search.buf1, c.start ? 2 : 1) << c.kind;
    EXPECT_EQ(search.cilx, c.cilx) << c.kind;
    EXPECT_EQ(search.bestmvpts, c.mvpts) << c.kind;
    const bool job = c.kind == '/' || c.kind == '^';
    EXPECT_EQ(search.goal1(1, 1), job ? 0 : ai::no_goal) << c.kind;
    // The job search ran: it starts from 1000 and, finding nothing, leaves
    // no goal.
    if (job) {
      EXPECT_EQ(ai::posl_hodnota, 1000) << c.kind;
      EXPECT_FALSE(search.cilexists) << c.kind;
    }
  }
  // Stepping aside marks the hexes next to the path of the request served.
  {
    TKQHuman* filer = person(14, 10);
    TKQHuman* u = person(18, 12);
    task(u, '>', 0, 0);
    ai::tzadost z;
    z.ci = filer;
    // A plan of one step has two points, its start and its end. The hexes touching either of them,
    // less the two path hexes themselves, are the eight goals expected below.
    z.delka_planu = 1;
    z.plan_cesty[0] = {14, 10};
    z.plan_cesty[1] = {15, 10};
    u->plnena_zadost = &z;
    ai::inisearch1(search, *u);
    // The request lives on the stack and the unit outlives this block, so the pointer must be
    // dropped before z goes.
    u->plnena_zadost = nullptr;
    EXPECT_EQ(marks(14, 10), (Marks{{{0, -1}, 0}, {{1, -1}, 0}, {{2, 0}, 0}, {{2, 1}, 0}, {{1, 1}, 0},
                                    {{0, 1}, 0}, {{-1, 0}, 0}, {{-1, -1}, 0}}));
    EXPECT_EQ(search.buf1, 2);
    EXPECT_EQ(search.cilx, 18);
    EXPECT_EQ(search.bestmvpts, 0);
  }
  // The kinds of the other goal modules find nothing here.
  TKQHuman* u = person(10, 10);
  task(u, 'B', 12, 14);
  // The start state is stored for this kind but no hex is marked, so the search reports failure
  // with -1 rather than 0, which would mean arrived.
  EXPECT_EQ(ai::hledej_cestu(*u, 32000), -1);
}

}  // namespace
