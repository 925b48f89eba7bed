/*
 * Records shots between pairs of sides and derives from them whether a pair is in battle.
 * eviduj_kontakt stamps the global tick and raises the intensity, kontakt_tick wears it down, and
 * the queries only read. Pair tables are indexed with the lower side first, so a pair is ordered
 * before each access, while `intensity` keeps both directions apart.
 */
#include "simulation/ucontact.h"

#include <algorithm>
#include <utility>

#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "world/ugameinit.h"

namespace simulation {

tsidetable32 contact;
tsidetable8 intensity;
tsidetableb battle;

namespace {

bool side_ok(std::int32_t s) { return s >= 0 && s <= 8; }

// The highest side the per-side loops visit: nsides, at most 8.
std::int32_t last_side() { return std::min<std::int32_t>(world::nsides, 8); }

// Called once per tick, this gives 1 + 5 + 5 = 11 drops by tick 104, enough to use up the highest
// intensity that can be reached, 9 + 2 = 11.
bool in_decay_window(std::int64_t d) {
  return d == 10 || (d >= 50 && d <= 54) || (d >= 100 && d <= 104) || (d >= 150 && d <= 200);
}

std::int8_t lowered(std::int8_t v) { return v > 0 ? std::int8_t(v - 1) : v; }

}  // namespace

void init_kontakt() {
  contact = tsidetable32{};
  intensity = tsidetable8{};
  battle = tsidetableb{};
}

void eviduj_kontakt(std::int32_t strana1, std::int32_t strana2) {
  if (!side_ok(strana1) || !side_ok(strana2)) return;
  const std::int32_t lo = std::min(strana1, strana2), hi = std::max(strana1, strana2);
  const std::int64_t last = contact[lo][hi];
  // A pair without contact counts as 10000 ticks quiet, which starts its intensity at 2 and passes
  // the test for the event.
  const std::int64_t elapsed = last == 0 ? 10000 : std::int64_t(tick) - last;
  // Stamped before the limit on intensity is tested, so continued fire at full intensity still
  // restarts the decay.
  contact[lo][hi] = tick;

  std::int32_t i = intensity[strana1][strana2];
  if (i > 9) return;
  if (elapsed >= 0 && elapsed <= 40) {
    i += 2;
  } else if (elapsed >= 41 && elapsed <= 100) {
    i += 1;
  } else if (elapsed >= 101 && elapsed <= 200) {
  } else {
    // A negative `elapsed` also ends up here, but raises no event.
    i = 2;
    if (elapsed >= 1000) world::events::VELM_event2(world::events::SE_Contact, lo, hi);
  }
  intensity[strana1][strana2] = static_cast<std::int8_t>(i);
  // Both sides must have fired: 6 and 8 reach 48, while one-sided fire leaves the product at 0.
  if (std::int32_t(intensity[strana1][strana2]) * intensity[strana2][strana1] >= 48) battle[lo][hi] = true;
}

void kontakt_tick() {
  const std::int32_t last = last_side();
  for (std::int32_t lo = 0; lo <= last; ++lo)
    for (std::int32_t hi = lo; hi <= last; ++hi) {
      if (!battle[lo][hi]) continue;
      // Subtracted in 64 bits, so the difference cannot overflow.
      if (!in_decay_window(std::int64_t(tick) - contact[lo][hi])) continue;
      intensity[lo][hi] = lowered(intensity[lo][hi]);
      intensity[hi][lo] = lowered(intensity[hi][lo]);
      if (std::int32_t(intensity[lo][hi]) * intensity[hi][lo] <= 1) battle[lo][hi] = false;
    }
}

std::int32_t ContactTime(std::int32_t strana1, std::int32_t strana2) {
  if (!side_ok(strana1) || !side_ok(strana2)) return kNoContact;
  const std::int32_t stored = contact[std::min(strana1, strana2)][std::max(strana1, strana2)];
  if (stored <= 0) return kNoContact;
  return static_cast<std::int32_t>(std::int64_t(tick) - stored);
}

bool InBattle(std::int32_t strana1, std::int32_t strana2) {
  if (!side_ok(strana1) || !side_ok(strana2)) return false;
  return battle[std::min(strana1, strana2)][std::max(strana1, strana2)];
}

// A side outside 0..8 gets kNoContact, because ContactTime gives that for every pair.
std::int32_t SideContactTime(std::int32_t strana) {
  std::int32_t best = kNoContact;
  for (std::int32_t other = 0; other <= last_side(); ++other)
    if (other != strana) best = std::min(best, ContactTime(strana, other));
  return best;
}

bool SideInBattle(std::int32_t strana) {
  for (std::int32_t other = 0; other <= last_side(); ++other)
    if (other != strana && InBattle(strana, other)) return true;
  return false;
}

void ucontact_start() { init_kontakt(); }

}  // namespace simulation
