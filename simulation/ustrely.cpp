/*
 * Runs the projectile table from shot to impact. strely_jednotka_vystrelila either hands a laser
 * to the view or fills a free slot through set_new and set_after_effect; strely_tick then moves
 * the valid slots until their impact clears valid. Positions are worked out afresh from the end
 * points and simulation::tick on each step, not accumulated, so start, stop and the end points
 * must stay unchanged during a flight.
 */
#include "simulation/ustrely.h"

#include <cmath>

#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/uefects.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/uview.h"

namespace simulation {

std::array<TStrela, kMaxStrely> strely;

namespace {

constexpr const char* kModule = "U_strely2";
constexpr double kPi = 3.14159265358979323846;

void fail(const char* text, int line) { world::consistency_failure(text, kModule, line); }

std::int32_t nearest(double v) { return std::int32_t(world::round_half_even(v)); }

// Drawing point of a map node (its height taken off y).
void node_point(std::int32_t nx, std::int32_t ny, std::int32_t& x, std::int32_t& y) {
  // A node off the map counts as height 0 instead of reading outside the array. Node (2, 5) with
  // height 10 gives x = 28 - 14 = 14 and y = 60 - 12 - 10 - 6 = 32.
  const std::int32_t h = world::valid_node(nx, ny) ? world::nodes[ny][nx].vyska : 0;
  x = 14 * nx - 14;
  y = 12 * ny - 6 * nx - h - 6;
}

void hex_dir_point(std::int32_t hx, std::int32_t hy, std::int32_t sm, std::int32_t& x, std::int32_t& y) {
  std::int32_t nx = 0, ny = 0;
  world::hex_to_node_with_dir(hx, hy, sm, nx, ny);
  node_point(nx, ny, x, y);
}

// Picture direction from the slope (h, m) of the path on screen.
std::int32_t direction_of(double h, double m) {
  // Keeps the divisor away from zero and gives the sign tests below a definite side. With h = -1
  // and m = 1 the result is 90 - 45 = 45; h = 1 and m = -1 give 270 - 45 = 225.
  if (std::fabs(h) < 0.0001) h = 0.0001;
  if (std::fabs(m) < 0.0001) m = 0.0001;
  const auto A = [](double t) { return nearest(world::det_atan(t) * 180.0 / kPi); };
  if (h > 0) return m > 0 ? A(m / h) + 270 : 270 - A(-m / h);
  return m > 0 ? 90 - A(-m / h) : A(m / h) + 90;
}

// The jitter of puff k's height at `tick`: ((r - 2) k) div 2.
std::int32_t puff_jitter(std::int32_t k, std::int32_t now) {
  // Unsigned, so the subtraction and the products wrap instead of overflowing. Only k - now
  // enters, so a puff that becomes number k + 1 on the next tick keeps its w, while the factor k
  // widens its jitter. For k = now = 3, w is 0 and the result is -2 * 3 / 2 = -3.
  const std::uint32_t u = std::uint32_t(k) - std::uint32_t(now);
  const std::int32_t w = std::int32_t((((u * u * 34421231u) & u) * u) ^ u);
  return (w % 5 - 2) * k / 2;
}

struct Shot {
  std::int32_t mode = 0, z_add = 10, effect = -1, projektil = 0;
};

// Kind, arc and impact of a projectile attack type; false for a type
// outside the table, and after the check for a nation outside it.
bool shot_of(const world::TKQUnit& unit, std::int32_t typ, Shot& s) {
  switch (typ) {
    case world::typutoku_bazuka: s = {strela_bazuka, 10, 1, 0}; return true;
    case world::typutoku_minomet: s = {strela_mortar, 85, 2, 0}; return true;
    case world::typutoku_raketomet: {
      static constexpr std::int32_t by_nation[] = {0, strela_rocket_u, strela_rocket_a, strela_rocket_r};
      // Guards the index into by_nation, whose entry 0 only fills the place before nation 1;
      // nation 2 gets strela_rocket_a.
      if (unit.narod < 1 || unit.narod > 3) {
        fail("narod neni us,ru,ar!", __LINE__);
        return false;
      }
      s = {by_nation[unit.narod], 10, 4, unit.strana};
      return true;
    }
    case world::typutoku_multiarrow: s = {strela_balista, 10, -1, 0}; return true;
    case world::typutoku_flame: s = {strela_flame, 10, -1, 0}; return true;
    case world::typutoku_SpaceShifting: s = {strela_bazuka, 10, -1, 0}; return true;
    case world::typutoku_TimeShifting: s = {strela_bazuka, 10, 3, 0}; return true;
    case world::typutoku_VeverovoRocket:
      s = {unit.narod == 1 ? strela_veverovka_u : strela_veverovka_r, 85, -1, unit.strana};
      return true;
    // A kind without a projectile: the combat code fires secondary kinds
    // while naming the unit's own, which need not have one.
    default: return false;
  }
}

// Laser style of an attack type, 0 for one that is not a laser.
std::int32_t laser_style_of(std::int32_t typ) {
  switch (typ) {
    case world::typutoku_laser:
    case world::typutoku_puskalaser: return 1;
    case world::typutoku_DoubleLaser2: return 2;
    case world::typutoku_DoubleLaser: return 3;
    default: return 0;
  }
}

bool seen_by_shown_side(const world::TKQUnit& u) {
  return u.kdokolikvidi[world::ktery_fog] != 0 || world::druh_fogu != 0;
}

}  // namespace

// ---- One slot ---------------------------------------------------------------------

void TStrela::set_new(std::int32_t x0_, std::int32_t y0_, bool jevidet_, std::int32_t projektil_, std::int32_t mode_,
                      std::int32_t stop_, std::int32_t start_, std::int32_t z_add_, std::int32_t z1_, std::int32_t y1_,
                      std::int32_t x1_, std::int32_t z0_) {
  x0 = x = x0_;
  y0 = y = y0_;
  z0 = z = z0_;
  x1 = x1_;
  y1 = y1_;
  z1 = z1_;
  jevidet = jevidet_;
  projektil = projektil_;
  mode = mode_;
  start = start_;
  stop = stop_;
  tleft = stop - start;
  z_add = z_add_;
  smer = 0;
  for (auto& p : obl) p = {kNoPuff, 0, 0};
  // Separate statements fix the order of the four draws, which would be unspecified inside one
  // expression. They are drawn for every mode, though update reads the spread only for the flame.
  const std::int32_t r1 = foundation::rand_dranim(100), r2 = foundation::rand_dranim(100);
  const std::int32_t r3 = foundation::rand_dranim(100), r4 = foundation::rand_dranim(100);
  rozpx = r1 - r2;
  rozpy = r3 - r4;
  // Clears the impact, so set_after_effect has to be called after set_new; valid and owner are
  // left to the caller.
  after_effect = -1;
  after_hx = after_hy = -1;
  after_sm = 0;
}

void TStrela::set_after_effect(std::int32_t hx, std::int32_t hy, std::int32_t mode_, std::int32_t sm) {
  // A refused hex leaves after_effect at -1 after set_new, so the projectile still flies but lands
  // without an impact.
  if (!world::valid_hex(hx, hy)) {
    fail("neplatny hex, efektu dopadu strely", __LINE__);
    return;
  }
  after_hx = hx;
  after_hy = hy;
  after_effect = mode_;
  after_sm = sm;
}

void TStrela::update() {
  // 64 bits keep the products with tleft below from overflowing.
  const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0, dz = std::int64_t(z1) - z0;
  tleft = stop - tick;
  // At least 1, since a flight of zero ticks would otherwise divide by zero below.
  const std::int32_t v = std::max(stop - start, 1);
  // A shot fired at tick 100 for 20 ticks stands on its target at tick 120 and has its impact at
  // 121. The rest of the step still runs for the freed slot.
  if (tleft < 0) {
    if (after_effect != -1) process_after_effect();
    valid = false;
  }
  const double phase = kPi * double(v - tleft) / double(v);
  const double arc = world::det_sin(phase) * double(z_add);
  switch (mode) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 9: {
      // Counts back from the target, so rounding vanishes at tleft 0 and x is exactly x1. From 0
      // to 100 in 20 ticks, tleft 5 gives 100 - 100 * 5 / 20 = 75.
      x = std::int32_t(x1 - dx * tleft / v);
      y = std::int32_t(y1 - dy * tleft / v);
      z = std::int32_t(z1 - dz * tleft / v);
      const std::int32_t a = nearest(arc);
      // Screen y has the height taken off, so the arc lowers y by as much as it raises z.
      y -= a;
      z += a;
      break;
    }
    case strela_flame:
      // After the target e would exceed 1 and widen the spread further, so the flame keeps its
      // last position.
      if (tleft >= 0) {
        const double e = std::ldexp(1.0, -tleft);  // 2^(v - tleft) / 2^v
        const std::int32_t j = nearest(60.0 * e);
        const double sx = double(rozpx) * e / 2.0, sy = double(rozpy) * e / 4.0;
        // q is 1.7 to the power tleft - v, the share of the way still to go: 1 at firing and about
        // 0.59 one tick later, so the flame starts fast and slows down.
        double q = world::det_pow(1.7, double(tleft)) / world::det_pow(1.7, double(v));
        // If both powers overflow, inf / inf is not a number; subtracting the exponents first
        // avoids that.
        if (!std::isfinite(q)) q = world::det_pow(1.7, double(tleft) - double(v));
        x = nearest(double(x1) - q * double(dx) + sx);
        y = nearest(double(y1) - q * double(dy) + sy - j);
        z = nearest(double(z1) - q * double(dz) + sy - j);
      }
      break;
    default: fail("Strela.mode ? neznama hodnota", __LINE__); break;
  }

