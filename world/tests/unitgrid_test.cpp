#include "world/u_unitgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"

namespace {

using namespace world;
using zarn_testing::TestWorld;

class UnitGrid : public ::testing::Test {
 protected:
  void TearDown() override {
    unitgrid_release();
    unitgrid_enable(true);
  }

  // A unit in table slot n at (x, y), on no hex.
  TKQHuman* at(std::int32_t n, std::int32_t x, std::int32_t y) {
    TKQHuman* h = w_.numbered<TKQHuman>(n, 1);
    h->xs = x;
    h->ys = y;
    return h;
  }
  static std::vector<std::int32_t> near(std::int32_t x, std::int32_t y, std::int32_t r) {
    std::vector<std::int32_t> out;
    unitgrid_near(x, y, r, out);
    return out;
  }
  static bool offers(const std::vector<std::int32_t>& v, std::int32_t n) {
    return std::find(v.begin(), v.end(), n) != v.end();
  }

  TestWorld w_{TestWorld::Setup{.width = 0, .movement = false, .running = false}};
};

TEST_F(UnitGrid, OffersTheUnitsWithinTheDistanceInNumberOrderOnce) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::int32_t> xd(-20, kHexRowWidth + 20), yd(-20, kHexRows + 20);
  constexpr std::int32_t kUnits = 3000;
  for (std::int32_t n = 1; n <= kUnits; ++n) at(n, xd(rng), yd(rng));
  w_.vacate(17);  // a free number in between
  unitgrid_build();
  ASSERT_TRUE(unitgrid_current());
  std::uniform_int_distribution<std::int32_t> rd(0, 60);
  for (int q = 0; q < 300; ++q) {
    const std::int32_t x = xd(rng), y = yd(rng), r = rd(rng);
    const std::vector<std::int32_t> got = near(x, y, r);
    ASSERT_TRUE(std::is_sorted(got.begin(), got.end()));
    ASSERT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "a number twice";
    EXPECT_FALSE(offers(got, 17));
    std::vector<std::int32_t> within;
    for (std::int32_t n = 1; n <= kUnits; ++n) {
      const TKQUnit* u = jednotky[n];
      if (u != nullptr && vzdalenost(x, y, u->xs, u->ys) <= r) within.push_back(n);
    }
    // Nothing was noted: exactly the units within the distance.
    ASSERT_EQ(got, within) << x << "," << y << " within " << r;
  }
}

// The filter's rule for one unit, by what it is now.
bool wanted(const UnitGridFilter& f, std::int32_t x, std::int32_t y, const TKQUnit& u) {
  const std::int32_t d = vzdalenost(x, y, u.xs, u.ys);
  return d <= f.any ||
         (d <= f.sided && ((unitgrid_side_bit(u.strana) & f.sides) != 0 || (f.rated && unitgrid_rated(u)))) ||
         (d <= f.acting && u.activity == f.activity);
}

