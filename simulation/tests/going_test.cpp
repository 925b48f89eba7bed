// The going step: credit gate, job search outcomes, route search with
// unreachable targets and their expiry, and taking the plan's next move,
// over a small map with the real path search.
#include "simulation/umikro_going.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/umikrosearch.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "foundation/urandom.h"
#include "script/velm_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikro_activity_steps.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_people.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"
#include "world/usight.h"

namespace {

using namespace world;
using namespace simulation;

// Interface hints of the local player, each "hint <text> <ms>"; the text of
// the unreachable-target hint is its number.
std::vector<std::string> hints;
void hint_hook(const std::u16string& text, std::int32_t ms, bool) {
  hints.push_back("hint " + foundation::utf16_to_utf8(text) + " " + std::to_string(ms));
}

std::string kinds(const TKQUnit& u) {
  std::string k;
  for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) k += t->druh;
  return k;
}

class Going : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int k = 1; k <= 20; ++k) nartab[k] = kStartNartab[k - 1];
    Multiplayer = false;
    defml.search_min_plan = 65536;
    defml.search_max_job = 2000;
    ai::kreditu_k_dispozici = 20000;
    new_first_unit = 0;
    tick = 500;
    MaxTaskExpireTime = 140;
    hints.clear();
    SIH_Proc = &hint_hook;
    foundation::Lang.LangData.push_back(foundation::TLangData{std::uint32_t(hint_unreachable), u"457"});
  }
  void TearDown() override {
    SIH_Proc = nullptr;
    foundation::Lang.LangData.clear();
  }

  template <class U = TKQHuman>
  U* unit(std::int32_t x, std::int32_t y, std::int32_t side = 1) {
    return world_.unit<U>(std::uint8_t(side), x, y, 0, false);
  }
  static tukol* task(TKQUnit* u, char kind, std::int32_t x = 0, std::int32_t y = 0, bool player = false) {
    tukol* t = pridej_dalsi_ukol(u, player);
    t->druh = kind;
    t->cilxs = x;
    t->cilys = y;
    return t;
  }
  // A ring of hexes people cannot enter round (x, y).
  static void wall_round(std::int32_t x, std::int32_t y) {
    for (int d = 0; d < 6; ++d) hexes[y + dyh[d]][x + dxh[d]].blokovano |= 12;
  }
  static bool on_map(const TKQUnit* u) { return hexes[u->ys][u->xs].jedn == u; }
  // The step prepared: towards absolute direction d, the next hex reserved.
  static bool stepping(const TKQUnit* u, int d) {
    return u->nadvou && u->smerpoh == d && u->dalsix == u->xs + dxh[std::size_t(d)] &&
           u->dalsiy == u->ys + dyh[std::size_t(d)] && hexes[u->dalsiy][u->dalsix].jedn == u;
  }
  // The prepared step walked to its end by the unit's own activity steps
  // and closed: the unit stands on the next hex alone, idle.
  static void finish_step(TKQUnit* u) {
    for (int n = 0; n < 1000 && u->activity >= 1 && u->activity <= 6; ++n) {
      if (u->faze == u->nfazi)
        dokonci_cinnost(*u);
      else
        activity_step(*u);
    }
  }
  // A unit standing for the test's end: off the map at its hexes.
  static void take_away(TKQUnit* u) {
    remove_unit_correctly(u, 0);
    u->nadvou = false;
    u->placed = false;
  }

  zarn_testing::TestWorld world_{{.width = 30, .height = 24, .seed = 5, .running = false}};
  zarn_testing::RecordingView view;
  zarn_testing::RecordingEvents events;
};

// ---- Walking -------------------------------------------------------------------------

