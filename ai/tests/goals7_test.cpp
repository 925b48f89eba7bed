// Goal preparation of large units: the marks and facings of every goal
// routine, and real searches that drive a vehicle to them.
#include "ai/umikrosearch_goals7.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ai/umikrosearch.h"
#include "ai/umikrosearch_goals1.h"
#include "simulation/umikrotasks.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_env.h"
#include "world/uchecks.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"
#include "world/usight.h"

namespace {

using namespace world;
using ai::search;
// (dx, dy, facing 0..6) from a centre -> mark.
using Marks = std::map<std::tuple<int, int, int>, int>;

// All seven marks of a hex.
void all7(Marks& m, int dx, int dy, int v) {
  // Index 6 is no direction but the mark that holds whatever way the vehicle faces, so the loop
  // runs one step past the six facings 0 to 5.
  for (int f = 0; f <= 6; ++f) m[{dx, dy, f}] = v;
}
// Position (dx, dy) with facing k: the facing mark and the any-facing mark.
void pos(Marks& m, int dx, int dy, int k, int v) {
  // A second call for the same hex with another k adds a facing but writes index 6 again, so when
  // two calls give different values the last one decides the any-facing mark.
  m[{dx, dy, k}] = v;
  m[{dx, dy, 6}] = v;
}
// The offsets are taken round (0, 0), because the marks read back from the grid are also turned
// into offsets from a centre before they are compared.
Marks ring7(int r, int v) {
  Marks m;
  for_each_ring_hex(0, 0, r, [&](std::int32_t x, std::int32_t y) { all7(m, x, y, v); });
  return m;
}
Marks merge(std::initializer_list<Marks> parts) {
  Marks m;
  // insert keeps a key that is already there, so on a clash the earlier part wins; list the part
  // with the better marks first.
  for (const Marks& p : parts) m.insert(p.begin(), p.end());
  return m;
}
// The hexes of a mark set, with the facings 0..5 each holds.
std::map<std::pair<int, int>, std::set<int>> facings(const Marks& m) {
  std::map<std::pair<int, int>, std::set<int>> r;
  for (const auto& [key, v] : m) {
    const auto [x, y, f] = key;
    // The any-facing mark is dropped and the mark's value is ignored: a hex counts as soon as one
    // real facing is marked, however bad that mark is.
    if (f < 6) r[{x, y}].insert(f);
  }
  return r;
}

// Fixture for goal preparation. Units are made outside the unit table and stand on the map only
// after place, so a test decides by itself whether its target also occupies hexes. The global
// shape and building tables are saved before each test and put back after it, because the tests
// overwrite them with small tables of their own.
class Goals7 : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_defml_ = defml;
    // defshapes counts from 1 and the saved copy from 0, hence the i - 1 here and in TearDown.
    for (int i = 1; i <= maxdefshapes; ++i) saved_shapes_[i - 1] = defshapes[i];
    saved_buildings_ = std::move(defbuildings.buildings);
    // A moved-from vector holds an unspecified content, so it is cleared to give each test a
    // building table that is surely empty.
    defbuildings.buildings.clear();
    saved_nbuildings_ = nbuildings;
    defml.search_min_plan = 65536;
    defml.search_subst_target_count = 2;
    defml.search_subst_target_incr = 10;
    simulation::usight_start();
  }
  void TearDown() override {
    // The units are freed with world_, which happens after TearDown, so the map must let go of its
    // pointers to them first. Each row has its own x bounds, which is why the inner loop reads
    // hminx and hmaxx per row.
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
        hexes[y][x].jedn = nullptr;
        hexes[y][x].okolni = 0;
        hexes[y][x].prek = nullptr;
      }
    delete_areas();
    defml = saved_defml_;
    for (int i = 1; i <= maxdefshapes; ++i) defshapes[i] = saved_shapes_[i - 1];
    defbuildings.buildings = std::move(saved_buildings_);
    nbuildings = saved_nbuildings_;
  }

  // Makes a unit of side 1 at (x, y) with a task object already attached, since task() writes
  // through u->ukol without testing it. The hexes are not touched here.
  template <class T>
  T* make(std::int32_t x, std::int32_t y, int size) {
    T* u = world_.blank<T>();  // outside the table; freed with its task by the world
    u->xs = x;
    u->ys = y;
    u->velikost = std::uint8_t(size);
    u->strana = 1;
    u->nervozita = 100;
    auto* t = new simulation::tukol;
    u->ukol = t;
    return u;
  }
  TKQHuman* person(std::int32_t x, std::int32_t y) { return make<TKQHuman>(x, y, 1); }
  // A wheeled vehicle whose weapon turns freely.
  TKQVehicle* vehicle(std::int32_t x, std::int32_t y, int size, int smer) {
    TKQVehicle* v = make<TKQVehicle>(x, y, size);
    v->smer = std::uint8_t(smer);
    v->typ_pohybu = 1;
    v->druh_otaceni = 3;
    return v;
  }
  thexshape* shape(std::vector<tshortpoint> pts) {
    auto s = std::make_unique<thexshape>();
    // The count has to be read before the next line moves the points away; afterwards pts.size()
    // would no longer tell it.
    s->count = std::int32_t(pts.size());
    s->points = std::move(pts);
    // The vector owns the shapes through pointers, so a shape handed out earlier keeps its address
    // when later calls make the vector grow.
    shapes_.push_back(std::move(s));
    return shapes_.back().get();
  }
  // The order is that of the directions 0 to 5. (1, 1) and (-1, -1) are neighbours while (1, -1)
  // and (-1, 1) are not, so offsets of equal sign are shorter ways than offsets of opposite sign.
  static std::vector<tshortpoint> ring1() { return {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}}; }
  // A one-hex building on (x, y), its six neighbours round it.
  TKQBuilding* building(std::int32_t x, std::int32_t y, std::vector<tshortpoint> entrances, int facing = 0) {
    TKQBuilding* b = make<TKQBuilding>(x, y, 0);
    b->tvar = shape({{0, 0}});
    b->okoli = shape(ring1());
    // Entrances are offsets from the building's hex. With an empty list vchody keeps what blank
    // gave it, instead of pointing to a shape of no points.
    if (!entrances.empty()) b->vchody = shape(std::move(entrances));
    b->zavazeni = 4;
    b->smer = std::uint8_t(facing);
    // Comes last because place reads the position and the size that were set before.
    place(b);
    return b;
  }
  static void place(TKQUnit* u) {
    hexes[u->ys][u->xs].jedn = u;
    // Only size 3 is spread over its six neighbours; other sizes, the ten-hex ones too, are
    // entered on their centre hex alone. A size 3 unit therefore has to stand at least one hex
    // inside the map, or the loop writes beyond it.
    if (u->velikost == 3)
      for (int d = 0; d < 6; ++d) hexes[u->ys + dyh[d]][u->xs + dxh[d]].jedn = u;
  }
  // Rewrites the whole order, with a null target and zero parameters by default, so a vehicle can
  // be given one order after another without keeping the target of the last.
  static void task(TKQUnit* u, char kind, std::int32_t x, std::int32_t y, TKQUnit* target = nullptr,
                   std::int32_t param1 = 0, std::int32_t param2 = 0) {
    u->ukol->druh = kind;
    u->ukol->cilxs = x;
    u->ukol->cilys = y;
    u->ukol->cilobj = target;
    u->ukol->param1 = param1;
    u->ukol->param2 = param2;
  }

  // Every mark of the grid, as offsets from (cx, cy).
  static Marks marks(std::int32_t cx, std::int32_t cy) {
    Marks m;
    // Reads far more of the grid than the 40 by 30 map of the fixture, so a mark written off the
    // map shows up too. Entries without a goal are left out, which makes a comparison with an
    // expected set exact: a missing mark fails it, and so does one too many.
    for (int x = 0; x <= 520; ++x)
      for (int y = 0; y <= 399; ++y)
        for (int f = 0; f <= 6; ++f)
          if (search.goal7(x, y, f) != ai::no_goal) m[{x - cx, y - cy, f}] = search.goal7(x, y, f);
    return m;
  }
  static Marks marks_of(TKQUnit* u, std::int32_t cx, std::int32_t cy) {
    // Prepares the goals for the unit's current task; the centre only shifts the keys of the
    // result and has no influence on what is marked.
    ai::inisearch7(search, *u);
    return marks(cx, cy);
  }
  static bool all_on_the_map(const Marks& m, std::int32_t cx, std::int32_t cy) {
    // An empty set passes, so a caller that needs goals to exist must check that separately.
    for (const auto& [key, v] : m)
      if (invalid_hex(std::get<0>(key) + cx, std::get<1>(key) + cy)) return false;
    return true;
  }

  // Searches and carries out the plans as the activity does until the
  // vehicle stops; false when a search fails.
  static bool drive(TKQVehicle& u) {
    // The limit of 60 searches turns a vehicle that circles without arriving into a failed test
    // instead of an endless loop. A plan of 0 means there is nothing left to drive; a negative one
    // is a failed search.
    for (int searches = 0; searches < 60; ++searches) {
      std::int32_t plan = ai::hledej_cestu(u, 32000);
      if (plan == 0) return true;
      if (plan < 0) return false;
      // A plan packs one move into four bits, the first move lowest. 0x21 is move 1 followed by
      // move 2, and the loop ends when only zero bits are left.
      for (; plan != 0; plan >>= 4) {
        const int m = plan & 15;
        if (m == act_left || m == act_right) {
          // Turning left adds 5, which is one step back modulo 6 without a negative number: facing
          // 0 becomes 5. A turn changes no position, hence the continue.
          u.smer = std::uint8_t((u.smer + (m == act_left ? 5 : 1)) % 6);
          continue;
        }
        const int k = (u.smer + smercinnosti[m]) % 6;
        // Reverse moves are told by their codes, from act_back_right upwards. A size 4 vehicle
        // goes straight against its old facing and swings afterwards, while other sizes step in
        // the direction of the move itself.
        const int step = u.velikost == 4 && m >= act_back_right ? (u.smer + 3) % 6 : k;
        u.xs += dxh[step];
        u.ys += dyh[step];
        // After a reverse move the vehicle looks away from where it went. Facing 1 and act_back
        // give k = 4, and (4 + 3) % 6 = 1, so straight back keeps the facing.
        u.smer = std::uint8_t(m >= act_back_right ? (k + 3) % 6 : k);
      }
    }
    return false;
  }
  // After driving, the vehicle stands on a goal of its task in its facing
  // (with want_mark -1 a goal of any mark).
  static void expect_on_goal(TKQVehicle& u, int want_mark = 0) {
    // The goals are prepared again from the place reached, and the mark is read at the vehicle's
    // real facing rather than at index 6, so the right hex with a wrong facing fails.
    ai::inisearch7(search, u);
    const int got = search.goal7(u.xs, u.ys, u.smer);
    if (want_mark < 0)
      EXPECT_NE(got, ai::no_goal) << u.ukol->druh << " at " << u.xs << "," << u.ys << " facing " << int(u.smer);
    else
      EXPECT_EQ(got, want_mark) << u.ukol->druh << " at " << u.xs << "," << u.ys << " facing "
                                                    << int(u.smer);
  }

  tdefml saved_defml_;
  thexshape saved_shapes_[maxdefshapes];
  std::vector<tdefbuilding> saved_buildings_;
  std::int32_t saved_nbuildings_ = 0;
  // Owns the shapes that the buildings' tvar, okoli and vchody point to.
  std::vector<std::unique_ptr<thexshape>> shapes_;
  // Last, so that its units go before the shapes they hold.
  zarn_testing::TestWorld world_{{.width = 40, .height = 30, .seed = 5, .running = false}};
};

