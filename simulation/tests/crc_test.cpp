/*
 * Checks the checksum of the game state, the multiplayer report built from it and the text log
 * kept for finding where two games parted. The Crc fixture builds seven units and sets the global
 * counters, streams and side options; DebugCRC sums them, and DoMultiplayerLog queues the sum as a
 * message and adds state lines to the DebugLogs ring. CrcDump adds a temporary game folder, into
 * which DebugLogsDump writes the ring. Nearly all of this state is global, so the fixtures save or
 * reset it around each test.
 */
#include "simulation/ucrc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ai/umikrosearch.h"
#include "foundation/pdebug.h"
#include "foundation/urandom.h"
#include "platform/fs.h"
#include "script/velmvm.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikrotasks.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace {

namespace fs = std::filesystem;
using namespace simulation;
using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

// Binary mode keeps the CR LF pairs that split_lines looks for. A file that cannot be opened gives
// an empty string.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Lines of a CR LF text.
std::vector<std::string> split_lines(const std::string& text) {
  // A closing CR LF adds no empty line, but blank lines inside the text are kept: "a", CR LF, CR
  // LF, "b" gives "a", "" and "b".
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t e = text.find("\r\n", pos);
    if (e == std::string::npos) {
      out.push_back(text.substr(pos));
      break;
    }
    out.push_back(text.substr(pos, e - pos));
    pos = e + 2;
  }
  return out;
}

// A small world: a human outside (1), a vehicle (2), a human inside it (3),
// a building (4), a crate (5), a second vehicle (6) and an unplaced human (7).
class Crc : public ::testing::Test {
 public:
  void SetUp() override {
    // Saved before build_world overwrites the streams.
    saved_seeds_ = foundation::randomseeds;
    saved_logs_ = foundation::LogsEnabled.load();
    world::init_unit_table();
    world::MultiDef = {};
    world::Multiplayer = false;
    msg_init();
    MultiMsgAdd = nullptr;
    ClearVELMLog();
    DebugLogsDumped = false;
    foundation::LogsEnabled = true;
    build_world();
  }
  void TearDown() override {
    world_.reset();  // the units and their tasks
    // The side options go back to the values that build_world starts from, so that later tests do
    // not inherit them.
    for (std::int32_t s = 0; s <= 8; ++s) {
      world::LogSides[s] = false;
      world::HoldFreeMode[s] = true;
      world::RunAwayWoundedMode[s] = world::RunAwayNonCombatMode[s] = world::RunAwayVehiclesMode[s] = false;
    }
    foundation::randomseeds = saved_seeds_;
    foundation::LogsEnabled = saved_logs_;
    world::Multiplayer = false;
    world::MultiDef = {};
    world::nspecs = 0;
    world::nbases = 0;
    first_unit = 1;
    ai::kreditu_k_dispozici = 0;
    tick = 0;
    msg_init();
    ClearVELMLog();
    DebugLogsDumped = false;
    world::defbuildings.buildings.clear();
    world::professions_fnames[1].clear();
    world::defvehicles.weapons[3].name.clear();
  }

  template <class T>
  T* add(std::int32_t number) {
    T* p = world_->blank<T>(number);
    // Placed and at health 1000 unless build_world says otherwise; units that are not placed stay
    // out of the sum and the log.
    p->placed = true;
    p->health = 1000;
    return p;
  }
  void add_task(TKQUnit* u, char kind) {
    tukol* t = new tukol;  // freed with the unit by the world
    t->druh = kind;
    // Walks to the end of the chain and appends there, so tasks keep the order of the calls: 'm'
    // then 'a' is logged as "ma".
    tukol** end = &u->ukol;
    while (*end) end = &(*end)->dalsi;
    *end = t;
  }

