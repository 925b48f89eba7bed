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
//   player SIDE                    the local player's side
//   human SIDE at X,Y class C [nation N] [facing F] [skill S]
//   vehicle SIDE at X,Y chassis C engine E control K weapon W [nation N] [facing F]
//   building SIDE at X,Y type T [nation N] [facing F] [level L]
//
// Units are numbered in the order of their lines.  A fault names the file,
// the line and what is wrong, and nothing is written.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/usaveloadutils.h"
#include "saves/umapstream.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "world/u_map.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/utxtmap.h"

namespace {

using namespace world;

struct Fault {
  std::string text;
};

class Line {
 public:
  Line(std::string file, std::int32_t number, const std::string& text) : where_(file + ":" + std::to_string(number)) {
    std::istringstream in(text);
    for (std::string w; in >> w;) words_.push_back(w);
  }
  bool empty() const { return words_.empty(); }
  bool done() const { return pos_ >= words_.size(); }
  [[noreturn]] void fail(const std::string& why) const { throw Fault{where_ + ": " + why}; }
  const std::string& word() {
    if (done()) fail("the line ends too early");
    return words_[pos_++];
  }
  std::int32_t number(const std::string& what) {
    const std::string& w = word();
    try {
      std::size_t used = 0;
      const long v = std::stol(w, &used);
      if (used == w.size() && v >= -1000000 && v <= 1000000) return std::int32_t(v);
    } catch (const std::exception&) {
    }
    fail(what + " is not a number: " + w);
  }
  void expect(const char* keyword) {
    const std::string& w = word();
    if (w != keyword) fail(std::string("expected '") + keyword + "', found '" + w + "'");
  }
  void hex(std::int32_t& x, std::int32_t& y) {
    const std::string& w = word();
    const std::size_t comma = w.find(',');
    if (comma == std::string::npos) fail("a hex is X,Y: " + w);
    Line part(where_, 0, w.substr(0, comma) + " " + w.substr(comma + 1));
    part.where_ = where_;
    x = part.number("x");
    y = part.number("y");
    if (map == nullptr || !valid_hex(x, y)) fail("no hex " + w + " on the map");
  }
  // The optional "key value" pairs after the fixed part.
  std::map<std::string, std::int32_t> options(std::initializer_list<const char*> allowed) {
    std::map<std::string, std::int32_t> o;
    while (!done()) {
      const std::string key = word();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
        fail("unknown word '" + key + "'");
      o[key] = number(key);
    }
    return o;
  }

 private:
  std::string where_;
  std::vector<std::string> words_;
  std::size_t pos_ = 0;
};

std::int32_t get(const std::map<std::string, std::int32_t>& o, const char* key, std::int32_t otherwise) {
  const auto it = o.find(key);
  return it == o.end() ? otherwise : it->second;
}

void check(bool allowed, const Line& l) {
  if (!allowed) l.fail("the creation check refuses it: " + (errormesg.empty() ? std::string("no reason given") : errormesg));
}

tunitcreate common(std::int32_t side, std::int32_t x, std::int32_t y, const std::map<std::string, std::int32_t>& o,
                   std::int32_t nation, const Line& l) {
  const std::int32_t facing = get(o, "facing", 0);
  if (facing < 0 || facing > 5) l.fail("facing is 0..5");
  if (side < 0 || side > 8) l.fail("side is 0..8");
  tunitcreate c;
  c.nplaced = true;
  c.x = x;
  c.y = y;
  c.sm = std::uint8_t(facing);
  c.side = side;
  c.nnat = std::uint8_t(nation);
  c.nhp = 1000;
  return c;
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

void make_human(Line& l) {
  const std::int32_t side = l.number("side");
  l.expect("at");
  std::int32_t x, y;
  l.hex(x, y);
  l.expect("class");
  const std::int32_t cls = l.number("class");
  if (cls < 1 || cls > 99) l.fail("class is 1..99");
  const auto o = l.options({"nation", "facing", "skill"});
  thumancreate cr;
  cr.unitcr = common(side, x, y, o, get(o, "nation", 1), l);
  cr.npoh = 1;
  cr.npov = std::uint8_t(cls);
  cr.nrandomseed = 1;
  cr.herec = '@';
  cr.nattr[1] = 10;
  cr.nattr[2] = 10;
  for (int i = 1; i <= 4; ++i) cr.nbsk[i] = get(o, "skill", 5);
  check(can_create_unit(cr.unitcr) && can_create_human(cr), l);
  if (create_human(cr, false) == nullptr) l.fail("no person was made");
}

void make_vehicle(Line& l) {
  const std::int32_t side = l.number("side");
  l.expect("at");
  std::int32_t x, y;
  l.hex(x, y);
  tvehiclecreate cr;
  l.expect("chassis");
  cr.chas = l.number("chassis");
  l.expect("engine");
  cr.eng = l.number("engine");
  l.expect("control");
  cr.con = l.number("control");
  l.expect("weapon");
  cr.weap = l.number("weapon");
  if (cr.chas < 1 || cr.chas > 40) l.fail("no chassis " + std::to_string(cr.chas));
  const auto o = l.options({"nation", "facing"});
  cr.unitcr = common(side, x, y, o, get(o, "nation", defvehicles.chassis[std::size_t(cr.chas)].nation), l);
  cr.nfuel = 100;
  check(can_create_unit(cr.unitcr) && can_create_vehicle(cr), l);
  if (create_vehicle(cr) == nullptr) l.fail("no vehicle was made");
}

void make_building(Line& l) {
  const std::int32_t side = l.number("side");
  l.expect("at");
  std::int32_t x, y;
  l.hex(x, y);
  l.expect("type");
  const std::int32_t type = l.number("type");
  if (type < 1 || type > nbuildings) l.fail("no building type " + std::to_string(type));
  const auto o = l.options({"nation", "facing", "level"});
  tbuildingcreate cr;
  cr.unitcr = common(side, x, y, o, get(o, "nation", defbuildings.buildings[std::size_t(type)].nation), l);
  cr.ntyp = type;
  cr.nlevel = std::uint8_t(get(o, "level", 1));
  cr.nbase = -1;
  std::int32_t code = 0;
  const bool allowed = can_create_unit(cr.unitcr) && can_create_building(cr, true, code, false);
  if (!allowed) {
    delete cr.nbudetvar;
    cr.nbudetvar = nullptr;
  }
  check(allowed, l);
  if (create_building(cr) == nullptr) l.fail("no building was made");
}

void ground_kind(const Line& l, std::int32_t kind) {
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
    Line l(file, number, text);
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
    } else if (key == "player") {
      const std::int32_t side = l.number("side");
      if (side < 0 || side > 8) l.fail("side is 0..8");
      ktery_hrac = std::uint8_t(side);
    } else if (key == "human") {
      make_human(l);
    } else if (key == "vehicle") {
      make_vehicle(l);
    } else if (key == "building") {
      make_building(l);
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
    simulation::InitGameEngine();
    simulation::InitBefore();
    simulation::reset_tick_and_context();
    build(argv[2]);
    fs::create_directories(out);
    foundation::SaveLoadUtils.bin = true;
    saves::save_map(foundation::AddBackSlash(foundation::PakGamePath(out.string())), "map.bin2");
    foundation::SaveLoadUtils.bin = false;
  } catch (const Fault& f) {
    std::fprintf(stderr, "mapgen: %s\n", f.text.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mapgen: %s: %s\n", argv[2], e.what());
    return 1;
  }
  return 0;
}
