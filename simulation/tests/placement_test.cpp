/*
 * Exercises the marks that units, buildings and environment objects leave on the hex map, and
 * checks that taking them off restores it. The fixture builds a small world and keeps a copy of
 * its bare hex store; tests put down hand-made units, look at single hexes, remove the units and
 * compare the whole store with that copy. A derived fixture does the same for environment objects,
 * which also sit in a global numbered table. Several tests change other globals, such as the tick
 * or the base count, and set them again before they end.
 */
#include "world/umikroactions_place.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "world/hexgeom.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "testing/test_world.h"

namespace {

using namespace world;
using simulation::can_place_unit;
using simulation::place_unit;
using simulation::remove_unit;

// world_ is built with the test object, before SetUp runs, so the map already exists when the copy
// is taken. Units made here stay off the map until a test places them.
class Placement : public ::testing::Test {
 protected:
  void SetUp() override { empty_ = map->hex_store; }

  // The size picks the footprint: 1 to 5 are the size classes, and 0 goes with a shape set in tvar
  // afterwards. Coordinates are not checked, so tests can ask for hexes off the map.
  template <class T = TKQVehicle>
  T* make(int x, int y, int smer, int size) {
    T* u = world_.blank<T>();  // outside the table
    u->xs = x;
    u->ys = y;
    u->smer = std::uint8_t(smer);
    u->velikost = std::uint8_t(size);
    u->strana = 1;
    u->dohled = -1;  // no sight: seeing would explore the hexes for good
    return u;
  }
  // Compares entire hexes, not just the unit pointer, so one stray bit left on any hex makes a
  // test fail.
  static bool map_is(const std::vector<thex>& want) { return map->hex_store == want; }
  // Scans the full array width and not only each row's valid range, so a unit written beside the
  // map is found too. The pairs are (x, y), while the array is indexed [y][x].
  static std::set<std::pair<int, int>> covered_by(const TKQUnit* u) {
    std::set<std::pair<int, int>> r;
    for (int y = map->hminy; y <= map->hmaxy; ++y)
      for (int x = 0; x < kHexRowWidth; ++x)
        if (hexes[y][x].jedn == u) r.insert({x, y});
    return r;
  }

