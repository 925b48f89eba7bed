// The attitudes family of built-ins (attitudes between the sides, allied
// victory, the gradual and the immediate move of the view) run by mission
// scripts through the scripting rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "script/tests/velm_cases.h"
#include "testing/velm_rig.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using zarn_testing::VelmRig;
using namespace world;

using Case = zarn_testing::VelmCase;
using zarn_testing::expect_values;


// Matches a recorded call by its full text, so an entry that differs in a single character is not
// counted.
std::int32_t count(const std::vector<std::string>& calls, const std::string& call) {
  return std::int32_t(std::count(calls.begin(), calls.end(), call));
}

// Units are numbered in the order of these lines, as the numbers at the right show. Units 1 and 2
// share hex 10,4, so the driver starts inside the vehicle; tests below use unit 1 as one that
// exists but cannot be centred on. Unit 4 is the only one of side 2.
const VelmRig::Setup kWorld{.world = {.width = 60, .height = 40, .seed = 5, .relief = 0},
                            .units = "human 1 at 10,4 class 1\n"                                   // 1 driver
                                     "vehicle 1 at 10,4 chassis 1 engine 2 control 1 weapon 3\n"   // 2
                                     "human 1 at 20,10 class 1\n"                                  // 3
                                     "human 2 at 31,17 class 1\n"};                                // 4

// The entries set up first make the refusals and the one-way write visible. attitudes[2][1] starts
// as friend, so reading 1 after SetAttitude(1, 2, 2, false) shows that the reverse direction was
// left alone. Sides 5 and 7 start as friends both ways, so the 1,1 after the values 256 and -1
// shows that neither call wrote anything. A refused call returns 0, and reading a side outside
// 0..8 gives 0 too.
TEST(VelmAttitudes, SetAndReadBetweenTheNineSides) {
  VelmRig rig(kWorld);
  attitudes[2][1] = attitude_friend;
  attitudes[5][7] = attitudes[7][5] = attitude_friend;
  expect_values(rig, {
      {"[SetAttitude(1, 2, 2, false), GetAttitude(1, 2), GetAttitude(2, 1)]", "[1,2,1]"},  // one way only
      {"[SetAttitude(3, 4, 1, true), GetAttitude(3, 4), GetAttitude(4, 3)]", "[1,1,1]"},
      {"[SetAttitude(0, 9, 1, true), SetAttitude(-1, 0, 1, false), GetAttitude(0, 9), GetAttitude(9, 0)]",
       "[0,0,0,0]"},
      {"[SetAttitude(5, 6, 7, false), GetAttitude(5, 6)]", "[1,7]"},  // not checked against 0..2
      {"[SetAttitude(5, 7, 256, false), SetAttitude(5, 7, -1, true), GetAttitude(5, 7), GetAttitude(7, 5)]",
       "[0,0,1,1]"},  // does not fit the table's byte
      {"[SetAttitude(8, 0, 255, false), GetAttitude(8, 0), GetAttitude(-3, 2)]", "[1,255,0]"},
  });
  // Reads the table directly, first index the side that holds the attitude, second the side it is
  // held towards.
  EXPECT_EQ(attitudes[1][2], attitude_enemy);
  EXPECT_EQ(attitudes[2][1], attitude_friend);
  EXPECT_EQ(attitudes[5][7], attitude_friend);
  // The diplomacy table hears of every direction written: 1 + 2 + 1 + 1.
  EXPECT_EQ(count(rig.calls(), "Diplomacy_SetState"), 5);
}

// All expressions run in one rig, so each starts from the attitudes the last one left. Unit 4
// matches one of the three conditions at first, none once the value is 7, and f_enemy again after
// the value is put back to 2.
TEST(VelmAttitudes, AValueOutsideTheThreeMatchesNoAttitudeCondition) {
  VelmRig rig(kWorld);
  const std::string of_side_2 = "FilterAllUnits([f_and, [f_side, 2], [f_or, [f_enemy, 1], [f_ally, 1], [f_neutral, 1]]])";
  expect_values(rig, {
      {of_side_2, "[4]"},
      {"[SetAttitude(1, 2, 7, false), " + of_side_2 + "]", "[1,[]]"},
      {"[SetAttitude(1, 2, 2, false), FilterAllUnits([f_enemy, 1])]", "[1,[4]]"},
  });
}

TEST(VelmAttitudes, AlliedVictoryPerSide) {
  VelmRig rig(kWorld);
  // The array is a global, so it is cleared here to make the 0 read for side 4 certain.
  allied_victory.fill(false);
  expect_values(rig, {
      {"[SetAlliedVictory(3, true), GetAlliedVictory(3), GetAlliedVictory(4)]", "[1,1,0]"},
      {"[SetAlliedVictory(3, false), GetAlliedVictory(3)]", "[1,0]"},
      {"[SetAlliedVictory(9, true), SetAlliedVictory(-1, true), GetAlliedVictory(9), GetAlliedVictory(-1)]",
       "[0,0,0,0]"},
      {"[SetAlliedVictory(0, true), GetAlliedVictory(0)]", "[1,1]"},
  });
  EXPECT_TRUE(allied_victory[0]);
  EXPECT_FALSE(allied_victory[3]);
}

// ---- Camera -------------------------------------------------------------------------------

