/*
 * Writes the running map as a stream of keyword-led sections and reads such a stream back into the
 * world's globals. write_sections fixes the order on saving; read_sections goes by the keyword it
 * meets, though several sections need the map that MAIN_DEFINITIONS creates. Links between units
 * are queued by add_ref and add_serve_ref while reading, and rebuild_world resolves them after
 * END, then refreshes the units and puts phases and random seeds back. Loading from files and from
 * memory shares these steps and the globals that begin_load resets and named tidies after a fault.
 */
#include "saves/umapstream.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "foundation/ubinfiles.h"
#include "foundation/urandom.h"
#include "saves/umapextra.h"
#include "saves/umaplooks.h"
#include "saves/umapstream_internal.h"
#include "saves/unodesfile.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/umikroactions_place.h"
#include "world/uview.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "world/uparams.h"
#include "world/upower.h"
#include "world/urefresh.h"
#include "world/utxtmap.h"

namespace saves {

// Keyword constants also index foundation::cidents, as in expect_kw, so the two must keep the same
// numbering. These checks stop the build when a listed constant moves or the table's size changes.
static_assert(kw::NEW_UNITS == 81 && kw::EXTERNAL_NODES == 98 && kw::MC_COMMANDS == 200);
static_assert(kw::AREA_EXTRA == 245 && kw::CONTACTS == 246 && kw::END_OF_CONTACTS == 247);
static_assert(kw::SIDE_OPTIONS == 248 && kw::END_OF_SIDE_OPTIONS == 249);
static_assert(kw::END_OF_SIDE_OPTIONS == foundation::kIdentCount);

using namespace world;
using foundation::rdi;
using foundation::rds;
using foundation::wrc;
using foundation::wrcln;
using foundation::wri;
using foundation::wrs;
using foundation::ln;
using foundation::ind;
using foundation::unind;

// ---- Reading helpers ---------------------------------------------------------------------

int rdk() {
  // Catching 0 here keeps it out of the callers' switches, which expect a real keyword.
  const int k = foundation::rdc();
  if (k == 0) foundation::UnknownKeyword();
  return k;
}

void bad(const std::string& text) { foundation::error(text); }

std::int32_t rdi_in(const char* what, std::int32_t lo, std::int32_t hi) {
  // Both limits are allowed values. The checked numbers go on to index arrays, size the map or fit
  // a byte; a fault reads like "Fog side 9 outside 0..8".
  const std::int32_t v = rdi();
  if (v < lo || v > hi)
    bad(std::string(what) + " " + std::to_string(v) + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return v;
}

void expect_kw(int k) {
  if (rdk() != k) foundation::expected(std::string(foundation::cidents[std::size_t(k)]));
}

// ---- Random seeds as read --------------------------------------------------------------------

std::vector<std::int32_t> base_depots;

// begin_load clears the flag, and rebuild_world copies seeds_loaded only when it has been set
// since, so a stream without seeds does not overwrite the running ones.
bool seeds_read = false;
std::array<std::int32_t, foundation::kRandomStreams + 1> seeds_loaded{};

// ---- Reference table ----------------------------------------------------------------------

namespace {

// A link waiting for its unit: set stores the pointer found for number. The wait is needed because
// a unit may name one that has not been read yet.
struct Ref {
  std::int32_t number;
  std::function<void(TKQUnit*)> set;
};
std::vector<Ref> refs;

// Kept apart from refs because it needs the requester's request record and not just its pointer,
// so it is resolved after finish_ref.
struct ServeRef {
  TKQUnit* unit;
  std::int32_t requester;  // 0: serving with no requester
};
std::vector<ServeRef> serve_refs;

}  // namespace

void ini_ref() {
  // Drops links left by an earlier load, whose fields may be gone. The reserve of 10000 saves
  // regrowth and is no limit.
  refs.clear();
  refs.reserve(10000);
  serve_refs.clear();
}

void add_ref(std::int32_t number, std::function<void(TKQUnit*)> set) {
  // Numbers of 0 and below mean no unit and are not queued, so the field keeps its null. One above
  // the table is refused at once, while the reader still stands at the fault.
  if (number > maxjednotek) bad("Unit reference " + std::to_string(number) + " outside 1..20000");
  if (number > 0) refs.push_back({number, std::move(set)});
}

// The setter holds the field's address until finish_ref runs, so the object around the field must
// not move or be freed before that.
void add_ref(std::int32_t number, TKQUnit** field) {
  *field = nullptr;
  add_ref(number, [field](TKQUnit* u) { *field = u; });
}
void add_ref(std::int32_t number, TKQHuman** field) {
  *field = nullptr;
  // The cast gives null for a unit of another kind, so a number that names a vehicle leaves a
  // human field empty. The vehicle and building forms work the same way.
  add_ref(number, [field](TKQUnit* u) { *field = as_human(u); });
}
void add_ref(std::int32_t number, TKQVehicle** field) {
  *field = nullptr;
  add_ref(number, [field](TKQUnit* u) { *field = as_vehicle(u); });
}
void add_ref(std::int32_t number, TKQBuilding** field) {
  *field = nullptr;
  add_ref(number, [field](TKQUnit* u) { *field = as_building(u); });
}

// Unlike add_ref, this queues a requester of 0 too: finish_serving gives such a unit a record of
// its own.
void add_serve_ref(TKQUnit* unit, std::int32_t requester) {
  if (requester > maxjednotek) bad("Unit reference " + std::to_string(requester) + " outside 1..20000");
  serve_refs.push_back({unit, requester});
}

void finish_ref() {
  // Runs after the whole stream is read, when the units are in the table and can be found by
  // number. A number without a unit hands null to the setter.
  for (Ref& r : refs) r.set(unit_by_number(r.number));
  refs.clear();
}

namespace {

// Serving requests: a unit serving a requester shares the requester's own
// request record; serving with no requester gets a fresh record of its own.
void finish_serving() {
  for (const ServeRef& s : serve_refs) {
    TKQUnit* u = s.unit;
    if (u == nullptr || unit_by_number(u->cislo) != u) continue;  // dropped since
    if (s.requester <= 0) {
      // akceptovana starts at 1 for the one unit that serves. The plan has length 0, and its first
      // point is the unit's own position.
      auto* z = new ai::tzadost;
      z->ci = nullptr;
      z->akceptovana = 1;
      z->delka_planu = 0;
      z->plan_cesty[0] = {u->xs, u->ys};
      u->plnena_zadost = z;
      continue;
    }
    TKQUnit* req = unit_by_number(s.requester);
    if (req == nullptr || req->zadosti == nullptr) bad("Save error: Serving requests.");
    u->plnena_zadost = req->zadosti;
    // Counts the units that share the record: two loaded units serving one requester raise it by
    // 2.
    ++req->zadosti->akceptovana;
  }
  serve_refs.clear();
}

// ---- Main definitions ------------------------------------------------------------------------

void save_main_definitions() {
  const TMapLooks& L = map_looks;
  wrcln(kw::MAIN_DEFINITIONS);
  ind();
  wrc(kw::SIZE);
  // The width comes from the first row alone: a row from 0 to 99 gives 100. The loader hands width
  // and height to map_create.
  wri(map->hmaxx[map->hminy] - map->hminx[map->hminy] + 1);
  wri(map->hmaxy - map->hminy + 1);
  ln();
  wrc(kw::TICK);
  wri(simulation::tick);
  ln();
  wrc(kw::PLAYER_NUMBER);
  wri(ktery_hrac);
  ln();
  wrc(kw::FOG_TYPE);
  wri(druh_fogu);
  ln();
  wrc(kw::FOGSIDES);
  for (int s = 1; s <= 8; ++s) wri(side_fog[s]);
  ln();
  // The count goes ahead of the entries because the loader reads exactly that many. Slot numbers
  // are written as well, so free slots between used ones stay free after a load.
  std::int32_t pieces = 0;
  for (const TAnimGround& a : L.animground)
    if (!a.file.empty()) ++pieces;
  if (pieces > 0) {
    wrc(kw::ANIMGROUND);
    wri(pieces);
    ln();
    for (int slot = 0; slot < int(L.animground.size()); ++slot) {
      const TAnimGround& a = L.animground[std::size_t(slot)];
      if (a.file.empty()) continue;
      wri(slot);
      wrs(a.file);
      wri(a.a);
      wri(a.b);
      ln();
    }
    wrcln(kw::END_OF_ANIMGROUND);
  }
  if (L.mouse_texts) wrcln(kw::MOUSE_TEXTS);
  wrc(kw::MAP_GBI);
  wrs(L.map_gbi);
  ln();
  wrc(kw::MUCHY_RECT);
  // Flies switched off are written as four zeros. The loader has no separate switch and takes
  // flies_on from dx and dy both being other than 0.
  for (std::int32_t v : L.flies) wri(L.flies_on ? v : 0);
  ln();
  wrc(kw::EAGLES);
  wri(L.eagles[0]);
  wri(L.eagles[1]);
  ln();
  wrc(kw::WAVES);
  wri(L.waves);
  ln();
  wrc(kw::WATER_COLORS);
  foundation::wrh(L.water_color, 4);
  wri(L.wave_coef[0]);
  foundation::wrh(L.wave_color[0], 4);
  wri(L.wave_coef[1]);
  foundation::wrh(L.wave_color[1], 4);
  ln();
  unind();
  wrcln(kw::END_OF_MAIN_DEFINITIONS);
}

std::string groundanim_name(std::string file) {
  std::replace(file.begin(), file.end(), '/', '\\');
  // The search runs on a lower-case copy, but the cut is made in the original:
  // "data/GroundAnim/fire.bmp" gives "GroundAnim\fire.bmp". A name without that folder comes back
  // with just its slashes turned.
  const std::string low = foundation::lower(file);
  const std::size_t at = low.find("groundanim\\");
  return at == std::string::npos ? file : file.substr(at);
}

void load_main_definitions() {
  TMapLooks& L = map_looks;
  // The looks start from their defaults, so entries the stream leaves out do not come over from
  // the map before.
  L = TMapLooks{};
  ktery_hrac = 0;
  druh_fogu = 0;
  // SIZE is the one entry the section must have, since it creates the map that later sections
  // fill.
  bool sized = false;
  for (;;) {
    const int k = rdk();
    switch (k) {
      case kw::END_OF_MAIN_DEFINITIONS:
        if (!sized) bad("Map without SIZE");
        return;
      case kw::SIZE: {
        const std::int32_t w = rdi_in("Map width", 1, kHexRowWidth);
        const std::int32_t h = rdi_in("Map height", 1, kHexRows);
        if (!map_size_fits(w, h)) bad("Map size " + std::to_string(w) + " x " + std::to_string(h) + " does not fit");
        map_create(w, h);
        sized = true;
        break;
      }
      case kw::TICK: simulation::tick = rdi_in("Tick", 0, INT32_MAX); break;
      case kw::PLAYER_NUMBER: ktery_hrac = std::uint8_t(rdi_in("Player number", 0, 8)); break;
      case kw::FOG_TYPE: druh_fogu = std::uint8_t(rdi_in("Fog type", 0, 255)); break;
      case kw::FOGSIDES:
        for (int s = 1; s <= 8; ++s) side_fog[s] = rdi_in("Fog side", 0, 8);
        break;
      case kw::ANIMGROUND: {
        const std::int32_t n = rdi_in("Animated ground count", 0, 9);
        for (std::int32_t i = 0; i < n; ++i) {
          const std::int32_t slot = rdi_in("Animated ground slot", 0, 8);
          // Slots may come in any order; one named twice keeps the last entry.
          TAnimGround& a = L.animground[std::size_t(slot)];
          a.file = groundanim_name(rds());
          a.a = rdi();
          a.b = rdi();
        }
        rdk();  // END_OF_ANIMGROUND, unchecked
        break;
      }
      case kw::MOUSE_TEXTS: L.mouse_texts = true; break;
      case kw::MAP_GBI: L.map_gbi = rds(); break;
      // The values of this entry and the next three are read and dropped, so that the following
      // read starts at a keyword.
      case kw::GROUND_BMP: rds(); break;
      case kw::WATER_BINIMAGE: rds(); break;
      case kw::WATERFALL: rdi(); rdi(); break;
      case kw::GRASS_COLOR: foundation::rdh(); break;
      case kw::IS_LAKE: break;
      case kw::SMALL_VERSION: foundation::SaveLoadUtils.small_save_version = 1; break;
      case kw::MUCHY_RECT:
        for (std::int32_t& v : L.flies) v = rdi();
        L.flies_on = L.flies[2] != 0 && L.flies[3] != 0;
        break;
      case kw::EAGLES: L.eagles[0] = rdi(); L.eagles[1] = rdi(); break;
      // Limited at the top: 60 in the stream becomes 50.
      case kw::WAVES: L.waves = std::min(rdi(), std::int32_t(50)); break;
      case kw::WATER_COLORS:
        L.water_color = foundation::rdh();
        L.wave_coef[0] = rdi();
        L.wave_color[0] = foundation::rdh();
        L.wave_coef[1] = rdi();
        L.wave_color[1] = foundation::rdh();
        break;
      default: foundation::UnexpectedKeyword(k);
    }
  }
}

// ---- Hexes -------------------------------------------------------------------------------

void save_hexes() {
  wrcln(kw::HEXES);
  ind();
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y) {
    wrc(kw::LINE);
    wri(y);
    wri(map->hminx[y]);
    wri(map->hmaxx[y]);
    ln();
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      const thex& h = hexes[y][x];
      foundation::begs();
      // Values equal to a default are left out: 1 for typ and teren, 0 for the others. load_hexes
      // does not touch the field of a missing letter, so these defaults must match what map_create
      // puts in a new hex.
      if (h.typ != 1) foundation::addp('t', h.typ);
      if (h.teren != 1) foundation::addp('r', h.teren);
      if (h.vyska2 != 0) foundation::addp('v', h.vyska2);
      if (h.svah != 0) foundation::addp('s', h.svah);
      if (h.hladina != 0) foundation::addp('h', h.hladina);
      if (h.fog != 0) foundation::addp('f', h.fog);
      if (h.unreachable != 0) foundation::addp('u', h.unreachable);
      // 'S' stands without a value, and load_hexes calls no getv for it. Writer and reader must
      // agree on this for each letter, or the rest of the record shifts.
      if (h.selected != 0) foundation::addch('S');
      foundation::ends();
    }
    ln();
  }
  unind();
  wrcln(kw::END_OF_HEXES);
}

void need_map() {
  if (map == nullptr) bad("Map data before the map's SIZE");
}

// One LINE y x0 x1 of the hex or older node section: the row must be the
// map's and the range within it.
void read_row_head(bool node_row, std::int32_t& y, std::int32_t& x0, std::int32_t& x1) {
  need_map();
  y = rdi();
  x0 = rdi();
  x1 = rdi();
  const std::int32_t lo_y = node_row ? map->nminy : map->hminy, hi_y = node_row ? map->nmaxy : map->hmaxy;
  // The row number is checked before it indexes the row limits below. Nodes have limits of their
  // own, apart from those of the hexes.
  if (y < lo_y || y > hi_y) bad("Row " + std::to_string(y) + " outside the map");
  const std::int32_t lo = node_row ? map->nminx[std::size_t(y)] : map->hminx[std::size_t(y)];
  const std::int32_t hi = node_row ? map->nmaxx[std::size_t(y)] : map->hmaxx[std::size_t(y)];
  // An x1 below x0 passes as an empty row, for which the callers' loops read nothing.
  if (x0 < lo || x1 > hi || x1 - x0 > hi - lo)
    bad("Row " + std::to_string(y) + " range " + std::to_string(x0) + ".." + std::to_string(x1) + " outside the map");
}

void load_hexes() {
  for (;;) {
    const int k = rdk();
    if (k == kw::END_OF_HEXES) return;
    if (k != kw::LINE) foundation::UnexpectedKeyword(k);
    std::int32_t y, x0, x1;
    read_row_head(false, y, x0, x1);
    for (std::int32_t x = x0; x <= x1; ++x) {
      thex& h = hexes[y][x];
      // There is one record for each x from x0 to x1. save_hexes writes an empty one for a hex
      // with nothing but defaults, so the records stay in step with the row.
      foundation::begr();
      while (!foundation::endr()) {
        switch (foundation::getch()) {
          case 't': h.typ = std::uint8_t(foundation::getv()); break;
          case 'r': h.teren = std::uint8_t(foundation::getv()); break;
          case 'v': h.vyska2 = std::uint8_t(foundation::getv()); break;
          case 's': h.svah = std::uint8_t(foundation::getv()); break;
          case 'h': h.hladina = std::uint8_t(foundation::getv()); break;
          case 'f': h.fog = std::uint8_t(foundation::getv()); break;
          case 'u': h.unreachable = std::uint8_t(foundation::getv()); break;
          // The value has to be consumed although it is not kept.
          case 'p': foundation::getv(); break;
          case 'S': h.selected = 1; break;
          default: break;  // unknown letters are flags
        }
      }
    }
  }
}

void load_old_nodes() {
  for (;;) {
    const int k = rdk();
    if (k == kw::END_OF_NODES) return;
    if (k != kw::LINE) foundation::UnexpectedKeyword(k);
    std::int32_t y, x0, x1;
    read_row_head(true, y, x0, x1);
    for (std::int32_t x = x0; x <= x1; ++x) {
      tnode& n = nodes[y][x];
      foundation::begr();
      while (!foundation::endr()) {
        switch (foundation::getch()) {
          case 'v': n.vyska = std::uint8_t(foundation::getv()); break;
          case 'c': n.svetlost = std::int8_t(foundation::getv()); break;
          case 'h': n.odstin = std::int8_t(foundation::getv()); break;
          case 't': n.trava1 = n.ftrava1 = std::uint8_t(foundation::getv()); break;
          // The OR sets the top two bits, so 5 becomes 0xC5 (197). In the 'o' case below, the mask
          // clears the lowest bit, so 7 becomes 6.
          case '~': n.trava2 = n.ftrava2 = std::uint8_t(foundation::getv() | 0xC0); break;
          case 'o': n.objektek = std::uint8_t(foundation::getv() & ~1); break;
          case 'x': n.texture = std::uint16_t(foundation::getv()); break;
          default: break;
        }
      }
    }
  }
}

// ---- Environment ---------------------------------------------------------------------------

void save_enviroment() {
  wrcln(kw::ENVIROMENT);
  ind();
  // SET lines pair a set's number with its identifier. load_enviroment reads past them, so objects
  // are found again by number and the numbering must not change between save and load.
  for (std::int32_t k = 1; k <= nenviroments; ++k) {
    wrc(kw::SET);
    wri(k);
    wrs(defenviroments.enviroments[k].ident);
    ln();
  }
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      const thex& h = hexes[y][x];
      // The null test comes first because the lines below follow prek. An object is written from a
      // hex whose kreslit has the bit of value 8.
      if (h.prek == nullptr || (h.kreslit & 8) == 0) continue;
      wrc(kw::ON_HEX);
      wri(x);
      wri(y);
      foundation::begs();
      foundation::addp('s', h.prek->sada);
      foundation::addp('i', h.prek->cislo_v_sade);
      if (h.prek->offset != 0) foundation::addp('o', h.prek->offset);
      foundation::ends();
      ln();
    }
  unind();
  wrcln(kw::END_OF_ENVIROMENT);
}

