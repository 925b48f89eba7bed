// Humans inside buildings, the factory exit and the class change.
#include "simulation/umikro_inside.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/velm_events.h"
#include "simulation/uboarding.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "world/hexgeom.h"
#include "world/tests/create_fixture.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

// Both numbers index defbuildings.buildings. kBarracks is the higher one, so SetUp can use it as
// nbuildings and cover the two types.
constexpr std::int32_t kFactory = 16, kBarracks = 17;  // one hex, entrance (0, 1)
constexpr std::int32_t kSize3 = 8;                      // a chassis of size 3
constexpr std::uint8_t kMechanic = 3;


// Puts buildings and their occupants on the world that CreateTest sets up, calls the exit, task or
// class-change function directly, and compares unit fields, remaining tasks, recorded view calls
// and script events. Much of the state is global (unit table, definitions, game mode flags), so
// whatever a test switches on has to be undone in TearDown, or the next test would start with it.
class Inside : public create_test::CreateTest {
 protected:
  void SetUp() override {
    CreateTest::SetUp();
    defhumans.classes[kMechanic].class_type = 3;
    defhumans.classes[class_mortar].class_type = 1;
    defvehicles.chassis[kSize3].unit_size = 3;
    defvehicles.chassis[kSize3].movement_type = movement_Wheeled;
    defvehicles.chassis[kSize3].vehicle_type = typvozidla_kombinovane;
    for (auto [type, kind] : {std::pair{kFactory, b_factory}, std::pair{kBarracks, b_barracks}}) {
      tdefbuilding& d = defbuildings.buildings[std::size_t(type)];
      d.kind = kind;
      d.nation = 1;
      d.shape = shape({{0, 0}});
      d.entrances = shape({{0, 1}});
      d.upgraded_to = d.upgraded_from = -1;
    }
    nbuildings = kBarracks;
    ktery_hrac = 1;
  }
  void TearDown() override {
    // Tasks are freed while the unit table is still filled, before control passes to
    // CreateTest::TearDown. Unit numbers start at 1 and a slot can be empty, hence the null check.
    for (std::int32_t i = 1; i <= maxjednotek; ++i)
      if (jednotky[i] != nullptr) destroy_unit_tasks(jednotky[i]);
    Multiplayer = false;
    skirmish = false;
    ktery_hrac = 0;
    ActiveUnit = nullptr;
    CreateTest::TearDown();
  }

  // A human of the class sitting in the building.
  TKQHuman* occupant(TKQBuilding* b, std::uint8_t cls) {
    // make_human puts the human on (1, 1) and remove_unit takes him off again, so the next
    // occupant can be created on the same hex. The link is then set on both sides: jeuvnitr in the
    // human and a slot in uvnitr, whose entries count from 1, which is why the counter is raised
    // before the write.
    TKQHuman* h = make_human(1, 1);
    remove_unit(h, 1);
    h->povolani = cls;
    h->jeuvnitr = b;
    h->xs = b->xs;
    h->ys = b->ys;
    b->uvnitr[++b->nuvnitr] = h;
    return h;
  }
  // Each letter becomes one task at the end of the queue, so "uM" runs 'u' first. Targets and
  // parameters are left unset and must be filled in by the test.
  static void give(TKQUnit* u, std::string kinds) {
    for (char k : kinds) pridej_dalsi_ukol(u, false)->druh = k;
  }
  static std::string kinds(const TKQUnit* u) {
    std::string s;
    for (const tukol* t = u->ukol; t; t = t->dalsi) s += t->druh;
    return s;
  }

  // What the player is shown, and the script events raised.
  zarn_testing::RecordingView view;
  zarn_testing::RecordingEvents events;
  // Refers to the vector inside events and is therefore declared after it. It shows what events
  // holds at the moment of reading, also after events.clear().
  const std::vector<std::vector<std::int32_t>>& raised = events.raised;
};

// ---- Factory exit ---------------------------------------------------------------------

