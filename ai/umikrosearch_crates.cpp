// Goals for crates, unloading, collecting, fleeing, contaminating and taming.
#include "ai/umikrosearch_crates.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "ai/umikrosearch_goals1.h"
#include "ai/umikrosearch_goals7.h"
#include "ai/umikrosearch_jobs.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"

namespace ai {

using world::TKQUnit;

namespace {

// Caps a crate's mark below 254, so that even the farthest crate stays a goal and cannot be
// mistaken for 255, which means no goal.
constexpr std::int32_t kMaxCrateMark = 250;
constexpr std::int32_t kCrateReach = 12;        // hexes from the task's target
constexpr std::int32_t kPlayerCrateReach = 8;   // hexes from the unit, any type on the player's order
constexpr std::int32_t kCrateMarkPerHex = 15;
constexpr std::int32_t kStorageReach = 50;
constexpr std::int32_t kStorageMinHealth = 251;
constexpr std::int32_t kTransportAll = 5;       // transport_mat: every material
constexpr std::int32_t kFlightPoint = 250;
constexpr std::int32_t kFlightPerRing = 20;
constexpr std::int32_t kMaxFlightRings = 921;   // beyond it every hex is off any map
constexpr std::int32_t kPushReach = 10;
constexpr std::int32_t kFleeVehicle = 7, kFleeOther = 5;
constexpr std::int32_t kTameRings = 9;
constexpr std::int32_t kTameOuterMark = 10;

// The clamp comes before the cast: 260 becomes 254, where a bare cast would wrap it to 4, nearly a
// perfect goal. 255 is never produced, since it would erase the goal.
std::uint8_t mark_of(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp<std::int32_t>(v, 0, 254)); }

// The hex test must come first because lower_goal1 indexes the grid unchecked. The result is true
// only when the mark really went down, so overlapping goals keep the lowest mark.
bool lower_valid1(tsearch& s, std::int32_t x, std::int32_t y, std::int32_t v) {
  return world::valid_hex(x, y) && s.lower_goal1(x, y, mark_of(v));
}

// Marks fall as the distance grows: ring 1 gives 230, ring 5 gives 150, ring 12 gives 10, and from
// ring 13 on 0. One ring farther is thus worth 5 x 20 = 100 of way cost, until the mark reaches 0.
std::int32_t flight_mark(std::int32_t r) { return std::max(0, kFlightPoint - kFlightPerRing * r); }

bool is_crate(const TKQUnit* u) { return u != nullptr && u->FTyp == world::typ_unit; }

bool special_variant(const TKQUnit& unit) {
  const world::TKQVehicle* v = world::as_vehicle(&unit);
  return v != nullptr &&
         (v->typ_pohybu == world::pohyb_specialni_kola || v->typ_pohybu == world::pohyb_specialni_pasy);
}

// The first mark of a run-time candidate resets the record of the unit's
// variant.
void lazy_reset(tsearch& s, const TKQUnit& unit) {
  // cilexists doubles as the "already reset" flag. Only the first candidate clears the grids; a
  // reset at a later one would wipe the marks of those before it. Call this before writing any
  // mark of a candidate.
  if (s.cilexists) return;
  if (world::as_vehicle(&unit) == nullptr)
    clrsearch1(s);
  else if (special_variant(unit))
    clrsearchSpec(s);
  else
    clrsearch7(s);
  s.cilexists = true;
}

// The fog index through which the unit's side sees, or -1.
std::int32_t sight_side(const TKQUnit& unit) {
  // Both the side and the fog index read from the table are range-checked, so a result of 0 or
  // more can index jakvidet directly. The -1 makes hex_seen and unit_seen answer false.
  if (!world::side_fog.in_range(unit.strana)) return -1;
  const std::int32_t f = world::side_fog[unit.strana];
  return f >= 0 && f < std::int32_t(std::tuple_size_v<decltype(world::thex::jakvidet)>) ? f : -1;
}

bool hex_seen(std::int32_t f, std::int32_t x, std::int32_t y) {
  if (f < 0 || world::invalid_hex(x, y)) return false;
  // The map is indexed row first, [y][x], unlike the search grids, which are x major.
  return world::hexes[y][x].jakvidet[std::size_t(f)] >= 1;
}

bool unit_seen(std::int32_t f, const TKQUnit& u) { return f >= 0 && u.kdokolikvidi.in_range(f) && u.kdokolikvidi[f] > 0; }

std::int32_t task_param1(const TKQUnit& unit) { return unit.ukol != nullptr ? unit.ukol->param1 : 0; }

// One straight leg along a row (dx = 1) or a column (dy = 1) from the hex
// after (x, y) to the hex `n` steps on.
bool leg_free(TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, std::int32_t n) {
  // The start hex is not tested, since the unit stands there; the last hex of the leg is.
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t hx = x + i * dx, hy = y + i * dy;
    if (world::invalid_hex(hx, hy) || world::narocnost_simple(&unit, hx, hy, 0) == 0) return false;
  }
  return true;
}

}  // namespace

