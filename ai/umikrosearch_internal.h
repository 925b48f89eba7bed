// Internals shared by the two halves of the path search.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/umikrosearch.h"
#include "foundation/exception.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_mapgrid.h"
#include "world/udatstr_units.h"

namespace ai {

enum class tvariant { none, one, seven, special };

namespace detail {

// Appends an entry at the current pass's end (now = akt1) or the other
// one; false, after a consistency failure, when the list is full (which
// the step limit rules out).
inline bool append(tsearch& s, bool now, std::int32_t x, std::int32_t y, std::int32_t facing,
                   std::int32_t chassis, std::int32_t plan, std::int32_t cost) {
  if (s.buf1 - 1 >= s.buf2) {
    ZARN_ASSERT(false, "UMikroSearch");
    return false;
  }
  tsearchpoz& e = now == s.akt1 ? s.buf[s.buf1++ - 1] : s.buf[--s.buf2];
  e.xpoz = static_cast<std::int16_t>(x);
  e.ypoz = static_cast<std::int16_t>(y);
  e.smpoz = static_cast<std::uint8_t>(facing);
  e.podvpoz = static_cast<std::uint8_t>(chassis);
  e.startpoz = plan;
  e.hodnpoz = cost;
  return true;
}

// The open list's ends, the running pass's end and the step counters of
// one pass, kept out of the record while the pass runs so that the
// entries' and grids' stores cannot be taken to change them.
struct tpass {
  tsearchpoz* buf;
  std::int32_t front, back;
  bool akt1;
  std::int32_t steps, mem;
  explicit tpass(const tsearch& s)
      : buf(const_cast<tsearchpoz*>(s.buf.data())), front(s.buf1), back(s.buf2), akt1(s.akt1),
        steps(s.testkroky), mem(s.testmem) {}
  void store(tsearch& s) const {
    s.buf1 = front;
    s.buf2 = back;
    s.testkroky = steps;
    s.testmem = mem;
  }
  // take and append on these ends.
  bool take(tsearchpoz& e) {
    if (akt1) {
      if (front == 1) return false;
      --front;
      e = buf[0];
      buf[0] = buf[front - 1];
    } else {
      if (back == maxsearch) return false;
      ++back;
      e = buf[maxsearch - 1];
      buf[maxsearch - 1] = buf[back - 1];
    }
    return true;
  }
  const tsearchpoz* next() const {
    if (akt1) return front > 1 ? &buf[0] : nullptr;
    return back < maxsearch ? &buf[maxsearch - 1] : nullptr;
  }
  bool append(bool now, std::int32_t x, std::int32_t y, std::int32_t facing, std::int32_t chassis,
              std::int32_t plan, std::int32_t cost) {
    if (front - 1 >= back) {
      ZARN_ASSERT(false, "UMikroSearch");
      return false;
    }
    tsearchpoz& e = now == akt1 ? buf[front++ - 1] : buf[--back];
    e = tsearchpoz{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint8_t>(facing),
                   static_cast<std::uint8_t>(chassis), plan, cost};
    return true;
  }
};

// Plan packing (pack_plan4, pack_plan7), inline for the engine.
inline std::int32_t pack4(std::int32_t g, std::int32_t e, std::int32_t limit) {
  if (g >= limit) return g;
  if (g == 0) return e;
  if (g < 16) return g + 16 * e;
  if (g < 256) return g + 256 * e;
  if (g < 4096) return g + 4096 * e;
  return g;
}
inline std::int32_t pack7(std::int32_t g, std::int32_t e) {
  if (g >= maxstep_normal) return g;
  if (g == 0) return e;
  if (g < 16) return g + 16 * e;
  if (g < 256) return g + 256 * e;
  if (g < 4096) return g + 4096 * e;
  if (g < 65536) return g + 65536 * e;
  if (g < (1 << 20)) return g + (1 << 20) * e;
  return g + (1 << 24) * e;
}

// The step order of every variant without facing (direction k of the
// moves 2, 1, 3, 5, 4, 6 at facing 0) and the neighbour offsets in that
// order.
inline constexpr int kFreeDir[6] = {0, 5, 1, 3, 2, 4};
inline constexpr int kFreeDx[6] = {0, -1, 1, 0, 1, -1};
inline constexpr int kFreeDy[6] = {-1, -1, 0, 1, 1, 0};
// The same offsets in a grid plane (x major, 400 rows).
inline constexpr std::ptrdiff_t kFreeOff[6] = {-1, -401, 400, 1, 401, -400};

// Every neighbour of (x, y) lies on the current map (and so in the grid):
// rows y - 1 and y + 1 within the map, and in them the columns x - 1, x
// (row y - 1), x - 1, x + 1 (row y) and x, x + 1 (row y + 1).
inline bool neighbours_on_map(std::int32_t x, std::int32_t y) {
  const world::tmap* m = world::map;
  if (m == nullptr || y - 1 < m->hminy || y + 1 > m->hmaxy) return false;
  const std::size_t r = std::size_t(y);
  return m->hminx[r - 1] <= x - 1 && x <= m->hmaxx[r - 1] && m->hminx[r] <= x - 1 && x + 1 <= m->hmaxx[r] &&
         m->hminx[r + 1] <= x && x + 1 <= m->hmaxx[r + 1];
}

// The one-hex search expands (x, y) as a hex whose neighbours all lie on
// the current map, without testing them; agrees with neighbours_on_map.
bool expands_as_inner1(std::int32_t x, std::int32_t y);

// The passes of a one-hex job search (hledej_cile) that cannot better its
// best goal take their steps without packing plans; switched off, every
// pass runs in full.  The same steps, grids and results either way; on at
// start.
void settled_passes_enable(bool on);

// The hexes of which every neighbour lies in the grid.
inline bool grid_inner(std::int32_t x, std::int32_t y) {
  return (static_cast<std::uint32_t>(x - 1) <= 518u) & (static_cast<std::uint32_t>(y - 1) <= 397u);
}

// The neighbours of (x, y) in the grid, bit i for the neighbour i of the
// step order; inner: all of them (grid_inner).
inline unsigned grid_neighbours(std::int32_t x, std::int32_t y, bool inner) {
  if (inner) return 63;
  unsigned m = 0;
  for (int i = 0; i < 6; ++i)
    if (tsearch::in_grid(x + kFreeDx[i], y + kFreeDy[i])) m |= 1u << i;
  return m;
}

// The neighbours of (x, y) in the grid whose entry in the plane lies above
// limit, bit i for the neighbour i of the step order; inner: all
// neighbours lie in the grid.  base is tsearch::at(x, y).
inline unsigned open_neighbours(const std::int16_t* plane, std::size_t base, std::int32_t x, std::int32_t y,
                                bool inner, std::int32_t limit) {
  const std::int16_t* c = plane + base;
  if (inner)
    return unsigned(limit < c[kFreeOff[0]]) | unsigned(limit < c[kFreeOff[1]]) << 1 |
           unsigned(limit < c[kFreeOff[2]]) << 2 | unsigned(limit < c[kFreeOff[3]]) << 3 |
           unsigned(limit < c[kFreeOff[4]]) << 4 | unsigned(limit < c[kFreeOff[5]]) << 5;
  unsigned m = 0;
  for (int i = 0; i < 6; ++i)
    if (tsearch::in_grid(x + kFreeDx[i], y + kFreeDy[i]) && limit < c[kFreeOff[i]]) m |= 1u << i;
  return m;
}

// The distance estimate of a pass: bestmvpts x the hex distance to the
// target, in 32-bit arithmetic while the target lies near the grid (the
// general distance otherwise).
struct testimate {
  std::int32_t cx, cy, w;
  bool on, near;
  testimate(const tsearch& s, bool cilene)
      : cx(s.cilx), cy(s.cily), w(s.bestmvpts), on(cilene),
        near(s.cilx > -65536 && s.cilx < 65536 && s.cily > -65536 && s.cily < 65536) {}
  std::int32_t operator()(std::int32_t x, std::int32_t y) const {
    if (!on) return 0;
    if (!near) return world::vzdalenost(x, y, cx, cy) * w;
    const std::int32_t dx = x - cx, dy = y - cy;
    const std::int32_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy, ad = dx - dy < 0 ? dy - dx : dx - dy;
    const std::int32_t m = ax > ay ? ax : ay;
    return (ad > m ? ad : m) * w;
  }
};

// Takes the next entry of the current pass, stale or not: the oldest at
// the end's first slot, whose place the newest entry then takes.
inline bool take(tsearch& s, tsearchpoz& e) {
  if (s.akt1) {
    if (s.buf1 == 1) return false;
    --s.buf1;
    e = s.buf[0];
    s.buf[0] = s.buf[s.buf1 - 1];
  } else {
    if (s.buf2 == maxsearch) return false;
    ++s.buf2;
    e = s.buf[maxsearch - 1];
    s.buf[maxsearch - 1] = s.buf[s.buf2 - 1];
  }
  return true;
}

// The entry the next take returns unless it is stale: the one the last
// take moved into the end's first slot.  nullptr when the end is empty.
inline const tsearchpoz* next_entry(const tsearch& s) {
  if (s.akt1) return s.buf1 > 1 ? &s.buf[0] : nullptr;
  return s.buf2 < maxsearch ? &s.buf[maxsearch - 1] : nullptr;
}

// Asks for the cache line at `bytes` from `base`; never reads it, so the
// address may lie anywhere.
inline void prefetch(const void* base, std::ptrdiff_t bytes) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(base) + bytes));
}

