/*
 * Exercises the table of charges and the effects it has on the rest of the world. Charges are
 * inserted at the front of specs, which counts from 1, so each placement or removal shifts the
 * entries behind it. The indices held elsewhere, a human's charge and a hex's spec, have to
 * follow. The tests place charges directly or through a human, run zpracuj_miny as one tick and
 * compare table, hexes and registered attacks. Refusals are checked twice, once as a thrown
 * exception and once inside WithoutAssertions, where the call must return and leave the state as
 * it was.
 */
#include "simulation/umikroactions_charges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/exception.h"
#include "simulation/gameengine.h"
#include "simulation/uwounds_attacks.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_game.h"
#include "world/upower.h"

namespace {

using namespace world;
using namespace simulation;

// The attacks registered so far, oldest first.
std::vector<const tutok*> attacks() {
  // utoky is linked from the newest attack to the oldest, so inserting each at the front turns the
  // order round.
  std::vector<const tutok*> out;
  for (const tutok* r = utoky; r != nullptr; r = r->next) out.insert(out.begin(), r);
  return out;
}

// Runs a block with the consistency checks passed over, as a release build.
class WithoutAssertions {
 public:
  // The flag is global; the object's scope decides how long the checks stay off. A later
  // EXPECT_THROW needs them on again, which is why the tests open a small block or rely on the end
  // of a loop pass.
  WithoutAssertions() { foundation::assertions_enabled = false; }
  ~WithoutAssertions() { foundation::assertions_enabled = true; }
};

class Charges : public ::testing::Test {
 protected:
  // Both stop_action and the attack list are globals that outlive a test, so one is reset before
  // and the other emptied after.
  void SetUp() override { stop_action = false; }
  void TearDown() override { clear_attacks(); }

  template <class T = TKQHuman>
  T* make(std::int32_t x, std::int32_t y, std::int32_t side) {
    // The unit takes the next free number, which the charges later store as their miner.
    T* u = world_.blank<T>(njednotek + 1);
    u->xs = x;
    u->ys = y;
    u->strana = std::uint8_t(side);
    return u;
  }
  // Deposits made the way the map makes them (appended, hex marked), row by
  // row from `row`; dep(k) is the hex of the k-th one made.
  void deposits(std::int32_t n, std::int32_t row = 20) {
    // Forty go in a row, counted from the row's first valid x. With n = 255 and row 0 the last
    // one, i = 254, lands in row 6 at hminx + 14.
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t y = row + i / 40, x = map->hminx[y] + i % 40;
      ASSERT_TRUE(Create_spec(x, y, spec_oil, -1)) << i;
      dep_.push_back({x, y});
    }
  }
  // Pairs are kept as x, y while hexes is indexed row first, hence second before first.
  thex& dep(std::size_t k) { return hexes[dep_.at(k).second][dep_.at(k).first]; }
  static std::vector<tspec> table() {
    // Copies all maxspecs places, the empty ones too, so that a comparison also catches writes
    // behind nspecs.
    std::vector<tspec> r;
    for (std::int32_t i = 1; i <= maxspecs; ++i) r.push_back(specs[i]);
    return r;
  }

  zarn_testing::TestWorld world_{{.width = 40, .height = 30, .movement = false, .running = false}};
  std::vector<std::pair<std::int32_t, std::int32_t>> dep_;
};

TEST_F(Charges, TimedChargesTakeOneHexEachWhileRemoteOnesShareIt) {
  // Side 3 sees through fog 5, so the charge it lays is visible to entry 5 and to entry 0, and to
  // no other.
  side_fog[3] = 5;
  EXPECT_EQ(place_new_mine(4, 5, 3, -20), 1);
  EXPECT_EQ(place_new_mine(4, 5, 2, -40), 0);  // a running fuse already lies there
  ASSERT_EQ(nspecs, 1);
  EXPECT_EQ(specs[1].hx, 4);
  EXPECT_EQ(specs[1].hy, 5);
  EXPECT_EQ(specs[1].typ, -20);
  EXPECT_EQ(specs[1].miner, 3);
  for (std::int32_t f = 0; f <= 8; ++f) EXPECT_EQ(specs[1].videt[f], f == 0 || f == 5) << f;

  EXPECT_EQ(place_new_remote_mine(4, 5, 3), 1);
  EXPECT_EQ(place_new_remote_mine(4, 5, 3), 1);
  EXPECT_EQ(place_new_mine(4, 5, 3, -10), 0);  // the scan passes the remote charges to the timed one
  EXPECT_EQ(place_new_mine(6, 5, 3, -10), 1);
  ASSERT_EQ(nspecs, 4);
  EXPECT_EQ(specs[2].typ, charge_remote);
  // Four placements, each put in front, give -10, remote, remote, -20.
  EXPECT_EQ(specs[4].typ, -20);  // oldest last
}