  if (dx == 0 && dy == 0) fail("strely: problem pri vypoctu uhlu strely", __LINE__);
  // Both slopes are reversed steps per tick: flight to the right makes h negative, and climbing on
  // screen makes m positive, as direction_of expects.
  const double h = -double(dx) / double(v);
  const double m = world::det_cos(phase) * double(z_add) / (10.0 * kPi) - double(dy) / double(v);
  smer = direction_of(h, m);

  if (mode == strela_bazuka || mode == strela_rocket_u || mode == strela_rocket_r || mode == strela_rocket_a) {
    for (std::int32_t k = 1; k <= kSmokePuffs; ++k) {
      auto& p = obl[std::size_t(k - 1)];
      // Puff k lies where the straight path was k ticks ago. With v = 20 and tleft = 18, puffs 1
      // and 2 are placed; puff 3 would need t = 21, before the shot, and stays empty.
      const std::int32_t t = tleft + k;
      if (t > v) {
        p = {kNoPuff, 0, 0};
        continue;
      }
      const double f = double(t) / double(v);
      p[0] = nearest(double(x1) - double(dx) * f);
      p[1] = nearest(double(y1) - double(dy) * f - arc) + puff_jitter(k, tick);
      p[2] = nearest(arc + double(z1) - double(dz) * f);
    }
  }

