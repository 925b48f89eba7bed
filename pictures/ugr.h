// The game's sprite sets (module UGr).
//
// Every sprite set the world drawing uses lives in a global table of this
// module, indexed by the numbers of the game rules: class, nation and sex
// of a person, chassis, engine, control and weapon of a vehicle, building
// kind and direction, environment set, grass type and variant.  A cell is
// nullptr until its set is loaded; the drawing reads the cells directly.
//
// Two kinds of set.  Fixed sets (cursors, selection marks, logos, objects,
// projectiles, explosions, grass) are loaded by init_gr when the game
// engine starts.  Per-kind sets are loaded by the priprav_obrazky_* calls
// the first time a unit or map object of that kind is created; a cell once
// filled is never loaded again before close_gr, so a missing or damaged
// file is not retried.  A set whose file is missing or damaged is still
// created, not ready (TPicSet logs the damaged file to LOG_GRERROR), and
// its palette is nullptr; the drawing draws nothing for it.
//
// File names are archive paths without extension; the load helpers add
// ".gmx", ".gmz", ".gms", ".gma", ".p16" and ".fst".  The palette of a set
// loaded on demand is entered in the palette register (pictures/upalreg.h)
// just after it loaded, so that the colour profiles apply to it; the side
// palettes of units are copies of these (pictures/ucolors.h).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/u_layer.h"
#include "pictures/u_pic2.h"
#include "world/udatstr_pictures.h"
#include "world/udatstr_types.h"

namespace world {
class TKQHuman;
class TKQVehicle;
class TKQBuilding;
struct tprekazka;
struct tmrtvola;
}  // namespace world

