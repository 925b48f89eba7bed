// Boarding, leaving and capturing vehicles; lying down and falling.
#include "simulation/uboarding.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "script/velm_events.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uexp.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/umikroactions_place.h"

namespace {

using namespace world;
using namespace simulation;

// Walking costs of the test map: 25 unless listed, -1 on a unit.
std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> g_cost;

std::int32_t test_cost(TKQUnit*, std::int32_t x, std::int32_t y, int) {
  // The bounds check has to come first, because hexes is indexed with the same pair right after
  // it. Off the map counts as impassable, 0, and not as occupied, -1.
  if (invalid_hex(x, y)) return 0;
  // A unit outranks a listed cost: a hex with an entry in g_cost still gives -1 while somebody
  // stands on it.
  if (hexes[y][x].jedn != nullptr) return -1;
  auto it = g_cost.find({x, y});
  return it == g_cost.end() ? 25 : it->second;
}

// Fixture for the code that moves people into and out of vehicles. It swaps the global walking
// cost function for test_cost, so which hexes are open depends only on g_cost and on where units
// stand. The helpers build units and task lists and read the lists back for comparison.
class Boarding : public ::testing::Test {
 protected:
  void SetUp() override {
    movement_costs.zkus_jet1 = &test_cost;
    // g_cost is a global and outlives the fixture, so entries of an earlier test would otherwise
    // close hexes here.
    g_cost.clear();
    defhumans.classes[1].class_type = 1;
    // Each side gets one debriefing item, since the capture test reads the events from back(),
    // which needs a non-empty list.
    for (auto& side : Debriefing) side.assign(1, TDebriefingItem{});
    ActiveUnit = nullptr;
    ktery_hrac = 1;
  }
  void TearDown() override { FreeDebriefing(); }

  // A numbered unit without sight, placed at (x, y).
  template <class U>
  U* unit(std::int32_t side, std::int32_t x, std::int32_t y, std::uint8_t facing = 0) {
    U* u = world_.unit<U>(std::uint8_t(side));
    u->dohled = -1;
    zarn_testing::TestWorld::place(u, x, y, facing);
    return u;
  }
  TKQHuman* man(std::int32_t side, std::int32_t x, std::int32_t y, std::uint8_t facing = 0) {
    TKQHuman* h = unit<TKQHuman>(side, x, y, facing);
    // These ones match the indices used elsewhere in the tests: defhumans.classes[1], and
    // fall_dirs[1][1] in the falling tests.
    h->povolani = 1;
    h->narod = 1;
    h->pohlavi = 1;
    return h;
  }
  TKQVehicle* car(std::int32_t side, std::int32_t x, std::int32_t y, std::uint8_t facing = 0) {
    TKQVehicle* v = unit<TKQVehicle>(side, x, y, facing);
    v->controler = controler_human;
    return v;
  }
  // Appends tasks behind those the unit already has, in the order given. The first pair becomes
  // the current task only if the list was empty.
  static void tasks(TKQUnit* u, std::vector<std::pair<char, TKQUnit*>> list) {
    // A pointer to the link, not to the task, lets an empty list and the tail of a longer one be
    // handled alike. The walk and list_of both rely on the last dalsi being null.
    tukol** link = &u->ukol;
    while (*link) link = &(*link)->dalsi;
    for (auto [k, target] : list) {
      *link = new_task();
      (*link)->druh = k;
      (*link)->cilobj = target;
      link = &(*link)->dalsi;
    }
  }
  // Copies the queue into kind and target pairs, so that one comparison checks the tasks, their
  // order, their targets and the length.
  static std::vector<std::pair<char, TKQUnit*>> list_of(const TKQUnit* u) {
    std::vector<std::pair<char, TKQUnit*>> r;
    for (const tukol* t = u->ukol; t; t = t->dalsi) r.push_back({t->druh, t->cilobj});
    return r;
  }

