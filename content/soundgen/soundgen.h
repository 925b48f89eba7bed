// The sound generator: every effect, answer and music track of the game,
// synthesised from the rules set, written as WAV (effects, answers, the
// music tracks the rules name) and Ogg Vorbis (the interface's music).
//
// Everything is drawn from a seed made of the file's name, so a run writes
// the same bytes every time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

// What a file sounds like.
enum class Kind {
  SmallArms,   // a rifle or pistol shot
  Cannon,      // a gun's shot
  Burst,       // a machine gun's burst
  Rocket,      // a rocket's or missile's launch
  Beam,        // a laser or time-shift weapon
  Flame,       // a flame thrower's roar
  Beacon,      // radar, relay and other devices: beeps
  Tool,        // cranes and dozers: a clank
  Explosion,
  Hit,         // a bullet's or shell's hit: a short thud
  Engine,      // a looping drone
  Work,        // a building's work
  Select,      // a building or device answering its selection
  Build,       // hammering
  Fire,        // a looping crackle
  Click,       // interface sounds
  Answer,      // a person's spoken answer as a tone pair
  Animal,
  Radio,
  Magic,       // teleport, invisibility, materialisation
  Music,
  Ambient,     // environment sounds: variant 1 water, 2 swamp, 3 grass, 4 tree
};

struct SoundFile {
  std::string path;  // archive path, "\" separated
  Kind kind = Kind::Click;
  int variant = 0;   // answers: the variant; music: the class; engines: 1 light .. 4 heavy;
                     // ambient: the kind
  bool ogg = false;  // an Ogg Vorbis file (music only)
};

// Every file the rules read into the world tables ask for, sorted by path,
// no path twice.
std::vector<SoundFile> sound_files();

// 16-bit PCM samples of a file at `rate` Hz, mono.
std::vector<std::int16_t> synthesise(const SoundFile& f, int rate);

// The sample rate a file is written at.
int rate_of(const SoundFile& f);

// A RIFF WAV file of mono 16-bit samples.
std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int rate);
// An Ogg Vorbis file of mono 16-bit samples (fixed stream serial, so the
// bytes repeat).
std::vector<std::uint8_t> ogg_file(const std::vector<std::int16_t>& samples, int rate);

// FNV-1a of a text, the seed of every drawing.
std::uint64_t seed_of(std::string_view text);

}  // namespace soundgen
