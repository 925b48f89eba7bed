// Experience: skill tables, level rises, caps and awards.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/urandom.h"
#include "testing/recording_view.h"
#include "world/tests/predicates_fixture.h"
#include "world/uexp.h"

namespace {

using namespace world;
using predicates_test::kindDef;

// Adds to the shared fixture a noble class at number 10, cleared experience state and a recording
// view. mission_number 0 means no campaign mission, so limits do not apply unless a test sets one.
class ExperienceTest : public predicates_test::PredicatesTest {
 protected:
  void SetUp() override {
    PredicatesTest::SetUp();
    defhumans.classes[10].class_type = classtype_noble;
    uexp_reset();
    mission_number = 0;
  }
  void TearDown() override {
    mission_number = 0;
    PredicatesTest::TearDown();
  }
  // A person of class `cls`, every skill at base level `base` with no points.
  TKQHuman* fresh(std::uint8_t cls, std::uint8_t base = 0, std::uint8_t side = 1) {
    // A limit of -1 means no cap on awards. With base level 0, thresholds can be read straight
    // from the table: level 1 lies at 30 x 1000 = 30000 points outside multiplayer.
    TKQHuman* h = person(cls, side);
    for (int s = 1; s <= 4; ++s) {
      h->bskills[s] = base;
      h->skills[s] = base;
      h->experiences[s] = 0;
      h->limits[s] = -1;
    }
    return h;
  }
  // The codes of the skill-up exclamations (kind 5) the player was given.
  std::vector<std::int32_t> announced() const {
    std::vector<std::int32_t> codes;
    // A recorded call is text such as a name followed by numbers. Entries with another name or
    // without three numbers fail the extraction or the name check and are skipped. Skill s is
    // announced with code 19 + s, so skill 3 gives 22.
    for (const std::string& c : view_.calls) {
      std::istringstream in(c);
      std::string name;
      std::int32_t kind = 0, unit = 0, code = 0;
      if (in >> name >> kind >> unit >> code && name == "ProcessExclamation" && kind == 5) codes.push_back(code);
    }
    return codes;
  }
  // A unit's derived parameters are marked stale; a parameter refresh
  // clears the mark (its visibility becomes 0 for a unit not crawling).
  static void stale(TKQUnit& u) { u.viditelnost = 77; }
  static bool refreshed(const TKQUnit& u) { return u.viditelnost != 77; }