TEST_F(Charges, HumanOwnsOneRemoteChargeWhoseIndexFollowsTheTable) {
  TKQHuman* sapper = make(7, 8, 2);
  TKQHuman* other = make(9, 8, 2);
  poloz_odpalovanou_minu(*sapper);
  ASSERT_EQ(nspecs, 1);
  EXPECT_EQ(sapper->charge, 1);
  EXPECT_EQ(specs[1].typ, charge_remote);
  EXPECT_EQ(specs[1].miner, sapper->cislo);

  poloz_minu(*other);
  ASSERT_EQ(nspecs, 2);
  EXPECT_EQ(specs[1].typ, charge_fuse);
  EXPECT_EQ(specs[1].miner, other->cislo);
  // The new charge took place 1 and pushed the remote one to 2; the sapper's index must move with
  // it or he would fire someone else's charge.
  EXPECT_EQ(sapper->charge, 2);
  EXPECT_EQ(specs[2].miner, sapper->cislo);
  EXPECT_EQ(other->charge, 0);

  // He still holds charge 2, so a second remote one is refused: an exception with the checks on,
  // no change with them off.
  EXPECT_THROW(poloz_odpalovanou_minu(*sapper), foundation::Exception);
  {
    WithoutAssertions release;
    poloz_odpalovanou_minu(*sapper);
  }
  EXPECT_EQ(nspecs, 2);
  EXPECT_EQ(sapper->charge, 2);

  poloz_minu(*other);  // the same hex again: refused, miner untouched
  EXPECT_EQ(nspecs, 2);
  EXPECT_EQ(specs[1].miner, other->cislo);
}

TEST_F(Charges, RemovalMovesLaterEntriesAndOwnersForward) {
  TKQHuman* sapper = make(1, 1, 1);
  TKQHuman* second = make(3, 1, 1);
  poloz_odpalovanou_minu(*sapper);
  ASSERT_EQ(place_new_mine(5, 1, 1, -50), 1);
  ASSERT_EQ(place_new_mine(6, 1, 1, -60), 1);
  ASSERT_EQ(sapper->charge, 3);

  // The table was -60, -50, remote. Taking out the first moves the others up one, and the freed
  // last place must be blank again.
  zrus_minu(1);
  ASSERT_EQ(nspecs, 2);
  EXPECT_EQ(specs[1].typ, -50);
  EXPECT_EQ(specs[2].typ, charge_remote);
  EXPECT_EQ(specs[3], tspec{});
  EXPECT_EQ(sapper->charge, 2);

  // Now the order is second's charge, -50, sapper's charge. Removing the last clears its owner's
  // index and leaves the entries in front of it alone.
  poloz_odpalovanou_minu(*second);
  ASSERT_EQ(sapper->charge, 3);
  zrus_minu(sapper->charge);
  EXPECT_EQ(sapper->charge, 0);
  EXPECT_EQ(second->charge, 1);
  ASSERT_EQ(nspecs, 2);
  EXPECT_EQ(specs[2].typ, -50);
}

TEST_F(Charges, RemovingWhatIsNoChargeChangesNothing) {
  ASSERT_EQ(place_new_mine(5, 1, 1, -50), 1);
  deposits(1);
  const auto before = table();
  // Place 2 holds a deposit, 3 is empty, and 0, -1 and 401 lie outside the 400 places.
  for (std::int32_t j : {0, -1, 2, 3, 401}) {
    EXPECT_THROW(zrus_minu(j), foundation::Exception) << j;
    WithoutAssertions release;
    zrus_minu(j);
    EXPECT_EQ(table(), before) << j;
    EXPECT_EQ(nspecs, 2) << j;
  }
}

