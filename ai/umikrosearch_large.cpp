// Hex path search of large units: the 7 and Spec variants with their full
// forms, and the step prices of vehicles.
#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include "ai/umikrosearch.h"
#include "ai/umikrosearch_internal.h"
#include "foundation/exception.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_types.h"
#include "world/ugameinit_behaviour.h"
#include "world/umikrodata.h"

namespace ai {

using world::TKQUnit;
using world::TKQVehicle;

namespace {

constexpr const char* kModule = "UMikroSearch";

std::size_t idx7(std::int32_t x, std::int32_t y, std::int32_t f) { return tsearch::at7(x, y, f); }
std::size_t idxSpec(std::int32_t x, std::int32_t y, std::int32_t f, std::int32_t p, bool full) {
  return tsearch::atSpec(x, y, f, p, full);
}

// The goal check of a stored state; true when the state is a goal and is
// stored no further.
inline bool goal_check(tsearch& s, std::uint8_t v, std::int32_t cost, std::int32_t plan) {
  if (v == no_goal) return false;
  if (cost + const5 * v < s.bestres) {
    s.bestres = cost + const5 * v;
    s.beststart = plan;
  }
  return v == 0;
}

bool chassis_ok(std::int32_t p) {
  if (p >= 1 && p <= 2) return true;
  world::consistency_failure("MSearch: Bad chassis", kModule, __LINE__);
  return false;
}

// The movement kind of the chassis state while one Spec step runs.
class MovementOverride {
 public:
  MovementOverride(TKQVehicle* v, int t) : v_(v) {
    if (v_ != nullptr) {
      saved_ = v_->typ_pohybu;
      v_->typ_pohybu = static_cast<std::uint8_t>(t);
    }
  }
  ~MovementOverride() {
    if (v_ != nullptr) v_->typ_pohybu = saved_;
  }
  MovementOverride(const MovementOverride&) = delete;
  MovementOverride& operator=(const MovementOverride&) = delete;

