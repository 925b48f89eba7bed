// The canvas, the palettes, the pixel encodings and the output folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "content/picgen/picgen.h"

namespace picgen {

// One description shared by the whole program: ramps_from reads it, so load must have run before
// palettes are built from it.
Desc desc;

// ---- Descriptions ----------------------------------------------------------------

void Desc::load(const std::string& path) {
  // The path is kept before the file is opened, because nums and colour put it in their error
  // messages. The old entries go first too, so a failed load leaves none of the previous file's
  // values behind.
  path_ = path;
  values_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    ++no;
    // A comment may start anywhere in a line, so no value can contain '#'; this is why colours are
    // written as bare RRGGBB.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string key, w;
    if (!(words >> key)) continue;
    std::vector<std::string> vals;
    while (words >> w) vals.push_back(w);
    if (vals.empty()) throw std::runtime_error(path + "(" + std::to_string(no) + "): " + key + " has no value");
    // A key given twice keeps only its last line. An empty list is never stored, which num and
    // colour depend on when they call front().
    values_[key] = std::move(vals);
  }
}

namespace {
// Set per thread, so threads that work at the same time record their own reads. The set is not
// owned and must live until recording is switched off.
thread_local std::set<std::string>* desc_reads = nullptr;
}  // namespace

// Passing nullptr stops the recording on the calling thread.
void Desc::record(std::set<std::string>* keys) { desc_reads = keys; }

bool Desc::has(const std::string& key) const {
  // The key is noted even when it is absent, since the answer "not there" also affects the
  // caller's result.
  if (desc_reads) desc_reads->insert(key);
  return values_.count(key) != 0;
}

// Joins the values with a space after every word, the last included, and gives an empty string for
// an absent key. Unlike has, nums and colour, it does not record the read.
std::string Desc::text_of(const std::string& key) const {
  auto it = values_.find(key);
  std::string s;
  if (it != values_.end())
    for (const std::string& w : it->second) s += w + " ";
  return s;
}

std::vector<double> Desc::nums(const std::string& key) const {
  if (desc_reads) desc_reads->insert(key);
  auto it = values_.find(key);
  if (it == values_.end()) throw std::runtime_error(path_ + ": no entry " + key);
  std::vector<double> r;
  for (const std::string& s : it->second) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Both tests are needed: the first catches a word with no number at all, the second a number
    // with something after it, such as "3x".
    if (end == s.c_str() || *end != 0) throw std::runtime_error(path_ + ": " + key + ": " + s + " is not a number");
    r.push_back(v);
  }
  return r;
}

// Only the first value is returned, but nums parses the whole line, so a bad second word still
// throws.
double Desc::num(const std::string& key) const { return nums(key).front(); }

std::uint32_t Desc::colour(const std::string& key) const {
  if (desc_reads) desc_reads->insert(key);
  auto it = values_.find(key);
  if (it == values_.end()) throw std::runtime_error(path_ + ": no colour " + key);
  const std::string& s = it->second.front();
  if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw std::runtime_error(path_ + ": " + key + ": " + s + " is not a colour RRGGBB");
  // The check above leaves exactly six hex digits, so stoul can neither fail nor overflow 32 bits.
  return std::uint32_t(std::stoul(s, nullptr, 16));
}

// ---- Palettes ------------------------------------------------------------------

