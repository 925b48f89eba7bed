// Orders that name no units: global commands, side changes, pings,
// diplomacy, per-side options, script commands and the checksum reports
// with the settling of a loss of synchronisation.
#include "simulation/umikrotasks_global.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pdebug.h"
#include "foundation/urandom.h"
#include "platform/fs.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/ucrc.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikrotasks.h"
#include "simulation/umikrotasks_orders.h"
#include "testing/core_links.h"
#include "testing/files.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/ubases.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

namespace fs = std::filesystem;
using namespace world;
using namespace simulation;

// Pads to the four digits used in the messages: 7 becomes "0007", while a longer number is kept
// whole. The size test prevents the unsigned subtraction from wrapping round.
std::string f4(std::int32_t n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}


// Most tests hand a message straight to zpracuj_novy_prikaz, without the order queue. A message is
// a six-digit tick, a character for its kind and then the fields. The effects are read from the
// world globals, the recorded view calls and the recorded script events.
class GlobalOrders : public ::testing::Test {
 protected:
  zarn_testing::CoreLinks core_links_;

  void SetUp() override {
    saved_seeds_ = foundation::randomseeds;
    saved_logs_ = foundation::LogsEnabled.load();
    saved_game_dir_ = platform::game_dir();
    // The game folder is switched to the temporary one before the debug logs are opened, because
    // they go below it and dumps() counts the files there.
    platform::set_game_dir(dir_.string());
    foundation::PDebugInit({});  // the state logs go to the game folder's debug folder

    UGameInitInit();
    init_world_globals();
    init_unit_table();
    init_attitudes();
    init_side_fog();
    map_create(30, 30);
    script::clear_mission_result();
    ReplayPlaying = false;
    Multiplayer = false;
    MultiDef = {};
    clear_sync_state();
    ClearVELMLog();
    tick = 100;
  }
  void TearDown() override {
    // The units go first, while the tables they refer to still exist; the bases and the map
    // follow. The debug logs are closed before the temporary folder is removed, which happens when
    // the fixture's members are destroyed.
    world_.reset();  // the units, their tasks and the map
    ActiveUnit = nullptr;
    ubases_reset();
    map_kill(map);
    clear_sync_state();
    ClearVELMLog();
    script::clear_mission_result();
    foundation::PDebugDone();
    foundation::randomseeds = saved_seeds_;
    foundation::LogsEnabled = saved_logs_;
    foundation::UseEditor = false;
    Multiplayer = false;
    MultiDef = {};
    tick = 0;
    init_attitudes();
    init_mikro_params();
    current_speed = 4;
    game_difficulty = 2;
    jednotky_zmeneny = false;
    UGameInitInit();
    platform::set_game_dir(saved_game_dir_);
  }

  // Units are numbered in the order they are made, starting at 1, and the messages in the tests
  // rely on that. Column 0 means "not placed": such a unit gets no hex. world_ owns the result, so
  // a test must not delete it.
  template <class U = TKQHuman>
  U* unit(std::int32_t side, std::int32_t x = 0, std::int32_t y = 0) {
    U* u = world_->blank<U>(njednotek + 1);
    u->strana = std::uint8_t(side);
    u->health = 1000;
    u->velikost = 1;
    u->xs = x;
    u->ys = y;
    if (x != 0) {
      u->placed = true;
      place_unit(u, 0);
    }
    return u;
  }

  // A match of three player slots; slot 3 is a dedicated host, slot 4 empty.
  static void match() {
    // Slots 0 to 2 are alive and slot 3 is not, so a check waits for exactly three reports even
    // though PlayerCount is 4. This machine plays in slot 0.
    Multiplayer = true;
    MultiDef.PlayerCount = 4;
    for (int i = 0; i < 4; ++i) MultiDef.Players[i].Alive = i != 3;
    MultiDef.Players[3].Alive = false;
    MultiDef.Players[2].IsDedi = false;
    MultiDef.PlayersMyPos = 0;
  }
  // A checksum report as the peers write it.
  static void report(std::int32_t summed, std::int32_t slot, std::uint32_t value) {
    // The value is padded to ten digits, which fits any 32-bit number. The tick must stay below
    // 1000000, as the padding to six digits has no room for more. report(85, 0, 111) sends
    // "000085>:000085,0000,0000000111".
    std::string v = std::to_string(value);
    v = std::string(10 - v.size(), '0') + v;
    std::string t = std::to_string(summed);
    t = std::string(6 - t.size(), '0') + t;
    zpracuj_novy_prikaz(t + ">:" + t + "," + f4(slot) + "," + v);
  }
  // Every counting slot (0..2) reports; slot 0 and 1 agree, slot 2 differs
  // when `differ`.
  static void check(std::int32_t summed, bool differ) {
    report(summed, 0, 111);
    report(summed, 1, 111);
    report(summed, 2, differ ? 222 : 111);
  }
  static std::int32_t records() {
    std::int32_t n = 0;
    for (const tcrc* c = mcrc; c != nullptr; c = c->next) ++n;
    return n;
  }

