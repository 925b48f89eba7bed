// picgen: the content generator that draws the game's own pictures.
//
// Every picture the game loads is drawn here, procedurally and the same way
// every time: the sprite sets of people, vehicles, buildings, trees and the
// fixed sets (cursors, marks, logos, effects, grass), the ground sections of
// the terrains and the face archive.  The names, frame counts, directions and
// point records are those the sprite loaders and the world drawing read, for
// every entry of the rules set read from the packed Data1.kqp.
//
// Drawing.  A figure is a list of primitives (ellipsoids, boxes, cylinders,
// cones, prisms) in its own frame: x to the right, y away from the viewer, z up, in pixels.
// The canvas ray-casts every pixel through the primitives in a fixed oblique
// view from the south and shades the nearest hit with one light from the
// upper left: the shade picks an entry of the primitive's 24-entry colour
// ramp.  Ramp 1 (entries 1..24) is the one the side palettes recolour, so
// uniforms, hulls and walls that should wear the side's colour use it.  The
// same primitives cast the shadow set onto the ground plane along the light.
// A Z frame stores, with each pixel's colour index, its height: how far
// toward the viewer the hit lies, so that parts of one figure cover each
// other as the z-buffer of the world drawing expects.
//
// Determinism.  No clock, no unordered container, no random device: every
// variation comes from a hash of the set's name.  The output folder is
// written in sorted order, each file through a temporary name.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pictures/u_pic2_gm.h"
#include "pictures/ugr_names.h"

namespace picgen {

// ---- Descriptions (content/picgen/kinds.txt) --------------------------------

// Named numbers and colours from the descriptions file: "key value..." lines,
// '#' starts a comment.  A missing key is a fault naming the file.
class Desc {
 public:
  void load(const std::string& path);
  double num(const std::string& key) const;
  std::uint32_t colour(const std::string& key) const;  // 0xRRGGBB
  std::vector<double> nums(const std::string& key) const;
  bool has(const std::string& key) const;
  // The entry's words as written, "" for a missing one (no fault).
  std::string text_of(const std::string& key) const;
  // Collects the keys this thread reads from now on (nullptr: stop).
  static void record(std::set<std::string>* keys);

 private:
  std::string path_;
  std::map<std::string, std::vector<std::string>> values_;
};
extern Desc desc;

// ---- Palettes ---------------------------------------------------------------

// Ramps of 24 entries: ramp r (1..10) covers entries 24 * (r - 1) + 1 ..
// 24 * r.  Ramps 1..7 are the recolourable ones; 8..10 are fixed materials.
inline constexpr int kRampLen = 24;
inline constexpr int kRamps = 10;
using Ramps = std::array<std::uint32_t, kRamps + 1>;  // [1..10] 0xRRGGBB

// A 256-entry palette (512 words, the rest zero) with the ramps painted from
// dark to bright; entry 241..255 a grey scale, 0 black.
world::tpal make_palette(const Ramps& ramps);
// The ten ramps of the descriptions' keys prefix + "1" .. prefix + "10".
Ramps ramps_from(const std::string& prefix);
std::uint16_t rgb565(std::uint32_t rgb);
// Entry i (0..23) of the ramp of colour rgb, dark to a little above it.
std::uint32_t ramp_shade(std::uint32_t rgb, int i);

// ---- Canvas and primitives ----------------------------------------------------

// A point of a figure: x to the right, y away from the viewer, z up.
struct Pt3 {
  double x = 0, y = 0, z = 0;
};

// The shapes, each in its own frame about its centre, half extents rx, ry,
// rz along its local axes: an ellipsoid; a box; an upright cylinder; a cone
// or frustum, radius rx, ry at the bottom (z = -rz) narrowing to `taper`
// times that at the top; a prism, the convex `outline` (local x, y, scaled
// by rx, ry) extruded from z = -rz to z = rz.
enum class Shape : std::uint8_t { ellipsoid, box, cylinder, cone, prism };

// A rotation matrix, row-major.
using Mat3 = std::array<double, 9>;
inline constexpr Mat3 kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

struct Prim {
  Shape shape = Shape::box;
  double cx = 0, cy = 0, cz = 0;  // centre
  double rx = 1, ry = 1, rz = 1;  // half extents
  // The part's own turn: roll about its y axis, then pitch about x, then yaw
  // about z (counter-clockwise from +x), radians.
  double yaw = 0;
  double pitch = 0;
  double roll = 0;
  double taper = 0;                              // cone: top radius / bottom radius
  std::vector<std::array<double, 2>> outline;    // prism: convex, either winding
  Mat3 frame = kIdentity;                        // turns it with its figure, after its own turn
  int ramp = 8;                                  // colour ramp 1..10
  bool casts = true;                             // casts a shadow
};

// Shapes by their natural measures.  A sphere is an ellipsoid of one radius.
Prim sphere(Pt3 c, double r, int ramp);
Prim cone(Pt3 c, double r, double half_height, double taper, int ramp);
Prim prism(Pt3 c, std::vector<std::array<double, 2>> outline, double half_height, int ramp);

// A frame being drawn: colour index, height and view depth per pixel.  The
// drawing position (the figure's ground point) lies at (ox, oy) of the canvas.
class Canvas {
 public:
  Canvas(int w, int h, int ox, int oy);
  void draw(const std::vector<Prim>& prims);
  void shadow(const std::vector<Prim>& prims);
  // Darkens the figure's rim by `shades` entries of each pixel's ramp: the
  // pixels next to an empty one or to one lying `step` or more farther off,
  // so that parts of one colour stand apart.
  void outline(double step = 3.0, int shades = 5);
  // Projected position of a figure point, relative to the drawing position,
  // and its height value.
  static void project(double x, double y, double z, int& sx, int& sy, int& h);

