// The wind and the torn grass are game state, the birds and the smoke only
// drawn: a fight of damaged, smoking vehicles under birds, its frames drawn
// by the client's view, gives the same checksums and the same wind as with
// the null view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "drawing/u_ground.h"
#include "drawing/u_kour.h"
#include "drawing/u_ptaci.h"
#include "foundation/global.h"
#include "frontend/client_view.h"
#include "frontend/game_scroll.h"
#include "saves/umaplooks.h"
#include "testing/scenario.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uview.h"
#include "world/uwind.h"

namespace {

struct FightRun {
  std::vector<std::uint32_t> sums;
  world::twind wind;
  std::int32_t puffs = 0;  // the most in a vehicle's smoke ring
  std::int32_t birds = 0;  // in use
};

FightRun fight(bool client) {
  FightRun r;
  saves::map_looks.eagles = {6, 50};
  zarn_testing::Scenario s({.width = 50, .height = 30, .seed = 12, .map_seed = 5, .relief = 2});
  const std::vector<world::TKQUnit*> units = s.add(
      "human 1 at 10,10 class 1\n"
      "vehicle 1 at 10,10 chassis 1 engine 1 control 1 weapon 3\n"
      "human 2 at 24,14 class 1\n"
      "vehicle 2 at 24,14 chassis 1 engine 1 control 1 weapon 3\n");
  for (world::TKQUnit* v : {units[1], units[3]}) v->health = v->maxhealth / 3;  // smoking
  s.order(2, '>', 'M', {units[1]->cislo}, zarn_testing::TestWorld::to_hex(22, 14));
  if (client) {
    world::mvr.dx = 256;
    world::mvr.dy = 192;
    world::mvr.x = 300;
    world::mvr.y = 250;
  }
  std::uint64_t now = 50000;
  for (std::int32_t t = 0; t < 160; ++t) {
    s.run(1);
    if (client && t % 2 == 0) frontend::DoDrawTick(now += 30);
    for (std::int32_t i = 1; i <= world::njednotek; ++i)
      if (const world::TKQVehicle* v = world::as_vehicle(world::jednotky[i]); v != nullptr)
        r.puffs = std::max(r.puffs, drawing::kour_count(v->kour));
  }
  r.sums.assign(s.sums().begin(), s.sums().end());
  r.wind = world::wind;
  r.birds = drawing::akt_pocet_orlu;
  saves::map_looks = {};
  return r;
}

TEST(EffectsViews, ClientAndNullViewGiveTheSameChecksumsAndWind) {
  const FightRun null_view = fight(false);
  world::GameView& previous = world::view();
  world::set_view(&frontend::client_view());
  const bool saved565 = foundation::PixForm565;
  foundation::PixForm565 = true;
  drawing::ground_set_image_mode(true);
  const FightRun client = fight(true);
  drawing::ground_set_image_mode(false);
  frontend::client_view().draw_closemap();
  foundation::PixForm565 = saved565;
  world::set_view(&previous);

  EXPECT_EQ(client.sums, null_view.sums);
  EXPECT_EQ(client.wind, null_view.wind);
  EXPECT_GT(null_view.wind.x, 0) << "the wind blows without a view";
  EXPECT_EQ(null_view.puffs, 0);
  EXPECT_GT(client.puffs, 0) << "the client's view smokes";
  EXPECT_EQ(client.birds, 6);
}

}  // namespace
