// The shipped missions' maps name generated ground sections: each map as the
// mission load reads it carries a MAP_GBI whose groundbi\ file the
// ground-section loader accepts and whose grid covers the whole map.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/pak.h"
#include "foundation/usaveloadutils.h"
#include "pictures/u_grsec.h"
#include "pictures/upalreg.h"
#include "saves/umaplooks.h"
#include "saves/umapstream.h"
#include "simulation/ugame.h"
#include "testing/scenario.h"
#include "world/u_map.h"

namespace {

std::filesystem::path data5_file() {
  return std::filesystem::path(zarn_testing::scenario_data_archive()).parent_path() / "data5";
}

TEST(MissionGround, EveryShippedMapShowsGeneratedGroundSections) {
  ASSERT_TRUE(std::filesystem::is_regular_file(data5_file().string() + ".kqp")) << "data5.kqp was not built";
  zarn_testing::Scenario game(
      {.width = 20, .height = 20, .seed = 3, .archives = {foundation::PakGamePath(data5_file().string())}});
  pictures::upalreg_init();
  for (const char* folder : {"Missions\\Demo\\", "Missions\\__Am\\01\\", "Missions\\__Am\\02\\"}) {
    SCOPED_TRACE(folder);
    simulation::CloseGame();
    simulation::InitBefore();
    simulation::reset_tick_and_context();
    saves::map_looks = saves::TMapLooks{};
    foundation::SaveLoadUtils.bin = true;
    saves::load_map(folder, "map.bin2");
    foundation::SaveLoadUtils.bin = false;
    ASSERT_NE(world::map, nullptr);
    const std::string gbi = saves::map_looks.map_gbi;
    ASSERT_FALSE(gbi.empty()) << "the map names no ground sections";
    pictures::grsec_init();
    ASSERT_TRUE(pictures::grsec_load("groundbi\\" + gbi)) << gbi;
    // Every hex's drawing point lies inside the grid, from map point (-56, -96).
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y) {
      EXPECT_LT(28 * world::map->hmaxx[y] - 14 * y + 56, pictures::grsec_dx * pictures::grsec_w) << "row " << y;
      EXPECT_LT(18 * y + 96, pictures::grsec_dy * pictures::grsec_h) << "row " << y;
    }
    pictures::grsec_close();
  }
  pictures::upalreg_init();
}

}  // namespace
