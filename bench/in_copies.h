// Benchmarks that report a frame in copies of the whole 1920 x 1080 565
// layer (memcpy of its bytes) measured in the same run: BM_CopyLayer565 is
// the baseline, and every other step reports its mean time as "copies".
// When BM_CopyLayer565 did not run first, a copy is the best of 200.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "foundation/global.h"
#include "pictures/u_layer.h"

namespace bench_copies {

inline constexpr std::int32_t kWidth = 1920, kHeight = 1080;

struct Layer565 {
  pictures::player a = nullptr, b = nullptr;
  Layer565() {
    foundation::PixForm565 = true;
    a = pictures::create_layer(kWidth, kHeight, "bench final");
    b = pictures::create_layer(kWidth, kHeight, "bench copy");
    for (std::int32_t l = 0; l < kHeight; ++l)
      for (std::int32_t c = 0; c < a->words(); ++c) a->line(l)[c] = std::uint16_t(c * 31 + l * 7);
  }
  Layer565(const Layer565&) = delete;
  Layer565& operator=(const Layer565&) = delete;
  ~Layer565() {
    pictures::kill_layer(a);
    pictures::kill_layer(b);
  }
  std::size_t bytes() const { return std::size_t(a->pitch) * std::size_t(a->dy); }
  void copy() const { std::memcpy(b->surface, a->surface, bytes()); }
};

// Seconds of one copy of the layer.
inline double g_copy_seconds = 0;
inline double copy_seconds() {
  if (g_copy_seconds > 0) return g_copy_seconds;
  Layer565 l;
  double best = 1e9;
  for (int i = 0; i < 200; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    l.copy();
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return g_copy_seconds = best;
}

// Times the loop itself so that the frame can be given in copies.
template <class Body>
double run_in_copies(benchmark::State& state, Body body, bool baseline = false) {
  const double copy = baseline ? 0 : copy_seconds();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  const double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                     double(std::max<std::int64_t>(1, state.iterations()));
  state.counters["copies"] = baseline ? 1.0 : per / copy;
  return per;
}

// The baseline benchmark: one copy of the layer.
inline void copy_layer_565(benchmark::State& state) {
  Layer565 l;
  g_copy_seconds = run_in_copies(state, [&] { l.copy(); }, true);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(l.bytes()));
}

}  // namespace bench_copies
