/*
 * Checks how the process ends, reports faults and starts other programs, and what it learns about
 * the machine. The bodies of EXPECT_EXIT run in a child process, so the handlers they install and
 * the signals that kill them leave the test program running. The headless switch is set in the
 * test program itself.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>

#include "platform/msgbox.h"
#include "platform/sysinfo.h"

namespace {

TEST(Process, FatalExitEndsWithNonZeroCodeAndMessage) {
  platform::set_headless(true);
  EXPECT_EXIT(platform::fatal_exit("Something broke"), testing::ExitedWithCode(platform::kExitFatal),
              "Something broke");
  EXPECT_EXIT(platform::terminate_self(7), testing::ExitedWithCode(7), "");
}

// Prints the program counter only as 0 or 1, since its value differs between builds and runs.
void fault_report(const platform::FaultInfo& f) {
  std::fprintf(stderr, "caught %s pc=%d addr=%lx\n", f.name, f.pc != 0, (unsigned long)f.address);
}

TEST(Process, FaultHandlerRunsThenSignalEndsProcess) {
  // Address 16 lies in the unmapped first page, so the write faults; %lx prints it as 10. The
  // process must then die by the signal itself, not by a normal exit.
  EXPECT_EXIT(
      {
        platform::set_fault_handler(fault_report);
        *reinterpret_cast<volatile int*>(std::uintptr_t(16)) = 1;
      },
      testing::KilledBySignal(SIGSEGV), "caught SIGSEGV pc=1 addr=10");
  EXPECT_EXIT(
      {
        platform::set_fault_handler(fault_report);
        std::abort();
      },
      testing::KilledBySignal(SIGABRT), "caught SIGABRT");
}

TEST(Process, SpawnsWithoutShell) {
  // Arguments with spaces or shell syntax go through as they are; "true" ignores them and
  // succeeds.
  EXPECT_TRUE(platform::spawn_detached("true", {"a b", "$(nothing)"}));
  // A program that cannot be started must be reported, although the child is detached.
  EXPECT_FALSE(platform::spawn_detached("/nonexistent/zarn-no-such-program", {}));
  platform::set_headless(true);
  EXPECT_FALSE(platform::shell_open("/tmp"));
  platform::set_headless(false);
}

TEST(Process, KnowsItsOwnProgram) {
  // Depends on the test program's file name.
  EXPECT_NE(platform::program_path().find("platform_tests"), std::string::npos);
  EXPECT_GT(platform::process_id(), 0);
}

TEST(SysInfo, ParsesOsRelease) {
  platform::OsFacts f;
  // Covers comment and blank lines, double, single and no quotes, and an escaped quote inside a
  // value.
  platform::parse_os_release(
      "# comment\nNAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (book\\\"worm\\\")\"\n"
      "VERSION_ID='12'\nID=debian\n\n",
      f);
  EXPECT_EQ(f.pretty_name, "Debian GNU/Linux 12 (book\"worm\")");
  EXPECT_EQ(f.os_version, "12");
  EXPECT_EQ(f.os_id, "debian");
}

TEST(SysInfo, ReadsMachineFacts) {
  EXPECT_FALSE(platform::os_facts().sysname.empty());
  EXPECT_GT(platform::os_facts().kernel_major, 0);
  // 16u << 20 is 16 MiB, a floor that only catches a wrong unit or a failed reading.
  EXPECT_GT(platform::physical_memory_bytes(), 16u << 20);
  EXPECT_FALSE(platform::computer_name().empty());
  platform::CpuFacts cpu = platform::cpu_facts();
  EXPECT_TRUE(cpu.readable);
}

}  // namespace
