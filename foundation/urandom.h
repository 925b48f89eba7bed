// Random streams (module URandom).
//
// The game draws its randomness from 22 numbered streams over one linear
// congruential generator: seed = seed * 0x08088405 + 1 (wrapping at 2^32), and a
// draw below n is the high half of the 64-bit product n * seed, taken after
// the step.  Each stream keeps its own seed in randomseeds[k]; a draw from
// stream k advances that seed alone and leaves the shared generator's seed
// RandSeed equal to it, so a draw from the shared generator right after a
// stream draw continues that stream's sequence without advancing it.
//
// The game simulation draws only from the streams that every peer of a
// multiplayer game advances in the same order; those eleven are in the
// state checksum (kChecksumStreams).  Drawing, sound, remarks, portraits and
// editing have streams of their own, which may run differently on each
// peer.  The saved games, replays and checksum address streams by number.
//
// Threads: the streams belong to the main thread and are not guarded.  Any
// thread may draw from the shared generator (Random) or seed it from the
// clock (Randomize).  A stream draw computes from the stream's own seed and
// publishes the result to RandSeed in one atomic store, and init_rand seeds
// all streams before it publishes anything, so a foreign draw can never
// fall between the load and the store of a stream or change any stream.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/time.h"

namespace foundation {

inline constexpr int kRandomStreams = 22;

// The shared generator's seed (the run-time library's RandSeed).
extern std::atomic<std::int32_t> RandSeed;

// The seeds of the streams, indexed 1 to 22; entry 0 is unused.
extern std::array<std::int32_t, kRandomStreams + 1> randomseeds;

// The stream update_rand and new_rand act on; always 1.
extern std::int32_t currenttype;

// The streams whose seeds the multiplayer state checksum covers, in order.
inline constexpr std::array<int, 11> kChecksumStreams = {1, 3, 4, 5, 6, 11, 12, 14, 15, 16, 22};
bool IsChecksumStream(int k);

// One step of the generator.
constexpr std::uint32_t RandStep(std::uint32_t seed) { return seed * 0x08088405u + 1u; }

// A number from 0 to n - 1 for the seed after a step (0 for n of 0 or 1);
// n is taken as an unsigned 32-bit value.
constexpr std::int32_t RandBelow(std::int32_t n, std::uint32_t seed) {
  return std::int32_t((std::uint64_t(std::uint32_t(n)) * seed) >> 32);
}

// Shared generator: a draw below n, and seeding from the clock.  Any thread.
std::int32_t Random(std::int32_t n);
void Randomize();

// The clock seed for a UTC time of day: milliseconds since midnight.
std::int32_t ClockSeed(const platform::TimeOfDay& t);

// Seeds all 22 streams from one number; currenttype becomes 1 and RandSeed
// the seed of stream 1.  Equal seeds give equal streams on every peer.
void init_rand(std::int32_t seed);

// A draw below n from stream k (1 to 22); stream 20 has no draw function of
// its own.  A stream number out of range is a consistency failure and draws
// nothing.
std::int32_t rand_stream(int k, std::int32_t n);

std::int32_t rand_trava(std::int32_t n);        //  1 grass recovery
std::int32_t rand_edit(std::int32_t n);         //  2 ground editing
std::int32_t rand_terraform(std::int32_t n);    //  3 map creation
std::int32_t rand_mcanim(std::int32_t n);       //  4 activity animations
std::int32_t rand_wind(std::int32_t n);         //  5 wind
std::int32_t rand_cinnosti(std::int32_t n);     //  6 unit activities
std::int32_t rand_hlasky(std::int32_t n);       //  7 spoken remarks
std::int32_t rand_voda(std::int32_t n);         //  8 water waves
std::int32_t rand_ptaci(std::int32_t n);        //  9 eagles
std::int32_t rand_muchy(std::int32_t n);        // 10 flies
std::int32_t rand_boj(std::int32_t n);          // 11 combat
std::int32_t rand_mise(std::int32_t n);         // 12 mission
std::int32_t rand_xichty(std::int32_t n);       // 13 portraits
std::int32_t rand_velm(std::int32_t n);         // 14 mission scripts
std::int32_t rand_create(std::int32_t n);       // 15 creation
std::int32_t rand_apeman(std::int32_t n);       // 16 apemen
std::int32_t rand_dranim(std::int32_t n);       // 17 drawn animations
std::int32_t rand_sound(std::int32_t n);        // 18 sound
std::int32_t rand_onlydraw(std::int32_t n);     // 19 only drawn or heard
std::int32_t rand_xichty_saty(std::int32_t n);  // 21 portrait clothing
std::int32_t rand_multiTeams(std::int32_t n);   // 22 multiplayer lobby

// Stores RandSeed as the seed of the current stream (before a save).
void update_rand();
// Sets RandSeed from the seed of the current stream (after a load).
void new_rand();
// Sets stream n's seed; n out of 1 to 22 is a consistency failure.
void set_randseed(int n, std::int32_t seed);

// Replay record of the seeds: the 22 seeds in stream order, each a signed
// decimal number followed by ";".
std::string RandSeedsRecord();

// Plays such a record: assigns its values to streams 1, 2, ... in order, at
// most 22, stopping at the first value with no ";" behind it, and returns
// how many were assigned.  A value that is not a signed 32-bit decimal
// number raises an error naming it, and then no stream changes.
int ApplyRandSeedsRecord(std::string_view record);

}  // namespace foundation
