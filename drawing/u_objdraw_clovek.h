// People and animals on the map (module U_objdraw_clovek): the pictures of
// every living or dying human, of the animals the game models as humans or
// as a vehicle with a rider (the mastodon), and the placeholder figures of
// classes without pictures.
//
// The object preparation (drawing/u_objdraw2.h) calls the pre-draw routine
// of a human's class with the human's fresh registration (`draw_rp`,
// emptied for this frame); the routine adds the pictures and keeps the
// muzzle point current.  `draw_cloveknewcin` sets up the movement step of a
// human that began a new activity; it is game state and runs in the tick
// (simulation/unewcin_clovek.h).
//
// A figure's pictures follow from its class, nation, sex, activity, phase,
// direction, weapon direction and shooting phase (frame tables in
// drawing/u_objdraw_clovek_tables.h): shadow and body at depth 32 (22 and
// 10 lower when shown inside a building), the carried crate, the head at
// the body picture's head point, a ripple in deep water; aiming snaps
// `zbran_smer` to a drawable direction and the muzzle point follows the
// body picture.  A dying figure lies on the hex behind it.  Impossible data
// fails a consistency check; the preparation leaves such a person out.
// Missing attachment points are logged to the graphics-error channel.
#pragma once

#include <cstdint>
#include <string>

#include "simulation/unewcin_clovek.h"

namespace world {
class TKQHuman;
class TKQVehicle;
}  // namespace world

namespace pictures {
class TRegPic;
}

namespace drawing {

using simulation::draw_cloveknewcin;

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

// Placeholder letters: "/", digits and codes 240 and above, 8 pixels
// apart, centred on x when asked; colour is the nation's letter palette.
void predraw_dummy_text_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, bool centre, std::int32_t colour,
                         const std::string& text, std::int32_t depth, std::int32_t base_y);
// The bazooka's back-blast, opposite to the weapon, in shooting phases 5..10.
void kresli_zasleh_bazuky_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t depth,
                           std::int32_t faze_strelby, std::int32_t zbran_smer);

}  // namespace drawing
