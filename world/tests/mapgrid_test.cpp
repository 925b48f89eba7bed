/*
 * Checks that the compact search grid and the hex_time_shifts counter stay in step with the hex
 * records when these are written directly or by the game's map routines. Records are addressed as
 * hexes[y][x], but hexcell, hexclass and hexstay take x first, so 7,9 on one side is 9,7 on the
 * other. difference() compares the whole grid with the records and is the invariant shared by the
 * grid tests. Table rows run in order on one world, and several depend on what earlier rows left
 * behind.
 */
#include "world/u_mapgrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udestroy.h"
#include "world/uenv.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

// "x,y" of the first hex whose grid cell differs from its record; "" when
// they agree.
std::string difference() {
  // The index runs row by row, so 7 * kHexRowWidth + 9 becomes "9,7". A negative index means that
  // no hex differs.
  const std::int64_t i = mapgrid_first_difference();
  if (i < 0) return "";
  return std::to_string(i % kHexRowWidth) + "," + std::to_string(i / kHexRowWidth);
}

// The time-shift fields of the current map not 0, counted afresh.
std::int64_t time_shifts_counted() {
  std::int64_t n = 0;
  // The two fields count separately, so one hex can add 2. This full recount is the independent
  // check on the running counter.
  for (const thex& h : map->hex_store) n += (h.TimeShifting != 0) + (h.TimeShiftingCount != 0);
  return n;
}

TEST(MapGrid, CountsTheTimeShiftsOfTheMapThroughEveryWrite) {
  TestWorld w(30, 20);
  EXPECT_EQ(hex_time_shifts, 0);
  struct Case {
    const char* name;
    std::function<void()> write;
    std::int64_t count;
  };
  // Only a change between zero and nonzero moves the total, so raising a field count from 1 to 2
  // keeps it at 2. Copying hexes[5][8], with both fields set, over an empty record takes 3 to 5.
  // After its level is cleared the total is 4, and blanking both records removes 1 + 2, leaving
  // the 1 of hexes[6][9].
  const std::vector<Case> cases = {
      {"lapser level", [] { hexes[5][8].TimeShifting = 40; }, 1},
      {"level changed", [] { hexes[5][8].TimeShifting = -3; }, 1},
      {"a field over a hex", [] { ++hexes[5][8].TimeShiftingCount; }, 2},
      {"a second field", [] { ++hexes[5][8].TimeShiftingCount; }, 2},
      {"another hex", [] { hexes[6][9].TimeShiftingCount = 1; }, 3},
      {"one field less", [] { --hexes[5][8].TimeShiftingCount; }, 3},
      {"a copy off the map", [] { thex copy = hexes[5][8]; copy.TimeShifting = 0; copy.TimeShiftingCount = 0; }, 3},
      {"a record copied over", [] { hexes[7][10] = hexes[5][8]; }, 5},
      {"level gone", [] { hexes[5][8].TimeShifting = 0; }, 4},
      {"a clean record copied over", [] { hexes[5][8] = thex{}; hexes[7][10] = thex{}; }, 1},
      {"last field gone", [] { --hexes[6][9].TimeShiftingCount; }, 0},
  };
  for (const Case& c : cases) {
    // The counter is compared with the written number and with the recount, so a wrong table entry
    // can be told from a wrong counter.
    c.write();
    EXPECT_EQ(hex_time_shifts, c.count) << c.name;
    EXPECT_EQ(hex_time_shifts, time_shifts_counted()) << c.name;
  }
  // Leaves a nonzero field in the old map, so the 0 below shows that map_create starts the count
  // again.
  hexes[3][4].TimeShifting = 9;
  map_create(20, 10);  // a new map counts its own
  EXPECT_EQ(hex_time_shifts, 0);
}

