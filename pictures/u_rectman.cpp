#include "pictures/u_rectman.h"

#include <algorithm>
#include <bit>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/exception.h"
#include "foundation/u_exceptions.h"
#include "pictures/u_drawutils.h"
#include "world/detmath.h"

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

bool proper(const TRect& r) { return (r.Left < r.Right) & (r.Top < r.Bottom); }
// sizeofrect of a proper rectangle.
inline std::int64_t proper_area(const TRect& r) { return (std::int64_t(r.Right) - r.Left) * (std::int64_t(r.Bottom) - r.Top); }

// world::joinrects, inlined for the merge loops.
inline TRect bounding(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}
// a == b without a branch per side.
inline bool same(const TRect& a, const TRect& b) {
  return ((a.Left ^ b.Left) | (a.Top ^ b.Top) | (a.Right ^ b.Right) | (a.Bottom ^ b.Bottom)) == 0;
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
};

// The sides a rectangle may grow to and keep its stretched cell range: it
// keeps them while Left >= l, Top >= t, Right <= r and Bottom <= b (a bound
// may be tighter than needed, never looser).
struct Limits {
  std::int32_t l = INT32_MIN, t = INT32_MIN, r = INT32_MAX, b = INT32_MAX;
  bool kept(const TRect& g) const { return ((g.Left < l) | (g.Top < t) | (g.Right > r) | (g.Bottom > b)) == 0; }
};

// The cells of a grid, each a rising list of ids counted in `n`: a cell
// holds up to 32 ids in two cache lines and moves to a list of its own when
// it fills.  The slots past a cell's count hold 0 (the id of no turn), so
// that a look-up may read a cell four slots at a time.
class CellLists {
 public:
  void reset(std::size_t n) {
    if (heads_.size() < n) {
      heads_.resize(n);
      ids_.resize(n);
    }
    for (std::size_t c = 0; c < n; ++c) {
      Head& h = heads_[c];
      if (h.n == 0) continue;
      if (h.spill < 0)
        for (std::int32_t k = 0; k < h.n; k += 4) std::fill_n(ids_[c].id + k, 4, 0);
      h.n = 0;
      h.spill = -1;
    }
    used_ = 0;
  }
  std::int32_t count(std::size_t c) const { return heads_[c].n; }
  // The ids of cell c, rising, count(c) of them and 0 after them up to
  // the next multiple of four.
  const std::int32_t* ids(std::size_t c) const {
    const Head& h = heads_[c];
    return h.spill < 0 ? ids_[c].id : spill_[std::size_t(h.spill)].data();
  }
  // Adds id t above every id listed.
  void push(std::size_t c, std::int32_t t) {
    Head& h = heads_[c];
    if (h.spill < 0 && h.n < kInline) {
      ids_[c].id[h.n++] = t;
      return;
    }
    std::vector<std::int32_t>& v = spilled(c);
    v[std::size_t(h.n++)] = t;
  }
  // Adds id t, keeping the list rising.
  void add(std::size_t c, std::int32_t t) {
    Head& h = heads_[c];
    std::int32_t* id = h.spill < 0 && h.n < kInline ? ids_[c].id : spilled(c).data();
    std::int32_t s = h.n++;
    for (; s > 0 && id[s - 1] > t; --s) id[s] = id[s - 1];
    id[s] = t;
  }

