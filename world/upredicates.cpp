/*
 * Answers questions about units, tasks, bases and sides, such as whether a unit is ready, may
 * fire, is an enemy or can carry a load. The larger tests are built from a few shared pieces:
 * range-checked lookups in the definition tables, a fitness test that stimulants can replace, the
 * pool behind a base and the search for a unit pushing a stranded vehicle. Most functions only
 * read game state. The ones that write are init_mikro_params, which resets per-side settings,
 * Update_cargo, which refreshes a vehicle's total, and Unit_can_change_profession, which may
 * rewrite the class passed to it.
 */
#include "world/upredicates.h"

#include "foundation/exception.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/utasks.h"
#include "world/utick.h"

namespace world {

parray<TMikroItem, 0, 8> MikroParams;
// Indexed by side, 0 to 8. The initializer matches what init_mikro_params sets, so unit_idle
// behaves the same before the first reset.
parray<bool, 0, 8> HoldFreeMode = {{true, true, true, true, true, true, true, true, true}};
parray<bool, 0, 8> RunAwayWoundedMode;
parray<bool, 0, 8> RunAwayNonCombatMode;
parray<bool, 0, 8> RunAwayVehiclesMode;

// Brings the settings of all nine sides back to their start values; nothing carries over from
// earlier play.
void init_mikro_params() {
  MikroParams = {};
  for (int s = 0; s <= 8; ++s) {
    HoldFreeMode[s] = true;
    RunAwayWoundedMode[s] = false;
    RunAwayNonCombatMode[s] = false;
    RunAwayVehiclesMode[s] = false;
  }
}

namespace {

constexpr const char* kModule = "UMikroUtils";


// The class of the unit object, for a switch.
inline std::uint8_t class_of(const TKQUnit& u) { return u.FTyp; }

// Expects a base weapon, so callers resolve variants through base_weapon first; a variant's own
// number would not be recognised here.
inline bool is_nonfiring(std::int32_t bw) {
  switch (bw) {
    case 1: case 11: case 12: case 13: case 15: case 30: case 32: case 49: case 51: case 52: case 55:
      return true;
    default:
      return false;
  }
}

// Follows one step from a variant to its base. An entry whose base is 0 is its own base, and a
// number outside the table comes back unchanged.
inline std::int32_t base_weapon(std::int32_t weapon) {
  if (weapon == 0 || !decltype(defvehicles.weapons)::in_range(weapon)) return weapon;
  const std::int32_t b = defvehicles.weapons[weapon].base_weapon;
  return b != 0 ? b : weapon;
}

inline std::int32_t kind_of_druh(std::int32_t druh) {
  if (druh < 0 || std::size_t(druh) >= defbuildings.buildings.size()) return 0;
  return std::uint8_t(defbuildings.buildings[std::size_t(druh)].kind);
}

// Checks both indexes, so an unknown tech or a side outside 0 to 8 simply counts as not
// researched.
inline bool has_tech(std::int32_t side, std::int32_t t) {
  if (!decltype(techs)::in_range(t) || side < 0 || side > 8) return false;
  return techs[t][side].res;
}

// The two control types that need somebody aboard; without a driver such a vehicle is unoccupied.
bool manual_or_rider(const TKQVehicle& v) {
  return v.controler == controler_human || v.controler == controler_desertrider;
}

// Returns -1 for a unit that is no building, which keeps it apart from the 0 that a building
// outside the definition table yields.
std::int32_t building_kind_of(const TKQUnit* u) {
  const TKQBuilding* b = as_building(u);
  return b ? get_kind(b->druh) : -1;
}

bool is_crane(std::int32_t bw) { return bw == us_crane || bw == ru_crane; }

// Stimulants stand in for fitness, so a unit that fails unit_fit can still act. The readiness
// tests below end with this check.
inline bool fit_or_stimulated(const TKQUnit& u) { return unit_fit(u) || Unit_is_Stimulated(&u); }

// The pool of a base, nullptr for a base outside 1..nbases.
const tpool* pool_of_base(std::int32_t base) {
  if (base < 1 || base > nbases || !decltype(bases)::in_range(base)) return nullptr;
  const tbase* b = bases[base];
  return b ? b->pool : nullptr;
}

// tick + nvlimit is at least the vehicle's last boarding tick.
bool boarding_allowed(const TKQVehicle& v) {
  // Widened to 64 bits so that adding the limit to a large tick cannot overflow.
  return std::int64_t{world::tick} + nvlimit >= v.nastup_vystup;
}

}  // namespace

bool is_nonfiring_base_weapon(std::int32_t bw) { return is_nonfiring(bw); }

char current_task_kind(const TKQUnit& unit) { return task_kind(unit.ukol); }

std::int32_t current_task_param1(const TKQUnit& unit) { return task_param1(unit.ukol); }

// Null both without a task and when the task holds no target object.
TKQUnit* current_task_target(const TKQUnit& unit) {
  return unit.ukol ? unit.ukol->cilobj.get() : nullptr;
}

// The task helpers accept null and answer 0 or null, so callers can compare the result without
// first testing for a task.
char task_kind(const simulation::tukol* task) { return task ? task->druh : 0; }

std::int32_t task_param1(const simulation::tukol* task) { return task ? task->param1 : 0; }

std::int32_t task_param2(const simulation::tukol* task) { return task ? task->param2 : 0; }

simulation::tukol* task_next(const simulation::tukol* task) {
  return task ? task->dalsi : nullptr;
}

// Humans give 0, since only vehicles and buildings carry a weapon number that is resolved here.
std::int32_t unit_base_weapon(const TKQUnit& unit) {
  if (const TKQVehicle* v = as_vehicle(&unit)) return base_weapon_of(v->zbran);
  if (const TKQBuilding* b = as_building(&unit)) return base_weapon_of(b->zbran);
  return 0;
}

// A base without a pool, including base 0, counts as having no power.
bool base_zeropower(std::int32_t base) {
  const tpool* p = pool_of_base(base);
  return p == nullptr || p->power.percent == 0;
}

bool side_has_tech(std::int32_t side, std::int32_t t) { return has_tech(side, t); }

// ---- Control and readiness -----------------------------------------------------

bool unit_can_be_controled(const TKQUnit& unit) { return ktery_hrac == 0 || ktery_hrac == unit.strana; }

// Concerns control, not health: the unit must belong to the current player, or the player number
// must be 0, and a vehicle must have someone to steer it.
bool unit_can_be_active(const TKQUnit& unit) {
  if (ktery_hrac != 0 && ktery_hrac != unit.strana) return false;
  if (const TKQVehicle* v = as_vehicle(&unit)) {
    // An empty vehicle still passes while another unit is pushing it.
    if (manual_or_rider(*v) && v->driver == nullptr && vozidlo_tlaceno(*v) == nullptr) return false;
    if (!Remote_wehicle_can_be_active(*v)) return false;
  }
  return true;
}

// Vehicles without radar control pass at once. A radar vehicle needs a working remote driver or a
// unit pushing it.
bool Remote_wehicle_can_be_active(const TKQVehicle& vehicle) {
  if (vehicle.controler != controler_radar) return true;
  const TKQHuman* rd = vehicle.Remote_driver;
  if (rd && Unit_can_control_remote_vehicle(*rd)) {
    // A driver sitting in a control vehicle needs no base power; one in a control tower depends on
    // the tower's pool being above 0 percent.
    if (as_vehicle(rd->jeuvnitr)) return true;
    if (const TKQBuilding* b = as_building(rd->jeuvnitr); b && !base_zeropower(b->base)) return true;
  }
  return vozidlo_tlaceno(vehicle) != nullptr;
}

// Finds the unit pushing this vehicle, or null. The fuel test comes first and spares vehicles that
// still have fuel the scan over the whole unit list.
TKQUnit* vozidlo_tlaceno(const TKQUnit& unit) {
  const TKQVehicle* v = as_vehicle(&unit);
  if (!v || !v->out_of_fuel) return nullptr;
  const std::int32_t last = std::min<std::int32_t>(njednotek, maxjednotek);
  for (std::int32_t i = 1; i <= last; ++i) {
    TKQUnit* u = jednotky[i];
    // The pusher is recognised by its activity and by the number of its target, and the first
    // match is returned.
    if (u && u->placed && u->activity == act_push_vehicle && u->cilcinnosti &&
        u->cilcinnosti->cislo == unit.cislo)
      return u;
  }
  return nullptr;
}

namespace {

// Shared by unit_ready and unit_ready_plus. Each class has its own obstacles, and whatever
// survives them must still be fit or stimulated.
inline bool ready(const TKQUnit& unit, std::uint8_t cls) {
  switch (cls) {
    case typ_human: {
      const auto& h = static_cast<const TKQHuman&>(unit);
      // A person inside anything, building or vehicle, is not ready; unit_ready_plus relaxes this
      // for buildings.
      if (h.jeuvnitr != nullptr || h.Slept > 0) return false;
      break;
    }
    case typ_vehicle: {
      const auto& v = static_cast<const TKQVehicle&>(unit);
      bool ok = !v.out_of_fuel;
      if (ok) {
        // A manual vehicle is only as ready as its driver. Control types other than these two need
        // nothing beyond fuel.
        if (v.controler == controler_human)
          ok = v.driver != nullptr && fit_or_stimulated(*v.driver);
        else if (v.controler == controler_radar)
          ok = Remote_wehicle_can_be_active(v);
      }
      // Being pushed outweighs an empty tank as well as a missing driver or remote link.
      if (!ok && vozidlo_tlaceno(v) == nullptr) return false;
      break;
    }
    case typ_building:
      // A building still under construction is not ready, whatever its health.
      if (unit.activity == act_build) return false;
      break;
    default: break;
  }
  return fit_or_stimulated(unit);
}

}  // namespace

bool unit_ready(const TKQUnit& unit) { return ready(unit, class_of(unit)); }

// Differs from unit_ready for people only: being inside a building is accepted, being inside a
// vehicle is not.
bool unit_ready_plus(const TKQUnit& unit) {
  const std::uint8_t cls = class_of(unit);
  if (cls == typ_human) {
    const auto& h = static_cast<const TKQHuman&>(unit);
    return (h.jeuvnitr == nullptr || as_building(h.jeuvnitr) != nullptr) && fit_or_stimulated(unit) &&
           h.Slept <= 0;
  }
  return ready(unit, cls);
}

bool unit_ready_plus2(const TKQUnit& unit) {
  if (!unit_ready(unit)) return false;
  if (const TKQBuilding* b = as_building(&unit)) {
    // A building whose definition asks for people must hold at least one occupant.
    if (b->druh < defbuildings.buildings.size() && defbuildings.buildings[b->druh].humans > 0 &&
        b->nuvnitr < 1)
      return false;
  }
  return true;
}

// Looks at lasting obstacles rather than the present state. A missing driver is no obstacle here,
// while an empty tank is one even if the vehicle is being pushed.
bool unit_can_be_ready(const TKQUnit& unit) {
  if (const TKQHuman* h = as_human(&unit)) {
    if (h->Slept >= 1) return false;
  } else if (const TKQVehicle* v = as_vehicle(&unit)) {
    if (v->out_of_fuel) return false;
    if (v->controler == controler_radar && !Remote_wehicle_can_be_active(*v)) return false;
  } else if (const TKQBuilding* b = as_building(&unit)) {
    if (unit.activity == act_build) return false;
    const std::int32_t k = get_kind(b->druh);
    // Bunkers and turrets also need a pool above 0 percent, which unit_ready does not ask.
    if ((k == b_bunker || k == b_turret) && base_zeropower(b->base)) return false;
  }
  return fit_or_stimulated(unit);
}

// Gives 0 for not idle, 1 for idle in free mode and 2 for idle otherwise. After 31 ticks of
// idleness without a task, in activity 0 and free mode, the answer is 1.
std::int32_t unit_idle(const TKQUnit* unit) {
  if (!unit) return 0;
  if (unit->IdleTime > 30 && (unit->ukol == nullptr || current_task_kind(*unit) == '[') &&
      unit->activity >= 0 && unit->activity <= 8)
    return unit->freemode ? 1 : 2;
  // Under the side's hold setting a unit outside free mode reports 2 without any waiting time.
  // With IdleTime 5 and no free mode that means 2 when the setting is on and 0 when it is off.
  if (HoldFreeMode[unit->strana]) return unit->freemode ? 0 : 2;
  return 0;
}

// Stricter than unit_ready in some points and looser in others: people may fire from certain
// buildings or a mastodont, but a pushed vehicle without fuel may not.
bool unit_ready_for_fire(const TKQUnit& unit) {
  switch (class_of(unit)) {
    case typ_human: {
      const auto& h = static_cast<const TKQHuman&>(unit);
      if (const TKQUnit* in = h.jeuvnitr) {
        // For an occupant the container decides. A vehicle gives kind -1, matches none of the
        // buildings and is left to the mastodont test.
        const std::int32_t k = building_kind_of(in);
        const bool may = k == b_armoury || k == b_barracks || k == b_breastwork || k == b_fort ||
                         Unit_is_mastodont(in);
        if (!may) return false;
      }
      if (h.Slept > 0) return false;
      break;
    }
    case typ_vehicle: {
      const auto& v = static_cast<const TKQVehicle&>(unit);
      // The weapon is resolved to its base first, so variants of a non-firing weapon are excluded
      // too.
      if (v.out_of_fuel || is_nonfiring(base_weapon(v.zbran))) return false;
      if (v.controler == controler_human) {
        if (!v.driver || !fit_or_stimulated(*v.driver)) return false;
      } else if (v.controler == controler_radar) {
        if (!Remote_wehicle_can_be_active(v)) return false;
      }
      break;
    }
    case typ_building: {
      const auto& b = static_cast<const TKQBuilding&>(unit);
      const std::int32_t k = kind_of_druh(b.druh);
      // In these kinds the occupants do the shooting, so the building needs neither a weapon of
      // its own nor power.
      const bool manned = k == b_armoury || k == b_barracks || k == b_breastwork || k == b_fort;
      // A bunker needs an occupant as well as the weapon and power checked below; a turret passes
      // without one.
      if ((manned || k == b_bunker) && b.nuvnitr < 1) return false;
      if (!manned) {
        if (k != b_bunker && k != b_turret) return false;
        if (is_nonfiring(base_weapon(b.zbran)) || b.base == 0) return false;
        const tpool* p = pool_of_base(b.base);
        // Capacity is enough here. A pool at a low percentage does not stop the building from
        // being ready to fire.
        if (!p || p->power.prodmax == 0) return false;
      }
      break;
    }
    default: break;
  }
  // Only a unit in the invisible activity can be invisible.
  return fit_or_stimulated(unit) && !(unit.activity == act_invisible && Unit_can_be_invisible(unit));
}

// ---- Attitudes -------------------------------------------------------------------

namespace {
// Judges unit b from the view of side, which indexes the attitude table directly and so must be a
// valid side. The last argument is the asking unit when there is one.
bool enemy_of(std::int32_t side, const TKQUnit& b, const TKQUnit* a_for_mastodon) {
  // Comes before the attitude table, so this kind is no enemy even of a hostile side.
  if (building_kind_of(&b) == b_eon) return false;
  if (attitudes[side][b.strana] == attitude_enemy) {
    // A hostile vehicle that needs a driver but has none is not treated as an enemy.
    if (const TKQVehicle* v = as_vehicle(&b); v && manual_or_rider(*v)) return v->driver != nullptr;
    return true;
  }
  // A side 0 unit becomes an enemy while its attack target belongs to this side. When the asking
  // unit is a mastodont this rule does not apply.
  if (b.strana == 0 && b.AttackTarget && b.AttackTarget->strana == side)
    return !(a_for_mastodon && Unit_is_mastodont(a_for_mastodon));
  return false;
}
}  // namespace

bool unit_is_enemy(const TKQUnit& a, const TKQUnit& b) { return enemy_of(a.strana, b, &a); }

// Passes no asking unit, so the mastodont exception cannot apply.
bool unit_is_enemy_of_side(std::int32_t side, const TKQUnit& b) { return enemy_of(side, b, nullptr); }

// Reads the attitude of a's side towards b's side, not the reverse, so the answer can differ when
// the arguments are swapped.
bool unit_is_friend(const TKQUnit& a, const TKQUnit& b) {
  return attitudes[a.strana][b.strana] == attitude_friend || building_kind_of(&b) == b_eon;
}

// A friend that is neither fit nor stimulated does not count.
bool unit_is_friend_fire(const TKQUnit& a, const TKQUnit& b) {
  return unit_is_friend(a, b) && fit_or_stimulated(b);
}

bool unit_is_friend2(const TKQUnit& unit) {
  return ktery_hrac == 0 || attitudes[unit.strana][ktery_hrac] == attitude_friend;
}

bool unit_is_neutral(const TKQUnit& a, const TKQUnit& b) {
  return attitudes[a.strana][b.strana] == attitude_neutral;
}

// ---- Vehicles ----------------------------------------------------------------------

bool vehicle_is_unocupied(const TKQVehicle& vehicle) {
  return manual_or_rider(vehicle) && vehicle.driver == nullptr;
}

// The general question without a person: the seat is empty, the boarding wait is over, and a
// rider's mount belongs to a side other than 0.
bool vehicle_can_be_entered(const TKQVehicle& vehicle) {
  return vehicle.driver == nullptr &&
         (vehicle.controler == controler_human ||
          (vehicle.controler == controler_desertrider && vehicle.strana != 0)) &&
         boarding_allowed(vehicle);
}

bool vehicle_can_be_entered_by(const TKQVehicle& vehicle, const TKQUnit& person) {
  if (vehicle.driver != nullptr || !boarding_allowed(vehicle)) return false;
  if (vehicle.controler == controler_human) {
    const std::uint8_t ct = get_class_type(person);
    // Class types 1 to 4 may drive. The type is 0 for non-humans and for classes outside the
    // table, so those fail the range test.
    return as_human(&person) && ct >= 1 && ct <= 4;
  }
  if (vehicle.controler == controler_desertrider && vehicle.strana != 0)
    return get_class(person) == class_desert_warior;
  return false;
}

bool unit_can_be_entered_by(const TKQUnit& unit, const TKQUnit& person) {
  const TKQVehicle* v = as_vehicle(&unit);
  return v && vehicle_can_be_entered_by(*v, person);
}

// Pushing is for combustion vehicles with an empty tank. The last test admits one pusher at a
// time, and the person plays no part in the answer.
bool vehicle_can_be_pushed_by(const TKQVehicle& vehicle, const TKQUnit* /*person*/) {
  return vehicle.motor == motor_spalovaci && vehicle.out_of_fuel && vozidlo_tlaceno(vehicle) == nullptr;
}

bool unit_can_be_pushed_by(const TKQUnit& unit, const TKQUnit* person) {
  const TKQVehicle* v = as_vehicle(&unit);
  return v && vehicle_can_be_pushed_by(*v, person);
}

// Any amount below the tank size is enough; the vehicle need not be empty.
bool unit_can_be_refueled(const TKQUnit& unit) {
  const TKQVehicle* v = as_vehicle(&unit);
  return v && v->motor == motor_spalovaci && v->fuel < v->maxfuel;
}

bool vehicle_can_be_leaved(const TKQVehicle& vehicle) {
  return manual_or_rider(vehicle) && vehicle.driver != nullptr;
}

bool unit_can_be_leaved(const TKQUnit& unit) {
  const TKQVehicle* v = as_vehicle(&unit);
  return v && vehicle_can_be_leaved(*v);
}

// ---- Healing, repairing, building ------------------------------------------------

bool unit_near_lab(const TKQUnit*) { return true; }
bool unit_near_workshop(const TKQUnit*) { return true; }

// Animals are modelled as vehicles of their own type, so living units are people plus those
// vehicles. Buildings are neither live nor mechanical.
bool unit_is_live(const TKQUnit& unit) {
  if (as_human(&unit)) return true;
  const TKQVehicle* v = as_vehicle(&unit);
  return v && v->typ_vozidla == typvozidla_zvire;
}

bool unit_is_mechanical(const TKQUnit& unit) {
  const TKQVehicle* v = as_vehicle(&unit);
  return v && v->typ_vozidla != typvozidla_zvire;
}

// Depends on the class type, not the exact class, so any class of the scientist type qualifies
// while ready.
bool unit_can_heal(const TKQUnit& unit) {
  return as_human(&unit) && unit_ready(unit) && get_class_type(unit) == classtype_scientist;
}

// First aid goes by unit_wounded, while unit_can_be_healed accepts any loss below full health.
bool unit_can_gain_first_aid(const TKQUnit& unit) { return unit_is_live(unit) && unit_wounded(unit); }

bool unit_can_be_healed(const TKQUnit& unit) {
  if (!unit_is_live(unit) || unit.health >= full_health) return false;
  const TKQHuman* h = as_human(&unit);
  // People inside something are excluded; animals have no such condition.
  return !h || h->jeuvnitr == nullptr;
}

bool unit_can_repair(const TKQUnit& unit) {
  return as_human(&unit) && unit_ready(unit) && get_class_type(unit) == classtype_mechanic;
}

// The mechanical pair follows the same split as healing: this one asks for unit_wounded, the full
// repair for any missing health.
bool unit_can_be_repaired(const TKQUnit& unit) { return unit_is_mechanical(unit) && unit_wounded(unit); }

bool unit_can_be_fully_repaired(const TKQUnit& unit) {
  return unit_is_mechanical(unit) && unit.health < full_health;
}

// Tests profession or crane only. Readiness is left to the caller, unlike in the two functions
// that follow.
bool unit_can_build(const TKQUnit& unit) {
  if (as_human(&unit)) return get_class(unit) == class_engineer;
  if (as_vehicle(&unit)) return is_crane(unit_base_weapon(unit));
  return false;
}

bool unit_can_help_build(const TKQUnit& unit, const TKQUnit* target) {
  bool ok = false;
  // People qualify by a class type below the apeman one, or as apeman engineers; vehicles need a
  // crane.
  if (as_human(&unit))
    ok = get_class_type(unit) < classtype_apeman || get_class(unit) == class_apeman_engineer;
  else if (as_vehicle(&unit))
    ok = is_crane(unit_base_weapon(unit));
  if (!ok || !unit_ready(unit)) return false;
  // A behemoth overrides the general rule: cranes and other professions drop out and only a
  // mechanic remains.
  if (target && building_kind_of(target) == b_behemoth)
    return as_human(&unit) && get_class(unit) == class_mechanic;
  return true;
}

bool unit_can_repair_building(const TKQUnit& unit, const TKQUnit* target) {
  bool ok = false;
  if (as_human(&unit))
    ok = get_class(unit) == class_engineer || get_class(unit) == class_apeman_engineer;
  else if (as_vehicle(&unit))
    ok = is_crane(unit_base_weapon(unit));
  if (!ok || !unit_ready(unit)) return false;
  // A behemoth admits only a mechanic, who never gets past the test above.
  if (target && building_kind_of(target) == b_behemoth)
    return as_human(&unit) && get_class(unit) == class_mechanic;
  return true;
}

bool unit_can_be_builded(const TKQUnit& unit) {
  return as_building(&unit) && unit.activity == act_build;
}

// Damage qualifies a building for any worker.
bool unit_can_be_repaired_building(const TKQUnit& building, const TKQUnit& worker) {
  const TKQBuilding* b = as_building(&building);
  if (!b) return false;
  if (b->health < b->maxhealth) return true;
  const TKQHuman* h = as_human(&worker);
  // An undamaged building still qualifies while its level is below the person's skill: level 3
  // with skill 5 passes, level 5 with skill 5 does not. Vehicles get no such chance.
  return h && b->level < h->skills[2];
}

// ---- Special abilities -----------------------------------------------------------

namespace {
bool soldier_class(const TKQUnit& u) { return get_class(u) == class_soldier || get_class(u) == 7; }
}  // namespace

bool unit_can_crawl(const TKQUnit& unit) {
  return as_human(&unit) && unit_ready(unit) && soldier_class(unit);
}

bool unit_can_place_charges(const TKQUnit& unit) {
  const TKQHuman* h = as_human(&unit);
  // Without a task param1 reads as 0, so the charge count matters only when the current task has a
  // non-zero parameter.
  return h && unit_ready(unit) && soldier_class(unit) && h->narod == 2 &&
         (current_task_param1(unit) == 0 || h->charge == 0);
}

// Unlike placing charges, setting them off does not require the unit to be ready.
bool unit_can_fire_charges(const TKQUnit& unit) {
  return as_human(&unit) && soldier_class(unit) && unit.narod == 2;
}

// With no target the answer is about the profession alone; fitness, side and tech conditions come
// in once a target is given.
bool Unit_can_tame(const TKQUnit& unit, const TKQUnit* target) {
  const TKQHuman* h = as_human(&unit);
  if (!h || (h->povolani != class_scientist && h->povolani != class_desert_warior)) return false;
  if (!target) return true;
  if (!unit_fit(*target)) return false;
  // A scientist tames apes of side 0 and needs the tech. The desert warrior's targets below need
  // none.
  if (h->povolani == class_scientist)
    return side_has_tech(unit.strana, tech_ApeLang) && as_human(target) &&
           get_class_type(*target) == classtype_apeman && target->strana == 0;
  // A mastodont qualifies unless it already belongs to the tamer's side, a tiger only while it has
  // no tamer.
  if (Unit_is_mastodont(target) && target->strana != unit.strana) return true;
  const TKQHuman* t = as_human(target);
  // The tiger test stands first because t is null for a target that is not a human.
  return Unit_is_tiger(target) && t->Tamer == nullptr;
}

// A mechanic must sit in a control tower or in a vehicle with the control weapon. Power is not
// considered here; Remote_wehicle_can_be_active adds that.
bool Unit_can_control_remote_vehicle(const TKQUnit& unit) {
  const TKQHuman* h = as_human(&unit);
  if (!h || h->povolani != class_mechanic || !h->jeuvnitr) return false;
  if (building_kind_of(h->jeuvnitr) == b_control_tower) return true;
  return as_vehicle(h->jeuvnitr) && unit_base_weapon(*h->jeuvnitr) == ar_control_tower;
}

bool Unit_can_control_next_remote_vehicle(const TKQUnit& unit) {
  if (!Unit_can_control_remote_vehicle(unit)) return false;
  const TKQHuman* h = as_human(&unit);
  // Skill sets the number of vehicles: with skill 4 a mechanic holding 3 may take another, one
  // holding 4 may not.
  return h->RemoteCount < h->skills[3];
}

// Decides whether the person may take new_class in this building. The argument is also an output:
// for an apeman a request for soldier or engineer is rewritten to the apeman class, and it stays
// rewritten even if a later test refuses.
bool Unit_can_change_profession(const TKQUnit& person, const TKQUnit* building, std::int32_t& new_class) {
  const TKQHuman* h = as_human(&person);
  if (!h) return false;
  // Classes beyond the built-in ones need no building, but must be in the class table.
  if (new_class > 21) return decltype(defhumans.classes)::in_range(new_class);
  const TKQBuilding* b = as_building(building);
  if (!b) return false;
  // Nation and techs are taken from the building, not from the person.
  const std::int32_t side = b->strana;
  const std::int32_t nation = b->narod;
  if (new_class == h->povolani) return false;
  const std::uint8_t ct = get_class_type(person);
  if (ct >= 1 && ct <= 4) {
    switch (new_class) {
      // The four basic classes are open to every nation; each special class below is tied to one
      // nation and one tech.
      case 1: case 2: case 3: case 4:
        break;
      case class_sniper:
        if (nation != 1 || !side_has_tech(side, tech_LasSight)) return false;
        break;
      case class_mortar:
        if (nation != 2 || !side_has_tech(side, tech_Mortar)) return false;
        break;
      case class_bazooker:
        if (nation != 3 || !side_has_tech(side, tech_Bazooka)) return false;
        break;
      default:
        return false;
    }
  } else if (ct == classtype_apeman) {
    // The equality test above saw the class before translation, so an apeman who already has the
    // matching apeman class must be refused here.
    if ((h->povolani == class_apeman_soldier && new_class == class_soldier) ||
        (h->povolani == class_apeman_engineer && new_class == class_engineer))
      return false;
    if (new_class == class_soldier) new_class = class_apeman_soldier;
    else if (new_class == class_engineer) new_class = class_apeman_engineer;
    switch (new_class) {
      case class_apeman:
        break;
      case class_apeman_soldier:
        // Soldier and engineer apemen are each barred to one nation, whereas the kamikaze is
        // reserved for one.
        if (!side_has_tech(side, tech_ApeAgres) || nation == 1) return false;
        break;
      case class_apeman_engineer:
        if (!side_has_tech(side, tech_ApePsych) || nation == 2) return false;
        break;
      case class_apeman_kamikaze:
        if (!side_has_tech(side, tech_ApeBrain) || nation != 2) return false;
        break;
      default:
        return false;
    }
  } else {
    return false;
  }
  const std::int32_t k = get_kind(b->druh);
  // Last comes the place: each group of classes needs its own kind of building. Classes not listed
  // are accepted in any building once the tests above have passed.
  switch (new_class) {
    case 1: case 5: case 8: case 9: case 15: case 17:
      return k == b_armoury || k == b_barracks;
    case 2: case 16:
      return k == b_depot || k == b_warehouse || k == b_fort;
    case 3:
      return k == b_workshop || k == b_factory;
    case 4:
      return k == b_lab || k == b_lab_half || k == b_lab_full;
    default:
      return true;
  }
}

bool Unit_can_hack(const TKQUnit& unit) {
  return as_human(&unit) && get_class(unit) == class_scientist && side_has_tech(unit.strana, tech_Virus);
}

// Only computer-controlled vehicles can be hacked, and behemoths are exempt.
bool unitCanBeHackedBy(const TKQUnit& vehicle, const TKQUnit& hacker) {
  const TKQVehicle* v = as_vehicle(&vehicle);
  if (!v || v->controler != controler_computer || Unit_is_Behemoth(v)) return false;
  const std::int32_t vs = vehicle.strana, hs = hacker.strana;
  // Unless both sides regard each other as friends, hacking is open. Between mutual friends it
  // depends on whether the hacker's side may still have another computer-controlled vehicle.
  if (attitudes[vs][hs] != attitude_friend || attitudes[hs][vs] != attitude_friend) return true;
  return Can_construct_next_vehicle(hs, controler_computer);
}

bool Unit_can_contaminate(const TKQUnit& unit) {
  return as_human(&unit) && get_class(unit) == class_scientist && unit.narod == 2;
}

bool Place_can_be_contaminate(std::int32_t x, std::int32_t y, std::int32_t side) {
  // The value 2 equals spec_dodireza in upower.h.
  return Get_spec_at_pos(x, y, side) == 2;
}

bool Unit_can_PlaceHiddenCamera(const TKQUnit& unit) {
  return as_human(&unit) && get_class(unit) == class_engineer && unit.narod == 2 &&
         side_has_tech(unit.strana, tech_HidCam);
}

bool Unit_can_PlaceTeleportExit(const TKQUnit& unit) {
  return as_human(&unit) && get_class(unit) == class_scientist && unit.narod == 3;
}

// Any of three grounds is enough: the side's lab setting with tech and nation, a current 'I' task
// with parameter 1, or an invisibility already running.
bool Unit_can_be_invisible(const TKQUnit& unit) {
  if (class_of(unit) != typ_human) return false;
  if (MikroParams[unit.strana].OptoLab && has_tech(unit.strana, tech_PartInvis) && unit.narod == 1)
    return true;
  if (const simulation::tukol* t = unit.ukol; t != nullptr && t->druh == 'I' && t->param1 == 1) return true;
  // Keeps an invisibility that was begun under the task's terms in force after that task is gone.
  return unit.activity == act_invisible && unit.cincilx == 1;
}

// Ability alone is not enough; the unit must also be in the invisible activity.
bool Unit_is_invisible(const TKQUnit& unit) {
  return unit.activity == act_invisible && Unit_can_be_invisible(unit);
}

bool Unit_is_visible(const TKQUnit* unit) {
  if (!unit) return false;
  // Invisibility hides a unit from other players only, and it wins over the fog test below, so
  // being in sight does not reveal it.
  if (unit->strana != ktery_hrac && Unit_is_invisible(*unit)) return false;
  if (unit->strana == ktery_hrac) return true;
  // Foreign units need at least one observer for the current fog slot, unless druh_fogu is
  // non-zero.
  return unit->kdokolikvidi[ktery_fog] > 0 || druh_fogu != 0;
}

// Applies to living, awake people of nation 0 or 2 whose side has the tech. Side 0 is excluded, so
// wild units cannot profit from it.
bool Unit_is_Stimulated(const TKQUnit* unit) {
  const TKQHuman* h = as_human(unit);
  return h && h->strana != 0 && h->health > 0 && side_has_tech(h->strana, tech_StimDrugs) &&
         (h->narod == 0 || h->narod == 2) && h->Slept < 1;
}

// ---- Identity and kind --------------------------------------------------------------

std::uint8_t get_class(const TKQUnit& unit) {
  const TKQHuman* h = as_human(&unit);
  return h ? h->povolani : 0;
}

std::uint8_t get_class_type(const TKQUnit& unit) {
  const TKQHuman* h = as_human(&unit);
  // Type 0 covers both non-humans and classes outside the table, so range tests on the type reject
  // the two alike.
  if (!h || !decltype(defhumans.classes)::in_range(h->povolani)) return 0;
  return static_cast<std::uint8_t>(defhumans.classes[h->povolani].class_type);
}

// The table value narrowed to a byte; building_kind below returns it in full.
std::uint8_t get_kind(std::int32_t druh) { return static_cast<std::uint8_t>(building_kind(druh)); }

std::int32_t building_kind(std::int32_t druh) {
  if (druh < 0 || std::size_t(druh) >= defbuildings.buildings.size()) return 0;
  return defbuildings.buildings[std::size_t(druh)].kind;
}

std::int32_t base_weapon_of(std::int32_t weapon) {
  if (weapon == 0 || !decltype(defvehicles.weapons)::in_range(weapon)) return weapon;
  const std::int32_t b = defvehicles.weapons[weapon].base_weapon;
  return b != 0 ? b : weapon;
}

std::uint8_t get_damage_type(const TKQUnit& unit) {
  if (as_human(&unit)) return damagetype_peoples;
  // Animals take damage as people do, although they are stored as vehicles.
  if (const TKQVehicle* v = as_vehicle(&unit))
    return v->typ_vozidla == typvozidla_zvire ? damagetype_peoples : damagetype_vehicles;
  if (as_building(&unit)) return damagetype_buildings;
  ZARN_ASSERT(false, kModule);
  return 0;
}

// The class alone does not decide: the same creature owned by a side other than 0 is no longer
// nature.
bool Unit_is_Nature(const TKQUnit* unit) {
  const TKQHuman* h = as_human(unit);
  if (!h || h->strana != 0) return false;
  switch (h->povolani) {
    case 12: case 13: case 14: case 18: case 20: case 21:
      return true;
    default:
      return false;
  }
}

bool Unit_is_mastodont(const TKQUnit* unit) {
  const TKQVehicle* v = as_vehicle(unit);
  return v && v->podvozek == 31;
}

bool Unit_is_buldozer(const TKQUnit* unit) {
  // Goes by the attack type, not by the weapon number.
  return as_vehicle(unit) && unit->typ_utoku == typutoku_bulldozer;
}

bool Unit_is_tiger(const TKQUnit* unit) { return unit && get_class(*unit) == class_tiger; }
bool Unit_is_Vakomys(const TKQUnit* unit) { return unit && get_class(*unit) == class_baggie; }
bool Unit_is_phororhacos(const TKQUnit* unit) { return unit && get_class(*unit) == class_phororhacos; }
bool Unit_is_prakun(const TKQUnit* unit) { return unit && get_class(*unit) == class_prakun; }

namespace {
// The base weapon of a vehicle or building, -1 for other units.
inline std::int32_t armed_base_weapon(const TKQUnit& u) {
  // Reads the class byte once and resolves the weapon to its base. A person's -1 differs from 0,
  // which an unarmed vehicle or building gives.
  switch (class_of(u)) {
    case typ_vehicle: return base_weapon(static_cast<const TKQVehicle&>(u).zbran);
    case typ_building: return base_weapon(static_cast<const TKQBuilding&>(u).zbran);
    default: return -1;
  }
}
}  // namespace

bool Unit_is_DoubleLaser(const TKQUnit* unit) { return unit && armed_base_weapon(*unit) == us_double_laser; }

bool Unit_is_TimeLapser(const TKQUnit* unit) { return unit && armed_base_weapon(*unit) == ru_time_lapser; }

bool Unit_is_Teleport(const TKQUnit* unit) { return building_kind_of(unit) == b_teleport; }

// The reference overloads forward to the pointer versions, so the rules are kept in one place.
bool Unit_is_DoubleLaser(const TKQUnit& unit) { return Unit_is_DoubleLaser(&unit); }
bool Unit_is_TimeLapser(const TKQUnit& unit) { return Unit_is_TimeLapser(&unit); }
bool Unit_is_Teleport(const TKQUnit& unit) { return Unit_is_Teleport(&unit); }

bool important_character(const TKQUnit& person) {
  const TKQHuman* h = as_human(&person);
  return h && h->dulezitost > 99;
}

// ---- Cargo -------------------------------------------------------------------------

bool is_cargo_weapon(std::int32_t weapon) {
  // The three cargo bays count even when their table entry has no size; other weapons need a size
  // above 0.
  if (weapon == us_cargo_bay || weapon == ar_cargo_bay || weapon == ru_cargo_bay) return true;
  return decltype(defvehicles.weapons)::in_range(weapon) && defvehicles.weapons[weapon].cargo_size > 0;
}

// Capacity is ten times the cargo size: size 5 gives 50. A cargo bay without a size falls back to
// 10 and so holds 100.
std::int32_t vehicle_max_cargo(const TKQVehicle& vehicle) {
  const std::int32_t w = vehicle.zbran;
  std::int32_t size = decltype(defvehicles.weapons)::in_range(w) ? defvehicles.weapons[w].cargo_size : 0;
  if (size == 0 && (w == us_cargo_bay || w == ar_cargo_bay || w == ru_cargo_bay)) size = 10;
  return size * 10;
}

// Gate for the cargo functions below. Once it has passed, a unit that is not human must be a
// vehicle, so they use the vehicle pointer without a test.
bool unit_can_carry(const TKQUnit& unit) {
  if (as_human(&unit))
    return get_class_type(unit) == classtype_engineer || get_class(unit) == class_apeman_engineer;
  if (const TKQVehicle* v = as_vehicle(&unit)) return is_cargo_weapon(v->zbran);
  return false;
}

bool unit_carry_mat(const TKQUnit& unit, std::int32_t material) {
  if (!unit_can_carry(unit)) return false;
  // A person holds one kind of material at a time, while a vehicle has a separate amount for each.
  if (const TKQHuman* h = as_human(&unit)) return h->conese == material;
  const TKQVehicle* v = as_vehicle(&unit);
  return v->Kolik_ceho_veze[material] > 0;
}

bool unit_carry(const TKQUnit& unit, bool with_artefact) {
  if (!unit_can_carry(unit)) return false;
  if (const TKQHuman* h = as_human(&unit)) return h->conese > 0 && (with_artefact || h->conese != mat_artefact);
  const TKQVehicle* v = as_vehicle(&unit);
  // Slot 0 holds the total. With artefacts left out, some of the load must be something else:
  // total 40 with 10 artefacts passes, 30 with 30 does not.
  return v->Kolik_ceho_veze[0] > 0 && (with_artefact || v->Kolik_ceho_veze[mat_artefact] < v->Kolik_ceho_veze[0]);
}

bool Unit_can_carry_next(const TKQUnit& unit, std::int32_t amount) {
  if (!unit_can_carry(unit)) return false;
  // A person must be empty-handed and takes at most 10; adding to a load already held is not
  // possible.
  if (const TKQHuman* h = as_human(&unit)) return h->conese == mat_none && amount <= 10;
  const TKQVehicle* v = as_vehicle(&unit);
  // Summed in 64 bits against overflow. With a capacity of 100, a vehicle carrying 90 can take 10
  // more but not 11.
  return std::int64_t{v->Kolik_ceho_veze[0]} + amount <= vehicle_max_cargo(*v);
}

bool Unit_can_carry_artefact(const TKQUnit& unit) {
  if (!unit_can_carry(unit)) return false;
  if (const TKQHuman* h = as_human(&unit)) return h->conese != mat_artefact;
  return as_vehicle(&unit)->Kolik_ceho_veze[mat_artefact] == 0;
}

// Must follow any change to the single amounts, because the load tests above read the total in
// slot 0 and do not add it up themselves.
void Update_cargo(TKQUnit& unit) {
  auto* v = as_vehicle(&unit);
  if (!v) return;
  std::uint32_t sum = 0;  // wraps as the stored 32-bit total would
  for (int m = 1; m <= 4; ++m) sum += static_cast<std::uint32_t>(v->Kolik_ceho_veze[m]);
  v->Kolik_ceho_veze[0] = static_cast<std::int32_t>(sum);
  info_zmeneno_test(v, false);
}

bool unit_can_store(const TKQUnit* unit) {
  const std::int32_t k = building_kind_of(unit);
  return k == b_depot || k == b_warehouse || k == b_fort;
}

// True when a building with transport switched on has stock in its pool beyond the reserve
// MatDiff. A building without a base or pool has nothing to move.
bool IsSomethingToTransport(const TKQUnit& unit) {
  const TKQBuilding* b = as_building(&unit);
  if (!b || !b->transport || b->base == 0) return false;
  const tpool* p = pool_of_base(b->base);
  if (!p) return false;
  // The stock must exceed the reserve: with MatDiff 20, a stock of 20 leaves nothing and 21 is
  // enough. The 64-bit difference cannot overflow.
  auto left = [&](int m) { return std::int64_t{p->mats[m]} - MatDiff > 0; };
  if (b->transport_mat >= 1 && b->transport_mat <= 3) return left(b->transport_mat);
  // Setting 5 means any of the three materials; values other than 1, 2, 3 and 5 ask for nothing.
  if (b->transport_mat == 5) return left(1) || left(2) || left(3);
  return false;
}

}  // namespace world
