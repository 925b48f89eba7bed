// The unit activity cycle: the order step, the rotating unit pass with its
// path credit, phases, per-side facts and deferred destruction.
#include "simulation/umikro_activity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/umikrosearch.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "foundation/unicodestringlist.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "simulation/ureplay.h"
#include "simulation/uupkeep.h"
#include "simulation/uwounds_attacks.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

// The recording view of a test, with the remarks it was told.
class ActivityView : public zarn_testing::RecordingView {
 public:
  // The remarks made so far as "unit action parameter[ forced]".
  std::vector<std::string> remarks() const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
      if (c.rfind("ProcessExclamation ", 0) != 0) continue;
      std::istringstream in(c.substr(19));
      std::int32_t kind = 0, unit = 0, param = 0, forced = 0;
      in >> kind >> unit >> param >> forced;
      out.push_back(std::to_string(unit) + " " + std::to_string(kind) + " " + std::to_string(param) +
                    (forced ? " forced" : ""));
    }
    return out;
  }
};

// "unit action parameter" of a remark by its names.
std::string remark(const TKQUnit& u, const std::string& kind, const std::string& name, bool forced = false) {
  return std::to_string(u.cislo) + " " + std::to_string(exclamation_action_code(kind)) + " " +
         std::to_string(exclamation_param_code(name)) + (forced ? " forced" : "");
}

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
    ktery_hrac = 1;
    udebrief_reset();
  }
  void TearDown() override {
    world_.reset();  // the units, their tasks, the crates and the map
    for (std::int32_t s = 0; s <= 8; ++s) techs[9][s].res = false;
    druh_fogu = 0;
    map_kill(map);
    MultiGetMsg = nullptr;
    HintTexts.reset();
    common_hints = 0;
    ai::kreditu_k_dispozici = 0;
    first_unit = 1;
    new_first_unit = 0;
    Multiplayer = false;
    stop_action = false;
    defbuildings = tdefbuildings{};
    defvehicles.weapons[10].base_weapon = 0;
    udebrief_reset();
    tick = 0;
    UGameInitInit();
  }

  // A unit in the table, counted as placed; on the map at (x, y) when x is not 0.
  template <class U = TKQHuman>
  U* unit(std::int32_t side = 1, std::int32_t x = 0, std::int32_t y = 0) {
    U* u = world_->blank<U>(njednotek + 1);
    u->strana = std::uint8_t(side);
    u->health = 1000;
    u->maxhealth = 1000;
    u->velikost = 1;
    u->xs = x;
    u->ys = y;
    u->placed = true;
    if (x != 0) place_unit(u, 0);
    return u;
  }
  TKQBuilding* building(std::int32_t kind, std::int32_t side = 1) {
    TKQBuilding* b = unit<TKQBuilding>(side);
    b->druh = std::uint8_t(kind + 1);
    return b;
  }
  // A crate announced for tick `when`, at (x, y), not yet on the map.
  static TKQUnit* crate(std::int32_t when, std::int32_t x, std::int32_t y) {
    TKQUnit* c = zarn_testing::TestWorld::crate(0, 0);
    c->velikost = 1;
    c->health = 1000;
    c->xs = x;
    c->ys = y;
    c->stav2 = when;
    return c;
  }
  static bool listed(const TKQUnit* c) {
    for (const tjednabedna* b = seznam_beden; b; b = b->next)
      if (b->obj == c) return true;
    return false;
  }
  static void task(TKQUnit* u, char kind) { pridej_dalsi_ukol(u, false)->druh = kind; }

  // The numbers of the idle people in the order the pass stepped them: each
  // is one tick short of its dialogue-log report of a long idle time.
  static void report_idle_when_stepped(std::initializer_list<TKQUnit*> units) {
    for (TKQUnit* u : units) u->IdleTime = MaxUnitIdleTime + 100 * u->cislo - 1;
  }
  static std::vector<std::int32_t> stepped() {
    std::vector<std::int32_t> out;
    for (const TDialogLog& e : DialogsLog)
      if (e.LogType == lt_Idle) out.push_back(e.Param2);
    return out;
  }

  // Owns the units; made before the view so that its reset goes unrecorded.
  std::optional<zarn_testing::TestWorld> world_{std::in_place, zarn_testing::TestWorld::units_only()};
  ActivityView view_;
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
  for (std::int32_t n : {1, 2, 4, 6, 7, 8, 9, 10}) report_idle_when_stepped({jednotky[n]});
  first_unit = 7;
  zpracuj_cinnosti();
  EXPECT_EQ(stepped(), (std::vector<std::int32_t>{7, 8, 9, 10, 1, 2, 4, 6}));
  EXPECT_EQ(first_unit, 7) << "nobody ran out of credit: the start stays";

  // The first unit in pass order that finds the path credit spent when it
  // goes starts the next pass.
  const struct {
    std::vector<std::int32_t> exhausted;
    std::int32_t next_first;
  } cases[] = {{{2, 9}, 9}, {{4}, 4}, {{}, 4}, {{10, 1}, 10}};
  for (const auto& c : cases) {
    for (std::int32_t n : {1, 2, 4, 6, 7, 8, 9, 10}) {
      destroy_unit_tasks(jednotky[n]);
      jednotky[n]->activity = 0;
    }
    for (std::int32_t n : c.exhausted) task(jednotky[n], 'M');
    ai::kreditu_k_dispozici = -100000;  // still spent after the tick's credit
    zpracuj_cinnosti();
    EXPECT_EQ(first_unit, c.next_first);
  }
}

