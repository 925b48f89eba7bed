// Tables, load helpers, engine start and close, and the fixed sets.
#include "pictures/ugr.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ucolutils.h"
#include "pictures/ucolors.h"
#include "pictures/ugr_names.h"
#include "pictures/upalreg.h"
#include "world/ucargo.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_vehicles.h"

namespace pictures {

// ---- Tables ----------------------------------------------------------------------

bool graphics_low_mode = false;
namespace {
tpal black_palette{};
}  // namespace
// Points at static storage, not at a block from copy_palette or a palette file, so it must not be
// handed to disp_palette.
tpal* const blackpal = &black_palette;
std::int32_t druhtravy = 0;
// Heads in use per sex, 8 each at start; pg_hlavy and pp_hlavy have room for nine, so loops that
// free heads must cover the table and not stop at this count.
parray<std::int32_t, 1, 2> nhlav = {{8, 8}};
// Counts returned by load_series: the filled cells of pg_lapser and pg_vevcont are 0..count-1, and
// the cells above are nullptr.
std::int32_t nlapser_gma = 0, nvevcont_gma = 0;

// Throughout these tables a pg_ cell owns a TPicSet and a pp_ cell owns a palette. An empty cell
// is nullptr, and the priprav_ helpers read a non-null pg_ cell as already loaded, so a freed cell
// must go back to nullptr.
TPeople<PSet> pg_lidi, pg_lidi_stin, pg_smrti, pg_smrti_stin;
TPeople<PPal> pp_lidi, pp_smrti;
parray<parray<PSet, 1, 9>, 1, 2> pg_hlavy;
parray<parray<PPal, 1, 9>, 1, 2> pp_hlavy;
// Indexed [nation][sex][box]. kCarrierCell gives nation 0 a carrier of sex 1 only and nation 4
// none, so those cells stay nullptr.
parray<parray<parray<PSet, 1, 4>, 1, 2>, 0, 4> pg_bedny, pg_bedny_stin;
parray<parray<parray<PPal, 1, 4>, 1, 2>, 0, 4> pp_bedny;

// The kind tables have no fixed bound: size_building_tables gives them maxbuildings + 1 cells, so
// they are empty until ugr_init has run.
TKindTable<parray<PSet, 0, 5>> pg_budovy_new, pg_budovy_stin_new;
TKindTable<parray<PPal, 0, 5>> pp_budovy_new;
TKindTable<parray<parray<PSet, 1, 3>, 0, 5>> pg_budovy_anim;
TKindTable<parray<parray<PPal, 1, 3>, 0, 5>> pp_budovy_anim;
TKindTable<PSet> pg_budovy_place;
TKindTable<PPal> pp_budovy_place;
parray<PSet, 0, 300> pg_budovy_efect;

parray<PSet, 1, 100> pg_npodv, pg_npodv_stin;
parray<PPal, 1, 100> pp_npodv;
parray<PSet, 1, 50> pg_kola;
parray<PPal, 1, 50> pp_kola;
parray<parray<PSet, 1, 5>, 1, 100> pg_motory;
parray<parray<PPal, 1, 5>, 1, 100> pp_motory;
parray<parray<PSet, 1, 5>, 1, 100> pg_rizeni;
parray<parray<PPal, 1, 5>, 1, 100> pp_rizeni;
parray<PSet, 1, 200> pg_zbrane;
parray<PPal, 1, 200> pp_zbrane;
parray<parray<PSet, 1, 100>, 1, 200> pg_modzbrane;
parray<parray<PPal, 1, 100>, 1, 200> pp_modzbrane;

parray<PSet, 1, 100> pg_prostredi, pg_prostredi_stin;
parray<PPal, 1, 100> pp_prostredi;

// Indexed [grass type][state][variant], where state 1 is untouched grass and state 2 trampled
// grass.
parray<parray<parray<PSet, 0, 15>, 1, 2>, 1, 10> pg_grass;
parray<parray<parray<TGrassPals, 0, 15>, 1, 2>, 1, 10> pp_grass;

parray<PSet, 1, 100> pg_kurzory;
// Slot 0 holds the palette read from the file; slots 1..4 are coloured from it by
// priprav_paletu_pro_kurzor.
parray<parray<PPal, 0, 4>, 1, 100> pp_kurzory;
parray<PSet, 1, 3> pg_animsel;
PSet pg_sel_set_ram = nullptr, pg_sel_box = nullptr, pg_partner = nullptr, pg_talking = nullptr;
PPal pp_sel_set_ram = nullptr, pp_sel_box = nullptr, pp_partner = nullptr;
parray<PSet, 1, 3> pg_sel_set;
parray<PPal, 1, 3> pp_sel_set;

PSet pg_symbol_vever = nullptr, pg_symbol_ropa = nullptr, pg_symbol_lab = nullptr, pg_symbol_mech = nullptr,
     pg_symbol_mina = nullptr, pg_symbol_mina_remote = nullptr, pg_symbol_exten = nullptr,
     pg_symbol_teleportexit = nullptr, pg_symbol_teleport = nullptr, pg_symbol_benzin = nullptr,
     pg_symbol_auto = nullptr, pg_symbol_remote = nullptr, pg_symbol_weapon = nullptr, pg_symbol_ape = nullptr,
     pg_symbol_biodetect = nullptr, pg_symbol_vevdetect = nullptr;
parray<PSet, 0, 3> pg_symbol_power;
parray<PSet, 0, 4> pg_symbol_area;

PSet pg_dummy_people = nullptr, pg_dummy_chars = nullptr, pg_vlnka_cloveka = nullptr, pg_bud = nullptr,
     pg_enter_bud = nullptr, pg_bud_flag = nullptr, pg_bud_flag_tyc = nullptr, pg_vlajka_masha = nullptr,
     pg_ohen = nullptr, pg_textiky = nullptr, pg_vlajka = nullptr, pg_dlaser = nullptr;
PPal pp_dummy_people = nullptr, pp_bud = nullptr, pp_enter_bud = nullptr, pp_bud_flag = nullptr,
     pp_bud_flag_tyc = nullptr;
// Slot 0 comes from the file, slots 1..3 are separate copies that differ from it in entry 3.
parray<PPal, 0, 3> pp_dummy_chars;
// Slot 0 is the loaded palette, slots 1..8 are its copies indexed by side number.
parray<PPal, 0, 8> pp_vlajka_masha;
parray<PSet, 0, 7> pg_vlnky, pg_lapser, pg_vevcont;
parray<PSet, 1, 3> pg_bed, pg_kour;
parray<PPal, 1, 3> pp_bed;
parray<PSet, 1, 10> pg_artefact;
parray<PPal, 1, 10> pp_artefact;
parray<PSet, 1, 4> pg_krev, pg_ground_craters;
parray<PPal, 1, 4> pp_krev;
parray<PSet, 0, 0> pg_warp;

parray<PSet, 1, 10> pg_vystrely;
parray<PSet, 1, 50> pg_explosions;
parray<PSet, 0, 29> pg_vevexp;
PPal pp_vevexp = nullptr;

PSet pg_veverovka_start = nullptr;
PSet pg_bazuka = nullptr, pg_projektil_mortar = nullptr, pg_projektil_balista = nullptr, pg_veverovka_r = nullptr,
     pg_veverovka_u = nullptr, pg_projektil_wurocket = nullptr, pg_projektil_wrrocket = nullptr,
     pg_projektil_warocket = nullptr, pg_srock_start = nullptr, pg_srock_end = nullptr, pg_bazuka_end = nullptr,
     pg_oblacky = nullptr, pg_plamenomet = nullptr;
PPal pp_bazuka = nullptr, pp_projektil_mortar = nullptr, pp_projektil_balista = nullptr;
parray<PSet, 1, 3> pg_projektil;
parray<PPal, 1, 3> pp_projektil;
// Slot 0 of each is read by nacti_obrazky_raket; slots 1..8 are filled by
// priprav_palety_projektilu.
parray<PPal, 0, 8> pp_veverovka_r, pp_veverovka_u, pp_projektil_wurocket, pp_projektil_wrrocket,
    pp_projektil_warocket;

player tmp_veh_layer = nullptr;

// ---- Load helpers ----------------------------------------------------------------

namespace {

// Returns an object even when the file could not be read, so callers test ready and not the
// pointer. The caller owns the set and releases it with FreeTPicSet.
PSet new_set(const std::string& name, const std::string& fst) { return new TPicSet(name, fst); }

// Whatever a cell held before is freed first, so that loading twice leaks nothing.
void clear_cells(PSet& pg, PPal& pp) {
  FreeTPicSet(pg);
  disp_palette(pp);
}

}  // namespace

// Frees every set and palette of a cell or table; the cells become nullptr.
void free_all(PSet& p) { FreeTPicSet(p); }
void free_all(PPal& p) { disp_palette(p); }
// Both templates are declared ahead of their bodies because they call each other's overloads: a
// TKindTable may hold arrays, and arrays may hold arrays.
template <class T, int L, int H>
void free_all(parray<T, L, H>& a);
template <class T>
void free_all(TKindTable<T>& t);
// Each call strips one dimension until the PSet or PPal overload is reached. For pg_budovy_anim
// the path is the kind table, then the array 0..5, then the array 1..3, then the single set.
template <class T, int L, int H>
void free_all(parray<T, L, H>& a) {
  for (T& x : a) free_all(x);
}
template <class T>
void free_all(TKindTable<T>& t) {
  for (T& x : t.v) free_all(x);
}


// Loads a set and its palette from one base name: "misc\\b-enter" reads misc\b-enter.gmx and
// misc\b-enter.p16. The cells are emptied before the name is tested, so a null name simply leaves
// both nullptr.
void nacti_gmx(const char* s, PSet& pg, PPal& pp) {
  clear_cells(pg, pp);
  if (s == nullptr) return;
  pg = new_set(std::string(s) + ".gmx", "");
  pp = TPICSET__load_palfile(std::string(s) + ".p16");
}

// As nacti_gmx for .gmz files. With try_skip_frame the set also gets the name of an .fst file
// beside it; otherwise that name is empty.
void nacti_gmz(const char* s, PSet& pg, PPal& pp, bool try_skip_frame) {
  clear_cells(pg, pp);
  if (s == nullptr) return;
  pg = new_set(std::string(s) + ".gmz", try_skip_frame ? std::string(s) + ".fst" : std::string());
  pp = TPICSET__load_palfile(std::string(s) + ".p16");
}

// Shadow sets have no palette of their own, so only the picture cell is replaced.
void nacti_gms(const char* s, PSet& pg, bool try_skip_frame) {
  FreeTPicSet(pg);
  if (s == nullptr) return;
  pg = new_set(std::string(s) + ".gms", try_skip_frame ? std::string(s) + ".fst" : std::string());
}

// A .gma set is loaded without a .p16 file, so no palette cell is involved.
void nacti_gma(const char* s, PSet& pg, bool try_skip_frame) {
  FreeTPicSet(pg);
  if (s == nullptr) return;
  pg = new_set(std::string(s) + ".gma", try_skip_frame ? std::string(s) + ".fst" : std::string());
}

// The picture, its palette and its shadow share one base name and are replaced together; a null
// name empties all three cells.
void nacti_gmz_gms(const char* s, PSet& pg, PPal& pp, PSet& pgsh) {
  nacti_gmz(s, pg, pp, false);
  nacti_gms(s, pgsh, false);
}

// Loads on first use. False means either that the cell was already filled or that the load failed,
// so a caller needing the difference must look at pg->ready. A failed set stays in the cell, which
// keeps later calls from trying the file again until the cell is freed.
bool priprav_gmx(const std::string& s, PSet& pg, PPal& pp) {
  if (pg != nullptr) return false;
  nacti_gmx(s, pg, pp);
  return pg->ready;
}

bool priprav_gmz(const std::string& s, PSet& pg, PPal& pp, bool try_skip_frame) {
  if (pg != nullptr) return false;
  nacti_gmz(s, pg, pp, try_skip_frame);
  return pg->ready;
}

// Only pg decides whether anything is loaded; pp and pgsh are assumed to be in step with it and
// are replaced without being tested.
bool priprav_gmz_gms(const std::string& s, PSet& pg, PPal& pp, PSet& pgsh) {
  if (pg != nullptr) return false;
  nacti_gmz_gms(s, pg, pp, pgsh);
  return pg->ready;
}

// Accepts an empty cell, since delete ignores nullptr. Resetting the pointer makes a second call
// harmless and lets the priprav_ helpers load the cell again.
void FreeTPicSet(PSet& pg) {
  delete pg;
  pg = nullptr;
}

// The set stands for the pair: with pg empty the palette is not touched. The palette goes back
// through TPICSET__unload_palfile here, while the table clean-up uses disp_palette.
void FreeTPicSetAndPal(PSet& pg, PPal& pp) {
  if (pg == nullptr) return;
  FreeTPicSet(pg);
  TPICSET__unload_palfile(pp);
}

// ---- Engine start and close ------------------------------------------------------

namespace {

// Stays true after close_gr, so the hook and the table sizes are set up once however often the
// engine is started.
bool module_started = false;

std::string num(std::int32_t n) { return std::to_string(n); }

// Brings a table to n cells. With fill_all every cell ends up empty. Without it, loaded cells
// survive except those cut off and, when the table then has exactly n cells, the last one. Going
// from 5 cells to 8 keeps all five; from 8 to 5 frees cells 7, 6, 5 and also empties cell 4.
template <class T>
void size_kind_table(TKindTable<T>& t, std::size_t n, bool fill_all) {
  // The cells are raw pointers, so their contents must be freed before pop_back; letting resize
  // cut the vector would lose them.
  while (t.v.size() > n) {
    free_all(t.v.back());
    t.v.pop_back();
  }
  if (fill_all)
    for (T& x : t.v) free_all(x);
  else if (!t.v.empty() && t.v.size() == n)
    free_all(t.v.back());
  // Only growth is left to do here, and resize value-initialises the cells it adds.
  t.v.resize(n);
}

void size_building_tables(bool fill_all) {
  // One cell more than maxbuildings, so that building kinds can index from 0 up to maxbuildings
  // itself: 12 kinds give 13 cells. The max keeps a negative count from turning into a huge
  // size_t.
  const std::size_t n = std::size_t(std::max(world::maxbuildings, 0)) + 1;
  size_kind_table(pg_budovy_new, n, fill_all);
  size_kind_table(pp_budovy_new, n, fill_all);
  size_kind_table(pg_budovy_stin_new, n, fill_all);
  size_kind_table(pg_budovy_anim, n, fill_all);
  size_kind_table(pp_budovy_anim, n, fill_all);
  size_kind_table(pg_budovy_place, n, fill_all);
  size_kind_table(pp_budovy_place, n, fill_all);
}

}  // namespace

// Called by the world module through the pointer set in ugr_init, so that world code can resize
// the picture tables without depending on this module.
void UpdateArrays_Pictures(bool FillAll) { size_building_tables(FillAll); }

// Must run before a kind table is indexed. Repeated calls return at once, which lets both init_gr
// and init_nacteni_budov call it.
void ugr_init() {
  if (module_started) return;
  module_started = true;
  world::UpdateArrays_Pictures = &UpdateArrays_Pictures;
  black_palette.fill(0);
  size_building_tables(true);
}

// The people, building, vehicle and obstacle steps only empty their tables; the nacti_ steps after
// them read files. Side colours, fire names, explosions and grass types are taken from the world
// definitions, so these must be filled before this call.
void init_gr() {
  ugr_init();
  init_vehicle_image_generator();
  init_nacteni_lidi();
  init_nacteni_budov();
  init_nacteni_vozidel();
  init_nacteni_prekazek();
  nacti_obrazky_objektu();
  nacti_obrazky_vystrelu();
  nacti_obrazky_explozi();
  nacti_obrazky_raket();
  nacti_obrazky_kurzoru();
  nacti_obrazky_znacek();
  nacti_obrazky_selekci();
  nacti_obrazky_travy();
}

// Releases what init_gr set up but leaves the kind tables at their size with empty cells, so
// init_gr can be called again afterwards.
void close_gr() {
  close_vehicle_image_generator();
  close_nacteni_lidi();
  close_nacteni_budov();
  close_nacteni_vozidel();
  close_nacteni_prekazek();
  close_obrazky_objektu();
  close_obrazky_vystrelu();
  close_obrazky_explozi();
  close_obrazky_kurzoru();
  close_obrazky_selekci();
  close_obrazky_znacek();
  close_obrazky_travy();
  close_obrazky_raket();
}

// A scratch layer of 200 x 150. An existing one is killed first, so that a repeated start does not
// leave a second layer behind.
void init_vehicle_image_generator() {
  if (tmp_veh_layer) kill_layer(tmp_veh_layer);
  tmp_veh_layer = create_zlayer(200, 150, "tmp veh");
}
void close_vehicle_image_generator() {
  if (tmp_veh_layer) kill_layer(tmp_veh_layer);
}

// No file is read here: the init step only guarantees that every cell is nullptr, which the
// priprav_ helpers need to load on demand.
void init_nacteni_lidi() { close_nacteni_lidi(); }
void close_nacteni_lidi() {
  free_all(pg_lidi);
  free_all(pp_lidi);
  free_all(pg_lidi_stin);
  free_all(pg_smrti);
  free_all(pp_smrti);
  free_all(pg_smrti_stin);
  // Every head cell, not only the first nhlav: the table holds nine.
  free_all(pg_hlavy);
  free_all(pp_hlavy);
}

// Sizes the tables again even when ugr_init has nothing to do, because maxbuildings may have
// changed since the module started.
void init_nacteni_budov() {
  ugr_init();
  size_building_tables(true);
  free_all(pg_budovy_efect);
}
void close_nacteni_budov() {
  size_building_tables(true);
  free_all(pg_budovy_efect);
}

void init_nacteni_vozidel() { close_nacteni_vozidel(); }
void close_nacteni_vozidel() {
  free_all(pg_npodv);
  free_all(pp_npodv);
  free_all(pg_npodv_stin);
  free_all(pg_kola);
  free_all(pp_kola);
  free_all(pg_motory);
  free_all(pp_motory);
  free_all(pg_rizeni);
  free_all(pp_rizeni);
  free_all(pg_zbrane);
  free_all(pp_zbrane);
  free_all(pg_modzbrane);
  free_all(pp_modzbrane);
}

void init_nacteni_prekazek() { close_nacteni_prekazek(); }
void close_nacteni_prekazek() {
  free_all(pg_prostredi);
  free_all(pp_prostredi);
  free_all(pg_prostredi_stin);
}

// ---- Objects ---------------------------------------------------------------------

namespace {

// A series of sets that ends at the first file missing; the count found.
std::int32_t load_series(parray<PSet, 0, 7>& t, const std::string& prefix) {
  // Everything is freed first, so the cells after the end of a shorter series are nullptr and not
  // left over from an earlier load.
  free_all(t);
  for (std::int32_t k = 0; k <= 7; ++k) {
    t[k] = new_set(prefix + num(k) + ".gma", "");
    // The set that failed is removed again and its index is the count: with files 0..4 present, k
    // = 5 fails, cell 5 is emptied and 5 is returned. Files after a gap are not looked for.
    if (!t[k]->ready) {
      FreeTPicSet(t[k]);
      return k;
    }
  }
  return 8;
}

// The crate carriers: prefix i of crate_carrier_prefixes at [nation][sex].
constexpr std::int32_t kCarrierCell[7][2] = {{0, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};

}  // namespace

// Most sets are read anew on each call, the nacti_ helpers freeing the old ones; the two dummy
// sets use priprav_gmz and are read only while their cells are empty. Within each group a palette
// is loaded, then adapted, then copied or registered, and that order has to be kept.
void nacti_obrazky_objektu() {
  priprav_gmz("people\\figurky2", pg_dummy_people, pp_dummy_people, false);
  priprav_gmz("people\\sada", pg_dummy_chars, pp_dummy_chars[0], false);
  // Colours are 0x00BBGGRR, so after the grey slot 0 these are bluish, yellowish and reddish
  // marks.
  const std::int32_t mark[4] = {0xD0D0D0, 0xFFD0D0, 0xD0FFFF, 0xD0D0FF};
  for (int i = 1; i <= 3; ++i) {
    // The copies are remade on each call even if slot 0 was kept, so the old ones have to be freed
    // first.
    disp_palette(pp_dummy_chars[i]);
    pp_dummy_chars[i] = copy_palette(pp_dummy_chars[0], "dummy chars");
  }
  // Runs after the copying, so each palette gets its own mark in entry 3. The palettes hold
  // hicolor values, hence the conversion.
  for (int i = 0; i <= 3; ++i)
    if (pp_dummy_chars[i]) (*pp_dummy_chars[i])[3] = foundation::color_to_hicolor(mark[i]);

  free_all(pg_vlnky);
  // The file numbers start at 2 and the cells at 0: vlnka_2 goes to cell 0 and vlnka_9 to cell 7.
  for (std::int32_t k = 2; k <= 9; ++k) pg_vlnky[k - 2] = new_set("misc\\vlnky\\vlnka_" + num(k) + ".gmq", "");
  FreeTPicSet(pg_vlnka_cloveka);
  pg_vlnka_cloveka = new_set("misc\\vlnky_clovicka.gma", "");
  nlapser_gma = load_series(pg_lapser, "efects\\lapser\\time_lapser_");
  nvevcont_gma = load_series(pg_vevcont, "efects\\vevcont\\vevcont_");

  for (std::int32_t n = 1; n <= 3; ++n) {
    nacti_gmz("misc\\box" + num(n), pg_bed[n], pp_bed[n], false);
    prepare_fogpal(pp_bed[n]);
    registry_palette(pp_bed[n], 10, 1, "box" + num(n), n);
  }
  for (std::int32_t n = 1; n <= 10; ++n) {
    nacti_gmz("misc\\art" + num(n), pg_artefact[n], pp_artefact[n], false);
    // An artefact without a palette is skipped, not taken as the end of the series: with 1..4 and
    // 6 present the loop still reaches 6.
    if (pp_artefact[n] == nullptr) continue;
    prepare_fogpal(pp_artefact[n]);
    // The last argument continues after the three boxes: they pass 1..3, art1 passes 4 and art10
    // passes 13.
    registry_palette(pp_artefact[n], 10, 1, "art" + num(n), n + 3);
    // Ends as the highest number whose palette was loaded, so gaps below it are possible and their
    // pp_artefact cells are nullptr.
    world::MaxArtifacts = n;
  }
  nacti_gmx("misc\\b-dummy", pg_bud, pp_bud);
  nacti_gmx("misc\\b-enter", pg_enter_bud, pp_enter_bud);
  prepare_placepal(pp_enter_bud);
  nacti_gmz("misc\\vlajka-vlajka", pg_bud_flag, pp_bud_flag, false);
  prepare_fogpal(pp_bud_flag);
  nacti_gmz("misc\\vlajka-zerd", pg_bud_flag_tyc, pp_bud_flag_tyc, false);
  prepare_fogpal(pp_bud_flag_tyc);
  nacti_gmz("misc\\vlajka-masha", pg_vlajka_masha, pp_vlajka_masha[0], false);
  // Done before the copies below are made: copy_palette takes all 512 entries, so the side
  // palettes inherit the result and are not prepared one by one.
  prepare_fogpal(pp_vlajka_masha[0]);
  paint_ramp(pp_vlajka_masha[0], 1, world::defsides.sides[3].color);
  for (std::int32_t s = 1; s <= 8; ++s) {
    disp_palette(pp_vlajka_masha[s]);
    // Ramp 1 of the copy still has the colour of side 3 from slot 0; paint_ramp replaces all 24
    // entries, so nothing of it remains.
    pp_vlajka_masha[s] = copy_palette(pp_vlajka_masha[0], "masha");
    paint_ramp(pp_vlajka_masha[s], 1, world::defsides.sides[s].color);
  }
  // Files are numbered from 0 and cells from 1: obl0 goes to pg_kour[1].
  for (std::int32_t k = 0; k <= 2; ++k) nacti_gma("efects\\ohen\\obl" + num(k), pg_kour[k + 1], false);
  nacti_gma("efects\\ohen\\plamen", pg_ohen, false);
  for (std::int32_t n = 1; n <= 4; ++n) nacti_gmz("misc\\crew" + num(n), pg_krev[n], pp_krev[n], false);
  nacti_gma("misc\\textiky", pg_textiky, false);
  // kCarrierCell runs parallel to crate_carrier_prefixes, so a new prefix needs a row there as
  // well. Prefix 3, for example, fills nation 2, sex 1, boxes 1..4.
  for (std::size_t i = 0; i < crate_carrier_prefixes.size(); ++i) {
    const std::int32_t nation = kCarrierCell[i][0], sex = kCarrierCell[i][1];
    for (std::int32_t n = 1; n <= 4; ++n) {
      const std::string id = crate_carrier_prefixes[i] + "-box" + num(n);
      nacti_gmz_gms("people\\" + id, pg_bedny[nation][sex][n], pp_bedny[nation][sex][n],
                    pg_bedny_stin[nation][sex][n]);
      registry_palette(pp_bedny[nation][sex][n], 10, 1, id, 1);
    }
  }
  // The craters are the one group here that asks for the .fst file, and only in low graphics mode.
  for (std::int32_t k = 1; k <= 4; ++k)
    nacti_gma("efects\\craters\\" + crater_names[std::size_t(k - 1)], pg_ground_craters[k], graphics_low_mode);
  nacti_gma("misc\\vlajka", pg_vlajka, false);
  nacti_gma("efects\\lasers\\dlaser", pg_dlaser, false);
  FreeTPicSet(pg_warp[0]);
  pg_warp[0] = new_set("efects\\warp\\warp2.gmt", "");
}

void close_obrazky_objektu() {
  FreeTPicSet(pg_dummy_people);
  disp_palette(pp_dummy_people);
  FreeTPicSet(pg_dummy_chars);
  // Each slot is a block of its own, not a shared pointer, so freeing the whole array releases
  // nothing twice.
  free_all(pp_dummy_chars);
  free_all(pg_vlnky);
  FreeTPicSet(pg_vlnka_cloveka);
  free_all(pg_lapser);
  free_all(pg_vevcont);
  free_all(pg_bed);
  free_all(pp_bed);
  free_all(pg_artefact);
  free_all(pp_artefact);
  FreeTPicSet(pg_bud);
  disp_palette(pp_bud);
  FreeTPicSet(pg_enter_bud);
  disp_palette(pp_enter_bud);
  FreeTPicSet(pg_bud_flag);
  disp_palette(pp_bud_flag);
  FreeTPicSet(pg_bud_flag_tyc);
  disp_palette(pp_bud_flag_tyc);
  FreeTPicSet(pg_vlajka_masha);
  free_all(pp_vlajka_masha);
  free_all(pg_kour);
  FreeTPicSet(pg_ohen);
  free_all(pg_krev);
  free_all(pp_krev);
  FreeTPicSet(pg_textiky);
  free_all(pg_bedny);
  free_all(pp_bedny);
  free_all(pg_bedny_stin);
  free_all(pg_ground_craters);
  FreeTPicSet(pg_vlajka);
  FreeTPicSet(pg_dlaser);
  free_all(pg_warp);
}

// ---- Shots, explosions, missiles -------------------------------------------------

void nacti_obrazky_vystrelu() {
  for (std::int32_t i = 1; i <= 10; ++i) {
    // Freed outside the test on the name, so a shot whose definition has no name any more ends up
    // empty and does not keep its old set.
    FreeTPicSet(pg_vystrely[i]);
    const std::string& name = world::defvehicles.fires[i];
    if (!name.empty()) nacti_gma("efects\\fires\\" + name, pg_vystrely[i], false);
  }
}
void close_obrazky_vystrelu() { free_all(pg_vystrely); }

void nacti_obrazky_explozi() {
  free_all(pg_explosions);
  // Limited to 50, the last index of pg_explosions, however many explosions are defined.
  for (std::int32_t i = 1; i <= std::min(world::ndefExplosions, 50); ++i)
    pg_explosions[i] = new_set("efects\\explosions\\" + world::defExplosion[i].gma_file, "");
  free_all(pg_vevexp);
  // File numbers have two digits: k = 7 reads vev_new_07.gma, k = 12 reads vev_new_12.gma.
  for (std::int32_t k = 0; k <= 29; ++k)
    pg_vevexp[k] = new_set(std::string("efects\\vev\\vev_new_") + (k < 10 ? "0" : "") + num(k) + ".gma", "");
  pp_vevexp = nullptr;
}
void close_obrazky_explozi() {
  free_all(pg_explosions);
  free_all(pg_vevexp);
}

void nacti_obrazky_raket() {
  const std::string m = "efects\\missiles\\";
  struct Gmz {
    PSet* pg;
    PPal* pp;
  };
  // The rows must stay in the order of gmz_missile_names, since the loop pairs them by index
  // alone. For the sets with side colours only slot 0 is listed, the one that comes from the file.
  const Gmz gmz[] = {{&pg_bazuka, &pp_bazuka},
                     {&pg_projektil[1], &pp_projektil[1]},
                     {&pg_projektil[2], &pp_projektil[2]},
                     {&pg_projektil[3], &pp_projektil[3]},
                     {&pg_projektil_mortar, &pp_projektil_mortar},
                     {&pg_projektil_balista, &pp_projektil_balista},
                     {&pg_veverovka_r, &pp_veverovka_r[0]},
                     {&pg_veverovka_u, &pp_veverovka_u[0]},
                     {&pg_projektil_wurocket, &pp_projektil_wurocket[0]},
                     {&pg_projektil_wrrocket, &pp_projektil_wrrocket[0]},
                     {&pg_projektil_warocket, &pp_projektil_warocket[0]}};
  for (std::size_t i = 0; i < std::size(gmz); ++i) nacti_gmz(m + gmz_missile_names[i], *gmz[i].pg, *gmz[i].pp, false);
  nacti_gma(m + "projektil_srock_start", pg_srock_start, false);
  nacti_gma(m + "projektil_srock_end", pg_srock_end, false);
  FreeTPicSet(pg_bazuka_end);
  pg_bazuka_end = new_set(m + "projektil_end.gma", "");
  FreeTPicSet(pg_oblacky);
  pg_oblacky = new_set(m + "oblacky.gma", "");
  FreeTPicSet(pg_plamenomet);
  pg_plamenomet = new_set(m + "plamenomet.gma", "");
  // Has to come after the loop above, because the side palettes are derived from the slots 0 it
  // has just loaded.
  priprav_palety_projektilu();
}

void close_obrazky_raket() {
  for (PSet* p : {&pg_bazuka, &pg_projektil_mortar, &pg_projektil_balista, &pg_veverovka_r, &pg_veverovka_u,
                  &pg_projektil_wurocket, &pg_projektil_wrrocket, &pg_projektil_warocket, &pg_srock_start,
                  &pg_srock_end, &pg_bazuka_end, &pg_oblacky, &pg_plamenomet})
    FreeTPicSet(*p);
  for (PPal* p : {&pp_bazuka, &pp_projektil_mortar, &pp_projektil_balista}) disp_palette(*p);
  free_all(pg_projektil);
  free_all(pp_projektil);
  free_all(pp_veverovka_r);
  free_all(pp_veverovka_u);
  free_all(pp_projektil_wurocket);
  free_all(pp_projektil_wrrocket);
  free_all(pp_projektil_warocket);
}

// ---- Cursors, logos, selection marks ---------------------------------------------

void nacti_obrazky_kurzoru() {
  // Frees the coloured slots 1..4 too, which nacti_gmx would not do: it replaces slot 0 only.
  close_obrazky_kurzoru();
  for (std::int32_t i = 1; i <= 3; ++i) nacti_gma(animsel_names[std::size_t(i - 1)], pg_animsel[i], false);
  for (const TCursorName& c : cursor_names)
    nacti_gmx(std::string("cursors\\") + c.name, pg_kurzory[c.n], pp_kurzory[c.n][0]);
  // Runs over all cursor numbers, including those not in cursor_names, and needs slot 0 loaded
  // first.
  for (std::int32_t n = 1; n <= 100; ++n) priprav_paletu_pro_kurzor(n);
}
void close_obrazky_kurzoru() {
  free_all(pg_kurzory);
  free_all(pp_kurzory);
  free_all(pg_animsel);
}

namespace {
// The logo cells in the order of logo_names.
std::vector<PSet*> logo_cells() {
  // Returns addresses, so one list serves both loading and freeing. The position in it selects the
  // file: pg_symbol_power[0] is tenth and takes logo_names[9]. A new logo must be inserted at the
  // same place in both lists.
  return {&pg_symbol_vever,    &pg_symbol_ropa,     &pg_symbol_lab,          &pg_symbol_mech,
          &pg_symbol_mina,     &pg_symbol_mina_remote, &pg_symbol_exten,     &pg_symbol_teleportexit,
          &pg_symbol_teleport, &pg_symbol_power[0], &pg_symbol_power[1],     &pg_symbol_power[2],
          &pg_symbol_power[3], &pg_symbol_benzin,   &pg_symbol_area[0],      &pg_symbol_area[1],
          &pg_symbol_area[2],  &pg_symbol_area[3],  &pg_symbol_area[4],      &pg_symbol_auto,
          &pg_symbol_remote,   &pg_symbol_weapon,   &pg_symbol_ape,          &pg_symbol_biodetect,
          &pg_symbol_vevdetect};
}
}  // namespace

void nacti_obrazky_znacek() {
  const std::vector<PSet*> cells = logo_cells();
  // The loop is bounded by the cells, so logo_names needs at least as many entries.
  for (std::size_t i = 0; i < cells.size(); ++i) nacti_gma("misc\\loga\\logo_" + logo_names[i], *cells[i], false);
}
void close_obrazky_znacek() {
  for (PSet* p : logo_cells()) FreeTPicSet(*p);
}

void nacti_obrazky_selekci() {
  const std::string f = "misc\\selekce\\";
  nacti_gmx(f + selection_names[0], pg_sel_set_ram, pp_sel_set_ram);
  // selection_names is shared out by position: 0 is the set above, 1..3 go to the cells of the
  // same number, 4 is the box and 5 the partner mark.
  for (std::int32_t i = 1; i <= 3; ++i) nacti_gmx(f + selection_names[std::size_t(i)], pg_sel_set[i], pp_sel_set[i]);
  nacti_gmx(f + selection_names[4], pg_sel_box, pp_sel_box);
  nacti_gmx(f + selection_names[5], pg_partner, pp_partner);
  nacti_gma("misc\\talk", pg_talking, false);
}
void close_obrazky_selekci() {
  // The pairs hold pointers to the globals, so copying them in the loop is fine: the calls below
  // still reset the globals themselves.
  for (auto [pg, pp] : {std::pair{&pg_sel_set_ram, &pp_sel_set_ram}, std::pair{&pg_sel_box, &pp_sel_box},
                        std::pair{&pg_partner, &pp_partner}}) {
    FreeTPicSet(*pg);
    disp_palette(*pp);
  }
  free_all(pg_sel_set);
  free_all(pp_sel_set);
  FreeTPicSet(pg_talking);
}

// ---- Grass -----------------------------------------------------------------------

void nacti_obrazky_travy() {
  // Also frees the derived palettes, which the load below would leave behind because it replaces
  // only the (4,4) cell of each variant.
  close_obrazky_travy();
  // The limits 10 and, for the variants, 16 are the sizes of pg_grass and pp_grass; definitions
  // beyond them are not loaded.
  for (std::int32_t j = 1; j <= std::min(world::ngrasstypes, 10); ++j) {
    const world::tdefgrasstype& g = world::defgrass.types[j];
    for (std::int32_t state = 1; state <= 2; ++state)
      for (std::int32_t k = 0; k < std::min<std::int32_t>(g.count[state], 16); ++k) {
        // A reference to the middle cell of the 7 x 7 grid, the source palette. The other 48 cells
        // stay nullptr here and are derived by priprav_paletu_travy.
        PPal& pp = pp_grass[j][state][k][4][4];
        nacti_gmz(grass_name(j, state, k), pg_grass[j][state][k], pp, false);
        // Registered under a readable name: a type called "Meadow" with symbol "a" gives "Meadow:
        // a (4)" in state 1 and "Meadow, trampled: a (4)" in state 2.
        registry_palette(pp, 2, 4,
                         world::get_string(g.name) + (state == 1 ? ": " : ", trampled: ") +
                             std::string(g.symbols[state][k].view()) + " (4)",
                         k);
      }
  }
}
void close_obrazky_travy() {
  free_all(pg_grass);
  // Frees all 49 palettes of each variant, sources included, whereas zrus_paletu_travy leaves the
  // sources alone.
  free_all(pp_grass);
}

}  // namespace pictures
