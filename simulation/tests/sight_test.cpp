/*
 * Puts units and see areas into a small hex world and checks what the sight code leaves behind:
 * weights in jakvidet, explored bits in fog, remembered contents in bylovidet and the displayed
 * class in draw_fog. A typical test prepares terrain or tables, places a unit or registers an
 * area, reads the hexes, then takes the sight away and expects the old weights back. The world
 * lives in globals, so the Sight fixture sets the fog settings before a test and restores the
 * definition tables after it. The elevation and view step tests run without that fixture, and the
 * last test builds its own world from a scenario.
 */
#include "world/usight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "foundation/plang.h"
#include "foundation/text.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_tech.h"
#include "world/umikroactions_place.h"
#include "world/ushapes.h"

namespace {

using namespace world;
using namespace simulation;

// A recording view that, as the client's does, stores the displayed fog
// classes in the map (without noting them).
class FogView : public zarn_testing::RecordingView {
 public:
  // The tests on draw_fog rely on this store: the sight code reports a class to the view, and the
  // value reaches the map through this call.
  void sectors_set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls) override { store_zobrfog(x, y, cls); }
};

// Fixture with a flat, empty world, fog index 1 on display and short helpers for reading weights.
// Units made here belong to side 1, 2 or 3 in the main, and fog index 1 is the one whose changes
// the view is told about.
class Sight : public ::testing::Test {
 protected:
  // The codes of the exclamations raised so far.
  std::vector<std::int32_t> exclamations() const {
    // Parses the recorded call texts, whose form is "ProcessExclamation kind unit code ...". The
    // codes come out in the order in which they were raised, repeats included, so a test can
    // compare whole sequences.
    std::vector<std::int32_t> out;
    for (const std::string& c : view_.calls) {
      if (c.rfind("ProcessExclamation ", 0) != 0) continue;
      // The prefix with its trailing space is 19 characters long, so the stream starts at the
      // first number.
      std::istringstream in(c.substr(19));
      std::int32_t kind = 0, unit = 0, code = 0;
      in >> kind >> unit >> code;
      out.push_back(code);
    }
    return out;
  }
  // The discoveries written to the dialogue log.
  static std::size_t discoveries() {
    // The signed result of count_if is cast so that it compares with unsigned literals such as 1u
    // without a sign mismatch.
    return std::size_t(std::count_if(DialogsLog.begin(), DialogsLog.end(),
                                     [](const TDialogLog& e) { return e.LogType == lt_Discovery; }));
  }
  // Members are built in this order and destroyed in reverse, so the world exists before the view
  // and outlives it.
  zarn_testing::TestWorld world_{{.width = 40, .height = 30, .seed = 5, .movement = false, .running = false}};
  FogView view_;

  // Side 1 is the local side and its fog index 1 is shown. With druh_fogu at 0 the fog display is
  // on; at 2 the weights still change but draw_fog is left alone.
  void SetUp() override {
    side_fog[0] = 0;
    ktery_hrac = 1;
    ktery_fog = 1;
    druh_fogu = 0;
    InitDialogsLog();
    env_saved_ = defenviroments.enviroments[1];
    upgrade_saved_ = defupgrades[upgr_CameraRange];
    // A moved-from vector is valid but its contents are unspecified, hence the explicit clear that
    // follows. Tests then size the list themselves, starting from empty.
    buildings_saved_ = std::move(defbuildings.buildings);
    defbuildings.buildings.clear();
  }
  // Drops the areas and remembered fog objects a test left over, then puts the saved tables back,
  // since they are globals shared with whatever test runs next in the process.
  void TearDown() override {
    init_seeing();
    fogobj_reset_all();
    InitDialogsLog();
    defenviroments.enviroments[1] = env_saved_;
    defupgrades[upgr_CameraRange] = upgrade_saved_;
    defbuildings.buildings = std::move(buildings_saved_);
    druh_fogu = 2;
  }

  // Describes a unit under the number after njednotek but does not put it on the map; place_unit
  // must follow. A range of -1 gives a unit without sight, which is how the tests make pure
  // targets.
  template <class T = TKQHuman>
  T* make(std::int32_t x, std::int32_t y, std::int32_t side, std::int32_t dohled, std::uint8_t size = 1) {
    T* u = world_.blank<T>(njednotek + 1);
    u->xs = x;
    u->ys = y;
    u->strana = std::uint8_t(side);
    u->dohled = dohled;
    u->velikost = size;
    // Set by hand here, and remove_unit is not relied on to clear it: tests that recount sight
    // after a removal set it to false themselves, so that the recount leaves the unit out.
    u->placed = true;
    return u;
  }
  // Takes x before y although hexes is indexed by row first. The default fog index 1 is the
  // displayed one.
  static std::int32_t w(std::int32_t x, std::int32_t y, std::int32_t f = 1) { return hexes[y][x].jakvidet[f]; }
  // Snapshot of all nine fog indices of the whole map, for comparing the state before and after a
  // set of changes.
  static std::vector<std::array<std::int32_t, 9>> weights() {
    std::vector<std::array<std::int32_t, 9>> r;
    for (const thex& h : map->hex_store) r.push_back(h.jakvidet);
    return r;
  }
  // The result starts zeroed, so any entry that the unit's own array does not cover compares equal
  // between two snapshots.
  static std::array<std::uint8_t, 9> seen_by(const TKQUnit* u) {
    std::array<std::uint8_t, 9> r{};
    std::copy(u->kdokolikvidi.begin(), u->kdokolikvidi.end(), r.begin());
    return r;
  }
  // Looks for negative weights too, so sight taken away twice is caught as well as sight left
  // behind.
  static bool all_weights_zero() {
    for (const thex& h : map->hex_store)
      for (std::int32_t v : h.jakvidet)
        if (v != 0) return false;
    return true;
  }

  tdefenviroment env_saved_;
  tdefupgrade upgrade_saved_;
  std::vector<tdefbuilding> buildings_saved_;
};

