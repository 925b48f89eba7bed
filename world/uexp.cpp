/*
 * Turns experience points into skill levels and hands out the points for fighting, healing,
 * building and other deeds. Most awards end in give_professional_experience, which clears the
 * shared exp_changed flags, adds points through inc_experience, lets experience_result announce a
 * risen skill and then refreshes the person's parameters. Mission rewards take a similar path
 * without spending the person's limits. Levels are measured from the base skill against a row of
 * explimits chosen by Multiplayer.
 */
#include "world/uexp.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/plang.h"
#include "foundation/urandom.h"
#include "world/detmath.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/udebrief.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/uinfo.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"

namespace world {

// Thresholds in base points, indexed by the number of levels gained above the base skill, not by
// the level itself.
const parray<std::int32_t, 0, 10> bas_explimits = {
    {0, 1000, 3000, 7000, 11000, 20000, 35000, 55000, 90000, 150000, 240000}};

namespace {

// The exclamation kind of a skill that rose (codes 20..23: skill 1..4).
constexpr std::int32_t at_skill_up = 5;

// Row 0 is for single player and row 1 for multiplayer. The first gained level costs 30000 points
// in row 0 and 10000 in row 1.
std::array<parray<std::int32_t, 0, 10>, 2> make_explimits() {
  std::array<parray<std::int32_t, 0, 10>, 2> t;
  for (int k = 0; k <= 10; ++k) {
    t[0][k] = 30 * bas_explimits[k];
    t[1][k] = 10 * bas_explimits[k];
  }
  return t;
}

const parray<std::int32_t, 0, 10>& limits_row() { return explimits[Multiplayer ? 1 : 0]; }

// Points per base point of the interface figures and custom awards.
std::int32_t interface_factor() { return (Multiplayer || skirmish) ? 10 : 30; }

// The sum is formed unsigned so that an overflow wraps around; signed overflow would be undefined
// behaviour.
std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Null and units that are no persons both give nullptr, which the award functions take as nobody
// to reward.
TKQHuman* as_person(TKQUnit* unit) {
  return unit != nullptr && unit->FTyp == typ_human ? static_cast<TKQHuman*>(unit) : nullptr;
}

// The container whose sight is off the map (SightOffMap); nullptr when none.
TKQUnit* sight_off_map = nullptr;

// The person's parameters, and those of the vehicle or building holding it.
// The sight on the map follows a range the refresh changes, in place: the
// person's own outside everything, and that of a placed container unless
// its sight is off the map.
void refresh_after_level(TKQHuman& human) {
  // The old range has to be read before the refresh overwrites it, as follow_own_range needs it
  // for comparison. The same holds for the container below.
  const std::int32_t range = human.dohled;
  update_human_parameters(human);
  follow_own_range(human, range);
  TKQUnit* c = human.jeuvnitr;
  if (c == nullptr || (c->FTyp != typ_vehicle && c->FTyp != typ_building)) return;
  const std::int32_t before = c->dohled;
  update_unit_parameters_simple(*c);
  if (c != sight_off_map) follow_own_range(*c, before);
}

void reward_step(TKQHuman& human, std::int32_t et, std::int32_t c) {
  // The chosen skill gets the full amount and the other three a quarter each, rounded toward zero.
  // With c 1000 and et 2 the skills receive 250, 1000, 250 and 250.
  for (std::int32_t a = 1; a <= 4; ++a) inc_experience(human, a, a == et ? c : c / 4, false);
}

}  // namespace

std::array<parray<std::int32_t, 0, 10>, 2> explimits = make_explimits();

const parray<std::int32_t, 1, 20> mission_min_rewards = {{400, 500, 600, 800, 1000, 1200, 1500, 1900, 2400, 3000,
                                                          3700, 4700, 5800, 7300, 9100, 4700, 5800, 7300, 9100, 4700}};
const parray<std::int32_t, 1, 20> mission_max_rewards = {{700, 900, 1100, 1400, 1700, 2100, 2700, 3300, 4200, 5200,
                                                          6500, 8100, 10200, 12700, 15900, 8100, 10200, 12700, 15900,
                                                          8100}};
// Set by inc_experience for each skill that rises. The flags do not record whose skill it was, so
// an award clears them before adding points.
parray<bool, 1, 4> exp_changed;

// ---- Levels from points ----------------------------------------------------------------

void update_skills(TKQHuman& human) {
  const auto& lim = limits_row();
  for (std::int32_t s = 1; s <= 4; ++s) {
    // Levels are rebuilt from base skill and points alone. In single player, base 2 with 95000
    // points passes 30000 and 90000 but not 210000, so the level becomes 4.
    const std::int32_t base = human.bskills[s];
    std::int32_t k = 0;
    while (base + k < 10 && human.experiences[s] >= lim[k + 1]) ++k;
    human.skills[s] = static_cast<std::uint8_t>(base + k);
    // At level 10 the points are pinned to the limit that reaches it, so any surplus is dropped.
    if (base + k == 10) human.experiences[s] = lim[10 - base];
  }
}

void inc_experience(TKQHuman& human, std::int32_t et, std::int32_t c, bool checklimit) {
  // A limit is what the person may still earn in the skill during a mission; a negative one means
  // no cap. With 500 left, an award of 800 is cut to 500 and the limit falls to 0.
  if (checklimit && mission_number > 0 && human.limits[et] >= 0) {
    if (human.limits[et] < c) {
      c = human.limits[et];
      human.limits[et] = 0;
    } else {
      human.limits[et] -= c;
    }
  }
  human.experiences[et] = wrap_add(human.experiences[et], c);
  const auto& lim = limits_row();
  // One award can raise several levels. In single player, base and level 1 with 100000 points rise
  // to 3. The test for 10 comes first and keeps the index inside the table.
  while (human.skills[et] < 10 && lim[human.skills[et] - human.bskills[et] + 1] < human.experiences[et]) {
    ++human.skills[et];
    exp_changed[et] = true;
  }
}

void random_experience(TKQHuman& human, std::int32_t s) {
  if (human.skills[s] < human.bskills[s]) human.skills[s] = human.bskills[s];
  const auto& lim = limits_row();
  if (human.skills[s] == 10) {
    human.experiences[s] = lim[10 - human.bskills[s]];
    return;
  }
  const std::int32_t d = human.skills[s] - human.bskills[s];
  // Draws points that suit the present level. In single player, one level above the base gives lo
  // 30000 and hi 90000, so the result is 30000 plus rand_create(54000).
  const std::int32_t lo = lim[std::min(d, 10)];
  const std::int32_t hi = lim[std::min(d + 1, 10)];
  const auto bound = static_cast<std::int32_t>(round_half_even(double(hi - lo) * 0.9));
  human.experiences[s] = lo + foundation::rand_create(bound);
}

void random_experiences(TKQHuman& human) {
  for (std::int32_t s = 1; s <= 4; ++s) random_experience(human, s);
}

void perfect_experience(TKQHuman& human, std::int32_t s) {
  if (human.skills[s] < human.bskills[s]) human.skills[s] = human.bskills[s];
  // Base 0 is handled apart because index 11 would lie outside the table. The level is only lifted
  // to the base here, not worked out from the points.
  human.experiences[s] = human.bskills[s] == 0 ? 0 : limits_row()[11 - human.bskills[s]];
}

void perfect_experiences(TKQHuman& human) {
  reset_exp_changed();
  for (std::int32_t s = 1; s <= 4; ++s) perfect_experience(human, s);
}

void reset_exp_changed() {
  for (std::int32_t s = 1; s <= 4; ++s) exp_changed[s] = false;
}

bool experience_result(TKQHuman& human) {
  std::int32_t first = 0;
  // Stops at the lowest skill that rose, so one award gives one announcement even when several
  // skills went up. Skill 3 gives code 22.
  for (std::int32_t s = 1; s <= 4 && first == 0; ++s)
    if (exp_changed[s]) first = 19 + s;
  if (first == 0) return false;
  view().ProcessExclamation(at_skill_up, &human, first, false, 0);
  simulation::DialogLog(&human, foundation::LangGetString(384) + u": " + Get_jmeno(human.jmeno.str()),
                        simulation::lt_SkillUp, -1, human.cislo, simulation::la_SelectUnit);
  return true;
}

void both_exp_limits(const TKQUnit* person, std::int32_t c, std::int32_t e, std::int32_t& exp1,
                     std::int32_t& exp2) {
  ZARN_ASSERT(person != nullptr && person->FTyp == typ_human, "UExp");
  ZARN_ASSERT(c >= 1 && c <= 4, "UExp");
  if (e < 0) e = 0;
  // Finds the first threshold above e. As entry 0 is 0 and e is not negative, l ends at 1 or more
  // and l - 1 is valid. For e 5000 the answer is 3000 and 7000; from 240000 on both are 240000.
  std::int32_t l = 0;
  while (l <= 10 && e >= bas_explimits[l]) ++l;
  exp1 = bas_explimits[l - 1];
  exp2 = l == 11 ? exp1 : bas_explimits[l];
}

std::int32_t GetExperiencesForInterface(const TKQHuman& human, std::int32_t skill) {
  // Converts stored points back to base points, dropping the remainder, so that they compare with
  // the unscaled table used for the next threshold. In single player 45000 shows as 1500.
  return human.experiences[skill] / interface_factor();
}

std::int32_t GetNextExperiencesForInterface(const TKQHuman& human, std::int32_t skill) {
  return bas_explimits[human.skills[skill] - human.bskills[skill] + 1];
}

// ---- Awards ------------------------------------------------------------------------

void give_professional_experience(TKQHuman* human, std::int32_t et, std::int32_t c) {
  if (human == nullptr) return;
  TKQHuman& h = *human;
  reset_exp_changed();
  switch (get_class_type(h)) {
    case classtype_apeman:
      // For an apeman et is ignored: half the points go to skill 1 and skill 2 copies the total.
      inc_experience(h, 1, c / 2, true);
      h.experiences[2] = h.experiences[1];
      // Adds no points and spends no limit; the call is there to run the level check on the copied
      // total.
      inc_experience(h, 2, 0, true);
      h.experiences[3] = 0;
      h.experiences[4] = 0;
      break;
    case classtype_noble:
      inc_experience(h, 1, c, true);
      // A noble's award also ignores et, and the other three skills take over the points of skill
      // 1.
      for (std::int32_t s = 2; s <= 4; ++s) h.experiences[s] = h.experiences[1];
      break;
    default:
      inc_experience(h, et, c, true);
      break;
  }
  info_zmeneno_test(&h, false);
  info_zmeneno_test(h.jeuvnitr, false);
  // The parameters are refreshed only after a level has risen, since points alone do not change
  // the level.
  if (experience_result(h)) refresh_after_level(h);
}

void give_attack_experience(TKQUnit* unit, const TKQUnit* target, std::int32_t damage) {
  if (unit == nullptr || target == nullptr || unit_is_friend(*unit, *target)) return;
  // Large damage counts for less, in two steps. 1800 becomes 1400, while 5000 becomes 3000 in the
  // first step and 2500 in the second.
  if (damage > 1000) damage = (damage - 1000) / 2 + 1000;
  if (damage > 2000) damage = (damage - 2000) / 2 + 2000;
  switch (unit->FTyp) {
    case typ_human: {
      auto* h = static_cast<TKQHuman*>(unit);
      const std::int32_t skill = (get_class(*h) == 2 && h->AktivniUtok == 2) ? 2 : 1;
      give_professional_experience(h, skill, wrap_mul(damage, 12));
      break;
    }
    case typ_vehicle: {
      auto* v = static_cast<TKQVehicle*>(unit);
      // A driver inside earns three times what a remote driver does for the same damage. Other
      // kinds of control earn nothing.
      if (v->controler == controler_human)
        give_professional_experience(as_person(v->driver), 3, wrap_mul(damage, 6));
      else if (v->controler == controler_radar)
        give_professional_experience(v->Remote_driver, 3, wrap_mul(damage, 2));
      break;
    }
    case typ_building: {
      auto* b = static_cast<TKQBuilding*>(unit);
      const std::uint8_t kind = get_kind(b->druh);
      // Only the occupant in slot 1 is rewarded, and only in buildings of these two kinds.
      if ((kind == 32 || kind == 33) && b->nuvnitr >= 1)
        give_professional_experience(as_person(b->uvnitr[1]), 1, wrap_mul(damage, 6));
      break;
    }
    default:
      break;
  }
}

void give_experience_reward(TKQHuman* human, std::int32_t et, std::int32_t c) {
  if (human == nullptr) return;
  reset_exp_changed();
  reward_step(*human, et, c);
  // experience_result stands first so that a risen skill is announced for any side, while the
  // refresh is kept to persons of side ktery_hrac.
  if (experience_result(*human) && human->strana == ktery_hrac) refresh_after_level(*human);
}

void try_to_give_experience_reward(TKQHuman& human, std::int32_t et, std::int32_t c,
                                   parray<std::uint8_t, 1, 4>& levels, parray<std::int32_t, 1, 4>& points) {
  // The trial runs on the real person, so levels and points are saved first and put back
  // afterwards. The limits need no copy because reward_step does not spend them.
  const auto old_levels = human.skills;
  const auto old_points = human.experiences;
  reward_step(human, et, c);
  levels = human.skills;
  points = human.experiences;
  human.skills = old_levels;
  human.experiences = old_points;
}

std::int32_t select_skill(const TKQHuman& human) {
  const auto& lim = limits_row();
  double best = -1;
  std::int32_t answer = 1;
  for (std::int32_t s = 1; s <= 4; ++s) {
    double v = human.skills[s];
    if (human.skills[s] < 10) {
      const std::int32_t d = human.skills[s] - human.bskills[s];
      v += double(human.experiences[s]) / double(lim[d + 1] - lim[d]);
    }
    // The random part means the highest level does not always win. On a tie the lower skill number
    // stays, because the comparison is strict.
    v += double(foundation::rand_create(150)) / 100.0;
    if (v > best) {
      best = v;
      answer = s;
    }
  }
  return answer;
}

void skip_mission(TKQHuman& human, std::int32_t n) {
  // Chosen before any award, since the rewards below change the levels and points it depends on.
  const std::int32_t sk = select_skill(human);
  give_experience_reward(&human, sk, 30 * mission_min_rewards[n]);
  const double l = mission_exp_limits[n];
  // For a mission limit of 1000 the chosen skill is awarded 18000 points and each other one 6000.
  // Unlike the reward above, these awards are subject to the person's limits.
  const auto big = static_cast<std::int32_t>(round_half_even(l * 0.6 * 30));
  const auto small = static_cast<std::int32_t>(round_half_even(l * 0.2 * 30));
  for (std::int32_t et = 1; et <= 4; ++et) give_professional_experience(&human, et, et == sk ? big : small);
}

void give_healing_experience(TKQHuman* human, std::int32_t lives, bool savelife) {
  // Healing 10 lives gives 300 points, or 1300 when a life was saved.
  give_professional_experience(human, 4, wrap_add(wrap_mul(lives, 30), savelife ? 1000 : 0));
}
void give_repairing_experience(TKQHuman* human, std::int32_t lives) {
  // Multiplies before dividing to keep the fraction: 5 lives give 3 points.
  give_professional_experience(human, 3, wrap_mul(lives, 7) / 10);
}
void give_repbuilding_experience(TKQHuman* human, std::int32_t lives) {
  give_professional_experience(human, 2, wrap_mul(lives, 20));
}
void give_repbuilding_behemoth_experience(TKQHuman* human, std::int32_t lives) {
  give_professional_experience(human, 3, wrap_mul(lives, 10));
}
void give_crane_repbuilding_experience(TKQVehicle* vehicle, std::int32_t lives) {
  if (vehicle == nullptr) return;
  // A driver who is no person earns nothing, and the award does not pass on to the remote driver.
  if (vehicle->driver != nullptr)
    give_professional_experience(as_person(vehicle->driver), 3, wrap_mul(lives, 4));
  else
    give_professional_experience(vehicle->Remote_driver, 3, wrap_mul(lives, 4));
}
void give_research_experience(TKQHuman* human, std::int32_t lives) {
  give_professional_experience(human, 4, wrap_mul(lives, 13));
}
void give_construction_experience(TKQHuman* human, std::int32_t lives) {
  give_professional_experience(human, 3, wrap_mul(lives, 15));
}
void give_taming_experience(TKQHuman* human, std::int32_t tame) {
  give_professional_experience(human, 4, wrap_mul(tame, 3));
}
void give_collecting_experience(TKQHuman* human, std::int32_t exp) { give_professional_experience(human, 2, exp); }
void give_collecting_experience_truck(TKQVehicle* vehicle, std::int32_t exp) {
  if (vehicle == nullptr) return;
  // A driver inside gets half and a remote driver a third, so 100 gives 50 or 33.
  if (vehicle->driver != nullptr)
    give_professional_experience(as_person(vehicle->driver), 3, exp / 2);
  else
    give_professional_experience(vehicle->Remote_driver, 3, exp / 3);
}
void give_capturing_building_experience(TKQHuman* human, std::int32_t exp) {
  give_professional_experience(human, 2, wrap_mul(exp, 5));
}
void give_capturing_vehicle_experience(TKQHuman* human, std::int32_t exp) {
  give_professional_experience(human, 3, wrap_mul(exp, 3));
}
void give_hack_vehicle_experience(TKQHuman* human, std::int32_t exp) {
  give_professional_experience(human, 4, wrap_mul(exp, 9));
}
void give_training_experience(TKQHuman* human, std::int32_t exp) {
  give_professional_experience(human, 1, wrap_mul(exp, 10));
}
void give_custom_experience(TKQHuman* human, std::int32_t skill, std::int32_t exp) {
  // exp is given in interface points and scaled up to stored ones: 100 becomes 3000 or 1000,
  // depending on the game mode.
  give_professional_experience(human, skill, wrap_mul(exp, interface_factor()));
}

// The guard remembers the previous container, so nested guards work as long as they end in reverse
// order.
SightOffMap::SightOffMap(TKQUnit& unit) : previous_(sight_off_map) { sight_off_map = &unit; }
SightOffMap::~SightOffMap() { sight_off_map = previous_; }

void uexp_reset() {
  // Rebuilds the limits because explimits is a changeable global, and drops any flags left from
  // earlier awards.
  explimits = make_explimits();
  reset_exp_changed();
}

}  // namespace world
