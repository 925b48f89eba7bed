/*
 * Drives the world layers through a frame, a game tick and the life of a map. draw_prepare
 * compares the view with the position and size kept from the last frame, marks what must be drawn
 * again, then prepares the ground, the objects and the overlay in that order. draw_init resets the
 * kept state, so the comparison starts anew. Requests made between frames wait in
 * draw_full_repaint until the next draw_prepare.
 */
#include "drawing/u_draw.h"

#include <algorithm>
#include <cstdlib>

#include "drawing/u_draw_tables.h"
#include "drawing/u_ground.h"
#include "drawing/u_minimap.h"
#include "drawing/u_objdraw_auto.h"
#include "drawing/u_objlayer.h"
#include "drawing/u_overlay.h"
#include "drawing/u_sectors.h"
#include "drawing/u_vybuch.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "pictures/u_animlist.h"
#include "pictures/u_chlist.h"
#include "pictures/u_rectman.h"
#include "pictures/ugr.h"
#include "world/u_fogobj.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"

namespace drawing {

namespace u_draw {
std::int32_t last_x = 0, last_y = 0;
std::int32_t last_dx = 0, last_dy = 0;
std::int32_t last_time_tick = -1;
bool draw_full_repaint = false;
bool KQOGLMainDraw = false;
pictures::TEngineOptions OldEngineOptions;
std::int32_t animsel_steps = 0;
std::int32_t newticks = 0;
}  // namespace u_draw

using namespace u_draw;
using pictures::EngineOptions;

namespace {

// The drawn size follows the view size at zoom 1.
void compute_drawn_size() {
  world::mvr.zoom = 1;
  world::mvr.idx = std::uint16_t(world::mvr.dx * world::mvr.zoom);
  world::mvr.idy = std::uint16_t(world::mvr.dy * world::mvr.zoom);
}

// Turns the clock's advance since the last frame into steps: from 100 to 103 gives 3, from 100 to
// 500 gives the cap of 100. The other 300 are dropped, because the new time is stored either way.
// A clock that stood still or went back gives 0.
void selection_catch_up() {
  const std::int32_t now = world::time_tick;
  animsel_steps = 0;
  if (last_time_tick != -1 && now > last_time_tick) animsel_steps = std::min(now - last_time_tick, kMaxSelectionSteps);
  last_time_tick = now;
}

}  // namespace

// Works in whole numbers: for idx 1000 a move of 800 gives 4000 >= 4000 and is whole, while 799
// gives 3995 and scrolls. The 64-bit values keep the products from overflowing.
TFrameKind frame_kind(std::int32_t sx, std::int32_t sy, std::int32_t idx, std::int32_t idy) {
  const std::int64_t ax = std::llabs(sx), ay = std::llabs(sy);
  if (ax + ay == 0) return TFrameKind::patch;
  if (5 * ax >= 4 * std::int64_t(idx) || 5 * ay >= 4 * std::int64_t(idy)) return TFrameKind::whole;
  return TFrameKind::scroll;
}

// ---- Per frame and per tick ----

void draw_prepare(bool paused) {
  if (!paused && !world::stop_action) ++pictures::DrawTick;
  selection_catch_up();
  compute_drawn_size();
  if (!(EngineOptions == OldEngineOptions)) {
    draw_full_repaint = true;
    OldEngineOptions = EngineOptions;
  }
  world::EngineOptions.Subtitles = EngineOptions.Subtitles;

  world::NormalizeMvrXY();
  pictures::rectman_newframe();
  const TRect view = world::mvr2rect();
  const std::int32_t idx = world::mvr.idx, idy = world::mvr.idy;
  // draw_init leaves the last size at 0, so the first frame of a non-empty view also comes here
  // and the layers are resized before they are prepared.
  if (idx != last_dx || idy != last_dy) {
    pictures::rectman_fulldraw(view);
    ground_resize();
    objdraw_resize(idx, idy);
    anim_resize();
  }

  // Last minus current: a view gone from x 100 to 110 gives -10.
  pictures::draw_scroll_x = last_x - world::mvr.x;
  pictures::draw_scroll_y = last_y - world::mvr.y;
  pictures::draw_scroll = false;
  switch (frame_kind(pictures::draw_scroll_x, pictures::draw_scroll_y, idx, idy)) {
    case TFrameKind::patch: break;
    case TFrameKind::whole: pictures::rectman_fulldraw(view); break;
    case TFrameKind::scroll:
      pictures::rectman_scroll(pictures::draw_scroll_x, pictures::draw_scroll_y);
      pictures::draw_scroll = true;
      break;
  }

  pictures::chlist_newpage();
  // An option change noticed above is served in this same frame; clearing the flag limits the
  // repaint to one frame.
  if (draw_full_repaint) {
    pictures::rectman_addground(view);
    draw_full_repaint = false;
  }
  anim_undo();
  pictures::animlist_mvr();
  ground_prepare();
  objdraw_prepare();
  for (std::int32_t i = 0; i < animsel_steps; ++i) animsel_tick();
  // The overlay gets the object layer, the same one get_final_layer returns, so its drawing ends
  // up in the finished picture.
  anim_prepare(get_it_obj());

  KQOGLMainDraw = true;
  if (pictures::draw_scroll) pictures::chlist_scroll(pictures::draw_scroll_x, pictures::draw_scroll_y);
  last_x = world::mvr.x;
  last_y = world::mvr.y;
  last_dx = idx;
  last_dy = idy;
  draw_minimap32(u_minimap::MinimapForceDraw);
}

void draw_newtick() {
  ++newticks;
  anim_tick();
}

void draw_repaint() { draw_full_repaint = true; }

// ---- Engine draw options ----

void draw_save_engineoptions() {
  if (!foundation::GameOpt) return;
  foundation::TRegTree& opt = *foundation::GameOpt;
  opt.WriteBool("EO_GroundAnimations", true);
  opt.WriteBool("EO_WaterAnimations", true);
  opt.WriteBool("EO_Shadows", true);
  opt.WriteBool("EO_Birds", EngineOptions.Birds);
  opt.WriteBool("EO_Flyes", EngineOptions.Flyes);
  opt.WriteBool("EO_ColdMeats", EngineOptions.ColdMeats);
  opt.WriteBool("EO_Subtitles", EngineOptions.Subtitles);
}

void draw_load_engineoptions() {
  EngineOptions.GroundAnimations = true;
  EngineOptions.WaterAnimations = true;
  EngineOptions.Shadows = true;
  // Without an options tree these four keep their current values; the settings outside this block
  // are fixed either way.
  if (foundation::GameOpt) {
    const foundation::TRegTree& opt = *foundation::GameOpt;
    EngineOptions.Birds = opt.ReadBool("EO_Birds", true);
    EngineOptions.Flyes = opt.ReadBool("EO_Flyes", true);
    EngineOptions.ColdMeats = opt.ReadBool("EO_ColdMeats", true);
    EngineOptions.Subtitles = opt.ReadBool("EO_Subtitles", true);
  }
  EngineOptions.FluentAnim = true;
  world::EngineOptions.Subtitles = EngineOptions.Subtitles;
  pictures::graphics_low_mode = false;
}

// ---- Life cycle ----

void draw_init() {
  draw_close();  // an engine set up again starts from fresh layers
  pictures::DrawTick = 0;
  last_x = last_y = last_dx = last_dy = 0;
  // Taken as already seen, so the first frame does not mistake the present options for a change.
  OldEngineOptions = EngineOptions;
  draw_full_repaint = false;
  KQOGLMainDraw = false;
  animsel_steps = 0;
  newticks = 0;
  // Must precede the two list set-ups below, which take idx and idy.
  compute_drawn_size();
  pictures::chlist_init(world::mvr.idx, world::mvr.idy);
  pictures::animlist_init(world::mvr.idx, world::mvr.idy);
  simulation::fogobj_init();
  ground_init();
  objdraw_init();
  objdraw_auto_start();
  anim_init();
  vybuch_init();
  fog_trans_table_gen();
  color2gray_table_gen();
  table_gen();
  last_time_tick = -1;
}

void draw_close() {
  ground_close();
  objdraw_close();
  anim_close();
}

pictures::player get_final_layer() { return get_it_obj(); }
pictures::POGLLayer get_final_layer_OGL() { return get_it_obj_OGL(); }

void draw_initbefore() {
  ground_initbefore();
  anim_initbefore();
  vybuch_clear();
}

void draw_initmap() {
  ground_initmap();
  anim_initmap();
  draw_full_repaint = true;
  // Time passed since the previous map's last frame must not turn into selection steps.
  last_time_tick = -1;
}

void draw_closemap() {
  ground_closemap();
  sectors_close();
  vybuch_clear();
}

}  // namespace drawing
