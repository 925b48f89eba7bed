// Environment objects (module UUnits): trees, boulders and the other small
// things of the map that are no units.
//
// An object is a `tprekazka` record of an environment kind 1..100 of the
// rules (defenviroments, world/ugameinit_env.h) and one of the kind's
// pictures.  An object of one hex (`velikost` 1) has a picture without a
// footprint; an object of `velikost` 0 covers the footprint of its picture.
// Live objects are listed densely in `prekazky` 1..nprekazek
// (world/udatstr_globals.h); the map placement enters and removes them
// there (place_env, remove_env), the last entry moving into a freed slot, so
// an object's `cislo` is its current index.
//
// A creation is checked first (can_create_enviroment); a refusal leaves its
// text in `errormesg` and changes nothing.
#pragma once

#include <cstdint>

#include "world/u_mapgrid.h"
#include "world/udatstr_pictures.h"

namespace world {

struct thexshape;
class TKQUnit;

struct tprekazka {
  std::int32_t cislo = 0;  // index in prekazky (0 until entered)
  std::int32_t xs = 0, ys = 0;
  tobstaclefield<std::uint8_t> sada;  // environment kind 1..100 (lines of fire read it)
  std::uint8_t cislo_v_sade = 0;  // picture number within the kind
  std::uint8_t typ = 0;           // environment type
  std::uint8_t velikost = 0;      // 1 one hex, 0 the picture's footprint
  std::uint8_t offset = 0;
  std::int16_t offset_z = 0;
  bool changed = false;  // the drawing must be renewed
  pictures::TRegPic* draw_rp = nullptr;
  pictures::TRegPic* draw_old_rp = nullptr;
};

// The creation record of an environment object.  `ntyp` and `nvelikost`
// are set by the check.
struct tenviromentcreate {
  std::int32_t x = 0, y = 0;
  std::uint8_t nsada = 0;    // kind
  std::uint8_t ncislo = 0;   // picture number
  std::uint8_t nkoruna = 0;  // checked against the kind's picture count
  std::uint8_t israndom = 0;
  std::uint8_t ntyp = 0;
  std::uint8_t nvelikost = 0;
  thexshape* nbudetvar = nullptr;
};

// The check of a creation: false with the refusal in `errormesg`, or true
// with `errormesg` empty and `ntyp`, `nvelikost` set.  Refusals:
// "Coordinates out of map!", "No object of this number!", "This set of
// elements is not defined!", "Cannot create on another enviroment
// element!", "Cannot create on a unit!".
bool can_create_enviroment(tenviromentcreate& cr);

// Creates the object of a checked record, prepares its pictures and enters
// it in the table and on the map.  An undefined kind becomes kind 1 and a
// picture number above the kind's count becomes 1 (in the record too); type
// 1 becomes 2.  A full table raises an error and creates nothing.
tprekazka* create_enviroment(tenviromentcreate& cr);

// Releases the object's drawing and the sight areas registered at its hex,
// takes it off the map and out of the table, and frees it.  A null pointer does
// nothing.
void destroy_enviroment(tprekazka* object);

// Destroys the destructible object at (x, y), the sight of the units and
// hidden cameras that see it taken back before and given again after, and
// renews blocking and movement costs around the hex.  Nothing off the map,
// without an object, or for a kind that cannot be destroyed.
void DestroyEnvironment(std::int32_t x, std::int32_t y);

// DestroyEnvironment on every hex of the rings 1 and 2 around the unit.
void DestroyEnvironmentsUnderBehemoth(const TKQUnit& unit);

}  // namespace world
