// Golden tick run: soldiers and double-laser vehicles of two hostile sides
// on a 40 x 30 map, a table of order messages put into the order queue at
// their ticks, 300 game ticks through DoGameTick, and the synchronisation
// checksum after every tick compared with the table in golden_tick.txt
// beside this file (one unsigned checksum a line, tick 1 first).
//
// A change of the game's behaviour changes the table.  When the change is
// meant, write the table again and commit it with the change:
//
//   ZARN_GOLDEN_WRITE=1 build/debug/tests/simulation_tests --gtest_filter='GoldenTick*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

constexpr std::int32_t kTicks = 300;
constexpr std::uint32_t kSeed = 20240611;
constexpr std::uint8_t kSoldier = 1;       // people's class
constexpr std::uint8_t kLaserWeapon = 10;  // a double laser

const char* golden_path() { return ZARN_SOURCE_DIR "/simulation/tests/golden_tick.txt"; }

// ---- The scene ----------------------------------------------------------------------

enum class Kind { soldier, laser };

// Units in number order (the first row is unit 1).  Sentries never move and
// stand in reach of the other side's laser; the walkers are ten times
// harder to wound.
struct UnitRow {
  Kind kind;
  std::uint8_t side;
  std::int32_t x, y;
  std::int32_t defence;
};
const UnitRow kUnits[] = {
    {Kind::soldier, 1, 15, 12, 10},   // 1 sentry
    {Kind::soldier, 1, 4, 8, 100},    // 2 walker
    {Kind::soldier, 1, 15, 16, 10},   // 3 sentry
    {Kind::laser, 1, 10, 14, 10},     // 4
    {Kind::soldier, 2, 17, 14, 10},   // 5 sentry
    {Kind::soldier, 2, 32, 9, 100},   // 6 walker
    {Kind::soldier, 2, 33, 17, 100},  // 7 walker
    {Kind::laser, 2, 22, 13, 10},     // 8
};

using zarn_testing::TestWorld;

// One order message as the interface writes it (TestWorld::order).
struct Order {
  std::int32_t tick;
  char type;  // '>' replaces the tasks, '+' appends
  char code;
  std::vector<std::int32_t> units;
  std::string tail;
};
std::string to_hex(std::int32_t x, std::int32_t y) { return TestWorld::to_hex(x, y); }
std::string on_unit(std::int32_t n) { return TestWorld::on_unit(n); }

// In tick order: the queue holds back every message behind one not yet due.
const std::vector<Order> kOrders = {
    {5, '>', 'M', {2}, to_hex(20, 12)},
    {30, '>', 'M', {6, 7}, to_hex(12, 13)},
    {50, '>', 'A', {4}, on_unit(5)},
    {60, '>', 'A', {8}, on_unit(3)},
    {100, '+', 'M', {6}, to_hex(26, 20)},
    {150, '>', 'S', {2}, ""},
    {180, '>', 'M', {2}, to_hex(10, 6)},
    {240, '>', 'M', {7}, to_hex(30, 24)},
};

// ---- The run ------------------------------------------------------------------------

