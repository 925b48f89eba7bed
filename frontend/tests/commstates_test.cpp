// The command panel's button rules of people, vehicles and buildings.
#include "frontend/u_commstates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/plang.h"
#include "frontend/commpanelbuttons.h"
#include "frontend/u_sel_lists.h"
#include "world/ugameinit_vehicles.h"
#include "frontend/tests/compreview_fixture.h"
#include "world/pgameuidef.h"

namespace {

using frontend::TButtonStateRules;
using world::TIconState;
using world::TIconStateState;
using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using S = TIconStateState;
using namespace world;  // icon names

// Each check builds a unit in the small world, lets rules.DescribeUnit take down what matters
// about it, then asks GetButtonState for a single icon. The case tables go through run(), while
// the later tests read the flags the rules keep or ask through the panel menu. gtest builds a new
// fixture for each test, but technologies, permissions and the preview units are globals, so the
// tables also set some of them back between rows.
class ButtonRules : public ::testing::Test, public cp_testing::PreviewWorld {
 public:
  // The state of icon `id` for the unit as the panel describes it.
  TIconState state(TKQUnit* u, int id, bool shift = false) {
    // GetButtonState takes no unit, so the description has to come first; without it the answer
    // would be about the unit of the previous call.
    rules.DescribeUnit(u, shift);
    TIconState r;
    // The second argument is the state the icon starts with. A command that has no rule comes back
    // unchanged, which the IT_Move row of the People table checks.
    rules.GetButtonState(id, S::Normal, r);
    return r;
  }
  // The defaults describe a person who may attack units but not the ground. Each row then changes
  // one thing: range 0 takes the attack away, and attack type 4 on a bazooka allows fire at the
  // ground.
  TKQHuman* soldier(std::uint8_t cls = class_soldier, std::uint8_t range = 5, std::uint8_t attack = 3) {
    TKQHuman* h = w.human(1, 5, 5, cls);
    h->max_dosah_utoku = range;
    h->typ_utoku = attack;
    return h;
  }
  // A person of the class seated in the building.
  TKQHuman* seat(TKQBuilding* b, std::uint8_t cls) {
    TKQHuman* h = w.human(1, 0, 0, cls);
    // The seat is linked from both sides: the person points to the building here, and the
    // building's list gets the person below.
    h->jeuvnitr = b;
    h->selected = 1;
    // The count is raised before it is used as the index, so the first occupant lands in slot 1
    // and slot 0 is not filled. A second call fills slot 2.
    b->uvnitr[++b->nuvnitr] = h;
    return h;
  }
  ~ButtonRules() override {
    // A derived destructor's body runs before its base classes are destroyed, so the world's units
    // still exist here and can be unlinked from their containers. The unit table counts from 1,
    // with njednotek as the last slot.
    for (std::int32_t n = 1; n <= njednotek; ++n)
      if (TKQHuman* h = as_human(jednotky[n])) h->jeuvnitr = nullptr;
    // This global may still point at a task of a unit in this world, and it would outlive the
    // world if it were left set.
    frontend::fictive2_ukol = nullptr;
  }