std::uint16_t rgb565(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  // Keeps the top 5, 6 and 5 bits of the channels. FF8040 gives 31, 32 and 8, packed as FC08.
  return std::uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

std::uint32_t ramp_shade(std::uint32_t rgb, int i) {
  // Dark (about a twelfth) to a little above the colour itself.
  const double t = 0.08 + 1.02 * double(i) / (kRampLen - 1);
  auto ch = [&](int shift) {
    const double c = double((rgb >> shift) & 255);
    // Up to t = 1 the channel is scaled; beyond it, it moves toward 255. A channel of 100 starts
    // at 8 for i = 0 and ends at t = 1.10 as 100 + 155 * 0.2 = 131.
    double v = t <= 1.0 ? c * t : c + (255.0 - c) * (t - 1.0) * 2.0;
    return std::uint32_t(std::clamp(std::nearbyint(v), 0.0, 255.0));
  };
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Entry 0 stays zero because index 0 means transparent on the canvas. Ramp r starts at kRampLen *
// (r - 1) + 1, the same formula Canvas::draw uses, so the two must change together.
world::tpal make_palette(const Ramps& ramps) {
  world::tpal p{};
  for (int r = 1; r <= kRamps; ++r)
    for (int i = 0; i < kRampLen; ++i) p[std::size_t(kRampLen * (r - 1) + 1 + i)] = rgb565(ramp_shade(ramps[r], i));
  for (int i = 241; i < 256; ++i) {
    // Fifteen greys from black at 241 to white at 255; entry 248 gets 7 * 255 / 14 = 127.
    const std::uint32_t v = std::uint32_t((i - 241) * 255 / 14);
    p[std::size_t(i)] = rgb565((v << 16) | (v << 8) | v);
  }
  return p;
}

Ramps ramps_from(const std::string& prefix) {
  Ramps r{};
  // Ramps are numbered from 1, so slot 0 stays zero. A missing or malformed colour throws from
  // desc.colour.
  for (int i = 1; i <= kRamps; ++i) r[std::size_t(i)] = desc.colour(prefix + std::to_string(i));
  return r;
}

// ---- Geometry ------------------------------------------------------------------

namespace {

// The view: from the south, looking down at the map plane; a point (x, y, z)
// lies on screen at (x, -(y S + z C)), at view depth y C - z S.
constexpr double kS = 0.74, kC = 0.6726;
constexpr double kH0 = 40.0;  // height value of a point at view depth 0
// Toward the light: upper left, a little in front.
const Pt3 kLight = [] {
  const double x = -0.55, y = -0.45, z = 0.70, n = std::sqrt(x * x + y * y + z * z);
  return Pt3{x / n, y / n, z / n};
}();

}  // namespace

Pt3 light_direction() { return kLight; }

namespace {

struct Ray {
  Pt3 o, v;
};

Pt3 sub(Pt3 a, Pt3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Pt3 a, Pt3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Pt3 rot_z(Pt3 p, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}

// A primitive made ready for casting: its turn (columns: the local axes in
// the figure) and the radius of a sphere about its centre that holds it.
struct Placed {
  // Not owned; the primitive must outlive this record.
  const Prim* p;
  Mat3 m;
  double bound;
};

Pt3 mul(const Mat3& m, Pt3 v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}
// Multiplies by the transpose, which for a pure rotation is the inverse: it takes a vector of the
// figure into the primitive's local axes. A frame with scale or shear would break this.
Pt3 mul_t(const Mat3& m, Pt3 v) {
  return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
          m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

Placed place(const Prim& p) {
  // The rightmost matrix acts first: roll about y, then pitch about x, then yaw about z, and last
  // the frame left by rotate_all.
  Placed q{&p, mat_mul(p.frame, mat_mul(mat_z(p.yaw), mat_mul(mat_x(p.pitch), mat_y(p.roll)))), 0};
  // The corner of the box of half extents is the farthest point of the simple shapes: 3, 4 and 12
  // give a bound of 13. Prism outline points may lie outside the unit square, so each of them is
  // measured as well.
  double r2 = p.rx * p.rx + p.ry * p.ry;
  if (p.shape == Shape::prism)
    for (const auto& c : p.outline) r2 = std::max(r2, c[0] * c[0] * p.rx * p.rx + c[1] * c[1] * p.ry * p.ry);
  q.bound = std::sqrt(r2 + p.rz * p.rz);
  return q;
}

// The interval of a ray inside convex slabs: each slab narrows [t0, t1] and
// keeps the normal of the face entered and the face left.
struct Span {
  double t0 = -1e30, t1 = 1e30;
  Pt3 n0, n1;
  // The half space n . q <= d, n the outward normal.
  bool half(Pt3 n, double d, Pt3 o, Pt3 v) {
    const double den = dot(n, v), num = d - dot(n, o);
    if (std::fabs(den) < 1e-12) return num >= 0;
    const double t = num / den;
    // Against the outward normal the ray enters, along it the ray leaves. For z <= 1 with o.z = 5
    // and v.z = -2, den is -2 and num -4, so the ray enters at t = 2.
    if (den < 0) {
      if (t > t0) t0 = t, n0 = n;
    } else if (t < t1) {
      t1 = t, n1 = n;
    }
    return true;
  }
};

// Nearest hit t > tmin of the ray with the primitive, and the normal there.
bool hit(const Placed& pl, const Ray& r, double tmin, double& t, Pt3& n) {
  const Prim& p = *pl.p;
  Pt3 o = mul_t(pl.m, sub(r.o, {p.cx, p.cy, p.cz}));
  Pt3 v = mul_t(pl.m, r.v);
  o = {o.x / p.rx, o.y / p.ry, o.z / p.rz};
  // The direction is deliberately not normalised again: t then means the same along the local and
  // the original ray, so draw can compare depths between primitives. The extents must not be zero.
  v = {v.x / p.rx, v.y / p.ry, v.z / p.rz};
  Pt3 nl;
  double best = 1e30;
  auto take = [&](double tt, Pt3 nn) {
    // Hits at or before tmin are dropped, so a ray that starts inside a solid reports the face
    // where it leaves.
    if (tt > tmin && tt < best) {
      best = tt;
      nl = nn;
    }
  };
  auto at = [&](double tt) { return Pt3{o.x + tt * v.x, o.y + tt * v.y, o.z + tt * v.z}; };
  // Roots of a t^2 + b t + c = 0, or false.
  auto roots = [](double a, double b, double c, double& r0, double& r1) {
    // With no square term the equation is linear, as for a ray parallel to a cone's side, and its
    // one root is returned twice.
    if (std::fabs(a) < 1e-12) {
      if (std::fabs(b) < 1e-12) return false;
      r0 = r1 = -c / b;
      return true;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    const double s = std::sqrt(disc);
    // A negative a, possible for cones, puts the larger root in r0. The cone case does not mind,
    // as take picks the nearer; the sphere and cylinder have a positive a and get the entry first.
    r0 = (-b - s) / (2 * a), r1 = (-b + s) / (2 * a);
    return true;
  };
  switch (p.shape) {
    case Shape::ellipsoid: {
      double a0, a1;
      if (!roots(dot(v, v), 2 * dot(o, v), dot(o, o) - 1, a0, a1)) return false;
      take(a0, at(a0));
      take(a1, at(a1));
      break;
    }
    case Shape::cone: {
      // Radius 1 at z = -1 narrowing to `taper` at z = 1: x^2 + y^2 = (k + m z)^2.
      const double k = (1 + p.taper) / 2, m = (p.taper - 1) / 2, w = k + m * o.z;
      double a0, a1;
      if (roots(v.x * v.x + v.y * v.y - m * m * v.z * v.z, 2 * (o.x * v.x + o.y * v.y - m * w * v.z),
                o.x * o.x + o.y * o.y - w * w, a0, a1))
        for (double tt : {a0, a1}) {
          const Pt3 q = at(tt);
          // The quadratic describes an endless double cone, so roots beyond the two ends are cut
          // off. The normal is half the gradient of x^2 + y^2 - (k + m z)^2.
          if (q.z >= -1 && q.z <= 1) take(tt, {q.x, q.y, -m * (k + m * q.z)});
        }
      // The end discs are tested even when the side has no roots, since a ray can pass through
      // both ends without touching the side.
      if (std::fabs(v.z) > 1e-12)
        for (double zc : {-1.0, 1.0}) {
          const double tt = (zc - o.z) / v.z, rr = zc < 0 ? 1.0 : p.taper;
          const Pt3 q = at(tt);
          if (q.x * q.x + q.y * q.y <= rr * rr) take(tt, {0, 0, zc});
        }
      break;
    }
    case Shape::box:
    case Shape::cylinder:
    case Shape::prism: {
      Span s;
      // Top and bottom faces, common to all three shapes; the sides then narrow the same span.
      if (!s.half({0, 0, 1}, 1, o, v) || !s.half({0, 0, -1}, 1, o, v)) return false;
      if (p.shape == Shape::box) {
        for (Pt3 ax : {Pt3{1, 0, 0}, Pt3{-1, 0, 0}, Pt3{0, 1, 0}, Pt3{0, -1, 0}})
          if (!s.half(ax, 1, o, v)) return false;
      } else if (p.shape == Shape::prism) {
        const std::size_t nc = p.outline.size();
        if (nc < 3) return false;
        // The sign of the area tells which way the outline runs, so the normals below point
        // outward for either winding.
        double area = 0;
        for (std::size_t i = 0; i < nc; ++i) {
          const auto &a = p.outline[i], &b = p.outline[(i + 1) % nc];
          area += a[0] * b[1] - b[0] * a[1];
        }
        const double sgn = area >= 0 ? 1.0 : -1.0;
        for (std::size_t i = 0; i < nc; ++i) {
          const auto &a = p.outline[i], &b = p.outline[(i + 1) % nc];
          // The edge normal need not have unit length, because num and den in half scale alike.
          // The edge (1,0) to (1,1) of a counterclockwise outline gives (1, 0, 0). The outline
          // must be convex: the solid is the intersection of the half planes of its edges.
          const Pt3 ne{sgn * (b[1] - a[1]), -sgn * (b[0] - a[0]), 0};
          if (!s.half(ne, ne.x * a[0] + ne.y * a[1], o, v)) return false;
        }
      } else {
        double a0, a1;
        const double a = v.x * v.x + v.y * v.y, c = o.x * o.x + o.y * o.y - 1;
        // A ray parallel to the axis never crosses the side: it is either outside for good or
        // bounded by the end faces alone.
        if (a < 1e-12) {
          if (c > 0) return false;
        } else {
          if (!roots(a, 2 * (o.x * v.x + o.y * v.y), c, a0, a1)) return false;
          if (a0 > s.t0) s.t0 = a0, s.n0 = {o.x + a0 * v.x, o.y + a0 * v.y, 0};
          if (a1 < s.t1) s.t1 = a1, s.n1 = {o.x + a1 * v.x, o.y + a1 * v.y, 0};
        }
      }
      // The faces were entered only after others had been left, so the ray passes by.
      if (s.t0 > s.t1) return false;
      take(s.t0, s.n0);
      take(s.t1, s.n1);
      break;
    }
  }
  if (best >= 1e30) return false;
  t = best;
  // Normals go back through the inverse transpose: divide by the extents.
  const Pt3 nw = mul(pl.m, {nl.x / p.rx, nl.y / p.ry, nl.z / p.rz});
  const double len = std::sqrt(dot(nw, nw));
  n = len > 0 ? Pt3{nw.x / len, nw.y / len, nw.z / len} : Pt3{0, 0, 1};
  return true;
}

}  // namespace

Pt3 turn(Pt3 p, double yaw) { return rot_z(p, yaw); }

// Turns the point, projects it like the drawing and adds lift to the height value. That value is
// relative to view depth 0 and leaves out the kH0 that draw adds.
std::array<int, 3> point_of(Pt3 p, double yaw, int lift) {
  const Pt3 q = turn(p, yaw);
  int sx, sy, hv;
  Canvas::project(q.x, q.y, q.z, sx, sy, hv);
  return {sx, sy, hv + lift};
}

// The product applies b first, then a.
Mat3 mat_mul(const Mat3& a, const Mat3& b) {
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[std::size_t(3 * i + j)] += a[std::size_t(3 * i + k)] * b[std::size_t(3 * k + j)];
  return r;
}
Mat3 mat_x(double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {1, 0, 0, 0, c, -s, 0, s, c};
}
Mat3 mat_y(double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {c, 0, s, 0, 1, 0, -s, 0, c};
}
Mat3 mat_z(double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {c, -s, 0, s, c, 0, 0, 0, 1};
}

Pt3 rotate(Pt3 p, const Mat3& m, Pt3 pivot) {
  const Pt3 q = mul(m, sub(p, pivot));
  return {pivot.x + q.x, pivot.y + q.y, pivot.z + q.z};
}

void rotate_all(std::vector<Prim>& prims, const Mat3& m, Pt3 pivot) {
  for (Prim& p : prims) {
    const Pt3 c = rotate({p.cx, p.cy, p.cz}, m, pivot);
    p.cx = c.x, p.cy = c.y, p.cz = c.z;
    // The new turn goes on the left, so it acts after yaw, pitch, roll and earlier frames. Moving
    // the centre alone would leave the parts facing their old way.
    p.frame = mat_mul(m, p.frame);
  }
}

namespace {

Prim solid(Shape shape, Pt3 c, double rx, double ry, double rz, int ramp) {
  Prim p;
  p.shape = shape, p.cx = c.x, p.cy = c.y, p.cz = c.z, p.rx = rx, p.ry = ry, p.rz = rz, p.ramp = ramp;
  return p;
}

}  // namespace

Prim sphere(Pt3 c, double r, int ramp) { return solid(Shape::ellipsoid, c, r, r, r, ramp); }

Prim cone(Pt3 c, double r, double half_height, double taper, int ramp) {
  Prim p = solid(Shape::cone, c, r, r, half_height, ramp);
  // A taper within 0 and 1 keeps the radius from going negative between the ends and keeps the
  // base the widest part, as the bound in place assumes.
  p.taper = std::clamp(taper, 0.0, 1.0);
  return p;
}

Prim prism(Pt3 c, std::vector<std::array<double, 2>> outline, double half_height, int ramp) {
  // Extents of 1 leave the outline in the figure's own units.
  Prim p = solid(Shape::prism, c, 1, 1, half_height, ramp);
  p.outline = std::move(outline);
  return p;
}

// Direction 0 faces the hex neighbour up and to the right (30 degrees east
// of north, +y being away from the viewer), then clockwise.
double hex_yaw(int dir6) { return -(M_PI / 6.0) - double(dir6) * (M_PI / 3.0); }
// Steps of 10 degrees from the same start as hex_yaw, so dir36 = 6 * dir6 gives the same angle: 1
// and 6 both give -90 degrees.
double dir36_yaw(int dir36) { return -(M_PI / 6.0) - double(dir36) * (M_PI / 18.0); }

Canvas::Canvas(int w_, int h_, int ox_, int oy_)
    : w(w_), h(h_), ox(ox_), oy(oy_), index(std::size_t(w_ * h_)), height(std::size_t(w_ * h_)),
      shade(std::size_t(w_ * h_)), depth(std::size_t(w_ * h_), 1e30) {}

void Canvas::project(double x, double y, double z, int& sx, int& sy, int& hv) {
  sx = int(std::floor(x + 0.5));
  // Screen y grows downward, hence the minus. floor(v + 0.5) rounds halves the same way on both
  // sides of zero. The point (10, 20, 5) lands at (10, -18) with height value -10.
  sy = int(std::floor(-(y * kS + z * kC) + 0.5));
  hv = int(std::nearbyint(-(y * kC - z * kS)));
}

namespace {

// Screen box of a primitive (its bounding sphere), in canvas pixels.
void screen_box(const Canvas& c, const Placed& pl, int& x0, int& y0, int& x1, int& y1) {
  const Prim& p = *pl.p;
  // One extra pixel covers the rounding and the half pixel offset of the rays. A box wholly off
  // the canvas comes out with its start past its end, so the loops do not run.
  const double r = pl.bound + 1;
  const double sx = p.cx, sy = -(p.cy * kS + p.cz * kC);
  x0 = std::max(0, int(std::floor(sx - r)) + c.ox), x1 = std::min(c.w - 1, int(std::ceil(sx + r)) + c.ox);
  y0 = std::max(0, int(std::floor(sy - r)) + c.oy), y1 = std::min(c.h - 1, int(std::ceil(sy + r)) + c.oy);
}

}  // namespace

// Works with a depth buffer, so the order of primitives matters only at equal depth, where the
// earlier one stays. Nothing is cleared, so several calls add to one picture.
void Canvas::draw(const std::vector<Prim>& prims) {
  const Pt3 v{0, kC, -kS};
  for (const Prim& p : prims) {
    const Placed pl = place(p);
    int bx0, by0, bx1, by1;
    screen_box(*this, pl, bx0, by0, bx1, by1);
    for (int py = by0; py <= by1; ++py)
      for (int px = bx0; px <= bx1; ++px) {
        const double sx = px - ox + 0.5, sy = py - oy + 0.5;
        // The ray goes through the pixel centre and starts 1000 units before the plane of view
        // depth 0. Anything nearer to the viewer than that would be missed.
        Ray r{{sx - 1000 * v.x, -sy * kS - 1000 * v.y, -sy * kC - 1000 * v.z}, v};
        const std::size_t i = std::size_t(py * w + px);
        double t;
        Pt3 n;
        if (!hit(pl, r, 0, t, n)) continue;
        const double d = t - 1000;  // view depth relative to the drawing position
        if (d >= depth[i]) continue;
        depth[i] = d;
        const double lam = std::max(0.0, dot(n, kLight));
        // A base of 0.22, the light's share, and a little extra for faces turned to the viewer. A
        // level top gets 0.22 + 0.78 * 0.70, about 0.77.
        const double k = std::clamp(0.22 + 0.78 * lam + 0.1 * std::max(0.0, -n.y), 0.0, 1.0);
        // Ramps count from 1; a ramp of 0 would run into the transparent index.
        index[i] = std::uint8_t(kRampLen * (p.ramp - 1) + 1 + int(std::nearbyint(k * (kRampLen - 1))));
        // Nearer points get larger values: view depth 10 is stored as 30, depth -10 as 50.
        height[i] = std::uint8_t(std::clamp(std::nearbyint(kH0 - d), 0.0, 255.0));
      }
  }
}

void Canvas::shadow(const std::vector<Prim>& prims) {
  // A primitive's shadow falls within its box moved along the light down to
  // the ground.
  for (const Prim& p : prims) {
    if (!p.casts) continue;
    const Placed pl = place(p);
    const double r = pl.bound + 1;
    // Shift of the shadow per unit of height: about 0.79 to the right and 0.64 away from the
    // viewer.
    const double top = p.cz + r, lx = -kLight.x / kLight.z, ly = -kLight.y / kLight.z;
    const double gx0 = std::min(p.cx - r, p.cx - r + lx * top), gx1 = std::max(p.cx + r, p.cx + r + lx * top);
    const double gy0 = std::min(p.cy - r, p.cy - r + ly * top), gy1 = std::max(p.cy + r, p.cy + r + ly * top);
    const int x0 = std::max(0, int(std::floor(gx0)) + ox), x1 = std::min(w - 1, int(std::ceil(gx1)) + ox);
    // The largest ground y is the topmost row, so gy1 gives the start and gy0 the end.
    const int y0 = std::max(0, int(std::floor(-gy1 * kS)) + oy), y1 = std::min(h - 1, int(std::ceil(-gy0 * kS)) + oy);
    for (int py = y0; py <= y1; ++py)
      for (int px = x0; px <= x1; ++px) {
        const std::size_t i = std::size_t(py * w + px);
        if (shade[i]) continue;
        const double sx = px - ox + 0.5, sy = py - oy + 0.5;
        // Undoes the projection for a ground point with z = 0, then looks from there toward the
        // light.
        Ray ray{{sx, -sy / kS, 0}, kLight};
        double t;
        Pt3 n;
        // A ground point inside a primitive is shaded too, through the face where the ray leaves.
        if (hit(pl, ray, 1e-6, t, n)) shade[i] = 1;
      }
  }
}

// Darkens the pixels next to a transparent one or to one at least `step` deeper. It needs the
// depths from draw, so it must run after it.
void Canvas::outline(double step, int shades) {
  std::vector<std::uint8_t> out = index;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = std::size_t(y * w + x);
      if (index[i] == 0 || index[i] > kRampLen * kRamps) continue;
      bool rim = false;
      for (auto [nx, ny] : {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}}) {
        // The canvas edge does not count as a rim, so a figure cut off there gets no dark line.
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const std::size_t j = std::size_t(ny * w + nx);
        if (index[j] == 0 || depth[j] - depth[i] >= step) rim = true;
      }
      if (!rim) continue;
      const int at = (index[i] - 1) % kRampLen;
      // The limit keeps the pixel in its own ramp: at position 2 with 3 shades asked for, it drops
      // by 2 to the darkest entry.
      out[i] = std::uint8_t(index[i] - std::min(at, shades));
    }
  index = std::move(out);
}

// ---- Encodings -------------------------------------------------------------------

namespace {

// The box of the pixels that `on` marks; false when there are none.
template <class On>
bool bounds(const Canvas& c, On on, int& x0, int& y0, int& x1, int& y1) {
  // The box is inclusive, and x1 stays -1 when no pixel is marked.
  x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (on(std::size_t(y * c.w + x))) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  return x1 >= 0;
}

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}

}  // namespace

// The output is a table of 32-bit row offsets, counted from the end of the table, then the rows as
// 16-bit words. A word holds index and height, or a zero low byte and the length of a transparent
// run: three clear pixels, then index 5 at height 40, give 00 03 05 28.
std::vector<std::uint8_t> encode_z(const Canvas& c, int& dx, int& dy, int& ox, int& oy) {
  int x0, y0, x1, y1;
  if (!bounds(c, [&](std::size_t i) { return c.index[i] != 0; }, x0, y0, x1, y1)) {
    dx = dy = ox = oy = 0;
    return {};
  }
  dx = x1 - x0 + 1, dy = y1 - y0 + 1, ox = x0 - c.ox, oy = y0 - c.oy;
  std::vector<std::uint8_t> rows;
  std::vector<std::uint32_t> offs;
  for (int y = y0; y <= y1; ++y) {
    offs.push_back(std::uint32_t(rows.size()));
    int run = 0;
    for (int x = x0; x <= x1; ++x) {
      const std::size_t i = std::size_t(y * c.w + x);
      if (c.index[i] == 0) {
        // The run length has one byte, so it is written out at 255 and counting starts again.
        if (++run == 255) put16(rows, std::uint32_t(run) << 8), run = 0;
        continue;
      }
      if (run) put16(rows, std::uint32_t(run) << 8), run = 0;
      put16(rows, c.index[i] | (std::uint32_t(c.height[i]) << 8));
    }
    // The clear end of a row is written too, so each row accounts for all dx pixels.
    if (run) put16(rows, std::uint32_t(run) << 8);
  }
  std::vector<std::uint8_t> out;
  for (std::uint32_t o : offs) put16(out, o & 0xFFFF), put16(out, o >> 16);
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

// One byte per run, the high bit set for shadow, the low seven bits the length. Runs go on across
// row ends, so a reader needs dx to split them. A stretch of 130 shaded pixels becomes FF 83.
std::vector<std::uint8_t> encode_s(const Canvas& c, int& dx, int& dy, int& ox, int& oy) {
  int x0, y0, x1, y1;
  if (!bounds(c, [&](std::size_t i) { return c.shade[i] != 0; }, x0, y0, x1, y1)) {
    dx = dy = ox = oy = 0;
    return {};
  }
  dx = x1 - x0 + 1, dy = y1 - y0 + 1, ox = x0 - c.ox, oy = y0 - c.oy;
  std::vector<std::uint8_t> out;
  bool cur = false;
  int run = 0;
  auto flush = [&] {
    if (run) out.push_back(std::uint8_t((cur ? 0x80 : 0) | run));
    run = 0;
  };
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const bool on = c.shade[std::size_t(y * c.w + x)] != 0;
      if (on != cur || run == 127) flush(), cur = on;
      ++run;
    }
  flush();
  return out;
}

std::vector<std::uint8_t> encode_x(const Canvas& c, int& dx, int& dy, int& ox, int& oy) {
  int x0, y0, x1, y1;
  if (!bounds(c, [&](std::size_t i) { return c.index[i] != 0; }, x0, y0, x1, y1)) {
    dx = dy = ox = oy = 0;
    return {};
  }
  dx = x1 - x0 + 1, dy = y1 - y0 + 1, ox = x0 - c.ox, oy = y0 - c.oy;
  std::vector<std::uint8_t> px;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) px.push_back(c.index[std::size_t(y * c.w + x)]);
  std::vector<std::uint8_t> out;
  // Three forms of run: a plain count for clear pixels, 80 | n and one index for a repeat, C0 | m
  // and m indices for literals. The pixels 5 5 5 7 8 0 become 83 05 C2 07 08 01. The last two
  // forms stop at 63 because only six bits hold the length.
  for (std::size_t i = 0; i < px.size();) {
    if (px[i] == 0) {
      std::size_t n = 0;
      while (i + n < px.size() && px[i + n] == 0 && n < 127) ++n;
      out.push_back(std::uint8_t(n));
      i += n;
      continue;
    }
    std::size_t n = 1;
    while (i + n < px.size() && px[i + n] == px[i] && n < 63) ++n;
    // A pair is no shorter as a repeat than inside a literal run, so repeats start at three.
    if (n >= 3) {
      out.push_back(std::uint8_t(0x80 | n));
      out.push_back(px[i]);
      i += n;
      continue;
    }
    // Literal run up to the next transparent pixel or a repeat of three.
    std::size_t m = 0;
    while (i + m < px.size() && px[i + m] != 0 && m < 63 &&
           !(i + m + 2 < px.size() && px[i + m] == px[i + m + 1] && px[i + m] == px[i + m + 2]))
      ++m;
    if (m == 0) m = 1;
    out.push_back(std::uint8_t(0xC0 | m));
    out.insert(out.end(), px.begin() + std::ptrdiff_t(i), px.begin() + std::ptrdiff_t(i + m));
    i += m;
  }
  return out;
}

std::vector<std::uint8_t> encode_a(const Canvas& c, const world::tpal& pal, int& dx, int& dy, int& ox, int& oy) {
  int x0, y0, x1, y1;
  if (!bounds(c, [&](std::size_t i) { return c.index[i] != 0; }, x0, y0, x1, y1)) {
    dx = dy = ox = oy = 0;
    return {};
  }
  dx = x1 - x0 + 1, dy = y1 - y0 + 1, ox = x0 - c.ox, oy = y0 - c.oy;
  std::vector<std::uint8_t> out;
  int run = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const std::size_t i = std::size_t(y * c.w + x);
      if (c.index[i] == 0) {
        if (++run == 127) out.push_back(std::uint8_t(run)), run = 0;
        continue;
      }
      if (run) out.push_back(std::uint8_t(run)), run = 0;
      // Here the height plane is read as opacity in eighths, at least 1 for a drawn pixel.
      const int a = std::clamp(int(c.height[i]), 1, 8);
      const std::uint16_t col = pal[c.index[i]];
      // The colour is stored already multiplied by its opacity: white at 4 gives 15, 31, 15 and
      // the bytes 84 EF 7B.
      const std::uint32_t r = (col >> 11) * std::uint32_t(a) / 8, g = ((col >> 5) & 63) * std::uint32_t(a) / 8,
                          b = (col & 31) * std::uint32_t(a) / 8;
      out.push_back(std::uint8_t(0x80 | a));
      put16(out, (r << 11) | (g << 5) | b);
    }
  if (run) out.push_back(std::uint8_t(run));
  return out;
}