void load_enviroment() {
  // Tells whether the last ON_HEX made an object: a TREE after it is then read letter by letter,
  // and as one string otherwise.
  bool made = false;
  for (;;) {
    const int k = rdk();
    switch (k) {
      case kw::END_OF_ENVIROMENT: return;
      case kw::SET: rdi(); rds(); break;
      case kw::ON_HEX: {
        need_map();
        tenviromentcreate cr;
        cr.x = rdi();
        cr.y = rdi();
        foundation::begr();
        while (!foundation::endr()) {
          switch (foundation::getch()) {
            case 's': cr.nsada = std::uint8_t(foundation::getv()); break;
            // 'i' sets both numbers, so a 'c' must come later in the record to give another
            // nkoruna. save_enviroment writes no 'c', which makes the two equal on loading.
            case 'i': cr.ncislo = cr.nkoruna = std::uint8_t(foundation::getv()); break;
            case 'c': cr.nkoruna = std::uint8_t(foundation::getv()); break;
            case 'o': foundation::getv(); break;
            default: break;
          }
        }
        made = false;
        if (valid_hex(cr.x, cr.y)) {
          if (can_create_enviroment(cr)) {
            made = create_enviroment(cr) != nullptr;
          } else {
            // An object that cannot be made as described is replaced by number 1 of set 1. If that
            // cannot be made either, the hex gets nothing and made stays false.
            cr.nsada = cr.ncislo = cr.nkoruna = 1;
            if (can_create_enviroment(cr)) made = create_enviroment(cr) != nullptr;
          }
        }
        break;
      }
      case kw::TREE:
        if (made) {
          foundation::begr();
          while (!foundation::endr()) {
            const char c = foundation::getch();
            // The values are dropped, but their number must be right to reach the next letter: 'P'
            // has 3, 'T' and 'f' have 2, 'A' and 'a' have 1, and other letters none.
            const int values = c == 'P' ? 3 : (c == 'T' || c == 'f') ? 2 : (c == 'A' || c == 'a') ? 1 : 0;
            for (int i = 0; i < values; ++i) foundation::getv();
          }
        } else {
          rds();
        }
        break;
      default: foundation::UnexpectedKeyword(k);
    }
  }
}

