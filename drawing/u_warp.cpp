/*
 * Holds the live glows packed in the first `nwarpu` entries of `warp`, so setting the count to 0
 * is enough to clear them. vybuch_warp turns a hex into a map point for warp_new, warp_tick ages
 * the entries, and warp_draw picks the picture from the share of life already passed.
 */
#include "drawing/u_warp.h"

#include <string>

#include "drawing/u_effects.h"
#include "drawing/u_overlay.h"
#include "drawing/u_sectors.h"
#include "pictures/ugr.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_game.h"

namespace drawing {

namespace u_warp {
std::array<twarp, kMaxWarps> warp;
std::int32_t nwarpu = 0;
}  // namespace u_warp

using namespace u_warp;

namespace {
constexpr const char* kModule = "U_warp";
}  // namespace

void warp_init() { nwarpu = 0; }
void warp_clear() { nwarpu = 0; }
void warp_close() { nwarpu = 0; }

void warp_new(std::int32_t x, std::int32_t y, std::int32_t style, std::int32_t time) {
  if (!effect_check(nwarpu < kMaxWarps, kModule, "warp_new: too many warps", __LINE__)) return;
  if (!effect_check(style == 0, kModule, "warp_new: style " + std::to_string(style), __LINE__)) return;
  // Keeps a zero lifetime out of the division in warp_draw.
  if (time < 1) return;
  warp[std::size_t(nwarpu++)] = {x, y, 0, 0, time, 0};
}

void warp_tick() { age_timed(warp, nwarpu); }

void warp_draw(pictures::player /*layer*/) {
  const pictures::TPicSet* set = pictures::pg_warp[0];
  if (set == nullptr) return;
  const std::int32_t count = set->GetPics_count();
  for (std::int32_t i = 0; i < nwarpu; ++i) {
    const twarp& w = warp[std::size_t(i)];
    // With 10 pictures and a time of 40, acttime 0 to 3 shows picture 1 and 39 shows 10*39/40 + 1
    // = 10.
    draw_backup_pic_tr(w.x - world::mvr.x, w.y - world::mvr.y, set, count * w.acttime / w.time + 1);
  }
}

void vybuch_warp(std::int32_t hx, std::int32_t hy, std::int32_t /*styl*/) {
  if (!world::valid_hex(hx, hy)) return;
  if (world::druh_fogu == 0 && sectors_get_zobrfog_old(hx, hy) != 0) return;
  std::int32_t x = 0, y = 0;
  world::hex_coordinates(hx, hy, x, y);
  warp_new(x, y - 30, 0, world::TeleportDelay);
}

}  // namespace drawing
