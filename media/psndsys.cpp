/*
 * Plays the game's sounds on an effect thread that alone creates, changes and frees the live
 * channels. The public methods turn calls into requests in fronta_; Execute wakes on a request or
 * after 100 ms and runs Pass, which handles the requests, moves fades and gains, refills streams,
 * frees finished channels and publishes views_ for the main thread. fronta_lock_ guards the queue;
 * kanaly_lock_ guards pripravovane_, views_ and each change of the kanaly_ list, which the effect
 * thread itself may read without it. When the thread does not run, spoken lines are merely timed,
 * so that waiting for them still works.
 */
#include "media/psndsys.h"

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pak_sndstream.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/text.h"
#include "media/aldevice.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace media {

std::unique_ptr<TSoundSystem> Sound;
bool nosound = false;
// -9999 in X means that no centre is set; sounds with a position are silent until there is one.
std::atomic<std::int32_t> PlochaStredX{-9999}, PlochaStredY{-9999};
// Largest data size in bytes that a sound without a loop may have to be loaded whole; above it the
// sound is streamed.
std::int32_t SfxBufSize = 325760;
// Volume change per pass of a fade. A fade-out from 0 reaches -5000 after five passes and ends in
// the sixth, at -6000, because the limit has to be passed.
std::int32_t FadeDiff = 1000;

// A live channel; its fields belong to the effect thread.
struct TKanal {
  std::int32_t ID = 0;
  std::int32_t DataSize = 0, DataPos = 0, BufSize = 0;
  std::int32_t PX = 0, PY = 0;
  ALuint Source = 0;
  ALuint Buffers[2] = {0, 0};
  std::int32_t BufferCount = 0;
  // Looped means held whole in one buffer, so it is true for a short one-shot effect as well.
  // Konec2 asks for the channel to stop; Konec says that no more data will be queued.
  bool Looped = false, Konec = false, Konec2 = false;
  // The volume asked for, and the offset of a running fade; AktualizujKanal adds the two.
  std::int32_t Hlasitost = 0, Hlasitost2 = 0;
  std::uint8_t ZeroValue = 0;
  std::int32_t Marker1 = -1, Marker2 = -1;
  bool HasMarkers = false, OneMarker = false;
  bool HasPosition = false, FadeIn = false, FadeOut = false;
  std::unique_ptr<foundation::TWavFile> WavFile;
  // The step of this channel's fade-out; a fade-in uses the global of the same name.
  std::int32_t FadeDiff = 0;
  bool IsPaused = false;
  bool Mono = false;
  ALenum Format = 0;
  std::int32_t Rate = 0, BlockAlign = 1;
  int Rank = 0;            // 0 one-shot effect, 1 loop, 2 stream or spoken line
  std::uint64_t Order = 0;  // when it started
  float Gain = 0;
  std::int32_t Pan = 0;
  std::vector<std::uint8_t> Half;

  // The order matters: OpenAL refuses to delete a buffer that a source still holds, so the source
  // is stopped, emptied and deleted before the buffers.
  ~TKanal() {
    if (Source) {
      alSourceStop(Source);
      alSourcei(Source, AL_BUFFER, 0);
      alDeleteSources(1, &Source);
    }
    if (BufferCount) alDeleteBuffers(BufferCount, Buffers);
  }
  ALint State() const {
    // Stays AL_STOPPED if the query fails, so that FreeFinished removes such a channel.
    ALint s = AL_STOPPED;
    alGetSourcei(Source, AL_SOURCE_STATE, &s);
    return s;
  }
};

namespace {

std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool is_spoken(const std::string& name) {
  const std::string l = foundation::lower(name);
  return l.find("dialogs\\") != std::string::npos || l.find("videos\\") != std::string::npos;
}

// The WAV from the effect thread's archives: the mod's first when a mod is active.
std::unique_ptr<foundation::TWavFile> open_thread_wav(const std::string& name, bool markers) {
  std::unique_ptr<foundation::TWavFile> w;
  // The effect thread has archive objects of its own, the ones ending in 2; PlayInternal reads the
  // others on the main thread.
  if (foundation::UseMod && foundation::SoundPak_Dir2) w = foundation::OpenWav(*foundation::SoundPak_Dir2, name, markers);
  if (!w && foundation::SoundPak2) w = foundation::OpenWav(*foundation::SoundPak2, name, markers);
  return w;
}

}  // namespace

