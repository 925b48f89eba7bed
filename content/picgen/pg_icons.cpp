// The small fixed pictures: mouse cursors, the map symbols (logos) and the
// selection marks, drawn as flat glyphs.
//
// A glyph is a list of filled shapes (polygons, thick lines, discs, rings)
// sampled 4 x 4 times a pixel, each with an ink: a palette ramp and a shade
// that brightens toward the upper left, the light of the sprites.  Every
// picture gets a dark outline so that it stands out on any ground.  X
// pictures (cursors, marks) keep a pixel where half of it is covered, A
// pictures (logos) take the coverage as their opacity.  Cursors and marks
// draw their main parts in ramp 1, which the cursor and side palettes
// recolour.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/picgen/picgen.h"

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSub = 4;

struct Ink {
  int ramp = 1;
  int shade = 18;
};
// Ramps of the mark and logo palettes (kinds.txt, mark_ramp and logo_ramp).
constexpr Ink kMain{1, 19}, kDark{9, 14}, kRed{3, 18}, kGreen{2, 18}, kBlue{4, 18}, kYellow{5, 20}, kCyan{6, 20},
    kPurple{7, 18}, kGrey{8, 13}, kWhite{8, 23}, kBrown{10, 14};

struct P {
  double x, y;
};

class Sketch {
 public:
  Sketch(int w, int h, int ox, int oy) : w_(w), h_(h), ox_(ox), oy_(oy), sub_(std::size_t(w * h * kSub * kSub), 0) {}

  // Shapes in pixels from the drawing point, y down.
  void poly(const std::vector<P>& pts, Ink ink) {
    fill(ink, bbox(pts), [&](double x, double y) {
      bool in = false;
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if ((pts[i].y > y) != (pts[j].y > y) &&
            x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
          in = !in;
      return in;
    });
  }
  void line(P a, P b, double width, Ink ink) {
    const double r = width / 2;
    fill(ink, {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r},
         [&](double x, double y) {
           const double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
           const double t = l2 > 0 ? std::clamp(((x - a.x) * vx + (y - a.y) * vy) / l2, 0.0, 1.0) : 0;
           const double dx = x - a.x - t * vx, dy = y - a.y - t * vy;
           return dx * dx + dy * dy <= r * r;
         });
  }
  void path(const std::vector<P>& pts, double width, Ink ink) {
    for (std::size_t i = 1; i < pts.size(); ++i) line(pts[i - 1], pts[i], width, ink);
  }
  void ring(P c, double r0, double r1, Ink ink, double squash = 1.0, double a0 = 0, double a1 = 2 * kPi) {
    fill(ink, {c.x - r1, c.y - r1 * squash, c.x + r1, c.y + r1 * squash}, [&](double x, double y) {
      const double dx = x - c.x, dy = (y - c.y) / squash, d = std::sqrt(dx * dx + dy * dy);
      if (d < r0 || d > r1) return false;
      double a = std::atan2(dy, dx);
      if (a < a0) a += 2 * kPi;
      return a <= a1;
    });
  }
  void disc(P c, double r, Ink ink, double squash = 1.0) { ring(c, 0, r, ink, squash); }
  void rect(double x0, double y0, double x1, double y1, Ink ink) { poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, ink); }

