// The client's view hands the core's calls to the presentation.
#include "frontend/client_view.h"

#include <gtest/gtest.h>

#include "frontend/game_scroll.h"
#include "pictures/regpic.h"
#include "world/u_map.h"

namespace {

TEST(ClientView, DisplayedFogClassIsStoredInTheMap) {
  world::map_create(12, 10);
  frontend::ClientView& view = frontend::client_view();
  view.sectors_set_zobrfog(4, 5, 129);
  EXPECT_EQ(world::hexes[5][4].draw_fog, 129 & 127);
  view.sectors_set_zobrfog(4, 5, 132);
  EXPECT_EQ(world::hexes[5][4].draw_fog, 132 & 127);
  view.sectors_set_zobrfog(-3, 5, 129);  // off the map: nothing
  world::map_kill(world::map);
}

TEST(ClientView, DrawingRegistrationsAreMadeAndFreed) {
  frontend::ClientView& view = frontend::client_view();
  pictures::TRegPic* rp = view.new_regpic("fogobj - bedna");
  ASSERT_NE(rp, nullptr);
  EXPECT_EQ(rp->Label(), "fogobj - bedna");
  view.FreeRegPic(rp);
  EXPECT_EQ(rp, nullptr);
  view.FreeRegPic(rp);  // nullptr does nothing
}

TEST(ClientView, AScriptsNewCentringStartsTheScrollOver) {
  frontend::center_counter = 150;
  frontend::client_view().center_counter_reset();
  EXPECT_EQ(frontend::center_counter, 0);
}

}  // namespace