// A ring is divided into 120 view steps, and ind1 and ind2 hold the first and last step covered by
// hex i on side sm of ring vzd. Ring vzd has 6 * vzd hexes.
TEST_F(Sight, GeometryTablesCoverEveryRing) {
  usight_start();
  EXPECT_EQ(rvzd[1][0], 86);
  EXPECT_EQ(rvzd[0][1], 86);
  // One offset outside the table is enough to give the corner entry: -3 alone would be in range,
  // but 500 is not.
  EXPECT_EQ(rvzd_of(500, -3), rvzd[100][100]);
  // Ring 1: each hex covers 20 steps.
  EXPECT_EQ(ind1[1][0][1], -9);
  // Steps -9 to 10 are 20 steps, and the next side goes on at 11 to 30. Bounds may be negative, so
  // users must reduce them modulo 120.
  EXPECT_EQ(ind2[1][0][1], 10);
  EXPECT_EQ(ind1[1][1][1], 11);
  EXPECT_EQ(ind2[1][1][1], 30);
  bool empty_from_21 = false;
  // Ring 20 has 120 hexes, one for each step. Ring 21 has 126, more than there are steps, so some
  // hexes get an empty range with the last step below the first.
  for (int vzd = 1; vzd <= 100; ++vzd)
    for (int sm = 0; sm < 6; ++sm)
      for (int i = 1; i <= vzd; ++i)
        if (ind2[vzd][sm][i] < ind1[vzd][sm][i]) {
          EXPECT_GE(vzd, 21);
          empty_from_21 = true;
        }
  EXPECT_TRUE(empty_from_21);
  // Up to ring 20 every step is covered by exactly one hex, and xind/yind
  // name hexes of the ring.
  for (int vzd = 1; vzd <= 20; ++vzd) {
    // Counts how often each step is covered. The double modulo brings negative steps into 0 to
    // 119: -9 becomes -9 + 120 = 111.
    std::array<int, 120> covered{};
    for (int sm = 0; sm < 6; ++sm)
      for (int i = 1; i <= vzd; ++i)
        for (int a = ind1[vzd][sm][i]; a <= ind2[vzd][sm][i]; ++a) ++covered[((a % 120) + 120) % 120];
    for (int a = 0; a < 120; ++a) {
      EXPECT_EQ(covered[a], 1) << "ring " << vzd << " step " << a;
      // The step must lead back to a hex at exactly the ring's distance from the centre, so xind
      // and yind agree with vzdalenost.
      EXPECT_EQ(vzdalenost(0, 0, xind[vzd][a], yind[vzd][a]), vzd) << "ring " << vzd << " step " << a;
    }
  }
}

// The sweeps' elevation without a division is the truncated, clamped
// quotient for every real distance of the tables and every height
// difference the hexes can make, and divides beyond them.
TEST(SightElevation, EqualsTheClampedQuotientOfEveryTableDistance) {
  // Fills the distance tables, which this test needs before it can read them, as it has no
  // fixture.
  usight_start();
  // Many offsets share a distance, and the set keeps each pair of distance and reciprocal once,
  // which shortens the check below. The offset 0,0 is left out because the distance serves as a
  // divisor.
  std::set<std::pair<std::uint32_t, std::uint64_t>> distances;
  for (int dx = -100; dx <= 100; ++dx)
    for (int dy = -100; dy <= 100; ++dy)
      if (dx != 0 || dy != 0) distances.insert({rvzd[dx][dy], rvzd_recip[dx][dy]});
  std::vector<std::int32_t> heights;
  for (std::int32_t a = -300; a <= 300; ++a) heights.push_back(a);
  // Heights far outside the dense range -300 to 300 cover large differences, where the result must
  // still be the clamped quotient.
  for (std::int32_t a : {1047, 1048, 1049, 5000, 2000000}) {
    heights.push_back(a);
    heights.push_back(-a);
  }
  for (const auto& [rv, recip] : distances) {
    ASSERT_GT(rv, 0u);
    for (const std::int32_t a : heights) {
      // The distance is cast to a signed type because dividing a negative height by an unsigned
      // value would wrap. With distance 86, height -1 gives -1000 / 86 = -11, truncated towards
      // zero, and height 12 gives 139, clamped to 127.
      const std::int64_t q = std::clamp<std::int64_t>(std::int64_t(a) * 1000 / std::int64_t(rv), -128, 127);
      ASSERT_EQ(elevation(a, rv, recip), q) << "a " << a << " rv " << rv;
    }
  }
}

TEST(SightElevation, ViewStepsWalkTheRangeModuloATurn) {
  // The inner loop starts at a2 = a1 - 1, an empty range that must call nothing, and goes past two
  // full turns, where steps have to be repeated. A start of -130 must be walked as step 110.
  for (int a1 = -130; a1 <= 250; a1 += 7)
    for (int a2 = a1 - 1; a2 <= a1 + 250; a2 += 3) {
      std::vector<int> walked, expected;
      for_each_view_step(a1, a2, [&](int am) { walked.push_back(am); });
      for (int a = a1; a <= a2; ++a) expected.push_back(((a % 120) + 120) % 120);
      ASSERT_EQ(walked, expected) << a1 << ".." << a2;
    }
}

// With range 6 on level ground the inner range is (6 + 1) * 2 div 3 = 4, so step 4 has 256, steps
// 5 and 6 have 1 and step 7 nothing. Standing 6 higher carries the inner range to step 5, while 5
// higher does not; standing 3 higher carries the outer range to step 7, while 2 higher does not.
TEST_F(Sight, RangeBandsFollowHeightAdvantage) {
  struct Case {
    int advantage, steps, weight;
  } cases[] = {{0, 4, 256}, {0, 5, 1}, {0, 6, 1}, {0, 7, 0}, {6, 5, 256}, {5, 5, 1}, {3, 7, 1}, {2, 7, 0}};
  for (const Case& c : cases) {
    TKQHuman* u = make(12, 15, 1, 6);
    hexes[15][12].vyska2 = std::uint8_t(c.advantage);
    place_unit(u, 1);
    EXPECT_EQ(w(12 + c.steps, 15), c.weight) << "advantage " << c.advantage << " steps " << c.steps;
    // The unit's own hex gets the full weight at any of these heights.
    EXPECT_EQ(w(12, 15), 256);
    remove_unit(u, 1);
    EXPECT_TRUE(all_weights_zero());
  }
}

// Even the unit's own hex stays unexplored with range -1, which separates a unit without sight
// from one that sees very little.
TEST_F(Sight, NoSightRangeGivesNothing) {
  TKQHuman* u = make(12, 15, 1, -1);
  place_unit(u, 1);
  EXPECT_TRUE(all_weights_zero());
  EXPECT_EQ(hexes[15][12].fog, 0);
}

