// The draw driver and the engine draw options (module U_Draw).
//
// Once per drawn frame the game screen sets the animation clock
// (world::time_tick, 30 ms units) and calls draw_prepare, which turns the
// state of the map into the picture of the map view.  It decides how much
// of the view is drawn again:
//
//   resize       the drawn size changed (and the first frame): whole view
//   large move   5 |sx| >= 4 idx or 5 |sy| >= 4 idy, a move of 80 % of the
//                view or more along either axis: whole view
//   small move   the layers scroll by (sx, sy), the strips uncovered are
//                drawn (sx = last x - x, sy = last y - y)
//   no move      only the dirty rectangles of the frame
//   repaint      draw_repaint or a changed engine option: the ground of
//                the whole view
//
// and then lets the ground layer repaint its dirty rectangles, the object
// layer paste the ground and draw the objects, and the overlay draw on top.
// Once per game tick draw_newtick advances the drawing's own state.
//
// The engine draw options (pictures::EngineOptions) live in the options
// tree of the profile (foundation::GameOpt) under "EO_" keys:
//
//   EO_GroundAnimations, EO_WaterAnimations, EO_Shadows   always written yes,
//                                                         always read on
//   EO_Birds, EO_Flyes, EO_ColdMeats, EO_Subtitles        yes/no, default yes
//
// GroundFastScroll and FluentAnim have no key; FluentAnim is on after a
// load.  A change of any of the nine switches repaints the view once.
//
// `DrawTick` (pictures/u_drawdat.h) counts the frames prepared while the
// game ran (neither paused nor held by stop_action); the shot flashes,
// weapons and wheels animate by it.  The selection marks follow time_tick
// and so move during a pause.  Main thread only.
#pragma once

#include <cstdint>

#include "pictures/u_drawdat.h"
#include "pictures/u_layer.h"
#include "world/u_map.h"

namespace drawing {

using world::TRect;

// How a frame brings the view up to date after a move of (sx, sy).
enum class TFrameKind : std::uint8_t {
  patch,   // no move: the dirty rectangles only
  scroll,  // the layers scroll
  whole,   // the whole view is drawn
};
// The move's kind for a drawn size of idx x idy.
TFrameKind frame_kind(std::int32_t sx, std::int32_t sy, std::int32_t idx, std::int32_t idy);

inline constexpr std::int32_t kMaxSelectionSteps = 100;  // catch-up steps a frame

namespace u_draw {
extern std::int32_t last_x, last_y;    // view position of the last prepared frame
extern std::int32_t last_dx, last_dy;  // drawn size then
extern std::int32_t last_time_tick;    // time_tick at the last frame; -1 none yet
extern bool draw_full_repaint;         // the ground of the whole view at the next frame
extern bool KQOGLMainDraw;             // a frame is ready for the game window's upload
extern pictures::TEngineOptions OldEngineOptions;
// Selection-animation steps due in the last frame (elapsed 30 ms units,
// at most 100); the overlay runs them.
extern std::int32_t animsel_steps;
// Game ticks the drawing advanced by since draw_init.
extern std::int32_t newticks;
}  // namespace u_draw

// ---- Per frame and per tick ----

// One frame of the map view; `paused` is the player's pause.
void draw_prepare(bool paused);
// The drawing's step of a game tick.
void draw_newtick();
// The ground of the whole view is drawn at the next frame.
void draw_repaint();
// The finished picture of the map view (the object layer) and its OpenGL
// mirror; nullptr before draw_init.
pictures::player get_final_layer();
pictures::POGLLayer get_final_layer_OGL();

// ---- Engine draw options ----

void draw_save_engineoptions();
void draw_load_engineoptions();

// ---- Life cycle ----

// Engine set-up: frame state, change and animation lists sized to the
// view, remembered fog objects forgotten, colour tables generated.
void draw_init();
void draw_close();
// Before a map loads: the effects of the last one cleared.
void draw_initbefore();
// Mission start: the layers prepared for the map, the whole view repainted.
void draw_initmap();
// Mission end: the map's drawing data and its sector grid freed.
void draw_closemap();

}  // namespace drawing
