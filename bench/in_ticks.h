// Benchmarks that report a step in game ticks of the same scene: BM_Tick
// measures the tick (`TickMeter::measure`), and every other step reports
// its mean time as "ms" and as "ticks".  When BM_Tick did not run first, the
// tick is the best of 20 single ticks.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

class TickMeter {
 public:
  explicit TickMeter(std::function<void()> one_tick) : one_tick_(std::move(one_tick)) {}

  // The mean of the benchmark's iterations, each one tick.
  void measure(benchmark::State& state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) one_tick_();
    seconds_ = since(t0, state);
    state.counters["ms"] = seconds_ * 1000;
  }

  // Runs `body` as the benchmark's iterations and reports it in ticks.
  template <class Body>
  void run(benchmark::State& state, Body body) {
    const double tick = tick_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
      body();
      benchmark::ClobberMemory();
    }
    const double each = since(t0, state);
    state.counters["ticks"] = each / tick;
    state.counters["ms"] = each * 1000;
  }

 private:
  double tick_seconds() {
    if (seconds_ > 0) return seconds_;
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      one_tick_();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return seconds_ = best;
  }
  static double since(std::chrono::steady_clock::time_point t0, const benchmark::State& state) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
           double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  }

  std::function<void()> one_tick_;
  double seconds_ = 0;
};
