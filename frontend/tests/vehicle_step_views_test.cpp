// The vehicles' new-activity step is game state: a fight of driving
// vehicles gives the same checksums under the client's view as under the
// null view, and the wheel seeds change under both.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drawing/u_draw.h"
#include "frontend/client_view.h"
#include "testing/scenario.h"
#include "world/udatstr_units.h"
#include "world/uview.h"

namespace frontend {
namespace {

struct Drive {
  std::vector<std::uint32_t> sums;
  std::vector<std::uint8_t> seeds;
};

Drive drive(bool client_view) {
  ClientView view;
  drawing::draw_close();  // layers an earlier test's frames left
  if (client_view) world::set_view(&view);
  Drive out;
  {
    zarn_testing::Scenario s({.width = 50, .height = 30, .seed = 9, .map_seed = 21, .relief = 4});
    const auto units = s.add(
        "human 1 at 10,10 class 1\n"
        "vehicle 1 at 10,10 chassis 1 engine 1 control 1 weapon 3\n"
        "human 2 at 30,14 class 1\n"
        "vehicle 2 at 30,14 chassis 1 engine 1 control 1 weapon 3\n");
    s.order(2, '>', 'M', {units[1]->cislo}, zarn_testing::TestWorld::to_hex(28, 14));
    s.order(2, '>', 'M', {units[3]->cislo}, zarn_testing::TestWorld::to_hex(12, 10));
    s.run(150);
    out.sums = s.sums();
    for (const auto* u : {units[1], units[3]}) out.seeds.push_back(world::as_vehicle(u)->anim_kola);
  }
  drawing::draw_close();
  world::set_view(nullptr);
  return out;
}

TEST(VehicleStepViews, ClientAndNullViewGiveTheSameChecksums) {
  const Drive null_view = drive(false);
  const Drive client = drive(true);
  EXPECT_EQ(client.sums, null_view.sums);
  EXPECT_EQ(client.seeds, null_view.seeds);
  EXPECT_NE(null_view.seeds, (std::vector<std::uint8_t>{0, 0})) << "the wheel seeds are drawn in the tick";
}

}  // namespace
}  // namespace frontend
