// Saved at many points of whole games and loaded into a fresh game state,
// each game goes on as the game that was not saved: the checksum of every
// one of the next 500 ticks, and at their end the whole map stream (with
// its companion) and the script state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "saves/tests/counting_mission.h"
#include "saves/tests/savefixture.h"
#include "saves/uloadmission.h"
#include "saves/umapstream.h"
#include "saves/usavegame.h"
#include "script/velmidents.h"
#include "script/velmsave.h"
#include "simulation/ugame.h"
#include "testing/archives.h"
#include "testing/scenario.h"
#include "testing/scenario_book.h"
#include "world/udatstr_globals.h"

namespace {

using zarn_testing::Scenario;
using zarn_testing::SceneOrder;
using zarn_testing::TestWorld;

constexpr std::int32_t kHorizon = 500;

// One game of a kind: made fresh, ticked; the orders it gives by itself
// come from its plan.
class Game {
 public:
  virtual ~Game() = default;
  virtual void tick() { scenario().run(1); }
  virtual Scenario& scenario() = 0;
};

class SceneGame : public Game {
 public:
  SceneGame(const Scenario::Setup& setup, const std::string& units, const std::vector<SceneOrder>& orders,
            bool staged)
      : game_(setup) {
    if (staged) game_.add(units);
    orders_ = orders;
    if (staged)
      for (const SceneOrder& o : orders_) game_.order(o.tick, o.type, o.code, o.units, o.tail);
  }
  // After a load at `at`: the orders still to come.
  void orders_after(std::int32_t at) {
    for (const SceneOrder& o : orders_)
      if (o.tick > at) game_.order(o.tick, o.type, o.code, o.units, o.tail);
  }
  Scenario& scenario() override { return game_; }

 private:
  Scenario game_;
  std::vector<SceneOrder> orders_;
};

class SkirmishGame : public Game {
 public:
  SkirmishGame() : battle_({.commanders = true, .crowd = 4}) {}
  void tick() override { battle_.tick(); }
  Scenario& scenario() override { return battle_.game(); }

 private:
  zarn_testing::SkirmishBattle battle_;
};

struct Kind {
  std::string name;
  // A fresh game: staged (true) or to be loaded over (false).
  std::function<std::unique_ptr<Game>(bool staged)> make;
  std::vector<std::int32_t> points;
  // Called on a loaded game with its save point.
  std::function<void(Game&, std::int32_t)> after_load = [](Game&, std::int32_t) {};
};

struct EndState {
  saves::MapBytes map;
  std::string velm;
};

EndState end_state() { return {saves::save_map_bytes("map.txt"), script::VELM_state_text()}; }

// The first line where two texts differ, both versions.
std::string first_line_apart(const std::string& a, const std::string& b) {
  std::size_t i = 0, start = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    if (a[i] == '\n') start = i + 1;
    ++i;
  }
  const auto line = [&](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
  return "'" + line(a) + "' / '" + line(b) + "'";
}

std::string slot(std::int32_t at) { return "at" + std::to_string(at); }

// The game the test saves into: a profile with the mission "savetest".
class Folders {
 public:
  Folders() { folders_.put("Missions/savetest/description.txt", saves_testing::plain_description()); }
  // Links the mission into the game archive of a new game.
  void link(bool described) {
    world::RealProfile = u"Tester";
    folders_.link_data();
    // A game of a mission of its own keeps it.
    if (described && world::mission_name.empty()) saves::load_mission_description("savetest", false);
    saves::Lastcoldef.clear();
  }

 private:
  saves_testing::SaveFolders folders_;
};

std::size_t first_difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                             std::size_t from) {
  std::size_t i = 0;
  while (i < b.size() && from + i < a.size() && a[from + i] == b[i]) ++i;
  return i;
}