  void build_world() {
    // Above 100, so that the side options are part of the sum.
    tick = 200;
    // Each stream gets a value that shows its number, such as 1005 for stream 5; the expected sum
    // and the expected "Rand" line are built on this.
    for (int k = 1; k <= foundation::kRandomStreams; ++k) foundation::randomseeds[k] = 1000 + k;
    first_unit = 3;
    world::nspecs = 4;
    world::nbases = 2;
    ai::kreditu_k_dispozici = 15000;
    for (std::int32_t s = 0; s <= 8; ++s) {
      world::LogSides[s] = false;
      world::HoldFreeMode[s] = true;
      world::RunAwayWoundedMode[s] = world::RunAwayNonCombatMode[s] = world::RunAwayVehiclesMode[s] = false;
    }
    // The options of a side count only if it is logged. Sides 2 and 5 are, so the tests change
    // those to alter the sum and side 3 to leave it unaltered.
    world::LogSides[2] = world::LogSides[5] = true;
    world::RunAwayNonCombatMode[5] = true;

    world::professions_fnames[1] = "sold";
    world::defvehicles.weapons[3].name = "Gun";
    world::defbuildings.buildings.clear();
    // Twenty entries cover type 7, named below, and type 8, which one of the checksum cases
    // switches to.
    world::defbuildings.buildings.resize(20);
    world::defbuildings.buildings[7].NAME = "Depot";

    h1 = add<TKQHuman>(1);
    h1->povolani = 1;
    h1->skills[1] = 5;
    h1->skills[2] = 2;
    h1->skills[3] = 1;
    h1->skills[4] = 0;
    h1->strana = 2;
    h1->narod = 1;
    h1->xs = 10, h1->ys = 20, h1->smer = 3;
    h1->health = 800;
    h1->zavazeni = 3;
    h1->activity = 4, h1->faze = 1, h1->nfazi = 6;
    // The log prints the plan in decimal and then its hex digits from the lowest up: 0x321 gives
    // "P801 +1+2+3".
    h1->plan = 0x321;
    h1->trvaninapadu = 9;
    add_task(h1, 'm');
    add_task(h1, 'a');

    v2 = add<TKQVehicle>(2);
    v2->fuel = 70;
    v2->zbran = 3;
    v2->strana = 2, v2->narod = 1;
    v2->xs = 30, v2->ys = 31, v2->smer = 1;
    v2->zavazeni = 2;

    h3 = add<TKQHuman>(3);
    h3->povolani = 1;
    h3->strana = 2, h3->narod = 1;
    // For a human inside another unit the container is summed and logged in place of his own
    // position.
    h3->jeuvnitr = v2;
    h3->xs = 30, h3->ys = 31;
    h3->health = 600;

    b4 = add<TKQBuilding>(4);
    b4->druh = 7;
    b4->zbran = 0;
    b4->strana = 5, b4->narod = 3;
    b4->xs = 50, b4->ys = 51, b4->smer = 2;
    b4->zavazeni = 4;

    c5 = add<TKQUnit>(5);
    c5->FTyp = world::typ_unit;
    c5->xs = 60, c5->ys = 61;

    v6 = add<TKQVehicle>(6);
    v6->xs = 70, v6->ys = 71;

    h7 = add<TKQHuman>(7);
    // Undoes what add has set, for the cases about units that are not placed.
    h7->placed = false;
    h7->xs = 80;
  }

  std::array<std::int32_t, foundation::kRandomStreams + 1> saved_seeds_{};
  bool saved_logs_ = true;
  std::optional<zarn_testing::TestWorld> world_{std::in_place, zarn_testing::TestWorld::units_only()};
  // Public like the rest of the fixture, because the change functions below reach the units
  // through a plain Crc reference.
  TKQHuman* h1 = nullptr;
  TKQVehicle* v2 = nullptr;
  TKQHuman* h3 = nullptr;
  TKQBuilding* b4 = nullptr;
  TKQUnit* c5 = nullptr;
  TKQVehicle* v6 = nullptr;
  TKQHuman* h7 = nullptr;
};

TEST(CrcSum, WeightsCycleOneToTwentyAndTheSumWraps) {
  // The value at position n has weight ((n - 1) % 20) + 1.
  for (int pos : {1, 2, 20, 21, 22, 40, 41}) {
    // All values but the last are 0, so the sum shows the weight of that position alone: 20 gives
    // 20000, 21 starts again at 1000 and 41 does so once more.
    TCrcSum s;
    for (int n = 1; n <= pos; ++n) s.add(n == pos ? 1000 : 0);
    EXPECT_EQ(s.kontrola, 1000 * ((pos - 1) % 20 + 1)) << "position " << pos;
  }
  // The weights are 1 and 2, so the sum is three times the maximum, 6442450941, which wraps to
  // 2147483645 in 32 bits.
  TCrcSum w;
  w.add(std::numeric_limits<std::int32_t>::max());
  w.add(std::numeric_limits<std::int32_t>::max());  // 3 * max, wrapped
  EXPECT_EQ(w.kontrola, std::int32_t(3u * 0x7fffffffu));
}

