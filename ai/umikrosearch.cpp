// Hex path search: the record, the one-hex variant, the step prices and the
// entry points.  The large-unit variants live in umikrosearch_large.cpp.
#include "ai/umikrosearch.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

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
// the grid's `planes` planes.  Outside the box the grid holds v already, so
// each column is written in whole 16-byte blocks from the one holding row
// y0 to the one holding y1 (a column's 400 rows are whole blocks).
template <typename T>
void reset_box(T* grid, std::size_t planes, tdirtybox& box, T v) {
  constexpr std::int32_t n = 16 / sizeof(T);
  static_assert(400 % n == 0 && tsearch::cells % n == 0);
  const std::int32_t y0 = std::max(box.y0, 0) / n * n, y1 = std::min(box.y1, 399);
  if (box.x0 <= box.x1 && y0 <= y1) {
    T pattern[n];
    std::fill(pattern, pattern + n, v);
    __m128i fill;
    std::memcpy(&fill, pattern, 16);
    for (std::size_t p = 0; p < planes; ++p) {
      T* plane = grid + p * tsearch::cells;
      for (std::int32_t x = std::max(box.x0, 0); x <= std::min(box.x1, 520); ++x) {
        T* const column = plane + tsearch::at(x, 0);
        for (std::int32_t y = y0; y <= y1; y += n) _mm_storeu_si128(reinterpret_cast<__m128i*>(column + y), fill);
      }
    }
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

void tsearch::take_arrays() {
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
  // 32 spare entries let the grid start on a 64-byte line.
  if (mapspec_.size() != tsearch::spec_size + 32) {
    mapspec_.assign(tsearch::spec_size + 32, no_cost);
    box_ms_.clear();
    box_msfree_.clear();
  }
  g1_ = w.goals1.data();
  m1_ = w.map1.data();
  g7_ = w.goals7.data();
  m7_ = w.map7.data();
  const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(mapspec_.data());
  ms_ = mapspec_.data() + (((a + 63) & ~std::uintptr_t(63)) - a) / sizeof(std::int16_t);
  buf_base_ = buf.data();
  spec_base_ = mapspec_.data();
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
  // The cost box holds the hexes expanded: their neighbours may be written too.
  tdirtybox& b = s.box_m1_;
  if (b.x0 <= b.x1 && b.y0 <= b.y1) {
    b.x0 = std::max(b.x0 - 1, 0);
    b.x1 = std::min(b.x1 + 1, 520);
    b.y0 = std::max(b.y0 - 1, 0);
    b.y1 = std::min(b.y1 + 1, 399);
  }
  reset_box(s.m1_, 1, b, no_cost);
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
  // The facing blocks of a column's rows y0..y1 lie together.
  tdirtybox& b = s.box_ms_;
  if (b.x0 <= b.x1 && b.y0 <= b.y1)
    for (std::int32_t x = b.x0; x <= b.x1; ++x)
      std::fill(s.ms_ + tsearch::at(x, b.y0) * tsearch::spec_block,
                s.ms_ + (tsearch::at(x, b.y1) + 1) * tsearch::spec_block, no_cost);
  b.clear();
  reset_box(s.ms_ + tsearch::spec_free, 2, s.box_msfree_, no_cost);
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

// The rows of the people table that people_entry reads for a direction
// 0..5 and a slope below kSlopeValues (a slope without one rising
// direction reads the straight-uphill row of its class).
struct tpeoplerows {
  const std::uint16_t* row[6][world::kSlopeValues];
  tpeoplerows() {
    for (int d = 0; d < 6; ++d)
      for (int v = 0; v < world::kSlopeValues; ++v)
        row[d][v] = v % 8 > 5 ? world::tab_narocnost_lidi_na_svahu[0][std::size_t(v / 8 * 8)].data()
                              : world::tab_narocnost_lidi_na_svahu[std::size_t(d)][std::size_t(v)].data();
  }
};
const tpeoplerows people_rows;

// The ground multiplier of every terrain byte (nartab_of, negative as 0),
// made again whenever nartab differs from the copy it was made from.
struct tgroundmult {
  std::int32_t from[20] = {};
  std::uint32_t mult[256] = {};
  bool made = false;
};
static_assert(sizeof(world::nartab.v) == sizeof(tgroundmult::from));

const std::uint32_t* ground_multipliers() {
  static tgroundmult g;
  if (!g.made || std::memcmp(g.from, world::nartab.v, sizeof g.from) != 0) {
    std::memcpy(g.from, world::nartab.v, sizeof g.from);
    for (int t = 0; t < 256; ++t) {
      const std::int32_t n = world::detail::nartab_of(static_cast<std::uint8_t>(t));
      g.mult[t] = static_cast<std::uint32_t>(n > 0 ? n : 0);
    }
    g.made = true;
  }
  return g.mult;
}

detail::tinnerrows inner_rows;

// What the prices of one one-hex unit depend on, taken once per pass.
struct twalker {
  const TKQUnit* unit;
  std::int32_t n;           // nervozita
  bool makro;               // search.makrosearch
  std::uint8_t block_mask;  // the blocking bits of world::searchmode that stop people
  std::int32_t plan_limit;  // world::defml.search_min_plan
  const world::thexcell* cells;  // world::hexcells
  const std::uint32_t* mult;     // ground_multipliers()
  std::int32_t add[4];           // what a unit of obstruction class 0..3 adds to a price
  explicit twalker(const TKQUnit& u)
      : unit(&u), n(u.nervozita), makro(search.makrosearch), block_mask(12 & world::searchmode),
        plan_limit(world::defml.search_min_plan), cells(world::hexcells), mult(ground_multipliers()),
        add{0, n, 3 * n, n} {
    inner_rows.refresh();
  }
};

// The price of a hex of price r > 0 that the unit u stands on.
inline std::int32_t occupied_price(const twalker& w, const TKQUnit* u, std::int32_t r) {
  if (u->activity == world::act_invisible &&
      world::side_fog[u->strana] != world::side_fog[w.unit->strana])
    return r;
  // Classes 0..3 by table, as they mix in a crowd; r lies below 65536.
  const unsigned z = u->zavazeni;
  if (z < 4) [[likely]]
    return (r + w.add[z]) & 65535;
  if (z == 4) return w.makro ? (r + 8 * w.n + mc_zavazeni_pevne) & 65535 : 0;
  return r;
}

// cena1 of a hex on the map from its grid cell h, entered in direction k.
[[gnu::always_inline]] inline std::int32_t cell_price1(const twalker& w, const world::thexcell& h, int k) {
  if (((h.blokovano & w.block_mask) | h.unreachable) != 0) return 0;
  const unsigned sv = h.svah, cl = h.terenprolidi;
  if ((sv >= unsigned(world::kSlopeValues)) | (cl > 64u)) return 0;
  const std::int32_t r =
      static_cast<std::uint16_t>(static_cast<std::uint32_t>(people_rows.row[k][sv][cl]) * w.mult[h.teren]);
  if (r == 0) return 0;
  const TKQUnit* u = h.jedn;
  if (u == nullptr) return r;
  return occupied_price(w, u, r);
}

// cena1 of (x, y), which may lie off the map.
inline std::int32_t price1(const twalker& w, std::int32_t x, std::int32_t y, int k) {
  if (world::invalid_hex(x, y)) return 0;
  return cell_price1(w, w.cells[std::size_t(y) * world::kMapGridRowWidth + std::size_t(x)], k);
}

// The step of plan_step by the leading zeros of 2 plan + 1: 1 for plan 0,
// then 16, 256 and 4096 for plans of one, two and three moves, 0 from four.
struct tplansteps {
  std::int32_t v[32] = {};
  constexpr tplansteps() {
    v[31] = 1;
    for (int z = 19; z <= 30; ++z) v[z] = z >= 27 ? 16 : z >= 23 ? 256 : 4096;
  }
};
inline constexpr tplansteps kPlanSteps;

// pack4(plan, e, limit) - plan for a move e: linear in e.
inline std::int32_t plan_step(std::int32_t plan, std::int32_t limit) {
  const std::int32_t step = kPlanSteps.v[__builtin_clz(static_cast<std::uint32_t>(plan) << 1 | 1u)];
  return plan >= limit ? 0 : step;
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

// Offsets of the six neighbours' cells in the map grid (rows of 521), in
// the step order.
inline constexpr std::ptrdiff_t kCellOff[6] = {-521, -522, 1, 521, 522, -1};
// The bit of each neighbour, in the step order, in open_inner's mask.
inline constexpr unsigned kOpenBit[6] = {1u << 8, 1u << 0, 1u << 4, 1u << 12, 1u << 6, 1u << 2};
inline constexpr unsigned kOpenAll = 0x1155;

// The neighbours of a hex whose cost entry lies above limit, as the bits
// kOpenBit; c points at the hex's entry, every neighbour lies in the grid.
// The cells read are those at -401, -400, -1 .. +2, +400, +401.
inline unsigned open_inner(const std::int16_t* c, std::int32_t limit) {
  std::int32_t a, b;
  std::int64_t m;
  std::memcpy(&a, c - 401, 4);
  std::memcpy(&m, c - 1, 8);
  std::memcpy(&b, c + 400, 4);
  const __m128i v = _mm_unpacklo_epi64(_mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b)),
                                       _mm_cvtsi64_si128(m));
  const __m128i lim = _mm_set1_epi16(static_cast<std::int16_t>(std::min<std::int32_t>(limit, 32767)));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi16(v, lim))) & kOpenAll;
}