 private:
  TKQVehicle* v_;
  std::uint8_t saved_ = 0;
};

// The direction-free plane of chassis state p (7: any), from the grid's
// start: the normal Spec form reads both chassis states from the first.
template <bool Spec, bool Full>
[[gnu::always_inline]] inline std::size_t free_plane_of(std::int32_t p) {
  if constexpr (Spec) return tsearch::spec_free + (Full ? std::size_t(p - 1) * tsearch::cells : 0);
  return 6 * tsearch::cells;
}

// The cost grid's slot of state (at, chassis, facing); at: tsearch::at(x, y).
template <bool Spec, bool Full>
[[gnu::always_inline]] inline std::size_t state_slot(std::size_t at, std::int32_t chassis, std::int32_t facing) {
  if constexpr (Spec)
    if (facing < 6)
      return at * tsearch::spec_block + std::size_t(chassis - 1) * tsearch::spec_chassis + std::size_t(facing);
  return Spec ? free_plane_of<Spec, Full>(chassis) + at : std::size_t(facing) * tsearch::cells + at;
}

// Writes a stored state's cost at slot i; without facings the
// direction-free slots of the hex take it too.  The normal Spec form
// writes the second plane here as well: a search whose setup stores in
// the normal form and whose passes run the full form then finds both
// chassis states' entries.
template <bool Spec, bool Full>
[[gnu::always_inline]] inline void keep_cost(std::int16_t* grid, std::size_t i, std::size_t at, std::int32_t cost) {
  grid[i] = static_cast<std::int16_t>(cost);
  if constexpr (!Full) {
    if constexpr (Spec) {
      grid[tsearch::spec_free + at] = static_cast<std::int16_t>(cost);
      grid[tsearch::spec_free + tsearch::cells + at] = static_cast<std::int16_t>(cost);
    } else {
      grid[6 * tsearch::cells + at] = static_cast<std::int16_t>(cost);
    }
  }
}

// Storing a reached state whose plan is packed already, without widening
// the reset boxes; at is tsearch::at(x, y).  True when stored.  goals:
// the hex may carry a goal mark (false where it lies outside the box of
// the marks written since the last reset, which all read no_goal).
template <bool Spec, bool Full>
inline bool store_packed(tsearch& s, detail::tpass& L, std::size_t at, std::int32_t x, std::int32_t y, bool now,
                         std::int32_t cost, std::int32_t plan, std::int32_t chassis, std::int32_t facing,
                         bool goals = true) {
  const std::size_t i = state_slot<Spec, Full>(at, chassis, facing);
  std::int16_t* grid = Spec ? s.ms_ : s.m7_;
  if (cost >= grid[i]) return false;
  if (goals && goal_check(s, s.g7_[std::size_t(facing) * tsearch::cells + at], cost, plan)) return false;
  if (!L.append(now, x, y, facing, chassis, plan, cost)) return false;
  keep_cost<Spec, Full>(grid, i, at, cost);
  return true;
}

// The hexes x0..x1, y0..y1 may carry goal marks: they meet the box of the
// marks written since the last reset.
inline bool goals_within(const tsearch& s, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  const tdirtybox& b = s.box_g7_;
  return x1 >= b.x0 && x0 <= b.x1 && y1 >= b.y0 && y0 <= b.y1;
}

// The reset boxes that a state stored with this facing writes into.
template <bool Spec, bool Full>
inline void widen_boxes(tsearch& s, std::int32_t facing, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                        std::int32_t y1) {
  tdirtybox& free_box = Spec ? s.box_msfree_ : s.box_m7free_;
  tdirtybox& facing_box = Spec ? s.box_ms_ : s.box_m7_;
  if (facing == 6 || !Full) {
    free_box.widen(x0, y0);
    free_box.widen(x1, y1);
  }
  if (facing != 6) {
    facing_box.widen(x0, y0);
    facing_box.widen(x1, y1);
  }
}

template <bool Spec, bool Full>
inline void put_packed(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
                       std::int32_t plan, std::int32_t chassis, std::int32_t facing) {
  detail::tpass L(s);
  const bool stored = store_packed<Spec, Full>(s, L, tsearch::at(x, y), x, y, now, cost, plan, chassis, facing);
  L.store(s);
  if (stored) widen_boxes<Spec, Full>(s, facing, x, y, x, y);
}

// Storing a reached state: uloz7, uloz7full, ulozSpec, ulozSpecfull.
template <bool Spec, bool Full>
inline void put(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost, std::int32_t move,
                std::int32_t plan, std::int32_t chassis, std::int32_t facing) {
  if constexpr (Spec) {
    if (!chassis_ok(chassis)) return;
    s.spec_free_apart = Full;
  }
  plan = Full ? detail::pack4(plan, move, world::defml.search_min_plan) : detail::pack7(plan, move);
  put_packed<Spec, Full>(s, x, y, now, cost, plan, chassis, facing);
}

// Taking the next state: vyber7, vyberSpec; apart: the Spec chassis
// states' free entries are kept apart (full forms).
template <bool Spec>
inline bool take_state(const tsearch& s, detail::tpass& L, bool apart, std::int32_t& x, std::int32_t& y,
                       std::int32_t& cost, std::int32_t& plan, std::int32_t& facing, std::int32_t& chassis) {
  tsearchpoz e;
  while (L.take(e)) {
    const std::size_t i = Spec ? idxSpec(e.xpoz, e.ypoz, e.smpoz, e.podvpoz, apart) : idx7(e.xpoz, e.ypoz, e.smpoz);
    if (e.hodnpoz != (Spec ? s.ms_ : s.m7_)[i]) continue;
    x = e.xpoz;
    y = e.ypoz;
    cost = e.hodnpoz;
    plan = e.startpoz;
    facing = e.smpoz;
    chassis = e.podvpoz;
    return true;
  }
  return false;
}

// What the prices of one large unit depend on, taken once per pass.
struct tmover {
  TKQUnit* unit;
  TKQVehicle* veh;
  std::int32_t n;          // nervozita
  bool general;            // behemoth or bulldozer: the prices of cena7 itself
  bool ten;                // size class 4: rear-first moves
  bool forward_only;       // variant 7 of movement kind 4 or a behemoth (detailed mode)
  bool out_of_fuel;
  std::uint8_t block_mask;  // the blocking bits of world::searchmode that stop vehicles
  const world::thexcell* cells;     // the compact grid
  const world::thexclass* classes;
  const std::uint16_t* stays;
  explicit tmover(TKQUnit& u)
      : unit(&u), veh(world::as_vehicle(&u)), n(u.nervozita), block_mask(3 & world::searchmode),
        cells(world::hexcells), classes(world::hexclasses), stays(world::hexstays) {
    const bool behemoth = veh != nullptr && veh->typ_vozidla == world::typvozidla_behemoth;
    general = behemoth || world::search_buldozer;
    ten = u.velikost == 4;
    forward_only = veh != nullptr && (veh->typ_pohybu == world::movement_Foot || behemoth);
    out_of_fuel = veh != nullptr && veh->out_of_fuel;
  }
};

detail::tinnerrows inner_rows7;

// The price of entering hex c, (tx, ty), whose ground costs a: a, plus what
// stands there, or price_blocked; n: the unit's nervousness.
[[gnu::always_inline]] inline std::int32_t with_obstruction(const tmover& mv, const world::thexcell& c, std::int32_t a,
                                                            std::int32_t n, std::int32_t tx, std::int32_t ty) {
  std::int32_t z;
  if (c.okolni != 0)
    z = zavazeji7(*mv.unit, tx, ty);
  else if (c.jedn == nullptr)
    return a;
  else
    z = c.jedn->zavazeni;
  const std::int32_t price = detail::obstruction_price(z, n);
  return price == price_blocked ? price_blocked : a + price;
}

// cena7 of a unit of movement kind t: the price of moving from (x, y) in
// direction k (6: of staying).  Wheeled, tracked and the other ordinary
// vehicles are priced here from the compact grid; the rest by cena7.
// OnMap: (x, y) and its neighbours are known to lie on the map.
template <bool OnMap = false>
inline std::int32_t price7(const tmover& mv, int t, std::int32_t x, std::int32_t y, int k) {
  if (mv.general || t == world::movement_Hover || t > 9) return cena7(*mv.unit, x, y, k);
  const std::int32_t tx = x + world::dxh[k], ty = y + world::dyh[k];
  if constexpr (!OnMap)
    if (world::invalid_hex(x, y) || world::invalid_hex(tx, ty)) return 0;
  const std::size_t cell = std::size_t(ty) * world::kMapGridRowWidth + std::size_t(tx);
  const world::thexcell& c = mv.cells[cell];
  if ((c.blokovano & mv.block_mask) != 0 || c.unreachable != 0) return 0;
  const std::uint16_t cls = k == 6 ? mv.stays[cell] : mv.classes[cell].terenproauta[std::size_t(k)];
  if (cls > world::kVehicleBlocked) return 0;
  const std::int32_t a = world::tab_narocnost_pro_auta[std::size_t(t)][cls];
  if (a == 0) return 0;
  return with_obstruction(mv, c, a, mv.n, tx, ty);
}

// cena10 with the prices of price7.
inline std::int32_t price10(const tmover& mv, int t, std::int32_t x, std::int32_t y, int m, int k, int s) {
  const std::int32_t bx = x - world::dxh[s], by = y - world::dyh[s];
  std::int32_t r1, r2;
  if (m >= world::act_forward_left && m <= world::act_forward_right) {
    r1 = price7(mv, t, x, y, k);
    r2 = price7(mv, t, bx, by, s);
  } else {
    r1 = price7(mv, t, bx, by, k);
    r2 = price7(mv, t, x, y, (s + 3) % 6);
  }
  if (r1 <= 0) return r1;
  if (r2 <= 0) return r2;
  return (r1 + r2) / 2;
}

// price7 of a move of an ordinary vehicle (no cena7 of its own) into the
// hex (tx, ty) whose compact grid cell is c and whose class for the move's
// direction is cls; tab: the unit's row of world::tab_narocnost_pro_auta.
[[gnu::always_inline]] inline std::int32_t full_cell_price(const tmover& mv, const world::thexcell& c,
                                                           std::uint16_t cls, const std::uint16_t* tab,
                                                           std::uint8_t block_mask, std::int32_t n, std::int32_t tx,
                                                           std::int32_t ty) {
  if ((c.blokovano & block_mask) != 0 || c.unreachable != 0) return 0;
  if (cls > world::kVehicleBlocked) return 0;
  const std::int32_t a = tab[cls];
  if (a == 0) return 0;
  return with_obstruction(mv, c, a, n, tx, ty);
}

// The same for a move in direction k (0..5) from a hex whose neighbours lie
// on the map: hex, the world's hex index of the hex reached.
inline std::int32_t price7_near(const tmover& mv, const std::uint16_t* tab, std::uint8_t block_mask, std::int32_t n,
                                std::size_t hex, int k, std::int32_t tx, std::int32_t ty) {
  return full_cell_price(mv, mv.cells[hex], mv.classes[hex].terenproauta[std::size_t(k)], tab, block_mask, n, tx, ty);
}

// The bits of a compact grid cell's eight bytes from blokovano on that send
// a price to its full rule: the blocking bits, unreachable and okolni.
static_assert(world::kStayNeedsCell > world::kVehicleBlocked);
static_assert(offsetof(world::thexcell, blokovano) == 8 && offsetof(world::thexcell, unreachable) == 9 &&
              offsetof(world::thexcell, okolni) == 13);
constexpr std::uint64_t slow_cell_bits(std::uint8_t block_mask) {
  return std::uint64_t(block_mask) | std::uint64_t(0xFF) << 8 | std::uint64_t(0xFF) << 40;
}

// Whether a cell has blocking bits of the unit's mask, an unreachable mark
// or okolni (slow: slow_cell_bits): then only the full rule prices it.
[[gnu::always_inline]] inline bool needs_full_rule(const world::thexcell& c, std::uint64_t slow) {
  std::uint64_t bits;
  std::memcpy(&bits, &c.blokovano, 8);
  return (bits & slow) != 0;
}

// The price of a cell that needs no full rule: its class's price from tab,
// with the obstruction of the unit standing there.
[[gnu::always_inline]] inline std::int32_t plain_cell_price(const world::thexcell& c, std::uint16_t cls,
                                                            const std::uint16_t* tab, std::int32_t n) {
  if (cls > world::kVehicleBlocked) return 0;
  const std::int32_t a = tab[cls];
  if (a == 0) return 0;
  const TKQUnit* const u = c.jedn;
  if (u == nullptr) return a;
  const std::int32_t price = detail::obstruction_price(u->zavazeni, n);
  return price == price_blocked ? price_blocked : a + price;
}

// price7_near with the cell and class entries of the hex reached given; a
// cell without blocking bits, unreachable mark or okolni is priced from its
// class and the unit standing there alone.  slow: slow_cell_bits.
[[gnu::always_inline]] inline std::int32_t price7_cell(const tmover& mv, const world::thexcell& c,
                                                       const world::thexclass& cl, const std::uint16_t* tab,
                                                       std::uint64_t slow, std::uint8_t block_mask, std::int32_t n,
                                                       int k, std::int32_t tx, std::int32_t ty) {
  const std::uint16_t cls = cl.terenproauta[std::size_t(k)];
  if (!needs_full_rule(c, slow)) [[likely]] return plain_cell_price(c, cls, tab, n);
  return full_cell_price(mv, c, cls, tab, block_mask, n, tx, ty);
}

// The grid offset (tsearch::at) of the neighbour in direction k.
constexpr std::ptrdiff_t kDirOff[7] = {
    world::dxh[0] * 400 + world::dyh[0], world::dxh[1] * 400 + world::dyh[1], world::dxh[2] * 400 + world::dyh[2],
    world::dxh[3] * 400 + world::dyh[3], world::dxh[4] * 400 + world::dyh[4], world::dxh[5] * 400 + world::dyh[5],
    0};

// The moves of a detailed expansion from a state of facing sm (0..6), in
// the order the search tries them (world::cinnosti[1..6]): the move, its
// direction k (sm + world::smercinnosti[m], mod 6), the facing it leaves,
// its price rule and the hex it reaches, also as a grid offset; rdx, rdy,
// roff: the hex a size-4 unit's rear-first backward move reaches.
// pre, cell, mark: the offsets from the expanded hex's entries of the
// pre-check's entry (facing k of the hex reached), of the reached state's
// cost entry and of its goal mark.
struct tmovestep {
  std::int8_t m, k, facing;
  std::int8_t back;  // 1: a backward move, priced double
  std::int8_t turn;  // 10 for the moves that turn
  std::int8_t dx, dy, rdx, rdy;
  std::ptrdiff_t off, roff;
  std::ptrdiff_t pre, cell, mark;
  std::ptrdiff_t hex;  // the offset of the hex reached in the world's hex arrays
};
struct tmovetable {
  tmovestep at[7][6];
};
inline constexpr int kMoveOrder[6] = {2, 1, 3, 5, 4, 6};  // world::cinnosti[1..6]
inline constexpr int kMoveTurn[7] = {0, 5, 0, 1, 2, 3, 4};  // world::smercinnosti[0..6]
constexpr tmovetable make_moves(bool spec) {
  constexpr std::ptrdiff_t cells = std::ptrdiff_t(tsearch::cells);
  const std::ptrdiff_t hstride = spec ? std::ptrdiff_t(tsearch::spec_block) : 1;
  const std::ptrdiff_t fstride = spec ? 1 : cells;
  tmovetable t{};
  for (int sm = 0; sm <= 6; ++sm)
    for (int i = 0; i < 6; ++i) {
      const int m = kMoveOrder[i];
      const int k = (sm + kMoveTurn[m]) % 6;
      const bool back = m >= world::act_back_right;
      tmovestep& e = t.at[sm][i];
      e.m = std::int8_t(m);
      e.k = std::int8_t(k);
      e.facing = std::int8_t(back ? (k + 3) % 6 : k);
      e.back = back ? 1 : 0;
      e.turn = m != world::act_forward && m != world::act_back ? 10 : 0;
      e.dx = world::dxh[std::size_t(k)];
      e.dy = world::dyh[std::size_t(k)];
      e.off = kDirOff[k];
      e.rdx = std::int8_t(-world::dxh[std::size_t(sm)]);
      e.rdy = std::int8_t(-world::dyh[std::size_t(sm)]);
      e.roff = -kDirOff[sm];
      e.pre = k * fstride + e.off * hstride;
      e.cell = e.facing * fstride + e.off * hstride;
      e.mark = e.facing * cells + e.off;
      e.hex = std::ptrdiff_t(e.dy) * world::kMapGridRowWidth + e.dx;
    }
  return t;
}
inline constexpr tmovetable kMoves = make_moves(false);
inline constexpr tmovetable kMovesSpec = make_moves(true);

// The plane's entries of the six neighbours of (x, y) in the step order
// (base: tsearch::at(x, y)); a neighbour outside the grid reads as the
// lowest value.  inner: all of them lie in the grid (detail::grid_inner).
inline void load_neighbours(const std::int16_t* plane, std::size_t base, std::int32_t x, std::int32_t y, bool inner,
                            std::int32_t (&v)[6]) {
  const std::int16_t* c = plane + base;
  if (inner) {
    for (int i = 0; i < 6; ++i) v[i] = c[detail::kFreeOff[i]];
    return;
  }
  for (int i = 0; i < 6; ++i)
    v[i] = tsearch::in_grid(x + detail::kFreeDx[i], y + detail::kFreeDy[i]) ? c[detail::kFreeOff[i]] : INT32_MIN;
}

// The neighbours whose entry lies above limit, bit i for neighbour i.
inline unsigned neighbours_above(const std::int32_t (&v)[6], std::int32_t limit) {
  return unsigned(limit < v[0]) | unsigned(limit < v[1]) << 1 | unsigned(limit < v[2]) << 2 |
         unsigned(limit < v[3]) << 3 | unsigned(limit < v[4]) << 4 | unsigned(limit < v[5]) << 5;
}

// The plane's entries round a hex c of the grid's inner part as one
// vector, lanes -401, -400, +400, +401, -1, 0, +1, +2 (the step order's
// neighbours 1, 5, 2, 4, 0, the hex itself, 3 and a spare).
inline __m128i load_round(const std::int16_t* c) {
  std::int32_t a, b;
  std::int64_t m;
  std::memcpy(&a, c - 401, 4);
  std::memcpy(&b, c + 400, 4);
  std::memcpy(&m, c - 1, 8);
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b)), _mm_cvtsi64_si128(m));
}

