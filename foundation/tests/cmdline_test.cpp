/*
 * Tests the two passes over the command-line words and the parsers of addresses, game ids,
 * resolutions and numbers. Most tests walk a table of cases and name the failing input in the
 * message. Switches write partly to globals and partly to a TCommandLine, so the fixture resets
 * the globals around each test, and the tables that run a pass also reset them and take a new
 * TCommandLine for each case.
 */
#include "foundation/cmdline.h"

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "foundation/ssinglecore.h"
#include "platform/fpu.h"
#include "platform/msgbox.h"
#include "platform/process.h"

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
  SingleCore_Core = 1;
  // Starting with the full-screen flag true lets the WINDOW cases show that the switch clears it.
  VOkne = true;
  WindowFullScreen = true;
}

// Builds an expected address. The port is given in host order and stored in network order, so the
// cases can write 28000 as it is.
TWinsockAddr address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint16_t port) {
  TWinsockAddr addr;
  addr.ip_family = 2;
  addr.ip_port = to_network_port(port);
  addr.ip_addr = {a, b, c, d};
  return addr;
}

// One command line and the check of its effects. The check receives the line object for the
// switches that store their result there; the others are checked through the globals.
struct Pass2Case {
  std::vector<std::string> words;
  std::function<void(const TCommandLine& line)> check;
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_headless(true);
    reset_switch_state();
  }
  // Resetting here as well keeps the last case's switches from reaching tests outside this
  // fixture.
  void TearDown() override { reset_switch_state(); }
};

