// Kept firing-position sweeps against sweeps made afresh, while obstacles
// come and go through the routines of the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ai/umikrosearch.h"
#include "ai/umikrosearch_goals1.h"
#include "ai/umikrosearch_internal.h"
#include "simulation/uwounds_special.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_env.h"
#include "world/umikroactions_place.h"
#include "world/usight.h"

namespace {

using namespace world;

using Placed = std::vector<std::tuple<std::int32_t, std::int32_t, bool>>;

// Compares firing-position sweeps that the search keeps and reuses with sweeps made with keeping
// switched off, on a map whose obstacles change between them. The switch, the search record and
// the obstacle counter are globals shared with other tests. Shooters and targets are mostly bare
// units with coordinates, not placed on the map, so they do not stand in the line of fire
// themselves.
class FiringSweepCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved in the order 1, 4, 5; TearDown restores by running through the same list, so the two
    // lists must stay alike.
    for (int k : {1, 4, 5}) env_saved_.push_back(defenviroments.enviroments[k]);
    buildings_saved_ = std::move(defbuildings.buildings);
    defbuildings.buildings.clear();
    defenviroments.enviroments[1].obstacle = true;   // stays
    defenviroments.enviroments[4].obstacle = true;   // burns to 5, which does not block
    defenviroments.enviroments[4].destroy = true;
    defenviroments.enviroments[5].obstacle = false;
    defenviroments.enviroments[5].count = 1;
    defbuildings.buildings.resize(3);
    defbuildings.buildings[1].obstacle = true;
    defbuildings.buildings[2].obstacle = false;
    defbuildings.buildings[2].kind = 40;  // gives cover
    simulation::usight_start();
    // Heights of 0 to 6 from a fixed seed give uneven lines of fire that are the same in each run.
    std::mt19937 rng(3);
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].vyska2 = std::uint8_t(rng() % 7);
  }
  void TearDown() override {
    // A switch left off would silently turn the tests that follow into comparisons of fresh sweeps
    // with fresh sweeps.
    ai::detail::firing_sweep_cache_enable(true);
    // Buildings and objects leave the map while the fixture still owns them; the vectors free them
    // after TearDown, and the hexes would then point at freed memory.
    for (TKQBuilding* b : placed_buildings_) simulation::remove_unit(b, 0);
    for (tprekazka* o : placed_objects_) simulation::remove_env_from_map(o);
    int i = 0;
    for (int k : {1, 4, 5}) defenviroments.enviroments[k] = env_saved_[std::size_t(i++)];
    defbuildings.buildings = std::move(buildings_saved_);
  }

  TKQHuman* person(std::int32_t x, std::int32_t y) {
    auto u = std::make_unique<TKQHuman>();
    u->xs = x;
    u->ys = y;
    u->velikost = 1;
    u->strana = 1;
    // The raw pointer is taken before the move, which leaves u empty. The vector owns the unit
    // until the test ends, also after it has been removed from the map.
    TKQHuman* raw = u.get();
    units_.push_back(std::move(u));
    return raw;
  }
  TKQBuilding* building(std::int32_t x, std::int32_t y, int druh) {
    auto b = std::make_unique<TKQBuilding>();
    b->xs = x;
    b->ys = y;
    b->velikost = 0;
    b->druh = std::uint8_t(druh);
    b->strana = 2;
    b->dohled = -1;
    b->tvar = &building_shape_;
    TKQBuilding* raw = b.get();
    units_.push_back(std::move(b));
    return raw;
  }
  tprekazka* object(std::int32_t x, std::int32_t y, int sada) {
    auto o = std::make_unique<tprekazka>();
    o->xs = x;
    o->ys = y;
    o->velikost = 1;
    o->sada = std::uint8_t(sada);
    o->cislo_v_sade = 1;
    objects_.push_back(std::move(o));
    return objects_.back().get();
  }
  // Hexes are recorded in the order the sweep reports them, with the flag for the last hex, so two
  // sweeps are equal only if hexes, order and flags agree.
  static Placed sweep(TKQUnit& shooter, std::int32_t x, std::int32_t y, const TKQUnit* target) {
    Placed p;
    ai::detail::firing_sweep(shooter, x, y, target,
                             [&](std::int32_t hx, std::int32_t hy, bool last) { p.emplace_back(hx, hy, last); });
    return p;
  }

  zarn_testing::TestWorld world_{{.width = 50, .height = 40, .seed = 9, .running = false}};
  std::vector<tdefenviroment> env_saved_;
  std::vector<tdefbuilding> buildings_saved_;
  std::vector<std::unique_ptr<TKQUnit>> units_;
  std::vector<std::unique_ptr<tprekazka>> objects_;
  std::vector<tprekazka*> placed_objects_;
  std::vector<TKQBuilding*> placed_buildings_;
  // A building covers its own hex and those to the right and below; free_hex in the first test
  // checks these same three.
  thexshape building_shape_{3, {{0, 0}, {1, 0}, {0, 1}}};
};

