// Arrival and adjacency actions: which work starts, which activity is set
// and what the unit, its target and the map look like afterwards, by task
// kind, on a small map with units made by the world's creation routines.
#include "simulation/umikro_arrival.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/plang.h"
#include "foundation/text.h"
#include "script/velm_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "world/hexgeom.h"
#include "world/tests/create_fixture.h"
#include "world/u_fogobj.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/ugameinit_tech.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata_grass.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"

namespace {

using namespace world;
using namespace simulation;

// Building types of the test beyond the fixture's: a teleport, a workshop,
// an extension and a depot of another nation.
constexpr std::int32_t kTeleport = 16, kWorkshop = 17, kExtensionType = 18, kForeignDepot = 19;
// The class that carries crates.
constexpr std::uint8_t kEngineer = class_engineer;

// Interface hints of the local player, each "hint <text number> <ms>": the
// language texts of the test are their own numbers.
std::vector<std::string> hints;

// Stored in place of showing a message. The third argument is dropped, so expectations can pin
// only the text and the duration, as in "hint 449 3000".
void hint_hook(const std::u16string& text, std::int32_t ms, bool) {
  hints.push_back("hint " + foundation::utf16_to_utf8(text) + " " + std::to_string(ms));
}

// Spells the unit's task list as one letter per task, walking from the head ukol along dalsi. The
// task acted on first comes first, so ">B" is a step aside ahead of a building order, and an empty
// string means no tasks are left.
std::string kinds(const TKQUnit& u) {
  std::string k;
  for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) k += t->druh;
  return k;
}

// Appends a task behind those the unit already has, so a test that wants this one to be acted on
// first must start from an empty list. The returned task stays linked in the unit's list; callers
// fill in its fields but never free it.
tukol* give(TKQUnit& u, char kind, TKQUnit* target = nullptr) {
  tukol* t = pridej_dalsi_ukol(&u, u.odhrace);
  t->druh = kind;
  t->cilobj = target;
  if (target != nullptr) {
    // The target's hex is copied once, at the time of the order. Tasks without a target unit, such
    // as 'B', 'C' or 'G', get their hex written by the test afterwards.
    t->cilxs = target->xs;
    t->cilys = target->ys;
  }
  return t;
}

class Arrival : public create_test::CreateTest {
 protected:
  // Runs after the base fixture has built its small world, because the settings below are laid
  // over the definitions made there.
  void SetUp() override {
    CreateTest::SetUp();
    hints.clear();
    SIH_Proc = &hint_hook;
    // Text n is given the wording "n", so a recorded hint shows which text number the code asked
    // for. The numbers expected below, 443 to 470, all lie within this range.
    for (std::int32_t n = 400; n <= 480; ++n)
      foundation::Lang.LangData.push_back(
          foundation::TLangData{std::uint32_t(n), foundation::utf8_to_utf16(std::to_string(n))});
    // Units from man() belong to side 1 unless told otherwise, so they count as the local
    // player's. One test switches this to 2 to make the same side foreign.
    ktery_hrac = 1;
    // Three different lengths, so that nfazi after an arrival tells which of the waits was chosen
    // and not merely that the unit waits.
    defml.waiting_cannot = 11;
    defml.waiting_attack = 12;
    defml.waiting_follow = 13;
    defhumans.classes[kEngineer].class_type = classtype_engineer;
    // Makes a building type that covers one hex and has its entrance on the hex with the next
    // higher y: placed at (10, 10), it is entered from (10, 11). The -1 links mean that it neither
    // upgrades to nor comes from another type.
    auto type = [](std::int32_t n, std::int32_t kind, std::uint8_t nation) {
      tdefbuilding& b = defbuildings.buildings[std::size_t(n)];
      b.kind = kind;
      b.nation = nation;
      b.shape = shape({{0, 0}});
      b.entrances = shape({{0, 1}});
      b.upgraded_to = b.upgraded_from = -1;
    };
    type(kTeleport, b_teleport, 1);
    type(kWorkshop, b_workshop, 1);
    type(kExtensionType, 20, 1);
    type(kForeignDepot, b_depot, 2);
    // Raised to the highest type number used here, 19, so that the types added above count as
    // defined.
    nbuildings = kForeignDepot;
    defbuildings.buildings[create_test::kDepot].humans = 6;
    defbuildings.buildings[create_test::kDepot].time = 3;
    // Gives each side one debriefing item. The recycler test reads Debriefing[1].back(), which
    // would be undefined on an empty list.
    for (auto& side : Debriefing) side.assign(1, TDebriefingItem{});
  }
  // The definitions, hooks and queues used here are globals that outlive a test, so they are put
  // back by hand. The tasks go first, while the units that own them still exist; the base fixture
  // takes the world down last.
  void TearDown() override {
    for (std::int32_t i = 1; i <= maxjednotek; ++i)
      if (jednotky[i] != nullptr) destroy_unit_tasks(jednotky[i]);
    fogobj_reset_all();
    FreeDebriefing();
    // SetUp appends its texts to this list, so without the clear every further test would add a
    // second set of the same numbers.
    foundation::Lang.LangData.clear();
    SIH_Proc = nullptr;
    defupgrades = decltype(defupgrades){};
    ktery_hrac = 0;
    CreateTest::TearDown();
  }

  // A human of the class, on the map.
  TKQHuman* man(std::int32_t x, std::int32_t y, std::uint8_t cls = create_test::kSoldier, std::int32_t side = 1) {
    // make_human yields a man of side 1. For another side he is taken off the map, changed and
    // placed again, so that the map never holds him while his side changes.
    TKQHuman* h = make_human(x, y);
    h->povolani = cls;
    if (side != 1) {
      remove_unit(h, 1);
      h->strana = std::uint8_t(side);
      place_unit(h, 1);
    }
    return h;
  }
  // The unit lifted off the map as the going step has it while the arrival
  // actions run.
  static void lift(TKQUnit* u) { remove_unit(u, 0); }