 private:
  static constexpr std::int32_t kInline = 32;
  struct Head {
    std::int32_t n = 0;
    std::int32_t spill = -1;  // the list the cell moved to, or -1
  };
  struct alignas(64) Ids {
    std::int32_t id[kInline] = {};
  };
  // The list of cell c with room for one more id and the padding, moved
  // there from the cell when it fills.
  std::vector<std::int32_t>& spilled(std::size_t c) {
    Head& h = heads_[c];
    if (h.spill < 0) {
      if (used_ == spill_.size()) spill_.emplace_back();
      std::vector<std::int32_t>& v = spill_[used_];
      v.assign(ids_[c].id, ids_[c].id + kInline);
      std::fill_n(ids_[c].id, kInline, 0);
      h.spill = std::int32_t(used_++);
    }
    std::vector<std::int32_t>& v = spill_[std::size_t(h.spill)];
    if (v.size() < std::size_t(h.n) + 4) v.resize(std::size_t(h.n) + 8, 0);
    return v;
  }
  std::vector<Head> heads_;
  std::vector<Ids> ids_;
  std::vector<std::vector<std::int32_t>> spill_;
  std::size_t used_ = 0;
};

// The sides of a column or row that keep a rectangle's cells (Limits).
struct Span {
  std::int32_t lo, hi;
};

// A uniform grid over the proper entries of a pass.
struct Layout {
  // Cells of about twice the usual entry in the first pass and of about the
  // usual entry in the later ones, at most about one per member, over
  // `bounds`, the bounding rectangle of the members (improper ones too: a
  // larger grid only costs time).
  // `cols` and `rows` take the limits of each column and row.
  void set(const tgrect* list, const std::vector<std::int32_t>& members, const TRect& bounds, bool first,
           std::vector<Span>& cols, std::vector<Span>& rows) {
    std::int64_t l = bounds.Left, t = bounds.Top, r = bounds.Right, b = bounds.Bottom;
    if (l > r || t > b) l = t = r = b = 0;  // nothing proper
    left_ = l;
    top_ = t;
    // The 97th percentile of the sides of at most 64 members spread over
    // the list.
    const std::size_t step = members.size() / 64 + 1;
    std::array<std::int64_t, 64> ws, hs;
    std::size_t n = 0;
    for (std::size_t k = 0; k < members.size(); k += step) {
      const TRect& e = list[members[k]].r;
      if (!proper(e)) continue;
      ws[n] = std::int64_t(e.Right) - e.Left;
      hs[n++] = std::int64_t(e.Bottom) - e.Top;
    }
    std::int64_t mw = 1, mh = 1;
    if (n > 0) {
      const std::ptrdiff_t at = std::ptrdiff_t(n * 97 / 100);
      std::nth_element(ws.begin(), ws.begin() + at, ws.begin() + std::ptrdiff_t(n));
      std::nth_element(hs.begin(), hs.begin() + at, hs.begin() + std::ptrdiff_t(n));
      mw = ws[std::size_t(at)];
      mh = hs[std::size_t(at)];
    }
    sw_ = mw;
    sh_ = mh;
    // Look-ups test four turns at a time, so in the first pass fewer cells
    // to list a turn in pay for more candidates.  The later passes, of
    // merged entries of many sizes, look up fewer entries in fuller cells.
    const std::int64_t f = first ? 2 : 1;
    std::int64_t cw = std::max<std::int64_t>(1, f * mw);
    std::int64_t ch = std::max<std::int64_t>(1, f * mh);
    const std::int64_t most = std::max<std::int64_t>(1, std::int64_t(members.size()));
    auto too_many = [&] {
      const std::int64_t nx = (r - l) / cw + 1, ny = (b - t) / ch + 1;
      return nx > most || ny > most || nx * ny > most;
    };
    while (too_many()) {
      cw *= 2;
      ch *= 2;
    }
    // x / cw as a multiply and shift: any rising mapping keeps touching
    // rectangles in shared cells.
    mulx_ = (std::uint64_t(1) << 32) / std::uint64_t(cw);
    muly_ = (std::uint64_t(1) << 32) / std::uint64_t(ch);
    gx_ = std::int32_t((std::uint64_t(r - l) * mulx_) >> 32) + 1;
    gy_ = std::int32_t((std::uint64_t(b - t) * muly_) >> 32) + 1;
    // Column k starts at the least d from the left with d * mulx >= k << 32.
    // A rectangle of the bounds stretched by s keeps its first column k
    // while its near side is at least `lo` and its last column k while its
    // far side is at most `hi`.
    // About k cells of `size` from the left; exact after a step or two.
    auto spans = [](std::vector<Span>& e, std::int32_t n, std::uint64_t mul, std::int64_t size, std::int64_t from,
                    std::int64_t s) {
      auto start = [&](std::int32_t k) {
        std::uint64_t d = std::uint64_t(k) * std::uint64_t(size);
        while (((d * mul) >> 32) < std::uint64_t(k)) ++d;
        while (d > 0 && (((d - 1) * mul) >> 32) >= std::uint64_t(k)) --d;
        return from + std::int64_t(d);
      };
      e.resize(std::size_t(n));
      std::int64_t next = start(0);
      for (std::int32_t k = 0; k < n; ++k) {
        const std::int64_t at = next;
        next = start(k + 1);
        e[std::size_t(k)] = {k == 0 ? std::int32_t(from) : world::clamp32(at + s), world::clamp32(next - 1)};
      }
    };
    spans(cols, gx_, mulx_, cw, l, sw_);
    spans(rows, gy_, muly_, ch, t, sh_);
    cols_ = cols.data();
    rows_ = rows.data();
    narrow_ = r - l <= kNarrow && b - t <= kNarrow;
  }
  // Sides of at most kNarrow: coordinates from the grid's corner fit 15
  // bits and areas 28.
  static constexpr std::int64_t kNarrow = 16383;
  // A proper rectangle of a narrow grid from its corner, with its area.
  struct alignas(16) Near {
    std::int16_t l, t, r, b;
    std::int32_t area, unused;
  };
  Near near(const TRect& e, std::int64_t area) const {
#if defined(__SSE2__)
    Near n;
    _mm_store_si128(reinterpret_cast<__m128i*>(&n), _mm_unpacklo_epi64(sides(e), _mm_cvtsi32_si128(std::int32_t(area))));
    return n;
#else
    const std::int32_t x = std::int32_t(left_), y = std::int32_t(top_);
    return {std::int16_t(e.Left - x), std::int16_t(e.Top - y), std::int16_t(e.Right - x), std::int16_t(e.Bottom - y),
            std::int32_t(area), 0};
#endif
  }
#if defined(__SSE2__)
  // The sides of e from the corner as the first four 16-bit lanes, 0 after.
  __m128i sides(const TRect& e) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&e));
    const __m128i corner = _mm_set_epi32(std::int32_t(top_), std::int32_t(left_), std::int32_t(top_), std::int32_t(left_));
    return _mm_packs_epi32(_mm_sub_epi32(v, corner), _mm_setzero_si128());
  }