TEST_F(Activity, PhasesAdvanceAndTheActivityClosesWhenDone) {
  TKQHuman* h = unit();
  h->activity = act_wait;
  h->nfazi = 3;
  h->faze = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> seen;
  for (int t = 0; t < 5; ++t) {
    zpracuj_cinnosti();
    seen.push_back({h->activity, h->faze});
  }
  // Three phases, then closed at the start of the next step: idle, whose
  // phases count the idle ticks.
  EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{9, 1}, {9, 2}, {9, 3}, {0, 1}, {0, 2}}));
  EXPECT_EQ(h->nfazi, 3);

  // An activity above 60 is reset; a finished one is closed.
  h->activity = 61;
  h->faze = 7;
  h->nfazi = 9;
  zpracuj_cinnosti();
  EXPECT_EQ(h->activity, 0);
  EXPECT_EQ(h->faze, 1) << "reset to 0, then one idle tick";
  h->activity = 32;
  h->faze = h->nfazi = 4;
  zpracuj_cinnosti();
  EXPECT_EQ(h->activity, 0);
  EXPECT_EQ(h->faze, 1);
  EXPECT_EQ(h->nfazi, 4);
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
  EXPECT_FALSE(s4.VevLab || s4.BioLab);
  EXPECT_EQ(s4.Computers, 1);
  EXPECT_TRUE(MikroParams[5].Factory);
  EXPECT_EQ(MikroParams[5].RemoteVehicles, 0);
  EXPECT_EQ(MikroParams[5].Computers, 1);
  EXPECT_FALSE(MikroParams[6].VevLab);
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

TEST_F(Activity, WeaponlessBunkerHintIsShownUntilGiven) {
  HintTexts = std::make_unique<foundation::TUnicodeStringList>();
  building(b_bunker, 2);                          // not the local player's
  building(b_bunker, 1)->activity = act_suspend;  // stopped
  collect_mikro_params();
  EXPECT_EQ(common_hints, 0);
  building(b_bunker, 1);
  building(b_turret, 1);
  collect_mikro_params();
  EXPECT_EQ(common_hints, std::uint16_t(1u << 14)) << "common hint 15 given";
}

