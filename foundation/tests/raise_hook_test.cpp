/*
 * Checks what a raised exception, a processor fault and an uncaught exception leave behind, and
 * how a code address becomes a unit and line number. Cases that end the program run their body in
 * a child process through EXPECT_EXIT; the parent then reads the report the child left in the
 * test's own folder. Other cases change the hook and mode flags in the test process itself, so the
 * fixture puts these globals back afterwards. The unit map cases build small program files or
 * parse a text map, and look addresses up.
 */
#include "foundation/serrorhelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/serrorlog.h"
#include "foundation/sexemap.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/stacktrace.h"
#include "platform/sysinfo.h"
#include "testing/files.h"

namespace {

using zarn_testing::read_file;
using zarn_testing::write_file;

namespace fs = std::filesystem;
using namespace foundation;
using testing::HasSubstr;

// Whether this test program carries line information.
bool lines_known() {
  // Tests compare file and line only when this holds, so a build without debug information still
  // checks the rest of the report.
  return platform::line_info_supported() && platform::has_line_info(reinterpret_cast<std::uintptr_t>(&read_file));
}

// An absent label gives an empty text instead of substr throwing. Without a closing carriage
// return the length exceeds the rest of the report, and substr stops at its end.
std::string first_stack_line(const std::string& report) {
  size_t at = report.find("Stack                  : ");
  return at == std::string::npos ? std::string() : report.substr(at, report.find('\r', at) - at);
}

class RaiseHookTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_dir_ = platform::game_dir();
    platform::set_game_dir(dir_.string());
    platform::set_headless(true);
  }
  void TearDown() override {
    set_raise_hook(nullptr);
    StrictErrorSystem = true;
    IgnoreNextErrorStack = false;
    SetSErrorMessage("");
    ClearSErrorStackTrace();
    platform::set_game_dir(saved_dir_);
  }
  // The start-up of a program: logs, raise hook, crash report.
  static void StartProgram(std::vector<std::string> params = {}) {
    // Called only inside EXPECT_EXIT bodies: what it installs ends with the child process and does
    // not reach the other tests.
    PDebugInit(params);
    SErrorHelperInit(params);
    SErrorLogInit();
  }
  // The number is padded by a fixed 000, so n must be 0 to 9: n = 0 reads ErrorLog0000.txt.
  std::string Report(int n = 0) const {
    return read_file(dir_ / "Error_Logs" / ("ErrorLog000" + std::to_string(n) + ".txt"));
  }

  zarn_testing::TempFolder dir_{"zarn_raise_"};
  std::string saved_dir_;
};

int g_raise_line = 0;

// Raises at a known line; with raise false only tells the line.
__attribute__((noinline)) void raise_startup_error(const char* text, bool raise = true) {
  // The throw must stay on the line directly below this one, since __LINE__ + 1 is what the tests
  // expect in the report. Out of line, the function has a stack frame of its own.
  g_raise_line = __LINE__ + 1;
  if (raise) throw Exception(text);
}

TEST_F(RaiseHookTest, StrictModeWritesReportAndEndsNonZero) {
  EXPECT_EXIT(
      {
        StartProgram();
        raise_startup_error("Cannot read zarn.ini");
      },
      testing::ExitedWithCode(platform::kExitFatal), "Error Report: Unknown Error: Cannot read zarn.ini");
  const std::string report = Report();
  EXPECT_THAT(report, HasSubstr("ErrorText              : Cannot read zarn.ini\r\n"));
  EXPECT_THAT(first_stack_line(report), HasSubstr(" foundation_tests"));
  if (lines_known()) {
    raise_startup_error("", false);
    EXPECT_THAT(first_stack_line(report),
                HasSubstr("raise_hook_test.cpp:" + std::to_string(g_raise_line) + " "));
  }
}

TEST_F(RaiseHookTest, ForceSwitchKeepsStrictModeOn) {
  const std::vector<std::string> on = {"windowed", "ForceStrictErrorSystem"};
  EXPECT_TRUE(CheckForceStrictErrorSystem(on));
  EXPECT_FALSE(CheckForceStrictErrorSystem(std::vector<std::string>{"forcestrict", "/forcestricterrorsystem"}));
  EXPECT_EXIT(
      {
        StartProgram(on);
        StrictErrorSystem = false;
        raise_startup_error("In the main loop");
      },
      testing::ExitedWithCode(platform::kExitFatal), "In the main loop");
  EXPECT_THAT(Report(), HasSubstr("ErrorText              : In the main loop\r\n"));
}

