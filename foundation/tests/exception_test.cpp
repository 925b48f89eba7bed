/*
 * Checks that an Exception keeps its message and runs the raise hook once, and that ZARN_ASSERT
 * throws only while assertions are enabled.
 */
#include "foundation/exception.h"

#include <gtest/gtest.h>

namespace {

int g_hook_calls = 0;
void counting_hook(const foundation::Exception&) { ++g_hook_calls; }

TEST(Exception, CarriesMessageAndRunsRaiseHook) {
  foundation::set_raise_hook(counting_hook);
  g_hook_calls = 0;
  try {
    throw foundation::Exception("Unexpected identifier X in SIDES (at line 12)");
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Unexpected identifier X in SIDES (at line 12)");
  }
  // The hook is global, so it is removed before the test ends.
  foundation::set_raise_hook(nullptr);
  EXPECT_EQ(g_hook_calls, 1);
}

TEST(Exception, AssertionNamesModuleAndCanBeSwitchedOff) {
  EXPECT_THROW(ZARN_ASSERT(1 == 2, "UMikroActions"), foundation::Exception);
  foundation::assertions_enabled = false;
  EXPECT_NO_THROW(ZARN_ASSERT(1 == 2, "UMikroActions"));
  foundation::assertions_enabled = true;
  try {
    ZARN_ASSERT(false, "UMikroActions");
  } catch (const foundation::Exception& e) {
    // rfind from position 0 tests the prefix only, leaving the line number free to change.
    EXPECT_EQ(std::string(e.what()).rfind("Assertion failure (UMikroActions, line ", 0), 0u);
  }
}

}  // namespace
