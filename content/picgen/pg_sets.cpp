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

// ---- People ---------------------------------------------------------------------

// What a picture number of a direction shows, after the frame ranges of the
// people drawing: ranges of (first, count), the picture being first + k.
enum class Pose { stand, idle, walk, aim, carry, carry_walk, crawl, work, aim_lying, kneel, act };
struct PoseAt {
  Pose pose = Pose::stand;
  double t = 0;  // phase 0..1 within the range
  int k = 0;     // step within the range (1..count)
};

struct PoseRange {
  int first, count;
  Pose pose;
};

// The picture ranges a person class's drawing reads: the frame table's row
// for the class (the nobles of nation 2 and the apemen have rows of their
// own) before the ranges every row shares, the sequences of work, aiming
// and action pictures up to 150.
std::vector<PoseRange> pose_ranges(const world::tdefclass& cl, int cls, int nation) {
  std::vector<PoseRange> r;
  if (cl.class_type == 5 && nation == 2)
    r = {{87, 1, Pose::stand}, {88, 4, Pose::idle}, {93, 16, Pose::walk}, {110, 6, Pose::aim},
         {51, 1, Pose::stand}, {52, 4, Pose::idle}, {57, 16, Pose::walk}, {77, 6, Pose::aim}};
  if (cl.class_type == 6) {
    if (cls == 15)
      r = {{70, 1, Pose::stand}, {77, 16, Pose::walk}, {95, 6, Pose::aim}, {102, 16, Pose::carry_walk},
           {122, 4, Pose::work}};
    if (cls == 16) r = {{40, 1, Pose::carry}, {48, 16, Pose::carry_walk}};
    if (cls == 17) r = {{126, 1, Pose::stand}, {134, 16, Pose::walk}};
    r.push_back({66, 4, Pose::work});
  }
  const PoseRange common[] = {{0, 1, Pose::stand},   {1, 4, Pose::idle},        {8, 16, Pose::walk},
                              {25, 6, Pose::aim},    {32, 16, Pose::carry_walk}, {44, 1, Pose::carry},
                              {49, 23, Pose::crawl}, {76, 6, Pose::aim_lying},   {82, 5, Pose::work},
                              {25, 7, Pose::act},    {86, 64, Pose::act}};
  r.insert(r.end(), std::begin(common), std::end(common));
  return r;
}

PoseAt pose_of(const std::vector<PoseRange>& ranges, int pic) {
  for (const PoseRange& r : ranges)
    if (pic > r.first && pic <= r.first + r.count) {
      double t = double(pic - r.first - 1) / r.count;
      // Long actions and crawling settle on eight distinct phases.
      if (r.pose == Pose::act || r.pose == Pose::crawl) t = std::floor(t * 8) / 8;
      return {r.pose, t, r.pose == Pose::aim ? pic - r.first : 0};
    }
  return {};
}

// Animals: picture 1 stands, every other one is a phase of the gait.
PoseAt beast_pose_of(int pic) {
  if (pic <= 1) return {};
  return {Pose::walk, double((pic - 2) % 12) / 12, 0};
}

struct PersonLook {
  double height = 28;
  bool armed = true;     // carries a gun
  bool heavy = false;    // broad build
  bool has_head = true;  // the head is a set of its own
  bool ape = false;
  int nation = 1;
  int sex = 1;
};