  zarn_testing::TestWorld world_{{.width = 30, .height = 24, .seed = 11, .movement = false, .running = false}};
  std::vector<thex> empty_;
  // Offsets from the building's own hex. At (15, 12) they give (15, 12), (16, 12), (15, 11), (14,
  // 11), (14, 12), (15, 13) and (16, 14).
  thexshape building_shape_{7, {{0, 0}, {1, 0}, {0, -1}, {-1, -1}, {-1, 0}, {0, 1}, {1, 2}}};
};

// Sizes 6 and 200 belong to no class: place_unit still marks one hex for them, although
// can_place_unit refuses size 6.
TEST_F(Placement, FootprintsHaveTheirSizes) {
  struct Case {
    int size, hexes;
  } cases[] = {{1, 1}, {2, 2}, {3, 7}, {4, 10}, {5, 19}, {6, 1}, {200, 1}};
  for (const Case& c : cases)
    for (int s = 0; s < 6; ++s) {
      TKQUnit* u = make(15, 12, s, c.size);
      place_unit(u, 1);
      EXPECT_EQ(int(covered_by(u).size()), c.hexes) << "size " << c.size << " facing " << s;
      remove_unit(u, 1);
      EXPECT_TRUE(map_is(empty_)) << "size " << c.size << " facing " << s;
      // Testovaci goes up with placing and down with removing, so 0 means the two were balanced.
      EXPECT_EQ(u->Testovaci, 0);
    }
  TKQBuilding* b = make<TKQBuilding>(15, 12, 0, 0);
  b->tvar = &building_shape_;
  place_unit(b, 1);
  EXPECT_EQ(covered_by(b).size(), 7u);
  remove_unit(b, 1);
  EXPECT_TRUE(map_is(empty_));
  // building_shape_ is declared after world_ and so is destroyed before it. Clearing tvar leaves
  // no unit pointing at a dead shape while the world is torn down.
  b->tvar = nullptr;
}

// Facing 0 points to smaller y, so from (10, 10) the hex behind is (10, 11) and the hex in front
// is (10, 9).
TEST_F(Placement, TwoHexUnitCoversItsHexAndTheOneBehind) {
  TKQUnit* u = make(10, 10, 0, 2);
  place_unit(u, 0);
  EXPECT_EQ(covered_by(u), (std::set<std::pair<int, int>>{{10, 10}, {10, 11}}));
  EXPECT_EQ(hexes[10][10].kreslit & 3, 3);
  EXPECT_EQ(hexes[9][10].okolni, bitops[0]);  // in front of it
}

TEST_F(Placement, NeighboursCarryOnlyTheirOwnBits) {
  TKQUnit* a = make<TKQHuman>(10, 10, 0, 1);
  TKQUnit* b = make<TKQHuman>(11, 10, 0, 1);
  place_unit(a, 0);
  place_unit(b, 0);
  // (10, 9) lies in direction 0 of a and direction 5 of b.
  EXPECT_EQ(hexes[9][10].okolni, bitops[0] | bitops[5]);
  // Only the bit of direction 0 may go. Clearing the whole of okolni would also lose the mark of
  // b, which still stands.
  remove_unit(a, 0);
  EXPECT_EQ(hexes[9][10].okolni, bitops[5]);
  EXPECT_EQ(hexes[10][11].jedn, b);
  remove_unit(b, 0);
  EXPECT_TRUE(map_is(empty_));
}

// What decides is whether the footprint would reach the man's hex. Size 3 reaches one hex from its
// centre, so (12, 10) fits and (11, 10) does not; size 5 reaches two, so it needs (13, 10).
TEST_F(Placement, LargeVehicleKeepsAHexAwayFromOthers) {
  TKQUnit* man = make<TKQHuman>(10, 10, 0, 1);
  place_unit(man, 0);
  EXPECT_FALSE(can_place_unit(make(11, 10, 0, 3)));  // next to the man
  EXPECT_TRUE(can_place_unit(make(12, 10, 0, 3)));   // two hexes away
  EXPECT_FALSE(can_place_unit(make(12, 10, 1, 4)));  // B = (11, 10) is next to him
  EXPECT_FALSE(can_place_unit(make(12, 10, 0, 5)));
  EXPECT_TRUE(can_place_unit(make(13, 10, 0, 5)));
  EXPECT_FALSE(can_place_unit(make(10, 10, 0, 1)));  // on him
  EXPECT_TRUE(can_place_unit(make(11, 10, 0, 1)));
  // Facing 1 points to larger x, so the hex behind (11, 10) is (10, 10), where the man stands.
  EXPECT_FALSE(can_place_unit(make(11, 10, 1, 2)));  // B is his hex
  EXPECT_FALSE(can_place_unit(make(15, 15, 0, 6)));  // no such class
  hexes[15][15].typ = 4;                             // a border hex
  EXPECT_FALSE(can_place_unit(make(15, 15, 0, 1)));
}

TEST_F(Placement, BuildingOverTheMapEdgeIsPlacedWithoutItsOffMapHexes) {
  TKQBuilding* b = make<TKQBuilding>(0, 0, 0, 0);  // (0, -1), (-1, -1), (-1, 0) lie off the map
  b->tvar = &building_shape_;
  EXPECT_TRUE(can_place_unit(b));
  place_unit(b, 0);
  // Three of the seven offsets give negative coordinates and (0, 1) lies before the start of its
  // row, which leaves three hexes.
  EXPECT_EQ(covered_by(b), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 2}}));
  // (0, 1) is off the map too: row 1 starts at x 1.
  EXPECT_EQ(hexes[2][1].kreslit & 1, 1);  // the first hex of row 2
  remove_unit(b, 0);
  EXPECT_TRUE(map_is(empty_));
  b->tvar = nullptr;
  thexshape none{};
  b->tvar = &none;
  EXPECT_TRUE(can_place_unit(b));  // an empty shape fits anywhere
  // none is a local variable, so the pointer must be dropped before it goes out of scope.
  b->tvar = nullptr;
}

