// The order-message queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/gameengine.h"
#include "world/u_msg.h"

namespace simulation {
namespace {

// Queue, tick, replay flag and match hook are globals, so the same reset runs before and after a
// test and nothing leaks into the next one.
class MsgQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    msg_init();
    tick = 0;
    ReplayPlaying = false;
    MultiMsgAdd = nullptr;
  }
  void TearDown() override { SetUp(); }

  // Every message due now, in the order taken.
  static std::vector<std::string> take_all() {
    std::vector<std::string> out;
    std::string m;
    while (msg_get(m, kMaxOrderMessage)) out.push_back(m);
    return out;
  }
};

TEST_F(MsgQueueTest, HeadAndTailFollowTheQueue) {
  EXPECT_EQ(queue_b, nullptr);
  EXPECT_EQ(queue_e, nullptr);
  std::string untouched = "keep";
  EXPECT_FALSE(msg_get(untouched, 255));
  EXPECT_EQ(untouched, "keep");

  msg_add("000000>+x", false);
  ASSERT_NE(queue_b, nullptr);
  // The head owns the node and the tail is a plain pointer to it. Taking the last message must
  // therefore null both, or the tail would dangle.
  EXPECT_EQ(queue_b.get(), queue_e);
  std::string m;
  EXPECT_TRUE(msg_get(m, 255));
  EXPECT_EQ(m, "000000>+x");
  EXPECT_EQ(queue_b, nullptr);
  EXPECT_EQ(queue_e, nullptr);

  for (int i = 0; i < 3; ++i) msg_add(std::to_string(i), false);
  msg_init();
  EXPECT_EQ(queue_b, nullptr);
  EXPECT_EQ(queue_e, nullptr);
}

TEST_F(MsgQueueTest, AHeadNotYetDueHoldsBackLaterMessages) {
  msg_add("000100>+a", true);
  msg_add("000050>+b", true);
  // Messages stay in arrival order. The head is due at 100, so at tick 60 it also holds back the
  // second one, due at 50.
  tick = 60;
  EXPECT_TRUE(take_all().empty());
  tick = 100;
  EXPECT_EQ(take_all(), (std::vector<std::string>{"000100>+a", "000050>+b"}));

  // Without the recorded tick a message is due at the current tick.
  tick = 7;
  msg_add("000900>+c", false);
  EXPECT_EQ(queue_b->ontick, 7);
}

TEST_F(MsgQueueTest, LeadingTickOfTheText) {
  struct Case { const char* text; std::int32_t tick; };
  // The leading digits count only when another character ends them and the value fits 32 bits:
  // "123456" gives 0, "7a" gives 7.
  const Case cases[] = {{"000123>+", 123}, {"123456", 0}, {"", 0}, {">+0001", 0},
                        {"99999999999>", 0}, {"2147483647>", 2147483647}, {"7a", 7}};
  for (const Case& c : cases) EXPECT_EQ(msg_tick(c.text), c.tick) << c.text;
}

TEST_F(MsgQueueTest, ReplayDropsNewMessagesAndMatchesHandThemOn) {
  msg_add("000000>+recorded", true);
  ReplayPlaying = true;
  msg_add("000000>+live", false);
  ReplayPlaying = false;
  EXPECT_EQ(take_all(), (std::vector<std::string>{"000000>+recorded"}));

  static std::vector<std::string> sent;
  sent.clear();
  MultiMsgAdd = [](std::string_view m) { sent.emplace_back(m); };
  // The 301 characters reach the hook cut to kMaxOrderMessage, and nothing is queued locally.
  msg_add(std::string(300, '1') + ">", false);
  EXPECT_EQ(queue_b, nullptr);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), kMaxOrderMessage);
}

TEST_F(MsgQueueTest, TakingCutsToTheDestinationLength) {
  msg_add("000000>+abcdef", false);
  std::string m;
  ASSERT_TRUE(msg_get(m, 8));
  EXPECT_EQ(m, "000000>+");
}

TEST_F(MsgQueueTest, ALongQueueIsFreedWithoutRecursion) {
  // Nodes own their successors, so a nested release of 200000 of them could exhaust the stack;
  // msg_init has to unlink them in a loop.
  for (int i = 0; i < 200000; ++i) msg_add("0", false);
  msg_init();
  EXPECT_EQ(queue_b, nullptr);
}

}  // namespace
}  // namespace simulation