TEST(VelmCamera, AGradualMoveIsRequestedForAValidHex) {
  // One call, its script result and the centring it should leave pending; -1 in both fields stands
  // for none.
  struct Move {
    std::string call;
    std::string result;
    std::int32_t x, y;  // the pending centring afterwards
  };
  // Unit numbers that do not exist and units inside a vehicle are passed over, and the call fails
  // only when nothing is left. In [1, 3, 99, 0] just unit 3 counts, which gives 20,10.
  const std::vector<Move> cases = {
      {"CenterOnXY(30, 20)", "1", 30, 20},
      {"CenterOnXY(-1, 20)", "0", -1, -1},
      {"CenterOnXY(30, 400)", "0", -1, -1},
      {"CenterOnUnits([3, 4])", "1", 25, 13},   // (20 + 31) div 2, (10 + 17) div 2
      {"CenterOnUnits([1, 3, 99, 0])", "1", 20, 10},  // the driver sits in the vehicle
      {"CenterOnUnits([2, 3])", "1", 15, 7},    // the vehicle counts
      {"CenterOnUnits([])", "0", -1, -1},
      {"CenterOnUnits([1])", "0", -1, -1},
      {"CenterOnUnits([99, 20001, -4])", "0", -1, -1},
  };
  // Each case gets a new rig, so a centring requested by one case cannot be mistaken for the
  // result of the next.
  for (const Move& c : cases) {
    VelmRig rig(kWorld);
    const tmapviewrect before = mvr;
    expect_values(rig, {{c.call, c.result}});
    EXPECT_EQ(center_on_x, c.x) << c.call;
    EXPECT_EQ(center_on_y, c.y) << c.call;
    EXPECT_EQ(count(rig.calls(), "center_counter_reset"), c.result == "1" ? 1 : 0) << c.call;
    EXPECT_EQ(mvr.x, before.x) << c.call;  // the view itself waits for the frames
    EXPECT_EQ(mvr.y, before.y) << c.call;
  }
}

TEST(VelmCamera, AMoveAtOnceCentresTheViewInsideTheMap) {
  struct Jump {
    std::string call;
    std::string result;
    std::int32_t hx, hy;  // the hex in the middle; -1 when the view stays
  };
  const std::vector<Jump> cases = {
      {"CenterNowOnXY(30, 20)", "1", 30, 20},
      {"CenterNowOnXY(30, -2)", "0", -1, -1},
      {"CenterNowOnUnits([3, 4])", "1", 25, 13},
      {"CenterNowOnUnits([1])", "0", -1, -1},
      {"CenterNowOnUnits([])", "0", -1, -1},
  };
  for (const Jump& c : cases) {
    VelmRig rig(kWorld);
    // A view of fixed size at a normalized position is the starting point, so a refused call can
    // be checked by plain equality with the copy taken next.
    mvr.dx = mvr.idx = 320;
    mvr.dy = mvr.idy = 240;
    mvr.x = mvr.y = 0;
    NormalizeMvrXY();
    const tmapviewrect before = mvr;
    center_on_x = center_on_y = -1;
    expect_values(rig, {{c.call, c.result}});
    EXPECT_EQ(center_on_x, -1) << c.call;  // no gradual move left pending
    EXPECT_EQ(center_on_y, -1) << c.call;
    if (c.hx < 0) {
      EXPECT_EQ(mvr.x, before.x) << c.call;
      EXPECT_EQ(mvr.y, before.y) << c.call;
      continue;
    }
    std::int32_t px = 0, py = 0;
    hex_coordinates(c.hx, c.hy, px, py);
    // The view's corner is kept on even pixels, as the checks below show, so the middle may miss
    // the hex by one pixel.
    EXPECT_LE(std::abs(mvr.x + mvr.dx / 2 - px), 1) << c.call;
    EXPECT_LE(std::abs(mvr.y + mvr.dy / 2 - py), 1) << c.call;
    EXPECT_EQ(mvr.x % 2, 0) << c.call;
    EXPECT_EQ(mvr.y % 2, 0) << c.call;
  }
}

TEST(VelmCamera, AMoveAtOnceNearTheEdgeStaysInTheScrollableMap) {
  VelmRig rig(kWorld);
  mvr.dx = mvr.idx = 320;
  mvr.dy = mvr.idy = 240;
  // Centring on a hex this near the corner would push the view past the left and top edges, so it
  // is expected to stop exactly on them.
  expect_values(rig, {{"CenterNowOnXY(1, 1)", "1"}});
  const TRect& r = map->scrollable_rect;
  EXPECT_EQ(mvr.x, r.Left);
  EXPECT_EQ(mvr.y, r.Top);
  EXPECT_LE(mvr.x + mvr.idx, r.Right);
  EXPECT_LE(mvr.y + mvr.idy, r.Bottom);
}

TEST(VelmCamera, AMoveAtOnceCancelsThePendingGradualMove) {
  {
    // The inner block ends this rig before the second one is built, as both work on the same
    // global view and pending centring.
    VelmRig rig(kWorld);
    expect_values(rig, {{"[CenterOnXY(50, 30), CenterNowOnUnits([4])]", "[1,1]"}});
    EXPECT_EQ(center_on_x, -1);
    EXPECT_EQ(center_on_y, -1);
  }
  VelmRig rig(kWorld);
  expect_values(rig, {{"[CenterOnXY(50, 30), CenterNowOnUnits([1])]", "[1,0]"}});  // a failed jump leaves it
  EXPECT_EQ(center_on_x, 50);
  EXPECT_EQ(center_on_y, 30);
}

}  // namespace
