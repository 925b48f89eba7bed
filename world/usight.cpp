#include "world/usight.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/plang.h"
#include "world/destroy_seam.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata_grass.h"
#include "world/upredicates.h"
#include "world/usight_rings.h"
#include "world/utick.h"
#include "world/uupgrades.h"
#include "world/uview.h"

namespace simulation {

using world::hexes;
using world::thex;
using world::TKQUnit;

world::parray<world::parray<std::uint16_t, -100, 100>, -100, 100> rvzd;
world::parray<world::parray<std::uint64_t, -100, 100>, -100, 100> rvzd_recip;
tindring ind1, ind2;
world::parray<world::parray<std::int8_t, 0, 119>, 1, 100> xind, yind;

tsee* seeing = nullptr;
std::int64_t see_ticks = 0;

namespace {

// Exclamation codes of the discoveries.
constexpr std::int32_t at_discovery = 6;
constexpr std::int32_t ex_oil = 24;
constexpr std::int32_t ex_veverovo = 25;
constexpr std::int32_t ex_crate = 26;
constexpr std::int32_t ex_enemy = 27;

constexpr std::int32_t kHidden = -16384;
// No two hexes of a map lie farther apart than this; larger disc radii are
// cut to it.
constexpr std::int32_t kMaxDiscRadius = 1000;

bool tables_ready = false;

bool fog_index_ok(std::int64_t f) { return f >= 0 && f <= 8; }

std::int32_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<std::int32_t>(q);
}

// ind1 = Round((i - 1.5) * 20 / vzd + sm * 20 + 0.501) and
// ind2 = Round((i - 0.5) * 20 / vzd + sm * 20 - 0.499), exactly: the
// offsets keep every value at least 1 / (1000 vzd) from a tie, so the
// rational floor equals the rounded real value.
void fill_tables() {
  for (int dx = -100; dx <= 100; ++dx)
    for (int dy = -100; dy <= 100; ++dy) {
      rvzd[dx][dy] = static_cast<std::uint16_t>(world::real_vzd_dxdy(dx, dy));
      rvzd_recip[dx][dy] = rvzd[dx][dy] == 0 ? 0 : (std::uint64_t(1) << 40) / rvzd[dx][dy] + 1;
    }
  for (int vzd = 1; vzd <= kSightRings; ++vzd) {
    std::int32_t cx = -vzd, cy = 0;
    for (int sm = 0; sm < 6; ++sm)
      for (int i = 1; i <= vzd; ++i) {
        const std::int64_t den = 1000LL * vzd;
        const int a1 = floor_div((20LL * i - 30) * 1000 + 1001LL * vzd, den) + sm * 20;
        const int a2 = floor_div((20LL * i - 10) * 1000 + 1LL * vzd, den) + sm * 20;
        ind1[vzd][sm][i] = static_cast<std::int8_t>(a1);
        ind2[vzd][sm][i] = static_cast<std::int8_t>(a2);
        for (int a = a1; a <= a2; ++a) {
          xind[vzd][view_step(a)] = static_cast<std::int8_t>(cx);
          yind[vzd][view_step(a)] = static_cast<std::int8_t>(cy);
        }
        cx += world::dxh[sm];
        cy += world::dyh[sm];
      }
  }
  tables_ready = true;
}

void ensure_tables() {
  if (!tables_ready) fill_tables();
}

bool display_on(std::int32_t cfogu) { return cfogu == world::ktery_fog && world::druh_fogu == 0; }

void set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls) { world::view().sectors_set_zobrfog(x, y, cls); }

// Whether the unit is seen by the fog index of a side.
bool seen_by_side_fog(const TKQUnit& u, std::int32_t side) {
  if (side < 0 || side > 8) return false;
  const std::int32_t f = world::side_fog[side];
  return fog_index_ok(f) && u.kdokolikvidi[f] > 0;
}

world::TKQHuman* nearest_human_in_sight(std::int32_t x, std::int32_t y) {
  return Get_nearest_human_in_sight(x, y, world::ktery_hrac);
}

bool env_obstacle(const thex& h) {
  if (h.prek == nullptr) return false;
  const std::int32_t sada = h.prek->sada;
  return world::defenviroments.enviroments.in_range(sada) && world::defenviroments.enviroments[sada].obstacle;
}

world::TKQBuilding* building_on(const thex& h) { return world::as_building(h.jedn); }

bool building_obstacle(const world::TKQBuilding* b) {
  if (b == nullptr) return false;
  const world::tdefbuilding* d = world::building_def(b->druh);
  return d != nullptr && d->obstacle;
}

// The deposit marker of a hex found by an observer of fog index cfogu.
void detect_deposit(TKQUnit* obj, std::int32_t x, std::int32_t y, const thex& h, bool under_building,
                    std::int32_t cfogu, std::int32_t detekce) {
  const std::int32_t s = h.spec;
  if (s <= 0 || s > world::maxspecs || obj == nullptr) return;
  world::tspec& sp = world::specs[s];
  if (sp.typ <= 0 || detekce < sp.typ || sp.videt[cfogu]) return;
  if (under_building) {
    const world::TKQBuilding* b = building_on(h);
    if (b == nullptr || b->strana > 8 || obj->strana > 8) return;
    if (world::side_fog[b->strana] != world::side_fog[obj->strana]) return;
    const std::uint8_t kind = world::get_kind(b->druh);
    if (kind == 29 || kind == 30) return;
  }
  sp.videt[cfogu] = true;
  if (obj->strana != world::ktery_hrac) return;
  world::view().ProcessExclamation(at_discovery, obj, sp.typ == 1 ? ex_oil : ex_veverovo, false, 0);
  const std::u16string text = foundation::LangGetString(TID_info_deposit_found);
  if (world::tick > 0) world::view().AddHint(text, 30000, 1, x, y);
  DialogLog(nullptr, text, lt_Discovery, y, x, la_CenterOnPlace);
}

// Walks the rings 1..r round (x0, y0) in ring order, the hexes of the map
// only; f returns whether the hex changed something, and the walk ends
// after a ring without a change when stop_unchanged.
// The walk visits the hexes of for_each_ring_hex ring after ring; a second
// cursor runs kRingLead hexes ahead of it and asks for their records, a
// third half as far ahead for the records of the units on them, so the
// walk does not wait for each record in turn.
constexpr int kRingLead = 8;

// The front of a hex record holds what sight reads and writes: `jedn`,
// `fog`, `bylovidet`, the heights and `jakvidet`, then `prek`.  The
// line-of-sight pass reads up to the end of `prek`; a weight change of fog
// index f only up to the end of jakvidet[f].
static_assert(offsetof(thex, fog) < offsetof(thex, jakvidet) && offsetof(thex, bylovidet) < offsetof(thex, jakvidet) &&
              offsetof(thex, jakvidet) < offsetof(thex, prek));
