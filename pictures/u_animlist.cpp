/*
 * Collects changed rectangles in a fixed array during a frame and passes them on in one go. Adding
 * cuts each one to frect, the view as of the last animlist_init or animlist_mvr; animlist_go
 * refreshes that view, cuts again to the layer and empties the list.
 */
#include "pictures/u_animlist.h"

#include "foundation/exception.h"
#include "pictures/u_chlist.h"
#include "pictures/u_drawutils.h"
#include "world/u_map.h"

namespace pictures {

namespace u_animlist {
std::array<tanimlistitem, kAnimListMax> list;
std::int32_t count = 0;
TRect frect = {0, 0, 0, 0};
}  // namespace u_animlist

using namespace u_animlist;

void animlist_init(std::int32_t dx, std::int32_t dy) {
  frect = {0, 0, dx, dy};
  count = 0;
}

void animlist_mvr() {
  frect.Right = world::mvr.idx;
  frect.Bottom = world::mvr.idy;
}

void animlist_add_rect(const TRect& rect) {
  if (!rect_over_rect(rect, frect) || count >= kAnimListMax) return;
  TRect r = rect;
  croptorect(r, frect);
  if (r.Right <= r.Left || r.Bottom <= r.Top)
    throw foundation::Exception("to by se stavat nemelo, ale klidne to nahrad  exitem...");
  tanimlistitem& e = list[std::size_t(count++)];
  // Slots are reused once count returns to 0, so the old contents are wiped first.
  e = tanimlistitem{};
  e.typ = 1;
  e.rect = r;
  e.active = true;
}

void animlist_go(player layer) {
  animlist_mvr();
  if (layer != nullptr) {
    const TRect whole = {0, 0, layer->dx, layer->dy};
    for (std::int32_t i = 0; i < count; ++i) {
      TRect r = list[std::size_t(i)].rect;
      croptorect(r, whole);
      if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
      set_new_cliper_r(layer, r);
      chlist_add(r);
    }
    layer_kill_old_cliper(layer);
  }
  // Runs without a layer too, so those rectangles are dropped, not kept for the next call.
  count = 0;
}

}  // namespace pictures
