// The task executor: validity of the task kinds, dropping invalid tasks,
// conversions and what each kind starts.
#include "simulation/umikro_taskexec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/umikrosearch.h"
#include "foundation/urandom.h"
#include "script/velm_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_game.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

struct T {
  char kind;
  TKQUnit* target = nullptr;
  bool patrol = false;
  bool operator==(const T&) const = default;
};

std::ostream& operator<<(std::ostream& os, const T& t) {
  return os << "{'" << t.kind << "' " << (t.target ? t.target->cislo : 0) << (t.patrol ? " patrol" : "") << "}";
}

class TaskExec : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ml_ = defml;
    defml.nerv_base = 17;
    // Home is never far: no unit grows homesick.
    defml.hs_distance = 10000;
    defhumans.classes[class_engineer].class_type = classtype_engineer;
    defbuildings.buildings.clear();
    defbuildings.buildings.resize(50);
    for (std::int32_t k = 0; k <= 39; ++k) defbuildings.buildings[std::size_t(k + 1)].kind = k;
    tick = 500;
    // The path credit is spent: a going step only makes the unit wait a tick.
    saved_credit_ = ai::kreditu_k_dispozici;
    ai::kreditu_k_dispozici = -1;
    new_first_unit = 0;
  }
  void TearDown() override {
    ai::kreditu_k_dispozici = saved_credit_;
    defml = saved_ml_;
  }

  // A unit in the table; on the map at (x, y) when x is not 0.
  template <class U = TKQHuman>
  U* unit(std::int32_t side = 1, std::int32_t x = 0, std::int32_t y = 0) {
    return world_.unit<U>(std::uint8_t(side), x, y, 0, false);
  }
  TKQHuman* human(std::uint8_t cls, std::int32_t side = 1, std::int32_t x = 0, std::int32_t y = 0) {
    TKQHuman* h = unit<TKQHuman>(side, x, y);
    h->povolani = cls;
    return h;
  }
  TKQBuilding* building(std::int32_t kind, std::int32_t side = 1, std::int32_t x = 0, std::int32_t y = 0) {
    TKQBuilding* b = unit<TKQBuilding>(side, x, y);
    b->druh = std::uint8_t(kind + 1);
    return b;
  }
  static tukol* set(TKQUnit* u, const std::vector<T>& list) {
    destroy_unit_tasks(u);
    for (const T& t : list) {
      tukol* k = pridej_dalsi_ukol(u, false);
      k->druh = t.kind;
      k->cilobj = t.target;
      k->patrol = t.patrol;
    }
    return u->ukol;
  }
  static std::vector<T> list(const TKQUnit* u) {
    std::vector<T> r;
    for (const tukol* t = u->ukol; t != nullptr; t = t->dalsi) r.push_back({t->druh, t->cilobj, t->patrol});
    return r;
  }
  static void see(std::int32_t x, std::int32_t y) { hexes[y][x].jakvidet[1] = 1; }
  // Whether the going step ran for the unit: with the credit spent it waits
  // one tick and starts the next tick's pass.
  static bool went(TKQUnit* u) {
    const bool w = u->activity == act_wait && u->nfazi == 1 && new_first_unit == u->cislo;
    u->activity = 0;
    u->nfazi = 0;
    new_first_unit = 0;
    return w;
  }

  zarn_testing::TestWorld world_{{.width = 30, .height = 24, .seed = 5, .movement = false, .running = false}};
  std::int32_t saved_credit_ = 0;
  tdefml saved_ml_;
  zarn_testing::RecordingView view;
  zarn_testing::RecordingEvents events;
};

