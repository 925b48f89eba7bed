// Hex path search: the record, the one-hex variant, the step prices and the
// entry points.  The large-unit variants live in umikrosearch_large.cpp.
#include "ai/umikrosearch.h"

#include <algorithm>
#include <cstring>

#include "ai/umc.h"
#include "ai/umikrosearch_goals1.h"
#include "ai/umikrosearch_goals7.h"
#include "ai/umikrosearch_internal.h"
#include "foundation/exception.h"
#include "simulation/umikro_going.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_mapgrid.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_behaviour.h"
#include "world/umikrodata.h"
#include "world/uview.h"

namespace ai {

using world::TKQUnit;
using world::TKQVehicle;

tsearch search;
std::int32_t kreditu_k_dispozici = 0;
std::int32_t zavazi[5] = {};
std::uint32_t meter_timing = 0;
std::int32_t MaxDistReach = 0;
std::int32_t MaxDistAttack = 0;
std::int64_t searches_charged = 0;
std::int64_t search_steps_charged = 0;

namespace {

constexpr std::size_t kHexCells = static_cast<std::size_t>(world::kHexRowWidth) * 400;

// Restores the reset value v in the columns and rows of the box in each of
// the grid's `planes` planes.
template <typename T>
void reset_box(T* grid, std::size_t planes, tdirtybox& box, T v) {
  if (box.x0 <= box.x1 && box.y0 <= box.y1)
    for (std::size_t p = 0; p < planes; ++p) {
      T* plane = grid + p * tsearch::cells;
      for (std::int32_t x = box.x0; x <= box.x1; ++x)
        std::fill(plane + tsearch::at(x, box.y0), plane + tsearch::at(x, box.y1) + 1, v);
    }
  box.clear();
}

void reset_list(tsearch& s) {
  s.buf1 = 1;
  s.buf2 = maxsearch;
  s.akt1 = true;
  s.bestres = no_result;
  s.expired = false;
  s.testkroky = 0;
  s.testpokusy = 0;
  s.testmem = 0;
}

char task_kind(const TKQUnit& unit) { return unit.ukol != nullptr ? unit.ukol->druh : ' '; }

bool in_move_commander(const TKQUnit& unit) {
  return unit.macro > 0 && mc_commander_kind(unit.macro & 255) == 2;
}

void stamp_timing() { meter_timing = static_cast<std::uint32_t>(world::view().clock_ms()); }

// Variant by size class and movement kind.
tvariant variant_of(const TKQUnit& unit) {
  if (unit.velikost == 1 || unit.velikost == 2) return tvariant::one;
  if (unit.velikost >= 3 && unit.velikost <= 5) {
    const TKQVehicle* v = world::as_vehicle(&unit);
    const int t = v != nullptr ? v->typ_pohybu : 0;
    return t == world::pohyb_specialni_kola || t == world::pohyb_specialni_pasy ? tvariant::special
                                                                                : tvariant::seven;
  }
  return tvariant::none;
}

void run_inisearch(tvariant v, TKQUnit& unit, tgoal_setup setup) {
  if (setup != nullptr) return setup(search, unit);
  switch (v) {
    case tvariant::one: inisearch1(search, unit); break;
    case tvariant::seven: inisearch7(search, unit); break;
    case tvariant::special: inisearchSpec(search, unit); break;
    case tvariant::none: break;
  }
}

void run_pass(tvariant v, bool full, TKQUnit& unit, std::int32_t max, bool cilene) {
  switch (v) {
    case tvariant::one: zkousej1(search, unit, max, cilene); break;
    case tvariant::seven:
      full ? zkousej7full(search, unit, max, cilene) : zkousej7(search, unit, max, cilene);
      break;
    case tvariant::special:
      full ? zkousejSpecfull(search, unit, max, cilene) : zkousejSpec(search, unit, max, cilene);
      break;
    case tvariant::none: break;
  }
}

void charge_credit() {
  kreditu_k_dispozici -= search.testkroky + pausal_kreditu_za_hledani;
  ++searches_charged;
  search_steps_charged += search.testkroky;
}

void write_full_search(TKQUnit& unit) {
  if (TKQVehicle* v = world::as_vehicle(&unit)) v->Full_search = search.maxstep == maxstep_full;
}

// A unit sent to a hex that another unit holds for good stops near it.
std::int32_t arrival_rule(const TKQUnit& unit, std::int32_t result) {
  const simulation::tukol* task = unit.ukol;
  if (task == nullptr) return result;
  const std::int32_t tx = task->cilxs, ty = task->cilys;
  if (world::invalid_hex(tx, ty)) return -1;
  if (in_move_commander(unit)) return result;
  if (!(world::Multiplayer || unit.strana == world::ktery_hrac || world::ktery_hrac == 0))
    return result;
  if (task->druh != 'M') return result;
  const TKQUnit* holder = world::hexes[ty][tx].jedn;
  if (holder == nullptr) return result;
  const bool holds =
      holder->zavazeni == 4 ||
      (holder->ukol != nullptr && holder->ukol->druh == task->druh && holder->ukol->cilxs == tx &&
       holder->ukol->cilys == ty) ||
      (holder->domovx == tx && holder->domovy == ty);
  if (!holds) return result;
  const std::int32_t reach = unit.FTyp == world::typ_human ? 4 : 6;
  return world::vzdalenost(unit.xs, unit.ys, tx, ty) <= reach ? 0 : result;
}

}  // namespace

// ---- Record ------------------------------------------------------------------------

void tsearch::ensure_allocated() {
  if (buf.size() != static_cast<std::size_t>(maxsearch)) buf.assign(maxsearch, tsearchpoz{});
  world::tsearch& w = world::search;
  if (w.goals1.size() != kHexCells || w.map1.size() != kHexCells ||
      w.goals7.size() != kHexCells * 7 || w.map7.size() != kHexCells * 7) {
    w.allocate();
    box_g1_.clear();
    box_m1_.clear();
    box_g7_.clear();
    box_m7_.clear();
    box_m7free_.clear();
  }
  if (mapspec_.size() != kHexCells * 14) {
    mapspec_.assign(kHexCells * 14, no_cost);
    box_ms_.clear();
    box_msfree_.clear();
  }
  g1_ = w.goals1.data();
  m1_ = w.map1.data();
  g7_ = w.goals7.data();
  m7_ = w.map7.data();
  ms_ = mapspec_.data();
}

bool tsearch::lower_goal1(std::int32_t x, std::int32_t y, std::uint8_t v) {
  if (v >= goal1(x, y)) return false;
  set_goal1(x, y, v);
  return true;
}

bool tsearch::lower_goal7(std::int32_t x, std::int32_t y, int f, std::uint8_t v) {
  if (v >= goal7(x, y, f)) return false;
  set_goal7(x, y, f, v);
  return true;
}

void UMikroSearchInit() {
  kreditu_k_dispozici = 0;
  std::fill(std::begin(zavazi), std::end(zavazi), 0);
  meter_timing = 0;
  MaxDistReach = 0;
  MaxDistAttack = 0;
  searches_charged = 0;
  search_steps_charged = 0;
  clrsearch1(search);
  clrsearch7(search);
  clrsearchSpec(search);
  search.beststart = 0;
  search.cilx = search.cily = 0;
  search.bestmvpts = 0;
  search.cilexists = false;
  search.makrosearch = false;
  search.stojivcili = false;
  search.maxstep = maxstep_normal;
}

void pridej_kredit_za_tik() {
  if (kreditu_k_dispozici > maximalne_mozno_nasetrit_kreditu)
    kreditu_k_dispozici = maximalne_mozno_nasetrit_kreditu;
  kreditu_k_dispozici += obdrzi_kreditu_za_tik;
}

void clrmem8_7fff7fff(void* address, std::size_t length) {
  const std::uint32_t w = 0x7FFF7FFFu;
  auto* p = static_cast<unsigned char*>(address);
  for (std::size_t i = 0; i < length / 4; ++i) std::memcpy(p + 4 * i, &w, 4);
}

void clrmem8_ffffffff(void* address, std::size_t length) {
  std::memset(address, 0xFF, length / 4 * 4);
}

void clrsearch1(tsearch& s) {
  s.ensure_allocated();
  reset_list(s);
  reset_box(s.m1_, 1, s.box_m1_, no_cost);
  reset_box(s.g1_, 1, s.box_g1_, no_goal);
  s.cilexists = true;
}

void clrsearch7(tsearch& s) {
  s.ensure_allocated();
  reset_list(s);
  reset_box(s.m7_, 6, s.box_m7_, no_cost);
  reset_box(s.m7_ + 6 * tsearch::cells, 1, s.box_m7free_, no_cost);
  reset_box(s.g7_, 7, s.box_g7_, no_goal);
}

void clrsearchSpec(tsearch& s) {
  s.ensure_allocated();
  reset_list(s);
  reset_box(s.ms_, 12, s.box_ms_, no_cost);
  reset_box(s.ms_ + 12 * tsearch::cells, 2, s.box_msfree_, no_cost);
  reset_box(s.g7_, 7, s.box_g7_, no_goal);
}

void inisearch1(tsearch& s, TKQUnit& unit) { inisearch1_goals(s, unit); }

void inisearch7(tsearch& s, TKQUnit& unit) { inisearch7_goals(s, unit); }

void inisearchSpec(tsearch& s, TKQUnit& unit) { inisearchSpec_goals(s, unit); }

void store_start1(tsearch& s, const TKQUnit& unit) {
  if (tsearch::in_grid(unit.xs, unit.ys)) uloz1(s, unit.xs, unit.ys, true, 0, 0, 0);
}

// ---- Plans and the open list ---------------------------------------------------------

std::int32_t pack_plan4(std::int32_t g, std::int32_t e, std::int32_t limit) {
  return detail::pack4(g, e, limit);
}

std::int32_t pack_plan7(std::int32_t g, std::int32_t e) { return detail::pack7(g, e); }

bool prazdny(const tsearch& s) { return s.akt1 ? s.buf1 == 1 : s.buf2 == maxsearch; }

namespace {

// Stores a one-hex state whose grid index and packed plan are known.
inline void put1(tsearch& s, std::size_t i, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
                 std::int32_t plan) {
  if (cost >= s.m1_[i]) return;
  const std::int32_t v = s.g1_[i];
  if (v != no_goal) {
    if (cost + const5 * v < s.bestres) {
      s.bestres = cost + const5 * v;
      s.beststart = plan;
    }
    if (v == 0) return;
  }
  if (!detail::append(s, now, x, y, 6, 0, plan, cost)) return;
  s.m1_[i] = static_cast<std::int16_t>(cost);
  s.box_m1_.widen(x, y);
}

}  // namespace

void uloz1(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
           std::int32_t move, std::int32_t plan) {
  put1(s, tsearch::at(x, y), x, y, now, cost, detail::pack4(plan, move, world::defml.search_min_plan));
}

namespace {

inline bool take1(tsearch& s, std::int32_t& x, std::int32_t& y, std::int32_t& cost, std::int32_t& plan) {
  tsearchpoz e;
  while (detail::take(s, e)) {
    if (e.hodnpoz != s.m1_[tsearch::at(e.xpoz, e.ypoz)]) continue;
    x = e.xpoz;
    y = e.ypoz;
    cost = e.hodnpoz;
    plan = e.startpoz;
    return true;
  }
  return false;
}

}  // namespace

bool vyber1(tsearch& s, std::int32_t& x, std::int32_t& y, std::int32_t& cost,
            std::int32_t& plan) {
  return take1(s, x, y, cost, plan);
}

// ---- Variant 1 -------------------------------------------------------------------------

namespace {

// What the prices of one one-hex unit depend on, taken once per pass.
struct twalker {
  const TKQUnit* unit;
  std::int32_t n;           // nervozita
  bool makro;               // search.makrosearch
  std::uint8_t block_mask;  // the blocking bits of world::searchmode that stop people
  const world::thexcell* cells;  // world::hexcells
  explicit twalker(const TKQUnit& u)
      : unit(&u), n(u.nervozita), makro(search.makrosearch), block_mask(12 & world::searchmode),
        cells(world::hexcells) {}
};

// cena1 with one read of the hex's grid cell; OnMap: (x, y) is known to
// lie on the map.
template <bool OnMap>
inline std::int32_t price1(const twalker& w, std::int32_t x, std::int32_t y, int k) {
  if constexpr (!OnMap)
    if (world::invalid_hex(x, y)) return 0;
  const world::thexcell& h = w.cells[std::size_t(y) * world::kMapGridRowWidth + std::size_t(x)];
  if ((h.blokovano & w.block_mask) != 0 || h.unreachable != 0) return 0;
  const std::int32_t nt = world::detail::nartab_of(h.teren);
  const std::int32_t r = static_cast<std::uint16_t>(
      static_cast<std::uint32_t>(world::detail::people_entry(h.svah, h.terenprolidi, k)) *
      static_cast<std::uint32_t>(nt > 0 ? nt : 0));
  if (r == 0) return 0;
  const TKQUnit* u = h.jedn;
  if (u == nullptr) return r;
  if (u->activity == world::act_invisible &&
      world::side_fog[u->strana] != world::side_fog[w.unit->strana])
    return r;
  switch (u->zavazeni) {
    case 1:
    case 3: return (r + w.n) & 65535;
    case 2: return (r + 3 * w.n) & 65535;
    case 4: return w.makro ? (r + 8 * w.n + mc_zavazeni_pevne) & 65535 : 0;
    default: return r;
  }
}

// take1 on the pass's ends.
inline bool take1(const tsearch& s, detail::tpass& L, std::int32_t& x, std::int32_t& y, std::int32_t& cost,
                  std::int32_t& plan) {
  tsearchpoz e;
  while (L.take(e)) {
    if (e.hodnpoz != s.m1_[tsearch::at(e.xpoz, e.ypoz)]) continue;
    x = e.xpoz;
    y = e.ypoz;
    cost = e.hodnpoz;
    plan = e.startpoz;
    return true;
  }
  return false;
}

[[gnu::always_inline]] inline bool step1(tsearch& s, detail::tpass& L, const twalker& w, const detail::testimate& est, std::int32_t max) {
  if (++L.steps > max_kroku1) {
    s.expired = true;
    return false;
  }
  L.mem = std::max(L.mem, L.front - L.back + maxsearch - 1);
  std::int32_t x, y, cost, plan;
  if (!take1(s, L, x, y, cost, plan)) return false;
  std::int16_t* const costs = s.m1_;
  const std::size_t base = tsearch::at(x, y);
  const bool on_map = detail::neighbours_on_map(x, y);
  // Only neighbours whose entry lies above cost + 25 can be bettered.
  unsigned open = detail::open_neighbours(costs, base, x, y, on_map, cost + 25);
  if (open == 0) return true;
  // Packing is linear in the move: plan + move x step.
  const std::int32_t step = detail::pack4(plan, 1, world::defml.search_min_plan) - plan;
  const std::uint8_t* const goals = s.g1_;
  // An entry goes to the end of its pass without a branch on which one it
  // is.
  tsearchpoz* const buf = L.buf;
  std::int32_t front = L.front, back = L.back;
  const bool akt1 = L.akt1;
  bool stored = false;
  do {
    const int i = __builtin_ctz(open);
    open &= open - 1;
    const std::int32_t nx = x + detail::kFreeDx[i], ny = y + detail::kFreeDy[i];
    const std::size_t at = base + std::size_t(detail::kFreeOff[i]);
    const int k = detail::kFreeDir[i];
    const std::int32_t c = on_map ? price1<true>(w, nx, ny, k) : price1<false>(w, nx, ny, k);
    if (c == 0) continue;
    const std::int32_t g = cost + c;
    if (g >= costs[at]) continue;
    const std::int32_t packed = plan + (k + 1) * step;
    const std::int32_t v = goals[at];
    if (v != no_goal) {
      if (g + const5 * v < s.bestres) {
        s.bestres = g + const5 * v;
        s.beststart = packed;
      }
      if (v == 0) continue;
    }
    if (front - 1 >= back) {  // full: ruled out by the step limit
      ZARN_ASSERT(false, "UMikroSearch");
      continue;
    }
    const std::int32_t to_front = (g + est(nx, ny) <= max) == akt1;
    tsearchpoz* const e = buf + (back - 1 + (front - back) * to_front);
    front += to_front;
    back -= 1 - to_front;
    *e = tsearchpoz{static_cast<std::int16_t>(nx), static_cast<std::int16_t>(ny), 6, 0, packed, g};
    costs[at] = static_cast<std::int16_t>(g);
    stored = true;
  } while (open != 0);
  L.front = front;
  L.back = back;
  if (stored) {
    s.box_m1_.widen(std::max(x - 1, 0), std::max(y - 1, 0));
    s.box_m1_.widen(std::min(x + 1, 520), std::min(y + 1, 399));
  }
  return true;
}

}  // namespace

bool krok1(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  detail::tpass L(s);
  const bool more = step1(s, L, twalker(unit), detail::testimate(s, cilene), max);
  L.store(s);
  return more;
}

void zkousej1(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  ++s.testpokusy;
  s.testmax = max;
  const twalker w(unit);
  const detail::testimate est(s, cilene);
  detail::tpass L(s);
  while (step1(s, L, w, est, max)) {
  }
  L.store(s);
}

// ---- Step prices -----------------------------------------------------------------------

std::int32_t zavazeji1(const TKQUnit& unit, std::int32_t x, std::int32_t y) {
  const TKQUnit* u = world::hexcell(x, y).jedn;
  if (u == nullptr) return 0;
  if (u->activity == world::act_invisible &&
      world::side_fog[u->strana] != world::side_fog[unit.strana])
    return 0;
  return u->zavazeni;
}

std::int32_t cena1(const TKQUnit& unit, std::int32_t x, std::int32_t y, int k) {
  if (world::invalid_hex(x, y)) return 0;
  std::int32_t r = world::narocnost_hexu_pro_cloveka(x, y, k);
  if ((r & 65535) == 0) return r;
  const std::int32_t n = unit.nervozita;
  switch (zavazeji1(unit, x, y)) {
    case 1:
    case 3: r += n; break;
    case 2: r += 3 * n; break;
    case 4:
      if (!search.makrosearch) return 0;
      r += 8 * n + mc_zavazeni_pevne;
      break;
    default: break;
  }
  return r & 65535;
}

std::int32_t zavazeji7(const TKQUnit&, std::int32_t x, std::int32_t y) {
  const world::thexcell& h = world::hexcell(x, y);
  const TKQUnit* u = h.jedn;
  const std::uint8_t o = h.okolni;
  if (u == nullptr && o == 0) return 0;
  if (o == 0) return u->zavazeni;
  std::int32_t z = u != nullptr ? u->zavazeni : 0;
  for (int j = 0; j < 6; ++j) {
    if ((o & (1u << j)) == 0) continue;
    const std::int32_t nx = x + world::dxh[j], ny = y + world::dyh[j];
    const TKQUnit* v = world::valid_hex(nx, ny) ? world::hexcell(nx, ny).jedn : nullptr;
    if (z == 0) {
      if (v != nullptr) z = v->zavazeni;
      continue;
    }
    if (z >= 1 && z <= 4) {
      zavazi[1] = zavazi[2] = zavazi[3] = zavazi[4] = 0;
      zavazi[z] = 1;
      z = zavazeni_several;
    }
    if (z == zavazeni_several && v != nullptr && v->zavazeni >= 1 && v->zavazeni <= 4)
      ++zavazi[v->zavazeni];
  }
  return z;
}

// ---- Entry points ----------------------------------------------------------------------

bool Test_full_search(const TKQUnit& unit, std::int32_t distance) {
  const TKQVehicle* v = world::as_vehicle(&unit);
  if (v == nullptr) return false;
  const bool f = v->Full_search;
  if (!f && distance <= Full_search_on) return true;
  if (f && distance >= Full_search_off) return false;
  return f;
}

bool Test_full_search(const TKQUnit* unit, const TKQUnit* target) {
  if (unit == nullptr || target == nullptr) return false;
  return Test_full_search(*unit, world::vzdalenost_jednotek(*unit, *target));
}

std::int32_t hledej_cestu(TKQUnit& unit, std::int32_t maxnar, tgoal_setup setup) {
  tsearch& s = search;
  s.ensure_allocated();
  s.cilexists = false;
  s.makrosearch = false;
  s.maxstep = maxstep_normal;
  world::search_buldozer =
      world::as_vehicle(&unit) != nullptr && unit.typ_utoku == world::typutoku_bulldozer;
  if (in_move_commander(unit)) s.makrosearch = true;
  const tvariant variant = variant_of(unit);
  if (variant == tvariant::none) return -1;
  run_inisearch(variant, unit, setup);
  if (variant != tvariant::one && world::search_buldozer) s.maxstep = maxstep_full;

  const simulation::tukol* task = unit.ukol;
  const char kind = task_kind(unit);
  if ((kind == 'A' || kind == 'E') && task->cilobj != nullptr) {
    s.cilx = task->cilobj->xs;
    s.cily = task->cilobj->ys;
  } else if (kind == 'Q' || kind == 's' || kind == '|') {
    s.cilx = task->cilxs;
    s.cily = task->cilys;
  } else if (kind == '{') {
    maxnar = 750;
    if (s.cilx == 0 && s.cily == 0) return 0;  // nothing to flee from
  }
  if (s.makrosearch &&
      Test_full_search(unit, world::vzdalenost(unit.xs, unit.ys, s.cilx, s.cily)))
    s.maxstep = maxstep_full;
  if (world::invalid_hex(s.cilx, s.cily) || world::hexes[s.cily][s.cilx].unreachable != 0)
    return -1;
  stamp_timing();

  const bool full = s.maxstep == maxstep_full;
  std::int32_t max = 25 * world::vzdalenost(unit.xs, unit.ys, s.cilx, s.cily) + 25;
  for (;;) {
    if (max > maxnar) max = maxnar;
    run_pass(variant, full, unit, max, true);
    s.akt1 = !s.akt1;
    const bool found = max >= s.bestres;
    max += 75;
    if (found || prazdny(s) || max >= maxnar || s.expired) break;
  }
  std::int32_t result = s.bestres == no_result ? -1 : s.beststart;
  charge_credit();
  if (result != -1) result &= 65535;
  if (result != 0) result = arrival_rule(unit, result);
  write_full_search(unit);
  return result;
}

std::int32_t hledej_cile(TKQUnit& unit, std::int32_t maxnar, tgoal_setup setup) {
  tsearch& s = search;
  s.ensure_allocated();
  s.cilexists = false;
  world::search_buldozer = false;
  s.maxstep = maxstep_normal;
  s.makrosearch = in_move_commander(unit);
  MaxDistReach = maxnar / 25;
  MaxDistAttack = unit.max_dosah_utoku + MaxDistReach;
  if (unit.max_dosah_utoku > 1 && world::valid_hex(unit.xs, unit.ys))
    MaxDistAttack += (24 * world::hexes[unit.ys][unit.xs].vyska2 + 222) / 86;
  const tvariant variant = variant_of(unit);
  if (variant == tvariant::none) return -1;
  run_inisearch(variant, unit, setup);
  stamp_timing();
  if (s.stojivcili) {
    s.stojivcili = false;
    return 0;
  }
  if (!s.cilexists) return -1;
  if (simulation::nejlepsi_ukol_druh() == '{') maxnar = 750;

  const bool full = s.maxstep == maxstep_full;
  std::int32_t bound = 0;
  for (std::int32_t j = 1;; ++j) {
    bound = maxnar * j / 5;
    run_pass(variant, full, unit, bound, false);
    s.akt1 = !s.akt1;
    if (prazdny(s) || bound >= maxnar || s.expired) break;
  }
  std::int32_t result = bound < s.bestres ? -1 : s.beststart;
  charge_credit();
  if (result != -1) result &= 65535;
  write_full_search(unit);
  return result;
}

std::int32_t zkousej_uhnout(TKQUnit& unit, std::int32_t maxnar, tgoal_setup setup) {
  tsearch& s = search;
  s.ensure_allocated();
  s.maxstep = maxstep_normal;
  s.makrosearch = in_move_commander(unit);
  // The prices must be this unit's, not those of the last unit searched.
  world::search_buldozer =
      world::as_vehicle(&unit) != nullptr && unit.typ_utoku == world::typutoku_bulldozer;
  if (unit.velikost < 1 || unit.velikost > 4) return 0;
  const tvariant variant = variant_of(unit);
  run_inisearch(variant, unit, setup);
  stamp_timing();

  for (std::int32_t j = 1;; ++j) {
    const std::int32_t bound = maxnar * j / 3;
    run_pass(variant, false, unit, bound, false);
    s.akt1 = !s.akt1;
    if (bound >= s.bestres || prazdny(s) || bound >= maxnar || s.expired) break;
  }
  std::int32_t result = s.bestres == no_result ? 0 : s.beststart;
  charge_credit();
  if (result > 0) result &= 65535;
  return result;
}

}  // namespace ai
