// Experience (module UExp).
//
// Every person has four skills (1 combat, 2 engineering, 3 mechanical,
// 4 scientistic), each with a level 0..10: the base level `bskills` plus
// the levels earned by experience points `experiences`.  Standing k levels
// above the base needs bas_explimits[k] base points; points are stored as
// base points x 30 in single player and x 10 in multiplayer (`explimits`,
// row chosen by Multiplayer).  Awards end in give_professional_experience,
// which caps the points by the person's mission `limits`, raises levels,
// announces them and refreshes the parameters.
//
// update_skills counts a level reached at exactly its threshold, while
// inc_experience gains a level only when the points pass it strictly.
#pragma once

#include <array>
#include <cstdint>

#include "world/udatstr_types.h"

namespace world {

class TKQUnit;
class TKQHuman;
class TKQVehicle;

extern const parray<std::int32_t, 0, 10> bas_explimits;
// [false]: x 30, [true]: x 10 of bas_explimits.
extern std::array<parray<std::int32_t, 0, 10>, 2> explimits;
extern const parray<std::int32_t, 1, 20> mission_min_rewards;
extern const parray<std::int32_t, 1, 20> mission_max_rewards;
// The skills that gained a level in the current award.
extern parray<bool, 1, 4> exp_changed;

// ---- Levels from points ----------------------------------------------------------------

void update_skills(TKQHuman& human);
void inc_experience(TKQHuman& human, std::int32_t et, std::int32_t c, bool checklimit);
// Random points (creation stream) that fit the skill's current level.
void random_experience(TKQHuman& human, std::int32_t skill);
void random_experiences(TKQHuman& human);
void perfect_experience(TKQHuman& human, std::int32_t skill);
void perfect_experiences(TKQHuman& human);
void reset_exp_changed();
// Announces the levels gained (exclamation and dialogue log); false when none.
bool experience_result(TKQHuman& human);
// The band [exp1, exp2] of bas_explimits holding the base points e.
void both_exp_limits(const TKQUnit* person, std::int32_t c, std::int32_t e, std::int32_t& exp1,
                     std::int32_t& exp2);
std::int32_t GetExperiencesForInterface(const TKQHuman& human, std::int32_t skill);
// Only for a level below 10.
std::int32_t GetNextExperiencesForInterface(const TKQHuman& human, std::int32_t skill);

// ---- Awards ------------------------------------------------------------------------

void give_professional_experience(TKQHuman* human, std::int32_t et, std::int32_t c);
void give_attack_experience(TKQUnit* unit, const TKQUnit* target, std::int32_t damage);
void give_experience_reward(TKQHuman* human, std::int32_t et, std::int32_t c);
// The levels and points that give_experience_reward would leave; the person
// is left unchanged.
void try_to_give_experience_reward(TKQHuman& human, std::int32_t et, std::int32_t c,
                                   parray<std::uint8_t, 1, 4>& levels, parray<std::int32_t, 1, 4>& points);
// The skill that a sat-out mission rewards (draws from the creation stream).
std::int32_t select_skill(const TKQHuman& human);
void skip_mission(TKQHuman& human, std::int32_t mission);

void give_healing_experience(TKQHuman* human, std::int32_t lives, bool savelife);
void give_repairing_experience(TKQHuman* human, std::int32_t lives);
void give_repbuilding_experience(TKQHuman* human, std::int32_t lives);
void give_repbuilding_behemoth_experience(TKQHuman* human, std::int32_t lives);
void give_crane_repbuilding_experience(TKQVehicle* vehicle, std::int32_t lives);
void give_research_experience(TKQHuman* human, std::int32_t lives);
void give_construction_experience(TKQHuman* human, std::int32_t lives);
void give_taming_experience(TKQHuman* human, std::int32_t tame);
void give_collecting_experience(TKQHuman* human, std::int32_t exp);
void give_collecting_experience_truck(TKQVehicle* vehicle, std::int32_t exp);
void give_capturing_building_experience(TKQHuman* human, std::int32_t exp);
void give_capturing_vehicle_experience(TKQHuman* human, std::int32_t exp);
void give_hack_vehicle_experience(TKQHuman* human, std::int32_t exp);
void give_training_experience(TKQHuman* human, std::int32_t exp);
void give_custom_experience(TKQHuman* human, std::int32_t skill, std::int32_t exp);

// While one lives, the unit's sight is off the map and its owner gives it
// again (a vehicle being boarded): a level gained inside the unit refreshes
// its range without handing its sight over.
class SightOffMap {
 public:
  explicit SightOffMap(TKQUnit& unit);
  ~SightOffMap();
  SightOffMap(const SightOffMap&) = delete;
  SightOffMap& operator=(const SightOffMap&) = delete;

 private:
  TKQUnit* previous_;
};

// Fills explimits and clears exp_changed.
void uexp_reset();

}  // namespace world
