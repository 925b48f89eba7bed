/*
 * Exercises the can_create_* checks on a small hand-set map and compares the answer, the refusal
 * text in errormesg and a snapshot of the world taken before the call. A test places obstacles,
 * fills a request record, changes the fields under test and passes the check to expect_check as a
 * lambda. The checks report back through the request as well, with the vehicle to enter, the
 * driver found, the building shape or a snapped position, so records are inspected after the call.
 * Flags such as loading, edit_mode and sepbases are globals that steer the rules, so their order
 * within a test matters. A shape left in nbudetvar belongs to the test, which releases it with
 * destroy_shape.
 */
#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <utility>

#include "world/tests/create_fixture.h"
#include "world/ubases.h"

namespace {

using namespace create_test;

// Wraps the shared fixture with one comparison helper that the tests here run their checks
// through. A check may write to its own request and to errormesg, but the map and unit table must
// come out unchanged, whether it says yes or no.
class Checks : public CreateTest {
 protected:
  // Runs a check and expects its answer and refusal text, and that it left
  // the map and the unit table as they were.
  void expect_check(const std::function<bool()>& check, bool allowed, const std::string& text,
                    const std::string& what) {
    // The snapshot has to be taken before check() runs, since the lambda is what could alter the
    // world.
    const Snapshot before = snapshot();
    // Junk in the message shows whether the check clears it: an allowed request expects an empty
    // text, which would fail if the check simply left errormesg alone.
    errormesg = "left over";
    EXPECT_EQ(check(), allowed) << what;
    EXPECT_EQ(errormesg, text) << what;
    EXPECT_TRUE(snapshot() == before) << what << ": the check changed the map or the table";
  }
  // Turns a hex into one the checks treat as outside the playable map. Arguments come as x, y
  // while the array is indexed row first, so border(20, 5) changes hexes[5][20].
  static void border(std::int32_t x, std::int32_t y) { hexes[y][x].typ = 0; }

