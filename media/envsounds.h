// Environment sounds: short nature sounds (water, swamp, grass, trees) at
// random places of the visible map, at a steady average rate.
//
// data\env_sounds.txt, read with the game's tokenizer, holds sections
// "MAP" name; inside one, in any order: "PER_10_SEC" n (sounds per 350
// game ticks), and blocks of a kind word ("WATER", "SWAMP", "GRASS",
// "TREE"), one integer (kept, unused) and pairs of weight and file name
// ended by a negative integer; a second block of a kind adds to the first.
// Other words are skipped.  At most 20 sounds a kind: the file name after
// a twentieth is read as the next weight, so the tokenizer's conversion
// error names the file and line.
//
// Main thread, inside the game tick; randomness from the sound stream
// (rand_sound), never a game stream.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace media {

inline constexpr std::int32_t est_water = 1, est_swamp = 2, est_grass = 3, est_tree = 4;
inline constexpr std::int32_t nestypes = 4, maxessounds = 20;

struct tesound {
  std::int32_t prob = 0;  // read and kept
  std::int32_t nsnd = 0;
  std::int32_t nsndp = 0;  // the sum of the weights
  std::array<std::string, maxessounds + 1> snds;  // 1-based, without extension
  std::array<std::int32_t, maxessounds + 1> sndp{};
};

struct tesounds {
  std::int32_t per_10_sec = 0;  // 0: silent
  std::array<tesound, nestypes + 1> envs;  // 1-based by kind
};
extern tesounds esounds;

// Empties the record; with a name, reads that section of
// data\env_sounds.txt (the first of that name, compared upper-case).
void prepare_env_sounds(const std::string& section);
// The sounds due in the current game tick, each at a random visible hex.
void do_env_sounds();
// How many sounds are due in tick t at `per_10_sec` sounds per 350 ticks.
std::int32_t env_sounds_due(std::int32_t per_10_sec, std::int32_t t);
// A random visible hex (x, y) and the sound for it; false when none.
bool env_sound(std::int32_t& x, std::int32_t& y, std::string& name);
// The sound of the hex's kind: a destroyable environment object (tree),
// water (terrain 4, 5), swamp (8), grass (more than 27 of grass, with a
// chance of the amount in 405); empty for none.
std::string check_hex_for_env_sounds(std::int32_t x, std::int32_t y);
// A weighted random sound of the kind; empty when the weights sum below 1.
std::string check_sound(std::int32_t kind);

}  // namespace media