TEST_F(Sight, ObstaclesShadeTheHexesBehindThem) {
  // The tree is tied to this entry by sada = 1, and the wall to building type 2 by druh = 2. The
  // building list is resized to 3 so that index 2 exists.
  defenviroments.enviroments[1].obstacle = true;
  defbuildings.buildings.resize(3);
  defbuildings.buildings[2].obstacle = true;
  tprekazka tree;
  tree.sada = 1;
  TKQBuilding wall;
  wall.druh = 2;
  thexshape one_hex{1, {{0, 0}}};
  wall.tvar = &one_hex;  // remembered in the fog as one hex
  struct Case {
    bool building;
    int ring;
    bool behind_seen;
  } cases[] = {{false, 3, false}, {false, 4, false}, {false, 1, true}, {false, 2, true}, {true, 1, false}, {true, 3, false}};
  for (const Case& c : cases) {
    thex& h = hexes[15][12 + c.ring];
    wall.xs = 12 + c.ring;
    wall.ys = 15;
    if (c.building) h.jedn = &wall; else h.prek = &tree;
    TKQHuman* u = make(12, 15, 1, 12);
    place_unit(u, 1);
    EXPECT_GT(w(12 + c.ring, 15), 0) << "the obstacle itself is seen";
    EXPECT_EQ(w(12 + c.ring + 1, 15) > 0, c.behind_seen) << "ring " << c.ring << " building " << c.building;
    EXPECT_EQ(w(12 + c.ring + 2, 15) > 0, c.behind_seen) << "ring " << c.ring << " building " << c.building;
    EXPECT_GT(w(12, 15 + c.ring + 1), 0) << "other directions stay open";
    remove_unit(u, 1);
    EXPECT_TRUE(all_weights_zero());
    // The obstacles are locals of this test, so the hexes must let go of them, and the next case
    // needs open ground. The remembered wall is dropped for the same reason.
    h.jedn = nullptr;
    h.prek = nullptr;
    fogobj_reset_all();
  }
  // one_hex is declared after wall and is destroyed before it, so the pointer is cleared while the
  // shape still exists.
  wall.tvar = nullptr;
}

// The viewer stands at height 10 behind a ridge of 12. The hex after the ridge is hidden at height
// 0 but seen once its water level is 10, so the higher surface counts and not the bottom.
TEST_F(Sight, WaterIsSightedAtItsSurface) {
  for (thex& h : map->hex_store) h.vyska2 = 10;
  hexes[15][15].vyska2 = 12;  // a ridge three hexes out
  thex& pit = hexes[15][16];
  pit.vyska2 = 0;
  TKQHuman* u = make(12, 15, 1, 9);
  place_unit(u, 1);
  EXPECT_EQ(w(16, 15), 0) << "a dry pit behind the ridge is hidden";
  // The man leaves before the ground changes and returns after it, so each placement and its
  // removal work on the same terrain.
  remove_unit(u, 1);
  pit.hladina = 10;
  place_unit(u, 1);
  EXPECT_GT(w(16, 15), 0) << "its water surface is seen";
  remove_unit(u, 1);
  EXPECT_TRUE(all_weights_zero());
}

TEST_F(Sight, WeightsAddUpAndTheDisplayFollows) {
  TKQHuman* a = make(12, 15, 1, 6);
  TKQHuman* b = make(13, 15, 1, 6);
  place_unit(a, 1);
  place_unit(b, 1);
  // Both men have the hex within their inner range of 4, at two steps and at one, so it gets 256 +
  // 256.
  EXPECT_EQ(w(14, 15), 512);
  // draw_fog keeps the low seven bits of the class: 129 is stored as 1 for a hex in sight, 130 as
  // 2 for one explored but out of sight, and 132 as 4 for one not explored.
  EXPECT_EQ(hexes[15][14].draw_fog, 129 & 127);
  remove_unit(a, 1);
  EXPECT_EQ(w(14, 15), 256);
  EXPECT_EQ(hexes[15][14].draw_fog, 129 & 127);
  remove_unit(b, 1);
  EXPECT_EQ(w(14, 15), 0);
  EXPECT_EQ(hexes[15][14].draw_fog, 130 & 127);
  EXPECT_EQ(hexes[15][14].fog, bitf[1]);
  // 0 means that the side saw the hex empty; a hex with nothing remembered holds 255 after
  // reset_fog.
  EXPECT_EQ(hexes[15][14].bylovidet[1], 0);
  // Works out the display of the whole map anew. The hex seen earlier keeps its class, and a hex
  // far outside both ranges, which had no update so far, now shows as unexplored.
  zmena_zobr_fogu();
  EXPECT_EQ(hexes[15][14].draw_fog, 130 & 127);
  EXPECT_EQ(hexes[2][20].draw_fog, 132 & 127);
}

// A hex shows as seen (class 129) when its weight rises above zero, also
// from below zero, where the new weight is less than the sight given.
TEST_F(Sight, AHexComesIntoSightFromBelowZero) {
  // From -255 the new weight is 1, and from -1 it is 255. A check for a new weight of at least 256
  // would miss both.
  for (const std::int32_t before : {0, -1, -255}) {
    hexes[15][14].jakvidet[1] = before;
    // Puts the hex under fog on display, so that class 129 can come only from the placement that
    // follows.
    store_zobrfog(14, 15, 130);
    TKQHuman* a = make(12, 15, 1, 6);
    place_unit(a, 1);
    EXPECT_EQ(w(14, 15), before + 256);
    EXPECT_EQ(hexes[15][14].draw_fog, 129 & 127) << before;
    remove_unit(a, 1);
    EXPECT_EQ(w(14, 15), before);
  }
  hexes[15][14].jakvidet[1] = 0;
}

// What a side last saw on a hex is written only while it sees the hex: a
// unit that left unseen stays remembered when the hex falls into fog.
TEST_F(Sight, TheLastSightOfAHexIsKeptWhenItFallsIntoFog) {
  TKQHuman* target = make(15, 15, 2, -1);
  place_unit(target, 0);
  TKQHuman* a = make(12, 15, 1, 6);
  place_unit(a, 1);
  ASSERT_GT(w(15, 15), 0);
  EXPECT_EQ(hexes[15][15].bylovidet[1], typ_human);
  // The target goes with 0 while the hex is still in sight, and the memory is not rewritten. When
  // the viewer leaves next, the hex is empty, yet typ_human must survive the fall into fog.
  remove_unit(target, 0);
  remove_unit(a, 1);
  EXPECT_EQ(w(15, 15), 0);
  EXPECT_EQ(hexes[15][15].bylovidet[1], typ_human) << "the man seen there last";
  place_unit(a, 1);
  EXPECT_EQ(hexes[15][15].bylovidet[1], 0) << "seen again: empty";
  remove_unit(a, 1);
}

