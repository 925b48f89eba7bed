// Fixture videos written by the project's own writers, each frame one
// flat colour that tells its number.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/videowriters/avi_writer.h"
#include "media/videowriters/theora_writer.h"
#include "testing/files.h"

namespace media_testing {

// Frame n's colour, red, green, blue.
inline std::vector<int> frame_colour(int n) { return {(n * 37) % 200 + 30, (n * 91) % 200 + 30, 120}; }

inline std::vector<std::uint8_t> flat_rgb(int w, int h, const std::vector<int>& rgb) {
  std::vector<std::uint8_t> f(std::size_t(w) * std::size_t(h) * 3);
  for (std::size_t i = 0; i < f.size(); i += 3)
    for (int c = 0; c < 3; ++c) f[i + std::size_t(c)] = std::uint8_t(rgb[std::size_t(c)]);
  return f;
}

// A Theora video of `frames` flat frames at 16 fps; frame `dup` (if >= 0)
// is followed by one duplicate packet.
inline std::string theora_video(int frames, bool sound, int w = 64, int h = 48, int dup = -1) {
  media::videowriters::TTheoraFormat f;
  f.width = w;
  f.height = h;
  f.fps_numerator = 16;
  if (sound) f.audio_rate = 8000;
  media::videowriters::TTheoraWriter writer(f);
  std::vector<std::int16_t> tone(500);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = std::int16_t(i % 40 < 20 ? 6000 : -6000);
  for (int n = 0; n < frames; ++n) {
    writer.AddFrame(flat_rgb(w, h, frame_colour(n)).data(), n == dup ? 1 : 0);
    writer.AddAudio(tone.data(), tone.size());
  }
  return writer.Finish();
}

// Whether a bottom-up blue, green, red picture is flat in the colour
// (within the coding's loss).
inline ::testing::AssertionResult flat_in(const std::vector<std::uint8_t>& bgr, const std::vector<int>& rgb) {
  if (bgr.empty()) return ::testing::AssertionFailure() << "no picture";
  for (std::size_t i = 0; i < bgr.size(); i += 3)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(bgr[i + std::size_t(c)]) - rgb[std::size_t(2 - c)]) > 6)
        return ::testing::AssertionFailure() << "pixel " << i / 3 << " channel " << c << " is "
                                             << int(bgr[i + std::size_t(c)]) << ", not " << rgb[std::size_t(2 - c)];
  return ::testing::AssertionSuccess();
}

// A temporary folder for the fixture files.
class VideoFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zarn_video_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Writes the file; its host path.
  std::string put(const std::string& name, const std::string& bytes) {
    zarn_testing::write_file(dir_ / name, bytes);
    return (dir_ / name).string();
  }
  std::filesystem::path dir_;
};

}  // namespace media_testing
