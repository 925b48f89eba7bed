/*
 * Checks how resolve_power turns a side's buildings into a power balance: which plants run, how
 * much is needed and produced, what share of the need is met, and which status markers land in the
 * specs list. A test places buildings through the fixture, calls resolve_power, then reads the
 * pool record, the building activities and the markers. Definitions, pools and specs are globals
 * shared with the code under test, so a changed building or definition reaches the pool figures
 * with the next resolve_power call.
 */
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/tests/bases_fixture.h"

namespace bases_test {
namespace {

// The depot at 10, 10 stands in every test. It adds nothing to the need: with a bunker beside it
// the need is exactly 10 x consumption.
class PowerTest : public BasesTest {
 protected:
  void SetUp() override {
    BasesTest::SetUp();
    depot_ = found(kDepot, 1, 10, 10);
  }
  // A consumer of `need` power (a plain building at work).
  TKQBuilding* consumer(std::int32_t need, std::int32_t x = 12) {
    // Writes the shared kPlain definition, so a test can change the need later by assigning energy
    // again without founding another building.
    defbuildings.buildings[kPlain].energy = need;
    TKQBuilding* b = found(kPlain, 1, x, 12);
    b->activity = act_factory_construct;
    return b;
  }
  // A bunker with a gun and a soldier, need 10 x consumption.
  TKQBuilding* bunker(std::uint8_t consumption) {
    TKQBuilding* b = found(kBunker, 1, 14, 10);
    b->zbran = 1;
    b->consumption = consumption;
    b->uvnitr[1] = person(1);
    b->nuvnitr = 1;
    return b;
  }
  std::int32_t markers(std::int8_t typ) const {
    std::int32_t n = 0;
    for (std::int32_t i = 1; i <= nspecs; ++i) n += specs[i].typ == typ;
    return n;
  }
  TKQBuilding* depot_ = nullptr;
};

// Solar gives 20 and each oil plant 30, hence prodmax 80. Solar is counted first although oil1 was
// founded before it; oil plants then join one by one until the need is met, and prod counts the
// running plants alone.
TEST_F(PowerTest, OilPlantsStartOnlyWhenSolarFallsShort) {
  TKQBuilding* oil1 = found(kOilPlant, 1, 12, 8);
  TKQBuilding* solar = found(kSolarPlant, 1, 13, 8);
  TKQBuilding* oil2 = found(kOilPlant, 1, 14, 8);
  consumer(20);
  resolve_power(1);
  const tpower& pw = pools[1]->power;
  EXPECT_EQ(pw.prodmax, 80);
  EXPECT_EQ(pw.need, 20);
  EXPECT_EQ(pw.needmax, 20);
  EXPECT_EQ(oil1->activity, act_on_hold);  // solar alone covers 20
  EXPECT_EQ(solar->activity, act_make_power);
  EXPECT_EQ(oil2->activity, act_on_hold);
  EXPECT_EQ(pw.prod, 20);
  EXPECT_EQ(pw.percent, 100);

  defbuildings.buildings[kPlain].energy = 45;
  resolve_power(1);
  EXPECT_EQ(oil1->activity, act_make_power);  // deficit 25
  EXPECT_EQ(solar->activity, act_make_power);
  EXPECT_EQ(oil2->activity, act_on_hold);     // 50 covers 45
  EXPECT_EQ(pw.prod, 50);
  EXPECT_EQ(pw.percent, 100);
  EXPECT_EQ(oil1->nfazi, 40);  // (level 0 + 10) x 4
}

// Without any consumer the plant still runs and its full output counts: unlike an oil plant, it
// does not wait for a deficit. A need of 0 gives 100 percent.
TEST_F(PowerTest, VeverovoPlantsProduceAtOnce) {
  TKQBuilding* plant = found(kVeverovoPlant, 1, 12, 8);
  resolve_power(0);
  const std::int32_t out = get_upgrade_value(upgr_VeverovoPlantPower, 1);
  EXPECT_EQ(plant->activity, act_make_power);
  EXPECT_EQ(pools[1]->power.prod, out);
  EXPECT_EQ(pools[1]->power.prodmax, out);
  EXPECT_EQ(pools[1]->power.percent, 100);  // need 0
}

// The percentage is production x 100 / need, cut to a whole number: 30 against 130 gives 23.
// LowPower is set at 50 and clear at 60.
TEST_F(PowerTest, PercentAndMarkersFollowSupply) {
  struct Case {
    std::int32_t plants;      // oil plants of 30
    std::uint8_t consumption; // bunker need 10 each
    std::uint8_t percent;
    std::int8_t marker;
    bool low;
  } cases[] = {
      {0, 4, 0, spec_PowerZero, true},  // no production at all
      {1, 4, 75, spec_PowerMed, false},
      {1, 5, 60, spec_PowerMed, false},
      {1, 6, 50, spec_PowerLow, true},
      {1, 3, 100, 0, false},
      {3, 10, 90, spec_PowerHigh, false},
      {1, 13, 23, spec_PowerZero, true},
  };
  for (const Case& c : cases) {
    // gtest has already run SetUp and will run TearDown at the end, so this order gives each case
    // a fresh world and keeps the calls paired.
    TearDown();
    SetUp();
    for (std::int32_t i = 0; i < c.plants; ++i) found(kOilPlant, 1, 12 + i, 8);
    TKQBuilding* b = bunker(c.consumption);
    resolve_power(1);
    EXPECT_EQ(pools[1]->power.percent, c.percent) << int(c.consumption);
    EXPECT_EQ(pools[1]->power.need, 10 * c.consumption);
    ASSERT_EQ(nspecs, c.marker ? 1 : 0) << int(c.consumption);
    if (c.marker) {
      EXPECT_EQ(specs[1].typ, c.marker);
      EXPECT_EQ(specs[1].hx, b->xs);
      EXPECT_TRUE(specs[1].videt[0]);
    }
    EXPECT_EQ(b->LowPower, c.low) << int(c.consumption);
  }
}

TEST_F(PowerTest, PoweredDrawsOnlyBetweenTheEnds) {
  found(kOilPlant, 1, 12, 8);
  consumer(20);
  resolve_power(1);
  ASSERT_EQ(pools[1]->power.percent, 100);
  // A copy of the generator state: a single draw inside powered would make the later comparison
  // fail.
  const auto seeds = foundation::randomseeds;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(powered(1));
  EXPECT_EQ(foundation::randomseeds, seeds);  // no draw at 100 %
  EXPECT_FALSE(powered(0));

  defbuildings.buildings[kPlain].energy = 60;
  resolve_power(1);
  ASSERT_EQ(pools[1]->power.percent, 50);
  int yes = 0;
  for (int i = 0; i < 200; ++i) yes += powered(1);
  EXPECT_NE(foundation::randomseeds, seeds);
  // At 50 percent, 200 draws give about 100 hits with a standard deviation near 7, so both bounds
  // lie more than five deviations away.
  EXPECT_GT(yes, 60);
  EXPECT_LT(yes, 140);

  // Written straight into the pool, without resolve_power. The depot still counts as powered at 0
  // percent.
  pools[1]->power.percent = 0;
  EXPECT_FALSE(powered(1));
  EXPECT_TRUE(zeropower(1));
  EXPECT_TRUE(zeropower(7));
  EXPECT_TRUE(UnitPowered(depot_));
  TKQBuilding* lone = make(kPlain, 2, 50, 30);
  EXPECT_FALSE(UnitPowered(lone));
  EXPECT_FALSE(UnitPowered(nullptr));
}

TEST_F(PowerTest, BunkerWithoutWeaponGetsNoMarker) {
  TKQBuilding* b = bunker(4);
  b->zbran = 0;
  resolve_power(1);
  EXPECT_EQ(nspecs, 0);
  EXPECT_EQ(pools[1]->power.need, 0);  // cannot work
}

// The factory needs 10 and a track extension 5. get_needmax sums the factory and all five
// extensions, 10 + 20 + 9, and takes off the smallest, 5, giving 34. The current need counts just
// the four extensions in use, giving 30, so one oil plant is enough.
TEST_F(PowerTest, FactoryNeedCountsWorkingExtensionsAndMaxLeavesTheWeakestOut) {
  TKQBuilding* f = found(kFactory, 1, 20, 20);
  f->uvnitr[1] = person(3);  // a mechanic
  f->nuvnitr = 1;
  f->activity = act_factory_construct;
  defvehicles.chassis[3].produced_in = 16;
  f->crchassis = 3;
  for (std::int32_t slot = 1; slot <= 5; ++slot) {
    std::int32_t x = 20, y = 20, s = 0;
    get_ext_pos(x, y, s, slot);
    TKQBuilding* e = make(kExtension, 1, x, y);
    e->base = f->base;
    // The link runs both ways: the factory lists the extension by slot, and the extension holds
    // the factory in its own slot 1.
    f->exts[slot] = e;
    e->exts[1] = f;
  }
  // One extension of another kind and more power (slot 5).
  defbuildings.buildings[13] = {};
  defbuildings.buildings[13].kind = 17;
  defbuildings.buildings[13].nation = 1;
  defbuildings.buildings[13].energy = 9;
  f->exts[5]->druh = 13;
  f->exts[5]->activity = act_factory_construct;

  EXPECT_EQ(get_needmax(*f), 10 + 4 * 5 + 9 - 5);
  found(kOilPlant, 1, 12, 8);
  resolve_power(1);
  EXPECT_EQ(pools[1]->power.need, 10 + 4 * 5);  // the four track extensions run
  for (std::int32_t slot = 1; slot <= 4; ++slot) EXPECT_EQ(f->exts[slot]->activity, act_factory_construct);
  EXPECT_EQ(f->exts[5]->activity, 0);  // not needed: switched off
  EXPECT_EQ(pools[1]->power.needmax, 10 + 4 * 5 + 9 - 5);
  EXPECT_EQ(pools[1]->power.percent, 100);  // the plant's 30 covers it
  EXPECT_EQ(nspecs, 0);
  f->exts[1]->activity = act_build;  // a needed extension missing: no power marker
  f->exts[2]->activity = act_build;
  f->exts[3]->activity = act_build;
  f->exts[4]->activity = act_build;
  resolve_power(1);
  ASSERT_EQ(nspecs, 1);
  EXPECT_EQ(specs[1].typ, spec_NeedExtension);
}

TEST_F(PowerTest, LastingSpecsSurviveMarkersAndRenumberOnRemoval) {
  ASSERT_TRUE(Create_spec(30, 30, spec_oil, -1));
  ASSERT_TRUE(Create_spec(32, 30, spec_dodireza, 1));
  EXPECT_FALSE(Create_spec(30, 30, spec_oil, -1));  // taken
  // hexes is indexed row first, so x 32, y 30 is hexes[30][32]. Its spec field holds the source's
  // number in specs.
  EXPECT_EQ(hexes[30][32].spec, 2);
  EXPECT_TRUE(specs[1].videt[5]);
  EXPECT_TRUE(specs[2].videt[side_fog[1]]);
  bunker(4);  // no plants: a power marker after the sources
  resolve_power(0);
  ASSERT_EQ(nspecs, 3);
  EXPECT_EQ(specs[3].typ, spec_PowerZero);

  // The find functions take the start position by reference and overwrite it with the source
  // found.
  std::int32_t x = 31, y = 31;
  EXPECT_TRUE(find_vev_pos(x, y, 1));
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 30);
  x = 40, y = 30;
  EXPECT_FALSE(find_oil_pos(x, y, -1));  // 10 hexes off

