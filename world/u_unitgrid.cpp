#include "world/u_unitgrid.h"

#include <algorithm>

#include "world/u_map.h"

namespace world {

namespace {

constexpr int kShift = 3;
static_assert(kUnitGridSquare == 1 << kShift);
constexpr int kColumns = (kHexRowWidth + kUnitGridSquare - 1) / kUnitGridSquare;
constexpr int kRows = (kHexRows + kUnitGridSquare - 1) / kUnitGridSquare;
constexpr int kSquares = kColumns * kRows;

struct Grid {
  bool enabled = true;
  bool current = false;
  bool stale = false;  // too many notes: build again before the next search
  std::int32_t filed = 0;  // units filed by the build
  std::vector<std::int32_t> start = std::vector<std::int32_t>(kSquares + 1, 0);
  std::vector<std::int32_t> numbers;
  std::vector<std::uint16_t> square_of;  // per unit number, during a build
  std::vector<std::int32_t> noted;
};

Grid& grid() {
  static Grid g;
  return g;
}

int column(std::int32_t x) { return x < 0 ? 0 : std::min(x >> kShift, kColumns - 1); }
int row(std::int32_t y) { return y < 0 ? 0 : std::min(y >> kShift, kRows - 1); }

void build(Grid& g) {
  const std::int32_t n_max = std::clamp<std::int32_t>(njednotek, 0, maxjednotek);
  g.square_of.resize(std::size_t(n_max) + 1);
  std::fill(g.start.begin(), g.start.end(), 0);
  std::int32_t filed = 0;
  for (std::int32_t n = 1; n <= n_max; ++n) {
    const TKQUnit* u = jednotky[n];
    if (u == nullptr) continue;
    const int s = row(u->ys) * kColumns + column(u->xs);
    g.square_of[std::size_t(n)] = std::uint16_t(s);
    ++g.start[std::size_t(s) + 1];
    ++filed;
  }
  for (int s = 0; s < kSquares; ++s) g.start[std::size_t(s) + 1] += g.start[std::size_t(s)];
  g.numbers.resize(std::size_t(filed));
  // Filling in number order keeps each square's slice in number order; the
  // slice's first free place walks from start[s] to start[s + 1].
  std::vector<std::int32_t>& next = g.noted;  // reused as the fill cursor
  next.assign(g.start.begin(), g.start.end() - 1);
  for (std::int32_t n = 1; n <= n_max; ++n)
    if (jednotky[n] != nullptr) g.numbers[std::size_t(next[g.square_of[std::size_t(n)]]++)] = n;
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
  g.noted.clear();
}

bool unitgrid_current() { return grid().current; }

void unitgrid_note(const TKQUnit& u) {
  Grid& g = grid();
  if (!g.current) return;
  const std::int32_t n = u.cislo;
  if (n < 1 || n > maxjednotek || jednotky[n] != &u) return;
  g.noted.push_back(n);
  if (std::int32_t(g.noted.size()) > 64 + g.filed / 4) g.stale = true;
}

void unitgrid_near(std::int32_t x, std::int32_t y, std::int32_t r, std::vector<std::int32_t>& out) {
  Grid& g = grid();
  if (!g.current || r < 0) return;
  if (g.stale) build(g);
  const std::size_t first = out.size();
  const std::int64_t x0 = std::int64_t(x) - r, x1 = std::int64_t(x) + r;
  const std::int64_t y0 = std::int64_t(y) - r, y1 = std::int64_t(y) + r;
  auto clamp32 = [](std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, -1, std::int64_t(kHexRowWidth) + kHexRows));
  };
  const int c0 = column(clamp32(x0)), c1 = column(clamp32(x1));
  const int r0 = row(clamp32(y0)), r1 = row(clamp32(y1));
  for (int ry = r0; ry <= r1; ++ry)
    for (int cx = c0; cx <= c1; ++cx) {
      const std::size_t s = std::size_t(ry * kColumns + cx);
      out.insert(out.end(), g.numbers.begin() + g.start[s], g.numbers.begin() + g.start[s + 1]);
    }
  out.insert(out.end(), g.noted.begin(), g.noted.end());
  std::sort(out.begin() + std::ptrdiff_t(first), out.end());
  out.erase(std::unique(out.begin() + std::ptrdiff_t(first), out.end()), out.end());
}

void unitgrid_enable(bool on) {
  Grid& g = grid();
  g.enabled = on;
  if (!on) unitgrid_release();
}

bool unitgrid_enabled() { return grid().enabled; }

}  // namespace world