TEST_F(Crc, ChecksumChangesWithEveryListedInput) {
  struct Case {
    const char* what;
    std::function<void(Crc&)> change;
  };
  std::vector<Case> cases;
  // One case for each stream in the sum; k is captured by value because the functions run after
  // this loop has ended.
  for (int k : foundation::kChecksumStreams)
    cases.push_back({"game stream", [k](Crc&) { foundation::randomseeds[k] += 1; }});
  // Each case alters one input and leaves the rest, so a failure names the input that dropped out
  // of the sum.
  const std::vector<Case> more = {
      {"first_unit", [](Crc&) { first_unit = 4; }},
      {"nspecs", [](Crc&) { world::nspecs = 5; }},
      {"nbases", [](Crc&) { world::nbases = -1; }},
      {"logged side", [](Crc&) { world::LogSides[7] = true; }},
      {"hold free", [](Crc&) { world::HoldFreeMode[2] = false; }},
      {"run away wounded", [](Crc&) { world::RunAwayWoundedMode[5] = true; }},
      {"run away non-combat", [](Crc&) { world::RunAwayNonCombatMode[2] = true; }},
      {"run away vehicles", [](Crc&) { world::RunAwayVehiclesMode[2] = true; }},
      {"human class", [](Crc& f) { f.h1->povolani = 2; }},
      {"human skill", [](Crc& f) { f.h1->skills[4] = 3; }},
      {"human side", [](Crc& f) { f.h1->strana = 3; }},
      {"human nation", [](Crc& f) { f.h1->narod = 2; }},
      {"human x", [](Crc& f) { f.h1->xs = 11; }},
      {"human y", [](Crc& f) { f.h1->ys = 21; }},
      {"human facing", [](Crc& f) { f.h1->smer = 4; }},
      {"human health", [](Crc& f) { f.h1->health = 799; }},
      {"human blocking", [](Crc& f) { f.h1->zavazeni = 1; }},
      {"activity", [](Crc& f) { f.h1->activity = 5; }},
      {"phase", [](Crc& f) { f.h1->faze = 2; }},
      {"phases", [](Crc& f) { f.h1->nfazi = 7; }},
      {"plan", [](Crc& f) { f.h1->plan = -1; }},
      {"task kind", [](Crc& f) { f.h1->ukol->dalsi->druh = 'b'; }},
      {"task added", [](Crc& f) { f.add_task(f.h1, 'x'); }},
      {"trvaninapadu", [](Crc& f) { f.h1->trvaninapadu = 10; }},
      {"inside health", [](Crc& f) { f.h3->health = 601; }},
      {"container", [](Crc& f) { f.h3->jeuvnitr = f.v6; }},
      {"vehicle fuel", [](Crc& f) { f.v2->fuel = 69; }},
      {"vehicle weapon", [](Crc& f) { f.v2->zbran = 4; }},
      {"vehicle x", [](Crc& f) { f.v2->xs = 29; }},
      {"vehicle trvaninapadu", [](Crc& f) { f.v2->trvaninapadu = 1; }},
      {"building type", [](Crc& f) { f.b4->druh = 8; }},
      {"building weapon", [](Crc& f) { f.b4->zbran = 1; }},
      {"building health", [](Crc& f) { f.b4->health = 10; }},
      {"building plan", [](Crc& f) { f.b4->plan = 5; }},
      {"crate x", [](Crc& f) { f.c5->xs = 62; }},
      {"crate y", [](Crc& f) { f.c5->ys = 62; }},
      {"unit placed", [](Crc& f) { f.h7->placed = true; }},
      {"unit removed", [](Crc&) { world::jednotky[6] = nullptr; }},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const std::int32_t base = DebugCRC();
    c.change(*this);
    EXPECT_NE(DebugCRC(), base) << c.what;
  }
}

