// A mission with a running script, saved part way (the map stream and the
// script state), thrown away and read back with the program loaded again:
// the game goes on tick for tick as the game straight, and the script's
// threads, variables and tags with it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/pak.h"
#include "saves/umapstream.h"
#include "saves/tests/counting_mission.h"
#include "script/tests/velm_asm.h"
#include "script/velmcodefile.h"
#include "script/velmcompile.h"
#include "script/velmidents.h"
#include "script/velmsave.h"
#include "script/velmtags.h"
#include "simulation/ugame.h"
#include "testing/archives.h"
#include "testing/scenario.h"
#include "world/udestroy.h"

namespace {

using namespace velm_test;
using saves_testing::counting_mission;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

using zarn_testing::MissionArchive;

struct GameRun {
  std::vector<std::uint32_t> sums;
  std::map<std::int32_t, std::int32_t> tags;
  std::int32_t count = 0;
};

void stage(Scenario& game) {
  game.add("human 1 at 8,8 class 1\n"
           "human 1 at 8,10 class 1\n"
           "human 2 at 14,8 class 1 nation 2 health 40\n");
  game.order(3, '>', 'A', {1}, TestWorld::on_unit(3));
  game.order(5, '>', 'M', {2}, TestWorld::to_hex(16, 12));
}

GameRun finish(Scenario& game) {
  GameRun r;
  r.sums = game.sums();
  for (const ttag* t = tags; t != nullptr; t = t->next) r.tags[t->index] = t->value;
  r.count = to_int(globvars[0]);
  return r;
}

GameRun play(const MissionArchive& archive, std::int32_t save_at, std::int32_t ticks) {
  Scenario game({.width = 30, .height = 20, .seed = 9, .relief = 1, .archives = {archive.name()}, .mission = "saved"});
  stage(game);
  game.run(save_at);
  if (save_at < ticks) {
    const saves::MapBytes map = saves::save_map_bytes("map.bin2");
    const std::string velm = script::VELM_state_text();
    // The saved game's load: a fresh world, the map, the program again,
    // then its state.
    world::destroy_game_structures();
    script::CloseVELM();
    simulation::InitBefore();
    saves::load_map_bytes("map.bin2", map);
    EXPECT_TRUE(script::read_compiled_mission_code());
    script::VELM_load_state_text("velm.txt", velm);
    EXPECT_EQ(script::VELM_state_text(), velm);
  }
  game.run(ticks - save_at);
  return finish(game);
}

TEST(ScriptStateSave, ALoadedGameWithItsScriptGoesOnAsTheGameStraight) {
  reset_machine();
  destroy_ranges();
  const MissionArchive archive("saved", write_code_image(counting_mission()));
  const GameRun straight = play(archive, 200, 200);
  ASSERT_EQ(straight.sums.size(), 200u);
  EXPECT_GT(straight.count, 60);
  EXPECT_TRUE(straight.tags.count(-1)) << "the attacked unit did not die";
  for (std::int32_t save_at : {57, 100}) {
    const GameRun loaded = play(archive, save_at, 200);
    ASSERT_EQ(loaded.sums.size(), straight.sums.size());
    std::size_t first = 0;
    while (first < straight.sums.size() && loaded.sums[first] == straight.sums[first]) ++first;
    EXPECT_EQ(first, straight.sums.size()) << "saved at " << save_at << ": checksums part at tick " << first + 1;
    EXPECT_EQ(loaded.count, straight.count) << save_at;
    EXPECT_EQ(loaded.tags, straight.tags) << save_at;
  }
}

}  // namespace
