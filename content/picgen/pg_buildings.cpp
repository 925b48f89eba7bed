// The building sets: every building type of the rules drawn from a model of
// its kind (depot, factory, laboratory, power plant, mine, bunker, ...) in
// the style of its nation, in each of its directions and phases.
//
// A model is a list of parts in the building's own frame: the footprint's
// centre at the origin, the front (with the door) toward -y.  The frame is
// turned so that the front faces the first entrance, moved onto the
// footprint and turned with the building's direction.  A phase keeps what
// it shows of the model: construction stages (and the dismantling that
// shows them) cut the walls at the stage's height and stand scaffolding
// round them, the working and occupied phases light the windows and open
// the door, the damaged ones crack, hole and unroof the model.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/picgen/picgen.h"
#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"

namespace picgen {

namespace {

using Triples = std::vector<std::array<int, 3>>;
using world::defbuildings;

constexpr double kPi = 3.14159265358979323846;

// Colour ramps of the building palettes.
enum Ramp : int {
  kWall = 1,   // the side's colour
  kGlass = 2,  // windows
  kLit = 3,    // lit windows and lamps
  kMetal = 4,
  kAccent = 5,  // the kind's own colour
  kSoot = 6,    // openings, cracks, burns
  kGlow = 7,    // veverovo and energy
  kRoof = 8,    // the nation's
  kStone = 9,
  kWood = 10,
};

// What a phase does with a part.
enum class Layer : std::uint8_t { ground, wall, roof, detail, glass, door, moving };

struct Part {
  Prim p;
  Layer layer;
};

struct Look {
  int kind = 0, nation = 1;
  double a = 30, b = 22;  // half extents of the main block
  double h = 24;          // wall height
  std::uint32_t hash = 0;
};

class Model {
 public:
  Prim& add(Layer l, Shape s, double cx, double cy, double cz, double rx, double ry, double rz, int ramp) {
    Prim p;
    p.shape = s, p.cx = cx, p.cy = cy, p.cz = cz, p.rx = rx, p.ry = ry, p.rz = rz, p.ramp = ramp;
    parts.push_back({p, l});
    return parts.back().p;
  }
  Prim& box(Layer l, double cx, double cy, double cz, double rx, double ry, double rz, int ramp) {
    return add(l, Shape::box, cx, cy, cz, rx, ry, rz, ramp);
  }
  Prim& cyl(Layer l, double cx, double cy, double cz, double rx, double ry, double rz, int ramp) {
    return add(l, Shape::cylinder, cx, cy, cz, rx, ry, rz, ramp);
  }
  Prim& ell(Layer l, double cx, double cy, double cz, double rx, double ry, double rz, int ramp) {
    return add(l, Shape::ellipsoid, cx, cy, cz, rx, ry, rz, ramp);
  }
  std::vector<Part> parts;
  double wall_top = 0;  // the construction stages rise to it
  double a = 0, b = 0;  // the scaffolded block
  int kind = 0;
};

// ---- Building elements ---------------------------------------------------------

// A row of windows along the front (-y) face of a block and its two sides.
void windows(Model& m, double x, double y, double a, double b, double z, int per_side, bool sides = true) {
  for (int i = 0; i < per_side; ++i) {
    const double t = (i + 0.5) / per_side * 2 - 1;
    m.box(Layer::glass, x + t * a * 0.8, y - b - 0.3, z, std::min(2.2, a * 0.8 / per_side), 0.6, 2.4, kGlass);
  }
  if (!sides) return;
  for (int s : {-1, 1})
    for (int i = 0; i < std::max(1, per_side / 2); ++i) {
      const double t = (i + 0.5) / std::max(1, per_side / 2) * 2 - 1;
      m.box(Layer::glass, x + s * (a + 0.3), y + t * b * 0.7, z, 0.6, 2.0, 2.4, kGlass);
    }
}

void door(Model& m, double x, double y_front, double w, double h) {
  m.box(Layer::door, x, y_front - 0.4, h / 2, w, 0.8, h / 2, kWood);
  m.box(Layer::wall, x, y_front - 0.6, h + 0.8, w + 1, 1.0, 0.8, kStone);  // lintel
}

// A roof over a block of half extents a, b whose walls end at z, in the
// nation's manner: gables (1), flat with a parapet and a dome (2), steep
// hips with a heavy ridge (3).
void roof(Model& m, const Look& L, double x, double y, double a, double b, double z, bool dome = true) {
  if (L.nation == 2) {
    m.box(Layer::roof, x, y, z + 0.8, a + 0.6, b + 0.6, 0.8, kRoof);
    for (int s : {-1, 1}) {
      m.box(Layer::roof, x, y + s * b, z + 2.4, a + 0.6, 0.7, 1.0, kWall);
      m.box(Layer::roof, x + s * a, y, z + 2.4, 0.7, b + 0.6, 1.0, kWall);
    }
    if (dome) m.ell(Layer::roof, x, y, z + 1.6, std::min(a, b) * 0.55, std::min(a, b) * 0.55, std::min(a, b) * 0.45, kRoof);
    return;
  }
  // A gable: a triangle standing across the block, drawn out along x.
  const double half = b + 1.2, rise = half * (L.nation == 3 ? 1.1 : 0.6);
  Prim& r = m.add(Layer::roof, Shape::prism, x, y, z + rise / 2, half, rise / 2, a + 1.2, kRoof);
  r.outline = {{-1, -1}, {1, -1}, {0, 1}};
  r.pitch = kPi / 2, r.yaw = kPi / 2;
  if (L.nation == 3) {  // a heavy ridge and a dormer
    m.box(Layer::roof, x, y, z + rise, a + 1.4, 0.9, 0.9, kStone);
    m.box(Layer::roof, x + a * 0.3, y - half * 0.45, z + rise * 0.45, 2.4, 1.6, 2.4, kWall);
  }
}

// A plain block with its walls, windows and roof.
void block(Model& m, const Look& L, double x, double y, double a, double b, double h, int win, bool dome = true) {
  m.box(Layer::wall, x, y, h / 2, a, b, h / 2, kWall);
  if (L.nation == 2)  // rounded corners
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) m.cyl(Layer::wall, x + sx * a, y + sy * b, h / 2 + 0.5, 1.8, 1.8, h / 2 + 0.5, kWall);
  if (L.nation == 3) m.box(Layer::wall, x, y, 2.0, a + 0.8, b + 0.8, 2.0, kStone);  // heavy plinth
  if (win > 0) windows(m, x, y, a, b, h * 0.62, win);
  roof(m, L, x, y, a, b, h, dome);
}

void chimney(Model& m, double x, double y, double z0, double r, double h) {
  m.cyl(Layer::detail, x, y, z0 + h / 2, r, r, h / 2, kStone);
  m.cyl(Layer::detail, x, y, z0 + h - 0.6, r + 0.5, r + 0.5, 0.8, kSoot);
}

void mast(Model& m, double x, double y, double z0, double h) {
  m.cyl(Layer::detail, x, y, z0 + h / 2, 0.5, 0.5, h / 2, kMetal);
  m.ell(Layer::glass, x, y, z0 + h + 0.6, 1.0, 1.0, 1.0, kAccent);
}

// A dish looking up and forward, turning while the building works.
void dish(Model& m, double x, double y, double z, double r) {
  m.cyl(Layer::detail, x, y, z - r * 0.4, 0.6, 0.6, r * 0.4, kMetal);
  Prim& d = m.ell(Layer::moving, x, y, z + r * 0.2, r, r * 0.25, r * 0.9, kMetal);
  d.pitch = -0.5;
  m.ell(Layer::moving, x, y - r * 0.3, z + r * 0.25, r * 0.2, r * 0.2, r * 0.2, kAccent);
}

void tank(Model& m, double x, double y, double r, double h, int ramp = kMetal) {
  m.cyl(Layer::wall, x, y, h / 2, r, r, h / 2, ramp);
  m.ell(Layer::roof, x, y, h, r, r, r * 0.4, ramp);
  m.box(Layer::detail, x, y - r, h * 0.5, 0.4, 0.4, h * 0.5, kSoot);  // ladder
}

void crates(Model& m, double x, double y, int n) {
  for (int i = 0; i < n; ++i)
    m.box(Layer::detail, x + (i % 3) * 3.6, y + (i / 3 % 2) * 3.6, 1.6 + (i / 6) * 3.2, 1.6, 1.6, 1.6, kWood);
}

void flag(Model& m, double x, double y, double h) {
  m.cyl(Layer::detail, x, y, h / 2, 0.4, 0.4, h / 2, kMetal);
  m.box(Layer::moving, x + 3, y, h - 2, 3, 0.3, 1.8, kWall);
}

// A lattice tower of four legs leaning together.
void lattice(Model& m, double x, double y, double r, double h, int ramp = kMetal) {
  for (int s = 0; s < 4; ++s) {
    const double ang = s * kPi / 2 + kPi / 4;
    Prim& leg = m.box(Layer::detail, x + std::cos(ang) * r * 0.55, y + std::sin(ang) * r * 0.55, h / 2, 0.5, 0.5,
                      h / 2, ramp);
    // Lean toward the axis: tilt about the leg's own x axis, which the yaw
    // has turned to point along the tangent.
    leg.yaw = ang + kPi / 2;
    leg.pitch = -std::atan2(r * 0.9, h);
  }
  for (int k = 1; k <= 3; ++k) {
    const double z = h * k / 4, w = r * (1 - 0.9 * k / 4);
    m.box(Layer::detail, x, y, z, w, w, 0.35, ramp);
  }
}

// A crystal of veverovo: two pointed halves.
void crystal(Model& m, double x, double y, double z, double r) {
  Prim& c = m.ell(Layer::moving, x, y, z, r * 0.55, r * 0.55, r * 1.3, kGlow);
  c.yaw = 0.4;
  m.ell(Layer::moving, x + r * 0.5, y - r * 0.2, z - r * 0.5, r * 0.3, r * 0.3, r * 0.7, kGlow);
}

// ---- Kinds ---------------------------------------------------------------------

// The main buildings of a base (kinds 0..8 and the fort).
void model_base(Model& m, const Look& L) {
  const double a = L.a, b = L.b, h = L.h;
  switch (L.kind) {
    case 0:  // depot: a storehouse hall, crates and a flag
      block(m, L, 0, 4, a * 0.8, b * 0.7, h * 0.8, 3);
      door(m, 0, 4 - b * 0.7, 5, h * 0.5);
      crates(m, a * 0.55, -b * 0.9, 8);
      flag(m, -a * 0.85, -b * 0.6, h * 1.6);
      break;
    case 1:  // warehouse: a hall and two tall silos
      block(m, L, -a * 0.25, 0, a * 0.6, b * 0.8, h * 0.75, 2, false);
      door(m, -a * 0.25, -b * 0.8, 6, h * 0.5);
      tank(m, a * 0.62, b * 0.25, b * 0.45, h * 1.5);
      tank(m, a * 0.62, -b * 0.55, b * 0.35, h * 1.2, kAccent);
      break;
    case 2: {  // workshop: a barrel-vaulted shed, a lean-to and a chimney
      const double hw = h * 0.45;
      m.box(Layer::wall, 0, 0, hw / 2, a * 0.75, b * 0.7, hw / 2, kWall);
      Prim& vault = m.cyl(Layer::roof, 0, 0, hw, b * 0.7, b * 0.7, a * 0.78, kRoof);
      vault.pitch = kPi / 2, vault.yaw = kPi / 2;
      m.box(Layer::wall, -a * 0.75 - 4, 0, h * 0.25, 5, b * 0.6, h * 0.25, kWood);  // lean-to
      m.box(Layer::door, a * 0.78, 0, hw * 0.6, 0.8, b * 0.35, hw * 0.6, kWood);     // the bay
      door(m, a * 0.2, -b * 0.7, 4, hw * 0.8);
      windows(m, 0, 0, a * 0.75, b * 0.7, hw * 0.6, 2, false);
      chimney(m, -a * 0.45, b * 0.2, h * 0.5, 2.0, h * 0.9);
      Prim& wheel = m.cyl(Layer::moving, -a * 0.2, -b - 3, 4.5, 4.2, 4.2, 0.9, kAccent);  // grindstone
      wheel.pitch = kPi / 2;
      break;
    }
    case 3: {  // factory: a long hall with a saw-tooth roof, two stacks, a crane
      const double hw = h * 0.8, bb = b * 0.85, sp = 2 * bb / 3, th = 0.6;
      m.box(Layer::wall, 0, 0, hw / 2, a, bb, hw / 2, kWall);
      if (L.nation == 3) m.box(Layer::wall, 0, 0, 2, a + 0.8, bb + 0.8, 2, kStone);
      windows(m, 0, 0, a, bb, hw * 0.55, 6);
      for (int i = 0; i < 3; ++i) {  // saw teeth, glazed toward the front
        const double y = -bb + sp * (i + 0.5), rise = sp * std::tan(th);
        // A solid tooth: upright toward the front, sloping down to the back.
        Prim& t = m.add(Layer::roof, Shape::prism, 0, y, hw + rise / 2, sp / 2, rise / 2, a, kRoof);
        t.outline = {{-1, -1}, {1, -1}, {-1, 1}};
        t.pitch = kPi / 2, t.yaw = kPi / 2;
        m.box(Layer::glass, 0, y - sp / 2 - 0.2, hw + rise * 0.45, a * 0.96, 0.35, rise * 0.4, kGlass);
      }
      door(m, -a * 0.45, -bb, 8, hw * 0.7);
      chimney(m, a * 0.55, bb * 0.55, hw, 2.8, h * 1.5);
      chimney(m, a * 0.8, bb * 0.55, hw, 2.3, h * 1.2);
      m.box(Layer::detail, -a - 2, -bb - 2, h * 0.8, 0.8, 0.8, h * 0.8, kAccent);  // crane post
      m.box(Layer::moving, -a * 0.6, -bb - 2, h * 1.6, a * 0.45, 0.7, 0.7, kAccent);  // jib
      break;
    }
    case 4:  // armoury: a squat keep with battlements and gun slits
      m.box(Layer::wall, 0, 0, h * 0.5, a * 0.7, b * 0.7, h * 0.5, kStone);
      m.box(Layer::wall, 0, 0, h * 0.5, a * 0.7 + 0.4, b * 0.7 + 0.4, h * 0.12, kWall);
      for (int i = 0; i < 6; ++i)
        for (int s : {-1, 1}) {
          const double t = (i + 0.5) / 6 * 2 - 1;
          m.box(Layer::roof, t * a * 0.7, s * b * 0.7, h + 1.2, 1.6, 1.0, 1.2, kStone);
          m.box(Layer::roof, s * a * 0.7, t * b * 0.7, h + 1.2, 1.0, 1.6, 1.2, kStone);
        }
      for (int i = 0; i < 4; ++i) m.box(Layer::glass, (i - 1.5) * a * 0.35, -b * 0.7 - 0.3, h * 0.7, 2.4, 0.5, 0.6, kSoot);
      door(m, 0, -b * 0.7, 4, h * 0.45);
      m.box(Layer::roof, 0, 0, h + 0.4, a * 0.7, b * 0.7, 0.4, kRoof);
      break;
    case 5:  // barracks: two long dormitories and a flag
      for (int s : {-1, 1}) {
        block(m, L, 0, s * b * 0.48, a * 0.9, b * 0.3, h * 0.6, 4, false);
        door(m, -a * 0.6, s * b * 0.48 - b * 0.3, 3, h * 0.4);
      }
      flag(m, a * 0.95, -b * 0.95, h * 1.8);
      break;
    case 6:
    case 7:
    case 8: {  // laboratories: flat glass-banded blocks, domes and a dish
      const int domes = L.kind - 5;
      m.box(Layer::wall, 0, 0, h * 0.4, a * 0.85, b * 0.8, h * 0.4, kWall);
      m.box(Layer::glass, 0, 0, h * 0.55, a * 0.85 + 0.4, b * 0.8 + 0.4, 1.6, kGlass);  // glass band
      m.box(Layer::glass, 0, 0, h * 0.3, a * 0.85 + 0.4, b * 0.8 + 0.4, 1.2, kGlass);
      m.box(Layer::roof, 0, 0, h * 0.8 + 0.6, a * 0.85 + 0.6, b * 0.8 + 0.6, 0.6, kAccent);
      for (int i = 0; i < domes; ++i) {
        const double x = (domes == 1 ? -0.2 : -0.5 + i * 1.0 / (domes - 1)) * a * 0.9;
        const double r = b * (i == 0 ? 0.5 : 0.35);
        if (L.nation == 3) {  // observatory drums under pointed caps
          m.cyl(Layer::wall, x, b * 0.1, h * 0.8 + r * 0.4, r * 0.8, r * 0.8, r * 0.4, kMetal);
          m.add(Layer::roof, Shape::cone, x, b * 0.1, h * 0.8 + r * 1.1, r * 0.9, r * 0.9, r * 0.3, kRoof).taper = 0.15;
        } else {
          m.ell(Layer::roof, x, b * 0.1, h * 0.8, r, r, r * 0.85, L.nation == 2 ? kRoof : kMetal);
        }
        m.box(Layer::glass, x, b * 0.1 - r * 0.7, h * 0.8 + r * 0.45, r * 0.15, 0.4, r * 0.25, kSoot);  // slit
      }
      dish(m, a * 0.6, -b * 0.35, h * 0.8 + 5, 4.5);
      mast(m, -a * 0.75, b * 0.6, h * 0.8, h * 0.9);
      door(m, a * 0.1, -b * 0.8, 4, h * 0.45);
      break;
    }
    case 35:  // fort: curtain walls with corner towers round a keep
      for (int s : {-1, 1}) {
        m.box(Layer::wall, 0, s * b * 0.9, h * 0.35, a * 0.9, 1.6, h * 0.35, kStone);
        m.box(Layer::wall, s * a * 0.9, 0, h * 0.35, 1.6, b * 0.9, h * 0.35, kStone);
        for (int t : {-1, 1}) {
          m.cyl(Layer::wall, s * a * 0.9, t * b * 0.9, h * 0.5, 4.5, 4.5, h * 0.5, kWall);
          if (L.nation == 2) {
            m.ell(Layer::roof, s * a * 0.9, t * b * 0.9, h, 5, 5, 3.5, kRoof);
          } else {
            m.add(Layer::roof, Shape::cone, s * a * 0.9, t * b * 0.9, h + 4, 5.5, 5.5, 4, kRoof).taper = 0;
          }
        }
      }
      block(m, L, 0, b * 0.2, a * 0.4, b * 0.35, h * 1.1, 2);
      door(m, 0, -b * 0.9, 5, h * 0.45);
      break;
  }
}

// The modules a laboratory takes (kinds 9..15): a drum with the field's mark.
void model_module(Model& m, const Look& L) {
  const double r = L.b * 0.85, h = std::max(L.h, 10.0);
  m.cyl(Layer::wall, 0, 0, h * 0.45, r, r, h * 0.45, kWall);
  m.cyl(Layer::glass, 0, 0, h * 0.6, r + 0.3, r + 0.3, 1.0, kGlass);
  m.cyl(Layer::roof, 0, 0, h * 0.9 + 0.5, r + 0.4, r + 0.4, 0.5, kAccent);
  m.box(Layer::wall, -r - 2, 0, h * 0.3, 2.5, r * 0.4, h * 0.3, kMetal);  // the passage to the laboratory
  const double z = h * 0.9 + 1;
  switch (L.kind) {
    case 9:  // general studies: a plain cabinet and a vent
      m.box(Layer::detail, r * 0.2, 0, z + 3, r * 0.45, r * 0.35, 3, kMetal);
      chimney(m, -r * 0.4, r * 0.3, z, 1.0, 6);
      break;
    case 10:  // ballistics: a test barrel
      m.box(Layer::detail, 0, 0, z + 2, 2, 2, 2, kMetal);
      m.cyl(Layer::moving, r * 0.5, -r * 0.2, z + 3, 1.0, 1.0, r * 0.9, kMetal).pitch = kPi / 2 - 0.3;
      break;
    case 11: crystal(m, 0, 0, z + r * 0.7, r * 0.6); break;  // veverovo
    case 12:                                                  // cognition: an aerial array
      for (int i = -1; i <= 1; ++i) mast(m, i * r * 0.5, i * 1.5, z, h * 0.7 + i * 3);
      break;
    case 13: m.ell(Layer::roof, 0, 0, z, r * 0.8, r * 0.8, r * 0.9, kAccent); break;  // life sciences: a green house
    case 14:                                                                           // chronal: stacked rings
      for (int i = 0; i < 4; ++i)
        m.cyl(Layer::moving, 0, 0, z + 1.5 + i * 3, r * (0.8 - 0.15 * i), r * (0.8 - 0.15 * i), 0.7, kGlow);
      break;
    default: dish(m, 0, 0, z + 4, r * 0.7); break;  // optics: a lens
  }
}

// The nation's mark round the foundations: a picket fence in front (1),
// slim pillars with balls flanking the front (2), concrete kerbs on the
// left and the front (3).
void nation_mark(Model& m, const Look& L) {
  const double a = L.a + 2, b = L.b + 2;
  if (L.nation == 1)
    for (int i = 0; i < 7; ++i) m.box(Layer::detail, -a + i * a / 6 * 2, -b - 1, 1.5, 0.35, 0.35, 1.5, kWood);
  if (L.nation == 2)
    for (int s : {-1, 1}) {
      m.cyl(Layer::detail, s * a * 0.95, -b, 4, 0.9, 0.9, 4, kRoof);
      m.ell(Layer::detail, s * a * 0.95, -b, 8.6, 1.4, 1.4, 1.4, kRoof);
    }
  if (L.nation == 3) {
    m.box(Layer::detail, -a - 0.5, 0, 1.2, 0.9, b * 0.8, 1.2, kStone);
    m.box(Layer::detail, a * 0.7, -b - 0.5, 1.6, a * 0.25, 0.9, 1.6, kStone);
  }
}

// The annexes of a factory (kinds 16..25): a shed with the kind's product.
void model_annex(Model& m, const Look& L) {
  const double a = L.a, b = L.b, h = L.h * 0.7;
  // Each annex's shed has its own proportions, so that even its shadow
  // tells it from the others.
  const double g = (L.kind - 16) / 9.0;
  block(m, L, -a * 0.35, b * 0.2, a * (0.45 + 0.2 * g), b * (0.7 - 0.2 * g), h * (0.8 + 0.4 * g), 2, false);
  door(m, -a * 0.35, -b * 0.4, 4, h * 0.6);
  const double x = a * 0.5, y = -b * 0.15, z = 0;
  const std::size_t first = m.parts.size();
  switch (L.kind) {
    case 16:  // tread: a track loop on a stand
      m.box(Layer::detail, x, y, 4, 3, 8, 2.4, kSoot);
      for (int i = -1; i <= 1; ++i) m.cyl(Layer::moving, x, y + i * 6, 4, 2.2, 2.2, 2.6, kMetal).pitch = kPi / 2;
      break;
    case 17:  // cannon: a barrel on a trestle
      m.box(Layer::detail, x, y, 3, 2.5, 2.5, 3, kWood);
      m.cyl(Layer::moving, x, y - 5, 6.5, 1.3, 1.3, 8, kMetal).pitch = kPi / 2 - 0.2;
      break;
    case 18:  // rockets standing ready
      for (int i = 0; i < 3; ++i) {
        m.cyl(Layer::detail, x + (i - 1) * 3.2, y, 7, 1.2, 1.2, 7, kMetal);
        m.add(Layer::detail, Shape::cone, x + (i - 1) * 3.2, y, 15.5, 1.2, 1.2, 1.5, kAccent).taper = 0;
      }
      break;
    case 19:  // utility: a jib crane
      m.box(Layer::detail, x, y, h * 0.8, 0.8, 0.8, h * 0.8, kAccent);
      m.box(Layer::moving, x - 5, y, h * 1.6, 8, 0.6, 0.6, kAccent);
      m.box(Layer::detail, x - 11, y, h * 1.1, 0.2, 0.2, h * 0.5, kSoot);
      break;
    case 20: dish(m, x, y, h + 4, 6); break;  // sensor: a radar dish
    case 21: crystal(m, x, y, 6, 4); break;   // veverovo
    case 22: lattice(m, x, y, 6, h * 2.2); break;  // relay: a lattice mast
    case 23:  // morph: grown, rounded shapes
      m.ell(Layer::detail, x, y, 4, 5, 4, 4, kAccent);
      m.ell(Layer::detail, x - 2, y + 3, 8, 3, 3, 3, kGlow);
      break;
    case 24:  // logic: cabinets and aerials
      for (int i = 0; i < 3; ++i) m.box(Layer::detail, x + (i - 1) * 3.4, y, 4, 1.5, 2.5, 4, kMetal);
      mast(m, x, y + 2, 8, 10);
      break;
    default:  // beam: a lens tube on a pedestal
      m.cyl(Layer::detail, x, y, 3, 3, 3, 3, kStone);
      m.cyl(Layer::moving, x, y, 9, 1.8, 1.8, 4, kMetal);
      m.ell(Layer::glass, x, y, 13, 2.2, 2.2, 1.2, kGlow);
      break;
  }
  // The product stands large beside the shed: the annex's mark.
  for (std::size_t i = first; i < m.parts.size(); ++i) {
    Prim& p = m.parts[i].p;
    p.cx = x + (p.cx - x) * 1.7, p.cy = y + (p.cy - y) * 1.7, p.cz = z + p.cz * 1.7;
    p.rx *= 1.7, p.ry *= 1.7, p.rz *= 1.7;
  }
}

// Power plants and mines (kinds 26..30).
void model_power(Model& m, const Look& L) {
  const double a = L.a, b = L.b, h = L.h;
  switch (L.kind) {
    case 26:  // oil generator: engine house, exhaust stacks and a tank
      block(m, L, -a * 0.25, 0, a * 0.6, b * 0.7, h * 0.6, 2, false);
      chimney(m, -a * 0.5, b * 0.35, h * 0.6, 1.8, h * 0.8);
      chimney(m, -a * 0.15, b * 0.35, h * 0.6, 1.8, h * 0.8);
      tank(m, a * 0.62, -b * 0.15, b * 0.45, h * 0.8, kAccent);
      door(m, -a * 0.25, -b * 0.7, 4, h * 0.4);
      break;
    case 27:  // sun collector: rows of tilted panels
      for (int i = 0; i < 3; ++i) {
        const double y = (i - 1) * b * 0.6;
        m.box(Layer::wall, 0, y, 2, a * 0.85, 0.8, 2, kMetal);
        Prim& p = m.box(Layer::roof, 0, y, 4.5, a * 0.9, b * 0.28, 0.5, kAccent);
        p.pitch = 0.6;
      }
      m.box(Layer::detail, -a * 0.9, -b * 0.9, 3, 3, 3, 3, kWall);  // converter hut
      break;
    case 28:  // veverovo reactor: a cooling drum round a glowing core
      m.cyl(Layer::wall, a * 0.2, 0, h * 0.55, b * 0.85, b * 0.85, h * 0.55, kWall);
      m.cyl(Layer::roof, a * 0.2, 0, h * 1.1, b * 0.7, b * 0.7, 1.0, kSoot);
      m.ell(Layer::moving, a * 0.2, 0, h * 1.15, b * 0.5, b * 0.5, b * 0.3, kGlow);
      block(m, L, -a * 0.65, -b * 0.2, a * 0.3, b * 0.5, h * 0.45, 1, false);
      door(m, -a * 0.65, -b * 0.7, 3, h * 0.3);
      break;
    case 29:  // oil derrick: a lattice tower and a pump
      lattice(m, -a * 0.2, b * 0.15, a * 0.7, h * 1.5, kAccent);
      m.box(Layer::detail, a * 0.35, -b * 0.3, 3, 1.2, 1.2, 3, kMetal);
      m.box(Layer::moving, a * 0.35, -b * 0.3, 6.6, 5, 0.8, 0.8, kSoot).pitch = 0;  // walking beam
      m.box(Layer::ground, 0, 0, 0.5, a * 0.9, b * 0.9, 0.5, kSoot);
      break;
    default:  // veverovo drill: a drill head over a crystal pit
      m.ell(Layer::ground, 0, 0, 0.8, a * 0.8, b * 0.8, 1.0, kGlow);
      lattice(m, 0, 0, a * 0.6, h * 1.2, kMetal);
      m.cyl(Layer::moving, 0, 0, h * 0.5, 1.5, 1.5, h * 0.5, kAccent);
      crystal(m, a * 0.6, -b * 0.5, 3, 2.5);
      break;
  }
}

// Defences and the singular buildings (kinds 31..34, 36..39).
void model_special(Model& m, const Look& L) {
  const double a = L.a, b = L.b, h = L.h;
  switch (L.kind) {
    case 31:  // breastwork: a ring of earth and sandbags
      for (int i = 0; i < 10; ++i) {
        const double ang = i * 2 * kPi / 10 + 0.3;
        if (i == 7) continue;  // the gap behind
        Prim& s = m.ell(Layer::wall, std::cos(ang) * a * 0.75, std::sin(ang) * b * 0.8, 2, 3.6, 2.4, 2.4, kWood);
        s.yaw = ang + kPi / 2;
      }
      m.ell(Layer::ground, 0, 0, 0.3, a * 0.8, b * 0.85, 0.6, kStone);
      break;
    case 32:  // bunker: a concrete dome with a gun slit
      m.ell(Layer::wall, 0, 0, 1, a * 0.9, b * 0.95, h * 0.55, kStone);
      m.box(Layer::glass, 0, -b * 0.85, h * 0.3, a * 0.4, 1.5, 0.8, kSoot);
      m.ell(Layer::roof, 0, 0, h * 0.35, a * 0.45, b * 0.45, h * 0.25, kWall);
      break;
    case 33:  // gun tower: a round tower with a platform for the weapon
      m.cyl(Layer::wall, 0, 0, h * 0.4, a * 0.6, b * 0.7, h * 0.4, kWall);
      m.cyl(Layer::roof, 0, 0, h * 0.8 + 0.8, a * 0.8, b * 0.9, 0.8, kStone);
      m.box(Layer::glass, 0, -b * 0.7, h * 0.5, 1.4, 0.5, 1.8, kGlass);
      break;
    case 34:  // gate beacon: a ring standing on a pad
      m.cyl(Layer::ground, 0, 0, 0.8, a * 0.8, b * 0.8, 0.8, kStone);
      for (int i = 0; i < 12; ++i) {
        const double ang = i * kPi / 11;
        m.ell(Layer::wall, std::cos(ang) * a * 0.55, 0, 2 + std::sin(ang) * h * 0.9, 2.2, 2.2, 2.2, kAccent);
      }
      m.ell(Layer::moving, 0, 0, h * 0.45, a * 0.35, 0.6, h * 0.35, kGlow);
      break;
    case 36:  // control tower: a tall shaft with a glazed cab
      m.box(Layer::ground, 0, 0, 1, a * 0.6, b * 0.6, 1, kStone);
      m.cyl(Layer::wall, 0, 0, h * 0.5, 3, 3, h * 0.5, kWall);
      m.cyl(Layer::glass, 0, 0, h + 2, 7, 7, 2, kGlass);
      m.cyl(Layer::roof, 0, 0, h + 4.5, 8, 8, 0.6, kRoof);
      mast(m, 0, 0, h + 5, h * 0.4);
      dish(m, a * 0.6, -b * 0.2, 5, 4);
      break;
    case 37:  // colossus yard: a gantry over a slipway
      m.box(Layer::ground, 0, 0, 0.8, a * 0.9, b * 0.9, 0.8, kStone);
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) m.box(Layer::wall, sx * a * 0.8, sy * b * 0.7, h * 0.6, 1.5, 1.5, h * 0.6, kAccent);
      for (int sy : {-1, 1}) m.box(Layer::roof, 0, sy * b * 0.7, h * 1.2, a * 0.85, 1.5, 1.5, kAccent);
      m.box(Layer::moving, a * 0.2, 0, h * 1.2, 2, b * 0.75, 1.2, kMetal);  // the travelling crab
      block(m, L, -a * 0.6, 0, a * 0.2, b * 0.3, h * 0.5, 1, false);
      break;
    case 38:  // spire: tiers narrowing up to a crystal
      for (int i = 0; i < 5; ++i) {
        const double r = a * (0.7 - 0.12 * i);
        m.add(Layer::wall, Shape::cone, 0, 0, h * 0.14 * (i + 0.5), r, r, h * 0.07, i % 2 ? kAccent : kWall).taper = 0.75;
      }
      crystal(m, 0, 0, h * 0.8, a * 0.3);
      break;
    default:  // obelisk: a tall tapering shaft with a light
      m.add(Layer::wall, Shape::cone, 0, 0, h * 0.4, a * 0.6, a * 0.6, h * 0.4, kAccent).taper = 0.35;
      m.add(Layer::wall, Shape::cone, 0, 0, 1.5, a * 0.8, a * 0.8, 1.5, kStone).taper = 0.8;
      m.ell(Layer::moving, 0, 0, h * 0.85, a * 0.3, a * 0.3, a * 0.45, kGlow);
      break;
  }
}