TEST_F(Crc, ChecksumIgnoresEverythingOutsideIt) {
  struct Case {
    const char* what;
    std::function<void(Crc&)> change;
  };
  std::vector<Case> cases;
  // Streams that may differ between the players' machines, so a draw from them must leave the sum
  // alone. A stream that joined the sum would fail here.
  for (int k : {2, 7, 8, 9, 10, 13, 17, 18, 19, 20, 21})
    cases.push_back({"drawing, sound or voice stream", [k](Crc&) { foundation::randomseeds[k] += 12345; }});
  // These may differ without a report of lost sync. Some depend on state: the phase is skipped
  // because the vehicle's activity is 0, while the human with activity 4 has his counted in the
  // test above. The search credit is logged but not summed.
  const std::vector<Case> more = {
      {"voice draw", [](Crc&) { foundation::rand_hlasky(100); }},
      {"path credit", [](Crc&) { ai::kreditu_k_dispozici = 3; }},
      {"side not logged", [](Crc&) { world::HoldFreeMode[3] = false; }},
      {"side 0 options", [](Crc&) { world::RunAwayVehiclesMode[0] = true; }},
      {"unlisted unit field", [](Crc& f) { f.h1->dluh = 99; }},
      {"inside human's position", [](Crc& f) { f.h3->xs = 1, f.h3->ys = 2, f.h3->smer = 5; }},
      {"inside human's blocking", [](Crc& f) { f.h3->zavazeni = 4; }},
      {"phase of an idle unit", [](Crc& f) { f.v2->faze = 9; }},
      {"crate health", [](Crc& f) { f.c5->health = 1; }},
      {"unplaced unit", [](Crc& f) { f.h7->xs = 81; }},
      {"player position", [](Crc&) { world::MultiDef.PlayersMyPos = 3; }},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const std::int32_t base = DebugCRC();
    c.change(*this);
    EXPECT_EQ(DebugCRC(), base) << c.what;
  }
}

TEST_F(Crc, SideOptionsCountOnlyFromTick100) {
  // Measures the sum before and after one option changes at each tick; 99 must show no difference
  // and 100 must.
  for (std::int32_t t : {0, 99, 100, 101}) {
    tick = t;
    const std::int32_t base = DebugCRC();
    world::HoldFreeMode[2] = false;
    EXPECT_EQ(DebugCRC() != base, t >= 100) << "tick " << t;
    world::HoldFreeMode[2] = true;
  }
}

TEST_F(Crc, ChecksumOfAKnownStateHasItsValue) {
  // Only streams, counters and one crate: the weighted sum by hand.
  for (std::int32_t i = 1; i <= 7; ++i) world::jednotky[i] = nullptr;
  // The crate is chosen because it adds just four values, few enough to write out.
  world::jednotky[5] = c5;
  // Below 100, which keeps the side options out of the sum.
  tick = 50;
  // Summed in 64 bits and cut to 32 at the end, which gives the same result as wrapping after
  // every addition.
  std::int64_t expect = 0;
  int w = 0;
  auto add = [&](std::int64_t v) {
    // Steps the weight from 1 to 20 and back to 1; starting from 0 makes the first weight 1.
    w = w % 20 + 1;
    expect += v * w;
  };
  // The streams come first and the order matters, since a value's weight depends on its position.
  for (int k : foundation::kChecksumStreams) add(1000 + k);
  add(3), add(4), add(2);  // first_unit, nspecs, nbases
  // The crate's values end with its number 5 and its position 60, 61.
  add(4), add(5), add(60), add(61);
  EXPECT_EQ(DebugCRC(), std::int32_t(std::uint32_t(expect)));
}