TEST_F(CommandLine, SecondPassSwitchesSetTheirValues) {
  // Read after SetUp has reset the globals, so this is the start value. The last case compares
  // with it, after earlier cases have changed ClanbaseURL.
  const std::string default_ladder = ClanbaseURL;
  // LOG often stands behind another switch as a probe: if UseLogsInFinal stays false, that switch
  // consumed the word as its argument; if it becomes true, the word was read as a switch of its
  // own.
  const std::vector<Pass2Case> cases = {
      {{"LOG"}, [](auto&) { EXPECT_TRUE(UseLogsInFinal); }},
      {{"ticklog"}, [](auto&) { EXPECT_TRUE(UseTickLog); }},
      {{"Skip"}, [](auto&) { EXPECT_TRUE(SkipLogo); }},
      {{"window"}, [](auto&) { EXPECT_TRUE(VOkne); EXPECT_FALSE(WindowFullScreen); }},
      {{"WiNdOw"}, [](auto&) { EXPECT_FALSE(WindowFullScreen); }},
      {{"WINDOWFULL"}, [](auto&) { EXPECT_TRUE(VOkne); EXPECT_TRUE(WindowFullScreen); }},
      {{"WINDOWEX"},
       [](auto&) { EXPECT_TRUE(VOkne); EXPECT_TRUE(WindowBorder); EXPECT_FALSE(WindowFullScreen); }},
      {{"BORDER"}, [](auto&) { EXPECT_TRUE(WindowBorder); EXPECT_TRUE(WindowFullScreen); }},
      {{"TIMEDEMO", "WINDOW"}, [](auto&) { EXPECT_TRUE(Timedemo); EXPECT_FALSE(WindowFullScreen); }},
      {{"DEVMODE"}, [](auto&) { EXPECT_TRUE(DeveloperMode); }},
      {{"/h"}, [](auto& l) { EXPECT_TRUE(l.do_host); EXPECT_TRUE(ExternalHost); EXPECT_FALSE(l.do_join); }},
      {{"/J", "any", "10.0.0.5"},
       [](auto& l) {
         // The word between /J and the address is skipped, and port 27963 is filled in when the
         // address names none.
         EXPECT_TRUE(l.do_join);
         EXPECT_FALSE(l.do_host);
         EXPECT_EQ(l.join_address, address(10, 0, 0, 5, 27963));
       }},
      {{"/J", "x", "10.0.0.5:28000"},
       [](auto& l) { EXPECT_EQ(l.join_address, address(10, 0, 0, 5, 28000)); }},
      // Directly followed by the address, /J takes the word after it; none
      // leaves the all-zero address and the join request.
      {{"/J", "10.0.0.5"},
       [](auto& l) { EXPECT_TRUE(l.do_join); EXPECT_EQ(l.join_address, TWinsockAddr{}); }},
      {{"/J", "LOG", "10.0.0.5"}, [](auto&) { EXPECT_FALSE(UseLogsInFinal); }},
      {{"NOLISTING"}, [](auto&) { EXPECT_TRUE(MSNoListing); }},
      {{"KQLINK", "link123", "LOG"}, [](auto&) { EXPECT_TRUE(GameMSDoJoin); EXPECT_TRUE(UseLogsInFinal); }},
      {{"MPJOIN", "12-7"},
       [](auto& l) {
         // The number before the dash goes to kqn_game_id, the one after it to kqs_game_id.
         EXPECT_TRUE(MSMPJOIN);
         EXPECT_EQ(l.kqn_game_id, 12u);
         EXPECT_EQ(l.kqs_game_id, 7u);
       }},
      {{"MPJOIN", "0-0"}, [](auto&) { EXPECT_FALSE(MSMPJOIN); }},
      {{"MPJOIN", "LOG"}, [](auto&) { EXPECT_FALSE(MSMPJOIN); EXPECT_FALSE(UseLogsInFinal); }},
      {{"CBTEST"}, [](auto&) { EXPECT_TRUE(CBTESTMODE); }},
      {{"TXTBINTOTXT"}, [](auto&) { EXPECT_TRUE(TXTBINTOWRI); }},
      {{"CLANBASEURL", "LOG"}, [](auto&) { EXPECT_EQ(ClanbaseURL, "LOG"); EXPECT_FALSE(UseLogsInFinal); }},
      {{"CLANBASEURL"}, [](auto&) { EXPECT_EQ(ClanbaseURL, ""); }},
      // CODEPAGE skips no word: the number is seen (and ignored) again.
      {{"CODEPAGE", "1250"}, [](auto&) { EXPECT_EQ(ForceCodePage, 1250); }},
      {{"CODEPAGE", "LOG"}, [](auto&) { EXPECT_EQ(ForceCodePage, -1); EXPECT_TRUE(UseLogsInFinal); }},
      {{"CUSTOMRES", "800", "600"}, [](auto& l) { EXPECT_EQ(l.width, 800); EXPECT_EQ(l.height, 600); }},
      {{"MULTISAMPLE", "4"}, [](auto&) { EXPECT_EQ(KQ_MultiSample, 4); }},
      {{"CENTERWINDOW"}, [](auto&) { EXPECT_TRUE(CenterWindow); }},
      {{"LIMITMOUSE2"}, [](auto&) { EXPECT_TRUE(LimitMouse2); EXPECT_FALSE(LimitWithClipRect); }},
      {{"LIMITMOUSE3"}, [](auto&) { EXPECT_TRUE(LimitMouse2); EXPECT_TRUE(LimitWithClipRect); }},
      {{"CUSTOMBPP", "16", "LOG"}, [](auto& l) { EXPECT_EQ(l.width, std::nullopt); EXPECT_TRUE(UseLogsInFinal); }},
      {{"FORCEINSTLANG", "ger"}, [](auto&) { EXPECT_EQ(ForceInstLang, "GER"); }},
      {{"FORCEDUBBINGLANG", "cze"}, [](auto&) { EXPECT_EQ(ForceDubbingLang, "CZE"); }},
      // The language switches consume their word even when it is a switch.
      {{"FORCEINSTLANG", "LOG"}, [](auto&) { EXPECT_EQ(ForceInstLang, "LOG"); EXPECT_FALSE(UseLogsInFinal); }},
      {{"FORCEDUBBINGLANG", "skip"}, [](auto&) { EXPECT_EQ(ForceDubbingLang, "SKIP"); EXPECT_FALSE(SkipLogo); }},
      {{"ENABLEFPSCOUNTER"}, [](auto&) { EXPECT_TRUE(EnableFPSCounter); }},
      {{"ENABLEFPSCOUNTER", "DISABLEFPSCOUNTER"}, [](auto&) { EXPECT_FALSE(EnableFPSCounter); }},
      {{"DISABLEVSYNC"}, [](auto&) { EXPECT_TRUE(EnableNOVSYNC); }},
      {{"DISABLEVSYNC", "ENABLEVSYNC"}, [](auto&) { EXPECT_FALSE(EnableNOVSYNC); }},
      {{"GLOBALBCAST", "LOG"}, [](auto&) { EXPECT_FALSE(UseLogsInFinal); }},
      {{"COMMPANELFORCESHORTCUTS"}, [](auto& l) { EXPECT_TRUE(l.comm_panel_force_shortcuts); }},
      // Later switches override earlier ones; unknown and first-pass words
      // are ignored.
      {{"WINDOWFULL", "WINDOW"}, [](auto&) { EXPECT_FALSE(WindowFullScreen); }},
      {{"WINDOW", "WINDOWFULL"}, [](auto&) { EXPECT_TRUE(WindowFullScreen); }},
      {{"core", "2", "singlecore", "nonsense"},
       [&](auto& l) {
         EXPECT_EQ(l.width, std::nullopt);
         EXPECT_EQ(l.height, std::nullopt);
         EXPECT_EQ(ClanbaseURL, default_ladder);
         // This stays true although singlecore is among the words, because only CommandLinePass1
         // acts on it.
         EXPECT_TRUE(l.multi_core);
       }},
  };
  for (const Pass2Case& c : cases) {
    std::string text;
    for (const std::string& w : c.words) text += w + " ";
    // The checks run inside lambdas, so a failure there would not tell which command line was
    // used; the trace adds its words.
    SCOPED_TRACE(text);
    // Without this, the WINDOWEX case would leave WindowFullScreen false and the BORDER case after
    // it, which expects true, would fail.
    reset_switch_state();
    TCommandLine line;
    CommandLinePass2(c.words, line);
    c.check(line);
  }
}