TEST_F(TaskExec, ValidityFollowsTheKindTable) {
  struct Case {
    const char* what;
    char kind;
    std::function<TKQUnit*()> make;
    bool valid;
  } cases[] = {
      {"empty task, human", ' ', [&] { return human(1); }, true},
      {"empty task, building", ' ', [&] { return building(b_depot); }, false},
      {"no-action kind, building", 'J', [&] { return building(b_depot); }, false},
      {"hex attack, class 9", '%', [&] { return human(class_bazooker); }, true},
      {"hex attack, soldier", '&', [&] { return human(class_soldier); }, false},
      {"rebuild, breastwork", '2', [&] { return building(b_breastwork); }, true},
      {"rebuild, depot", '3', [&] { return building(b_depot); }, false},
      {"artifact, building", '9', [&] { return building(b_lab); }, true},
      {"artifact, human", '9', [&] { return human(1); }, false},
      {"attack, human", 'A', [&] { return human(1); }, true},
      {"attack, radar vehicle", 'A', [&] { auto* v = unit<TKQVehicle>(); v->zbran = 11; return v; }, false},
      {"attack, gun vehicle", 'A', [&] { auto* v = unit<TKQVehicle>(); v->zbran = 2; return v; }, true},
      {"leave operator, remote", 'D', [&] { auto* v = unit<TKQVehicle>(); v->controler = controler_radar; return v; }, true},
      {"leave operator, manual", 'D', [&] { auto* v = unit<TKQVehicle>(); v->controler = controler_human; return v; }, false},
      {"self-destruct, nation 2", 'K', [&] { auto* v = unit<TKQVehicle>(); v->narod = 2; return v; }, true},
      {"self-destruct, already", 'K', [&] { auto* v = unit<TKQVehicle>(); v->narod = 2; v->SelfDestruction = true; return v; }, false},
      {"self-destruct, nation 1", 'K', [&] { auto* v = unit<TKQVehicle>(); v->narod = 1; return v; }, false},
      {"move, building", 'M', [&] { return building(b_depot); }, false},
      {"refuel, building", 'O', [&] { return building(b_depot); }, true},
      {"weapon change, human", 'W', [&] { return human(1); }, false},
      {"special mode, class 11", 'Z', [&] { return human(class_desert_warior); }, true},
      {"special mode, soldier", 'z', [&] { return human(class_soldier); }, false},
      {"dismantle, ape engineer", 'Y', [&] { return human(class_apeman_engineer); }, true},
      {"sniper attack, sniper", 'n', [&] { return human(class_sniper); }, true},
      {"leave, building", 'u', [&] { return building(b_depot); }, true},
      {"leave, human outside", 'u', [&] { return human(1); }, false},
      {"link, control tower", '7', [&] { return building(b_control_tower); }, true},
      {"link, tower vehicle", '8', [&] { auto* v = unit<TKQVehicle>(); v->zbran = 31; return v; }, true},
      {"link, human", '7', [&] { return human(1); }, false},
      {"delivery, human", '<', [&] { return human(1); }, true},
      {"take remote, human", ukol_take_remote, [&] { return human(3); }, false},  // no vehicle
      {"everybody out, human", ukol_everybody_out, [&] { return human(1); }, true},
      {"everybody out, vehicle", ukol_everybody_out, [&] { return unit<TKQVehicle>(); }, false},
      {"drop cargo, empty-handed engineer", 'm', [&] { return human(class_engineer); }, false},
      {"drop cargo, loaded engineer", 'm', [&] { auto* h = human(class_engineer); h->conese = 1; return h; }, true},
  };
  for (const Case& c : cases) {
    TKQUnit* u = c.make();
    set(u, {{c.kind}});
    EXPECT_EQ(zkontroluj_aktualnost_ukolu(u), c.valid) << c.what;
  }

  // Tasks whose validity depends on the target or on the next task.
  TKQBuilding* depot = building(b_depot);
  TKQBuilding* store = building(b_warehouse);
  TKQBuilding* factory = building(b_factory);
  TKQHuman* h = human(1);
  TKQVehicle* v = unit<TKQVehicle>();
  struct Case2 {
    const char* what;
    TKQUnit* u;
    std::vector<T> tasks;
    std::int32_t plan;
    bool valid;
  } cases2[] = {
      {"depot delivers to a warehouse", depot, {{'<', store}}, 0, true},
      {"depot without target", depot, {{'<'}}, 0, false},
      {"factory delivers", factory, {{'<', depot}}, 0, false},
      {"depot to a factory", depot, {{'<', factory}}, 0, false},
      {"remote vehicle for a human", h, {{ukol_take_remote, v}}, 0, true},
      {"remote building for a human", h, {{ukol_take_remote, depot}}, 0, false},
      {"give to a base, both buildings", depot, {{']', store}}, 0, true},
      {"give to a base, human target", depot, {{']', h}}, 0, false},
      {"target search alone", h, {{'^'}}, 0, true},
      {"target search before an order", h, {{'^'}, {'M'}}, 0, false},
      {"target search before a patrol", h, {{'~'}, {'M', nullptr, true}}, 0, true},
      {"flee with a route", h, {{'{'}}, 5, true},
      {"flee without a route", h, {{'{'}}, 0, false},
      {"flee before an order", h, {{'{'}, {'M'}}, 5, false},
      {"hack own side", h, {{'k', v}}, 0, false},
  };
  for (const Case2& c : cases2) {
    set(c.u, c.tasks);
    c.u->plan = c.plan;
    EXPECT_EQ(zkontroluj_aktualnost_ukolu(c.u), c.valid) << c.what;
  }
  destroy_unit_tasks(h);
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(h));  // no task

  // '[': a mechanic in a working factory, a scientist in a laboratory.
  TKQBuilding* lab = building(b_lab);
  TKQHuman* mech = human(class_mechanic);
  TKQHuman* sci = human(class_scientist);
  destroy_unit_tasks(factory);
  struct Case3 {
    TKQHuman* who;
    TKQBuilding* in;
    std::int32_t activity;
    bool valid;
  } cases3[] = {
      {mech, factory, act_factory_construct, true}, {mech, factory, 0, false},
      {sci, factory, act_factory_construct, false}, {sci, lab, act_research, true},
      {sci, lab, act_stand_by, true},               {mech, nullptr, 0, false},
  };
  for (const Case3& c : cases3) {
    c.who->jeuvnitr = c.in;
    if (c.in != nullptr) c.in->activity = c.activity;
    set(c.who, {{'['}});
    EXPECT_EQ(zkontroluj_aktualnost_ukolu(c.who), c.valid) << int(c.who->povolani) << " " << c.activity;
  }
  set(factory, {{'j'}});  // a queued task also counts as work
  mech->jeuvnitr = factory;
  factory->activity = 0;
  set(mech, {{'['}});
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(mech));
  mech->jeuvnitr = sci->jeuvnitr = nullptr;
}