// A standing person facing +y.  Legs swing by `swing` (radians), the upper
// body leans by `lean`, the arms hold the gun at `aim` (radians from the
// body's facing).
std::vector<Prim> person(const PersonLook& L, const PoseAt& pa, Pt3& head, Pt3& gun) {
  const double H = L.height * (L.sex == 2 ? 0.94 : 1.0);
  const double wide = L.heavy ? 1.25 : 1.0;
  double swing = 0, lean = L.ape ? 0.35 : 0, drop = 0, aim = 0, arms_up = 0;
  bool lying = false, carrying = false;
  switch (pa.pose) {
    case Pose::walk:
    case Pose::carry_walk: swing = 0.55 * std::sin(2 * kPi * pa.t); carrying = pa.pose == Pose::carry_walk; break;
    case Pose::idle: arms_up = 0.15 * std::sin(2 * kPi * pa.t); break;
    case Pose::aim: aim = (pa.k - 3) * (kPi / 18); break;
    case Pose::carry: carrying = true; break;
    case Pose::crawl:
    case Pose::aim_lying: lying = true; swing = 0.3 * std::sin(2 * kPi * pa.t); break;
    case Pose::work: arms_up = 0.9 * std::fabs(std::sin(kPi * pa.t + 0.3)); drop = 0.12 * H; break;
    case Pose::kneel: drop = 0.25 * H; break;
    case Pose::act: arms_up = 0.6 * std::sin(2 * kPi * pa.t); break;
    case Pose::stand: break;
  }
  std::vector<Prim> v;
  const double hip = 0.46 * H - drop, sh = 0.80 * H - drop;
  const int uni = 1, skin = 2, boots = 9, gear = 8;
  if (lying) {
    v.push_back(ell(0, 0, 2.6, 2.8 * wide, 0.42 * H, 2.4, uni));
    v.push_back(box(-1.6, -0.42 * H + swing * 3, 1.4, 1.0, 0.22 * H, 1.2, boots));
    v.push_back(box(1.6, -0.42 * H - swing * 3, 1.4, 1.0, 0.22 * H, 1.2, boots));
    head = {0, 0.5 * H, 3.2};
    if (!L.has_head) v.push_back(ell(head.x, head.y, head.z, 2.4, 2.6, 2.2, skin));
    if (L.armed) v.push_back(box(1.2, 0.62 * H, 2.4, 0.5, 0.3 * H, 0.5, gear));
    gun = {1.2, 0.92 * H, 2.4};
    return v;
  }
  for (int side : {-1, 1}) {
    Prim leg = box(side * 1.6 * wide, 0, hip / 2, 1.1 * wide, 1.2, hip / 2, side < 0 ? boots : uni);
    leg.pitch = side * swing;
    leg.cy = std::sin(side * swing) * hip / 2;
    v.push_back(leg);
  }
  Prim torso = ell(0, 0, (hip + sh) / 2 + 0.5, 3.1 * wide, 2.1 * wide, (sh - hip) / 2 + 1.2, uni);
  torso.pitch = lean;
  v.push_back(torso);
  v.push_back(box(0, -1.9 * wide, (hip + sh) / 2, 1.8 * wide, 0.9, (sh - hip) / 2.6, gear));  // pack
  const double reach = 0.22 * H;
  for (int side : {-1, 1}) {
    const double a = carrying ? 0.0 : (L.armed ? aim : 0.0);
    Prim arm = box(side * 3.3 * wide, 0, sh - 0.18 * H, 0.9, 0.9, 0.18 * H, skin == 2 ? uni : skin);
    if (L.armed || carrying) {
      arm.pitch = -1.2 + arms_up;
      arm.cy = reach * 0.5;
      arm.cz = sh - 0.06 * H;
      arm.yaw = a;
      arm.cx = side * 2.6 * wide * std::cos(a) - reach * 0.5 * std::sin(a);
      arm.cy = side * 2.6 * wide * std::sin(a) + reach * 0.5 * std::cos(a);
    } else {
      arm.pitch = side * swing * 0.8 - arms_up;
    }
    v.push_back(arm);
  }
  if (carrying) v.push_back(box(0, reach + 1.5, sh + 1.5, 3.2, 2.6, 2.6, 10));
  head = {0, lean * 4, sh + 0.12 * H};
  if (!L.has_head) v.push_back(ell(head.x, head.y, head.z, 2.6, 2.6, 2.8, skin));
  gun = {0, reach + 2, sh - 0.04 * H};
  if (L.armed && !carrying) {
    const Pt3 g0 = turn({0.8, reach + 3.5, sh - 0.06 * H}, aim);
    Prim g = box(g0.x, g0.y, g0.z, 0.6, 0.26 * H, 0.6, gear);
    g.yaw = aim;
    v.push_back(g);
    gun = turn({0.8, reach + 3.5 + 0.26 * H, sh - 0.06 * H}, aim);
  }
  return v;
}

// A four-legged animal facing +y.
std::vector<Prim> beast(double size, const PoseAt& pa, int ramp_body, Pt3& head) {
  const double s = size / 28.0, swing = pa.pose == Pose::walk ? 0.5 * std::sin(2 * kPi * pa.t) : 0;
  std::vector<Prim> v;
  v.push_back(ell(0, 0, 9 * s, 4.5 * s, 9 * s, 4.5 * s, ramp_body));
  for (int fx : {-1, 1})
    for (int fy : {-1, 1}) {
      Prim leg = box(fx * 3 * s, fy * 6 * s, 3 * s, 1.1 * s, 1.1 * s, 3 * s, ramp_body);
      leg.pitch = fx * fy * swing;
      v.push_back(leg);
    }
  head = {0, 10.5 * s, 12 * s};
  v.push_back(ell(head.x, head.y, head.z, 3 * s, 3.6 * s, 3 * s, 2));
  v.push_back(box(0, -10 * s, 10 * s, 0.6 * s, 3 * s, 0.6 * s, ramp_body));  // tail
  return v;
}