void failing_report(const std::string&, bool) { throw Exception("Cannot create the folder Error_Logs"); }

TEST_F(RaiseHookTest, WithoutReportRoutineShowsMessageAndTrace) {
  EXPECT_EXIT(
      {
        SErrorHelperInit({});
        DoGenerateErrorLog = nullptr;
        raise_startup_error("No report");
      },
      testing::ExitedWithCode(platform::kExitFatal),
      "Error System: No report\n\nStack Trace:\n[0-9A-F]{16} foundation_tests");
  // The routine's own error is shown first and the original one after it, and the exit code stays
  // kExitFatal: a second raise during the report does not hide the first.
  EXPECT_EXIT(
      {
        SErrorHelperInit({});
        DoGenerateErrorLog = failing_report;
        raise_startup_error("Report fails");
      },
      testing::ExitedWithCode(platform::kExitFatal), "Cannot create the folder Error_Logs\nError System: Report fails");
}

TEST_F(RaiseHookTest, OutsideStrictModeRecordsMessageAndTrace) {
  // The hook is installed directly and without strict mode, so it records and returns, and the
  // exception travels on to EXPECT_THROW.
  set_raise_hook(ErrorRaiseHook);
  StrictErrorSystem = false;
  EXPECT_THROW(raise_startup_error("first"), Exception);
  EXPECT_EQ(SErrorMessage(), "first");
  const std::vector<std::string> trace = SErrorStackTrace();
  ASSERT_FALSE(trace.empty());
  EXPECT_LE(trace.size(), size_t(kMaxStackAddresses));
  const std::string joined = LastStackTraceStr();
  // Entries are joined with a carriage return between them and none at the end: 5 entries would
  // give 4 of them.
  EXPECT_EQ(joined.find(trace[0]), 0u);
  EXPECT_EQ(std::count(joined.begin(), joined.end(), '\r'), long(trace.size() - 1));
  if (lines_known()) {
    EXPECT_THAT(trace[0], HasSubstr("raise_hook_test.cpp:" + std::to_string(g_raise_line) + " "));
  }

  IgnoreNextErrorStack = true;  // a re-raise keeps the first trace
  try {
    throw Exception("re-raised: first");
  } catch (const Exception&) {
  }
  // The flag counts for one raise and is cleared by it. The message is replaced all the same; the
  // trace is kept.
  EXPECT_FALSE(IgnoreNextErrorStack);
  EXPECT_EQ(SErrorMessage(), "re-raised: first");
  EXPECT_EQ(SErrorStackTrace(), trace);
  EXPECT_THROW(throw Exception("third"), Exception);
  EXPECT_NE(SErrorStackTrace(), trace);
}

__attribute__((noinline)) std::vector<std::uintptr_t> deep_stack(int depth) {
  if (depth > 0) {
    std::vector<std::uintptr_t> s = deep_stack(depth - 1);
    // Work after the recursive call keeps the compiler from turning it into a jump, so depth 40
    // puts 41 frames of this function on the stack.
    asm volatile("" ::: "memory");
    return s;
  }
  return GetCallStack(-1);
}

TEST_F(RaiseHookTest, WalksAtMostSeventeenAddresses) { EXPECT_EQ(deep_stack(40).size(), 17u); }

int g_fault_line = 0;

__attribute__((noinline)) void fault(bool really = true) {
  // Volatile keeps the compiler from reasoning about the bad pointer. Address 16 comes back in the
  // report as 0000000000000010.
  volatile std::uintptr_t bad = 16;
  g_fault_line = __LINE__ + 1;
  if (really) *reinterpret_cast<volatile int*>(bad) = 1;
}

TEST_F(RaiseHookTest, ProcessorFaultWritesReportAndEndsBySignal) {
  // The program ends although strict mode is off, and it ends by the signal itself, not by
  // kExitFatal, after the report is written.
  EXPECT_EXIT(
      {
        StartProgram();
        StrictErrorSystem = false;
        fault();
      },
      testing::KilledBySignal(SIGSEGV), "Access violation at address");
  const std::string report = Report();
  EXPECT_THAT(report, testing::ContainsRegex("ErrorText              : Access violation at address [0-9A-F]{16}, "
                                             "accessing address 0000000000000010 \\(SIGSEGV\\)"));
  const std::string crash = read_file(dir_ / "debug" / ("LOG_" + platform::computer_name() + "_Crash.txt"));
  EXPECT_THAT(crash, testing::StartsWith("Crash:\r\n-> Access violation at address "));
  if (lines_known()) {
    fault(false);
    EXPECT_THAT(first_stack_line(report), HasSubstr("raise_hook_test.cpp:" + std::to_string(g_fault_line) + " "));
  }
}