// With separate bases a store building off the map would found a base when
// placed: while the base list is full it fits nowhere.  Other buildings, a
// store that keeps its base, one on the map and one without separate bases
// fit as before.
TEST_F(Placement, StoreBuildingsFoundingABaseNeedRoomInTheBaseList) {
  // druh is an index into this table, so the entries have to exist before can_place_unit looks up
  // a building's kind.
  defbuildings.buildings.resize(10);
  defbuildings.buildings[1].kind = bud_depot;
  defbuildings.buildings[2].kind = bud_warehouse;
  defbuildings.buildings[3].kind = bud_fort;
  defbuildings.buildings[4].kind = 6;  // a laboratory
  // A building is refused only when all conditions meet: a store kind, no base, not yet placed,
  // separate bases, and a full list. Each later row breaks one of them and must fit.
  struct Case {
    const char* what;
    std::uint8_t druh;
    std::int16_t base;
    bool placed, separate, full, fits;
  } cases[] = {
      {"depot", 1, 0, false, true, true, false},
      {"warehouse", 2, 0, false, true, true, false},
      {"fort", 3, 0, false, true, true, false},
      {"depot with room", 1, 0, false, true, false, true},
      {"depot keeping its base", 1, 4, false, true, true, true},
      {"depot on the map", 1, 0, true, true, true, true},
      {"depot without separate bases", 1, 0, false, false, true, true},
      {"laboratory", 4, 0, false, true, true, true},
  };
  for (const Case& c : cases) {
    TKQBuilding* b = make<TKQBuilding>(15, 12, 0, 0);
    b->tvar = &building_shape_;
    b->druh = c.druh;
    b->base = c.base;
    b->placed = c.placed;
    sepbases = c.separate;
    nbases = std::int16_t(c.full ? maxbases : maxbases - 1);
    EXPECT_EQ(can_place_unit(b), c.fits) << c.what;
    b->tvar = nullptr;
  }
  // Both are globals, so they get fixed values here and do not keep those of the last case.
  sepbases = true;
  nbases = 0;
}

TEST_F(Placement, UnitsAtTheArrayEdgeWriteNothingOutsideIt) {
  // Marks without the map test above row 0 and below the last row, and
  // left of x 0, are skipped.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{29 + 12, 23}, std::pair{0, 23}, std::pair{520, 0}})
    for (int size = 1; size <= 5; ++size)
      for (int s = 0; s < 6; ++s) {
        // The corners include (41, 23): row 23 starts at x 12, so its thirtieth hex is 29 + 12. At
        // x 520 the unit stands far to the right of the map.
        TKQUnit* u = make(x, y, s, size);
        place_unit(u, 1);
        remove_unit(u, 1);
        ASSERT_TRUE(map_is(empty_)) << x << "," << y << " size " << size;
      }
}

// For each fog side the count is the number of covered hexes whose jakvidet is strictly above
// viditelnost. With 2, fog 1 has 3 and 5 above it and 2 not, which makes two.
TEST_F(Placement, VisibilityCountsAtPlacement) {
  TKQUnit* u = make(15, 12, 0, 3);
  u->viditelnost = 2;
  u->strana = 3;  // sees through fog 3
  hexes[12][15].jakvidet[1] = 3;  // A: seen by fog 1
  hexes[11][15].jakvidet[1] = 5;  // A + d(0)
  hexes[12][16].jakvidet[1] = 2;  // A + d(1): not above the camouflage
  hexes[13][16].jakvidet[2] = 9;  // A + d(2)
  // Values set beforehand show what placing rewrites: index 0 keeps its 7, while the 40 at index 4
  // is replaced by a fresh count of 0.
  u->kdokolikvidi[0] = 7;
  u->kdokolikvidi[4] = 40;
  place_unit(u, 0);
  EXPECT_EQ(u->kdokolikvidi[0], 7);  // fog index 0 keeps its count
  EXPECT_EQ(u->kdokolikvidi[1], 2);
  EXPECT_EQ(u->kdokolikvidi[2], 1);
  EXPECT_EQ(u->kdokolikvidi[3], 1);  // its own fog side
  EXPECT_EQ(u->kdokolikvidi[4], 0);
  remove_unit(u, 0);
  EXPECT_EQ(u->kdokolikvidi[1], 2);  // removal keeps the counts
}

