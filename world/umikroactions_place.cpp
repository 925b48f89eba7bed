#include "world/umikroactions_place.h"

#include <algorithm>
#include <array>

#include "foundation/urandom.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/u_unitgrid.h"
#include "world/ubases.h"
#include "world/ulasers.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/usight.h"
#include "world/utick.h"

namespace simulation {

using world::TKQUnit;
using world::thex;
using world::hexes;

namespace {

struct Hex {
  std::int32_t x, y;
};

int dir(int k) { return ((k % 6) + 6) % 6; }

// A coordinate plus an offset, kept at the ends of the 32-bit range past
// them: such a hex is off the map either way.
std::int32_t shifted(std::int32_t v, std::int64_t d) {
  return world::clamp32(std::int64_t{v} + d);
}
Hex add(Hex h, int k, std::int32_t times = 1) {
  const std::int64_t t = times;
  return {shifted(h.x, t * world::dxh[dir(k)]), shifted(h.y, t * world::dyh[dir(k)])};
}

// A hex the footprint rules may write: with the map test only hexes of the
// map, without it any hex of the allocated rows.
thex* writable(Hex h, bool tested) {
  const bool ok = tested ? world::valid_hex(h.x, h.y) : world::hex_in_array(h.x, h.y);
  return ok ? &hexes[h.y][h.x] : nullptr;
}

// `jedn` of a hex set to the unit, or taken back from it: the unit's
// `hexes_held` follows its own writes only (see world::TKQUnit), so a hex
// never points at a freed unit.
void cover(thex& t, TKQUnit& u) {
  if (t.jedn != &u) ++u.hexes_held;
  t.jedn = &u;
}
void uncover(thex& t, TKQUnit& u) {
  if (t.jedn == &u) --u.hexes_held;
  t.jedn = nullptr;
}

// One step of a footprint: a body hex (given `jedn`, maybe counted for
// visibility) or a neighbour mark (the bit of direction k).
struct Visitor {
  virtual void body(Hex h, bool tested, bool counted) = 0;
  virtual void mark(Hex h, int k, bool tested) = 0;
  virtual ~Visitor() = default;
};

// The bodies and marks of size classes 1 to 5, in the order of the rules.
void walk_footprint(const TKQUnit& u, Visitor& v) {
  const Hex a{u.xs, u.ys};
  const int s = u.smer;
  const Hex b = add(a, s + 3);
  switch (u.velikost) {
    case 1:
      for (int k = 0; k < 6; ++k) v.mark(add(a, k), k, false);
      break;
    case 2:
      v.body(b, false, true);
      for (int k : {s, s + 1, s + 2, s + 5}) v.mark(add(a, k), k, false);
      for (int k : {s + 2, s + 3, s + 4, s + 5}) v.mark(add(b, k), k, true);
      break;
    case 3:
      for (int k = 0; k < 6; ++k) v.body(add(a, k), false, true);
      for (int k = 0; k < 6; ++k) {
        v.mark(add(a, k, 2), k, true);
        v.mark(add(add(a, k), k + 1), k, true);
      }
      break;
    case 4: {
      struct Row {
        int m;      // mark direction, offset from s
        bool from_b;
        int p;      // the body hex: A or B + d(s + p)
        int marks;
      };
      static constexpr std::array<Row, 8> rows = {{{0, false, 0, 2},
                                                   {1, false, 1, 2},
                                                   {2, false, 2, 1},
                                                   {2, true, 2, 2},
                                                   {3, true, 3, 2},
                                                   {4, true, 4, 2},
                                                   {5, true, 5, 1},
                                                   {5, false, 5, 2}}};
      for (const Row& r : rows) {
        const Hex p = add(r.from_b ? b : a, s + r.p);
        v.body(p, false, true);
        const int m = s + r.m;
        v.mark(add(p, m), m, true);
        if (r.marks == 2) v.mark(add(p, m + 1), m, true);
      }
      v.body(b, false, true);
      break;
    }
    case 5:
      for (int k = 0; k < 6; ++k) {
        v.body(add(a, k), true, true);
        for (int i = 0; i < 2; ++i) v.body(add(add(a, k, 2), k + 2, i), true, true);
      }
      for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 3; ++i) v.mark(add(add(a, k, 3), k + 2, i), k, true);
      break;
    default:
      break;
  }
}

struct Placer : Visitor {
  TKQUnit& u;
  explicit Placer(TKQUnit& unit) : u(unit) {}
  void count(const thex& h) {
    for (int f = 1; f <= 8; ++f)
      if (h.jakvidet[f] > u.viditelnost) ++u.kdokolikvidi[f];
  }
  void body(Hex h, bool tested, bool counted) override {
    thex* t = writable(h, tested);
    if (t == nullptr) return;
    cover(*t, u);
    if (counted) count(*t);
  }
  void mark(Hex h, int k, bool tested) override {
    if (thex* t = writable(h, tested)) t->okolni |= world::bitops[dir(k)];
  }
};

struct Remover : Visitor {
  TKQUnit& u;
  explicit Remover(TKQUnit& unit) : u(unit) {}
  void body(Hex h, bool tested, bool) override {
    if (thex* t = writable(h, tested)) uncover(*t, u);
  }
  void mark(Hex h, int k, bool tested) override {
    if (thex* t = writable(h, tested)) t->okolni &= world::maskops[dir(k)];
  }
};

// The shape points of a class-0 unit, as hexes of the map.
template <typename F>
void for_each_shape_point(const TKQUnit& u, F&& f) {
  const world::thexshape* s = u.tvar;
  if (s == nullptr) return;
  const std::int32_t n = std::min<std::int32_t>(s->count, std::int32_t(s->points.size()));
  for (std::int32_t i = 0; i < n; ++i)
    f(i, s->points[i].y, Hex{shifted(u.xs, s->points[i].x), shifted(u.ys, s->points[i].y)});
}

void place_shape(TKQUnit& u) {
  Placer placer(u);
  std::array<bool, 11> row_marked{};  // shape rows dy = -5..5
  row_marked[5] = true;
  for_each_shape_point(u, [&](std::int32_t i, std::int32_t dy, Hex p) {
    thex* t = writable(p, true);
    if (t == nullptr) return;
    cover(*t, u);
    if (i > 0) placer.count(*t);
    if (dy >= -5 && dy <= 5 && !row_marked[dy + 5]) {
      t->kreslit |= 1;
      row_marked[dy + 5] = true;
    }
  });
  for_each_shape_point(u, [&](std::int32_t, std::int32_t, Hex p) {
    if (world::invalid_hex(p.x, p.y)) return;
    for (int k = 0; k < 6; ++k) {
      thex* q = writable(add(p, k), true);
      if (q != nullptr && q->jedn != &u) q->okolni |= world::bitops[k];
    }
  });
}

void remove_shape(TKQUnit& u) {
  for_each_shape_point(u, [&](std::int32_t, std::int32_t, Hex p) {
    if (world::invalid_hex(p.x, p.y)) return;
    for (int k = 0; k < 6; ++k) {
      thex* q = writable(add(p, k), true);
      if (q != nullptr && q->jedn != &u) q->okolni &= world::maskops[k];
    }
  });
  for_each_shape_point(u, [&](std::int32_t, std::int32_t, Hex p) {
    if (thex* t = writable(p, true)) {
      uncover(*t, u);
      t->kreslit &= std::uint8_t(~1);
    }
  });
}

// Calls f with the unit at its second hex and facing when it stands
// across two hexes; the three fields are restored afterwards.
template <typename F>
void at_second_hex(TKQUnit& u, F&& f) {
  if (!u.nadvou) return;
  const std::int32_t x = u.xs, y = u.ys;
  const std::uint8_t s = u.smer;
  u.xs = u.dalsix;
  u.ys = u.dalsiy;
  u.smer = u.dalsismer;
  f();
  u.xs = x;
  u.ys = y;
  u.smer = s;
}

}  // namespace

