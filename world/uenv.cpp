/*
 * Checks, creates and destroys environment objects on the hex map. The check writes the type and
 * size into the creation record and create_enviroment reads them from there, so the same record
 * has to pass through both in that order. DestroyEnvironment wraps the plain destruction with the
 * sight and cost updates its surroundings need.
 */
#include "world/uenv.h"

#include <string>

#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uchecks.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_env.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata.h"
#include "world/ushapes.h"
#include "world/usight.h"
#include "world/uview.h"

namespace world {

namespace {

using Kinds = decltype(tdefenviroments::enviroments);
using Pictures = decltype(tdefenviroment::shapes);

bool refuse(const char* text) {
  errormesg = text;
  return false;
}

}  // namespace

bool can_create_enviroment(tenviromentcreate& cr) {
  if (invalid_hex(cr.x, cr.y)) return refuse("Coordinates out of map!");
  // The range tests stand first so that the table is indexed only with a valid kind. The count is
  // compared with nkoruna, while ncislo is held just to the bounds of the picture array.
  if (!Kinds::in_range(cr.nsada) || !Pictures::in_range(cr.ncislo) ||
      defenviroments.enviroments[cr.nsada].count < cr.nkoruna)
    return refuse("No object of this number!");
  const tdefenviroment& kind = defenviroments.enviroments[cr.nsada];
  if (!kind.defined) return refuse("This set of elements is not defined!");
  cr.ntyp = kind.envtype;
  // A picture without shape points gives size 1, and only then is the single hex tested for
  // another object or a unit.
  cr.nvelikost = shape_points(kind.shapes[cr.ncislo]) == 0 ? 1 : 0;
  if (cr.nvelikost == 1) {
    const thex& h = hexes[cr.y][cr.x];
    if (h.prek != nullptr) return refuse("Cannot create on another enviroment element!");
    if (h.jedn != nullptr) return refuse("Cannot create on a unit!");
  }
  if (nprekazek >= maxprekazek) return refuse("Too many environment objects!");
  errormesg.clear();
  return true;
}

tprekazka* create_enviroment(tenviromentcreate& cr) {
  auto* o = new tprekazka;
  o->xs = cr.x;
  o->ys = cr.y;
  o->sada = cr.nsada;
  const std::string name = Kinds::in_range(cr.nsada) ? defenviroments.enviroments[cr.nsada].name : std::string();
  o->draw_rp = view().new_regpic("prekazka(" + name + ")");
  o->draw_old_rp = view().new_regpic("prekazka(" + name + ")");

  if (cr.ntyp == 1) cr.ntyp = 2;
  if (!Kinds::in_range(o->sada) || !defenviroments.enviroments[o->sada].defined) o->sada = 1;
  // Must follow the kind's fallback, because the count has to be that of the final kind. Picture 9
  // of a kind with 6 pictures becomes 1.
  if (cr.ncislo > defenviroments.enviroments[o->sada].count) cr.ncislo = 1;

  o->cislo_v_sade = cr.ncislo;
  o->cislo = 0;
  o->typ = cr.ntyp;
  o->velikost = cr.nvelikost;
  o->changed = true;
  o->offset = 0;
  o->offset_z = 0;

  view().priprav_obrazky_prekazky(*o);
  try {
    // Placement comes last. If it throws, the object never reaches the caller, so both region
    // pictures and the record are released here before the error travels on.
    simulation::place_env(o);
  } catch (...) {
    view().FreeRegPic(o->draw_rp);
    view().FreeRegPic(o->draw_old_rp);
    delete o;
    throw;
  }
  return o;
}

void destroy_enviroment(tprekazka* object) {
  if (object == nullptr) return;
  // The drawing, sight and map steps all read the object, so the delete has to stay last.
  view().obj_draw_prekazka_chcipla(*object);
  simulation::unreg_see_area(-1, object->xs, object->ys);
  simulation::remove_env(object);
  delete object;
}

void DestroyEnvironment(std::int32_t x, std::int32_t y) {
  if (invalid_hex(x, y)) return;
  tprekazka* o = hexes[y][x].prek;
  if (o == nullptr || !Kinds::in_range(o->sada) || !defenviroments.enviroments[o->sada].destroy) return;
  // The calls before and after the destruction mirror each other, with 0 in front and 1 behind.
  // They must keep the same hex and values to balance.
  simulation::Seeing_HiddenCameras(x, y, 15, 0);
  simulation::Look_units_in_sight(nullptr, x, y, 0, 0);
  destroy_enviroment(o);
  simulation::Look_units_in_sight(nullptr, x, y, 1, 0);
  simulation::Seeing_HiddenCameras(x, y, 15, 1);
  nastav_blokovani_lokalne(x, y, 2);
  nastav_narocnosti_lokalne(x, y, 2);
}

void DestroyEnvironmentsUnderBehemoth(const TKQUnit& unit) {
  const std::int32_t x = unit.xs, y = unit.ys;
  // The unit's own hex is not visited. Ring hexes off the map or without a destructible object
  // drop out in DestroyEnvironment.
  for (std::int32_t r = 1; r <= 2; ++r)
    for_each_ring_hex(x, y, r, [](std::int32_t hx, std::int32_t hy) { DestroyEnvironment(hx, hy); });
}

}  // namespace world
