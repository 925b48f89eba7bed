/*
 * Checks how buildings are grouped into bases, how bases own or share a material pool, and how
 * costs and refunds pass between a discount and that pool. Tests place buildings with make, which
 * does not look for a base, or with found, which also runs find_base; the order of the founding
 * calls decides the base numbers. The lists, switches and tables are globals that the tests read
 * and change directly. Bases and pools count from 1, with 0 for none, and material slots 1, 2 and
 * 3 are crates, oil and veverovo.
 */
#include <string>
#include <tuple>

#include "world/tests/bases_fixture.h"

namespace bases_test {
namespace {

TEST_F(BasesTest, DepotFoundsBaseAndPoolAndTakesFreeBuildings) {
  // Both plain buildings stand before any base exists, so founding the depot has to collect them:
  // the one 2 hexes away is taken, as the reach is 26.
  TKQBuilding* plain = make(kPlain, 1, 12, 10);
  TKQBuilding* far = make(kPlain, 1, 50, 10);
  TKQBuilding* depot = found(kDepot, 1, 10, 10);
  EXPECT_EQ(nbases, 1);
  EXPECT_EQ(npools, 1);
  EXPECT_EQ(depot->base, 1);
  EXPECT_EQ(bases[1]->depot, depot);
  EXPECT_EQ(bases[1]->pool, pools[1]);
  EXPECT_EQ(pools[1]->side, 1);
  EXPECT_EQ(pools[1]->mats[1], 0);
  EXPECT_EQ(plain->base, 1);
  EXPECT_EQ(far->base, 0);  // 40 hexes: out of reach
  EXPECT_EQ(get_player_base(1), 1);
  EXPECT_EQ(get_player_pool(2), 0);
  EXPECT_EQ(find_pool_number(pools[1]), 1);

  TKQBuilding* other = found(kPlain, 1, 11, 11);
  EXPECT_EQ(other->base, 1);
  EXPECT_EQ(nbases, 1);
}

TEST_F(BasesTest, SharedBasesAndPoolsFollowTheSwitches) {
  sepbases = false;
  found(kDepot, 1, 10, 10);
  TKQBuilding* second = found(kDepot, 1, 30, 10);
  EXPECT_EQ(nbases, 1);
  EXPECT_EQ(second->base, 1);  // joined, out of reach does not matter without sepbases

  // Emptying the lists does not remove the buildings from the unit table, so the old depots are
  // taken off the map by hand before new ones are founded.
  ubases_reset();
  for (std::int32_t i = 1; i <= njednotek; ++i) jednotky[i]->placed = false;  // side 1 leaves the map
  sepbases = true;
  seppools = false;
  found(kDepot, 2, 10, 20);
  // At 30 hexes apart with separate bases each depot gets its own base, but with separate pools
  // off both bases point to the same pool object.
  found(kDepot, 2, 40, 20);
  EXPECT_EQ(nbases, 2);
  EXPECT_EQ(npools, 1);
  EXPECT_EQ(bases[1]->pool, bases[2]->pool);
}

TEST_F(BasesTest, FiftyFirstStoreBuildingJoinsABaseWithoutRaising) {
  // The 50 depots all fit in row 5, at x from 5 to 54, because i / 50 stays 0. Each founds a base,
  // which fills the list.
  for (int i = 0; i < maxbases; ++i) found(kDepot, 1, 5 + i % 50, 5 + (i / 50));
  ASSERT_EQ(nbases, 50);
  TKQBuilding* extra = nullptr;
  EXPECT_NO_THROW(extra = found(kWarehouse, 1, 20, 6));
  EXPECT_EQ(nbases, 50);
  EXPECT_EQ(npools, 50);
  EXPECT_GT(extra->base, 0);
  EXPECT_NE(bases[extra->base]->depot, extra);
  // The lists stay usable: free buildings are still assigned.
  TKQBuilding* plain = nullptr;
  EXPECT_NO_THROW(plain = found(kPlain, 1, 21, 6));
  EXPECT_GT(plain->base, 0);
}

TEST_F(BasesTest, StoreWithoutBaseRaisesWhileTheListHasRoom) {
  // Using make skips find_base, so the depot still has no base when the free buildings are
  // assigned. That counts as a broken state here, while a full list of bases is tolerated in the
  // test above.
  make(kDepot, 1, 10, 10);
  try {
    zarad_volne_budovy();
    FAIL() << "no exception";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Depot with no base.");
  }
}

TEST_F(BasesTest, DistanceToABase) {
  // The distance itself is 10 in each row, and 999 stands for a building that cannot serve. Being
  // under construction does not decide alone: kUpgraded has an upgraded_from kind and still
  // counts, while the warehouse has -1 there and is refused.
  struct Case {
    std::uint8_t typ;
    std::int32_t activity, health;
    std::int32_t expected;
  } cases[] = {
      {kDepot, 0, 1000, 10},
      {kWarehouse, 0, 1000, 2},           // 10 - bonus 8
      {kWarehouse, act_build, 1000, 999}, // new building under construction
      {kUpgraded, act_build, 1000, 10},   // being upgraded: counts, without bonus
      {kDepot, 0, 250, 999},              // dying
  };
  for (const Case& c : cases) {
    TKQBuilding* d = make(c.typ, 1, 10, 10);
    d->activity = c.activity;
    d->health = c.health;
    EXPECT_EQ(unificated_distance(*d, 20, 10), c.expected) << int(c.typ) << " " << c.activity;
  }
}

TEST_F(BasesTest, NearerBaseWinsOnlyOutOfRangeOrWithEnoughCrates) {
  found(kDepot, 1, 5, 10);   // base 1
  found(kDepot, 1, 40, 10);  // base 2
  pools[1]->mats[1] = 100;
  pools[2]->mats[1] = 50;
  // 20 from base 1 (in range), 15 from base 2: base 1 has more crates.
  EXPECT_EQ(get_base(1, 25, 10), 1);
  // With equal crates the nearer base wins, 15 hexes against 20; before, with 50 against 100, it
  // lost.
  pools[2]->mats[1] = 100;
  EXPECT_EQ(get_base(1, 25, 10), 2);
  pools[2]->mats[1] = 0;
  // 30 from base 1 (out of range), 5 from base 2.
  EXPECT_EQ(get_base(1, 35, 10), 2);
  // Side 2 has no base, so the answer is 0. Likewise depot_dist gives 9999 for a side without a
  // depot, a value larger than any reach.
  EXPECT_EQ(get_base(2, 35, 10), 0);
  EXPECT_EQ(depot_dist(1, 35, 10), 5);
  EXPECT_EQ(depot_dist(3, 35, 10), 9999);
}

TEST_F(BasesTest, ExtensionJoinsTheBaseOfTheBuildingAheadOfIt) {
  found(kDepot, 1, 5, 10);
  TKQBuilding* target = found(kDepot, 1, 40, 10);  // base 2
  // Base 1 is nearer to (18, 10), 13 hexes against 22, so the answer 2 can only come from the
  // building ahead and not from the distance.
  hexes[10][20].jedn = target;  // only the hex two steps ahead matters
  // facing 1 steps (+1, 0): two hexes ahead of (18, 10) is (20, 10).
  EXPECT_EQ(get_base_bc(kExtension, 1, 1, 10, 18), 2);
  // The row is passed before the column, so 10, 18 means hex (18, 10). Direction 4 is the reverse
  // of direction 1.
  EXPECT_EQ(get_base_bc(kExtension, 4, 1, 10, 18), 0);  // (16, 10) holds nothing
  hexes[10][20].jedn = nullptr;
}

TEST_F(BasesTest, RemovingABaseRenumbersLaterBases) {
  TKQBuilding* d1 = found(kDepot, 1, 5, 10);
  TKQBuilding* d2 = found(kDepot, 1, 30, 10);
  TKQBuilding* d3 = found(kDepot, 1, 55, 10);
  TKQBuilding* b2 = found(kPlain, 1, 32, 10);  // base 2, 27 from base 1: orphaned
  TKQBuilding* b2near = found(kPlain, 1, 25, 10);  // base 2, 20 from base 1
  TKQBuilding* b3 = found(kPlain, 1, 54, 10);
  ASSERT_EQ(b2->base, 2);
  ASSERT_EQ(b2near->base, 2);
  ASSERT_EQ(b3->base, 3);
  // Kept by address because the numbers change: base 3 must move down to slot 2 together with the
  // pool it already had.
  tpool* pool3 = bases[3]->pool;

  // Closing the gap means renumbering in two places, the lists and the base field of the buildings
  // that belonged to base 3. The buildings of the removed base are assigned afresh among those
  // left.
  remove_base(*d2);
  EXPECT_EQ(nbases, 2);
  EXPECT_EQ(npools, 2);
  EXPECT_EQ(bases[2]->depot, d3);
  EXPECT_EQ(bases[2]->pool, pool3);
  EXPECT_EQ(bases[3], nullptr);
  EXPECT_EQ(d3->base, 2);
  EXPECT_EQ(b3->base, 2);
  EXPECT_EQ(b2->base, 2);      // nearest remaining in reach: base 3 now 2 (23 hexes)
  EXPECT_EQ(b2near->base, 1);  // 20 from base 1, 29 from the other
  EXPECT_EQ(d2->base, 3);      // names no base
  EXPECT_EQ(d1->base, 1);

  remove_base(*b3);  // not a depot: nothing
  EXPECT_EQ(nbases, 2);
}

TEST_F(BasesTest, WithoutSeparateBasesAnotherStoreTakesTheBaseOver) {
  sepbases = false;
  TKQBuilding* d1 = found(kDepot, 1, 5, 10);
  TKQBuilding* d2 = found(kWarehouse, 1, 8, 10);
  // The warehouse had joined base 1 as a second store, so the base survives its depot and only the
  // depot pointer changes.
  remove_base(*d1);
  EXPECT_EQ(nbases, 1);
  EXPECT_EQ(bases[1]->depot, d2);
}

TEST_F(BasesTest, UnlinkAndChangeOfBase) {
  found(kDepot, 1, 5, 10);
  found(kDepot, 1, 20, 10);
  TKQBuilding* plain = found(kPlain, 1, 12, 10);
  ASSERT_EQ(plain->base, 1);  // 7 against 8
  EXPECT_TRUE(can_change_base(*plain, 2));
  EXPECT_FALSE(can_change_base(*plain, 1));  // its own
  EXPECT_FALSE(can_change_base(*plain, 3));
  EXPECT_FALSE(can_change_base(*bases[1]->depot, 2));  // a store never changes
  // Asks whether a building of another base could move to this one's base. The only building in
  // base 2 so far is its depot, and stores never change; near2 below makes the answer true.
  EXPECT_FALSE(can_LinkToBase(*plain));  // nothing could move to base 1
  TKQBuilding* near2 = found(kPlain, 1, 18, 10);
  ASSERT_EQ(near2->base, 2);
  EXPECT_TRUE(can_LinkToBase(*plain));
  plain->base = 2;
  // Moves the ordinary buildings of base 2 to another base, so plain returns to 1, while the depot
  // keeps its own base.
  unlink_base(2);
  EXPECT_EQ(plain->base, 1);
  EXPECT_EQ(bases[2]->depot->base, 2);
}

TEST_F(BasesTest, PoolOutsideTheListIsAnError) {
  tpool stray;
  // An unknown pool raises instead of returning 0, so a caller cannot mistake it for a missing
  // pool.
  EXPECT_THROW(find_pool_number(&stray), foundation::Exception);
}

TEST_F(BasesTest, BuildingCostsAreChargedAgainstDiscountAndPool) {
  found(kDepot, 1, 5, 10);
  // The discount is spent first and the pool pays the rest: the depot's 20 crates are met by 13 +
  // 7. With 13 + 6 one crate is missing, and a refused charge must leave both amounts as they
  // were.
  struct Case {
    std::uint8_t typ;
    std::int32_t base, stock, discount;
    bool ok;
    std::int32_t stock_after, discount_after;
  } cases[] = {
      {kFree, 0, 0, 0, true, 0, 0},      // free: no base needed
      {kPlain, 0, 100, 0, false, 100, 0},  // base 0
      {kExtension, 1, 0, 5, true, 0, 0},  // cost 10 > discount 5 + stock 0? no: fails below
      {kDepot, 1, 0, 25, true, 0, 5},     // discount covers it
      {kDepot, 1, 7, 13, true, 0, 0},     // cost 20 = 13 + 7
      {kDepot, 1, 6, 13, false, 6, 13},
  };
  // Replaces the third row before the loop runs: the extension costs 10, and a discount of 5 with
  // empty stock does not cover it.
  cases[2] = {kExtension, 1, 0, 5, false, 0, 5};
  for (const Case& c : cases) {
    pools[1]->mats.fill(0);
    pools[1]->mats[1] = c.stock;
    TMaterial discount;
    discount.fill(0);
    discount[1] = c.discount;
    EXPECT_EQ(odecti_cenu_budovy(c.typ, c.base, discount), c.ok) << int(c.typ);
    EXPECT_EQ(pools[1]->mats[1], c.stock_after) << int(c.typ);
    EXPECT_EQ(discount[1], c.discount_after) << int(c.typ);
  }
  // Discount 5 against cost 3 (the plain type's oil 4 and veverovo 6 paid).
  defbuildings.buildings[kPlain].material[1] = 3;
  pools[1]->mats[1] = 0;
  pools[1]->mats[2] = 4;
  pools[1]->mats[3] = 6;
  TMaterial discount;
  discount.fill(0);
  discount[1] = 5;
  // The test function only answers and leaves the discount at 5. The real charge then takes 3, and
  // the remaining 2 stay in the discount; they are not paid into the pool.
  EXPECT_TRUE(Test_odecteni_ceny_budovy(kPlain, 1, discount, false));
  EXPECT_EQ(discount[1], 5);
  EXPECT_TRUE(odecti_cenu_budovy(kPlain, 1, discount));
  EXPECT_EQ(discount[1], 2);
  EXPECT_EQ(pools[1]->mats[1], 0);
  EXPECT_EQ(pools[1]->mats[2], 0);
  EXPECT_EQ(pools[1]->mats[3], 0);
}

TEST_F(BasesTest, VehicleCostsAreChargedOnlyWhenCovered) {
  found(kDepot, 1, 5, 10);
  set3(defvehicles.chassis[3].material, 10, 2, 0);
  set3(defvehicles.engines[1].material, 5, 0, 1);
  set3(defvehicles.controls[1].material, 1, 0, 0);
  set3(defvehicles.weapons[7].material, 4, 1, 1);
  tcost cost;
  // The parts are summed per material: 10 + 5 + 1 + 4 = 20 crates, 2 + 1 = 3 oil and 1 + 1 = 2
  // veverovo.
  cena_vozidla(3, 1, 1, cost, 7);
  EXPECT_EQ(cost[1], 20);
  EXPECT_EQ(cost[2], 3);
  EXPECT_EQ(cost[3], 2);
  // Engine 0, control -1 and weapon 0 add nothing, so the chassis alone costs 10. The old 20 in
  // cost is overwritten, not added to.
  cena_vozidla(3, 0, -1, cost, 0);
  EXPECT_EQ(cost[1], 10);

  set3(pools[1]->mats, 20, 3, 1);
  // Crates and oil match the cost exactly, but veverovo is 1 of 2. One short material refuses the
  // whole charge, and the crates stay untouched.
  EXPECT_FALSE(test_odecti_cenu_vozidla(3, 1, 1, 1, 7));
  EXPECT_FALSE(odecti_cenu_vozidla(3, 1, 1, 1, 7));
  EXPECT_EQ(pools[1]->mats[1], 20);
  pools[1]->mats[3] = 2;
  EXPECT_TRUE(odecti_cenu_vozidla(3, 1, 1, 1, 7));
  EXPECT_EQ(pools[1]->mats[1], 0);
  EXPECT_EQ(pools[1]->mats[2], 0);
  EXPECT_EQ(pools[1]->mats[3], 0);
  EXPECT_FALSE(test_odecti_cenu_vozidla(3, 1, 1, 0, 7));
  set3(pools[1]->mats, 4, 1, 1);
  EXPECT_TRUE(odecti_cenu_zbrane(7, 1));
  // The first purchase used up the pool, so the same weapon can't be paid twice.
  EXPECT_FALSE(odecti_cenu_zbrane(7, 1));
}

TEST_F(BasesTest, RefundsReturnCratesAndScaleHalvesToEven) {
  TKQBuilding* plain = make(kPlain, 1, 5, 10);  // 10 crates, 4 oil, 6 veverovo
  TMaterial out;
  GetMaterialFromDismantlement(*plain, out, 0.25);
  EXPECT_EQ(out[1], 2);  // 2.5 -> 2
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[0], 2 + 1 + 2);  // 1.0 and 1.5 -> 2 count in the total
  TKQBuilding* up = make(kUpgraded, 1, 5, 12);  // 30 + the depot's 20
  up->placed = false;  // a store kind: keep it out of the base assignment
  // The upgraded_from value is a kind, not a type number: 0 leads to the depot, type 1. Both
  // prices are added before scaling, (30 + 20) * 0.5 = 25.
  GetMaterialFromDismantlement(*up, out, 0.5);
  EXPECT_EQ(out[1], 25);

