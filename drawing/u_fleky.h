// Ground patches (module U_fleky): the craters and scorch marks that
// explosions leave, at most 10 on the whole map.  Each lies on the ground
// under a hex shape counted on the hex map (the hex record's `fleky` byte)
// and keeps a fog state, so that a patch is drawn only once the shown side
// has seen its hex, and stays drawn when the hex falls back into fog.
//
// Kinds and their shapes: 1 the single hex, 2 and 3 the shape of building
// type 26, 4 that of building type 4 (the rules' shapes, copied when
// drawing is set up).  Pictures: pg_ground_craters[kind].
//
// A full table replaces the oldest of the most fogged patches; a ninth patch
// on one hex removes the most fogged, then oldest, of those there.  The
// table and the shapes are fixed records; the two picture registrations of
// a patch are made on its first drawn frame.  Consistency faults raise an
// assertion naming this module.  Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pictures/u_rp.h"
#include "world/ueffectrecords.h"
#include "world/ugameinit.h"

namespace drawing {

inline constexpr std::int32_t kMaxFleky = 10;
inline constexpr std::int32_t kMaxFlekShape = 64;  // hexes of a patch's shape
inline constexpr std::int32_t kFlekyPerHex = 8;    // patches a hex keeps

// A hex shape of fixed capacity.
struct tflekshape {
  std::int32_t count = 0;
  std::array<world::tshortpoint, kMaxFlekShape> points{};
};

struct tflek {
  bool valid = false;
  std::int32_t mark = 0;  // creation number, larger is newer
  std::int32_t hx = 0, hy = 0;
  std::uint8_t sm = 0;   // direction within the hex 0..5, 6 the centre
  std::uint8_t typ = 0;  // kind 1..4
  std::int32_t snimek = 0;  // picture
  std::uint8_t fog = 0;     // 0 seen
  tflekshape shape;         // the hexes covered
  world::TRect rect = world::nilrect;  // the picture's rectangle, map pixels
  std::int32_t draw_x = 0, draw_y = 0;
  pictures::TRegPic* draw_rp = nullptr;
  pictures::TRegPic* draw_old_rp = nullptr;
};

extern std::array<tflek, kMaxFleky> fleky;
extern std::int32_t marker;  // last creation number given
extern std::array<tflekshape, 5> flek_type_shape;  // 1..4

// Drawing set-up and close: marker 0 and the kind shapes; every patch and
// the shapes gone.
void fleky_init();
void fleky_close();
// Every valid patch destroyed.
void fleky_clear();

// A new patch on hex (hx, hy) at direction sm of kind 1..4.
void fleky_create_new(std::int32_t hx, std::int32_t hy, std::int32_t sm, std::int32_t kind);

// The valid patches in slot order; nullptr at the end.
tflek* fleky_getfirst();
tflek* fleky_getnext();
// This frame's picture registration of the patch with the fog state given.
void prep_flek_(tflek& patch, std::uint8_t fog);

// Fog reports of the fog-object memory: a hex became visible or fell into
// fog (a patch on it takes the new state only when lower), or every
// patch's fog taken anew.
void fleky_hex_je_nove_videt(std::int32_t hx, std::int32_t hy);
void fleky_hex_upadl_do_fogu(std::int32_t hx, std::int32_t hy);
void fleky_reset_fog();

// Saved form: mark, hx, hy, sm, typ, snimek, fog of each valid patch.
bool fleky_save_getfirst(world::tsaveloadflek& item);
bool fleky_save_getnext(world::tsaveloadflek& item);
std::vector<world::tsaveloadflek> fleky_save();
// A saved patch made again with its creation number, picture and fog; a
// record with sm outside 0..6, a kind outside 1..4 or a fog outside
// 0..255 is left out.
void fleky_load_storenew(const world::tsaveloadflek& item);

// ---- Inner steps, open for the tests ----

std::int32_t get_free_flek();
std::int32_t get_tokill_flek();
std::int32_t find_flek_on(std::int32_t hx, std::int32_t hy);
std::int32_t find_old_flek_on(std::int32_t hx, std::int32_t hy);
void fleky_destroy(std::int32_t id);
bool hex_in_shape(std::int32_t hx, std::int32_t hy, const tflekshape& shape);

}  // namespace drawing