TEST_F(TaskExec, TimedWaitLastsItsTicks) {
  TKQHuman* h = human(1);
  tukol* t = set(h, {{'4'}});
  t->param1 = 100;
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(h));
  EXPECT_EQ(t->param2, 500);
  tick = 599;
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(h));
  tick = 600;
  EXPECT_FALSE(zkontroluj_aktualnost_ukolu(h));

  t = set(h, {{'4'}, {'M'}});  // param1 0: only while nothing follows
  EXPECT_FALSE(zkontroluj_aktualnost_ukolu(h));
  destroy_task(h, t->dalsi);
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(h));
}

TEST_F(TaskExec, InvalidTasksAreDroppedUntilAValidOneOrAPatrolTask) {
  TKQBuilding* b = building(b_depot, 1, 5, 5);
  set(b, {{'M'}, {'E'}, {'+'}});
  b->plan = 7;
  b->Expire = 9;
  pln_ukol(b);
  EXPECT_TRUE(list(b).empty());
  EXPECT_EQ(b->plan, 0);
  EXPECT_EQ(b->Expire, 0);

  // The invalid patrol task leaves the cycle; the next one is not tested now.
  set(b, {{'M', nullptr, true}, {'E', nullptr, true}, {'x'}});
  pln_ukol(b);
  EXPECT_EQ(list(b), (std::vector<T>{{'E', nullptr, true}, {'x'}}));
  set(b, {{'M'}, {'E'}, {'x'}});
  pln_ukol(b);  // 'x' is valid for a building and removed at once
  EXPECT_TRUE(list(b).empty());
}

// After a dropped patrol task the task now first is acted on only when it is
// valid itself: a vehicle never runs a desert warrior's attack switch.
TEST_F(TaskExec, TaskAfterADroppedPatrolTaskIsActedOnOnlyWhenValid) {
  TKQVehicle* v = unit<TKQVehicle>(1, 5, 5);
  struct Case {
    char next;
    std::vector<T> left;
    std::int32_t activity;
  } cases[] = {
      {'Z', {{'Z', nullptr, true}}, 0},
      {'z', {{'z', nullptr, true}}, 0},
      {'l', {{'l', nullptr, true}}, 0},
      {'S', {{'S', nullptr, true}}, act_wait},  // valid: waits at once, back in the cycle
  };
  for (const Case& c : cases) {
    v->activity = v->nfazi = 0;
    set(v, {{'l', nullptr, true}, {c.next, nullptr, true}});
    EXPECT_NO_THROW(pln_ukol(v)) << c.next;
    EXPECT_EQ(list(v), c.left) << c.next;
    EXPECT_EQ(v->activity, c.activity) << c.next;
    if (c.activity == 0) {
      EXPECT_NO_THROW(pln_ukol(v)) << c.next;  // dropped in the next call
      EXPECT_TRUE(list(v).empty()) << c.next;
    }
  }
  v->activity = v->nfazi = 0;
}