  // Into the canvas: X pictures keep half-covered pixels, A pictures take
  // the coverage as opacity.  Then a dark outline of one pixel.
  void paint(Canvas& c, bool alpha) const {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        int n = 0, hist_best = 0;
        std::uint8_t best = 0;
        for (int k = 0; k < kSub * kSub; ++k) {
          const std::uint8_t v = at(x, y, k);
          if (!v) continue;
          ++n;
          int same = 0;
          for (int q = 0; q < kSub * kSub; ++q) same += at(x, y, q) == v;
          if (same > hist_best) hist_best = same, best = v;
        }
        const std::size_t i = std::size_t(y * c.w + x);
        if (alpha ? n * 8 >= kSub * kSub : n * 2 >= kSub * kSub) {
          c.index[i] = best;
          c.height[i] = std::uint8_t(alpha ? std::clamp((n * 8 + kSub * kSub / 2) / (kSub * kSub), 1, 8) : 8);
        }
      }
    std::vector<std::uint8_t> edge(c.index.size(), 0);
    const std::uint8_t outline = index_of(kDark, 0, 0);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        if (c.index[std::size_t(y * c.w + x)]) continue;
        for (int d = 0; d < 8; ++d) {
          static const int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
          const int xx = x + kDx[d], yy = y + kDy[d];
          if (xx >= 0 && yy >= 0 && xx < c.w && yy < c.h && c.index[std::size_t(yy * c.w + xx)] &&
              c.index[std::size_t(yy * c.w + xx)] != outline) {
            edge[std::size_t(y * c.w + x)] = 1;
            break;
          }
        }
      }
    for (std::size_t i = 0; i < edge.size(); ++i)
      if (edge[i]) c.index[i] = outline, c.height[i] = alpha ? 6 : 8;
  }

 private:
  struct Box {
    double x0, y0, x1, y1;
  };
  static Box bbox(const std::vector<P>& pts) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const P& p : pts) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
  }
  std::uint8_t at(int x, int y, int k) const {
    return sub_[std::size_t((y * kSub + k / kSub) * w_ * kSub + x * kSub + k % kSub)];
  }
  // Shade brightening toward the upper left over the picture, in steps.
  std::uint8_t index_of(Ink ink, double x, double y) const {
    const int shade = std::clamp(ink.shade + int(std::lround(-(x + y) / 6.0)), 4, kRampLen - 1);
    return std::uint8_t(kRampLen * (ink.ramp - 1) + 1 + shade);
  }
  template <typename In>
  void fill(Ink ink, Box b, In&& inside) {
    const int sx0 = std::max(0, int(std::floor((b.x0 + ox_) * kSub))), sx1 = std::min(w_ * kSub - 1, int(std::ceil((b.x1 + ox_) * kSub)));
    const int sy0 = std::max(0, int(std::floor((b.y0 + oy_) * kSub))), sy1 = std::min(h_ * kSub - 1, int(std::ceil((b.y1 + oy_) * kSub)));
    for (int sy = sy0; sy <= sy1; ++sy)
      for (int sx = sx0; sx <= sx1; ++sx) {
        const double x = (sx + 0.5) / kSub - ox_, y = (sy + 0.5) / kSub - oy_;
        if (inside(x, y)) sub_[std::size_t(sy * w_ * kSub + sx)] = index_of(ink, x, y);
      }
  }
  int w_, h_, ox_, oy_;
  std::vector<std::uint8_t> sub_;
};

// ---- Glyphs ----------------------------------------------------------------------

// A glyph drawn in a box of half-size s about (cx, cy): coordinates -1..1.
struct Glyph {
  Sketch& k;
  double cx, cy, s;
  P at(double x, double y) const { return {cx + x * s, cy + y * s}; }
  std::vector<P> pts(std::initializer_list<P> l) const {
    std::vector<P> v;
    for (const P& p : l) v.push_back(at(p.x, p.y));
    return v;
  }
  void poly(std::initializer_list<P> l, Ink i) const { k.poly(pts(l), i); }
  void line(double x0, double y0, double x1, double y1, double w, Ink i) const { k.line(at(x0, y0), at(x1, y1), w * s, i); }
  void disc(double x, double y, double r, Ink i, double squash = 1) const { k.disc(at(x, y), r * s, i, squash); }
  void ring(double x, double y, double r0, double r1, Ink i, double squash = 1, double a0 = 0, double a1 = 2 * kPi) const {
    k.ring(at(x, y), r0 * s, r1 * s, i, squash, a0, a1);
  }
  void rect(double x0, double y0, double x1, double y1, Ink i) const { k.rect(cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, i); }
};

enum class Sym {
  none, arrow, crosshair, move, heal, wrench, hand, hammer, mine, lasso, fuel, door, bio, paw, loop, push, collect,
  no_entry, portal_out, portal_in, follow, crystal_x, camera, brackets, house, car, person, crate, clock, crystal,
  oil, flask, bolt, plus, jerrycan, antenna, gun, ape, leaf, radar, flag, load, unload, truck, bars
};

void arrow(const Glyph& g, Ink ink) {
  // Tip at the glyph's upper left corner (-1, -1).
  g.poly({{-1, -1}, {-1, 0.55}, {-0.6, 0.2}, {-0.3, 0.95}, {-0.05, 0.85}, {-0.35, 0.1}, {0.2, 0.1}}, ink);
}

void house(const Glyph& g, Ink wall, Ink roof) {
  g.rect(-0.7, -0.1, 0.7, 0.9, wall);
  g.poly({{-0.95, 0}, {0, -0.85}, {0.95, 0}}, roof);
  g.rect(-0.2, 0.35, 0.2, 0.9, kDark);
}

