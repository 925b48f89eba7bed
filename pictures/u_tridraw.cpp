/*
 * Rasterises the curved edges of a fog node and paints them into its bitmap. triang_draw settles
 * the flags, fills the area, then for each flagged row of kEdges has DrawTriangle build a mask in
 * Body from the control points in Bez and copies it out through put. Body and Bez are globals
 * shared by all callers, so a mask has to be copied before the next DrawTriangle call, and two
 * draws must not overlap.
 */
#include "pictures/u_tridraw.h"

#include <algorithm>
#include <cmath>

#include "foundation/exception.h"

namespace pictures {

std::array<std::array<std::uint8_t, 26>, 14> Body;
std::array<TTriPoint, 5> Bez;

namespace {

constexpr std::int32_t kRows = 14, kCols = 26;
constexpr double kFirstStep = 0.000025;
constexpr std::int64_t kMaxSamples = 1 << 24;  // the walk needs far fewer; stops a runaway

// Ties go to the even neighbour in the default rounding mode: 1.5 and 2.5 both give 2.
std::int32_t round_even(double v) { return std::int32_t(std::nearbyint(v)); }

// Drops cells outside the mask, which fill_run relies on: at yy = 13 the column yy + 13 is 26, one
// past the end.
void clear_cell(std::int32_t row, std::int32_t col) {
  if (row >= 0 && row < kRows && col >= 0 && col < kCols) Body[std::size_t(row)][std::size_t(col)] = 0;
}

// Clears the cells of the sample (x, y) from y upward while the run's
// limit holds.  Past y = 13 or below y = -13 no kind reaches a cell, so the
// run is cut to that band whatever the sizes.
void fill_run(std::int32_t rottype, std::int32_t x, std::int32_t y, std::int32_t SizeL, std::int32_t SizeR) {
  const bool both = rottype == crottype_a0 || rottype == crottype_y0;
  // The a0 and y0 curves span the whole width and may end higher on either side, so their runs
  // reach to the larger size.
  const std::int32_t limit = std::min(both ? std::max(SizeL, SizeR) : SizeL, 13);
  for (std::int32_t yy = std::max(y, -14); yy <= limit; ++yy) {
    // The kinds differ by mirroring: 6 - x flips left to right, 13 - yy flips top to bottom. For
    // a1 the sample (0, 8) lands in row 6, column 5.
    switch (rottype) {
      case crottype_a0: clear_cell(x + 7, yy + 13); break;
      case crottype_a1: clear_cell(6 - x, 13 - yy); break;
      case crottype_a2: clear_cell(x + 7, 13 - yy); break;
      case crottype_y0: clear_cell(x + 7, 13 - yy); break;
      case crottype_y1: clear_cell(x + 7, yy + 13); break;
      case crottype_y2: clear_cell(6 - x, yy + 13); break;
    }
  }
}

TTriPoint curve_point(double t) {
  const double u = 1 - t;
  const double w1 = u * u * u, w2 = 3 * t * u * u, w3 = 3 * t * t * u, w4 = t * t * t;
  return {round_even(Bez[1].x * w1 + Bez[2].x * w2 + Bez[3].x * w3 + Bez[4].x * w4),
          round_even(Bez[1].y * w1 + Bez[2].y * w2 + Bez[3].y * w3 + Bez[4].y * w4)};
}

}  // namespace

void DrawTriangle(std::int32_t SizeL, std::int32_t SizeR, std::int32_t rottype) {
  for (auto& row : Body) row.fill(255);
  const double k = c_kurvatura;
  switch (rottype) {
    case crottype_a1:
    case crottype_a2:
    case crottype_y1:
    case crottype_y2:
      Bez[1] = {0, SizeL};
      Bez[2] = {0, round_even(SizeL - SizeL * k)};
      break;
    case crottype_a0:
    case crottype_y0:
      Bez[1] = {-7, SizeL};
      Bez[2] = {round_even(-7 + 7 * (1 - k)), round_even(SizeL - SizeL * (1 - k))};
      break;
    default:
      if (foundation::assertions_enabled.load(std::memory_order_relaxed))
        throw foundation::Exception("Invalid Rotate Type");
      return;
  }
  Bez[4] = {6, SizeR};
  // With SizeL 8 and SizeR 0, kind a1 gets the points (0, 8), (0, 6), (2, 0) and (6, 0); the third
  // x is 1.5 rounded to even.
  Bez[3] = {round_even(6 - 6 * (1 - k)), round_even(SizeR - SizeR * (1 - k))};

  // Walks t so that successive accepted samples move one column right. No move doubles the step
  // and goes on; a jump of two or more columns halves it and steps back. Once column 5 is drawn, t
  // is set to 1 so that the last sample is exactly Bez[4].
  double t = 0, step = kFirstStep;
  std::int32_t xPrev = Bez[1].x;
  int FirstLast = 0;
  for (std::int64_t n = 0; n < kMaxSamples; ++n) {
    const TTriPoint p = curve_point(t);
    if (FirstLast != 0) {
      if (p.x <= xPrev) {
        step *= 2;
        t += step;
        continue;
      }
      if (p.x > xPrev + 1) {
        step /= 2;
        t -= step;
        continue;
      }
    }
    if (FirstLast == 0 || FirstLast == 2 || p.x == xPrev + 1) fill_run(rottype, p.x, p.y, SizeL, SizeR);
    if (p.x == Bez[4].x) break;
    xPrev = p.x;
    t += step;
    if (FirstLast == 0) FirstLast = 1;
    if (p.x == Bez[4].x - 1) {
      t = 1;
      FirstLast = 2;
    }
  }
}

namespace {

void put(trendertri& node, std::int32_t x, std::int32_t y, std::uint8_t v, std::uint8_t colour, std::uint8_t back,
         bool fillback) {
  const TRect& r = node.rect;
  if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) return;
  const std::int64_t i = std::int64_t(x) - r.Left, j = std::int64_t(y) - r.Top;
  if (i >= std::int64_t(node.bmp.size()) || j >= std::int64_t(node.bmp[0].size())) return;  // rect past bmp
  if (v == 0)
    node.bmp[std::size_t(i)][std::size_t(j)] = colour;
  else if (v == 255 && fillback)
    node.bmp[std::size_t(i)][std::size_t(j)] = back;
}

struct EdgeKind {
  bool trendertri::*flag;
  std::int32_t rottype;
  // SizeL and SizeR as differences of corner heights: first minus second.
  TTriPoint trendertri::*l1, trendertri::*l2, trendertri::*r1, trendertri::*r2;
  std::uint8_t nodetype;
};

constexpr EdgeKind kEdges[] = {
    {&trendertri::t_y1, crottype_y1, &trendertri::d, &trendertri::b, &trendertri::c, &trendertri::b, 2},
    {&trendertri::t_y2, crottype_y2, &trendertri::d, &trendertri::b, &trendertri::a, &trendertri::b, 2},
    {&trendertri::t_y0, crottype_y0, &trendertri::b, &trendertri::a, &trendertri::b, &trendertri::c, 2},
    {&trendertri::t_a0, crottype_a0, &trendertri::a, &trendertri::b, &trendertri::c, &trendertri::b, 1},
    {&trendertri::t_a1, crottype_a1, &trendertri::b, &trendertri::d, &trendertri::b, &trendertri::a, 1},
    {&trendertri::t_a2, crottype_a2, &trendertri::b, &trendertri::d, &trendertri::b, &trendertri::c, 1},
};

}  // namespace

