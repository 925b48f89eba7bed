#include "pictures/u_rectman.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/exception.h"
#include "foundation/u_exceptions.h"
#include "pictures/u_drawutils.h"

namespace pictures {

namespace u_rectman {
std::array<tgrect, cmaxgroundrect + 1> gr_list;
std::int32_t gr_count = 0;
std::array<torect, cmaxobjrect + 1> or_list;
std::int32_t or_count = 0;
bool fulldraw = false;
std::int32_t do_scroll_x = 0, do_scroll_y = 0;
}  // namespace u_rectman

using namespace u_rectman;

namespace {

constexpr const char* kModule = "U_rectman";

void append(tgrect* list, std::int32_t& count, std::int32_t capacity, const TRect& rect, const char* full) {
  ZARN_ASSERT(!crazyrect(rect), kModule);
  if (count >= capacity) throw foundation::ERectException(full);
  list[count++] = {true, rect};
}

bool take(tgrect* list, std::int32_t& count, TRect& rect) {
  if (count <= 0) return false;
  --count;
  ZARN_ASSERT(list[count].valid, kModule);
  rect = list[count].r;
  return true;
}

bool proper(const TRect& r) { return r.Left < r.Right && r.Top < r.Bottom; }

// ---- The merge passes ------------------------------------------------------------

// Short lists take the literal rule.
constexpr std::int32_t kGridFrom = 48;

bool merge_literal(tgrect* list, std::int32_t count) {
  bool any = false, merged = true;
  while (merged) {
    merged = false;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!list[i].valid) continue;
      for (std::int32_t j = i + 1; j < count; ++j) {
        TRect out;
        if (list[j].valid && joinrects2(list[i].r, list[j].r, out)) {
          list[i].r = out;
          list[j].valid = false;
          merged = any = true;
        }
      }
    }
  }
  return any;
}

struct CellRange {
  std::int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
  bool has(std::int32_t x, std::int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A uniform grid over the closed rectangles of the proper entries, each
// entry listed in every cell its closed rectangle touches.  The scratch
// storage is kept between calls so that a frame does not allocate.
class MergeGrid {
 public:
  void build(const tgrect* list, std::int32_t count) {
    std::int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!list[i].valid) continue;
      const TRect& e = list[i].r;
      l = std::min<std::int64_t>({l, e.Left, e.Right});
      t = std::min<std::int64_t>({t, e.Top, e.Bottom});
      r = std::max<std::int64_t>({r, e.Left, e.Right});
      b = std::max<std::int64_t>({b, e.Top, e.Bottom});
    }
    left_ = l;
    top_ = t;
    // Cells of about twice the median entry, so that an entry lies in a few
    // cells and a cell holds few entries; at most 4 per entry in all.
    sizes_.clear();
    for (std::int32_t i = 0; i < count; ++i)
      if (list[i].valid && proper(list[i].r)) sizes_.push_back(std::int64_t(list[i].r.Right) - list[i].r.Left);
    const std::int64_t w = r - l + 1, h = b - t + 1;
    std::int64_t mw = 1, mh = 1;
    if (!sizes_.empty()) {
      std::nth_element(sizes_.begin(), sizes_.begin() + std::ptrdiff_t(sizes_.size() / 2), sizes_.end());
      mw = sizes_[sizes_.size() / 2];
      sizes_.clear();
      for (std::int32_t i = 0; i < count; ++i)
        if (list[i].valid && proper(list[i].r)) sizes_.push_back(std::int64_t(list[i].r.Bottom) - list[i].r.Top);
      std::nth_element(sizes_.begin(), sizes_.begin() + std::ptrdiff_t(sizes_.size() / 2), sizes_.end());
      mh = sizes_[sizes_.size() / 2];
    }
    const std::int64_t most = std::max<std::int64_t>(1, 4 * std::int64_t(count));
    gx_ = std::int32_t(std::clamp<std::int64_t>(w / (2 * mw), 1, 1024));
    gy_ = std::int32_t(std::clamp<std::int64_t>(h / (2 * mh), 1, 1024));
    while (std::int64_t(gx_) * gy_ > most) {
      if (gx_ > 1) gx_ = (gx_ + 1) / 2;
      if (gy_ > 1) gy_ = (gy_ + 1) / 2;
    }
    cw_ = (r - l) / gx_ + 1;
    ch_ = (b - t) / gy_ + 1;
    const std::size_t n = std::size_t(gx_) * std::size_t(gy_);
    if (cells_.size() < n) cells_.resize(n);
    for (std::size_t k = 0; k < n; ++k) cells_[k].clear();
    if (stamp_.size() < std::size_t(count)) stamp_.resize(std::size_t(count), 0);
    std::fill(stamp_.begin(), stamp_.begin() + count, 0u);
    scan_ = 0;
    improper_.clear();
    for (std::int32_t i = 0; i < count; ++i) {
      if (!list[i].valid) continue;
      if (proper(list[i].r))
        insert(i, range(list[i].r), CellRange{});
      else
        improper_.push_back(i);
    }
  }

