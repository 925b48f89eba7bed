#include "simulation/umikrofire_targets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "simulation/gameengine.h"
#include "simulation/uai_calls.h"
#include "simulation/umikro_taskexec.h"
#include "simulation/umikrofire_reach.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_unitgrid.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_game.h"
#include "world/upredicates.h"
#include "world/urefresh.h"

namespace simulation {

using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

// Task kinds the choice reads.
constexpr char ukolutok = 'A';
constexpr char ukolutoknamisto = '|';
constexpr char ukolSpaceShifting = '%';
constexpr char ukolTimeShifting = '&';
constexpr char ukolSoporific = 'n';
constexpr char ukolDismantle = 'Y';

constexpr std::uint8_t chassis_behemoth_weapon = 26;

enum class Reach { none, direct, close, indirect };

Reach reach_kind(const TKQUnit& obj) {
  switch (obj.typ_utoku) {
    case world::typutoku_hlavicka: return Reach::none;
    case world::typutoku_kulomet:
    case world::typutoku_delo:
    case world::typutoku_puska:
    case world::typutoku_pistole:
    case world::typutoku_laser:
    case world::typutoku_puskalaser: return HasAttackGround(obj) ? Reach::indirect : Reach::direct;
    case world::typutoku_close:
    case world::typutoku_bulldozer:
    case world::typutoku_Kamikaze:
    case world::typutoku_Dismantle: return Reach::close;
    default: return Reach::indirect;
  }
}

// The reach test of obj's attack kind at a unit (cil set) or a place.
bool plain_reach(TKQUnit& obj, TKQUnit* cil, std::int32_t x, std::int32_t y, std::int32_t minr,
                 std::int32_t maxr) {
  switch (reach_kind(obj)) {
    case Reach::none: return false;
    case Reach::close: return v_dosahu_utoku_zblizka(&obj, x, y);
    case Reach::direct: {
      const TKQUnit* target = cil != nullptr ? cil : world::unit_at(x, y);
      return target != nullptr && v_dosahu_prime_strelby(&obj, target, minr, maxr);
    }
    case Reach::indirect: return v_dosahu_neprime_strelby(&obj, x, y, minr, maxr);
  }
  return false;
}

bool seen_by_fog_of(const TKQUnit& obj, const TKQUnit& u) {
  if (obj.strana > 8) return false;
  const std::int32_t f = world::side_fog[obj.strana];
  return f >= 0 && f <= 8 && u.kdokolikvidi[f] > 0;
}

bool visible_or_own(const TKQUnit& obj, const TKQUnit* u) {
  return u != nullptr && (u->strana == obj.strana || seen_by_fog_of(obj, *u));
}

bool faces(const TKQUnit& obj, std::int32_t x, std::int32_t y) {
  return world::urci_smer(obj.xs, obj.ys, x, y) == obj.smer;
}

bool fixed_gun(const TKQVehicle* v) { return v != nullptr && v->druh_otaceni == world::rotatetype_limited; }

bool is_behemoth_component(const TKQVehicle* v) {
  return v != nullptr && v->podvozek == chassis_behemoth_weapon;
}

// d brought into -18..17.
std::int32_t wrap36(std::int32_t d) {
  d = ((d % 36) + 36) % 36;
  return d >= 18 ? d - 36 : d;
}

bool within_component_arc(const TKQVehicle& c, const TKQUnit& cil) {
  const TKQVehicle* behemoth = c.BehemothWeapons[1];
  if (behemoth == nullptr) return false;
  const std::int32_t heading = behemoth->zbran_cilsmer + c.WeaponDirection;
  const std::int32_t d = wrap36(world::urci_smer36(c.xs, c.ys, cil.xs, cil.ys) - heading);
  const std::int32_t half = GetWeaponRadius(c.zbran) / 2;
  return d >= -half && d <= half;
}

bool within_mastodon_arc(const TKQHuman& h, const TKQUnit& cil) {
  const TKQUnit* mastodon = h.jeuvnitr;
  std::int32_t d = world::urci_smer36(h.xs, h.ys, cil.xs, cil.ys) - mastodon->smer * 6;
  d = ((d % 36) + 36) % 36;
  if (d > 18) d -= 36;
  return (d < 0 ? -d : d) <= world::noble_mastodont_angle;
}

TKQHuman* rider_of_mastodon(TKQUnit& obj) {
  TKQHuman* h = world::as_human(&obj);
  return h != nullptr && world::Unit_is_mastodont(h->jeuvnitr) ? h : nullptr;
}

bool usable_target(TKQUnit& obj, TKQUnit* t) {
  return t != nullptr && t->placed && !world::Unit_is_invisible(*t) && jednotka_v_dostrelu(&obj, t);
}

// Other units forget a target that has left the map.
void drop_target(TKQUnit* target) { reassign_tasks(target, nullptr, {}); }

void set_place(TKQUnit& obj, std::int32_t x, std::int32_t y) {
  obj.MistoUtokuX = x;
  obj.MistoUtokuY = y;
}

// The behemoth's own target, as far as the component reaches it.
void follow_behemoth(TKQVehicle& c) {
  TKQVehicle* b = c.BehemothWeapons[1];
  if (b == nullptr) return;
  if (const tukol* t = b->ukol) {
    if (t->druh == ukolutok && visible_or_own(c, t->cilobj) && jednotka_v_dostrelu(&c, t->cilobj)) {
      c.AttackTarget = t->cilobj;
      return;
    }
    if (t->druh == ukolutoknamisto && misto_v_dostrelu(&c, t->cilxs, t->cilys)) {
      TKQUnit* on = world::unit_at(t->cilxs, t->cilys);
      if (on != nullptr && on != &c)
        c.AttackTarget = on;
      else
        set_place(c, t->cilxs, t->cilys);
      return;
    }
  }
  if (b->activity == world::act_attack && usable_target(c, b->cilcinnosti)) c.AttackTarget = b->cilcinnosti;
}

// The choice by the first task; true when it is made.
bool choose_by_task(TKQUnit& obj) {
  tukol* t = obj.ukol;
  if (TKQHuman* h = world::as_human(&obj)) obj.UseAttack = static_cast<std::uint8_t>(h->AktivniUtok);

  if (t->druh == ukolutok && visible_or_own(obj, t->cilobj)) {
    TKQUnit* target = t->cilobj;
    if (jednotka_v_dostrelu(&obj, target)) {
      if (target->placed)
        obj.AttackTarget = target;
      else
        drop_target(target);
      return true;
    }
    if (world::as_building(&obj) != nullptr) {
      remove_first_task(&obj, false);
      return true;
    }
  } else if (t->druh == ukolutoknamisto && misto_v_dostrelu(&obj, t->cilxs, t->cilys)) {
    const std::int32_t x = t->cilxs, y = t->cilys;
    const world::tprekazka* p = world::valid_hex(x, y) ? world::hexes[y][x].prek.get() : nullptr;
    const bool lasting = p != nullptr && !(world::defenviroments.enviroments.in_range(p->sada) &&
                                           world::defenviroments.enviroments[p->sada].destroy);
    if (lasting)
      remove_first_task(&obj, false);
    else
      set_place(obj, x, y);
    return true;
  }

  switch (t->druh) {
    case ukolSpaceShifting:
      if (misto_v_dostrelu(&obj, t->cilxs, t->cilys) && faces(obj, t->cilxs, t->cilys)) {
        obj.UseAttack = 2;
        set_place(obj, t->cilxs, t->cilys);
        return true;
      }
      return false;
    case ukolTimeShifting: {
      std::int32_t x = t->cilxs, y = t->cilys;
      if (TKQUnit* target = t->cilobj) {
        if (target->placed) {
          x = target->xs, y = target->ys;
        } else {
          drop_target(target);  // may free the task
          x = 0, y = 0;
        }
      }
      if (misto_v_dostrelu(&obj, x, y) && faces(obj, x, y)) {
        obj.UseAttack = 3;
        set_place(obj, x, y);
        return true;
      }
      return false;
    }
    case ukolSoporific: {
      TKQUnit* target = t->cilobj;
      if (!visible_or_own(obj, target) || !jednotka_v_dostrelu(&obj, target)) return false;
      if (!target->placed) {
        drop_target(target);
        return false;
      }
      obj.UseAttack = 2;
      obj.AttackTarget = obj.cilcinnosti;
      return true;
    }
    case ukolDismantle:
      if (!v_dosahu_utoku_zblizka(&obj, t->cilxs, t->cilys)) return false;
      if (world::as_human(&obj) != nullptr) world::ChangeActiveAttack(obj, 2);
      obj.AttackTarget = obj.cilcinnosti;
      return true;
    default: return false;
  }
}

void choose_by_default(TKQUnit& obj, bool Force) {
  if (obj.activity == world::act_attack && usable_target(obj, obj.cilcinnosti)) {
    obj.AttackTarget = obj.cilcinnosti;
    return;
  }
  TKQVehicle* const v = world::as_vehicle(&obj);
  const std::int32_t turn = std::int32_t(obj.cislo) + tick;
  const std::int32_t id = obj.AttackTargetID;
  TKQUnit* kept = id >= 1 && id <= world::njednotek ? world::jednotky[id] : nullptr;
  // Without a kept target on the map, off its search tick, not forced and
  // not following a behemoth, a unit chooses nothing (asked first: most
  // units at most ticks).
  if (!Force && (kept == nullptr || !kept->placed) && turn % 8 != 0 && !is_behemoth_component(v)) return;
  if (world::Unit_is_TimeLapser(&obj) || obj.typ_utoku == world::typutoku_VeverovoRocket) return;
  if (is_behemoth_component(v)) {
    follow_behemoth(*v);
    return;
  }
  if (Force) {
    obj.AttackTarget = zkus_nekam_utocit(obj);
    return;
  }
  if (kept != nullptr && kept->placed && jednotka_v_dostrelu(&obj, kept) && !world::Unit_is_invisible(*kept)) {
    obj.AttackTarget = turn % 10 == 0 ? zkus_nekam_utocit(obj) : kept;
  } else if (turn % 8 == 0) {
    obj.AttackTarget = zkus_nekam_utocit(obj);
  }
}

// The fog index of obj's side, -1 when it has none.
std::int32_t search_fog(const TKQUnit& obj) {
  if (obj.strana > 8) return -1;
  const std::int32_t f = world::side_fog[obj.strana];
  return f >= 0 && f <= 8 ? f : -1;
}

// The search's tests of a unit before its reach (fog index f).
bool may_be_target(const TKQUnit& obj, std::int32_t f, const TKQUnit* u) {
  if (u == nullptr || u == &obj || !u->placed || u->kdokolikvidi[f] == 0 || u->xs < 0) return false;
  if (const TKQHuman* h = world::as_human(u); h != nullptr && h->jeuvnitr != nullptr) return false;
  // Only a unit of an enemy side or of side 0 can be an enemy.
  const bool may_be_enemy = world::attitudes[obj.strana][u->strana] == world::attitude_enemy || u->strana == 0;
  if ((!may_be_enemy || !world::unit_is_enemy(obj, *u)) && u->Nevhodnost_cile[obj.strana] < 0) return false;
  if (world::vzdalenost(obj.xs, obj.ys, u->xs, u->ys) > world::MaxAttackRange) return false;
  return !world::Unit_is_invisible(*u);
}

// One unit of the search: offered with its rating when it can be a target
// in reach of obj.
void consider(TKQUnit& obj, std::int32_t f, TKQUnit* u, TargetChoice& choice) {
  if (!may_be_target(obj, f, u) || !jednotka_v_dostrelu(&obj, u)) return;
  choice.offer(u, ai_calls().target_unsuitability(obj, *u));
}

// The same choice with the rating first: a unit whose rating cannot win
// needs no reach test.  Exact because neither the rating nor a reach test
// changes anything, except the close-combat test (a tiger may back off),
// which therefore keeps the order of `consider`.
void consider_rated_first(TKQUnit& obj, std::int32_t f, TKQUnit* u, TargetChoice& choice) {
  if (!may_be_target(obj, f, u)) return;
  const std::int32_t r = ai_calls().target_unsuitability(obj, *u);
  if (r < 0 || r >= choice.rating || !jednotka_v_dostrelu(&obj, u)) return;
  choice.offer(u, r);
}

// The least real distance (`real_vzd_dxdy`, the reach tests' measure) of
// a hex at hex distance d, 0 <= d <= kMaxFireRings.
std::int32_t least_real_distance(std::int32_t d) {
  static std::vector<std::int32_t> least;
  while (std::int32_t(least.size()) <= d) {
    const std::int32_t k = std::int32_t(least.size());
    std::int32_t m = k == 0 ? 0 : INT32_MAX;
    for (std::int32_t dx = -k; dx <= k; ++dx)
      for (std::int32_t dy = -k; dy <= k; ++dy)
        if (world::vzdalenost(0, 0, dx, dy) == k) m = std::min(m, world::real_vzd_dxdy(dx, dy));
    least.push_back(m);
  }
  return least[std::size_t(d)];
}

// The hex distance from obj beyond which no unit passes the search's range
// test and obj's reach test: the reach of direct and indirect fire with
// the most a height advantage from obj's hex can add, the search range
// for close combat (whose reach follows the bodies of units); -1 when
// nothing is ever in reach.
std::int32_t reach_radius(const TKQUnit& obj) {
  const std::int32_t range = world::MaxAttackRange;
  if (range < 0) return -1;
  const Reach kind = reach_kind(obj);
  if (kind == Reach::none) return -1;
  if (kind == Reach::close || !world::valid_hex(obj.xs, obj.ys)) return range;
  const std::int32_t limit = kind == Reach::direct ? std::min(range, kMaxFireRings) : range;
  if (limit > kMaxFireRings) return range;
  const std::int64_t bound = greatest_fire_distance(obj, obj.max_dosah_utoku);
  // The answers last found, by limit and bound.
  struct Known {
    std::int32_t limit = -1;
    std::int64_t bound = 0;
    std::int32_t r = -1;
  };
  static std::array<Known, 64> known;
  Known& k = known[std::size_t(std::uint64_t(bound) * 31 + std::uint32_t(limit)) % known.size()];
  if (k.limit == limit && k.bound == bound) return k.r;
  std::int32_t r = -1;
  for (std::int32_t d = 0; d <= limit; ++d)
    if (least_real_distance(d) <= bound) r = d;
  k = {limit, bound, r};
  return r;
}

}  // namespace