// ---- Crates ------------------------------------------------------------------------

bool Pridej_cil_vezmi(tsearch& s, TKQUnit& unit, TKQUnit* crate, std::int32_t x, std::int32_t y, std::int32_t value) {
  // A given crate overrides x and y; without one, the caller's hex is used as it is.
  if (crate != nullptr) {
    // Without a player's order, a crate whose activity holds this unit's own cislo is refused. The
    // test against 0 keeps an activity of 0 from ever counting as a match.
    if (!unit.odhrace && crate->activity != 0 && crate->activity == unit.cislo) return false;
    if (crate->CrateType == world::mat_artefact && !world::Unit_can_carry_artefact(unit)) return false;
    x = crate->xs;
    y = crate->ys;
  }
  if (world::invalid_hex(x, y)) return false;
  const TKQUnit* there = world::hexes[y][x].jedn;
  // This looks at what lies on the hex, not at the crate argument, so the capacity check also
  // covers calls that pass only coordinates.
  if (is_crate(there) && there->CrateType == world::mat_artefact &&
      !world::Unit_can_carry_next(unit, 10 * there->stav1))
    return false;
  // The player's price of 15 per hex can exceed the cap: a crate near the unit but 20 hexes from
  // the target would come to 300 and is held at 250.
  value = std::min(value, kMaxCrateMark);
  if (world::as_human(&unit) != nullptr) {
    // The order matters: reset, then mark, then check whether the unit already stands at the job.
    // The same holds for the vehicle branch.
    lazy_reset(s, unit);
    priprav_cil_vezmi1(s, unit, x, y, value);
    zkontroluj_cil_pod_sebou1(s, unit, 'C', crate);
  } else if (world::as_vehicle(&unit) != nullptr) {
    lazy_reset(s, unit);
    priprav_cil_zacouvej_k_hexu(s, unit, x, y, value);
    zkontroluj_cil_pod_sebou7(s, unit, 'C', crate);
  } else {
    return false;
  }
  return true;
}

// Tries the two L-shaped ways, row first and then column first. From (10,10) to (12,11) the first
// tests (11,10), (12,10), (12,11) and the second (10,11), (11,11), (12,11). One free way is
// enough.
bool Test_viability(TKQUnit& unit, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int32_t nx = x2 - x1, ny = y2 - y1;
  if (leg_free(unit, x1, y1, 1, 0, nx) && leg_free(unit, x2, y1, 0, 1, ny)) return true;
  return leg_free(unit, x1, y1, 0, 1, ny) && leg_free(unit, x1, y2, 1, 0, nx);
}

