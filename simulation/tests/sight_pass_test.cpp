// One line-of-sight pass against a plain walk of the rings written out
// here: every hex of every ring tested against the map on its own, the
// obstacles read from the hex records.  Random ground, water, trees and
// walls, observers anywhere including the map's edges and corners, ranges
// reaching past the map, radar passes; with and without the kept passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "world/usight.h"

namespace {

using namespace world;
using namespace simulation;

// Equality is member by member, so a difference in a single weight, fog bit or last-seen byte
// makes two snapshots unequal.
struct HexSight {
  std::array<std::int32_t, 9> jakvidet;
  std::uint8_t fog;
  std::array<std::uint8_t, 9> bylovidet;
  bool operator==(const HexSight&) const = default;
};

std::vector<HexSight> snapshot() {
  std::vector<HexSight> r;
  for (const thex& h : map->hex_store) r.push_back({h.jakvidet, h.fog, h.bylovidet});
  return r;
}

// Relies on the snapshot having the order and length of hex_store. Only the sight fields are put
// back; ground, water, trees and walls stay as drawn.
void restore(const std::vector<HexSight>& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    thex& h = map->hex_store[i];
    h.jakvidet = s[i].jakvidet;
    h.fog = s[i].fog;
    h.bylovidet = s[i].bylovidet;
  }
}

// Trees block only from the third ring outwards, while an obstacle building blocks at every
// distance.
bool blocks(const thex& h, std::int32_t vzd) {
  if (vzd > 2 && h.prek != nullptr && defenviroments.enviroments[h.prek->sada].obstacle) return true;
  const TKQBuilding* b = as_building(h.jedn.get());
  if (b == nullptr) return false;
  const tdefbuilding* d = building_def(b->druh);
  return d != nullptr && d->obstacle;
}

// The pass of spocti_dohled (no deposits), written as plainly as it reads.
void reference_pass(std::int32_t xx, std::int32_t yy, std::int32_t dohl1, std::int32_t dohl2, std::int32_t f,
                    std::int32_t h1, std::int32_t h2) {
  // A dohl2 below -1 marks a radar pass: both ranges then count by their absolute value and every
  // hex on the map is in sight, whatever stands between.
  const bool radar = dohl2 < -1;
  std::int64_t r1 = radar ? std::abs(dohl1) : dohl1, r2 = radar ? std::abs(dohl2) : dohl2;
  r1 *= 86;
  r2 *= 86;
  // Eye and target both stand 8 above their surface, so a dry hex level with the observer gives a
  // height difference of 0, while its ground as an obstacle gives -8.
  const std::int32_t G = hexes[yy][xx].vyska2, E = G + 8;
  zmen_fog(xx, yy, f, h2);
  world::parray<std::int8_t, 0, 119> uhly;
  // The lowest int8 value in each direction means that nothing hides anything yet.
  uhly.fill(-128);
  for (std::int32_t vzd = 1; vzd <= kSightRings; ++vzd) {
    bool changed = false;
    for_each_ring_hex(xx, yy, vzd, [&](int sm, std::int32_t i, std::int32_t x, std::int32_t y) {
      if (!valid_hex(x, y)) return;
      const thex& h = hexes[y][x];
      const std::int32_t rv = rvzd[x - xx][y - yy];
      const std::uint64_t recip = rvzd_recip[x - xx][y - yy];
      bool in_sight = radar;
      if (!radar) {
        // A water hex is looked at on its surface if that is higher, but it hides what lies behind
        // by its ground height alone.
        const std::int32_t T = std::max<std::int32_t>(h.vyska2, h.hladina);
        const std::int8_t uhel = elevation(T + 8 - E, rv, recip);
        const std::int8_t obstacle = blocks(h, vzd) ? 127 : elevation(h.vyska2 - E, rv, recip);
        std::int8_t lowest = 127;
        // The old horizon is read before this hex raises it, so a hex never hides itself. One open
        // direction is enough: with horizons -20 and 5, an uhel of 0 is seen, and an obstacle of
        // -3 then leaves -3 and 5.
        for_each_view_step(ind1[vzd][sm][i], ind2[vzd][sm][i], [&](int am) {
          lowest = std::min(lowest, uhly[am]);
          uhly[am] = std::max(uhly[am], obstacle);
        });
        in_sight = uhel > lowest;
      }
      // Looking down lengthens both ranges. With dohl1 7, dohl2 10 and a hex 20 lower, h2 reaches
      // to rv 240 + 602 + 15 = 857 and h1 to 480 + 860 + 30 = 1370.
      const std::int64_t advantage = std::max(0, G - std::int32_t(h.vyska2));
      std::int32_t weight = 0;
      if (advantage * 12 + r1 + 15 >= rv)
        weight = h2;
      else if (advantage * 24 + r2 + 30 >= rv)
        weight = h1;
      if (in_sight && weight != 0) {
        changed = true;
        zmen_fog(x, y, f, weight);
      }
    });
    // The first ring that gives no weight ends the pass, even if higher ground farther out would
    // show above the horizon.
    if (!changed) break;
  }
}

