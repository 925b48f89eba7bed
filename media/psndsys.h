// Sound and video: the sound system and its effect thread.
//
// PSndSysInit mounts the sound archives (media/soundpaks.h) and creates the
// sound system object `Sound`.  Callers on the main thread hand it requests
// (play a WAV by archive name, move it, change its volume, pause, stop); the
// effect thread owns every channel: it opens the WAVs from its own twins of
// the sound archives, plays short sounds from one OpenAL buffer and streams
// long ones through a queue of two half buffers, loops between loop
// markers, fades, pans and attenuates positioned sounds relative to the
// centre of the map view, and frees finished channels.  Every started sound
// gets an id (0 nothing started, -1 refused) that callers poll with Playing.
//
// Volumes are hundredths of a decibel (0 full, -5000 and below silent),
// turned into OpenAL gains as 10^(v/2000).  Pans lower the far side of a
// mono sound; stereo sounds are not panned.
//
// The device holds a fixed number of sources, shared with the interface's
// player: at most MaxChannels channels live at once.  A new sound that finds
// them all taken replaces the lowest-ranked one (one-shot effects below
// loops, loops below streams and spoken lines, the oldest first among
// equals) whose rank is not above its own, or is dropped.
//
// Without a thread (no device, NOSOUND, the thread ended by an error) the
// requests do nothing, and a spoken line (a name with "dialogs\") gets a
// simulated id that counts as playing for the length of its WAV.
//
// Locks: `fronta_lock_` guards the request queue, `kanaly_lock_` the
// membership of the channel list and the queued ids; never both at once.
// An error on the thread ends it and is stored in ExtrnExceptionSound,
// which the main loop raises as "Sound thread error:  " + text.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace media {

// The centre of the map view in sound units (pixels / 10); -9999 in both:
// no map view, every positioned sound is silent.
extern std::atomic<std::int32_t> PlochaStredX, PlochaStredY;
// Sounds of at most this many bytes play from one buffer; larger ones stream.
extern std::int32_t SfxBufSize;
// The fade step in hundredths of a decibel per thread pass.
extern std::int32_t FadeDiff;

// Request actions.
enum : std::uint32_t {
  kAkcePlay = 0,
  kAkceStop = 1,
  kAkceMove = 2,
  kAkceStopLoop = 3,
  kAkceStopAll = 4,
  kAkceVolume = 5,
  kAkceFadeOut = 6,
  kAkcePause = 7,
};

struct TSfxPozadavek {
  std::string Jm;
  bool Looped = false;
  std::uint32_t Akce = 0;
  std::int32_t PozX = 0, PozY = 0;
  std::int32_t ID = 0;
  std::int32_t Hlasitost = 0;
  bool FadeIn = false;
  bool HasPosition = false;
  std::int32_t FadeOutFactor = 0;
};

struct TKanal;

class TSoundSystem {
 public:
  TSoundSystem();
  virtual ~TSoundSystem();
  TSoundSystem(const TSoundSystem&) = delete;
  TSoundSystem& operator=(const TSoundSystem&) = delete;

  // Opens the shared OpenAL device (at 44100 / SoundQuality Hz); nothing
  // when it is open already.  False when there is no device.
  bool Init();
  bool Initialized() const { return initialized_; }

  // Starts (true) or stops and joins (false) the effect thread; a thread
  // starts only after Init succeeded.
  virtual void SetSfxEnabled(bool enabled);
  bool SfxEnabled() const { return sfx_enabled_; }

  std::int32_t Play(const std::string& name, bool loop, std::int32_t volume, bool fade_in);
  std::int32_t PlayXY(const std::string& name, std::int32_t x, std::int32_t y, bool loop, std::int32_t volume,
                      bool fade_in);
  std::int32_t PlayInternal(const std::string& name, bool has_position, std::int32_t x, std::int32_t y, bool loop,
                            std::int32_t volume, bool fade_in);
  std::int32_t SimulateSound(std::int32_t delay_ms);

