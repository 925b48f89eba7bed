/*
 * Keeps one music track going through the shared Sound object and decides when another takes its
 * place. MusicTick passes its 100 ms gate, then serves the menu track, the muted states or a
 * script's pause, and only then calls game_music. There the asked class is compared with the
 * playing one, music_err_time counts the ticks of disagreement, and SelectMusicName supplies the
 * next file. PlayMusic and StopMusic write the same globals, so MusicID, music_class_play and the
 * pause flags have to change together.
 */
#include "media/music.h"

#include <limits>

#include "foundation/globaldec.h"
#include "foundation/sgettickcount64.h"
#include "foundation/urandom.h"
#include "foundation/exception.h"
#include "media/psndsys.h"
#include "media/volumes.h"
#include "script/velmvariables.h"
#include "simulation/ucontact.h"
#include "simulation/ugame.h"
#include "world/hexgeom.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_sounds.h"

namespace media {

bool DisableMenuMusic = false;
std::int32_t MusicID = 0;
std::string LastTrack;
std::uint32_t LastMusicTime = 0;
std::int16_t music_class_act = 0, music_class_play = 0;
std::int32_t music_err_time = 0;
bool LastPaused = false;
std::function<std::uint64_t()> MusicClock = [] { return foundation::GetTickCount64(); };

namespace {

bool plays(std::int32_t id) { return Sound && id != 0 && Sound->Playing(id); }

void end_loop() {
  if (Sound && MusicID != 0) Sound->StopLoop(MusicID);
}

std::int32_t clamp_class(std::int32_t c) { return c < 0 || c > 5 ? 0 : c; }

// Step 5 of the tick: the class asked for, a change when it has differed
// long enough, and a new track when none plays.
void game_music() {
  // The Pause call that held the track is sent a second time to release it; clearing LastPaused
  // keeps that to once.
  if (LastPaused) {
    LastPaused = false;
    if (Sound && MusicID != 0) Sound->Pause(MusicID);
  }
  if (script::music_class != 0) {
    music_class_act = script::music_class;
    // A forced class skips the waiting: the largest int32 exceeds each limit, so the change comes
    // in this same tick.
    music_err_time = music_class_act == music_class_play ? 0 : std::numeric_limits<std::int32_t>::max();
  } else {
    if (const std::int32_t c = ResolveMusic(); c != 0) music_class_act = std::int16_t(c);
    if (music_class_act == music_class_play)
      music_err_time = 0;
    else if (music_err_time < std::numeric_limits<std::int32_t>::max())
      ++music_err_time;
  }
  const std::int32_t act = clamp_class(music_class_act), play = clamp_class(music_class_play);
  // Either limit is enough. With class 3 playing and 1 asked, kMaxErrStarting[1] = 15 is passed at
  // count 16, about 1.6 s; from 1 back to 3, kMaxErrEnding[1] = 45 decides.
  if (music_err_time > kMaxErrStarting[std::size_t(act)] || music_err_time > kMaxErrEnding[std::size_t(play)]) {
    end_loop();
    music_class_play = 0;
    MusicID = 0;
  }
  if (music_class_play > 0 && !plays(MusicID)) {
    music_class_play = 0;
    MusicID = 0;
    // The single run of class 4 is over; writing 2 into the script's variable keeps the next tick
    // from asking for 4 again.
    if (script::music_class == 4) script::music_class = music_class_act = 2;
  }
  if (music_class_play == 0) {
    if (music_class_act == 0) music_class_act = 3;
    const std::string name = SelectMusicName(music_class_act, script::music_nat);
    if (Sound) {
      MusicID = Sound->Play("hudba\\" + name + ".wav", script::music_class == 5, VolumeMusic, false);
      Sound->SetFadeOutFactor(MusicID, 200);
    }
    music_class_play = music_class_act;
    music_err_time = 0;
  }
  LastTrack.clear();
}

}  // namespace

std::string SelectMusicName(std::int32_t music_class, std::int32_t nation) {
  if (music_class < 0 || music_class > 5 || nation < 0 || nation > 5) return {};
  std::int32_t n = 0;
  if (nation == 0)
    for (std::int32_t k = 0; k <= 5; ++k) n += world::defmusiccount[k][music_class];
  else
    n = world::defmusiccount[nation][music_class];
  if (n <= 0) return {};
  // k is the rank of the chosen entry among the matching ones: with k = 2 the first match lowers
  // it to 1, the second to 0 and is returned.
  std::int32_t k = foundation::rand_sound(n) + 1;
  for (std::int32_t i = 1;; ++i) {
    ZARN_ASSERT(i <= world::nmusic, "ugamesound");
    const world::tdefmusic& m = world::defmusic[i];
    if (nation != 0 && m.nat != nation) continue;
    if (m.cl == music_class && --k == 0) return m.name;
  }
}

std::int32_t ResolveMusic() {
  if (simulation::SideInBattle(world::ktery_hrac)) return 1;
  const world::TKQUnit* u = world::ActiveUnit;
  // Without an active unit the battle class still gives way to 3; other classes get 0, which
  // leaves the asked class alone.
  if (u == nullptr) return music_class_act == 1 ? 3 : 0;
  const std::int32_t limit = world::max_distance + world::max_distance_bonus;
  return world::depot_dist(world::ktery_hrac, u->xs, u->ys) < limit ? 2 : 3;
}

void PlayMusic(const std::string& name) {
  LastTrack = name;
  end_loop();
  MusicID = 0;
  script::PauseMusic = false;
  LastPaused = false;
  if (!name.empty() && Sound) MusicID = Sound->Play("hudba\\" + name, false, VolumeMusic, false);
  // Class 5 lets the track play on while MusicTick ends the others for loading, editing or muting.
  music_class_play = 5;
}

void StopMusic() {
  end_loop();
  MusicID = 0;
  music_class_play = 0;
  script::PauseMusic = false;
  LastPaused = false;
}

bool MusicIsPlaying() { return plays(MusicID) || !LastTrack.empty(); }

void SetMusicVolume() {
  if (Sound && MusicID != 0) Sound->ZmenaHlasitosti(MusicID, VolumeMusic);
}

void MusicTick(bool force) {
  const std::uint32_t now = std::uint32_t(MusicClock());
  // Unsigned subtraction survives the 32-bit wrap: last 0xFFFFFFF0 and now 0x60 give 112 ms.
  if (!force && now - LastMusicTime < 100) return;
  LastMusicTime = now;
  if (!DisableMenuMusic) {
    if (plays(MusicID)) return;
    PlayMusic(!foundation::ModName.empty() && !foundation::ModMusic.empty() ? foundation::ModMusic + ".wav"
                                                                            : std::string("Menu.wav"));
  }
  if (world::loading || world::edit_mode || simulation::music_mute > 0) {
    if (plays(MusicID) && music_class_play != 5) {
      Sound->StopAll();
      MusicID = 0;
      music_class_play = music_class_act = 0;
      script::PauseMusic = false;
    }
    return;
  }
  if (script::PauseMusic) {
    if (!LastPaused && plays(MusicID)) Sound->Pause(MusicID);
    LastPaused = true;
    return;
  }
  game_music();
}

void ResetMusic() {
  DisableMenuMusic = false;
  MusicID = 0;
  LastTrack.clear();
  LastMusicTime = 0;
  music_class_act = music_class_play = 0;
  music_err_time = 0;
  LastPaused = false;
}

}  // namespace media