// Plays the kind straight, saving at every point, then loads each save into
// a fresh game and compares.  The points that part, as "at:tick".
std::vector<std::string> check(const Kind& kind) {
  Folders folders;
  std::vector<std::uint32_t> straight;
  std::map<std::int32_t, EndState> ends;
  const std::int32_t last = kind.points.back() + kHorizon;
  {
    std::unique_ptr<Game> g = kind.make(true);
    folders.link(true);
    std::size_t next = 0;
    for (std::int32_t t = 1; t <= last; ++t) {
      g->tick();
      if (next < kind.points.size() && kind.points[next] == t) {
        EXPECT_TRUE(saves::save_game(slot(t), "")) << kind.name << " at " << t;
        ++next;
      }
      for (std::int32_t p : kind.points)
        if (p + kHorizon == t) ends[p] = end_state();
    }
    straight = g->scenario().sums();
  }
  std::vector<std::string> parted;
  for (std::int32_t p : kind.points) {
    std::unique_ptr<Game> g = kind.make(false);
    folders.link(false);
    simulation::CloseGame();
    simulation::LoadSavedGame(slot(p));
    kind.after_load(*g, p);
    const std::size_t from = g->scenario().sums().size();
    for (std::int32_t i = 0; i < kHorizon; ++i) g->tick();
    const std::vector<std::uint32_t> sums(g->scenario().sums().begin() + std::ptrdiff_t(from),
                                          g->scenario().sums().end());
    const std::size_t same = first_difference(straight, sums, std::size_t(p));
    const EndState end = end_state();
    const EndState& want = ends[p];
    // With ZARN_SAVE_DIFF naming a folder, the two streams of a point that
    // parted are written there to compare.
    if (std::getenv("ZARN_SAVE_DIFF") != nullptr && end.map.stream != want.map.stream) {
      std::ofstream(std::string(std::getenv("ZARN_SAVE_DIFF")) + "/" + kind.name + "_" + std::to_string(p) + "_straight.txt") << want.map.stream;
      std::ofstream(std::string(std::getenv("ZARN_SAVE_DIFF")) + "/" + kind.name + "_" + std::to_string(p) + "_loaded.txt") << end.map.stream;
    }
    if (same != sums.size())
      parted.push_back(std::to_string(p) + ":sum@" + std::to_string(p + 1 + std::int32_t(same)));
    else if (end.map.stream != want.map.stream || end.map.nodes != want.map.nodes)
      parted.push_back(std::to_string(p) + ":stream " + first_line_apart(want.map.stream, end.map.stream));
    else if (end.map.extra != want.map.extra)
      parted.push_back(std::to_string(p) + ":extra " + first_line_apart(want.map.extra, end.map.extra));
    else if (end.velm != want.velm)
      parted.push_back(std::to_string(p) + ":script " + first_line_apart(want.velm, end.velm));
  }
  return parted;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

// Points spread over a game, odd and even, so that some fall in a step.
std::vector<std::int32_t> points(std::int32_t first, std::int32_t step, std::int32_t count) {
  std::vector<std::int32_t> v;
  for (std::int32_t i = 0; i < count; ++i) v.push_back(first + i * step + (i % 3));
  return v;
}

Kind book_kind(const std::string& name, std::vector<std::int32_t> at) {
  const zarn_testing::Scene& s = zarn_testing::scene(name);
  Kind k;
  k.name = name;
  k.make = [&s](bool staged) -> std::unique_ptr<Game> {
    return std::make_unique<SceneGame>(s.setup, s.units, s.orders, staged);
  };
  k.points = std::move(at);
  k.after_load = [](Game& g, std::int32_t p) { static_cast<SceneGame&>(g).orders_after(p); };
  return k;
}

// Two crews with drivers in cannon vehicles and soldiers of both sides
// fight at close range; shells in flight are pending attacks at many
// ticks.
Kind brawl_kind() {
  static const std::string units =
      "human 1 at 10,10 class 1\n"
      "human 1 at 12,13 class 1\n"
      "vehicle 1 at 12,13 chassis 3 engine 1 control 1 weapon 5\n"
      "human 1 at 10,16 class 5\n"
      "human 2 at 20,10 class 1 nation 2\n"
      "human 2 at 21,13 class 1 nation 2\n"
      "human 2 at 22,16 class 1\n"
      "vehicle 2 at 22,16 chassis 3 engine 1 control 1 weapon 5\n";
  static const std::vector<SceneOrder> orders = {
      {5, '>', 'A', {1, 3, 4}, TestWorld::on_unit(5)}, {5, '>', 'A', {5, 6, 8}, TestWorld::on_unit(1)},
      {60, '>', 'A', {3}, TestWorld::on_unit(8)},      {90, '>', 'A', {8}, TestWorld::on_unit(3)}};
  Kind k;
  k.name = "brawl";
  k.make = [](bool staged) -> std::unique_ptr<Game> {
    return std::make_unique<SceneGame>(Scenario::Setup{.width = 34, .height = 26, .seed = 71, .relief = 1}, units,
                                       orders, staged);
  };
  k.points = points(8, 13, 22);
  k.after_load = [](Game& g, std::int32_t p) { static_cast<SceneGame&>(g).orders_after(p); };
  return k;
}

TEST(SaveEquality, BattleAtEveryPointGoesOnAsTheGameStraight) {
  const Kind k = book_kind("battle", points(3, 11, 24));
  EXPECT_EQ(joined(check(k)), "") << k.points.size() << " points";
}

TEST(SaveEquality, BrawlWithDriversAndPendingAttacksGoesOnAsTheGameStraight) {
  const Kind k = brawl_kind();
  EXPECT_EQ(joined(check(k)), "") << k.points.size() << " points";
}

TEST(SaveEquality, UnitsInMidStepGoOnAsTheGameStraight) {
  Kind walk = book_kind("walk", points(4, 7, 22));
  EXPECT_EQ(joined(check(walk)), "") << "walk";
  Kind stop = book_kind("stop_replace", points(2, 9, 20));
  EXPECT_EQ(joined(check(stop)), "") << "stop_replace";
}

TEST(SaveEquality, SkirmishWithTheComputerGoesOnAsTheGameStraight) {
  Kind k;
  k.name = "skirmish";
  k.make = [](bool) -> std::unique_ptr<Game> { return std::make_unique<SkirmishGame>(); };
  // Not at the ticks where the battle's script gives its orders.
  for (std::int32_t p : points(40, 170, 20)) k.points.push_back(p % 15 == 0 ? p + 1 : p);
  EXPECT_EQ(joined(check(k)), "") << k.points.size() << " points";
}

}  // namespace


