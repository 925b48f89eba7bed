/*
 * Keeps the player's volume settings and passes them to the sound system as gains per kind of
 * sound. Settings run from kVolumeSilent up to 0, which is full volume, while gains run from 0 to
 * 1. Single samples also have a volume recorded here under their sound id.
 */
#include "media/volumes.h"

#include "foundation/pakhelpers.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "media/oalsound.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

namespace media {

std::int32_t VolumeMusic = 0, VolumeEffects = 0, VolumeSpeech = 0;

namespace {

std::int32_t g_music_volume = 0;
std::map<std::int32_t, std::int32_t> g_sample_volumes;

}  // namespace

void LoadVolumes() {
  const auto read = [](const char* name, std::int32_t standard) {
    // Without game options each volume is 0, the loudest, and not the standard value.
    return foundation::GameOpt ? std::clamp(foundation::GameOpt->ReadInt(name, standard), kVolumeSilent, 0) : 0;
  };
  VolumeMusic = read("VolumeMusic", -400);
  VolumeEffects = read("VolumeEffects", -500);
  VolumeSpeech = read("VolumeSpeech", -100);
  ApplyMusicVolume(VolumeMusic);
  // The scale is linear: -400 gives 4600 / 5000 = 0.92, and -5000 gives silence.
  SetOALVolume(kVolumeMusic, (VolumeMusic + 5000) / 5000.0);
  SetOALVolume(kVolumeEffects, (VolumeEffects + 5000) / 5000.0);
  SetOALVolume(kVolumeSpeech, (VolumeSpeech + 5000) / 5000.0);
}

void ApplyMusicVolume(std::int32_t volume) { g_music_volume = volume; }
std::int32_t AppliedMusicVolume() { return g_music_volume; }

void SetOALVolume(std::int32_t kind, double gain) {
  if (kind < 0 || kind > 3) return;
  // Gains outside 0..1 are limited, so a setting below -5000 cannot give a negative gain.
  OALSoundSystem.UpdateVolume(kind, float(gain < 0 ? 0 : gain > 1 ? 1 : gain));
}

double OALVolume(std::int32_t kind) { return kind < 0 || kind > 3 ? 0 : OALSoundSystem.Volume(kind); }

bool SoundArchivesHold(const std::string& file) { return foundation::DoesSoundPakFileExist(file); }

std::int32_t PlaySampleSound(const std::string& file, std::int32_t volume) {
  std::int32_t size = 0;
  const foundation::TMemBlock data = foundation::SoundPakGetMemAndReadFile_RS(file, size);
  // A missing file and one that cannot be loaded both give -1, and neither leaves an entry in the
  // volume map.
  if (!data) return -1;
  std::istringstream in(std::string(data->begin(), data->end()));
  const std::int32_t id = OALSoundSystem.LoadWavStream(in, false, kVolumeEffects, file);
  if (id < 0) return -1;
  OALSoundSystem.PlaySound(id);
  g_sample_volumes[id] = volume;
  return id;
}

bool SampleSoundPlaying(std::int32_t sound) { return sound >= 0 && OALSoundSystem.SoundPlaying(sound); }

void SetSampleSoundVolume(std::int32_t sound, std::int32_t volume) {
  // Unknown ids are ignored, so no entry appears for a sound that PlaySampleSound did not start.
  if (auto it = g_sample_volumes.find(sound); it != g_sample_volumes.end()) it->second = volume;
}

std::int32_t SampleSoundVolume(std::int32_t sound) {
  const auto it = g_sample_volumes.find(sound);
  return it == g_sample_volumes.end() ? kVolumeSilent : it->second;
}

void VolumesReset() {
  VolumeMusic = VolumeEffects = VolumeSpeech = 0;
  g_music_volume = 0;
  // Every kind returns to full gain, matching the zeros above. Sounds still playing are not
  // stopped, but their recorded volumes are lost and read as kVolumeSilent.
  for (std::int32_t kind = 0; kind <= kVolumeVideo; ++kind) OALSoundSystem.UpdateVolume(kind, 1);
  g_sample_volumes.clear();
}

}  // namespace media
