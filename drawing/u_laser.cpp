/*
 * Keeps two fixed tables, single beams in `las` and paired beams in `dlas`, and turns them into
 * pictures for the view. The live entries of each are the first `nlaseru` or `ndlaseru`. A single
 * beam is aged by laser_tick; at drawing time its start is read again from the unit, laser_shape
 * derives length and thickness from its age, and laser_segments lays out the pictures. A paired
 * beam is a polyline rebuilt by DrawDoubleLaser_UpDate, while dlaser_tick moves a glow position
 * along it. laser_init has to run before beams are added or loaded, because both check the style
 * against `nlaser_sets`.
 */
#include "drawing/u_laser.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "drawing/u_effects.h"
#include "drawing/u_overlay.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace drawing {

namespace u_laser {
// Entries from `nlaseru` on are leftovers and must not be read.
std::array<tlaser, kMaxLasers> las;
std::int32_t nlaseru = 0;
std::array<pictures::TPicSet*, kMaxLaserStyles + 1> pg_laser{}, pg_laser_end{};
std::int32_t nlaser_sets = 0;
}  // namespace u_laser

namespace u_dlaser {
std::array<tdlaser, kMaxDLasers> dlas;
std::int32_t ndlaseru = 0;
}  // namespace u_dlaser

using namespace u_laser;
using namespace u_dlaser;

namespace {

constexpr const char* kLaser = "U_laser";
constexpr const char* kDLaser = "U_dlaser";

// Halves round away from zero, so a path and its mirror image get mirrored steps.
std::int32_t nearest(double v) { return std::int32_t(std::llround(v)); }

// Zero counts as positive.
std::int32_t sign(std::int32_t v) { return v < 0 ? -1 : 1; }

void free_sets() {
  for (std::int32_t n = 0; n <= kMaxLaserStyles; ++n) {
    pictures::FreeTPicSet(pg_laser[std::size_t(n)]);
    pictures::FreeTPicSet(pg_laser_end[std::size_t(n)]);
  }
  nlaser_sets = 0;
}

// Segment j of n across a total offset: [j / n * total] - [(j - 1) / n * total].
std::int32_t cross_step(std::int32_t j, std::int32_t n, std::int32_t total) {
  // Rounding the running totals instead of each step keeps the error from adding up: the n steps
  // always sum to exactly `total`. With n = 4 and total = 3 the rounded positions are 1, 2, 2, 3,
  // so the steps are 1, 1, 0, 1.
  return nearest(double(j) / n * total) - nearest(double(j - 1) / n * total);
}

}  // namespace

// ---- Laser beams ----

void laser_init() {
  free_sets();
  nlaseru = 0;
  for (std::int32_t n = 1; n <= kMaxLaserStyles; ++n) {
    const std::string base = "efects\\lasers\\lasseg_" + std::to_string(n);
    const std::string end = "efects\\lasers\\lasseg_end_" + std::to_string(n);
    // Stopping at the first gap keeps the loaded styles contiguous, so a comparison with
    // `nlaser_sets` is enough to validate one.
    if (!foundation::DoesGamePakFileExist(base + ".gma")) break;
    pictures::nacti_gma(base, pg_laser[std::size_t(n)], false);
    // The end glow is optional: its slot stays without a set when the file does not exist, and
    // laser_draw tests for that.
    if (foundation::DoesGamePakFileExist(end + ".gma")) pictures::nacti_gma(end, pg_laser_end[std::size_t(n)], false);
    nlaser_sets = n;
  }
}

void laser_clear() { nlaseru = 0; }

void laser_close() {
  free_sets();
  nlaseru = 0;
}