TEST_F(UnitGrid, AFilterOffersTheUnitsOfItsSidesRatingsAndActivitiesAsTheyAreNow) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::int32_t> xd(-20, kHexRowWidth + 20), yd(-20, kHexRows + 20), sd(0, 8);
  std::uniform_int_distribution<std::int32_t> rd(-1, 40), pick(1, 2000), ad(0, 3);
  // Activities 0..2 and that of a unit under construction, which the grid
  // keeps a list of.
  auto activity = [&](std::mt19937& g) {
    const std::int32_t a = ad(g);
    return a == 3 ? act_build : a;
  };
  constexpr std::int32_t kUnits = 2000;
  for (std::int32_t n = 1; n <= kUnits; ++n) {
    TKQHuman* h = at(n, xd(rng), yd(rng));
    h->strana = std::uint8_t(sd(rng));
    if (n % 7 == 0) h->Nevhodnost_cile[sd(rng)] = 3;
    h->activity = activity(rng);
  }
  auto random_filter = [&] {
    UnitGridFilter f{.any = rd(rng),
                     .sided = rd(rng),
                     .sides = std::uint32_t(rng()) & 0x1ff,
                     .rated = rng() % 2 == 0,
                     .acting = rng() % 2 == 0 ? rd(rng) : -1,
                     .activity = activity(rng)};
    return f;
  };
  auto check = [&](bool exact) {
    for (int q = 0; q < 150; ++q) {
      const std::int32_t x = xd(rng), y = yd(rng);
      const UnitGridFilter f = random_filter();
      std::vector<std::int32_t> got;
      unitgrid_near(x, y, f, got);
      ASSERT_TRUE(std::is_sorted(got.begin(), got.end()));
      ASSERT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "a number twice";
      std::vector<std::int32_t> want;
      for (std::int32_t n = 1; n <= kUnits; ++n)
        if (wanted(f, x, y, *jednotky[n])) want.push_back(n);
      if (exact) {
        ASSERT_EQ(got, want) << x << "," << y << " any " << f.any << " sided " << f.sided << " acting " << f.acting;
      } else {
        ASSERT_TRUE(std::includes(got.begin(), got.end(), want.begin(), want.end()))
            << x << "," << y << " any " << f.any << " sided " << f.sided << " acting " << f.acting;
      }
    }
  };
  unitgrid_build();
  check(true);
  // Activities changed without a note: they are read as they are now.
  for (int k = 0; k < 300; ++k) jednotky[pick(rng)]->activity = activity(rng);
  check(true);
  // Sides and ratings changed and noted, some units moved too: every unit
  // the filter wants now is still offered.
  for (int k = 0; k < 100; ++k) {
    TKQUnit* u = jednotky[pick(rng)];
    switch (k % 3) {
      case 0: u->strana = std::uint8_t(sd(rng)); break;
      case 1: u->Nevhodnost_cile[sd(rng)] = std::int16_t(k % 2 == 0 ? 0 : -1); break;
      default: u->xs = xd(rng), u->ys = yd(rng); break;
    }
    unitgrid_note(*u);
  }
  check(false);
}

TEST_F(UnitGrid, UnitsUnderConstructionAreOfferedWithinTheDistanceAsTheyAreNow) {
  TKQHuman* a = at(1, 100, 100);
  TKQHuman* b = at(2, 103, 100);
  at(3, 200, 200)->activity = act_build;
  TKQHuman* c = at(4, 102, 100);
  a->activity = act_build;
  unitgrid_build();
  auto near_f = [](const UnitGridFilter& f) {
    std::vector<std::int32_t> out;
    unitgrid_near(101, 100, f, out);
    return out;
  };
  const UnitGridFilter f{.acting = 5, .activity = act_build};
  EXPECT_EQ(near_f(f), std::vector<std::int32_t>{1});
  b->activity = act_build;  // since the build, without a note
  EXPECT_EQ(near_f(f), (std::vector<std::int32_t>{1, 2}));
  a->activity = act_none;
  EXPECT_EQ(near_f(f), std::vector<std::int32_t>{2});
  // Under construction before it entered the table, entered after the build.
  jednotky[4] = nullptr;
  c->activity = act_build;
  EXPECT_EQ(near_f(f), std::vector<std::int32_t>{2});
  jednotky[4] = c;
  unitgrid_note(*c);
  EXPECT_EQ(near_f(f), (std::vector<std::int32_t>{2, 4}));
  // The units the rest of the filter wants, merged in number order, each once.
  EXPECT_EQ(near_f({.any = 1, .acting = 5, .activity = act_build}), (std::vector<std::int32_t>{1, 2, 4}));
  EXPECT_EQ(near_f({.acting = 150, .activity = act_build}), (std::vector<std::int32_t>{2, 3, 4}));
  unitgrid_build();
  EXPECT_EQ(near_f(f), (std::vector<std::int32_t>{2, 4}));
}

TEST_F(UnitGrid, AFarUnitIsNotOfferedAndNoDistanceOffersNothing) {
  at(1, 100, 100);
  at(2, 300, 300);
  unitgrid_build();
  EXPECT_EQ(near(100, 100, 5), std::vector<std::int32_t>{1});
  EXPECT_EQ(near(100, 100, -1), std::vector<std::int32_t>{});
  EXPECT_EQ(near(300, 290, 10), std::vector<std::int32_t>{2});
}

