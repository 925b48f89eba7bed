// The animation list (module U_animlist): the rectangles of the view that
// changed since the last frame, handed to the change list (u_chlist.h)
// once a frame by animlist_go.
//
//   animlist_init(dx, dy)    view set up or resized: empty list, view rectangle
//   animlist_add_rect(r)     queued cut to the view; dropped when off it or
//                            when 500 are queued
//   animlist_go(layer)       each queued rectangle cut to the layer becomes
//                            the layer's clip and goes to the change list;
//                            then the whole layer is the clip again and the
//                            list is empty
//
// Rectangles are in view coordinates.  Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "pictures/u_def.h"
#include "pictures/u_layer.h"

namespace pictures {

inline constexpr std::int32_t kAnimListMax = 500;

struct tanimlistitem {
  std::int32_t typ = 0;  // 1: a rectangle
  bool done = false, get = false;
  TRect rect;
  bool active = false;
  // A picture to draw; the list never fills it.
  const tpicgrp* pic = nullptr;
  std::int32_t frame = 0, x = 0, y = 0;
  const tpal* pal = nullptr;
};

namespace u_animlist {
extern std::array<tanimlistitem, kAnimListMax> list;
extern std::int32_t count;
extern TRect frect;
}  // namespace u_animlist

void animlist_init(std::int32_t dx, std::int32_t dy);
// The view size of world::mvr (idx, idy) as the rectangle's right and bottom.
void animlist_mvr();
// An inverted rectangle that is empty after the cut raises
// "to by se stavat nemelo, ale klidne to nahrad  exitem...".
void animlist_add_rect(const TRect& rect);
void animlist_go(player layer);

}  // namespace pictures
