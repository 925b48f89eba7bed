// Goal preparation of one-hex units: the set-up by task kind and the goal
// routines only one-hex units use.
#include "ai/umikrosearch_goals1.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ai/umikrosearch_crates.h"
#include "ai/umikrosearch_goals7.h"
#include "ai/umikrosearch_internal.h"
#include "ai/umikrosearch_jobs.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_env.h"
#include "world/umikrodata.h"
#include "world/ushapes.h"
#include "world/usight.h"
#include "world/usight_rings.h"

namespace ai {

using world::hexes;
using world::TKQUnit;

namespace {

constexpr std::int32_t kEntranceNear = 10;    // an entrance when the goal is next to the building
constexpr std::int32_t kEntranceFire = 5;     // an entrance as a firing position
constexpr std::int32_t kLastHexOfReach = 5;   // a firing position in the last 86 units
constexpr std::int32_t kCloseNeighbour = 20;  // neighbours of a free close-combat target hex
constexpr std::int32_t kPushSide = 50;        // the side hexes behind a pushed vehicle
constexpr std::int32_t maxindex = 200;        // queue of priprav_cil_tounit1

// The twelve hexes two steps round a hex (okoli_x_7, okoli_y_7).
constexpr std::int8_t okoli_x_7[12] = {0, 1, 2, 2, 2, 1, 0, -1, -2, -2, -2, -1};
constexpr std::int8_t okoli_y_7[12] = {-2, -1, 0, 1, 2, 2, 2, 1, 0, -1, -2, -2};

std::uint8_t mark_of(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp<std::int32_t>(v, 0, 254)); }
// Lowering to a value of 255 or more leaves the mark as it is.
bool lower_mark(tsearch& s, std::int32_t x, std::int32_t y, std::int32_t v) {
  return v < no_goal && s.lower_goal1(x, y, mark_of(v));
}

void set_valid(tsearch& s, std::int32_t x, std::int32_t y, std::int32_t v) {
  if (world::valid_hex(x, y)) s.set_goal1(x, y, mark_of(v));
}
bool lower_valid(tsearch& s, std::int32_t x, std::int32_t y, std::int32_t v) {
  return world::valid_hex(x, y) && lower_mark(s, x, y, v);
}
// Marks without the map test, but never outside the grid.
void set_grid(tsearch& s, std::int32_t x, std::int32_t y, std::int32_t v) {
  if (tsearch::in_grid(x, y)) s.set_goal1(x, y, mark_of(v));
}
void lower_grid(tsearch& s, std::int32_t x, std::int32_t y, std::int32_t v) {
  if (tsearch::in_grid(x, y)) lower_mark(s, x, y, v);
}

int dir_mod(int d) { return ((d % 6) + 6) % 6; }

using detail::tcellblock;

// Lowers the marks of a kept sweep's cells: the inner ones to `inner`,
// the last ones to `last`.  Where last is inner raised by the blocks' last
// step (saturating at no_goal), one saturating add gives both.  Blocks
// are lowered in order: a block may overlap the one before.
void lower_blocks(std::uint8_t* g, const tcellblock* packed, std::uint32_t groups, std::uint8_t inner,
                  std::uint8_t last) {
  using detail::tkeptsweep;
  constexpr std::uint32_t kGroup = tkeptsweep::kGroup;
  const bool raised = last == std::min<std::int32_t>(std::int32_t(inner) + tcellblock::last_raise, no_goal);
#if defined(__SSE2__)
  const __m128i vi = _mm_set1_epi8(static_cast<char>(inner));
  if (raised) {
    for (std::uint32_t gr = 0; gr < groups; ++gr, packed += kGroup + 1) {
      std::uint32_t st[kGroup];
      std::memcpy(st, packed->raise, sizeof st);
      for (std::uint32_t j = 0; j < kGroup; ++j) {
        const __m128i v = _mm_adds_epu8(_mm_load_si128(reinterpret_cast<const __m128i*>(packed[1 + j].raise)), vi);
        __m128i* q = reinterpret_cast<__m128i*>(g + st[j]);
        _mm_storeu_si128(q, _mm_min_epu8(_mm_loadu_si128(q), v));
      }
    }
    return;
  }
  const __m128i vl = _mm_set1_epi8(static_cast<char>(last));
  const __m128i ki = _mm_set1_epi8(static_cast<char>(tcellblock::inner));
  const __m128i kl = _mm_set1_epi8(static_cast<char>(tcellblock::last_raise));
  const __m128i ones = _mm_set1_epi8(-1);
  for (std::uint32_t gr = 0; gr < groups; ++gr, packed += kGroup + 1) {
    std::uint32_t st[kGroup];
    std::memcpy(st, packed->raise, sizeof st);
    for (std::uint32_t j = 0; j < kGroup; ++j) {
      const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(packed[1 + j].raise));
      const __m128i mi = _mm_cmpeq_epi8(r, ki), ml = _mm_cmpeq_epi8(r, kl);
      // The cells of neither kind take 0xFF, which lowers nothing.
      const __m128i v = _mm_or_si128(_mm_or_si128(_mm_and_si128(mi, vi), _mm_and_si128(ml, vl)),
                                     _mm_andnot_si128(_mm_or_si128(mi, ml), ones));
      __m128i* q = reinterpret_cast<__m128i*>(g + st[j]);
      _mm_storeu_si128(q, _mm_min_epu8(_mm_loadu_si128(q), v));
    }
  }
#else
  (void)raised;
  for (std::uint32_t gr = 0; gr < groups; ++gr, packed += kGroup + 1) {
    std::uint32_t st[kGroup];
    std::memcpy(st, packed->raise, sizeof st);
    for (std::uint32_t j = 0; j < kGroup; ++j)
      for (std::uint32_t i = 0; i < tcellblock::size; ++i) {
        std::uint8_t& m = g[st[j] + i];
        const std::uint8_t r = packed[1 + j].raise[i];
        const std::uint8_t v = r == tcellblock::inner ? inner : r == tcellblock::last_raise ? last : no_goal;
        if (v < m) m = v;
      }
  }
#endif
}

