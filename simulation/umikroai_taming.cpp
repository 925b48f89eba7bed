/*
 * Turns what a wild animal sees into fear and trust, picks where it flees, gives it move and
 * attack orders and carries out the change when it is tamed. An Eval call for one kind of animal
 * runs the range search, which refills `Reg`, and then passes each registered unit to that kind's
 * rule. `Reg` and `nReg` are shared and outlive the call: Get_safe_place reads them, so it must
 * run before another search replaces the list. The task functions append to the unit's task chain.
 * The taming functions take the animal off the map, change its state and put it back.
 */
#include "simulation/umikroai_taming.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/plang.h"
#include "foundation/urandom.h"
#include "world/uscript_events.h"
#include "simulation/uboarding.h"
#include "simulation/umikro_work.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uexp.h"
#include "world/uinfo.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata.h"
#include "world/uparams.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"
#include "world/u_unitgrid.h"

namespace simulation {

using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using world::TPoint;

// Filled from index 1; entry 0 stays unused. Entries above `nReg` may be left from an earlier
// search and must not be read.
std::array<TKQUnit*, max_registered + 1> Reg{};
std::int32_t nReg = 0;

namespace {

// Real distance of one hex. Ranges get half a hex more, so 9 hexes give 9 x 86 + 43 = 817.
constexpr std::int32_t hex_length = 86;
// A crawling soldier farther than 4.5 hexes (real distance) frightens no ape.
constexpr std::int32_t crawler_unseen = 387;
// The ape-man runs towards the distance (30,000 - Ochoceni) x 9 div 30,000.
constexpr std::int32_t follow_distance = 9;
constexpr std::int32_t tame_reach_hexes = 9;
constexpr std::int32_t taming_experience = 1000;
constexpr std::int32_t hint_ms = 3000;

// With the default rounding mode a tie goes to the even number: 2.5 gives 2 and 3.5 gives 4.
std::int32_t rounded(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// A unit without a task gives '\0', which equals no task letter, so callers need no null test of
// their own.
char first_task(const TKQUnit& u) { return u.ukol != nullptr ? u.ukol->druh : '\0'; }

// The activity alone is not enough: the human must be taming this very animal, compared by
// address.
bool tames(const TKQHuman& h, const TKQUnit& animal) {
  return h.activity == world::act_tame && h.cilcinnosti == &animal;
}

// A mastodon is a vehicle by type as well, so without the second test one mastodon would frighten
// another like a machine.
bool is_vehicle_not_mastodon(const TKQUnit& u) {
  return world::as_vehicle(&u) != nullptr && !world::Unit_is_mastodont(&u);
}

std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

// Weighs every registered unit by `rule`; the nearest unit and the taming
// human as the header tells.
template <class Rule>
bool evaluate(const TKQUnit& animal, std::int32_t range, bool inside_never_nearest, const TKQUnit* tamed_one,
              TAnimalSight& s, Rule rule) {
  // The result starts afresh, so nothing from an earlier evaluation in `s` is kept.
  s = TAnimalSight{};
  Search_units_in_range(animal, range);
  for (std::int32_t i = 1; i <= nReg; ++i) {
    TKQUnit* u = Reg[std::size_t(i)];
    const TSeen r = rule(*u, s);
    if (r == TSeen::not_counted) continue;
    s.seen = true;
    TKQHuman* h = world::as_human(u);
    // With `inside_never_nearest` a person who is inside something still adds fear and can still
    // be the tamer, but is not offered as the nearest unit.
    const bool may_be_nearest = r == TSeen::counted && !(inside_never_nearest && h != nullptr && h->jeuvnitr != nullptr);
    // Distance plays no part here: the order in `Reg` decides. Once a human is held nothing
    // replaces him. A building, then a soldier, then an engineer leave the soldier.
    if (may_be_nearest && (s.nearest == nullptr || (world::as_human(s.nearest) == nullptr && h != nullptr)))
      s.nearest = u;
    // With `tamed_one` null a human taming any animal qualifies; the mastodon passes itself and so
    // accepts only a human who is taming it.
    if (h != nullptr && s.tamer == nullptr && h->activity == world::act_tame &&
        (tamed_one == nullptr || h->cilcinnosti == tamed_one))
      s.tamer = h;
  }
  // True also when each counted unit was barred from being the nearest, so `nearest` may be null
  // although something was seen.
  return s.seen;
}

void announce(TKQHuman& tamer, std::int32_t event, const TKQUnit& animal, std::int32_t exclamation) {
  world::SetInterfaceHint(tamer.strana, hint_tamed, hint_ms, false);
  world::events::VELM_event2(event, animal.cislo, tamer.cislo);
  world::view().ProcessExclamation(at_Order_completed, &tamer, exclamation, false, 0);
}

}  // namespace

// ---- Looking round ------------------------------------------------------------------

void Search_units_in_range(const TKQUnit& unit, std::int32_t R) {
  nReg = 0;
  const std::int32_t limit = R * hex_length + hex_length / 2;
  // The search ends at the twentieth unit found, so in a crowd later table entries are left out
  // even if they stand closer.
  for (std::int32_t i = 1; i <= world::njednotek && nReg < max_registered; ++i) {
    TKQUnit* u = world::jednotky[i];
    if (u == nullptr || u == &unit || !u->placed) continue;
    // The bound is strict: at range 9 a unit at 816 is taken and one at 817 is not.
    if (world::real_vzd_dxdy(u->xs - unit.xs, u->ys - unit.ys) < limit) Reg[std::size_t(++nReg)] = u;
  }
}

// For k = 25 the weight is 25 up to 4 hexes, 20 at 5, 15 at 6, 5 at 8 and 0 from 9 on.
std::int32_t apeman_weight(std::int32_t k, std::int32_t d) {
  if (d <= 4) return k;
  if (d <= 8) return rounded(k * (9 - d) / 5.0);
  return 0;
}

// Both divisions truncate. For k = 150, d = 1 gives 150 / 10 = 15, d = 5 gives 150 / 18 = 8 and d
// = 9 gives 150 / 90 = 1. At d = 10 the inner divisor would be zero, so the caller must keep d
// within 1..9.
std::int32_t tiger_weight(std::int32_t k, std::int32_t d) { return k / (90 / (10 - d)); }

TSeen Eval_apemen_see_unit(const TKQHuman& ape, const TKQUnit& seen, TAnimalSight& s) {
  const std::int32_t d = world::vzdalenost_jednotek(ape, seen);
  if (const TKQHuman* h = world::as_human(&seen)) {
    switch (world::get_class_type(*h)) {
      case world::classtype_soldier:
        // A crawler beyond the limit adds no fear but is still counted, so he can become the
        // nearest unit.
        if (!h->plizi || world::real_vzd_dxdy(h->xs - ape.xs, h->ys - ape.ys) <= crawler_unseen)
          s.strach += apeman_weight(25, d);
        return TSeen::counted;
      case world::classtype_engineer:
      case world::classtype_mechanic:
        s.strach += apeman_weight(10, d);
        return TSeen::counted;
      case world::classtype_scientist:
        // A scientist whose first task is 'T' calms the ape: skill 2 adds 20 trust and takes away
        // 30 fear, whatever his distance.
        if (first_task(*h) == 'T') {
          const double skill = world::get_human_skill_tame(*h);
          s.duvera += rounded(10 * skill);
          s.strach += rounded(-15 * skill);
        }
        if (first_task(*h) == 'A') s.strach += apeman_weight(25, d);
        return TSeen::counted;
      case world::classtype_apeman:
        // A dying ape-man only frightens; his behaviour is not looked at.
        if (h->health < world::hranice_umirani) {
          s.strach += 50;
        } else {
          // Behaviour spreads through a group: a calm ape lowers fear and a tamed one raises
          // trust, while a fleeing or attacking one lowers trust. Other apes are barred from being
          // the nearest unit.
          switch (h->chovani) {
            case 0: s.strach -= 10; break;
            case 1: s.duvera -= 10; break;
            case 2: s.duvera += 10; break;
            case 3: s.duvera -= 20; break;
            default: break;
          }
        }
        return TSeen::counted_not_nearest;
      default:
        return TSeen::not_counted;
    }
  }
  if (is_vehicle_not_mastodon(seen)) {
    s.strach += apeman_weight(75, d);
    return TSeen::counted_not_nearest;
  }
  if (world::as_building(&seen) != nullptr) {
    s.strach += apeman_weight(50, d);
    return TSeen::counted_not_nearest;
  }
  return TSeen::not_counted;
}

TSeen Eval_mastodont_see_unit(const TKQVehicle& mastodon, const TKQUnit& seen, TAnimalSight& s) {
  if (seen.strana == mastodon.strana) return TSeen::not_counted;
  if (const TKQHuman* h = world::as_human(&seen)) {
    switch (world::get_class_type(*h)) {
      case world::classtype_soldier: s.strach += 15; return TSeen::counted;
      case world::classtype_engineer:
      case world::classtype_mechanic:
      case world::classtype_scientist: s.strach += 10; return TSeen::counted;
      case world::classtype_noble:
        // Only taming aimed at this mastodon lowers its fear, by 40 at skill 1. The attack task is
        // tested separately, so both can apply to one human.
        if (tames(*h, mastodon)) s.strach += rounded(-40 * world::get_human_skill_tame(*h));
        if (first_task(*h) == 'A') s.strach += 15;
        return TSeen::counted;
      default: return TSeen::not_counted;
    }
  }
  if (is_vehicle_not_mastodon(seen)) {
    s.strach += 50;
    return TSeen::counted;
  }
  if (world::as_building(&seen) != nullptr) {
    s.strach += 20;
    return TSeen::counted;
  }
  return TSeen::not_counted;
}

TSeen Eval_tiger_see_unit(const TKQHuman& tiger, const TKQUnit& seen, TAnimalSight& s) {
  const std::int32_t d = world::vzdalenost_jednotek(tiger, seen);
  // Keeps tiger_weight within its range; it must stay ahead of the weighing below, where d = 10
  // would divide by zero.
  if (d < 1 || d > 9) return TSeen::not_counted;
  if (const TKQHuman* h = world::as_human(&seen)) {
    switch (world::get_class_type(*h)) {
      case world::classtype_soldier: s.strach += tiger_weight(150, d); return TSeen::counted;
      case world::classtype_engineer:
      case world::classtype_mechanic:
      case world::classtype_scientist:
      case world::classtype_apeman: s.strach += tiger_weight(100, d); return TSeen::counted;
      case world::classtype_noble:
        if (tames(*h, tiger)) s.strach += rounded(-40 * world::get_human_skill_tame(*h));
        if (first_task(*h) == 'A') s.strach += tiger_weight(150, d);
        return TSeen::counted;
      default: return TSeen::not_counted;
    }
  }
  if (is_vehicle_not_mastodon(seen)) {
    s.strach += tiger_weight(400, d);
    return TSeen::counted;
  }
  if (world::as_building(&seen) != nullptr) {
    s.strach += tiger_weight(300, d);
    return TSeen::counted;
  }
  return TSeen::not_counted;
}

TSeen Eval_phororhacos_see_unit(const TKQHuman& bird, const TKQUnit& seen, TAnimalSight& s) {
  if (const TKQHuman* h = world::as_human(&seen)) {
    const std::uint8_t t = world::get_class_type(*h);
    // People outside this span of class types are passed over only while `kdo_postrelil` is -1;
    // with another value every human counts.
    if ((t < world::classtype_soldier || t > world::classtype_apeman) && bird.kdo_postrelil == -1)
      return TSeen::not_counted;
    s.strach += 20;
    return TSeen::counted;
  }
  if (const TKQVehicle* v = world::as_vehicle(&seen); v != nullptr && !world::Unit_is_mastodont(v)) {
    // An empty vehicle or one of side 0 does not disturb the bird.
    if (v->driver == nullptr || v->strana == 0) return TSeen::not_counted;
    s.strach += 50;
    return TSeen::counted;
  }
  return TSeen::not_counted;
}

bool Eval_apeman_fear_and_trust(TKQHuman& ape, TAnimalSight& s) {
  return evaluate(ape, animal_sight, false, nullptr, s,
                  [&](const TKQUnit& u, TAnimalSight& a) { return Eval_apemen_see_unit(ape, u, a); });
}

bool Eval_mastodont_fear(TKQVehicle& mastodon, TAnimalSight& s) {
  return evaluate(mastodon, animal_sight, true, &mastodon, s,
                  [&](const TKQUnit& u, TAnimalSight& a) { return Eval_mastodont_see_unit(mastodon, u, a); });
}

bool Eval_tiger_fear_and_trust(TKQHuman& tiger, TAnimalSight& s) {
  return evaluate(tiger, animal_sight, true, nullptr, s,
                  [&](const TKQUnit& u, TAnimalSight& a) { return Eval_tiger_see_unit(tiger, u, a); });
}

bool Eval_phororhacos_fear(TKQHuman& bird, TAnimalSight& s) {
  return evaluate(bird, phororhacos_sight, false, nullptr, s,
                  [&](const TKQUnit& u, TAnimalSight& a) { return Eval_phororhacos_see_unit(bird, u, a); });
}

// ---- The flight target and the behaviours' tasks --------------------------------------

void Get_safe_place(TKQUnit& unit, std::int32_t /*mode*/, TPoint& point) {
  // Sum of pushes away from the registered units, and of pulls towards some apes; it becomes an
  // offset from the unit's hex.
  std::int32_t X = 0, Y = 0;
  const bool human = world::as_human(&unit) != nullptr;
  const bool mastodon = world::Unit_is_mastodont(&unit);
  const bool ape = human && world::get_class_type(unit) == world::classtype_apeman;
  for (std::int32_t i = 1; i <= nReg; ++i) {
    const TKQUnit& r = *Reg[std::size_t(i)];
    const std::int32_t dx = r.xs - unit.xs, dy = r.ys - unit.ys;
    const std::int32_t d = world::vzdalenost(unit.xs, unit.ys, r.xs, r.ys);
    const TKQHuman* rh = world::as_human(&r);
    if (human) {
      // Nearer units weigh more. One soldier at dx = 2, d = 2 gives f = 7 and ex = 14, halved for
      // a person, so X = -7. A vehicle there gives -14, which the limit below cuts to -8.
      const std::int32_t f = 9 - d;
      if (f <= 0) continue;
      const std::int32_t ex = dx * f, ey = dy * f;
      if (ape && rh != nullptr && world::get_class_type(*rh) == world::classtype_apeman) {
        // Calm or tamed apes attract, but only those of side 0; fleeing or attacking ones repel
        // whatever their side.
        if (rh->chovani == 0 || rh->chovani == 2) {
          if (r.strana == 0) X += ex, Y += ey;
        } else if (rh->chovani == 1 || rh->chovani == 3) {
          X -= ex, Y -= ey;
        }
      } else if (rh != nullptr) {
        X -= ex / 2, Y -= ey / 2;
      } else if (world::as_vehicle(&r) != nullptr || world::as_building(&r) != nullptr) {
        X -= ex, Y -= ey;
      }
    } else if (mastodon) {
      const std::int32_t f = 10 - d;
      // Multiplying before dividing keeps the factor 1.5 in whole numbers: dx = 1 and f = 5 give
      // 7.
      const std::int32_t ex = dx * f * 15 / 10, ey = dy * f * 15 / 10;
      if (rh != nullptr) X -= ex / 2, Y -= ey / 2;
      else if (is_vehicle_not_mastodon(r)) X -= ex, Y -= ey;
    }
  }
  const std::int32_t m = std::max(std::abs(X), std::abs(Y));
  // The larger component is cut to 8 and the other scaled with it, which keeps the direction: (20,
  // -10) becomes (8, -4).
  if (m > 8) {
    X = X * 8 / m;
    Y = Y * 8 / m;
  }
  point = {unit.xs + X, unit.ys + Y};
  // The unit is off the map while zkus_jet1 tries the target, and must be placed again on every
  // path. The validity test comes first, so zkus_jet1 is not called for a hex off the map.
  remove_unit(&unit, 0);
  if (!world::valid_hex(point.x, point.y) || world::zkus_jet1(&unit, point.x, point.y, 6) < 1) {
    point.x += foundation::rand_cinnosti(25) - 12;
    point.y += foundation::rand_cinnosti(25) - 12;
  }
  place_unit(&unit, 0);
  // Needed last, because the random shift can carry the point over the map's edge.
  world::Validate_hex(point.x, point.y);
}

void Task_follow(TKQUnit& unit, TKQUnit& target) {
  tukol* t = pridej_dalsi_ukol(&unit, false);
  t->druh = 'M';
  t->cilxs = target.xs;
  t->cilys = target.ys;
  t->cilobj = &target;
  // A home x of -1 marks a home that is a unit: `domovy` then holds the unit's number, not a
  // coordinate.
  unit.domovx = -1;
  unit.domovy = target.cislo;
}

void Task_run_away(TKQUnit& unit, const TPoint& point, bool ChangeHome) {
  // Pushes that cancel out leave the unit on its own hex; then no order is given and the home
  // stays as it was.
  if (point.x == unit.xs && point.y == unit.ys) return;
  tukol* t = pridej_dalsi_ukol(&unit, false);
  t->druh = 'M';
  t->cilxs = point.x;
  t->cilys = point.y;
  if (ChangeHome) {
    unit.domovx = point.x;
    unit.domovy = point.y;
  }
  if (TKQHuman* h = world::as_human(&unit)) h->TrvaniUkolu = 0;
}

// Nothing is ordered without a target, or when the attacker's health is at or below
// `hranice_umirani`.
void Task_atack(TKQUnit& unit, TKQUnit* target, bool odhrace) {
  if (target == nullptr || unit.health <= world::hranice_umirani) return;
  tukol* t = pridej_dalsi_ukol(&unit, odhrace);
  t->druh = 'A';
  t->cilxs = target->xs;
  t->cilys = target->ys;
  t->cilobj = target;
  if (TKQHuman* h = world::as_human(&unit)) h->TrvaniUkolu = 0;
}

void Apeman_task_become(TKQHuman& ape, TKQUnit* target) {
  if (target == nullptr) return;
  // The draw stands first so that it is made on each call with a target; swapping the two tests
  // would skip it after 70 and shift the later draws.
  if (!(foundation::rand_apeman(100) < 10 || ape.TrvaniUkolu > 70)) return;
  // The tamer the ape, the closer it keeps: `Ochoceni` 0 gives 9 hexes, 10,000 gives 6 and 30,000
  // gives 0.
  const std::int32_t wanted = (taming_full - ape.Ochoceni) * follow_distance / taming_full;
  const std::int32_t distance = world::vzdalenost_jednotek(ape, *target);
  if (distance == wanted) return;
  std::int32_t sx = sign(target->xs - ape.xs), sy = sign(target->ys - ape.ys);
  if (distance < wanted) sx = -sx, sy = -sy;
  // The step on each axis is drawn on its own, x before y. At distance 9 with 6 wanted, g is 3 and
  // both draws use a bound of 4. An axis with sign 0 still makes its draw.
  const std::int32_t g = std::abs(distance - wanted);
  const std::int32_t x = ape.xs + sx * foundation::rand_apeman(g + 1);
  const std::int32_t y = ape.ys + sy * foundation::rand_apeman(g + 1);
  tukol* t = pridej_dalsi_ukol(&ape, false);
  t->druh = 'M';
  t->cilxs = x;
  t->cilys = y;
  world::Validate_hex(t->cilxs, t->cilys);
  ape.TrvaniUkolu = 0;
}

// ---- Taming ---------------------------------------------------------------------------

TKQUnit* GetUnitCanTame(TKQUnit& human, TKQUnit* target) {
  const TKQHuman* h = world::as_human(&human);
  if (h == nullptr) return nullptr;
  const std::uint8_t cls = world::get_class(*h);
  if (cls != world::class_scientist && cls != world::class_desert_warior) return nullptr;
  // The human's own sight limits the reach, up to 9 hexes: sight 6 gives 559.
  const std::int32_t reach = std::min(h->dohled, tame_reach_hexes) * hex_length + hex_length / 2;
  TKQUnit* best = nullptr;
  std::int32_t best_distance = 0;
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    TKQUnit* u = world::jednotky[i];
    if (u == nullptr || u == &human || !u->placed) continue;
    if (cls == world::class_scientist) {
      const TKQHuman* a = world::as_human(u);
      if (a == nullptr || world::get_class_type(*a) != world::classtype_apeman || a->strana != 0) continue;
    } else {
      const TKQHuman* tiger = world::Unit_is_tiger(u) ? world::as_human(u) : nullptr;
      if (!world::Unit_is_mastodont(u) && tiger == nullptr) continue;
      // A tiger with a `Tamer` keeps its side, so the side test alone would offer it again.
      if (u->strana == human.strana || (tiger != nullptr && tiger->Tamer != nullptr)) continue;
    }
    const std::int32_t d = world::real_vzd_dxdy(u->xs - human.xs, u->ys - human.ys);
    // At equal distance the earlier table entry is kept.
    if (d >= reach || (best != nullptr && d >= best_distance)) continue;
    best = u;
    best_distance = d;
    // Meeting `target` as the nearest so far ends the search at once.
    if (u == target) return u;
  }
  return best;
}

void Apeman_is_tamed(TKQHuman& ape, TKQHuman& tamer) {
  // Kept because the side is overwritten below and the debriefing needs the former one.
  const std::int32_t old_side = ape.strana;
  // The side changes only while the ape is off the map; unitgrid_note follows the change, and
  // placing comes after the parameters are updated.
  remove_unit_correctly(&ape, 1);
  ape.strana = tamer.strana;
  world::unitgrid_note(ape);
  ape.domovx = -1;
  ape.domovy = tamer.cislo;
  ape.freemode = true;
  ape.zavazeni = 3;
  ape.Tamer = &tamer;
  world::view().prebarvi_jednotku(&ape);
  world::update_human_parameters(ape);
  place_unit_correctly(&ape, 1);
  destroy_unit_tasks(&ape);
  world::jednotky_zmeneny = true;
  announce(tamer, world::events::SE_ApemanTamed, ape, ex_ApemanTamed);
  ape.Nevhodnost_cile.fill(-1);
  LogDebriefingEvent(ev_ape_tamed, tamer.strana, old_side);
  DialogLog(&ape, foundation::LangGetString(lang_tamed) + u": " + world::Get_jmeno(ape.jmeno.str()), lt_Tamed, 0, 0,
            la_SelectUnit);
  world::give_taming_experience(&tamer, taming_experience);
  SetSortNumber(&ape);
}

void Mastodont_is_tamed(TKQVehicle& m, TKQHuman& tamer) {
  // The load is emptied before the animal changes sides.
  m.Kolik_ceho_veze[1] = 0;
  m.Kolik_ceho_veze[0] = 0;
  remove_unit_correctly(&m, 1);
  m.strana = tamer.strana;
  world::unitgrid_note(m);
  // Unlike the ape-man and the tiger, its home is the hex where it stands, not its tamer.
  m.domovx = m.xs;
  m.domovy = m.ys;
  m.freemode = true;
  m.zavazeni = 3;
  world::view().prebarvi_vozidlo(m);
  world::update_vehicle_parameters(m);
  place_unit_correctly(&m, 1);
  destroy_unit_tasks(&m);
  world::jednotky_zmeneny = true;
  world::SetInterfaceHint(tamer.strana, hint_tamed, hint_ms, false);
  world::events::VELM_event2(world::events::SE_MastodonTamed, m.cislo, tamer.cislo);
  m.Nevhodnost_cile.fill(-1);
  world::view().ProcessExclamation(at_Order_completed, &tamer, ex_MastodontTamed, false, 0);
  Mastodont_go_down(m);
}

// The side is left alone, so unitgrid_note is not called; the bond is held by `Tamer` and the
// home. The counter goes back to 0, and no experience is given here.
void Tiger_is_tamed(TKQHuman& tiger, TKQHuman& tamer) {
  tiger.Ochoceni = 0;
  tiger.Tamer = &tamer;
  destroy_unit_tasks(&tiger);
  remove_unit_correctly(&tiger, 1);
  tiger.domovx = -1;
  tiger.domovy = tamer.cislo;
  tiger.freemode = true;
  tiger.zavazeni = 3;
  world::update_human_parameters(tiger);
  place_unit_correctly(&tiger, 1);
  world::view().prebarvi_jednotku(&tiger);
  announce(tamer, world::events::SE_TigerTamed, tiger, ex_TigerTamed);
}

}  // namespace simulation
