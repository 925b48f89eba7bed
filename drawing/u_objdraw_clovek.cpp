#include "drawing/u_objdraw_clovek.h"

#include "pictures/u_drawutils.h"
#include "world/udatstr_units.h"

namespace drawing {

void predraw_clovek_(world::TKQHuman& /*human*/) {}
void predraw_dummy_clovek_(world::TKQHuman& /*human*/) {}
void predraw_critter_(world::TKQHuman& /*human*/) {}
void predraw_tiger_(world::TKQHuman& /*human*/) {}
void predraw_phororhacos_(world::TKQHuman& /*human*/) {}
void predraw_zaba_(world::TKQHuman& /*human*/) {}
void predraw_ryba_(world::TKQHuman& /*human*/) {}
void predraw_prakun_(world::TKQHuman& /*human*/) {}
void predraw_zvire_mastodont_(world::TKQVehicle& /*vehicle*/) {}

void draw_cloveknewcin(world::TKQHuman& human) {
  if (!human.novacinnost) return;
  human.novacinnost = false;
  if (!world::valid_hex(human.xs, human.ys)) return;
  pictures::hex_coordinates(human.xs, human.ys, human.b_x, human.b_y);
  human.e_x = human.b_x;
  human.e_y = human.b_y;
}

}  // namespace drawing