TEST(CrcMessage, HasTheReportFormat) {
  struct Case {
    std::int32_t tick, pos, crc;
    const char* expect;
  };
  // The tick is padded to six digits and longer ones are kept whole, the position to four and the
  // sum to ten. The sum is printed unsigned, so -1 becomes 4294967295.
  const Case cases[] = {
      {125, 1, 12345, "000125>:000125,0001,0000012345"},
      {5, 0, -1, "000005>:000005,0000,4294967295"},
      {2000005, 11, std::numeric_limits<std::int32_t>::min(), "2000005>:2000005,0011,2147483648"},
      {999985, 10, 0, "999985>:999985,0010,0000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(MultiplayerCRCText(c.tick, c.pos, c.crc), c.expect);
}

TEST_F(Crc, ReportIsQueuedAtTicksFiveModTwentyInAMatchOnly) {
  world::MultiDef.PlayersMyPos = 2;
  for (bool match : {false, true}) {
    world::Multiplayer = match;
    msg_init();
    ClearVELMLog();
    std::vector<std::int32_t> reported;
    // The game's own tick is the loop variable. The queue is emptied after each pass, so a message
    // found after the call was queued in that very tick.
    for (tick = 100; tick <= 150; ++tick) {
      const bool before = queue_b != nullptr;
      DoMultiplayerLog();
      if (queue_b != nullptr && !before) reported.push_back(tick);
      msg_init();
    }
    if (!match) {
      EXPECT_TRUE(reported.empty());
      EXPECT_EQ(DebugLogsPos, 0);  // no state lines outside a match
    } else {
      EXPECT_EQ(reported, (std::vector<std::int32_t>{105, 125, 145}));
      EXPECT_GT(DebugLogsPos, 0);
    }
  }
  tick = 125;
  // Taken before the report is queued, to compare the message with the sum of the same state.
  const std::int32_t crc = DebugCRC();
  MultiplayerCRC();
  ASSERT_NE(queue_b, nullptr);
  EXPECT_EQ(queue_b->body, MultiplayerCRCText(125, 2, crc));
  EXPECT_EQ(queue_b->ontick, 125);
}

TEST_F(Crc, StateLinesDescribeTheTick) {
  // Sides 2 and 3 are now the logged ones, so each pair of signs in the "LS 23" line stands for 2
  // and then 3. Side 5 still has its non-combat option set, yet "RN" shows "--" because that side
  // is no longer listed.
  world::LogSides[5] = false;
  world::LogSides[3] = true;
  world::RunAwayWoundedMode[3] = true;
  h1->skills[4] = 7;
  v2->activity = 0;
  b4->plan = -1;
  DebugLogAll();
  std::vector<std::string> got;
  for (std::int32_t i = 0; i < DebugLogsPos; ++i) got.push_back(DebugLogs[i]);
  std::string rand = "200: Rand";
  // Streams outside the checksum appear as a bare "+", since their values may differ without harm
  // and would only disturb a comparison of two logs.
  for (int k = 1; k <= 22; ++k) rand += foundation::IsChecksumStream(k) ? " " + std::to_string(1000 + k) : " +";
  const std::vector<std::string> expect = {
      rand,
      "200: Searchcredits 15000, first 3,  specs 4,  bases 2",
      "200: LS 23 HF ++ RW -+ RN -- RV --",
      "200: Human 1 (sold;Combat: 5 Engineer: 2 Mechanic: 1 Science: 7) Side:2 Nation:American; XYD:10,20,3; L800 z3",
      "200:  4.1.6 P801 +1+2+3 ma |9",
      "200: Vehicle 2 (70;Gun) Side:2 Nation:American; XYD:30,31,1; L1000 z2",
      "200:  0.  |0",
      "200: Human 3 (sold;Combat: 0 Engineer: 0 Mechanic: 0 Science: 0) Side:2 Nation:American; inside 2; L600",
      "200:  0.  |0",
      "200: Building 4 (Depot(7);0) Side:5 Nation:Russian; XYD:50,51,2 L1000 z4",
      "200:  0. P-1  |0",
      "200: Crates 5; XY:60,61",
      "200: Vehicle 6 (0;) Side:0 Nation:Nature; XYD:70,71,0; L1000 z0",
      "200:  0.  |0",
  };
  EXPECT_EQ(got, expect);

  // With logging off the ring must not move at all.
  foundation::LogsEnabled = false;
  const std::int32_t pos = DebugLogsPos;
  DebugLogAll();
  EXPECT_EQ(DebugLogsPos, pos);
}

TEST(CrcText, HelpersFormatAsLogged) {
  EXPECT_EQ(GetNation(0), "Nature");
  EXPECT_EQ(GetNation(3), "Russian");
  // A nation without a name is shown as its number.
  EXPECT_EQ(GetNation(7), "7");
  EXPECT_EQ(GetSkillz(1, 2, 3, 4), "Combat: 1 Engineer: 2 Mechanic: 3 Science: 4");
  world::MultiDef = {};
  world::MultiDef.Players[0].Name = "Ann";
  world::MultiDef.Players[0].Alive = true;
  // Has a name but is not alive, so the list leaves it out and goes on to slot 4.
  world::MultiDef.Players[1].Name = "Off";
  world::MultiDef.Players[4].Name = "Bob";
  world::MultiDef.Players[4].Alive = true;
  EXPECT_EQ(GetPlayerNames(), "Ann, Bob");
  world::MultiDef.MapParams[0] = 4;
  world::MultiDef.MapParams[59] = -2;
  const std::string params = GetMapParams();
  EXPECT_EQ(params.substr(0, 4), "4 0 ");
  EXPECT_EQ(params.substr(params.size() - 3), "-2 ");
  // Each of the 60 parameters is followed by a space, the last one too.
  EXPECT_EQ(std::count(params.begin(), params.end(), ' '), 60);
  world::MultiDef = {};
}

// The dumps go to the sync-lost files of the script log channel, with the
// logs started in a temporary game folder.
class CrcDump : public Crc {
 protected:
  void SetUp() override {
    Crc::SetUp();
    // The folder is switched before PDebugInit, so that the logs are started in the temporary
    // folder; TearDown closes them before it switches back.
    old_dir_ = platform::game_dir();
    platform::set_game_dir(dir_.string());
    foundation::PDebugInit({});
  }
  void TearDown() override {
    foundation::PDebugDone();
    platform::set_game_dir(old_dir_);
    Crc::TearDown();
  }
  // The files of the log folder, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    // A missing folder counts as empty; the directory iterator would throw on it.
    if (!fs::exists(dir_ / "debug")) return out;
    for (const auto& e : fs::directory_iterator(dir_ / "debug")) out.push_back(e.path().filename().string());
    // Iteration order is unspecified. The dump numbers are padded with zeros, so sorting by name
    // also sorts by age and last_dump can take the last one.
    std::sort(out.begin(), out.end());
    return out;
  }
  // The text of the newest dump.
  std::string last_dump() const {
    const std::vector<std::string> names = files();
    return names.empty() ? std::string() : read_all(dir_ / "debug" / names.back());
  }
  zarn_testing::TempFolder dir_{"crc_test_"};
  std::string old_dir_;
};

TEST_F(CrcDump, RingWrapsAndDumpWritesSurvivorsOldestFirst) {
  for (int n = 0; n < kDebugLogsCount + 5; ++n) AddDebugLog("line " + std::to_string(n));
  EXPECT_EQ(DebugLogsPos, 5);
  EXPECT_EQ(DebugLogs[4], "line 10004");
  EXPECT_EQ(DebugLogs[5], "line 5");
  ASSERT_TRUE(DebugLogsDump());
  const std::vector<std::string> lines = split_lines(last_dump());
  auto first = std::find(lines.begin(), lines.end(), "line 5");
  ASSERT_NE(first, lines.end());
  for (int n = 5; n < kDebugLogsCount + 5; ++n, ++first) {
    ASSERT_NE(first, lines.end());
    ASSERT_EQ(*first, "line " + std::to_string(n));
  }
  // The loop has moved one past the last line, to the closing row of dashes, so nothing was
  // written between them.
  EXPECT_EQ(*first, std::string(68, '-'));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "line 4"), 0);
  EXPECT_EQ(DebugLogsPos, 0);
  EXPECT_TRUE(DebugLogsDumped);
  // A successful dump empties the whole ring, so the next one does not repeat these lines.
  for (const std::string& s : DebugLogs) ASSERT_TRUE(s.empty());
  const std::string prefix = "LOG_" + foundation::ComputerName() + "_SyncLog_00_";
  EXPECT_EQ(files(), std::vector<std::string>{prefix + "00000000.txt"});  // no temporary file left
}

