// The sprite sets: what each set the sprite loaders ask for shows, and its
// frame count.
//
// The names come from the loaders' own list (pictures::ugr_file_names):
// every base name there is mapped to the routine that draws it, and a name
// without one stops the run.  The fixed sets are described in one table
// (kFixedSets); the sets the rules name (people, heads, corpses, vehicles
// and their parts, weapons, buildings, trees, grass, fires, explosions) are
// drawn from the rules' entries.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "content/picgen/picgen.h"
#include "pictures/ugr_names.h"
#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_vehicles.h"

namespace picgen {

namespace {

using world::defbuildings;
using world::defenviroments;
using world::defgrass;
using world::defhumans;
using world::defvehicles;

constexpr double kPi = 3.14159265358979323846;

Prim ell(double cx, double cy, double cz, double rx, double ry, double rz, int ramp) {
  Prim p;
  p.shape = Shape::ellipsoid, p.cx = cx, p.cy = cy, p.cz = cz, p.rx = rx, p.ry = ry, p.rz = rz, p.ramp = ramp;
  return p;
}
Prim box(double cx, double cy, double cz, double rx, double ry, double rz, int ramp) {
  Prim p = ell(cx, cy, cz, rx, ry, rz, ramp);
  p.shape = Shape::box;
  return p;
}
Prim cyl(double cx, double cy, double cz, double rx, double ry, double rz, int ramp) {
  Prim p = ell(cx, cy, cz, rx, ry, rz, ramp);
  p.shape = Shape::cylinder;
  return p;
}

// Turns a figure about z (the figure faces +y before the turn).
void turn_all(std::vector<Prim>& prims, double yaw) {
  for (Prim& p : prims) {
    const Pt3 c = turn({p.cx, p.cy, p.cz}, yaw);
    p.cx = c.x, p.cy = c.y, p.cz = c.z, p.yaw += yaw;
  }
}

// A set drawn frame by frame; `draw` fills the canvas and returns the frame's
// point records.
struct Builder {
  int w, h, ox, oy;

};

SetOut make_set(char letter, int frames, const Builder& b, const world::tpal& pal,
                const std::function<Triples(int, Canvas&)>& draw) {
  SetOut s;
  s.gm.typ = letter;
  s.pal = pal;
  for (int f = 1; f <= frames; ++f) {
    Canvas c(b.w, b.h, b.ox, b.oy);
    Triples t = draw(f, c);
    s.gm.frames.push_back(frame_of(c, letter, t, &pal));
  }
  return s;
}

}  // namespace

// ---- Small sets ------------------------------------------------------------------

void glow_frames(Canvas& c, double cx, double cy, double r, int ramp, double fade) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const double dx = (x - c.ox - cx) / r, dy = (y - c.oy - cy) / (r * 0.8), d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1) continue;
      const std::size_t i = std::size_t(y * c.w + x);
      const int shade = int(std::nearbyint((1 - d * d) * (kRampLen - 1)));
      c.index[i] = std::uint8_t(kRampLen * (ramp - 1) + 1 + shade);
      c.height[i] = std::uint8_t(std::clamp(int(std::nearbyint((1 - d) * 10 * fade)), 1, 8));
    }
}

world::tpal effect_pal() { return make_palette(ramps_from("effect_ramp")); }