void laser_new2(std::int32_t src_obj, std::int32_t x1, std::int32_t y1, std::int32_t style, std::int32_t time,
                std::int32_t z1) {
  // Style 0 passes this range test but has no set, as loading starts at 1; the check of the
  // segment set below turns it away.
  if (!effect_check(style >= 0 && style <= nlaser_sets, kLaser, "laser_new2: bad style " + std::to_string(style),
                    __LINE__))
    return;
  // laser_shape divides by half the lifetime, which would be 0 for a time of 1.
  if (!effect_check(time > 1, kLaser, "laser_new2: time " + std::to_string(time), __LINE__)) return;
  if (nlaseru >= kMaxLasers) return;
  const world::TKQUnit* unit = world::unit_by_number(src_obj);
  if (!effect_check(unit != nullptr, kLaser, "laser_new2: no unit " + std::to_string(src_obj), __LINE__)) return;
  if (!effect_check(unit->placed, kLaser, "laser_new2: unit not placed", __LINE__)) return;
  if (!effect_check(pg_laser[std::size_t(style)] != nullptr, kLaser,
                    "laser_new2: no segment set for style " + std::to_string(style), __LINE__))
    return;
  // The values follow the field order of `tlaser`, with 0 for the ticks already lived. The start
  // is only a first value, since laser_draw reads the muzzle again.
  las[std::size_t(nlaseru++)] = {unit->hlaven_draw_x, unit->hlaven_draw_y, unit->hlaven_draw_z, x1, y1, z1,
                                 time, src_obj, 0, style};
}

void laser_tick() { age_timed(las, nlaseru); }

void laser_segments(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, std::int32_t z,
                    std::int32_t thickness, const TLaserSegmentSink& put) {
  // With this case gone, `main` below is never 0: it is the longer of the two offsets, or dy when
  // they are equal.
  if (dx == 0 && dy == 0) return;
  const bool along_x = std::abs(dy) < std::abs(dx);
  const std::int32_t main = along_x ? dx : dy, cross = along_x ? dy : dx;
  std::int32_t e = 0, n = 0;
  if (along_x) {
    // Along x only whole 8-pixel steps are drawn. For dx = 20, e is 17 and n is 2; for |dx| below
    // 8, n is 0 and nothing is drawn.
    e = sign(main) * (8 * ((std::abs(main) - 1) / 8) + 1);
    n = std::abs(main) / 8;
  } else {
    // Along y the length is rounded up to a multiple of 8, so the last segment may pass the end.
    // For dy = 20, e is 24 and n is 3.
    e = sign(main) * 8 * ((std::abs(main) - 1) / 8 + 1);
    n = std::abs(e) / 8;
  }
  // The cross offset is scaled to the length e to keep the slope. For dx = 20 and dy = 10, e = 17
  // gives 8.5, rounded to 9, which the two segments split into 5 and 4.
  const std::int32_t total = nearest(double(cross) * e / main);
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t s = cross_step(j, n, total);
    // Zero-based index into the set. For example, thickness 2, first segment, along y, positive
    // direction and s = 3 give 28 + 34 + 68 + 136 = 266, handed on as picture 267 because pictures
    // count from 1.
    const std::int32_t index = (main > 0 ? s + 25 : s + 8) + (along_x ? 0 : 34) + (j == 1 ? 68 : 0) +
                               136 * (thickness - 1);
    if (effect_check(s >= -8 && s <= 8 && thickness >= 1 && thickness <= 3 && index < kLaserSegmentPics, kLaser,
                     "segments: picture " + std::to_string(index), __LINE__))
      put(x, y, z, index + 1);
    // The position moves on even when the segment was skipped, so the later ones keep their
    // places.
    if (along_x) {
      x += 8 * sign(main);
      y += s;
    } else {
      y += 8 * sign(main);
      x += s;
    }
  }
}

