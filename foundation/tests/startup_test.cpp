/*
 * Checks pinning the process to one processor, converting floats to and from text with a dot, and
 * the watchdog that ends a process whose shutdown hangs. Code that would pin or end the test
 * process runs in a child under EXPECT_EXIT, and its exit code carries the result back; the hang
 * test also leaves files in the game folder for the parent to read. The processor choice, decimal
 * separator, shutdown limit and exit hooks are process-wide state, so a change made in the parent
 * can reach later tests.
 */
#include "foundation/cmdline.h"
#include "foundation/decimalpoint.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pglobal.h"
#include "foundation/s_autoshutdowntimer.h"
#include "foundation/ssinglecore.h"
#include "platform/affinity.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "testing/archives.h"
#include "testing/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace foundation {
namespace {

using zarn_testing::read_file;
using zarn_testing::write_file;

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::MatchesRegex;

// A fresh game folder for the test.
class GameFolder : public testing::Test {
 protected:
  GameFolder() { platform::set_headless(true); }
  zarn_testing::ScopedGameDir game_dir_{"zarn_startup_"};
  // Bound to the path held by game_dir_, so it must stay declared after it: members are built in
  // declaration order.
  const fs::path& dir_ = game_dir_.path();
};

// ---- Single-processor affinity -------------------------------------------------------

TEST(SingleCore, PicksTheNthAvailableProcessorElseTheLowest) {
  struct Case {
    std::uint32_t mask;
    std::int32_t core;
    // get_mask is the bit GetMask picks, or 0 when the mask has no such processor; pinned is what
    // SingleCoreMask settles on after its fallback.
    std::uint32_t get_mask, pinned;
  };
  const std::uint32_t bits_0_2_5 = (1u << 0) | (1u << 2) | (1u << 5);
  // The core counts set bits from the lowest up, not bit positions. With bits 0, 2 and 5 set, core
  // 1 is bit 2, while cores 3 and -1 match nothing, so GetMask gives 0 and the pinned processor
  // falls back to bit 0.
  const std::vector<Case> cases = {
      {bits_0_2_5, 0, 1u << 0, 1u << 0},
      {bits_0_2_5, 1, 1u << 2, 1u << 2},
      {bits_0_2_5, 2, 1u << 5, 1u << 5},
      {bits_0_2_5, 3, 0, 1u << 0},
      {bits_0_2_5, -1, 0, 1u << 0},
      {(1u << 4) | (1u << 20), 1, 1u << 20, 1u << 20},
      {(1u << 4) | (1u << 20), 2, 0, 1u << 4},
      {1u << 20, 5, 0, 1u << 0},  // none of bits 0 to 15: processor 0
      {0, 1, 0, 1u << 0},
      {0x80000000u, 0, 0x80000000u, 0x80000000u},
  };
  // SingleCoreMask is given only the mask and takes the core from this global, so the loop has to
  // set it. EXPECT failures do not leave the test, so the restore below is still reached.
  const std::int32_t saved = SingleCore_Core;
  for (const Case& c : cases) {
    SingleCore_Core = c.core;
    EXPECT_EQ(GetMask(c.core, c.mask), c.get_mask) << c.mask << " core " << c.core;
    EXPECT_EQ(SingleCoreMask(c.mask), c.pinned) << c.mask << " core " << c.core;
  }
  SingleCore_Core = saved;
}

TEST(SingleCore, PinsTheWholeProcess) {
  platform::AffinityMasks masks;
  // An ASSERT, because the expected mask below is computed from these values.
  ASSERT_TRUE(platform::get_affinity_masks(masks));
  // In a child process, so that this one keeps all its processors.
  auto pin = [&] {
    SingleCore_Core = 0;
    std::uint64_t seen_by_thread = 0;
    ForceSingleCore();
    // Started after the pinning to show that new threads are bound too. The join comes before the
    // value is read, so there is no race on it.
    std::thread([&] { seen_by_thread = platform::current_thread_affinity(); }).join();
    // Adding 1 to the complement gives the two's complement negative, and the AND keeps the lowest
    // set bit: 1100 & 0100 = 0100 in binary.
    const std::uint64_t expected = masks.system & (~masks.system + 1);  // lowest processor
    // A failed EXPECT in the child would not reach the parent, so both checks are folded into the
    // exit code.
    std::_Exit(platform::current_thread_affinity() == expected && seen_by_thread == expected ? 0 : 1);
  };
  EXPECT_EXIT(pin(), testing::ExitedWithCode(0), "");
}

// ---- Decimal point ---------------------------------------------------------------------

TEST(DecimalPoint, FloatsAreWrittenWithADot) {
  // Fixed form below an exponent of 15 and from 0.00001 up, 15 significant
  // digits; ".0" goes to every text without a point, scientific ones too.
  const double inf = std::numeric_limits<double>::infinity();
  // 0.1 + 0.2 is stored as 0.30000000000000004 and comes out as 0.3 because the 15-digit rounding
  // drops the tail. 1E-6 has no point and so gains ".0", while 9.9E-6 already has one.
  const std::vector<std::pair<double, std::string>> cases = {
      {2, "2.0"},
      {-3, "-3.0"},
      {0, "0.0"},
      {1.5, "1.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {123.456, "123.456"},
      {0.00001, "0.00001"},
      {-0.00001, "-0.00001"},
      {0.0000099, "9.9E-6"},
      {0.000001, "1E-6.0"},
      {1.5e-7, "1.5E-7"},
      {-2.5e-10, "-2.5E-10"},
      {1e-300, "1E-300.0"},
      {1e15, "1E15.0"},
      {1e20, "1E20.0"},
      {-1e20, "-1E20.0"},
      {1.5e300, "1.5E300"},
      {999999999999999.0, "999999999999999.0"},
      {999999999999999.9, "1E15.0"},  // rounds up to 16 digits
      {123456789012345.0, "123456789012345.0"},
      {123456789012345.6, "123456789012346.0"},
      {1.23456789012345678e17, "1.23456789012346E17"},
      {inf, "INF.0"},
      {-inf, "-INF.0"},
      {std::nan(""), "NAN.0"},
  };
  // Starts from a comma so that the check after the loop proves the conversion itself sets the dot
  // and leaves it set.
  DecimalSeparator = ',';
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatToStr_DOT(value), text) << value;
  EXPECT_EQ(DecimalSeparator.load(), '.');
  // The finite texts read back to their 15 digits (a scientific one without
  // its ".0").
  for (const auto& [value, text] : cases) {
    if (!std::isfinite(value)) continue;
    std::string digits = text;
    if (digits.find('E') != std::string::npos && digits.ends_with(".0")) digits.resize(digits.size() - 2);
    // Rounding to 15 digits moves a value by at most 5 parts in 10^15, which the tolerance covers.
    // For 0 the tolerance is 0, so the match must be exact.
    EXPECT_NEAR(StrToFloat_DOT(digits), value, std::abs(value) * 1e-14) << text;
  }
}

TEST(DecimalPoint, ReadsDotAndCommaAndReportsOtherTexts) {
  // Outer spaces and a missing leading zero are accepted, and 1E-400 underflows quietly to 0. The
  // overflowing 1e400 in the list below is an error instead.
  const std::vector<std::pair<std::string, double>> cases = {
      {"1.5", 1.5}, {"1,5", 1.5}, {" 2 ", 2}, {"-0.25", -0.25}, {"1e3", 1000}, {".5", 0.5}, {"1E-400", 0},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_DOUBLE_EQ(StrToFloat_DOT(text), value) << text;
    EXPECT_EQ(DecimalSeparator.load(), '.');
  }
  for (const char* bad : {"abc", "", "1.5.2", "1,5,2", "1e", "1e400", "1 000"}) {
    try {
      StrToFloat_DOT(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      // The message quotes the text as it was passed in, so "1,5,2" keeps its commas.
      EXPECT_EQ(e.message(), "'" + std::string(bad) + "' is not a valid floating point value");
    }
    EXPECT_EQ(DecimalSeparator.load(), '.');
  }
}

TEST(DecimalPoint, StripTurnsOtherCharactersIntoTheirCodes) {
  EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("1.5"), 1.5);
  // The first point stays and the second becomes its code 46, giving 1.2463. In the same way '-'
  // turns into 45, so "-1" reads as 451, and a comma into 44.
  EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("1.2.3"), 1.2463);
  EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip(""), 0);
  EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("-1"), 451);
  EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("1,5"), 1445);
  // The byte counts as unsigned: 233, not -23.
  EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("\xE9"), 233);
}

