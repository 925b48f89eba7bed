/*
 * Checks the steps between the command line and the client's first Lua call, without a window and
 * mostly inside this one process. Words are parsed into a command-line record, the record is
 * copied into globals of the network, world and command-panel code, and such globals then decide
 * which interface call is made and with what text. Because this state is global, the fixtures for
 * these steps put it back before and after their tests, and the table-driven tests do so again
 * before each row. Master servers are replaced by a table of replies, so a lookup only reads
 * memory.
 */
#include "apps/client/pzarninit.h"

#include "foundation/cmdline.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/plang.h"
#include "frontend/commpanelbuttons.h"
#include "frontend/slua.h"
#include "net/multi.h"
#include "net/pmultidatstr.h"
#include "pictures/textout.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "world/udatstr.h"

#include "testing/archives.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace client {
namespace {

using namespace foundation;

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::MatchesRegex;

// A fresh game folder for the test.
class GameFolder : public testing::Test {
 protected:
  // Set for the message of WritableTest, which the death test below reads from the error output.
  GameFolder() { platform::set_headless(true); }
  zarn_testing::ScopedGameDir game_dir_{"zarn_client_startup_"};
  // Refers to the path held by game_dir_, so it must stay declared after it: members are
  // initialised in the order of declaration.
  const fs::path& dir_ = game_dir_.path();
};

// ---- Writable test -------------------------------------------------------------------

TEST_F(GameFolder, WritableTestLeavesNoFileBehind) {
  EXPECT_TRUE(GameFolderWritable());
  EXPECT_FALSE(fs::exists(dir_ / "testlog.txt"));
  WritableTest();  // returns
}

TEST_F(GameFolder, ReadOnlyFolderEndsTheProgramWithTheMessage) {
  // Something in the way of testlog.txt makes it as unwritable as a
  // read-only folder, for any user.
  fs::create_directories(dir_ / "testlog.txt");
  EXPECT_FALSE(GameFolderWritable());
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program, and
  // matches the pattern against what the child wrote to stderr.
  EXPECT_EXIT(WritableTest(), testing::ExitedWithCode(1),
              "Information.*This program cannot be run directly from CD or from read-only network "
              "location\\. Please copy content of CD to any empty directory on your hard drive and run "
              "it from there\\.");
}

// ---- The command line handed on --------------------------------------------------------

class HandOn : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // Runs before and after each test, since these globals outlive the fixture and a switch left on
  // would change what the next test sees.
  static void reset() {
    GlobalDecReset();
    net::GameZoneDoHost = net::GameZoneDoJoin = false;
    net::GameZoneHostIP = net::TWinsockAddr{};
    world::MultiDef = world::TMultiDef{};
    world::MultiCore = true;
    frontend::CommPanelForceShortcuts = false;
  }
};

// Builds the expected address by hand, so that the address parser does not supply its own
// yardstick. Family 2 is AF_INET, and the port is stored in network byte order: 27963 is 0x6D3B,
// kept as the bytes 6D 3B.
net::TWinsockAddr address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint16_t port) {
  net::TWinsockAddr addr;
  addr.ip_family = 2;
  addr.ip_port = net::to_network_port(port);
  addr.ip_addr = {a, b, c, d};
  return addr;
}