bool laser_shape(const tlaser& b, TLaserShape& shape) {
  // Half the lifetime. With time = 20, m is 10: at age 5 the beam has half its length and
  // thickness 2, at age 10 full length and thickness 3, at age 15 full length and thickness 2
  // again.
  const std::int32_t m = b.time / 2;
  if (m <= 0) return false;
  std::int32_t l = b.acttime;
  shape.fading = l > m;
  // Mirrors the age about the middle, so the thickness falls the way it rose.
  if (shape.fading) l = 2 * m - l;
  // An age beyond 2 * m, possible with an odd lifetime, would otherwise give a negative value.
  if (l < 0) l = 0;
  shape.thickness = 4 * l / m;
  if (shape.thickness < 1) shape.thickness = 1;
  // The quotient reaches 4 only at the exact middle, where l equals m; there are pictures for
  // three thicknesses.
  if (shape.thickness == 4) shape.thickness = 3;
  // Must come after the thickness is taken from l: from here l only sets the length, which is full
  // while fading.
  if (shape.fading) l = m;
  shape.dx = l * (b.x1 - b.x0) / m;
  shape.dy = l * (b.y1 - b.y0) / m;
  return true;
}

void laser_draw(pictures::player /*layer*/) {
  for (std::int32_t i = 0; i < nlaseru; ++i) {
    tlaser& b = las[std::size_t(i)];
    // The new start is written back to the table, so a beam whose unit no longer exists stays at
    // the last known muzzle, and a saved beam holds that position too.
    if (const world::TKQUnit* u = world::unit_by_number(b.src_obj)) {
      b.x0 = u->hlaven_draw_x;
      b.y0 = u->hlaven_draw_y;
      b.z0 = u->hlaven_draw_z;
    }
    TLaserShape shape;
    if (!laser_shape(b, shape)) continue;
    const pictures::TPicSet* set =
        b.style >= 0 && b.style <= kMaxLaserStyles ? pg_laser[std::size_t(b.style)] : nullptr;
    if (!effect_check(set != nullptr, kLaser, "laser_draw: no segment set " + std::to_string(b.style), __LINE__))
      continue;
    // Segments are laid out in map pixels and shifted by the view position only when put out. The
    // whole beam, end glow included, takes the depth of its start; z1 plays no part in drawing.
    laser_segments(b.x0, b.y0, shape.dx, shape.dy, -b.z0, shape.thickness,
                   [&](std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t n) {
                     draw_backup_picz(x - world::mvr.x, y - world::mvr.y, z, nullptr, n, set);
                   });
    // The index needs no test of its own: a style outside the array has already left the loop
    // through the null set above.
    const pictures::TPicSet* glow = pg_laser_end[std::size_t(b.style)];
    // The count must be above 0 for the modulo. The tick cycles through pictures 1 to count, so
    // all beams of a style show the same phase.
    if (shape.fading && glow != nullptr && glow->GetPics_count() > 0)
      draw_backup_picz(b.x1 - world::mvr.x, b.y1 - world::mvr.y, -b.z0, nullptr,
                       simulation::tick % glow->GetPics_count() + 1, glow);
  }
}

std::int32_t laser_save_getn() { return nlaseru; }

// The order must stay the one laser_load_store reads back. The caller keeps j below
// laser_save_getn().
void laser_save_getone(std::int32_t j, std::array<std::int32_t, 10>& out) {
  const tlaser& b = las[std::size_t(j)];
  out = {b.x0, b.y0, b.z0, b.x1, b.y1, b.z1, b.time, b.src_obj, b.acttime, b.style};
}

