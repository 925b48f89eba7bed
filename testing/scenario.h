// The scenario kit: a game of the real rules on a generated map, played
// through the real order queue and DoGameTick.
//
// A Scenario is a mission started as the game starts one: the engine set up
// by InitGameEngine over the game's own built data archive (Data1.kqp of the
// build's game folder, with its 22 rules files and name lists), the mission
// tables reset (InitBefore, reset_tick_and_context), a map generated from a
// seed with ground kinds and hills whose terrain data and movement costs
// come from the map module, and InitGame.  Units are made from a short
// description through the creation checks and creation routines of the
// world model, so they carry the parameters the rules give them:
//
//   zarn_testing::Scenario s({.width = 60, .height = 40, .seed = 7});
//   s.add("human 1 at 10,12 class 1\n"
//         "human 1 at 12,14 class 1\n"      // gets in as the vehicle's driver
//         "vehicle 1 at 12,14 chassis 1 engine 2 control 1 weapon 3\n"
//         "building 2 at 40,20 type 33\n"
//         "animal at 30,30 class 13");
//   s.order(5, '>', 'M', {1, 3}, zarn_testing::TestWorld::to_hex(40, 12));
//   s.run(300);                        // s.sums(): the checksum after every tick
//
// With Setup::mission the start loads that mission as LoadGame does, so a
// mission folder's code.bin (in an archive of Setup::archives) runs its
// script from the first tick; the scenario's end closes the script machine.
//
// Nothing of the game is stood in for: the tick runs the registered calls
// of the script machine, the AI and the saves, and an order reaches the units only
// as a message queued in the order queue in time for the tick it names.
//
// Description lines (blank lines and text after '#' ignored), words
// separated by blanks:
//
//   human    SIDE at X,Y class C  [nation N] [facing F] [health H] [skill S]
//                                 [stamina A] [speed V]
//   animal        at X,Y class C  [facing F] [health H]           (side 0, nation 0)
//   vehicle  SIDE at X,Y chassis C engine E control K weapon W
//                                 [nation N] [facing F] [health H] [fuel P]
//   behemoth SIDE at X,Y [facing F]
//   building SIDE at X,Y type T   [facing F] [level L] [nation N] [health H]
//   crate         at X,Y amount A [material M]
//   source   oil|veverovo at X,Y              (a resource source for a mine)
//   stock    SIDE [cans C] [oil O] [veverovo V] (the stock of the side's pool)
//
// A person's skill S (5 unless given) sets the four base skills, stamina
// and speed (10 unless given, as a script makes people) its attributes.  A
// vehicle's fuel P is a percentage of its tank (100 unless given); its
// nation defaults to its chassis's, a building's to its type's.
//
// A vehicle takes its driver as the creation check finds him: the first
// person, of any side, made by an earlier line on the hexes it covers,
// walked as its six neighbours in the order of the directions 0..5 before
// its own hex (then, for a chassis of unit size 4 or 5, the second ring);
// it takes his side.  Only controls 1 (manual) and 4 (rider, a person of
// class 11) take one: with any other control a person on those hexes makes
// the check refuse the vehicle.  A person made by a later line on the hex
// of a vehicle he may enter that has no driver gets in as its driver.  So a driver stands
// on the vehicle's hex, with nobody on its neighbours.
//
// A line the creation check refuses raises an exception naming the line and
// the check's reason; so does a malformed line.
//
// One scenario at a time (the game state is global); main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/test_world.h"
#include "world/udatstr_units.h"

namespace foundation {
class TPak;
}

namespace zarn_testing {

// The archive of the game's own data that the kit reads the rules from:
// ZARN_SCENARIO_DATA when set, else Data1.kqp of the game folder of the
// build the kit was compiled in.
std::string scenario_data_archive();

// A map made from a seed: open ground with patches of the other passable
// ground kinds and low hills, the same for the same setup on every machine
// (the generator is the kit's own and draws from no random stream of the
// game).
struct MapRecipe {
  std::uint32_t seed = 1;
  // Highest hex height of the hills; 0 makes the map flat.
  std::int32_t relief = 3;
  // Patches of rock and water that no unit crosses, kept off the rows and
  // columns within 4 hexes of the map's edge.
  bool obstacles = false;
};
// Fills the heights and ground kinds of the current map (map_create made
// it) and derives its terrain data and movement costs.
void generate_terrain(const MapRecipe& recipe);

class Scenario {
 public:
  struct Setup {
    std::int32_t width = 60;
    std::int32_t height = 40;
    // Seed of the game's random streams.
    std::uint32_t seed = 1;
    // Seed of the map; 0 takes `seed`.
    std::uint32_t map_seed = 0;
    std::int32_t relief = 3;
    bool obstacles = false;
    // The local player's side (ktery_hrac).
    std::uint8_t player = 1;
    // Archives (full game paths without the extension) linked into the
    // game archive, for example one holding a mission folder.
    std::vector<std::string> archives{};
    // A mission below the Missions folder that the start loads as
    // LoadGame does (load_mission after InitBefore: its script program
    // among the rest); empty loads none.
    std::string mission{};
  };

  explicit Scenario(const Setup& setup);
  Scenario() : Scenario(Setup{}) {}
  // Frees the units, the map and the engine and leaves the clean game.
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // ---- Units ------------------------------------------------------------------------
  // The units of the description in the order of its lines (source and
  // stock lines make none).
  std::vector<world::TKQUnit*> add(std::string_view description);
  // The unit of one line; nullptr for a source or stock line.
  world::TKQUnit* add_one(std::string_view line);

  // ---- Orders ---------------------------------------------------------------------------
  // An order due at `tick`, paged into messages as the interface pages it
  // (TestWorld::orders: at most 40 units a message); they enter the order
  // queue just before the tick that runs them, so orders may be given in
  // any order and between runs.
  void order(std::int32_t tick, char type, unsigned char code, const std::vector<std::int32_t>& units,
             std::string_view tail = {});
  // A message already written, due at its leading tick.  One longer than
  // the queue takes (255 characters) raises an exception instead of being
  // cut.
  void message(std::string text);

  // ---- Ticks ------------------------------------------------------------------------------
  // Runs `ticks` game ticks; the checksum after each is added to sums().
  void run(std::int32_t ticks);
  // Runs until `done` answers true after a tick, at most `limit` ticks;
  // whether it did.
  template <class Pred>
  bool run_until(Pred done, std::int32_t limit) {
    for (std::int32_t i = 0; i < limit; ++i) {
      run(1);
      if (done()) return true;
    }
    return false;
  }
  // The synchronisation checksum after every tick run so far.
  const std::vector<std::uint32_t>& sums() const { return sums_; }

  TestWorld& world() { return *world_; }

 private:
  struct Pending {
    std::int32_t tick;
    std::int64_t order;  // giving order, for a stable sort
    std::string text;
  };
  void feed_due_orders();

  std::optional<TestWorld> world_;
  std::unique_ptr<foundation::TPak> previous_pak_;  // the game archive before the scenario's
  std::vector<Pending> pending_;
  std::int64_t given_ = 0;
  std::vector<std::uint32_t> sums_;
};

}  // namespace zarn_testing
