/*
 * Turns a hit into damage and carries out what the damage leads to. A hit enters through
 * vyhodnot_zraneni, which notes the shooter, credits experience, divides strength by defence and
 * then either sends a crate down its own branch or passes the sheltered damage to ubliz. ubliz
 * changes health or sleep, and is also called directly for the driver of a vehicle that was hit,
 * so his wound earns no experience and gets no shelter from flags. Experience has to be settled
 * before ubliz runs, because danger_factor reads the target's current health. An oil barrel leads
 * back into the attack list through registruj_utok.
 */
#include "simulation/uwounds.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/udatstr_globals.h"
#include "world/udestroy.h"
#include "world/uexp.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/uview.h"

namespace simulation {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

bool autoenemy = true;
bool hitpointy_zmeneny = false;

namespace {

constexpr const char* kModule = "UWounds";

using world::nation_nature;
using world::nation_russian;
// Damage must exceed this, not just reach it, before the target's cargo is stripped.
constexpr std::int32_t heavy_hit = 1000;

// Remarks of a hit person.
constexpr std::int32_t at_under_attack = 7;
// These must equal the positions of the same names in param_names of uupkeep.cpp.
constexpr std::int32_t ex_generic = 3;
constexpr std::int32_t ex_hit = 17;
constexpr std::int32_t ex_hit75 = 18;
constexpr std::int32_t ex_hit50 = 19;

// Ties go to the even number: 2.5 becomes 2 and 3.5 becomes 4. Damage is rounded at several
// stages, so merging two stages can change the result by a point.
std::int32_t rnd(double v) { return static_cast<std::int32_t>(world::round_half_even(v)); }

// Guards each index into the attitudes table; an attack without an attacker carries side -1.
bool valid_side(std::int32_t side) { return side >= 0 && side <= 8; }

bool is_sniper_attack(std::uint8_t typ_utoku) {
  return typ_utoku == world::typutoku_puska || typ_utoku == world::typutoku_puskalaser;
}

// A sleeping dart: a sniper's second attack.
bool is_sleep_attack(const TKQUnit* attacker) {
  const TKQHuman* h = world::as_human(attacker);
  return h != nullptr && is_sniper_attack(h->typ_utoku) && h->AktivniUtok == 2;
}

double person_danger(const TKQUnit& target) {
  switch (world::get_class_type(target)) {
    case 0:
    case world::classtype_tiger:
      return 1.0;
    case world::classtype_soldier:
    case world::classtype_engineer:
    case world::classtype_mechanic:
    case world::classtype_scientist:
    case world::classtype_noble:
      return 1.1;
    case world::classtype_apeman:
      return 0.9;
    case world::classtype_critter:
      return 0.2;
    default:
      return 0.5;
  }
}

double weapon_danger(const TKQUnit& unit, std::int32_t weapon, bool control_tower_counts) {
  // A unit with attack range counts in full whatever its weapon; the weapon kind matters only for
  // units without range.
  if (unit.max_dosah_utoku > 0) return 1.0;
  const std::int32_t base = world::getBaseWeapon(weapon);
  if (base == world::us_double_laser || base == world::ru_time_lapser ||
      (control_tower_counts && base == world::ar_control_tower))
    return 0.8;
  return 0.4;
}

double building_danger(const TKQBuilding& b) {
  const std::int32_t kind = world::get_kind(b.druh);
  const bool no_power = world::zeropower(b.base);
  switch (kind) {
    case world::b_depot:
    case world::b_warehouse:
      return 0.8;
    case world::b_workshop:
    case world::b_factory:
      return no_power ? 0.3 : 0.5;
    case world::b_armoury:
    case world::b_barracks:
    case world::b_breastwork:
      // Grows with the people inside: empty gives 0.7, three inside give 1.3.
      return b.nuvnitr == 0 ? 0.7 : 1.0 + b.nuvnitr * 0.1;
    case world::b_lab:
    case world::b_lab_half:
    case world::b_lab_full:
      return 0.6;
    case 29:
    case 30:
      return 0.3;
    case world::b_bunker:
    case world::b_turret:
      // An empty bunker drops to 0.4 even with power, while a turret is not asked about its crew.
      if (no_power || (kind == world::b_bunker && b.nuvnitr == 0)) return 0.4;
      return weapon_danger(b, b.zbran, false);
    case world::b_teleport:
      return 0.2;
    case world::b_control_tower:
      return b.nuvnitr > 0 && !no_power ? 0.7 : 0.3;
    default:
      if (kind >= 16 && kind <= 25) return no_power ? 0.3 : 0.4;  // extensions
      if (kind >= 26 && kind <= 28) return b.base == 0 ? 0.3 : 0.5;  // power plants
      return 0.2;
  }
}

// A crate hit for d: spare lives first; an oil barrel explodes instead.
void hit_crate(TKQUnit& crate, std::int32_t d, const TKQUnit* attacker) {
  // A negative umira marks a barrel that has already been set off, so further hits cannot set it
  // off twice.
  if (crate.umira < 0 || crate.CrateType == world::mat_artefact) return;
  // Each spare life spent adds a full maxhealth. With health 100, maxhealth 100, stav1 3 and d
  // 150, one life goes, health becomes 200, and the crate ends with health 50 and two lives.
  while (d > crate.health && crate.stav1 > 0) {
    if (crate.CrateType == world::mat_oil &&
        !(attacker != nullptr && attacker->typ_utoku == world::typutoku_bulldozer)) {
      // The blast grows with the number of lives left, so a stack of barrels hits harder. The
      // product is formed unsigned, which makes an overflow wrap instead of being undefined.
      for (int i = 1; i <= 3; ++i)
        crate.utok[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(crate.utok[i]) *
                                                  static_cast<std::uint32_t>(crate.stav1));
      // The crate itself is entered as the attacker, with a delay of four ticks, so it must stay
      // in place until then; it is not destroyed here.
      registruj_utok(4, world::typutoku_OilBarrel, &crate, crate.utok, crate.xs, crate.ys, 0);
      crate.umira = -1;
      return;
    }
    crate.health += crate.maxhealth;
    crate.stav1 -= 1;
  }
  // Reaching zero lives destroys the crate, whatever health the last life added.
  if (crate.stav1 == 0) {
    TKQUnit* doomed = &crate;
    world::destroy_unit(doomed, true, false);
  } else {
    crate.health -= d;
  }
}

// The battle flags of the target's side shelter it one after the other.
std::int32_t shelter(const TKQUnit& target, std::int32_t d) {
  // Flags are numbered from 1. Each works on the result of the one before: two flags with p 50
  // turn 100 into 50 and then 25.
  for (std::int32_t j = 1; j <= world::nbflags && j <= world::maxbflags; ++j) {
    const world::tBflag& f = world::bflags[j];
    if (f.side != target.strana) continue;
    std::int32_t p = 100;
    if (target.FTyp >= world::typ_human && target.FTyp <= world::typ_building) p = f.prot[target.FTyp];
    if (p == 100) continue;
    const std::int32_t r = world::vzdalenost(target.xs, target.ys, f.x, f.y);
    // Within range the full protection applies. Between one and two ranges it fades evenly: with p
    // 60, range 4 and distance 6 the factor is 100 - 0.5 * 40, so 80 percent gets through; at
    // distance 8 the flag has no effect. A range of 0 is kept out of the division.
    if (f.range >= r)
      d = rnd(double(d) * double(p) / 100.0);
    else if (2 * f.range >= r && f.range != 0)
      d = rnd((100.0 - (2.0 - double(r) / double(f.range)) * double(100 - p)) * double(d) / 100.0);
  }
  return d;
}

void hurt_driver(TKQVehicle& vehicle, const world::tdamage& sila, double damage_factor, const TKQUnit* attacker,
                 std::int32_t side, bool sleep) {
  if (vehicle.controler != world::controler_human && vehicle.controler != world::controler_desertrider) return;
  TKQUnit* driver = vehicle.driver;
  if (driver == nullptr) return;
  std::int32_t dd = 0;
  const TKQHuman* h = world::as_human(attacker);
  if (driver->obrana == 0) {
    // A defence of 0 would be a divisor below, so it yields no damage.
    dd = 0;
  } else if (h != nullptr && is_sniper_attack(h->typ_utoku)) {
    // A sniper's shot passes the vehicle's armour by: only the driver's own defence and the
    // coefficient divide it.
    if (world::Koeficient_zraneni_ridice_sniperem != 0)
      dd = rnd(double(sila[1]) * 10.0 * damage_factor / double(driver->obrana) /
               double(world::Koeficient_zraneni_ridice_sniperem));
  } else if (vehicle.obrana != 0) {
    // Other hits go through both defences: strength 60, vehicle 10 and driver 2 give 6 * 150 / 3 /
    // 2 = 150.
    dd = rnd(double(sila[1]) / double(vehicle.obrana) * 150.0 / 3.0 / double(driver->obrana));
  }
  ubliz(*driver, dd, side, sleep);
}

void strip_cargo(TKQUnit& target) {
  if (TKQHuman* h = world::as_human(&target)) {
    // An artefact stays in the carrier's hands even after a heavy hit.
    if (h->conese != world::mat_artefact) h->conese = 0;
  } else if (TKQVehicle* v = world::as_vehicle(&target)) {
    for (int m = 1; m <= 3; ++m) v->Kolik_ceho_veze[m] = 0;
    // Called after the slots are emptied so that it works from the new amounts.
    world::Update_cargo(*v);
  } else if (TKQBuilding* b = world::as_building(&target)) {
    const std::int32_t kind = world::get_kind(b->druh);
    // Only these kinds touch the base's pool, and a building with base 0 has none to touch.
    if (kind == world::b_depot || kind == world::b_warehouse || kind == world::b_fort)
      if (world::tpool* p = b->base > 0 ? world::base_pool(b->base) : nullptr) p->mats_changed.fill(world::MatDiff);
  }
}

void say(TKQUnit& unit, std::int32_t ex, bool force) {
  world::view().ProcessExclamation(at_under_attack, &unit, ex, force, 0);
}

void remark(TKQUnit& unit, std::int32_t amount) {
  const std::int32_t h = unit.health;
  // Health has already been lowered, so h + amount stands for the health before the hit: 220 left
  // after 80 means 300 before, which crossed 250. This crossing is spoken without a draw.
  if (h < hranice_umirani && h + amount >= hranice_umirani) {
    const bool old = world::SpecEnableExclamations;
    // Switched on for this one call and put back afterwards, so the remark is sent even when
    // remarks are disabled.
    world::SpecEnableExclamations = true;
    say(unit, ex_hit75, true);
    world::SpecEnableExclamations = old;
    return;
  }
  if (!(h + amount > hranice_umirani || world::Unit_is_Stimulated(&unit)) || amount < 10) return;
  const std::int32_t r1 = foundation::rand_hlasky(250);
  // The harder the hit, the likelier a remark: 50 damage beats about one draw in five, and 250 or
  // more beats them all.
  if (amount <= r1) return;
  if (foundation::rand_hlasky(100) < 30) {
    say(unit, ex_generic, false);
    return;
  }
  const std::int32_t r3 = foundation::rand_hlasky(100);
  if (r3 < 50 || h > hranice_zraneni)
    say(unit, ex_hit, false);
  else if (h <= hranice_umirani)
    say(unit, ex_hit75, false);
  else
    say(unit, ex_hit50, false);
}

// The first task is an attack and so is every one after it.
bool only_attack_tasks(const TKQUnit& unit) {
  const tukol* t = unit.ukol;
  if (t == nullptr) return false;
  for (; t != nullptr; t = t->dalsi)
    if (t->druh != 'A' && t->druh != '|') return false;
  return true;
}

}  // namespace

std::int32_t wound_damage_type(const TKQUnit& unit) {
  switch (unit.FTyp) {
    case world::typ_vehicle:
      return static_cast<const TKQVehicle&>(unit).typ_vozidla == world::typvozidla_zvire
                 ? world::damagetype_peoples
                 : world::damagetype_vehicles;
    case world::typ_building:
    case world::typ_unit:
      return world::damagetype_buildings;
    default:
      return world::damagetype_peoples;
  }
}

// Starts from the low 0.2, which remains when a unit typed as a vehicle or building cannot be cast
// to one, as with a crate.
double danger_factor(const TKQUnit& target) {
  double f = 0.2;
  switch (wound_damage_type(target)) {
    case world::damagetype_peoples:
      f = person_danger(target);
      break;
    case world::damagetype_vehicles:
      if (const TKQVehicle* v = world::as_vehicle(&target)) f = weapon_danger(*v, v->zbran, true);
      break;
    default:
      if (const TKQBuilding* b = world::as_building(&target)) f = building_danger(*b);
      break;
  }
  // A dying target is worth a third, so finishing it off brings little; stimulation cancels the
  // reduction.
  if (target.health <= hranice_umirani && !world::Unit_is_Stimulated(&target)) f /= 3.0;
  return f;
}

void vyhodnot_zraneni(const world::tdamage& sila, TKQUnit* target, std::int32_t attacking_side,
                      double damage_factor, TKQUnit* attacker, double experience_factor) {
  if (target == nullptr) return;
  TKQUnit& u = *target;
  if (attacker != nullptr) {
    u.kdo_postrelil = attacker->cislo;
    u.kdy_postrelil = tick;
    u.strana_postrelila = static_cast<std::int8_t>(attacker->strana);
  } else if (u.health > hranice_umirani) {
    u.kdo_postrelil = -1;
    u.kdy_postrelil = 0;
    u.strana_postrelila = 0;
  }
  ZARN_ASSERT(u.obrana >= 1, kModule);  // "vyhodnot_zraneni"

  const std::int32_t t = wound_damage_type(u);
  const bool sleep = is_sleep_attack(attacker);

  if (attacker != nullptr && u.FTyp != world::typ_unit) {
    const std::int32_t as = attacker->strana;
    bool sees = world::druh_fogu != 0;
    if (!sees && valid_side(as)) {
      // Without general sight, the attacker's side must see the target through its fog group; the
      // group number is range-checked before it is used as an index.
      const std::int32_t fog = world::side_fog[as];
      sees = decltype(u.kdokolikvidi)::in_range(fog) && u.kdokolikvidi[fog] != 0;
    }
    const bool friendly = valid_side(as) && valid_side(u.strana) && world::attitudes[as][u.strana] == world::attitude_friend;
    // Hits on friends, and on targets with a positive dluh, teach nothing.
    if (sees && !friendly && u.dluh <= 0) {
      const double f = danger_factor(u);
      const TKQHuman* th = world::as_human(&u);
      // A dart into a person who already sleeps brings no experience.
      if (!(th != nullptr && sleep && th->Slept > 0))
        world::give_attack_experience(attacker, &u, rnd(double(sila[t]) * damage_factor * f * experience_factor));
    }
  }

  // Rounded here and again after the division: strength 7 at factor 1/3 gives 23, and defence 4
  // then gives 5.75, so 6. For a crawling person the divisor is 6 and the damage 4.
  std::int32_t d = rnd(double(sila[t]) * 10.0 * damage_factor);
  if (u.obrana == 0) {
    d = 0;
  } else {
    const TKQHuman* h = world::as_human(&u);
    const double divisor = h != nullptr && h->plizi ? 1.5 * double(u.obrana) : double(u.obrana);
    d = rnd(double(d) / divisor);
  }
  if (u.FTyp == world::typ_human && u.umira > 0 && world::side_has_tech(u.strana, world::tech_TauField) &&
      (u.narod == nation_nature || u.narod == nation_russian))
    d = static_cast<std::int32_t>(std::int64_t(d) * world::get_upgrade_value(world::upgr_TauField, u.strana) / 100);

  if (u.FTyp == world::typ_unit && !foundation::GodMode) {
    hit_crate(u, d, attacker);
    return;
  }

  // The minimum of 1 comes after defence and shelter, so even a fully absorbed hit counts as one
  // point.
  d = std::max(shelter(u, d), 1);
  const std::int32_t side = attacker != nullptr ? attacker->strana : 0;
  ubliz(u, d, side, sleep);

  const TKQHuman* ah = world::as_human(attacker);
  // Keeps the dismantling counter level with the health when the damage came from something other
  // than dismantling. It follows ubliz because it copies the lowered health.
  if (TKQBuilding* b = world::as_building(&u); b != nullptr && !(ah != nullptr && ah->typ_utoku == world::typutoku_Dismantle))
    b->DismantleLife = b->health;
  if (u.FTyp == world::typ_human) u.stav1 = hranice_umirani;
  if (TKQVehicle* v = world::as_vehicle(&u)) hurt_driver(*v, sila, damage_factor, attacker, side, sleep);

  // Works on the attacking side passed in, not on the attacker's own. Side 0 is left out on both
  // ends, and only a neutral attitude changes, in both directions at once.
  if (attacking_side >= 0 && attacking_side <= 8 && autoenemy && u.strana != attacking_side &&
      valid_side(u.strana) && world::attitudes[u.strana][attacking_side] == world::attitude_neutral &&
      u.strana != 0 && attacking_side > 0) {
    world::attitudes[u.strana][attacking_side] = world::attitude_enemy;
    world::attitudes[attacking_side][u.strana] = world::attitude_enemy;
  }

  if (d > heavy_hit) strip_cargo(u);
}

void ubliz(TKQUnit& unit, std::int32_t amount, std::int32_t attacker_side, bool Soporofic) {
  // The health before the hit, kept to recognise the crossing of a threshold further down.
  const std::int32_t a = unit.health;
  if (Soporofic) {
    // The distance to fall asleep is measured to the dying threshold, or to 0 for a stimulated
    // unit.
    const std::int32_t e = world::Unit_is_Stimulated(&unit) ? 0 : hranice_umirani;
    bool sleeps = amount >= unit.health - e;
    if (!sleeps) {
      // Drawn for units that are not human too, although only humans can sleep. The stream decides
      // game state, so testing for a human first would shift later draws.
      const std::int32_t g = foundation::rand_cinnosti(1000);
      // Not being asleep yet means amount is below health - e, so the divisor is positive for any
      // amount from 0 up. With health 750 and amount 250, q is 0.5 and the chance is 750 in 1000.
      const double q = 1.0 - double(amount) / double(unit.health - e);
      sleeps = rnd((1.0 - q * q) * 1000.0) >= g;
    }
    if (sleeps)
      if (TKQHuman* h = world::as_human(&unit))
        h->Slept = world::get_upgrade_value(world::upgr_Sleep, attacker_side) * 35;
  }
  if (!foundation::GodMode && !Soporofic) unit.health -= amount;
  // Health stops at 0; this function does not remove the unit.
  unit.health = std::max(unit.health, 0);
  hitpointy_zmeneny = true;

  // Fires on the crossing itself: 520 to 480 drops the first task, a later 480 to 400 does not. A
  // mixed task list is left alone so that other orders are not lost.
  if (unit.health <= hranice_zraneni && a > hranice_zraneni && world::UnitRunAway(unit) && only_attack_tasks(unit))
    remove_first_task(&unit, false);

  TKQBuilding* b = world::as_building(&unit);
  if (b != nullptr && b->Dismantlement == 0) b->DismantleLife = b->health;
  // The local player's own building does not flash while it is being dismantled.
  if (!(b != nullptr && b->Dismantlement > 0 && b->strana == world::ktery_hrac)) {
    const auto now = static_cast<std::uint32_t>(world::view().clock_ms());
    unit.Flash = static_cast<std::int32_t>(now);
    unit.FlashState[1] = now;
  }

  // A friend's hit lowers dluh without a floor, even below zero. Any other side's hit works a
  // positive dluh off and stops at 0: 100 less 150 leaves 0.
  if (attacker_side != 0 && valid_side(attacker_side) && valid_side(unit.strana)) {
    if (world::attitudes[attacker_side][unit.strana] == world::attitude_friend)
      unit.dluh -= amount;
    else if (unit.dluh > 0)
      unit.dluh = std::max(unit.dluh - amount, 0);
  }

  if (unit.FTyp == world::typ_human) remark(unit, amount);
}

void reset_autoenemy() { autoenemy = true; }

}  // namespace simulation