namespace {

void alpha_set(Output& out, const std::string& name, int frames, int ramp, double size, bool keep_name = false) {
  const world::tpal pal = effect_pal();
  SetOut s = make_set('A', frames, {int(size * 3), int(size * 3), int(size * 1.5), int(size * 2)}, pal,
                      [&](int f, Canvas& c) {
                        const double t = double(f) / frames;
                        glow_frames(c, 0, -size * 0.5 * t, size * (0.35 + 0.6 * t), ramp, 1.0 - 0.7 * t);
                        return Triples{};
                      });
  s.with_pal = false;
  if (keep_name) {
    out.put(name, pictures::gm_write(s.gm));
  } else {
    put_set(out, name, s);
  }
}

// A flat Z picture on the ground or a small object, frames of `draw`.
void z_set(Output& out, const std::string& name, int frames, const Ramps& ramps,
           const std::function<std::vector<Prim>(int)>& prims, bool shadow = false) {
  const world::tpal pal = make_palette(ramps);
  SetOut s, sh;
  s.gm.typ = 'Z', sh.gm.typ = 'S', s.pal = pal, sh.with_pal = false;
  for (int f = 1; f <= frames; ++f) {
    Canvas c(96, 110, 48, 80);
    const std::vector<Prim> v = prims(f);
    c.draw(v);
    if (shadow) c.shadow(v);
    s.gm.frames.push_back(frame_of(c, 'Z', {}));
    sh.gm.frames.push_back(frame_of(c, 'S', {}));
  }
  put_set(out, name, s);
  if (shadow) put_set(out, name, sh);
}

// A T picture: each pixel takes the background pixel a little way off, a
// ripple that turns with the frame.
void warp_set(Output& out, const std::string& name, int frames) {
  SetOut s;
  s.gm.typ = 'T', s.with_pal = false;
  const int dx = 48, dy = 32;
  for (int f = 1; f <= frames; ++f) {
    pictures::TGmFrame fr;
    fr.dx = dx, fr.dy = dy, fr.ox = -dx / 2, fr.oy = -dy;
    fr.spec = spec_of(fr.ox, fr.oy, {});
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(dy));
    for (int y = 0; y < dy; ++y)
      for (int x = 0; x < dx; ++x) {
        const double ex = (x - dx / 2.0) / (dx / 2.0), ey = (y - dy / 2.0) / (dy / 2.0), r = ex * ex + ey * ey;
        std::uint32_t code;
        if (r >= 1) {
          code = 0xFF01;
        } else {
          const int sx = std::clamp(x + int(std::nearbyint(2.5 * std::sin(f + 6 * r) * (1 - r))), 0, dx - 1);
          const int sy = std::clamp(y + int(std::nearbyint(2.0 * std::cos(f + 6 * r) * (1 - r))), 0, dy - 1);
          code = std::uint32_t(sy * dx + sx);
        }
        rows[std::size_t(y)].push_back(std::uint8_t(code));
        rows[std::size_t(y)].push_back(std::uint8_t(code >> 8));
      }
    std::vector<std::uint8_t> data;
    std::uint32_t pos = std::uint32_t(4 * dy);
    for (int y = 0; y < dy; ++y) {
      for (int b = 0; b < 4; ++b) data.push_back(std::uint8_t(pos >> (8 * b)));
      pos += std::uint32_t(rows[std::size_t(y)].size());
    }
    for (const auto& r : rows) data.insert(data.end(), r.begin(), r.end());
    fr.data = std::move(data);
    s.gm.frames.push_back(std::move(fr));
  }
  put_set(out, name, s);
}

// Q: water-wave intensity frames, one byte a pixel read by the wave drawing
// itself: 0 leaves the water as it is, a smaller byte blends more of the
// wave colour.  Each frame is a soft crest, an arc bowed against the flow
// whose length and bend change from frame to frame.
void wave_set(Output& out, const std::string& name, int frames, int len) {
  SetOut s;
  s.gm.typ = 'Q';
  s.with_pal = false;
  const int h = 7;
  for (int f = 1; f <= frames; ++f) {
    pictures::TGmFrame fr;
    fr.dx = std::uint16_t(len), fr.dy = std::uint16_t(h);
    const double phase = 2 * kPi * (f - 1) / frames;
    const double reach = 0.75 + 0.2 * std::sin(phase), bend = 0.5 + 0.3 * std::cos(phase);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < len; ++x) {
        const double u = (x + 0.5 - len / 2.0) / (len / 2.0) / reach, v = (y + 0.5 - h / 2.0) / (h / 2.0);
        const double crest = bend * (u * u - 0.4);
        const double across = (v - crest) / 0.45, t = (1 - u * u) * (1 - across * across);
        fr.data.push_back(t > 0.06 ? std::uint8_t(255 - int(std::nearbyint(std::min(t, 1.0) * 215))) : 0);
      }
    s.gm.frames.push_back(std::move(fr));
  }
  put_set(out, name, s);
}

// A: a crater or scorch mark lying on the ground, dark in the middle with a
// lighter rim of thrown-up earth, its outline wavering by frame.
void crater_set(Output& out, const std::string& name, int frames, double r) {
  const world::tpal pal = effect_pal();
  SetOut s = make_set('A', frames, {int(r * 2.6), int(r * 1.6), int(r * 1.3), int(r * 0.8)}, pal,
                      [&](int f, Canvas& c) {
                        const std::uint32_t h = hash_of(name) + std::uint32_t(f) * 977u;
                        for (int y = 0; y < c.h; ++y)
                          for (int x = 0; x < c.w; ++x) {
                            const double dx = (x - c.ox) / r, dy = (y - c.oy) / (r * 0.55);
                            const double a = std::atan2(dy, dx);
                            const double edge = 1 + 0.12 * std::sin(3 * a + (h % 7)) + 0.07 * std::sin(7 * a + (h % 11));
                            const double d = std::sqrt(dx * dx + dy * dy) / edge;
                            if (d >= 1) continue;
                            const std::size_t i = std::size_t(y * c.w + x);
                            const bool rim = d > 0.72;
                            const int shade = rim ? 9 + int((d - 0.72) * 20) : int(d * 6);
                            c.index[i] = std::uint8_t(kRampLen * 4 + 1 + std::clamp(shade, 0, kRampLen - 1));
                            c.height[i] = std::uint8_t(rim ? std::clamp(int((1 - d) * 20), 1, 5) : 6);
                          }
                        return Triples{};
                      });
  s.with_pal = false;
  put_set(out, name, s);
}

