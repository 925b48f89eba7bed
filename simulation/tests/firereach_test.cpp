/*
 * Checks which targets a unit can hit and which barriers it can get at, by indirect fire, direct
 * fire, close combat and the barrier look-ups. The fixture rewrites entries of the shared
 * definition tables, and its helpers write hexes and unit positions directly, so a test lays out
 * its own scene. Direct fire is tested twice: on hand-built rings of trees, buildings and ridges,
 * and on random scenes against literal_direct_reach, a plain restatement of the rule. That rule
 * works in rings round the target, numbered from 1 beside it outwards to the shooter. Scenes
 * within one test are separated by clear_map, after which units have to be put down again.
 */
#include "simulation/umikrofire_reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "foundation/urandom.h"
#include "world/hexgeom.h"
#include "world/tests/predicates_fixture.h"
#include "world/u_map.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"
#include "world/usight.h"

namespace {

using namespace world;
using namespace simulation;

constexpr std::int32_t kTree = 1;       // obstacle, cannot be destroyed
constexpr std::int32_t kBush = 2;       // no obstacle, destroyable
constexpr std::int32_t kWallDef = 70;   // obstacle building
constexpr std::int32_t kShedDef = 71;   // plain building

// What blocks a shot is read from shared tables and from the map, not from arguments. SetUp
// therefore fixes the flags the tests depend on, whatever the tables held before, and TearDown
// puts the two environment entries back before the base class finishes.
class FireReach : public predicates_test::PredicatesTest {
 protected:
  FireReach() : PredicatesTest({.width = 40, .height = 30, .movement = false, .running = false}) {}

  void SetUp() override {
    PredicatesTest::SetUp();
    usight_start();
    // The entries are saved in the order kTree, kBush, and TearDown fetches them by index 0 and 1.
    // A kind added to this list needs its own line there.
    for (int k : {kTree, kBush}) saved_env_.push_back(defenviroments.enviroments[k]);
    defenviroments.enviroments[kTree].obstacle = true;
    defenviroments.enviroments[kTree].destroy = false;
    defenviroments.enviroments[kBush].obstacle = false;
    defenviroments.enviroments[kBush].destroy = true;
    defbuildings.buildings[kWallDef].obstacle = true;
    defbuildings.buildings[kShedDef].obstacle = false;
  }
  void TearDown() override {
    defenviroments.enviroments[kTree] = saved_env_[0];
    defenviroments.enviroments[kBush] = saved_env_[1];
    PredicatesTest::TearDown();
  }

  // The unit covers the hexes; the first is its position.
  void put(TKQUnit* u, std::vector<std::pair<std::int32_t, std::int32_t>> cells) {
    // Only the new hexes are written; those the unit covered before keep pointing at it, so moving
    // a unit into a second scene needs clear_map first. Where bodies overlap, the unit put last
    // holds the hex.
    for (auto [x, y] : cells) hexes[y][x].jedn = u;
    u->xs = cells.front().first;
    u->ys = cells.front().second;
    u->placed = true;
  }
  void plant(std::int32_t x, std::int32_t y, std::int32_t kind) {
    // The hex gets a bare pointer while objects_ owns the object. Growing the vector moves the
    // owners and not the objects, so hexes planted earlier stay valid. Emptying it needs a cleared
    // map, or hexes would point at freed objects.
    objects_.push_back(std::make_unique<tprekazka>());
    objects_.back()->sada = static_cast<std::uint8_t>(kind);
    objects_.back()->xs = x;
    objects_.back()->ys = y;
    hexes[y][x].prek = objects_.back().get();
  }
  // Every hex of ring r round (x, y).
  static std::vector<std::pair<std::int32_t, std::int32_t>> ring(std::int32_t x, std::int32_t y, std::int32_t r) {
    std::vector<std::pair<std::int32_t, std::int32_t>> v;
    for_each_ring_hex(x, y, r, [&](std::int32_t hx, std::int32_t hy) { v.push_back({hx, hy}); });
    return v;
  }
  // Resets the hex fields that these tests write and touches no unit: xs, ys and placed keep their
  // values, so a unit may have a position while no hex refers to it.
  static void clear_map() {
    for (thex& h : map->hex_store) {
      h.prek = nullptr;
      h.jedn = nullptr;
      h.vyska2 = 0;
      h.hladina = 0;
    }
  }