inline std::size_t change_last(std::int32_t cfogu) {
  return offsetof(thex, jakvidet) + sizeof(std::int32_t) * std::size_t(cfogu + 1) - 1;
}

struct RingCursor {
  std::int32_t x0, y0, vzd = 1, cx, cy;
  int d = 0;
  std::int32_t s = 1;
  RingCursor(std::int32_t x, std::int32_t y) : x0(x), y0(y), cx(x - 1), cy(y) {}
  void advance() {
    cx += world::dxh[d];
    cy += world::dyh[d];
    if (++s <= vzd) return;
    s = 1;
    if (++d < 6) return;
    d = 0;
    ++vzd;
    cx = x0 - vzd;
    cy = y0;
  }
  const thex* record() const {
    if (cy < world::map->hminy || cy > world::map->hmaxy || cx < 0 || cx >= world::kHexRowWidth) return nullptr;
    return &hexes[cy][cx];
  }
  void prefetch() const {
    if (const thex* h = record()) prefetch_ring_record(reinterpret_cast<std::uintptr_t>(h));
  }
  // The unit on the hex, whose record the sight change reads.
  void prefetch_unit() const {
    if (const thex* h = record())
      if (const TKQUnit* u = h->jedn) {
        __builtin_prefetch(u);
        __builtin_prefetch(&u->viditelnost);
      }
  }
};

template <typename F>
void walk_rings(std::int32_t x0, std::int32_t y0, std::int32_t r, bool stop_unchanged, F&& f) {
  if (world::map == nullptr) return;  // no hex is valid
  RingCursor lead(x0, y0), near(x0, y0);  // kRingLead and kRingLead / 2 ahead
  for (int k = 0; k < kRingLead; ++k) {
    lead.prefetch();
    lead.advance();
    if (k >= kRingLead / 2) {
      near.prefetch_unit();
      near.advance();
    }
  }
  for (std::int32_t vzd = 1; vzd <= r; ++vzd) {
    bool changed = false;
    world::for_each_ring_hex(x0, y0, vzd, [&](int sm, std::int32_t i, std::int32_t cx, std::int32_t cy) {
      lead.prefetch();
      lead.advance();
      near.prefetch_unit();
      near.advance();
      if (world::valid_hex(cx, cy) && f(vzd, sm, i, cx, cy)) changed = true;
    });
    if (stop_unchanged && !changed) break;
  }
}

// Kept line-of-sight passes.  A pass reads only its key (position and
// ranges), the fixed tables and the heights, water levels, environment
// objects and buildings of the hexes, so the hexes it gives weight to, and
// whether each gets the inner or the outer weight, hold while
// world::hex_obstacles_epoch stays.  A unit that steps takes its sight back
// at the hex where it gave it: the kept pass replays the same weight
// changes in the same order without the line-of-sight work.  The cache
// changes nothing but the time taken; a slot is only looked up and
// overwritten.
struct SightKey {
  std::int32_t x = 0, y = 0, dohl1 = 0, dohl2 = 0;
  bool operator==(const SightKey&) const = default;
};
// The hex as the byte offset of its record in the map's store (record
// y * 521 + x) and, in the top bit, whether it gets the inner weight h2:
// a replay reaches the record without a multiplication.
struct SightCell {
  std::uint32_t bits;
  static constexpr std::uint32_t kInner = 1u << 31;
  static SightCell of(std::uint32_t at, bool inner) {
    return {at * std::uint32_t(sizeof(thex)) | (inner ? kInner : 0u)};
  }
  std::uint32_t offset() const { return bits & ~kInner; }
  std::uint32_t at() const { return offset() / std::uint32_t(sizeof(thex)); }
  bool inner() const { return (bits & kInner) != 0; }
  thex& in(thex* store) const { return *reinterpret_cast<thex*>(reinterpret_cast<char*>(store) + offset()); }
};
static_assert(std::uint64_t(world::kHexRowWidth) * world::kHexRows * sizeof(thex) <= SightCell::kInner);
// The hexes a slot keeps: all of a sight range up to 17 (3r(r + 1) + 1).
constexpr std::uint32_t kKeptCells = 1024;
struct KeptSight {
  bool valid = false;
  SightKey key;
  std::uint64_t epoch = 0;
  const world::tmap* map = nullptr;
  SightCell* cells = nullptr;  // kKeptCells in the memo's arena
  std::uint32_t count = 0;
  bool full = false;  // more hexes than a slot holds: not kept
  // For the choice of a slot to overwrite only: when it was last used, and
  // how many of its passes were given and not yet taken back.
  std::uint64_t used = 0;
  std::int32_t live = 0;
};
// A power of two, above the number of units a game may hold.  A key may
// take either slot of a pair; a new pass overwrites the one of the pair
// that is stale, else one not given at the moment, else the one used
// longer ago, so that a unit's last pass mostly keeps its slot until the
// unit takes it back.
constexpr std::size_t kKeptSights = 16384;
// The slots' cells lie in one arena of their own, away from the heap that
// holds the units: its pages are touched only as slots fill.
struct SightMemo {
  bool enabled = true;
  std::vector<KeptSight> slots;
  std::unique_ptr<SightCell[]> arena;
  std::uint64_t clock = 0;
};

SightMemo& sight_memo() {
  static SightMemo m;
  return m;
}

// The first slot of the key's pair.
KeptSight* sight_pair(const SightKey& k) {
  SightMemo& m = sight_memo();
  if (m.slots.empty()) {
    m.arena.reset(new SightCell[kKeptSights * kKeptCells]);
    m.slots.resize(kKeptSights);
    for (std::size_t i = 0; i < kKeptSights; ++i) m.slots[i].cells = m.arena.get() + i * kKeptCells;
  }
  std::uint64_t h = std::uint64_t(std::uint32_t(k.x)) | std::uint64_t(std::uint32_t(k.y)) << 32;
  h ^= (std::uint64_t(std::uint32_t(k.dohl1)) | std::uint64_t(std::uint32_t(k.dohl2)) << 32) * 0x9E3779B97F4A7C15ull;
  h *= 0xBF58476D1CE4E5B9ull;
  return &m.slots[std::size_t(h ^ (h >> 29)) & (kKeptSights - 2)];
}

bool kept_for(const KeptSight& s, const SightKey& k) { return s.valid && s.key == k && s.map == world::map; }

// The slot keeping the key's pass, whatever the obstacles did since it was
// walked; nullptr when none does.
KeptSight* kept_slot(const SightKey& k) {
  KeptSight* p = sight_pair(k);
  if (kept_for(p[0], k)) return &p[0];
  if (kept_for(p[1], k)) return &p[1];
  return nullptr;
}

bool kept_sight_holds(const KeptSight& s, const SightKey& k) {
  return kept_for(s, k) && s.epoch == world::hex_obstacles_epoch;
}