  if (!jevidet) {
    const std::int32_t type = world::view().sectors_point_type(x, y);
    // A negative type never reveals the projectile, not even with druh_fogu 2.
    if (type >= 0 && ((type & 1) != 0 || world::druh_fogu == 2)) jevidet = true;
  }
}

void TStrela::process_after_effect() {
  std::int32_t nx = 0, ny = 0;
  world::hex_to_node(after_hx, after_hy, nx, ny);
  const std::size_t d = after_sm >= 0 && after_sm <= 6 ? std::size_t(after_sm) : 6;
  // The grass is torn without waiting for any answer from the view. A corner outside 0..6 uses
  // offset entry 6.
  vyrvi_travu_kolem_nodu(nx + world::dxn[d], ny + world::dyn[d]);
  std::int32_t type = 0;
  switch (after_effect) {
    // The hex is looked up at impact, not at firing, so a vehicle that left during the flight
    // gives type 2 rather than 13.
    case 1: type = car_hit(after_hx, after_hy, after_sm) ? 13 : 2; break;
    case 2: type = car_hit(after_hx, after_hy, after_sm) ? 13 : 3; break;
    case 3: type = 9; break;
    case 4: type = 11; break;
    default: return;
  }
  world::view().vybuch_generuj(after_hx, after_hy, std::uint8_t(after_sm), 0, type);
}

// ---- The table ------------------------------------------------------------------

void strely_init() {
  for (TStrela& s : strely) s.valid = false;
}

void strely_tick() {
  // The fixed order matters because impacts change the grass, and peers must apply them in the
  // same sequence.
  for (TStrela& s : strely)
    if (s.valid) s.update();
}

// Reserves nothing: until the caller sets valid, a second call returns the same slot.
std::int32_t find_empty_slot() {
  for (std::int32_t i = 0; i < kMaxStrely; ++i)
    if (!strely[std::size_t(i)].valid) return i;
  return -1;
}

bool car_hit(std::int32_t hx, std::int32_t hy, std::int32_t /*sm*/) {
  if (!world::valid_hex(hx, hy)) return false;
  const world::TKQUnit* u = world::hexes[hy][hx].jedn;
  return u != nullptr && (u->FTyp == world::typ_vehicle || u->FTyp == world::typ_building);
}

