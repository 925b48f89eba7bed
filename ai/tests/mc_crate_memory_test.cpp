// The skirmish commander's crate memory, renewed through the crate indexes,
// against the walk of the whole crate list for every remembered crate on
// seeded random scenes: the same seven lists, entry by entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ai/tests/crate_scan.h"
#include "ai/tests/mc_lists.h"
#include "ai/umc.h"
#include "ai/umc_skirmish.h"
#include "simulation/gameengine.h"
#include "testing/scenario.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/u_map.h"
#include "world/upredicates.h"

namespace {

using namespace ai;
using world::TKQUnit;

constexpr std::int32_t kUnr = 7;

TEST(McSkirmishCrateMemory, TheIndexedRenewalKeepsWhatTheFullScanKeeps) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    // Plain modulo on mt19937 gives 0 to n-1 with the same sequence on every standard library; n
    // must be positive. Each call consumes one number, so an added or reordered draw changes the
    // rest of that seed's scene.
    auto draw = [&](std::int32_t n) { return std::int32_t(rng() % std::uint32_t(n)); };
    zarn_testing::Scenario game({.width = 70, .height = 44, .seed = seed, .relief = 0});
    // Crates on every few hexes, amounts 1..5 with a few others.
    std::vector<std::int32_t> keys;
    for (std::int32_t y = 4; y < 40; y += 2)
      for (std::int32_t x = y / 2 + 4; x < y / 2 + 60; x += 2) {
        if (draw(3) != 0) continue;
        // About one crate in eight holds 7 to 14, the others 1 to 5, so 6 never occurs.
        const std::int32_t amount = draw(8) == 0 ? 7 + draw(8) : 1 + draw(5);
        game.add_one("crate at " + std::to_string(x) + "," + std::to_string(y) + " amount " + std::to_string(amount));
        keys.push_back(x + 1024 * y);
      }
    // 18 rows of 28 candidate hexes, each kept one time in three, give about 168 crates; the check
    // stops a seed whose scene came out too sparse.
    ASSERT_GT(keys.size(), 100u);
    const std::int32_t side = 1 + draw(3);
    const std::int32_t fog = world::side_fog[side];
    for (std::int32_t y = 0; y < 44; ++y)
      for (std::int32_t x = 0; x < 100; ++x)
        if (world::valid_hex(x, y)) world::hexes[y][x].jakvidet[std::size_t(fog)] = draw(2);
    for (world::tjednabedna* p = world::seznam_beden; p != nullptr; p = p->next)
      p->obj->kdokolikvidi[fog] = std::uint8_t(draw(3) == 0);
    world::techs[world::tech_MatDet][side].res = draw(2) == 1;
    world::techs[world::tech_MatPred][side].res = draw(3) == 1;

    const std::int32_t id = builtin_McSkirmish(0, nullptr, nullptr);
    TMcSkirmish& r = *mc[std::size_t(id & 255)].ski;
    // The commander was created from null lists, so its side is set by hand to match the side
    // whose fog and techs were prepared above.
    r.side = std::int16_t(side);
    // Remembered hexes: crates' (amount right or wrong), empty ones, a few
    // twice, and one list filled up.
    for (std::int32_t l = 1; l <= kUnr; ++l) {
      // Seed 1 fills list 2, seed 7 wraps to list 1; that list gets 200 attempts and the others 0
      // to 59.
      const std::int32_t n = l == 1 + std::int32_t(seed % 7) ? 200 : draw(60);
      for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t key = draw(4) != 0 ? keys[std::size_t(draw(std::int32_t(keys.size())))]
                                              : (5 + draw(50)) + 1024 * (4 + draw(36));
        if (draw(20) == 0) additem(r.crates[l], key);
        else incl_sezn(key, r.crates[l]);
      }
    }
    // The copy is taken before either renewal, so the full scan and the indexed path start from
    // identical lists.
    CrateLists expected = r.crates;
    full_scan_crates(side, expected);
    auto run = std::make_unique<SkirmishRun>();
    run->slot = id & 255;
    run->r = &r;
    ActualizeCrates(*run);
    for (std::int32_t l = 1; l <= kUnr; ++l) {
      // Lengths must agree before entries are compared, which run from 1 to n; equal contents in
      // another order also fail.
      ASSERT_EQ(r.crates[l].n, expected[l].n) << "seed " << seed << " list " << l;
      for (std::int32_t i = 1; i <= r.crates[l].n; ++i)
        ASSERT_EQ(r.crates[l].items[i], expected[l].items[i]) << "seed " << seed << " list " << l << " entry " << i;
    }
    destroy_mcs();
    init_mc();
  }
}

}  // namespace