TEST_F(Charges, DepositMarksFollowTheChargesInFrontOfThem) {
  ASSERT_EQ(place_new_mine(2, 2, 1, -30), 1);
  deposits(4);  // charges survive the markers being rebuilt
  ASSERT_EQ(nspecs, 5);
  EXPECT_EQ(specs[1].typ, -30);
  EXPECT_EQ(dep(3).spec, 5);

  // Entries are now the charge at 1, the deposits at 2 to 5 and this marker at 6, on the hex of
  // the deposit at 3.
  tspec& marker = specs[++nspecs];  // a status marker over the second deposit
  marker.hx = dep_[1].first;
  marker.hy = dep_[1].second;
  marker.typ = spec_PowerZero;

  ASSERT_EQ(place_new_remote_mine(dep_[3].first, dep_[3].second, 1), 1);  // on the deposit's own hex
  EXPECT_EQ(dep(3).spec, 6);
  EXPECT_EQ(dep(0).spec, 3);
  EXPECT_EQ(dep(1).spec, 4) << "the marker behind it must not take the hex";
  // Drops the marker added by hand: two charges and four deposits remain out of seven entries.
  view_blackouts();
  EXPECT_EQ(nspecs, 6);

  zrus_minu(1);
  EXPECT_EQ(dep(3).spec, 5);
  EXPECT_EQ(dep(0).spec, 2);
  EXPECT_EQ(hexes[2][2].spec, 0);  // charges leave their hexes alone

  Destroy_source(dep_[0].first, dep_[0].second, spec_oil);
  EXPECT_EQ(dep(3).spec, 4);
  EXPECT_EQ(specs[1].typ, -30);
}

TEST_F(Charges, DepositBeyondTheHexByteIsMarkedAgainOnceItMovesBack) {
  // A hex keeps its entry number in one byte. The charge pushes the last deposit from 255 to 256,
  // which does not fit, so its hex reads 0 until the removal brings it back to 255.
  deposits(255, 0);
  ASSERT_EQ(dep(254).spec, 255);
  ASSERT_EQ(place_new_mine(39, 29, 1, -5), 1);
  EXPECT_EQ(dep(254).spec, 0);
  EXPECT_EQ(dep(253).spec, 255);
  zrus_minu(1);
  EXPECT_EQ(dep(254).spec, 255);
  EXPECT_EQ(dep(253).spec, 254);
}

TEST_F(Charges, FullTableRefusesChargesUntouched) {
  deposits(399, 0);
  ASSERT_EQ(place_new_mine(39, 29, 1, -5), 1);  // the 400th place
  ASSERT_EQ(nspecs, maxspecs);
  EXPECT_EQ(specs[maxspecs].typ, spec_oil);
  TKQHuman* sapper = make(38, 29, 1);
  const auto before = table();
  // The hexes are compared as well, since a refusal that came after the shifting had begun would
  // already have changed their marks.
  const std::vector<thex> hexes_before = map->hex_store;

  EXPECT_THROW(place_new_mine(1, 29, 1, -5), foundation::Exception);
  EXPECT_THROW(place_new_remote_mine(1, 29, 1), foundation::Exception);
  {
    WithoutAssertions release;
    EXPECT_EQ(place_new_mine(1, 29, 1, -5), 0);
    EXPECT_EQ(place_new_remote_mine(1, 29, 1), 0);
    poloz_odpalovanou_minu(*sapper);
  }
  EXPECT_EQ(sapper->charge, 0);
  EXPECT_EQ(nspecs, maxspecs);
  EXPECT_EQ(table(), before);
  EXPECT_TRUE(map->hex_store == hexes_before);
}