  // As members, both recorders exist before SetUp runs and until TearDown has finished. They
  // therefore also record what the creation of units causes, which is why tests that compare whole
  // call lists clear them just before acting.
  zarn_testing::RecordingView view;
  zarn_testing::RecordingEvents events;
};

// (x, y) + the direction vector d.
std::int32_t nx(std::int32_t x, int d) { return x + dxh[std::size_t(d)]; }
// The offset depends on the direction alone and not on the row, so steps simply add up. Directions
// run from 0 to 5, and the opposite of d is (d + 3) % 6.
std::int32_t ny(std::int32_t y, int d) { return y + dyh[std::size_t(d)]; }

// One man receives each order in turn. An order either starts its activity and stays in the list,
// or finds its condition unmet and is removed with the activity left at 0. The exception is 'A',
// which keeps its task and waits for the target to come into range.
TEST_F(Arrival, TaskKindsStartTheirWork) {
  TKQHuman* h = man(10, 10);
  TKQHuman* wounded = man(nx(10, 1), ny(10, 1));  // next to h
  wounded->health = 300;
  // Hurt exactly like the neighbour but five hexes away, so in the 'l' cases only the distance can
  // make the difference.
  TKQHuman* far = man(15, 10);
  far->health = 300;
  TKQBuilding* site = make_building(nx(10, 3), ny(10, 3), create_test::kLab);
  TKQVehicle* robot = make_vehicle(nx(10, 4), ny(10, 4));
  // A computer-driven vehicle of side 2 is the target for the 'k' order.
  robot->controler = controler_computer;
  robot->strana = 2;
  struct Case {
    char kind;
    TKQUnit* target;
    // The activity the lab is given before the order is carried out. The two 'h' cases differ in
    // nothing else: act_build gives the man something to help with, 0 does not.
    std::int32_t site_activity;
    std::string tasks_after;
    std::int32_t activity;
    std::vector<std::vector<std::int32_t>> events;
  };
  const Case cases[] = {
      {'l', wounded, 0, "l", act_heal, {{script::SE_StartHeal, wounded->cislo, h->cislo}}},
      {'l', far, 0, "", 0, {}},  // arrived but not next to it
      {'h', site, act_build, "h", act_help_build, {}},
      {'h', site, 0, "", 0, {}},  // nothing to help with
      {'k', robot, 0, "k", act_hack, {}},
      {'+', far, 0, "", 0, {}},
      {'A', far, 0, "A", act_wait, {}},  // out of range: waits
      {'~', far, 0, "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind));
    events.clear();
    // Clears what the previous case left behind: its task, activity and activity target. Otherwise
    // an order that did nothing could pass on the result of the case before it.
    destroy_unit_tasks(h);
    h->activity = 0;
    h->cilcinnosti = nullptr;
    site->activity = c.site_activity;
    give(*h, c.kind, c.target);
    arrival_actions(*h, 0);
    EXPECT_EQ(kinds(*h), c.tasks_after);
    EXPECT_EQ(h->activity, c.activity);
    EXPECT_EQ(events.raised, c.events);
  }
  site->activity = 0;
}

// The three cases differ only in the vehicle's health. At 1000 the order is dropped at once, while
// 700 and 400 both start the same activity and keep the task, so the start itself does not depend
// on how bad the damage is.
TEST_F(Arrival, RepairStartsOnlyOnAVehicleShortOfFullHealth) {
  TKQHuman* mech = man(10, 10, class_mechanic);
  TKQVehicle* car = make_vehicle(nx(10, 1), ny(10, 1));
  struct Case {
    std::int32_t health;
    std::string tasks_after;
    std::int32_t activity;
  } cases[] = {
      {1000, "", act_none},                  // nothing to repair: the order ends
      {700, "r", act_repair_vehicle},        // fully repaired near a workshop
      {400, "r", act_repair_vehicle},        // damaged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    destroy_unit_tasks(mech);
    // The 700 case leaves act_repair_vehicle set. Without this reset the 400 case would pass even
    // if its order had started nothing.
    mech->activity = act_none;
    car->health = c.health;
    give(*mech, 'r', car);
    arrival_actions(*mech, 0);
    EXPECT_EQ(kinds(*mech), c.tasks_after);
    EXPECT_EQ(mech->activity, c.activity);
  }
}

// On success the order 't' is replaced by the task ',' and the pushing activity begins; a refusal
// removes the order and starts nothing. Size 4 is tried as the accepted size, with 1 and 5 lying
// on either side of the allowed range.
TEST_F(Arrival, PushingStartsBehindASizeThreeOrFourVehicleAndIsRefusedForOtherSizes) {
  struct Case {
    std::int32_t chassis;
    std::string tasks_after;
    std::int32_t activity;
  } cases[] = {
      {create_test::kLarge, ",", act_push_vehicle},  // size 4, the man on its back hex
      {create_test::kCar, "", act_none},             // size 1 cannot be pushed
      {create_test::kHuge, "", act_none},            // size 5 neither
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chassis);
    TKQVehicle* v = make_vehicle(20, 20, c.chassis);
    // The vehicle is dry in every case, so the chassis size alone decides the outcome.
    v->out_of_fuel = true;
    // Three steps against the facing: the back hex of a size-4 vehicle.
    const int back = (v->smer + 3) % 6;
    // Walks from the vehicle's main hex to where the man must stand. With a facing of 1, back is 4
    // and the man ends three hexes away in direction 4. The same spot is used for the other sizes,
    // so his place does not vary between cases.
    std::int32_t x = v->xs, y = v->ys;
    for (int k = 0; k < 3; ++k) {
      x = nx(x, back);
      y = ny(y, back);
    }
    TKQHuman* h = man(x, y);
    give(*h, 't', v);
    arrival_actions(*h, 0);
    EXPECT_EQ(kinds(*h), c.tasks_after);
    EXPECT_EQ(h->activity, c.activity);
    // Both units leave the game at the end of each case, because the next one creates its vehicle
    // on the same hex (20, 20).
    destroy_unit_tasks(h);
    TKQUnit* gone[] = {h, v};
    for (TKQUnit*& u : gone) destroy_unit(u, false, true);
  }
}

