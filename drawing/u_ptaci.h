// Birds over the map: eagles and small birds that arrive at an edge of the
// map, glide, flap and turn, and leave again, drawn with their shadows on
// the ground.  They draw from their own stream (rand_ptaci) and never touch
// game state.  Up to 50 birds in slots 1..akt_pocet_orlu; the saved game's
// definitions hold how many are wanted and how many of them are small.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "pictures/u_pic2.h"
#include "world/u_map.h"
#include "world/udatstr_types.h"

namespace drawing {

// Activities of a bird; a finished one is negative until the next is drawn.
enum : std::int32_t { orel_prilet = 0, orel_plachti = 1, orel_mava = 2, orel_toci = 3, orel_odletel = 99 };

// A bird: position and height in thousandths of a map pixel.
struct torel {
  std::int32_t x = 0, y = 0, vyska = 0;
  std::int32_t rychlost = 0, zrychleni = 0;  // speed and its change per step
  std::int32_t stoupani = 0;                 // height change per step
  std::int32_t toceni = 0;                   // degrees turned per step
  std::int32_t smer = 0;                     // direction 0..359
  std::int32_t cinnost = 0;                  // activity
  std::int32_t doba = 0;                     // steps left of it
  std::int32_t cilsmer = 0;                  // where a turn ends
  std::uint8_t faze = 0;                     // wing phase 0..23
  std::int32_t sada = 0;                     // 1 eagle, 2 small bird
  std::int32_t typ = 0;                      // 1: a set of 78 pictures or more, else 2
  std::int32_t last_drawing_tick = 0;        // game tick it was last seen
};

inline constexpr std::int32_t kMaxOrlu = 50;
extern world::parray<torel, 1, kMaxOrlu> orli;
extern std::int32_t akt_pocet_orlu;
extern std::int32_t eagles_requested;
extern std::int32_t small_bird_probability;  // percent
extern world::TRect ptaci_rect;              // map pixels
// 1000 sin(j + 30°) and that times the view's foreshortening cos(j + 30°).
extern std::array<std::int32_t, 360> siny, cosiny;
// The picture sets (shadows apart) and palettes of eagles (1) and small birds (2).
extern world::parray<pictures::TPicSet*, 1, 2> pg_orel, pg_orel_stin;
extern world::parray<pictures::tpal*, 1, 2> pp_orel;

// Engine start: tables and pictures, no birds.  Close: cleared, pictures freed.
void ptaci_init();
void ptaci_close();
// No birds, none requested, small birds at 50 %.
void ptaci_clear();
void ptaci_set_rect(const world::TRect& rect);
// More than 50 birds is an internal error.
void ptaci_set_param(std::int32_t eagles, std::int32_t probability);
void ptaci_get_param(std::int32_t& eagles, std::int32_t& probability);

// One game tick: missing birds arrive, then every bird takes a step.
void ptaci_tick();
// Bird n arrives at a random edge of the area, heading inward.
void prilet_s_orlem(std::int32_t n);
// Bird n's step: a new activity when the last ended, the activity, motion.
void zpracuj_orla(std::int32_t n);
// The picture of a bird in its state; 0 for none.
std::int32_t orel_picture(const torel& o);
// Every bird over the area, seen or seen within 30 ticks, with its shadow.
void ptaci_draw();

}  // namespace drawing
