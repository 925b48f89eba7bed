/*
 * Checks that ULoadInit fills the global keyword lookup with kIdentCount words and that a second
 * call leaves its size unchanged.
 */
#include "saves/uloadinit.h"

#include <gtest/gtest.h>

#include "foundation/usaveloadutils.h"

namespace {

TEST(ULoadInit, BuildsTheKeywordLookupOnce) {
  foundation::IdentLookup.clear();
  saves::ULoadInit();
  EXPECT_EQ(foundation::IdentLookup.size(), size_t(foundation::kIdentCount));
  EXPECT_EQ(foundation::IdentLookup.find("unit"), 17);
  EXPECT_EQ(foundation::IdentLookup.find("Area_Extra"), 245);
  // A word not in the table gives 0.
  EXPECT_EQ(foundation::IdentLookup.find("UNITS "), 0);
  saves::ULoadInit();  // again: the same lookup, no duplicates
  EXPECT_EQ(foundation::IdentLookup.size(), size_t(foundation::kIdentCount));
}

}  // namespace
