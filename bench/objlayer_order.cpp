// The depth order of the object layer's unit registration: each new record
// inserted by the exchange walk (the baseline, quadratic in the records)
// against objlayer_depth_order over the records in registration order, for
// scenes of 500 and 2,000 units whose bottom edges spread over a 1080-line
// view (many share an edge).
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "drawing/u_objlayer.h"

namespace {

std::vector<drawing::TRegObj> scene(std::int64_t n) {
  std::mt19937 rng(7);
  std::vector<drawing::TRegObj> v(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < v.size(); ++i) v[i].y = -std::int32_t(rng() % 1200);
  return v;
}

void BM_ExchangeWalk(benchmark::State& state) {
  const auto in = scene(state.range(0));
  std::vector<drawing::TRegObj> a;
  a.reserve(in.size());
  for (auto _ : state) {
    a.clear();
    for (drawing::TRegObj carried : in) {
      for (drawing::TRegObj& r : a)
        if (r.y < carried.y) std::swap(r, carried);
      a.push_back(carried);
    }
    benchmark::DoNotOptimize(a.data());
  }
}
BENCHMARK(BM_ExchangeWalk)->Arg(500)->Arg(2000);

void BM_DepthOrder(benchmark::State& state) {
  const auto in = scene(state.range(0));
  std::vector<drawing::TRegObj> a;
  for (auto _ : state) {
    a = in;
    drawing::objlayer_depth_order(a);
    benchmark::DoNotOptimize(a.data());
  }
}
BENCHMARK(BM_DepthOrder)->Arg(500)->Arg(2000);

}  // namespace
