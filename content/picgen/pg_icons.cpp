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
#include "world/pgameuidef.h"

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Samples per pixel side, so a pixel has kSub * kSub = 16 of them. The coverage tests in paint()
// are written against this product rather than the number 16, so they keep their proportions if it
// changes, while memory and drawing time grow with its square.
constexpr int kSub = 4;

// The ramp counts from 1 and the shade is a step within that ramp. The shade is a middle value,
// not the final colour: index_of() moves it up or down by the position in the picture, so one ink
// gives several palette indices across a shape.
struct Ink {
  int ramp = 1;
  int shade = 18;
};
// Ramps of the mark and logo palettes (kinds.txt, mark_ramp and logo_ramp).
constexpr Ink kMain{1, 19}, kDark{9, 14}, kRed{3, 18}, kGreen{2, 18}, kBlue{4, 18}, kYellow{5, 20}, kCyan{6, 20},
    kPurple{7, 18}, kGrey{8, 13}, kWhite{8, 23}, kBrown{10, 14};

// A point or offset. Sketch takes it in pixels from the drawing point, Glyph in units of its
// half-size, and both have y growing downward.
struct P {
  double x, y;
};

// The sample grid a picture is drawn on before it becomes pixels. Shapes write palette indices
// straight into the samples, so a later shape replaces an earlier one where they overlap, and the
// order of the calls is part of each drawing. After the last shape, paint() turns the grid into
// canvas pixels once.
class Sketch {
 public:
  // The drawing point (ox, oy) is the pixel that shape coordinates count from, so a 48 x 48 sketch
  // with origin 24, 24 covers -24 to 24 on both axes. Samples start at 0, which paint() reads as
  // uncovered; index_of() therefore has to keep away from 0.
  Sketch(int w, int h, int ox, int oy) : w_(w), h_(h), ox_(ox), oy_(oy), sub_(std::size_t(w * h * kSub * kSub), 0) {}

  // Shapes in pixels from the drawing point, y down.
  void poly(const std::vector<P>& pts, Ink ink) {
    // Even-odd test: a ray from the sample crosses the edges, and each crossing flips the answer.
    // The corner list closes itself, since j starts at the last corner. Where an outline overlaps
    // itself, the doubly enclosed part comes out as a hole.
    fill(ink, bbox(pts), [&](double x, double y) {
      bool in = false;
      // The two y comparisons must differ for an edge to count. That skips horizontal edges, which
      // keeps the division below from dividing by zero, and counts a corner shared by two edges
      // once when the outline passes through it.
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if ((pts[i].y > y) != (pts[j].y > y) &&
            x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
          in = !in;
      return in;
    });
  }
  void line(P a, P b, double width, Ink ink) {
    const double r = width / 2;
    // The box is widened by half the line width on every side, otherwise fill() would cut off the
    // round ends before the distance test sees them.
    fill(ink, {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r},
         [&](double x, double y) {
           const double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
           // t is the place on the segment nearest to the sample, held to 0..1 so that samples
           // beyond an end are measured from that end. This gives round caps. When both ends
           // coincide, l2 is 0 and t stays 0, so the line becomes a disc about a.
           const double t = l2 > 0 ? std::clamp(((x - a.x) * vx + (y - a.y) * vy) / l2, 0.0, 1.0) : 0;
           const double dx = x - a.x - t * vx, dy = y - a.y - t * vy;
           return dx * dx + dy * dy <= r * r;
         });
  }
  // Joins neighbouring points with separate lines whose round caps overlap at the joints, so bends
  // show no notch. The path stays open, and fewer than two points draw nothing.
  void path(const std::vector<P>& pts, double width, Ink ink) {
    for (std::size_t i = 1; i < pts.size(); ++i) line(pts[i - 1], pts[i], width, ink);
  }
  // Part of an elliptical band between radii r0 and r1, from angle a0 to a1. Squash scales the
  // height and must not be 0. Because y points down, angles grow clockwise on the screen: 0 is
  // right, kPi / 2 is down, -kPi / 2 is up. With r0 = 0 it becomes a disc or a sector.
  void ring(P c, double r0, double r1, Ink ink, double squash = 1.0, double a0 = 0, double a1 = 2 * kPi) {
    fill(ink, {c.x - r1, c.y - r1 * squash, c.x + r1, c.y + r1 * squash}, [&](double x, double y) {
      // The sample's y is stretched back before the distance and the angle are taken, so both
      // refer to the unsquashed circle. The band therefore gets thinner at the top and bottom when
      // squash is below 1.
      const double dx = x - c.x, dy = (y - c.y) / squash, d = std::sqrt(dx * dx + dy * dy);
      if (d < r0 || d > r1) return false;
      double a = std::atan2(dy, dx);
      // atan2 answers in -kPi..kPi, so angles before a0 are moved up one turn to be compared with
      // a1. For the arc -kPi * 0.25 to kPi * 1.25, a sample straight above has -kPi * 0.5, becomes
      // kPi * 1.5 and falls outside: the gap points up.
      if (a < a0) a += 2 * kPi;
      return a <= a1;
    });
  }
  void disc(P c, double r, Ink ink, double squash = 1.0) { ring(c, 0, r, ink, squash); }
  void rect(double x0, double y0, double x1, double y1, Ink ink) { poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, ink); }