  // One object serves a whole test, so its flags keep the result of the last query until the next
  // one. The visibility checks at the end of the Buildings test read them that way.
  TButtonStateRules rules;
};

// A row of the tables. The unit is given as a function, not as a pointer, because many setups also
// change globals such as researched technologies; these must change just before the row's own
// query, not while the table is being built.
struct Case {
  const char* what;
  std::function<TKQUnit*()> setup;
  int icon;
  S state;
  // 0 demands an unpressed button and 1 a pressed one, so the carbine row with 0 fails if the
  // carbine shows as pressed.
  int pressed = -1;  // -1: not checked
  bool shift = false;
};

// Setup runs first because it may change the globals that the rules read. The expectations do not
// abort, so one failing row still lets the rest of the table run, and c.what names the row.
void run(ButtonRules& f, const Case& c) {
  TKQUnit* u = c.setup();
  const TIconState r = f.state(u, c.icon, c.shift);
  EXPECT_EQ(r.State, c.state) << c.what;
  if (c.pressed >= 0) {
    EXPECT_EQ(r.Pressed, c.pressed == 1) << c.what;
  }
}

TEST_F(ButtonRules, People) {
  // Rows that leave out the last fields take the defaults: the pressed mark is not checked and
  // Shift is up. The lambdas capture by reference and run later, inside run(), while the fixture
  // is alive.
  const Case cases[] = {
      {"rifleman attacks", [&] { return soldier(); }, IT_Attack, S::Normal},
      {"rifleman cannot fire at the ground", [&] { return soldier(); }, IT_AttackGround, S::Hidden},
      {"bazooka fires at the ground", [&] { return soldier(class_bazooker, 5, 4); }, IT_AttackGround, S::Normal},
      {"attack type 23 never attacks a unit", [&] { return soldier(class_soldier, 5, 23); }, IT_Attack, S::Hidden},
      {"no attack range", [&] { return soldier(class_soldier, 0); }, IT_Attack, S::Hidden},
      {"another side's person", [&] { TKQHuman* h = soldier(); h->strana = 2; return h; }, IT_Attack, S::Hidden},
      {"walking is pressed", [&] { return soldier(); }, IT_Walk, S::Normal, 1},
      {"crawling", [&] { TKQHuman* h = soldier(); h->plizi = true; return h; }, IT_Crawl, S::Normal, 1},
      {"getting up counts as walking",
       [&] { TKQHuman* h = soldier(); h->plizi = true; h->activity = act_stand_up; return h; }, IT_Walk, S::Normal, 1},
      {"sleep darts need the technology", [&] { return soldier(class_sniper); }, IT_SleepOn, S::Disabled},
      {"sleep darts researched", [&] { research(tech_Soporific); return soldier(class_sniper); }, IT_SleepOn, S::Normal},
      {"sleep darts only for snipers", [&] { research(tech_Soporific); return soldier(); }, IT_SleepOn, S::Hidden},
      {"hold mode: free pressed in free mode", [&] { TKQHuman* h = soldier(); h->freemode = true; return h; },
       IT_Free, S::Normal, 1},
      {"hold mode: hold pressed otherwise", [&] { return soldier(); }, IT_Hold, S::Normal, 1},
      {"hold mode hides stand ground", [&] { return soldier(); }, IT_StandGround, S::Hidden},
      {"stand ground without hold mode", [&] { HoldFreeMode[1] = false; return soldier(); }, IT_StandGround, S::Normal, 1},
      {"sabre of a noble", [&] { TKQHuman* h = soldier(class_desert_warior); h->AktivniUtok = 1; return h; },
       IT_SabreOn, S::Normal, 1},
      {"carbine not active", [&] { TKQHuman* h = soldier(class_desert_warior); h->AktivniUtok = 1; return h; },
       IT_CarabineOn, S::Normal, 0},
      {"put down while carrying", [&] { TKQHuman* h = soldier(); h->koliknese = 10; return h; }, IT_PutDown, S::Normal},
      {"nothing to put down", [&] { return soldier(); }, IT_PutDown, S::Hidden},
      {"self-destruction never", [&] { return soldier(); }, IT_SelfDestruction, S::Hidden},
      {"invisibility without an opto laboratory",
       [&] { research(tech_PartInvis); return soldier(); }, IT_MakeInvisible, S::Disabled},
      {"invisibility with one",
       [&] { research(tech_PartInvis); MikroParams[1].OptoLab = true; return soldier(); }, IT_MakeInvisible, S::Normal},
      {"already invisible",
       [&] { research(tech_PartInvis); TKQHuman* h = soldier(); h->activity = act_invisible; return h; },
       IT_MakeInvisible, S::Hidden},
      {"an engineer runs the construction rules",
       [&] { restricts[b_depot][1] = false; return soldier(class_engineer); }, IT_B_Depot, S::Hidden},
      {"a command without a rule keeps its state", [&] { return soldier(); }, IT_Move, S::Normal},
  };
  for (const Case& c : cases) {
    run(*this, c);
    // Takes back what a row researched, so that a row expecting a missing technology does not
    // depend on its place in the table.
    init_techs();
    // Takes back the opto laboratory that one of the invisibility rows grants to side 1.
    init_mikro_params();
  }
  // The greyed invisibility names the missing laboratory.
  research(tech_PartInvis);
  // The loop has just cleared both technologies and laboratories, so the technology is researched
  // again above and only the laboratory is missing. The text is compared through the same lookup
  // the rules use, not spelled out here.
  EXPECT_EQ(state(soldier(), IT_MakeInvisible).DisReason, foundation::LangGetString(frontend::TID_msg_no_optolab));
}

TEST_F(ButtonRules, Vehicles) {
  // Computer control is the default so that a vehicle needs no driver. Rows with controler_human
  // set one themselves, since leaving and maintenance are about the person at the wheel.
  auto vehicle = [&](std::uint8_t weapon, std::uint8_t control = controler_computer) {
    TKQVehicle* v = w.vehicle(1, 8, 8, weapon);
    v->controler = control;
    return v;
  };
  // Weapon 5 serves as the plain weapon, neither crane nor cargo bay. The cannon and the crane get
  // the same range of 6, so the crane's hidden attack comes from its weapon and not from a missing
  // range.
  const Case cases[] = {
      {"a behemoth never offers free", [&] { TKQVehicle* v = vehicle(5); v->typ_vozidla = typvozidla_behemoth; return v; },
       IT_Free, S::Hidden},
      {"nor hold", [&] { TKQVehicle* v = vehicle(5); v->typ_vozidla = typvozidla_behemoth; return v; }, IT_Hold,
       S::Hidden},
      {"nor stand ground",
       [&] { HoldFreeMode[1] = false; TKQVehicle* v = vehicle(5); v->typ_vozidla = typvozidla_behemoth; return v; },
       IT_StandGround, S::Hidden},
      {"another vehicle holds", [&] { return vehicle(5); }, IT_Hold, S::Normal, 1},
      {"a cannon attacks", [&] { TKQVehicle* v = vehicle(5); v->max_dosah_utoku = 6; return v; }, IT_Attack, S::Normal},
      {"a crane never attacks", [&] { TKQVehicle* v = vehicle(us_crane); v->max_dosah_utoku = 6; return v; }, IT_Attack,
       S::Hidden},
      {"the crane repairs buildings", [&] { return vehicle(us_crane); }, IT_CraneRepairBuilding, S::Normal},
      {"and opens the build menu", [&] { return vehicle(ru_crane); }, ITG_VehBuild, S::Normal},
      {"the crane runs the construction rules", [&] { restricts[b_depot][1] = false; return vehicle(us_crane); },
       IT_B_Depot, S::Hidden},
      {"no crane, no repair", [&] { return vehicle(5); }, IT_CraneRepairBuilding, S::Hidden},
      {"a manned vehicle may be left",
       [&] { TKQVehicle* v = vehicle(5, controler_human); v->driver = w.human(1); return v; }, IT_ExitVehicle, S::Normal},
      {"a computer vehicle may not", [&] { return vehicle(5); }, IT_ExitVehicle, S::Hidden},
      {"cargo to unload", [&] { TKQVehicle* v = vehicle(us_cargo_bay); v->Kolik_ceho_veze[0] = 10; return v; },
       IT_CargoUnload, S::Normal},
      {"an empty cargo bay", [&] { return vehicle(us_cargo_bay); }, IT_CargoUnload, S::Hidden},
      {"transport menu of a cargo bay", [&] { return vehicle(ar_cargo_bay); }, ITG_VehTransport, S::Normal},
      {"a remote vehicle links", [&] { return vehicle(5, controler_radar); }, IT_Link, S::Normal},
      {"self-destruction needs the technology", [&] { return vehicle(5); }, IT_SelfDestruction, S::Hidden},
      {"a mechanic driver maintains",
       [&] {
         TKQVehicle* v = vehicle(5, controler_human);
         // The class of the driver decides here: maintenance is offered by the vehicle because a
         // mechanic drives it.
         v->driver = w.human(1, 0, 0, class_mechanic);
         return v;
       },
       IT_Maintenance, S::Normal},
      {"patrol with Shift and a queued patrol",
       [&] {
         TKQVehicle* v = vehicle(5);
         task(v, 'M', 3, 3)->patrol = true;
         // With Shift held the rule looks at the queued tasks, so the queue's head is handed over
         // by hand instead of running the whole preview pass. The vehicle is new, so the head is
         // the patrol task just added.
         frontend::fictive2_ukol = v->ukol;
         return v;
       },
       IT_Patrol, S::Normal, 1, true},
      {"patrol without Shift", [&] { return vehicle(5); }, IT_Patrol, S::Hidden},
  };
  for (const Case& c : cases) {
    run(*this, c);
    init_techs();
    init_mikro_params();
    // The patrol row leaves this pointing at its vehicle's queue; clearing it keeps later rows
    // free of that task.
    frontend::fictive2_ukol = nullptr;
  }
}

TEST_F(ButtonRules, Buildings) {
  // Makes a half laboratory with one extension of the given type. With 10, the weapon upgrade is
  // hidden as already present while the opto one is still offered; restricts[10][1] withholds that
  // same type from a plain laboratory.
  auto lab_with_extension = [&](std::int32_t first) {
    TKQBuilding* lab = building(b_lab_half);
    lab->druh1 = static_cast<std::uint8_t>(first);
    return lab;
  };
  auto factory = [&](std::int32_t activity) {
    TKQBuilding* f = building(b_factory);
    f->activity = activity;
    // The copy is made after the activity is set, so that the preview building shows the factory
    // as busy, standing by or idle.
    frontend::CopyToFictive(f);
    return f;
  };
  // The order of rows matters for the weapon button. Buildings stay in the world after their row,
  // so the row that needs no factory comes first and the one that adds a workshop comes near the
  // end.
  const Case cases[] = {
      {"a weapon building without a factory (none made yet)",
       [&] { TKQBuilding* b = building(b_bunker); frontend::CopyToFictive(b); return b; }, IT_PlaceWeapon, S::Disabled},
      {"a weapon laboratory hides the weapon upgrade", [&] { return lab_with_extension(10); }, IT_LabWeapon, S::Hidden},
      {"but offers another", [&] { return lab_with_extension(10); }, IT_LabOpto, S::Normal},
      {"a plain laboratory offers it", [&] { return building(b_lab); }, IT_LabWeapon, S::Normal},
      {"unless not permitted", [&] { restricts[10][1] = false; return building(b_lab); }, IT_LabWeapon, S::Hidden},
      {"Russian upgrades for the Russians only", [&] { return building(b_lab); }, IT_LabSpace, S::Hidden},
      {"an armoury with a sniper sleeps though a soldier is active",
       [&] {
         research(tech_Soporific);
         TKQBuilding* a = building(b_armoury);
         // The soldier takes slot 1 and is the active unit, the sniper takes slot 2. The button
         // must show because of the sniper, so the rule has to look at the occupants and not just
         // at the active person.
         ActiveUnit = seat(a, class_soldier);
         seat(a, class_sniper);
         return a;
       },
       IT_SleepOn, S::Normal},
      {"without a sniper it does not",
       [&] {
         // The technology is researched here too, which leaves the absent sniper as the only
         // reason for the hidden button.
         research(tech_Soporific);
         TKQBuilding* a = building(b_armoury);
         ActiveUnit = seat(a, class_soldier);
         return a;
       },
       IT_SleepOn, S::Hidden},
      {"an engineer inside may become a soldier", [&] { TKQBuilding* a = building(b_armoury); seat(a, class_engineer); return a; },
       IT_CP_Soldier, S::Normal},
      {"but no engineer in an armoury", [&] { TKQBuilding* a = building(b_armoury); seat(a, class_engineer); return a; },
       IT_CP_Engineer, S::Hidden},
      {"a sniper needs the laser sight",
       [&] { TKQBuilding* a = building(b_armoury); seat(a, class_engineer); return a; }, IT_CP_AmericanSniper, S::Hidden},
      {"with it he may",
       [&] { research(tech_LasSight); TKQBuilding* a = building(b_armoury); seat(a, class_engineer); return a; },
       IT_CP_AmericanSniper, S::Normal},
      {"occupants may leave", [&] { TKQBuilding* a = building(b_armoury); seat(a, class_soldier); return a; },
       IT_EverybodyExit, S::Normal},
      {"an empty building", [&] { return building(b_armoury); }, IT_ExitBuilding, S::Hidden},
      {"artefact state 0 hides", [&] { return building(b_lab); }, IT_UseArtefact1, S::Hidden},
      {"artefact state 1 greys", [&] { artifact_use[1][2].state = 1; return building(b_lab); }, IT_UseArtefact2,
       S::Disabled},
      {"artefact state 2 is usable", [&] { artifact_use[1][3].state = 2; return building(b_lab); }, IT_UseArtefact3,
       S::Normal},
      {"a busy factory builds nothing", [&] { return factory(act_factory_construct); }, IT_ConstructVehicle, S::Hidden},
      {"with Shift a busy factory is asked anyway", [&] { return factory(act_factory_construct); }, IT_ConstructVehicle,
       S::Disabled, -1, true},
      {"resume while standing by", [&] { return factory(act_stand_by); }, IT_ActionResume, S::Normal},
      {"pause while constructing", [&] { return factory(act_factory_construct); }, IT_ActionPause, S::Normal},
      {"cancel nothing when idle", [&] { return factory(act_none); }, IT_ActionCancel, S::Hidden},
      {"a research menu while idle", [&] { return building(b_lab); }, ITG_OptoResearch1, S::Normal},
      {"none while researching",
       [&] { TKQBuilding* b = building(b_lab); b->activity = act_research; return b; }, ITG_OptoResearch1, S::Hidden},
      {"with one",
       [&] { building(b_workshop); TKQBuilding* b = building(b_bunker); frontend::CopyToFictive(b); return b; },
       IT_PlaceWeapon, S::Normal},
      {"self-destruction never", [&] { return building(b_bunker); }, IT_SelfDestruction, S::Hidden},
  };
  for (const Case& c : cases) {
    run(*this, c);
    init_techs();
    // The armoury rows make an occupant active; later rows must not be judged with that person
    // still active.
    ActiveUnit = nullptr;
    // The artefact rows set slots 2 and 3 of side 1 to states 1 and 2. Clearing slots 1 to 15
    // brings them back to state 0, which hides the button.
    for (std::int32_t k = 1; k <= 15; ++k) artifact_use[1][k] = {};
  }

  // The vehicle and weapon buttons report whether they show.
  state(factory(act_factory_construct), IT_ConstructVehicle, true);
  // Visible is not the same as usable: the table shows this button as Disabled for a busy factory
  // with Shift, and it still counts as shown. Without Shift it is Hidden and the flag must drop
  // again.
  EXPECT_TRUE(rules.FConstructVehicleVisible);
  state(factory(act_factory_construct), IT_ConstructVehicle, false);
  EXPECT_FALSE(rules.FConstructVehicleVisible);
  TKQBuilding* bunker = building(b_bunker);
  frontend::CopyToFictive(bunker);
  // Only the flag is of interest, so the returned state is dropped. The table's workshop is still
  // in the world.
  state(bunker, IT_PlaceWeapon);
  EXPECT_TRUE(rules.FPlaceWeaponVisible);
  artifact_use[1][2].state = 1;
  EXPECT_EQ(state(bunker, IT_UseArtefact2).DisReason, foundation::LangGetString(frontend::TID_msg_Artefact_use_disabled));
  artifact_use[1][2] = {};
}

TEST_F(ButtonRules, APersonInsideIsDescribedByItsContainer) {
  TKQBuilding* b = building(b_armoury, 1);
  // The building gets nation 3 and the person nation 1 on purpose: with equal numbers the test
  // could not tell whose nation each field takes. FUnitNation must then be 3 while the American
  // flag stays set.
  b->narod = 3;
  TKQHuman* h = seat(b, class_soldier);
  h->narod = 1;
  rules.DescribeUnit(h, true);
  EXPECT_EQ(rules.FCurUnit, b);
  EXPECT_EQ(rules.FCurHuman, h);
  EXPECT_EQ(rules.FUnitNation, 3);
  EXPECT_TRUE(rules.FUnitHuman && rules.FUnitInside && rules.FUnitInsideBuilding && !rules.FUnitInsideVehicle);
  EXPECT_TRUE(rules.FUnitAmer) << "the nation flags are the person's";
  EXPECT_TRUE(rules.FCurUnitReady) << "the building's readiness";
  EXPECT_TRUE(rules.FLastShift);
}

// Goes through the panel's own menu object instead of the rules object, to show that both give the
// same answer for a busy factory with Shift held.
TEST_F(ButtonRules, ThePanelAsksTheseRules) {
  frontend::TCommButtonMenu menu;
  TKQBuilding* f = building(b_factory);
  f->activity = act_factory_construct;
  // The pass fills the preview building and the panel type from the factory, so it has to run
  // before either is read below.
  pass(f, true);
  // The menu is filled by hand because nothing here describes the unit to it. It is given the
  // preview copy, not the factory itself.
  menu.FCurUnit = world::fictive_building;
  menu.FUnitBuilding = true;
  menu.FUnitAmer = true;
  menu.FUnitSide = menu.FUnitNation = 1;
  menu.FLastShift = true;
  TIconState s;
  // The state is passed in and out by reference, so it needs a defined start; Normal makes the
  // change to Disabled visible.
  s.State = S::Normal;
  menu.GetButtonState_Building(IT_ConstructVehicle, s);
  EXPECT_EQ(s.State, S::Disabled) << "no vehicle chosen in the lists";
  EXPECT_TRUE(menu.FConstructVehicleVisible);
  EXPECT_EQ(frontend::CommPanelCurrentTechType(), frontend::cpTechTypePANX);
  EXPECT_EQ(frontend::cpTechTypePANX, int(TT_Factory));
  EXPECT_FALSE(frontend::CommPanelShiftedTaskExists());
  task(f, 'M', 3, 3);
  // The answer about queued tasks comes from the pass, so adding a task is not enough and the pass
  // has to run again.
  pass(f, true);
  EXPECT_TRUE(frontend::CommPanelShiftedTaskExists());
  simulation::destroy_unit_tasks(f);
}

// The vehicle button asks the factory's construction lists.
TEST_F(ButtonRules, TheVehicleButtonFollowsTheConstructionLists) {
  TKQBuilding* f = building(b_factory);
  frontend::obnov_seznamy(f);
  // Fatal on failure, because the choices written below only mean something if the lists belong to
  // this factory.
  ASSERT_EQ(frontend::Seznamf, f);
  // Gives each of the four lists a single entry, selects it and makes it part 1. Lists and entries
  // both count from 1, so a chosen index of 0 is free to mean that nothing is chosen.
  for (std::int32_t l = 1; l <= 4; ++l) {
    frontend::SeznamN[std::size_t(l)] = 1;
    frontend::SeznamI[std::size_t(l)] = 1;
    frontend::Seznam[std::size_t(l)][1].i = 1;
  }
  TIconState r;
  frontend::CS2IS(f, true, r);
  EXPECT_EQ(r.State, S::Normal) << "parts 1, 1, 1, 1 of the empty rules fit";
  // The vehicle rules are global, so the whole table is kept and put back before the next check.
  // Otherwise the heavy engine would still be a reason for refusal when the missing weapon is
  // tested.
  const world::tdefvehicles saved = defvehicles;
  defvehicles.engines[1].weight1 = 5;  // the chassis is too light for the engine
  frontend::CS2IS(f, true, r);
  EXPECT_EQ(r.State, S::Disabled);
  EXPECT_EQ(r.DisReason, foundation::LangGetString(473));
  defvehicles = saved;
  frontend::SeznamI[4] = 0;  // no weapon chosen
  frontend::CS2IS(f, true, r);
  EXPECT_EQ(r.State, S::Disabled);
  // The same r held the weight message a moment ago, so this also shows that an old reason is
  // cleared and not carried over.
  EXPECT_TRUE(r.DisReason.empty());
  // With false as the second argument the button is hidden, not greyed, even though the choice is
  // still incomplete.
  frontend::CS2IS(f, false, r);
  EXPECT_EQ(r.State, S::Hidden);
  // The lists are globals that refer to this factory, so they are emptied before the world goes
  // away.
  frontend::ResetConstrLists();
}

}  // namespace