  // Tests hang its address on a hex through prek to put an environment object there; no field of
  // it is filled in.
  tprekazka tree_;
  // A non-null address that must not be dereferenced. Preloaded into an output field, it tells a
  // field the check set to null from one the check returned without touching.
  TKQUnit* const stale_ = reinterpret_cast<TKQUnit*>(std::uintptr_t(0x10));
};

// One person named Alpha exists, and three spellings are tried in three kinds of request. The
// message must quote the spelling of the request, so "ALPHA" is reported as ALPHA and not as the
// stored Alpha.
TEST_F(Checks, IdentifiersAreUniqueWithoutRegardToCase) {
  thumancreate first = human(10, 10);
  first.unitcr.nident = "Alpha";
  // Fatal on failure, because without this person there is no identifier to collide with and the
  // refusals below would mean nothing.
  ASSERT_NE(create_human(first, false), nullptr);
  for (const char* id : {"ALPHA", "alpha", "Alpha"}) {
    thumancreate r = human(12, 12);
    r.unitcr.nident = id;
    expect_check([&] { return can_create_human(r); }, false,
                 std::string("Identifier '") + id + "' already used", id);
    tvehiclecreate v = vehicle(20, 20);
    v.unitcr.nident = id;
    expect_check([&] { return can_create_vehicle(v); }, false,
                 std::string("Identifier '") + id + "' already used", id);
    tbuildingcreate b = building(20, 20, kDepot);
    b.unitcr.nident = id;
    // A value other than 0 going in makes the later comparison prove that the check resets code
    // even when it refuses over the identifier, and that no shape is left allocated.
    std::int32_t code = 7;
    expect_check([&] { return can_create_building(b, true, code, false); }, false,
                 std::string("Identifier '") + id + "' already used", id);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(b.nbudetvar, nullptr);
  }
  tunitcreate other = common(1, 1);
  other.nident = "Beta";
  expect_check([&] { return can_create_unit(other); }, true, "", "Beta");
  other.nident = "";
  expect_check([&] { return can_create_unit(other); }, true, "", "no identifier");
}

// Covers both ways to place a person: on a free hex, or into a vehicle that accepts him, which is
// then returned in njeuvnitr.
TEST_F(Checks, PersonNeedsAFreeHexOrAVehicleToDrive) {
  border(20, 5);
  make_building(10, 10, kBasicLab);
  TKQVehicle* driven = make_vehicle(14, 10);
  driven->driver = make_human(2, 2);
  TKQVehicle* car = make_vehicle(18, 10);
  TKQVehicle* busy = make_vehicle(26, 10);
  // This vehicle gets no driver in the test, so the stamp, one past tick + nvlimit, is what makes
  // the case at (26, 10) a refusal.
  busy->nastup_vystup = simulation::tick + nvlimit + 1;  // just left
  TKQVehicle* mastodon = make_vehicle(22, 10, kMastodon);
  // The two mastodons differ here only in side and place: with strana 1 a warrior may mount at
  // (22, 10), with strana 0 even a warrior is refused at (30, 10).
  mastodon->strana = 1;
  TKQVehicle* wild = make_vehicle(30, 10, kMastodon);
  wild->strana = 0;
  create_crates(crate(8, 16));

  struct Case {
    std::int32_t x, y;
    std::uint8_t cls;
    bool allowed;
    const char* text;
    // Expected njeuvnitr after the check. stale_ marks the off-map refusals, which return before
    // the field is cleared; later refusals leave it null, so a caller must not read it after a
    // refusal.
    TKQUnit* inside;
  } cases[] = {
      {-5, 3, kSoldier, false, "Coordinates out of map!", stale_},
      {20, 5, kSoldier, false, "Coordinates out of map!", stale_},
      {10, 20, kSoldier, true, "", nullptr},
      {10, 10, kSoldier, false, "Cannot create on another object!", nullptr},
      {8, 16, kSoldier, false, "Cannot create on another object!", nullptr},
      {14, 10, kSoldier, false, "Cannot enter this vehicle!", nullptr},
      {26, 10, kSoldier, false, "Cannot enter this vehicle!", nullptr},
      {30, 10, kWarrior, false, "Cannot enter this vehicle!", nullptr},
      {22, 10, kSoldier, false, "Only desert warrior can ride mastodont!", nullptr},
      {22, 10, kWarrior, true, "", mastodon},
      {18, 10, kSoldier, true, "", car},
  };
  // A fresh request for each row, with njeuvnitr preloaded, so the result of one case cannot pass
  // for the result of the next.
  for (const Case& c : cases) {
    thumancreate r = human(c.x, c.y);
    r.npov = c.cls;
    r.njeuvnitr = stale_;
    expect_check([&] { return can_create_human(r); }, c.allowed, c.text,
                 std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(r.njeuvnitr, c.inside) << c.x << "," << c.y;
  }

  // An unplaced person has no position to test: (-5, -5) is accepted. The check still normalises
  // the record, clearing the vehicle pointer and the crawling flag.
  thumancreate away = human(-5, -5, false);
  away.njeuvnitr = stale_;
  away.nplizi = true;
  expect_check([&] { return can_create_human(away); }, true, "", "not placed");
  EXPECT_EQ(away.njeuvnitr, nullptr);
  EXPECT_FALSE(away.nplizi);
  // While loading, the crawling flag of an unplaced person has to survive, in contrast to the same
  // request a few lines up, where it was reset.
  loading = true;
  away.nplizi = true;
  EXPECT_TRUE(can_create_human(away));
  EXPECT_TRUE(away.nplizi);
}

// A tiger, a prakun and a crawling person lie over their hex and the one
// behind them (facing + 3): that hex must be on the map and free too, or
// the body would be written over another unit's.
TEST_F(Checks, PersonTwoHexesLongNeedsTheHexBehindHimFree) {
  make_building(10, 10, kBasicLab);
  make_human(30, 10);
  border(20, 5);
  // The opposite of facing sm is three steps round the six directions: facing 4 gives (4 + 3) % 6
  // = 1.
  const auto behind = [](std::int32_t x, std::int32_t y, std::uint8_t sm) {
    const std::int32_t d = (sm + 3) % 6;
    return std::pair{x + dxh[d], y + dyh[d]};
  };
  // The person stands where the hex behind him is the given one.
  const auto standing_before = [](std::int32_t bx, std::int32_t by, std::uint8_t sm) {
    return std::pair{bx + dxh[sm], by + dyh[sm]};
  };
  // The rows name the hex behind the person, not his own, so one obstacle serves all six facings.
  // The soldier on his feet is the control: he fills one hex, and the lab behind him does not
  // matter.
  struct Case {
    const char* what;
    std::uint8_t cls;
    bool crawling;
    std::int32_t bx, by;  // the hex behind him
    bool allowed;
    const char* text;
  } cases[] = {
      {"tiger, behind him free", kTiger, false, 30, 20, true, ""},
      {"tiger, a building behind him", kTiger, false, 10, 10, false, "Cannot create on another object!"},
      {"tiger, a person behind him", kTiger, false, 30, 10, false, "Cannot create on another object!"},
      {"tiger, a border hex behind him", kTiger, false, 20, 5, false, "Coordinates out of map!"},
      {"prakun, a building behind him", 21, false, 10, 10, false, "Cannot create on another object!"},
      {"crawling soldier, a building behind him", kSoldier, true, 10, 10, false, "Cannot create on another object!"},
      {"soldier on his feet, a building behind him", kSoldier, false, 10, 10, true, ""},
  };
  // Seven cases in six facings give 42 requests, so a wrong entry for a single direction shows up
  // with its facing in the failure text.
  for (std::uint8_t sm = 0; sm < 6; ++sm)
    for (const Case& c : cases) {
      const auto [x, y] = standing_before(c.bx, c.by, sm);
      // Stepping forward and then back must return to the same hex, which holds only if opposite
      // entries of dxh and dyh cancel. Otherwise the obstacle would not be where the case claims
      // and its answer would prove nothing.
      ASSERT_EQ(behind(x, y, sm), std::pair(c.bx, c.by));
      thumancreate r = human(x, y);
      r.unitcr.sm = sm;
      r.npov = c.cls;
      r.nplizi = c.crawling;
      expect_check([&] { return can_create_human(r); }, c.allowed, c.text,
                   std::string(c.what) + ", facing " + std::to_string(sm));
    }

  // A saved game loads as it was written.
  const auto [x, y] = standing_before(10, 10, 0);
  thumancreate r = human(x, y);
  r.npov = kTiger;
  // With loading set, the tiger in front of the lab passes, although the table above refuses a
  // tiger with a building behind him.
  loading = true;
  expect_check([&] { return can_create_human(r); }, true, "", "loading");
}

TEST_F(Checks, VehicleFootprintFollowsTheChassisSize) {
  // At facing 0 the walk of ring 2 starts (x+1, y+2), (x, y+2), (x-1, y+1),
  // (x-2, y); a size-4 chassis stops before (x-2, y).
  make_building(18, 14, kBasicLab);  // (x-2, y) of (20, 14)
  make_building(30, 16, kBasicLab);  // (x, y+2) of (30, 14)
  // Each lab stands on one known step of the ring 2 walk. At x = 20 it is the fourth hex, which
  // kHuge reaches and kLarge does not; at x = 30 it is the second, which stops kLarge too, while
  // kCar does not reach it.
  struct Case {
    std::int32_t x, chas;
    bool allowed;
    const char* text;
  } cases[] = {{20, kCar, true, ""},
               {20, kLarge, true, ""},
               {20, kHuge, false, "Cannot create on another object!"},
               {30, kCar, true, ""},
               {30, kLarge, false, "Cannot create on another object!"}};
  for (const Case& c : cases) {
    tvehiclecreate r = vehicle(c.x, 14, c.chas);
    expect_check([&] { return can_create_vehicle(r); }, c.allowed, c.text,
                 std::to_string(c.x) + " chassis " + std::to_string(c.chas));
  }
}

TEST_F(Checks, VehicleTakesThePersonInItsFootprintAsDriver) {
  border(31, 5);
  // Two people stand in the footprint of a vehicle at (10, 10). The neighbours are walked in
  // direction order, so this one must be chosen and the one at (11, 11) ignored.
  TKQHuman* soldier = make_human(11, 10);  // direction 1
  make_human(11, 11);                      // direction 2: met later
  TKQHuman* warrior = make_human(21, 20);
  warrior->povolani = kWarrior;
  make_building(30, 20, kBasicLab);
  hexes[20][30].prek = &tree_;  // the object hides the building

  // con decides who may drive: a computer refuses the soldier, and a desert rider refuses him but
  // takes the warrior. With a border hex among the direct neighbours the check returns before
  // nbuderidic is cleared, hence stale_; when ring 2 leaves the map, as for kHuge at (20, 1), the
  // field is already null.
  struct Case {
    std::int32_t x, y, chas, con;
    bool allowed;
    const char* text;
    TKQUnit* driver;
  } cases[] = {
      {10, 10, kCar, controler_human, true, "", soldier},
      {10, 10, kCar, controler_computer, false, "This vehicle cannot be driven by human", nullptr},
      {10, 10, kCar, controler_desertrider, false, "This animal can be rided only by Desert Warrior", nullptr},
      {20, 20, kCar, controler_desertrider, true, "", warrior},
      {30, 21, kCar, controler_human, true, "", nullptr},
      {30, 5, kCar, controler_human, false, "Vehicle out of map!", stale_},
      {31, 6, kCar, controler_human, false, "Vehicle out of map!", stale_},
      {20, 1, kHuge, controler_human, false, "Vehicle out of map!", nullptr},  // ring 2 off the map
  };
  for (const Case& c : cases) {
    tvehiclecreate r = vehicle(c.x, c.y, c.chas);
    r.con = c.con;
    r.nbuderidic = stale_;
    expect_check([&] { return can_create_vehicle(r); }, c.allowed, c.text,
                 std::to_string(c.x) + "," + std::to_string(c.y) + " con " + std::to_string(c.con));
    EXPECT_EQ(r.nbuderidic, c.driver) << c.x << "," << c.y;
  }

  // Chassis numbers 0 and 150 are refused with an empty text, so an empty errormesg alone does not
  // mean yes; callers have to use the returned bool.
  tvehiclecreate none = vehicle(10, 10, 0);
  expect_check([&] { return can_create_vehicle(none); }, false, "", "chassis 0");
  tvehiclecreate bad = vehicle(10, 10, 150);
  expect_check([&] { return can_create_vehicle(bad); }, false, "", "chassis 150");
  // The same spot as the first table row, but not placed: the footprint is not searched, so the
  // soldier at (11, 10) is not picked up and the stale driver is cleared.
  tvehiclecreate away = vehicle(10, 10, kCar, false);
  away.nbuderidic = stale_;
  expect_check([&] { return can_create_vehicle(away); }, true, "", "not placed");
  EXPECT_EQ(away.nbuderidic, nullptr);
}

TEST_F(Checks, BuildingSiteRefusals) {
  // Depot at facing 0: site (x, y), (x+1, y), (x, y+1); entrance (x, y+2).
  struct Case {
    const char* what;
    // Receives the anchor of the site and spoils one hex of the shape, or the entrance two rows
    // below it, so that a single rule is broken per case.
    std::function<void(std::int32_t x, std::int32_t y)> prepare;
    const char* text;
  };
  std::vector<Case> cases = {
      {"border", [](auto x, auto y) { border(x + 1, y); }, "Cannot build on map border"},
      {"building", [&](auto x, auto y) { make_building(x, y + 1, kBasicLab); }, "Cannot build on another unit"},
      {"artefact", [&](auto x, auto y) { create_crates(crate(x + 1, y, mat_artefact)); },
       "Cannot build on another unit"},
      {"animal",
       [&](auto x, auto y) {
         TKQHuman* h = make_human(x, y);
         // With no load he is not refused for weight as in the heavy person case; narod and strana
         // of 0 are what set him apart from a friend who could be asked to move.
         h->zavazeni = 0;
         h->narod = 0;
         h->strana = 0;
       },
       "Cannot build on another unit"},
      {"heavy person", [&](auto x, auto y) { make_human(x, y); }, "Cannot build on another unit"},
      {"enemy",
       [&](auto x, auto y) {
         TKQHuman* h = make_human(x, y);
         // Removes the load as a reason, leaving the foreign side as the cause of the refusal. A
         // friend with the same zero load gets a different answer in UnitsThatCanStepAside.
         h->zavazeni = 0;
         h->strana = 2;
       },
       "Cannot build on another unit"},
      {"environment", [&](auto x, auto y) { hexes[y][x + 1].prek = &tree_; }, "Cannot build on environment"},
      {"water", [](auto x, auto y) { hexes[y + 1][x].teren = 4; }, "Cannot build on water"},
      {"deep water", [](auto x, auto y) { hexes[y][x].teren = 5; }, "Cannot build on water"},
      {"rock", [](auto x, auto y) { hexes[y][x].teren = 3; }, "Cannot build on this terrain"},
      {"cliff", [](auto x, auto y) { hexes[y][x].teren = 6; }, "Cannot build on this terrain"},
      {"steep", [](auto x, auto y) { hexes[y][x + 1].svah = 3 * 8 + 2; }, "Cannot build on this terrain"},
      {"unreachable", [](auto x, auto y) { hexes[y + 1][x].unreachable = 1; }, "Cannot build on this terrain"},
      {"entrance blocked", [](auto x, auto y) { hexes[y + 2][x].blokovano = 10; },
       "Entrance cannot be on blocking hex"},
      {"entrance on border", [](auto x, auto y) { border(x, y + 2); }, "Entrance cannot be on blocking hex"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Lays the sites out seven to a row, since the map is not reset between cases: case 0 is at
    // (12, 6), case 6 at (36, 6), case 7 at (12, 12) and case 14 at (12, 18). A new case needs
    // room for its obstacle within the 4 by 6 cell.
    const std::int32_t x = 12 + 4 * std::int32_t(i % 7), y = 6 + 6 * std::int32_t(i / 7);
    c.prepare(x, y);
    tbuildingcreate r = building(x, y, kDepot);
    std::int32_t code = 5;
    expect_check([&] { return can_create_building(r, true, code, false); }, false, c.text, c.what);
    EXPECT_EQ(r.nbudetvar, nullptr) << c.what;  // freed again
    EXPECT_FALSE(r.LzeUhnout) << c.what;
    EXPECT_EQ(code, 0) << c.what;
  }
}

// A site next to an end of the integer range lies off the map: its
// neighbours and shape points are counted without wrapping.
TEST_F(Checks, SitesAtTheEndsOfTheIntegerRangeAreOffTheMap) {
  constexpr std::int32_t lo = INT32_MIN, hi = INT32_MAX;
  // Covers both ends on either axis and two corners. The depot needs x + 1, which for INT32_MAX is
  // signed overflow and undefined in 32 bits; a vehicle also looks at x - 1, which fails the same
  // way at INT32_MIN.
  const std::pair<std::int32_t, std::int32_t> sites[] = {{hi, 10}, {10, hi}, {hi, hi}, {lo, 10}, {10, lo}, {lo, lo}};
  for (const auto& [x, y] : sites) {
    const std::string where = std::to_string(x) + "," + std::to_string(y);
    tvehiclecreate v = vehicle(x, y);
    expect_check([&] { return can_create_vehicle(v); }, false, "Vehicle out of map!", where);
    tbuildingcreate b = building(x, y, kDepot);
    std::int32_t code = 5;
    expect_check([&] { return can_create_building(b, true, code, false); }, false, "Cannot build on map border",
                 where);
    EXPECT_EQ(b.nbudetvar, nullptr) << where;
  }
}

// The counterpart of the refusals: things that look like obstacles but are not. On the same hex a
// svah of 2 * 8 + 5 = 21 passes here while 3 * 8 + 2 = 26 is refused there.
TEST_F(Checks, BuildingSiteAllowances) {
  struct Case {
    const char* what;
    std::function<void(std::int32_t x, std::int32_t y)> prepare;
  };
  std::vector<Case> cases = {
      {"free", [](auto, auto) {}},
      {"cans crate", [&](auto x, auto y) { create_crates(crate(x + 1, y, mat_cans)); }},
      {"gentle slope", [](auto x, auto y) { hexes[y][x + 1].svah = 2 * 8 + 5; }},
      {"shallow water beside", [](auto x, auto y) { hexes[y + 2][x + 1].teren = 4; }},
  };
  std::int32_t x = 6;
  for (const Case& c : cases) {
    const std::int32_t y = 10;
    c.prepare(x, y);
    tbuildingcreate r = building(x, y, kDepot);
    std::int32_t code = 5;
    expect_check([&] { return can_create_building(r, true, code, false); }, true, "", c.what);
    ASSERT_NE(r.nbudetvar, nullptr) << c.what;
    EXPECT_EQ(r.nbudetvar->count, 3);
    // An allowed check for real building hands its shape over in the request. It is released
    // before the same site is checked again as a preview, which gives nothing back.
    destroy_shape(r.nbudetvar);
    tbuildingcreate p = building(x, y, kDepot);
    expect_check([&] { return can_create_building(p, false, code, true); }, true, "", c.what);
    EXPECT_EQ(p.nbudetvar, nullptr) << c.what;  // a preview frees its shape
    // Sites run along y = 10 at x = 6, 11, 16 and 21; the gap keeps the obstacle at x + 1 away
    // from the next depot.
    x += 5;
  }

  // Loading relaxes terrain, slopes and entrances; the editor entrances.
  hexes[10][30].teren = 3;
  hexes[10][31].svah = 40;
  hexes[12][30].blokovano = 10;
  std::int32_t code = 0;
  tbuildingcreate r = building(30, 10, kDepot);
  expect_check([&] { return can_create_building(r, false, code, false); }, false, "Cannot build on this terrain",
               "not loading");
  loading = true;
  expect_check([&] { return can_create_building(r, false, code, false); }, true, "", "loading");
  loading = false;
  // The editor forgives the entrance but not the ground, so terrain and slope are mended first and
  // the blocked entrance stays as the one thing left to excuse.
  hexes[10][30].teren = 1;
  hexes[10][31].svah = 0;
  edit_mode = true;
  expect_check([&] { return can_create_building(r, false, code, false); }, true, "", "editor");
  edit_mode = false;
  // A type without entrances passes on the same site although (30, 12) is still blocked and
  // neither flag is set.
  tbuildingcreate open = building(30, 10, kNoEntrance);
  expect_check([&] { return can_create_building(open, false, code, false); }, true, "", "no entrances");
}

// Tests the third outcome besides yes and no: the check returns false with an empty text and sets
// LzeUhnout, meaning the site would be free once the people on it move. Callers must look at
// LzeUhnout before treating false as final.
TEST_F(Checks, UnitsThatCanStepAsideKeepTheShape) {
  TKQHuman* h = make_human(11, 10);
  h->zavazeni = 0;
  std::int32_t code = 0;
  tbuildingcreate r = building(10, 10, kDepot);
  expect_check([&] { return can_create_building(r, true, code, false); }, false, "", "friend");
  EXPECT_TRUE(r.LzeUhnout);
  ASSERT_NE(r.nbudetvar, nullptr);
  // Valid only until the next check on r, which frees this shape and stores another; do not read
  // kept after that call.
  thexshape* kept = r.nbudetvar;
  EXPECT_EQ(kept->count, 3);
  // A second check frees the shape the record held.
  expect_check([&] { return can_create_building(r, true, code, false); }, false, "", "again");
  EXPECT_TRUE(r.LzeUhnout);
  destroy_shape(r.nbudetvar);

  // A sleeping person is not ready to step aside.
  h->Slept = 1;
  tbuildingcreate tired = building(10, 10, kDepot);
  expect_check([&] { return can_create_building(tired, true, code, false); }, false,
               "Cannot build on another unit", "not ready");
  tbuildingcreate preview = building(10, 10, kDepot);
  expect_check([&] { return can_create_building(preview, false, code, false); }, false, "", "preview");
  EXPECT_TRUE(preview.LzeUhnout);
  destroy_shape(preview.nbudetvar);

  // A preview overlooks the active unit, so the site counts as free. The real check does not, and
  // since he is still asleep it refuses outright.
  ActiveUnit = h;
  tbuildingcreate active = building(10, 10, kDepot);
  expect_check([&] { return can_create_building(active, false, code, false); }, true, "", "active unit");
  EXPECT_EQ(active.nbudetvar, nullptr);
  expect_check([&] { return can_create_building(active, true, code, false); }, false,
               "Cannot build on another unit", "active unit when building");
  ActiveUnit = nullptr;
  h->Slept = 0;
}

TEST_F(Checks, UnknownGroundIsRefusedInAFullPreview) {
  // Sets up fog 1 as the one looked through, with the site not yet seen in it. The refusal needs
  // both a preview and the last argument true; changing either one lets the request pass.
  druh_fogu = 0;
  ktery_fog = 1;
  std::int32_t code = 0;
  tbuildingcreate r = building(10, 10, kDepot);
  expect_check([&] { return can_create_building(r, false, code, true); }, false, "Cannot build on uknown",
               "unknown");
  expect_check([&] { return can_create_building(r, false, code, false); }, true, "", "not full");
  expect_check([&] { return can_create_building(r, true, code, true); }, true, "", "building");
  destroy_shape(r.nbudetvar);
  // All three hexes of the depot's shape get the bit of fog 1, matching ktery_fog, after which the
  // full preview passes.
  for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}}) hexes[y][x].fog = bitf[1];
  expect_check([&] { return can_create_building(r, false, code, true); }, true, "", "seen");
}