namespace pictures {

using world::parray;
using PSet = TPicSet*;
using PPal = tpal*;

// A table whose kinds 0..n-1 follow the building definitions
// (world::UpdateArrays); an index outside it is a range error.
template <class T>
struct TKindTable {
  std::vector<T> v;
  T& operator[](long long k) {
    if (k < 0 || k >= static_cast<long long>(v.size()))
      world::range_check_failed(k, 0, static_cast<long long>(v.size()) - 1);
    return v[static_cast<std::size_t>(k)];
  }
  bool in_range(long long k) const { return k >= 0 && k < static_cast<long long>(v.size()); }
  std::size_t size() const { return v.size(); }
};

// ---- Switches and shared palettes ------------------------------------------------

extern bool graphics_low_mode;    // people, corpse, vehicle and crater sets with frame tables
extern tpal* const blackpal;      // all black; the second fog state of registered pictures
extern std::int32_t druhtravy;    // non-zero: the grass kind drawn on every hex
extern parray<std::int32_t, 1, 2> nhlav;  // head sets freed per sex at close (8, 8)
extern std::int32_t nlapser_gma, nvevcont_gma;

// ---- Per-kind tables -------------------------------------------------------------

template <class T>
using TPeople = parray<parray<parray<T, 1, 2>, 1, 99>, 0, 3>;  // nation, class, sex

extern TPeople<PSet> pg_lidi, pg_lidi_stin, pg_smrti, pg_smrti_stin;
extern TPeople<PPal> pp_lidi, pp_smrti;
extern parray<parray<PSet, 1, 9>, 1, 2> pg_hlavy;  // sex, head
extern parray<parray<PPal, 1, 9>, 1, 2> pp_hlavy;
extern parray<parray<parray<PSet, 1, 4>, 1, 2>, 0, 4> pg_bedny, pg_bedny_stin;  // nation, sex, crate
extern parray<parray<parray<PPal, 1, 4>, 1, 2>, 0, 4> pp_bedny;

extern TKindTable<parray<PSet, 0, 5>> pg_budovy_new, pg_budovy_stin_new;  // kind, direction
extern TKindTable<parray<PPal, 0, 5>> pp_budovy_new;
extern TKindTable<parray<parray<PSet, 1, 3>, 0, 5>> pg_budovy_anim;  // kind, direction, animation
extern TKindTable<parray<parray<PPal, 1, 3>, 0, 5>> pp_budovy_anim;
extern TKindTable<PSet> pg_budovy_place;
extern TKindTable<PPal> pp_budovy_place;
extern parray<PSet, 0, 300> pg_budovy_efect;

extern parray<PSet, 1, 100> pg_npodv, pg_npodv_stin;  // chassis
extern parray<PPal, 1, 100> pp_npodv;
extern parray<PSet, 1, 50> pg_kola;  // wheel
extern parray<PPal, 1, 50> pp_kola;
// Chassis, engine: every engine of the vehicle rules has its cell.
extern parray<parray<PSet, 1, 5>, 1, 100> pg_motory;
extern parray<parray<PPal, 1, 5>, 1, 100> pp_motory;
extern parray<parray<PSet, 1, 5>, 1, 100> pg_rizeni;  // chassis, control
extern parray<parray<PPal, 1, 5>, 1, 100> pp_rizeni;
extern parray<PSet, 1, 200> pg_zbrane;  // weapon
extern parray<PPal, 1, 200> pp_zbrane;
extern parray<parray<PSet, 1, 100>, 1, 200> pg_modzbrane;  // weapon, chassis
extern parray<parray<PPal, 1, 100>, 1, 200> pp_modzbrane;

extern parray<PSet, 1, 100> pg_prostredi, pg_prostredi_stin;  // environment set
extern parray<PPal, 1, 100> pp_prostredi;

// Grass type, 1 normal / 2 trampled, variant; palettes also by shade and
// brightness 1..7, the loaded one at [4][4].
extern parray<parray<parray<PSet, 0, 15>, 1, 2>, 1, 10> pg_grass;
using TGrassPals = parray<parray<PPal, 1, 7>, 1, 7>;
extern parray<parray<parray<TGrassPals, 0, 15>, 1, 2>, 1, 10> pp_grass;

// ---- Fixed tables ----------------------------------------------------------------

extern parray<PSet, 1, 100> pg_kurzory;               // cursor
extern parray<parray<PPal, 0, 4>, 1, 100> pp_kurzory;  // slot 0 loaded, 1..4 relations
extern parray<PSet, 1, 3> pg_animsel;                  // hex-click marks
extern PSet pg_sel_set_ram, pg_sel_box, pg_partner, pg_talking;
extern PPal pp_sel_set_ram, pp_sel_box, pp_partner;
extern parray<PSet, 1, 3> pg_sel_set;
extern parray<PPal, 1, 3> pp_sel_set;

extern PSet pg_symbol_vever, pg_symbol_ropa, pg_symbol_lab, pg_symbol_mech, pg_symbol_mina,
    pg_symbol_mina_remote, pg_symbol_exten, pg_symbol_teleportexit, pg_symbol_teleport, pg_symbol_benzin,
    pg_symbol_auto, pg_symbol_remote, pg_symbol_weapon, pg_symbol_ape, pg_symbol_biodetect, pg_symbol_vevdetect;
extern parray<PSet, 0, 3> pg_symbol_power;
extern parray<PSet, 0, 4> pg_symbol_area;

extern PSet pg_dummy_people, pg_dummy_chars, pg_vlnka_cloveka, pg_bud, pg_enter_bud, pg_bud_flag,
    pg_bud_flag_tyc, pg_vlajka_masha, pg_ohen, pg_textiky, pg_vlajka, pg_dlaser;
extern PPal pp_dummy_people, pp_bud, pp_enter_bud, pp_bud_flag, pp_bud_flag_tyc;
extern parray<PPal, 0, 3> pp_dummy_chars;
extern parray<PPal, 0, 8> pp_vlajka_masha;  // 0 as loaded (side 3), 1..8 per side
extern parray<PSet, 0, 7> pg_vlnky, pg_lapser, pg_vevcont;
extern parray<PSet, 1, 3> pg_bed, pg_kour;
extern parray<PPal, 1, 3> pp_bed;
extern parray<PSet, 1, 10> pg_artefact;
extern parray<PPal, 1, 10> pp_artefact;
extern parray<PSet, 1, 4> pg_krev, pg_ground_craters;
extern parray<PPal, 1, 4> pp_krev;
extern parray<PSet, 0, 0> pg_warp;

extern parray<PSet, 1, 10> pg_vystrely;      // muzzle fire
extern parray<PSet, 1, 50> pg_explosions;
extern parray<PSet, 0, 29> pg_vevexp;
extern PPal pp_vevexp;

extern PSet pg_bazuka, pg_projektil_mortar, pg_projektil_balista, pg_veverovka_r, pg_veverovka_u,
    pg_projektil_wurocket, pg_projektil_wrrocket, pg_projektil_warocket, pg_srock_start, pg_srock_end,
    pg_bazuka_end, pg_oblacky, pg_plamenomet;
extern PPal pp_bazuka, pp_projektil_mortar, pp_projektil_balista;
extern PSet pg_veverovka_start;  // launch flash of the rocket launchers; not loaded yet
extern parray<PSet, 1, 3> pg_projektil;
extern parray<PPal, 1, 3> pp_projektil;
// Side 0..8: entry 0 is the loaded palette painted for side 0.
extern parray<PPal, 0, 8> pp_veverovka_r, pp_veverovka_u, pp_projektil_wurocket, pp_projektil_wrrocket,
    pp_projektil_warocket;

extern player tmp_veh_layer;  // 200 x 150 z-buffered scratch layer "tmp veh"

// ---- Load helpers ----------------------------------------------------------------

// s nullptr: nothing to load, the cells become nullptr.  A missing file
// still gives a set (not ready) and a nullptr palette.
void nacti_gmx(const char* s, PSet& pg, PPal& pp);
void nacti_gmz(const char* s, PSet& pg, PPal& pp, bool try_skip_frame);
void nacti_gms(const char* s, PSet& pg, bool try_skip_frame);
void nacti_gma(const char* s, PSet& pg, bool try_skip_frame);
void nacti_gmz_gms(const char* s, PSet& pg, PPal& pp, PSet& pgsh);
inline void nacti_gmx(const std::string& s, PSet& pg, PPal& pp) { nacti_gmx(s.c_str(), pg, pp); }
inline void nacti_gmz(const std::string& s, PSet& pg, PPal& pp, bool t) { nacti_gmz(s.c_str(), pg, pp, t); }
inline void nacti_gms(const std::string& s, PSet& pg, bool t) { nacti_gms(s.c_str(), pg, t); }
inline void nacti_gma(const std::string& s, PSet& pg, bool t) { nacti_gma(s.c_str(), pg, t); }
inline void nacti_gmz_gms(const std::string& s, PSet& pg, PPal& pp, PSet& pgsh) {
  nacti_gmz_gms(s.c_str(), pg, pp, pgsh);
}

// First use: false without loading when pg is already set; else the load
// above and the new set's ready (true: loaded now and usable).
bool priprav_gmx(const std::string& s, PSet& pg, PPal& pp);
bool priprav_gmz(const std::string& s, PSet& pg, PPal& pp, bool try_skip_frame);
bool priprav_gmz_gms(const std::string& s, PSet& pg, PPal& pp, PSet& pgsh);

void FreeTPicSet(PSet& pg);
// Frees the set and its palette (through the register); nothing when pg is nullptr.
void FreeTPicSetAndPal(PSet& pg, PPal& pp);

// ---- Engine start and close ------------------------------------------------------

// Module start: the building tables follow world::UpdateArrays from now on.
// Called by init_gr; harmless twice.
void ugr_init();

void init_gr();
void close_gr();

void init_vehicle_image_generator();
void close_vehicle_image_generator();
void init_nacteni_lidi();
void close_nacteni_lidi();
void init_nacteni_budov();
void close_nacteni_budov();
void init_nacteni_vozidel();
void close_nacteni_vozidel();
void init_nacteni_prekazek();
void close_nacteni_prekazek();
void nacti_obrazky_objektu();
void close_obrazky_objektu();
void nacti_obrazky_vystrelu();
void close_obrazky_vystrelu();
void nacti_obrazky_explozi();
void close_obrazky_explozi();
void nacti_obrazky_raket();
void close_obrazky_raket();
void nacti_obrazky_kurzoru();
void close_obrazky_kurzoru();
void nacti_obrazky_znacek();
void close_obrazky_znacek();
void nacti_obrazky_selekci();
void close_obrazky_selekci();
void nacti_obrazky_travy();
void close_obrazky_travy();

// The building tables sized to the building definitions (world::UpdateArrays):
// with FillAll every cell is freed, else only the last kind's.
void UpdateArrays_Pictures(bool FillAll);

// ---- On-demand loaders -----------------------------------------------------------

// Whether nation 0..3, class 1..99 and sex 1..2 name a cell of the people
// tables.  A person outside them gets no sets and no palettes; the first
// such call per kind writes a LOG_GRERROR line.
bool person_kind_valid(std::int32_t nation, std::int32_t cls, std::int32_t sex);

void priprav_obrazky_cloveka(world::TKQHuman* human);
void priprav_obrazky_mrtvoly(world::tmrtvola& corpse);
void priprav_obrazky_zbrane(std::int32_t weapon);
void priprav_obrazky_budovy(world::TKQBuilding* building);
void priprav_obrazky_budovy2(std::int32_t kind, std::int32_t direction);
void priprav_obrazky_prekazky(world::tprekazka& object);
void priprav_obrazky_vozidla(world::TKQVehicle* vehicle);
// The weapon a vehicle carries after a weapon change: its per-chassis set
// for a MODIFY_CHASSIS weapon, else priprav_obrazky_zbrane.
void priprav_obrazky_zbrane_vozidla(world::TKQVehicle* vehicle);
// The weapon a building carries (priprav_obrazky_zbrane).
void priprav_obrazky_zbrane_budovy(world::TKQBuilding* building);

}  // namespace pictures
