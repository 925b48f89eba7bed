// Human preparation built-ins: the draws from the script stream in their
// order, checked against a model of the stream; retraining and the skill
// searches on a small world.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/urandom.h"
#include "script/velmfce_humans.h"
#include "script/velmfunctions.h"
#include "testing/velm_rig.h"
#include "world/ugameinit.h"

namespace {

using zarn_testing::VelmRig;
constexpr int kScriptStream = 14;

// Draws of the script stream, taken ahead of the built-in from its seed.
struct Draws {
  // The seed is copied when a Draws is built, so the object must be created before the built-in
  // runs; its draws then advance this copy and leave the live stream alone.
  std::uint32_t seed = std::uint32_t(foundation::randomseeds[kScriptStream]);
  // One call costs one step of the seed whatever n is, so a caller that needs just the position in
  // the stream may pass any usual range and drop the result.
  std::int32_t next(std::int32_t n) {
    seed = foundation::RandStep(seed);
    return foundation::RandBelow(n, seed);
  }
  // Compares positions in the stream, which exposes a missing or extra draw; a draw made with the
  // wrong range shows up in the value checks instead.
  bool consumed_all() const { return seed == std::uint32_t(foundation::randomseeds[kScriptStream]); }
};

// n / 100 rounded to nearest, halves to even (n >= 0).
std::int32_t round_percent(std::int64_t n) {
  // 450 gives q 4, r 50 and stays 4 because 4 is even; 550 gives q 5, r 50 and becomes 6; 451
  // becomes 5.
  std::int64_t q = n / 100, r = n % 100;
  if (r > 50 || (r == 50 && q % 2 == 1)) ++q;
  return std::int32_t(q);
}

class VelmHumans : public ::testing::Test {
 protected:
  // The scripts below address these units by number in order of creation: the humans are 1 to 3,
  // the vehicle is 4.
  VelmHumans()
      : rig_({.units = "human 1 at 5,5 class 1\nhuman 1 at 7,5 class 2\nhuman 1 at 9,5 class 3\n"
                       "vehicle 1 at 12,12 chassis 1 engine 1 control 3 weapon 3\n"}) {}
  VelmRig rig_;
};

TEST_F(VelmHumans, AttributesDrawTwoOrThreeNumbersEach) {
  // Sex 5 matches neither attribute index, so both attributes take the lower form, 8 to 11. Sex 0
  // draws two numbers per attribute for 8 to 12, and the attribute whose index equals the sex gets
  // 9 to 12.
  for (std::int32_t sex : {0, 1, 2, 5}) {
    Draws d;
    std::int32_t want[3] = {};
    for (std::int32_t j = 1; j <= 2; ++j) {
      if (sex == 0) {
        const std::int32_t a = d.next(3), b = d.next(3);
        want[j] = 10 - a + b;
      } else {
        // Separate declarators are evaluated left to right, which fixes the order of the draws;
        // calls placed inside one sum would have no fixed order.
        const std::int32_t a = d.next(2), b = d.next(2), c = d.next(2);
        want[j] = sex == j ? 10 - a + b + c : 10 - a + b - c;
      }
    }
    script::PrepareAttr(sex);
    EXPECT_TRUE(d.consumed_all()) << sex;
    EXPECT_EQ(script::VELMhc.nattr[1], want[1]) << sex;
    EXPECT_EQ(script::VELMhc.nattr[2], want[2]) << sex;
  }
}

TEST_F(VelmHumans, ClassSkillsFollowTheMainSkill) {
  struct Row {
    std::int32_t klass, level;
  };
  for (const Row row : {Row{2, 5}, Row{1, -4}, Row{3, 0}, Row{4, 10}, Row{0, 7}, Row{120, -2}}) {
    // Classes outside 1 to 99 get main 0, which no skill index equals, so rows 0 and 120 use the
    // secondary odds for the four skills.
    const std::int32_t main = row.klass >= 1 && row.klass <= 99 ? world::defhumans.classes[row.klass].class_type : 0;
    Draws d;
    std::int32_t base[5] = {}, given[5] = {};
    for (std::int32_t j = 1; j <= 4; ++j) {
      const std::int32_t r = d.next(100);
      if (j == main)
        base[j] = row.level < 0 ? (r < 10 ? 3 : r < 80 ? 2 : 1) : (r < 10 ? 2 : r < 80 ? 1 : 0);
      else
        base[j] = row.level < 0 ? (r < 10 ? 1 : 0) : (r < 10 ? 2 : r < 40 ? 1 : 0);
      const std::int32_t q = d.next(70);
      const std::int64_t mag = row.level < 0 ? -row.level : row.level;
      // The base skill is taken off the rounded total, and the result is held at 0 when the base
      // is larger. At level 5 a main skill with r 5 and q 30 has base 2 and total 100 * 5 / 100 =
      // 5, so 3 is given.
      given[j] = std::max(0, round_percent((j == main ? q + 70 : q) * mag) - base[j]);
    }
    // Set beforehand so that the check below proves the call clears the flag, not that it happened
    // to be false.
    script::VELMhc.setexp = true;
    script::PrepareClassSkills(row.klass, row.level);
    EXPECT_TRUE(d.consumed_all()) << row.klass << " " << row.level;
    EXPECT_FALSE(script::VELMhc.setexp);
    for (std::int32_t j = 1; j <= 4; ++j) {
      EXPECT_EQ(script::VELMhc.nbsk[j], base[j]) << row.klass << " " << row.level << " skill " << j;
      EXPECT_EQ(script::VELMhc.nzad[j], given[j]) << row.klass << " " << row.level << " skill " << j;
    }
  }
}

TEST_F(VelmHumans, LevelAboveTenIsGivenWholeWithFourDraws) {
  Draws d;
  // Four steps bring the model level with the built-in; the values are unused because the level is
  // given unchanged.
  for (int k = 0; k < 4; ++k) d.next(100);
  script::PrepareClassSkills(2, 15);
  EXPECT_TRUE(d.consumed_all());
  for (std::int32_t j = 1; j <= 4; ++j) {
    EXPECT_EQ(script::VELMhc.nzad[j], 15);
    EXPECT_EQ(script::VELMhc.nbsk[j], 0);
  }
  // The fields still hold 15 from the call above, so zeros here show that level 0 overwrites them.
  // No model is needed, as a zero level gives 0 for any draw.
  script::PrepareClassSkills(1, 0);
  for (std::int32_t j = 1; j <= 4; ++j) EXPECT_EQ(script::VELMhc.nzad[j], 0);
}

TEST_F(VelmHumans, HalvesRoundToEven) {
  // Level 5 for the main skill: (q + 70) * 5 / 100 is a half for odd q + 70
  // multiples of 10: 90 * 5 = 450 -> 4, 110 * 5 = 550 -> 6.  Search a seed
  // whose first skill draw for q gives such a case and compare.
  for (std::uint32_t s = 1; s < 4000; ++s) {
    foundation::set_randseed(kScriptStream, std::int32_t(s));
    Draws d;
    d.next(100);
    const std::int32_t q = d.next(70);
    // Passes q of 0, 20, 40 or 60, where (q + 70) * 5 ends in 50.
    if ((q + 70) % 20 != 10) continue;
    script::PrepareClassSkills(1, 5);  // class 1: skill 1 is the main skill
    // Adding the base back recovers the rounded total. The smallest total here is 4 (from 350) and
    // the largest base is 2, so the clamp at 0 cannot hide the rounding.
    const std::int32_t rounded = script::VELMhc.nzad[1] + script::VELMhc.nbsk[1];
    const std::int32_t half = (q + 70) * 5 / 100;  // the integer below the half
    EXPECT_EQ(rounded, half % 2 == 0 ? half : half + 1) << "q " << q;
    return;
  }
  FAIL() << "no seed gave a half";
}

TEST_F(VelmHumans, CustomSkillsDrawPerLevelKind) {
  ASSERT_TRUE(rig_.compile("starting PrepareCustomSkills([-3, 0, 6]);")) << rig_.error();
  Draws d;
  // The script passes three levels; the fourth skill is expected to behave as level 0.
  const std::int32_t levels[4] = {-3, 0, 6, 0};
  std::int32_t base[4] = {}, given[4] = {};
  for (int j = 0; j < 4; ++j) {
    if (levels[j] < 0) base[j] = d.next(100) < 70 ? 2 : 1;
    else if (levels[j] > 0) base[j] = d.next(100) < 30 ? 1 : 0;
    // Drawn for a zero level too, although it is then multiplied by 0. A zero level skips just the
    // base draw, so the four skills cost 2, 1, 2 and 1 draws.
    const std::int32_t q = d.next(70);
    const std::int64_t mag = levels[j] < 0 ? -levels[j] : levels[j];
    given[j] = std::max(0, round_percent((q + 70) * mag) - base[j]);
  }
  rig_.run(1);
  EXPECT_TRUE(d.consumed_all());
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(script::VELMhc.nbsk[j + 1], base[j]) << j;
    EXPECT_EQ(script::VELMhc.nzad[j + 1], given[j]) << j;
  }
}