TEST_F(Checks, DefinitionsAndPlacesOfSpecialBuildings) {
  std::int32_t code = 0;
  tbuildingcreate sized = building(10, 10, kSized);
  expect_check([&] { return can_create_building(sized, true, code, false); }, false, "Building shape error!",
               "size");
  // An undefined type is refused with its number in the text, so the message must be built from
  // the request and not be a fixed string.
  tbuildingcreate bad = building(10, 10, 99);
  expect_check([&] { return can_create_building(bad, true, code, false); }, false,
               "Building definition error: druh=99", "type");
  // Without a place there is no ground to test, yet the real check still builds the shape and
  // hands it over; the preview that follows has to leave none.
  tbuildingcreate away = building(10, 10, kDepot, false);
  expect_check([&] { return can_create_building(away, true, code, false); }, true, "", "unplaced");
  ASSERT_NE(away.nbudetvar, nullptr);
  destroy_shape(away.nbudetvar);
  expect_check([&] { return can_create_building(away, false, code, false); }, true, "", "unplaced preview");
  EXPECT_EQ(away.nbudetvar, nullptr);

  // An extension needs a factory to attach to. Setting ignore_linking or loading lifts that
  // demand, and each is switched off again so the later steps test the linking itself.
  tbuildingcreate ext = building(10, 10, kExtension);
  expect_check([&] { return can_create_building(ext, false, code, false); }, false,
               "Cannot link extension to factory", "no factory");
  ignore_linking = true;
  expect_check([&] { return can_create_building(ext, false, code, false); }, true, "", "not linked");
  ignore_linking = false;
  loading = true;
  expect_check([&] { return can_create_building(ext, false, code, false); }, true, "", "loading");
  loading = false;

  // A factory with this extension in a slot.
  static TKQBuilding* factory;
  factory = make_building(20, 20, kLabModule);
  // Changes the definition after the module is built; from here on the extension finds a factory
  // to link to.
  defbuildings.buildings[kLabModule].kind = 3;
  TKQBuilding* present = make_building(25, 20, kExtension);
  // Filling slot 2 by hand is enough for the refusal: the extension itself stands at (25, 20) and
  // is not created through the linking rule.
  factory->exts[2] = present;
  expect_check([&] { return can_create_building(ext, false, code, false); }, false, "Extension already exist",
               "present");
  EXPECT_EQ(code, kExtensionExistsCode);
  // The extension snapped to the factory slot nearest its hex.
  std::int32_t nearest = 0;
  for (std::int32_t slot = 1; slot <= 5; ++slot) {
    // get_ext_pos overwrites its arguments with the place and facing of the slot, so each pass
    // starts from new copies of the factory's own. A match shows that the request was moved off
    // (10, 10) even though the check refused it.
    std::int32_t sx = factory->xs, sy = factory->ys, ss = factory->smer;
    get_ext_pos(sx, sy, ss, slot);
    if (sx == ext.unitcr.x && sy == ext.unitcr.y && ss == ext.unitcr.sm) nearest = slot;
  }
  EXPECT_NE(nearest, 0);
  factory->exts[2] = nullptr;
  expect_check([&] { return can_create_building(ext, false, code, false); }, true, "", "slot free");
  // code held kExtensionExistsCode from the refusal, so 0 here shows that a successful check
  // resets it.
  EXPECT_EQ(code, 0);
}