// ---- Places -------------------------------------------------------------------------

TEST_F(Goals7, MoveGoalGetsRingsOnlyWhereTheVehicleCannotStand) {
  // What is on the goal hex (20, 15). A load (zavazeni) of 4 stands for a unit that stays where it
  // is, a load of 1 for one that may move off; in the two last cases a second unit on (20, 14)
  // takes part as well.
  enum Block { none, ground, fixed_unit, moving_unit, several_with_fixed, several_moving };
  struct Case {
    Block block;
    bool rings;
  } cases[] = {{none, false},           {ground, true},           {fixed_unit, true},
               {moving_unit, false},    {several_with_fixed, true}, {several_moving, false}};
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(5, 5, 3, 1);
    TKQHuman* a = person(20, 15);
    TKQHuman* b = person(20, 14);
    a->zavazeni = c.block == fixed_unit ? 4 : 1;
    b->zavazeni = c.block == several_with_fixed ? 4 : 1;
    if (c.block == ground) hexes[15][20].blokovano |= 1;
    if (c.block != none && c.block != ground) hexes[15][20].jedn = a;
    if (c.block == several_with_fixed || c.block == several_moving) {
      hexes[14][20].jedn = b;
      hexes[15][20].okolni = 1;  // a neighbour in direction 0 is covered
    }
    task(v, 'M', 20, 15);
    Marks want;
    all7(want, 0, 0, 0);
    // The goal hex keeps mark 0 in each case. Where it is blocked for good, the hexes one out get
    // 10 and those two out get 20, so the search prefers to stop as near as it can get.
    if (c.rings) want = merge({want, ring7(1, 10), ring7(2, 20)});
    EXPECT_EQ(marks_of(v, 20, 15), want) << c.block;
    EXPECT_EQ(search.cilx, 20);
    EXPECT_EQ(search.bestmvpts, 25);
    // The block is lifted before the next case, which uses the same hex.
    hexes[15][20].blokovano = 0;
    hexes[15][20].jedn = hexes[14][20].jedn = nullptr;
    hexes[15][20].okolni = 0;
    // Only the free hex is driven to, and there the vehicle must end exactly on the goal.
    if (c.block == none) {
      ASSERT_TRUE(drive(*v));
      EXPECT_EQ(v->xs, 20);
      EXPECT_EQ(v->ys, 15);
    }
  }
}

