/*
 * Builds the archive paths of the sprite sets from the global rule tables and walks those same
 * tables to list the files the loaders may ask for. The name functions read the tables at call
 * time, so the rules must be loaded first, and a list taken before a reload describes the old
 * rules. The list functions pass names through one collector, which drops empty names and repeats
 * and keeps the order of first appearance. Their loops repeat the conditions of the on-demand
 * loaders, so a change to what a loader asks for needs the same change here.
 */
#include "pictures/ugr_names.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_vehicles.h"

namespace pictures {

// The numbers are table indices and have gaps (13, 31 to 51 and others). From 52 to 73 an entry is
// the plain cursor's number plus 50: 7 build pairs with 57 build-default, 23 FollowUnit with 73.
const std::vector<TCursorName> cursor_names = {
    {1, "default"},           {2, "attack"},
    {3, "move"},              {4, "heal"},
    {5, "RepairVehicle"},     {6, "StandBy"},
    {7, "build"},             {8, "LayMine"},
    {9, "RepairBuilding"},    {10, "tame"},
    {11, "refuel"},           {12, "Enter"},
    {14, "infect"},           {15, "TameAnimal"},
    {16, "Patrol"},           {17, "PushVehicle"},
    {18, "Collect"},          {19, "Move-UnpassableTerrain"},
    {20, "SelectTarget"},     {21, "PlaceTeleportExit"},
    {22, "EnterTeleport"},    {23, "FollowUnit"},
    {24, "ZkazVeverovo"},     {25, "PlaceHCamera"},
    {26, "Select"},           {27, "SelectBuilding"},
    {28, "SelectVehicle"},    {29, "SelectHuman"},
    {30, "SelectMaterial"},   {52, "attack-default"},
    {53, "Move-default"},     {54, "heal-default"},
    {55, "RepairVehicle-default"}, {57, "build-default"},
    {59, "RepairBuilding-default"}, {60, "Tame-default"},
    {61, "refuel-default"},   {62, "Enter-default"},
    {65, "TameAnimal-default"}, {66, "Patrol-default"},
    {67, "PushVehicle-default"}, {68, "Collect-default"},
    {72, "EnterTeleport-default"}, {73, "FollowUnit-default"},
    {74, "Default-CenterOnUnit"}, {81, "Load-Default"},
    {82, "Unload-Default"},   {83, "Transport-Default"},
    {84, "UnpassableTerrain-Default"}, {85, "Clock"},
};

// These carry their folder already, unlike the bare names below, so list_fixed passes them on
// unchanged.
const std::vector<std::string> animsel_names = {"misc\\kliknahex_g", "misc\\kliknahex_r", "misc\\kliknahex_y"};

const std::vector<std::string> logo_names = {
    "vev",     "ropa",    "lab",     "mech",    "mina",   "mina_remote", "exten",  "teleportexit", "teleport",
    "power_0", "power_1", "power_2", "power_3", "benzin", "area_0",      "area_1", "area_2",       "area_3",
    "area_4",  "auto",    "remote",  "weapon",  "ape",    "biodetect",   "vevdetect"};

// Seven prefixes with four boxes give 28 names, and with .gmz, .p16 and .gms for each of them 84
// files.
const std::vector<std::string> crate_carrier_prefixes = {"opicak",  "u-m-eng", "u-f-eng", "a-m-eng",
                                                         "a-f-eng", "r-m-eng", "r-f-eng"};

const std::vector<std::string> crater_names = {"craters_rocket", "craters_car", "craters_building_small",
                                               "craters_building_big"};

const std::vector<std::string> selection_names = {"ramecky", "hp_lidi", "hp_budovy", "hp_auta", "naklad", "partner"};

const std::vector<std::string> gmz_missile_names = {
    "projektil_bazooka_us", "projektil_us",        "projektil_ar",        "projektil_ru",
    "projektil_mortar",     "projektil_balista",   "projektil_w-r-srock", "projektil_w-u-srock",
    "projektil_w-u-rocket", "projektil_w-r-rocket", "projektil_w-a-rocket"};

// ---- Per-kind names --------------------------------------------------------------

std::string people_name(std::int32_t nation, std::int32_t cls, std::int32_t sex) {
  // The empty result means that this combination has no pictures, and callers test for it before
  // they append "-fal". The indices are not checked against the people tables here; the loaders
  // call person_kind_valid first.
  const std::string& y = world::defhumans.classes[cls].symbols[nation][sex];
  return y.empty() ? std::string() : "people\\" + y;
}

std::string head_name(std::int32_t sex, std::int32_t head) {
  // Sex 1 gives m-, another value gives w-: sex 2 with head 4 is people\w-4head.
  return std::string(sex == 1 ? "people\\m-" : "people\\w-") + std::to_string(head) + "head";
}

std::string chassis_name(std::int32_t chassis) {
  // An empty symbol would still give the non-empty text vehicles\p-, which the collector would not
  // drop. Callers therefore test the symbol before they ask for a vehicle name; the same holds for
  // the wheel, engine, control and weapon names below.
  return "vehicles\\p-" + world::defvehicles.chassis[chassis].symbol;
}

std::string wheel_name(std::int32_t wheel) { return "vehicles\\" + world::defvehicles.wheels[wheel].symbol; }

std::string engine_name(std::int32_t chassis, std::int32_t engine) {
  return "vehicles\\e-" + world::defvehicles.chassis[chassis].symbol + "-" + world::defvehicles.engines[engine].symbol;
}

std::string control_name(std::int32_t chassis, std::int32_t control) {
  return "vehicles\\c-" + world::defvehicles.chassis[chassis].symbol + "-" +
         world::defvehicles.controls[control].symbol;
}

std::string weapon_name(std::int32_t weapon) { return "vehicles\\" + world::defvehicles.weapons[weapon].symbol; }

std::string modweapon_name(std::int32_t weapon, std::int32_t chassis) {
  return "vehicles\\" + world::defvehicles.weapons[weapon].symbol + "-" + world::defvehicles.chassis[chassis].symbol;
}

std::string_view building_folder(std::int32_t nation) {
  // The empty default doubles as the test for a nation without buildings: list_buildings skips
  // such a kind and priprav_obrazky_budovy2 reports it. The views point at literals, so they stay
  // valid for the whole run.
  switch (nation) {
    case 1: return "buildings\\Us\\";
    case 2: return "buildings\\Ar\\";
    case 3: return "buildings\\Ru\\";
    default: return "";
  }
}

namespace {
std::string building_dir(const world::tdefbuilding& d) {
  return std::string(building_folder(d.nation)) + "b-" + d.ident + "\\";
}
std::string dir_suffix(const world::tdefbuilding& d, std::int32_t direction) {
  // A building with a single direction has one file for its six directions, so the number is left
  // out; otherwise direction 3 adds _3.
  return d.SingleDirection ? std::string() : "_" + std::to_string(direction);
}
}  // namespace

std::string building_name(std::int32_t kind, std::int32_t direction) {
  // at() throws std::out_of_range for a kind past the table, and a negative kind becomes a huge
  // index and throws as well.
  const world::tdefbuilding& d = world::defbuildings.buildings.at(std::size_t(kind));
  return building_dir(d) + "b-" + d.ident + dir_suffix(d, direction);
}

std::string building_anim_name(std::int32_t kind, std::int32_t anim, std::int32_t direction) {
  const world::tdefbuilding& d = world::defbuildings.buildings.at(std::size_t(kind));
  // For nation 2, an ident of x, animation 2 and direction 4 this gives buildings\Ar\b-x\a-x_2_4.
  return building_dir(d) + "a-" + d.ident + "_" + std::to_string(anim) + dir_suffix(d, direction);
}

std::string building_place_name(std::int32_t kind) {
  const world::tdefbuilding& d = world::defbuildings.buildings.at(std::size_t(kind));
  return "buildings\\place\\" + world::defbuildings.symbol + "-" + d.ident;
}

std::string enviroment_name(std::int32_t set) {
  return "enviroment\\" + world::defenviroments.enviroment_symbol + "-" +
         world::defenviroments.enviroments[set].symbol;
}

std::string grass_name(std::int32_t type, std::int32_t state, std::int32_t variant) {
  return "grass\\" + std::string(world::defgrass.types[type].symbols[state][variant].view());
}

std::string ground_section_name(std::int32_t ground) {
  // The bound is tested before the table is read, so a kind of 0, or one past the loaded count or
  // 20, gives an empty name.
  if (ground < 1 || ground > std::min(world::ngrounds, 20)) return {};
  const std::string& name = world::defgrounds.grounds[ground].name;
  if (name.empty()) return {};
  std::string s;
  // tolower is undefined for negative values, so the cast keeps letters beyond ASCII within its
  // range. A kind named Dry Grass becomes dry_grass.gbi.
  for (char c : name) s += c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
  return s + ".gbi";
}

// ---- The list --------------------------------------------------------------------

namespace {

// Collects files in order of first request. seen_ holds name and extension joined, out_ holds the
// entries themselves, and the two grow together in add.
class Lister {
 public:
  void add(const std::string& name, const std::string& ext, bool optional = false) {
    if (name.empty()) return;
    // The first request wins, including its optional flag. This is what lets the list functions
    // ask freely for names shared by several kinds or directions.
    if (!seen_.insert(name + ext).second) return;
    out_.push_back({name, ext, optional});
  }
  // A file named with its extension.
  void add_full(const std::string& file) {
    // A dot counts as the start of the extension only when it comes after the last backslash,
    // since an earlier one belongs to a folder name. The text misc\boom.gma splits into misc\boom
    // and .gma.
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.rfind('\\');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
      add(file, "");
    else
      add(file.substr(0, dot), file.substr(dot));
  }
  void gmx(const std::string& s) { add(s, ".gmx"), add(s, ".p16"); }
  void gmz(const std::string& s, bool fst = false) {
    add(s, ".gmz");
    add(s, ".p16");
    if (fst) add(s, ".fst", true);
  }
  void gms(const std::string& s, bool fst = false) {
    add(s, ".gms");
    if (fst) add(s, ".fst", true);
  }
  void gma(const std::string& s, bool fst = false) {
    add(s, ".gma");
    if (fst) add(s, ".fst", true);
  }
  // Moves the list out, so the collector is spent after this call.
  std::vector<TSpriteFile> take() { return std::move(out_); }