#endif

  // The cells of a rectangle, and of one stretched left and up by the
  // usual entry, whose right and bottom sides lie in the grid's bounding
  // rectangle (a proper member or turn, or a proper turn grown by any
  // member).
  CellRange range(const TRect& e) const { return {cx(e.Left), cy(e.Top), cx(e.Right), cy(e.Bottom)}; }
  CellRange stretched(const TRect& e) const {
    return {lower_cx(std::int64_t(e.Left) - sw_), lower_cy(std::int64_t(e.Top) - sh_), cx(e.Right), cy(e.Bottom)};
  }
  // The limits of a rectangle of the bounds whose stretched cells are c.
  Limits limits(const CellRange& c) const { return {cols_[c.x0].lo, rows_[c.y0].lo, cols_[c.x1].hi, rows_[c.y1].hi}; }
  // The column of x and the row of y of the bounding rectangle.
  std::int32_t cx(std::int64_t x) const { return std::int32_t((std::uint64_t(x - left_) * mulx_) >> 32); }
  std::int32_t cy(std::int64_t y) const { return std::int32_t((std::uint64_t(y - top_) * muly_) >> 32); }
  // The same for x and y up to the right and bottom sides.
  std::int32_t lower_cx(std::int64_t x) const {
    const std::int64_t d = x - left_;
    return std::int32_t((std::uint64_t(d < 0 ? 0 : d) * mulx_) >> 32);
  }
  std::int32_t lower_cy(std::int64_t y) const {
    const std::int64_t d = y - top_;
    return std::int32_t((std::uint64_t(d < 0 ? 0 : d) * muly_) >> 32);
  }
  // The cell of a point of the grid's bounding rectangle (a proper
  // member's corner): no clamping.
  std::size_t inner_cell(std::int32_t x, std::int32_t y) const {
    const std::uint64_t c = (std::uint64_t(std::int64_t(x) - left_) * mulx_) >> 32;
    const std::uint64_t r = (std::uint64_t(std::int64_t(y) - top_) * muly_) >> 32;
    return std::size_t(r) * std::size_t(gx_) + std::size_t(c);
  }
  std::size_t cell(std::int32_t x, std::int32_t y) const { return std::size_t(y) * std::size_t(gx_) + std::size_t(x); }

  bool small(const TRect& r) const { return std::int64_t(r.Right) - r.Left <= sw_ && std::int64_t(r.Bottom) - r.Top <= sh_; }

  std::int64_t left_ = 0, top_ = 0, sw_ = 0, sh_ = 0;
  std::uint64_t mulx_ = 1, muly_ = 1;
  std::int32_t gx_ = 1, gy_ = 1;
  bool narrow_ = false;
  const Span* cols_ = nullptr;
  const Span* rows_ = nullptr;
};