// Marks every acceptable crate as a goal and leaves the choice to the search. The returned crate
// only serves the caller as the target of the distance estimate, so the unit may end up at another
// one.
TKQUnit* Priprav_cil_vezmi(tsearch& s, TKQUnit& unit, TKQUnit* crate, std::int32_t value, bool odhrace,
                           std::int32_t wanted, std::int32_t x, std::int32_t y) {
  if (!world::unit_can_carry(unit)) return nullptr;
  if (is_crate(crate) &&
      (crate->CrateType == wanted || (wanted == 0 && crate->CrateType != world::mat_artefact))) {
    Pridej_cil_vezmi(s, unit, crate, 0, 0, value);
    return crate;
  }
  const std::int32_t f = sight_side(unit);
  const bool target_seen = hex_seen(f, x, y);
  TKQUnit* best = nullptr;
  std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
  std::int32_t added = 0;
  bool done = false;

  auto test_and_add = [&](TKQUnit* k) {
    const std::int32_t d1 = world::vzdalenost(k->xs, k->ys, x, y);
    const std::int32_t d2 = world::vzdalenost(k->xs, k->ys, unit.xs, unit.ys);
    const bool artefact = k->CrateType == world::mat_artefact;
    // With wanted 0 any material will do except an artefact, which must be asked for by its own
    // type.
    if (k->CrateType != wanted && (wanted != 0 || artefact)) return;
    bool ok = false;
    // On a player's order a crate qualifies near the target point, or near the unit if the task's
    // param1 is 0 and a simple way is free. Its mark grows with the distance from the target: 4
    // hexes give 60, which is 300 of way cost. Otherwise all crates in reach get the same mark and
    // the way alone decides.
    if (odhrace) {
      const bool near_target = d1 <= kCrateReach && (target_seen || wanted == 0);
      const bool near_unit = task_param1(unit) == 0 && d2 <= kPlayerCrateReach &&
                             Test_viability(unit, unit.xs, unit.ys, k->xs, k->ys);
      if (near_target || near_unit) ok = Pridej_cil_vezmi(s, unit, k, 0, 0, value + kCrateMarkPerHex * d1);
    } else if (!artefact && d1 <= kCrateReach) {
      ok = Pridej_cil_vezmi(s, unit, k, 0, 0, value);
    }
    if (!ok) return;
    ++added;
    done = true;
    // Strictly smaller, so of equally distant crates the first in the list is returned.
    if (d1 < smallest) {
      smallest = d1;
      best = k;
    }
  };

  do {
    best = world::Je_vedle_bedna(unit, 0);
    if (best == nullptr || (wanted != 0 && best->CrateType != wanted)) {
      for (world::tjednabedna* n = world::seznam_beden; n != nullptr; n = n->next) {
        TKQUnit* k = n->obj;
        // A crate is left out until the tick reaches its stav2, and while the unit's side does not
        // see its hex.
        if (k == nullptr || simulation::tick < k->stav2 || !hex_seen(f, k->xs, k->ys)) continue;
        test_and_add(k);
      }
    } else {
      done = Pridej_cil_vezmi(s, unit, best, 0, 0, value) || done;
    }
    const TKQUnit* there = world::unit_at(x, y);
    // A second round with any material runs only if nothing was accepted, a certain type was
    // wanted and a crate is seen on the target hex. Any accepted crate has already set done, so
    // that round starts with smallest untouched. It is also the last, because wanted is then 0.
    if (added >= 2 || wanted == 0 || !target_seen || there == nullptr || !is_crate(there))
      done = true;
    else
      wanted = 0;
  } while (!done);
  return best;
}

// ---- Storages and collecting ----------------------------------------------------

void Pridej_cil_vyloz(tsearch& s, TKQUnit& unit, TKQUnit* storage) {
  if (world::as_human(&unit) != nullptr) {
    lazy_reset(s, unit);
    priprav_cil_entrance1(s, unit, storage);
    zkontroluj_cil_pod_sebou1(s, unit, 'v', storage);
  } else if (world::as_vehicle(&unit) != nullptr) {
    if (unit.velikost == 3) {
      lazy_reset(s, unit);
      priprav_cil_entrance7(s, unit, storage);
    } else if (unit.velikost == 4) {
      lazy_reset(s, unit);
      priprav_cil_entrance10(s, unit, storage);
    }
    zkontroluj_cil_pod_sebou7(s, unit, 'v', storage);
  }
}

