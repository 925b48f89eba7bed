// Movement costs and grass on the largest map: the cost queries as the path
// search asks them (every direction of every hex it expands), the renewal
// of all derived hex values at game start, and one grass recovery step.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "foundation/urandom.h"
#include "world/u_map.h"
#include "world/umikrodata.h"
#include "world/umikrodata_grass.h"

namespace {

using namespace world;

// 400 rows of 321 hexes: width + rows / 2 = 521.
void make_max_map() {
  foundation::init_rand(1);
  mikrodat_init();
  map_create(321, 400);
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
      nodes[ny][nx].trava1 = static_cast<std::uint8_t>((nx * 7 + ny * 3) & 15);
      nodes[ny][nx].trava2 = static_cast<std::uint8_t>((nx * 5 + ny) & 255);
    }
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      hexes[y][x].svah = static_cast<std::uint8_t>(((x + y) % 5) * 8 + (x % 6));
      hexes[y][x].teren = static_cast<std::uint8_t>(1 + (x * y) % 9);
    }
  nastav_vsechno();
}

void BM_CostQueryPathSearchPattern(benchmark::State& state) {
  make_max_map();
  std::uint64_t sum = 0;
  for (auto _ : state) {
    // A block of 40 x 40 hexes in the middle, six directions each, for a
    // person and a tracked vehicle.
    for (std::int32_t y = 180; y < 220; ++y)
      for (std::int32_t x = map->hminx[y] + 140; x < map->hminx[y] + 180; ++x)
        for (int d = 0; d < 6; ++d) {
          sum += narocnost_hexu_pro_cloveka(x + dxh[d], y + dyh[d], d);
          sum += narocnost_hexu_pro_auto(x, y, d, 2);
        }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 40 * 40 * 6 * 2);
  map_kill(map);
}
BENCHMARK(BM_CostQueryPathSearchPattern);

void BM_NastavVsechnoMaxMap(benchmark::State& state) {
  make_max_map();
  for (auto _ : state) nastav_vsechno();
  map_kill(map);
}
BENCHMARK(BM_NastavVsechnoMaxMap)->Unit(benchmark::kMillisecond);

void BM_GrassRecoveryStepMaxMap(benchmark::State& state) {
  make_max_map();
  for (auto _ : state) regeneruj_travu();
  map_kill(map);
}
BENCHMARK(BM_GrassRecoveryStepMaxMap)->Unit(benchmark::kMicrosecond);

}  // namespace
