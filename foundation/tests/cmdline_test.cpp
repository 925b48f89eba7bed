#include "foundation/cmdline.h"

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "foundation/ssinglecore.h"
#include "frontend/commpanelbuttons.h"
#include "net/pmultidatstr.h"
#include "platform/fpu.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "world/udatstr.h"

#include <gtest/gtest.h>

#include <fenv.h>

#include <functional>
#include <string>
#include <vector>

namespace foundation {
namespace {

// Every value a switch sets back to its start value, with the windowed and
// full-screen-window flags as start-up sets them before the second pass.
void reset_switch_state() {
  GlobalDecReset();
  GlobalReset();
  PGlobalReset();
  UseLogsInFinal = false;
  UseTickLog = false;
  net::GameZoneDoHost = false;
  net::GameZoneDoJoin = false;
  net::GameZoneHostIP = net::TWinsockAddr{};
  world::MultiDef = world::TMultiDef{};
  world::MultiCore = true;
  SingleCore_Core = 1;
  frontend::CommPanelForceShortcuts = false;
  VOkne = true;
  WindowFullScreen = true;
}

net::TWinsockAddr address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint16_t port) {
  net::TWinsockAddr addr;
  addr.ip_family = 2;
  addr.ip_port = net::to_network_port(port);
  addr.ip_addr = {a, b, c, d};
  return addr;
}

struct Pass2Case {
  std::vector<std::string> words;
  std::function<void(std::int32_t width, std::int32_t height)> check;
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_headless(true);
    reset_switch_state();
  }
  void TearDown() override { reset_switch_state(); }
};