// The box of the hexes expanded in a pass, as the lanes x0, y0, -x1, -y1
// of a vector, so that widening it is one minimum.
inline __m128i box_load(const tdirtybox& b) {
  return _mm_setr_epi16(static_cast<std::int16_t>(b.x0), static_cast<std::int16_t>(b.y0),
                        static_cast<std::int16_t>(-b.x1), static_cast<std::int16_t>(-b.y1), 0, 0, 0, 0);
}
inline void box_store(tdirtybox& b, __m128i v) {
  b.x0 = static_cast<std::int16_t>(_mm_extract_epi16(v, 0));
  b.y0 = static_cast<std::int16_t>(_mm_extract_epi16(v, 1));
  b.x1 = -static_cast<std::int16_t>(_mm_extract_epi16(v, 2));
  b.y1 = -static_cast<std::int16_t>(_mm_extract_epi16(v, 3));
}
inline __m128i box_widen(__m128i box, std::int32_t x, std::int32_t y) {
  const __m128i p = _mm_cvtsi32_si128(static_cast<std::int32_t>((static_cast<std::uint32_t>(x) & 0xFFFFu) |
                                                                static_cast<std::uint32_t>(y) << 16));
  return _mm_min_epi16(box, _mm_unpacklo_epi32(p, _mm_sub_epi16(_mm_setzero_si128(), p)));
}