  // Into the canvas: X pictures keep half-covered pixels, A pictures take
  // the coverage as opacity.  Then a dark outline of one pixel.
  void paint(Canvas& c, bool alpha) const {
    // Walks the sketch's own size but writes through the canvas width, so the canvas must be at
    // least as large as the sketch. The callers give both the same size and drawing point. Pixels
    // with too little coverage keep what the canvas held.
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // A pixel takes the index that most of its covered samples share, since palette indices
        // cannot be averaged. The vote is by exact index, so two shades of one ramp compete with
        // each other. On a tie the first one met wins, reading samples row by row from the upper
        // left, because the comparison below is strict.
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
        // With 16 samples, an A picture keeps a pixel from 2 covered samples on and an X picture
        // from 8 on. The lower limit lets thin strokes survive as faint pixels where opacity can
        // express them.
        if (alpha ? n * 8 >= kSub * kSub : n * 2 >= kSub * kSub) {
          c.index[i] = best;
          // In A pictures the height carries the opacity in eighths, rounded: 2 samples give (16 +
          // 8) / 16 = 1, 8 give 4 and 16 give 8. X pictures store 8 for each kept pixel.
          c.height[i] = std::uint8_t(alpha ? std::clamp((n * 8 + kSub * kSub / 2) / (kSub * kSub), 1, 8) : 8);
        }
      }
    // Outline pixels are gathered here first and written after the scan. Writing them at once
    // would change the very indices the scan reads from its neighbours.
    std::vector<std::uint8_t> edge(c.index.size(), 0);
    // The outline is the dark ink at its unshifted shade, one index for the whole picture, which
    // the neighbour test below can compare with.
    const std::uint8_t outline = index_of(kDark, 0, 0);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // Empty pixels alone can become outline, so the glyph keeps its shape and the outline
        // grows outward. All eight neighbours count, which closes the outline at diagonal steps.
        // Glyph pixels that already have the outline's own index raise no further outline around
        // them, and neighbours beyond the canvas are skipped.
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
    // In A pictures the outline gets height 6 of 8, a little see-through, and in X pictures the
    // full 8. A glyph that touches the canvas edge has no outline on that side, so drawings need
    // about a pixel of margin.
    for (std::size_t i = 0; i < edge.size(); ++i)
      if (edge[i]) c.index[i] = outline, c.height[i] = alpha ? 6 : 8;
  }

 private:
  struct Box {
    double x0, y0, x1, y1;
  };
  // Starts with the box inside out, so the first point sets all four sides.
  static Box bbox(const std::vector<P>& pts) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const P& p : pts) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
  }
  // Sample k of pixel (x, y), with k running 0..15 row by row: k = 6 is row 1, column 2 of the
  // pixel. The arithmetic has to match the row layout that fill() writes. There is no bounds
  // check, so x and y must lie inside the sketch.
  std::uint8_t at(int x, int y, int k) const {
    return sub_[std::size_t((y * kSub + k / kSub) * w_ * kSub + x * kSub + k % kSub)];
  }
  // Shade brightening toward the upper left over the picture, in steps.
  std::uint8_t index_of(Ink ink, double x, double y) const {
    // Position is measured from the drawing point and not from the shape, so the light runs across
    // the whole picture. At (-12, -12) the shade rises by 4, at (12, 12) it falls by 4, and near
    // the diagonal through the drawing point it stays as given. The lower limit of 4 keeps the
    // darkest steps of a ramp out of the pictures.
    const int shade = std::clamp(ink.shade + int(std::lround(-(x + y) / 6.0)), 4, kRampLen - 1);
    // Ramps lie one after another in the palette, starting at index 1, because 0 means empty both
    // in the samples and on the canvas. Ramp 1 with shade 19 gives 20, and ramp 2 with the same
    // shade gives kRampLen + 20. button_pictogram() undoes this same formula, so the two must
    // change together.
    return std::uint8_t(kRampLen * (ink.ramp - 1) + 1 + shade);
  }
  // Common ground of all shapes: asks the predicate about each sample in the box and colours those
  // inside. The box just saves time, but it must enclose the shape, as nothing outside it is
  // tested.
  template <typename In>
  void fill(Ink ink, Box b, In&& inside) {
    // The box goes from pixels about the drawing point to sample numbers and is cut to the grid.
    // Shapes may therefore reach beyond the picture and are clipped there, not written outside the
    // buffer.
    const int sx0 = std::max(0, int(std::floor((b.x0 + ox_) * kSub))), sx1 = std::min(w_ * kSub - 1, int(std::ceil((b.x1 + ox_) * kSub)));
    const int sy0 = std::max(0, int(std::floor((b.y0 + oy_) * kSub))), sy1 = std::min(h_ * kSub - 1, int(std::ceil((b.y1 + oy_) * kSub)));
    for (int sy = sy0; sy <= sy1; ++sy)
      for (int sx = sx0; sx <= sx1; ++sx) {
        // Samples are tested at their centres: with ox = 24, column 0 stands for x = 0.125 - 24 =
        // -23.875.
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
  // Takes a braced list only. Drawings that compute their corners map them with at() and call the
  // sketch's poly() directly, as ngon() and the blast symbol do.
  void poly(std::initializer_list<P> l, Ink i) const { k.poly(pts(l), i); }
  void line(double x0, double y0, double x1, double y1, double w, Ink i) const { k.line(at(x0, y0), at(x1, y1), w * s, i); }
  void disc(double x, double y, double r, Ink i, double squash = 1) const { k.disc(at(x, y), r * s, i, squash); }
  void ring(double x, double y, double r0, double r1, Ink i, double squash = 1, double a0 = 0, double a1 = 2 * kPi) const {
    k.ring(at(x, y), r0 * s, r1 * s, i, squash, a0, a1);
  }
  void rect(double x0, double y0, double x1, double y1, Ink i) const { k.rect(cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, i); }
  // A regular polygon of n corners, radius r, the first corner at angle a0.
  void ngon(double x, double y, int n, double r, double a0, Ink i, double squash = 1) const {
    std::vector<P> v;
    for (int q = 0; q < n; ++q) {
      const double a = a0 + q * 2 * kPi / n;
      v.push_back(at(x + r * std::cos(a), y + r * std::sin(a) * squash));
    }
    k.poly(v, i);
  }
  // The same glyph drawn smaller about a point of this one.
  Glyph sub(double x, double y, double scale) const { return {k, cx + x * s, cy + y * s, s * scale}; }
};

// The cases are spread over five drawing functions that hand unknown symbols on to the next. A new
// symbol needs a case in one of them; without it the call runs through to draw_device_sym(), which
// draws nothing and reports no error.
enum class Sym {
  none, arrow, crosshair, move, heal, wrench, hand, hammer, mine, lasso, fuel, door, bio, paw, loop, push, collect,
  no_entry, portal_out, portal_in, follow, crystal_x, camera, brackets, house, car, person, crate, clock, crystal,
  oil, flask, bolt, plus, jerrycan, antenna, gun, ape, leaf, radar, flag, load, unload, truck, bars,
  // The command buttons' own symbols.
  stop, shield, moon, sun, walk, crawl, grenade, bomb, gear, chain, chain_broken, eye, eye_off, skull, peace,
  question, sabre, back, undo, redo, chevrons, pause, play, cancel, exit, up, talk, ground_target, spread,
  depot, workshop, armoury, lab, tower, gate, solar, plant, derrick, minehead, sandbags, bunker, turret,
  behemoth, spiral, chip, laser, flame, cannon, rocket, mortar, blast, orb, shovel, person_f
};

void arrow(const Glyph& g, Ink ink) {
  // Tip at the glyph's upper left corner (-1, -1).
  g.poly({{-1, -1}, {-1, 0.55}, {-0.6, 0.2}, {-0.3, 0.95}, {-0.05, 0.85}, {-0.35, 0.1}, {0.2, 0.1}}, ink);
}

// The wall comes first, then the roof over its top edge, then the door over the wall. The roof is
// wider than the wall so that it overhangs on both sides.
void house(const Glyph& g, Ink wall, Ink roof) {
  g.rect(-0.7, -0.1, 0.7, 0.9, wall);
  g.poly({{-0.95, 0}, {0, -0.85}, {0.95, 0}}, roof);
  g.rect(-0.2, 0.35, 0.2, 0.9, kDark);
}

// Declared ahead because the calls go round: draw_sym() hands on down the chain, and composite
// symbols further down call draw_sym() again for their parts. The frame stops at
// draw_object_sym(), so symbols after it cannot be animated without widening their signatures.
void draw_object_sym(const Glyph& g, Sym s, Ink ink, int frame);
void draw_button_sym(const Glyph& g, Sym s, Ink ink);
void draw_building_sym(const Glyph& g, Sym s, Ink ink);
void draw_device_sym(const Glyph& g, Sym s, Ink ink);

// Entry point for every symbol. The ink colours a symbol's main part; many parts have fixed inks,
// and some symbols, such as the crystal, do not use the given ink at all. The frame matters to the
// few animated ones, the others ignore it.
void draw_sym(const Glyph& g, Sym s, Ink ink, int frame) {
  switch (s) {
    case Sym::none: break;
    case Sym::arrow: arrow(g, ink); break;
    case Sym::crosshair:
      g.ring(0, 0, 0.55, 0.72, ink);
      // Four spokes at right angles from 0.3 out to 1.0. They cross the ring but stop short of the
      // middle, which leaves room for the red dot.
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
      // The arc leaves out the quarter around straight up, which makes the open jaw of the wrench.
      g.ring(0.45, -0.45, 0.18, 0.48, ink, 1, -kPi * 0.25, kPi * 1.25);
      g.disc(-0.6, 0.6, 0.2, ink);
      break;
    case Sym::hand:
      g.rect(-0.45, -0.1, 0.5, 0.85, ink);
      // Four fingers 0.26 apart. The outer two end 0.2 lower than the middle ones, at -0.65
      // against -0.85.
      for (int f = 0; f < 4; ++f) g.line(-0.34 + f * 0.26, -0.1, -0.34 + f * 0.26, -0.85 + (f == 0 || f == 3 ? 0.2 : 0), 0.2, ink);
      g.line(0.5, 0.35, 0.85, -0.05, 0.22, ink);
      break;
    case Sym::hammer:
      g.line(-0.6, 0.8, 0.3, -0.2, 0.2, kBrown);
      g.poly({{-0.05, -0.55}, {0.45, -1.0}, {0.95, -0.45}, {0.5, 0}}, ink);
      break;
    case Sym::mine:
      // The spokes start at the centre and the disc drawn next covers their inner part, leaving
      // eight short horns.
      for (int q = 0; q < 8; ++q) {
        const double a = q * kPi / 4;
        g.line(0, 0, std::cos(a) * 0.9, std::sin(a) * 0.9, 0.14, kGrey);
      }
      g.disc(0, 0, 0.6, ink);
      g.disc(-0.15, -0.15, 0.18, kRed);
      break;
    case Sym::lasso:
      g.ring(0.15, -0.3, 0.45, 0.62, ink, 0.7);
      // The sketch's path() takes pixels and does no scaling, so both the points and the width are
      // converted here by hand.
      g.k.path(g.pts({{-0.3, -0.1}, {-0.55, 0.4}, {-0.3, 0.9}}), 0.16 * g.s, ink);
      break;
    case Sym::fuel:
      g.poly({{0, -1}, {0.55, 0.15}, {0.45, 0.6}, {0, 0.85}, {-0.45, 0.6}, {-0.55, 0.15}}, kYellow);
      // Angles 0 to kPi are the lower half with y down, so the ink cups the drop from below.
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
      // The arc runs from -0.9 to 0.6 of kPi and leaves a gap at the lower left. The arrow head
      // fills this gap, so angles and triangle must be moved together.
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
      // Draws the whole crystal first and crosses it out on top, so the two symbols stay alike
      // when the crystal is changed.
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
        // Bit 0 of q picks left or right, bit 1 top or bottom: q = 1 is the upper right corner.
        // Each arm runs from its corner to 0.55, so the sides stay open in the middle.
        const double sx = q % 2 ? 1 : -1, sy = q / 2 ? 1 : -1;
        g.line(sx, sy, sx * 0.55, sy, 0.14, ink);
        g.line(sx, sy, sx, sy * 0.55, 0.14, ink);
      }
      break;
    default: draw_object_sym(g, s, ink, frame); break;
  }
}

// Objects, materials and gauges.
void draw_object_sym(const Glyph& g, Sym s, Ink ink, int frame) {
  switch (s) {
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
      // An eighth of a turn for each frame, starting from straight up at 0: frame 2 points right
      // and frame 8 is up again. Eight frames numbered from 1 thus make one full turn without a
      // jump. The short hand below stands still.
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
      // Two arcs over the tip, with radii from 0.3 and from 0.6, cut to the upper side by the
      // negative angles.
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
      // The two middle corners move against each other with the sine of the frame in radians,
      // while the pole side and the tip stay fixed. At frame 1 the sine is about 0.84, so the
      // upper one drops to about -0.72 and the lower one rises to about -0.48.
      g.poly({{-0.5, -0.95}, {0.3, -0.8 + 0.1 * std::sin(frame)}, {0.85, -0.6}, {0.3, -0.4 - 0.1 * std::sin(frame)}, {-0.5, -0.25}}, ink);
      break;
    case Sym::load:
    case Sym::unload:
      g.rect(-0.6, 0.0, 0.6, 0.9, kBrown);
      // Both share the box and differ in the arrow: for load its tip points down at the box, for
      // unload it points up and away.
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
    default: draw_button_sym(g, s, ink); break;
  }
}

// ---- Command button symbols --------------------------------------------------------

