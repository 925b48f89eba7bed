// The base commander on the real rules (testing/scenario.h): who counts as
// builder, helper and scientist, the site type and the research step, the
// task list it derives from its builds and researches, the orders of its
// tick, its ending, its save block, and a whole game in which it raises a
// laboratory and researches there, played twice with the same checksums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/tests/mc_lists.h"
#include "ai/umc.h"
#include "ai/umc_base.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "script/velm_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/scenario.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_tech.h"
#include "world/upredicates.h"

namespace {

using namespace ai;
using world::TKQUnit;
using zarn_testing::Scenario;

// Turns units into their numbers in the same order, leaving out null entries, so a line that
// placed no unit does not put a false number into a commander's list.
std::vector<std::int32_t> numbers(const std::vector<TKQUnit*>& u) {
  std::vector<std::int32_t> n;
  for (const TKQUnit* x : u)
    if (x != nullptr) n.push_back(x->cislo);
  return n;
}

// The low byte of an id is the slot in mc. The id itself is not compared, so this also reaches the
// slot of a commander that has ended.
tmc& slot_of(std::int32_t id) { return mc[std::size_t(id & 255)]; }

// The pointers lead into the commander's live task list. A tick may rebuild that list, so the
// tests fetch them again after calling McBase.
std::vector<const tmctask*> tasks_of(std::int32_t id) {
  std::vector<const tmctask*> r;
  for (const tmctask* t = slot_of(id).tasks; t != nullptr; t = t->nextt) r.push_back(t);
  return r;
}

char first_task(const TKQUnit& u) { return u.ukol != nullptr ? u.ukol->druh : 0; }

// Building types of nation 1 in the game's rules.
constexpr std::int32_t stockade = 1;    // kind 0, upgrades to 1
constexpr std::int32_t guardhouse = 5;  // kind 4, upgrades to 5
constexpr std::int32_t garrison = 6;    // kind 5, no upgrade
constexpr std::int32_t study_hall = 7;  // kind 6, upgrades to 7

class McBaseTest : public ::testing::Test {
 protected:
  // Commanders are global and outlive a test unless closed. TearDown runs before the scenario
  // member is destroyed, so they close while their world still exists, and init_mc then resets the
  // table for the next test.
  void TearDown() override {
    destroy_mcs();
    init_mc();
  }
  // Each build is written as kind, x, y, facing, where a facing of -1 leaves the choice to the
  // commander. cont adds the option that keeps the commander alive after its work is done.
  std::int32_t base(const std::vector<TKQUnit*>& units, std::initializer_list<std::vector<std::int32_t>> builds,
                    std::initializer_list<std::int32_t> researches = {}, bool cont = false) {
    return builtin_McBase(0, l_.ints(numbers(units)), cont ? l_.lists({{mc_base_cont}}) : nullptr, nullptr,
                          l_.ints(researches), l_.lists(builds));
  }
  Scenario game_{{.width = 50, .height = 40, .seed = 5, .relief = 0}};
  Lists l_;
};

// The three roles are tested apart because they overlap: the engineer and the crane are builder
// and helper at once, and the scientist is helper and researcher. A vehicle counts by its weapon,
// so the same chassis with weapon 5 instead of 13 has no role at all.
TEST_F(McBaseTest, WorkersAreSortedByClassAndWeapon) {
  struct Row {
    const char* line;
    bool builder, helper, researcher;
  };
  const Row rows[] = {
      {"human 1 at 10,10 class 1", false, true, false},   // soldier
      {"human 1 at 10,12 class 2", true, true, false},    // engineer
      {"human 1 at 10,14 class 3", false, true, false},   // mechanic
      {"human 1 at 10,16 class 4", false, true, true},    // scientist
      {"human 1 at 10,18 class 5", false, true, false},   // class type 1
      {"human 1 at 18,20 class 10", false, false, false}, // class type 5
      {"vehicle 1 at 14,10 chassis 3 engine 1 control 3 weapon 13", true, true, false},  // crane
      {"vehicle 1 at 14,14 chassis 3 engine 1 control 3 weapon 5", false, false, false},
      {"building 1 at 20,20 type 1", false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const TKQUnit* u = game_.add_one(r.line);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(is_builder(*u), r.builder);
    EXPECT_EQ(is_help_builder(*u), r.helper);
    EXPECT_EQ(is_researcher(*u), r.researcher);
  }
}

// An upgraded kind cannot be raised directly. The site gets the type it is upgraded from, so kind
// 5 starts as a guardhouse and becomes a garrison by a later upgrade.
TEST_F(McBaseTest, SiteTypeIsTheBaseTypeOfTheKind) {
  struct Row {
    std::int32_t kind, nation, type;
  };
  const Row rows[] = {
      {0, 1, stockade},    // a depot is a base type
      {1, 1, stockade},    // a storehouse is built as a stockade
      {4, 1, guardhouse},  // a guardhouse
      {5, 1, guardhouse},  // a garrison is built as a guardhouse
      {7, 1, study_hall},  // a research wing is built as a study hall
  };
  for (const Row& r : rows) EXPECT_EQ(mc_base_site_type(r.kind, r.nation), r.type) << r.kind;
}

TEST_F(McBaseTest, ResearchStepDescendsToTheFirstUnresearchedPrerequisite) {
  // 36 needs 34, which needs 48; 45 needs 35.
  struct Row {
    std::int32_t tech;
    std::vector<std::int32_t> known;
    std::int32_t step;
  };
  // The step is the first technology on the way that can be researched now. For 36 with nothing
  // known the search goes through 34 to 48; with 48 known it stops at 34; with both known it is 36
  // itself.
  const std::vector<Row> rows = {
      {36, {}, 48}, {36, {48}, 34}, {36, {48, 34}, 36}, {45, {}, 35}, {45, {35}, 45}, {48, {}, 48},
  };
  for (const Row& r : rows) {
    // The technology flags are global, so the five used here are cleared before each row sets its
    // own.
    for (std::int32_t t : {34, 35, 36, 45, 48}) world::techs[t][1].res = false;
    for (std::int32_t t : r.known) world::techs[t][1].res = true;
    EXPECT_EQ(mc_base_research_step(r.tech, 1), r.step) << r.tech;
  }
  // Numbers outside the table, here 0 and 201, raise an exception instead of being used as an
  // index.
  EXPECT_THROW(mc_base_research_step(0, 1), std::exception);
  EXPECT_THROW(mc_base_research_step(201, 1), std::exception);
}

TEST_F(McBaseTest, AnUnbuiltDepotIsTheOnlyBuildTask) {
  const auto u = game_.add("human 1 at 20,20 class 2\nhuman 1 at 22,20 class 2\n");
  // The list asks for a depot, a guardhouse and a study hall. While the depot is missing the other
  // two give no tasks, though the research still does.
  const std::int32_t id = base(u, {{0, 12, 10, 2}, {4, 20, 10, 0}, {6, 30, 10, 0}}, {48});
  mc_base_make_tasks(id & 255, 1);
  const auto t = tasks_of(id);
  ASSERT_EQ(t.size(), 2u);  // the depot, then the research
  EXPECT_EQ(t[0]->tt, tt_build);
  // In a build task par[1] holds the kind and par[4] the facing, here 0 and 2 from the first entry
  // of the list.
  EXPECT_EQ(t[0]->par[1], 0);
  EXPECT_EQ(t[0]->par[4], 2);
  EXPECT_EQ(t[1]->tt, tt_research);
  // In a research task par[1] is the number of the laboratory and 0 means none was found. par[2]
  // is the technology.
  EXPECT_EQ(t[1]->par[1], 0);
  EXPECT_EQ(t[1]->par[2], 48);
  McBase(id & 255);
  // The first engineer is sent to raise a stockade there; the research
  // without a laboratory is dropped.
  ASSERT_EQ(tasks_of(id).size(), 1u);
  // The workers of a task are counted from uns[1], and a 0 marks a free place.
  EXPECT_EQ(tasks_of(id)[0]->uns[1], u[0]->cislo);
  ASSERT_EQ(first_task(*u[0]), 'B');
  EXPECT_EQ(u[0]->ukol->cilxs, 12);
  EXPECT_EQ(u[0]->ukol->cilys, 10);
  // The order carries a building type and not the kind from the list: kind 0 has become type 1.
  EXPECT_EQ(u[0]->ukol->param1, stockade);
  EXPECT_EQ(u[0]->ukol->param2, 2);
  EXPECT_EQ(first_task(*u[1]), 0);
  // While the builder is on its way nobody else is sent.
  McBase(id & 255);
  EXPECT_EQ(tasks_of(id).size(), 1u);
  EXPECT_EQ(first_task(*u[1]), 0);
}

TEST_F(McBaseTest, FacingMinusOneIsTheTickModSix) {
  const auto u = game_.add("building 1 at 12,10 type 1\nhuman 1 at 20,20 class 2\n");
  game_.run(3);
  // The depot at 12,10 already stands, so the guardhouse at 24,14 can be tasked at once.
  const std::int32_t id = base({u[1]}, {{0, 12, 10, 0}, {4, 24, 14, -1}});
  McBase(id & 255);
  ASSERT_EQ(first_task(*u[1]), 'B');
  EXPECT_EQ(u[1]->ukol->param1, guardhouse);
  // Taking the tick modulo 6 gives a facing from 0 to 5 that is the same when the game is
  // replayed. McBase does not move the clock, so the tick read here is the one it used.
  EXPECT_EQ(u[1]->ukol->param2, simulation::tick % 6);
  EXPECT_EQ(u[1]->ukol->cilxs, 24);
}

TEST_F(McBaseTest, AFinishedBuildingWithoutUpgradeGivesNoTaskAndADamagedOneTwoRepairers) {
  // 1000 is full health. A single point less turns a finished building into a repair task.
  for (const std::int32_t health : {1000, 999}) {
    SCOPED_TRACE(health);
    zarn_testing::RecordingEvents events;
    // Both passes share one world, so the second uses a column away from the first garrison.
    const std::string x = health == 1000 ? "20" : "34";
    const auto u = game_.add("building 1 at " + x + ",10 type " + std::to_string(garrison) + " health " +
                             std::to_string(health) + "\nhuman 1 at " + x + ",20 class 2\nhuman 1 at " + x +
                             ",22 class 2\nhuman 1 at " + x + ",24 class 2\n");
    const std::int32_t id = base({u[1], u[2], u[3]}, {{5, std::stoi(x), 10, 0}});
    McBase(id & 255);
    if (health == 1000) {
      EXPECT_FALSE(exist_mc(id));
      // With nothing to build, upgrade, repair or research the commander ends itself within its
      // first tick.
      EXPECT_TRUE(events.has({script::SE_McDone, id, mc_done_normal}));
      continue;
    }
    ASSERT_TRUE(exist_mc(id));
    const auto t = tasks_of(id);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->uns[1], u[1]->cislo);
    EXPECT_EQ(t[0]->uns[2], u[2]->cislo);
    // Three engineers are free but a repair takes two, so the third place stays 0 and the last
    // engineer idle.
    EXPECT_EQ(t[0]->uns[3], 0);
    for (std::size_t i : {1u, 2u}) {
      ASSERT_EQ(first_task(*u[i]), 'o');
      EXPECT_EQ(u[i]->ukol->cilobj, u[0]);
    }
    EXPECT_EQ(first_task(*u[3]), 0);
  }
}

TEST_F(McBaseTest, WithOptionOneAFinishedBaseStaysAndRepairsWhatIsDamagedLater) {
  zarn_testing::RecordingEvents events;
  const auto u = game_.add("building 1 at 12,10 type 1\nhuman 1 at 20,20 class 2\n");
  const std::int32_t id = base({u[1]}, {{0, 12, 10, 0}}, {}, true);
  McBase(id & 255);
  // The second tick shows that the commander neither ends nor reports itself done when it has been
  // idle before.
  McBase(id & 255);
  EXPECT_TRUE(exist_mc(id));
  EXPECT_TRUE(tasks_of(id).empty());
  EXPECT_TRUE(events.raised.empty());
  // The damage comes after the base was complete. The build list is compared with the world again
  // on each tick, so the next one finds it.
  u[0]->health = 600;
  McBase(id & 255);
  ASSERT_EQ(tasks_of(id).size(), 1u);
  EXPECT_EQ(first_task(*u[1]), 'o');
}

TEST_F(McBaseTest, WithoutPeopleTheCommanderEnds) {
  zarn_testing::RecordingEvents events;
  // The build is still open, which is why the reason reported is the lack of people and not a
  // normal end.
  const std::int32_t id = base({}, {{4, 20, 10, 0}});
  McBase(id & 255);
  EXPECT_FALSE(exist_mc(id));
  EXPECT_TRUE(events.has({script::SE_McDone, id, mc_done_no_people}));
}

TEST_F(McBaseTest, ABasicResearchGoesToTheFirstLaboratoryOfTheBuildList) {
  const auto u = game_.add(
      "building 1 at 12,10 type 1\n"
      "building 1 at 24,10 type 7\n"
      "building 1 at 36,10 type 7\n"
      "human 1 at 30,20 class 4\n"
      "human 1 at 32,20 class 4\n");
  game_.run(2);
  // The build list names the laboratory at 36,10 first; 45 needs 35 first.
  const std::int32_t id = base({u[3], u[4]}, {{6, 36, 10, 0}, {6, 24, 10, 0}}, {45});
  McBase(id & 255);
  const auto t = tasks_of(id);
  ASSERT_EQ(t.size(), 1u);
  // u[2] is the laboratory at 36,10. The task names 35 and not the 45 that was asked for, because
  // the research step comes down to the open prerequisite.
  EXPECT_EQ(t[0]->par[1], u[2]->cislo);
  EXPECT_EQ(t[0]->par[2], 35);
  // The laboratory itself gets the research order. The scientists are sent in by the next tick,
  // when it is seen working.
  ASSERT_EQ(first_task(*u[2]), 'i');
  EXPECT_EQ(u[2]->ukol->param1, 35);
  EXPECT_EQ(first_task(*u[1]), 0);
  // Once the laboratory is working the scientists are sent in.
  McBase(id & 255);
  for (const TKQUnit* s : {u[3], u[4]}) {
    ASSERT_EQ(first_task(*s), 'e');
    EXPECT_EQ(s->ukol->cilobj, u[2]);
  }
}

TEST_F(McBaseTest, APlainLaboratoryIsGivenItsSpecialisation) {
  const auto u = game_.add(
      "building 1 at 12,10 type 1\n"
      "building 1 at 24,10 type 7\n"
      "human 1 at 30,20 class 2\n");
  game_.run(2);
  // Kind 13 is asked for where a plain study hall of kind 6 stands. The upgrade order goes to the
  // building and carries the wanted kind in param1.
  const std::int32_t id = base({u[2]}, {{13, 24, 10, 0}});
  McBase(id & 255);
  ASSERT_EQ(tasks_of(id).size(), 1u);
  ASSERT_EQ(first_task(*u[1]), 'b');
  EXPECT_EQ(u[1]->ukol->param1, 13);
  // An upgradable building of an earlier kind is upgraded plainly.
  close_mc(id);
  const auto g = game_.add("building 1 at 24,24 type 5\n");
  const std::int32_t id2 = base({u[2]}, {{5, 24, 24, 0}});
  McBase(id2 & 255);
  ASSERT_EQ(first_task(*g[0]), 'b');
  // A param1 of 0 means the ordinary next step, here from guardhouse to garrison, with no
  // specialisation to choose.
  EXPECT_EQ(g[0]->ukol->param1, 0);
}

TEST_F(McBaseTest, SaveBlockRoundTripAndDamagedBlocks) {
  const auto u = game_.add("human 1 at 20,20 class 2\n");
  const std::int32_t id = base(u, {{0, 12, 10, 2}, {4, 20, 10, -1}}, {48, 35});
  // Copies are taken because the slots are wiped before loading, and the loaded lists have to be
  // compared with what was there before.
  const auto builds = slot_of(id).builds;
  const auto researchs = slot_of(id).researchs;
  // The binary pass saves the commander that the text pass has loaded, so it also shows that a
  // loaded commander can be saved again.
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    foundation::usaveloadutils_reset();
    foundation::SaveLoadUtils.bin = binary;
    foundation::openwr_memory(binary ? "m.bin" : "m.txt");
    save_mc_commands();
    foundation::closewr();
    const std::string saved = foundation::stream_output();
    if (!binary) {
      EXPECT_NE(saved.find("BUILDING 2"), std::string::npos) << saved;
      EXPECT_NE(saved.find("RESEARCH 2"), std::string::npos) << saved;
    }
    // Emptying the slots and the count makes sure that what is found after loading came from the
    // stream.
    for (auto& s : mc) s = tmc{};
    nmc = 0;
    foundation::openrd_memory(binary ? "m.bin" : "m.txt", saved);
    // load_mc_commands starts after the opening keyword, so the caller has to read that first.
    ASSERT_EQ(foundation::rdc(), kw_MC_COMMANDS);
    load_mc_commands();
    foundation::closerd();
    EXPECT_EQ(slot_of(id).typ, mc_base);
    EXPECT_EQ(slot_of(id).builds, builds);
    EXPECT_EQ(slot_of(id).researchs, researchs);
  }
  // Loads a text into an empty table and returns the message of the exception, or a fixed text
  // when there was none. The stream is closed on both paths, so one damaged block does not disturb
  // the next.
  const auto load = [&](const std::string& text) -> std::string {
    init_mc();
    foundation::usaveloadutils_reset();
    foundation::SaveLoadUtils.bin = false;
    foundation::openrd_memory("m.txt", text);
    try {
      foundation::rdc();
      load_mc_commands();
    } catch (const foundation::Exception& e) {
      foundation::closerd();
      return e.message();
    }
    foundation::closerd();
    return "(no error)";
  };
  const std::string head = "MC_COMMANDS\nIDENT 1 1\nSPECS\n";
  // A complete block comes first to show that the shared head is accepted, so the failures below
  // are due to what follows it.
  EXPECT_EQ(load(head + "BUILDING 1\n4 20 10 -1\nRESEARCH 1\n48\nEND_OF_SPECS\nLAST\nEND_OF_MC_COMMANDS\n"),
            "(no error)");
  EXPECT_NE(load(head + "PATH 1\n"), "(no error)");
  // The damaged blocks differ in kind: a keyword that is refused here, a negative count, a
  // technology number of 300 beyond the table, and a count of 2 with a single entry before the
  // text ends.
  EXPECT_NE(load(head + "BUILDING -1\n"), "(no error)");
  EXPECT_NE(load(head + "RESEARCH 1\n300\n"), "(no error)");
  EXPECT_NE(load(head + "BUILDING 2\n4 20 10 -1\n"), "(no error)");
  foundation::usaveloadutils_reset();
}

