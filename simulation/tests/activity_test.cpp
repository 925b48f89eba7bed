// The unit activity cycle: the order step, the rotating unit pass with its
// path credit, phases, per-side facts and deferred destruction.
#include "simulation/uactivity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ai/upathsearch.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/msgqueue.h"
#include "simulation/udebrief.h"
#include "simulation/umikroactions_place.h"
#include "simulation/utasks.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udestroy.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

std::vector<std::string> calls;
std::vector<std::int32_t> stepped;
void rec(const std::string& s) { calls.push_back(s); }

class Activity : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::init_rand(5);
    UGameInitInit();
    init_world_globals();
    init_unit_table();
    init_attitudes();
    init_side_fog();
    init_mikro_params();
    msg_init();
    map_create(30, 24);
    defbuildings.buildings.clear();
    defbuildings.buildings.resize(50);
    for (std::int32_t k = 0; k <= 39; ++k) defbuildings.buildings[std::size_t(k + 1)].kind = k;
    defvehicles.weapons[10].base_weapon = us_double_laser;
    tick = 700;
    first_unit = 1;
    ai::kreditu_k_dispozici = 0;
    common_hints = 0;
    calls.clear();
    stepped.clear();
    activity_links = {};
    activity_links.pln_ukol = nullptr;  // the cycle alone: tasks stay as they are
    activity_links.Common_Hint = [](std::int32_t n) { rec("hint " + std::to_string(n)); };
    activity_links.tick_count_ms = nullptr;
    reset_debriefing();
  }
  void TearDown() override {
    for (std::int32_t n = 1; n <= njednotek; ++n)
      if (TKQUnit* u = jednotky[n]) {
        if (on_map.count(u)) remove_unit(u, 0);
        destroy_unit_tasks(u);
        delete u;
        jednotky[n] = nullptr;
      }
    njednotek = 0;
    on_map.clear();
    while (seznam_beden != nullptr) {
      TKQUnit* c = seznam_beden->obj;
      destroy_crates(c);
    }
    for (std::int32_t s = 0; s <= 8; ++s) techs[9][s].res = false;
    druh_fogu = 0;
    map_kill(map);
    activity_links = {};
    MultiGetMsg = nullptr;
    Multiplayer = false;
    stop_action = false;
    defbuildings = tdefbuildings{};
    defvehicles.weapons[10].base_weapon = 0;
    reset_debriefing();
    tick = 0;
    UGameInitInit();
  }

  // A unit in the table, counted as placed; on the map at (x, y) when x is not 0.
  template <class U = TKQHuman>
  U* unit(std::int32_t side = 1, std::int32_t x = 0, std::int32_t y = 0) {
    U* u = new U;
    const std::int32_t n = ++njednotek;
    u->cislo = std::int16_t(n);
    u->strana = std::uint8_t(side);
    u->health = 1000;
    u->maxhealth = 1000;
    u->velikost = 1;
    u->xs = x;
    u->ys = y;
    u->placed = true;
    jednotky[n] = u;
    if (x != 0) {
      place_unit(u, 0);
      on_map.insert(u);
    }
    return u;
  }
  TKQBuilding* building(std::int32_t kind, std::int32_t side = 1) {
    TKQBuilding* b = unit<TKQBuilding>(side);
    b->druh = std::uint8_t(kind + 1);
    return b;
  }
  // A crate announced for tick `when`, at (x, y), not yet on the map.
  static TKQUnit* crate(std::int32_t when, std::int32_t x, std::int32_t y) {
    TKQUnit* c = new TKQUnit;
    c->cislo = -1;
    c->velikost = 1;
    c->health = 1000;
    c->xs = x;
    c->ys = y;
    c->stav2 = when;
    seznam_beden = new tjednabedna{c, seznam_beden};
    return c;
  }
  static bool listed(const TKQUnit* c) {
    for (const tjednabedna* b = seznam_beden; b; b = b->next)
      if (b->obj == c) return true;
    return false;
  }
  static void task(TKQUnit* u, char kind) { pridej_dalsi_ukol(u, false)->druh = kind; }

  std::set<TKQUnit*> on_map;
};

