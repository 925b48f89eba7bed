// Quads per second of the quad renderer on the software driver: tinted
// quads with the white texture, textured quads, and rotated quads, each
// batch of 1000 drawn into a hidden 256x256 window and finished.  The
// software driver draws on threads of its own, so the clock is real time
// and stops only after glFinish.
#include "bench/gl_window.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

enum class Kind { Tinted, Textured, Rotated };

void run(benchmark::State& state, Kind kind) {
  if (!bench::OpenGLWindow(256, 256)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  namespace gl = platform::gl;
  render::TOGL* ogl = render::OGL;
  GLuint tex = ogl->WhiteTexture();
  if (kind != Kind::Tinted) {
    std::vector<std::uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7);
    tex = ogl->CreateTextureLinear(64, 64, GL_RGBA, GL_RGBA, px.data(), false, true);
  }
  gl::BindTexture(GL_TEXTURE_2D, tex);
  gl::Enable(GL_BLEND);
  constexpr int kBatch = 1000;
  for (auto _ : state) {
    ogl->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ogl->QuadBegin2D(0, 0);
    for (int i = 0; i < kBatch; ++i) {
      const float x = float((i * 37) % 224), y = float((i * 53) % 224);
      ogl->QuadColour4f(float(i % 3) / 2, 0.5f, 1, 1);
      if (kind == Kind::Rotated && i % 10 == 0) ogl->SetRotation(false, 0, 0, 1, float(i % 360));
      ogl->QuadRender(x, y, 32, 32, 0, 0, 1, 1);
    }
    ogl->SetRotation(false, 0, 0, 0, 0);
    gl::Finish();
  }
  gl::Disable(GL_BLEND);
  if (tex != ogl->WhiteTexture()) gl::DeleteTextures(1, &tex);
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["quads_per_s"] =
      benchmark::Counter(double(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
}

void BM_TintedQuads(benchmark::State& state) { run(state, Kind::Tinted); }
void BM_TexturedQuads(benchmark::State& state) { run(state, Kind::Textured); }
void BM_RotatedQuads(benchmark::State& state) { run(state, Kind::Rotated); }

BENCHMARK(BM_TintedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TexturedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RotatedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