// One pass of the literal rule as a single sweep.  When the pass reaches
// entry j, every surviving entry before j has started its turn and has
// looked, with its rectangle grown so far, at the entries between it and
// j; those turns now look at j in list order and the first whose rectangle
// joins j takes it.  An earlier turn that does not join j is unchanged by
// it, so j goes to the lowest turn that joins it, found among the turns in
// any order; if none joins, j starts its own turn.
//
// A turn can merge only if its entry grew in the pass before or joins a
// later entry that grew then (otherwise its last turn left nothing after
// it that joins it, and only later entries growing can change that), so
// the other entries start no turn and are never looked at as takers.
//
// A proper turn can join a proper j only if their closed rectangles touch.
// The open turns are kept in a uniform grid: each is listed in every cell
// that its rectangle, stretched left and up by the usual entry size (W, H),
// touches, and in the new cells as it grows.  Every turn that touches an
// entry of at most W x H then lies in the one cell of the entry's top left
// corner; a larger entry reads the cells it touches.  The grid of the pass
// before, kept as it ended, finds the entries that grew then.  Improper
// rectangles are checked against everything.  The storage is kept between
// calls so that a frame does not allocate.
class SweepGrid {
 public:
  // Starts the passes over list[0, count).
  void start(std::int32_t count) {
    grew_.assign(std::size_t(count), 0);
    grown_.clear();
  }