TEST_F(Activity, CreditIsCappedThenRaisedEachTick) {
  const struct {
    std::int32_t before, after;
  } cases[] = {{35000, 40000}, {-5000, 15000}, {20000, 40000}, {0, 20000}, {19999, 39999}};
  for (const auto& c : cases) {
    ai::kreditu_k_dispozici = c.before;
    zpracuj_cinnosti();
    EXPECT_EQ(ai::kreditu_k_dispozici, c.after) << c.before;
  }
  ai::kreditu_k_dispozici = 12345;
  first_unit = 9;
  init_mikro();
  EXPECT_EQ(ai::kreditu_k_dispozici, 0);
  EXPECT_EQ(first_unit, 1);
}

TEST_F(Activity, PassStartsAtFirstUnitWrapsAndHandsOverTheStart) {
  for (int i = 0; i < 10; ++i) unit();
  jednotky[3]->placed = false;  // skipped
  delete jednotky[5];
  jednotky[5] = nullptr;  // empty slot skipped
  activity_links.activity_step = [](TKQUnit& u) { stepped.push_back(u.cislo); };
  first_unit = 7;
  zpracuj_cinnosti();
  EXPECT_EQ(stepped, (std::vector<std::int32_t>{7, 8, 9, 10, 1, 2, 4, 6}));
  EXPECT_EQ(first_unit, 7) << "nobody ran out of credit: the start stays";

  // The first unit in pass order that finds the credit spent starts the next pass.
  const struct {
    std::vector<std::int32_t> exhausted;
    std::int32_t next_first;
  } cases[] = {{{2, 9}, 9}, {{4}, 4}, {{}, 4}, {{10, 1}, 10}};
  static std::set<std::int32_t> out;
  activity_links.activity_step = [](TKQUnit& u) {
    stepped.push_back(u.cislo);
    if (out.count(u.cislo) && new_first_unit == 0) new_first_unit = u.cislo;
  };
  for (const auto& c : cases) {
    out = {c.exhausted.begin(), c.exhausted.end()};
    const std::int32_t start = first_unit;
    stepped.clear();
    zpracuj_cinnosti();
    EXPECT_EQ(stepped.front(), start);
    EXPECT_EQ(first_unit, c.next_first);
  }
}

TEST_F(Activity, PhasesAdvanceAndTheActivityClosesWhenDone) {
  TKQHuman* h = unit();
  h->activity = act_wait;
  h->nfazi = 3;
  h->faze = 0;
  activity_links.pln_ukol = [](TKQUnit* u) { rec("pln_ukol " + std::to_string(u->cislo)); };
  std::vector<std::pair<std::int32_t, std::int32_t>> seen;
  for (int t = 0; t < 5; ++t) {
    zpracuj_cinnosti();
    seen.push_back({h->activity, h->faze});
  }
  // Three phases, then closed at the start of the next step: idle, and the
  // executor asked in that same step and the one after.
  EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{9, 1}, {9, 2}, {9, 3}, {0, 0}, {0, 0}}));
  EXPECT_EQ(calls, (std::vector<std::string>{"pln_ukol 1", "pln_ukol 1"}));

  // The closing routine decides what follows; an activity above 60 is reset.
  activity_links.dokonci_cinnost = [](TKQUnit& u) {
    rec("close " + std::to_string(u.activity));
    u.activity = 0;
  };
  activity_links.pln_ukol = nullptr;
  calls.clear();
  h->activity = 61;
  h->faze = 7;
  h->nfazi = 9;
  zpracuj_cinnosti();
  EXPECT_EQ(h->activity, 0);
  EXPECT_EQ(h->faze, 0);
  EXPECT_TRUE(calls.empty());
  h->activity = 32;
  h->faze = h->nfazi = 4;
  zpracuj_cinnosti();
  EXPECT_EQ(calls, (std::vector<std::string>{"close 32"}));
}