TEST_F(Goals7, AreaOrderMarksTheSelectedHexesOnTheMapInAllFacings) {
  // Row 10 starts at x = 5: (4, 10) lies off the map.
  tselection* sel = create_selection(4, 10, 3, 1);
  // The three cells are (4, 10), (5, 10) and (6, 10). The first is selected but off the map and
  // the last is not selected, so one hex with its seven marks is left.
  sel->data = {1, 1, 0};
  ASSERT_EQ(add_area("A", sel), 1);
  TKQVehicle* v = vehicle(20, 20, 3, 0);
  task(v, 'P', 0, 0, nullptr, 0, 1);
  Marks want;
  all7(want, 5, 10, 0);
  EXPECT_EQ(marks_of(v, 0, 0), want);
  EXPECT_EQ(search.cilx, 0);  // an area leaves the estimate's target alone
}

TEST_F(Goals7, UnitGoalsLieTwoHexesOutFromItsBody) {
  TKQVehicle* v = vehicle(5, 5, 3, 0);
  TKQHuman* man = person(20, 15);
  place(man);
  TKQVehicle* car = vehicle(30, 15, 3, 0);
  place(car);
  TKQHuman* inside = person(0, 0);
  // The man's own position (0, 0) must not matter: the goals have to lie round the car that holds
  // him.
  inside->jeuvnitr = car;
  // The ring grows with the target's body: ring 2 round a one-hex person, ring 3 round a seven-hex
  // vehicle whose body already reaches one hex out.
  struct Case {
    std::string what;
    TKQUnit* target;
    std::int32_t cx, cy;
    Marks want;
  } cases[] = {
      {"person", man, 20, 15, ring7(2, 0)},
      {"seven hexes", car, 30, 15, ring7(3, 0)},
      {"person inside", inside, 30, 15, ring7(3, 0)},
  };
  for (const Case& c : cases) {
    task(v, 'M', 0, 0, c.target);
    EXPECT_EQ(marks_of(v, c.cx, c.cy), c.want) << c.what;  // the visit flags are gone
  }
  task(v, 'M', 0, 0, man);
  ASSERT_TRUE(drive(*v));
  // At distance 2 the rim of the seven-hex body is next to the man without covering him.
  EXPECT_EQ(vzdalenost(v->xs, v->ys, 20, 15), 2);
}

// ---- Fighting --------------------------------------------------------------------------

TEST_F(Goals7, FiringPositionsFaceTheTargetOnlyForForwardWeapons) {
  TKQHuman* t = person(20, 15);
  place(t);
  // toward marks one facing and the any-facing index, any marks all seven indices, and unmarked
  // expects no goal at all.
  enum Facing { toward, any, unmarked };
  struct Case {
    std::uint8_t turning;
    Facing want;
  } cases[] = {{1, toward}, {2, toward}, {5, toward}, {6, toward}, {3, any}, {4, any}, {0, unmarked}, {7, unmarked}};
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(5, 5, 3, 0);
    v->druh_otaceni = c.turning;
    v->typ_utoku = 4;  // indirect: terrain does not block
    v->min_dosah_utoku = 2;
    v->max_dosah_utoku = 3;
    Marks want;
    for (int dx = -6; dx <= 6; ++dx)
      for (int dy = -6; dy <= 6; ++dy) {
        const int rv = simulation::rvzd[dx][dy];
        // A hex counts 86 in rvzd, so reach 3 with the allowance of 30 is 288, and left is what
        // remains of it at this hex.
        const int left = 3 * 86 + 30 - rv;
        if ((dx == 0 && dy == 0) || rv < 2 * 86 || left < 0) continue;
        // With at least a hex of reach to spare the mark is 0, otherwise 5. A distance of 172
        // leaves 116 and gives 0; a distance of 258 leaves 30 and gives 5, so the rim of the reach
        // is usable but less liked.
        const int mark = left >= 86 ? 0 : 5;
        // The facing is the direction from the firing hex to the target, hence the shooter's hex
        // comes first in the call.
        if (c.want == toward) pos(want, dx, dy, urci_smer(20 + dx, 15 + dy, 20, 15), mark);
        if (c.want == any) all7(want, dx, dy, mark);
      }
    task(v, 'A', 0, 0, t);
    EXPECT_EQ(marks_of(v, 20, 15), want) << int(c.turning);
    EXPECT_EQ(search.cilx, 5);  // the estimate aims at the unit's own hex
  }
}