class GoldenTick : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override { world_.reset(); }

  // A running mission of the scene at tick 0, the player on side 1, the
  // orders not yet queued.
  void start() {
    world_.emplace(40, 30, kSeed);
    rules();
    ktery_hrac = 1;
    for (const UnitRow& r : kUnits) make(r);
  }

  // The rules records the scene uses, filled by hand; the micrologic values
  // are those of the game's own rules.
  static void rules() {
    defhumans.classes[kSoldier].class_type = 1;
    defvehicles.weapons[kLaserWeapon].base_weapon = us_double_laser;
    defml.nerv_base = 100;
    defml.search_subst_target_count = 6;
    defml.search_subst_target_incr = 2;
    defml.search_max_job = 40;
    defml.search_min_plan = 4096;
    defml.waiting_cannot = 30;
    defml.waiting_attack = 20;
    defml.waiting_someone = 15;
    defml.waiting_follow = 10;
  }

  void make(const UnitRow& r) {
    TKQUnit* u = nullptr;
    if (r.kind == Kind::soldier) {
      u = world_->human(r.side, 0, 0, kSoldier);
    } else {
      TKQVehicle* v = world_->vehicle(r.side, 0, 0, kLaserWeapon);
      v->typ_utoku = typutoku_laser;
      v->utok = tdamage{{2000, 2000, 2000}};
      v->max_dosah_utoku = 9;
      u = v;
    }
    u->obrana = r.defence;
    u->dohled = 10;
    TestWorld::place(u, r.x, r.y, r.side == 1 ? 0 : 3);  // facing the other side
  }

  // Queues the orders and runs the ticks; the checksum after every tick.
  static std::vector<std::uint32_t> run() {
    for (const Order& o : kOrders) TestWorld::queue(TestWorld::order(o.tick, o.type, o.code, o.units, o.tail));
    return TestWorld::run(kTicks);
  }

  static std::vector<std::uint32_t> read_table() {
    std::vector<std::uint32_t> t;
    std::ifstream f(golden_path());
    std::string line;
    while (std::getline(f, line))
      if (!line.empty()) t.push_back(std::uint32_t(std::stoul(line)));
    return t;
  }
  static void write_table(const std::vector<std::uint32_t>& sums) {
    std::ofstream f(golden_path(), std::ios::trunc);
    for (std::uint32_t s : sums) f << s << '\n';
    ASSERT_TRUE(f.good()) << "cannot write " << golden_path();
  }

  std::optional<TestWorld> world_;
};

TEST_F(GoldenTick, ChecksumOfEveryTickMatchesTheTable) {
  const std::vector<std::uint32_t> sums = run();
  ASSERT_EQ(tick, kTicks);
  const char* write = std::getenv("ZARN_GOLDEN_WRITE");
  if (write != nullptr && std::string(write) == "1") {
    write_table(sums);
    GTEST_SKIP() << "wrote " << golden_path();
  }
  const std::vector<std::uint32_t> table = read_table();
  ASSERT_EQ(table.size(), sums.size()) << golden_path() << " holds no table of " << kTicks << " ticks";
  for (std::size_t i = 0; i < sums.size(); ++i)
    ASSERT_EQ(sums[i], table[i]) << "first difference after tick " << i + 1
                                 << "; when the change is meant, regenerate the table (see the top of this file)";
}

TEST_F(GoldenTick, TwoRunsInOneProcessAgreeAndTheChecksumMoves) {
  const std::vector<std::uint32_t> first = run();
  world_.reset();
  start();
  const std::vector<std::uint32_t> second = run();
  EXPECT_EQ(first, second);
  const std::set<std::uint32_t> distinct(first.begin(), first.end());
  EXPECT_GT(distinct.size(), first.size() / 2);
}

TEST_F(GoldenTick, TheSentriesFallAndTheWalkersLive) {
  run();
  // The sentries are gone; the two of the player's side lie as corpses
  // (dead units numbered after the living) where they stood.
  for (std::int32_t n : {1, 3, 5}) EXPECT_EQ(jednotky[n], nullptr) << n;
  ASSERT_NE(jednotky[9], nullptr);
  ASSERT_NE(jednotky[10], nullptr);
  EXPECT_TRUE(jednotky[9]->DeadUnit);
  EXPECT_EQ(std::pair(jednotky[9]->xs, jednotky[9]->ys), std::pair(15, 12));
  EXPECT_TRUE(jednotky[10]->DeadUnit);
  EXPECT_EQ(std::pair(jednotky[10]->xs, jednotky[10]->ys), std::pair(15, 16));
  // Once the sentries fell, the laser of side 2 turned on walker 2, which is
  // lightly wounded; the lasers and the other walkers are whole.
  ASSERT_NE(jednotky[2], nullptr);
  EXPECT_LT(jednotky[2]->health, 1000);
  EXPECT_GT(jednotky[2]->health, 900);
  for (std::int32_t n : {4, 6, 7, 8}) {
    ASSERT_NE(jednotky[n], nullptr) << n;
    EXPECT_EQ(jednotky[n]->health, 1000) << n;
  }
  // The walkers still carry their move orders.
  for (std::int32_t n : {2, 6, 7}) {
    ASSERT_NE(jednotky[n]->ukol, nullptr) << n;
    EXPECT_EQ(jednotky[n]->ukol->druh, 'M') << n;
  }
  EXPECT_EQ(jednotky[7]->ukol->cilxs, 30);
  EXPECT_EQ(jednotky[7]->ukol->cilys, 24);
}

}  // namespace
