// Fog object memory (module U_fogobj): the buildings and crates that the
// watched fog index (`ktery_fog`) saw and that the fog of war keeps showing
// where and as they were last seen.
//
// `fogobjs` is a dense table: entries 0 .. nfogobj-1 are set, entry nfogobj
// is nullptr, at most 1000 objects.  Removing entry i moves the last entry into
// slot i, so removal changes the index of the last object.  A remembered
// building is a frozen copy of the building object (its own palettes, its
// shape moved to absolute hexes, no entrances, surroundings, tasks or
// occupants) with two drawing registrations of its own; a remembered crate
// keeps only its position, look and two registrations.  Every hex that an
// object covers carries `any_fog_obj`; an object is forgotten as soon as any
// of its hexes is seen again.  Objects never overlap: recording one first
// forgets every older object on its hexes.
//
// This is display state of one machine, not game state shared by peers.
// Inconsistencies fail the consistency check of module "U_fogobj"; with
// checks off each operation carries on as far as it safely can (a full
// table gives -1 and records nothing).  In the dedicated-server programs
// (`fogobj_server_mode`) frozen copies get no palette copies and no
// consistency check is made.
#pragma once

#include <cstdint>

#include "world/ucommands.h"

namespace pictures {
class TRegPic;
}
namespace world {
class TKQUnit;
class TKQBuilding;
struct thexshape;
}  // namespace world

namespace simulation {

inline constexpr std::int32_t maxfogobj = 1000;
inline constexpr std::uint8_t fogobj_building = 1;
inline constexpr std::uint8_t fogobj_crate = 2;

struct tfogobj {
  std::uint8_t typ = 0;  // 1 building, 2 crate; 0 only while being created
  std::int32_t x = 0, y = 0;
  // Building: its hex shape moved to (x, y) (absolute hexes, owned) and the
  // frozen copy (owned; its tvar is `shape`).
  world::thexshape* shape = nullptr;
  world::TKQBuilding* fogobj = nullptr;
  // Crate: its two drawing registrations (owned).
  pictures::TRegPic* fb_draw_rp = nullptr;
  pictures::TRegPic* fb_draw_old_rp = nullptr;
  std::uint8_t smer = 0;
  std::int32_t stav1 = 0;
  std::int32_t Cratetype = 0;
  // What the command module reads (world/ucommands.h): the shape there is
  // given as offsets from (x, y).
  world::thexshape rel_shape;
  world::tfogobj view;
};

extern tfogobj* fogobjs[maxfogobj];
// Number of remembered fog objects (at most 1000).
extern std::int32_t nfogobj;
// The crate object loaded with a remembered crate while it is drawn.
extern world::TKQUnit& fogbedna;
// Dedicated-server programs: no palette copies, no consistency checks.
extern bool fogobj_server_mode;

// ---- The world drawing -----------------------------------------------------------------
// The drawing registrations are made and freed by the presentation
// (world::GameView::new_regpic, FreeRegPic); the ground patches follow the
// hexes that come into sight or fall into fog.

// Retires an object's two drawing registrations through the view (their screen area
// repainted, both freed); both become nullptr.
void fogobj_retire_drawings(pictures::TRegPic*& draw_rp, pictures::TRegPic*& draw_old_rp);

// ---- Recording and forgetting -------------------------------------------------------

void fogobj_budova_upadla_do_fogu(world::TKQUnit& obj);
void fogobj_bedna_upadla_do_fogu(world::TKQUnit& obj);
// Every hex of the building counts as seen again.
void fogobj_budova_je_nove_videt(world::TKQUnit* obj);
void fogobj_hex_je_nove_videt(std::int32_t x, std::int32_t y);
void fogobj_hex_upadl_do_fogu(std::int32_t x, std::int32_t y);
// Shown as remembered without having been seen: the object's hexes count as
// seen again, then it is recorded.
void fogobj_zviditelni_budovu_do_fogu(world::TKQUnit& obj);
void fogobj_zviditelni_bednu_do_fogu(world::TKQUnit& obj);

// Forgets every object and the ground patches' fog.
void fogobj_reset_all();
void fogobj_init();

// Re-creates an object of a loaded save.  Building (typ 1): takes over the
// building that the loader made (novy.fogobj, with its absolute shape as
// tvar) and sets novy.fogobj to nullptr; it is freed when it cannot be recorded.
// Crate (typ 2): position, smer, stav1, Cratetype.
void fogobj_load_store(tfogobj& novy);

// ---- Queries ------------------------------------------------------------------------

bool fogobj_je_videt_na_hexu_bedna(std::int32_t x, std::int32_t y);
bool kolize_jednoho_hexu_s_jednim_fogobj(std::int32_t i, std::int32_t x, std::int32_t y);
// fogbedna loaded with remembered crate i; nullptr when object i is no crate.
world::TKQUnit* fogobj_get_bedna(std::int32_t i);
// fogbedna's drawing registrations stored back into crate i.
void fogobj_set_bedna(std::int32_t i);

// ---- Table internals ----------------------------------------------------------------

std::int32_t zaloz_novou();
void zrus_pozici(std::int32_t i);
void zrus_fogobj(std::int32_t i);
bool check_integr();
world::TKQBuilding* duplicate_building(const world::TKQBuilding& b, world::thexshape* shape);
void destroy_dupl_building(world::TKQBuilding*& b);

}  // namespace simulation
