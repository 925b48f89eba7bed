#include "pictures/u_rectman.h"

#include <algorithm>
#include <bit>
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

// world::joinrects, inlined for the merge loops.
inline TRect bounding(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}
// joinrects2 with the bounding rectangle inlined.
inline bool joins(const TRect& a, const TRect& b, TRect& out) {
  out = bounding(a, b);
  return sizeofrect(a) + sizeofrect(b) >= sizeofrect(out);
}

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
        if (list[j].valid && joins(list[i].r, list[j].r, out)) {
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
  std::int64_t cells() const { return x1 < x0 || y1 < y0 ? 0 : std::int64_t(x1 - x0 + 1) * (y1 - y0 + 1); }
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

// The entries still to be looked at in one turn, as a bit set of indices
// taken out in rising order; an index added is always above the last one
// taken, so the search goes only forwards, word by word.
class IndexSet {
 public:
  void reserve(std::int32_t count) {
    const std::size_t w = std::size_t(count) / 64 + 1;
    if (words_.size() < w) words_.assign(w, 0);
  }
  // Starts a turn whose indices are all above `from`.
  void start(std::int32_t from) { lo_ = hi_ = std::size_t(from) >> 6; }
  void add(std::int32_t k) {
    const std::size_t w = std::size_t(k) >> 6;
    words_[w] |= std::uint64_t(1) << (k & 63);
    hi_ = std::max(hi_, w);
  }
  // Takes out the smallest index, or returns -1 when the set is empty.
  std::int32_t take() {
    std::uint64_t* const w = words_.data();
    std::size_t lo = lo_;
    const std::size_t hi = hi_;
    while (lo <= hi && w[lo] == 0) ++lo;
    lo_ = lo;
    if (lo > hi) return -1;
    const std::int32_t k = std::int32_t(lo * 64) + std::countr_zero(w[lo]);
    w[lo] &= w[lo] - 1;
    return k;
  }
  // Empties the set.
  void clear() {
    for (std::size_t lo = lo_; lo <= hi_; ++lo) words_[lo] = 0;
    lo_ = hi_ + 1;
  }

 private:
  std::vector<std::uint64_t> words_;
  std::size_t lo_ = 0, hi_ = 0;
};

// A uniform grid over the closed rectangles of the valid entries, built
// again at the start of every pass.  Within a pass an entry grows only in
// its own turn, after which no later turn can take it (a turn takes only
// entries after its own), so the grid of the pass's start answers every
// turn of the pass exactly.  Each cell lists, in rising order, the proper
// entries whose closed rectangle touches it; entries spanning many cells
// and improper ones are listed apart and offered to every turn.  The
// scratch storage is kept between calls so that a frame does not allocate.
class MergeGrid {
 public:
  void build(const tgrect* list, std::int32_t count) {
    valid_.clear();
    std::int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!list[i].valid) continue;
      valid_.push_back(i);
      const TRect& e = list[i].r;
      l = std::min<std::int64_t>({l, e.Left, e.Right});
      t = std::min<std::int64_t>({t, e.Top, e.Bottom});
      r = std::max<std::int64_t>({r, e.Left, e.Right});
      b = std::max<std::int64_t>({b, e.Top, e.Bottom});
    }
    if (l > r) l = t = r = b = 0;  // nothing valid
    left_ = l;
    top_ = t;
    // Cells of about twice the median entry (of at most 255 valid entries
    // spread over the list), so that an entry lies in a few cells and a
    // cell holds few entries; at most 4 cells per valid entry in all.
    const std::int64_t w = r - l + 1, h = b - t + 1;
    const std::size_t step = valid_.size() / 255 + 1;
    std::int64_t mw = 1, mh = 1;
    for (int side = 0; side < 2; ++side) {
      sizes_.clear();
      for (std::size_t v = 0; v < valid_.size(); v += step) {
        const TRect& e = list[valid_[v]].r;
        if (proper(e)) sizes_.push_back(side == 0 ? std::int64_t(e.Right) - e.Left : std::int64_t(e.Bottom) - e.Top);
      }
      if (sizes_.empty()) break;
      const auto mid = sizes_.begin() + std::ptrdiff_t(sizes_.size() / 2);
      std::nth_element(sizes_.begin(), mid, sizes_.end());
      (side == 0 ? mw : mh) = *mid;
    }
    const std::int64_t most = std::max<std::int64_t>(1, 4 * std::int64_t(valid_.size()));
    gx_ = std::int32_t(std::clamp<std::int64_t>(w / (2 * mw), 1, 1024));
    gy_ = std::int32_t(std::clamp<std::int64_t>(h / (2 * mh), 1, 1024));
    while (std::int64_t(gx_) * gy_ > most) {
      if (gx_ > 1) gx_ = (gx_ + 1) / 2;
      if (gy_ > 1) gy_ = (gy_ + 1) / 2;
    }
    // Cell sides are rounded up to powers of two, so a cell is a shift away.
    sx_ = std::bit_width(std::uint64_t((r - l) / gx_));
    sy_ = std::bit_width(std::uint64_t((b - t) / gy_));
    gx_ = std::int32_t(((r - l) >> sx_) + 1);
    gy_ = std::int32_t(((b - t) >> sy_) + 1);
    half_ = (std::int64_t(gx_) * gy_ + 1) / 2;
    // The cells' lists, one block: counted, then filled in list order.
    const std::size_t n = std::size_t(gx_) * std::size_t(gy_);
    start_.assign(n + 1, 0);
    apart_.clear();
    ranges_.clear();
    for (const std::int32_t i : valid_) {
      const CellRange cr = range(list[i].r);
      ranges_.push_back(cr);
      if (!proper(list[i].r) || cr.cells() > kBroad) {
        apart_.push_back(i);
        continue;
      }
      for (std::int32_t y = cr.y0; y <= cr.y1; ++y)
        for (std::int32_t x = cr.x0; x <= cr.x1; ++x) ++start_[index(x, y) + 1];
    }
    for (std::size_t k = 0; k < n; ++k) start_[k + 1] += start_[k];
    items_.resize(std::size_t(start_[n]));
    fill_.assign(start_.begin(), start_.end() - 1);
    todo_.reserve(count);
    for (std::size_t v = 0; v < valid_.size(); ++v) {
      const std::int32_t i = valid_[v];
      const CellRange& cr = ranges_[v];
      if (!proper(list[i].r) || cr.cells() > kBroad) continue;
      for (std::int32_t y = cr.y0; y <= cr.y1; ++y)
        for (std::int32_t x = cr.x0; x <= cr.x1; ++x) items_[std::size_t(fill_[index(x, y)]++)] = i;
    }
    // fill_ now holds each cell's end; it moves down as dead entries leave.
  }

  // The turn of proper entry i: merges into it the later entries that join
  // with it, in list order; returns whether it grew.  The candidates are
  // the entries after the cursor in the cells that its rectangle covers,
  // taken smallest first; when it grows into new cells, theirs join the
  // queue.  Once the rectangle spans half the grid the rest of the turn
  // walks the list itself, which is then cheaper than reading the cells.
  bool merge_into(tgrect* list, std::int32_t count, std::int32_t i) {
    std::int32_t cursor = i;
    TRect a = list[i].r;
    std::int64_t area = sizeofrect(a);
    CellRange covered = range(a);
    bool linear = covered.cells() >= half_ && count - i > 64;
    todo_.start(i);
    if (!linear) {
      gather(list, covered, CellRange{}, cursor);
      for (const std::int32_t k : apart_)
        if (k > cursor && list[k].valid) todo_.add(k);
    }
    bool grew = false;
    for (std::int32_t b; !linear && (b = todo_.take()) >= 0;) {
      if (!list[b].valid) continue;
      cursor = b;
      const TRect& e = list[b].r;
      // Proper rectangles apart never join.
      if ((e.Left > a.Right || a.Left > e.Right || e.Top > a.Bottom || a.Top > e.Bottom) && proper(e)) continue;
      const TRect out = bounding(a, e);
      const std::int64_t joined = sizeofrect(out);
      if (area + sizeofrect(e) < joined) continue;
      a = out;
      area = joined;
      list[b].valid = false;
      grew = true;
      const CellRange now = range(a);
      if (now == covered) continue;
      if (now.cells() >= half_ && count - cursor > 64)
        linear = true;
      else
        gather(list, now, covered, cursor);
      covered = now;
    }
    if (linear) {
      todo_.clear();
      for (std::int32_t j = cursor + 1; j < count; ++j) {
        if (!list[j].valid) continue;
        const TRect& e = list[j].r;
        const TRect out = bounding(a, e);
        const std::int64_t joined = sizeofrect(out);
        if (area + sizeofrect(e) >= joined) {
          a = out;
          area = joined;
          list[j].valid = false;
          grew = true;
        }
      }
    }
    if (grew) list[i].r = a;
    return grew;
  }

  // Marks every valid entry before j that joins with j (the grid built
  // after j grew).
  void mark_joining_before(const tgrect* list, std::int32_t j, std::vector<char>& mark) {
    const TRect& rj = list[j].r;
    auto test = [&](std::int32_t k) {
      TRect out;
      if (!mark[std::size_t(k)] && list[k].valid && joins(list[k].r, rj, out)) mark[std::size_t(k)] = 1;
    };
    const CellRange cr = range(rj);
    if (!proper(rj) || cr.cells() > kBroad) {
      for (std::int32_t k = 0; k < j; ++k) test(k);
      return;
    }
    for (std::int32_t y = cr.y0; y <= cr.y1; ++y)
      for (std::int32_t x = cr.x0; x <= cr.x1; ++x) {
        const std::size_t c = index(x, y);
        for (std::int32_t p = start_[c]; p < fill_[c] && items_[std::size_t(p)] < j; ++p)
          test(items_[std::size_t(p)]);
      }
    for (const std::int32_t k : apart_) {
      if (k >= j) break;
      test(k);
    }
  }

 private:
  // Entries spanning more cells than this are listed apart.
  static constexpr std::int64_t kBroad = 64;

  CellRange range(const TRect& e) const { return {cx(e.Left), cy(e.Top), cx(e.Right), cy(e.Bottom)}; }
  std::int32_t cx(std::int64_t x) const {
    return std::int32_t(std::clamp<std::int64_t>((x - left_) >> sx_, 0, gx_ - 1));
  }
  std::int32_t cy(std::int64_t y) const {
    return std::int32_t(std::clamp<std::int64_t>((y - top_) >> sy_, 0, gy_ - 1));
  }
  std::size_t index(std::int32_t x, std::int32_t y) const { return std::size_t(y) * std::size_t(gx_) + std::size_t(x); }

  // Offers the live entries after cursor of the cells of `now` not in
  // `before`, and drops the dead ones among them from their cells.
  void gather(const tgrect* list, const CellRange& now, const CellRange& before, std::int32_t cursor) {
    for (std::int32_t y = now.y0; y <= now.y1; ++y)
      for (std::int32_t x = now.x0; x <= now.x1; ++x) {
        if (before.has(x, y)) continue;
        const std::size_t c = index(x, y);
        std::int32_t* first = items_.data() + start_[c];
        std::int32_t* last = items_.data() + fill_[c];
        if (first == last || last[-1] <= cursor) continue;
        std::int32_t* kept = std::upper_bound(first, last, cursor);
        for (std::int32_t* p = kept; p != last; ++p) {
          const std::int32_t k = *p;
          if (!list[k].valid) continue;
          *kept++ = k;
          todo_.add(k);
        }
        fill_[c] = std::int32_t(kept - items_.data());
      }
  }

  std::int64_t left_ = 0, top_ = 0;
  int sx_ = 0, sy_ = 0;
  std::int32_t gx_ = 1, gy_ = 1;
  std::int64_t half_ = 1;
  std::vector<std::int32_t> start_, fill_, items_;  // cell c lists items_[start_[c] .. fill_[c])
  std::vector<std::int32_t> apart_;  // improper entries and those spanning many cells, in order
  IndexSet todo_;
  std::vector<std::int64_t> sizes_;
  std::vector<std::int32_t> valid_;
  std::vector<CellRange> ranges_;
};

