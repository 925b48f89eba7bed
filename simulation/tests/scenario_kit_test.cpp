// The scenario kit itself (testing/scenario.h): the game's own rules, the
// map generator, units of every size and class from a description, and
// orders that reach the queue in time for their tick.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "testing/scenario.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr_globals.h"
#include "world/uareasel.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_people.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using zarn_testing::Scenario;

// Walks the map row by row between each row's own first and last column, since rows need not start
// at the same x. The fixed order lets two maps of equal size be compared element by element. It
// reads the global map, so a Scenario must be alive.
std::vector<std::uint8_t> heights() {
  std::vector<std::uint8_t> h;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) h.push_back(hexes[y][x].vyska2);
  return h;
}

// The same walk as heights(), so an index means the same hex in both lists.
std::vector<std::uint8_t> grounds() {
  std::vector<std::uint8_t> g;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) g.push_back(hexes[y][x].teren);
  return g;
}

// Checks values that come from the loaded rules, so a kit running on empty tables would fail here
// first.
TEST(ScenarioKit, ReadsTheGamesOwnRules) {
  Scenario s;
  EXPECT_TRUE(simulation::GameEngineInitialised());
  EXPECT_EQ(defhumans.classes[1].class_type, 1);
  EXPECT_EQ(defhumans.classes[4].class_type, 4);
  EXPECT_GT(nbuildings, 30);
  EXPECT_GT(defml.nerv_base, 0);
}

TEST(ScenarioKit, TheMapFollowsItsSeedAndKeepsToItsRelief) {
  std::vector<std::uint8_t> first, again, other;
  std::vector<std::uint8_t> first_ground, other_ground;
  {
    // Each scenario sits in its own block because the map is global: its heights must be copied
    // out before the next scenario replaces it.
    Scenario s({.width = 50, .height = 30, .seed = 1, .map_seed = 77, .relief = 4});
    first = heights();
    first_ground = grounds();
  }
  {
    // Differs from the first scene in the game's seed only; the third differs in the map's seed
    // only. A change in the comparison can thus be put down to one of the two.
    Scenario s({.width = 50, .height = 30, .seed = 2, .map_seed = 77, .relief = 4});
    again = heights();
  }
  {
    Scenario s({.width = 50, .height = 30, .seed = 1, .map_seed = 78, .relief = 4});
    other = heights();
    other_ground = grounds();
  }
  EXPECT_EQ(first, again);  // the game's seed leaves the map alone
  EXPECT_NE(first, other);
  EXPECT_NE(first_ground, other_ground);
  // Start at the opposite ends of the range so that the first height replaces both.
  std::uint8_t lowest = 255, highest = 0;
  for (std::uint8_t h : first) {
    lowest = std::min(lowest, h);
    highest = std::max(highest, h);
  }
  EXPECT_LE(highest, 4);
  // A flat map would also keep within the relief of 4, so some difference in height is required.
  EXPECT_LT(lowest, highest);
}

// The generated ground and heights of one recipe, as a digest: the same
// with every compiler and build (benchmarks and scenario sums rest on them).
TEST(ScenarioKit, TheMapOfARecipeIsPinned) {
  Scenario s({.width = 60, .height = 40, .seed = 9, .relief = 3, .obstacles = true});
  // Each byte is mixed in by xor and a multiplication, so the order of the hexes counts as well as
  // their values. The arithmetic is unsigned and 64 bits wide, where overflow wraps in a defined
  // way and gives the same digest on every platform.
  std::uint64_t digest = 14695981039346656037ull;
  for (const auto& v : {grounds(), heights()})
    for (std::uint8_t b : v) digest = (digest ^ b) * 1099511628211ull;
  // A change to the generator that alters even one hex of this recipe breaks this number.
  EXPECT_EQ(digest, 13196085062042483045ull);
}

