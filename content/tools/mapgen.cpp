// mapgen: a mission's map stream from a short description.
//
//   mapgen <rules archive> <description> <mission folder>
//
// The engine is set up over the rules archive (Data1.kqp), the map is made
// and filled as the description says, its units are made through the world
// model's creation checks and routines, and the saves library writes it as
// <mission folder>/map.bin2 with nodes.bin beside it.
//
// Description lines (text after '#' ignored), words separated by blanks:
//
//   size W H                       the map, W x H hexes (first line)
//   ground K                       every hex of ground kind K (1 open ground)
//   hill X,Y radius R height H     a round hill, H at its top, falling off
//   patch X,Y radius R ground K    a round patch of ground kind K
//   birds N [small P]              N birds (0..50) over the map, P % of them
//                                  small (50 unless given)
//   player SIDE                    the local player's side
//   human SIDE at X,Y class C [nation N] [facing F] [skill S]
//   vehicle SIDE at X,Y chassis C engine E control K weapon W [nation N] [facing F]
//   building SIDE at X,Y type T [nation N] [facing F] [level L]
//
// The map shows the ground sections of its most common ground kind (the
// generated groundbi\<kind>.gbi), named in its MAP_GBI.
//
// Units are numbered in the order of their lines.  A fault names the file,
// the line and what is wrong, and nothing is written.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ai/uai_calls.h"
#include "ai/umc_script_calls.h"
#include "script/velm_script_calls.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/usaveloadutils.h"
#include "pictures/ugr_names.h"
#include "saves/umaplooks.h"
#include "saves/umapstream.h"
#include "saves/usaves_calls.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "world/u_map.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/udesclines.h"
#include "world/utxtmap.h"

