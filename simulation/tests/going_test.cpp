// The going step: credit gate, job search outcomes, route search with
// unreachable targets and their expiry, and taking the plan's next move,
// over a small map with the real path search.
#include "simulation/ugoing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/upathsearch.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/uactivity.h"
#include "simulation/umikroactions_place.h"
#include "simulation/utasks.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_game.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

std::vector<std::string> calls;
void rec(const std::string& s) { calls.push_back(s); }

std::string kinds(const TKQUnit& u) {
  std::string k;
  for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) k += t->druh;
  return k;
}

class Going : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::assertions_enabled = true;
    foundation::init_rand(5);
    UGameInitInit();
    init_world_globals();
    init_unit_table();
    init_side_fog();
    init_mikro_params();
    for (int k = 1; k <= 20; ++k) nartab[k] = kStartNartab[k - 1];
    saved_costs_ = movement_costs;
    mikrodat_init();
    ktery_hrac = 0;
    Multiplayer = false;
    saved_min_plan_ = defml.search_min_plan;
    defml.search_min_plan = 65536;
    defml.search_max_job = 2000;
    map_create(30, 24);
    for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
      for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
        nodes[ny][nx].trava1 = 0;
        nodes[ny][nx].trava2 = 0;
      }
    nastav_vsechno();
    ai::UMikroSearchInit();
    ai::kreditu_k_dispozici = 20000;
    new_first_unit = 0;
    tick = 500;
    MaxTaskExpireTime = 140;
    calls.clear();
    going_links = {};
    going_links.priprav_cinnost = [](TKQUnit& u) {
      // The test's step: a one-hex unit enters the hex its move names.
      rec("step " + std::to_string(u.activity));
      if (u.velikost == 1 && u.activity >= 1 && u.activity <= 6) {
        u.xs += dxh[u.activity - 1];
        u.ys += dyh[u.activity - 1];
      }
      u.nfazi = 10;
      u.faze = 0;
    };
    going_links.arrival_actions = [](TKQUnit& u) {
      rec(std::string("arrive ") + u.ukol->druh + " plan " + std::to_string(u.plan));
      // A move ends where the unit stands when no route is left.
      if (u.ukol->druh == 'M' && u.plan == 0) remove_first_task(&u, false);
    };
    going_links.uhybne_manevry = [](TKQUnit&) { rec("make way"); };
    going_links.udelej_to_co_sis_nasla_jednotko = [](TKQUnit& u) {
      rec(std::string("take job ") + nejlepsi_ukol);
      if (nejlepsi_ukol == 'A') {
        tukol* t = pridej_okamzity_ukol(&u, u.odhrace);
        t->druh = 'A';
        t->cilobj = nejlepsi_cil;
      }
    };
    going_links.Mc_expire = [](TKQUnit& u) { rec(std::string("mc expire ") + u.ukol->druh); };
    going_links.zkus_neco_rict = [](TKQHuman&) { rec("remark"); };
    going_links.exclamation = [](TKQUnit&, const std::string& kind, const std::string& name, bool) {
      rec("exclaim " + kind + " " + name);
    };
    going_links.SetInterfaceHint = [](std::int32_t side, std::int32_t n, std::int32_t ms, bool) {
      rec("hint " + std::to_string(side) + " " + std::to_string(n) + " " + std::to_string(ms));
    };
    going_links.VELM_event1 = [](std::int32_t e, std::int32_t p) {
      rec("event " + std::to_string(e) + " " + std::to_string(p));
    };
  }
  void TearDown() override {
    for (std::int32_t n = 1; n <= njednotek; ++n)
      if (TKQUnit* u = jednotky[n]) {
        if (u->placed) remove_unit(u, 0);
        destroy_unit_tasks(u);
        zrus_podane_i_plnene_zadosti(u);
        delete u;
        jednotky[n] = nullptr;
      }
    njednotek = 0;
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].blokovano = 0;
    map_kill(map);
    going_links = {};
    defml.search_min_plan = saved_min_plan_;
    movement_costs = saved_costs_;
    new_first_unit = 0;
    tick = 0;
    UGameInitInit();
  }

  template <class U = TKQHuman>
  U* unit(std::int32_t x, std::int32_t y, std::int32_t side = 1) {
    U* u = new U;
    const std::int32_t n = ++njednotek;
    u->cislo = std::int16_t(n);
    u->strana = std::uint8_t(side);
    u->health = 1000;
    u->velikost = 1;
    u->xs = x;
    u->ys = y;
    jednotky[n] = u;
    u->placed = true;
    place_unit(u, 0);
    return u;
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

  std::int32_t saved_min_plan_ = 0;
  MovementCosts saved_costs_;
};

// ---- Walking -------------------------------------------------------------------------