// An open list entry as two words: position and facing 6, plan and cost.
static_assert(sizeof(tsearchpoz) == 16 && offsetof(tsearchpoz, smpoz) == 4 &&
              offsetof(tsearchpoz, startpoz) == 8 && offsetof(tsearchpoz, hodnpoz) == 12);
inline std::uint64_t entry_position(std::int32_t x, std::int32_t y) {
  return (static_cast<std::uint64_t>(x) & 0xFFFFu) | (static_cast<std::uint64_t>(y) & 0xFFFFu) << 16 |
         std::uint64_t(6) << 32;
}
inline void put_entry(tsearchpoz* e, std::uint64_t pos, std::int32_t plan, std::int32_t cost) {
  const std::uint64_t hi = static_cast<std::uint32_t>(plan) | static_cast<std::uint64_t>(cost) << 32;
  std::memcpy(reinterpret_cast<char*>(e), &pos, 8);
  std::memcpy(reinterpret_cast<char*>(e) + 8, &hi, 8);
}
inline void put_entry1(tsearchpoz* e, std::int32_t x, std::int32_t y, std::int32_t plan, std::int32_t cost) {
  put_entry(e, entry_position(x, y), plan, cost);
}

// The hex distances of the six neighbours of a hex at (dx, dy) from the
// estimate's target, lane i for the neighbour i of the step order; |dx| and
// |dy| below 16,000.
inline __m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }
inline __m128i neighbour_distances(std::int32_t dx, std::int32_t dy) {
  const __m128i ex = _mm_add_epi16(_mm_set1_epi16(static_cast<std::int16_t>(dx)), _mm_setr_epi16(0, -1, 1, 0, 1, -1, 0, 0));
  const __m128i ey = _mm_add_epi16(_mm_set1_epi16(static_cast<std::int16_t>(dy)), _mm_setr_epi16(-1, -1, 0, 1, 1, 0, 0, 0));
  return _mm_max_epi16(_mm_max_epi16(abs16(ex), abs16(ey)), abs16(_mm_sub_epi16(ex, ey)));
}