  zarn_testing::RecordingView view_;
};

TEST_F(ExperienceTest, ThresholdTablesScaleBasePoints) {
  // The first index of explimits picks the scale: 0 for the factor 30, 1 for the multiplayer
  // factor 10.
  const std::int32_t base[11] = {0, 1000, 3000, 7000, 11000, 20000, 35000, 55000, 90000, 150000, 240000};
  for (int k = 0; k <= 10; ++k) {
    EXPECT_EQ(bas_explimits[k], base[k]);
    EXPECT_EQ(explimits[0][k], 30 * base[k]);
    EXPECT_EQ(explimits[1][k], 10 * base[k]);
  }
  EXPECT_EQ(mission_min_rewards[1], 400);
  EXPECT_EQ(mission_max_rewards[20], 8100);
  EXPECT_EQ(mission_exp_limits[1], 1250);
}

TEST_F(ExperienceTest, UpdateSkillsCountsLevelReachedAtItsThreshold) {
  // Levels count from the base level, not from zero. Base 3 with 90000 points has reached the
  // second threshold, 30 x 3000, so the level is 3 + 2 = 5. Base 5 has only five levels left, so
  // its points are cut to 30 x 20000 = 600000, and base 10 keeps none.
  struct Case {
    bool multi;
    std::uint8_t base;
    std::int32_t points, level, points_after;
  } cases[] = {
      {false, 3, 90000, 5, 90000},      // exactly 30 x 3000
      {false, 3, 89999, 4, 89999},
      {false, 0, 0, 0, 0},
      {false, 0, 29999, 0, 29999},
      {false, 0, 7200000, 10, 7200000},
      {false, 0, 9000000, 10, 7200000},  // beyond the last threshold: set to it
      {false, 5, 9000000, 10, 600000},   // five levels above base 5
      {false, 10, 123, 10, 0},
      {true, 0, 10000, 1, 10000},
      {true, 0, 9999, 0, 9999},
      {true, 2, 30000, 4, 30000},
  };
  for (const Case& c : cases) {
    Multiplayer = c.multi;
    TKQHuman* h = fresh(1, c.base);
    h->experiences[2] = c.points;
    update_skills(*h);
    EXPECT_EQ(h->skills[2], c.level) << c.base << " " << c.points;
    EXPECT_EQ(h->experiences[2], c.points_after) << c.base << " " << c.points;
    // Skill 1 has no points and stays at its base, so the skills are worked out independently.
    EXPECT_EQ(h->skills[1], c.base);
  }
}

// Two rules meet here: update_skills grants a level at the threshold itself, inc_experience only
// above it. At exactly 90000 the award leaves level 4, and the next point, 90001, brings level 5
// and sets the flag of that skill alone.
TEST_F(ExperienceTest, IncExperiencePassesThresholdStrictly) {
  TKQHuman* h = fresh(1, 3);
  h->experiences[1] = 89999;
  update_skills(*h);
  ASSERT_EQ(h->skills[1], 4);
  inc_experience(*h, 1, 1, true);
  EXPECT_EQ(h->experiences[1], 90000);
  EXPECT_EQ(h->skills[1], 4);
  EXPECT_FALSE(exp_changed[1]);
  inc_experience(*h, 1, 1, true);
  EXPECT_EQ(h->skills[1], 5);
  EXPECT_TRUE(exp_changed[1]);
  EXPECT_FALSE(exp_changed[2]);

  // Several levels at once, then points keep adding above level 10.
  TKQHuman* g = fresh(1, 0);
  // One point above 30 x 240000 = 7200000 passes all ten thresholds in a single award. Unlike
  // update_skills, an award does not cut the points back to the last threshold.
  inc_experience(*g, 3, 7200001, false);
  EXPECT_EQ(g->skills[3], 10);
  inc_experience(*g, 3, 500, false);
  EXPECT_EQ(g->experiences[3], 7200501);
  EXPECT_EQ(g->skills[3], 10);
}

// A cap works as a remaining allowance. With 50 left, an award of 80 adds 50 and leaves 0; with
// 100 left it adds 80 and leaves 20. Outside a mission, or when the check is off, the allowance is
// neither applied nor used up.
TEST_F(ExperienceTest, MissionLimitCapsAwards) {
  struct Case {
    std::int32_t mission, limit, award;
    bool check;
    std::int32_t added, limit_after;
  } cases[] = {
      {1, 50, 80, true, 50, 0},
      {1, -1, 80, true, 80, -1},
      {1, 100, 80, true, 80, 20},
      {1, 80, 80, true, 80, 0},
      {0, 50, 80, true, 80, 50},   // no campaign mission
      {1, 50, 80, false, 80, 50},  // without the limit
  };
  for (const Case& c : cases) {
    mission_number = c.mission;
    TKQHuman* h = fresh(1);
    h->limits[2] = c.limit;
    inc_experience(*h, 2, c.award, c.check);
    EXPECT_EQ(h->experiences[2], c.added) << c.limit << " " << c.award;
    EXPECT_EQ(h->limits[2], c.limit_after) << c.limit << " " << c.award;
  }
}

TEST_F(ExperienceTest, ClassTypeDecidesWhichSkillsAProfessionalAwardFeeds) {
  // Class 12 trains only skills 1 and 2, whatever skill the award names. The 81 points are halved
  // in whole numbers, 40 each with the odd point lost, and anything held in skills 3 and 4 is
  // wiped.
  TKQHuman* ape = fresh(12);
  ape->experiences[3] = 777;
  ape->experiences[4] = 555;
  give_professional_experience(ape, 4, 81);
  EXPECT_EQ(ape->experiences[1], 40);
  EXPECT_EQ(ape->experiences[2], 40);
  EXPECT_EQ(ape->experiences[3], 0);
  EXPECT_EQ(ape->experiences[4], 0);

  TKQHuman* ape2 = fresh(12);
  // Doubled because of the halving: each skill receives 30001, one point above the first
  // threshold.
  give_professional_experience(ape2, 1, 2 * 30001);  // skill 2 follows skill 1 up a level
  EXPECT_EQ(ape2->skills[1], 1);
  EXPECT_EQ(ape2->skills[2], 1);

  // A noble's points are copied to all four skills, but only skill 1 gains its level at once. The
  // others hold 40000 points at level 0, so points and levels may disagree here.
  TKQHuman* noble = fresh(10);
  give_professional_experience(noble, 3, 40000);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(noble->experiences[s], 40000) << s;
  EXPECT_EQ(noble->skills[1], 1);
  EXPECT_EQ(noble->skills[2], 0);  // levels of the copies unchanged

  // An ordinary class feeds just the named skill.
  TKQHuman* sci = fresh(4);
  give_professional_experience(sci, 3, 100);
  EXPECT_EQ(sci->experiences[3], 100);
  EXPECT_EQ(sci->experiences[1], 0);

  view_.clear();
  give_professional_experience(nullptr, 1, 100);  // nothing
  EXPECT_TRUE(view_.calls.empty());
}

// The person sits in the vehicle, whose parameters depend on its crew, so a gained level must
// refresh both. The award of 30001 is the smallest that gives a level from zero.
TEST_F(ExperienceTest, LevelGainIsAnnouncedAndRefreshesPersonAndContainer) {
  TKQHuman* h = fresh(1);
  TKQVehicle* v = vehicle(controler_human);
  h->jeuvnitr = v;
  stale(*h);
  stale(*v);
  give_professional_experience(h, 3, 30001);
  EXPECT_EQ(h->skills[3], 1);
  EXPECT_EQ(announced(), std::vector<std::int32_t>{22});
  EXPECT_TRUE(refreshed(*h));
  EXPECT_TRUE(refreshed(*v));

  // No level: no announcement, no refresh.
  view_.clear();
  stale(*h);
  stale(*v);
  give_professional_experience(h, 3, 10);
  EXPECT_TRUE(announced().empty());
  EXPECT_FALSE(refreshed(*h));
  EXPECT_FALSE(refreshed(*v));

  // The first skill in order is announced.
  reset_exp_changed();
  // The flags are set by hand, the higher skill first, to show that the choice follows skill order
  // and not the order of setting. Skill 2 gives code 21, and only one announcement is made for
  // both.
  exp_changed[4] = true;
  exp_changed[2] = true;
  EXPECT_TRUE(experience_result(*h));
  EXPECT_EQ(announced().back(), 21);
  reset_exp_changed();
  EXPECT_FALSE(experience_result(*h));
}

TEST_F(ExperienceTest, CombatAwardHalvesLargeDamageAndPicksTheActor) {
  // Damage up to 1000 counts in full and the part above it by half: 3000 counts as 1000 + 2000 / 2
  // = 2000. Very large damage counts for still less, as 5000 gives 2500 where that rule alone
  // would give 3000.
  struct Case {
    std::int32_t damage, counted;
  } damages[] = {{5000, 2500}, {3000, 2000}, {2000, 1500}, {1500, 1250}, {1000, 1000}, {10, 10}};
  TKQHuman* enemy = fresh(1, 0, 2);
  for (const Case& c : damages) {
    // A new soldier for each row keeps the points from adding up; each counted unit of damage is
    // worth 12.
    TKQHuman* soldier = fresh(1);
    give_attack_experience(soldier, enemy, c.damage);
    EXPECT_EQ(soldier->experiences[1], c.counted * 12) << c.damage;
  }

  TKQHuman* eng = fresh(2);
  // AktivniUtok decides which skill an engineer's attack trains, so the same 10 damage goes once
  // to skill 2 and once to skill 1.
  eng->AktivniUtok = 2;
  give_attack_experience(eng, enemy, 10);
  EXPECT_EQ(eng->experiences[2], 120);
  eng->AktivniUtok = 1;
  give_attack_experience(eng, enemy, 10);
  EXPECT_EQ(eng->experiences[1], 120);

  // Attacker and target are both on side 1, and hitting one's own side earns nothing.
  TKQHuman* friend_target = fresh(1);
  TKQHuman* shooter = fresh(1);
  give_attack_experience(shooter, friend_target, 100);
  EXPECT_EQ(shooter->experiences[1], 0);
  give_attack_experience(nullptr, enemy, 100);

  // The control type picks who learns. A manned vehicle pays its driver 6 points for each unit of
  // damage, a radar one pays the remote driver 2, and a computer one pays nobody, even with a
  // driver set. The driver is shared, so his 60 must simply stay unchanged.
  TKQHuman* driver = fresh(3);
  TKQHuman* remote = fresh(3);
  TKQVehicle* manual = vehicle(controler_human);
  manual->driver = driver;
  manual->Remote_driver = remote;
  give_attack_experience(manual, enemy, 10);
  EXPECT_EQ(driver->experiences[3], 60);
  EXPECT_EQ(remote->experiences[3], 0);
  TKQVehicle* radar = vehicle(controler_radar);
  radar->Remote_driver = remote;
  give_attack_experience(radar, enemy, 10);
  EXPECT_EQ(remote->experiences[3], 20);
  TKQVehicle* computer = vehicle(controler_computer);
  computer->driver = driver;
  give_attack_experience(computer, enemy, 10);
  EXPECT_EQ(driver->experiences[3], 60);
  give_attack_experience(vehicle(controler_human), enemy, 10);  // no driver: nothing

  // Kinds 32 and 33 pay their occupant 10 x 6 = 60 in skill 1; kind 31 is the counter-example and
  // pays nothing.
  for (std::int32_t kind : {32, 33, 31}) {
    TKQHuman* gunner = fresh(1);
    TKQBuilding* b = building(kind);
    b->nuvnitr = 1;
    b->uvnitr[1] = gunner;
    give_attack_experience(b, enemy, 10);
    EXPECT_EQ(gunner->experiences[1], kind == 31 ? 0 : 60) << kind;
  }
  give_attack_experience(building(32), enemy, 10);  // unmanned: nothing
}

TEST_F(ExperienceTest, ActivityAwardsUseTheirSkillAndFactor) {
  // Each row gives an amount, the skill it must reach and the points expected. Healing multiplies
  // by 30, and its flag adds a flat 1000: 7 x 30 + 1000 = 1210. Repairing turns 19 into 13 whole
  // points, the fraction being dropped.
  struct Case {
    void (*award)(TKQHuman*, std::int32_t);
    std::int32_t amount, skill, points;
  } cases[] = {
      {[](TKQHuman* h, std::int32_t n) { give_healing_experience(h, n, false); }, 7, 4, 210},
      {[](TKQHuman* h, std::int32_t n) { give_healing_experience(h, n, true); }, 7, 4, 1210},
      {give_repairing_experience, 19, 3, 13},
      {give_repbuilding_experience, 7, 2, 140},
      {give_repbuilding_behemoth_experience, 7, 3, 70},
      {give_research_experience, 7, 4, 91},
      {give_construction_experience, 7, 3, 105},
      {give_taming_experience, 7, 4, 21},
      {give_collecting_experience, 7, 2, 7},
      {give_capturing_building_experience, 7, 2, 35},
      {give_capturing_vehicle_experience, 7, 3, 21},
      {give_hack_vehicle_experience, 7, 4, 63},
      {give_training_experience, 7, 1, 70},
      {[](TKQHuman* h, std::int32_t n) { give_custom_experience(h, 2, n); }, 7, 2, 210},
  };
  for (const Case& c : cases) {
    // Class 4 takes points only in the named skill; class 12 or 10 would spread them and hide a
    // wrong skill.
    TKQHuman* h = fresh(4);
    c.award(h, c.amount);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(h->experiences[s], s == c.skill ? c.points : 0) << c.skill;
    c.award(nullptr, c.amount);
  }
  // In a skirmish the custom award multiplies by 10 instead of 30, so 7 gives 70 and not 210.
  skirmish = true;
  TKQHuman* h = fresh(4);
  give_custom_experience(h, 2, 7);
  EXPECT_EQ(h->experiences[2], 70);
}

// The remote driver is paid only when there is no driver. Crane work is worth 4 points for each
// unit to either of them, 5 x 4 = 20, but a load of 11 gives the driver 5 and the remote driver
// only 3.
TEST_F(ExperienceTest, VehicleAwardsGoToDriverElseRemoteDriver) {
  TKQHuman* driver = fresh(3);
  TKQHuman* remote = fresh(3);
  TKQVehicle* v = vehicle(controler_human);
  v->driver = driver;
  v->Remote_driver = remote;
  give_crane_repbuilding_experience(v, 5);
  give_collecting_experience_truck(v, 11);
  EXPECT_EQ(driver->experiences[3], 20 + 5);
  v->driver = nullptr;
  give_crane_repbuilding_experience(v, 5);
  give_collecting_experience_truck(v, 11);
  EXPECT_EQ(remote->experiences[3], 20 + 3);
  v->Remote_driver = nullptr;
  give_crane_repbuilding_experience(v, 5);  // neither: nothing
  give_collecting_experience_truck(nullptr, 5);
}

TEST_F(ExperienceTest, BothExpLimitsFindsTheBand) {
  // Works on the unscaled base thresholds. The lower bound belongs to its band, so 1000 gives 1000
  // to 3000. Negative values fall into the first band, and from 240000 on both bounds are 240000,
  // which leaves a band of zero width for a caller that divides by it.
  struct Case {
    std::int32_t e, lo, hi;
  } cases[] = {{-5, 0, 1000},          {0, 0, 1000},           {999, 0, 1000},
               {1000, 1000, 3000},     {239999, 150000, 240000}, {240000, 240000, 240000},
               {1000000, 240000, 240000}};
  TKQHuman* h = fresh(1);
  for (const Case& c : cases) {
    // Starting at -1, which is no valid bound, exposes an output that was not written.
    std::int32_t a = -1, b = -1;
    both_exp_limits(h, 1, c.e, a, b);
    EXPECT_EQ(a, c.lo) << c.e;
    EXPECT_EQ(b, c.hi) << c.e;
  }
  std::int32_t a = 0, b = 0;
  // A unit that is not a person and a skill outside 1 to 4 are errors, not silent zeros.
  EXPECT_THROW(both_exp_limits(vehicle(controler_human), 1, 0, a, b), foundation::Exception);
  EXPECT_THROW(both_exp_limits(h, 5, 0, a, b), foundation::Exception);
}

TEST_F(ExperienceTest, InterfaceFiguresUseTheirScale) {
  // 95000 points are two levels above base 3. The interface shows them divided by 30 without the
  // fraction, 3166, next to the third base threshold, 7000, as the following goal.
  TKQHuman* h = fresh(1, 3);
  h->experiences[1] = 95000;
  update_skills(*h);
  EXPECT_EQ(GetExperiencesForInterface(*h, 1), 3166);
  EXPECT_EQ(GetNextExperiencesForInterface(*h, 1), 7000);  // level 5, base 3
  skirmish = true;  // counts with 10 while the thresholds stay at 30
  EXPECT_EQ(GetExperiencesForInterface(*h, 1), 9500);
  EXPECT_EQ(h->skills[1], 5);
}

// The named skill gets the full reward and each other skill a quarter, 40000 / 4 = 10000, though
// limits[2] allows only 10. Parameters are refreshed only for the local player's side.
TEST_F(ExperienceTest, RewardGivesAQuarterToOtherSkillsAndPreviewRestores) {
  TKQHuman* h = fresh(1, 0, 0);  // local player's side
  mission_number = 1;
  h->limits[2] = 10;  // rewards ignore the limit
  stale(*h);
  give_experience_reward(h, 2, 40000);
  EXPECT_EQ(h->experiences[2], 40000);
  EXPECT_EQ(h->experiences[1], 10000);
  EXPECT_EQ(h->skills[2], 1);
  EXPECT_TRUE(refreshed(*h));

  TKQHuman* other = fresh(1, 0, 3);
  stale(*other);
  give_experience_reward(other, 1, 40000);
  EXPECT_EQ(other->skills[1], 1);
  EXPECT_FALSE(refreshed(*other));  // not the local side

  parray<std::uint8_t, 1, 4> levels;
  parray<std::int32_t, 1, 4> points;
  view_.clear();
  // The preview starts from the 10000 points left by the first reward: 10000 + 120000 passes 90000
  // and gives level 2, while skill 1 reaches 40000 and level 1. The person is restored, but the
  // exp_changed flags stay set and nothing is announced, so a caller must not take the flags for a
  // real gain.
  try_to_give_experience_reward(*h, 4, 120000, levels, points);
  EXPECT_EQ(levels[4], 2);
  EXPECT_EQ(points[4], 10000 + 120000);
  EXPECT_EQ(points[1], 10000 + 30000);
  EXPECT_EQ(levels[1], 1);
  EXPECT_EQ(h->experiences[4], 10000);
  EXPECT_EQ(h->skills[4], 0);
  EXPECT_EQ(h->experiences[1], 10000);
  EXPECT_TRUE(exp_changed[4]);
  EXPECT_TRUE(announced().empty());
}

TEST_F(ExperienceTest, SkipMissionRewardsTheLeadingSkill) {
  TKQHuman* h = fresh(3);
  // 600000 is 30 x 20000, the threshold of level 5 from base 0, so level and points agree before
  // the call.
  h->skills[3] = 5;
  h->experiences[3] = 600000;
  foundation::init_rand(5);
  skip_mission(*h, 1);
  // Two awards add up. The other skills get 3000, a quarter of 12000, and 7500, a third of 22500.
  EXPECT_EQ(h->experiences[3], 600000 + 12000 + 22500);
  for (int s : {1, 2, 4}) EXPECT_EQ(h->experiences[s], 3000 + 7500) << s;
}

TEST_F(ExperienceTest, RandomExperienceFitsTheCurrentLevel) {
  foundation::init_rand(11);
  for (int i = 0; i < 200; ++i) {
    // Base 2 and level 4 lie two thresholds up, so points fall between 90000 and 210000. The upper
    // check is tighter: 108000 is nine tenths of that 120000 band, so a new person does not start
    // right below the next level.
    TKQHuman* h = fresh(1, 2);
    h->skills[1] = 4;
    h->skills[2] = 1;   // below base: raised
    h->skills[3] = 10;
    h->skills[4] = 9;
    random_experiences(*h);
    EXPECT_GE(h->experiences[1], 90000);
    EXPECT_LT(h->experiences[1], 90000 + 108000);
    EXPECT_EQ(h->skills[2], 2);
    EXPECT_LT(h->experiences[2], 27000);
    // Level 10 has no band above it, so the points sit exactly on the eighth threshold, the
    // distance from base 2.
    EXPECT_EQ(h->experiences[3], explimits[0][8]);
    EXPECT_GE(h->experiences[4], explimits[0][7]);
    // Recomputing the levels from the random points must change nothing, which proves that the two
    // agree.
    const auto before = h->skills;
    update_skills(*h);
    EXPECT_EQ(h->skills, before);
  }
}

// The threshold index is 11 minus the base level: base 3 uses 8 and base 10 uses 1. Base 0 would
// need index 11, past the end of the table, and gets 0 points. A skill below its base is first
// raised to it, and old level flags are cleared without an announcement.
TEST_F(ExperienceTest, PerfectExperienceSetsTheBaseThreshold) {
  TKQHuman* h = fresh(1);
  h->bskills[1] = 0;
  h->bskills[2] = 3;
  h->skills[2] = 1;
  h->bskills[3] = 10;
  h->skills[3] = 10;
  h->experiences[1] = 500;
  exp_changed[1] = true;
  perfect_experiences(*h);
  EXPECT_FALSE(exp_changed[1]);
  EXPECT_EQ(h->experiences[1], 0);
  EXPECT_EQ(h->skills[2], 3);
  EXPECT_EQ(h->experiences[2], explimits[0][8]);
  EXPECT_EQ(h->experiences[3], explimits[0][1]);
  EXPECT_TRUE(announced().empty());
}

}  // namespace