TEST(MapGrid, FollowsEveryWriteOfASearchField) {
  TestWorld w(30, 20);
  struct Case {
    const char* name;
    std::function<void(thex&)> write;
    std::function<bool(const thexcell&, const thexclass&)> seen;
  };
  // Only its address is compared. Being static, it can be named in the lambdas without a capture.
  static TKQUnit someone;
  // The rows build on each other: blocking sets 12, and the mask 3 then removes both of those
  // bits, giving 0. The last row replaces a record that earlier rows have filled, so the cell and
  // the class must both return to their defaults.
  const std::vector<Case> cases = {
      {"unit", [](thex& h) { h.jedn = &someone; }, [](auto& c, auto&) { return c.jedn == &someone; }},
      {"unit gone", [](thex& h) { h.jedn = nullptr; }, [](auto& c, auto&) { return c.jedn == nullptr; }},
      {"blocked", [](thex& h) { h.blokovano |= 12; }, [](auto& c, auto&) { return c.blokovano == 12; }},
      {"unblocked", [](thex& h) { h.blokovano &= 3; }, [](auto& c, auto&) { return c.blokovano == 0; }},
      {"unreachable", [](thex& h) { h.unreachable = 1; }, [](auto& c, auto&) { return c.unreachable == 1; }},
      {"slope", [](thex& h) { h.svah = 3 * 8 + 2; }, [](auto& c, auto&) { return c.svah == 26; }},
      {"people class", [](thex& h) { h.terenprolidi = 40; }, [](auto& c, auto&) { return c.terenprolidi == 40; }},
      {"terrain", [](thex& h) { h.teren = 4; }, [](auto& c, auto&) { return c.teren == 4; }},
      {"neighbour marks", [](thex& h) { h.okolni = 5; }, [](auto& c, auto&) { return c.okolni == 5; }},
      {"border ring", [](thex& h) { h.typ = 3; }, [](auto& c, auto&) { return c.typ == 3; }},
      {"vehicle class", [](thex& h) { h.terenproauta[4] = 1216; },
       [](auto&, auto& v) { return v.terenproauta[4] == 1216; }},
      {"whole record", [](thex& h) { h = thex{}; },
       [](auto& c, auto& v) { return c == thexcell{} && v == thexclass{}; }},
  };
  for (const Case& c : cases) {
    // One write through the record must show up in the grid at once, with no refresh call in
    // between.
    c.write(hexes[7][9]);
    EXPECT_TRUE(c.seen(hexcell(9, 7), hexclass(9, 7))) << c.name;
    EXPECT_EQ(difference(), "") << c.name;
  }
}

TEST(MapGrid, APlainStayIsTheClassOnlyWhereNothingAsksForTheCell) {
  TestWorld w(30, 20);
  static TKQUnit someone;
  struct Case {
    const char* name;
    std::function<void(thex&)> write;
    std::uint16_t plain;  // the plain stay after the write; the class is 37
  };
  // A plain stay holds the class when the class alone answers the question, and kStayNeedsCell
  // when the cell must be read as well. Block bits 1 and 2 demand the cell, but 12, made of bits 4
  // and 8, does not. Index 2 of terenproauta is not the stay class, so 900 there leaves 37 in
  // place.
  const std::vector<Case> cases = {
      {"plain", [](thex&) {}, 37},
      {"unit", [](thex& h) { h.jedn = &someone; }, kStayNeedsCell},
      {"block bit 1", [](thex& h) { h.blokovano = 1; }, kStayNeedsCell},
      {"block bit 2", [](thex& h) { h.blokovano = 2; }, kStayNeedsCell},
      {"other block bits", [](thex& h) { h.blokovano = 12; }, 37},
      {"unreachable", [](thex& h) { h.unreachable = 1; }, kStayNeedsCell},
      {"neighbour marks", [](thex& h) { h.okolni = 4; }, kStayNeedsCell},
      {"moving class", [](thex& h) { h.terenproauta[2] = 900; }, 37},
  };
  for (const Case& c : cases) {
    thex& h = hexes[7][9];
    // Undoes what an earlier row may have set, so that the plain stay reflects the current write
    // alone.
    h.jedn = nullptr;
    h.blokovano = 0;
    h.unreachable = 0;
    h.okolni = 0;
    h.terenproauta[6] = 37;
    c.write(h);
    // The array is read directly, with the grid's own row width: row 7, column 9.
    EXPECT_EQ(hexplainstays[std::size_t(7) * kMapGridRowWidth + 9], c.plain) << c.name;
    // hexstay returns the class in all rows, including those whose plain entry is kStayNeedsCell.
    EXPECT_EQ(hexstay(9, 7), 37) << c.name;
    EXPECT_EQ(difference(), "") << c.name;
  }
}

TEST(MapGrid, ARecordOutsideTheMapIsWrittenAlone) {
  TestWorld w(30, 20);
  // The copy has the same type as a map record but lies outside the map's storage, so writes to it
  // must reach neither the grid nor the original.
  thex copy = hexes[7][9];
  copy.teren = 5;
  copy.blokovano = 12;
  EXPECT_EQ(hexes[7][9].teren, 1);
  EXPECT_EQ(hexcell(9, 7).teren, 1);
  EXPECT_EQ(hexcell(9, 7).blokovano, 0);
  EXPECT_EQ(difference(), "");
}