// A request counts the units that have accepted it. Ending the '>' task cuts the man's link to the
// request and lowers the count from 2 to 1, but the request itself lives on for the other unit.
TEST_F(Arrival, StepAsideEndsAndReleasesTheRequest) {
  TKQHuman* filer = man(5, 5);
  TKQHuman* h = man(10, 10);
  ai::tzadost* r = nova_zadost(filer);
  r->akceptovana = 2;
  h->plnena_zadost = r;
  give(*h, '>');
  arrival_actions(*h, 0);
  EXPECT_EQ(kinds(*h), "");
  EXPECT_EQ(h->plnena_zadost, nullptr);
  EXPECT_EQ(r->akceptovana, 1);
  // With one acceptance still counted, nothing in the test has ended the request, so it is
  // withdrawn here by hand before the units are torn down.
  zrus_podane_i_plnene_zadosti(filer);
  zrus_zadost(r, true);
}

// These orders go through act_in_place and not arrival_actions, since they need no target to
// arrive at. Standing up with facing 1 records the opposite direction, 1 + 3 = 4, in smerpoh.
TEST_F(Arrival, StandUpAndLieDownActInPlace) {
  TKQHuman* h = man(10, 10);
  h->plizi = true;
  h->smer = 1;
  give(*h, 'w');
  act_in_place(*h);
  EXPECT_EQ(h->activity, act_stand_up);
  EXPECT_EQ(h->smerpoh, 4);
  EXPECT_EQ(kinds(*h), "");

  // Only behind him (direction 3) is free: he lies down turning his back.
  h->plizi = false;
  h->activity = 0;
  h->smer = 0;
  // Occupies every neighbour except direction 3, which lies opposite his facing 0. The hex in
  // front is taken, so he cannot move forward as in the next test.
  for (int d : {0, 5, 1, 4, 2}) man(nx(10, d), ny(10, d));
  // He is made the selected unit and both flags are cleared first, so that info_zmeneno can only
  // be true afterwards because of this action.
  SelectedUnit = h;
  info_zmeneno = ikony_zmeneny = false;
  give(*h, 'c');
  act_in_place(*h);
  EXPECT_EQ(h->activity, act_lie_down);
  EXPECT_EQ(h->smer, 0);
  // 6 is none of the six directions: he lies down without leaving his hex. Compare the forward
  // case, where smerpoh is his facing.
  EXPECT_EQ(h->smerpoh, 6);
  EXPECT_EQ(h->velikost, 2);
  EXPECT_TRUE(h->plizi);
  EXPECT_EQ(kinds(*h), "");
  EXPECT_TRUE(info_zmeneno) << "his parameters renewed";
  EXPECT_EQ(std::make_pair(h->xs, h->ys), std::make_pair(10, 10));
  // hexes is indexed row first, as [y][x]. A lying man has size 2, so two hexes must point to the
  // same unit.
  EXPECT_EQ(hexes[10][10].jedn, h);
  EXPECT_EQ(hexes[ny(10, 3)][nx(10, 3)].jedn, h) << "the lying body covers the hex behind";
  // The selection is a global pointer and must not outlive the man it points to.
  SelectedUnit = nullptr;
}

// With the hex in front free, the man's main position moves one step along his facing and the hex
// he stood on stays covered by him. This is the other outcome to lying down on the spot, where his
// position does not change.
TEST_F(Arrival, LyingDownForwardMovesOneHex) {
  TKQHuman* h = man(10, 10);
  h->smer = 1;
  h->odhrace = true;
  give(*h, 'c');
  act_in_place(*h);
  EXPECT_EQ(h->activity, act_lie_down);
  EXPECT_EQ(h->smerpoh, 1);
  EXPECT_EQ(std::make_pair(h->xs, h->ys), std::make_pair(nx(10, 1), ny(10, 1)));
  // The casts give both pairs the same element type, so that they can be compared.
  EXPECT_EQ(std::make_pair(std::int32_t(h->domovx), std::int32_t(h->domovy)), std::make_pair(h->xs, h->ys)) << "a player's home follows";
  EXPECT_EQ(hexes[10][10].jedn, h) << "his feet stay on the old hex";

  // Nowhere to lie: he waits.
  TKQHuman* boxed = man(20, 10);
  // All six neighbours are taken, so there is no second hex for the body either in front or
  // behind. The order is kept and tried again after a wait of 6.
  for (int d = 0; d < 6; ++d) man(nx(20, d), ny(10, d));
  give(*boxed, 'c');
  act_in_place(*boxed);
  EXPECT_EQ(boxed->activity, act_wait);
  EXPECT_EQ(boxed->nfazi, 6);
  EXPECT_EQ(kinds(*boxed), "c");
}