  zarn_testing::TestWorld world_{{.width = 30, .height = 24, .seed = 7, .movement = false, .running = false}};
  // The script events raised, each its number and values.
  zarn_testing::RecordingEvents events_;
  // A reference into events_, so it must be declared after it. It shows the current contents, also
  // after events_.clear().
  const std::vector<std::vector<std::int32_t>>& raised = events_.raised;
};

// ---- Exit hex -----------------------------------------------------------------------------

TEST_F(Boarding, ExitHexIsTheLowestScoreBelow250) {
  // The vehicle stands at (10, 10); the six candidates by absolute direction k
  // are (10,10) + d(k) + d(k-1).
  auto cand = [](int k) {
    // k - 1 wrapped into 0..5: for k = 0 it is 5. Two adjacent steps added together give a hex two
    // away from the vehicle, not a neighbour.
    const int k2 = (k + 5) % 6;
    return std::pair<std::int32_t, std::int32_t>{10 + dxh[k] + dxh[k2], 10 + dyh[k] + dyh[k2]};
  };
  // How the scores work out: with facing 0, direction 5 is a side, so its 50 halves to 25 and ties
  // with direction 1, which keeps the win as the earlier one. Direction 0 loses with 247 although
  // direction 3 wins with 249, so direction 0 carries a penalty of at least 3.
  struct Case {
    const char* what;
    int facing;
    std::map<int, int> cost;  // by absolute direction; unlisted: 0 (impassable)
    int want;                 // winning direction, -1 none
  } cases[] = {
      {"all open: the sides are halved", 0, {{0, 25}, {1, 25}, {2, 25}, {3, 25}, {4, 25}, {5, 25}}, 2},
      {"0 and 3 alike: 3 has no penalty", 0, {{0, 25}, {3, 25}}, 3},
      {"sides follow the facing", 1, {{0, 25}, {2, 25}}, 0},
      {"a tie keeps the earlier", 0, {{1, 25}, {5, 50}}, 1},
      {"250 never wins", 0, {{0, 247}}, -1},
      {"249 wins", 0, {{3, 249}}, 3},
      {"occupied everywhere", 0, {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}}, -1},
  };
  for (const Case& c : cases) {
    g_cost.clear();
    // All six candidates get an explicit entry, otherwise test_cost would open the unlisted ones
    // with its default of 25.
    for (int k = 0; k < 6; ++k) g_cost[cand(k)] = c.cost.count(k) ? c.cost.at(k) : 0;
    // The vehicle is a local that is never placed on the map; only its position and facing are set
    // for the search.
    TKQVehicle v;
    v.xs = 10;
    v.ys = 10;
    v.smer = std::uint8_t(c.facing);
    // Start values that no candidate can equal, so a failed search that still wrote its outputs
    // would show.
    std::int32_t x = -5, y = -7;
    const bool ok = zkus_vystoupit(v, x, y);
    EXPECT_EQ(ok, c.want >= 0) << c.what;
    if (c.want >= 0)
      EXPECT_EQ(std::make_pair(x, y), cand(c.want)) << c.what;
    else
      EXPECT_EQ(std::make_pair(x, y), std::make_pair(-5, -7)) << c.what << ": untouched";
  }
}

// Here the -1 comes from real units on the six candidate hexes, while g_cost is empty.
TEST_F(Boarding, ExitHexFailsAmongUnits) {
  TKQVehicle* v = car(1, 10, 10);
  for (int k = 0; k < 6; ++k) {
    const int k2 = (k + 5) % 6;
    man(1, 10 + dxh[k] + dxh[k2], 10 + dyh[k] + dyh[k2]);
  }
  std::int32_t x = 0, y = 0;
  EXPECT_FALSE(zkus_vystoupit(*v, x, y));
}

// ---- Boarding and leaving ---------------------------------------------------------------