TEST_F(UnitGrid, NotedUnitsAreOfferedWhereTheyStandNowUntilTheNextBuild) {
  TKQHuman* a = at(1, 10, 10);
  TKQHuman* b = at(2, 200, 200);
  unitgrid_build();
  a->xs = 300;
  a->ys = 300;
  unitgrid_note(*a);
  EXPECT_EQ(near(300, 300, 2), std::vector<std::int32_t>{1});
  EXPECT_EQ(near(200, 200, 2), std::vector<std::int32_t>{2});
  // Moved within the square of its note, it is still found where it stands.
  a->xs = 301;
  a->ys = 302;
  EXPECT_EQ(near(302, 302, 1), std::vector<std::int32_t>{1});
  EXPECT_EQ(near(299, 299, 1), std::vector<std::int32_t>{});
  // Noted again at a new place, it is found there alone, and offered once.
  a->xs = 202;
  a->ys = 200;
  unitgrid_note(*a);
  EXPECT_EQ(near(200, 200, 2), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(near(300, 300, 2), std::vector<std::int32_t>{});
  unitgrid_note(*a);
  EXPECT_EQ(near(200, 200, 2), (std::vector<std::int32_t>{1, 2}));
  // Many units noted in one square and moved on: the lists stay whole.
  for (std::int32_t k = 0; k < 3; ++k) {
    a->xs = 100 + 10 * k;
    unitgrid_note(*a);
    b->xs = 100 + 10 * k;
    unitgrid_note(*b);
    EXPECT_EQ(near(100 + 10 * k, 200, 0), (std::vector<std::int32_t>{1, 2})) << k;
    EXPECT_EQ(near(90 + 10 * k, 200, 2), std::vector<std::int32_t>{}) << k;
  }
  a->xs = 202;
  unitgrid_note(*a);
  b->xs = 200;
  unitgrid_note(*b);
  // A unit that entered the table after the build.
  TKQHuman* c = at(3, 50, 50);
  unitgrid_note(*c);
  EXPECT_TRUE(offers(near(50, 50, 0), 3));
  EXPECT_FALSE(offers(near(0, 0, 0), 3));
  // A record outside the table, or one whose number names another unit.
  TKQHuman* stray = w_.loose<TKQHuman>(1);
  stray->xs = 50;
  stray->ys = 50;
  unitgrid_note(*stray);
  stray->cislo = 2;
  unitgrid_note(*stray);
  EXPECT_EQ(near(50, 50, 0), std::vector<std::int32_t>{3});
  unitgrid_build();
  EXPECT_EQ(near(200, 200, 2), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(near(50, 50, 0), std::vector<std::int32_t>{3});
}

TEST_F(UnitGrid, ManyNotesBuildTheGridAgainAtTheNextSearch) {
  constexpr std::int32_t kUnits = 400;
  for (std::int32_t n = 1; n <= kUnits; ++n) at(n, 20, 20);
  unitgrid_build();
  for (std::int32_t n = 1; n <= kUnits; ++n) {
    jednotky[n]->xs = 400;
    unitgrid_note(*jednotky[n]);
  }
  // Past a sixteenth of the table the noted list is dropped for a new build:
  // nobody stands at (20, 20) any more.
  EXPECT_EQ(near(20, 20, 3), std::vector<std::int32_t>{});
  EXPECT_EQ(near(400, 20, 0).size(), std::size_t(kUnits));
}

TEST_F(UnitGrid, NotesBeforeTheBuildOrAfterTheReleaseChangeNothing) {
  TKQHuman* a = at(1, 10, 10);
  unitgrid_note(*a);
  EXPECT_FALSE(unitgrid_current());
  unitgrid_build();
  unitgrid_release();
  EXPECT_FALSE(unitgrid_current());
  EXPECT_EQ(near(10, 10, 5), std::vector<std::int32_t>{});
  unitgrid_note(*a);
  unitgrid_build();
  EXPECT_EQ(near(200, 200, 5), std::vector<std::int32_t>{});
}

TEST_F(UnitGrid, SwitchedOffItNeverBecomesCurrent) {
  at(1, 10, 10);
  unitgrid_enable(false);
  unitgrid_build();
  EXPECT_FALSE(unitgrid_current());
  EXPECT_FALSE(unitgrid_enabled());
  unitgrid_enable(true);
  unitgrid_build();
  EXPECT_TRUE(unitgrid_current());
}

TEST_F(UnitGrid, ChangingTheMapReleasesIt) {
  at(1, 10, 10);
  unitgrid_build();
  map_create(20, 10);
  EXPECT_FALSE(unitgrid_current());
  unitgrid_build();
  map_kill(map);
  EXPECT_FALSE(unitgrid_current());
  {
    const UnitGridScope scope;
    EXPECT_TRUE(unitgrid_current());
  }
  EXPECT_FALSE(unitgrid_current());
}

}  // namespace
