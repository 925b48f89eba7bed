// The projectile sets: rockets, shells and bolts in 72 directions of 5
// degrees, and the flames that go with them.
//
// Frame p (from 1) of a shell, bolt or bazooka rocket heads (p - 1) * 5
// degrees clockwise from up on screen; the launchers' rockets are drawn
// turned by a further 330 degrees, so their frame p heads (p - 1) * 5 + 30.
// A rocket's frames carry two points after the offset: its nose, and its
// tail, where the exhaust is drawn.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "content/picgen/picgen.h"

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kDirs = 72;

Prim ell(double cx, double cy, double cz, double rx, double ry, double rz, int ramp) {
  Prim p;
  p.shape = Shape::ellipsoid, p.cx = cx, p.cy = cy, p.cz = cz, p.rx = rx, p.ry = ry, p.rz = rz, p.ramp = ramp;
  return p;
}

// The turn about z that makes a figure facing +y head `deg` clockwise from up.
double yaw_of(double deg) { return -deg * kPi / 180.0; }

struct Shape3 {
  std::vector<Prim> prims;
  Pt3 nose, tail;
};

Shape3 figure_of(const std::string& base) {
  const bool rocket = base.find("rocket") != std::string::npos || base.find("srock") != std::string::npos;
  if (base.find("mortar") != std::string::npos) return {{ell(0, 0, 2, 1.6, 2.4, 1.6, 9)}, {0, 2.4, 2}, {0, -2.4, 2}};
  if (base.find("balista") != std::string::npos)
    return {{ell(0, 0, 2, 0.5, 5.5, 0.5, 10), ell(0, 5, 2, 0.9, 1.2, 0.9, 9)}, {0, 6, 2}, {0, -5.5, 2}};
  if (rocket) {
    const int body = base.find("srock") != std::string::npos ? 1 : 2;
    return {{ell(0, 0, 2, 1.1, 5, 1.1, body), ell(0, 4.2, 2, 0.8, 1.4, 0.8, 9), ell(0, -3.8, 2, 2.2, 0.6, 0.5, 8)},
            {0, 5.5, 2},
            {0, -5.2, 2}};
  }
  return {{ell(0, 0, 2, 0.9, 3.5, 0.9, 1), ell(0, -2.5, 2, 1.4, 0.5, 1.4, 8)}, {0, 3.5, 2}, {0, -3.5, 2}};
}

}  // namespace

void missile_set(Output& out, const std::string& base) {
  const bool side_rocket = base.find("w-") != std::string::npos;
  // The hand-held projectiles of the nations keep their 36 directions.
  const bool old36 = base.ends_with("projektil_us") || base.ends_with("projektil_ar") || base.ends_with("projektil_ru");
  const int frames = old36 ? 36 : kDirs;
  const Shape3 shape = figure_of(base);
  SetOut s;
  s.gm.typ = 'Z';
  s.pal = make_palette(ramps_from("vehicle_ramp"));
  for (int f = 1; f <= frames; ++f) {
    const double yaw = old36 ? dir36_yaw(f - 1) : yaw_of((f - 1) * 5.0 + (side_rocket ? 30.0 : 0.0));
    std::vector<Prim> v = shape.prims;
    for (Prim& p : v) {
      const Pt3 c = turn({p.cx, p.cy, p.cz}, yaw);
      p.cx = c.x, p.cy = c.y, p.cz = c.z, p.yaw += yaw;
    }
    Canvas c(48, 48, 24, 28);
    c.draw(v);
    pictures::TGmFrame fr = frame_of(c, 'Z', {});
    if (side_rocket) fr.spec = spec_of(fr.ox, fr.oy, {point_of(shape.nose, yaw), point_of(shape.tail, yaw)});
    s.gm.frames.push_back(std::move(fr));
  }
  put_set(out, base, s);
}

void missile_effect_set(Output& out, const std::string& base) {
  const world::tpal pal = effect_pal();
  SetOut s;
  s.gm.typ = 'A';
  s.pal = pal;
  s.with_pal = false;
  const auto add = [&](int w, int h, const auto& draw) {
    Canvas c(w, h, w / 2, h / 2);
    draw(c);
    s.gm.frames.push_back(frame_of(c, 'A', {}, &pal));
  };
  if (base.ends_with("projektil_end")) {
    // The bazooka's flame behind the rocket, flickering between two sizes.
    for (int f = 0; f < 2 * kDirs; ++f)
      add(32, 32, [&](Canvas& c) {
        const double h = (f % kDirs) * 5.0 * kPi / 180.0;
        int sx = 0, sy = 0, hv = 0;
        Canvas::project(-4.5 * std::sin(h), -4.5 * std::cos(h), 2, sx, sy, hv);
        glow_frames(c, sx, sy, f < kDirs ? 2.2 : 3.0, 4, 1.0);
      });
  } else if (base.ends_with("projektil_srock_end")) {
    for (int f = 0; f < kDirs; ++f)
      add(24, 24, [&](Canvas& c) {
        const double h = (f * 5.0 + 30.0) * kPi / 180.0;
        int sx = 0, sy = 0, hv = 0;
        Canvas::project(-1.5 * std::sin(h), -1.5 * std::cos(h), 0, sx, sy, hv);
        glow_frames(c, sx, sy, 2.5, 4, 1.0);
      });
  } else if (base.ends_with("plamenomet")) {
    // A tongue of flame that grows and thins over its flight.
    for (int f = 1; f <= 16; ++f)
      add(40, 40, [&](Canvas& c) { glow_frames(c, 0, -f * 0.4, 3.0 + f * 0.6, 4, 1.0 - f * 0.035); });
  } else {
    throw std::logic_error("picgen: no projectile effect " + base);
  }
  put_set(out, base, s);
}