Ramps person_ramps(int nation) {
  Ramps r = ramps_from("person_ramp");
  r[8] = desc.colour("nation" + std::to_string(std::clamp(nation, 0, 3)) + "_gear");
  return r;
}

void people_set(Output& out, const std::string& sym, const world::tdefclass& cl, int cls, int nation, int sex) {
  const std::string base = "people\\" + sym;
  PersonLook L;
  L.height = cl.height > 0 ? cl.height : desc.num("person_height");
  L.armed = cl.class_type == 1 || cl.class_type == 5 || cl.class_type == 6;
  L.heavy = cl.sound_name == "snd_steps_heavy";
  L.has_head = cl.head;
  L.ape = cl.class_type == 6;
  L.nation = nation, L.sex = sex;
  const bool animal = cl.class_type == 7 || cl.class_type == 8;
  const world::tpal pal = make_palette(person_ramps(nation));
  const int per_dir = std::max(cl.anim_count, 1);
  const int frames = 6 * cl.anim_count;
  const int W = 64, Hc = 64, OX = 32, OY = 52;
  SetOut body, shadow;
  body.gm.typ = 'Z', shadow.gm.typ = 'S', body.pal = pal, shadow.with_pal = false;
  const std::vector<PoseRange> ranges = pose_ranges(cl, cls, nation);
  // Pictures showing the same pose share one drawing.
  std::map<std::tuple<int, int, int, int>, std::pair<pictures::TGmFrame, pictures::TGmFrame>> drawn;
  for (int f = 1; f <= frames; ++f) {
    const int dir = (f - 1) / per_dir, pic = (f - 1) % per_dir + 1;
    const PoseAt pa = animal ? beast_pose_of(pic) : pose_of(ranges, pic);
    const auto key = std::make_tuple(dir, int(pa.pose), pa.k, int(std::nearbyint(pa.t * 1024)));
    auto it = drawn.find(key);
    if (it == drawn.end()) {
      Pt3 head, gun;
      std::vector<Prim> prims = animal ? beast(L.height, pa, 9, head) : person(L, pa, head, gun);
      if (animal) gun = head;
      const double yaw = hex_yaw(dir);
      turn_all(prims, yaw);
      Canvas c(W, Hc, OX, OY);
      c.draw(prims);
      c.shadow(prims);
      Triples pts{point_of(head, yaw, 2), point_of(gun, yaw, 2), point_of({0, -6, head.z - 2}, yaw, 2)};
      it = drawn.emplace(key, std::make_pair(frame_of(c, 'Z', animal ? Triples{} : pts), frame_of(c, 'S', {}))).first;
    }
    body.gm.frames.push_back(it->second.first);
    shadow.gm.frames.push_back(it->second.second);
  }
  put_set(out, base, body);
  put_set(out, base, shadow);

  // Falling and dying: 12 pictures a direction, the body tipping over
  // backwards and lying still at the end.
  SetOut fal, falsh;
  fal.gm.typ = 'Z', falsh.gm.typ = 'S', fal.pal = pal, falsh.with_pal = false;
  for (int dir = 0; dir < 6; ++dir)
    for (int k = 1; k <= 12; ++k) {
      Pt3 head, gun;
      PoseAt pa;
      std::vector<Prim> prims = animal ? beast(L.height, pa, 9, head) : person(L, pa, head, gun);
      if (!animal && L.has_head) prims.push_back(ell(head.x, head.y, head.z, 2.6, 2.6, 2.8, 2));
      const double a = std::min(1.0, k / 9.0) * (kPi / 2 - 0.12);
      for (Prim& p : prims) {  // tip about the feet, backwards
        const double y = p.cy, z = p.cz;
        p.cy = y * std::cos(a) - z * std::sin(a);
        p.cz = std::max(y * std::sin(a) + z * std::cos(a), p.rz * 0.5);
        p.pitch -= a;
      }
      turn_all(prims, hex_yaw(dir));
      Canvas c(W, Hc, OX, OY);
      c.draw(prims);
      c.shadow(prims);
      fal.gm.frames.push_back(frame_of(c, 'Z', {}));
      falsh.gm.frames.push_back(frame_of(c, 'S', {}));
    }
  put_set(out, base + "-fal", fal);
  put_set(out, base + "-fal", falsh);
}