  std::vector<tdefenviroment> saved_env_;
  std::vector<std::unique_ptr<tprekazka>> objects_;
};

TEST_F(FireReach, RingPositionFollowsTheRingWalk) {
  for (std::int32_t vzd = 1; vzd <= 100; ++vzd) {
    // The walk starts at the ring's left corner and takes vzd steps along each of the six sides,
    // so a corner belongs to the side that begins there. On ring 2, (-2,0) is side 0 place 1,
    // (-2,-1) is side 0 place 2 and (-2,-2) is side 1 place 1.
    std::int32_t x = -vzd, y = 0;
    for (int side = 0; side < 6; ++side)
      for (std::int32_t place = 1; place <= vzd; ++place) {
        int s = -1;
        std::int32_t p = -1;
        ASSERT_TRUE(ring_position(x, y, vzd, s, p)) << vzd << " " << x << "," << y;
        ASSERT_EQ(s, side);
        ASSERT_EQ(p, place);
        x += dxh[side];
        y += dyh[side];
      }
  }
  int s;
  std::int32_t p;
  // (1,1) is a neighbour of the centre and so not on ring 2. The centre itself has no side or
  // place, even for ring 0.
  EXPECT_FALSE(ring_position(1, 1, 2, s, p));
  EXPECT_FALSE(ring_position(0, 0, 0, s, p));
}

TEST_F(FireReach, IndirectFireKeepsItsMinimumAndGainsReachWithHeight) {
  TKQUnit* mortar = person(class_mortar, 1);
  mortar->xs = 20, mortar->ys = 15;
  struct Case {
    std::int32_t dx, advantage;
    bool reached;
  } cases[] = {
      {1, 0, false},   // 86 below the minimum 172
      {2, 0, true},    // 172
      {4, 0, true},    // 344 within 4 * 86 + 30
      {5, 0, false},   // 430 beyond 374
      {5, 2, false},   // 374 + 48
      {5, 3, true},    // 374 + 72 >= 430
      {5, -5, false},  // a higher target costs nothing and gives nothing
  };
  for (const Case& c : cases) {
    clear_map();
    // Heights are unsigned, so a disadvantage is made by raising the target's hex instead of
    // lowering the shooter's. The ground has just been levelled, which keeps the hill of one case
    // out of the next.
    if (c.advantage > 0) hexes[15][20].vyska2 = std::uint8_t(c.advantage);
    if (c.advantage < 0) hexes[15][20 + c.dx].vyska2 = std::uint8_t(-c.advantage);
    EXPECT_EQ(v_dosahu_neprime_strelby(mortar, 20 + c.dx, 15, 2, 4), c.reached) << c.dx << " " << c.advantage;
  }
  // Offsets beyond the tables use the exact distance.
  EXPECT_FALSE(v_dosahu_neprime_strelby(mortar, 320, 15, 0, 200));
  // At 86 a hex, 300 hexes are about 25800. A maximum of 200 gives 17230 and falls short, 301
  // gives 25916.
  EXPECT_TRUE(v_dosahu_neprime_strelby(mortar, 320, 15, 0, 301));
  EXPECT_FALSE(v_dosahu_neprime_strelby(nullptr, 20, 15, 0, 4));
}

TEST_F(FireReach, DirectFireChecksRangeAndClampsTheShooter) {
  TKQUnit* rifle = person(class_soldier, 1, 1, 1);
  TKQUnit* target = person(class_soldier, 2, 1, 2);
  put(rifle, {{20, 15}});
  put(target, {{21, 15}});
  EXPECT_TRUE(v_dosahu_prime_strelby(rifle, target, 0, 1));
  EXPECT_FALSE(v_dosahu_prime_strelby(rifle, target, 2, 5)) << "minimum range";
  // Six hexes are 516: a maximum of 5 gives 5 * 86 + 30 = 460, a maximum of 6 gives 546. The hexes
  // still hold the target at its old place, which does not matter, as the distance comes from the
  // unit's position.
  target->xs = 26;
  EXPECT_FALSE(v_dosahu_prime_strelby(rifle, target, 0, 5));
  EXPECT_TRUE(v_dosahu_prime_strelby(rifle, target, 0, 6));
  target->xs = 200;  // more than 100 hexes
  EXPECT_FALSE(v_dosahu_prime_strelby(rifle, target, 0, 255));
  // A shooter off the map shoots from the nearest hex of its row.
  rifle->xs = -5;
  // Counted from -5 the distance would be hminx + 7. From the first hex of the row it is exactly
  // the 2 hexes allowed.
  target->xs = map->hminx[15] + 2;
  EXPECT_TRUE(v_dosahu_prime_strelby(rifle, target, 0, 2));
  // The same hex: nothing in between, no division by a zero distance.
  rifle->xs = target->xs;
  EXPECT_TRUE(v_dosahu_prime_strelby(rifle, target, 0, 2));
  EXPECT_FALSE(v_dosahu_prime_strelby(rifle, nullptr, 0, 2));
}

// The direct-fire reach, ring by ring and hex by hex as the rule reads:
// the lowest elevation of each ring's hexes between the two must lie below
// the shooter's own.
bool literal_direct_reach(const TKQUnit& obj, const TKQUnit& cil, std::int32_t mindostrel, std::int32_t maxdostrel) {
  const std::int32_t xcil = cil.xs, ycil = cil.ys;
  std::int32_t xx = obj.xs, yy = obj.ys;
  Validate_hex(xx, yy);
  const std::int32_t vzd = vzdalenost(xx, yy, xcil, ycil);
  // This has to come before the look-up below: rvzd is indexed by signed offsets and covers a
  // limited span.
  if (vzd > kMaxFireRings) return false;
  const std::int32_t rv = rvzd[xx - xcil][yy - ycil];
  if (rv < mindostrel * 86) return false;
  std::int32_t tg = 0, P = 8;
  if (valid_hex(xcil, ycil)) {
    // The range bonus looks at the ground alone, while the aim point lies 8 above the ground or
    // the water surface, whichever is higher. Ground 0 under water 10 gives tg = 0 but P = 18. For
    // a target off the map the defaults 0 and 8 stand.
    tg = hexes[ycil][xcil].vyska2;
    P = std::max<std::int32_t>(hexes[ycil][xcil].vyska2, hexes[ycil][xcil].hladina) + 8;
  }
  const std::int32_t S = hexes[yy][xx].vyska2;
  if (maxdostrel * 86 + std::max(0, S - tg) * 24 + 30 < rv) return false;
  if (vzd == 0) return true;
  // The shooter's elevation as seen from the aim point, in thousandths. Integer division rounds
  // towards zero: S = 0 and P = 9 over 344 give -2, not -3, and the tested function has to round
  // alike to agree. The return for distance 0 above keeps rv from being zero here.
  const std::int32_t U = (S + 8 - P) * 1000 / rv;
  int side = 0;
  std::int32_t place = 0;
  if (!ring_position(xx - xcil, yy - ycil, vzd, side, place)) return true;
  for (std::int32_t i = 1; i < vzd; ++i) {
    // 127 is a ceiling, not infinity. A ring that is wholly off the map or wholly obstacles stays
    // at 127, which still lies below a steep enough U: a shooter 30 higher at two hexes has 30000
    // / 172 = 174 and shoots over it.
    std::int32_t M = 127;
    for (int a = ind1[vzd][side][place]; a <= ind2[vzd][side][place]; ++a) {
      // The window of steps may run past either end of the circle. A plain remainder would stay
      // negative below zero; this way -1 becomes kViewSteps - 1.
      const int st = ((a % kViewSteps) + kViewSteps) % kViewSteps;
      const std::int32_t x = xcil + xind[i][st], y = ycil + yind[i][st];
      if (!valid_hex(x, y)) continue;
      const thex& h = hexes[y][x];
      std::int32_t e = (std::int32_t(h.vyska2) - P) * 1000 / rvzd[xcil - x][ycil - y];
      const tprekazka* p = h.prek;
      // An obstacle object counts only if more than 2 rings lie from it to the shooter. With units
      // 4 apart, ring 1 is 3 away and blocks, ring 2 is 2 away and does not. Buildings have no
      // such limit.
      if (vzd - i > 2 && p != nullptr && defenviroments.enviroments.in_range(p->sada) &&
          defenviroments.enviroments[p->sada].obstacle)
        e = 127;
      else if (const TKQBuilding* b = as_building(h.jedn)) {
        const tdefbuilding* d = building_def(b->druh);
        // Exempt are the shooter itself, the target, and a building whose position is the
        // shooter's hex. The last test compares the position, not the body, and uses the shooter's
        // hex after clamping.
        if (d != nullptr && d->obstacle && b->cislo != obj.cislo && b != &cil && !(b->xs == xx && b->ys == yy))
          e = 127;
      }
      M = std::min(M, e);
    }
    // M is the lowest value in the window, so one low hex opens the ring, while a single closed
    // ring refuses the shot. Equality refuses too: a hex exactly level with the line blocks.
    if (M >= U) return false;
  }
  return true;
}

TEST_F(FireReach, DirectFireAgreesWithTheRingRuleOnRandomScenes) {
  std::mt19937 rng(41);
  // Both ends are included. The plain remainder of mt19937 gives the same scenes with any standard
  // library, which the library's own distributions would not promise.
  auto roll = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
  TKQUnit* rifle = person(class_soldier, 1, 1, 1);
  TKQUnit* target = person(class_soldier, 2, 1, 2);
  std::vector<TKQBuilding*> houses;
  for (int k = 0; k < 6; ++k) {
    houses.push_back(building(0, 3, 20 + k));
    houses.back()->druh = k % 2 == 0 ? kWallDef : kShedDef;
  }
  std::int32_t reached = 0, refused = 0;
  for (int scene = 0; scene < 40; ++scene) {
    clear_map();
    objects_.clear();
    const int relief = roll(0, 3);  // flat, gentle, hilly, steep
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
        // The top height grows with the square of the grade: 4, 16 and 36 for grades 1 to 3,
        // against a constant 2 on flat ground.
        hexes[y][x].vyska2 = std::uint8_t(relief == 0 ? 2 : roll(0, 4 * relief * relief));
        if (roll(0, 30) == 0) hexes[y][x].hladina = std::uint8_t(roll(0, 12));
        if (roll(0, 12) == 0) plant(x, y, roll(0, 1) == 0 ? kTree : kBush);
      }
    for (TKQBuilding* b : houses) {
      const std::int32_t y = roll(map->hminy, map->hmaxy), x = roll(map->hminx[y], map->hmaxx[y]);
      put(b, {{x, y}});
    }
    for (int shot = 0; shot < 400; ++shot) {
      // The shooter may stand up to two rows or several columns off the map, which exercises the
      // clamping. The target's row stays on the map, because its hex is written to below.
      const std::int32_t sy = roll(map->hminy - 2, map->hmaxy + 2), ty = roll(map->hminy, map->hmaxy);
      rifle->xs = roll(-3, 45);
      rifle->ys = sy;
      target->xs = roll(map->hminx[ty], map->hmaxx[ty]);
      target->ys = ty;
      // Now and then a target on a knoll: lines of fire then climb, and
      // elevations fall between whole numbers below zero.
      if (roll(0, 3) == 0) hexes[ty][target->xs].vyska2 = std::uint8_t(roll(0, 40));
      const std::int32_t minr = roll(0, 3), maxr = roll(1, 14);
      TKQUnit* aim = roll(0, 9) == 0 ? static_cast<TKQUnit*>(houses[std::size_t(roll(0, 5))]) : target;
      const TKQUnit* shooter = roll(0, 14) == 0 ? static_cast<TKQUnit*>(houses[0]) : rifle;
      const bool want = literal_direct_reach(*shooter, *aim, minr, maxr);
      ASSERT_EQ(v_dosahu_prime_strelby(shooter, aim, minr, maxr), want)
          << "scene " << scene << " shot " << shot << " from " << shooter->xs << "," << shooter->ys << " at "
          << aim->xs << "," << aim->ys << " reach " << minr << ".." << maxr;
      (want ? reached : refused) += 1;
    }
  }
  // Of the 16000 shots both answers must turn up often enough; otherwise agreement could come from
  // a function that gives one answer throughout.
  EXPECT_GT(reached, 300);
  EXPECT_GT(refused, 300);
}