TEST_F(Inside, FactoryExitPicksTheDriverAndDistanceByChassis) {
  struct Case {
    const char* what;
    std::int32_t chassis;
    std::vector<std::uint8_t> occupants;
    int driver;  // index into occupants, -1 none
    std::int32_t ahead;
  } cases[] = {
      {"a lone mechanic drives", create_test::kCar, {kMechanic}, 0, 5},
      {"a soldier before a mechanic", create_test::kCar, {kMechanic, class_soldier}, 1, 5},
      {"nobody inside", create_test::kCar, {}, -1, 5},
      {"size 3 chassis exits 4 ahead", kSize3, {class_soldier}, 0, 4},
  };
  std::int32_t y = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases use rows 7, 12, 17 and 22, because the factories and vehicles of earlier cases
    // stay on the map and must not block the next exit.
    y += 5;
    TKQBuilding* f = make_building(10, y, kFactory);
    ASSERT_NE(f, nullptr);
    f->smer = 1;
    f->crchassis = c.chassis;
    f->crengine = 1;
    f->crcontrol = controler_human;
    f->crweapon = 3;
    std::vector<TKQHuman*> in;
    for (std::uint8_t cls : c.occupants) in.push_back(occupant(f, cls));
    events.clear();
    view.clear();
    const std::int32_t before = njednotek;

    ASSERT_TRUE(zkus_vyjet_z_budovy(*f));
    // njednotek is both the count and the number of the newest unit, so this slot holds the
    // vehicle just made.
    TKQVehicle* v = as_vehicle(jednotky[njednotek]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(njednotek, before + 1);
    // Direction 1 is one hex east: the first car leaves (10, 7) and appears at (15, 7), while the
    // size 3 chassis leaves (10, 22) and appears at (14, 22).
    EXPECT_EQ(v->xs, 10 + c.ahead * dxh[1]);
    EXPECT_EQ(v->ys, y + c.ahead * dyh[1]);
    EXPECT_EQ(v->smer, 1);
    EXPECT_EQ(v->activity, act_drive_out);
    EXPECT_EQ(v->faze, 1);
    EXPECT_EQ(v->nfazi, 150);
    // The vehicle's position is the exit hex from the start of the drive-out. The factory hex
    // survives in b_hx and b_hy, so the 150 phases have both ends of the way.
    EXPECT_EQ(std::vector<std::int32_t>({v->b_hx, v->b_hy, v->e_hx, v->e_hy}),
              std::vector<std::int32_t>({10, y, v->xs, v->ys}));
    if (c.driver >= 0) {
      TKQHuman* d = in[std::size_t(c.driver)];
      EXPECT_EQ(v->driver, d);
      EXPECT_EQ(d->jeuvnitr, v);
      // With domovx at -1, domovy holds a unit number instead of a map row, here that of the
      // vehicle he sits in.
      EXPECT_EQ(d->domovx, -1);
      EXPECT_EQ(d->domovy, v->cislo);
      // One occupant moves over and the rest stay: with a mechanic and a soldier inside, the count
      // drops from 2 to 1.
      EXPECT_EQ(f->nuvnitr, c.occupants.size() - 1);
      ASSERT_EQ(raised.size(), 2u);
      EXPECT_EQ(raised[0],
                (std::vector<std::int32_t>{script::SE_EnterVehicleFromBuilding, v->cislo, d->cislo, f->cislo, 0, 0}));
      EXPECT_TRUE(view.has("Update_selection " + std::to_string(d->cislo)));
    } else {
      // An empty factory still delivers its vehicle; the driver, the entering event and the
      // selection update are what is left out.
      EXPECT_EQ(v->driver, nullptr);
      ASSERT_EQ(raised.size(), 1u);
      EXPECT_FALSE(view.has("Update_selection"));
    }
    EXPECT_EQ(raised.back(), (std::vector<std::int32_t>{script::SE_VehicleConstructed, v->cislo, f->cislo}));
  }
}

