/*
 * Computes the current speed, defence, sight, damage, efficiency and work rates of people,
 * vehicles and buildings. A typical value starts as a basic number from the class, chassis, weapon
 * or building rules, is scaled by the upgrades of the unit's side, and then by a skill factor read
 * through skilltab. The steps round or truncate separately, so their order affects the result.
 * Values are worked out afresh on each call; the only state kept here is the skill table, filled
 * on first use. Many lookups answer a bad index with a default record, a null pointer or zero, so
 * the formulas above them need few checks of their own.
 */
#include "world/uparams.h"

#include <array>
#include <initializer_list>

#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/ucargo.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/upredicates.h"

namespace world {

namespace {

// Base coefficient of each skill table, indexed by table number. Entry 0 is a placeholder, because
// init_skilltabs starts at table 1.
constexpr std::array<double, 7> skillcoefs = {0.0, 1.02, 1.04, 1.06, 1.08, 1.10, 1.12};
// Levels run from -10 to 50, both included, which makes 61 columns.
constexpr int nlevels = maxskill - maxskillpenalty + 1;
// Row 0 is never filled and stays at 0.0, so a factor taken from table 0 turns a product into 0
// instead of leaving it unchanged.
std::array<std::array<double, nlevels>, maxskilltab + 1> skilltabs{};
bool skilltabs_ready = false;


std::int32_t clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// A 64-bit product truncated to 32 bits, as the rules' 32-bit arithmetic wraps.
std::int32_t wrap32(std::int64_t v) {
  // Going through unsigned types keeps the low 32 bits: 3000000000 comes out as -1294967296.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// value * percent / 100, the fraction dropped towards zero.
std::int32_t percent(std::int32_t value, std::int32_t pct) {
  // The product is formed in 64 bits, so a large value cannot overflow before the division. With
  // value 15 and pct 110 the steps are 1650 / 100 = 16.
  return wrap32(static_cast<std::int64_t>(value) * pct / 100);
}

std::int32_t round32(double v) { return wrap32(round_half_even(v)); }

// Class record of a person. A class number outside 1..99 gives a default record with static
// lifetime, so the returned reference stays valid and callers need no null check.
const tdefclass& class_of(const TKQHuman& h) {
  static const tdefclass none{};
  if (h.povolani < 1 || h.povolani > 99) return none;
  return defhumans.classes[h.povolani];
}

// Attack record the person is using now, one of three counted from 1. It builds on class_of, so a
// bad class number ends in the default class's attacks and a bad attack number in the default
// attack.
const tdefattack& active_attack(const TKQHuman& h) {
  static const tdefattack none{};
  if (h.AktivniUtok < 1 || h.AktivniUtok > 3) return none;
  return class_of(h).attack[h.AktivniUtok];
}

std::int32_t upgrade(const TKQUnit& u, std::int32_t n) { return get_upgrade_value(n, u.strana); }

// Shared formula of the work rates: the base amount times the building-table factor at the
// person's skill. The skill comes from get_human_skill, so it is already doubled for the matching
// class.
std::int32_t rate(const TKQHuman& h, std::int32_t skill, std::int32_t base) {
  return round32(skilltab(skilltabhumanbuilding, get_human_skill(h, skill)) * base);
}

}  // namespace

// Fills rows 1 to maxskilltab for the whole level range. The column is the level minus
// maxskillpenalty, so level -10 lands in column 0, level 0 in column 10 and level 50 in column 60.
void init_skilltabs() {
  for (int t = 1; t <= maxskilltab; ++t)
    for (int s = maxskillpenalty; s <= maxskill; ++s)
      skilltabs[t][s - maxskillpenalty] = mocnina(skillcoefs[t], s);
  // Set after the loops, so the flag stands for a completely filled table.
  skilltabs_ready = true;
}

double skilltab(std::int32_t t, std::int32_t s) {
  // The first lookup builds the table, so callers need not run init_skilltabs beforehand.
  if (!skilltabs_ready) init_skilltabs();
  // Clamping comes before the shift to a column: level 64 reads column 60, and level -25 reads
  // column 0 instead of a negative index.
  return skilltabs[clamp(t, 0, maxskilltab)][clamp(s, maxskillpenalty, maxskill) - maxskillpenalty];
}

// Effective level of one of the four skills, numbered from 1; other numbers give 0. The skill that
// equals the class type counts double, so a stored 7 becomes 14. The result is not capped here;
// skilltab does that.
std::int32_t get_human_skill(const TKQHuman& h, std::int32_t skill) {
  if (skill < 1 || skill > 4) return 0;
  std::int32_t v = h.skills[skill];
  if (skill == class_of(h).class_type) v *= 2;
  return v;
}

std::int32_t get_custom_rate(std::int32_t base, std::int32_t table, std::int32_t skill) {
  return round32(base * skilltab(table, skill));
}

// ---- Humans -------------------------------------------------------------------

std::int32_t get_basic_human_speed(const TKQHuman& h) { return h.attr[2]; }
std::int32_t get_human_speed_bonus(const TKQHuman& h) { return class_of(h).speed_bonus; }
// The class bonus may be negative, so the sum is held at 1 or more: 3 with a bonus of -5 gives 1,
// not -2.
std::int32_t get_human_speed(const TKQHuman& h) {
  std::int32_t s = get_basic_human_speed(h) + get_human_speed_bonus(h);
  return s < 1 ? 1 : s;
}

std::int32_t get_basic_human_defend(const TKQHuman& h) {
  // The side number is tested first, so side_has_tech is asked only about sides 1 to 8. The
  // upgrade applies only when the side has the technology and the person is of the Arabian nation.
  if (h.strana >= 1 && h.strana <= 8 && side_has_tech(h.strana, tech_StimDrugs) && h.narod == nation_arabian)
    return percent(h.attr[1], upgrade(h, upgr_StimDrugs));
  return h.attr[1];
}

std::int32_t get_human_armor_bonus(const TKQHuman& h) { return class_of(h).armor_bonus; }

std::int32_t get_human_defend_bonus(const TKQHuman& h) {
  std::int32_t sum = 0;
  // The bound is held to 4 because get_human_skill answers only for skills 1 to 4.
  for (std::int32_t s = 1; s <= clamp(nskills, 0, 4); ++s) sum += get_human_skill(h, s);
  return sum;
}

std::int32_t get_human_defend_without_armor(const TKQHuman& h) {
  std::int32_t bonus = get_human_defend_bonus(h);
  // Four skills of 10 with one doubled add up to exactly 50; anything above that brings no further
  // defence.
  if (bonus > maxskill) bonus = maxskill;
  return round32(get_basic_human_defend(h) * skilltab(skilltabhumandefend, bonus));
}

// Armour is added after the skill factor, so skills do not multiply it.
std::int32_t get_human_defend(const TKQHuman& h) {
  return wrap32(static_cast<std::int64_t>(get_human_defend_without_armor(h)) + get_human_armor_bonus(h));
}

// Sight range, or -1 for a person who sees nothing: one asleep, or one whose health is at or below
// hranice_umirani without being stimulated. Otherwise the side's sight upgrade, the class bonus
// and any weapon-type bonus are added up.
std::int32_t get_human_sight(const TKQHuman& h) {
  if (h.Slept > 0) return -1;
  if (h.health <= hranice_umirani && !Unit_is_Stimulated(&h)) return -1;
  std::int32_t s = upgrade(h, upgr_HumanSight) + class_of(h).sight_bonus;
  if (h.typ_utoku == typutoku_puska || h.typ_utoku == typutoku_puskalaser)
    s += upgrade(h, upgr_SniperRangeSight);
  else if (h.typ_utoku == typutoku_bazuka)
    s += upgrade(h, upgr_BazookerRangeSight);
  return s;
}

std::int32_t get_basic_human_damage(const TKQHuman& h, std::int32_t c) {
  if (c < 1 || c > 3) return 0;
  return active_attack(h).damage[c];
}

std::int32_t get_human_damage(const TKQHuman& h, std::int32_t c) {
  return round32(get_basic_human_damage(h, c) * skilltab(skilltabhumanattack, get_human_skill(h, 1)));
}

// Same basic damage and table as get_human_damage, but scaled by skill 2 instead of skill 1.
std::int32_t get_human_dismantle_damage(const TKQHuman& h, std::int32_t c) {
  return round32(get_basic_human_damage(h, c) * skilltab(skilltabhumanattack, get_human_skill(h, 2)));
}

std::int32_t get_basic_human_efficiency(const TKQHuman& h, std::int32_t c) {
  if (c < 1 || c > 3) return 0;
  return active_attack(h).efficiency[c];
}

std::int32_t get_human_efficiency(const TKQHuman& h, std::int32_t c) {
  std::int32_t e = get_basic_human_efficiency(h, c);
  // Only categories 2 and 3 take this upgrade. It truncates before the skill factor is applied, so
  // swapping the two steps could change the result by rounding.
  if (c == 2 || c == 3) e = percent(e, upgrade(h, upgr_HandWeaponStrengthVsArmor));
  return round32(skilltab(skilltabhumanattack, get_human_skill(h, 1)) * e);
}

// The six rates below differ only in skill and base. Healing and research use skill 4; repairing,
// behemoth building and constructing use skill 3; ordinary building uses skill 2.
std::int32_t get_human_healing_rate(const TKQHuman& h) { return rate(h, 4, zaklad_leceni); }
std::int32_t get_human_repairing_rate(const TKQHuman& h) { return rate(h, 3, zaklad_opravovani); }
std::int32_t get_human_building_rate(const TKQHuman& h) { return rate(h, 2, zaklad_staveni); }
std::int32_t get_human_building_behemoth_rate(const TKQHuman& h) { return rate(h, 3, zaklad_staveni); }
std::int32_t get_human_research_rate(const TKQHuman& h) { return rate(h, 4, zaklad_zkoumani); }
std::int32_t get_human_construct_rate(const TKQHuman& h) { return rate(h, 3, zaklad_konstrukce); }

// Reads the stored skill directly, so the class doubling of get_human_skill does not apply here.
double get_human_skill_tame(const TKQHuman& h) { return skilltab(skilltabhumantame, h.skills[4]); }

void get_mine_damage(const TKQUnit* unit, tdamage& out) {
  double factor = 1.0;
  // The factor comes from the defence table, not the attack table, at skill 1. A unit that is not
  // a person keeps the factor 1.0.
  if (const TKQHuman* h = as_human(unit))
    factor = skilltab(skilltabhumandefend, get_human_skill(*h, 1));
  // Categories count from 1; element 0 of the output is left untouched.
  for (int i = 1; i <= 3; ++i) out[i] = round32(Mine_Damage[i] * factor);
}

// Estimate for a class and a combat skill without needing a unit. It adds the three efficiencies
// of the class's first attack, whichever attack a real person would have active, and scales them
// at twice the given skill. The kamikaze apeman counts half, with the fraction dropped.
std::int32_t get_h_eff_extra(std::int8_t cls, std::int8_t combat_skill) {
  if (cls < 1) return 0;
  const tdefattack& a = defhumans.classes[cls].attack[1];
  std::int64_t e = static_cast<std::int64_t>(a.efficiency[1]) + a.efficiency[2] + a.efficiency[3];
  std::int32_t r = round32(static_cast<double>(wrap32(e)) * skilltab(skilltabhumanattack, 2 * combat_skill));
  if (cls == class_apeman_kamikaze) r /= 2;
  return r;
}

// ---- Vehicles --------------------------------------------------------------------

namespace {

const TKQHuman* driver_of(const TKQVehicle& v) { return as_human(v.driver); }

// As class_of does for people, an unknown chassis number gives a static default record instead of
// a null pointer.
const tdefchassis& chassis_of(const TKQVehicle& v) {
  static const tdefchassis none{};
  if (v.podvozek < 1 || v.podvozek > maxchassis) return none;
  return defvehicles.chassis[v.podvozek];
}

// Whether the controller applies the driver's skill factor.
bool skilled_control(const TKQVehicle& v) {
  // Human and remote control count only while someone is actually in control; computer and apeman
  // control need nobody. A desert rider falls under the default, since ridden animals go through
  // animal_level.
  switch (v.controler) {
    case controler_human: return v.driver != nullptr;
    case controler_radar: return v.Remote_driver != nullptr;
    case controler_computer:
    case controler_apeman: return true;
    default: return false;
  }
}

bool special_movement(const TKQVehicle& v) {
  return v.typ_pohybu == pohyb_specialni_kola || v.typ_pohybu == pohyb_specialni_pasy ||
         v.typ_pohybu == movement_Behemoth2;
}

// The animal's factor from table t: the rules' IQ for a computer, the rider's
// science skill when ridden; 0 (unchanged) otherwise.
bool animal_level(const TKQVehicle& v, std::int32_t& level) {
  // The level is written only when the function returns true, so callers must test the result
  // before using it.
  if (v.controler == controler_computer) {
    level = Animal_IQ;
    return true;
  }
  const TKQHuman* rider = driver_of(v);
  if (v.controler == controler_desertrider && rider) {
    level = get_human_skill(*rider, 4);
    return true;
  }
  return false;
}

}  // namespace

// Level to look up in the skill tables for whoever controls the vehicle. People use skill 3,
// desert riders skill 4, and computers and apemen a level from the side's upgrades. The result may
// be negative under remote control, which skilltab accepts down to -10.
std::int32_t driver_skill(const TKQVehicle& v) {
  switch (v.controler) {
    case controler_human: {
      const TKQHuman* d = driver_of(v);
      return d ? get_human_skill(*d, 3) : 0;
    }
    case controler_radar: {
      const TKQHuman* r = v.Remote_driver;
      if (!r) return 0;
      // The penalty constant is -2, so subtracting it once cancels the cost of the first vehicle.
      // With skill 10 and an upgrade value of 0, a driver with RemoteCount 1 has level 10, and
      // with RemoteCount 3 level 10 + 2 - 6 = 6.
      return upgrade(v, upgr_RemoteControlSkill) + get_human_skill(*r, 3) - RemotePenaltyPerVehicle +
             RemotePenaltyPerVehicle * r->RemoteCount;
    }
    case controler_computer: return upgrade(v, upgr_AIskill);
    case controler_desertrider: {
      const TKQHuman* d = driver_of(v);
      return d ? get_human_skill(*d, 4) : 0;
    }
    case controler_apeman: return upgrade(v, upgr_ApemanDriverSkill);
    default: return 0;
  }
}

std::int32_t get_basic_vehicle_speed(const TKQVehicle& v) { return chassis_of(v).speed; }

// A combined vehicle applies its engine upgrade, then the driver's factor, then the
// special-movement upgrade, each step rounding or truncating on its own. Vehicle types without a
// branch keep the chassis speed.
std::int32_t get_vehicle_speed(const TKQVehicle& v) {
  std::int32_t s = get_basic_vehicle_speed(v);
  if (v.typ_vozidla == typvozidla_kombinovane) {
    if (v.motor == motor_spalovaci) s = percent(s, upgrade(v, upgr_OilEngineSpeed));
    else if (v.motor == motor_solarni) s = percent(s, upgrade(v, upgr_SolarEngineSpeed));
    else if (v.motor == motor_veverovy) s = percent(s, upgrade(v, upgr_VeverovoEngineSpeed));
    if (skilled_control(v)) s = round32(s * skilltab(skilltabspeed, driver_skill(v)));
    if (special_movement(v)) s = percent(s, upgrade(v, upgr_MorphlingSpeed));
  } else if (v.typ_vozidla == typvozidla_behemoth) {
    // A behemoth takes this engine upgrade whatever its motor field says, and no driver factor.
    s = percent(s, upgrade(v, upgr_VeverovoEngineSpeed));
  } else if (v.typ_vozidla == typvozidla_zvire) {
    std::int32_t level = 0;
    if (animal_level(v, level)) s = round32(s * skilltab(skilltabspeed, level));
  }
  return s;
}

std::int32_t get_basic_vehicle_defend(const TKQVehicle& v) { return chassis_of(v).defend; }

std::int32_t get_vehicle_defend(const TKQVehicle& v) {
  std::int32_t d = get_basic_vehicle_defend(v);
  if (v.typ_vozidla == typvozidla_kombinovane) {
    if (v.typ_pohybu == movement_HalfTracked || special_movement(v))
      d = percent(d, upgrade(v, upgr_AdvancedChassisArmor));
    // A human-controlled vehicle with an empty seat has half its defence, after the chassis
    // upgrade: 25 at 120 percent is 30, then 15. A remote vehicle without a driver is not halved;
    // it merely lacks the skill factor.
    if (v.controler == controler_human && v.driver == nullptr) d /= 2;
    else if (skilled_control(v)) d = round32(d * skilltab(skilltabdefend, driver_skill(v)));
  } else if (v.typ_vozidla == typvozidla_behemoth) {
    // The level comes from the side's AI upgrade and does not depend on the controller.
    d = round32(d * skilltab(skilltabdefend, upgrade(v, upgr_AIskill)));
  } else if (v.typ_vozidla == typvozidla_zvire) {
    std::int32_t level = 0;
    if (animal_level(v, level)) d = round32(d * skilltab(skilltabdefend, level));
  }
  return d;
}

// Uses the same table as people who build, with the crane's own base of 30 and the level of
// whoever controls the vehicle.
std::int32_t get_crane_building_rate(const TKQVehicle& v) {
  return round32(skilltab(skilltabhumanbuilding, driver_skill(v)) * zaklad_staveni_jerab);
}

bool is_gun_weapon(std::int32_t base) {
  switch (base) {
    case 3: case 5: case 6: case 23: case 27: case 44: case 46: return true;
    default: return false;
  }
}

bool is_laser_weapon(std::int32_t base) { return base == 9 || base == 10; }

namespace {

// Weapons count from 1, so 0 means no weapon. That and numbers above maxweapons give nullptr,
// which callers must test.
const tdefweapon* weapon_of(std::int32_t zbran) {
  if (zbran < 1 || zbran > maxweapons) return nullptr;
  return &defvehicles.weapons[zbran];
}

// Also gives nullptr for a weapon that exists but cannot attack, so its damage and efficiency read
// as 0.
const tdefweapon* attacking_weapon(std::int32_t zbran) {
  const tdefweapon* w = weapon_of(zbran);
  return w && w->canattack ? w : nullptr;
}

bool in_group(std::int32_t base, std::initializer_list<std::int32_t> group) {
  for (std::int32_t g : group)
    if (g == base) return true;
  return false;
}

// The weapon's upgrade bonus in percent (see weapon_upgrade_bonus).
std::int64_t weapon_bonus(const TKQUnit& u, std::int32_t zbran) {
  const tdefweapon* w = weapon_of(zbran);
  std::int64_t p = 0;
  if (w) {
    const std::int64_t a = w->attack.aiming_time, f = w->attack.firing_time;
    const std::int32_t base = getBaseWeapon(zbran);
    // Both formulas divide by the total of aiming and firing time, so a weapon with neither skips
    // them.
    if (a + f != 0) {
      // Heavy guns gain by the share of the cycle saved. With aiming 40, firing 60 and an upgrade
      // value of 80, the new cycle is 32 + 60 = 92 of 100, a bonus of 8. The machine-gun branch
      // instead scales the firing part upwards: aiming 20, firing 30 and a value of 120 give 56 *
      // 100 / 50 - 100 = 12.
      if (in_group(base, {6, 46}))
        p = 100 - (a * upgrade(u, upgr_HeavyGunAimingTime) / 100 + f) * 100 / (a + f);
      else if (in_group(base, {2, 24, 42}))
        p = (f * upgrade(u, upgr_MachineGunFireRate) / 100 + a) * 100 / (a + f) - 100;
    }
    // Bases 6 and 46 are guns as well as heavy guns, so they collect both bonuses: 8 from aiming
    // and 10 from a strength value of 110 make 18. The machine-gun bases are in neither group
    // here.
    if (is_gun_weapon(base)) p += upgrade(u, upgr_GunStrength) - 100;
    else if (is_laser_weapon(base)) p += upgrade(u, upgr_LaserDamage) - 100;
  }
  return p;
}

// Steps a to f of the efficiency: weapon bonuses, the behemoth's firepower
// replacing them, then the controller's skill for efficiencies up to 700.
std::int32_t weapon_efficiency(const TKQUnit& u, std::int32_t zbran, std::int32_t r, bool behemoth,
                               std::int32_t skill) {
  std::int64_t p = weapon_bonus(u, zbran);
  // This is an assignment, not an addition: a behemoth drops the weapon bonuses worked out above.
  if (behemoth) p = upgrade(u, upgr_BehemothFirepower) - 100;
  // The skill factor becomes percentage points added to the upgrades, not multiplied with them.
  // For r = 200, a bonus of 18 and a factor of 1.25, p is 18 + 25 = 43 and the result is 200 * 143
  // / 100 = 286. Above 700 the skill adds nothing.
  if (r > 0 && r <= 700) p += round_half_even((skilltab(skilltabattack, skill) - 1) * 100);
  return wrap32(static_cast<std::int64_t>(r) * (p + 100) / 100);
}

}  // namespace

// Sight range, or -1 when the vehicle sees nothing: health at or below hranice_umirani, no driver
// under human control, a remote vehicle that cannot be active, or a ridden animal without its
// rider.
std::int32_t get_vehicle_sight(const TKQVehicle& v) {
  const tdefweapon* w = v.zbran > 1 ? weapon_of(v.zbran) : nullptr;
  // Vehicles without a known weapon above number 1 see 9.
  std::int32_t s = w ? w->sight : 9;
  // A table value below -1 is a marker, not a range, and is replaced by the side's radar upgrade.
  // A value of exactly -1 is kept.
  if (s < -1) s = upgrade(v, upgr_RadarRange);
  if (v.health <= hranice_umirani) return -1;
  if (v.typ_vozidla == typvozidla_kombinovane) {
    switch (v.controler) {
      case controler_human:
        if (!v.driver) return -1;
        return s;
      case controler_radar:
        if (!Remote_wehicle_can_be_active(v)) return -1;
        return s + upgrade(v, upgr_RemoteControlSight) * Sign(s);
      case controler_computer: return s + upgrade(v, upgr_ComputerVehicleSight) * Sign(s);
      default: return s;
    }
  }
  if (v.typ_vozidla == typvozidla_zvire && v.controler == controler_desertrider && !v.driver) return -1;
  return s;
}

std::int32_t get_basic_vehicle_damage(const TKQVehicle& v, std::int32_t c) {
  const tdefweapon* w = attacking_weapon(v.zbran);
  if (!w || c < 1 || c > 3) return 0;
  return w->attack.damage[c];
}

// Human control without a driver means no damage at all. Other combined vehicles lacking skilled
// control, animals without a level and the remaining vehicle types deal the weapon's basic damage.
std::int32_t get_vehicle_damage(const TKQVehicle& v, std::int32_t c) {
  const std::int32_t basic = get_basic_vehicle_damage(v, c);
  if (v.typ_vozidla == typvozidla_kombinovane) {
    if (v.controler == controler_human && !v.driver) return 0;
    if (skilled_control(v)) return round32(basic * skilltab(skilltabattack, driver_skill(v)));
    return basic;
  }
  if (v.typ_vozidla == typvozidla_zvire) {
    std::int32_t level = 0;
    if (animal_level(v, level)) return round32(basic * skilltab(skilltabattack, level));
  }
  return basic;
}

std::int32_t get_basic_vehicle_efficiency(const TKQVehicle& v, std::int32_t c) {
  const tdefweapon* w = attacking_weapon(v.zbran);
  if (!w || c < 1 || c > 3) return 0;
  return w->attack.efficiency[c];
}

std::int32_t weapon_upgrade_bonus(const TKQUnit& u, std::int32_t zbran) {
  return wrap32(weapon_bonus(u, zbran));
}

std::int32_t get_vehicle_efficiency(const TKQVehicle& v, std::int32_t c) {
  return weapon_efficiency(v, v.zbran, get_basic_vehicle_efficiency(v, c),
                           v.typ_vozidla == typvozidla_behemoth, driver_skill(v));
}

// ---- Buildings -------------------------------------------------------------------

namespace {

constexpr std::int32_t bud_ppoil = 26, bud_ppdodireza = 28;

// Rules entry for the building's type, or nullptr when the number lies beyond the table. Type
// numbers index it from 0.
const tdefbuilding* type_of(const TKQBuilding& b) {
  if (b.druh >= defbuildings.buildings.size()) return nullptr;
  return &defbuildings.buildings[b.druh];
}

std::int32_t kind_of(const TKQBuilding& b) { return type_of(b) ? type_of(b)->kind : -1; }

// Occupants are stored from index 1, and slot 1 is read only while the count is not zero. The
// result can also be null if that occupant is not a person.
const TKQHuman* first_occupant(const TKQBuilding& b) {
  if (b.nuvnitr == 0) return nullptr;
  return as_human(b.uvnitr[1]);
}

// A percentage division that guards a zero divisor (0 then).
std::int32_t rate_of(std::int32_t rate, std::int64_t base, std::int32_t divisor) {
  // The upgrade value is the divisor, so a higher one shortens the period: a rate of 100 with base
  // 100 and divisor 120 gives 83.
  if (divisor == 0) return 0;
  return round32(static_cast<double>(rate) * static_cast<double>(base) / divisor);
}

}  // namespace

std::int32_t get_basic_building_defend(const TKQBuilding& b) {
  return type_of(b) ? type_of(b)->defend : 0;
}

std::int32_t get_building_defend(const TKQBuilding& b) {
  const std::int32_t k = kind_of(b);
  // These four kinds look up their own table number. Both table constants are 4, so the choice
  // changes the result only if one of them is altered.
  const bool rampart = k == b_armoury || k == b_barracks || k == b_breastwork || k == b_fort;
  return round32(get_basic_building_defend(b) *
                 skilltab(rampart ? skilltabrampartsdefend : skilltabbuildingdefend, b.level));
}

std::int32_t occ_skill(const TKQBuilding& b) {
  const std::int32_t k = kind_of(b);
  if (k == b_bunker) {
    const TKQHuman* h = first_occupant(b);
    return h ? get_human_skill(*h, 1) : 0;
  }
  if (k == b_turret) return upgrade(b, upgr_AIskill);
  return 0;
}

std::int32_t get_basic_building_damage(const TKQBuilding& b, std::int32_t c) {
  const tdefweapon* w = attacking_weapon(b.zbran);
  if (!w || c < 1 || c > 3) return 0;
  return w->attack.damage[c];
}

// Only bunkers and turrets deal damage; other kinds give 0 even with a weapon set. An empty bunker
// gives 0 too, while one whose first occupant is not a person fires at skill level 0.
std::int32_t get_building_damage(const TKQBuilding& b, std::int32_t c) {
  const std::int32_t k = kind_of(b);
  if ((k != b_bunker && k != b_turret) || b.zbran == 0) return 0;
  const std::int32_t basic = get_basic_building_damage(b, c);
  if (k == b_bunker) {
    const TKQHuman* h = first_occupant(b);
    if (b.nuvnitr == 0) return 0;
    return round32(basic * skilltab(skilltabattack, h ? get_human_skill(*h, 1) : 0));
  }
  return round32(skilltab(skilltabattack, upgrade(b, upgr_AIskill)) * basic);
}

std::int32_t get_basic_building_efficiency(const TKQBuilding& b, std::int32_t c) {
  const tdefweapon* w = attacking_weapon(b.zbran);
  if (!w || c < 1 || c > 3) return 0;
  return w->attack.efficiency[c];
}

// Unlike damage, this checks neither the kind nor the occupants: an empty bunker still has its
// weapon's efficiency, worked out with skill level 0.
std::int32_t get_building_efficiency(const TKQBuilding& b, std::int32_t c) {
  return weapon_efficiency(b, b.zbran, get_basic_building_efficiency(b, c), false, occ_skill(b));
}

std::int32_t get_building_running_rate(const TKQBuilding& b) {
  const std::int32_t k = kind_of(b);
  // The plant kinds are consecutive numbers, so one range test covers them. Their period is
  // measured against the first value of the consumption upgrade, while the mines below use a base
  // of 100.
  if (k >= bud_ppoil && k <= bud_ppdodireza)
    return rate_of(oil_consume_rate, defupgrades[upgr_OilEngineConsumption].values[0],
                   upgrade(b, upgr_OilEngineConsumption));
  if (k == b_oil_mine) return rate_of(oil_mining_rate, 100, upgrade(b, upgr_OilMiningSpeed));
  if (k == b_dodireza_mine) return rate_of(vev_mining_rate, 100, upgrade(b, upgr_VeverovoMiningSpeed));
  return 0;
}

namespace {

// Total of the three category efficiencies, or 0 for a weapon that is absent or cannot attack.
std::int32_t efficiency_sum(std::int32_t zbran) {
  const tdefweapon* w = attacking_weapon(zbran);
  if (!w) return 0;
  const auto& e = w->attack.efficiency;
  return wrap32(static_cast<std::int64_t>(e[1]) + e[2] + e[3]);
}

}  // namespace

std::int32_t get_v_eff_extra(const TKQVehicle& v) {
  std::int32_t e = efficiency_sum(v.zbran);
  if (e > 0) {
    // A sum of 2100 or more is quartered and gets no skill factor: 2400 counts as 600. Smaller
    // sums are scaled by skill only under computer or apeman control; under other controllers the
    // plain sum stands.
    if (e >= 2100) {
      e /= 4;
    } else if (v.controler == controler_computer || v.controler == controler_apeman) {
      e = round32(skilltab(skilltabattack, driver_skill(v)) * e);
      if (v.zbran == 29) e /= 2;
    }
  }
  // This halving comes on top of the steps above.
  if (v.zbran == 10) e /= 2;
  return e;
}

// The same scheme for buildings: only a turret's sum takes a skill factor, so a bunker counts the
// same whoever is inside.
std::int32_t get_b_eff_extra(const TKQBuilding& b) {
  std::int32_t e = efficiency_sum(b.zbran);
  if (e > 0) {
    if (e >= 2100) e /= 4;
    else if (kind_of(b) == b_turret) e = round32(skilltab(skilltabattack, occ_skill(b)) * e);
  }
  if (getBaseWeapon(b.zbran) == 10) e /= 2;
  return e;
}

}  // namespace world
