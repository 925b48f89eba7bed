// The music's state machine on the recording stand-in: the menu track, the
// class that follows the battle with its delays, the script's classes and
// pause, and the choice of files.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "foundation/globaldec.h"
#include "foundation/urandom.h"
#include "media/music.h"
#include "media/psndsys.h"
#include "media/tests/sound_fixture.h"
#include "script/velmvariables.h"
#include "simulation/ucontact.h"
#include "simulation/ugame.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_sounds.h"

namespace {

using media_testing::RecordingSound;

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::init_rand(5);
    auto rec = std::make_unique<RecordingSound>();
    rec_ = rec.get();
    media::Sound = std::move(rec);
    media::ResetMusic();
    media::MusicClock = [this] { return now_; };
    table({{1, 1, "am_battle"}, {1, 3, "am_away"}, {1, 2, "am_base"}, {2, 2, "ar_base"}, {3, 2, "ru_base"},
           {1, 4, "am_triumph"}, {1, 5, "loop"}});
    simulation::init_kontakt();
    old_nsides_ = world::nsides;
    world::nsides = 2;
    world::ktery_hrac = 1;
    world::ActiveUnit = nullptr;
    simulation::music_mute = 0;
    media::DisableMenuMusic = true;
  }
  void TearDown() override {
    media::Sound.reset();
    media::ResetMusic();
    media::MusicClock = [] { return std::uint64_t(0); };
    table({});
    script::music_class = script::music_nat = 0;
    script::PauseMusic = false;
    simulation::init_kontakt();
    simulation::music_mute = 1;
    world::nsides = old_nsides_;
    foundation::ModName.clear();
    foundation::ModMusic.clear();
  }
  static void table(const std::vector<world::tdefmusic>& rows) {
    for (auto& row : world::defmusiccount) row.fill(0);
    world::nmusic = 0;
    for (const world::tdefmusic& m : rows) {
      world::defmusic[++world::nmusic] = m;
      ++world::defmusiccount[m.nat][m.cl];
    }
  }
  // One forced music tick; the plays it made.
  std::vector<std::string> tick() {
    const std::size_t before = rec_->log.size();
    media::MusicTick(true);
    std::vector<std::string> out;
    for (std::size_t i = before; i < rec_->log.size(); ++i)
      if (rec_->log[i].rfind("play ", 0) == 0) out.push_back(rec_->log[i]);
    return out;
  }
  // Ticks until one plays a track; the number of ticks, 0 if none in `limit`.
  int ticks_until_play(int limit) {
    for (int n = 1; n <= limit; ++n)
      if (!tick().empty()) return n;
    return 0;
  }
  static void battle(bool on) { simulation::battle[1][2] = on; }
  std::string last_play() const { return rec_->plays().empty() ? "" : rec_->plays().back(); }

  RecordingSound* rec_ = nullptr;
  std::uint64_t now_ = 1000;
  std::int32_t old_nsides_ = 0;
};

TEST_F(Music, BattleSwitchesAfter16TicksAndIsKeptFor46AfterIt) {
  ASSERT_EQ(tick().size(), 1u);  // no opinion at first: the tracks away from bases
  EXPECT_EQ(last_play(), "play hudba\\am_away.wav - - loop 0 vol 0");
  EXPECT_EQ(media::music_class_play, 3);
  const std::int32_t calm = media::MusicID;

  battle(true);
  EXPECT_EQ(ticks_until_play(100), 16);
  EXPECT_EQ(last_play(), "play hudba\\am_battle.wav - - loop 0 vol 0");
  // The old track's loop runs out (its fade-out step set at its start).
  EXPECT_NE(std::find(rec_->log.begin(), rec_->log.end(), "stoploop " + std::to_string(calm)), rec_->log.end());
  EXPECT_NE(std::find(rec_->log.begin(), rec_->log.end(), "request 6 " + std::to_string(calm)), rec_->log.end());

  battle(false);  // no active unit: back to the tracks away from bases
  EXPECT_EQ(ticks_until_play(100), 46);
  EXPECT_EQ(last_play(), "play hudba\\am_away.wav - - loop 0 vol 0");
  EXPECT_EQ(media::music_class_play, 3);

  // A battle shorter than the start delay changes nothing.
  battle(true);
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(tick().empty());
  battle(false);
  EXPECT_EQ(ticks_until_play(200), 0);
}