TEST_F(VelmHumans, PrepareHumanDrawsSexThenClassFirst) {
  ASSERT_TRUE(rig_.compile("var r; starting begin PrepareHuman(0, 0, 3); r := [hc_sex, hc_class]; end;"))
      << rig_.error();
  Draws d;
  // A zero sex or class asks for a random one. The sex must be drawn before the class, since
  // swapping them would feed each the other's number.
  const std::int32_t sex = d.next(100) < 30 ? 2 : 1;
  const std::int32_t klass = d.next(4) + 1;
  for (int k = 0; k < 6; ++k) d.next(2);  // the attributes of a given sex
  for (int k = 0; k < 4; ++k) d.next(100), d.next(70);  // the skills of level 3
  rig_.run(1);
  EXPECT_EQ(rig_.local("r"), "[" + std::to_string(sex) + "," + std::to_string(klass) + "]");
  EXPECT_TRUE(d.consumed_all());
}

TEST_F(VelmHumans, NamedPreparationsFixTheClass) {
  ASSERT_TRUE(rig_.compile("var r; starting begin PrepareMechanic(2, 4); r := [hc_sex, hc_class];"
                           " PrepareScientistSkills(1); r := r ^ [hc_class]; end;"))
      << rig_.error();
  rig_.run(1);
  // The last element is hc_class read again after PrepareScientistSkills, so that call must leave
  // the 3 set by PrepareMechanic in place.
  EXPECT_EQ(rig_.local("r"), "[2,3,3]");
}