  // One pass over `members` (valid entries, rising); returns whether the
  // next pass can merge anything.
  // `bounds` is the bounding rectangle of the members.
  bool pass(tgrect* list, const std::vector<std::int32_t>& members, const TRect& bounds, bool first, bool& merged) {
    // The grid of the pass before keeps its turns, with their entries
    // that grew then, for later_grown_joins.
    std::swap(prev_lay_, lay_);
    std::swap(prev_cells_, open_cells_);
    std::swap(prev_place_, place_);
    std::swap(prev_improper_, open_improper_);
    lay_.set(list, members, bounds, first, cols_, rows_);
    // Room for every turn, so that the pointers below stay valid.
    open_.reserve(members.size() + 1);
    place_.reserve(members.size() + 1);
    open_.clear();
    open_.push_back({TRect{0, 0, 0, 0}, 0, Limits{}});  // ids from 1
    const bool narrow = lay_.narrow_;
    if (narrow) {
      if (near_.size() < members.size() + 1) near_.resize(members.size() + 1);
      // Id 0 fills the cells past their counts: it joins nothing of a
      // narrow grid (its bounding rectangle with any is 32767 square).
      near_[0] = {0, 0, 32767, 32767, 0, 0};
    }
    place_.clear();
    place_.push_back({-1});
    Open* const open = open_.data();
    char* const grew = grew_.data();
    open_improper_.clear();
    open_cells_.reset(std::size_t(lay_.gx_) * std::size_t(lay_.gy_));
    if (first) {
      prev_place_.clear();
      prev_improper_.clear();
    }
    bool any = false;
    for (const std::int32_t j : members) {
      const TRect r = list[j].r;
      const bool pr = proper(r);
      const std::int64_t area = pr ? proper_area(r) : sizeofrect(r);
      std::int32_t best = kNone;
      if (narrow & pr && lay_.small(r)) {
        // The common case: one cell to read.
        const std::size_t c = lay_.inner_cell(r.Left, r.Top);
        if (open_cells_.count(c) != 0) best = lowest_near<false>(c, Probe(lay_, r, area), kNone);
        if (!open_improper_.empty()) best = lowest_improper(r, area, best);
      } else {
        best = lowest_joining(r, pr, area);
      }
      if (best != kNone) {
        Open& o = open[best];
        // Written back whether it grew or not: about half the merges do not
        // grow the turn, a branch on it mostly mispredicts.  A turn inside
        // its limits keeps its cells.
        const TRect g = bounding(o.r, r);
        if (!o.lim.kept(g)) new_cells(best, g);
        o.area = proper(o.r) ? proper_area(g) : sizeofrect(g);  // proper stays proper
        o.r = g;
        if (narrow) near_[std::size_t(best)] = lay_.near(g, o.area);
        list[j].valid = false;
        any = true;
      } else if (first || grew[j] || later_grown_joins(list, j, r)) {
        open_turn(j, r, pr, area);
      }
    }
    if (any) merged = true;
    for (const std::int32_t g : grown_) grew_[std::size_t(g)] = 0;
    grown_.clear();
    for (std::size_t t = 1; t < open_.size(); ++t) {
      const std::int32_t i = place_[t].index;
      if (same(open_[t].r, list[i].r)) continue;
      list[i].r = open_[t].r;
      grew_[std::size_t(i)] = 1;
      grown_.push_back(i);
    }
    return !grown_.empty();
  }