TEST_F(FireReach, ObstacleObjectsBlockOnlyAwayFromTheShooter) {
  TKQUnit* rifle = person(class_soldier, 1, 1, 1);
  TKQUnit* target = person(class_soldier, 2, 1, 2);
  put(rifle, {{20, 15}});
  put(target, {{24, 15}});
  struct Case {
    std::int32_t ring;  // round the target
    bool blocked;
  } cases[] = {{1, true}, {2, false}, {3, false}};
  for (const Case& c : cases) {
    clear_map();
    put(rifle, {{20, 15}});
    put(target, {{24, 15}});
    for (auto [x, y] : ring(24, 15, c.ring)) plant(x, y, kTree);
    EXPECT_EQ(v_dosahu_prime_strelby(rifle, target, 0, 10), !c.blocked) << "ring " << c.ring;
  }
  // One open hex that covers the shooter's direction lets the shot through;
  // an open hex on the far side does not.
  clear_map();
  put(rifle, {{20, 15}});
  put(target, {{24, 15}});
  for (auto [x, y] : ring(24, 15, 1)) plant(x, y, kTree);
  hexes[15][25].prek = nullptr;
  EXPECT_FALSE(v_dosahu_prime_strelby(rifle, target, 0, 10));
  hexes[15][23].prek = nullptr;
  EXPECT_TRUE(v_dosahu_prime_strelby(rifle, target, 0, 10));
  // Adjacent units always have a line of fire.
  clear_map();
  put(target, {{24, 15}});
  put(rifle, {{23, 15}});
  // With the units 1 apart no ring lies strictly between them, so no tree is looked at, not even
  // the one planted on the shooter's own hex.
  for (auto [x, y] : ring(24, 15, 1)) plant(x, y, kTree);
  for (auto [x, y] : ring(24, 15, 2)) plant(x, y, kTree);
  EXPECT_TRUE(v_dosahu_prime_strelby(rifle, target, 0, 10));
}

