// The dying pass: people falling, bleeding, sleeping and getting up,
// burning vehicles, crumbling and restored buildings; the corpse pass.
#include "simulation/uwounds_dying.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "script/velm_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

constexpr std::int32_t kChassis = 5;  // defence 10
constexpr std::int32_t kMount = 31;   // a mastodon's chassis

// Fixture for the dying pass. Tests set health and read umira: 0 is up, positive counts the ticks
// of dying, negative counts on after death.
class Dying : public ::testing::Test {
 protected:
  void SetUp() override {
    defbuildings.buildings.clear();
    defbuildings.buildings.resize(50);
    // The entry for kind k sits at index k + 1, which is why house() stores kind + 1 in druh.
    for (std::int32_t k = 0; k <= 39; ++k) {
      defbuildings.buildings[std::size_t(k + 1)].kind = k;
      defbuildings.buildings[std::size_t(k + 1)].upgraded_from = -1;
    }
    // Defence 10 sets the pace of burning: 10 / 2 + 1 = 6, so a vehicle loses health when umira
    // reaches 6, 12, 18.
    defvehicles.chassis[kChassis].defend = 10;
    defvehicles.chassis[kMount].defend = 10;
    tick = 1;
    stop_action = false;
    ktery_hrac = 1;
  }
  // A unit in the table, counted as placed; on the map at (x, y) when x is not 0.
  template <class U>
  U* unit(std::int32_t side, std::int32_t x, std::int32_t y) {
    U* u = world_.unit<U>(std::uint8_t(side), x, y, 0, false);
    u->placed = true;
    return u;
  }
  // Stamina goes into attr[1] and sets the bleeding interval: 5 gives every 10 ticks, 10 gives
  // every 20. Passing x = 0 keeps the person off the map, as is needed for somebody inside a
  // container.
  TKQHuman* man(std::int32_t stamina, std::int32_t health, std::int32_t x = 10, std::int32_t y = 10) {
    TKQHuman* h = unit<TKQHuman>(1, x, y);
    h->povolani = 1;
    h->narod = 1;
    h->attr[1] = std::int16_t(stamina);
    h->health = health;
    return h;
  }
  TKQVehicle* tank(std::int32_t health, std::int32_t chassis = kChassis) {
    TKQVehicle* v = unit<TKQVehicle>(1, 12, 12);
    v->podvozek = std::uint8_t(chassis);
    v->controler = controler_computer;
    v->typ_vozidla = typvozidla_kombinovane;
    v->health = health;
    return v;
  }
  TKQBuilding* house(std::int32_t kind, std::int32_t health, std::int32_t x = 20) {
    TKQBuilding* b = unit<TKQBuilding>(1, x, 15);
    b->druh = std::uint8_t(kind + 1);
    b->narod = 1;
    b->obrana = 10;
    b->health = health;
    return b;
  }
  // The tick advances after the pass, so the first pass of a test sees the tick set in SetUp.
  // Tests that depend on one exact tick set it and call zpracuj_umirani directly.
  static void passes(std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
      zpracuj_umirani();
      ++tick;
    }
  }
  bool raised(std::int32_t event, std::int32_t unit) const { return events.has({event, unit}); }

  zarn_testing::TestWorld world_{{.width = 30, .height = 24, .seed = 5, .movement = false, .running = false}};
  // Neither recorder is handed to anything: while they exist, raised events and view calls land in
  // them. They are declared after the world and so are destroyed before it.
  zarn_testing::RecordingEvents events;
  zarn_testing::RecordingView view;
};

