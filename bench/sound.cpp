// The effect thread on OpenAL's null device (ALSOFT_DRIVERS=null is set
// here): the latency from a play request to the first mixed frame of the
// sound, and the cost of the thread's passes while 64 streams refill.
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "media/aldevice.h"
#include "media/psndsys.h"
#include "testing/files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string u32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string u16(std::uint16_t v) { return {char(v), char(v >> 8)}; }

// A 16-bit stereo tone at 44100 Hz.
std::string wav(double seconds) {
  const std::uint32_t frames = std::uint32_t(seconds * 44100);
  std::string data;
  data.reserve(frames * 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto v = std::uint16_t(std::int16_t(8000 * std::sin(i * 0.06)));
    data += u16(v) + u16(v);
  }
  return "RIFF" + u32(std::uint32_t(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(2) + u32(44100) +
         u32(176400) + u16(4) + u16(16) + "data" + u32(std::uint32_t(data.size())) + data;
}

// The sound folder of the run with a short effect and a long track.
struct Sounds {
  Sounds() {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    std::ofstream(root / "shot.wav", std::ios::binary) << wav(0.5);
    std::ofstream(root / "music.wav", std::ios::binary) << wav(30);
    const std::string dir = foundation::PakGamePath(root.string());
    foundation::SoundPak = std::make_unique<foundation::TPak>("SoundPak", dir, "");
    foundation::SoundPak2 = std::make_unique<foundation::TPak>("SoundPak", dir, "");
    media::PlochaStredX = 0;
    media::PlochaStredY = 0;
  }
  ~Sounds() {
    media::ALDeviceClose();
    foundation::SoundPak.reset();
    foundation::SoundPak2.reset();
  }
  zarn_testing::TempFolder root{"bench_sound_"};
};

Sounds& sounds() {
  static Sounds s;
  return s;
}

void BM_PlayRequestToFirstMixedFrame(benchmark::State& state) {
  sounds();
  media::TSoundSystem s;
  if (!s.Init()) {
    state.SkipWithError("no OpenAL device");
    return;
  }
  s.SetSfxEnabled(true);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::int32_t id = s.Play("shot.wav", false, 0, false);
    media::TSoundSystem::ChannelView v;
    // Each volume request wakes the thread, which publishes the play offset.
    while (!(s.ViewChannel(id, v) && v.offset > 0)) {
      s.ZmenaHlasitosti(id, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    s.Stop(id);
    while (s.Playing(id)) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}
BENCHMARK(BM_PlayRequestToFirstMixedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Each iteration is two seconds of the thread's own passes with 64 tracks
// streaming (one half of a two-second ring, 176,400 bytes, per track and
// second): the time is what the passes took.
void BM_PassesWith64Streams(benchmark::State& state) {
  sounds();
  media::SfxBufSize = 325760;
  media::TSoundSystem s;
  if (!s.Init()) {
    state.SkipWithError("no OpenAL device");
    return;
  }
  s.MaxChannels = 64;
  s.SetSfxEnabled(true);
  for (int i = 0; i < 64; ++i) s.Play("music.wav", false, -1000, false);
  while (s.ChannelCount() < 64) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  double passes = 0;
  for (auto _ : state) {
    const std::uint64_t p0 = s.Passes(), n0 = s.PassNanoseconds();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::uint64_t dp = s.Passes() - p0, dn = s.PassNanoseconds() - n0;
    state.SetIterationTime(double(dn) * 1e-9);
    passes += double(dp);
  }
  state.counters["channels"] = double(s.ChannelCount());
  state.counters["passes"] = passes;
  s.StopAll();
}
BENCHMARK(BM_PassesWith64Streams)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
