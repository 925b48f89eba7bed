// The people's new-activity step is game state: a fight played with the
// client's view, its frames drawn, gives the same checksums as with the
// null view.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drawing/u_ground.h"
#include "foundation/global.h"
#include "frontend/client_view.h"
#include "frontend/game_scroll.h"
#include "testing/scenario.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uview.h"

namespace {

struct FightRun {
  std::vector<std::uint32_t> sums;
  std::int32_t stepped = 0;  // people whose new activity got its step
  std::int32_t prepared = 0;  // people the frames prepared
};

// Both runs use the same seed, map and units, so a difference in the checksums can only come from
// the view and its frames.
FightRun fight(bool client, std::int32_t ticks) {
  FightRun r;
  zarn_testing::Scenario s({.width = 50, .height = 40, .seed = 17, .relief = 0});
  const std::vector<world::TKQUnit*> units = s.add(
      "animal at 27,19 class 14\n"
      "human 1 at 22,23 class 1\n"
      "human 1 at 24,24 class 2\n"
      "human 1 at 26,24 class 1\n"
      "human 2 at 24,15 class 1\n"
      "human 2 at 26,15 class 3\n"
      "human 2 at 28,15 class 1\n");
  if (client) {
    world::mvr.dx = 256;
    world::mvr.dy = 192;
    world::mvr.x = 500;
    world::mvr.y = 250;
  }
  std::uint64_t now = 90000;
  for (std::int32_t t = 0; t < ticks; ++t) {
    s.run(1);
    // A frame is drawn on every third tick with the clock moved on by 30: tick 0 draws at 90030,
    // tick 3 at 90060, and 200 ticks give 67 frames.
    if (client && t % 3 == 0) frontend::DoDrawTick(now += 30);
    // This looks at the units after every tick, so one person can be counted many times.
    for (world::TKQUnit* u : units)
      if (u->old_c != 0 && !u->novacinnost) ++r.stepped;
  }
  // This looks once, after the last tick, so each unit counts at most once.
  for (world::TKQUnit* u : units)
    if (u->draw_rp != nullptr) ++r.prepared;
  r.sums.assign(s.sums().begin(), s.sums().end());
  return r;
}

// The run without the client comes first, before the global view is replaced. The two counts guard
// the comparison: equal checksums would prove little if no step had happened or no person had been
// drawn.
TEST(PeopleStep, ClientAndNullViewGiveTheSameChecksums) {
  const FightRun null_view = fight(false, 200);
  world::GameView& previous = world::view();
  world::set_view(&frontend::client_view());
  const bool saved565 = foundation::PixForm565;
  foundation::PixForm565 = true;
  drawing::ground_set_image_mode(true);
  const FightRun client = fight(true, 200);
  drawing::ground_set_image_mode(false);
  frontend::client_view().draw_closemap();
  foundation::PixForm565 = saved565;
  world::set_view(&previous);
  EXPECT_GT(null_view.stepped, 0) << "the step runs without a view";
  EXPECT_GT(client.prepared, 0) << "the client's frames drew the people";
  EXPECT_EQ(client.sums, null_view.sums);
}

}  // namespace
