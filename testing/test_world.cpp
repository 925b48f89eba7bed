/*
 * Sets up a small game world for tests, fills it with units, builds order messages as text and
 * runs ticks with a checksum after each. The world lives in global tables, so the constructor and
 * destructor both reset it, and two TestWorlds would share the same state. Units get their fields
 * first, then a slot through enter_at() and, if wanted, a place on the map; those pushed out of a
 * slot are kept in loose_ so that free_everything() can still find them. TempGameFolder swaps the
 * game folder for a temporary one during its lifetime.
 */
#include "testing/test_world.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "platform/fs.h"
#include "simulation/game_state.h"
#include "simulation/ucrc.h"
#include "simulation/ugame.h"
#include "simulation/umikrotasks.h"
#include "testing/core_links.h"
#include "world/destroy_seam.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr_globals.h"
#include "world/udestroy.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata.h"

namespace zarn_testing {

using namespace world;

namespace {

std::string f4(std::int32_t n) {
  std::string s = std::to_string(n);
  return s.size() >= 4 ? s : std::string(4 - s.size(), '0') + s;
}

}  // namespace

TestWorld::TestWorld(const Setup& setup) {
  // Registered first: the reset reaches the script machine and the AI
  // through them.
  const CoreLinks links;
  simulation::reset_game_state();
  foundation::assertions_enabled = true;
  // Seeded after the reset and before the map is made, so each world starts from the random state
  // its setup asks for.
  foundation::init_rand(setup.seed);
  if (setup.movement) mikrodat_init();
  // A width of 0 gives a world without a map.
  if (setup.width > 0) {
    map_create(setup.width, setup.height);
    if (setup.movement) {
      for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
          nodes[ny][nx].trava1 = 0;
          nodes[ny][nx].trava2 = 0;
        }
      nastav_vsechno();
    }
  }
  // Set last, so the clock setting survives the reset above and does not hold during set-up.
  simulation::GameRunning = setup.running;
}

TestWorld::~TestWorld() {
  // Must come before the reset, since the units are found through the global table and crate list.
  free_everything();
  simulation::reset_game_state();
}

void TestWorld::free_everything() {
  // An entry without a crate is unlinked here; for the others the loop relies on destroy_crates to
  // take the entry off the list, or it would not end.
  while (seznam_beden != nullptr) {
    TKQUnit* crate = seznam_beden->obj;
    if (crate == nullptr) {
      tjednabedna* n = seznam_beden;
      seznam_beden = n->next;
      delete n;
      continue;
    }
    destroy_crates(crate);
  }
  // Each unit once, though a loose one may have entered the table and one
  // may stand in several slots.
  std::vector<TKQUnit*> all = units();
  // std::unique drops only neighbours that are equal, so the pointers are sorted first; a pointer
  // left in twice would be deleted twice.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  // Tasks and path requests first: a request may name another unit.
  for (TKQUnit* u : all) {
    simulation::destroy_unit_tasks(u);
    simulation::zrus_podane_i_plnene_zadosti(u);
  }
  // A second pass, begun only when no unit has tasks or requests left that could name a deleted
  // one.
  for (TKQUnit* u : all) delete u;
  // Clears the whole table, not just up to njednotek, so that no slot keeps a pointer to a deleted
  // unit.
  for (std::int32_t n = 1; n <= maxjednotek; ++n) jednotky[n] = nullptr;
  njednotek = 0;
  loose_.clear();
  if (map != nullptr) map_kill(map);
}

void TestWorld::enter(TKQUnit* u, std::uint8_t side, std::int32_t x, std::int32_t y, std::uint8_t facing,
                      bool sight) {
  // Goes first because it may raise, and then it has already deleted u. An x of 0 means the unit
  // gets a number but no place on the map.
  enter_at(u, njednotek + 1);
  fill(u, side);
  if (x != 0) place(u, x, y, facing, sight);
}

std::vector<TKQUnit*> TestWorld::units() const {
  std::vector<TKQUnit*> r;
  // The same unit can appear twice in the result, from two slots or from a slot and loose_.
  for (std::int32_t n = 1; n <= maxjednotek; ++n)
    if (jednotky[n] != nullptr) r.push_back(jednotky[n]);
  r.insert(r.end(), loose_.begin(), loose_.end());
  return r;
}

void TestWorld::vacate(std::int32_t number) {
  if (number < 1 || number > maxjednotek || jednotky[number] == nullptr) return;
  // The unit is not deleted and keeps its cislo. njednotek is not lowered: after vacate(2) among
  // three units, the next one entered gets number 4.
  loose_.push_back(jednotky[number]);
  jednotky[number] = nullptr;
}

void TestWorld::enter_at(TKQUnit* u, std::int32_t number) {
  if (number < 1 || number > maxjednotek) {
    // The call owns u from the start, so the caller has nothing to free when it raises.
    delete u;
    throw foundation::Exception("TestWorld: no unit slot " + std::to_string(number));
  }
  // The unit that held the slot is set aside, not deleted, so pointers a test holds to it remain
  // valid until free_everything().
  if (jednotky[number] != nullptr) loose_.push_back(jednotky[number]);
  u->cislo = std::int16_t(number);
  jednotky[number] = u;
  if (number > njednotek) njednotek = number;
}

