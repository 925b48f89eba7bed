// Sounds of the interface scripts and the cut scenes (module OALSoundSystem).
//
// A sound is loaded from a stream, a WAV file or an Ogg Vorbis stream, and
// gets an identifier (0, 1, ...; -1 when the stream holds no sound of that
// kind).  Loading reads the format and the length: a WAV file's fmt and
// data chunks, an Ogg Vorbis stream's identification header and the
// granule position of its last page.  Every length is checked against the
// bytes present; a damaged stream loads nothing.
//
// The sound layer has no output device: a started sound counts as playing
// for its length on the system's clock (a looping one until it is freed),
// so that whatever waits for a sound waits as long as it would hear it.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <string>

namespace media {

class TOALSoundSystem {
 public:
  TOALSoundSystem();

  std::int32_t LoadWavStream(std::istream& stream, bool loop, std::int32_t volume_class);
  std::int32_t LoadOGGStream(std::istream& stream, bool loop, bool stream_data, std::int32_t volume_class);
  // Starts the sound, or resumes a paused one where it stopped.
  void PlaySound(std::int32_t id);
  // A playing sound keeps its place; StopSound sends it back to the start.
  void PauseSound(std::int32_t id);
  void StopSound(std::int32_t id);
  bool SoundPlaying(std::int32_t id) const;
  void FreeSound(std::int32_t id);
  // The length in seconds of a loaded sound, -1 for none.
  double Length(std::int32_t id) const;
  std::size_t Count() const { return FSounds.size(); }
  void Clear() { FSounds.clear(); }

  // Seconds of the clock that plays the sounds (tests set their own).
  std::function<double()> Clock;

 private:
  struct Sound {
    double length = 0;
    bool loop = false;
    std::int32_t volume_class = 0;
    bool started = false;
    double start = 0;
    double paused_at = -1;  // seconds played when paused, -1 when not paused
  };
  std::int32_t Add(double length, bool loop, std::int32_t volume_class);
  std::map<std::int32_t, Sound> FSounds;
  std::int32_t FNext = 0;
};

extern TOALSoundSystem OALSoundSystem;

// The length in seconds of a WAV file or an Ogg Vorbis stream; -1 when the
// bytes are not one.
double WavLength(const std::string& bytes);
double OggVorbisLength(const std::string& bytes);

}  // namespace media