TSoundSystem::TSoundSystem() : TickCount(&steady_ms) {}

// SetSfxEnabled returns early when effects are already off; the join covers a thread still
// attached, since destroying a joinable std::thread ends the program.
TSoundSystem::~TSoundSystem() {
  SetSfxEnabled(false);
  if (thread_.joinable()) thread_.join();
}

bool TSoundSystem::Init() {
  if (initialized_) return true;
  std::int32_t quality = foundation::GameOpt ? foundation::GameOpt->ReadInt("SoundQuality", 1) : 1;
  // The quality divides the device's rate: 1 gives 44100 Hz, 2 gives 22050, 3 gives 14700 and 4
  // gives 11025.
  quality = std::clamp(quality, 1, 4);
  if (!ALDeviceOpen(44100 / quality)) return false;
  if (MaxChannels <= 0) MaxChannels = EffectChannelLimit();
  initialized_ = true;
  return true;
}

void TSoundSystem::SetSfxEnabled(bool enabled) {
  if (enabled == sfx_enabled_) return;
  sfx_enabled_ = enabled;
  if (!initialized_) return;
  if (enabled) {
    if (thread_.joinable()) thread_.join();  // a thread that ended by an error
    shutdown_req_ = false;
    // Set before the thread starts, because Queue drops requests while it is false, and a Play
    // right after this call must get through.
    running_ = true;
    thread_ = std::thread(&TSoundSystem::Execute, this);
  } else if (thread_.joinable()) {
    {
      // Set under the lock of the wait, so that the thread cannot check the flag, miss the change
      // and then go to sleep.
      std::lock_guard<std::mutex> hold(fronta_lock_);
      shutdown_req_ = true;
    }
    wake_.notify_all();
    thread_.join();
    running_ = false;
  }
}

// ---- Requests (main thread) ----

std::int32_t TSoundSystem::Play(const std::string& name, bool loop, std::int32_t volume, bool fade_in) {
  return PlayInternal(name, false, 0, 0, loop, volume, fade_in);
}

std::int32_t TSoundSystem::PlayXY(const std::string& name, std::int32_t x, std::int32_t y, bool loop,
                                  std::int32_t volume, bool fade_in) {
  return PlayInternal(name, true, x, y, loop, volume, fade_in);
}

std::int32_t TSoundSystem::PlayInternal(const std::string& name, bool has_position, std::int32_t x, std::int32_t y,
                                        bool loop, std::int32_t volume, bool fade_in) {
  // A position out of range gives -1. Otherwise the result is an id above 0, or 0 when the thread
  // is not running and the sound is no spoken line or cannot be opened.
  if (x < -1000 || x > 1000 || y < -1000 || y > 1000) return -1;
  if (ThreadRunning()) {
    TSfxPozadavek r;
    r.Akce = kAkcePlay;
    r.Jm = name.substr(0, 255);
    r.PozX = x;
    r.PozY = y;
    r.Hlasitost = volume;
    r.HasPosition = has_position;
    r.Looped = loop;
    r.FadeIn = fade_in;
    r.ID = ++posl_id_;
    {
      // Noted before the request is queued, so that Playing answers true from the moment the
      // caller has the id. Handle removes the entry after the channel exists or was refused.
      std::lock_guard<std::mutex> hold(kanaly_lock_);
      pripravovane_.push_back(r.ID);
    }
    const std::int32_t id = r.ID;
    Queue(std::move(r));
    return id;
  }
  if (foundation::lower(name).find("dialogs\\") == std::string::npos) return 0;
  std::unique_ptr<foundation::TWavFile> w;
  if (foundation::SoundPak) w = foundation::OpenWav(*foundation::SoundPak, name, false);
  if (!w && foundation::UseMod && foundation::SoundPak_Dir) w = foundation::OpenWav(*foundation::SoundPak_Dir, name, false);
  if (!w || w->WF.PCM.nAvgBytesPerSec == 0) return 0;
  // Length in milliseconds: 88200 bytes at 44100 bytes per second give 2000.
  return SimulateSound(std::int32_t(std::lround(double(w->DataSize) / w->WF.PCM.nAvgBytesPerSec * 1000)));
}