// A unit stepping between two hexes is seen by the hex it steps to: the
// one it leaves does not count.
TEST_F(Sight, AUnitBetweenTwoHexesCountsOnlyTheOneItStepsTo) {
  // The walker stands at 15,15 and is on its way to 16,15, and the map holds it on the second hex
  // as well.
  TKQHuman* walker = make(15, 15, 1, -1);
  walker->nadvou = true;
  walker->dalsix = 16;
  walker->dalsiy = 15;
  walker->dalsismer = 1;
  walker->smerpoh = 1;
  place_unit_correctly(walker, 0);
  ASSERT_EQ(hexes[15][16].jedn, walker);
  TKQHuman* a = make(12, 15, 2, 6);
  place_unit(a, 1);
  ASSERT_GT(w(15, 15, 2), 0);
  ASSERT_GT(w(16, 15, 2), 0);
  // Both hexes are in side 2's sight, so counting the two would give 2.
  EXPECT_EQ(walker->kdokolikvidi[2], 1);
  remove_unit(a, 1);
  EXPECT_EQ(walker->kdokolikvidi[2], 0);
  remove_unit_correctly(walker, 0);
}

// At level 1 a unit is seen when the weight on its hex exceeds 1. A single viewer five steps away
// gives just 1, two such viewers give 2 and reveal it, and one at two steps gives 256 by itself.
TEST_F(Sight, StealthNeedsMoreThanItsLevelOfWeight) {
  TKQHuman* target = make(15, 15, 1, -1);
  target->viditelnost = 1;
  place_unit(target, 1);
  TKQHuman* east = make(20, 15, 2, 6);  // five hexes: the outer band
  TKQHuman* west = make(10, 15, 2, 6);
  place_unit(east, 1);
  EXPECT_EQ(w(15, 15, 2), 1);
  EXPECT_EQ(target->kdokolikvidi[2], 0);
  place_unit(west, 1);
  // The count is 1 with two viewers in range, so it does not tell how many viewers there are.
  EXPECT_EQ(target->kdokolikvidi[2], 1);
  EXPECT_EQ(hexes[15][15].bylovidet[2], typ_human);
  remove_unit(east, 1);
  // The weight has dropped from 2 back to 1, so losing one viewer hides the target although the
  // hex is still in sight.
  EXPECT_EQ(target->kdokolikvidi[2], 0);
  TKQHuman* close = make(17, 15, 2, 6);  // the inner range sees it alone
  place_unit(close, 1);
  EXPECT_EQ(target->kdokolikvidi[2], 1);
}

TEST_F(Sight, FogIndicesAreSharedAndZeroIsNeverExplored) {
  // Side 3 now looks through fog index 2, so its unit must add weight and explored bits there and
  // leave index 3 untouched.
  side_fog[3] = 2;
  TKQHuman* ally = make(12, 15, 3, 3);
  TKQHuman* nature = make(25, 15, 0, 3);
  TKQHuman* eighth = make(20, 5, 8, 3);
  place_unit(ally, 1);
  place_unit(nature, 1);
  place_unit(eighth, 1);
  EXPECT_EQ(w(12, 15, 2), 256);
  EXPECT_EQ(w(12, 15, 3), 0);
  EXPECT_EQ(hexes[15][12].fog, bitf[2]);
  EXPECT_EQ(w(25, 15, 0), 256);
  EXPECT_EQ(hexes[15][25].fog, 0) << "fog index 0 has no explored bit";
  // Index 8 takes bit 0, which is free because index 0 records no exploration.
  EXPECT_EQ(hexes[5][20].fog, 1) << "fog index 8 uses bit 0";
}

TEST_F(Sight, HiddenHexesStayHiddenUntilTheFogIsReset) {
  // A large negative weight hides the hex: 256 on top of -16384 stays below zero, so the hex is
  // neither shown nor marked explored.
  hexes[15][13].jakvidet[1] = -16384;
  TKQHuman* u = make(12, 15, 1, 6);
  place_unit(u, 1);
  EXPECT_EQ(w(13, 15), -16384 + 256);
  EXPECT_EQ(hexes[15][13].fog, 0);
  // The recount has to keep the hide while it adds up the units' sight again, so the weight is the
  // same before and after.
  reset_LOS();
  EXPECT_EQ(w(13, 15), -16384 + 256);
  EXPECT_EQ(hexes[15][13].draw_fog, 132 & 127);
  remove_unit(u, 1);
  // The recount below would otherwise meet a unit still flagged as placed after its sight was
  // taken off.
  u->placed = false;
  EXPECT_EQ(w(13, 15), -16384);
  hexes[15][14].jakvidet[1] = -16384 * 2;  // two hides collapse into one
  reset_LOS();
  EXPECT_EQ(w(14, 15), -16384);
  EXPECT_EQ(hexes[15][13].fog, 0);
  // Unlike reset_LOS this also drops the hides and the exploration. Both hidden hexes return to
  // weight 0.
  reset_fog();
  EXPECT_TRUE(all_weights_zero());
  EXPECT_EQ(hexes[15][12].fog, 0) << "exploration is forgotten";
  EXPECT_EQ(hexes[15][12].bylovidet[1], 255);
}

// The rim at three steps has the full 256, where a unit of range 3 would have an inner range of 2
// and give just 1 there.
TEST_F(Sight, TimedAreasRevealTheirDiscForTheirTime) {
  reg_see_area(2, 20, 15, 3, 50, false);
  EXPECT_EQ(w(20, 15, 2), 256);
  EXPECT_EQ(w(23, 15, 2), 256);
  EXPECT_EQ(w(24, 15, 2), 0);
  // 49 countdowns leave one to go, so the area must still be listed; the 50th takes it away
  // together with its sight.
  for (int t = 1; t < 50; ++t) see_tick();
  EXPECT_EQ(w(23, 15, 2), 256);
  ASSERT_NE(seeing, nullptr);
  see_tick();
  EXPECT_EQ(seeing, nullptr);
  EXPECT_TRUE(all_weights_zero());
}