// Each step moves one oil, worth 3334 fuel: 3000 becomes 6334 and then 9668. The tank is still
// short of its 10000 when the truck runs out, so the third step adds nothing and only then removes
// the order.
TEST_F(Arrival, FuelTruckWithTwoOilRefuelsOneOilPerStepUntilDry) {
  // Gives the weapon an attack kind, so that typ_utoku can show whether the tank is able to fire:
  // 0 while it is dry, the weapon's kind once it has been refuelled.
  defvehicles.weapons[3].canattack = true;
  defvehicles.weapons[3].attack.anim_type = typutoku_kulomet;
  TKQVehicle* tank = make_vehicle(10, 10);
  TKQVehicle* truck = make_vehicle(12, 10);  // two hexes away
  tank->maxfuel = 10000;
  tank->fuel = 3000;
  tank->out_of_fuel = true;
  // out_of_fuel is only an input; typ_utoku follows it when the parameters are worked out again.
  // The test does this once by hand for the dry state and expects the refuelling to do it for the
  // fuelled one.
  update_unit_parameters(*tank);
  ASSERT_EQ(tank->typ_utoku, 0) << "dry: cannot fire";
  // Slot 2 holds the oil. Slot 0 falls together with it, as the checks at the end show, so both
  // are set to the same amount.
  truck->Kolik_ceho_veze[2] = 2;
  truck->Kolik_ceho_veze[0] = 2;
  give(*tank, 'X', truck);
  const std::int32_t fuel_after[] = {6334, 9668, 9668};
  for (std::int32_t f : fuel_after) {
    ASSERT_EQ(kinds(*tank), "X");
    arrival_actions(*tank, 0);
    EXPECT_EQ(tank->fuel, f);
  }
  EXPECT_FALSE(tank->out_of_fuel);
  EXPECT_EQ(tank->typ_utoku, typutoku_kulomet) << "refuelled: its parameters renewed, it fires again";
  EXPECT_EQ(truck->Kolik_ceho_veze[2], 0);
  EXPECT_EQ(truck->Kolik_ceho_veze[0], 0);
  EXPECT_EQ(kinds(*tank), "");
}

// Here the oil comes from a man's hands. He carries material 2, which is oil, and only one piece
// of it, so the step that empties his hands also ends the order. The truck in the test before
// needs one further step to find itself empty.
TEST_F(Arrival, CarriedOilRefuelsATankAndRenewsIt) {
  defvehicles.weapons[3].canattack = true;
  defvehicles.weapons[3].attack.anim_type = typutoku_kulomet;
  TKQHuman* h = man(10, 10, kEngineer);
  TKQVehicle* tank = make_vehicle(nx(10, 1), ny(10, 1));
  tank->maxfuel = 10000;
  tank->fuel = 0;
  tank->out_of_fuel = true;
  update_unit_parameters(*tank);
  ASSERT_EQ(tank->typ_utoku, 0);
  h->conese = 2;
  h->koliknese = 1;
  give(*h, 'O', tank);
  arrival_actions(*h, 0);
  EXPECT_EQ(tank->fuel, fuel_per_oil);
  EXPECT_FALSE(tank->out_of_fuel);
  EXPECT_EQ(tank->typ_utoku, typutoku_kulomet);
  EXPECT_EQ(h->conese, 0) << "his last oil poured in";
  EXPECT_EQ(kinds(*h), "") << "run dry";
}

// Both men stand next to the same crate hex, (11, 10), one at (10, 10) and the other at (12, 10),
// and it holds a single load. Whoever acts first takes it all.
TEST_F(Arrival, TwoCollectorsShareOneCrateOnce) {
  TKQHuman* first = man(10, 10, kEngineer);
  TKQHuman* second = man(nx(10, 1) + 1, ny(10, 1), kEngineer);  // also next to the crate
  tcratecreate r = crate(nx(10, 1), ny(10, 1), mat_cans);
  r.nkolik = 1;  // one load
  TKQUnit* c = create_crates(r);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(hexes[c->ys][c->xs].jedn, c);
  // Both orders are given before either man acts, so the second one still names crates that no
  // longer exist when its turn comes.
  for (TKQHuman* h : {first, second}) {
    tukol* t = give(*h, 'C');  // to the crates on the hex
    t->cilxs = c->xs, t->cilys = c->ys, t->param1 = mat_cans;
  }
  // Only growth is checked, not the amount, so the test does not depend on how much experience a
  // load is worth.
  const std::int32_t before = first->experiences[2];
  info_zmeneno = false;

  arrival_actions(*first, 0);
  EXPECT_EQ(first->conese, mat_cans);
  EXPECT_EQ(first->koliknese, crate_load);
  EXPECT_GT(first->experiences[2], before) << "collecting experience";
  EXPECT_EQ(first->activity, act_wait);
  EXPECT_EQ(first->nfazi, 10);
  EXPECT_TRUE(info_zmeneno);
  EXPECT_EQ(seznam_beden, nullptr) << "the emptied crates leave the game";
  // The crate unit has gone by now and c points to nothing usable, so the hex is looked up by its
  // coordinates.
  EXPECT_EQ(hexes[ny(10, 1)][nx(10, 1)].jedn, nullptr);
  EXPECT_EQ(kinds(*first), "");
  ASSERT_EQ(kinds(*second), "C");

  // The second man finds the hex empty. His order must end there; kept, it would make him try for
  // ever.
  arrival_actions(*second, 0);
  EXPECT_EQ(second->conese, 0) << "the load is taken once";
  EXPECT_EQ(second->koliknese, 0);
  EXPECT_EQ(kinds(*second), "");
}

// The load still reaches the man's hands, but it pays off the debt, which goes from 1 to 0,
// instead of earning him experience. One of the three loads is gone and the crates stay on their
// hex.
TEST_F(Arrival, CratesWithDebtGiveNoExperience) {
  TKQHuman* h = man(10, 10, kEngineer);
  tcratecreate r = crate(nx(10, 1), ny(10, 1), mat_cans);
  TKQUnit* c = create_crates(r);  // three loads
  c->dluh = 1;
  tukol* t = give(*h, 'C');
  t->cilxs = c->xs, t->cilys = c->ys, t->param1 = mat_cans;
  const std::int32_t before = h->experiences[2];
  arrival_actions(*h, 0);
  EXPECT_EQ(h->koliknese, crate_load);
  EXPECT_EQ(h->experiences[2], before);
  EXPECT_EQ(c->dluh, 0);
  EXPECT_EQ(c->stav1, 2) << "two loads stay";
  EXPECT_EQ(hexes[c->ys][c->xs].jedn, c);
}