// One pass's running state, with the record's and the walker's values it
// reads copied in, so that the stores into the list and the grids cannot be
// taken to change them.  Est: the estimate is on (its target near the
// grid); Akt1: the pass takes from the front end.  Without Plans the pass
// neither packs plans nor betters the best goal: for passes that cannot
// better it (pass1_settled), which take, price and store as the full
// form does, so that their steps, grids and list stay the same; the plan
// words of their entries are 0.
template <bool Est, bool Akt1, bool Plans = true>
struct tpass1 {
  tsearch& s;
  const twalker& w;
  std::int32_t max;
  tsearchpoz* buf;
  std::int16_t* costs;
  const std::uint8_t* goals;
  const world::thexcell* cells;
  const std::uint32_t* mult;
  std::uint8_t block_mask;
  std::int32_t plan_limit, cx, cy, ew;
  // The next free slots of the front end (buf[buf1 - 1]) and the back end
  // (buf[buf2 - 1]).
  tsearchpoz *fp, *bp;
  std::int32_t steps;
  // The most entries held at a step's start, kept as the largest fp - bp
  // in bytes.
  std::ptrdiff_t mem_bytes;
  __m128i box;

  tpass1(tsearch& rec, const twalker& wk, const detail::testimate& e, std::int32_t bound)
      : s(rec), w(wk), max(bound), buf(rec.buf.data()), costs(rec.m1_), goals(rec.g1_), cells(wk.cells),
        mult(wk.mult), block_mask(wk.block_mask), plan_limit(wk.plan_limit), cx(e.cx), cy(e.cy), ew(e.w),
        fp(buf + (rec.buf1 - 1)), bp(buf + (rec.buf2 - 1)), steps(rec.testkroky),
        mem_bytes((std::ptrdiff_t(rec.testmem) - (maxsearch - 1)) * std::ptrdiff_t(sizeof(tsearchpoz))),
        box(box_load(rec.box_m1_)) {}
  void store() {
    s.buf1 = static_cast<std::int32_t>(fp - buf) + 1;
    s.buf2 = static_cast<std::int32_t>(bp - buf) + 1;
    s.testkroky = steps;
    s.testmem = static_cast<std::int32_t>(mem_bytes / std::ptrdiff_t(sizeof(tsearchpoz))) + maxsearch - 1;
    box_store(s.box_m1_, box);
  }

