// People, their heads, the animals of the wilderness and the crates people
// carry.
//
// A person is a skeleton (pelvis, spine, head, upper and lower arms and
// legs) posed for each picture from a few numbers: what the picture shows is
// read from the frame ranges of the class's drawing row and the sequences
// the world drawing plays (walk, aim, fire, crawl, carry, work, repair,
// heal, ...).  The limbs are ellipsoids and cylinders along the bones; each
// class wears its own head gear, weapon, pack or tool so that it reads at a
// glance.  Animals have bodies of their own, posed the same way.
#include <algorithm>
#include <cstdlib>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include "content/picgen/picgen.h"
#include "world/ugameinit.h"

namespace picgen {

namespace {

using Triples = std::vector<std::array<int, 3>>;
using world::defhumans;

constexpr double kPi = 3.14159265358979323846;

// ---- Vectors -------------------------------------------------------------------

Pt3 operator+(Pt3 a, Pt3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Pt3 operator-(Pt3 a, Pt3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Pt3 operator*(Pt3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot3(Pt3 a, Pt3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double len3(Pt3 a) { return std::sqrt(dot3(a, a)); }
// A vector shorter than 1e-9 gives straight up instead of a division by zero. A limb whose two
// ends coincide therefore still has a valid axis, and no NaN reaches the angles worked out in
// prim_of().
Pt3 unit(Pt3 a) {
  const double l = len3(a);
  return l > 1e-9 ? a * (1 / l) : Pt3{0, 0, 1};
}
// A positive angle carries forward (+y) towards up, and straight down towards forward. That is why
// limbs are swung by rotating the down vector by a positive angle, while leaning or tipping the
// body forward rotates the up vector by a negative one.
Pt3 rotx(Pt3 p, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
}
// Brings an angle into -pi..pi, so that 3 pi / 2 becomes -pi / 2; prim_of() compares the result
// with a quarter turn.
double wrap(double a) { return std::remainder(a, 2 * kPi); }

// ---- Parts ---------------------------------------------------------------------

// A primitive along an axis: its local z runs along `axis`, its local x stays
// level, so that limbs, packs and guns follow the bones whatever the pose.
struct Part {
  // The axis need not have unit length: seg() stores the plain difference of its end points and
  // prim_of() normalises it.
  Shape shape = Shape::ellipsoid;
  Pt3 c, axis{0, 0, 1};
  // Half sizes: rz is half the length along the axis, rx and ry reach from the axis to either
  // side.
  double rx = 1, ry = 1, rz = 1;
  int ramp = 1;
  bool casts = true;
  double taper = 1;  // a cone's top radius over its bottom one
};
using Parts = std::vector<Part>;

// Leaves casts and taper at their defaults; the few callers that need others, such as the skirt
// and the blood pool, change the returned part.
Part blob(Pt3 c, double rx, double ry, double rz, int ramp, Shape s = Shape::ellipsoid, Pt3 axis = {0, 0, 1}) {
  Part p;
  p.shape = s, p.c = c, p.axis = axis, p.rx = rx, p.ry = ry, p.rz = rz, p.ramp = ramp;
  return p;
}

// A limb from a to b of radius r (ry across, when given); an ellipsoid
// reaches a little past both ends to round the joints.
Part seg(Pt3 a, Pt3 b, double r, int ramp, Shape s = Shape::ellipsoid, double ry = -1) {
  // A negative ry means a round limb. With ends 10 apart and r = 2 a cylinder gets rz = 5, while
  // an ellipsoid gets 5 + 0.9 and so overlaps its neighbour at the joint. The order of a and b
  // matters for cones, whose bottom lies at a.
  const double half = len3(b - a) / 2;
  return blob((a + b) * 0.5, r, ry < 0 ? r : ry, half + (s == Shape::ellipsoid ? r * 0.45 : 0), ramp, s, b - a);
}

// Turns the free axis of a part into the yaw and pitch a Prim is described by. The pitch is the
// angle from the vertical and the yaw the heading of the tilt; the axis is (sin pitch sin yaw,
// -sin pitch cos yaw, cos pitch).
Prim prim_of(const Part& p) {
  Prim q;
  q.shape = p.shape, q.cx = p.c.x, q.cy = p.c.y, q.cz = p.c.z, q.rx = p.rx, q.ry = p.ry, q.rz = p.rz;
  q.ramp = p.ramp, q.casts = p.casts, q.taper = p.taper;
  const Pt3 v = unit(p.axis);
  // The clamp keeps rounding just beyond 1 from making acos return NaN.
  double pitch = std::acos(std::clamp(v.z, -1.0, 1.0)), yaw = 0;
  // An upright axis, or one straight down, has no heading, so its yaw stays 0 and the part keeps
  // its x and y radii along the figure's own sides.
  if (std::sin(pitch) > 1e-6) {
    yaw = std::atan2(v.x, -v.y);
    // Half a turn of yaw together with the opposite pitch gives the same axis. For an axis along
    // +y the pitch is pi / 2 and atan2 gives yaw pi; the step turns that into yaw 0 and pitch -pi
    // / 2, so the local x still points to the figure's right and not to its left.
    if (std::fabs(wrap(yaw)) > kPi / 2) yaw = wrap(yaw + kPi), pitch = -pitch;  // the same axis, level x kept
  }
  q.yaw = yaw, q.pitch = pitch;
  return q;
}

// Figures are built once, facing +y, and turned here for a direction of the hex. Turning about the
// vertical moves the centres and adds to each yaw, but leaves the pitch alone.
std::vector<Prim> prims_of(const Parts& parts, double yaw) {
  std::vector<Prim> v;
  for (const Part& p : parts) {
    Prim q = prim_of(p);
    const Pt3 c = turn({q.cx, q.cy, q.cz}, yaw);
    q.cx = c.x, q.cy = c.y, q.cz = c.z, q.yaw += yaw;
    v.push_back(q);
  }
  return v;
}

// Ramps of the body palettes: 1 uniform (the side's), 2 skin, 3 hair, 4
// light cloth, 5 brass and hard hats, 6 gun metal, 7 red, 8 the nation's
// gear, 9 boots and leather, 10 wood.  The falling pictures' palette has
// ramps 1..7 repainted by the game (dark cloth, skin, hair), so their gear
// goes to 8..10, 10 holding blood.
constexpr int kUni = 1, kSkin = 2, kHair = 3, kCloth = 4, kBrass = 5, kMetal = 6, kRed = 7, kGear = 8, kBoot = 9,
              kWood = 10;
int fal_ramp(int r) {
  // Indexed by the normal ramp, 0 to 10; a larger number would read past the table. Metal (6) and
  // wood (10) both land on 9, red (7) on 10. Map a ramp once: red mapped twice would go 7, 10, 9
  // and lose its colour.
  static const int map[] = {0, 1, 2, 3, 1, 8, 9, 10, 8, 9, 9};
  return map[r];
}

// ---- What a picture shows -----------------------------------------------------------

enum class Act : std::uint8_t {
  stand, idle, walk, walk_ready, aim, fire, carry, carry_walk, push, lie, crawl, lie_aim, lie_down,
  work, repair, heal, tame, strike, ape_strike
};
struct Shown {
  // These fields are what stage() reads of a picture, and people_set() builds its cache key from
  // them. A new field that changes the drawing has to enter that key too, or different pictures
  // would share one drawing.
  Act act = Act::stand;
  int k = 0;     // step within the range, 1..
  double t = 0;  // phase 0..1 within the range
  int turn = 0;  // crawling to the left (-1) or right (1)
};
struct Range {
  // first is the number before the first picture, so {8, 16} covers pictures 9 to 24.
  int first, count;
  Act act;
  // koff is added to the step but not to the phase, for a range that starts in the middle of a
  // sequence.
  int koff = 0, turn = 0;
};

// The drawing class a class acts as.
int drawing_class(int cls) {
  // Classes 0 to 21 are drawn as themselves. Later ones borrow the pictures of the class they
  // override, or of class 1 when they name none.
  if (cls < 22) return cls;
  const int o = defhumans.classes[cls].class_override;
  return o > 0 ? o : 1;
}

// The ranges of pictures a class's drawing reads, first the row of the frame
// table for its class and column (nation and sex), then the sequences every
// person plays (aiming, taming) and those of the classes that repair, heal
// or crawl.  Pictures first + 1 .. first + count.
std::vector<Range> ranges_of(int cls, int nation, int sex) {
  const int d = drawing_class(cls);
  // Each nation has two columns, one for each sex (1 or 2): nation 2 with sex 2 gives 2 * 1 + 1 =
  // 3. Nation 0 shares columns 0 and 1 with nation 1.
  const int col = nation == 0 ? sex - 1 : 2 * (nation - 1) + (sex - 1);
  // The order of the list is its priority: shown_of() takes the first range that holds a picture.
  // The class's own ranges must stay ahead of the common ones, which overlap them on purpose and
  // fill what is left.
  std::vector<Range> r;
  const bool ape = defhumans.classes[cls].class_type == 6;
  // Apes return early with a list of their own, so none of the sequences for people below, such as
  // taming or crawling, apply to them.
  if (ape) {
    if (cls == 15)
      r = {{70, 1, Act::stand}, {77, 16, Act::walk}, {95, 6, Act::aim}, {102, 16, Act::walk_ready}, {122, 4, Act::work}};
    if (cls == 16) r = {{40, 1, Act::carry}, {48, 16, Act::carry_walk}};
    if (cls == 17) r = {{126, 1, Act::stand}, {134, 16, Act::walk}};
    r.push_back({66, 4, Act::work});
    if (cls == 12 || cls == 16) r.push_back({32, 8, Act::ape_strike});
    r.insert(r.end(), {{0, 1, Act::stand}, {1, 4, Act::idle}, {8, 16, Act::walk}});
    return r;
  }
  switch (d) {
    case 1: r = {{25, 6, Act::aim}, {32, 16, Act::walk_ready}, {52, 1, Act::lie}, {82, 4, Act::work}, {76, 6, Act::lie_aim}}; break;
    case 2: r = {{25, 6, Act::aim}, {44, 1, Act::carry}, {45, 16, Act::carry_walk}, {33, 4, Act::work}}; break;
    case 3: r = {{25, 6, Act::aim}, {36, 4, Act::work}, {40, 12, Act::push}}; break;
    case 4: r = {{25, 6, Act::aim}, {32, 4, Act::work}}; break;
    // The aim row starts one picture later than the common one, so picture 26 still comes from the
    // common aim range, pictures 27 to 32 from this one, and picture 33 is the shot.
    case 5: r = {{26, 6, Act::aim}, {32, 1, Act::fire}, {34, 4, Act::work}}; break;
    case 6:
      if (col <= 1) r = {{26, 6, Act::aim}, {34, 4, Act::work}};
      break;
    // The offset of 1 makes the step equal to the picture number: picture 2 aims 10 degrees to the
    // left, picture 3 straight ahead, picture 5 20 degrees to the right. Being listed first, the
    // range also hides the common idle pictures 2 to 5.
    case 7: r = {{1, 4, Act::aim, 1}}; break;  // aims from the standing pictures
    case 8: r = {{25, 5, Act::aim}, {27, 4, Act::work}}; break;
    case 9: r = {{26, 6, Act::aim}, {32, 1, Act::fire}, {31, 4, Act::work}}; break;
    case 10:
      if (col >= 4) r = {{25, 6, Act::aim}};
      break;
    case 11:
      if (col == 3)
        r = {{51, 1, Act::stand}, {52, 4, Act::idle}, {57, 16, Act::walk}, {77, 6, Act::aim}};
      else
        r = {{87, 1, Act::stand}, {88, 4, Act::idle}, {93, 16, Act::walk}, {110, 6, Act::aim}};
      // Listing the push over pictures 9 to 24 here, ahead of the common walk over the same
      // pictures, makes this class push where others walk.
      r.insert(r.end(), {{57, 4, Act::work}, {8, 16, Act::push}, {110, 30, Act::strike}});
      break;
    default: break;
  }
  // Repairing, healing and crawling only for the classes that can; for the
  // others those pictures stand.
  const int type = defhumans.classes[cls].class_type;
  // Common to everyone but the apes. Where a class has listed the same pictures above, these
  // entries have no effect.
  r.insert(r.end(), {{0, 1, Act::stand}, {1, 4, Act::idle}, {8, 16, Act::walk}, {25, 6, Act::aim}});
  // What a class can do is read from its own type, not from that of the class it is drawn as, so a
  // class that borrows pictures does not gain repairing or healing with them.
  if (type == 3) r.push_back({32, 4, Act::repair});
  if (type == 4) r.push_back({36, 6, Act::heal});
  r.push_back({43, 3, Act::tame});
  if (d == 1 || d == 7)
    r.insert(r.end(), {{50, 3, Act::lie_down}, {53, 6, Act::crawl}, {59, 6, Act::crawl, 0, -1}, {66, 6, Act::crawl, 0, 1}});
  return r;
}

// The phase starts at 0 and stops short of 1, so a looped sequence does not show its first pose
// twice. For {8, 16}, picture 9 gives step 1 and phase 0, and picture 24 gives step 16 and phase
// 15/16.
Shown shown_of(const std::vector<Range>& ranges, int pic) {
  for (const Range& r : ranges)
    if (pic > r.first && pic <= r.first + r.count) {
      const int k = pic - r.first + r.koff;
      return {r.act, k, double(pic - r.first - 1) / r.count, r.turn};
    }
  // A picture no range claims shows the figure standing.
  return {};
}

// ---- The look of a class ----------------------------------------------------------

enum class Hat : std::uint8_t { none, helmet, hard_hat, cap, boonie, beret, peaked, heavy, busby, turban, fez, hood, band };
enum class Gun : std::uint8_t { none, rifle, long_rifle, pistol, machine_gun, bazooka, launcher, spear, club, staff, sword };
enum class Pack : std::uint8_t { none, small, big, rockets, frame, satchel, bedroll, radio, grenades };
enum class Item : std::uint8_t { none, toolbox, flask, medkit, wrench, hammer, ledger };

struct Look {
  // Most sizes of a figure are fractions of this height, so a taller class grows in proportion;
  // the head and its gear keep fixed sizes.
  double H = 33;       // standing height of the figure
  double build = 1;    // width of shoulders and limbs
  bool female = false;
  Hat hat = Hat::none;
  Gun gun = Gun::none;
  Pack pack = Pack::none;
  Item item = Item::none;
  bool coat = false, robe = false, cape = false, armour = false, belt_tools = false, tabard = false;
  bool ape = false, has_head = true;
  int nation = 1, cls = 1;
  bool fal = false;  // drawn for the falling pictures: its own head, gear on ramps 8..10
  bool preview = false;  // heads and crates drawn on, to look at a set on its own
};

// Collects what makes a class recognisable. It switches on the class itself and not on its drawing
// class, so classes 22 to 24 get their own gear although they play another class's pictures.
Look look_of(int cls, int nation, int sex) {
  const world::tdefclass& cl = defhumans.classes[cls];
  Look L;
  L.cls = cls, L.nation = nation, L.female = sex == 2;
  // A class without a height takes the default from the description. At the same class height a
  // woman's figure is 5 percent shorter.
  L.H = (cl.height > 0 ? cl.height : desc.num("person_height")) * desc.num("person_scale") * (L.female ? 0.95 : 1.0);
  L.has_head = cl.head;
  L.ape = cl.class_type == 6;
  switch (cls) {
    case 1: L.hat = Hat::helmet, L.gun = Gun::rifle, L.pack = Pack::small; break;
    case 2: L.hat = Hat::hard_hat, L.gun = Gun::pistol, L.belt_tools = true, L.item = Item::hammer; break;
    case 3: L.hat = Hat::cap, L.gun = Gun::pistol, L.item = Item::toolbox; break;
    case 4: L.coat = true, L.gun = Gun::pistol, L.item = Item::flask; break;
    case 5: L.hat = Hat::boonie, L.gun = Gun::long_rifle, L.cape = true; break;
    case 6: L.hat = Hat::peaked, L.gun = Gun::pistol, L.pack = Pack::frame, L.item = Item::ledger; break;
    case 7: L.hat = Hat::heavy, L.gun = Gun::machine_gun, L.armour = true, L.build = 1.25; break;
    case 8: L.hat = Hat::helmet, L.gun = Gun::bazooka, L.pack = Pack::big, L.build = 1.1; break;
    case 9: L.hat = Hat::hood, L.gun = Gun::launcher, L.pack = Pack::rockets; break;
    case 10: L.hat = Hat::fez, L.robe = true, L.gun = Gun::pistol, L.pack = Pack::satchel; break;
    case 11: L.hat = Hat::turban, L.cape = true, L.gun = Gun::rifle; break;
    case 12: L.gun = Gun::club; break;
    case 15: L.gun = Gun::spear, L.hat = Hat::band; break;
    case 16: L.pack = Pack::bedroll; break;
    case 17: L.gun = Gun::staff, L.hat = Hat::band, L.cape = true; break;
    case 22: L.hat = Hat::cap, L.tabard = true, L.item = Item::medkit, L.pack = Pack::satchel; break;
    case 23: L.hat = Hat::busby, L.gun = Gun::launcher, L.pack = Pack::grenades, L.build = 1.1; break;
    case 24: L.hat = Hat::beret, L.gun = Gun::rifle, L.pack = Pack::radio; break;
    default:  // a class of another rules set: a rifleman of its own height
      L.hat = Hat::helmet, L.gun = cl.class_type == 1 ? Gun::rifle : Gun::pistol;
      break;
  }
  // Taking the larger value raises a slim class to 1.1 but leaves the 1.25 of class 7 as it is.
  if (cl.sound_name == "snd_steps_heavy") L.build = std::max(L.build, 1.1);
  return L;
}

// ---- The skeleton -------------------------------------------------------------------

// Angles of a pose, in radians; legs and arms swing forward when positive.
struct Pose {
  double crouch = 0;  // pelvis lowered, fraction of the figure's height
  double lean = 0;    // spine tipped forward
  double yaw = 0;     // upper body turned (counter-clockwise)
  // Index 0 is the left side and 1 the right. The knee bends the shin back from the thigh: hip 1.2
  // with knee 1.4 leaves the shin at -0.2, just behind the vertical.
  double hip[2] = {0, 0}, knee[2] = {0, 0}, spread[2] = {0.04, 0.04};
  // The elbow adds to the shoulder's angle, so a positive value brings the forearm further
  // forward. A shoulder angle of pi / 2 points ahead and pi overhead; abd moves the arm out to its
  // side.
  double sh[2] = {0.05, 0.05}, el[2] = {0.25, 0.25}, abd[2] = {0.12, 0.12};
  double head_tilt = 0;   // head bowed forward
  // Any value other than 0 makes place() rest the figure on its lowest joint instead of on its
  // feet.
  double tip = 0;         // whole body tipped forward about the feet (lying: pi / 2)
  Pt3 shift;              // moved after tipping
  // Has to be set before prone() is called, which measures its shift with it.
  double shift_unit = 0;  // the figure's height, for moves by its length
  bool plant = true;      // the lower foot stands on the ground
};

struct Skeleton {
  // up, fwd and lat are the unit axes of the upper body and the rest are positions. place()
  // rotates both kinds but moves only the positions.
  Pt3 pelvis, neck, head, up, fwd, lat;
  Pt3 sh[2], el[2], hand[2], hip[2], knee[2], ankle[2], toe[2];
  double H;
};

// Elbow (or knee) between root and target with the bend toward `hint`.
Pt3 bend_point(Pt3 root, Pt3& target, double a, double b, Pt3 hint) {
  // Solves the triangle of two bones by the law of cosines. With a = b = 5 and the target 8 away,
  // ca is (25 + 64 - 25) / 80 = 0.8, which puts the joint 4 along the line and 3 to the side.
  Pt3 d = target - root;
  // Bones neither stretch nor pass through each other: the distance is held just inside the
  // reachable range. The small margin also keeps it above zero when both bones are equally long,
  // since it is divided by below.
  double dist = std::clamp(len3(d), std::fabs(a - b) + 0.01, a + b - 0.01);
  const Pt3 dir = unit(d);
  // The clamped point is written back to the caller, so a hand asked to go too far stops on the
  // line to its target.
  target = root + dir * dist;
  const double ca = std::clamp((a * a + dist * dist - b * b) / (2 * a * dist), -1.0, 1.0);
  Pt3 perp = hint - dir * dot3(hint, dir);
  // Removing the part of the hint along the limb leaves the side the joint bends to. A hint
  // parallel to the limb leaves nothing, and the joint then bends down.
  perp = len3(perp) < 1e-6 ? Pt3{0, 0, -1} : unit(perp);
  return root + dir * (a * ca) + perp * (a * std::sqrt(1 - ca * ca));
}

// The upper body's frame turned by the pose's yaw: points at (along the
// spine from the neck, forward, to the right).
Pt3 upper(const Skeleton& s, double u, double f, double l) { return s.neck + s.up * u + s.fwd * f + s.lat * l; }

Skeleton pose_skeleton(const Look& L, const Pose& P) {
  Skeleton s;
  const double H = L.H;
  s.H = H;
  // Thigh, shin and ankle add up to 0.53 of the height and the spine to 0.31 more. For H = 33 and
  // no bend the pelvis is at 17.49 and the neck at 27.72.
  const double thigh = 0.245 * H, shin = 0.25 * H, ankle_h = 0.035 * H, spine = 0.31 * H;
  const double hw = 0.075 * H * (L.female ? 1.1 : 1.0), sw = 0.125 * H * L.build * (L.female ? 0.9 : 1.0);
  const double ua = 0.17 * H, fa = 0.165 * H;
  s.pelvis = {0, 0, thigh + shin + ankle_h - P.crouch * H};
  for (int i = 0; i < 2; ++i) {
    const double side = i ? 1 : -1;
    s.hip[i] = s.pelvis + Pt3{side * hw, 0, -0.02 * H};
    // The leg is first splayed outward, then swung about the sideways axis. Both legs use the same
    // sign for forward, and side mirrors only the splay.
    Pt3 down{side * std::sin(P.spread[i]), 0, -std::cos(P.spread[i])};
    const Pt3 th = rotx(down, P.hip[i]), sh = rotx(down, P.hip[i] - P.knee[i]);
    s.knee[i] = s.hip[i] + th * thigh;
    s.ankle[i] = s.knee[i] + sh * shin;
  }
  const double cy = std::cos(P.yaw), sy = std::sin(P.yaw);
  auto yawed = [&](Pt3 p) { return Pt3{cy * p.x - sy * p.y, sy * p.x + cy * p.y, p.z}; };
  // Leaning comes before turning, so the spine leans towards where the upper body faces. The legs
  // and feet stay in the unturned frame, which lets a person aim to the side with planted feet.
  s.up = yawed(rotx({0, 0, 1}, -P.lean));
  s.fwd = yawed(rotx({0, 1, 0}, -P.lean));
  s.lat = yawed({1, 0, 0});
  s.neck = s.pelvis + s.up * spine;
  // The head bows in the plane of the spine and the facing direction. A negative tilt raises it,
  // as prone() needs to look ahead while lying.
  const Pt3 hup = unit(s.up * std::cos(P.head_tilt) + s.fwd * std::sin(P.head_tilt));
  s.head = s.neck + hup * (0.085 * H) + s.fwd * (L.ape ? 0.05 * H : 0.0);
  for (int i = 0; i < 2; ++i) {
    const double side = i ? 1 : -1;
    s.sh[i] = upper(s, -0.05 * H, 0, side * sw);
    // Angle 0 hangs along the spine, not along the vertical, so the arms follow a lean. The
    // outward part is mixed in afterwards and is mirrored for the left arm.
    auto arm_dir = [&](double a) {
      const Pt3 d = s.fwd * std::sin(a) - s.up * std::cos(a);
      return unit(d * std::cos(P.abd[i]) + s.lat * (side * std::sin(P.abd[i])));
    };
    // Apes have arms 15 percent longer. This factor and the two bone lengths must agree with those
    // in reach(), or an arm would change its length when it takes hold of something.
    const double reach = L.ape ? 1.15 : 1.0;
    s.el[i] = s.sh[i] + arm_dir(P.sh[i]) * (ua * reach);
    s.hand[i] = s.el[i] + arm_dir(P.sh[i] + P.el[i]) * (fa * reach);
    s.toe[i] = s.ankle[i] + Pt3{0, 0.085 * H, -0.012 * H};
  }
  return s;
}

// Tips the skeleton forward about its feet (backward for a negative tip),
// moves it and stands it on the ground: the lower foot on it, or, tipped,
// the lowest joint just above it.
void place(Skeleton& s, const Pose& P) {
  // The joints are gathered as pointers so that one loop moves them rigidly together. A joint
  // added to the skeleton has to be listed here too, or it would stay behind. Call this before
  // anything places the hands, since their targets are measured from the placed body.
  std::vector<Pt3*> pts{&s.pelvis, &s.neck, &s.head};
  for (int i = 0; i < 2; ++i)
    for (Pt3* p : {&s.sh[i], &s.el[i], &s.hand[i], &s.hip[i], &s.knee[i], &s.ankle[i], &s.toe[i]}) pts.push_back(p);
  if (P.tip != 0) {
    for (Pt3* p : pts) *p = rotx(*p, -P.tip);
    // The directions are tipped as well, because packs, guns and hats are built from them
    // afterwards.
    for (Pt3* v : {&s.up, &s.fwd, &s.lat}) *v = rotx(*v, -P.tip);
  }
  double lift = 0;
  if (P.tip == 0 && P.plant) {
    // The ankle joint stands 0.035 of the height above the ground when the foot is flat. In a
    // stride the lower of the two ankles is brought to that height and the rest of the body
    // follows.
    lift = 0.035 * s.H - std::min(s.ankle[0].z, s.ankle[1].z);
  } else if (P.tip != 0) {
    double low = 1e9;
    for (Pt3* p : pts) low = std::min(low, p->z);
    // A tipped body may touch the ground with a hand, a knee or its head, so the lowest of its
    // joints decides, held high enough to leave room for the thickness of the limbs.
    lift = 0.05 * s.H - low;
  }
  for (Pt3* p : pts) *p = *p + P.shift + Pt3{0, 0, lift};
}

// Sets an arm to reach `target`, the elbow bent down and outward.
void reach(Skeleton& s, const Look& L, int i, Pt3 target) {
  const double side = i ? 1 : -1, k = L.ape ? 1.15 : 1.0;
  // The target goes into the hand first because bend_point() corrects it there; callers that need
  // the true grip read s.hand afterwards. The elbow's hint mixes outward and down, mirrored for
  // the left arm.
  s.hand[i] = target;
  s.el[i] = bend_point(s.sh[i], s.hand[i], 0.17 * s.H * k, 0.165 * s.H * k, s.lat * (side * 0.8) + Pt3{0, 0, -1});
}

// ---- Weapons and what the hands hold --------------------------------------------------

enum class Hold : std::uint8_t { rest, ready, aim, raised, carry, work, none };

struct Held {
  Pt3 butt, dir;  // a gun or tool from its butt along its direction
  double len = 0;
  // While this is false nothing is drawn, and person() uses the right hand as the muzzle.
  bool shown = false;
};

// Lengths are fractions of the figure's height, so a rifle is 18.48 long for H = 33. The grips in
// hold_gun() are in turn fractions of this length.
double gun_len(const Look& L) {
  switch (L.gun) {
    case Gun::rifle: return 0.56 * L.H;
    case Gun::long_rifle: return 0.72 * L.H;
    case Gun::machine_gun: return 0.52 * L.H;
    case Gun::bazooka: return 0.62 * L.H;
    case Gun::launcher: return 0.42 * L.H;
    case Gun::pistol: return 0.1 * L.H;
    case Gun::spear: return 0.95 * L.H;
    case Gun::club: return 0.4 * L.H;
    case Gun::staff: return 1.05 * L.H;
    case Gun::sword: return 0.36 * L.H;
    case Gun::none: break;
  }
  return 0;
}

bool shoulder_gun(Gun g) { return g == Gun::bazooka || g == Gun::launcher; }
bool long_gun(Gun g) { return g == Gun::rifle || g == Gun::long_rifle || g == Gun::machine_gun; }

// Places the class's weapon for a hold and puts the hands on it; `aimdir`
// is the level direction the upper body faces.
Held hold_gun(Skeleton& s, const Look& L, Hold h, Pt3 aimdir) {
  // Decides where the weapon goes and then overwrites the arms to suit it, so it must run after
  // place() and before the arms are turned into parts. Index 1 is the right hand at the trigger
  // and 0 the left, further along the barrel.
  Held g;
  g.len = gun_len(L);
  // Returning early leaves the arms as they are, whether posed by stage() or already holding a
  // crate.
  if (L.gun == Gun::none || h == Hold::none || h == Hold::carry || h == Hold::work) return g;
  g.shown = true;
  const double H = s.H;
  const Pt3 down{0, 0, -1};
  if (long_gun(L.gun) || shoulder_gun(L.gun)) {
    // A weapon carried on the shoulder is held the same way when ready as when aiming; a long gun
    // is lowered to the hip when ready.
    if (h == Hold::aim || (h == Hold::ready && shoulder_gun(L.gun))) {
      g.dir = aimdir;
      if (shoulder_gun(L.gun)) {
        // The tube lies over the right shoulder with 45 percent of its length behind it and the
        // rest in front.
        g.butt = s.sh[1] + Pt3{0, 0, 0.03 * H} - aimdir * (0.45 * g.len) - s.lat * (0.02 * H);
      } else if (L.gun == Gun::machine_gun) {
        // The machine gun is fired from the hip, so it hangs on the pelvis rather than on the
        // shoulder.
        g.butt = s.pelvis + s.up * (0.12 * H) + s.lat * (0.06 * H) - aimdir * (0.05 * H);
      } else {
        g.butt = s.sh[1] - s.lat * (0.03 * H) + aimdir * (0.02 * H) + Pt3{0, 0, -0.015 * H};
      }
      reach(s, L, 1, g.butt + g.dir * (0.22 * g.len) + down * (0.03 * H));
      reach(s, L, 0, g.butt + g.dir * (shoulder_gun(L.gun) ? 0.62 : 0.58) * g.len + down * (0.01 * H));
    } else if (h == Hold::ready) {
      g.dir = unit(aimdir + Pt3{0, 0, -0.25});
      g.butt = s.pelvis + s.up * (0.16 * H) + s.lat * (0.07 * H) - aimdir * (0.06 * H);
      reach(s, L, 1, g.butt + g.dir * (0.2 * g.len));
      reach(s, L, 0, g.butt + g.dir * (0.55 * g.len));
    } else {  // rest: held across the body, muzzle up to the left
      if (L.gun == Gun::machine_gun) {
        g.dir = unit(aimdir + Pt3{0, 0, -0.12});
        g.butt = s.pelvis + s.up * (0.1 * H) + s.lat * (0.07 * H) - aimdir * (0.08 * H);
        reach(s, L, 1, g.butt + g.dir * (0.2 * g.len));
        reach(s, L, 0, g.butt + g.dir * (0.5 * g.len) + Pt3{0, 0, 0.02 * H});
      } else if (shoulder_gun(L.gun)) {
        g.dir = unit(s.up * -0.3 + s.fwd * 0.95);
        g.butt = s.sh[1] + Pt3{0, 0, 0.03 * H} - g.dir * (0.5 * g.len);
        // One hand steadies the tube at rest. The left arm keeps its pose, which lets person() put
        // the class's item in that hand.
        reach(s, L, 1, s.sh[1] + g.dir * (0.12 * g.len) + down * (0.04 * H));
      } else {
        // The direction is built from the body's own axes, so the weapon leans and turns with the
        // chest, unlike an aimed one, which stays level.
        g.dir = unit(s.up * 0.8 + s.lat * -0.45 + s.fwd * 0.25);
        g.butt = s.pelvis + s.lat * (0.09 * H) + s.fwd * (0.07 * H) + s.up * (0.03 * H);
        reach(s, L, 1, g.butt + g.dir * (0.22 * g.len));
        reach(s, L, 0, g.butt + g.dir * (0.6 * g.len));
      }
    }
    return g;
  }
  switch (L.gun) {
    case Gun::pistol:
      if (h == Hold::aim || h == Hold::ready) {
        // Both hands meet in front of the chest, the left just inside and under the right.
        const Pt3 hand = s.sh[1] + aimdir * (0.27 * H) - s.lat * (0.09 * H) + down * (0.02 * H);
        reach(s, L, 1, hand);
        reach(s, L, 0, hand - s.lat * (0.02 * H) + down * (0.02 * H));
        g.dir = aimdir, g.butt = hand;
      } else {
        // A lowered pistol continues the forearm, so it swings with the arm while walking.
        g.dir = unit(s.hand[1] - s.el[1]);
        g.butt = s.hand[1];
      }
      break;
    case Gun::spear:
    case Gun::staff:
      if (h == Hold::aim || h == Hold::raised) {
        g.dir = unit(aimdir + Pt3{0, 0, 0.12});
        // Raised over the shoulder for a throw or thrust, gripped at 45 percent from the butt so
        // that a little more than half points ahead.
        const Pt3 hand = s.sh[1] + Pt3{0, 0, 0.12 * H} - aimdir * (0.05 * H);
        reach(s, L, 1, hand);
        g.butt = hand - g.dir * (0.45 * g.len);
      } else {
        // At rest the shaft stands nearly upright beside the body, leaning slightly forward, with
        // 40 percent of it below the hand.
        g.dir = unit(Pt3{0, 0, 1} + s.fwd * 0.1);
        const Pt3 hand = s.sh[1] + s.lat * (0.04 * H) + s.fwd * (0.08 * H) + down * (0.12 * H);
        reach(s, L, 1, hand);
        g.butt = hand - g.dir * (0.4 * g.len);
      }
      break;
    case Gun::club:
    case Gun::sword:
      if (h == Hold::raised || h == Hold::aim) {
        reach(s, L, 1, s.sh[1] + Pt3{0, 0, 0.2 * H} - s.fwd * (0.04 * H));
        g.dir = unit(Pt3{0, 0, 0.5} - s.fwd * 1.0);
      } else {
        g.dir = unit(s.fwd * 0.8 + Pt3{0, 0, -0.6});
      }
      // Taken from the hand after reach(), which may have stopped it short of the wanted point;
      // otherwise the grip could float away from the fist.
      g.butt = s.hand[1] - g.dir * (0.05 * H);
      break;
    default: break;
  }
  return g;
}

void gun_parts(Parts& v, const Look& L, const Held& g, const Skeleton& s, int metal, int wood) {
  // The metal and wood ramps are passed in already chosen for the palette in use, so they must not
  // be mapped again here.
  if (!g.shown) return;
  const double H = s.H;
  const Pt3 b = g.butt, d = g.dir, e = b + d * g.len;
  auto along = [&](double f) { return b + d * (f * g.len); };
  switch (L.gun) {
    case Gun::rifle:
      v.push_back(seg(b, along(0.38), 0.028 * H, wood, Shape::box, 0.045 * H));
      v.push_back(seg(along(0.3), e, 0.02 * H, metal, Shape::cylinder));
      break;
    case Gun::long_rifle:
      v.push_back(seg(b, along(0.3), 0.028 * H, wood, Shape::box, 0.045 * H));
      v.push_back(seg(along(0.25), e, 0.017 * H, metal, Shape::cylinder));
      v.push_back(seg(along(0.22), along(0.45), 0.022 * H, metal, Shape::cylinder));  // the scope
      // The scope is built on the line of the barrel and then lifted above it, which keeps it
      // parallel whatever the aim.
      v.back().c = v.back().c + Pt3{0, 0, 0.04 * H};
      break;
    case Gun::machine_gun:
      v.push_back(seg(b, along(0.55), 0.055 * H, metal, Shape::box, 0.065 * H));
      v.push_back(seg(along(0.5), e, 0.03 * H, metal, Shape::cylinder));
      v.push_back(blob(along(0.35) + Pt3{0, 0, -0.07 * H}, 0.035 * H, 0.05 * H, 0.05 * H, kGear, Shape::box, d));
      break;
    case Gun::bazooka:
      v.push_back(seg(b, e, 0.055 * H, metal == kMetal ? kGear : metal, Shape::cylinder));
      v.push_back(seg(b - d * (0.02 * H), b + d * (0.06 * H), 0.065 * H, metal, Shape::cylinder));
      break;
    case Gun::launcher:
      v.push_back(seg(b, e, 0.05 * H, metal, Shape::cylinder));
      v.push_back(blob(e, 0.06 * H, 0.06 * H, 0.06 * H, L.fal ? 10 : kRed));  // the round
      break;
    case Gun::pistol: v.push_back(seg(b, b + d * (0.1 * H), 0.02 * H, metal, Shape::box, 0.03 * H)); break;
    case Gun::spear:
      v.push_back(seg(b, e, 0.014 * H, wood, Shape::cylinder));
      v.push_back(seg(e - d * (0.08 * H), e + d * (0.02 * H), 0.028 * H, metal));
      break;
    case Gun::staff:
      v.push_back(seg(b, e, 0.018 * H, wood, Shape::cylinder));
      v.push_back(blob(e, 0.05 * H, 0.05 * H, 0.05 * H, L.fal ? kGear : kHair));
      break;
    case Gun::club:
      v.push_back(seg(b, e, 0.035 * H, wood));
      v.push_back(blob(e - d * (0.05 * H), 0.06 * H, 0.06 * H, 0.08 * H, wood, Shape::ellipsoid, d));
      break;
    case Gun::sword: v.push_back(seg(b, e, 0.012 * H, metal, Shape::box, 0.022 * H)); break;
    case Gun::none: break;
  }
}

// ---- Poses ------------------------------------------------------------------------------

struct Staged {
  Pose pose;
  Hold hold = Hold::rest;
  int tool = 0;  // a tool in the right hand: 1 hammer, 2 wrench
  bool crate = false;
  bool busy = false;  // both hands at work, nothing in the left
  bool swing = false; // a blow: the sword or club along the right forearm
};

void walk_legs(Pose& p, double t, double stride) {
  // The two legs are half a cycle apart. At t = 0.25 the left hip is fully forward and the right
  // fully back; each knee bends while its own leg is moving forward, so the foot clears the
  // ground. Each arm swings against the leg of its side at 0.8 of its stride.
  for (int i = 0; i < 2; ++i) {
    const double ph = 2 * kPi * t + i * kPi;
    p.hip[i] = stride * std::sin(ph);
    p.knee[i] = 0.08 + 0.75 * stride * std::max(0.0, std::cos(ph));
    p.sh[i] = -0.8 * stride * std::sin(ph);
  }
}

// Prone: lying face down, the head raised to look ahead.
void prone(Pose& p) {
  // Just short of a right angle, about 84 degrees. Tipping turns the body about its feet and would
  // lay it wholly in front of its place, so the shift pulls it back by 0.72 of its height. Arms
  // raised almost overhead point ahead once the body lies down.
  p.tip = kPi / 2 - 0.1;
  p.head_tilt = -1.2;
  p.shift = {0, -0.72 * p.shift_unit, 0};
  p.plant = false;
  p.spread[0] = p.spread[1] = 0.12;
  p.sh[0] = p.sh[1] = 2.6;
  p.el[0] = p.el[1] = -0.9;
  p.abd[0] = p.abd[1] = 0.35;
}

// Begins with a relaxed stand and lets the act change what it needs. Acts that pass through
// walk_legs() or prone() call it first and adjust afterwards, because those set arms and legs
// themselves and would undo earlier changes.
Staged stage(const Look& L, const Shown& w) {
  Staged s;
  Pose& p = s.pose;
  // Ten degrees for each step, with step 3 straight ahead: step 1 faces 20 degrees to the left and
  // step 6 30 degrees to the right.
  const double aim_yaw = -(w.k - 3) * (kPi / 18);
  p.shift_unit = L.H;
  // The stoop of an ape is set before the act. Acts that add to the lean, such as walking and
  // idling, keep it; those that assign a lean replace it.
  if (L.ape) p.lean = 0.3, p.crouch = 0.04, p.knee[0] = p.knee[1] = 0.25, p.hip[0] = p.hip[1] = 0.15;
  switch (w.act) {
    case Act::stand: break;
    case Act::idle: {
      const int k = (w.k - 1) % 4;
      if (k == 0) p.yaw = 0.35, p.head_tilt = 0.1;
      if (k == 1) p.yaw = -0.35;
      if (k == 2) p.lean += 0.12, p.head_tilt = 0.35, p.sh[0] = 0.4, p.el[0] = 1.2;
      if (k == 3) p.spread[0] = p.spread[1] = 0.12, p.lean -= 0.06;
      break;
    }
    case Act::walk:
      walk_legs(p, w.t, 0.42);
      p.lean += 0.06;
      break;
    case Act::walk_ready:
      walk_legs(p, w.t, 0.36);
      p.lean += 0.14;
      s.hold = Hold::ready;
      break;
    // The arms swung by walk_legs() do not show here: person() moves both hands to the crate
    // afterwards.
    case Act::carry_walk:
      walk_legs(p, w.t, 0.34);
      s.hold = Hold::carry, s.crate = true;
      break;
    case Act::carry: s.hold = Hold::carry, s.crate = true; break;
    case Act::aim:
      // The upper body alone turns to the aim while the legs hold one stance, so the aiming
      // pictures differ from the hips up.
      p.yaw = aim_yaw;
      p.hip[0] = 0.22, p.hip[1] = -0.18, p.spread[0] = p.spread[1] = 0.08, p.knee[0] = 0.15;
      // Three cases: a gun is levelled, a club or sword is raised to strike, and with no weapon
      // the left hand goes up while the person looks out.
      s.hold = L.gun == Gun::none ? Hold::none : Hold::aim;
      if (L.gun == Gun::none) p.head_tilt = -0.15, p.sh[0] = 2.2, p.el[0] = 1.5;  // looking out
      if (L.gun == Gun::club || L.gun == Gun::sword) s.hold = Hold::raised;
      break;
    case Act::fire:
      if (L.gun == Gun::launcher) {  // a throw: the launcher swung back over the shoulder
        p.hip[0] = 0.35, p.hip[1] = -0.3, p.lean = -0.1, p.yaw = 0.3;
        p.sh[1] = 2.8, p.el[1] = 0.6, p.sh[0] = 1.2, p.abd[1] = 0.3;
        s.hold = Hold::none;
      } else {  // kneeling, aimed
        p.crouch = 0.2, p.hip[0] = 1.2, p.knee[0] = 1.3, p.hip[1] = -0.2, p.knee[1] = 1.9, p.lean = 0.1;
        s.hold = Hold::aim;
      }
      break;
    case Act::push:
      walk_legs(p, w.t, 0.5);
      // Shifting both hips back after the stride keeps the legs trailing behind a body that leans
      // into its load. The arms are set last because walk_legs() has just swung them.
      p.hip[0] -= 0.35, p.hip[1] -= 0.35;
      p.lean = 0.55;
      s.hold = Hold::work, s.busy = true;
      p.sh[0] = p.sh[1] = 1.9, p.el[0] = p.el[1] = 0.1;
      break;
    case Act::lie:
      prone(p);
      s.hold = Hold::aim;
      break;
    case Act::lie_aim:
      prone(p);
      p.yaw = aim_yaw;
      s.hold = Hold::aim;
      break;
    case Act::crawl: {
      // Starts from the prone pose, then works the arms in turn, half a cycle apart. The leg of a
      // side is drawn up and spread while its sine is negative, so the two legs alternate as well.
      prone(p);
      const double ph = 2 * kPi * w.t;
      for (int i = 0; i < 2; ++i) {
        const double si = std::sin(ph + i * kPi);
        p.sh[i] = 2.4 + 0.45 * si, p.el[i] = -0.6 - 0.5 * si;
        p.spread[i] = 0.12 + 0.22 * std::max(0.0, -si), p.knee[i] = 0.5 * std::max(0.0, -si);
      }
      p.yaw = w.turn * 0.3;
      s.hold = Hold::none;
      break;
    }
    case Act::lie_down:
      // Going down takes three pictures: on one knee, then the body tipped about 46 degrees with
      // bent legs, then fully prone with the weapon up.
      if (w.k == 1) {
        p.crouch = 0.22, p.hip[0] = 1.2, p.knee[0] = 1.4, p.hip[1] = -0.1, p.knee[1] = 1.8, p.lean = 0.45;
        p.sh[0] = p.sh[1] = 0.7, s.hold = Hold::none;
      } else if (w.k == 2) {
        p.tip = 0.8, p.plant = false, p.hip[0] = p.hip[1] = 0.9, p.knee[0] = p.knee[1] = 1.6;
        p.shift = {0, -0.35 * L.H, 0};
        p.sh[0] = p.sh[1] = 1.7, p.head_tilt = -0.5, s.hold = Hold::none;
      } else {
        prone(p);
        s.hold = Hold::aim;
      }
      break;
    case Act::work:
    case Act::repair: {
      // Four poses: tool raised, tool brought down, upright with both arms up, and kneeling at the
      // work. Work and repair share them and differ in the tool and in how high the arms go in the
      // third.
      const int k = (w.k - 1) % 4 + 1;
      s.hold = Hold::work, s.tool = w.act == Act::work ? 1 : 2;
      if (k == 1) p.lean = 0.25, p.sh[1] = 2.7, p.el[1] = 0.5, p.sh[0] = 0.8, p.hip[0] = 0.2, p.hip[1] = -0.1;
      if (k == 2) p.lean = 0.55, p.crouch = 0.05, p.sh[1] = 1.1, p.el[1] = 0.3, p.sh[0] = 0.9, p.hip[0] = 0.25;
      if (k == 3) p.lean = 0.05, p.sh[0] = p.sh[1] = w.act == Act::work ? 2.5 : 1.6, p.el[0] = p.el[1] = 0.5;
      if (k == 4) {
        p.crouch = 0.22, p.hip[0] = 1.2, p.knee[0] = 1.4, p.hip[1] = -0.1, p.knee[1] = 1.8, p.lean = 0.5;
        p.sh[0] = 0.9, p.sh[1] = 1.3, p.el[1] = 0.2;
      }
      break;
    }
    case Act::heal:
      s.hold = Hold::work;
      // Pictures 1 to 3 kneel, one hand rising as the other sinks. Pictures 4 to 6 stand, and the
      // right arm climbs through 1.8, 2.0 and 2.3.
      if (w.k <= 3) {
        p.crouch = 0.22, p.hip[0] = 1.2, p.knee[0] = 1.4, p.hip[1] = -0.1, p.knee[1] = 1.8, p.lean = 0.6;
        p.sh[0] = 0.9 + 0.2 * w.k, p.sh[1] = 1.2 - 0.15 * w.k, p.el[0] = p.el[1] = 0.2;
      } else {
        p.lean = 0.2, p.sh[0] = 1.3, p.sh[1] = w.k == 6 ? 2.3 : 1.0 + 0.2 * w.k, p.el[0] = p.el[1] = 0.4;
      }
      break;
    case Act::tame:
      s.hold = Hold::work;
      p.crouch = 0.1, p.lean = 0.35, p.knee[0] = p.knee[1] = 0.4, p.hip[0] = p.hip[1] = 0.3;
      // The right hand is held out and rises a little with each picture: 1.2, 1.4, 1.6.
      p.sh[1] = 1.2 + 0.2 * (w.k - 1), p.el[1] = 0.1, p.sh[0] = 0.2;
      break;
    case Act::strike: {
      // Thirty pictures are three blows of ten: an overhead cut, a sideways slash and a thrust.
      // Step 14 is blow 1 at its fourth picture, so u = 3 / 9.
      const int kind = (w.k - 1) / 10;
      // The thrust is out furthest at u = 0.38 or so and fully drawn back from u = 0.77 on, which
      // leaves the last pictures to recover. The two cuts run on u itself instead, from the raised
      // arm down to 0.7.
      const double u = ((w.k - 1) % 10) / 9.0, swing = std::sin(kPi * std::min(1.0, u * 1.3));
      s.hold = Hold::none, s.swing = true;
      p.hip[0] = 0.3, p.hip[1] = -0.25, p.knee[0] = 0.3;
      if (kind == 2) {  // thrust
        p.sh[1] = 1.2 + 0.4 * swing, p.el[1] = 0.8 * (1 - swing), p.lean = 0.1 + 0.3 * swing;
      } else {
        p.sh[1] = 2.9 - 2.2 * u, p.el[1] = 0.3, p.lean = -0.05 + 0.4 * u, p.yaw = kind == 1 ? 0.5 - u : 0.0;
        p.abd[1] = kind == 1 ? 0.9 : 0.2;
      }
      p.sh[0] = 0.6;
      break;
    }
    case Act::ape_strike: {
      // Eight pictures bring both arms down together, from 3.0 overhead to 0.6; dividing by 7
      // makes the last picture reach the end of the blow.
      const double u = (w.k - 1) / 7.0;
      s.hold = Hold::none, s.swing = true;
      p.sh[1] = p.sh[0] = 3.0 - 2.4 * u, p.el[0] = p.el[1] = 0.3, p.lean = 0.1 + 0.5 * u, p.hip[0] = 0.3;
      break;
    }
  }
  return s;
}

// ---- The figure -------------------------------------------------------------------------------

constexpr double kHeadR[3] = {2.5, 2.6, 2.8};  // the heads of the head sets

// Head gear about the head centre c, with the head's up and forward axes.
void hat_parts(Parts& v, const Look& L, Pt3 c, Pt3 up, Pt3 fwd, int gear, int metal) {
  // Sizes in this function are fixed and matched to kHeadR, not fractions of the figure's height,
  // because the head they sit on is the same size for every class.
  auto at = [&](double u, double f) { return c + up * u + fwd * f; };
  // gear and metal arrive already chosen for the palette. The ramps picked here are not, so for
  // the falling pictures they move off the ones the game repaints.
  const int cloth = L.fal ? kUni : kCloth, red = L.fal ? 10 : kRed, brass = L.fal ? kGear : kBrass;
  switch (L.hat) {
    case Hat::helmet:
      v.push_back(blob(at(0.9, -0.1), 3.3, 3.4, 2.5, gear, Shape::ellipsoid, up));
      if (L.nation == 3) {  // a wide, flat brim
        v.push_back(blob(at(0.3, -0.1), 4.0, 4.1, 0.35, gear, Shape::cylinder, up));
      } else {
        v.push_back(blob(at(0.1, -0.2), 3.5, 3.6, 0.35, gear, Shape::cylinder, up));
      }
      if (L.nation == 2) v.push_back(blob(at(-1.2, -1.6), 2.8, 1.2, 2.0, cloth, Shape::ellipsoid, up));  // neck cloth
      break;
    case Hat::heavy:
      v.push_back(blob(at(0.6, -0.2), 3.7, 3.8, 3.1, metal, Shape::ellipsoid, up));
      v.push_back(blob(at(-0.2, 2.6), 2.2, 0.5, 0.9, gear, Shape::box, up));  // the visor
      break;
    case Hat::hard_hat:
      v.push_back(blob(at(1.1, 0), 3.2, 3.3, 2.3, brass, Shape::ellipsoid, up));
      v.push_back(blob(at(0.5, 0.3), 4.0, 4.1, 0.35, brass, Shape::cylinder, up));
      break;
    case Hat::cap:
      // Two classes wear this cap and the item in their hand tells them apart: the medkit gives a
      // cloth cap with a red mark, the toolbox one in gear colour with goggles.
      v.push_back(blob(at(1.5, -0.1), 3.05, 3.15, 1.6, L.item == Item::medkit ? cloth : gear, Shape::ellipsoid, up));
      if (L.item == Item::toolbox) v.push_back(blob(at(1.6, 2.3), 2.0, 0.8, 0.7, metal, Shape::box, up));  // goggles
      v.push_back(blob(at(0.9, 2.9), 2.4, 1.7, 0.3, L.item == Item::medkit ? cloth : gear, Shape::cylinder, up));
      if (L.item == Item::medkit) v.push_back(blob(at(1.6, 2.5), 0.8, 0.5, 0.8, red, Shape::box, up));
      break;
    case Hat::boonie:
      v.push_back(blob(at(1.2, 0), 3.0, 3.1, 2.0, gear, Shape::ellipsoid, up));
      v.push_back(blob(at(0.7, 0), 4.8, 4.8, 0.4, gear, Shape::cylinder, up));
      break;
    case Hat::beret:
      // The extra 0.6 pulls the beret to the figure's right. It is added before the figure is
      // turned, so it stays on that side in each direction.
      v.push_back(blob(at(1.7, -0.3) + Pt3{0.6, 0, 0}, 3.2, 3.1, 1.4, red, Shape::ellipsoid, up));
      break;
    case Hat::peaked:
      v.push_back(blob(at(2.0, 0), 3.4, 3.5, 1.1, gear, Shape::cylinder, up));
      v.push_back(blob(at(1.0, 0.2), 2.9, 3.0, 0.6, kUni, Shape::cylinder, up));
      v.push_back(blob(at(0.9, 2.7), 2.0, 1.3, 0.3, kBoot, Shape::cylinder, up));
      break;
    case Hat::busby: v.push_back(blob(at(3.2, -0.2), 3.0, 3.0, 3.8, kBoot, Shape::cylinder, up)); break;
    case Hat::turban:
      v.push_back(blob(at(1.1, -0.2), 3.4, 3.5, 2.5, cloth, Shape::ellipsoid, up));
      v.push_back(blob(at(-1.1, 0.5), 2.9, 2.7, 1.7, cloth, Shape::ellipsoid, up));  // the veil
      break;
    case Hat::fez:
      v.push_back(blob(at(2.7, 0), 2.2, 2.2, 1.5, red, Shape::cylinder, up));
      v.push_back(blob(at(4.1, -1.0), 0.4, 0.4, 0.9, kBoot, Shape::cylinder, up));
      break;
    case Hat::hood:
      v.push_back(blob(at(0.5, -0.6), 3.5, 3.6, 3.4, gear, Shape::ellipsoid, up));
      v.push_back(blob(at(0.4, 2.4), 2.4, 0.7, 0.8, metal, Shape::box, up));  // goggles
      break;
    case Hat::band:
      v.push_back(blob(at(0.9, 0), 3.0, 3.1, 0.6, L.ape ? 4 : cloth, Shape::cylinder, up));
      v.push_back(blob(at(2.9, -1.5), 0.4, 0.4, 1.7, L.ape ? 4 : red, Shape::cylinder, unit(up - fwd * 0.3)));
      break;
    case Hat::none: break;
  }
}

struct Figure {
  // Drawn and measured in the figure's own frame, facing +y. The points beside the parts have to
  // be turned by the same yaw as the parts before they match the picture.
  Parts parts;
  Pt3 head, gun, blast, crate;
};

// A person in a staged pose facing +y.
Figure person(const Look& L, const Staged& st) {
  // The order matters: pose the joints, place them on the ground, put the hands on the crate or
  // weapon, and only then build limbs and gear from the final joints.
  Figure F;
  Skeleton s = pose_skeleton(L, st.pose);
  place(s, st.pose);
  const double H = L.H, b = L.build;
  // Taken from the yaw alone, so the weapon stays level when the body leans or lies down.
  const Pt3 aimdir = unit(Pt3{-std::sin(st.pose.yaw), std::cos(st.pose.yaw), 0});
  auto R = [&](int r) { return L.fal ? fal_ramp(r) : r; };
  // Uniform and skin are not mapped because the falling palette keeps both on their own ramps.
  const int uni = kUni, skin = kSkin, boot = R(kBoot), gear = R(kGear), metal = R(kMetal), wood = R(kWood);
  const int body = L.ape ? skin : uni;
  // Hands on what they hold.
  if (st.crate) {
    // Apes carry above the head, people in front of the chest. carried_crates() reads this point
    // to draw the crate sets, so moving it moves hands and crates together.
    F.crate = L.ape ? s.head + Pt3{0, 0, 0.23 * H} : upper(s, -0.21 * H, 0.2 * H, 0);
    // Equals the half width of a crate in carried_crates(), so the hands meet its sides. Change
    // both together.
    const double hw = 0.12 * H;
    reach(s, L, 0, F.crate - s.lat * hw + Pt3{0, 0, L.ape ? -0.05 * H : 0.0});
    reach(s, L, 1, F.crate + s.lat * hw + Pt3{0, 0, L.ape ? -0.05 * H : 0.0});
  }
  // Runs after the crate hold without disturbing it, because a carrying hold returns before
  // touching the arms.
  Held g = hold_gun(s, L, st.hold, aimdir);
  Parts& v = F.parts;
  // Legs, boots and the lower body.
  for (int i = 0; i < 2; ++i) {
    // The left thigh must remain the first part of the list: falling() takes the front part as the
    // thigh when it places the blood.
    v.push_back(seg(s.hip[i], s.knee[i], 0.055 * H * b, body));
    v.push_back(seg(s.knee[i], s.ankle[i], 0.046 * H * b, body));
    v.push_back(seg(s.ankle[i] + (s.knee[i] - s.ankle[i]) * 0.22, s.toe[i], 0.04 * H, L.ape ? skin : boot));
  }
  v.push_back(blob(s.pelvis + s.up * (0.03 * H), 0.105 * H * b, 0.075 * H, 0.075 * H, uni, Shape::ellipsoid, s.up));
  if (L.robe || L.coat) {  // a skirt widening from the waist to the hem
    // The skirt hangs between the averages of the two legs. A robe ends a quarter of the way from
    // the feet to the knees, a coat just above the knees.
    const Pt3 knees = (s.knee[0] + s.knee[1]) * 0.5, feet = (s.ankle[0] + s.ankle[1]) * 0.5;
    const Pt3 hem = L.robe ? feet + (knees - feet) * 0.25 : knees + (s.pelvis - knees) * 0.1;
    const Pt3 waist = s.pelvis + s.up * (0.08 * H);
    // Half the distance between the knees from front to back. A long stride widens the skirt by
    // it, so the legs do not poke through the cloth.
    const double spread = std::fabs(s.knee[0].y - s.knee[1].y) * 0.5;
    Part skirt = seg(hem, waist, (L.robe ? 0.15 : 0.13) * H * b + spread * 0.4, L.fal || L.robe ? uni : kCloth, Shape::cone);
    // seg() made the skirt round; front to back it is narrower at rest but widens faster with the
    // stride. The taper leaves the waist at 0.6 of the hem.
    skirt.ry = (L.robe ? 0.12 : 0.1) * H + spread * 0.6;
    skirt.taper = 0.6;
    v.push_back(skirt);
  }

  // Torso, belt, shoulders.
  v.push_back(seg(s.pelvis + s.up * (0.07 * H), s.neck - s.up * (0.03 * H), 0.125 * H * b,
                  L.coat && !L.fal ? kCloth : body, Shape::ellipsoid, 0.085 * H * b));
  if (L.ape) {
    v.push_back(blob(s.pelvis, 0.11 * H, 0.08 * H, 0.06 * H, uni, Shape::ellipsoid, s.up));  // loincloth
    v.push_back(blob(upper(s, -0.06 * H, -0.03 * H, 0), 0.14 * H, 0.09 * H, 0.07 * H, kHair, Shape::ellipsoid, s.up));
  } else {
    v.push_back(blob(s.pelvis + s.up * (0.08 * H), 0.112 * H * b, 0.082 * H * b, 0.016 * H, boot, Shape::cylinder, s.up));
  }
  for (int i = 0; i < 2; ++i) v.push_back(blob(s.sh[i], 0.055 * H * b, 0.055 * H * b, 0.05 * H * b, body));
  if (L.armour) {
    for (int i = 0; i < 2; ++i) v.push_back(blob(s.sh[i] + s.up * (0.02 * H), 0.075 * H, 0.08 * H, 0.05 * H, metal));
    v.push_back(blob(upper(s, -0.1 * H, 0.05 * H, 0), 0.12 * H, 0.06 * H, 0.09 * H, metal, Shape::ellipsoid, s.up));
  }
  if (L.coat) v.push_back(blob(upper(s, -0.1 * H, 0.06 * H, 0), 0.035 * H, 0.04 * H, 0.1 * H, uni, Shape::box, s.up));
  if (L.tabard) {  // a white vest with the red cross, front and back
    v.push_back(seg(s.pelvis + s.up * (0.1 * H), s.neck - s.up * (0.05 * H), 0.135 * H * b, R(kCloth), Shape::ellipsoid,
                    0.097 * H * b));
    // The crosses are left out of the falling pictures, where ramp 7 is repainted by the game and
    // would not be red.
    if (!L.fal)
      for (double f : {0.085, -0.085}) {
        const Pt3 c = upper(s, -0.12 * H, f * H, 0);
        v.push_back(blob(c, 0.06 * H, 0.02 * H, 0.02 * H, kRed, Shape::box, s.up));
        v.push_back(blob(c, 0.02 * H, 0.02 * H, 0.06 * H, kRed, Shape::box, s.up));
      }
  }
  if (L.cape) {
    Part cape = seg(s.neck - s.fwd * (0.07 * H), s.pelvis - s.fwd * (0.12 * H) - s.up * (0.18 * H), 0.14 * H,
                    L.ape && !L.fal ? kHair : gear, Shape::ellipsoid, 0.035 * H);
    v.push_back(cape);
  }
  if (L.belt_tools)
    for (int i = 0; i < 2; ++i)
      v.push_back(blob(s.pelvis + s.up * (0.06 * H) + s.lat * ((i ? 1 : -1) * 0.11 * H) + s.fwd * (0.03 * H),
                       0.03 * H, 0.035 * H, 0.045 * H, boot, Shape::box, s.up));
  // Packs.
  auto back = [&](double u, double f) { return upper(s, u, -f, 0); };
  switch (L.pack) {
    case Pack::small: v.push_back(blob(back(-0.13 * H, 0.1 * H), 0.08 * H, 0.045 * H, 0.09 * H, gear, Shape::box, s.up)); break;
    case Pack::big:
      v.push_back(blob(back(-0.12 * H, 0.12 * H), 0.1 * H, 0.06 * H, 0.12 * H, gear, Shape::box, s.up));
      break;
    case Pack::rockets:
      v.push_back(blob(back(-0.12 * H, 0.11 * H), 0.09 * H, 0.05 * H, 0.1 * H, gear, Shape::box, s.up));
      for (int i = -1; i <= 1; ++i) {
        // Three tubes side by side, each with a round standing out of its top.
        const Pt3 base = back(0.0, 0.12 * H) + s.lat * (i * 0.06 * H);
        v.push_back(seg(base - s.up * (0.1 * H), base + s.up * (0.13 * H), 0.027 * H, metal, Shape::cylinder));
        v.push_back(blob(base + s.up * (0.15 * H), 0.03 * H, 0.03 * H, 0.045 * H, L.fal ? 10 : kRed, Shape::ellipsoid, s.up));
      }
      break;
    case Pack::frame:
      v.push_back(blob(back(0.02 * H, 0.13 * H), 0.1 * H, 0.065 * H, 0.2 * H, gear, Shape::box, s.up));
      // The roll lies across the top of the frame, since its axis is the body's sideways one.
      v.push_back(blob(back(0.25 * H, 0.13 * H), 0.07 * H, 0.07 * H, 0.13 * H, wood, Shape::cylinder, s.lat));
      break;
    case Pack::satchel: {
      // The bag hangs on the left hip and its strap crosses the chest to the right shoulder. Both
      // ends are taken from the posed body, so the strap keeps joined as the person leans.
      const Pt3 bag = s.pelvis + s.lat * (-0.13 * H) + s.up * (0.05 * H);
      v.push_back(blob(bag, 0.035 * H, 0.07 * H, 0.055 * H, L.item == Item::medkit ? R(kCloth) : boot, Shape::box, s.up));
      if (L.item == Item::medkit && !L.fal) v.push_back(blob(bag - s.lat * (0.036 * H), 0.01 * H, 0.03 * H, 0.03 * H, kRed, Shape::box, s.up));
      v.push_back(seg(bag, s.sh[1] + s.fwd * (0.03 * H), 0.014 * H, boot, Shape::cylinder));
      break;
    }
    case Pack::bedroll:
      v.push_back(blob(back(-0.03 * H, 0.1 * H), 0.05 * H, 0.05 * H, 0.15 * H, wood, Shape::cylinder, s.lat));
      break;
    case Pack::radio:
      v.push_back(blob(back(-0.11 * H, 0.1 * H), 0.085 * H, 0.055 * H, 0.1 * H, gear, Shape::box, s.up));
      v.push_back(seg(back(0.0, 0.12 * H) + s.lat * (-0.06 * H), back(0.55 * H, 0.16 * H) + s.lat * (-0.06 * H),
                      0.009 * H, metal, Shape::cylinder));
      break;
    case Pack::grenades:
      v.push_back(seg(s.sh[0] + s.fwd * (0.06 * H), s.pelvis + s.lat * (0.1 * H) + s.fwd * (0.08 * H), 0.02 * H, boot, Shape::cylinder));
      for (int i = 1; i <= 3; ++i) {
        // The grenades sit at a quarter, a half and three quarters of the belt from the left
        // shoulder to the right hip, set slightly in front of it.
        const Pt3 a = s.sh[0] + s.fwd * (0.07 * H), z = s.pelvis + s.lat * (0.1 * H) + s.fwd * (0.09 * H);
        v.push_back(blob(a + (z - a) * (i / 4.0), 0.03 * H, 0.03 * H, 0.035 * H, gear));
      }
      break;
    case Pack::none: break;
  }
  // Arms and hands.
  for (int i = 0; i < 2; ++i) {
    // Built this late because the holds above may have moved elbows and hands.
    v.push_back(seg(s.sh[i], s.el[i], 0.045 * H * b, body));
    v.push_back(seg(s.el[i], s.hand[i], 0.038 * H * b, body));
    v.push_back(blob(s.hand[i], 0.032 * H, 0.032 * H, 0.032 * H, skin));
  }
  // The neck; the head itself is a set of its own but for the falling pictures.
  const Pt3 hup = unit(s.head - s.neck);
  const Pt3 hfwd = unit(s.fwd - hup * dot3(s.fwd, hup));
  // The neck stops 1.5 short of the centre of the head and so ends hidden inside it.
  v.push_back(seg(s.neck - s.up * (0.02 * H), s.head - hup * 1.5, 0.04 * H, skin));
  // Other bodies leave the head to a separate set placed at the head point, so drawing one here
  // would show two.
  if (L.fal || !L.has_head) {
    v.push_back(blob(s.head, kHeadR[0], kHeadR[1], kHeadR[2], skin, Shape::ellipsoid, hup));
    v.push_back(blob(s.head + hup * 0.9 - hfwd * 0.5, kHeadR[0] + 0.15, kHeadR[1], kHeadR[2] - 0.6, kHair, Shape::ellipsoid, hup));
  }
  hat_parts(v, L, s.head, hup, hfwd, gear, metal);
  // What the hands hold.
  gun_parts(v, L, g, s, metal, wood);
  if (st.swing) {
    Look Ls = L;
    // A striking pose holds nothing through hold_gun(), so the weapon is added here along the
    // right forearm. A class without a club strikes with a sword whatever gun it normally carries;
    // the copy of the look keeps that change local.
    if (Ls.gun != Gun::club) Ls.gun = Gun::sword;
    const Pt3 d = unit(s.hand[1] - s.el[1]);
    Held blow{s.hand[1] - d * (0.04 * H), d, gun_len(Ls), true};
    gun_parts(v, Ls, blow, s, metal, wood);
    // Makes the muzzle point below follow the tip of the blade.
    g = blow;
  }
  const Pt3 rh = s.hand[1], lh = s.hand[0], down{0, 0, -1};
  // A repairing class uses the wrench if it owns a toolbox, and the hammer otherwise.
  if (st.tool == 1 || (st.tool == 2 && L.item != Item::toolbox)) {  // hammer
    const Pt3 d = unit(s.hand[1] - s.el[1]);
    v.push_back(seg(rh, rh + d * (0.14 * H), 0.015 * H, wood, Shape::cylinder));
    v.push_back(blob(rh + d * (0.15 * H), 0.05 * H, 0.025 * H, 0.025 * H, metal, Shape::box, d));
  } else if (st.tool == 2) {  // wrench
    const Pt3 d = unit(s.hand[1] - s.el[1]);
    v.push_back(seg(rh, rh + d * (0.16 * H), 0.018 * H, metal, Shape::box, 0.012 * H));
  }
  // The left hand carries the item only if nothing else needs it. A pistol at rest leaves it free,
  // a long gun in the hands does not, and a shoulder weapon does only at rest, when one hand holds
  // it.
  const bool left_free = !st.crate && !st.busy && !(g.shown && (long_gun(L.gun) || shoulder_gun(L.gun)) && st.hold != Hold::rest) &&
                         !(g.shown && long_gun(L.gun)) && st.hold != Hold::aim;
  if (left_free) switch (L.item) {
      case Item::toolbox:
        v.push_back(blob(lh + down * (0.055 * H), 0.045 * H, 0.075 * H, 0.045 * H, R(kRed), Shape::box));
        break;
      case Item::flask:
        v.push_back(blob(lh + down * (0.03 * H), 0.035 * H, 0.035 * H, 0.045 * H, R(kBrass)));
        v.push_back(seg(lh, lh + Pt3{0, 0, 0.04 * H}, 0.012 * H, R(kCloth), Shape::cylinder));
        break;
      case Item::medkit:
      case Item::ledger:
        v.push_back(blob(lh + down * (0.03 * H), 0.02 * H, 0.06 * H, 0.05 * H, L.item == Item::ledger ? wood : R(kCloth), Shape::box));
        break;
      default:
        // The spare hammer is left out while a tool is in the right hand, so the figure does not
        // hold two.
        if (L.belt_tools && !st.tool) {
          v.push_back(seg(lh, lh + down * (0.12 * H), 0.015 * H, wood, Shape::cylinder));
          v.push_back(blob(lh + down * (0.13 * H), 0.05 * H, 0.025 * H, 0.025 * H, metal, Shape::box));
        }
        break;
    }
  if (L.preview && st.crate) v.push_back(blob(F.crate, 0.12 * H, 0.1 * H, 0.1 * H, kWood, Shape::box));
  F.head = s.head;
  // The muzzle is the far end of the weapon, or the right hand if none is shown.
  F.gun = g.shown ? g.butt + g.dir * g.len : s.hand[1];
  // For a weapon on the shoulder the blast leaves at the rear end of the tube; for the others the
  // point lies behind the neck.
  F.blast = g.shown && shoulder_gun(L.gun) ? g.butt - g.dir * (0.04 * H) : s.neck - s.fwd * (0.15 * H);
  return F;
}

// ---- Animals ------------------------------------------------------------------------------

enum class Gait : std::uint8_t { rest, walk, run, attack, act1, act2 };
struct BeastRange {
  int first, count;
  Gait gait;
  int turn = 0;
};
struct BeastShown {
  Gait gait = Gait::rest;
  double t = 0;
  int turn = 0;
};

// The pictures of each animal's gaits and actions.
std::vector<BeastRange> beast_ranges(int cls) {
  // Same convention as for people: {12, 5} covers pictures 13 to 17, and a picture outside these
  // ranges shows the animal at rest.
  switch (cls) {
    case 13: return {{12, 5, Gait::walk}};
    case 14:
      return {{6, 10, Gait::walk},        {19, 10, Gait::walk, -1}, {32, 10, Gait::walk, 1}, {45, 10, Gait::walk},
              {58, 4, Gait::run},         {62, 7, Gait::attack},    {69, 6, Gait::attack, -1}, {75, 6, Gait::attack, 1},
              {81, 6, Gait::attack, -2}};
    case 18: return {{1, 4, Gait::act1}, {9, 12, Gait::walk}, {25, 4, Gait::attack}};
    case 19: return {{1, 5, Gait::act1}, {6, 15, Gait::walk}, {21, 5, Gait::act2}};
    case 20:
      return {{1, 6, Gait::walk},      {7, 6, Gait::walk, -1}, {13, 6, Gait::walk, 1},
              {19, 6, Gait::walk, -2}, {25, 6, Gait::walk, 2}, {31, 6, Gait::walk, 3}};
    case 21:
      return {{7, 6, Gait::act1},     {14, 12, Gait::walk}, {28, 12, Gait::walk, 1}, {41, 12, Gait::walk, -1},
              {54, 16, Gait::act2},   {70, 14, Gait::run}};
    default: return {{1, 16, Gait::walk}};
  }
}

BeastShown beast_shown(int cls, int pic) {
  for (const BeastRange& r : beast_ranges(cls))
    if (pic > r.first && pic <= r.first + r.count) return {r.gait, double(pic - r.first - 1) / r.count, r.turn};
  return {};
}

// Animal body ramps: 1 coat (the tiger's is recoloured), 4 belly and teeth,
// 5 beak and horn, 9 dark marks, hooves and manes.
constexpr int kCoat = 1, kBelly = 4, kHorn = 5, kMark = 9;

struct Leg4 {
  // up and low are the lengths of the two leg bones. The bend is taken off the swing for the lower
  // one: positive folds it back like a human knee, negative forward.
  Pt3 root;
  double up, low, swing, bend;
};
void leg_parts(Parts& v, const Leg4& l, double r, int ramp, int foot) {
  const Pt3 down{0, 0, -1};
  const Pt3 knee = l.root + rotx(down, l.swing) * l.up, paw = knee + rotx(down, l.swing - l.bend) * l.low;
  v.push_back(seg(l.root, knee, r, ramp));
  v.push_back(seg(knee, paw, r * 0.75, ramp));
  v.push_back(blob(paw + Pt3{0, r * 0.5, 0}, r * 0.8, r * 1.1, r * 0.6, foot));
}

// A four-legged animal: mouse, cat or horse, by its kind.
Parts quadruped(int cls, double H, const BeastShown& w, double sink) {
  Parts v;
  // Proportions are chosen for horse, then cat, and the last value of each choice serves the mouse
  // and any other class that gets here.
  const bool cat = cls == 14, horse = cls == 21, mouse = cls == 13;
  const double len = H * (horse ? 0.9 : cat ? 1.4 : 1.1), wid = H * (horse ? 0.2 : cat ? 0.27 : 0.35);
  const double leg = H * (horse ? 0.5 : cat ? 0.5 : 0.3), r = H * (horse ? 0.045 : cat ? 0.07 : 0.08);
  const double ph = 2 * kPi * w.t, run = w.gait == Gait::run ? 1.5 : 1.0;
  double stride = w.gait == Gait::walk ? 0.4 : w.gait == Gait::run ? 0.6 : 0;
  double body_z = leg + wid * 0.6, pitch = 0, head_down = 0, rear = 0;
  if (w.gait == Gait::attack) {  // a pounce: crouch, spring, land
    // The height follows half a sine: on the ground at the start, 0.3 H up in the middle, down
    // again at the end. The pitch goes from nose up through level to nose down.
    const double u = std::sin(kPi * w.t);
    body_z += u * H * 0.3, stride = 0.7 * u, pitch = -0.3 * std::cos(kPi * w.t);
  }
  // The head is lowest a third of the way through and back up at two thirds, so the sequence ends
  // with the animal standing.
  if (w.gait == Gait::act1) head_down = std::sin(kPi * std::min(1.0, w.t * 1.5));  // grazing or pecking
  if (w.gait == Gait::act2) rear = std::sin(kPi * w.t);                             // rearing up
  // The mouse hops: the body is highest at the start of the cycle and at its lowest halfway
  // through.
  if (mouse && w.gait == Gait::walk) body_z += H * 0.25 * std::fabs(std::sin(ph / 2 + kPi / 2)), pitch = -0.3;
  // sink runs from 0 for a living animal to 1 for one lying dead, and lowers the body by up to
  // nine tenths of the leg.
  body_z -= sink * (leg * 0.9);
  pitch -= rear * 0.8;
  const Pt3 c{0, 0, body_z};
  // Gives a point on the tilted body: f is a share of its length, positive to the front, u a
  // height above its middle line. Legs, neck and tail start from such points and so stay attached
  // when the body pitches.
  auto along = [&](double f, double u) { return c + rotx(Pt3{0, f * len, u}, -pitch); };
  // Body, with the tiger's stripes and the horse's mane.
  v.push_back(blob(c, wid, len / 2, wid * (horse ? 1.1 : 0.9), kCoat, Shape::ellipsoid, rotx({0, 0, 1}, -pitch)));
  v.push_back(blob(along(0.02, -wid * 0.35), wid * 0.8, len * 0.4, wid * 0.6, kBelly, Shape::ellipsoid, rotx({0, 0, 1}, -pitch)));
  if (cat)
    for (int i = -2; i <= 2; ++i)
      v.push_back(blob(along(i * 0.16, wid * 0.1), wid * 1.03, len * 0.025, wid * 0.85, kMark, Shape::ellipsoid, rotx({0, 0, 1}, -pitch)));
  // Legs: front pair at phase, back pair half a stride behind; a gallop
  // moves the pairs together.
  for (int fy : {1, -1})
    for (int fx : {-1, 1}) {
      // Walking puts diagonal legs in step: the left front and right back leg share a phase, the
      // other two are half a cycle away. Running shrinks the offset between left and right to a
      // fifth, so each pair moves almost as one.
      const double off = (fy > 0 ? 0 : kPi) + (fx > 0 ? kPi : 0) * (w.gait == Gait::run ? 0.2 : 1.0);
      const double s = std::sin(ph * run + off);
      Leg4 l{along(fy * 0.32, -wid * 0.2) + Pt3{fx * wid * 0.6, 0, 0}, leg * 0.55, leg * 0.55, stride * s,
             (fy > 0 ? -1 : 1) * (0.2 + 0.4 * std::max(0.0, std::cos(ph * run + off)))};
      if (mouse && fy > 0) l.up *= 0.6, l.low *= 0.6;  // small fore legs, long hind legs
      if (mouse && fy < 0) l.up *= 1.3, l.low *= 1.3, l.bend = 1.2;
      // Dying replaces the gait: the front legs slide forward and the back legs backward as the
      // body goes down. It has to follow the mouse's settings above, whose bend it overrides.
      if (sink > 0) l.swing = fy * (0.4 + 1.0 * sink), l.bend = fy * 1.4 * sink;
      if (fy > 0 && rear > 0) l.swing += rear * 1.2, l.bend -= rear * 1.0;
      leg_parts(v, l, r, kCoat, horse ? kMark : kCoat);
    }
  // Neck and head.
  const Pt3 neck0 = along(0.45, wid * 0.3);
  const double hl = H * (horse ? 0.35 : cat ? 0.24 : 0.22);
  Pt3 headc = neck0 + Pt3{0, hl * 0.6, H * (horse ? 0.35 : 0.12)};
  // The head is lowered further on a horse, whose neck is longer, and also sinks with a dying
  // animal.
  headc = headc + Pt3{0, hl * 0.4 * head_down, -H * (horse ? 0.7 : 0.3) * head_down - sink * H * 0.2};
  if (rear > 0) headc = headc + Pt3{0, -hl * 0.2 * rear, H * 0.25 * rear};
  v.push_back(seg(neck0, headc, wid * (horse ? 0.5 : 0.6), kCoat));
  const Pt3 hfwd = unit(Pt3{0, 1, horse ? -0.3 - 1.5 * head_down : -0.15 - head_down});
  v.push_back(blob(headc + hfwd * (hl * 0.3), wid * (horse ? 0.45 : 0.65), wid * (horse ? 0.45 : 0.55),
                   hl * (horse ? 0.6 : 0.5), kCoat, Shape::ellipsoid, hfwd));
  for (int fx : {-1, 1})  // ears
    v.push_back(blob(headc + Pt3{fx * wid * 0.4, -hl * 0.1, wid * 0.55}, wid * 0.15, wid * 0.1, wid * (horse ? 0.3 : 0.25),
                     horse ? kCoat : kMark));
  if (cat)
    for (int fx : {-1, 1})  // sabre teeth
      v.push_back(seg(headc + hfwd * (hl * 0.55) + Pt3{fx * wid * 0.18, 0, -wid * 0.15},
                      headc + hfwd * (hl * 0.62) + Pt3{fx * wid * 0.18, 0, -wid * 0.75}, wid * 0.07, kBelly));
  if (horse) v.push_back(seg(neck0 + Pt3{0, -hl * 0.1, wid * 0.6}, headc + Pt3{0, -hl * 0.2, wid * 0.5}, wid * 0.14, kMark));
  // Tail.
  const Pt3 tail0 = along(-0.5, wid * 0.2);
  const double sway = 0.3 * std::sin(ph);
  const Pt3 tail1 = tail0 + Pt3{sway * H * 0.2, -H * (mouse ? 0.9 : cat ? 0.5 : 0.3), -H * (horse ? 0.35 : cat ? 0.05 : 0.1)};
  v.push_back(seg(tail0, tail1, wid * (horse ? 0.25 : 0.12), horse ? kMark : kCoat));
  if (mouse) v.push_back(blob(tail1, wid * 0.2, wid * 0.3, wid * 0.2, kMark));
  return v;
}

// The hookbeak: a tall flightless bird.
Parts bird(double H, const BeastShown& w, double sink) {
  Parts v;
  const double ph = 2 * kPi * w.t, stride = w.gait == Gait::walk ? 0.5 : 0;
  // Feeding is done in the first half of its sequence, with the head lowest at t = 0.25; an attack
  // uses the whole sequence for one peck.
  const double peck = w.gait == Gait::act1 ? std::sin(kPi * std::min(1.0, w.t * 2)) : w.gait == Gait::attack ? std::sin(kPi * w.t) : 0;
  // A dying bird folds its legs to a fifth of their length. The body rests on the hip, so it comes
  // down with them.
  const double leg = H * 0.42 * (1 - 0.8 * sink);
  const Pt3 hip{0, 0, leg + H * 0.03};
  for (int fx : {-1, 1}) {
    const double s = std::sin(ph + (fx > 0 ? kPi : 0));
    // The negative bend sends the lower leg forward, which makes the joint point backward as on a
    // bird.
    Leg4 l{hip + Pt3{fx * H * 0.07, 0, 0}, leg * 0.5, leg * 0.55, stride * s, -0.5 - 0.5 * std::max(0.0, std::cos(ph))};
    leg_parts(v, l, H * 0.025, kHorn, kHorn);
  }
  const Pt3 body = hip + Pt3{0, 0, H * 0.1};
  v.push_back(blob(body, H * 0.14, H * 0.26, H * 0.15, kCoat, Shape::ellipsoid, unit(Pt3{0, -0.4, 1})));
  for (int fx : {-1, 1}) v.push_back(blob(body + Pt3{fx * H * 0.13, 0, H * 0.03}, H * 0.03, H * 0.15, H * 0.08, kMark));
  v.push_back(seg(body + Pt3{0, -H * 0.2, H * 0.02}, body + Pt3{0, -H * 0.38, H * 0.12}, H * 0.06, kMark));  // tail
  const Pt3 neck0 = body + Pt3{0, H * 0.2, H * 0.08};
  // At a full peck the head is 0.34 H ahead of the base of the neck and 0.2 H below it, instead of
  // 0.12 H ahead and 0.35 H above.
  const Pt3 head = neck0 + Pt3{0, H * (0.12 + 0.22 * peck), H * (0.35 - 0.55 * peck) - sink * H * 0.3};
  v.push_back(seg(neck0, head, H * 0.05, kCoat));
  v.push_back(blob(head, H * 0.07, H * 0.09, H * 0.075, kCoat));
  const Pt3 bdir = unit(Pt3{0, 1, -0.4 - peck});
  v.push_back(seg(head + bdir * (H * 0.04), head + bdir * (H * 0.2), H * 0.045, kHorn, Shape::ellipsoid));
  return v;
}

// The marsh frog: squat, hopping.
Parts frog(double H, const BeastShown& w, double sink) {
  Parts v;
  const double hop = w.gait == Gait::walk ? std::sin(kPi * w.t) : 0;
  const double puff = w.gait == Gait::act1 ? std::sin(kPi * w.t) : 0, tongue = w.gait == Gait::act2 ? std::sin(kPi * w.t) : 0;
  // One hop for each cycle, taking the middle of the body from 0.55 H to 1.95 H and back.
  const double z = H * (0.55 + 1.4 * hop) * (1 - 0.4 * sink);
  v.push_back(blob({0, 0, z}, H * 0.75, H * 1.0, H * 0.5, kCoat, Shape::ellipsoid, unit(Pt3{0, -0.3, 1})));
  v.push_back(blob({0, H * 0.6, z - H * 0.1}, H * (0.45 + 0.3 * puff), H * 0.35, H * (0.3 + 0.2 * puff), kBelly));
  for (int fx : {-1, 1}) {
    v.push_back(blob({fx * H * 0.3, H * 0.55, z + H * 0.35}, H * 0.18, H * 0.18, H * 0.18, kMark));  // eyes
    // The foot end keeps its height while the body rises and trails back by 1.3 H, so the hind
    // legs stretch out in the leap.
    v.push_back(seg({fx * H * 0.6, -H * 0.4, z - H * 0.1}, {fx * H * 0.8, -H * (0.3 + 1.3 * hop), H * 0.15}, H * 0.22, kCoat));
    v.push_back(seg({fx * H * 0.5, H * 0.5, z - H * 0.2}, {fx * H * 0.6, H * (0.9 + 0.3 * hop), H * 0.1}, H * 0.15, kCoat));
  }
  // Added only while the tongue is out, so at rest no stub of it shows in front of the mouth.
  if (tongue > 0) v.push_back(seg({0, H * 0.9, z}, {0, H * (0.9 + 2.0 * tongue), z + H * 0.3}, H * 0.08, kRed));
  return v;
}

// The reed pike: a long fish at the water's surface.
Parts fish(double H, const BeastShown& w) {
  Parts v;
  const double ph = 2 * kPi * w.t, bend = w.turn * 0.18;
  // The fish is laid out from its nose backward in four joints of 1.3 H each; straight, it reaches
  // from 2.2 H in front of its centre to 3 H behind.
  Pt3 p{0, H * 2.2, H * 0.5};
  double heading = 0;
  for (int i = 0; i < 4; ++i) {
    // The heading adds up from joint to joint, so a turn of 1 curves the body by 4 * 0.18 = 0.72
    // radians in all. The lag of 1.2 between joints makes the swimming wave run towards the tail.
    heading += bend + 0.25 * std::sin(ph + i * 1.2);
    const Pt3 q = p + Pt3{std::sin(heading) * H * 1.3, -std::cos(heading) * H * 1.3, 0};
    v.push_back(seg(p, q, H * (0.55 - 0.1 * i), kCoat, Shape::ellipsoid, H * (0.5 - 0.08 * i)));
    if (i == 1) v.push_back(blob((p + q) * 0.5 + Pt3{0, 0, H * 0.45}, H * 0.08, H * 0.5, H * 0.3, kMark));
    p = q;
  }
  v.push_back(blob(p + Pt3{0, 0, 0}, H * 0.15, H * 0.5, H * 0.55, kMark, Shape::ellipsoid, {std::sin(heading), -std::cos(heading), 0}));
  return v;
}

// The fish takes no sink, so its shape does not change as it dies.
Parts beast(int cls, double H, const BeastShown& w, double sink) {
  if (cls == 18) return bird(H, w, sink);
  if (cls == 19) return frog(H, w, sink);
  if (cls == 20) return fish(H, w);
  return quadruped(cls, H, w, sink);
}

// ---- The sets -------------------------------------------------------------------------------

// One frame of a figure turned to `yaw`, with its shadow.
struct Drawn {
  pictures::TGmFrame body, shadow;
};
Drawn draw_figure(const Parts& parts, double yaw, int W, int Hc, int OX, int OY, const Triples& pts) {
  // Body and shadow come from the same turned parts, so they cannot disagree. Only the body frame
  // carries the points.
  const std::vector<Prim> prims = prims_of(parts, yaw);
  Canvas c(W, Hc, OX, OY);
  c.draw(prims);
  // Large parts first: a pixel in shadow is not tried again.
  std::vector<Prim> by_size = prims;
  // Sorted by the product of the three radii. The stable sort keeps parts of equal size, such as
  // left and right limbs, in the order they were built, so the result does not depend on the
  // library's sorting.
  std::stable_sort(by_size.begin(), by_size.end(),
                   [](const Prim& a, const Prim& b) { return a.rx * a.ry * a.rz > b.rx * b.ry * b.rz; });
  c.shadow(by_size);
  return {frame_of(c, 'Z', pts), frame_of(c, 'S', {})};
}

Ramps body_ramps(int nation, bool fal) {
  Ramps r = ramps_from("body_ramp");
  // The clamp keeps the name within the four nations described, 0 to 3.
  r[8] = desc.colour("nation" + std::to_string(std::clamp(nation, 0, 3)) + "_gear");
  // In the falling palette ramp 7 belongs to the game, so its colour moves to ramp 10, where the
  // blood and the red gear are drawn.
  if (fal) r[10] = desc.colour("body_ramp7");
  return r;
}

Ramps beast_ramps(int cls) {
  // Starts from the body palette and replaces three ramps; the horn ramp and the red of the frog's
  // tongue stay as they are for people.
  Ramps r = ramps_from("body_ramp");
  const std::string k = "beast" + std::to_string(cls);
  r[1] = desc.colour(k + "_coat");
  r[4] = desc.colour(k + "_belly");
  r[9] = desc.colour(k + "_marks");
  return r;
}

// Falling in the class's fall direction: 12 pictures of each direction, the
// figure standing on the hex it leaves and lying at the end on the hex it
// falls onto, where the set is drawn.
Parts falling(const Look& L0, int fall_dir, int k) {
  // A copy, so that the caller's look stays fit for the normal pictures.
  Look L = L0;
  L.fal = true;
  // Directions 2 to 4 fall backward and 0, 1 and 5 forward. Direction 6, or one out of range,
  // collapses on its own hex.
  const bool back = fall_dir >= 2 && fall_dir <= 4, still = fall_dir == 6 || fall_dir < 0 || fall_dir > 6;
  Staged st;
  Pose& p = st.pose;
  st.hold = Hold::none;
  const double hex = 28;
  // Two phases: the knees give way over pictures 1 to 3, then the body goes over until picture 9.
  // At k = 6 the figure is halfway down, and from 9 on it lies still.
  const double u = std::clamp((k - 3) / 6.0, 0.0, 1.0), buckle = std::min(1.0, k / 3.0);
  const double sgn = back ? -1 : 1;
  p.lean = sgn * 0.25 * buckle, p.head_tilt = sgn * 0.3 * buckle;
  // The bend grows with the buckling and fades as the body goes over, so the figure ends stretched
  // out.
  p.knee[0] = p.knee[1] = 0.5 * buckle * (1 - u), p.hip[0] = p.hip[1] = 0.3 * buckle * (1 - u);
  p.crouch = 0.06 * buckle * (1 - u);
  p.sh[0] = 0.5 + 1.6 * u, p.sh[1] = 0.2 + 1.2 * u, p.abd[0] = p.abd[1] = 0.3 + 0.5 * u, p.el[0] = p.el[1] = 0.4;
  if (still) {
    p.tip = u * (kPi / 2 - 0.15), p.crouch = 0.15 * buckle * (1 - u);
  } else {
    p.tip = sgn * u * (kPi / 2 - 0.08);
    // The feet stay one hex away, behind for a forward fall and in front for a backward one, and
    // the body tips towards the hex where the set is drawn.
    p.shift = {0, -sgn * hex, 0};
  }
  if (p.tip != 0) p.plant = false;
  Figure F = person(L, st);
  if (k >= 9) {  // blood under the body
    // Three parts head to one part left thigh, which puts the pool under the upper body. The front
    // part must be read before the pool is inserted in its place.
    const Pt3 c = (F.head + (F.head + F.parts.front().c) * 0.5) * 0.5;
    // The pool spreads over the last four pictures, with radius 3.2, 4.4, 5.6 and 6.8. It lies
    // flat on the ground and casts no shadow.
    const double r = 2.0 + 1.2 * (k - 8);
    Part pool = blob({c.x, c.y, 0.25}, r * 1.2, r, 0.3, 10);
    pool.casts = false;
    F.parts.insert(F.parts.begin(), pool);
  }
  return F.parts;
}

}  // namespace

void people_set(Output& out, int cls, int nation, int sex) {
  const world::tdefclass& cl = defhumans.classes[cls];
  const std::string base = "people\\" + cl.symbols[nation][sex];
  const bool animal = cl.class_type == 7 || cl.class_type == 8;
  // Serves animals too, which need nothing of it but the height.
  Look L = look_of(cls, nation, sex);
  // Heads drawn on the bodies, to look at a set without its head set.
  if (std::getenv("PICGEN_HEADS_ON_BODIES")) L.has_head = false, L.preview = true;
  // At least one picture for each direction, because the frame number is divided by it below.
  const int per_dir = std::max(cl.anim_count, 1);
  constexpr int W = kPersonCanvas.w, Hc = kPersonCanvas.h, OX = kPersonCanvas.ox, OY = kPersonCanvas.oy;
  SetOut body, shadow;
  body.gm.typ = 'Z', shadow.gm.typ = 'S', shadow.with_pal = false;
  body.pal = make_palette(animal ? beast_ramps(cls) : body_ramps(nation, false));
  const std::vector<Range> ranges = ranges_of(cls, nation, sex);
  // Pictures showing the same thing share one drawing.
  std::map<std::tuple<int, int, int, int, int>, Drawn> drawn;
  for (int f = 1; f <= 6 * per_dir; ++f) {
    // Frames run through the pictures of one direction before the next. With 100 pictures, frame
    // 101 is picture 1 of direction 1.
    const int dir = (f - 1) / per_dir, pic = (f - 1) % per_dir + 1;
    const double yaw = hex_yaw(dir);
    std::tuple<int, int, int, int, int> key;
    if (animal) {
      const BeastShown w = beast_shown(cls, pic);
      // The phase is rounded to 1024ths so that it can be compared as a whole number: 3/16 becomes
      // 192. Any value the drawing depends on has to be in this key.
      key = {dir, 100 + int(w.gait), 0, int(std::nearbyint(w.t * 1024)), w.turn};
      if (!drawn.count(key)) drawn.emplace(key, draw_figure(beast(cls, L.H, w, 0), yaw, W, Hc, OX, OY, {}));
    } else {
      const Shown w = shown_of(ranges, pic);
      key = {dir, int(w.act), w.k, int(std::nearbyint(w.t * 1024)), w.turn};
      if (!drawn.count(key)) {
        // The points that go with the frame keep this order: head, muzzle, blast.
        const Figure F = person(L, stage(L, w));
        // The head set is drawn a little deeper than the head, so that the
        // body's head gear covers its hair whatever the rounding.
        Triples pts{point_of(F.head, yaw, -2), point_of(F.gun, yaw, 0), point_of(F.blast, yaw, 0)};
        drawn.emplace(key, draw_figure(F.parts, yaw, W, Hc, OX, OY, pts));
      }
    }
    // The shared drawing is copied into each frame that shows it, so the set has its full number
    // of frames and both sets stay in step.
    body.gm.frames.push_back(drawn.at(key).body);
    shadow.gm.frames.push_back(drawn.at(key).shadow);
  }
  put_set(out, base, body);
  put_set(out, base, shadow);

  SetOut fal, falsh;
  fal.gm.typ = 'Z', falsh.gm.typ = 'S', falsh.with_pal = false;
  fal.pal = make_palette(animal ? beast_ramps(cls) : body_ramps(nation, true));
  // The fall direction belongs to the class's nation and sex, and one value serves all six
  // facings.
  const int fall_dir = cl.fall_dirs[nation][sex];
  for (int dir = 0; dir < 6; ++dir)
    for (int k = 1; k <= 12; ++k) {
      // Animals do not topple; they stand at rest and sink, halfway at k = 4 and fully from k = 8
      // on.
      const Parts parts = animal ? beast(cls, L.H, {}, std::min(1.0, k / 8.0)) : falling(L, fall_dir, k);
      const CanvasSize& fc = kFallingCanvas;
      const Drawn d = draw_figure(parts, hex_yaw(dir), fc.w, fc.h, fc.ox, fc.oy, {});
      fal.gm.frames.push_back(d.body);
      falsh.gm.frames.push_back(d.shadow);
    }
  put_set(out, base + "-fal", fal);
  put_set(out, base + "-fal", falsh);
}

// Heads: 36 directions upright, then 36 bowed.  Ramp 1 is the dark cap
// colour, 2 the skin, 3 the hair, 4 the beard, 5 the moustache, 6 a braid,
// 7 the brows: the game paints 3..7 in the hair colour when the person's
// colour code names them, else in the skin's.
void head_set(Output& out, int sex, int head) {
  const std::string base = std::string("people\\") + (sex == 1 ? "m-" : "w-") + std::to_string(head) + "head";
  const world::tpal pal = make_palette(ramps_from("head_ramp"));
  SetOut s;
  s.gm.typ = 'Z', s.pal = pal;
  const double a = kHeadR[0], b = kHeadR[1], c = kHeadR[2];
  const bool woman = sex == 2;
  Parts v;
  // The head is centred on the origin and uses the same radii as the one person() draws, so it
  // fits the hats on the bodies.
  v.push_back(blob({0, 0, 0}, a, b, c, 2));
  v.push_back(blob({0, b * 0.92, -0.3}, 0.55, 0.6, 0.75, 2));  // nose
  for (int i : {-1, 1}) {
    v.push_back(blob({i * a * 0.92, 0, -0.1}, 0.45, 0.6, 0.8, 2));                  // ears
    v.push_back(blob({i * 0.9, b * 0.8, 0.75}, 0.7, 0.35, 0.25, 7));                 // brows
    v.push_back(blob({i * 0.85, b * 0.86, 0.25}, 0.35, 0.25, 0.3, 1));               // eyes
  }
  switch (head) {
    case 1: v.push_back(blob({0, -0.3, 0.9}, a + 0.15, b + 0.05, c - 0.7, 3)); break;       // short hair
    case 2: v.push_back(blob({0, -0.1, 1.1}, a + 0.25, b + 0.2, c - 0.6, 3)); break;        // knitted cap
    case 3: v.push_back(blob({0, -0.4, 0.8}, a + 0.2, b + 0.15, c - 0.5, 3));               // head cloth
            v.push_back(blob({0, -b - 0.3, -0.6}, 0.8, 0.6, 1.4, 3)); break;
    case 4: v.push_back(blob({0, -0.6, 0.5}, a + 0.25, b + 0.05, c - 0.3, 3)); break;        // longer hair
    case 5: v.push_back(blob({0, 0.2, 1.5}, a + 0.2, b + 0.3, 1.1, 3)); break;              // flat cap
    case 6: v.push_back(blob({0, -1.0, 0.4}, a + 0.1, b - 0.6, c - 0.8, 3)); break;          // receding
    case 7: v.push_back(blob({0, -0.4, 1.0}, a + 0.45, b + 0.3, c - 0.4, 3)); break;        // curls
    case 8: v.push_back(blob({0, -0.3, 0.9}, a + 0.15, b + 0.05, c - 0.7, 3));              // bun
            v.push_back(blob({0, -b * 0.7, 2.0}, 1.0, 1.0, 1.0, 6)); break;
    default: v.push_back(blob({0, -0.7, 0.3}, a + 0.3, b + 0.1, c - 0.1, 3)); break;         // long hair
  }
  if (woman) {
    // Odd heads let the hair fall to the neck in the hair ramp; even ones use the braid ramp,
    // which the game can colour separately.
    v.push_back(blob({0, -b - 0.1, -1.4}, 1.5, 1.0, 2.2, head % 2 ? 3 : 6));  // hair to the neck or a braid
  } else {
    // Each man's head carries beard and moustache. Whether they are seen depends on the colour the
    // game gives their ramps, so shaven men need no set of their own.
    v.push_back(blob({0, b * 0.55, -1.7}, a * 0.7, 1.1, 1.2, 4));  // beard
    v.push_back(blob({0, b * 0.95, -0.9}, 1.1, 0.3, 0.3, 5));      // moustache
  }
  for (int f = 1; f <= 72; ++f) {
    // A fresh copy for each picture; bowing v itself would add the tilt again with every frame.
    Parts w = v;
    if (f > 36)  // bowed: tipped forward about the neck
      for (Part& p : w) p.c = rotx(p.c - Pt3{0, 0, -c}, -0.55) + Pt3{0, 0, -c}, p.axis = rotx(p.axis, -0.55);
    Canvas cv(16, 16, 8, 8);
    cv.draw(prims_of(w, dir36_yaw((f - 1) % 36)));
    s.gm.frames.push_back(frame_of(cv, 'Z', {}));
  }
  put_set(out, base, s);
}

// Crates carried by people: picture + 18 * direction, 108 pictures: 1 the
// crate set down in front, 2 held standing, 3..18 held through the steps of
// the carrier's walk.
void carried_crates(Output& out, const std::string& prefix, int n) {
  // The defaults stand for a man of class 2 and nation 1. The prefix changes them: its first
  // letter gives the nation and an f in third place a woman, with the length checked before it is
  // read.
  int cls = 2, nation = 1, sex = 1;
  if (prefix == "opicak") {
    cls = 16, nation = 0;
  } else {
    nation = prefix[0] == 'a' ? 2 : prefix[0] == 'r' ? 3 : 1;
    sex = prefix.size() > 2 && prefix[2] == 'f' ? 2 : 1;
  }
  // Without a set for this sex the figure of sex 1 is measured instead.
  if (defhumans.classes[cls].symbols[nation][sex].empty()) sex = 1;
  const Look L = look_of(cls, nation, sex);
  Ramps r = body_ramps(nation, false);
  // The crate's own colour takes the place of the wood ramp, which is free here because no figure
  // is drawn with it.
  r[10] = desc.colour("crate_" + std::to_string(n));
  SetOut s, sh;
  s.gm.typ = 'Z', sh.gm.typ = 'S', s.pal = make_palette(r), sh.with_pal = false;
  // The same 0.12 of the height at which person() holds the hands apart.
  const double e = 0.12 * L.H;
  for (int f = 1; f <= 108; ++f) {
    const int dir = (f - 1) / 18, k = (f - 1) % 18 + 1;
    Shown w{Act::carry};
    // Pictures 3 to 18 get the steps 1 to 16 and the phases 0 to 15/16 that shown_of() gives a
    // carrying walk, so the crate rises and falls with the carrier's hands.
    if (k >= 3) w = {Act::carry_walk, k - 2, double(k - 3) / 16};
    // The whole carrier is posed just to learn where its hands hold the crate; its parts are
    // dropped.
    Pt3 c = person(L, stage(L, w)).crate;
    // Set down, the crate stands on the ground ahead of the person: its centre is as high as its
    // half size.
    if (k == 1) c = {0, 0.3 * L.H, e};
    Parts v;
    switch (n) {
      case 1:
        v.push_back(blob(c, e, e * 0.85, e * 0.85, 10, Shape::box));
        v.push_back(blob(c, e * 1.02, e * 0.87, e * 0.2, 9, Shape::box));  // the band
        break;
      case 2:
        v.push_back(blob(c, e * 0.8, e * 0.8, e, 10, Shape::cylinder));
        v.push_back(blob(c, e * 0.84, e * 0.84, e * 0.12, 8, Shape::cylinder));
        break;
      case 3:
        v.push_back(blob(c, e * 0.8, e * 0.5, e * 1.1, 10, Shape::box, {0.4, 0, 1}));
        v.push_back(blob(c + Pt3{e * 0.4, 0, -e * 0.2}, e * 0.5, e * 0.4, e * 0.8, 10, Shape::box, {-0.5, 0.2, 1}));
        break;
      default:
        v.push_back(blob(c, e * 0.8, e * 0.8, e * 0.8, 10));
        v.push_back(blob(c, e * 1.1, e * 1.1, e * 0.15, 8, Shape::cylinder, {0.3, 0.2, 1}));
        break;
    }
    const Drawn d = draw_figure(v, hex_yaw(dir), 64, 64, 32, 48, {});
    s.gm.frames.push_back(d.body);
    sh.gm.frames.push_back(d.shadow);
  }
  put_set(out, "people\\" + prefix + "-box" + std::to_string(n), s);
  put_set(out, "people\\" + prefix + "-box" + std::to_string(n), sh);
}

}  // namespace picgen