// The laser pictures of style n (descriptions' laser_style<n>): lasseg_<n>,
// 3 blocks of 136 A segments, one block per thickness; in a block 68 after
// the first segment and 68 of the first (with a flare at the source), in
// those 34 along x and 34 along y, in those 17 toward the negative and 17
// toward the positive direction, one per cross offset -8..8.  A segment runs
// from its drawing point 8 pixels along its direction and the offset
// across.  lasseg_end_<n> is the end glow.
void laser_sets(Output& out, int n) {
  Ramps ramps = ramps_from("effect_ramp");
  ramps[1] = desc.colour("laser_style" + std::to_string(n));
  const world::tpal pal = make_palette(ramps);
  constexpr int kCore = 7;  // white
  // One pixel of intensity v 0..1: white in the core, the style's colour round it.
  auto put = [](Canvas& c, int x, int y, double v) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h || v <= 0.05) return;
    const std::size_t i = std::size_t(y * c.w + x);
    const double old = c.height[i] / 8.0;
    if (v <= old) return;
    const int ramp = v > 0.8 ? kCore : 1;
    const int shade = v > 0.8 ? 14 + int(std::nearbyint((v - 0.8) * 40)) : 6 + int(std::nearbyint(v * 17));
    c.index[i] = std::uint8_t(kRampLen * (ramp - 1) + 1 + std::clamp(shade, 0, kRampLen - 1));
    c.height[i] = std::uint8_t(std::clamp(int(std::nearbyint(v * 8)), 1, 8));
  };
  SetOut seg;
  seg.gm.typ = 'A';
  seg.pal = pal;
  seg.with_pal = false;
  for (int thick = 1; thick <= 3; ++thick)
    for (int first = 0; first <= 1; ++first)
      for (int along_y = 0; along_y <= 1; ++along_y)
        for (int positive = 0; positive <= 1; ++positive)
          for (int s = -8; s <= 8; ++s) {
            Canvas c(40, 40, 20, 20);
            const double main = positive ? 8 : -8;
            const double ex = along_y ? s : main, ey = along_y ? main : s;
            const double core = 0.3 + 0.35 * thick, glow = core + 1.6;
            for (int y = 0; y < c.h; ++y)
              for (int x = 0; x < c.w; ++x) {
                const double px = x - c.ox, py = y - c.oy;
                const double len2 = ex * ex + ey * ey;
                // Open at both ends: the next segment starts where this one ends.
                const double t = (px * ex + py * ey) / len2;
                const double d = t < 0.0 || t >= 1.0 ? glow : std::hypot(px - t * ex, py - t * ey);
                double v = d <= core ? 1.0 : d < glow ? (glow - d) / (glow - core) * 0.7 : 0.0;
                if (first) {  // the flare at the muzzle
                  const double r = std::hypot(px, py), fr = 2.0 + thick;
                  if (r < fr) v = std::max(v, 1.0 - 0.6 * r / fr);
                }
                put(c, x, y, v);
              }
            seg.gm.frames.push_back(frame_of(c, 'A', {}, &pal));
          }
  put_set(out, "efects\\lasers\\lasseg_" + std::to_string(n), seg);
  SetOut end;
  end.gm.typ = 'A';
  end.pal = pal;
  end.with_pal = false;
  for (int f = 1; f <= 6; ++f) {
    Canvas c(24, 24, 12, 12);
    const double r = 3.5 + 1.2 * std::sin(f * kPi / 3);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const double d = std::hypot(double(x - c.ox), double(y - c.oy)) / r;
        put(c, x, y, d < 1 ? 1.0 - 0.75 * d : 0.0);
      }
    end.gm.frames.push_back(frame_of(c, 'A', {}, &pal));
  }
  put_set(out, "efects\\lasers\\lasseg_end_" + std::to_string(n), end);
}

// ---- The table of fixed sets -------------------------------------------------

enum class Kind { gmx_mark, gma_mark, gmz_prop, gma_glow, gmz_flag, gmz_blood, gma_once, gma_crater, gmq_wave, gmt_warp };
struct FixedSet {
  const char* name;  // base name; the loaders add the extension
  Kind kind;
  int frames;
};

