// Diplomacy between the sides: the effective attitude, requests that lapse
// after 30 s on the time source, acceptances, allied victory and the side
// range; the rich-presence status through a test bridge; the wait-for list.
#include "frontend/sdiplomacy.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/timesource.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/slua.h"
#include "frontend/tests/lua_text.h"
#include "frontend/waitfor.h"
#include "render/panx.h"
#include "simulation/gameengine.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/uinfo.h"

namespace frontend {
namespace {

// The byte that opens the body of a request, directly after the tick and the '>'.
constexpr char kRequestCode = '\x9d';

// Copies the bodies of the queued messages and then resets the queue, so each call returns what
// was sent since the last one. The copying has to come first because the reset ends the life of
// the nodes.
std::vector<std::string> take_messages() {
  std::vector<std::string> out;
  for (const simulation::tmsg* m = simulation::queue_b.get(); m != nullptr; m = m->next.get()) out.push_back(m->body);
  simulation::msg_init();
  return out;
}

// The expected text of an attitude message. The 100 must match the tick that DiplomacyTest sets.
std::string attitude(std::int32_t a, std::int32_t b, std::int32_t s) { return world::attitude_message(100, a, b, s); }

// The interface's Lua host with the game's names, a script error failing
// the test.
class LuaHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SLuaInit();
    LUA_CustomRegister = &KQLUA_Register;
    render::PANXStart(800, 600, false);
    // Script errors become test failures, so a call that is meant to be refused must be refused
    // without raising a Lua error.
    LUAScript->ErrorCallback = [](const std::string& e) { ADD_FAILURE() << e; };
  }
  // Takes things down in the reverse order of SetUp, the script host last.
  void TearDown() override {
    render::PANXClose();
    LUA_CustomRegister = nullptr;
    SLuaDone();
  }
};

class DiplomacyTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    // Each request shown to the player is appended as side:state and a space, so the string also
    // tells how many arrived and in which order.
    LUAScript->ToLua("requests = ''; function FROMKQ_MULTI_DIPLOMACY_REQUEST(t) "
                     "requests = requests .. t.SIDE .. ':' .. t.STATE .. ' ' end");
    foundation::SetGameTimeSource(&clock_);
    simulation::msg_init();
    simulation::tick = 100;
    // The local player is side 0. It is set anew for each test, so a test may change it without
    // putting it back.
    world::ktery_hrac = 0;
    world::allied_victory.fill(false);
    Diplomacy->Clear();
  }
  // The time source is a global pointer to this fixture's clock, so it is taken back before the
  // clock is destroyed.
  void TearDown() override {
    Diplomacy->Clear();
    simulation::msg_init();
    world::allied_victory.fill(false);
    foundation::SetGameTimeSource(nullptr);
    LuaHostTest::TearDown();
  }
  // Both directed attitudes between two sides.
  static void Both(std::int32_t a, std::int32_t b, std::int32_t ab, std::int32_t ba) {
    Diplomacy->SetState(a, b, ab);
    Diplomacy->SetState(b, a, ba);
  }
  std::string Requests() { return zarn_testing::lua_text(*LUAScript, "requests"); }

  foundation::TManualTimeSource clock_{50000};
};

TEST_F(DiplomacyTest, EffectiveAttitudeIsTheLessFriendlyDirection) {
  // 0 is neutral, 1 friendly and 2 at war, so the order from friendly to hostile is 1, 0, 2 and
  // not the order of the numbers. Attitudes 1 and 0 give 0, 2 and 1 give 2, and friendship needs a
  // 1 from both sides.
  struct Case { std::int32_t ab, ba, want; };
  for (const Case c : {Case{2, 0, 2}, Case{0, 2, 2}, Case{1, 0, 0}, Case{0, 1, 0}, Case{1, 1, 1}, Case{2, 1, 2},
                       Case{0, 0, 0}}) {
    Both(3, 4, c.ab, c.ba);
    EXPECT_EQ(Diplomacy->GetDiplomacyState(3, 4), c.want) << c.ab << "/" << c.ba;
    EXPECT_EQ(Diplomacy->GetDiplomacyState(4, 3), c.want) << c.ab << "/" << c.ba;
  }
}