TEST(ScenarioKit, ObstaclesStayOffTheEdges) {
  Scenario s({.width = 60, .height = 40, .seed = 3, .obstacles = true});
  // Counts the obstacles found, because the checks in the loop would pass without testing anything
  // on a map that has none.
  std::int32_t blocked = 0;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
      const std::uint8_t t = hexes[y][x].teren;
      if (t != 3 && t != 4) continue;
      ++blocked;
      EXPECT_GE(y, 4);
      EXPECT_LE(y, map->hmaxy - 4);
      // The columns are measured from the ends of the hex's own row, as these differ from row to
      // row.
      EXPECT_GE(x, map->hminx[y] + 4);
      EXPECT_LE(x, map->hmaxx[y] - 4);
    }
  EXPECT_GT(blocked, 0);
}

TEST(ScenarioKit, MakesUnitsOfEverySizeAndClassFromADescription) {
  Scenario s({.width = 60, .height = 40, .seed = 5, .relief = 0});
  // One unit per line, returned in the order of the lines. The comment line yields nothing, so the
  // 14 descriptions have the indices 0 to 13 used below.
  const std::vector<TKQUnit*> made = s.add(
      "# people of the six classes, two animals\n"
      "human 1 at 10,4 class 1\n"
      "human 1 at 12,4 class 2\n"
      "human 1 at 14,4 class 3\n"
      "human 1 at 16,4 class 4\n"
      "human 1 at 18,4 class 10\n"
      "human 1 at 20,4 class 12\n"
      "animal at 22,4 class 13\n"
      "animal at 24,4 class 14\n"
      "vehicle 2 at 12,10 chassis 1 engine 2 control 3 weapon 3   # one hex\n"
      "vehicle 2 at 20,10 chassis 4 engine 2 control 3 weapon 3   # two hexes\n"
      "vehicle 0 at 30,12 chassis 31 engine 2 control 3 weapon 61 # seven hexes\n"
      "behemoth 3 at 30,26                                        # nineteen hexes (no chassis has ten)\n"
      "building 1 at 44,20 type 1 facing 0                        # shaped\n"
      "crate at 20,30 amount 3\n");
  // The checks below index into the list, so a wrong count has to stop the test here.
  ASSERT_EQ(made.size(), 14u);
  // The type is not the class number: classes 1 to 4 keep theirs, but 10, 12, 13 and 14 become
  // types 5, 6, 7 and 8.
  const std::uint8_t class_types[] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (std::size_t i = 0; i < 8; ++i) {
    const TKQHuman* h = as_human(made[i]);
    ASSERT_NE(h, nullptr) << i;
    EXPECT_TRUE(h->placed);
    EXPECT_EQ(get_class_type(*h), class_types[i]) << i;
  }
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(made[i]->velikost, 1) << i;
  EXPECT_EQ(made[7]->velikost, 2);  // the big cat takes two hexes
  // An animal line names no side, and the unit then belongs to side 0.
  EXPECT_EQ(made[6]->strana, 0);
  EXPECT_EQ(made[8]->velikost, 1);
  EXPECT_EQ(made[9]->velikost, 2);
  EXPECT_EQ(made[10]->velikost, 3);
  // The size is a code and not a count of hexes: 1 is one hex, 2 two, 3 seven and 5 nineteen,
  // while a building with its own shape has 0.
  EXPECT_EQ(made[11]->velikost, 5);
  EXPECT_EQ(made[12]->velikost, 0);
  EXPECT_NE(as_building(made[12]), nullptr);
  EXPECT_EQ(made[13]->GetType(), typ_unit);
  // Each placed unit covers its own hex.
  for (std::size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(unit_at(made[i]->xs, made[i]->ys), made[i]) << i;
  // The vehicles take the rules' parameters.
  EXPECT_GT(made[8]->rychlost, 0);
  EXPECT_GT(made[8]->maxhealth, 0);
}

TEST(ScenarioKit, RefusesBadLinesWithTheLineInTheMessage) {
  Scenario s({.width = 40, .height = 30, .seed = 5, .relief = 0});
  // Occupies 10,10 so that the line placing a second person there is refused.
  s.add("human 1 at 10,10 class 1");
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"soldier 1 at 10,12 class 1", "unknown kind 'soldier'"},
      {"human 1 at 10;12 class 1", "a hex is X,Y"},
      {"human 1 at 10,x class 1", "y is not a number"},
      {"human 1 at 900,12 class 1", "no hex 900,12"},
      {"human 1 at 10,12", "ends too early"},
      {"human 1 at 10,12 class 1 colour 3", "unknown word 'colour'"},
      {"human 1 at 10,12 class 1 facing 9", "facing is 0..5"},
      {"human 1 at 10,10 class 1", "the creation check refuses it"},
      {"building 1 at 20,12 type 999", "no building type 999"},
      {"stock 4 cans 10", "side 4 has no base"},
      {"source gold at 20,20", "a source is oil or veverovo"},
  };
  for (const auto& c : cases) {
    try {
      s.add_one(c.line);
      // Reached only if the line did not throw; otherwise control goes straight to the handler.
      ADD_FAILURE() << c.line << " was accepted";
    } catch (const foundation::Exception& e) {
      // Both the whole line and the reason must be in the message, so that a bad line can be found
      // in a longer description.
      EXPECT_NE(e.message().find(c.line), std::string::npos) << e.message();
      EXPECT_NE(e.message().find(c.says), std::string::npos) << e.message();
    }
  }
  // Only the person made at the start is counted: a refused line must not leave a half-made unit
  // behind.
  EXPECT_EQ(njednotek, 1);
}