TEST_F(Placement, RecycledUnitsAndSecondHexes) {
  TKQUnit* u = make(10, 10, 1, 1);
  // For a unit with this activity place_unit does nothing at all: no marks and no change to
  // Testovaci.
  u->activity = world::act_unplaced;
  place_unit(u, 1);
  EXPECT_TRUE(map_is(empty_));
  EXPECT_EQ(u->Testovaci, 0);

  u->activity = 0;
  // With nadvou set the unit is marked a second time at dalsix, dalsiy, hence Testovaci 2. Its own
  // xs must still be 10 afterwards.
  u->nadvou = true;
  u->dalsix = 11;
  u->dalsiy = 10;
  u->dalsismer = 1;
  simulation::place_unit_correctly(u, 0);
  EXPECT_EQ(covered_by(u), (std::set<std::pair<int, int>>{{10, 10}, {11, 10}}));
  EXPECT_EQ(u->Testovaci, 2);
  EXPECT_EQ(u->xs, 10);
  simulation::remove_unit_correctly(u, 0);
  EXPECT_TRUE(map_is(empty_));

  TKQBuilding* b = make<TKQBuilding>(15, 15, 0, 1);
  simulation::place_unit_extra_correctly(b, 1);
  EXPECT_TRUE(b->placed);
  EXPECT_EQ(hexes[15][15].jedn, b);
  // Removing takes the marks off the map but leaves placed set, so that flag alone does not tell
  // whether a building is marked on the map.
  simulation::remove_unit_extra_correctly(b, 1);
  EXPECT_TRUE(b->placed);
  EXPECT_TRUE(map_is(empty_));
}

TEST_F(Placement, CratesFindAPlaceNearby) {
  TKQUnit* blocker = make<TKQHuman>(10, 10, 0, 1);
  place_unit(blocker, 0);
  TKQUnit* crate = make<TKQUnit>(10, 10, 0, 1);
  // Stream 15 is the one Place_crate draws from. Radius 0 tries only the crate's own hex, so the
  // seed must stay the same.
  const std::int32_t seed = foundation::randomseeds[15];
  EXPECT_FALSE(simulation::Place_crate(crate, 0));
  EXPECT_EQ(foundation::randomseeds[15], seed);  // no draws
  EXPECT_FALSE(crate->placed);

  // Radius 3 on a map where nothing else is free: 36 attempts, two draws each.
  for (int y = map->hminy; y <= map->hmaxy; ++y)
    for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].typ = 4;
  EXPECT_FALSE(simulation::Place_crate(crate, 3));
  std::uint32_t s = std::uint32_t(seed);
  // Replaying 72 steps from the saved seed catches one attempt more or less, since the stream
  // would then end elsewhere.
  for (int i = 0; i < 72; ++i) s = foundation::RandStep(s);
  EXPECT_EQ(foundation::randomseeds[15], std::int32_t(s));

  for (int y = map->hminy; y <= map->hmaxy; ++y)
    for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].typ = 1;
  crate->xs = 10;
  crate->ys = 10;
  EXPECT_TRUE(simulation::Place_crate(crate, 2));
  EXPECT_TRUE(crate->placed);
  // Radius 2 allows a distance of 4: no single step goes right and up at once, so an offset of (2,
  // -2) takes four steps.
  EXPECT_LE(vzdalenost(10, 10, crate->xs, crate->ys), 4);
  EXPECT_EQ(hexes[crate->ys][crate->xs].jedn, crate);
}

TEST_F(Placement, SortNumberIsTheTickLessImportance) {
  simulation::tick = 500;
  TKQHuman* h = make<TKQHuman>(1, 1, 0, 1);
  // For a human the importance is taken off the tick, 500 - 30 = 470; the vehicle below gets the
  // plain tick.
  h->dulezitost = 30;
  simulation::SetSortNumber(h);
  EXPECT_EQ(h->SortNumber, 470);
  TKQUnit* v = make(1, 1, 0, 3);
  simulation::SetSortNumber(v);
  EXPECT_EQ(v->SortNumber, 500);
  simulation::tick = 0;
}