// The slot a new pass of the key is kept in.
KeptSight& slot_for_new(const SightKey& k) {
  if (KeptSight* s = kept_slot(k)) return *s;
  KeptSight* p = sight_pair(k);
  const auto stale = [](const KeptSight& s) {
    return !s.valid || s.epoch != world::hex_obstacles_epoch || s.map != world::map;
  };
  if (stale(p[0])) return p[0];
  if (stale(p[1])) return p[1];
  if ((p[0].live > 0) != (p[1].live > 0)) return p[0].live > 0 ? p[1] : p[0];
  return p[0].used <= p[1].used ? p[0] : p[1];
}

// A kept pass used: given (sign > 0), taken back (< 0) or both (0).
void note_use(KeptSight& s, std::int32_t sign) {
  s.used = ++sight_memo().clock;
  if (sign > 0)
    ++s.live;
  else if (sign < 0 && s.live > 0)
    --s.live;
}

// Gives (sign +1) or takes back (-1) the sight of an area for fog index f:
// a plain disc for a timed area, else a line-of-sight pass.
void area_pass(const tsee& ps, std::int32_t f, std::int32_t sign, std::int32_t r) {
  if (ps.time > 0) {
    do_seeing(ps.x, ps.y, r, f, 256 * sign);
  } else {
    const std::int64_t inner = (2LL * r + 2) / 3;
    spocti_dohled(nullptr, ps.x, ps.y, static_cast<std::int32_t>(inner), r, f, sign, 256 * sign, 0);
  }
}

bool serves(const tsee& ps, std::int32_t j) { return ps.side < 0 || ps.side == j; }

void area_sight(const tsee& ps, std::int32_t sign) {
  for (std::int32_t j = 1; j <= 8; ++j)
    if (serves(ps, j)) area_pass(ps, world::side_fog[j], sign, ps.r);
}

void grass_to_fog(std::int32_t nx, std::int32_t ny, const bool* decided) {
  if (world::invalid_node(nx, ny) || nx < 0 || nx >= world::kNodeRowWidth) return;
  world::tnode& n = world::nodes[ny][nx];
  n.objektek &= std::uint8_t(~1);
  if (n.ftrava1 == n.trava1 && (n.ftrava2 & 0xC0) == (n.trava2 & 0xC0) && ((n.objektek ^ n.fobjektek) & 0xFE) == 0)
    return;
  bool visible;
  if (decided != nullptr) {
    visible = *decided;
  } else {
    std::int32_t hx = 0, hy = 0;
    world::node_to_hex(nx, ny, hx, hy);
    visible = world::invalid_hex(hx, hy) || world::druh_fogu != 0 ||
              (fog_index_ok(world::ktery_fog) && hexes[hy][hx].jakvidet[world::ktery_fog] >= 1);
  }
  if (!visible) return;
  n.ftrava1 = n.trava1;
  n.ftrava2 = n.trava2;
  n.fobjektek = n.objektek | 1;
  world::view().ground_grass_change(nx, ny);
}

template <typename F>
void for_each_map_hex(F&& f) {
  if (world::map == nullptr) return;
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x)
      if (world::valid_hex(x, y)) f(x, y, hexes[y][x]);
}

// Steps 2 to 4 of a recount, the final display recompute left out.
void recount_units_and_areas() {
  for (std::int32_t n = 1; n <= world::njednotek && n <= world::maxjednotek; ++n)
    if (TKQUnit* u = world::jednotky[n]; u != nullptr && u->placed) u->kdokolikvidi.fill(0);
  for (world::tjednabedna* c = world::seznam_beden; c != nullptr; c = c->next)
    if (c->obj != nullptr) c->obj->kdokolikvidi.fill(0);

  const auto replace = [](TKQUnit* u) {
    remove_unit_correctly(u, 0);
    place_unit_correctly(u, 1);
    if (u->nadvou && world::valid_hex(u->dalsix, u->dalsiy)) hexes[u->dalsiy][u->dalsix].kreslit &= std::uint8_t(~3);
  };
  for (std::int32_t n = 1; n <= world::njednotek && n <= world::maxjednotek; ++n) {
    TKQUnit* u = world::jednotky[n];
    if (u == nullptr || !u->placed) continue;
    const world::TKQHuman* h = world::as_human(u);
    const bool take = (h != nullptr && h->jeuvnitr == nullptr) || u->FTyp == world::typ_vehicle ||
                      u->FTyp == world::typ_building;
    if (take) replace(u);
  }
  // Crates stay where they are: placed without sight, they give none, and
  // the units' sight above counts them seen again.

  for (tsee* ps = seeing; ps != nullptr; ps = ps->next) see_area(ps);
}

}  // namespace

void store_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls) {
  if (world::valid_hex(x, y)) hexes[y][x].draw_fog = cls & 0x7F;
}

std::uint16_t rvzd_of(std::int32_t dx, std::int32_t dy) {
  ensure_tables();
  if (dx < -100 || dx > 100 || dy < -100 || dy > 100) return rvzd[100][100];
  return rvzd[dx][dy];
}

void usight_start() {
  ensure_tables();
}

// ---- Unit sight ------------------------------------------------------------------

namespace {

// The pass rozhledni_se makes for a unit; false when it makes none.
struct UnitSight {
  std::int32_t x, y, dohl1, dohl2, cfogu, detekce;
};
bool unit_sight(const TKQUnit* obj, std::uint8_t add, UnitSight& s) {
  // While a map loads the sight ranges are not known yet; the recount
  // after the load gives every unit its sight.
  if (obj == nullptr || obj->dohled == -1 || obj->strana > 8 || world::loading) return false;
  s.detekce = 0;
  if (add) {
    const world::TKQHuman* h = world::as_human(obj);
    if (h != nullptr && h->povolani == 4) s.detekce = world::techs[world::tech_VevDet][obj->strana].res ? 2 : 1;
  }
  const std::int64_t inner = (std::int64_t(obj->dohled) + 1) * 2 / 3;
  s.x = obj->xs;
  s.y = obj->ys;
  s.dohl1 = world::clamp32(inner);
  s.dohl2 = obj->dohled;
  s.cfogu = world::side_fog[obj->strana];
  return true;
}

}  // namespace

void rozhledni_se(TKQUnit* obj, std::uint8_t add) {
  UnitSight s;
  if (!unit_sight(obj, add, s)) return;
  const std::int32_t sign = add ? 1 : -1;
  spocti_dohled(obj, s.x, s.y, s.dohl1, s.dohl2, s.cfogu, sign, 256 * sign, s.detekce);
}

void rozhledni_se_correctly(TKQUnit* obj, std::uint8_t vid) {
  if (obj == nullptr) return;
  rozhledni_se(obj, vid);
  if (!obj->nadvou) return;
  const std::int32_t x = obj->xs, y = obj->ys;
  const std::uint8_t s = obj->smer;
  obj->xs = obj->dalsix;
  obj->ys = obj->dalsiy;
  obj->smer = obj->dalsismer;
  rozhledni_se(obj, vid);
  obj->xs = x;
  obj->ys = y;
  obj->smer = s;
}