// Pinned here are the wait of 20 and the end of the order. What remains of the 10 he carried is
// not checked.
TEST_F(Arrival, DeliveryAtFullStoreStillRemovesTask) {
  TKQBuilding* depot = make_building(10, 10, create_test::kDepot);  // entrance (10, 12)
  TKQHuman* h = man(10, 12, kEngineer);
  h->conese = 1;
  h->koliknese = 10;
  give(*h, 'v', depot);
  arrival_actions(*h, 0);
  EXPECT_EQ(h->activity, act_wait);
  EXPECT_EQ(h->nfazi, 20);
  EXPECT_EQ(kinds(*h), "");
}

// Three states of one teleport in turn: without an exit it refuses with a hint and a flash, with
// an exit it sends the man and starts to recharge, and while recharging it leaves his order
// waiting. Each part builds on the state left by the one before.
TEST_F(Arrival, TeleportJumpsOrRefusesWithoutExit) {
  TKQBuilding* tp = make_building(10, 10, kTeleport);  // entrance (10, 11)
  TKQHuman* h = man(10, 11);
  give(*h, 'q', tp);
  view.clear();  // what the creation showed
  arrival_actions(*h, 0);
  EXPECT_EQ(hints, std::vector<std::string>{"hint 449 3000"});
  EXPECT_EQ(view.calls, std::vector<std::string>{"flash " + std::to_string(tp->cislo) + " 1000"});
  EXPECT_EQ(kinds(*h), "");

  hints.clear();
  view.clear();
  tp->TeleportExit = {20, 21};
  // All four levels get the same value, so the result does not depend on the side's technology:
  // the recharge is 35 * 2 = 70 plus TeleportDelay.
  for (std::int32_t l = 0; l <= 3; ++l) defupgrades[upgr_teleport_recharge].values[l] = 2;
  give(*h, 'q', tp);
  arrival_actions(*h, 0);
  EXPECT_EQ(h->activity, act_teleport_jump);
  EXPECT_EQ(std::make_pair(h->cincilx, h->cincily), std::make_pair(20, 21)) << "the jump's landing hex";
  EXPECT_EQ(tp->activity, act_teleport_recharge);
  EXPECT_EQ(tp->nfazi, 35 * 2 + TeleportDelay);
  EXPECT_EQ(kinds(*h), "");
  EXPECT_TRUE(hints.empty());
  EXPECT_TRUE(view.has("vybuch_warp 20 21 2"));
  EXPECT_TRUE(view.has("Zapni_jednotce_spec_zvuk " + std::to_string(h->cislo) + " 1"));
  EXPECT_EQ(events.raised.back(), (std::vector<std::int32_t>{script::SE_UnitTeleported, tp->cislo, h->cislo}));

  // A recharging teleport does nothing and keeps the task.
  events.clear();
  view.clear();
  // The teleport is deliberately not reset, because its recharge from the jump above is the
  // condition under test. Only the man's activity is cleared.
  h->activity = 0;
  give(*h, 'q', tp);
  arrival_actions(*h, 0);
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(events.raised.empty());
  EXPECT_EQ(kinds(*h), "q");
}

// The builder is of nation 1 and the ordered depot of nation 2. He does not lose the order but
// keeps it and waits 20 at a time.
TEST_F(Arrival, BuilderOfWrongNationWaitsAtSite) {
  TKQHuman* h = man(10, 10);
  h->narod = 1;
  tukol* t = give(*h, 'B');
  t->param1 = kForeignDepot;
  t->cilxs = 20, t->cilys = 10;
  arrival_actions(*h, 0);
  EXPECT_EQ(h->activity, act_wrong_nation_wait);
  EXPECT_EQ(h->nfazi, 20);
  EXPECT_EQ(kinds(*h), "B");
}

// Each failed try raises trvaninapadu by one, keeps the order and makes him wait. The call after
// max_site_attempts tries gives up: the order goes, the counter returns to 0 for the next order
// and the player gets the hint.
TEST_F(Arrival, ThirtyFiveFailedSiteClearingsEndInRefusalHint) {
  TKQHuman* h = man(10, 10);
  // The friend never actually moves, because only the builder is acted on here and no task of the
  // friend is run. The site therefore stays blocked through every try.
  man(20, 10)->zavazeni = 3;  // a friend on the site, who could step aside
  lift(h);
  tukol* t = give(*h, 'B');
  t->param1 = create_test::kDepot;
  t->cilxs = 20, t->cilys = 10;
  for (int i = 0; i < max_site_attempts; ++i) {
    // The wait from the last try is cleared, so that act_wait must be set anew each time.
    h->activity = 0;
    arrival_actions(*h, 0);
    ASSERT_EQ(kinds(*h), "B");
    EXPECT_EQ(h->activity, act_wait);
  }
  EXPECT_EQ(h->trvaninapadu, max_site_attempts);
  EXPECT_TRUE(hints.empty());
  arrival_actions(*h, 0);
  EXPECT_EQ(kinds(*h), "");
  EXPECT_EQ(h->trvaninapadu, 0);
  EXPECT_EQ(hints, std::vector<std::string>{"hint 443 3000"});
  // Undoes the lift above, so that the man is back on the map before the world is taken down.
  place_unit(h, 0);
}