TEST_F(TaskExec, HexTasksDependOnWhatTheSideSees) {
  TKQHuman* eng = human(class_engineer, 1, 5, 5);
  // '6' at an empty hex: dropped when seen, kept when not.
  tukol* t = set(eng, {{'6'}});
  t->cilxs = 10, t->cilys = 10;
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(eng));
  see(10, 10);
  EXPECT_FALSE(zkontroluj_aktualnost_ukolu(eng));
  t->cilxs = -3;  // off the map: never seen
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(eng));

  TKQBuilding* enemy_depot = building(b_depot, 2, 12, 12);
  TKQVehicle* tank = unit<TKQVehicle>(2, 15, 15);
  enemy_depot->kdokolikvidi[1] = 1;
  tank->kdokolikvidi[1] = 1;
  see(12, 12);
  see(15, 15);
  struct Case {
    char kind;
    std::int32_t x, y, param1;
    T after;
  } cases[] = {
      {'}', 12, 12, 0, {'e', enemy_depot}},
      {'}', 15, 15, 0, {'A', tank}},
      {'6', 15, 15, typ_vehicle, {'A', tank}},
      {'6', 15, 15, typ_human, {'6'}},  // the wrong class of unit: goes on to the hex
  };
  for (const Case& c : cases) {
    t = set(eng, {{c.kind}});
    t->cilxs = c.x, t->cilys = c.y, t->param1 = c.param1;
    pln_ukol(eng);
    EXPECT_EQ(list(eng), std::vector<T>{c.after}) << c.kind << " at " << c.x;
    EXPECT_TRUE(went(eng)) << c.kind << " at " << c.x;
  }
  tank->kdokolikvidi[1] = 0;  // unseen unit on a seen hex: nothing converts
  t = set(eng, {{'}'}});
  t->cilxs = 15, t->cilys = 15;
  pln_ukol(eng);
  EXPECT_EQ(list(eng), (std::vector<T>{{'}'}}));
  EXPECT_TRUE(went(eng));
}

TEST_F(TaskExec, CrateTripFollowsTheCrates) {
  TKQHuman* eng = human(class_engineer, 1, 5, 5);
  TKQUnit* crate = unit<TKQUnit>(0, 8, 8);
  crate->FTyp = typ_unit;
  see(8, 8);
  see(6, 6);
  tukol* t = set(eng, {{'s'}, {'v'}});
  t->cilxs = 8, t->cilys = 8, t->param1 = 3;
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(eng));
  EXPECT_EQ(t->param2, 0);  // 3 hexes away
  pln_ukol(eng);            // a delivery follows: it collects
  EXPECT_EQ(list(eng).front().kind, 'C');

  // Crates gone from a seen hex: param1 cleared; dropped once the unit has
  // been near, carries nothing and has more to do.
  t = set(eng, {{'s'}, {'M'}});
  t->cilxs = 6, t->cilys = 6, t->param1 = 3;
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(eng));
  EXPECT_EQ(t->param1, 0);
  EXPECT_EQ(t->param2, 1);  // within 1 hex
  EXPECT_FALSE(zkontroluj_aktualnost_ukolu(eng));
  t = set(eng, {{'s'}});
  t->cilxs = 6, t->cilys = 6, t->param2 = 1;
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(eng));  // nothing follows
  TKQBuilding* b = building(b_depot);
  set(b, {{'s'}});
  EXPECT_FALSE(zkontroluj_aktualnost_ukolu(b));
}