// A given storage is taken unless it is still being built. Otherwise all suitable storages become
// goals together; the nearest by plain distance is returned for the estimate, while the search may
// choose one with a cheaper way.
TKQUnit* Priprav_cil_vyloz(tsearch& s, TKQUnit& unit, TKQUnit* storage) {
  if (storage != nullptr && storage->activity != world::act_build) {
    Pridej_cil_vyloz(s, unit, storage);
    return storage;
  }
  TKQUnit* nearest = nullptr;
  std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    TKQUnit* u = world::jednotky[i];
    if (u == nullptr || u == &unit || !u->placed) continue;
    if (u->strana != unit.strana || !world::unit_can_store(u) || u == unit.transport) continue;
    if (u->health < kStorageMinHealth || u->activity == world::act_build) continue;
    // A storage with a transport assigned is useful only for a material other than its
    // transport_mat. If that is 2, a unit carrying only material 2 skips it, while one carrying 1
    // or 3 may come. For a non-building it counts as 0, so any of the three will do.
    if (u->transport != nullptr) {
      const world::TKQBuilding* b = world::as_building(u);
      const std::int32_t taken = b != nullptr ? b->transport_mat : 0;
      if (taken == kTransportAll) continue;
      bool other = false;
      for (std::int32_t m = 1; m <= 3; ++m)
        if (m != taken && world::unit_carry_mat(unit, m)) other = true;
      if (!other) continue;
    }
    const std::int32_t d = world::vzdalenost_jednotek(unit, *u);
    // The reach limit does not apply to units under a player's order.
    if (!unit.odhrace && d > kStorageReach) continue;
    Pridej_cil_vyloz(s, unit, u);
    if (d < smallest) {
      smallest = d;
      nearest = u;
    }
  }
  return nearest;
}

// Decides between fetching and unloading. A unit with room looks for crates first; storages are
// considered only when it carries something and is either full or has nothing to collect or wait
// for.
void Priprav_cil_sbirej(tsearch& s, TKQUnit& unit, TKQUnit* crate, std::int32_t area, bool odhrace,
                        std::int32_t wanted, std::int32_t x, std::int32_t y) {
  TKQUnit* nearest = nullptr;
  bool staying = false;
  if (world::Unit_can_carry_next(unit, 10)) {
    nearest = Priprav_cil_vezmi(s, unit, crate, 0, odhrace, wanted, x, y);
    if (nearest != nullptr) {
      s.cilx = nearest->xs;
      s.cily = nearest->ys;
    } else {
      s.cilx = x;
      s.cily = y;
      // With no crate found and area 0, a valid target hex makes the unit hold its place there
      // with a part load instead of going to unload.
      staying = world::valid_hex(x, y) && area == 0;
    }
  }
  if (!world::unit_carry(unit, false)) return;
  if ((nearest != nullptr || staying) && world::Unit_can_carry_next(unit, 10)) return;
  if (TKQUnit* st = Priprav_cil_vyloz(s, unit, nullptr)) {
    // Replaces the estimate target set above, which would otherwise pull the search towards the
    // collecting point.
    s.cilx = st->xs;
    s.cily = st->ys;
  }
}

// ---- Flight, contaminating, taming -------------------------------------------------

void Priprav_cil_utec1(tsearch& s, TKQUnit&, std::int32_t x, std::int32_t y, std::int32_t distance) {
  // The flight goals are written without a reset, so the record must already be clean when this is
  // called. A centre off the map is allowed: those of its rings that reach the map are still
  // marked.
  if (world::valid_hex(x, y)) s.set_goal1(x, y, kFlightPoint);
  const std::int32_t rings = std::min(distance, kMaxFlightRings);
  for (std::int32_t r = 1; r <= rings; ++r) {
    const std::int32_t v = flight_mark(r);
    world::for_each_ring_hex(x, y, r, [&](std::int32_t hx, std::int32_t hy) { lower_valid1(s, hx, hy, v); });
  }
}

void Priprav_cil_utec7(tsearch& s, TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t distance) {
  if (world::valid_hex(x, y))
    for (int f = 0; f <= 6; ++f) s.set_goal7(x, y, f, kFlightPoint);
  // Larger units get one or two rings more than the distance asked for.
  const std::int32_t extra = unit.velikost == 3 ? 1 : 2;
  const std::int32_t rings = std::min(distance, kMaxFlightRings) + extra;
  for (std::int32_t r = 1; r <= rings; ++r) {
    const std::uint8_t v = mark_of(flight_mark(r));
    world::for_each_ring_hex(x, y, r, [&](int k, std::int32_t, std::int32_t hx, std::int32_t hy) {
      // Only facing k, as the ring walk reports it, and the direction-free state 6 are marked.
      // State 6 must follow, because the direction-free part of a search reads no other facing.
      if (world::valid_hex(hx, hy) && s.lower_goal7(hx, hy, k, v)) s.set_goal7(hx, hy, 6, v);
    });
  }
}

