#include "world/u_unitgrid.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "world/u_map.h"

namespace world {

namespace {

constexpr int kShift = 2;
static_assert(kUnitGridSquare == 1 << kShift);
constexpr int kColumns = (kHexRowWidth + kUnitGridSquare - 1) / kUnitGridSquare;
constexpr int kRows = (kHexRows + kUnitGridSquare - 1) / kUnitGridSquare;
constexpr int kSquares = kColumns * kRows;
constexpr int kRowWords = (kColumns + 63) / 64;
// The side bits of a square: sides 0..8, one bit for all higher sides, and
// kRatedBit.
constexpr std::uint16_t kRatedBit = 1 << 10;
std::uint16_t square_bits(std::uint32_t side_bits) {
  return std::uint16_t((side_bits & 0x1ff) | ((side_bits >> 9) != 0 ? 0x200 : 0));
}

// A unit of a square: its number, where it stood at the build, and its
// side's bit and whether it had a target rating of its own then.
struct Filed {
  std::int32_t n, x, y;
  std::uint32_t side_bit;
  bool rated;
};

struct Grid {
  bool enabled = true;
  bool current = false;
  bool stale = false;  // too many notes: build again before the next search
  std::int32_t filed = 0;  // units filed by the build
  // Per square, the side bits of its filed units and kRatedBit when one of
  // them had a rating of its own; 0 for a square without units.
  std::vector<std::uint16_t> square_mask = std::vector<std::uint16_t>(kSquares, 0);
  // Per square holding units, its slice units[begin, end); not read for
  // the others.
  struct Slice {
    std::int32_t begin, end;
  };
  std::vector<Slice> slice = std::vector<Slice>(kSquares, Slice{0, 0});
  std::vector<Filed> units;
  // Bit s: square s holds units (the squares a build resets).
  std::vector<std::uint64_t> occupied = std::vector<std::uint64_t>((kSquares + 63) / 64, 0);
  std::vector<std::pair<Filed, std::int32_t>> filing;  // per unit its record and square, during a build
  std::vector<std::uint64_t> offered;  // bit n: unit n is offered by the search under way
  std::vector<std::int32_t> found;      // the numbers a search gathers
  std::vector<std::int32_t> noted;        // each number once
  // The noted units listed by the square of their place at their last
  // note: the first of a square, and per unit number the next and the one
  // before in its list (-1 none), and its square (-1 not noted).
  std::vector<std::int32_t> note_head = std::vector<std::int32_t>(kSquares, -1);
  std::vector<std::int32_t> note_next, note_prev, note_square;
  // Per row of squares, bit c: square c of the row lists noted units.
  std::vector<std::uint64_t> note_rows = std::vector<std::uint64_t>(std::size_t(kRows) * kRowWords, 0);
  // Bit r: row r of squares lists noted units.
  std::uint64_t note_row_any[(kRows + 63) / 64] = {};
  // The numbers of the units of the table under construction (activity
  // act_build), in increasing order, as it stood when activity_build_sets
  // was builders_sets (at the build, or read again since), and of those
  // noted since under construction.  While the count stays, no unit has
  // come under construction: the list holds every unit under construction
  // now (and perhaps some that no longer are, or whose number now names
  // another unit).
  std::vector<std::int32_t> builders;
  std::uint64_t builders_sets = 0;
};

Grid& grid() {
  static Grid g;
  return g;
}

// Hex distance (as `vzdalenost`) of positions of the hex array.
std::int64_t distance(std::int64_t dx, std::int64_t dy) {
  const std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  return (dx < 0) != (dy < 0) ? ax + ay : std::max(ax, ay);
}

void forget_notes(Grid& g) {
  for (const std::int32_t n : g.noted) {
    const std::int32_t s = g.note_square[std::size_t(n)];
    g.note_head[std::size_t(s)] = -1;
    g.note_rows[std::size_t(s / kColumns * kRowWords + s % kColumns / 64)] = 0;
    g.note_square[std::size_t(n)] = -1;
  }
  g.noted.clear();
  std::fill(std::begin(g.note_row_any), std::end(g.note_row_any), 0);
}

}  // namespace

namespace {

inline std::uint32_t side_bit_of(std::uint8_t side) { return std::uint32_t(1) << std::min<int>(side, 31); }

// Some rating is 0 or more: not all of them have the sign bit.
inline bool rated_of(const TKQUnit& u) {
  std::int32_t all = -1;
  for (int s = 0; s <= 8; ++s) all &= u.Nevhodnost_cile[s];
  return all >= 0;
}

}  // namespace

std::uint32_t unitgrid_side_bit(std::uint8_t side) { return side_bit_of(side); }

bool unitgrid_rated(const TKQUnit& u) { return rated_of(u); }

namespace {

int column(std::int32_t x) { return x < 0 ? 0 : std::min(x >> kShift, kColumns - 1); }
int row(std::int32_t y) { return y < 0 ? 0 : std::min(y >> kShift, kRows - 1); }
int square(std::int32_t x, std::int32_t y) { return row(y) * kColumns + column(x); }

// The highest unit number of the table.
std::int32_t table_end() { return std::clamp<std::int32_t>(njednotek, 0, maxjednotek); }

void build(Grid& g) {
  forget_notes(g);
  const std::int32_t n_max = table_end();
  // Only the squares that held units need resetting.
  for (std::size_t w = 0; w < g.occupied.size(); ++w)
    for (std::uint64_t word = g.occupied[w]; word != 0; word &= word - 1) {
      const std::size_t sq = w * 64 + std::size_t(std::countr_zero(word));
      g.square_mask[sq] = 0;
      g.slice[sq].end = 0;
    }
  std::fill(g.occupied.begin(), g.occupied.end(), 0);
  // One walk over the table: each unit's record, counted by its square.
  g.filing.resize(std::size_t(n_max));
  std::int32_t filed = 0;
  g.builders.clear();
  g.builders_sets = activity_build_sets;
  for (std::int32_t n = 1; n <= n_max; ++n) {
    const TKQUnit* u = jednotky[n];
    if (u == nullptr) continue;
    if (u->activity == act_build) g.builders.push_back(n);
    const int sq = square(u->xs, u->ys);
    g.filing[std::size_t(filed++)] = {Filed{n, u->xs, u->ys, side_bit_of(u->strana), rated_of(*u)}, sq};
    if (g.slice[std::size_t(sq)].end++ == 0) g.occupied[std::size_t(sq) / 64] |= std::uint64_t(1) << (sq % 64);
  }
  // The slices in square order; each begins empty and fills in number
  // order, so it lists its units in increasing number order.
  std::int32_t at = 0;
  for (std::size_t w = 0; w < g.occupied.size(); ++w)
    for (std::uint64_t word = g.occupied[w]; word != 0; word &= word - 1) {
      Grid::Slice& sl = g.slice[w * 64 + std::size_t(std::countr_zero(word))];
      const std::int32_t count = sl.end;
      sl = {at, at};
      at += count;
    }
  g.units.resize(std::size_t(filed));
  for (std::int32_t k = 0; k < filed; ++k) {
    const auto& [f, sq] = g.filing[std::size_t(k)];
    g.units[std::size_t(g.slice[std::size_t(sq)].end++)] = f;
    g.square_mask[std::size_t(sq)] |= std::uint16_t(square_bits(f.side_bit) | (f.rated ? kRatedBit : 0));
  }
  g.noted.clear();
  g.filed = filed;
  g.stale = false;
  g.current = true;
}

}  // namespace

void unitgrid_build() {
  Grid& g = grid();
  if (!g.enabled) {
    g.current = false;
    return;
  }
  build(g);
}

void unitgrid_release() {
  Grid& g = grid();
  g.current = false;
  forget_notes(g);
}

bool unitgrid_current() { return grid().current; }

void unitgrid_note(const TKQUnit& u) {
  Grid& g = grid();
  if (!g.current) return;
  const std::int32_t n = u.cislo;
  if (n < 1 || n > maxjednotek || jednotky[n] != &u) return;
  // It may have come under construction before it entered the table.
  if (u.activity == act_build) {
    const auto it = std::lower_bound(g.builders.begin(), g.builders.end(), n);
    if (it == g.builders.end() || *it != n) g.builders.insert(it, n);
  }
  if (g.note_square.empty()) {
    for (auto* v : {&g.note_next, &g.note_prev, &g.note_square}) v->assign(std::size_t(maxjednotek) + 1, -1);
  }
  const std::int32_t s = square(u.xs, u.ys);
  std::int32_t& at = g.note_square[std::size_t(n)];
  if (at == s) return;
  if (at >= 0) {
    // Filed again under the square where it stands now.
    const std::int32_t next = g.note_next[std::size_t(n)], prev = g.note_prev[std::size_t(n)];
    (prev >= 0 ? g.note_next[std::size_t(prev)] : g.note_head[std::size_t(at)]) = next;
    if (next >= 0) g.note_prev[std::size_t(next)] = prev;
    if (g.note_head[std::size_t(at)] < 0) {
      const int ry = at / kColumns;
      g.note_rows[std::size_t(ry * kRowWords + at % kColumns / 64)] &= ~(std::uint64_t(1) << (at % kColumns % 64));
      const std::uint64_t* row_bits = &g.note_rows[std::size_t(ry) * kRowWords];
      if (std::all_of(row_bits, row_bits + kRowWords, [](std::uint64_t v) { return v == 0; }))
        g.note_row_any[ry / 64] &= ~(std::uint64_t(1) << (ry % 64));
    }
  } else {
    g.noted.push_back(n);
    if (std::int32_t(g.noted.size()) > 64 + g.filed / 16) g.stale = true;
  }
  std::int32_t& head = g.note_head[std::size_t(s)];
  g.note_next[std::size_t(n)] = head;
  g.note_prev[std::size_t(n)] = -1;
  if (head >= 0) g.note_prev[std::size_t(head)] = n;
  head = n;
  at = s;
  g.note_rows[std::size_t(s / kColumns * kRowWords + s % kColumns / 64)] |= std::uint64_t(1) << (s % kColumns % 64);
  g.note_row_any[s / kColumns / 64] |= std::uint64_t(1) << (s / kColumns % 64);
}

void unitgrid_near(std::int32_t x, std::int32_t y, std::int32_t r, std::vector<std::int32_t>& out) {
  unitgrid_near(x, y, UnitGridFilter{.any = r}, out);
}

namespace {

// Sorts the few numbers of [b, e) and drops the repeated ones; the new end.
[[gnu::always_inline]] inline std::int32_t* sort_few(std::int32_t* b, std::int32_t* e) {
  for (std::int32_t* i = b + 1; i < e; ++i) {
    const std::int32_t v = *i;
    std::int32_t* j = i;
    for (; j > b && j[-1] > v; --j) *j = j[-1];
    *j = v;
  }
  return std::unique(b, e);
}

// Up to this many offered numbers are sorted in place; more go through the
// bit set.
constexpr std::ptrdiff_t kFewOffered = 32;

// The offered numbers found..w, marked in bits between lo and hi, appended
// to out in order; the marks cleared.
[[gnu::always_inline]] inline void put_offered(std::int32_t* found, std::int32_t* w, std::uint64_t* bits,
                                               std::int32_t lo, std::int32_t hi, std::vector<std::int32_t>& out) {
  if (w == found) return;
  if (w - found <= kFewOffered) {
    // Few: their bits cleared one by one, the numbers sorted in place.
    for (const std::int32_t* p = found; p < w; ++p) bits[std::size_t(*p) >> 6] = 0;
    out.insert(out.end(), found, sort_few(found, w));
    return;
  }
  // Many: read back from the bit set in order.
  std::int32_t* o = found;
  for (std::size_t wd = std::size_t(lo) >> 6; wd <= std::size_t(hi) >> 6; ++wd) {
    std::uint64_t word = bits[wd];
    bits[wd] = 0;
    while (word != 0) {
      *o++ = std::int32_t(wd * 64 + std::size_t(std::countr_zero(word)));
      word &= word - 1;
    }
  }
  out.insert(out.end(), found, o);
}

// unitgrid_near; kByActivity: the filter also asks for units by their
// activity (a search without it does no activity work).
template <bool kByActivity>
[[gnu::always_inline]] inline void near_units(Grid& g, std::int32_t x, std::int32_t y, const UnitGridFilter& filter, std::int32_t r,
                std::vector<std::int32_t>& out) {
  const std::int32_t any = filter.any, sided = filter.sided, acting = filter.acting;
  const std::uint32_t sides = filter.sides;
  const bool rated = filter.rated;
  auto wanted = [&](std::int64_t d, std::uint32_t side_bit, bool is_rated) {
    return d <= any || (d <= sided && ((side_bit & sides) != 0 || (rated && is_rated)));
  };
  // The activity is read now, from the record the number names.
  auto acts = [&](std::int64_t d, std::int32_t n) {
    if constexpr (!kByActivity) {
      return false;
    } else {
      if (d > acting || n > njednotek) return false;
      const TKQUnit* u = jednotky[n];
      return u != nullptr && u->activity == filter.activity;
    }
  };
  const std::int64_t x0 = std::int64_t(x) - r, x1 = std::int64_t(x) + r;
  const std::int64_t y0 = std::int64_t(y) - r, y1 = std::int64_t(y) + r;
  auto clamp32 = [](std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, -1, std::int64_t(kHexRowWidth) + kHexRows));
  };
  const int r0 = row(clamp32(y0)), r1 = row(clamp32(y1));
  // The offered numbers are gathered (a noted unit may come twice: from its
  // square at the build and from that of its note), then put in order.
  const std::size_t most = std::size_t(g.filed) + g.noted.size() + 1;
  if (g.found.size() < most) g.found.resize(most);
  std::int32_t* const found = g.found.data();
  std::int32_t* w = found;
  // ... and marked in a bit set; lo and hi bound the marked numbers.
  g.offered.resize(std::size_t(maxjednotek) / 64 + 1);
  std::uint64_t* const bits = g.offered.data();
  std::int32_t lo = maxjednotek + 1, hi = 0;
  auto mark = [&](std::int32_t n) {
    bits[std::size_t(n) >> 6] |= std::uint64_t(1) << (n & 63);
    *w++ = n;
  };
  // Within the distance lie the hexes x + dx, y + dy with
  // -r + max(0, dy) <= dx <= r + min(0, dy), |dy| <= r.  A row of squares
  // covering dy in [a, b] therefore meets it in
  // [-r + max(0, a), r + min(0, b)] and holds it whole in
  // [-r + max(0, b), r + min(0, a)] when -r <= a and b <= r.  Squares of
  // the array's edges also hold the units beyond it.
  const std::uint16_t want_mask = std::uint16_t(square_bits(sides) | (rated ? kRatedBit : 0));
  auto clamp_hex = [](std::int64_t v) { return std::clamp<std::int64_t>(v, -1, std::int64_t(kHexRowWidth)); };
  const Filed* const units = g.units.data();
  const Grid::Slice* const slices = g.slice.data();
  const std::uint16_t* const masks = g.square_mask.data();
  for (int ry = r0; ry <= r1; ++ry) {
    const bool edge_row = ry == 0 || ry == kRows - 1;
    const std::int64_t a = std::int64_t(ry) * kUnitGridSquare - y, b = a + kUnitGridSquare - 1;
    const std::int64_t a_ = ry == 0 ? std::min<std::int64_t>(a, y0 - y) : a;
    const std::int64_t b_ = ry == kRows - 1 ? std::max<std::int64_t>(b, y1 - y) : b;
    // The columns meeting the hexes within distance d in this row.
    auto meet = [&](std::int32_t d, int& from, int& to) {
      from = 0, to = -1;
      if (d < 0 || a_ > d || b_ < -d) return;
      const std::int64_t m0 = x - d + std::max<std::int64_t>(0, std::max<std::int64_t>(a_, -d));
      const std::int64_t m1 = x + d + std::min<std::int64_t>(0, std::min<std::int64_t>(b_, d));
      if (m0 > m1) return;
      from = column(std::int32_t(clamp_hex(m0))), to = column(std::int32_t(clamp_hex(m1)));
    };
    int c0, c1, ac0 = 0, ac1 = -1, tc0 = 0, tc1 = -1;
    meet(r, c0, c1);
    if (c0 > c1) continue;
    if constexpr (kByActivity) meet(acting, tc0, tc1);
    const std::size_t base = std::size_t(ry * kColumns);
    auto test_square = [&](int cx) {
      // Each square's slice is in number order: its ends bound the marks.
      const Grid::Slice sl = slices[base + std::size_t(cx)];
      lo = std::min(lo, units[std::size_t(sl.begin)].n);
      hi = std::max(hi, units[std::size_t(sl.end) - 1].n);
      for (std::int32_t i = sl.begin; i < sl.end; ++i) {
        const Filed& f = units[std::size_t(i)];
        const std::int64_t d = distance(std::int64_t(x) - f.x, std::int64_t(y) - f.y);
        if (wanted(d, f.side_bit, f.rated) || acts(d, f.n)) mark(f.n);
      }
    };
    // A square within `acting` may offer units of any side.
    auto acting_column = [&](int cx) {
      if constexpr (kByActivity)
        return cx >= tc0 && cx <= tc1;
      else
        return false;
    };
    // The columns whose every hex lies within distance d of (x, y).
    auto inside = [&](std::int32_t d, int& from, int& to) {
      from = c1 + 1, to = c1;
      if (edge_row || -d > a || b > d) return;
      const std::int64_t in0 = x - d + std::max<std::int64_t>(0, b), in1 = x + d + std::min<std::int64_t>(0, a);
      // Whole columns inside [in0, in1], leaving out the edge columns.
      std::int64_t f0 = (in0 + kUnitGridSquare - 1) >> kShift, f1 = ((in1 + 1) >> kShift) - 1;
      f0 = std::max<std::int64_t>({f0, c0, 1});
      f1 = std::min<std::int64_t>({f1, c1, kColumns - 2});
      if (f0 <= f1) from = int(f0), to = int(f1);
    };
    if (any < 0) {
      // Only wanted sides and ratings: a square without them offers none,
      // except by activity within `acting`.  In the wide searches that ask
      // for activities, a square wholly within `acting` needs only its
      // units' activities read, and one wholly within `sided` whose units
      // are all of wanted sides 0..8 (no side bit outside the wanted ones,
      // nor the bit of the higher sides) offers them all.
      int tw0 = c1 + 1, tw1 = c1, sw0 = c1 + 1, sw1 = c1;
      if constexpr (kByActivity) {
        inside(acting, tw0, tw1);
        inside(sided, sw0, sw1);
      }
      const std::uint16_t other_sides = std::uint16_t(0x3ff & ~(want_mask & 0x1ff));
      for (int cx = c0; cx <= c1; ++cx) {
        const std::uint16_t m = masks[base + std::size_t(cx)];
        if ((m & want_mask) != 0) {
          if (kByActivity && cx >= sw0 && cx <= sw1 && (m & other_sides) == 0) {
            const Grid::Slice sl = slices[base + std::size_t(cx)];
            lo = std::min(lo, units[std::size_t(sl.begin)].n);
            hi = std::max(hi, units[std::size_t(sl.end) - 1].n);
            for (std::int32_t i = sl.begin; i < sl.end; ++i) mark(units[std::size_t(i)].n);
          } else {
            test_square(cx);
          }
        } else if constexpr (kByActivity) {
          if (m == 0) continue;
          if (cx >= tw0 && cx <= tw1) {
            const Grid::Slice sl = slices[base + std::size_t(cx)];
            for (std::int32_t i = sl.begin; i < sl.end; ++i) {
              const std::int32_t n = units[std::size_t(i)].n;
              if (n > njednotek) continue;
              const TKQUnit* u = jednotky[n];
              if (u == nullptr || u->activity != filter.activity) continue;
              mark(n);
              lo = std::min(lo, n);
              hi = std::max(hi, n);
            }
          } else if (acting_column(cx)) {
            test_square(cx);
          }
        }
      }
      continue;
    }
    meet(any, ac0, ac1);
    int w0, w1;
    inside(any, w0, w1);
    for (int cx = c0; cx <= c1; ++cx) {
      const std::uint16_t m = masks[base + std::size_t(cx)];
      if (m == 0) continue;  // no unit
      if (cx >= w0 && cx <= w1) {
        const Grid::Slice sl = slices[base + std::size_t(cx)];
        lo = std::min(lo, units[std::size_t(sl.begin)].n);
        hi = std::max(hi, units[std::size_t(sl.end) - 1].n);
        for (std::int32_t i = sl.begin; i < sl.end; ++i) mark(units[std::size_t(i)].n);
        continue;
      }
      // Beyond `any` and `acting`, a square without a wanted side or rating
      // offers none.
      if ((cx < ac0 || cx > ac1) && !acting_column(cx) && (m & want_mask) == 0) continue;
      test_square(cx);
    }
  }
  // A noted unit is offered where it stands now, looked for in the squares
  // of its place at its last note.
  if (!g.noted.empty()) {
    const int c0 = column(clamp32(x0)), c1 = column(clamp32(x1));
    for (int ry = r0; ry <= r1; ++ry) {
      if ((g.note_row_any[ry / 64] >> (ry % 64) & 1) == 0) continue;  // a row without notes
      const std::uint64_t* row_bits = &g.note_rows[std::size_t(ry) * kRowWords];
      for (int wd = c0 / 64; wd <= c1 / 64; ++wd) {
        std::uint64_t word = row_bits[wd];
        if (wd == c0 / 64) word &= ~std::uint64_t(0) << (c0 % 64);
        if (wd == c1 / 64 && c1 % 64 != 63) word &= (std::uint64_t(1) << (c1 % 64 + 1)) - 1;
        for (; word != 0; word &= word - 1) {
          const int cx = wd * 64 + std::countr_zero(word);
          for (std::int32_t n = g.note_head[std::size_t(ry * kColumns + cx)]; n >= 0; n = g.note_next[std::size_t(n)])
            if (const TKQUnit* u = n <= njednotek ? jednotky[n] : nullptr; u != nullptr) {
              const std::int64_t d = distance(std::int64_t(x) - u->xs, std::int64_t(y) - u->ys);
              if (!wanted(d, side_bit_of(u->strana), rated && rated_of(*u)) && !acts(d, n)) continue;
              mark(n);
              lo = std::min(lo, n);
              hi = std::max(hi, n);
            }
        }
      }
    }
  }
  put_offered(found, w, bits, lo, hi, out);
}