// Of the 20 values rolled, 4 change an obstacle and 16 compare sweeps, so 600 rounds give about
// 480 comparisons with changes scattered between them. A kept sweep that misses a change differs
// from the fresh one made right after it.
TEST_F(FiringSweepCache, KeptSweepsGiveTheHexesOfFreshOnesWhileObstaclesChange) {
  std::mt19937 rng(17);
  auto roll = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
  auto free_hex = [&](std::int32_t& x, std::int32_t& y) {
    // Gives up after 100 tries, and the round then changes nothing. The margin of 3 keeps the
    // neighbours that a building covers on the map.
    for (int attempt = 0; attempt < 100; ++attempt) {
      y = roll(3, 36);
      x = roll(map->hminx[y] + 3, map->hmaxx[y] - 3);
      bool clear = true;
      for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}})
        clear = clear && hexes[y + dy][x + dx].jedn == nullptr && hexes[y + dy][x + dx].prek == nullptr;
      if (clear) return true;
    }
    return false;
  };
  // Shooters of direct and indirect fire and of several reaches, and a few
  // target hexes that come back again and again.
  std::vector<TKQHuman*> shooters;
  // The reaches come out as 0 to 4, 0 to 6, 1 to 8 and 1 to 10, with direct fire for the first and
  // third shooter and indirect fire for the others.
  for (int k = 0; k < 4; ++k) {
    TKQHuman* s = person(0, 0);
    s->typ_utoku = k % 2 == 0 ? 1 : 4;
    s->min_dosah_utoku = std::uint8_t(k / 2);
    s->max_dosah_utoku = std::uint8_t(4 + 2 * k);
    shooters.push_back(s);
  }
  // Four shooters, four spots and three kinds of target make 48 different sweeps, so in some 480
  // comparisons each comes back about ten times and reuse gets a real chance.
  const std::vector<std::pair<std::int32_t, std::int32_t>> spots = {{20, 10}, {30, 20}, {25, 30}, {40, 15}};
  TKQHuman* soldier = person(0, 0);
  TKQBuilding* fort = building(0, 0, 1);
  std::int32_t sweeps = 0, differences = 0;
  for (int round = 0; round < 600; ++round) {
    std::int32_t x = 0, y = 0;
    switch (roll(0, 19)) {
      case 0:
        if (free_hex(x, y)) {
          tprekazka* o = object(x, y, roll(0, 1) == 0 ? 1 : 4);
          simulation::place_env_to_map(o);
          placed_objects_.push_back(o);
        }
        break;
      case 1:
        if (!placed_objects_.empty()) {
          const std::size_t i = std::size_t(roll(0, int(placed_objects_.size()) - 1));
          if (roll(0, 1) == 0) {
            // A burned object stays in the list, as it is still on the map with another kind. A
            // removed one is erased from the list, or TearDown would remove it a second time.
            simulation::BurnEnvironment(placed_objects_[i]->xs, placed_objects_[i]->ys);
          } else {
            simulation::remove_env_from_map(placed_objects_[i]);
            placed_objects_.erase(placed_objects_.begin() + std::ptrdiff_t(i));
          }
        }
        break;
      case 2:
        if (free_hex(x, y)) {
          TKQBuilding* b = building(x, y, roll(1, 2));
          simulation::place_unit(b, 0);
          placed_buildings_.push_back(b);
        }
        break;
      case 3:
        if (!placed_buildings_.empty()) {
          const std::size_t i = std::size_t(roll(0, int(placed_buildings_.size()) - 1));
          simulation::remove_unit(placed_buildings_[i], 0);
          placed_buildings_.erase(placed_buildings_.begin() + std::ptrdiff_t(i));
        }
        break;
      default: {
        TKQHuman& shooter = *shooters[std::size_t(roll(0, 3))];
        const auto [tx, ty] = spots[std::size_t(roll(0, int(spots.size()) - 1))];
        const int t = roll(0, 2);
        const TKQUnit* target = t == 0 ? nullptr : t == 1 ? static_cast<TKQUnit*>(soldier) : fort;
        // The kept sweep is asked for before the switch is touched, and nothing on the map changes
        // between the two, so a difference can come only from the keeping.
        const Placed kept = sweep(shooter, tx, ty, target);
        ai::detail::firing_sweep_cache_enable(false);
        const Placed fresh = sweep(shooter, tx, ty, target);
        ai::detail::firing_sweep_cache_enable(true);
        ++sweeps;
        if (kept != fresh) {
          ++differences;
          ADD_FAILURE() << "round " << round << " at " << tx << "," << ty << " shooter reach "
                        << int(shooter.max_dosah_utoku);
        }
      }
    }
  }
  // These counts guard against an empty success: enough sweeps were compared, some were really
  // kept, and obstacles were left standing at the end.
  EXPECT_GT(sweeps, 400);
  EXPECT_EQ(differences, 0);
  EXPECT_GT(ai::detail::firing_sweeps_kept(), 0u);
  EXPECT_GT(placed_objects_.size() + placed_buildings_.size(), 5u);
}