  // The Lua texts run, in order.
  std::vector<std::string> lua() const {
    std::vector<std::string> out;
    for (const std::string& c : view_.calls)
      if (c.rfind("ToLua ", 0) == 0) out.push_back(c.substr(6));
    return out;
  }
  // The diplomacy screen's calls, in order.
  std::vector<std::string> screen() const {
    std::vector<std::string> out;
    for (const std::string& c : view_.calls)
      if (c.rfind("Diplomacy", 0) == 0) out.push_back(c);
    return out;
  }
  // The mission result the script now holds; 0 while it holds none.
  static std::int32_t result() {
    // Both a missing list and an empty one count as no result, so front() is reached only when
    // there is an entry.
    return script::VELMMissionResult && !script::VELMMissionResult->empty() ? script::VELMMissionResult->front().number
                                                                           : 0;
  }
  // The sync-lost dumps written to the log folder.
  std::size_t dumps() const {
    std::size_t n = 0;
    // The debug folder need not exist, and iterating over a missing folder would throw.
    if (fs::exists(dir_ / "debug"))
      for (const auto& e : fs::directory_iterator(dir_ / "debug"))
        if (e.path().filename().string().find("_SyncLog_") != std::string::npos) ++n;
    return n;
  }
  // The script events raised, each command's own event Command left out.
  std::vector<std::vector<std::int32_t>> raised() const {
    std::vector<std::vector<std::int32_t>> out;
    for (const auto& e : events_.raised)
      if (e[0] != script::SE_Command) out.push_back(e);
    return out;
  }
  // Owns the units; made before the view so that its reset goes unrecorded.
  std::optional<zarn_testing::TestWorld> world_{std::in_place, zarn_testing::TestWorld::units_only()};
  zarn_testing::RecordingView view_;
  zarn_testing::RecordingEvents events_;
  zarn_testing::TempFolder dir_{"globalorders_test_"};
  std::string saved_game_dir_;
  decltype(foundation::randomseeds) saved_seeds_{};
  bool saved_logs_ = false;
};

// ---- Global commands ----------------------------------------------------------------------

TEST_F(GlobalOrders, SpeedAndDifficultyCommands) {
  struct Case {
    const char* msg;
    bool editor;
    std::int32_t speed;
  } speeds[] = {
      {"000100&S3;", false, 3}, {"000100&S9;", false, 7}, {"000100&S5", false, 0}, {"000100&Sx;", false, 0},
      {"000100&S-2;", false, 0}, {"000100&S9;", true, 9}, {"000100&S12;", true, 10}, {"000100&S", false, 0},
  };
  // Speed 4 is set before each case, so a command that is ignored would leave 4 and differ from
  // one that gives 0. A number without its semicolon and a text that is no number both give 0. The
  // upper limit is 7 in the game and 10 in the editor: 9 becomes 7 in one and stays 9 in the
  // other.
  for (const Case& c : speeds) {
    SCOPED_TRACE(c.msg);
    current_speed = 4;
    foundation::UseEditor = c.editor;
    zpracuj_novy_prikaz(c.msg);
    EXPECT_EQ(current_speed, c.speed);
  }
  foundation::UseEditor = false;
  struct Diff {
    const char* msg;
    std::int32_t difficulty;
  } diffs[] = {{"000100&D3;", 3}, {"000100&D1;9;", 1}, {"000100&Dz;", 0}, {"000100&D2", 0}};
  // The start value 5 appears in no expected result, so each command must have written the
  // difficulty. Only the first field counts: "D1;9;" gives 1.
  for (const Diff& d : diffs) {
    SCOPED_TRACE(d.msg);
    game_difficulty = 5;
    zpracuj_novy_prikaz(d.msg);
    EXPECT_EQ(game_difficulty, d.difficulty);
  }
  current_speed = 4;
  game_difficulty = 2;
  zpracuj_novy_prikaz("000100&Q3;");  // unknown letter
  zpracuj_novy_prikaz("000100&");
  EXPECT_EQ(current_speed, 4);
  EXPECT_EQ(game_difficulty, 2);
}

TEST_F(GlobalOrders, RandomCommandSetsTheStreamsInOrderUntilASemicolonIsMissing) {
  std::string all = "000100&R";
  // Stream k gets k * 1000 - 7, a different value for each, so a shift by one place would be
  // noticed. Stream 3 therefore holds 2993, which the checks below use as its unchanged value.
  for (int k = 1; k <= 22; ++k) all += std::to_string(k * 1000 - 7) + ";";
  all += "99;";  // a 23rd number is not read
  zpracuj_novy_prikaz(all);
  for (int k = 1; k <= 22; ++k) EXPECT_EQ(foundation::randomseeds[std::size_t(k)], k * 1000 - 7) << k;

  // A missing semicolon ends the reading but keeps what came before: streams 1 and 2 are set, and
  // 77 is dropped.
  zpracuj_novy_prikaz("000100&R-5;6;77");
  EXPECT_EQ(foundation::randomseeds[1], -5);
  EXPECT_EQ(foundation::randomseeds[2], 6);
  EXPECT_EQ(foundation::randomseeds[3], 2993);  // no ';' after 77

  // The replay's start line is executed from its letter.
  globalni_prikaz("E&R1;2;", 2);
  EXPECT_EQ(foundation::randomseeds[1], 1);
  EXPECT_EQ(foundation::randomseeds[2], 2);

  // An empty field keeps its stream: a second line goes on after the first.
  zpracuj_novy_prikaz("000100&R;;;40;");
  EXPECT_EQ(foundation::randomseeds[1], 1);
  EXPECT_EQ(foundation::randomseeds[3], 2993);
  EXPECT_EQ(foundation::randomseeds[4], 40);
}

