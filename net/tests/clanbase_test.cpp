#include "net/clanbase.h"

#include "foundation/globaldec.h"
#include "net/psockthread.h"
#include "net/tests/standin.h"
#include "world/udatstr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace net {
namespace {

using ::testing::ElementsAre;
using testing::field;
using testing::names_of;
using testing::ServiceStandIn;
using testing::TrustStandIn;

TEST(LadderTexts, CodeListsVersionsAndTheTransform) {
  EXPECT_EQ(StringToCharList("Ab"), "(65,98)");
  EXPECT_EQ(Encode(StringToCharList("Ab")), "%2865%2C98%29");
  EXPECT_EQ(StringToCharList(""), "()");
  // The list holds UTF-16 units, not bytes: C3 BC is U+00FC, one unit, 252, while the four bytes
  // of U+1F600 become D83D and DE00, that is 55357 and 56832.
  EXPECT_EQ(StringToCharList("\xC3\xBC\xF0\x9F\x98\x80"), "(252,55357,56832)");  // a surrogate pair

  struct Ver {
    const char* in;
    const char* out;
  };
  // The rows fix the rules: a trailing letter of either case counts as a further number (a is 1, C
  // is 3), a blank before it is ignored, missing places are filled with 0 and a fifth place is
  // dropped.
  for (const Ver& v : {Ver{"1.2.3a", "1.2.3.1"}, Ver{"1.2", "1.2.0.0"}, Ver{"1.12.8", "1.12.8.0"},
                       Ver{"2.0C", "2.0.3.0"}, Ver{"2.0 b", "2.0.2.0"}, Ver{"", "0.0.0.0"},
                       Ver{"1.2.3.4.5", "1.2.3.4"}}) {
    EXPECT_EQ(StringToVer(v.in), v.out) << v.in;
  }

  // Number 4: key 159.
  EXPECT_EQ(ConvertText("AAAA", 4, TConvertDir::Scramble), "BFJB");
  // The key's digits are added in turn and start over: A+1 is B, A+5 is F, A+9 is J, then A+1 is B
  // again.
  EXPECT_EQ(ConvertText("BFJB", 4, TConvertDir::Unscramble), "AAAA");
  // The explicit length is needed because the text starts with a zero byte, which would otherwise
  // end it. It covers the 17 written bytes and the literal's closing zero, so both ends of the
  // byte range pass through the round trip.
  const std::string bytes("\x00\xFF;10.0.0.5:27963", 18);
  for (std::int64_t n : {0LL, 13LL, 987654321LL, -5LL}) {
    EXPECT_EQ(ConvertText(ConvertText(bytes, n, TConvertDir::Scramble), n, TConvertDir::Unscramble), bytes);
  }
}

// A fake clock: sleeping moves it on and is noted.
struct FakeClock {
  std::uint64_t now = 10000;
  std::vector<std::uint32_t> sleeps;
  // The returned functions hold a pointer to this object, so it must outlive their use by the
  // ladder code.
  TLadderClock clock() {
    return {[this] { return now; }, [this](std::uint32_t ms) {
              sleeps.push_back(ms);
              // Without this step, code that compares times after a sleep would find that no time
              // had passed.
              now += ms;
            }};
  }
};

class Ladder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(standin_.ok()) << "the services stand-in did not start";
    foundation::ClanbaseURL = standin_.url("ladder", "http");  // made https by the post
    foundation::KQ_VER = "1.12.8";
    world::MultiDef = {};
    SetLadderClock(clock_.clock());
  }
  // The clock goes first, as its functions point into clock_, which is destroyed with the fixture.
  // The rest are globals that would otherwise carry over into the next test.
  void TearDown() override {
    SetLadderClock({});
    world::MultiDef = {};
    foundation::GlobalDecReset();
    foundation::AllowList_CB.reset();
    GotCBList = false;
  }

  // Three players: 0 and 2 in colours 1 and 2 on teams 1 and 2, 1 a
  // spectator in no colour with no IPv4 address.
  static void three_players() {
    auto& d = world::MultiDef;
    d.PlayerCount = 3;
    // Makes player 0 the local one, whose UID 100 the report sends as HOST.
    d.PlayersMyPos = 0;
    d.MapName = "Twin Rivers\\Duel";
    const char* names[] = {"Ab", "Spec", "Cy"};
    for (int i = 0; i < 3; ++i) {
      auto& p = d.Players[i];
      p.Name = names[i];
      p.SID = std::string("sid") + char('0' + i);
      p.UID = 100u + std::uint32_t(i);
      p.Nation = i;
      // Team comes out as 1, 0 and 3, with a gap at 2; the report still numbers its team fields
      // TEAMS1 and TEAMS2.
      p.Team = i == 1 ? 0 : i + 1;
      p.IsSpec = i == 1;
      p.IsComp = i == 2;
      if (i != 1) p.Addr = MakeAddr(10, 0, 0, std::uint8_t(5 + i), 27963);
    }
    // A colour names its players by index: player 0 gets colour 1 and position 2, player 2 gets
    // colour 2 and position 0. Player 1 is in no colour, which the report shows as colour 0 and
    // position -1.
    d.Colors[1].Position = 2;
    d.Colors[1].PlayerCount = 1;
    d.Colors[1].Players[0] = 0;
    d.Colors[2].Position = 0;
    d.Colors[2].PlayerCount = 1;
    d.Colors[2].Players[0] = 2;
  }

  // Declared before trust_, which is built from it, and therefore also destroyed after it. It
  // knows one user with id 77 and two maps; the tests below rely on these values.
  ServiceStandIn standin_{{"--user", "Ab:s3cr\xC3\xABt:77", "--map", "Twin Rivers", "--map", "Delta"}};
  TrustStandIn trust_{standin_};
  FakeClock clock_;
};

