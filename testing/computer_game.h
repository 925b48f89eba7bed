// Whole games of the skirmish map "Frontier Base" as the built game folder
// holds it (data5.kqp, and VELM\Libraries for the computer player's script),
// played headless for the tests and the games tool:
//
//   zarn_testing::ComputerGame g({.seed = 4, .local_side = 1});  // side 1 idle
//   g.run_until_decided(30000);
//   g.winner();             // 2 once side 1's people and vehicles are dead
//   std::cout << g.timeline();
//
// The map's script gives every side but the local player's to the computer
// player; a local side that no side of the map uses (3) makes both sides
// computer players.  A side is beaten when it has no living person or
// vehicle, or its first depot is gone or taken.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testing/scenario.h"

namespace zarn_testing {

class ComputerGame {
 public:
  struct Setup {
    std::uint32_t seed = 1;
    std::int32_t difficulty = 2;
    std::uint8_t local_side = 1;
    std::string map = "_skirmish\\Frontier";
    // Sides 1 and 2 neutral to each other: nobody fights.
    bool peaceful = false;
  };
  // What one side has at one moment.
  struct Sample {
    std::int32_t tick = 0;
    std::int32_t people = 0, vehicles = 0, buildings = 0;
    std::int32_t crates = 0, oil = 0;
    std::int32_t research = 0;
    std::int32_t kills = 0, losses = 0;
    std::int32_t crewed = 0;  // vehicles with a driver
    std::int32_t dry = 0;     // vehicles with an empty tank
    std::int32_t withdrawn = 0;  // units a withdraw commander has taken so far
  };

  explicit ComputerGame(const Setup& setup);
  ~ComputerGame();
  ComputerGame(const ComputerGame&) = delete;
  ComputerGame& operator=(const ComputerGame&) = delete;

  // Runs `ticks` ticks, keeping count of the units that died.
  void run(std::int32_t ticks);
  // Runs until one of the two sides is beaten, at most `limit` ticks from
  // now; whether one was.
  bool run_until_decided(std::int32_t limit);
  // The side (1 or 2) that beat the other, 0 while both stand.
  std::int32_t winner() const;
  // The side's state now.
  Sample sample(std::int32_t side) const;
  // A line per side for every 1,000 ticks played so far.
  std::string timeline() const;
  const std::vector<std::pair<Sample, Sample>>& samples() const { return samples_; }
  // Script run-time errors since the start.
  std::int32_t script_errors() const;
  Scenario& game() { return *game_; }

 private:
  bool beaten(std::int32_t side) const;
  void count_deaths();

  std::optional<Scenario> game_;
  std::string old_exe_dir_;
  std::int32_t errors_at_start_ = 0;
  std::int32_t depot_[3] = {0, 0, 0};
  std::map<std::int32_t, std::int32_t> alive_;  // unit number -> side, of the last count
  std::int32_t losses_[3] = {0, 0, 0};
  std::set<std::int32_t> withdrawn_[3];  // unit numbers
  std::vector<std::pair<Sample, Sample>> samples_;
};

}  // namespace zarn_testing
