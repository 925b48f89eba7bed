/*
 * Rebuilds the picture registration of one map object on each call. `prep_prekazka_` clears a
 * registration, sets its flags, lets `predraw_prekazka_` add pictures if the object's rectangle
 * touches the view, and finally passes the new and old registrations to `set_change_flag`.
 * `predraw_prekazka_` writes through `object.draw_rp`, so that pointer must be set before it is
 * called.
 */
#include "drawing/u_objdraw_prek.h"

#include <string>

#include "foundation/exception.h"
#include "pictures/u_drawutils.h"
#include "pictures/ugr.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"

namespace drawing {

namespace {

constexpr const char* kModule = "U_objdraw_prek";

void check(bool ok, const std::string& text, int line) {
  if (!ok && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + kModule + ", line " + std::to_string(line) + ")");
}

}  // namespace

TRect get_dummy_rect_prekazka(std::int32_t hx, std::int32_t hy) { return dummy_rect(hx, hy, 300, 500, 300, 300); }

void prep_prekazka_(world::tprekazka& object, std::uint8_t fog) {
  if (object.draw_rp == nullptr || object.draw_old_rp == nullptr) return;
  TRegPic& rp = *switch_and_clear(object.draw_rp, object.draw_old_rp);
  rp.fog = fog;
  rp.vis = false;
  rp.invis = 0;
  rp.watermode = false;
  rp.ignore_alpha = false;
  if (pictures::rect_over_mvr(get_dummy_rect_prekazka(object.xs, object.ys))) predraw_prekazka_(object);
  // Runs even when nothing was added, so an object outside the view is compared with an empty
  // registration.
  set_change_flag(*object.draw_rp, *object.draw_old_rp);
}

void predraw_prekazka_(world::tprekazka& object) {
  const std::int32_t set = object.sada;
  const std::int32_t number = object.cislo_v_sade;
  // Set and number both count from 1 and index the arrays below, so they are tested first. With
  // assertions off the object simply gets no picture.
  if (set < 1 || set > world::maxenviroments || number < 1 || number > world::maxenvpictures) {
    check(false, "prekazka mimo sady " + std::to_string(set) + "/" + std::to_string(number), __LINE__);
    return;
  }
  const world::tdefenviroment& def = world::defenviroments.enviroments[set];
  std::int32_t x = 0, y = 0;
  pictures::hex_coordinates(object.xs, object.ys, x, y);
  x += def.off_xy[number].x;
  y += def.off_xy[number].y;
  // Each object owns a block of anim_count pictures and the first one is used: number 3 with
  // anim_count 4 gives picture 9.
  const std::int32_t picture = (number - 1) * def.anim_count + 1;
  const pictures::TPicSet* sprites = pictures::pg_prostredi[set];
  const pictures::TPicSet* shadows = pictures::pg_prostredi_stin[set];
  const std::uint8_t kind = def.envtype;
  if (kind != world::envtype_single_tree && kind != world::envtype_boulder &&
      kind != world::envtype_boulder_shadow) {
    check(false, "neznamy typ prekazky " + std::to_string(kind), __LINE__);
    return;
  }
  check(sprites != nullptr && sprites->GetPics_count() >= number,
        "malo obrazku prekazky v sade " + std::to_string(set), __LINE__);
  TRegPic& rp = *object.draw_rp;
  // A shadowed boulder whose set has no shadow pictures is still drawn, just without its shadow.
  const bool shadow = kind == world::envtype_single_tree || (kind == world::envtype_boulder_shadow && shadows != nullptr);
  // The shadow uses the same position and picture number as the object, so both picture sets must
  // be numbered alike.
  if (shadow) rp.add_(x, y, 82, shadows, picture, nullptr);
  rp.add_(x, y, 32, sprites, picture, pictures::pp_prostredi[set]);
}

}  // namespace drawing