// ---- A whole game ---------------------------------------------------------------------

struct Outcome {
  std::vector<std::uint32_t> sums;
  std::vector<std::vector<std::int32_t>> events;  // buildings and researches done, McDone
  // Stays -1 when no building stands on the site, which no real kind equals.
  std::int32_t lab_kind = -1;   // of the building on the laboratory's site
  std::int32_t lab_health = 0;
  bool researched = false;
  std::int32_t ticks = 0;
  // The default comparison covers the fields in full, checksums and events included, so two equal
  // outcomes mean two games that ran alike.
  bool operator==(const Outcome&) const = default;
};

// A stockade with its stock, three engineers and two scientists: the
// commander raises a study hall, then researches a general technology
// whose prerequisite it researches first.
Outcome base_game() {
  zarn_testing::RecordingEvents events;
  Outcome o;
  Scenario game({.width = 50, .height = 40, .seed = 83, .relief = 0});
  const std::vector<TKQUnit*> u = game.add(
      "building 1 at 12,10 type 1\n"
      "stock 1 cans 1000 oil 1000 veverovo 200\n"
      "human 1 at 10,16 class 2\n"
      "human 1 at 12,16 class 2\n"
      "human 1 at 14,16 class 2\n"
      "human 1 at 16,16 class 4 skill 10\n"
      "human 1 at 18,16 class 4 skill 10\n");
  // Short researches, so that the game stays short.
  world::deftechs[35].time = 30;
  world::deftechs[45].time = 30;
  game.run(2);
  Lists l;
  // The depot in the build list already stands, and 45 needs 35. What remains is to raise the
  // study hall, research 35 and then 45.
  const std::int32_t id = builtin_McBase(0, l.ints(numbers({u[1], u[2], u[3], u[4], u[5]})), nullptr, nullptr,
                                         l.ints({45}), l.lists({{0, 12, 10, 0}, {6, 26, 14, 0}}));
  o.ticks = 0;
  // The game runs tick by tick until the commander has ended, with 8000 ticks as a limit so that a
  // commander that never ends fails the test instead of hanging it.
  for (; o.ticks < 8000 && exist_mc(id); ++o.ticks) game.run(1);
  game.run(5);
  o.sums = game.sums();
  // Other events are left out, so the expected list stays short and keeps the order in which these
  // three kinds were raised.
  for (const auto& e : events.raised)
    if (e[0] == script::SE_McDone || e[0] == script::SE_ResearchComplete || e[0] == script::SE_BuildingComplete)
      o.events.push_back(e);
  if (const world::TKQBuilding* b = world::as_building(world::unit_at(26, 14))) {
    o.lab_kind = world::building_kind(b->druh);
    o.lab_health = b->health;
  }
  o.researched = world::techs[45][1].res && world::techs[35][1].res;
  // The commanders are closed before the world and the recorder go out of scope, and the second
  // game starts without any left over.
  destroy_mcs();
  return o;
}

