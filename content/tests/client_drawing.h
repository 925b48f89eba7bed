// A game started without a view handed to the client's view for drawing,
// before its units are made: the picture archive linked into the game
// archive and the rules read again, as the game reads them with it (the
// people classes learn which picture sets exist), the pictures loaded
// already, the drawing set up for the map as a mission start sets it up,
// the ground the overview picture of the terrain and the view w x h pixels
// at (x, y).  Shared by the drawing tests and benchmarks.
#pragma once

#include <cstdint>

#include "drawing/u_draw.h"
#include "drawing/u_ground.h"
#include "drawing/u_sectors.h"
#include "foundation/pak.h"
#include "frontend/client_view.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/uview.h"

namespace zarn_content_testing {

inline void hand_to_client_view(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y) {
  foundation::GamePak->AddPakFile("data5", false, -1);
  world::read_gameinit();
  frontend::ClientView& view = frontend::client_view();
  world::set_view(&view);
  view.draw_load_engineoptions();
  view.draw_init();
  view.InitVybuchy();
  view.draw_initbefore();
  world::mvr.dx = w;
  world::mvr.dy = h;
  world::mvr.x = x;
  world::mvr.y = y;
  if (!drawing::sectors_of_current_map()) drawing::sectors_update();
  view.draw_initmap();
  drawing::ground_set_image_mode(true);
  view.draw_repaint();
}

// Takes the map's drawing down again before the game ends.
inline void close_client_drawing() {
  drawing::ground_set_image_mode(false);
  drawing::draw_closemap();
}

}  // namespace zarn_content_testing