// The id and its end time sit at the same index of two lists, which have to be changed together.
// They have no lock and belong to the main thread.
std::int32_t TSoundSystem::SimulateSound(std::int32_t delay_ms) {
  simulovane_id_.push_back(++posl_id_);
  simulovane_time_.push_back(TickCount() + std::max(delay_ms, 0));
  return posl_id_;
}

// True tells Stop and Pause that the id was merely timed, so no request goes to the effect thread.
bool TSoundSystem::SimulatedRemove(std::int32_t id) {
  const auto it = std::find(simulovane_id_.begin(), simulovane_id_.end(), id);
  if (it == simulovane_id_.end()) return false;
  simulovane_time_.erase(simulovane_time_.begin() + (it - simulovane_id_.begin()));
  simulovane_id_.erase(it);
  return true;
}

// Expired timed sounds are removed here, in passing. For real ones the list of prepared ids and
// the channels are searched under one lock; NovyZvuk adds the channel before Handle drops the
// prepared id, so a starting sound is never missed between the two.
bool TSoundSystem::Playing(std::int32_t id) const {
  const auto it = std::find(simulovane_id_.begin(), simulovane_id_.end(), id);
  if (it != simulovane_id_.end()) {
    const std::size_t i = std::size_t(it - simulovane_id_.begin());
    if (simulovane_time_[i] >= TickCount()) return true;
    simulovane_time_.erase(simulovane_time_.begin() + std::ptrdiff_t(i));
    simulovane_id_.erase(it);
    return false;
  }
  if (!running_) return false;
  std::lock_guard<std::mutex> hold(kanaly_lock_);
  if (std::find(pripravovane_.begin(), pripravovane_.end(), id) != pripravovane_.end()) return true;
  return std::any_of(kanaly_.begin(), kanaly_.end(), [id](const auto& k) { return k->ID == id; });
}

bool TSoundSystem::HasSounds() const {
  if (!running_) return false;
  std::lock_guard<std::mutex> hold(kanaly_lock_);
  return !kanaly_.empty();
}

void TSoundSystem::Queue(TSfxPozadavek request) {
  if (!running_) return;
  {
    std::lock_guard<std::mutex> hold(fronta_lock_);
    fronta_.push_back(std::move(request));
    // Remembers the wake-up for a thread that is not waiting at the moment; a bare notify would be
    // lost on it.
    woken_ = true;
  }
  wake_.notify_all();
}

void TSoundSystem::Stop(std::int32_t id, bool at_loop_end) {
  if (SimulatedRemove(id)) return;
  TSfxPozadavek r;
  r.Akce = at_loop_end ? kAkceStopLoop : kAkceStop;
  r.ID = id;
  Queue(std::move(r));
}

void TSoundSystem::Pause(std::int32_t id) {
  if (SimulatedRemove(id)) return;
  TSfxPozadavek r;
  r.Akce = kAkcePause;
  r.ID = id;
  Queue(std::move(r));
}

void TSoundSystem::ZmenaPoz(std::int32_t id, std::int32_t x, std::int32_t y) {
  TSfxPozadavek r;
  r.Akce = kAkceMove;
  r.ID = id;
  r.PozX = x;
  r.PozY = y;
  Queue(std::move(r));
}

void TSoundSystem::ZmenaHlasitosti(std::int32_t id, std::int32_t volume) {
  TSfxPozadavek r;
  r.Akce = kAkceVolume;
  r.ID = id;
  r.Hlasitost = volume;
  Queue(std::move(r));
}

// Sets the step without starting a fade; Stop with at_loop_end does that. A step of 500 from 0
// takes 11 passes, the last one reaching -5500.
void TSoundSystem::SetFadeOutFactor(std::int32_t id, std::int32_t step) {
  TSfxPozadavek r;
  r.Akce = kAkceFadeOut;
  r.ID = id;
  r.FadeOutFactor = step;
  Queue(std::move(r));
}