TEST_F(GlobalOrders, RandomCommandWithAMalformedSeedChangesNoStream) {
  const std::string good = "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;";
  // One field that is no number refuses the whole line, unlike a missing semicolon. In the second
  // entry the first 40 characters end with the "1" of 17, so adding "7a;" makes the 17th field
  // read "17a".
  const std::string bad[] = {
      "000100&R12;x4;",                 // the second field
      "000100&R" + good.substr(0, 40) + "7a;",  // far into the line
      "000100&R5;6; 7 ;",               // blanks after the digits
      "000100&R5;99999999999;",         // beyond 32 bits
      "000100&R-;",
  };
  for (const std::string& m : bad) {
    SCOPED_TRACE(m);
    // Loads 1 to 22 again before each bad line. A line applied in part, such as the 12 of
    // "12;x4;", would then differ from the copy.
    globalni_prikaz("E&R" + good, 2);
    const auto before = foundation::randomseeds;
    EXPECT_NO_THROW(zpracuj_novy_prikaz(m));
    EXPECT_EQ(foundation::randomseeds, before);
    // Cuts off the eight characters "000100&R", since this routine expects the bare fields. It
    // returns false for a refused line.
    EXPECT_FALSE(Process_Random_Command(m.substr(8)));
  }
  EXPECT_TRUE(Process_Random_Command("3;"));
  EXPECT_EQ(foundation::randomseeds[1], 3);
}

// ---- Side changes ---------------------------------------------------------------------------

TEST_F(GlobalOrders, SetSideMovesListedUnitsOfOtherSides) {
  TKQHuman* a = unit(1, 5, 5);
  TKQHuman* b = unit(2, 7, 7);
  TKQHuman* c = unit(1);  // not placed
  TKQHuman* same = unit(3, 9, 9);
  a->Nevhodnost_cile[2] = 5;
  same->Nevhodnost_cile[2] = 5;
  a->selected = 1;
  ActiveUnit = b;
  std::vector<std::int32_t> got;
  // The message holds the count 4, then units 1 to 4, then the new side 3. Moving a unit clears
  // its selection and its target ratings but leaves it on its hex. Unit 4 is on side 3 already and
  // keeps its rating of 5. The active unit is among those moved, so it is dropped and a new one is
  // looked for.
  zpracuj_novy_prikaz("000100&F0004,0001,0002,0003,0004,0003,");
  EXPECT_EQ(a->strana, 3);
  EXPECT_EQ(b->strana, 3);
  EXPECT_EQ(c->strana, 3);
  EXPECT_EQ(a->Nevhodnost_cile[2], -1);
  EXPECT_EQ(same->Nevhodnost_cile[2], 5);  // already on side 3: untouched
  EXPECT_EQ(a->selected, 0);
  EXPECT_TRUE(a->placed);
  EXPECT_EQ(hexes[5][5].jedn, a);
  EXPECT_FALSE(c->placed);
  EXPECT_EQ(ActiveUnit, nullptr);
  EXPECT_EQ(view_.count("find_and_set_active_unit"), 1u);
  EXPECT_TRUE(view_.has("SetSelected " + std::to_string(a->cislo) + " 0"));
  EXPECT_TRUE(view_.has("prebarvi_jednotku " + std::to_string(a->cislo)));
  EXPECT_TRUE(jednotky_zmeneny);
}

TEST_F(GlobalOrders, SetSideIgnoresBadCountsSidesAndShortFields) {
  TKQHuman* a = unit(1, 5, 5);
  // Refused are a count of 0 or below, side 9, and texts that end too early. In the entry with
  // count 2, "0003" is read as the second unit and no side is left.
  for (const char* m : {"000100&F0000,0001,0003,", "000100&F-001,0001,0003,", "000100&F0001,0001,0009,",
                        "000100&F0001,0001,00", "000100&F0002,0001,0003,", "000100&F00"}) {
    SCOPED_TRACE(m);
    zpracuj_novy_prikaz(m);
    EXPECT_EQ(a->strana, 1);
  }
  // Numbers that belong to no unit are skipped without an error. Side -1 is refused but side 0 is
  // accepted, so 0 is the lower end of the range.
  DoSetSide({0, 77, 20001, -3}, 2);  // no such units
  DoSetSide({1}, -1);
  EXPECT_EQ(a->strana, 1);
  DoSetSide({1}, 0);
  EXPECT_EQ(a->strana, 0);
}