TEST(MapGrid, ANewMapStartsFromItsRecords) {
  {
    TestWorld w(30, 20);
    // Leaves terrain 8 in a world that ends with this block. The next map is larger and must show
    // its own terrain 1 at the same hex, not the old value.
    hexes[3][4].teren = 8;
  }
  TestWorld w(40, 30);
  ASSERT_NE(hexcells, nullptr);
  EXPECT_EQ(hexcell(4, 3).teren, 1);
  EXPECT_EQ(difference(), "");
  // Killing the map drops the grid as well. The pointers are checked first because -1 is also the
  // answer for a grid that agrees.
  map_kill(map);
  EXPECT_EQ(hexcells, nullptr);
  EXPECT_EQ(hexclasses, nullptr);
  EXPECT_EQ(mapgrid_first_difference(), -1);
}

// A played game on hills and obstacles: buildings placed and destroyed,
// objects placed and removed, terrain changed, hexes blocked, units walking
// and driving; after each change the grid equals the records.
TEST(MapGrid, EqualsTheRecordsAfterMapChanges) {
  Scenario s({.width = 60, .height = 40, .seed = 3, .relief = 3, .obstacles = true});
  EXPECT_EQ(difference(), "") << "generated terrain";

  // The result follows the order of the lines: units[0] is the building and units[3] the first
  // vehicle, both destroyed further down.
  const std::vector<TKQUnit*> units = s.add(
      "building 1 at 20,12 type 1\n"
      "human 1 at 10,10 class 1\n"
      "human 1 at 11,10 class 1\n"
      "vehicle 1 at 14,24 chassis 31 engine 2 control 3 weapon 61\n"
      "vehicle 2 at 40,24 chassis 3 engine 1 control 3 weapon 5\n");
  EXPECT_EQ(difference(), "") << "units and a building placed";

  // Owns the objects for the whole test. Holding them by pointer keeps their addresses valid while
  // the vector grows.
  std::vector<std::unique_ptr<tprekazka>> objects;
  auto object = [&](std::int32_t x, std::int32_t y, std::uint8_t size) {
    auto o = std::make_unique<tprekazka>();
    o->xs = x;
    o->ys = y;
    o->velikost = size;
    o->sada = 5;
    o->cislo_v_sade = 3;
    // The objects are made when a change runs, not when the table is built. The rock is created
    // after the tree, so it is the last entry when its removal runs.
    objects.push_back(std::move(o));
    return objects.back().get();
  };

  struct Change {
    const char* name;
    std::function<void()> run;
  };
  // The changes add up on one scenario and must keep this order, since the rock has to be placed
  // before it can be removed and the units have to move before two of them are lost.
  const std::vector<Change> changes = {
      {"tree placed", [&] { simulation::place_env_to_map(object(30, 30, 1)); }},
      {"rock placed", [&] { simulation::place_env_to_map(object(34, 8, 3)); }},
      {"rock removed", [&] { simulation::remove_env_from_map(objects.back().get()); }},
      {"blocking renewed round the rock", [] { nastav_blokovani_lokalne(34, 8, 3); }},
      {"terrain changed",
       [] {
         // The five hexes from 24 to 28 lie within radius 3 of 26,30, so the recalculation that
         // follows covers all the changed terrain.
         for (std::int32_t x = 24; x <= 28; ++x) hexes[30][x].teren = 4;
         spocti_narocnosti_v_kruhu(26, 30, 3);
       }},
      {"hexes blocked",
       [] {
         for (std::int32_t y = 14; y <= 18; ++y) hexes[y][30].blokovano |= 12;
         hexes[19][30].unreachable = 1;
       }},
      {"costs renewed", [] { nastav_vsechno(); }},
      {"units ordered",
       [&] {
         s.order(1, '>', 'M', {2, 3}, TestWorld::to_hex(40, 14));
         s.order(1, '>', 'M', {4}, TestWorld::to_hex(30, 30));
         s.order(1, '>', 'M', {5}, TestWorld::to_hex(14, 20));
         // Compares after each tick and stops at the first difference, so the check after the
         // change reports the hex as it was when the grid went wrong, before later ticks could
         // hide it.
         for (int t = 0; t < 120; ++t) {
           s.run(1);
           if (!difference().empty()) return;
         }
       }},
      {"building destroyed",
       [&] {
         TKQUnit* b = units[0];
         destroy_unit(b, false, true);
       }},
      {"vehicle destroyed",
       [&] {
         TKQUnit* v = units[3];
         destroy_unit(v, false, true);
       }},
      {"ticks after the losses", [&] { s.run(20); }},
  };
  for (const Change& c : changes) {
    // Checked after each change, so a failure names the change that caused it.
    c.run();
    EXPECT_EQ(difference(), "") << c.name;
  }
}

}  // namespace
