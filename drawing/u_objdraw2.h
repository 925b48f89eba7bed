// Object picture preparation (module U_objdraw2; obstacles in
// drawing/u_objdraw_prek.h).
//
// Every map object the object layer shows (drawing/u_objlayer.h) is drawn
// from a composite picture, a registered picture (pictures/u_rp.h) listing
// sprite frames, each with its map position, depth and palette.  An object
// owns two: `draw_rp` for this frame and `draw_old_rp` for the last.  Units
// and crates get theirs on their first preparation; corpses, environment
// objects and battle flags get theirs when the world model creates them.
//
// Preparing an object for a frame, for every kind:
//
//   1. units and crates: both registrations made when missing
//   2. people and vehicles: the drawing position interpolated between the
//      start and end hex of the step (a person's step is set up by the
//      tick, simulation/unewcin_clovek.h; a vehicle's here)
//   3. switch_and_clear: the current becomes the old, the older one emptied
//      becomes the current
//   4. fog, vis, watermode and ignore_alpha of the kind
//   5. the pictures added when the kind's conditions hold
//   6. set_change_flag: equal to the old one, `flag` 0; otherwise `flag` 1
//      and the old rectangle taken in, so that the redraw covers both
//   7. units: `changed` forces `flag` 1
//
// The fog state handed in: 0 visible, 1 remembered under fog (drawn through
// the fog half of the palettes), 2 hidden (black).  Most kinds first test a
// fixed rectangle round their hex against the view and add no pictures off
// it (people have no such test):
//
//   vehicle   x +-400, y +-400      obstacle  x +-300, y -500 .. +300
//   building  x +-500, y +-500      corpse    x +-200, y +-200
//   crate     x +-80,  y +-80
//
// What people, vehicles and buildings look like is composed by their own
// modules (drawing/u_objdraw_clovek.h, u_objdraw_auto.h, u_objdraw_budova.h);
// crates, battle flags and corpses are composed here.
//
// Each unit also keeps its drawing position and muzzle point
// (`hlaven_draw_x`, `hlaven_draw_y`, `hlaven_draw_z`: where its projectiles
// and beams start); update_draw_xyz refreshes them at most every 15 ticks
// for units that were not prepared lately.
//
// Failed consistency checks raise "<text> (U_objdraw2, line N)" while
// checks are on.  A failure inside a person's preparation ends that
// person's preparation silently; the others reach the object layer.  Main
// thread only.
#pragma once

#include <cstdint>

#include "pictures/u_layer.h"
#include "pictures/u_rp.h"

namespace world {
class TKQUnit;
class TKQHuman;
class TKQVehicle;
class TKQBuilding;
struct tBflag;
struct tmrtvola;
}  // namespace world

namespace drawing {

using pictures::TRect;
using pictures::TRegPic;

// Fog states of a preparation.
inline constexpr std::uint8_t fog_visible = 0;
inline constexpr std::uint8_t fog_remembered = 1;
inline constexpr std::uint8_t fog_hidden = 2;

// The depth offset of the see-through drawing passes.
inline constexpr std::int32_t kSeeThroughDepth = 130;

namespace u_objdraw2 {
// The object layer and its OpenGL mirror, made and resized by the object
// layer (drawing/u_objlayer.h); nullptr while there is none.
extern pictures::player layer;
extern pictures::POGLLayer ogllayer;
}  // namespace u_objdraw2

// Module start: no layers.
void objdraw2_start();

// ---- Preparation of one object for this frame ------------------------------------------

void prep_clovek_(world::TKQHuman& human, std::uint8_t fog);
void prep_auto_(world::TKQVehicle& vehicle, std::uint8_t fog);
void prep_budova_(world::TKQBuilding& building, std::uint8_t fog);
void prep_bedny_(world::TKQUnit& crate, std::uint8_t fog);
void prep_flag_(world::tBflag& flag, std::uint8_t fog);
void prep_mrtvola_(world::tmrtvola& corpse, std::uint8_t fog);

// The two registrations swapped; the new current one emptied and returned.
TRegPic* switch_and_clear(TRegPic*& current, TRegPic*& previous);
// `flag` of the new registration: 0 when it equals the old one, else 1 with
// the old one's rectangle as its previous rectangle.
void set_change_flag(TRegPic& now, TRegPic& old);

// ---- Pictures of the simple kinds --------------------------------------------------------

// A crate's pictures (resource boxes, artefacts); none before its landing tick.
void predraw_bedny_(world::TKQUnit& crate);
void predraw_flag_(world::tBflag& flag);
// A corpse or wreck with its blood, sinking into the ground with age.
void predraw_meat_(world::tmrtvola& corpse);
// The blood picture (0 or less: none) and the sinking of a corpse of the age.
struct TMeatAge {
  std::int32_t blood = 0;
  std::int32_t sink = 0;
};
TMeatAge meat_age(std::int32_t stari, std::int32_t litru_krve);

// ---- Screen-presence rectangles round a hex's drawing point ------------------------------

TRect get_dummy_rect_vozidlo(std::int32_t hx, std::int32_t hy);
TRect get_dummy_rect_budova(std::int32_t hx, std::int32_t hy);
TRect get_dummy_rect_mrtvola(std::int32_t hx, std::int32_t hy);
TRect get_dummy_rect_bedny(std::int32_t hx, std::int32_t hy);
// The rectangle (x - left, y - up, x + right, y + down) round the hex's
// drawing point (x, y).
TRect dummy_rect(std::int32_t hx, std::int32_t hy, std::int32_t left, std::int32_t up, std::int32_t right,
                 std::int32_t down);

// ---- Drawing passes ----------------------------------------------------------------------

// First pass: plain, or the see-through look of invis 1..3; nothing for invis 4.
void draw_obj_(pictures::player layer, TRegPic& rp);
// Last pass, invis 0 only: what covers a vis object shows it through.
void draw_obj_v_(pictures::player layer, TRegPic& rp);

// ---- Positions -------------------------------------------------------------------------

// A moving unit's drawing position between the start and end hex of its
// step, at phase faze of nfazi (the start when nfazi is 0).
void interpolate_draw_xy(world::TKQUnit& unit);
// The drawing position and muzzle point of a unit refreshed, at most every
// 15 ticks.
void update_draw_xyz(world::TKQUnit& unit);

}  // namespace drawing
