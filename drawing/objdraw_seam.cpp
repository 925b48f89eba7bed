#include "drawing/objdraw_seam.h"

#include "pictures/regpic.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"

namespace drawing {

SeamProbe objdraw_seam_probe = nullptr;

namespace {
void probe(const char* operation, const void* subject) {
  if (objdraw_seam_probe) objdraw_seam_probe(operation, subject);
}

template <typename T>
void retire(T& object) {
  pictures::FreeRegPic(object.draw_rp);
  pictures::FreeRegPic(object.draw_old_rp);
}
}  // namespace

void obj_draw_jednotka_opustila_mapu(world::TKQUnit* unit) {
  probe("obj_draw_jednotka_opustila_mapu", unit);
  if (unit != nullptr) retire(*unit);
}

void obj_draw_bflag_chcipla(world::tBflag& flag) {
  probe("obj_draw_bflag_chcipla", &flag);
  retire(flag);
}

void obj_draw_mrtvola_chcipla(world::tmrtvola& corpse) {
  probe("obj_draw_mrtvola_chcipla", &corpse);
  retire(corpse);
}

void obj_draw_prekazka_chcipla(world::tprekazka& object) {
  probe("obj_draw_prekazka_chcipla", &object);
  retire(object);
}

void fleky_clear() { probe("fleky_clear", nullptr); }

// No face list exists before the drawing makes them.
void DestroyFaceList(TFaceList*& list) {
  probe("DestroyFaceList", list);
  list = nullptr;
}

// No beam pictures exist before the drawing makes them.
void DrawDoubleLaser_UpDate(world::TKQUnit* low, world::TKQUnit* /*high*/) {
  probe("DrawDoubleLaser_UpDate", low);
}

void DrawDoubleLaser_Delete(world::TKQUnit* low, world::TKQUnit* /*high*/) {
  probe("DrawDoubleLaser_Delete", low);
}

}  // namespace drawing