TEST_F(TaskExec, KindsThatActAtOnce) {
  anim_nfazi[3] = 12;
  TKQHuman* h = human(class_soldier, 1, 5, 5);
  struct Case {
    char kind;
    std::int32_t param1;
    std::int32_t activity, nfazi;
    std::vector<std::vector<std::int32_t>> events;
    std::vector<std::string> shown;
  } cases[] = {
      {'-', 3, 11, 12, {}, {}},
      {'-', 99, 0, 0, {}, {}},  // no such animation
      {'S', 0, 9, 35, {}, {}},
      {'S', 7, 9, 7, {}, {}},
      {'I', 1, 42, 50, {}, {"Zapni_jednotce_spec_zvuk 1 0"}},  // the invisibility sound
      {';', 77, 0, 0, {{script::SE_VelmEvent, 77}}, {}},
  };
  for (const Case& c : cases) {
    h->activity = h->nfazi = 0;
    tukol* t = set(h, {{c.kind}});
    t->param1 = c.param1;
    events.clear();
    view.clear();
    pln_ukol(h);
    EXPECT_TRUE(list(h).empty()) << c.kind;
    EXPECT_EQ(h->activity, c.activity) << c.kind;
    EXPECT_EQ(h->nfazi, c.nfazi) << c.kind;
    EXPECT_EQ(events.raised, c.events) << c.kind;
    EXPECT_EQ(view.calls, c.shown) << c.kind;
  }
  EXPECT_EQ(h->typanim, 3);
  EXPECT_EQ(h->cincilx, 1);

  h->activity = 0;
  set(h, {{'F'}});
  ActiveUnit = h;
  pln_ukol(h);
  EXPECT_TRUE(h->freemode);
  EXPECT_EQ(h->zavazeni, 3);
  EXPECT_TRUE(MikroParams[1].SelectedFree);
  set(h, {{'H'}});
  pln_ukol(h);
  EXPECT_FALSE(h->freemode);
  EXPECT_EQ(h->zavazeni, 4);
  EXPECT_EQ(h->domovx, 5);
  EXPECT_TRUE(MikroParams[1].SelectedHold && !MikroParams[1].SelectedFree);
  ActiveUnit = nullptr;

  // The remote charge of a soldier of nation 2.
  h->narod = 2;
  nspecs = 2;
  specs[2].typ = -1;
  h->charge = 2;
  set(h, {{'*'}});
  pln_ukol(h);
  EXPECT_EQ(specs[2].typ, 0);
  EXPECT_EQ(h->charge, 0);
  EXPECT_TRUE(list(h).empty());

  // Turning: kept while nothing follows.
  TKQUnit* mark = unit<TKQUnit>(0, 8, 5);
  h->smer = 0;
  set(h, {{'R', mark}});
  pln_ukol(h);
  EXPECT_EQ(h->smer, 1);
  EXPECT_EQ(list(h), (std::vector<T>{{'R', mark}}));
  EXPECT_EQ(hexes[5][5].jedn, h);
  set(h, {{'R', mark}, {'J'}});
  pln_ukol(h);
  EXPECT_EQ(list(h), (std::vector<T>{{'J'}}));
}