TEST_F(Activity, UnitDestroyedDuringItsStepGoesWhenTheStepEnds) {
  unit(1, 5, 5);
  unit(1, 7, 5);
  unit(1, 9, 5);
  // Unit 1 destroys itself (deferred) and unit 3 (at once, not being
  // stepped): as a script handler of its remark would.
  report_idle_when_stepped({jednotky[1], jednotky[2], jednotky[3]});
  struct Destroyer : zarn_testing::RecordingView {
    bool done = false;
    void ProcessExclamation(std::int32_t, TKQUnit* u, std::int32_t, bool, std::int32_t) override {
      if (u == nullptr || u->cislo != 1 || done) return;
      done = true;
      TKQUnit* self = u;
      destroy_unit(self);
      EXPECT_EQ(WillBeDestroyed, 1);
      EXPECT_EQ(jednotky[1], u) << "still there while stepped";
      TKQUnit* other = jednotky[3];
      destroy_unit(other);
      EXPECT_EQ(jednotky[3], nullptr);
    }
  } destroyer;
  zpracuj_cinnosti();
  EXPECT_TRUE(destroyer.done);
  EXPECT_EQ(jednotky[1], nullptr);
  EXPECT_NE(jednotky[2], nullptr);
  EXPECT_EQ(stepped(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(NoDestroyUnit, 0);
  EXPECT_EQ(WillBeDestroyed, 0);
}

TEST_F(Activity, DueOrdersGoToTheInterpreterAlsoUnderStopAction) {
  // The interpreter records every message it executes in the replay.
  ReplaySystem.NewGame(true, "activity");
  const auto orders = [] {
    const std::vector<std::string>& lines = ReplaySystem.FData.Data();
    return std::vector<std::string>(lines.begin(), lines.begin() + ReplaySystem.FData.Count());
  };
  msg_add("a", false);
  msg_add("b", false);
  tick = 800;
  msg_add("late", false);
  tick = 700;
  stop_action = true;
  zpracuj_nove_prikazy();
  EXPECT_EQ(orders(), (std::vector<std::string>{"a", "b"}));
  tick = 800;
  zpracuj_nove_prikazy();
  EXPECT_EQ(orders().back(), "late");

  // In a match the hook gives them; an empty message is skipped.
  static std::vector<std::string> feed;
  feed = {"x", "", "y"};
  ReplaySystem.NewGame(true, "activity");
  Multiplayer = true;
  MultiGetMsg = [](std::string& d, std::size_t) {
    if (feed.empty()) return false;
    d = feed.front();
    feed.erase(feed.begin());
    return true;
  };
  zpracuj_nove_prikazy();
  // Recorded with the tick at which they ran.
  EXPECT_EQ(orders(), (std::vector<std::string>{"000800x", "000800y"}));
  ReplaySystem.NewGame(false, "");
}

TEST_F(Activity, StopActionHoldsUnitsClearsTargetsAndUsesNoFuel) {
  TKQHuman* h = unit();
  TKQVehicle* v = unit<TKQVehicle>();
  h->AttackTarget = v;
  v->AttackTarget = h;
  // A solar vehicle recharges in the fuel step of every fourth tick.
  v->motor = motor_solarni;
  v->maxfuel = 100;
  v->fuel = 50;
  tick = 4 * 100 - v->cislo;
  h->IdleTime = 3;
  stop_action = true;
  zpracuj_cinnosti();
  EXPECT_EQ(h->IdleTime, 3) << "not stepped";
  EXPECT_EQ(h->AttackTarget, nullptr);
  EXPECT_EQ(v->AttackTarget, nullptr);
  EXPECT_EQ(v->fuel, 50);
  stop_action = false;
  zpracuj_cinnosti();
  EXPECT_EQ(h->IdleTime, 4);
  EXPECT_EQ(v->fuel, 60);
}

TEST_F(Activity, RemoteVehicleWithoutOperatorKeepsItsOrdersFor140Ticks) {
  // An order that needs a ready vehicle waits 140 ticks, then is dropped;
  // the vehicle is re-placed with its parameters recomputed once.
  TKQVehicle* v = unit<TKQVehicle>(1, 4, 8);
  v->controler = controler_radar;
  task(v, 'M');
  std::int32_t recomputed = 0;
  int kept = 0;
  for (int t = 0; t < 150 && v->ukol != nullptr; ++t) {
    v->obrana = -7777;
    zpracuj_cinnost_jednotky(v);
    if (v->obrana != -7777) ++recomputed;
    if (v->ukol != nullptr) ++kept;
  }
  EXPECT_EQ(recomputed, 1);
  EXPECT_EQ(v->stav3, 141);
  EXPECT_EQ(kept, 140);

  // One the executor carries out without readiness (unloading) is done at
  // once instead.
  TKQVehicle* w = unit<TKQVehicle>(1, 8, 8);
  w->controler = controler_radar;
  task(w, 'm');
  zpracuj_cinnost_jednotky(w);
  EXPECT_EQ(w->ukol, nullptr);
  EXPECT_EQ(w->stav3, 1);
}

TEST_F(Activity, LongIdleHumanIsReportedOnceInTheDialogueLog) {
  TKQHuman* h = unit();
  h->IdleTime = MaxUnitIdleTime + 100 * h->cislo - 2;
  const std::size_t log0 = DialogsLog.size();
  for (int t = 0; t < 4; ++t) zpracuj_cinnost_jednotky(h);
  const std::string idle = remark(*h, "at_others", "ex_idle");
  EXPECT_EQ(view_.remarks(), (std::vector<std::string>{idle, idle + " forced", idle, idle}));
  ASSERT_EQ(DialogsLog.size(), log0 + 1);
  EXPECT_EQ(DialogsLog.back().LogType, lt_Idle);
  EXPECT_EQ(DialogsLog.back().LogAction, la_SelectUnit);

  // Below the limit: no remark; a task resets the count.
  view_.clear();
  h->IdleTime = MaxUnitIdleTime - 5;
  zpracuj_cinnost_jednotky(h);
  EXPECT_TRUE(view_.remarks().empty());
  task(h, 'M');
  zpracuj_cinnost_jednotky(h);
  EXPECT_EQ(h->IdleTime, 0);
}

TEST_F(Activity, LongIdleReportCarriesThePersonsName) {
  TKQHuman* h = unit();
  h->jmeno = "Eva";
  h->IdleTime = MaxUnitIdleTime + 100 * h->cislo - 1;
  zpracuj_cinnost_jednotky(h);
  ASSERT_FALSE(DialogsLog.empty());
  const std::u16string& text = DialogsLog.back().Text;
  EXPECT_EQ(text, foundation::LangGetString(380) + u": " + Get_jmeno("Eva"));
  EXPECT_NE(text.find(u"Eva"), std::u16string::npos) << foundation::utf16_to_utf8(text);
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

  // Smoke by damage ratio, then advanced.
  TKQVehicle* v = unit<TKQVehicle>();
  v->maxhealth = 1000;
  const struct {
    std::int32_t health, level;
  } smoke[] = {{999, 0}, {499, 4}, {300, 2}, {249, 1}, {100, -1}};
  for (const auto& c : smoke) {
    view_.clear();
    v->health = c.health;
    zpracuj_cinnost_jednotky(v);
    const std::string n = std::to_string(v->cislo);
    std::vector<std::string> expected;
    if (c.level >= 0) expected.push_back("change_kour_vozidla " + n + " " + std::to_string(c.level));
    expected.push_back("kour_vozidla " + n);
    std::vector<std::string> smoke_calls;
    for (const std::string& call : view_.calls)
      if (call.find("kour_vozidla") != std::string::npos) smoke_calls.push_back(call);
    EXPECT_EQ(smoke_calls, expected) << c.health;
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

TEST_F(Activity, SelectionFlashEndsTwoSecondsOnTheInterfaceClock) {
  TKQHuman* h = unit();
  view_.flash_clock = 10000;
  h->Flash = 8000;
  zpracuj_cinnost_jednotky(h);
  EXPECT_EQ(h->Flash, 8000u);
  view_.flash_clock = 10001;
  zpracuj_cinnost_jednotky(h);
  EXPECT_EQ(h->Flash, 0u);
}

TEST_F(Activity, RemoteVehicleReplacedRenewsThePowerMarkers) {
  // A teleport without an exit carries its marker once the markers are built.
  TKQBuilding* teleport = building(b_teleport, 1);
  teleport->xs = 20;
  teleport->ys = 20;
  TKQVehicle* v = unit<TKQVehicle>(1, 6, 6);
  v->controler = controler_radar;
  const std::int32_t before = nspecs;
  zpracuj_cinnost_jednotky(v);
  EXPECT_GT(nspecs, before) << "the markers were rebuilt";
  (void)teleport;
}

TEST_F(Activity, CratesLandWithinTheDelayAndAreAnnounced) {
  ktery_fog = 1;
  druh_fogu = 1;  // fog off: every crate effect is shown
  TKQHuman* finder = unit(1, 3, 3);
  finder->dohled = 30;  // sees the crates: he tells of them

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
  EXPECT_TRUE(view_.has("vybuch_materializace 10 10 1"));
  EXPECT_EQ(view_.count("vybuch_materializace"), 1u);
  EXPECT_EQ(view_.remarks(), std::vector<std::string>{remark(*finder, "at_discovery", "ex_crate")});
  ASSERT_EQ(DialogsLog.size(), log0 + 1);
  EXPECT_EQ(DialogsLog.back().LogType, lt_Discovery);
  EXPECT_EQ(DialogsLog.back().LogAction, la_CenterOnPlace);
  EXPECT_EQ(DialogsLog.back().Param1, 16);
  EXPECT_EQ(DialogsLog.back().Param2, 10);

  // A prediction laboratory foretells crates and sounds once, 5 ticks into the window.
  view_.clear();
  ++tick;
  techs[9][1].res = true;
  TKQBuilding* lab = building(b_lab, 1);
  lab->druh1 = 12 + 1;
  crate(tick + Prediction_Duration - 5, 20, 20);
  crate(tick + Prediction_Duration + 1, 20, 21);  // not yet in the window
  zpracuj_cinnosti();
  // The crate announced one tick later lands now.
  std::vector<std::string> effects;
  for (const std::string& c : view_.calls)
    if (c.rfind("prediction_sound", 0) == 0 || c.rfind("vybuch_materializace", 0) == 0) effects.push_back(c);
  EXPECT_EQ(effects, (std::vector<std::string>{"prediction_sound -1", "vybuch_materializace 12 12 1"}));
  EXPECT_TRUE(later->placed);
}

TEST_F(Activity, WeaponsPassChoosesTargetsOnItsCadenceAndClearsLostOnes) {
  // A target search starts with the unit's first attack (UseAttack 1).
  TKQVehicle* laser = unit<TKQVehicle>(1);
  laser->controler = controler_computer;
  laser->zbran = 10;
  TKQHuman* soldier = unit(1);
  TKQHuman* ghost = unit(2);
  ghost->placed = false;
  const struct {
    std::int32_t tick;
    bool laser_chooses;
  } cases[] = {{25 - 1, true}, {25, false}, {50 - 1, true}};
  for (const auto& c : cases) {
    tick = c.tick;  // (number 1 + tick) divisible by 25
    laser->nabijeni = 0;
    laser->UseAttack = soldier->UseAttack = 7;
    soldier->AttackTarget = ghost;
    zpracuj_cinnosti();
    EXPECT_EQ(laser->UseAttack == 1, c.laser_chooses) << c.tick;
    EXPECT_EQ(soldier->UseAttack, 1) << "any other ready unit chooses every tick";
    EXPECT_EQ(laser->AttackTarget, nullptr);
    EXPECT_EQ(soldier->AttackTarget, nullptr);
  }
  // A reloading laser chooses nothing.
  tick = 24;
  laser->nabijeni = 5;
  laser->UseAttack = 7;
  zpracuj_cinnosti();
  EXPECT_EQ(laser->UseAttack, 7);
}

TEST_F(Activity, VeverovoExplosionPendingShowsItsEffect) {
  tdamage none{};
  Register_SpecAttack(tick + 5, typutoku_VeverovoExplosion, nullptr, none, 5, 5, 6);
  zpracuj_cinnosti();
  EXPECT_TRUE(MikroParams[ktery_hrac].VeverovoExplosionEffect);
  clear_attacks();
  zpracuj_cinnosti();
  EXPECT_FALSE(MikroParams[ktery_hrac].VeverovoExplosionEffect);
  // A lasting record that has run out is freed by the pass, and its effect
  // goes with it; another kind in the list shows none.
  Register_SpecAttack(tick + 5, typutoku_delo, nullptr, none, 5, 5, 6);
  Register_SpecAttack(0, typutoku_VeverovoExplosion, nullptr, none, 5, 5, 6);
  zpracuj_cinnosti();
  EXPECT_TRUE(MikroParams[ktery_hrac].VeverovoExplosionEffect);
  zpracuj_utoky();
  ASSERT_NE(utoky, nullptr);
  zpracuj_cinnosti();
  EXPECT_FALSE(MikroParams[ktery_hrac].VeverovoExplosionEffect);
  clear_attacks();
}

}  // namespace