TEST_F(Activity, PerSideFactsAreGatheredFromPlacedUnits) {
  TKQHuman* sniper = unit(1);
  sniper->povolani = class_sniper;
  sniper->narod = 2;
  sniper->selected = 1;
  sniper->freemode = true;
  TKQHuman* changing = unit(1);
  changing->povolani = class_sniper;
  changing->activity = act_change_class;
  changing->cimbude = class_mortar;  // counts twice
  TKQHuman* held = unit(2);
  held->povolani = class_soldier;
  held->selected = 1;
  TKQVehicle* inside_of = unit<TKQVehicle>(2);
  TKQHuman* inside = unit(2);
  inside->selected = 1;
  inside->freemode = true;
  inside->jeuvnitr = inside_of;  // inside: not a selection fact
  unit<TKQVehicle>(3)->controler = controler_radar;
  unit<TKQVehicle>(3)->controler = controler_computer;
  TKQHuman* gone = unit(3);
  gone->povolani = class_bazooker;
  gone->placed = false;
  TKQBuilding* lab = building(b_lab_half, 4);
  lab->druh1 = 12 + 1;
  lab->druh2 = 15 + 1;
  TKQBuilding* factory = building(b_factory, 4);
  factory->activity = act_factory_construct;
  factory->crcontrol = controler_computer;
  factory->nfazi = 10;
  factory->faze = 3;
  TKQBuilding* done = building(b_workshop, 5);
  done->activity = act_factory_inside;
  done->crcontrol = controler_radar;
  done->faze = done->nfazi = 10;  // finished: no longer counted
  building(b_turret, 5)->zbran = 1;
  TKQBuilding* site = building(b_lab, 6);
  site->druh1 = 11 + 1;
  site->activity = act_build;  // not ready
  for (int i = 0; i < 60; ++i) unit<TKQVehicle>(7)->zbran = 10;

  collect_mikro_params();
  const TMikroItem& s1 = MikroParams[1];
  EXPECT_EQ(s1.SpecProfessions, 3);
  EXPECT_TRUE(s1.Nations[2]);
  EXPECT_TRUE(s1.Nations[0]);
  EXPECT_TRUE(s1.SelectedFree);
  EXPECT_FALSE(s1.SelectedHold);
  EXPECT_TRUE(MikroParams[2].SelectedHold);
  EXPECT_FALSE(MikroParams[2].SelectedFree);
  EXPECT_EQ(MikroParams[3].RemoteVehicles, 1);
  EXPECT_EQ(MikroParams[3].Computers, 1);
  EXPECT_EQ(MikroParams[3].SpecProfessions, 0);
  const TMikroItem& s4 = MikroParams[4];
  EXPECT_TRUE(s4.CompLab && s4.OptoLab && s4.Factory);
  EXPECT_FALSE(s4.SibLab || s4.BioLab);
  EXPECT_EQ(s4.Computers, 1);
  EXPECT_TRUE(MikroParams[5].Factory);
  EXPECT_EQ(MikroParams[5].RemoteVehicles, 0);
  EXPECT_EQ(MikroParams[5].Computers, 1);
  EXPECT_FALSE(MikroParams[6].SibLab);
  EXPECT_EQ(MikroParams[7].DoubleLasersCount, 50);
  EXPECT_EQ(MikroParams[7].DoubleLasers[50]->cislo, jednotky[njednotek - 10]->cislo);
  EXPECT_TRUE(GlobalParams);

  // Rebuilt from nothing every pass.
  for (std::int32_t n = 1; n <= njednotek; ++n) jednotky[n]->placed = false;
  collect_mikro_params();
  EXPECT_EQ(MikroParams[7].DoubleLasersCount, 0);
  EXPECT_EQ(MikroParams[1].SpecProfessions, 0);
  EXPECT_FALSE(GlobalParams);
}

TEST_F(Activity, WeaponlessBunkerHintIsShownOncePerPassUntilGiven) {
  ktery_hrac = 1;
  building(b_bunker, 1);
  building(b_turret, 1);
  building(b_bunker, 2);                          // not the local player's
  building(b_bunker, 1)->activity = act_suspend;  // stopped
  collect_mikro_params();
  EXPECT_EQ(calls, (std::vector<std::string>{"hint 15"}));
  calls.clear();
  common_hints = std::uint16_t(1u << 14);
  collect_mikro_params();
  EXPECT_TRUE(calls.empty());
}