// Rings 1..SUBST_TARGET_COUNT of substitutes round (x, y).
void substitute_rings(tsearch& s, std::int32_t x, std::int32_t y) {
  for (std::int32_t j = 1; j <= world::defml.search_subst_target_count; ++j) {
    const std::int32_t v = j * world::defml.search_subst_target_incr;
    world::for_each_ring_hex(x, y, j, [&](int, std::int32_t, std::int32_t hx, std::int32_t hy) { lower_valid(s, hx, hy, v); });
  }
}

bool has_points(const world::thexshape* shape) { return shape != nullptr && world::shape_points(*shape) > 0; }

// The building on a valid main hex, else nullptr.
const world::TKQBuilding* placed_building(const TKQUnit* u) {
  const world::TKQBuilding* b = world::as_building(u);
  return b != nullptr && world::valid_hex(b->xs, b->ys) ? b : nullptr;
}

bool is_entrance(const world::TKQBuilding& b, world::tshortpoint p) {
  return has_points(b.vchody) && world::in_shape(p, b.vchody);
}

void store_common(tsearch& s, TKQUnit& unit) {
  store_start1(s, unit);
  s.cilx = unit.ukol->cilxs;
  s.cily = unit.ukol->cilys;
  s.bestmvpts = bestmvpts_lidi;
}

const world::tdefenviroment* env_def(const world::tprekazka* p) {
  if (p == nullptr || !world::defenviroments.enviroments.in_range(p->sada)) return nullptr;
  return &world::defenviroments.enviroments[p->sada];
}

constexpr std::int32_t kRangeUnit = 86;
constexpr std::int32_t kHeightBonus = 24;
constexpr std::int32_t kRangeSlack = 30;
constexpr std::int32_t kBlocked = 127;
constexpr std::int32_t kCoverKind = 40;  // building kind that gives cover

// Attack kinds whose weapons need a free line of fire.
bool direct_fire(std::uint8_t typ_utoku) {
  switch (typ_utoku) {
    case 1: case 2: case 3: case 5: case 8: case 29: return true;
    default: return false;
  }
}

}  // namespace

namespace detail {

bool target_unseen(const TKQUnit& unit, const TKQUnit* target) {
  if (target == nullptr || world::as_building(target) != nullptr) return false;
  if (!world::Multiplayer && unit.strana != world::ktery_hrac) return false;
  if (world::druh_fogu != 0 || !world::side_fog.in_range(unit.strana)) return false;
  const std::int32_t f = world::side_fog[unit.strana];
  return target->kdokolikvidi.in_range(f) && target->kdokolikvidi[f] == 0;
}

namespace {

// The line-of-fire steps of a ring hex over n steps from `from` (within the
// turn): each step blocked where cover was met three rings before (sp holds
// the ring of the last cover per step), then raised to at least g; cover
// marks the steps with this ring.  Whether one of the steps, once blocked,
// lay below e.  up holds biased elevations (simulation::biased).
inline bool fire_steps(simulation::ViewSteps& up, simulation::ViewSteps& sp, int from, int n, std::int32_t r,
                       std::uint8_t g, std::uint8_t e, bool cover) {
  if (from < 0 || n < 0 || from + n > simulation::kViewSteps) __builtin_unreachable();
#if defined(__SSE2__)
  const __m128i gv = _mm_set1_epi8(char(g)), ev = _mm_set1_epi8(char(e));
  const __m128i cover_ring = _mm_set1_epi8(char(r));
  // A step is blocked when its cover ring is r - 3, which is never 0 then.
  const __m128i blocked_ring = _mm_set1_epi8(char(r > 3 ? r - 3 : 0));
  const bool may_block = r > 3;
  unsigned below = 0;
  while (n > 0) {
    const int k = n < 16 ? n : 16;
    __m128i* const u = reinterpret_cast<__m128i*>(up.data() + from);
    __m128i* const c = reinterpret_cast<__m128i*>(sp.data() + from);
    const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(simulation::lane_masks.m[std::size_t(k)].data()));
    __m128i v = _mm_loadu_si128(u);
    const __m128i cv = _mm_loadu_si128(c);
    if (may_block) v = _mm_or_si128(v, _mm_and_si128(_mm_cmpeq_epi8(cv, blocked_ring), m));
    // Lanes below e: max(v, e) != v.
    below |= unsigned(_mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, ev), v), m)));
    _mm_storeu_si128(u, _mm_max_epu8(v, _mm_and_si128(m, gv)));
    if (cover) _mm_storeu_si128(c, _mm_or_si128(_mm_andnot_si128(m, cv), _mm_and_si128(m, cover_ring)));
    from += k;
    n -= k;
  }
  return below != 0;
