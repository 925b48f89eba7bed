/*
 * Applies one portion of work by a unit to its object: healing, repair, building, research,
 * construction or training. A handler returns without effect when the object cannot take the work;
 * otherwise it clears the worker's idle time, adds the worker's rate, caps the result and gives
 * experience. Healing and both repairs go through `work_debt_rule`, which decides whether the work
 * earns experience or changes the object's debt. Reviving or capturing a unit alters what the map
 * holds, so the unit is lifted off, changed and put back in that order.
 */
#include "simulation/umikro_work.h"

#include <algorithm>
#include <cmath>

#include "foundation/plang.h"
#include "world/uscript_events.h"
#include "simulation/uai_calls.h"
#include "simulation/uboarding.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds.h"
#include "simulation/uwounds_dying.h"
#include "world/detmath.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uexp.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/umikroactions_place.h"
#include "world/uparams.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"
#include "world/u_unitgrid.h"

namespace simulation {

using namespace world;

namespace {

// Guards the indices into `attitudes`; a side outside 0 to 8 is treated as not friendly.
bool side_ok(std::int32_t s) { return s >= 0 && s <= 8; }

void call_out(TKQUnit& worker, std::int32_t what) {
  view().ProcessExclamation(at_Order_completed, &worker, what, false, 0);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t round_i(double v) { return static_cast<std::int32_t>(round_half_even(v)); }

// A share of a whole: round(part * 1000 / whole).
std::int32_t permille(std::int32_t part, std::int32_t whole) { return round_i(double(part) * 1000.0 / double(whole)); }

// The chassis and weapon definitions of a vehicle; nullptr outside the tables.
const tdefchassis* chassis_of(const TKQVehicle& v) {
  return decltype(defvehicles.chassis)::in_range(v.podvozek) ? &defvehicles.chassis[v.podvozek] : nullptr;
}
const tdefweapon* weapon_def(const TKQVehicle& v) {
  // A vehicle without a weapon gives null, and its repair then depends on the chassis alone.
  return v.zbran > 0 && decltype(defvehicles.weapons)::in_range(v.zbran) ? &defvehicles.weapons[v.zbran] : nullptr;
}

// The worker's building rate and its award: a human's (the behemoth rate on
// a behemoth site) or a crane's.  False for a worker of another kind.
struct BuildRate {
  std::int32_t rate = 0;
  // When `building_rate` succeeds, exactly one of the two pointers is set;
  // `give_building_experience` relies on this and takes a missing human to mean a crane.
  TKQHuman* human = nullptr;
  TKQVehicle* crane = nullptr;
  bool behemoth = false;
};
bool building_rate(TKQUnit& worker, bool behemoth_site, BuildRate& out) {
  if (TKQHuman* h = as_human(&worker)) {
    out.human = h;
    out.behemoth = behemoth_site;
    out.rate = behemoth_site ? get_human_building_behemoth_rate(*h) : get_human_building_rate(*h);
    return true;
  }
  if (TKQVehicle* v = as_vehicle(&worker)) {
    out.crane = v;
    out.rate = get_crane_building_rate(*v);
    return true;
  }
  return false;
}
void give_building_experience(const BuildRate& r) {
  if (r.human)
    r.behemoth ? give_repbuilding_behemoth_experience(r.human, r.rate) : give_repbuilding_experience(r.human, r.rate);
  else
    give_crane_repbuilding_experience(r.crane, r.rate);
}

// A unit leaving the dying state: taken off the map and no longer dying,
// then (once refreshed) put back without its old tasks.
void revive(TKQUnit& u) {
  // Callers must refresh the unit's parameters and then call `put_back`, or the unit stays off the
  // map.
  remove_unit(&u, 1);
  u.umira = 0;
}
void put_back(TKQUnit& u) {
  place_unit(&u, 1);
  destroy_unit_tasks(&u);
}

}  // namespace

// True means the worker may earn experience. Work for a side that is not a friend adds to the
// object's `dluh`; work for a friend first lifts a negative `dluh` towards 0 and earns nothing
// meanwhile. With -30 and an amount of 50 it stops at 0 and returns false, and the next portion
// returns true.
bool work_debt_rule(const TKQUnit& worker, TKQUnit& object, std::int32_t amount) {
  const bool friendly = side_ok(worker.strana) && side_ok(object.strana) &&
                        attitudes[worker.strana][object.strana] == attitude_friend;
  if (!friendly) {
    object.dluh += amount;
    return false;
  }
  if (object.dluh < 0) {
    object.dluh = std::min(object.dluh + amount, 0);
    return false;
  }
  return true;
}

// ---- Healing -----------------------------------------------------------------------------

void vyhodnot_leceni(TKQUnit& doctor, TKQUnit* patient) {
  TKQHuman* d = as_human(&doctor);
  if (d == nullptr || patient == nullptr || patient->umira < 0 || patient->health < 1 || patient->health > 999)
    return;
  TKQUnit& p = *patient;
  d->IdleTime = 0;
  const std::int32_t rate = d->specrate;
  p.health += rate;
  hitpointy_zmeneny = true;
  if (p.health >= full_health) {
    p.health = full_health;
    call_out(doctor, ex_HealingComplete);
  }
  const TKQHuman* ph = as_human(&p);
  // The raised health decides: a dying patient is saved once it passes the mark, but a human who
  // still has `Slept` above 0 is not.
  const bool saved = p.health > work_revive_health && p.umira > 0 && (ph == nullptr || ph->Slept <= 0);
  if (saved) {
    revive(p);
    p.novacinnost = true;
    p.faze = 1;
    p.activity = 0;
    update_unit_parameters(p);
    put_back(p);
    p.je_cilem = &doctor;
  }
  if (work_debt_rule(doctor, p, rate)) give_healing_experience(d, rate, saved);
}

// ---- Field repair ------------------------------------------------------------------------

void vyhodnot_opravovani(TKQUnit& mechanic, TKQUnit* vehicle) {
  TKQHuman* m = as_human(&mechanic);
  TKQVehicle* v = as_vehicle(vehicle);
  if (m == nullptr || v == nullptr || v->umira < 0 || v->health <= 0) return;
  const tdefchassis* ch = chassis_of(*v);
  // A chassis without defence cannot be repaired (the rate is divided by it).
  if (ch == nullptr || ch->defend < 1) return;
  m->IdleTime = 0;
  // Chassis and weapon repair values are percentages that multiply. With 50 and 50 and a
  // `specrate` of 100 the product is 25, and a `defend` of 2 makes it 12 points, since the
  // division drops the remainder.
  double f = double(ch->repair) / 100.0;
  if (const tdefweapon* w = weapon_def(*v)) f = f * (double(w->repair) / 100.0);
  const std::int32_t a = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::trunc(f * m->specrate))) / ch->defend;
  v->health = std::min(v->health + a, std::int32_t(full_health));