// Lane bits of load_round's vector to neighbour bits of the step order.
struct tlanebits {
  std::uint8_t at[256];
};
constexpr tlanebits make_lanebits() {
  constexpr int kStepOfLane[8] = {1, 5, 2, 4, 0, -1, 3, -1};
  tlanebits t{};
  for (int m = 0; m < 256; ++m) {
    unsigned r = 0;
    for (int l = 0; l < 8; ++l)
      if ((m >> l & 1) != 0 && kStepOfLane[l] >= 0) r |= 1u << kStepOfLane[l];
    t.at[m] = std::uint8_t(r);
  }
  return t;
}
inline constexpr tlanebits kLaneBits = make_lanebits();

// The neighbours whose entry in load_round's vector lies above limit, bit
// i for neighbour i of the step order.
inline unsigned round_above(__m128i v, std::int32_t limit) {
  const __m128i gt = _mm_cmpgt_epi16(v, _mm_set1_epi16(static_cast<std::int16_t>(std::min<std::int32_t>(limit, 32767))));
  return kLaneBits.at[unsigned(_mm_movemask_epi8(_mm_packs_epi16(gt, gt))) & 255u];
}

// Both reset boxes widened by (x, y) and its neighbours, kept in the grid.
template <bool Spec>
inline void widen_round(tsearch& s, std::int32_t x, std::int32_t y) {
  const std::int32_t x0 = std::max(x - 1, 0), y0 = std::max(y - 1, 0);
  const std::int32_t x1 = std::min(x + 1, 520), y1 = std::min(y + 1, 399);
  // widen(x0, y0) and widen(x1, y1) as minima and maxima, without branches.
  for (tdirtybox* box : {Spec ? &s.box_msfree_ : &s.box_m7free_, Spec ? &s.box_ms_ : &s.box_m7_}) {
    box->x0 = std::min(box->x0, x0);
    box->y0 = std::min(box->y0, y0);
    box->x1 = std::max(box->x1, x1);
    box->y1 = std::max(box->y1, y1);
  }
}

// A detailed expansion of the state (x, y, sm, p) of movement kind t: the
// six moves of the facing (forward only: straight ahead and the turns on
// the spot; without fuel none backwards), then the chassis switch (Spec).
// The states it stores all lie within the box round (x, y); the chassis
// state p came from a stored state and is valid.  step: the packing of
// one move into the plan.
template <bool Spec, bool Full>
[[gnu::always_inline]] inline void expand_detailed(tsearch& s, detail::tpass& L, const tmover& mv, const detail::testimate& est,
                                       std::int32_t max, std::int32_t x, std::int32_t y, std::int32_t cost,
                                       std::int32_t plan, std::int32_t sm, std::int32_t p, int t,
                                       std::int32_t step) {
  constexpr std::size_t cells = tsearch::cells;
  // Local copies of the list ends and of what the loop reads of the unit
  // and the estimate: the entries' byte stores could otherwise change them.
  detail::tpass l = L;
  const detail::testimate e = est;
  const bool ten = mv.ten;
  const bool near = !mv.general && t != world::movement_Hover && t <= 9;
  const std::uint16_t* const tab = near ? world::tab_narocnost_pro_auta[std::size_t(t)].data() : nullptr;
  const std::uint8_t block_mask = mv.block_mask;
  const std::int32_t n = mv.n;
  const std::size_t home = std::size_t(y) * world::kMapGridRowWidth + std::size_t(x);
  const bool forward_only = !Spec && mv.forward_only;
  // The moves are ordered straight ahead first, backwards last.
  const int count = forward_only ? 1 : mv.out_of_fuel ? 3 : 6;
  const std::size_t base = tsearch::at(x, y);
  const bool on_map = detail::neighbours_on_map(x, y);
  const bool fast = on_map && near;
  const bool goals = goals_within(s, x - 1, y - 1, x + 1, y + 1);
  // Facing f of chassis p of the hex at offset off: planes[off * hstride +
  // f * fstride] (Spec: the hex's block, 7: plane f).
  std::int16_t* const planes =
      Spec ? s.ms_ + base * tsearch::spec_block + std::size_t(p - 1) * tsearch::spec_chassis : s.m7_ + base;
  constexpr std::ptrdiff_t hstride = Spec ? std::ptrdiff_t(tsearch::spec_block) : 1;
  constexpr std::size_t fstride = Spec ? 1 : cells;
  const std::uint8_t* const marks = s.g7_ + base;
  const tmovestep* const moves = (Spec ? kMovesSpec : kMoves).at[sm];
  bool stored = false;
  for (int i = 0; i < count; ++i) {
    const tmovestep& mo = moves[i];
    std::int32_t nx, ny, h;
    std::ptrdiff_t off, cell_off, mark_off;
    if (ten && mo.back) {
      nx = x + mo.rdx;  // rear first, one hex back along the axis
      ny = y + mo.rdy;
      if (!on_map && !tsearch::in_grid(nx, ny)) continue;
      off = mo.roff;
      cell_off = std::ptrdiff_t(mo.facing) * std::ptrdiff_t(fstride) + off * hstride;
      mark_off = std::ptrdiff_t(mo.facing) * std::ptrdiff_t(cells) + off;
      h = price10(mv, t, x, y, mo.m, mo.k, sm);
    } else {
      nx = x + mo.dx;
      ny = y + mo.dy;
      if (!on_map && !tsearch::in_grid(nx, ny)) continue;
      off = mo.off;
      cell_off = mo.cell;
      mark_off = mo.mark;
      if constexpr (!Full)
        if (planes[mo.pre] < cost + 25) continue;
      h = fast     ? price7_near(mv, tab, block_mask, n, std::size_t(std::ptrdiff_t(home) + mo.hex), mo.k, nx, ny)
          : on_map ? price7<true>(mv, t, x, y, mo.k)
                   : price7(mv, t, x, y, mo.k);
    }
    if (h <= 0) continue;
    const std::int32_t g = cost + (h << mo.back) + mo.turn;
    std::int16_t* const cell = planes + cell_off;
    if (g >= *cell) continue;
    const std::int32_t packed = plan + mo.m * step;
    if (goals && goal_check(s, marks[mark_off], g, packed)) continue;
    if (!l.append(g + e(nx, ny) <= max, nx, ny, mo.facing, p, packed, g)) continue;
    *cell = static_cast<std::int16_t>(g);
    if constexpr (!Full) {
      (Spec ? s.ms_ : s.m7_)[free_plane_of<Spec, Full>(1) + std::size_t(std::ptrdiff_t(base) + off)] =
          static_cast<std::int16_t>(g);
    }
    stored = true;
  }

  if (forward_only) {
    const std::int32_t h = on_map ? price7<true>(mv, t, x, y, 6) : price7(mv, t, x, y, 6);
    if (h > 0) {
      const std::int32_t f = cost + h + e(x, y);
      stored |= store_packed<Spec, Full>(s, l, base, x, y, f <= max, cost + h, plan + world::act_left * step, p,
                                         (sm + 5) % 6, goals);
      stored |= store_packed<Spec, Full>(s, l, base, x, y, f <= max, cost + h, plan + world::act_right * step, p,
                                         (sm + 1) % 6, goals);
    }
  }

  if constexpr (Spec) {
    const std::int32_t f = cost + 30 + e(x, y);
    stored |= store_packed<Spec, Full>(s, l, base, x, y, f <= max, cost + 30, plan + world::act_change_tracks * step,
                                       3 - p, sm, goals);
  }
  L = l;
  if (stored) widen_round<Spec>(s, x, y);
}