// The passes of the literal rule, with the turns that cannot merge left
// out.  After the turn of entry k merges nothing, no later entry joins k;
// until k's next turn only the later entries that grow in their own turns
// can change that.  So a turn of the next pass is needed only for an entry
// that grew in this pass or that joins with a later entry that grew.
bool merge_grid(tgrect* list, std::int32_t count) {
  static MergeGrid grid;
  static std::vector<char> due;
  static std::vector<std::int32_t> grown;
  due.assign(std::size_t(count), 1);
  grown.clear();
  bool any = false;
  for (bool first = true;; first = false) {
    grid.build(list, count);
    if (!first) {
      for (const std::int32_t j : grown) {
        if (!list[j].valid) continue;
        due[std::size_t(j)] = 1;
        grid.mark_joining_before(list, j, due);
      }
      grown.clear();
    }
    bool merged = false;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!list[i].valid || !due[std::size_t(i)]) continue;
      due[std::size_t(i)] = 0;
      bool grew = false;
      if (proper(list[i].r)) {
        grew = grid.merge_into(list, count, i);
      } else {
        // An improper entry may join anything after it.
        for (std::int32_t j = i + 1; j < count; ++j) {
          TRect out;
          if (list[j].valid && joins(list[i].r, list[j].r, out)) {
            list[i].r = out;
            list[j].valid = false;
            grew = true;
          }
        }
      }
      if (grew) {
        grown.push_back(i);
        merged = any = true;
      }
    }
    if (!merged) return any;
  }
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
