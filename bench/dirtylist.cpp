// The dirty-rectangle optimiser on lists of 100, 1,000 and 10,000 entries
// against the merge rule done literally (every entry against every later
// one, passes until nothing merges), which gives the same list.  Each
// iteration copies the prepared list and optimises it against a 1920 x 1080
// view; the copy is part of both.
//
//   Hexes:     hex rectangles of random hexes of the view with heights, as
//              moving units and changed ground leave them, and a few scroll
//              strips.
//   Scattered: rectangles of every size from 1 x 1 to 300 x 200.
#include "pictures/u_drawutils.h"
#include "pictures/u_rectman.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using pictures::tgrect;
using world::TRect;

constexpr TRect kView = {0, 0, 1920, 1080};

std::vector<tgrect> make_list(std::int32_t n, bool hexes) {
  std::mt19937 rng(1080 + std::uint32_t(n));
  auto uni = [&](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng); };
  std::vector<tgrect> list;
  for (std::int32_t i = 0; i < n; ++i) {
    TRect r;
    if (hexes && i % 500 == 499) {
      const std::int32_t x = uni(0, 1900);
      r = {x, 0, x + uni(2, 17), 1080};  // a scroll strip
    } else if (hexes) {
      const std::int32_t hy = uni(0, 62), hx = uni(0, 70) + hy / 2;
      const std::int32_t c = 28 * hx - 14 * hy, m = 18 * hy;
      r = {c - 14, m - 12 - uni(0, 40), c + 14, m + 12 - uni(0, 10)};
    } else {
      const std::int32_t x = uni(-50, 1900), y = uni(-50, 1060);
      r = {x, y, x + uni(1, 300), y + uni(1, 200)};
    }
    list.push_back({true, r});
  }
  return list;
}

std::int32_t literal(tgrect* list, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i)
    if (!pictures::rect_over_rect(list[i].r, kView)) list[i].valid = false;
  for (bool merged = true; merged;) {
    merged = false;
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = i + 1; list[i].valid && j < n; ++j) {
        TRect out;
        if (list[j].valid && pictures::joinrects2(list[i].r, list[j].r, out)) {
          list[i].r = out;
          list[j].valid = false;
          merged = true;
        }
      }
  }
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (list[i].valid) list[kept++] = list[i];
  return kept;
}

void run(benchmark::State& state, bool hexes, bool fast) {
  const std::int32_t n = std::int32_t(state.range(0));
  const std::vector<tgrect> prepared = make_list(n, hexes);
  std::vector<tgrect> work(prepared.size());
  std::int32_t kept = 0;
  for (auto _ : state) {
    std::copy(prepared.begin(), prepared.end(), work.begin());
    kept = fast ? pictures::rectman_optimize(work.data(), n, kView) : literal(work.data(), n);
    benchmark::DoNotOptimize(work.data());
  }
  state.counters["kept"] = kept;
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_Optimiser_Hexes(benchmark::State& s) { run(s, true, true); }
void BM_Literal_Hexes(benchmark::State& s) { run(s, true, false); }
void BM_Optimiser_Scattered(benchmark::State& s) { run(s, false, true); }
void BM_Literal_Scattered(benchmark::State& s) { run(s, false, false); }

BENCHMARK(BM_Optimiser_Hexes)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Literal_Hexes)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Optimiser_Scattered)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Literal_Scattered)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