void draw_button_sym(const Glyph& g, Sym s, Ink ink) {
  switch (s) {
    case Sym::stop:
      g.ngon(0, 0, 8, 0.95, kPi / 8, kRed);
      g.rect(-0.55, -0.16, 0.55, 0.16, kWhite);
      break;
    case Sym::shield:
      g.poly({{-0.75, -0.85}, {0.75, -0.85}, {0.75, 0.05}, {0, 0.95}, {-0.75, 0.05}}, ink);
      // The right half is painted over the full shield, so its corners must repeat those of the
      // shape below or the edge would show.
      g.poly({{0, -0.85}, {0.75, -0.85}, {0.75, 0.05}, {0, 0.95}}, kBlue);
      break;
    case Sym::moon:
      // The arc covers the left side and stays open to the right, where the two small stars are
      // placed.
      g.ring(0, 0, 0.45, 0.88, kYellow, 1, kPi * 0.4, kPi * 1.6);
      g.disc(0.55, -0.55, 0.12, kWhite), g.disc(0.75, 0.1, 0.09, kWhite);
      break;
    case Sym::sun:
      for (int q = 0; q < 8; ++q) {
        const double a = q * kPi / 4;
        g.line(std::cos(a) * 0.62, std::sin(a) * 0.62, std::cos(a) * 0.95, std::sin(a) * 0.95, 0.16, kYellow);
      }
      g.disc(0, 0, 0.48, kYellow);
      break;
    case Sym::walk:
      g.disc(0.12, -0.75, 0.22, ink);
      g.line(0.05, -0.45, -0.05, 0.15, 0.32, ink);
      g.line(-0.05, 0.15, -0.5, 0.9, 0.22, ink), g.line(-0.05, 0.15, 0.45, 0.88, 0.22, ink);
      g.line(0.02, -0.38, -0.5, 0.0, 0.18, ink), g.line(0.02, -0.38, 0.5, -0.05, 0.18, ink);
      break;
    case Sym::crawl:
      g.line(-1, 0.85, 1, 0.85, 0.1, kBrown);
      g.disc(0.72, 0.2, 0.22, ink);
      g.line(0.45, 0.42, -0.5, 0.5, 0.3, ink);
      g.line(-0.5, 0.5, -0.95, 0.7, 0.2, ink), g.line(0.4, 0.45, 0.85, 0.72, 0.16, ink);
      break;
    case Sym::grenade:
      g.disc(0, 0.25, 0.62, Ink{2, 11});
      g.line(-0.45, 0.25, 0.45, 0.25, 0.08, Ink{2, 6});
      g.rect(-0.22, -0.62, 0.22, -0.3, kGrey);
      g.line(0.15, -0.55, 0.6, -0.15, 0.14, kGrey);
      g.ring(-0.4, -0.6, 0.1, 0.22, kGrey);
      break;
    case Sym::bomb:
      g.disc(-0.1, 0.2, 0.66, Ink{8, 8});
      g.disc(-0.35, -0.05, 0.16, Ink{8, 16});
      g.line(0.3, -0.3, 0.6, -0.72, 0.14, kBrown);
      g.disc(0.68, -0.82, 0.18, kYellow);
      break;
    case Sym::gear:
      for (int q = 0; q < 8; ++q) {
        const double a = q * kPi / 4;
        g.line(std::cos(a) * 0.5, std::sin(a) * 0.5, std::cos(a) * 0.9, std::sin(a) * 0.9, 0.3, ink);
      }
      g.ring(0, 0, 0.25, 0.65, ink);
      break;
    case Sym::chain:
    case Sym::chain_broken: {
      // The links reach 0.42 from their centres. At distance 0.36 they overlap in the middle; at
      // 0.55 a gap of 0.26 opens between them for the red crack.
      const double d = s == Sym::chain ? 0.36 : 0.55;
      g.ring(-d, 0, 0.2, 0.42, ink, 0.65), g.ring(d, 0, 0.2, 0.42, ink, 0.65);
      if (s == Sym::chain_broken) g.k.path(g.pts({{0, -0.8}, {-0.12, -0.3}, {0.12, 0.1}, {0, 0.7}}), 0.14 * g.s, kRed);
      break;
    }
    case Sym::eye:
    case Sym::eye_off:
      g.disc(0, 0, 0.92, kWhite, 0.55);
      g.disc(0, 0, 0.4, kBlue);
      g.disc(0, 0, 0.17, kDark);
      if (s == Sym::eye_off) g.line(-0.85, 0.75, 0.85, -0.75, 0.2, kRed);
      break;
    case Sym::skull:
      g.disc(0, -0.15, 0.75, kWhite);
      g.rect(-0.4, 0.35, 0.4, 0.85, kWhite);
      g.disc(-0.3, -0.12, 0.19, kDark), g.disc(0.3, -0.12, 0.19, kDark);
      for (int q = -1; q <= 1; ++q) g.line(q * 0.2, 0.5, q * 0.2, 0.85, 0.07, kDark);
      break;
    case Sym::peace:
      g.ring(0, 0, 0.7, 0.92, kGreen);
      g.line(0, -0.75, 0, 0.75, 0.16, kGreen);
      g.line(0, 0.05, -0.52, 0.55, 0.16, kGreen), g.line(0, 0.05, 0.52, 0.55, 0.16, kGreen);
      break;
    case Sym::question:
      g.ring(0, -0.35, 0.28, 0.55, ink, 1, -kPi, kPi * 0.5);
      g.line(0, 0.15, 0, 0.42, 0.27, ink);
      g.disc(0, 0.78, 0.16, ink);
      break;
    case Sym::sabre:
      g.k.path(g.pts({{-0.55, 0.55}, {0.2, -0.25}, {0.6, -0.6}, {0.95, -0.95}}), 0.16 * g.s, kWhite);
      g.line(-0.7, 0.35, -0.35, 0.7, 0.16, kYellow);
      g.line(-0.55, 0.55, -0.9, 0.9, 0.22, kBrown);
      break;
    case Sym::back:
      g.poly({{-0.95, 0}, {-0.2, -0.72}, {-0.2, -0.3}, {0.85, -0.3}, {0.85, 0.3}, {-0.2, 0.3}, {-0.2, 0.72}}, ink);
      break;
    case Sym::undo:
    case Sym::redo:
      // Upper half ring for both. The arrow head hangs below its left end for undo and its right
      // end for redo, centred on the middle of the band at radius 0.51.
      g.ring(0, 0.2, 0.38, 0.64, ink, 1, -kPi, 0);
      if (s == Sym::undo)
        g.poly({{-0.95, 0.15}, {-0.08, 0.15}, {-0.51, 0.75}}, ink);
      else
        g.poly({{0.08, 0.15}, {0.95, 0.15}, {0.51, 0.75}}, ink);
      break;
    case Sym::chevrons:
      for (int q = 0; q < 2; ++q) {
        const double x = -0.85 + q * 0.8;
        g.poly({{x, -0.75}, {x + 0.35, -0.75}, {x + 0.8, 0}, {x + 0.35, 0.75}, {x, 0.75}, {x + 0.45, 0}}, ink);
      }
      break;
    case Sym::pause: g.rect(-0.6, -0.75, -0.15, 0.75, ink), g.rect(0.15, -0.75, 0.6, 0.75, ink); break;
    case Sym::play: g.poly({{-0.55, -0.8}, {0.75, 0}, {-0.55, 0.8}}, kGreen); break;
    case Sym::cancel: g.line(-0.7, -0.7, 0.7, 0.7, 0.32, kRed), g.line(-0.7, 0.7, 0.7, -0.7, 0.32, kRed); break;
    case Sym::exit:
      g.rect(-0.85, -0.9, 0.1, 0.9, kBrown);
      g.rect(-0.7, -0.75, -0.05, 0.9, kDark);
      g.poly({{-0.4, -0.15}, {0.4, -0.15}, {0.4, -0.48}, {1.0, 0}, {0.4, 0.48}, {0.4, 0.15}, {-0.4, 0.15}}, ink);
      break;
    case Sym::up:
      g.poly({{0, -0.95}, {0.78, -0.1}, {0.3, -0.1}, {0.3, 0.9}, {-0.3, 0.9}, {-0.3, -0.1}, {-0.78, -0.1}}, kGreen);
      break;
    case Sym::talk:
      g.poly({{-0.9, -0.8}, {0.9, -0.8}, {0.9, 0.35}, {-0.1, 0.35}, {-0.55, 0.85}, {-0.45, 0.35}, {-0.9, 0.35}}, kWhite);
      for (int q = -1; q <= 1; ++q) g.disc(q * 0.45, -0.22, 0.12, kDark);
      break;
    case Sym::ground_target:
      g.disc(0, 0.62, 0.95, kBrown, 0.32);
      // Uses the ordinary crosshair at three quarters of the size, raised by 0.2, so that the
      // brown ground patch drawn before it shows below.
      draw_sym(g.sub(0, -0.2, 0.75), Sym::crosshair, ink, 0);
      break;
    case Sym::spread:
      for (int q = 0; q < 4; ++q) {
        const double a = q * kPi / 2 + kPi / 4, c = std::cos(a), sn = std::sin(a);
        g.line(c * 0.2, sn * 0.2, c * 0.62, sn * 0.62, 0.18, ink);
        // The head's tip lies at 0.98 along the spoke. Its back corners lie at 0.55, moved 0.3 to
        // either side along (-sn, c), the direction at right angles to the spoke.
        g.poly({{c * 0.98, sn * 0.98}, {c * 0.55 - sn * 0.3, sn * 0.55 + c * 0.3}, {c * 0.55 + sn * 0.3, sn * 0.55 - c * 0.3}}, ink);
      }
      break;
    default: draw_building_sym(g, s, ink); break;
  }
}