TEST(McBaseScenario, ABaseCommanderRaisesALaboratoryAndResearchesThere) {
  const Outcome a = base_game();
  EXPECT_EQ(a.lab_kind, 6);
  EXPECT_EQ(a.lab_health, 1000);
  EXPECT_TRUE(a.researched);
  // The laboratory stands, the prerequisite is researched first, and the
  // commander ends itself once all is done.
  ASSERT_EQ(a.events.size(), 4u);
  // One building is reported, the study hall, as the stockade was there from the start.
  EXPECT_EQ(a.events[0][0], script::SE_BuildingComplete);
  EXPECT_EQ(a.events[1][0], script::SE_ResearchComplete);
  EXPECT_EQ(a.events[1][1], 35);
  EXPECT_EQ(a.events[2][0], script::SE_ResearchComplete);
  EXPECT_EQ(a.events[2][1], 45);
  EXPECT_EQ(a.events[3][0], script::SE_McDone);
  EXPECT_EQ(a.events[3][2], mc_done_normal);
  // Reaching the limit would mean that the loop was cut off and the commander had not ended by
  // itself.
  EXPECT_LT(a.ticks, 8000);
  // The second game is played from the same seed in the same process, so state left over from the
  // first would show up as a difference too.
  EXPECT_EQ(base_game(), a);
}

}  // namespace