template <bool Spec, bool Full>
[[gnu::always_inline]] inline bool krok_large(tsearch& s, detail::tpass& L, const tmover& mv,
                                              const detail::testimate& est, std::int32_t max) {
  if (++L.steps > (Spec ? max_krokuSpec : max_kroku7)) {
    s.expired = true;
    return false;
  }
  L.mem = std::max(L.mem, L.front - L.back + maxsearch - 1);
  std::int32_t x, y, cost, plan, sm, p;
  if (!take_state<Spec>(s, L, Full, x, y, cost, plan, sm, p)) return false;
  if constexpr (!Spec) p = 0;
  // The entry taken next is known now: ask for its cost entry and the
  // cells its leave price reads while this state is expanded.
  if (const tsearchpoz* n = L.next()) {
    __builtin_prefetch((Spec ? s.ms_ : s.m7_) + (Spec ? idxSpec(n->xpoz, n->ypoz, n->smpoz, n->podvpoz, Full)
                                                       : idx7(n->xpoz, n->ypoz, n->smpoz)));
    const std::size_t cell = std::size_t(n->ypoz) * world::kMapGridRowWidth + std::size_t(n->xpoz);
    __builtin_prefetch(mv.cells + cell);
    __builtin_prefetch(mv.stays + cell);
  }
  const bool detailed = plan < s.maxstep;
  const int t = mv.veh == nullptr ? 0 : Spec ? std::uint8_t(detailed ? p + 4 : 6) : mv.veh->typ_pohybu;
  MovementOverride chassis_kind(Spec && mv.general ? mv.veh : nullptr, t);

  // The direction-free plane of this state.
  const std::size_t plane = free_plane_of<Spec, Full>(p);
  // Packing is linear in the move: plan + move x step.
  const std::int32_t step =
      (Full ? detail::pack4(plan, 1, world::defml.search_min_plan) : detail::pack7(plan, 1)) - plan;

  if (!detailed) {
    // Direction-free: every move leaves (x, y) at the same price, priced
    // once a neighbour passes the pre-check (cost + 25 below its grid
    // entry; the full forms: any neighbour in the grid).  Then a neighbour
    // is stored when its entry lies above both cost + 24 and the new cost,
    // one comparison.
    std::int16_t* const free_plane = (Spec ? s.ms_ : s.m7_) + plane;
    const std::uint8_t* const free_goals = s.g7_ + std::size_t(6) * tsearch::cells;
    const std::size_t base = tsearch::at(x, y);
    const bool inner = detail::grid_inner(x, y);
    // The neighbours' entries, read once for both thresholds; those outside
    // the grid below every threshold.
    __m128i round = _mm_setzero_si128();
    std::int32_t near[6] = {};
    if (inner) [[likely]]
      round = load_round(free_plane + base);
    else
      load_neighbours(free_plane, base, x, y, false, near);
    const auto above_of = [&](std::int32_t limit) {
      return inner ? round_above(round, limit) : neighbours_above(near, limit);
    };
    if (Full ? detail::grid_neighbours(x, y, inner) != 0 : above_of(cost + 24) != 0) {
      const std::int32_t leave = price7(mv, t, x, y, 6);
      if (leave > 0) {
        const std::int32_t g = cost + leave;
        const std::int32_t above = Full ? g : cost + std::max<std::int32_t>(24, leave);
        unsigned better = above_of(above);
        if (better != 0) {
          const bool goals = goals_within(s, x - 1, y - 1, x + 1, y + 1);
          // The list ends in registers while the neighbours are stored: the
          // entries' stores could otherwise be taken to change them.
          tsearchpoz* const buf = L.buf;
          std::int32_t front = L.front, back = L.back;
          const bool akt1 = L.akt1;
          const detail::testimate e6 = est;
          bool stored = false;
          do {
            const int i = __builtin_ctz(better);
            better &= better - 1;
            const std::int32_t nx = x + detail::kFreeDx[i], ny = y + detail::kFreeDy[i];
            const std::size_t at = base + std::size_t(detail::kFreeOff[i]);
            const std::int32_t packed = plan + kMoveOrder[i] * step;
            if (goals) {
              const std::uint8_t v = free_goals[at];
              if (v != no_goal && goal_check(s, v, g, packed)) continue;
            }
            if (front - 1 >= back) {  // full: ruled out by the step limit
              ZARN_ASSERT(false, kModule);
              continue;
            }
            const std::int32_t to_front = (g + e6(nx, ny) <= max) == akt1;
            tsearchpoz* const e = buf + (back - 1 + (front - back) * to_front);
            front += to_front;
            back -= 1 - to_front;
            *e = tsearchpoz{static_cast<std::int16_t>(nx), static_cast<std::int16_t>(ny), 6,
                            static_cast<std::uint8_t>(p), packed, g};
            free_plane[at] = static_cast<std::int16_t>(g);
            stored = true;
            // The newest entries are taken soon: ask for the cells their
            // leave price reads.
            const std::size_t cell = std::size_t(ny) * world::kMapGridRowWidth + std::size_t(nx);
            __builtin_prefetch(mv.cells + cell);
            __builtin_prefetch(mv.stays + cell);
          } while (better != 0);
          L.front = front;
          L.back = back;
          if (stored) {
            auto& box = Spec ? s.box_msfree_ : s.box_m7free_;
            box.widen(x - 1, y - 1);
            box.widen(x + 1, y + 1);
          }
        }
      }
    }
    if constexpr (Spec && Full) {
      const std::int32_t f = cost + 30 + est(x, y);
      if (store_packed<Spec, Full>(s, L, tsearch::at(x, y), x, y, f <= max, cost + 30,
                                   plan + world::act_change_tracks * step, 3 - p, sm))
        widen_boxes<Spec, Full>(s, sm, x, y, x, y);
    }
    return true;
  }

  expand_detailed<Spec, Full>(s, L, mv, est, max, x, y, cost, plan, sm, p, t, step);
  return true;
}

// A reset box as one vector of 16-bit lanes x0, y0, -x1, -y1, widened by
// a lane-wise minimum.
inline __m128i box_vector(const tdirtybox& b) {
  return _mm_setr_epi16(static_cast<std::int16_t>(b.x0), static_cast<std::int16_t>(b.y0),
                        static_cast<std::int16_t>(-b.x1), static_cast<std::int16_t>(-b.y1), 0, 0, 0, 0);
}
inline tdirtybox box_of(__m128i v) {
  tdirtybox b;
  b.x0 = static_cast<std::int16_t>(_mm_extract_epi16(v, 0));
  b.y0 = static_cast<std::int16_t>(_mm_extract_epi16(v, 1));
  b.x1 = -static_cast<std::int16_t>(_mm_extract_epi16(v, 2));
  b.y1 = -static_cast<std::int16_t>(_mm_extract_epi16(v, 3));
  return b;
}
// The box widened by (x - 1, y - 1) and (x + 1, y + 1).
inline __m128i box_widen_round(__m128i box, std::int32_t x, std::int32_t y) {
  const __m128i p = _mm_shuffle_epi32(
      _mm_cvtsi32_si128(static_cast<std::int32_t>((static_cast<std::uint32_t>(x) & 0xFFFFu) |
                                                  static_cast<std::uint32_t>(y) << 16)),
      0);
  const __m128i q = _mm_mullo_epi16(_mm_add_epi16(p, _mm_setr_epi16(-1, -1, 1, 1, 0, 0, 0, 0)),
                                    _mm_setr_epi16(1, 1, -1, -1, 0, 0, 0, 0));
  return _mm_min_epi16(box, q);
}