namespace {

// place_unit; with held, the sight given through rozhledni_se_again.
void place_unit_with(TKQUnit* unit, std::uint8_t sight, HeldSight* held) {
  if (unit == nullptr || unit->activity == world::act_unplaced) {
    if (held != nullptr) release_held_sight(*held);
    return;
  }
  TKQUnit& u = *unit;
  world::unitgrid_note(u);
  ++u.Testovaci;
  if (held != nullptr)
    rozhledni_se_again(unit, *held);
  else if (sight)
    rozhledni_se(unit, 1);
  if (world::Unit_is_TimeLapser(u) && u.LapserPlaced.x == 0) world::Place_TimeLapser(u);

  thex* a = writable({u.xs, u.ys}, false);
  if (a != nullptr) {
    cover(*a, u);
    a->kreslit |= 3;
  }
  for (int f = 1; f <= 8; ++f) u.kdokolikvidi[f] = a != nullptr && a->jakvidet[f] > u.viditelnost ? 1 : 0;

  if (u.velikost == 0) {
    place_shape(u);
  } else {
    Placer placer(u);
    walk_footprint(u, placer);
  }

  const std::int32_t f = world::side_fog[u.strana];
  if (u.kdokolikvidi[f] < 255) ++u.kdokolikvidi[f];
}

// remove_unit; with held, the sight taken back through rozhledni_se_hold.
void remove_unit_with(TKQUnit* unit, std::uint8_t sight, HeldSight* held) {
  if (unit == nullptr || unit->activity == world::act_unplaced) return;
  TKQUnit& u = *unit;
  world::unitgrid_note(u);  // it may move before it is placed again
  --u.Testovaci;
  if (thex* a = writable({u.xs, u.ys}, false)) {
    uncover(*a, u);
    a->kreslit &= std::uint8_t(~3);
  }
  if (u.velikost == 0) {
    remove_shape(u);
  } else {
    Remover remover(u);
    walk_footprint(u, remover);
  }
  if (held != nullptr)
    rozhledni_se_hold(unit, *held);
  else if (sight)
    rozhledni_se(unit, 0);
}

// A store building off the map without a base founds one when it is placed.
// With separate bases and the base list full it would stand without a base
// of its own, which raises as soon as a base goes.  A depot taken off the
// map still heads its base and comes back to it.
bool no_room_for_its_base(const TKQUnit& u) {
  if (u.placed || !world::sepbases || world::nbases < world::maxbases) return false;
  const world::TKQBuilding* b = world::as_building(&u);
  if (b == nullptr || b->base > 0 || !world::is_store_kind(world::building_kind(*b))) return false;
  for (std::int32_t k = 1; k <= world::nbases; ++k)
    if (world::bases[k] != nullptr && world::bases[k]->depot == b) return false;
  return true;
}

}  // namespace