TEST(ScenarioKit, OrdersReachTheQueueForTheirTickWhateverTheOrderGiven) {
  Scenario s({.width = 40, .height = 30, .seed = 5, .relief = 0});
  s.add("human 1 at 10,10 class 1\nhuman 1 at 10,14 class 1");
  const TKQUnit* a = unit_by_number(1);
  const TKQUnit* b = unit_by_number(2);
  // The order for tick 12 is given before the one for tick 8 on purpose; the kit has to sort out
  // when each is due.
  s.order(12, '>', 'M', {2}, zarn_testing::TestWorld::to_hex(20, 20));
  s.order(8, '>', 'M', {1}, zarn_testing::TestWorld::to_hex(30, 10));
  // Ticks count from 0, so eight of them end just before the order for tick 8 runs.
  s.run(8);  // ticks 0..7
  EXPECT_EQ(a->ukol, nullptr);
  s.run(1);  // tick 8
  ASSERT_NE(a->ukol, nullptr);
  EXPECT_EQ(a->ukol->cilxs, 30);
  EXPECT_EQ(b->ukol, nullptr);
  s.run(3);  // ticks 9..11
  EXPECT_EQ(b->ukol, nullptr);
  s.run(1);  // tick 12
  ASSERT_NE(b->ukol, nullptr);
  EXPECT_EQ(b->ukol->cilys, 20);
  // One checksum per tick: 8 + 1 + 3 + 1 = 13.
  EXPECT_EQ(s.sums().size(), 13u);
}