const RingTable& ring_table() {
  static const RingTable t = [] {
    RingTable r;
    r.hexes.reserve(std::size_t(3 * kSightRings * (kSightRings + 1)) + kRingPad);
    for (std::int32_t vzd = 1; vzd <= kSightRings; ++vzd) {
      r.start[std::size_t(vzd)] = std::uint32_t(r.hexes.size());
      r.nearest[std::size_t(vzd)] = UINT32_MAX;
      world::for_each_ring_hex(0, 0, vzd, [&](int sm, std::int32_t i, std::int32_t dx, std::int32_t dy) {
        r.nearest[std::size_t(vzd)] = std::min<std::uint32_t>(r.nearest[std::size_t(vzd)], rvzd[dx][dy]);
        const int a1 = ind1[vzd][sm][i], a2 = ind2[vzd][sm][i];
        const int n = a2 >= a1 ? a2 - a1 + 1 : 0;  // below kViewSteps
        const int a0 = view_step(a1);
        const int n1 = std::min(n, kViewSteps - a0);
        r.hexes.push_back(RingHex{std::int8_t(dx), std::int8_t(dy), std::uint8_t(a0), std::uint8_t(n1),
                                  std::uint8_t(n - n1), dy * world::kHexRowWidth + dx, rvzd[dx][dy],
                                  rvzd_recip[dx][dy] * 1000});
      });
    }
    r.start[kSightRings + 1] = std::uint32_t(r.hexes.size());
    r.hexes.resize(r.hexes.size() + kRingPad, RingHex{0, 0, 0, 0, 0, 0, 0, 0});
    return r;
  }();
  return t;
}

#if defined(__SSE2__)
const LaneMasks lane_masks;
#endif

namespace {

// zmen_fog on hex hx of the map, store place at = y * 521 + x, for a valid
// fog index; fbit is bitf[cfogu] and Display whether display_on(cfogu).
// Only a count crossing on the hex's unit and the display leave the common
// path.
// The seen-by count of the unit on the hex at store place `at` changes.
[[gnu::noinline, gnu::cold]] void weight_crossed(std::int32_t cfogu, std::uint32_t at, std::int32_t zmena, bool fog_obj) {
  zmen_pocet_viditelnych_poli_objektu(cfogu, std::int32_t(at % world::kHexRowWidth),
                                      std::int32_t(at / world::kHexRowWidth), zmena, fog_obj);
}

constexpr std::int32_t kMaxStealth = std::numeric_limits<decltype(TKQUnit::viditelnost)>::max();
static_assert(std::numeric_limits<decltype(TKQUnit::viditelnost)>::min() == 0);

template <bool Display>
inline void change_weight(thex& hx, std::uint32_t at, std::int32_t cfogu, std::int32_t h, std::uint8_t fbit) {
  TKQUnit* const u = hx.jedn;
  std::int32_t& wr = hx.jakvidet[cfogu];
  const std::int32_t w0 = wr;
  const std::int32_t w = static_cast<std::int32_t>(static_cast<std::uint32_t>(w0) + static_cast<std::uint32_t>(h));
  wr = w;
  if (w >= 0) hx.fog |= fbit;
  bool fog_obj = false;
  if constexpr (Display) {
    const std::int32_t x = std::int32_t(at % world::kHexRowWidth), y = std::int32_t(at / world::kHexRowWidth);
    if (w > 0 && w <= h) {
      set_zobrfog(x, y, 129);
      fog_obj = hx.any_fog_obj;
      fogobj_hex_je_nove_videt(x, y);
      fog_trava_hex(x, y);
    } else if (w == 0) {
      set_zobrfog(x, y, 130);
      fogobj_hex_upadl_do_fogu(x, y);
      fog_trava_hex(x, y);
    }
  }
  // A unit's stealth lies in 0..255: only a change that ends or starts in
  // 1..255, or leaps over it, may cross it, and only then is it read.
  if (u != nullptr && std::max(w0, w) > 0 && std::min(w0, w) <= kMaxStealth) {
    const std::int32_t v = u->viditelnost;
    const bool before = w0 > v, after = w > v;
    if (after != before) [[unlikely]]
      weight_crossed(cfogu, at, int(after) - int(before), fog_obj);
  }
  if (w > 0) hx.bylovidet[cfogu] = u != nullptr ? u->FTyp : 0;
}

std::uint32_t store_at(std::int32_t x, std::int32_t y) { return std::uint32_t(y * world::kHexRowWidth + x); }

void change_weight_any(thex& hx, std::int32_t x, std::int32_t y, std::int32_t cfogu, std::int32_t h) {
  if (display_on(cfogu))
    change_weight<true>(hx, store_at(x, y), cfogu, h, world::bitf[cfogu]);
  else
    change_weight<false>(hx, store_at(x, y), cfogu, h, world::bitf[cfogu]);
}

// Whether some (biased) step of from..from + n - 1 (within the turn) lies
// below the biased elevation ub, each step then raised to at least the
// biased obstacle ob.
inline bool shade_steps(ViewSteps& u, int from, int n, std::uint8_t ob, std::uint8_t ub) {
  if (from < 0 || n < 0 || from + n > kViewSteps) __builtin_unreachable();
#if defined(__SSE2__)
  const __m128i obv = _mm_set1_epi8(char(ob));
  const __m128i ubv = _mm_set1_epi8(char(ub));
  unsigned below = 0;
  while (n > 0) {
    const int k = n < 16 ? n : 16;
    __m128i* const at = reinterpret_cast<__m128i*>(u.data() + from);
    const __m128i v = _mm_loadu_si128(at);
    const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(lane_masks.m[std::size_t(k)].data()));
    // Lanes at or above ub: max(v, ub) == v.
    const unsigned at_or_above = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, ubv), v)));
    below |= ~at_or_above & ((1u << k) - 1);
    _mm_storeu_si128(at, _mm_max_epu8(v, _mm_and_si128(m, obv)));
    from += k;
    n -= k;
  }
  return below != 0;
#else
  bool below = false;
  for (int k = from; k < from + n; ++k) below = below || u[std::size_t(k)] < ub;
  for (int k = from; k < from + n; ++k) u[std::size_t(k)] = std::max(u[std::size_t(k)], ob);
  return below;
#endif
}