TEST_F(DiplomacyTest, FriendlierNeedsConsentLessFriendlyGoesAtOnce) {
  // At war one way, neutral the other: asking for friendship sends a request.
  Both(0, 1, 2, 0);
  Diplomacy->RequestState(1, 1);
  const std::vector<std::string> request = take_messages();
  ASSERT_EQ(request.size(), 1u);
  // Tick 100, the request code, then the asking side 0, the asked side 1 and the wanted state 1.
  EXPECT_EQ(request[0], "000100>" + std::string(1, kRequestCode) + "0000 0001 0001 ");
  // The record is kept under the asking side first and the asked side second.
  EXPECT_EQ(Diplomacy->Info(0, 1).RequestState, 1);
  EXPECT_EQ(Diplomacy->Info(0, 1).Timeout, 50000 + kDiplomacyRequestMs);

  // Friends turning neutral: both attitudes at once, then 30 s of refusals.
  Both(0, 2, 1, 1);
  // From 1 to 0 is less friendly, so no consent is needed and an attitude message goes out for
  // each direction.
  Diplomacy->RequestState(2, 0);
  EXPECT_EQ(take_messages(), (std::vector<std::string>{attitude(0, 2, 0), attitude(2, 0, 0)}));
  // One millisecond short of the 30 seconds even a declaration of war is refused; at exactly 30000
  // it goes through.
  clock_.Advance(29999);
  Diplomacy->RequestState(2, 2);
  EXPECT_TRUE(take_messages().empty());
  clock_.Advance(1);
  Diplomacy->RequestState(2, 2);
  EXPECT_EQ(take_messages(), (std::vector<std::string>{attitude(0, 2, 2), attitude(2, 0, 2)}));

  // The state already in force, or no attitude at all, sends nothing.
  Both(0, 3, 1, 1);
  // State 1 is already in force between the two, and 3 lies outside the attitudes 0 to 2.
  Diplomacy->RequestState(3, 1);
  Diplomacy->RequestState(3, 3);
  EXPECT_TRUE(take_messages().empty());
  EXPECT_EQ(Diplomacy->Info(0, 3).RequestState, kNoRequest);
}

TEST_F(DiplomacyTest, AcceptanceCountsAgainstThirtySeconds) {
  struct Case { std::uint64_t after_ms; bool accepted; };
  for (const Case c : {Case{29000, true}, Case{29999, true}, Case{30000, false}, Case{31000, false}}) {
    // The clock keeps running from case to case. Clearing the table gives each case a fresh
    // request, whose time limit counts from the current time.
    Diplomacy->Clear();
    LUAScript->ToLua("requests = ''");
    Diplomacy->DiplomacyRequestState(5, 0, 1);
    EXPECT_EQ(Requests(), "5:1 ");
    clock_.Advance(c.after_ms);
    // A wrong answer sends nothing and does not use up the request: the right answer just below is
    // still accepted if it is in time.
    Diplomacy->AcceptState(5, 2);  // not what was asked
    EXPECT_TRUE(take_messages().empty());
    Diplomacy->AcceptState(5, 1);
    const std::vector<std::string> sent = take_messages();
    if (c.accepted) {
      // Accepting sets both directions, and the record is then cleared. The last moment that
      // counts is 29999; at 30000 the request has lapsed.
      EXPECT_EQ(sent, (std::vector<std::string>{attitude(0, 5, 1), attitude(5, 0, 1)})) << c.after_ms;
      EXPECT_EQ(Diplomacy->Info(5, 0).RequestState, kNoRequest);
      EXPECT_EQ(Diplomacy->Info(5, 0).Timeout, 0);
      Diplomacy->AcceptState(5, 1);  // answered once only
      EXPECT_TRUE(take_messages().empty());
    } else {
      EXPECT_TRUE(sent.empty()) << c.after_ms;
    }
  }
}

