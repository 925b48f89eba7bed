/*
 * Classifies each valid hex of the map for the watched side and hands the class to the view,
 * current sight taking precedence over explored.
 */
#include "world/fog_display.h"

#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

namespace simulation {

void zmena_zobr_fogu() {
  if (world::map == nullptr) return;
  const std::int32_t f = world::ktery_fog;
  // Outside 0..8 neither jakvidet nor bitf is indexed, and every hex gets 132.
  const bool fog_ok = f >= 0 && f <= 8;
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x) {
      if (!world::valid_hex(x, y)) continue;
      const world::thex& h = world::hexes[y][x];
      std::uint8_t cls = 132;
      if (fog_ok && h.jakvidet[f] >= 1)
        cls = 129;
      else if (fog_ok && (h.fog & world::bitf[f]))
        cls = 130;
      world::view().sectors_set_zobrfog(x, y, cls);
    }
}

}  // namespace simulation