TEST_F(VelmHumans, SetClassRetrainsPeopleAndReportsOthers) {
  ASSERT_TRUE(rig_.compile("var r; starting r := [SetClass([4, 1], 2), SetClass([2], 100), SetClass([3], 4)];"))
      << rig_.error();
  rig_.run(1);
  // The vehicle in the first list makes the result 0, yet unit 1 from the same list is still
  // retrained. Class 100 is refused and unit 2 keeps its class.
  EXPECT_EQ(rig_.local("r"), "[0,0,1]");
  EXPECT_EQ(world::as_human(world::unit_by_number(1))->povolani, 2);
  EXPECT_EQ(world::as_human(world::unit_by_number(2))->povolani, 2);
  EXPECT_EQ(world::as_human(world::unit_by_number(3))->povolani, 4);
}

TEST_F(VelmHumans, SkillSearches) {
  auto set = [](std::int32_t n, std::vector<std::uint8_t> s) {
    world::TKQHuman* h = world::as_human(world::unit_by_number(n));
    for (std::int32_t j = 1; j <= 4; ++j) h->skills[j] = s[std::size_t(j - 1)];
  };
  set(1, {5, 3, 2, 2});  // sum 12
  set(2, {5, 4, 3, 2});  // sum 14
  set(3, {4, 6, 5, 5});  // sum 20
  ASSERT_TRUE(rig_.compile("var r; starting r := [FindMaxSkill([1, 2, 3], 1), FindMinSkill([1, 2, 3], 1),"
                           " FindMinSkill([1, 2], 1), FindMaxSkill([], 1), FindMaxSkill([4, 0, 20001], 1),"
                           " FindMaxSkill([1, 2, 3], 5), FindMaxSkill([3, 3], 2), FindMinSkill([2, 1], 4)];"))
      << rig_.error();
  rig_.run(1);
  // Units 1 and 2 tie at 5 in skill 1, and the sum of the skills decides: the maximum takes 2
  // (14), the minimum takes 1 (12). The last search ties at 2 in skill 4 and gives 1 although 2 is
  // listed first. Empty lists, unusable units and skill 5 give 0.
  EXPECT_EQ(rig_.local("r"), "[2,3,1,0,0,0,3,1]");
}

}  // namespace