  CellRange range(const TRect& e) const {
    return {cx(e.Left), cy(e.Top), cx(e.Right), cy(e.Bottom)};
  }

  // Lists entry i in the cells of `now` that are not in `before`.
  void insert(std::int32_t i, const CellRange& now, const CellRange& before) {
    for (std::int32_t y = now.y0; y <= now.y1; ++y)
      for (std::int32_t x = now.x0; x <= now.x1; ++x)
        if (!before.has(x, y)) cells_[std::size_t(y) * std::size_t(gx_) + std::size_t(x)].push_back(i);
  }

  // Merges into proper entry i the later entries that join with it, in
  // list order; returns whether it grew.
  bool merge_into(tgrect* list, std::int32_t i) {
    ++scan_;
    heap_.clear();
    std::int32_t cursor = i;
    TRect a = list[i].r;
    const CellRange start = range(a);
    CellRange covered = start;
    gather(list, covered, CellRange{}, cursor);
    for (std::int32_t k : improper_) offer(list, k, cursor);
    bool grew = false;
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
      const std::int32_t b = heap_.back();
      heap_.pop_back();
      cursor = b;
      TRect out;
      if (!list[b].valid || !joinrects2(a, list[b].r, out)) continue;
      a = out;
      list[b].valid = false;
      grew = true;
      const CellRange now = range(a);
      gather(list, now, covered, cursor);
      covered = now;
    }
    if (grew) {
      list[i].r = a;
      insert(i, covered, start);
    }
    return grew;
  }

  // An improper entry i became proper by merging: list it in the grid.
  void adopt(const tgrect* list, std::int32_t i) { insert(i, range(list[i].r), CellRange{}); }

 private:
  std::int32_t cx(std::int64_t x) const {
    return std::int32_t(std::clamp<std::int64_t>((x - left_) / cw_, 0, gx_ - 1));
  }
  std::int32_t cy(std::int64_t y) const {
    return std::int32_t(std::clamp<std::int64_t>((y - top_) / ch_, 0, gy_ - 1));
  }

  void offer(const tgrect* list, std::int32_t k, std::int32_t cursor) {
    if (k <= cursor || !list[k].valid || stamp_[std::size_t(k)] == scan_) return;
    stamp_[std::size_t(k)] = scan_;
    heap_.push_back(k);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
  }

  void gather(const tgrect* list, const CellRange& now, const CellRange& before, std::int32_t cursor) {
    for (std::int32_t y = now.y0; y <= now.y1; ++y)
      for (std::int32_t x = now.x0; x <= now.x1; ++x)
        if (!before.has(x, y))
          for (std::int32_t k : cells_[std::size_t(y) * std::size_t(gx_) + std::size_t(x)]) offer(list, k, cursor);
  }

  std::int64_t left_ = 0, top_ = 0, cw_ = 1, ch_ = 1;
  std::int32_t gx_ = 1, gy_ = 1;
  std::vector<std::vector<std::int32_t>> cells_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t scan_ = 0;
  std::vector<std::int32_t> improper_;
  std::vector<std::int32_t> heap_;
  std::vector<std::int64_t> sizes_;
};

