// Wild animal reactions and taming (module UMikroAI): what an animal sees.
//
// Every tenth tick an ape-man, a mastodon, a tiger or a phororhacos of
// nation 0 looks round: Search_units_in_range fills `Reg` with the first
// 20 placed units (in unit-table order) whose real distance is below
// R x 86 + 43, and the animal's rule weighs each into a fear and a trust
// value.  The rule also names the nearest unit (the first one counted,
// replaced once by the first counted human) and the taming human (the
// first counted human in the taming activity).
//
//   seen by     range  weights
//   ape-man       9    k x w, w = 1 to 4 hexes, (9 - d) / 5 to 8, then 0
//   mastodon      9    fixed, units of other sides only
//   tiger         9    k div (90 div (10 - d)) for d = 1..9
//   phororhacos   7    20 a person, 50 a driven vehicle of a side
//
// Scientists (class 4) tame ape-men of side 0; class 11 tames mastodons
// and tigers of other sides.  The taming counter runs to 30,000; above
// 29,999 the animal is tamed: an ape-man or mastodon joins the tamer's
// side, a tiger keeps side 0 and follows its `Tamer`.  The reactions
// themselves are in simulation/umikroai_reactions.h.  All draws come from
// rand_cinnosti, except the ape-man's choice to follow (rand_apeman).
#pragma once

#include <array>
#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

inline constexpr std::int32_t taming_full = 30000;     // `Ochoceni` of a tamed animal
inline constexpr std::int32_t taming_done = 29999;     // tamed above this
inline constexpr std::int32_t reaction_period = 10;    // ticks between two looks round
inline constexpr std::int32_t animal_sight = 9;        // range of Search_units_in_range
inline constexpr std::int32_t phororhacos_sight = 7;
inline constexpr int max_registered = 20;              // units `Reg` holds

// Exclamations and texts of a taming.
inline constexpr std::int32_t ex_ApemanTamed = 4;
inline constexpr std::int32_t ex_TigerTamed = 5;
inline constexpr std::int32_t ex_MastodontTamed = 6;
inline constexpr std::int32_t hint_tamed = 461;
inline constexpr std::int32_t lang_tamed = 386;

// The units of the last range search, 1..nReg.
extern std::array<world::TKQUnit*, max_registered + 1> Reg;
extern std::int32_t nReg;

void Search_units_in_range(const world::TKQUnit& unit, std::int32_t R);

// What one evaluation found.
struct TAnimalSight {
  std::int32_t strach = 0;             // fear
  std::int32_t duvera = 0;             // trust
  world::TKQUnit* nearest = nullptr;
  world::TKQHuman* tamer = nullptr;    // the first counted human taming
  bool seen = false;
};

// How a rule took one unit.
enum class TSeen : std::uint8_t { not_counted, counted, counted_not_nearest };

// The distance weight of the ape-man: k x w for hex distance d.
std::int32_t apeman_weight(std::int32_t k, std::int32_t d);
// The tiger's weight of k at hex distance d (1..9): k div (90 div (10 - d)).
std::int32_t tiger_weight(std::int32_t k, std::int32_t d);

TSeen Eval_apemen_see_unit(const world::TKQHuman& ape, const world::TKQUnit& seen, TAnimalSight& s);
TSeen Eval_mastodont_see_unit(const world::TKQVehicle& mastodon, const world::TKQUnit& seen, TAnimalSight& s);
TSeen Eval_tiger_see_unit(const world::TKQHuman& tiger, const world::TKQUnit& seen, TAnimalSight& s);
TSeen Eval_phororhacos_see_unit(const world::TKQHuman& bird, const world::TKQUnit& seen, TAnimalSight& s);

// Each searches the range and weighs what it found; true when anything
// was seen.
bool Eval_apeman_fear_and_trust(world::TKQHuman& ape, TAnimalSight& s);
bool Eval_mastodont_fear(world::TKQVehicle& mastodon, TAnimalSight& s);
bool Eval_tiger_fear_and_trust(world::TKQHuman& tiger, TAnimalSight& s);
bool Eval_phororhacos_fear(world::TKQHuman& bird, TAnimalSight& s);

// The flight target away from the units in `Reg` (`mode` has no effect),
// on the map.
void Get_safe_place(world::TKQUnit& unit, std::int32_t mode, world::TPoint& point);

// The behaviours' tasks, appended.
void Task_follow(world::TKQUnit& unit, world::TKQUnit& target);
void Task_run_away(world::TKQUnit& unit, const world::TPoint& point, bool ChangeHome);
void Task_atack(world::TKQUnit& unit, world::TKQUnit* target, bool odhrace);
void Apeman_task_become(world::TKQHuman& ape, world::TKQUnit* target);

// The animal the human could tame now (`target` the one he was sent to);
// nullptr when none.
world::TKQUnit* GetUnitCanTame(world::TKQUnit& human, world::TKQUnit* target);

// The animal, its counter past 29,999, is tamed by `tamer`.
void Apeman_is_tamed(world::TKQHuman& ape, world::TKQHuman& tamer);
void Mastodont_is_tamed(world::TKQVehicle& mastodon, world::TKQHuman& tamer);
void Tiger_is_tamed(world::TKQHuman& tiger, world::TKQHuman& tamer);

}  // namespace simulation