TEST_F(FireReach, OnlyForeignObstacleBuildingsBlock) {
  TKQUnit* target = person(class_soldier, 2, 1, 2);
  TKQBuilding* wall = building(0, 3, 10);
  TKQBuilding* shed = building(0, 3, 11);
  wall->druh = kWallDef;
  shed->druh = kShedDef;
  TKQBuilding* own = building(0, 1, 12);
  own->druh = kWallDef;
  TKQBuilding* target_house = building(0, 2, 13);
  target_house->druh = kWallDef;
  TKQUnit* rifle = person(class_soldier, 1, 1, 1);

  auto shoot = [&](TKQUnit* shooter, TKQUnit* aim, TKQBuilding* b, std::int32_t ring_r, std::int32_t bx,
                   std::int32_t by) {
    clear_map();
    put(rifle, {{20, 15}});
    put(target, {{24, 15}});
    auto cells = ring(24, 15, ring_r);
    // The first cell becomes the building's position and the ring its body. With (30,5) the
    // position is far from the line of fire, so that the body alone decides.
    cells.insert(cells.begin(), {bx, by});
    put(b, cells);
    return v_dosahu_prime_strelby(shooter, aim, 0, 10);
  };
  EXPECT_FALSE(shoot(rifle, target, wall, 1, 30, 5)) << "an obstacle building between";
  EXPECT_TRUE(shoot(rifle, target, shed, 1, 30, 5)) << "a building that is no obstacle";
  EXPECT_TRUE(shoot(rifle, target_house, target_house, 1, 24, 15)) << "the target's own building";
  // The shooter's building, and one standing at the shooter's position.
  EXPECT_TRUE(shoot(own, target, own, 1, 20, 15));
  // The wall's number is not the rifle's, so what exempts it is its position on the rifle's hex,
  // although its body still surrounds the target.
  EXPECT_TRUE(shoot(rifle, target, wall, 1, 20, 15));
}