// Each kind of field a line of fire reads, written directly on the hexes
// round the target: the kept sweep is made afresh and follows the change.
// Writes that change nothing a line of fire reads keep it.
TEST_F(FiringSweepCache, DirectWritesOfObstacleFieldsRenewKeptSweeps) {
  constexpr std::int32_t tx = 25, ty = 20;
  TKQHuman& shooter = *person(0, 0);
  shooter.typ_utoku = 1;  // direct fire
  shooter.max_dosah_utoku = 7;
  tprekazka* boulder = object(0, 0, 1);  // blocks
  tprekazka* ash = object(0, 0, 5);      // does not
  TKQBuilding* fort = building(0, 0, 1);
  TKQHuman* passer = person(0, 0);
  // The hexes one step from the target, where every line of fire passes.
  std::vector<thex*> ring;
  // Changing the whole ring touches the lines in all six directions, so the sweep is sure to look
  // different afterwards.
  for_each_ring_hex(tx, ty, 1, [&](int, std::int32_t, std::int32_t x, std::int32_t y) { ring.push_back(&hexes[y][x]); });
  struct Case {
    std::string field;
    std::function<void()> change, undo;
    bool renews;
  };
  const std::uint8_t ground = hexes[ty][tx].vyska2;
  const std::vector<Case> cases = {
      {"height", [&] { for (thex* h : ring) h->vyska2 = std::uint8_t(ground + 30); },
       [&] { for (thex* h : ring) h->vyska2 = ground; }, true},
      {"water level", [] { hexes[ty][tx].hladina = 60; }, [] { hexes[ty][tx].hladina = 0; }, true},
      {"object on the hex", [&] { for (thex* h : ring) h->prek = boulder; },
       [&] { for (thex* h : ring) h->prek = nullptr; }, true},
      {"object's kind", [&] { for (thex* h : ring) h->prek = ash; ash->sada = 1; },
       [&] { ash->sada = 5; for (thex* h : ring) h->prek = nullptr; }, true},
      {"building on the hex", [&] { for (thex* h : ring) h->jedn = fort; },
       [&] { for (thex* h : ring) h->jedn = nullptr; }, true},
      {"a person passing", [&] { ring[0]->jedn = passer; }, [&] { ring[0]->jedn = nullptr; }, false},
      {"the same height again", [&] { ring[0]->vyska2 = ring[0]->vyska2.get(); }, [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const Placed before = sweep(shooter, tx, ty, nullptr);
    ASSERT_FALSE(before.empty());
    const std::uint64_t epoch = hex_obstacles_epoch;
    c.change();
    EXPECT_EQ(hex_obstacles_epoch != epoch, c.renews);
    const Placed kept = sweep(shooter, tx, ty, nullptr);
    ai::detail::firing_sweep_cache_enable(false);
    const Placed fresh = sweep(shooter, tx, ty, nullptr);
    ai::detail::firing_sweep_cache_enable(true);
    EXPECT_EQ(kept, fresh);
    if (c.renews) { EXPECT_NE(kept, before); }  // a stale sweep would show
    c.undo();
    ai::detail::firing_sweep_cache_enable(false);
    // Taken afresh first and then compared with the kept one, so the way back is tested like the
    // change itself.
    const Placed restored = sweep(shooter, tx, ty, nullptr);
    ai::detail::firing_sweep_cache_enable(true);
    EXPECT_EQ(sweep(shooter, tx, ty, nullptr), restored);
    EXPECT_EQ(restored, before);
  }
}

// The goal marks of a ranged attack laid from a kept sweep's cell blocks
// equal those laid hex by hex from a fresh sweep, over marks already on the
// grid, for values whose last-hex mark saturates, is clamped or is negative.
TEST_F(FiringSweepCache, KeptSweepMarksEqualFreshOnesForEveryValue) {
  std::mt19937 rng(23);
  TKQHuman* target = person(24, 20);
  struct Shooter {
    std::uint8_t kind, min, max;
  };
  const std::vector<Shooter> shooters = {{1, 0, 6}, {1, 2, 9}, {4, 0, 5}, {4, 3, 11}};
  const std::vector<std::int32_t> values = {-300, -4, -1, 0, 3, 120, 248, 249, 250, 253, 254, 255, 400};
  // The square reaches 14 hexes to each side of the target, past the longest reach of 11, and the
  // reading adds 2 more, so marks laid too far out show as well.
  const std::int32_t x0 = 24 - 14, x1 = 24 + 14, y0 = 20 - 14, y1 = 20 + 14;
  auto marks = [&](bool kept, const Shooter& sh, std::int32_t value, std::uint32_t fill) {
    TKQHuman& u = *person(0, 0);
    u.typ_utoku = sh.kind;
    u.min_dosah_utoku = sh.min;
    u.max_dosah_utoku = sh.max;
    ai::clrsearch1(ai::search);
    ai::search.ensure_allocated();
    // The same fill gives the same older marks in each of the three runs. About a third of the
    // hexes get one, of 0 to 255, so both lowering a mark and leaving a lower one alone occur.
    std::mt19937 marks_rng(fill);
    for (std::int32_t x = x0; x <= x1; ++x)
      for (std::int32_t y = y0; y <= y1; ++y)
        if (marks_rng() % 3 == 0) ai::search.set_goal1(x, y, std::uint8_t(marks_rng() % 256));
    ai::detail::firing_sweep_cache_enable(kept);
    // The coordinates are passed as 0, 0 because the target's own position counts when a target is
    // given.
    ai::priprav_cil_att1(ai::search, u, 0, 0, value, target);
    ai::detail::firing_sweep_cache_enable(true);
    std::vector<std::uint8_t> out;
    for (std::int32_t x = x0 - 2; x <= x1 + 2; ++x)
      for (std::int32_t y = y0 - 2; y <= y1 + 2; ++y) out.push_back(ai::search.goal1(x, y));
    return out;
  };
  for (const Shooter& sh : shooters)
    for (std::int32_t value : values) {
      const std::uint32_t fill = std::uint32_t(rng());
      const auto fresh = marks(false, sh, value, fill);
      EXPECT_EQ(marks(true, sh, value, fill), fresh)
          << "kind " << int(sh.kind) << " reach " << int(sh.min) << ".." << int(sh.max) << " value " << value;
      EXPECT_EQ(marks(true, sh, value, fill), fresh) << "kept again, value " << value;
    }
  ai::clrsearch1(ai::search);
}

// The firing goals of a job search (one searcher, many targets, sweeps found
// by target number) equal priprav_cil_att1 without kept sweeps, while the
// targets move, their numbers pass to other units and obstacles come and go.
TEST_F(FiringSweepCache, FiringGoalsOfASearchEqualFreshOnesAsTargetsMove) {
  std::mt19937 rng(31);
  auto roll = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
  struct Shooter {
    std::uint8_t kind, min, max;
  };
  const std::vector<Shooter> kinds = {{1, 0, 6}, {1, 2, 9}, {4, 0, 5}, {1, 0, 1}};
  std::vector<TKQHuman*> shooters;
  for (const Shooter& sh : kinds) {
    TKQHuman* u = person(25, 20);
    u->typ_utoku = sh.kind;
    u->min_dosah_utoku = sh.min;
    u->max_dosah_utoku = sh.max;
    shooters.push_back(u);
  }
  std::vector<TKQHuman*> targets;
  for (int k = 0; k < 12; ++k) {
    TKQHuman* t = person(roll(12, 38), roll(8, 32));
    // Twelve targets share eight numbers: the first and the ninth both have number 1. The fort's 9
    // belongs to it alone.
    t->cislo = std::int16_t(1 + k % 8);  // numbers shared: a number passes to another unit
    targets.push_back(t);
  }
  TKQBuilding* fort = building(30, 12, 1);
  fort->cislo = 9;
  auto marks = [&](TKQHuman& shooter, const std::vector<const TKQUnit*>& aims, const std::vector<std::int32_t>& values,
                   bool by_search) {
    ai::clrsearch1(ai::search);
    if (by_search) {
      // One helper serves all targets of the search, as in a job search, and is built anew for the
      // next one, so what lives on between searches is the kept sweeps and not the helper.
      ai::tfiringgoals goals(shooter);
      for (std::size_t i = 0; i < aims.size(); ++i) goals.mark(ai::search, values[i], aims[i]);
    } else {
      ai::detail::firing_sweep_cache_enable(false);
      for (std::size_t i = 0; i < aims.size(); ++i) ai::priprav_cil_att1(ai::search, shooter, 0, 0, values[i], aims[i]);
      ai::detail::firing_sweep_cache_enable(true);
    }
    std::vector<std::uint8_t> out;
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) out.push_back(ai::search.goal1(x, y));
    return out;
  };
  std::int32_t compared = 0;
  for (int round = 0; round < 150; ++round) {
    switch (roll(0, 5)) {
      // Only the coordinates change. The targets are not on the map, so no obstacle write
      // announces the move, and the position has to be checked when a sweep is looked up.
      case 0: {
        TKQHuman& t = *targets[std::size_t(roll(0, int(targets.size()) - 1))];
        t.xs = roll(12, 38);
        t.ys = roll(8, 32);
        break;
      }
      case 1: {
        const std::int32_t x = roll(12, 38), y = roll(8, 32);
        if (hexes[y][x].prek == nullptr && hexes[y][x].jedn == nullptr) {
          tprekazka* o = object(x, y, 1);
          simulation::place_env_to_map(o);
          placed_objects_.push_back(o);
        }
        break;
      }
      default: {
        TKQHuman& shooter = *shooters[std::size_t(roll(0, int(shooters.size()) - 1))];
        std::vector<const TKQUnit*> aims;
        std::vector<std::int32_t> values;
        // One to eight targets, possibly the same one twice with different values, lay overlapping
        // marks on one grid.
        for (int k = roll(1, 8); k > 0; --k) {
          aims.push_back(roll(0, 9) == 0 ? static_cast<const TKQUnit*>(fort)
                                         : targets[std::size_t(roll(0, int(targets.size()) - 1))]);
          values.push_back(roll(0, 60));
        }
        const auto fresh = marks(shooter, aims, values, false);
        EXPECT_EQ(marks(shooter, aims, values, true), fresh) << "round " << round;
        ++compared;
      }
    }
  }
  // Four of the six rolled values compare, about 100 of the 150 rounds, so 60 leaves room for
  // chance.
  EXPECT_GT(compared, 60);
  ai::clrsearch1(ai::search);
}

}  // namespace