Model model_of(const Look& L) {
  Model m;
  m.box(Layer::ground, 0, 0, 0.6, L.a + 3, L.b + 3, 0.6, kStone);  // foundations
  if (L.kind <= 8 || L.kind == 35) model_base(m, L);
  else if (L.kind <= 15) model_module(m, L);
  else if (L.kind <= 25) model_annex(m, L);
  else if (L.kind <= 30) model_power(m, L);
  else model_special(m, L);
  nation_mark(m, L);
  m.a = L.a, m.b = L.b, m.kind = L.kind;
  for (const Part& p : m.parts)
    if (p.layer == Layer::wall) m.wall_top = std::max(m.wall_top, p.p.cz + p.p.rz);
  if (m.wall_top <= 0) m.wall_top = L.h;
  return m;
}

// ---- Phases --------------------------------------------------------------------

struct PhaseLook {
  int stage = 0, stages = 0;  // a construction stage 1..stages, 0 for a finished building
  int damage = 0;             // 0 none, 1 cracked, 2 wrecked
  bool lit = false, working = false;
};

bool upright(const Prim& p) { return p.pitch == 0 && p.shape != Shape::ellipsoid; }

// Part of a construction stage: the walls up to the stage's height, then
// the roof in bare timber, scaffolding round it all.
void construction(const Model& m, const PhaseLook& ph, std::vector<Prim>& v) {
  const double f = ph.stages <= 1 ? 0.5 : double(ph.stage - 1) / (ph.stages - 1);
  const double cut = m.wall_top * std::min(1.0, f * 1.1);
  for (const Part& part : m.parts) {
    Prim p = part.p;
    if (part.layer == Layer::ground) {
      v.push_back(p);
      continue;
    }
    if (part.layer == Layer::roof) {
      if (ph.stage < ph.stages || ph.stages <= 1) continue;
      p.ramp = kWood;  // rafters before the cover
      v.push_back(p);
      continue;
    }
    if (part.layer == Layer::moving) continue;
    const double bottom = p.cz - p.rz, top = p.cz + p.rz;
    if (bottom >= cut || cut <= 0.5) continue;
    if (top > cut) {
      if (!upright(p)) continue;
      p.rz = (cut - bottom) / 2, p.cz = bottom + p.rz;
    }
    if (part.layer == Layer::glass || part.layer == Layer::door) p.ramp = kSoot;  // openings
    v.push_back(p);
  }
  // Scaffolding: poles at the corners and along the front, boards at each
  // storey below the working height.
  const double a = m.a + 2.5, b = m.b + 2.5, up = std::max(cut, 4.0) + 5;
  for (int sx = -2; sx <= 2; ++sx)
    for (int sy : {-1, 1}) {
      Prim p;
      p.shape = Shape::box, p.ramp = kWood;
      p.cx = sx * a / 2, p.cy = sy * b, p.cz = up / 2, p.rx = p.ry = 0.45, p.rz = up / 2;
      v.push_back(p);
    }
  for (double z = 6; z < up; z += 7)
    for (int sy : {-1, 1}) {
      Prim p;
      p.shape = Shape::box, p.ramp = kWood;
      p.cx = 0, p.cy = sy * (b + 0.8), p.cz = z, p.rx = a, p.ry = 1.2, p.rz = 0.35;
      v.push_back(p);
    }
  if (ph.stage == 1) {  // timber, stone and the kind's parts waiting on the site
    Prim p;
    p.shape = Shape::box, p.ramp = kWood;
    p.cx = -m.a * 0.5, p.cy = -m.b * 0.4, p.cz = 1.5, p.rx = 6, p.ry = 1.8, p.rz = 1.5;
    v.push_back(p);
    p.ramp = kStone, p.cx = m.a * 0.4, p.cy = m.b * 0.3, p.cz = 2, p.rx = 3, p.ry = 3, p.rz = 2;
    v.push_back(p);
    const double k = double(m.kind % 8) / 7 - 0.5;
    p.ramp = kAccent, p.cx = k * m.a, p.cy = -m.b * 0.1, p.cz = 1 + (m.kind % 3), p.rx = 2 + (m.kind % 5) * 0.5,
    p.ry = 2, p.rz = 1 + (m.kind % 3);
    v.push_back(p);
  }
}

