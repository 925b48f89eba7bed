// Two skirmish commanders on one map, each building up its base from a
// depot and producing crewed vehicles, which the mission script sends
// against the other base (testing/scenario_book.h).  Played twice with the
// same checksum sequence.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testing/scenario_book.h"

namespace {

using zarn_testing::SkirmishBattle;

constexpr std::int32_t kTickBound = 40000;

struct Outcome {
  bool fell = false;
  std::int32_t fallen = 0;
  std::int32_t sent1 = 0, sent2 = 0;
  std::vector<std::uint32_t> sums;
  bool operator==(const Outcome&) const = default;
};

Outcome battle() {
  SkirmishBattle b({.commanders = true});
  Outcome o;
  o.fell = b.run_until_fallen(kTickBound);
  o.fallen = b.fallen();
  o.sent1 = b.sent(1);
  o.sent2 = b.sent(2);
  o.sums = b.game().sums();
  return o;
}

// Both sides raise a workshop and send four vehicles each against the other
// depot; side 2's depot falls first (near tick 7,600), while side 1's still
// stands.
TEST(McSkirmishBattle, TwoCommandersBuildProduceAndFightUntilSideTwosBaseFalls) {
  const Outcome a = battle();
  ASSERT_TRUE(a.fell) << "a base falls within " << kTickBound << " ticks";
  EXPECT_EQ(a.fallen, 2) << "side 1 wins";
  EXPECT_GE(a.sent1, 2) << "side 1 produced and sent vehicles";
  EXPECT_GE(a.sent2, 2) << "side 2 produced and sent vehicles";
  EXPECT_EQ(battle(), a);
}

}  // namespace
