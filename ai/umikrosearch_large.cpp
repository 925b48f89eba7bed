// Hex path search of large units: the 7 and Spec variants with their full
// forms, and the step prices of vehicles.
#include <algorithm>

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

std::size_t idx7(std::int32_t x, std::int32_t y, std::int32_t f) {
  return tsearch::at(x, y) * 7 + static_cast<std::size_t>(f);
}
std::size_t idxSpec(std::int32_t x, std::int32_t y, std::int32_t f, std::int32_t p) {
  return idx7(x, y, f) * 2 + static_cast<std::size_t>(p - 1);
}

// The goal check of a stored state; true when the state is a goal and is
// stored no further.
bool goal_check(tsearch& s, std::uint8_t v, std::int32_t cost, std::int32_t plan) {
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

template <bool Spec, bool Full>
void store(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
           std::int32_t move, std::int32_t plan, std::int32_t chassis, std::int32_t facing) {
  if constexpr (Spec) {
    if constexpr (Full)
      ulozSpecfull(s, x, y, now, cost, move, plan, chassis, facing);
    else
      ulozSpec(s, x, y, now, cost, move, plan, chassis, facing);
  } else {
    if constexpr (Full)
      uloz7full(s, x, y, now, cost, move, plan, facing);
    else
      uloz7(s, x, y, now, cost, move, plan, facing);
  }
}

template <bool Spec, bool Full>
bool krok_large(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  if (++s.testkroky > (Spec ? max_krokuSpec : max_kroku7)) {
    s.expired = true;
    return false;
  }
  s.testmem = std::max(s.testmem, s.buf1 - s.buf2 + maxsearch - 1);
  std::int32_t x, y, cost, plan, sm, p = 0;
  if constexpr (Spec) {
    if (!vyberSpec(s, x, y, cost, plan, sm, p)) return false;
  } else {
    if (!vyber7(s, x, y, cost, plan, sm)) return false;
  }
  const bool detailed = plan < s.maxstep;
  TKQVehicle* veh = world::as_vehicle(&unit);
  MovementOverride chassis_kind(Spec ? veh : nullptr, detailed ? p + 4 : 6);

  const bool forward_only = !Spec && detailed && veh != nullptr &&
                            (veh->typ_pohybu == world::movement_Foot ||
                             veh->typ_vozidla == world::typvozidla_behemoth);
  const bool no_reverse = detailed && veh != nullptr && veh->out_of_fuel;
  const std::int32_t est_here =
      cilene ? world::vzdalenost(x, y, s.cilx, s.cily) * s.bestmvpts : 0;

  for (int i = 1; i <= 6; ++i) {
    const int m = world::cinnosti[i];
    if (forward_only && m != world::act_forward) continue;
    if (no_reverse && m >= world::act_back_right) continue;
    const int k = detailed ? (sm + world::smercinnosti[m]) % 6 : world::smercinnosti[m];
    std::int32_t nx, ny, h;
    if (unit.velikost == 4 && detailed && m >= world::act_back_right) {
      nx = x - world::dxh[sm];  // rear first, one hex back along the axis
      ny = y - world::dyh[sm];
      if (!tsearch::in_grid(nx, ny)) continue;
      h = cena10(unit, x, y, m, k, sm);
    } else {
      nx = x + world::dxh[k];
      ny = y + world::dyh[k];
      if (!tsearch::in_grid(nx, ny)) continue;
      const int f = detailed ? k : 6;
      if constexpr (!Full) {
        const std::int32_t known = Spec ? s.ms_[idxSpec(nx, ny, f, p)] : s.m7_[idx7(nx, ny, f)];
        if (known < cost + 25) continue;
      }
      h = cena7(unit, x, y, f);
    }
    if (h <= 0) continue;
    std::int32_t facing = 6;
    if (detailed) {
      if (m >= world::act_back_right) {
        h *= 2;
        facing = (k + 3) % 6;
      } else {
        facing = k;
      }
      if (m != world::act_forward && m != world::act_back) h += 10;
    }
    std::int32_t f = cost + h;
    if (cilene) f += world::vzdalenost(nx, ny, s.cilx, s.cily) * s.bestmvpts;
    store<Spec, Full>(s, nx, ny, f <= max, cost + h, m, plan, p, facing);
  }

  if (forward_only) {
    const std::int32_t h = cena7(unit, x, y, 6);
    if (h > 0) {
      const std::int32_t f = cost + h + est_here;
      store<Spec, Full>(s, x, y, f <= max, cost + h, world::act_left, plan, p, (sm + 5) % 6);
      store<Spec, Full>(s, x, y, f <= max, cost + h, world::act_right, plan, p, (sm + 1) % 6);
    }
  }

  if constexpr (Spec) {
    if (Full || detailed) {
      const std::int32_t f = cost + 30 + est_here;
      store<Spec, Full>(s, x, y, f <= max, cost + 30, world::act_change_tracks, plan, 3 - p, sm);
    }
  }
  return true;
}

template <bool Spec, bool Full>
void pass_large(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  ++s.testpokusy;
  s.testmax = max;
  while (krok_large<Spec, Full>(s, unit, max, cilene)) {
  }
}

std::int32_t start_facing(const TKQUnit& unit) { return unit.smer % 6; }

}  // namespace