  if (v->health > work_revive_health && v->umira > 0) {
    revive(*v);
    update_unit_parameters(*v);
    put_back(*v);
    world::events::VELM_event1(world::events::SE_UnitGoesFromRed, v->cislo);
    if (mechanic.macro > 0) ai_calls().unit_goes_from_red(mechanic, *v);
  }

  // The debt counts the health points given, while the experience follows the mechanic's full
  // rate.
  if (work_debt_rule(mechanic, *v, a)) give_repairing_experience(m, m->specrate);

  const bool friendly = side_ok(mechanic.strana) && side_ok(v->strana) &&
                        attitudes[mechanic.strana][v->strana] == attitude_friend;
  // Repair also takes over a vehicle that is not friendly, provided it is of the human-driven sort
  // and nobody sits at the wheel.
  if (!friendly && v->controler == controler_human && v->driver == nullptr) {
    const std::uint8_t old_side = v->strana;
    CaptureVehicle(*m, *v);
    // The sight on the map still counts for the side it was placed with.
    const std::uint8_t new_side = v->strana;
    v->strana = old_side;
    remove_unit(v, 1);
    v->strana = new_side;
    world::unitgrid_note(*v);
    // The parameters are refreshed while the vehicle is off the map, so that it is placed with the
    // values of its new side.
    update_vehicle_parameters(*v);
    place_unit(v, 1);
  }
}

// ---- Building ----------------------------------------------------------------------------

void vyhodnot_pomstav(TKQUnit& worker, TKQUnit* building) {
  TKQBuilding* b = as_building(building);
  // A positive `nfazi` is required because the shares below divide by it; a finished building
  // takes no more work.
  if (b == nullptr || b->health <= 0 || b->nfazi <= 0 || b->faze >= b->nfazi) return;
  BuildRate r;
  if (!building_rate(worker, building_kind(*b) == b_behemoth, r)) return;
  worker.IdleTime = 0;
  const std::int32_t old = b->faze;
  b->faze += r.rate;
  give_building_experience(r);
  if (b->faze >= b->nfazi) {
    b->faze = b->nfazi;
    call_out(worker, ex_BuildingComplete);
    LogDebriefingEvent(ev_building_built, b->strana, 0);
    DialogLog(b, foundation::LangGetString(lang_building_built), lt_Building, 0, 0, la_CenterOnUnit);
  }
  // The gain is the difference of two rounded shares, so rounding does not add up and damage taken
  // meanwhile stays. With `nfazi` 300 and steps of 100 the shares are 333, 667 and 1000, giving
  // gains of 333, 334 and 333.
  std::int32_t health = b->health + permille(b->faze, b->nfazi) - permille(old, b->nfazi);
  std::int32_t maxhealth = b->maxhealth;
  const tdefbuilding* def = building_def(b->druh);
  // A building that is not an upgrade has its ceiling grow with the work, 667 at phase 200 of 300;
  // an upgrade keeps the ceiling it had.
  if (def != nullptr && def->upgraded_from == -1) maxhealth = permille(b->faze, b->nfazi);
  // The ceiling is forced to at least 1 first, because the next clamp needs an upper bound not
  // below its lower one.
  maxhealth = std::clamp<std::int32_t>(maxhealth, 1, full_health);
  health = std::clamp(health, 1, maxhealth);
  b->maxhealth = static_cast<std::int16_t>(maxhealth);
  b->health = health;
  hitpointy_zmeneny = true;
  b->DismantleLife = b->health;
}