// ---- The whole stream ------------------------------------------------------------------------

std::string stream_folder;  // the folder of the stream being read (EXTERNAL_NODES)
// Borrowed from the caller of load_map_bytes while its load runs. When set, the node bytes come
// from here and not from a file.
const std::string* memory_nodes = nullptr;

void write_sections(const std::string& folder, std::string* nodes_out) {
  if (map == nullptr) throw foundation::Exception("save_map: no map");
  // Goes first because hexes, nodes, units and other sections are refused on loading while no map
  // exists.
  save_main_definitions();
  ln();
  save_hexes();
  ln();
  wrc(kw::EXTERNAL_NODES);
  wrs("nodes.bin");
  ln();
  // The stream names nodes.bin either way. The bytes go to the caller's string when there is one,
  // else to a file in folder.
  if (nodes_out != nullptr)
    *nodes_out = nodes_bin_bytes();
  else
    save_nodes_BIN(folder);
  save_enviroment();
  ln();
  wrc(kw::EXTERNAL_SECTORS);
  wrs("sectors.bin");
  ln();
  save_attitudes();
  save_techs();
  save_restricts();
  save_mission_objectives();
  {
    // The status markers are written as no special hex: the load rebuilds
    // them from the buildings.  The running game keeps its own.
    const auto shown = specs;
    const std::int32_t nshown = nspecs;
    clear_blackouts();
    save_specs();
    specs = shown;
    nspecs = nshown;
  }
  save_bases();
  save_see_area();
  save_attacks();
  save_randoms();
  save_units_new();
  save_coldmeat();
  save_fogobj();
  save_missiles();
  save_explosions();
  save_craters_new();
  save_lapser_efects();
  save_laser_efects();
  save_user_interface();
  save_macros();
  save_debriefing();
  save_areas();
}

