/*
 * Builds lists of needed hexes from walking plans, entrance shapes, exit lanes and building sites,
 * then sends points 1 to n through zkus_pozadavky_xy. A request pointer that starts as nullptr
 * travels by reference through the whole pass, so the request exists only once somebody accepts,
 * and a pass without acceptance files none. No unit is moved here. What remains afterwards is the
 * `plnena_zadost` of the units that agreed, the request's counter, reports to a commander and, for
 * a builder on his own site, a new '>' task.
 */
#include "simulation/umikroai_makeway.h"

#include <algorithm>

#include "foundation/exception.h"
#include "simulation/uai_calls.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ugameinit.h"
#include "world/upredicates.h"
#include "world/ushapes.h"

namespace simulation {

using world::TKQUnit;

namespace {

constexpr const char* kModule = "UMikroAI";

// Size classes of the plan's step rules.
constexpr std::uint8_t size_large = 3;
constexpr std::uint8_t size_long = 4;
constexpr std::uint8_t size_huge = 5;

// Plan codes past the six steps: turning left and right on the spot.
constexpr std::uint32_t code_turn_left = 7;
constexpr std::uint32_t code_turn_right = 8;

// Buildings and crates never move, so they never serve a request.
bool can_move_aside(const TKQUnit& u) { return u.Typ() == world::typ_human || u.Typ() == world::typ_vehicle; }

bool serves_request(const TKQUnit& u) { return u.plnena_zadost != nullptr; }

bool has_commander(const TKQUnit& u) { return u.macro >= 1; }

void tell_commander(TKQUnit& asker, TKQUnit& blocker) { ai_calls().unit_blocked(asker.macro, asker, blocker); }

// The unit accepts the pass's request, filing it at the first acceptance.
void accept(TKQUnit& asker, TKQUnit& u, std::int32_t n, const tpotrebne_hexy& points, ai::tzadost*& request) {
  // The whole array is copied whatever n is; `delka_planu` says how many entries after index 0
  // count. The eight-bit cast loses nothing, as n is at most max_needed_hexes.
  if (request == nullptr) {
    request = nova_zadost(&asker);
    std::copy(points.begin(), points.end(), request->plan_cesty.begin());
    request->delka_planu = static_cast<std::uint8_t>(n);
  }
  ++request->akceptovana;
  u.plnena_zadost = request;
}

// A unit covering a hex next to a needed one (the neighbour marks of a large
// asker).
void ask_neighbour(TKQUnit& asker, TKQUnit& k, std::int32_t n, const tpotrebne_hexy& points,
                   ai::tzadost*& request) {
  // Narrower than the test for a unit on the needed hex itself: neither the animal flag nor a
  // building's claim on busy units applies to neighbours.
  if (k.zavazeni == zavazeni_volny && !serves_request(k) && !world::unit_is_enemy(k, asker) && can_move_aside(k)) {
    accept(asker, k, n, points, request);
  } else if (k.zavazeni == zavazeni_pevny && has_commander(asker)) {
    tell_commander(asker, k);
  }
}

// The units that the neighbour marks of hex (x, y) point at.
void ask_marked_neighbours(TKQUnit& asker, std::int32_t x, std::int32_t y, std::int32_t n,
                           const tpotrebne_hexy& points, ai::tzadost*& request) {
  if (!world::valid_hex(x, y)) return;
  // Bit k belongs to direction k. A clear bit skips that neighbour even when a unit stands there,
  // and a mark that leads back to the asker is ignored below.
  const std::uint8_t marks = world::hexes[y][x].okolni;
  for (std::size_t k = 0; k < 6; ++k) {
    if ((marks & world::bits[k]) == 0) continue;
    TKQUnit* o = world::unit_at(x + world::dxh[k], y + world::dyh[k]);
    if (o != nullptr && o != &asker) ask_neighbour(asker, *o, n, points, request);
  }
}

// The remainder lets callers pass sums such as s + 4 directly; d is unsigned, so the index stays
// in 0 to 5.
world::TPoint step(world::TPoint p, std::uint32_t d) {
  return {p.x + world::dxh[d % 6], p.y + world::dyh[d % 6]};
}

// Asks about points 1..n, all in one request.
void ask_points(TKQUnit& asker, bool animals, std::int32_t n, const tpotrebne_hexy& points) {
  ai::tzadost* request = nullptr;
  for (std::int32_t j = 1; j <= n; ++j)
    zkus_pozadavky_xy(asker, points[std::size_t(j)].x, points[std::size_t(j)].y, animals, n, points, request);
}

// A shape laid at (x, y), freed on leaving the scope.
class LaidShape {
 public:
  LaidShape(const world::thexshape& shape, std::int32_t direction) : shape_(world::create_shape(shape, direction)) {}
  ~LaidShape() { world::destroy_shape(shape_); }
  // A copy would free the same shape a second time in its destructor.
  LaidShape(const LaidShape&) = delete;
  LaidShape& operator=(const LaidShape&) = delete;
  const world::thexshape& operator*() const { return *shape_; }