TEST_F(Activity, UnitDestroyedDuringItsStepGoesWhenTheStepEnds) {
  unit(1, 5, 5);
  unit(1, 7, 5);
  unit(1, 9, 5);
  // Unit 1 destroys itself (deferred) and unit 3 (at once, not being stepped).
  activity_links.activity_step = [](TKQUnit& u) {
    stepped.push_back(u.cislo);
    if (u.cislo != 1) return;
    TKQUnit* self = &u;
    destroy_unit(self);
    EXPECT_EQ(WillBeDestroyed, 1);
    EXPECT_EQ(jednotky[1], &u) << "still there while stepped";
    TKQUnit* other = jednotky[3];
    destroy_unit(other);
    EXPECT_EQ(jednotky[3], nullptr);
  };
  on_map.clear();  // the destroyed ones leave the map themselves
  zpracuj_cinnosti();
  EXPECT_EQ(jednotky[1], nullptr);
  EXPECT_NE(jednotky[2], nullptr);
  EXPECT_EQ(stepped, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(NoDestroyUnit, 0);
  EXPECT_EQ(WillBeDestroyed, 0);
  on_map.insert(jednotky[2]);
}

TEST_F(Activity, DueOrdersGoToTheInterpreterAlsoUnderStopAction) {
  static std::vector<std::string> orders;
  orders.clear();
  activity_links.zpracuj_novy_prikaz = [](std::string_view m) { orders.emplace_back(m); };
  msg_add("a", false);
  msg_add("b", false);
  tick = 800;
  msg_add("late", false);
  tick = 700;
  stop_action = true;
  zpracuj_nove_prikazy();
  EXPECT_EQ(orders, (std::vector<std::string>{"a", "b"}));
  tick = 800;
  zpracuj_nove_prikazy();
  EXPECT_EQ(orders.back(), "late");

  // In a match the hook gives them; an empty message is skipped.
  static std::vector<std::string> feed;
  feed = {"x", "", "y"};
  orders.clear();
  Multiplayer = true;
  MultiGetMsg = [](std::string& d, std::size_t) {
    if (feed.empty()) return false;
    d = feed.front();
    feed.erase(feed.begin());
    return true;
  };
  zpracuj_nove_prikazy();
  EXPECT_EQ(orders, (std::vector<std::string>{"x", "y"}));
}

TEST_F(Activity, StopActionHoldsUnitsClearsTargetsAndUsesNoFuel) {
  TKQHuman* h = unit();
  TKQVehicle* v = unit<TKQVehicle>();
  h->AttackTarget = v;
  v->AttackTarget = h;
  activity_links.activity_step = [](TKQUnit& u) { stepped.push_back(u.cislo); };
  activity_links.zpracuj_fuel = [](TKQVehicle&) { rec("fuel"); };
  activity_links.zpracuj_cinnost_zbrane = [](TKQVehicle&) { rec("weapon"); };
  activity_links.vyber_cil_utoku = [](TKQUnit& u, bool) { rec("target " + std::to_string(u.cislo)); };
  // A script event of the facts step starts a dialogue.
  activity_links.Common_Hint = [](std::int32_t) { stop_action = true; };
  ktery_hrac = 1;
  building(b_bunker, 1);
  zpracuj_cinnosti();
  EXPECT_TRUE(stepped.empty());
  EXPECT_EQ(h->AttackTarget, nullptr);
  EXPECT_EQ(v->AttackTarget, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"weapon"}));
}

TEST_F(Activity, RemoteVehicleWithoutOperatorKeepsItsOrdersFor140Ticks) {
  const struct {
    char kind;
    bool dropped;
  } cases[] = {{'M', true}, {'D', false}, {'u', false}};
  for (const auto& c : cases) {
    TKQVehicle* v = unit<TKQVehicle>();
    v->controler = controler_radar;
    task(v, c.kind);
    activity_links.replace_remote_vehicle = [](TKQVehicle& r) { rec("replace " + std::to_string(r.stav3)); };
    calls.clear();
    int kept = 0;
    for (int t = 0; t < 150 && v->ukol != nullptr; ++t) {
      zpracuj_cinnost_jednotky(v);
      if (v->ukol != nullptr) ++kept;
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"replace 0"})) << c.kind;
    EXPECT_EQ(kept, c.dropped ? 140 : 150) << c.kind;
    v->placed = false;
  }
}