  int w, h, ox, oy;
  std::vector<std::uint8_t> index;   // 0 transparent
  std::vector<std::uint8_t> height;
  std::vector<std::uint8_t> shade;   // shadow mask
  std::vector<double> depth;
};

// Turns figure points about z by the direction's angle.
Pt3 turn(Pt3 p, double yaw);

// Rotations about the axes, their product, and a figure turned as a whole:
// every part's centre about `pivot` and its frame with it, so that parts
// keep their places on a tilted or turned body.
Mat3 mat_x(double a);
Mat3 mat_y(double a);
Mat3 mat_z(double a);
Mat3 mat_mul(const Mat3& a, const Mat3& b);
Pt3 rotate(Pt3 p, const Mat3& m, Pt3 pivot = {});
void rotate_all(std::vector<Prim>& prims, const Mat3& m, Pt3 pivot = {});

// Angle of a map direction: 6 hex directions (0 up and right, clockwise) or 36
// drawing directions (6 per hex direction).
double hex_yaw(int dir6);
double dir36_yaw(int dir36);
// Unit vector toward the light of the drawing, in figure space.
Pt3 light_direction();

// ---- Pixel encodings ----------------------------------------------------------

std::vector<std::uint8_t> encode_z(const Canvas& c, int& dx, int& dy, int& ox, int& oy);
std::vector<std::uint8_t> encode_s(const Canvas& c, int& dx, int& dy, int& ox, int& oy);
std::vector<std::uint8_t> encode_x(const Canvas& c, int& dx, int& dy, int& ox, int& oy);
// A: colours from the palette, opacity 0..8 from the canvas's height plane.
std::vector<std::uint8_t> encode_a(const Canvas& c, const world::tpal& pal, int& dx, int& dy, int& ox, int& oy);

// Point records of a frame: (x, y, height) triples.
using Triples = std::vector<std::array<int, 3>>;
// The record of a figure point turned by yaw about z, its height raised by
// `lift` so that a part drawn there lies in front of the body.
std::array<int, 3> point_of(Pt3 p, double yaw, int lift = 0);

// Extra data of a frame: the offset, then the point records (the readers
// skip the offset as the first pair and take the triples behind it).
std::vector<std::uint8_t> spec_of(int ox, int oy, const std::vector<std::array<int, 3>>& triples);

// ---- Output -------------------------------------------------------------------

// The generated files by game path ("people\x.gmz"), written at the end.
class Output {
 public:
  void put(const std::string& game_path, std::vector<std::uint8_t> bytes);
  bool has(const std::string& game_path) const;
  void write(const std::string& folder) const;  // host folder
  std::size_t count() const { return files_.size(); }
  std::size_t bytes() const;
  const std::map<std::string, std::vector<std::uint8_t>>& files() const { return files_; }

