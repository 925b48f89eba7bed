// A scene of the kit played with the real sound system on OpenAL's wave
// writer and the game's own sounds: the fight's shots and explosions are
// requested as they happen, the music moves to the battle class and back,
// and the checksums are those of the same scene without sound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/u_vybuch.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "frontend/client_view.h"
#include "media/aldevice.h"
#include "media/envsounds.h"
#include "media/music.h"
#include "media/psndsys.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/ucontact.h"
#include "simulation/ugame.h"
#include "testing/files.h"
#include "testing/scenario_book.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uview.h"

namespace {

namespace fs = std::filesystem;

// The null view with the client's sounds: shots, explosions, music,
// environment sounds and exclamations go to the sound system, each noted
// with its tick and the number of sounds it asked for.
class SoundView : public world::GameView {
 public:
  struct Call {
    std::int32_t tick;
    std::string what;
    std::int32_t sounds;
  };
  std::vector<Call> calls;

  void zapni_strelbu_cloveku(world::TKQHuman& h) override {
    note("shot", [&] { cv().zapni_strelbu_cloveku(h); });
  }
  void zapni_strelbu_vozidlu(world::TKQVehicle& v) override {
    note("shot", [&] { cv().zapni_strelbu_vozidlu(v); });
  }
  void zapni_strelbu_budove(world::TKQBuilding& b) override {
    note("shot", [&] { cv().zapni_strelbu_budove(b); });
  }
  void vypni_strelbu_vozidlu(world::TKQVehicle& v) override { cv().vypni_strelbu_vozidlu(v); }
  void zrus_zvuky_jednotky(world::TKQUnit* u) override { cv().zrus_zvuky_jednotky(u); }
  bool Sound_Playing(std::int32_t id) override { return cv().Sound_Playing(id); }
  void vybuch_generuj(std::int32_t x, std::int32_t y, std::uint8_t node, std::int32_t flag,
                      std::int32_t type) override {
    const bool heard = !drawing::vybuch_sounds(type).empty();
    drawing::vybuch_clear();  // nothing draws them on here: their slots are free again
    note(heard ? "explosion" : "silent explosion", [&] { cv().vybuch_generuj(x, y, node, flag, type); });
  }
  void MusicTick(bool force) override { cv().MusicTick(force); }
  void StopAll() override { cv().StopAll(); }
  void clear_music_track() override { cv().clear_music_track(); }
  void reset_music_class() override { cv().reset_music_class(); }
  void set_music_nat(std::int32_t n) override { cv().set_music_nat(n); }
  void clear_music_play() override { cv().clear_music_play(); }
  void do_env_sounds() override {
    note("environment", [&] { cv().do_env_sounds(); });
  }
  void ProcessExclamation(std::int32_t kind, world::TKQUnit* unit, std::int32_t param, bool force,
                          std::int32_t command) override {
    note("exclamation", [&] { cv().ProcessExclamation(kind, unit, param, force, command); });
  }

  std::int32_t count(const std::string& what) const {
    std::int32_t n = 0;
    for (const Call& c : calls)
      if (c.what == what) n += c.sounds;
    return n;
  }

 private:
  static frontend::ClientView& cv() { return frontend::client_view(); }
  // The sound ids handed out meanwhile, counted by two probes of the id
  // counter (simulated sounds of no length).
  void note(const char* what, const std::function<void()>& call) {
    const std::int32_t before = media::Sound->SimulateSound(0);
    call();
    const std::int32_t after = media::Sound->SimulateSound(0);
    calls.push_back({simulation::tick, what, after - before - 1});
  }
};

class SoundScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library reads its settings once: every test of the process mixes
    // into the same file.
    static const zarn_testing::TempFolder folder("zarn_scenario_mix_");
    mix_ = folder / "mix.wav";
    conf_ = folder / "mix.conf";
    zarn_testing::write_file(conf_, "[general]\nchannels=stereo\nsample-type=int16\nfrequency=22050\n[wave]\nfile=" +
                                        mix_.string() + "\n");
    media::ALDeviceClose();
    ::setenv("ALSOFT_CONF", conf_.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    const std::string sounds = foundation::PakGamePath((fs::path(ZARN_BINARY_DIR) / "content-sounds").string());
    old_[0] = std::move(foundation::SoundPak);
    old_[1] = std::move(foundation::SoundPak2);
    foundation::SoundPak = std::make_unique<foundation::TPak>("SoundPak", sounds, "");
    foundation::SoundPak2 = std::make_unique<foundation::TPak>("SoundPak", sounds, "");
  }
  void TearDown() override {
    world::set_view(nullptr);
    drawing::CloseVybuchy();
    media::Sound.reset();
    media::ResetMusic();
    media::prepare_env_sounds("");
    media::ALDeviceClose();
    ::unsetenv("ALSOFT_CONF");
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    media::PlochaStredX = media::PlochaStredY = -9999;
    world::mvr = {};
    foundation::SoundPak = std::move(old_[0]);
    foundation::SoundPak2 = std::move(old_[1]);
    fs::remove(mix_);
    fs::remove(conf_);
  }
  fs::path mix_, conf_;
  std::unique_ptr<foundation::TPak> old_[2];
};