TEST_F(Music, TheScriptsClassChangesAtOnceAndItsOneTimeClassFallsBackToTheBase) {
  tick();
  struct Case {
    std::int16_t music_class;
    const char* plays;
  } cases[] = {{2, "play hudba\\am_base.wav - - loop 0 vol 0"},  // the first class-2 entry of nation 1
               {5, "play hudba\\loop.wav - - loop 1 vol 0"},
               {4, "play hudba\\am_triumph.wav - - loop 0 vol 0"}};
  script::music_nat = 1;
  for (const Case& c : cases) {
    script::music_class = c.music_class;
    ASSERT_EQ(tick().size(), 1u) << c.music_class;
    EXPECT_EQ(last_play(), c.plays);
    EXPECT_TRUE(tick().empty()) << "the same class goes on";
  }
  // The one-time track ends: class 2 takes over, for good.
  rec_->ended.push_back(media::MusicID);
  ASSERT_EQ(tick().size(), 1u);
  EXPECT_EQ(last_play(), "play hudba\\am_base.wav - - loop 0 vol 0");
  EXPECT_EQ(script::music_class, 2);
  // A track that ends by itself is followed by another of its class.
  rec_->ended.push_back(media::MusicID);
  EXPECT_EQ(tick().size(), 1u);
}

TEST_F(Music, PauseMusicHoldsAndResumesTheSameTrack) {
  tick();
  const std::int32_t id = media::MusicID;
  const std::string pause = "request 7 " + std::to_string(id);
  script::PauseMusic = true;
  tick();
  tick();
  EXPECT_EQ(std::count(rec_->log.begin(), rec_->log.end(), pause), 1);
  script::PauseMusic = false;
  EXPECT_TRUE(tick().empty());
  EXPECT_EQ(std::count(rec_->log.begin(), rec_->log.end(), pause), 2);
  EXPECT_EQ(media::MusicID, id);
}

TEST_F(Music, TheMenuTrackPlaysWhileMenuMusicIsOnAndTheGameMusicWaitsForTheMute) {
  media::DisableMenuMusic = false;
  simulation::music_mute = 1;
  EXPECT_EQ(tick(), std::vector<std::string>{"play hudba\\Menu.wav - - loop 0 vol 0"});
  EXPECT_EQ(media::music_class_play, 5);
  EXPECT_TRUE(media::MusicIsPlaying());
  EXPECT_TRUE(tick().empty()) << "it plays on";
  rec_->ended.push_back(media::MusicID);
  EXPECT_EQ(tick().size(), 1u) << "it starts again when it ends";
  // A mod's own menu track.
  foundation::ModName = "dunes";
  foundation::ModMusic = "dunes_menu";
  rec_->ended.push_back(media::MusicID);
  EXPECT_EQ(tick(), std::vector<std::string>{"play hudba\\dunes_menu.wav - - loop 0 vol 0"});

  // A game starts: the game's preparation stops the menu track; nothing
  // plays while the mute lasts, then the game's class.
  media::DisableMenuMusic = true;
  media::StopMusic();
  EXPECT_TRUE(tick().empty());
  simulation::music_mute = 0;
  EXPECT_EQ(tick(), std::vector<std::string>{"play hudba\\am_away.wav - - loop 0 vol 0"});
}

TEST_F(Music, AnUnforcedTickRunsAtMostEvery100Milliseconds) {
  media::MusicTick(false);
  ASSERT_EQ(rec_->plays().size(), 1u);
  rec_->ended.push_back(media::MusicID);
  now_ += 99;
  media::MusicTick(false);
  EXPECT_EQ(rec_->plays().size(), 1u);
  now_ += 1;
  media::MusicTick(false);
  EXPECT_EQ(rec_->plays().size(), 2u);
}

TEST_F(Music, AnyNationChoosesEachFileOfTheClassAlike) {
  std::map<std::string, int> seen;
  for (int i = 0; i < 3000; ++i) ++seen[media::SelectMusicName(2, 0)];
  ASSERT_EQ(seen.size(), 3u);
  for (const char* n : {"am_base", "ar_base", "ru_base"}) EXPECT_NEAR(seen[n], 1000, 90) << n;
  EXPECT_EQ(media::SelectMusicName(2, 2), "ar_base");
  EXPECT_EQ(media::SelectMusicName(1, 3), "");  // no Borean battle track
  EXPECT_EQ(media::SelectMusicName(0, 0), "");
}

}  // namespace