// ---- Building repair ---------------------------------------------------------------------

void vyhodnot_oprstav(TKQUnit& worker, TKQUnit* building) {
  TKQBuilding* b = as_building(building);
  if (b == nullptr || b->health < 1) return;
  const tdefbuilding* def = building_def(b->druh);
  if (def == nullptr || def->defend < 1) return;
  TKQHuman* h = as_human(&worker);
  // At full health a human raises the level by one per call, up to the limit and to their own
  // engineering skill: a skill of 5 takes level 3 to 4, then to 5, and no further. A crane only
  // repairs.
  if (b->health == b->maxhealth && h != nullptr && b->level < max_building_level &&
      b->level < h->skills[skill_engineering]) {
    worker.IdleTime = 0;
    ++b->level;
    update_building_parameters(*b);
    info_zmeneno = true;
  } else if (b->health < b->maxhealth) {
    BuildRate r;
    if (!building_rate(worker, false, r)) return;
    worker.IdleTime = 0;
    // A `repair` of 50 gives 17.5, cut to 17. With a rate of 10 and a `defend` of 4 the building
    // then gains 170 / 4 = 42 points.
    const std::int32_t share = std::max(1, static_cast<std::int32_t>(std::trunc(double(def->repair) / 100.0 * 35.0)));
    const std::int32_t a = r.rate * share / def->defend;
    b->health += a;
    if (work_debt_rule(worker, *b, a)) give_building_experience(r);
    b->health = std::clamp<std::int32_t>(b->health, 1, std::max<std::int32_t>(b->maxhealth, 1));
    // Repair can only raise this value, whereas building work sets it equal to the health.
    b->DismantleLife = std::max(b->DismantleLife, b->health);
  }
  hitpointy_zmeneny = true;
}

// ---- Research, construction, training ----------------------------------------------------

void vyhodnot_vyzkum(TKQUnit& scientist, TKQUnit& lab) {
  TKQHuman* s = as_human(&scientist);
  if (s == nullptr || lab.faze >= lab.nfazi) return;
  s->IdleTime = 0;
  const std::int32_t rate = get_human_research_rate(*s);
  // In multiplayer an American scientist advances the research a tenth faster, 22 for a rate of
  // 20, but the experience below is still given for the plain rate.
  const std::int32_t p = Multiplayer && s->narod == nation_american ? round_i(double(rate) * 1.1) : rate;
  lab.faze += p;
  if (lab.faze >= lab.nfazi) {
    lab.faze = lab.nfazi;
    call_out(scientist, ex_ResearchComplete);
    DialogLog(&lab, foundation::LangGetString(lang_research_complete), lt_Research, 0, 0, la_CenterOnUnit);
  }
  hitpointy_zmeneny = true;
  give_research_experience(s, rate);
  lab.IdleTime = 0;
}

void vyhodnot_konstrukci(TKQUnit& mechanic, TKQUnit& factory, bool Recycle) {
  TKQHuman* m = as_human(&mechanic);
  if (m == nullptr || factory.faze >= factory.nfazi) return;
  m->IdleTime = 0;
  const std::int32_t rate = get_human_construct_rate(*m);
  factory.faze += rate;
  if (factory.faze >= factory.nfazi) {
    factory.faze = factory.nfazi;
    // Recycling uses the same progress and earns the same experience; only the messages about a
    // finished vehicle are left out.
    if (!Recycle) {
      call_out(mechanic, ex_VehicleConstructed);
      LogDebriefingEvent(ev_vehicle_constructed, factory.strana, 0);
      DialogLog(&factory, foundation::LangGetString(lang_vehicle_constructed), lt_Vehicle, 0, 0, la_CenterOnUnit);
    }
  }
  hitpointy_zmeneny = true;
  give_construction_experience(m, rate);
  factory.IdleTime = 0;
}

void vyhodnot_trenink(TKQUnit& human, TKQUnit& /*barracks*/) {
  TKQHuman* h = as_human(&human);
  // Training has an effect only in multiplayer or skirmish, with a fixed 10 points of experience
  // per call.
  if (h == nullptr || !(Multiplayer || skirmish)) return;
  h->IdleTime = 0;
  give_training_experience(h, 10);
}

}  // namespace simulation
