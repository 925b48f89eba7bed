// A step's sight at its second hex held over the move onto it
// (remove_unit_correctly_held / place_unit_held) against the plain calls:
// random walks over hilly ground among units of three sides, some of them
// stealthy and some covering several hexes, with hidden hexes, the fog on
// display and off.  After every step every hex's weights, explored bits and
// what was last seen there, every unit's seen-by counts, the recorded view
// calls and the dialogue log are the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/udebrief.h"
#include "world/umikroactions_place.h"
#include "world/usight.h"

namespace {

using namespace world;
using namespace simulation;

class FogView : public zarn_testing::RecordingView {
 public:
  void sectors_set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls) override { store_zobrfog(x, y, cls); }
};

std::uint64_t sight_state() {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      const thex& hx = hexes[y][x];
      for (std::int32_t w : hx.jakvidet) mix(std::uint32_t(w));
      mix(hx.fog);
      mix(hx.draw_fog);
      for (std::uint8_t b : hx.bylovidet) mix(b);
    }
  for (std::int32_t n = 1; n <= njednotek; ++n)
    if (const TKQUnit* u = jednotky[n])
      for (std::uint8_t c : u->kdokolikvidi) mix(c);
  return h;
}

struct Step {
  std::uint64_t sight;
  std::size_t calls, log;
  bool operator==(const Step&) const = default;
};
struct Walk {
  std::vector<Step> steps;
  std::vector<std::string> calls;
};

Walk walk(bool hold, bool display, std::uint32_t seed) {
  sight_hold_enable(hold);
  Walk out;
  {
    zarn_testing::TestWorld world({.width = 40, .height = 30, .seed = 5, .movement = false, .running = false});
    FogView view;
    side_fog[0] = 0;
    ktery_hrac = 1;
    ktery_fog = 1;
    druh_fogu = display ? 0 : 2;
    InitDialogsLog();
    std::mt19937 rng(seed);
    for (thex& h : map->hex_store) h.vyska2 = std::uint8_t(rng() % 6);
    // Hexes under a hidden area of some fog index.
    for (int i = 0; i < 30; ++i) {
      const std::int32_t x = 8 + std::int32_t(rng() % 30), y = 2 + std::int32_t(rng() % 26);
      if (valid_hex(x, y)) hexes[y][x].jakvidet[1 + rng() % 3] = -16384;
    }
    std::vector<TKQUnit*> walkers;
    for (int i = 0; i < 36; ++i) {
      const int kind = int(rng() % 3);
      TKQUnit* u = kind == 0 ? static_cast<TKQUnit*>(world.blank<TKQHuman>(njednotek + 1))
                             : static_cast<TKQUnit*>(world.blank<TKQVehicle>(njednotek + 1));
      u->xs = 8 + std::int32_t(rng() % 30);
      u->ys = 2 + std::int32_t(rng() % 26);
      u->strana = std::uint8_t(1 + rng() % 3);
      u->dohled = std::int32_t(rng() % 10) - 1;
      u->velikost = kind == 2 ? std::uint8_t(2 + rng() % 3) : 1;
      u->smer = std::uint8_t(rng() % 6);
      u->viditelnost = std::uint8_t(rng() % 3 == 0 ? rng() % 300 : rng() % 2);
      u->placed = true;
      if (!can_place_unit(u)) {
        u->placed = false;
        continue;
      }
      place_unit(u, 1);
      if (u->velikost == 1) walkers.push_back(u);
    }
    EXPECT_GT(walkers.size(), 10u);
    for (int step = 0; step < 300; ++step) {
      TKQUnit& u = *walkers[rng() % walkers.size()];
      const int k = int(rng() % 6);
      const std::int32_t nx = u.xs + dxh[k], ny = u.ys + dyh[k];
      if (!HexIsFree(nx, ny)) continue;
      u.dalsix = nx;
      u.dalsiy = ny;
      u.dalsismer = std::uint8_t(rng() % 6);
      // Onto the next hex as well, as a step begins.
      const std::int32_t x = u.xs, y = u.ys;
      const std::uint8_t s = u.smer;
      u.xs = nx;
      u.ys = ny;
      u.smer = u.dalsismer;
      place_unit(&u, 1);
      u.nadvou = true;
      u.xs = x;
      u.ys = y;
      u.smer = s;
      // Off both, onto the next alone, as the step ends.
      HeldSight held;
      if (hold)
        remove_unit_correctly_held(&u, held);
      else
        remove_unit_correctly(&u, 1);
      u.nadvou = false;
      u.xs = nx;
      u.ys = ny;
      u.smer = u.dalsismer;
      if (hold)
        place_unit_held(&u, held);
      else
        place_unit(&u, 1);
      out.steps.push_back({sight_state(), view.calls.size(), DialogsLog.size()});
    }
    out.calls = view.calls;
    init_seeing();
    fogobj_reset_all();
    InitDialogsLog();
    druh_fogu = 2;
  }
  sight_hold_enable(true);
  return out;
}

TEST(SightHold, HeldStepsLeaveWhatThePlainCallsLeave) {
  for (bool display : {false, true})
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(display ? "display " : "no display ") + std::to_string(seed));
      const Walk plain = walk(false, display, seed);
      const Walk held = walk(true, display, seed);
      ASSERT_EQ(held.steps.size(), plain.steps.size());
      ASSERT_GT(plain.steps.size(), 100u);
      for (std::size_t i = 0; i < plain.steps.size(); ++i)
        ASSERT_TRUE(held.steps[i] == plain.steps[i]) << "after step " << i;
      EXPECT_EQ(held.calls, plain.calls);
    }
}

}  // namespace