TEST_F(RaiseHookTest, UncaughtExceptionWritesReportAndEndsNonZero) {
  // The exception leaves the thread function, which calls std::terminate, so join does not return.
  // The text of what() becomes the text of the report.
  EXPECT_EXIT(
      {
        StartProgram();
        StrictErrorSystem = false;
        std::thread([] { throw std::runtime_error("worker died"); }).join();
      },
      testing::ExitedWithCode(platform::kExitFatal), "worker died");
  EXPECT_THAT(Report(), HasSubstr("ErrorText              : worker died\r\n"));
}

TEST_F(RaiseHookTest, NamesTheModuleOfAnAddress) {
  GetModuleInfo();
  const auto here = reinterpret_cast<std::uintptr_t>(&read_file);
  EXPECT_EQ(GetModuleAddrInfo(here), " foundation_tests");
  EXPECT_EQ(GetModuleAddrInfo(0), "");
  std::vector<TMODULE_INFO> mods = LoadedModuleInfo();
  ASSERT_FALSE(mods.empty());
  // The printed end is the last byte inside the module: base 0x1000 with size 0x100 ends at
  // 0x10FF.
  EXPECT_EQ(GetModuleInfoAsString(0),
            FormatAddress(mods[0].BaseAddress) + " - " + FormatAddress(mods[0].BaseAddress + mods[0].Size - 1) +
                " " + mods[0].Filename);
  EXPECT_EQ(GetModuleInfoAsString(mods.size()), "");
  EXPECT_EQ(FormatAddress(0xABCDEF), "0000000000ABCDEF");
}

std::string g_serror;
void serror_callback(const std::string& type, const std::string& message) { g_serror = type + ": " + message; }

TEST_F(RaiseHookTest, SErrorReachesOnlyAnInstalledCallback) {
  SError("KQ_GetUnit", "bad unit");  // none installed: no effect
  SetSErrorCallback(serror_callback);
  SError("KQ_GetUnit", "bad unit");
  SetSErrorCallback(nullptr);
  EXPECT_EQ(g_serror, "KQ_GetUnit: bad unit");
}

// ---- unit map ----

TEXEMap map_of(const std::vector<TEXEMapLine>& lines) {
  // The line records refer to these units by index, 0 and 1. The block is written behind other
  // bytes and read back from the file.
  TEXEMap m;
  std::vector<TEXEMapUnit> units(2);
  units[0].Name = "SysInit";
  units[1].Name = "PZarnInit";
  const zarn_testing::TempFolder dir("zarn_exemap_");
  const fs::path p = dir / "program";
  std::ofstream(p, std::ios::binary) << "program bytes" << TEXEMap::BuildBlock(units, lines);
  EXPECT_TRUE(m.LoadMapEXE(p.string()));
  return m;
}