void place_unit(TKQUnit* unit, std::uint8_t sight) { place_unit_with(unit, sight, nullptr); }

void remove_unit(TKQUnit* unit, std::uint8_t sight) { remove_unit_with(unit, sight, nullptr); }

void hide_inside(world::TKQUnit& unit) {
  if (unit.placed) unit.kdokolikvidi.fill(0);
}

void remove_unit_correctly_held(TKQUnit* unit, HeldSight& held) {
  if (unit == nullptr) return;
  remove_unit(unit, 1);
  at_second_hex(*unit, [&] { remove_unit_with(unit, 1, &held); });
}

void place_unit_held(TKQUnit* unit, HeldSight& held) { place_unit_with(unit, 1, &held); }

void replace_building(world::TKQBuilding& b) {
  if (b.placed) remove_unit(&b, 1);
  world::update_building_parameters(b);
  if (b.placed) place_unit(&b, 1);
}

void place_unit_correctly(TKQUnit* unit, std::uint8_t sight) {
  if (unit == nullptr) return;
  place_unit(unit, sight);
  at_second_hex(*unit, [&] { place_unit(unit, sight); });
}

void remove_unit_correctly(TKQUnit* unit, std::uint8_t sight) {
  if (unit == nullptr) return;
  remove_unit(unit, sight);
  at_second_hex(*unit, [&] { remove_unit(unit, sight); });
}