void TestWorld::fill(TKQUnit* u, std::uint8_t side) {
  u->strana = side;
  u->narod = 1;
  u->health = 1000;
  u->maxhealth = 1000;
  u->velikost = 1;
}

void TestWorld::place(TKQUnit* u, std::int32_t x, std::int32_t y, std::uint8_t facing, bool sight) {
  // Position, facing and the placed flag are set before place_unit, which is given only the unit
  // and the sight choice.
  u->xs = x;
  u->ys = y;
  u->smer = facing;
  u->placed = true;
  simulation::place_unit(u, sight ? 1 : 0);
}

TKQHuman* TestWorld::human(std::uint8_t side, std::int32_t x, std::int32_t y, std::uint8_t cls, std::uint8_t facing,
                           bool sight) {
  auto* h = new TKQHuman;
  // Set before enter(), which may already put the unit on the map.
  h->povolani = cls;
  enter(h, side, x, y, facing, sight);
  return h;
}

TKQVehicle* TestWorld::vehicle(std::uint8_t side, std::int32_t x, std::int32_t y, std::uint8_t weapon,
                               std::uint8_t facing, bool sight) {
  auto* v = new TKQVehicle;
  v->controler = controler_computer;
  v->motor = motor_solarni;
  v->typ_vozidla = typvozidla_kombinovane;
  v->zbran = weapon;
  enter(v, side, x, y, facing, sight);
  return v;
}

TKQBuilding* TestWorld::building(std::int32_t type, std::uint8_t side) {
  auto* b = new TKQBuilding;
  b->druh = std::uint8_t(type);
  // The x of 0 leaves the building off the map; a test that wants it there calls place()
  // afterwards.
  enter(b, side, 0, 0, 0, false);
  return b;
}

TKQUnit* TestWorld::crate(std::uint8_t type, std::int32_t amount) {
  auto* c = new TKQUnit;
  c->FTyp = typ_unit;
  c->cislo = -1;
  c->CrateType = type;
  c->stav1 = amount;
  // Crates never enter the unit table. They are put at the front of the crate list, where
  // free_everything() finds them.
  seznam_beden = new tjednabedna{c, seznam_beden};
  return c;
}

std::string TestWorld::order(std::int32_t tick, char type, unsigned char code, const std::vector<std::int32_t>& units,
                             std::string_view tail) {
  const std::string t = std::to_string(tick);
  // Six digits of tick, type, code, a four-digit count, the units and the tail: tick 5, '>', 'M',
  // units 1 and 2 to hex 44,10 gives "000005>M0002:0001,0002 to:0044,0010". Without units the
  // count is 0000 and the colon is left out.
  std::string m = t.size() >= 6 ? t : std::string(6 - t.size(), '0') + t;
  m += type;
  m += char(code);
  m += f4(std::int32_t(units.size()));
  for (std::size_t i = 0; i < units.size(); ++i) m += (i == 0 ? ":" : ",") + f4(units[i]);
  m += tail;
  return m;
}

std::vector<std::string> TestWorld::orders(std::int32_t tick, char type, unsigned char code,
                                           const std::vector<std::int32_t>& units, std::string_view tail) {
  std::vector<std::string> pages;
  std::size_t next = 0;
  // The body runs once even for an empty list, which gives one order without units. Every page
  // repeats the tail.
  do {
    std::vector<std::int32_t> page;
    std::size_t text = 0;
    // The text length is tested before a number is added, so the last one on a page may carry it
    // past kOrderListText.
    while (next < units.size() && page.size() < kUnitsPerOrder && text < kOrderListText) {
      text += (page.empty() ? 0 : 1) + f4(units[next]).size();
      page.push_back(units[next++]);
    }
    pages.push_back(order(tick, type, code, page, tail));
  } while (next < units.size());
  return pages;
}

std::string TestWorld::to_hex(std::int32_t x, std::int32_t y) { return " to:" + f4(x) + "," + f4(y); }

std::string TestWorld::on_unit(std::int32_t number) { return " unit:" + f4(number); }

void TestWorld::queue(std::string_view message) { simulation::msg_add(message, true); }

std::vector<std::uint32_t> TestWorld::run(std::int32_t ticks) {
  std::vector<std::uint32_t> sums;
  // A negative count would turn into a huge size here, so it reserves nothing; the loop then plays
  // no tick.
  sums.reserve(std::size_t(ticks > 0 ? ticks : 0));
  for (std::int32_t i = 0; i < ticks; ++i) {
    simulation::DoGameTick();
    sums.push_back(checksum());
  }
  return sums;
}

std::uint32_t TestWorld::checksum() { return std::uint32_t(simulation::DebugCRC()); }

// ---- The game folder ---------------------------------------------------------------

TempGameFolder::TempGameFolder() : dir_("zarn_game_"), previous_(platform::game_dir()) {
  platform::set_game_dir(dir_.string());
}

TempGameFolder::~TempGameFolder() { platform::set_game_dir(previous_); }

}  // namespace zarn_testing
