#include "simulation/ucontact.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "simulation/gameengine.h"
#include "testing/core_links.h"
#include "testing/recording_events.h"
#include "world/ugameinit.h"

namespace {

using namespace simulation;

class Contact : public ::testing::Test {
 protected:
  zarn_testing::CoreLinks core_links_;

  void SetUp() override {
    init_kontakt();
    saved_nsides_ = world::nsides;
    world::nsides = 8;
    tick = 1000;
  }
  void TearDown() override {
    world::nsides = saved_nsides_;
    init_kontakt();
    tick = 0;
  }
  // Runs the per-tick decay for every tick up to and including `until`.
  static void run_until(std::int32_t until) {
    while (tick < until) {
      ++tick;
      kontakt_tick();
    }
  }
  // The contact events raised: the two sides of each, lower first.
  std::vector<std::pair<std::int32_t, std::int32_t>> contact_events() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const auto& e : events_.raised)
      if (e.size() == 3 && e[0] == script::SE_Contact) out.push_back({e[1], e[2]});
    return out;
  }
  zarn_testing::RecordingEvents events_;
  std::int32_t saved_nsides_ = 0;
};

TEST_F(Contact, AlternatingFireEvery15TicksStartsBattleAtSeventhContact) {
  struct Step {
    std::int32_t shooter, target, expect_intensity;
    bool battle_after;
  };
  const Step steps[] = {{2, 5, 2, false}, {5, 2, 2, false}, {2, 5, 4, false}, {5, 2, 4, false},
                        {2, 5, 6, false}, {5, 2, 6, false}, {2, 5, 8, true}};
  for (const Step& s : steps) {
    eviduj_kontakt(s.shooter, s.target);
    EXPECT_EQ(intensity[s.shooter][s.target], s.expect_intensity) << "tick " << tick;
    EXPECT_EQ(InBattle(2, 5), s.battle_after) << "tick " << tick;
    EXPECT_EQ(InBattle(5, 2), s.battle_after);
    tick += 15;
  }
  EXPECT_TRUE(SideInBattle(2));
  EXPECT_TRUE(SideInBattle(5));
  EXPECT_FALSE(SideInBattle(3));
  // Only the first contact of the pair raised the event, with the sides ordered.
  ASSERT_EQ(contact_events().size(), 1u);
  EXPECT_EQ(contact_events()[0], std::make_pair(2, 5));
}

TEST_F(Contact, OneSidedFireNeverMakesABattle) {
  for (int n = 0; n < 30; ++n) {
    eviduj_kontakt(1, 3);
    tick += 5;
  }
  EXPECT_EQ(intensity[1][3], 10);  // stops growing once above 9
  EXPECT_EQ(intensity[3][1], 0);
  EXPECT_FALSE(InBattle(1, 3));
  EXPECT_FALSE(SideInBattle(1));
}

TEST_F(Contact, IntensityStepDependsOnPauseSinceLastContact) {
  struct Case {
    std::int32_t pause, expect;
    bool event;
  };
  // The pair's first contact sets 2; the second follows after `pause`.
  const Case cases[] = {{0, 4, false},   {40, 4, false},  {41, 3, false},   {100, 3, false},
                        {101, 2, false}, {200, 2, false}, {201, 2, false},  {999, 2, false},
                        {1000, 2, true}, {5000, 2, true}};
  for (const Case& c : cases) {
    init_kontakt();
    events_.clear();
    tick = 1000;
    eviduj_kontakt(4, 6);
    eviduj_kontakt(6, 4);  // the other direction keeps no influence on 4 -> 6
    tick += c.pause;
    eviduj_kontakt(4, 6);
    EXPECT_EQ(intensity[4][6], c.expect) << "pause " << c.pause;
    EXPECT_EQ(contact_events().size(), c.event ? 2u : 1u) << "pause " << c.pause;
    EXPECT_EQ(ContactTime(6, 4), 0);
  }
  // A pause of 101..200 keeps a grown intensity as it was.
  init_kontakt();
  eviduj_kontakt(4, 6);
  tick += 10;
  eviduj_kontakt(4, 6);
  tick += 150;
  eviduj_kontakt(4, 6);
  EXPECT_EQ(intensity[4][6], 4);
}