TEST_F(Boarding, OwnVehicleBoardedAndLeftKeepsItsNumber) {
  TKQHuman* h = man(1, 5, 5);
  TKQVehicle* v = car(1, 6, 5);
  TKQHuman* enemy = man(2, 12, 12);
  // The enemy aims at the man both through AttackTarget and through a task. Both references must
  // move to the vehicle on boarding and back to the man on leaving, as he is off the map in
  // between.
  enemy->AttackTarget = h;
  tasks(enemy, {{'a', h}});
  tasks(h, {{'E', v}, {'m', nullptr}, {'a', enemy}});
  tasks(v, {{'z', nullptr}});
  h->selected = 1;
  ActiveUnit = h;
  const std::int16_t number = v->cislo;

  enter_vehicle(*h, *v);
  EXPECT_EQ(v->cislo, number);
  EXPECT_EQ(jednotky[number], v);
  EXPECT_EQ(h->jeuvnitr, v);
  EXPECT_EQ(v->driver, h);
  EXPECT_EQ(hexes[5][5].jedn, nullptr) << "the driver is off the map";
  EXPECT_EQ(h->ukol, nullptr);
  EXPECT_EQ(list_of(v), (std::vector<std::pair<char, TKQUnit*>>{{'m', nullptr}, {'a', enemy}}))
      << "the boarding task is done, the vehicle's own list replaced";
  EXPECT_EQ(enemy->AttackTarget, v);
  EXPECT_EQ(list_of(enemy).front().second, v);
  EXPECT_EQ(ActiveUnit, v);
  EXPECT_EQ(v->selected, 1);
  EXPECT_EQ(raised, (std::vector<std::vector<std::int32_t>>{{script::SE_EnterVehicle, v->cislo, h->cislo}}))
      << "no capture event";
  EXPECT_TRUE(selekce_zmeneny);

  // The list taken over from the driver is dropped first, so that the new one starts with 'U'.
  // Leaving consumes that 'U' and hands the rest to the man.
  destroy_unit_tasks(v);
  tasks(v, {{'U', nullptr}, {'m', nullptr}, {'x', nullptr}});
  events_.clear();
  leave_vehicle(*h, 7, 6);
  EXPECT_EQ(h->jeuvnitr, nullptr);
  EXPECT_EQ(v->driver, nullptr);
  EXPECT_EQ(std::make_pair(h->xs, h->ys), std::make_pair(7, 6));
  EXPECT_EQ(h->smer, 2);
  EXPECT_EQ(hexes[6][7].jedn, h);
  EXPECT_EQ(enemy->AttackTarget, h);
  EXPECT_EQ(list_of(enemy).front().second, h);
  EXPECT_EQ(list_of(h), (std::vector<std::pair<char, TKQUnit*>>{{'m', nullptr}, {'x', nullptr}}));
  EXPECT_EQ(v->ukol, nullptr);
  EXPECT_EQ(ActiveUnit, h);
  EXPECT_EQ(h->selected, 1);
  EXPECT_EQ(v->selected, 0);
  EXPECT_EQ(raised, (std::vector<std::vector<std::int32_t>>{{script::SE_LeaveVehicle, v->cislo, h->cislo}}));
}

