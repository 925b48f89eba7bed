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
};

// The entries still to be looked at in one turn, as a set of indices
// (with a summary bit per word) taken out in rising order; an index added
// is always above the last one taken, so the search goes only forwards.
class IndexSet {
 public:
  void reserve(std::int32_t count) {
    const std::size_t w = std::size_t(count) / 64 + 1;
    if (words_.size() < w) {
      words_.assign(w, 0);
      summary_.assign(w / 64 + 1, 0);
    }
  }
  // Starts a turn whose indices are all above `from`.
  void start(std::int32_t from) { lo_ = hi_ = std::size_t(from) >> 6; }
  void add(std::int32_t k) {
    const std::size_t w = std::size_t(k) >> 6;
    words_[w] |= std::uint64_t(1) << (k & 63);
    summary_[w >> 6] |= std::uint64_t(1) << (w & 63);
    hi_ = std::max(hi_, w);
  }
  // Takes out the smallest index, or returns -1 when the set is empty.
  std::int32_t take() {
    while (lo_ <= hi_) {
      std::uint64_t& word = words_[lo_];
      if (word != 0) {
        const std::int32_t k = std::int32_t(lo_ * 64) + std::countr_zero(word);
        word &= word - 1;
        if (word == 0) summary_[lo_ >> 6] &= ~(std::uint64_t(1) << (lo_ & 63));
        return k;
      }
      // The next word with an index, through the summary.
      const std::size_t next = lo_ + 1;
      std::size_t s = next >> 6;
      std::uint64_t m = (next & 63) != 0 ? summary_[s] & (~std::uint64_t(0) << (next & 63)) : summary_[s];
      while (m == 0 && (s + 1) * 64 <= hi_) m = summary_[++s];
      if (m == 0) break;
      lo_ = s * 64 + std::size_t(std::countr_zero(m));
    }
    lo_ = hi_ + 1;
    return -1;
  }
  // Empties the set.
  void clear() {
    while (take() >= 0) {
    }
  }

 private:
  std::vector<std::uint64_t> words_, summary_;
  std::size_t lo_ = 0, hi_ = 0;
};

