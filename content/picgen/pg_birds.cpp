// The birds that fly over the map: enviroment\ptak1 (eagle) and ptak2
// (small bird), each an X set with its palette and an S set of its shadows.
// Pictures 1..36 show the bird turning (36 directions, wings spread);
// from 37 on, six directions of the wing beat: 24 phases for the eagle, 6
// for the small bird (the first phase is also the glide).
#include <cmath>
#include <string>
#include <vector>

#include "content/picgen/picgen.h"

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

Prim part(Shape s, Pt3 c, double rx, double ry, double rz, int ramp) {
  Prim p;
  p.shape = s, p.cx = c.x, p.cy = c.y, p.cz = c.z, p.rx = rx, p.ry = ry, p.rz = rz, p.ramp = ramp;
  return p;
}

// A bird facing +y with its wings raised by `lift` radians, `span` wide,
// turned to the screen heading `heading` (clockwise from north, radians).
std::vector<Prim> bird(double span, double lift, double heading, double z) {
  const double s = span / 16;
  std::vector<Prim> v;
  v.push_back(part(Shape::ellipsoid, {0, 0, z}, 1.3 * s, 4.5 * s, 1.1 * s, 1));
  v.push_back(part(Shape::ellipsoid, {0, 4.6 * s, z + 0.4 * s}, 1.1 * s, 1.3 * s, 1.0 * s, 2));
  v.push_back(part(Shape::ellipsoid, {0, -5 * s, z}, 1.6 * s, 1.6 * s, 0.3 * s, 2));
  for (int side : {-1, 1}) {
    const double reach = 4.2 * s;
    Prim w = part(Shape::ellipsoid, {side * (1.2 * s + reach * std::cos(lift)), 0.5 * s, z + reach * std::sin(lift)},
                  reach, 1.6 * s, 0.25 * s, 1);
    w.roll = -side * lift;
    v.push_back(w);
  }
  for (Prim& p : v) {
    const Pt3 c = turn({p.cx, p.cy, p.cz}, -heading);
    p.cx = c.x, p.cy = c.y, p.cz = c.z, p.yaw -= heading;
  }
  return v;
}

}  // namespace

void bird_set(Output& out, int v) {
  const std::string key = "bird" + std::to_string(v);
  Ramps ramps{};
  for (int r = 1; r <= kRamps; ++r) ramps[std::size_t(r)] = desc.colour(key + "_body");
  ramps[2] = desc.colour(key + "_head");
  const double span = desc.num(key + "_span");
  const int phases = v == 1 ? 24 : 6;
  SetOut pics, shadows;
  pics.gm.typ = 'X', pics.pal = make_palette(ramps);
  shadows.gm.typ = 'S', shadows.with_pal = false;
  auto add = [&](double lift, double heading) {
    const int size = int(span * 2.5) + 8;
    Canvas c(size, size, size / 2, size / 2);
    c.draw(bird(span, lift, heading, 0));
    c.outline(3.0, 4);
    pics.gm.frames.push_back(frame_of(c, 'X', {}));
    Canvas g(size, size, size / 2, size / 2);
    g.shadow(bird(span, lift * 0.3, heading, 0.5));
    shadows.gm.frames.push_back(frame_of(g, 'S', {}));
  };
  // The heading of smer is smer + 30 degrees; each picture shows the middle of its range.
  for (int i = 0; i < 36; ++i) add(0.05, (i * 10 + 35) * kPi / 180);
  for (int d = 0; d < 6; ++d)
    for (int f = 0; f < phases; ++f) add(0.7 * std::sin(2 * kPi * f / phases), (d * 60 + 60) * kPi / 180);
  const std::string base = "enviroment\\ptak" + std::to_string(v);
  put_set(out, base, pics);
  put_set(out, base, shadows);
}

}  // namespace picgen