TEST_F(TaskExec, BuildingKindsThatActAtOnce) {
  TKQBuilding* lab = building(b_lab, 3);
  artifact_use[3][4].state = 3;
  tukol* t = set(lab, {{'9'}});
  t->param1 = 4, t->cilxs = 7, t->cilys = 8;
  pln_ukol(lab);
  artifact_use[3][4].state = 1;  // not ready: no event
  t = set(lab, {{'9'}});
  t->param1 = 4;
  pln_ukol(lab);
  t = set(lab, {{'9'}});
  t->param1 = 40;  // no such artefact
  pln_ukol(lab);
  EXPECT_EQ(events.raised, (std::vector<std::vector<std::int32_t>>{{script::SE_ArtifactUsed, 3, 4, 7, 8, 0}}));
  EXPECT_TRUE(list(lab).empty());

  TKQBuilding* depot = building(b_depot);
  TKQBuilding* store = building(b_warehouse);
  t = set(depot, {{'<', store}, {'M'}});
  t->param1 = 2;
  pln_ukol(depot);  // the delivery target is set and the executor ends
  EXPECT_EQ(depot->transport, store);
  EXPECT_EQ(depot->transport_mat, 2);
  EXPECT_EQ(list(depot), (std::vector<T>{{'M'}}));
  set(depot, {{'y'}});
  pln_ukol(depot);
  EXPECT_EQ(depot->transport, nullptr);
  EXPECT_EQ(depot->transport_mat, 0);

  // 'u' sends out the occupants not already leaving; 131 sends out all.
  TKQHuman* a = human(1);
  TKQHuman* b = human(1);
  depot->nuvnitr = 2;
  depot->uvnitr[1] = a;
  depot->uvnitr[2] = b;
  set(b, {{'u'}});
  set(depot, {{'u'}});
  pln_ukol(depot);
  EXPECT_EQ(list(a), (std::vector<T>{{'u'}}));
  EXPECT_EQ(list(b), (std::vector<T>{{'u'}}));
  set(depot, {{ukol_everybody_out}});  // a human's order: dropped for a building
  pln_ukol(depot);
  EXPECT_EQ(list(b), (std::vector<T>{{'u'}}));
  EXPECT_TRUE(list(depot).empty());

  // Self-destruction: a special attack at the vehicle's hex next tick, once.
  TKQVehicle* v = unit<TKQVehicle>(2, 9, 9);
  v->narod = 2;
  v->controler = controler_computer;
  set(v, {{'K'}});
  pln_ukol(v);
  EXPECT_TRUE(v->SelfDestruction);
  ASSERT_NE(utoky, nullptr);
  EXPECT_EQ(utoky->cas, 501);
  EXPECT_EQ(utoky->typ, typ_selfdestruction);
  EXPECT_EQ(utoky->odkoho, v);
  EXPECT_EQ(std::make_pair(utoky->xh, utoky->yh), std::make_pair(9, 9));
  EXPECT_EQ(utoky->sila[1], SelfDestruction_Damage[1]);
  set(v, {{'K'}});  // already self-destructing: invalid, dropped
  pln_ukol(v);
  EXPECT_TRUE(list(v).empty());
  EXPECT_EQ(utoky->next, nullptr) << "one attack only";

  // A remote vehicle leaving its operator lets the active unit be re-chosen.
  v->controler = controler_radar;
  ActiveUnit = v;
  view.clear();
  set(v, {{'D'}});
  pln_ukol(v);
  EXPECT_TRUE(list(v).empty());
  EXPECT_EQ(ActiveUnit, nullptr);
  EXPECT_TRUE(view.has("find_and_set_active_unit"));
}

TEST_F(TaskExec, EveryOtherKindGoesToItsTarget) {
  TKQHuman* h = human(class_engineer, 1, 5, 5);
  TKQBuilding* f = building(b_factory, 1, 10, 10);
  defbuildings.buildings[f->druh].upgraded_to = -1;
  struct Case {
    TKQUnit* u;
    char kind;
    bool goes;  // the going step runs
    bool kept;  // the task stays first
  } cases[] = {
      {h, 'M', true, true},  {h, 'E', true, true},   {h, '/', true, true},  {h, 'a', true, true},
      {h, '+', true, true},  {h, 'C', true, true},   {h, 'J', false, true}, {h, ' ', false, true},
      // A building never goes: production kinds act at once (and fail
      // here, without base, technology or upgrade), others wait.
      {h, '?', false, true}, {f, 'j', false, false}, {f, 'i', false, false}, {f, 'b', false, false},
      {f, 'W', false, false}, {f, 'O', false, true},
      {h, 'U', false, false},  // acts in place: out of no vehicle, done
  };
  for (const Case& c : cases) {
    set(c.u, {{c.kind}});
    pln_ukol(c.u);
    EXPECT_EQ(went(c.u), c.goes) << c.kind;
    EXPECT_EQ(list(c.u), c.kept ? std::vector<T>{{c.kind}} : std::vector<T>{}) << c.kind;
  }

  // An activity running, or no task: nothing acts, the expiry is cleared.
  set(h, {{'M'}});
  h->activity = 9;
  h->Expire = 5;
  pln_ukol(h);
  EXPECT_EQ(new_first_unit, 0);
  EXPECT_EQ(list(h), std::vector<T>{{'M'}});
  EXPECT_EQ(h->Expire, 0);

  // A human inside a building is the building executor's, whatever his
  // task: he leaves first.
  h->activity = 0;
  h->jeuvnitr = f;
  set(h, {{'M'}});
  pln_ukol(h);
  EXPECT_FALSE(went(h));
  EXPECT_EQ(list(h), (std::vector<T>{{'u'}, {'M'}}));
  h->jeuvnitr = nullptr;
}

