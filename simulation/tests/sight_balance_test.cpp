// Sight weights of real play against a recount: people enter and leave a
// factory, a guardhouse, an earthwork and a pillbox, a factory sends a made
// vehicle out with one of its workers as the driver, a driven vehicle is
// recycled, its driver kept inside the factory, a soldier lies down and gets
// up, a vehicle is made with its driver in it, and an earthwork is rebuilt
// into a bunker and into a turret, which block lines of sight that it left
// open.  After every tick the weights of every hex and the counts of the
// sides that see each unit inside must be what reset_LOS counts from
// nothing; the game goes on from the recount, so each tick's drift is its
// own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "simulation/gameengine.h"
#include "simulation/uboarding.h"
#include "testing/recording_view.h"
#include "testing/scenario_book.h"
#include "world/u_map.h"
#include "world/ucreate.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uexp.h"
#include "world/ugameinit_tech.h"
#include "world/umikroactions_place.h"
#include "world/usight.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::SceneOrder;
using zarn_testing::TestWorld;

std::vector<std::array<std::int32_t, 9>> weights() {
  std::vector<std::array<std::int32_t, 9>> w;
  for (const thex& h : map->hex_store) w.push_back(h.jakvidet);
  return w;
}

// The fog shown for the test (druh_fogu 0): hexes are drawn coming into
// sight and falling into fog.
struct ShownFog {
  std::uint8_t kept = druh_fogu;
  ShownFog() { druh_fogu = 0; }
  ~ShownFog() { druh_fogu = kept; }
  ShownFog(const ShownFog&) = delete;
  ShownFog& operator=(const ShownFog&) = delete;
};

// The seen counts of the people inside buildings and vehicles and of the
// vehicles driven in to be recycled.
std::vector<std::array<std::uint8_t, 9>> seen_inside() {
  std::vector<std::array<std::uint8_t, 9>> c;
  for (std::int32_t i = 1; i <= njednotek; ++i) {
    std::array<std::uint8_t, 9> k{};
    const TKQUnit* u = jednotky[i];
    const TKQHuman* h = as_human(u);
    if ((h != nullptr && h->jeuvnitr != nullptr) || (u != nullptr && u->activity == act_unplaced))
      std::copy(u->kdokolikvidi.begin(), u->kdokolikvidi.end(), k.begin());
    c.push_back(k);
  }
  return c;
}

// Hexes whose weights and units inside whose seen counts a recount
// changes.
std::int32_t drift() {
  const auto before = weights();
  const auto inside = seen_inside();
  simulation::reset_LOS();
  const auto after = weights();
  const auto recounted = seen_inside();
  std::int32_t n = 0;
  for (std::size_t i = 0; i < before.size(); ++i) n += before[i] != after[i] ? 1 : 0;
  for (std::size_t i = 0; i < inside.size(); ++i) n += inside[i] != recounted[i] ? 1 : 0;
  return n;
}

std::int32_t occupants(std::int32_t unit) {
  const TKQBuilding* b = as_building(jednotky[unit]);
  return b != nullptr ? b->nuvnitr : -1;
}

struct Play {
  const char* name;
  std::string units;
  std::vector<SceneOrder> orders;
  std::int32_t ticks;
  // Buildings (unit numbers) that must have had occupants and be empty at the end.
  std::vector<std::int32_t> emptied;
  // Vehicles with a driver at the end.
  std::int32_t driven;
};

void PrintTo(const Play& p, std::ostream* os) { *os << p.name; }

// A stockade with stock, an assembly hall (2) and two sun collectors.
const std::string kBase =
    "building 1 at 12,10 type 1\n"
    "stock 1 cans 1000 oil 1000 veverovo 200\n"
    "building 1 at 24,10 type 4\n"
    "building 1 at 14,20 type 26\n"
    "building 1 at 20,20 type 26\n";