TEST_F(Activity, LongIdleHumanIsReportedOnceInTheDialogueLog) {
  activity_links.exclamation = [](TKQUnit&, const std::string& kind, const std::string& name, bool forced) {
    rec(kind + " " + name + (forced ? " forced" : ""));
  };
  ktery_hrac = 1;
  TKQHuman* h = unit();
  h->IdleTime = MaxUnitIdleTime + 100 * h->cislo - 2;
  const std::size_t log0 = DialogsLog.size();
  for (int t = 0; t < 4; ++t) zpracuj_cinnost_jednotky(h);
  EXPECT_EQ(calls, (std::vector<std::string>{"at_others ex_idle", "at_others ex_idle forced", "at_others ex_idle",
                                             "at_others ex_idle"}));
  ASSERT_EQ(DialogsLog.size(), log0 + 1);
  EXPECT_EQ(DialogsLog.back().LogType, lt_Idle);
  EXPECT_EQ(DialogsLog.back().LogAction, la_SelectUnit);

  // Below the limit: no remark; a task resets the count.
  calls.clear();
  h->IdleTime = MaxUnitIdleTime - 5;
  zpracuj_cinnost_jednotky(h);
  EXPECT_TRUE(calls.empty());
  task(h, 'M');
  zpracuj_cinnost_jednotky(h);
  EXPECT_EQ(h->IdleTime, 0);
}

TEST_F(Activity, UnitStepStateRules) {
  // Enforced sleep counts down; the shooter is forgotten after 350 ticks.
  TKQHuman* h = unit();
  h->Slept = 2;
  unit();  // the shooter
  h->kdo_postrelil = 2;
  h->kdy_postrelil = tick - 349;
  zpracuj_cinnost_jednotky(h);
  EXPECT_EQ(h->Slept, 1);
  EXPECT_EQ(h->kdo_postrelil, 2);
  h->kdy_postrelil = tick - 350;
  zpracuj_cinnost_jednotky(h);
  EXPECT_EQ(h->kdo_postrelil, 0);

  // Contamination costs a hit point a tick.
  h->CrateDX = 127;
  h->health = 1;
  zpracuj_cinnost_jednotky(h);
  zpracuj_cinnost_jednotky(h);
  EXPECT_EQ(h->health, 0);

  // Smoke by damage ratio.
  static std::vector<std::int32_t> levels;
  activity_links.change_kour_vozidla = [](TKQVehicle&, std::int32_t l) { levels.push_back(l); };
  TKQVehicle* v = unit<TKQVehicle>();
  v->maxhealth = 1000;
  const struct {
    std::int32_t health, level;
  } smoke[] = {{999, 0}, {499, 4}, {300, 2}, {249, 1}, {100, -1}};
  for (const auto& c : smoke) {
    levels.clear();
    v->health = c.health;
    zpracuj_cinnost_jednotky(v);
    EXPECT_EQ(levels, c.level < 0 ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{c.level}) << c.health;
  }

  // A player's order switches a hold-mode unit to free mode where the side allows.
  TKQHuman* f = unit(2);
  task(f, 'M');
  f->odhrace = true;
  HoldFreeMode[2] = false;
  zpracuj_cinnost_jednotky(f);
  EXPECT_TRUE(f->freemode);
  EXPECT_EQ(f->zavazeni, 3);
}

