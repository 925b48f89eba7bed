// Scenes of real play through the scenario kit (testing/scenario_book.h):
// each judged by what a player would see at its end, each run twice with
// the same checksum sequence, unchanged by the random streams outside the
// game, and the same sequence as the release build's (written by
// scenario_sums before the tests run).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_view.h"
#include "testing/scenario_book.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ucorpses.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::Scene;

// The placed, living units of a side.
std::vector<TKQUnit*> living(std::uint8_t side) {
  std::vector<TKQUnit*> r;
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    TKQUnit* u = jednotky[n];
    if (u != nullptr && u->placed && !u->DeadUnit && u->strana == side && u->health > 0) r.push_back(u);
  }
  return r;
}

std::int32_t corpses() {
  std::int32_t n = 0;
  for (const tmrtvoly* c = seznam_mrtvol; c != nullptr; c = c->next) ++n;
  return n;
}

// Hexes that point at a unit but are not where it stands, as "x,y:n": a
// freed unit anywhere, or a one-hex unit at rest (activity 0) elsewhere.
std::vector<std::string> stray_hexes() {
  std::vector<std::string> r;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      const TKQUnit* u = hexes[y][x].jedn;
      if (u == nullptr) continue;
      std::int32_t number = 0;
      for (std::int32_t n = 1; n <= njednotek && number == 0; ++n)
        if (jednotky[n] == u) number = n;
      const std::string at = std::to_string(x) + "," + std::to_string(y) + ":";
      if (number == 0)
        r.push_back(at + "freed");
      else if (u->velikost == 1 && u->activity == 0 && (u->xs != x || u->ys != y))
        r.push_back(at + std::to_string(number));
    }
  return r;
}

std::string joined(const std::vector<std::string>& v) {
  std::string r;
  for (const std::string& s : v) r += s + " ";
  return r;
}

std::int32_t oil_of(std::uint8_t side) {
  for (std::int32_t p = 1; p <= npools; ++p)
    if (pools[p] != nullptr && pools[p]->side == side) return pools[p]->mats[2];
  return -1;
}

struct Game {
  explicit Game(const std::string& name) : scene(zarn_testing::scene(name)), game(scene.setup) {
    zarn_testing::stage(scene, game);
  }
  const Scene& scene;
  Scenario game;
};

// ---- (a) Walking --------------------------------------------------------------------

TEST(Scenarios, MoveOrderWalksPeopleAndAVehicleToTheTarget) {
  Game g("walk");
  auto arrived = [] {
    for (std::int32_t n = 1; n <= 5; ++n)
      if (unit_by_number(n)->ukol != nullptr || unit_by_number(n)->activity != 0) return false;
    return true;
  };
  g.game.run(6);  // the orders run at tick 5
  ASSERT_TRUE(g.game.run_until(arrived, g.scene.ticks)) << "still under way after " << g.scene.ticks << " ticks";
  // Each stands on the hex it was sent to.
  const std::pair<std::int32_t, std::int32_t> targets[] = {{44, 10}, {45, 12}, {46, 14}, {46, 16}, {50, 20}};
  for (std::int32_t n = 1; n <= 5; ++n) {
    const TKQUnit* u = unit_by_number(n);
    EXPECT_EQ(std::pair(u->xs, u->ys), targets[n - 1]) << "unit " << n;
    EXPECT_EQ(unit_at(u->xs, u->ys), u) << n;
  }
  EXPECT_EQ(joined(stray_hexes()), "");
}

// ---- (b) A fight --------------------------------------------------------------------