// The builder is lifted off the map while his arrival runs, so the hexes of the site do not show
// him. He must still be found on the footprint and given a '>' task ahead of 'B'.
TEST_F(Arrival, ABuilderStandingOnHisSiteStepsAsideInsteadOfBeingBuiltOver) {
  struct Case {
    const char* name;
    std::int32_t x, y;      // the builder's hex on the depot's three
    bool friend_on_site;
  };
  const Case cases[] = {
      {"on the site's own hex", 20, 10, false},
      {"on another hex of the footprint", 21, 10, false},
      {"with a friend on the site too", 20, 11, true},
  };
  for (const Case& c : cases) {
    TKQHuman* h = man(c.x, c.y);
    TKQHuman* other = c.friend_on_site ? man(21, 10) : nullptr;
    if (other != nullptr) other->zavazeni = 3;
    lift(h);
    tukol* t = give(*h, 'B');
    t->param1 = create_test::kDepot;
    t->cilxs = 20, t->cilys = 10;
    // Kept apart so that his survival can be checked through the unit table. Had he been
    // destroyed, reading h itself would touch freed memory.
    const std::int32_t number = h->cislo;
    arrival_actions(*h, 0);
    ASSERT_EQ(jednotky[number], h) << c.name << ": the builder lives";
    EXPECT_EQ(as_building(hexes[10][20].jedn), nullptr) << c.name << ": nothing built over him";
    EXPECT_EQ(kinds(*h), ">B") << c.name << ": he steps aside, then builds";
    EXPECT_EQ(h->activity, act_wait) << c.name;
    EXPECT_EQ(h->trvaninapadu, 1) << c.name;
    ASSERT_NE(h->plnena_zadost, nullptr) << c.name;
    EXPECT_EQ(h->plnena_zadost->ci, h) << c.name;
    // The request counts everyone asked to move: the builder alone gives 1, the builder and the
    // friend on (21, 10) give 2. Both then hold the same request.
    EXPECT_EQ(h->plnena_zadost->akceptovana, c.friend_on_site ? 2 : 1) << c.name;
    if (other != nullptr) {
      EXPECT_EQ(other->plnena_zadost, h->plnena_zadost) << c.name;
    }
    EXPECT_TRUE(hints.empty()) << c.name;

    // He is left lifted, so the next case finds the footprint empty although it uses the same
    // site.
    destroy_unit_tasks(h);
  }
}

// Neither type may stand outside a base, and each has its own text. The order is removed at once,
// without the repeated tries that a blocked site gets.
TEST_F(Arrival, BuildingOutsideAnyBaseIsRefusedWithHint) {
  TKQHuman* h = man(10, 10);
  lift(h);
  const std::pair<std::int32_t, std::string> cases[] = {{kWorkshop, "hint 459 2500"},
                                                        {kExtensionType, "hint 470 2500"}};
  for (const auto& [type, hint] : cases) {
    hints.clear();
    tukol* t = give(*h, 'B');
    t->param1 = type;
    t->cilxs = 20, t->cilys = 10;
    arrival_actions(*h, 0);
    EXPECT_EQ(hints, std::vector<std::string>{hint});
    EXPECT_EQ(kinds(*h), "");
  }
  place_unit(h, 0);
}

TEST_F(Arrival, StartedBuildingReplacesTaskWithHelping) {
  // The site's grass, and the shown fog index seeing the site.
  for (std::int32_t y = 5; y <= 15; ++y)
    for (std::int32_t x = 15; x <= 25; ++x) {
      // Marks the hex as seen in the fog index on show. Without this the new building would not be
      // entered into the fog memory checked at the end. The prepared square reaches five hexes
      // from the site in x and y.
      hexes[y][x].jakvidet[ktery_fog] = 5;
      std::int32_t gx = 0, gy = 0;
      hex_to_node(x, y, gx, gy);
      nodes[gy][gx].trava1 = 15;
      nodes[gy][gx].trava2 = 255;
    }
  druh_fogu = 0;
  // The same build speed at every level, so that the expected building time of 60 does not hang on
  // the side's technology.
  for (std::int32_t l = 0; l <= 3; ++l) defupgrades[upgr_build_speed].values[l] = 100;
  TKQHuman* h = man(10, 10);
  lift(h);
  tukol* t = give(*h, 'B');
  t->param1 = create_test::kDepot;
  t->cilxs = 20, t->cilys = 10;
  std::int32_t cx = 0, cy = 0;
  hex_to_node(20, 10, cx, cy);
  // Makes sure that the grass was really there before the building starts; otherwise the 0
  // expected later would prove nothing.
  ASSERT_EQ(nodes[cy][cx].trava1, 15);
  arrival_actions(*h, 0);
  TKQBuilding* b = as_building(hexes[10][20].jedn);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->activity, act_build);
  EXPECT_EQ(b->nfazi, 60);
  EXPECT_EQ(b->health, 1);
  // The order 'B' turns into 'h' aimed at the new building, so the builder goes straight on as its
  // helper. The building starts with health 1.
  ASSERT_EQ(kinds(*h), "h");
  EXPECT_EQ(h->ukol->cilobj, b);
  EXPECT_EQ(events.raised.back(), (std::vector<std::int32_t>{script::SE_BuildingStarted, b->cislo, h->cislo}));
  EXPECT_EQ(nodes[cy][cx].trava1, 0) << "the grass under it is destroyed";
  ASSERT_EQ(nfogobj, 1) << "seen by the shown fog index: entered into the fog memory";
  EXPECT_EQ(std::make_pair(fogobjs[0]->x, fogobjs[0]->y), std::make_pair(20, 10));
  place_unit(h, 0);
}