// A finished building, possibly damaged, working or lit.
void finished(const Model& m, const PhaseLook& ph, std::uint32_t hash, std::vector<Prim>& v) {
  int n = 0;
  for (const Part& part : m.parts) {
    Prim p = part.p;
    ++n;
    switch (part.layer) {
      case Layer::glass:
        if (ph.lit && p.ramp == kGlass) p.ramp = kLit;
        if (ph.damage >= 1 && (hash >> (n % 29)) % 3 == 0) p.ramp = kSoot;  // broken panes
        break;
      case Layer::door:
        if (ph.working || ph.lit) p.ramp = kSoot;  // open
        break;
      case Layer::moving:
        if (ph.working) p.yaw += 0.9;
        break;
      case Layer::roof:
        // The heavy damage takes the roof's right half (a gable runs along
        // x), every other small piece, and scorches the rest.
        if (ph.damage >= 2 && p.shape == Shape::prism) {
          p.rz *= 0.5, p.cx -= p.rz;
        } else if (ph.damage >= 2 && n % 2 == 0) {
          continue;
        }
        if (ph.damage >= 2) p.ramp = kSoot;
        break;
      case Layer::detail:
        if (ph.damage >= 2 && upright(p) && p.rz > 3) {  // broken off
          const double bottom = p.cz - p.rz;
          p.rz *= 0.5, p.cz = bottom + p.rz, p.pitch = 0.0;
        }
        break;
      default: break;
    }
    v.push_back(p);
  }
  if (ph.damage < 2) return;
  // Charred rafters over the gap in the roof, rubble before the walls.
  for (int i = 0; i < 3; ++i) {
    Prim r;
    r.shape = Shape::box, r.ramp = kSoot;
    r.cx = m.a * (0.25 + 0.22 * i), r.cy = 0, r.cz = m.wall_top + 0.8, r.rx = 0.5, r.ry = m.b * 0.9, r.rz = 0.5;
    v.push_back(r);
  }
  for (int i = 0; i < 5; ++i) {
    const double x = (double((hash >> (2 * i)) % 7) / 6 - 0.5) * m.a * 1.6;
    const double y = -m.b - 3 + double((hash >> (i + 5)) % 3);
    Prim r;
    r.shape = Shape::ellipsoid, r.cx = x, r.cy = y, r.cz = 0.8, r.rx = 2.6, r.ry = 2.0, r.rz = 1.6, r.ramp = kStone;
    v.push_back(r);
  }
}