  // Removing entry 1 shifts the rest down: the second source becomes 1, its hex is renumbered to
  // match, and the power marker moves from 3 to 2.
  Destroy_source(30, 30, spec_oil);
  EXPECT_EQ(hexes[30][30].spec, 0);
  EXPECT_EQ(hexes[30][32].spec, 1);
  EXPECT_EQ(specs[1].typ, spec_dodireza);
  EXPECT_EQ(nspecs, 2);
  Destroy_source(1, 1, spec_oil);  // no match
  EXPECT_EQ(nspecs, 2);
}

// With the list full, Create_spec refuses by returning false, while resolve_power drops its marker
// without an error.
TEST_F(PowerTest, SpecsListStaysWithinItsLimit) {
  for (std::int32_t i = 1; i <= maxspecs; ++i) specs[i].typ = spec_oil;
  nspecs = maxspecs;
  EXPECT_FALSE(Create_spec(30, 30, spec_oil, -1));
  bunker(4);
  EXPECT_NO_THROW(resolve_power(0));
  EXPECT_EQ(nspecs, maxspecs);
}

}  // namespace
}  // namespace bases_test

namespace bases_test {
namespace {

TEST_F(PowerTest, StatusMarkersOfBuildings) {
  auto def = [](std::uint8_t n, std::int32_t kind, std::int32_t energy) {
    tdefbuilding& d = defbuildings.buildings[n];
    d.kind = kind;
    d.nation = 1;
    d.energy = energy;
    d.upgraded_from = -1;
  };
  def(14, 34, 0);  // teleport
  def(15, 7, 10);  // laboratory
  def(16, 36, 5);  // control tower
  TKQBuilding* teleport = found(14, 1, 20, 20);
  TKQBuilding* recycling = found(kFactory, 1, 22, 20);
  recycling->activity = act_recycle;
  TKQBuilding* ready = found(kFactory, 1, 24, 20);
  ready->activity = act_factory_inside;
  ready->nfazi = 10;
  ready->faze = 9;
  TKQBuilding* lab = found(15, 1, 26, 20);
  lab->activity = act_research;
  TKQBuilding* tower = found(16, 1, 28, 20);
  tower->uvnitr[1] = person(3);
  tower->nuvnitr = 1;
  resolve_power(0);

  struct Case {
    const TKQBuilding* b;
    std::int8_t typ;
  } cases[] = {
      {teleport, spec_TeleportExitNoPlaced},
      {recycling, spec_NeedMechanic},
      {ready, spec_VehicleInside},
      {lab, spec_NeedScientist},
      {tower, spec_PowerZero},
  };
  ASSERT_EQ(nspecs, 5);
  for (std::int32_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(specs[i].hx, cases[i - 1].b->xs) << i;
    EXPECT_EQ(specs[i].typ, cases[i - 1].typ) << i;
  }
  EXPECT_TRUE(tower->LowPower);
  // Only the tower counts. The laboratory and the recycling factory lack their staff, so they add
  // no need.
  EXPECT_EQ(pools[1]->power.need, 5);
  EXPECT_EQ(pools[1]->power.percent, 0);

  // An exit is placed and the phase is back at 5 of 10, so two conditions are gone and the rebuilt
  // list keeps the other three markers.
  teleport->TeleportExit.x = 3;
  ready->faze = 5;
  resolve_power(0);
  EXPECT_EQ(nspecs, 3);
}

}  // namespace
}  // namespace bases_test
