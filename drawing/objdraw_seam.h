// World-drawing services that unit destruction, environment objects,
// corpses and battle flags call.
//
// The drawing retires the registrations (draw_rp, draw_old_rp) of an object
// that leaves the map: the screen areas of both become a dirty object
// rectangle, both are freed and both references cleared; nothing happens
// while either is missing.
#pragma once

#include "drawing/u_fleky.h"
#include "drawing/units_drawing.h"

namespace pictures {
class TRegPic;
}
namespace world {
class TKQUnit;
struct tBflag;
struct tmrtvola;
struct tprekazka;
}  // namespace world

namespace drawing {

// A unit that left the map: its drawing pictures freed, its screen area
// marked for redraw.
void obj_draw_jednotka_opustila_mapu(world::TKQUnit* unit);
// A removed ground patch or fog copy: its two pictures retired.
void obj_draw_necojineho_opustilo_mapu(pictures::TRegPic*& rp, pictures::TRegPic*& old_rp);
// A removed battle flag, corpse or environment object.
void obj_draw_bflag_chcipla(world::tBflag& flag);
void obj_draw_mrtvola_chcipla(world::tmrtvola& corpse);
void obj_draw_prekazka_chcipla(world::tprekazka& object);

}  // namespace drawing