#else
  constexpr std::uint8_t kBlockedBiased = 0xFF;  // biased(kBlocked)
  bool below = false;
  for (int a = from; a < from + n; ++a) {
    std::uint8_t& v = up[std::size_t(a)];
    std::uint8_t& cv = sp[std::size_t(a)];
    if (cv > 0 && cv + 3 == r) v = kBlockedBiased;
    below = below || v < e;
    v = std::max(v, g);
    if (cover) cv = std::uint8_t(r);
  }
  return below;
#endif
}

// How far ahead of a sweep's walk the hex records are asked for (the ring
// table holds simulation::kRingPad entries past its last ring).
constexpr int kSweepLead = 16;
static_assert(std::size_t(kSweepLead) <= simulation::kRingPad);

// The sweep of rings round (x, y); place(hx, hy, last_hex) as firing_sweep
// describes.
template <class F>
void sweep_rings(TKQUnit& unit, std::int32_t x, std::int32_t y, const TKQUnit* target, bool direct,
                 std::int32_t mindostr, std::int32_t maxdostr, bool target_building, F&& place) {
  using simulation::biased;
  using simulation::hex_elevation;
  const simulation::RingTable& table = simulation::ring_table();
  const world::thex& th = hexes[y][x];
  const std::int32_t target_ground = th.vyska2;
  const std::int32_t te = std::max(th.vyska2, th.hladina) + 8;
  // Per direction step the highest obstacle elevation met so far, and the
  // ring of the last cover met.
  alignas(16) simulation::ViewSteps up, sp;
  up.fill(biased(-128));
  sp.fill(0);
  simulation::RingBounds bounds(x, y);
  // The map's rows lie one after another in its store: hex (x, y) is
  // store[y * 521 + x], the target's at `centre`.
  const world::thex* const store = world::map->hex_store.data();
  const std::int64_t centre = std::int64_t(y) * world::kHexRowWidth + x;
  const std::int64_t stored = std::int64_t(world::map->hex_store.size());
  const simulation::RingHex* const base = table.hexes.data();
  for (std::int32_t r = 1; r <= simulation::kSightRings; ++r) {
    bool found = false;
    const bool inside = bounds.grow();
    const simulation::RingHex* const end = base + table.start[std::size_t(r) + 1];
    for (const simulation::RingHex* e = base + table.start[std::size_t(r)]; e != end; ++e) {
      // Ask for the records of the hexes ahead, and for a line of fire the
      // units on those half as far ahead (a prefetch never faults: the
      // place is not checked).
      simulation::prefetch_ring_record(store, centre + e[kSweepLead].off);
      if (direct)
        if (const std::int64_t n = centre + e[kSweepLead / 2].off; n >= 0 && n < stored)
          if (const TKQUnit* u = store[n].jedn) __builtin_prefetch(u);
      const std::int32_t hx = x + e->dx, hy = y + e->dy;
      if (!inside && !world::valid_hex(hx, hy)) continue;
      const world::thex& h = store[centre + e->off];
      const std::int32_t rv = std::int32_t(e->rv);
      bool can_fire = true;
      if (direct) {
        const std::int8_t el = hex_elevation(h.vyska2 + 8 - te, e->recip1000);
        const world::tdefenviroment* ed = env_def(h.prek);
        bool cover = ed != nullptr && ed->obstacle;
        std::int8_t g = hex_elevation(h.vyska2 - te, e->recip1000);
        if (h.jedn != nullptr && h.jedn != &unit && h.jedn != target) {
          if (const world::TKQBuilding* b = world::as_building(h.jedn)) {
            const world::tdefbuilding* d = world::building_def(b->druh);
            if (d != nullptr && d->obstacle) g = kBlocked;
            if (d != nullptr && d->kind == kCoverKind) cover = true;
          }
        }
        const std::uint8_t gb = biased(g), eb = biased(el);
        const bool seen = fire_steps(up, sp, e->a0, e->n1, r, gb, eb, cover);
        can_fire = (e->n2 != 0 && fire_steps(up, sp, 0, e->n2, r, gb, eb, cover)) || seen;
      }
      if (rv < mindostr) found = true;
      if (!can_fire) continue;
      const std::int32_t reach =
          kHeightBonus * std::max(0, std::int32_t(h.vyska2) - target_ground) + maxdostr + kRangeSlack;
      if (rv >= mindostr && reach - rv >= 0) {
        found = true;
        place(hx, hy, reach - rv < kRangeUnit && !target_building);
      }
    }
    if (!found) return;
  }
}

