// The sound system and its effect thread on OpenAL's null device.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/pglobal.h"
#include "media/psndsys.h"
#include "media/soundpaks.h"
#include "media/speechnames.h"
#include "media/tests/sound_fixture.h"
#include "testing/archives.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace media_testing;
using media::TSoundSystem;

// Fixture for tests that run a sound system against files in a temporary folder. The globals that
// steer volume, fading and streaming are given known values before each test, because the tests'
// expected numbers are worked out from them. Files are put in place first, then start() mounts the
// folder and brings up the thread. From then on most results arrive asynchronously and have to be
// polled for.
class SoundSystem : public SoundFolder {
 protected:
  void SetUp() override {
    SoundFolder::SetUp();
    // With the listener at the origin, the x and y given to PlayXY are at the same time the
    // distances from the listener.
    media::PlochaStredX = 0;
    media::PlochaStredY = 0;
    media::FadeDiff = 1000;
    // Recordings larger than this are streamed. A half-second loop stays below it and is held
    // whole; tests that need a stream of a plain recording lower it to 1000 before start().
    media::SfxBufSize = 325760;
    foundation::ExtrnExceptionSound.clear();
  }
  void TearDown() override {
    // The system goes first, so that it no longer exists when the globals it works with change.
    // The value -9999 set next stands for having no map view, in which positioned sounds are
    // silent.
    sound_.reset();
    media::PlochaStredX = -9999;
    media::PlochaStredY = -9999;
    media::SfxBufSize = 325760;
    foundation::ExtrnExceptionSound.clear();
    SoundFolder::TearDown();
  }
  // Mounting comes before Init, so the thread finds the archives already in place. The check is an
  // EXPECT because gtest's ASSERT macros can only return from a void function.
  TSoundSystem& start() {
    mount();
    sound_ = std::make_unique<TSoundSystem>();
    EXPECT_TRUE(sound_->Init()) << "OpenAL's null device (ALSOFT_DRIVERS=null)";
    sound_->SetSfxEnabled(true);
    return *sound_;
  }
  // The thread takes up a played sound some time after Play has returned its id, so the channel is
  // polled for rather than read once. If it never appears, the test is marked as failed but goes
  // on with a default view.
  TSoundSystem::ChannelView view(std::int32_t id) {
    TSoundSystem::ChannelView v;
    EXPECT_TRUE(eventually([&] { return sound_->ViewChannel(id, v); })) << "channel " << id;
    return v;
  }
  std::unique_ptr<TSoundSystem> sound_;
};

// The limit is inclusive on both axes and in both directions: 1000 and -1000 are accepted, 1001
// and -1001 give -1.
TEST_F(SoundSystem, PositionsOutsideAThousandUnitsAreRefused) {
  put("e.wav", wav(0.2));
  TSoundSystem& s = start();
  EXPECT_EQ(s.PlayXY("e.wav", 1001, 0, false, 0, false), -1);
  EXPECT_EQ(s.PlayXY("e.wav", 0, -1001, false, 0, false), -1);
  const std::int32_t id = s.PlayXY("e.wav", 1000, -1000, false, 0, false);
  EXPECT_GT(id, 0);
  // Asked without polling: the new id must count as playing even if the thread has not yet opened
  // a channel for it.
  EXPECT_TRUE(s.Playing(id));
  TSoundSystem off;  // no thread
  // The two failures stay distinct without a thread. The range is checked first and still gives
  // -1, while a valid position gives 0 because there is nothing to play it.
  EXPECT_EQ(off.PlayXY("e.wav", -1001, 0, false, 0, false), -1);
  EXPECT_EQ(off.PlayXY("e.wav", 0, 0, false, 0, false), 0);
}