// From three hexes away the man keeps following and waits for waiting_follow. Once he stands next
// to the lab, the same task ends.
TEST_F(Arrival, FollowingToBuildingEndsNextToIt) {
  TKQBuilding* lab = make_building(10, 10, create_test::kLab);
  TKQHuman* h = man(13, 10);
  give(*h, 'M', lab);
  arrival_actions(*h, 0);
  EXPECT_EQ(kinds(*h), "M");
  EXPECT_EQ(h->nfazi, defml.waiting_follow);
  // He is moved by hand, off the map and back on, so that his coordinates and the hexes agree.
  remove_unit(h, 1);
  h->xs = 11;
  place_unit(h, 1);
  arrival_actions(*h, 0);
  EXPECT_EQ(kinds(*h), "");
}

TEST_F(Arrival, MoveEndsWithTheCompletionRemark) {
  TKQHuman* h = man(10, 10);
  h->odhrace = true;
  give(*h, 'M')->cilxs = 10;
  view.clear();  // what the creation showed
  arrival_actions(*h, 0);
  EXPECT_EQ(kinds(*h), "");
  // "at_Order_completed" / "ex_MovementCompleted"
  EXPECT_EQ(view.calls, std::vector<std::string>{"ProcessExclamation 2 " + std::to_string(h->cislo) + " 16 0 0"});

  view.clear();
  // Two tasks in a row: finishing the first leaves 'a' in the list, and the remark is made only
  // when nothing is left to do.
  give(*h, 'M');
  give(*h, 'a');  // the move goes on: no remark
  arrival_actions(*h, 0);
  EXPECT_EQ(kinds(*h), "a");
  EXPECT_TRUE(view.calls.empty());
}

// The occupant takes over the building's coordinates and the direction opposite to its facing, 1 +
// 3 = 4. The list of occupants counts from 1. His home becomes the building: domovx is -1 and
// domovy holds the building's number instead of a row.
TEST_F(Arrival, HumanEntersOwnBuildingAsLastOccupant) {
  TKQBuilding* lab = make_building(10, 10, create_test::kLab);  // entrance (10, 11)
  lab->odhrace = true;
  lab->smer = 1;
  TKQHuman* h = man(10, 11);
  lift(h);
  give(*h, 'e', lab);
  arrival_actions(*h, 0);
  EXPECT_EQ(lab->nuvnitr, 1);
  EXPECT_EQ(lab->uvnitr[1], h);
  EXPECT_EQ(h->jeuvnitr, lab);
  EXPECT_EQ(std::make_pair(h->xs, h->ys), std::make_pair(10, 10));
  EXPECT_EQ(h->smer, 4);
  EXPECT_EQ(h->domovx, -1);
  EXPECT_EQ(h->domovy, lab->cislo);
  EXPECT_EQ(kinds(*h), "");
  EXPECT_EQ(hexes[10][10].jedn, lab);
  // The entrance he came from stays empty. He was lifted before the arrival, and entering must not
  // place him there again.
  EXPECT_EQ(hexes[11][10].jedn, nullptr);
  EXPECT_EQ(lab->dohled, 7) << "his parameters renewed with the building's: it sees with its occupant";
  EXPECT_EQ(events.raised.back(), (std::vector<std::int32_t>{script::SE_EnterBuilding, lab->cislo, h->cislo}));
}

TEST_F(Arrival, ForeignHumanEnteringASelectedBuildingLeavesItSelectedAlone) {
  TKQBuilding* lab = make_building(10, 10, create_test::kLab);
  TKQHuman* other = man(20, 20);
  other->selected = 1;
  lab->selected = 1;
  // Makes side 1 foreign to the local player, so the man, the lab and the other man all belong to
  // someone else. Only one foreign unit stays selected, and it is the building entered.
  ktery_hrac = 2;
  TKQHuman* h = man(10, 11);
  lift(h);
  h->selected = 1;
  give(*h, 'e', lab);
  arrival_actions(*h, 0);
  EXPECT_EQ(h->jeuvnitr, lab);
  EXPECT_EQ(lab->selected, 1);
  EXPECT_EQ(other->selected, 0);
  EXPECT_EQ(h->selected, 0);
  EXPECT_TRUE(selekce_zmeneny);
}

TEST_F(Arrival, BoardingARiddenMastodonMakesItKneel) {
  TKQHuman* h = man(10, 10);
  TKQVehicle* m = make_vehicle(nx(10, 1), ny(10, 1), create_test::kChassis31);
  ASSERT_TRUE(Unit_is_mastodont(m));
  ASSERT_TRUE(je_vedle(*h, m));
  give(*h, 'E', m);
  arrival_actions(*h, 0);
  // This 11 is the number of the activity and the animation. SetUp happens to give waiting_cannot
  // the value 11 too, but that is the man's wait and a separate value.
  EXPECT_EQ(m->activity, 11) << "it kneels for its rider";
  EXPECT_EQ(m->typanim, 11);
  EXPECT_EQ(h->activity, act_wait);
  EXPECT_EQ(h->nfazi, defml.waiting_cannot);
  EXPECT_EQ(kinds(*h), "E");
}

