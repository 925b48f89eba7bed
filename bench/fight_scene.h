// The scenes of the tick benchmarks: units of two hostile sides made by the
// scenario kit with the game's rules on a map of the greatest size, idle,
// walking or fighting.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/udatstr_units.h"

namespace zarn_bench {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

constexpr std::int32_t kWidth = 321, kHeight = 400;  // the greatest map: width + height / 2 = 521

enum class Scene { idle, walking, fighting };

// Units keep this far from the map's edges.
constexpr std::int32_t kMargin = 5;

// A hex of the map within columns [x0, x1) of its row and rows
// kMargin..rows where no unit stands, drawn from rng.
inline bool free_hex(std::mt19937& rng, std::int32_t x0, std::int32_t x1, std::int32_t rows, std::int32_t& x,
              std::int32_t& y) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    y = std::uniform_int_distribution<std::int32_t>(kMargin, rows)(rng);
    const std::int32_t lo = std::max<std::int32_t>(map->hminx[y] + kMargin, map->hminx[y] + x0);
    const std::int32_t hi = std::min<std::int32_t>(map->hmaxx[y] - kMargin, map->hminx[y] + x1 - 1);
    if (lo > hi) continue;
    x = std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    if (unit_at(x, y) == nullptr) return true;
  }
  return false;
}

// The scene's units, made by the scenario kit with the game's rules: side
// 1 then side 2 alternately by number, three in ten computer-driven cannon
// vehicles (chassis 3, weapon 5) first, then riflemen (class 1).
// Fighting sides stand in bands 20 hexes wide and 4 hexes apart, a unit on
// one hex in three of a band: the more units, the longer the front.  Above
// 5,000 units the fight is split into fronts of at most 5,000 each, side by
// side across the map, their units taken in turn.
// False when the map had no room for them all.
constexpr std::int32_t kFrontUnits = 5000;
// The hexes a walking unit is sent.
constexpr std::int32_t kWalk = 60;

inline bool populate(Scenario& s, Scene scene, std::int32_t units) {
  std::mt19937 rng(std::uint32_t(units) * 7 + std::uint32_t(scene));
  const std::int32_t band = scene == Scene::fighting ? 20 : kWidth / 3;
  const std::int32_t fronts = scene == Scene::fighting ? (units + kFrontUnits - 1) / kFrontUnits : 1;
  const std::int32_t front_units = units / fronts;
  const std::int32_t rows =
      scene == Scene::fighting
          ? std::min<std::int32_t>(kHeight - kMargin - 1, kMargin + 3 * front_units / (2 * band) + 1)
          : kHeight - kMargin - 1;
  // Vehicles first: their bodies may cover more than one hex.
  for (std::int32_t k = 0; k < units; ++k) {
    const std::int32_t vehicles = units - units * 7 / 10;
    const bool vehicle = k < vehicles;
    const int side = 1 + k % 2;
    const std::int32_t mid = kWidth * (2 * (k / 2 % fronts) + 1) / (2 * fronts);
    std::int32_t x0 = 0, x1 = band;
    if (scene == Scene::fighting) {
      x0 = side == 1 ? mid - 2 - band : mid + 2;
      x1 = x0 + band;
    } else if (side == 2) {
      x0 = kWidth - band;
      x1 = kWidth;
    }
    bool made = false;
    for (int attempt = 0; attempt < 20 && !made; ++attempt) {
      std::int32_t x = 0, y = 0;
      if (!free_hex(rng, x0, x1, rows, x, y)) return false;
      const std::string at = std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y);
      const std::string facing = " facing " + std::to_string(side == 1 ? 1 : 4);  // towards the other side
      const std::string line = !vehicle ? "human " + at + " class 1 nation " + std::to_string(side) + facing
                                        : "vehicle " + at + " chassis 3 engine 1 control 3 weapon 5" + facing;
      try {
        s.add_one(line);
        made = true;
      } catch (const std::exception& e) {
        // the creation check refused the hex: another one
        if (std::getenv("ZARN_BENCH_VERBOSE")) std::fprintf(stderr, "%s\n", e.what());
      }
    }
    if (!made) return false;
  }
  if (scene != Scene::walking) return true;
  // Each unit walks on its own order to a hex of its row 60 hexes towards
  // the other side.  (Orders for groups send a group to one hex, where it
  // crowds and waits for searches most of the time.)
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    const TKQUnit* u = jednotky[n];
    if (u == nullptr) continue;
    const std::int32_t tx = u->strana == 1 ? u->xs + kWalk : u->xs - kWalk;
    s.order(1, '>', 'M', {n}, TestWorld::to_hex(tx, u->ys));
  }
  return true;
}

}  // namespace zarn_bench