TEST_F(CommandLine, SecondPassSwitchesSetTheirValues) {
  const std::string default_ladder = ClanbaseURL;
  const std::vector<Pass2Case> cases = {
      {{"LOG"}, [](auto, auto) { EXPECT_TRUE(UseLogsInFinal); }},
      {{"ticklog"}, [](auto, auto) { EXPECT_TRUE(UseTickLog); }},
      {{"Skip"}, [](auto, auto) { EXPECT_TRUE(SkipLogo); }},
      {{"window"}, [](auto, auto) { EXPECT_TRUE(VOkne); EXPECT_FALSE(WindowFullScreen); }},
      {{"WiNdOw"}, [](auto, auto) { EXPECT_FALSE(WindowFullScreen); }},
      {{"WINDOWFULL"}, [](auto, auto) { EXPECT_TRUE(VOkne); EXPECT_TRUE(WindowFullScreen); }},
      {{"WINDOWEX"},
       [](auto, auto) { EXPECT_TRUE(VOkne); EXPECT_TRUE(WindowBorder); EXPECT_FALSE(WindowFullScreen); }},
      {{"BORDER"}, [](auto, auto) { EXPECT_TRUE(WindowBorder); EXPECT_TRUE(WindowFullScreen); }},
      {{"TIMEDEMO", "WINDOW"}, [](auto, auto) { EXPECT_TRUE(Timedemo); EXPECT_FALSE(WindowFullScreen); }},
      {{"DEVMODE"}, [](auto, auto) { EXPECT_TRUE(DeveloperMode); }},
      {{"/h"}, [](auto, auto) { EXPECT_TRUE(net::GameZoneDoHost); EXPECT_TRUE(ExternalHost); }},
      {{"/J", "any", "10.0.0.5"},
       [](auto, auto) {
         EXPECT_TRUE(net::GameZoneDoJoin);
         EXPECT_EQ(net::GameZoneHostIP, address(10, 0, 0, 5, 27963));
       }},
      {{"/J", "x", "10.0.0.5:28000"},
       [](auto, auto) { EXPECT_EQ(net::GameZoneHostIP, address(10, 0, 0, 5, 28000)); }},
      // Directly followed by the address, /J takes the word after it; none
      // leaves the all-zero address and the join request.
      {{"/J", "10.0.0.5"},
       [](auto, auto) { EXPECT_TRUE(net::GameZoneDoJoin); EXPECT_EQ(net::GameZoneHostIP, net::TWinsockAddr{}); }},
      {{"/J", "LOG", "10.0.0.5"}, [](auto, auto) { EXPECT_FALSE(UseLogsInFinal); }},
      {{"NOLISTING"}, [](auto, auto) { EXPECT_TRUE(MSNoListing); }},
      {{"KQLINK", "link123", "LOG"}, [](auto, auto) { EXPECT_TRUE(GameMSDoJoin); EXPECT_TRUE(UseLogsInFinal); }},
      {{"MPJOIN", "12-7"},
       [](auto, auto) {
         EXPECT_TRUE(MSMPJOIN);
         EXPECT_EQ(world::MultiDef.KQNGameID, 12u);
         EXPECT_EQ(world::MultiDef.KQSGameID, 7u);
       }},
      {{"MPJOIN", "0-0"}, [](auto, auto) { EXPECT_FALSE(MSMPJOIN); }},
      {{"CBTEST"}, [](auto, auto) { EXPECT_TRUE(CBTESTMODE); }},
      {{"TXTBINTOTXT"}, [](auto, auto) { EXPECT_TRUE(TXTBINTOWRI); }},
      {{"CLANBASEURL", "LOG"}, [](auto, auto) { EXPECT_EQ(ClanbaseURL, "LOG"); EXPECT_FALSE(UseLogsInFinal); }},
      {{"CLANBASEURL"}, [](auto, auto) { EXPECT_EQ(ClanbaseURL, ""); }},
      // CODEPAGE skips no word: the number is seen (and ignored) again.
      {{"CODEPAGE", "1250"}, [](auto, auto) { EXPECT_EQ(ForceCodePage, 1250); }},
      {{"CODEPAGE", "LOG"}, [](auto, auto) { EXPECT_EQ(ForceCodePage, -1); EXPECT_TRUE(UseLogsInFinal); }},
      {{"CUSTOMRES", "800", "600"}, [](auto w, auto h) { EXPECT_EQ(w, 800); EXPECT_EQ(h, 600); }},
      {{"MULTISAMPLE", "4"}, [](auto, auto) { EXPECT_EQ(KQ_MultiSample, 4); }},
      {{"CENTERWINDOW"}, [](auto, auto) { EXPECT_TRUE(CenterWindow); }},
      {{"LIMITMOUSE2"}, [](auto, auto) { EXPECT_TRUE(LimitMouse2); EXPECT_FALSE(LimitWithClipRect); }},
      {{"LIMITMOUSE3"}, [](auto, auto) { EXPECT_TRUE(LimitMouse2); EXPECT_TRUE(LimitWithClipRect); }},
      {{"CUSTOMBPP", "16", "LOG"}, [](auto w, auto) { EXPECT_EQ(w, 640); EXPECT_TRUE(UseLogsInFinal); }},
      {{"FORCEINSTLANG", "ger"}, [](auto, auto) { EXPECT_EQ(ForceInstLang, "GER"); }},
      {{"FORCEDUBBINGLANG", "cze"}, [](auto, auto) { EXPECT_EQ(ForceDubbingLang, "CZE"); }},
      {{"ENABLEFPSCOUNTER"}, [](auto, auto) { EXPECT_TRUE(EnableFPSCounter); }},
      {{"ENABLEFPSCOUNTER", "DISABLEFPSCOUNTER"}, [](auto, auto) { EXPECT_FALSE(EnableFPSCounter); }},
      {{"DISABLEVSYNC"}, [](auto, auto) { EXPECT_TRUE(EnableNOVSYNC); }},
      {{"DISABLEVSYNC", "ENABLEVSYNC"}, [](auto, auto) { EXPECT_FALSE(EnableNOVSYNC); }},
      {{"GLOBALBCAST", "LOG"}, [](auto, auto) { EXPECT_FALSE(UseLogsInFinal); }},
      {{"COMMPANELFORCESHORTCUTS"}, [](auto, auto) { EXPECT_TRUE(frontend::CommPanelForceShortcuts); }},
      // Later switches override earlier ones; unknown and first-pass words
      // are ignored.
      {{"WINDOWFULL", "WINDOW"}, [](auto, auto) { EXPECT_FALSE(WindowFullScreen); }},
      {{"WINDOW", "WINDOWFULL"}, [](auto, auto) { EXPECT_TRUE(WindowFullScreen); }},
      {{"core", "2", "singlecore", "nonsense"},
       [&](auto w, auto h) {
         EXPECT_EQ(w, 640);
         EXPECT_EQ(h, 480);
         EXPECT_EQ(ClanbaseURL, default_ladder);
         EXPECT_TRUE(world::MultiCore);
       }},
  };
  for (const Pass2Case& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    SCOPED_TRACE(line);
    reset_switch_state();
    std::int32_t width = 640, height = 480;
    CommandLinePass2(c.words, width, height);
    c.check(width, height);
  }
}