void read_sections() {
  // The loop leaves at END or by an exception. Sections that work on the map's rows and hexes
  // check through need_map that it is there.
  for (;;) {
    // A binary stream closes with its end byte: running out before it is a cut file.
    if (foundation::SaveLoadUtils.bin && foundation::bin_input_at_end())
      throw foundation::Exception("the file ends before its end marker");
    const int k = rdk();
    switch (k) {
      case kw::END: return;
      case kw::MAIN_DEFINITIONS: load_main_definitions(); break;
      case kw::HEXES: load_hexes(); break;
      case kw::NODES: load_old_nodes(); break;
      case kw::EXTERNAL_NODES: {
        const std::string name = rds();
        need_map();
        // The name has been read in either case, so the stream stands at the same place whether
        // the nodes come from memory or from the folder.
        if (memory_nodes != nullptr)
          load_nodes_bin_bytes("nodes.bin", *memory_nodes);
        else
          Load_Nodes_Bin(stream_folder + name);
        break;
      }
      case kw::ENVIROMENT: need_map(); load_enviroment(); break;
      case kw::EXTERNAL_SECTORS: rds(); break;
      case kw::ATTITUDES: load_attitudes(); break;
      case kw::TECHS: load_techs(); break;
      case kw::RESTRICTS: load_restricts(); break;
      case kw::MISSION_OBJECTIVES_FULL: load_mission_objectives_full(); break;
      case kw::MISSION_OBJECTIVES: load_mission_objectives(); break;
      case kw::SPECS: need_map(); load_specs(); break;
      case kw::BASES: load_bases(); break;
      case kw::SEE_AREA: load_see_area(); break;
      case kw::ATTACKS: load_attacks(); break;
      case kw::RANDOMS: load_randoms(); break;
      case kw::NEW_UNITS: need_map(); load_units_new(); break;
      case kw::COLDMEAT: need_map(); load_coldmeat(); break;
      case kw::FOGOBJ: need_map(); load_fogobj(); break;
      case kw::MISSILES: load_missiles(); break;
      case kw::EXPLOSIONS: load_explosions(); break;
      case kw::CRATERS_NEW: load_craters_new(); break;
      case kw::CRATERS: load_craters(); break;
      case kw::LAPSER_EFECTS: load_lapsers_efect(); break;
      case kw::LASER_EFECTS: load_lasers_efect(); break;
      case kw::DEBRIEFING: load_debriefing(); break;
      case kw::USER_INTERFACE: load_user_interface(); break;
      case kw::MC_COMMANDS: load_macros(); break;
      case kw::AREAS: need_map(); load_areas(); break;
      // Written by earlier versions; now in the companion (saves/umapextra.h).
      case kw::CONTACTS: load_contacts(); break;
      case kw::SIDE_OPTIONS: load_side_options(); break;
      // UNITS is in the keyword table but refused here; units come in through NEW_UNITS.
      case kw::UNITS: foundation::UnknownKeyword();
      default: foundation::UnexpectedKeyword(k);
    }
  }
}