// Every fixed set the start of the engine loads, in the loaders' order.
const FixedSet kFixedSets[] = {
    {"people\\figurky2", Kind::gmz_prop, 9},
    {"people\\sada", Kind::gmz_prop, 26},
    {"misc\\vlnky_clovicka.gma", Kind::gma_glow, 8},
    {"misc\\box1", Kind::gmz_prop, 30},
    {"misc\\box2", Kind::gmz_prop, 30},
    {"misc\\box3", Kind::gmz_prop, 30},
    {"misc\\b-dummy", Kind::gmx_mark, 1},
    {"misc\\b-enter", Kind::gmx_mark, 6},
    {"misc\\vlajka-vlajka", Kind::gmz_flag, 8},
    {"misc\\vlajka-zerd", Kind::gmz_prop, 1},
    {"misc\\vlajka-masha", Kind::gmz_flag, 36},
    {"efects\\ohen\\obl0", Kind::gma_glow, 10},
    {"efects\\ohen\\obl1", Kind::gma_glow, 10},
    {"efects\\ohen\\obl2", Kind::gma_glow, 10},
    {"efects\\ohen\\plamen", Kind::gma_glow, 10},
    {"misc\\crew1", Kind::gmz_blood, 11},
    {"misc\\crew2", Kind::gmz_blood, 11},
    {"misc\\crew3", Kind::gmz_blood, 11},
    {"misc\\crew4", Kind::gmz_blood, 11},
    {"misc\\textiky", Kind::gma_mark, 6},
    {"efects\\craters\\craters_rocket", Kind::gma_crater, 4},
    {"efects\\craters\\craters_car", Kind::gma_crater, 4},
    {"efects\\craters\\craters_building_small", Kind::gma_crater, 4},
    {"efects\\craters\\craters_building_big", Kind::gma_crater, 4},
    {"misc\\vlajka", Kind::gma_mark, 8},
    {"efects\\lasers\\dlaser", Kind::gma_glow, 8},
    {"efects\\warp\\warp2.gmt", Kind::gmt_warp, 8},
    {"efects\\missiles\\projektil_srock_start", Kind::gma_glow, 12},
    {"efects\\missiles\\oblacky.gma", Kind::gma_glow, 10},
    {"misc\\kliknahex_g", Kind::gma_mark, 8},
    {"misc\\kliknahex_r", Kind::gma_mark, 8},
    {"misc\\kliknahex_y", Kind::gma_mark, 8},
    {"misc\\selekce\\ramecky", Kind::gmx_mark, 4},
    {"misc\\selekce\\hp_lidi", Kind::gmx_mark, 21},
    {"misc\\selekce\\hp_budovy", Kind::gmx_mark, 21},
    {"misc\\selekce\\hp_auta", Kind::gmx_mark, 21},
    {"misc\\selekce\\naklad", Kind::gmx_mark, 11},
    {"misc\\selekce\\partner", Kind::gmx_mark, 1},
    {"misc\\talk", Kind::gma_mark, 4},
};

std::string strip_ext(const std::string& n, std::string& ext) {
  const auto dot = n.rfind('.');
  const auto slash = n.rfind('\\');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    ext.clear();
    return n;
  }
  ext = n.substr(dot);
  return n.substr(0, dot);
}

// A weapon's muzzle flash in drawing direction `dir` at strength 0..2, by
// its fire symbol: small, medium and large flames, an oil gun's smoky
// flame, a veverovo gun's blue flash, a wrecking gun's burst, the spray of
// a brush gun and the long tongue of a tree burner.
void muzzle_flash(Canvas& c, const std::string& symbol, int dir, int strength) {
  auto has = [&](const char* w) { return symbol.find(w) != std::string::npos; };
  const double r = (has("small") ? 2.5 : has("large") || has("wreck") ? 5.0 : 3.5) + 1.6 * strength;
  const int ramp = has("veverovo") ? 6 : 4;
  auto at = [&](double along, double rr, int rp, double fade) {
    const Pt3 p = turn({0, 4.0 + 2 * strength + along, 0}, dir36_yaw(dir));
    int sx, sy, hv;
    Canvas::project(p.x, p.y, p.z, sx, sy, hv);
    glow_frames(c, sx, sy, rr, rp, fade);
  };
  if (has("oil") || has("wreck")) at(-r * 0.4, r * 1.1, 5, 0.7);  // smoke behind the flame
  if (has("brush")) {
    for (int q = 0; q < 3; ++q) at(q * r * 0.7, r * (0.8 - 0.15 * q), ramp, 1.0 - 0.2 * q);
  } else if (has("tree")) {
    at(r * 1.2, r * 0.6, ramp, 0.8);
    at(0, r * 0.85, ramp, 1.0);
  } else {
    at(0, r, ramp, 1.0);
  }
}

// A crate pile of material `type` (1 cans, 2 oil, 3 veverovo): 5..1 items
// in each of the six directions.  Cans come in slatted wooden crates, oil in
// banded barrels, veverovo as crystals on a tray.
void crate_set(Output& out, const std::string& base, int type) {
  Ramps ramps = ramps_from("person_ramp");
  ramps[10] = desc.colour("crate_" + std::to_string(type));
  z_set(out, base, 30, ramps, [&](int f) {
    const int dir = (f - 1) / 5, count = 5 - (f - 1) % 5;
    std::vector<Prim> v;
    for (int i = 0; i < count; ++i) {
      const double x = (i % 3 - 1) * 5.5, y = (i / 3) * 5.5 - 2, lift = (i / 3) * 5;
      if (type == 1) {
        v.push_back(box(x, y, 2.5 + lift, 2.5, 2.5, 2.5, 10));
        v.push_back(box(x, y, 4.6 + lift, 2.6, 0.5, 0.45, 9));  // the lid's slat
      } else if (type == 2) {
        v.push_back(cyl(x, y, 3.2 + lift, 2.2, 2.2, 3.2, 10));
        v.push_back(cyl(x, y, 3.2 + lift, 2.35, 2.35, 0.45, 8));  // the middle band
      } else {
        v.push_back(box(x, y, 0.5, 2.6, 2.6, 0.5, 9));  // tray
        Prim c = cone({x, y, 3.6 + lift * 0.4}, 1.6, 3.0, 0.1, 10);
        c.roll = 0.25 * (i % 2 ? 1 : -1);
        v.push_back(c);
        v.push_back(cone({x + 1.3, y - 0.8, 2.4}, 1.0, 1.8, 0.1, 10));
      }
    }
    turn_all(v, hex_yaw(dir));
    return v;
  }, true);
}