TEST_F(CommandLine, MaskExceptionsMasksTheFloatingPointFaults) {
  feenableexcept(FE_DIVBYZERO | FE_INVALID);
  // Makes sure that the faults really are unmasked first; otherwise the last check would pass even
  // if the switch did nothing.
  ASSERT_TRUE(platform::fpu_exceptions_unmasked());
  TCommandLine line;
  CommandLinePass2(std::vector<std::string>{"maskexceptions"}, line);
  EXPECT_FALSE(platform::fpu_exceptions_unmasked());
}

TEST_F(CommandLine, FirstPassReadsTheProcessorSwitches) {
  struct Case {
    std::vector<std::string> words;
    bool multi_core;
    std::int32_t core;
  };
  // The processor number and the single-core request are independent: "core 0" alone sets the
  // number to 0 and leaves multi_core true. Of singlecore and multicore the later one wins, and a
  // missing or unreadable number ends at processor 1.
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
    TCommandLine line;
    CommandLinePass1(c.words, line);
    EXPECT_EQ(line.multi_core, c.multi_core) << testing::PrintToString(c.words);
    EXPECT_EQ(SingleCore_Core, c.core) << testing::PrintToString(c.words);
  }
}

TEST_F(CommandLine, StrictNumberSwitchesRaiseTheConversionError) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  // The message names the switch in capitals however it was typed, and a missing argument counts
  // as an empty text, so "customres 800" complains about ''. KQLINK quotes only the digits of its
  // word, so "abc" also shows up as ''; 99999999999 has digits but does not fit in 32 bits.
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
    TCommandLine line;
    try {
      CommandLinePass2(c.words, line);
      // A pass that returns without raising anything must fail the case, as the check in the
      // handler would never run.
      ADD_FAILURE() << "no error for " << testing::PrintToString(c.words);
    } catch (const Exception& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

TEST_F(CommandLine, JoinAddressOutOfCanonicalFormEndsTheProgram) {
  // Each text breaks the form in its own way: a number with extra zeros, a part above 255, a port
  // above 65535, a hexadecimal port and a host name.
  for (const char* bad : {"10.000.0.5", "256.1.1.1", "10.0.0.5:99999", "1.2.3.4:0x10", "host.example"}) {
    auto join = [bad] {
      TCommandLine line;
      CommandLinePass2(std::vector<std::string>({"/J", "x", bad}), line);
      // Reached only if the address was accepted; exit code 0 then fails the expectation below.
      std::_Exit(0);
    };
    // The pass runs in a child process, so ending the program does not end the test run. The
    // expected text is a regular expression matched against the child's error output, where a dot
    // in the address matches any character.
    EXPECT_EXIT(join(), ::testing::ExitedWithCode(platform::kExitFatal),
                std::string(bad) + " is not valid IP address")
        << bad;
  }
}

TEST_F(CommandLine, ZoneAddressesReadOnlyInCanonicalForm) {
  struct Case {
    const char* text;
    TZoneIP result;
    TWinsockAddr addr;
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
    // The nines differ from every expected address, so a result that was never written shows up,
    // also for the empty text, which must give all zeros.
    TWinsockAddr addr = address(9, 9, 9, 9, 9);
    EXPECT_EQ(ReadZoneIP(c.text, addr), c.result) << c.text;
    EXPECT_EQ(addr, c.addr) << c.text;
  }
  TWinsockAddr parsed = address(9, 9, 9, 9, 9);
  EXPECT_FALSE(ParseZoneIP("", parsed));
  EXPECT_EQ(parsed, TWinsockAddr{});
  EXPECT_TRUE(ParseZoneIP("192.168.1.20:1234", parsed));
  EXPECT_EQ(parsed, address(192, 168, 1, 20, 1234));
  // The byte form holds the family from byte 0, the port from byte 2 and the address from byte 4.
  const auto bytes = parsed.bytes();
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
  // Without a dash, or with the dash in front, nothing is read and the ids keep 77 and 88.
  // Otherwise the text is split at the first dash and an unreadable half counts as 0: "4-5-6"
  // gives 4 and, from "5-6", 0. Two zeros mean no join.
  const std::vector<Case> cases = {
      {"0-0", false, 0, 0},  {"12-0", true, 12, 0}, {"0-9", true, 0, 9}, {"12", false, 77, 88},
      {"-5", false, 77, 88}, {"a-7", true, 0, 7},   {"3-b", true, 3, 0}, {"4-5-6", true, 4, 0},
  };
  for (const Case& c : cases) {
    TCommandLine line;
    line.kqn_game_id = 77;
    line.kqs_game_id = 88;
    // Set beforehand so that the cases expecting false show that ProcessMPJoin clears the flag.
    MSMPJOIN = true;
    ProcessMPJoin(c.text, line);
    EXPECT_EQ(MSMPJOIN, c.join) << c.text;
    EXPECT_EQ(line.kqn_game_id, c.n) << c.text;
    EXPECT_EQ(line.kqs_game_id, c.s) << c.text;
  }
}

TEST_F(CommandLine, ResolutionTextGivesWidthAndHeight) {
  struct Case {
    const char* text;
    std::int32_t w, h;
  };
  // With a space in the text each half falls back on its own, so "abc 600" gives 1024 and 600.
  // Without one even a readable width is dropped, and "1280" gives 1024 x 768.
  for (const Case& c : std::vector<Case>{{"", 1024, 768},
                                          {"1280 1024", 1280, 1024},
                                          {"1280", 1024, 768},
                                          {"abc 600", 1024, 600},
                                          {"800 x", 800, 768}}) {
    KQResolution = c.text;
    // Starting from 0 shows that the default size comes from the function.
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
  // Leading blanks are accepted, trailing ones are not. Hexadecimal digits may fill all 32 bits,
  // so $FFFFFFFF reads as -1, while the decimal 2147483648 is one above the largest value and is
  // refused.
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