TEST_F(FireReach, RidgesBlockUnlessOneHexIsLow) {
  TKQUnit* rifle = person(class_soldier, 1, 1, 1);
  TKQUnit* target = person(class_soldier, 2, 1, 2);
  auto setup = [&](std::uint8_t ridge) {
    clear_map();
    put(rifle, {{20, 15}});
    put(target, {{24, 15}});
    for (auto [x, y] : ring(24, 15, 2)) hexes[y][x].vyska2 = ridge;
  };
  // Both units stand at 0, so the aim point is 8 and the line has elevation 0. Straight between
  // them a ridge of 9 has 1000 / 172 = 5 and blocks, 8 has 0 and blocks as level, 7 has -5 and
  // lets the shot pass.
  setup(9);
  EXPECT_FALSE(v_dosahu_prime_strelby(rifle, target, 0, 10));
  hexes[15][22].vyska2 = 0;  // the hex straight between
  EXPECT_TRUE(v_dosahu_prime_strelby(rifle, target, 0, 10));
  setup(8);
  EXPECT_FALSE(v_dosahu_prime_strelby(rifle, target, 0, 10)) << "level with the line";
  setup(7);
  EXPECT_TRUE(v_dosahu_prime_strelby(rifle, target, 0, 10)) << "below the line";
  // A target in water is aimed at above the surface.
  setup(9);
  // The aim point rises to 18: the line is now -10000 / 344 = -29, and the ridge of 9 at -9000 /
  // 172 = -52 lies below it.
  hexes[15][24].hladina = 10;
  EXPECT_TRUE(v_dosahu_prime_strelby(rifle, target, 0, 10));
  // A shooter high enough sees over the ridge.
  setup(9);
  hexes[15][20].vyska2 = 30;
  EXPECT_TRUE(v_dosahu_prime_strelby(rifle, target, 0, 10));
}