// Cracks and, when worse, holes painted onto the walls as drawn: short
// dark runs through the wall pixels (ramp 1), burnt patches of soot.
void crack_walls(Canvas& c, int damage, std::uint32_t seed) {
  std::uint32_t st = seed * 2654435761u + 12345u;
  auto next = [&st](int n) {
    st = st * 1664525u + 1013904223u;
    return int((st >> 8) % std::uint32_t(n));
  };
  auto wall = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return false;
    const int i = c.index[std::size_t(y * c.w + x)];
    return i >= 1 && i <= kRampLen;
  };
  std::vector<std::pair<int, int>> walls;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (wall(x, y)) walls.push_back({x, y});
  if (walls.empty()) return;
  const int cracks = damage >= 2 ? 7 : 4;
  for (int k = 0; k < cracks; ++k) {
    auto [x, y] = walls[std::size_t(next(int(walls.size())))];
    for (int step = 0; step < 8 + next(8) && wall(x, y); ++step) {
      c.index[std::size_t(y * c.w + x)] = 2;  // near the dark end of ramp 1
      y += 1, x += next(3) - 1;
    }
  }
  if (damage < 2) return;
  for (int k = 0; k < 3; ++k) {
    const auto [hx, hy] = walls[std::size_t(next(int(walls.size())))];
    const int r = 2 + next(3);
    for (int y = hy - r; y <= hy + r; ++y)
      for (int x = hx - r; x <= hx + r; ++x)
        if (wall(x, y) && (x - hx) * (x - hx) + (y - hy) * (y - hy) <= r * r)
          c.index[std::size_t(y * c.w + x)] = std::uint8_t(kRampLen * (kSoot - 1) + 1 + next(4));
  }
}