// Price of an obstruction class z for a unit of nervousness n; -1 blocked.
inline std::int32_t obstruction_price(std::int32_t z, std::int32_t n) {
  switch (z) {
    case 1:
    case 3: return n;
    case 2: return 3 * n;
    case 4: return search.makrosearch ? 8 * n + mc_zavazeni_pevne : price_blocked;
    case zavazeni_several:
      if (zavazi[4] > 0) return search.makrosearch ? 8 * n + mc_zavazeni_pevne : price_blocked;
      return n * zavazi[1] + n * zavazi[3] + 3 * n * zavazi[2];
    default: return 0;
  }
}

// The firing positions of the unit's ranged weapon against the hex (x, y),
// ring by ring outwards until a ring yields nothing: place(hx, hy,
// last_hex) for each valid hex within reach (24 more per height step above
// the target), for direct-fire weapons only with a free line; last_hex
// for the last 86 units of the reach when the target is no building.
void firing_sweep(world::TKQUnit& unit, std::int32_t x, std::int32_t y, const world::TKQUnit* target,
                  const std::function<void(std::int32_t, std::int32_t, bool)>& place);
// A kept sweep: the hexes that firing_sweep places, in its order, and the
// same hexes as blocks of 16 consecutive search grid cells (tsearch::at)
// in increasing order, each cell holding what its mark is raised by over
// the sweep's value: 0 for a hex within the reach (inner), last_raise for
// one of the last 86 units of it (last_hex), 0xFF for neither; with the
// box round them.  The blocks lie in groups of kGroup, each group after
// one block-sized slot holding their starts, all in one array, so that a
// block's cells are one aligned load and a replay reads one run of memory;
// the last group is filled up with blocks of neither kind repeating the
// last start.
struct tsweephex {
  std::int16_t x, y;
  bool last_hex;
};
struct tcellblock {
  static constexpr std::uint32_t size = 16;
  static constexpr std::uint8_t inner = 0, last_raise = 5, neither = 0xFF;
  alignas(16) std::uint8_t raise[size];
};
struct tkeptsweep {
  static constexpr std::uint32_t kGroup = tcellblock::size / sizeof(std::uint32_t);
  std::vector<tsweephex> hexes;
  // Per group: the first cell of each of its blocks (start + size <=
  // tsearch::cells) as kGroup 32-bit words, then the blocks.
  std::vector<tcellblock> packed;
  std::uint32_t groups = 0;
  tdirtybox box;
};
// The kept sweep of firing_sweep(unit, x, y, target), made and kept when
// missing; nullptr where no sweep is kept (a building shooter or target,
// keeping switched off, (x, y) off the map).  Valid until the next call.
const tkeptsweep* kept_firing_sweep(world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                                    const world::TKQUnit* target);
// Sweeps where neither the unit nor the target is a building are kept
// while the hexes' obstacles stay (world::hex_obstacles_epoch) and
// replayed in the same order.  Switched off, every sweep is made afresh
// and none is kept; on at start.
void firing_sweep_cache_enable(bool on);
// The number of kept sweeps.
std::size_t firing_sweeps_kept();
// The unit's side cannot see the target it is to shoot at (fog kind 0;
// only for the local side, or any side in a match).
bool target_unseen(const world::TKQUnit& unit, const world::TKQUnit* target);