// Blood kind `kind` spreading over `frames` pictures: each kind its colour
// (blood_<kind>) and splash, lobes around a pool.
void blood_set(Output& out, const std::string& base, int kind, int frames) {
  Ramps ramps = ramps_from("person_ramp");
  ramps[7] = desc.colour("blood_" + std::to_string(kind));
  const int lobes = 2 + kind;
  z_set(out, base, frames, ramps, [&](int f) {
    const double r = 1.0 + f * (0.55 + 0.1 * kind);
    std::vector<Prim> v{ell(0, 0, 0.2, r, r * 0.75, 0.3, 7)};
    for (int q = 0; q < lobes; ++q) {
      const double a = q * 2 * kPi / lobes + kind * 0.7, d = r * (0.75 + 0.1 * (q % 2));
      v.push_back(ell(std::cos(a) * d, std::sin(a) * d * 0.75, 0.2, r * 0.35, r * 0.3, 0.3, 7));
    }
    return v;
  });
}

// Artefact n (1..10): a shape of its own on a low stone.
std::vector<Prim> artefact(int n) {
  std::vector<Prim> v{box(0, 0, 0.8, 4.5, 4.5, 0.8, 9)};
  switch (n) {
    case 1: v.push_back(ell(0, 0, 5, 3.4, 3.4, 3.4, 6)); break;  // orb
    case 2: v.push_back(cone({0, 0, 7}, 2.4, 5.5, 0.15, 6)); break;  // crystal
    case 3:  // ring of beads
      for (int q = 0; q < 8; ++q)
        v.push_back(ell(std::cos(q * kPi / 4) * 3, 0, 5 + std::sin(q * kPi / 4) * 3, 1.1, 1.1, 1.1, 5));
      break;
    case 4: v.push_back(box(0, 0, 6, 2.6, 0.9, 4.5, 4)); break;  // tablet
    case 5: v.push_back(cone({0, 0, 4.5}, 3.6, 3.0, 0, 5)); break;  // pyramid
    case 6: {  // spindle: two cones base to base
      Prim low = cone({0, 0, 3.8}, 2.5, 2.2, 0.1, 6);
      low.pitch = kPi;
      v.push_back(low);
      v.push_back(cone({0, 0, 8.2}, 2.5, 2.2, 0.1, 6));
      break;
    }
    case 7: {  // cube on its edge
      Prim b = box(0, 0, 5, 2.4, 2.4, 2.4, 4);
      b.roll = 0.78, b.pitch = 0.6;
      v.push_back(b);
      break;
    }
    case 8:  // crystal cluster
      for (int q = 0; q < 3; ++q) v.push_back(cone({(q - 1) * 2.2, 0.4 * q, 4.5 + q}, 1.3, 3.0 + q, 0.1, 6));
      break;
    case 9:  // egg in a cup
      v.push_back(cyl(0, 0, 2.6, 2.6, 2.6, 1.0, 5));
      v.push_back(ell(0, 0, 6, 2.3, 2.3, 3.2, 4));
      break;
    default: v.push_back(cone({0, 0, 8}, 1.8, 6.5, 0.25, 5)); break;  // obelisk
  }
  return v;
}

