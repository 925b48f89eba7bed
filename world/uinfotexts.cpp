/*
 * Builds the texts, icons and queues that describe a unit, reading the unit and changing nothing
 * in it. The table functions fill one label and value per row and column, while the line functions
 * return a finished string; both take their numbers from the parameter getters and their wording
 * from LangGetString. Columns run from the basic value through its modifiers to the result.
 * Missing drivers, occupants or table entries lead to an empty item or a substitute text.
 */
#include "world/uinfotexts.h"

#include "foundation/plang.h"
#include "world/detmath.h"
#include "world/namelists.h"
#include "world/ucargo.h"
#include "world/uexp.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"
#include "world/ulookups.h"
#include "world/uparams.h"
#include "world/upredicates.h"

namespace world {

using foundation::LangGetString;
using foundation::Vever2Revor;

namespace {

std::u16string num(std::int64_t n) {
  const bool neg = n < 0;
  // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose positive
  // counterpart does not fit the signed type.
  std::uint64_t m = neg ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  char16_t buf[24];
  int i = 24;
  // The digits are written from the end of the buffer backwards; testing after the first digit
  // makes 0 come out as "0".
  do {
    buf[--i] = static_cast<char16_t>(u'0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (neg) buf[--i] = u'-';
  return std::u16string(buf + i, buf + 24);
}

// The number shown is the raw skill, so a doubled 5 reads "2x5", not 10.
std::u16string skill_text(std::int32_t raw, bool doubled) { return (doubled ? u"2x" : u"") + num(raw); }

std::u16string category_label(std::int32_t c) {
  switch (c) {
    case 1: return LangGetString(350);
    case 2: return LangGetString(351);
    case 3: return LangGetString(352);
    default: return {};
  }
}

template <class Table>
std::u16string name_at(const Table& t, long long i) {
  // An index outside the table gives an empty name, which lets callers pass a unit's fields
  // unchecked.
  return Table::in_range(i) ? t[i] : std::u16string();
}

const tdefclass& class_of(const TKQHuman& h) {
  // A class number outside the table gets this shared blank entry, so callers can use the
  // reference without a null test and find no bonuses in it.
  static const tdefclass none{};
  return decltype(defhumans.classes)::in_range(h.povolani) ? defhumans.classes[h.povolani] : none;
}

// Unlike class_of, this returns null for an unknown type, and callers have to test it.
const tdefbuilding* type_of(const TKQBuilding& b) {
  return b.druh < defbuildings.buildings.size() ? &defbuildings.buildings[b.druh] : nullptr;
}


// Looks at place 1 and no further, and at that only when the building reports someone inside.
const TKQHuman* first_occupant(const TKQBuilding& b) { return b.nuvnitr > 0 ? as_human(b.uvnitr[1]) : nullptr; }

std::int32_t upgrade(const TKQUnit& u, std::int32_t n) { return get_upgrade_value(n, u.strana); }

std::u16string display_name(const TKQHuman& h) { return Get_jmeno(h.jmeno.str()); }

std::u16string percent_text(double r) {
  // The ratio becomes a signed difference: 1.25 gives "+25%", 0.8 gives "-20%" and exactly 1 gives
  // "+0%". Halves round to the even number, so 1.125 gives "+12%".
  if (r >= 1) return u"+" + num(round_half_even((r - 1) * 100)) + u"%";
  return u"-" + num(round_half_even((1 - r) * 100)) + u"%";
}

// A unit's efficiency line: basic value and the difference, unspaced sign.
std::u16string efficiency_line(std::int32_t c, std::int32_t basic, std::int32_t eff) {
  // The plus sign is fixed and a negative difference brings its own: 40 and 35 read "40 + -5".
  // Widening before the subtraction keeps it from overflowing.
  return category_label(c) + u": " + num(basic) + u" + " + num(std::int64_t{eff} - basic);
}

// The engine's speed upgrade; 0 without an engine.
std::int32_t engine_upgrade(const TKQVehicle& v) {
  switch (v.motor) {
    case motor_spalovaci: return upgrade(v, upgr_OilEngineSpeed);
    case motor_solarni: return upgrade(v, upgr_SolarEngineSpeed);
    case motor_veverovy: return upgrade(v, upgr_VeverovoEngineSpeed);
    default: return 0;
  }
}

// A percentage in which 100 means no upgrade; info_vehicle uses that value to decide which column
// shows the driver.
std::int32_t armour_upgrade(const TKQVehicle& v) {
  switch (v.typ_pohybu) {
    case movement_HalfTracked: case pohyb_specialni_kola: case pohyb_specialni_pasy: case movement_Behemoth2:
      return upgrade(v, upgr_AdvancedChassisArmor);
    default:
      return 100;
  }
}

bool is_production_kind(std::int32_t k) {
  return k == b_workshop || k == b_factory || k == b_lab || k == b_lab_half || k == b_lab_full;
}

// A stimulated unit counts as alive even when its health is not above health_fit.
bool alive(const TKQUnit& u) { return u.health > health_fit || Unit_is_Stimulated(&u); }

}  // namespace

// ---- Number formats and item builders -------------------------------------------

std::u16string int_to_bonus(std::int64_t n) { return n >= 0 ? u"+" + num(n) : num(n); }

std::u16string int_to_bonus_space(std::int64_t n) {
  if (n >= 0) return u" + " + num(n);
  // The minus sign from num is cut off and written again with blanks around it, so -5 reads " -
  // 5".
  return u" - " + num(n).substr(1);
}

// The builders set cells 1 and 2 and clear nothing, so callers that may leave an item unfilled
// assign empty_item first.
void build_info_number(const std::u16string& label, std::int64_t n, TInfoItem& item) {
  item[1] = label;
  item[2] = num(n);
}

void build_info_bonus(const std::u16string& label, std::int64_t n, TInfoItem& item) {
  item[1] = label;
  item[2] = int_to_bonus(n);
}

void build_info_percent(const std::u16string& label, TInfoItem& item, double r) {
  item[1] = label;
  item[2] = percent_text(r);
}

// ---- People ---------------------------------------------------------------------

void info_human(const TKQHuman& h, std::int32_t row, std::int32_t column, TInfoItem& item) {
  item = empty_item;
  const tdefclass& cls = class_of(h);
  if (row == 1) {
    if (column == 1) build_info_number(LangGetString(311), get_basic_human_speed(h), item);
    else if (column == 2 && cls.speed_bonus != 0)
      build_info_bonus(name_at(defBonusNames, cls.speed_bonus_desc), cls.speed_bonus, item);
    else if (column == 4) build_info_number(LangGetString(312), get_human_speed(h), item);
  } else if (row == 2) {
    if (column == 1) {
      build_info_number(LangGetString(313), get_basic_human_defend(h), item);
    } else if (column == 2) {
      const std::int32_t sum = get_human_defend_bonus(h);
      // The label shows the full sum, while the table lookup is capped at maxskill, the highest
      // index used here.
      build_info_percent(LangGetString(314) + u" " + num(sum), item,
                         skilltab(skilltabhumandefend, sum < maxskill ? sum : maxskill));
    } else if (column == 3) {
      const std::int32_t armour = get_human_armor_bonus(h);
      if (armour != 0)
        build_info_bonus(name_at(defBonusNames, cls.armor_bonus_desc), armour < maxskill ? armour : maxskill, item);
    } else if (column == 4) {
      build_info_number(LangGetString(315), get_human_defend(h), item);
    }
  } else if (row >= 3 && row <= 5) {
    const std::int32_t c = row - 2;
    if (column == 1) {
      build_info_number(LangGetString(316), get_basic_human_efficiency(h, c), item);
    } else if (column == 2) {
      const std::int32_t skill = get_human_skill(h, 1);
      // A difference between the effective and the raw skill is what marks it as doubled: raw 4
      // counting as 8 is labelled "2x4".
      build_info_percent(LangGetString(317) + u" " + skill_text(h.skills[1], skill != h.skills[1]), item,
                         skilltab(skilltabhumanattack, skill < maxskill ? skill : maxskill));
    } else if (column == 3) {
      const std::int32_t u = upgrade(h, upgr_HandWeaponStrengthVsArmor);
      // The upgrade applies against vehicles and buildings, not people, and shows when it exceeds
      // 100: a value of 115 becomes the ratio 1.15 and reads "+15%".
      if ((c == 2 || c == 3) && u > 100) build_info_percent(LangGetString(325), item, u / 100.0);
    } else if (column == 4) {
      build_info_number(category_label(c), get_human_efficiency(h, c), item);
    }
  }
}

std::u16string info_human_skill(const TKQHuman& h, std::int32_t row) {
  const tdefclass& cls = class_of(h);
  if (row == 1) {
    // This shows the stored attribute of the person, not the computed speed that info_human gives.
    std::u16string s = LangGetString(311) + u" " + num(h.attr[2]);
    if (cls.speed_bonus > 0) s += u", " + name_at(defBonusNames, cls.speed_bonus_desc);
    return s;
  }
  if (row == 2) {
    std::u16string s = LangGetString(313) + u" " + num(h.attr[1]) + u", " + LangGetString(314) + u" " +
                       int_to_bonus(get_human_defend_bonus(h));
    if (cls.armor_bonus > 0) s += u", " + name_at(defBonusNames, cls.armor_bonus_desc);
    return s;
  }
  if (row >= 3 && row <= 5) return LangGetString(318) + u" " + int_to_bonus(get_human_skill(h, 1));
  // Marks a row outside 1 to 5; the table functions leave an empty item in that case.
  return u"???";
}

void info_human_skill_new(const TKQHuman& h, std::int32_t skill, std::int32_t line, TInfoItem& item) {
  item = empty_item;
  // Checked before the skill arrays are indexed; a skill outside 1 to 4 leaves the item empty.
  if (skill < 1 || skill > 4) return;
  const std::int32_t raw = h.skills[skill];
  switch (line) {
    case 1: {
      std::u16string label;
      switch (skill) {
        case 1: label = LangGetString(318); break;
        case 2: label = LangGetString(319); break;
        case 3: label = LangGetString(320); break;
        default: label = LangGetString(321); break;
      }
      build_info_number(label, raw, item);
      break;
    }
    case 2:
      if (raw <= 10) build_info_number(LangGetString(322) + u":", GetExperiencesForInterface(h, skill), item);
      break;
    case 3:
      if (raw < 10) build_info_number(LangGetString(323) + u":", GetNextExperiencesForInterface(h, skill), item);
      break;
    case 4:
      // A limit of 0 gives a remark in the label cell and no value.
      if (h.limits[skill] == 0) item[1] = LangGetString(396);
      break;
    default:
      break;
  }
}

std::u16string info_human_speed(const TKQHuman& h) {
  return LangGetString(312) + u": " + num(get_basic_human_speed(h)) + int_to_bonus_space(get_human_speed_bonus(h));
}

std::u16string info_human_defend(const TKQHuman& h) {
  const std::int32_t basic = get_basic_human_defend(h);
  // The gain without armour and the armour are separate terms: basic 10, 14 without armour and
  // armour 3 read "10 + 4 + 3". Armour of 0 or less adds no term.
  std::u16string s = LangGetString(315) + u": " + num(basic) +
                     int_to_bonus_space(std::int64_t{get_human_defend_without_armor(h)} - basic);
  const std::int32_t armour = get_human_armor_bonus(h);
  if (armour > 0) s += int_to_bonus_space(armour);
  return s;
}

std::u16string info_human_efficiency(const TKQHuman& h, std::int32_t category) {
  const std::int32_t basic = get_basic_human_efficiency(h, category);
  // The bonus is derived as result minus basic, so it covers every modifier the getter applies
  // without naming them.
  return category_label(category) + u": " + num(basic) +
         int_to_bonus_space(std::int64_t{get_human_efficiency(h, category)} - basic);
}

std::u16string info_human_name(const TKQHuman& h) {
  std::u16string name = display_name(h);
  return name.empty() ? LangGetString(353) : name;
}

std::u16string GetClassSkillLevel(const TKQHuman& h) {
  const std::int32_t t = class_of(h).class_type;
  // The level is the skill that belongs to the class; a class type outside 1 to 4 falls back to
  // skill 1.
  return num(h.skills[t >= 1 && t <= 4 ? t : 1]);
}

std::u16string info_human_class(const TKQHuman& h) {
  std::u16string s = name_at(defPeopleNames, h.povolani);
  // Nature units show their class name without a level.
  if (!Unit_is_Nature(&h)) s += u" " + LangGetString(354) + u" " + GetClassSkillLevel(h);
  return s;
}

// ---- Vehicles -------------------------------------------------------------------

void build_driver_info(const TKQVehicle& v, std::int32_t table, TInfoItem& item) {
  // Cleared first, since a missing driver or an unknown control returns early and has to leave the
  // item empty.
  item = empty_item;
  std::u16string label;
  switch (v.controler) {
    case controler_human: {
      const TKQHuman* d = as_human(v.driver);
      if (!d) return;
      // The label is put together from the raw skill and its modifiers, whereas the percentage at
      // the end comes from driver_skill, which works out the effective value by itself.
      label = LangGetString(327) + u" " + skill_text(d->skills[3], d->povolani == class_mechanic);
      break;
    }
    case controler_radar: {
      const TKQHuman* r = v.Remote_driver;
      if (!r) return;
      label = LangGetString(329) + u" " + skill_text(r->skills[3], r->povolani == class_mechanic) +
              int_to_bonus(upgrade(v, upgr_RemoteControlSkill));
      // The first remotely controlled vehicle costs nothing: with a RemoteCount of 3 the penalty
      // is counted twice.
      if (r->RemoteCount > 1) label += num(RemotePenaltyPerVehicle * (r->RemoteCount - 1));
      break;
    }
    case controler_computer: label = LangGetString(331) + u" " + num(upgrade(v, upgr_AIskill)); break;
    case controler_desertrider: label = LangGetString(328) + u" "; break;
    case controler_apeman: label = LangGetString(332) + u" " + num(upgrade(v, upgr_ApemanDriverSkill)); break;
    default: return;
  }
  // The caller chooses the table, so the same driver yields a speed, defence or attack percentage.
  build_info_percent(label, item, skilltab(table, driver_skill(v)));
}

void info_vehicle(const TKQVehicle& v, std::int32_t row, std::int32_t column, TInfoItem& item) {
  item = empty_item;
  const bool own_rows = !Unit_is_mastodont(&v);  // a mastodon shows results only
  if (row == 1) {
    const std::int32_t e = engine_upgrade(v);
    const std::int32_t basic = get_basic_vehicle_speed(v);
    if (column == 1 && own_rows) {
      build_info_number(LangGetString(333), basic, item);
    } else if (column == 2 && own_rows) {
      // Without an upgrade the driver moves up to column 2 and column 3 stays empty; with one, the
      // upgrade takes column 2 and the driver column 3. The tests in both columns must stay
      // opposites, or the driver would appear twice or not at all.
      if (e == 100) build_driver_info(v, skilltabspeed, item);
      else build_info_bonus(LangGetString(337), std::int64_t{e} * basic / 100 - basic, item);
    } else if (column == 3 && own_rows) {
      if (e != 100) build_driver_info(v, skilltabspeed, item);
    } else if (column == 4) {
      build_info_number(LangGetString(334), get_vehicle_speed(v), item);
    }
  } else if (row == 2) {
    const std::int32_t k = armour_upgrade(v);
    if (column == 1 && own_rows) {
      build_info_number(LangGetString(333), get_basic_vehicle_defend(v), item);
    } else if (column == 2 && own_rows) {
      // The same rule as for speed, except that the armour upgrade is shown as a percentage.
      if (k == 100) build_driver_info(v, skilltabdefend, item);
      else build_info_percent(LangGetString(338), item, k / 100.0);
    } else if (column == 3 && own_rows) {
      if (k != 100) build_driver_info(v, skilltabdefend, item);
    } else if (column == 4) {
      build_info_number(LangGetString(335), get_vehicle_defend(v), item);
    }
  } else if (row >= 3 && row <= 5) {
    const std::int32_t c = row - 2;
    if (column == 1) {
      build_info_number(LangGetString(336), get_basic_vehicle_efficiency(v, c), item);
    } else if (column == 2) {
      build_driver_info(v, skilltabattack, item);
    } else if (column == 3) {
      // Bonuses are percentage points above 100 and add up: 15 from the weapon and a behemoth
      // upgrade of 110 make 25, which is passed on as 1.25 and reads "+25%".
      std::int64_t bonus = weapon_upgrade_bonus(v, v.zbran);
      if (v.typ_vozidla == typvozidla_behemoth) bonus += upgrade(v, upgr_BehemothFirepower) - 100;
      if (bonus > 0) build_info_percent(LangGetString(349), item, static_cast<double>(bonus + 100) / 100.0);
    } else if (column == 4) {
      build_info_number(category_label(c), get_vehicle_efficiency(v, c), item);
    }
  }
}

std::u16string info_vehicle_skill(const TKQVehicle& v) {
  switch (v.controler) {
    case controler_human: {
      const TKQHuman* d = as_human(v.driver);
      // A missing driver gives a text of its own instead of a skill, so the line is not left
      // blank.
      return d ? LangGetString(346) + u" " + int_to_bonus(get_human_skill(*d, 3)) : LangGetString(343);
    }
    case controler_radar: {
      const TKQHuman* r = v.Remote_driver;
      if (!r) return LangGetString(345);
      // The side's remote control upgrade and the driver's effective skill are shown as one sum,
      // added in 64 bits.
      return LangGetString(347) + u" " +
             int_to_bonus(std::int64_t{upgrade(v, upgr_RemoteControlSkill)} + get_human_skill(*r, 3));
    }
    case controler_computer: return LangGetString(339);
    // A desert rider has no skill to show, so the empty string means that the rider is present.
    case controler_desertrider: return as_human(v.driver) ? std::u16string() : LangGetString(344);
    default: return {};
  }
}

std::u16string info_vehicle_speed(const TKQVehicle& v) {
  const std::int32_t basic = get_basic_vehicle_speed(v);
  // The second number is whatever the engine, driver and other influences make of the basic speed,
  // and it can be negative.
  return LangGetString(334) + u": " + num(basic) + int_to_bonus_space(std::int64_t{get_vehicle_speed(v)} - basic);
}

std::u16string info_vehicle_defend(const TKQVehicle& v) {
  const std::int32_t basic = get_basic_vehicle_defend(v);
  return LangGetString(335) + u": " + num(basic) + int_to_bonus_space(std::int64_t{get_vehicle_defend(v)} - basic);
}

std::u16string info_vehicle_efficiency(const TKQVehicle& v, std::int32_t category) {
  return efficiency_line(category, get_basic_vehicle_efficiency(v, category), get_vehicle_efficiency(v, category));
}

std::u16string info_vehicle_type1(const TKQVehicle& v) { return name_at(defVehicleNames[0], v.podvozek); }

std::u16string info_vehicle_type2(const TKQVehicle& v) {
  // Mastodons have an entry among the chassis names but no engine line.
  if (Unit_is_mastodont(&v)) return {};
  return Vever2Revor(name_at(defVehicleNames[1], v.motor));
}

std::u16string info_vehicle_type3(const TKQVehicle& v) {
  if (v.zbran == 0) return {};
  std::u16string s = Vever2Revor(name_at(defVehicleNames[3], v.zbran));
  // Cargo weapons add the load to the name, as carried amount and capacity, for example "
  // (40/100)".
  if (IsWeaponCargo(v.zbran))
    s += u" (" + num(v.Kolik_ceho_veze[0]) + u"/" + num(getVehicleMaxCargo(v)) + u")";
  return s;
}

// Tells whether the vehicle is under control; for a remote one the link alone is not enough, as
// the linked person must also be able to control it at the moment.
std::u16string info_vehicle_type4(const TKQVehicle& v) {
  switch (v.controler) {
    case controler_human: return as_human(v.driver) ? LangGetString(340) : LangGetString(343);
    case controler_radar:
      if (!v.Remote_driver) return LangGetString(345);
      return Unit_can_control_remote_vehicle(*v.Remote_driver) ? LangGetString(341) : LangGetString(342);
    case controler_computer: return LangGetString(341);
    case controler_desertrider: return as_human(v.driver) ? std::u16string() : LangGetString(344);
    case controler_apeman: return LangGetString(340);
    default: return {};
  }
}

std::u16string info_vehicle_type5(const TKQVehicle& v) {
  switch (v.controler) {
    case controler_human:
    case controler_radar: {
      // Both kinds of driver share the format below, but each is held in its own field, so the
      // field must be picked by the control type.
      const TKQHuman* d = v.controler == controler_human ? as_human(v.driver) : v.Remote_driver;
      if (!d) return {};
      return display_name(*d) + u" (" + num(get_human_skill(*d, 3)) + u")";
    }
    case controler_computer: return LangGetString(330) + u" " + num(upgrade(v, upgr_AIskill));
    case controler_desertrider: {
      // The rider is named without a skill, in contrast to the drivers above.
      const TKQHuman* rider = as_human(v.driver);
      return rider ? display_name(*rider) : std::u16string();
    }
    case controler_apeman: return LangGetString(332) + u" " + num(upgrade(v, upgr_ApemanDriverSkill));
    default: return {};
  }
}

// ---- Buildings ------------------------------------------------------------------

void build_occ_info(const TKQBuilding& b, std::int32_t table, TInfoItem& item) {
  const std::int32_t k = get_kind(b.druh);
  if (k == b_bunker) {
    const TKQHuman* occ = first_occupant(b);
    if (!occ) {
      item = empty_item;
      return;
    }
    build_info_percent(LangGetString(326) + u" " + skill_text(occ->skills[1], occ->povolani == class_soldier), item,
                       skilltab(table, get_human_skill(*occ, 1)));
  } else if (k == b_turret) {
    // A turret has no occupant, so the side's AI skill takes the place of the gunner's.
    const std::int32_t ai = upgrade(b, upgr_AIskill);
    build_info_percent(LangGetString(331) + u" " + num(ai), item, skilltab(table, ai));
  }
}

void info_building(const TKQBuilding& b, std::int32_t row, std::int32_t column, TInfoItem& item) {
  item = empty_item;
  // Rows 1 and 2, speed and defence for the other units, have no content for buildings.
  if (row < 3 || row > 5) return;
  const std::int32_t c = row - 2;
  if (column == 1) {
    build_info_number(LangGetString(336), get_basic_building_efficiency(b, c), item);
  } else if (column == 2) {
    build_occ_info(b, skilltabattack, item);
  } else if (column == 3) {
    const std::int64_t bonus = weapon_upgrade_bonus(b, b.zbran);
    // The bonus is in percentage points, so 15 is passed on as the ratio 1.15; no bonus leaves the
    // cell empty.
    if (bonus > 0) build_info_percent(LangGetString(349), item, static_cast<double>(bonus + 100) / 100.0);
  } else if (column == 4) {
    build_info_number(category_label(c), get_building_efficiency(b, c), item);
  }
}

std::u16string info_building_efficiency(const TKQBuilding& b, std::int32_t category) {
  return efficiency_line(category, get_basic_building_efficiency(b, category), get_building_efficiency(b, category));
}

std::u16string info_building_type1(const TKQBuilding& b) {
  const tdefbuilding* t = type_of(b);
  return t ? Vever2Revor(name_at(defBuildNames, t->kind)) : std::u16string();
}

std::u16string info_building_type2(const TKQBuilding& b) {
  // An unarmed building gets a text here, where info_vehicle_type3 returns an empty string for
  // weapon 0.
  if (b.zbran == 0) return LangGetString(357);
  return name_at(defVehicleNames[3], b.zbran);
}

std::u16string info_building_type3(const TKQBuilding& b) {
  if (const TKQHuman* occ = first_occupant(b)) {
    std::u16string name = display_name(*occ);
    if (name.empty()) name = LangGetString(353);
    return name + u" (" + num(get_human_skill(*occ, 1)) + u")";
  }
  const tdefbuilding* t = type_of(b);
  // The text for an empty building appears for types that have room for people; the rest show
  // nothing.
  return t && t->humans > 0 ? LangGetString(358) : std::u16string();
}

// ---- Status icons and queues ------------------------------------------------------

namespace {

void human_icons(const TKQHuman& h, std::int32_t& left, std::int32_t& right) {
  const bool in_building = as_building(h.jeuvnitr) != nullptr;
  const std::int32_t idle = unit_idle(&h);
  // The first match wins: idle, then hold, then a long wait inside a building, which counts as
  // idle after more than 50 units of IdleTime.
  if (alive(h) && idle == 1) left = fi_idle;
  else if (unit_ready(h) && idle == 2) left = fi_hold;
  else if (h.IdleTime > 50 && in_building) left = fi_idle;
  if (in_building) right = fi_in_building;
  else if (as_vehicle(h.jeuvnitr)) right = fi_in_vehicle;
}

void vehicle_icons(const TKQVehicle& v, std::int32_t& left, std::int32_t& right) {
  const std::int32_t idle = unit_idle(&v);
  // Lack of fuel hides the other states. Idle is shown for vehicles whose base weapon does not
  // fire, so an armed vehicle standing still gets no idle icon.
  if (v.out_of_fuel) left = fi_no_fuel;
  else if (unit_ready(v) && idle == 1 && is_nonfiring_base_weapon(getBaseWeapon(v.zbran))) left = fi_idle;
  else if (unit_ready(v) && idle == 2) left = fi_hold;
  // The control icon is for living vehicles, while the fuel icon set above remains on a dying one.
  if (!alive(v)) return;
  if (v.controler == controler_human) right = v.driver ? fi_in_vehicle : fi_no_human;
  else if (v.controler == controler_radar) right = v.Remote_driver ? fi_remote_linked : fi_remote_unlinked;
}

void building_icons(const TKQBuilding& b, std::int32_t& left, std::int32_t& right) {
  // A building under construction shows no icons at all.
  if (b.activity == act_build) return;
  const std::int32_t k = get_kind(b.druh);
  const bool live = alive(b);
  // Paused comes before a missing weapon, and that before idle. The weapon test accepts both 0 and
  // 1 and, unlike the other two, does not ask whether the building is alive.
  if (live && b.activity == act_stand_by) left = fi_paused;
  else if ((k == b_bunker || k == b_turret) && (b.zbran == 0 || b.zbran == 1)) left = fi_no_weapon;
  else if (live && (b.activity == act_none || b.activity == act_factory_inside) && is_production_kind(k))
    left = fi_idle;
  if (!live) return;
  // Low power hides the staff icon. A production building reports missing people when it has an
  // activity but has waited for more than 50, a bunker as soon as it is empty.
  if (b.LowPower) right = fi_no_energy;
  else if (b.IdleTime > 50 && b.activity != act_none && b.activity != act_factory_inside &&
           b.activity != act_stand_by && is_production_kind(k))
    right = fi_no_human;
  else if (k == b_bunker && b.nuvnitr == 0) right = fi_no_human;
}

}  // namespace

void GetUnitIcon(const TKQUnit& unit, std::int32_t& left, std::int32_t& right) {
  left = fi_none;
  right = fi_none;
  if (const TKQHuman* h = as_human(&unit)) human_icons(*h, left, right);
  else if (const TKQVehicle* v = as_vehicle(&unit)) vehicle_icons(*v, left, right);
  else if (const TKQBuilding* b = as_building(&unit)) building_icons(*b, left, right);
  // A single icon always ends up on the right: when just the left one was found, it is moved over.
  if (right == fi_none) {
    right = left;
    left = fi_none;
  }
}

void Get_Factory_Queue(const TKQBuilding& b, parray<TVehicleItem, 0, max_queue_items - 1>& items,
                       std::int32_t& count) {
  items = {};
  count = 0;
  // The item in work, paused or not, comes first and is read from the building's own fields, as
  // the task list holds the ones that follow.
  if (b.activity == act_factory_construct || b.activity == act_stand_by)
    items[count++] = {b.crchassis, b.crengine, b.crcontrol, b.crweapon};
  // The count is tested before each task, so a longer task list is cut off at max_queue_items
  // instead of running past the array.
  for (const simulation::tukol* t = b.ukol; t && count < max_queue_items; t = task_next(t)) {
    if (task_kind(t) != 'j') continue;
    const std::int32_t p1 = task_param1(t), p2 = task_param2(t);
    // Two parts are packed into each parameter: 515 = 2 x 256 + 3 means chassis 3 and engine 2,
    // and the second parameter holds control and weapon in the same way.
    items[count++] = {p1 % 256, p1 / 256, p2 % 256, p2 / 256};
  }
}

void Get_Lab_Queue(const TKQBuilding& b, parray<std::int32_t, 0, max_queue_items - 1>& techs, std::int32_t& count) {
  techs = {};
  count = 0;
  // Works like the factory queue, except that tasks of kind 'i' carry one technology number,
  // unpacked.
  if (b.activity == act_research || b.activity == act_stand_by) techs[count++] = b.research;
  for (const simulation::tukol* t = b.ukol; t && count < max_queue_items; t = task_next(t))
    if (task_kind(t) == 'i') techs[count++] = task_param1(t);
}

}  // namespace world