 private:
  static constexpr std::int32_t kNone = INT32_MAX;
  static constexpr std::size_t kFewGrown = 8;
  struct Open {
    TRect r;
    std::int64_t area;
    Limits lim;  // of the cells it is listed in, stretched(r); none for an improper turn
  };
  struct Place {
    std::int32_t index;  // in the list
  };
  // The lowest open turn that joins r, by the grid.
  [[gnu::noinline]] std::int32_t lowest_joining(const TRect& r, bool pr, std::int64_t area) const {
    std::int32_t best = kNone;
    if (!pr) {
      for (std::int32_t t = 1; t < std::int32_t(open_.size()); ++t)
        if (joins_open(t, r, area)) return t;
      return kNone;
    }
    const bool narrow = lay_.narrow_;
    if (lay_.small(r)) {
      const std::size_t c = lay_.inner_cell(r.Left, r.Top);
      if (open_cells_.count(c) != 0) best = lowest_in_cell(c, r, area, kNone);
    } else {
      const Probe probe = narrow ? Probe(lay_, r, area) : Probe();
      const CellRange c = lay_.range(r);
      for (std::int32_t y = c.y0; y <= c.y1; ++y)
        for (std::int32_t x = c.x0; x <= c.x1; ++x)
          best = narrow ? lowest_near(lay_.cell(x, y), probe, best) : lowest_in_cell(lay_.cell(x, y), r, area, best);
    }
    return lowest_improper(r, area, best);
  }
  // The lowest improper open turn below best that joins r, or best.
  [[gnu::noinline]] std::int32_t lowest_improper(const TRect& r, std::int64_t area, std::int32_t best) const {
    for (const std::int32_t t : open_improper_)
      if (t < best && joins_open(t, r, area)) best = t;
    return best;
  }
  // Proper turn t grows to g past the limits of its cells.
  [[gnu::noinline]] void new_cells(std::int32_t t, const TRect& g) {
    Open& o = open_[std::size_t(t)];
    const CellRange before = lay_.stretched(o.r), now = lay_.stretched(g);
    if ((now.x0 != before.x0) | (now.y0 != before.y0) | (now.x1 != before.x1) | (now.y1 != before.y1)) {
      add(open_cells_, lay_.gx_, t, now, before);
      o.lim = lay_.limits(now);
    }
  }
  // Entry j starts a turn, the newest.
  [[gnu::noinline]] void open_turn(std::int32_t j, const TRect& r, bool pr, std::int64_t area) {
    const std::int32_t t = std::int32_t(open_.size());
    open_.push_back({r, area, Limits{}});
    if (pr && lay_.narrow_) near_[std::size_t(t)] = lay_.near(r, area);
    place_.push_back({j});
    if (!pr) {
      open_improper_.push_back(t);
      return;
    }
    const CellRange c = lay_.stretched(r);
    open_.back().lim = lay_.limits(c);
    // Above every id listed.
    for (std::int32_t y = c.y0; y <= c.y1; ++y)
      for (std::int32_t x = c.x0; x <= c.x1; ++x) open_cells_.push(lay_.cell(x, y), t);
  }
  bool joins_open(std::int32_t t, const TRect& r, std::int64_t area) const {
    const Open& o = open_[std::size_t(t)];
    return o.area + area >= sizeofrect(bounding(o.r, r));
  }

  // The lowest open turn below `best` listed in cell c that joins proper
  // r, or `best`.  A cell lists its turns in rising order.
  std::int32_t lowest_in_cell(std::size_t c, const TRect& r, std::int64_t area, std::int32_t best) const {
    const std::int32_t* const ids = open_cells_.ids(c);
    for (const std::int32_t* t = ids, *const e = ids + open_cells_.count(c); t != e && *t < best; ++t) {
      // Both rectangles proper, so is their bounding rectangle.
      const Open& o = open_[std::size_t(*t)];
      const std::int64_t w = std::int64_t(std::max(o.r.Right, r.Right)) - std::min(o.r.Left, r.Left);
      const std::int64_t h = std::int64_t(std::max(o.r.Bottom, r.Bottom)) - std::min(o.r.Top, r.Top);
      if (o.area + area >= w * h) return *t;
    }
    return best;
  }

  // An entry of a narrow grid as lowest_near compares it.
  struct Probe {
#if defined(__SSE2__)
    __m128i lt, rb, area;  // left side four times then the top; ...
    Probe() = default;
    // Proper e of the grid of lay, of area a.
    Probe(const Layout& lay, const TRect& e, std::int64_t a) {
      const __m128i d = _mm_unpacklo_epi16(lay.sides(e), lay.sides(e));  // l l t t r r b b
      lt = _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 1, 0, 0));
      rb = _mm_shuffle_epi32(d, _MM_SHUFFLE(3, 3, 2, 2));
      area = _mm_set1_epi32(std::int32_t(a));
    }
#else
    Layout::Near r{};
    Probe() = default;
    Probe(const Layout& lay, const TRect& e, std::int64_t a) : r(lay.near(e, a)) {}