// Each bleeding step takes 2 health. With stamina 5 and health 4 the steps at 10 and 20 bring it
// to 0, the step at 30 comes too early to kill, and the one at 40 sets umira to -1. With stamina 0
// the first pass only starts the fall, so three passes cost 4.
TEST_F(Dying, FallenPersonBleedsByStaminaAndDiesAfterThirtySixTicks) {
  struct Case {
    std::int32_t stamina, health, passes, health_after, umira_after;
  };
  const Case cases[] = {
      {5, 100, 1, 100, 1},    // falls
      {5, 100, 9, 100, 9},    // first loss at the 10th tick of lying
      {5, 100, 10, 98, 10},
      {5, 100, 30, 94, 30},
      {10, 100, 20, 98, 20},  // every 20 ticks
      {5, 4, 20, 0, 20},      // down to 0 and still alive before the 36th tick
      {5, 4, 39, 0, 39},
      {5, 4, 40, 0, -1},      // dead at the first bleeding step after it
      {5, 4, 42, 0, -3},      // then counting down until removed
      {0, 100, 3, 96, 3},     // no stamina: every tick
  };
  for (const Case& c : cases) {
    TKQHuman* h = man(c.stamina, c.health);
    tick = 1;
    passes(c.passes);
    EXPECT_EQ(h->health, c.health_after) << c.stamina << "/" << c.health << "/" << c.passes;
    EXPECT_EQ(h->umira, c.umira_after) << c.stamina << "/" << c.health << "/" << c.passes;
    EXPECT_TRUE(raised(script::SE_UnitGoesToRed, h->cislo));
    // Frees hex (10, 10) for the next case and drops this person from later passes, which would
    // otherwise keep processing him.
    remove_unit(h, 0);
    h->placed = false;
  }
}

// With stamina 5 the steps at 10 and 20 would have cost 4 health. Here only umira moves on.
TEST_F(Dying, StopActionHoldsBleedingButNotTheCount) {
  TKQHuman* h = man(5, 100);
  stop_action = true;
  passes(20);
  EXPECT_EQ(h->health, 100);
  EXPECT_EQ(h->umira, 20);
}

// Health 600 is no reason to fall, so Slept alone puts him down. While it is above 0 umira keeps
// counting. Once it is 0 the next pass gets him up and also drops the task he was given while
// lying.
TEST_F(Dying, SleepingSoldierGetsUpWhenSleepRunsOut) {
  TKQHuman* h = man(5, 600);
  h->Slept = 70;
  pridej_dalsi_ukol(h, false)->druh = 'M';
  passes(1);
  EXPECT_EQ(h->umira, 1);
  EXPECT_TRUE(raised(script::SE_UnitGoesToSleep, h->cislo));
  EXPECT_EQ(h->ukol, nullptr);  // his tasks dropped as he fell
  passes(5);
  EXPECT_EQ(h->umira, 6);
  EXPECT_FALSE(raised(script::SE_UnitGoesFromRed, h->cislo));
  h->Slept = 0;
  pridej_dalsi_ukol(h, false)->druh = 'M';
  passes(1);
  EXPECT_EQ(h->umira, 0);
  EXPECT_EQ(h->activity, 0);
  // Getting up must also ask for a new activity, as activity itself has just been reset to 0.
  EXPECT_TRUE(h->novacinnost);
  EXPECT_EQ(h->ukol, nullptr);
  EXPECT_TRUE(raised(script::SE_UnitGoesFromRed, h->cislo));
}

TEST_F(Dying, HealthyPersonHealsSlowlyEveryTwentiethTick) {
  TKQHuman* h = man(5, 700);
  tick = 20;
  zpracuj_umirani();
  EXPECT_EQ(h->health, 701);
  tick = 21;
  zpracuj_umirani();
  EXPECT_EQ(h->health, 701);
  EXPECT_EQ(h->umira, 0);
}

// A weak person in a container gets a single task to leave, 'u' for a building and 'U' for a
// vehicle, in place of his old 'M', and umira stays 0. If the container has no health left, his
// own drops to 1.
TEST_F(Dying, PersonInsideIsSentOutInsteadOfFalling) {
  struct Case {
    bool in_vehicle;
    std::int32_t container_health;
    char task;
    std::int32_t health_after;
  };
  const Case cases[] = {{false, 800, 'u', 200}, {false, 0, 'u', 1}, {true, 800, 'U', 200}};
  for (const Case& c : cases) {
    TKQUnit* container = c.in_vehicle ? static_cast<TKQUnit*>(unit<TKQVehicle>(1, 0, 0))
                                      : static_cast<TKQUnit*>(unit<TKQBuilding>(1, 0, 0));
    container->health = c.container_health;
    container->placed = false;  // only the person is looked at
    TKQHuman* h = man(5, 200, 0, 0);
    h->jeuvnitr = container;
    pridej_dalsi_ukol(h, false)->druh = 'M';
    zpracuj_umirani();
    EXPECT_EQ(h->umira, 0);
    ASSERT_NE(h->ukol, nullptr);
    EXPECT_EQ(h->ukol->druh, c.task);
    EXPECT_EQ(h->ukol->dalsi, nullptr);
    EXPECT_EQ(h->health, c.health_after);
    h->placed = false;
  }
}

