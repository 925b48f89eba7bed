// The scene of the fogged golden frames: a generated map whose view of
// 256 x 192 at (28, 18) is visible in its left third, seen before in the
// middle one and unexplored in the right one, and its ground layer painted
// from the overview picture of the kinds' colours.
#pragma once

#include <cstdint>

#include "drawing/u_draw_tables.h"
#include "drawing/u_ground.h"
#include "drawing/u_sectors.h"
#include "foundation/global.h"
#include "foundation/ucolutils.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_rectman.h"
#include "pictures/upalreg.h"
#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"

namespace drawing::thirds_scene {

constexpr std::int32_t kW = 256, kH = 192;

// Fog bits of a hex by the third of the view its centre lies in.
inline std::uint8_t third_fog(std::int32_t view_x) { return view_x < kW / 3 ? 1 : view_x < 2 * kW / 3 ? 2 : 4; }

// Sets the scene up in the 565 layout; the caller keeps and restores
// foundation::PixForm565.
inline void prepare() {
  foundation::PixForm565 = true;
  pictures::upalreg_init();
  pictures::drawdat_start();
  pictures::rectman_startup();
  fog_trans_table_gen();
  world::druh_fogu = 0;  // the fog shown
  zarn_testing::generate_terrain({.seed = 5, .relief = 3});
  // Ground colours of the generated kinds (1 open, 2, 5, 7 patches).
  const foundation::TColor32 colours[] = {0x3C8C50, 0x2870A0, 0x808080, 0x20A0C0, 0xC04020,
                                          0x507828, 0x1E5AB4, 0x909060};
  for (int t = 1; t <= 8; ++t) world::defgrounds.grounds[t].dummy_color = colours[t - 1];
  world::mvr = {};
  world::mvr.x = 28;
  world::mvr.y = 18;
  world::mvr.idx = kW;
  world::mvr.idy = kH;
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x) {
      std::int32_t px = 0, py = 0;
      world::hex_coordinates(x, y, px, py);
      world::hexes[y][x].draw_fog = third_fog(px - world::mvr.x);
    }
  sectors_update();
  ground_init();
  ground_initbefore();
  ground_initmap();
  ground_set_image_mode(true);
  ground_prepare();
}

// Takes the scene down again and puts back the 565 layout the caller kept.
inline void finish(bool saved565) {
  ground_closemap();
  ground_close();
  sectors_close();
  pictures::rectman_startup();
  pictures::upalreg_init();
  world::defgrounds = {};
  world::druh_fogu = 2;
  world::mvr = {};
  foundation::PixForm565 = saved565;
}

}  // namespace drawing::thirds_scene