TEST_F(HandOn, RecordReachesTheWorldTheNetworkAndTheCommandPanel) {
  struct Case {
    std::vector<std::string> words;
    std::function<void(std::int32_t width, std::int32_t height)> check;
  };
  const std::vector<Case> cases = {
      {{}, [](auto w, auto h) {
         EXPECT_EQ(w, 640);
         EXPECT_EQ(h, 480);
         EXPECT_TRUE(world::MultiCore);
         EXPECT_FALSE(net::GameZoneDoHost);
         EXPECT_FALSE(net::GameZoneDoJoin);
         EXPECT_EQ(net::GameZoneHostIP, net::TWinsockAddr{});
         EXPECT_EQ(world::MultiDef.KQSGameID, 99u);
         EXPECT_FALSE(frontend::CommPanelForceShortcuts);
       }},
      {{"singlecore"}, [](auto, auto) { EXPECT_FALSE(world::MultiCore); }},
      {{"singlecore", "multicore"}, [](auto, auto) { EXPECT_TRUE(world::MultiCore); }},
      {{"/h"}, [](auto, auto) { EXPECT_TRUE(net::GameZoneDoHost); EXPECT_FALSE(net::GameZoneDoJoin); }},
      {{"/J", "any", "10.0.0.5"},
       [](auto, auto) {
         EXPECT_TRUE(net::GameZoneDoJoin);
         // The word names no port, so the default 27963 is filled in.
         EXPECT_EQ(net::GameZoneHostIP, address(10, 0, 0, 5, 27963));
       }},
      {{"/J", "x", "10.0.0.5:28000"},
       [](auto, auto) { EXPECT_EQ(net::GameZoneHostIP, address(10, 0, 0, 5, 28000)); }},
      {{"/J", "10.0.0.5"},
       [](auto, auto) { EXPECT_TRUE(net::GameZoneDoJoin); EXPECT_EQ(net::GameZoneHostIP, net::TWinsockAddr{}); }},
      {{"MPJOIN", "12-7"},
       [](auto, auto) {
         EXPECT_TRUE(MSMPJOIN);
         EXPECT_EQ(world::MultiDef.KQNGameID, 12u);
         EXPECT_EQ(world::MultiDef.KQSGameID, 7u);
       }},
      {{"MPJOIN", "12-7", "MPJOIN", "5"},
       [](auto, auto) {
         // The second MPJOIN has no dash in its value: it takes back the join request, but the
         // numbers 12 and 7 of the first one stay.
         EXPECT_FALSE(MSMPJOIN);
         EXPECT_EQ(world::MultiDef.KQNGameID, 12u);
         EXPECT_EQ(world::MultiDef.KQSGameID, 7u);
       }},
      {{"CUSTOMRES", "800", "600"}, [](auto w, auto h) { EXPECT_EQ(w, 800); EXPECT_EQ(h, 600); }},
      {{"CUSTOMBPP", "16"}, [](auto w, auto h) { EXPECT_EQ(w, 640); EXPECT_EQ(h, 480); }},
      {{"COMMPANELFORCESHORTCUTS"}, [](auto, auto) { EXPECT_TRUE(frontend::CommPanelForceShortcuts); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    // Must come before the 99 is set, because reset() clears MultiDef.
    reset();
    // A game number that the line does not name stays.
    world::MultiDef.KQSGameID = 99;
    TCommandLine line;
    CommandLinePass1(c.words, line);
    CommandLinePass2(c.words, line);
    // The size goes in as a default and is replaced only in the row with CUSTOMRES; CUSTOMBPP
    // leaves 640 x 480 alone.
    std::int32_t width = 640, height = 480;
    TakeCommandLine(line, width, height);
    c.check(width, height);
  }
}

// ---- The client's hooks -------------------------------------------------------------------

TEST(ClientHooks, LanguageChangeLoadsTheFontOfTheLanguage) {
  RegisterClientHooks();
  RegisterClientHooks();  // once only
  DefaultInstLang = "JAP";
  // Works out the language from DefaultInstLang and sets off the registered hook, which changes
  // the font. The assignment alone changes nothing, so the checks follow this call.
  FindInstalledLang();
  EXPECT_TRUE(JapMode);
  EXPECT_EQ(pictures::textout_fontname(), "fonts\\Arial Unicode MS 12,0");
  DefaultInstLang = "GER";
  FindInstalledLang();
  EXPECT_FALSE(JapMode);
  EXPECT_EQ(pictures::textout_fontname(), "fonts\\ADMUI3Lg10x10");

  UnregisterClientHooks();
  DefaultInstLang = "JAP";
  FindInstalledLang();
  // The language is JAP again, but without the hook the font of the GER step stays.
  EXPECT_EQ(pictures::textout_fontname(), "fonts\\ADMUI3Lg10x10");
  DefaultInstLang.clear();
  // The language is global, so the JAP set above is undone for the tests that follow.
  FindInstalledLang();
  GlobalDecReset();
}

// ---- The first Lua call ----------------------------------------------------------------------

class FirstLuaCall : public testing::Test {
 protected:
  void SetUp() override {
    platform::set_headless(true);
    reset();
  }
  void TearDown() override { reset(); }
  // Static, so it reaches only the globals: replies_ and asked_ stay as they are, and a test that
  // calls it between rows must clear asked_ itself.
  static void reset() {
    GlobalDecReset();
    GlobalReset();
    net::GameZoneDoHost = net::GameZoneDoJoin = false;
    net::GameZoneHostIP = net::Multi_ServerToJoin = net::TWinsockAddr{};
    world::MultiDef = world::TMultiDef{};
  }

  // A master server that answers from a table and records what it was asked.
  TMasterServerLookup lookup(std::vector<std::string> replies) {
    replies_ = std::move(replies);
    // The function keeps a pointer to the fixture and reads replies_ when it is called, so it must
    // not outlive the test, and a later lookup() also changes the replies of an earlier one.
    return [this](std::uint32_t game_number) {
      // The server being asked is known only from the global CurrMasterServer, so it is noted at
      // the moment of the call.
      asked_.emplace_back(CurrMasterServer, game_number);
      // The call's place in asked_ picks the reply: the second call since the last clear gets
      // replies_[1], and a call past the table gets an empty reply.
      const size_t i = asked_.size() - 1;
      return i < replies_.size() ? replies_[i] : std::string();
    };
  }

  std::vector<std::string> replies_;
  std::vector<std::pair<int, std::uint32_t>> asked_;
};

// The 20 hex digits are an identifier from GetWSAID: 4 for the port, 2 random, 8 for the address,
// 2 random and 4 for the family.
const char* const kJoinRoom = R"(FROMKQ_MULTIPLAYER_DOJOINROOM\(\[\[[0-9A-F]{20}\]\],\[\[.*\]\]\);)";

TEST_F(FirstLuaCall, LogoCallFollowsTheWaitUnlessSkipped) {
  TFirstLuaCall call = ChooseFirstLuaCall(lookup({}));
  EXPECT_EQ(call.text, "FROMKQ_DOLOGOS()");
  EXPECT_TRUE(call.logo_wait);
  // Drops only the call; the wait before it stays.
  SkipLogo = true;
  call = ChooseFirstLuaCall(lookup({}));
  EXPECT_EQ(call.text, "");
  EXPECT_TRUE(call.logo_wait);
  EXPECT_TRUE(asked_.empty());
}

TEST_F(FirstLuaCall, HostWinsOverEveryJoinRequest) {
  net::GameZoneDoHost = true;
  net::GameZoneDoJoin = true;
  GameMSDoJoin = true;
  MSMPJOIN = true;
  world::MultiDef.KQNGameID = 5;
  // A valid address is on offer but is not fetched: hosting is decided before a master server is
  // asked.
  const TFirstLuaCall call = ChooseFirstLuaCall(lookup({"10.0.0.1"}));
  EXPECT_EQ(call.text, "FROMKQ_MULTIPLAYER_HOSTGAME();");
  EXPECT_FALSE(call.logo_wait);
  EXPECT_TRUE(asked_.empty());
}

TEST_F(FirstLuaCall, LinkAndAddressJoins) {
  GameMSDoJoin = true;
  net::GameZoneDoJoin = true;
  // With both join flags set the link join wins, and its call carries neither address nor
  // password.
  EXPECT_EQ(ChooseFirstLuaCall(lookup({})).text, "FROMKQ_MULTIPLAYER_OPEN();");
  GameMSDoJoin = false;
  // The closing bracket matters: in [[pass]]] Lua would end the string at the first ]], so the
  // call has to use the longer pair [=[ and ]=].
  MyPassword = "pass]";
  ASSERT_TRUE(ParseZoneIP("10.0.0.5", net::GameZoneHostIP));
  const TFirstLuaCall call = ChooseFirstLuaCall(lookup({}));
  const std::string& text = call.text;
  EXPECT_THAT(text, MatchesRegex(R"(FROMKQ_MULTIPLAYER_DOJOINROOM\(\[\[3B6D[0-9A-F]{2}0500000A[0-9A-F]{2}0002\]\],)"
                                 R"(\[=\[pass\]\]=\]\);)"));
  // The call's error report (here: no script defines the function) names the
  // task, never the text with the password.
  EXPECT_EQ(call.task, "FROMKQ_MULTIPLAYER_DOJOINROOM");
  // Static so that the callback can reach it without a capture, and cleared because it keeps its
  // contents when the test is repeated in one process.
  static std::vector<std::string> errors;
  errors.clear();
  frontend::TLUA lua;
  lua.Open();
  lua.ErrorCallback = [](const std::string& e) { errors.push_back(e); };
  lua.ToLua(call.text, call.task);
  lua.Close();
  // Must stop the test on failure, since errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("Task: <FROMKQ_MULTIPLAYER_DOJOINROOM>"));
  EXPECT_THAT(errors[0], ::testing::Not(::testing::HasSubstr("pass")));
}

TEST_F(FirstLuaCall, MasterServerJoinAsksTheFirstThenTheSecondServer) {
  struct Case {
    // Game numbers for server 0 and server 1. A 0 means there is none, and that server is passed
    // over.
    std::uint32_t n, s;
    std::vector<std::string> replies;
    std::vector<std::pair<int, std::uint32_t>> asked;
    bool joins;
  };
  const std::vector<Case> cases = {
      {12, 34, {"10.0.0.7"}, {{0, 12}}, true},
      {12, 34, {"", "10.0.0.8:28000"}, {{0, 12}, {1, 34}}, true},
      {12, 0, {""}, {{0, 12}}, false},
      {0, 34, {"10.0.0.9"}, {{1, 34}}, true},
      {12, 34, {"", ""}, {{0, 12}, {1, 34}}, false},
      // An error reply or a malformed address is no address: the second
      // server is asked, and without an address the program goes on.
      {12, 34, {"ERROR", "10.0.0.8"}, {{0, 12}, {1, 34}}, true},
      {12, 34, {"ERROR", "010.0.0.8"}, {{0, 12}, {1, 34}}, false},
  };
  for (const Case& c : cases) {
    reset();
    asked_.clear();
    world::MultiDef.KQNGameID = c.n;
    world::MultiDef.KQSGameID = c.s;
    MSMPJOIN = true;
    const TFirstLuaCall call = ChooseFirstLuaCall(lookup(c.replies));
    SCOPED_TRACE(testing::PrintToString(c.replies));
    EXPECT_EQ(asked_, c.asked);
    // The second server is asked with CurrMasterServer at 1, so it has to be back at 0 afterwards,
    // whether or not an address was found.
    EXPECT_EQ(CurrMasterServer, 0);
    EXPECT_FALSE(call.logo_wait);
    if (c.joins) {
      EXPECT_THAT(call.text, MatchesRegex(kJoinRoom));
      EXPECT_EQ(net::Multi_ServerToJoin, net::GameZoneHostIP);
      EXPECT_NE(net::Multi_ServerToJoin, net::TWinsockAddr{});
      EXPECT_TRUE(MSMPJOIN);
    } else {
      EXPECT_EQ(call.text, "");  // not even the logo call
      EXPECT_FALSE(MSMPJOIN);
      EXPECT_EQ(net::GameZoneHostIP, net::TWinsockAddr{});
    }
  }
}

TEST(ServerIdentifier, HoldsPortRandomAddressRandomFamily) {
  net::TWinsockAddr addr;
  ASSERT_EQ(ReadZoneIP("10.0.0.5", addr), TZoneIP::Valid);
  // From the left: port 3B6D, random AB, address 0500000A, random CD, family 0002. Port and
  // address lie in network order and are printed as little-endian words, hence the reversed bytes.
  EXPECT_EQ(net::GetWSAID(addr, 0xAB, 0xCD), "3B6DAB0500000ACD0002");
  ASSERT_EQ(ReadZoneIP("192.168.1.2:1", addr), TZoneIP::Valid);
  // Port 1 becomes 0100 and the address 0201A8C0. A random byte of 0 still takes two digits, which
  // keeps the length at 20.
  EXPECT_EQ(net::GetWSAID(addr, 0, 0xFF), "0100000201A8C0FF0002");
}

}  // namespace
}  // namespace client
