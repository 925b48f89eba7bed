// Vehicle upkeep and unit helpers.
#include "simulation/uupkeep.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string_view>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/uai_calls.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/u_map.h"
#include "world/u_unitgrid.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ugameinit_weapons.h"
#include "world/uinfo.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"

namespace simulation {

using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

// A unit's derived values recomputed: off the map, refreshed, back on (with
// sight).
void update_parameters(TKQUnit& u) {
  // Order matters: the unit is taken off while it still has the values it was placed with, and is
  // put back only once the new ones are in.
  remove_unit(&u, 1);
  world::update_unit_parameters(u);
  place_unit(&u, 1);
}

// Moving, turning, changing mode or rising.
bool uses_fuel(std::int32_t activity) { return (activity >= 1 && activity <= 8) || activity == 10 || activity == 12; }

struct Named {
  std::string_view name;
  std::int32_t code;
};

// Names are lookup keys compared letter for letter, so callers must use exactly this spelling. The
// code stands beside the name, so here the order of rows carries no meaning.
constexpr std::array<Named, 10> action_names = {{
    {"at_SelectUnit", 0},
    {"at_Order", 1},
    {"at_Order_completed", 2},
    {"at_Order_move_in_group", 3},
    {"at_in_combat", 4},
    {"at_skill_up", 5},
    {"at_discovery", 6},
    {"at_under_attack", 7},
    {"at_imposible_order", 8},
    {"at_others", 9},
}};

// The position is the code: "ex_none" is 0 and "ex_hit" is 17. An entry inserted in the middle
// shifts the codes behind it, and the numeric constants below and in uwounds.cpp would then mean
// other remarks.
constexpr std::array<std::string_view, 36> param_names = {
    "ex_none",           "ex_other",           "ex_force",
    "ex_generic",        "ex_ApemanTamed",     "ex_TigerTamed",
    "ex_MastodontTamed", "ex_Select",          "ex_BuildingCaptured",
    "ex_VehicleCaptured", "ex_BuildingComplete", "ex_UpgradeComplete",
    "ex_ResearchComplete", "ex_VehicleConstructed", "ex_HealingComplete",
    "ex_EnteringVehicle", "ex_MovementCompleted", "ex_hit",
    "ex_hit75",          "ex_hit50",           "ex_combat",
    "ex_engineering",    "ex_mechanical",      "ex_scientistical",
    "ex_oil",            "ex_veverovo",        "ex_crate",
    "ex_enemy",          "ex_new_character",   "ex_cannot_exit_building",
    "ex_deposit_destroyed", "ex_deposit_contaminated", "ex_fuel_low_warning",
    "ex_out_of_fuel",    "ex_idle",            "ex_upon_arrival",
};

// Codes repeated from the two tables for remarks that go straight to the view without a lookup by
// name; they must stay in step with the tables.
constexpr std::int32_t at_Order = 1;
constexpr std::int32_t at_in_combat = 4;
constexpr std::int32_t ex_none = 0;
constexpr std::int32_t ex_force = 2;
// The command letter handed with a random order remark ('M').
constexpr std::int32_t random_remark_letter = 77;

}  // namespace

void ran_dry(TKQVehicle& v) {
  // The flag is tested before it is set, so the player's hint appears on the change to empty and
  // not again while the vehicle is still marked as out of fuel.
  if (v.strana == world::ktery_hrac && !v.out_of_fuel) {
    world::SetInterfaceHint(v.strana, text_out_of_fuel, out_of_fuel_hint_ms, false);
    world::Common_Hint(hint_out_of_fuel);
  }
  // Set before the refresh, so that the recomputed values belong to a vehicle without fuel.
  v.out_of_fuel = true;
  update_parameters(v);
  if (v.motor == world::motor_spalovaci && v.driver != nullptr) {
    // Put first in reverse: the list then starts 'U', 't'.
    if (world::get_class_type(*v.driver) == world::classtype_mechanic) {
      // This branch needs the driver still aboard: his class is read now, although the tasks are
      // carried out later. The push task refers to the vehicle itself and its present hex.
      tukol* push = pridej_okamzity_ukol(&v, v.odhrace);
      push->druh = 't';
      push->cilobj = &v;
      push->cilxs = v.xs;
      push->cilys = v.ys;
    }
    pridej_okamzity_ukol(&v, v.odhrace)->druh = 'U';
  }
}