void triang_draw(trendertri& node, std::uint8_t colour, std::uint8_t back, bool fillback) {
  if (node.nodetype == 8 || node.nodetype == 16) {
    ZARN_ASSERT(false, "U_TriDraw");
    return;
  }
  // Type 2 nodes bring their edges in the a flags, so these move to the y flags and are cleared.
  // This changes the node: a second call finds no edges unless the a flags are set again.
  if (node.nodetype == 2) {
    node.t_y0 = node.t_a0;
    node.t_y1 = node.t_a1;
    node.t_y2 = node.t_a2;
    node.t_a0 = node.t_a1 = node.t_a2 = false;
  } else {
    node.t_y0 = node.t_y1 = node.t_y2 = false;
  }
  for (std::int32_t y = node.rect.Top; y < node.rect.Bottom; ++y)
    for (std::int32_t x = node.rect.Left; x < node.rect.Right; ++x) put(node, x, y, 255, colour, back, fillback);
  if (node.nodetype == 4) return;
  for (const EdgeKind& e : kEdges) {
    if (!(node.*e.flag)) continue;
    // After the flag handling above, this can fail only for types other than 1, 2 and 4.
    if (node.nodetype != e.nodetype) {
      ZARN_ASSERT(false, "U_TriDraw");
      continue;
    }
    DrawTriangle((node.*e.l1).y - (node.*e.l2).y, (node.*e.r1).y - (node.*e.r2).y, e.rottype);
    for (std::int32_t j = 0; j < kCols; ++j)
      for (std::int32_t i = 0; i < kRows; ++i)
        put(node, i - 7, j - 13, Body[std::size_t(i)][std::size_t(j)], colour, back, fillback);
  }
}

}  // namespace pictures