TEST_F(FireReach, CloseCombatReachByUnitKind) {
  TKQHuman* man = person(class_soldier, 1, 1, 1);
  TKQHuman* tiger = person(class_tiger, 0, 0, 2);
  TKQVehicle* dozer = vehicle(controler_computer, 1, 3);
  TKQVehicle* tank = vehicle(controler_computer, 1, 4);
  TKQVehicle* mastodon = vehicle(controler_desertrider, 1, 5);
  mastodon->podvozek = 31;
  dozer->typ_utoku = typutoku_bulldozer;
  TKQUnit* victim = person(class_soldier, 2, 1, 6);
  TKQBuilding* house = building(0, 1, 7);

  struct Case {
    TKQUnit* who;
    std::int32_t tx, ty;  // target hex; the victim stands there
    bool reached;
    const char* what;
  } cases[] = {
      {man, 20, 15, true, "own hex"},
      {man, 21, 16, true, "a neighbour"},
      {man, 22, 15, false, "two hexes away"},
      {tiger, 19, 14, true, "direction 5"},
      {tiger, 19, 15, true, "direction 4"},
      {tiger, 20, 14, true, "direction 0"},
      {tiger, 21, 15, true, "direction 1"},
      {tiger, 20, 16, false, "direction 3"},
      {dozer, 20, 15, true, "own hex"},
      {dozer, 19, 13, true, "two ahead, left"},
      {dozer, 20, 13, true, "two ahead"},
      {dozer, 21, 14, true, "two ahead, right"},
      {dozer, 20, 14, false, "its front hex"},
      {tank, 20, 14, true, "the front hex"},
      {tank, 21, 14, true, "next to the front hex"},
      {tank, 20, 16, false, "behind"},
      {mastodon, 20, 13, true, "two ahead"},
      {mastodon, 20, 14, false, "the front hex"},
      {house, 20, 14, false, "a building"},
  };
  for (const Case& c : cases) {
    clear_map();
    put(c.who, {{20, 15}});
    c.who->smer = 0;
    c.who->activity = 0;
    c.who->dalsix = -1;
    // In the own-hex cases the victim stays off the map, as putting it down would take the hex
    // from the attacker.
    if (!(c.tx == 20 && c.ty == 15)) put(victim, {{c.tx, c.ty}});
    EXPECT_EQ(v_dosahu_utoku_zblizka(c.who, c.tx, c.ty), c.reached) << c.who->cislo << ": " << c.what;
    // The reach test can itself prepare a step back for a tiger. The -1 set before the call shows
    // that none of these cases does so.
    EXPECT_EQ(c.who->dalsix, -1) << c.who->cislo << ": " << c.what << " backed off";
  }
}