TEST(EXEMap, FindsNearestLineWithinTwoHundredBytes) {
  const TEXEMap m = map_of({{0x1000, 10, 0}, {0x2000, 40, 1}, {0x2000, 41, 1}, {0x3000, 7, -1}});
  struct Case {
    std::uint32_t addr;
    const char* info;
  };
  // The brackets hold the line and the distance from its record: 0x2004 lies 4 behind 0x2000. A
  // distance of 200 is still accepted and 201 is not; an address below the first record finds
  // nothing.
  const Case cases[] = {
      {0x0FFF, ""},
      {0x1000, " SysInit (10 - 0)"},
      {0x1000 + 150, " SysInit (10 - 150)"},
      {0x1000 + 200, " SysInit (10 - 200)"},
      {0x1000 + 201, ""},
      {0x2004, " PZarnInit (40 - 4)"},  // two records at one address: the first
      {0x3001, " Unknown (7 - 1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(m.GetLineInfo(c.addr), c.info) << std::hex << c.addr;
}

TEST(EXEMap, ParsesDetailedTextMap) {
  TEXEMap m;
  m.ParseTXT(
      "\r\n Start         Length     Name                   Class\r\n"
      " 0001:00000000 000A3C4CH .text                  CODE\r\n\r\n"
      "Detailed map of segments\r\n\r\n"
      " 0001:00000000 0000A3C4 C=CODE     S=.text    G=(none)   M=System   ACBP=A9\r\n"
      " 0001:0000A3C4 00000100 C=CODE     S=.text    G=(none)   M=SysInit  ACBP=A9\r\n"
      " 0002:00000000 00000040 C=DATA     S=.data    G=DGROUP   M=System   ACBP=A9\r\n"
      " 0003:00000010 00000020 C=BSS      S=.bss     G=DGROUP   M=SysInit  ACBP=A9\r\n"
      " 0004:00000000 00000008 C=TLS      S=.tls     G=(none)   M=System   ACBP=A9\r\n\r\n"
      "Line numbers for SysInit(sysinit.pas) segment .text\r\n\r\n"
      "     1 0001:0000A3C4     1 0001:0000A3C8     3 0001:0000A3D0\r\n"
      "     2 0001:0000A3D8     4 0001:0000A3E0\r\n\r\n"
      "Line numbers for Missing(missing.pas) segment .text\r\n\r\n"
      "     9 0001:00000010\r\n");
  ASSERT_EQ(m.Units().size(), 2u);
  EXPECT_EQ(m.Units()[0].Name, "System");
  // Segment 1 offset 0 maps to kEXEMapSegmentBase. The TLS row of System, with length 8, leaves
  // the 0x40 of its data region alone.
  EXPECT_EQ(m.Units()[0].Region[0].Addr, kEXEMapSegmentBase);
  EXPECT_EQ(m.Units()[0].Region[0].Length, 0xA3C4u);
  EXPECT_EQ(m.Units()[0].Region[1].Length, 0x40u);
  EXPECT_EQ(m.Units()[1].Region[2].Addr, kEXEMapSegmentBase + 0x10);
  EXPECT_EQ(m.FindUnit("sysinit"), -1);  // names compare exactly
  std::vector<std::pair<std::uint32_t, std::uint32_t>> lines;
  for (const TEXEMapLine& l : m.Lines()) lines.push_back({l.Line, l.Addr - kEXEMapSegmentBase});
  // Within a unit a line is kept if its number exceeds the last one kept: 1, 1, 3, 2, 4 leaves 1,
  // 3, 4. Missing has no segment row, so its line stays but with unit -1.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
      {1, 0xA3C4}, {3, 0xA3D0}, {4, 0xA3E0}, {9, 0x10}};  // 1 taken once, 2 not above 3
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(m.Lines()[0].UnitID, 1);
  EXPECT_EQ(m.Lines()[3].UnitID, -1);
}

TEST(EXEMap, TakesOnlyAValidTrailerThenTriesTheTextMap) {
  const zarn_testing::TempFolder dir("zarn_exemap_dir_");
  std::vector<TEXEMapUnit> units(1);
  units[0].Name = "Block";
  const std::string block = TEXEMap::BuildBlock(units, {{0x1234, 5, 0}});
  // One unit and one line make 315 bytes. The offsets patched below count back from the end, so a
  // changed layout moves the bytes they hit.
  ASSERT_EQ(block.size(), 8 + 280 + 12 + 15u);

  struct Case {
    const char* name;
    size_t offset;  // from the end of the file
    char value;
    bool taken;
  };
  const Case cases[] = {
      {"good", 0, 0, true},          {"version 2", 13, 2, false},   {"zero2 set", 1, 1, false},
      {"id length", 8, 5, false},    {"zero set", 15, 1, false},    {"length too big", 9, 0x7F, false},
      {"length short", 12, 0x20, false},
  };
  for (const Case& c : cases) {
    // Offset 0 leaves the block whole. In the other cases a single changed byte must make the
    // loader refuse the block and read prog.map beside it, which yields FromText.
    std::string bytes = "ELF" + block;
    if (c.offset) bytes[bytes.size() - c.offset] = c.value;
    std::ofstream(dir / "prog.bin", std::ios::binary) << bytes;
    std::ofstream(dir / "prog.map", std::ios::binary)
        << "Detailed map of segments\n 0001:00000000 00000010 C=CODE S=.text M=FromText\n";
    TEXEMap m((dir / "prog.bin").string());
    ASSERT_EQ(m.Units().size(), 1u) << c.name;
    EXPECT_EQ(m.Units()[0].Name, c.taken ? "Block" : "FromText") << c.name;
    if (c.taken) {
      EXPECT_EQ(m.GetLineInfo(0x1240), " Block (5 - 12)");
    }
  }
  fs::remove(dir / "prog.map");
  // With four bytes of program and no text map any more, the result is an empty map, not an
  // exception.
  std::ofstream(dir / "prog.bin", std::ios::binary) << "tiny";
  EXPECT_TRUE(TEXEMap((dir / "prog.bin").string()).Empty());
}

}  // namespace