std::int32_t driven_vehicles() {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= njednotek; ++i)
    if (const TKQVehicle* v = as_vehicle(jednotky[i]); v != nullptr && v->placed && v->driver != nullptr) ++n;
  return n;
}

std::string parts(const char* p) { return std::string(" part:") + p; }

const std::vector<Play>& plays() {
  static const std::vector<Play> all = {
      // Mechanics enter an assembly hall; it makes a vehicle that the first
      // of them drives out; the other two leave one after the other.
      {"factory",
       kBase +
           "human 1 at 24,12 class 3\n"  // 5..7 mechanics
           "human 1 at 23,14 class 3\n"
           "human 1 at 25,14 class 3\n",
       {{2, '>', 'D', {5, 6, 7}, TestWorld::on_unit(2)},
        {150, '>', 'j', {2}, parts("0001,0002,0001,0002,")},
        {700, '>', 'u', {6}, ""},
        {750, '>', 'u', {7}, ""}},
       900,
       {2},
       1},
      // A mechanic boards a vehicle that then drives into the empty assembly
      // hall to be recycled: he stays inside, and leaves later.
      {"recycling",
       kBase +
           "vehicle 1 at 24,7 chassis 1 engine 2 control 1 weapon 2\n"  // 5
           "human 1 at 28,5 class 3\n",                                  // 6 the driver
       {{2, '>', 'D', {6}, TestWorld::on_unit(5)},
        {150, '>', 'Q', {5}, TestWorld::on_unit(2)},
        {600, '>', 'u', {6}, ""}},
       800,
       {2},
       0},
      // Soldiers and a sniper man a guardhouse, an earthwork and a pillbox
      // and leave them again; the sniper leaves the guardhouse first.
      {"ramparts",
       "building 1 at 12,10 type 1\n"   // 1 stockade
       "building 1 at 24,10 type 5\n"   // 2 guardhouse
       "building 1 at 32,18 type 30\n"  // 3 earthwork
       "building 1 at 18,22 type 31\n"  // 4 pillbox
       "human 1 at 24,13 class 5\n"     // 5 sniper
       "human 1 at 22,14 class 1\n"     // 6..8 soldiers
       "human 1 at 30,22 class 1\n"
       "human 1 at 16,25 class 1\n",
       {{2, '>', 'D', {5, 6}, TestWorld::on_unit(2)},
        {2, '>', 'D', {7}, TestWorld::on_unit(3)},
        {2, '>', 'D', {8}, TestWorld::on_unit(4)},
        {300, '>', 'u', {5}, ""},
        {320, '>', 'u', {7, 8}, ""},
        {400, '>', 'u', {6}, ""}},
       600,
       {2, 3, 4},
       0},
      // A soldier lies down where he stands, crawls to another hex and gets
      // up there.
      {"crawling",
       "human 1 at 30,20 class 1\n",
       {{5, '>', 'C', {1}, ""}, {40, '>', 'M', {1}, TestWorld::to_hex(34, 22)}, {200, '>', 'W', {1}, ""}},
       300,
       {},
       0},
      // An earthwork, which blocks no line of sight, is rebuilt into a
      // bunker and into a turret, which block it, while a soldier sees past
      // it.
      {"rebuilt_into_bunker",
       "building 1 at 12,10 type 1\n"
       "stock 1 cans 5000 oil 5000 veverovo 500\n"
       "building 1 at 24,10 type 30\n"  // 2 earthwork
       "human 1 at 28,14 class 1\n",
       {{5, '>', '2', {2}, ""}},
       100,
       {},
       0},
      {"rebuilt_into_turret",
       "building 1 at 12,10 type 1\n"
       "stock 1 cans 5000 oil 5000 veverovo 500\n"
       "building 1 at 24,10 type 30\n"
       "human 1 at 28,14 class 1\n",
       {{5, '>', '3', {2}, ""}},
       100,
       {},
       0},
      // A vehicle made where a person stands takes him in as its driver;
      // it drives off with him.
      {"made_with_driver",
       "human 1 at 30,20 class 1\n"  // 1 the driver
       "vehicle 1 at 30,20 chassis 1 engine 2 control 1 weapon 3\n",
       {{5, '>', 'M', {2}, TestWorld::to_hex(44, 20)}},
       300,
       {},
       1},
  };
  return all;
}