// Buildings, seen from the front.
void draw_building_sym(const Glyph& g, Sym s, Ink ink) {
  switch (s) {
    case Sym::depot:
      g.rect(-0.9, -0.2, 0.9, 0.85, ink);
      g.poly({{-1, -0.15}, {-0.6, -0.75}, {0.6, -0.75}, {1, -0.15}}, kBrown);
      g.rect(-0.4, 0.2, 0.4, 0.85, kBrown);
      g.line(-0.4, 0.2, 0.4, 0.85, 0.08, Ink{10, 8}), g.line(-0.4, 0.85, 0.4, 0.2, 0.08, Ink{10, 8});
      break;
    case Sym::workshop:
      g.rect(0.5, -0.95, 0.75, -0.2, kGrey);
      g.rect(-0.9, -0.15, 0.9, 0.85, ink);
      // Three saw teeth, each 0.6 wide, from -0.9 to 0.9, upright on the left and sloping to the
      // right. Their lower edge meets the top of the wall at -0.15.
      for (int q = 0; q < 3; ++q) g.poly({{-0.9 + 0.6 * q, -0.15}, {-0.9 + 0.6 * q, -0.65}, {-0.3 + 0.6 * q, -0.15}}, kBlue);
      g.rect(-0.3, 0.3, 0.3, 0.85, kDark);
      break;
    case Sym::armoury:
      g.rect(-0.8, -0.35, 0.8, 0.85, ink);
      for (int q = 0; q < 4; ++q) g.rect(-0.8 + 0.45 * q, -0.7, -0.55 + 0.45 * q, -0.3, ink);
      g.rect(-0.22, 0.3, 0.22, 0.85, kDark);
      g.line(-0.6, 0.0, 0.6, 0.0, 0.12, kRed);
      break;
    case Sym::lab:
      // With an inner radius of 0 and the angles of the upper half, the ring becomes a filled
      // dome. The wall drawn next covers its lower edge.
      g.ring(0, 0.15, 0, 0.62, kCyan, 1, -kPi, 0);
      g.rect(-0.88, 0.12, 0.88, 0.85, ink);
      g.rect(-0.6, 0.35, -0.25, 0.6, kBlue), g.rect(0.25, 0.35, 0.6, 0.6, kBlue);
      break;
    case Sym::tower:
      g.poly({{-0.38, 0.92}, {-0.15, -0.35}, {0.15, -0.35}, {0.38, 0.92}}, ink);
      g.line(0, -0.35, 0, -0.9, 0.12, kGrey);
      g.ring(0, -0.75, 0.3, 0.42, kRed, 1, -kPi * 0.85, -kPi * 0.15);
      g.ring(0, -0.75, 0.55, 0.67, kRed, 1, -kPi * 0.85, -kPi * 0.15);
      break;
    case Sym::gate:
      g.disc(0, 0.2, 0.4, kPurple, 1.65);
      g.rect(-0.85, -0.6, -0.5, 0.92, ink), g.rect(0.5, -0.6, 0.85, 0.92, ink);
      g.rect(-0.95, -0.9, 0.95, -0.58, ink);
      break;
    case Sym::solar:
      draw_sym(g.sub(0.45, -0.5, 0.4), Sym::sun, kYellow, 0);
      g.poly({{-0.95, 0.05}, {0.5, 0.05}, {0.95, 0.75}, {-0.5, 0.75}}, kBlue);
      g.line(-0.22, 0.05, 0.22, 0.75, 0.06, kWhite), g.line(-0.72, 0.4, 0.72, 0.4, 0.06, kWhite);
      break;
    case Sym::plant:
      g.rect(0.45, -0.95, 0.78, 0.5, kGrey);
      g.rect(-0.9, -0.15, 0.55, 0.85, ink);
      g.poly({{-0.9, -0.15}, {-0.5, -0.55}, {0.15, -0.55}, {0.55, -0.15}}, kGrey);
      draw_sym(g.sub(-0.2, 0.35, 0.42), Sym::bolt, kYellow, 0);
      break;
    case Sym::derrick:
      g.line(-0.62, 0.92, 0, -0.95, 0.14, kBrown), g.line(0.62, 0.92, 0, -0.95, 0.14, kBrown);
      g.line(-0.42, 0.35, 0.42, 0.35, 0.12, kBrown), g.line(-0.25, -0.2, 0.25, -0.2, 0.12, kBrown);
      g.line(-0.42, 0.35, 0.25, -0.2, 0.08, kBrown);
      draw_sym(g.sub(0, 0.6, 0.3), Sym::oil, ink, 0);
      break;
    case Sym::minehead:
      g.line(-0.6, 0.5, -0.15, -0.6, 0.14, kGrey), g.line(0.6, 0.5, 0.15, -0.6, 0.14, kGrey);
      g.ring(0, -0.65, 0.12, 0.3, kGrey);
      g.rect(-0.92, 0.35, 0.92, 0.9, ink);
      break;
    case Sym::sandbags:
      // A pile of 3, 2 and 1 bags: each row starts half a spacing (0.31) further right and 0.5
      // higher, so the bags lie over the gaps below.
      for (int r = 0; r < 3; ++r)
        for (int q = 0; q < 3 - r; ++q) g.disc(-0.62 + q * 0.62 + r * 0.31, 0.7 - r * 0.5, 0.34, kBrown, 0.62);
      break;
    case Sym::bunker:
      g.ring(0, 0.5, 0, 0.88, kGrey, 1, -kPi, 0);
      g.rect(-1, 0.48, 1, 0.82, Ink{8, 9});
      g.rect(-0.5, 0.0, 0.5, 0.16, kDark);
      break;
    case Sym::turret:
      g.rect(-0.5, -0.05, 0.5, 0.92, ink);
      g.line(0.1, -0.3, 0.98, -0.58, 0.2, kGrey);
      g.disc(0, -0.2, 0.45, kGrey);
      break;
    case Sym::behemoth:
      // The legs come first so that the body covers their upper ends.
      for (int q = 0; q < 4; ++q) g.line(-0.6 + q * 0.4, 0.1, -0.75 + q * 0.45, 0.92, 0.16, Ink{8, 9});
      g.poly({{-0.9, -0.55}, {0.5, -0.65}, {0.85, -0.3}, {0.75, 0.2}, {-0.9, 0.2}}, kGrey);
      g.line(0.6, -0.35, 1.0, -0.45, 0.16, kGrey);
      g.disc(0.4, -0.3, 0.1, kRed);
      break;
    default: draw_device_sym(g, s, ink); break;
  }
}

// Weapons, devices and the rest.
void draw_device_sym(const Glyph& g, Sym s, Ink ink) {
  switch (s) {
    case Sym::spiral:
      // The outer arc leaves its lower left quarter open and the inner one its upper right
      // quarter. The two opposite gaps give the turning look.
      g.ring(0, 0, 0.68, 0.92, kPurple, 1, -kPi, kPi * 0.5);
      g.ring(0, 0, 0.34, 0.55, kCyan, 1, 0, kPi * 1.5);
      g.disc(0, 0, 0.16, kWhite);
      break;
    case Sym::chip:
      for (int q = -1; q <= 1; ++q) {
        g.line(q * 0.32, -0.92, q * 0.32, 0.92, 0.12, kGrey);
        g.line(-0.92, q * 0.32, 0.92, q * 0.32, 0.12, kGrey);
      }
      g.rect(-0.6, -0.6, 0.6, 0.6, Ink{9, 16});
      g.rect(-0.25, -0.25, 0.25, 0.25, kGreen);
      break;
    case Sym::laser:
      g.line(-0.7, 0.55, 0.8, -0.6, 0.2, kRed);
      // The same line again, thinner and white, makes a bright core with a red edge.
      g.line(-0.7, 0.55, 0.8, -0.6, 0.07, kWhite);
      g.rect(-0.95, 0.45, -0.5, 0.92, kGrey);
      g.disc(0.8, -0.6, 0.22, kYellow);
      break;
    case Sym::flame:
      g.poly({{0, -1}, {0.25, -0.45}, {0.6, -0.6}, {0.68, 0.3}, {0.32, 0.88}, {-0.32, 0.88}, {-0.68, 0.3}, {-0.52, -0.38},
              {-0.22, -0.22}},
             kRed);
      g.poly({{0, -0.3}, {0.35, 0.3}, {0.2, 0.75}, {-0.2, 0.75}, {-0.35, 0.3}}, kYellow);
      break;
    case Sym::cannon:
      g.line(-0.6, 0.2, 0.95, -0.5, 0.3, kGrey);
      g.disc(-0.3, 0.45, 0.42, kBrown);
      g.disc(-0.3, 0.45, 0.13, kDark);
      break;
    case Sym::rocket:
      g.poly({{-0.75, 0.35}, {-0.35, 0.75}, {-0.9, 0.9}}, kYellow);
      g.line(-0.55, 0.55, 0.5, -0.5, 0.38, kWhite);
      g.poly({{0.35, -0.65}, {0.95, -0.95}, {0.65, -0.35}}, kRed);
      g.poly({{-0.6, 0.15}, {-0.25, 0.2}, {-0.2, 0.6}, {-0.15, 0.25}}, kRed);
      break;
    case Sym::mortar:
      g.ring(0.3, 0.3, 0.62, 0.72, kYellow, 1, -kPi, -kPi * 0.15);
      g.line(-0.35, 0.65, 0.0, -0.2, 0.34, kGrey);
      g.rect(-0.8, 0.7, 0.4, 0.9, kGrey);
      break;
    case Sym::blast: {
      std::vector<P> v;
      for (int q = 0; q < 16; ++q) {
        // Sixteen corners, one every 22.5 degrees, at radius 1.0 and 0.5 in turn: a star with
        // eight points. They are already mapped by at(), so the sketch's poly() is called and not
        // the glyph's.
        const double a = q * kPi / 8, r = q % 2 ? 0.5 : 1.0;
        v.push_back(g.at(std::cos(a) * r, std::sin(a) * r));
      }
      g.k.poly(v, kRed);
      g.ngon(0, 0, 8, 0.42, 0, kYellow);
      break;
    }
    case Sym::orb:
      g.disc(0, 0, 0.78, ink);
      g.disc(-0.1, -0.1, 0.5, kCyan);
      g.disc(-0.28, -0.3, 0.14, kWhite);
      break;
    case Sym::shovel:
      g.line(-0.75, -0.85, 0.2, 0.15, 0.16, kBrown);
      g.line(-0.95, -0.7, -0.6, -1.0, 0.14, kBrown);
      g.poly({{0.05, 0.15}, {0.35, -0.15}, {0.95, 0.5}, {0.7, 0.95}}, kGrey);
      break;
    case Sym::person_f:
      // The larger yellow disc lies behind the head, so it shows as a rim around it. Drawn after
      // the head it would cover it.
      g.disc(0, -0.62, 0.34, kYellow);
      g.disc(0, -0.7, 0.25, ink);
      g.poly({{-0.22, -0.42}, {0.22, -0.42}, {0.58, 0.45}, {-0.58, 0.45}}, kRed);
      g.line(-0.18, 0.4, -0.22, 0.95, 0.2, ink), g.line(0.18, 0.4, 0.22, 0.95, 0.2, ink);
      g.line(-0.3, -0.35, -0.6, 0.15, 0.16, ink), g.line(0.3, -0.35, 0.6, 0.15, 0.16, ink);
      break;
    // End of the chain, reached by symbols that have no case in any of the five functions; they
    // leave the sketch as it is.
    default: break;
  }
}

