// Text-art video costs at 640 x 480: building the blend table from the
// font's brightness matrices (once per program, when no ascii.bright is
// shipped), the green glow of one frame, and a whole frame as the player
// advances it (drawing 80 x 32 glyphs, then the glow), at normal and at
// double resolution.
#include "media/frame_video_writer.h"
#include "media/sascii.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void font() {
  static const bool loaded = [] {
    const Bytes bright(media::kBrightFileCells, 40);
    return media::SetASCIIFont(media::MakeASCIIFontPicture(), 128, 210, &bright);
  }();
  benchmark::DoNotOptimize(loaded);
}

void BM_BlendTableBuild(benchmark::State& state) {
  font();
  for (auto _ : state) {
    media::MakeASCIIBrightnessTable();
    benchmark::DoNotOptimize(media::ASCIIFont.BT.data());
  }
}
BENCHMARK(BM_BlendTableBuild)->Unit(benchmark::kMillisecond);

// A picture of glyphs of every brightness.
Bytes picture(std::int32_t w, std::int32_t h) {
  Bytes p(std::size_t(w) * std::size_t(h) * 3);
  std::uint32_t s = 1;
  for (std::uint8_t& b : p) b = std::uint8_t((s = s * 1664525 + 1013904223) >> 24);
  return p;
}

void BM_Glow640x480(benchmark::State& state) {
  const Bytes src = picture(640, 480);
  Bytes p = src;
  for (auto _ : state) {
    state.PauseTiming();
    p = src;
    state.ResumeTiming();
    media::AddGlow(p, 640, 480, 5);
    benchmark::DoNotOptimize(p.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Glow640x480)->Unit(benchmark::kMillisecond);

// Frames of a 640 x 480 video advanced by the clock (draw and glow); the
// argument 1 doubles a 40 x 16 grid to the same picture.
void BM_FrameAdvance640x480(benchmark::State& state) {
  font();
  const bool doubled = state.range(0) != 0;
  const std::int32_t cols = doubled ? 40 : 80, rows = doubled ? 16 : 32;
  std::vector<Bytes> frames;
  for (int k = 0; k < 25; ++k) {
    Bytes g(std::size_t(cols * rows));
    for (std::size_t i = 0; i < g.size(); ++i) g[i] = std::uint8_t((i * 7 + std::size_t(k) * 13) % 224);
    frames.push_back(g);
  }
  media::TASCII v(media::WriteFrm(cols, rows, frames), "bench.frm", doubled);
  if (!v.Ready() || v.Width() != 640 || v.Height() != 480) {
    state.SkipWithError("the video is not ready");
    return;
  }
  for (auto _ : state) {
    if (v.Finished()) v.Restart();
    benchmark::DoNotOptimize(v.Idle(0.04));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameAdvance640x480)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