TEST_F(GlobalOrders, DepotTakesItsBaseAlongAndOtherBuildingsLeaveIt) {
  TKQBuilding* depot = unit<TKQBuilding>(1, 5, 5);
  TKQBuilding* other = unit<TKQBuilding>(1, 10, 10);
  TKQBuilding* member = unit<TKQBuilding>(1, 15, 15);
  auto* pool = new tpool;
  pool->side = 1;
  pools[1] = pool;
  npools = 1;
  auto* base = new tbase;
  base->side = 1;
  base->pool = pool;
  base->depot = depot;
  bases[1] = base;
  nbases = 1;
  // The field holds the number of the base, which is its index in `bases`, not a pointer; 0 means
  // no base.
  depot->base = other->base = member->base = 1;

  // Moved first, while the depot is still on side 1. Only this building loses its base; the base
  // keeps its side and its other building.
  DoSetSide({member->cislo}, 2);  // a member of a base whose depot is another building leaves it
  EXPECT_EQ(member->base, 0);
  EXPECT_EQ(base->side, 1);
  EXPECT_EQ(other->base, 1);

  // The depot carries the base and its pool to side 4. The building left behind on side 1 loses
  // the base, so a base never holds buildings of two sides here.
  DoSetSide({depot->cislo}, 4);
  EXPECT_EQ(depot->strana, 4);
  EXPECT_EQ(base->side, 4);
  EXPECT_EQ(pool->side, 4);
  EXPECT_EQ(depot->base, 1);
  EXPECT_EQ(other->base, 0);
  EXPECT_EQ(member->base, 0);
}

// ---- Pings ------------------------------------------------------------------------------------

TEST_F(GlobalOrders, PingsGoToThePlayerWithThatIdentifier) {
  MultiDef.PlayerCount = 3;
  for (int i = 0; i < 4; ++i) {
    MultiDef.Players[i].PLID = std::uint16_t(10 + i);
    MultiDef.Players[i].Ping = 0;
  }
  // Entries are matched by identifier, not by position. Player 11 gets 250, and the text "x" gives
  // player 10 the value -1. Identifier 13 lies beyond PlayerCount and is passed over without
  // ending the list, so 12 still gets 40.
  zpracuj_novy_prikaz("000100P11|250;10|x;13|99;12|40;");
  EXPECT_EQ(MultiDef.Players[0].Ping, -1);
  EXPECT_EQ(MultiDef.Players[1].Ping, 250);
  EXPECT_EQ(MultiDef.Players[2].Ping, 40);
  EXPECT_EQ(MultiDef.Players[3].Ping, 0);  // beyond PlayerCount

  MultiDef.Players[1].Ping = 0;
  MultiDef.Players[2].Ping = 0;
  // The entry for 11 would be valid on its own, but the negative identifier in front of it ends
  // the reading.
  zpracuj_novy_prikaz("000100P-1|5;11|6;");  // a negative identifier stops the list
  zpracuj_novy_prikaz("000100P11;|7;12|8");  // ';' before '|' and no ';' at the end
  zpracuj_novy_prikaz("000100P12");
  EXPECT_EQ(MultiDef.Players[1].Ping, 0);
  EXPECT_EQ(MultiDef.Players[2].Ping, 0);
}

// ---- Diplomacy and options ---------------------------------------------------------------------

TEST_F(GlobalOrders, DiplomacyChangeSetsAttitudeOrAlliedVictory) {
  attitudes[1][2] = 2;
  allied_victory[3] = true;
  // An attitude has a direction: side 1 changes towards side 2 while the way back keeps its 2.
  // When both sides are the same, the message sets that side's allied victory instead, as the next
  // message shows with side 3.
  zpracuj_novy_prikaz("000100>+0001 0002 0000 ");
  EXPECT_EQ(attitudes[1][2], 0);
  EXPECT_EQ(attitudes[2][1], 2);
  zpracuj_novy_prikaz("000100>+0003 0003 0000 ");
  EXPECT_FALSE(allied_victory[3]);
  EXPECT_EQ(attitudes[3][3], 1);  // only allied_victory changes
  EXPECT_EQ(screen(), (std::vector<std::string>{"Diplomacy_SetState", "Diplomacy_SetState"}));
  EXPECT_EQ(raised(), (std::vector<std::vector<std::int32_t>>{{62, 1, 2, 0}, {62, 3, 3, 0}}));
  EXPECT_EQ(lua(), (std::vector<std::string>{"FROMKQ_DIPLOMACY_CHANGED({SIDE1=1,SIDE2=2,STATE=0})",
                                           "FROMKQ_DIPLOMACY_CHANGED({SIDE1=3,SIDE2=3,STATE=0})"}));
}