TEST_F(Goals7, AForwardFiringVehicleEndsFacingItsTarget) {
  TKQHuman* t = person(25, 15);
  place(t);
  for (std::uint8_t turning : {1, 3}) {
    TKQVehicle* v = vehicle(14, 15, 3, 1);
    v->druh_otaceni = turning;
    v->typ_utoku = 4;
    v->max_dosah_utoku = 4;
    task(v, 'A', 0, 0, t);
    ASSERT_TRUE(drive(*v)) << int(turning);
    // Any mark will do, because a place at the rim of the reach is a goal too, though not one of
    // mark 0.
    expect_on_goal(*v, -1);
    EXPECT_LE(vzdalenost(v->xs, v->ys, 25, 15), 4);
    // The freely turning weapon may end in any facing, so only the forward one is tested for it.
    if (turning == 1) {
      EXPECT_EQ(v->smer, urci_smer(v->xs, v->ys, 25, 15));
    }
  }
}

TEST_F(Goals7, CloseCombatAgainstPeopleAndFreeHexes) {
  TKQHuman* man = person(20, 15);
  place(man);
  Marks free_hex;
  // On the hex itself the six calls together give all seven marks; the neighbour in direction k is
  // a goal only with facing k.
  for (int k = 0; k < 6; ++k) {
    pos(free_hex, 0, 0, k, 0);
    pos(free_hex, dxh[k], dyh[k], k, 0);
  }
  // Nose to the person from two hexes out; the hexes beside those 5 worse.
  Marks at_person, at_person_plain;
  for (int k = 0; k < 6; ++k) {
    // Two steps against k from the person, so a vehicle there with facing k looks straight at him.
    // For k = 1 the place is (-2, 0).
    const int px = -2 * dxh[k], py = -2 * dyh[k];
    pos(at_person_plain, px, py, k, 0);
    pos(at_person, px, py, k, 0);
    // The neighbours of the place in the directions beside k keep the facing k. Each such hex is
    // reached from two values of k: (-1, 1) is a side of k = 0 and of k = 1, so it ends up with
    // two facings.
    for (int side : {(k + 1) % 6, (k + 5) % 6}) at_person[{px + dxh[side], py + dyh[side], k}] = 5;
  }
  // Adds the any-facing mark to the side hexes. Inserting while iterating is allowed for std::map,
  // whose iterators stay valid, and the new keys have facing 6, which the condition skips.
  for (const auto& [key, v] : at_person)
    if (std::get<2>(key) < 6 && v == 5) at_person[{std::get<0>(key), std::get<1>(key), 6}] = 5;
  struct Case {
    std::string what;
    TKQUnit* target;
    std::int32_t x, y;
    std::uint8_t attack;  // 12: a bulldozer
    Marks want;
  } cases[] = {
      {"free hex", nullptr, 10, 10, 1, free_hex},
      {"person", man, 20, 15, 1, at_person},
      {"person on the hex", nullptr, 20, 15, 1, at_person},
      {"bulldozer", man, 20, 15, 12, at_person_plain},
  };
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(5, 5, 3, 0);
    // A reach of 1 is what makes the attack order use the close combat places instead of firing
    // positions.
    v->max_dosah_utoku = 1;
    v->typ_utoku = c.attack;
    task(v, 'A', c.x, c.y, c.target);
    EXPECT_EQ(marks_of(v, c.x, c.y), c.want) << c.what;
  }
  TKQVehicle* v = vehicle(10, 15, 3, 1);
  v->max_dosah_utoku = 1;
  task(v, 'A', 0, 0, man);
  ASSERT_TRUE(drive(*v));
  expect_on_goal(*v);
  EXPECT_EQ(vzdalenost(v->xs, v->ys, 20, 15), 2);
  EXPECT_EQ(v->smer, urci_smer(v->xs, v->ys, 20, 15));
}

TEST_F(Goals7, TenHexTargetIsMetAtTwentyPlacesWithOneOrTwoFacings) {
  struct Case {
    std::string what;
    int target_facing;
    bool mastodon;
    // Twenty places in each row. 34 facings fit 6 places with one facing and 14 with two (6 + 28);
    // the mastodon's 20 are a single facing for each place.
    std::size_t facing_marks;
    std::vector<std::tuple<int, int, std::set<int>>> rows;  // some places and their facings
  } cases[] = {
      {"facing 0", 0, false, 34, {{0, -3, {3}}, {1, -2, {3, 4}}, {3, 0, {4}}, {3, 4, {5}}, {0, 4, {0}}, {-1, -3, {2, 3}}}},
      {"facing 1", 1, false, 34, {{3, 0, {4}}}},
      {"mastodon", 0, true, 20, {{1, -2, {3}}, {-1, -3, {2}}}},
  };
  for (const Case& c : cases) {
    TKQVehicle* target = vehicle(20, 15, 4, c.target_facing);
    TKQVehicle* v = vehicle(5, 5, 4, 0);
    v->max_dosah_utoku = 1;
    // The chassis number alone makes the mastodon; the assertion below guards the test against a
    // change of that rule.
    if (c.mastodon) v->podvozek = 31;
    ASSERT_EQ(Unit_is_mastodont(v), c.mastodon);
    task(v, 'A', 0, 0, target);
    const auto f = facings(marks_of(v, 20, 15));
    std::size_t n = 0;
    for (const auto& [hex, set] : f) n += set.size();
    EXPECT_EQ(f.size(), 20u) << c.what;
    EXPECT_EQ(n, c.facing_marks) << c.what;
    // A hex without marks is compared as an empty set, so a missing place is reported as a failed
    // expectation instead of an exception from at().
    for (const auto& [x, y, want] : c.rows) EXPECT_EQ(f.count({x, y}) ? f.at({x, y}) : std::set<int>{}, want) << c.what;
  }
}

