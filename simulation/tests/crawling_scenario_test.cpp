// A crawling person covers his own hex and the one behind him; when he
// falls wounded his body must not come to lie over another person.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace world;
using zarn_testing::Scenario;

constexpr std::int32_t kX = 20, kY = 16;

// The first placed person whose own hex does not point at him, or "".
std::string person_off_his_hex() {
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    const TKQHuman* h = as_human(jednotky[n]);
    if (h == nullptr || !h->placed || h->jeuvnitr != nullptr) continue;
    const TKQUnit* on = unit_at(h->xs, h->ys);
    if (on != h)
      return "person " + std::to_string(n) + " at " + std::to_string(h->xs) + "," + std::to_string(h->ys) +
             ": the hex holds " + (on != nullptr ? std::to_string(on->cislo) : std::string("nobody"));
  }
  return "";
}

class CrawlerFalling : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { game_.reset(); }
  std::optional<Scenario> game_;
};

// A rifleman of nation 2 (who falls backwards) lies down forwards, so the
// hex he left is behind him and a second person stands one hex further
// back.  Wounded, he falls back onto the hex he left; lying there his body
// would cover the second person's hex.
TEST_P(CrawlerFalling, EveryPersonKeepsHisOwnHex) {
  const int f = GetParam();
  const int back = (f + 3) % 6;
  game_.emplace(Scenario::Setup{.width = 40, .height = 32, .seed = 4242, .relief = 0});
  const std::string facing = " facing " + std::to_string(f);
  game_->add("human 1 at " + std::to_string(kX) + "," + std::to_string(kY) + " class 1 nation 2" + facing + "\n" +
             "human 1 at " + std::to_string(kX + dxh[back]) + "," + std::to_string(kY + dyh[back]) +
             " class 1 nation 2" + facing);
  TKQHuman* crawler = as_human(jednotky[1]);
  ASSERT_NE(crawler, nullptr);
  game_->order(5, '>', 'C', {1});
  ASSERT_TRUE(game_->run_until([&] { return crawler->plizi && crawler->activity == 0; }, 100));
  ASSERT_EQ(crawler->xs, kX + dxh[f]);
  ASSERT_EQ(crawler->ys, kY + dyh[f]);
  ASSERT_EQ(crawler->smer, f);
  ASSERT_EQ(person_off_his_hex(), "");

  crawler->health = hranice_umirani - 10;
  for (int t = 0; t < 60; ++t) {
    game_->run(1);
    ASSERT_EQ(person_off_his_hex(), "") << "tick " << t << " after the wound";
  }
  EXPECT_GT(crawler->umira, 0) << "the crawler fell";
  EXPECT_TRUE(crawler->plizi);
  const std::int32_t bx = crawler->xs + dxh[(crawler->smer + 3) % 6];
  const std::int32_t by = crawler->ys + dyh[(crawler->smer + 3) % 6];
  EXPECT_EQ(unit_at(bx, by), crawler) << "his body covers the hex behind him";
}

INSTANTIATE_TEST_SUITE_P(Facings, CrawlerFalling, ::testing::Values(0, 2, 5));

}  // namespace