  set3(defvehicles.chassis[3].material, 5, 7, 3);
  // Unlike dismantling, recycling returns each material in its own slot, and the total in slot 0
  // is 5 + 7 + 3 before scaling, so it differs from the sum of the other slots.
  GetMaterialFromRecycle(3, 0, 0, out, 0.5, 0);
  EXPECT_EQ(out[0], 15);  // unscaled sum
  EXPECT_EQ(out[1], 2);   // 2.5 -> 2
  EXPECT_EQ(out[2], 7);   // oil in full
  EXPECT_EQ(out[3], 2);   // 1.5 -> 2

  found(kDepot, 1, 5, 14);
  set3(pools[1]->mats, 1, 1, 1);
  AddMaterialToBase(1, out);
  EXPECT_EQ(pools[1]->mats[1], 3);
  EXPECT_EQ(pools[1]->mats[2], 8);
  EXPECT_EQ(pools[1]->mats[3], 3);
  AddMaterialToBase(0, out);  // nothing
}

TEST_F(BasesTest, DismantledLaboratoryPaysBackOnlyItsSpecialisedModules) {
  // Type numbers that are no kind of this nation: the modules are types.
  auto& defs = defbuildings.buildings;
  const std::uint8_t kLab = 13, kVevModule = 14, kBasicLab = 15;
  for (const auto& [typ, kind, crates] :
       {std::tuple{kLab, 8, 40}, std::tuple{kVevModule, 11, 25}, std::tuple{kBasicLab, 9, 5}}) {
    defs[typ].kind = kind;
    defs[typ].nation = 1;
    defs[typ].upgraded_from = -1;
    defs[typ].material[1] = crates;
  }
  // Raised so that the added types 13 to 15 lie within the count of building types.
  nbuildings = 15;
  TKQBuilding* lab = make(kLab, 1, 5, 10);
  lab->placed = false;
  lab->druh1 = kVevModule;
  lab->druh2 = kBasicLab;
  TMaterial out;
  // The module of kind 11 gives back its 25 crates, while the 5 of the kind 9 module are not
  // refunded in either position.
  GetMaterialFromDismantlement(*lab, out, 1.0);
  EXPECT_EQ(out[1], 40 + 25);
  lab->druh1 = kBasicLab;
  GetMaterialFromDismantlement(*lab, out, 1.0);
  EXPECT_EQ(out[1], 40);
}

TEST_F(BasesTest, ExtensionSlotsAroundAFactory) {
  struct Case {
    std::int32_t slot, x, y, s;
  } cases[] = {
      {1, 23, 23, 5},  // facing 0: direction 2, three steps
      {2, 17, 20, 1},  // direction 4
      {3, 24, 20, 4},  // direction 1, four steps
      {4, 16, 16, 2},  // direction 5
      {5, 20, 24, 0},  // direction 3
      {6, 20, 20, 0},  // no such slot: unchanged
  };
  for (const Case& c : cases) {
    // All three values are changed in place, so they start afresh for each slot. The facing that
    // comes out points back at the factory, direction + 3 modulo 6: slot 3 lies in direction 1 and
    // gives 4, slot 2 in direction 4 gives 1.
    std::int32_t x = 20, y = 20, s = 0;
    get_ext_pos(x, y, s, c.slot);
    EXPECT_EQ(x, c.x) << c.slot;
    EXPECT_EQ(y, c.y) << c.slot;
    EXPECT_EQ(s, c.s) << c.slot;
  }
}

TEST_F(BasesTest, FactoryLinksExtensionsOnItsSlots) {
  TKQBuilding* f = make(kFactory, 1, 20, 20);
  std::int32_t x = 20, y = 20, s = 0;
  get_ext_pos(x, y, s, 3);
  TKQBuilding* e = make(kExtension, 1, x, y);
  hexes[y][x].jedn = e;
  TKQBuilding* busy = make(kExtension, 1, 20, 24);  // slot 5, but building
  busy->activity = act_build;
  hexes[24][20].jedn = busy;
  // The hexes are filled by hand because make only puts units into the unit table. A link goes
  // both ways: the factory keeps the extension under its slot number, and the extension keeps the
  // factory in entry 1.
  update_extensions(0);
  EXPECT_EQ(f->exts[3], e);
  EXPECT_EQ(e->exts[1], f);
  EXPECT_EQ(f->exts[5], nullptr);
  EXPECT_TRUE(has_extension(*f, 16));
  EXPECT_TRUE(has_extension(*f, 2));
  EXPECT_FALSE(has_extension(*f, 17));
  EXPECT_FALSE(has_extension(*e, 16));

  std::int32_t qx = 25, qy = 21, qs = 3;
  TKQBuilding* found_factory = nullptr;
  // Position and facing are input and output at once: the wanted place (25, 21) is moved to slot 3
  // of the factory, with the facing that get_ext_pos gives. From (50, 20) no slot is near enough.
  EXPECT_TRUE(find_ext_pos(qx, qy, qs, found_factory, 1, 0));
  EXPECT_EQ(found_factory, f);
  EXPECT_EQ(qx, 24);
  EXPECT_EQ(qy, 20);
  EXPECT_EQ(qs, 4);
  qx = 50, qy = 20;
  EXPECT_FALSE(find_ext_pos(qx, qy, qs, found_factory, 1, 0));
  hexes[y][x].jedn = nullptr;
  hexes[24][20].jedn = nullptr;
}

}  // namespace
}  // namespace bases_test