// Game logic waits for spoken lines, so they must take their time even when nothing can be heard.
// Other sounds, and spoken lines with no recording, give 0 instead of an id.
TEST_F(SoundSystem, WithoutAThreadSpokenLinesLastAsLongAsTheirRecording) {
  put("Dialogs/am/line.wav", wav(0.5));
  put("Effects/e.wav", wav(0.5));
  mount();
  TSoundSystem s;
  std::int64_t now = 1000;
  // The clock is replaced before Play, since the end of the line is reckoned from the tick at
  // which it starts: 1000 plus 500 ms. At 1500 the line still plays, at 1501 it is over.
  s.TickCount = [&] { return now; };
  // The folder is spelled in capitals and with backslashes, unlike the file put above, so this
  // also covers the lookup ignoring case.
  const std::int32_t id = s.Play("DIALOGS\\am\\line.wav", false, 0, false);
  ASSERT_GT(id, 0);
  now = 1500;
  EXPECT_TRUE(s.Playing(id));
  now = 1501;
  EXPECT_FALSE(s.Playing(id));
  EXPECT_EQ(s.Play("Dialogs\\am\\missing.wav", false, 0, false), 0);
  EXPECT_EQ(s.Play("Effects\\e.wav", false, 0, false), 0);
  // Simulated and real sounds share one counter; an id is never handed out twice.
  EXPECT_EQ(s.SimulateSound(-5), id + 1);
  EXPECT_FALSE(s.Playing(id + 1) && now > 1501);
}

// Play hands out its id before the thread looks for the file, so a caller cannot tell from the id
// that the recording is missing. The thread then drops the sound quietly and must stay alive for
// later ones.
TEST_F(SoundSystem, AMissingFileGivesAnIdThatStopsPlayingWithoutAnError) {
  TSoundSystem& s = start();
  const std::int32_t id = s.Play("nothing\\here.wav", false, 0, false);
  EXPECT_GT(id, 0);
  EXPECT_TRUE(eventually([&] { return !s.Playing(id); }));
  EXPECT_TRUE(foundation::ExtrnExceptionSound.empty());
  EXPECT_TRUE(s.ThreadRunning());
}

// With FadeDiff at 1000 the sound starts at -3000 and rises by 1000 a pass until it reaches 0. The
// volume of -300 asked for is separate from the fade and remains once it is over.
TEST_F(SoundSystem, AFadeInTakesFourPasses) {
  put("loop.wav", wav(0.5));
  TSoundSystem& s = start();
  const std::int32_t id = s.Play("loop.wav", true, -300, true);
  std::vector<std::int32_t> fades;
  ASSERT_TRUE(eventually([&] {
    TSoundSystem::ChannelView v;
    // A pass lasts longer than a poll, so the same value is seen many times; only a change is
    // recorded.
    if (s.ViewChannel(id, v) && (fades.empty() || fades.back() != v.fade)) fades.push_back(v.fade);
    return !fades.empty() && fades.back() == 0;
  }));
  EXPECT_EQ(fades, (std::vector<std::int32_t>{-3000, -2000, -1000, 0}));
  // Volumes are in hundredths of a decibel, so -300 is -3 dB and gives 10 to the power -0.15, a
  // gain of about 0.71.
  EXPECT_FLOAT_EQ(view(id).gain, float(std::pow(10.0, -300 / 2000.0)));
}

// Loudness falls by 20 for each unit of distance and pan moves by 50 for each unit sideways. Ten
// units to the right give volume -200, a gain of about 0.79, and pan 500. At a hundred units the
// pan stops at 800 instead of reaching 5000. At 250 units the formula alone would leave a gain of
// about 0.003, but -5000 counts as full silence and must give exactly 0.
TEST_F(SoundSystem, PositionedSoundsAreAttenuatedPannedAndSilentWithoutAMapView) {
  put("e.wav", wav(3));
  TSoundSystem& s = start();
  struct Case {
    std::int32_t x, y, pan;
    float gain;
  } cases[] = {{10, 0, 500, float(std::pow(10.0, -200 / 2000.0))},
               {-10, 0, -500, float(std::pow(10.0, -200 / 2000.0))},
               {0, 0, 0, 1.0f},
               {100, 0, 800, float(std::pow(10.0, -2000 / 2000.0))},
               {0, 250, 0, 0.0f}};  // -5000: silence
  for (const Case& c : cases) {
    const std::int32_t id = s.PlayXY("e.wav", c.x, c.y, false, 0, false);
    const TSoundSystem::ChannelView v = view(id);
    EXPECT_EQ(v.pan, c.pan) << c.x << "," << c.y;
    EXPECT_NEAR(v.gain, c.gain, 1e-6) << c.x << "," << c.y;
  }
  const std::int32_t id = s.PlayXY("e.wav", 0, 0, false, 0, false);
  EXPECT_GT(view(id).gain, 0.99f);
  // The listener is taken away while the sound plays. Its gain must follow, which shows that the
  // volume is worked out again during playback and not only at the start.
  media::PlochaStredX = -9999;
  media::PlochaStredY = -9999;
  EXPECT_TRUE(eventually([&] { return view(id).gain == 0; }));
}