// A vehicle line takes the driver the creation check finds: the first
// person on its six neighbours (directions 0..5) before its own hex.
TEST(ScenarioKit, AVehicleTakesTheFirstPersonOfItsNeighboursBeforeItsOwnHex) {
  struct Case {
    const char* people;  // made before the vehicle at 20,12
    // Counted from 1, so the person is made[driver - 1]. Swapping the lines while keeping the
    // hexes changes this number and shows that the direction decides, not the age of the unit.
    std::int32_t driver;  // the line of the person who drives, 0 none
    std::uint8_t side;    // the vehicle's side then
  };
  const Case cases[] = {
      {"human 1 at 20,12 class 1\n", 1, 1},
      {"human 1 at 20,12 class 1\nhuman 1 at 19,12 class 1\n", 2, 1},  // direction 4 before the own hex
      {"human 1 at 21,13 class 1\nhuman 1 at 19,11 class 1\n", 1, 1},  // direction 2 before 5
      {"human 1 at 19,11 class 1\nhuman 1 at 21,13 class 1\n", 2, 1},
      {"human 2 at 20,11 class 1\nhuman 1 at 20,12 class 1\n", 1, 2},  // any side; the vehicle takes his
      {"human 1 at 22,12 class 1\n", 0, 1},                               // two hexes off
  };
  for (const Case& c : cases) {
    // A new scene for every case, since people left from the previous one could be taken as
    // drivers.
    Scenario s({.width = 40, .height = 30, .seed = 5, .relief = 0});
    std::vector<TKQUnit*> made = s.add(c.people);
    const TKQVehicle* v = as_vehicle(s.add_one("vehicle 1 at 20,12 chassis 1 engine 2 control 1 weapon 3"));
    ASSERT_NE(v, nullptr) << c.people;
    EXPECT_EQ(v->driver, c.driver == 0 ? nullptr : made[std::size_t(c.driver - 1)]) << c.people;
    // The line asks for side 1, but a driver of another side brings the vehicle over to his own,
    // as in the case with side 2.
    EXPECT_EQ(v->strana, c.side) << c.people;
    if (c.driver != 0) {
      // The link goes both ways: the vehicle knows its driver and the driver the vehicle he sits
      // in.
      EXPECT_EQ(as_human(v->driver)->jeuvnitr, v) << c.people;
    }
  }
  // A person made later on the hex of a vehicle without a driver gets in.
  Scenario s({.width = 40, .height = 30, .seed = 5, .relief = 0});
  const TKQVehicle* v = as_vehicle(s.add_one("vehicle 1 at 20,12 chassis 1 engine 2 control 1 weapon 3"));
  const TKQUnit* later = s.add_one("human 1 at 20,12 class 1");
  EXPECT_EQ(v->driver, later);
  // With a control that takes no driver, a person beside it refuses the vehicle.
  s.add_one("human 1 at 30,12 class 1");
  // The person at 30,12 is a neighbour of 31,12. The check would make him the driver, which
  // control 3 does not allow, so the line throws.
  EXPECT_THROW(s.add_one("vehicle 1 at 31,12 chassis 1 engine 2 control 3 weapon 3"), foundation::Exception);
}

TEST(ScenarioKit, PagesAnOrderForManyUnitsAsTheInterfaceDoes) {
  using zarn_testing::TestWorld;
  // A page closes at 40 units or when its list of numbers gets too long, whichever comes first: 85
  // units make 40 + 40 + 5, while 40 units with five-digit numbers make 37 + 3. An empty list
  // still gives one message, without units.
  struct Case {
    std::int32_t first, count;
    std::vector<std::size_t> pages;  // units per message
  };
  // Five-digit numbers bring the list to 220 characters at the 37th unit.
  const Case cases[] = {{1, 85, {40, 40, 5}}, {1, 40, {40}}, {1, 41, {40, 1}}, {10000, 40, {37, 3}}, {1, 0, {0}}};
  for (const Case& c : cases) {
    std::vector<std::int32_t> units;
    for (std::int32_t n = c.first; n < c.first + c.count; ++n) units.push_back(n);
    const std::vector<std::string> pages = TestWorld::orders(1234, '>', 'M', units, TestWorld::to_hex(100, 37));
    ASSERT_EQ(pages.size(), c.pages.size()) << c.first << " " << c.count;
    std::size_t from = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // Cuts out the units this page should carry. The page must equal a single order for just
      // those units, so that none is lost, doubled or moved across a page break.
      const std::vector<std::int32_t> part(units.begin() + std::ptrdiff_t(from),
                                           units.begin() + std::ptrdiff_t(from + c.pages[p]));
      EXPECT_EQ(pages[p], TestWorld::order(1234, '>', 'M', part, TestWorld::to_hex(100, 37)));
      EXPECT_LE(pages[p].size(), simulation::kMaxOrderMessage);
      // Moves on to the first unit of the next page.
      from += c.pages[p];
    }
  }
}