// shade_steps over the steps of a ring hex: from a0 n1 steps, then n2 from
// 0 on.  Most hexes cover at most 16 steps without the turn's end: one
// block.
inline bool shade_hex(ViewSteps& u, const RingHex& e, std::uint8_t ob, std::uint8_t ub) {
#if defined(__SSE2__)
  if (e.n2 == 0 && e.n1 <= 16) {
    const __m128i obv = _mm_set1_epi32(int(std::uint32_t(ob) * 0x01010101u));
    const __m128i ubv = _mm_set1_epi32(int(std::uint32_t(ub) * 0x01010101u));
    __m128i* const at = reinterpret_cast<__m128i*>(u.data() + e.a0);
    const __m128i v = _mm_loadu_si128(at);
    const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(lane_masks.m[e.n1].data()));
    // Lanes of the hex below ub: max(v, ub) != v.
    const __m128i below = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, ubv), v), m);
    _mm_storeu_si128(at, _mm_max_epu8(v, _mm_and_si128(m, obv)));
    return _mm_movemask_epi8(below) != 0;
  }
#endif
  const bool seen = shade_steps(u, e.a0, e.n1, ob, ub);
  return (e.n2 != 0 && shade_steps(u, 0, e.n2, ob, ub)) || seen;
}

// The line-of-sight pass proper: the rings round (xx, yy) until one in
// which nothing changed.
// Finds: detekce > 0.
template <bool Display, bool Finds>
[[gnu::noinline]] void sight_rings(TKQUnit* obj, std::int32_t xx, std::int32_t yy, std::int64_t r1, std::int64_t r2, bool radar,
                 std::int32_t cfogu, std::int32_t h1, std::int32_t h2, std::int32_t detekce, KeptSight* kept) {
  const RingTable& table = ring_table();
  const std::uint8_t fbit = world::bitf[cfogu];
  const std::int32_t G = hexes[yy][xx].vyska2;
  const std::int32_t E = G + 8;
  // Per direction step the highest obstacle elevation met so far.
  alignas(16) ViewSteps steps;
  steps.fill(biased(-128));
  RingBounds bounds(xx, yy);
  // The map's rows lie one after another in its store: hex (x, y) is
  // store[y * 521 + x], the observer's at `centre`.
  thex* const store = world::map->hex_store.data();
  const std::int64_t stored = std::int64_t(world::map->hex_store.size());
  const std::int64_t centre = std::int64_t(yy) * world::kHexRowWidth + xx;
  const RingHex* const base = table.hexes.data();
  // The kept cells written through locals, stored back after the walk.
  SightCell* const kept_cells = kept != nullptr ? kept->cells : nullptr;
  std::uint32_t kept_count = kept != nullptr ? kept->count : 0;
  bool kept_full = kept != nullptr && kept->full;
  // No hex gets weight beyond this real distance: the height advantage is
  // at most G.  A ring wholly beyond it would change nothing and end the
  // walk; it ends it unwalked.
  const std::int64_t reach = std::max<std::int64_t>(std::int64_t(G) * 12 + r1 + 15, std::int64_t(G) * 24 + r2 + 30);
  for (std::int32_t vzd = 1; vzd <= kSightRings; ++vzd) {
    if (std::int64_t(table.nearest[std::size_t(vzd)]) > reach) break;
    const bool inside = bounds.grow();
    bool changed = false;
    const RingHex* const end = base + table.start[std::size_t(vzd) + 1];
    for (const RingHex* e = base + table.start[std::size_t(vzd)]; e != end; ++e) {
      // Ask for the records of the hexes ahead, and of the units on those
      // half as far ahead, so the walk does not wait for each in turn.
      prefetch_ring_record(store, centre + e[kRingLead].off);
      if (const std::int64_t a = centre + e[kRingLead / 2].off; a >= 0 && a < stored)
        if (const TKQUnit* u = store[a].jedn) {
          __builtin_prefetch(u);
          __builtin_prefetch(&u->viditelnost);
        }
      if (!inside && !world::valid_hex(xx + e->dx, yy + e->dy)) continue;
      const std::uint32_t at = std::uint32_t(centre + e->off);  // y * 521 + x
      thex& h = store[at];
      const std::int32_t rv = std::int32_t(e->rv);
      const std::int32_t v2 = h.vyska2;
      bool under_building = false;
      bool in_sight = radar;
      if (!radar) {
        const std::int32_t wl = h.hladina;
        const std::int32_t T = v2 < wl ? wl : v2;
        const std::int8_t uhel = hex_elevation(T + 8 - E, e->recip1000);
        const TKQUnit* ju = h.jedn;
        const world::TKQBuilding* b =
            ju != nullptr && ju->FTyp == world::typ_building ? world::as_building(ju) : nullptr;
        std::int8_t obstacle;
        if ((vzd > 2 && env_obstacle(h)) || building_obstacle(b))
          obstacle = 127;
        else
          obstacle = hex_elevation(v2 - E, e->recip1000);
        under_building = b != nullptr;
        const std::uint8_t ob = biased(obstacle), ub = biased(uhel);
        in_sight = shade_hex(steps, *e, ob, ub);
      }
      const std::int64_t advantage = std::max(0, G - v2);
      std::int32_t weight = 0;
      const bool inner = advantage * 12 + r1 + 15 >= rv;
      if (inner)
        weight = h2;
      else if (advantage * 24 + r2 + 30 >= rv)
        weight = h1;
      if (in_sight && weight != 0) {
        changed = true;
        if (kept_cells != nullptr) {
          if (kept_count < kKeptCells)
            kept_cells[kept_count++] = SightCell::of(at, inner);
          else
            kept_full = true;
        }
        change_weight<Display>(h, at, cfogu, weight, fbit);
      }
      if constexpr (Finds)
        if (weight > 0 && (in_sight || under_building))
          detect_deposit(obj, xx + e->dx, yy + e->dy, h, under_building, cfogu, detekce);
    }
    if (!changed) break;
  }
  if (kept != nullptr) {
    kept->count = kept_count;
    kept->full = kept_full;
  }
}

// A replay does little per hex and its records are seldom cached: it asks
// for them further ahead than the ring walk.
constexpr int kReplayLead = 16;

// Replays a kept pass: the same weight changes in the same order.  The
// pass was kept on this map (KeptSight::map), whose rows lie one after
// another in its store: hex (x, y) is store[y * 521 + x].
template <bool Display>
[[gnu::noinline]] void replay_kept(const KeptSight& kept, std::int32_t cfogu, std::int32_t h1, std::int32_t h2) {
  const std::uint8_t fbit = world::bitf[cfogu];
  thex* const store = world::map->hex_store.data();
  const SightCell* const cells = kept.cells;
  const std::uint32_t n = kept.count;
  const std::uint32_t lead = n > std::uint32_t(kReplayLead) ? n - std::uint32_t(kReplayLead) : 0;
  const std::size_t last = change_last(cfogu);
  const auto replay = [&](std::uint32_t i) {
    const SightCell c = cells[i];
    change_weight<Display>(c.in(store), c.at(), cfogu, c.inner() ? h2 : h1, fbit);
  };
  std::uint32_t i = 0;
  for (; i < lead; ++i) {
    const thex* r = &cells[i + kReplayLead].in(store);
    __builtin_prefetch(r);
    __builtin_prefetch(reinterpret_cast<const char*>(r) + last);
    replay(i);
  }
  for (; i < n; ++i) replay(i);
}

}  // namespace