TEST_F(Ladder, LoginTakesTwoPostsAndGivesTheIdentity) {
  std::string sid;
  std::uint32_t uid = 0;
  EXPECT_EQ(ClanbaseLogin("Ab", "s3cr\xC3\xABt", sid, uid), "OK");
  EXPECT_FALSE(sid.empty());
  EXPECT_EQ(uid, 77u);
  EXPECT_THAT(PlayerStats.Text, ElementsAre("77", "Ab", "1500", "12", "3"));

  const auto forms = standin_.forms_of("ladder");
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_THAT(names_of(forms[0]), ElementsAre("ACTION", "UN", "KQVER", "PVER"));
  EXPECT_EQ(field(forms[0], "UN"), "(65,98)");
  EXPECT_EQ(field(forms[0], "KQVER"), "1.12.8.0");
  EXPECT_EQ(field(forms[0], "PVER"), "124");
  EXPECT_THAT(names_of(forms[1]), ElementsAre("ACTION", "SID", "PWD", "PVER"));
  // The session id handed to the caller is the one the second post carried, so it must come from
  // the first reply.
  EXPECT_EQ(field(forms[1], "SID"), sid);
  // Proves only that the password does not go out as a plain character list; the scrambled bytes
  // themselves are not checked.
  EXPECT_NE(field(forms[1], "PWD"), StringToCharList("s3cr\xC3\xABt"));  // sent scrambled

  // Preset values show that a refused login, at either of its two steps, leaves the caller's
  // variables untouched.
  std::string other_sid = "kept";
  std::uint32_t other_uid = 5;
  EXPECT_EQ(ClanbaseLogin("Nobody", "x", other_sid, other_uid), "Incorrect Username");
  EXPECT_EQ(ClanbaseLogin("Ab", "wrong", other_sid, other_uid), "Incorrect Password");
  EXPECT_EQ(other_sid, "kept");
  EXPECT_EQ(other_uid, 5u);

  // The lobby's login tells the server the identity, or NOID.
  std::vector<std::string> told;
  const TLadderIdentitySink sink = [&](std::uint32_t u, const std::string& s) {
    told.push_back(std::to_string(u) + " " + s);
  };
  EXPECT_EQ(ClanbaseRoomLogin("Ab", "s3cr\xC3\xABt", sink), "OK");
  EXPECT_EQ(ClanbaseRoomLogin("Ab", "nope", sink), "Incorrect Password");
  // The sink is called once per login, also for the refused one, which reports id 0.
  ASSERT_EQ(told.size(), 2u);
  EXPECT_THAT(told[0], ::testing::StartsWith("77 "));
  EXPECT_EQ(told[1], "0 NOID");
}

TEST_F(Ladder, FailedRepliesBecomeResultTextsAndNeverRaise) {
  struct Case {
    const char* reply;
    int status;
    const char* result;
  };
  // Three paths are covered: a known code becomes its message plus the line after "+", or -1
  // without one; other text is quoted with its tags removed; an empty body gives empty quotes. The
  // HTTP status does not change the outcome, since the 502 page is still read for its text.
  const Case cases[] = {
      {"", 200, "Error \"\""},
      {"<html><body><h1>502 Bad Gateway</h1></body></html>", 502, "Error \"502 Bad Gateway\""},
      {"ERR503+7", 200, "Service Unavailable On Line: 7"},
      {"err403", 200, "Unsupported Mod On Line: -1"},
      {"ERR401", 200, "Error \"ERR401\""},  // only the login names a refused identity
      {"maintenance", 200, "Error \"maintenance\""},
  };
  three_players();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    standin_.queue_reply("ladder", c.reply, c.status);
    EXPECT_EQ(ClanbaseSendGameInfo(), c.result);
  }
  // Answers the first of the login's two posts, so the login has to stop there and pass the text
  // on.
  standin_.queue_reply("ladder", "<p>down</p>", 503);
  std::string sid;
  std::uint32_t uid = 0;
  EXPECT_EQ(ClanbaseLogin("Ab", "x", sid, uid), "Error \"down\"");

  foundation::ClanbaseURL = "https://127.0.0.1:1/ladder";  // nobody there
  EXPECT_EQ(ClanbaseSendGameInfo(), "Error \"\"");
  // The address is still unreachable, so a 40 in the result cannot come from a reply; it has to
  // come from the bad index itself.
  world::MultiDef.PlayersMyPos = 40;  // a broken table gives the failure's message
  EXPECT_THAT(ClanbaseSendGameInfo(), ::testing::HasSubstr("40"));
}

