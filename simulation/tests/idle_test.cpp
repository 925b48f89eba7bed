// Idle units: the periodic search for work, the adjacent jobs by class,
// homesickness, the trucks' crates and stores, the starters and the
// deliveries, on a small map with units placed by the shared test world.
#include "simulation/umikroai_idle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_going.h"
#include "simulation/umikrotasks.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_tech.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

// Joins the letters of the unit's tasks in list order, the current one first, so one string
// comparison checks number, kind and order at once. An empty string means the unit has no task.
std::string kinds(const TKQUnit& u) {
  std::string k;
  for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) k += t->druh;
  return k;
}

// (x, y) + k times the vector of direction d.
std::int32_t nx(std::int32_t x, int d, int k = 1) { return x + k * dxh[std::size_t(d)]; }
// Steps add up linearly with no correction for odd rows, so ny(10, 0, 3) is the row three hexes
// away in direction 0. Always pair it with nx using the same d and k, or the two give no common
// hex.
std::int32_t ny(std::int32_t y, int d, int k = 1) { return y + k * dyh[std::size_t(d)]; }

// SetUp writes this into the heal time's value 0, and the healing test expects it back as the
// length of the activity, which shows that the time comes from the rules table.
constexpr std::int32_t kHealPhases = 33;

// Fixture for units standing on a small map whose ticks are never run: each test sets the phase
// and the tick itself and calls one idle routine directly. The rules live in globals, so SetUp
// fills them and TearDown puts them back. The helpers are public because the case tables reach
// them through an Idle&, and a derived test class may not use protected members through a
// reference to its base.
class Idle : public ::testing::Test {
 public:
  void SetUp() override {
    // Taken before the first change below; TearDown writes these copies back, so a test may alter
    // a rule such as defml.hs_delay without restoring it. The building rules have no copy and are
    // simply emptied afterwards.
    saved_humans_ = defhumans;
    saved_upgrades_ = defupgrades;
    saved_ml_ = defml;
    const std::pair<std::uint8_t, std::uint8_t> types[] = {
        {class_soldier, classtype_soldier},   {class_engineer, classtype_engineer},
        {class_mechanic, classtype_mechanic}, {class_scientist, classtype_scientist},
        {class_apeman, classtype_apeman},     {class_tiger, classtype_tiger},
    };
    for (auto [cls, type] : types) defhumans.classes[cls].class_type = type;
    defbuildings.buildings.clear();
    defbuildings.buildings.resize(50);
    // Record k + 1 describes kind k, the same shift that building() uses when it sets druh to kind
    // + 1. Change one and the other must follow, or a depot would be looked up as a different
    // kind.
    for (std::int32_t k = 0; k <= 39; ++k) defbuildings.buildings[std::size_t(k + 1)].kind = k;
    defupgrades[upgr_HealTime].values[0] = kHealPhases;
    // Sides are friendly only to themselves. Side 0, which the crates and the wild animal use, is
    // therefore an enemy of side 1 as well.
    for (int a = 0; a <= 8; ++a)
      for (int b = 0; b <= 8; ++b) attitudes[a][b] = a == b ? attitude_friend : attitude_enemy;
    tick = 501;
  }
  void TearDown() override {
    // Must happen here, while world_ still exists: base_ is a member of the fixture and was not
    // allocated, so it must not be left to be freed.
    if (bases[1] == &base_) bases[1] = nullptr;  // the world's reset frees what the list holds
    nbases = 0;
    defhumans = saved_humans_;
    defbuildings.buildings.clear();
    defupgrades = saved_upgrades_;
    defml = saved_ml_;
  }