TEST_F(FireReach, CloseCombatFollowsActivityBodiesAndTheTigersFlank) {
  TKQHuman* man = person(class_soldier, 1, 1, 1);
  TKQVehicle* tank = vehicle(controler_computer, 1, 2);
  TKQUnit* big = vehicle(controler_computer, 2, 3);
  TKQHuman* tiger = person(class_tiger, 0, 0, 4);
  put(man, {{20, 15}});
  EXPECT_TRUE(v_dosahu_utoku_zblizka(man, 21, 15)) << "an empty neighbour hex";
  for (std::int32_t a : {9, 11, 32, 39, 40, 50}) {
    man->activity = a;
    EXPECT_TRUE(v_dosahu_utoku_zblizka(man, 21, 15)) << a;
  }
  for (std::int32_t a : {1, 8, 14, 33}) {
    man->activity = a;
    EXPECT_FALSE(v_dosahu_utoku_zblizka(man, 21, 15)) << a;
  }
  man->activity = 0;
  // A large unit is reached on any hex of its body.
  put(big, {{23, 15}, {22, 15}, {21, 15}});
  // (23,15) is three hexes away, but the body of the unit standing there also covers (21,15), next
  // to the man.
  EXPECT_TRUE(v_dosahu_utoku_zblizka(man, 23, 15));
  // A vehicle reaches only a unit round its front hex, not the bare hex.
  clear_map();
  put(tank, {{20, 15}});
  EXPECT_FALSE(v_dosahu_utoku_zblizka(tank, 20, 14));
  // A tiger backs off from a target at its flank (direction 2) while idle.
  clear_map();
  put(tiger, {{20, 15}});
  put(big, {{21, 16}});
  tiger->smer = 0;
  // 7 and the -1 below are markers: if they survive the call, no step was prepared.
  tiger->faze = 7;
  tiger->velikost = 1;
  tiger->dalsix = tiger->dalsiy = -1;
  tiger->activity = 32;  // attacking: stays
  EXPECT_FALSE(v_dosahu_utoku_zblizka(tiger, 21, 16));
  EXPECT_EQ(tiger->dalsix, -1);
  EXPECT_EQ(tiger->faze, 7);
  tiger->activity = 0;  // idle: prepares a step back, away from its facing
  EXPECT_FALSE(v_dosahu_utoku_zblizka(tiger, 21, 16));
  // Facing 0, the step back goes in the opposite direction 3, to (20,16). The target is still
  // refused in this call; the step is only set up.
  EXPECT_EQ(tiger->smerpoh, 3);
  EXPECT_EQ(tiger->dalsix, 20 + dxh[3]);
  EXPECT_EQ(tiger->dalsiy, 15 + dyh[3]);
  EXPECT_EQ(tiger->faze, 1);
  // Hexes off the map never reach.
  clear_map();
  put(man, {{map->hminx[15], 15}});
  EXPECT_FALSE(v_dosahu_utoku_zblizka(man, map->hminx[15] - 1, 15));
}

