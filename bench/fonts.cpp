// Glyphs per second of text measuring (TextWidth, TextIndex) and drawing
// (DrawText) with the fonts fontgen writes, on the software driver: a line
// of 64 characters drawn into a hidden 512x128 window and finished.  The
// drawing benchmarks time real elapsed time up to glFinish: the software
// driver draws on threads of its own.
#include "bench/gl_window.h"
#include "render/font_system.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Shaders from content/data1, fonts from the folder fontgen wrote.
foundation::TKQStream loader(std::string_view path, bool localize) {
  constexpr std::string_view fonts = "\\fonts\\";
  if (path.substr(0, fonts.size()) == fonts)
    return bench::OpenBelow(std::string(ZARN_BINARY_DIR) + "/content-fonts/", path.substr(fonts.size()));
  return bench::ContentLoader(path, localize);
}

const std::u16string kLine = u"The quick brown fox jumps over the lazy dog; \u010Cesk\u00E1 \u0159e\u010D 0123456789!";

render::TOGL_Font_Base* font_for(benchmark::State& state, const char* file, double scale) {
  if (!bench::OpenGLWindow(512, 128, &loader)) {
    state.SkipWithError("no OpenGL context");
    return nullptr;
  }
  render::TOGL_Font_Base* font = render::FontManager().GetFont(file, scale);
  if (!font) state.SkipWithError("the font is missing (build game_fonts)");
  return font;
}

void BM_Measure(benchmark::State& state, const char* file, double scale) {
  render::TOGL_Font_Base* font = font_for(state, file, scale);
  if (!font) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(font->TextWidth(kLine, 0));
    benchmark::DoNotOptimize(font->TextIndex(kLine, 200, 1));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()) * 2);
}

void BM_Draw(benchmark::State& state, const char* file, double scale) {
  render::TOGL_Font_Base* font = font_for(state, file, scale);
  if (!font) return;
  namespace gl = platform::gl;
  gl::Enable(GL_BLEND);
  for (auto _ : state) {
    render::OGL->BeginFrame(GL_COLOR_BUFFER_BIT);
    render::OGL->QuadBegin2D(0, 0);
    font->SetFontShader(1, 1, 1, 1);
    for (int line = 0; line < 4; ++line) font->DrawText(kLine, 4, 4 + 24.f * line);
    gl::Finish();
  }
  gl::Disable(GL_BLEND);
  render::DefaultShaderUse();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()) * 4);
}

BENCHMARK_CAPTURE(BM_Measure, distance_field, "\\fonts\\Trebuchet MS_70_Fixed_16_2.DFF", 0.52);
BENCHMARK_CAPTURE(BM_Measure, bitmap, "\\fonts\\ADMUI3Lg10x10", 1.0);
BENCHMARK_CAPTURE(BM_Draw, distance_field, "\\fonts\\Trebuchet MS_70_Fixed_16_2.DFF", 0.52)->UseRealTime();
BENCHMARK_CAPTURE(BM_Draw, distance_field_small, "\\fonts\\trebuchet ms H20Wdefault.kqf", 1.0)->UseRealTime();
BENCHMARK_CAPTURE(BM_Draw, bitmap, "\\fonts\\ADMUI3Lg10x10", 1.0)->UseRealTime();

}  // namespace