std::int32_t GetLaserHeight(const world::TKQUnit& unit) {
  // The unit passed in is the shooter; the height returned is that of its target.
  const world::TKQUnit* t = unit.AttackTarget.get();
  if (const world::TKQHuman* h = world::as_human(t); h != nullptr)
    return h->povolani >= 1 && h->povolani <= 99 ? world::defhumans.classes[h->povolani].height : 0;
  if (const world::TKQBuilding* b = world::as_building(t); b != nullptr) {
    const world::tdefbuilding* d = world::building_def(b->druh);
    return d != nullptr ? d->height : 0;
  }
  return 0;
}

std::int32_t GetLaserStyle(const world::TKQUnit& unit, std::int32_t style) {
  std::int32_t weapon = 0;
  if (const world::TKQVehicle* v = world::as_vehicle(&unit); v != nullptr) weapon = v->zbran;
  if (const world::TKQBuilding* b = world::as_building(&unit); b != nullptr) weapon = b->zbran;
  // A unit that is neither vehicle nor building still has weapon 0 here, which must not index the
  // weapon table.
  if (weapon < 1 || weapon > world::maxweapons) return style;
  const std::int32_t custom = world::defvehicles.weapons[weapon].customlaser;
  return custom > 0 ? custom : style;
}

void strely_jednotka_vystrelila(world::TKQUnit* unit, std::int32_t delka_letu, std::int32_t hx,
                                std::int32_t typ_utoku, std::int32_t sm, std::int32_t hy) {
  if (unit == nullptr) return;
  const std::int32_t typ = typ_utoku == -1 ? unit->typ_utoku : typ_utoku;
  // A person inside a building shoots from the building's muzzle and is seen as it is.
  world::TKQUnit* from = unit;
  // Only the muzzle and the visibility come from the building; attack type, nation, side and
  // number stay the person's.
  if (const world::TKQHuman* h = world::as_human(unit); h != nullptr && world::as_building(h->jeuvnitr.get()))
    from = h->jeuvnitr.get();
  const bool visible = seen_by_shown_side(*from);

  // Beams are handled before the slot search, so a full table does not stop them. An unseen beam
  // is dropped, but an unseen projectile is still registered because its impact can tear out
  // grass.
  if (const std::int32_t style = laser_style_of(typ); style != 0) {
    if (!visible) return;
    std::int32_t tx = 0, ty = 0;
    hex_dir_point(hx, hy, sm, tx, ty);
    const std::int32_t h = GetLaserHeight(*unit);
    world::view().laser_new2(unit->cislo, tx, ty - 45 - h, GetLaserStyle(*unit, style), 2 * delka_letu, 77 - h);
    return;
  }

  const std::int32_t slot = find_empty_slot();
  if (slot < 0) {
    fail("nelze zaregistrovat strelu, too many", __LINE__);
    return;
  }
  Shot shot;
  if (!shot_of(*unit, typ, shot)) return;
  world::view().update_draw_xyz(*from);
  std::int32_t tx = 0, ty = 0;
  hex_dir_point(hx, hy, sm, tx, ty);
  TStrela& s = strely[std::size_t(slot)];
  s.owner = unit->cislo;
  // The arguments run stop before start, then z1, y1, x1, z0; a swapped pair would still compile.
  // Both heights are the muzzle's, so dz is 0 and z changes through the arc alone.
  s.set_new(from->hlaven_draw_x, from->hlaven_draw_y, visible, shot.projektil, shot.mode, tick + delka_letu, tick,
            shot.z_add, from->hlaven_draw_z, ty, tx, from->hlaven_draw_z);
  if (shot.effect != -1) s.set_after_effect(hx, hy, shot.effect, sm);
  s.valid = true;
}

// ---- Saving ---------------------------------------------------------------------

TStrela* strely_save_getnext(std::int32_t& it) {
  // Steps before testing, so `it` must hold the index returned last; strely_save_getfirst starts
  // it at -1 to include slot 0.
  while (++it < kMaxStrely)
    if (strely[std::size_t(it)].valid) return &strely[std::size_t(it)];
  return nullptr;
}

TStrela* strely_save_getfirst(std::int32_t& it) {
  it = -1;
  return strely_save_getnext(it);
}

TStrela* strely_load_getfree() {
  // The slot is not claimed here, so the loader must set valid before asking for the next one.
  const std::int32_t i = find_empty_slot();
  return i < 0 ? nullptr : &strely[std::size_t(i)];
}

}  // namespace simulation