// With separate bases a placed store building that would found a base is
// refused once the base list is full; what founds none is not.
TEST_F(Checks, StoreBuildingsNeedRoomInTheBaseList) {
  // Fills the base list with depots on a grid ten wide: number 0 at (3, 3), number 9 at (30, 3),
  // number 10 at (3, 7). With nbase at -1 each one founds a base, which the assertion after the
  // loop confirms.
  for (std::int32_t i = 0; i < maxbases; ++i) {
    tbuildingcreate r = building(3 + 3 * (i % 10), 3 + 4 * (i / 10), kDepot);
    r.nbase = -1;
    ASSERT_NE(create_building(r), nullptr) << i;
  }
  ASSERT_EQ(nbases, maxbases);
  // The limit applies when four things coincide: a store type, no base given, placed, and separate
  // bases on. After the three refused types, the remaining rows drop one condition at a time and
  // must pass.
  struct Case {
    const char* what;
    std::int32_t type;
    std::int16_t base;
    bool placed, separate;
    const char* text;
  } cases[] = {
      {"depot", kDepot, -1, true, true, "Too many bases!"},
      {"warehouse", kBigDepot, -1, true, true, "Too many bases!"},
      {"fort", kNoEntrance, -1, true, true, "Too many bases!"},
      {"depot given a base", kDepot, 0, true, true, ""},
      {"unplaced depot", kDepot, -1, false, true, ""},
      {"depot without separate bases", kDepot, -1, true, false, ""},
      {"laboratory", kBasicLab, -1, true, true, ""},
  };
  for (const Case& c : cases) {
    sepbases = c.separate;
    // The site at (34, 24) lies to the right of the depot grid, so no existing building can be the
    // reason for a refusal.
    tbuildingcreate r = building(34, 24, c.type, c.placed);
    r.nbase = c.base;
    std::int32_t code = 0;
    const bool allowed = *c.text == '\0';
    expect_check([&] { return can_create_building(r, true, code, false); }, allowed, c.text, c.what);
    if (!allowed) { EXPECT_EQ(r.nbudetvar, nullptr) << c.what; }
    // Runs after refusals and unplaced requests as well, so destroy_shape is also called with a
    // null pointer.
    destroy_shape(r.nbudetvar);
  }
  sepbases = true;
}