 private:
  std::set<std::string> seen_;
  std::vector<TSpriteFile> out_;
};

// Lists the sets whose names do not depend on a unit or map object. Most names are constants, but
// fires, explosions and grass come from the rules.
void list_fixed(Lister& l) {
  using world::defvehicles;
  l.gmz("people\\figurky2");
  l.gmz("people\\sada");
  for (int k = 2; k <= 9; ++k) l.add("misc\\vlnky\\vlnka_" + std::to_string(k), ".gmq");
  l.add("misc\\vlnky_clovicka", ".gma");
  for (int k = 0; k <= 7; ++k) l.add("efects\\lapser\\time_lapser_" + std::to_string(k), ".gma");
  for (int k = 0; k <= 7; ++k) l.add("efects\\vevcont\\vevcont_" + std::to_string(k), ".gma");
  for (int n = 1; n <= 3; ++n) l.gmz("misc\\box" + std::to_string(n));
  for (int n = 1; n <= 10; ++n) l.gmz("misc\\art" + std::to_string(n));
  l.gmx("misc\\b-dummy");
  l.gmx("misc\\b-enter");
  l.gmz("misc\\vlajka-vlajka");
  l.gmz("misc\\vlajka-zerd");
  l.gmz("misc\\vlajka-masha");
  for (int k = 0; k <= 2; ++k) l.gma("efects\\ohen\\obl" + std::to_string(k));
  l.gma("efects\\ohen\\plamen");
  for (int n = 1; n <= 4; ++n) l.gmz("misc\\crew" + std::to_string(n));
  l.gma("misc\\textiky");
  for (const std::string& p : crate_carrier_prefixes)
    for (int n = 1; n <= 4; ++n) {
      l.gmz("people\\" + p + "-box" + std::to_string(n));
      l.gms("people\\" + p + "-box" + std::to_string(n));
    }
  for (const std::string& c : crater_names) l.gma("efects\\craters\\" + c, true);
  l.gma("misc\\vlajka");
  l.gma("efects\\lasers\\dlaser");
  for (int n = 1; n <= kLaserStyleSets; ++n) {
    l.gma("efects\\lasers\\lasseg_" + std::to_string(n));
    l.gma("efects\\lasers\\lasseg_end_" + std::to_string(n));
  }
  l.add("efects\\warp\\warp2", ".gmt");

  for (const std::string& f : defvehicles.fires)
    if (!f.empty()) l.gma("efects\\fires\\" + f);
  // The count read from the rules is capped by the table size, so a larger count cannot index past
  // the end.
  for (int i = 1; i <= std::min(world::ndefExplosions, world::maxexplosions); ++i)
    l.add_full("efects\\explosions\\" + world::defExplosion[i].gma_file);
  // The number has two digits, so 7 becomes vev_new_07.
  for (int k = 0; k <= 29; ++k) l.add(std::string("efects\\vev\\vev_new_") + (k < 10 ? "0" : "") + std::to_string(k), ".gma");

  for (const std::string& m : gmz_missile_names) l.gmz("efects\\missiles\\" + m);
  l.gma("efects\\missiles\\projektil_srock_start");
  l.gma("efects\\missiles\\projektil_srock_end");
  l.gma("efects\\missiles\\projektil_end");
  l.gma("efects\\missiles\\oblacky");
  l.gma("efects\\missiles\\plamenomet");

  for (const std::string& a : animsel_names) l.gma(a);
  for (const TCursorName& c : cursor_names) l.gmx(std::string("cursors\\") + c.name);
  for (const std::string& g : logo_names) l.gma("misc\\loga\\logo_" + g);
  for (const std::string& s : selection_names) l.gmx("misc\\selekce\\" + s);
  l.gma("misc\\talk");
  for (int v = 1; v <= 2; ++v) {
    l.gmx("enviroment\\ptak" + std::to_string(v));
    l.gms("enviroment\\ptak" + std::to_string(v));
  }

  for (int j = 1; j <= std::min(world::ngrasstypes, 10); ++j)
    for (int state = 1; state <= 2; ++state)
      for (int k = 0; k < std::min<int>(world::defgrass.types[j].count[state], 16); ++k)
        if (!world::defgrass.types[j].symbols[state][k].empty()) l.gmz(grass_name(j, state, k));
}

void list_people(Lister& l) {
  // A person kind gives eight files: .gmz, .p16, .fst and .gms for the standing set and the same
  // four for -fal. The frame table is requested with both the picture and the shadow but listed
  // once.
  for (int c = 1; c <= 99; ++c)
    for (int n = 0; n <= 3; ++n)
      for (int s = 1; s <= 2; ++s) {
        const std::string y = people_name(n, c, s);
        if (y.empty()) continue;
        l.gmz(y, true);
        l.gms(y, true);
        l.gmz(y + "-fal", true);
        l.gms(y + "-fal", true);
      }
  for (int s = 1; s <= 2; ++s)
    for (int h = 1; h <= 9; ++h) l.gmz(head_name(s, h));
}

void list_vehicles(Lister& l) {
  using world::defvehicles;
  // Weapons with per-chassis sets are listed under their plain name too, because a building loads
  // its weapon through priprav_obrazky_zbrane, which does not look at modchassis.
  for (int w = 1; w <= 200; ++w) {
    const world::tdefweapon& d = defvehicles.weapons[w];
    if (!d.symbol.empty()) l.gmz(weapon_name(w));
  }
  for (int p = 1; p <= 100; ++p) {
    const world::tdefchassis& ch = defvehicles.chassis[p];
    if (ch.symbol.empty()) continue;
    l.gmz(chassis_name(p), true);
    l.gms(chassis_name(p), true);
    for (int i = 1; i <= std::min(ch.nwheels, 8); ++i) {
      const int w = ch.wheels[i];
      // Wheel slots can hold a number outside the wheel table; the range test must come before the
      // symbol is read.
      if (decltype(defvehicles.wheels)::in_range(w) && !defvehicles.wheels[w].symbol.empty())
        l.gmz(wheel_name(w), true);
    }
    for (int m = 1; m <= 5; ++m)
      if (!defvehicles.engines[m].symbol.empty() && defvehicles.engines[m].chassis[p]) l.gmz(engine_name(p, m), true);
    for (int c = 1; c <= 5; ++c) {
      if (defvehicles.controls[c].symbol.empty() || !defvehicles.controls[c].chassis[p]) continue;
      l.gmz(control_name(p, c), true);
      // Mirrors priprav_obrazky_vozidla, which also loads control 1 when a chassis of nation 2 has
      // control 2.
      if (c == 2 && ch.nation == 2 && !defvehicles.controls[1].symbol.empty()) l.gmz(control_name(p, 1), true);
    }
    // No rule narrows the pairs here, so a modchassis weapon is listed with each chassis that has
    // a symbol.
    for (int w = 1; w <= 200; ++w) {
      const world::tdefweapon& d = defvehicles.weapons[w];
      if (d.modchassis && !d.symbol.empty()) l.gmz(modweapon_name(w, p), true);
    }
  }
}

void list_buildings(Lister& l) {
  const std::vector<world::tdefbuilding>& t = world::defbuildings.buildings;
  for (std::size_t kind = 1; kind < t.size(); ++kind) {
    const world::tdefbuilding& d = t[kind];
    if (d.ident.empty() || building_folder(d.nation).empty()) continue;
    l.gmx(building_place_name(std::int32_t(kind)));
    for (int dir = 0; dir <= 5; ++dir) {
      l.gmz(building_name(std::int32_t(kind), dir));
      l.gms(building_name(std::int32_t(kind), dir));
      // Single-direction buildings keep their effect points under direction 0. The names asked for
      // below are then equal for the six directions, and the collector keeps one.
      const int pd = d.SingleDirection ? 0 : dir;
      for (int ph = 0; ph < std::min(d.nphases, world::kMaxBuildingPhase + 1); ++ph) {
        const world::tdbphase* phase = d.phases[ph].get();
        if (phase == nullptr) continue;
        const world::tdbdir& pts = phase->dirs[pd];
        for (int i = 0; i < std::min(pts.npoints, world::kMaxPhasePoint + 1); ++i) {
          // The sign selects the kind of picture: -1 to -3 is an animation of this building, so -2
          // asks for animation 2, while 0 and above is an index into the effect table shared by
          // the buildings.
          const int e = pts.points[i].efect;
          if (e < 0 && e >= -3)
            l.gmz(building_anim_name(std::int32_t(kind), -e, dir));
          else if (e >= 0 && e <= world::kMaxBuildingEfect && !world::defbuildings.efects[e].filename.empty())
            l.add_full("buildings\\efects\\" + world::defbuildings.efects[e].filename);
        }
      }
    }
  }
}

void list_enviroments(Lister& l) {
  for (int e = 1; e <= world::maxenviroments; ++e) {
    const world::tdefenviroment& d = world::defenviroments.enviroments[e];
    if (d.symbol.empty()) continue;
    // These three types are the ones priprav_obrazky_prekazky loads pictures for; other
    // environment sets have no files to list.
    if (d.envtype != world::envtype_single_tree && d.envtype != world::envtype_boulder &&
        d.envtype != world::envtype_boulder_shadow)
      continue;
    l.gmz(enviroment_name(e));
    l.gms(enviroment_name(e));
  }
}

}  // namespace

std::vector<TSpriteFile> ugr_file_names() {
  // A new collector for each call makes the result follow the rules loaded at that moment.
  Lister l;
  list_fixed(l);
  list_people(l);
  list_vehicles(l);
  list_buildings(l);
  list_enviroments(l);
  return l.take();
}

}  // namespace pictures
