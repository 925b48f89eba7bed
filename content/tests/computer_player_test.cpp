// Whole games of the skirmish map "Frontier Base" with the computer player.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "testing/computer_game.h"
#include "testing/own_campaign.h"

namespace {

using zarn_testing::ComputerGame;

TEST(ComputerPlayer, Explore) {
  ASSERT_TRUE(zarn_testing::own_campaign_built());
  ComputerGame g({.seed = 1, .local_side = std::uint8_t(std::getenv("LOCAL") ? std::atoi(std::getenv("LOCAL")) : 1)});
  g.run(std::getenv("TICKS") ? std::atoi(std::getenv("TICKS")) : 12000);
  std::cout << "winner " << g.winner() << "\n";
  std::cout << g.timeline();
  EXPECT_EQ(g.script_errors(), 0) << script::last_runtime_error();
}

}  // namespace