// Areas of short and long times, permanent ones and cameras, one removed
// early: after every countdown the list holds, newest first, the areas
// whose time has not run out, each with its time left.
TEST_F(Sight, TimedAreasCountDownInListOrder) {
  // All areas lie in row 10 at different x, so x serves as the name by which the list and the
  // model are compared.
  struct Area {
    std::int32_t x, time;
  };
  // Time 0 at x = 9 and time -1 at x = 12 stand for areas without an end. The others mix times of
  // 1 to 3 with times just below, at and just above 64.
  const std::vector<Area> made = {{5, 3}, {6, 100}, {7, 3}, {8, 1}, {9, 0}, {10, 64}, {11, 63}, {12, -1}, {13, 65}, {14, 2}};
  std::vector<Area> model;  // newest first
  for (const Area& a : made) {
    reg_see_area(2, a.x, 10, 1, a.time, true);
    model.insert(model.begin(), a);
  }
  auto listed = [] {
    // Walks the real list through its next pointers, so the order is compared along with the times
    // left.
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const tsee* ps = seeing; ps != nullptr; ps = ps->next) out.emplace_back(ps->x, std::int32_t(ps->time));
    return out;
  };
  auto expected = [&] {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const Area& a : model) out.emplace_back(a.x, a.time);
    return out;
  };
  ASSERT_EQ(listed(), expected());
  // The longest time is 100, and one more countdown shows that the permanent areas stay after it.
  for (int t = 1; t <= 101; ++t) {
    if (t == 2) {
      unreg_see_area(2, 13, 10);  // a long one before its end
      std::erase_if(model, [](const Area& a) { return a.x == 13; });
    }
    if (t == 30) {
      // Made during the countdown, ending beside the older ones.
      reg_see_area(2, 15, 10, 1, 34, true);
      // Made before the countdown of t = 30, it runs out at t = 63, together with the area of time
      // 63 and one countdown before that of time 64.
      model.insert(model.begin(), {15, 34});
    }
    see_tick();
    for (Area& a : model)
      if (a.time > 0) --a.time;
    // The area at x = 9 had time 0 from the start and does not end, so it is exempt here; another
    // area at 0 has just run out.
    std::erase_if(model, [](const Area& a) { return a.time == 0 && a.x != 9; });
    ASSERT_EQ(listed(), expected()) << "after countdown " << t;
  }
  unreg_see_area(2, 9, 10);
  unreg_see_area(2, 12, 10);
  EXPECT_EQ(seeing, nullptr);
  EXPECT_TRUE(all_weights_zero());
}

TEST_F(Sight, AreasAreRemovedByPosition) {
  reg_see_area(2, 20, 15, 4, 0, true);
  reg_see_area(3, 20, 15, 4, 0, true);
  reg_see_area(2, 10, 10, 4, 0, true);
  // Side -1 gives sight to sides 1 to 8 in a single area and leaves side 0 out.
  reg_see_area(-1, 30, 20, 2, -1, true);
  EXPECT_EQ(w(20, 15, 2), 256);
  EXPECT_EQ(w(30, 20, 5), 256) << "a negative side serves every side";
  EXPECT_EQ(w(30, 20, 0), 0) << "side 0 never gets area sight";
  // Side and position must both match: side 3's area on the same hex keeps its sight.
  unreg_see_area(2, 20, 15);
  EXPECT_EQ(w(20, 15, 2), 0);
  EXPECT_EQ(w(20, 15, 3), 256);
  // With -1 the removal accepts an area of any side at that position, here the one of side 3.
  unreg_see_area(-1, 20, 15);
  EXPECT_EQ(w(20, 15, 3), 0);
  unreg_see_area(-1, 30, 20);
  unreg_see_area(2, 10, 10);
  EXPECT_EQ(seeing, nullptr);
  EXPECT_TRUE(all_weights_zero());
}

// The last argument of reg_see_area decides whether an area follows the camera range: those made
// with false go from radius 2 to 6, the one made with true stays at 2.
TEST_F(Sight, CamerasFollowTheirRangeAndTerrainChanges) {
  defupgrades[upgr_CameraRange].values[0] = 6;
  tsee* cam = reg_see_area(2, 20, 15, 2, -1, false);
  tsee* all = reg_see_area(-1, 10, 10, 2, -1, false);
  tsee* fixed = reg_see_area(2, 30, 15, 2, -1, true);
  EXPECT_EQ(w(24, 15, 2), 0);
  Update_HiddenCameras();
  EXPECT_EQ(cam->r, 6);
  EXPECT_EQ(all->r, 6);
  EXPECT_EQ(fixed->r, 2);
  // Four steps is the inner range of the new radius 6, so the weight is full where it was 0 at
  // radius 2.
  EXPECT_EQ(w(24, 15, 2), 256);
  const auto before = weights();
  // The last argument 0 takes the sight of the cameras around the hex away, and 1 gives it back. A
  // call with 0 needs its partner with 1, or the weights stay too low.
  Seeing_HiddenCameras(21, 15, 1, 0);  // the camera at distance 1
  EXPECT_EQ(w(24, 15, 2), 0);
  EXPECT_EQ(w(10, 10, 4), 256) << "cameras out of range keep their sight";
  // The first camera stands on the centre hex itself and is passed over, and the other areas lie
  // farther than five steps away, so nothing is taken here.
  Seeing_HiddenCameras(20, 15, 5, 0);  // distance 0 does not count
  Seeing_HiddenCameras(21, 15, 1, 1);
  EXPECT_EQ(weights(), before);
  unreg_see_area(-1, 20, 15);
  unreg_see_area(-1, 10, 10);
  unreg_see_area(-1, 30, 15);
  EXPECT_TRUE(all_weights_zero());
}

// A camera serving every side takes the radius of the last side it serves.
TEST_F(Sight, ACameraOfEverySideTakesTheLastSidesRange) {
  constexpr std::int32_t kTech = 5;
  defupgrades[upgr_CameraRange].values[0] = 6;
  // All three levels ask for the same technology, so a side that has it gets 9 and any other side
  // gets the basic 6.
  for (int level = 1; level <= 3; ++level) {
    defupgrades[upgr_CameraRange].values[level] = 9;
    defupgrades[upgr_CameraRange].tech[level] = kTech;
  }
  // The sides are served in order up to 8. If side 8 has the technology, 9 is written last; if
  // side 1 has it, the later sides overwrite its 9 with 6.
  for (const std::int32_t researched : {8, 1}) {
    techs[kTech][researched].res = true;
    tsee* all = reg_see_area(-1, 10, 10, 2, -1, false);
    Update_HiddenCameras();
    EXPECT_EQ(all->r, researched == 8 ? 9 : 6) << "side " << researched << " researched the range";
    unreg_see_area(-1, 10, 10);
    // Taken back so that in the second round side 1 is the sole owner of the technology.
    techs[kTech][researched].res = false;
  }
  EXPECT_TRUE(all_weights_zero());
}