namespace {

using namespace world;

struct Fault {
  std::string text;
};

// mapgen's lines: numbers of at most a million, '+' allowed, sides 0..8, a
// repeated option taking its last value, and fewer options than the kit's.
const DescriptionForms& map_forms() {
  static const DescriptionForms forms = [] {
    DescriptionForms f;
    f.ends_early = "the line ends too early";
    f.plus_sign = true;
    f.largest = 1000000;
    f.last_option_wins = true;
    f.checked_sides = true;
    f.human_options = {"nation", "facing", "skill"};
    f.vehicle_options = {"nation", "facing"};
    f.building_options = {"nation", "facing", "level"};
    return f;
  }();
  return forms;
}

// Every hex within radius r of (cx, cy), with its distance squared.
template <class F>
void round_area(std::int32_t cx, std::int32_t cy, std::int32_t r, F f) {
  for (std::int32_t y = cy - r; y <= cy + r; ++y)
    for (std::int32_t x = cx - r; x <= cx + r; ++x) {
      if (!valid_hex(x, y)) continue;
      const std::int32_t d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (d2 <= r * r) f(hexes[y][x], d2);
    }
}

void ground_kind(const DescriptionLine& l, std::int32_t kind) {
  if (kind < 1 || kind > 255) l.fail("ground kind is 1..255");
}

// The map and its units as the description says.
void build(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw Fault{file + ": cannot be read"};
  std::int32_t number = 0;
  bool terrain_done = false;
  for (std::string text; std::getline(in, text);) {
    ++number;
    if (const std::size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    DescriptionLine l(file + ":" + std::to_string(number), text, map_forms());
    if (l.empty()) continue;
    const std::string key = l.word();
    if (key == "size") {
      if (map != nullptr) l.fail("the map has its size already");
      const std::int32_t w = l.number("width"), h = l.number("height");
      if (w < 8 || h < 8 || w > 1000 || h > 1000) l.fail("a map is 8..1000 hexes each way");
      map_create(w, h);
      continue;
    }
    if (map == nullptr) l.fail("the first line is 'size W H'");
    const bool unit_line = key == "human" || key == "vehicle" || key == "building" || key == "player";
    if (unit_line && !terrain_done) {
      uprav_mapu_bez_zmeny_vysek();  // heights become nodes, slopes and costs before units stand on them
      simulation::InitGame();
      terrain_done = true;
    } else if (!unit_line && terrain_done) {
      l.fail("terrain lines come before the units");
    }
    if (key == "ground") {
      const std::int32_t kind = l.number("ground kind");
      ground_kind(l, kind);
      for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].teren = std::uint8_t(kind);
    } else if (key == "hill" || key == "patch") {
      std::int32_t x, y;
      l.hex(x, y);
      l.expect("radius");
      const std::int32_t r = l.number("radius");
      if (r < 0 || r > 100) l.fail("radius is 0..100");
      if (key == "hill") {
        l.expect("height");
        const std::int32_t top = l.number("height");
        if (top < 0 || top > 60) l.fail("height is 0..60");
        round_area(x, y, r, [&](thex& h, std::int32_t d2) {
          std::int32_t d = 0;
          while ((d + 1) * (d + 1) <= d2) ++d;
          const std::int32_t v = top * (r + 1 - d) / (r + 1);
          h.vyska2 = std::uint8_t(std::max<std::int32_t>(h.vyska2, v));
        });
      } else {
        l.expect("ground");
        const std::int32_t kind = l.number("ground kind");
        ground_kind(l, kind);
        round_area(x, y, r, [&](thex& h, std::int32_t) { h.teren = std::uint8_t(kind); });
      }
    } else if (key == "birds") {
      const std::int32_t n = l.number("birds");
      if (n < 0 || n > 50) l.fail("birds are 0..50");
      std::int32_t small = 50;
      if (!l.done()) {
        l.expect("small");
        small = l.number("small");
        if (small < 0 || small > 100) l.fail("small is 0..100 percent");
      }
      saves::map_looks.eagles = {n, small};
    } else if (key == "player") {
      const std::int32_t side = l.number("side");
      if (side < 0 || side > 8) l.fail("side is 0..8");
      ktery_hrac = std::uint8_t(side);
    } else if (key == "human") {
      make_described_human(l, false);
    } else if (key == "vehicle") {
      make_described_vehicle(l);
    } else if (key == "building") {
      make_described_building(l);
    } else {
      l.fail("unknown line '" + key + "'");
    }
    if (!l.done()) l.fail("unknown word '" + l.word() + "'");
  }
  if (map == nullptr) throw Fault{file + ": no 'size' line"};
  if (!terrain_done) {
    uprav_mapu_bez_zmeny_vysek();
    simulation::InitGame();
  }
}

// The ground-section file of the ground kind most hexes have; the lower
// kind on a tie.
std::string ground_sections_of_map() {
  std::array<std::int64_t, 256> count{};
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) ++count[hexes[y][x].teren];
  std::size_t best = 1;
  for (std::size_t k = 1; k < count.size(); ++k)
    if (count[k] > count[best]) best = k;
  return pictures::ground_section_name(std::int32_t(best));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mapgen <rules archive.kqp> <map description> <mission folder>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::string stem = fs::absolute(argv[1]).string();
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".kqp") == 0) stem.resize(stem.size() - 4);
  const fs::path out = fs::absolute(argv[3]);
  try {
    if (!fs::is_regular_file(stem + ".kqp")) throw Fault{stem + ".kqp: no such archive"};
    foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "|" + foundation::PakGamePath(stem));
    saves::register_saves_calls();
    ai::register_commander_calls();
    ai::register_ai_calls();
    script::register_script_calls();
    simulation::InitGameEngine();
    simulation::InitBefore();
    simulation::reset_tick_and_context();
    build(argv[2]);
    saves::map_looks.map_gbi = ground_sections_of_map();
    if (saves::map_looks.map_gbi.empty())
      throw Fault{std::string(argv[2]) + ": the map's ground kind has no name in the rules, so no ground sections"};
    fs::create_directories(out);
    foundation::SaveLoadUtils.bin = true;
    saves::save_map(foundation::AddBackSlash(foundation::PakGamePath(out.string())), "map.bin2");
    foundation::SaveLoadUtils.bin = false;
  } catch (const Fault& f) {
    std::fprintf(stderr, "mapgen: %s\n", f.text.c_str());
    return 1;
  } catch (const DescriptionFault& f) {
    std::fprintf(stderr, "mapgen: %s\n", f.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mapgen: %s: %s\n", argv[2], e.what());
    return 1;
  }
  return 0;
}