// An open list entry written as two words: the position with facing and
// chassis state, then plan and cost.
static_assert(sizeof(tsearchpoz) == 16 && offsetof(tsearchpoz, ypoz) == 2 && offsetof(tsearchpoz, smpoz) == 4 &&
              offsetof(tsearchpoz, podvpoz) == 5 && offsetof(tsearchpoz, startpoz) == 8 &&
              offsetof(tsearchpoz, hodnpoz) == 12);
inline std::uint64_t entry_position(std::int32_t x, std::int32_t y, std::int32_t facing, std::int32_t chassis) {
  return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(x))) |
         (static_cast<std::uint64_t>(static_cast<std::uint16_t>(y)) << 16) |
         (static_cast<std::uint64_t>(static_cast<std::uint8_t>(facing)) << 32) |
         (static_cast<std::uint64_t>(static_cast<std::uint8_t>(chassis)) << 40);
}
inline __m128i entry_vector(std::uint64_t position, std::int32_t plan, std::int32_t cost) {
  const std::uint64_t rest =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(plan)) |
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(cost)) << 32;
  return _mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<std::int64_t>(position)),
                            _mm_cvtsi64_si128(static_cast<std::int64_t>(rest)));
}
inline void put_entry(tsearchpoz* e, std::uint64_t position, std::int32_t plan, std::int32_t cost) {
  // One 16-byte store: the take that soon reads the entry whole then gets
  // it forwarded from the store, which two 8-byte halves would not allow.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(e), entry_vector(position, plan, cost));
}
// The position word's change to the neighbour i of the step order (which
// lies in the grid, so that no lane borrows from the next).
constexpr std::int64_t kFreePosOff[6] = {
    detail::kFreeDx[0] + detail::kFreeDy[0] * 65536, detail::kFreeDx[1] + detail::kFreeDy[1] * 65536,
    detail::kFreeDx[2] + detail::kFreeDy[2] * 65536, detail::kFreeDx[3] + detail::kFreeDy[3] * 65536,
    detail::kFreeDx[4] + detail::kFreeDy[4] * 65536, detail::kFreeDx[5] + detail::kFreeDy[5] * 65536};
// The same as an entry's change: the position word's, the other word's none.
struct alignas(16) tposvec {
  std::int64_t at[6][2];
  __m128i operator[](int i) const { return _mm_load_si128(reinterpret_cast<const __m128i*>(at[i])); }
};
inline constexpr tposvec kFreePosVec = {{{kFreePosOff[0], 0}, {kFreePosOff[1], 0}, {kFreePosOff[2], 0},
                                         {kFreePosOff[3], 0}, {kFreePosOff[4], 0}, {kFreePosOff[5], 0}}};

// The estimate max(dx, dy, 0) - min(dx, dy, 0) times w of the hexes
// (dx0, dy0) + (kdx, kdy) lane by lane, relative to the target; exact
// where every lane's distance times w fits 16 bits (estimates16_exact).
[[gnu::always_inline]] inline __m128i estimates16(__m128i kdx, __m128i kdy, std::int32_t dx0, std::int32_t dy0,
                                                  __m128i w) {
  const __m128i dx = _mm_add_epi16(_mm_set1_epi16(static_cast<std::int16_t>(dx0)), kdx);
  const __m128i dy = _mm_add_epi16(_mm_set1_epi16(static_cast<std::int16_t>(dy0)), kdy);
  const __m128i z = _mm_setzero_si128();
  const __m128i hi = _mm_max_epi16(_mm_max_epi16(dx, dy), z);
  const __m128i lo = _mm_min_epi16(_mm_min_epi16(dx, dy), z);
  return _mm_mullo_epi16(_mm_sub_epi16(hi, lo), w);
}
// The lane offsets estimates16 is given: the step order's neighbours
// (detail::kFreeDx, kFreeDy) and the directions 0..6 (world::dxh, dyh).
alignas(16) constexpr std::int16_t kFreeLaneDx[8] = {0, -1, 1, 0, 1, -1, 0, 0};
alignas(16) constexpr std::int16_t kFreeLaneDy[8] = {-1, -1, 0, 1, 1, 0, 0, 0};
alignas(16) constexpr std::int16_t kDirLaneDx[8] = {0, 1, 1, 0, -1, -1, 0, 0};
alignas(16) constexpr std::int16_t kDirLaneDy[8] = {-1, 0, 1, 1, 0, -1, 0, 0};
constexpr bool lanes_match() {
  for (int i = 0; i < 6; ++i)
    if (kFreeLaneDx[i] != detail::kFreeDx[i] || kFreeLaneDy[i] != detail::kFreeDy[i]) return false;
  for (int k = 0; k < 7; ++k)
    if (kDirLaneDx[k] != world::dxh[std::size_t(k)] || kDirLaneDy[k] != world::dyh[std::size_t(k)]) return false;
  return true;
}
static_assert(lanes_match());
inline __m128i lanes(const std::int16_t (&v)[8]) { return _mm_load_si128(reinterpret_cast<const __m128i*>(v)); }
// The lanes of est above limit, bit l for lane l.
[[gnu::always_inline]] inline unsigned estimates_above16(__m128i est, std::int32_t limit) {
  const __m128i gt =
      _mm_cmpgt_epi16(est, _mm_set1_epi16(static_cast<std::int16_t>(std::clamp<std::int32_t>(limit, -32768, 32767))));
  return unsigned(_mm_movemask_epi8(_mm_packs_epi16(gt, gt))) & 255u;
}
// Whether estimates16 is exact for every hex of the grid and its border
// (x -1 .. 521, y -1 .. 400) against the target (cx, cy) with weight w:
// the distance is at most the sum of the coordinate spans, and that times
// w fits 16 bits.
inline bool estimates16_exact(std::int32_t cx, std::int32_t cy, std::int32_t w) {
  const std::int64_t sx = std::max<std::int64_t>(std::abs(std::int64_t(cx) + 1), std::abs(521 - std::int64_t(cx)));
  const std::int64_t sy = std::max<std::int64_t>(std::abs(std::int64_t(cy) + 1), std::abs(400 - std::int64_t(cy)));
  return w >= 0 && sx + sy <= 32767 && (sx + sy) * w <= 32767;
}
// One pass of krok_large's steps with the record's and the unit's values
// it reads copied in, so that the stores into the list and the grids cannot
// be taken to change them, and the direction-free expansion specialised:
// Est, the estimate is on with its target near the grid; Akt1, the pass
// takes from the front end.  For units whose direction-free price comes
// from the compact grid (fast_free) and passes that need no movement
// override (not behemoths and bulldozers).
template <bool Spec, bool Full, bool Est, bool Akt1>
struct tpasslarge {
  tsearch& s;
  const tmover& mv;
  const detail::testimate& est;
  const std::int32_t max;
  tsearchpoz* const buf;
  std::int16_t* const grid;
  const std::uint8_t* const free_goals;
  const world::thexcell* const cells;
  const std::uint16_t* const stays;
  const std::uint16_t* const plain_stays;  // world::hexplainstays
  const std::uint16_t* const free_row;  // the direction-free movement kind's row of tab_narocnost_pro_auta
  const std::int32_t n, maxstep, cx, cy, ew, min_plan;
  const std::uint8_t block_mask;
  const std::uint64_t slow_bits;  // slow_cell_bits(block_mask)
  const world::thexclass* const classes;
  const world::tmap* const map;  // nullptr: no hex is valid
  // What the detailed expansions read: the goal marks, the rows of hexes
  // with all neighbours on the map, the moves tried (1, 3 or 6 of the
  // step order), the size-4 rule and, per chassis state p (7: 0), the
  // movement kind and its row of tab_narocnost_pro_auta.
  const std::uint8_t* const marks;
  const detail::tinnerrows& rows;
  const int count;
  const bool ten;
  int kind[3];
  const std::uint16_t* tab[3];
  std::int32_t front, back, steps, mem;
  const bool est16;  // estimates16 is exact for this pass's target
  const __m128i w16;  // the estimate's weight in every lane
  __m128i box;   // the direction-free planes' reset box (box_vector)
  __m128i fbox;  // the facing planes' reset box

  tpasslarge(tsearch& rec, const tmover& m, const detail::testimate& e, std::int32_t bound, int free_t)
      : s(rec), mv(m), est(e), max(bound), buf(rec.buf.data()), grid(Spec ? rec.ms_ : rec.m7_),
        free_goals(rec.g7_ + std::size_t(6) * tsearch::cells), cells(m.cells), stays(m.stays),
        plain_stays(world::hexplainstays),
        free_row(world::tab_narocnost_pro_auta[std::size_t(free_t)].data()), n(m.n),
        maxstep(rec.maxstep), cx(e.cx), cy(e.cy), ew(e.w), min_plan(world::defml.search_min_plan),
        block_mask(m.block_mask), slow_bits(slow_cell_bits(m.block_mask)), classes(m.classes), map(world::map), marks(rec.g7_), rows(inner_rows7),
        count(!Spec && m.forward_only ? 1 : m.out_of_fuel ? 3 : 6), ten(m.ten), front(rec.buf1), back(rec.buf2),
        steps(rec.testkroky), mem(rec.testmem), est16(Est && estimates16_exact(e.cx, e.cy, e.w)),
        w16(_mm_set1_epi16(static_cast<std::int16_t>(e.w))), box(box_vector(Spec ? rec.box_msfree_ : rec.box_m7free_)),
        fbox(box_vector(Spec ? rec.box_ms_ : rec.box_m7_)) {
    for (int p = 0; p < 3; ++p) {
      kind[p] = m.veh == nullptr ? 0 : Spec ? p + 4 : m.veh->typ_pohybu;
      tab[p] = world::tab_narocnost_pro_auta[std::size_t(kind[p])].data();
    }
  }

