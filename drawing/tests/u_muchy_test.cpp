// The flies: scattered over their rectangle, half of them moving each tick,
// and never far outside it.
#include <gtest/gtest.h>

#include <cstdint>

#include "drawing/u_muchy.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"

namespace drawing {
namespace {

TEST(Flies, StayAboutTheirRectangleAndMoveEveryOtherTick) {
  foundation::init_rand(9);
  muchy_init(400, 300, 200, 120);
  EXPECT_EQ(mousex, 100);
  EXPECT_EQ(mousey, 60);
  for (const tmoucha& m : mouchy) {
    EXPECT_GE(m.x, 40000);
    EXPECT_LT(m.x, 60000);
    EXPECT_GE(m.y, 30000);
    EXPECT_LT(m.y, 42000);
    EXPECT_GE(m.rychlost, 350);
    EXPECT_LT(m.rychlost, 450);
    EXPECT_EQ(m.zmatenost, m.typ == 1 ? 100 : 150);
    EXPECT_EQ(m.maxvzd, m.typ == 1 ? 150 : 50);
  }
  for (std::int32_t t = 1; t <= 4000; ++t) {
    simulation::tick = t;
    const auto before = mouchy;
    muchy_tick();
    for (std::int32_t j = 1; j <= kMouchy; ++j) {
      const bool moves = (j - t) % 2 != 0;
      const bool moved = mouchy[j].x != before[j].x || mouchy[j].y != before[j].y;
      if (!moves) {
        ASSERT_FALSE(moved) << "fly " << j << " at tick " << t;
      }
      // A fly past the margin turns back: it overshoots by one move at most.
      ASSERT_GE(mouchy[j].x, (400 - 50) * 100 - 450);
      ASSERT_LE(mouchy[j].x, (400 + 200) * 100 + 5000 + 450);
      ASSERT_GE(mouchy[j].y, (300 - 50) * 100 - 450);
      ASSERT_LE(mouchy[j].y, (300 + 120) * 100 + 5000 + 450);
    }
  }
  simulation::tick = 0;
}

}  // namespace
}  // namespace drawing
