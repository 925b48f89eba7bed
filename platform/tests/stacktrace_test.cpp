/*
 * Captures call stacks from functions of known shape and checks their depth, their source lines
 * and the list of loaded modules. outer recurses to a chosen depth and ends in innermost, which
 * makes the capture and records its line for the later comparison. Both must stay real calls, or
 * the expected frames would be missing.
 */
#include "platform/stacktrace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int g_capture_line = 0;

__attribute__((noinline)) std::vector<std::uintptr_t> innermost() {
  // The capture must stay on the line right after this one, or the recorded number is wrong.
  g_capture_line = __LINE__ + 1;
  std::vector<std::uintptr_t> s = platform::capture_stack(-1, 17);
  asm volatile("" ::: "memory");  // keeps the call from becoming a jump
  return s;
}

__attribute__((noinline)) std::vector<std::uintptr_t> outer(int depth) {
  // Each level adds one frame, so outer(30) puts 31 frames of its own and one of innermost on the
  // stack, well over the limit of 17.
  if (depth > 0) {
    std::vector<std::uintptr_t> s = outer(depth - 1);
    asm volatile("" ::: "memory");
    return s;
  }
  std::vector<std::uintptr_t> s = innermost();
  asm volatile("" ::: "memory");
  return s;
}

TEST(StackTrace, WalksWithoutFramePointersAndStopsAtLimit) {
  std::vector<std::uintptr_t> s = outer(30);
  EXPECT_EQ(s.size(), 17u);
  std::vector<std::uintptr_t> few = platform::capture_stack(0, 3);
  EXPECT_EQ(few.size(), 3u);
  EXPECT_TRUE(platform::capture_stack(0, 0).empty());
}

TEST(StackTrace, ResolvesCallSitesToFileAndLine) {
  if (!platform::line_info_supported()) GTEST_SKIP() << "built without libdw";
  std::vector<std::uintptr_t> s = outer(0);
  ASSERT_FALSE(s.empty());
  // Without debugging information the addresses have no file or line, so the test is skipped, not
  // failed.
  if (!platform::has_line_info(s[0])) GTEST_SKIP() << "built without debugging information";
  platform::SourceLocation loc;
  ASSERT_TRUE(platform::resolve_address(s[0], loc));
  EXPECT_NE(loc.file.find("stacktrace_test.cpp"), std::string::npos) << loc.file;
  EXPECT_EQ(loc.line, g_capture_line);
  EXPECT_NE(loc.function.find("innermost"), std::string::npos) << loc.function;
  // The second entry is the caller, so it must resolve to outer.
  ASSERT_GE(s.size(), 2u);
  ASSERT_TRUE(platform::resolve_address(s[1], loc));
  EXPECT_NE(loc.function.find("outer"), std::string::npos) << loc.function;
}

TEST(StackTrace, ListsLoadedModulesSortedWithTheProgram) {
  std::vector<platform::ModuleInfo> mods = platform::loaded_modules();
  ASSERT_GE(mods.size(), 2u);
  bool program = false, libc = false;
  for (size_t i = 0; i < mods.size(); ++i) {
    if (i > 0) {
      // The strict comparison also rules out two modules with the same base.
      EXPECT_LT(mods[i - 1].base, mods[i].base);
    }
    EXPECT_EQ(mods[i].file_name.find('/'), std::string::npos);
    if (mods[i].file_name == "platform_tests") {
      program = true;
      EXPECT_EQ(mods[i].base, platform::program_base());
      // The address of a function in this program must fall inside the program's range, whose end
      // is exclusive.
      auto here = reinterpret_cast<std::uintptr_t>(&outer);
      EXPECT_TRUE(here >= mods[i].base && here < mods[i].base + mods[i].size);
    }
    // Compares only the start of the name, so a version suffix such as ".6" does not matter.
    if (mods[i].file_name.rfind("libc.so", 0) == 0) libc = true;
  }
  EXPECT_TRUE(program);
  EXPECT_TRUE(libc);
}

}  // namespace
