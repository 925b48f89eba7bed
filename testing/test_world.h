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
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "world/udatstr_units.h"

namespace zarn_testing {

class TestWorld {
 public:
  // reset_game_state, the random streams seeded, the engine's movement
  // tables, an empty map of width x height hexes (open flat ground without
  // grass) with its costs and blocking, and a running mission at tick 0
  // without a player side (ktery_hrac 0).
  explicit TestWorld(std::int32_t width = 40, std::int32_t height = 30, std::uint32_t seed = 1);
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
  // A person of class `cls`.
  world::TKQHuman* human(std::uint8_t side, std::int32_t x = 0, std::int32_t y = 0, std::uint8_t cls = 1,
                         std::uint8_t facing = 0, bool sight = true);
  // A computer-controlled combined vehicle with a solar engine and weapon
  // `weapon`.
  world::TKQVehicle* vehicle(std::uint8_t side, std::int32_t x = 0, std::int32_t y = 0, std::uint8_t weapon = 0,
                             std::uint8_t facing = 0, bool sight = true);
  // A building of type `type` (its definition's number), in the table only.
  world::TKQBuilding* building(std::int32_t type, std::uint8_t side);
  // Puts a unit made with x 0 on (x, y) facing `facing`, after the test has
  // set what its placement reads (sight range, size).
  static void place(world::TKQUnit* unit, std::int32_t x, std::int32_t y, std::uint8_t facing = 0, bool sight = true);

  // ---- Orders -----------------------------------------------------------------
  // An order message as the interface writes it: the tick in six digits,
  // type '>' (replace the tasks) or '+' (append), the command code, the
  // unit count and list in 4-digit fields, then the command's tail.
  static std::string order(std::int32_t tick, char type, unsigned char code, const std::vector<std::int32_t>& units,
                           std::string_view tail = {});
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
  static void enter(world::TKQUnit* u, std::uint8_t side, std::int32_t x, std::int32_t y, std::uint8_t facing,
                    bool sight);
  static void free_everything();
};

// A fresh empty folder set as the game folder for its lifetime; the folder
// before it comes back and the temporary one is removed afterwards.
class TempGameFolder {
 public:
  TempGameFolder();
  ~TempGameFolder();
  TempGameFolder(const TempGameFolder&) = delete;
  TempGameFolder& operator=(const TempGameFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string previous_;
};

}  // namespace zarn_testing
