// The veverovo rocket: its blast rings and the explosion built-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "script/uservices.h"
#include "script/velmvalue.h"
#include "simulation/uwounds_attacks.h"
#include "testing/velm_rig.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uchecks.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit_game.h"
#include "world/umikrodata_grass.h"

namespace {

using zarn_testing::VelmRig;

TEST(VeverovoRocket, BlastRingsAreThreeHexWidthsWide) {
  struct Ring {
    std::int32_t ox, oy, ring;
  };
  const std::vector<Ring> rings = {
      {0, 0, 1},  {2, 0, 1},  {-2, 0, 1}, {0, 2, 1},  {3, 0, 2},  {5, 0, 2},  {6, 0, 3},  {-6, 0, 3},
      {0, 6, 3},  {6, 6, 3},  {9, 9, 4},  {9, 0, 4},  {9, -9, 6}, {15, 0, 6}, {0, 15, 6}, {21, 0, 8},
      {24, 0, 9}, {27, 0, 10}, {29, 0, 10}, {30, 0, 11},
  };
  for (const Ring& r : rings) EXPECT_EQ(script::rocket_ring(r.ox, r.oy), r.ring) << r.ox << "," << r.oy;
}

TEST(VeverovoRocketBuiltins, AnExplosionOffTheMapIsReported) {
  VelmRig rig;
  ASSERT_TRUE(rig.compile("starting VeverovoExplosion(-5, 3);")) << rig.error();
  rig.run(1);
  ASSERT_EQ(rig.reports().size(), 1u);
  EXPECT_NE(rig.reports()[0].find("neplatny hex pro zalozeni vybuchu"), std::string::npos) << rig.reports()[0];
}

}  // namespace