// Kept sweeps.  Where neither the shooter nor the target is a building, a
// sweep reads only its key and the heights, environment objects and
// buildings of the hexes (the shooter's and the target's own bodies count
// only when they are buildings), so its hexes hold until
// world::hex_obstacles_epoch changes.
struct SweepKey {
  std::int32_t x, y, mindostr, maxdostr;
  bool direct;
  bool operator==(const SweepKey&) const = default;
};
struct SweepKeyHash {
  std::size_t operator()(const SweepKey& k) const noexcept {
    std::uint64_t h = std::uint64_t(std::uint32_t(k.x)) | std::uint64_t(std::uint32_t(k.y)) << 32;
    h ^= (std::uint64_t(std::uint32_t(k.mindostr)) << 1 | std::uint64_t(std::uint32_t(k.maxdostr)) << 33 | k.direct) *
         0x9E3779B97F4A7C15ull;
    h *= 0xBF58476D1CE4E5B9ull;
    return std::size_t(h ^ (h >> 31));
  }
};
// Only looked up and cleared, never walked: its order cannot reach the game.
// The sweeps last found sit in a direct-mapped table in front of the map
// (its nodes stay where they are until the map is cleared).
struct SweepCache {
  static constexpr std::size_t kRecent = 4096;
  struct Recent {
    SweepKey key{};
    const tkeptsweep* sweep = nullptr;
  };
  // The sweeps last found for a target, two by unit number 0..maxjednotek
  // (so the searchers of several weapons find theirs); valid while the
  // generation stays.  Each holds what a replay of its sweep reads, in one
  // cache line.
  struct alignas(64) ByTarget {
    std::uint64_t generation = 0;
    const tcellblock* packed = nullptr;  // the sweep's cell groups
    std::int32_t x = 0, y = 0, mindostr = 0, maxdostr = 0;
    std::uint32_t groups = 0;
    bool direct = false;
    tdirtybox box;
  };
  bool enabled = true;
  std::uint64_t epoch = 0;
  std::uint64_t generation = 1;  // counts the clears
  std::size_t hexes = 0;
  std::unordered_map<SweepKey, tkeptsweep, SweepKeyHash> sweeps;
  std::vector<Recent> recent = std::vector<Recent>(kRecent);
  std::vector<ByTarget> by_target = std::vector<ByTarget>(2 * (std::size_t(world::maxjednotek) + 1));
  void clear() {
    sweeps.clear();
    std::fill(recent.begin(), recent.end(), Recent{});
    hexes = 0;
    ++generation;
  }
};
constexpr std::size_t kSweepCacheHexes = std::size_t(1) << 21;  // about 16 MB

[[gnu::always_inline]] inline SweepCache& sweep_cache() {
  static SweepCache c;
  return c;
}

}  // namespace

void firing_sweep_cache_enable(bool on) { sweep_cache().enabled = on; }

std::size_t firing_sweeps_kept() { return sweep_cache().sweeps.size(); }

