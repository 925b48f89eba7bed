/*
 * Reads controls, engines and weapons into defvehicles and answers questions from those tables.
 * The three readers share one pattern: an entry keyword selects a record and resets part of it,
 * later keywords fill it, and a word the reader does not handle itself is offered to
 * read_part_cost_keyword. je_mozne_tohle_vozidlo compares the stored weights and nations, so the
 * tables must be filled before it is asked. GetZBran maps a unit to its weapon number, which
 * GetPayloadOverride uses to find the weapon record.
 */
#include "world/ugameinit_weapons.h"

#include <algorithm>
#include <string>

#include "world/udatstr_units.h"
#include "world/ugameinit_people.h"
#include "world/upredicates.h"

namespace world {

void read_chassiscombinations(parray<bool, 1, 100>& chassis, std::string_view section) {
  std::string w = read_word();
  // Clears the former combination, so a new word replaces it whole; positions past the end of a
  // short word stay false.
  chassis.fill(false);
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] != '+') continue;
    // Characters count from 0 but chassis from 1, so the '+' at index 3 stands for chassis 4. A
    // word longer than 100 characters passes as long as its tail holds no '+'.
    std::int64_t pos = static_cast<std::int64_t>(i) + 1;
    if (pos > maxchassis) range_error(pos, 1, maxchassis, "CHASSIS", section);
    chassis[pos] = true;
  }
}

void read_defvehicles_controls() {
  constexpr const char* S = "VEHICLES CONTROLS";
  ncontrols = 0;
  std::int32_t cur = 1;
  for (;;) {
    std::string w = read_word();
    tdefcontrol& c = defvehicles.controls[cur];
    if (w == "CONTROLS_LABEL") {
      defvehicles.CONTROL_LABEL = read_word();
    } else if (w == "CONTROL_TYPE") {
      // The range check comes before cur is used as an index. ncontrols keeps the highest number
      // seen, so reading entry 5 and then entry 2 leaves it at 5.
      cur = read_int_in(1, maxcontrols, w, S);
      ncontrols = std::max(ncontrols, cur);
      // A fresh reference is needed because c still refers to the entry selected before. Time,
      // weight limits and the chassis combination are not reset and keep their earlier values.
      tdefcontrol& n = defvehicles.controls[cur];
      n.name.clear();
      n.symbol.clear();
      n.produced_in = -1;
      n.tech = 0;
      n.material.fill(0);
    } else if (w == "NAME") {
      c.name = read_word();
    } else if (w == "SYMBOL") {
      c.symbol = read_word();
    } else if (w == "CHASSIS") {
      read_chassiscombinations(c.chassis, S);
    } else if (w == "WEIGHT") {
      c.weight1 = read_int();
      c.weight2 = read_int();
    } else if (w == "END_OF_CONTROLS") {
      return;
    } else if (!read_part_cost_keyword(w, c, S)) {
      read_unexpected(w, S);
    }
  }
}

void read_defvehicles_engines() {
  constexpr const char* S = "VEHICLES ENGINES";
  nengines = 0;
  std::int32_t cur = 1;
  for (;;) {
    std::string w = read_word();
    tdefengine& e = defvehicles.engines[cur];
    if (w == "ENGINES_LABEL") {
      defvehicles.ENGINE_LABEL = read_word();
    } else if (w == "ENGINE_TYPE") {
      cur = read_int_in(1, maxengines, w, S);
      nengines = std::max(nengines, cur);
      // As with controls, e still refers to the previous engine here. The reset adds the sound
      // fields but again leaves time, weights and the chassis combination alone.
      tdefengine& n = defvehicles.engines[cur];
      n.name.clear();
      n.symbol.clear();
      n.produced_in = -1;
      n.tech = 0;
      n.sound = "none";
      n.sound_cycle = false;
      n.material.fill(0);
    } else if (w == "NAME") {
      e.name = read_word();
    } else if (w == "SYMBOL") {
      e.symbol = read_word();
    } else if (w == "SOUND_NAME") {
      e.sound = read_word();
    } else if (w == "SOUND_TYPE") {
      e.sound_cycle = read_int() == 1;
    } else if (w == "WEIGHT") {
      e.weight1 = read_int();
      e.weight2 = read_int();
    } else if (w == "CHASSIS") {
      read_chassiscombinations(e.chassis, S);
    } else if (w == "END_OF_ENGINES") {
      return;
    } else if (!read_part_cost_keyword(w, e, S)) {
      read_unexpected(w, S);
    }
  }
}