// A man beside the second hex of a long car has to step into that hex. A step taken towards the
// main hex could miss the car altogether.
TEST_F(Arrival, BoardingStepAimsAtTheHexOfATwoHexVehicleThatTouchesTheMan) {
  defvehicles.chassis[create_test::kCar].unit_size = 2;
  TKQVehicle* car = make_vehicle(10, 10);
  car->controler = controler_human;
  ASSERT_EQ(car->velikost, 2);
  // Finds the direction in which the car's second hex lies, by looking for the car among the
  // neighbours of its main hex. The places below are all expressed relative to it.
  int rear = -1;
  for (int d = 0; d < 6; ++d)
    if (hexes[ny(10, d)][nx(10, d)].jedn == car) rear = d;
  ASSERT_GE(rear, 0) << "the car covers a second hex";
  const std::int32_t rx = nx(10, rear), ry = ny(10, rear);
  struct Case {
    const char* what;
    std::int32_t x, y;
    // The step is the opposite of the direction in which the man stands from the hex he touches.
    // With rear = 3, the third case puts him in direction 4 from the rear hex, so he must step in
    // direction (3 + 4) % 6 = 1.
    std::int32_t step;  // the direction of the boarding step
  } cases[] = {
      {"beside the main hex: towards it", nx(10, (rear + 2) % 6), ny(10, (rear + 2) % 6), (rear + 5) % 6},
      {"behind the rear hex, in line", nx(rx, rear), ny(ry, rear), (rear + 3) % 6},
      {"beside the rear hex, off the line", nx(rx, (rear + 1) % 6), ny(ry, (rear + 1) % 6), (rear + 4) % 6},
      {"beside the rear hex, the other side", nx(rx, (rear + 5) % 6), ny(ry, (rear + 5) % 6), (rear + 2) % 6},
  };
  std::int32_t off_main_line = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKQHuman* h = man(c.x, c.y);
    ASSERT_TRUE(je_vedle(*h, car));
    // Counts the cases where heading for the main hex would give another direction than the
    // expected step. If there were none, code that ignored the second hex would pass as well.
    if (urci_smer(c.x, c.y, 10, 10) != c.step) ++off_main_line;
    give(*h, 'E', car);
    arrival_actions(*h, 0);
    // plan stores the direction plus one, so direction 0 is held as 1.
    EXPECT_EQ(h->plan, c.step + 1);
    EXPECT_EQ(hexes[c.y + dyh[std::size_t(c.step)]][c.x + dxh[std::size_t(c.step)]].jedn, car)
        << "the step goes into a hex of the car";
    destroy_unit_tasks(h);
    lift(h);
  }
  EXPECT_GT(off_main_line, 0) << "some man does not face the main hex across the car";
}

TEST_F(Arrival, RiddenMastodonKneelsForItsRiderToGetOff) {
  TKQVehicle* m = make_vehicle(10, 10, create_test::kChassis31);
  TKQHuman* rider = make_human(20, 20);
  // A rider is not on the map. He is taken off his hex and tied to the mastodon in both
  // directions, through jeuvnitr and driver.
  remove_unit(rider, 1);
  rider->jeuvnitr = m;
  m->driver = rider;
  give(*m, 'U');
  act_in_place(*m);
  EXPECT_EQ(m->activity, 11);
  EXPECT_EQ(m->typanim, 11) << "it goes down";
  EXPECT_EQ(kinds(*m), "U") << "the rider gets off once it lies";
  // Both links are cut again, so that neither unit refers to the other while the fixture destroys
  // them.
  m->driver = nullptr;
  rider->jeuvnitr = nullptr;
}

// The recycler faces 0, so the car must face (0 + 3) % 6 = 3 to drive in. With 2 it waits 35 and
// keeps the order. Once it drives in, it loses its selection, the recycler is held for 150 and the
// vehicle is entered as destroyed in its side's debriefing.
TEST_F(Arrival, VehicleDrivesIntoFreeRecyclerOnlyWhenFacingIt) {
  TKQBuilding* recycler = make_building(10, 10, create_test::kLab);
  recycler->smer = 0;
  recycler->activity = 0;
  TKQVehicle* car = make_vehicle(12, 10);  // two hexes away
  car->smer = 2;
  car->selected = 1;
  give(*car, 'Q', recycler);
  arrival_actions(*car, 0);
  EXPECT_EQ(car->activity, act_wait);
  EXPECT_EQ(car->nfazi, 35);
  EXPECT_EQ(kinds(*car), "Q");
  car->activity = 0;
  car->smer = 3;  // the opposite of the building's direction
  arrival_actions(*car, 0);
  EXPECT_EQ(car->activity, act_drive_in_recycler);
  EXPECT_EQ(car->cilcinnosti, recycler);
  EXPECT_EQ(recycler->activity, act_wait);
  EXPECT_EQ(recycler->nfazi, 150);
  EXPECT_EQ(car->selected, 0);
  EXPECT_EQ(kinds(*car), "");
  EXPECT_EQ(Debriefing[1].back().Events, (std::vector<TEventItem>{{ev_vehicle_destroyed, 0}}));
}

// The first call only starts the contamination and keeps the order. Once a contamination of that
// hex is in the attack queue, the same order is refused and removed.
TEST_F(Arrival, ContaminationAlreadyPendingIsRefusedWithHint) {
  defhumans.classes[class_scientist].class_type = classtype_scientist;
  TKQHuman* h = man(10, 10, class_scientist);
  h->narod = 2;
  // A crystal deposit of the side next to him.
  ASSERT_TRUE(Create_spec(11, 10, 2, 1));
  ASSERT_TRUE(Place_can_be_contaminate(11, 10, 1));
  tukol* t = give(*h, 'G');
  t->cilxs = 11, t->cilys = 10;
  arrival_actions(*h, 0);
  EXPECT_EQ(h->activity, act_contaminate);
  EXPECT_EQ(kinds(*h), "G");

  h->activity = 0;
  // Puts the pending contamination into the queue directly, without playing the man's activity to
  // its end.
  Register_SpecAttack(tick, typutoku_Contamination, nullptr, 11, 10, 6);
  arrival_actions(*h, 0);
  EXPECT_EQ(hints, std::vector<std::string>{"hint 447 3000"});
  EXPECT_EQ(h->activity, 0);
  EXPECT_EQ(kinds(*h), "");
  // The queue is global and this fixture's own TearDown does not empty it, so the record is
  // removed here.
  clear_attacks();
}

}  // namespace