  void store() {
    s.buf1 = front;
    s.buf2 = back;
    s.testkroky = steps;
    s.testmem = mem;
    (Spec ? s.box_msfree_ : s.box_m7free_) = box_of(box);
    (Spec ? s.box_ms_ : s.box_m7_) = box_of(fbox);
  }

  // The next free slot of the front end (to_front 1) or of the back end
  // (0), taken; the ends are moved by arithmetic, not by a branch.
  [[gnu::always_inline]] tsearchpoz* claim(std::int32_t to_front) {
    tsearchpoz* const e = buf + (back - 1 + (front - back) * to_front);
    front += to_front;
    back -= 1 - to_front;
    return e;
  }

  // detail::tpass::append on the pass's ends.
  [[gnu::always_inline]] bool append(bool now, std::int32_t x, std::int32_t y, std::int32_t facing,
                                     std::int32_t chassis, std::int32_t plan, std::int32_t cost) {
    if (front - 1 >= back) [[unlikely]] {  // full: ruled out by the step limit
      ZARN_ASSERT(false, kModule);
      return false;
    }
    put_entry(claim(now == Akt1), entry_position(x, y, facing, chassis), plan, cost);
    return true;
  }

  // store_packed on the pass's ends; at: tsearch::at(x, y).
  [[gnu::always_inline]] bool store_state(std::size_t at, std::int32_t x, std::int32_t y, bool now,
                                          std::int32_t cost, std::int32_t plan, std::int32_t chassis,
                                          std::int32_t facing, bool goals) {
    const std::size_t i = state_slot<Spec, Full>(at, chassis, facing);
    if (cost >= grid[i]) return false;
    if (goals && goal_check(s, marks[std::size_t(facing) * tsearch::cells + at], cost, plan)) return false;
    if (!append(now, x, y, facing, chassis, plan, cost)) return false;
    keep_cost<Spec, Full>(grid, i, at, cost);
    return true;
  }

  // Both reset boxes widened by (x, y) and its neighbours, kept in the grid.
  [[gnu::always_inline]] void widen_both_round(std::int32_t x, std::int32_t y) {
    const __m128i p = _mm_shuffle_epi32(
        _mm_cvtsi32_si128(static_cast<std::int32_t>((static_cast<std::uint32_t>(x) & 0xFFFFu) |
                                                    static_cast<std::uint32_t>(y) << 16)),
        0);
    const __m128i q = _mm_max_epi16(_mm_mullo_epi16(_mm_add_epi16(p, _mm_setr_epi16(-1, -1, 1, 1, 0, 0, 0, 0)),
                                                    _mm_setr_epi16(1, 1, -1, -1, 0, 0, 0, 0)),
                                    _mm_setr_epi16(0, 0, -520, -399, -32768, -32768, -32768, -32768));
    box = _mm_min_epi16(box, q);
    fbox = _mm_min_epi16(fbox, q);
  }

  // What one detailed expansion's moves share.
  struct tdetailed {
    std::int32_t x, y, cost, plan, p, step;
    std::int32_t limit;  // the pre-check's: cost + 25
    std::size_t base;
    const world::thexcell* cell;  // the compact grid's entries of (x, y)
    const world::thexclass* cls;
    std::int16_t* planes;  // facing f of chassis p of the hex at offset off: planes[off * hstride + f * fstride]
    std::int16_t* free;    // the direction-free plane's entry of (x, y)
    const std::uint8_t* marks;
    const std::uint16_t* tab;
    int t;
    bool on_map, goals, stored;
    // With est16: the estimates of the neighbours in directions 0..5 and
    // of (x, y) itself, lane 6.
    alignas(16) std::int16_t est[8];
  };

  // The estimate of (nx, ny), the hex in direction lane (6: none) of the
  // expanded state's hex.
  [[gnu::always_inline]] std::int32_t estimate_at(const tdetailed& d, int lane, std::int32_t nx,
                                                  std::int32_t ny) const {
    if constexpr (!Est) return 0;
    return est16 ? d.est[lane] : estimate(nx, ny);
  }

  // Move I of a detailed expansion at facing SM (expand_detailed's loop body).
  template <int SM, int I>
  [[gnu::always_inline]] void detailed_move(tdetailed& d) {
    constexpr std::size_t cells_ = tsearch::cells;
    constexpr std::ptrdiff_t hstride = Spec ? std::ptrdiff_t(tsearch::spec_block) : 1;
    constexpr std::ptrdiff_t fstride = Spec ? 1 : std::ptrdiff_t(cells_);
    constexpr const tmovestep& mo = (Spec ? kMovesSpec : kMoves).at[SM][I];
    if constexpr (I > 0)
      if (I >= count) return;
    std::int32_t nx, ny, h;
    std::ptrdiff_t off, cell_off, mark_off;
    if (mo.back && ten) {
      nx = d.x + mo.rdx;  // rear first, one hex back along the axis
      ny = d.y + mo.rdy;
      if (!d.on_map && !tsearch::in_grid(nx, ny)) return;
      off = mo.roff;
      cell_off = std::ptrdiff_t(mo.facing) * fstride + off * hstride;
      mark_off = std::ptrdiff_t(mo.facing) * std::ptrdiff_t(cells_) + off;
      h = price10(mv, d.t, d.x, d.y, mo.m, mo.k, SM);
    } else {
      nx = d.x + mo.dx;
      ny = d.y + mo.dy;
      if (!d.on_map && !tsearch::in_grid(nx, ny)) return;
      off = mo.off;
      cell_off = mo.cell;
      mark_off = mo.mark;
      if constexpr (!Full)
        if (d.planes[mo.pre] < d.limit) return;
      h = d.on_map ? price7_cell(mv, d.cell[mo.hex], d.cls[mo.hex], d.tab, slow_bits, block_mask, n, mo.k, nx, ny)
                   : price7(mv, d.t, d.x, d.y, mo.k);
    }
    if (h <= 0) return;
    const std::int32_t g = d.cost + (h << mo.back) + mo.turn;
    std::int16_t* const cell = d.planes + cell_off;
    if (g >= *cell) return;
    const std::int32_t packed = d.plan + mo.m * d.step;
    if (d.goals && goal_check(s, d.marks[mark_off], g, packed)) return;
    constexpr int lane = SM == 6 ? 6 : (SM + 3) % 6;  // the rear-first move's hex
    if (!append(g + estimate_at(d, mo.back && ten ? lane : mo.k, nx, ny) <= max, nx, ny, mo.facing, d.p, packed, g))
      return;
    *cell = static_cast<std::int16_t>(g);
    if constexpr (!Full) {
      d.free[off] = static_cast<std::int16_t>(g);
    }
    d.stored = true;
  }

  // expand_detailed of the state (x, y, SM, p) on the pass's ends and boxes,
  // its moves' values constants.
  template <int SM>
  [[gnu::always_inline]] void expand_detailed_at(std::int32_t x, std::int32_t y, std::int32_t cost, std::int32_t plan,
                                            std::int32_t p, std::int32_t step) {
    tdetailed d;
    d.x = x;
    d.y = y;
    d.cost = cost;
    d.plan = plan;
    d.p = p;
    d.step = step;
    d.base = tsearch::at(x, y);
    const std::size_t home = std::size_t(y) * world::kMapGridRowWidth + std::size_t(x);
    d.cell = cells + home;
    d.cls = classes + home;
    d.planes = Spec ? grid + d.base * tsearch::spec_block + std::size_t(p - 1) * tsearch::spec_chassis
                    : grid + d.base;
    d.free = grid + free_plane_of<Spec, Full>(1) + d.base;
    d.marks = marks + d.base;
    d.tab = tab[p];
    d.t = kind[p];
    d.on_map = rows.contains_grid(x, y);
    d.goals = goals_within(s, x - 1, y - 1, x + 1, y + 1);
    d.stored = false;
    if constexpr (Est)
      if (est16)
        _mm_store_si128(reinterpret_cast<__m128i*>(d.est),
                        estimates16(lanes(kDirLaneDx), lanes(kDirLaneDy), x - cx, y - cy, w16));
    d.limit = cost + 25;
    detailed_move<SM, 0>(d);
    detailed_move<SM, 1>(d);
    detailed_move<SM, 2>(d);
    detailed_move<SM, 3>(d);
    detailed_move<SM, 4>(d);
    detailed_move<SM, 5>(d);
    bool stored = d.stored;
    if (!Spec && mv.forward_only) {
      const std::int32_t h = d.on_map ? price7<true>(mv, d.t, x, y, 6) : price7(mv, d.t, x, y, 6);
      if (h > 0) {
        const bool now = cost + h + estimate_at(d, 6, x, y) <= max;
        stored |= store_state(d.base, x, y, now, cost + h, plan + world::act_left * step, p, (SM + 5) % 6, d.goals);
        stored |= store_state(d.base, x, y, now, cost + h, plan + world::act_right * step, p, (SM + 1) % 6, d.goals);
      }
    }
    if constexpr (Spec) {
      const bool now = cost + 30 + estimate_at(d, 6, x, y) <= max;
      stored |= store_state(d.base, x, y, now, cost + 30, plan + world::act_change_tracks * step, 3 - p, SM, d.goals);
    }
    if (stored) widen_both_round(x, y);
  }