// What load_map does after the last section.
void rebuild_world() {
  // The order matters: finish_ref fills in the pointers that the next steps follow, and
  // finish_serving comes after check_containers, so that it passes over units no longer in the
  // table by then.
  finish_ref();
  check_containers();
  finish_serving();
  finish_numbered_groups();
  // The references are all set: the index of who refers to whom starts anew.
  simulation::rebuild_unit_links();
  if (ktery_hrac != 0) ktery_fog = std::uint8_t(side_fog[ktery_hrac]);
  loading = false;
  // Stays on through the refresh below and is cleared at the end, or by named when a step throws.
  DisableExclamations = true;
  const std::int32_t last = std::min(njednotek, maxjednotek);
  // The refresh below recomputes work cycles; the activity's phases as
  // saved are kept.
  std::vector<std::pair<std::int32_t, std::int32_t>> phases(std::size_t(last + 1));
  // The list is indexed by unit number, so entry 0 stays unused.
  for (std::int32_t i = 1; i <= last; ++i)
    if (jednotky[i] != nullptr) phases[std::size_t(i)] = {jednotky[i]->nfazi, jednotky[i]->faze};
  // A human inside something else (jeuvnitr set) is not put on the map, but still gets its
  // parameters.
  for (std::int32_t i = 1; i <= last; ++i)
    if (TKQHuman* h = as_human(jednotky[i])) {
      // Without sight: the range is known only after the refresh, and
      // update_all recounts every unit's sight.
      if (h->placed && h->jeuvnitr == nullptr) simulation::place_unit_correctly(h, 0);
      update_human_parameters(*h);
    }
  for (std::int32_t i = 1; i <= last; ++i)
    if (TKQVehicle* v = as_vehicle(jednotky[i])) {
      update_vehicle_parameters(*v);
      view().priprav_paletu_pro_vozidlo(v);
    }
  for (std::int32_t i = 1; i <= last; ++i)
    if (TKQBuilding* b = as_building(jednotky[i])) update_building_parameters(*b);
  // A selection made before the load would point at a unit of the earlier world.
  SelectedUnit = nullptr;
  view().clear_selection_count();
  // Comes after the three loops, so that it works with refreshed parameters of humans, vehicles
  // and buildings.
  update_all();
  // Has to follow update_all, which could otherwise change the phases again.
  for (std::int32_t i = 1; i <= last; ++i)
    if (jednotky[i] != nullptr) std::tie(jednotky[i]->nfazi, jednotky[i]->faze) = phases[std::size_t(i)];
  // Making the units drew from the creation and remark streams: every
  // stream goes back to the seed the stream holds.
  if (seeds_read) foundation::randomseeds = seeds_loaded;
  foundation::new_rand();
  DisableExclamations = false;
}