namespace {

// The mission's script waits in its starting block, counts in a task every
// 10 ticks and notes a death; two soldiers attack a third, one walks.
TEST(SaveEquality, WaitingScriptsGoOnAsTheGameStraight) {
  velm_test::reset_machine();
  script::destroy_ranges();
  const zarn_testing::MissionArchive archive("saved", velm_test::write_code_image(saves_testing::counting_mission()));
  static const std::vector<SceneOrder> orders = {{3, '>', 'A', {1}, TestWorld::on_unit(3)},
                                                 {5, '>', 'M', {2}, TestWorld::to_hex(16, 12)},
                                                 {150, '>', 'A', {2}, TestWorld::on_unit(3)}};
  Kind k;
  k.name = "script";
  k.make = [&archive](bool staged) -> std::unique_ptr<Game> {
    return std::make_unique<SceneGame>(
        Scenario::Setup{.width = 30, .height = 20, .seed = 9, .relief = 1, .archives = {archive.name()},
                        .mission = "saved"},
        "human 1 at 8,8 class 1\n"
        "human 1 at 8,10 class 1\n"
        "human 2 at 14,8 class 1 nation 2 health 60\n",
        orders, staged);
  };
  k.points = points(1, 10, 22);
  k.after_load = [](Game& g, std::int32_t p) { static_cast<SceneGame&>(g).orders_after(p); };
  EXPECT_EQ(joined(check(k)), "") << k.points.size() << " points";
}

// A base at work and a building site.
TEST(SaveEquality, BaseAndBuildingGoOnAsTheGameStraight) {
  EXPECT_EQ(joined(check(book_kind("base", points(20, 37, 20)))), "") << "base";
  EXPECT_EQ(joined(check(book_kind("building", points(3, 23, 20)))), "") << "building";
}

}  // namespace