// ---- Placement -----------------------------------------------------------------

// Hex (x, y) of a footprint in the figure's frame: the map's offsets
// (28 x - 14 y, 18 y) on screen, y along the ground.
Pt3 hex_at(int x, int y) { return {28.0 * x - 14.0 * y, -18.0 * y / 0.74, 0}; }

struct Placing {
  Pt3 centre;         // of the footprint, direction 0
  double orient = 0;  // turn of the model's frame, direction 0
};

Placing placing_of(const world::tdefbuilding& d, Look& L) {
  Placing pl;
  std::vector<Pt3> hexes;
  for (int i = 0; i < std::max(0, d.shape.count) && i < int(d.shape.points.size()); ++i)
    hexes.push_back(hex_at(d.shape.points[std::size_t(i)].x, d.shape.points[std::size_t(i)].y));
  if (hexes.empty()) hexes.push_back({0, 0, 0});
  for (const Pt3& p : hexes) pl.centre.x += p.x / hexes.size(), pl.centre.y += p.y / hexes.size();
  double r = 0;
  for (const Pt3& p : hexes) r = std::max(r, std::hypot(p.x - pl.centre.x, p.y - pl.centre.y));
  r += 14;
  L.a = r * desc.num("building_fill");
  L.b = r * desc.num("building_fill") * 0.78;
  if (d.entrances.count > 0 && !d.entrances.points.empty()) {
    const Pt3 e = hex_at(d.entrances.points[0].x, d.entrances.points[0].y);
    pl.orient = std::atan2(e.y - pl.centre.y, e.x - pl.centre.x) + kPi / 2;
  }
  return pl;
}

