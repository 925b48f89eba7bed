/*
 * Reads the building types and their effect pictures into the global defbuildings and gives
 * checked access to the types. read_defbuildings clears the table, then applies each keyword to
 * the entry chosen by the last BUILDING word, growing the table through UpdateArrays when a number
 * lies beyond it. Once the end word is read, link_upgrades fills in the backward links, which
 * needs all types to be present. nbuildings is the highest number declared, not a count of
 * declarations, and bounds the loops that walk the table.
 */
#include "world/ugameinit_buildings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "world/udatstr_globals.h"

namespace world {

void (*UpdateArrays_Pictures)(bool FillAll) = nullptr;

void UpdateArrays(bool FillAll) {
  std::vector<tdefbuilding>& t = defbuildings.buildings;
  // resize keeps existing entries and value-initialises added ones, but it may move the table, so
  // pointers and references to entries do not survive this call.
  t.resize(static_cast<size_t>(maxbuildings) + 1);
  if (FillAll)
    for (tdefbuilding& b : t) b = tdefbuilding{};
  else
    t.back() = tdefbuilding{};
  if (UpdateArrays_Pictures) UpdateArrays_Pictures(FillAll);
}

void read_shape(thexshape& shape, std::string_view section) {
  std::int32_t count = read_int();
  std::vector<tshortpoint> points;
  // The points grow as they are read, so a count larger than the file
  // fails at the file's end instead of reserving it all.
  if (count > 0) points.reserve(static_cast<size_t>(std::min(count, 256)));
  for (std::int32_t i = 0; i < count; ++i) {
    tshortpoint p;
    p.x = read_int16("point", section);
    p.y = read_int16("point", section);
    points.push_back(p);
  }
  // The shape is replaced only after the last pair is read; a read that fails midway leaves the
  // old points and count together.
  shape.points = std::move(points);
  shape.count = count;
}

void free_gameinit_building_shapes() {
  std::vector<tdefbuilding>& t = defbuildings.buildings;
  // Entry 0 is left out, and count keeps the number read although the points are gone, so later
  // loops must go by points.size().
  for (std::int32_t i = 1; i <= nbuildings && size_t(i) < t.size(); ++i) {
    t[size_t(i)].shape.points = {};
    t[size_t(i)].entrances.points = {};
  }
}

namespace {

constexpr const char* S = "BUILDINGS";

// Gives a newly declared number its starting values. ident, obstacle, time, flek_type and attack
// are not touched: they come from the cleared table, or from an earlier block if the number is
// declared twice in one section.
void reset_building(tdefbuilding& b) {
  b.NAME.clear();
  b.icon.clear();
  b.upgraded_from = -1;
  b.upgraded_to = -1;
  b.nation = 0;
  b.kind = 0;
  b.size = 0;
  b.humans = 0;
  b.tech = 0;
  b.sight = 0;
  b.height = 0;
  b.spawnondeath = 0;
  b.spawnondeathcount = 0;
  b.weapon = 0;
  b.pristavek = false;
  b.canattack = false;
  b.SingleDirection = false;
  for (int i = 1; i <= 3; ++i) b.material[i] = 0;
  b.energy = 0;
  b.defend = 1;
  b.shape.count = 0;
  b.shape.points.clear();
  b.entrances.count = 0;
  b.entrances.points.clear();
  b.sel_ox = 0;
  b.sel_oy = -30;
  b.repair = 100;
  b.commbuttonpage = -1;
}

// Links hold kinds, not building numbers, with -1 for no link. Example: a type of kind 7 with
// upgraded_to 8 gives every kind 8 type of its nation upgraded_from 7. If several types lead to
// the same kind, the one with the highest number is written last and stays.
void link_upgrades() {
  std::vector<tdefbuilding>& t = defbuildings.buildings;
  // A 0 in either link cancels both, before the pass below can follow upgraded_to; that pass may
  // still set upgraded_from again.
  for (tdefbuilding& b : t)
    if (b.upgraded_from == 0 || b.upgraded_to == 0) b.upgraded_from = b.upgraded_to = -1;
  for (std::int32_t bi = 1; bi <= nbuildings; ++bi) {
    const tdefbuilding& b = t[size_t(bi)];
    if (b.upgraded_to == -1) continue;
    for (std::int32_t ai = 1; ai <= nbuildings; ++ai) {
      tdefbuilding& a = t[size_t(ai)];
      if (a.nation == b.nation && a.kind == b.upgraded_to) a.upgraded_from = b.kind;
    }
  }
}

}  // namespace

void read_defbuildings() {
  UpdateArrays(true);
  nbuildings = 0;
  std::int32_t cur = 0;
  std::vector<tdefbuilding>& t = defbuildings.buildings;
  for (;;) {
    std::string w = read_word();
    if (w == "BUILDING_LABEL") {
      defbuildings.BUILDING_LABEL = read_word();
      continue;
    }
    if (w == "BUILDING_SYMBOL") {
      defbuildings.symbol = read_word();
      continue;
    }
    if (w == "BUILDING") {
      cur = read_int_in(0, kMaxBuildingNumber, "BUILDING", S);
      // With entries 0 to 40, number 45 sets maxbuildings to 45 and the table then holds 46
      // entries.
      if (t.size() < size_t(cur) + 1) {
        maxbuildings = cur;
        UpdateArrays(false);
      }
      nbuildings = std::max(nbuildings, cur);
      reset_building(t[size_t(cur)]);
      continue;
    }
    if (w == "END_OF_BUILDINGS") break;
    // Fetched anew for each word because a BUILDING may have moved the table. Before the first
    // BUILDING cur is 0, so keywords there go to entry 0.
    tdefbuilding& b = t.at(size_t(cur));
    if (w == "IDENT") {
      b.ident = read_word();
    } else if (w == "NAME") {
      b.NAME = read_word();
    } else if (w == "NATION") {
      b.nation = read_byte("NATION", S);
    } else if (w == "SINGLEDIRECTION") {
      b.SingleDirection = read_int() == 1;
    } else if (w == "SPAWNONDEATH") {
      b.spawnondeath = read_int16("SPAWNONDEATH", S);
      b.spawnondeathcount = read_byte("SPAWNONDEATH", S);
    } else if (w == "SIGHT") {
      b.sight = read_byte("SIGHT", S);
    } else if (w == "REPAIR") {
      b.repair = read_byte("REPAIR", S);
    } else if (w == "HEIGHT") {
      b.height = read_int16("HEIGHT", S);
    } else if (w == "WEAPON") {
      b.weapon = read_int16("WEAPON", S);
    } else if (w == "ICON") {
      b.icon = read_word();
    } else if (w == "COMMBUTTONPAGE") {
      b.commbuttonpage = read_int();
    } else if (w == "KIND") {
      b.kind = read_int();
      // The order of words matters: an UPGRADED_TO after KIND replaces this 8, one before it is
      // overwritten.
      if (b.kind == 7) b.upgraded_to = 8;  // a half laboratory becomes a full one
      b.pristavek = b.kind >= 16 && b.kind <= 25;
    } else if (w == "OBSTACLE") {
      // The file's number is inverted: 0 sets the flag, anything else clears it.
      b.obstacle = read_int() == 0;
    } else if (w == "SHAPE") {
      read_shape(b.shape, "BUILDINGS SHAPE");
    } else if (w == "ENTRANCES") {
      read_shape(b.entrances, "BUILDINGS ENTRANCES");
    } else if (w == "PHASE") {
      // The three numbers are read and dropped, so that the next word read is a keyword again.
      for (int i = 0; i < 3; ++i) read_int();
    } else if (w == "UPGRADED_FROM") {
      b.upgraded_from = read_int();
    } else if (w == "UPGRADED_TO") {
      b.upgraded_to = read_int();
    } else if (w == "CANS" || w == "MATERIAL") {
      b.material[1] = read_int();
    } else if (w == "OIL") {
      b.material[2] = read_int();
    } else if (w == "DODIREZA") {
      b.material[3] = read_int();
    } else if (w == "POWER") {
      b.energy = read_int();
    } else if (w == "DEFENSE") {
      b.defend = read_int();
    } else if (w == "ATTACK") {
      read_int();
    } else if (w == "ATTACK_BRASK") {
      b.canattack = true;
      read_defattack(b.attack, S);
    } else if (w == "TIME") {
      b.time = read_int();
    } else if (w == "HUMANS") {
      b.humans = read_byte("HUMANS", S);
    } else if (w == "TECHNOLOGY") {
      b.tech = read_byte("TECHNOLOGY", S);
    } else if (w == "FLEK_TYPE") {
      b.flek_type = read_int();
    } else if (w == "SEL_XY") {
      b.sel_ox = read_int();
      b.sel_oy = read_int();
    } else {
      read_unexpected(w, S);
    }
  }
  link_upgrades();
}

void read_defbuildings_efects() {
  std::int32_t n = 0;
  for (;;) {
    std::string w = read_word();
    if (w == "END_OF_BUILDINGS_EFECTS") return;
    std::int32_t mode;
    if (w == "N")
      mode = 0;
    else if (w == "P")
      mode = 1;
    else if (w == "K")
      mode = 2;
    else
      read_unexpected(w, "EFECTS");
    // Tested before the write: n = 300 still fits as the 301st entry, and one more entry is an
    // error. The end word is handled earlier, so a full list can still be closed.
    if (n > kMaxBuildingEfect) range_error(n, 0, kMaxBuildingEfect, "entry", "EFECTS");
    defbuildings.efects[n].efmode = mode;
    defbuildings.efects[n].filename = read_word();
    ++n;
  }
}

// Gives null for a number outside the table. A number inside it that was never declared still
// gives its entry, and the pointer holds only until the table is resized.
const tdefbuilding* building_def(std::int32_t druh) {
  const auto& defs = defbuildings.buildings;
  if (druh < 0 || std::size_t(druh) >= defs.size()) return nullptr;
  return &defs[std::size_t(druh)];
}

}  // namespace world