TEST_F(DiplomacyTest, IncomingRequestsForOthersAreKeptQuietly) {
  Diplomacy->DiplomacyRequestState(3, 4, 1);  // between two other sides
  Diplomacy->DiplomacyRequestState(0, 4, 1);  // our own, echoed back
  Diplomacy->DiplomacyRequestState(3, 0, 3);  // no attitude
  // None of the three reaches the player: the first is not addressed to side 0, the second comes
  // from it and the third has no valid state.
  EXPECT_EQ(Requests(), "");
  EXPECT_EQ(Diplomacy->Info(3, 4).RequestState, 1);
  // RequestState makes the record of our own request when it is sent, so the echo adds none.
  EXPECT_EQ(Diplomacy->Info(0, 4).RequestState, kNoRequest);
  EXPECT_EQ(Diplomacy->Info(3, 0).RequestState, kNoRequest);
}

TEST_F(DiplomacyTest, AlliedVictorySendsOnlyAChange) {
  world::allied_victory[0] = true;
  // The flag is already set, so asking for it again sends nothing.
  Diplomacy->AlliedVictoryState(1);
  EXPECT_TRUE(take_messages().empty());
  Diplomacy->AlliedVictoryState(0);
  // Allied victory travels as an attitude message in which the side names itself twice, with the
  // flag in place of the attitude.
  EXPECT_EQ(take_messages(), std::vector<std::string>{attitude(0, 0, 0)});
  world::allied_victory[0] = false;
  LUAScript->ToLua("KQ_MULTI_DIPLOMACY_SET_ALLIEDVICTORY_STATE(7)");
  EXPECT_EQ(take_messages(), std::vector<std::string>{attitude(0, 0, 1)});  // as a flag
}

TEST_F(DiplomacyTest, SidesPastEightAreRefusedEverywhere) {
  // Valid calls through the scripts reach the table ...
  LUAScript->ToLua("KQ_MULTI_DIPLOMACY_REQUEST_STATE(8, 2)");
  // Side 8 is the highest one accepted. War is less friendly than neutral, so it goes out at once.
  EXPECT_EQ(take_messages(), (std::vector<std::string>{attitude(0, 8, 2), attitude(8, 0, 2)}));
  // ... and none with a side or state out of range does anything.
  for (const char* call : {"KQ_MULTI_DIPLOMACY_REQUEST_STATE(9, 2)", "KQ_MULTI_DIPLOMACY_REQUEST_STATE(255, 2)",
                           "KQ_MULTI_DIPLOMACY_REQUEST_STATE(-1, 2)", "KQ_MULTI_DIPLOMACY_REQUEST_STATE(1, 256)",
                           "KQ_MULTI_DIPLOMACY_REQUEST_STATE(1, 3)", "KQ_MULTI_DIPLOMACY_ACCEPT_STATE(9, 1)",
                           "KQ_MULTI_DIPLOMACY_ACCEPT_STATE(200, 1)", "KQ_MULTI_DIPLOMACY_REQUEST_STATE('x', 2)",
                           "KQ_MULTI_DIPLOMACY_SET_ALLIEDVICTORY_STATE(256)"}) {
    // A script error would also fail the test through the fixture's ErrorCallback, so the text 'x'
    // has to be turned down quietly. For allied victory 7 counts as set, but 256 is refused.
    LUAScript->ToLua(call);
    EXPECT_TRUE(take_messages().empty()) << call;
  }
  for (const std::int32_t side : {9, 100, 255, -1}) {
    Diplomacy->DiplomacyRequestState(side, 0, 1);
    Diplomacy->DiplomacyRequestState(1, side, 1);
    Diplomacy->SetState(side, 1, 2);
    // An unknown side reads as neutral, and the SetState before it has written nothing.
    EXPECT_EQ(Diplomacy->GetDiplomacyState(side, 1), 0) << side;
  }
  EXPECT_EQ(Requests(), "");
  for (std::int32_t a = 0; a <= 8; ++a)
    for (std::int32_t b = 0; b <= 8; ++b) {
      // This covers side 8 as well: the valid request above queued its messages but did not change
      // the table itself.
      EXPECT_EQ(Diplomacy->Info(a, b).CurState, 0) << a << "," << b;
      // Pairs with side 0 are left out because the valid request to side 8 was made by that side.
      if (a != 0 && b != 0) {
        EXPECT_EQ(Diplomacy->Info(a, b).RequestState, kNoRequest) << a << "," << b;
      }
    }
  // The local side out of range asks nothing of anybody.
  world::ktery_hrac = 9;
  Diplomacy->RequestState(1, 2);
  Diplomacy->AcceptState(1, 2);
  EXPECT_TRUE(take_messages().empty());
}