class SightPass : public ::testing::Test {
 protected:
  zarn_testing::TestWorld world_{{.width = 40, .height = 30, .seed = 9, .movement = false, .running = false}};
  tdefenviroment env_saved_;
  std::vector<tdefbuilding> buildings_saved_;
  TKQBuilding wall_;
  // Hexes point into this vector, so it has its full size from the start and must not grow.
  std::vector<tprekazka> trees_ = std::vector<tprekazka>(60);

  void SetUp() override {
    env_saved_ = defenviroments.enviroments[1];
    buildings_saved_ = std::move(defbuildings.buildings);
    // A moved-from vector has unspecified contents, hence the clear before the resize.
    defbuildings.buildings.clear();
    defenviroments.enviroments[1].obstacle = true;
    defbuildings.buildings.resize(3);
    defbuildings.buildings[2].obstacle = true;
    wall_.druh = 2;
    for (tprekazka& t : trees_) t.sada = 1;
  }
  void TearDown() override {
    // The hexes point at wall_ and trees_, which are destroyed before world_, so the pointers are
    // dropped here first.
    for (thex& h : map->hex_store) {
      h.jedn = nullptr;
      h.prek = nullptr;
    }
    defenviroments.enviroments[1] = env_saved_;
    defbuildings.buildings = std::move(buildings_saved_);
    sight_cache_enable(true);
  }

  // Hills (steep ones up to the greatest height), ponds, trees and walls
  // drawn from rng.
  void ground(std::mt19937& rng, bool steep) {
    std::uniform_int_distribution<int> height(0, steep ? 255 : 60), pct(0, 99);
    std::size_t tree = 0;
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
        thex& h = hexes[y][x];
        h.vyska2 = std::uint8_t(height(rng) / (pct(rng) < 70 ? 6 : 1));
        // The cap at 255 keeps the water level from wrapping round in its byte.
        h.hladina = pct(rng) < 10 ? std::uint8_t(std::min(h.vyska2 + 5, 255)) : std::uint8_t(0);
        h.prek = pct(rng) < 4 && tree < trees_.size() ? &trees_[tree++] : nullptr;
        h.jedn = pct(rng) < 3 ? &wall_ : nullptr;
      }
  }
};

TEST_F(SightPass, EqualsTheRingByRingWalkEverywhere) {
  std::mt19937 rng(13);
  int compared = 0;
  for (int scene = 0; scene < 6; ++scene) {
    ground(rng, scene >= 4);
    for (int k = 0; k < 60; ++k) {
      std::int32_t y = std::uniform_int_distribution<std::int32_t>(map->hminy, map->hmaxy)(rng);
      std::int32_t x = std::uniform_int_distribution<std::int32_t>(map->hminx[y], map->hmaxx[y])(rng);
      if (k % 4 == 0) x = k % 8 == 0 ? map->hminx[y] : map->hmaxx[y];  // on an edge
      // The row changes here, so x is taken again from the new row; hminx differs by row.
      if (k % 10 == 1) y = k % 20 == 1 ? map->hminy : map->hmaxy, x = map->hminx[y];
      const std::int32_t range = std::uniform_int_distribution<std::int32_t>(1, 45)(rng);
      const bool radar = k % 7 == 3;
      const std::int32_t d1 = (range + 1) * 2 / 3, d2 = radar ? -range - 2 : range;
      const std::int32_t f = 1 + k % 8;
      for (int kept = 0; kept < 2; ++kept) {
        SCOPED_TRACE(testing::Message() << "scene " << scene << " at " << x << "," << y << " range " << range
                                        << (radar ? " radar" : "") << (kept ? " kept" : ""));
        sight_cache_enable(kept != 0);
        const std::vector<HexSight> before = snapshot();
        // Given and taken back twice: the second time from the kept pass.
        for (int round = 0; round < 2; ++round) {
          spocti_dohled(nullptr, x, y, d1, d2, f, 1, 256, 0);
          const std::vector<HexSight> given = snapshot();
          // Without this the reference pass would add its weights on top of those just given.
          restore(before);
          reference_pass(x, y, d1, d2, f, 1, 256);
          ASSERT_TRUE(snapshot() == given) << "round " << round;
          spocti_dohled(nullptr, x, y, d1, d2, f, -1, -256, 0);
          const std::vector<HexSight> taken = snapshot();
          // Both takings back start from the state the giving left.
          restore(given);
          reference_pass(x, y, d1, d2, f, -1, -256);
          ASSERT_TRUE(snapshot() == taken) << "round " << round;
          ++compared;
        }
      }
    }
  }
  // A failed ASSERT leaves the test early; this count of 1440 also shows that no combination was
  // skipped.
  EXPECT_EQ(compared, 6 * 60 * 2 * 2);
}

}  // namespace
