// WAV files made in memory and a sound folder served as the sound archives.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <algorithm>
#include <vector>

#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "media/psndsys.h"

namespace media_testing {

namespace fs = std::filesystem;

inline std::string u32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
inline std::string u16(std::uint16_t v) { return {char(v), char(v >> 8)}; }

// A PCM WAV file of a sine tone (0 Hz: silence) in 16 bits.
inline std::string wav(double seconds, std::uint16_t channels = 1, std::uint32_t rate = 8000, double hz = 440,
                       double amplitude = 0.5) {
  const std::uint32_t frames = std::uint32_t(seconds * rate);
  std::string data;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto v = std::int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / rate)));
    for (std::uint16_t c = 0; c < channels; ++c) data += u16(std::uint16_t(v));
  }
  const std::uint16_t align = std::uint16_t(channels * 2);
  return "RIFF" + u32(std::uint32_t(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(channels) + u32(rate) +
         u32(rate * align) + u16(align) + u16(16) + "data" + u32(std::uint32_t(data.size())) + data;
}

// Waits up to `ms` for the condition.
inline bool eventually(const std::function<bool()>& cond, int ms = 2000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return cond();
}

// A folder served as both sound archives of the main and the effect thread.
class SoundFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    old_[0] = std::move(foundation::SoundPak);
    old_[1] = std::move(foundation::SoundPak2);
    old_[2] = std::move(foundation::SoundPak_Dir);
    old_[3] = std::move(foundation::SoundPak_Dir2);
  }
  void TearDown() override {
    foundation::SoundPak = std::move(old_[0]);
    foundation::SoundPak2 = std::move(old_[1]);
    foundation::SoundPak_Dir = std::move(old_[2]);
    foundation::SoundPak_Dir2 = std::move(old_[3]);
  }
  void put(const std::string& rel, const std::string& bytes) { zarn_testing::write_file(dir_.path() / rel, bytes); }
  void mount() {
    const std::string root = foundation::PakGamePath(dir_.path().string());
    foundation::SoundPak = std::make_unique<foundation::TPak>("SoundPak", root, "");
    foundation::SoundPak2 = std::make_unique<foundation::TPak>("SoundPak", root, "");
  }
  zarn_testing::TempGameFolder dir_;
  std::unique_ptr<foundation::TPak> old_[4];
};

// A sound system that records its requests instead of playing them: every
// started sound counts as playing until it is stopped (or `ended`).
class RecordingSound : public media::TSoundSystem {
 public:
  bool ThreadRunning() const override { return true; }
  bool Playing(std::int32_t id) const override {
    if (media::TSoundSystem::Playing(id) && !is_started(id)) return true;  // a simulated line
    return is_started(id) && std::find(ended.begin(), ended.end(), id) == ended.end();
  }
  // The requests as text: "play <name> <x> <y> loop <0|1> vol <v>" (x and y
  // "-" unpositioned), "stop <id>", "stoploop <id>", "move <id> <x> <y>",
  // "volume <id> <v>", "stopall"; the ids of plays in `ids`.
  std::vector<std::string> log;
  std::vector<std::int32_t> ids, ended;
  // The plays only, without their ids.
  std::vector<std::string> plays() const {
    std::vector<std::string> out;
    for (const std::string& l : log)
      if (l.rfind("play ", 0) == 0) out.push_back(l);
    return out;
  }
  void clear() { log.clear(); }

 protected:
  void Queue(media::TSfxPozadavek r) override {
    const std::string id = std::to_string(r.ID);
    switch (r.Akce) {
      case media::kAkcePlay:
        ids.push_back(r.ID);
        log.push_back("play " + r.Jm + " " + (r.HasPosition ? std::to_string(r.PozX) + " " + std::to_string(r.PozY) : "- -") +
                      " loop " + (r.Looped ? "1" : "0") + " vol " + std::to_string(r.Hlasitost));
        break;
      case media::kAkceStop: ended.push_back(r.ID); log.push_back("stop " + id); break;
      case media::kAkceStopLoop: ended.push_back(r.ID); log.push_back("stoploop " + id); break;
      case media::kAkceMove: log.push_back("move " + id + " " + std::to_string(r.PozX) + " " + std::to_string(r.PozY)); break;
      case media::kAkceVolume: log.push_back("volume " + id + " " + std::to_string(r.Hlasitost)); break;
      case media::kAkceStopAll: log.push_back("stopall"); break;
      default: log.push_back("request " + std::to_string(r.Akce) + " " + id); break;
    }
  }

 private:
  bool is_started(std::int32_t id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
};

}  // namespace media_testing