TEST_F(FireReach, BarrierAheadIsTheFirstObjectOfTheThreeHexes) {
  TKQVehicle* tank = vehicle(controler_computer, 1, 1);
  TKQHuman* man = person(class_soldier, 1, 1, 2);
  put(tank, {{20, 15}});
  tank->smer = 0;
  EXPECT_EQ(v_dosahu_bariery(tank), nullptr);
  // The objects are planted from right to left. Each later one comes earlier in the search order
  // and so takes over the answer, which shows the order (19,13), (20,13), (21,14).
  plant(21, 14, kTree);
  plant(20, 13, kBush);
  EXPECT_EQ(v_dosahu_bariery(tank), hexes[13][20].prek);
  plant(19, 13, kTree);
  EXPECT_EQ(v_dosahu_bariery(tank), hexes[13][19].prek);
  tank->smer = 3;  // now facing away
  EXPECT_EQ(v_dosahu_bariery(tank), nullptr);
  put(man, {{20, 15}});
  EXPECT_EQ(v_dosahu_bariery(man), nullptr);
}

TEST_F(FireReach, RandomBarrierDrawsOncePerDestroyableCandidateInRingOrder) {
  TKQVehicle* tank = vehicle(controler_computer, 1, 1);
  put(tank, {{20, 15}});
  plant(18, 15, kTree);  // first of ring 2, not destroyable: no draw
  plant(18, 14, kBush);  // ring 2, side 0
  plant(22, 15, kBush);  // ring 2, side 3
  plant(17, 15, kBush);  // ring 3, first
  plant(21, 15, kBush);  // ring 1: never a candidate
  const std::pair<std::int32_t, std::int32_t> order[] = {{18, 14}, {22, 15}, {17, 15}};
  int taken_somewhere = 0, none = 0;
  for (std::int32_t seed = 1; seed <= 40; ++seed) {
    foundation::init_rand(seed);
    tprekazka* expected = nullptr;
    // Replays the expected draws: one per destroyable candidate, stopping at the first above 70.
    // The tree draws nothing, so the first number belongs to (18,14).
    for (auto [x, y] : order)
      if (foundation::rand_cinnosti(100) > 70) {
        expected = hexes[y][x].prek;
        break;
      }
    // The next number tells how many draws were made. One draw too many or too few would shift the
    // sequence and show up here, even if the right barrier was returned.
    const std::int32_t after_expected = foundation::rand_cinnosti(1000);
    foundation::init_rand(seed);
    EXPECT_EQ(vrat_nejakou_barieru_v_dosahu(tank, 3), expected) << seed;
    EXPECT_EQ(foundation::rand_cinnosti(1000), after_expected) << "draws made, seed " << seed;
    (expected ? taken_somewhere : none)++;
  }
  EXPECT_GT(taken_somewhere, 0);
  EXPECT_GT(none, 0);
  // No draw for other units or a distance below 2.
  foundation::init_rand(3);
  const std::int32_t first = foundation::rand_cinnosti(1000);
  foundation::init_rand(3);
  TKQHuman* man = person(class_soldier, 1, 1, 2);
  put(man, {{25, 15}});
  EXPECT_EQ(vrat_nejakou_barieru_v_dosahu(man, 5), nullptr);
  EXPECT_EQ(vrat_nejakou_barieru_v_dosahu(tank, 1), nullptr);
  EXPECT_EQ(foundation::rand_cinnosti(1000), first);
}

}  // namespace