TEST_F(Charges, TickCountsFusesAndSetsOffChargesAtZero) {
  TKQVehicle* layer = make<TKQVehicle>(10, 10, 2);
  TKQHuman* sapper = make(12, 10, 2);
  sapper->povolani = 1;
  deposits(1);
  poloz_odpalovanou_minu(*sapper);
  ASSERT_EQ(place_new_mine(10, 10, 2, -2), 1);
  // place_new_mine stored the side here; the attack looks up its attacker by unit number, so the
  // layer's number is set by hand.
  specs[1].miner = layer->cislo;
  Mine_Damage = {{600, 700, 800}};

  // The fuse goes from -2 to -1 to 0 in two running ticks, and the charge explodes in the tick
  // that finds it at 0. While stop_action is set nothing is counted.
  zpracuj_miny();
  EXPECT_EQ(specs[1].typ, -1);
  EXPECT_EQ(specs[2].typ, charge_remote);
  EXPECT_EQ(specs[3].typ, spec_oil);  // the walk ends at the deposit
  stop_action = true;
  zpracuj_miny();
  EXPECT_EQ(specs[1].typ, -1);
  stop_action = false;
  zpracuj_miny();
  EXPECT_EQ(specs[1].typ, 0);
  EXPECT_TRUE(attacks().empty());

  std::int32_t xn = 0, yn = 0;
  hex_to_node(10, 10, xn, yn);
  // Sets the four low bits, which the explosion must clear.
  nodes[yn][xn].trava1 = 0x0F;
  tick = 40;
  zpracuj_miny();
  ASSERT_EQ(attacks().size(), 1u);
  const tutok& e = *attacks()[0];
  EXPECT_EQ(e.cas, 41);  // due in the next tick
  EXPECT_EQ(e.typ, attack_mine);
  EXPECT_EQ(e.odkoho, layer);
  EXPECT_EQ(e.sila, (tdamage{{600, 700, 800}}));
  EXPECT_EQ(e.xh, 10);
  EXPECT_EQ(e.yh, 10);
  EXPECT_EQ(e.sm, 6);
  EXPECT_EQ(nodes[yn][xn].trava1 & 15, 0) << "the grass torn out where it went off";
  ASSERT_EQ(nspecs, 2);
  EXPECT_EQ(sapper->charge, 1);
  EXPECT_EQ(dep(0).spec, 2);

  // Setting the type to 0 is all that firing takes; the next tick treats it like a fuse that has
  // run out.
  specs[sapper->charge].typ = 0;  // fired by its owner
  zpracuj_miny();
  ASSERT_EQ(attacks().size(), 2u);
  EXPECT_EQ(attacks()[1]->odkoho, sapper);
  EXPECT_EQ(sapper->charge, 0);
  EXPECT_EQ(nspecs, 1);
  EXPECT_EQ(dep(0).spec, 1);
  Mine_Damage = {{1000, 1000, 1000}};
}

TEST_F(Charges, EntryMovingIntoAnExplodedPlaceWaitsForTheNextTick) {
  ASSERT_EQ(place_new_mine(1, 1, 1, -3), 1);
  ASSERT_EQ(place_new_mine(2, 1, 1, 0), 1);
  ASSERT_EQ(place_new_mine(3, 1, 1, 0), 1);
  specs[1].miner = specs[2].miner = 0;  // no layer: no attacker
  // The table is (3,1) at 0, (2,1) at 0, (1,1) at -3. The first explodes and the rest move up, but
  // the walk goes on with place 2, so (2,1), now in place 1, is passed over while (1,1) counts to
  // -2.
  zpracuj_miny();
  ASSERT_EQ(attacks().size(), 1u);
  EXPECT_EQ(attacks()[0]->xh, 3);
  EXPECT_EQ(attacks()[0]->odkoho, nullptr);
  ASSERT_EQ(nspecs, 2);
  EXPECT_EQ(specs[1].typ, 0);   // the charge from (2, 1), not looked at
  EXPECT_EQ(specs[2].typ, -2);  // counted on
  zpracuj_miny();
  ASSERT_EQ(attacks().size(), 2u);
  EXPECT_EQ(attacks()[1]->xh, 2);
}

TEST_F(Charges, BrokenFuseFailsTheCheckAndStays) {
  ASSERT_EQ(place_new_mine(1, 1, 1, -102), 1);
  // The failed check leaves the charge neither counted nor removed, so once its type is set to 0
  // it still goes off normally.
  EXPECT_THROW(zpracuj_miny(), foundation::Exception);
  {
    WithoutAssertions release;
    zpracuj_miny();
  }
  EXPECT_EQ(specs[1].typ, -102);
  EXPECT_EQ(nspecs, 1);
  specs[1].typ = 0;
  zpracuj_miny();
  EXPECT_EQ(nspecs, 0);
  EXPECT_EQ(attacks().size(), 1u);
}

}  // namespace