namespace {

// The kept sweep of key, made when missing: the caller has checked that
// (x, y) lies on the map and that neither the unit nor the target is a
// building, and the key is the unit's.
const tkeptsweep* kept_sweep(const SweepKey& key, TKQUnit& unit, const TKQUnit* target) {
  SweepCache& c = sweep_cache();
  if (simulation::rvzd[1][0] == 0) simulation::usight_start();
  if (c.epoch != world::hex_obstacles_epoch || c.hexes > kSweepCacheHexes) {
    c.clear();
    c.epoch = world::hex_obstacles_epoch;
  }
  const std::int32_t x = key.x, y = key.y, mindostr = key.mindostr, maxdostr = key.maxdostr;
  const bool direct = key.direct;
  SweepCache::Recent& recent = c.recent[SweepKeyHash{}(key) & (SweepCache::kRecent - 1)];
  if (recent.sweep != nullptr && recent.key == key) return recent.sweep;
  if (const auto it = c.sweeps.find(key); it != c.sweeps.end()) {
    recent = {key, &it->second};
    return &it->second;
  }
  tkeptsweep k;
  k.box.clear();
  // The placed hexes by their offsets from (x, y) (rings reach 100 hexes at
  // most), read back column by column: in increasing cell order, as
  // tsearch::at runs along the columns.  Left all 0 after each sweep.
  constexpr std::int32_t kSide = 2 * simulation::kSightRings + 1;
  static std::vector<std::uint8_t> raster(std::size_t(kSide) * kSide, 0);  // 1 inner, 2 last hex
  std::int32_t ox0 = kSide, ox1 = -1, oy0 = kSide, oy1 = -1;
  sweep_rings(unit, x, y, target, direct, mindostr, maxdostr, false, [&](std::int32_t hx, std::int32_t hy, bool l) {
    k.hexes.push_back({std::int16_t(hx), std::int16_t(hy), l});
    const std::int32_t ox = hx - x + simulation::kSightRings, oy = hy - y + simulation::kSightRings;
    raster[std::size_t(ox) * kSide + std::size_t(oy)] = l ? 2 : 1;
    ox0 = std::min(ox0, ox), ox1 = std::max(ox1, ox), oy0 = std::min(oy0, oy), oy1 = std::max(oy1, oy);
    k.box.widen(hx, hy);
  });
  // A sweep places each hex once.  Each block starts at the first cell not
  // yet taken (held inside the grid) and takes the cells within its 16.
  std::vector<tcellblock> blocks;
  std::vector<std::uint32_t> starts;
  for (std::int32_t ox = ox0; ox <= ox1; ++ox) {
    std::uint8_t* column = raster.data() + std::size_t(ox) * kSide;
    for (std::int32_t oy = oy0; oy <= oy1; ++oy) {
      if (column[oy] == 0) continue;
      const bool l = column[oy] == 2;
      column[oy] = 0;
      const std::uint32_t cell =
          std::uint32_t(tsearch::at(x + ox - simulation::kSightRings, y + oy - simulation::kSightRings));
      if (blocks.empty() || cell >= starts.back() + tcellblock::size) {
        tcellblock& b = blocks.emplace_back();
        starts.push_back(std::min<std::uint32_t>(cell, std::uint32_t(tsearch::cells - tcellblock::size)));
        std::fill(std::begin(b.raise), std::end(b.raise), tcellblock::neither);
      }
      blocks.back().raise[cell - starts.back()] = l ? tcellblock::last_raise : tcellblock::inner;
    }
  }
  // Into groups, the last filled up with blocks that lower nothing.
  constexpr std::uint32_t kGroup = tkeptsweep::kGroup;
  k.groups = std::uint32_t((blocks.size() + kGroup - 1) / kGroup);
  if (!blocks.empty()) {
    tcellblock none;
    std::fill(std::begin(none.raise), std::end(none.raise), tcellblock::neither);
    blocks.resize(std::size_t(k.groups) * kGroup, none);
    starts.resize(blocks.size(), starts.back());
  }
  k.packed.resize(std::size_t(k.groups) * (kGroup + 1));
  for (std::uint32_t gr = 0; gr < k.groups; ++gr) {
    std::memcpy(k.packed[std::size_t(gr) * (kGroup + 1)].raise, &starts[std::size_t(gr) * kGroup],
                sizeof(std::uint32_t) * kGroup);
    std::copy_n(&blocks[std::size_t(gr) * kGroup], kGroup, &k.packed[std::size_t(gr) * (kGroup + 1) + 1]);
  }
  c.hexes += k.hexes.size();
  recent = {key, &c.sweeps.emplace(key, std::move(k)).first->second};
  return recent.sweep;
}

// kept_sweep looked up by the target's number first: its entry there
// (valid until the next call), or one made for it when the number is out
// of the table.
const SweepCache::ByTarget* kept_sweep_anew(const SweepKey& key, TKQUnit& unit, const TKQUnit& target);

[[gnu::always_inline]] inline const SweepCache::ByTarget* kept_sweep_of(const SweepKey& key, TKQUnit& unit,
                                                                        const TKQUnit& target) {
  SweepCache& c = sweep_cache();
  const std::size_t n = std::size_t(std::uint16_t(target.cislo));
  auto same = [&](const SweepCache::ByTarget& b) {
    return b.x == key.x && b.y == key.y && b.mindostr == key.mindostr && b.maxdostr == key.maxdostr &&
           b.direct == key.direct;
  };
  const bool listed = 2 * n + 1 < c.by_target.size();
  if (listed && c.epoch == world::hex_obstacles_epoch) {
    for (std::size_t w = 2 * n; w <= 2 * n + 1; ++w) {
      const SweepCache::ByTarget& b = c.by_target[w];
      if (b.generation == c.generation && same(b)) return &b;
    }
  }
  return kept_sweep_anew(key, unit, target);
}

// kept_sweep_of without an entry of the target's: one made for it.
[[gnu::noinline]] const SweepCache::ByTarget* kept_sweep_anew(const SweepKey& key, TKQUnit& unit,
                                                             const TKQUnit& target) {
  SweepCache& c = sweep_cache();
  const std::size_t n = std::size_t(std::uint16_t(target.cislo));
  const bool listed = 2 * n + 1 < c.by_target.size();
  const tkeptsweep* k = kept_sweep(key, unit, &target);
  static SweepCache::ByTarget unlisted;
  // A way that holds another place of the target is stale first.
  SweepCache::ByTarget* way = listed ? &c.by_target[2 * n] : &unlisted;
  if (listed && way->generation == c.generation && way->x == key.x && way->y == key.y) ++way;
  *way = {c.generation, k->packed.data(), key.x, key.y, key.mindostr, key.maxdostr, k->groups, key.direct, k->box};
  return way;
}

}  // namespace

const tkeptsweep* kept_firing_sweep(TKQUnit& unit, std::int32_t x, std::int32_t y, const TKQUnit* target) {
  if (!sweep_cache().enabled || world::invalid_hex(x, y) || world::as_building(target) != nullptr ||
      world::as_building(&unit) != nullptr)
    return nullptr;
  return kept_sweep({x, y, kRangeUnit * unit.min_dosah_utoku, kRangeUnit * unit.max_dosah_utoku,
                     direct_fire(unit.typ_utoku)},
                    unit, target);
}

void firing_sweep(TKQUnit& unit, std::int32_t x, std::int32_t y, const TKQUnit* target,
                  const std::function<void(std::int32_t, std::int32_t, bool)>& place) {
  if (world::invalid_hex(x, y)) return;
  if (const tkeptsweep* kept = kept_firing_sweep(unit, x, y, target)) {
    for (const tsweephex& h : kept->hexes) place(h.x, h.y, h.last_hex);
    return;
  }
  if (simulation::rvzd[1][0] == 0) simulation::usight_start();
  const bool direct = direct_fire(unit.typ_utoku);
  const std::int32_t mindostr = kRangeUnit * unit.min_dosah_utoku;
  const std::int32_t maxdostr = kRangeUnit * unit.max_dosah_utoku;
  const bool target_building = world::as_building(target) != nullptr;
  sweep_rings(unit, x, y, target, direct, mindostr, maxdostr, target_building, place);
}

}  // namespace detail


// ---- The set-up --------------------------------------------------------------------