TEST_F(Goals7, CloseCombatAgainstVehiclesAndBuildings) {
  // Car and giant share a hex, which works because neither is placed on the map: the marks come
  // from the target's position and size.
  TKQVehicle* car = vehicle(20, 15, 3, 0);
  TKQVehicle* giant = vehicle(20, 15, 5, 0);
  TKQBuilding* b = building(30, 15, {});
  // Seven hexes: three out, nose in; the hexes beside 10 worse.
  Marks at_car;
  for (int k = 0; k < 6; ++k) {
    // Three hexes between the centres leave the two seven-hex bodies, each one hex in radius, side
    // by side. The six straight places and their twelve side hexes are together the whole ring 3,
    // so here no hex gets two facings and pos can set both marks.
    const int px = -3 * dxh[k], py = -3 * dyh[k];
    pos(at_car, px, py, k, 0);
    for (int side : {(k + 1) % 6, (k + 5) % 6}) pos(at_car, px + dxh[side], py + dyh[side], k, 10);
  }
  Marks at_giant;
  // Against the largest target each hex of ring 4 is a goal of mark 0, with the one facing that
  // urci_smer gives towards the centre.
  for_each_ring_hex(0, 0, 4, [&](std::int32_t x, std::int32_t y) { pos(at_giant, x, y, urci_smer(20 + x, 15 + y, 20, 15), 0); });
  // The hexes next to the building's surroundings whose facing looks two
  // hexes ahead onto it.
  Marks at_b;
  for_each_ring_hex(0, 0, 2, [&](std::int32_t x, std::int32_t y) {
    // Of the twelve hexes of ring 2 only those on a straight line from the centre meet the
    // condition, for example (-2, 0) with k = 1.
    for (int k = 0; k < 6; ++k)
      if (x + 2 * dxh[k] == 0 && y + 2 * dyh[k] == 0) pos(at_b, x, y, k, 0);
  });
  struct Case {
    std::string what;
    TKQUnit* target;
    Marks want;
  } cases[] = {{"seven hexes", car, at_car}, {"nineteen hexes", giant, at_giant}, {"building", b, at_b}};
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(5, 5, 3, 0);
    v->max_dosah_utoku = 1;
    task(v, 'A', 0, 0, c.target);
    EXPECT_EQ(marks_of(v, c.target->xs, c.target->ys), c.want) << c.what;
  }
  EXPECT_EQ(facings(at_b).size(), 6u);  // the six corners of the ring
}

// ---- Manoeuvres -----------------------------------------------------------------------

TEST_F(Goals7, BackingUpToAnEntranceStandsRearToIt) {
  TKQBuilding* b = building(20, 15, {{0, 1}, {0, -1}});
  hexes[14][20].blokovano |= 12;  // no person could stand on the second
  struct Case {
    int size;
    char kind;
    int out;  // hexes from the entrance
  } cases[] = {{3, '<', 1}, {3, 'v', 1}, {4, '<', 2}, {4, 'v', 2}};
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(36, 22, c.size, 1);
    task(v, c.kind, 0, 0, b);
    Marks want;
    // The entrance is at (0, 1), and the vehicle stands out hexes from it in direction k and faces
    // k, so its rear is turned to the entrance. A goal mark does not say that the vehicle fits
    // there: for out = 1 and k = 0 the place is the building's own hex.
    for (int k = 0; k < 6; ++k) pos(want, c.out * dxh[k], 1 + c.out * dyh[k], k, 0);
    EXPECT_EQ(marks_of(v, 20, 15), want) << c.size << c.kind;
    EXPECT_EQ(search.maxstep, ai::maxstep_normal);  // 16 hexes away
  }
  // From (14, 22) to the entrance at (20, 16) it is 6 columns and 6 rows with opposite signs,
  // which no diagonal step shortens, so 12 hexes.
  TKQVehicle* v = vehicle(14, 22, 3, 1);
  task(v, '<', 0, 0, b);
  ASSERT_TRUE(drive(*v));
  expect_on_goal(*v);
  EXPECT_EQ(vzdalenost(v->xs, v->ys, 20, 16), 1);
  // Its rear (the hex behind it) is the entrance.
  EXPECT_EQ(v->xs - dxh[v->smer], 20);
  EXPECT_EQ(v->ys - dyh[v->smer], 16);
  EXPECT_TRUE(v->Full_search);  // within 12 hexes of the entrance
}

TEST_F(Goals7, ReversingToAHexPutsTheRearNextToIt) {
  struct Case {
    int size;
    int out;  // hexes of the rear-on place from the hex
  } cases[] = {{3, 2}, {4, 3}};
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(30, 22, c.size, 1);
    task(v, 'C', 20, 15);
    Marks want;
    for (int k = 0; k < 6; ++k) {
      // The side places start from the hex one nearer than the rear-on place. For size 3 and k = 1
      // that is (1, 0), and its neighbours (1, -1) and (2, 1) get mark 10 with facing 1.
      const int bx = (c.out - 1) * dxh[k], by = (c.out - 1) * dyh[k];
      pos(want, c.out * dxh[k], c.out * dyh[k], k, 0);
      for (int side : {(k + 5) % 6, (k + 1) % 6}) {
        auto& m = want[{bx + dxh[side], by + dyh[side], k}];
        m = 10;
      }
    }
    // The any-facing mark of the side places is added afterwards, once the facings are complete,
    // since a side hex can belong to two values of k.
    for (auto& [key, v7] : want)
      if (std::get<2>(key) < 6 && v7 == 10) want[{std::get<0>(key), std::get<1>(key), 6}] = 10;
    // Reset so that a true value afterwards can only come from this preparation.
    search.cilexists = false;
    EXPECT_EQ(marks_of(v, 20, 15), want) << c.size;
    EXPECT_TRUE(search.cilexists);
  }
}

