// Volumes of the sound kinds and the sample sounds of the volume sliders.
//
// A stored volume is in the sound output's unit: -5000 silent to 0 full.
// The OpenAL playback keeps a gain of 0..1 per kind.  The sample sounds are
// read from the sound archives (the mod's layer first) and played through
// the interface's sound layer, so that a sample counts as sounding for its
// length.  Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace media {

inline constexpr std::int32_t kVolumeMusic = 0, kVolumeEffects = 1, kVolumeSpeech = 2, kVolumeVideo = 3;
inline constexpr std::int32_t kVolumeSilent = -5000;

// The stored volumes of music, effects and speech; 0 (full) at start.
extern std::int32_t VolumeMusic, VolumeEffects, VolumeSpeech;

// The stored volumes from the profile's options tree ("VolumeMusic",
// "VolumeEffects", "VolumeSpeech", each clamped to -5000..0; -400, -500
// and -100 when missing, 0 without an options tree), the music and the OpenAL gains following them.
void LoadVolumes();

// The music follows a new volume.
void ApplyMusicVolume(std::int32_t volume);
// The music's volume as last applied.
std::int32_t AppliedMusicVolume();

// The OpenAL gain of a kind 0..3 (clamped to 0..1); 1 at start, 0 for
// another kind.
void SetOALVolume(std::int32_t kind, double gain);
double OALVolume(std::int32_t kind);

// Whether the sound archives (SoundPak_Dir or SoundPak) hold the file.
bool SoundArchivesHold(const std::string& file);
// Plays a sound file of the sound archives once at the volume; its sound
// number, -1 when the archives hold no playable sound of that name.
std::int32_t PlaySampleSound(const std::string& file, std::int32_t volume);
bool SampleSoundPlaying(std::int32_t sound);
void SetSampleSoundVolume(std::int32_t sound, std::int32_t volume);
// The volume of a sample sound, kVolumeSilent for none.
std::int32_t SampleSoundVolume(std::int32_t sound);

// Every volume and sample back to its start (tests, module end).
void VolumesReset();

}  // namespace media