// A stack under the first smoke point of direction 0, so that the smoke the
// animation plays rises out of it: the point's screen position read back to
// the model's frame at the height where it lies inside the footprint.
void smoke_stack(Model& m, const world::tdefbuilding& d, const Placing& pl) {
  for (int p = 0; p < d.nphases; ++p) {
    if (!d.phases[p]) continue;
    const world::tdbdir& dir = d.phases[p]->dirs[0];
    for (int i = 0; i < dir.npoints; ++i) {
      const world::tdbpoint& pt = dir.points[i];
      if (pt.efect < 0 || pt.efect > world::kMaxBuildingEfect || defbuildings.efects[pt.efect].efmode != 0 ||
          defbuildings.efects[pt.efect].filename.find("dust") != std::string::npos)
        continue;
      // Screen (x, y) = (X, -(Y 0.74 + Z 0.6726)) for a point (X, Y, Z).
      double z = m.wall_top + 8;
      double y = (-pt.y - z * 0.6726) / 0.74;
      if (y > m.b * 0.6) y = m.b * 0.6, z = (-pt.y - y * 0.74) / 0.6726;
      if (z > m.wall_top + 24) return;  // a point far above this model's roofs: no stack
      const Pt3 local = turn({pt.x - pl.centre.x, y - pl.centre.y, 0}, -pl.orient);
      chimney(m, local.x, local.y, 0, 1.9, z);  // from the ground: it may stand beside the walls
      return;
    }
  }
}