bool merge_grid(tgrect* list, std::int32_t count) {
  static MergeGrid grid;
  grid.build(list, count);
  bool any = false, merged = true;
  while (merged) {
    merged = false;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!list[i].valid) continue;
      if (proper(list[i].r)) {
        if (grid.merge_into(list, i)) merged = any = true;
        continue;
      }
      // An improper entry may join anything after it.
      bool grew = false;
      for (std::int32_t j = i + 1; j < count; ++j) {
        TRect out;
        if (list[j].valid && joinrects2(list[i].r, list[j].r, out)) {
          list[i].r = out;
          list[j].valid = false;
          grew = true;
        }
      }
      if (grew) {
        merged = any = true;
        if (proper(list[i].r)) grid.adopt(list, i);
      }
    }
  }
  return any;
}

}  // namespace

std::int32_t rectman_optimize(tgrect* list, std::int32_t count, const TRect& view) {
  bool changed = false;
  for (std::int32_t i = 0; i < count; ++i)
    if (list[i].valid && !rect_over_rect(list[i].r, view)) {
      list[i].valid = false;
      changed = true;
    }
  if (count < kGridFrom ? merge_literal(list, count) : merge_grid(list, count)) changed = true;
  if (!changed) return count;
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < count; ++i)
    if (list[i].valid) list[kept++] = list[i];
  return kept;
}

void rectman_startup() {
  gr_count = or_count = 0;
  fulldraw = false;
  do_scroll_x = do_scroll_y = 0;
}

void rectman_newframe() {
  fulldraw = false;
  do_scroll_x = do_scroll_y = 0;
}

void rectman_addground(const TRect& rect) {
  if (fulldraw) return;
  append(gr_list.data(), gr_count, cmaxgroundrect + 1, rect, "out of free gr_rect!");
}

void rectman_addobj(const TRect& rect) {
  append(or_list.data(), or_count, cmaxobjrect + 1, rect, "out of free or_rect!");
}

void rectman_fulldraw(const TRect& rect) {
  if (gr_count <= cmaxgroundrect) rectman_addground(rect);
  fulldraw = true;
}

bool rectman_getfulldraw() { return fulldraw; }

void rectman_scroll(std::int32_t x, std::int32_t y) {
  if (fulldraw) return;
  do_scroll_x = x;
  do_scroll_y = y;
  const std::int32_t w = world::mvr.idx, h = world::mvr.idy;
  auto strip = [](TRect r) {
    translate_toglobal2(r);
    rectman_addground(r);
  };
  if (x > 0) strip({0, 0, x + 1, h});
  if (x < 0) strip({w + x - 1, 0, w, h});
  if (y > 0) strip({0, 0, w, y + 1});
  if (y < 0) strip({0, h + y - 1, w, h});
}

bool rectman_getscroll(std::int32_t& x, std::int32_t& y) {
  x = do_scroll_x;
  y = do_scroll_y;
  return x != 0 || y != 0;
}

bool rectman_anygroundrect() { return gr_count > 0; }

void rectman_optground(const TRect& view) { gr_count = rectman_optimize(gr_list.data(), gr_count, view); }
void rectman_optobj(const TRect& view) { or_count = rectman_optimize(or_list.data(), or_count, view); }

bool rectman_getground(TRect& rect) { return take(gr_list.data(), gr_count, rect); }
bool rectman_getobj(TRect& rect) { return take(or_list.data(), or_count, rect); }

}  // namespace pictures
