/*
 * Collects the changed screen rectangles of two alternating pages and hands them out as a merged
 * list. Rectangles and a scroll gather under k = 0 of the current page; chlist_newpage flips the
 * page and moves them to k = 1 of the new one. chlist_opt folds both lists into optlist, which
 * chlist_get then empties one rectangle per call. All state is module-wide, and fulldraw takes
 * precedence over the lists.
 */
#include "pictures/u_chlist.h"

#include <algorithm>

namespace pictures {

namespace u_chlist {
std::int32_t page = 0;
std::array<std::array<std::array<tmyrect, cmax>, 2>, 2> list;
std::array<std::array<std::int32_t, 2>, 2> list_count{};
std::array<std::array<tscroll, 2>, 2> scroll{};
std::array<std::array<bool, 2>, 2> overflow{};
std::array<tmyrect, cmax> optlist;
std::int32_t opt_count = 0;
TRect frect{};
bool fulldraw = true;
}  // namespace u_chlist

using namespace u_chlist;

namespace {

// Next entry of the optimised list to look at for delivery: the entries
// are delivered in order, so none before it is left.
std::int32_t opt_next = 0;

// Adds r to the first entry it joins, else appends it; false when the list
// is full and r joins none.
bool merge_or_append(tmyrect* entries, std::int32_t& count, const TRect& r) {
  // The grown entry is not tested against the others again, so entries may come to overlap. A full
  // list still takes a rectangle that joins an existing entry.
  for (std::int32_t i = 0; i < count; ++i) {
    TRect out;
    if (testjoin(entries[i].rect, r, out)) {
      entries[i] = {false, out};
      return true;
    }
  }
  if (count >= cmax) return false;
  entries[count++] = {false, r};
  return true;
}

// Entries keep their old contents; the counts alone tell which are valid.
void clear_counts() {
  for (auto& p : list_count) p = {0, 0};
  for (auto& p : scroll) p = {tscroll{}, tscroll{}};
  for (auto& p : overflow) p = {false, false};
  opt_count = 0;
  opt_next = 0;
}

}  // namespace

TRect trans(const TRect& r, std::int32_t x, std::int32_t y) {
  return {r.Left + x, r.Top + y, r.Right + x, r.Bottom + y};
}

std::int64_t plocha(const TRect& r) {
  return (std::int64_t(r.Right) - r.Left) * (std::int64_t(r.Bottom) - r.Top);
}

TRect join(const TRect& r1, const TRect& r2) {
  return {std::min(r1.Left, r2.Left), std::min(r1.Top, r2.Top), std::max(r1.Right, r2.Right),
          std::max(r1.Bottom, r2.Bottom)};
}

bool testjoin(const TRect& r1, const TRect& r2, TRect& r) {
  r = join(r1, r2);
  // Overlap counts twice in the sum, which favours joining. Two 10 x 10 squares side by side give
  // 200 of 200 and join; with a gap of 2 the bounds are 220, 209 is needed and they stay apart.
  return double(plocha(r1) + plocha(r2)) >= 0.95 * double(plocha(r));
}

void chlist_startup() {
  page = 0;
  frect = {};
  fulldraw = true;
  clear_counts();
}

void chlist_init(std::int32_t dx, std::int32_t dy) {
  frect = {0, 0, dx, dy};
  clear_counts();
}

void chlist_add(const TRect& rect) {
  // Touching edges pass, and the rectangle is stored uncut.
  if (rect.Bottom < frect.Top || rect.Right < frect.Left || frect.Right < rect.Left || frect.Bottom < rect.Top)
    return;
  if (overflow[page][0]) return;  // the frame is redrawn whole anyway
  if (!merge_or_append(list[page][0].data(), list_count[page][0], rect)) {
    overflow[page][0] = true;
    fulldraw = true;
  }
}

void chlist_scroll(std::int32_t sx, std::int32_t sy) { scroll[page][0] = {true, sx, sy}; }

void chlist_newpage() {
  const std::int32_t old = page;
  page = 1 - page;
  scroll[page][1] = scroll[old][0];
  scroll[page][0] = scroll[old][0] = scroll[old][1] = tscroll{};
  const std::int32_t n = list_count[old][0];
  for (std::int32_t i = 0; i < n; ++i) list[page][1][i] = {false, list[old][0][i].rect};
  list_count[page][1] = n;
  list_count[page][0] = list_count[old][0] = list_count[old][1] = 0;
  overflow[page][1] = overflow[old][0];
  overflow[page][0] = overflow[old][0] = overflow[old][1] = false;
}

bool chlist_getscroll(std::int32_t& x, std::int32_t& y) {
  x = y = 0;
  bool any = false;
  for (const tscroll& s : scroll[page])
    if (s.valid) {
      // The page missed both frames' scrolls, so they add up: (3, 0) and (2, 1) give (5, 1).
      x += s.x;
      y += s.y;
      any = true;
    }
  return any;
}

void chlist_opt() {
  opt_count = 0;
  opt_next = 0;
  if (fulldraw) return;
  // A carried-over frame whose list overflowed left this page's picture
  // behind by more than its list tells.
  bool complete = !overflow[page][1];
  for (std::int32_t i = 0; complete && i < list_count[page][0]; ++i)
    complete = merge_or_append(optlist.data(), opt_count, list[page][0][i].rect);
  // Carried-over rectangles date from before this frame's scroll, so they move with it; the
  // current frame's are taken as they stand.
  const tscroll& s = scroll[page][0];
  for (std::int32_t i = 0; complete && i < list_count[page][1]; ++i) {
    const TRect& r = list[page][1][i].rect;
    complete = merge_or_append(optlist.data(), opt_count, s.valid ? trans(r, s.x, s.y) : r);
  }
  if (!complete) {
    opt_count = 0;
    fulldraw = true;
  }
}

bool chlist_get(TRect& rect) {
  // The whole screen replaces the list, and clearing fulldraw here makes it a single delivery: the
  // next call finds an empty list and returns false.
  if (fulldraw) {
    rect = frect;
    fulldraw = false;
    opt_count = 0;
    opt_next = 0;
    return true;
  }
  for (; opt_next < opt_count; ++opt_next)
    if (!optlist[opt_next].get) {
      optlist[opt_next].get = true;
      rect = optlist[opt_next++].rect;
      return true;
    }
  opt_count = 0;
  opt_next = 0;
  return false;
}

void chlist_end() {}

}  // namespace pictures