void place(std::vector<Prim>& v, const Placing& pl, double yaw) {
  for (Prim& p : v) {
    Pt3 c = turn({p.cx, p.cy, p.cz}, pl.orient);
    c = turn({c.x + pl.centre.x, c.y + pl.centre.y, c.z}, yaw);
    p.cx = c.x, p.cy = c.y, p.cz = c.z, p.yaw += pl.orient + yaw;
  }
}

world::tpal building_palette(const world::tdefbuilding& d) {
  Ramps r{};
  for (int i = 1; i <= kRamps; ++i) r[std::size_t(i)] = desc.colour("building_ramp" + std::to_string(i));
  r[kRoof] = desc.colour("building_roof" + std::to_string(int(d.nation)));
  const std::string accent = "building_kind" + std::to_string(d.kind);
  if (desc.has(accent)) r[kAccent] = desc.colour(accent);
  return make_palette(r);
}

// A building's own animation: the model's moving parts turned through the
// 36 directions, with the weapon point and the head point.
SetOut animation_set(const Model& m, const Placing& pl, double yaw, const world::tpal& pal) {
  std::vector<Part> moving;
  for (const Part& p : m.parts)
    if (p.layer == Layer::moving) moving.push_back(p);
  if (moving.empty()) {
    Model d;
    dish(d, 0, 0, m.wall_top + 4, 4.0);
    moving = d.parts;
  }
  double cx = 0, cy = 0;
  for (const Part& p : moving) cx += p.p.cx / moving.size(), cy += p.p.cy / moving.size();
  SetOut s;
  s.gm.typ = 'Z', s.pal = pal;
  for (int f = 1; f <= 36; ++f) {
    std::vector<Prim> v;
    const double turn_by = dir36_yaw(f - 1);  // a turret's picture is its direction
    for (const Part& p : moving) {
      Prim q = p.p;
      const Pt3 c = turn({q.cx - cx, q.cy - cy, q.cz}, turn_by);
      q.cx = c.x + cx, q.cy = c.y + cy, q.cz = c.z, q.yaw += turn_by;
      v.push_back(q);
    }
    std::vector<Prim> ref{v.front()};
    place(v, pl, yaw);
    Canvas c(200, 200, 100, 150);
    c.draw(v);
    Triples t;
    int sx, sy, hv;
    const Pt3 top = turn({ref[0].cx, ref[0].cy, ref[0].cz + ref[0].rz}, pl.orient);
    const Pt3 w = turn({top.x + pl.centre.x, top.y + pl.centre.y, top.z}, yaw);
    Canvas::project(w.x, w.y, w.z, sx, sy, hv);
    t.push_back({sx, sy, hv + 3});
    t.push_back({sx, sy - 3, hv + 3});
    s.gm.frames.push_back(frame_of(c, 'Z', t));
  }
  return s;
}

// ---- Effects of the building animations -----------------------------------------

// What an effect's file name says it shows: its colour (a kinds.txt key) and
// its manner, 0 a rising cloud, 1 a steady light, 2 a short burst; the rules'
// mode when the name says nothing.
struct EffectLook {
  std::string colour;
  int manner;
};

EffectLook effect_look(const std::string& file, int efmode) {
  static const struct {
    const char* word;
    const char* colour;
    int manner;
  } kWords[] = {{"black", "bfx_black", 0},   {"grey", "bfx_grey", 0},      {"steam", "bfx_steam", 0},
                {"dust", "bfx_dust", 0},     {"veverovo", "bfx_veverovo", 0}, {"red", "bfx_red", 1},
                {"green", "bfx_green", 1},   {"blue", "bfx_blue", 1},       {"violet", "bfx_violet", 1},
                {"beacon", "bfx_beacon", 1}, {"weld", "bfx_weld", 2},       {"flame", "bfx_flame", 2},
                {"arc", "bfx_arc", 2},       {"spray", "bfx_spray", 2}};
  std::string low = file;
  for (char& c : low) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& w : kWords)
    if (low.find(w.word) != std::string::npos) return {w.colour, w.manner};
  const int m = std::clamp(efmode, 0, 2);
  return {m == 0 ? "bfx_grey" : m == 1 ? "bfx_beacon" : "bfx_flame", m};
}