void draw_sym(const Glyph& g, Sym s, Ink ink, int frame) {
  switch (s) {
    case Sym::none: break;
    case Sym::arrow: arrow(g, ink); break;
    case Sym::crosshair:
      g.ring(0, 0, 0.55, 0.72, ink);
      for (int q = 0; q < 4; ++q) {
        const double a = q * kPi / 2, c = std::cos(a), sn = std::sin(a);
        g.line(c * 0.3, sn * 0.3, c * 1.0, sn * 1.0, 0.16, ink);
      }
      g.disc(0, 0, 0.09, kRed);
      break;
    case Sym::move:
      g.ring(0, 0.55, 0.5, 0.75, ink, 0.55);
      g.poly({{-0.35, -0.35}, {0.35, -0.35}, {0.35, -0.05}, {0.6, -0.05}, {0, 0.5}, {-0.6, -0.05}, {-0.35, -0.05}}, ink);
      break;
    case Sym::heal:
      g.rect(-0.25, -0.8, 0.25, 0.8, kRed), g.rect(-0.8, -0.25, 0.8, 0.25, kRed);
      g.ring(0, 0, 0.85, 1.0, ink);
      break;
    case Sym::wrench:
      g.line(-0.55, 0.55, 0.3, -0.3, 0.28, ink);
      g.ring(0.45, -0.45, 0.18, 0.48, ink, 1, -kPi * 0.25, kPi * 1.25);
      g.disc(-0.6, 0.6, 0.2, ink);
      break;
    case Sym::hand:
      g.rect(-0.45, -0.1, 0.5, 0.85, ink);
      for (int f = 0; f < 4; ++f) g.line(-0.34 + f * 0.26, -0.1, -0.34 + f * 0.26, -0.85 + (f == 0 || f == 3 ? 0.2 : 0), 0.2, ink);
      g.line(0.5, 0.35, 0.85, -0.05, 0.22, ink);
      break;
    case Sym::hammer:
      g.line(-0.6, 0.8, 0.3, -0.2, 0.2, kBrown);
      g.poly({{-0.05, -0.55}, {0.45, -1.0}, {0.95, -0.45}, {0.5, 0}}, ink);
      break;
    case Sym::mine:
      for (int q = 0; q < 8; ++q) {
        const double a = q * kPi / 4;
        g.line(0, 0, std::cos(a) * 0.9, std::sin(a) * 0.9, 0.14, kGrey);
      }
      g.disc(0, 0, 0.6, ink);
      g.disc(-0.15, -0.15, 0.18, kRed);
      break;
    case Sym::lasso:
      g.ring(0.15, -0.3, 0.45, 0.62, ink, 0.7);
      g.k.path(g.pts({{-0.3, -0.1}, {-0.55, 0.4}, {-0.3, 0.9}}), 0.16 * g.s, ink);
      break;
    case Sym::fuel:
      g.poly({{0, -1}, {0.55, 0.15}, {0.45, 0.6}, {0, 0.85}, {-0.45, 0.6}, {-0.55, 0.15}}, kYellow);
      g.ring(0, 0.25, 0.45, 0.62, ink, 1, 0, kPi);
      break;
    case Sym::door:
      g.rect(-0.5, -0.9, 0.5, 0.9, kBrown);
      g.rect(-0.35, -0.75, 0.35, 0.9, kDark);
      g.poly({{-1.0, -0.15}, {-0.1, -0.15}, {-0.1, -0.45}, {0.45, 0}, {-0.1, 0.45}, {-0.1, 0.15}, {-1.0, 0.15}}, ink);
      break;
    case Sym::bio:
      for (int q = 0; q < 3; ++q) {
        const double a = -kPi / 2 + q * 2 * kPi / 3;
        g.ring(std::cos(a) * 0.42, std::sin(a) * 0.42, 0.22, 0.45, kGreen);
      }
      g.disc(0, 0, 0.16, ink);
      break;
    case Sym::paw:
      g.disc(0, 0.35, 0.42, ink, 0.8);
      for (int q = 0; q < 4; ++q) g.disc(-0.6 + q * 0.4, -0.3 - (q == 1 || q == 2 ? 0.25 : 0), 0.18, ink);
      break;
    case Sym::loop:
      g.ring(0, 0, 0.55, 0.78, ink, 1, -kPi * 0.9, kPi * 0.6);
      g.poly({{-0.45, 0.35}, {-0.95, 0.15}, {-0.85, 0.75}}, ink);
      break;
    case Sym::push:
      draw_sym(g, Sym::hand, ink, frame);
      g.poly({{0.55, -0.6}, {1.0, -0.3}, {0.55, 0}}, kYellow);
      break;
    case Sym::collect:
      g.rect(-0.6, -0.1, 0.6, 0.8, kBrown);
      g.line(-0.6, 0.35, 0.6, 0.35, 0.1, kDark);
      g.poly({{0, -1.0}, {0.5, -0.45}, {0.2, -0.45}, {0.2, -0.15}, {-0.2, -0.15}, {-0.2, -0.45}, {-0.5, -0.45}}, ink);
      break;
    case Sym::no_entry:
      g.ring(0, 0, 0.7, 0.95, kRed);
      g.line(-0.55, 0.55, 0.55, -0.55, 0.24, kRed);
      break;
    case Sym::portal_out:
    case Sym::portal_in:
      g.ring(0, 0.1, 0.45, 0.7, kCyan, 0.6);
      for (int q = 0; q < 4; ++q) {
        const double a = q * kPi / 2 + kPi / 4, c = std::cos(a), sn = std::sin(a) * 0.6;
        const double r0 = s == Sym::portal_out ? 0.8 : 1.1, r1 = s == Sym::portal_out ? 1.1 : 0.8;
        g.line(c * r0, 0.1 + sn * r0, c * r1, 0.1 + sn * r1, 0.16, ink);
      }
      g.disc(0, 0.1, 0.25, s == Sym::portal_in ? kWhite : kPurple, 0.6);
      break;
    case Sym::follow:
      g.disc(0.55, -0.5, 0.3, ink);
      for (int q = 0; q < 3; ++q) g.disc(-0.75 + q * 0.35, 0.7 - q * 0.35, 0.12, ink);
      break;
    case Sym::crystal:
      g.poly({{0, -1}, {0.55, -0.3}, {0.35, 0.85}, {-0.35, 0.85}, {-0.55, -0.3}}, kCyan);
      g.poly({{0, -1}, {0.18, -0.3}, {0, 0.85}, {-0.35, 0.85}, {-0.55, -0.3}}, Ink{6, 13});
      g.line(-0.55, -0.3, 0.55, -0.3, 0.06, kWhite);
      break;
    case Sym::crystal_x:
      draw_sym(g, Sym::crystal, ink, frame);
      g.line(-0.8, -0.8, 0.8, 0.8, 0.22, kRed), g.line(-0.8, 0.8, 0.8, -0.8, 0.22, kRed);
      break;
    case Sym::camera:
      g.rect(-0.85, -0.4, 0.55, 0.5, ink);
      g.poly({{0.55, -0.1}, {1.0, -0.4}, {1.0, 0.5}, {0.55, 0.2}}, ink);
      g.ring(-0.15, 0.05, 0.15, 0.32, kDark);
      g.disc(-0.55, -0.65, 0.2, kRed);
      break;
    case Sym::brackets:
      for (int q = 0; q < 4; ++q) {
        const double sx = q % 2 ? 1 : -1, sy = q / 2 ? 1 : -1;
        g.line(sx, sy, sx * 0.55, sy, 0.14, ink);
        g.line(sx, sy, sx, sy * 0.55, 0.14, ink);
      }
      break;
    case Sym::house: house(g, ink, kRed); break;
    case Sym::car:
      g.poly({{-0.95, 0.1}, {-0.6, -0.15}, {-0.35, -0.55}, {0.35, -0.55}, {0.6, -0.15}, {0.95, 0.1}, {0.95, 0.45}, {-0.95, 0.45}}, ink);
      g.rect(-0.25, -0.45, 0.25, -0.15, kBlue);
      g.disc(-0.55, 0.5, 0.24, kDark), g.disc(0.55, 0.5, 0.24, kDark);
      break;
    case Sym::person:
      g.disc(0, -0.7, 0.25, ink);
      g.poly({{-0.35, -0.4}, {0.35, -0.4}, {0.3, 0.25}, {-0.3, 0.25}}, ink);
      g.line(-0.15, 0.2, -0.25, 0.95, 0.22, ink), g.line(0.15, 0.2, 0.25, 0.95, 0.22, ink);
      g.line(-0.35, -0.35, -0.6, 0.2, 0.18, ink), g.line(0.35, -0.35, 0.6, 0.2, 0.18, ink);
      break;
    case Sym::crate:
      g.rect(-0.7, -0.6, 0.7, 0.7, kBrown);
      g.line(-0.7, -0.6, 0.7, 0.7, 0.12, Ink{10, 9}), g.line(-0.7, 0.7, 0.7, -0.6, 0.12, Ink{10, 9});
      break;
    case Sym::clock: {
      g.disc(0, 0, 0.9, kWhite);
      g.ring(0, 0, 0.78, 0.95, ink);
      const double a = frame * kPi / 4 - kPi / 2;
      g.line(0, 0, std::cos(a) * 0.7, std::sin(a) * 0.7, 0.14, kDark);
      g.line(0, 0, 0, -0.45, 0.16, kDark);
      break;
    }
    case Sym::oil:
      g.poly({{0, -1}, {0.6, 0.1}, {0.5, 0.6}, {0, 0.9}, {-0.5, 0.6}, {-0.6, 0.1}}, Ink{9, 10});
      g.line(-0.25, 0.1, -0.2, 0.5, 0.16, kGrey);
      break;
    case Sym::flask:
      g.rect(-0.18, -0.95, 0.18, -0.3, kWhite);
      g.poly({{-0.18, -0.35}, {0.18, -0.35}, {0.8, 0.85}, {-0.8, 0.85}}, kWhite);
      g.poly({{-0.45, 0.3}, {0.45, 0.3}, {0.72, 0.78}, {-0.72, 0.78}}, kGreen);
      break;
    case Sym::bolt:
      g.poly({{0.25, -1}, {-0.55, 0.15}, {-0.05, 0.15}, {-0.3, 1}, {0.6, -0.25}, {0.1, -0.25}, {0.45, -1}}, ink);
      break;
    case Sym::plus:
      g.rect(-0.7, -0.3, 0.3, 0.9, kGrey);
      g.rect(0.15, -0.95, 0.45, -0.15, ink), g.rect(-0.1, -0.7, 0.7, -0.4, ink);
      break;
    case Sym::jerrycan:
      g.poly({{-0.6, -0.6}, {0.35, -0.6}, {0.65, -0.3}, {0.65, 0.9}, {-0.6, 0.9}}, kRed);
      g.rect(-0.45, -0.95, 0.05, -0.6, kRed);
      g.line(-0.4, -0.3, 0.4, 0.65, 0.12, Ink{3, 10}), g.line(-0.4, 0.65, 0.4, -0.3, 0.12, Ink{3, 10});
      break;
    case Sym::antenna:
      g.line(0, -0.2, 0, 0.95, 0.18, kGrey);
      g.poly({{-0.5, 0.95}, {0.5, 0.95}, {0, 0.4}}, kGrey);
      for (int q = 1; q <= 2; ++q) g.ring(0, -0.2, 0.3 * q, 0.3 * q + 0.13, ink, 1, -kPi * 0.85, -kPi * 0.15);
      g.disc(0, -0.2, 0.12, kRed);
      break;
    case Sym::gun:
      g.rect(-0.9, -0.2, 0.95, 0.1, kGrey);
      g.poly({{-0.9, -0.2}, {-0.3, -0.2}, {-0.4, 0.8}, {-0.75, 0.8}}, kBrown);
      g.rect(-0.1, 0.1, 0.15, 0.5, kGrey);
      break;
    case Sym::ape:
      g.disc(0, 0, 0.75, kBrown);
      g.disc(-0.8, -0.1, 0.22, kBrown), g.disc(0.8, -0.1, 0.22, kBrown);
      g.disc(0, 0.25, 0.42, Ink{10, 20}, 0.75);
      g.disc(-0.25, -0.2, 0.1, kDark), g.disc(0.25, -0.2, 0.1, kDark);
      break;
    case Sym::leaf:
      g.poly({{-0.7, 0.8}, {-0.8, 0.0}, {-0.35, -0.6}, {0.8, -0.85}, {0.55, 0.25}, {0.0, 0.7}}, kGreen);
      g.line(-0.7, 0.8, 0.5, -0.5, 0.1, Ink{2, 9});
      break;
    case Sym::radar:
      for (int q = 1; q <= 3; ++q) g.ring(0, 0, 0.28 * q, 0.28 * q + 0.1, ink, 1, -kPi * 0.8, -kPi * 0.2);
      g.disc(0, 0, 0.15, ink);
      break;
    case Sym::flag:
      g.line(-0.55, -0.95, -0.55, 0.95, 0.16, kGrey);
      g.poly({{-0.5, -0.95}, {0.3, -0.8 + 0.1 * std::sin(frame)}, {0.85, -0.6}, {0.3, -0.4 - 0.1 * std::sin(frame)}, {-0.5, -0.25}}, ink);
      break;
    case Sym::load:
    case Sym::unload:
      g.rect(-0.6, 0.0, 0.6, 0.9, kBrown);
      if (s == Sym::load)
        g.poly({{0, -0.05}, {0.5, -0.5}, {0.2, -0.5}, {0.2, -1}, {-0.2, -1}, {-0.2, -0.5}, {-0.5, -0.5}}, ink);
      else
        g.poly({{0, -1}, {0.5, -0.55}, {0.2, -0.55}, {0.2, -0.05}, {-0.2, -0.05}, {-0.2, -0.55}, {-0.5, -0.55}}, ink);
      break;
    case Sym::truck:
      g.rect(-0.95, -0.55, 0.3, 0.35, kBrown);
      g.poly({{0.35, -0.3}, {0.7, -0.3}, {0.95, 0.0}, {0.95, 0.35}, {0.35, 0.35}}, ink);
      g.disc(-0.6, 0.45, 0.22, kDark), g.disc(0.0, 0.45, 0.22, kDark), g.disc(0.65, 0.45, 0.22, kDark);
      break;
    case Sym::bars:
      for (int q = 0; q < 4; ++q) g.rect(-0.9 + q * 0.48, 0.8 - 0.45 * (q + 1), -0.55 + q * 0.48, 0.8, q <= frame ? ink : kGrey);
      break;
  }
}