// Once 'U' is consumed, the next task decides. A ',' or 't' aimed at the vehicle goes to the man
// alone, still aimed at the vehicle, and the remaining 'm' stays behind. In the other cases the
// whole list goes with him.
TEST_F(Boarding, LeavingDriverTakesOnlyALeadingServiceOfTheVehicle) {
  struct Case {
    char kind;
    bool at_vehicle;  // the task aims at the vehicle itself
    bool alone;       // the human takes it alone
  } cases[] = {{',', true, true}, {'t', true, true}, {',', false, false}, {'m', true, false}};
  for (const Case& c : cases) {
    TKQHuman* h = man(1, 5, 5);
    TKQVehicle* v = car(1, 6, 5);
    enter_vehicle(*h, *v);
    tasks(v, {{'U', nullptr}, {c.kind, c.at_vehicle ? v : nullptr}, {'m', nullptr}});
    leave_vehicle(*h, 7, 6);
    using L = std::vector<std::pair<char, TKQUnit*>>;
    if (c.alone) {
      EXPECT_EQ(list_of(h), (L{{c.kind, v}})) << c.kind;
      EXPECT_EQ(list_of(v), (L{{'m', nullptr}})) << c.kind;
    } else {
      // When the whole list moves, a task aimed at the vehicle now aims at the man, because
      // references to the vehicle are passed on to him.
      EXPECT_EQ(list_of(h), (L{{c.kind, c.at_vehicle ? h : nullptr}, {'m', nullptr}})) << c.kind;
      EXPECT_EQ(v->ukol, nullptr) << c.kind;
    }
    // Both are taken off so that the next case finds the same hexes free.
    remove_unit(h, 1);
    remove_unit(v, 1);
  }
}

TEST_F(Boarding, LeavingDriverKeepsHisHomeInTheVehicleWhileOthersFollowHim) {
  TKQHuman* h = man(1, 5, 5);
  TKQVehicle* v = car(1, 6, 5);
  TKQHuman* follower = man(1, 12, 12);
  enter_vehicle(*h, *v);
  for (TKQHuman* u : {h, follower}) {
    // A domovx of -1 marks a home that is a unit, with its number in domovy. On leaving, the
    // follower's home changes from the vehicle's number to the man's. The man's own must not, or
    // he would be his own home.
    u->domovx = -1;
    u->domovy = v->cislo;
  }
  leave_vehicle(*h, 7, 6);
  EXPECT_EQ(std::make_pair(std::int32_t(h->domovx), std::int32_t(h->domovy)), std::make_pair(-1, std::int32_t(v->cislo)));
  EXPECT_EQ(std::make_pair(std::int32_t(follower->domovx), std::int32_t(follower->domovy)), std::make_pair(-1, std::int32_t(h->cislo)));

  // A home on a hex is his own business.
  enter_vehicle(*h, *v);
  h->domovx = 3;
  h->domovy = 4;
  leave_vehicle(*h, 7, 6);
  EXPECT_EQ(std::make_pair(std::int32_t(h->domovx), std::int32_t(h->domovy)), std::make_pair(3, 4));
}

// With jeuvnitr null the call must have no effect: the target hex is ignored and no event is
// raised.
TEST_F(Boarding, LeavingWithoutVehicleDoesNothing) {
  TKQHuman* h = man(1, 5, 5);
  leave_vehicle(*h, 8, 8);
  EXPECT_EQ(std::make_pair(h->xs, h->ys), std::make_pair(5, 5));
  EXPECT_TRUE(raised.empty());
}

// Unlike enter_vehicle, this way in changes the side of a foreign vehicle without giving it a new
// number, and leaves both task lists where they are.
TEST_F(Boarding, BoardingFromBuildingTakesTheSideWithoutCapture) {
  TKQHuman* h = man(2, 5, 5);
  remove_unit(h, 1);  // inside the factory
  TKQVehicle* v = car(1, 6, 5);
  tasks(v, {{'m', nullptr}});
  tasks(h, {{'z', nullptr}});
  // ActiveUnit is still null from SetUp, so the man is selected without being the active unit, and
  // the vehicle does not inherit the selection.
  h->selected = 1;
  const std::int16_t number = v->cislo;
  enter_vehicle_from_building(*h, *v);
  EXPECT_EQ(v->strana, 2);
  EXPECT_EQ(v->cislo, number);
  EXPECT_EQ(h->jeuvnitr, v);
  EXPECT_EQ(v->driver, h);
  EXPECT_EQ(list_of(v).size(), 1u) << "the vehicle keeps its tasks";
  EXPECT_EQ(list_of(h).size(), 1u);
  EXPECT_EQ(h->selected, 0);
  EXPECT_EQ(v->selected, 0) << "selected but not active";
  EXPECT_TRUE(raised.empty());
}

