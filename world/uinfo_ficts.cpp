// Parameters of real and imagined units, and the military strength of a
// side (module UExtras).
//
// An imagined combination is computed on three fictitious units outside the
// unit table: the vehicle or building and the person are copied into them,
// seated together and refreshed by the ordinary parameter refresh, so that
// the values are exactly those the real combination would get.
#include <cstdint>
#include <memory>

#include "world/detmath.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"
#include "world/uparams.h"
#include "world/upredicates.h"
#include "world/urefresh.h"

namespace world {

std::unique_ptr<TKQHuman> fict_h;
std::unique_ptr<TKQVehicle> fict_v;
std::unique_ptr<TKQBuilding> fict_b;
TKQUnit* fict_oper = nullptr;

// With these values a person at health 250 adds nothing to the strength, while one at 251 is
// weighted with 251 - 240 = 11.
parray<std::int16_t, 0, 3> limit_hum = {{250, 250, 250, 250}};
parray<std::int16_t, 0, 3> odecet_hum = {{240, 240, 240, 240}};
parray<std::int16_t, 0, 3> odecet_veh = {{240, 240, 240, 240}};

namespace {


// For these kinds imagine takes range and efficiencies from the person inside, and side_strength
// rates the building by its capacity.
bool is_rampart_kind(std::int32_t kind) {
  return kind == b_armoury || kind == b_barracks || kind == b_breastwork || kind == b_fort;
}

// Null means the class number lies outside the table; imagine uses this to reject a class before
// it is put into fict_h.
const tdefclass* class_def(std::int32_t cls) {
  return decltype(defhumans.classes)::in_range(cls) ? &defhumans.classes[cls] : nullptr;
}

// typ_utoku of a person set to its class's first attack, when it has one.
void first_attack_type(TKQHuman& h) {
  const tdefclass* c = class_def(h.povolani);
  if (c != nullptr && c->attacks >= 1) h.typ_utoku = static_cast<std::uint8_t>(c->attack[1].anim_type);
}

void set_efficiencies(TUnitParameters& p, const TKQUnit& u) {
  // The damage types index this array directly, and entries 1 to 3 become eff1 to eff3; entry 0 is
  // unused.
  std::int32_t e[4] = {0, 0, 0, 0};
  for (std::int32_t c = damagetype_peoples; c <= damagetype_buildings; ++c) {
    switch (u.FTyp) {
      case typ_human: e[c] = get_human_efficiency(static_cast<const TKQHuman&>(u), c); break;
      case typ_vehicle: e[c] = get_vehicle_efficiency(static_cast<const TKQVehicle&>(u), c); break;
      case typ_building: e[c] = get_building_efficiency(static_cast<const TKQBuilding&>(u), c); break;
      default: break;
    }
  }
  p.eff1 = e[1];
  p.eff2 = e[2];
  p.eff3 = e[3];
}

bool is_fighting_unit(const TKQUnit& u) {
  return u.FTyp == typ_human || u.FTyp == typ_vehicle || u.FTyp == typ_building;
}

// The strength products are 32-bit: they wrap, as they always have.
std::int32_t mul32(std::int32_t a, std::int32_t b) {
  // Unsigned multiplication makes the wrap well defined, which signed overflow is not: 50000 x
  // 50000 comes back as -1794967296.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t mul32(std::int32_t a, std::int32_t b, std::int32_t c) { return mul32(mul32(a, b), c); }

// A nation number above 3 shares entry 0 of the strength tables.
std::int32_t nation_index(const TKQUnit& u) { return u.narod <= 3 ? u.narod : 0; }

// Scales a sum to the 16-bit result: 190000 / 200 gives 950, a negative quotient gives 0, and
// anything above 65535 stays at 65535.
std::uint16_t strength_cap(std::int64_t sum, std::int32_t divisor) {
  const std::int64_t v = sum / divisor;
  if (v < 0) return 0;
  return v > 65535 ? 65535 : static_cast<std::uint16_t>(v);
}

std::int32_t chassis_defend(const TKQVehicle& v) {
  return decltype(defvehicles.chassis)::in_range(v.podvozek) ? defvehicles.chassis[v.podvozek].defend : 0;
}

// Strength constants that the side's technologies change.
struct StrengthMods {
  std::int32_t explosives = 100;
  std::int32_t soporific = 100;
  std::int32_t selfdest = 0;
};

// Besides returning the modifiers, this rewrites the Arabian and Russian entries of the global
// tables, so it must run before the side's units are rated. The else branches matter, since the
// previous call may have been for a side with other technologies.
StrengthMods strength_mods(std::int32_t side) {
  if (side_has_tech(side, tech_StimDrugs)) {
    // The low limit and the negative deduction let nearly dead people count: health 2 passes the
    // limit and is weighted with 2 + 5 = 7.
    limit_hum[nation_arabian] = 1;
    odecet_hum[nation_arabian] = -5;
  } else {
    limit_hum[nation_arabian] = 250;
    odecet_hum[nation_arabian] = 240;
  }
  limit_hum[nation_russian] = 250;
  odecet_hum[nation_russian] = side_has_tech(side, tech_TauField) ? 230 : 240;
  odecet_veh[nation_russian] = side_has_tech(side, tech_LimTeleport) ? 230 : 240;
  StrengthMods m;
  if (side_has_tech(side, tech_RemCharge)) m.explosives = 115;
  else if (side_has_tech(side, tech_Explos)) m.explosives = 110;
  if (side_has_tech(side, tech_Soporific)) m.soporific = 115;
  if (side_has_tech(side, tech_SelfDest)) m.selfdest = 195;
  return m;
}

std::int32_t human_strength(const TKQHuman& h, const StrengthMods& m) {
  const std::int32_t n = nation_index(h);
  const std::int32_t ef = get_h_eff_extra(static_cast<std::int8_t>(h.povolani), static_cast<std::int8_t>(h.skills[1]));
  // Health 1000 with deduction 240, defence 10 and efficiency 100 gives 760000, which is 2968
  // after the division by 256 and 3877 with the desert warrior's 196.
  const std::int32_t p = mul32(h.health - odecet_hum[n], h.obrana, ef);
  if (h.povolani == class_desert_warior) return p / 196;
  // 25600 is the usual 256 times 100, taking the percentage out again: 760000 with 115 gives 3414
  // instead of 2968.
  if (h.povolani == class_soldier && h.narod == nation_arabian && m.explosives != 100) return mul32(p, m.explosives) / 25600;
  if (h.povolani == class_sniper && m.soporific != 100) return mul32(p, m.soporific) / 25600;
  return p / 256;
}

// The power percentage of a bunker's or turret's pool as its strength
// factor; -1 when the building has no base.
std::int32_t power_factor(const TKQBuilding& b) {
  const tpool* pool = b.base != 0 ? base_pool(b.base) : nullptr;
  if (pool == nullptr) return -1;
  std::int32_t ef = pool->power.percent;
  // floor(sqrt(ef + 1) * 10), exactly
  if (ef < 100) ef = static_cast<std::int32_t>(isqrt(static_cast<std::uint64_t>(ef + 1) * 100));
  return ef;
}

}  // namespace

// ---- Fictitious units -----------------------------------------------------------------

void OpenFicts() {
  // Each unit is tested separately, so repeated calls create nothing new and the addresses held by
  // fict_oper and the seats stay valid.
  if (!fict_h) {
    fict_h = std::make_unique<TKQHuman>();
    fict_h->health = full_health;
    fict_h->maxhealth = full_health;
    fict_h->AktivniUtok = 1;
  }
  if (!fict_v) {
    fict_v = std::make_unique<TKQVehicle>();
    fict_v->health = full_health;
    fict_v->maxhealth = full_health;
  }
  if (!fict_b) {
    fict_b = std::make_unique<TKQBuilding>();
    fict_b->health = full_health;
    fict_b->maxhealth = full_health;
  }
}

// Health is left out on purpose of the copy: the imagined person keeps full health however wounded
// the real one is. Seats are not copied either; the functions that choose fict_oper set them.
void CopyHuman(const TKQHuman& h) {
  OpenFicts();
  TKQHuman& f = *fict_h;
  f.strana = h.strana;
  f.narod = h.narod;
  f.pohlavi = h.pohlavi;
  f.povolani = h.povolani;
  f.attr = h.attr;
  f.skills = h.skills;
  f.typ_utoku = h.typ_utoku;
}

void CopyVehicle(const TKQVehicle& v) {
  OpenFicts();
  TKQVehicle& f = *fict_v;
  f.strana = v.strana;
  f.narod = v.narod;
  f.podvozek = v.podvozek;
  f.motor = v.motor;
  f.controler = v.controler;
  f.zbran = v.zbran;
  f.typ_vozidla = v.typ_vozidla;
  f.typ_pohybu = v.typ_pohybu;
  f.typ_utoku = v.typ_utoku;
}

void CopyBuilding(const TKQBuilding& b) {
  OpenFicts();
  TKQBuilding& f = *fict_b;
  f.strana = b.strana;
  f.narod = b.narod;
  f.druh = b.druh;
  f.level = b.level;
  f.zbran = b.zbran;
  f.typ_utoku = b.typ_utoku;
  f.cislo = b.cislo;
}

void HumanAlone() {
  OpenFicts();
  fict_oper = fict_h.get();
  // An earlier combination may have left the person seated in fict_v or fict_b, and that link
  // would otherwise carry over.
  fict_h->jeuvnitr = nullptr;
  first_attack_type(*fict_h);
}

void VehicleAlone() {
  OpenFicts();
  fict_oper = fict_v.get();
  // Both links are cleared because an earlier call may have seated fict_h by either one.
  fict_v->driver = nullptr;
  fict_v->Remote_driver = nullptr;
}

void BuildingAlone() {
  OpenFicts();
  fict_oper = fict_b.get();
  fict_b->nuvnitr = 0;
  fict_b->uvnitr[1] = nullptr;
}

void VehicleHuman() {
  OpenFicts();
  fict_oper = fict_v.get();
  TKQVehicle& v = *fict_v;
  TKQHuman& h = *fict_h;
  v.driver = nullptr;
  v.Remote_driver = nullptr;
  switch (v.controler) {
    case controler_human:
    case controler_desertrider:
      v.driver = &h;
      h.jeuvnitr = &v;
      break;
    case controler_radar:
      // A remote driver is linked to the vehicle but is not inside it, so the person's own link
      // stays null.
      v.Remote_driver = &h;
      h.jeuvnitr = nullptr;
      break;
    // With another control the person has no seat, and the vehicle is computed as if alone.
    default:
      h.jeuvnitr = nullptr;
      break;
  }
}

void BuildingHuman() {
  OpenFicts();
  fict_oper = fict_b.get();
  TKQBuilding& b = *fict_b;
  TKQHuman& h = *fict_h;
  b.nuvnitr = 1;
  b.uvnitr[1] = &h;
  h.jeuvnitr = &b;
  // The person is placed, given the first attack of its class and then refreshed, in that order,
  // because imagine reads the refreshed range of fict_h for a rampart.
  h.xs = b.xs;
  h.ys = b.ys;
  first_attack_type(h);
  update_human_parameters(h);
}

// ---- Parameters ----------------------------------------------------------------------

TUnitParameters get_unit_parameters(const TKQUnit& unit) {
  // Reads the values stored at the unit's last refresh and triggers none itself. The range test
  // comes before the test of the unit's type, so a unit of another type with range 0 still reports
  // speed, defence and sight.
  TUnitParameters p;
  p.speed = unit.rychlost;
  p.defend = unit.obrana;
  p.sight = unit.dohled;
  p.range = unit.max_dosah_utoku;
  if (p.range == 0) return p;
  if (!is_fighting_unit(unit)) return TUnitParameters{};
  set_efficiencies(p, unit);
  return p;
}

TUnitParameters imagine(const TKQUnit* un, const TKQHuman* hum, std::int32_t pov) {
  OpenFicts();
  // A class that the rules cannot hold imagines nothing.
  if (pov != 0 && class_def(pov) == nullptr) return {};
  auto take_person = [&] {
    CopyHuman(*hum);
    // The class is replaced after the copy, which would overwrite it, and before seating, which
    // may choose the attack by class.
    if (pov != 0) fict_h->povolani = static_cast<std::uint8_t>(pov);
  };
  if (un != nullptr) {
    if (un->FTyp == typ_vehicle) {
      CopyVehicle(static_cast<const TKQVehicle&>(*un));
      if (hum != nullptr) {
        take_person();
        // The combination is computed for the person's side, so values that depend on the side
        // follow the person and not the vehicle's present owner.
        fict_v->strana = fict_h->strana;
        VehicleHuman();
        update_human_parameters(*fict_h);
      } else {
        VehicleAlone();
      }
    } else if (un->FTyp == typ_building) {
      CopyBuilding(static_cast<const TKQBuilding&>(*un));
      if (hum != nullptr) {
        take_person();
        fict_b->strana = fict_h->strana;
        BuildingHuman();
        update_human_parameters(*fict_h);
      } else {
        BuildingAlone();
      }
    } else {
      return {};
    }
  } else if (hum != nullptr) {
    take_person();
    HumanAlone();
  } else {
    return {};
  }

  // Everything must be copied, seated and, for a person inside, refreshed by now, since the fields
  // read below are the output of this call.
  update_unit_parameters(*fict_oper);
  TUnitParameters p;
  p.speed = fict_oper->rychlost;
  p.defend = fict_oper->obrana;
  p.sight = fict_oper->dohled;
  p.range = fict_oper->max_dosah_utoku;
  // A rampart shoots with the weapon of the person inside.
  const bool manned_rampart =
      hum != nullptr && fict_oper == fict_b.get() && is_rampart_kind(get_kind(fict_b->druh));
  // The person's range replaces the building's here, and the efficiencies are computed even when
  // that range is 0; in the other branch range 0 leaves them at 0.
  if (manned_rampart) {
    p.range = fict_h->max_dosah_utoku;
    set_efficiencies(p, *fict_h);
  } else if (p.range != 0) {
    set_efficiencies(p, *fict_oper);
  }
  return p;
}

// ---- Side strength --------------------------------------------------------------------

TSideStrength side_strength(std::int32_t side) {
  // Called first because it also sets the limits and deductions that the loop reads. The sums are
  // 64-bit, while each unit's product is a wrapping 32-bit one.
  const StrengthMods m = strength_mods(side);
  std::int64_t hum_str = 0, veh_str = 0, bui_str = 0;
  bool doublelaser = false;
  // The first double laser met (vehicle or building) only marks the pair.
  auto counts_after_double_laser = [&](std::int32_t weapon) {
    // Of three double lasers two are counted. Callers test the efficiency first, so a unit with
    // efficiency 0 does not use up the uncounted place.
    if (getBaseWeapon(weapon) != us_double_laser || doublelaser) return true;
    doublelaser = true;
    return false;
  };

  for (std::int32_t n = 1; n <= njednotek; ++n) {
    const TKQUnit* u = jednotky[n];
    if (u == nullptr || !u->placed) continue;
    const std::int32_t nation = nation_index(*u);
    if (u->FTyp == typ_human) {
      const auto& h = static_cast<const TKQHuman&>(*u);
      if (h.strana == side && h.health > limit_hum[nation]) hum_str += human_strength(h, m);
      // A tamed tiger belongs to side 0 but counts for its tamer's side, with the weaker divisor
      // 365: a product of 760000 gives 2082.
      if (h.strana == 0 && h.povolani == class_tiger && h.Tamer != nullptr && h.Tamer->strana == side &&
          h.health > limit_hum[nation]) {
        const std::int32_t ef = get_h_eff_extra(class_tiger, static_cast<std::int8_t>(h.skills[1]));
        hum_str += mul32(ef, h.obrana, h.health - odecet_hum[nation]) / 365;
      }
    } else if (u->FTyp == typ_vehicle) {
      const auto& v = static_cast<const TKQVehicle&>(*u);
      if (v.strana != side || v.health <= hranice_umirani || v.out_of_fuel) continue;
      const std::int32_t ef = get_v_eff_extra(v);
      if (ef > 0 && counts_after_double_laser(v.zbran))
        veh_str += mul32(chassis_defend(v), ef, v.health - odecet_veh[nation]) / 256;
      // Added whatever the weapon is worth, even for the uncounted double laser. Four such
      // vehicles add 780, which is 3 points after the division by 260.
      if (m.selfdest > 0 && v.narod == nation_arabian) veh_str += m.selfdest;
    } else if (u->FTyp == typ_building) {
      const auto& b = static_cast<const TKQBuilding&>(*u);
      if (b.strana != side || b.health <= hranice_umirani) continue;
      const std::int32_t kind = get_kind(b.druh);
      if (kind == b_bunker || kind == b_turret) {
        const std::int32_t power = power_factor(b);
        if (power < 0) continue;
        // Efficiency 80 at 24 percent power becomes 80 x 50 / 100 = 40.
        const std::int32_t ef = mul32(get_b_eff_extra(b), power) / 100;
        if (ef > 0 && counts_after_double_laser(b.zbran))
          bui_str += mul32(b.obrana, ef, b.health - 235) / 256;
      } else if (is_rampart_kind(kind)) {
        const tdefbuilding* def = building_def(b.druh);
        const std::int32_t humans = def != nullptr ? def->humans : 0;
        // Rated by the places the type offers, not by who is inside: two places give (2 + 1) x 10
        // = 30, and an unknown type counts as having none.
        bui_str += mul32((humans + 1) * 10, b.obrana, b.health - 235) / 256;
      }
    }
  }
  // Each sum has its own divisor, and the division comes after summing, so small contributions are
  // not lost one by one.
  return {strength_cap(hum_str, 200), strength_cap(veh_str, 260), strength_cap(bui_str, 330)};
}

}  // namespace world