// A negative radius marks an area that looks through terrain, with its size as the reach. All the
// hexes checked lie behind the rock at step one, and they still get their full or outer weight.
TEST_F(Sight, RadarAreasIgnoreTerrain) {
  hexes[15][21].vyska2 = 100;  // a wall of rock next to the centre
  reg_see_area(-1, 20, 15, -7, -1, true);
  EXPECT_EQ(w(24, 15, 1), 256) << "inner range 4";
  EXPECT_EQ(w(26, 15, 1), 1) << "outer range 7 behind the rock";
  EXPECT_EQ(w(22, 15, 1), 256);
  unreg_see_area(-1, 20, 15);
  EXPECT_TRUE(all_weights_zero());
}

// The number in a hex's spec is the index into specs, counted from 1, and videt records the find
// for one fog index. Finding takes a person with povolani 4, and a deposit of typ 2 also takes the
// technology.
TEST_F(Sight, ScientistsDiscoverDepositsOncePerFogIndex) {
  nspecs = 2;
  specs[1].hx = 14, specs[1].hy = 15, specs[1].typ = 1;
  specs[2].hx = 12, specs[2].hy = 17, specs[2].typ = 2;
  hexes[15][14].spec = 1;
  hexes[17][12].spec = 2;
  TKQHuman* sci = make(12, 15, 1, 6);
  sci->povolani = 4;
  tick = 5;
  place_unit(sci, 1);
  EXPECT_TRUE(specs[1].videt[1]);
  EXPECT_FALSE(specs[2].videt[1]) << "veverovo needs the detection technology";
  EXPECT_EQ(discoveries(), 1u);
  EXPECT_TRUE(view_.has("AddHint 30000 1 14 15")) << testing::PrintToString(view_.calls);
  EXPECT_EQ(exclamations(), std::vector<std::int32_t>{24});
  remove_unit(sci, 1);
  // The second placement sees both deposits again, but the first is already recorded for the side,
  // so only code 25 is added.
  techs[tech_VevDet][1].res = true;
  place_unit(sci, 1);
  EXPECT_TRUE(specs[2].videt[1]);
  EXPECT_EQ(exclamations(), (std::vector<std::int32_t>{24, 25})) << "the oil is not found again";
  remove_unit(sci, 1);
  TKQHuman* soldier = make(12, 15, 2, 6);
  place_unit(soldier, 1);
  EXPECT_FALSE(specs[1].videt[2]) << "only scientists detect";
  remove_unit(soldier, 1);
  EXPECT_TRUE(all_weights_zero());
}

// A deposit under a building is found when the building stands in the
// finder's fog, unless it is a mine, which stands on it.
TEST_F(Sight, ADepositUnderABuildingIsFoundUnlessAMineStandsOnIt) {
  defbuildings.buildings.resize(4);
  // The values are indexed by building type: types 1 and 2 are the mine kinds 29 and 30, type 3 is
  // another kind, and entry 0 is filler.
  const std::uint8_t kinds[] = {0, 29, 30, 1};
  for (std::size_t t = 1; t <= 3; ++t) defbuildings.buildings[t].kind = kinds[t];
  struct Case {
    std::uint8_t type, side;
    // The two mines hide the deposit even from their own side. The other building gives it away to
    // its own side but not when it belongs to side 2.
    bool found;
  } cases[] = {{1, 1, false}, {2, 1, false}, {3, 1, true}, {3, 2, false}};
  thexshape one_hex{1, {{0, 0}}};
  for (const Case& c : cases) {
    nspecs = 1;
    // Starts each case with a deposit nobody has found, as a find from the case before would stay
    // in videt.
    specs[1] = {};
    specs[1].hx = 14, specs[1].hy = 15, specs[1].typ = 1;
    hexes[15][14].spec = 1;
    TKQBuilding* b = make<TKQBuilding>(14, 15, c.side, -1);
    b->druh = c.type;
    b->tvar = &one_hex;
    place_unit(b, 0);
    TKQHuman* sci = make(12, 15, 1, 6);
    sci->povolani = 4;
    place_unit(sci, 1);
    EXPECT_EQ(specs[1].videt[1], c.found) << "building type " << int(c.type) << " of side " << int(c.side);
    remove_unit(sci, 1);
    remove_unit(b, 0);
    b->tvar = nullptr;
  }
  hexes[15][14].spec = 0;
  EXPECT_TRUE(all_weights_zero());
}