void laser_load_store(const std::array<std::int32_t, 10>& v) {
  if (nlaseru >= kMaxLasers) return;
  const tlaser b{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
  // The loaded sets may be fewer than when the game was saved, so the style is tested again. The
  // unit number is not: laser_draw copes with a unit that is not found by keeping the saved start.
  if (b.time < 2 || b.style < 1 || b.style > nlaser_sets) {
    foundation::DebugLog(foundation::LOG_GRERROR, "laser beam of the saved game dropped: time " +
                                                      std::to_string(b.time) + ", style " + std::to_string(b.style));
    return;
  }
  las[std::size_t(nlaseru++)] = b;
}

// ---- Double lasers ----

void dlaser_init() { ndlaseru = 0; }
void dlaser_clear() { ndlaseru = 0; }
void dlaser_close() { ndlaseru = 0; }

// The order of the pair matters: a beam from A to B is not found when asked for B to A.
std::int32_t dlaser_find_id(const world::TKQUnit* unit1, const world::TKQUnit* unit2) {
  for (std::int32_t i = 0; i < ndlaseru; ++i)
    if (dlas[std::size_t(i)].obj1 == unit1 && dlas[std::size_t(i)].obj2 == unit2) return i;
  return -1;
}

// Does not look for an existing beam of the pair; DrawDoubleLaser_UpDate does that first. With no
// points and a time of 0 the new entry is not drawn until points are added.
std::int32_t DrawDoubleLaser_New(world::TKQUnit* unit1, world::TKQUnit* unit2) {
  if (!effect_check(ndlaseru < kMaxDLasers, kDLaser, "DrawDoubleLaser_New: too many double lasers", __LINE__))
    return -1;
  tdlaser& d = dlas[std::size_t(ndlaseru)];
  d.npoints = 0;
  d.obj1 = unit1;
  d.obj2 = unit2;
  d.style = 1;
  d.time = 0;
  d.timepp = 15;
  d.actpos = 0;
  d.dir = 1;
  return ndlaseru++;
}

void dlaser_del(std::int32_t id) {
  if (id < 0 || id >= ndlaseru) return;
  // The last beam takes over this number, so a number kept from before a deletion may name another
  // beam or none. Callers look the pair up each time.
  dlas[std::size_t(id)] = dlas[std::size_t(--ndlaseru)];
}

// Leaves `actpos` and `dir` alone, so the glow runs on without a jump when the line is rebuilt.
void dlaser_delpoints(std::int32_t id) {
  dlas[std::size_t(id)].npoints = 0;
  dlas[std::size_t(id)].time = 0;
}

void dlaser_addpoint(std::int32_t id, std::int32_t x, std::int32_t y) {
  tdlaser& d = dlas[std::size_t(id)];
  // When the table is full, k stays at the last slot and the lengths are still measured from the
  // point before it.
  const std::int32_t k = d.npoints < kMaxDLaserPoints ? d.npoints++ : kMaxDLaserPoints - 1;
  tdlaserpoint& p = d.points[std::size_t(k)];
  p.x = std::int16_t(x);
  p.y = std::int16_t(y);
  if (k == 0) {
    p.l = p.rl = 0;
  } else {
    const tdlaserpoint& q = d.points[std::size_t(k - 1)];
    p.rl = std::int16_t(nearest(std::hypot(double(x - q.x), double(y - q.y))));
    p.l = std::int16_t(q.l + p.rl);
  }
  // Every added point renews the number of glow positions. From (0, 0) to (90, 120) the length is
  // 150, which at 15 pixels each gives 10 positions.
  d.time = p.l / d.timepp;
}

void dlaser_get_drawxy(std::int32_t id, std::int32_t w, std::int32_t time, std::int32_t& x, std::int32_t& y) {
  const tdlaser& d = dlas[std::size_t(id)];
  x = y = 0;
  if (!effect_check(d.npoints >= 2, kDLaser, "get_drawxy: fewer than 2 points", __LINE__)) return;
  // dlaser_draw asks for positions up to 2 before and after the glow, so both ends are clamped.
  // The lower test comes second to turn the -1 of time = 0 into 0.
  if (w > time - 1) w = time - 1;
  if (w < 0) w = 0;
  const std::int32_t total = d.points[std::size_t(d.npoints - 1)].l;
  // Distance along the whole line. With length 150, 10 positions and w = 4 it is 60, which on a
  // single segment from (0, 0) to (90, 120) gives the point (36, 48).
  const std::int32_t c = time > 0 ? total * w / time : 0;
  // Finds the segment that contains distance c; the bound keeps q at the last point at most.
  std::int32_t q = 1;
  while (q < d.npoints - 1 && d.points[std::size_t(q)].l < c) ++q;
  const tdlaserpoint& a = d.points[std::size_t(q - 1)];
  const tdlaserpoint& b = d.points[std::size_t(q)];
  x = a.x;
  y = a.y;
  if (b.rl == 0) return;  // two points in one place
  x += (b.x - a.x) * (c - a.l) / b.rl;
  y += (b.y - a.y) * (c - a.l) / b.rl;
}

namespace {

// Where a unit's end of the beam lies: its muzzle, or 20 pixels over its hex.
void beam_end(const world::TKQUnit& u, std::int32_t& x, std::int32_t& y) {
  x = u.hlaven_draw_x;
  y = u.hlaven_draw_y;
  // Muzzle coordinates of (0, 0) count as not known. Without a valid hex to fall back on, the end
  // stays at (0, 0).
  if (x != 0 || y != 0 || !world::valid_hex(u.xs, u.ys)) return;
  world::hex_coordinates(u.xs, u.ys, x, y);
  y -= 20;
}

}  // namespace

void DrawDoubleLaser_UpDate(world::TKQUnit* unit1, world::TKQUnit* unit2) {
  if (unit1 == nullptr || unit2 == nullptr) return;
  std::int32_t id = dlaser_find_id(unit1, unit2);
  // The range test guards the index into `side_fog`.
  const bool shown = unit1->strana <= 8 && world::side_fog[unit1->strana] == world::ktery_fog;
  if (!shown) {
    // The number may be -1 here, which dlaser_del ignores.
    dlaser_del(id);
    return;
  }
  if (id < 0) id = DrawDoubleLaser_New(unit1, unit2);
  if (id < 0) return;
  bool linked = false;
  for (std::int32_t k = 1; k <= 4; ++k) linked = linked || unit1->LaserPath[k].Laser == unit2->cislo;
  // Only reports a missing link; the result is not used and the beam is refreshed all the same.
  effect_check(linked, kDLaser, "DrawDoubleLaser_UpDate: no laser path to unit " + std::to_string(unit2->cislo),
               __LINE__);
  dlaser_delpoints(id);
  std::int32_t x = 0, y = 0;
  beam_end(*unit1, x, y);
  dlaser_addpoint(id, x, y);
  beam_end(*unit2, x, y);
  dlaser_addpoint(id, x, y);
}

void DrawDoubleLaser_Delete(world::TKQUnit* unit1, world::TKQUnit* unit2) {
  dlaser_del(dlaser_find_id(unit1, unit2));
}

// At an end the position is held for one more tick: with 10 positions it runs 8, 9, 9, 8. A line
// that became shorter pulls the glow back inside. The upper test must come first, since a time of
// 0 makes it yield -1, which the lower test brings back to 0.
void dlaser_tick() {
  for (std::int32_t i = 0; i < ndlaseru; ++i) {
    tdlaser& d = dlas[std::size_t(i)];
    d.actpos += d.dir;
    if (d.actpos >= d.time) {
      d.actpos = d.time - 1;
      d.dir = -1;
    }
    if (d.actpos < 0) {
      d.actpos = 0;
      d.dir = 1;
    }
  }
}

void dlaser_draw(pictures::player /*layer*/) {
  const pictures::TPicSet* set = pictures::pg_dlaser;
  for (std::int32_t i = 0; i < ndlaseru; ++i) {
    const tdlaser& d = dlas[std::size_t(i)];
    if (d.actpos < 0 || d.actpos >= d.time || d.npoints < 2) continue;
    // Five spots form the glow: picture 3 at the position, 2 on both sides, 1 outermost. Near an
    // end the clamping puts several of them on the same point.
    for (const std::int32_t off : {0, -1, 1, -2, 2}) {
      std::int32_t x = 0, y = 0;
      dlaser_get_drawxy(i, d.actpos + off, d.time, x, y);
      draw_backup_pic(x - world::mvr.x, y - world::mvr.y, set, nullptr, 3 - std::abs(off));
    }
  }
}

}  // namespace drawing