  // The next live state of the pass; false when its end is empty.
  [[gnu::always_inline]] bool take(std::int32_t& x, std::int32_t& y, std::int32_t& cost, std::int32_t& plan) {
    for (;;) {
      tsearchpoz e;
      if constexpr (Akt1) {
        if (fp == buf) return false;
        --fp;
        e = buf[0];
        buf[0] = *fp;
      } else {
        if (bp == buf + (maxsearch - 1)) return false;
        ++bp;
        e = buf[maxsearch - 1];
        buf[maxsearch - 1] = *bp;
      }
      if (e.hodnpoz != costs[tsearch::at(e.xpoz, e.ypoz)]) continue;
      x = e.xpoz;
      y = e.ypoz;
      cost = e.hodnpoz;
      plan = e.startpoz;
      return true;
    }
  }

  // cena1 of a hex on the map from its grid cell h, entered in direction k.
  [[gnu::always_inline]] std::int32_t price(const world::thexcell& h, int k) const {
    if (((h.blokovano & block_mask) | h.unreachable) != 0) return 0;
    const unsigned sv = h.svah, cl = h.terenprolidi;
    if ((sv >= unsigned(world::kSlopeValues)) | (cl > 64u)) return 0;
    const std::int32_t r =
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(people_rows.row[k][sv][cl]) * mult[h.teren]);
    if (r == 0) return 0;
    const TKQUnit* u = h.jedn;
    if (u == nullptr) return r;
    return occupied_price(w, u, r);
  }

  // The neighbour I of (x, y), whose grid entries lie at `at`: stored when
  // bettered.  Edge: the neighbour may lie off the map.
  template <int I, bool Edge>
  [[gnu::always_inline]] void visit(unsigned open, std::int32_t x, std::int32_t y, std::int32_t cost,
                                    std::int32_t plan, std::int32_t step, std::size_t at,
                                    const world::thexcell* cell, std::uint64_t pos, __m128i dist) {
    if ((open & kOpenBit[I]) == 0) return;
    constexpr int k = detail::kFreeDir[I];
    constexpr std::int32_t ox = detail::kFreeDx[I], oy = detail::kFreeDy[I];
    constexpr std::ptrdiff_t off = detail::kFreeOff[I];
    if constexpr (Edge)
      if (world::invalid_hex(x + ox, y + oy)) return;
    const std::int32_t c = price(cell[kCellOff[I]], k);
    if (c == 0) return;
    const std::int32_t g = cost + c;
    std::int16_t* const slot = costs + at + off;
    if (g >= *slot) return;
    std::int32_t packed = 0;
    if constexpr (Plans) {
      packed = plan + (k + 1) * step;
      const std::int32_t v = goals[at + off];
      if (v != no_goal) [[unlikely]] {
        if (g + const5 * v < s.bestres) {
          s.bestres = g + const5 * v;
          s.beststart = packed;
        }
        if (v == 0) return;
      }
    } else if (goals[at + off] == 0) [[unlikely]] {
      return;  // a goal ends a way: never stored
    }
    if (fp > bp) [[unlikely]] {  // full: ruled out by the step limit
      ZARN_ASSERT(false, "UMikroSearch");
      return;
    }
    std::int32_t h = 0;
    if constexpr (Est) h = _mm_extract_epi16(dist, I) * ew;
    const bool to_front = (g + h <= max) == Akt1;
    // The entry goes to the end of this pass or of the next.  With the
    // estimate most entries stay in this pass, so a branch on the end
    // predicts well.  Without it (the job and step-aside searches) about
    // half of them go to the next pass in no order a predictor follows: the
    // slot is picked by a conditional move and the ends are moved by
    // arithmetic.
    tsearchpoz* e;
    std::ptrdiff_t f = 0;
    if constexpr (Est) {
      e = to_front ? fp : bp;
    } else {
      f = to_front;
      __asm__("" : "+r"(f));  // kept as a number, not turned back into a branch
      e = f != 0 ? fp : bp;
    }
    if constexpr (Edge)
      put_entry1(e, x + ox, y + oy, packed, g);
    else  // the neighbour's coordinates lie within the map: no carry between them
      put_entry(e, pos + static_cast<std::uint64_t>(std::int64_t(ox) + std::int64_t(oy) * 65536), packed, g);
    if constexpr (Est) {
      fp = to_front ? fp + 1 : fp;
      bp = to_front ? bp : bp - 1;
    } else {
      fp += f;
      bp += f - 1;
    }
    *slot = static_cast<std::int16_t>(g);
  }

  template <bool Edge>
  [[gnu::always_inline]] void expand(unsigned open, std::int32_t x, std::int32_t y, std::int32_t cost,
                                     std::int32_t plan, std::int32_t step, std::size_t at) {
    const world::thexcell* const cell = cells + (std::size_t(y) * world::kMapGridRowWidth + std::size_t(x));
    const std::uint64_t pos = entry_position(x, y);
    const __m128i dist = Est ? neighbour_distances(x - cx, y - cy) : _mm_setzero_si128();
    visit<0, Edge>(open, x, y, cost, plan, step, at, cell, pos, dist);
    visit<1, Edge>(open, x, y, cost, plan, step, at, cell, pos, dist);
    visit<2, Edge>(open, x, y, cost, plan, step, at, cell, pos, dist);
    visit<3, Edge>(open, x, y, cost, plan, step, at, cell, pos, dist);
    visit<4, Edge>(open, x, y, cost, plan, step, at, cell, pos, dist);
    visit<5, Edge>(open, x, y, cost, plan, step, at, cell, pos, dist);
  }

  // One step: takes the next live state and stores its bettered
  // neighbours; false when the pass is over.
  [[gnu::always_inline]] bool step() {
    if (++steps > max_kroku1) {
      s.expired = true;
      return false;
    }
    mem_bytes = std::max(mem_bytes, reinterpret_cast<char*>(fp) - reinterpret_cast<char*>(bp));
    std::int32_t x, y, cost, plan;
    if (!take(x, y, cost, plan)) return false;
    box = box_widen(box, x, y);
    const std::int32_t step = Plans ? plan_step(plan, plan_limit) : 0;
    const std::size_t at = tsearch::at(x, y);
    if (inner_rows.contains_grid(x, y)) [[likely]] {
      const unsigned open = open_inner(costs + at, cost + 25);
      if (open != 0) expand<false>(open, x, y, cost, plan, step, at);
    } else {
      const auto ends = expand_edge(*this, x, y, cost, plan, step, at);
      fp = ends.first;
      bp = ends.second;
    }
    return true;
  }

  // The same for a hex near the map's or the grid's edge, on a copy of the
  // pass (so that the pass's own values stay unaliased); gives the ends.
  [[gnu::noinline]] static std::pair<tsearchpoz*, tsearchpoz*> expand_edge(tpass1 p, std::int32_t x, std::int32_t y,
                                                                           std::int32_t cost, std::int32_t plan,
                                                                           std::int32_t step, std::size_t at) {
    // Only neighbours whose entry lies above cost + 25 can be bettered.
    unsigned open = 0;
    for (int i = 0; i < 6; ++i)
      if (tsearch::in_grid(x + detail::kFreeDx[i], y + detail::kFreeDy[i]) &&
          cost + 25 < p.costs[std::ptrdiff_t(at) + detail::kFreeOff[i]])
        open |= kOpenBit[i];
    if (open != 0) p.template expand<true>(open, x, y, cost, plan, step, at);
    return {p.fp, p.bp};
  }
};