// Sight given and taken must cancel exactly for any mix of units on uneven ground, in any order,
// and the running sums must equal a full recount.
TEST_F(Sight, PlacingAndRemovingAnySetRestoresEveryWeight) {
  // The fixed seed makes the same sequence of units and heights on each run, so a failure can be
  // repeated.
  std::mt19937 rng(7);
  for (thex& h : map->hex_store) h.vyska2 = std::uint8_t(rng() % 6);
  for (int round = 0; round < 4; ++round) {
    const auto empty = weights();
    std::vector<TKQUnit*> set;
    for (int i = 0; i < 40; ++i) {
      TKQUnit* u;
      const int kind = int(rng() % 3);
      const int x = 8 + int(rng() % 30), y = 2 + int(rng() % 26);
      if (kind == 0) u = make<TKQHuman>(x, y, 1 + int(rng() % 3), int(rng() % 12) - 1);
      else u = make<TKQVehicle>(x, y, 1 + int(rng() % 3), int(rng() % 12) - 1, std::uint8_t(1 + rng() % 4));
      u->smer = std::uint8_t(rng() % 6);
      u->viditelnost = std::uint8_t(rng() % 3);
      // Units that do not fit are flagged as not placed, or the recount could include units that
      // are not on the map.
      if (can_place_unit(u)) {
        place_unit(u, 1);
        set.push_back(u);
      } else {
        u->placed = false;
      }
    }
    // Guards against a round in which most units were refused and the comparison would prove
    // little.
    ASSERT_GT(set.size(), 15u);
    // Crates are placed without sight, whatever their range, and leave so.
    std::vector<TKQUnit*> crates;
    for (int i = 0; i < 3; ++i) {
      const std::int32_t x = 8 + int(rng() % 30);
      const std::int32_t y = 2 + int(rng() % 26);
      // Ranges of 0 to 3 make some crates look as if they could see. If the recount went by the
      // range alone, its weights would exceed the running ones.
      const std::int32_t range = int(rng() % 4);
      if (!HexIsFree(x, y)) continue;
      TKQUnit* c = zarn_testing::TestWorld::crate(0, 0);
      c->velikost = 1;
      c->dohled = range;
      zarn_testing::TestWorld::place(c, x, y, 0, false);  // as Place_crate puts a crate
      crates.push_back(c);
    }
    ASSERT_FALSE(crates.empty());
    const auto full = weights();
    std::vector<std::array<std::uint8_t, 9>> seen;
    for (TKQUnit* u : set) seen.push_back(seen_by(u));
    reset_LOS();
    EXPECT_EQ(weights(), full) << "a recount gives the incremental weights";
    for (std::size_t i = 0; i < set.size(); ++i)
      EXPECT_EQ(seen_by(set[i]), seen[i]) << "unit " << i;
    // Units leave in another order than they came, since the weights are plain sums and must not
    // depend on it.
    std::shuffle(set.begin(), set.end(), rng);
    for (TKQUnit* u : set) remove_unit(u, 1);
    for (TKQUnit* c : crates) destroy_crates(c);
    EXPECT_EQ(weights(), empty);
    // The next round recounts again and must not pick up the units of this one.
    for (TKQUnit* u : set) u->placed = false;
  }
}

// Positions off the map, fog indices outside 0 to 8 and radii near the integer limit must neither
// fail nor leave any weight behind.
TEST_F(Sight, OffMapAndHugeInputsStayInBounds) {
  TKQHuman* far = make(-50, 900, 1, 2000000000);
  place_unit(far, 1);
  remove_unit(far, 1);
  TKQHuman* edge = make(1, 0, 1, 2000000000);  // first hex of the first row
  place_unit(edge, 1);
  remove_unit(edge, 1);
  reg_see_area(-1, 0, 0, 2000000000, 3, false);
  reg_see_area(-1, 5, 5, -2000000000, -1, false);
  spocti_dohled(nullptr, 10, 10, 3, 3, 9, 1, 1, 0);
  do_seeing(10, 10, 2, -1, 1);
  zmen_fog(10, 10, 12, 1);
  reveal_fog(9, 10, 10);
  // Three countdowns end the first huge area, made with time 3. The other has time -1 and must be
  // removed by its position.
  for (int t = 0; t < 3; ++t) see_tick();
  unreg_see_area(-1, 5, 5);
  EXPECT_EQ(seeing, nullptr);
  EXPECT_TRUE(all_weights_zero());
}

// A disc of do_seeing gives every hex of the map within its radius the
// weight (and nothing else any), and on display shows the hexes coming
// into sight and falling back under fog in ring order: the centre, then
// ring after ring as for_each_ring_hex walks them; for centres inside,
// at the edges and off the map, radii within the ring table and beyond.
TEST_F(Sight, DiscsGiveTheirRadiusInRingOrder) {
  // Records the display calls in order and stores the class as well, just as FogView does. A fresh
  // one is made for each case.
  struct Shown : zarn_testing::RecordingView {
    std::vector<std::tuple<std::int32_t, std::int32_t, std::uint8_t>> shown;
    void sectors_set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls) override {
      shown.emplace_back(x, y, cls);
      store_zobrfog(x, y, cls);
    }
  };
  struct Case {
    std::int32_t x, y, r;
  };
  const std::vector<Case> cases = {{20, 15, 0},  {20, 15, 1},  {20, 15, 4},   {1, 0, 3},    {39, 29, 7},
                                   {-3, 12, 5},  {20, 40, 12}, {12, 9, 40},   {5, 25, 100}, {30, 4, 101},
                                   {20, 15, 150}, {-60, -60, 100}};
  for (const Case& c : cases) {
    Shown view;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::uint8_t>> order;
    // Hexes off the map are skipped without disturbing the order of the rest, so a centre outside
    // the map still gives a well-defined list.
    const auto listed = [&](std::int32_t x, std::int32_t y) {
      if (valid_hex(x, y)) order.emplace_back(x, y, 129);
    };
    listed(c.x, c.y);
    for (std::int32_t j = 1; j <= c.r; ++j)
      for_each_ring_hex(c.x, c.y, j, [&](std::int32_t x, std::int32_t y) { listed(x, y); });
    do_seeing(c.x, c.y, c.r, 1, 256);
    // Covers the whole map, so weight outside the disc is caught as well as gaps inside it.
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
        ASSERT_EQ(w(x, y), vzdalenost(c.x, c.y, x, y) <= c.r ? 256 : 0)
            << "disc " << c.x << "," << c.y << " r " << c.r << " hex " << x << "," << y;
    EXPECT_EQ(view.shown, order) << "disc " << c.x << "," << c.y << " r " << c.r;
    view.shown.clear();
    // Leaving sight must report the same hexes in the same order, now with class 130 for explored
    // ground under fog.
    for (auto& [x, y, cls] : order) cls = 130;
    do_seeing(c.x, c.y, c.r, 1, -256);
    EXPECT_TRUE(all_weights_zero());
    EXPECT_EQ(view.shown, order) << "disc " << c.x << "," << c.y << " r " << c.r;
  }
}

// Sets the explored bit of the given fog index and adds no weight. Index 3 is not on display, so
// draw_fog is checked only after index 1 is revealed too.
TEST_F(Sight, RevealExploresWithoutSight) {
  reveal_fog(3, 20, 15);
  EXPECT_EQ(hexes[15][20].fog, bitf[3]);
  EXPECT_TRUE(all_weights_zero());
  reveal_fog(1, 20, 15);
  EXPECT_EQ(hexes[15][20].fog, bitf[3] | bitf[1]);
  EXPECT_EQ(hexes[15][20].draw_fog, 130 & 127);
}