TEST_F(Going, WalksToAReachableTargetSearchingAgainWhenThePlanRunsOut) {
  TKQHuman* u = unit(8, 10);
  u->rychlost = 10;
  task(u, 'M', 14, 10);
  int ticks = 0, steps = 0;
  std::vector<std::int32_t> plans;  // the plan left after each going step
  while (u->ukol != nullptr && ticks < 40) {
    ++ticks;
    ai::pridej_kredit_za_tik();
    going_step(*u);
    ASSERT_TRUE(on_map(u)) << ticks;
    plans.push_back(u->plan);
    if (u->nadvou) {
      EXPECT_TRUE(stepping(u, 1)) << ticks;  // east
      ++steps;
    }
    finish_step(u);  // the step taken is done by the next tick
  }
  EXPECT_EQ(u->xs, 14);
  EXPECT_EQ(u->ys, 10);
  EXPECT_EQ(u->ukol, nullptr);
  // Six steps east: a plan of four moves, a new search for the last two,
  // and a last search at the target, where the move ends.
  EXPECT_EQ(plans, (std::vector<std::int32_t>{0x222, 0x22, 0x2, 0, 0x2, 0, 0}));
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(u->Expire, 0);
}

// ---- Credit --------------------------------------------------------------------------

TEST_F(Going, WaitsWithoutCreditUnlessARouteIsLeft) {
  struct Case {
    std::int32_t credit, plan;
    int direction;  // of the step prepared; -1 a wait of one tick
    std::int32_t want_plan;
    bool first_searcher;
  } cases[] = {
      {-1, 0, -1, 0, true},     // waits one tick, the next pass starts here
      {-1, 5, 4, 0, false},     // walks on with its route
      {-1, 0x35, 4, 3, false},
      {0, 0, 1, 0x222, false},  // credit 0 is not spent: it searches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    TKQHuman* u = unit(8, 10);
    u->rychlost = 10;
    task(u, 'M', 12, 10);
    ai::kreditu_k_dispozici = c.credit;
    new_first_unit = 0;
    u->plan = c.plan;
    u->faze = 7;
    going_step(*u);
    if (c.direction < 0) {
      EXPECT_EQ(u->activity, act_wait);
      EXPECT_EQ(u->nfazi, 1);
    } else {
      EXPECT_TRUE(stepping(u, c.direction));
      EXPECT_GT(u->nfazi, 1);
    }
    EXPECT_EQ(u->faze, 0);
    EXPECT_EQ(u->plan, c.want_plan);
    EXPECT_EQ(new_first_unit, c.first_searcher ? u->cislo : 0);
    EXPECT_TRUE(on_map(u));
    take_away(u);
  }
}

TEST_F(Going, OnlyTheFirstUnitWithoutCreditStartsTheNextPass) {
  TKQHuman* a = unit(8, 10);
  TKQHuman* b = unit(8, 12);
  task(a, 'M', 12, 10);
  task(b, 'M', 12, 12);
  ai::kreditu_k_dispozici = -3;
  going_step(*b);
  going_step(*a);
  EXPECT_EQ(new_first_unit, b->cislo);
  EXPECT_EQ(a->activity, act_wait);
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(events.raised.empty());
  EXPECT_EQ(ai::kreditu_k_dispozici, -3);
}

// ---- Unreachable targets ------------------------------------------------------------

TEST_F(Going, ReportsAnUnreachableTargetAndArrivesAsCloseAsItCan) {
  struct Case {
    char kind;
    bool player;
    bool reported;  // the script event
    bool told;      // the player's hint and remarks
  } cases[] = {
      {'M', true, true, true},
      {'M', false, true, false},
      {'s', true, false, false},  // crate trips raise nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    events.clear();
    view.clear();
    hints.clear();
    TKQHuman* u = unit(8, 10);
    wall_round(14, 10);
    task(u, c.kind, 14, 10, c.player);
    going_step(*u);
    std::vector<std::vector<std::int32_t>> raised;
    if (c.reported) raised.push_back({script::SE_DestinationUnreachable, u->cislo});
    EXPECT_EQ(events.raised, raised);
    std::vector<std::string> told_hints, told_remarks;
    if (c.told) {
      told_hints.push_back("hint 457 3000");
      // "at_imposible_order" / "ex_none", then the move ends: "at_Order_completed" / "ex_MovementCompleted"
      told_remarks.push_back("ProcessExclamation 8 " + std::to_string(u->cislo) + " 0 0 0");
      told_remarks.push_back("ProcessExclamation 2 " + std::to_string(u->cislo) + " 16 0 0");
    }
    EXPECT_EQ(hints, told_hints);
    EXPECT_EQ(view.calls, told_remarks);
    EXPECT_EQ(u->plan, 0);
    EXPECT_EQ(u->Expire, 500);
    EXPECT_EQ(u->activity, 0);
    EXPECT_TRUE(on_map(u));
    EXPECT_EQ(u->ukol, nullptr) << "the arrival ended the task this tick";
    take_away(u);
  }
}

