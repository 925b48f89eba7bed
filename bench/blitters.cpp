// Megapixels per second of each blitter family, drawing a 128 x 128
// picture into a 1024 x 768 layer, against a plain 16-bit copy of the same
// pixels (row by row from a picture already decoded) in the same run.
// "pixels" (a rate) counts the picture's pixels, drawn or clear; the clipped cases draw
// a picture that hangs over the window's left and right edges.  The depth
// families draw into a layer with a z plane whose depth lets about half of
// the pixels through; the _float rows draw across the right edge of a
// wrap-around target.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "pictures/u_layer.h"
#include "pictures/u_picdraw.h"

namespace {

using namespace pictures;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kDx = 128, kDy = 128;
constexpr std::int32_t kLayerW = 1024, kLayerH = 768;

// A sprite-like stream: about a third of the pixels clear, in short runs.
Bytes make_stream(char typ) {
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Bytes s;
  std::int32_t left = kDx * kDy;
  if (typ == 'E' || typ == 'Q') {
    while (left > 0) {  // clear and coloured stretches, as in a sprite
      const bool clear = pick(0, 2) == 0;
      for (int n = std::min(left, clear ? pick(1, 20) : pick(4, 40)); n > 0; --n, --left)
        s.push_back(clear ? 0 : std::uint8_t(pick(1, 255)));
    }
    return s;
  }
  while (left > 0) {
    const bool clear = pick(0, 2) == 0;
    const int n = std::min(left, clear ? pick(1, 20) : pick(4, typ == 'S' ? 60 : 40));
    if (clear) {
      s.push_back(std::uint8_t(n));
    } else if (typ == 'A') {
      for (int k = 0; k < n; ++k) {
        s.push_back(std::uint8_t(0x80 | pick(0, 8)));
        s.push_back(std::uint8_t(pick(0, 255)));
        s.push_back(std::uint8_t(pick(0, 0x3F)));
      }
    } else if (typ == 'S') {
      s.push_back(std::uint8_t(0x80 | n));
    } else if (pick(0, 1)) {
      s.push_back(std::uint8_t(0x80 | n));
      s.push_back(std::uint8_t(pick(0, 255)));
    } else {
      s.push_back(std::uint8_t(0xC0 | n));
      for (int k = 0; k < n; ++k) s.push_back(std::uint8_t(pick(0, 255)));
    }
    left -= n;
  }
  return s;
}

// A Z stream of the same kind: clear runs and pixels of heights 0..40.
Bytes make_z_stream() {
  std::mt19937 rng(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Bytes table(4 * kDy), body;
  for (int r = 0; r < kDy; ++r) {
    const auto off = std::uint32_t(body.size());
    for (int k = 0; k < 4; ++k) table[4 * r + k] = std::uint8_t(off >> (8 * k));
    for (int left = kDx; left > 0;) {
      if (pick(0, 2) == 0) {
        const int n = std::min(left, pick(1, 20));
        body.push_back(0);
        body.push_back(std::uint8_t(n));
        left -= n;
      } else {
        for (int n = std::min(left, pick(4, 40)); n > 0; --n, --left) {
          body.push_back(std::uint8_t(pick(1, 255)));
          body.push_back(std::uint8_t(pick(0, 40)));
        }
      }
    }
  }
  table.insert(table.end(), body.begin(), body.end());
  return table;
}

struct Target {
  player layer = create_layer(kLayerW, kLayerH, "bench");
  player256 mask = create_layer256(kLayerW, kLayerH, "bench mask");
  tpal ct{};
  Target() {
    for (std::size_t i = 0; i < ct.size(); ++i) ct[i] = std::uint16_t(i * 0x0841);
    clear_layer(layer, 0x7BEF);
  }
  ~Target() {
    kill_layer(layer);
    kill_layer256(mask);
  }
};

enum Family { A, E, X, Xhalf, C, S, M, Q };

void run(benchmark::State& state, Family f, char typ, bool clipped) {
  Target t;
  const Bytes s = make_stream(typ);
  const std::int32_t n = std::int32_t(s.size());
  // Unclipped: the whole picture inside; clipped: a window 64 pixels narrower.
  const std::uint16_t wx1 = clipped ? 132 : 0, wdx = clipped ? 64 : kLayerW;
  std::int32_t x = 100, y = 100;
  for (auto _ : state) {
    switch (f) {
      case A: draw_a2_565(s.data(), n, t.layer->surface, t.layer->pitch, x, y, kDx, kDy, 0, 0, wx1, 0, wdx, kLayerH); break;
      case E: draw_e_565(s.data(), n, t.layer->surface, t.layer->pitch, t.ct, x, y, kDx, kDy, 0, 0, wx1, 0, wdx, kLayerH); break;
      case X: draw_x2(s.data(), n, t.layer->surface, t.layer->pitch, t.ct, x, y, kDx, kDy, 0, 0, wx1, 0, wdx, kLayerH); break;
      case Xhalf: draw_x2half565(s.data(), n, t.layer->surface, t.layer->pitch, t.ct, x, y, kDx, kDy, 0, 0, wx1, 0, wdx, kLayerH); break;
      case C: draw_c2(s.data(), n, t.layer->surface, t.layer->pitch, t.ct, x, y, kDx, kDy, 0, 0, wx1, 0, wdx, kLayerH); break;
      case S: draw_s2_565(s.data(), n, t.layer->surface, t.layer->pitch, x, y, kDx, kDy, 0, 0, wx1, 0, wdx, kLayerH); break;
      case M: draw_m2(s.data(), n, t.mask->surface, t.mask->pitch, x, y, kDx, kDy, 0, 0, wx1, 0, wdx, kLayerH); break;
      case Q: draw_q(s.data(), n, t.layer->surface, t.layer->pitch, t.ct, x, y, kDx, kDy, 0, 0, wx1, 0, wdx, kLayerH); break;
    }
    benchmark::ClobberMemory();
    x = x == 100 ? 102 : 100;  // two places, so that shadows do not settle at 0
  }
  state.counters["pixels"] = benchmark::Counter(double(kDx) * kDy * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

// The baseline: the same pixels copied row by row as 16-bit words.
void BM_copy16(benchmark::State& state) {
  Target t;
  std::vector<std::uint16_t> src(kDx * kDy);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = std::uint16_t(i * 2654435761u >> 16);
  std::int32_t x = 100;
  for (auto _ : state) {
    for (std::int32_t r = 0; r < kDy; ++r)
      std::memcpy(t.layer->line(100 + r) + x, src.data() + r * kDx, kDx * sizeof(std::uint16_t));
    benchmark::ClobberMemory();
    x = x == 100 ? 102 : 100;
  }
  state.counters["pixels"] = benchmark::Counter(double(kDx) * kDy * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_copy16);

#define BLIT_BENCH(name, fam, typ)                                                        \
  void BM_##name(benchmark::State& s) { run(s, fam, typ, false); }                        \
  void BM_##name##_clipped(benchmark::State& s) { run(s, fam, typ, true); }               \
  BENCHMARK(BM_##name);                                                                   \
  BENCHMARK(BM_##name##_clipped);

// The depth blitters into a z-buffered layer of depths 0..63.
enum ZFamily { Z, Znowrite, Znoz, Zalpha, Zalpha_dp, Zup50, Zfloat, Azed, Azed2, ZS, ZSfloat };

void run_z(benchmark::State& state, ZFamily f, bool clipped) {
  player l = create_zlayer(kLayerW, kLayerH, "bench z");
  tpal ct{};
  for (std::size_t i = 0; i < ct.size(); ++i) ct[i] = std::uint16_t(i * 0x0841);
  clear_layer(l, 0x7BEF);
  for (std::int32_t r = 0; r < kLayerH; ++r)
    for (std::int32_t c = 0; c < l->words(); ++c) l->zline(r)[c] = std::uint16_t((r * 7 + c * 13) & 63);
  const char typ = f == Azed || f == Azed2 ? 'A' : f == ZS || f == ZSfloat ? 'S' : 'Z';
  const Bytes s = typ == 'Z' ? make_z_stream() : make_stream(typ);
  const std::int32_t n = std::int32_t(s.size());
  const std::uint16_t wx1 = clipped ? 132 : 0, wdx = clipped ? 64 : kLayerW;
  std::uint16_t* sf = l->surface;
  const std::int32_t pt = l->pitch, zp = l->zpitch;
  std::int32_t x = 100, y = 100, dp = 0, ndp = 0;
  std::int64_t round = 0;
  // Wrap-around: the origin puts the picture across the right edge.
  const std::int32_t fx = kLayerW - 164, fy = 0;
  for (auto _ : state) {
#define G x, y, kDx, kDy, 0, 0, wx1, 0, wdx, kLayerH
    switch (f) {
      case Z: draw_z(s.data(), n, sf, pt, zp, ct, G, 20); break;
      case Znowrite: draw_z_nowrite_z(s.data(), n, sf, pt, zp, ct, G, 20); break;
      case Znoz: draw_z_noz(s.data(), n, sf, pt, ct, G, 20); break;
      case Zalpha: draw_z_alpha(s.data(), n, sf, pt, zp, ct, G, 20); break;
      case Zalpha_dp: draw_z_alpha_dp(s.data(), n, sf, pt, zp, ct, G, 20, &dp, &ndp); break;
      case Zup50: draw_z_up_50(s.data(), n, sf, pt, zp, ct, G, 20, 4); break;
      case Zfloat: draw_z_float(s.data(), n, sf, pt, zp, ct, G, 20, fx, fy, kLayerW, kLayerH); break;
      case Azed: draw_a2_565_zed(s.data(), n, sf, pt, zp, G, 32); break;
      case Azed2: draw_a2_565_zed2(s.data(), n, sf, pt, zp, G, 32); break;
      case ZS: draw_zs_565(s.data(), n, sf, pt, zp, G, 32); break;
      case ZSfloat: draw_zs_float(s.data(), n, sf, pt, zp, G, 32, fx, fy, kLayerW, kLayerH); break;
    }
#undef G
    benchmark::ClobberMemory();
    x = x == 100 ? 102 : 100;
    // Depths drawn by the Z families are put back now and then, so that
    // the test keeps failing for about half of the pixels.
    if ((f == Z || f == Zalpha || f == Zalpha_dp || f == Zup50 || f == Zfloat || f == ZS || f == ZSfloat) &&
        ++round % 64 == 0) {
      state.PauseTiming();
      for (std::int32_t r = 0; r < kLayerH; ++r)
        for (std::int32_t c = 0; c < l->words(); ++c) l->zline(r)[c] = std::uint16_t((r * 7 + c * 13) & 63);
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(dp + ndp);
  state.counters["pixels"] = benchmark::Counter(double(kDx) * kDy * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
  kill_layer(l);
}

#define Z_BENCH(name, fam)                                                                \
  void BM_##name(benchmark::State& s) { run_z(s, fam, false); }                           \
  void BM_##name##_clipped(benchmark::State& s) { run_z(s, fam, true); }                  \
  BENCHMARK(BM_##name);                                                                   \
  BENCHMARK(BM_##name##_clipped);

Z_BENCH(draw_z, Z)
Z_BENCH(draw_z_nowrite_z, Znowrite)
Z_BENCH(draw_z_noz, Znoz)
Z_BENCH(draw_z_alpha, Zalpha)
Z_BENCH(draw_z_alpha_dp, Zalpha_dp)
Z_BENCH(draw_z_up_50, Zup50)
Z_BENCH(draw_z_float, Zfloat)
Z_BENCH(draw_a2_565_zed, Azed)
Z_BENCH(draw_a2_565_zed2, Azed2)
Z_BENCH(draw_zs_565, ZS)
Z_BENCH(draw_zs_float, ZSfloat)

BLIT_BENCH(draw_a2_565, A, 'A')
BLIT_BENCH(draw_e_565, E, 'E')
BLIT_BENCH(draw_x2, X, 'X')
BLIT_BENCH(draw_x2half565, Xhalf, 'X')
BLIT_BENCH(draw_c2, C, 'X')
BLIT_BENCH(draw_s2_565, S, 'S')
BLIT_BENCH(draw_m2, M, 'S')
BLIT_BENCH(draw_q, Q, 'Q')

}  // namespace
