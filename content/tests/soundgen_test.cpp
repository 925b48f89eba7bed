// The sound generator: the same bytes every run, loops without a seam,
// files the game's readers take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/soundgen/soundgen.h"
#include "media/oalsound.h"

namespace {

using soundgen::Kind;
using soundgen::SoundFile;

// Synthesises sounds from a path, a kind and optional settings and tests the samples in memory:
// repeated runs must agree, loops must close and effects must die away. The tests get their
// samples through one helper, at the rate the generator gives for that file. Two of them also
// encode the samples, and the last decodes the bytes again with the media readers.
std::vector<std::int16_t> make(const SoundFile& f) { return soundgen::synthesise(f, soundgen::rate_of(f)); }

TEST(SoundGen, TheSameNameGivesTheSameSamplesAndAnotherNameOthers) {
  const SoundFile a{"Effects\\Vehicles\\snd_mg.wav", Kind::Burst}, b{"Effects\\Vehicles\\snd_mg2.wav", Kind::Burst};
  EXPECT_EQ(make(a), make(a));
  // Both entries have the same kind, so the difference can only come from the path.
  EXPECT_NE(make(a), make(b));
  const SoundFile track{"hudba\\calm.ogg", Kind::Music, 3, true};
  // The encoded bytes are compared too, since an Ogg stream carries a serial number that would
  // differ if it were drawn at random.
  EXPECT_EQ(soundgen::ogg_file(make(track), 22050), soundgen::ogg_file(make(track), 22050));
}

// The step from the last sample back to the first is no larger than the
// steps inside the sound.
TEST(SoundGen, EnginesFireAndMusicLoopWithoutASeam) {
  for (const SoundFile& f : {SoundFile{"Effects\\Vehicles\\am\\snd_motor_heavysnd_engine_oil.wav", Kind::Engine, 41},
                             SoundFile{"Effects\\Buildings\\fire.wav", Kind::Fire},
                             SoundFile{"hudba\\battle.ogg", Kind::Music, 1, true},
                             SoundFile{"hudba\\Menu.wav", Kind::Music, 5}}) {
    const std::vector<std::int16_t> s = make(f);
    ASSERT_GT(s.size(), 1000u) << f.path;
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // With 22050 samples there are 22049 steps and the limit is sorted entry 22026, so the 22
    // largest steps don't raise it: a few sharp clicks inside the sound can't hide a seam.
    EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() * 999 / 1000]) << f.path;
  }
}

TEST(SoundGen, EffectsEndInSilenceAndFilesReadBack) {
  const SoundFile shot{"Effects\\People\\Weapons\\snd_steps.wav", Kind::SmallArms};
  const std::vector<std::int16_t> s = make(shot);
  EXPECT_LT(std::abs(s.back()), 50);
  EXPECT_GT(*std::max_element(s.begin(), s.end()), 20000);  // near full scale

  media::TPcmSound pcm;
  std::string fault;
  const std::vector<std::uint8_t> wav = soundgen::wav_file(s, 22050);
  ASSERT_TRUE(media::ParsePcmWav(std::string(wav.begin(), wav.end()), pcm, fault)) << fault;
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.rate, 22050);
  EXPECT_EQ(pcm.data, std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2));

  const SoundFile track{"hudba\\menu.ogg", Kind::Music, 5, true};
  const std::vector<std::int16_t> m = make(track);
  const std::vector<std::uint8_t> ogg = soundgen::ogg_file(m, 22050);
  ASSERT_TRUE(media::DecodeOggVorbis(std::string(ogg.begin(), ogg.end()), pcm, fault)) << fault;
  EXPECT_EQ(pcm.rate, 22050);
  EXPECT_NEAR(double(pcm.data.size() / 2), double(m.size()), 2048.0);
  // Raw samples take two bytes each, so this asks for less than an eighth: 100000 samples are
  // 200000 bytes and the Ogg must stay under 25000.
  EXPECT_LT(ogg.size(), m.size() / 4);  // Vorbis keeps the tracks small
}

}  // namespace