void inisearch1_goals(tsearch& s, TKQUnit& unit) {
  const char k = unit.ukol != nullptr ? unit.ukol->druh : ' ';
  if (k != '/' && k != '^' && k != '~') clrsearch1(s);
  if (unit.ukol == nullptr) return;
  simulation::tukol& t = *unit.ukol;
  TKQUnit* T = t.cilobj;
  if (T != nullptr) {
    t.cilxs = T->xs;
    t.cilys = T->ys;
  }
  const std::int32_t x = t.cilxs, y = t.cilys;
  switch (k) {
    case '%': case '&': case 'A': case 'n': case '|':
      priprav_cil_att1(s, unit, x, y, 0, T);
      break;
    case '+':
      Priprav_cil_utec1(s, unit, x, y, t.param1);
      break;
    case ',': case 't':
      priprav_cil_push1(s, unit, x, y, T);
      break;
    case '/': case '^': case '~':
      priprav_cil_search_new1(s, unit);
      if (s.cilexists) store_start1(s, unit);
      return;
    case '5': case '6': case 'L': case 'M': case 'P': case 'X': case 'Y': case 'a': case 'g':
    case 'h': case 'k': case 'l': case 'o': case 'p': case 'r': case '}': {
      const std::int32_t area = t.param2;
      if (area > 0)
        priprav_cil_area1(s, area);
      else if (T == nullptr)
        priprav_cil1(s, unit, x, y, nullptr);
      else if (world::as_building(T) != nullptr)
        priprav_cil_near1(s, unit, T, 0);
      else
        priprav_cil_tounit1(s, unit, T, 0);
      s.bestmvpts = bestmvpts_lidi;
      store_start1(s, unit);
      if (area <= 0) {
        s.cilx = t.cilxs;
        s.cily = t.cilys;
      }
      return;
    }
    case '<': case 'e': case 'q': case 'v':
      priprav_cil_entrance1(s, unit, T);
      break;
    case '>':
      priprav_cil_uhni1(s, unit);
      store_start1(s, unit);
      s.cilx = unit.xs;
      s.cily = unit.ys;
      s.bestmvpts = 0;
      return;
    case 'B': case 'f':
      priprav_cil_stav(s, unit, 0);
      break;
    case 'C':
      priprav_cil_vezmi1(s, unit, x, y, 0);
      break;
    case 'E': case 'O':
      priprav_cil_enter1(s, unit, x, y, T);
      break;
    case 'G':
      if (T == nullptr) {
        Priprav_cil_contaminate(s, unit, x, y, 0);
      } else if (world::as_building(T) != nullptr) {
        priprav_cil_near1(s, unit, T, 0);
      }
      break;
    case 'N':
      if (unit.odhrace) s.cilexists = false;
      Priprav_cil_vezmi(s, unit, T, 0, unit.odhrace, t.param1, x, y);
      break;
    case 'R':
      priprav_cil_turn1(s, unit, x, y);
      break;
    case 'T':
      if (T != nullptr) {
        Priprav_cil_ochoc(s, unit, T);
      } else {
        priprav_cil1(s, unit, x, y, nullptr);
      }
      break;
    case 'V':
      if (unit.odhrace) s.cilexists = false;
      Priprav_cil_vyloz(s, unit, T);
      break;
    case 's':
      if (unit.odhrace) s.cilexists = false;
      s.cilx = x;
      s.cily = y;
      Priprav_cil_sbirej(s, unit, T, t.param2, unit.odhrace, t.param1, x, y);
      store_start1(s, unit);
      s.bestmvpts = bestmvpts_lidi;
      return;
    case '{':
      Priprav_cil_UtecOdNepritele(s, unit, T, x, y);
      store_start1(s, unit);
      s.bestmvpts = bestmvpts_lidi;
      return;
    default:
      return;  // no goal, no start state
  }
  store_common(s, unit);
}

// ---- Goal routines -----------------------------------------------------------------

void priprav_cil1(tsearch& s, TKQUnit& unit, std::int32_t x, std::int32_t y, const TKQUnit* target) {
  if (target != nullptr) {
    x = target->xs;
    y = target->ys;
  }
  if (world::invalid_hex(x, y)) return;
  const std::int32_t c = world::zkus_jet1(&unit, x, y, 6);
  const bool spread = c == 0 || (c == -1 && zavazeji1(unit, x, y) == 4);
  s.set_goal1(x, y, 0);
  if (spread) substitute_rings(s, x, y);
}

void priprav_cil_area1(tsearch& s, std::int32_t area) {
  if (area < 1 || area > world::nareas || !world::areas.in_range(area)) return;
  const world::tarea* a = world::areas[area];
  if (a == nullptr || a->sel == nullptr) return;
  const world::tselection& sel = *a->sel;
  if (sel.dx <= 0 || sel.dy <= 0 || sel.data.size() < std::size_t(sel.dx) * std::size_t(sel.dy)) return;
  for (std::int32_t row = 0; row < sel.dy; ++row)
    for (std::int32_t col = 0; col < sel.dx; ++col)
      if (sel.data[std::size_t(row) * sel.dx + col] & 1) set_valid(s, sel.x0 + col, sel.y0 + row, 0);
}

void priprav_cil_turn1(tsearch& s, TKQUnit&, std::int32_t x, std::int32_t y) { set_valid(s, x, y, 0); }