TEST_F(Activity, CratesLandWithinTheDelayAndAreAnnounced) {
  ktery_hrac = 1;
  ktery_fog = 1;
  druh_fogu = 1;  // fog off: every crate effect is shown
  activity_links.vybuch_materializace = [](std::int32_t x, std::int32_t y, bool in_fog) {
    rec("effect " + std::to_string(x) + "," + std::to_string(y) + (in_fog ? " in fog" : ""));
  };
  activity_links.prediction_sound = [](const TKQUnit&) { rec("prediction"); };
  TKQHuman* finder = unit(1, 3, 3);
  static TKQUnit* caller;
  caller = finder;
  activity_links.discovery_caller = [](const TKQUnit&, std::int32_t side) { return side == 1 ? caller : nullptr; };
  activity_links.exclamation = [](TKQUnit& u, const std::string& kind, const std::string& name, bool) {
    rec(std::to_string(u.cislo) + " " + kind + " " + name);
  };

  TKQUnit* landing = crate(tick + Materialization_Delay, 10, 10);
  TKQUnit* nowhere = crate(tick + 30, 500, 500);
  TKQUnit* later = crate(tick + Materialization_Delay + 1, 12, 12);
  TKQUnit* past = crate(-1, 14, 14);
  TKQUnit* now = crate(tick, 16, 10);
  const std::size_t log0 = DialogsLog.size();
  zpracuj_cinnosti();

  EXPECT_TRUE(landing->placed);
  EXPECT_FALSE(listed(nowhere)) << "a crate with no room is destroyed";
  EXPECT_FALSE(later->placed);
  EXPECT_FALSE(past->placed);
  EXPECT_TRUE(now->placed);
  EXPECT_TRUE(MikroParams[1].CrateEffect);
  EXPECT_EQ(calls, (std::vector<std::string>{"effect 10,10 in fog", "1 at_discovery ex_crate"}));
  ASSERT_EQ(DialogsLog.size(), log0 + 1);
  EXPECT_EQ(DialogsLog.back().LogType, lt_Discovery);
  EXPECT_EQ(DialogsLog.back().LogAction, la_CenterOnPlace);
  EXPECT_EQ(DialogsLog.back().Param1, 16);
  EXPECT_EQ(DialogsLog.back().Param2, 10);

  // A prediction laboratory foretells crates and sounds once, 5 ticks into the window.
  calls.clear();
  ++tick;
  techs[9][1].res = true;
  TKQBuilding* lab = building(b_lab, 1);
  lab->druh1 = 12 + 1;
  crate(tick + Prediction_Duration - 5, 20, 20);
  crate(tick + Prediction_Duration + 1, 20, 21);  // not yet in the window
  zpracuj_cinnosti();
  // The crate announced one tick later lands now.
  EXPECT_EQ(calls, (std::vector<std::string>{"prediction", "effect 12,12 in fog"}));
  EXPECT_TRUE(later->placed);
  on_map.clear();
  on_map.insert(finder);
}

TEST_F(Activity, WeaponsPassChoosesTargetsAndFiresDoubleLasers) {
  static std::vector<std::string> shots;
  shots.clear();
  TKQVehicle* laser = unit<TKQVehicle>(1);
  laser->controler = controler_computer;
  laser->zbran = 10;
  TKQHuman* enemy = unit(2);
  TKQHuman* soldier = unit(1);
  TKQHuman* ghost = unit(2);
  ghost->placed = false;
  static TKQUnit* target;
  static TKQUnit* unplaced;
  target = enemy;
  unplaced = ghost;
  activity_links.vyber_cil_utoku = [](TKQUnit& u, bool dl) {
    rec("choose " + std::to_string(u.cislo) + (dl ? " laser" : ""));
    u.AttackTarget = dl ? target : unplaced;
  };
  activity_links.jednotka_v_dostrelu = [](TKQUnit&, TKQUnit&) { return true; };
  activity_links.vystreli = [](TKQUnit& u, std::int32_t, std::int32_t, std::int32_t kind) {
    shots.push_back(std::to_string(u.cislo) + " kind " + std::to_string(kind));
  };
  activity_links.zpracuj_cinnost_pistole = [](TKQHuman& h) {
    if (h.AttackTarget != nullptr) rec("pistol with an unplaced target");
  };
  const struct {
    std::int32_t tick;
    bool fires;
  } cases[] = {{25 - 1, true}, {25, false}, {50 - 1, true}};
  for (const auto& c : cases) {
    tick = c.tick;  // (number 1 + tick) divisible by 25
    calls.clear();
    shots.clear();
    laser->nabijeni = 0;
    zpracuj_cinnosti();
    EXPECT_EQ(shots, c.fires ? std::vector<std::string>{"1 kind 28"} : std::vector<std::string>{}) << c.tick;
    EXPECT_EQ(laser->AttackTarget, nullptr);
    EXPECT_EQ(soldier->AttackTarget, nullptr);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "pistol with an unplaced target"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "choose 1 laser"), c.fires ? 1 : 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "choose 3"), 1);
  }
  // A reloading laser chooses nothing.
  tick = 24;
  laser->nabijeni = 5;
  shots.clear();
  zpracuj_cinnosti();
  EXPECT_TRUE(shots.empty());
}

}  // namespace
