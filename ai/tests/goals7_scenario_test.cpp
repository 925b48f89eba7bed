// A large vehicle drives into a factory in a game of the real rules (the
// scenario kit): its goal is the place before the factory's front, nose
// in, and the same game gives the same checksums every time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_vehicles.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

struct Outcome {
  bool entered = false;
  std::int32_t x = 0, y = 0;  // where the vehicle began to drive in
  int smer = -1;
  std::vector<std::uint32_t> sums;
};

// A ten-hex vehicle (the rules' two-hex chassis made longer) ordered into a
// factory facing 2 from 16 hexes away.
Outcome drive_into_factory() {
  Scenario game({.width = 60, .height = 40, .seed = 3, .relief = 0});
  defvehicles.chassis[4].unit_size = 4;
  const std::vector<TKQUnit*> made = game.add(
      "building 1 at 30,20 type 4 facing 2\n"
      "vehicle 1 at 20,30 chassis 4 engine 2 control 3 weapon 3 facing 1\n");
  const TKQUnit* factory = made[0];
  TKQUnit* v = made[1];
  EXPECT_EQ(v->velikost, 4);
  game.order(5, '>', 'Q', {v->cislo}, TestWorld::on_unit(factory->cislo));
  Outcome out;
  out.entered = game.run_until(
      [&] {
        if (v->activity != act_drive_in_recycler) return false;
        out.x = v->xs;
        out.y = v->ys;
        out.smer = v->smer;
        return true;
      },
      1500);
  game.run(20);
  out.sums = game.sums();
  return out;
}

TEST(Goals7Scenario, ATenHexVehicleDrivesNoseFirstIntoAFactory) {
  const Outcome first = drive_into_factory();
  ASSERT_TRUE(first.entered) << "never drove in";
  EXPECT_EQ(first.x, 34);  // four hexes out along the factory's facing
  EXPECT_EQ(first.y, 24);
  EXPECT_EQ(first.smer, 5);  // nose to the factory
  const Outcome second = drive_into_factory();
  EXPECT_EQ(second.sums, first.sums);
}

}  // namespace