TEST_F(GlobalOrders, BadDiplomacyMessagesChangeNothing) {
  const auto before = attitudes;
  for (const char* m : {"000100>+0009 0001 0001 ", "000100>+0001 0009 0001 ", "000100>+0001 0002 0004 ",
                        "000100>+0001 0002 /000 ", "000100>\x9d" "0001 0002 0004 "}) {
    SCOPED_TRACE(m);
    EXPECT_THROW(zpracuj_novy_prikaz(m), foundation::Exception);
  }
  zpracuj_novy_prikaz("000100>+0001 0002 00");  // cut short
  EXPECT_EQ(attitudes, before);
  EXPECT_TRUE(screen().empty());
  EXPECT_TRUE(raised().empty());
  EXPECT_TRUE(lua().empty());
}

TEST_F(GlobalOrders, DiplomacyRequestOnlyTellsTheScreen) {
  const auto before = attitudes;
  // A request is only a question to the other side. The attitudes stay as they are until a change
  // message arrives, and neither Lua nor a script event hears of it.
  zpracuj_novy_prikaz("000100>\x9d" "0001 0002 0003 ");
  zpracuj_novy_prikaz("000100>\x9d" "0002 0002 0003 ");  // to itself: nothing
  EXPECT_EQ(screen(), (std::vector<std::string>{"DiplomacyRequestState 1 2 3"}));
  EXPECT_TRUE(raised().empty());
  EXPECT_EQ(attitudes, before);
  EXPECT_TRUE(lua().empty());
}

TEST_F(GlobalOrders, PlayerOptionsSetTheSidesFlag) {
  struct Case {
    unsigned char sub;
    parray<bool, 0, 8>* flags;
  } cases[] = {{150, &HoldFreeMode},
               {152, &RunAwayWoundedMode},
               {153, &RunAwayNonCombatMode},
               {154, &RunAwayVehiclesMode}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.sub));
    (*c.flags)[4] = false;
    // The option is chosen by a byte of its own after \x95. Setting and clearing are both tried,
    // so an option that could only be switched on would fail. The flag tables run from 0 to 8,
    // which is why side 9 is refused below.
    zpracuj_novy_prikaz(std::string("000100>\x95") + char(c.sub) + "0004 0001 ");
    EXPECT_TRUE((*c.flags)[4]);
    zpracuj_novy_prikaz(std::string("000100>\x95") + char(c.sub) + "0004 0000 ");
    EXPECT_FALSE((*c.flags)[4]);
  }
  const auto hold = HoldFreeMode;
  const auto wounded = RunAwayWoundedMode;
  zpracuj_novy_prikaz("000100>\x95\x97" "0004 0001 ");  // 151: no such option
  zpracuj_novy_prikaz("000100>\x95\x96" "0009 0001 ");  // no side 9
  zpracuj_novy_prikaz("000100>\x95\x96" "0004 00");     // cut short
  EXPECT_EQ(HoldFreeMode, hold);
  EXPECT_EQ(RunAwayWoundedMode, wounded);
}

// ---- Script commands -------------------------------------------------------------------------

TEST_F(GlobalOrders, CustomCommandRaisesTheEventOrCallsLua) {
  // The sixth number picks the receiver: 1 raises event 64 with the side and the five numbers, 0
  // calls Lua. Numbers that are missing count as 0, so the third message goes to Lua and its list
  // is filled up with zeros.
  zpracuj_novy_prikaz("000100>\x9b" "0000 s:0002 c:1;-2;3;4;5;1; ");
  zpracuj_novy_prikaz("000100>\x9b" "0000 s:0003 c:7;8;9;10;11;0; ");
  zpracuj_novy_prikaz("000100>\x9b" "0000 s:0003 c:7;8;");  // fewer numbers: flag 0
  EXPECT_EQ(raised(), (std::vector<std::vector<std::int32_t>>{{64, 2, 1, -2, 3, 4, 5}}));
  EXPECT_EQ(lua(), (std::vector<std::string>{"FROMKQ_CUSTOMCOMMAND({3,7,8,9,10,11});",
                                           "FROMKQ_CUSTOMCOMMAND({3,7,8,0,0,0});"}));
  // A field that is no number ignores the command instead of stopping the tick.
  view_.clear();
  EXPECT_NO_THROW(zpracuj_novy_prikaz("000100>\x9b" "0000 s:0003 c:7;x;"));
  EXPECT_TRUE(lua().empty());
  zpracuj_novy_prikaz("000100>\x9b" "0000 s:00");  // cut short
  zpracuj_novy_prikaz("000100>\x9b" "0000 c:1;2;");  // no side
  EXPECT_TRUE(lua().empty());
}