void spocti_dohled(TKQUnit* obj, std::int32_t xx, std::int32_t yy, std::int32_t dohl1, std::int32_t dohl2,
                   std::int32_t cfogu, std::int32_t h1, std::int32_t h2, std::int32_t detekce) {
  if (!fog_index_ok(cfogu) || world::invalid_hex(xx, yy)) return;
  ensure_tables();
  const bool radar = dohl2 < -1;
  std::int64_t r1 = dohl1, r2 = dohl2;
  if (radar) {
    r1 = std::llabs(r1);
    r2 = std::llabs(r2);
  }
  r1 *= 86;
  r2 *= 86;

  zmen_fog(xx, yy, cfogu, h2);
  const bool display = display_on(cfogu);

  // With both weights given, the hexes changed and the end of the walk
  // follow from the key and the obstacles alone; a pass that finds
  // deposits is walked for them.
  KeptSight* kept = nullptr;
  const SightKey key{xx, yy, dohl1, dohl2};
  if (sight_memo().enabled && h1 != 0 && h2 != 0) {
    const bool finds = detekce > 0 && (h1 > 0 || h2 > 0);
    KeptSight* found = kept_slot(key);
    if (!finds && found != nullptr && kept_sight_holds(*found, key)) {
      note_use(*found, h2);
      if (display)
        replay_kept<true>(*found, cfogu, h1, h2);
      else
        replay_kept<false>(*found, cfogu, h1, h2);
      return;
    }
    kept = found != nullptr ? found : &slot_for_new(key);
    kept->valid = false;
    kept->count = 0;
    kept->full = false;
    kept->live = 0;
    note_use(*kept, h2);
  }
  if (display) {
    if (detekce > 0)
      sight_rings<true, true>(obj, xx, yy, r1, r2, radar, cfogu, h1, h2, detekce, kept);
    else
      sight_rings<true, false>(obj, xx, yy, r1, r2, radar, cfogu, h1, h2, detekce, kept);
  } else if (detekce > 0) {
    sight_rings<false, true>(obj, xx, yy, r1, r2, radar, cfogu, h1, h2, detekce, kept);
  } else {
    sight_rings<false, false>(obj, xx, yy, r1, r2, radar, cfogu, h1, h2, detekce, kept);
  }
  if (kept != nullptr && !kept->full) {
    kept->valid = true;
    kept->key = key;
    kept->epoch = world::hex_obstacles_epoch;
    kept->map = world::map;
  }
}

namespace {

bool hold_enabled = true;

// The kept pass of a held take-back, whatever the obstacles did since;
// nullptr when its slot no longer holds it.
KeptSight* held_pass(const HeldSight& held) { return kept_slot(SightKey{held.x, held.y, held.dohl1, held.dohl2}); }

// The two passes change_weight(-d) and then change_weight(+d) on one hex
// leave its weight as it was; when neither crosses the level of the unit
// on it, this writes the rest of what they leave and answers true.
// d is 1 or 256; a weight within 256 of the least int32, where the take-back
// would wrap, is left to the two passes (it answers false).
inline bool settle_pair(thex& hx, std::int32_t cfogu, std::int32_t d, std::uint8_t fbit) {
  const TKQUnit* const u = hx.jedn;
  const std::int32_t w = hx.jakvidet[cfogu];
  if (w < INT32_MIN + 256) [[unlikely]]
    return false;
  // The take-back to w - d and the give-back to w cross the unit's level v
  // (0..255, read only when the range meets it) when w - d <= v < w.
  if (u != nullptr && w > 0 && w - d <= kMaxStealth) {
    const std::int32_t v = u->viditelnost;
    if (w > v && w - d <= v) [[unlikely]]
      return false;
  }
  // w - d >= 0 and w - d > 0 imply the same of w.
  if (w >= 0) hx.fog |= fbit;
  if (w > 0) hx.bylovidet[cfogu] = u != nullptr ? u->FTyp : 0;
  return true;
}

// The held pass given back at once: false when some hex would cross a
// unit's level on the way (what was written by then is what the two
// passes write too, whichever hexes were settled).  Each hex is settled on
// its own, so the order is free: the kept cells are visited from the last
// ring inwards, because the step's take-back at its first hex has just
// walked nearly all of these hexes and its outer rings last.
[[gnu::noinline]] bool cancel_held(const KeptSight& kept, const HeldSight& held) {
  const std::int32_t cfogu = held.cfogu;
  const std::uint8_t fbit = world::bitf[cfogu];
  thex* const store = world::map->hex_store.data();
  if (!settle_pair(store[std::uint32_t(held.y * world::kHexRowWidth + held.x)], cfogu, 256, fbit)) return false;
  const SightCell* const cells = kept.cells;
  for (std::uint32_t i = kept.count; i-- > 0;) {
    const SightCell c = cells[i];
    if (!settle_pair(c.in(store), cfogu, c.inner() ? 256 : 1, fbit)) return false;
  }
  return true;
}

}  // namespace

void rozhledni_se_hold(TKQUnit* obj, HeldSight& held) {
  release_held_sight(held);
  UnitSight s;
  if (!unit_sight(obj, 0, s)) return;
  if (hold_enabled && sight_memo().enabled && fog_index_ok(s.cfogu) && !world::invalid_hex(s.x, s.y) &&
      !display_on(s.cfogu)) {
    ensure_tables();
    const SightKey key{s.x, s.y, s.dohl1, s.dohl2};
    if (const KeptSight* k = kept_slot(key); k != nullptr && kept_sight_holds(*k, key)) {
      held = HeldSight{true, s.x, s.y, s.dohl1, s.dohl2, s.cfogu};
      return;
    }
  }
  spocti_dohled(obj, s.x, s.y, s.dohl1, s.dohl2, s.cfogu, -1, -256, 0);
}

void release_held_sight(HeldSight& held) {
  if (!held.held) return;
  held.held = false;
  // The take-back the hold stood for: its kept pass replayed, as it was
  // at the hold, where nothing was on display.
  if (world::map != nullptr)
    if (KeptSight* k = held_pass(held)) {
      note_use(*k, -1);
      zmen_fog(held.x, held.y, held.cfogu, -256);
      replay_kept<false>(*k, held.cfogu, -1, -256);
      return;
    }
  spocti_dohled(nullptr, held.x, held.y, held.dohl1, held.dohl2, held.cfogu, -1, -256, 0);
}

