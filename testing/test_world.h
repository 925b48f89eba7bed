// The shared test world of the game-core tests: a clean game with an empty
// map of a given size, units made by kind, side and hex, order messages put
// into the real order queue, ticks run through DoGameTick with each tick's
// synchronisation checksum, and a tear-down that frees every unit, crate,
// corpse, queued order and the map and leaves the clean game behind.
//
//   zarn_testing::TestWorld w(40, 30, 7);          // map 40 x 30, streams seeded 7
//   world::TKQHuman* a = w.human(1, 10, 12);       // unit 1, side 1, on (10, 12)
//   w.queue(w.order(5, '>', 'M', {1}, w.to_hex(20, 12)));
//   std::vector<std::uint32_t> sums = w.run(100);  // checksum after every tick
//
// Rules records a scene needs (classes, weapons, buildings, micrologic) are
// filled by the test itself; the world starts with the empty rules of a
// program that has read none.  One world at a time.
//
// A fixture that needs less takes a Setup:
//
//   zarn_testing::TestWorld w({.width = 30, .height = 24, .seed = 5, .movement = false, .running = false});
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testing/files.h"
#include "world/udatstr_units.h"

namespace zarn_testing {

class TestWorld {
 public:
  struct Setup {
    // The map's size in hexes; width 0 makes no map.
    std::int32_t width = 40;
    std::int32_t height = 30;
    std::uint32_t seed = 1;
    // The engine's movement tables filled and the map's grass cleared and
    // costs and blocking computed; otherwise the map is as map_create
    // leaves it and the movement tables are empty.
    bool movement = true;
    // GameRunning set.
    bool running = true;
  };
  // Only the owner of the units and crates, for a fixture that makes its
  // own map and mission: no map, no movement tables, no running mission.
  static Setup units_only() { return {.width = 0, .movement = false, .running = false}; }

  // reset_game_state, the random streams seeded, the engine's movement
  // tables, an empty map of width x height hexes (open flat ground without
  // grass) with its costs and blocking, and a running mission at tick 0
  // without a player side (ktery_hrac 0).
  explicit TestWorld(std::int32_t width = 40, std::int32_t height = 30, std::uint32_t seed = 1)
      : TestWorld(Setup{width, height, seed}) {}
  explicit TestWorld(const Setup& setup);
  // Frees everything the world holds and resets the game state again.
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  // ---- Units ------------------------------------------------------------------
  // Each takes the next free number, belongs to `side` (nation 1), has
  // health and maxhealth 1000, size class 1 and faces `facing`.  With x not
  // 0 it is placed on (x, y), looking round when `sight` is set; otherwise
  // it is in the table but on no hex.
  template <class U>
  U* unit(std::uint8_t side, std::int32_t x = 0, std::int32_t y = 0, std::uint8_t facing = 0, bool sight = true) {
    U* u = new U;
    enter(u, side, x, y, facing, sight);
    return u;
  }
  // A unit record with only its number set, in table slot `number`
  // (njednotek grows to it), or outside the table with number 0; freed
  // with the world either way.
  template <class U>
  U* blank(std::int32_t number = 0) {
    U* u = new U;
    if (number == 0) return adopt(u);
    enter_at(u, number);
    return u;
  }
  // A unit as `unit` makes it in table slot `number`, on no hex.
  template <class U>
  U* numbered(std::int32_t number, std::uint8_t side) {
    U* u = blank<U>(number);
    fill(u, side);
    return u;
  }
  // A unit as `unit` makes it outside the unit table (number 0).
  template <class U>
  U* loose(std::uint8_t side) {
    U* u = blank<U>(0);
    fill(u, side);
    return u;
  }
  // A unit record the test made outside the table, freed with the world.
  template <class U>
  U* adopt(U* u) {
    loose_.push_back(u);
    return u;
  }
  // Empties table slot `number`, as a unit that has gone leaves it; the
  // unit that stood there stays the world's to free.
  void vacate(std::int32_t number);
  // Every unit the world holds: the table's in number order, then the
  // loose ones in making order.
  std::vector<world::TKQUnit*> units() const;
  // A person of class `cls`.
  world::TKQHuman* human(std::uint8_t side, std::int32_t x = 0, std::int32_t y = 0, std::uint8_t cls = 1,
                         std::uint8_t facing = 0, bool sight = true);
  // A computer-controlled combined vehicle with a solar engine and weapon
  // `weapon`.
  world::TKQVehicle* vehicle(std::uint8_t side, std::int32_t x = 0, std::int32_t y = 0, std::uint8_t weapon = 0,
                             std::uint8_t facing = 0, bool sight = true);
  // A building of type `type` (its definition's number), in the table only.
  world::TKQBuilding* building(std::int32_t type, std::uint8_t side);
  // A crate of material `type` holding `amount` (stav1), numbered -1 as
  // crates are, first in the crate list and on no hex (`place` puts it on
  // one; a crate is placed without sight); freed with the world, or by
  // destroy_crates.
  static world::TKQUnit* crate(std::uint8_t type, std::int32_t amount = 1);
  // Puts a unit made with x 0 on (x, y) facing `facing`, after the test has
  // set what its placement reads (sight range, size).
  static void place(world::TKQUnit* unit, std::int32_t x, std::int32_t y, std::uint8_t facing = 0, bool sight = true);

  // ---- Orders -----------------------------------------------------------------
  // An order message as the interface writes it: the tick in six digits,
  // type '>' (replace the tasks) or '+' (append), the command code, the
  // unit count and list in 4-digit fields, then the command's tail.
  static std::string order(std::int32_t tick, char type, unsigned char code, const std::vector<std::int32_t>& units,
                           std::string_view tail = {});
  // The same order paged as the interface pages an order for many units:
  // each message takes at most 40 units, and its unit list stops growing
  // once its text (numbers and commas) reaches 220 characters; every page
  // carries the same tick, type, code and tail.  One message for no units.
  static std::vector<std::string> orders(std::int32_t tick, char type, unsigned char code,
                                         const std::vector<std::int32_t>& units, std::string_view tail = {});
  static constexpr std::size_t kUnitsPerOrder = 40;
  static constexpr std::size_t kOrderListText = 220;
  static std::string to_hex(std::int32_t x, std::int32_t y);  // " to:XXXX,YYYY"
  static std::string on_unit(std::int32_t number);            // " unit:NNNN"
  // Puts the message into the order queue, due at its own leading tick.
  // Messages are taken strictly in queue order: queue them by tick.
  static void queue(std::string_view message);

  // ---- Ticks --------------------------------------------------------------------
  // Runs `ticks` game ticks through DoGameTick; the checksum after each.
  static std::vector<std::uint32_t> run(std::int32_t ticks);
  // The synchronisation checksum of the current state.
  static std::uint32_t checksum();

 private:
  void enter(world::TKQUnit* u, std::uint8_t side, std::int32_t x, std::int32_t y, std::uint8_t facing,
             bool sight);
  // A unit already in the slot stays the world's to free, outside the table.
  void enter_at(world::TKQUnit* u, std::int32_t number);
  static void fill(world::TKQUnit* u, std::uint8_t side);
  void free_everything();

  std::vector<world::TKQUnit*> loose_;
};

// A fresh empty folder (TempFolder) set as the game folder for its lifetime; the folder
// before it comes back and the temporary one is removed afterwards.
class TempGameFolder {
 public:
  TempGameFolder();
  ~TempGameFolder();
  TempGameFolder(const TempGameFolder&) = delete;
  TempGameFolder& operator=(const TempGameFolder&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempFolder dir_;
  std::string previous_;
};

}  // namespace zarn_testing