TEST(Scenarios, TwoSidesFightUntilOneSideIsDead) {
  zarn_testing::RecordingView view;
  Game g("battle");
  const bool over = g.game.run_until([] { return living(2).empty() || living(1).empty(); }, g.scene.ticks);
  ASSERT_TRUE(over) << "after " << g.scene.ticks << " ticks side 1 has " << living(1).size() << " and side 2 "
                    << living(2).size() << " living units";
  EXPECT_TRUE(living(2).empty());
  EXPECT_FALSE(living(1).empty());
  // Both sides fired and hit: the winners bear wounds.
  EXPECT_GT(view.count("zapni_strelbu_cloveku"), 4u);
  EXPECT_GT(view.count("zapni_strelbu_vozidlu"), 4u);
  std::int32_t wounded = 0;
  for (const TKQUnit* u : living(1)) wounded += u->health < u->maxhealth ? 1 : 0;
  EXPECT_GT(wounded, 0);
  // The fallen die, lie as corpses where they fell and leave the table and the map.
  g.game.run(200);
  EXPECT_EQ(corpses(), 2);
  for (std::int32_t n : {5, 6}) EXPECT_EQ(jednotky[n], nullptr) << n;
  EXPECT_EQ(joined(stray_hexes()), "");
}

// ---- (c) Production, research, mining and power --------------------------------------

TEST(Scenarios, TheBaseProducesResearchesMinesAndMakesPower) {
  Game g("base");
  const std::int32_t count_before = njednotek;
  const TKQUnit* solar = unit_by_number(12);
  const std::int32_t speed_before = solar->rychlost;
  // While the laboratory researches, a collector powers the base (a spare
  // one waits on hold) and the derrick pumps oil into the base's stock.
  g.game.run(2000);
  const std::int32_t plants[] = {unit_by_number(4)->activity, unit_by_number(5)->activity};
  EXPECT_TRUE(plants[0] == act_make_power || plants[1] == act_make_power) << plants[0] << " " << plants[1];
  for (std::int32_t a : plants) EXPECT_TRUE(a == act_make_power || a == act_on_hold) << a;
  EXPECT_EQ(unit_by_number(6)->activity, act_mine);
  const std::int32_t oil = oil_of(1);
  g.game.run(600);
  EXPECT_GT(oil_of(1), oil);
  g.game.run(g.scene.ticks - 2600);
  // A vehicle of the ordered parts stands outside the factory.
  const TKQVehicle* made = nullptr;
  for (std::int32_t n = count_before + 1; n <= njednotek; ++n)
    if (const TKQVehicle* v = as_vehicle(jednotky[n]); v != nullptr && v->placed) made = v;
  EXPECT_NE(made, nullptr) << "no vehicle left the factory";
  if (made != nullptr) {
    EXPECT_EQ(made->podvozek, 1);
    EXPECT_EQ(made->strana, 1);
  }
  // The research is complete and drives solar vehicles faster.
  EXPECT_TRUE(techs[48][1].res);
  EXPECT_GT(solar->rychlost, speed_before);
}

// Orders for vehicles the rules cannot build give the factory nothing to do
// and take nothing from the stock; the buildable order starts at once.
TEST(Scenarios, AFactoryMakesNoVehicleTheRulesCannotBuild) {
  const struct {
    const char* parts;  // chassis, engine, control, weapon
    bool starts;
  } cases[] = {
      {"0001,0002,0001,0002,", true},    // the base scene's vehicle
      {"0072,0000,0000,0000,", false},   // an empty chassis entry, no other part
      {"0072,0002,0001,0002,", false},   // an empty chassis entry
      {"0001,0002,0001,0000,", false},   // no weapon
      {"0001,0006,0001,0002,", false},   // an engine outside the table
      {"0001,0002,0009,0002,", false},   // a control outside the table
      {"0101,0002,0001,0002,", false},   // a chassis outside the table
      {"0001,0002,0001,0201,", false},   // a weapon outside the table
  };
  const Scene& base = zarn_testing::scene("base");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parts);
    Scenario game(base.setup);
    game.add(base.units);
    game.order(2, '>', 'D', {7, 8, 9}, zarn_testing::TestWorld::on_unit(2));
    game.run(149);
    const std::int32_t base_no = as_building(unit_by_number(2))->base;
    ASSERT_GT(base_no, 0);
    const auto stock = bases[base_no]->pool->mats;
    game.order(150, '>', 'j', {2}, std::string(" part:") + c.parts);
    game.run(2);
    const TKQUnit* factory = unit_by_number(2);
    EXPECT_EQ(factory->activity == act_factory_construct, c.starts);
    EXPECT_EQ(factory->ukol, nullptr);
    if (!c.starts) {
      EXPECT_EQ(bases[base_no]->pool->mats, stock);
    }
  }
}

