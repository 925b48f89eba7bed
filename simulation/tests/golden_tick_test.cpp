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
#include <set>
#include <string>
#include <vector>

#include "ai/umcdata.h"
#include "ai/upathsearch.h"
#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/destroy_seam.h"
#include "simulation/gameengine.h"
#include "simulation/msgqueue.h"
#include "simulation/uactivity.h"
#include "simulation/uattacks.h"
#include "simulation/ucontact.h"
#include "simulation/ucrc.h"
#include "simulation/udebrief.h"
#include "simulation/ugame.h"
#include "simulation/ugame_links.h"
#include "simulation/umikroactions_place.h"
#include "simulation/usight.h"
#include "simulation/utasks.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uexp.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_vehicles.h"
#include "world/umikrodata.h"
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

// A 4-character number field of an order message.
std::string f4(std::int32_t n) {
  std::string s = std::to_string(n);
  return std::string(4 - s.size(), '0') + s;
}

// One order message as the interface writes it: due at `tick`, type '>'
// (replace the tasks) or '+' (append), the command code, the units and the
// command's tail.
struct Order {
  std::int32_t tick;
  char type;
  char code;
  std::vector<std::int32_t> units;
  std::string tail;

  std::string text() const {
    const std::string t = std::to_string(tick);
    std::string m = std::string(6 - t.size(), '0') + t;
    m += type;
    m += code;
    m += f4(std::int32_t(units.size()));
    for (std::size_t i = 0; i < units.size(); ++i) m += (i == 0 ? ":" : ",") + f4(units[i]);
    return m + tail;
  }
};
std::string to_hex(std::int32_t x, std::int32_t y) { return " to:" + f4(x) + "," + f4(y); }
std::string on_unit(std::int32_t n) { return " unit:" + f4(n); }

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

// ---- The world ----------------------------------------------------------------------

class GoldenTick : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override { finish(); }

  // A running mission of the scene, at tick 0, the orders not yet queued.
  static void start() {
    foundation::assertions_enabled = true;
    foundation::init_rand(kSeed);
    UGameInitInit();
    init_world_globals();
    init_unit_table();
    init_side_fog();
    init_techs();
    init_attitudes();
    init_specs();
    init_mikro_params();
    init_uexp();
    init_corpses();
    reset_game_links();
    GameEngineInit();
    mikrodat_init();
    msg_init();
    rules();
    map_create(40, 30);
    for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
      for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
        nodes[ny][nx].trava1 = 0;
        nodes[ny][nx].trava2 = 0;
      }
    nastav_vsechno();
    ai::UMikroSearchInit();
    ai::init_regjobs();
    init_mikro();
    init_seeing();
    init_kontakt();
    clear_attacks();
    reset_debriefing();
    ktery_hrac = 1;
    Multiplayer = false;
    ReplayPlaying = false;
    GameRunning = true;
    tick = 0;
    for (const UnitRow& r : kUnits) make(r);
  }

  // Every unit, corpse, queued order and the map freed.
  static void finish() {
    for (std::int32_t n = 1; n <= maxjednotek; ++n)
      if (TKQUnit* u = jednotky[n]) {
        if (u->placed) remove_unit_correctly(u, 0);
        destroy_unit_tasks(u);
        zrus_podane_i_plnene_zadosti(u);
        delete u;
        jednotky[n] = nullptr;
      }
    njednotek = 0;
    init_corpses();
    clear_attacks();
    init_seeing();
    init_kontakt();
    reset_debriefing();
    msg_init();
    map_kill(map);
    movement_costs = MovementCosts{};
    GameRunning = false;
    ktery_hrac = 0;
    tick = 0;
    GameEngineDone();
    reset_game_links();
    UGameInitInit();
  }

  // The rules records the scene uses, filled by hand; the behaviour values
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

  static void make(const UnitRow& r) {
    TKQUnit* u = nullptr;
    if (r.kind == Kind::soldier) {
      auto* h = new TKQHuman;
      h->povolani = kSoldier;
      u = h;
    } else {
      auto* v = new TKQVehicle;
      v->controler = controler_computer;
      v->motor = motor_solarni;
      v->typ_vozidla = typvozidla_kombinovane;
      v->zbran = kLaserWeapon;
      v->typ_utoku = typutoku_laser;
      v->utok = tdamage{{2000, 2000, 2000}};
      v->max_dosah_utoku = 9;
      u = v;
    }
    const std::int32_t n = ++njednotek;
    u->cislo = std::int16_t(n);
    u->strana = r.side;
    u->narod = 1;
    u->health = 1000;
    u->maxhealth = 1000;
    u->obrana = r.defence;
    u->dohled = 10;
    u->velikost = 1;
    u->xs = r.x;
    u->ys = r.y;
    u->smer = r.side == 1 ? 0 : 3;  // facing the other side
    u->placed = true;
    jednotky[n] = u;
    place_unit(u, 1);
  }

  // Queues the orders and runs the ticks; the checksum after every tick.
  static std::vector<std::uint32_t> run() {
    for (const Order& o : kOrders) msg_add(o.text(), true);
    std::vector<std::uint32_t> sums;
    for (std::int32_t i = 0; i < kTicks; ++i) {
      DoGameTick();
      sums.push_back(std::uint32_t(DebugCRC()));
    }
    return sums;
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
  finish();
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
  // Walker 2 was caught by the laser after its second order; the lasers and
  // the other walkers are whole.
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