// What a command button shows: its symbol, a smaller one at the lower right
// (what it acts on or with) and up to 15 pips along the top (its level or
// number).
struct Look {
  Sym main = Sym::question;
  Ink ink = kMain;
  Sym badge = Sym::none;
  int pips = 0;
};

// Looks of the research buttons.
Look research_look(int it) {
  using namespace world;
  auto L = [](Sym m, Sym b = Sym::none, int pips = 0) { return Look{m, kMain, b, pips}; };
  // The levels of a research field: its symbol and one to three pips.
  struct Level {
    int first;
    Sym sym;
  };
  // Holds the first constant of each field only. The loop below counts on the second and third
  // level being the next two numbers, so these constants must stay consecutive in their
  // enumeration.
  static const Level kLevels[] = {{IT_LR_Tech1, Sym::gear},  {IT_LR_Weap1, Sym::gun},   {IT_LR_Vev1, Sym::crystal},
                                  {IT_LR_Comp1, Sym::chip},  {IT_LR_Opto1, Sym::eye},   {IT_LR_ST1, Sym::clock},
                                  {IT_LR_Bio1, Sym::leaf}};
  for (const Level& l : kLevels)
    if (it >= l.first && it < l.first + 3) return L(l.sym, Sym::flask, it - l.first + 1);
  switch (it) {
    case IT_LR_First: return L(Sym::flask, Sym::none, 1);
    case IT_LR_Last: return L(Sym::flask, Sym::none, 3);
    case IT_LR_SolPow: return L(Sym::sun, Sym::bolt);
    case IT_LR_SolEng: return L(Sym::sun, Sym::gear);
    case IT_LR_OilPow: return L(Sym::oil, Sym::bolt);
    case IT_LR_OilEng: return L(Sym::oil, Sym::gear);
    case IT_LR_ApeLang: return L(Sym::ape, Sym::talk);
    case IT_LR_ApePsych: return L(Sym::ape, Sym::eye);
    case IT_LR_ApeAgres: return L(Sym::ape, Sym::crosshair);
    case IT_LR_ApeNeural: return L(Sym::ape, Sym::chip);
    case IT_LR_ApeBrain: return L(Sym::ape, Sym::up);
    case IT_LR_StimDrugs: return L(Sym::flask, Sym::heal);
    case IT_LR_Radar: return L(Sym::radar);
    case IT_LR_MatDet: return L(Sym::crate, Sym::radar);
    case IT_LR_BioDet: return L(Sym::leaf, Sym::radar);
    case IT_LR_MatPred: return L(Sym::crate, Sym::eye);
    case IT_LR_LasSight: return L(Sym::laser, Sym::crosshair);
    case IT_LR_Soporific: return L(Sym::moon, Sym::gun);
    case IT_LR_Laser: return L(Sym::laser);
    case IT_LR_LasDouble: return L(Sym::laser, Sym::laser);
    case IT_LR_RemCont: return L(Sym::antenna);
    case IT_LR_RemCharge: return L(Sym::antenna, Sym::bomb);
    case IT_LR_PartInvis: return L(Sym::eye_off, Sym::flask);
    case IT_LR_HidCam: return L(Sym::camera, Sym::flask);
    case IT_LR_VevDet: return L(Sym::crystal, Sym::radar);
    case IT_LR_VevLoc: return L(Sym::crystal, Sym::flag);
    case IT_LR_VevPow: return L(Sym::crystal, Sym::bolt);
    case IT_LR_VevEng: return L(Sym::crystal, Sym::gear);
    case IT_LR_Behemoth: return L(Sym::behemoth, Sym::flask);
    case IT_LR_Artifact: return L(Sym::orb, Sym::flask);
    case IT_LR_VevFiss: return L(Sym::crystal, Sym::blast);
    case IT_LR_VevImpl: return L(Sym::crystal, Sym::loop);
    case IT_LR_VevContam: return L(Sym::crystal, Sym::bio);
    case IT_LR_TauRad: return L(Sym::clock, Sym::bolt);
    case IT_LR_SpacAnom: return L(Sym::spiral, Sym::flask);
    case IT_LR_TauField: return L(Sym::clock, Sym::shield);
    case IT_LR_Lapser: return L(Sym::laser, Sym::clock);
    case IT_LR_LimTeleport: return L(Sym::portal_in);
    case IT_LR_TargTeleport: return L(Sym::portal_in, Sym::crosshair);
    case IT_LR_AI: return L(Sym::chip);
    case IT_LR_AdvAI: return L(Sym::chip, Sym::up);
    case IT_LR_Virus: return L(Sym::chip, Sym::skull);
    case IT_LR_AdvChassis: return L(Sym::car, Sym::up);
    case IT_LR_Flame: return L(Sym::flame);
    case IT_LR_Gatling: return L(Sym::gun, Sym::loop);
    case IT_LR_Gun: return L(Sym::cannon);
    case IT_LR_AdvMet: return L(Sym::shield, Sym::up);
    case IT_LR_Rocket: return L(Sym::rocket);
    case IT_LR_AdvRocket: return L(Sym::rocket, Sym::up);
    case IT_LR_Mortar: return L(Sym::mortar);
    case IT_LR_Explos: return L(Sym::bomb, Sym::flask);
    case IT_LR_SelfDest: return L(Sym::blast, Sym::flask);
    case IT_LR_Bazooka: return L(Sym::rocket, Sym::person);
    default: return L(Sym::flask, Sym::question);
  }
}

// Looks of the professions, laboratory upgrades, factory extensions,
// transports and sub-menus.
Look group_look(int it) {
  using namespace world;
  auto L = [](Sym m, Sym b = Sym::none, int pips = 0) { return Look{m, kMain, b, pips}; };
  switch (it) {
    case IT_CP_Soldier: return L(Sym::person, Sym::gun);
    case IT_CP_Mechanic: return L(Sym::person, Sym::wrench);
    case IT_CP_Scientist: return L(Sym::person, Sym::flask);
    case IT_CP_Engineer: return L(Sym::person, Sym::hammer);
    case IT_CP_AmericanSniper: return L(Sym::person, Sym::crosshair);
    case IT_CP_RussianBazooker: return L(Sym::person, Sym::rocket);
    case IT_CP_ArabianMortarer: return L(Sym::person, Sym::mortar);
    case IT_CP_Kamikaze: return L(Sym::person, Sym::blast);
    case IT_CP_SoldierF: return L(Sym::person_f, Sym::gun);
    case IT_CP_MechanicF: return L(Sym::person_f, Sym::wrench);
    case IT_CP_ScientistF: return L(Sym::person_f, Sym::flask);
    case IT_CP_EngineerF: return L(Sym::person_f, Sym::hammer);
    case IT_LabWeapon: return L(Sym::lab, Sym::gun);
    case IT_LabDodireza: return L(Sym::lab, Sym::crystal);
    case IT_LabComputer: return L(Sym::lab, Sym::chip);
    case IT_LabBio: return L(Sym::lab, Sym::leaf);
    case IT_LabSpace: return L(Sym::lab, Sym::clock);
    case IT_LabOpto: return L(Sym::lab, Sym::eye);
    case IT_FE_Track: return L(Sym::gear, Sym::car);
    case IT_FE_Gun: return L(Sym::gear, Sym::gun);
    case IT_FE_Rocket: return L(Sym::gear, Sym::rocket);
    case IT_FE_NonCombat: return L(Sym::gear, Sym::crate);
    case IT_FE_Radar: return L(Sym::gear, Sym::radar);
    case IT_FE_Dodireza: return L(Sym::gear, Sym::crystal);
    case IT_FE_Radio: return L(Sym::gear, Sym::antenna);
    case IT_FE_Stitching: return L(Sym::gear, Sym::sun);
    case IT_FE_Computer: return L(Sym::gear, Sym::chip);
    case IT_FE_Laser: return L(Sym::gear, Sym::laser);
    case IT_TransportCans: return L(Sym::crate, Sym::truck);
    case IT_TransportOil: return L(Sym::oil, Sym::truck);
    case IT_TransportVev: return L(Sym::crystal, Sym::truck);
    case IT_Transport1: return L(Sym::truck);
    case IT_Transport2: return L(Sym::truck, Sym::none, 2);
    case IT_TransportStop: return L(Sym::truck, Sym::stop);
    case ITG_UpgradeLab1: return L(Sym::lab, Sym::up);
    case ITG_UpgradeLab2: return L(Sym::lab, Sym::up, 2);
    case ITG_OptoResearch1: return L(Sym::eye, Sym::flask);
    case ITG_OptoResearch2: return L(Sym::eye, Sym::flask, 2);
    case ITG_BioResearch1: return L(Sym::leaf, Sym::flask);
    case ITG_BioResearch2: return L(Sym::leaf, Sym::flask, 2);
    case ITG_WeaponResearch1: return L(Sym::gun, Sym::flask);
    case ITG_WeaponResearch2: return L(Sym::gun, Sym::flask, 2);
    case ITG_TimeResearch1: return L(Sym::clock, Sym::flask);
    case ITG_TimeResearch2: return L(Sym::clock, Sym::flask, 2);
    case ITG_CompResearch1: return L(Sym::chip, Sym::flask);
    case ITG_CompResearch2: return L(Sym::chip, Sym::flask, 2);
    case ITG_VevResearch1: return L(Sym::crystal, Sym::flask);
    case ITG_VevResearch2: return L(Sym::crystal, Sym::flask, 2);
    case ITG_Transport: return L(Sym::truck, Sym::person);
    case ITG_VehTransport: return L(Sym::truck, Sym::car);
    case ITG_DepotTransport: return L(Sym::truck, Sym::house);
    case ITG_Infect: return L(Sym::bio, Sym::plus);
    case ITG_Build: return L(Sym::hammer);
    case ITG_VehBuild: return L(Sym::hammer, Sym::car);
    case ITG_BuildResources: return L(Sym::plant);
    case ITG_BuildMine: return L(Sym::minehead);
    case ITG_Build_Fortification: return L(Sym::bunker, Sym::hammer);
    case ITG_FactoryAddExtension: return L(Sym::gear, Sym::plus);
    case ITG_LabBasicResearch: return L(Sym::flask);
    case ITG_ReplaceWeapon: return L(Sym::gun, Sym::undo);
    default: return L(Sym::question, Sym::plus);
  }
}