void priprav_cil_vezmi1(tsearch& s, TKQUnit&, std::int32_t x, std::int32_t y, std::int32_t value) {
  if (world::invalid_hex(x, y)) return;
  for (int k = 0; k < 6; ++k)
    if (lower_valid(s, x + world::dxh[k], y + world::dyh[k], value)) s.cilexists = true;
}

void priprav_cil_near1(tsearch& s, TKQUnit&, const TKQUnit* building, std::int32_t value) {
  const world::TKQBuilding* b = placed_building(building);
  if (b == nullptr || !has_points(b->okoli)) return;
  const std::int32_t n = world::shape_points(*b->okoli);
  for (std::int32_t i = 0; i < n; ++i) {
    const world::tshortpoint p = b->okoli->points[i];
    lower_grid(s, b->xs + p.x, b->ys + p.y, is_entrance(*b, p) ? value + kEntranceNear : value);
  }
}

void priprav_cil_entrance1(tsearch& s, TKQUnit& unit, const TKQUnit* building) {
  const world::TKQBuilding* b = placed_building(building);
  if (b == nullptr) return;
  const world::thexshape* points = has_points(b->vchody) ? b->vchody : b->okoli;
  bool found = false;
  if (has_points(points)) {
    const std::int32_t n = world::shape_points(*points);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t hx = b->xs + points->points[i].x, hy = b->ys + points->points[i].y;
      const std::int32_t c = world::zkus_jet1(&unit, hx, hy, 6);
      if (c == 0) continue;
      if (c == -1 && zavazeji1(unit, b->xs, b->ys) == 1) continue;
      s.set_goal1(hx, hy, 0);  // zkus_jet1 is 0 off the map
      found = true;
    }
  }
  if (!found) substitute_rings(s, b->xs, b->ys);
}

void priprav_cil_att1_close(tsearch& s, TKQUnit&, std::int32_t x, std::int32_t y, std::int32_t value,
                            const TKQUnit* target) {
  const std::uint8_t kind = target != nullptr ? target->FTyp : world::typ_human;
  if (kind == world::typ_human || kind == world::typ_unit) {
    if (world::valid_hex(x, y) && hexes[y][x].jedn == nullptr) {
      s.set_goal1(x, y, mark_of(value));
      value += kCloseNeighbour;
    }
    for (int k = 0; k < 6; ++k) set_grid(s, x + world::dxh[k], y + world::dyh[k], value);
  } else if (kind == world::typ_vehicle) {
    const world::thexshape* shape = nullptr;
    switch (target->velikost) {
      case 3:
        for (int i = 0; i < 12; ++i) set_valid(s, x + okoli_x_7[i], y + okoli_y_7[i], value);
        return;
      case 4: shape = &world::defshapes[1]; break;
      case 5: shape = &world::defshapes[6]; break;
      default: return;
    }
    const int f = dir_mod(target->smer);
    const std::int32_t n = world::shape_points(*shape);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t a = shape->points[i].x, b = shape->points[i].y;
      set_valid(s, x + a * world::rotx[f][0] + b * world::rotx[f][1],
                y + a * world::roty[f][0] + b * world::roty[f][1], value);
    }
  } else if (const world::TKQBuilding* b = world::as_building(target)) {
    if (!has_points(b->okoli)) return;
    const std::int32_t n = world::shape_points(*b->okoli);
    for (std::int32_t i = 0; i < n; ++i) {
      const world::tshortpoint p = b->okoli->points[i];
      lower_valid(s, x + p.x, y + p.y, is_entrance(*b, p) ? value + kEntranceFire : value);
    }
  }
}

void priprav_cil_att1(tsearch& s, TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t value,
                      const TKQUnit* target) {
  if (target != nullptr) {
    x = target->xs;
    y = target->ys;
  }
  if (unit.max_dosah_utoku == 1) return priprav_cil_att1_close(s, unit, x, y, value, target);
  if (detail::target_unseen(unit, target)) {
    priprav_cil_tounit1(s, unit, target, 0);
    return;
  }
  if (const detail::tkeptsweep* kept = detail::kept_firing_sweep(unit, x, y, target)) {
    // The marks of lower_mark cell by cell.  The marks only fall, so the
    // order of the cells does not matter; the dirty box takes the sweep's
    // box whole (outside what it covers every mark stays no_goal).
    if (value >= no_goal || kept->groups == 0) return;
    s.ensure_allocated();
    for (const auto& [bx, by] : {std::pair{kept->box.x0, kept->box.y0}, std::pair{kept->box.x1, kept->box.y1}})
      s.box_g1_.widen(bx, by);
    const std::int32_t last_value = value + kLastHexOfReach;
    lower_blocks(s.g1_, kept->packed.data(), kept->groups, mark_of(value),
                 last_value < no_goal ? mark_of(last_value) : no_goal);
    return;
  }
  detail::firing_sweep(unit, x, y, target, [&](std::int32_t hx, std::int32_t hy, bool last_hex) {
    lower_mark(s, hx, hy, last_hex ? value + kLastHexOfReach : value);
  });
}