TEST_F(Contact, ContactTimeQueries) {
  EXPECT_EQ(ContactTime(1, 2), kNoContact);
  EXPECT_EQ(SideContactTime(1), kNoContact);  // a side that never fought
  eviduj_kontakt(2, 1);
  tick += 37;
  EXPECT_EQ(ContactTime(1, 2), 37);
  EXPECT_EQ(ContactTime(2, 1), 37);
  eviduj_kontakt(1, 7);
  tick += 3;
  EXPECT_EQ(SideContactTime(1), 3);
  EXPECT_EQ(SideContactTime(2), 40);
  EXPECT_EQ(SideContactTime(7), 3);
  // Sides outside 0..8.
  EXPECT_EQ(ContactTime(-1, 2), kNoContact);
  EXPECT_EQ(ContactTime(1, 9), kNoContact);
  EXPECT_FALSE(InBattle(1, 9));
  EXPECT_FALSE(InBattle(-3, 1));
  EXPECT_EQ(SideContactTime(9), kNoContact);
  eviduj_kontakt(9, 1);  // ignored
  eviduj_kontakt(1, -1);
  EXPECT_EQ(ContactTime(1, 2), 40);
  // Only sides up to nsides are asked.
  world::nsides = 3;
  EXPECT_EQ(SideContactTime(1), 40);
  world::nsides = -1;
  EXPECT_EQ(SideContactTime(1), kNoContact);
}

TEST_F(Contact, ContactInTickZeroCountsAsNone) {
  tick = 0;
  eviduj_kontakt(0, 3);
  tick = 50;
  EXPECT_EQ(ContactTime(0, 3), kNoContact);
  // The next contact still counts as the pair's first.
  eviduj_kontakt(0, 3);
  EXPECT_EQ(contact_events().size(), 2u);
  EXPECT_EQ(intensity[0][3], 2);
  EXPECT_EQ(ContactTime(0, 3), 0);
}

TEST_F(Contact, BattleDecaysAndEndsWithin200TicksOfLastShot) {
  // Both sides fire rapidly until both intensities are 10.
  for (int n = 0; n < 5; ++n) {
    eviduj_kontakt(1, 2);
    eviduj_kontakt(2, 1);
    ++tick;
  }
  --tick;
  const std::int32_t last = tick;
  ASSERT_EQ(intensity[1][2], 10);
  ASSERT_EQ(intensity[2][1], 10);
  ASSERT_TRUE(InBattle(1, 2));
  struct Mark {
    std::int32_t after, expect;
  };
  // 1 step at 10, 5 at 50..54, 5 at 100..104, then one per tick from 150.
  // The battle ends when the product falls to 1; nothing decays after.
  const Mark marks[] = {{9, 10}, {10, 9}, {49, 9}, {52, 6}, {54, 4}, {99, 4}, {100, 3}, {101, 2}, {102, 1}, {300, 1}};
  for (const Mark& m : marks) {
    run_until(last + m.after);
    EXPECT_EQ(intensity[1][2], m.expect) << "after " << m.after;
    EXPECT_EQ(intensity[2][1], m.expect) << "after " << m.after;
    EXPECT_EQ(InBattle(1, 2), m.after < 102) << "after " << m.after;
  }

  // Unequal intensities: the battle holds until the weaker reaches 0.
  init_kontakt();
  tick = 5000;
  for (int n = 0; n < 5; ++n) eviduj_kontakt(3, 4);  // 3 -> 4: 10
  for (int n = 0; n < 3; ++n) eviduj_kontakt(4, 3);  // 4 -> 3: 6
  ASSERT_TRUE(InBattle(3, 4));
  const std::int32_t start = tick;
  run_until(start + 53);
  EXPECT_EQ(intensity[3][4], 5);
  EXPECT_EQ(intensity[4][3], 1);
  EXPECT_TRUE(InBattle(3, 4));  // 5 * 1 is still more than 1
  run_until(start + 54);
  EXPECT_EQ(intensity[4][3], 0);
  EXPECT_FALSE(InBattle(3, 4));
  run_until(start + 300);
  EXPECT_EQ(intensity[3][4], 4);

  // The decay ticks after a contact number 62 in all (set by hand: play
  // itself never keeps a battle past 104 ticks).
  init_kontakt();
  contact[0][6] = tick;
  intensity[0][6] = intensity[6][0] = 70;
  battle[0][6] = true;
  const std::int32_t mark = tick;
  run_until(mark + 149);
  EXPECT_EQ(intensity[0][6], 70 - 11);
  run_until(mark + 400);
  EXPECT_EQ(intensity[0][6], 70 - 62);
  EXPECT_EQ(intensity[6][0], 70 - 62);
  EXPECT_TRUE(InBattle(0, 6));

  // Pairs above nsides are not decayed.
  init_kontakt();
  world::nsides = 2;
  for (int n = 0; n < 5; ++n) {
    eviduj_kontakt(3, 4);
    eviduj_kontakt(4, 3);
  }
  const std::int32_t at = tick;
  run_until(at + 250);
  EXPECT_TRUE(InBattle(3, 4));
}

TEST_F(Contact, ModuleStartClearsTheTables) {
  eviduj_kontakt(1, 2);
  ucontact_start();
  EXPECT_EQ(ContactTime(1, 2), kNoContact);
}

}  // namespace
