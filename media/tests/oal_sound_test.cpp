// The interface's OpenAL player on the null device, its Ogg streams and
// what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "media/aldevice.h"
#include "media/oalsound.h"
#include "media/tests/sound_fixture.h"

namespace {

using namespace media_testing;
using media::TOALSoundSystem;

// An Ogg Vorbis file made by sox.
std::string ogg(const zarn_testing::TempGameFolder& dir, const std::string& synth, int channels = 1) {
  // Each call writes the same made.ogg, but the caller gets the bytes, so an earlier result stays
  // usable after the file is overwritten.
  const fs::path out = dir.path() / "made.ogg";
  // The synth text goes in unquoted so that "1.2 sine 300" reaches sox as separate words: seconds,
  // waveform and frequency.
  const std::string cmd = "sox -n -r 22050 -c " + std::to_string(channels) + " '" + out.string() + "' synth " + synth +
                          " 2>/dev/null";
  // This check does not end the helper: a fatal ASSERT cannot be used in a function that returns a
  // value.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return zarn_testing::read_file(out);
}

// Gives the new sound's id, or -1 when the bytes are refused. The default group 1 is the one whose
// gain the volume test changes.
std::int32_t load_wav(TOALSoundSystem& p, const std::string& bytes, bool loop = false, std::int32_t group = 1) {
  std::istringstream in(bytes);
  return p.LoadWavStream(in, loop, group, "test.wav");
}

std::int32_t load_ogg(TOALSoundSystem& p, const std::string& bytes, bool stream, const std::string& callback = {}) {
  // This stream is gone when the helper returns, so a streamed sound cannot go back to it for
  // later buffers.
  std::istringstream in(bytes);
  return p.LoadOGGStream(in, true, stream, 0, callback, "test.ogg");
}

class OALPlayer : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without a device.
  void SetUp() override { ASSERT_TRUE(media::ALDeviceOpen()) << "OpenAL's null device (ALSOFT_DRIVERS=null)"; }
  zarn_testing::TempGameFolder dir_;
  // A new player for each test, so ids start from 0 every time.
  TOALSoundSystem player_;
};

// A new id is the largest live id plus one. Freeing 1 leaves 0 as the largest, so 1 is given
// again; freeing 0 leaves 1, so the next is 2 and the gap at 0 stays empty.
TEST_F(OALPlayer, IdsGrowFromTheLargestLiveId) {
  const std::string w = wav(0.1);
  EXPECT_EQ(load_wav(player_, w), 0);
  EXPECT_EQ(load_wav(player_, w), 1);
  player_.FreeSound(1);
  EXPECT_EQ(load_wav(player_, w), 1);
  player_.FreeSound(0);
  EXPECT_EQ(load_wav(player_, w), 2);
  player_.FreeSound(7);  // unknown: nothing
  EXPECT_EQ(player_.Count(), 2u);
}

TEST_F(OALPlayer, ThirtyOneSourcesAndTheTakeoverOfAStoppedOne) {
  std::vector<std::int32_t> ids;
  // The sounds last only 0.2 s, so they loop to keep their sources busy through the checks.
  for (int i = 0; i < 32; ++i) ids.push_back(load_wav(player_, wav(0.2), true));
  for (int i = 0; i < 31; ++i) player_.PlaySound(ids[std::size_t(i)]);
  for (int i = 0; i < 31; ++i) EXPECT_TRUE(player_.SoundPlaying(ids[std::size_t(i)])) << i;
  // With all 31 sources in use the request is dropped, not queued: the sound has no source and
  // needs another PlaySound later.
  player_.PlaySound(ids[31]);
  EXPECT_FALSE(player_.SoundPlaying(ids[31]));
  EXPECT_EQ(player_.SourceOf(ids[31]), -1);
  // Noted before the stop, because sound 5 no longer reports a source once sound 31 has taken it
  // over.
  const std::int32_t source = player_.SourceOf(ids[5]);
  player_.StopSound(ids[5]);
  player_.PlaySound(ids[31]);
  EXPECT_TRUE(player_.SoundPlaying(ids[31]));
  EXPECT_EQ(player_.SourceOf(ids[31]), source);
  EXPECT_EQ(player_.SourceOf(ids[5]), -1);
  EXPECT_FALSE(player_.SoundPlaying(ids[5]));
}

TEST_F(OALPlayer, AGroupGainChangeReachesEveryPlayingSoundOfTheGroup) {
  const std::int32_t a = load_wav(player_, wav(1), true, 1), b = load_wav(player_, wav(1), true, 1);
  const std::int32_t music = load_wav(player_, wav(1), true, 0);
  for (std::int32_t id : {a, b, music}) player_.PlaySound(id);
  player_.UpdateVolume(1, 0.5f);
  EXPECT_FLOAT_EQ(player_.SourceGain(a), 0.5f);
  EXPECT_FLOAT_EQ(player_.SourceGain(b), 0.5f);
  EXPECT_FLOAT_EQ(player_.SourceGain(music), 1.0f);
  EXPECT_FLOAT_EQ(player_.Volume(1), 0.5f);
  // Changing the gain of kVolumeDefault leaves group 1 at the 0.5 it was given.
  player_.UpdateVolume(media::kVolumeDefault, 0.25f);
  EXPECT_FLOAT_EQ(player_.SourceGain(a), 0.5f);
}

