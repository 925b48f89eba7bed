// Kept line-of-sight passes against passes walked afresh: whole games of
// the scene book, and obstacles changed between giving sight and taking
// it back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/scenario_book.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/usight.h"

namespace {

using namespace world;
using zarn_testing::Scenario;

// Every hex's sight weights (and with explored, its explored bits and what
// was last seen on it), and every unit's seen-by counts, folded into one
// number.
std::uint64_t sight_state(bool explored = true) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      const thex& hx = hexes[y][x];
      for (std::int32_t w : hx.jakvidet) mix(std::uint32_t(w));
      if (!explored) continue;
      mix(hx.fog);
      for (std::uint8_t b : hx.bylovidet) mix(b);
    }
  for (std::int32_t n = 1; n <= njednotek; ++n)
    if (const TKQUnit* u = jednotky[n])
      for (std::uint8_t c : u->kdokolikvidi) mix(c);
  return h;
}

struct Played {
  std::vector<std::uint32_t> sums;
  std::vector<std::uint64_t> sight;
};

Played play(const zarn_testing::Scene& s, bool kept) {
  simulation::sight_cache_enable(kept);
  Played p;
  {
    Scenario game(s.setup);
    zarn_testing::stage(s, game);
    for (std::int32_t t = 0; t < s.ticks; ++t) {
      game.run(1);
      p.sight.push_back(sight_state());
    }
    p.sums = game.sums();
  }
  simulation::sight_cache_enable(true);
  return p;
}

TEST(SightCache, EverySceneSeesTheSameWithAndWithoutKeptPasses) {
  for (const zarn_testing::Scene& s : zarn_testing::scenes()) {
    SCOPED_TRACE(s.name);
    const Played fresh = play(s, false);
    const Played kept = play(s, true);
    EXPECT_EQ(kept.sums, fresh.sums);
    ASSERT_EQ(kept.sight.size(), fresh.sight.size());
    for (std::size_t t = 0; t < kept.sight.size(); ++t)
      if (kept.sight[t] != fresh.sight[t]) {
        ADD_FAILURE() << "sight differs after tick " << t + 1;
        break;
      }
  }
}

// Sight given, an obstacle changed on the way, sight taken back: the kept
// pass of the giving must not stand in for the taking back, which sees the
// changed ground, as a fresh pass does.
TEST(SightCache, AChangedObstacleRenewsTheKeptPass) {
  const zarn_testing::Scene& s = zarn_testing::scene("walk");
  struct Change {
    const char* what;
    void (*apply)(std::int32_t x, std::int32_t y);
  };
  const Change changes[] = {
      {"height", [](std::int32_t x, std::int32_t y) { hexes[y][x].vyska2 = std::uint8_t(hexes[y][x].vyska2 + 40); }},
      {"same height", [](std::int32_t x, std::int32_t y) { hexes[y][x].vyska2 = hexes[y][x].vyska2.get(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    std::uint64_t results[2] = {};
    for (int kept = 0; kept < 2; ++kept) {
      simulation::sight_cache_enable(kept != 0);
      Scenario game(s.setup);
      const std::int32_t x = 30, y = 20;
      const std::int32_t f = 1;  // a fog index
      const std::uint64_t before = sight_state(false);
      simulation::spocti_dohled(nullptr, x, y, 8, 12, f, 1, 256, 0);
      EXPECT_NE(sight_state(false), before);
      simulation::spocti_dohled(nullptr, x, y, 8, 12, f, -1, -256, 0);
      EXPECT_EQ(sight_state(false), before);  // nothing changed: taken back whole
      simulation::spocti_dohled(nullptr, x, y, 8, 12, f, 1, 256, 0);
      // A ridge across the line of sight, three hexes off.
      for (std::int32_t dx = -3; dx <= 3; ++dx) c.apply(x + dx, y + 3);
      simulation::spocti_dohled(nullptr, x, y, 8, 12, f, -1, -256, 0);
      results[kept] = sight_state();
      // A real ridge hid some of what was given.
      EXPECT_EQ(sight_state(false) != before, std::string(c.what) == "height");
    }
    simulation::sight_cache_enable(true);
    EXPECT_EQ(results[1], results[0]);
  }
}

}  // namespace