#endif
  };

  // lowest_in_cell in a narrow grid: four turns at a time.  Unbounded when
  // best is kNone.
  template <bool kBounded = true>
  [[gnu::always_inline]] std::int32_t lowest_near(std::size_t c, const Probe& p, std::int32_t best) const {
    const std::int32_t* const ids = open_cells_.ids(c);
    const std::int32_t n = open_cells_.count(c);
    const Layout::Near* const near = near_.data();
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (std::int32_t k = 0; k < n && (!kBounded || ids[k] < best); k += 4) {
      const std::int32_t* const id = ids + k;
      const __m128i n0 = _mm_load_si128(reinterpret_cast<const __m128i*>(near + id[0]));
      const __m128i n1 = _mm_load_si128(reinterpret_cast<const __m128i*>(near + id[1]));
      const __m128i n2 = _mm_load_si128(reinterpret_cast<const __m128i*>(near + id[2]));
      const __m128i n3 = _mm_load_si128(reinterpret_cast<const __m128i*>(near + id[3]));
      // Transposed: the left sides then the tops of the four turns, their
      // right sides then bottoms, and their areas.
      const __m128i q01 = _mm_unpacklo_epi16(n0, n1), q23 = _mm_unpacklo_epi16(n2, n3);
      const __m128i lt = _mm_unpacklo_epi32(q01, q23), rb = _mm_unpackhi_epi32(q01, q23);
      const __m128i area = _mm_unpacklo_epi64(_mm_unpackhi_epi32(n0, n1), _mm_unpackhi_epi32(n2, n3));
      // Width then height of each bounding rectangle, at most 15 bits,
      // and its area; a turn joins when that less its area is at most
      // the entry's.
      const __m128i wh = _mm_sub_epi16(_mm_max_epi16(rb, p.rb), _mm_min_epi16(lt, p.lt));
      const __m128i bound = _mm_madd_epi16(_mm_unpacklo_epi16(wh, zero), _mm_unpackhi_epi16(wh, zero));
      const __m128i fails = _mm_cmpgt_epi32(_mm_sub_epi32(bound, area), p.area);
      const int joins = ~_mm_movemask_ps(_mm_castsi128_ps(fails)) & 15;
      // The lowest lane that joins, unless it is from best on.
      if (joins != 0) return kBounded ? std::min(best, id[std::countr_zero(unsigned(joins))]) : id[std::countr_zero(unsigned(joins))];
    }
    return best;
#else
    const Layout::Near& r = p.r;
    for (std::int32_t k = 0; k < n && ids[k] < best; ++k) {
      const Layout::Near& o = near[ids[k]];
      const std::int32_t w = std::max(o.r, r.r) - std::min(o.l, r.l), h = std::max(o.b, r.b) - std::min(o.t, r.t);
      if (w * h - o.area <= r.area) return ids[k];
    }
    return best;
#endif
  }

  // Whether an entry after j that grew in the pass before joins r: one
  // of the turns of that pass, whose grid lists each with its final
  // rectangle.  The entries after j are not looked at yet in this pass, so
  // they are valid.
  [[gnu::noinline]] bool later_grown_joins(const tgrect* list, std::int32_t j, const TRect& r) const {
    // The entries that grew, rising: none after j, or a few to try in turn.
    if (grown_.empty() || grown_.back() <= j) return false;
    if (grown_.size() <= kFewGrown) {
      TRect out;
      for (auto g = grown_.rbegin(); g != grown_.rend() && *g > j; ++g)
        if (joins(list[*g].r, r, out)) return true;
      return false;
    }
    auto grown_joins = [&](std::int32_t g) {
      TRect out;
      return grew_[std::size_t(g)] && joins(list[g].r, r, out);
    };
    auto in_cell = [&](std::size_t c) {
      // Rising, so the turns of entries after j are at the end.
      const std::int32_t* const b = prev_cells_.ids(c);
      for (const std::int32_t* t = b + prev_cells_.count(c); t > b; --t) {
        const std::int32_t g = prev_place_[std::size_t(t[-1])].index;
        if (g <= j) break;
        if (grown_joins(g)) return true;
      }
      return false;
    };
    for (const std::int32_t t : prev_improper_) {
      const std::int32_t g = prev_place_[std::size_t(t)].index;
      if (g > j && grown_joins(g)) return true;
    }
    if (!proper(r)) {
      for (const std::int32_t g : grown_)
        if (g > j && grown_joins(g)) return true;
      return false;
    }
    if (prev_lay_.small(r)) return in_cell(prev_lay_.cell(prev_lay_.cx(r.Left), prev_lay_.cy(r.Top)));
    const CellRange c = prev_lay_.range(r);
    for (std::int32_t y = c.y0; y <= c.y1; ++y)
      for (std::int32_t x = c.x0; x <= c.x1; ++x)
        if (in_cell(prev_lay_.cell(x, y))) return true;
    return false;
  }

  // Lists t in the cells of `now` that are not in `before` of a grid.
  static void add(CellLists& cells, std::int32_t gx, std::int32_t t, const CellRange& now, const CellRange& before) {
    for (std::int32_t y = now.y0; y <= now.y1; ++y) {
      const std::size_t row = std::size_t(y) * std::size_t(gx);
      if (y < before.y0 || y > before.y1) {
        for (std::int32_t x = now.x0; x <= now.x1; ++x) cells.add(row + std::size_t(x), t);
      } else {
        for (std::int32_t x = now.x0; x < before.x0 && x <= now.x1; ++x) cells.add(row + std::size_t(x), t);
        for (std::int32_t x = std::max(now.x0, before.x1 + 1); x <= now.x1; ++x) cells.add(row + std::size_t(x), t);
      }
    }
  }

  Layout lay_, prev_lay_;
  // The cells of the open turns and of the entries that grew in the pass
  // before.
  CellLists open_cells_, prev_cells_;
  std::vector<Open> open_;
  // The open turns of a narrow grid from its corner.
  std::vector<Layout::Near> near_;
  std::vector<Place> place_, prev_place_;
  std::vector<std::int32_t> open_improper_, prev_improper_, grown_;
  std::vector<char> grew_;
  std::vector<Span> cols_, rows_;  // of lay_
};

