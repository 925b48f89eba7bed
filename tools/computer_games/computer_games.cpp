// Whole games of "Frontier Base" with the computer player, for more seeds
// than the tests play: side 1 idle (--local 1, the default) or both sides
// the computer's (--local 3).  Prints every game's per-side timeline and,
// at the end, how many games had a winner within the tick bound.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "foundation/exception.h"
#include "testing/computer_game.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: computer_games [--seeds N] [--local SIDE] [--ticks T] [--difficulty D]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::int32_t seeds = 10, local = 1, ticks = 60000, difficulty = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    const std::int32_t v = std::atoi(argv[++i]);
    if (a == "--seeds") seeds = v;
    else if (a == "--local") local = v;
    else if (a == "--ticks") ticks = v;
    else if (a == "--difficulty") difficulty = v;
    else return usage();
  }
  if (seeds < 1 || local < 0 || local > 8 || ticks < 1 || difficulty < 1 || difficulty > 3) return usage();
  try {
    std::int32_t decided = 0, wins[3] = {0, 0, 0};
    for (std::int32_t seed = 1; seed <= seeds; ++seed) {
      zarn_testing::ComputerGame g({.seed = std::uint32_t(seed), .difficulty = difficulty,
                                    .local_side = std::uint8_t(local)});
      const bool done = g.run_until_decided(ticks);
      if (done) {
        ++decided;
        ++wins[g.winner()];
      }
      std::printf("seed %d: %s at tick %zu, script errors %d\n%s", seed,
                  done ? ("side " + std::to_string(g.winner()) + " won").c_str() : "no winner",
                  g.game().sums().size(), g.script_errors(), g.timeline().c_str());
    }
    std::printf("%d of %d games decided within %d ticks (side 1 won %d, side 2 won %d)\n", decided, seeds, ticks,
                wins[1], wins[2]);
  } catch (const foundation::Exception& e) {
    std::fprintf(stderr, "computer_games: %s\n", e.message().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "computer_games: %s\n", e.what());
    return 1;
  }
  return 0;
}