TEST_F(CrcDump, DumpHeaderNamesTheMatch) {
  // Both game numbers are printed one lower and unsigned: 43 appears as 42 and 0 as 4294967295.
  world::MultiDef.KQSGameID = 0;
  world::MultiDef.KQNGameID = 43;
  world::MultiDef.MapName = "Maps\\Ridge";
  world::MultiDef.PeopleNum = 6;
  world::MultiDef.PlayerCount = 2;
  world::MultiDef.PlayersMyPos = 1;
  world::MultiDef.Players[0].Name = "Ann";
  world::MultiDef.Players[0].Alive = true;
  world::MultiDef.Players[1].Name = "Bob";
  world::MultiDef.Players[1].Alive = true;
  world::MultiDef.YourColor = 3;
  world::MultiDef.Colors[3].Name = "Blue";
  script::lastVELM = 77;
  AddDebugLog("200: only line");
  ASSERT_TRUE(DebugLogsDump());
  // Put back before the first assertion that could end the test early, since the fixture does not
  // reset it.
  script::lastVELM = 0;
  std::vector<std::string> lines = split_lines(last_dump());
  ASSERT_GT(lines.size(), 3u);
  // The local time of the dump, "hh:mm:ss dd.mm.yyyy".
  EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(DUMPED: \d\d:\d\d:\d\d \d\d\.\d\d\.\d{4})"))) << lines[3];
  // The time has been checked by its pattern and is replaced by fixed text, so that the whole
  // header can be compared at once.
  lines[3] = "DUMPED: (time)";
  const std::string dashes(68, '-');
  const std::vector<std::string> expect = {
      "", "", dashes, "DUMPED: (time)", dashes, "", "KQSGameID: 4294967295", "KQNGameID: 42", "",
      "Map: Maps\\Ridge", "Map Params: " + GetMapParams(), "PeopleNum: 6", "Players (2): Ann, Bob",
      "PlayersMyPos: 1", "Us (3): Blue", "", "lastVelm: 77", "", "200: only line", dashes, "", ""};
  EXPECT_EQ(lines, expect);
}