TEST_F(Ladder, TheGameReportListsEveryPlayer) {
  three_players();
  foundation::CBTESTMODE = true;
  EXPECT_EQ(ClanbaseSendGameInfo(), "OK");
  const auto forms = standin_.forms_of("ladder");
  ASSERT_EQ(forms.size(), 1u);
  const auto& f = forms[0];
  // ElementsAre also fixes the order of the fields, so a field added to or moved in the report
  // fails here.
  EXPECT_THAT(names_of(f),
              ElementsAre("ACTION", "COUNT", "HOST", "NAMES", "SID", "UID", "NATIONS", "POSITIONS", "COLOURS",
                          "ISSPEC", "ISCOMP", "IPS", "CBTESTMODE", "TEAMCOUNT", "TEAMS1", "TEAMS2", "MAPNAME"));
  EXPECT_EQ(field(f, "ACTION"), "SGI");
  EXPECT_EQ(field(f, "COUNT"), "3");
  EXPECT_EQ(field(f, "HOST"), "100");
  // Each entry is closed by ";", the last one included, and entry n belongs to player n in all the
  // per-player lists.
  EXPECT_EQ(field(f, "NAMES"), "(65,98);(83,112,101,99);(67,121);");
  EXPECT_EQ(field(f, "SID"), "sid0;sid1;sid2;");
  EXPECT_EQ(field(f, "UID"), "100;101;102;");
  EXPECT_EQ(field(f, "NATIONS"), "0;1;2;");
  EXPECT_EQ(field(f, "POSITIONS"), "2;-1;0;");
  EXPECT_EQ(field(f, "COLOURS"), "1;0;2;");
  // Flags travel as -1 for true and 0 for false.
  EXPECT_EQ(field(f, "ISSPEC"), "0;-1;0;");
  EXPECT_EQ(field(f, "ISCOMP"), "0;0;-1;");
  EXPECT_EQ(field(f, "IPS"), "10.0.0.5;127.0.0.1;10.0.0.7;");
  EXPECT_EQ(field(f, "TEAMCOUNT"), "2");
  // Team lists hold UIDs, and the spectator's 101 appears in neither.
  EXPECT_EQ(field(f, "TEAMS1"), "100;");
  EXPECT_EQ(field(f, "TEAMS2"), "102;");
  EXPECT_EQ(field(f, "MAPNAME"), "Twin Rivers\\Duel");
  EXPECT_THAT(CBResults, ::testing::SizeIs(1));

  // An official mod is named, with its version number.
  foundation::UseMod = foundation::OfficialMod = true;
  foundation::ModDir = "grey";
  foundation::ModName = "Grey Front";
  foundation::ModVersion = 2.1f;
  EXPECT_EQ(ClanbaseSendGameInfo(), "OK");
  const auto modded = standin_.forms_of("ladder").at(1);
  const std::vector<std::string> names = names_of(modded);
  ASSERT_GE(names.size(), 7u);
  // The mod fields come straight after ACTION, COUNT and HOST, hence the range 3 to 6; the size
  // check above keeps the iterators inside the vector.
  EXPECT_THAT(std::vector<std::string>(names.begin() + 3, names.begin() + 7),
              ElementsAre("MODDIR", "MODNAME", "MODVER", "NAMES"));
  EXPECT_EQ(field(modded, "MODVER"), "2.1");
}

