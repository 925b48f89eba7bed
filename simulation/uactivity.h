// The unit activity cycle (module UMikro): the order step and the unit pass
// of every game tick.
//
// The order step `zpracuj_nove_prikazy` takes every order message that is
// due (from the local queue, or in a match from the multiplayer hook) and
// hands it to the order interpreter.  It runs before the tick counter moves
// on, and also while the game is paused.
//
// The unit pass `zpracuj_cinnosti` runs once per tick unless a scripted
// dialogue holds the world (`stop_action`):
//
//   1  path credit: cut to 20,000, raised by 20,000
//   2  debriefing sample every 350th tick
//   3  per-side facts (`MikroParams`, `GlobalParams`) rebuilt from nothing
//   4  crates predicted and materialising
//   5  every placed unit stepped, from `first_unit` round the table
//   6  the active unit re-chosen when it has fallen
//   7  weapons: targets, the weapon steps, fuel, double-laser beams
//
// A unit is always in one activity 0..60 (0 idle).  An activity lasts
// `nfazi` phases; `faze` counts those done, and the activity is closed at
// the start of the first unit step in which the two are equal.  An idle
// unit asks the task executor for its next activity.
//
// Fair sharing of the path credit: the pass starts at `first_unit` and
// wraps round the table; the first unit that finds the credit spent
// (`new_first_unit`, set by the going step) starts the next tick's pass.
// `first_unit` is game state: saved and part of the checksum.
//
// While a unit is stepped its number is in `NoDestroyUnit`; destroying it
// meanwhile only records the number in `WillBeDestroyed`, and the step
// destroys it when it ends.
//
// The work of other parts of the simulation (task executor, activity steps
// and closings, combat, animals, vehicle upkeep) and of drawing, sound and
// the interface goes through `activity_links`; its entries start neutral.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/uorders.h"
#include "simulation/uupkeep.h"
#include "simulation/ushots.h"
#include "simulation/utargets.h"
#include "simulation/utaskexec.h"
#include "world/udatstr_units.h"

namespace simulation {

inline constexpr std::int32_t debriefing_period = 350;   // ticks between debriefing samples
inline constexpr std::int32_t shooter_memory = 350;      // ticks `kdo_postrelil` is kept
inline constexpr std::int32_t remote_orders_keep = 140;  // ticks a remote vehicle keeps its orders
inline constexpr std::int32_t hint_bunker_weapon = 15;   // common hint: a bunker or turret without weapon
inline constexpr std::int32_t flash_duration_ms = 2000;
inline constexpr std::int32_t double_laser_recharge_weapon = 10;

// Number of the unit stepped first; 1 at start.
extern std::int32_t first_unit;
// The first unit of this pass that found the path credit spent; 0 none.
extern std::int32_t new_first_unit;
// Some side has a double-laser unit this tick.
extern bool GlobalParams;
// Milliseconds spent in path searches (statistics only).
extern std::int32_t time_temp, time_search, time_searchinit;

// The routines of other parts that the cycle calls.  A null entry does
// nothing (a question answers false or nullptr) unless its comment says what
// stands in for it.
struct ActivityLinks {
  // ---- Orders ------------------------------------------------------------------
  // The order interpreter: one due message executed.
  void (*zpracuj_novy_prikaz)(std::string_view message) = &simulation::zpracuj_novy_prikaz;

  // ---- Tasks and activities --------------------------------------------------------
  // The task executor of an idle unit.
  void (*pln_ukol)(world::TKQUnit* unit) = &simulation::pln_ukol;
  // The closing of an activity whose phases are done.  Nil: the unit
  // becomes idle (activity, faze and nfazi 0).
  void (*dokonci_cinnost)(world::TKQUnit& unit) = nullptr;
  // The per-tick step of the unit's activity.  Nil: a phase is done
  // (faze + 1, never past nfazi).
  void (*activity_step)(world::TKQUnit& unit) = nullptr;

