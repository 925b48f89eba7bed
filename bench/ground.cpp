// Ground paste: a full 1024 x 768 view of sections pasted into a z-buffered
// ground layer, at 1:1, 1:2 and 1:4, with and without water, and through
// the ground picture.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/global.h"
#include "pictures/u_gbi.h"
#include "pictures/u_grsec.h"
#include "pictures/u_layer.h"
#include "pictures/upalreg.h"
#include "world/u_map.h"

namespace {

using namespace pictures;

constexpr std::int32_t kW = 1024, kH = 768;

// A grid that covers the view, every section of the given type.
void load_grid(std::uint8_t mode) {
  TGbiFile g;
  g.version = 1;
  // Integer division drops a partly covered section, so the spare columns and rows leave room for
  // a view that mvr shifts off the section corners.
  g.dx = kW / grsec_w + 3;
  g.dy = kH / grsec_h + 4;
  // Multiplying by 257 repeats the byte in both halves of the word: entry 1 is 0x0101 and entry
  // 255 is 0xFFFF, so no two entries are equal.
  for (int i = 0; i < 256; ++i) g.palette[std::size_t(i)] = std::uint16_t(i * 257);
  g.sections.resize(std::size_t(g.dx) * std::size_t(g.dy));
  for (std::size_t i = 0; i < g.sections.size(); ++i) {
    TGbiSection& s = g.sections[i];
    s.mode = mode;
    s.data.resize(std::size_t(grsec_block_size(mode)));
    // The cast wraps at 256: in section 2, byte 100 is 2 + 300 = 302, stored as 46. The next
    // section holds the same ramp raised by one.
    for (std::size_t k = 0; k < s.data.size(); ++k) s.data[k] = std::uint8_t(i + k * 3);
  }
  grsec_load_from(write_gbi(g), "bench.gbi");
}

void paste_view(benchmark::State& state, std::uint8_t mode) {
  foundation::PixForm565 = true;
  upalreg_init();
  grsec_init();
  load_grid(mode);
  player layer = create_zlayer(kW, kH, "bench ground");
  world::mvr.x = 10;
  world::mvr.y = 20;
  for (auto _ : state) {
    grsec_draw_rect2(layer, {0, 0, kW, kH});
    benchmark::DoNotOptimize(layer->surface[0]);
  }
  // One iteration counts 1024 * 768 = 786,432 items, so the item rate reads as pixels per second.
  state.SetItemsProcessed(state.iterations() * kW * kH);
  kill_layer(layer);
  grsec_close();
}

void BM_GroundPaste_1to1(benchmark::State& s) { paste_view(s, 1); }
void BM_GroundPaste_1to2(benchmark::State& s) { paste_view(s, 2); }
void BM_GroundPaste_1to4(benchmark::State& s) { paste_view(s, 3); }
// 129 is mode 1 plus 128: the 1:1 section with water.
void BM_GroundPaste_1to1_water(benchmark::State& s) { paste_view(s, 129); }

void BM_GroundPaste_picture(benchmark::State& state) {
  foundation::PixForm565 = true;
  upalreg_init();
  grsec_init();
  load_grid(1);
  // Spans the same grid as load_grid makes, so the + 3 and + 4 must change together with g.dx and
  // g.dy. paste_view does not set gr16layer.
  gr16layer = create_layer((kW / grsec_w + 3) * grsec_w, (kH / grsec_h + 4) * grsec_h, "bench picture");
  player layer = create_zlayer(kW, kH, "bench ground");
  for (auto _ : state) {
    grsec_draw_rect2(layer, {0, 0, kW, kH});
    benchmark::DoNotOptimize(layer->surface[0]);
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  kill_layer(layer);
  grsec_close();
}

BENCHMARK(BM_GroundPaste_1to1);
BENCHMARK(BM_GroundPaste_1to2);
BENCHMARK(BM_GroundPaste_1to4);
BENCHMARK(BM_GroundPaste_1to1_water);
BENCHMARK(BM_GroundPaste_picture);

}  // namespace
