// Sounds of the interface scripts, the cut scenes and the videos (module
// OALHandler): the global OALSoundSystem, on the main thread only.
//
// A sound is loaded from a stream: a RIFF WAV file (PCM, one or two
// channels, 8 or 16 bits) or an Ogg Vorbis stream, either decoded whole
// into one OpenAL buffer or streamed through four buffers of about 100 KB
// that Tick refills.  A sound gets the id one above the largest live id (0
// in an empty system) and plays on one of kInterfaceSources OpenAL sources
// of the shared device (media/aldevice.h): a sound takes the first source
// that is stopped, whose former sound loses it; with every source busy
// nothing plays.  Each sound belongs to a volume group (0 music, 1 effects,
// 2 dialogs, 3 video, 50 default) whose gain its source follows.
//
// A loader copies what it needs from the stream it is given: the caller
// keeps the stream and frees it.  Every length read from a stream is
// checked against the bytes present; a damaged one loads nothing and is
// logged with the name it was loaded by.
//
// Without a device (or while a test has set Clock) the player keeps time
// only: a started sound counts as playing for its length on Clock (a
// looping one until it is stopped), so that whatever waits for a sound
// waits as long as it would hear it.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace media {

inline constexpr std::int32_t kVolumeGroups = 51;
inline constexpr std::int32_t kVolumeDefault = 50;

enum TOAL_SoundState : std::uint8_t { ssPlay = 0, ssPause = 1, ssStop = 2 };

struct TOAL_SoundItem;

// PCM samples of a WAV file.
struct TPcmSound {
  std::int32_t channels = 0, bits = 0, rate = 0;
  std::string data;
};
// Parses a RIFF WAV file; false with the fault in `fault` when it is no
// PCM sound of 8 or 16 bits in one or two channels, or a size lies.
bool ParsePcmWav(const std::string& bytes, TPcmSound& out, std::string& fault);

// The samples of a whole Ogg Vorbis file as signed 16-bit little-endian;
// false with the fault when it does not decode.
bool DecodeOggVorbis(const std::string& bytes, TPcmSound& out, std::string& fault);

class TOALSoundSystem {
 public:
  TOALSoundSystem();
  ~TOALSoundSystem();
  TOALSoundSystem(const TOALSoundSystem&) = delete;
  // Frees every sound and source here and starts afresh with the other's clock.
  TOALSoundSystem& operator=(TOALSoundSystem&& other);

  std::int32_t LoadWavStream(std::istream& stream, bool loop, std::int32_t volume_group,
                             const std::string& name = {});
  // Streamed (stream_data) sounds play once whatever `loop` says; the
  // callback (Lua text, "%data" replaced by "OAL_SSSTOP") runs when such a
  // sound has played to its end.
  std::int32_t LoadOGGStream(std::istream& stream, bool loop, bool stream_data, std::int32_t volume_group,
                             const std::string& callback = {}, const std::string& name = {});
  // Starts the sound from its beginning, or resumes a paused one.
  void PlaySound(std::int32_t id);
  // Pauses a playing sound, resumes a paused one.
  void PauseSound(std::int32_t id);
  void StopSound(std::int32_t id);
  bool SoundPlaying(std::int32_t id) const;
  void FreeSound(std::int32_t id);
  void Clear();
  std::size_t Count() const { return FSounds.size(); }
  // The length in seconds of a loaded sound, -1 for none.
  double Length(std::int32_t id) const;
  // The state of a loaded sound, ssStop for none.
  TOAL_SoundState State(std::int32_t id) const;
  // The source index a sound holds, -1 for none.
  std::int32_t SourceOf(std::int32_t id) const;

  // Sets the gain of a volume group and of every sound of it that holds a
  // source; the same value again changes nothing.
  void UpdateVolume(std::int32_t group, float gain);
  float Volume(std::int32_t group) const;
  // The gain set on the source of a sound, -1 when it holds none.
  float SourceGain(std::int32_t id) const;

  // Once per frame: refills the streams at most 20 times a second and runs
  // the end callbacks.
  void Tick(double seconds);

  // Seconds of the clock that times the sounds without a device; setting
  // it (tests) keeps time without a device too.
  std::function<double()> Clock;
  // Runs Lua text (the end callbacks of streams); none: callbacks are dropped.
  std::function<void(const std::string&)> ToLua;

 private:
  std::int32_t AddSound(std::unique_ptr<TOAL_SoundItem> item);
  TOAL_SoundItem* GetSound(std::int32_t id) const;
  bool Real() const;
  bool EnsureSources();
  std::int32_t GetFreeSource(TOAL_SoundItem& item);
  void RemoveBuffers(std::int32_t source);
  void CheckBuffers(TOAL_SoundItem& item);
  // Runs a stream's end callback with "%data" (any case) as OAL_SSSTOP.
  void RunCallback(const std::string& callback);
  double Now() const;

  std::vector<std::unique_ptr<TOAL_SoundItem>> FSounds;
  std::vector<std::uint32_t> FSources;
  float FVolumes[kVolumeGroups];
  double FTime = 0;
};

extern TOALSoundSystem OALSoundSystem;

// The length in seconds of a WAV file or an Ogg Vorbis stream; -1 when the
// bytes are not one.
double WavLength(const std::string& bytes);
double OggVorbisLength(const std::string& bytes);

}  // namespace media
