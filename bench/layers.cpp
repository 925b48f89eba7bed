// Fill, copy and scroll of a 1920x1080 drawing layer, each beside memset,
// memcpy or memmove of the same bytes in the same run: bytes_per_second of
// a layer operation over that of its baseline is the figure to watch.
#include "pictures/u_copy.h"
#include "pictures/u_layer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace pictures;

constexpr std::int32_t kWidth = 1920, kHeight = 1080;

struct Layers {
  player a = create_layer(kWidth, kHeight, "bench a");
  player b = create_layer(kWidth, kHeight, "bench b");
  Layers() = default;
  Layers(const Layers&) = delete;
  Layers& operator=(const Layers&) = delete;
  ~Layers() {
    kill_layer(a);
    kill_layer(b);
  }
  std::size_t bytes() const { return std::size_t(a->pitch) * std::size_t(a->dy); }
};

void count(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void BM_Memset(benchmark::State& state) {
  Layers l;
  for (auto _ : state) {
    std::memset(l.a->surface, 0x5A, l.bytes());
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

void BM_LayerFill(benchmark::State& state) {
  Layers l;
  for (auto _ : state) {
    clear_layer(l.a, 0x5A5A);
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

// A value whose two bytes differ, so memset cannot fill it.
void BM_LayerFillTwoBytes(benchmark::State& state) {
  Layers l;
  for (auto _ : state) {
    clear_layer(l.a, 0x7BEF);
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

// A clip a column short of the layer: one run a line, from an odd column.
void BM_LayerFillRuns(benchmark::State& state) {
  Layers l;
  set_new_cliper_r(l.a, {1, 0, kWidth, kHeight});
  for (auto _ : state) {
    clear_layer(l.a, 0x7BEF);
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

// A clip that starts mid-line, so every line's run wraps.
void BM_LayerFillWrapped(benchmark::State& state) {
  Layers l;
  set_new_cliper_r(l.a, {kWidth / 2, 0, kWidth / 2 + kWidth, kHeight});
  for (auto _ : state) {
    clear_layer(l.a, 0x5A5A);
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

void BM_Memcpy(benchmark::State& state) {
  Layers l;
  for (auto _ : state) {
    std::memcpy(l.b->surface, l.a->surface, l.bytes());
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

void BM_LayerCopy(benchmark::State& state) {
  Layers l;
  for (auto _ : state) {
    paste_layer2layer(l.a, l.b);
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

// Origins on both sides: three pieces a line.
void BM_LayerCopyWrapped(benchmark::State& state) {
  Layers l;
  l.a->x = 700;
  l.b->x = 1300;
  l.a->y = 300;
  for (auto _ : state) {
    paste_layer2layer(l.a, l.b);
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

void BM_LayerRectCopy(benchmark::State& state) {
  Layers l;
  const TRect all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    paste_layer2layer_rect(all, l.a, all, l.b);
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

// The scroll moves every line within the one plane.
void BM_Memmove(benchmark::State& state) {
  Layers l;
  const std::size_t line = std::size_t(l.a->pitch);
  for (auto _ : state) {
    std::memmove(reinterpret_cast<char*>(l.a->surface) + line + 4, l.a->surface, l.bytes() - line - 4);
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

void BM_LayerScroll(benchmark::State& state) {
  Layers l;
  for (auto _ : state) {
    layer_scroll(l.a, 2, 1);
    benchmark::ClobberMemory();
  }
  count(state, l.bytes());
}

BENCHMARK(BM_Memset);
BENCHMARK(BM_LayerFill);
BENCHMARK(BM_LayerFillWrapped);
BENCHMARK(BM_LayerFillTwoBytes);
BENCHMARK(BM_LayerFillRuns);
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_LayerCopy);
BENCHMARK(BM_LayerCopyWrapped);
BENCHMARK(BM_LayerRectCopy);
BENCHMARK(BM_Memmove);
BENCHMARK(BM_LayerScroll);

}  // namespace
