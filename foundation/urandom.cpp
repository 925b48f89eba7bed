/*
 * Steps the generator's seeds and converts them to and from a text record. Each named draw goes
 * through rand_stream, which moves one entry of randomseeds and copies it to RandSeed, while
 * Random moves RandSeed alone. update_rand and new_rand carry the seed between RandSeed and the
 * entry of currenttype.
 */
#include "foundation/urandom.h"

#include <charconv>

#include "foundation/exception.h"

namespace foundation {

std::atomic<std::int32_t> RandSeed{0};
std::array<std::int32_t, kRandomStreams + 1> randomseeds{};
std::int32_t currenttype = 1;

namespace {

// Guards the array index: 0 would hit the unused entry and 23 would lie past the end.
bool valid_stream(int k) { return k >= 1 && k <= kRandomStreams; }

}  // namespace

bool IsChecksumStream(int k) {
  for (int s : kChecksumStreams)
    if (s == k) return true;
  return false;
}

std::int32_t Random(std::int32_t n) {
  std::int32_t old = RandSeed.load(std::memory_order_relaxed);
  std::uint32_t next;
  do {
    next = RandStep(std::uint32_t(old));
  } while (!RandSeed.compare_exchange_weak(old, std::int32_t(next), std::memory_order_relaxed));
  // Uses next, as RandSeed may have moved since. For n of 6 and next of 0x80000000 the result is
  // 3.
  return RandBelow(n, next);
}

std::int32_t ClockSeed(const platform::TimeOfDay& t) {
  // 01:02:03.004 gives 3723004; the last millisecond of a day, 86399999, still fits.
  return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

void Randomize() { RandSeed.store(ClockSeed(platform::utc_time_of_day()), std::memory_order_relaxed); }

void init_rand(std::int32_t seed) {
  std::uint32_t s = std::uint32_t(seed);
  for (int k = 1; k <= kRandomStreams; ++k) {
    s = RandStep(s);
    // Scales the stored seed to 0 to 0x7FFFFFFE, while s runs on unscaled to the next stream. Seed
    // 0 makes s 1 and stream 1's seed 0.
    randomseeds[k] = RandBelow(0x7FFFFFFF, s);
  }
  currenttype = 1;
  RandSeed.store(randomseeds[1], std::memory_order_relaxed);
}

std::int32_t rand_stream(int k, std::int32_t n) {
  ZARN_ASSERT(valid_stream(k), "URandom");
  // Repeats the test so that a bad k touches no seed even if the assertion returns.
  if (!valid_stream(k)) return 0;
  std::uint32_t s = RandStep(std::uint32_t(randomseeds[k]));
  randomseeds[k] = std::int32_t(s);
  RandSeed.store(std::int32_t(s), std::memory_order_relaxed);
  return RandBelow(n, s);
}

std::int32_t rand_trava(std::int32_t n) { return rand_stream(1, n); }
std::int32_t rand_edit(std::int32_t n) { return rand_stream(2, n); }
std::int32_t rand_terraform(std::int32_t n) { return rand_stream(3, n); }
std::int32_t rand_mcanim(std::int32_t n) { return rand_stream(4, n); }
std::int32_t rand_wind(std::int32_t n) { return rand_stream(5, n); }
std::int32_t rand_cinnosti(std::int32_t n) { return rand_stream(6, n); }
std::int32_t rand_hlasky(std::int32_t n) { return rand_stream(7, n); }
std::int32_t rand_voda(std::int32_t n) { return rand_stream(8, n); }
std::int32_t rand_ptaci(std::int32_t n) { return rand_stream(9, n); }
std::int32_t rand_muchy(std::int32_t n) { return rand_stream(10, n); }
std::int32_t rand_boj(std::int32_t n) { return rand_stream(11, n); }
std::int32_t rand_mise(std::int32_t n) { return rand_stream(12, n); }
std::int32_t rand_xichty(std::int32_t n) { return rand_stream(13, n); }
std::int32_t rand_velm(std::int32_t n) { return rand_stream(14, n); }
std::int32_t rand_create(std::int32_t n) { return rand_stream(15, n); }
std::int32_t rand_apeman(std::int32_t n) { return rand_stream(16, n); }
std::int32_t rand_dranim(std::int32_t n) { return rand_stream(17, n); }
std::int32_t rand_sound(std::int32_t n) { return rand_stream(18, n); }
std::int32_t rand_onlydraw(std::int32_t n) { return rand_stream(19, n); }
std::int32_t rand_xichty_saty(std::int32_t n) { return rand_stream(21, n); }
std::int32_t rand_multiTeams(std::int32_t n) { return rand_stream(22, n); }

// Draws through Random move RandSeed only; without this copy they would be missing from the stored
// seeds.
void update_rand() { randomseeds[currenttype] = RandSeed.load(std::memory_order_relaxed); }

void new_rand() { RandSeed.store(randomseeds[currenttype], std::memory_order_relaxed); }

void set_randseed(int n, std::int32_t seed) {
  ZARN_ASSERT(valid_stream(n), "URandom");
  if (valid_stream(n)) randomseeds[n] = seed;
}

std::string RandSeedsRecord() {
  std::string s;
  for (int k = 1; k <= kRandomStreams; ++k) {
    s += std::to_string(randomseeds[k]);
    s += ';';
  }
  return s;
}

int ApplyRandSeedsRecord(std::string_view record) {
  std::array<std::int32_t, kRandomStreams + 1> values{};
  int count = 0;
  std::size_t pos = 0;
  while (count < kRandomStreams) {
    std::size_t semi = record.find(';', pos);
    if (semi == std::string_view::npos) break;
    std::string_view text = record.substr(pos, semi - pos);
    // from_chars takes a minus but no plus, so one plus is removed here. The signs test then
    // refuses "+-5", which would otherwise read as -5.
    std::string_view digits = !text.empty() && text[0] == '+' ? text.substr(1) : text;
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    bool signs = digits.size() != text.size() && !digits.empty() && digits[0] == '-';
    // The end test refuses trailing characters as in "12x", and ec refuses overflow as in
    // 2147483648.
    if (digits.empty() || signs || ec != std::errc() || end != digits.data() + digits.size())
      throw Exception("Invalid random seed \"" + std::string(text) + "\" for stream " + std::to_string(count + 1));
    values[++count] = v;
    pos = semi + 1;
  }
  // RandSeed is left alone, so new_rand must follow before the shared generator continues from
  // stream 1. "5;7;9" sets streams 1 and 2 and returns 2.
  for (int k = 1; k <= count; ++k) randomseeds[k] = values[k];
  return count;
}

}  // namespace foundation