// ---- Cursors -------------------------------------------------------------------------

struct CursorLook {
  const char* name;
  Sym sym;
};

// Each command's symbol; names ending in "default" are the arrow with it.
const CursorLook kCursors[] = {
    {"attack", Sym::crosshair},     {"move", Sym::move},        {"heal", Sym::heal},
    {"repairvehicle", Sym::wrench}, {"standby", Sym::hand},     {"build", Sym::hammer},
    {"laymine", Sym::mine},         {"repairbuilding", Sym::wrench}, {"tame", Sym::lasso},
    {"refuel", Sym::fuel},          {"enter", Sym::door},       {"infect", Sym::bio},
    {"tameanimal", Sym::paw},       {"patrol", Sym::loop},      {"pushvehicle", Sym::push},
    {"collect", Sym::collect},      {"move-unpassableterrain", Sym::no_entry},
    {"selecttarget", Sym::crosshair}, {"placeteleportexit", Sym::portal_out},
    {"enterteleport", Sym::portal_in}, {"followunit", Sym::follow}, {"zkazveverovo", Sym::crystal_x},
    {"placehcamera", Sym::camera},  {"select", Sym::brackets},  {"selectbuilding", Sym::house},
    {"selectvehicle", Sym::car},    {"selecthuman", Sym::person}, {"selectmaterial", Sym::crate},
    {"centeronunit", Sym::crosshair}, {"load", Sym::load},
    {"unload", Sym::unload},        {"transport", Sym::truck},  {"unpassableterrain", Sym::no_entry},
    {"clock", Sym::clock},
};

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