// Random sequences of placements and removals of every size class at every
// facing.  Units that fit (can_place_unit) keep the map equal to the one
// built from scratch of the units now standing; units placed over each
// other still leave the empty map once all are removed.
TEST_F(Placement, RandomSequencesRestoreEveryMark) {
  // The seed is fixed and the raw numbers are reduced with %, so the same sequence runs every
  // time.
  std::mt19937 rng(2026);
  for (const bool only_fitting : {true, false}) {
    std::vector<TKQUnit*> pool;
    for (int i = 0; i < 60; ++i) {
      TKQUnit* u = make(0, 0, 0, 1);
      pool.push_back(u);
    }
    std::vector<TKQUnit*> standing;
    for (int stepn = 0; stepn < 400; ++stepn) {
      // Removal is forced once the whole pool stands, so the search below always finds a free unit
      // and u is never null when used.
      const bool remove = !standing.empty() && (rng() % 3 == 0 || standing.size() == pool.size());
      if (remove) {
        const std::size_t i = rng() % standing.size();
        remove_unit(standing[i], 1);
        standing.erase(standing.begin() + std::ptrdiff_t(i));
      } else {
        TKQUnit* u = nullptr;
        for (TKQUnit* c : pool)
          if (std::find(standing.begin(), standing.end(), c) == standing.end()) u = c;
        u->velikost = std::uint8_t(rng() % 7);
        u->tvar = u->velikost == 0 ? &building_shape_ : nullptr;
        u->smer = std::uint8_t(rng() % 6);
        // Gives y from -1 to 24 and x from -2 to 37, so some tries lie off the map. The fitting
        // round skips those; the overlapping round places them as well.
        u->ys = int(rng() % 26) - 1;
        u->xs = int(rng() % 40) - 2;
        if (only_fitting && (invalid_hex(u->xs, u->ys) || !can_place_unit(u))) continue;
        place_unit(u, 1);
        standing.push_back(u);
      }
      if (only_fitting) {
        // Taking every unit off must give the bare map, and putting them back must give this copy
        // again. That holds only when units do not overlap, as shared hexes depend on the order of
        // placing.
        const std::vector<thex> now = map->hex_store;
        for (TKQUnit* u : standing) remove_unit(u, 1);
        ASSERT_TRUE(map_is(empty_)) << "step " << stepn;
        for (TKQUnit* u : standing) place_unit(u, 1);
        ASSERT_TRUE(map_is(now)) << "step " << stepn;
      }
    }
    for (TKQUnit* u : standing) remove_unit(u, 1);
    EXPECT_TRUE(map_is(empty_)) << (only_fitting ? "fitting" : "overlapping");
    for (TKQUnit* u : pool) {
      EXPECT_EQ(u->Testovaci, 0);
      u->tvar = nullptr;
    }
  }
}

class EnvPlacement : public Placement {
 protected:
  // The global table holds plain pointers to objects owned by objects_. They are cleared here,
  // before that vector is destroyed; only slots up to nprekazek are visited, so a test must leave
  // that count covering the slots it used.
  void TearDown() override {
    for (int i = 1; i <= nprekazek; ++i) prekazky[i] = nullptr;
    nprekazek = 0;
    defenviroments.enviroments[5].shapes[3] = thexshape{};
    Placement::TearDown();
  }
  // The vector holds unique_ptrs, so a returned pointer stays valid when later calls make the
  // vector grow.
  tprekazka* object(int x, int y, int size, int sada = 5, int pic = 3) {
    auto o = std::make_unique<tprekazka>();
    o->xs = x;
    o->ys = y;
    o->velikost = std::uint8_t(size);
    o->sada = std::uint8_t(sada);
    o->cislo_v_sade = std::uint8_t(pic);
    objects_.push_back(std::move(o));
    return objects_.back().get();
  }
  std::vector<std::unique_ptr<tprekazka>> objects_;
};

TEST_F(EnvPlacement, OneHexObjectBlocksItsNeighboursForVehicles) {
  tprekazka* tree = object(10, 10, 1);
  simulation::place_env_to_map(tree);
  EXPECT_EQ(hexes[10][10].prek, tree);
  // Objects use bits 4 and 8 of kreslit and units bits 1 and 2, so marks of both can share a hex.
  EXPECT_EQ(hexes[10][10].kreslit, 12);
  EXPECT_EQ(hexes[10][10].blokovano, 10);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(hexes[10 + dyh[k]][10 + dxh[k]].blokovano, 2) << k;
  EXPECT_FALSE(simulation::HexIsFree(10, 10));
  // A neighbour carries only bit 2 of blokovano and still counts as free; the object's own hex has
  // 10, that is 8 and 2, and does not.
  EXPECT_TRUE(simulation::HexIsFree(11, 10));
  simulation::remove_env_from_map(tree);
  EXPECT_EQ(hexes[10][10].prek, nullptr);
  EXPECT_EQ(hexes[10][10].kreslit, 0);
  EXPECT_EQ(hexes[10][10].blokovano, 10);  // derived data: renewed by the cost tables
}

