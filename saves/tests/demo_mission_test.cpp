// The game's own demo mission, packed into data5.kqp by the build (its map
// written by content/tools/mapgen through save_map): started as the game
// starts a mission, it brings its description, map, texts, colours and
// script, and the starting block runs on the first tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/pak.h"
#include "saves/uloadmission.h"
#include "script/velmdatstr.h"
#include "script/velmtags.h"
#include "simulation/ugame.h"
#include "testing/recording_view.h"
#include "testing/scenario.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"

namespace {

// data5 beside the kit's Data1.kqp, without the extension.
std::filesystem::path data5_file() {
  return std::filesystem::path(zarn_testing::scenario_data_archive()).parent_path() / "data5";
}
std::string data5_archive() { return foundation::PakGamePath(data5_file().string()); }

TEST(DemoMission, LoadsFromTheGameDataAndRunsItsStartingBlock) {
  ASSERT_TRUE(std::filesystem::is_regular_file(data5_file().string() + ".kqp")) << "data5.kqp was not built";
  zarn_testing::Scenario game({.width = 20, .height = 20, .seed = 3, .archives = {data5_archive()}});
  zarn_testing::RecordingView view;
  simulation::CloseGame();
  simulation::LoadGame("Demo");

  EXPECT_EQ(world::mission_name, "Demo");
  EXPECT_EQ(saves::mission_author, "The Zarn team");
  EXPECT_EQ(saves::mission_source_codes, (std::vector<std::string>{"+main"}));
  EXPECT_TRUE(world::skirmish);
  ASSERT_FALSE(world::mission_strings.empty());
  EXPECT_EQ(world::mission_strings[0], u"Ridge Patrol");
  EXPECT_EQ(view.count("reload_coldefs Missions\\Demo\\colors.txt"), 1u);
  EXPECT_EQ(view.count("colors_was_changed"), 1u);

  ASSERT_NE(world::map, nullptr);
  EXPECT_EQ(world::map->hmaxy - world::map->hminy + 1, 32);
  EXPECT_EQ(world::hexes[8][28].vyska2, 5) << "the northern ridge's top";
  EXPECT_EQ(world::ktery_hrac, 1);
  ASSERT_GE(world::njednotek, 6);
  const world::TKQUnit* lead = world::jednotky[1];
  ASSERT_NE(lead, nullptr);
  EXPECT_EQ(lead->strana, 1);
  EXPECT_EQ(lead->xs, 12);
  EXPECT_EQ(lead->ys, 15);
  ASSERT_NE(world::jednotky[6], nullptr);
  EXPECT_EQ(world::jednotky[6]->strana, 2);

  ASSERT_TRUE(script::compiled) << "the sources were not compiled at the mission's load";
  EXPECT_EQ(script::GetTag(1), 0) << "nothing runs before the first tick";
  game.run(1);
  EXPECT_EQ(script::GetTag(1), 1) << "the starting block did not run on the first tick";
  const bool walking = game.run_until([&] { return world::jednotky[1]->xs >= 16; }, 400);
  EXPECT_TRUE(walking) << "the squad did not set out east; the lead is at " << world::jednotky[1]->xs << ","
                       << world::jednotky[1]->ys;
  EXPECT_GT(script::GetTag(3), 0) << "the counting trigger never ran";
}

}  // namespace
