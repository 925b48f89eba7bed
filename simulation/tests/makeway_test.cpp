// Making way: the hexes a plan steps onto, who is asked on a needed hex and
// who accepts, the shared request, and the entrance, exit-lane and site
// lists, on a small map with units placed by the real placement.
#include "simulation/umikroai_makeway.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "simulation/umikrotasks.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ushapes.h"

namespace {

using namespace world;
using namespace simulation;

using Points = std::vector<TPoint>;

// Entry 0 of the list is the asker's own hex, so the n needed hexes are entries 1 to n.
Points needed(const tpotrebne_hexy& all, std::int32_t n) {
  return Points(all.begin() + 1, all.begin() + 1 + n);
}
// The needed points of a request.
Points needed(const ai::tzadost& r) {
  // delka_planu counts the needed hexes without the start hex in entry 0, so the last one is at
  // index delka_planu itself.
  return Points(r.plan_cesty.begin() + 1, r.plan_cesty.begin() + 1 + r.delka_planu);
}

std::string kinds(const TKQUnit& u) {
  std::string k;
  for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) k += t->druh;
  return k;
}

// The caller owns the result and has to release it with destroy_shape; the fixture does so for
// doors in free_doors.
thexshape* shape_of(const std::vector<tshortpoint>& points) {
  thexshape* s = create_blank_shape(std::int32_t(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) s->points[i] = points[i];
  return s;
}

// Each test places units with a chosen zavazeni, side and narod on a fresh map, lets one of them
// ask for room, and then reads the result from three places: plnena_zadost of the unit asked,
// zadosti of the asker, and the request that both point to. Table-driven tests call fresh() for a
// case whenever units left from the previous one could answer as well. Pointers to units and
// requests are invalid after that call.
class MakeWay : public ::testing::Test {
 protected:
  using TestWorld = zarn_testing::TestWorld;

  void SetUp() override { fresh(); }
  void TearDown() override {
    // The entrance shapes are reached through the buildings in doors_, so they must be released
    // while the world that made those buildings still exists.
    free_doors();
    world_.reset();
  }
  // A new empty world for the next case.
  void fresh() {
    free_doors();
    world_.reset();
    // The order matters: the world is built first, attitudes between the sides are set on it, and
    // rules() comes last so that a derived fixture's records are not lost to the reset.
    world_.emplace(TestWorld::Setup{.width = 40, .height = 30, .seed = 3, .running = false});
    init_attitudes();
    rules();
  }
  // Rules records of the fixture, after every reset.
  virtual void rules() {}

  // A human of `side` on (x, y) with the obstruction class.
  TKQHuman* man(std::int32_t x, std::int32_t y, std::uint8_t zavazeni = zavazeni_volny, std::uint8_t side = 1) {
    // The unit is created first and its zavazeni overwritten afterwards, so a test can claim that
    // a unit is busy or moving without giving it a task.
    TKQHuman* h = world_->human(side, x, y, 1, 0, false);
    h->zavazeni = zavazeni;
    return h;
  }
  // A wild animal on (x, y).
  TKQHuman* animal(std::int32_t x, std::int32_t y, std::uint8_t zavazeni) {
    // Side 0 alone would make a neutral human; narod 0 on top of it is what marks the wild animal.
    TKQHuman* a = man(x, y, zavazeni, 0);
    a->narod = 0;
    return a;
  }
  // A vehicle of a size class, in the table but on no hex (only its
  // position and facing are read when it asks).
  TKQVehicle* asker(std::uint8_t size, std::int32_t x, std::int32_t y, std::uint8_t facing = 0) {
    TKQVehicle* v = world_->vehicle(1);
    v->velikost = size;
    v->xs = x;
    v->ys = y;
    v->smer = facing;
    return v;
  }
  // A one-hex building of `side` standing on (x, y) facing `facing`,
  // entrances at the offsets.
  TKQBuilding* building(std::int32_t x, std::int32_t y, std::uint8_t facing, const std::vector<tshortpoint>& doors,
                        std::uint8_t side = 1) {
    TKQBuilding* b = world_->building(1, side);
    b->zavazeni = zavazeni_pevny;
    b->velikost = 1;
    // The entrances are set before the building is placed, and are given as for facing 0. The
    // shape is allocated here, so the building is also noted in doors_ for release.
    b->vchody = shape_of(doors);
    doors_.push_back(b);
    TestWorld::place(b, x, y, facing, false);
    return b;
  }

  // The units on the hexes asked about along the asker's plan.
  static void walk(TKQUnit& u, std::int32_t plan) {
    u.plan = plan;
    uhybne_manevry(u);
  }

  std::optional<TestWorld> world_;

 private:
  void free_doors() {
    for (TKQBuilding* b : doors_) destroy_shape(b->vchody);
    // Clearing the list keeps a second call from releasing the same shapes again, which matters
    // because both TearDown and fresh() call this.
    doors_.clear();
  }
  std::vector<TKQBuilding*> doors_;
};

// ---- The hexes of a plan ------------------------------------------------------------

TEST_F(MakeWay, APlanGivesTheHexesItsStepsEnterBySizeClass) {
  struct Case {
    const char* name;
    std::uint8_t size, facing;
    // Eight steps of four bits fill the 32 bits, so 0x212 means code 2, then 1, then 2. The type
    // is unsigned so that any nibble fits, and the value is cast when stored in the unit.
    std::uint32_t plan;  // lowest nibble first
    Points want;
  };
  // Directions 0 to 5 are the offsets (0,-1), (1,0), (1,1), (0,1), (-1,0) and (-1,-1). For sizes 1
  // and 2, code c steps in direction c-1 whatever the facing. Larger units read codes relative to
  // their facing: 0x272 from facing 0 goes ahead to (10, 9), turns left to facing 5 without a
  // step, then goes ahead to (9, 8). Sizes 3 and 4 differ on code 4: from (10, 10) at facing 0,
  // size 3 backs to (11, 11), size 4 straight to (10, 11), and both end at facing 5.
  const Case cases[] = {
      {"a human's two steps in direction 2", 1, 0, 0x33, {{11, 11}, {12, 12}}},
      {"two-hex codes are absolute directions", 2, 4, 0x61, {{10, 9}, {9, 8}}},
      {"a one-hex unit skips codes past 6", 1, 0, 0x278, {{11, 10}}},
      {"the whole eight-step plan", 1, 0, 0x11111111,
       {{10, 9}, {10, 8}, {10, 7}, {10, 6}, {10, 5}, {10, 4}, {10, 3}, {10, 2}}},
      {"a large vehicle straight back twice", 3, 0, 0x55, {{10, 11}, {10, 12}}},
      {"ahead, half left, then ahead facing that way", 3, 0, 0x212, {{10, 9}, {9, 8}, {8, 7}}},
      {"half right from facing 1", 3, 1, 0x3, {{11, 11}}},
      {"reversing at an angle goes on rear first", 3, 0, 0x554, {{11, 11}, {12, 12}, {13, 13}}},
      {"a turn on the spot changes the facing only", 3, 0, 0x272, {{10, 9}, {9, 8}}},
      {"turning right", 3, 0, 0x28, {{11, 10}}},
      {"a ten-hex vehicle reverses straight back", 4, 0, 0x24, {{10, 11}, {9, 10}}},
      {"a ten-hex vehicle reverses straight back on code 6", 4, 1, 0x6, {{9, 10}}},
      {"a nineteen-hex unit steps as a large one", 5, 2, 0x2, {{11, 11}}},
      {"codes 9 to 15 add nothing", 3, 0, 0xF9, {}},
  };
  for (const Case& c : cases) {
    TKQVehicle* v = asker(c.size, 10, 10, c.facing);
    v->plan = std::int32_t(c.plan);
    tpotrebne_hexy points{};
    // The world is not renewed between cases: the askers stand on no hex and cannot get in each
    // other's way.
    const std::int32_t n = plan_hexes(*v, points);
    EXPECT_EQ(points[0], (TPoint{10, 10})) << c.name;
    EXPECT_EQ(needed(points, n), c.want) << c.name;
  }
}

TEST_F(MakeWay, APlanOfAnUnknownSizeClassFailsTheCheckAndAsksNothing) {
  // Sizes 0 and 6 lie just outside the known classes 1 to 5.
  for (std::uint8_t size : {std::uint8_t(0), std::uint8_t(6)}) {
    fresh();
    TKQVehicle* v = asker(size, 10, 10);
    v->plan = 0x2;
    tpotrebne_hexy points{};
    try {
      plan_hexes(*v, points);
      ADD_FAILURE() << "no check failed for size " << int(size);
    } catch (const foundation::Exception& e) {
      EXPECT_NE(std::string(e.what()).find("Cemu se to sakra uhejba???"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("UMikroAI, line 1905"), std::string::npos) << e.what();
    }
    // With checks off the same plan must yield no hexes instead of an exception. The flag is
    // global, so it is switched back on before the expectations that follow.
    foundation::assertions_enabled = false;
    EXPECT_EQ(plan_hexes(*v, points), 0);
    // This man would accept if the plan were read as a one-hex unit's, since code 2 leads to (11,
    // 10). His being left alone shows that nothing was asked.
    TKQHuman* ahead = man(11, 10);
    uhybne_manevry(*v);
    foundation::assertions_enabled = true;
    EXPECT_EQ(ahead->plnena_zadost, nullptr);
    EXPECT_EQ(v->zadosti, nullptr);
  }
}

// ---- Who accepts --------------------------------------------------------------------

TEST_F(MakeWay, AWalkerAsksOnlyFreeUnitsThatAreNoEnemies) {
  // The asker is on side 1. asker_target makes the other unit the target of the asker's own task,
  // and serving gives it a request from a third unit beforehand.
  struct Case {
    const char* name;
    std::uint8_t side, zavazeni;
    bool wild, serving, asker_target;
    bool accepts;
  };
  const Case cases[] = {
      {"a friendly idle human", 1, 3, false, false, false, true},
      {"a neutral idle human", 0, 3, false, false, false, true},
      {"a friendly busy worker", 1, 4, false, false, false, false},
      {"a friend waiting", 1, 2, false, false, false, false},
      {"a friend moving", 1, 1, false, false, false, false},
      {"an enemy idle human", 2, 3, false, false, false, false},
      {"a free wild animal", 0, 3, true, false, false, true},
      {"a busy wild animal", 0, 4, true, false, false, false},
      {"a friend serving another request", 1, 3, false, true, false, false},
      {"the target of the walker's task", 1, 3, false, false, true, false},
  };
  for (const Case& c : cases) {
    fresh();
    TKQHuman* a = man(10, 10, 1);
    TKQHuman* u = man(11, 10, c.zavazeni, c.side);
    if (c.wild) u->narod = 0;
    ai::tzadost* other = nullptr;
    if (c.serving) {
      other = nova_zadost(man(5, 5, 1));
      // The count is set by hand because the unit is attached directly; it has to match the number
      // of units serving the request.
      other->akceptovana = 1;
      u->plnena_zadost = other;
    }
    if (c.asker_target) {
      tukol* t = pridej_dalsi_ukol(a, false);
      t->druh = 'A';
      t->cilobj = u;
    }
    walk(*a, 0x2);  // one step east onto u
    // Compared with other rather than null, so that a unit already serving counts as accepting
    // only if its request was replaced. For the remaining cases other is null.
    ASSERT_EQ(u->plnena_zadost != other, c.accepts) << c.name;
    if (!c.accepts) {
      EXPECT_EQ(a->zadosti, nullptr) << c.name << ": no request filed";
      continue;
    }
    const ai::tzadost* r = u->plnena_zadost;
    EXPECT_EQ(r->ci, a) << c.name;
    EXPECT_EQ(a->zadosti, r) << c.name;
    EXPECT_EQ(r->akceptovana, 1) << c.name;
  }
}

TEST_F(MakeWay, ABuildingAlsoMovesBusyFriendsAndAnyWildAnimalFromItsDoors) {
  struct Case {
    const char* name;
    std::uint8_t side, zavazeni;
    bool wild, hunting, accepts;
  };
  // Compared with a walker, a building also gets friends with zavazeni 4 to move, and wild animals
  // whatever they are doing, even one attacking it. Friends already moving and enemies are left
  // out as before.
  const Case cases[] = {
      {"a friendly busy worker", 1, 4, false, false, true},
      {"a friendly idle human", 1, 3, false, false, true},
      {"a friend moving", 1, 1, false, false, false},
      {"an enemy idle human", 2, 3, false, false, false},
      {"a moving wild animal", 0, 1, true, false, true},
      {"a wild animal hunting the building's side", 0, 1, true, true, true},
  };
  for (const Case& c : cases) {
    fresh();
    TKQBuilding* b = building(10, 10, 0, {{0, 1}});
    TKQHuman* u = man(10, 11, c.zavazeni, c.side);
    if (c.wild) u->narod = 0;
    if (c.hunting) u->AttackTarget = b;
    vyklidit_vstupy(*b);
    EXPECT_EQ(u->plnena_zadost != nullptr, c.accepts) << c.name;
    if (c.accepts) {
      EXPECT_EQ(u->plnena_zadost->ci, b) << c.name;
    }
  }
}

// Both units are given zavazeni_volny and the crate narod 0 as well, so neither their state nor
// their side can explain a refusal: what excludes them is being a building and a plain TKQUnit.
TEST_F(MakeWay, UnitsThatCannotMoveNeverAccept) {
  TKQBuilding* wall = building(11, 10, 0, {});
  wall->zavazeni = zavazeni_volny;
  TKQUnit* crate = world_->unit<TKQUnit>(0, 11, 11, 0, false);
  crate->narod = 0;
  crate->zavazeni = zavazeni_volny;
  // From (12, 12) the offsets (-1, -2) and (-1, -1) lead to (11, 10) and (11, 11).
  TKQBuilding* b = building(12, 12, 0, {{-1, -2}, {-1, -1}});  // the wall's and the crate's hexes
  vyklidit_vstupy(*b);
  EXPECT_EQ(wall->plnena_zadost, nullptr);
  EXPECT_EQ(crate->plnena_zadost, nullptr);
  EXPECT_EQ(b->zadosti, nullptr);
}

TEST_F(MakeWay, UnitsOnOnePathShareOneRequest) {
  TKQHuman* a = man(10, 10, 1);
  TKQHuman* first = man(11, 11);
  TKQHuman* busy = man(12, 12, zavazeni_pevny);
  TKQHuman* second = man(13, 13);
  // Code 3 three times leads over (11, 11), (12, 12) and (13, 13). The busy man in the middle
  // refuses but does not end the search, and his hex stays in the request, because the path needs
  // it all the same.
  walk(*a, 0x333);
  ASSERT_NE(first->plnena_zadost, nullptr);
  const ai::tzadost* r = first->plnena_zadost;
  EXPECT_EQ(second->plnena_zadost, r);
  EXPECT_EQ(busy->plnena_zadost, nullptr);
  EXPECT_EQ(r->akceptovana, 2);
  EXPECT_EQ(r->ci, a);
  EXPECT_EQ(a->zadosti, r);
  EXPECT_EQ(r->next, nullptr);
  EXPECT_EQ(r->plan_cesty[0], (TPoint{10, 10}));
  EXPECT_EQ(needed(*r), (Points{{11, 11}, {12, 12}, {13, 13}}));

  // Asked again, nobody accepts twice and no second request is filed.
  walk(*a, 0x333);
  EXPECT_EQ(r->akceptovana, 2);
  EXPECT_EQ(a->zadosti, r);
  EXPECT_EQ(r->next, nullptr);
}

// zkus_pozadavky_xy is called directly with one needed hex, so the reach around that hex can be
// measured without a plan: zero hexes for sizes 1 and 2, one for sizes 3 and 4, two for size 5.
// The man three hexes east is out of reach for every size.
TEST_F(MakeWay, LargeAskersAlsoMoveUnitsBesideThePath) {
  struct Case {
    const char* name;
    std::uint8_t size;
    bool beside, two_away;  // soldiers next to the needed hex and two hexes off it
  };
  const Case cases[] = {
      {"a human asks only on the hex", 1, false, false},
      {"a two-hex unit asks only on the hex", 2, false, false},
      {"a seven-hex vehicle asks its neighbours", 3, true, false},
      {"a ten-hex vehicle asks its neighbours", 4, true, false},
      {"a nineteen-hex unit asks two hexes out", 5, true, true},
  };
  for (const Case& c : cases) {
    fresh();
    TKQVehicle* v = asker(c.size, 20, 20);
    TKQHuman* beside = man(20, 14);    // next to (20, 15)
    TKQHuman* two_away = man(22, 15);  // two east of it
    TKQHuman* far = man(23, 15);
    tpotrebne_hexy points{};
    points[0] = {20, 20};
    points[1] = {20, 15};
    // Starts as null and is filled in by the call when the first unit accepts. If nobody does, it
    // stays null, and so does the asker's zadosti, which is why the two can be compared in every
    // case.
    ai::tzadost* r = nullptr;
    zkus_pozadavky_xy(*v, 20, 15, false, 1, points, r);
    EXPECT_EQ(beside->plnena_zadost != nullptr, c.beside) << c.name;
    EXPECT_EQ(two_away->plnena_zadost != nullptr, c.two_away) << c.name;
    EXPECT_EQ(far->plnena_zadost, nullptr) << c.name;
    EXPECT_EQ(r, v->zadosti) << c.name;
  }
}

// The five units stand on different neighbours of (20, 15), and the hex itself is empty, so each
// answer comes from the rule for neighbours. Just the idle friend may accept.
TEST_F(MakeWay, ALargeAskerMovesOnlyFreeFriendsBesideThePath) {
  TKQVehicle* v = asker(3, 20, 20);
  TKQHuman* busy = man(20, 14, zavazeni_pevny);
  TKQHuman* enemy = man(21, 15, zavazeni_volny, 2);
  TKQHuman* serving = man(21, 16);
  ai::tzadost* other = nova_zadost(busy);
  other->akceptovana = 1;
  serving->plnena_zadost = other;
  // On the needed hex this animal would be moved, since the call passes true for the animal flag;
  // beside it the flag has no effect.
  TKQHuman* wild = animal(20, 16, 1);
  TKQHuman* free = man(19, 15);
  tpotrebne_hexy points{};
  points[1] = {20, 15};
  ai::tzadost* r = nullptr;
  zkus_pozadavky_xy(*v, 20, 15, true, 1, points, r);
  EXPECT_EQ(busy->plnena_zadost, nullptr);
  EXPECT_EQ(enemy->plnena_zadost, nullptr);
  EXPECT_EQ(serving->plnena_zadost, other);
  EXPECT_EQ(wild->plnena_zadost, nullptr) << "the animal flag counts only on the hex itself";
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(free->plnena_zadost, r);
  EXPECT_EQ(r->akceptovana, 1);
}

TEST_F(MakeWay, HexesOffTheMapOrOnItsBorderAskNobody) {
  // A border hex of the map: valid, but not inside the border ring.
  TPoint edge{-1, -1};
  // Both loops also test edge.x, so the search ends at the first border hex found; the ASSERT
  // below catches the case where none exists.
  for (std::int32_t y = map->hminy; y <= map->hmaxy && edge.x < 0; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y] && edge.x < 0; ++x)
      if (invalid_or_bordering_hex(x, y)) edge = {x, y};
  ASSERT_GE(edge.x, 0);
  TKQHuman* on_edge = man(edge.x, edge.y);
  TKQVehicle* v = asker(5, 20, 20);
  tpotrebne_hexy points{};
  ai::tzadost* r = nullptr;
  // Apart from the border hex, the points lie outside the 40 by 30 map on either side, some with
  // both coordinates off. They have to be rejected before they are used to index the hexes, and
  // size 5 makes the call look two hexes around them as well.
  for (const TPoint p : Points{edge, {-1, 5}, {5, -1}, {600, 5}, {5, 500}, {-3, -3}, {520, 399}})
    zkus_pozadavky_xy(*v, p.x, p.y, true, 1, points, r);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(on_edge->plnena_zadost, nullptr);
  // A plan walking off the map past the border hex.
  TKQHuman* a = man(edge.x + 1, edge.y + 1, 1);
  // Code 6 steps by (-1, -1), so the first step enters the border hex from its inner neighbour and
  // the other five run on beyond it.
  walk(*a, 0x666666);
  EXPECT_EQ(on_edge->plnena_zadost, nullptr);
  EXPECT_EQ(a->zadosti, nullptr);
}

// ---- Doors, exit lanes and sites ----------------------------------------------------

TEST_F(MakeWay, ClearingDoorsAsksEveryEntranceHex) {
  // At facing 0 the offsets are not turned, so the doors are (10, 11), (11, 11) and (9, 10). The
  // last one is empty yet still belongs to the request, which lists each hex to be kept free and
  // not just the occupied ones.
  TKQBuilding* b = building(10, 10, 0, {{0, 1}, {1, 1}, {-1, 0}});
  TKQHuman* at_door = animal(10, 11, 1);
  TKQHuman* at_second = man(11, 11, zavazeni_pevny);
  TKQHuman* elsewhere = man(12, 10);
  vyklidit_vstupy(*b);
  ASSERT_NE(at_door->plnena_zadost, nullptr);
  const ai::tzadost* r = at_door->plnena_zadost;
  EXPECT_EQ(at_second->plnena_zadost, r);
  EXPECT_EQ(elsewhere->plnena_zadost, nullptr);
  EXPECT_EQ(r->ci, b);
  EXPECT_EQ(r->akceptovana, 2);
  EXPECT_EQ(r->plan_cesty[0], (TPoint{10, 10}));
  EXPECT_EQ(needed(*r), (Points{{10, 11}, {11, 11}, {9, 10}}));
}

TEST_F(MakeWay, AHumanInsideABuildingClearsItsDoorsHimself) {
  TKQBuilding* b = building(10, 10, 0, {{0, 1}, {1, 1}});
  // He is created without a hex and linked to the building from his side alone; his own position
  // becomes the start hex of the request.
  TKQHuman* inside = world_->human(1);
  inside->jeuvnitr = b;
  inside->xs = 10;
  inside->ys = 10;
  TKQHuman* busy = man(10, 11, zavazeni_pevny);
  // The same zavazeni gives two answers here: the friend is refused by the rules for a human
  // asker, while the animal accepts because clearing doors moves wild animals in any state.
  TKQHuman* beast = animal(11, 11, zavazeni_pevny);
  vyklidit_vstupy(*inside);
  EXPECT_EQ(busy->plnena_zadost, nullptr) << "the asker is the human, not his building";
  ASSERT_NE(beast->plnena_zadost, nullptr);
  EXPECT_EQ(beast->plnena_zadost->ci, inside);

  // Nothing for a human outside any building.
  TKQHuman* out = man(20, 20);
  vyklidit_vstupy(*out);
  EXPECT_EQ(out->zadosti, nullptr);
}

TEST_F(MakeWay, AVehicleHasNoDoorsToClear) {
  TKQVehicle* v = asker(1, 10, 10);
  try {
    vyklidit_vstupy(*v);
    ADD_FAILURE() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Vehicle not supported in 'vyklidit_vstupy'");
  }
}

TEST_F(MakeWay, TheExitLanesRunAheadOfTheBuildingAndBesideIt) {
  struct Case {
    std::uint8_t facing;
    std::int32_t length;
    Points want;
  };
  // Three lanes of the given length are listed one after another: left, middle, right. The side
  // lanes start beside the hex straight ahead, the middle one two hexes ahead. From (10, 10) at
  // facing 1, the hex ahead is (11, 10), so the lanes start at (11, 9), (12, 10) and (12, 11), and
  // length 2 adds the next hex east to each.
  const Case cases[] = {
      {1, 2, {{11, 9}, {12, 9}, {12, 10}, {13, 10}, {12, 11}, {13, 11}}},
      {0, 1, {{9, 8}, {10, 8}, {11, 9}}},
      {3, 3, {{11, 12}, {11, 13}, {11, 14}, {10, 12}, {10, 13}, {10, 14}, {9, 11}, {9, 12}, {9, 13}}},
  };
  for (const Case& c : cases) {
    fresh();
    TKQBuilding* b = building(10, 10, c.facing, {});
    // One unit on the last lane hex files the request.
    TKQHuman* u = man(c.want.back().x, c.want.back().y);
    vyklidit_vyjezd(*b, c.length);
    ASSERT_NE(u->plnena_zadost, nullptr) << int(c.facing);
    EXPECT_EQ(u->plnena_zadost->ci, b);
    EXPECT_EQ(u->plnena_zadost->plan_cesty[0], (TPoint{10, 10}));
    EXPECT_EQ(needed(*u->plnena_zadost), c.want) << int(c.facing);
  }
}

TEST_F(MakeWay, OnlyABuildingHasAnExitLane) {
  // A free friend on an ordinary hex, so the refusal can come from nothing but his not being a
  // building; the exception text is compared in full.
  TKQHuman* h = man(10, 10);
  try {
    vyklidit_vyjezd(*h, 4);
    ADD_FAILURE() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Nikdo jiny nez budova nema vyjezd, aby ho vyklidil");
  }
}

TEST_F(MakeWay, ALongExitLaneListsAtMostAHundredHexes) {
  TKQBuilding* b = building(20, 5, 3, {});
  // He stands on the first hex of the middle lane, two ahead of (20, 5) at facing 3, and has to be
  // asked even though the left lane alone is longer than the list.
  TKQHuman* u = man(20, 7);
  vyklidit_vyjezd(*b, 1000);
  ASSERT_NE(u->plnena_zadost, nullptr);
  // Three lanes of 1000 hexes are cut to 99 entries; together with the asker's hex in entry 0 that
  // makes 100.
  EXPECT_EQ(u->plnena_zadost->delka_planu, 99);
}

// Adds one building type with a three-hex shape. SetUp calls fresh() and fresh() calls rules(),
// after construction is complete, so the override below is the one that runs, again for each new
// world.
class MakeWaySite : public MakeWay {
 protected:
  static constexpr std::int32_t kType = 5;
  void rules() override {
    // Types index the vector directly, so it needs kType + 1 entries, and nbuildings names the
    // highest valid type.
    defbuildings.buildings.resize(kType + 1);
    thexshape& s = defbuildings.buildings[kType].shape;
    s.count = 3;
    s.points = {{0, 0}, {1, 0}, {0, 1}};
    nbuildings = kType;
  }
  static tbuildingcreate record(std::int32_t x, std::int32_t y, std::uint8_t facing, std::int32_t type = kType) {
    tbuildingcreate cr;
    cr.unitcr.x = x;
    cr.unitcr.y = y;
    cr.unitcr.sm = facing;
    cr.ntyp = type;
    return cr;
  }
};

TEST_F(MakeWaySite, ClearingASiteAsksOnTheTurnedShape) {
  struct Case {
    std::uint8_t facing;
    Points want;
  };
  // Each step of facing turns an offset to the next direction. At facing 1 the offset (1, 0)
  // becomes (1, 1) and (0, 1) becomes (-1, 0), which from (20, 10) gives (21, 11) and (19, 10).
  // The hex at (0, 0) stays in place.
  const Case cases[] = {
      {0, {{20, 10}, {21, 10}, {20, 11}}},
      {1, {{20, 10}, {21, 11}, {19, 10}}},
      {3, {{20, 10}, {19, 10}, {20, 9}}},
  };
  for (const Case& c : cases) {
    fresh();
    TKQHuman* builder = man(10, 10, 1);
    TKQHuman* u = man(c.want.back().x, c.want.back().y);
    Vyklidit_Prostor_Pro_Budovu(*builder, record(20, 10, c.facing));
    ASSERT_NE(u->plnena_zadost, nullptr) << int(c.facing);
    EXPECT_EQ(u->plnena_zadost->ci, builder);
    // The request starts from the builder's own hex, not from the hex of the site.
    EXPECT_EQ(u->plnena_zadost->plan_cesty[0], (TPoint{10, 10}));
    EXPECT_EQ(needed(*u->plnena_zadost), c.want) << int(c.facing);
  }
}

TEST_F(MakeWaySite, ASiteMovesWildAnimalsButNotBusyFriends) {
  TKQHuman* builder = man(10, 10, 1);
  // Busy friends stay because the asker is a human and not a building; the animal with the same
  // zavazeni is moved all the same.
  TKQHuman* busy = man(20, 10, zavazeni_pevny);
  TKQHuman* beast = animal(21, 10, zavazeni_pevny);
  TKQHuman* idle = man(20, 11);
  Vyklidit_Prostor_Pro_Budovu(*builder, record(20, 10, 0));
  EXPECT_EQ(busy->plnena_zadost, nullptr);
  ASSERT_NE(beast->plnena_zadost, nullptr);
  EXPECT_EQ(idle->plnena_zadost, beast->plnena_zadost);
  EXPECT_EQ(beast->plnena_zadost->akceptovana, 2);
}

TEST_F(MakeWaySite, AnUnknownBuildingTypeClearsNothing) {
  TKQHuman* builder = man(10, 10, 1);
  TKQHuman* u = man(20, 10);
  // 0 and -1 lie below the valid types, kType + 1 and 999 above nbuildings. The man on (20, 10) is
  // idle and friendly, so he would have been asked had any of them been accepted.
  for (std::int32_t type : {0, -1, kType + 1, 999}) Vyklidit_Prostor_Pro_Budovu(*builder, record(20, 10, 0, type));
  EXPECT_EQ(u->plnena_zadost, nullptr);
}

TEST_F(MakeWaySite, ABuilderOnHisSiteServesItsRequestAndStepsAside) {
  struct Case {
    const char* name;
    bool friend_on_site;
    std::int32_t servers;
  };
  const Case cases[] = {
      {"alone: he files the request himself", false, 1},
      {"with a friend: they share one request", true, 2},
  };
  for (const Case& c : cases) {
    fresh();
    // The builder stands on (21, 10), one of the three hexes the building will cover, so he is in
    // his own way.
    TKQHuman* builder = man(21, 10, 1);
    pridej_dalsi_ukol(builder, false)->druh = 'B';
    TKQHuman* other = c.friend_on_site ? man(20, 11) : nullptr;
    clear_site_with_builder(*builder, record(20, 10, 0));
    ASSERT_NE(builder->plnena_zadost, nullptr) << c.name;
    const ai::tzadost* r = builder->plnena_zadost;
    EXPECT_EQ(r->ci, builder) << c.name;
    EXPECT_EQ(builder->zadosti, r) << c.name;
    EXPECT_EQ(r->akceptovana, c.servers) << c.name;
    if (other != nullptr) {
      EXPECT_EQ(other->plnena_zadost, r) << c.name;
    }
    EXPECT_EQ(needed(*r), (Points{{20, 10}, {21, 10}, {20, 11}})) << c.name;
    // The '>' goes in front of the 'B', so he steps off the site first and still has the building
    // task afterwards.
    EXPECT_EQ(kinds(*builder), ">B") << c.name;

    // Done stepping aside, he releases it; the last server frees it.
    vyhoveno_zadosti(builder);
    // Releasing lowers the count: from 1 the request is freed and the builder's zadosti becomes
    // null, from 2 it lives on for the friend. In the first case r no longer points to a valid
    // request, so the check uses the builder's own pointer.
    EXPECT_EQ(builder->zadosti == nullptr, c.servers == 1) << c.name;
  }
}

TEST_F(MakeWaySite, ABuilderServingAnotherRequestIsNotGivenASecond) {
  TKQHuman* builder = man(21, 10, 1);
  ai::tzadost* other = nova_zadost(man(5, 5));
  other->akceptovana = 1;
  builder->plnena_zadost = other;
  clear_site_with_builder(*builder, record(20, 10, 0));
  EXPECT_EQ(builder->plnena_zadost, other);
  EXPECT_EQ(builder->zadosti, nullptr);
  // Without a request of his own he gets no '>' either, so his queue stays empty as it was.
  EXPECT_EQ(kinds(*builder), "");
}

}  // namespace