// ---- Shutdown watchdog ---------------------------------------------------------------------

// The display hook leaves a file, so that the parent sees it ran and ran
// before the report.
void restore_display() {
  const bool report_written = platform::file_exists("Error_Logs\\ErrorLog0000.txt");
  zarn_testing::write_file(platform::host_path("display_restored.txt"), report_written ? "after" : "before");
}

TEST_F(GameFolder, HungShutdownRestoresTheDisplayAndEndsWithAReport) {
  auto hang = [] {
    SetAutoShutdownLimit(0.2);
    LastShutdownThread.set("MSThread");
    AddDisplayRestoreHook(&restore_display);
    SignalAppExit();
    // Never returns, so the child can end only through the watchdog, 0.2 seconds after the exit
    // signal.
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  };
  EXPECT_EXIT(hang(), testing::ExitedWithCode(platform::kExitFatal), "");
  const std::string report = read_file(dir_ / "Error_Logs" / "ErrorLog0000.txt");
  EXPECT_THAT(report, HasSubstr("AutoShutdown: Zarnfall has taken too long to shutdown. Last thread was MSThread"));
  EXPECT_EQ(read_file(dir_ / "display_restored.txt"), "before");
}

std::vector<bool> exit_requests;  // whether the watchdog ran at each exit hook call
void record_exit_request() { exit_requests.push_back(AutoShutdown.load() != nullptr); }

