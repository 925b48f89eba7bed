// Music: one track at a time through the sound system.  The menu track
// while the interface asks for menu music; in a game, tracks of a class
// that follows the situation (1 battle, 2 near a base, 3 away from bases)
// or that the mission script forces (4 once, falling back to 2; 5 looping),
// chosen from the rules' music table by nation and class.  A track changes
// only after the situation has pointed to another class for a while
// (kMaxErrStarting / kMaxErrEnding music ticks), and it ends by letting its
// loop run out or fading, overlapping the next one.
//
// Main thread only; randomness from the sound stream (rand_sound).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace media {

// When set, the menu music is not chosen.
extern bool DisableMenuMusic;
// The sound id of the current track, 0 when none.
extern std::int32_t MusicID;
// The last name given to PlayMusic; cleared by every in-game music tick.
extern std::string LastTrack;
// Milliseconds of MusicClock at the last music tick that ran.
extern std::uint32_t LastMusicTime;
// The class asked for now and the class of the playing track (0 none; 5
// also marks a track started by name).
extern std::int16_t music_class_act, music_class_play;
// For how many music ticks the asked class has differed from the playing one.
extern std::int32_t music_err_time;
// The track is held paused for the script's PauseMusic.
extern bool LastPaused;
// The millisecond clock of the music tick's 100 ms gate.
extern std::function<std::uint64_t()> MusicClock;

// Music ticks, by class, after which a differing asked class starts its
// track, and after which the playing class gives way.
inline constexpr std::array<std::int32_t, 6> kMaxErrStarting = {100, 15, 1000, 1000, 0, 100};
inline constexpr std::array<std::int32_t, 6> kMaxErrEnding = {50, 45, 2000, 2000, 10000, 100};

// The music state machine; an unforced tick runs at most every 100 ms.
void MusicTick(bool force);
// A random file of the class (nation 0: of any nation); empty when none.
std::string SelectMusicName(std::int32_t music_class, std::int32_t nation);
// The class the situation asks for: 1 in battle, 2 near a base of the
// player's side, 3 away from them; 0 for no opinion.
std::int32_t ResolveMusic();
// Plays "hudba\" + name (the menu track, or a track by name) once.
void PlayMusic(const std::string& name);
// Ends the current track (its loop runs out) and forgets it.
void StopMusic();
bool MusicIsPlaying();
// Sends VolumeMusic to the current track.
void SetMusicVolume();
// Program start: every music state as the program starts.
void ResetMusic();

}  // namespace media