// ---- Capture ------------------------------------------------------------------------------

TEST_F(Boarding, EnemyCaptureRenumbersTheVehicle) {
  // The attitude of the losing side towards the captor decides only the experience gain;
  // renumbering, events and debriefing are the same in all three cases.
  struct Case {
    std::uint8_t attitude;
    bool experience;
  } cases[] = {{attitude_enemy, true}, {attitude_neutral, false}, {attitude_friend, false}};
  for (const Case& c : cases) {
    TKQHuman* h = man(2, 5, 5);
    TKQVehicle* v = car(1, 6, 5);
    TKQHuman* watcher = man(1, 14, 14);
    watcher->AttackTarget = v;
    // The attack on the vehicle is dropped when it changes sides, and the task behind it moves up.
    // Boarding an own vehicle redirects such references instead.
    tasks(watcher, {{'a', v}, {'m', nullptr}});
    tasks(v, {{'z', nullptr}});
    tasks(h, {{'E', v}, {'m', nullptr}});
    // Any value but 0, so that the reset by the capture can be seen.
    v->macro = 300;
    attitudes[1][2] = c.attitude;
    // Read before boarding, because the capture overwrites cislo.
    const std::int32_t old = v->cislo;
    const std::int32_t exp_before = h->experiences[3];
    events_.clear();
    for (auto& side : Debriefing) side.assign(1, TDebriefingItem{});

    enter_vehicle(*h, *v);
    const std::int32_t now = v->cislo;
    EXPECT_NE(now, old);
    EXPECT_EQ(jednotky[now], v);
    EXPECT_EQ(jednotky[old], nullptr) << "the old number names no unit";
    EXPECT_EQ(v->strana, 2);
    EXPECT_TRUE(v->freemode);
    EXPECT_EQ(v->macro, 0);
    for (int s = 0; s <= 8; ++s) EXPECT_EQ(v->Nevhodnost_cile[s], -1);
    EXPECT_EQ(watcher->AttackTarget, nullptr);
    EXPECT_EQ(list_of(watcher), (std::vector<std::pair<char, TKQUnit*>>{{'m', nullptr}}));
    EXPECT_EQ(list_of(v), (std::vector<std::pair<char, TKQUnit*>>{{'m', nullptr}}));
    // The order matters: the capture is raised before the boarding, and both already carry the new
    // number. The capture event holds the new number, the old one, the former side and the man's
    // number.
    EXPECT_EQ(raised, (std::vector<std::vector<std::int32_t>>{{script::SE_VehicleCaptured, now, old, 1, h->cislo},
                                                                 {script::SE_EnterVehicle, now, h->cislo}}));
    EXPECT_EQ(h->experiences[3] > exp_before, c.experience) << int(c.attitude);
    // Each side's entry names the other side: the loser's holds 2, the captor's holds 1.
    EXPECT_EQ(Debriefing[1].back().Events, (std::vector<TEventItem>{{ev_vehicle_captured, 2}}));
    EXPECT_EQ(Debriefing[2].back().Events, (std::vector<TEventItem>{{ev_capture_vehicle, 1}}));
    EXPECT_EQ(v->selected, 0);
    destroy_unit_tasks(v);
    remove_unit(v, 1);
    remove_unit(watcher, 1);
  }
}

TEST_F(Boarding, CaptureMovesTheFaceRegistration) {
  TKQHuman* h = man(2, 5, 5);
  TKQVehicle* v = car(1, 6, 5);
  zarn_testing::RecordingView view;
  const std::int32_t old = v->cislo;
  CaptureVehicle(*h, *v);
  EXPECT_EQ(view.count("TransferFace"), 1u);
  EXPECT_TRUE(view.has("TransferFace " + std::to_string(old) + " " + std::to_string(v->cislo) + " 0"));
  EXPECT_TRUE(view.has("prebarvi_vozidlo " + std::to_string(v->cislo)));
}