// Turns an icon number into its look. The number ranges are tested first, in order, and return at
// once, so a case in the switch below for a number inside one of them would have no effect. The
// ranges also rest on the order of the constants in their enumeration.
Look look_of(int it) {
  using namespace world;
  auto L = [](Sym m, Sym b = Sym::none, int pips = 0, Ink ink = kMain) { return Look{m, ink, b, pips}; };
  // Artefacts: an orb in one of five colours, one to three pips.
  if (it >= IT_UseArtefact1 && it <= IT_UseArtefact15) {
    static const Ink kOrbs[5] = {kPurple, kGreen, kRed, kBlue, kYellow};
    // The colour changes fastest and the pips every five: the eighth artefact has n = 7, which
    // gives 7 / 5 + 1 = 2 pips and colour 7 % 5 = 2, red. The fifteenth gives 3 pips and yellow.
    const int n = it - IT_UseArtefact1;
    return L(Sym::orb, Sym::none, n / 5 + 1, kOrbs[n % 5]);
  }
  if (it >= IT_LR_First && it <= IT_LR_Last) return research_look(it);
  if (it >= IT_CP_Soldier && it <= ITG_ReplaceWeapon) return group_look(it);
  switch (it) {
    case IT_IconGroupCancel: return L(Sym::back);
    case IT_IconGroupCancel2: return L(Sym::back, Sym::gun);
    case IT_Move: return L(Sym::move);
    case IT_Stop: return L(Sym::stop);
    case IT_FortStop: return L(Sym::stop, Sym::shield);
    case IT_Attack: return L(Sym::crosshair);
    case IT_AttackGround: return L(Sym::ground_target);
    case IT_AttackPrior: return L(Sym::crosshair, Sym::flag);
    case IT_AttackNo: return L(Sym::crosshair, Sym::no_entry);
    case IT_ExitVehicle: return L(Sym::car, Sym::exit);
    case IT_Free: return L(Sym::spread);
    case IT_Hold: return L(Sym::hand);
    case IT_StandGround: return L(Sym::flag, Sym::none, 0, kRed);
    case IT_SleepOn: return L(Sym::moon);
    case IT_SleepOff: return L(Sym::sun);
    case IT_NormalGrenades: return L(Sym::grenade);
    case IT_SpaceShifting: return L(Sym::spiral);
    case IT_TimeShifting: return L(Sym::clock);
    case IT_Walk: return L(Sym::walk);
    case IT_Crawl: return L(Sym::crawl);
    case IT_PlaceDelayedCharge: return L(Sym::bomb, Sym::clock);
    case IT_PlaceExp: return L(Sym::bomb);
    case IT_FireExp: return L(Sym::bomb, Sym::bolt);
    case IT_RepairVehicle: return L(Sym::car, Sym::wrench);
    case IT_RecycleVehicle: return L(Sym::car, Sym::loop);
    case IT_DismantleBuilding: return L(Sym::house, Sym::cancel);
    case IT_Heal: return L(Sym::heal);
    case IT_Tame: return L(Sym::lasso);
    case IT_TameAr: return L(Sym::paw);
    case IT_Pacifist: return L(Sym::peace);
    case IT_Dumb: return L(Sym::question, Sym::none, 0, kYellow);
    case IT_Harakir: return L(Sym::skull);
    case IT_Berserk: return L(Sym::bolt, Sym::none, 0, kRed);
    case IT_Hack: return L(Sym::chip, Sym::hand);
    case IT_Infect: return L(Sym::bio);
    case IT_Contaminate: return L(Sym::bio, Sym::crystal);
    case IT_PlaceTeleportExit: return L(Sym::portal_out);
    case IT_PlaceTeleportExit2: return L(Sym::portal_out, Sym::plus);
    case IT_RepairBuilding: return L(Sym::house, Sym::wrench);
    case IT_CraneRepairBuilding: return L(Sym::house, Sym::hammer);
    case IT_PlaceSecurityLaser: return L(Sym::laser, Sym::eye);
    case IT_PlaceHiddenCamera: return L(Sym::camera);
    case IT_Destruct: return L(Sym::blast);
    case IT_UpgradeBuilding: return L(Sym::house, Sym::up);
    case IT_UpgradeArmory: return L(Sym::armoury, Sym::up);
    case IT_EverybodyExit: return L(Sym::exit, Sym::none, 3);
    case IT_ExitBuilding: return L(Sym::exit);
    case IT_ConstructVehicle: return L(Sym::car, Sym::gear);
    case IT_SabreOn: return L(Sym::sabre);
    case IT_CarabineOn: return L(Sym::gun);
    case IT_SelfDestruction: return L(Sym::blast, Sym::car);
    case IT_CargoUnload: return L(Sym::unload);
    case IT_CargoUnload2: return L(Sym::unload, Sym::none, 2);
    case IT_PutDown: return L(Sym::load);
    case IT_Speed: return L(Sym::chevrons);
    case IT_SelectionUndo: return L(Sym::undo);
    case IT_SelectionRedo: return L(Sym::redo);
    case IT_B_Depot: return L(Sym::depot);
    case IT_B_WorkShop: return L(Sym::workshop);
    case IT_B_Armoury: return L(Sym::armoury);
    case IT_B_BasicLab: return L(Sym::lab);
    case IT_B_RemoteCT: return L(Sym::tower);
    case IT_B_Teleport: return L(Sym::gate);
    case IT_B_PowerPlantSolar: return L(Sym::solar);
    case IT_B_PowerPlantOil: return L(Sym::plant, Sym::oil);
    case IT_B_PowerPlantDodireza: return L(Sym::plant, Sym::crystal);
    case IT_B_OilDrillingTower: return L(Sym::derrick);
    case IT_B_DodirezaMine: return L(Sym::minehead, Sym::crystal);
    case IT_B_BWorks: return L(Sym::sandbags);
    case IT_B_Bunker: return L(Sym::bunker);
    case IT_B_Turret: return L(Sym::turret);
    case IT_BuildBehemoth: return L(Sym::behemoth);
    case IT_RebuildToBunker: return L(Sym::bunker, Sym::up);
    case IT_RebuildToTurret: return L(Sym::turret, Sym::up);
    case IT_ActionPause: return L(Sym::pause);
    case IT_ActionResume: return L(Sym::play);
    case IT_ActionCancel: return L(Sym::cancel);
    case IT_Link: return L(Sym::chain);
    case IT_Unlink: return L(Sym::chain_broken);
    case IT_CT_Link: return L(Sym::antenna, Sym::chain);
    case IT_CT_Unlink: return L(Sym::antenna, Sym::cancel);
    case IT_MakeInvisible: return L(Sym::eye_off);
    case IT_PlaceWeapon: return L(Sym::gun, Sym::load);
    case IT_PlaceWeapon2: return L(Sym::gun, Sym::load, 2);
    case IT_CancelPlaceWeapon: return L(Sym::gun, Sym::cancel);
    case IT_Patrol: return L(Sym::loop);
    case IT_Patrol2: return L(Sym::loop, Sym::none, 2);
    case IT_LinkToBase: return L(Sym::chain, Sym::house);
    case IT_Bury: return L(Sym::shovel);
    case IT_Maintenance: return L(Sym::gear, Sym::wrench);
    case IT_B_CUSTOM: return L(Sym::house, Sym::question);
    case IT_PROF_CUSTOM: return L(Sym::person, Sym::question);
    case IT_LUA_CUSTOM: return L(Sym::question);
    case IT_RESEARCH_CUSTOM: return L(Sym::flask, Sym::question);
    // A number without an entry gets a question mark in grey, which sets it apart from the
    // question marks chosen on purpose above.
    default: return L(Sym::question, Sym::none, 0, kGrey);
  }
}

