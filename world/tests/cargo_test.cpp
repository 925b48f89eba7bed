// Cargo and weapon helpers; unloading, artefact crates and scattering.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "create_fixture.h"
#include "foundation/urandom.h"
#include "world/hexgeom.h"
#include "world/ucargo.h"
#include "world/upredicates.h"
#include "world/ugameinit_vehicles.h"

namespace {

using namespace world;

// Extends the creation fixture with a passable map and a small weapon table. A cargo_size counts
// tens of material, so weapon 9 with size 10 carries 100, and ten carried pieces make one unit in
// a crate.
class CargoTest : public create_test::CreateTest {
 protected:
  void SetUp() override {
    CreateTest::SetUp();
    passable_map();
    MaxArtifacts = 10;
    auto& w = defvehicles.weapons;
    w[7].cargo_size = 5;
    w[8].cargo_size = 4;
    w[9].cargo_size = 10;
    w[9].base_weapon = 3;
    w[11].candestroyenv = true;
    // Weapons 12, 32 and 51 have size 0 in the table but are still expected to carry 100, so their
    // size cannot come from it.
    w[12].cargo_size = 0;
    w[32].cargo_size = 0;
    w[51].cargo_size = 0;
  }
  void TearDown() override {
    // One test lowers this global limit to 2 and then 0, so it is restored here.
    MaxArtifacts = 10;
    CreateTest::TearDown();
  }