Sym cursor_sym(const std::string& name) {
  std::string n = lower(name);
  for (const char* strip : {"-default", "default-"})
    if (auto p = n.find(strip); p != std::string::npos) n.erase(p, std::string(strip).size());
  for (const CursorLook& c : kCursors)
    if (n == c.name) return c.sym;
  return Sym::none;
}

void x_pictures(Output& out, const std::string& base, int frames, int w, int h,
                const std::function<void(int, Sketch&)>& draw) {
  SetOut s;
  s.gm.typ = 'X', s.pal = make_palette(ramps_from("mark_ramp"));
  for (int f = 1; f <= frames; ++f) {
    Canvas c(w, h, w / 2, h / 2);
    Sketch k(w, h, w / 2, h / 2);
    draw(f, k);
    k.paint(c, false);
    s.gm.frames.push_back(frame_of(c, 'X', {}));
  }
  put_set(out, base, s);
}

}  // namespace

void cursor_set(Output& out, int n, const std::string& name) {
  const Sym sym = cursor_sym(name);
  const std::string l = lower(name);
  const bool with_arrow = n == 1 || l.find("default") != std::string::npos;
  x_pictures(out, "cursors\\" + name, l == "clock" ? 8 : 1, 48, 48, [&](int f, Sketch& k) {
    if (sym == Sym::clock) return draw_sym(Glyph{k, 0, 0, 11}, sym, kMain, f);
    if (with_arrow) {
      // The arrow's tip is the hot spot; the command's symbol beside it.
      arrow(Glyph{k, 9, 9, 9}, kMain);
      if (sym != Sym::none) draw_sym(Glyph{k, 14, 17, 6.5}, sym, kMain, f);
      return;
    }
    // Commands waiting for their target: the symbol over the hot spot,
    // select commands within the selection brackets.
    const bool select = l.rfind("select", 0) == 0 && sym != Sym::crosshair;
    if (select) draw_sym(Glyph{k, 0, 0, 12}, Sym::brackets, kMain, f);
    draw_sym(Glyph{k, 0, 0, select && sym != Sym::brackets ? 7.5 : 10}, sym, kMain, f);
    if (!select) k.disc({0, 0}, 1.2, kMain);
  });
}