// A soft ball of ramp 1 at (cx, cy) on the canvas, its opacity at most
// `alpha` (1..8), kept where it is denser than what is there.
void puff(Canvas& c, double cx, double cy, double r, double alpha) {
  for (int y = std::max(0, int(c.oy + cy - r)); y < std::min(c.h, int(c.oy + cy + r) + 1); ++y)
    for (int x = std::max(0, int(c.ox + cx - r)); x < std::min(c.w, int(c.ox + cx + r) + 1); ++x) {
      const double dx = (x + 0.5 - c.ox - cx) / r, dy = (y + 0.5 - c.oy - cy) / r, d2 = dx * dx + dy * dy;
      if (d2 >= 1) continue;
      const std::size_t i = std::size_t(y * c.w + x);
      const int a = std::clamp(int(std::nearbyint(alpha * (1 - d2))), 0, 8);
      if (a == 0 || a <= c.height[i]) continue;
      // Lit from the upper left: brighter toward it.
      const double lit = std::clamp(0.75 - 0.35 * (dx + dy) - 0.3 * d2, 0.0, 1.0);
      c.index[i] = std::uint8_t(1 + int(std::nearbyint(lit * (kRampLen - 1))));
      c.height[i] = std::uint8_t(a);
    }
}

}  // namespace

void building_effect_set(Output& out, const std::string& base, const std::string& file, int efmode) {
  const EffectLook look = effect_look(file, efmode);
  Ramps r{};
  for (int i = 1; i <= kRamps; ++i) r[std::size_t(i)] = desc.colour(look.colour);
  const world::tpal pal = make_palette(r);
  const std::uint32_t hh = hash_of(file);
  SetOut s;
  s.gm.typ = 'A', s.pal = pal, s.with_pal = false;
  const int frames = 10;
  for (int f = 0; f < frames; ++f) {
    const double t = double(f) / (frames - 1);
    Canvas c(48, 64, 24, 52);
    if (look.manner == 0) {  // puffs rising, spreading and thinning
      for (int k = 0; k < 4; ++k) {
        const double age = std::fmod(t + k * 0.25, 1.0);
        const double drift = (double((hh >> (4 * k)) % 7) - 3) * 0.8 * age;
        puff(c, drift + 3 * age, -4 - 34 * age, 3 + 7 * age, 8 * (1 - age) + 1);
      }
    } else if (look.manner == 1) {  // a light swelling and ebbing
      const double pulse = 0.5 + 0.5 * std::cos(2 * kPi * t);
      puff(c, 0, -4, 4 + 3 * pulse, 4 + 4 * pulse);
      puff(c, 0, -4, 1.8, 8);
    } else {  // sparks flying out and falling
      for (int k = 0; k < 9; ++k) {
        const double ang = double((hh >> (k % 24)) % 360) * kPi / 180 + k * 0.7;
        const double v = 6 + double((hh >> (k + 3)) % 5) * 2;
        puff(c, std::cos(ang) * v * t, -6 - std::fabs(std::sin(ang)) * v * t + 14 * t * t, 1.8 * (1.2 - t), 8 * (1 - t) + 1);
      }
      puff(c, 0, -6, 3.5 * (1 - t) + 0.5, 8 * (1 - t) + 1);
    }
    s.gm.frames.push_back(frame_of(c, 'A', {}, &pal));
  }
  put_set(out, base, s);
}

void building_sets(Output& out, int kind) {
  const world::tdefbuilding& d = defbuildings.buildings[std::size_t(kind)];
  if (d.ident.empty() || d.nation < 1 || d.nation > 3) return;
  static const char* kFolder[] = {"", "buildings\\Us\\", "buildings\\Ar\\", "buildings\\Ru\\"};
  const std::string folder = std::string(kFolder[d.nation]) + "b-" + d.ident + "\\";
  const world::tpal pal = building_palette(d);
  Look L;
  L.kind = d.kind, L.nation = d.nation, L.hash = hash_of(d.ident);
  L.h = std::max<double>(d.height, 12) * desc.num("building_wall_height");
  const Placing pl = placing_of(d, L);
  Model m = model_of(L);
  smoke_stack(m, d, pl);
  const int pics = std::max(d.nphases, 0) + 1;
  const int stages = std::max(d.build_phases2, 1);
  const int dirs = d.SingleDirection ? 1 : 6;
  for (int dir = 0; dir < dirs; ++dir) {
    std::string s = folder + "b-" + d.ident;
    if (!d.SingleDirection) s += "_" + std::to_string(dir);
    SetOut body, sh;
    body.gm.typ = 'Z', sh.gm.typ = 'S', body.pal = pal, sh.with_pal = false;
    for (int pic = 1; pic <= pics; ++pic) {
      // The picture past the phases is the one shown when none fits: the
      // finished building, whole and idle.
      const world::tdbphase* ph = pic - 1 < d.nphases ? d.phases[pic - 1].get() : nullptr;
      PhaseLook look;
      if (ph && ph->build) look.stage = std::clamp(ph->w, 1, stages), look.stages = stages;
      if (ph && !ph->build) {
        look.damage = ph->w == 2 ? 1 : ph->w == 3 ? 2 : 0;
        look.working = ph->working;
        look.lit = ph->working || ph->occupy;
      }
      std::vector<Prim> v;
      if (look.stage > 0) construction(m, look, v);
      else finished(m, look, L.hash, v);
      place(v, pl, hex_yaw(dir));
      Canvas c(200, 200, 100, 150);
      c.draw(v);
      c.shadow(v);
      if (look.damage > 0) crack_walls(c, look.damage, L.hash + std::uint32_t(dir * 131 + pic));
      body.gm.frames.push_back(frame_of(c, 'Z', {}));
      sh.gm.frames.push_back(frame_of(c, 'S', {}));
    }
    put_set(out, s, body);
    put_set(out, s, sh);

    // Building animations named by the phases' points (effect -1..-3).
    std::set<int> anims;
    const int pd = d.SingleDirection ? 0 : dir;
    for (int p = 0; p < d.nphases; ++p)
      if (d.phases[p])
        for (int i = 0; i < d.phases[p]->dirs[pd].npoints; ++i) {
          const world::tdbpoint& pt = d.phases[p]->dirs[pd].points[i];
          if (pt.efect < 0 && pt.efect >= -3) anims.insert(-pt.efect);
        }
    for (int a : anims) {
      std::string an = folder + "a-" + d.ident + "_" + std::to_string(a);
      if (!d.SingleDirection) an += "_" + std::to_string(dir);
      put_set(out, an, animation_set(m, pl, hex_yaw(dir), pal));
    }
  }
}

// The placement preview of building type `kind`: the finished building
// plainly (X pictures), one picture per direction 0..5.  The game tints
// its palette red and green itself, so the palette is the building's own.
void building_place_set(Output& out, int kind) {
  const world::tdefbuilding& d = defbuildings.buildings[std::size_t(kind)];
  Look L;
  L.kind = d.kind, L.nation = d.nation, L.hash = hash_of(d.ident);
  L.h = std::max<double>(d.height, 12) * desc.num("building_wall_height");
  const Placing pl = placing_of(d, L);
  const Model m = model_of(L);
  SetOut s;
  s.gm.typ = 'X', s.pal = building_palette(d);
  for (int dir = 0; dir < 6; ++dir) {
    std::vector<Prim> v;
    finished(m, PhaseLook{}, L.hash, v);
    place(v, pl, hex_yaw(d.SingleDirection ? 0 : dir));
    Canvas c(200, 200, 100, 150);
    c.draw(v);
    s.gm.frames.push_back(frame_of(c, 'X', {}));
  }
  put_set(out, pictures::building_place_name(kind), s);
}

}  // namespace picgen