// PauseSound is a toggle, and PlaySound on a paused sound also resumes it. SoundPlaying stays true
// through a pause, so State is what tells the two apart.
TEST_F(OALPlayer, PauseKeepsThePlaceAndPlayResumes) {
  const std::int32_t id = load_wav(player_, wav(2));
  player_.PlaySound(id);
  player_.PauseSound(id);
  EXPECT_TRUE(player_.SoundPlaying(id)) << "a paused sound keeps its source";
  EXPECT_EQ(player_.State(id), media::ssPause);
  player_.PauseSound(id);  // resumes
  EXPECT_TRUE(player_.SoundPlaying(id));
  player_.PauseSound(id);
  player_.PlaySound(id);
  EXPECT_EQ(player_.State(id), media::ssPlay);
  player_.StopSound(id);
  EXPECT_FALSE(player_.SoundPlaying(id));
  EXPECT_EQ(player_.State(id), media::ssStop);
}

TEST_F(OALPlayer, AStreamPlaysOnceAndRunsItsEndCallbackOnce) {
  std::vector<std::string> calls;
  player_.ToLua = [&](const std::string& text) { calls.push_back(text); };
  // Both spellings of the placeholder are replaced by the end state, so its case does not matter.
  const std::int32_t id = load_ogg(player_, ogg(dir_, "1.2 sine 300", 2), true, "ended(%DATA, %data)");  // two buffers
  ASSERT_GE(id, 0);
  // This stream has no callback, so its end must add nothing to the calls.
  const std::int32_t quiet = load_ogg(player_, ogg(dir_, "0.2 sine 300"), true);
  player_.PlaySound(id);
  player_.PlaySound(quiet);
  EXPECT_TRUE(player_.SoundPlaying(id));
  EXPECT_TRUE(eventually(
      [&] {
        player_.Tick(0.06);
        return player_.State(id) == media::ssStop && player_.State(quiet) == media::ssStop;
      },
      4000));
  // Further ticks after the end would show a callback that runs again on a stopped stream.
  for (int i = 0; i < 5; ++i) player_.Tick(0.06);
  EXPECT_EQ(calls, (std::vector<std::string>{"ended(OAL_SSSTOP, OAL_SSSTOP)"}));
  EXPECT_FALSE(player_.SoundPlaying(id));
}

TEST_F(OALPlayer, AWholeOggIsDecodedIntoOneBuffer) {
  const std::int32_t id = load_ogg(player_, ogg(dir_, "0.5 sine 300", 2), false);
  ASSERT_GE(id, 0);
  // Length is in seconds whatever the channel count; mistaking the two channels for one would give
  // 1.0 or 0.25 here.
  EXPECT_NEAR(player_.Length(id), 0.5, 0.01);
  player_.PlaySound(id);
  EXPECT_TRUE(player_.SoundPlaying(id));
}

TEST_F(OALPlayer, DamagedFilesAreRefusedWithTheirFault) {
  // 0.1 s at 8000 Hz is 800 frames, or 1600 data bytes after a 44-byte header. The cuts and
  // patches below rely on that layout: the format tag at byte 20, the channel count at 22 and the
  // data chunk at 36.
  const std::string good = wav(0.1);
  struct Case {
    std::string bytes, fault;
  } cases[] = {
      {"RIFF", "no RIFF WAVE header"},
      {good.substr(0, 30), "a format chunk cut short"},
      {good.substr(0, good.size() - 10), "the data chunk claims 1600 bytes, 1590 are there"},
      {good.substr(0, 20) + u16(3) + good.substr(22), "format 3 with 1 channels of 16 bits at 8000 Hz is not played"},
      {good.substr(0, 22) + u16(6) + good.substr(24), "format 1 with 6 channels of 16 bits at 8000 Hz is not played"},
      {good.substr(0, 36), "no data chunk"},
  };
  for (const Case& c : cases) {
    media::TPcmSound pcm;
    std::string fault;
    // The parser names the fault, and the player must refuse the same bytes with -1.
    EXPECT_FALSE(media::ParsePcmWav(c.bytes, pcm, fault));
    EXPECT_EQ(fault, c.fault);
    EXPECT_EQ(load_wav(player_, c.bytes), -1);
  }
  const std::string o = ogg(dir_, "0.3 sine 300");
  for (const std::string& bad : {std::string("OggS"), o.substr(0, 60), std::string(200, 'x')}) {
    EXPECT_EQ(load_ogg(player_, bad, true), -1);
    EXPECT_EQ(load_ogg(player_, bad, false), -1);
  }
  // Refused loads leave no entry behind.
  EXPECT_EQ(player_.Count(), 0u);
}

TEST_F(OALPlayer, ASetClockTimesTheSoundsWithoutTheDevice) {
  double now = 0;
  player_.Clock = [&] { return now; };
  const std::int32_t id = load_wav(player_, wav(1));
  player_.PlaySound(id);
  now = 0.9;
  EXPECT_TRUE(player_.SoundPlaying(id));
  // With a clock set, a sound plays without taking a source; its 1 s length, counted from 0,
  // decides when it ends.
  EXPECT_EQ(player_.SourceOf(id), -1);
  now = 1.1;
  EXPECT_FALSE(player_.SoundPlaying(id));
  // A timed stream ends on the clock and calls back once.
  std::vector<std::string> calls;
  player_.ToLua = [&](const std::string& text) { calls.push_back(text); };
  const std::int32_t track = load_ogg(player_, ogg(dir_, "0.5 sine 300"), true, "done(%data)");
  // Started at 1.1, the 0.5 s track is due to end at 1.6: the tick at 1.1 does nothing, the first
  // at 1.7 ends it, and the second must not call back again.
  player_.PlaySound(track);
  player_.Tick(0.1);
  now = 1.7;
  player_.Tick(0.1);
  player_.Tick(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"done(OAL_SSSTOP)"}));
}

}  // namespace