// Health 200 is low enough to fall, but a non-zero activity delays it. The pass checks again each
// time and starts the fall once the activity is 0.
TEST_F(Dying, PersonInARunningActivityFallsOnlyWhenItEnds) {
  TKQHuman* h = man(5, 200);
  h->activity = 9;
  passes(3);
  EXPECT_EQ(h->umira, 0);
  h->activity = 0;
  passes(1);
  EXPECT_EQ(h->umira, 1);
}

// Sets by hand a state that the pass itself avoids, since somebody inside is sent out before umira
// starts. The vehicle is not placed, so the failure comes from the person.
TEST_F(Dying, DyingDriverFailsTheConsistencyCheck) {
  TKQVehicle* v = unit<TKQVehicle>(1, 0, 0);
  v->placed = false;
  TKQHuman* h = man(5, 200, 0, 0);
  h->jeuvnitr = v;
  h->umira = 3;
  try {
    zpracuj_umirani();
    FAIL() << "no consistency failure";
  } catch (const foundation::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Driver must not dying!"), std::string::npos) << e.what();
  }
}

TEST_F(Dying, BurningVehicleLosesThreeEveryDefendHalfPlusOneTicks) {
  TKQVehicle* v = tank(250);
  pridej_dalsi_ukol(v, false)->druh = 'M';
  passes(1);
  EXPECT_EQ(v->umira, 1);
  EXPECT_TRUE(raised(script::SE_UnitGoesToRed, v->cislo));
  EXPECT_EQ(v->ukol, nullptr);
  passes(4);
  EXPECT_EQ(v->health, 250);  // umira 5
  passes(1);
  EXPECT_EQ(v->health, 247);  // umira 6
  passes(6);
  EXPECT_EQ(v->health, 244);  // umira 12
  // The next step is at umira 18. It takes the last 3 health, and the vehicle is dead in that same
  // pass, with no grace time like the one a person has.
  v->health = 3;
  passes(6);
  EXPECT_EQ(v->health, 0);
  EXPECT_EQ(v->umira, -1);
  passes(2);
  EXPECT_EQ(v->umira, -3);
}

// As with people, a running activity delays the start. With health back at 600 the pass neither
// burns the vehicle nor counts umira on, but leaves it at 1.
TEST_F(Dying, VehicleWaitsForItsActivityAndRepairEndsNothingHere) {
  TKQVehicle* v = tank(200);
  v->activity = 5;
  passes(2);
  EXPECT_EQ(v->umira, 0);
  v->activity = 0;
  passes(1);
  EXPECT_EQ(v->umira, 1);
  v->health = 600;  // repaired: the repair code ends the dying state
  passes(3);
  EXPECT_EQ(v->umira, 1);
  EXPECT_EQ(v->health, 600);
}