 private:
  world::thexshape* shape_;
};

// The site's hexes (the first 100 of the building's shape turned to the
// record's facing) after the asker's own; the count, 0 for an unknown
// building type.
std::int32_t site_hexes(const TKQUnit& unit, const world::tbuildingcreate& record, tpotrebne_hexy& points) {
  if (record.ntyp <= 0 || record.ntyp > world::nbuildings) return 0;
  const world::tdefbuilding* def = world::building_def(record.ntyp);
  if (def == nullptr) return 0;
  const LaidShape site(def->shape, record.unitcr.sm);
  const std::int32_t n = std::min(world::shape_points(*site), max_needed_hexes);
  points[0] = {unit.xs, unit.ys};
  for (std::int32_t i = 0; i < n; ++i) {
    // Shape points are offsets from the record's hex: a record at (10, 7) with offset (1, -1)
    // needs hex (11, 6).
    const world::tshortpoint o = (*site).points[std::size_t(i)];
    points[std::size_t(i + 1)] = {record.unitcr.x + o.x, record.unitcr.y + o.y};
  }
  return n;
}

}  // namespace

void zkus_pozadavky_xy(TKQUnit& asker, std::int32_t x, std::int32_t y, bool animals, std::int32_t n,
                       const tpotrebne_hexy& points, ai::tzadost*& request) {
  // This must come before the map array is indexed. It also skips the neighbour marks of such a
  // hex.
  if (world::invalid_or_bordering_hex(x, y)) return;
  n = std::clamp(n, 0, max_needed_hexes);
  if (TKQUnit* u = world::hexes[y][x].jedn; u != nullptr && u != &asker) {
    const bool asked = (animals && u->narod == 0) ||
                       (!world::unit_is_enemy(*u, asker) &&
                        (u->zavazeni == zavazeni_volny ||
                         (asker.Typ() == world::typ_building && u->zavazeni == zavazeni_pevny)));
    // The unit that the asker's current task aims at is left in place; asking it would send the
    // target away from the asker.
    const bool target_of_asker = asker.ukol != nullptr && asker.ukol->cilobj == u;
    if (asked && !serves_request(*u) && !target_of_asker && can_move_aside(*u)) {
      // The branch after this one is also reached by a busy unit that qualified but serves a
      // request already, is the asker's target or cannot move.
      accept(asker, *u, n, points, request);
    } else if (u->zavazeni == zavazeni_pevny && has_commander(asker)) {
      tell_commander(asker, *u);
    }
  }
  // Runs for an empty hex too, because the marks belong to the hex and not to a unit on it.
  if (asker.velikost == size_large || asker.velikost == size_long) {
    ask_marked_neighbours(asker, x, y, n, points, request);
  } else if (asker.velikost == size_huge) {
    // Reading the marks of the surrounding hexes reaches units up to two hexes from the needed
    // one. A unit marked from several of them accepts once, since its `plnena_zadost` is set by
    // then.
    for (std::size_t d = 0; d < 6; ++d)
      ask_marked_neighbours(asker, x + world::dxh[d], y + world::dyh[d], n, points, request);
  }
}

std::int32_t plan_hexes(const TKQUnit& unit, tpotrebne_hexy& points) {
  points[0] = {unit.xs, unit.ys};
  const std::uint8_t size = unit.velikost;
  if (size < 1 || size > size_huge) {
    world::consistency_failure("Cemu se to sakra uhejba???", kModule, makeway_size_check_line);
    return 0;
  }
  // The plan holds one code in each four bits, the lowest first: 0x21 means code 1, then code 2.
  // Unsigned shifting brings in zeros, so the loop ends even when the top bit is set.
  auto plan = static_cast<std::uint32_t>(unit.plan);
  std::int32_t n = 0;
  world::TPoint at = points[0];
  std::uint32_t s = unit.smer % 6;
  for (; plan != 0 && n < max_needed_hexes; plan >>= 4) {
    const std::uint32_t c = plan & 15;
    if (size <= 2) {
      // An unused code is passed over without ending the plan; later codes still count.
      if (c < 1 || c > 6) continue;
      at = step(at, c - 1);
    } else if (c >= 1 && c <= 6) {
      // Codes 1 to 3 go forward left, ahead and forward right, 4 to 6 backwards. With s = 1, code
      // 3 gives (1 + 3 + 4) % 6 = 2, the new direction and facing. Code 4 gives 3 as the direction
      // of travel, and the facing becomes (3 + 3) % 6 = 0. Class 4 backs straight to direction 4
      // instead, but its facing still turns to 0.
      const std::uint32_t turned = (s + c + 4) % 6;
      at = step(at, size == size_long && c >= 4 ? (s + 3) % 6 : turned);
      s = c >= 4 ? (turned + 3) % 6 : turned;
    } else {
      // A turn on the spot adds no point but changes the direction of the steps after it. Adding 5
      // is one step left without going below zero.
      if (c == code_turn_left) s = (s + 5) % 6;
      if (c == code_turn_right) s = (s + 1) % 6;
      continue;
    }
    // Counting up first keeps index 0 for the unit's own hex; the loop bound makes
    // max_needed_hexes the last index written.
    points[std::size_t(++n)] = at;
  }
  return n;
}

void uhybne_manevry(TKQUnit& unit) {
  tpotrebne_hexy points{};
  // An unknown size class returns 0 here, so the pass asks nobody.
  const std::int32_t n = plan_hexes(unit, points);
  ask_points(unit, false, n, points);
}

void vyklidit_vstupy(TKQUnit& unit) {
  if (unit.Typ() == world::typ_vehicle) throw foundation::Exception("Vehicle not supported in 'vyklidit_vstupy'");
  const world::TKQBuilding* b = world::as_building(&unit);
  if (b == nullptr) {
    const world::TKQHuman* h = world::as_human(&unit);
    b = h != nullptr ? world::as_building(h->jeuvnitr) : nullptr;
  }
  // A human outside any building, or a building without an entrance shape, ends quietly; only
  // vehicles raise the error.
  if (b == nullptr || b->vchody == nullptr) return;
  tpotrebne_hexy points{};
  // Point 0 is the hex of the asking unit, while the entrances below are offsets from the
  // building, which may be another object when a human asks.
  points[0] = {unit.xs, unit.ys};
  const std::int32_t n = std::min(world::shape_points(*b->vchody), max_needed_hexes);
  for (std::int32_t i = 0; i < n; ++i) {
    const world::tshortpoint o = b->vchody->points[std::size_t(i)];
    points[std::size_t(i + 1)] = {b->xs + o.x, b->ys + o.y};
  }
  ask_points(unit, true, n, points);
}

void vyklidit_vyjezd(TKQUnit& building, std::int32_t length) {
  if (building.Typ() != world::typ_building)
    throw foundation::Exception("Nikdo jiny nez budova nema vyjezd, aby ho vyklidil");
  // Three lanes share the list, so each gets at most a third of it: 33 hexes, 99 points together.
  length = std::clamp(length, 0, max_needed_hexes / 3);
  const std::uint32_t s = building.smer % 6;
  const world::TPoint here{building.xs, building.ys};
  // The outer lanes start from the two rear side neighbours, and every lane begins two steps along
  // the facing. A length of 2 uses g = 2 and 3, which makes six points.
  const std::array<world::TPoint, 3> lanes = {step(here, s + 4), here, step(here, s + 2)};
  tpotrebne_hexy points{};
  points[0] = here;
  std::int32_t n = 0;
  for (const world::TPoint start : lanes)
    for (std::int32_t g = 2; g <= length + 1; ++g)
      points[std::size_t(++n)] = {start.x + g * world::dxh[s], start.y + g * world::dyh[s]};
  ask_points(building, true, n, points);
}

void Vyklidit_Prostor_Pro_Budovu(TKQUnit& unit, const world::tbuildingcreate& record) {
  tpotrebne_hexy points{};
  const std::int32_t n = site_hexes(unit, record, points);
  ask_points(unit, true, n, points);
}

void clear_site_with_builder(TKQUnit& builder, const world::tbuildingcreate& record) {
  tpotrebne_hexy points{};
  const std::int32_t n = site_hexes(builder, record, points);
  // Kept outside the loop so that the builder can join the same request afterwards.
  ai::tzadost* request = nullptr;
  for (std::int32_t j = 1; j <= n; ++j)
    zkus_pozadavky_xy(builder, points[std::size_t(j)].x, points[std::size_t(j)].y, true, n, points, request);
  // The other units have been asked by now, whichever way this test goes.
  if (n == 0 || serves_request(builder)) return;
  // The pass skips its own asker, so the builder has to be added by hand. If nobody else accepted,
  // this call files the request.
  accept(builder, builder, n, points, request);
  pridej_okamzity_ukol(&builder, builder.odhrace)->druh = '>';
}

}  // namespace simulation