  // ---- Unit state --------------------------------------------------------------------
  // A wild animal reacts to what is round it (ape-man, mastodon, tiger,
  // phororhacos).
  void (*animal_reaction)(world::TKQUnit& unit) = nullptr;
  // A cargo vehicle with a combustion engine refuels from its own oil.
  void (*refuel_from_cargo)(world::TKQVehicle& vehicle) = &simulation::refuel_from_cargo;
  // A remote vehicle re-placed with parameters recomputed (reduced without
  // its operator).  Nil: off the map, parameters refreshed, back on.
  void (*replace_remote_vehicle)(world::TKQVehicle& vehicle) = nullptr;
  // The power blackout view redrawn.
  void (*refresh_blackout)() = nullptr;
  // Behemoth weapon parts follow the chassis.
  void (*UpdateBehemothComponents)(world::TKQVehicle& vehicle) = &simulation::UpdateBehemothComponents;
  // Smoke of a damaged vehicle: level set, then advanced one tick.
  void (*change_kour_vozidla)(world::TKQVehicle& vehicle, std::int32_t level) = nullptr;
  void (*kour_vozidla)(world::TKQVehicle& vehicle) = nullptr;

  // ---- Weapons --------------------------------------------------------------------------
  void (*ProcessBehemoth)(world::TKQVehicle& vehicle, bool flag) = nullptr;
  // Chooses `AttackTarget` (`double_laser` for the beam units).
  void (*vyber_cil_utoku)(world::TKQUnit& unit, bool double_laser) = &simulation::vyber_cil_utoku;
  bool (*jednotka_v_dostrelu)(world::TKQUnit& unit, world::TKQUnit& target) = &simulation::jednotka_v_dostrelu;
  void (*vystreli)(world::TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t kind) = &simulation::vystreli_na_hex;
  void (*zpracuj_cinnost_pistole)(world::TKQHuman& human) = nullptr;
  void (*zpracuj_cinnost_zbrane)(world::TKQVehicle& vehicle) = nullptr;
  void (*zpracuj_fuel)(world::TKQVehicle& vehicle) = &simulation::zpracuj_fuel;
  void (*zpracuj_cinnost_vnitrnich_zbrani)(world::TKQBuilding& building) = nullptr;
  // A pending attack of this type is in the attack list.
  bool (*attack_pending)(std::uint8_t typ) = nullptr;

  // ---- Crates --------------------------------------------------------------------------
  // The materialisation effect at a hex (drawn in fog when `in_fog`).
  void (*vybuch_materializace)(std::int32_t x, std::int32_t y, bool in_fog) = nullptr;
  void (*prediction_sound)(const world::TKQUnit& crate) = nullptr;
  // The nearest human of the side that sees the crate, nullptr for none.
  world::TKQUnit* (*discovery_caller)(const world::TKQUnit& crate, std::int32_t side) = nullptr;

  // ---- Interface, remarks -----------------------------------------------------------------
  // A remark of the unit; `forced` even when remarks are rationed.
  void (*exclamation)(world::TKQUnit& unit, const std::string& kind, const std::string& name,
                      bool forced) = &simulation::exclamation;
  // Common hint n shown once.  Starts at the world model's Common_Hint.
  void (*Common_Hint)(std::int32_t n);
  void (*SetSelected)(world::TKQUnit& unit, bool selected) = nullptr;
  void (*set_active_unit)(world::TKQUnit& unit) = nullptr;
  void (*find_and_set_active_unit)() = nullptr;
  // The millisecond tick count, for selection flashes only.  Starts at
  // the platform's clock.
  std::uint64_t (*tick_count_ms)();

  ActivityLinks();
};
extern ActivityLinks activity_links;

// Takes every order message that is due and has it executed.
void zpracuj_nove_prikazy();

// The whole per-tick pass over the units.
void zpracuj_cinnosti();

// One placed unit's step within the pass.
void zpracuj_cinnost_jednotky(world::TKQUnit* unit);

// The per-side facts of this tick gathered into MikroParams and
// GlobalParams (step 3 of the pass; cleared first).
void collect_mikro_params();

// Game start: credit 0, first_unit 1.
void init_mikro();

// time_search and time_searchinit = 0 (each tick).
void reset_search_times();

}  // namespace simulation