tfiringgoals::tfiringgoals(TKQUnit& unit)
    : unit_(unit), close_(unit.max_dosah_utoku == 1),
      keeps_(detail::sweep_cache().enabled && world::as_building(&unit) == nullptr),
      direct_(direct_fire(unit.typ_utoku)), fog_(-1), mindostr_(kRangeUnit * unit.min_dosah_utoku),
      maxdostr_(kRangeUnit * unit.max_dosah_utoku) {
  // The unit's part of detail::target_unseen.
  if ((world::Multiplayer || unit.strana == world::ktery_hrac) && world::druh_fogu == 0 &&
      world::side_fog.in_range(unit.strana))
    fog_ = world::side_fog[unit.strana];
}

void tfiringgoals::mark(tsearch& s, std::int32_t value, const TKQUnit* target) {
  if (close_ || !keeps_ || target == nullptr) return priprav_cil_att1(s, unit_, 0, 0, value, target);
  const std::int32_t x = target->xs, y = target->ys;
  if (world::invalid_hex(x, y) || world::as_building(target) != nullptr)
    return priprav_cil_att1(s, unit_, 0, 0, value, target);
  if (fog_ >= 0 && target->kdokolikvidi.in_range(fog_) && target->kdokolikvidi[fog_] == 0) {
    priprav_cil_tounit1(s, unit_, target, 0);
    return;
  }
  const auto* kept = detail::kept_sweep_of({x, y, mindostr_, maxdostr_, direct_}, unit_, *target);
  // As priprav_cil_att1 marks a kept sweep.
  if (value >= no_goal || kept->groups == 0) return;
  if (allocated_ != &s) {
    s.ensure_allocated();
    allocated_ = &s;
  }
  s.box_g1_.widen(kept->box.x0, kept->box.y0);
  s.box_g1_.widen(kept->box.x1, kept->box.y1);
  const std::int32_t last_value = value + kLastHexOfReach;
  lower_blocks(s.g1_, kept->packed, kept->groups, mark_of(value), last_value < no_goal ? mark_of(last_value) : no_goal);
}

void priprav_cil_enter1(tsearch& s, TKQUnit& unit, std::int32_t, std::int32_t, const TKQUnit* vehicle) {
  const world::TKQVehicle* v = world::as_vehicle(vehicle);
  if (v == nullptr) return;
  // A vehicle of one or two hexes is boarded from a hex touching its body:
  // the ring two steps out would leave the boarder a hex short of it.
  if (v->velikost == 1 || v->velikost == 2) {
    priprav_cil_tounit1(s, unit, v, 0);
    return;
  }
  const int sm = dir_mod(v->smer);
  const int back = (sm + 3) % 6;
  for (int j = 0; j < 6; ++j) {
    const int k = (sm + j) % 6, k1 = (k + 5) % 6;
    std::int32_t hx = v->xs + world::dxh[k] + world::dxh[k1];
    std::int32_t hy = v->ys + world::dyh[k] + world::dyh[k1];
    if (v->velikost == 4 && (j == 3 || j == 4)) {
      hx += world::dxh[back];
      hy += world::dyh[back];
    }
    set_valid(s, hx, hy, 0);
  }
}

void priprav_cil_push1(tsearch& s, TKQUnit&, std::int32_t, std::int32_t, const TKQUnit* vehicle) {
  const world::TKQVehicle* v = world::as_vehicle(vehicle);
  if (v == nullptr) return;
  const int sm = dir_mod(v->smer);
  const int back = (sm + 3) % 6;
  const std::int32_t e = v->velikost == 4 ? 3 : 2;
  const std::int32_t hx = v->xs + e * world::dxh[back], hy = v->ys + e * world::dyh[back];
  set_valid(s, hx, hy, 0);
  for (int side : {(sm + 1) % 6, (sm + 5) % 6}) set_valid(s, hx + world::dxh[side], hy + world::dyh[side], kPushSide);
}

std::int32_t priprav_cil_tounit1(tsearch& s, TKQUnit&, const TKQUnit* target, std::int32_t value) {
  if (const world::TKQHuman* h = world::as_human(target); h != nullptr && h->jeuvnitr != nullptr)
    target = h->jeuvnitr;
  if (target == nullptr || world::invalid_hex(target->xs, target->ys)) return 0;
  s.ensure_allocated();
  // The queue keeps every body hex, so it also lists the flags to clear;
  // bodies never come near its size.
  std::int32_t qx[maxindex], qy[maxindex];
  std::int32_t pushed = 0, popped = 0;
  auto push = [&](std::int32_t x, std::int32_t y) {
    qx[pushed] = x;
    qy[pushed] = y;
    ++pushed;
    s.m1_[tsearch::at(x, y)] = 1;
  };
  push(target->xs, target->ys);
  while (popped < pushed) {
    const std::int32_t x = qx[popped], y = qy[popped];
    ++popped;
    for (int k = 0; k < 6; ++k) {
      const std::int32_t nx = x + world::dxh[k], ny = y + world::dyh[k];
      if (world::invalid_hex(nx, ny) || s.m1_[tsearch::at(nx, ny)] != no_cost) continue;
      if (hexes[ny][nx].jedn == target) {
        if (pushed < maxindex) push(nx, ny);
      } else {
        lower_mark(s, nx, ny, value);
      }
    }
  }
  for (std::int32_t i = 0; i < pushed; ++i) s.m1_[tsearch::at(qx[i], qy[i])] = no_cost;
  return pushed;
}

}  // namespace ai