// Selection marks and the plain building picture (X).
void mark_set(Output& out, const std::string& base, int frames) {
  const std::string leaf = base.substr(base.rfind('\\') + 1);
  if (leaf.rfind("hp_", 0) == 0 || leaf == "naklad") {
    const int len = leaf == "hp_lidi" ? 16 : leaf == "hp_auta" ? 22 : leaf == "hp_budovy" ? 30 : 0;
    x_pictures(out, base, frames, 40, 16, [&](int f, Sketch& k) {
      if (len == 0) {  // cargo boxes: the four materials, then light and dark of each
        const Ink mats[4] = {kBrown, Ink{9, 8}, kBlue, kGrey};
        Ink ink = mats[(f - 1) % 4];
        ink.shade += f > 8 ? -4 : f > 4 ? 3 : 0;
        k.rect(-1.5, -1.5, 1.5, 1.5, ink);
        return;
      }
      // Health bars: filled by the picture's share, red to green.
      const double t = double(f - 1) / std::max(1, frames - 1);
      k.rect(-len / 2.0, -1.5, len / 2.0, 1.5, Ink{9, 6});
      const Ink fillc = t < 0.34 ? kRed : t < 0.67 ? kYellow : kGreen;
      if (f > 1) k.rect(-len / 2.0, -1.5, -len / 2.0 + len * t, 1.5, fillc);
    });
    return;
  }
  x_pictures(out, base, frames, 48, 48, [&](int f, Sketch& k) {
    if (leaf == "ramecky") {  // unit frames: active and others, small and large
      const double r = f <= 2 ? 8 : 12;
      draw_sym(Glyph{k, 0, 0, r}, Sym::brackets, f % 2 ? kMain : Ink{1, 11}, f);
    } else if (leaf == "partner") {
      k.line({-3, -3}, {3, 3}, 1.6, kYellow), k.line({-3, 3}, {3, -3}, 1.6, kYellow);
    } else if (leaf == "b-enter") {  // entrance marker turned to the hex direction
      k.ring({0, 0}, 7, 9, kMain, 0.62);
      const double a = hex_yaw(f - 1);
      const double dx = std::sin(a), dy = -std::cos(a) * 0.62;
      k.poly({{dx * 6, dy * 6}, {-dy * 4 - dx * 2, dx * 4 - dy * 2}, {dy * 4 - dx * 2, -dx * 4 - dy * 2}}, kGreen);
    } else {  // b-dummy: a plain building
      house(Glyph{k, 0, -6, 12}, kMain, Ink{1, 12});
    }
  });
}

