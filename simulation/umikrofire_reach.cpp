#include "simulation/umikrofire_reach.h"

#include <algorithm>
#include <iterator>

#include "foundation/urandom.h"
#include "simulation/umikro_steps.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_mapgrid.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "world/upredicates.h"
#include "world/usight.h"

namespace simulation {

using world::hexes;
using world::thex;
using world::TKQUnit;
using world::tprekazka;

namespace {

constexpr std::int32_t kRangeUnit = 86;   // real distance of one hex of range
constexpr std::int32_t kHeightBonus = 24;  // extra reach per height unit of advantage
constexpr std::int32_t kRangeSlack = 30;
constexpr std::int32_t kBlocked = 127;  // elevation of an obstacle
constexpr std::int32_t kMaxMapSpan = 1000;  // no two hexes of a map lie farther apart

void ensure_geometry() {
  if (rvzd[1][0] == 0) usight_start();
}

int dir_mod(int d) { return ((d % 6) + 6) % 6; }
int step_mod(int a) { return ((a % kViewSteps) + kViewSteps) % kViewSteps; }

// Ground height of a hex; 0 off the map.
std::int32_t ground(std::int32_t x, std::int32_t y) {
  return world::valid_hex(x, y) ? hexes[y][x].vyska2.get() : 0;
}

const world::tdefenviroment* env_def(const tprekazka* p) {
  if (p == nullptr || !world::defenviroments.enviroments.in_range(p->sada)) return nullptr;
  return &world::defenviroments.enviroments[p->sada];
}

bool env_is_obstacle(const thex& h) {
  const world::tdefenviroment* d = env_def(h.prek);
  return d != nullptr && d->obstacle;
}

bool env_is_destroyable(const tprekazka* p) {
  const world::tdefenviroment* d = env_def(p);
  return d != nullptr && d->destroy;
}

// Real distance of an offset: the table within 100, else exact.
std::int32_t real_distance(std::int32_t dx, std::int32_t dy) {
  if (dx >= -100 && dx <= 100 && dy >= -100 && dy <= 100) return rvzd[dx][dy];
  return world::real_vzd_dxdy(dx, dy);
}

// trunc(n / d) < u for d > 0, without dividing.
bool quotient_below(std::int64_t n, std::int64_t d, std::int64_t u) {
  return n >= 0 ? n < u * d : n <= (u - 1) * d;
}

// The obstacle elevation of the hex at offset (dx, dy) from the target
// whose aim point is at height P lies below U.  The elevation is kBlocked
// for an obstacle, else (height - P) * 1000 / real distance, truncated.
bool obstacle_below(const thex& h, std::int32_t dx, std::int32_t dy, std::int32_t P, std::int32_t U,
                    bool env_counts, const TKQUnit& obj, const TKQUnit& cilobj, std::int32_t xx,
                    std::int32_t yy) {
  if (env_counts && env_is_obstacle(h)) return kBlocked < U;
  if (const world::TKQBuilding* b = world::as_building(h.jedn)) {
    const world::tdefbuilding* d = world::building_def(b->druh);
    if (d != nullptr && d->obstacle && b->cislo != obj.cislo && b != &cilobj &&
        !(b->xs == xx && b->ys == yy))
      return kBlocked < U;
  }
  // Ring offsets lie within 100 hexes: inside the table.
  return quotient_below(std::int64_t(std::int32_t(h.vyska2) - P) * 1000, rvzd.v[100 - dx].v[100 - dy], U);
}

// Hex (x, y) reaches the close-combat target: it is the target hex, or the
// target unit covers it.
struct CloseTarget {
  std::int32_t x, y;
  const TKQUnit* unit;
  bool reaches(std::int32_t hx, std::int32_t hy) const {
    if (hx == x && hy == y) return true;
    return unit != nullptr && world::valid_hex(hx, hy) && hexes[hy][hx].jedn == unit;
  }
  bool reaches_on_map(std::int32_t hx, std::int32_t hy) const {
    return world::valid_hex(hx, hy) && reaches(hx, hy);
  }
  bool unit_on(std::int32_t hx, std::int32_t hy) const {
    return unit != nullptr && world::valid_hex(hx, hy) && hexes[hy][hx].jedn == unit;
  }
};

bool close_combat_activity(std::int32_t a) {
  return a == world::act_none || a == world::act_wait || a == world::act_animate || a == world::act_attack ||
         a == world::act_bulldozer_forward || a == world::act_bulldozer_backwards || a == world::act_dismantle;
}

bool tiger_reach(TKQUnit& obj, const CloseTarget& t) {
  for (int j = -2; j <= 1; ++j) {
    const int d = dir_mod(obj.smer + j);
    if (t.reaches_on_map(obj.xs + world::dxh[d], obj.ys + world::dyh[d])) return true;
  }
  const int back = dir_mod(obj.smer + 2);
  if (t.reaches_on_map(obj.xs + world::dxh[back], obj.ys + world::dyh[back]) &&
      (obj.activity == world::act_none || obj.activity == world::act_wait)) {
    Unit_go_back(obj);
    obj.faze = 1;
  }
  return false;
}


// Kept lines of fire: per entry the line's ends (bits 0..34), kLineKept and
// kLineClear; all dropped when the obstacle epoch or the map changes.
constexpr int kLineCacheBits = 13;
constexpr std::uint64_t kLineKeyMask = (std::uint64_t(1) << 35) - 1;
constexpr std::uint64_t kLineKept = std::uint64_t(1) << 40;
constexpr std::uint64_t kLineClear = std::uint64_t(1) << 41;
struct LineCache {
  bool on = true;
  std::uint64_t epoch = 0;
  const world::tmap* map = nullptr;
  std::uint64_t entries[std::size_t(1) << kLineCacheBits] = {};
};
LineCache& line_cache() {
  static LineCache c;
  return c;
}
// The shooter's hex (x 0..1023, y 0..511) and the offset to the target
// (each within kMaxFireRings).
static_assert(world::kHexRowWidth <= 1024 && world::kHexRows <= 512 && kMaxFireRings < 128,
              "a line key holds x in 10 bits, y in 9 and each offset in 8");
std::uint64_t line_key(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
  return std::uint64_t(std::uint32_t(x) & 1023) | std::uint64_t(std::uint32_t(y) & 511) << 10 |
         std::uint64_t(std::uint32_t(dx + 128) & 255) << 19 | std::uint64_t(std::uint32_t(dy + 128) & 255) << 27;
}

bool is_obstacle_building(const thex& h) {
  const world::TKQBuilding* b = world::as_building(h.jedn);
  if (b == nullptr) return false;
  const world::tdefbuilding* d = world::building_def(b->druh);
  return d != nullptr && d->obstacle;
}

// The line of fire from the shooter at (xx, yy), on ring vzd round the
// target at (xcil, ycil) at side u and place k, is clear: on every ring
// between, a hex covering the line's direction steps lies below U.  Sets
// met_building when an obstacle building was looked at (whether it blocks
// depends on the two units).
bool line_is_clear(const TKQUnit& obj, const TKQUnit& cilobj, std::int32_t xx, std::int32_t yy, std::int32_t xcil,
                   std::int32_t ycil, std::int32_t vzd, int u, std::int32_t k, std::int32_t P, std::int32_t U,
                   bool& met_building) {
  const int a1 = ind1[vzd][u][k], a2 = ind2[vzd][u][k];

  // The hexes of ring i between the target and the shooter cover the
  // direction steps a1..a2; the line passes the ring when one of them lies
  // below U (an obstacle counts as kBlocked, 127).
  // The map stays while the line is traced: its bounds and rows are read
  // once (valid_hex and hexes would be read again after every call).
  const world::tmap& m = *world::map;
  thex* const* const rows = hexes;
  const int s1 = step_mod(a1);
  for (std::int32_t i = 1; i < vzd; ++i) {
    const bool env_counts = vzd - i > 2;
    bool passes = kBlocked < U;
    std::int32_t lastx = 0, lasty = 0;
    bool any = false;
    const std::int8_t* const xs = xind[i].v;  // steps 0..kViewSteps-1
    const std::int8_t* const ys = yind[i].v;
    for (int a = a1, s = s1; a <= a2 && !passes; ++a, s = s + 1 == kViewSteps ? 0 : s + 1) {
      const std::int32_t x = xcil + xs[s], y = ycil + ys[s];
      if (any && x == lastx && y == lasty) continue;
      any = true;
      lastx = x, lasty = y;
      if (y < m.hminy || y > m.hmaxy || x < m.hminx[std::size_t(y)] || x > m.hmaxx[std::size_t(y)]) continue;
      const thex& h = rows[y][x];
      if (!(env_counts && env_is_obstacle(h)) && is_obstacle_building(h)) met_building = true;
      passes = obstacle_below(h, xs[s], ys[s], P, U, env_counts, obj, cilobj, xx, yy);
    }
    if (!passes) return false;
  }
  return true;
}

}  // namespace

bool ring_position(std::int32_t dx, std::int32_t dy, std::int32_t vzd, int& side, std::int32_t& place) {
  if (vzd < 1) return false;
  if (dx == -vzd && dy <= 0 && dy > -vzd) {
    side = 0, place = 1 - dy;
  } else if (dy == -vzd && dx >= -vzd && dx < 0) {
    side = 1, place = dx + vzd + 1;
  } else if (dy == dx - vzd && dx >= 0 && dx < vzd) {
    side = 2, place = dx + 1;
  } else if (dx == vzd && dy >= 0 && dy < vzd) {
    side = 3, place = dy + 1;
  } else if (dy == vzd && dx > 0 && dx <= vzd) {
    side = 4, place = vzd - dx + 1;
  } else if (dy == vzd + dx && dx <= 0 && dx > -vzd) {
    side = 5, place = 1 - dx;
  } else {
    return false;
  }
  return true;
}

bool v_dosahu_neprime_strelby(const TKQUnit* obj, std::int32_t xcil, std::int32_t ycil,
                              std::int32_t mindostrel, std::int32_t maxdostrel) {
  if (obj == nullptr) return false;
  ensure_geometry();
  const std::int64_t d = real_distance(obj->xs - xcil, obj->ys - ycil);
  if (d < std::int64_t(mindostrel) * kRangeUnit) return false;
  const std::int64_t A = std::max(0, ground(obj->xs, obj->ys) - ground(xcil, ycil));
  return std::int64_t(maxdostrel) * kRangeUnit + A * kHeightBonus + kRangeSlack >= d;
}

std::int64_t greatest_fire_distance(const TKQUnit& obj, std::int32_t maxdostrel) {
  return std::int64_t(maxdostrel) * kRangeUnit + std::int64_t(ground(obj.xs, obj.ys)) * kHeightBonus + kRangeSlack;
}

bool v_dosahu_prime_strelby(const TKQUnit* obj, const TKQUnit* cilobj, std::int32_t mindostrel,
                            std::int32_t maxdostrel) {
  if (obj == nullptr || cilobj == nullptr || world::map == nullptr) return false;
  ensure_geometry();
  const std::int32_t xcil = cilobj->xs, ycil = cilobj->ys;
  std::int32_t xx = obj->xs, yy = obj->ys;
  world::Validate_hex(xx, yy);

  const std::int32_t vzd = world::vzdalenost(xx, yy, xcil, ycil);
  if (vzd > kMaxFireRings) return false;
  const std::int32_t rv = rvzd[xx - xcil][yy - ycil];
  if (std::int64_t(rv) < std::int64_t(mindostrel) * kRangeUnit) return false;
  const std::int32_t S = hexes[yy][xx].vyska2;
  // The height bonus is at most the shooter's own ground: beyond that reach
  // the target's hex need not be read.
  if (std::int64_t(maxdostrel) * kRangeUnit + std::int64_t(S) * kHeightBonus + kRangeSlack < rv) return false;

  std::int32_t target_ground = 0, P = 8;
  if (world::valid_hex(xcil, ycil)) {
    const thex& th = hexes[ycil][xcil];
    target_ground = th.vyska2;
    P = (th.vyska2 < th.hladina ? th.hladina : th.vyska2) + 8;
  }
  const std::int64_t A = std::max(0, S - target_ground);
  if (std::int64_t(maxdostrel) * kRangeUnit + A * kHeightBonus + kRangeSlack < rv) return false;
  if (vzd == 0) return true;  // same hex: nothing between

  const std::int32_t U = (S + 8 - P) * 1000 / rv;
  int u = 0;
  std::int32_t k = 0;
  if (!ring_position(xx - xcil, yy - ycil, vzd, u, k)) return true;

  // The line between two hexes reads only what the obstacle epoch counts,
  // and the two units themselves only where an obstacle building lies on
  // it: a line that meets none is kept by its ends.
  LineCache& cache = line_cache();
  const std::uint64_t key = line_key(xx, yy, xcil - xx, ycil - yy);
  std::uint64_t* slot = nullptr;
  if (cache.on) {
    if (cache.epoch != world::hex_obstacles_epoch || cache.map != world::map) {
      std::fill(std::begin(cache.entries), std::end(cache.entries), std::uint64_t(0));
      cache.epoch = world::hex_obstacles_epoch;
      cache.map = world::map;
    }
    slot = &cache.entries[(key * 0x9E3779B97F4A7C15ull) >> (64 - kLineCacheBits)];
    if ((*slot & kLineKeyMask) == key && (*slot & kLineKept) != 0) return (*slot & kLineClear) != 0;
  }
  bool met_building = false;
  const bool clear = line_is_clear(*obj, *cilobj, xx, yy, xcil, ycil, vzd, u, k, P, U, met_building);
  if (slot != nullptr && !met_building) *slot = key | kLineKept | (clear ? kLineClear : 0);
  return clear;
}

void line_of_fire_cache_enable(bool on) { line_cache().on = on; }

bool v_dosahu_utoku_zblizka(TKQUnit* obj, std::int32_t cilx, std::int32_t cily) {
  if (obj == nullptr) return false;
  const CloseTarget t{cilx, cily, world::valid_hex(cilx, cily) ? hexes[cily][cilx].jedn.get() : nullptr};
  if (!close_combat_activity(obj->activity)) return false;

  if (world::as_human(obj) != nullptr) {
    if (world::Unit_is_tiger(obj)) return tiger_reach(*obj, t);
    if (t.reaches(obj->xs, obj->ys)) return true;
    for (int d = 0; d < 6; ++d)
      if (t.reaches_on_map(obj->xs + world::dxh[d], obj->ys + world::dyh[d])) return true;
    return false;
  }
  if (world::as_vehicle(obj) == nullptr) return false;

  const int sm = dir_mod(obj->smer);
  if (world::Unit_is_mastodont(obj))
    return t.reaches_on_map(obj->xs + 2 * world::dxh[sm], obj->ys + 2 * world::dyh[sm]);
  if (t.reaches(obj->xs, obj->ys)) return true;
  const std::int32_t fx = obj->xs + world::dxh[sm], fy = obj->ys + world::dyh[sm];
  if (obj->typ_utoku == world::typutoku_bulldozer) {
    for (int j = -1; j <= 1; ++j) {
      const int d = dir_mod(sm + j);
      if (t.reaches_on_map(fx + world::dxh[d], fy + world::dyh[d])) return true;
    }
    return false;
  }
  if (t.unit_on(fx, fy)) return true;
  for (int j = 0; j < 6; ++j) {
    const int d = dir_mod(j + 2);
    if (t.unit_on(fx + world::dxh[d], fy + world::dyh[d])) return true;
  }
  return false;
}

tprekazka* v_dosahu_bariery(const TKQUnit* obj) {
  if (world::as_vehicle(obj) == nullptr) return nullptr;
  const int sm = dir_mod(obj->smer);
  const std::int32_t fx = obj->xs + world::dxh[sm], fy = obj->ys + world::dyh[sm];
  for (int j = -1; j <= 1; ++j) {
    const int d = dir_mod(sm + j);
    const std::int32_t x = fx + world::dxh[d], y = fy + world::dyh[d];
    if (world::valid_hex(x, y) && hexes[y][x].prek != nullptr) return hexes[y][x].prek;
  }
  return nullptr;
}

tprekazka* vrat_nejakou_barieru_v_dosahu(const TKQUnit* obj, std::int32_t Distance) {
  if (world::as_vehicle(obj) == nullptr || Distance < 2) return nullptr;
  const std::int32_t rings = std::min(Distance, kMaxMapSpan);  // farther rings lie off every map
  for (std::int32_t j = 2; j <= rings; ++j) {
    std::int32_t x = obj->xs - j, y = obj->ys;
    for (int d = 0; d < 6; ++d)
      for (std::int32_t s = 0; s < j; ++s) {
        if (world::valid_hex(x, y)) {
          tprekazka* p = hexes[y][x].prek;
          if (env_is_destroyable(p) && foundation::rand_cinnosti(100) > 70) return p;
        }
        x += world::dxh[d];
        y += world::dyh[d];
      }
  }
  return nullptr;
}

}  // namespace simulation