  // A vehicle facing `sm` with cargo bay weapon 9 (size 10).
  TKQVehicle* cargo_vehicle(std::int32_t x, std::int32_t y, std::int32_t chas, std::uint8_t sm = 0) {
    tvehiclecreate r = vehicle(x, y, chas);
    r.unitcr.sm = sm;
    r.weap = 3;
    TKQVehicle* v = create_vehicle(r);
    EXPECT_NE(v, nullptr);
    // The vehicle is created with weapon 3, the base of weapon 9, and the field is then switched
    // directly to the cargo bay.
    v->zbran = 9;
    return v;
  }
  static void load(TKQVehicle* v, std::int32_t cans, std::int32_t oil, std::int32_t vev, std::int32_t art) {
    v->Kolik_ceho_veze[1] = cans;
    v->Kolik_ceho_veze[2] = oil;
    v->Kolik_ceho_veze[3] = vev;
    v->Kolik_ceho_veze[4] = art;
    // The slots were written directly, so the values derived from them have to be brought up to
    // date before unloading.
    Update_cargo(*v);
  }
  TKQUnit* put_crate(std::int32_t x, std::int32_t y, std::uint8_t type, std::int32_t units) {
    tcratecreate c = crate(x, y, type);
    c.nkolik = units;
    TKQUnit* u = create_crates(c);
    EXPECT_NE(u, nullptr);
    return u;
  }
  static TKQUnit* crate_at(std::int32_t x, std::int32_t y) {
    TKQUnit* u = hexes[y][x].jedn;
    // A hex may hold a person, vehicle or building as well; those count as no crate.
    return u != nullptr && u->FTyp == typ_unit ? u : nullptr;
  }
  static std::vector<TKQUnit*> crates() {
    std::vector<TKQUnit*> out;
    for (tjednabedna* n = seznam_beden; n != nullptr; n = n->next) out.push_back(n->obj);
    return out;
  }
};

// ---- Helpers -----------------------------------------------------------------------

TEST_F(CargoTest, CargoSizeAndPercentFollowTheWeaponTable) {
  TKQVehicle* v = cargo_vehicle(10, 10, create_test::kCar);
  struct Case {
    std::uint8_t weapon;
    std::int32_t material, amount;
    std::uint8_t size;
    std::int32_t percent;
  };
  // Percentages are cut down, not rounded: weapon 8 holds 40, so 39 is 97.5 and gives 97. Weapons
  // without a bay give 0 instead of dividing by a capacity of 0.
  const Case cases[] = {
      {32, 2, 33, 10, 33},  // built-in cargo bay
      {12, 1, 100, 10, 100},
      {51, 3, 29, 10, 29},
      {9, 2, 29, 10, 29},   // 29 of 100: a real quotient would give 28
      {9, 2, 57, 10, 57},
      {8, 1, 10, 4, 25},
      {8, 1, 39, 4, 97},
      {7, 4, 50, 5, 100},
      {3, 1, 50, 0, 0},     // no cargo bay
      {0, 1, 50, 0, 0},     // no weapon
      {9, 5, 50, 10, 0},    // not a material
      {9, -1, 50, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "weapon " << int(c.weapon) << " material " << c.material);
    v->zbran = c.weapon;
    v->Kolik_ceho_veze = {};
    // The rows with material 5 and -1 test the function's own range check, so the test must not
    // write to those slots.
    if (c.material >= 0 && c.material <= 4) v->Kolik_ceho_veze[c.material] = c.amount;
    EXPECT_EQ(getVehicleCargo_Size(*v), c.size);
    EXPECT_EQ(getVehicleMaxCargo(*v), c.size * 10);
    EXPECT_EQ(GetCargoPercent2(*v, c.material), c.percent);
  }

  TKQHuman* h = make_human(5, 5);
  TKQBuilding* b = make_building(20, 20, create_test::kDepot);
  ASSERT_NE(b, nullptr);
  // Gives the building a cargo weapon, so its 0 must come from the kind of unit and not from an
  // empty weapon field.
  b->zbran = 9;
  for (const TKQUnit* u : {static_cast<const TKQUnit*>(h), static_cast<const TKQUnit*>(b)}) {
    EXPECT_EQ(getVehicleCargo_Size(*u), 0);
    EXPECT_EQ(getVehicleMaxCargo(*u), 0);
    EXPECT_EQ(GetCargoPercent2(*u, 1), 0);
  }
}

TEST_F(CargoTest, WeaponTableAnswers) {
  // Numbers such as 201 and -4 are not looked up; they come back as their own base weapon and are
  // no cargo bay. Weapon 9 shows a real mapping, to 3.
  for (auto [w, cargo, base] : std::vector<std::tuple<int, bool, int>>{
           {12, true, 12}, {32, true, 32}, {51, true, 51}, {7, true, 7}, {9, true, 3},
           {3, false, 3}, {0, false, 0}, {201, false, 201}, {-4, false, -4}}) {
    SCOPED_TRACE(w);
    EXPECT_EQ(IsWeaponCargo(w), cargo);
    EXPECT_EQ(getBaseWeapon(w), base);
  }

  TKQVehicle* v = cargo_vehicle(10, 10, create_test::kCar);
  TKQHuman* h = make_human(5, 5);
  v->zbran = 11;
  EXPECT_TRUE(getWeaponCanDestroyEnv(*v));
  v->zbran = 9;
  EXPECT_FALSE(getWeaponCanDestroyEnv(*v));
  v->zbran = 0;
  EXPECT_FALSE(getWeaponCanDestroyEnv(*v));
  EXPECT_FALSE(getWeaponCanDestroyEnv(*h));
}

// ---- Unloading ---------------------------------------------------------------------

TEST_F(CargoTest, LargeVehicleDropsBehindThenBesideInOrder) {
  TKQVehicle* v = cargo_vehicle(20, 10, create_test::kLarge, 0);
  ASSERT_EQ(v->velikost, 4);
  // 250 cans make 25 crate units, and a crate takes 5, so exactly the five hexes below are needed.
  load(v, 250, 0, 0, 0);
  // The vehicle points to itself only to have a value that is not null, which unloading has to
  // clear.
  v->transport = v;
  UnloadCargo(*v);
  // Facing 0 steps (0,-1): three steps behind, then beside it.
  const std::int32_t expect[5][2] = {{20, 13}, {21, 13}, {19, 12}, {22, 13}, {18, 11}};
  for (const auto& p : expect) {
    SCOPED_TRACE(::testing::Message() << p[0] << "," << p[1]);
    TKQUnit* c = crate_at(p[0], p[1]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CrateType, mat_cans);
    EXPECT_EQ(c->stav1, 5);
    // This field holds the units added by this unloading, not the content: here both are 5, but
    // topping up a crate from 4 to 5 gives 1. The activity field names the unit that dropped them.
    EXPECT_EQ(c->dluh, 5);
    EXPECT_EQ(c->stav2, -1);
    EXPECT_EQ(c->activity, v->cislo);
  }
  EXPECT_EQ(crates().size(), 5u);
  EXPECT_EQ(v->Kolik_ceho_veze[0], 0);
  EXPECT_EQ(v->transport, nullptr);
}

TEST_F(CargoTest, VehicleMovesWholeCratesAndLosesTheRest) {
  struct Case {
    std::int32_t cans, oil;
    std::vector<std::int32_t> units;  // on the drop hexes in order
  };
  // Ten pieces make one unit and the remainder is lost. 120 cans give 12 units, split 5, 5 and 2;
  // 37 oil gives 3 and loses 7; 15 cans and 20 oil give separate crates of 1 and 2, as materials
  // are not mixed.
  const Case cases[] = {{120, 0, {5, 5, 2}}, {0, 37, {3}}, {15, 20, {1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cans * 1000 + c.oil);
    TKQVehicle* v = cargo_vehicle(20, 10, create_test::kCar, 0);
    load(v, c.cans, c.oil, 0, 0);
    UnloadCargo(*v);
    // Width 2 behind (20,12), then (21,12), (19,11).
    const std::int32_t at[3][2] = {{20, 12}, {21, 12}, {19, 11}};
    for (std::size_t i = 0; i < 3; ++i) {
      TKQUnit* k = crate_at(at[i][0], at[i][1]);
      if (i < c.units.size()) {
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->stav1, c.units[i]);
      } else {
        EXPECT_EQ(k, nullptr);
      }
    }
    EXPECT_EQ(v->Kolik_ceho_veze[0], 0);
    // Rebuilds the world so that the crates of this row do not occupy the drop hexes of the next
    // one. The last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(CargoTest, VehicleTopsUpACrateOfItsMaterial) {
  TKQVehicle* v = cargo_vehicle(20, 10, create_test::kCar, 0);
  TKQUnit* oil = put_crate(20, 12, mat_oil, 4);
  // The first hex holds an oil crate with room for one unit, so 10 of the 30 oil go there first.
  // The 20 cans then fill a crate of 2 on the second hex, and the other 20 oil one on the third.
  load(v, 20, 30, 0, 0);
  UnloadCargo(*v);
  // The oil crate takes what fits of oil; cans go on the next hexes.
  EXPECT_EQ(oil->stav1, 5);
  EXPECT_EQ(oil->dluh, 1);
  EXPECT_EQ(oil->activity, v->cislo);
  TKQUnit* next = crate_at(21, 12);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->CrateType, mat_cans);
  EXPECT_EQ(next->stav1, 2);
  TKQUnit* third = crate_at(19, 11);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->CrateType, mat_oil);
  EXPECT_EQ(third->stav1, 2);
  EXPECT_EQ(v->Kolik_ceho_veze[0], 0);
}