class SightBalance : public testing::TestWithParam<Play> {};

TEST_P(SightBalance, WeightsEqualARecountAfterEveryTick) {
  const Play& p = GetParam();
  Scenario game({.width = 60, .height = 40, .seed = 37, .relief = 0});
  game.add(p.units);
  for (const SceneOrder& o : p.orders) game.order(o.tick, o.type, o.code, o.units, o.tail);
  ASSERT_EQ(drift(), 0) << "at the start";
  std::vector<std::int32_t> most(p.emptied.size(), 0);
  for (std::int32_t t = 1; t <= p.ticks; ++t) {
    game.run(1);
    for (std::size_t i = 0; i < p.emptied.size(); ++i) most[i] = std::max(most[i], occupants(p.emptied[i]));
    const std::int32_t n = drift();
    ASSERT_EQ(n, 0) << "hexes or units inside off the recount after tick " << t;
  }
  for (std::size_t i = 0; i < p.emptied.size(); ++i) {
    EXPECT_GT(most[i], 0) << "unit " << p.emptied[i] << " was never entered";
    EXPECT_EQ(occupants(p.emptied[i]), 0) << "unit " << p.emptied[i] << " still has occupants";
  }
  EXPECT_EQ(driven_vehicles(), p.driven);
}

// A person of another side boards a computer-driven vehicle while it is
// between two hexes: its sight from both leaves the old side's weights and
// comes to the new side's.
TEST(SightBalanceAt, BoardingAVehicleMidStep) {
  Scenario game({.width = 60, .height = 40, .seed = 37, .relief = 0});
  const auto u = game.add(
      "human 1 at 20,20 class 1\n"
      "vehicle 2 at 22,20 chassis 1 engine 2 control 3 weapon 3\n");
  auto* man = as_human(u[0]);
  auto* car = as_vehicle(u[1]);
  game.order(2, '>', 'M', {2}, TestWorld::to_hex(40, 20));
  ASSERT_TRUE(game.run_until([&] { return car->nadvou; }, 100));
  ASSERT_EQ(drift(), 0);
  simulation::enter_vehicle(*man, *car);
  ASSERT_EQ(car->strana, 1);
  EXPECT_EQ(drift(), 0);
}