// The offset comes first, then the triples, as signed 16-bit words with the low byte first; -2 is
// FE FF. Larger values lose their upper bits.
std::vector<std::uint8_t> spec_of(int ox, int oy, const std::vector<std::array<int, 3>>& triples) {
  std::vector<std::uint8_t> s;
  put16(s, std::uint16_t(std::int16_t(ox)));
  put16(s, std::uint16_t(std::int16_t(oy)));
  for (const auto& t : triples)
    for (int v : t) put16(s, std::uint16_t(std::int16_t(v)));
  return s;
}

pictures::TGmFrame frame_of(const Canvas& c, char letter, const std::vector<std::array<int, 3>>& triples,
                            const world::tpal* pal) {
  pictures::TGmFrame f;
  int dx = 0, dy = 0, ox = 0, oy = 0;
  switch (letter) {
    case 'Z': f.data = encode_z(c, dx, dy, ox, oy); break;
    case 'S': f.data = encode_s(c, dx, dy, ox, oy); break;
    case 'X': f.data = encode_x(c, dx, dy, ox, oy); break;
    // Only this letter uses pal, so it must not be null here; the others may leave it null.
    case 'A': f.data = encode_a(c, *pal, dx, dy, ox, oy); break;
    default: throw std::logic_error(std::string("frame_of: no encoder for ") + letter);
  }
  f.dx = std::uint16_t(dx), f.dy = std::uint16_t(dy), f.ox = std::int16_t(ox), f.oy = std::int16_t(oy);
  // An empty spec stands for a zero offset with no triples. With triples the offset is written
  // even when it is zero, so they keep their place.
  if (!triples.empty() || ox != 0 || oy != 0) f.spec = spec_of(ox, oy, triples);
  return f;
}