TEST_F(CargoTest, ArtefactsAlwaysMakeANewCrate) {
  TKQVehicle* v = cargo_vehicle(20, 10, create_test::kCar, 0);
  TKQUnit* art = put_crate(20, 12, mat_artefact, 1);
  // The crate on the first hex holds only one artefact and has room, yet it is passed over, and
  // all 3 units go to the next hex.
  load(v, 0, 0, 0, 30);
  UnloadCargo(*v);
  EXPECT_EQ(art->stav1, 1);
  TKQUnit* c = crate_at(21, 12);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->CrateType, mat_artefact);
  EXPECT_EQ(c->stav1, 3);
  EXPECT_EQ(c->dluh, 3);
  EXPECT_EQ(v->Kolik_ceho_veze[4], 0);

  // An artefact crate holds at most MaxArtifacts units; none loaded: the
  // artefacts stay on board.
  TKQVehicle* w = cargo_vehicle(30, 10, create_test::kCar, 0);
  // With a limit of 2 the 3 units are split into crates of 2 and 1.
  MaxArtifacts = 2;
  load(w, 0, 0, 0, 30);
  UnloadCargo(*w);
  ASSERT_NE(crate_at(30, 12), nullptr);
  EXPECT_EQ(crate_at(30, 12)->stav1, 2);
  EXPECT_EQ(crate_at(31, 12)->stav1, 1);
  // With a limit of 0 no crate can be made, and the load is kept instead of being lost like a
  // remainder.
  MaxArtifacts = 0;
  TKQVehicle* z = cargo_vehicle(10, 10, create_test::kCar, 0);
  load(z, 0, 0, 0, 30);
  const std::size_t before = crates().size();
  UnloadCargo(*z);
  EXPECT_EQ(crates().size(), before);
  EXPECT_EQ(z->Kolik_ceho_veze[4], 30);
}

