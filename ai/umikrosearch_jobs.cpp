/*
 * Picks a job for a searching unit by writing each possible job's goal marks into the search
 * record, rates attack targets, and marks where a unit can step aside. Both job searches first
 * reset posl_hodnota and cilexists; a job then clears the record if no goal came before it, writes
 * its goals and compares the mark under the unit. The lowest such mark leaves its kind and target
 * in nejlepsi_ukol and nejlepsi_cil, which are shared globals, so a search's result must be read
 * before the next search starts. The step-aside routines clear nothing and expect a record that
 * has been reset.
 */
#include "ai/umikrosearch_jobs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ai/umc.h"
#include "ai/umc_attack.h"
#include "ai/umikrosearch.h"
#include "ai/umikrosearch_crates.h"
#include "ai/umikrosearch_goals1.h"
#include "ai/umikrosearch_goals7.h"
#include "simulation/umikro_going.h"
#include "simulation/umikrofire_targets.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ucargo.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_types.h"
#include "world/ugameinit.h"
#include "world/ugameinit_people.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/u_unitgrid.h"
#include "world/upredicates.h"

namespace ai {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

// Lower is better. Each job search restarts it, the one-hex search at 1000 and the large one at
// 255, so a value left by an earlier search has no influence.
std::int32_t posl_hodnota = 1000;
TKQUnit* nejlepsi_cil_utoku_z_mista = nullptr;
std::int32_t posl_hodnota_utoku_z_mista = 1000;

namespace {

constexpr const char* kModule = "UMikroSearch";

// Negative, so that the tests for a penalty >= 0 read it as off and the scaling of a fleeing
// unit's penalties, which touches only values above 0, passes it by.
constexpr std::int32_t kDisabled = -1;
constexpr std::int32_t kFleePenaltyFactor = 100;
constexpr std::int32_t kStartValue1 = 1000;  // posl_hodnota before a one-hex search
constexpr std::int32_t kStartValue7 = 255;   // and before a large one
constexpr std::int32_t kWounded = 500;
constexpr std::int32_t kDying = 250;

// Penalties of the letters of prefukoly[t], by class type t and position.
constexpr std::int32_t prefpostihy[10][5] = {
    {0, 30}, {0, 10, 0, 30, 30}, {0, 0, 30}, {0, 30, 30}, {0}, {0, 0, 0, 10, 30}, {}, {}, {}, {},
};

// The job penalties of a unit; kDisabled for a job it does not take.
struct tprefs {
  std::int32_t A = kDisabled, C = kDisabled, h = kDisabled, l = kDisabled, o = kDisabled, r = kDisabled;
  bool transport = false;  // '<'
};

// Pairs each letter of the class's preference string with the penalty at the same position. For
// class type 2 the row is 0, 10, 0, 30, 30, so its letters give o 0, h 10, A 0 and C 30, while '<'
// only raises the flag and its 30 goes unused. The string is indexed by t, the penalty row by t -
// 1.
tprefs prefs_of(const TKQUnit& unit) {
  tprefs p;
  const std::int32_t t = world::get_class_type(unit);
  if (t < 1 || t > 10) return p;
  const std::string& letters = world::prefukoly[t];
  // Three limits hold at once: the declared count, the string's length and the five columns of a
  // penalty row. A negative count is raised to 0 before the cast, which would otherwise turn it
  // into a huge unsigned number.
  const std::size_t n = std::min<std::size_t>({std::size_t(std::max(0, world::npref[t])), letters.size(), 5});
  for (std::size_t j = 0; j < n; ++j) {
    const std::int32_t pen = prefpostihy[t - 1][j];
    auto take = [&](std::int32_t& slot) {
      // The first occurrence of a letter fixes its penalty; a repeated letter changes nothing.
      if (slot == kDisabled) slot = pen;
    };
    switch (letters[j]) {
      case 'A': take(p.A); break;
      case 'C': take(p.C); break;
      case 'h': take(p.h); break;
      case 'l': take(p.l); break;
      case 'o': take(p.o); break;
      case 'r': take(p.r); break;
      case '<': p.transport = true; break;
      default: break;  // blanks and unknown letters
    }
  }
  return p;
}

char task_kind(const TKQUnit& unit) { return unit.ukol != nullptr ? unit.ukol->druh : ' '; }

// Sides above 8 are read as side 0, which keeps the index within 0..8 for the tables that are
// looked up by side.
std::uint8_t side_of(const TKQUnit& unit) { return unit.strana <= 8 ? unit.strana : 0; }

// Whether the units of fog index f see the target.
bool seen_in_fog(std::int32_t f, const TKQUnit& target) { return f >= 0 && f <= 8 && target.kdokolikvidi[f] > 0; }

bool seen_by(const TKQUnit& unit, const TKQUnit& target) {
  return seen_in_fog(world::side_fog[side_of(unit)], target);
}

bool inside_something(const TKQUnit& u) {
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr && h->jeuvnitr != nullptr;
}

// The class numbers that do not fight.
bool non_combat_class(std::int32_t cls) {
  return cls == 2 || cls == 3 || cls == 4 || cls == 12 || cls == 16 || cls == 17;
}

// The clear before the first goal of a job search.
void lazy_reset1(tsearch& s) {
  // Clearing only while cilexists is false lets the goals of several jobs stand side by side in
  // one record; a clear before each job would wipe those written earlier.
  if (!s.cilexists) clrsearch1(s);
  s.cilexists = true;
}
// The spec flag must match the search form that will run on the record, since it selects which of
// the two clears prepares it.
void lazy_reset7(tsearch& s, bool spec) {
  if (!s.cilexists) {
    if (spec)
      clrsearchSpec(s);
    else
      clrsearch7(s);
  }
  s.cilexists = true;
}

// The urgency of work on a friend: -1 none needed.
std::int32_t urgency(const TKQUnit& u) {
  // The result is added to a job's penalty, so a smaller number is the more pressing case. With a
  // maxhealth of 1000, health 700 gives 20, health 300 gives 10 and health 200 gives 5, or 0 for a
  // human of povolani 4. Full or negative health gives -1, which callers must test before adding.
  if (u.health >= u.maxhealth || u.health < 0) return -1;
  if (u.health >= kWounded) return 20;
  if (u.health >= kDying) return 10;
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr && h->povolani == 4 ? 0 : 5;
}

bool is_attack_building_kind(std::int32_t kind) {
  switch (kind) {
    case 4: case 5: case 31: case 32: case 33: case 35: case 36: return true;
    default: return false;
  }
}

// Base weapons of vehicles that look for no targets.
bool no_target_weapon(std::int32_t w) {
  switch (w) {
    case 1: case 11: case 12: case 13: case 15: case 30: case 32: case 49: case 51: case 52: case 55: return true;
    default: return false;
  }
}

// A unit that is not a vehicle gets 0, which matches none of the weapon numbers tested in this
// module, so it is treated as having no special weapon.
std::int32_t base_weapon(const TKQUnit& unit) {
  const TKQVehicle* v = world::as_vehicle(&unit);
  return v != nullptr ? world::getBaseWeapon(v->zbran) : 0;
}

// Calls f with the number of every unit of the table that `filter` can
// want near the unit, in increasing order: through the unit grid when it
// is current, else the whole table.  f checks each unit's distance and
// side itself; the table's end is read afresh before each call, as the
// scan of the table does.
template <class F>
void for_each_unit_within(const TKQUnit& unit, const world::UnitGridFilter& filter, F&& f) {
  if (!world::unitgrid_current()) {
    for (std::int32_t n = 1; n <= std::min(world::njednotek, world::maxjednotek); ++n) f(n);
    return;
  }
  // A nested search gets a buffer of its own.
  static std::vector<std::int32_t> spare;
  std::vector<std::int32_t> near;
  // The swap takes the storage out of the static vector, so a call made from inside f finds that
  // one empty and cannot overwrite the list being walked. The swap at the end hands the storage
  // back for reuse.
  near.swap(spare);
  near.clear();
  world::unitgrid_near(unit.xs, unit.ys, filter, near);
  for (std::size_t i = 0; i < near.size() && i < world::kUnitPrefetchAhead; ++i)
    world::unitgrid_prefetch(world::jednotky[near[i]]);
  for (std::size_t i = 0; i < near.size(); ++i) {
    if (i + world::kUnitPrefetchAhead < near.size())
      world::unitgrid_prefetch(world::jednotky[near[i + world::kUnitPrefetchAhead]]);
    // The list was collected before the first call of f, so a number is checked against the
    // table's present end right before it is used.
    if (near[i] <= std::min(world::njednotek, world::maxjednotek)) f(near[i]);
  }
  spare.swap(near);
}

// The units within hex distance r that can be enemies of the unit: those
// of its enemy sides and of side 0.
world::UnitGridFilter enemies_within(const TKQUnit& unit, std::int32_t r) {
  world::UnitGridFilter f{.sided = r};
  // The shift sets bits 9 to 31, so sides above 8 stay candidates without a look at the attitudes
  // table; the loop adds only those of sides 1 to 8 that are enemies. The filter may let through
  // too much, since callers test each unit again.
  f.sides = unit.strana > 8 ? ~std::uint32_t(0) : world::unitgrid_side_bit(0) | ~std::uint32_t(0) << 9;
  for (std::uint8_t s = 1; s <= 8 && unit.strana <= 8; ++s)
    if (world::attitudes[unit.strana][s] == world::attitude_enemy) f.sides |= world::unitgrid_side_bit(s);
  return f;
}

// The same for every unit within hex distance r.
template <class F>
void for_each_unit_within(const TKQUnit& unit, std::int32_t r, F&& f) {
  for_each_unit_within(unit, world::UnitGridFilter{.any = r}, f);
}

}  // namespace

// ---- Noting the job under the unit ------------------------------------------------

namespace {

[[gnu::always_inline]] inline void note_under1(tsearch& s, const TKQUnit& unit, char kind, TKQUnit* target) {
  const std::int32_t m = tsearch::in_grid(unit.xs, unit.ys) ? s.goal1(unit.xs, unit.ys) : no_goal;
  // The comparison is strict, so of two jobs with equal marks the one found first stays. A mark
  // fits in one byte, and the one-hex search starts from 1000, so its first job is noted even when
  // no goal lies under the unit.
  if (m < posl_hodnota) {
    simulation::nejlepsi_ukol = kind;
    simulation::nejlepsi_cil = target;
    posl_hodnota = m;
  }
}

}  // namespace

void zkontroluj_cil_pod_sebou1(tsearch& s, TKQUnit& unit, char kind, TKQUnit* target) {
  note_under1(s, unit, kind, target);
}

void zkontroluj_cil_pod_sebou7(tsearch& s, TKQUnit& unit, char kind, TKQUnit* target) {
  // There are seven facing planes, 0 to 6, so a larger smer must not reach goal7; it reads as no
  // goal, like a position outside the grid.
  const std::int32_t m =
      tsearch::in_grid(unit.xs, unit.ys) && unit.smer <= 6 ? s.goal7(unit.xs, unit.ys, unit.smer) : no_goal;
  if (m < posl_hodnota) {
    simulation::nejlepsi_ukol = kind;
    simulation::nejlepsi_cil = target;
    posl_hodnota = m;
  }
}

// ---- Target rating ------------------------------------------------------------------

namespace {

// nevhodnost_cile with the units' distance o (vzdalenost_jednotek) known.
std::int32_t rating_at(const TKQUnit& unit, const TKQUnit& cil, std::int32_t o) {
  // When a unit under a macro attack rates a target that is down and not stimulated, the rating
  // stored per side is passed over and the general rules below decide, unless the attack has
  // murder set and the target is human.
  bool skip = false;
  if (unit.macro >= 1 && cil.health <= kDying && !world::Unit_is_Stimulated(&cil)) {
    const TMcAttack* att = mc[std::size_t(unit.macro % kMcSlots)].att;
    if (att != nullptr) skip = !(att->murder && world::as_human(&cil) != nullptr);
  }
  if (!skip && unit.strana <= 8) {
    // The stored rating has three meanings: below -1 forbids the attack, exactly -1 leaves the
    // choice to the rules below, and 0 or more is returned as it stands, without the distance.
    const std::int32_t v = cil.Nevhodnost_cile[unit.strana];
    if (v < -1) return -1;
    if (v >= 0) return v;
  }

  std::int32_t base = -1;
  if (const TKQHuman* h = world::as_human(&cil)) {
    base = h->dulezitost;
    // A human who is down or asleep remains a target but ranks far behind: with dulezitost 50 at
    // distance 8 the rating is 58, and 308 when asleep.
    if ((h->health <= kDying && !world::Unit_is_Stimulated(h)) || h->Slept > 0) base += 250;
  } else if (const TKQVehicle* v = world::as_vehicle(&cil)) {
    if (v->health <= kDying) {
      base = -1;
    } else {
      // The weapon number is checked against 1..200 before it indexes the weapon table. An intact
      // vehicle with a weapon that has range rates 70, any other intact one 220, so the armed one
      // is preferred unless it stands more than 150 hexes farther away.
      const bool reach = v->zbran >= 1 && v->zbran <= 200 && world::defvehicles.weapons[v->zbran].attack.maxrange >= 1;
      base = reach ? 70 : 220;
    }
  } else if (const TKQBuilding* b = world::as_building(&cil)) {
    // A building counts only while its health is above kDying and someone is inside; kind 33 also
    // counts when its base is above 0. Attack buildings then rate 120 and the rest 200.
    const std::int32_t kind = world::get_kind(b->druh);
    if (is_attack_building_kind(kind))
      base = b->health > kDying && (b->nuvnitr > 0 || (kind == 33 && b->base > 0)) ? 120 : -1;
    else
      base = b->health > kDying && b->nuvnitr > 0 ? 200 : -1;
  }
  // The refusal must leave before the distance is added: -1 at distance 5 would otherwise come out
  // as 4, an excellent target.
  if (base < 0) return base;
  return base + o;
}

}  // namespace

std::int32_t nevhodnost_cile(TKQUnit& unit, TKQUnit& cil) {
  return rating_at(unit, cil, world::vzdalenost_jednotek(unit, cil));
}

// ---- Job search of one-hex units ------------------------------------------------------

void priprav_cil_search_new1(tsearch& s, TKQUnit& unit) {
  // Works in stages: trim the penalties by task and danger, walk the units near enough for enemies
  // and friends, look for crates or a place to unload, then settle between the goals found, firing
  // from the spot and flight.
  tprefs p = prefs_of(unit);
  const char k = task_kind(unit);
  // The tasks '^' and 'a' keep attacking, healing and vehicle repair; '/' keeps vehicle repair
  // alone.
  if (k == '^' || k == 'a') {
    p.transport = false;
    p.C = p.h = p.o = kDisabled;
  } else if (k == '/') {
    p.transport = false;
    p.C = p.h = p.o = p.l = p.A = kDisabled;
  }
  s.cilexists = false;
  posl_hodnota = kStartValue1;
  posl_hodnota_utoku_z_mista = kStartValue1;
  nejlepsi_cil_utoku_z_mista = nullptr;

  const TKQHuman* me = world::as_human(&unit);
  const std::uint8_t side = side_of(unit);
  const std::int32_t cls = me != nullptr ? me->povolani : 0;
  const bool non_combat = non_combat_class(cls) && world::RunAwayNonCombatMode[side];
  const bool flight_allowed = world::RunAwayWoundedMode[side] || non_combat;
  // The shooter is stored as a unit number, and 0 or less means nobody. Fire from the unit's own
  // side does not make it flee.
  const TKQUnit* shooter = unit.kdo_postrelil > 0 ? world::unit_by_number(unit.kdo_postrelil) : nullptr;
  const bool fleeing = flight_allowed && shooter != nullptr && shooter->strana != unit.strana;
  const bool weak = unit.health <= kWounded || non_combat;
  const bool cautious = weak && (world::Multiplayer || unit.strana == world::ktery_hrac);

  if (fleeing) {
    // A penalty of 10 becomes 1000, beyond what a one-byte mark can hold, while a penalty of 0
    // stays 0 and its job remains open.
    for (std::int32_t* pen : {&p.A, &p.h, &p.l, &p.o, &p.r})
      if (*pen > 0) *pen *= kFleePenaltyFactor;
    p.transport = false;
    p.C = kDisabled;
  }

  // A weak unit in flight skips the whole walk over the units: it neither marks jobs nor looks for
  // a target to fire at from its place.
  if (!(fleeing && cautious)) {
    const std::int32_t agresivita = me != nullptr ? me->agresivita : 0;
    const bool carries = p.transport && world::unit_can_carry(unit);
    // A friend gives a job below only when it is being built (p.h), short
    // of health (p.l, p.r, p.o) or a building (p.o, transport).
    auto no_friend_job = [&](const TKQUnit& U) {
      if (U.activity == world::act_build) return p.h < 0;
      if (U.health < U.maxhealth && U.health >= 0 && (p.l >= 0 || p.r >= 0 || p.o >= 0)) return false;
      return (p.o < 0 && !carries) || world::as_building(&U) == nullptr;
    };
    // A friend's job needs it within MaxDistReach + 2; beyond, only a
    // possible enemy (a unit of an enemy side or of side 0) counts, and only
    // when the unit takes attacks.  Without jobs on wounded friends or
    // buildings, a friend gives work only while it is being built (and
    // within MaxDistReach + 1); with no job at all no unit gives any.
    const bool attacks = p.A >= 0 && !(unit.typ_utoku == world::typutoku_Kamikaze && agresivita != 50);
    const bool any_friend = p.l >= 0 || p.r >= 0 || p.o >= 0 || carries;
    world::UnitGridFilter wanted = enemies_within(unit, attacks ? MaxDistAttack : -1);
    if (any_friend) {
      wanted.any = MaxDistReach + 2;
    } else if (p.h >= 0 && world::unit_can_help_build(unit, nullptr)) {
      // A unit being built that is no possible enemy gives work only to a
      // unit that can help build (of the targets only a behemoth asks more).
      wanted.acting = MaxDistReach + 1;
      wanted.activity = world::act_build;
    }
    const bool works = attacks || any_friend || p.h >= 0;
    tfiringgoals firing(unit);
    // seen_by(unit, U), the fog index read once: the goal routines change no fog.
    const std::int32_t my_fog = world::side_fog[side_of(unit)];
    auto sees = [&](const TKQUnit& U) { return seen_in_fog(my_fog, U); };
    if (works) for_each_unit_within(unit, wanted, [&](std::int32_t n) {
      TKQUnit* U = world::jednotky[n];
      if (U == nullptr || !U->placed || U == &unit) return;
      // Without jobs on friends, a unit out of sight gives work only while
      // it is being built (the tests below come to the same).
      if (!any_friend && !sees(*U) && !(p.h >= 0 && U->activity == world::act_build)) return;
      // Only a unit of an enemy side or of side 0 can be an enemy.
      if (world::attitudes[unit.strana][U->strana] != world::attitude_enemy && U->strana != 0 && no_friend_job(*U))
        return;
      // A human inside something is neither attacked nor helped. This must come before the
      // distance and job tests, as both enemies and friends pass through it.
      if (inside_something(*U) || U->activity == world::act_invisible) return;
      const std::int32_t o = world::vzdalenost_jednotek(unit, *U);
      // A unit out of sight or reach of an attack gives work only as a friend.
      const bool attackable = attacks && o <= MaxDistAttack && sees(*U);
      if (!attackable && !any_friend && !(p.h >= 0 && U->activity == world::act_build)) return;
      if (world::unit_is_enemy(unit, *U)) {
        if (!attackable) return;
        if (!cautious) {
          const std::int32_t r = rating_at(unit, *U, o);
          if (r >= 0) {
            lazy_reset1(s);
            // The rating is divided by 5 to bring it to the scale of the marks: an armed vehicle
            // at distance 8 rates 78, so with penalty 0 its goals carry 78 / 5 = 15, and with
            // penalty 30 they carry 45.
            firing.mark(s, p.A + r / 5, U);
            note_under1(s, unit, 'A', U);
          }
        } else if (simulation::jednotka_v_dostrelu(unit, *U)) {
          // A cautious unit writes no goals here, so cilexists stays as it was. Only the best
          // target already in range is kept, compared by the undivided rating plus the penalty.
          const std::int32_t r = rating_at(unit, *U, o);
          if (r >= 0 && p.A + r < posl_hodnota_utoku_z_mista) {
            posl_hodnota_utoku_z_mista = p.A + r;
            nejlepsi_cil_utoku_z_mista = U;
          }
        }
        return;
      }
      if (!world::unit_is_friend(unit, *U)) return;
      const std::int32_t need = urgency(*U);
      TKQBuilding* b = world::as_building(U);
      if (U->activity != world::act_build && need >= 0) {
        if (world::unit_is_live(*U)) {
          // The reach grows with the kind of job: MaxDistReach for healing, one more for vehicles
          // and two more for buildings. A healer with penalty 0 marks a friend at health 300 with
          // 10 and one at health 600 with 20, so the worse case wins at equal path cost.
          if (p.l >= 0 && o <= MaxDistReach) {
            lazy_reset1(s);
            priprav_cil_tounit1(s, unit, U, p.l + need);
            zkontroluj_cil_pod_sebou1(s, unit, 'l', U);
          }
        } else if (world::unit_is_mechanical(*U)) {
          if (p.r >= 0 && o <= MaxDistReach + 1) {
            lazy_reset1(s);
            priprav_cil_tounit1(s, unit, U, p.r + need);
            zkontroluj_cil_pod_sebou1(s, unit, 'r', U);
          }
        } else if (b != nullptr) {
          if (p.o >= 0 && world::unit_can_repair_building(unit, nullptr) && o <= MaxDistReach + 2 &&
              b->Dismantlement == 0) {
            lazy_reset1(s);
            priprav_cil_near1(s, unit, U, p.o + need);
            zkontroluj_cil_pod_sebou1(s, unit, 'o', U);
          }
        }
      } else if (U->activity != world::act_build && b != nullptr) {
        // At full health urgency gives -1, so the bare penalty is used as the mark. The repair
        // checks are asked about this very building here, as its health alone shows no need for
        // work.
        if (U->health == U->maxhealth && p.o >= 0 && world::unit_can_repair_building(unit, U) &&
            world::unit_can_be_repaired_building(*U, unit) && o <= MaxDistReach) {
          lazy_reset1(s);
          priprav_cil_near1(s, unit, U, p.o);
          zkontroluj_cil_pod_sebou1(s, unit, 'o', U);
        }
      } else if (U->activity == world::act_build) {
        if (p.h >= 0 && world::unit_can_help_build(unit, U) && o <= MaxDistReach + 1) {
          lazy_reset1(s);
          priprav_cil_near1(s, unit, U, p.h);
          zkontroluj_cil_pod_sebou1(s, unit, 'h', U);
        }
      }
      // Stands apart from the chain above, so one building can offer both a repair or building job
      // and a transport job. The unit's current transport is left out.
      if (p.transport && world::unit_can_carry(unit) && b != nullptr && b->transport != nullptr &&
          unit.transport != U && o <= MaxDistReach && world::IsSomethingToTransport(*U)) {
        lazy_reset1(s);
        priprav_cil_entrance1(s, unit, U);
        zkontroluj_cil_pod_sebou1(s, unit, '<', U);
      }
    });
  }

  if (!fleeing && p.C >= 0 && unit.strana != 0 && world::unit_can_carry(unit)) {
    // Empty hands lead to crates and a load leads to unloading, but an artefact leads to neither.
    // A unit that is not human counts as empty-handed.
    const std::int32_t carried = me != nullptr ? me->conese : world::mat_none;
    if (carried == world::mat_none)
      Priprav_cil_vezmi(s, unit, nullptr, p.C, false, 0, unit.xs, unit.ys);
    else if (carried != world::mat_artefact)
      Priprav_cil_vyloz(s, unit, nullptr);
  }

  if (!fleeing) {
    // Firing from the spot wins only if its rating is below the best mark under the unit. A human
    // of povolani 4 does so only when no other job wrote a goal.
    if (posl_hodnota_utoku_z_mista < posl_hodnota && (cls != 4 || !s.cilexists)) {
      s.stojivcili = true;
      simulation::nejlepsi_cil = nejlepsi_cil_utoku_z_mista;
      simulation::nejlepsi_ukol = 'A';
    }
    return;
  }
  // From here on the unit is fleeing. A healthy one with goals keeps them and the shooter stays
  // recorded; a wounded one, or one without goals, runs.
  if (unit.health > kWounded && s.cilexists) return;

  if (!s.cilexists) clrsearch1(s);
  // The shooter must be looked up before its number is set to 0 below, because the flight goals
  // are computed from it.
  TKQUnit* enemy = world::unit_by_number(unit.kdo_postrelil);
  // A unit for which HomeInVehicle holds gets the flee job without a goal, so the record is marked
  // as having none.
  if (world::HomeInVehicle(unit)) {
    s.cilexists = false;
    s.cilx = 0;
    s.cily = 0;
  } else {
    Priprav_cil_UtecOdNepritele(s, unit, enemy, 0, 0);
  }
  simulation::nejlepsi_ukol = '{';
  simulation::nejlepsi_cil = nullptr;
  posl_hodnota = 0;
  // Forgetting the shooter keeps the next search from fleeing again for the same shot.
  unit.kdo_postrelil = 0;
  unit.kdy_postrelil = 0;
}

// ---- Job search of large units ----------------------------------------------------------

void priprav_cil_search7(tsearch& s, TKQUnit& unit, bool spec) {
  // Starting at 255 means that a mark must be below 255 to be noted, so goals that do not lie
  // under the unit leave the noted job alone, unlike in the one-hex search.
  posl_hodnota = kStartValue7;
  s.cilexists = false;

  // Flight comes before all other work and ends the search, so no other goals compete with it in
  // the record.
  if (world::VehicleRunAway(unit)) {
    lazy_reset7(s, spec);
    Priprav_cil_UtecOdNepritele(s, unit, world::unit_by_number(unit.kdo_postrelil), 0, 0);
    simulation::nejlepsi_ukol = '{';
    simulation::nejlepsi_cil = nullptr;
    unit.kdo_postrelil = 0;
    unit.kdy_postrelil = 0;
    return;
  }

  const char k = task_kind(unit);
  const bool hunting = k == '^' || k == 'a';
  auto friendly_building = [&](TKQUnit* U) -> TKQBuilding* {
    TKQBuilding* b = world::as_building(U);
    return b != nullptr && b->placed && U != &unit && world::unit_is_friend(unit, *U) ? b : nullptr;
  };

  // The role is settled by the first test that holds: carriers, then builders by weapon, then
  // attackers. The first two return even when they found nothing, so such a unit gets attack goals
  // only when its task is '^' or 'a'.
  if (world::unit_can_carry(unit) && !hunting) {
    Priprav_cil_sbirej(s, unit, nullptr, 0, false, 0, unit.xs, unit.ys);
    for_each_unit_within(unit, MaxDistReach, [&](std::int32_t n) {
      TKQBuilding* b = friendly_building(world::jednotky[n]);
      if (b == nullptr || b->transport == nullptr || unit.transport == b) return;
      if (world::vzdalenost_jednotek(unit, *b) > MaxDistReach || !world::IsSomethingToTransport(*b)) return;
      lazy_reset7(s, spec);
      if (unit.velikost == 3)
        priprav_cil_entrance7(s, unit, b);
      else if (unit.velikost == 4)
        priprav_cil_entrance10(s, unit, b);
      zkontroluj_cil_pod_sebou7(s, unit, '<', b);
    });
    return;
  }

  const std::int32_t weapon = base_weapon(unit);
  // Helping to build and repairing both pass the value 0, so neither is preferred by kind and the
  // cost of the path decides. A building that passes both tests gets both sets of goals.
  if ((weapon == 13 || weapon == 52) && !hunting) {
    for_each_unit_within(unit, MaxDistReach + 2, [&](std::int32_t n) {
      TKQBuilding* b = friendly_building(world::jednotky[n]);
      if (b == nullptr || world::vzdalenost_jednotek(unit, *b) > MaxDistReach + 2) return;
      if (b->activity == world::act_build && world::unit_can_help_build(unit, b)) {
        lazy_reset7(s, spec);
        priprav_cil_zacouvej(s, unit, b, 0);
        zkontroluj_cil_pod_sebou7(s, unit, 'h', b);
      }
      if (b->health < world::full_health && b->Dismantlement == 0 && world::unit_can_repair_building(unit, b)) {
        lazy_reset7(s, spec);
        priprav_cil_zacouvej(s, unit, b, 0);
        zkontroluj_cil_pod_sebou7(s, unit, 'o', b);
      }
    });
    return;
  }

  if (unit.max_dosah_utoku == 0 || no_target_weapon(weapon)) return;

  for_each_unit_within(unit, enemies_within(unit, MaxDistAttack), [&](std::int32_t n) {
    TKQUnit* U = world::jednotky[n];
    if (U == nullptr || !U->placed || U == &unit || U->activity == world::act_invisible) return;
    const std::int32_t o = world::vzdalenost_jednotek(unit, *U);
    if (!world::unit_is_enemy(unit, *U) || inside_something(*U) || weapon == 29 || !seen_by(unit, *U) ||
        o > MaxDistAttack)
      return;
    // No class penalty is added for large units, so the mark is the rating divided by 5 alone.
    const std::int32_t r = rating_at(unit, *U, o);
    if (r < 0) return;
    // A unit below kWounded that is no mastodont marks only targets it can hit already, so it does
    // not set out towards distant enemies. The range test runs last, when the cheaper ones have
    // failed.
    if (world::Unit_is_mastodont(&unit) || unit.health >= kWounded || simulation::jednotka_v_dostrelu(unit, *U)) {
      lazy_reset7(s, spec);
      priprav_cil_att7(s, unit, 0, 0, r / 5, U);
      zkontroluj_cil_pod_sebou7(s, unit, 'A', U);
    }
  });
}

// ---- Stepping aside ---------------------------------------------------------------------

namespace {

// The filer's path of the request the unit serves; empty without one.
std::vector<world::TPoint> filer_path(const TKQUnit& unit, const TKQUnit*& filer) {
  // A null filer tells the callers that there is no request to serve; an empty path alone would
  // not.
  filer = nullptr;
  const tzadost* z = unit.plnena_zadost;
  if (z == nullptr || z->ci == nullptr) return {};
  filer = z->ci;
  // The plan holds one more point than its length, the starting hex included, and the count is
  // capped at the array's size. The points are copied, so callers can extend the list without
  // touching the request.
  const std::size_t n = std::min<std::size_t>(std::size_t(z->delka_planu) + 1, z->plan_cesty.size());
  return {z->plan_cesty.begin(), z->plan_cesty.begin() + std::ptrdiff_t(n)};
}

// p is a copy: f may grow the list it came from.
template <class F>
void each_valid_neighbour(const world::TPoint p, F&& f) {
  for (int d = 0; d < 6; ++d) {
    const std::int32_t x = p.x + world::dxh[d], y = p.y + world::dyh[d];
    if (world::valid_hex(x, y)) f(x, y);
  }
}

void set1(tsearch& s, const world::TPoint& p, std::uint8_t v) {
  if (world::valid_hex(p.x, p.y)) s.set_goal1(p.x, p.y, v);
}

// Planes 0 and 6 are enough for a temporary mark, because priprav_cil_uhni7 tests plane 0 to see
// whether a hex is taken.
void set7(tsearch& s, const world::TPoint& p, std::uint8_t v) {
  if (!world::valid_hex(p.x, p.y)) return;
  s.set_goal7(p.x, p.y, 0, v);
  s.set_goal7(p.x, p.y, 6, v);
}

}  // namespace

// Uses the goal grid itself as scratch space: the path gets 1 and its widening 2 or 3, so they no
// longer read no_goal and cannot become goals. The free hexes around them get 0, and the scratch
// marks are erased last. Erasing any sooner would let path hexes be picked as goals.
void priprav_cil_uhni1(tsearch& s, TKQUnit& unit) {
  const TKQUnit* filer = nullptr;
  const std::vector<world::TPoint> path = filer_path(unit, filer);
  if (filer == nullptr) return;
  for (const world::TPoint& p : path) set1(s, p, 1);

  // A filer outside sizes 3 to 5 blocks just its path. A straight path of three hexes on open map
  // gives ten goal hexes around it.
  if (filer->velikost < 3 || filer->velikost > 5) {
    for (const world::TPoint& p : path)
      each_valid_neighbour(p, [&](std::int32_t x, std::int32_t y) {
        if (s.goal1(x, y) == no_goal) s.set_goal1(x, y, 0);
      });
  } else {
    std::vector<world::TPoint> rozsireni;
    rozsireni.reserve(MaxRozsireni1);
    bool full = false;
    auto widen = [&](const world::TPoint p, std::uint8_t mark, bool checked) {
      each_valid_neighbour(p, [&](std::int32_t x, std::int32_t y) {
        if (s.goal1(x, y) != no_goal) return;
        if (std::int32_t(rozsireni.size()) >= MaxRozsireni1) {
          if (checked && !full) world::consistency_failure("Prilis velike uhybani cloveka!", kModule, __LINE__);
          full = true;
          return;
        }
        rozsireni.push_back({x, y});
        s.set_goal1(x, y, mark);
      });
    };
    for (const world::TPoint& p : path) widen(p, 2, true);
    if (filer->velikost == 5 && !rozsireni.empty()) {
      // The count is fixed before the loop because widen appends to the same list; without that
      // the new ring would be widened in turn until the limit.
      const std::size_t first = rozsireni.size();
      for (std::size_t i = 0; i < first; ++i) widen(rozsireni[i], 3, false);
    }
    for (const world::TPoint& p : rozsireni)
      each_valid_neighbour(p, [&](std::int32_t x, std::int32_t y) {
        if (s.goal1(x, y) == no_goal) s.set_goal1(x, y, 0);
      });
    for (const world::TPoint& p : rozsireni) s.set_goal1(p.x, p.y, no_goal);
  }
  for (const world::TPoint& p : path) set1(s, p, no_goal);
}

// Works like the one-hex form, but keeps the path and its rings in one list, so that a single loop
// widens them and a single loop erases them.
void priprav_cil_uhni7(tsearch& s, TKQUnit& unit) {
  const TKQUnit* filer = nullptr;
  std::vector<world::TPoint> rozsireni = filer_path(unit, filer);
  if (filer == nullptr) return;
  for (const world::TPoint& p : rozsireni) set7(s, p, 1);

  // The number of rings adds the room needed by both vehicles: a unit of size 4 gives 2 and a
  // filer of size 3 gives 1, so three rings round the path are kept free of goals. The largest sum
  // is 4.
  std::int32_t passes = 0;
  if (unit.velikost >= 2 && unit.velikost <= 3)
    passes = 1;
  else if (unit.velikost >= 4 && unit.velikost <= 5)
    passes = 2;
  if (filer->velikost == 3 || filer->velikost == 4)
    passes += 1;
  else if (filer->velikost == 5)
    passes += 2;

  bool full = false;
  for (std::int32_t pass = 0; pass < passes && !full; ++pass) {
    // Only hexes present at the start of a pass are widened, so each pass adds one ring. Hexes
    // further in have no free neighbours left and add nothing.
    const std::size_t present = rozsireni.size();
    for (std::size_t i = 0; i < present && !full; ++i)
      each_valid_neighbour(rozsireni[i], [&](std::int32_t x, std::int32_t y) {
        // The walk over the neighbours cannot be broken off from inside, so full is tested here
        // too; otherwise the failure would be reported again for the remaining neighbours.
        if (full || s.goal7(x, y, 0) != no_goal) return;
        if (std::int32_t(rozsireni.size()) >= MaxRozsireni7) {
          world::consistency_failure("Prilis velike uhybani vozidla!", kModule, __LINE__);
          full = true;
          return;
        }
        rozsireni.push_back({x, y});
        s.set_goal7(x, y, 0, 1);
        s.set_goal7(x, y, 6, 1);
      });
  }
  for (const world::TPoint& p : rozsireni)
    each_valid_neighbour(p, [&](std::int32_t x, std::int32_t y) {
      if (s.goal7(x, y, 0) != no_goal) return;
      // A goal is written for all seven facings, so the vehicle may arrive in any direction.
      for (int f = 0; f <= 6; ++f) s.set_goal7(x, y, f, 0);
    });
  for (const world::TPoint& p : rozsireni) set7(s, p, no_goal);
}

}  // namespace ai