TEST_F(GlobalOrders, ScriptCommandsCutShortOrMalformedRaiseNoCommandEvent) {
  struct Case {
    std::string msg;
    bool runs;
  } cases[] = {
      {"000100>\x9b" "0000 s:0002 c:1;2;3;4;5;0;", true},
      {"000100>\x9b" "0000 s:0002 c:1;x;3;4;5;0;", false},  // a number that is none
      {"000100>\x9b" "0000 s:00", false},
      {"000100>\x9b" "0000 s:0002 c", false},
      {"000100>\x9b" "0000", false},
      {"000100>\x9e" "0000 s:0002 c:text;", true},
      {"000100>\x9e" "0000 s:000", false},
      {"000100>\x9e" "0000 x:0002 c:text;", false},
      {"000100>\x9f" "0000 s:0002 c:F();", true},
      {"000100>\x9f" "0000 s:0002 c", false},
      {"000100>\x9f" "0000", false},
  };
  for (const Case& c : cases) {
    // PrintToString shows the bytes above 127 as escapes, so a failure names the case in readable
    // form.
    SCOPED_TRACE(testing::PrintToString(c.msg));
    events_.raised.clear();
    view_.clear();
    zpracuj_novy_prikaz(c.msg);
    // Position 7 is the command byte, after six tick digits and ">". The cast is needed where char
    // is signed: \x9b would otherwise compare as -101 instead of 155. The custom commands in the
    // table end with 0, so each one that runs gives exactly one Lua text.
    const std::vector<std::vector<std::int32_t>> command = {{script::SE_Command, static_cast<unsigned char>(c.msg[7])}};
    EXPECT_EQ(events_.raised, c.runs ? command : std::vector<std::vector<std::int32_t>>{});
    EXPECT_EQ(lua().size(), c.runs ? 1u : 0u);
  }
}