  // The hex distance max(|dx|, |dy|, |dx - dy|) as max(dx, dy, 0) -
  // min(dx, dy, 0), times the weight.
  std::int32_t estimate(std::int32_t x, std::int32_t y) const {
    if constexpr (!Est) return 0;
    const std::int32_t dx = x - cx, dy = y - cy;
    const std::int32_t hi = std::max(std::max(dx, dy), 0), lo = std::min(std::min(dx, dy), 0);
    return (hi - lo) * ew;
  }

  // price7 of staying on (x, y) for the direction-free movement kind: on a
  // plain hex its class's price alone.
  std::int32_t free_price(std::int32_t x, std::int32_t y) const {
    if (!rows.on_map_grid(x, y)) return 0;  // off the map (states lie in the grid)
    const std::size_t cell = std::size_t(y) * world::kMapGridRowWidth + std::size_t(x);
    const std::uint16_t plain = plain_stays[cell];
    if (plain <= world::kVehicleBlocked) [[likely]] return free_row[plain];
    const world::thexcell& c = cells[cell];
    const std::uint16_t cls = stays[cell];
    if (!needs_full_rule(c, slow_bits)) [[likely]] return plain_cell_price(c, cls, free_row, n);
    return full_cell_price(mv, c, cls, free_row, block_mask, n, x, y);
  }

  [[gnu::always_inline]] bool take(std::int32_t& x, std::int32_t& y, std::int32_t& cost, std::int32_t& plan,
                                   std::int32_t& sm, std::int32_t& p) {
    for (;;) {
      tsearchpoz e;
      if constexpr (Akt1) {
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
      const std::size_t i = Spec ? idxSpec(e.xpoz, e.ypoz, e.smpoz, e.podvpoz, Full) : idx7(e.xpoz, e.ypoz, e.smpoz);
      if (e.hodnpoz != grid[i]) continue;
      x = e.xpoz;
      y = e.ypoz;
      cost = e.hodnpoz;
      plan = e.startpoz;
      sm = e.smpoz;
      p = Spec ? e.podvpoz : 0;
      return true;
    }
  }

  [[gnu::always_inline]] bool step() {
    if (++steps > (Spec ? max_krokuSpec : max_kroku7)) {
      s.expired = true;
      return false;
    }
    mem = std::max(mem, front - back + maxsearch - 1);
    std::int32_t x, y, cost, plan, sm, p;
    if (!take(x, y, cost, plan, sm, p)) return false;
    // The entry taken next is mostly the newest, whose cells were asked for
    // when it was stored and whose cost entry was just written: no fetch
    // ahead here.
    if (plan < maxstep) [[unlikely]] {
      const std::int32_t step = plan_step(plan);
      switch (sm) {
        case 0: expand_detailed_at<0>(x, y, cost, plan, p, step); break;
        case 1: expand_detailed_at<1>(x, y, cost, plan, p, step); break;
        case 2: expand_detailed_at<2>(x, y, cost, plan, p, step); break;
        case 3: expand_detailed_at<3>(x, y, cost, plan, p, step); break;
        case 4: expand_detailed_at<4>(x, y, cost, plan, p, step); break;
        case 5: expand_detailed_at<5>(x, y, cost, plan, p, step); break;
        default: expand_detailed_at<6>(x, y, cost, plan, p, step); break;
      }
      return true;
    }
    expand_free(x, y, cost, plan, sm, p);
    return true;
  }

  // What a move adds to the packed plan: the plan packed with move 1, less
  // the plan.
  [[gnu::always_inline]] std::int32_t plan_step(std::int32_t plan) const {
    return (Full ? detail::pack4(plan, 1, min_plan) : detail::pack7(plan, 1)) - plan;
  }
  // plan_step(plan) == 0: the plan packs no more moves.
  [[gnu::always_inline]] bool plan_full(std::int32_t plan) const {
    return Full ? plan >= 4096 || plan >= min_plan : plan >= maxstep_normal;
  }

  [[gnu::always_inline]] void expand_free(std::int32_t x, std::int32_t y, std::int32_t cost, std::int32_t plan,
                                          std::int32_t sm, std::int32_t p) {
    if (detail::grid_inner(x, y)) [[likely]]
      expand_free_at<true>(x, y, cost, plan, sm, p);
    else
      expand_free_at<false>(x, y, cost, plan, sm, p);
  }

  // Inner: every neighbour of (x, y) lies in the grid (detail::grid_inner).
  template <bool Inner>
  [[gnu::always_inline]] void expand_free_at(std::int32_t x, std::int32_t y, std::int32_t cost, std::int32_t plan,
                                             std::int32_t sm, std::int32_t p) {
    std::int16_t* const free_plane = grid + free_plane_of<Spec, Full>(p);
    const std::size_t base = tsearch::at(x, y);
    // The neighbours' entries; those outside the grid lie below every
    // threshold.  Inner: the vector alone; at the edge: the six entries
    // alone.
    __m128i round;
    std::int32_t near[6];
    if constexpr (Inner)
      round = load_round(free_plane + base);
    else
      load_neighbours(free_plane, base, x, y, false, near);
    const auto above_of = [&](std::int32_t limit) {
      if constexpr (Inner)
        return round_above(round, limit);
      else
        return neighbours_above(near, limit);
    };
    // The neighbours are tested once, against the price of leaving: in the
    // normal form a test against cost + 24 before the price would only add
    // a branch that follows the data.
    if (!Full || detail::grid_neighbours(x, y, Inner) != 0) {
      const std::int32_t leave = free_price(x, y);
      if (leave > 0) {
        const std::int32_t g = cost + leave;
        const std::int32_t above = Full ? g : cost + std::max<std::int32_t>(24, leave);
        unsigned better = above_of(above);
        if (better != 0) {
          const bool goals = goals_within(s, x - 1, y - 1, x + 1, y + 1);
          // Bit i: neighbour i goes to the running pass's end.
          unsigned front_bits;
          if constexpr (!Est) {
            front_bits = (g <= max) == Akt1 ? 63u : 0u;
          } else if (est16) [[likely]] {
            const __m128i e16 = estimates16(lanes(kFreeLaneDx), lanes(kFreeLaneDy), x - cx, y - cy, w16);
            const unsigned later = estimates_above16(e16, max - g) & 63u;
            front_bits = Akt1 ? ~later & 63u : later;
          } else {
            unsigned now = 0;
            for (int j = 0; j < 6; ++j)
              now |= unsigned(g + estimate(x + detail::kFreeDx[j], y + detail::kFreeDy[j]) <= max) << j;
            front_bits = Akt1 ? now : ~now & 63u;
          }
          const std::uint64_t pos = entry_position(x, y, 6, p);
          // Mostly no neighbour may carry a goal mark, the plan packs no more
          // moves (so every neighbour's plan is the state's own) and
          // the list has room for six: then each bettered neighbour is
          // stored, as one entry that differs from the next only in its
          // position.
          if (!goals && plan_full(plan) && front - back + 6 <= 1) [[likely]] {
            const __m128i t = entry_vector(pos, plan, g);
            std::int16_t* const plane = free_plane + base;
            do {
              const int i = __builtin_ctz(better);
              better &= better - 1;
              tsearchpoz* const e = claim(std::int32_t(front_bits >> i & 1u));
              _mm_storeu_si128(reinterpret_cast<__m128i*>(e), _mm_add_epi64(t, kFreePosVec[i]));
              plane[detail::kFreeOff[i]] = static_cast<std::int16_t>(g);
            } while (better != 0);
            box = box_widen_round(box, x, y);
            return free_switch(x, y, cost, plan, sm, p);
          }
          const std::int32_t step = plan_step(plan);
          bool stored = false;
          do {
            const int i = __builtin_ctz(better);
            better &= better - 1;
            const std::size_t at = base + std::size_t(detail::kFreeOff[i]);
            const std::int32_t packed = plan + kMoveOrder[i] * step;
            if (goals) {
              const std::uint8_t v = free_goals[at];
              if (v != no_goal && goal_check(s, v, g, packed)) continue;
            }
            if (front - 1 >= back) [[unlikely]] {  // full: ruled out by the step limit
              ZARN_ASSERT(false, kModule);
              continue;
            }
            put_entry(claim(std::int32_t(front_bits >> i & 1u)), pos + static_cast<std::uint64_t>(kFreePosOff[i]), packed,
                      g);
            free_plane[at] = static_cast<std::int16_t>(g);
            stored = true;
          } while (better != 0);
          if (stored) box = box_widen_round(box, x, y);
        }
      }
    }
    free_switch(x, y, cost, plan, sm, p);
  }

  // The chassis switch that closes a direction-free expansion of the full
  // special-wheels form.
  [[gnu::always_inline]] void free_switch(std::int32_t x, std::int32_t y, std::int32_t cost, std::int32_t plan,
                                          std::int32_t sm, std::int32_t p) {
    if constexpr (Spec && Full) {
      const bool now = cost + 30 + estimate(x, y) <= max;
      if (store_state(tsearch::at(x, y), x, y, now, cost + 30, plan + world::act_change_tracks * plan_step(plan), 3 - p,
                      sm, true)) {
        // widen_boxes by the one hex.
        const __m128i q = _mm_setr_epi16(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                         static_cast<std::int16_t>(-x), static_cast<std::int16_t>(-y), 0, 0, 0, 0);
        if (sm == 6 || !Full) box = _mm_min_epi16(box, q);
        if (sm != 6) fbox = _mm_min_epi16(fbox, q);
      }
    }
  }
};

template <bool Spec, bool Full, bool Est, bool Akt1>
[[gnu::noinline]] void run_large(tsearch& s, const tmover& mv, const detail::testimate& est, std::int32_t max,
                                 int free_t) {
  tpasslarge<Spec, Full, Est, Akt1> P(s, mv, est, max, free_t);
  while (P.step()) {
  }
  P.store();
}

template <bool Spec, bool Full>
void pass_large(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  ++s.testpokusy;
  s.testmax = max;
  if constexpr (Spec) s.spec_free_apart = Full;
  const tmover mv(unit);
  const detail::testimate est(s, cilene);
  // The movement kind of the direction-free states (Spec: 6, as the
  // override of krok_large sets it).
  const int free_t = mv.veh == nullptr ? 0 : Spec ? 6 : mv.veh->typ_pohybu;
  const bool fast = !mv.general && free_t != world::movement_Hover && free_t <= 9;
  if (fast && (!est.on || est.near)) {
    inner_rows7.refresh();
    if (est.on)
      s.akt1 ? run_large<Spec, Full, true, true>(s, mv, est, max, free_t)
             : run_large<Spec, Full, true, false>(s, mv, est, max, free_t);
    else
      s.akt1 ? run_large<Spec, Full, false, true>(s, mv, est, max, free_t)
             : run_large<Spec, Full, false, false>(s, mv, est, max, free_t);
    return;
  }
  detail::tpass L(s);
  while (krok_large<Spec, Full>(s, L, mv, est, max)) {
  }
  L.store(s);
}

// One step as krok7 and friends take it.
template <bool Spec, bool Full>
bool one_step(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  if constexpr (Spec) s.spec_free_apart = Full;
  detail::tpass L(s);
  const bool more = krok_large<Spec, Full>(s, L, tmover(unit), detail::testimate(s, cilene), max);
  L.store(s);
  return more;
}

std::int32_t start_facing(const TKQUnit& unit) { return unit.smer % 6; }

}  // namespace