 private:
  std::map<std::string, std::vector<std::uint8_t>> files_;
};

// One sprite set: frames of one letter, the palette, the frame table.
struct SetOut {
  pictures::TGmFile gm;
  world::tpal pal{};
  bool with_pal = true;
};
// Writes base + ".gm" + letter, base + ".p16" when it has a palette.
void put_set(Output& out, const std::string& base, const SetOut& s);
// A frame from a canvas in the set's letter, with point records.
pictures::TGmFrame frame_of(const Canvas& c, char letter, const std::vector<std::array<int, 3>>& triples,
                            const world::tpal* pal = nullptr);

// A stable 32-bit hash of a text (FNV-1a): the only source of variation.
std::uint32_t hash_of(const std::string& s);

// ---- The sets -------------------------------------------------------------------

// Every sprite set of the rules set and the fixed sets; the rules must have
// been read.  `only`, when not empty, limits the work to one base name.
void draw_all_sets(Output& out, const std::string& only = {});
// The sets of these files, each name by its drawing routine: a name without
// one, or whose routine does not write the file, is a fault naming it.
void draw_sets(Output& out, const std::vector<pictures::TSpriteFile>& files);
// The vehicle sets (pg_vehicles.cpp): a chassis with its engines and
// controls, a wheel kind, a weapon alone (chassis 0) or fitted to a chassis.
void vehicle_sets(Output& out, int chassis);
void wheel_set(Output& out, int wheel);
void weapon_set(Output& out, int weapon, int chassis);
// The sets of building type `kind` in every direction (pg_buildings.cpp).
void building_sets(Output& out, int kind);
// Its placement preview (pictures::building_place_name): six X pictures.
void building_place_set(Output& out, int kind);
// The effect set `base` of the building animations, drawn as its rules file
// name says (smoke, light, sparks, ...); `efmode` of the rules otherwise.
void building_effect_set(Output& out, const std::string& base, const std::string& file, int efmode);
// The ground-section files of the terrains: every one, or the file of one
// ground kind of ground_kinds(), and the animated ground items.
void draw_grounds(Output& out);
std::vector<int> ground_kinds();
void draw_ground(Output& out, int ground);
void draw_ground_items(Output& out);
// A grass tuft set (grass\...): 16 pictures of rising height, upright
// (state 1) or trampled (2), in the grass type's colour (0: the leaves').
void grass_set(Output& out, const std::string& base, int state, std::uint32_t colour);
// The small fixed pictures: the cursor of a cursor set, a selection mark
// (or the plain building picture) and a map symbol after misc\loga\logo_.
void cursor_set(Output& out, int n, const std::string& name);
void mark_set(Output& out, const std::string& base, int frames);
void logo_set(Output& out, const std::string& name);
// The animated marks: misc\kliknahex_g/_r/_y, misc\talk, misc\textiky and
// the waypoint flag misc\vlajka.
void anim_mark_set(Output& out, const std::string& base, int frames);
// The pictogram of a command button for icon type `icon` (world::IconType),
// w x h RGBA pixels row by row, clear around the outlined glyph, in the
// colours of `ramps` (the logo ramps).  Each command has its own symbol,
// some a smaller one at the lower right and pips for a level or a number.
std::vector<std::uint8_t> button_pictogram(int icon, int w, int h, const Ramps& ramps);
// The birds over the map: enviroment\ptak<v>, 1 eagle, 2 small bird
// (pg_birds.cpp).
void bird_set(Output& out, int v);
// A glowing ball in A frames about (cx, cy) of radius r, in ramp 4 of the
// effect palette (flame), 5 (smoke) or 6 (blue light), opacity by `fade`.
void glow_frames(Canvas& c, double cx, double cy, double r, int ramp, double fade);
world::tpal effect_pal();
// The projectile sets (pg_missiles.cpp): a projectile in 72 directions of
// 5 degrees, rockets with their exhaust points; the bazooka's flame (72
// directions, two flickers), the launchers' exhaust and the flame thrower's
// 16 pictures.
void missile_set(Output& out, const std::string& base);
void missile_effect_set(Output& out, const std::string& base);
// An explosion of 12 pictures as its file name says (a fireball turning to
// smoke, a puff, dust, a flash, a splash, ...); about `size` pixels when the
// name says none of these.
void explosion_set(Output& out, const std::string& base, double size);
// The face types of the face archive.
void draw_faces(Output& faces, const std::string& host_folder);
// The interface's face pictures of classes, building kinds and vehicles,
// the missing face and the portrait gallery (pg_facepics.cpp).
void draw_face_pictures(Output& out);

// People (pg_people.cpp): a person set of a class, nation and sex with its
// shadows and falling pictures; a head set; the crates people carry.
void people_set(Output& out, int cls, int nation, int sex);
// The canvases of a person set's frames and of its falling pictures: w x h
// pixels, the figure's ground point at (ox, oy).  Every pose keeps a margin
// inside them.
struct CanvasSize {
  int w, h, ox, oy;
};
inline constexpr CanvasSize kPersonCanvas{128, 96, 48, 62};
inline constexpr CanvasSize kFallingCanvas{160, 112, 64, 64};
void head_set(Output& out, int sex, int head);
void carried_crates(Output& out, const std::string& prefix, int n);

// ---- Running the drawings ----------------------------------------------------------

// A job writes the files of one drawing routine into its own Output; the
// label names it in the cache.
struct Job {
  std::string label;
  std::function<void(Output&)> draw;
};
// How jobs run: threads (1: one after another in the calling thread), the
// cache folder ("" for none) and the fingerprint of the generator and the
// rules that the cache keys include.
struct Work {
  int threads = 1;
  std::string cache;
  std::string fingerprint;
  int jobs = 0, drawn = 0;  // jobs run so far, and how many were drawn (not cached)
};
extern Work work;
// The jobs' outputs in the jobs' order, the same for any thread count; a
// fault of a job is raised after the others stop, the first in the list's
// order.
std::vector<Output> run_jobs(const std::vector<Job>& jobs);
// Removes the cache files that no job used since the last prune.
void prune_cache();

// PNG of all frames of a set held in `out` (base name without extension).
void contact_sheet(const Output& out, const std::string& base, const std::string& png_path);
// PNG of cols x rows sections of a ground-section file held in `out`, from
// section (sx0, sy0).
void ground_sheet(const Output& out, const std::string& game_path, const std::string& png_path, int sx0, int sy0,
                  int cols, int rows);
// Contact sheets of every set in `out` into a host folder: one PNG per set
// group (the first folder, two for misc, efects and buildings), a few
// frames of each set, and groundbi.png of the ground sections.
void contact_sheets(const Output& out, const std::string& folder);
// PNG of a part of every ground-section file in `out`.
void grounds_sheet(const Output& out, const std::string& png_path);

}  // namespace picgen