TEST(CrcText, DumpTimeStampIsTimeThenDate) {
  // The fields go in from year to second. A day and month that differ, 1 and 2, show that the day
  // is printed first and both are padded.
  EXPECT_EQ(DumpTimeText({2030, 2, 1, 12, 34, 56}), "12:34:56 01.02.2030");
  EXPECT_EQ(DumpTimeText({1999, 12, 31, 0, 0, 9}), "00:00:09 31.12.1999");
}

TEST_F(CrcDump, NothingIsWrittenWithLogsOffOrWhenTheFileCannotBeMade) {
  AddDebugLog("kept");
  foundation::LogsEnabled = false;
  EXPECT_FALSE(DebugLogsDump());
  // A dump skipped because logging is off does not count as made.
  EXPECT_FALSE(DebugLogsDumped);
  EXPECT_EQ(files(), std::vector<std::string>{});

  // The log folder is gone: the file cannot be made.
  foundation::LogsEnabled = true;
  // The logs stay started while their folder disappears. The failed dump sets the flag but keeps
  // the ring and its position, so the lines are not lost.
  fs::remove_all(dir_ / "debug");
  EXPECT_FALSE(DebugLogsDump());
  EXPECT_TRUE(DebugLogsDumped);  // not retried every tick
  EXPECT_EQ(DebugLogs[0], "kept");
  EXPECT_EQ(DebugLogsPos, 1);
  EXPECT_EQ(files(), std::vector<std::string>{});

  ClearVELMLog();
  EXPECT_TRUE(DebugLogs[0].empty());
  EXPECT_EQ(DebugLogsPos, 0);
}

TEST_F(CrcDump, EveryDumpGoesToAFreshSyncLostLogFile) {
  AddDebugLog("first");
  ASSERT_TRUE(DebugLogsDump());
  AddDebugLog("second");
  ASSERT_TRUE(DebugLogsDump());
  const std::vector<std::string> names = files();
  const std::string prefix = "LOG_" + foundation::ComputerName() + "_SyncLog_00_";
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], prefix + "00000000.txt");
  EXPECT_EQ(names[1], prefix + "00000001.txt");
  // The line breaks on both sides make sure that a whole line is matched and not part of a longer
  // one.
  EXPECT_NE(read_all(dir_ / "debug" / names[1]).find("\r\nsecond\r\n"), std::string::npos);
}

}  // namespace