TEST_F(Going, GivesUpATargetThatStaysUnreachablePastTheExpiryTime) {
  // The next task follows a friend far off, which its arrival keeps.
  struct Case {
    char kind, next;
    bool player;
    std::int32_t macro;
    std::string left;  // tasks after the expiry
  } cases[] = {
      {'A', 'M', true, 0, "M"},
      {'A', 'M', true, 3, "M"},    // the unit's AI commander is told as well
      {'P', 's', false, 0, ""},    // a fetch gives its crate trip up with it
      {'P', 'M', false, 0, "M"},
  };
  TKQHuman* friend_far = unit(20, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + c.next);
    TKQHuman* target = unit(14, 10, 2);
    wall_round(14, 10);
    TKQHuman* u = unit(8, 10);
    u->macro = c.macro;
    tukol* t = task(u, c.kind, 14, 10, c.player);
    t->cilobj = target;
    task(u, c.next, 20, 20, c.player)->cilobj = c.next == 'M' ? friend_far : nullptr;
    for (tick = 500; tick <= 640; ++tick) {
      ai::pridej_kredit_za_tik();
      going_step(*u);
      ASSERT_EQ(u->ukol, t) << tick;
      EXPECT_EQ(u->Expire, 500);
    }
    events.clear();
    view.clear();
    hints.clear();
    ai::pridej_kredit_za_tik();
    going_step(*u);  // tick 641: 141 ticks unreachable
    EXPECT_EQ(kinds(*u), c.left);
    EXPECT_EQ(u->Expire, 0);
    EXPECT_EQ(u->plan, 0);
    EXPECT_EQ(events.raised, (std::vector<std::vector<std::int32_t>>{{script::SE_DestinationUnreachable, u->cislo}}));
    const std::string remark = "ProcessExclamation 8 " + std::to_string(u->cislo) + " 0 0 0";
    // A player is told every failed tick and once more when the task is given up.
    const std::vector<std::string> none;
    EXPECT_EQ(hints, c.player ? std::vector<std::string>(2, "hint 457 3000") : none);
    EXPECT_EQ(view.calls, c.player ? std::vector<std::string>(2, remark) : none);
    for (TKQUnit* x : {static_cast<TKQUnit*>(u), static_cast<TKQUnit*>(target)}) take_away(x);
  }
}

TEST_F(Going, TheTaskAfterAnExpiredOneSeesItsTargetUnreachable) {
  // A builder whose attack target stays out of reach has a building of
  // another nation to put up three hexes away: on the give-up tick the
  // build arrives with the route unreachable and is dropped, not waited at.
  constexpr std::int32_t kForeignType = 5;
  defbuildings.buildings.clear();
  defbuildings.buildings.resize(10);
  defbuildings.buildings[kForeignType].nation = 2;
  MaxTaskExpireTime = 2;
  TKQHuman* target = unit(14, 10, 2);
  wall_round(14, 10);
  TKQHuman* u = unit(8, 10);
  task(u, 'A', 14, 10)->cilobj = target;
  task(u, 'B', 11, 10)->param1 = kForeignType;
  for (tick = 500; tick <= 503; ++tick) {
    ai::pridej_kredit_za_tik();
    going_step(*u);
  }
  EXPECT_EQ(kinds(*u), "");
  EXPECT_NE(u->activity, act_wrong_nation_wait);
  defbuildings.buildings.clear();
  for (TKQUnit* x : {static_cast<TKQUnit*>(u), static_cast<TKQUnit*>(target)}) take_away(x);
}