  // A human at home on its hex, in hold mode unless `free`.
  TKQHuman* human(std::uint8_t cls, std::int32_t x, std::int32_t y, bool free = false, std::int32_t side = 1) {
    // The 0 is the facing, and the tests count on it: a target in direction 0 is already ahead,
    // one in direction 2 or 4 calls for a turn. Home is the unit's own hex, so a test of
    // homesickness has to move domovx and domovy afterwards.
    TKQHuman* h = world_.human(std::uint8_t(side), x, y, cls, 0, false);
    h->freemode = free;
    h->domovx = x;
    h->domovy = y;
    return h;
  }
  TKQBuilding* building(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t side = 1) {
    TKQBuilding* b = world_.unit<TKQBuilding>(std::uint8_t(side));
    // Stored one higher than the b_ constant, to match the rules records filled in SetUp.
    b->druh = std::uint8_t(kind + 1);
    zarn_testing::TestWorld::place(b, x, y, 0, false);
    return b;
  }
  TKQUnit* crate(std::int32_t x, std::int32_t y, std::uint8_t type = mat_cans) {
    // Crates are plain units of side 0 that carry their material in CrateType.
    TKQUnit* c = world_.unit<TKQUnit>(0);
    c->FTyp = typ_unit;
    c->CrateType = type;
    c->stav1 = 1;
    zarn_testing::TestWorld::place(c, x, y, 0, false);
    return c;
  }
  // A base of side 1 with an empty pool, given to the building.
  void give_base(TKQBuilding& b) {
    // Starts from an empty stock on every call, so a test looping over cases can compare absolute
    // amounts. There is one pool and one base for the whole fixture, always in slot 1; a second
    // call takes them over for the new building.
    pool_ = tpool{};
    pool_.side = b.strana;
    base_ = tbase{};
    base_.side = b.strana;
    base_.pool = &pool_;
    nbases = 1;
    bases[1] = &base_;
    b.base = 1;
  }
  // A tick on which the unit passes no time.
  static void no_pastime(const TKQUnit& u) { tick = u.cislo % 4 + 1; }

  // Declared before pool_ and base_, hence destroyed after them; TearDown has to cut the link from
  // bases[1] before that.
  zarn_testing::TestWorld world_{{.width = 30, .height = 24, .seed = 5, .running = false}};
  tpool pool_;
  tbase base_;

 private:
  decltype(defhumans) saved_humans_;
  decltype(defupgrades) saved_upgrades_;
  tdefml saved_ml_;
};

// ---- The periodic search for work ----------------------------------------------------

TEST_F(Idle, HoldModeEngineerRepairsEvery15thIdleTickFreeModeSearchesEvery20th) {
  // The same engineer stands beside the same damaged lab in all rows. In hold mode he repairs it
  // at phases 15 and 30 but not at 14; in free mode the neighbouring job is not started, and
  // phases 20 and 40 give him the search task '~' instead.
  struct Case {
    bool free;
    std::int32_t faze;
    std::int32_t activity;
    std::string tasks;
  } cases[] = {
      {false, 15, act_repair_building, ""}, {false, 30, act_repair_building, ""}, {false, 14, act_none, ""},
      {true, 20, act_none, "~"},            {true, 40, act_none, "~"},            {true, 15, act_none, ""},
  };
  TKQHuman* eng = human(class_engineer, 10, 10);
  TKQBuilding* damaged = building(b_lab, nx(10, 2), ny(10, 2));
  damaged->health = 600;
  // Once is enough for all rows: the unit keeps its number and nothing in the loop moves the tick.
  no_pastime(*eng);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.free) + " " + std::to_string(c.faze));
    // The engineer is reused, so everything the previous row may have left is cleared. The
    // direction goes back to 0 so that the later check for 2 proves he was turned towards the lab.
    destroy_unit_tasks(eng);
    eng->activity = act_none;
    eng->cilcinnosti = nullptr;
    eng->smer = 0;
    eng->freemode = c.free;
    eng->faze = c.faze;
    jestli_nemas_zadny_ukol_tak_si_neco_vymysli(*eng);
    EXPECT_EQ(eng->activity, c.activity);
    EXPECT_EQ(kinds(*eng), c.tasks);
    if (c.activity == act_repair_building) {
      EXPECT_EQ(eng->cilcinnosti, damaged);
      EXPECT_EQ(eng->smer, 2) << "faces the building";
      EXPECT_EQ(eng->nfazi, 50);
    }
  }
}