namespace bases_test {
namespace {

TEST_F(BasesTest, NewDepotTakesOverBuildingsItServesBetter) {
  found(kDepot, 1, 5, 10);
  TKQBuilding* plain = found(kPlain, 1, 20, 10);
  TKQBuilding* mine = found(kPlain, 2, 21, 10);
  ASSERT_EQ(plain->base, 1);
  TKQBuilding* d2 = make(kDepot, 1, 22, 10);
  find_base(*d2);
  EXPECT_EQ(plain->base, 1);
  // Founding alone does not take buildings that already have a base. This separate step does,
  // because plain is 2 hexes from base 2 and 15 from base 1.
  zarad_agresivne_budovy(2);
  EXPECT_EQ(plain->base, 2);
  EXPECT_EQ(mine->base, 0);  // another side
}

TEST_F(BasesTest, BaseCountOutOfRangeRaisesAndKeepsTheLists) {
  // The list holds 50 bases, so 100 is an impossible count. It must be caught before anything is
  // changed, which the unchanged counts below confirm.
  nbases = 100;
  TKQBuilding* d = make(kDepot, 1, 5, 10);
  try {
    find_base(*d);
    FAIL() << "no exception";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Fatal error in bases!");
  }
  EXPECT_EQ(nbases, 100);
  EXPECT_EQ(npools, 0);
  nbases = 0;
}

}  // namespace
}  // namespace bases_test