TEST_F(CommandLine, MaskExceptionsMasksTheFloatingPointFaults) {
  feenableexcept(FE_DIVBYZERO | FE_INVALID);
  ASSERT_TRUE(platform::fpu_exceptions_unmasked());
  std::int32_t w = 0, h = 0;
  CommandLinePass2(std::vector<std::string>{"maskexceptions"}, w, h);
  EXPECT_FALSE(platform::fpu_exceptions_unmasked());
}

TEST_F(CommandLine, FirstPassReadsTheProcessorSwitches) {
  struct Case {
    std::vector<std::string> words;
    bool multi_core;
    std::int32_t core;
  };
  const std::vector<Case> cases = {
      {{}, true, 1},
      {{"singlecore"}, false, 1},
      {{"SingleCore", "multicore"}, true, 1},
      {{"core", "2", "singlecore"}, false, 2},
      {{"CORE", "x"}, true, 1},
      {{"core"}, true, 1},
      // The argument is consumed: "core singlecore" reads singlecore as the number.
      {{"core", "singlecore"}, true, 1},
      {{"LOG", "WINDOW", "core", "0"}, true, 0},
  };
  for (const Case& c : cases) {
    reset_switch_state();
    CommandLinePass1(c.words);
    EXPECT_EQ(world::MultiCore, c.multi_core) << testing::PrintToString(c.words);
    EXPECT_EQ(SingleCore_Core, c.core) << testing::PrintToString(c.words);
  }
}

