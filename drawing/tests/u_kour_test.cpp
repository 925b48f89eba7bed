// The smoke ring of a vehicle: puffs wait, are born near the vehicle, rise
// and drift with the wind, age and vanish; a full ring or no delay range
// puts births off.
#include <gtest/gtest.h>

#include <cstdint>

#include "drawing/u_kour.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "world/udatstr_units.h"
#include "world/uwind.h"

namespace drawing {
namespace {

class Smoke : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::init_rand(5);
    v.draw_x = 300;
    v.draw_y = 200;
    simulation::tick = 0;
  }
  void TearDown() override {
    simulation::tick = 0;
    world::sila_vetru = 0;
  }
  // The ring's step at game tick t.
  void step(std::int32_t t) {
    simulation::tick = t;
    kour_vozidla(v);
  }
  world::TKQVehicle v;
};

TEST_F(Smoke, AWaitingPuffIsBornNearTheVehicleAndQueuesTheNext) {
  init_kour_vozidla(&v, 1, 3);
  ASSERT_EQ(kour_count(v.kour), 1);
  EXPECT_EQ(v.kour.prvky[0].anim, -1);
  EXPECT_EQ(v.kour.rand1, 3);
  EXPECT_EQ(v.kour.rand2, 6);
  step(4);
  EXPECT_EQ(v.kour.prvky[0].anim, 0);
  step(8);
  const world::tkourprvek& p = v.kour.prvky[0];
  EXPECT_EQ(p.anim, 1);
  EXPECT_LT(std::abs(p.xr - 30000), 120);
  EXPECT_LT(std::abs(p.yr - 19600), 25);
  EXPECT_TRUE(p.typ == 2 || p.typ == 3);
  ASSERT_EQ(kour_count(v.kour), 2);
  // Queued 3 to 6 steps off, and aged once already: the walk visits it too.
  const std::int32_t wait = v.kour.prvky[1].anim;
  EXPECT_LE(wait, -2);
  EXPECT_GE(wait, -5);

  // Three ticks of four it rises and drifts with the wind.
  world::sila_vetru = 10;
  const world::tkourprvek before = p;
  step(9);
  EXPECT_EQ(p.xr, before.xr + before.vxr + 20);
  EXPECT_EQ(p.yr, before.yr + before.vyr - 70);
  EXPECT_EQ(p.anim, 1);
  EXPECT_EQ(v.kour.prvky[1].anim, wait) << "a waiting puff does not age between the fourth ticks";

  // Past the age limit the oldest puff goes.
  step(12);
  step(16);
  EXPECT_EQ(p.anim, 3);
  step(20);
  EXPECT_EQ(v.kour.begi, 1);
}

TEST_F(Smoke, ADensityChangeStartsTheSmokeOfAVehicleMadeWithoutIt) {
  init_kour_vozidla(&v, 0, 12);
  EXPECT_EQ(kour_count(v.kour), 0);
  for (std::int32_t t = 1; t <= 20; ++t) step(t);
  EXPECT_EQ(kour_count(v.kour), 0);
  change_kour_vozidla(v, 0);
  EXPECT_EQ(kour_count(v.kour), 0);
  change_kour_vozidla(v, 4);
  ASSERT_EQ(kour_count(v.kour), 1);
  EXPECT_EQ(v.kour.prvky[0].anim, 0);
  EXPECT_EQ(v.kour.rand1, 6);
  EXPECT_EQ(v.kour.rand2, 12);
  change_kour_vozidla(v, 1);
  EXPECT_EQ(kour_count(v.kour), 1) << "only an empty ring gets a puff";
  EXPECT_EQ(v.kour.rand1, 3);
  EXPECT_EQ(v.kour.rand2, 3);
  step(24);
  EXPECT_EQ(kour_count(v.kour), 2) << "born at once, the next one queued";
}

// No delay range (density 0) or a full ring: the birth waits at age 0.
TEST_F(Smoke, BirthsWaitWithoutRoomOrDelays) {
  init_kour_vozidla(&v, 2, 12);
  change_kour_vozidla(v, 0);
  step(4);
  step(8);
  EXPECT_EQ(v.kour.prvky[0].anim, 0);
  EXPECT_EQ(kour_count(v.kour), 1);

  init_kour_vozidla(&v, 2, 12);
  for (int i = 1; i < 14; ++i) {  // the ring's other 13 places
    v.kour.prvky[v.kour.endi].anim = -100;
    v.kour.endi = std::uint8_t((v.kour.endi + 1) % 15);
  }
  ASSERT_EQ(kour_count(v.kour), 14);
  v.kour.prvky[0].anim = 0;
  step(4);
  EXPECT_EQ(v.kour.prvky[0].anim, 0);
  EXPECT_EQ(kour_count(v.kour), 14);
}

}  // namespace
}  // namespace drawing
