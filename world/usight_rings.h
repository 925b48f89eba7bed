// The walk over the rings round a hex that the line-of-sight pass and the
// line-of-fire sweep share: the ring table, the biased per-step elevations
// and the map-bound test of whole rings.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/u_map.h"
#include "world/usight.h"

namespace simulation {

// The hexes of the rings 1..kSightRings in the order of for_each_ring_hex,
// ring after ring, with what the line-of-sight pass and the line-of-fire
// sweep need of each: the offset (also as a store distance dy * 521 + dx),
// its real distance and 1000 times its reciprocal, and the direction steps
// it covers: from a0 (modulo 120), n1 of them up to the end of the turn and
// n2 from 0 on.
struct RingHex {
  std::int8_t dx, dy;
  std::uint8_t a0, n1, n2;
  std::int32_t off;
  std::uint32_t rv;
  std::uint64_t recip1000;
};
// Entries past the last ring, read only by the prefetch that runs ahead.
inline constexpr std::size_t kRingPad = 16;

// Both walks read a hex record's front, `jedn` first, up to the end of
// `prek` (the heights lie before it); their prefetch runs ahead of them
// over the ring table.
static_assert(offsetof(world::thex, jedn) == 0 && offsetof(world::thex, vyska2) < offsetof(world::thex, prek) &&
              offsetof(world::thex, hladina) < offsetof(world::thex, prek));
inline constexpr std::size_t kRingRecordLast = offsetof(world::thex, prek) + sizeof(world::thex::prek) - 1;
// Asks for the front of the record at address a; a prefetch never faults,
// so a need not hold one.
inline void prefetch_ring_record(std::uintptr_t a) {
  __builtin_prefetch(reinterpret_cast<const char*>(a));
  __builtin_prefetch(reinterpret_cast<const char*>(a + kRingRecordLast));
}
// The same for store[at], at unchecked (no pointer outside the store is
// formed).
inline void prefetch_ring_record(const world::thex* store, std::int64_t at) {
  prefetch_ring_record(reinterpret_cast<std::uintptr_t>(store) + std::uintptr_t(at) * sizeof(world::thex));
}
struct RingTable {
  std::vector<RingHex> hexes;
  std::array<std::uint32_t, kSightRings + 2> start{};  // ring vzd: start[vzd] .. start[vzd + 1]
  std::array<std::uint32_t, kSightRings + 2> nearest{};  // the least real distance of ring vzd
};

// Filled at its first call, which comes after usight_start.
const RingTable& ring_table();

// elevation(a, rv, recip) for a height difference of two hexes (|a| at
// most 263, so |a| * 1000 < 2^20 and the quotient is the multiplication),
// recip1000 = 1000 * recip.
inline std::int8_t hex_elevation(std::int32_t a, std::uint64_t recip1000) {
  const std::uint64_t q = (std::uint64_t(a < 0 ? -a : a) * recip1000) >> 40;
  if (a >= 0) return static_cast<std::int8_t>(q > 127 ? 127 : q);
  return static_cast<std::int8_t>(q > 128 ? -128 : -std::int32_t(q));
}

// Per direction step an elevation, held biased as its bits ^ 0x80 so that
// unsigned order is the signed order; 16 steps more than a turn, never
// used, let a 16-byte block start at any step of the turn.
using ViewSteps = std::array<std::uint8_t, kViewSteps + 16>;
inline std::uint8_t biased(std::int8_t v) { return std::uint8_t(std::uint8_t(v) ^ 0x80); }

#if defined(__SSE2__)
// Lane masks: the first n of 16 lanes set.
struct LaneMasks {
  alignas(16) std::array<std::array<std::uint8_t, 16>, 17> m{};
  LaneMasks() {
    for (int n = 0; n <= 16; ++n)
      for (int i = 0; i < n; ++i) m[std::size_t(n)][std::size_t(i)] = 0xFF;
  }
};
extern const LaneMasks lane_masks;
#endif

// Whether every hex within r rings of (x0, y0) lies on the map, for r
// growing by one from 1: the rows' bounds are gathered as the rings grow.
struct RingBounds {
  std::int32_t x0, y0, r = 0;
  std::int32_t lo = INT32_MIN, hi = INT32_MAX;  // greatest hminx, least hmaxx of the rows so far
  bool inside = true;
  RingBounds(std::int32_t x, std::int32_t y) : x0(x), y0(y) {
    add_row(y0);
  }
  void add_row(std::int32_t y) {
    if (y < world::map->hminy || y > world::map->hmaxy) {
      inside = false;
      return;
    }
    lo = std::max<std::int32_t>(lo, world::map->hminx[y]);
    hi = std::min<std::int32_t>(hi, world::map->hmaxx[y]);
  }
  // Grows to ring r + 1; true when it lies wholly on the map.
  bool grow() {
    ++r;
    if (inside) {
      add_row(y0 - r);
      if (inside) add_row(y0 + r);
      if (inside && (x0 - r < lo || x0 + r > hi)) inside = false;
    }
    return inside;
  }
};

}  // namespace simulation