TEST_F(Going, WalksToAReachableTargetSearchingAgainWhenThePlanRunsOut) {
  TKQHuman* u = unit(8, 10);
  task(u, 'M', 14, 10);
  int ticks = 0;
  while (u->ukol != nullptr && ticks < 40) {
    ++ticks;
    ai::pridej_kredit_za_tik();
    u->activity = 0;  // the step taken last tick is done
    going_step(*u);
    ASSERT_TRUE(on_map(u)) << ticks;
  }
  EXPECT_EQ(u->xs, 14);
  EXPECT_EQ(u->ys, 10);
  EXPECT_EQ(u->ukol, nullptr);
  // Six steps east: a plan of four moves, a new search for the last two,
  // and a last search at the target that arrives.
  const std::vector<std::string> want = {
      "make way", "remark", "arrive M plan 8738", "step 2", "step 2", "step 2", "step 2",
      "make way", "remark", "arrive M plan 34",   "step 2", "step 2", "remark", "arrive M plan 0"};
  EXPECT_EQ(calls, want);
  int searches = 0, steps = 0;
  for (const std::string& c : calls) searches += c == "remark", steps += c == "step 2";
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(searches, 3);
  EXPECT_EQ(calls.back(), "arrive M plan 0");
  EXPECT_EQ(u->Expire, 0);
}

// ---- Credit --------------------------------------------------------------------------

TEST_F(Going, WaitsWithoutCreditUnlessARouteIsLeft) {
  struct Case {
    std::int32_t credit, plan;
    std::int32_t want_activity, want_nfazi, want_plan;
    bool first_searcher;
  } cases[] = {
      {-1, 0, act_wait, 1, 0, true},    // waits one tick, the next pass starts here
      {-1, 5, 5, 10, 0, false},         // walks on with its route
      {-1, 0x35, 5, 10, 3, false},
      {0, 0, 2, 10, 0x222, false},      // credit 0 is not spent: it searches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    TKQHuman* u = unit(8, 10);
    task(u, 'M', 12, 10);
    ai::kreditu_k_dispozici = c.credit;
    new_first_unit = 0;
    u->plan = c.plan;
    u->faze = 7;
    going_step(*u);
    EXPECT_EQ(u->activity, c.want_activity);
    EXPECT_EQ(u->nfazi, c.want_nfazi);
    EXPECT_EQ(u->faze, 0);
    EXPECT_EQ(u->plan, c.want_plan);
    EXPECT_EQ(new_first_unit, c.first_searcher ? u->cislo : 0);
    EXPECT_TRUE(on_map(u));
    remove_unit(u, 0);
    u->placed = false;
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
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ai::kreditu_k_dispozici, -3);
}

// ---- Unreachable targets ------------------------------------------------------------

TEST_F(Going, ReportsAnUnreachableTargetAndArrivesAsCloseAsItCan) {
  struct Case {
    char kind;
    bool player;
    std::vector<std::string> want;
  } cases[] = {
      {'M', true,
       {"event 16 #", "hint 1 457 3000", "exclaim at_imposible_order ex_none", "remark", "arrive M plan 0"}},
      {'M', false, {"event 16 #", "remark", "arrive M plan 0"}},
      {'s', true, {"remark", "arrive s plan 0"}},  // crate trips raise nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    calls.clear();
    TKQHuman* u = unit(8, 10);
    wall_round(14, 10);
    task(u, c.kind, 14, 10, c.player);
    going_step(*u);
    std::vector<std::string> want = c.want;
    if (want.front() == "event 16 #") want.front() = "event 16 " + std::to_string(u->cislo);
    EXPECT_EQ(calls, want);
    EXPECT_EQ(u->plan, 0);
    EXPECT_EQ(u->Expire, 500);
    EXPECT_EQ(u->activity, 0);
    EXPECT_TRUE(on_map(u));
    if (c.kind == 'M') { EXPECT_EQ(u->ukol, nullptr); }  // the move ended this tick
    remove_unit(u, 0);
    u->placed = false;
  }
}