// A person gains a level while the range of the unit that sees for him is
// stale: damage to 250 or less leaves it until the unit starts dying, and
// the level's refresh changes it.  That unit is the vehicle or building he
// sits in, he himself on foot, or a vehicle he drives by remote control.
// The weights must follow.  A unit whose sight on the map is that of a
// wider range than its parameters give sees with the range of the refresh,
// and what both ranges reach stays in sight throughout.
struct LevelCase {
  const char* name;
  std::string units;
  // The person (unit number) and the container he sits in or is sent into
  // (0: he walks).
  std::int32_t person, container;
  // A vehicle linked to him for remote control, whose range the level
  // refreshes (0: none).
  std::int32_t remote;
  // The health of the unit whose range the level refreshes before the
  // award (0: as it is).
  std::int32_t health;
  // Its sight on the map is first widened by 3 hexes, the last unit (the
  // enemy) seen by it alone.
  bool widened;
  // Gives the award that raises skill 3 (vehicles) or 1 (buildings, on foot).
  void (*award)(TKQHuman& person, TKQUnit& holder, TKQUnit& enemy);
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

// The points lack little of the next level.
void near_level(TKQHuman& h, std::int32_t skill) {
  h.experiences[skill] = explimits[0][h.skills[skill] - h.bskills[skill] + 1] - 10;
}

// A driven vehicle and an enemy soldier; the driver is rewarded for a hit.
const char* const kDrivenVehicle =
    "human 1 at 20,20 class 1\n"
    "vehicle 1 at 20,20 chassis 1 engine 2 control 1 weapon 3\n"
    "human 2 at 44,30 class 1\n";
void kill_reward(TKQHuman& h, TKQUnit& vehicle, TKQUnit& enemy) {
  near_level(h, 3);
  give_attack_experience(&vehicle, &enemy, 100);
}
void training(TKQHuman& h, TKQUnit&, TKQUnit&) {
  near_level(h, 1);
  give_training_experience(&h, 10);
}

const std::vector<LevelCase>& level_cases() {
  static const std::vector<LevelCase> all = {
      // The driver of a moving vehicle is rewarded for a hit it made.
      {"kill_reward_wrecked", kDrivenVehicle, 1, 2, 0, 200, false, kill_reward},
      // The same at full health: the range stays as it is.
      {"kill_reward_sound", kDrivenVehicle, 1, 2, 0, 0, false, kill_reward},
      // The same with a wider sight on the map and the enemy near.
      {"kill_reward_widened",
       "human 1 at 20,20 class 1\n"
       "vehicle 1 at 20,20 chassis 1 engine 2 control 1 weapon 3\n"
       "human 2 at 22,24 class 1\n",
       1, 2, 0, 0, true, kill_reward},
      // A soldier in a guardhouse at 200 health is trained.
      {"guardhouse_wrecked",
       "building 1 at 24,10 type 5\n"
       "human 1 at 24,14 class 1\n"
       "human 2 at 44,30 class 1\n",
       2, 1, 0, 200, false, training},
      // The same at full health with a wider sight on the map, an enemy
      // near.
      {"guardhouse_widened",
       "building 1 at 24,10 type 5\n"
       "human 1 at 24,14 class 1\n"
       "human 2 at 26,4 class 1\n",
       2, 1, 0, 0, true, training},
      // A walking soldier at 200 health is rewarded for a hit he made.
      {"on_foot_wrecked",
       "human 1 at 20,20 class 1\n"
       "human 2 at 44,30 class 1\n",
       1, 0, 0, 200, false,
       [](TKQHuman& h, TKQUnit&, TKQUnit& enemy) {
         near_level(h, 1);
         give_attack_experience(&h, &enemy, 100);
       }},
      // A mechanic in a vehicle carrying a control tower is trained while
      // a vehicle he drives by remote control sees wider than it should,
      // an enemy near it.
      {"remote_widened",
       "human 1 at 20,20 class 3\n"
       "vehicle 1 at 20,20 chassis 1 engine 2 control 1 weapon 31\n"
       "vehicle 1 at 44,30 chassis 1 engine 2 control 2 weapon 3\n"
       "human 2 at 48,30 class 1\n",
       1, 2, 3, 0, true, training},
  };
  return all;
}

class SightBalanceOnLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(SightBalanceOnLevel, SightFollowsTheRefresh) {
  const LevelCase& c = GetParam();
  Scenario game({.width = 60, .height = 40, .seed = 37, .relief = 0});
  const ShownFog shown;
  zarn_testing::RecordingView view;
  const auto u = game.add(c.units);
  auto* person = as_human(u[std::size_t(c.person - 1)]);
  TKQUnit* container = c.container > 0 ? u[std::size_t(c.container - 1)] : nullptr;
  TKQVehicle* remote = c.remote > 0 ? as_vehicle(u[std::size_t(c.remote - 1)]) : nullptr;
  // The unit whose range the level refreshes.
  TKQUnit* holder = remote != nullptr ? remote : container != nullptr ? container : person;
  TKQUnit* enemy = u.back();
  ASSERT_NE(person, nullptr);
  if (container != nullptr && container->FTyp == typ_building) {
    game.order(2, '>', 'D', {c.person}, TestWorld::on_unit(c.container));
    ASSERT_TRUE(game.run_until([&] { return person->jeuvnitr == container; }, 300));
  }
  if (remote != nullptr) {
    ASSERT_TRUE(LinkVehicleToHuman(remote, person));
    ASSERT_GT(remote->dohled, 0);
  }
  if (holder->FTyp != typ_building) {
    // Mid-step, so that its sight counts from both hexes.
    game.order(std::max<std::int32_t>(2, simulation::tick + 1), '>', 'M', {holder->cislo}, TestWorld::to_hex(40, 20));
    ASSERT_TRUE(game.run_until([&] { return holder->nadvou; }, 100));
  }
  ASSERT_EQ(person->jeuvnitr, container);
  ASSERT_EQ(drift(), 0);
  if (c.health > 0) holder->health = c.health;
  if (c.widened) {
    ASSERT_EQ(side_fog[holder->strana], ktery_fog);
    simulation::remove_unit_correctly(holder, 1);
    holder->dohled += 3;
    simulation::place_unit_correctly(holder, 1);
    ASSERT_GT(enemy->kdokolikvidi[ktery_fog], 0);
    view.clear();
  }
  const auto skills = person->skills;
  const std::int32_t range = holder->dohled;
  const std::int32_t x = holder->xs, y = holder->ys;
  c.award(*person, *holder, *enemy);
  ASSERT_NE(person->skills, skills) << "no level gained";
  EXPECT_EQ(holder->dohled != range, c.health > 0 || c.widened) << "range " << range << " -> " << holder->dohled;
  if (c.widened) {
    EXPECT_GT(enemy->kdokolikvidi[ktery_fog], 0);
    // Kind 6: a discovery.
    EXPECT_EQ(view.count("ProcessExclamation 6"), 0u) << testing::PrintToString(view.calls);
    EXPECT_FALSE(view.has("sectors_set_zobrfog " + std::to_string(x) + " " + std::to_string(y) + " 130"))
        << "its own hex left sight";
  }
  EXPECT_EQ(drift(), 0) << "after the level";
  // Dying, leaving and the rest of the play take back what was given.
  for (std::int32_t t = 1; t <= 200; ++t) {
    game.run(1);
    ASSERT_EQ(drift(), 0) << "hexes off the recount after tick " << t;
  }
}

// A person captures an empty vehicle of an enemy by boarding it and gains
// a level from it: the vehicle's sight is off the map during the capture
// and is given once, with the range of its new driver.
TEST(SightBalanceAt, LevelGainedByCapturingAVehicle) {
  for (const char* control : {"1", "3"}) {
    SCOPED_TRACE(control);
    Scenario game({.width = 60, .height = 40, .seed = 37, .relief = 0});
    const auto u = game.add(std::string("human 1 at 20,20 class 3\n"
                                        "vehicle 2 at 22,20 chassis 1 engine 2 control ") +
                            control + " weapon 3\n");
    auto* man = as_human(u[0]);
    auto* car = as_vehicle(u[1]);
    ASSERT_EQ(drift(), 0);
    near_level(*man, 3);
    const auto level = man->skills[3];
    simulation::enter_vehicle(*man, *car);
    ASSERT_EQ(car->strana, 1);
    ASSERT_GT(man->skills[3], level) << "no level gained";
    EXPECT_GT(car->dohled, 0);
    EXPECT_EQ(drift(), 0);
  }
}

// A person on foot whose sight on the map is that of a wider range than his
// parameters give gains a level: he sees with the range of the refresh,
// and what both ranges reach stays in sight throughout: no hex of it is
// shown falling into fog, and nobody calls out on seeing the enemy again.
TEST(SightBalanceAt, LevelOnFootKeepsInSightWhatBothRangesSee) {
  Scenario game({.width = 60, .height = 40, .seed = 37, .relief = 0});
  const ShownFog shown;
  zarn_testing::RecordingView view;
  const auto u = game.add(
      "human 1 at 20,20 class 1\n"
      "human 2 at 24,20 class 1\n");
  auto* man = as_human(u[0]);
  TKQUnit* enemy = u[1];
  ASSERT_EQ(side_fog[man->strana], ktery_fog);
  const std::int32_t range = man->dohled;
  ASSERT_GT(range, 4);
  simulation::remove_unit_correctly(man, 1);
  man->dohled = range + 3;
  simulation::place_unit_correctly(man, 1);
  ASSERT_GT(enemy->kdokolikvidi[ktery_fog], 0);
  view.clear();
  near_level(*man, 1);
  const auto level = man->skills[1];
  give_attack_experience(man, enemy, 100);
  ASSERT_GT(man->skills[1], level) << "no level gained";
  EXPECT_EQ(man->dohled, range);
  EXPECT_GT(enemy->kdokolikvidi[ktery_fog], 0);
  // Kind 6: a discovery.
  EXPECT_EQ(view.count("ProcessExclamation 6"), 0u) << testing::PrintToString(view.calls);
  EXPECT_FALSE(view.has("sectors_set_zobrfog 20 20 130")) << "his own hex left sight";
  EXPECT_EQ(drift(), 0);
}

// A mechanic in a vehicle carrying a control tower drives another vehicle
// by remote control, an enemy near it; a second vehicle is linked to him,
// which renews his count of such vehicles.  The first stays on the map with
// its range as it is: what it sees stays in sight.
TEST(SightBalanceAt, RemoteRecountKeepsInSightWhatTheVehiclesSee) {
  Scenario game({.width = 60, .height = 40, .seed = 37, .relief = 0});
  const ShownFog shown;
  zarn_testing::RecordingView view;
  const auto u = game.add(
      "human 1 at 20,20 class 3\n"
      "vehicle 1 at 20,20 chassis 1 engine 2 control 1 weapon 31\n"
      "vehicle 1 at 44,30 chassis 1 engine 2 control 2 weapon 3\n"
      "vehicle 1 at 30,20 chassis 1 engine 2 control 2 weapon 3\n"
      "human 2 at 48,30 class 1\n");
  auto* man = as_human(u[0]);
  auto* remote = as_vehicle(u[2]);
  TKQUnit* enemy = u[4];
  ASSERT_TRUE(LinkVehicleToHuman(remote, man));
  ASSERT_EQ(drift(), 0);
  ASSERT_GT(enemy->kdokolikvidi[ktery_fog], 0);
  const std::int32_t range = remote->dohled;
  view.clear();
  ASSERT_TRUE(LinkVehicleToHuman(as_vehicle(u[3]), man));
  EXPECT_EQ(man->RemoteCount, 2);
  EXPECT_EQ(remote->dohled, range);
  EXPECT_GT(enemy->kdokolikvidi[ktery_fog], 0);
  // Kind 6: a discovery.
  EXPECT_EQ(view.count("ProcessExclamation 6"), 0u) << testing::PrintToString(view.calls);
  EXPECT_FALSE(view.has("sectors_set_zobrfog 44 30 130")) << "its own hex left sight";
  EXPECT_EQ(drift(), 0);
}

// Stimulant drugs are researched while a unit's range is off what its
// parameters give: a wounded person lying on the map sees nothing until the
// drugs get him going, and a vehicle or a manned building just hit to 250
// or less keeps its range until it starts dying.  The research refreshes
// every unit of the side where it stands; the weights must follow.
struct StimCase {
  const char* name;
  // The units after the laboratory (1) and its scientist (2).
  std::string units;
  // The unit whose range the research changes, and a person sent into it
  // first (0: none).
  std::int32_t holder, enters;
  // Its health: given long before the research ends and played until its
  // range is gone (settled), or in the last tick of the research.
  std::int32_t health;
  bool settled;
  // Whether it is driving when the research ends.
  bool moves;
};

void PrintTo(const StimCase& c, std::ostream* os) { *os << c.name; }

const std::vector<StimCase>& stim_cases() {
  static const std::vector<StimCase> all = {
      {"wounded_on_foot", "human 1 at 20,20 class 1 nation 2\n", 3, 0, 200, true, false},
      {"driven_vehicle_hit",
       "human 1 at 20,20 class 1 nation 2\n"
       "vehicle 1 at 20,20 chassis 1 engine 2 control 1 weapon 3 nation 2\n",
       4, 0, 200, false, true},
      {"manned_guardhouse_hit",
       "building 1 at 24,10 type 5\n"
       "human 1 at 24,14 class 1 nation 2\n",
       3, 4, 200, false, false},
  };
  return all;
}

class SightBalanceOnStimulants : public testing::TestWithParam<StimCase> {};

TEST_P(SightBalanceOnStimulants, SightFollowsTheRefresh) {
  const StimCase& c = GetParam();
  Scenario game({.width = 60, .height = 40, .seed = 37, .relief = 0});
  // Researched in the study hall itself, with no extension.
  struct BasicLab {
    std::uint8_t kept = deftechs[tech_StimDrugs].lab;
    BasicLab() { deftechs[tech_StimDrugs].lab = 9; }
    ~BasicLab() { deftechs[tech_StimDrugs].lab = kept; }
  } basic;
  const auto u = game.add(
      "building 1 at 40,10 type 7\n"
      "human 1 at 40,13 class 4 skill 10 nation 2\n" +
      c.units);
  TKQUnit* lab = u[0];
  TKQUnit* holder = u[std::size_t(c.holder - 1)];
  game.order(2, '>', 'D', {2}, TestWorld::on_unit(1));
  if (c.enters > 0) game.order(2, '>', 'D', {c.enters}, TestWorld::on_unit(c.holder));
  const auto inside = [&](std::int32_t person, std::int32_t unit) {
    return person == 0 || as_human(u[std::size_t(person - 1)])->jeuvnitr == u[std::size_t(unit - 1)];
  };
  ASSERT_TRUE(game.run_until([&] { return inside(2, 1) && inside(c.enters, c.holder); }, 300));
  if (c.moves) {
    game.order(simulation::tick + 1, '>', 'M', {c.holder}, TestWorld::to_hex(44, 20));
    ASSERT_TRUE(game.run_until([&] { return holder->nadvou; }, 100));
  }
  if (c.settled) {
    holder->health = c.health;
    ASSERT_TRUE(game.run_until([&] { return holder->dohled == -1; }, 20));
  }
  ASSERT_EQ(drift(), 0);
  techs[tech_StimDrugs][1].progress = deftechs[tech_StimDrugs].time * 50 - 1;
  game.order(simulation::tick + 1, '>', 'i', {1}, " tech:0005");
  ASSERT_TRUE(game.run_until([&] { return lab->faze >= lab->nfazi && lab->nfazi > 1; }, 100));
  if (!c.settled) holder->health = c.health;
  const std::int32_t range = holder->dohled;
  ASSERT_TRUE(game.run_until([&] { return techs[tech_StimDrugs][1].res; }, 5));
  EXPECT_NE(holder->dohled, range);
  EXPECT_EQ(drift(), 0) << "after the research";
  for (std::int32_t t = 1; t <= 200; ++t) {
    game.run(1);
    ASSERT_EQ(drift(), 0) << "hexes off the recount after tick " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SightBalanceOnLevel, testing::ValuesIn(level_cases()),
                         [](const testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Research, SightBalanceOnStimulants, testing::ValuesIn(stim_cases()),
                         [](const testing::TestParamInfo<StimCase>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Plays, SightBalance, testing::ValuesIn(plays()),
                         [](const testing::TestParamInfo<Play>& i) { return std::string(i.param.name); });

}  // namespace
