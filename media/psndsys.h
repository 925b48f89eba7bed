// Sound and video: the sound system.
//
// PSndSysInit mounts the sound archives and creates the sound system object
// `Sound`, whose effect thread mixes unit, environment and interface sounds,
// speech and music.  `nosound` switches all of it off (the options tree's
// "DisableSounds" and the NOSOUND word of the command line).
//
// The sound system object has no output device: it keeps its switches and
// plays nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace media {

class TSoundSystem {
 public:
  virtual ~TSoundSystem() = default;

  // Switches the sound effects on or off.
  virtual void SetSfxEnabled(bool enabled) { sfx_enabled_ = enabled; }
  bool SfxEnabled() const { return sfx_enabled_; }

  // True while the sound is still playing.
  virtual bool Playing(std::int32_t sound_id) const;

  // Once set, the sound thread drops every sound and clears the flag.
  std::atomic<bool> ClearSoundNow{false};

  // Whether a sound thread runs that answers ClearSoundNow.
  virtual bool ThreadRunning() const { return false; }

 private:
  bool sfx_enabled_ = true;
};

// The sound system, made by PSndSysInit; none before.
extern std::unique_ptr<TSoundSystem> Sound;

// All sound off.
extern bool nosound;

// Whether the parameters hold the word NOSOUND (any capitalisation).
bool HasNoSoundWord(std::span<const std::string> params);

// Creates the sound system; NOSOUND among the command-line words switches
// all sound off.
void PSndSysInit();

// Frees the sound system (module end).
void PSndSysDone();

}  // namespace media