void TargetChoice::offer(TKQUnit* candidate, std::int32_t r) {
  if (r < 0 || r >= rating) return;
  rating = r;
  best = candidate;
}

std::int32_t GetWeaponRadius(std::int32_t Weapon) {
  if (Weapon == 56 || Weapon == 57) return 10;
  if (Weapon == 58) return 12;
  return 4;
}

bool misto_v_dostrelu(TKQUnit* obj, std::int32_t cilx, std::int32_t cily) {
  if (obj == nullptr) return false;
  if (!plain_reach(*obj, nullptr, cilx, cily, obj->min_dosah_utoku, obj->max_dosah_utoku)) return false;
  return !fixed_gun(world::as_vehicle(obj)) || faces(*obj, cilx, cily);
}

bool jednotka_v_dostrelu(TKQUnit* obj, TKQUnit* cil) {
  if (obj == nullptr || cil == nullptr) return false;
  if (world::druh_fogu == 0 && (world::Multiplayer || obj->strana == world::ktery_hrac) &&
      cil->FTyp != world::typ_building && !seen_by_fog_of(*obj, *cil))
    return false;
  // The shooter's class asked once (the casts below would each ask it).
  const std::uint8_t type = obj->FTyp;
  const TKQVehicle* v = type == world::typ_vehicle ? static_cast<const TKQVehicle*>(obj) : nullptr;
  const bool component = is_behemoth_component(v);
  const bool fixed = fixed_gun(v);
  if (component && fixed && !within_component_arc(*v, *cil)) return false;
  if (type == world::typ_human) {
    const auto* h = static_cast<const TKQHuman*>(obj);
    if (h->povolani == world::class_desert_warior && world::Unit_is_mastodont(h->jeuvnitr) &&
        !within_mastodon_arc(*h, *cil))
      return false;
  }
  if (!plain_reach(*obj, cil, cil->xs, cil->ys, obj->min_dosah_utoku, obj->max_dosah_utoku)) return false;
  return component || !fixed || faces(*obj, cil->xs, cil->ys);
}