namespace {

// Unlike engines and controls, a weapon loses its weight limits here. Without a WEIGHT line both
// are 0, and the buildability rule then refuses it on a chassis heavier than 0. Nation, sight,
// discharge type, time, selection offset and the attack record are kept; canattack = false marks
// the old attack as not in use.
void reset_weapon(tdefweapon& e) {
  e.name.clear();
  e.symbol.clear();
  e.weight1 = e.weight2 = 0;
  e.rotate_type = e.tech = e.cargo_size = 0;
  e.base_weapon = e.customlaser = e.PayloadOverride = 0;
  e.rocketremainderweapon = e.rocketignitiondelay = 0;
  e.canattack = e.modchassis = e.turretable = e.BarrelUseED = false;
  e.candestroyenv = e.sound_cycle = false;
  e.produced_in = -1;
  e.sound = "none";
  e.material.fill(0);
  e.repair = 100;
  e.commbuttonpage = -1;
}

// The attack block of a weapon; its reach must stay within the distance
// tables.
void read_weapon_attack(tdefweapon& e, std::int32_t number) {
  e.canattack = true;
  read_defattack(e.attack, "VEHICLES WEAPONS");
  // Can only be checked once read_defattack has filled maxrange. A reach of 100 passes and 101 is
  // an error.
  if (e.attack.maxrange > kMaxWeaponReach)
    read_error("Range of weapon " + std::to_string(number) + " is " +
                   std::to_string(e.attack.maxrange) + " in VEHICLES WEAPONS ATTACK, more than " +
                   std::to_string(kMaxWeaponReach),
               f.line);
}

}  // namespace

void read_defvehicles_weapons() {
  constexpr const char* S = "VEHICLES WEAPONS";
  nweapons = 0;
  std::int32_t cur = 1;
  for (;;) {
    std::string w = read_word();
    tdefweapon& e = defvehicles.weapons[cur];
    if (w == "WEAPON_LABEL") {
      defvehicles.WEAPON_LABEL = read_word();
    } else if (w == "FIRE_SYMBOL") {
      // Fire pictures belong to the whole section, so this number indexes fires and leaves the
      // current weapon unchanged.
      std::int32_t k = read_int_in(1, 10, w, S);
      defvehicles.fires[k] = read_word();
    } else if (w == "WEAPON_TYPE") {
      cur = read_int_in(1, maxweapons, w, S);
      nweapons = std::max(nweapons, cur);
      reset_weapon(defvehicles.weapons[cur]);
    } else if (w == "NAME") {
      e.name = read_word();
    } else if (w == "SYMBOL") {
      e.symbol = read_word();
    } else if (w == "WEIGHT") {
      e.weight1 = read_int();
      e.weight2 = read_int();
    } else if (w == "NATION") {
      e.nation = read_nation();
    } else if (w == "ROTATE_TYPE") {
      e.rotate_type = read_rotate_type();
    } else if (w == "SIGHT") {
      e.sight = read_int();
    } else if (w == "REPAIR") {
      e.repair = read_byte(w, S);
    } else if (w == "DISCHARGE") {
      e.discharge_type = read_discharge_type();
    } else if (w == "MODIFY_CHASSIS") {
      e.modchassis = read_int() == 1;
    } else if (w == "SOUND_NAME") {
      e.sound = read_word();
    } else if (w == "SOUND_TYPE") {
      e.sound_cycle = read_int() == 1;
    } else if (w == "CARGO_SIZE") {
      e.cargo_size = read_byte(w, S);
    } else if (w == "BASE_WEAPON") {
      e.base_weapon = read_int();
    } else if (w == "TURRETABLE") {
      e.turretable = read_int() == 1;
    } else if (w == "BARRELUSEED") {
      e.BarrelUseED = read_int() == 1;
    } else if (w == "CUSTOMLASER") {
      e.customlaser = read_int();
    } else if (w == "PAYLOADOVERRIDE") {
      e.PayloadOverride = read_int();
    } else if (w == "ROCKETREMAINDERWEAPON") {
      e.rocketremainderweapon = read_int();
    } else if (w == "ROCKETIGNITIONDELAY") {
      e.rocketignitiondelay = read_int();
    } else if (w == "CANDESTROYENV" || w == "CANTARGETENV") {
      // Two spellings set the same flag; when both are given, the later one wins.
      e.candestroyenv = read_int() == 1;
    } else if (w == "COMMBUTTONPAGE") {
      e.commbuttonpage = read_int();
    } else if (w == "ATTACK") {
      // The number is passed only so that a range error can name the weapon.
      read_weapon_attack(e, cur);
    } else if (w == "SEL_XY") {
      e.sel_ox = read_int();
      e.sel_oy = read_int();
    } else if (w == "END_OF_WEAPONS") {
      return;
    } else if (!read_part_cost_keyword(w, e, S)) {
      read_unexpected(w, S);
    }
  }
}