// Every row uses phase 40, at which a free unit gets '~', so an empty result comes from the
// condition set in that row and not from the phase.
TEST_F(Idle, SearchTaskOnlyForAFreeUnitNobodyHolds) {
  struct Case {
    const char* name;
    std::function<void(TKQHuman& h, TKQHuman& healer)> set;
    std::string tasks;
  } cases[] = {
      {"free", [](TKQHuman&, TKQHuman&) {}, "~"},
      {"a healer's patient", [](TKQHuman& h, TKQHuman& healer) {
         // Both ends of the link are made by hand: the healer's task points at the patient and the
         // patient's je_cilem points back at the healer.
         tukol* t = pridej_dalsi_ukol(&healer, false);
         t->druh = 'l';
         t->cilobj = &h;
         h.je_cilem = &healer;
       }, ""},
      {"a wild animal", [](TKQHuman& h, TKQHuman&) {
         h.strana = 0;
         h.povolani = class_tiger;
       }, ""},
      {"inside another unit", [](TKQHuman& h, TKQHuman& healer) { h.jeuvnitr = &healer; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* h = human(class_soldier, 10, 10, true);
    TKQHuman* healer = human(class_scientist, 5, 5);
    c.set(*h, *healer);
    h->faze = 40;
    hledej_si_praci(*h);
    EXPECT_EQ(kinds(*h), c.tasks);
    // Undoes the row that put the man inside the healer, before both are taken off the map. The
    // next row places new units on the same hexes, so these must be free again.
    h->jeuvnitr = nullptr;
    destroy_unit_tasks(h);
    destroy_unit_tasks(healer);
    for (TKQUnit* u : std::vector<TKQUnit*>{h, healer}) {
      remove_unit(u, 0);
      u->placed = false;
    }
  }
}

// ---- Adjacent jobs by class -------------------------------------------------------------

TEST_F(Idle, SoldierHelpsBuildUnlessHeHasAnAttackTarget) {
  // He faces direction 0, with the building site next to him in direction 4 and the enemy three
  // hexes straight ahead. Both jobs are possible in the second row, so the result shows which one
  // wins.
  TKQHuman* s = human(class_soldier, 10, 10);
  TKQBuilding* site = building(b_lab, nx(10, 4), ny(10, 4));
  site->activity = act_build;
  TKQHuman* enemy = human(class_soldier, nx(10, 0, 3), ny(10, 0, 3), false, 2);
  struct Case {
    TKQUnit* attack_target;
    std::int32_t activity;
    TKQUnit* target;
  } cases[] = {
      {nullptr, act_help_build, site},
      {enemy, act_attack, enemy},  // 'A' comes first; he already faces the enemy
  };
  for (const Case& c : cases) {
    s->activity = act_none;
    s->cilcinnosti = nullptr;
    // Facing the enemy again matters: from another direction the attack could begin with a turn,
    // and the activity would not be act_attack.
    s->smer = 0;
    s->AttackTarget = c.attack_target;
    zkus_neco_delat_jednotko(*s);
    EXPECT_EQ(s->activity, c.activity);
    EXPECT_EQ(s->cilcinnosti, c.target);
  }
  EXPECT_EQ(s->smer, 0);
}

// Both friends are equally wounded, so only the direction decides: 4 wins over 1, 5 over 0 and 3
// over 2. The last row also lowers the health to 200, where the patient counts as lying; at 600 he
// does not.
TEST_F(Idle, ScientistHealsTheWoundedFriendInTheHigherDirection) {
  struct Case {
    int a, b;  // directions of the two wounded friends
    std::int32_t health;
    bool lies;
  } cases[] = {{1, 4, 600, false}, {0, 5, 600, false}, {2, 3, 200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
    TKQHuman* doc = human(class_scientist, 10, 10);
    TKQHuman* first = human(class_soldier, nx(10, c.a), ny(10, c.a));
    TKQHuman* second = human(class_soldier, nx(10, c.b), ny(10, c.b));
    first->health = second->health = c.health;
    // The finder is asked first on its own, then the whole idle step must settle on the same
    // patient.
    EXPECT_EQ(zkus_nekoho_lecit(*doc), second);
    zkus_neco_delat_jednotko(*doc);
    EXPECT_EQ(doc->activity, act_heal);
    EXPECT_EQ(doc->cilcinnosti, second);
    EXPECT_EQ(doc->smer, c.b);
    EXPECT_EQ(doc->nfazi, kHealPhases);
    EXPECT_EQ(doc->cil_lezi, c.lies);
    for (TKQUnit* u : std::vector<TKQUnit*>{doc, first, second}) {
      remove_unit(u, 0);
      u->placed = false;
    }
  }
}

// Candidates that must be passed over stand next to the searcher, so a null result is due to the
// filter and not to distance.
TEST_F(Idle, FindersSkipWhatDoesNotFit) {
  TKQHuman* mech = human(class_mechanic, 10, 10);
  TKQVehicle* whole = world_.vehicle(1, nx(10, 0), ny(10, 0), 0, 0, false);
  TKQVehicle* foe = world_.vehicle(2, nx(10, 1), ny(10, 1), 0, 0, false);
  foe->health = 300;
  EXPECT_EQ(zkus_neco_opravit(*mech), nullptr) << "a friend at full health, an enemy";
  // One point below full health is enough to make the vehicle a repair job, while the enemy at 300
  // is still ignored.
  whole->health = 999;
  EXPECT_EQ(zkus_neco_opravit(*mech), whole);
  zkus_neco_delat_jednotko(*mech);
  EXPECT_EQ(mech->activity, act_repair_vehicle);
  EXPECT_EQ(mech->nfazi, 40);

  // A store of another side, or the one the unit fetches from, takes nothing.
  TKQHuman* eng = human(class_engineer, 20, 10);
  TKQBuilding* mine = building(b_depot, nx(20, 3), ny(10, 3));
  building(b_depot, nx(20, 5), ny(10, 5), 2);
  EXPECT_EQ(zkus_nekam_neco_odevzdat(*eng), mine);
  // His own depot is now the place he fetches from. The only other store belongs to side 2, so
  // nothing is left to deliver to.
  eng->transport = mine;
  EXPECT_EQ(zkus_nekam_neco_odevzdat(*eng), nullptr);
}

TEST_F(Idle, EngineerTakesANeighbouringCrateOrDeliversHisLoad) {
  TKQHuman* eng = human(class_engineer, 10, 10);
  TKQUnit* c = crate(nx(10, 1), ny(10, 1));
  zkus_neco_delat_jednotko(*eng);
  EXPECT_EQ(kinds(*eng), "C");
  EXPECT_EQ(std::make_pair(eng->ukol->cilxs, eng->ukol->cilys), std::make_pair(c->xs, c->ys));

  // A crate he has reserved, or an artefact, ends the walk without a task.
  for (auto set : {+[](TKQUnit& cr, TKQHuman& h) { cr.activity = h.cislo; },
                   +[](TKQUnit& cr, TKQHuman&) { cr.CrateType = mat_artefact; }}) {
    destroy_unit_tasks(eng);
    // Puts back a plain, unreserved crate before the row's change is applied, so the reservation
    // of the first row does not also explain the result of the second.
    c->activity = 0;
    c->CrateType = mat_cans;
    set(*c, *eng);
    zkus_neco_delat_jednotko(*eng);
    EXPECT_EQ(kinds(*eng), "");
    EXPECT_EQ(eng->activity, act_none);
  }

  TKQBuilding* depot = building(b_depot, nx(10, 4), ny(10, 4));
  give_base(*depot);
  // The crate is still an artefact from the last row and gives him no task, so with a load in hand
  // the depot is the job that remains. The 10 units of oil move from the man to the pool within
  // this single call.
  eng->conese = mat_oil;
  eng->koliknese = 10;
  zkus_neco_delat_jednotko(*eng);
  EXPECT_EQ(pool_.mats[mat_oil], 10);
  EXPECT_EQ(eng->conese, 0);
  EXPECT_EQ(eng->koliknese, 0);
}

// The depot and the crate both touch the truck. With 30 + 20 = 50 aboard it still goes for the
// crate and keeps its cargo; with 60 + 40 = 100 it unloads at once without any task, leaving 60
// and 40 in stock and 0 aboard.
TEST_F(Idle, TrucksTakeCratesUntilFullThenUnloadAtTheirStore) {
  struct Case {
    const char* name;
    std::int32_t cans, oil;
    std::string tasks;
    std::int32_t stock_cans, stock_oil, cargo;
  } cases[] = {
      {"empty truck", 0, 0, "C", 0, 0, 0},
      {"half full", 30, 20, "C", 0, 0, 50},
      {"full truck", 60, 40, "", 60, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQVehicle* truck = world_.vehicle(1, 10, 10, 12, 0, false);
    TKQUnit* cr = crate(nx(10, 2), ny(10, 2));
    TKQBuilding* depot = building(b_depot, nx(10, 5), ny(10, 5));  // both next to it
    give_base(*depot);
    truck->Kolik_ceho_veze[mat_cans] = c.cans;
    truck->Kolik_ceho_veze[mat_oil] = c.oil;
    // Entry 0 holds the total of the other entries, so it has to be set along with them.
    truck->Kolik_ceho_veze[0] = c.cans + c.oil;
    // One of the phases at which a unit in hold mode looks for work.
    truck->faze = 15;
    no_pastime(*truck);
    jestli_nemas_zadny_ukol_tak_si_neco_vymysli(*truck);
    EXPECT_EQ(kinds(*truck), c.tasks);
    if (!c.tasks.empty()) {
      EXPECT_EQ(std::make_pair(truck->ukol->cilxs, truck->ukol->cilys), std::make_pair(cr->xs, cr->ys));
    }
    EXPECT_EQ(pool_.mats[mat_cans], c.stock_cans);
    EXPECT_EQ(pool_.mats[mat_oil], c.stock_oil);
    EXPECT_EQ(truck->Kolik_ceho_veze[0], c.cargo);
    for (TKQUnit* u : std::vector<TKQUnit*>{truck, cr, depot}) {
      destroy_unit_tasks(u);
      remove_unit(u, 0);
      u->placed = false;
    }
  }
}

// The load, the total and the transport link must all survive, so that nothing is lost when there
// is no stock to receive it.
TEST_F(Idle, UnloadingIntoABuildingWithoutBaseDeliversNothing) {
  TKQVehicle* truck = world_.vehicle(1, 10, 10, 12, 0, false);
  TKQBuilding* depot = building(b_depot, nx(10, 0), ny(10, 0));
  truck->Kolik_ceho_veze[mat_cans] = truck->Kolik_ceho_veze[0] = 10;
  truck->transport = depot;
  Vyloz_nakladak(*truck, *depot);
  EXPECT_EQ(truck->Kolik_ceho_veze[mat_cans], 10);
  EXPECT_EQ(truck->Kolik_ceho_veze[0], 10);
  EXPECT_EQ(truck->transport, depot);
}

// Load and transport link are settled separately. Crates leave the carrier and clear the link; an
// artefact stays in his hands though the link is cleared; without a base both remain.
TEST_F(Idle, DeliveredLoadGoesIntoTheBaseStock) {
  struct Case {
    const char* name;
    bool base;
    std::int32_t kind;
    std::int32_t stock, carried;
    bool transport_kept;
  } cases[] = {
      {"crates", true, mat_cans, 10, 0, false},
      {"an artefact stays", true, mat_artefact, 0, 10, false},
      {"no base", false, mat_cans, 0, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* h = human(class_engineer, 10, 10);
    TKQBuilding* depot = building(b_depot, nx(10, 0), ny(10, 0));
    // Needed for the row without a base, which skips give_base and would otherwise still see the
    // 10 cans of the first row.
    pool_ = tpool{};
    if (c.base) give_base(*depot);
    h->conese = c.kind;
    h->koliknese = 10;
    h->transport = depot;
    odevzdej_bednicku(*h, *depot);
    EXPECT_EQ(pool_.mats[mat_cans], c.stock);
    EXPECT_EQ(h->koliknese, c.carried);
    EXPECT_EQ(h->transport != nullptr, c.transport_kept);
    for (TKQUnit* u : std::vector<TKQUnit*>{h, depot}) {
      remove_unit(u, 0);
      u->placed = false;
    }
    nbases = 0;
  }
}

// ---- The idle entry -----------------------------------------------------------------------

TEST_F(Idle, UnitServingARequestStepsAsideFirst) {
  TKQHuman* filer = human(class_soldier, 5, 5);
  TKQHuman* h = human(class_soldier, 10, 10);
  no_pastime(*h);
  ai::tzadost* r = nova_zadost(filer);
  // The request is marked accepted and tied to the man by hand, in place of the steps that would
  // normally lead there.
  r->akceptovana = 1;
  h->plnena_zadost = r;
  // Phase 1 lies outside the periodic search for work, so the '>' task can only stem from the
  // request.
  h->faze = 1;
  jestli_nemas_zadny_ukol_tak_si_neco_vymysli(*h);
  EXPECT_EQ(kinds(*h), ">");

  // Once its filer is gone the request is released and the step aside dropped.
  zrus_podane_i_plnene_zadosti(filer);
  // The same entry is called again without resetting anything: it must clean up the '>' task it
  // gave before.
  jestli_nemas_zadny_ukol_tak_si_neco_vymysli(*h);
  EXPECT_EQ(kinds(*h), "");
  EXPECT_EQ(h->plnena_zadost, nullptr);
}

TEST_F(Idle, TaskAimedAtTheUnitItselfIsDropped) {
  TKQHuman* h = human(class_soldier, 10, 10);
  no_pastime(*h);
  tukol* t = pridej_dalsi_ukol(h, false);
  t->druh = 'M';
  t->cilobj = h;
  // Any value but 0 would do; it shows that the plan is dropped together with the task.
  h->plan = 7;
  jestli_nemas_zadny_ukol_tak_si_neco_vymysli(*h);
  EXPECT_EQ(kinds(*h), "");
  EXPECT_EQ(h->plan, 0);
}

// The search hands over its result through the globals nejlepsi_ukol and nejlepsi_cil, which are
// filled here by hand. Job 'h' starts an activity at once, as the site is adjacent, while '<' and
// 'C' become tasks aimed at the target. With 10 cans in hand, 'C' adds no task.
TEST_F(Idle, TheJobFoundByTheSearchIsTaken) {
  TKQHuman* eng = human(class_engineer, 10, 10);
  TKQBuilding* site = building(b_lab, nx(10, 3), ny(10, 3));
  site->activity = act_build;
  TKQUnit* cr = crate(15, 15);
  struct Case {
    char job;
    TKQUnit* target;
    std::int32_t carried;
    std::string tasks;
    std::int32_t activity;
  } cases[] = {
      {'h', site, 0, "", act_help_build}, {'<', site, 0, "<", act_none}, {'C', cr, 0, "C", act_none},
      {'C', site, 10, "", act_none},  // carrying: delivers instead
      {'{', nullptr, 0, "", act_none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.job));
    destroy_unit_tasks(eng);
    eng->activity = act_none;
    eng->conese = c.carried != 0 ? mat_cans : 0;
    eng->koliknese = c.carried;
    nejlepsi_ukol = c.job;
    nejlepsi_cil = c.target;
    udelej_to_co_sis_nasla_jednotko(*eng);
    EXPECT_EQ(kinds(*eng), c.tasks);
    EXPECT_EQ(eng->activity, c.activity);
    if (!c.tasks.empty()) {
      EXPECT_EQ(eng->ukol->cilxs, c.target->xs);
    }
  }
  // These globals outlive the test, so they are blanked to keep a later one from finding this job.
  nejlepsi_ukol = ' ';
  nejlepsi_cil = nullptr;
}

// ---- Homesickness -----------------------------------------------------------------------

TEST_F(Idle, HomesickUnitIsSentHomeAfterTheDelay) {
  // With a delay of 3 the counter stesk climbs 1, 2, 3 over three calls without effect; the fourth
  // call goes past the delay, gives the task 'a' towards the home hex and sets the counter back to
  // 0. Home is 18 - 10 = 8 hexes away, beyond the limit of 5; a home exactly 5 away does not count
  // as far.
  defml.hs_distance = 5;
  defml.hs_delay = 3;
  struct Case {
    const char* name;
    std::function<void(TKQHuman&)> set;
    std::int32_t calls;
    std::string tasks;  // after the last call
    std::int32_t stesk;
  } cases[] = {
      {"8 hexes away: on the fourth call", [](TKQHuman&) {}, 4, "a", 0},
      {"not yet on the third", [](TKQHuman&) {}, 3, "", 3},
      {"within the distance", [](TKQHuman& h) { h.domovx = h.xs - 5; }, 2, "", 0},
      {"hold mode", [](TKQHuman& h) { h.freemode = false; }, 5, "", 0},
      {"a player's task", [](TKQHuman& h) {
         pridej_dalsi_ukol(&h, true)->druh = 'M';
       }, 5, "M", 0},
      {"busy", [](TKQHuman& h) { h.activity = act_wait; }, 5, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQHuman* h = human(class_soldier, 18, 10, true);
    // human() has just made his present hex his home, so it is moved here. The row's own change
    // must come after this, because one row sets domovx again.
    h->domovx = 10;
    h->domovy = 10;
    c.set(*h);
    for (std::int32_t i = 0; i < c.calls; ++i) obsluz_stesk(*h);
    EXPECT_EQ(kinds(*h), c.tasks);
    EXPECT_EQ(h->stesk, c.stesk);
    if (c.tasks == "a") {
      EXPECT_EQ(std::make_pair(h->ukol->cilxs, h->ukol->cilys), std::make_pair(10, 10));
    }
    destroy_unit_tasks(h);
    remove_unit(h, 0);
    h->placed = false;
  }
}

// The counter starts at 3, so the next call would send him home. As the man on his home hex lives
// only 2 hexes from it, the counter is halved instead: counted up to 4 and halved gives the
// expected 2, whereas half of 3 would be 1.
TEST_F(Idle, HomeHexHeldByANeighbourHalvesTheHomesickness) {
  defml.hs_distance = 5;
  defml.hs_delay = 3;
  TKQHuman* h = human(class_soldier, 18, 10, true);
  h->domovx = 10;
  h->domovy = 10;
  TKQHuman* squatter = human(class_soldier, 10, 10);
  squatter->domovx = 12;  // its own home is 2 hexes from there
  h->stesk = 3;
  obsluz_stesk(*h);
  EXPECT_EQ(h->stesk, 2);
  EXPECT_EQ(kinds(*h), "");

  // Now 3 hexes from his own home, the occupant no longer holds the wanderer back.
  squatter->domovx = 13;
  h->stesk = 3;
  obsluz_stesk(*h);
  EXPECT_EQ(kinds(*h), "a");
}

// A home can be a unit instead of a hex. The delay of 1 makes the first call only count and the
// second give the task: 'E' for a vehicle, 'e' for a building, aimed at the unit itself.
TEST_F(Idle, HomesickForAHomeUnitBoardsOrEntersIt) {
  defml.hs_delay = 1;
  TKQVehicle* car = world_.vehicle(1, 20, 20, 0, 0, false);
  TKQBuilding* house = building(b_lab, 5, 20);
  struct Case {
    TKQUnit* home;
    std::string tasks;
  } cases[] = {{car, "E"}, {house, "e"}};
  for (const Case& c : cases) {
    TKQHuman* h = human(class_soldier, 10, 10, true);
    // A domovx of -1 marks this form of home, and domovy then holds the unit's number instead of a
    // row.
    h->domovx = -1;
    h->domovy = c.home->cislo;
    obsluz_stesk(*h);
    EXPECT_EQ(kinds(*h), "");
    obsluz_stesk(*h);
    EXPECT_EQ(kinds(*h), c.tasks);
    EXPECT_EQ(h->ukol->cilobj, c.home);
  }
}

// ---- Starters ----------------------------------------------------------------------------

TEST_F(Idle, OccupyingTakesTheTimeOfTheKindAndSkill) {
  // The length depends on both columns: a lab takes 29 phases at skill 9 but 51 at skill 3, and a
  // depot 54 at skill 0. The skill read is skills[2].
  struct Case {
    std::int32_t kind;
    std::uint8_t skill;
    std::int32_t phases;
  } cases[] = {
      {b_lab, 9, 29},      {b_lab, 3, 51},      {b_depot, 0, 54},
      {b_warehouse, 10, 56}, {b_factory, 12, 50}, {b_barracks, 7, 51},
  };
  TKQHuman* eng = human(class_engineer, 10, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.skill));
    TKQBuilding* b = building(c.kind, nx(10, 1), ny(10, 1), 2);
    eng->skills[2] = c.skill;
    zacni_obsazovat(*eng, *b);
    EXPECT_EQ(eng->activity, act_capture);
    EXPECT_EQ(eng->nfazi, c.phases);
    EXPECT_EQ(eng->cilcinnosti, b);
    EXPECT_EQ(eng->smer, 1);
    remove_unit(b, 0);
    b->placed = false;
  }
  try {
    // The engineer stands in for the building. Anything that is not a building must raise the
    // exception, and its text is compared whole, including the number in it.
    zacni_obsazovat(*eng, *eng);
    FAIL() << "no assertion";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Assertion failure (UMikroAI, line 688)");
  }
}

// The attacker faces 0 and the target stands three hexes off. An upright soldier first turns, left
// for direction 4 and right for 2, in 4 phases; a crawling one and a vehicle start the attack even
// with the target in direction 3. The tiger only enters act_wait and records no target, and the
// ape-man starts no activity, yet both get zavazeni 4.
TEST_F(Idle, AttackStartsOrTurnsByWhoAttacks) {
  struct Case {
    const char* name;
    std::function<TKQUnit*(Idle&)> make;
    int target_dir;
    std::int32_t activity, nfazi, faze;
    bool target_recorded;
    std::uint8_t zavazeni;  // 0: the turn's preparation decides
  } cases[] = {
      {"facing soldier", [](Idle& t) { return t.human(class_soldier, 10, 10); }, 0, act_attack, 2, 1, true, 4},
      {"soldier turns left", [](Idle& t) { return t.human(class_soldier, 10, 10); }, 4, act_attack_left, 4, 1, true, 0},
      {"soldier turns right", [](Idle& t) { return t.human(class_soldier, 10, 10); }, 2, act_attack_right, 4, 1, true,
       0},
      {"crawling soldier", [](Idle& t) {
         TKQHuman* h = t.human(class_soldier, 10, 10);
         h->plizi = true;
         return h;
       }, 3, act_attack, 2, 1, true, 4},
      {"tiger", [](Idle& t) { return t.human(class_tiger, 10, 10); }, 3, act_wait, 2, 1, false, 4},
      {"ape-man facing", [](Idle& t) { return t.human(class_apeman, 10, 10); }, 0, act_none, 0, 0, false, 4},
      {"vehicle", [](Idle& t) { return t.world_.vehicle(1, 10, 10, 0, 0, false); }, 3, act_attack, 2, 1, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKQUnit* u = c.make(*this);
    TKQHuman* target = human(class_soldier, nx(10, c.target_dir, 3), ny(10, c.target_dir, 3), false, 2);
    zacni_utocit(*u, *target);
    EXPECT_EQ(u->activity, c.activity);
    EXPECT_EQ(u->nfazi, c.nfazi);
    EXPECT_EQ(u->faze, c.faze);
    EXPECT_EQ(u->cilcinnosti, c.target_recorded ? target : nullptr);
    if (c.zavazeni != 0) {
      EXPECT_EQ(u->zavazeni, c.zavazeni);
    }
    for (TKQUnit* x : std::vector<TKQUnit*>{u, target}) {
      remove_unit(x, 0);
      x->placed = false;
    }
  }
}

// The return value tells whether the attack itself began: a turn alone gives false, so a caller
// has to ask again later. An attack on a hex leaves cilcinnosti null, since there is no target
// unit.
TEST_F(Idle, AttackOnAHexTurnsFirstAndNeedsAHumanOrVehicle) {
  TKQHuman* h = human(class_soldier, 10, 10);
  EXPECT_FALSE(zacni_utocit_na_misto(*h, nx(10, 2, 3), ny(10, 2, 3)));
  EXPECT_EQ(h->activity, act_attack_right);
  EXPECT_EQ(h->nfazi, 4);
  // The turn is cancelled before any of its phases ran, so he still faces 0 and the next target is
  // straight ahead.
  h->activity = act_none;
  EXPECT_TRUE(zacni_utocit_na_misto(*h, nx(10, 0, 3), ny(10, 0, 3)));
  EXPECT_EQ(h->activity, act_attack);
  EXPECT_EQ(h->cilcinnosti, nullptr);
  TKQBuilding* b = building(b_lab, 20, 10);
  EXPECT_FALSE(zacni_utocit_na_misto(*b, 22, 10));
  EXPECT_EQ(b->activity, act_none);
}

// The vehicle stands in direction 2 of the man and also heads that way. He turns from 0 to 2 and
// reserves the hex the vehicle now occupies, which he enters as it moves on.
TEST_F(Idle, PushingFacesTheVehiclesWayAndReservesTheHexAhead) {
  TKQHuman* h = human(class_soldier, 10, 10);
  TKQVehicle* v = world_.vehicle(1, nx(10, 2), ny(10, 2), 0, 2, false);
  zacni_tlacit(*h, *v);
  EXPECT_EQ(h->activity, act_push_vehicle);
  EXPECT_EQ(h->smer, 2);
  EXPECT_EQ(h->dalsismer, 2);
  EXPECT_EQ(std::make_pair(h->dalsix, h->dalsiy), std::make_pair(nx(10, 2), ny(10, 2)));
  EXPECT_EQ(h->nfazi, 100);
  EXPECT_EQ(h->faze, 1);
}

// ---- Pastimes ----------------------------------------------------------------------------

TEST_F(Idle, WanderingFarFromHomeDrawsNothing) {
  TKQHuman* h = human(class_soldier, 20, 10, true);
  h->domovx = 5;
  // Read only after the man is set up, so the comparison covers popojdi_clovicku alone. His home
  // is 15 hexes away, and an unchanged seed shows that the call gave up before drawing a random
  // number.
  const std::int32_t seed = foundation::randomseeds[6];
  popojdi_clovicku(*h);
  EXPECT_EQ(h->activity, act_none);
  EXPECT_EQ(foundation::randomseeds[6], seed);
}

}  // namespace