TEST_F(Going, ExpiryTickRestartsOnlyWhenTheTargetIsReachedOrReachable) {
  struct Case {
    char kind;
    std::int32_t x, y;  // target hex relative to the unit
    std::int32_t want_expire;
  } cases[] = {
      {'M', 3, 0, 0},     // a route
      {'M', 0, 0, 0},     // standing at the target
      {'P', 0, 0, 400},   // a fetch at hand keeps its failed searches
      {'P', 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TKQHuman* u = unit(8, 10);
    task(u, c.kind, 8 + c.x, 10 + c.y);
    u->Expire = 400;
    going_step(*u);
    EXPECT_EQ(u->Expire, c.want_expire);
    take_away(u);
  }
}

// ---- Job search ----------------------------------------------------------------------

TEST_F(Going, JobSearchOutcomesChangeTheTask) {
  // The job search finds nothing here: each search kind goes on its own way.
  struct Case {
    const char* name;
    char kind;
    bool player;
    std::string want_tasks;
    int direction;  // of the step prepared; -1 none
    std::int32_t want_activity, want_plan;
  } cases[] = {
      // Attack-move with no target in reach goes on towards its hex.
      {"attack-move nothing found", 'a', true, "a", 1, 0, 0x222},
      {"player's hunt nothing found", '^', true, "a", 1, 0, 0x222},
      {"free work nothing found", '/', false, "", -1, act_wait, -1},
      {"roaming nothing found", '~', false, "", -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* enemy = unit(20, 10, 2);
    TKQHuman* u = unit(8, 10);
    u->freeindex = 4;
    u->stesk = 9;
    task(u, c.kind, 12, 10, c.player);
    going_step(*u);
    EXPECT_EQ(kinds(*u), c.want_tasks);
    if (c.direction >= 0) {
      EXPECT_TRUE(stepping(u, c.direction));
    } else {
      EXPECT_EQ(u->activity, c.want_activity);
    }
    EXPECT_EQ(u->plan, c.want_plan);
    EXPECT_TRUE(on_map(u));
    if (c.kind == '~') { EXPECT_EQ(u->freeindex, 5); }
    if (c.kind == '/') {
      EXPECT_EQ(u->nfazi, 35);
      EXPECT_EQ(u->faze, 1);
      EXPECT_TRUE(u->novacinnost);
    }
    for (TKQUnit* x : {static_cast<TKQUnit*>(u), static_cast<TKQUnit*>(enemy)}) take_away(x);
  }
}

// Soldiers that look for jobs: class 1 attacks, sides 1 and 2 are enemies
// and see each other.
class GoingJobs : public Going {
 protected:
  void SetUp() override {
    Going::SetUp();
    usight_start();
    defhumans.classes[1].class_type = 1;
    for (int a = 1; a <= 2; ++a)
      for (int b = 1; b <= 2; ++b) attitudes[a][b] = a == b ? attitude_friend : attitude_enemy;
    for (int f = 0; f <= 8; ++f) side_fog[f] = f;
  }
  void TearDown() override {
    defhumans.classes[1].class_type = 0;
    for (auto& row : attitudes) row.fill(0);
    RunAwayWoundedMode.fill(false);
    Going::TearDown();
  }
  TKQHuman* soldier(std::int32_t x, std::int32_t y, std::int32_t side) {
    TKQHuman* h = unit(x, y, side);
    h->povolani = 1;
    h->typ_utoku = typutoku_puska;
    h->max_dosah_utoku = 6;
    h->AktivniUtok = 1;
    h->Nevhodnost_cile.fill(-1);
    h->kdokolikvidi.fill(1);
    return h;
  }
};

TEST_F(GoingJobs, JobSearchOutcomesChangeTheTask) {
  struct Case {
    const char* name;
    char kind;
    bool player;
    std::int32_t enemy_x;
    std::string want_tasks;
    bool attacking;  // the attack on the enemy has begun
    int direction;   // of the step prepared; -1 none
    std::int32_t want_plan;
  } cases[] = {
      // The job at hand is taken at once (the soldier turns to fire); a
      // player's hunt stays, any other ends.
      {"player's hunt job at hand", '^', true, 11, "^", true, -1, 0},
      {"hunt job at hand", '^', false, 11, "", true, -1, 0},
      // A job farther off is walked to with the hunt kept.
      {"hunt job found", '^', false, 20, "^", false, 1, 0x222},
      {"roaming job found", '~', false, 20, "~", false, 1, 0x222},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* enemy = soldier(c.enemy_x, 10, 2);
    TKQHuman* u = soldier(8, 10, 1);
    u->freeindex = 4;
    u->stesk = 9;
    task(u, c.kind, 12, 10, c.player);
    going_step(*u);
    EXPECT_EQ(kinds(*u), c.want_tasks);
    if (c.attacking) {
      EXPECT_EQ(u->activity, act_attack_right);
      EXPECT_EQ(u->cilcinnosti, enemy);
      EXPECT_FALSE(u->nadvou);
    }
    if (c.direction >= 0) {
      EXPECT_TRUE(stepping(u, c.direction));
      EXPECT_EQ(u->freeindex, 0);
      EXPECT_EQ(u->stesk, 0);
    }
    EXPECT_EQ(u->plan, c.want_plan);
    EXPECT_TRUE(on_map(u));
    for (TKQUnit* x : {static_cast<TKQUnit*>(u), static_cast<TKQUnit*>(enemy)}) take_away(x);
  }
}

TEST_F(GoingJobs, FleeingWithAVehicleHomeTurnsIntoBoardingIt) {
  RunAwayWoundedMode[1] = true;
  TKQVehicle* car = unit<TKQVehicle>(10, 12);
  car->controler = controler_human;
  car->maxhealth = 1000;
  TKQHuman* shooter = soldier(20, 20, 2);
  shooter->kdokolikvidi.fill(0);
  TKQHuman* u = soldier(8, 10, 1);
  u->health = 400;
  u->kdo_postrelil = shooter->cislo;
  u->domovx = -1;
  u->domovy = car->cislo;
  task(u, '^', 0, 0);
  going_step(*u);
  ASSERT_NE(u->ukol, nullptr);
  EXPECT_EQ(u->ukol->druh, 'E');
  EXPECT_EQ(u->ukol->cilobj, car);
  EXPECT_EQ(u->kdo_postrelil, 0) << "one hit makes one flight";
  // The route to the vehicle is searched at once: its set-up takes the
  // vehicle's hex into the task and the first step is prepared.
  EXPECT_EQ(u->ukol->cilxs, car->xs);
  EXPECT_EQ(u->ukol->cilys, car->ys);
  EXPECT_TRUE(u->nadvou);
  EXPECT_TRUE(on_map(u));
}

TEST_F(GoingJobs, AJobAtAnInvisibleUnitCountsAsNoneFound) {
  for (bool invisible : {false, true}) {
    SCOPED_TRACE(invisible);
    TKQHuman* ghost = soldier(11, 10, 2);
    if (invisible) {
      ghost->activity = act_invisible;
      ghost->cincilx = 1;
    }
    TKQHuman* u = soldier(8, 10, 1);
    task(u, '^', 14, 10, true);
    going_step(*u);
    if (invisible) {
      EXPECT_EQ(kinds(*u), "a");  // goes on as an attack-move to its hex
      EXPECT_TRUE(stepping(u, 1));
    } else {
      EXPECT_EQ(kinds(*u), "^");
      EXPECT_EQ(u->cilcinnosti, ghost);
    }
    for (TKQUnit* x : {static_cast<TKQUnit*>(u), static_cast<TKQUnit*>(ghost)}) take_away(x);
  }
}

TEST_F(Going, RocketUnitsDoNotLookForJobs) {
  TKQHuman* u = unit(8, 10);
  u->typ_utoku = typ_no_job_search;
  task(u, '^', 14, 10, true);
  going_step(*u);
  EXPECT_EQ(u->plan, 0);
  EXPECT_EQ(kinds(*u), "") << "no job search and no route: arrived, the search task ends";
  EXPECT_FALSE(u->nadvou);
}

// ---- Stepping aside -------------------------------------------------------------------

TEST_F(Going, StepAsideForARequestWhoseFilerIsGoneIsDropped) {
  TKQHuman* filer = unit(12, 10);
  TKQHuman* u = unit(8, 10);
  ai::tzadost* r = nova_zadost(filer);
  zrus_zadost(r, false);  // the filer gives it up; its server keeps it alive
  u->plnena_zadost = r;
  r->akceptovana = 1;
  task(u, '>');
  going_step(*u);
  EXPECT_EQ(u->ukol, nullptr);
  EXPECT_EQ(u->plnena_zadost, nullptr);
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(events.raised.empty());
  EXPECT_TRUE(on_map(u));
}

// ---- The next step ---------------------------------------------------------------------

TEST_F(Going, AHoveringVehicleOnTheGroundRisesFirst) {
  TKQVehicle* v = unit<TKQVehicle>(8, 10);
  v->typ_pohybu = movement_Hover;
  task(v, 'M', 12, 10);
  v->plan = 0x22;
  going_step(*v);
  EXPECT_EQ(v->activity, act_hover_rise);
  EXPECT_EQ(v->nfazi, 20);
  EXPECT_TRUE(v->novacinnost);
  EXPECT_EQ(v->plan, 0x22);
  v->activity = 0;
  v->stav2 = 1;  // airborne
  going_step(*v);
  EXPECT_NE(v->activity, act_hover_rise);
  EXPECT_EQ(v->smerpoh, 1) << "the first move of the plan is taken";
  EXPECT_EQ(v->plan, 0x2);
  take_away(v);
}

TEST_F(Going, TigersRunTheFirstStepsOfAStraightStretch) {
  struct Case {
    std::uint8_t cls;
    std::int32_t plan;
    std::vector<bool> runs;  // each step at half the phases
  } cases[] = {
      {0, 0x222, {false, false, false}},  // others never run
      {class_tiger, 0x222, {true, true, false}},
      {class_prakun, 0x222, {true, true, false}},
      {class_tiger, 0x232, {false, false, false}},
      {class_tiger, 0x2222, {true, true, true, true}},
  };
  std::int32_t walking = 0;  // the phases of one step walked
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    TKQHuman* u = unit(8, 10);
    u->smer = 1;  // facing east, along the stretch
    u->povolani = c.cls;
    u->rychlost = 10;
    task(u, 'M', 20, 10);
    u->plan = c.plan;
    std::vector<std::int32_t> got;
    for (size_t k = 0; k < c.runs.size(); ++k) {
      going_step(*u);
      got.push_back(u->nfazi);
      finish_step(u);
    }
    if (walking == 0) walking = got.front();
    ASSERT_GT(walking, 1);
    std::vector<std::int32_t> want;
    for (bool r : c.runs) want.push_back(r ? walking / 2 : walking);
    EXPECT_EQ(got, want);
    take_away(u);
  }
}

TEST_F(Going, BuildingsGoNowhere) {
  TKQBuilding* b = unit<TKQBuilding>(8, 10);
  task(b, 'M', 12, 10);
  ai::kreditu_k_dispozici = -1;
  going_step(*b);
  EXPECT_EQ(b->activity, 0);
  EXPECT_EQ(new_first_unit, 0);
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(on_map(b));
}

}  // namespace