void zpracuj_fuel(TKQVehicle& v) {
  // Vehicles with maxfuel 0 or less have no tank to drain and skip the whole block.
  if (uses_fuel(v.activity) && v.maxfuel > 0) {
    if (v.fuel > 0) {
      std::int32_t use = 0;
      if (v.motor == world::motor_spalovaci)
        use = world::get_upgrade_value(world::upgr_OilEngineConsumption, v.strana);
      else if (v.motor == world::motor_solarni)
        use = world::get_upgrade_value(world::upgr_solar_fuel_use, v.strana);
      // Widened to 64 bits before subtracting, then held to 0..INT32_MAX. An engine of neither
      // kind leaves `use` at 0 and burns nothing.
      const std::int64_t left = std::int64_t(v.fuel) - use;
      v.fuel = left < 0 ? 0 : std::int32_t(std::min<std::int64_t>(left, INT32_MAX));
      if (v.fuel == 0) ran_dry(v);
      // Also true for a solar vehicle with some fuel that has not yet passed the restart level.
      // The low warning comes below a quarter: with maxfuel 10000, fuel 2499 warns and 2500 does
      // not.
      if (v.out_of_fuel)
        exclamation(v, "at_others", "ex_out_of_fuel", true);
      else if (std::int64_t(v.fuel) * 4 < v.maxfuel && v.motor != world::motor_solarni)
        exclamation(v, "at_others", "ex_fuel_low_warning", false);
    } else if (v.out_of_fuel) {
      // The tank was already empty before this tick, so a person speaks in place of the vehicle:
      // the driver, or else whoever vozidlo_tlaceno returns. With neither there is no remark.
      TKQUnit* caller = v.driver != nullptr ? v.driver : world::vozidlo_tlaceno(v);
      if (caller != nullptr) exclamation(*caller, "at_others", "ex_out_of_fuel", false);
    }
  }

  // Adding the unit number spreads the recharge over the ticks: vehicle 5 charges at ticks 3, 7
  // and 11, vehicle 6 at 2, 6 and 10.
  if (v.motor == world::motor_solarni && (std::int64_t(tick) + v.cislo) % 4 == 0 && v.fuel < v.maxfuel) {
    const std::int64_t gain = std::int64_t(std::nearbyint(10.0 * world::solarrechargepercent)) + world::solarrechargeamount;
    const std::int64_t fuel = std::int64_t(v.fuel) + gain;
    v.fuel = std::int32_t(std::clamp<std::int64_t>(fuel, INT32_MIN, v.maxfuel));
    // The gap between running dry at 0 and restarting above 1000 keeps the vehicle from stopping
    // and starting with each small gain. At exactly 1000 it still waits.
    if (v.fuel > solar_restart_fuel && v.out_of_fuel) {
      v.out_of_fuel = false;
      update_parameters(v);
    }
  }
}

void refuel_from_cargo(TKQVehicle& v) {
  if (v.motor != world::motor_spalovaci || !world::is_cargo_weapon(v.zbran)) return;
  // Compared by multiplying, which avoids a rounded division: with maxfuel 10000 the oil is used
  // at fuel 1999 but not at 2000.
  if (std::int64_t(v.fuel) * 5 >= v.maxfuel || v.Kolik_ceho_veze[world::mat_oil] <= 0) return;
  v.out_of_fuel = false;
  // The sum is limited by the integer range, not by maxfuel. One call burns one unit of oil,
  // however empty the tank is.
  v.fuel = std::int32_t(std::min<std::int64_t>(std::int64_t(v.fuel) + fuel_per_oil, INT32_MAX));
  // Slot 0 goes down together with the oil slot, so both must be changed in the same step.
  v.Kolik_ceho_veze[0] -= 1;
  v.Kolik_ceho_veze[world::mat_oil] -= 1;
  update_parameters(v);
}