void rozhledni_se_again(TKQUnit* obj, HeldSight& held) {
  if (held.held) {
    UnitSight s;
    const SightKey key{held.x, held.y, held.dohl1, held.dohl2};
    if (unit_sight(obj, 1, s) && s.x == held.x && s.y == held.y && s.dohl1 == held.dohl1 &&
        s.dohl2 == held.dohl2 && s.cfogu == held.cfogu && s.detekce == 0 && sight_memo().enabled &&
        !display_on(s.cfogu))
      if (KeptSight* k = kept_slot(key); k != nullptr && kept_sight_holds(*k, key) && cancel_held(*k, held)) {
        note_use(*k, 0);
        held.held = false;
        return;
      }
    release_held_sight(held);
  }
  rozhledni_se(obj, 1);
}

void sight_hold_enable(bool on) { hold_enabled = on; }

void sight_cache_enable(bool on) {
  SightMemo& m = sight_memo();
  m.enabled = on;
  if (!on) m.slots.clear();
}

namespace {

// do_seeing's rings 1..r (r <= kSightRings) through the ring table: the
// hexes of walk_rings in its order, a ring wholly on the map untested.
template <bool Display>
void disc_rings(std::int32_t x0, std::int32_t y0, std::int32_t r, std::int32_t cfogu, std::int32_t h) {
  const RingTable& table = ring_table();
  const std::uint8_t fbit = world::bitf[cfogu];
  thex* const store = world::map->hex_store.data();
  const std::int64_t centre = std::int64_t(y0) * world::kHexRowWidth + x0;
  RingBounds bounds(x0, y0);
  for (std::int32_t vzd = 1; vzd <= r; ++vzd) {
    const bool inside = bounds.grow();
    const RingHex* const end = table.hexes.data() + table.start[std::size_t(vzd) + 1];
    for (const RingHex* e = table.hexes.data() + table.start[std::size_t(vzd)]; e != end; ++e) {
      if (!inside && !world::valid_hex(x0 + e->dx, y0 + e->dy)) continue;
      const std::uint32_t at = std::uint32_t(centre + e->off);
      change_weight<Display>(store[at], at, cfogu, h, fbit);
    }
  }
}

}  // namespace

void do_seeing(std::int32_t x0, std::int32_t y0, std::int32_t r, std::int32_t cfogu, std::int32_t h) {
  if (!fog_index_ok(cfogu)) return;
  zmen_fog(x0, y0, cfogu, h);
  if (world::map != nullptr && r <= kSightRings) {
    ensure_tables();
    if (display_on(cfogu))
      disc_rings<true>(x0, y0, r, cfogu, h);
    else
      disc_rings<false>(x0, y0, r, cfogu, h);
    return;
  }
  walk_rings(x0, y0, std::min(r, kMaxDiscRadius), false, [&](std::int32_t, int, std::int32_t, std::int32_t x, std::int32_t y) {
    zmen_fog(x, y, cfogu, h);
    return true;
  });
}

void zmen_fog(std::int32_t x, std::int32_t y, std::int32_t cfogu, std::int32_t h) {
  if (!fog_index_ok(cfogu) || world::invalid_hex(x, y)) return;
  change_weight_any(hexes[y][x], x, y, cfogu, h);
}

void zmen_pocet_viditelnych_poli_objektu(std::int32_t cfogu, std::int32_t xh, std::int32_t yh, std::int32_t zmena,
                                         bool fog_obj) {
  if (!fog_index_ok(cfogu) || world::invalid_hex(xh, yh)) return;
  TKQUnit* u = hexes[yh][xh].jedn;
  if (u == nullptr) return;
  if (u->nadvou) {
    if (u->velikost == 1 && xh == u->xs && yh == u->ys) return;
    if (u->velikost == 3 || u->velikost == 4)
      for (int k = 2; k <= 4; ++k) {
        const int d = (u->smerpoh + k) % 6;
        if (xh == u->xs + world::dxh[d] && yh == u->ys + world::dyh[d]) return;
      }
  }
  const std::int32_t nw = std::int32_t(u->kdokolikvidi[cfogu]) + zmena;
  if (nw < 0 || nw > 255) return;
  u->kdokolikvidi[cfogu] = static_cast<std::uint8_t>(nw);
  if (!display_on(cfogu) || !(nw == 0 || nw == zmena)) return;

  switch (u->FTyp) {
    case world::typ_building:
      if (nw > 0)
        fogobj_budova_je_nove_videt(u);
      else
        fogobj_budova_upadla_do_fogu(*u);
      break;
    case world::typ_unit:
      if (nw == 0) {
        fogobj_bedna_upadla_do_fogu(*u);
      } else if (!fog_obj && seen_by_side_fog(*u, world::ktery_hrac) && u->CrateType != world::mat_artefact) {
        world::view().ProcessExclamation(at_discovery, nearest_human_in_sight(xh, yh), ex_crate, false, 0);
        DialogLog(nullptr, foundation::LangGetString(TID_info_crates_found), lt_Discovery, yh, xh, la_CenterOnPlace);
      }
      break;
    case world::typ_human:
    case world::typ_vehicle:
      if (nw > 0 && u->xs == xh && u->ys == yh && u->strana != world::ktery_hrac &&
          world::unit_is_enemy_of_side(world::ktery_hrac, *u) && seen_by_side_fog(*u, world::ktery_hrac) &&
          world::unit_ready(*u))
        world::view().ProcessExclamation(at_discovery, nearest_human_in_sight(xh, yh), ex_enemy, false, 0);
      break;
    default:
      break;
  }
}

void reveal_fog(std::int32_t side, std::int32_t x, std::int32_t y) {
  if (side < 0 || side > 8 || world::invalid_hex(x, y)) return;
  const std::int32_t f = world::side_fog[side];
  if (!fog_index_ok(f)) return;
  thex& h = hexes[y][x];
  if (h.fog & world::bitf[f]) return;
  h.fog |= world::bitf[f];
  if (f == world::ktery_fog) {
    set_zobrfog(x, y, 130);
    fog_trava_hex(x, y);
  }
  if (world::TKQBuilding* b = building_on(h); b != nullptr && f == world::ktery_fog && b->kdokolikvidi[f] == 0 &&
                                              world::druh_fogu == 0)
    fogobj_zviditelni_budovu_do_fogu(*b);
}

// ---- Sight areas -------------------------------------------------------------------