// trava1 is the current grass and ftrava1 the copy shown to the player. fog_trava updates the copy
// while the hex is in sight and leaves it as it was under fog.
TEST_F(Sight, GrassCopiesFreezeUnderFog) {
  usight_start();
  std::int32_t nx = 0, ny = 0;
  hex_to_node(20, 15, nx, ny);
  tnode& n = nodes[ny][nx];
  n.trava1 = 5;
  fog_trava(nx, ny);
  EXPECT_NE(n.ftrava1, 5) << "a hex in fog keeps showing the old grass";
  TKQHuman* u = make(20, 15, 1, 2);
  place_unit(u, 1);  // the hex comes into sight
  // The copy is refreshed by the hex coming into sight, without another call of fog_trava.
  EXPECT_EQ(n.ftrava1, 5);
  EXPECT_EQ(n.fobjektek & 1, 1);
  n.trava1 = 9;
  fog_trava(nx, ny);
  EXPECT_EQ(n.ftrava1, 9);
  remove_unit(u, 1);
  n.trava1 = 3;
  fog_trava(nx, ny);
  EXPECT_EQ(n.ftrava1, 9);
  // Brings the copy up to date although the hex is under fog, so the 3 that was held back appears.
  fog_trava_reset();
  EXPECT_EQ(n.ftrava1, 3);
}

}  // namespace

namespace {



TEST_F(Sight, DisplayFollowsOnlyTheShownFogIndexWhileFogIsOn) {
  TKQHuman* other = make(12, 15, 2, 3);
  place_unit(other, 1);
  // The full 130 still has its top bit, which a stored class would have lost by the mask, so the
  // value shows that nothing was written.
  EXPECT_EQ(hexes[15][12].draw_fog, 130) << "untouched: side 2 is not shown";
  remove_unit(other, 1);
  druh_fogu = 2;
  TKQHuman* mine = make(12, 15, 1, 3);
  place_unit(mine, 1);
  EXPECT_EQ(hexes[15][12].draw_fog, 130) << "fog display off";
  EXPECT_EQ(w(12, 15), 256) << "the weights are game state all the same";
  remove_unit(mine, 1);
}

// The depot, crate and enemy are placed before the spotter, so his single placement brings all
// three into sight at once.
TEST_F(Sight, BuildingsCratesAndEnemiesReportComingIntoSight) {
  TKQBuilding* depot = make<TKQBuilding>(15, 15, 3, -1);
  thexshape one_hex{1, {{0, 0}}};
  depot->tvar = &one_hex;
  TKQUnit* crate = make<TKQUnit>(14, 17, 0, -1);
  crate->FTyp = typ_unit;
  crate->CrateType = 1;
  TKQHuman* enemy = make(16, 13, 2, -1);
  enemy->health = 1000;
  place_unit(depot, 1);
  place_unit(crate, 1);
  place_unit(enemy, 1);
  fogobj_budova_upadla_do_fogu(*depot);  // remembered from an earlier look
  ASSERT_EQ(nfogobj, 1);
  TKQHuman* spotter = make(12, 15, 1, 6);
  // Clears what the earlier placements logged, so that the counts below belong to the spotter
  // alone.
  InitDialogsLog();
  view_.clear();
  place_unit(spotter, 1);
  EXPECT_EQ(nfogobj, 0) << "the depot seen again is forgotten";
  EXPECT_EQ(discoveries(), 1u) << "the crate found";
  // The nearest person of the local side who sees them tells of the crate
  // and of the enemy: the spotter himself.
  const std::string who = " " + std::to_string(spotter->cislo) + " ";
  EXPECT_TRUE(view_.has("ProcessExclamation 6" + who + "26 0 0")) << testing::PrintToString(view_.calls);
  EXPECT_TRUE(view_.has("ProcessExclamation 6" + who + "27 0 0")) << "an enemy";
  remove_unit(spotter, 1);
  // Out of sight again: the depot and the crate are remembered where they stood.
  ASSERT_EQ(nfogobj, 2);
  std::vector<std::tuple<std::uint8_t, std::int32_t, std::int32_t>> remembered;
  for (std::int32_t i = 0; i < nfogobj; ++i) remembered.push_back({fogobjs[i]->typ, fogobjs[i]->x, fogobjs[i]->y});
  // Sorted because the order in which the objects fall into fog is not part of what is checked.
  std::sort(remembered.begin(), remembered.end());
  EXPECT_EQ(remembered, (std::vector<std::tuple<std::uint8_t, std::int32_t, std::int32_t>>{
                            {fogobj_building, 15, 15}, {fogobj_crate, 14, 17}}));
  // Seen again, the crate remembered in the fog is no new find.
  InitDialogsLog();
  view_.clear();
  place_unit(spotter, 1);
  EXPECT_EQ(discoveries(), 0u) << "the remembered crate is not found again";
  EXPECT_FALSE(view_.has("ProcessExclamation 6" + who + "26 0 0")) << testing::PrintToString(view_.calls);
  remove_unit(spotter, 1);
  fogobj_reset_all();
  remove_unit(depot, 1);
  // The shape is a local of this test, while the depot belongs to the fixture's world and outlives
  // it.
  depot->tvar = nullptr;
}

// Buildings made and destroyed where a man looks: each building's sight
// counts once, as a recount gives it, and the destruction takes all of it
// back and gives the man his view again.
TEST(SightOfBuildings, CountsOnceAndLeavesWithTheBuilding) {
  zarn_testing::Scenario game({.width = 60, .height = 40, .seed = 37, .relief = 0});
  game.add("human 1 at 20,12 class 1\n");
  const auto weights = [] {
    std::vector<std::array<std::int32_t, 9>> w;
    for (const thex& h : map->hex_store) w.push_back(h.jakvidet);
    return w;
  };
  // The reference state, taken before the buildings stand. They may change the man's view as well
  // as add their own sight, and both effects must be gone at the end.
  const auto man_only = weights();
  std::vector<TKQUnit*> made = game.add("building 1 at 12,10 type 1\n"
                                        "building 1 at 26,14 type 4\n");
  const auto with_buildings = weights();
  // Recounts from nothing with the buildings in place; a building whose sight was counted twice on
  // being made would show up as a difference.
  reset_LOS();
  EXPECT_TRUE(weights() == with_buildings) << "a recount gives the weights of the placements";
  for (TKQUnit* b : made) destroy_unit(b, false);
  EXPECT_TRUE(weights() == man_only) << "only the man's sight is left";
}

}  // namespace
