#include "foundation/node_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

struct Record : foundation::NodeStored<Record> {
  std::int64_t a = 1, b = 2;
  Record* next = nullptr;
};

// Records of several blocks are distinct, aligned and keep their values
// while others come and go; a freed record is the next one made, and a
// whole list freed and made again reuses the same slots.
TEST(NodeStore, RecordsAreDistinctAndFreedSlotsAreReused) {
  std::vector<Record*> made;
  for (int i = 0; i < 600; ++i) {
    made.push_back(new Record);
    made.back()->a = i;
  }
  std::set<Record*> distinct(made.begin(), made.end());
  EXPECT_EQ(distinct.size(), made.size());
  for (const Record* r : made) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r) % alignof(Record), 0u);
  for (int i = 0; i < 600; i += 3) {
    delete made[std::size_t(i)];
    made[std::size_t(i)] = nullptr;
  }
  for (int i = 0; i < 600; ++i) {
    if (made[std::size_t(i)] != nullptr) {
      EXPECT_EQ(made[std::size_t(i)]->a, i);
    }
  }
  Record* const last = made[598];
  delete last;
  EXPECT_EQ(new Record, last) << "the last freed is made first";
  std::set<Record*> before;
  for (Record* r : made)
    if (r != nullptr && r != last) before.insert(r);
  for (Record* r : before) delete r;
  std::set<Record*> again;
  for (std::size_t i = 0; i < before.size(); ++i) again.insert(new Record);
  EXPECT_EQ(again, before);
  for (Record* r : again) delete r;
  delete last;
}

}  // namespace
