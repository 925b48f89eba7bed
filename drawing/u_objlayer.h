// The object layer (module U_objlayer): the final 16-bit picture of the map
// view.
//
// Each frame objdraw_prepare gathers every map object that can be seen,
// lets the object preparation (drawing/u_objdraw2.h) bring its composite
// picture up to date, registers the pictures that touch the view and
// repaints only the dirty rectangles of the rectangle manager
// (pictures/u_rectman.h): first the ground with the fog applied, then every
// registered picture that overlaps the rectangle.  An unchanged picture adds
// no dirty rectangle; a changed one adds its rectangle joined with where it
// was, so an identical second frame repaints nothing.
//
// Registration order.  Units come first and are kept in depth order: by the
// bottom edge of their screen rectangle, lowest first.  The order among
// units of one bottom edge is that of inserting each new record by walking
// the array from the front and exchanging it with the first record it lies
// below, the displaced record carried on the same way.  Every insertion
// thus moves the first record of each lower bottom edge to the end of its
// run.  objlayer_depth_order computes that order in O(n log n) (see the
// source); the literal walk is kept as the reference in the tests.  Then,
// unsorted and in this order: ground patches, environment objects, crates,
// corpses, battle flags and the remembered buildings and crates under fog.
//
// Record kinds (`typ`): 1 units, crates and fog copies, 2 environment
// objects, 3 corpses, 4 battle flags, 5 ground patches.  Drawing a rectangle
// goes in three passes over the records in array order: the plain records,
// then the `visible` ones (pictures shown through what covers them), then
// the `visible` ones again with the see-through pass.  For a repaint the
// records are listed by the 64 x 64 cells of the view they touch, so that
// each rectangle visits only the records near it, still in array order.
//
// Fog states handed to the preparation: 0 plain, 1 a remembered copy under
// fog, 2 hidden under fog.  With the fog switched off by the mission script
// (`druh_fogu` non-zero) everything is plain.
//
// The layer "obj" has a depth plane and is as large as the view; its
// OpenGL mirror (the 32-bit copy that the game window uploads) is made only
// while an OpenGL context is current.  Inconsistent world data raises an
// assertion naming this module.  Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pictures/u_layer.h"
#include "pictures/u_rp.h"

namespace world {
class TKQUnit;
}

namespace drawing {

// Record kinds.
inline constexpr std::int32_t regobj_unit = 1;
inline constexpr std::int32_t regobj_environment = 2;
inline constexpr std::int32_t regobj_corpse = 3;
inline constexpr std::int32_t regobj_flag = 4;
inline constexpr std::int32_t regobj_patch = 5;

// One picture registered for this frame.
struct TRegObj {
  bool static_ = false;   // the picture did not change
  bool visible = false;   // the picture's vis mark
  std::int32_t typ = 0;   // record kind
  std::int32_t y = 0;     // minus the bottom edge of the picture's screen rectangle
  pictures::TRegPic* rp = nullptr;
  pictures::TRect rect;   // the picture's screen rectangle (map coordinates)
};

namespace u_objlayer {
extern std::vector<TRegObj> reg_obj2;  // grows by 1000 records
extern std::int32_t nregobj2;          // records used this frame
extern bool reg_obj_sort;              // records inserted in depth order
}  // namespace u_objlayer

// ---- Life cycle ------------------------------------------------------------------------

// The layer "obj" of the view's size with depth 0, and its mirror, when missing.
void objdraw_init();
void objdraw_close();
// "obj" made again at the new size (depth 0), the animation list and the mirror too.
void objdraw_resize(std::int32_t dx, std::int32_t dy);
// Once a frame: every object registered, the dirty rectangles repainted.
void objdraw_prepare();

pictures::player get_it_obj();
pictures::POGLLayer get_it_obj_OGL();

// The fog state of a building: 0 when the watched side sees it or the fog
// is off, else 2.
std::uint8_t jakej_je_fog_pro_budovu(const world::TKQUnit& building);

// ---- Registration and drawing -----------------------------------------------------------

// One picture with its kind, when its rectangle touches the view; a changed
// picture makes its rectangle dirty.
void obj_draw2_reg_rp(pictures::TRegPic* rp, std::int32_t typ);
// Ends the depth-ordered part of the registration.
void objdraw_end_sorted();
// The records put into the order of the exchange walk (see above); the
// records are given in registration order.
void objlayer_depth_order(std::span<TRegObj> records);
// The records that overlap a rectangle (map coordinates) drawn into the
// layer, which is clipped to it.
void obj_draw2(const pictures::TRect& rect);
// The dirty rectangles repainted: fog-changed sectors, a pending scroll,
// then ground and objects of each rectangle.
void objdraw_repaint();

}  // namespace drawing