// Animated marks in A pictures: the click marks that run to the clicked hex
// (a hex ring closing in, green, red or yellow), the speech bubble, the
// floating letters and the waypoint flag.
void anim_mark_set(Output& out, const std::string& base, int frames) {
  const std::string leaf = base.substr(base.rfind('\\') + 1);
  const world::tpal pal = make_palette(ramps_from("logo_ramp"));
  SetOut s;
  s.gm.typ = 'A', s.pal = pal, s.with_pal = false;
  for (int f = 1; f <= frames; ++f) {
    Canvas c(32, 32, 16, 20);
    Sketch k(32, 32, 16, 20);
    const double t = double(f - 1) / std::max(1, frames - 1);
    if (leaf.rfind("kliknahex_", 0) == 0) {
      const char col = leaf.back();
      const Ink ink = col == 'g' ? kGreen : col == 'r' ? kRed : kYellow;
      const double r = 13 - 9 * t;
      std::vector<P> outer, inner;
      for (int q = 0; q < 6; ++q) {
        const double a = q * kPi / 3;
        outer.push_back({r * std::cos(a), r * std::sin(a) * 0.62});
        inner.push_back({(r - 2) * std::cos(a), (r - 2) * std::sin(a) * 0.62});
      }
      for (int q = 0; q < 6; ++q) k.line(outer[std::size_t(q)], outer[std::size_t((q + 1) % 6)], 2.0, ink);
      k.disc({0, 0}, 1.5 + 1.5 * t, ink, 0.62);
    } else if (leaf == "talk") {
      k.poly({{-9, -16}, {9, -16}, {11, -13}, {11, -6}, {9, -3}, {-1, -3}, {-6, 1}, {-5, -3}, {-9, -3}, {-11, -6},
              {-11, -13}},
             kMain);
      for (int q = 0; q < 3; ++q) k.disc({-5.0 + 5 * q, -9.5}, 1.3, q < f ? kDark : kGrey);
    } else if (leaf == "textiky") {  // the letters L, D, R, s, c, a
      const Glyph g{k, 0, -8, 6};
      switch (f) {
        case 1: g.line(-0.5, -1, -0.5, 1, 0.45, kYellow), g.line(-0.5, 1, 0.6, 1, 0.45, kYellow); break;
        case 2:
          g.line(-0.6, -1, -0.6, 1, 0.45, kYellow);
          g.ring(-0.6, 0, 0.78, 1.2, kYellow, 1, -kPi / 2, kPi / 2);
          break;
        case 3:
          g.line(-0.6, -1, -0.6, 1, 0.45, kYellow);
          g.ring(-0.6, -0.45, 0.35, 0.75, kYellow, 1, -kPi / 2, kPi / 2);
          g.line(-0.3, 0.1, 0.6, 1, 0.45, kYellow);
          break;
        case 4:
          g.ring(0, -0.25, 0.3, 0.62, kYellow, 1, kPi / 2, kPi * 2);
          g.ring(0, 0.5, 0.3, 0.62, kYellow, 1, -kPi / 2, kPi);
          break;
        case 5: g.ring(0.1, 0.35, 0.5, 0.9, kYellow, 1, kPi / 4, kPi * 7 / 4); break;
        default:
          g.ring(-0.1, 0.45, 0.45, 0.8, kYellow, 1, 0, kPi * 2);
          g.line(0.4, -0.1, 0.4, 1, 0.45, kYellow);
          break;
      }
    } else {  // vlajka: the waypoint flag, waving
      draw_sym(Glyph{k, 2, -8, 8}, Sym::flag, kRed, f);
    }
    k.paint(c, true);
    s.gm.frames.push_back(frame_of(c, 'A', {}, &pal));
  }
  put_set(out, base, s);
}