TEST_F(Dying, DyingMountFallsOverBackwardsUnlessTheHexIsTaken) {
  for (bool blocked : {false, true}) {
    TKQVehicle* m = tank(1000, kMount);
    m->typ_vozidla = typvozidla_zvire;
    m->smer = 0;
    TKQUnit* other = nullptr;
    // The mount faces direction 0 and topples towards direction 4, so this neighbour is the hex
    // that must be free.
    const std::int32_t bx = m->xs + dxh[4], by = m->ys + dyh[4];
    if (blocked) other = unit<TKQHuman>(2, bx, by);
    const std::int32_t x0 = m->xs, y0 = m->ys;
    upadni_s_mastodontem(*m);
    // On a free hex it moves there and smerpoh is 4. If the hex is taken it stays where it is,
    // smerpoh is 6, and the other unit keeps its hex.
    EXPECT_EQ(m->smerpoh, blocked ? 6 : 4);
    EXPECT_EQ(m->xs, blocked ? x0 : bx);
    EXPECT_EQ(m->ys, blocked ? y0 : by);
    // The map must agree with the unit's own position in both outcomes.
    EXPECT_EQ(hexes[m->ys][m->xs].jedn, m);
    if (other) {
      EXPECT_EQ(hexes[by][bx].jedn, other);
    }
    // Both rounds use the same two hexes, so they have to be emptied before the second one.
    remove_unit(m, 0);
    m->placed = false;
    if (other) {
      remove_unit(other, 0);
      other->placed = false;
    }
  }
}

// The limit is inclusive: 251 still works, 250 crumbles. The running activity is kept in suspend
// while act_suspend takes its place, and comes back once health is above the limit.
TEST_F(Dying, BuildingCrumblesAtTwoHundredFiftyAndResumesWhenRepaired) {
  TKQBuilding* b = house(b_factory, 251);
  b->activity = 7;
  passes(1);
  EXPECT_EQ(b->umira, 0);
  EXPECT_EQ(b->activity, 7);
  b->health = 250;
  passes(1);
  EXPECT_EQ(b->umira, 2);  // started and bled once
  EXPECT_EQ(b->activity, act_suspend);
  EXPECT_EQ(b->suspend, 7);
  EXPECT_TRUE(raised(script::SE_UnitGoesToRed, b->cislo));
  passes(4);
  // The four passes take umira from 2 to 6, where the first step costs a building 4 health,
  // against 3 for a vehicle.
  EXPECT_EQ(b->health, 246);  // umira 6: e = 10 / 2 + 1
  b->health = 300;
  passes(1);
  EXPECT_EQ(b->umira, 0);
  EXPECT_EQ(b->activity, 7);
  EXPECT_TRUE(raised(script::SE_UnitGoesFromRed, b->cislo));
}

// An idle building is suspended too and shows phase 1 of 2. Its 4 health are gone at the first
// step, at umira 6, and it turns to -1 in the same pass.
TEST_F(Dying, IdleBuildingCrumblesIntoTwoPhasesAndRuinsAtZero) {
  TKQBuilding* b = house(b_factory, 4);
  passes(1);
  EXPECT_EQ(b->activity, act_suspend);
  EXPECT_EQ(b->nfazi, 2);
  EXPECT_EQ(b->faze, 1);
  passes(4);  // umira 6
  EXPECT_EQ(b->health, 0);
  EXPECT_EQ(b->umira, -1);
  passes(1);
  EXPECT_EQ(b->umira, -2);
}

// Side 1 is the local side, so only its depot gives a hint, exactly once and with the building's
// position, and starts a flash. The two depots stand in columns 17 and 18, so they do not share a
// hex.
TEST_F(Dying, LostStoreOfTheLocalSideShowsTheHint) {
  for (std::int32_t side : {1, 2}) {
    view.clear();
    TKQBuilding* b = house(b_depot, 100, 16 + side);
    b->strana = std::uint8_t(side);
    passes(1);
    const std::string hint = "AddHint 30000 2 " + std::to_string(b->xs) + " 15";
    EXPECT_EQ(view.count(hint), side == 1 ? 1u : 0u) << side;
    EXPECT_EQ(b->FlashState[3], side == 1 ? 4242u : 0u);  // the view's flash clock
    b->placed = false;
  }
}