// ---- (d) Building -------------------------------------------------------------------

TEST(Scenarios, WorkersRaiseABuildingFromItsSite) {
  Game g("building");
  const std::int32_t count_before = njednotek;
  g.game.run(g.scene.ticks);
  const TKQBuilding* raised = nullptr;
  for (std::int32_t n = count_before + 1; n <= njednotek; ++n)
    if (const TKQBuilding* b = as_building(jednotky[n]); b != nullptr && b->druh == 5) raised = b;
  ASSERT_NE(raised, nullptr) << "no guardhouse was begun";
  EXPECT_EQ(std::pair(raised->xs, raised->ys), std::pair(24, 14));
  EXPECT_NE(raised->activity, 18) << "still under construction";
  EXPECT_EQ(raised->maxhealth, 1000);
  EXPECT_EQ(raised->zednik, nullptr);
}

// ---- (e) Stop and replace -----------------------------------------------------------

TEST(Scenarios, StopAndReplaceOrdersTakeEffectAtTheirTick) {
  Game g("stop_replace");
  const TKQUnit* stopped = unit_by_number(1);
  const TKQUnit* sent = unit_by_number(2);
  const TKQUnit* walker = unit_by_number(3);
  g.game.run(60);  // ticks 0..59
  ASSERT_NE(stopped->ukol, nullptr);
  EXPECT_EQ(stopped->ukol->druh, 'M');
  g.game.run(1);  // tick 60 runs the stop
  EXPECT_EQ(stopped->ukol, nullptr);
  const std::pair<std::int32_t, std::int32_t> stopped_at = {stopped->domovx, stopped->domovy};
  EXPECT_EQ(stopped_at, std::pair(stopped->xs, stopped->ys));
  g.game.run(19);  // ticks 61..79
  ASSERT_NE(sent->ukol, nullptr);
  EXPECT_EQ(std::pair(sent->ukol->cilxs, sent->ukol->cilys), std::pair(32, 12));
  g.game.run(1);  // tick 80 runs the replacement
  ASSERT_NE(sent->ukol, nullptr);
  EXPECT_EQ(std::pair(sent->ukol->cilxs, sent->ukol->cilys), std::pair(20, 24));
  EXPECT_EQ(sent->ukol->dalsi, nullptr);
  ASSERT_NE(walker->ukol, nullptr);
  EXPECT_EQ(std::pair(walker->ukol->cilxs, walker->ukol->cilys), std::pair(32, 12));
  // The stopped unit finished at most the step it was in; the others go on
  // to their targets and stand there.
  EXPECT_LE(vzdalenost(stopped->xs, stopped->ys, stopped_at.first, stopped_at.second), 1);
  EXPECT_EQ(stopped->ukol, nullptr);
  const bool arrived = g.game.run_until(
      [&] { return sent->ukol == nullptr && walker->ukol == nullptr && sent->activity == 0 && walker->activity == 0; },
      g.scene.ticks - 81);
  ASSERT_TRUE(arrived) << "still under way at tick " << simulation::tick;
  EXPECT_EQ(std::pair(sent->xs, sent->ys), std::pair(20, 24));
  EXPECT_EQ(std::pair(walker->xs, walker->ys), std::pair(32, 12));
}

// ---- (f) Every class of people shoots ---------------------------------------------------