TEST_F(GameFolder, ExitRequestStartsTheWatchdogThenRunsTheExitHooks) {
  // This test runs in the parent, so the limit is long enough that the watchdog cannot fire before
  // it is aborted.
  SetAutoShutdownLimit(60);
  exit_requests.clear();
  AddAppExitHook(&record_exit_request);
  AddAppExitHook(&record_exit_request);  // once only
  SignalAppExit();
  AbortAutoShutdown();
  RemoveAppExitHook(&record_exit_request);
  SignalAppExit();
  AbortAutoShutdown();
  SetAutoShutdownLimit(5.0);
  // A single entry shows that the second add was ignored and that the removed hook was not called
  // by the second signal. Its value shows that the watchdog was already running when the hook ran.
  EXPECT_EQ(exit_requests, std::vector<bool>{true});
}

TEST_F(GameFolder, StoppedWatchdogLetsTheProcessLive) {
  // Stopped at once (before its thread may have run) and after a while.
  auto survive = [] {
    SetAutoShutdownLimit(0.1);
    BeginAutoShutdown();
    AbortAutoShutdown();
    BeginAutoShutdown();
    BeginAutoShutdown();  // a second request keeps the running watchdog
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    AbortAutoShutdown();
    AbortAutoShutdown();  // none running: nothing
    // Four times the limit, so a watchdog that had outlived its abort would end the child here
    // with another exit code.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::_Exit(AutoShutdown.load() == nullptr ? 0 : 1);
  };
  EXPECT_EXIT(survive(), testing::ExitedWithCode(0), "");
  EXPECT_FALSE(fs::exists(dir_ / "Error_Logs"));
}

}  // namespace
}  // namespace foundation
