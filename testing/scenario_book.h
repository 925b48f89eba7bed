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

}  // namespace zarn_testing