void place_unit_extra_correctly(TKQUnit* unit, std::uint8_t sight) {
  if (unit == nullptr) return;
  const bool building = unit->FTyp == world::typ_building;
  unit->placed = false;
  if (building) Look_units_in_sight(nullptr, unit->xs, unit->ys, 0, 4);
  unit->placed = true;
  place_unit_correctly(unit, sight);
  // The building itself is left out: its sight is on the map already.
  if (building) Look_units_in_sight(unit, unit->xs, unit->ys, 1, 4);
}

void remove_unit_extra_correctly(TKQUnit* unit, std::uint8_t sight) {
  if (unit == nullptr) return;
  const bool building = unit->FTyp == world::typ_building;
  if (building) Look_units_in_sight(unit, unit->xs, unit->ys, 0, 4);
  remove_unit_correctly(unit, sight);
  unit->placed = false;
  if (building) Look_units_in_sight(unit, unit->xs, unit->ys, 1, 4);
  unit->placed = true;
}

bool HexIsFree(std::int32_t x, std::int32_t y) {
  if (world::invalid_or_bordering_hex(x, y)) return false;
  const thex& h = hexes[y][x];
  return h.jedn == nullptr && h.prek == nullptr;
}

bool can_place_unit(TKQUnit* unit) {
  if (unit == nullptr) return false;
  TKQUnit& u = *unit;
  if (no_room_for_its_base(u)) return false;
  const Hex a{u.xs, u.ys};
  const Hex b = add(a, u.smer + 3);
  switch (u.velikost) {
    case 0: {
      bool free = true;
      for_each_shape_point(u, [&](std::int32_t, std::int32_t, Hex p) {
        if (!world::invalid_hex(p.x, p.y) && !HexIsFree(p.x, p.y)) free = false;
      });
      return free;
    }
    case 1:
      return HexIsFree(a.x, a.y) && world::call_zkus_jet1(unit, a.x, a.y, 6) > 0;
    case 2:
      return HexIsFree(a.x, a.y) && HexIsFree(b.x, b.y) && world::call_zkus_jet1(unit, a.x, a.y, 6) > 0 &&
             world::call_zkus_jet1(unit, b.x, b.y, 6) > 0;
    case 3:
      return world::call_zkus_jet7(unit, a.x, a.y, a.x, a.y, 6) > 0;
    case 4:
      return world::call_zkus_jet7(unit, a.x, a.y, a.x, a.y, 6) > 0 &&
             world::call_zkus_jet7(unit, b.x, b.y, b.x, b.y, 6) > 0;
    case 5:
      return world::call_zkus_jet19(unit, a.x, a.y, a.x, a.y, 6) > 0;
    default:
      return false;
  }
}

bool Place_crate(TKQUnit* unit, std::int32_t Radius) {
  if (unit == nullptr) return false;
  TKQUnit& u = *unit;
  auto put = [&] {
    u.placed = true;
    place_unit(unit, u.FTyp != world::typ_unit);
  };
  if (can_place_unit(unit)) {
    put();
    return true;
  }
  if (Radius <= 0) return false;
  const std::int32_t x0 = u.xs, y0 = u.ys;
  const std::int64_t attempts = 4 * std::int64_t(Radius) * Radius;
  for (std::int64_t i = 0; i < attempts; ++i) {
    u.xs = x0 - Radius + foundation::rand_create(2 * Radius + 1);
    u.ys = y0 - Radius + foundation::rand_create(2 * Radius + 1);
    if (world::valid_hex(u.xs, u.ys) && can_place_unit(unit)) {
      put();
      return true;
    }
  }
  return false;
}

void SetSortNumber(TKQUnit* unit) {
  if (unit == nullptr) return;
  unit->SortNumber = world::tick;
  if (unit->FTyp == world::typ_human) unit->SortNumber -= static_cast<world::TKQHuman*>(unit)->dulezitost;
}

}  // namespace simulation