TEST_F(Goals7, ReversingStraightBackIsOneMove) {
  // Rear on the hex behind the vehicle: one move straight back, also for a
  // ten-hex vehicle, whose rear leads.
  struct Case {
    int size, smer;
    std::int32_t hx, hy;  // the hex to reverse to
  } cases[] = {{3, 1, 17, 15}, {4, 1, 16, 15}, {3, 3, 20, 12}, {4, 0, 20, 19}};
  // In the first case the vehicle on (20, 15) faces 1 and the hex (17, 15) lies three behind it.
  // One step back to (19, 15) leaves the distance 2 that a size 3 vehicle needs; a size 4 vehicle
  // starts at 4 and ends at 3.
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(20, 15, c.size, c.smer);
    task(v, 'C', c.hx, c.hy);
    // The whole plan equals the one move, so nothing may follow it in the higher bits. The search
    // itself does not move the vehicle; drive searches again and carries it out.
    EXPECT_EQ(ai::hledej_cestu(*v, 32000), act_back) << c.size << " " << c.smer;
    ASSERT_TRUE(drive(*v));
    EXPECT_EQ(v->smer, c.smer);
    EXPECT_EQ(vzdalenost(v->xs, v->ys, c.hx, c.hy), c.size == 3 ? 2 : 3);
  }
}

TEST_F(Goals7, DrivingUpBeforeAHexPutsTheNoseToIt) {
  TKQHuman* man = person(20, 15);
  TKQVehicle* v = vehicle(30, 22, 3, 1);
  task(v, 'q', 0, 0, man);
  Marks want;
  // The mirror image of reversing: the place lies against k, so facing k points the nose at the
  // man.
  for (int k = 0; k < 6; ++k) pos(want, -2 * dxh[k], -2 * dyh[k], k, 0);
  EXPECT_EQ(marks_of(v, 20, 15), want);
  EXPECT_EQ(search.cilx, 20);
  task(v, 'q', 20, 15);  // no target unit: nothing at all
  EXPECT_TRUE(marks_of(v, 0, 0).empty());
  EXPECT_EQ(ai::hledej_cestu(*v, 32000), -1);
}

TEST_F(Goals7, ReversingUpToUnits) {
  // Places behind a ten-hex target in facing 0, whose front is (0, -1): two for a seven-hex
  // vehicle here and one for a ten-hex vehicle in the next table.
  defshapes[2] = thexshape{2, {{0, 4}, {1, 4}}};
  defshapes[3] = thexshape{1, {{0, 5}}};
  TKQHuman* man = person(20, 15);
  TKQVehicle* car = vehicle(20, 15, 3, 0);
  TKQVehicle* truck = vehicle(20, 15, 4, 1);
  struct Case {
    std::string what;
    TKQUnit* target;
    int size;
    Marks want;
  };
  // Places shift hexes out in each of the six directions, facing outwards, so the rear points to
  // the centre.
  auto around = [](int shift, int v) {
    Marks m;
    for (int k = 0; k < 6; ++k) pos(m, shift * dxh[k], shift * dyh[k], k, v);
    return m;
  };
  // defshapes[2] turned to facing 1: (0, 4) -> (-4, 0), (1, 4) -> (-3, 1).
  Marks behind_truck3, behind_truck4;
  // urci_smer gives the direction from the place to the truck, and adding 3 turns it round. From
  // (16, 15) to (20, 15) it is 1, so the vehicle stands there with facing 4.
  pos(behind_truck3, -4, 0, (urci_smer(16, 15, 20, 15) + 3) % 6, 0);
  pos(behind_truck3, -3, 1, (urci_smer(17, 16, 20, 15) + 3) % 6, 0);
  pos(behind_truck4, -5, 0, (urci_smer(15, 15, 20, 15) + 3) % 6, 0);
  const std::vector<Case> cases = {
      {"person, seven hexes", man, 3, around(2, 0)},
      {"person, ten hexes", man, 4, around(3, 0)},
      {"seven-hex vehicle", car, 3, around(3, 0)},
      {"seven-hex vehicle, ten hexes", car, 4, around(4, 0)},
      {"ten-hex vehicle", truck, 3, behind_truck3},
      {"ten-hex vehicle, ten hexes", truck, 4, behind_truck4},
  };
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(30, 22, c.size, 1);
    task(v, 'O', 0, 0, c.target);
    EXPECT_EQ(marks_of(v, 20, 15), c.want) << c.what;
  }
  EXPECT_EQ(facings(behind_truck3).at({-4, 0}), std::set<int>{4});  // rear to the truck
  TKQHuman* walker = person(30, 22);
  task(walker, 'O', 0, 0, man);
  // The preparation is called directly here, without the set-up, so the marks of the last vehicle
  // have to be cleared by hand for the empty result to mean anything.
  ai::clrsearch7(search);
  ai::priprav_cil_zacouvej(search, *walker, man, 0);  // people do not reverse
  EXPECT_TRUE(marks(0, 0).empty());
}

TEST_F(Goals7, ReversingUpToABuildingLeavesTheRearAtIt) {
  TKQBuilding* b = building(20, 15, {});
  struct Case {
    int size, ring;
  } cases[] = {{3, 2}, {4, 3}};
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(30, 22, c.size, 1);
    task(v, 'h', 0, 0, b);
    Marks want;
    for_each_ring_hex(0, 0, c.ring, [&](std::int32_t x, std::int32_t y) {
      // Only the corners of the ring are places, each with the facing that looks away from the
      // building.
      for (int k = 0; k < 6; ++k)
        if (x - c.ring * dxh[k] == 0 && y - c.ring * dyh[k] == 0) pos(want, x, y, k, 0);
    });
    EXPECT_EQ(marks_of(v, 20, 15), want) << c.size;
    EXPECT_EQ(facings(want).size(), 6u);
  }
  TKQVehicle* v = vehicle(14, 22, 3, 1);
  task(v, 'o', 0, 0, b);
  ASSERT_TRUE(drive(*v));
  expect_on_goal(*v);
  EXPECT_EQ(vzdalenost(v->xs, v->ys, 20, 15), 2);
}