TEST_F(Ladder, ARankedGameLogsInLaunchesAndReportsItsResult) {
  three_players();
  std::string sid;
  std::uint32_t uid = 0;
  ASSERT_EQ(ClanbaseLogin("Ab", "s3cr\xC3\xABt", sid, uid), "OK");
  world::MultiDef.Players[0].SID = sid;
  world::MultiDef.Players[0].UID = uid;
  ASSERT_EQ(ClanbaseSendGameInfo(), "OK");
  ClanbaseStarted = true;

  std::string result;
  ClanbaseSendWinLoose_KeepTrying(1, false, false, result, "");
  EXPECT_EQ(result, "OK");
  EXPECT_FALSE(ClanbaseStarted);
  EXPECT_TRUE(clock_.sleeps.empty());
  const auto forms = standin_.forms_of("ladder");
  // Two login posts, the game report and the result, which makes the result forms[3]. It has no
  // ERROR field because the error text passed was empty.
  ASSERT_EQ(forms.size(), 4u);
  EXPECT_THAT(names_of(forms[3]), ElementsAre("ACTION", "SID", "UID", "MESSAGE"));
  EXPECT_EQ(field(forms[3], "ACTION"), "EGWL");
  EXPECT_EQ(field(forms[3], "SID"), sid);
  EXPECT_EQ(field(forms[3], "UID"), "77");
  EXPECT_EQ(field(forms[3], "MESSAGE"), "1");
}

TEST_F(Ladder, AResultIsTriedUpToThreeTimesAtLeast500msApart) {
  three_players();
  std::string result;
  // The second try answers OK: no third.
  standin_.queue_reply("ladder", "ERR503");
  standin_.queue_reply("ladder", "OK:");
  ClanbaseSendWinLoose_KeepTrying(2, false, false, result, "Desync at 900");
  EXPECT_EQ(result, "OK");
  // Fake time stands still during a post, so the whole 500 ms gap has to be slept; a real post
  // would use up part of it.
  EXPECT_THAT(clock_.sleeps, ElementsAre(500u));
  auto forms = standin_.forms_of("ladder");
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(field(forms[1], "ERROR"), "Desync at 900");

  // Three failures: the last one's text.
  clock_.sleeps.clear();
  standin_.queue_reply("ladder", "ERR503");
  standin_.queue_reply("ladder", "");
  standin_.queue_reply("ladder", "<b>busy</b>", 500);
  ClanbaseSendWinLoose_KeepTrying(2, false, false, result, "");
  EXPECT_EQ(result, "Error \"busy\"");
  EXPECT_THAT(clock_.sleeps, ElementsAre(500u, 500u));
  // The recorded forms add up over the test: two from the first part and three from this one. Two
  // sleeps for three tries show that nothing is slept after the last.
  EXPECT_EQ(standin_.forms_of("ladder").size(), 5u);
}

TEST_F(Ladder, TheResultMessageFollowsTheFlags) {
  three_players();
  struct Case {
    std::int32_t victory;
    bool trainer, sync_lost;
    const char* message;
  };
  // A lost synchronisation alone turns 1 into -1. Both trainer rows expect -2, even the one with
  // victory 1 and no synchronisation loss.
  const Case cases[] = {{1, false, false, "1"}, {2, false, false, "2"}, {1, false, true, "-1"},
                        {2, true, true, "-2"},  {1, true, false, "-2"}};
  for (const Case& c : cases) {
    std::string result;
    ClanbaseSendWinLoose(c.victory, c.trainer, c.sync_lost, result);
    EXPECT_EQ(result, "Bad Request On Line: -1");  // sid0 never logged in
  }
  const auto forms = standin_.forms_of("ladder");
  ASSERT_EQ(forms.size(), std::size(cases));
  for (std::size_t i = 0; i < forms.size(); ++i) {
    EXPECT_EQ(field(forms[i], "MESSAGE"), cases[i].message) << i;
    EXPECT_EQ(field(forms[i], "ERROR"), "<none>");
  }
}

TEST_F(Ladder, TheMapListIsFetchedOncePerRun) {
  foundation::KQ_VER_SHORT = "1.12";
  foundation::ModDir = "";
  GetClanbaseList();
  ASSERT_TRUE(GotCBList);
  ASSERT_TRUE(foundation::AllowList_CB);
  EXPECT_THAT(*foundation::AllowList_CB, ElementsAre("Twin Rivers", "Delta"));
  GetClanbaseList();
  // Still one form after two calls, so the second was answered from the flag without a post.
  const auto forms = standin_.forms_of("ladder");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_THAT(names_of(forms[0]), ElementsAre("ACTION", "PVER", "VER", "MOD", "KEEPALIVE"));
  EXPECT_EQ(field(forms[0], "ACTION"), "MAPS");

  // Clearing the flag forces a new fetch. When that fails, the flag stays false, so a later call
  // can try again, and the list fetched earlier stays in use.
  GotCBList = false;
  standin_.queue_reply("ladder", "ERR500");
  GetClanbaseList();
  EXPECT_FALSE(GotCBList);
  EXPECT_THAT(*foundation::AllowList_CB, ElementsAre("Twin Rivers", "Delta"));  // kept
}

}  // namespace
}  // namespace net