// The searches without activities, the many small ones of target choice,
// are inlined into unitgrid_near; those with them are called.
[[gnu::noinline]] void near_acting(Grid& g, std::int32_t x, std::int32_t y, const UnitGridFilter& filter,
                                   std::int32_t r, std::vector<std::int32_t>& out) {
  near_units<true>(g, x, y, filter, r, out);
}

// near_acting for the units under construction: the units the rest of the
// filter wants, merged with those under construction that stand within
// `acting` now.  Units under construction are few, so their list is read
// in place of every record within `acting`.
void near_builders(Grid& g, std::int32_t x, std::int32_t y, const UnitGridFilter& filter,
                   std::vector<std::int32_t>& out) {
  UnitGridFilter rest = filter;
  rest.acting = -1;
  const std::size_t from = out.size();
  const std::int32_t r = std::max(rest.any, rest.sided);
  if (r >= 0) near_units<false>(g, x, y, rest, r, out);
  const std::int32_t n_max = table_end();
  if (g.builders_sets != activity_build_sets) {
    g.builders.clear();
    for (std::int32_t n = 1; n <= n_max; ++n)
      if (const TKQUnit* u = jednotky[n]; u != nullptr && u->activity == act_build) g.builders.push_back(n);
    g.builders_sets = activity_build_sets;
  }
  auto within = [&](std::int32_t n) {
    const TKQUnit* u = n <= n_max ? jednotky[n] : nullptr;
    return u != nullptr && u->activity == act_build &&
           distance(std::int64_t(x) - u->xs, std::int64_t(y) - u->ys) <= filter.acting;
  };
  const std::size_t mid = out.size();
  for (const std::int32_t n : g.builders)
    if (within(n)) out.push_back(n);
  if (mid == out.size() || mid == from) return;
  std::inplace_merge(out.begin() + std::ptrdiff_t(from), out.begin() + std::ptrdiff_t(mid), out.end());
  out.erase(std::unique(out.begin() + std::ptrdiff_t(from), out.end()), out.end());
}

}  // namespace

void unitgrid_near(std::int32_t x, std::int32_t y, const UnitGridFilter& filter, std::vector<std::int32_t>& out) {
  Grid& g = grid();
  const std::int32_t r = std::max(std::max(filter.any, filter.sided), filter.acting);
  if (!g.current || r < 0) return;
  if (g.stale) build(g);
  if (filter.acting >= 0 && filter.activity == act_build)
    near_builders(g, x, y, filter, out);
  else if (filter.acting >= 0)
    near_acting(g, x, y, filter, r, out);
  else
    near_units<false>(g, x, y, filter, r, out);
}

void unitgrid_enable(bool on) {
  Grid& g = grid();
  g.enabled = on;
  if (!on) unitgrid_release();
}

bool unitgrid_enabled() { return grid().enabled; }

}  // namespace world
