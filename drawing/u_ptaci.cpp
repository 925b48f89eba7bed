/*
 * Flies birds over the map and adds each visible one with its shadow to the overlay. Positions and
 * heights are kept in thousandths of a pixel, x and y being the ground point under the bird.
 * ptaci_tick fills missing places through prilet_s_orlem and runs zpracuj_orla on each bird, which
 * picks a new activity when the last has ended, advances it and then moves the bird. The direction
 * tables from ptaci_init and the area from ptaci_set_rect must be there before the first tick. The
 * cinnost value links flight and drawing, since orel_picture chooses the picture by it.
 */
#include "drawing/u_ptaci.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "drawing/u_overlay.h"
#include "drawing/u_sectors.h"
#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "simulation/gameengine.h"
#include "world/udatstr_globals.h"

namespace drawing {

world::parray<torel, 1, kMaxOrlu> orli;
std::int32_t akt_pocet_orlu = 0;
std::int32_t eagles_requested = 0;
std::int32_t small_bird_probability = 50;
world::TRect ptaci_rect;
std::array<std::int32_t, 360> siny{}, cosiny{};
world::parray<pictures::TPicSet*, 1, 2> pg_orel, pg_orel_stin;
world::parray<pictures::tpal*, 1, 2> pp_orel;

namespace {

constexpr const char* kModule = "U_ptaci";
constexpr double kPi = 3.14159265358979323846;
constexpr double kViewTilt = 0.84648468721724984487;  // radians
constexpr std::int32_t kMinHeight = 100000, kMaxHeight = 200000;
constexpr std::int32_t kMinSpeed = 2000, kMaxSpeed = 3500;

using foundation::rand_ptaci;

// The activity a draw asks for.
std::int32_t activity_of(std::int32_t g, std::int32_t typ) {
  // Out of 150 values, typ 1 gives 50 each to gliding, flapping and turning; the other typ gives
  // them 10, 110 and 30.
  const std::int32_t glide = typ == 1 ? 50 : 10, flap = typ == 1 ? 100 : 120;
  return g < glide ? orel_plachti : g < flap ? orel_mava : orel_toci;
}

void new_activity(torel& o) {
  std::int32_t a;
  // Gliding and turning both lose height, so at the lowest height the draw is repeated until it
  // gives flapping.
  do a = activity_of(rand_ptaci(150), o.typ);
  while ((a == orel_plachti || a == orel_toci) && o.vyska <= kMinHeight);
  o.cinnost = a;
  switch (a) {
    case orel_plachti:
      o.doba = 30 + rand_ptaci(30);
      o.stoupani = -(50 + rand_ptaci(50));
      o.zrychleni = -20;
      break;
    case orel_mava:
      // Whole cycles of 24 steps, so faze is back at 0 when the flapping ends.
      o.doba = 24 * (1 + rand_ptaci(3));
      o.faze = 0;
      o.stoupani = 100 + rand_ptaci(400);
      o.zrychleni = 30;
      break;
    default: {
      // The smaller of two draws favours short turns. The turn is a multiple of 60 degrees and the
      // step 2, 3 or 4, which all divide 60, so smer meets cilsmer exactly; a step such as 7 could
      // jump over it. With k 6 the target equals the start and the bird makes a full circle.
      const std::int32_t k1 = 1 + rand_ptaci(6), k2 = 1 + rand_ptaci(6), k = std::min(k1, k2);
      if (rand_ptaci(2) == 0) {
        o.toceni = -(2 + rand_ptaci(3));
        o.cilsmer = (o.smer - 60 * k + 360) % 360;
      } else {
        o.cilsmer = (o.smer + 60 * k) % 360;
        o.toceni = 2 + rand_ptaci(3);
      }
      o.stoupani = -(200 + rand_ptaci(200));
      o.zrychleni = -10;
    }
  }
}

void activity_step(torel& o) {
  switch (o.cinnost) {
    case orel_plachti:
      // The negative value makes zpracuj_orla pick a new activity on the next tick, while
      // orel_picture takes the absolute value and still finds the picture.
      if (--o.doba <= 0) o.cinnost = -orel_plachti;
      break;
    case orel_mava:
      o.faze = std::uint8_t((o.faze + 1) % 24);
      if (--o.doba <= 0) o.cinnost = -orel_mava;
      break;
    case orel_toci:
      o.smer = (o.smer + o.toceni + 360) % 360;
      if (o.smer == o.cilsmer) o.cinnost = -orel_toci;
      break;
    default: break;
  }
}

void motion(torel& o) {
  o.vyska = std::clamp(o.vyska + o.stoupani, kMinHeight, kMaxHeight);
  o.rychlost = std::clamp(o.rychlost + o.zrychleni, kMinSpeed, kMaxSpeed);
  // With smer 60 and speed 2000, siny is 1000 and x grows by 2000, two pixels to the right.
  o.x += siny[std::size_t(o.smer)] * o.rychlost / 1000;
  o.y -= cosiny[std::size_t(o.smer)] * o.rychlost / 1000;
  const world::TRect& r = ptaci_rect;
  const std::int32_t px = o.x / 1000, py = o.y / 1000;
  if (px < r.Left - 56 || px >= r.Right + 56 || py < r.Top - 96 || py >= r.Bottom + 384) o.cinnost = orel_odletel;
}

std::int32_t pictures_of(const pictures::TPicSet* set) {
  return set != nullptr && set->ready ? set->GetPics_count() : 0;
}

void load_set(std::int32_t v) {
  const std::string name = "enviroment\\ptak" + std::to_string(v);
  pictures::nacti_gmx(name, pg_orel[v], pp_orel[v]);
  pictures::nacti_gms(name, pg_orel_stin[v], false);
  pictures::registry_palette(pp_orel[v], 0, 0, "eagle", v);
}

}  // namespace

// ---- Life cycle ----

void ptaci_init() {
  for (std::int32_t j = 0; j < 360; ++j) {
    // smer 0 points 30 degrees right of straight up and 60 straight right. The tilt flattens the y
    // table, so smer 0 gives 500 and 649.
    const double a = (j + 30) * kPi / 180;
    siny[std::size_t(j)] = std::int32_t(std::lround(1000 * std::sin(a)));
    cosiny[std::size_t(j)] = std::int32_t(std::lround(1000 * std::sin(kViewTilt) * std::cos(a)));
  }
  ptaci_clear();
  ptaci_rect = {};
  for (std::int32_t v = 1; v <= 2; ++v) load_set(v);
}

void ptaci_close() {
  ptaci_clear();
  for (std::int32_t v = 1; v <= 2; ++v) {
    pictures::FreeTPicSet(pg_orel[v]);
    pictures::FreeTPicSet(pg_orel_stin[v]);
    pictures::TPICSET__unload_palfile(pp_orel[v]);
  }
}

void ptaci_clear() {
  for (torel& o : orli) o = torel{};
  akt_pocet_orlu = 0;
  eagles_requested = 0;
  small_bird_probability = 50;
}

void ptaci_set_rect(const world::TRect& rect) { ptaci_rect = rect; }

void ptaci_set_param(std::int32_t eagles, std::int32_t probability) {
  ZARN_ASSERT(eagles >= 0 && eagles <= kMaxOrlu, kModule);
  eagles_requested = std::clamp(eagles, 0, kMaxOrlu);
  small_bird_probability = probability;
}

void ptaci_get_param(std::int32_t& eagles, std::int32_t& probability) {
  eagles = eagles_requested;
  probability = small_bird_probability;
}

// ---- Flight ----

void ptaci_tick() {
  if (akt_pocet_orlu < eagles_requested) {
    for (std::int32_t n = akt_pocet_orlu + 1; n <= eagles_requested; ++n) prilet_s_orlem(n);
    akt_pocet_orlu = eagles_requested;
  }
  for (std::int32_t n = 1; n <= akt_pocet_orlu; ++n) zpracuj_orla(n);
}

void prilet_s_orlem(std::int32_t n) {
  torel& o = orli[n];
  o = torel{};
  const world::TRect& r = ptaci_rect;
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  std::int32_t x = 0, y = 0;
  switch (rand_ptaci(4)) {
    case 0:
      x = r.Left + w / 8 + rand_ptaci(3 * w / 4);
      y = r.Bottom;
      o.smer = x < w / 2 ? 0 : 300;
      break;
    case 1:
      x = r.Left + w / 8 + rand_ptaci(3 * w / 4);
      y = r.Top;
      o.smer = x < w / 2 ? 120 : 180;
      break;
    case 2:
      x = r.Left;
      y = r.Top + h / 8 + rand_ptaci(3 * h / 4);
      o.smer = 60;
      break;
    default:
      x = r.Right;
      y = r.Top + h / 8 + rand_ptaci(3 * h / 4);
      o.smer = 240;
  }
  o.vyska = 100 + rand_ptaci(101);
  o.rychlost = 2000 + rand_ptaci(1500);
  o.cinnost = orel_prilet;
  // Lets a new bird be drawn for its first 30 ticks even where the viewer sees nothing.
  o.last_drawing_tick = simulation::tick;
  o.x = x * 1000;
  o.y = y * 1000;
  o.vyska *= 1000;
  o.sada = rand_ptaci(100) < small_bird_probability ? 2 : 1;
  o.typ = pictures_of(pg_orel[o.sada]) < 78 ? 2 : 1;
}

void zpracuj_orla(std::int32_t n) {
  torel& o = orli[n];
  if (o.cinnost == orel_odletel) {
    // The count shrinks only from the top, so a surplus bird in a lower place waits until those
    // above it are gone. If the last requested place is given up here, ptaci_tick fills it again
    // on its next run.
    if (n >= eagles_requested) {
      if (n == akt_pocet_orlu) --akt_pocet_orlu;
      return;
    }
    prilet_s_orlem(n);
  }
  if (o.cinnost <= 0) new_activity(o);
  activity_step(o);
  motion(o);
}

// ---- Drawing ----

std::int32_t orel_picture(const torel& o) {
  const std::int32_t d = o.smer / 60;
  switch (std::abs(o.cinnost)) {
    case orel_plachti: return o.typ == 1 ? d * 24 + 37 : d * 6 + 37;
    // For smer 120 and faze 10, typ 1 gives 2 * 24 + 37 + 10 = 95 and the other typ 2 * 6 + 37 + 2
    // = 51.
    case orel_mava: return o.typ == 1 ? d * 24 + 37 + o.faze : d * 6 + 37 + o.faze / 4;
    case orel_toci:
    case 4: return o.smer / 10 + 1;
    default: return 0;
  }
}

void ptaci_draw() {
  const world::TRect& r = ptaci_rect;
  for (std::int32_t n = 1; n <= akt_pocet_orlu; ++n) {
    torel& o = orli[n];
    const std::int32_t pic = orel_picture(o);
    if (pic == 0 || o.sada < 1 || o.sada > 2) continue;
    const std::int32_t gx = o.x / 1000, gy = o.y / 1000;
    if (gx < r.Left || gx >= r.Right || gy < r.Top || gy >= r.Bottom) continue;
    if (world::druh_fogu != 0 || (sectors_ready() && (sectors_get_point_type(gx, gy) & 1) != 0))
      o.last_drawing_tick = simulation::tick;
    else if (simulation::tick - o.last_drawing_tick > 30)
      continue;
    draw_backup_pic(gx - world::mvr.x, gy - world::mvr.y, pg_orel_stin[o.sada], nullptr, pic);
    // The height lifts the bird above its shadow: y 500000 and vyska 150000 put it at map row 350.
    draw_backup_pic(gx - world::mvr.x, (o.y - o.vyska) / 1000 - world::mvr.y, pg_orel[o.sada], pp_orel[o.sada], pic);
  }
}

}  // namespace drawing
