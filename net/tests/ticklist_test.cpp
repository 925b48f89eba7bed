/*
 * Checks the tick lists, the history ring and the mutex on their own, with small hand-built items.
 * The list tests follow growth, slot reuse after a delete and the messages raised for bad indexes;
 * the last test lets two threads add to one list under the mutex.
 */
#include "net/pticklist.h"

#include "foundation/exception.h"

#include <gtest/gtest.h>

#include <thread>

namespace net {
namespace {

TTickListItem item(std::int32_t tick, std::string_view msg = "") {
  TTickListItem it;
  it.Tick = tick;
  it.ID = std::uint32_t(tick) | 0x10000000u;
  it.Msg.set(msg);
  return it;
}

// Returns the message of a foundation::Exception raised by f, or an empty string when f returns
// normally, so a missing exception shows up as a text mismatch. Other exception types pass
// through.
std::string error_of(auto&& f) {
  try {
    f();
  } catch (const foundation::Exception& e) {
    return e.message();
  }
  return "";
}

TEST(TickList, GrowsByDoublingFromSixteen) {
  TTickList l("Commands", 0);
  EXPECT_EQ(l.Size(), 16);
  // The seventeenth item no longer fits into 16 slots, so the size goes to 32 while the order
  // stays.
  for (int i = 0; i < 17; ++i) l.Add(item(i));
  EXPECT_EQ(l.Size(), 32);
  EXPECT_EQ(l.Count(), 17);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(l.GetItem(i)->Tick, i);
}

TEST(TickList, DeleteKeepsItemsInPlaceAndReusesTheLowestSlot) {
  TTickList l("MyCommands", 200);
  l.Add(item(1, "a"));
  l.Add(item(2, "b"));
  l.Add(item(3, "c"));
  TTickListItem* second = l.GetItem(1);
  l.Delete(0);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.GetItem(0), second);
  EXPECT_EQ(l.GetItem(0)->Msg.str(), "b");
  l.Add(item(4, "d"));  // takes the freed slot 0, appended at the end
  EXPECT_EQ(l.GetItem(2)->Tick, 4);
  // Item d sits last in the order but in slot 0, so its address is below that of b in slot 1.
  EXPECT_LT(l.GetItem(2), second);
  l.Delete(1);
  EXPECT_EQ(l.GetItem(0)->Tick, 2);
  EXPECT_EQ(l.GetItem(1)->Tick, 4);
}

TEST(TickList, ClearKeepsTheSizeAndBadIndexesRaise) {
  TTickList l("Commands", 0);
  for (int i = 0; i < 20; ++i) l.Add(item(i));
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.Size(), 32);
  l.Add(item(9));
  struct Case { int index; bool del; const char* message; };
  const Case cases[] = {
      {1, false, "Commands: Invalid index : 1 in GET"},
      {-1, false, "Commands: Invalid index : -1 in GET"},
      {1, true, "Commands: Invalid index : 1 in DELETE"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_of([&] { c.del ? l.Delete(c.index) : (void)l.GetItem(c.index); }), c.message);
  EXPECT_EQ(l.GetItem(0)->Tick, 9);
}

TEST(TickHist, RingKeepsTheLastItems) {
  TTickHist h(3, "CommandsHist");
  // Add returns true once it overwrites: with room for 3, the fourth and fifth adds push out ticks
  // 1 and 2, leaving 3, 4 and 5.
  const bool expected[] = {false, false, false, true, true};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(h.Add(i + 1, std::uint32_t(i), "t" + std::to_string(i + 1), 0), expected[i]) << i;
  EXPECT_EQ(h.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(h.GetItems(i).Tick, i + 3);
    EXPECT_EQ(h.GetItems(i).Msg.str(), "t" + std::to_string(i + 3));
    EXPECT_FALSE(h.GetItems(i).Sent);
  }
  EXPECT_EQ(error_of([&] { h.GetItems(3); }), "CommandsHist: Invalid GetItem index.");
  EXPECT_EQ(error_of([&] { h.GetItems(-1); }), "CommandsHist: Invalid GetItem index.");
  h.Clear();
  EXPECT_EQ(h.Count(), 0);
  EXPECT_FALSE(h.Add(7, 0, "", 0));
  EXPECT_EQ(h.GetItems(0).Tick, 7);
}

TEST(Mutex, GuardsSharedListsAcrossThreads) {
  TMutex m;
  TTickList l("Commands", 0);
  auto add = [&](int base) {
    for (int i = 0; i < 500; ++i) {
      std::lock_guard<TMutex> g(m);
      EXPECT_TRUE(m.Locked());
      l.Add(item(base + i));
    }
  };
  std::thread a(add, 0), b(add, 1000);
  a.join();
  b.join();
  EXPECT_EQ(l.Count(), 1000);
  EXPECT_FALSE(m.Locked());
  EXPECT_THROW(m.UnLock(), foundation::Exception);
}

}  // namespace
}  // namespace net