// ---- Storing and taking ---------------------------------------------------------------

void uloz7(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
           std::int32_t move, std::int32_t plan, std::int32_t facing) {
  put<false, false>(s, x, y, now, cost, move, plan, 0, facing);
}

void uloz7full(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
               std::int32_t move, std::int32_t plan, std::int32_t facing) {
  put<false, true>(s, x, y, now, cost, move, plan, 0, facing);
}

void ulozSpec(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
              std::int32_t move, std::int32_t plan, std::int32_t chassis, std::int32_t facing) {
  put<true, false>(s, x, y, now, cost, move, plan, chassis, facing);
}

void ulozSpecfull(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
                  std::int32_t move, std::int32_t plan, std::int32_t chassis,
                  std::int32_t facing) {
  put<true, true>(s, x, y, now, cost, move, plan, chassis, facing);
}

bool vyber7(tsearch& s, std::int32_t& x, std::int32_t& y, std::int32_t& cost, std::int32_t& plan,
            std::int32_t& facing) {
  std::int32_t chassis = 0;
  detail::tpass L(s);
  const bool taken = take_state<false>(s, L, false, x, y, cost, plan, facing, chassis);
  L.store(s);
  return taken;
}

bool vyberSpec(tsearch& s, std::int32_t& x, std::int32_t& y, std::int32_t& cost,
               std::int32_t& plan, std::int32_t& facing, std::int32_t& chassis) {
  detail::tpass L(s);
  const bool taken = take_state<true>(s, L, s.spec_free_apart, x, y, cost, plan, facing, chassis);
  L.store(s);
  return taken;
}

void store_start7(tsearch& s, const TKQUnit& unit) {
  if (tsearch::in_grid(unit.xs, unit.ys)) uloz7(s, unit.xs, unit.ys, true, 0, 0, 0, start_facing(unit));
}

void store_startSpec(tsearch& s, const TKQUnit& unit) {
  const TKQVehicle* v = world::as_vehicle(&unit);
  const std::int32_t p = v != nullptr ? v->typ_pohybu - 4 : 0;
  if (tsearch::in_grid(unit.xs, unit.ys))
    ulozSpec(s, unit.xs, unit.ys, true, 0, 0, 0, p, start_facing(unit));
}

// ---- Expansion ----------------------------------------------------------------------------

bool krok7(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  return one_step<false, false>(s, unit, max, cilene);
}
bool krok7full(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  return one_step<false, true>(s, unit, max, cilene);
}
bool krokSpec(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  return one_step<true, false>(s, unit, max, cilene);
}
bool krokSpecfull(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  return one_step<true, true>(s, unit, max, cilene);
}

void zkousej7(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  pass_large<false, false>(s, unit, max, cilene);
}
void zkousej7full(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  pass_large<false, true>(s, unit, max, cilene);
}
void zkousejSpec(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  pass_large<true, false>(s, unit, max, cilene);
}
void zkousejSpecfull(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  pass_large<true, true>(s, unit, max, cilene);
}

// ---- Vehicle prices ------------------------------------------------------------------------

std::int32_t cena7(TKQUnit& unit, std::int32_t x, std::int32_t y, int k) {
  if (world::invalid_hex(x, y)) return 0;
  const std::int32_t tx = x + world::dxh[k], ty = y + world::dyh[k];
  if (world::invalid_hex(tx, ty)) return 0;  // a move off the map
  const TKQVehicle* veh = world::as_vehicle(&unit);
  const int t = veh != nullptr ? veh->typ_pohybu : 0;
  const std::int32_t n = unit.nervozita;
  if (veh != nullptr && veh->typ_vozidla == world::typvozidla_behemoth) {
    std::int32_t a = world::narocnost_hexu_pro_behemoth(&unit, x, y, k, t);
    if (a > 0)
      for (int j = 0; j < 6; ++j) {
        const std::int32_t jx = x + world::dxh[j], jy = y + world::dyh[j];
        if (world::invalid_hex(jx, jy)) {
          a = 0;
          break;
        }
        const std::int32_t l = world::narocnost_hexu_pro_behemoth(&unit, jx, jy, k, t);
        if (l == 0) {
          a = 0;
          break;
        }
        a = std::max(a, l);
      }
    if (a > 0)
      for (int j = 0; j <= 6; ++j) {
        const std::int32_t jx = tx + world::dxh[j], jy = ty + world::dyh[j];
        if (world::invalid_hex(jx, jy)) continue;
        const std::int32_t price = detail::obstruction_price(zavazeji7(unit, jx, jy), n);
        if (price == price_blocked) return price_blocked;
        a += price;
      }
    return a;
  }
  const std::int32_t a =
      (world::search_buldozer
           ? world::narocnost_hexu_pro_buldozer(&unit, x, y, k, unit.smer, t)
           : world::narocnost_hexu_pro_auto(x, y, k, t)) &
      65535;
  if (a == 0) return 0;
  const std::int32_t price = detail::obstruction_price(zavazeji7(unit, tx, ty), n);
  return price == price_blocked ? price_blocked : a + price;
}

std::int32_t cena10(TKQUnit& unit, std::int32_t x, std::int32_t y, int m, int k, int s) {
  const std::int32_t bx = x - world::dxh[s], by = y - world::dyh[s];
  std::int32_t r1, r2;
  if (m >= world::act_forward_left && m <= world::act_forward_right) {
    r1 = cena7(unit, x, y, k);
    r2 = cena7(unit, bx, by, s);
  } else {
    r1 = cena7(unit, bx, by, k);
    r2 = cena7(unit, x, y, (s + 3) % 6);
  }
  if (r1 <= 0) return r1;
  if (r2 <= 0) return r2;
  return (r1 + r2) / 2;
}

}  // namespace ai