TEST_F(EnvPlacement, SevenHexObjectCoversItsNeighbours) {
  tprekazka* rock = object(12, 12, 3);
  simulation::place_env_to_map(rock);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(hexes[12 + dyh[k]][12 + dxh[k]].prek, rock) << k;
    EXPECT_EQ(hexes[12 + 2 * dyh[k]][12 + 2 * dxh[k]].blokovano, 2) << k;
  }
  // Directions 0 and 1 together lead to (13, 11), a hex of the outer ring between the straight
  // lines checked in the loop.
  EXPECT_EQ(hexes[12 + dyh[0] + dyh[1]][12 + dxh[0] + dxh[1]].blokovano, 2);
  simulation::remove_env_from_map(rock);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(hexes[12 + dyh[k]][12 + dxh[k]].prek, nullptr);
}

TEST_F(EnvPlacement, ShapedObjectTakesThePicturesFootprint) {
  defenviroments.enviroments[5].shapes[3] = thexshape{4, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
  // Size 0 takes the footprint from the picture: sada 5 and number 3 select the shape stored just
  // above, which must be there before placing.
  tprekazka* wood = object(6, 6, 0);
  simulation::place_env_to_map(wood);
  for (auto [x, y] : {std::pair{6, 6}, std::pair{7, 6}, std::pair{6, 7}, std::pair{7, 7}}) {
    EXPECT_EQ(hexes[y][x].prek, wood);
    EXPECT_EQ(hexes[y][x].blokovano & 10, 10);
  }
  EXPECT_EQ(hexes[7][6].kreslit & 4, 4);  // first hex of row +1
  EXPECT_EQ(hexes[7][7].kreslit & 4, 0);
  EXPECT_EQ(hexes[5][6].blokovano, 2);    // next to it
  simulation::remove_env_from_map(wood);
  for (auto [x, y] : {std::pair{6, 6}, std::pair{7, 6}, std::pair{6, 7}, std::pair{7, 7}}) {
    EXPECT_EQ(hexes[y][x].prek, nullptr);
    EXPECT_EQ(hexes[y][x].kreslit & 12, 0);
  }
}

// Slots count from 1 and cislo is the object's slot. On removal the last object moves into the
// gap, so both its slot and its cislo change.
TEST_F(EnvPlacement, TableStaysDenseWhenObjectsGo) {
  std::vector<tprekazka*> o;
  for (int i = 0; i < 10; ++i) {
    o.push_back(object(5 + i, 10, 1));
    simulation::place_env(o.back());
    EXPECT_EQ(o.back()->cislo, i + 1);
  }
  EXPECT_EQ(nprekazek, 10);
  simulation::remove_env(o[9]);  // the highest: nothing else moves
  EXPECT_EQ(nprekazek, 9);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(prekazky[i], o[i - 1]);
  EXPECT_EQ(prekazky[10], nullptr);
  simulation::place_env(o[9]);
  simulation::remove_env(o[4]);  // object 5 of 10: object 10 takes slot 5
  EXPECT_EQ(prekazky[5], o[9]);
  EXPECT_EQ(o[9]->cislo, 5);
  EXPECT_EQ(prekazky[10], nullptr);
  EXPECT_EQ(nprekazek, 9);
  EXPECT_EQ(hexes[10][9].prek, nullptr);
}

TEST_F(EnvPlacement, FullTableAndStrangersAreRefused) {
  tprekazka* stranger = object(3, 3, 1);
  // The stranger claims number 1, but slot 1 holds another object; the entry itself has to match,
  // not just the number.
  stranger->cislo = 1;
  simulation::place_env(object(4, 4, 1));
  EXPECT_THROW(simulation::remove_env(stranger), foundation::Exception);
  foundation::assertions_enabled = false;
  simulation::remove_env(stranger);  // passed over, and the table keeps its entry
  foundation::assertions_enabled = true;
  EXPECT_EQ(nprekazek, 1);
  EXPECT_NE(prekazky[1], nullptr);

  // Only the count is raised, the slots stay empty. The refusal must come before the map is marked
  // or a number is given, as the checks below show.
  nprekazek = maxprekazek;  // every slot taken
  tprekazka* extra = object(8, 8, 1);
  foundation::assertions_enabled = false;  // refused in every build
  EXPECT_THROW(simulation::place_env(extra), foundation::Exception);
  foundation::assertions_enabled = true;
  EXPECT_EQ(nprekazek, maxprekazek);
  EXPECT_EQ(hexes[8][8].prek, nullptr);
  EXPECT_EQ(extra->cislo, 0);
  // Back to the one slot really used, which is what TearDown then clears.
  nprekazek = 1;
}

}  // namespace
