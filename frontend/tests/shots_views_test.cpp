// Projectiles fly in the tick: a fight of rocket and mortar men gives the
// same checksums under the client's view as under the null view, and a
// game saved with shells in flight goes on after its load with the same
// projectiles, explosions and checksums, tick for tick, as the game that
// was not saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drawing/u_draw.h"
#include "drawing/u_vybuch.h"
#include "frontend/client_view.h"
#include "saves/umapstream.h"
#include "simulation/ugame.h"
#include "simulation/ustrely.h"
#include "testing/scenario.h"
#include "world/udestroy.h"
#include "world/uview.h"

namespace frontend {
namespace {

using zarn_testing::Scenario;
using zarn_testing::TestWorld;

// What one tick leaves in the effect tables: every valid projectile and
// explosion in slot order.
struct Effects {
  std::vector<simulation::TStrela> shots;
  std::vector<world::tsaveloadexp> blasts;
  bool operator==(const Effects&) const = default;
};

Effects effects_now() {
  Effects e;
  for (const simulation::TStrela& s : simulation::strely)
    if (s.valid) {
      e.shots.push_back(s);
      e.shots.back().owner = 0;  // not saved
    }
  e.blasts = drawing::vybuch_save();
  return e;
}

struct Fight {
  std::vector<std::uint32_t> sums;
  std::vector<Effects> effects;  // after every tick from `from`
  std::size_t most_shots = 0, most_blasts = 0;
};

void stage(Scenario& game) {
  game.add("human 1 at 10,10 class 9\n"    // bazooka
           "human 1 at 10,14 class 8\n"    // mortar
           "human 1 at 9,12 class 9\n"
           "human 2 at 20,11 class 1 health 900\n"
           "human 2 at 21,13 class 1 health 900\n"
           "human 2 at 19,15 class 1\n");
  game.order(2, '>', 'A', {1}, TestWorld::on_unit(4));
  game.order(2, '>', 'A', {2}, TestWorld::on_unit(5));
  game.order(2, '>', 'A', {3}, TestWorld::on_unit(6));
}

// The fight for `ticks`; with save_at > 0 saved there and loaded again
// into a fresh world.  The effects are recorded from tick `from` on.
Fight fight(bool client_view, std::int32_t ticks, std::int32_t save_at = 0, std::int32_t from = 0) {
  ClientView view;
  drawing::draw_close();  // layers an earlier test's frames left
  if (client_view) world::set_view(&view);
  Fight out;
  {
    Scenario game({.width = 36, .height = 26, .seed = 5, .map_seed = 11, .relief = 1});
    stage(game);
    for (std::int32_t t = 1; t <= ticks; ++t) {
      if (t == save_at + 1 && save_at > 0) {
        const saves::MapBytes map = saves::save_map_bytes("map.bin2");
        world::destroy_game_structures();
        simulation::InitBefore();
        saves::load_map_bytes("map.bin2", map);
      }
      game.run(1);
      const Effects e = effects_now();
      out.most_shots = std::max(out.most_shots, e.shots.size());
      out.most_blasts = std::max(out.most_blasts, e.blasts.size());
      if (t > from) out.effects.push_back(e);
    }
    out.sums = game.sums();
  }
  drawing::draw_close();
  world::set_view(nullptr);
  return out;
}

TEST(ShotsViews, ClientAndNullViewGiveTheSameChecksums) {
  const Fight null_view = fight(false, 260);
  const Fight client = fight(true, 260);
  EXPECT_EQ(client.sums, null_view.sums);
  EXPECT_GT(client.most_shots, 0u) << "the fight fires projectiles";
  EXPECT_GT(client.most_blasts, 0u) << "and their impacts explode";
  EXPECT_EQ(null_view.most_blasts, 0u) << "the null view draws no explosion";
}

TEST(ShotsViews, ALoadedGameFliesItsShellsOnAsTheGameStraight) {
  // Find a tick with projectiles in flight, then save there.
  std::int32_t save_at = 0;
  {
    const Fight probe = fight(true, 200);
    for (std::size_t i = 0; i < probe.effects.size() && save_at == 0; ++i)
      if (probe.effects[i].shots.size() >= 2 && i > 20) save_at = std::int32_t(i + 1);
  }
  ASSERT_GT(save_at, 0) << "no tick with two projectiles in flight";
  const Fight straight = fight(true, save_at + 200, 0, save_at);
  const Fight loaded = fight(true, save_at + 200, save_at, save_at);
  ASSERT_EQ(loaded.effects.size(), 200u);
  EXPECT_FALSE(straight.effects.front().shots.empty());
  std::size_t blasts = 0;
  for (const Effects& e : straight.effects) blasts += e.blasts.size();
  EXPECT_GT(blasts, 0u) << "explosions run after the load";
  for (std::size_t i = 0; i < loaded.effects.size(); ++i)
    ASSERT_TRUE(loaded.effects[i] == straight.effects[i]) << "tick " << save_at + 1 + std::int32_t(i);
  EXPECT_EQ(loaded.sums, straight.sums);
}

}  // namespace
}  // namespace frontend
