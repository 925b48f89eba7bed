// A swarm of ten flies that buzz inside a rectangle of the map, drawn to
// its middle.  They draw from their own stream (rand_muchy); nothing draws
// them.  Main thread only.
#pragma once

#include <cstdint>

#include "world/udatstr_types.h"

namespace drawing {

// A fly: position in hundredths of a map pixel, heading in degrees.
struct tmoucha {
  std::int32_t x = 0, y = 0;
  std::int32_t rychlost = 0;   // 350..449
  std::int32_t uhel = 0;
  std::int32_t zmatenost = 0;  // random turn range
  std::int32_t maxvzd = 0;     // attraction distance in pixels
  std::int32_t typ = 0;        // 1 or 2
  std::int32_t dostred = 0;    // attraction strength in percent
};

inline constexpr std::int32_t kMouchy = 10;
extern world::parray<tmoucha, 1, kMouchy> mouchy;
extern std::int32_t mx0, my0, mdx, mdy;  // the rectangle: left, top, width, height
extern std::int32_t mousex, mousey;      // the attraction point

// The flies scattered over the rectangle (x, y, width, height).
void muchy_init(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy);
// Every other fly moves, alternating by the game tick.
void muchy_tick();
// One move of fly j: back toward the rectangle past its margin, else a
// random turn bent toward the attraction point when near it.
void moucha_move(std::int32_t j);

}  // namespace drawing