// A uniform grid over the closed rectangles of the proper entries, each
// entry listed in every cell its closed rectangle touches (entries that
// grow are listed in the cells they grow into; entries merged away are
// dropped from a cell when it is next read).  The scratch storage is kept
// between calls so that a frame does not allocate.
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
    if (l > r) l = t = r = b = 0;  // nothing valid
    left_ = l;
    top_ = t;
    // Cells of about twice the median entry (of at most 255 entries spread
    // over the list), so that an entry lies in a few cells and a cell holds
    // few entries; at most 4 cells per entry in all.
    const std::int64_t w = r - l + 1, h = b - t + 1;
    const std::int32_t step = count / 255 + 1;
    std::int64_t mw = 1, mh = 1;
    for (int side = 0; side < 2; ++side) {
      sizes_.clear();
      for (std::int32_t i = 0; i < count; i += step)
        if (list[i].valid && proper(list[i].r))
          sizes_.push_back(side == 0 ? std::int64_t(list[i].r.Right) - list[i].r.Left
                                     : std::int64_t(list[i].r.Bottom) - list[i].r.Top);
      if (sizes_.empty()) break;
      const auto mid = sizes_.begin() + std::ptrdiff_t(sizes_.size() / 2);
      std::nth_element(sizes_.begin(), mid, sizes_.end());
      (side == 0 ? mw : mh) = *mid;
    }
    const std::int64_t most = std::max<std::int64_t>(1, 4 * std::int64_t(count));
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
    const std::size_t n = std::size_t(gx_) * std::size_t(gy_);
    if (cells_.size() < n) cells_.resize(n);
    for (std::size_t k = 0; k < n; ++k) cells_[k].clear();
    todo_.reserve(count);
    alive_.resize(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) alive_[std::size_t(i)] = list[i].valid;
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

  // The turn of proper entry i: merges into it the later entries that join
  // with it, in list order; returns whether it grew.  Once its rectangle
  // spans half the grid the rest of the turn walks the list itself, which
  // is then cheaper than reading the cells.
  bool merge_into(tgrect* list, std::int32_t count, std::int32_t i) {
    std::int32_t cursor = i;
    TRect a = list[i].r;
    std::int64_t area = sizeofrect(a);
    todo_.start(i);
    const CellRange start = range(a);
    CellRange covered = start;
    const std::int64_t half = (std::int64_t(gx_) * gy_ + 1) / 2;
    bool linear = covered.cells() >= half && count - i > 64;
    if (!linear) {
      gather(covered, CellRange{}, cursor);
      for (std::int32_t k : improper_) offer(k, cursor);
    }
    bool grew = false;
    for (std::int32_t b; !linear && (b = todo_.take()) >= 0;) {
      cursor = b;
      if (!alive_[std::size_t(b)]) continue;
      const TRect& e = list[b].r;
      const TRect out = bounding(a, e);
      const std::int64_t joined = sizeofrect(out);
      if (area + sizeofrect(e) < joined) continue;
      a = out;
      area = joined;
      kill(list, b);
      grew = true;
      const CellRange now = range(a);
      if (now.cells() >= half && count - cursor > 64) {
        linear = true;
      } else {
        gather(now, covered, cursor);
      }
      covered = now;
    }
    if (linear) {
      todo_.clear();
      for (std::int32_t j = cursor + 1; j < count; ++j) {
        if (!alive_[std::size_t(j)]) continue;
        const TRect& e = list[j].r;
        const TRect out = bounding(a, e);
        const std::int64_t joined = sizeofrect(out);
        if (area + sizeofrect(e) >= joined) {
          a = out;
          area = joined;
          kill(list, j);
          grew = true;
        }
      }
      covered = range(a);
    }
    if (grew) {
      list[i].r = a;
      insert(i, covered, start);
    }
    return grew;
  }

  // Entry k is merged away.
  void kill(tgrect* list, std::int32_t k) {
    list[k].valid = false;
    alive_[std::size_t(k)] = 0;
  }

  // An improper entry i became proper by merging: list it in the grid.
  void adopt(const tgrect* list, std::int32_t i) { insert(i, range(list[i].r), CellRange{}); }

  // Marks every valid entry before j that joins with j.
  void mark_joining_before(const tgrect* list, std::int32_t j, std::vector<char>& mark) {
    const TRect& rj = list[j].r;
    auto test = [&](std::int32_t k) {
      TRect out;
      if (k < j && !mark[std::size_t(k)] && alive_[std::size_t(k)] && joins(list[k].r, rj, out)) mark[std::size_t(k)] = 1;
    };
    if (!proper(rj)) {
      for (std::int32_t k = 0; k < j; ++k) test(k);
      return;
    }
    const CellRange cr = range(rj);
    for (std::int32_t y = cr.y0; y <= cr.y1; ++y)
      for (std::int32_t x = cr.x0; x <= cr.x1; ++x)
        for (std::int32_t k : live(x, y)) test(k);
    for (std::int32_t k : improper_) test(k);
  }

 private:
  std::int32_t cx(std::int64_t x) const {
    return std::int32_t(std::clamp<std::int64_t>((x - left_) >> sx_, 0, gx_ - 1));
  }
  std::int32_t cy(std::int64_t y) const {
    return std::int32_t(std::clamp<std::int64_t>((y - top_) >> sy_, 0, gy_ - 1));
  }

  // The entries of a cell, with those merged away dropped first.
  const std::vector<std::int32_t>& live(std::int32_t x, std::int32_t y) {
    std::vector<std::int32_t>& cell = cells_[std::size_t(y) * std::size_t(gx_) + std::size_t(x)];
    std::erase_if(cell, [this](std::int32_t k) { return !alive_[std::size_t(k)]; });
    return cell;
  }

  void offer(std::int32_t k, std::int32_t cursor) {
    if (k > cursor && alive_[std::size_t(k)]) todo_.add(k);
  }

  void gather(const CellRange& now, const CellRange& before, std::int32_t cursor) {
    for (std::int32_t y = now.y0; y <= now.y1; ++y)
      for (std::int32_t x = now.x0; x <= now.x1; ++x)
        if (!before.has(x, y)) {
          // Offers the live entries and drops the others in one walk.
          std::vector<std::int32_t>& cell = cells_[std::size_t(y) * std::size_t(gx_) + std::size_t(x)];
          std::size_t kept = 0;
          for (const std::int32_t k : cell) {
            if (!alive_[std::size_t(k)]) continue;
            cell[kept++] = k;
            if (k > cursor) todo_.add(k);
          }
          cell.resize(kept);
        }
  }

  std::int64_t left_ = 0, top_ = 0;
  int sx_ = 0, sy_ = 0;
  std::int32_t gx_ = 1, gy_ = 1;
  std::vector<std::vector<std::int32_t>> cells_;
  std::vector<std::int32_t> improper_;
  IndexSet todo_;
  std::vector<std::uint8_t> alive_;  // list[k].valid, packed
  std::vector<std::int64_t> sizes_;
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
  grid.build(list, count);
  due.assign(std::size_t(count), 1);
  bool any = false;
  for (bool merged = true; merged;) {
    merged = false;
    grown.clear();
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
            grid.kill(list, j);
            grew = true;
          }
        }
        if (grew && proper(list[i].r)) grid.adopt(list, i);
      }
      if (grew) {
        grown.push_back(i);
        merged = any = true;
      }
    }
    for (std::int32_t j : grown) {
      if (!list[j].valid) continue;
      due[std::size_t(j)] = 1;
      grid.mark_joining_before(list, j, due);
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
