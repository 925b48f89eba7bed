// People and animals on the map (module U_objdraw_clovek): the pictures of
// every living or dying human, of the animals the game models as humans or
// as a vehicle with a rider (the mastodon), and the placeholder figures of
// classes without pictures.
//
// The object preparation (drawing/u_objdraw2.h) calls the pre-draw routine
// of a human's class with the human's fresh registration (`draw_rp`,
// emptied for this frame); the routine adds the pictures and keeps the
// muzzle point current.  `draw_cloveknewcin` sets up the movement step of a
// human that began a new activity.
//
// The people's pictures are not composed yet: the pre-draw routines add
// nothing, and a new activity's step stands on the human's hex.
#pragma once

namespace world {
class TKQHuman;
class TKQVehicle;
}  // namespace world

namespace drawing {

void predraw_clovek_(world::TKQHuman& human);
void predraw_dummy_clovek_(world::TKQHuman& human);  // a class without pictures
void predraw_critter_(world::TKQHuman& human);       // class 13
void predraw_tiger_(world::TKQHuman& human);         // 14
void predraw_phororhacos_(world::TKQHuman& human);   // 18
void predraw_zaba_(world::TKQHuman& human);          // 19
void predraw_ryba_(world::TKQHuman& human);          // 20
void predraw_prakun_(world::TKQHuman& human);        // 21
// The mastodon: a vehicle of type 3 drawn as an animal with its rider.
void predraw_zvire_mastodont_(world::TKQVehicle& vehicle);

// The movement step of a new activity (b_* to e_*), `novacinnost` cleared.
void draw_cloveknewcin(world::TKQHuman& human);

}  // namespace drawing