TEST(ScenarioKit, AnOrderForEightyFiveUnitsReachesThemAll) {
  Scenario s({.width = 60, .height = 40, .seed = 5, .relief = 0});
  std::vector<std::int32_t> all;
  for (std::int32_t i = 0; i < 85; ++i) {
    // Five rows of 17 people, with every second hex left free. The term (y + 1) / 2 follows the
    // shift of the rows: for i = 20, y is 2 + 2 * 1 = 4 and x is 2 + 4 + 2 * 3 = 12.
    const std::int32_t y = 2 + 2 * (i / 17), x = (y + 1) / 2 + 4 + 2 * (i % 17);
    // Keeps the number the game gave each person, so the order does not depend on how units are
    // numbered.
    all.push_back(s.add_one("human 1 at " + std::to_string(x) + "," + std::to_string(y) + " class 1")->cislo);
  }
  s.order(3, '>', 'M', all, zarn_testing::TestWorld::to_hex(50, 36));
  // Runs ticks 0 to 3. The order is split into several messages, and all of them have to run in
  // tick 3.
  s.run(4);
  for (std::int32_t n : all) {
    const TKQUnit* u = unit_by_number(n);
    ASSERT_NE(u->ukol, nullptr) << "unit " << n << " got no order";
    EXPECT_EQ(u->ukol->druh, 'M') << n;
  }
}

TEST(ScenarioKit, AMessageTheQueueWouldCutIsRefused) {
  Scenario s({.width = 40, .height = 30, .seed = 5, .relief = 0});
  s.add("human 1 at 10,10 class 1");
  const std::string move = zarn_testing::TestWorld::order(3, '>', 'M', {1}, zarn_testing::TestWorld::to_hex(20, 10));
  // Pads a valid order with blanks to exactly the longest message allowed, the edge case that
  // still has to be taken.
  const std::string fits = move + std::string(simulation::kMaxOrderMessage - move.size(), ' ');
  ASSERT_EQ(fits.size(), simulation::kMaxOrderMessage);
  s.message(fits);
  // One character over the limit, and a message far beyond it. Both have to throw when given,
  // before any tick runs.
  for (const std::string& text : {fits + " ", std::string("000004>M0001:0001") + std::string(300, ' ')}) {
    try {
      s.message(text);
      ADD_FAILURE() << "a message of " << text.size() << " characters was taken";
    } catch (const foundation::Exception& e) {
      EXPECT_NE(e.message().find("would cut this message of " + std::to_string(text.size()) + " characters"),
                std::string::npos)
          << e.message();
    }
  }
  // An order whose every page is too long fails as its message does.
  EXPECT_THROW(s.order(5, '>', 'M', {1}, std::string(250, ' ')), foundation::Exception);
  s.run(4);
  ASSERT_NE(unit_by_number(1)->ukol, nullptr);  // the message that fits ran
}

// A scene's areas end with it, as a mission's end with its game: the next
// scene starts with none.
TEST(ScenarioKit, AScenesAreasEndWithIt) {
  {
    Scenario s({.width = 40, .height = 30, .seed = 5, .relief = 0});
    // A new scene has no areas, so the count of 2 below comes from this test alone.
    EXPECT_EQ(nareas, 0);
    add_area("first", create_selection(2, 2, 5, 5));
    add_area("second", create_selection(10, 10, 3, 3));
    EXPECT_EQ(nareas, 2);
  }
  // Made after the block has closed, when the first scene and its two areas are gone.
  Scenario next({.width = 40, .height = 30, .seed = 5, .relief = 0});
  EXPECT_EQ(nareas, 0);
  // The slot itself must be empty too, not merely left out of the count.
  EXPECT_EQ(areas[1], nullptr);
}

}  // namespace