TEST_F(Boarding, CaptureStopsWhenTheTableIsFull) {
  TKQHuman* h = man(2, 5, 5);
  TKQVehicle* v = car(1, 6, 5);
  const std::int32_t used = njednotek;
  // The man merely fills the free slots so that no number is left to hand out.
  for (std::int32_t n = used + 1; n <= maxjednotek; ++n) jednotky[n] = h;
  njednotek = maxjednotek;
  // The exception is expected with assertions on, so the global switch is forced on for the call
  // and put back afterwards. EXPECT_THROW does not end the test on failure, so the clean-up below
  // still runs.
  const bool checks = foundation::assertions_enabled;
  foundation::assertions_enabled = true;
  EXPECT_THROW(CaptureVehicle(*h, *v), foundation::Exception);
  foundation::assertions_enabled = checks;
  for (std::int32_t n = used + 1; n <= maxjednotek; ++n) jednotky[n] = nullptr;
  njednotek = used;
  // The capture has to fail before it gives up the old number, or the vehicle would be missing
  // from the table.
  EXPECT_EQ(jednotky[v->cislo], v) << "the number is kept";
}

// ---- Mastodon -----------------------------------------------------------------------------

TEST_F(Boarding, MastodonKneelsAndRises) {
  // typanim counts only while activity is 11. The last case has typanim 12 under activity 9: going
  // down starts afresh at 11, and going up changes nothing.
  struct Case {
    std::int32_t activity, typanim;
    std::int32_t down_anim, up_anim;  // typanim after go_down, after go_up from the start state
  } cases[] = {
      {0, 0, 11, 0}, {11, 11, 11, 13}, {11, 12, 12, 13}, {11, 13, 11, 13}, {9, 12, 11, 12},
  };
  for (const Case& c : cases) {
    TKQVehicle m;
    m.activity = c.activity;
    m.typanim = c.typanim;
    Mastodont_go_down(m);
    EXPECT_EQ(m.typanim, c.down_anim) << c.activity << "/" << c.typanim;
    EXPECT_EQ(m.activity, 11);
    // Only a real start of the animation sets the phase fields. A vehicle already at 11/11 is not
    // restarted, so its fields are not checked.
    if (c.down_anim == 11 && !(c.activity == 11 && c.typanim == 11)) {
      EXPECT_EQ(m.nfazi, anim_nfazi[11]);
      EXPECT_EQ(m.faze, 1);
      EXPECT_TRUE(m.novacinnost);
    }
    // A second vehicle, as the first was already changed by going down.
    TKQVehicle u;
    u.activity = c.activity;
    u.typanim = c.typanim;
    Mastodont_go_up(u);
    EXPECT_EQ(u.typanim, c.up_anim) << c.activity << "/" << c.typanim;
    if (c.up_anim == 13 && c.typanim != 13) {
      EXPECT_EQ(u.nfazi, anim_nfazi[13]);
    }
  }
}

// ---- Lying down and falling -------------------------------------------------------------

TEST_F(Boarding, LyingDownTriesFacingThenAlternates) {
  // With facing 2 the directions are tried as 2, 1, 3, 0, 4, 5: the facing, then one step to
  // either side, two steps, and the opposite one last. When all fail, dir keeps the last one
  // tried, 5.
  struct Case {
    std::vector<int> blocked;  // absolute directions whose neighbour is impassable
    bool ok;
    std::int32_t dir;
  } cases[] = {
      {{}, true, 2},           {{2}, true, 1},          {{2, 1}, true, 3},
      {{2, 1, 3}, true, 0},    {{2, 1, 3, 0}, true, 4}, {{2, 1, 3, 0, 4}, true, 5},
      {{0, 1, 2, 3, 4, 5}, false, 5},
  };
  TKQHuman* h = man(1, 10, 10, 2);
  for (const Case& c : cases) {
    g_cost.clear();
    for (int d : c.blocked) g_cost[{10 + dxh[d], 10 + dyh[d]}] = 0;
    std::int32_t dir = -1;
    EXPECT_EQ(zkus_lehnout(*h, dir), c.ok) << c.blocked.size();
    EXPECT_EQ(dir, c.dir) << c.blocked.size();
  }
}

