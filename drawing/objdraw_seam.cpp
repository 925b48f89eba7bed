/*
 * Takes departed map objects out of the drawing. The public functions differ only in where the two
 * registrations are stored and in how a failed free is treated; retire_pair does the work for
 * them.
 */
#include "drawing/objdraw_seam.h"

#include <exception>
#include <string>

#include "foundation/exception.h"
#include "pictures/regpic.h"
#include "pictures/u_drawutils.h"
#include "pictures/u_rectman.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"

namespace drawing {

namespace {

// Both pictures' screen areas marked for redraw, both freed.  Nothing
// happens while either is missing.
void retire_pair(pictures::TRegPic*& rp, pictures::TRegPic*& old_rp, bool ignore_free_failures) {
  if (rp == nullptr || old_rp == nullptr) return;
  // The areas are read while both pictures still exist, since the loop below frees them.
  const pictures::TRect r = world::joinrects(rp->get_rect(), old_rp->get_rect());
  if (!pictures::is_blankrect(r)) pictures::rectman_addobj(r);
  // Holds the addresses of the caller's own references, so clearing *p clears the field in the
  // object's record.
  for (pictures::TRegPic** p : {&rp, &old_rp}) {
    try {
      pictures::FreeRegPic(*p);
    } catch (const std::exception&) {
      *p = nullptr;
      // The reference is already null here, so even a failed free leaves no pointer to that
      // picture.
      if (!ignore_free_failures) throw;
    }
  }
}

}  // namespace

void obj_draw_jednotka_opustila_mapu(world::TKQUnit* unit) {
  if (unit == nullptr) return;
  try {
    retire_pair(unit->draw_rp, unit->draw_old_rp, false);
  } catch (const std::exception& e) {
    // Puts the procedure's name before the message.
    throw foundation::Exception(std::string("procedure obj_draw_jednotka_opustila_mapu(obj:PKQUnit); ") + e.what());
  }
}

void obj_draw_necojineho_opustilo_mapu(pictures::TRegPic*& rp, pictures::TRegPic*& old_rp) {
  retire_pair(rp, old_rp, false);
}

void obj_draw_bflag_chcipla(world::tBflag& flag) { retire_pair(flag.draw_rp, flag.draw_old_rp, false); }

void obj_draw_mrtvola_chcipla(world::tmrtvola& corpse) { retire_pair(corpse.draw_rp, corpse.draw_old_rp, false); }

// Unlike the others, a failed free is swallowed here and the second picture is still handled.
void obj_draw_prekazka_chcipla(world::tprekazka& object) { retire_pair(object.draw_rp, object.draw_old_rp, true); }

}  // namespace drawing
