// The vehicle sets: chassis with their attachment points, the engines and
// controls that sit on them, wheels and tracks, the riders of ridden
// animals, and the weapons of vehicles and buildings.
//
// A chassis is modelled once from its rules entry (movement, weight, wheel
// slots, nation) as a hull facing +y, then turned to each picture's drawing
// direction and tilt.  Engines, controls and weapons fitted per chassis are
// modelled in the same frame, so that the game draws them at the chassis's
// position; wheels and weapons are modelled about their own anchor, which
// the chassis picture names by a point record.
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "content/picgen/picgen.h"
#include "pictures/ugr_names.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"

namespace picgen {

namespace {

using world::defvehicles;
using Outline = std::vector<std::array<double, 2>>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTilt = 0.1;  // radians per tilt level of the chassis rows

// Ramps of the vehicle palettes (kinds.txt): 1 the side's colour.
enum Ramp : int { hull = 1, steel = 2, dark = 3, ivory = 4, glow = 5, red = 6, hide = 7, metal = 8, rubber = 9, glass = 10 };

// ---- Shapes -------------------------------------------------------------------

Prim solid(Shape s, Pt3 c, double rx, double ry, double rz, int ramp) {
  Prim p;
  p.shape = s, p.cx = c.x, p.cy = c.y, p.cz = c.z, p.rx = rx, p.ry = ry, p.rz = rz, p.ramp = ramp;
  return p;
}
Prim bx(Pt3 c, double rx, double ry, double rz, int ramp) { return solid(Shape::box, c, rx, ry, rz, ramp); }
Prim el(Pt3 c, double rx, double ry, double rz, int ramp) { return solid(Shape::ellipsoid, c, rx, ry, rz, ramp); }
Prim cyl_z(Pt3 c, double r, double half, int ramp) { return solid(Shape::cylinder, c, r, r, half, ramp); }
// A cylinder lying across (axis x) or along (axis y) the figure.
Prim cyl_x(Pt3 c, double r, double half, int ramp) {
  Prim p = solid(Shape::cylinder, c, r, r, half, ramp);
  p.roll = kPi / 2;
  return p;
}
Prim cyl_y(Pt3 c, double r, double half, int ramp) {
  Prim p = solid(Shape::cylinder, c, r, r, half, ramp);
  p.pitch = -kPi / 2;
  return p;
}
// A cone along the figure, narrowing towards +y.
Prim cone_y(Pt3 c, double r, double half, double taper, int ramp) {
  Prim p = cone(c, r, half, taper, ramp);
  p.pitch = -kPi / 2;
  return p;
}
// A side profile (y, z pairs about c) extruded across the figure.
Prim profile(Pt3 c, const Outline& yz, double half_width, int ramp) {
  Outline local;
  for (const auto& q : yz) local.push_back({-q[1], q[0]});
  Prim p = prism(c, local, half_width, ramp);
  p.roll = kPi / 2;
  return p;
}
// A plan outline (x, y pairs about c) extruded upwards.
Prim plan(Pt3 c, const Outline& xy, double half_height, int ramp) { return prism(c, xy, half_height, ramp); }
Outline polygon(int n, double r, double phase = 0) {
  Outline o;
  for (int i = 0; i < n; ++i) o.push_back({r * std::cos(phase + 2 * kPi * i / n), r * std::sin(phase + 2 * kPi * i / n)});
  return o;
}

void add(std::vector<Prim>& v, const std::vector<Prim>& more) { v.insert(v.end(), more.begin(), more.end()); }

// ---- Pictures -----------------------------------------------------------------

// Drawing direction and tilt of a chassis picture 1..72: 36 level
// directions, then three rows tilted forward and three backward, each for
// the six hex directions.
void chassis_pic(int p, int& dir36, int& tilt) {
  if (p <= 36) {
    dir36 = p - 1, tilt = 0;
  } else if (p <= 54) {
    tilt = (p - 37) / 6 + 1, dir36 = 6 * ((p - 37) % 6);
  } else {
    tilt = -((p - 55) / 6 + 1), dir36 = 6 * ((p - 55) % 6);
  }
}

// The turn of a figure facing +y shown in chassis picture p: its direction,
// the nose dipping for a forward tilt.
Mat3 body_turn(int p) {
  int d36, tilt;
  chassis_pic(p, d36, tilt);
  return mat_mul(mat_z(dir36_yaw(d36)), mat_x(-tilt * kTilt));
}

std::array<int, 3> record(Pt3 p, const Mat3& m, int lift) {
  const Pt3 q = rotate(p, m);
  int sx, sy, hv;
  Canvas::project(q.x, q.y, q.z, sx, sy, hv);
  return {sx, sy, hv + lift};
}

std::vector<Prim> turned(std::vector<Prim> v, const Mat3& m) {
  rotate_all(v, m);
  return v;
}

// A canvas large enough for a figure of radius r about its ground point.
Canvas canvas_for(double r) {
  const int R = int(std::ceil(r)) + 8;
  return Canvas(2 * R, 2 * R + R / 2, R, R + R / 2);
}

// Parts drawn over a body that is not part of the picture: only where they
// show in front of it.  `body` holds the body drawn alone.
Canvas draw_over(const Canvas& body, const std::vector<Prim>& parts) {
  Canvas c = body;
  std::fill(c.index.begin(), c.index.end(), std::uint8_t(0));
  c.draw(parts);
  return c;
}

world::tpal vehicle_pal(int nation) {
  Ramps rr = ramps_from("vehicle_ramp");
  rr[metal] = desc.colour("nation" + std::to_string(std::clamp(nation == 255 ? 0 : nation, 0, 3)) + "_gear");
  return make_palette(rr);
}

SetOut z_set_of(const world::tpal& pal) {
  SetOut s;
  s.gm.typ = 'Z', s.pal = pal;
  return s;
}

// ---- Chassis ------------------------------------------------------------------

enum class Hull { jeep, car, apc, truck, tank, heavy_tank, shifter, ironclad, hover, trike, halftrack, colossus, mount, beast };

// How a wheel picture sits at its slot: one wheel, the two wheels of one
// side, the two wheels of an axle, one side's track, both tracks, the hover
// skirt, or a side that changes between wheels and a track.
enum class Unit { wheel, side_pair, axle, track, twin_track, skirt, morph };

struct Slot {
  Pt3 at;          // anchor in the chassis frame
  Unit unit = Unit::wheel;
  double side = 1;  // outer side: -1 left, +1 right, 0 centre
};

struct Chassis {
  Hull kind = Hull::car;
  int nation = 0;
  double len = 24, wid = 13, hgt = 7, lift = 4;  // hull body; lift: its bottom above the ground
  double wheel_r = 3.6, tyre_w = 1.4, track_w = 3;
  double wheelbase = 14;
  Pt3 head, weapon, control, engine;
  std::vector<Slot> slots;  // one per wheel entry of the rules
  std::vector<Prim> body;
  double top() const { return lift + hgt; }
};

Hull hull_kind(const world::tdefchassis& ch) {
  if (ch.vehicle_type == 3) return Hull::beast;
  if (ch.vehicle_type == 2) return Hull::colossus;
  switch (ch.movement_type) {
    case 9: return Hull::mount;
    case 8: return Hull::colossus;
    case 7: return Hull::hover;
    case 6: return Hull::ironclad;
    case 5: return Hull::shifter;
    case 3: return Hull::halftrack;
    case 2: return ch.weight >= 4 ? Hull::heavy_tank : Hull::tank;
    case 4: return Hull::beast;
    default: break;
  }
  if (!ch.rider_symbol.empty()) return Hull::trike;
  if (ch.nwheels >= 4) return ch.weight >= 4 ? Hull::truck : Hull::apc;
  return ch.weight <= 1 ? Hull::jeep : Hull::car;
}

// Length, width, height and clearance: the descriptions' hull_<symbol> when
// given, else from the weight.
void measure(Chassis& c, const world::tdefchassis& ch) {
  const std::string key = "hull_" + ch.symbol;
  if (desc.has(key)) {
    const std::vector<double> m = desc.nums(key);
    if (m.size() != 4) throw std::runtime_error("kinds.txt: " + key + " wants length, width, height and clearance");
    c.len = m[0], c.wid = m[1], c.hgt = m[2], c.lift = m[3];
  } else {
    const double w = std::clamp<int>(ch.weight, 1, 10);
    c.len = desc.num("vehicle_length") + 3 * (w - 1), c.wid = desc.num("vehicle_width") + 1.6 * (w - 1);
    c.hgt = desc.num("vehicle_height") + 0.6 * (w - 1), c.lift = 3.5;
  }
}

// Wheel slots in the order of the rules' wheel entries.
void place_slots(Chassis& c, const world::tdefchassis& ch) {
  const int n = std::clamp(ch.nwheels, 0, 6);
  const double r = c.wheel_r, half = c.wid / 2, wb = c.wheelbase / 2;
  auto put = [&](Pt3 at, Unit u, double side) { c.slots.push_back({at, u, side}); };
  switch (c.kind) {
    case Hull::hover: put({0, 0, 0}, Unit::skirt, 0); break;
    case Hull::tank:
    case Hull::heavy_tank:
    case Hull::colossus:
      put({-(half + c.track_w / 2), 0, r}, Unit::track, -1);
      put({half + c.track_w / 2, 0, r}, Unit::track, 1);
      break;
    case Hull::shifter:
    case Hull::ironclad:
      put({-(half + c.track_w / 2), 0, r}, Unit::morph, -1);
      put({half + c.track_w / 2, 0, r}, Unit::morph, 1);
      break;
    case Hull::halftrack:
      put({0, wb, r}, Unit::axle, 0);
      put({0, -c.len * 0.18, r}, Unit::twin_track, 0);
      break;
    case Hull::trike:
      put({0, wb, r}, Unit::wheel, 0);
      if (n >= 3) {
        put({-(half * 0.8 + c.tyre_w), -wb, r}, Unit::wheel, -1);
        put({half * 0.8 + c.tyre_w, -wb, r}, Unit::wheel, 1);
      } else {
        put({0, -wb, r}, Unit::wheel, 0);
      }
      break;
    case Hull::apc:
    case Hull::truck:
      for (int i = 0; i < n; ++i) {
        const double side = i % 2 ? 1 : -1;
        const int axles = std::max(1, n / 2), axle = i / 2;
        const double y = axles == 1 ? 0 : wb - 2 * wb * axle / (axles - 1);
        put({side * (half + c.tyre_w / 2 - 0.4), y, r}, Unit::wheel, side);
      }
      break;
    default:
      for (int i = 0; i < n; ++i) {
        const double side = i % 2 ? 1 : -1;
        put({side * (half + c.tyre_w / 2 - 0.4), 0, r}, Unit::side_pair, side);
      }
      break;
  }
  // Entries beyond what the kind places repeat its last slot.
  while (int(c.slots.size()) < n) c.slots.push_back(c.slots.empty() ? Slot{{0, 0, r}, Unit::wheel, 0} : c.slots.back());
  c.slots.resize(std::size_t(n));
}

// Headlights, a pair at the front.
void lights(std::vector<Prim>& v, double x, double y, double z, double r = 0.9) {
  for (int s : {-1, 1}) v.push_back(el({s * x, y, z}, r, 0.5, r, glass));
}

// The hull of each kind.  Points: head on the driver's seat or hatch, weapon
// on the turret ring, control and engine on the rear deck.
void build_hull(Chassis& c) {
  std::vector<Prim>& v = c.body;
  const double L = c.len, W = c.wid, H = c.hgt, lo = c.lift, top = c.top();
  const bool round = c.nation == 2;
  c.weapon = {0, -L * 0.04, top};
  c.head = {-W * 0.24, L * 0.27, top + 2.4};
  c.control = {W * 0.3, -L * 0.34, top};
  c.engine = {0, -L * 0.36, top};
  switch (c.kind) {
    case Hull::jeep:
    case Hull::car: {
      const bool open = c.kind == Hull::jeep;
      const double deck = lo + H * (open ? 0.7 : 0.62);
      v.push_back(profile({0, 0, 0}, {{-L / 2, lo}, {-L / 2, deck}, {L * 0.12, deck}, {L * 0.5, lo + H * 0.45}, {L * 0.5, lo}}, W / 2, hull));
      for (double y : {c.wheelbase / 2, -c.wheelbase / 2})  // mudguards
        for (int s : {-1, 1}) v.push_back(bx({s * (W / 2 + 0.2), y, lo + H * 0.62}, c.tyre_w / 2 + 0.5, c.wheel_r + 0.6, 0.5, hull));
      lights(v, W * 0.32, L * 0.5, lo + H * 0.38);
      if (open) {
        Prim screen = bx({0, L * 0.1, deck + 1.8}, W * 0.44, 0.3, 1.8, glass);
        screen.pitch = -0.35;
        v.push_back(screen);
        for (int s : {-1, 1}) v.push_back(bx({s * W * 0.42, -L * 0.3, deck + 2.5}, 0.4, 0.4, 2.5, metal));  // roll bar
        v.push_back(bx({0, -L * 0.3, deck + 5}, W * 0.44, 0.4, 0.4, metal));
        for (int s : {-1, 1}) v.push_back(bx({s * W * 0.22, -L * 0.05, deck + 0.9}, W * 0.16, L * 0.09, 0.9, rubber));
        v.push_back(cyl_y({0, -L / 2 - 0.9, deck - 0.5}, c.wheel_r * 0.9, 0.8, rubber));  // spare wheel
        c.head = {-W * 0.22, -L * 0.05, deck + 7.5};
        c.weapon = {0, -L * 0.3, deck + 0.5};
      } else {
        // A scout car: a closed cabin, rounded for the riders of the south.
        if (round)
          v.push_back(el({0, -L * 0.08, deck}, W * 0.46, L * 0.34, H * 0.55, hull));
        else
          v.push_back(profile({0, 0, 0}, {{-L * 0.42, deck}, {-L * 0.42, deck + H * 0.5}, {L * 0.02, deck + H * 0.5}, {L * 0.18, deck}}, W * 0.44, hull));
        v.push_back(bx({0, L * 0.12, deck + H * 0.22}, W * 0.36, 0.3, H * 0.14, glass));
        c.weapon = {0, -L * 0.14, deck + H * 0.5};
      }
      c.engine = {0, L * 0.3, lo + H * 0.55};
      c.control = {W * 0.3, -L * 0.38, deck};
      break;
    }
    case Hull::apc: {
      v.push_back(profile({0, 0, 0}, {{-L / 2, lo}, {-L / 2, top}, {L * 0.2, top}, {L / 2, lo + H * 0.4}, {L / 2, lo}}, W / 2, hull));
      v.push_back(bx({0, -L * 0.15, top + 0.6}, W * 0.3, L * 0.18, 0.6, hull));  // roof hatch
      for (int s : {-1, 1}) {
        v.push_back(bx({s * (W / 2 + 0.3), -L * 0.05, lo + H * 0.55}, 0.4, L * 0.3, H * 0.2, metal));  // stowage
        v.push_back(bx({s * W * 0.25, L * 0.33, top - H * 0.3}, W * 0.1, 0.3, 0.4, glass));             // vision slits
      }
      lights(v, W * 0.36, L * 0.5, lo + H * 0.3);
      c.weapon = {0, -L * 0.15, top + 1.2};
      c.head = {-W * 0.24, L * 0.18, top + 2.4};
      break;
    }
    case Hull::truck: {
      const double cab = L * 0.3;
      v.push_back(bx({0, 0, lo + 1}, W * 0.3, L * 0.48, 1, metal));  // frame
      v.push_back(profile({0, 0, 0}, {{L / 2 - cab, lo}, {L / 2 - cab, top + H * 0.5}, {L / 2 - cab * 0.3, top + H * 0.5}, {L / 2, top - H * 0.2}, {L / 2, lo}}, W / 2, hull));
      v.push_back(bx({0, L / 2 - cab * 0.2, top + H * 0.1}, W * 0.42, 0.3, H * 0.28, glass));
      const double bed_y = -cab * 0.5, bed_l = L - cab - 1;
      v.push_back(bx({0, bed_y, lo + 2.4}, W / 2, bed_l / 2, 1, hull));  // bed
      for (int s : {-1, 1}) v.push_back(bx({s * (W / 2 - 0.4), bed_y, lo + 2.4 + H * 0.35}, 0.4, bed_l / 2, H * 0.35, hull));
      v.push_back(bx({0, bed_y - bed_l / 2 + 0.4, lo + 2.4 + H * 0.35}, W / 2, 0.4, H * 0.35, hull));
      v.push_back(el({0, bed_y - 1, lo + 3.5 + H * 0.4}, W * 0.44, bed_l * 0.4, H * 0.42, hide));  // tarpaulin load
      lights(v, W * 0.36, L / 2, lo + H * 0.45);
      c.head = {-W * 0.22, L / 2 - cab * 0.55, top + 1.5};
      c.weapon = {0, bed_y, lo + 3.5 + H * 0.8};
      c.control = {W * 0.3, L / 2 - cab * 0.6, top + H * 0.5};
      c.engine = {0, L / 2 - cab * 0.5, top + H * 0.5};
      break;
    }
    case Hull::tank:
    case Hull::heavy_tank:
    case Hull::ironclad: {
      const bool big = c.kind != Hull::tank;
      const double g = big ? 0.3 : 0.38;  // the glacis' share of the length
      v.push_back(profile({0, 0, 0},
                          {{-L / 2, lo + H * 0.15}, {-L / 2, top - H * 0.1}, {-L / 2 + 1, top}, {L * (0.5 - g), top},
                           {L / 2, lo + H * 0.45}, {L / 2 - 1.5, lo}, {-L / 2 + 1, lo}},
                          W / 2, hull));
      // Track guards over the tracks; side skirts on the heavy ones.
      for (int s : {-1, 1}) {
        const double x = s * (W / 2 + c.track_w / 2);
        v.push_back(bx({x, 0, top - H * (big ? 0.35 : 0.12)}, c.track_w / 2 + 0.3, L / 2 - 0.5, big ? H * 0.35 : 0.4, hull));
        if (big)
          for (int k = 0; k < 4; ++k)  // bolted skirt plates
            v.push_back(bx({x + s * (c.track_w / 2 + 0.35), -L * 0.36 + k * L * 0.24, top - H * 0.35}, 0.15, L * 0.1, H * 0.3, metal));
      }
      v.push_back(bx({0, -L * 0.36, top + 0.2}, W * 0.34, L * 0.1, 0.3, dark));  // engine grille
      lights(v, W * 0.36, L / 2 - 1, lo + H * 0.52, big ? 1.0 : 0.8);
      if (big) {
        // Armour over the glacis and spare track links.
        v.push_back(profile({0, 0, 0.6}, {{L * (0.5 - g) - 0.5, top}, {L / 2 - 0.5, lo + H * 0.5}, {L / 2 - 1.2, lo + H * 0.42}, {L * (0.5 - g) - 1, top - 0.6}}, W * 0.42, hull));
        for (int k = -1; k <= 1; ++k) v.push_back(bx({k * W * 0.26, L * 0.4, lo + H * 0.78}, W * 0.1, 0.6, 0.9, rubber));
        for (int s : {-1, 1}) v.push_back(cyl_z({s * W * 0.3, -L / 2 + 1.5, top + 1.2}, 0.8, 1.2, steel));  // exhausts
      }
      if (c.kind == Hull::ironclad) v.push_back(plan({0, L * 0.05, top + 0.7}, polygon(8, W * 0.42, kPi / 8), 0.7, metal));
      c.weapon = {0, -L * 0.06, top + (c.kind == Hull::ironclad ? 1.4 : 0)};
      c.head = {-W * 0.26, L * 0.24, top + 2.2};
      c.engine = {0, -L * 0.38, top};
      break;
    }
    case Hull::shifter: {
      // A wedge on two side pods that change between wheels and tracks.
      v.push_back(profile({0, 0, 0}, {{-L / 2, lo + H * 0.2}, {-L / 2, top}, {L * 0.05, top + H * 0.25}, {L / 2, lo + H * 0.35}, {L / 2 - 2, lo}, {-L / 2 + 2, lo}}, W * 0.4, hull));
      for (int s : {-1, 1}) v.push_back(profile({s * W * 0.45, 0, 0}, {{-L * 0.45, lo + H * 0.3}, {-L * 0.4, top - H * 0.2}, {L * 0.35, top - H * 0.2}, {L * 0.45, lo + H * 0.3}}, W * 0.08, metal));
      v.push_back(bx({0, L * 0.2, top + H * 0.05}, W * 0.22, L * 0.08, 0.4, glass));
      lights(v, W * 0.25, L / 2 - 0.5, lo + H * 0.35);
      c.weapon = {0, -L * 0.12, top + H * 0.12};
      break;
    }
    case Hull::hover: {
      v.push_back(el({0, 0, lo + H * 0.45}, W / 2, L / 2, H * 0.55, hull));
      v.push_back(bx({0, -L * 0.05, lo + H * 0.25}, W / 2 + 0.5, L * 0.42, H * 0.25, metal));  // rub strake
      v.push_back(el({0, L * 0.2, top - H * 0.05}, W * 0.25, L * 0.18, H * 0.32, glass));     // canopy
      for (int s : {-1, 1}) {
        v.push_back(cyl_y({s * W * 0.28, -L * 0.42, top + 1}, 2.6, 1.3, metal));  // fan ducts
        v.push_back(cyl_y({s * W * 0.28, -L * 0.42 - 0.2, top + 1}, 1.9, 1.3, dark));
      }
      v.push_back(profile({0, -L * 0.42, 0}, {{-2, top}, {-2, top + 5}, {1, top}}, 0.4, hull));  // fin
      c.weapon = {0, -L * 0.1, top + 0.6};
      c.head = {0, L * 0.22, top + 2};
      c.engine = {0, -L * 0.3, top};
      break;
    }
    case Hull::trike: {
      const double seat = lo + H * 0.5;
      v.push_back(bx({0, 0, lo + 1.5}, 0.8, L * 0.4, 0.8, metal));                  // frame tube
      v.push_back(el({0, L * 0.15, seat + 0.8}, W * 0.22, L * 0.16, H * 0.3, hull));  // tank
      v.push_back(bx({0, -L * 0.1, seat + 0.3}, W * 0.2, L * 0.14, 0.6, rubber));     // seat
      Prim fork = bx({0, L * 0.36, lo + H * 0.5}, 0.5, 0.5, H * 0.5, metal);
      fork.pitch = 0.35;
      v.push_back(fork);
      v.push_back(bx({0, L * 0.32, seat + 2}, W * 0.3, 0.35, 0.35, metal));  // handlebars
      v.push_back(el({0, L * 0.44, seat}, 1, 0.6, 1, glass));
      if (c.slots.size() >= 3) v.push_back(bx({0, -c.wheelbase / 2, c.wheel_r}, W * 0.42, 0.6, 0.6, metal));  // rear axle
      c.head = {0, -L * 0.1, seat + 8.8};
      c.weapon = {0, L * 0.3, seat + 2.6};
      c.control = {0, -L * 0.1, seat + 1};
      c.engine = {0, -L * 0.02, lo + 1.5};
      break;
    }
    case Hull::halftrack: {
      const double hood = L * 0.3;
      v.push_back(profile({0, 0, 0}, {{-L / 2, lo}, {-L / 2, top}, {L / 2 - hood, top}, {L / 2 - hood, top + H * 0.45}, {L / 2 - hood * 0.8, top + H * 0.45}, {L / 2 - hood * 0.6, top}, {L / 2, top - H * 0.3}, {L / 2, lo}}, W / 2, hull));
      if (round) v.push_back(el({0, L / 2 - hood * 0.4, top - H * 0.25}, W * 0.44, hood * 0.5, H * 0.4, hull));
      v.push_back(bx({0, L / 2 - hood * 0.68, top + H * 0.25}, W * 0.4, 0.3, H * 0.2, glass));
      v.push_back(bx({0, -L * 0.2, top + 0.3}, W * 0.4, L * 0.22, 0.3, hide));  // cargo cover
      lights(v, W * 0.34, L / 2, lo + H * 0.5);
      c.head = {-W * 0.22, L / 2 - hood - 1.5, top + 1.8};
      c.weapon = {0, -L * 0.2, top + 0.6};
      c.engine = {0, L / 2 - hood * 0.5, top - H * 0.1};
      c.control = {W * 0.3, -L * 0.4, top};
      break;
    }
    case Hull::colossus: {
      // A moving fortress: tracked hull blocks, a deck with six sponsons
      // and a citadel carrying the main gun.
      for (int s : {-1, 1}) {
        v.push_back(bx({s * (W / 2 - c.track_w / 2), 0, c.wheel_r}, c.track_w / 2, L / 2, c.wheel_r, rubber));
        for (int k = 0; k < 5; ++k) v.push_back(cyl_x({s * (W / 2 + 0.1), -L * 0.4 + k * L * 0.2, c.wheel_r}, c.wheel_r * 0.8, 0.4, metal));
      }
      v.push_back(profile({0, 0, 0}, {{-L / 2, lo}, {-L / 2 + 2, top}, {L / 2 - 4, top}, {L / 2, lo + H * 0.4}, {L / 2 - 2, lo}}, W / 2 - c.track_w * 0.6, hull));
      v.push_back(plan({0, -L * 0.05, top + H * 0.35}, polygon(8, W * 0.3, kPi / 8), H * 0.35, hull));
      v.push_back(plan({0, -L * 0.05, top + H * 0.75}, polygon(8, W * 0.22, kPi / 8), H * 0.1, metal));
      for (int k = 0; k < 6; ++k) {
        const Pt3 sp = turn({0, W * 0.42, 0}, k * kPi / 3);
        v.push_back(cyl_z({sp.x * 1.05, sp.y * 1.5, top + 0.8}, 2.8, 0.8, metal));
      }
      c.weapon = {0, -L * 0.05, top + H * 0.85};
      break;
    }
    case Hull::mount:
      v.push_back(cyl_z({0, 0, 1}, 4, 1, metal));
      v.push_back(cyl_z({0, 0, 2.4}, 3, 0.4, hull));
      c.weapon = {0, 0, 2.8};
      break;
    case Hull::beast: break;
  }
}

Chassis chassis_of(int p) {
  const world::tdefchassis& ch = defvehicles.chassis[p];
  Chassis c;
  c.kind = hull_kind(ch);
  c.nation = ch.nation == 255 ? 0 : ch.nation;
  measure(c, ch);
  const bool tracked = c.kind == Hull::tank || c.kind == Hull::heavy_tank || c.kind == Hull::ironclad ||
                       c.kind == Hull::shifter || c.kind == Hull::colossus;
  c.wheel_r = tracked ? c.lift * 0.9 : c.kind == Hull::hover ? 0 : std::max(2.4, c.lift * 0.95);
  c.tyre_w = c.kind == Hull::trike ? 1.8 : 1.2 + 0.15 * std::clamp<int>(ch.weight, 1, 5);
  c.track_w = c.kind == Hull::heavy_tank || c.kind == Hull::ironclad ? 4.2 : c.kind == Hull::colossus ? 8 : 3.2;
  c.wheelbase = c.len * (c.kind == Hull::trike ? 0.72 : 0.62);
  place_slots(c, ch);
  build_hull(c);
  return c;
}

// ---- Mastodon -----------------------------------------------------------------

// A tusked beast of burden facing +y in picture k (1..89) of a direction:
// standing, walking (6..17), rearing (20..29), trumpeting (31..40), goring
// (42..51), lying down (54..57), turning right (59..66) and left (67..74),
// dying (75..89).  `seat` is the rider's seat on its back.
std::vector<Prim> mastodon(int k, Pt3& seat) {
  double gait = 0, rear = 0, trunk = 0, head_dip = 0, sink = 0, roll = 0, turn_by = 0;
  bool walking = false;
  if (k >= 6 && k <= 17) walking = true, gait = (k - 6) / 12.0;
  if (k >= 20 && k <= 29) rear = 0.35 * std::sin(kPi * (k - 20) / 9.0);
  if (k >= 31 && k <= 40) trunk = std::sin(kPi * (k - 31) / 9.0);
  if (k >= 42 && k <= 51) head_dip = std::sin(kPi * (k - 42) / 9.0);
  if (k >= 54 && k <= 57) sink = (k - 53) / 4.0;
  if (k >= 59 && k <= 74) {
    walking = true, gait = ((k - 59) % 8) / 8.0;
    turn_by = (k <= 66 ? -1 : 1) * 0.25 * std::sin(kPi * ((k - 59) % 8) / 8.0);
  }
  if (k >= 75) {
    const double t = std::min(1.0, (k - 74) / 12.0);
    sink = t, roll = t * 1.2;
  }
  std::vector<Prim> v;
  const double hip = 14 * (1 - 0.45 * sink);
  for (int fx : {-1, 1})
    for (int fy : {-1, 1}) {
      const double sw = walking ? 0.45 * std::sin(2 * kPi * gait + (fx * fy > 0 ? 0 : kPi)) : 0;
      Prim leg = cyl_z({fx * 5.5, fy * 9 + std::sin(sw) * hip / 2, hip / 2}, 3.1, hip / 2, hide);
      leg.pitch = sw;
      if (fy > 0 && rear > 0) leg.cz += rear * 16, leg.pitch = -rear * 2;
      v.push_back(leg);
      // The foot at the leg's lower end.
      const Pt3 foot = rotate({leg.cx, leg.cy, leg.cz - hip / 2 + 0.6}, mat_x(leg.pitch), {leg.cx, leg.cy, leg.cz});
      Prim f = cyl_z(foot, 3.4, 0.6, dark);
      f.pitch = leg.pitch;
      v.push_back(f);
    }
  const double back = hip + 8;
  v.push_back(el({0, 0, back}, 9, 16, 9.5, hide));
  v.push_back(el({0, 7, back + 6}, 7, 7, 6, hide));                 // shoulder hump
  v.push_back(bx({0, -1, back + 8.6}, 7.5, 7, 0.8, hull));           // saddle cloth in the side's colour
  v.push_back(bx({0, -1, back + 10}, 4, 4.5, 1.2, rubber));          // saddle
  const Pt3 neck{0, 16 - head_dip * 2, back + 3 - head_dip * 6};
  v.push_back(el(neck, 6, 6, 6.5, hide));                             // head
  for (int s : {-1, 1}) {
    v.push_back(el({s * 6.0, neck.y - 2, neck.z + 1}, 1.2, 3, 4, hide));  // ears
    Prim tusk = cone_y({s * 3.2, neck.y + 5 + head_dip * 3, neck.z - 4 + head_dip}, 1.2, 5, 0.2, ivory);
    tusk.pitch += 0.5 - head_dip * 0.5;
    v.push_back(tusk);
  }
  // The trunk, three tapering pieces swinging up when it trumpets.
  Pt3 at{0, neck.y + 5, neck.z - 2};
  double a = -1.3 + trunk * 2.2 - head_dip * 0.3;
  for (int i = 0; i < 3; ++i) {
    const double seg = 3.2;
    const Pt3 mid{0, at.y + std::cos(a) * seg / 2, at.z + std::sin(a) * seg / 2};
    Prim t = cone_y(mid, 1.9 - 0.45 * i, seg / 2, 0.75, hide);
    t.pitch = a - kPi / 2;
    v.push_back(t);
    at = {0, at.y + std::cos(a) * seg, at.z + std::sin(a) * seg};
    a -= 0.45 - trunk * 0.3;
  }
  v.push_back(cyl_z({0, -16, back - 2}, 0.6, 3, hide));  // tail
  seat = {0, -1, back + 11.5};
  // Rearing lifts the front; dying rolls it onto its side.
  Mat3 m = kIdentity;
  if (rear > 0) m = mat_x(rear);
  if (roll > 0) m = mat_mul(mat_y(roll), m);
  if (turn_by != 0) m = mat_mul(mat_z(turn_by), m);
  const Pt3 pivot{0, -9, 0};
  rotate_all(v, m, pivot);
  seat = rotate(seat, m, pivot);
  if (roll > 0)
    for (Prim& p : v) p.cz = std::max(p.cz - sink * 6, 0.5);
  return v;
}

// The rider of a ridden animal: its seat on the animal's 89 pictures in
// each of the six directions, each carrying the rider point, then the
// rider's upper body turned to the 36 weapon directions (pictures 535..570)
// and firing (571..606), each carrying the head and the shot points.
SetOut rider_set(const world::tpal& pal) {
  SetOut s = z_set_of(pal);
  for (int pic = 1; pic <= 6 * 89; ++pic) {
    const int dir = (pic - 1) / 89, k = (pic - 1) % 89 + 1;
    Pt3 seat;
    mastodon(k, seat);
    const Mat3 m = mat_z(hex_yaw(dir));
    // The rider's legs astride the saddle; the upper body is a picture of its own.
    std::vector<Prim> legs;
    for (int side : {-1, 1}) {
      Prim leg = bx({seat.x + side * 4.6, seat.y + 0.8, seat.z - 2.4}, 0.9, 1.3, 3, hull);
      leg.roll = side * 0.3;
      legs.push_back(leg);
    }
    legs.push_back(bx({seat.x, seat.y, seat.z - 0.2}, 3.6, 2.2, 1, hull));
    Canvas c = canvas_for(48);
    c.draw(turned(legs, m));
    c.outline();
    s.gm.frames.push_back(frame_of(c, 'Z', {record(seat, m, 2)}));
  }
  for (int pic = 1; pic <= 72; ++pic) {
    const bool firing = pic > 36;
    const Mat3 m = mat_z(dir36_yaw((pic - 1) % 36));
    std::vector<Prim> v{el({0, 0, 4.5}, 3.1, 2.2, 4.6, hull), bx({0, -2.3, 4.5}, 2, 0.8, 2.8, metal)};
    for (int side : {-1, 1}) {
      Prim arm = bx({side * 2.4, 2.8, 7}, 0.9, 3, 0.9, hull);
      arm.yaw = -side * 0.25;
      v.push_back(arm);
    }
    const double kick = firing ? 0.9 : 0;
    v.push_back(cyl_y({0.9, 6.5 - kick, 7.6}, 0.55, 4.5, steel));  // rifle
    v.push_back(bx({0.9, 2.4 - kick, 7.1}, 0.6, 1.6, 0.9, metal));
    Canvas c = canvas_for(16);
    c.draw(turned(v, m));
    c.outline();
    s.gm.frames.push_back(frame_of(c, 'Z', {record({0, 0, 11.5}, m, 2), record({0.9, 11.2 - kick, 7.6}, m, 2)}));
  }
  return s;
}

void mastodon_sets(Output& out, const std::string& ps, const world::tpal& pal) {
  SetOut s = z_set_of(pal), sh;
  sh.gm.typ = 'S', sh.with_pal = false;
  for (int dir = 0; dir < 6; ++dir)
    for (int k = 1; k <= 89; ++k) {
      Pt3 seat;
      const std::vector<Prim> v = turned(mastodon(k, seat), mat_z(hex_yaw(dir)));
      Canvas c = canvas_for(48);
      c.draw(v);
      c.outline();
      c.shadow(v);
      s.gm.frames.push_back(frame_of(c, 'Z', {record(seat, mat_z(hex_yaw(dir)), 2)}));
      sh.gm.frames.push_back(frame_of(c, 'S', {}));
    }
  put_set(out, "vehicles\\p-" + ps, s);
  put_set(out, "vehicles\\p-" + ps, sh);
}

// ---- Engines and controls ---------------------------------------------------------

// Engine m on the chassis's engine deck, in animation beat 0..2: an oil
// motor's exhausts puffing, a sun cell's panels turning to the light, a
// veverovo core's crystal pulsing.
std::vector<Prim> engine_parts(const Chassis& c, int m, int beat) {
  const Pt3 e = c.engine;
  const double w = c.wid;
  std::vector<Prim> v;
  if (c.kind == Hull::beast) {  // saddle bags
    for (int s : {-1, 1}) v.push_back(bx({s * 9.5, -4, 26}, 1.4, 3.5, 3, hide));
    return v;
  }
  switch (m) {
    case 1:
      v.push_back(bx({e.x, e.y, e.z + 0.5}, w * 0.2, 1.6, 0.6, dark));
      for (int s : {-1, 1}) {
        v.push_back(cyl_z({s * w * 0.18, e.y - 0.8, e.z + 1.8}, 0.6, 1.4, steel));
        if (beat > 0) v.push_back(el({s * w * 0.18, e.y - 1.4 - beat * 0.8, e.z + 3.6 + beat * 1.3}, 0.9 + 0.4 * beat, 0.9 + 0.4 * beat, 0.8 + 0.3 * beat, dark));
      }
      break;
    case 2:
      for (int s : {-1, 1}) {
        Prim panel = bx({s * w * 0.2, e.y, e.z + 1.2}, w * 0.18, 2.2, 0.2, glass);
        panel.pitch = 0.35 + 0.12 * beat;
        panel.yaw = s * 0.1;
        v.push_back(panel);
        v.push_back(cyl_z({s * w * 0.2, e.y, e.z + 0.5}, 0.35, 0.6, metal));
      }
      break;
    default: {
      v.push_back(cyl_z({e.x, e.y, e.z + 0.5}, 2, 0.5, metal));
      Prim core = el({e.x, e.y, e.z + 2.6 + 0.25 * beat}, 1.2 + 0.2 * beat, 1.2 + 0.2 * beat, 1.8 + 0.2 * beat, glow);
      v.push_back(core);
      for (int k = 0; k < 3; ++k) {
        const Pt3 q = turn({1.9, 0, 0}, k * 2 * kPi / 3);
        v.push_back(bx({e.x + q.x, e.y + q.y, e.z + 2.2}, 0.3, 0.3, 1.8, metal));
      }
      break;
    }
  }
  return v;
}

// Control k in beat 0..2: a crew hatch or an open seat's driver (whose head
// is a picture of its own), a remote receiver, a computer's sensor dome
// blinking, a rider or a hominid driver out of the hatch, heads and all.
std::vector<Prim> control_parts(const Chassis& c, int k, int beat) {
  std::vector<Prim> v;
  // A truck's crew sits in the closed cab: they show at its roof hatch.
  const Pt3 h = c.kind == Hull::truck ? Pt3{c.head.x, c.head.y, c.control.z + 2.2} : c.head, q = c.control;
  const bool seated = c.kind == Hull::jeep || c.kind == Hull::trike;
  // A driver's upper body below the head point, leaning by `hunch`.
  auto driver = [&](int cloth, double hunch, bool head) {
    const double drop = seated ? 5.2 : 3.6;
    const Pt3 b{h.x, h.y - hunch, h.z - drop};
    v.push_back(el(b, 2.8, 2, seated ? 3.4 : 2.6, cloth));
    for (int s : {-1, 1}) {
      Prim arm = bx({b.x + s * 2.7, b.y + 2.2, b.z + 0.4}, 0.8, 2.4, 0.8, cloth);
      arm.pitch = -0.4 - hunch * 0.1;
      v.push_back(arm);
    }
    if (head) {
      v.push_back(el({h.x, h.y - hunch * 1.2, h.z - hunch * 0.6}, 2.4, 2.5, 2.6, cloth == hide ? hide : ivory));
      if (cloth != hide) v.push_back(el({h.x, h.y - hunch * 1.2 - 0.4, h.z + 1.2 - hunch * 0.6}, 2.5, 2.5, 1.5, dark));  // cap
    }
    if (!seated) v.push_back(cyl_z({h.x, h.y, h.z - 3.2}, 2.6, 0.35, metal));  // hatch ring
  };
  switch (k) {
    case 1:
      if (seated) {
        driver(hull, 0, false);
      } else {
        Prim lid = cyl_z({h.x - 0.5, h.y - 3, h.z - 1.2}, 2.2, 0.3, hull);
        lid.pitch = 1.2;
        v.push_back(lid);
        v.push_back(cyl_z({h.x, h.y, h.z - 2.2}, 2.4, 0.3, metal));  // hatch ring
      }
      break;
    case 2:
      v.push_back(cyl_z({q.x, q.y, q.z + 4}, 0.45, 4, metal));
      v.push_back(cone({q.x, q.y + 0.4, q.z + 8.2}, 2, 0.5, 0.3, steel));  // receiver dish
      v.push_back(el({q.x, q.y, q.z + 9}, 0.7, 0.7, 0.7, red));
      v.push_back(bx({q.x, q.y, q.z + 0.6}, 1.4, 1.4, 0.6, dark));
      break;
    case 3:
      v.push_back(el({q.x, q.y, q.z + 0.6}, 2.7, 2.7, 2.1, glass));
      v.push_back(bx({q.x, q.y + 1.8, q.z + 1.4}, 2, 0.4, 0.5, dark));  // sensor bar
      v.push_back(el({q.x + (beat == 0 ? -1.3 : 1.3), q.y + 2.3, q.z + 1.4}, 0.6, 0.6, 0.6, beat == 0 ? red : glow));
      break;
    case 4: driver(hull, 0.8 + 0.3 * beat, !seated); break;
    default: driver(hide, 1.6, true); break;  // a hominid hunched over the wheel
  }
  return v;
}

// ---- Wheels ------------------------------------------------------------------------

// The chassis and slot where a wheel kind is first used.
bool wheel_use(int w, Chassis& c, Slot& slot) {
  for (int p = 1; p <= world::maxchassis; ++p) {
    const world::tdefchassis& ch = defvehicles.chassis[p];
    if (ch.symbol.empty()) continue;
    for (int i = 1; i <= std::min(ch.nwheels, 6); ++i)
      if (ch.wheels[i] == w) {
        c = chassis_of(p);
        slot = c.slots[std::size_t(i - 1)];
        return true;
      }
  }
  return false;
}

// One wheel about its hub, turned by `spin` (radians), its hub cap on side s.
void wheel(std::vector<Prim>& v, Pt3 at, double r, double width, double side, double spin) {
  v.push_back(cyl_x(at, r, width / 2, rubber));
  v.push_back(cyl_x({at.x + side * 0.15, at.y, at.z}, r * 0.55, width / 2, metal));
  for (int k = 0; k < 3; ++k) {  // spokes show the roll
    const double a = spin + k * kPi / 3;
    Prim spoke = bx({at.x + side * (width / 2), at.y, at.z}, 0.2, r * 0.5, 0.35, steel);
    spoke.pitch = a;
    v.push_back(spoke);
  }
}

// A track about its centre: the belt, road wheels and cleats moving on by
// a third of their pitch each phase.
void track(std::vector<Prim>& v, Pt3 at, double len, double r, double width, double side, int phase) {
  v.push_back(bx(at, width / 2, len / 2 - r * 0.5, r, rubber));
  for (int e : {-1, 1}) v.push_back(cyl_x({at.x, at.y + e * (len / 2 - r * 0.9), at.z}, r, width / 2, rubber));
  const int wheels = std::max(3, int(len / (2.2 * r)));
  for (int k = 0; k < wheels; ++k) {
    const double y = at.y - len / 2 + r + (len - 2 * r) * k / (wheels - 1);
    v.push_back(cyl_x({at.x + side * 0.2, y, at.z - r * 0.15}, r * 0.7, width / 2, metal));
  }
  const double pitch = 2.2;
  const int cleats = int(len / pitch);
  for (int k = 0; k < cleats; ++k) {
    const double y = at.y - len / 2 + r * 0.6 + std::fmod(k * pitch + phase * pitch / 3, len - 1.2 * r);
    v.push_back(bx({at.x, y, at.z + r + 0.05}, width / 2 + 0.05, 0.35, 0.25, steel));
  }
}

// The wheel unit of a slot in roll phase `phase` (0..5), in form B (the
// other form of a changing side) when `other`, half way there when `mid`
// is 1 or 2.
std::vector<Prim> wheel_unit(const Chassis& c, const Slot& s, int phase, bool other, int mid) {
  std::vector<Prim> v;
  const double r = c.wheel_r, spin = -phase * kPi / 9;
  switch (s.unit) {
    case Unit::wheel: {
      // A trike drives on fatter rear tyres than its steering wheel.
      const double w = c.kind == Hull::trike && s.at.y < 0 ? c.tyre_w * 1.35 : c.tyre_w;
      wheel(v, {0, 0, 0}, r, w, s.side == 0 ? 1 : s.side, spin);
      break;
    }
    case Unit::side_pair:
      for (double y : {c.wheelbase / 2, -c.wheelbase / 2}) wheel(v, {0, y, 0}, r, c.tyre_w, s.side, spin);
      v.push_back(bx({-s.side * c.tyre_w * 0.6, 0, 0}, 0.3, c.wheelbase / 2, 0.3, metal));  // axle beam
      break;
    case Unit::axle:
      for (int sd : {-1, 1}) wheel(v, {sd * (c.wid / 2 + c.tyre_w / 2 - 0.4), 0, 0}, r, c.tyre_w, sd, spin);
      break;
    case Unit::track:
      track(v, {0, 0, 0}, c.len, r, c.track_w, s.side, phase);
      break;
    case Unit::twin_track:
      for (int sd : {-1, 1}) track(v, {sd * (c.wid / 2 - c.track_w / 2 + 0.4), 0, 0}, c.len * 0.55, r, c.track_w, sd, phase);
      break;
    case Unit::skirt: {
      // A rubber skirt with spray blown out under it.
      v.push_back(el({0, 0, 1.6}, c.wid / 2 + 1.2, c.len / 2 + 1.2, 1.8, rubber));
      for (int k = 0; k < 6; ++k) {
        const Pt3 q = turn({0, c.len / 2 + 1.5, 0}, k * kPi / 3 + phase * 0.35);
        Prim spray = el({q.x * (c.wid / c.len), q.y, 0.5}, 1.6, 1.6, 0.5, glass);
        spray.casts = false;
        v.push_back(spray);
      }
      break;
    }
    case Unit::morph: {
      // Form A a track; form B three wheels standing out of the pod; the
      // steps between lower the wheels out of the track.
      const double out = other ? 1.0 : mid / 3.0;
      if (!other) track(v, {0, 0, out * 0.8}, c.len * 0.9, r, c.track_w, s.side, phase);
      if (other || mid > 0)
        for (double y : {c.len * 0.32, 0.0, -c.len * 0.32})
          wheel(v, {s.side * 0.6 * out, y, -0.2 * out}, r * (0.8 + 0.3 * out), c.tyre_w + 0.6, s.side, spin);
      break;
    }
  }
  return v;
}

// Wheels and tracks by wheel type: 1 wheels, 36 level directions × 3 roll
// phases; 2 tracks, 72 chassis pictures × 3 phases; 3 changing sides, 72 ×
// 3 phases of form A, the two steps of the change, then 36 × 6 phases of
// form B; 4 hover skirts, 72 × 3 phases.  The hub point is the first triple.
void wheel_set_of(Output& out, int w) {
  const world::tdefwheel& wd = defvehicles.wheels[w];
  if (wd.symbol.empty()) return;
  const std::string base = "vehicles\\" + wd.symbol;
  if (out.has(base + ".gmz")) return;
  Chassis c;
  Slot slot{{0, 0, 0}, wd.wheeltype == 2 ? Unit::track : wd.wheeltype == 4 ? Unit::skirt : Unit::wheel, 1};
  if (!wheel_use(w, c, slot)) c.wheel_r = 3.4;  // a kind no chassis uses: a plain wheel
  if (wd.wheeltype == 3 && slot.unit != Unit::morph) slot.unit = Unit::morph;
  const int pics = wd.wheeltype == 1 ? 108 : wd.wheeltype == 3 ? 576 : 216;
  SetOut s = z_set_of(vehicle_pal(c.nation));
  for (int pic = 1; pic <= pics; ++pic) {
    int body = 1, phase = 0, mid = 0;
    bool other = false;
    if (wd.wheeltype == 1) {
      body = (pic - 1) % 36 + 1, phase = (pic - 1) / 36;
    } else if (wd.wheeltype == 3 && pic > 216) {
      if (pic <= 360) {
        body = (pic - 217) % 72 + 1, mid = (pic - 217) / 72 + 1;
      } else {
        body = (pic - 361) % 36 + 1, phase = (pic - 361) / 36, other = true;
      }
    } else {
      body = (pic - 1) % 72 + 1, phase = (pic - 1) / 72;
    }
    const Mat3 m = body_turn(body);
    Canvas cv = canvas_for(std::max(c.len, c.wid) * 0.6 + 6);
    const std::vector<Prim> v = turned(wheel_unit(c, slot, phase, other, mid), m);
    cv.draw(v);
    cv.outline();
    s.gm.frames.push_back(frame_of(cv, 'Z', {record({0, 0, 0}, m, 3)}));
  }
  put_set(out, base, s);
}

// ---- Weapons -----------------------------------------------------------------------

enum class Arm {
  cupola, mg, gatling, cannon, rockets, long_rocket, missile, burnout, laser, twin_laser, obelisk, radar, beacon,
  cargo, crane, dozer, volley, flamer, charge, dampener, core, tusks
};

bool is_remainder(int z) {
  for (int k = 1; k <= world::maxweapons; ++k)
    if (defvehicles.weapons[k].rocketremainderweapon == z) return true;
  return false;
}

// What a weapon is, from its rules: its attack's picture type first, then
// its rotation and what it carries.
Arm arm_of(int z) {
  const world::tdefweapon& w = defvehicles.weapons[z];
  if (w.canattack) switch (w.attack.anim_type) {
      case 1: return w.attack.anim_count >= 3 ? Arm::gatling : Arm::mg;
      case 2: return Arm::cannon;
      case 7: return w.attack.anim_count <= 1 ? Arm::long_rocket : Arm::rockets;
      case 23: return Arm::missile;
      case 8: return w.customlaser == 3 ? Arm::obelisk : Arm::laser;
      case 17: return Arm::twin_laser;
      case 9: return Arm::volley;
      case 10: return Arm::flamer;
      case 11: return Arm::tusks;
      case 12: return Arm::dozer;
      case 14: return Arm::crane;
      case 18: return Arm::dampener;
      case 19: return Arm::charge;
      default: return Arm::cannon;
    }
  if (w.rotate_type == 7) return w.sound.find("relay") != std::string::npos ? Arm::beacon : Arm::radar;
  if (is_remainder(z)) return Arm::burnout;
  if (w.cargo_size > 0 || (w.rotate_type == 1 && w.weight2 < 10)) return Arm::cargo;
  if (w.rotate_type == 1) return Arm::core;
  return Arm::cupola;
}

// A turret body of the nation's style about the mount: Meridian faceted,
// Khaldar domed, Borean a slab with a sloped face.
void turret(std::vector<Prim>& v, int nation, double r, double h) {
  if (nation == 2) {
    v.push_back(el({0, 0, h * 0.45}, r, r * 1.05, h, hull));
  } else if (nation == 3) {
    v.push_back(profile({0, 0, 0}, {{-r * 1.1, 0}, {-r * 1.1, h * 1.25}, {r * 0.5, h * 1.25}, {r * 1.1, h * 0.4}, {r * 1.1, 0}}, r * 0.95, hull));
  } else {
    v.push_back(plan({0, 0, h * 0.55}, polygon(6, r * 1.1, kPi / 6), h * 0.55, hull));
    v.push_back(plan({0, 0, h * 1.15}, polygon(6, r * 0.8, kPi / 6), h * 0.08, hull));
  }
  v.push_back(cyl_z({0, 0, 0.35}, r * 1.08, 0.35, dark));  // ring
}

// A weapon model about its mount, facing +y; `fire` 0..2 its recoil or
// discharge step, `beat` its animation step.  Muzzles in model space.
struct ArmModel {
  std::vector<Prim> v;
  std::vector<Pt3> muzzles;
};

// Guns in turrets, beam weapons and the cupola.
void arm_guns(ArmModel& m, Arm kind, int z, double k, int count, int fire) {
  const world::tdefweapon& w = defvehicles.weapons[z];
  const int nat = w.nation;
  auto& v = m.v;
  auto barrel = [&](double x, double z0, double r, double len, double back) {
    const double y0 = 2.2 * k - back;
    v.push_back(cyl_y({x, y0 + len / 2, z0}, r * 1.3, len / 2, steel));
    m.muzzles.push_back({x, y0 + len + 0.5, z0});
  };
  const double recoil = fire * 0.7;
  switch (kind) {
    case Arm::cupola:
      v.push_back(cyl_z({0, 0, 1.2}, 3.2 * k, 1.2, hull));
      v.push_back(el({0, 0, 2.4}, 2.6 * k, 2.6 * k, 1.8 * k, glass));
      m.muzzles.push_back({0, 0, 3});
      break;
    case Arm::mg:
      turret(v, nat, 2.4 * k, 2.2 * k);
      for (int b = 0; b < (w.BarrelUseED ? count : 1); ++b)
        barrel((b - (count - 1) / 2.0) * 1.1 * k * (w.BarrelUseED ? 1 : 0), 1.4 * k, 0.32 * k, 5 * k, recoil);
      v.push_back(bx({0, 1.2 * k, 2.1 * k}, 0.9 * k, 1.4 * k, 0.5 * k, metal));  // ammunition box
      if (m.muzzles.size() == 1 && count >= 2) m.muzzles.push_back(m.muzzles[0]);
      break;
    case Arm::gatling: {
      turret(v, nat, 2.6 * k, 2.2 * k);
      const Pt3 c{0, 2.4 * k, 1.4 * k};
      v.push_back(cyl_y({0, c.y + 0.6, c.z}, 1.2 * k, 0.7, metal));
      for (int b = 0; b < 6; ++b) {  // a cluster turning a step each beat
        const Pt3 o = rotate({0.7 * k, 0, 0}, mat_y(b * kPi / 3 + fire * kPi / 9));
        v.push_back(cyl_y({o.x, c.y + 3.5 * k, c.z + o.z}, 0.28 * k, 3 * k, steel));
        m.muzzles.push_back({o.x, c.y + 6.8 * k, c.z + o.z});
      }
      break;
    }
    case Arm::cannon: {
      const bool heavy = w.weight1 >= 4 || w.weight2 >= 10;
      turret(v, nat, (heavy ? 3.6 : 2.9) * k, (heavy ? 2.6 : 2.1) * k);
      const int n = w.BarrelUseED ? count : 1;
      for (int b = 0; b < n; ++b) {
        const double x = (b - (n - 1) / 2.0) * 1.6 * k;
        barrel(x, 1.5 * k, (heavy ? 0.62 : 0.45) * k, (heavy ? 10 : 7) * k, recoil);
        const Pt3 tip = m.muzzles.back();
        v.push_back(cyl_y({x, tip.y - 1.1, tip.z}, (heavy ? 0.95 : 0.7) * k, 0.7, steel));  // muzzle brake
      }
      v.push_back(bx({0, 2.2 * k, 1.5 * k}, 1.3 * k * n, 0.8 * k, 0.9 * k, hull));  // mantlet
      if (n == 1 && count >= 2) m.muzzles.push_back(m.muzzles[0]);
      break;
    }
    case Arm::laser:
    case Arm::twin_laser: {
      v.push_back(cyl_z({0, 0, 1.4 * k}, 2.2 * k, 1.4 * k, hull));
      const int n = kind == Arm::twin_laser ? 2 : 1;
      for (int b = 0; b < n; ++b) {
        const double x = (b - (n - 1) / 2.0) * 2.4 * k;
        v.push_back(cyl_y({x, 2.4 * k, 2.6 * k}, 0.9 * k, 2.4 * k, metal));
        for (int ring = 0; ring < 3; ++ring) v.push_back(cyl_y({x, 1.5 * k + ring * 1.4 * k, 2.6 * k}, 1.25 * k, 0.3, glow));
        v.push_back(cone_y({x, 5.4 * k, 2.6 * k}, 0.9 * k, 0.8 * k, 0.3, glass));
        m.muzzles.push_back({x, 6.4 * k, 2.6 * k});
      }
      break;
    }
    case Arm::obelisk:
      v.push_back(plan({0, 0, 1}, polygon(4, 4 * k, kPi / 4), 1, metal));
      v.push_back(cone({0, 0, 8 * k}, 2.4 * k, 7 * k, 0.35, hull));
      v.push_back(el({0, 0, 15.5 * k}, 1.6 * k, 1.6 * k, 1.8 * k, glow));
      m.muzzles.push_back({0, 0, 16 * k});
      break;
    case Arm::flamer:
      turret(v, nat, 2.2 * k, 1.8 * k);
      for (int s : {-1, 1}) v.push_back(cyl_y({s * 1.9 * k, -1.2 * k, 2.2 * k}, 0.9 * k, 1.8 * k, red));  // fuel tanks
      v.push_back(cone_y({0, 4.4 * k, 1.5 * k}, 0.7 * k, 2.4 * k, 0.55, steel));
      m.muzzles.push_back({0, 7 * k, 1.5 * k});
      break;
    default: break;
  }
}

// Rocket and missile launchers.
void arm_launchers(ArmModel& m, Arm kind, double k, int count, int fire) {
  auto& v = m.v;
  switch (kind) {
    case Arm::rockets: {
      // A box launcher of `count` tubes on a short post, tubes emptying as it fires.
      v.push_back(cyl_z({0, 0, 1.2}, 1.2 * k, 1.2, metal));
      const int cols = count <= 2 ? count : count <= 4 ? 2 : 3, rows = (count + cols - 1) / cols;
      Prim pod = bx({0, 0.5, 3.2 * k}, (cols * 0.9 + 0.4) * k, 3.2 * k, (rows * 0.9 + 0.3) * k, hull);
      pod.pitch = 0.2;
      v.push_back(pod);
      for (int t = 0; t < count; ++t) {
        const double x = (t % cols - (cols - 1) / 2.0) * 1.8 * k, zz = 3.2 * k + (t / cols - (rows - 1) / 2.0) * 1.8 * k;
        const Pt3 face = rotate({x, 0.5 + 3.25 * k, zz}, mat_x(0.2), {0, 0.5, 3.2 * k});
        const bool loaded = t >= fire;
        m.muzzles.push_back(face);
        Prim mouth = cyl_y(face, 0.7 * k, 0.15, loaded ? red : dark);
        mouth.pitch += 0.2;
        v.push_back(mouth);
      }
      break;
    }
    case Arm::long_rocket:
    case Arm::missile:
    case Arm::burnout: {
      // A launch rail, with its missile unless it is the burnt-out one.
      const double len = (kind == Arm::long_rocket ? 11 : 13) * k;
      Prim rail = bx({0, 0, 2.2 * k}, 0.9 * k, len / 2, 0.4 * k, metal);
      rail.pitch = 0.35;
      v.push_back(rail);
      v.push_back(bx({0, -len * 0.3, 1.1 * k}, 0.7 * k, 0.7 * k, 1.1 * k, metal));
      const Pt3 axis{0, 0, 3.3 * k};
      if (kind != Arm::burnout) {
        std::vector<Prim> mis{cyl_y({0, 0, 0}, 1.0 * k, len * 0.36, kind == Arm::missile ? glow : hull),
                              cone_y({0, len * 0.44, 0}, 1.0 * k, len * 0.08, 0, red)};
        for (int f = 0; f < 4; ++f) {
          Prim fin = bx(rotate({0, -len * 0.32, 1.2 * k}, mat_y(f * kPi / 2)), 0.15, 1.0 * k, 0.8 * k, metal);
          fin.roll = f * kPi / 2;
          mis.push_back(fin);
        }
        rotate_all(mis, mat_x(0.35));
        for (Prim& p : mis) p.cx += axis.x, p.cy += axis.y, p.cz += axis.z;
        add(v, mis);
      } else {
        v.push_back(el(rotate({0, -len * 0.4, 3 * k}, mat_x(0.35), {0, 0, 2.2 * k}), 1.1 * k, 1.1 * k, 0.8 * k, dark));
      }
      m.muzzles.push_back(rotate({0, len * 0.52, 0}, mat_x(0.35), {}));
      m.muzzles.back().z += axis.z;
      m.muzzles.push_back(rotate({0, -len * 0.5, 0}, mat_x(0.35), {}));
      m.muzzles.back().z += axis.z;
      break;
    }
    case Arm::volley: {
      v.push_back(cyl_z({0, 0, 1.2}, 2.4 * k, 1.2, hull));
      for (int t = 0; t < count; ++t) {
        const double x = (t % 3 - 1) * 1.5 * k, y = (t / 3) * 1.5 * k;
        Prim tube = cyl_z({x, y, 3.4 * k}, 0.6 * k, 1.8 * k, steel);
        tube.pitch = -0.6;
        v.push_back(tube);
        m.muzzles.push_back({x, y + 1.8 * k, 4.9 * k});
      }
      break;
    }
    default: break;
  }
}

// Sensors, tools and the rest.
void arm_tools(ArmModel& m, Arm kind, int z, double k, int beat, double span) {
  const world::tdefweapon& w = defvehicles.weapons[z];
  const int nat = w.nation;
  auto& v = m.v;
  switch (kind) {
    case Arm::radar:
    case Arm::beacon: {
      v.push_back(cyl_z({0, 0, 2}, 0.5 * k, 2, metal));
      if (kind == Arm::radar) {
        Prim dish = cone({0, 0.6, 5 * k}, 3.2 * k, 0.9 * k, 0.2, hull);
        dish.pitch = -1.2;
        v.push_back(dish);
        v.push_back(cyl_y({0, 1.8 * k, 5 * k}, 0.25, 1.2 * k, metal));
      } else {
        v.push_back(cone({0, 0, 5.5 * k}, 1.4 * k, 1.5 * k, 0.25, hull));
        for (int s : {-1, 1}) v.push_back(bx({s * 1.6 * k, 0, 6.5 * k}, 0.2, 0.2, 2.5 * k, metal));
        v.push_back(el({0, 0, 7.6 * k}, 0.8, 0.8, 0.8, (beat % 2) ? glow : red));
      }
      m.muzzles.push_back({0, 0, 5 * k});
      break;
    }
    case Arm::cargo:
      // A freight box: ribbed for Meridian, under a rounded tilt for
      // Khaldar, with crates lashed on top for Borea.
      v.push_back(bx({0, -0.5, 2.2 * k}, 3.6 * k, 4.2 * k, 2.2 * k, hull));
      if (nat == 2) {
        v.push_back(el({0, -0.5, 4.2 * k}, 3.5 * k, 4.1 * k, 1.6 * k, hide));
      } else {
        v.push_back(profile({0, 0, 0}, {{-4.2 * k, 4.4 * k}, {-4.2 * k, 5.0 * k}, {4.2 * k, 5.0 * k}, {4.2 * k, 4.4 * k}}, 3.8 * k, hide));
        for (int r = -1; r <= 1; ++r) v.push_back(bx({0, -0.5 + r * 2.6 * k, 2.2 * k}, 3.75 * k, 0.3, 2.1 * k, metal));
      }
      if (nat == 3)
        for (int b = 0; b < 2; ++b) v.push_back(bx({(b ? 1.4 : -1.6) * k, (b ? -1.5 : 1.2) * k, 5.9 * k}, 1.2 * k, 1.2 * k, 0.9 * k, ivory));
      m.muzzles.push_back({0, 0, 4 * k});
      break;
    case Arm::crane: {
      v.push_back(cyl_z({0, 0, 1}, 2 * k, 1, metal));
      Prim boom = bx({0, 3 * k, 4 * k}, 0.6 * k, 4.5 * k, 0.6 * k, hull);
      boom.pitch = 0.55;
      v.push_back(boom);
      const Pt3 tip = rotate({0, 7.5 * k, 0}, mat_x(0.55));
      v.push_back(bx({0, tip.y, tip.z + 4 * k - 2.5 * k}, 0.12, 0.12, 2.5 * k, dark));  // cable
      v.push_back(bx({0, tip.y, tip.z + 4 * k - 5.2 * k}, 1 * k, 0.4, 0.5, steel));     // hook bar
      m.muzzles.push_back({0, tip.y, tip.z + 4 * k - 5.5 * k});
      break;
    }
    case Arm::dozer: {
      // A blade on two push arms: straight for Meridian, bent round in
      // three pieces for Khaldar, toothed for Borea.
      const double half = span > 0 ? span : 6.5 * k;
      if (nat == 2) {
        v.push_back(profile({0, 0, 0}, {{0, 0}, {0, 4.2 * k}, {1.2 * k, 3.6 * k}, {1.4 * k, 0}}, half * 0.45, steel));
        for (int s : {-1, 1}) {
          Prim wing = profile({s * half * 0.72, -0.6 * k, 0}, {{0, 0}, {0, 4.2 * k}, {1.2 * k, 3.6 * k}, {1.4 * k, 0}}, half * 0.3, steel);
          wing.yaw = -s * 0.45;
          v.push_back(wing);
        }
      } else {
        const double tall = nat == 3 ? 5.2 * k : 4.2 * k;
        v.push_back(profile({0, 0, 0}, {{0, 0}, {0, tall}, {1.2 * k, tall - 0.6 * k}, {1.4 * k, 0}}, half, steel));
      }
      if (nat == 3)
        for (int t = 0; t < 7; ++t) {
          const double x = -half + half * (2 * t + 1) / 7.0;
          v.push_back(bx({x, 1.8 * k, 0.3}, 0.35 * k, 0.5 * k, 0.3, metal));      // teeth
          v.push_back(bx({x, -0.4 * k, 2.6 * k}, 0.25 * k, 0.4 * k, 2.4 * k, metal));  // ribs behind
        }
      for (int s : {-1, 1}) v.push_back(bx({s * 4 * k, -2.5 * k, 1.5 * k}, 0.4 * k, 2.5 * k, 0.4 * k, metal));
      m.muzzles.push_back({0, 1.5 * k, 1});
      break;
    }
    case Arm::charge:
      v.push_back(bx({0, 2.5, 1.2}, 1.8 * k, 1.8 * k, 1.2, dark));
      v.push_back(el({0, 2.5, 2.8}, 1.2 * k, 1.2 * k, 0.8 * k, red));
      m.muzzles.push_back({0, 2.5, 3});
      break;
    case Arm::dampener:
      v.push_back(cyl_z({0, 0, 1.5}, 2.4 * k, 1.5, metal));
      for (int r = 0; r < 3; ++r) {
        Prim ring = cyl_z({0, 0, 4 * k + r * 1.4 * k}, (2.4 - 0.5 * r) * k, 0.3, glow);
        ring.pitch = 0.3 * std::sin(beat * 2.1 + r);
        v.push_back(ring);
      }
      v.push_back(el({0, 0, 8.5 * k}, 1.1 * k, 1.1 * k, 1.1 * k, glass));
      m.muzzles.push_back({0, 0, 8.5 * k});
      break;
    case Arm::core:
      v.push_back(el({0, 0, 4 * k}, 4 * k, 4 * k, 4 * k, glow));
      for (int a = 0; a < 3; ++a) {
        Prim band = cyl_z({0, 0, 4 * k}, 4.3 * k, 0.4, metal);
        band.pitch = a * kPi / 3;
        v.push_back(band);
      }
      m.muzzles.push_back({0, 0, 8 * k});
      break;
    case Arm::tusks:
      for (int s : {-1, 1}) {
        Prim t = cone_y({s * 2.5, 2.5, 2}, 1.1, 4, 0.2, ivory);
        t.pitch += 0.4;
        v.push_back(t);
      }
      m.muzzles.push_back({0, 5, 3});
      break;
      default: break;
  }
}

ArmModel arm_model(int z, int fire, int beat, double span) {
  const world::tdefweapon& w = defvehicles.weapons[z];
  const Arm kind = arm_of(z);
  const int nat = w.nation;
  const double k = 0.9 + 0.2 * std::clamp((w.weight1 + w.weight2) / 2.0, 1.0, 5.0) + (w.weight2 >= 10 ? 0.4 : 0);
  const int count = std::clamp<int>(w.attack.anim_count, 1, 6);
  ArmModel m;
  auto& v = m.v;
  arm_guns(m, kind, z, k, count, fire);
  arm_launchers(m, kind, k, count, fire);
  arm_tools(m, kind, z, k, beat, span);
  // Weapons without a turret stand on their nation's plinth: a hexagon, a
  // disc, a square.
  const bool turreted = kind == Arm::mg || kind == Arm::gatling || kind == Arm::cannon || kind == Arm::flamer;
  if (!turreted && kind != Arm::dozer && kind != Arm::tusks && nat >= 1 && nat <= 3) {
    const double r = 2.7 * k;
    if (nat == 1) v.push_back(plan({0, 0, 0.35}, polygon(6, r, kPi / 6), 0.35, metal));
    if (nat == 2) v.push_back(cyl_z({0, 0, 0.35}, r * 0.95, 0.35, metal));
    if (nat == 3) v.push_back(bx({0, 0, 0.35}, r * 0.85, r * 0.85, 0.35, metal));
  }
  return m;
}

// The point records of a weapon picture: seven muzzle triples.  Weapons
// firing from several barrels at once read triples 1, 2, 5, 6, 7; missile
// launchers their launch flash at triple 2.
Triples muzzle_records(const std::vector<Pt3>& mz, bool barrels, const Mat3& m) {
  std::vector<Pt3> seven;
  for (int i = 0; i < 7; ++i) {
    std::size_t at = std::size_t(i);
    if (barrels) at = i < 2 ? std::size_t(i) : i < 4 ? 0 : std::size_t(i - 2);
    seven.push_back(mz[std::min(at, mz.size() - 1)]);
  }
  Triples t;
  for (const Pt3& p : seven) t.push_back(record(p, m, 4));
  return t;
}

// The turn of weapon picture p of a set of `pics` (after the weapon's
// rotation type), its firing step and animation beat.  Weapons fitted per
// chassis and turned with the chassis follow the chassis pictures.
struct ArmPose {
  Mat3 m = kIdentity;
  int fire = 0, beat = 0;
};

ArmPose arm_pose(const world::tdefweapon& w, int pic, bool with_chassis) {
  ArmPose a;
  if (with_chassis || w.rotate_type == 1 || w.rotate_type == 5 || w.rotate_type == 6) {
    a.m = body_turn((pic - 1) % 72 + 1);
    a.beat = (pic - 1) / 72;
    return a;
  }
  if (w.rotate_type == 2) {
    int p = pic;
    if (w.discharge_type == 2 && p > 465) p -= 432, a.fire = 2;
    if (w.discharge_type >= 1 && p > 249) p -= 216, a.fire = std::max(a.fire, 1);
    if (p <= 36) {
      a.m = mat_z(dir36_yaw(p - 1));
    } else {
      // Picture 5 (body - 37) + 39 + weapon direction: a tilted body row
      // and the weapon's turn on it.
      const int q = p - 39, row = std::clamp(q / 5, 0, 35), rel = std::clamp(q - 5 * row, 0, 35);
      a.m = mat_mul(body_turn(37 + row), mat_z(dir36_yaw(rel)));
    }
    return a;
  }
  if (w.rotate_type == 3 && pic > 72) {
    // The ground falling towards hex side s, the weapon level on it.
    const int s = (pic - 73) / 36, g = (pic - 73) % 36;
    const double ys = hex_yaw(s);
    const Mat3 ground = mat_mul(mat_z(ys), mat_mul(mat_x(-2.5 * kTilt), mat_z(-ys)));
    a.m = mat_mul(ground, mat_z(dir36_yaw(g)));
    return a;
  }
  a.m = mat_z(dir36_yaw((pic - 1) % 36));
  a.beat = (pic - 1) % 36;
  return a;
}

int weapon_pictures(const world::tdefweapon& w) {
  switch (w.rotate_type) {
    case 1: return w.base_weapon == 49 ? 216 : 72;
    case 2: return w.discharge_type == 2 ? 681 : w.discharge_type == 1 ? 465 : 249;
    case 3: return 288;
    default: return 72;
  }
}

// A weapon alone (chassis 0), drawn at its mount point, or fitted to chassis
// p and drawn in the chassis's frame at the chassis's position.
void weapon_set_of(Output& out, int z, int p) {
  const world::tdefweapon& w = defvehicles.weapons[z];
  const std::string base = p ? pictures::modweapon_name(z, p) : pictures::weapon_name(z);
  if (out.has(base + ".gmz")) return;
  const int pics = p ? 72 : weapon_pictures(w);
  SetOut s = z_set_of(vehicle_pal(w.nation));
  Chassis c;
  if (p) c = chassis_of(p);
  // Tools in front of or on the hull: a dozer blade at the nose, a lifting
  // arm at the rear deck, everything else on the weapon mount.
  const Arm kind = arm_of(z);
  const Pt3 mount = !p ? Pt3{} : kind == Arm::dozer ? Pt3{0, c.len / 2 + 0.5, 0.5} : kind == Arm::crane ? Pt3{0, -c.len * 0.28, c.top()} : c.weapon;
  std::map<std::pair<int, int>, ArmModel> models;
  for (int pic = 1; pic <= pics; ++pic) {
    const ArmPose a = arm_pose(w, pic, p != 0);
    auto key = std::make_pair(a.fire, a.beat);
    auto it = models.find(key);
    if (it == models.end()) {
      ArmModel am = arm_model(z, a.fire, a.beat, p ? c.wid / 2 + c.track_w : 0);
      for (Prim& q : am.v) q.cx += mount.x, q.cy += mount.y, q.cz += mount.z;
      for (Pt3& q : am.muzzles) q.x += mount.x, q.y += mount.y, q.z += mount.z;
      it = models.emplace(key, std::move(am)).first;
    }
    Canvas cv = canvas_for(p ? std::max(c.len, c.wid) * 0.7 + 8 : 24);
    cv.draw(turned(it->second.v, a.m));
    cv.outline();
    s.gm.frames.push_back(frame_of(cv, 'Z', muzzle_records(it->second.muzzles, w.BarrelUseED, a.m)));
  }
  put_set(out, base, s);
}

// ---- A chassis and its parts -------------------------------------------------------

void chassis_sets(Output& out, int p) {
  const world::tdefchassis& ch = defvehicles.chassis[p];
  const std::string ps = ch.symbol;
  const Chassis c = chassis_of(p);
  const world::tpal pal = vehicle_pal(c.nation);
  const double reach = std::max(c.len, c.wid) * 0.7 + 10;
  // The hull drawn alone in each chassis picture, under its parts.
  std::vector<Canvas> hulls;
  for (int pic = 1; pic <= 72; ++pic) {
    hulls.push_back(canvas_for(reach));
    hulls.back().draw(turned(c.body, body_turn(pic)));
  }
  SetOut riders;
  if (c.kind == Hull::beast) {
    mastodon_sets(out, ps, pal);
  } else {
    // A behemoth: 36 level pictures with its seven weapon points; any
    // other: 72 pictures with the head, weapon, six wheel and control points.
    const int pics = ch.vehicle_type == 2 ? 36 : 72;
    SetOut s = z_set_of(pal), sh;
    sh.gm.typ = 'S', sh.with_pal = false;
    for (int pic = 1; pic <= pics; ++pic) {
      const Mat3 m = body_turn(pic);
      Canvas cv = hulls[std::size_t(pic - 1)];
      cv.outline();
      // The shadow falls from the whole vehicle, wheels and turret included.
      std::vector<Prim> all = c.body;
      for (const Slot& sl : c.slots)
        for (Prim q : wheel_unit(c, sl, 0, false, 0)) {
          q.cx += sl.at.x, q.cy += sl.at.y, q.cz += sl.at.z;
          all.push_back(q);
        }
      if (ch.vehicle_type != 2) all.push_back(cyl_z({c.weapon.x, c.weapon.y, c.weapon.z + 1.5}, c.wid * 0.25, 1.5, hull));
      cv.shadow(turned(all, m));
      Triples t;
      if (ch.vehicle_type == 2) {
        t.push_back(record(c.weapon, m, 3));
        for (int k = 0; k < 6; ++k) {
          const Pt3 sp = turn({0, c.wid * 0.42, 0}, k * kPi / 3);
          t.push_back(record({sp.x * 1.05, sp.y * 1.5, c.top() + 1.6}, m, 3));
        }
      } else {
        t.push_back(record(c.head, m, 3));
        t.push_back(record(c.weapon, m, 3));
        for (std::size_t i = 0; i < 6; ++i)
          t.push_back(i < c.slots.size() ? record(c.slots[i].at, m, 4) : std::array<int, 3>{0, 0, 0});
        t.push_back(record(c.control, m, 3));
      }
      s.gm.frames.push_back(frame_of(cv, 'Z', t));
      sh.gm.frames.push_back(frame_of(cv, 'S', {}));
    }
    put_set(out, "vehicles\\p-" + ps, s);
    put_set(out, "vehicles\\p-" + ps, sh);
  }

  // Engines, by their animation kind: 72, 144 or 216 pictures.
  for (int e = 1; e <= world::maxengines; ++e) {
    if (defvehicles.engines[e].symbol.empty()) continue;
    const std::string base = "vehicles\\e-" + ps + "-" + defvehicles.engines[e].symbol;
    if (out.has(base + ".gmz")) continue;
    const int kinds = std::clamp(e <= 3 ? ch.anim_engine[e] : 1, 1, 3);
    SetOut s = z_set_of(pal);
    for (int pic = 1; pic <= 72 * kinds; ++pic) {
      const int body = (pic - 1) % 72 + 1;
      Canvas cv = draw_over(hulls[std::size_t(body - 1)], turned(engine_parts(c, e, (pic - 1) / 72), body_turn(body)));
      cv.outline();
      s.gm.frames.push_back(frame_of(cv, 'Z', {}));
    }
    put_set(out, base, s);
  }

  // Controls: 72 pictures a beat, or the antenna kind (35) turning through
  // 36 pictures at the control point.  A ridden animal's controls are riders.
  for (int k = 1; k <= world::maxcontrols; ++k) {
    if (defvehicles.controls[k].symbol.empty()) continue;
    const std::string base = "vehicles\\c-" + ps + "-" + defvehicles.controls[k].symbol;
    if (out.has(base + ".gmz")) continue;
    if (c.kind == Hull::beast) {  // the same riders for every control
      if (riders.gm.frames.empty()) riders = rider_set(pal);
      put_set(out, base, riders);
      continue;
    }
    const int anim = ch.anim_control[k];
    const int pics = anim == 35 ? 36 : 72 * std::clamp(anim, 1, 3);
    SetOut s = z_set_of(pal);
    for (int pic = 1; pic <= pics; ++pic) {
      Canvas cv = canvas_for(reach);
      if (anim == 35) {
        const Mat3 m = mat_z(dir36_yaw(pic - 1));
        cv.draw(turned({cyl_z({0, 0, 3}, 0.4, 3, metal), bx({0, 0, 6.3}, 2.6, 0.3, 0.7, steel)}, m));
      } else {
        const int body = (pic - 1) % 72 + 1;
        cv = draw_over(hulls[std::size_t(body - 1)], turned(control_parts(c, k, (pic - 1) / 72), body_turn(body)));
      }
      cv.outline();
      s.gm.frames.push_back(frame_of(cv, 'Z', {}));
    }
    put_set(out, base, s);
  }
}

}  // namespace

void vehicle_sets(Output& out, int chassis) {
  if (defvehicles.chassis[chassis].symbol.empty()) return;
  chassis_sets(out, chassis);
}

void wheel_set(Output& out, int wheel) { wheel_set_of(out, wheel); }

void weapon_set(Output& out, int weapon, int chassis) {
  if (defvehicles.weapons[weapon].symbol.empty()) return;
  weapon_set_of(out, weapon, chassis);
}

}  // namespace picgen