TEST_F(Checks, MinesSnapToAVisibleSource) {
  std::int32_t code = 0;
  tbuildingcreate oil = building(10, 10, kOilMine);
  expect_check([&] { return can_create_building(oil, false, code, false); }, false, "Oil source not found",
               "no oil");
  tbuildingcreate vev = building(10, 10, kVevMine);
  expect_check([&] { return can_create_building(vev, false, code, false); }, false, "Dodireza source not found",
               "no veverovo");

  // Entries of specs count from 1, so two sources fill specs[1] and specs[2]. Only the second is
  // marked as seen, which is why the oil request is still refused.
  nspecs = 2;
  specs[1].typ = 1;
  specs[1].hx = 13;
  specs[1].hy = 11;
  specs[2].typ = 2;
  specs[2].hx = 20;
  specs[2].hy = 20;
  specs[2].videt[side_fog[1]] = true;
  expect_check([&] { return can_create_building(oil, false, code, false); }, false, "Oil source not found",
               "oil unseen");
  oil.ntyp1 = oil.ntyp2 = 255;  // any side's source will do
  expect_check([&] { return can_create_building(oil, false, code, false); }, true, "", "oil for anyone");
  // The check moves the request itself: asked for at (10, 10), the mine ends up on the source at
  // (13, 11). A caller must use the position in the record afterwards.
  EXPECT_EQ(oil.unitcr.x, 13);
  EXPECT_EQ(oil.unitcr.y, 11);

  // Marks the limit of the search: from 4 hexes away the request snaps to (20, 20), from 5 the
  // source is not found.
  vev.unitcr.x = 22;
  vev.unitcr.y = 24;  // 4 hexes away
  expect_check([&] { return can_create_building(vev, false, code, false); }, true, "", "veverovo");
  EXPECT_EQ(vev.unitcr.x, 20);
  EXPECT_EQ(vev.unitcr.y, 20);
  tbuildingcreate far = building(25, 20, kVevMine);  // 5 hexes away
  expect_check([&] { return can_create_building(far, false, code, false); }, false, "Dodireza source not found",
               "too far");
}