TEST_F(CommandLine, StrictNumberSwitchesRaiseTheConversionError) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"CUSTOMRES", "abc", "600"}, "CUSTOMRES: 'abc' is not a valid integer value"},
      {{"customres", "800"}, "CUSTOMRES: '' is not a valid integer value"},
      {{"MULTISAMPLE", "four"}, "MULTISAMPLE: 'four' is not a valid integer value"},
      {{"CUSTOMBPP", "16bit"}, "CUSTOMBPP: '16bit' is not a valid integer value"},
      {{"KQLINK", "abc"}, "KQLINK: '' is not a valid integer value"},
      {{"KQLINK", "99999999999"}, "KQLINK: '99999999999' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    reset_switch_state();
    std::int32_t w = 0, h = 0;
    try {
      CommandLinePass2(c.words, w, h);
      ADD_FAILURE() << "no error for " << testing::PrintToString(c.words);
    } catch (const Exception& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

TEST_F(CommandLine, JoinAddressOutOfCanonicalFormEndsTheProgram) {
  for (const char* bad : {"10.000.0.5", "256.1.1.1", "10.0.0.5:99999", "1.2.3.4:0x10", "host.example"}) {
    auto join = [bad] {
      std::int32_t w = 0;
      std::int32_t h = 0;
      CommandLinePass2(std::vector<std::string>({"/J", "x", bad}), w, h);
      std::_Exit(0);
    };
    EXPECT_EXIT(join(), ::testing::ExitedWithCode(platform::kExitFatal),
                std::string(bad) + " is not valid IP address")
        << bad;
  }
}

TEST_F(CommandLine, ZoneAddressesReadOnlyInCanonicalForm) {
  struct Case {
    const char* text;
    TZoneIP result;
    net::TWinsockAddr addr;
  };
  const std::vector<Case> cases = {
      {"", TZoneIP::Empty, {}},
      {"10.0.0.5", TZoneIP::Valid, address(10, 0, 0, 5, 27963)},
      {"10.0.0.5:28000", TZoneIP::Valid, address(10, 0, 0, 5, 28000)},
      {"10.0.0.5:27963", TZoneIP::Valid, address(10, 0, 0, 5, 27963)},
      {"255.255.255.255:0", TZoneIP::Valid, address(255, 255, 255, 255, 0)},
      {"10.000.0.5", TZoneIP::Invalid, address(10, 0, 0, 5, 27963)},
      {"256.0.0.1", TZoneIP::Invalid, address(0, 0, 0, 1, 27963)},
      {"1.2.3.4:port", TZoneIP::Invalid, address(1, 2, 3, 4, 27963)},
      {"ERROR", TZoneIP::Invalid, address(0, 0, 0, 0, 27963)},
      {"1.2.3", TZoneIP::Invalid, address(1, 2, 0, 3, 27963)},
  };
  for (const Case& c : cases) {
    net::TWinsockAddr addr = address(9, 9, 9, 9, 9);
    EXPECT_EQ(ReadZoneIP(c.text, addr), c.result) << c.text;
    EXPECT_EQ(addr, c.addr) << c.text;
  }
  EXPECT_FALSE(ParseZoneIP(""));
  EXPECT_TRUE(ParseZoneIP("192.168.1.20:1234"));
  EXPECT_EQ(net::GameZoneHostIP, address(192, 168, 1, 20, 1234));
  const auto bytes = net::GameZoneHostIP.bytes();
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[2], 0x04);  // 1234 = 0x04D2, high byte first
  EXPECT_EQ(bytes[3], 0xD2);
  EXPECT_EQ(bytes[4], 192);
}

TEST_F(CommandLine, MPJoinNeedsTwoNumbersJoinedByADash) {
  struct Case {
    const char* text;
    bool join;
    std::uint32_t n, s;
  };
  const std::vector<Case> cases = {
      {"0-0", false, 0, 0},  {"12-0", true, 12, 0}, {"0-9", true, 0, 9}, {"12", false, 77, 88},
      {"-5", false, 77, 88}, {"a-7", true, 0, 7},   {"3-b", true, 3, 0}, {"4-5-6", true, 4, 0},
  };
  for (const Case& c : cases) {
    world::MultiDef.KQNGameID = 77;
    world::MultiDef.KQSGameID = 88;
    MSMPJOIN = true;
    ProcessMPJoin(c.text);
    EXPECT_EQ(MSMPJOIN, c.join) << c.text;
    EXPECT_EQ(world::MultiDef.KQNGameID, c.n) << c.text;
    EXPECT_EQ(world::MultiDef.KQSGameID, c.s) << c.text;
  }
}

TEST_F(CommandLine, ResolutionTextGivesWidthAndHeight) {
  struct Case {
    const char* text;
    std::int32_t w, h;
  };
  for (const Case& c : std::vector<Case>{{"", 1024, 768},
                                          {"1280 1024", 1280, 1024},
                                          {"1280", 1024, 768},
                                          {"abc 600", 1024, 600},
                                          {"800 x", 800, 768}}) {
    KQResolution = c.text;
    std::int32_t w = 0, h = 0;
    ExtractKQResolution(w, h);
    EXPECT_EQ(w, c.w) << c.text;
    EXPECT_EQ(h, c.h) << c.text;
  }
}

TEST_F(CommandLine, NumberTextsConvertAsTheRunTimeDoes) {
  EXPECT_EQ(CleanNumStr("#12a3"), "123");
  EXPECT_EQ(CleanNumStr("none"), "");
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  for (const Case& c : std::vector<Case>{{"42", 42},
                                          {"  -7", -7},
                                          {"+3", 3},
                                          {"$1F", 31},
                                          {"0x10", 16},
                                          {"$FFFFFFFF", -1},
                                          {"2147483647", 2147483647},
                                          {"-2147483648", INT32_MIN},
                                          {"2147483648", std::nullopt},
                                          {"12 ", std::nullopt},
                                          {"", std::nullopt},
                                          {"-", std::nullopt},
                                          {"1e3", std::nullopt}}) {
    EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
  }
  EXPECT_EQ(StrToIntDef("x", -1), -1);
}

}  // namespace
}  // namespace foundation
