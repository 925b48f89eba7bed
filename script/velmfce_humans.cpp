/*
 * Fills the shared creation context VELMhc with randomly drawn attributes and skills, retrains
 * listed people, and searches lists of unit numbers for one person by skill. PrepareHuman settles
 * sex and class, stores them, then runs PrepareAttr and PrepareClassSkills, which scripts can also
 * call alone. The skill routines write a base into nbsk and a wanted total into nzad, and
 * finish_skill then reduces nzad to the part above the base. The draws share one script stream, so
 * adding, dropping or reordering a rand_velm call shifts the results that follow.
 */
#include "script/velmfce_humans.h"

#include <array>
#include <cstdint>
#include <limits>

#include "foundation/urandom.h"
#include "script/velmfunctions.h"
#include "simulation/umikro_inside.h"
#include "world/ugameinit.h"
#include "world/udatstr_units.h"

namespace script {

namespace {

using foundation::rand_velm;

// The integer nearest to num / 100 for num >= 0, halves to even; held at
// the 32-bit range.
std::int32_t nearest_percent(std::int64_t num) {
  std::int64_t q = num / 100;
  const std::int64_t rem = num % 100;
  // A remainder of exactly 50 rounds up just when q is odd: 250 gives 2, 350 gives 4. A negative
  // num would leave a negative remainder and break this test.
  if (rem > 50 || (rem == 50 && q % 2 != 0)) ++q;
  return q > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max() : std::int32_t(q);
}

// Widened before the negation, because the lowest 32-bit integer has no positive counterpart in 32
// bits.
std::int64_t magnitude(std::int32_t level) { return level < 0 ? -std::int64_t(level) : std::int64_t(level); }

// Turns the total in nzad into what remains above the base: total 5 with base 2 leaves 3, while
// total 1 with base 2 leaves 0 and the person keeps the base of 2.
void finish_skill(std::int32_t j) {
  if (VELMhc.nzad[j] < VELMhc.nbsk[j])
    VELMhc.nzad[j] = 0;
  else
    VELMhc.nzad[j] -= VELMhc.nbsk[j];
}

std::int32_t skill_sum(const world::TKQHuman& h) {
  std::int32_t sum = 0;
  for (std::int32_t j = 1; j <= 4; ++j) sum += h.skills[j];
  return sum;
}

// `highest` picks the highest level (then sum), else the lowest.
std::int32_t find_skill(const tlist* units, std::int32_t skill, bool highest, bool placed_only) {
  if (skill < 1 || skill > 4) return 0;
  std::int32_t best = 0, best_level = 0, best_sum = 0;
  for (const tlist* e = units; e != nullptr; e = e->next) {
    const std::int32_t n = to_int(e->value);
    const world::TKQHuman* h = world::as_human(world::unit_by_number(n));
    // Numbers that do not lead to a human are passed over, so mixed lists are allowed.
    if (h == nullptr || (placed_only && !h->placed)) continue;
    const std::int32_t level = h->skills[skill], sum = skill_sum(*h);
    // best == 0 means nobody is chosen yet, so the first candidate is taken whatever its level.
    // The strict comparisons keep the earlier entry on a full tie.
    const bool better = best == 0 ||
                        (highest ? level > best_level || (level == best_level && sum > best_sum)
                                 : level < best_level || (level == best_level && sum < best_sum));
    if (better) {
      best = n;
      best_level = level;
      best_sum = sum;
    }
  }
  return best;
}

}  // namespace

void PrepareAttr(std::int32_t sex) {
  for (std::int32_t j = 1; j <= 2; ++j) {
    if (sex == 0) {
      // Each draw has its own statement because C++ leaves the order of operands within one
      // expression open. The result lies in 8..12, with 10 the likeliest.
      const std::int32_t a = rand_velm(3);
      const std::int32_t b = rand_velm(3);
      VELMhc.nattr[j] = 10 - a + b;
    } else {
      const std::int32_t a = rand_velm(2);
      const std::int32_t b = rand_velm(2);
      const std::int32_t c = rand_velm(2);
      // The third draw favours the attribute whose number equals the sex: that one lands in 9..12,
      // the other in 8..11.
      VELMhc.nattr[j] = sex == j ? 10 - a + b + c : 10 - a + b - c;
    }
  }
}

void PrepareClassSkills(std::int32_t klass, std::int32_t level) {
  // A class outside 1..99 gives main 0, which matches no skill, so all four skills then use the
  // secondary odds.
  const std::int32_t main = klass >= 1 && klass <= 99 ? world::defhumans.classes[klass].class_type : 0;
  for (std::int32_t j = 1; j <= 4; ++j) {
    const std::int32_t r = rand_velm(100);
    const bool is_main = j == main;
    // For the main skill a negative level gives base 3, 2 or 1 at 10, 70 and 20 percent; otherwise
    // each base is one lower at the same odds.
    if (is_main)
      VELMhc.nbsk[j] = level < 0 ? (r < 10 ? 3 : r < 80 ? 2 : 1) : (r < 10 ? 2 : r < 80 ? 1 : 0);
    else
      VELMhc.nbsk[j] = level < 0 ? (r < 10 ? 1 : 0) : (r < 10 ? 2 : r < 40 ? 1 : 0);
    // A level above 10 is taken as the exact value for all four skills: with base 0, finish_skill
    // leaves it untouched. The draw for r has been spent by then, but the one below 70 is skipped.
    if (level > 10) {
      VELMhc.nzad[j] = level;
      VELMhc.nbsk[j] = 0;
    } else {
      const std::int32_t q = rand_velm(70);
      // The main skill gets 70 to 139 percent of the level, the others 0 to 69. Level 5 with q =
      // 25 on the main skill gives 95 * 5 = 475, rounded to 5; a base of 1 then leaves 4.
      VELMhc.nzad[j] = nearest_percent(std::int64_t(is_main ? q + 70 : q) * magnitude(level));
    }
    finish_skill(j);
  }
  VELMhc.setexp = false;
}

void PrepareCustomSkills(const tlist* levels) {
  std::array<std::int32_t, 4> level{};
  for (std::size_t k = 0; k < 4 && levels != nullptr; ++k, levels = levels->next) level[k] = to_int(levels->value);
  for (std::int32_t j = 1; j <= 4; ++j) {
    const std::int32_t l = level[std::size_t(j - 1)];
    if (l < 0)
      VELMhc.nbsk[j] = rand_velm(100) < 70 ? 2 : 1;
    else if (l == 0)
      VELMhc.nbsk[j] = 0;
    else
      VELMhc.nbsk[j] = rand_velm(100) < 30 ? 1 : 0;
    const std::int32_t q = rand_velm(70);
    // Level 0 still takes this draw although the product is 0, which keeps the stream in step.
    VELMhc.nzad[j] = nearest_percent(std::int64_t(q + 70) * magnitude(l));
    finish_skill(j);
  }
  VELMhc.setexp = false;
}

void PrepareHuman(std::int32_t sex, std::int32_t klass, std::int32_t level) {
  // Resolved before PrepareAttr runs, so its branch for sex 0 is reached only by a direct call.
  if (sex == 0) sex = rand_velm(100) < 30 ? 2 : 1;
  if (klass == 0) klass = rand_velm(4) + 1;
  VELMhc.npoh = std::uint8_t(sex);
  VELMhc.npov = std::uint8_t(klass);
  PrepareAttr(sex);
  PrepareClassSkills(klass, level);
}

bool SetClass(const tlist* units, std::int32_t klass) {
  // A bad class is refused before any unit is touched. With a valid class, an empty list answers
  // true.
  if (klass < 1 || klass > 99) return false;
  bool all = true;
  for (const tlist* e = units; e != nullptr; e = e->next) {
    world::TKQHuman* h = world::as_human(world::unit_by_number(to_int(e->value)));
    if (h != nullptr)
      simulation::rekvalifikuj(*h, klass);
    else
      all = false;
  }
  return all;
}

std::int32_t FindMaxSkill(const tlist* units, std::int32_t skill) { return find_skill(units, skill, true, true); }
std::int32_t FindMaxSkill2(const tlist* units, std::int32_t skill) { return find_skill(units, skill, true, false); }
std::int32_t FindMinSkill(const tlist* units, std::int32_t skill) { return find_skill(units, skill, false, true); }

void register_humans_builtins() {
  set_velm_routine(336, [](tvalue& r, tvelm_args& a) { set_bool(r, SetClass(a.l[0], a.i[1])); });
  set_velm_routine(373, [](tvalue&, tvelm_args& a) { PrepareAttr(a.i[0]); });
  set_velm_routine(374, [](tvalue&, tvelm_args& a) { PrepareClassSkills(a.i[0], a.i[1]); });
  // The next four slots fix the class at 1 to 4, so the level moves up to the script's first
  // argument.
  set_velm_routine(375, [](tvalue&, tvelm_args& a) { PrepareClassSkills(1, a.i[0]); });
  set_velm_routine(376, [](tvalue&, tvelm_args& a) { PrepareClassSkills(2, a.i[0]); });
  set_velm_routine(377, [](tvalue&, tvelm_args& a) { PrepareClassSkills(3, a.i[0]); });
  set_velm_routine(378, [](tvalue&, tvelm_args& a) { PrepareClassSkills(4, a.i[0]); });
  set_velm_routine(379, [](tvalue&, tvelm_args& a) { PrepareCustomSkills(a.l[0]); });
  set_velm_routine(380, [](tvalue&, tvelm_args& a) { PrepareHuman(a.i[0], a.i[1], a.i[2]); });
  set_velm_routine(381, [](tvalue&, tvelm_args& a) { PrepareHuman(a.i[0], 1, a.i[1]); });
  set_velm_routine(382, [](tvalue&, tvelm_args& a) { PrepareHuman(a.i[0], 2, a.i[1]); });
  set_velm_routine(383, [](tvalue&, tvelm_args& a) { PrepareHuman(a.i[0], 3, a.i[1]); });
  set_velm_routine(384, [](tvalue&, tvelm_args& a) { PrepareHuman(a.i[0], 4, a.i[1]); });
  set_velm_routine(433, [](tvalue& r, tvelm_args& a) { set_int(r, FindMaxSkill(a.l[0], a.i[1])); });
  set_velm_routine(434, [](tvalue& r, tvelm_args& a) { set_int(r, FindMaxSkill2(a.l[0], a.i[1])); });
  set_velm_routine(443, [](tvalue& r, tvelm_args& a) { set_int(r, FindMinSkill(a.l[0], a.i[1])); });
}

}  // namespace script
