// The shared test world itself: its unit makers and its tear-down.
#include "testing/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/exception.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace world;
using zarn_testing::TestWorld;

TEST(TestWorld, SetupWithoutWidthMakesNoMap) {
  TestWorld w({.width = 0, .movement = false, .running = false});
  EXPECT_EQ(map, nullptr);
}

TEST(TestWorld, TearDownLeavesNoMapAndAnEmptyTable) {
  {
    // The inner scope ends this world before the checks below, so they see the globals as its
    // destructor leaves them.
    TestWorld w(20, 16);
    ASSERT_NE(map, nullptr);
    w.human(1, 5, 5);
    // Number 40 straight after number 1 leaves empty slots between them, so tear-down has to pass
    // over nulls up to the highest number.
    w.numbered<TKQVehicle>(40, 2);
  }
  EXPECT_EQ(map, nullptr);
  EXPECT_EQ(njednotek, 0);
  EXPECT_EQ(jednotky[1], nullptr);
  EXPECT_EQ(jednotky[40], nullptr);
}

TEST(TestWorld, BlankUnitHasOnlyItsNumber) {
  TestWorld w({.width = 0, .movement = false, .running = false});
  auto* h = w.blank<TKQHuman>(7);
  EXPECT_EQ(jednotky[7], h);
  EXPECT_EQ(h->cislo, 7);
  // njednotek is the highest number in use, not a count: a single unit in slot 7 makes it 7.
  EXPECT_EQ(njednotek, 7);
  EXPECT_EQ(h->strana, 0);
  EXPECT_EQ(h->health, 0);
  auto* loose = w.blank<TKQHuman>();
  EXPECT_EQ(loose->cislo, 0);
  EXPECT_EQ(njednotek, 7);
}

TEST(TestWorld, NumberedAndLooseUnitsAreFilledAsUnitMakesThem) {
  TestWorld w({.width = 0, .movement = false, .running = false});
  TKQUnit* numbered = w.numbered<TKQHuman>(3, 2);
  TKQUnit* loose = w.loose<TKQHuman>(2);
  for (TKQUnit* u : {numbered, loose}) {
    EXPECT_EQ(u->strana, 2);
    EXPECT_EQ(u->narod, 1);
    EXPECT_EQ(u->health, 1000);
    EXPECT_EQ(u->maxhealth, 1000);
    EXPECT_EQ(u->velikost, 1);
  }
}

TEST(TestWorld, UnitsListsTheTableThenTheLooseOnes) {
  TestWorld w({.width = 0, .movement = false, .running = false});
  TKQUnit* loose = w.loose<TKQHuman>(1);
  // Slot 9 is filled before slot 2, and the loose unit is made before both, so the expected order
  // cannot come from the order of creation.
  TKQUnit* b = w.numbered<TKQHuman>(9, 1);
  TKQUnit* a = w.numbered<TKQHuman>(2, 1);
  EXPECT_EQ(w.units(), (std::vector<TKQUnit*>{a, b, loose}));
}

// A loose unit the game later numbers, and a unit in two slots, are freed
// once each (a second delete would abort the run).
TEST(TestWorld, UnitHeldTwiceIsFreedOnce) {
  TestWorld w({.width = 0, .movement = false, .running = false});
  TKQUnit* loose = w.loose<TKQHuman>(1);
  // Writing the slot directly bypasses numbered(), so njednotek has to be raised by hand for the
  // walk to reach slot 5.
  jednotky[5] = loose;
  njednotek = 5;
  TKQUnit* twice = w.numbered<TKQHuman>(6, 1);
  jednotky[7] = twice;
  njednotek = 7;
  // Two units give four entries: slots 5, 6 and 7, then the loose unit again. units() keeps
  // duplicates, so freeing has to drop them itself.
  EXPECT_EQ(w.units().size(), 4u);
}

TEST(TestWorld, UnitInATakenSlotKeepsTheOldOneToFree) {
  TestWorld w({.width = 0, .movement = false, .running = false});
  TKQUnit* old = w.numbered<TKQHuman>(4, 1);
  TKQUnit* now = w.numbered<TKQHuman>(4, 2);
  EXPECT_EQ(jednotky[4], now);
  const std::vector<TKQUnit*> all = w.units();
  // The table no longer reaches the replaced unit, so this list is what still leads to it.
  EXPECT_NE(std::find(all.begin(), all.end(), old), all.end());
}

TEST(TestWorld, NumberOutsideTheTableThrows) {
  TestWorld w({.width = 0, .movement = false, .running = false});
  EXPECT_THROW(w.numbered<TKQHuman>(-1, 1), foundation::Exception);
  EXPECT_THROW(w.numbered<TKQHuman>(maxjednotek + 1, 1), foundation::Exception);
}

}  // namespace