TEST_F(Goals7, EnteringAFactoryFacingTwo) {
  TKQBuilding* f = building(20, 15, {}, 2);
  struct Case {
    int size;
    Marks want;
  };
  Marks seven, ten;
  // The factory looks in direction 2, so its front is (1, 1), and four hexes out is (4, 4). Facing
  // 5 is the opposite of 2 and points the nose at it.
  pos(seven, 4, 4, 5, 0);  // nose in
  seven[{4, 4, 2}] = 0;     // or rear in
  pos(ten, 4, 4, 5, 0);
  // Rear in, a ten-hex vehicle has to start one hex further out than nose in, so it gets two hexes
  // with one facing each, where the smaller vehicle has one hex with two.
  pos(ten, 5, 5, 2, 0);
  for (const Case& c : {Case{3, seven}, Case{4, ten}}) {
    TKQVehicle* v = vehicle(30, 22, c.size, 1);
    task(v, 'Q', 0, 0, f);
    EXPECT_EQ(marks_of(v, 20, 15), c.want) << c.size;
    EXPECT_EQ(search.cilx, 20);
    EXPECT_EQ(search.cily, 15);
  }
  TKQVehicle* v = vehicle(16, 24, 3, 1);
  task(v, 'Q', 0, 0, f);
  ASSERT_TRUE(drive(*v));
  EXPECT_EQ(v->xs, 24);
  EXPECT_EQ(v->ys, 19);
  EXPECT_TRUE(v->smer == 5 || v->smer == 2) << int(v->smer);
  task(v, 'Q', 20, 15);  // no factory: nothing at all, not even the start
  EXPECT_TRUE(marks_of(v, 0, 0).empty());
  EXPECT_EQ(ai::hledej_cestu(*v, 32000), -1);
}

// ---- Building sites -------------------------------------------------------------------

TEST_F(Goals7, BuildingSitePlacesForPeopleAndVehicles) {
  defshapes[4] = thexshape{7, {{0, 0}, {0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}}};
  defshapes[5] = thexshape{1, {{0, 0}}};
  const thexshape site{1, {{0, 0}}};
  TKQHuman* builder = person(5, 5);
  Marks people;
  // People have no facing in the one-hex grid, so 0 is just a filler in the key, here and where
  // the marks are read back.
  for_each_ring_hex(0, 0, 1, [&](std::int32_t x, std::int32_t y) { people[{x, y, 0}] = 0; });
  ai::clrsearch1(search);
  ai::priprav_cil_prijed_k_shape(search, *builder, 20, 15, 0, site);
  Marks got;
  for_each_ring_hex(20, 15, 1, [&](std::int32_t x, std::int32_t y) { got[{x - 20, y - 15, 0}] = search.goal1(x, y); });
  EXPECT_EQ(got, people);

  // Vehicles: Shift out, rear to the site, the body clear of it.
  struct Case {
    int size, shift;
  } cases[] = {{3, 2}, {4, 3}};
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(5, 5, c.size, 0);
    Marks want;
    for_each_ring_hex(0, 0, c.shift, [&](std::int32_t x, std::int32_t y) {
      for (int k = 0; k < 6; ++k)
        if (x - c.shift * dxh[k] == 0 && y - c.shift * dyh[k] == 0) pos(want, x, y, k, 0);
    });
    search.cilexists = false;
    // Nothing clears the grid between the two sizes, and yet the comparison below is exact, so the
    // call itself must drop the marks left by the size before.
    ai::priprav_cil_prijed_k_shape(search, *v, 20, 15, 0, site);
    EXPECT_TRUE(search.cilexists);
    EXPECT_EQ(marks(20, 15), want) << c.size;
  }
  // The body turned to the vehicle's facing must keep off the site.
  defshapes[4] = thexshape{2, {{0, 0}, {0, 2}}};
  TKQVehicle* v = vehicle(5, 5, 3, 0);
  search.cilexists = false;
  ai::priprav_cil_prijed_k_shape(search, *v, 20, 15, 0, site);
  EXPECT_EQ(marks(20, 15).count({0, -2, 6}), 0u);  // (0, -2) + (0, 2) is the site
  // The body is taken in the vehicle's present facing 0 for each place, so here its second hex is
  // (0, 2) + (0, 2) = (0, 4), clear of the site.
  EXPECT_EQ(marks(20, 15).count({0, 2, 6}), 1u);
}

TEST_F(Goals7, BuildingSiteOrderMarksTheRingOfAFreeSite) {
  // Building kinds are used by their number, so kind 2 needs three elements. With nbuildings at 2
  // the order for kind 3 further down names no building.
  defbuildings.buildings.resize(3);
  tdefbuilding& d = defbuildings.buildings[2];
  d.shape = thexshape{1, {{0, 0}}};
  d.entrances = thexshape{};
  nbuildings = 2;
  defshapes[4] = thexshape{1, {{0, 0}}};
  TKQVehicle* v = vehicle(5, 5, 3, 0);
  task(v, 'B', 20, 15, nullptr, 2, 0);
  const Marks free_site = marks_of(v, 20, 15);
  EXPECT_EQ(facings(free_site).size(), 6u);
  EXPECT_EQ(search.cilx, 20);
  const std::uint8_t ground = hexes[15][20].teren;
  hexes[15][20].teren = 4;  // water: no building, no goal
  EXPECT_TRUE(marks_of(v, 20, 15).empty());
  hexes[15][20].teren = ground;
  task(v, 'f', 20, 15, nullptr, 3, 0);  // no such building
  EXPECT_TRUE(marks_of(v, 20, 15).empty());

  // A builder standing on the site is in the way of his own building: he
  // gets the hexes round it, as anyone else who can step aside.
  const std::uint8_t attitude = attitudes[1][1];
  attitudes[1][1] = attitude_friend;
  TKQHuman* builder = person(20, 15);
  builder->narod = 1;
  builder->health = builder->maxhealth = 1000;
  place(builder);
  task(builder, 'B', 20, 15, nullptr, 2, 0);
  ai::inisearch1(search, *builder);
  int ring = 0;
  // The builder is a one-hex unit, so the goals are read from the one-hex grid; six hits mean the
  // full ring of neighbours.
  for_each_ring_hex(20, 15, 1, [&](std::int32_t x, std::int32_t y) { ring += search.goal1(x, y) == 0 ? 1 : 0; });
  EXPECT_EQ(ring, 6) << errormesg;
  EXPECT_EQ(search.goal1(20, 15), ai::no_goal);
  attitudes[1][1] = attitude;
}

