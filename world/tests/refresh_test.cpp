#include <gtest/gtest.h>

#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"
#include "world/urefresh.h"

namespace world {
namespace {

TEST(RefreshTest, InsideFlagFollowsRampartKind) {
  init_unit_table();
  loading = false;
  struct Case { std::int32_t kind; std::uint8_t expected; };
  const Case cases[] = {{b_breastwork, 1}, {b_armoury, 2}, {b_barracks, 2}, {b_fort, 2}, {1, 0}};
  for (const Case& c : cases) {
    TKQBuilding building;
    building.druh = static_cast<std::uint8_t>(c.kind);
    TKQHuman human;
    human.placed = true;
    human.jeuvnitr = &building;
    human.jeuvnitrvidet = 7;
    jednotky[1] = &human;
    njednotek = 1;
    update_jeuvnitrvidet();
    EXPECT_EQ(human.jeuvnitrvidet, c.expected) << c.kind;
    loading = true;
    human.jeuvnitrvidet = 7;
    update_jeuvnitrvidet();
    EXPECT_EQ(human.jeuvnitrvidet, 7) << "refreshed while loading";
    loading = false;
    jednotky[1] = nullptr;
    njednotek = 0;
  }
}

}  // namespace
}  // namespace world
