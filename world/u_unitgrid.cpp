#include "world/u_unitgrid.h"

#include <algorithm>
#include <bit>

#include "world/u_map.h"

namespace world {

namespace {

constexpr int kShift = 2;
static_assert(kUnitGridSquare == 1 << kShift);
constexpr int kColumns = (kHexRowWidth + kUnitGridSquare - 1) / kUnitGridSquare;
constexpr int kRows = (kHexRows + kUnitGridSquare - 1) / kUnitGridSquare;
constexpr int kSquares = kColumns * kRows;

// A unit of a square: its number and where it stood at the build.
struct Filed {
  std::int32_t n, x, y;
};

struct Grid {
  bool enabled = true;
  bool current = false;
  bool stale = false;  // too many notes: build again before the next search
  std::int32_t filed = 0;  // units filed by the build
  std::vector<std::int32_t> start = std::vector<std::int32_t>(kSquares + 1, 0);
  std::vector<Filed> units;
  std::vector<std::uint64_t> offered;  // bit n: unit n is offered by the search under way
  std::vector<std::uint16_t> square_of;  // per unit number, during a build
  std::vector<std::int32_t> noted;        // each number once
  // The noted units listed by the square of their place at their last
  // note: the first of a square, and per unit number the next and the one
  // before in its list (-1 none), and its square (-1 not noted).
  std::vector<std::int32_t> note_head = std::vector<std::int32_t>(kSquares, -1);
  std::vector<std::int32_t> note_next, note_prev, note_square;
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
    g.note_head[std::size_t(g.note_square[std::size_t(n)])] = -1;
    g.note_square[std::size_t(n)] = -1;
  }
  g.noted.clear();
}

int column(std::int32_t x) { return x < 0 ? 0 : std::min(x >> kShift, kColumns - 1); }
int row(std::int32_t y) { return y < 0 ? 0 : std::min(y >> kShift, kRows - 1); }
int square(std::int32_t x, std::int32_t y) { return row(y) * kColumns + column(x); }

void build(Grid& g) {
  forget_notes(g);
  const std::int32_t n_max = std::clamp<std::int32_t>(njednotek, 0, maxjednotek);
  g.square_of.resize(std::size_t(n_max) + 1);
  std::fill(g.start.begin(), g.start.end(), 0);
  std::int32_t filed = 0;
  for (std::int32_t n = 1; n <= n_max; ++n) {
    const TKQUnit* u = jednotky[n];
    if (u == nullptr) continue;
    const int s = square(u->xs, u->ys);
    g.square_of[std::size_t(n)] = std::uint16_t(s);
    ++g.start[std::size_t(s) + 1];
    ++filed;
  }
  for (int s = 0; s < kSquares; ++s) g.start[std::size_t(s) + 1] += g.start[std::size_t(s)];
  g.units.resize(std::size_t(filed));
  // Filling in number order keeps each square's slice in number order; the
  // slice's first free place walks from start[s] to start[s + 1].
  std::vector<std::int32_t>& next = g.noted;  // reused as the fill cursor
  next.assign(g.start.begin(), g.start.end() - 1);
  for (std::int32_t n = 1; n <= n_max; ++n)
    if (const TKQUnit* u = jednotky[n])
      g.units[std::size_t(next[g.square_of[std::size_t(n)]]++)] = Filed{n, u->xs, u->ys};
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
}

void unitgrid_near(std::int32_t x, std::int32_t y, std::int32_t r, std::vector<std::int32_t>& out) {
  Grid& g = grid();
  if (!g.current || r < 0) return;
  if (g.stale) build(g);
  const std::int64_t x0 = std::int64_t(x) - r, x1 = std::int64_t(x) + r;
  const std::int64_t y0 = std::int64_t(y) - r, y1 = std::int64_t(y) + r;
  auto clamp32 = [](std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, -1, std::int64_t(kHexRowWidth) + kHexRows));
  };
  const int c0 = column(clamp32(x0)), c1 = column(clamp32(x1));
  const int r0 = row(clamp32(y0)), r1 = row(clamp32(y1));
  // The offered numbers are marked in a bit set and read back in order.
  g.offered.resize(std::size_t(maxjednotek) / 64 + 1);
  std::int32_t lo = maxjednotek + 1, hi = 0;
  auto mark = [&](std::int32_t n) {
    g.offered[std::size_t(n) >> 6] |= std::uint64_t(1) << (n & 63);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
  };
  // The squares c0..c1 of a row are consecutive slices of `units`.
  for (int ry = r0; ry <= r1; ++ry) {
    const std::size_t s0 = std::size_t(ry * kColumns + c0), s1 = std::size_t(ry * kColumns + c1) + 1;
    for (std::int32_t i = g.start[s0]; i < g.start[s1]; ++i) {
      const Filed& f = g.units[std::size_t(i)];
      if (distance(std::int64_t(x) - f.x, std::int64_t(y) - f.y) <= r) mark(f.n);
    }
  }
  // A noted unit is offered where it stands now, looked for in the squares
  // of its place at its last note.
  for (int ry = r0; ry <= r1; ++ry)
    for (int cx = c0; cx <= c1; ++cx)
      for (std::int32_t n = g.note_head[std::size_t(ry * kColumns + cx)]; n >= 0; n = g.note_next[std::size_t(n)])
        if (const TKQUnit* u = n <= njednotek ? jednotky[n] : nullptr;
            u != nullptr && distance(std::int64_t(x) - u->xs, std::int64_t(y) - u->ys) <= r)
          mark(n);
  if (hi == 0) return;
  for (std::size_t w = std::size_t(lo) >> 6; w <= std::size_t(hi) >> 6; ++w) {
    std::uint64_t bits = g.offered[w];
    g.offered[w] = 0;
    while (bits != 0) {
      out.push_back(std::int32_t(w * 64 + std::size_t(std::countr_zero(bits))));
      bits &= bits - 1;
    }
  }
}

void unitgrid_enable(bool on) {
  Grid& g = grid();
  g.enabled = on;
  if (!on) unitgrid_release();
}

bool unitgrid_enabled() { return grid().enabled; }

}  // namespace world