TEST_F(GlobalOrders, LuaCustomUnitNumbersWithBlanksAfterTheDigitsAreZero) {
  struct Case {
    const char* list;
    const char* lua;
  } cases[] = {
      {"0012,0013", "{COUNT=2,LIST={12,13}}"},
      {" 12, 13", "{COUNT=2,LIST={12,13}}"},   // blanks before are read over
      {"12 ,13", "{COUNT=2,LIST={0,13}}"},
      {"12,13 ", "{COUNT=2,LIST={12,0}}"},
      {"12\t,7", "{COUNT=2,LIST={0,7}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    view_.clear();
    // The count 2 stands before the colon and the list after it. Blanks before a number are
    // skipped, but one behind it spoils the number: "12 ,13" gives 0 and 13. The entry keeps its
    // place, so the count still fits the list.
    zpracuj_novy_prikaz(std::string("000100>\x9f" "0000 s:0001 c:F(%u); 0002:") + c.list);
    EXPECT_EQ(lua(), std::vector<std::string>{std::string("F(") + c.lua + ")"});
  }
}

TEST_F(GlobalOrders, LuaTextAndLuaCustomCommands) {
  zpracuj_novy_prikaz("000100>\x9e" "0000 s:0004 c:hello [[x]]; ");
  // %s and %S both become the side and %U the unit list. The third entry, "abc", is no number and
  // becomes 0 while the count stays 3.
  zpracuj_novy_prikaz("000100>\x9f" "0000 s:0002 c:F(%s,%U,%S); 0003:0012,0013,abc");
  zpracuj_novy_prikaz("000100>\x9f" "0000 s:0005 c:G(%u)");
  zpracuj_novy_prikaz("000100>\x9f" "0000 s:0005 c:H(%u,%x); ");
  const std::vector<std::string> ran = lua();
  // Stops here when a text is missing, as the lines below read the entries by index.
  ASSERT_EQ(ran.size(), 4u);
  // The text is put between [=[ and ]=], so the "]]" inside it does not end the Lua string.
  EXPECT_EQ(ran[0], "FROMKQ_LUATEXT_COMMAND({SIDE=4,TEXT=[=[hello [[x]]]=]});");
  EXPECT_EQ(ran[1], "F(2,{COUNT=3,LIST={12,13,0}},2)");
  EXPECT_EQ(ran[2], "");  // no ';': the chunk is empty
  // Without a list %u gives a count of 0, and the unknown %x is left in the text as it stands.
  EXPECT_EQ(ran[3], "H({COUNT=0,LIST={}},%x)");
}

// ---- Checksum reports ------------------------------------------------------------------------

TEST_F(GlobalOrders, EqualChecksumsSettleTheCheck) {
  match();
  // The value is above 2147483647, so it must be read as an unsigned number.
  report(85, 0, 4000000000u);
  report(85, 1, 4000000000u);
  EXPECT_EQ(records(), 1);  // slot 2 still missing
  EXPECT_EQ(SyncLostTick, -1);
  // The third report completes the check: the record is removed, and SyncLostTick takes tick 85
  // even though the sums agree. It names the last decided check, not only a lost one.
  report(85, 2, 4000000000u);
  EXPECT_EQ(records(), 0);
  EXPECT_EQ(SyncLostTick, 85);
  EXPECT_FALSE(IsSyncLostNow);
  EXPECT_EQ(SyncLostCount, 0);
  EXPECT_EQ(chybnymultiplayercrc, nullptr);
}

// The writer's own text at every tick length: six digits and more.
TEST_F(GlobalOrders, ReportsOfLongGamesSettleAndCountAsShortOnes) {
  match();
  // The ticks run from one digit to eight, and the step from 999945 to 1000005 is where the text
  // grows beyond six. The text comes from the real writer because report() cannot pad such
  // numbers.
  for (const std::int32_t at : {5, 999945, 1000005, 12345685}) {
    SCOPED_TRACE(at);
    tick = at;
    for (std::int32_t slot = 0; slot < 3; ++slot) zpracuj_novy_prikaz(MultiplayerCRCText(at, slot, 777));
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(SyncLostTick, at);
    EXPECT_FALSE(IsSyncLostNow);
    tick = at + 20;
    for (std::int32_t slot = 0; slot < 3; ++slot)
      zpracuj_novy_prikaz(MultiplayerCRCText(at + 20, slot, slot == 2 ? 778 : 777));
    EXPECT_EQ(SyncLostTick, at + 20);
    EXPECT_TRUE(IsSyncLostNow);
    // The run of differences is 1 in each round, since the equal check before it starts the run
    // again. SyncLostCount is never set back and reaches 4 after the four rounds.
    EXPECT_EQ(SyncLostChance, 1);
  }
  EXPECT_EQ(SyncLostCount, 4);
}

TEST_F(GlobalOrders, FifthConsecutiveDifferenceDeclaresTheLoss) {
  match();
  // Checks at ticks 5, 25, 45 and 65. SyncLostChance counts the differences in a row and
  // SyncLostCount all of them; four in a row do not declare a loss yet. The equal check at 85
  // clears only the first counter.
  for (int k = 0; k < 4; ++k) check(5 + 20 * k, true);
  EXPECT_EQ(SyncLostCount, 4);
  EXPECT_EQ(SyncLostChance, 4);
  EXPECT_TRUE(IsSyncLostNow);
  EXPECT_EQ(chybnymultiplayercrc, nullptr);
  check(85, false);  // a match in between resets the run
  EXPECT_EQ(SyncLostChance, 0);
  EXPECT_FALSE(IsSyncLostNow);
  for (int k = 0; k < 4; ++k) check(105 + 20 * k, true);
  EXPECT_EQ(chybnymultiplayercrc, nullptr);
  EXPECT_EQ(SyncLostCount, 8);
  // Fifth difference in a row and ninth in all. The lost record stays in the list, and
  // chybnymultiplayercrc points to it there, so it is not a copy. From then on reports are
  // ignored, as the check at 205 shows.
  check(185, true);
  ASSERT_NE(chybnymultiplayercrc, nullptr);
  EXPECT_EQ(chybnymultiplayercrc->tick, 185);
  EXPECT_EQ(mcrc, chybnymultiplayercrc);  // kept in the list
  EXPECT_EQ(SyncLostCount, 9);
  EXPECT_TRUE(DebugLogsDumped);
  EXPECT_EQ(dumps(), 1u);
  EXPECT_FALSE(foundation::ForceFlush.load());

  check(205, false);  // ignored now
  EXPECT_EQ(records(), 1);
  EXPECT_EQ(SyncLostTick, 185);
}

TEST_F(GlobalOrders, DifferencesAreNotALossWhenLossIsNotAllowed) {
  match();
  // With the loss not allowed the differences are still counted, six here, but no record is
  // declared lost. The switch is a global and is set back to true before the checks.
  CanSyncLoss = false;
  for (int k = 0; k < 6; ++k) check(5 + 20 * k, true);
  CanSyncLoss = true;
  EXPECT_EQ(chybnymultiplayercrc, nullptr);
  EXPECT_EQ(SyncLostCount, 6);
}

TEST_F(GlobalOrders, MissingReportExpiresAfter2100Ticks) {
  match();
  report(85, 0, 1);
  report(85, 1, 1);
  // An age of exactly 2100 ticks is still accepted; 2101 is too old. A report is repeated at each
  // point to make the routine look at the waiting record. SyncLostCount stays 0, because the sums
  // were never compared.
  tick = 85 + 2100;
  report(85, 1, 1);  // slot 2 still awaited
  EXPECT_EQ(chybnymultiplayercrc, nullptr);
  EXPECT_EQ(records(), 1);
  tick = 85 + 2101;
  report(85, 0, 1);
  ASSERT_NE(chybnymultiplayercrc, nullptr);
  EXPECT_EQ(SyncLostCount, 0);  // no decided check
}

TEST_F(GlobalOrders, ReportsOfOtherSlotsAndCutReportsStoreNothing) {
  match();
  // Slot 12 lies just beyond the twelve entries, 0 to 11. The record for tick 85 is made before
  // the slot is judged, so it exists but is empty.
  report(85, 12, 5);  // a record is made, nothing stored
  ASSERT_EQ(records(), 1);
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(mcrc->received[i]);
  report(85, 3, 5);  // the empty slot 3 stores but does not count
  EXPECT_TRUE(mcrc->received[3]);
  zpracuj_novy_prikaz("000105>:000085,0001,12");
  zpracuj_novy_prikaz("000105>:0000");
  EXPECT_FALSE(mcrc->received[1]);
  EXPECT_EQ(records(), 1);
}

TEST_F(GlobalOrders, LossIsSettledByTheMajority) {
  match();
  MultiDef.PlayerCount = 3;
  for (int k = 0; k < 5; ++k) check(5 + 20 * k, true);  // slot 2 differs
  ASSERT_NE(chybnymultiplayercrc, nullptr);
  // Set back by hand, as the fifth difference has already written a dump. The next call must then
  // show that the settling routine dumps on its own.
  DebugLogsDumped = false;

  // 100 ticks after the lost check nothing is settled yet; at 101 the sums are compared. Two of
  // the three slots reported 111, and so did slot 0, so this machine goes on playing and the
  // record is dropped.
  tick = 85 + 100;
  DoresChybnyMultiplayerCrc();
  EXPECT_TRUE(DebugLogsDumped);  // dumped at once
  EXPECT_NE(chybnymultiplayercrc, nullptr);
  EXPECT_EQ(result(), 0);

  tick = 85 + 101;
  DoresChybnyMultiplayerCrc();  // slot 0 agrees with the majority
  EXPECT_EQ(chybnymultiplayercrc, nullptr);
  EXPECT_FALSE(DebugLogsDumped);
  EXPECT_EQ(result(), 0);
  EXPECT_EQ(SyncLostCount, 5);  // "In Sync but was Lost"

  // The run of differences was not cleared by the settling, so a single further difference is
  // enough to declare the loss again.
  check(105, true);  // the sixth difference in a row
  ASSERT_NE(chybnymultiplayercrc, nullptr);
  // Now this machine is slot 2, whose 222 stands against two reports of 111. The mission ends with
  // result 10 and the record is kept.
  MultiDef.PlayersMyPos = 2;  // the odd one out
  tick = 105 + 101;
  DoresChybnyMultiplayerCrc();
  EXPECT_NE(chybnymultiplayercrc, nullptr);
  EXPECT_EQ(result(), 10);

  script::clear_mission_result();
  // The lost record is still there, yet outside a match the routine leaves the mission result
  // alone.
  Multiplayer = false;
  DoresChybnyMultiplayerCrc();
  EXPECT_EQ(result(), 0);

  clear_sync_state();
  EXPECT_EQ(mcrc, nullptr);
  EXPECT_EQ(chybnymultiplayercrc, nullptr);
  EXPECT_EQ(SyncLostCount, 0);
  EXPECT_EQ(SyncLostChance, 0);
  EXPECT_EQ(SyncLostTick, -1);
}

// ---- Malformed messages -------------------------------------------------------------------

TEST_F(GlobalOrders, EveryCutOfAMessageStaysInsideIt) {
  // The match makes the checksum texts count, and the unit gives the side change and the unit
  // lists something to refer to.
  match();
  unit(1, 5, 5);
  const std::string samples[] = {
      "000100&R1;2;3;", "000100&S5;", "000100&D2;", "000100&F0001,0001,0002,", "000100P11|250;12|3;",
      "000105>:000085,0001,0000012345", "000100>+0001 0002 0001 ", "000100>\x9d" "0001 0002 0001 ",
      "000100>\x95\x96" "0001 0001 ", "000100>\x9b" "0000 s:0002 c:1;2;3;4;5;1; ",
      "000100>\x9e" "0000 s:0002 c:abc; ", "000100>\x9f" "0000 s:0002 c:F(%u); 0001:0001",
  };
  // The direct calls skip the dispatcher, so each routine also gets texts meant for another one.
  // The lambdas only bring the last three routines to the common signature.
  void (*const routines[])(std::string_view, std::size_t) = {
      globalni_prikaz,
      handlePings,
      process_multiplayer_crc,
      diplomacy_change,
      diplomacy_request,
      player_option,
      [](std::string_view m, std::size_t i) { process_command_custom(m, i); },
      [](std::string_view m, std::size_t i) { process_command_luatext(m, i); },
      [](std::string_view m, std::size_t i) { process_command_luacustom(m, i); }};
  // Conversion errors and failed checks are allowed; reads outside the
  // buffer are not (the sanitizer builds catch them).
  for (const std::string& m : samples)
    for (std::size_t n = 0; n <= m.size(); ++n) {
      const std::string cut = m.substr(0, n);  // its own buffer: a read past it is caught
      try {
        zpracuj_novy_prikaz(cut);
        for (auto* r : routines) r(cut, n + 1);  // a position past the end
      } catch (const foundation::Exception&) {
      }
    }
  // The side is not checked, since the full side message in the samples may change it. The number
  // and the place of the unit must survive all the cuts.
  const world::TKQUnit* u = world::unit_by_number(1);
  ASSERT_NE(u, nullptr) << "no cut removes the unit";
  EXPECT_EQ(u->xs, 5);
  EXPECT_EQ(u->ys, 5);
}

}  // namespace
