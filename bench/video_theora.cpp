// The Theora decoder at 640 x 480: frames a second of decoding with the
// colour conversion into the 24-bit picture (as the player advances it,
// one frame an update), and of the conversion alone.  The video is the
// game's own intro, drawn and encoded at the start of the run.
#include "content/videogen/videogen.h"
#include "media/theora_video.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

const std::string& intro() {
  static const std::string bytes = videogen::IntroTheora();
  return bytes;
}

void BM_TheoraDecodeAndConvert(benchmark::State& state) {
  std::istringstream s(intro());
  media::TKTE_TheoraVideo v("bench.ogv", &s);
  if (!v.FLoaded || v.GetWidthA() != 640) {
    state.SkipWithError("the intro does not decode");
    return;
  }
  media::YRGBDecode();
  for (auto _ : state) {
    v.Update(1.0 / v.FPS());
    v.DecodeFrame();
    benchmark::DoNotOptimize(v.FFrameBuffer.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items/s = frames a second");
}
BENCHMARK(BM_TheoraDecodeAndConvert)->Unit(benchmark::kMillisecond);

void BM_TheoraConvert(benchmark::State& state) {
  std::istringstream s(intro());
  media::TKTE_TheoraVideo v("bench.ogv", &s);
  if (!v.FLoaded) {
    state.SkipWithError("the intro does not decode");
    return;
  }
  for (int i = 0; i < 30; ++i) v.Update(1.0 / v.FPS());  // a frame with titles and figures
  media::YRGBDecode();
  for (auto _ : state) {
    v.DecodeFrame();
    benchmark::DoNotOptimize(v.FFrameBuffer.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items/s = frames a second");
}
BENCHMARK(BM_TheoraConvert)->Unit(benchmark::kMillisecond);

}  // namespace