// Heads: 36 directions upright, then 36 bowed.  Ramp 1 is the dark cap
// colour, 2 the skin, 3 the hair.
void head_set(Output& out, int sex, int head) {
  const std::string base = std::string("people\\") + (sex == 1 ? "m-" : "w-") + std::to_string(head) + "head";
  const world::tpal pal = make_palette(ramps_from("head_ramp"));
  SetOut s;
  s.gm.typ = 'Z', s.pal = pal;
  for (int f = 1; f <= 72; ++f) {
    const bool bowed = f > 36;
    const double yaw = dir36_yaw((f - 1) % 36);
    std::vector<Prim> v;
    v.push_back(ell(0, 0, 0, 2.5, 2.6, 2.8, 2));
    v.push_back(ell(0, 1.9, -0.3, 0.8, 0.9, 0.9, 2));  // nose: the facing
    const int style = (head - 1) % 4;
    if (style == 0) v.push_back(ell(0, -0.5, 1.2, 2.7, 2.7, 1.9, 1));  // cap
    if (style == 1) v.push_back(ell(0, -0.8, 0.9, 2.7, 2.4, 2.2, 3));  // hair
    if (style == 2) v.push_back(cyl(0, -0.2, 2.0, 3.0, 3.0, 0.9, 1));  // helmet
    if (style == 3) v.push_back(ell(0, -1.2, 0.2, 2.6, 2.0, 2.8, 3));
    if (sex == 2) v.push_back(ell(0, -2.2, -1.5, 1.6, 1.2, 2.4, 3));
    if (bowed)
      for (Prim& p : v) {
        const double y = p.cy, z = p.cz, a = 0.5;
        p.cy = y * std::cos(a) - z * std::sin(a), p.cz = y * std::sin(a) + z * std::cos(a), p.pitch -= a;
      }
    turn_all(v, yaw);
    Canvas c(16, 16, 8, 8);
    c.draw(v);
    s.gm.frames.push_back(frame_of(c, 'Z', {}));
  }
  put_set(out, base, s);
}

// Crates carried by people: picture + 18 * direction, 108 pictures.
void carried_crates(Output& out, const std::string& prefix, int n) {
  Ramps r = ramps_from("person_ramp");
  r[10] = desc.colour("crate_" + std::to_string(n));
  const world::tpal pal = make_palette(r);
  SetOut s, sh;
  s.gm.typ = 'Z', sh.gm.typ = 'S', s.pal = pal, sh.with_pal = false;
  for (int f = 1; f <= 108; ++f) {
    const int dir = (f - 1) / 18, k = (f - 1) % 18;
    std::vector<Prim> v{box(0, 5, 24 - (k % 3), 3.2, 2.6, 2.6, 10)};
    turn_all(v, hex_yaw(dir));
    Canvas c(32, 48, 16, 40);
    c.draw(v);
    c.shadow(v);
    s.gm.frames.push_back(frame_of(c, 'Z', {}));
    sh.gm.frames.push_back(frame_of(c, 'S', {}));
  }
  put_set(out, "people\\" + prefix + "-box" + std::to_string(n), s);
  put_set(out, "people\\" + prefix + "-box" + std::to_string(n), sh);
}

// ---- Small sets ------------------------------------------------------------------

// A glowing effect in A frames: a ball that grows and fades, in ramp 4 of the
// effect palette (flame), ramp 5 (smoke) or ramp 6 (blue light).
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

// Q: raw indexed water-wave frames (read by the wave drawing itself).
void wave_set(Output& out, const std::string& name, int frames, int len) {
  SetOut s;
  s.gm.typ = 'Q';
  s.pal = make_palette(ramps_from("effect_ramp"));
  s.with_pal = false;
  for (int f = 1; f <= frames; ++f) {
    pictures::TGmFrame fr;
    fr.dx = std::uint16_t(len), fr.dy = 3;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < len; ++x) {
        const double v = std::sin((x + f * 2) * 2 * kPi / len) * (y == 1 ? 1.0 : 0.5);
        fr.data.push_back(v > 0.2 ? std::uint8_t(kRampLen * 5 + 1 + int(v * 20)) : 0);
      }
    s.gm.frames.push_back(std::move(fr));
  }
  put_set(out, name, s);
}

// ---- The table of fixed sets -------------------------------------------------