// The look in a glyph of half-size s about the centre: the badge on a dark
// disc at the lower right, the pips in rows of five along the top.
void draw_look(const Glyph& g, const Look& l) {
  const bool badged = l.badge != Sym::none, pipped = l.pips > 0;
  // Makes room for what the look has. With a badge the symbol shrinks to 0.82 and moves to the
  // left, and also up if no pips need the top. With pips alone it shrinks to 0.8 and moves down.
  // With neither it fills the glyph.
  const Glyph body = badged ? g.sub(-0.15, pipped ? 0 : -0.15, 0.82) : pipped ? g.sub(0, 0.18, 0.8) : g;
  draw_sym(body, l.main, l.ink, 0);
  if (badged) {
    // The disc hides the part of the main symbol under the badge. It reaches 0.5 + 0.56 = 1.06,
    // slightly beyond the glyph's box, so the caller has to leave some margin around it.
    g.disc(0.5, 0.5, 0.56, kDark);
    draw_sym(g.sub(0.5, 0.5, 0.46), l.badge, kMain, 0);
  }
  // Five to a row, 0.4 apart, with rows 0.3 apart: q = 7 is column 2 of row 1, at (0, -0.58).
  for (int q = 0; q < l.pips; ++q) g.disc(-0.8 + 0.4 * (q % 5), -0.88 + 0.3 * (q / 5), 0.14, kYellow);
}

// ---- Cursors -------------------------------------------------------------------------

struct CursorLook {
  const char* name;
  Sym sym;
  Sym badge = Sym::none;  // what the command acts on, smaller at the lower right
};

// Each command's symbol; names ending in "default" are the arrow with it.
const CursorLook kCursors[] = {
    {"attack", Sym::crosshair},     {"move", Sym::move},        {"heal", Sym::heal},
    {"repairvehicle", Sym::wrench, Sym::car}, {"standby", Sym::hand}, {"build", Sym::hammer},
    {"laymine", Sym::mine},         {"repairbuilding", Sym::wrench, Sym::house}, {"tame", Sym::lasso},
    {"refuel", Sym::fuel},          {"enter", Sym::door},       {"infect", Sym::bio},
    {"tameanimal", Sym::paw},       {"patrol", Sym::loop},      {"pushvehicle", Sym::push},
    {"collect", Sym::collect},      {"move-unpassableterrain", Sym::no_entry},
    {"selecttarget", Sym::crosshair}, {"placeteleportexit", Sym::portal_out},
    {"enterteleport", Sym::portal_in}, {"followunit", Sym::follow}, {"zkazveverovo", Sym::crystal_x},
    {"placehcamera", Sym::camera},  {"select", Sym::brackets},  {"selectbuilding", Sym::house},
    {"selectvehicle", Sym::car},    {"selecthuman", Sym::person}, {"selectmaterial", Sym::crate},
    {"centeronunit", Sym::brackets, Sym::person}, {"load", Sym::load},
    {"unload", Sym::unload},        {"transport", Sym::truck},  {"unpassableterrain", Sym::no_entry},
    {"clock", Sym::clock},
};

// The cast matters because std::tolower is undefined for negative values other than EOF, which a
// plain char can hold for letters outside ASCII.
std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Finds the symbol for a cursor name regardless of case, after taking out the part that asks for
// the arrow: "Attack-Default" becomes "attack". A plain "default" has no hyphen, stays whole and
// matches nothing. An unknown name gives Sym::none, not an error, which leaves the arrow by itself
// when cursor_set() draws one.
CursorLook cursor_look(const std::string& name) {
  std::string n = lower(name);
  for (const char* strip : {"-default", "default-"})
    if (auto p = n.find(strip); p != std::string::npos) n.erase(p, std::string(strip).size());
  for (const CursorLook& c : kCursors)
    if (n == c.name) return c;
  return {"", Sym::none};
}

// Builds one X picture set with the recolourable mark palette and puts it out under the given base
// name. The callback draws one frame and gets its number counted from 1, with the drawing point in
// the middle of the picture.
void x_pictures(Output& out, const std::string& base, int frames, int w, int h,
                const std::function<void(int, Sketch&)>& draw) {
  SetOut s;
  s.gm.typ = 'X', s.pal = make_palette(ramps_from("mark_ramp"));
  for (int f = 1; f <= frames; ++f) {
    // Canvas and sketch are made anew for each frame, so nothing of the last one remains. Both
    // need the same size and drawing point, as paint() copies pixel by pixel.
    Canvas c(w, h, w / 2, h / 2);
    Sketch k(w, h, w / 2, h / 2);
    draw(f, k);
    k.paint(c, false);
    s.gm.frames.push_back(frame_of(c, 'X', {}));
  }
  put_set(out, base, s);
}

}  // namespace

// Draws one cursor. There are three layouts: the clock alone, the arrow with a small symbol beside
// it, and the symbol centred on the hot spot. Cursor number 1 gets the arrow whatever its name is.
void cursor_set(Output& out, int n, const std::string& name) {
  const CursorLook look = cursor_look(name);
  const Sym sym = look.sym;
  const std::string l = lower(name);
  const bool with_arrow = n == 1 || l.find("default") != std::string::npos;
  x_pictures(out, "cursors\\" + name, l == "clock" ? 8 : 1, 48, 48, [&](int f, Sketch& k) {
    // Tested before the arrow, so a clock is drawn without one even when the name or number asks
    // for it. The other symbols drawn here come with a single frame.
    if (sym == Sym::clock) return draw_sym(Glyph{k, 0, 0, 11}, sym, kMain, f);
    if (with_arrow) {
      // The arrow's tip is the hot spot; the command's symbol beside it.
      arrow(Glyph{k, 9, 9, 9}, kMain);
      if (sym != Sym::none) draw_sym(Glyph{k, 14, 17, 6.5}, sym, kMain, f);
      if (look.badge != Sym::none) draw_sym(Glyph{k, 19, 21, 4}, look.badge, kMain, f);
      return;
    }
    // Commands waiting for their target: the symbol over the hot spot,
    // select commands (choosing a target among them) within the selection
    // brackets.
    const bool select = l.rfind("select", 0) == 0;
    if (select) draw_sym(Glyph{k, 0, 0, 12}, Sym::brackets, kMain, f);
    // Inside the brackets of half-size 12 the symbol shrinks to 7.5 to stay clear of them;
    // elsewhere it has 10.
    draw_sym(Glyph{k, 0, 0, select && sym != Sym::brackets ? 7.5 : 10}, sym, kMain, f);
    if (look.badge != Sym::none) draw_sym(Glyph{k, 12, 12, 6}, look.badge, kMain, f);
    // A small dot marks the exact hot spot over the symbol. Select cursors go without it.
    if (!select) k.disc({0, 0}, 1.2, kMain);
  });
}

// Renders a command button's symbol as w * h pixels of four bytes, red, green, blue and opacity,
// row by row from the top. Pixels outside the glyph and its outline stay fully zero. The ramps
// given here take the place of a palette, so the caller decides the colours.
std::vector<std::uint8_t> button_pictogram(int icon, int w, int h, const Ramps& ramps) {
  Canvas c(w, h, w / 2, h / 2);
  Sketch k(w, h, w / 2, h / 2);
  const Look look = look_of(icon);
  // Buttons at least one and a half times as high as wide take the stacked layout: at width 20
  // that begins at height 30. For the others, 2.5 pixels are kept free on the shorter side for the
  // outline and for the badge disc, which reaches past the glyph's box.
  if (h < w * 3 / 2) {
    draw_look(Glyph{k, 0, 0, std::min(w, h) / 2.0 - 2.5}, look);
  } else {
    // A narrow button: the symbol above, the badge below it, the pips
    // between them.
    const double s = w / 2.0 - 1;
    // Without a badge the symbol sits in the middle. With one, a 20 x 40 button has s = 9, the
    // symbol at y = -9 covering -18 to 0, and the badge at y = 9.5 with half-size 7.65, covering
    // about 1.9 to 17.2, so they do not overlap.
    const double y0 = look.badge == Sym::none ? 0 : -h / 4.0 + 1;
    draw_sym(Glyph{k, 0, y0, s}, look.main, look.ink, 0);
    if (look.badge != Sym::none) draw_sym(Glyph{k, 0, h / 4.0 - 0.5, s * 0.85}, look.badge, kMain, 0);
    // Pips here have a fixed size in pixels, four to a row and 3 pixels apart, counted from the
    // upper left corner of the button. They are drawn last and lie over the symbol.
    for (int q = 0; q < look.pips; ++q) k.disc({-w / 2.0 + 2.5 + 3 * (q % 4), -h / 2.0 + 2 + 3 * (q / 4)}, 1.3, kYellow);
  }
  k.paint(c, true);
  std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4, 0);
  for (std::size_t i = 0; i < c.index.size(); ++i) {
    const int idx = c.index[i];
    if (idx == 0) continue;
    // Undoes index_of(): after taking off the 1 that keeps 0 free, the quotient is the ramp,
    // counted from 1, and the remainder the shade. Index 0 has to be skipped before this, as it
    // belongs to no ramp. The clamp keeps the lookup within the ramps.
    const int ramp = std::clamp((idx - 1) / kRampLen + 1, 1, kRamps);
    const std::uint32_t rgb = ramp_shade(ramps[std::size_t(ramp)], (idx - 1) % kRampLen);
    rgba[i * 4] = std::uint8_t(rgb >> 16), rgba[i * 4 + 1] = std::uint8_t(rgb >> 8), rgba[i * 4 + 2] = std::uint8_t(rgb);
    // Height is the opacity in eighths: 8 becomes 255, the outline's 6 becomes 191 and the
    // faintest 1 becomes 31. The colour bytes are not multiplied by it.
    rgba[i * 4 + 3] = std::uint8_t(std::min(255, c.height[i] * 255 / 8));
  }
  return rgba;
}