// Drops the entries off the view and runs the passes of the literal rule,
// each a sweep, until one merges nothing; returns whether anything changed.
bool merge_grid(tgrect* list, std::int32_t count, const TRect& view) {
  static SweepGrid grid;
  static std::vector<std::int32_t> members;
  members.clear();
  bool changed = false;
  // The bounding rectangle of the members: a merge replaces two of them by
  // their bounding rectangle, so it holds for every pass.
  std::int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!list[i].valid) continue;
    const TRect e = list[i].r;
    if (rect_over_rect(e, view)) {
      members.push_back(i);
      l = std::min(l, e.Left);
      t = std::min(t, e.Top);
      r = std::max(r, e.Right);
      b = std::max(b, e.Bottom);
    } else {
      list[i].valid = false;
      changed = true;
    }
  }
  const TRect bounds = {l, t, r, b};
  if (members.empty()) return changed;
  grid.start(count);
  for (int pass = 0;; ++pass) {
    const bool again = grid.pass(list, members, bounds, pass == 0, changed);
    if (!again) break;
    std::size_t n = 0;
    for (const std::int32_t k : members) {
      members[n] = k;
      n += list[k].valid;
    }
    members.resize(n);
  }
  return changed;
}

}  // namespace

std::int32_t rectman_optimize(tgrect* list, std::int32_t count, const TRect& view) {
  bool changed = false;
  if (count < kGridFrom) {
    for (std::int32_t i = 0; i < count; ++i)
      if (list[i].valid && !rect_over_rect(list[i].r, view)) {
        list[i].valid = false;
        changed = true;
      }
    if (merge_literal(list, count)) changed = true;
  } else {
    changed = merge_grid(list, count, view);
  }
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
