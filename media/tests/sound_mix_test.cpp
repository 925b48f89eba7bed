// A short mix rendered by OpenAL's wave-file writer: its levels and its pan
// follow the request.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "media/aldevice.h"
#include "media/psndsys.h"
#include "media/tests/sound_fixture.h"
#include "testing/files.h"

namespace {

using namespace media_testing;

struct Levels {
  double left = 0, right = 0;
};

// The RMS of each channel of a 16-bit stereo WAV over its loud stretch.
Levels levels(const std::string& b) {
  Levels out;
  const std::size_t data = b.find("data");
  if (data == std::string::npos || b.size() < data + 8) return out;
  std::size_t n = 0;
  for (std::size_t at = data + 8; at + 4 <= b.size(); at += 4) {
    std::int16_t l, r;
    std::memcpy(&l, b.data() + at, 2);
    std::memcpy(&r, b.data() + at + 2, 2);
    if (std::abs(l) + std::abs(r) < 300) continue;  // silence around the tone
    out.left += double(l) * l;
    out.right += double(r) * r;
    ++n;
  }
  if (n) {
    out.left = std::sqrt(out.left / double(n)) / 32768;
    out.right = std::sqrt(out.right / double(n)) / 32768;
  }
  return out;
}

class SoundMix : public SoundFolder {
 protected:
  void TearDown() override {
    media::ALDeviceClose();
    ::unsetenv("ALSOFT_CONF");
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    media::PlochaStredX = -9999;
    media::PlochaStredY = -9999;
    SoundFolder::TearDown();
  }
  // Renders one positioned tone request to a file and gives its levels.  The
  // library reads its settings once, so every render of the process writes
  // the same file.
  Levels render(std::int32_t x, std::int32_t volume) {
    static const zarn_testing::TempFolder folder("zarn_mix_");
    const fs::path out = folder / "mix.wav";
    const fs::path conf = folder / "mix.conf";
    zarn_testing::write_file(conf, "[general]\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
                                   "stereo-encoding=panpot\n[wave]\nfile=" + out.string() + "\n");
    media::ALDeviceClose();
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    {
      mount();
      media::TSoundSystem s;
      EXPECT_TRUE(s.Init());
      s.SetSfxEnabled(true);
      media::PlochaStredX = 0;
      media::PlochaStredY = 0;
      const std::int32_t id = s.PlayXY("tone.wav", x, 0, false, volume, false);
      EXPECT_TRUE(eventually([&] { return !s.Playing(id); }, 3000));
    }
    media::ALDeviceClose();
    rendered_ = fs::exists(out);
    const Levels l = levels(zarn_testing::read_file(out));
    fs::remove(out);
    fs::remove(conf);
    return l;
  }
  bool rendered_ = false;
};

TEST_F(SoundMix, LevelsAndPanFollowTheRequest) {
  put("tone.wav", wav(0.4, 1, 44100, 1000, 0.5));
  const Levels centre = render(0, 0);
  if (!rendered_) GTEST_SKIP() << "OpenAL read its settings earlier in this process; CTest runs this test alone";
  ASSERT_GT(centre.left, 0.05) << "the wave writer rendered the tone";
  EXPECT_NEAR(centre.left, centre.right, 0.01 * centre.left);

  // 10 units right: 200 lower for the distance, the left side 500 lower still.
  const Levels right = render(10, 0);
  EXPECT_NEAR(20 * std::log10(right.right / right.left), 5.0, 1.0);
  // The louder side with the quieter one, as power, falls by the distance's 2 dB.
  const double power = std::hypot(right.left, right.right) / std::hypot(centre.left, centre.right);
  EXPECT_NEAR(20 * std::log10(power), -2.0, 0.5);

  // A volume of -1200 is 12 dB down on both sides.
  const Levels quiet = render(0, -1200);
  EXPECT_NEAR(20 * std::log10(quiet.left / centre.left), -12.0, 0.5);
  EXPECT_NEAR(20 * std::log10(quiet.right / centre.right), -12.0, 0.5);

  const Levels left = render(-10, 0);
  EXPECT_NEAR(20 * std::log10(left.left / left.right), 5.0, 1.0);
}

}  // namespace