TEST(Scenarios, EachClassOfPeopleFiresAndHits) {
  Game g("shooting_range");
  constexpr std::int32_t kPairs = 14;  // shooters 1..14, their targets 15..28
  std::vector<std::set<std::int32_t>> hit_by(kPairs);
  std::vector<bool> wounded(kPairs, false);
  for (std::int32_t t = 0; t < g.scene.ticks; ++t) {
    g.game.run(1);
    for (std::int32_t i = 0; i < kPairs; ++i) {
      const TKQUnit* target = jednotky[kPairs + 1 + i];
      if (target == nullptr || target->DeadUnit) {
        wounded[std::size_t(i)] = true;  // destroyed
        continue;
      }
      if (target->kdo_postrelil > 0) hit_by[std::size_t(i)].insert(target->kdo_postrelil);
      if (target->health < target->maxhealth) wounded[std::size_t(i)] = true;
    }
  }
  for (std::int32_t i = 0; i < kPairs; ++i) {
    const TKQHuman* shooter = as_human(jednotky[i + 1]);
    ASSERT_NE(shooter, nullptr) << "shooter " << i + 1 << " fell";
    const std::string who = defhumans.classes[shooter->povolani].name;
    // Splash, and shooters whose target fell, hit the neighbours too.
    EXPECT_TRUE(hit_by[std::size_t(i)].count(i + 1)) << who << " did not hit its target";
    EXPECT_TRUE(wounded[std::size_t(i)]) << who << " did not wound its target";
  }
}

// ---- Determinism --------------------------------------------------------------------

class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, TwoRunsInOneProcessGiveTheSameChecksums) {
  const Scene& s = zarn_testing::scene(GetParam());
  const std::vector<std::uint32_t> first = zarn_testing::play(s);
  const std::vector<std::uint32_t> second = zarn_testing::play(s);
  ASSERT_EQ(first.size(), std::size_t(s.ticks));
  EXPECT_EQ(first, second);
}

TEST_P(EveryScene, TheStreamsOutsideTheGameChangeNothing) {
  const Scene& s = zarn_testing::scene(GetParam());
  const std::vector<std::uint32_t> plain = zarn_testing::play(s);
  Scenario game(s.setup);
  // Voices and remarks (stream 7), editing, water, birds, flies, faces,
  // drawing and sound move somewhere else before the units are made.
  for (std::int32_t k : {2, 7, 8, 9, 10, 13, 17, 18, 19, 20, 21})
    foundation::randomseeds[std::size_t(k)] ^= 0x5A5A5A5A;
  for (std::int32_t i = 0; i < 13; ++i) foundation::rand_hlasky(1000);
  zarn_testing::stage(s, game);
  game.run(s.ticks);
  EXPECT_EQ(game.sums(), plain);
}

std::vector<std::string> scene_names() {
  std::vector<std::string> r;
  for (const Scene& s : zarn_testing::scenes()) r.push_back(s.name);
  return r;
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, ::testing::ValuesIn(scene_names()),
                         [](const auto& info) { return info.param; });

// The release build's sums, written by scenario_sums (scripts/setup.sh test
// runs it after the release build); ZARN_RELEASE_SUMS names another file.
std::string release_sums_path() {
  const char* env = std::getenv("ZARN_RELEASE_SUMS");
  if (env != nullptr && *env != '\0') return env;
  return ZARN_SOURCE_DIR "/build/scenario_sums.txt";
}

TEST(ScenarioSums, TheReleaseBuildGivesTheSameChecksums) {
  const std::string path = release_sums_path();
  std::ifstream f(path);
  if (!f) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true")
      FAIL() << path << " is missing: the release build's scenario_sums did not run";
    GTEST_SKIP() << path << " is missing; run build/game/scenario_sums " << path << " after the release build";
  }
  std::stringstream text;
  text << f.rdbuf();
  const auto release = zarn_testing::parse_sums(text.str());
  const auto debug = zarn_testing::parse_sums(zarn_testing::sums_text());
  ASSERT_EQ(release.size(), debug.size()) << path << " holds another set of scenes; build and run it again";
  for (std::size_t i = 0; i < debug.size(); ++i) {
    EXPECT_EQ(release[i].first, debug[i].first);
    ASSERT_EQ(release[i].second.size(), debug[i].second.size()) << debug[i].first;
    for (std::size_t t = 0; t < debug[i].second.size(); ++t)
      ASSERT_EQ(release[i].second[t], debug[i].second[t])
          << debug[i].first << ": the builds part after tick " << t + 1;
  }
}

}  // namespace