TEST_F(DiplomacyTest, TableFollowsTheWorldsAttitudes) {
  // The world's attitudes are global and SetUp does not reset them, so the test keeps a copy and
  // puts it back at the end.
  const auto saved = world::attitudes;
  world::attitudes[6][2] = 1;
  world::attitudes[2][6] = 2;
  DiplomacyFromWorld();
  EXPECT_EQ(Diplomacy->GetDiplomacyState(6, 2), 2);
  // The table is a copy, so it is loaded again after the change. With 1 one way and 0 the other,
  // the result is neutral.
  world::attitudes[2][6] = 0;
  DiplomacyFromWorld();
  EXPECT_EQ(Diplomacy->GetDiplomacyState(6, 2), 0);
  world::attitudes = saved;
}

// ---- Status ------------------------------------------------------------------------------------

struct BridgeLog {
  // Static, because the bridge's lambdas capture nothing and still have to reach the log.
  static inline std::vector<std::string> calls;
  static inline bool fail = false;
  // Cuts each UTF-16 unit down to a char, which is enough for the plain ASCII texts used here.
  static std::string text(const std::u16string& s) { return std::string(s.begin(), s.end()); }
};

TEST(StatusText, ShowsWhereThePlayerIs) {
  struct Case { TStatusFacts f; const char16_t* status; const char16_t* connect; };
  // multiplayer, in room, in game, skirmish, mod, caption, game numbers
  const Case cases[] = {
      {{false, false, true, true, u"m", u"c", 0, 0}, u"In Game: m - c (Skirmish)", u""},
      {{false, false, true, false, u"", u"Act 1", 0, 0}, u"In Game: Act 1 (Single Player)", u""},
      {{true, false, true, true, u"", u"", 0, 0}, u"In Game:  (Multiplayer)", u""},
      {{true, true, false, false, u"", u"", 5, 0}, u"In Multiplayer Room", u"MPJOIN 5-0"},
      {{true, true, false, false, u"", u"", 0, 7}, u"In Multiplayer Room", u"MPJOIN 0-7"},
      {{true, true, false, false, u"", u"", 0, 0}, u"In Multiplayer Room", u""},
      {{false, false, false, false, u"", u"", 5, 0}, u"In Menu", u""},
  };
  for (const Case& c : cases) {
    // The mod and its dash appear only when a mod is named. An empty caption still leaves its
    // place, hence the two spaces before (Multiplayer).
    EXPECT_EQ(StatusText(c.f), c.status) << BridgeLog::text(c.status);
    // A join text needs a room and at least one game number other than 0. The menu case has number
    // 5 but no room, so it gets none.
    EXPECT_EQ(ConnectText(c.f), c.connect) << BridgeLog::text(c.status);
  }
}

class StatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BridgeLog::calls.clear();
    BridgeLog::fail = false;
    StatusBridge.Initialized = [] { return true; };
    StatusBridge.SetRichStatus = [](const std::u16string& s) {
      BridgeLog::calls.push_back("status " + BridgeLog::text(s));
      // With fail set the status and connect calls are still logged but report failure; the
      // presence call keeps succeeding.
      return !BridgeLog::fail;
    };
    StatusBridge.SetRichPresence = [](const std::string& k, const std::u16string& v) {
      BridgeLog::calls.push_back(k + " " + BridgeLog::text(v));
      return true;
    };
    StatusBridge.SetRichConnect = [](const std::u16string& s) {
      BridgeLog::calls.push_back("connect " + BridgeLog::text(s));
      return !BridgeLog::fail;
    };
  }
  // The bridge is global, so it is emptied to keep these lambdas from being called by later tests.
  void TearDown() override { StatusBridge = {}; }
  std::vector<std::string> Take() { return std::exchange(BridgeLog::calls, {}); }

  TSStatus status_;
  const TStatusFacts room_{true, true, false, false, u"", u"", 5, 0};
};

TEST_F(StatusTest, ReportsAboutOnceASecondAndRetriesFailures) {
  status_.CheckStatus(0.6L, room_);
  EXPECT_TRUE(Take().empty());
  // 0.6 + 0.6 passes one second, so the first report is due now. Nothing has been sent before, so
  // all four calls are made.
  status_.CheckStatus(0.6L, room_);
  EXPECT_EQ(Take(), (std::vector<std::string>{"steam_display #StatusKQ", "status In Multiplayer Room",
                                              "gamestatus In Multiplayer Room", "connect MPJOIN 5-0"}));
  // A backlog is dropped: three seconds give one report, the next needs a second.
  status_.CheckStatus(3.0L, room_);
  // The status and connect texts have not changed since the last report, so they are not sent
  // again; steam_display goes out with each report.
  EXPECT_EQ(Take(), std::vector<std::string>{"steam_display #StatusKQ"});
  // Had the rest of the three seconds been carried over, 0.9 more would already give a report.
  status_.CheckStatus(0.9L, room_);
  EXPECT_TRUE(Take().empty());

  BridgeLog::fail = true;
  const TStatusFacts menu{};
  status_.CheckStatus(1.0L, menu);
  EXPECT_EQ(Take(), (std::vector<std::string>{"steam_display #StatusKQ", "status In Menu", "gamestatus In Menu",
                                              "connect "}));
  // After a failure the remembered status is emptied, while the remembered connect text stays the
  // old one. Both differ from what is wanted, which is why the next report sends them again.
  EXPECT_EQ(status_.FLastStatus, u"");
  EXPECT_EQ(status_.FLastMultiStatus, u"MPJOIN 5-0");
  BridgeLog::fail = false;
  status_.CheckStatus(1.0L, menu);
  EXPECT_EQ(Take(), (std::vector<std::string>{"steam_display #StatusKQ", "status In Menu", "gamestatus In Menu",
                                              "connect "}));
  EXPECT_EQ(status_.FLastStatus, u"In Menu");
}

TEST_F(StatusTest, WithoutTheBridgeNothingHappens) {
  StatusBridge = {};
  status_.CheckStatus(5.0L, room_);
  status_.CheckStatus();
  // Time does not build up without a bridge, so a bridge that appears later does not get a report
  // at once.
  EXPECT_EQ(status_.FTime, 0);
  StatusBridge.Initialized = [] { return false; };
  status_.CheckStatus(5.0L, room_);
  EXPECT_TRUE(Take().empty());
}

// ---- Wait-for list -----------------------------------------------------------------------------

class WaitForTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    // Each list is stored as its count, a colon and the names, which shows an empty list as 0: and
    // keeps repeated sends apart.
    LUAScript->ToLua("lists = {}; function FROMKQ_MULTIPLAYER_WAITFOR_LIST(t) "
                     "local s = t.COUNT .. ':'; for i = 1, t.COUNT do s = s .. ' ' .. t.PLAYERS[i] end; "
                     "lists[#lists + 1] = s end");
    foundation::SetGameTimeSource(&clock_);
    saved_ = world::MultiDef;
    world::MultiDef = {};
    world::MultiDef.PlayerCount = 3;
    // The last name holds a single-byte e with an acute accent; the lists below expect it as the
    // two UTF-8 bytes c3 a9.
    const char* names[] = {"Ann", "Bob", "Cy\xe9"};
    for (int i = 0; i < 3; ++i) world::MultiDef.Players[i].Name = names[i];
    world::MultiDef.Players[0].TeamReady = true;
    world::MultiDef.Players[1].Loaded = true;
    world::MultiDef.Players[2].NoResponse = true;
    // PlayerCount is 3, so this fourth entry must not turn up in any list.
    world::MultiDef.Players[3].Name = "Past the count";
    // Players count from 0, so this is the third one, whose name gets the (server) suffix.
    wait_.ServerPlayer = 2;
  }
  void TearDown() override {
    // MultiDef is global and was replaced by SetUp, so the saved copy goes back. The time source
    // must let go of this fixture's clock before it is destroyed.
    world::MultiDef = saved_;
    foundation::SetGameTimeSource(nullptr);
    LuaHostTest::TearDown();
  }
  // The lists the script received since the last look.
  std::string Lists() {
    const std::string s = zarn_testing::lua_text(*LUAScript, "table.concat(lists, ' | ')");
    LUAScript->ToLua("lists = {}");
    return s;
  }

  foundation::TManualTimeSource clock_{7000};
  world::TMultiDef saved_;
  TWaitFor wait_;
};

TEST_F(WaitForTest, EachStateWaitsForItsPlayers) {
  struct Case { std::uint8_t state; const char* list; };
  for (const Case c : {Case{2, "2: Bob Cy\xc3\xa9 (server)"}, Case{3, "2: Ann Cy\xc3\xa9 (server)"},
                       Case{4, "1: Cy\xc3\xa9 (server)"}, Case{1, "0:"}}) {
    // State 2 lists the players without TeamReady, state 3 those without Loaded and state 4 those
    // with NoResponse; state 1 waits for nobody. The clock stands still here, so each list is sent
    // because the state changed.
    wait_.State = c.state;
    wait_.Idle();
    EXPECT_EQ(Lists(), c.list) << int(c.state);
  }
  EXPECT_EQ(wait_.ListCall(), "FROMKQ_MULTIPLAYER_WAITFOR_LIST({PLAYERS={},COUNT=0,});");
}

TEST_F(WaitForTest, SentTenTimesASecondAndAtOnceOnAChange) {
  wait_.State = 3;
  wait_.Idle();
  clock_.Advance(99);
  wait_.Idle();
  // One entry: the first Idle sent its list at once, and the second, 99 ms later, sent none.
  EXPECT_EQ(Lists(), "2: Ann Cy\xc3\xa9 (server)");
  clock_.Advance(1);
  // At 100 ms the next list is due, and it is built from the current player data: Ann has loaded
  // and drops out.
  world::MultiDef.Players[0].Loaded = true;
  wait_.Idle();
  EXPECT_EQ(Lists(), "1: Cy\xc3\xa9 (server)");
  clock_.Advance(10);
  // Just 10 ms have passed since the last list, so it is the change from 3 to 4 that sends this
  // one.
  wait_.State = 4;
  wait_.Idle();
  EXPECT_EQ(Lists(), "1: Cy\xc3\xa9 (server)");
  clock_.Advance(10);
  wait_.Hide();
  wait_.Idle();  // hidden and shown again counts as a change
  EXPECT_EQ(Lists(), "1: Cy\xc3\xa9 (server)");
  EXPECT_EQ(wait_.PrevState, 4);
}

}  // namespace
}  // namespace frontend