TEST_F(CargoTest, PersonDropsOneUnitAndSkipsCratesOfOtherMaterial) {
  TKQHuman* h = make_human(20, 10);
  h->smer = 1;  // (1,0) first, then (1,1), then (0,-1)
  h->conese = mat_oil;
  h->koliknese = 30;
  h->transport = h;
  TKQUnit* cans = put_crate(21, 10, mat_cans, 2);
  // The first hex holds cans, so the oil goes to the second. Although the person carries 30, one
  // unit is dropped and the whole load is cleared.
  UnloadCargo(*h);
  EXPECT_EQ(cans->stav1, 2);
  TKQUnit* c = crate_at(21, 11);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->CrateType, mat_oil);
  EXPECT_EQ(c->stav1, 1);
  EXPECT_EQ(c->activity, h->cislo);
  EXPECT_EQ(h->conese, 0);
  EXPECT_EQ(h->koliknese, 0);
  EXPECT_EQ(h->transport, nullptr);
  EXPECT_EQ(crate_at(20, 9), nullptr);

  // Into a crate of its own material.
  h->conese = mat_cans;
  // The amount carried is still 0 from the first unloading, yet a unit is dropped: the material
  // kind alone decides. The cans crate on the first hex now matches and grows from 2 to 3.
  UnloadCargo(*h);
  EXPECT_EQ(cans->stav1, 3);
  EXPECT_EQ(cans->dluh, 1);
}

TEST_F(CargoTest, DyingUnitsCratesKeepTheirActivity) {
  TKQHuman* h = make_human(20, 10);
  h->smer = 0;
  h->conese = mat_cans;
  h->umira = 1;
  UnloadCargo(*h);
  TKQUnit* c = crate_at(20, 9);
  ASSERT_NE(c, nullptr);
  // A crate dropped by a dying unit does not get that unit's number, unlike the ones above.
  EXPECT_EQ(c->activity, 0);
}

TEST_F(CargoTest, NothingToUnloadLeavesTheUnitAlone) {
  TKQHuman* h = make_human(20, 10);
  TKQVehicle* v = cargo_vehicle(10, 10, create_test::kCar);
  h->transport = v;
  v->transport = h;
  // With nothing on board, unloading must stop before it touches the transport pointers, which
  // otherwise get cleared.
  UnloadCargo(*h);
  UnloadCargo(*v);
  EXPECT_EQ(h->transport, v);
  EXPECT_EQ(v->transport, h);
  EXPECT_TRUE(crates().empty());
}

TEST_F(CargoTest, BlockedHexesKeepTheLoadOnBoard) {
  // Facing 3 at the top edge: everything behind lies off the map.
  TKQVehicle* v = cargo_vehicle(20, 0, create_test::kCar, 3);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{20, -2}, {19, -2}, {21, -1}, {18, -2}, {22, 0}})
    if (valid_hex(x, y)) make_human(x, y);
  // Drop hexes that do exist on the map were filled with persons, so no place is left. The load
  // stays on board, but the transport pointer is cleared because there was something to unload.
  load(v, 40, 0, 0, 0);
  v->transport = v;
  UnloadCargo(*v);
  EXPECT_TRUE(crates().empty());
  EXPECT_EQ(v->Kolik_ceho_veze[1], 40);
  EXPECT_EQ(v->transport, nullptr);
}

// ---- Artefact crates, store stock and scattering -----------------------------------