TEST_F(Boarding, KindThatDoesNotFallStaysOnItsHex) {
  TKQHuman* h = man(1, 10, 10, 1);
  // 6 stands for no direction: the man stays on his hex and keeps his facing.
  defhumans.classes[1].fall_dirs[1][1] = 6;
  zvol_smer_padu(*h);
  EXPECT_EQ(h->smerpoh, 6);
  EXPECT_EQ(std::make_pair(h->xs, h->ys), std::make_pair(10, 10));
  EXPECT_EQ(h->smer, 1);
  EXPECT_EQ(hexes[10][10].jedn, h);
}

TEST_F(Boarding, FallingHumanLiesTowardsAFreeNeighbour) {
  // e is the side drawn first; s = facing + v.
  foundation::init_rand(99);
  // The same seed is set again before each fall, so this first draw foretells the side that
  // zvol_smer_padu will draw.
  const int e = foundation::rand_cinnosti(2) == 1 ? 1 : -1;
  // In C++ the remainder of a negative number is negative, hence the second step: -1 becomes 5.
  auto d6 = [](int d) { return ((d % 6) + 6) % 6; };
  struct Case {
    const char* what;
    std::vector<int> open;  // open directions relative to s (others impassable)
    int fell;               // relative to s; 6 none
  } cases[] = {
      {"straight", {0, 1, -1}, 0},
      {"first the drawn side away", {-e, e}, -e},
      {"then the other side", {e, 2 * e}, e},
      {"then two away", {2 * e, -2 * e}, -2 * e},
      {"behind as the last resort", {3}, 3},
      {"nowhere", {}, 6},
  };
  defhumans.classes[1].fall_dirs[1][1] = 2;
  for (const Case& c : cases) {
    TKQHuman* h = man(1, 10, 10, 1);
    // Facing 1 plus the 2 set in fall_dirs. Falling straight gives smerpoh 3 and facing 3 - 2 = 1;
    // with only the hex behind open, smerpoh is 0 and the facing wraps to 4.
    const int s = 3;
    g_cost.clear();
    for (int d = 0; d < 6; ++d) g_cost[{10 + dxh[d], 10 + dyh[d]}] = 0;
    // Erasing an entry opens the hex, since test_cost then falls back to 25.
    for (int o : c.open) g_cost.erase({10 + dxh[d6(s + o)], 10 + dyh[d6(s + o)]});
    foundation::init_rand(99);
    zvol_smer_padu(*h);
    const int fell = c.fell == 6 ? 6 : d6(s + c.fell);
    EXPECT_EQ(h->smerpoh, fell) << c.what;
    EXPECT_EQ(h->smer, d6((fell == 6 ? s : fell) - 2)) << c.what;
    // fell may be 6, so dxh and dyh need a seventh entry, and it is read here as the step of a man
    // who did not move.
    EXPECT_EQ(std::make_pair(h->xs, h->ys), std::make_pair(10 + dxh[fell], 10 + dyh[fell])) << c.what;
    EXPECT_EQ(hexes[h->ys][h->xs].jedn, h) << c.what;
    // The next number must equal the one that follows a single draw from the same seed. That holds
    // the fall to exactly one draw, even when the straight direction is open or none is, so later
    // random numbers do not shift with the terrain.
    const std::int32_t next = foundation::rand_cinnosti(1000);
    foundation::init_rand(99);
    foundation::rand_cinnosti(2);
    EXPECT_EQ(next, foundation::rand_cinnosti(1000)) << c.what << ": one draw";
    remove_unit(h, 1);
  }
}

}  // namespace