TEST_F(Checks, CratesNeedAFreeInnerHex) {
  passable_map();
  hexes[8][16].teren = 3;  // no way in for people
  nastav_vsechno();
  border(20, 5);
  make_human(10, 10);
  hexes[12][12].prek = &tree_;
  // The row for (16, 8) appears twice: the rock refuses a crate during play and accepts the same
  // crate while loading.
  struct Case {
    std::int32_t x, y;
    bool loading;
    bool allowed;
    const char* text;
  } cases[] = {{-1, 4, false, false, "Coordinates out of map!"}, {20, 5, false, false, "Coordinates out of map!"},
               {10, 10, false, false, "Cannot create here!"},     {12, 12, false, false, "Cannot create here!"},
               {16, 8, false, false, "Cannot create here!"},      {16, 8, true, true, ""},
               {14, 10, false, true, ""}};
  for (const Case& c : cases) {
    // Const, unlike the other requests, because this check reports nothing back through its
    // record.
    const tcratecreate r = crate(c.x, c.y);
    loading = c.loading;
    expect_check([&] { return can_create_crates(r); }, c.allowed, c.text,
                 std::to_string(c.x) + "," + std::to_string(c.y));
    // Reset in every round, so that a row with loading set cannot relax anything done after it.
    loading = false;
  }
  // tree_ dies with the fixture object, so the hex must not go on pointing at it.
  hexes[12][12].prek = nullptr;
}

}  // namespace