  // True while the sound is still playing (queued, a live channel, or a
  // simulated line within its time).
  virtual bool Playing(std::int32_t sound_id) const;
  bool HasSounds() const;

  void Stop(std::int32_t id, bool at_loop_end = false);
  void StopLoop(std::int32_t id) { Stop(id, true); }
  // Pauses a playing sound, resumes a paused one.
  void Pause(std::int32_t id);
  void ZmenaPoz(std::int32_t id, std::int32_t x, std::int32_t y);
  void ZmenaHlasitosti(std::int32_t id, std::int32_t volume);
  void SetFadeOutFactor(std::int32_t id, std::int32_t step);
  // Stops every sound and waits (at most about a second) until none is left.
  void StopAll();

  // Once set, the sound thread drops every sound and clears the flag.
  std::atomic<bool> ClearSoundNow{false};

  // Whether a sound thread runs (and answers ClearSoundNow).
  virtual bool ThreadRunning() const { return running_; }

  // The channel limit; EffectChannelLimit() at Init.
  std::atomic<std::int32_t> MaxChannels{0};
  // Milliseconds of the tick counter the simulated lines run on.
  std::function<std::int64_t()> TickCount;

  // The gain, pan and OpenAL state of a live channel, for tests: false when
  // no channel has the id.  Thread-safe.
  struct ChannelView {
    float gain = 0;
    std::int32_t volume = 0, fade = 0, pan = 0;
    bool streaming = false, paused = false, has_markers = false;
    std::int32_t data_pos = 0;
    std::int32_t offset = 0;  // samples played of what is queued
  };
  bool ViewChannel(std::int32_t id, ChannelView& out) const;
  std::size_t ChannelCount() const;
  // Thread passes made so far, and the nanoseconds they took in all.
  std::uint64_t Passes() const { return passes_; }
  std::uint64_t PassNanoseconds() const { return pass_ns_; }

 protected:
  // Hands a request to the effect thread (a stand-in records it instead).
  virtual void Queue(TSfxPozadavek request);

 private:
  bool SimulatedRemove(std::int32_t id);
  void Execute();
  void Pass(bool woken, std::int32_t& step);
  void Handle(const TSfxPozadavek& r, std::int32_t& step);
  bool NovyZvuk(const TSfxPozadavek& r, std::int32_t& step);
  bool MakeRoom(int rank, std::size_t limit);
  void AktualizujKanal(TKanal& k, std::int32_t& step);
  void Refill(TKanal& k);
  void FreeFinished(std::int32_t& step);
  void FreeAll();
  void PublishView(const TKanal& k);

  bool initialized_ = false;
  bool sfx_enabled_ = false;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> shutdown_req_{false};

  mutable std::mutex fronta_lock_;
  std::condition_variable wake_;
  bool woken_ = false;
  std::deque<TSfxPozadavek> fronta_;

  mutable std::mutex kanaly_lock_;
  std::vector<std::unique_ptr<TKanal>> kanaly_;
  std::vector<std::int32_t> pripravovane_;
  std::vector<std::pair<std::int32_t, ChannelView>> views_;

  // Main thread only.
  std::int32_t posl_id_ = 0;
  mutable std::vector<std::int32_t> simulovane_id_;
  mutable std::vector<std::int64_t> simulovane_time_;

  std::uint64_t started_ = 0;  // channels made, for the age rank
  std::atomic<std::uint64_t> passes_{0}, pass_ns_{0};
};

// The sound system, made by PSndSysInit; none before.
extern std::unique_ptr<TSoundSystem> Sound;

// All sound off.
extern bool nosound;

// Whether the parameters hold the word NOSOUND (any capitalisation).
bool HasNoSoundWord(std::span<const std::string> params);

// Mounts the sound archives and creates the sound system; NOSOUND among the
// command-line words switches all sound off.
void PSndSysInit();

// Stops the thread and frees the sound system and the sound archives.
void PSndSysDone();

}  // namespace media
