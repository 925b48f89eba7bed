/*
 * Recomputes the stats stored in unit records from the class, weapon and building tables and the
 * side's upgrades. A person's refresh marks the inside flags stale and passes on to the vehicles
 * driven remotely, and a building's refresh also renews the power of its base. A refresh of the
 * whole table collects that follow-up work and settles it once at the end. The three refreshes
 * change the record but do not move sight on the map, so code that refreshes a placed unit either
 * calls follow_own_range with the range from before, or removes the unit first and places it again
 * after.
 */
#include "world/urefresh.h"

#include <array>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "platform/msgbox.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulasers.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/uparams.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/usight.h"
#include "world/uview.h"

namespace world {

namespace {

constexpr std::uint8_t velikost7 = 3;
constexpr std::uint8_t velikost10 = 4;
constexpr std::uint8_t kSight = 1;  // place and remove with the unit's sight

// Index of the rules' rampart and turret bonuses.
std::int32_t bonus_index() { return (Multiplayer || skirmish) ? 1 : 0; }

std::int32_t upgrade(const TKQUnit& u, std::int32_t n) { return get_upgrade_value(n, u.strana); }

// value * pct / 100 in 64 bits, the fraction dropped, cut to 32 bits.
std::int32_t scaled(std::int32_t value, std::int32_t pct) {
  // The product of two 32-bit values fits in 64 bits, so nothing is lost before the division.
  // Fractions drop toward zero: 7 at 150 percent gives 10, and -7 gives -10.
  const std::int64_t v = static_cast<std::int64_t>(value) * pct / 100;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// Ranges are bytes: a sum beyond them stops at the bound.
std::uint8_t range_byte(std::int64_t v) {
  return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

const tdefclass* class_of(const TKQHuman& h) {
  // The class table is read from index 1. A null answer means no class, which leaves the person
  // without an attack and with a work rate of 1.
  if (h.povolani < 1 || h.povolani > 99) return nullptr;
  return &defhumans.classes[h.povolani];
}

const tdefattack* active_attack(const TKQHuman& h) {
  const tdefclass* c = class_of(h);
  // Attack slots count from 1. Null stands for unarmed, and update_human_parameters then sets the
  // attack type and both ranges to 0.
  if (c == nullptr || c->attacks < 1 || h.AktivniUtok < 1 || h.AktivniUtok > 3) return nullptr;
  return &c->attack[h.AktivniUtok];
}

const tdefweapon* weapon_of(std::int32_t zbran) {
  if (zbran < 1 || zbran > maxweapons) return nullptr;
  return &defvehicles.weapons[zbran];
}

std::int32_t kind_of(const TKQBuilding& b) { return building_kind(b.druh); }

bool is_rampart(std::int32_t kind) {
  return kind == b_armoury || kind == b_barracks || kind == b_breastwork || kind == b_fort;
}

bool is_rocket_launcher(std::int32_t base) { return base == 7 || base == 28 || base == 45; }
bool is_veverovo_rocket(std::int32_t base) { return base == 8 || base == 48; }

// The weapon's range bonuses shared by vehicles and buildings; a turret
// bonus for buildings once the range is above 0.
std::int64_t weapon_max_range(const TKQUnit& u, std::int32_t base, std::int64_t max,
                              bool turret_bonus) {
  // The order decides the result: the percentage scales the table's range, while the turret and
  // laser bonuses come after it and are not scaled. A range of 20 at 150 percent with a turret
  // bonus of 2 gives 20 * 150 / 100 + 2 = 32.
  if (is_rocket_launcher(base)) max += upgrade(u, upgr_RocketLauncherRangeBonus);
  if (is_veverovo_rocket(base)) max = upgrade(u, upgr_VeverovoRocketRange) * max / 100;
  if (turret_bonus && max > 0) max += turret_range_bonus[bonus_index()];
  if (is_laser_weapon(base)) max += upgrade(u, upgr_LaserRange);
  return max;
}

void multiply_damage(TKQUnit& u, std::int32_t pct) {
  for (int c = 1; c <= 3; ++c) u.utok[c] = scaled(u.utok[c], pct);
}

// The beams of a double laser follow the unit; a time lapser's field is
// placed anew.
void process_special_weapons(TKQUnit& u) {
  if (Unit_is_DoubleLaser(&u)) Process_DoubleLaser(u);
  if (Unit_is_TimeLapser(&u)) Process_TimeLapser(u);
}

// Inside Update_units_parameters the power of the bases touched is renewed
// once at the end instead of after every unit, which would make refreshing
// the whole table quadratic.  No refresh reads it, and the end state is the
// one of renewing it last.
bool batch_refresh = false;
std::array<bool, maxbases + 1> batch_bases{};  // 0: every pool

void renew_power(std::int32_t base) {
  // Outside a batch the power is resolved at once. Inside one the base is just marked, so a
  // hundred buildings of one base cost one resolve in end_batch.
  if (!batch_refresh)
    resolve_power(base);
  else if (base >= 0 && base <= maxbases)
    batch_bases[base] = true;
}

void end_batch() {
  batch_refresh = false;
  renew_stale_inside_flags();
  // Read before the loop, because the first pass clears slot 0. When slot 0 is marked,
  // resolve_power(0) covers every pool and the single bases are skipped, yet their marks are still
  // cleared so that the next batch starts empty.
  const bool all = batch_bases[0];
  for (std::int32_t b = 0; b <= maxbases; ++b) {
    if (batch_bases[b] && (b == 0 || !all)) resolve_power(b);
    batch_bases[b] = false;
  }
}

void show_editor_warning() {
  platform::show_message("Warning", "Nepovoleny update parametru cloveka uvnitr!",
                         platform::MessageIcon::Warning);
}

}  // namespace

void update_human_parameters(TKQHuman& h) {
  if (loading) return;
  info_zmeneno_test(&h, true);
  const tdefclass* cls = class_of(h);
  const tdefattack* attack = active_attack(h);
  // Set before the damage loop, which uses it to choose between dismantling and ordinary damage,
  // and before the scaling that follows.
  h.typ_utoku = attack ? attack->anim_type : 0;

  h.rychlost = get_human_speed(h);
  h.obrana = get_human_defend(h);
  h.dohled = get_human_sight(h);
  h.viditelnost = 0;
  if (h.plizi) {
    h.viditelnost = 255;
    // Crawling costs two points of sight, but a sight of 2 or less is kept, so the deduction never
    // brings it to 0: 8 becomes 6, 3 becomes 1 and 2 stays 2.
    if (h.dohled > 2) h.dohled -= 2;
  }

  for (int c = 1; c <= 3; ++c)
    h.utok[c] = h.typ_utoku == typutoku_Dismantle ? get_human_dismantle_damage(h, c)
                                                  : get_human_damage(h, c);
  if (h.typ_utoku == typutoku_Kamikaze) {
    multiply_damage(h, upgrade(h, upgr_ExplosivesStrength));
  } else if (h.typ_utoku == typutoku_kulomet || h.typ_utoku == typutoku_pistole) {
    // This upgrade applies to damage slots 2 and 3; slot 1 keeps the value from the loop above.
    const std::int32_t pct = upgrade(h, upgr_HandWeaponStrengthVsArmor);
    h.utok[2] = scaled(h.utok[2], pct);
    h.utok[3] = scaled(h.utok[3], pct);
  }

  switch (cls ? cls->class_type : 0) {
    case classtype_engineer: h.specrate = get_human_building_rate(h); break;
    case classtype_mechanic: h.specrate = get_human_repairing_rate(h); break;
    case classtype_scientist: h.specrate = get_human_healing_rate(h); break;
    default: h.specrate = 1; break;
  }

  if (attack == nullptr) {
    h.min_dosah_utoku = h.max_dosah_utoku = h.typ_utoku = 0;
  } else {
    h.min_dosah_utoku = range_byte(attack->minrange);
    // Summed in 64 bits and cut to a byte once, after the last bonus, so no partial sum can wrap.
    std::int64_t max = attack->maxrange;
    h.typ_utoku = attack->anim_type;
    switch (h.typ_utoku) {
      case typutoku_puska:
      case typutoku_puskalaser: max += upgrade(h, upgr_SniperRangeSight); break;
      case typutoku_bazuka: max += upgrade(h, upgr_BazookerRangeSight); break;
      case typutoku_kulomet:
      case typutoku_pistole: max += upgrade(h, upgr_HandWeaponRangeBonus); break;
      default: break;
    }
    // The bonus depends on the building the person stands in at this moment, so entering or
    // leaving one calls for a new refresh. People inside vehicles get none.
    if (h.jeuvnitr != nullptr && h.jeuvnitr->FTyp == typ_building) {
      const std::int32_t i = bonus_index();
      switch (kind_of(*static_cast<TKQBuilding*>(h.jeuvnitr.get()))) {
        case b_armoury: max += armoury_range_bonus[i]; break;
        case b_barracks:
        case b_fort: max += barracks_range_bonus[i]; break;
        case b_breastwork: max += breast_range_bonus[i]; break;
        default: break;
      }
    }
    h.max_dosah_utoku = range_byte(max);
  }

  renew_inside_flags();
  // Comes after the person's own stats are written, so the vehicles are refreshed against finished
  // values.
  if (h.RemoteCount > 0) UpdateRemoteVehicles(h);
  if (h.povolani == class_tiger && h.Tamer != nullptr) view().prebarvi_tigra(h);
}

void update_vehicle_parameters(TKQVehicle& v) {
  if (loading) return;
  info_zmeneno_test(&v, true);
  const tdefweapon* w = weapon_of(v.zbran);
  // A vehicle out of fuel counts as unarmed: its attack type and ranges become 0. Its damage slots
  // are still filled, but the explosives upgrade below is not applied, since that tests the attack
  // type.
  const bool armed = w != nullptr && w->canattack && !v.out_of_fuel;
  v.typ_utoku = armed ? w->attack.anim_type : 0;

  if (v.out_of_fuel)
    v.rychlost = v.velikost == velikost7 ? 5 : (v.velikost == velikost10 ? 3 : 0);
  else
    v.rychlost = get_vehicle_speed(v);
  v.obrana = get_vehicle_defend(v);
  v.dohled = get_vehicle_sight(v);
  v.viditelnost = 0;

  const std::int32_t base = getBaseWeapon(v.zbran);
  for (int c = 1; c <= 3; ++c) v.utok[c] = get_vehicle_damage(v, c);
  if (v.typ_utoku == typutoku_Kamikaze || v.typ_utoku == typutoku_SelfDestruction)
    multiply_damage(v, upgrade(v, upgr_ExplosivesStrength));
  // The multipliers compound, each dropping its own fraction. A behemoth with a gun, damage 100
  // and upgrades of 120 and 110 percent goes from 100 to 120 to 132.
  if (v.typ_vozidla == typvozidla_behemoth) multiply_damage(v, upgrade(v, upgr_BehemothFirepower));
  if (is_gun_weapon(base)) multiply_damage(v, upgrade(v, upgr_GunStrength));
  if (is_laser_weapon(base)) multiply_damage(v, upgrade(v, upgr_LaserDamage));

  if (armed) {
    v.min_dosah_utoku = range_byte(w->attack.minrange);
    v.max_dosah_utoku = range_byte(weapon_max_range(v, base, w->attack.maxrange, false));
    v.typ_utoku = w->attack.anim_type;
  } else {
    v.min_dosah_utoku = v.max_dosah_utoku = v.typ_utoku = 0;
  }
  process_special_weapons(v);
}

void update_building_parameters(TKQBuilding& b) {
  if (loading) return;
  info_zmeneno_test(&b, true);
  const tdefbuilding* def = building_def(b.druh);
  // The definition's weapon overrides the stored one. Without one there, b.zbran stays as it was,
  // and the sight, damage and ranges below are worked out from it.
  if (def != nullptr && def->weapon > 0) b.zbran = static_cast<std::uint8_t>(def->weapon);
  const std::uint8_t stored_level = b.level;
  // The raised level serves the calculations below, and the last line puts the stored one back.
  // Without that, every refresh would add the upgrade again: 3 would become 4, then 5. An early
  // return added in between would have to restore it too.
  b.level = static_cast<std::uint8_t>(b.level + upgrade(b, upgr_BuildingsQuality));

  const std::int32_t kind = kind_of(b);
  const bool gun_site = kind == b_bunker || kind == b_turret;
  const tdefweapon* w = weapon_of(b.zbran);
  const std::int32_t i = bonus_index();
  b.typ_utoku = gun_site && w ? w->attack.anim_type : 0;
  b.rychlost = 0;
  b.obrana = get_building_defend(b);

  const std::int32_t own_sight = def ? def->sight : 0;
  if (b.activity == act_eon) {
    b.dohled = 3;
  } else if (!gun_site) {
    b.dohled = b.nuvnitr > 0 && b.health > hranice_umirani ? 7 : own_sight;
  } else if ((b.nuvnitr > 0 || (kind == b_turret && b.activity != act_build)) &&
             b.health > hranice_umirani) {
    if (b.zbran <= 1 || w == nullptr) {
      b.dohled = 5;
    } else {
      std::int32_t s = w->sight;
      // A weapon sight below -1 is a marker, replaced by the side's radar range. With a radar
      // range of 12 and a turret bonus of 2, a sight of -2 gives 14. A sight of -1 or 0 takes no
      // bonus.
      if (s < -1) s = upgrade(b, upgr_RadarRange);
      if (s > 0) s += turret_sight_bonus[i];
      b.dohled = s;
    }
  } else {
    b.dohled = own_sight;
  }

  // Replaces the sight chosen above for an occupied rampart. It reads the occupants' stored
  // dohled, so they have to be refreshed before the building. Occupants seeing 8 and 11 with a
  // bonus of 2 give an armoury 13.
  if (is_rampart(kind) && b.nuvnitr > 0 && b.health > hranice_umirani) {
    std::int32_t best = 0;
    for (int n = 1; n <= b.nuvnitr && n <= 16; ++n)
      if (const TKQUnit* o = b.uvnitr[n]; o != nullptr && o->FTyp == typ_human && o->dohled > best)
        best = o->dohled;
    const TKQUnit* first = b.uvnitr[1];
    switch (kind) {
      case b_armoury: b.dohled = best + armoury_sight_bonus[i]; break;
      case b_barracks:
      case b_fort: b.dohled = best + barracks_sight_bonus[i]; break;
      // A breastwork goes by its first occupant alone, not the best one; an empty first slot
      // counts as 0.
      default: b.dohled = (first ? first->dohled : 0) + breast_sight_bonus[i]; break;
    }
  }

  renew_inside_flags();

  const std::int32_t base = getBaseWeapon(b.zbran);
  for (int c = 1; c <= 3; ++c) b.utok[c] = get_building_damage(b, c);
  if (is_gun_weapon(base)) multiply_damage(b, upgrade(b, upgr_GunStrength));
  if (is_laser_weapon(base)) multiply_damage(b, upgrade(b, upgr_LaserDamage));
  b.viditelnost = 0;

  if (def != nullptr && def->canattack) {
    b.min_dosah_utoku = b.max_dosah_utoku = b.typ_utoku = 0;
  } else if (gun_site && w != nullptr) {
    b.min_dosah_utoku = range_byte(w->attack.minrange);
    b.max_dosah_utoku = range_byte(weapon_max_range(b, base, w->attack.maxrange, true));
    b.typ_utoku = w->attack.anim_type;
  } else {
    b.min_dosah_utoku = b.max_dosah_utoku = b.typ_utoku = 0;
  }

  if (kind >= 26 && kind <= 30 && b.activity != act_build) b.nfazi = get_building_running_rate(b);
  renew_power(b.base);
  process_special_weapons(b);
  b.level = stored_level;
}

void update_unit_parameters_simple(TKQUnit& unit) {
  switch (unit.FTyp) {
    case typ_human: update_human_parameters(static_cast<TKQHuman&>(unit)); break;
    case typ_vehicle: update_vehicle_parameters(static_cast<TKQVehicle&>(unit)); break;
    case typ_building: update_building_parameters(static_cast<TKQBuilding&>(unit)); break;
    default: break;
  }
}

void update_unit_parameters(TKQUnit& unit) {
  // The person goes first because a rampart's sight is taken from the people inside it. In the
  // other order the host would be computed from the old range.
  update_unit_parameters_simple(unit);
  if (unit.FTyp != typ_human) return;
  TKQUnit* host = static_cast<TKQHuman&>(unit).jeuvnitr;
  if (host == nullptr) return;
  if (foundation::UseEditor) show_editor_warning();
  update_unit_parameters_simple(*host);
}

void follow_own_range(TKQUnit& unit, std::int32_t before) {
  const std::int32_t after = unit.dohled;
  if (after == before || !unit.placed || unit.activity == act_unplaced) return;
  if (const TKQHuman* h = as_human(&unit); h != nullptr && h->jeuvnitr != nullptr) return;
  // A building's body blocks its own line of sight, so its sight is counted
  // with the body off the map, as placing it does.
  const bool lift = unit.FTyp == typ_building;
  if (lift) simulation::remove_unit_correctly(&unit, 0);
  simulation::rozhledni_se_correctly(&unit, 1);
  // The sight call takes no range and works from the record, so dohled holds the old range while
  // that sight is taken back and the new one again afterwards.
  unit.dohled = before;
  simulation::rozhledni_se_correctly(&unit, 0);
  unit.dohled = after;
  if (lift) simulation::place_unit_correctly(&unit, 0);
}

void Update_units_parameters(bool Humans, bool Vehicles, bool Buildings, std::int32_t Side) {
  // Just the outermost call closes the batch; a nested one leaves its marks for that call to
  // settle.
  const bool outer = !batch_refresh;
  batch_refresh = true;
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    TKQUnit* unit = jednotky[n];
    if (unit == nullptr) continue;
    const bool selected = (unit->FTyp == typ_human && Humans) ||
                          (unit->FTyp == typ_vehicle && Vehicles) ||
                          (unit->FTyp == typ_building && Buildings);
    if (!selected || (Side != -1 && Side != unit->strana)) continue;
    // Saved before the refresh overwrites it, since follow_own_range needs the old range to take
    // its sight back.
    const std::int32_t range = unit->dohled;
    update_unit_parameters_simple(*unit);
    follow_own_range(*unit, range);
  }
  if (outer) end_batch();
}

namespace {

void renew_inside_flag(TKQUnit* unit) {
  if (unit == nullptr || unit->FTyp != typ_human || !unit->placed) return;
  auto* human = static_cast<TKQHuman*>(unit);
  std::uint8_t seen = 0;
  const TKQUnit* host = human->jeuvnitr;
  if (host != nullptr && host->FTyp == typ_building) {
    const std::int32_t kind = kind_of(*static_cast<const TKQBuilding*>(host));
    if (kind == b_breastwork)
      seen = 1;
    else if (kind == b_armoury || kind == b_barracks || kind == b_fort)
      seen = 2;
  }
  // Written only when it changes: most records stay clean.
  if (human->jeuvnitrvidet != seen) human->jeuvnitrvidet = seen;
}

// Set by renew_inside_flags: a renewal of the rampart flags is due.
bool inside_flags_stale = false;

}  // namespace

void renew_inside_flags() {
  if (!loading) inside_flags_stale = true;
}

void renew_stale_inside_flags() {
  if (inside_flags_stale) update_jeuvnitrvidet();
}

void update_jeuvnitrvidet() {
  // Returns before the stale mark is cleared, so a renewal already due stays due until loading has
  // ended.
  if (loading) return;
  inside_flags_stale = false;
  // Only people inside a unit, or just out of one, can have a flag to change;
  // each renewal writes its own person's flag alone.
  for (TKQUnit* h : people_inside()) renew_inside_flag(h);
  // Pruned after the loop, so that someone who has just left a rampart still gets the flag set
  // back to 0.
  prune_people_inside();
}

namespace {

template <typename F>
void for_each_remote_vehicle(const TKQHuman& h, F&& f) {
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    TKQUnit* unit = jednotky[n];
    if (unit == nullptr || unit->FTyp != typ_vehicle || !unit->placed) continue;
    auto* v = static_cast<TKQVehicle*>(unit);
    // The driver is tested before f runs, so f may clear Remote_driver on the vehicle it is given.
    if (v->Remote_driver == &h) f(*v);
  }
}

}  // namespace

bool UpdateRemoteCount(TKQHuman& h) {
  const std::uint8_t old_count = h.RemoteCount;
  bool result = false;
  if (Unit_can_control_remote_vehicle(h)) {
    std::int32_t count = 0;
    for_each_remote_vehicle(h, [&](TKQVehicle&) { ++count; });
    // Capped because the count is a byte: 256 vehicles would wrap to 0, which the loop below takes
    // as a reason to let them all go.
    h.RemoteCount = static_cast<std::uint8_t>(count > 255 ? 255 : count);
    result = true;
  } else {
    h.RemoteCount = 0;
  }
  // An old count above 0 must still go through the loop. If a person driving two vehicles loses
  // the ability, the count falls to 0, and both are released and refreshed.
  if (h.RemoteCount == 0 && old_count == 0) return result;
  // Each vehicle stays on the map; its sight follows the range it gets.
  for_each_remote_vehicle(h, [&](TKQVehicle& v) {
    const std::int32_t range = v.dohled;
    // Cleared before the refresh, so the vehicle's new stats are worked out without the driver.
    if (h.RemoteCount == 0) v.Remote_driver = nullptr;
    update_vehicle_parameters(v);
    follow_own_range(v, range);
  });
  return result;
}

void UpdateRemoteVehicles(TKQHuman& h) {
  for_each_remote_vehicle(h, [](TKQVehicle& v) {
    const std::int32_t range = v.dohled;
    update_vehicle_parameters(v);
    follow_own_range(v, range);
  });
}

void update_all() {
  const bool was_loading = loading;
  // update_jeuvnitrvidet does nothing while loading is set, so the flag is lowered for these steps
  // and then given back its earlier value.
  loading = false;
  zarad_volne_budovy();
  update_extensions(0);
  resolve_power(0);
  update_jeuvnitrvidet();
  simulation::reset_LOS();
  loading = was_loading;
  info_zmeneno = true;
  jednotky_zmeneny = true;
}

namespace {

TKQHuman* attack_changer(TKQUnit& unit, std::int32_t n, const char* who) {
  ZARN_ASSERT(unit.FTyp == typ_human, who);
  if (unit.FTyp != typ_human) return nullptr;
  auto& h = static_cast<TKQHuman&>(unit);
  const tdefclass* cls = class_of(h);
  // Choosing the attack already active is refused too, so repeating the order does not restart a
  // reload or a shot in progress.
  if (n <= 0 || cls == nullptr || n > cls->attacks || n == h.AktivniUtok) return nullptr;
  return &h;
}

}  // namespace

void ChangeActiveAttack(TKQUnit& unit, std::int32_t n) {
  TKQHuman* h = attack_changer(unit, n, "ChangeActiveAttack");
  if (h == nullptr) return;
  h->AktivniUtok = n;
  h->nabijeni = h->strileni = 0;
  h->faze_strelby = 0;
  const bool on_map = h->placed && h->jeuvnitr == nullptr;
  // Removed while dohled still holds the old range, so the sight taken away matches the sight
  // given. The person is placed again with the refreshed range. Someone inside a unit is not on
  // the map and skips both steps.
  if (on_map) simulation::remove_unit(h, kSight);
  update_human_parameters(*h);
  if (on_map) simulation::place_unit(h, kSight);
}

void ChangeActiveAttackLite(TKQUnit& unit, std::int32_t n) {
  TKQHuman* h = attack_changer(unit, n, "ChangeActiveAttackLite");
  if (h == nullptr) return;
  h->AktivniUtok = n;
  update_human_parameters(*h);
}

}  // namespace world