// Selection marks and the plain building picture (X).
void mark_set(Output& out, const std::string& base, int frames) {
  // The last part of the path chooses the drawing. Without a backslash rfind gives npos, and
  // adding 1 wraps to 0, so the whole name is used.
  const std::string leaf = base.substr(base.rfind('\\') + 1);
  if (leaf.rfind("hp_", 0) == 0 || leaf == "naklad") {
    // Bar length in pixels by kind. A length of 0 means no bar at all and selects the cargo boxes
    // in the callback.
    const int len = leaf == "hp_lidi" ? 16 : leaf == "hp_auta" ? 22 : leaf == "hp_budovy" ? 30 : 0;
    x_pictures(out, base, frames, 40, 16, [&](int f, Sketch& k) {
      if (len == 0) {  // cargo boxes: the four materials, then light and dark of each
        const Ink mats[4] = {kBrown, Ink{9, 8}, kBlue, kGrey};
        Ink ink = mats[(f - 1) % 4];
        // Frames 1..4 have the plain inks, 5..8 are 3 steps lighter and later ones 4 steps darker.
        // Frame 6 is material (6 - 1) % 4 = 1, Ink{9, 8}, with its shade raised to 11. The ink is
        // a copy, so the table keeps its values.
        ink.shade += f > 8 ? -4 : f > 4 ? 3 : 0;
        k.rect(-1.5, -1.5, 1.5, 1.5, ink);
        return;
      }
      // Health bars: filled by the picture's share, red to green.
      const double t = double(f - 1) / std::max(1, frames - 1);
      k.rect(-len / 2.0, -1.5, len / 2.0, 1.5, Ink{9, 6});
      const Ink fillc = t < 0.34 ? kRed : t < 0.67 ? kYellow : kGreen;
      // The first frame shows the dark ground alone. The fill grows from the left end, since its
      // right edge is the left one plus len * t.
      if (f > 1) k.rect(-len / 2.0, -1.5, -len / 2.0 + len * t, 1.5, fillc);
    });
    return;
  }
  x_pictures(out, base, frames, 48, 48, [&](int f, Sketch& k) {
    if (leaf == "ramecky") {  // unit frames: active and others, small and large
      // Frames 1 and 2 are the small pair, later ones the large. Within a pair the odd frame is
      // bright and the even one dimmer, but both use ramp 1, so the side palettes recolour them
      // alike.
      const double r = f <= 2 ? 8 : 12;
      draw_sym(Glyph{k, 0, 0, r}, Sym::brackets, f % 2 ? kMain : Ink{1, 11}, f);
    } else if (leaf == "partner") {
      k.line({-3, -3}, {3, 3}, 1.6, kYellow), k.line({-3, 3}, {3, -3}, 1.6, kYellow);
    } else if (leaf == "b-enter") {  // entrance marker turned to the hex direction
      k.ring({0, 0}, 7, 9, kMain, 0.62);
      // Yaw 0 points up the picture and grows clockwise. The y part is squashed by 0.62 like the
      // ring, so the arrow seems to lie flat on the ground with it.
      const double a = hex_yaw(f - 1);
      const double dx = std::sin(a), dy = -std::cos(a) * 0.62;
      // The tip lies 6 along the direction; the two back corners lie 2 behind the middle and 4 to
      // either side, along (-dy, dx). It stays inside the ring, whose inner radius is 7.
      k.poly({{dx * 6, dy * 6}, {-dy * 4 - dx * 2, dx * 4 - dy * 2}, {dy * 4 - dx * 2, -dx * 4 - dy * 2}}, kGreen);
    } else {  // b-dummy: a plain building
      // Any name not matched above ends here too, without an error.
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
    // The drawing point lies below the middle, with 20 pixels above it and 12 below, because the
    // bubble, the letters and the flag stand above the spot they mark.
    Canvas c(32, 32, 16, 20);
    Sketch k(32, 32, 16, 20);
    const double t = double(f - 1) / std::max(1, frames - 1);
    if (leaf.rfind("kliknahex_", 0) == 0) {
      // The last letter of the name gives the colour: g is green, r is red and anything else
      // yellow.
      const char col = leaf.back();
      const Ink ink = col == 'g' ? kGreen : col == 'r' ? kRed : kYellow;
      // The hexagon shrinks from radius 13 in the first frame to 4 in the last, while the dot in
      // the middle grows from 1.5 to 3. The 0.62 squash lays both on the ground.
      const double r = 13 - 9 * t;
      std::vector<P> outer, inner;
      for (int q = 0; q < 6; ++q) {
        const double a = q * kPi / 3;
        outer.push_back({r * std::cos(a), r * std::sin(a) * 0.62});
        inner.push_back({(r - 2) * std::cos(a), (r - 2) * std::sin(a) * 0.62});
      }
      // The remainder joins the last corner back to the first and closes the hexagon.
      for (int q = 0; q < 6; ++q) k.line(outer[std::size_t(q)], outer[std::size_t((q + 1) % 6)], 2.0, ink);
      k.disc({0, 0}, 1.5 + 1.5 * t, ink, 0.62);
    } else if (leaf == "talk") {
      k.poly({{-9, -16}, {9, -16}, {11, -13}, {11, -6}, {9, -3}, {-1, -3}, {-6, 1}, {-5, -3}, {-9, -3}, {-11, -6},
              {-11, -13}},
             kMain);
      // Frame 1 has one dark dot, frame 2 two, and from frame 3 on all three are dark, as if the
      // speaker were going on.
      for (int q = 0; q < 3; ++q) k.disc({-5.0 + 5 * q, -9.5}, 1.3, q < f ? kDark : kGrey);
    } else if (leaf == "textiky") {  // the letters L, D, R, s, c, a
      const Glyph g{k, 0, -8, 6};
      switch (f) {
        case 1: g.line(-0.5, -1, -0.5, 1, 0.45, kYellow), g.line(-0.5, 1, 0.6, 1, 0.45, kYellow); break;
        case 2:
          g.line(-0.6, -1, -0.6, 1, 0.45, kYellow);
          // The arc is centred on the upright stroke and keeps its right half, so its ends meet
          // the stroke at top and bottom.
          g.ring(-0.6, 0, 0.78, 1.2, kYellow, 1, -kPi / 2, kPi / 2);
          break;
        case 3:
          g.line(-0.6, -1, -0.6, 1, 0.45, kYellow);
          g.ring(-0.6, -0.45, 0.35, 0.75, kYellow, 1, -kPi / 2, kPi / 2);
          g.line(-0.3, 0.1, 0.6, 1, 0.45, kYellow);
          break;
        case 4:
          // Two rings one above the other make the s: the upper one leaves out its lower right
          // quarter, the lower one its upper left.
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
      // With centre (2, -8) and half-size 8 the foot of the pole comes to y = -8 + 0.95 * 8 =
      // -0.4, practically on the drawing point. The frame number drives the waving.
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
    // The remainder wraps digits above 4 back into the five colours: 7 gives 7 % 5 = 2, green.
    k.poly({{0, -7}, {9, 0}, {0, 7}, {-9, 0}}, cols[(name.back() - '0') % 5]);
    k.poly({{0, -3}, {4, 0}, {0, 3}, {-4, 0}}, kWhite);
  } else {
    // Sym::none doubles as the sign for not found, so no entry of the table may use it. vevdetect
    // and biodetect need their entries as well, though they are drawn by their own branches below,
    // because the check comes first.
    Sym sym = Sym::none;
    for (const auto& [n, sy] : kLogos)
      if (name == n) sym = sy;
    if (sym == Sym::none) throw std::runtime_error("misc\\loga\\logo_" + name + ": no symbol for this logo");
    if (name == "vevdetect") {
      // Detector logos join two smaller glyphs in place of the single large one: the thing found
      // to the lower left and the radar to the upper right, drawn second so that it lies on top.
      draw_sym(Glyph{k, -2, 2, 7}, Sym::crystal, kCyan, 0);
      draw_sym(Glyph{k, 3, -3, 7}, Sym::radar, kGreen, 0);
    } else if (name == "biodetect") {
      draw_sym(Glyph{k, -1, 1, 8}, Sym::leaf, kGreen, 0);
      draw_sym(Glyph{k, 4, -4, 6}, Sym::radar, kMain, 0);
    } else {
      // Both mine logos begin with mina and take a dark ink, which the default ramp would not
      // give. The remote one then gets an antenna over its upper right corner.
      draw_sym(g, sym, name.rfind("mina", 0) == 0 ? Ink{9, 12} : kMain, 0);
      if (name == "mina_remote") draw_sym(Glyph{k, 5, -5, 5}, Sym::antenna, kMain, 0);
    }
  }
  k.paint(c, true);
  s.gm.frames.push_back(frame_of(c, 'A', {}, &pal));
  put_set(out, "misc\\loga\\logo_" + name, s);
}

}  // namespace picgen