// The blocking vehicle stands on (15, 10), the hex five ahead that a car needs. The unit count is
// read after the blocker is made, so it covers the exit attempt alone, and the soldier must still
// be inside because a refused exit may not change anything.
TEST_F(Inside, BlockedFactoryExitCreatesNothing) {
  TKQBuilding* f = make_building(10, 10, kFactory);
  f->smer = 1;
  f->crchassis = create_test::kCar;
  f->crengine = 1;
  f->crcontrol = controler_human;
  f->crweapon = 3;
  TKQHuman* h = occupant(f, class_soldier);
  make_vehicle(10 + 5 * dxh[1], 10 + 5 * dyh[1]);
  const std::int32_t before = njednotek;
  EXPECT_FALSE(zkus_vyjet_z_budovy(*f));
  EXPECT_EQ(njednotek, before);
  EXPECT_EQ(h->jeuvnitr, f);
  EXPECT_EQ(f->nuvnitr, 1);
  f->crchassis = 0;
  EXPECT_FALSE(zkus_vyjet_z_budovy(*f)) << "no chassis";
}

// ---- Leaving ------------------------------------------------------------------------

TEST_F(Inside, LeavingHumanStandsOnTheEntrance) {
  for (bool crawling : {false, true}) {
    SCOPED_TRACE(crawling ? "crawling" : "standing");
    // The second barracks stand six rows lower, since the first human is still on (10, 11) when
    // the crawler leaves.
    TKQBuilding* b = make_building(10, 10 + (crawling ? 6 : 0), kBarracks);
    TKQHuman* h = occupant(b, class_soldier);
    h->plizi = crawling;
    h->velikost = crawling ? 2 : 1;
    h->selected = 1;
    // The building is the active unit and the human is marked selected, so the test can see the
    // active unit pass from the building to him as he steps out.
    ActiveUnit = b;
    give(h, "uM");
    events.clear();
    view.clear();
    pln_ukol_v_budove(*h);
    EXPECT_EQ(h->xs, b->xs);
    EXPECT_EQ(h->ys, b->ys + 1);
    EXPECT_EQ(hexes[h->ys][h->xs].jedn, h);
    EXPECT_EQ(h->jeuvnitr, nullptr);
    EXPECT_EQ(b->nuvnitr, 0);
    EXPECT_FALSE(h->plizi);
    EXPECT_EQ(h->velikost, 1);
    EXPECT_EQ(ActiveUnit, h);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"set_active_unit " + std::to_string(h->cislo),
                                                    "Update_selection " + std::to_string(h->cislo) + " 0 0"}));
    // Leaving uses up the 'u'. A crawler comes out standing, at size 1 on the single entrance hex,
    // and a 'c' is put before the remaining tasks so that he lies down before he moves on.
    EXPECT_EQ(kinds(h), crawling ? "cM" : "M") << "a crawler lies down again";
    if (crawling) {
      EXPECT_EQ(h->smer, urci_smer(b->xs, b->ys, h->xs, h->ys)) << "facing away";
    }
    EXPECT_EQ(raised, (std::vector<std::vector<std::int32_t>>{{script::SE_LeaveBuilding, b->cislo, h->cislo}}));
  }
}

TEST_F(Inside, BlockedEntranceKeepsTheHumanInside) {
  // The zavazeni of whoever stands on the entrance decides the reaction: 0 means a silent wait, 4
  // a message to the player. The 'u' stays at the head of the queue either way, so a later call
  // can try the exit again.
  for (std::uint8_t zav : {std::uint8_t(0), std::uint8_t(4)}) {
    SCOPED_TRACE(int(zav));
    TKQBuilding* b = make_building(10, 10 + (zav ? 6 : 0), kBarracks);
    TKQHuman* h = occupant(b, class_soldier);
    TKQHuman* other = make_human(b->xs, b->ys + 1);
    other->zavazeni = zav;
    give(h, "u");
    view.clear();
    pln_ukol_v_budove(*h);
    EXPECT_EQ(h->jeuvnitr, b);
    EXPECT_EQ(kinds(h), "u");
    if (zav == 4) {
      // "at_others" / "ex_cannot_exit_building"
      EXPECT_EQ(view.calls, std::vector<std::string>{"ProcessExclamation 9 " + std::to_string(h->cislo) + " 29 0 0"});
    } else {
      EXPECT_TRUE(view.calls.empty()) << "someone can make way";
    }
  }
}