void TSoundSystem::StopAll() {
  simulovane_id_.clear();
  simulovane_time_.clear();
  if (!running_) return;
  TSfxPozadavek r;
  r.Akce = kAkceStopAll;
  r.ID = -1;
  Queue(std::move(r));
  // Waits up to 100 times 10 ms, about one second, for the effect thread to free the channels.
  for (int i = 0; i < 100 && HasSounds(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Answers from the copy made by the last pass, so the caller never touches fields the effect
// thread is changing.
bool TSoundSystem::ViewChannel(std::int32_t id, ChannelView& out) const {
  std::lock_guard<std::mutex> hold(kanaly_lock_);
  for (const auto& [vid, v] : views_)
    if (vid == id) {
      out = v;
      return true;
    }
  return false;
}

std::size_t TSoundSystem::ChannelCount() const {
  std::lock_guard<std::mutex> hold(kanaly_lock_);
  return kanaly_.size();
}

// ---- The effect thread ----

void TSoundSystem::Execute() {
  // The archives are handed over to this thread before it reads from them.
  if (foundation::SoundPak2) foundation::SoundPak2->SetNewOwnerThread();
  if (foundation::SoundPak_Dir2) foundation::SoundPak_Dir2->SetNewOwnerThread();
  // Pass and its helpers update this number as they go, so the error text below tells how far the
  // work had come.
  std::int32_t step = 300;
  try {
    for (;;) {
      bool woken = false;
      {
        std::unique_lock<std::mutex> hold(fronta_lock_);
        // The timeout is needed as much as the wake-up: streams, fades and finished channels need
        // passes even when no request comes.
        wake_.wait_for(hold, std::chrono::milliseconds(100), [this] { return woken_ || shutdown_req_; });
        if (shutdown_req_) break;
        woken = woken_;
        woken_ = false;
      }
      const auto t0 = std::chrono::steady_clock::now();
      Pass(woken, step);
      pass_ns_ += std::uint64_t(
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
    }
    step = 412;
    FreeAll();
  } catch (const std::exception& e) {
    foundation::ExtrnExceptionSound.set("ERROR CODE: " + std::to_string(step) + " : " + e.what());
    // An exception ends the thread for good. With running_ false, Queue drops requests and Playing
    // knows just the timed sounds; turning effects off and on starts a new thread.
    FreeAll();
  }
  running_ = false;
}

void TSoundSystem::FreeAll() {
  // The channels are swapped out under the lock and destroyed after it, so the main thread does
  // not wait for the OpenAL calls.
  std::vector<std::unique_ptr<TKanal>> gone;
  {
    std::lock_guard<std::mutex> hold(kanaly_lock_);
    gone.swap(kanaly_);
    pripravovane_.clear();
    views_.clear();
  }
  gone.clear();
}

void TSoundSystem::Pass(bool woken, std::int32_t& step) {
  step = 300;
  if (ClearSoundNow) {
    std::vector<std::unique_ptr<TKanal>> gone;
    {
      std::lock_guard<std::mutex> hold(kanaly_lock_);
      gone.swap(kanaly_);
    }
    gone.clear();
    ClearSoundNow = false;
  }
  if (woken) {
    step = 310;
    for (;;) {
      TSfxPozadavek r;
      {
        // The lock covers taking one request, not handling it: opening a file may take long, and
        // the main thread must be able to queue meanwhile.
        std::lock_guard<std::mutex> hold(fronta_lock_);
        if (fronta_.empty()) break;
        r = std::move(fronta_.front());
        fronta_.pop_front();
      }
      Handle(r, step);
    }
  }
  step = 370;
  for (auto& kp : kanaly_) {
    TKanal& k = *kp;
    if (k.FadeOut) {
      k.Hlasitost2 -= k.FadeDiff;
      if (k.Hlasitost2 < -5000) k.Konec2 = true;
    } else if (k.FadeIn) {
      k.Hlasitost2 = std::min(k.Hlasitost2 + FadeDiff, 0);
      if (k.Hlasitost2 == 0) k.FadeIn = false;
    }
    // IsPaused is cleared so that FreeFinished takes the channel in this same pass. The `continue`
    // keeps Refill from starting the source again.
    if (k.Konec2) {
      step = 374;
      alSourceStop(k.Source);
      k.Konec = true;
      k.IsPaused = false;
      continue;
    }
    // Runs in each pass, which is how a new position or volume set by Handle becomes audible.
    AktualizujKanal(k, step);
    step = 380;
    if (!k.Looped) Refill(k);
  }
  step = 390;
  FreeFinished(step);
  step = 410;
  {
    std::lock_guard<std::mutex> hold(kanaly_lock_);
    views_.clear();
    for (const auto& k : kanaly_) {
      ALint offset = 0;
      alGetSourcei(k->Source, AL_SAMPLE_OFFSET, &offset);
      views_.push_back({k->ID, ChannelView{k->Gain, k->Hlasitost, k->Hlasitost2, k->Pan, !k->Looped, k->IsPaused,
                                           k->HasMarkers, k->DataPos, offset}});
    }
  }
  ++passes_;
}

void TSoundSystem::Handle(const TSfxPozadavek& r, std::int32_t& step) {
  if (r.Akce == kAkcePlay) {
    step = 340;
    NovyZvuk(r, step);
    step = 350;
    std::lock_guard<std::mutex> hold(kanaly_lock_);
    // Done whether or not the sound started, so that a refused one stops counting as playing.
    std::erase(pripravovane_, r.ID);
    return;
  }
  step = 360;
  if (r.Akce == kAkceStopAll) {
    for (auto& k : kanaly_) {
      k->Konec2 = true;
      k->IsPaused = false;
    }
    return;
  }
  const auto it = std::find_if(kanaly_.begin(), kanaly_.end(), [&](const auto& k) { return k->ID == r.ID; });
  // Nothing is wrong here: the sound may have ended before the request was handled.
  if (it == kanaly_.end()) return;
  TKanal& k = **it;
  step = 362;
  switch (r.Akce) {
    case kAkceStop:
      k.Konec2 = true;
      k.IsPaused = false;
      break;
    case kAkceMove:
      k.PX = r.PozX;
      k.PY = r.PozY;
      break;
    case kAkceStopLoop:
      // With two markers the stream stops jumping back and plays on past the second marker to the
      // end of the file; any other channel fades out.
      if (k.HasMarkers && !k.OneMarker)
        k.HasMarkers = false;
      else
        k.FadeOut = true;
      break;
    case kAkceVolume: k.Hlasitost = r.Hlasitost; break;
    case kAkceFadeOut: k.FadeDiff = r.FadeOutFactor; break;
    case kAkcePause:
      // One request serves both ways: a playing channel is paused and a paused one goes on.
      if (k.State() == AL_PLAYING) {
        alSourcePause(k.Source);
        k.IsPaused = true;
      } else if (k.IsPaused) {
        alSourcePlay(k.Source);
        k.IsPaused = false;
      }
      break;
    default: break;
  }
}

// Makes room for a channel of the rank below `limit` channels; false when
// every live channel ranks above it.
bool TSoundSystem::MakeRoom(int rank, std::size_t limit) {
  if (kanaly_.size() < limit) return true;
  // The victim is the lowest rank, and within it the oldest. For a new loop (rank 1) among an
  // effect of order 5, an effect of order 3 and a loop, the effect of order 3 goes.
  auto victim = kanaly_.end();
  for (auto it = kanaly_.begin(); it != kanaly_.end(); ++it) {
    if ((*it)->Rank > rank) continue;
    if (victim == kanaly_.end() || (*it)->Rank < (*victim)->Rank ||
        ((*it)->Rank == (*victim)->Rank && (*it)->Order < (*victim)->Order))
      victim = it;
  }
  if (victim == kanaly_.end()) return false;
  std::unique_ptr<TKanal> gone;
  {
    std::lock_guard<std::mutex> hold(kanaly_lock_);
    gone = std::move(*victim);
    kanaly_.erase(victim);
  }
  return true;
}

// Opens and checks the file, chooses between one whole buffer and a two-buffer stream, makes room,
// and adds the channel to the list as the last step. On each early return the TKanal destructor
// frees the source and buffers made so far.
bool TSoundSystem::NovyZvuk(const TSfxPozadavek& r, std::int32_t& step) {
  step = 200;
  std::unique_ptr<foundation::TWavFile> w = open_thread_wav(r.Jm, r.Looped);
  if (!w) {
    // Tells a damaged file from an absent one: just a file that is in an archive but did not open
    // is logged.
    const auto holds = [&](const std::unique_ptr<foundation::TPak>& p) { return p && p->VFS.FileExists(r.Jm); };
    if (holds(foundation::SoundPak2) || (foundation::UseMod && holds(foundation::SoundPak_Dir2)))
      foundation::DebugLog(foundation::LOG_DX, "Sound: " + r.Jm + " is refused: no WAV file whose sizes hold");
    return false;
  }
  const auto& f = w->WF.PCM;
  if (f.wFormatTag != 1 || (f.nChannels != 1 && f.nChannels != 2) || (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) ||
      f.nSamplesPerSec == 0 || f.nAvgBytesPerSec == 0 || w->DataSize < 0) {
    foundation::DebugLog(foundation::LOG_DX, "Sound: " + r.Jm + " is no PCM sound of 8 or 16 bits in one or two channels");
    return false;
  }
  auto k = std::make_unique<TKanal>();
  k->BlockAlign = std::max<std::int32_t>(f.nChannels * f.wBitsPerSample / 8, 1);
  // The marked part must lie inside the data and hold at least two sample frames, which is 8 bytes
  // for 16-bit stereo.
  k->HasMarkers = w->ValidMarkers && w->NewMarker1 >= 0 && w->NewMarker2 - w->NewMarker1 >= 2 * k->BlockAlign &&
                  w->NewMarker2 <= w->DataSize;
  bool loop = r.Looped;
  bool whole;
  if (k->HasMarkers) {
    // OpenAL can repeat a whole buffer but not a part of a stream, so Refill does the looping by
    // going back to Marker1.
    loop = false;
    whole = false;
  } else {
    whole = loop || w->DataSize <= SfxBufSize;
  }
  // One second of sound, cut to a multiple of 8 so that half of a BufSize is still a multiple of
  // 4, the largest frame: 22050 becomes 22048. An unmarked stream thus holds two buffers of about
  // a second.
  const std::int32_t second = std::int32_t(f.nAvgBytesPerSec / 8 * 8);
  if (whole)
    k->BufSize = w->DataSize;
  else if (k->HasMarkers)
    k->BufSize = std::max((w->NewMarker2 - w->NewMarker1) / 8 * 8, second);
  else
    k->BufSize = 2 * second;
  k->Rank = is_spoken(r.Jm) || !whole ? 2 : loop ? 1 : 0;
  if (!MakeRoom(k->Rank, std::size_t(std::max<std::int32_t>(MaxChannels, 1)))) {
    foundation::DebugLog(foundation::LOG_DX, "Sound: no channel free for " + r.Jm);
    return false;
  }
  // OpenAL's error state is shared with the interface's player on the main
  // thread: failures are read from the names made, not from alGetError.
  step = 210;
  const auto gen_source = [&] {
    // Zeroed first, because a failed alGenSources leaves the variable untouched.
    k->Source = 0;
    alGenSources(1, &k->Source);
    if (k->Source != 0 && alIsSource(k->Source)) return true;
    k->Source = 0;
    return false;
  };
  // On failure MakeRoom gets the present channel count as its limit, which forces it to remove
  // one; then a second try is made.
  if (!gen_source()) {
    // The device has run out of sources: free one of the same or a lower rank.
    if (!MakeRoom(k->Rank, kanaly_.size()) || !gen_source()) {
      foundation::DebugLog(foundation::LOG_DX, "Sound: the device has no source for " + r.Jm);
      return false;
    }
  }
  alGenBuffers(whole ? 1 : 2, k->Buffers);
  k->BufferCount = k->Buffers[0] ? (whole ? 1 : 2) : 0;
  if (!k->Buffers[0] || !alIsBuffer(k->Buffers[0])) {
    foundation::DebugLog(foundation::LOG_DX, "Sound: no buffer could be made for " + r.Jm);
    return false;
  }

  k->ID = r.ID;
  k->PX = r.PozX;
  k->PY = r.PozY;
  k->HasPosition = r.HasPosition;
  k->Hlasitost = r.Hlasitost;
  k->Hlasitost2 = 0;
  // Rounded down to a frame, so that the loop does not start in the middle of a sample: for 16-bit
  // stereo 1001 becomes 1000.
  k->Marker1 = w->NewMarker1 / k->BlockAlign * k->BlockAlign;
  k->Marker2 = w->NewMarker2 / k->BlockAlign * k->BlockAlign;
  k->OneMarker = w->NewOneMarker;
  k->DataSize = w->DataSize;
  k->Looped = whole;
  k->Mono = f.nChannels == 1;
  k->Rate = std::int32_t(f.nSamplesPerSec);
  k->Format = f.nChannels == 1 ? (f.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                               : (f.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
  k->ZeroValue = f.wBitsPerSample == 8 ? 127 : 0;
  k->FadeDiff = FadeDiff;
  if (r.FadeIn) {
    k->FadeIn = true;
    // Starts at -4000 with the default step and reaches 0 in the fourth pass, the one that starts
    // the sound included.
    k->Hlasitost2 = -4 * FadeDiff;
  }
  step = 250;
  // The gain has to be set before the source starts, or the first samples would be heard at full
  // volume.
  AktualizujKanal(*k, step);
  if (whole) {
    step = 260;
    std::vector<std::uint8_t> data(std::size_t(k->DataSize), k->ZeroValue);
    const std::int32_t got = k->DataSize ? w->GetData(data.data(), k->DataSize) : 0;
    // Cut to the bytes really read and to whole frames, since alBufferData rejects a broken frame.
    data.resize(std::size_t(std::max(got, 0)) / std::size_t(k->BlockAlign) * std::size_t(k->BlockAlign));
    alBufferData(k->Buffers[0], k->Format, data.data(), ALsizei(data.size()), k->Rate);
    alSourcei(k->Source, AL_BUFFER, ALint(k->Buffers[0]));
    alSourcei(k->Source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    ALint held = -1;
    alGetBufferi(k->Buffers[0], AL_SIZE, &held);
    // The buffer's size shows whether alBufferData took the data, without touching the shared
    // error state.
    if (held != ALint(data.size())) {
      foundation::DebugLog(foundation::LOG_DX, "Sound: the device took no data for " + r.Jm);
      return false;
    }
    alSourcePlay(k->Source);
  } else {
    step = 276;
    k->WavFile = std::move(w);
    k->DataPos = 0;
    k->Half.assign(std::size_t(k->BufSize / 2), k->ZeroValue);
    step = 278;
    // Both halves are filled through the refill path.
    Refill(*k);
  }
  step = 280;
  k->Order = ++started_;
  step = 342;
  std::lock_guard<std::mutex> hold(kanaly_lock_);
  kanaly_.push_back(std::move(k));
  return true;
}

// The volume falls by 20 per unit of distance. At dx 30 and dy 40 the distance is 50 and costs
// 1000; the pan would be 1500 and is held at 800. A sum of -5000 or less, reached by distance
// alone at 250, is set to -10000.
void TSoundSystem::AktualizujKanal(TKanal& k, std::int32_t& step) {
  step = 100;
  double distance = 0;
  if (k.HasPosition) {
    const std::int32_t cx = PlochaStredX, cy = PlochaStredY;
    if (cx == -9999) {
      k.Gain = 0;
      alSourcef(k.Source, AL_GAIN, 0);
      return;
    }
    const double dx = k.PX - cx, dy = k.PY - cy;
    distance = std::sqrt(dx * dx + dy * dy);
    k.Pan = std::clamp(std::int32_t(dx * 50), -800, 800);
    step = 104;
    if (k.Mono) ALSetPan(k.Source, k.Pan);
  }
  std::int32_t v = std::int32_t(std::lround(-distance * 20)) + k.Hlasitost + k.Hlasitost2;
  if (v <= -5000) v = -10000;
  v = std::max(v, -10000);
  step = 108;
  k.Gain = VolumeToGain(v);
  alSourcef(k.Source, AL_GAIN, k.Gain);
}

// Unqueues the played halves, fills them anew and queues them again.
void TSoundSystem::Refill(TKanal& k) {
  // `queued` is read before the unqueuing and includes played buffers: when both have played it is
  // still 2, so they are not added a second time.
  ALint queued = 0, processed = 0;
  alGetSourcei(k.Source, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(k.Source, AL_BUFFERS_PROCESSED, &processed);
  std::vector<ALuint> free_buffers;
  for (ALint i = 0; i < processed; ++i) {
    ALuint b = 0;
    alSourceUnqueueBuffers(k.Source, 1, &b);
    if (b == 0) break;
    free_buffers.push_back(b);
  }
  // At the start of the stream no buffer is queued yet.
  if (queued == 0)
    for (std::int32_t i = 0; i < k.BufferCount; ++i) free_buffers.push_back(k.Buffers[i]);
  for (ALuint b : free_buffers) {
    // After the end of the data nothing more is queued, and what is queued plays out.
    if (k.Konec) break;
    const std::int32_t half = std::int32_t(k.Half.size());
    std::int32_t pos = 0;
    if (k.HasMarkers) {
      // Counts steps without data; a second one in a row ends the loop, which would otherwise spin
      // forever on a part that cannot be read. With markers at 1000 and 9000 and a half of 6000,
      // the first half takes bytes 0 to 6000, the second 6000 to 9000 and then 1000 to 4000.
      int idle = 0;
      while (pos < half && idle < 2 && k.HasMarkers) {
        const std::int32_t avail = k.Marker2 - k.DataPos;
        if (avail <= 0) {
          k.DataPos = k.Marker1;
          k.WavFile->Seek(k.Marker1);
          ++idle;
          continue;
        }
        const std::int32_t got = k.WavFile->GetData(k.Half.data() + pos, std::min(avail, half - pos));
        if (got <= 0) {
          k.DataPos = k.Marker2;
          ++idle;
          continue;
        }
        idle = 0;
        pos += got;
        k.DataPos += got;
      }
    }
    if (!k.HasMarkers && pos < half) {
      const std::int32_t want = std::min(k.DataSize - k.DataPos, half - pos);
      const std::int32_t got = want > 0 ? k.WavFile->GetData(k.Half.data() + pos, want) : 0;
      if (got > 0) {
        k.DataPos += got;
        pos += got;
      } else {
        // A failed read counts as the end of the data.
        k.DataPos = k.DataSize;
      }
    }
    pos = pos / k.BlockAlign * k.BlockAlign;
    if (pos == 0) {
      k.Konec = true;
      break;
    }
    alBufferData(b, k.Format, k.Half.data(), pos, k.Rate);
    alSourceQueueBuffers(k.Source, 1, &b);
  }
  const ALint state = k.State();
  // Starts a new stream once its buffers are queued. Paused channels are left alone, and a source
  // without an unplayed buffer is not started, so that a finished stream goes on to FreeFinished.
  if (state != AL_PLAYING && !k.IsPaused && state != AL_PAUSED) {
    ALint left = 0;
    alGetSourcei(k.Source, AL_BUFFERS_QUEUED, &left);
    ALint done = 0;
    alGetSourcei(k.Source, AL_BUFFERS_PROCESSED, &done);
    if (left > done) alSourcePlay(k.Source);
  }
}

void TSoundSystem::FreeFinished(std::int32_t& step) {
  // The search begins anew after each removal, because erasing invalidates the iterators. Paused
  // channels are kept.
  for (;;) {
    step = 392;
    const auto it = std::find_if(kanaly_.begin(), kanaly_.end(), [](const auto& k) {
      if (k->IsPaused) return false;
      const ALint s = k->State();
      return s != AL_PLAYING && s != AL_PAUSED;
    });
    if (it == kanaly_.end()) return;
    step = 396;
    std::unique_ptr<TKanal> gone;
    {
      std::lock_guard<std::mutex> hold(kanaly_lock_);
      gone = std::move(*it);
      kanaly_.erase(it);
    }
  }
}

// The whole parameter has to match, in any case: "nosound" does, "-nosound" does not.
bool HasNoSoundWord(std::span<const std::string> params) {
  for (const std::string& p : params)
    if (foundation::equals_nocase(p, "NOSOUND")) return true;
  return false;
}

}  // namespace media