namespace {

// The timed areas by their end: those ending within kRing calls of
// see_tick in the ring slot of their end, in the order of making; the
// others by end and order of making.
constexpr std::int64_t kRing = 64;
std::array<std::vector<tsee*>, kRing> ending_soon;
std::map<std::pair<std::int64_t, std::uint64_t>, tsee*> ending_later;
std::uint64_t areas_made = 0;

std::vector<tsee*>& ring_slot(std::int64_t end) { return ending_soon[std::size_t(end % kRing)]; }

void file_timed(tsee* ps) {
  if (!ps->time.timed()) return;
  const std::int64_t end = ps->time.end();
  if (end - see_ticks < kRing)
    ring_slot(end).push_back(ps);
  else
    ending_later.emplace(std::pair(end, ps->made), ps);
}

void unfile_timed(tsee* ps) {
  if (!ps->time.timed()) return;
  std::vector<tsee*>& slot = ring_slot(ps->time.end());
  if (const auto it = std::find(slot.begin(), slot.end(), ps); it != slot.end()) {
    slot.erase(it);
    return;
  }
  ending_later.erase(std::pair(ps->time.end(), ps->made));
}

// Takes the area out of the list and frees it.
void unlink_area(tsee* ps) {
  unfile_timed(ps);
  (ps->prev != nullptr ? ps->prev->next : seeing) = ps->next;
  if (ps->next != nullptr) ps->next->prev = ps->prev;
  delete ps;
}

}  // namespace

tsee* add_see_area(std::int32_t side, std::int32_t x, std::int32_t y, std::int32_t r, std::int32_t time, bool Fixed) {
  tsee* ps = new tsee;
  ps->side = static_cast<std::int8_t>(side);
  ps->x = x;
  ps->y = y;
  ps->r = r;
  ps->time = time;
  ps->Fixed = Fixed;
  ps->made = ++areas_made;
  ps->next = seeing;
  if (seeing != nullptr) seeing->prev = ps;
  seeing = ps;
  file_timed(ps);
  return ps;
}

tsee* reg_see_area(std::int32_t side, std::int32_t x, std::int32_t y, std::int32_t r, std::int32_t time, bool Fixed) {
  tsee* ps = add_see_area(side, x, y, r, time, Fixed);
  see_area(ps);
  return ps;
}

void see_area(tsee* ps) {
  if (ps != nullptr) area_sight(*ps, 1);
}

void unsee_area(tsee* ps) {
  if (ps != nullptr) area_sight(*ps, -1);
}

// The areas whose time runs out, in list order (newest first).
void see_tick() {
  ++see_ticks;
  static std::vector<tsee*> due;
  due.swap(ring_slot(see_ticks));
  if (!ending_later.empty() && ending_later.begin()->first.first == see_ticks) {
    while (!ending_later.empty() && ending_later.begin()->first.first == see_ticks) {
      due.push_back(ending_later.begin()->second);
      ending_later.erase(ending_later.begin());
    }
    std::sort(due.begin(), due.end(), [](const tsee* a, const tsee* b) { return a->made < b->made; });
  }
  for (auto it = due.rbegin(); it != due.rend(); ++it) {
    tsee* ps = *it;
    for (std::int32_t j = 1; j <= 8; ++j)
      if (serves(*ps, j)) do_seeing(ps->x, ps->y, ps->r, world::side_fog[j], -256);
    ps->time = 0;  // filed nowhere now
    unlink_area(ps);
  }
  due.clear();
}

void unreg_see_area(std::int32_t side, std::int32_t x, std::int32_t y) {
  tsee* ps = seeing;
  while (ps != nullptr) {
    tsee* next = ps->next;
    if (ps->x == x && ps->y == y && (side < 0 || ps->side == side)) {
      unsee_area(ps);
      unlink_area(ps);
    }
    ps = next;
  }
}

void clear_see_areas() {
  while (tsee* ps = seeing) {
    seeing = ps->next;
    delete ps;
  }
  for (std::vector<tsee*>& slot : ending_soon) slot.clear();
  ending_later.clear();
}

// A camera serving several sides keeps one radius: its sight is taken back
// for every side with the old radius before the new one (that of the last
// side it serves) is given to all, so every side's weights stay balanced.
void Update_HiddenCameras() {
  for (tsee* ps = seeing; ps != nullptr; ps = ps->next) {
    if (ps->time >= 0 || ps->Fixed) continue;
    std::int32_t last = 0;
    for (std::int32_t j = 1; j <= 8; ++j)
      if (serves(*ps, j)) last = j;
    if (last == 0) continue;
    unsee_area(ps);
    ps->r = world::get_upgrade_value(world::upgr_CameraRange, last);
    see_area(ps);
  }
}

void Seeing_HiddenCameras(std::int32_t x, std::int32_t y, std::int32_t range, std::uint8_t see) {
  for (tsee* ps = seeing; ps != nullptr; ps = ps->next) {
    if (ps->time >= 0) continue;
    const std::int32_t d = world::vzdalenost(ps->x, ps->y, x, y);
    if (d < 1 || d > range) continue;
    for (std::int32_t j = 1; j <= 8; ++j)
      if (serves(*ps, j)) area_pass(*ps, world::side_fog[j], see ? 1 : -1, ps->r);
  }
}

void init_seeing() {
  usight_start();
  clear_see_areas();
}

void reset_LOS() {
  if (destroy_seam_probe) destroy_seam_probe("reset_LOS", nullptr);
  for_each_map_hex([](std::int32_t, std::int32_t, thex& h) {
    for (std::int32_t& w : h.jakvidet) w = w < -8192 ? kHidden : 0;
  });
  recount_units_and_areas();
  zmena_zobr_fogu();
}

void reset_fog() {
  for_each_map_hex([](std::int32_t, std::int32_t, thex& h) {
    h.fog = 0;
    h.jakvidet.fill(0);
    h.bylovidet.fill(255);
  });
  recount_units_and_areas();
  fogobj_reset_all();
  zmena_zobr_fogu();
}

// ---- Grass under fog ---------------------------------------------------------------

void fog_trava(std::int32_t nx, std::int32_t ny) { grass_to_fog(nx, ny, nullptr); }

void fog_trava_hex(std::int32_t hx, std::int32_t hy) {
  if (world::invalid_hex(hx, hy)) return;
  const thex& h = hexes[hy][hx];
  const std::int32_t f = world::ktery_fog;
  const bool visible = world::druh_fogu != 0 ||
                       (fog_index_ok(f) && (h.jakvidet[f] > 0 || (h.jedn != nullptr && h.jedn->kdokolikvidi[f] > 0)));
  std::int32_t nx = 0, ny = 0;
  world::hex_to_node(hx, hy, nx, ny);
  for (int d = 0; d <= 6; ++d) grass_to_fog(nx + world::dxn[d], ny + world::dyn[d], &visible);
}

void fog_trava_reset() {
  if (world::map != nullptr)
    for (std::int32_t ny = world::map->nminy; ny <= world::map->nmaxy; ++ny)
      for (std::int32_t nx = world::map->nminx[ny]; nx <= world::map->nmaxx[ny]; ++nx) {
        if (!world::valid_node(nx, ny)) continue;
        world::tnode& n = world::nodes[ny][nx];
        n.ftrava1 = n.trava1;
        n.ftrava2 = n.trava2;
        n.fobjektek = n.objektek;
      }
  world::view().minimap_force_redraw();
}

}  // namespace simulation