// ---- Output -------------------------------------------------------------------

std::uint32_t hash_of(const std::string& s) {
  std::uint32_t h = 2166136261u;
  // The 32-bit FNV-1a hash. The unsigned char keeps bytes above 127 the same on platforms where
  // char is signed, and the product wraps by design.
  for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
  return h;
}

void Output::put(const std::string& game_path, std::vector<std::uint8_t> bytes) {
  // A second put under the same path replaces the first.
  files_[game_path] = std::move(bytes);
}

bool Output::has(const std::string& game_path) const { return files_.count(game_path) != 0; }

std::size_t Output::bytes() const {
  std::size_t n = 0;
  for (const auto& [k, v] : files_) n += v.size();
  return n;
}

void Output::write(const std::string& folder) const {
  namespace fs = std::filesystem;
  for (const auto& [name, bytes] : files_) {
    std::string rel = name;
    // Game paths may use backslashes, which are not separators on every platform.
    std::replace(rel.begin(), rel.end(), '\\', '/');
    const fs::path target = fs::path(folder) / rel;
    fs::create_directories(target.parent_path());
    // Unchanged files keep their date, so that a rebuild packs nothing new.
    {
      std::ifstream old(target, std::ios::binary);
      if (old) {
        // The inner block closes the old file before the rename, which an open handle would block
        // on Windows.
        std::vector<std::uint8_t> have((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (have == bytes) continue;
      }
    }
    // Writing beside the target and renaming keeps the old file whole if the write fails; the .tmp
    // file may then be left over.
    const fs::path tmp = target.string() + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      // The flush comes before the test so that errors held back by the buffer are seen. A failed
      // open ends in the same throw.
      out.flush();
      if (!out) throw std::runtime_error(tmp.string() + ": cannot be written");
    }
    fs::rename(tmp, target);
  }
}

void put_set(Output& out, const std::string& base, const SetOut& s) {
  std::string ext = ".gm";
  // The frame type becomes the last letter of the extension, so 'Z' gives .gmz. The cast is needed
  // because tolower is undefined for negative values.
  ext += char(std::tolower(static_cast<unsigned char>(s.gm.typ)));
  out.put(base + ext, pictures::gm_write(s.gm));
  if (s.with_pal) out.put(base + ".p16", pictures::p16_write(s.pal));
}

}  // namespace picgen
