// The book of scenes: short games of real play that the scenario tests
// judge by their end and whose checksum sequences the debug and release
// builds compare (the scenario sums program writes them).
//
//   const zarn_testing::Scene& s = zarn_testing::scene("walk");
//   zarn_testing::Scenario game(s.setup);
//   zarn_testing::stage(s, game);           // its units and orders
//   game.run(s.ticks);
//
// Units are numbered in the order of their description lines (a behemoth
// takes further numbers for its weapon parts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/scenario.h"

namespace zarn_testing {

struct SceneOrder {
  std::int32_t tick;
  char type;
  unsigned char code;
  std::vector<std::int32_t> units;
  std::string tail;
};

struct Scene {
  std::string name;
  Scenario::Setup setup;
  std::string units;  // description lines (Scenario::add)
  std::vector<SceneOrder> orders;
  std::int32_t ticks;  // the length of the game
};

// Every scene, in a fixed order.
const std::vector<Scene>& scenes();
// The scene of that name; raises for an unknown one.
const Scene& scene(const std::string& name);
// Places the scene's units and gives its orders.
void stage(const Scene& scene, Scenario& game);
// A whole game of the scene: the checksum after each of its ticks.
std::vector<std::uint32_t> play(const Scene& scene);

// The scene sums as text: one line per scene, its name and then its
// checksums, separated by blanks.
std::string sums_text();
// Reads such a text back: name and sums per line; raises on a malformed line.
std::vector<std::pair<std::string, std::vector<std::uint32_t>>> parse_sums(const std::string& text);

// ---- Two computer players ------------------------------------------------------------

// Two hostile sides on one generated map, each from a stockade (its depot)
// with stock and six workers next to an oil source.  With `commanders` each
// side is run by a skirmish commander (ai/umc_skirmish.h) whose build list
// raises a workshop, a generator, a laboratory, a derrick and a second
// generator, and produces crewed repeater vehicles into a parking area in
// front of its workshop; the battle then plays the mission script: every
// vehicle that stands in its commander's park with a driver is taken, with
// its driver, from the commander and sent to attack the enemy's depot.
// Side 1 starts with more stock than side 2.  `crowd` soldiers per side
// stand in rows behind each base, outside any commander.
struct SkirmishPlan {
  bool commanders = true;
  std::int32_t crowd = 0;
};

class SkirmishBattle {
 public:
  explicit SkirmishBattle(const SkirmishPlan& plan);
  ~SkirmishBattle();
  SkirmishBattle(const SkirmishBattle&) = delete;
  SkirmishBattle& operator=(const SkirmishBattle&) = delete;

  // One game tick, then the script's turn.
  void tick();
  // Ticks until a base falls, at most `limit`; whether one fell.
  bool run_until_fallen(std::int32_t limit);
  // The side (1 or 2) whose base fell (its depot destroyed, or no person
  // or vehicle of the side is left), 0 while both stand.
  std::int32_t fallen() const;
  // Vehicles of the side handed from its commander to the attack so far.
  std::int32_t sent(std::int32_t side) const { return sent_[std::size_t(side)]; }
  // Units of the game (people, vehicles and buildings) that exist now.
  std::int32_t units() const;
  // The commander of a side (its id), 0 without commanders.
  std::int32_t commander(std::int32_t side) const { return commander_[std::size_t(side)]; }
  Scenario& game() { return game_; }

 private:
  void send_parked(std::int32_t side);

  Scenario game_;
  std::int32_t depot_[3] = {0, 0, 0};
  std::int32_t commander_[3] = {0, 0, 0};
  std::int32_t sent_[3] = {0, 0, 0};
};

}  // namespace zarn_testing