TEST_F(TaskExec, BackslashLeavesTheVehicleToWorkAndComesBack) {
  // The driver gets 'U', '/', 'E' and leaves the vehicle in the same tick.
  TKQVehicle* v = unit<TKQVehicle>(1, 5, 5);
  TKQHuman* h = human(class_engineer);
  h->jeuvnitr = v;
  v->driver = h;
  v->controler = controler_human;
  set(h, {{'\\'}, {'M'}});
  pln_ukol(h);
  EXPECT_EQ(list(h), (std::vector<T>{{'U'}, {'/'}, {'E', v}, {'M'}}));
  EXPECT_EQ(h->jeuvnitr, nullptr);
  EXPECT_EQ(v->driver, nullptr);

  TKQVehicle* v2 = unit<TKQVehicle>(1, 12, 12);
  TKQHuman* h2 = human(class_engineer);
  h2->jeuvnitr = v2;
  v2->driver = h2;
  v2->controler = controler_human;
  set(h2, {{'\\'}});
  set(v2, {{'\\'}});  // the vehicle's own trip sends him
  pln_ukol(h2);
  EXPECT_TRUE(list(h2).empty());
  EXPECT_EQ(h2->jeuvnitr, v2);
  pln_ukol(v2);
  EXPECT_TRUE(list(v2).empty());
  EXPECT_EQ(list(h2), (std::vector<T>{{'U'}, {'/'}, {'E', v2}}));

  // Not in a vehicle: the trip is dropped and the next task acts at once.
  TKQHuman* w = human(class_engineer, 1, 8, 8);
  set(w, {{'\\'}, {'M'}});
  pln_ukol(w);
  EXPECT_TRUE(went(w));
  EXPECT_EQ(list(w), (std::vector<T>{{'M'}}));
}

TEST_F(TaskExec, EverybodyOutGoesOnWithTheNextTaskInTheSameTick) {
  TKQHuman* h = human(class_soldier, 1, 5, 5);
  set(h, {{ukol_everybody_out}, {'M'}});
  pln_ukol(h);
  EXPECT_TRUE(went(h));
  EXPECT_EQ(list(h), (std::vector<T>{{'M'}}));
  set(h, {{ukol_everybody_out}, {'S'}});
  pln_ukol(h);
  EXPECT_EQ(h->activity, act_wait);
  EXPECT_TRUE(list(h).empty());
}

TEST_F(TaskExec, StepAsideLastsWhileTheFilerWaits) {
  TKQHuman* filer = human(1, 5, 5);
  TKQHuman* h = human(1, 6, 6);
  ai::tzadost* r = nova_zadost(filer);
  r->akceptovana = 2;
  h->plnena_zadost = r;
  set(h, {{'>'}});
  set(filer, {{'M'}});
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(h));
  destroy_unit_tasks(filer);
  filer->activity = act_factory_inside;
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(h));
  filer->activity = 0;
  EXPECT_FALSE(zkontroluj_aktualnost_ukolu(h));
  EXPECT_EQ(h->plnena_zadost, nullptr);
  EXPECT_EQ(r->akceptovana, 1);
  EXPECT_TRUE(view.calls.empty());

  pln_ukol(h);  // serving nothing: the editor warns, the task goes
  EXPECT_EQ(view.calls, std::vector<std::string>{"editor_warning Chyba v ukolUhni: plnena_zadost=nil!"});
  EXPECT_TRUE(list(h).empty());
  r->akceptovana = 0;  // freed with its filer
}

TEST_F(TaskExec, AttackGroundNeedsAGroundWeapon) {
  TKQVehicle* v = unit<TKQVehicle>();
  v->zbran = 5;
  set(v, {{'|'}});
  v->typ_utoku = typutoku_kulomet;
  EXPECT_FALSE(zkontroluj_aktualnost_ukolu(v));
  defvehicles.weapons[5].attack.attackGround = true;
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(v));
  defvehicles.weapons[5].attack.attackGround = false;
  v->typ_utoku = typutoku_minomet;
  EXPECT_TRUE(zkontroluj_aktualnost_ukolu(v));
  v->zbran = 11;  // a radar never fires
  EXPECT_FALSE(zkontroluj_aktualnost_ukolu(v));
}

}  // namespace