bool jednotka_v_dostrelu(TKQUnit& obj, TKQUnit& cil) { return jednotka_v_dostrelu(&obj, &cil); }

bool jednotka_muze_byt_v_dostrelu(TKQUnit* obj, TKQUnit* cil, std::int32_t minrange, std::int32_t maxrange) {
  if (obj == nullptr || cil == nullptr) return false;
  return plain_reach(*obj, cil, cil->xs, cil->ys, minrange, maxrange);
}

TKQUnit* zkus_nekam_utocit_full(TKQUnit& obj) {
  const std::int32_t f = search_fog(obj);
  if (f < 0) return nullptr;
  TargetChoice choice;
  for (std::int32_t n = 1; n <= world::njednotek; ++n) consider(obj, f, world::jednotky[n], choice);
  return choice.best;
}

TKQUnit* zkus_nekam_utocit(TKQUnit& obj) {
  if (!world::unitgrid_current()) return zkus_nekam_utocit_full(obj);
  const std::int32_t f = search_fog(obj);
  if (f < 0) return nullptr;
  const std::int32_t r = reach_radius(obj);
  if (r < 0) return nullptr;
  // A nested search (from a rating) gets a buffer of its own.
  static std::vector<std::int32_t> spare;
  std::vector<std::int32_t> near;
  near.swap(spare);
  near.clear();
  // Only a unit of an enemy side or of side 0, or one with a rating of its
  // own, passes `may_be_target`.
  world::UnitGridFilter wanted{.sided = r, .sides = world::unitgrid_side_bit(0) | ~std::uint32_t(0) << 9, .rated = true};
  for (std::uint8_t s = 1; s <= 8; ++s)
    if (world::attitudes[obj.strana][s] == world::attitude_enemy) wanted.sides |= world::unitgrid_side_bit(s);
  world::unitgrid_near(obj.xs, obj.ys, wanted, near);
  TargetChoice choice;
  const auto test = reach_kind(obj) == Reach::close ? consider : consider_rated_first;
  for (std::size_t i = 0; i < near.size() && i < world::kUnitPrefetchAhead; ++i)
    world::unitgrid_prefetch(world::jednotky[near[i]]);
  for (std::size_t i = 0; i < near.size(); ++i) {
    if (i + world::kUnitPrefetchAhead < near.size())
      world::unitgrid_prefetch(world::jednotky[near[i + world::kUnitPrefetchAhead]]);
    if (near[i] <= world::njednotek) test(obj, f, world::jednotky[near[i]], choice);
  }
  spare.swap(near);
  return choice.best;
}

void vyber_cil_utoku(TKQUnit& obj, bool Force) {
  obj.AttackTarget = nullptr;
  set_place(obj, 0, 0);
  obj.UseAttack = 1;
  if (rider_of_mastodon(obj) != nullptr) world::ChangeActiveAttack(obj, 2);

  if (obj.ukol == nullptr || !choose_by_task(obj)) choose_by_default(obj, Force);

  if (obj.AttackTarget != nullptr && !obj.AttackTarget->placed) obj.AttackTarget = nullptr;
  obj.AttackTargetID = obj.AttackTarget != nullptr ? obj.AttackTarget->cislo : 0;
}

}  // namespace simulation