// The step of a pass whose estimate's target lies far off the grid.
bool step1_far(tsearch& s, detail::tpass& L, tdirtybox& box, const twalker& w, const detail::testimate& est,
               std::int32_t max) {
  if (++L.steps > max_kroku1) {
    s.expired = true;
    return false;
  }
  L.mem = std::max(L.mem, L.front - L.back + maxsearch - 1);
  std::int32_t x, y, cost, plan;
  if (!take1(s, L, x, y, cost, plan)) return false;
  box.widen(x, y);
  const std::int32_t step = plan_step(plan, w.plan_limit);
  std::int16_t* const costs = s.m1_;
  const std::size_t base = tsearch::at(x, y);
  unsigned open = detail::open_neighbours(costs, base, x, y, false, cost + 25);
  const std::uint8_t* const goals = s.g1_;
  while (open != 0) {
    const int i = __builtin_ctz(open);
    open &= open - 1;
    const std::int32_t nx = x + detail::kFreeDx[i], ny = y + detail::kFreeDy[i];
    const std::size_t at = base + std::size_t(detail::kFreeOff[i]);
    const int k = detail::kFreeDir[i];
    const std::int32_t c = price1(w, nx, ny, k);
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
    if (!L.append(g + est(nx, ny) <= max, nx, ny, 6, 0, packed, g)) continue;
    costs[at] = static_cast<std::int16_t>(g);
  }
  return true;
}