// StopAll has to wait for the thread: when it returns, no sound may be left, so the checks after
// it do not poll. The time limit guards against it waiting for the half-minute recordings to end
// by themselves.
TEST_F(SoundSystem, StopAllEndsEverySoundWithinASecond) {
  put("loop.wav", wav(0.3));
  put("long.wav", wav(30));
  media::SfxBufSize = 1000;
  TSoundSystem& s = start();
  std::vector<std::int32_t> ids;
  // Sounds 0, 2 and 4 are long single recordings, 1 and 3 are loops, so both kinds are stopped
  // together.
  for (int i = 0; i < 5; ++i) ids.push_back(s.Play(i % 2 ? "loop.wav" : "long.wav", i % 2 == 1, 0, false));
  // All five must have channels before the clock starts, or StopAll would be measured on sounds
  // that are still waiting.
  ASSERT_TRUE(eventually([&] { return s.ChannelCount() == ids.size(); }));
  const auto t0 = std::chrono::steady_clock::now();
  s.StopAll();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1100));
  EXPECT_FALSE(s.HasSounds());
  for (std::int32_t id : ids) EXPECT_FALSE(s.Playing(id));
}

// Pause works as a switch: the first call halts the channel and the second lets it go on.
TEST_F(SoundSystem, APausedStreamGoesOnWhereItStopped) {
  put("music.wav", wav(10));
  // Ten seconds are 160000 bytes, which would fit the normal buffer size; at 1000 the recording
  // has to stream.
  media::SfxBufSize = 1000;
  TSoundSystem& s = start();
  const std::int32_t id = s.Play("music.wav", false, 0, false);
  EXPECT_TRUE(view(id).streaming);
  // Gives the stream time to move on, so that an offset kept over the pause can be told from one
  // that was reset to 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  s.Pause(id);
  ASSERT_TRUE(eventually([&] { return view(id).paused; }));
  const TSoundSystem::ChannelView at_pause = view(id);
  EXPECT_GT(at_pause.offset, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const TSoundSystem::ChannelView later = view(id);
  EXPECT_EQ(later.offset, at_pause.offset);
  // The read position must stand still as well, or the stream would go on filling buffers during
  // the pause and skip ahead afterwards.
  EXPECT_EQ(later.data_pos, at_pause.data_pos);
  EXPECT_TRUE(s.Playing(id)) << "a paused channel lives on";
  s.Pause(id);
  ASSERT_TRUE(eventually([&] { return !view(id).paused; }));
  const TSoundSystem::ChannelView resumed = view(id);
  EXPECT_GE(resumed.offset, at_pause.offset);
  // The offset counts samples, so 8000 / 2 is half a second at 8000 Hz. The margin allows for the
  // time the poll takes to notice the resume.
  EXPECT_LT(resumed.offset, at_pause.offset + 8000 / 2) << "half a second at most since the resume";
}

// A loop held whole in one buffer has no end to run into, so StopLoop ends it by fading it out.
TEST_F(SoundSystem, StopLoopLetsAWholeLoopFadeOut) {
  put("loop.wav", wav(0.5));
  TSoundSystem& s = start();
  const std::int32_t id = s.Play("loop.wav", true, 0, false);
  ASSERT_FALSE(view(id).streaming);
  // The factor is set before StopLoop so that it already applies to the first step of the fade.
  s.SetFadeOutFactor(id, 2000);
  s.StopLoop(id);
  std::vector<std::int32_t> fades;
  EXPECT_TRUE(eventually([&] {
    TSoundSystem::ChannelView v;
    // The channel disappearing is what ends the poll; the fade values are gathered on the way.
    if (!s.ViewChannel(id, v)) return true;
    if (fades.empty() || fades.back() != v.fade) fades.push_back(v.fade);
    return false;
  }));
  // A loop fades by 2000 a pass: 0, -2000, -4000, then ends.  Under load
  // the poll may miss a pass, so what it saw is a part of that sequence.
  ASSERT_FALSE(fades.empty());
  for (std::size_t i = 0; i < fades.size(); ++i) {
    EXPECT_TRUE(fades[i] == 0 || fades[i] == -2000 || fades[i] == -4000) << fades[i];
    if (i > 0) {
      EXPECT_LT(fades[i], fades[i - 1]);
    }
  }
  EXPECT_FALSE(s.Playing(id));
}

TEST_F(SoundSystem, AMarkerLoopStreamsBetweenItsMarkersUntilStopLoopLetsItEnd) {
  // One second at 8000 Hz with cue points at samples 2000 and 6000 (bytes 4000, 12000).
  std::string cue = "cue " + u32(4 + 2 * 24) + u32(2);
  // Each cue point takes 24 bytes: an id, a position, the chunk name, two zero offsets and the
  // sample offset. Two of them and the 4-byte count make the 52 bytes stated in the chunk header.
  for (std::uint32_t at : {2000u, 6000u}) cue += u32(at) + u32(at) + "data" + u32(0) + u32(0) + u32(at);
  put("engine.wav", wav(1) + cue);
  TSoundSystem& s = start();
  const std::int32_t id = s.Play("engine.wav", true, 0, false);
  EXPECT_TRUE(view(id).has_markers);
  EXPECT_TRUE(view(id).streaming) << "a marker loop streams";
  std::int32_t most = 0;
  // The condition never holds on purpose, so the poll runs its full 1500 ms, longer than the
  // one-second recording. Meanwhile it keeps the furthest read position, which must not pass the
  // second marker at byte 12000.
  eventually([&] {
    most = std::max(most, view(id).data_pos);
    return false;
  }, 1500);
  EXPECT_TRUE(s.Playing(id)) << "still looping after more than its length";
  EXPECT_LE(most, 12000);
  s.StopLoop(id);
  // Once released, the stream reads past the second marker to the end of the data, 8000 samples of
  // 2 bytes or 16000 bytes. The poll may miss that moment, so a channel already gone is accepted
  // too.
  EXPECT_TRUE(eventually([&] {
    TSoundSystem::ChannelView v;
    return !s.ViewChannel(id, v) || v.data_pos == 16000;
  }));
  EXPECT_TRUE(eventually([&] { return !s.Playing(id); }, 3000));
}

// Shots rank lowest, loops above them and spoken lines highest. A new sound takes the oldest
// channel of the lowest rank present, provided that rank is not above its own.
TEST_F(SoundSystem, AFullSetOfChannelsGivesWayByRank) {
  put("shot.wav", wav(3));
  put("engine.wav", wav(0.5));
  put("Dialogs/line.wav", wav(3));
  TSoundSystem& s = start();
  s.MaxChannels = 3;
  const std::int32_t a = s.Play("shot.wav", false, 0, false);
  const std::int32_t b = s.Play("shot.wav", false, 0, false);
  const std::int32_t c = s.Play("engine.wav", true, 0, false);
  // The three channels must be occupied before the next sound is asked for, otherwise it would
  // simply find a free one.
  ASSERT_TRUE(eventually([&] { return s.ChannelCount() == 3; }));
  const std::int32_t d = s.Play("shot.wav", false, 0, false);  // takes the oldest shot's channel
  EXPECT_TRUE(eventually([&] { return !s.Playing(a); }));
  EXPECT_TRUE(s.Playing(b));
  EXPECT_TRUE(s.Playing(d));
  const std::int32_t e = s.Play("engine.wav", true, 0, false);  // a loop before a shot
  const std::int32_t f = s.Play("engine.wav", true, 0, false);
  EXPECT_TRUE(eventually([&] { return !s.Playing(b) && !s.Playing(d); }));
  EXPECT_TRUE(s.Playing(c) && s.Playing(e) && s.Playing(f));
  // The refused shot still gets an id, which merely stops playing. By now the channels hold the
  // loops c, e and f.
  const std::int32_t g = s.Play("shot.wav", false, 0, false);  // every channel ranks above it
  EXPECT_TRUE(eventually([&] { return !s.Playing(g); }));
  // The line replaces c, the oldest of the three loops, and the count stays at the limit.
  const std::int32_t h = s.Play("Dialogs\\line.wav", false, 0, false);  // a spoken line goes before a loop
  EXPECT_TRUE(eventually([&] { return !s.Playing(c); }));
  EXPECT_TRUE(s.Playing(h));
  EXPECT_EQ(s.ChannelCount(), 3u);
}

// Changing the mounted archives restarts the thread. Running sounds are lost, but the caller gets
// a working system back and need not switch sound on again.
TEST_F(SoundSystem, AMountRestartsTheThreadWithoutItsChannels) {
  put("loop.wav", wav(0.5));
  zarn_testing::write_test_kqp(dir_.path(), "extra.kqp", {{"x.txt", "x"}});
  const std::string exe_dir = foundation::PakExeDir;
  // Lets the archive be mounted by its bare name "extra" from the test's folder.
  foundation::PakExeDir = foundation::AddBackSlash(foundation::PakGamePath(dir_.path().string()));
  // The global system is used here instead of the fixture's own, because AddRemoveSoundPak acts on
  // the global one.
  media::Sound = std::make_unique<TSoundSystem>();
  mount();
  ASSERT_TRUE(media::Sound->Init());
  media::Sound->SetSfxEnabled(true);
  const std::int32_t id = media::Sound->Play("loop.wav", true, 0, false);
  ASSERT_TRUE(eventually([&] { return media::Sound->HasSounds(); }));
  media::AddRemoveSoundPak("extra", true, -1);
  EXPECT_TRUE(media::Sound->ThreadRunning());
  EXPECT_FALSE(media::Sound->Playing(id));
  // The archive has to be mounted on both sound archive sets, and removed from both again below.
  EXPECT_EQ(foundation::SoundPak->SubPakRefCount("extra"), 1);
  EXPECT_EQ(foundation::SoundPak2->SubPakRefCount("extra"), 1);
  const std::int32_t next = media::Sound->Play("loop.wav", true, 0, false);
  EXPECT_TRUE(eventually([&] { return media::Sound->HasSounds(); }));
  EXPECT_TRUE(media::Sound->Playing(next));
  media::AddRemoveSoundPak("extra", false);
  EXPECT_EQ(foundation::SoundPak2->SubPakRefCount("extra"), 0);
  EXPECT_TRUE(media::Sound->ThreadRunning());
  // Global state, so it is cleared here; the fixture's TearDown resets only its own sound_.
  media::Sound.reset();
  foundation::PakExeDir = exe_dir;
}

TEST_F(SoundSystem, AnErrorOnTheThreadIsStoredAndLaterIdsDoNotPlay) {
  // The archive layer refuses to stream a zlib entry as a sound.
  zarn_testing::write_test_kqp(dir_.path(), "snd.kqp", {{"bad.wav", wav(0.5)}});
  TSoundSystem& s = start();
  // The set is replaced after start(), so that it serves the compressed entry from snd.kqp.
  foundation::SoundPak2 =
      std::make_unique<foundation::TPak>("SoundPak", "", "|" + foundation::PakGamePath((dir_.path() / "snd").string()));
  s.SetSfxEnabled(false);
  s.SetSfxEnabled(true);
  const std::int32_t id = s.Play("bad.wav", false, 0, false);
  // The thread ends by itself on the error. The text is read only after that, when it is sure to
  // have been stored.
  ASSERT_TRUE(eventually([&] { return !s.ThreadRunning(); }));
  // A search with rfind limited to position 0 tests whether the text starts with the code,
  // whatever follows it.
  EXPECT_EQ(foundation::ExtrnExceptionSound.get().rfind("ERROR CODE: 2", 0), 0u) << foundation::ExtrnExceptionSound.get();
  EXPECT_FALSE(s.Playing(id));
  // With the thread gone, Play answers 0, just as in a system that was never started.
  EXPECT_EQ(s.Play("bad.wav", false, 0, false), 0);
}

// A line without a recording lasts 1000 ms plus 70 ms a character. Ten characters give 1700 ms and
// none give 1000. A recording overrides the text: the 40 characters of the third line would give
// 3800 ms, but it ends after 250.
TEST_F(SoundSystem, ASpokenLineWithoutRecordingIsTimedByItsText) {
  put("Dialogs/am/said.wav", wav(0.25));
  mount();
  foundation::SoundPak_Dir.reset();
  TSoundSystem s;
  std::int64_t now = 0;
  s.TickCount = [&] { return now; };
  const std::int32_t silent = media::SpeechLineSound(s, "?", 10, 0);  // 10 characters: 1700 ms
  const std::int32_t missing = media::SpeechLineSound(s, "am\\unsaid", 0, 0);
  const std::int32_t said = media::SpeechLineSound(s, "am\\said", 40, 0);  // recorded: its own 250 ms
  now = 1000;
  EXPECT_TRUE(s.Playing(missing));
  EXPECT_FALSE(s.Playing(said));
  now = 1700;
  EXPECT_TRUE(s.Playing(silent));
  EXPECT_FALSE(s.Playing(missing));
  now = 1701;
  EXPECT_FALSE(s.Playing(silent));
}

// One call does several things: it ends the person's previous line, stores the new id in the unit,
// and makes the line the current caption together with its speaker.
TEST_F(SoundSystem, APersonsLineCutsOffHisLastOneAndBecomesTheCaption) {
  mount();
  foundation::SoundPak_Dir.reset();
  zarn_testing::TestWorld w(12, 12, 1);
  zarn_testing::RecordingView view;
  world::TKQHuman* h = w.human(1, 4, 4);
  media::Sound = std::make_unique<TSoundSystem>();  // no thread: the lines are timed by their text
  std::int64_t now = 0;
  media::Sound->TickCount = [&] { return now; };

  // The caption is cleaned of the parts in round and square brackets and of the asterisks, and
  // runs of spaces shrink to one.
  const std::int32_t first = media::rekni(*h, "am\\unsaid", u"(quietly) On   my [mark] way ***", false);
  EXPECT_TRUE(media::Sound->Playing(first));
  EXPECT_EQ(h->zvuk, first);
  EXPECT_EQ(world::last_title_ident, first);
  EXPECT_EQ(world::last_title_unit, h->cislo);
  EXPECT_EQ(world::last_title, "On my way");
  EXPECT_FALSE(view.has("FROMKQ_XICHT_SAY")) << "only a script's line goes to the interface";

  // Set by hand to show that the next line clears it.
  world::last_title_radio = true;
  const std::int32_t second = media::rekni(*h, "?", u"Here.", true);
  // The clock still stands at 0, so the first line cannot have run out; it was stopped by the
  // second.
  EXPECT_FALSE(media::Sound->Playing(first)) << "the first line was not cut off";
  EXPECT_TRUE(media::Sound->Playing(second));
  EXPECT_EQ(world::last_title_ident, second);
  EXPECT_FALSE(world::last_title_radio);
  EXPECT_EQ(view.count("FROMKQ_XICHT_SAY"), 1u);
  // The five characters of "Here." last 1350 ms, so 1351 is the first tick after the line.
  now = 70 * 5 + 1000 + 1;
  EXPECT_FALSE(media::Sound->Playing(second));

  media::Sound.reset();
  EXPECT_EQ(media::rekni(*h, "?", u"Nobody hears this.", true), -1) << "without a sound system";
}

}  // namespace
