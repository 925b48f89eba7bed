/*
 * Checks the tag table, a global linked list sorted by index, and its text form. Setting a tag
 * inserts or overwrites an entry, and reading an index without one gives 0. Saving writes two
 * lines per tag, the value before the index, and closes with a single 0. Because a 0 in the
 * value's place ends the section, tags with value 0 are left out and read as 0 after loading
 * anyway. The fixture empties the table after each test, so none sees another's tags.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/exception.h"
#include "script/velmtags.h"

namespace {

using namespace script;

class Tags : public ::testing::Test {
 protected:
  void TearDown() override { ResetTags(); }

  static std::string saved() {
    std::ostringstream out;
    SaveTags(out);
    return out.str();
  }
  // Walks the list itself, since GetTag cannot tell a stored 0 from a missing entry.
  static std::vector<std::pair<std::int32_t, std::int32_t>> entries() {
    std::vector<std::pair<std::int32_t, std::int32_t>> e;
    for (const ttag* t = tags; t != nullptr; t = t->next) e.emplace_back(t->index, t->value);
    return e;
  }
};

TEST_F(Tags, ATagNeverSetReadsZero) {
  EXPECT_EQ(GetTag(5), 0);
  SetTag(3, 7);
  EXPECT_EQ(GetTag(2), 0);
  EXPECT_EQ(GetTag(4), 0);
  EXPECT_EQ(GetTag(3), 7);
}

struct OrderCase {
  const char* name;
  std::vector<std::pair<std::int32_t, std::int32_t>> sets;      // index, value in order
  std::vector<std::pair<std::int32_t, std::int32_t>> entries;   // the list afterwards
  const char* file;
};

class TagOrder : public Tags, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TagOrder, TheListKeepsIndexOrderAndTheFileDropsZeroValues) {
  const OrderCase& c = GetParam();
  for (const auto& [i, v] : c.sets) SetTag(i, v);
  EXPECT_EQ(entries(), c.entries);
  EXPECT_EQ(saved(), c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TagOrder,
    ::testing::Values(
        OrderCase{"Empty", {}, {}, "0\r\n"},
        OrderCase{"SetOutOfOrderSavedInOrder", {{5, 50}, {1, 10}, {3, 30}}, {{1, 10}, {3, 30}, {5, 50}},
                  "10\r\n1\r\n30\r\n3\r\n50\r\n5\r\n0\r\n"},
        OrderCase{"ExampleWithAZeroTag", {{3, 7}, {10, -1}, {5, 0}}, {{3, 7}, {5, 0}, {10, -1}},
                  "7\r\n3\r\n-1\r\n10\r\n0\r\n"},
        OrderCase{"NegativeIndicesFirst", {{2, 1}, {-4, 2}, {0, 3}}, {{-4, 2}, {0, 3}, {2, 1}},
                  "2\r\n-4\r\n3\r\n0\r\n1\r\n2\r\n0\r\n"},
        OrderCase{"SameIndexTwiceKeepsTheLastValue", {{6, 1}, {6, 9}}, {{6, 9}}, "9\r\n6\r\n0\r\n"},
        OrderCase{"BeforeTheHead", {{8, 1}, {2, 2}}, {{2, 2}, {8, 1}}, "2\r\n2\r\n1\r\n8\r\n0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tags, SavedTagsLoadBackAndLoadingReplacesTheTable) {
  SetTag(-3, 4);
  SetTag(7, 0);
  SetTag(12, -8);
  const std::string file = saved();
  ResetTags();
  SetTag(99, 1);
  std::istringstream in(file + "next section\r\n");
  LoadTags(in);
  EXPECT_EQ(entries(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{-3, 4}, {12, -8}}));
  EXPECT_EQ(GetTag(7), 0);
  EXPECT_EQ(GetTag(99), 0);
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "next section\r");  // the reader stops after the closing 0
}

TEST_F(Tags, LinesOutOfOrderStillReadEveryTag) {
  // The pairs are 5 for index 9, 6 for index 2 and 7 for index 9 again; the last one wins. Plain
  // line feeds are accepted too.
  std::istringstream in("5\n9\n6\n2\n7\n9\n0\n");
  LoadTags(in);
  EXPECT_EQ(entries(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 6}, {9, 7}}));
  EXPECT_EQ(GetTag(2), 6);
  EXPECT_EQ(GetTag(9), 7);
}

TEST_F(Tags, BadTagSectionsAreRefusedWithTheirLine) {
  struct Case {
    const char* file;
    const char* error;
  };
  // The first three rows end before a value, before an index and before the closing 0. The number
  // 4294967296 is 2 to the power of 32, which cut to 32 bits would become 0 and pass for the end.
  for (const Case& c : {Case{"", "Unexpected end of the TAGS section"},
                        Case{"7\r\n", "Unexpected end of the TAGS section"},
                        Case{"7\r\n3\r\n", "Unexpected end of the TAGS section"},
                        Case{"x\r\n", "'x' is not a valid tag line"},
                        Case{"7\r\n3z\r\n0\r\n", "'3z' is not a valid tag line"},
                        Case{"4294967296\r\n1\r\n0\r\n", "'4294967296' is not a valid tag line"}}) {
    std::istringstream in(c.file);
    try {
      LoadTags(in);
      ADD_FAILURE() << c.file;
    } catch (const foundation::Exception& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

}  // namespace