void begin_load() {
  // Clears what an earlier load may have left: the seed flag, depots, base and special hex counts,
  // version mark and queued links. loading stays true until rebuild_world or, after a fault, named
  // turns it off.
  seeds_read = false;
  base_depots.clear();
  loading = true;
  nbases = 0;
  nspecs = 0;
  foundation::SaveLoadUtils.small_save_version = 0;
  ini_ref();
}

// The stream's name before its errors: "<name>: <fault>".
template <class F>
void named(const std::string& name, F&& body) {
  // A foundation::Exception gets the name and the clean-up; other exceptions pass through
  // untouched. The earlier world is not brought back: sections read before the fault stay as read.
  try {
    body();
  } catch (const foundation::Exception& e) {
    loading = false;
    DisableExclamations = false;
    ini_ref();
    foundation::closerd();
    throw foundation::Exception(name + ": " + e.what());
  }
}

}  // namespace

void save_map(const std::string& folder, const std::string& name) {
  // Text or binary form follows the bin switch as the caller has set it, and the companion is not
  // written here. save_map_bytes takes care of both itself.
  foundation::openwr(folder + name);
  write_sections(folder, nullptr);
  foundation::closewr();
}

MapBytes save_map_bytes(const std::string& name) {
  MapBytes out;
  const bool was_bin = foundation::SaveLoadUtils.bin;
  // The name's ending picks the form, whatever its case: "MAP.BIN2" and "map.bin" give binary,
  // another ending gives text. This is settled before the stream is opened.
  foundation::SaveLoadUtils.bin = foundation::lower(name).ends_with(".bin2") || foundation::lower(name).ends_with(".bin");
  foundation::openwr_memory(name);
  write_sections("", &out.nodes);
  foundation::closewr();
  // Taken after closewr, when the stream is complete.
  out.stream = foundation::stream_output();
  foundation::SaveLoadUtils.bin = was_bin;
  out.extra = map_extra_text();
  return out;
}