TEST_F(Going, GivesUpATargetThatStaysUnreachablePastTheExpiryTime) {
  struct Case {
    char kind, next;
    std::int32_t macro;
    std::string left;      // tasks after the expiry
    bool commander_told;
  } cases[] = {
      {'A', 'M', 0, "M", false},
      {'A', 'M', 3, "M", true},
      {'P', 's', 0, "", false},   // a fetch gives its crate trip up with it
      {'P', 'M', 0, "M", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + c.next);
    TKQHuman* target = unit(14, 10, 2);
    wall_round(14, 10);
    TKQHuman* u = unit(8, 10);
    u->macro = c.macro;
    going_links.arrival_actions = [](TKQUnit&) {};
    tukol* t = task(u, c.kind, 14, 10, true);
    t->cilobj = target;
    task(u, c.next, 20, 20, true);
    for (tick = 500; tick <= 640; ++tick) {
      ai::pridej_kredit_za_tik();
      going_step(*u);
      ASSERT_EQ(u->ukol, t) << tick;
      EXPECT_EQ(u->Expire, 500);
    }
    calls.clear();
    ai::pridej_kredit_za_tik();
    going_step(*u);  // tick 641: 141 ticks unreachable
    EXPECT_EQ(kinds(*u), c.left);
    EXPECT_EQ(u->Expire, 0);
    EXPECT_EQ(u->plan, 0);
    std::vector<std::string> want = {"event 16 " + std::to_string(u->cislo), "hint 1 457 3000",
                                     "exclaim at_imposible_order ex_none"};
    if (c.commander_told) want.push_back(std::string("mc expire ") + c.kind);
    want.insert(want.end(), {"hint 1 457 3000", "exclaim at_imposible_order ex_none", "remark"});
    EXPECT_EQ(calls, want);
    for (TKQUnit* x : {static_cast<TKQUnit*>(u), static_cast<TKQUnit*>(target)}) {
      remove_unit(x, 0);
      x->placed = false;
    }
  }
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
    going_links.arrival_actions = [](TKQUnit&) {};
    task(u, c.kind, 8 + c.x, 10 + c.y);
    u->Expire = 400;
    going_step(*u);
    EXPECT_EQ(u->Expire, c.want_expire);
    remove_unit(u, 0);
    u->placed = false;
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
    std::int32_t want_activity, want_plan;
  } cases[] = {
      // Attack-move with no target in reach goes on towards its hex.
      {"attack-move nothing found", 'a', true, "a", 2, 0x222},
      {"player's hunt nothing found", '^', true, "a", 2, 0x222},
      {"free work nothing found", '/', false, "", act_wait, -1},
      {"roaming nothing found", '~', false, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    TKQHuman* enemy = unit(20, 10, 2);
    TKQHuman* u = unit(8, 10);
    u->freeindex = 4;
    u->stesk = 9;
    task(u, c.kind, 12, 10, c.player);
    going_step(*u);
    EXPECT_EQ(kinds(*u), c.want_tasks);
    EXPECT_EQ(u->activity, c.want_activity);
    EXPECT_EQ(u->plan, c.want_plan);
    EXPECT_TRUE(on_map(u));
    if (c.kind == '~') { EXPECT_EQ(u->freeindex, 5); }
    if (c.kind == '/') {
      EXPECT_EQ(u->nfazi, 35);
      EXPECT_EQ(u->faze, 1);
      EXPECT_TRUE(u->novacinnost);
    }
    for (TKQUnit* x : {static_cast<TKQUnit*>(u), static_cast<TKQUnit*>(enemy)}) {
      remove_unit(x, 0);
      x->placed = false;
    }
  }
}

TEST_F(Going, AJobAtAnInvisibleUnitCountsAsNoneFound) {
  TKQHuman* ghost = unit(11, 10, 2);
  ghost->activity = act_invisible;
  ghost->cincilx = 1;
  TKQHuman* u = unit(8, 10);
  task(u, '^', 14, 10, true);
  going_step(*u);
  EXPECT_EQ(kinds(*u), "a");  // goes on as an attack-move to its hex
  EXPECT_EQ(u->activity, 2);
}

TEST_F(Going, RocketUnitsDoNotLookForJobs) {
  TKQHuman* u = unit(8, 10);
  u->typ_utoku = typ_no_job_search;
  task(u, '^', 14, 10, true);
  going_step(*u);
  EXPECT_EQ(kinds(*u), "^");
  EXPECT_EQ(u->plan, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"arrive ^ plan 0"}));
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
  EXPECT_TRUE(calls.empty());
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
  EXPECT_EQ(v->activity, 2);
  EXPECT_EQ(v->plan, 0x2);
}

TEST_F(Going, TigersRunTheFirstStepsOfAStraightStretch) {
  struct Case {
    std::uint8_t cls;
    std::int32_t plan;
    std::vector<std::int32_t> want_nfazi;
  } cases[] = {
      {class_tiger, 0x222, {5, 5, 10}},
      {class_prakun, 0x222, {5, 5, 10}},
      {class_tiger, 0x232, {10, 10, 10}},
      {class_tiger, 0x2222, {5, 5, 5, 5}},
      {0, 0x222, {10, 10, 10}},  // others never run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    TKQHuman* u = unit(4, 10);
    u->povolani = c.cls;
    going_links.priprav_cinnost = [](TKQUnit& x) {
      x.nfazi = 10;  // a straight step of ten phases, the unit staying put
    };
    task(u, 'M', 20, 10);
    u->plan = c.plan;
    std::vector<std::int32_t> got;
    for (size_t k = 0; k < c.want_nfazi.size(); ++k) {
      u->activity = 0;
      going_step(*u);
      got.push_back(u->nfazi);
    }
    EXPECT_EQ(got, c.want_nfazi);
    remove_unit(u, 0);
    u->placed = false;
  }
}

TEST_F(Going, BuildingsGoNowhere) {
  TKQBuilding* b = unit<TKQBuilding>(8, 10);
  task(b, 'M', 12, 10);
  ai::kreditu_k_dispozici = -1;
  going_step(*b);
  EXPECT_EQ(b->activity, 0);
  EXPECT_EQ(new_first_unit, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(on_map(b));
}

}  // namespace