void UpdateBehemothComponents(TKQVehicle& v) {
  if (v.typ_vozidla != world::typvozidla_behemoth) return;
  ZARN_ASSERT(v.smer <= 5, "UUpkeep");
  // Repeats the assertion as a plain return, because smer indexes the rotation tables and must not
  // pass 5.
  if (v.smer > 5) return;
  const auto& rx = world::rotx[v.smer];
  const auto& ry = world::roty[v.smer];
  // The chassis has six facings and the weapon direction runs in steps of six per facing, so smer
  // 2 gives 12.
  v.zbran_cilsmer = std::int16_t(v.smer * 6);
  for (std::int32_t k = 1; k <= 9; ++k) {
    TKQVehicle* c = v.BehemothWeapons[k];
    if (c == nullptr) continue;
    // WeaponDX and WeaponDY are the component's offset in the chassis's own frame; the table row
    // for smer turns that offset into map columns and rows.
    c->xs = v.xs + rx[0] * c->WeaponDX + rx[1] * c->WeaponDY;
    c->ys = v.ys + ry[0] * c->WeaponDX + ry[1] * c->WeaponDY;
    c->draw_x = v.draw_x;
    c->draw_y = v.draw_y;
    c->smer = v.smer;
    c->zbran_cilsmer = std::int16_t(v.smer * 6);
    // Comes last, since the grid has to be told about the hex the component has just been given.
    world::unitgrid_note(*c);
  }
}

std::int32_t getRocketIgnitionDelay(const TKQUnit& unit) {
  const std::int32_t w = world::GetZBran(unit);
  // Weapon 0 and numbers outside the table skip the lookup and take the general delay.
  if (w >= 1 && decltype(world::defvehicles.weapons)::in_range(w)) {
    const std::int32_t d = world::defvehicles.weapons[w].rocketignitiondelay;
    if (d > 0) return d;
  }
  return world::VeverovoRocketIgnition_Delay;
}

void CheckActiveUnit(TKQUnit& unit) {
  if (world::ActiveUnit == nullptr || world::unit_can_be_active(unit)) return;
  // Cleared first, so the old choice is gone while the view looks for another.
  world::ActiveUnit = nullptr;
  world::view().find_and_set_active_unit();
}

std::int32_t exclamation_action_code(const std::string& name) {
  for (const Named& a : action_names)
    if (a.name == name) return a.code;
  return -1;
}

std::int32_t exclamation_param_code(const std::string& name) {
  for (std::size_t k = 0; k < param_names.size(); ++k)
    if (param_names[k] == name) return std::int32_t(k);
  return -1;
}

void exclamation(TKQUnit& unit, const std::string& kind, const std::string& name, bool forced) {
  const std::int32_t a = exclamation_action_code(kind);
  const std::int32_t p = exclamation_param_code(name);
  // Both names must be known; one unknown name is enough to drop the remark.
  if (a < 0 || p < 0) return;
  world::view().ProcessExclamation(a, &unit, p, forced, 0);
}

void zkus_neco_rict(TKQHuman& h) {
  if (h.plan < 1) return;
  // About one call in twenty gets past this point.
  if (foundation::rand_hlasky(100) >= 5) return;
  if (h.ukol == nullptr) return;
  enum { none, order, combat } remark = none;
  switch (h.ukol->druh) {
    case 'A': {
      const std::int32_t bestres = ai_calls().last_best_result();
      // The better the result, the likelier the order remark: at 450 the chance is 250 in 500,
      // from 700 on it is certain, and below 200 no second draw is made.
      remark = bestres >= 200 && foundation::rand_hlasky(500) < bestres - 200 ? order : combat;
      break;
    }
    case 'C':
    case 'M':
    case 'a':
      remark = order;
      break;
    default:
      break;
  }
  // Tested after the draws, so the voice stream advances for other sides' humans too, though they
  // stay silent.
  if (!h.odhrace) return;
  if (remark == order)
    world::view().ProcessExclamation(at_Order, &h, ex_force, false, random_remark_letter);
  else if (remark == combat)
    world::view().ProcessExclamation(at_in_combat, &h, ex_none, false, 0);
}

}  // namespace simulation
