// The scripting rig: whatever one rig's script left behind in the run time
// (flags, creation contexts, tags, script areas, the order append flag) is
// gone when the next rig starts.
#include <gtest/gtest.h>

#include <string>

#include "script/velmfunctions.h"
#include "script/velmtags.h"
#include "script/velmvariables.h"
#include "testing/velm_rig.h"
#include "world/uareasel.h"

namespace {

using zarn_testing::VelmRig;

TEST(VelmRigState, ANewRigStartsAsAMissionDoes) {
  {
    VelmRig rig;
    world::add_area("Left", world::create_selection(2, 2, 3, 3));
    ASSERT_TRUE(rig.compile("starting begin disable_prediction := true; enable_human_prediction := true;"
                            " com_queue := true; SetTag(4, 9); bc_type := 5; end;"))
        << rig.error();
    rig.run(1);
    ASSERT_FALSE(script::Prediction);
    ASSERT_TRUE(script::VELMcomqueue);
    ASSERT_EQ(script::GetTag(4), 9);
    script::VELMbc.nbase = 3;  // as a stale context would hold it
  }
  VelmRig rig;
  EXPECT_TRUE(script::Prediction);
  EXPECT_FALSE(script::HumanPrediction);
  EXPECT_FALSE(script::VELMcomqueue);
  EXPECT_EQ(script::tags, nullptr);
  EXPECT_EQ(world::nareas, 0);
  EXPECT_EQ(script::VELMbc.ntyp, 1);
  EXPECT_EQ(script::VELMbc.nbase, -1);
  ASSERT_TRUE(rig.compile("var p, q, t; starting begin p := disable_prediction; q := com_queue; t := GetTag(4); end;"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("p"), "0");
  EXPECT_EQ(rig.local("q"), "0");
  EXPECT_EQ(rig.local("t"), "0");
}

}  // namespace