void fixed_set(Output& out, const FixedSet& fs) {
  std::string ext;
  const std::string base = strip_ext(fs.name, ext);
  const std::uint32_t h = hash_of(base);
  switch (fs.kind) {
    case Kind::gma_glow:
    case Kind::gma_once: {
      const int ramp = base.find("obl") != std::string::npos || base.find("oblacky") != std::string::npos ? 5
                       : base.find("laser") != std::string::npos || base.find("kliknahex") != std::string::npos ? 6
                                                                                                                : 4;
      alpha_set(out, base, fs.frames, ramp, 10 + double(h % 6));
      break;
    }
    case Kind::gmx_mark: mark_set(out, base, fs.frames); break;
    case Kind::gma_mark: anim_mark_set(out, base, fs.frames); break;
    case Kind::gmz_prop:
      if (base.rfind("misc\\box", 0) == 0) {
        crate_set(out, base, base.back() - '0');
        break;
      }
      z_set(out, base, fs.frames, ramps_from("person_ramp"), [&](int) {
        if (base.find("zerd") != std::string::npos) return std::vector<Prim>{cyl(0, 0, 14, 0.6, 0.6, 14, 8)};
        if (base.find("sada") != std::string::npos) return std::vector<Prim>{box(0, 0, 3, 3, 0.5, 3, 8)};
        return std::vector<Prim>{ell(0, 0, 10, 3, 3, 10, 1), ell(0, 0, 22, 2.6, 2.6, 2.6, 2)};
      }, true);
      break;
    case Kind::gmz_flag:
      z_set(out, base, fs.frames, ramps_from("person_ramp"), [&](int f) {
        std::vector<Prim> v;
        const double wave = fs.frames == 36 ? 0 : std::sin(f * kPi / 4);
        Prim cloth = box(3.5, 0, fs.frames == 36 ? 4 : 0, 3.5, 0.4 + 0.3 * wave, 2.5, 1);
        v.push_back(cloth);
        if (fs.frames == 36) turn_all(v, dir36_yaw(f - 1));
        return v;
      });
      break;
    case Kind::gmz_blood: blood_set(out, base, base.back() - '0', fs.frames); break;
    case Kind::gma_crater: {
      const double r = base.find("rocket") != std::string::npos ? 9
                       : base.find("car") != std::string::npos   ? 14
                       : base.find("small") != std::string::npos ? 18
                                                                 : 28;
      crater_set(out, base, fs.frames, r);
      break;
    }
    case Kind::gmq_wave: wave_set(out, fs.name, fs.frames, 32); break;
    case Kind::gmt_warp: warp_set(out, base, fs.frames); break;
  }
  if (!ext.empty()) {  // a name the loaders take with its extension
    std::string e2 = ext;
    for (char& ch : e2) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (!out.has(base + e2)) throw std::logic_error("picgen: " + std::string(fs.name) + " not drawn");
  }
}

// Every drawing routine by the base names it writes.  A routine that draws
// several sets (a person and its dying pictures, a chassis and its parts, a
// building in every direction) is listed under each of its names and runs
// once.
class Drawings {
 public:
  using Routine = std::function<void(Output&)>;
  static constexpr std::size_t npos = std::size_t(-1);
  std::size_t routine(Routine f) {
    routines_.push_back(std::move(f));
    labels_.emplace_back();
    return routines_.size() - 1;
  }
  void name(const std::string& base, std::size_t r) {
    by_name_.emplace(base, r);
    if (labels_[r].empty()) labels_[r] = base;
  }
  void add(const std::string& base, Routine f) { name(base, routine(std::move(f))); }
  // The routine that draws the name, npos for none.
  std::size_t find(const std::string& base) const {
    auto it = by_name_.find(base);
    return it == by_name_.end() ? npos : it->second;
  }
  // A job of the routine, labelled with its first name.
  Job job(std::size_t r) const { return {labels_[r], routines_[r]}; }

 private:
  std::vector<Routine> routines_;
  std::vector<std::string> labels_;
  std::map<std::string, std::size_t> by_name_;
};

