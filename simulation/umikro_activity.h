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
// The cycle calls the task executor, the activity steps and closings
// (simulation/umikro_activity_steps.h), the animals' reactions, the weapon cycles
// and the vehicle upkeep directly; smoke, materialisation effects, sounds,
// the selection and the flash clock are the presentation's (world::GameView).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/umikro_taskexec.h"
#include "simulation/umikrofire_targets.h"
#include "simulation/umikrotasks_orders.h"
#include "simulation/uupkeep.h"
#include "simulation/uwounds_shots.h"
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