// A selected building has its sound renewed twice, once when the activity is suspended and once
// when it resumes. An unselected one must cause no such call.
TEST_F(Dying, SelectedBuildingRenewsItsWorkSoundWhenItStopsAndResumes) {
  for (bool selected : {false, true}) {
    view.clear();
    TKQBuilding* b = house(b_factory, 200, selected ? 24 : 20);
    b->selected = selected;
    b->activity = 7;
    passes(1);  // crumbles: activity suspended
    b->health = 600;
    passes(1);  // restored: activity resumed
    const std::string renewed = "aktualizuj_zvuk_budovy " + std::to_string(b->cislo);
    EXPECT_EQ(view.count(renewed), selected ? 2u : 0u) << selected;
    b->placed = false;
  }
}

// The cry depends on the class and the pointer reset on being ActiveUnit. That pointer must be
// cleared when its unit falls, or orders would still go to somebody lying down.
TEST_F(Dying, FallingBaggieCriesAndTheActiveUnitGivesThePointerBack) {
  TKQHuman* baggie = man(5, 200);
  baggie->povolani = class_baggie;
  ActiveUnit = baggie;
  passes(1);
  EXPECT_TRUE(view.has("Zapni_jednotce_spec_zvuk " + std::to_string(baggie->cislo) + " " +
                       std::to_string(GameView::VakomysDeath)));
  EXPECT_TRUE(view.has("cursor_back_to_normal"));
  EXPECT_EQ(ActiveUnit, nullptr);

  // The baggie is still lying during this pass, so the check also shows that the cry belongs to
  // the moment of falling and is not repeated.
  view.clear();
  TKQHuman* soldier = man(5, 200, 14, 14);
  passes(1);
  EXPECT_EQ(soldier->umira, 1);
  EXPECT_FALSE(view.has("Zapni_jednotce_spec_zvuk"));
  EXPECT_FALSE(view.has("cursor_back_to_normal"));  // not the active unit
}

// Both occupants are not placed, so the pass skips them as units and what happens to them comes
// from the building. Each loses 20 health but keeps at least 1: 500 becomes 480, 15 becomes 1.
TEST_F(Dying, OccupantsOfAFallingBuildingAreSentOutAndHurtAtZero) {
  TKQBuilding* b = house(b_bunker, 0);
  TKQHuman* a = man(5, 500, 0, 0);
  TKQHuman* c = man(5, 15, 0, 0);
  a->placed = c->placed = false;
  pridej_dalsi_ukol(c, false)->druh = 'u';
  b->nuvnitr = 2;
  b->uvnitr[1] = a;
  b->uvnitr[2] = c;
  // Set beforehand to show that sending him out clears it.
  a->odhrace = true;
  zpracuj_umirani();
  ASSERT_NE(a->ukol, nullptr);
  EXPECT_EQ(a->ukol->druh, 'u');
  EXPECT_FALSE(a->odhrace);
  EXPECT_EQ(c->ukol->dalsi, nullptr);  // already leaving
  EXPECT_EQ(a->health, 480);
  EXPECT_EQ(c->health, 1);
}

// New corpses go to the front of the list, and the walk stops after removing one, so those behind
// it do not age in that pass. The newer reaches 11000 first from its head start of 5, while the
// older stays at 10994 and needs five more passes to get to 10999.
TEST_F(Dying, CorpseDisappearsElevenThousandTicksAfterItWasLeft) {
  TKQHuman* h = man(5, 0);
  tmrtvola* older = create_coldmeat_human(h);
  tmrtvola* newer = create_coldmeat_human(h);  // first in the list
  newer->stari = 5;
  for (int i = 0; i < 10994; ++i) zpracuj_mrtvoly();
  EXPECT_EQ(newer->stari, 10999);
  EXPECT_EQ(older->stari, 10994);
  zpracuj_mrtvoly();  // the newer one goes; the walk ends there
  ASSERT_NE(seznam_mrtvol, nullptr);
  EXPECT_EQ(seznam_mrtvol->meat, older);
  EXPECT_EQ(seznam_mrtvol->next, nullptr);
  EXPECT_EQ(older->stari, 10994);  // missed that tick's ageing
  for (int i = 0; i < 5; ++i) zpracuj_mrtvoly();
  EXPECT_EQ(older->stari, 10999);
  zpracuj_mrtvoly();
  EXPECT_EQ(seznam_mrtvol, nullptr);
}

}  // namespace