// Four soldiers of each side face each other across six hexes and fire at
// the one opposite; two more of side 1 shoot a gunless vehicle of side 2 to
// pieces.
zarn_testing::Scene skirmish() {
  zarn_testing::Scene s{"sound_skirmish", {.width = 30, .height = 20, .seed = 17, .relief = 0}, "", {}, 900};
  for (int i = 0; i < 4; ++i) s.units += "human 1 at " + std::to_string(8 + (6 + 2 * i + 1) / 2) + "," + std::to_string(6 + 2 * i) + " class 1\n";
  for (int i = 0; i < 4; ++i) s.units += "human 2 at " + std::to_string(14 + (6 + 2 * i + 1) / 2) + "," + std::to_string(6 + 2 * i) + " class 1\n";
  s.units += "human 1 at 14,15 class 8\nhuman 1 at 14,16 class 9\n";
  s.units += "vehicle 2 at 23,15 chassis 1 engine 2 control 3 weapon 12\n";
  for (int i = 0; i < 4; ++i) {
    s.orders.push_back({5, '>', 'A', {i + 1}, zarn_testing::TestWorld::on_unit(i + 5)});
    s.orders.push_back({5, '>', 'A', {i + 5}, zarn_testing::TestWorld::on_unit(i + 1)});
  }
  s.orders.push_back({5, '>', 'A', {9, 10}, zarn_testing::TestWorld::on_unit(11)});
  return s;
}

TEST_F(SoundScenario, AFightIsHeardAndTheMusicFollowsItWithoutChangingTheGame) {
  const zarn_testing::Scene scene = skirmish();
  const std::vector<std::uint32_t> silent = zarn_testing::play(scene);

  media::Sound = std::make_unique<media::TSoundSystem>();
  ASSERT_TRUE(media::Sound->Init()) << "OpenAL's wave writer";
  media::Sound->SetSfxEnabled(true);
  SoundView view;
  struct MusicStep {
    std::int32_t tick;
    bool battle;
    std::int16_t playing;
  };
  std::vector<MusicStep> music;
  std::vector<std::uint32_t> heard;
  {
    // The game's start reaches the music through the view, as the client's.
    world::set_view(&view);
    zarn_testing::Scenario game(scene.setup);
    frontend::client_view().InitVybuchy();
    media::prepare_env_sounds("Am05cont");
    world::ActiveUnit = nullptr;  // no unit chosen: the music knows no base nearby
    script::music_class = script::music_nat = 0;  // nor does a script choose it
    script::PauseMusic = false;
    world::mvr.idx = 1024;
    world::mvr.idy = 768;
    media::PlochaStredX = 30 * 28 / 2 / 10;
    media::PlochaStredY = 0;
    media::DisableMenuMusic = true;
    zarn_testing::stage(scene, game);
    // The client's music step every 100 ms: two in seven ticks at 35 a second.
    for (std::int32_t t = 0; t < scene.ticks; ++t) {
      game.run(1);
      if (simulation::music_mute == 0 && (2 * t) % 7 < 2) {
        media::MusicTick(true);
        music.push_back({simulation::tick, simulation::SideInBattle(world::ktery_hrac), media::music_class_play});
      }
    }
    heard = game.sums();
    world::set_view(nullptr);
  }
  EXPECT_EQ(heard, silent) << "sound decides nothing";

  // Every shot asks for one sound in its tick (a looping weapon that plays
  // for none); every explosion of a kind with sounds for one.
  std::int32_t shots = 0, explosions = 0;
  for (const SoundView::Call& c : view.calls) {
    if (c.what == "shot") {
      ++shots;
      EXPECT_LE(c.sounds, 1) << "tick " << c.tick;
    }
    if (c.what == "explosion") {
      ++explosions;
      EXPECT_EQ(c.sounds, 1) << "tick " << c.tick;
    }
    if (c.what == "silent explosion") {
      EXPECT_EQ(c.sounds, 0);
    }
  }
  EXPECT_GE(shots, 10) << "each shooter fires";
  EXPECT_GE(view.count("shot"), 10);
  EXPECT_GT(explosions, 0) << "the targets blow up";
  // Environment sounds: at most 35 in 350 ticks.
  EXPECT_LE(view.count("environment"), scene.ticks * 35 / 350);

  // The music: away from bases, battle 16 music ticks after the battle
  // began, and back 46 after it ended.
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music.front().playing, 3);
  std::size_t began = 0;
  while (began < music.size() && !music[began].battle) ++began;
  ASSERT_LT(began + 15, music.size()) << "the fight is a battle";
  for (std::size_t i = began; i < began + 15; ++i) EXPECT_EQ(music[i].playing, 3) << music[i].tick;
  EXPECT_EQ(music[began + 15].playing, 1);
  std::size_t ended = began;
  while (ended < music.size() && music[ended].battle) ++ended;
  ASSERT_LT(ended + 45, music.size()) << "the battle ends within the scene";
  for (std::size_t i = ended; i < ended + 45; ++i) EXPECT_EQ(music[i].playing, 1) << music[i].tick;
  EXPECT_EQ(music[ended + 45].playing, 3);

  // The mix holds what was played.
  media::Sound.reset();
  media::ALDeviceClose();
  if (!fs::exists(mix_)) GTEST_SKIP() << "OpenAL read its settings earlier in this process; CTest runs this test alone";
  const std::string bytes = zarn_testing::read_file(mix_);
  std::int32_t loud = 0;
  for (std::size_t at = bytes.find("data") + 8; at + 2 <= bytes.size(); at += 2)
    loud += std::abs(std::int16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8)) > 3000;
  EXPECT_GT(loud, 0) << "the wave writer mixed the sounds";
}

}  // namespace
