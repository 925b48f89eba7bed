// Dirty rectangles of the map (module U_rectman).
//
// Per drawn frame the world drawing collects the map rectangles that must be
// redrawn into the ground layer and into the object layer, the frame's
// scroll shift and a full-redraw flag:
//
//   rectman_newframe                 flag and shift cleared, lists kept
//   rectman_addground / addobj       append (ground: not while a full
//                                    redraw is requested)
//   rectman_scroll(x, y)             the shift and the uncovered strips
//   rectman_optground / optobj(v)    drop entries outside the view v, merge
//   rectman_getground / getobj       take the entries, last in first out
//
// The lists are fixed arrays of 10,001 entries, so no frame allocates.
// Merging joins entry a with a later entry b into their bounding rectangle
// when the two areas together are at least its area (nothing is wasted);
// each entry in list order takes the later ones in order, compared with
// its grown rectangle, and passes repeat until one merges nothing.
//
// That rule is quadratic when done literally.  The optimiser finds the same
// result with one sweep per pass: when a pass reaches an entry, the earlier
// surviving entries have all started their turns, so the entry goes to the
// lowest of them whose rectangle, grown so far, joins it, or else starts its
// own turn.  The open turns live in a uniform grid (two proper rectangles
// apart by a gap never merge, since their bounding rectangle then exceeds
// the sum of their areas), each cell listing its turns in rising order so
// that a look-up stops at the first that joins; when the entries spread
// over less than 16,384 pixels a look-up tests four turns at a time in
// 16-bit coordinates.  A pass after the first opens turns only for the
// entries that grew in the pass before or that join a later entry that
// grew: the turn of any other entry would merge nothing.  Improper entries
// are checked against everything.
//
// Rectangles are in map drawing coordinates.  Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "world/u_map.h"

namespace pictures {

using world::TRect;

inline constexpr std::int32_t cmaxgroundrect = 10000;
inline constexpr std::int32_t cmaxobjrect = 10000;

struct tgrect {
  bool valid = false;
  TRect r;
};
using torect = tgrect;

namespace u_rectman {
extern std::array<tgrect, cmaxgroundrect + 1> gr_list;
extern std::int32_t gr_count;
extern std::array<torect, cmaxobjrect + 1> or_list;
extern std::int32_t or_count;
extern bool fulldraw;
extern std::int32_t do_scroll_x, do_scroll_y;
}  // namespace u_rectman

// Module start-up: both lists empty, no full redraw, no shift.
void rectman_startup();

void rectman_newframe();
// Ignored while a full redraw is requested; with the list full raises
// ERectException "out of free gr_rect!" and leaves it unchanged.
void rectman_addground(const TRect& rect);
// Full: "out of free or_rect!".
void rectman_addobj(const TRect& rect);
// Adds the rectangle (while there is room: the full redraw covers it
// anyway), then requests a full redraw.
void rectman_fulldraw(const TRect& rect);
bool rectman_getfulldraw();
// Records the shift and adds the strips it uncovers (one pixel wider than
// the shift) of the view mvr; ignored while a full redraw is requested.
void rectman_scroll(std::int32_t x, std::int32_t y);
bool rectman_getscroll(std::int32_t& x, std::int32_t& y);
bool rectman_anygroundrect();
void rectman_optground(const TRect& view);
void rectman_optobj(const TRect& view);
bool rectman_getground(TRect& rect);
bool rectman_getobj(TRect& rect);

// The optimiser over any list of entries: entries off `view` invalid,
// merged, compacted; returns the new count.  Exposed for the benchmark.
std::int32_t rectman_optimize(tgrect* list, std::int32_t count, const TRect& view);

}  // namespace pictures