// ---- The map's edge --------------------------------------------------------------------

TEST_F(Goals7, TargetsOnTheMapsEdgeMarkOnlyHexesOnTheMap) {
  defshapes[2] = thexshape{2, {{0, 4}, {1, 4}}};
  defshapes[3] = thexshape{1, {{0, 5}}};
  defshapes[4] = thexshape{1, {{0, 0}}};
  defshapes[5] = thexshape{1, {{0, 0}}};
  // The targets stand in the first hex of row 0 and the last hex of row 29, so rings round them
  // reach over the edge of the map.
  const std::int32_t ex = map->hminx[0], ey = 0;
  TKQHuman* man = person(ex, ey);
  place(man);
  // The entrances point up and to the left, back into the map from its lower right end.
  TKQBuilding* b = building(map->hmaxx[29], 29, {{-2, -2}, {-3, -1}}, 5);
  TKQVehicle* truck = vehicle(map->hminx[1], 1, 4, 5);
  struct Case {
    std::string what;
    char kind;
    TKQUnit* target;
    int size, reach;
  } cases[] = {
      {"hex", 'M', nullptr, 3, 0},      {"unit", 'M', man, 3, 0},      {"fire", 'A', man, 3, 3},
      {"close", 'A', man, 3, 1},        {"close ten", 'A', truck, 4, 1}, {"close building", 'A', b, 3, 1},
      {"entrance", '<', b, 4, 0},       {"hex behind", 'C', nullptr, 4, 0}, {"before", 'q', man, 3, 0},
      {"unit behind", 'O', truck, 3, 0}, {"building behind", 'h', b, 4, 0}, {"factory", 'Q', b, 4, 0},
  };
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(20, 15, c.size, 0);
    // The reach chooses the kind of attack: 3 asks for firing positions, 1 for close combat.
    v->max_dosah_utoku = std::uint8_t(c.reach);
    v->typ_utoku = 4;
    task(v, c.kind, c.target == nullptr ? ex : 0, c.target == nullptr ? ey : 0, c.target);
    hexes[ey][ex].blokovano |= 1;  // rings round a hex no vehicle stands on
    const Marks m = marks_of(v, 0, 0);
    // Needed beside the next check, which an empty set would pass.
    EXPECT_FALSE(m.empty()) << c.what;
    EXPECT_TRUE(all_on_the_map(m, 0, 0)) << c.what;
    hexes[ey][ex].blokovano = 0;
  }
  // This call goes past the set-up, so the marks of the last case are cleared first.
  ai::clrsearch7(search);
  TKQVehicle* v = vehicle(20, 15, 3, 0);
  ai::priprav_cil_prijed_k_shape(search, *v, ex, ey, 0, thexshape{1, {{0, 0}}});
  EXPECT_TRUE(all_on_the_map(marks(0, 0), 0, 0));
}

// ---- The set-up ------------------------------------------------------------------------

TEST_F(Goals7, SetUpStoresTheStartAndTheEstimateByKind) {
  TKQHuman* man = person(20, 15);
  place(man);
  struct Case {
    char kind;
    bool target;
    bool start;                // the start state is stored
    std::int32_t cilx, mvpts;  // -1: the unit's own hex
  } cases[] = {
      {'M', false, true, 20, 25}, {'M', true, true, 20, 25}, {'A', true, true, -1, 25},
      {'>', false, true, -1, 0},  {'C', false, true, 20, 25}, {'q', true, true, 20, 25},
      {'Q', false, false, 99, 99}, {'z', false, false, 99, 99},
  };
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(16, 20, 3, 1);
    task(v, c.kind, 20, 15, c.target ? man : nullptr);
    // The value 99 is a marker: an order without a usable goal must leave the record as it was, so
    // 99 is still there afterwards.
    search.cilx = 99;
    search.bestmvpts = 99;
    search.cilexists = false;
    ai::inisearch7(search, *v);
    // Cost 0 at the vehicle's hex and facing shows that the start state was stored.
    EXPECT_EQ(search.cost7(16, 20, 1) == 0, c.start) << c.kind;
    EXPECT_EQ(search.cilx, c.cilx < 0 ? v->xs : c.cilx) << c.kind;
    EXPECT_EQ(search.bestmvpts, c.mvpts) << c.kind;
  }
  // The Spec search stores the chassis state with the start.
  TKQVehicle* spec = vehicle(16, 20, 3, 1);
  spec->typ_pohybu = pohyb_specialni_pasy;
  task(spec, 'M', 20, 15);
  ai::inisearchSpec(search, *spec);
  // The fourth index is the movement type less 4, so the tracked state is stored apart from the
  // other states of the same hex and facing.
  EXPECT_EQ(search.costSpec(16, 20, 1, pohyb_specialni_pasy - 4), 0);
  EXPECT_EQ(search.goal7(20, 15, 3), 0);
}

TEST_F(Goals7, ManoeuvresSwitchToTheFullSearchNearThePlace) {
  TKQBuilding* b = building(20, 15, {{0, 1}});
  struct Case {
    char kind;
    std::int32_t x;  // of the vehicle, on row 16
    // The '<' vehicle at x = 12 is 8 hexes from the entrance (20, 16) and the one at 36 is 16
    // away. The move order starts 8 away as well and still keeps the ordinary search, so nearness
    // alone does not switch it.
    bool full;
  } cases[] = {{'<', 12, true}, {'<', 36, false}, {'C', 12, true}, {'O', 29, true}, {'Q', 38, false}, {'M', 12, false}};
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(c.x, 16, 3, 1);
    task(v, c.kind, 20, 16, c.kind == 'C' || c.kind == 'M' ? nullptr : b);
    // The plan is of no interest here; the search sets Full_search on the vehicle, and a new
    // vehicle per case keeps the flag of one from reaching the next.
    ai::hledej_cestu(*v, 32000);
    EXPECT_EQ(v->Full_search, c.full) << c.kind << " from " << c.x;
  }
}

}  // namespace
