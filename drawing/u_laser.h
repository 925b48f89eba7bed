// Laser beams (module U_laser) and the glow between two double lasers
// (module U_dlaser).
//
// A laser beam grows from the firing unit's muzzle to its end point over
// the first half of its life and then stays at full length while it thins
// (thickness 3 down to 1), with an end glow; its start follows the muzzle
// while the unit exists.  It is drawn as 8-pixel segments from the segment
// set of its style, `pg_laser`[style] ("efects\lasers\lasseg_<n>.gma", 3
// blocks of 136 pictures, one per thickness): in a block 68 pictures of the
// segments after the first, then 68 of the first segment at the source;
// within those 34 along x, then 34 along y; within those 17 toward the
// negative, then 17 toward the positive main direction, one per cross
// offset -8..8.  `pg_laser_end`[style] ("lasseg_end_<n>.gma") is the end
// glow.  Sets 1, 2, ... load as long as the segment file exists.
//
// A double-laser beam is a polyline of up to 100 points along which a glow
// runs back and forth, 15 pixels a tick; the pair keeps it only while the
// first unit's side looks through the fog view shown (`side_fog` against
// `ktery_fog`).
//
// Fixed tables (100 beams, 250 double lasers), removal by moving the last
// entry into the gap; nothing is allocated while playing.  The beams are
// saved with the game (laser_save_getone / laser_load_store); the double
// lasers are rebuilt from the game state.  Nothing here changes the game
// state.  Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "pictures/u_layer.h"
#include "pictures/u_pic2.h"

namespace world {
class TKQUnit;
}

namespace drawing {

// ---- Laser beams ----

struct tlaser {
  std::int32_t x0 = 0, y0 = 0, z0 = 0;  // start (the muzzle), map pixels
  std::int32_t x1 = 0, y1 = 0, z1 = 0;  // end point
  std::int32_t time = 0;                // lifetime in ticks
  std::int32_t src_obj = -1;            // number of the firing unit, -1 none
  std::int32_t acttime = 0;             // ticks lived
  std::int32_t style = 0;               // segment set
  bool operator==(const tlaser&) const = default;
};

inline constexpr std::int32_t kMaxLasers = 100;
inline constexpr std::int32_t kMaxLaserStyles = 16;  // sets 1..16 at most
inline constexpr std::int32_t kLaserSegmentPics = 3 * 136;

namespace u_laser {
extern std::array<tlaser, kMaxLasers> las;
extern std::int32_t nlaseru;
// Segment sets and end glows, [0] unused; nlaser_sets loaded.
extern std::array<pictures::TPicSet*, kMaxLaserStyles + 1> pg_laser, pg_laser_end;
extern std::int32_t nlaser_sets;
}  // namespace u_laser

// Loads the sets (every earlier one freed first); no beams.
void laser_init();
void laser_clear();
// Frees the sets; no beams.
void laser_close();
// A beam of unit `src_obj` from its muzzle to (x1, y1, z1) for `time`
// ticks.  A style outside the loaded sets, a time of 1 or less or a
// missing or unplaced unit is an internal error; with 100 beams nothing
// is added.
void laser_new2(std::int32_t src_obj, std::int32_t x1, std::int32_t y1, std::int32_t style, std::int32_t time,
                std::int32_t z1);
// Every beam one tick older; the beams at the end of their life go.
void laser_tick();
void laser_draw(pictures::player layer);
// The saved form: the ten fields in record order.
std::int32_t laser_save_getn();
void laser_save_getone(std::int32_t j, std::array<std::int32_t, 10>& out);
// A loaded beam appended; ignored beyond 100 beams and, with a note in the
// graphics-error log, when its time (below 2) or style cannot be drawn.
void laser_load_store(const std::array<std::int32_t, 10>& v);

// How a beam looks at its age: the offset of its drawn end from the start,
// the thickness 1..3, and whether it fades (full length, thinning, with the
// end glow).  False for a beam shorter lived than 2 ticks.
struct TLaserShape {
  std::int32_t dx = 0, dy = 0, thickness = 1;
  bool fading = false;
};
bool laser_shape(const tlaser& beam, TLaserShape& shape);

// The segments from (x, y) toward (x + dx, y + dy) at depth z: each goes to
// `put`(x, y, z, picture number) in drawing order.  An impossible picture
// index is an internal error and the segment is skipped.
using TLaserSegmentSink = std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)>;
void laser_segments(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, std::int32_t z,
                    std::int32_t thickness, const TLaserSegmentSink& put);

// ---- Double lasers ----

struct tdlaserpoint {
  std::int16_t x = 0, y = 0;  // map pixels
  std::int16_t l = 0;         // length along the line up to here
  std::int16_t rl = 0;        // length of the segment ending here
};

inline constexpr std::int32_t kMaxDLasers = 250;
inline constexpr std::int32_t kMaxDLaserPoints = 100;

struct tdlaser {
  std::int32_t npoints = 0;
  world::TKQUnit* obj1 = nullptr;
  world::TKQUnit* obj2 = nullptr;
  std::array<tdlaserpoint, kMaxDLaserPoints> points{};
  std::int32_t style = 1;
  std::int32_t time = 0;     // glow positions
  std::int32_t timepp = 15;  // pixels per position
  std::int32_t actpos = 0;   // glow position
  std::int32_t dir = 1;      // +1 or -1
};

namespace u_dlaser {
extern std::array<tdlaser, kMaxDLasers> dlas;
extern std::int32_t ndlaseru;
}  // namespace u_dlaser

void dlaser_init();
void dlaser_clear();
void dlaser_close();
// The glows run one position on.
void dlaser_tick();
void dlaser_draw(pictures::player layer);

// A new beam of the pair: its number, or -1 (an internal error) with 250.
std::int32_t DrawDoubleLaser_New(world::TKQUnit* unit1, world::TKQUnit* unit2);
// The pair's beam made or refreshed from the two muzzles while the first
// unit's side uses the shown fog view, removed otherwise.
void DrawDoubleLaser_UpDate(world::TKQUnit* unit1, world::TKQUnit* unit2);
void DrawDoubleLaser_Delete(world::TKQUnit* unit1, world::TKQUnit* unit2);

// The inner steps, for the tests.
std::int32_t dlaser_find_id(const world::TKQUnit* unit1, const world::TKQUnit* unit2);
// A point appended (the 101st overwrites the last).
void dlaser_addpoint(std::int32_t id, std::int32_t x, std::int32_t y);
void dlaser_delpoints(std::int32_t id);
void dlaser_del(std::int32_t id);
// The map point of glow position w of `time` positions along beam id.
void dlaser_get_drawxy(std::int32_t id, std::int32_t w, std::int32_t time, std::int32_t& x, std::int32_t& y);

}  // namespace drawing