void Priprav_cil_UtecOdNepritele(tsearch& s, TKQUnit& unit, TKQUnit* enemy, std::int32_t x, std::int32_t y) {
  if (enemy != nullptr) {
    x = enemy->xs;
    y = enemy->ys;
  }
  // The point (0,0) stands for "nothing to flee from"; the zero target passes that on to
  // hledej_cestu, which answers it with 0, stay.
  if (x == 0 && y == 0) {
    s.cilx = s.cily = 0;
    return;
  }
  const std::int32_t ax = unit.xs - x, ay = unit.ys - y;
  // The way straight from the main threat counts double. The named enemy is therefore skipped in
  // the loop below, or it would push twice.
  std::int64_t fx = 2 * std::int64_t(ax), fy = 2 * std::int64_t(ay);
  const std::int32_t f = sight_side(unit);
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    const TKQUnit* u = world::jednotky[i];
    if (u == nullptr || !u->placed || u == enemy || u->max_dosah_utoku == 0) continue;
    if (!unit_seen(f, *u) || !world::unit_is_enemy(unit, *u)) continue;
    const std::int32_t d = world::vzdalenost_jednotek(unit, *u);
    if (d > kPushReach) continue;
    // The push weakens with distance, from 100 at 0 to nothing at 10 hexes. An enemy 4 hexes away
    // and 3 columns to the left gives h = 60 and lx = 60 * 3 / 10 = 18.
    const std::int32_t h = 100 - 10 * d;
    std::int64_t lx = std::int64_t(h) * (unit.xs - u->xs) / 10;
    std::int64_t ly = std::int64_t(h) * (unit.ys - u->ys) / 10;
    // A push may strengthen the flight or turn it sideways, but a component pointing back towards
    // the main threat is dropped. On an axis where the unit is level with the threat, both signs
    // count.
    if ((lx < 0 && ax > 0) || (lx > 0 && ax < 0)) lx = 0;
    if ((ly < 0 && ay > 0) || (ly > 0 && ay < 0)) ly = 0;
    fx += lx;
    fy += ly;
  }
  const std::int64_t n = world::vzdalenost(0, 0, std::int32_t(fx), std::int32_t(fy));
  if (n == 0) {  // standing on the point, nothing pushing: no way to flee
    s.cilx = s.cily = 0;
    return;
  }
  const std::int64_t reach = world::as_vehicle(&unit) != nullptr ? kFleeVehicle : kFleeOther;
  // Scales the vector to the flight length. Multiplying before dividing keeps the fraction: fx =
  // 20 with n = 30 gives a vehicle 140 / 30 = 4 columns, whereas 20 / 30 first would give 0.
  const std::int32_t px = unit.xs + std::int32_t(fx * reach / n);
  const std::int32_t py = unit.ys + std::int32_t(fy * reach / n);
  if (world::as_human(&unit) != nullptr)
    priprav_cil1(s, unit, px, py, nullptr);
  else
    priprav_cil7(s, unit, px, py, nullptr);
  s.cilx = px;
  s.cily = py;
  // Set by hand, as lazy_reset is not used here; it also keeps a later lazy_reset from wiping the
  // goals just marked.
  s.cilexists = true;
}

void Priprav_cil_contaminate(tsearch& s, TKQUnit&, std::int32_t x, std::int32_t y, std::int32_t value) {
  // Only the six neighbours become goals, so the unit works from beside the hex and is not sent
  // onto it.
  for (int k = 0; k < 6; ++k) lower_valid1(s, x + world::dxh[k], y + world::dyh[k], value);
}

TKQUnit* Priprav_cil_ochoc(tsearch& s, TKQUnit&, TKQUnit* animal) {
  if (animal == nullptr) return nullptr;
  for (std::int32_t r = 1; r <= kTameRings; ++r) {
    // Rings 1 to 8 are full goals; ring 9 costs 5 x 10 = 50 extra, so the unit stops there only if
    // going closer is dearer than that. The animal's own hex is not marked.
    const std::int32_t v = r < kTameRings ? 0 : kTameOuterMark;
    world::for_each_ring_hex(animal->xs, animal->ys, r,
                             [&](std::int32_t hx, std::int32_t hy) { lower_valid1(s, hx, hy, v); });
  }
  return nullptr;
}

}  // namespace ai