void load_map(const std::string& folder, const std::string& name) {
  named(folder + name, [&] {
    begin_load();
    stream_folder = folder;
    // Makes read_sections take the nodes from the folder.
    memory_nodes = nullptr;
    // The reader gives a missing file as an empty stream, which would load as no map.
    if (!foundation::DoesGamePakFileExist(folder + name)) throw foundation::Exception("cannot be opened");
    foundation::openrd(folder + name);
    read_sections();
    rebuild_world();
    foundation::closerd();
  });
}

void load_map_bytes(const std::string& name, const MapBytes& bytes) {
  const bool was_bin = foundation::SaveLoadUtils.bin;
  // The same rule as in save_map_bytes, so bytes must be loaded under a name with the ending they
  // were saved with.
  foundation::SaveLoadUtils.bin = foundation::lower(name).ends_with(".bin2") || foundation::lower(name).ends_with(".bin");
  try {
    named(name, [&] {
      begin_load();
      stream_folder.clear();
      memory_nodes = &bytes.nodes;
      foundation::openrd_memory(name, bytes.stream);
      read_sections();
      rebuild_world();
      foundation::closerd();
    });
    // Applied after rebuild_world, because its lines look units up by number and update_all would
    // recount the sight values over them. It stands outside named, so its errors carry the
    // companion's name and not the stream's.
    if (!bytes.extra.empty()) load_map_extra_text(kMapExtraName, bytes.extra);
  } catch (...) {
    // The bytes belong to the caller and may be gone after this call, so the pointer is dropped
    // for whatever exception arrives before it is passed on unchanged.
    memory_nodes = nullptr;
    foundation::SaveLoadUtils.bin = was_bin;
    throw;
  }
  memory_nodes = nullptr;
  foundation::SaveLoadUtils.bin = was_bin;
}

}  // namespace saves