// Per row of the current map, the columns lo .. lo + span of the hexes
// whose six neighbours all lie on the map (neighbours_on_map), and
// those of the hexes on the map; lo lies far above every column where
// there are none.  Made again when another map becomes current (which
// counts an obstacle change).
struct tinnerrows {
  const world::tmap* map = nullptr;
  std::uint64_t epoch = 0;
  bool made = false;
  static constexpr std::int32_t kNone = 1 << 30;
  struct trow {
    std::int32_t lo;
    std::uint32_t span;
  };
  trow rows[world::kHexRows];
  trow hexes[world::kHexRows];

  void refresh() {
    const world::tmap* m = world::map;
    if (made && m == map && epoch == world::hex_obstacles_epoch) return;
    map = m;
    epoch = world::hex_obstacles_epoch;
    made = true;
    for (std::int32_t y = 0; y < world::kHexRows; ++y) {
      trow& row = rows[y];
      row = {kNone, 0};
      hexes[y] = {kNone, 0};
      if (m != nullptr && y >= m->hminy && y <= m->hmaxy && m->hminx[std::size_t(y)] <= m->hmaxx[std::size_t(y)])
        hexes[y] = {m->hminx[std::size_t(y)], static_cast<std::uint32_t>(m->hmaxx[std::size_t(y)] - m->hminx[std::size_t(y)])};
      if (m == nullptr || y - 1 < m->hminy || y + 1 > m->hmaxy) continue;
      const std::size_t r = std::size_t(y);
      const int lo = std::max({m->hminx[r - 1] + 1, m->hminx[r] + 1, static_cast<int>(m->hminx[r + 1])});
      const int hi = std::min({static_cast<int>(m->hmaxx[r - 1]), m->hmaxx[r] - 1, m->hmaxx[r + 1] - 1});
      if (lo <= hi) row = {lo, static_cast<std::uint32_t>(hi - lo)};
    }
  }
  bool contains(std::int32_t x, std::int32_t y) const {
    return static_cast<std::uint32_t>(y) < std::uint32_t(world::kHexRows) && contains_grid(x, y);
  }
  // The same for a hex of the grid.
  bool contains_grid(std::int32_t x, std::int32_t y) const {
    const trow row = rows[y];
    return static_cast<std::uint32_t>(x - row.lo) <= row.span;
  }
  // The hex (x, y) of the grid lies on the map.
  bool on_map_grid(std::int32_t x, std::int32_t y) const {
    const trow row = hexes[y];
    return static_cast<std::uint32_t>(x - row.lo) <= row.span;
  }
};

}  // namespace detail
}  // namespace ai