// Runs the rules in a fixed order and stops at the first failure, so reason reports one problem
// even when several exist. With chassis weight 5, an engine limit of 4 and a control limit of 3,
// the answer is 474 and the control is not examined.
bool je_mozne_tohle_vozidlo(std::int32_t chassis, std::int32_t engine, std::int32_t control,
                            std::int32_t weapon, const TKQBuilding* /*building*/,
                            std::int32_t& reason) {
  // Part tables start at 1, so a missing part must be caught before any lookup.
  if (chassis == 0 || engine == 0 || weapon == 0 || control == 0) {
    reason = 0;
    return false;
  }
  auto fail = [&reason](std::int32_t r) {
    reason = r;
    return false;
  };
  if (engine < 0) return fail(472);
  const tdefchassis& c = defvehicles.chassis[chassis];
  const tdefengine& e = defvehicles.engines[engine];
  // Both limits are inclusive: an engine for weights 2 to 4 accepts chassis of weight 2, 3 and 4,
  // gives 473 for 1 and 474 for 5.
  if (c.weight < e.weight1) return fail(473);
  if (c.weight > e.weight2) return fail(474);
  const tdefcontrol& k = defvehicles.controls[control];
  if (c.weight < k.weight1) return fail(475);
  if (c.weight > k.weight2) return fail(476);
  // A negative weapon number skips this weight check and the nation match below, leaving the
  // chassis, engine and control to be judged without a weapon record.
  if (weapon > 0) {
    const tdefweapon& w = defvehicles.weapons[weapon];
    if (w.weight1 > c.weight) return fail(477);
    if (w.weight2 < c.weight) return fail(478);
  }
  if (c.nation == 2 && weapon == ar_control_tower && control != 1) return fail(479);
  if (c.nation == 3 && control == 2) return fail(480);
  if (c.nation == 3 && engine == 2) return fail(481);
  // Nations must be equal, so a chassis left at 255 matches only a weapon that also holds 255.
  // Coming last, this rule is reported only if the special cases above have passed.
  if (weapon > 0 && defvehicles.weapons[weapon].nation != c.nation) return fail(482);
  reason = kVehiclePossible;
  return true;
}

bool buildable_vehicle(std::int32_t chassis, std::int32_t engine, std::int32_t control, std::int32_t weapon) {
  // All four numbers are checked before the call, which indexes the tables directly. Negative
  // weapon numbers are turned away here, although the rule itself lets them through.
  if (!defvehicles.chassis.in_range(chassis) || !defvehicles.engines.in_range(engine) ||
      !defvehicles.controls.in_range(control) || !defvehicles.weapons.in_range(weapon))
    return false;
  std::int32_t reason = 0;
  // The building may be null because the rule ignores that parameter; the reason is dropped and
  // only the yes or no is returned.
  return je_mozne_tohle_vozidlo(chassis, engine, control, weapon, nullptr, reason);
}

std::int32_t GetZBran(const TKQUnit& unit) {
  if (unit.FTyp == typ_vehicle) {
    if (auto* v = as_vehicle(&unit)) return v->zbran;
  } else if (unit.FTyp == typ_building) {
    if (auto* b = as_building(&unit)) return b->zbran;
  }
  // Also reached when the type matches but the cast yields null.
  return -1;
}

std::int32_t GetPayloadOverride(const TKQUnit& unit) {
  if (unit.FTyp == typ_human) {
    if (auto* h = as_human(&unit))
      return defhumans.classes[h->povolani].PayloadOverride;
    return 0;
  }
  std::int32_t weapon = GetZBran(unit);
  // Excludes both -1, a unit without a weapon, and 0, an empty weapon slot, neither of which has a
  // record in the table.
  if (weapon >= 1) return defvehicles.weapons[weapon].PayloadOverride;
  return 0;
}

}  // namespace world