namespace {

// How an explosion looks, by the words of its file name: the size, the
// ramps of its fire (0: none), of its flash core and of its smoke (0:
// none), flying sparks, how flat it spreads and how high its column rises.
struct Blast {
  double size;
  int fire, core, smoke, sparks;
  double flat, column;
};

Blast blast_of(const std::string& base, double size) {
  const std::string n = base.substr(base.rfind('\\') + 1);
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  const double b = has("_b") ? 1.25 : 1.0;  // the b variant is the bigger one
  if (has("puff_small")) return {8, 0, 0, 5, 0, 1.0, 0.3};  // a small grey puff
  if (has("puff_dust") || has("ruin")) return {has("ruin") ? 26.0 : 14.0, 0, 0, 5, 0, 0.55, 0.2};  // dust spreading low
  if (has("shell")) return {14 * b, 4, 7, 5, 0, 1.0, 0.5};
  if (has("rocket")) return {15 * b, 4, 7, 5, 6, 1.0, 0.6};
  if (has("heavy")) return {24, 4, 7, 5, 8, 1.0, 0.8};
  if (has("wreck")) return {20 * b, 4, 0, 5, 4, 1.0, 1.0};  // burning wreck, thick smoke
  if (has("mine")) return {13, 4, 0, 5, 0, 0.8, 1.4};  // earth thrown up high
  if (has("oil")) return {22, 4, 0, 5, 0, 0.9, 1.2};
  if (has("flame")) return {12, 4, 0, 0, 0, 1.0, 0.9};  // flames only
  if (has("charge")) return {16, 6, 7, 0, 5, 1.0, 0.0};  // white-blue flash
  if (has("veverovo")) return {18, 6, 6, 0, 7, 1.0, 0.3};
  if (has("beam")) return {9, 6, 7, 0, 3, 1.0, 0.0};
  if (has("splash")) return {12, 7, 6, 0, 6, 0.6, 1.6};  // a water column with drops
  return {size, 4, 0, 5, 0, 1.0, 0.5};
}

}  // namespace

void explosion_set(Output& out, const std::string& base, double size) {
  const world::tpal pal = effect_pal();
  const Blast k = blast_of(base, size);
  SetOut s;
  s.gm.typ = 'A';
  s.pal = pal;
  s.with_pal = false;
  const int side = int(k.size * 3);
  for (int f = 1; f <= 12; ++f) {
    // A fireball that swells over the first half, then smoke that rises
    // and thins over a shrinking core.
    Canvas c(side, side, side / 2, side * 2 / 3);
    const double t = f / 12.0, grow = std::min(1.0, 2 * t), r = k.size;
    if (k.smoke != 0) {
      const double sr = r * (0.5 + 0.5 * t);
      if (k.fire == 0 || t > 0.4) glow_frames(c, 0, -r * 0.6 * t * k.column, sr, k.smoke, 1.2 - t);
      if (k.flat < 1) glow_frames(c, -sr * 0.6, -r * 0.1, sr * 0.7, k.smoke, 1.0 - t * 0.8);
      if (k.flat < 1) glow_frames(c, sr * 0.6, -r * 0.05, sr * 0.7, k.smoke, 1.0 - t * 0.8);
    }
    const double core = r * (0.35 + 0.55 * grow) * (t > 0.5 ? 1.6 - 1.2 * t : 1.0);
    if (k.fire != 0 && core > 0.5) {
      glow_frames(c, 0, -r * 0.3 * grow * std::max(0.3, k.column), core, k.fire, t > 0.5 ? 1.3 - t : 1.0);
      if (k.column > 1) glow_frames(c, 0, -r * 0.9 * grow, core * 0.5, k.fire, 1.0 - 0.6 * t);
    }
    if (k.core != 0 && t < 0.5) glow_frames(c, 0, -r * 0.3 * grow, core * 0.45, k.core, 1.0);
    for (int q = 0; q < k.sparks && t < 0.85; ++q) {
      const double a = q * 2 * kPi / k.sparks + 0.4, d = r * (0.3 + 1.1 * t);
      glow_frames(c, std::cos(a) * d, -r * 0.3 + std::sin(a) * d * 0.6 - r * 0.4 * t, 1.2 + r * 0.05, k.core ? k.core : k.fire,
                  1.0 - t);
    }
    s.gm.frames.push_back(frame_of(c, 'A', {}, &pal));
  }
  put_set(out, base, s);
}

}  // namespace picgen
