/*
 * Feeds MICROLOGIC sections as text to the rules reader and checks the numbers that end up in the
 * global defml, or the error that comes back. The tests cover keywords in the wrong subsection,
 * complete input in reversed order, and repeated or empty input. The fixture runs
 * init_gameinit_behaviour on both sides of each test, inside the setup and teardown of RulesTest.
 */
#include <iterator>
#include <string>

#include "world/tests/gameinit_test.h"
#include "world/ugameinit_behaviour.h"

namespace {

using namespace gameinit_test;
using world::defml;

class GameInitBehaviour : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    world::init_gameinit_behaviour();
  }
  // Undoes the steps of SetUp in reverse, so the base class still stands while this part is set
  // again.
  void TearDown() override {
    world::init_gameinit_behaviour();
    RulesTest::TearDown();
  }
};

// A keyword is valid only within its own subsection: DISTANCE and DELAY belong to HOMESICKNESS and
// are refused elsewhere. After the end word of a subsection the message names MICROLOGIC alone
// again, and a bad number is reported without any subsection.
TEST_F(GameInitBehaviour, ErrorsNameTheSubsectionAndLine) {
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {lines({"MICROLOGIC", "BASE 3"}), "Unexpected identifier BASE in MICROLOGIC (at line 2)"},
      {"MICROLOGIC NERVOUSNESS DISTANCE 1", "Unexpected identifier DISTANCE in MICROLOGIC NERVOUSNESS (at line 1)"},
      {"MICROLOGIC HOMESICKNESS BASE 1", "Unexpected identifier BASE in MICROLOGIC HOMESICKNESS (at line 1)"},
      {"MICROLOGIC SEARCHING CANNOT 1", "Unexpected identifier CANNOT in MICROLOGIC SEARCHING (at line 1)"},
      {lines({"MICROLOGIC", "WAITING", "CANNOT 1", "DELAY 5"}),
       "Unexpected identifier DELAY in MICROLOGIC WAITING (at line 4)"},
      {"MICROLOGIC JOBS_REGISTRING MAX_JOB 1",
       "Unexpected identifier MAX_JOB in MICROLOGIC JOBS_REGISTRING (at line 1)"},
      {"MICROLOGIC WAITING END_OF_HOMESICKNESS x",
       "Unexpected identifier END_OF_HOMESICKNESS in MICROLOGIC WAITING (at line 1)"},
      {"MICROLOGIC SEARCHING MIN_PLAN 2", "Unexpected identifier <end of file> in MICROLOGIC SEARCHING (at line 1)"},
      {"MICROLOGIC NERVOUSNESS END_OF_NERVOUSNESS",
       "Unexpected identifier <end of file> in MICROLOGIC (at line 1)"},
      {"MICROLOGIC HOMESICKNESS DELAY long", "'long' is not a valid integer value (at line 1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(section_error(c.text), c.error) << c.text;
}

TEST_F(GameInitBehaviour, ReadsEverySubsectionInAnyOrder) {
  // The values fall from 31 to 1 while the fields below are listed from 1 to 31, with subsections
  // and keywords reversed. A reader that relied on order, or stored a keyword in a neighbouring
  // field, would leave a wrong number.
  read_section(lines({
      "MICROLOGIC",
      "JOBS_REGISTRING", "DESTROYING_DECR_INTERVAL 31", "FALLING 30", "SERIOUSLY_DESTROYED 29",
      "LIGHTLY_DESTROYED 28", "DAMAGE_DECR_INTERVAL 27", "BURNING 26", "SERIOUSLY_DAMAGED 25",
      "LIGHTLY_DAMAGED 24", "WOUND_DECR_INTERVAL 23", "DYING 22", "SERIOUSLY_WOUNDED 21",
      "LIGHTLY_WOUNDED 20", "ATT_MAX 19", "ATT_INCR 18", "VICTIM 17", "ATTACKER 16",
      "END_OF_JOBS_REGISTRING",
      "WAITING", "FOLLOW 15", "SOMEONE 14", "ATTACK 13", "CANNOT 12", "END_OF_WAITING",
      "SEARCHING", "MIN_PLAN 11", "MAX_JOB 10", "SUBST_TARGET_INCR 9", "SUBST_TARGET_COUNT 8",
      "END_OF_SEARCHING",
      "HOMESICKNESS", "DELAY 7", "DISTANCE 6", "END_OF_HOMESICKNESS",
      "NERVOUSNESS", "KOEF_WAITING 5", "KOEF_FREE 4", "KOEF_MOVING 3", "INCR 2", "BASE 1",
      "END_OF_NERVOUSNESS",
      "END_OF_MICROLOGIC"}));
  // The fields in their order hold 1 to 31.
  using M = std::int32_t world::tdefml::*;
  using world::tdefml;
  // Pointers to members let one loop check all fields; the position in this list plus one is the
  // value expected, so its order matters.
  const M fields[] = {
      &tdefml::nerv_base, &tdefml::nerv_incr, &tdefml::nerv_koef_moving, &tdefml::nerv_koef_free,
      &tdefml::nerv_koef_waiting, &tdefml::hs_distance, &tdefml::hs_delay,
      &tdefml::search_subst_target_count, &tdefml::search_subst_target_incr, &tdefml::search_max_job,
      &tdefml::search_min_plan, &tdefml::waiting_cannot, &tdefml::waiting_attack,
      &tdefml::waiting_someone, &tdefml::waiting_follow, &tdefml::jobs_attacker, &tdefml::jobs_victim,
      &tdefml::jobs_att_incr, &tdefml::jobs_att_max, &tdefml::jobs_lwounded, &tdefml::jobs_swounded,
      &tdefml::jobs_dying, &tdefml::jobs_wound_decr_int, &tdefml::jobs_ldamaged,
      &tdefml::jobs_sdamaged, &tdefml::jobs_burning, &tdefml::jobs_damage_decr_int,
      &tdefml::jobs_ldestroyed, &tdefml::jobs_sdestroyed, &tdefml::jobs_falling,
      &tdefml::jobs_destroying_decr_int};
  // Keeps the list as long as the range of numbers in the text; a new keyword needs both a value
  // there and an entry here.
  static_assert(std::size(fields) == 31);
  for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(defml.*fields[i], int(i) + 1) << i;
}

// Repeated subsections merge field by field: the second HOMESICKNESS changes the distance from 10
// to 12 and leaves the delay at 20.
TEST_F(GameInitBehaviour, LaterSubsectionsOverwriteAndUnnamedFieldsStay) {
  read_section("MICROLOGIC HOMESICKNESS DISTANCE 10 DELAY 20 END_OF_HOMESICKNESS "
               "HOMESICKNESS DISTANCE 12 END_OF_HOMESICKNESS END_OF_MICROLOGIC");
  EXPECT_EQ(defml.hs_distance, 12);
  EXPECT_EQ(defml.hs_delay, 20);
  // A copy of the whole structure, so the comparison also notices a change to fields this test
  // never names.
  world::tdefml before = defml;
  read_section("MICROLOGIC END_OF_MICROLOGIC");
  EXPECT_EQ(defml, before);
}

}  // namespace