// Map symbols: A pictures of 22 x 22, one each.
void logo_set(Output& out, const std::string& name) {
  static const std::pair<const char*, Sym> kLogos[] = {
      {"vev", Sym::crystal},      {"ropa", Sym::oil},          {"lab", Sym::flask},    {"mech", Sym::wrench},
      {"mina", Sym::mine},        {"mina_remote", Sym::mine},  {"exten", Sym::plus},   {"teleportexit", Sym::portal_out},
      {"teleport", Sym::portal_in}, {"benzin", Sym::jerrycan}, {"auto", Sym::car},     {"remote", Sym::antenna},
      {"weapon", Sym::gun},       {"ape", Sym::ape},           {"biodetect", Sym::leaf}, {"vevdetect", Sym::crystal}};
  const world::tpal pal = make_palette(ramps_from("logo_ramp"));
  SetOut s;
  s.gm.typ = 'A', s.pal = pal, s.with_pal = false;
  Canvas c(22, 22, 11, 11);
  Sketch k(22, 22, 11, 11);
  const Glyph g{k, 0, 0, 9};
  if (name.rfind("power_", 0) == 0) {  // power levels 1..4: the bolt and as many bars
    const int level = name.back() - '0';
    draw_sym(Glyph{k, -3, 0, 8}, Sym::bolt, kYellow, 0);
    for (int q = 0; q <= level; ++q) k.rect(4, 7 - 4 * q, 9, 9 - 4 * q, level == 3 && q == 3 ? kRed : kGreen);
  } else if (name.rfind("area_", 0) == 0) {  // area marks: a diamond of the area's colour
    const Ink cols[5] = {kRed, kBlue, kGreen, kYellow, kPurple};
    k.poly({{0, -7}, {9, 0}, {0, 7}, {-9, 0}}, cols[(name.back() - '0') % 5]);
    k.poly({{0, -3}, {4, 0}, {0, 3}, {-4, 0}}, kWhite);
  } else {
    Sym sym = Sym::none;
    for (const auto& [n, sy] : kLogos)
      if (name == n) sym = sy;
    if (sym == Sym::none) throw std::runtime_error("misc\\loga\\logo_" + name + ": no symbol for this logo");
    if (name == "vevdetect") {
      draw_sym(Glyph{k, -2, 2, 7}, Sym::crystal, kCyan, 0);
      draw_sym(Glyph{k, 3, -3, 7}, Sym::radar, kGreen, 0);
    } else if (name == "biodetect") {
      draw_sym(Glyph{k, -1, 1, 8}, Sym::leaf, kGreen, 0);
      draw_sym(Glyph{k, 4, -4, 6}, Sym::radar, kMain, 0);
    } else {
      draw_sym(g, sym, name.rfind("mina", 0) == 0 ? Ink{9, 12} : kMain, 0);
      if (name == "mina_remote") draw_sym(Glyph{k, 5, -5, 5}, Sym::antenna, kMain, 0);
    }
  }
  k.paint(c, true);
  s.gm.frames.push_back(frame_of(c, 'A', {}, &pal));
  put_set(out, "misc\\loga\\logo_" + name, s);
}

}  // namespace picgen
