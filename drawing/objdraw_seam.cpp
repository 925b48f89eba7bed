#include "drawing/objdraw_seam.h"

#include "pictures/regpic.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"

namespace drawing {

namespace {
template <typename T>
void retire(T& object) {
  pictures::FreeRegPic(object.draw_rp);
  pictures::FreeRegPic(object.draw_old_rp);
}
}  // namespace

void obj_draw_jednotka_opustila_mapu(world::TKQUnit* unit) {
  if (unit != nullptr) retire(*unit);
}

void obj_draw_bflag_chcipla(world::tBflag& flag) {
  retire(flag);
}

void obj_draw_mrtvola_chcipla(world::tmrtvola& corpse) {
  retire(corpse);
}

void obj_draw_prekazka_chcipla(world::tprekazka& object) {
  retire(object);
}

void fleky_clear() {}

// No face list exists before the drawing makes them.
void DestroyFaceList(TFaceList*& list) {
  list = nullptr;
}

// No beam pictures exist before the drawing makes them.
void DrawDoubleLaser_UpDate(world::TKQUnit* /*low*/, world::TKQUnit* /*high*/) {}

void DrawDoubleLaser_Delete(world::TKQUnit* /*low*/, world::TKQUnit* /*high*/) {}

}  // namespace drawing