template <bool Est, bool Akt1, bool Plans = true>
bool run_pass1(tsearch& s, const twalker& w, const detail::testimate& est, std::int32_t max, bool one) {
  tpass1<Est, Akt1, Plans> p(s, w, est, max);
  bool more = p.step();
  if (!one)
    while (more) more = p.step();
  p.store();
  return more;
}

// One pass, or with `one` a single step of it.
bool pass1(tsearch& s, const TKQUnit& unit, std::int32_t max, bool cilene, bool one) {
  const twalker w(unit);
  const detail::testimate est(s, cilene);
  // The distances of the vector estimate need the target within 8,000 hexes of the grid.
  const bool close = est.cx > -8000 && est.cx < 8000 && est.cy > -8000 && est.cy < 8000;
  if (est.on && !close) {
    detail::tpass L(s);
    tdirtybox box = s.box_m1_;
    bool more = step1_far(s, L, box, w, est, max);
    if (!one)
      while (more) more = step1_far(s, L, box, w, est, max);
    L.store(s);
    s.box_m1_ = box;
    return more;
  }
  if (est.on)
    return s.akt1 ? run_pass1<true, true>(s, w, est, max, one) : run_pass1<true, false>(s, w, est, max, one);
  return s.akt1 ? run_pass1<false, true>(s, w, est, max, one) : run_pass1<false, false>(s, w, est, max, one);
}

bool settled_passes = true;

// A pass without the estimate that cannot better the best goal: the same
// steps as pass1, without plans.
void pass1_settled(tsearch& s, const TKQUnit& unit, std::int32_t max) {
  ++s.testpokusy;
  s.testmax = max;
  const twalker w(unit);
  const detail::testimate est(s, false);
  s.akt1 ? run_pass1<false, true, false>(s, w, est, max, false) : run_pass1<false, false, false>(s, w, est, max, false);
}

}  // namespace

void detail::settled_passes_enable(bool on) { settled_passes = on; }

bool detail::expands_as_inner1(std::int32_t x, std::int32_t y) {
  inner_rows.refresh();
  return inner_rows.contains(x, y);
}

bool krok1(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  return pass1(s, unit, max, cilene, true);
}

void zkousej1(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  ++s.testpokusy;
  s.testmax = max;
  pass1(s, unit, max, cilene, false);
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
    const std::int32_t last = bound;
    bound = maxnar * j / 5;
    // Every entry left after a pass without the estimate lies above its
    // bound, and each step adds a price above 0: once the best goal lies
    // within the last bound, no later way can better it, and the passes
    // left only take their steps.
    if (variant == tvariant::one && j > 1 && s.bestres <= last && settled_passes)
      pass1_settled(s, unit, bound);
    else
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
