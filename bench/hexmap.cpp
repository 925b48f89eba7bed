// The map operations that run for every unit and candidate hex each tick:
// a step of a moving unit (removal, move, placement), the hex distance,
// the fine direction and the hex line.
#include <benchmark/benchmark.h>

#include "foundation/urandom.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/umikroactions_place.h"

namespace {

using namespace world;

void BM_StepOfAMovingUnit(benchmark::State& state) {
  foundation::init_rand(1);
  init_side_fog();
  map_create(200, 200);
  TKQVehicle unit;
  unit.velikost = std::uint8_t(state.range(0));
  unit.xs = 100;
  unit.ys = 100;
  simulation::place_unit(&unit, 0);
  int s = 0;
  for (auto _ : state) {
    simulation::remove_unit(&unit, 0);
    s = (s + 1) % 6;
    unit.smer = std::uint8_t(s);
    simulation::place_unit(&unit, 0);
  }
  simulation::remove_unit(&unit, 0);
  map_kill(map);
}
BENCHMARK(BM_StepOfAMovingUnit)->DenseRange(1, 5);

void BM_HexDistanceAndDirection(benchmark::State& state) {
  std::int32_t acc = 0, x = 0;
  for (auto _ : state) {
    x = (x + 7) % 300;
    acc += vzdalenost(10, 20, x, 150 - x / 2) + urci_smer36(10, 20, x, 150 - x / 2);
    benchmark::DoNotOptimize(acc);
  }
}
BENCHMARK(BM_HexDistanceAndDirection);

void BM_HexLine(benchmark::State& state) {
  thexshape* line = nullptr;
  std::int32_t x = 0;
  for (auto _ : state) {
    x = (x + 3) % 40;
    GetHexLine(5, 5, 5 + x, 5 + x / 3, line);
    benchmark::DoNotOptimize(line);
  }
  delete line;
}
BENCHMARK(BM_HexLine);

}  // namespace