TEST_F(CargoTest, ArtefactCratesAreMadeOnFreeHexes) {
  CreateArtefact(15, 15, 3);
  TKQUnit* c = crate_at(15, 15);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->CrateType, mat_artefact);
  EXPECT_EQ(c->stav1, 3);
  EXPECT_EQ(c->stav2, -1);
  // No unit delivered this crate, so the count of added units stays 0.
  EXPECT_EQ(c->dluh, 0);
  CreateArtefact(15, 15, 2);  // occupied
  CreateArtefact(-3, 15, 2);  // off the map
  EXPECT_EQ(crates().size(), 1u);
}

TEST_F(CargoTest, StoreStockIsCutDown) {
  struct Case {
    TMaterial in, out;
  };
  // Amounts up to 50 are kept. Above that, 51 cans are halved to 25 and 51 oil are cut to a fifth,
  // 10; very large stocks fall further, 900 cans to 300 and not 450. Slots 0 and 4 are left alone,
  // so the first slot is not recalculated.
  const Case cases[] = {
      {{{7, 900, 60, 40, 9}}, {{7, 300, 12, 40, 9}}},
      {{{0, 50, 50, 50, 50}}, {{0, 50, 50, 50, 50}}},
      {{{1, 51, 51, 51, 0}}, {{1, 25, 10, 25, 0}}},
      {{{1, 400, 1000, 100, 0}}, {{1, 200, 110, 50, 0}}},
  };
  for (const Case& c : cases) {
    TMaterial m = c.in;
    ReduceMaterialAfterExplosion(m);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(m[i], c.out[i]) << "material " << i << " of " << c.in[1];
  }
}

TEST_F(CargoTest, MaterialIsScatteredWithinTheDistance) {
  foundation::init_rand(77);
  MaterialOut(TMaterial{{1, 125, 19, 0, 0}}, 20, 15, 2);
  std::int32_t cans = 0, oil = 0;
  for (TKQUnit* c : crates()) {
    EXPECT_LE(vzdalenost(20, 15, c->xs, c->ys), 2);
    EXPECT_EQ(c->stav2, -1);
    (c->CrateType == mat_cans ? cans : oil) += c->stav1;
    EXPECT_LE(c->stav1, 5);
  }
  EXPECT_EQ(cans, 12);  // 5 + 5 + 2, the 5 left over lost
  EXPECT_EQ(oil, 1);
  EXPECT_EQ(crates().size(), 4u);

  // The same seed scatters the same way.
  std::vector<std::pair<int, int>> first;
  for (TKQUnit* c : crates()) first.emplace_back(c->xs, c->ys);
  // Crates of the first run would block hexes, so the same seed repeats the result only on a
  // rebuilt map. It is set after SetUp, as in the first run, so that nothing drawn there can shift
  // the sequence.
  TearDown();
  SetUp();
  foundation::init_rand(77);
  MaterialOut(TMaterial{{1, 125, 19, 0, 0}}, 20, 15, 2);
  std::vector<std::pair<int, int>> second;
  for (TKQUnit* c : crates()) second.emplace_back(c->xs, c->ys);
  EXPECT_EQ(first, second);
}

TEST_F(CargoTest, CrowdedSiteEndsTheScattering) {
  make_human(20, 15);
  // 5000 cans would need 100 crates, far more than the free hexes within distance 1. The search
  // for places must give up instead of running on.
  MaterialOut(TMaterial{{1, 5000, 0, 0, 0}}, 20, 15, 1);
  // Six free hexes around the occupied centre at most.
  EXPECT_LE(crates().size(), 6u);
  for (TKQUnit* c : crates()) EXPECT_EQ(vzdalenost(20, 15, c->xs, c->ys), 1);
  // Distance 0 leaves only the occupied centre, and -1 no hex at all; both calls must return
  // without adding crates beyond the six.
  MaterialOut(TMaterial{{1, 5000, 0, 0, 0}}, 20, 15, 0);
  EXPECT_LE(crates().size(), 6u);
  MaterialOut(TMaterial{{1, 5000, 0, 0, 0}}, 20, 15, -1);
  EXPECT_LE(crates().size(), 6u);
}

}  // namespace