Drawings all_drawings() {
  using namespace pictures;
  Drawings d;

  // People of every class, nation and sex, their dying sets and the heads.
  for (int cls = 1; cls <= 99; ++cls)
    for (int n = 0; n <= 3; ++n)
      for (int s = 1; s <= 2; ++s) {
        const std::string y = people_name(n, cls, s);
        if (y.empty()) continue;
        const std::size_t r = d.routine([cls, n, s](Output& out) { people_set(out, cls, n, s); });
        d.name(y, r);
        d.name(y + "-fal", r);
      }
  for (int s = 1; s <= 2; ++s)
    for (int h = 1; h <= 9; ++h) d.add(head_name(s, h), [s, h](Output& out) { head_set(out, s, h); });
  for (const std::string& p : crate_carrier_prefixes)
    for (int n = 1; n <= 4; ++n)
      d.add("people\\" + p + "-box" + std::to_string(n), [p, n](Output& out) { carried_crates(out, p, n); });

  // Vehicles: chassis with their engines and controls, wheels, weapons.
  for (int p = 1; p <= world::maxchassis; ++p) {
    if (defvehicles.chassis[p].symbol.empty()) continue;
    const std::size_t r = d.routine([p](Output& out) { vehicle_sets(out, p); });
    d.name(chassis_name(p), r);
    for (int m = 1; m <= world::maxengines; ++m)
      if (!defvehicles.engines[m].symbol.empty()) d.name(engine_name(p, m), r);
    for (int c = 1; c <= world::maxcontrols; ++c)
      if (!defvehicles.controls[c].symbol.empty()) d.name(control_name(p, c), r);
  }
  for (int w = 1; w <= world::maxwheels; ++w)
    if (!defvehicles.wheels[w].symbol.empty()) d.add(wheel_name(w), [w](Output& out) { wheel_set(out, w); });
  for (int z = 1; z <= world::maxweapons; ++z) {
    const world::tdefweapon& w = defvehicles.weapons[z];
    if (w.symbol.empty()) continue;
    // A weapon changing with the chassis is drawn per chassis, and once on
    // its own for the buildings and the lists that show it without one.
    d.add(weapon_name(z), [z](Output& out) { weapon_set(out, z, 0); });
    if (!w.modchassis) continue;
    for (int p = 1; p <= world::maxchassis; ++p)
      if (!defvehicles.chassis[p].symbol.empty())
        d.add(modweapon_name(z, p), [z, p](Output& out) { weapon_set(out, z, p); });
  }

  // Buildings of every kind and direction, with their construction stages
  // and animations.
  for (std::size_t k = 1; k < defbuildings.buildings.size(); ++k) {
    const world::tdefbuilding& b = defbuildings.buildings[k];
    if (b.ident.empty() || building_folder(b.nation).empty()) continue;
    const int kind = int(k);
    const std::size_t r = d.routine([kind](Output& out) { building_sets(out, kind); });
    for (int dir = 0; dir <= 5; ++dir) {
      d.name(building_name(kind, dir), r);
      for (int a = 1; a <= 3; ++a) d.name(building_anim_name(kind, a, dir), r);
    }
    d.add(building_place_name(kind), [kind](Output& out) { building_place_set(out, kind); });
  }
  for (int e = 0; e <= world::kMaxBuildingEfect; ++e) {
    const std::string& fn = defbuildings.efects[e].filename;
    if (fn.empty()) continue;
    std::string ext;
    const std::string base = strip_ext("buildings\\efects\\" + fn, ext);
    const int mode = defbuildings.efects[e].efmode;
    d.add(base, [base, ext, fn, mode](Output& out) {
      building_effect_set(out, base, fn, mode);
      // The loader opens the name as the rules give it; without an
      // extension that is the bare name, so the set is stored under both.
      if (ext.empty()) out.put(base, out.files().at(base + ".gma"));
    });
  }

  // Trees and boulders.
  for (int e = 1; e <= world::maxenviroments; ++e) {
    const world::tdefenviroment& env = defenviroments.enviroments[e];
    if (env.symbol.empty() || env.envtype < world::envtype_single_tree || env.envtype > world::envtype_boulder_shadow)
      continue;
    const std::string base = enviroment_name(e);
    d.add(base, [base, e](Output& out) {
      const world::tdefenviroment& env = defenviroments.enviroments[e];
      const int pics = std::max(1, env.count) * std::max(1, env.anim_count);
      const std::uint32_t h = hash_of(env.symbol);
      z_set(out, base, pics, ramps_from("nature_ramp"), [&](int f) {
        const double s = 0.8 + 0.1 * ((h + std::uint32_t(f)) % 5);
        const double sway = 0.06 * std::sin(f * 1.3);
        std::vector<Prim> v;
        if (env.envtype == world::envtype_single_tree) {
          v.push_back(cyl(0, 0, 9 * s, 1.4 * s, 1.4 * s, 9 * s, 9));
          Prim crown = ell(0, 0, 22 * s, 8 * s, 8 * s, 9 * s, 3);
          crown.pitch = sway;
          v.push_back(crown);
          v.push_back(ell(3 * s, -2 * s, 28 * s, 5 * s, 5 * s, 5 * s, 3));
        } else {
          v.push_back(ell(0, 0, 3 * s, 7 * s, 6 * s, 5 * s, 10));
          v.push_back(ell(4 * s, 2 * s, 2 * s, 4 * s, 3 * s, 3 * s, 10));
        }
        return v;
      }, true);
    });
  }

  // Grass tufts: 16 pictures each.
  for (int j = 1; j <= world::ngrasstypes && j <= 10; ++j)
    for (int st = 1; st <= 2; ++st)
      for (int k = 0; k < defgrass.types[j].count[st] && k < 16; ++k) {
        if (defgrass.types[j].symbols[st][k].empty()) continue;
        const std::string base = grass_name(j, st, k);
        d.add(base, [base, j, st](Output& out) {
          const world::tdefgrasstype& g = defgrass.types[j];
          grass_set(out, base, st, (std::uint32_t(g.R) << 16) | (std::uint32_t(g.G) << 8) | g.B);
        });
      }

  // Fixed sets, then the shots, explosions, missiles, cursors and logos.
  for (const FixedSet& fs : kFixedSets) {
    std::string ext;
    d.add(strip_ext(fs.name, ext), [&fs](Output& out) { fixed_set(out, fs); });
  }
  for (int k = 2; k <= 9; ++k) {
    const std::string base = "misc\\vlnky\\vlnka_" + std::to_string(k);
    d.add(base, [base, k](Output& out) { wave_set(out, base, 6, 12 + 2 * k); });
  }
  for (int k = 0; k < 8; ++k)
    for (const char* series : {"efects\\lapser\\time_lapser_", "efects\\vevcont\\vevcont_"}) {
      const std::string base = series + std::to_string(k);
      // Time-shift sparks are blue, contamination specks smaller and white.
      const bool lapser = base.find("lapser") != std::string::npos;
      d.add(base, [base, lapser](Output& out) { alpha_set(out, base, 8, lapser ? 6 : 7, lapser ? 12 : 9); });
    }
  for (int n = 1; n <= pictures::kLaserStyleSets; ++n) {
    const std::size_t r = d.routine([n](Output& out) { laser_sets(out, n); });
    d.name("efects\\lasers\\lasseg_" + std::to_string(n), r);
    d.name("efects\\lasers\\lasseg_end_" + std::to_string(n), r);
  }
  for (int n = 1; n <= 10; ++n) {
    const std::string base = "misc\\art" + std::to_string(n);
    d.add(base, [base, n](Output& out) {
      z_set(out, base, 1, ramps_from("person_ramp"), [&](int) { return artefact(n); });
    });
  }
  for (int i = 1; i <= 10; ++i) {
    const std::string& fn = defvehicles.fires[i];
    if (fn.empty()) continue;
    const std::string base = "efects\\fires\\" + fn;
    d.add(base, [base, fn](Output& out) {
      // Muzzle flashes: direction + 1, + 37 and + 73 for the three strengths.
      SetOut s = make_set('A', 108, {64, 64, 32, 40}, effect_pal(), [&](int f, Canvas& c) {
        muzzle_flash(c, fn, (f - 1) % 36, (f - 1) / 36);
        return Triples{};
      });
      s.with_pal = false;
      put_set(out, base, s);
    });
  }
  for (int e = 1; e <= std::min(world::ndefExplosions, world::maxexplosions); ++e) {
    const std::string& fn = world::defExplosion[e].gma_file;
    if (fn.empty()) continue;
    std::string ext;
    const std::string base = strip_ext("efects\\explosions\\" + fn, ext);
    const double size = 12 + double(hash_of(fn) % 10);
    d.add(base, [base, ext, size](Output& out) {
      explosion_set(out, base, size);
      // The set is opened by the name as the rules give it.
      if (ext.empty()) out.put(base, out.files().at(base + ".gma"));
    });
  }
  for (int k = 0; k < 30; ++k) {
    char nm[64];
    std::snprintf(nm, sizeof nm, "efects\\vev\\vev_new_%02d", k);
    const std::string base = nm;
    d.add(base, [base, k](Output& out) { alpha_set(out, base, 10, 6, 8 + k % 8); });
  }
  for (const std::string& m : gmz_missile_names) {
    const std::string base = "efects\\missiles\\" + m;
    d.add(base, [base](Output& out) { missile_set(out, base); });
  }
  for (const char* m : {"efects\\missiles\\projektil_end", "efects\\missiles\\projektil_srock_end",
                        "efects\\missiles\\plamenomet"}) {
    const std::string base = m;
    d.add(base, [base](Output& out) { missile_effect_set(out, base); });
  }
  for (int v = 1; v <= 2; ++v) d.add("enviroment\\ptak" + std::to_string(v), [v](Output& out) { bird_set(out, v); });
  for (const TCursorName& c : cursor_names) {
    const int n = c.n;
    const std::string name = c.name;
    d.add("cursors\\" + name, [n, name](Output& out) { cursor_set(out, n, name); });
  }
  for (const std::string& lg : logo_names) {
    const std::string base = "misc\\loga\\logo_" + lg;
    d.add(base, [lg](Output& out) { logo_set(out, lg); });
  }
  return d;
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// ---- All of it ----------------------------------------------------------------

void draw_sets(Output& out, const std::vector<pictures::TSpriteFile>& files) {
  const Drawings drawings = all_drawings();
  // The routines in the order of their first name in the list, up to a name
  // without one; each runs once (run_jobs, perhaps in parallel), and their
  // files join the output in that order, as if they ran one after another.
  std::vector<Job> jobs;
  std::map<std::size_t, std::size_t> slot;
  for (const pictures::TSpriteFile& f : files) {
    const std::size_t r = drawings.find(f.name);
    if (r == Drawings::npos) break;
    if (slot.emplace(r, jobs.size()).second) jobs.push_back(drawings.job(r));
  }
  const std::vector<Output> outs = run_jobs(jobs);
  std::vector<bool> joined(jobs.size(), false);
  for (const pictures::TSpriteFile& f : files) {
    const std::string file = f.name + lower(f.ext);
    if (out.has(file)) continue;
    const std::size_t r = drawings.find(f.name);
    if (r == Drawings::npos)
      throw std::runtime_error(f.name + f.ext + ": the loaders ask for it and there is no drawing for this name");
    const std::size_t k = slot.at(r);
    if (!joined[k]) {
      joined[k] = true;
      for (const auto& [name, bytes] : outs[k].files()) out.put(name, bytes);
    }
    if (!f.optional && !out.has(file))
      throw std::runtime_error(f.name + f.ext + ": the drawing for this name does not write this file");
  }
}

void draw_all_sets(Output& out, const std::string& only) {
  if (only.empty()) return draw_sets(out, pictures::ugr_file_names());  // the loaders' own list
  const Drawings drawings = all_drawings();
  const std::size_t r = drawings.find(only);
  if (r == Drawings::npos) throw std::runtime_error(only + ": no such set");
  drawings.job(r).draw(out);
}

}  // namespace picgen