enum class Kind { gmx_mark, gma_mark, gmz_prop, gma_glow, gmz_flag, gmz_blood, gma_once, gmq_wave, gmt_warp };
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
    {"misc\\textiky", Kind::gma_mark, 4},
    {"efects\\craters\\craters_rocket", Kind::gma_once, 4},
    {"efects\\craters\\craters_car", Kind::gma_once, 4},
    {"efects\\craters\\craters_building_small", Kind::gma_once, 4},
    {"efects\\craters\\craters_building_big", Kind::gma_once, 4},
    {"misc\\vlajka", Kind::gma_mark, 8},
    {"efects\\lasers\\dlaser", Kind::gma_glow, 8},
    {"efects\\warp\\warp2.gmt", Kind::gmt_warp, 8},
    {"efects\\missiles\\projektil_srock_start", Kind::gma_glow, 12},
    {"efects\\missiles\\projektil_srock_end", Kind::gma_glow, 8},
    {"efects\\missiles\\projektil_end.gma", Kind::gma_glow, 8},
    {"efects\\missiles\\oblacky.gma", Kind::gma_glow, 10},
    {"efects\\missiles\\plamenomet.gma", Kind::gma_glow, 10},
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
      z_set(out, base, fs.frames, ramps_from("person_ramp"), [&](int f) {
        if (base.find("box") != std::string::npos) {  // crates: count 5..1 by direction
          const int dir = (f - 1) / 5, count = 5 - (f - 1) % 5;
          std::vector<Prim> v;
          for (int i = 0; i < count; ++i) v.push_back(box((i % 3 - 1) * 5.5, (i / 3) * 5.5 - 2, 2.5 + (i / 3) * 5, 2.5, 2.5, 2.5, 10));
          turn_all(v, hex_yaw(dir));
          return v;
        }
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
    case Kind::gmz_blood:
      z_set(out, base, fs.frames, ramps_from("person_ramp"), [&](int f) {
        return std::vector<Prim>{ell(0, 0, 0.2, 1.0 + f * 0.8, 0.8 + f * 0.6, 0.3, 7)};
      });
      break;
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
        const std::size_t r = d.routine([cls, n, s](Output& out) {
          const world::tdefclass& cl = defhumans.classes[cls];
          people_set(out, cl.symbols[n][s], cl, cls, n, s);
        });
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
    d.add(base, [base, k](Output& out) { wave_set(out, base, 8, 16 + 4 * k); });
  }
  for (int k = 0; k < 8; ++k)
    for (const char* series : {"efects\\lapser\\time_lapser_", "efects\\vevcont\\vevcont_"}) {
      const std::string base = series + std::to_string(k);
      d.add(base, [base](Output& out) { alpha_set(out, base, 8, 6, 12); });
    }
  for (int n = 1; n <= 10; ++n) {
    const std::string base = "misc\\art" + std::to_string(n);
    d.add(base, [base, n](Output& out) {
      z_set(out, base, 1, ramps_from("person_ramp"), [&](int) {
        return std::vector<Prim>{ell(0, 0, 6, 3 + n % 3, 3, 6, 6), box(0, 0, 1, 5, 5, 1, 9)};
      });
    });
  }
  for (int i = 1; i <= 10; ++i) {
    const std::string& fn = defvehicles.fires[i];
    if (fn.empty()) continue;
    const std::string base = "efects\\fires\\" + fn;
    d.add(base, [base, i](Output& out) {
      // Muzzle flashes: direction + 1, + 37 and + 73 for the three strengths.
      SetOut s = make_set('A', 108, {64, 64, 32, 40}, effect_pal(), [&](int f, Canvas& c) {
        const int dn = (f - 1) % 36, str = (f - 1) / 36;
        const Pt3 tip = turn({0, 4.0 + 2 * str, 0}, dir36_yaw(dn));
        int sx, sy, hv;
        Canvas::project(tip.x, tip.y, tip.z, sx, sy, hv);
        glow_frames(c, sx, sy, 3.0 + 2 * str + i % 3, 4, 1.0);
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
      alpha_set(out, base, 12, 4, size);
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
    d.add(base, [base](Output& out) {
      z_set(out, base, 36, ramps_from("vehicle_ramp"), [&](int f) {
        std::vector<Prim> v{ell(0, 0, 0, 0.9, 3.5, 0.9, 1), ell(0, -2.5, 0, 1.4, 0.5, 1.4, 8)};
        turn_all(v, dir36_yaw(f - 1));
        return v;
      });
    });
  }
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