// ---- Storing and taking ---------------------------------------------------------------

void uloz7(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
           std::int32_t move, std::int32_t plan, std::int32_t facing) {
  plan = pack_plan7(plan, move);
  const std::size_t i = idx7(x, y, facing);
  if (cost >= s.m7_[i]) return;
  if (goal_check(s, s.g7_[i], cost, plan)) return;
  if (!detail::append(s, now, x, y, facing, 0, plan, cost)) return;
  s.m7_[i] = static_cast<std::int16_t>(cost);
  s.m7_[idx7(x, y, 6)] = static_cast<std::int16_t>(cost);
  s.box_m7_.widen(x, y);
}

void uloz7full(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
               std::int32_t move, std::int32_t plan, std::int32_t facing) {
  plan = pack_plan4(plan, move, world::defml.search_min_plan);
  const std::size_t i = idx7(x, y, facing);
  if (cost >= s.m7_[i]) return;
  if (goal_check(s, s.g7_[i], cost, plan)) return;
  if (!detail::append(s, now, x, y, facing, 0, plan, cost)) return;
  s.m7_[i] = static_cast<std::int16_t>(cost);
  s.box_m7_.widen(x, y);
}

void ulozSpec(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
              std::int32_t move, std::int32_t plan, std::int32_t chassis, std::int32_t facing) {
  if (!chassis_ok(chassis)) return;
  plan = pack_plan7(plan, move);
  const std::size_t i = idxSpec(x, y, facing, chassis);
  if (cost >= s.ms_[i]) return;
  if (goal_check(s, s.g7_[idx7(x, y, facing)], cost, plan)) return;
  if (!detail::append(s, now, x, y, facing, chassis, plan, cost)) return;
  s.ms_[i] = static_cast<std::int16_t>(cost);
  s.ms_[idxSpec(x, y, 6, 1)] = static_cast<std::int16_t>(cost);
  s.ms_[idxSpec(x, y, 6, 2)] = static_cast<std::int16_t>(cost);
  s.box_ms_.widen(x, y);
}

void ulozSpecfull(tsearch& s, std::int32_t x, std::int32_t y, bool now, std::int32_t cost,
                  std::int32_t move, std::int32_t plan, std::int32_t chassis,
                  std::int32_t facing) {
  if (!chassis_ok(chassis)) return;
  plan = pack_plan4(plan, move, world::defml.search_min_plan);
  const std::size_t i = idxSpec(x, y, facing, chassis);
  if (cost >= s.ms_[i]) return;
  if (goal_check(s, s.g7_[idx7(x, y, facing)], cost, plan)) return;
  if (!detail::append(s, now, x, y, facing, chassis, plan, cost)) return;
  s.ms_[i] = static_cast<std::int16_t>(cost);
  s.box_ms_.widen(x, y);
}

bool vyber7(tsearch& s, std::int32_t& x, std::int32_t& y, std::int32_t& cost, std::int32_t& plan,
            std::int32_t& facing) {
  tsearchpoz e;
  while (detail::take(s, e)) {
    if (e.hodnpoz != s.m7_[idx7(e.xpoz, e.ypoz, e.smpoz)]) continue;
    x = e.xpoz;
    y = e.ypoz;
    cost = e.hodnpoz;
    plan = e.startpoz;
    facing = e.smpoz;
    return true;
  }
  return false;
}

bool vyberSpec(tsearch& s, std::int32_t& x, std::int32_t& y, std::int32_t& cost,
               std::int32_t& plan, std::int32_t& facing, std::int32_t& chassis) {
  tsearchpoz e;
  while (detail::take(s, e)) {
    if (e.hodnpoz != s.ms_[idxSpec(e.xpoz, e.ypoz, e.smpoz, e.podvpoz)]) continue;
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
  return krok_large<false, false>(s, unit, max, cilene);
}
bool krok7full(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  return krok_large<false, true>(s, unit, max, cilene);
}
bool krokSpec(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  return krok_large<true, false>(s, unit, max, cilene);
}
bool krokSpecfull(tsearch& s, TKQUnit& unit, std::int32_t max, bool cilene) {
  return krok_large<true, true>(s, unit, max, cilene);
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
