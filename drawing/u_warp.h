// The glow of a teleport (module U_warp): up to 100 warps, each a picture
// of `pg_warp` drawn through the map below it, played once over its life.
// Nothing here changes the game state.  Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "pictures/u_layer.h"

namespace drawing {

struct twarp {
  std::int32_t x = 0, y = 0;  // map pixels
  std::int32_t style = 0;
  std::int32_t faze = 0;
  std::int32_t time = 0;     // lifetime in ticks
  std::int32_t acttime = 0;  // ticks lived
  bool operator==(const twarp&) const = default;
};

inline constexpr std::int32_t kMaxWarps = 100;

namespace u_warp {
extern std::array<twarp, kMaxWarps> warp;
extern std::int32_t nwarpu;
}  // namespace u_warp

void warp_init();
void warp_clear();
void warp_close();
// A warp at map point (x, y) for `time` ticks; a 101st warp or a style
// other than 0 is an internal error and not added, and a time below 1
// adds nothing.
void warp_new(std::int32_t x, std::int32_t y, std::int32_t style, std::int32_t time);
// Every warp one tick older; those at the end of their life go.
void warp_tick();
void warp_draw(pictures::player layer);

// The teleport glow at a hex, 30 pixels over its centre, for
// `TeleportDelay` ticks; nothing on a hex drawn in fog while fog is on.
// The style is not used.
void vybuch_warp(std::int32_t hx, std::int32_t hy, std::int32_t styl);

}  // namespace drawing