TEST_F(Inside, OtherTasksLeaveFirst) {
  TKQBuilding* b = make_building(10, 10, kBarracks);
  TKQHuman* h = occupant(b, class_soldier);
  give(h, "M");
  // This call does no more than put the 'u' in front; leaving itself is left to the next call.
  pln_ukol_v_budove(*h);
  EXPECT_EQ(kinds(h), "uM");
  destroy_unit_tasks(h);
  give(h, "eM");
  // The target decides this case: he already sits in the building he is told to enter, so the 'e'
  // is removed and no 'u' is added during the same call.
  h->ukol->cilobj = b;
  pln_ukol_v_budove(*h);
  EXPECT_EQ(kinds(h), "M") << "entering this very building is dropped";
}

// ---- Class change -------------------------------------------------------------------

TEST_F(Inside, SpecialClassLimitRefusesBeyondIt) {
  Multiplayer = true;
  skirmish = true;
  // The limit is compared with the count before the change: with a limit of 2, counts 0 and 1 are
  // accepted and become 1 and 2, while 2 and 3 are refused.
  limit_SpecProfessions[0] = 2;
  techs[tech_Mortar][1].res = true;
  struct Case {
    std::int32_t already;
    bool accepted;
  } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.already);
    TKQBuilding* b = make_building(10, 4 + 4 * c.already, kBarracks);
    b->narod = 2;
    TKQHuman* h = occupant(b, class_soldier);
    pridej_dalsi_ukol(h, false)->druh = '!';
    h->ukol->param1 = class_mortar;
    MikroParams[1].SpecProfessions = c.already;
    view.clear();
    pln_ukol_v_budove(*h);
    // The task is consumed on refusal too, so the next call does not repeat the message.
    EXPECT_EQ(h->ukol, nullptr);
    if (c.accepted) {
      EXPECT_EQ(h->activity, act_change_class);
      EXPECT_EQ(h->nfazi, 100);
      EXPECT_EQ(h->cimbude, class_mortar);
      // The human counts as soon as the change begins, with its 100 phases still to run, so
      // another request made meanwhile already meets the raised count.
      EXPECT_EQ(MikroParams[1].SpecProfessions, c.already + 1);
      EXPECT_FALSE(view.has("show_text"));
    } else {
      EXPECT_EQ(h->activity, 0);
      EXPECT_EQ(MikroParams[1].SpecProfessions, c.already);
      EXPECT_EQ(view.calls, std::vector<std::string>{"show_text 415 2 10000 5000"});
    }
  }
}

TEST_F(Inside, ArtefactCarrierGoesOutAndBackBeforeTheChange) {
  TKQBuilding* b = make_building(10, 10, kBarracks);
  TKQHuman* h = occupant(b, class_soldier);
  h->conese = mat_artefact;
  h->koliknese = 1;
  pridej_dalsi_ukol(h, false)->druh = '!';
  pln_ukol_v_budove(*h);
  // The 'u' has to precede the 'e'. With 'e' at the head while he is still inside, entering his
  // own building would be dropped, as in OtherTasksLeaveFirst.
  EXPECT_EQ(kinds(h), "ue!");
  EXPECT_EQ(h->ukol->dalsi->cilobj, b);
}

TEST_F(Inside, ClassChangeResetsTheWeaponState) {
  TKQBuilding* b = make_building(10, 10, kBarracks);
  TKQHuman* h = occupant(b, class_soldier);
  h->conese = mat_cans;
  h->AktivniUtok = 3;
  h->nabijeni = 5;
  h->strileni = 2;
  h->faze_strelby = 4;
  // Creating the units may already have raised these flags, so they are lowered here to tie the
  // later check to rekvalifikuj.
  jednotky_zmeneny = info_zmeneno = false;
  view.clear();  // what the creation showed
  rekvalifikuj(*h, kMechanic);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"DestroyFaceList",
                                                  "rebuild_pictures " + std::to_string(h->cislo)}));
  EXPECT_TRUE(jednotky_zmeneny && info_zmeneno) << "units and info changed";
  EXPECT_EQ(h->povolani, kMechanic);
  EXPECT_EQ(h->conese, 0);
  EXPECT_EQ(h->AktivniUtok, 1);
  EXPECT_EQ(h->nabijeni + h->strileni + h->faze_strelby, 0);
  EXPECT_EQ(hexes[10][10].jedn, b) << "the building is back on the map";
}

}  // namespace
