// The command preview: the Shift preview of queued tasks, the task markers
// and the icon availability of the pass, and the technology-state helpers.
#include "frontend/u_compreview.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/plang.h"
#include "frontend/tests/compreview_fixture.h"
#include "world/pgameuidef.h"
#include "world/u_map.h"

namespace {

using frontend::zjisti_tlacitka;
using world::TIconState;
using world::TIconStateState;
using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

// Reads what the last pass left in the global icon table and computes nothing itself, so a change
// to the world shows only after pass() has run again.
TIconStateState icon_state(int icon) { return world::IconNames[world::GetIconTypeIndex(icon)].State.State; }

// Joins gtest with the small world, so that each TEST_F starts with fresh units and can call pass,
// task and building directly. The TechStates tests are plain TESTs and create a PreviewWorld of
// their own.
class Preview : public ::testing::Test, public cp_testing::PreviewWorld {};

TEST_F(Preview, MarkersStopAtOneHundred) {
  TKQHuman* h = w.human(1, 5, 5);
  // Lays the targets out in rows of ten: task 0 goes to 20, 3, task 99 to 29, 12 and task 149 to
  // 29, 17. Each target is checked against the map, so markers can be missing only because of the
  // limit and not because of a bad hex.
  for (std::int32_t i = 0; i < 150; ++i) {
    ASSERT_TRUE(world::valid_hex(20 + i % 10, 3 + i / 10));
    task(h, 'M', 20 + i % 10, 3 + i / 10);
  }
  pass(h, true);
  EXPECT_EQ(world::nvlajecek, 100);
  EXPECT_EQ(world::mvlajecek, 100);
  // Entry 0 names the preview unit and is not counted, so marker k belongs to task k - 1. Marker
  // 100 is therefore task 99, at 29, 12.
  EXPECT_EQ(world::vlajecky[0], (world::TVlajecka{-1, h->cislo}));
  EXPECT_EQ(world::vlajecky[1], (world::TVlajecka{20, 3}));
  EXPECT_EQ(world::vlajecky[100], (world::TVlajecka{29, 12}));

  // Without Shift nothing is previewed; only the preview unit is named.
  pass(h, false);
  EXPECT_EQ(world::nvlajecek, 0);
  EXPECT_EQ(world::vlajecky[0], (world::TVlajecka{-1, h->cislo}));
}

TEST_F(Preview, MarkerOperationsRefuseWhatCannotBeDrawn) {
  TKQHuman* h = w.human(1, 5, 5);
  // Markers name a unit by its number in the unit table, so a unit without a slot cannot be
  // marked, just like a null one.
  TKQHuman* loose = w.loose<TKQHuman>(1);  // in no table slot
  frontend::zjisti_tlacitka_reset_vlajecek();
  frontend::zjisti_tlacitka_vlajeckaxy(0, 0);
  // Column 500 lies far outside the map, which is 40 hexes wide; like 0, 0 above, it must be
  // dropped without raising the count.
  frontend::zjisti_tlacitka_vlajeckaxy(500, 3);
  frontend::zjisti_tlacitka_vlajecka(loose);
  frontend::zjisti_tlacitka_vlajecka(nullptr);
  EXPECT_EQ(world::nvlajecek, 0);
  frontend::zjisti_tlacitka_vlajeckaspec(-3, h->cislo);
  frontend::zjisti_tlacitka_vlajeckaendtest();  // an opener with nothing after it goes
  EXPECT_EQ(world::nvlajecek, 0);
  // The counterpart of the opener above: a marker follows it, so the end test keeps both and the
  // count is 2.
  frontend::zjisti_tlacitka_vlajeckaspec(-2, h->cislo);
  frontend::zjisti_tlacitka_vlajecka(h);
  frontend::zjisti_tlacitka_vlajeckaendtest();
  EXPECT_EQ(world::nvlajecek, 2);
  EXPECT_EQ(world::vlajecky[2], (world::TVlajecka{-1, h->cislo}));
}

// What the preview unit looks like after its queue.
TEST_F(Preview, ShiftPreviewRunsTheQueue) {
  // A row with its own check function, since the rows look at quite different things. The checks
  // capture nothing and read the preview's globals, so they have to run before the loop clears
  // them.
  struct Case {
    const char* what;
    std::function<TKQUnit*()> setup;  // the active unit, its tasks queued
    std::function<void()> check;
  };
  const Case cases[] = {
      {"entering a vehicle shows the vehicle",
       [&] {
         TKQHuman* h = w.human(1, 5, 5);
         TKQVehicle* v = w.vehicle(2, 8, 8);
         // The queue is run on the preview copies only. The vehicle is made for side 2, yet its
         // copy must show side 1 with the copied person as driver, as if the person had already
         // got in.
         task(h, 'E', 8, 8, v);
         return h;
       },
       [] {
         ASSERT_EQ(world::fictive_unit, world::fictive_vehicle);
         EXPECT_EQ(world::fictive_vehicle->strana, 1);
         EXPECT_EQ(world::fictive_vehicle->driver, world::fictive_human);
         EXPECT_EQ(frontend::cpTechType, world::TT_Vehicle);
       }},
      {"leaving the vehicle shows the driver",
       [&] {
         TKQHuman* h = w.human(1);
         TKQVehicle* v = w.vehicle(1, 8, 8);
         // Driver and vehicle are linked both ways before the exit is queued. After the pass the
         // copied vehicle must have lost its driver, and the panel must follow the person.
         v->driver = h;
         h->jeuvnitr = v;
         task(v, 'U');
         return v;
       },
       [] {
         EXPECT_EQ(world::fictive_unit, world::fictive_human);
         EXPECT_EQ(world::fictive_vehicle->driver, nullptr);
         EXPECT_EQ(frontend::cpTechType, world::TT_Soldier);
         EXPECT_TRUE(frontend::fictive_ready);
       }},
      {"taking material carries ten of it",
       [&] {
         TKQHuman* h = w.human(1, 5, 5);
         TKQBuilding* depot = building(world::b_depot);
         // The target is the depot, so the hex stays 0, 0; the last argument tells which material
         // is taken.
         task(h, '<', 0, 0, depot, world::mat_oil);
         return h;
       },
       [] {
         EXPECT_EQ(world::fictive_human->conese, world::mat_oil);
         EXPECT_EQ(world::fictive_human->koliknese, 10);
       }},
      {"placing explosives gives 99 charges",
       [&] {
         TKQHuman* h = w.human(1, 5, 5);
         task(h, 'p', 6, 6, nullptr, 1);
         return h;
       },
       [] { EXPECT_EQ(world::fictive_human->charge, 99); }},
      {"entering a building shows the building",
       [&] {
         TKQHuman* h = w.human(1, 5, 5);
         task(h, 'e', 9, 9, building(world::b_armoury));
         return h;
       },
       [] {
         // Unlike entering a vehicle, entering a building keeps the person as the preview unit.
         // The building becomes the container and the unit considered for the panel, which is why
         // the armoury's page is shown.
         EXPECT_EQ(world::fictive_unit, world::fictive_human);
         EXPECT_EQ(world::fictive_human->jeuvnitr, world::fictive_building);
         EXPECT_EQ(frontend::fictive_considered, world::fictive_building);
         EXPECT_EQ(frontend::cpTechType, world::TT_Armoury);
       }},
      {"a class change inside, then leaving",
       [&] {
         TKQBuilding* a = building(world::b_armoury);
         TKQHuman* h = w.human(1, 0, 0, world::class_engineer);
         h->jeuvnitr = a;
         a->nuvnitr = 1;
         a->uvnitr[1] = h;
         // The order of the two tasks is the point. The class change happens while the person is
         // still in the armoury, and the walk then takes the person out, so the final panel is the
         // soldier's.
         task(h, '!', 0, 0, nullptr, world::class_soldier);
         task(h, 'M', 12, 12);
         return h;
       },
       [] {
         EXPECT_EQ(world::fictive_human->povolani, world::class_soldier);
         EXPECT_EQ(world::fictive_human->jeuvnitr, nullptr);
         EXPECT_EQ(frontend::cpTechType, world::TT_Soldier);
         // The class change leaves no marker, so the walk, though second in the queue, gets marker
         // 1.
         EXPECT_EQ(world::vlajecky[1], (world::TVlajecka{12, 12}));
       }},
      {"a queued research is researched",
       [&] {
         TKQBuilding* lab = building(world::b_lab);
         task(lab, 'i', 0, 0, nullptr, world::tech_Radar);
         return lab;
       },
       [] {
         // The research counts in the preview's technology table only; the real table must not
         // change before the laboratory has done the work.
         EXPECT_TRUE(world::fictive_techs[world::tech_Radar].res);
         EXPECT_FALSE(world::techs[world::tech_Radar][1].res);
       }},
      {"a building being built counts as ready once previewed",
       [&] {
         TKQBuilding* b = building(world::b_armoury);
         b->activity = world::act_build;
         return b;
       },
       [] {
         EXPECT_TRUE(frontend::fictive_ready);
         EXPECT_EQ(world::fictive_building->activity, world::act_none);
       }},
      {"an upgrade takes the upgraded kind",
       [&] {
         // Changes the global building rules for this row; the loop puts -1 back after every row.
         world::defbuildings.buildings[world::b_armoury].upgraded_to = world::b_barracks;
         TKQBuilding* b = building(world::b_armoury);
         task(b, 'b');
         return b;
       },
       [] {
         EXPECT_EQ(world::fictive_building->druh, world::b_barracks);
         EXPECT_EQ(frontend::cpTechType, world::TT_Barracks);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKQUnit* u = c.setup();
    pass(u, true);
    c.check();
    EXPECT_EQ(world::fictive_human->ukol, nullptr) << "a copy never owns a task";
    EXPECT_EQ(world::fictive_building->ukol, nullptr);
    // The queue belongs to the real unit, not to the copies, so it is removed here before the next
    // row builds its own units.
    simulation::destroy_unit_tasks(u);
    // as_human gives null for vehicles and buildings, so this unlinks only a row's unit that is a
    // person, who may be sitting in a container.
    if (TKQHuman* h = world::as_human(u)) h->jeuvnitr = nullptr;
    // Clears the active unit, the markers and the keyboard state, so that the next row starts as
    // the first one did.
    reset();
    world::defbuildings.buildings[world::b_armoury].upgraded_to = -1;
  }
}

// The preview works on copies: the game's state and checksum stay.
TEST_F(Preview, ThePassLeavesTheGameAsItWas) {
  TKQBuilding* a = building(world::b_armoury);
  TKQHuman* inside = w.human(1, 0, 0, world::class_engineer);
  inside->jeuvnitr = a;
  a->nuvnitr = 1;
  a->uvnitr[1] = inside;
  // A busy building is a useful probe, because the preview sets the activity of its own copy to
  // none, as the row about a building under construction shows.
  a->activity = world::act_research;
  task(inside, '!', 0, 0, nullptr, world::class_soldier);
  task(inside, 'M', 12, 12);
  TKQHuman* driver = w.human(1);
  TKQVehicle* v = w.vehicle(1, 8, 8);
  v->driver = driver;
  driver->jeuvnitr = v;
  task(v, 'U');
  // Taken after all units, links and tasks are in place, since only the passes below are supposed
  // to be without effect.
  const std::uint32_t before = zarn_testing::TestWorld::checksum();
  // The two units cover both kinds of container: a person in a building with a class change
  // queued, and a vehicle whose driver is about to leave. Each is run with and without Shift.
  for (TKQUnit* active : {static_cast<TKQUnit*>(inside), static_cast<TKQUnit*>(v)}) {
    pass(active, true);
    pass(active, false);
  }
  EXPECT_EQ(zarn_testing::TestWorld::checksum(), before);
  // The fields that the queued tasks would change are also compared one by one, so a failure tells
  // what was altered and not just that the checksum differs.
  EXPECT_EQ(inside->jeuvnitr, a);
  EXPECT_EQ(inside->povolani, world::class_engineer);
  EXPECT_EQ(a->activity, world::act_research);
  EXPECT_EQ(v->driver, driver);
  EXPECT_EQ(driver->jeuvnitr, v);
  inside->jeuvnitr = nullptr;
  driver->jeuvnitr = nullptr;
}

TEST_F(Preview, QueuedResearchShowsItsButtonInvented) {
  TKQBuilding* lab = building(world::b_lab);
  // The button needs both the technology open to nation 1 and people of that nation on side 1, so
  // both are granted before the first query.
  world::deftechs[world::tech_Radar].nations[1] = true;
  world::MikroParams[1].Nations[1] = true;
  TIconState s;
  pass(lab, false);
  frontend::valid_tech(world::tech_Radar, 1, 1, s, lab);
  EXPECT_EQ(s.State, TIconStateState::Normal);
  task(lab, 'i', 0, 0, nullptr, world::tech_Radar);
  // The button is judged by the preview's technology table, which is filled by the pass. The same
  // query therefore changes from Normal to Invented only after this call.
  pass(lab, true);
  frontend::valid_tech(world::tech_Radar, 1, 1, s, lab);
  EXPECT_EQ(s.State, TIconStateState::Invented);
  world::deftechs[world::tech_Radar] = {};
}

TEST_F(Preview, OtherUnitsMarkersFollowThePreviewUnits) {
  TKQHuman* me = w.human(1, 5, 5);
  task(me, 'M', 6, 6);
  TKQHuman* other = w.human(1, 10, 10);
  // This mark goes on every other unit here, including the two that must not appear, so those are
  // left out for their empty queue or their side and not for lack of the mark.
  other->odhrace = true;
  task(other, 'M', 12, 12);
  task(other, 'A', 0, 0, me);
  TKQHuman* idle = w.human(1, 14, 14);  // no tasks: no group
  idle->odhrace = true;
  TKQHuman* foreign = w.human(2, 16, 16);  // another fog view
  foreign->odhrace = true;
  task(foreign, 'M', 17, 17);
  pass(me, true);
  // mvlajecek counts the preview unit's own markers and nvlajecek all of them: one for its walk,
  // then an opener, a hex and a unit for the other person, which makes 4.
  EXPECT_EQ(world::mvlajecek, 1);
  ASSERT_EQ(world::nvlajecek, 4);
  EXPECT_EQ(world::vlajecky[1], (world::TVlajecka{6, 6}));
  EXPECT_EQ(world::vlajecky[2], (world::TVlajecka{-3, other->cislo}));
  EXPECT_EQ(world::vlajecky[3], (world::TVlajecka{12, 12}));
  EXPECT_EQ(world::vlajecky[4], (world::TVlajecka{-1, me->cislo}));

  // The preview unit of another fog view does nothing at all.
  world::side_fog[1] = 5;
  pass(me, true);
  EXPECT_EQ(world::nvlajecek, 0);
  // Puts side 1 back into the shown view; ktery_fog still holds the value that the fixture took
  // from this entry.
  world::side_fog[1] = world::ktery_fog;
}

TEST_F(Preview, PanelTypeOfUnitsAndTheirContainers) {
  TKQBuilding* factory = building(world::b_factory);
  TKQBuilding* ext = building(20);
  // The link runs from the extension to its factory, so the pass can find the factory even though
  // the extension is the active unit.
  ext->exts[1] = factory;
  pass(ext, false);
  EXPECT_EQ(frontend::cpTechType, world::TT_Factory) << "an extension stands for its factory";

  TKQBuilding* armoury = building(world::b_armoury);
  TKQHuman* inside = w.human(1);
  inside->jeuvnitr = armoury;
  armoury->nuvnitr = 1;
  armoury->uvnitr[1] = inside;
  pass(inside, false);
  EXPECT_EQ(frontend::cpTechType, world::TT_Armoury);
  EXPECT_EQ(frontend::fictive_considered, world::fictive_building);
  // The copies must refer to each other: the seat in the copied building holds the copied person,
  // not the real one.
  EXPECT_EQ(world::fictive_building->uvnitr[1], world::fictive_human);

  // No own unit: an enemy's selected vehicle gives the vehicle page.
  world::SelectedUnit = w.vehicle(2, 20, 20);
  pass(nullptr, false);
  EXPECT_EQ(world::fictive_unit, nullptr);
  EXPECT_EQ(frontend::cpTechType, world::TT_Vehicle);
  world::attitudes[1][2] = world::attitude_friend;
  pass(nullptr, false);
  EXPECT_EQ(frontend::cpTechType, world::TT_None);
  // The person is still seated in the armoury, so the link is cut before the world is taken down.
  inside->jeuvnitr = nullptr;
}

TEST_F(Preview, IconStatesOfThePass) {
  TKQHuman* h = w.human(1, 5, 5, world::class_engineer);
  // Withdraws the workshop from side 1 but leaves the depot, so the two building icons must differ
  // for the same engineer.
  world::restricts[world::b_workshop][1] = false;
  pass(h, false);
  EXPECT_EQ(icon_state(world::IT_Move), TIconStateState::Normal);
  EXPECT_EQ(icon_state(world::IT_B_Depot), TIconStateState::Normal);
  EXPECT_EQ(icon_state(world::IT_B_WorkShop), TIconStateState::Hidden) << "not permitted";
  EXPECT_EQ(icon_state(world::IT_B_Teleport), TIconStateState::Hidden) << "American";
  EXPECT_EQ(icon_state(world::IT_B_RemoteCT), TIconStateState::Disabled) << "technology 15 not researched";
  EXPECT_EQ(icon_state(world::IT_FE_Radio), TIconStateState::Hidden);
  research(world::tech_RemCont);
  // Researching changes only the technology table; the icon table is brought up to date by this
  // second pass.
  pass(h, false);
  EXPECT_EQ(icon_state(world::IT_B_RemoteCT), TIconStateState::Normal);

  // While the cursor waits for a target the commands are hidden, but stopping must stay possible.
  frontend::SetCursorState(frontend::CursorState_WaitForTarget);
  pass(h, false);
  EXPECT_EQ(icon_state(world::IT_Move), TIconStateState::Hidden);
  EXPECT_EQ(icon_state(world::IT_Stop), TIconStateState::Normal);
  // Set back before the enemy is tested, so that its hidden commands are due to its side and not
  // to the cursor.
  frontend::SetCursorState(frontend::CursorState_Normal);

  TKQHuman* enemy = w.human(2, 9, 9);
  pass(enemy, false);
  EXPECT_EQ(icon_state(world::IT_Move), TIconStateState::Hidden);
}

TEST(TechStates, HelpersFollowTheTechnologyTable) {
  cp_testing::PreviewWorld pw;
  // Sets up three kinds of technology for the rows: 6 is researched, 7 is not enabled, and 8 stays
  // as the fixture leaves it, enabled but not researched.
  world::techs[6][1].res = true;
  world::techs[7][1].enab = false;
  const std::u16string reason6 = frontend::IT2DisReason(world::Tech2IT(6));
  struct Case {
    const char* what;
    std::function<void(TIconState&)> run;
    TIconStateState state;
  };
  using namespace frontend;
  // Each row calls one helper with the result passed by reference. The same three numbers recur: 6
  // with 8 is greyed where both are needed, while 8 or 6 is enough where either will do.
  const Case cases[] = {
      {"researched", [](TIconState& r) { Tech2ISH(r, 6, 1, true); }, TIconStateState::Normal},
      {"no plus", [](TIconState& r) { Tech2ISH(r, 6, 1, false); }, TIconStateState::Hidden},
      {"enabled only", [](TIconState& r) { Tech2ISH(r, 8, 1, true); }, TIconStateState::Disabled},
      {"not enabled", [](TIconState& r) { Tech2ISH(r, 7, 1, true); }, TIconStateState::Hidden},
      {"out of range", [](TIconState& r) { Tech2ISH(r, 201, 1, true); }, TIconStateState::Hidden},
      {"not permitted", [](TIconState& r) { Tech2ISHR(r, 6, 1, true, false); }, TIconStateState::Hidden},
      {"greyed when D fails", [](TIconState& r) { Tech2ISHRD(r, 6, 1, true, true, false, 459); },
       TIconStateState::Disabled},
      {"disabled by a reason", [](TIconState& r) { Tech2ISHD(r, 6, 1, true, true, 437); },
       TIconStateState::Disabled},
      {"either researched", [](TIconState& r) { Tech2ISHR2(r, 8, 1, true, true, 6, 1, false, false); },
       TIconStateState::Normal},
      {"either, permission missing", [](TIconState& r) { Tech2ISHR2(r, 6, 1, true, false, 6, 1, false, true); },
       TIconStateState::Hidden},
      {"both needed, one missing", [](TIconState& r) { TechTech2ISH(r, 6, 8, 1, true); }, TIconStateState::Disabled},
      {"both needed, one not enabled", [](TIconState& r) { TechTech2ISH(r, 6, 7, 1, true); },
       TIconStateState::Hidden},
      {"all invented", [](TIconState& r) { TechResearch2HD(r, true, false); }, TIconStateState::Disabled},
      {"bool hidden", [](TIconState& r) { Bool2HD(r, false, true, 469); }, TIconStateState::Hidden},
      {"bool greyed", [](TIconState& r) { Bool2HD(r, true, false, 469); }, TIconStateState::Disabled},
      {"no vehicle chosen", [](TIconState& r) { CS2IS(nullptr, true, r); }, TIconStateState::Hidden},
  };
  for (const Case& c : cases) {
    TIconState r;
    // An old text is put in on purpose, so a helper that sets the state but forgets to clear the
    // reason fails. Disabled rows are left out of that check because they may carry a reason.
    r.DisReason = u"stale";
    c.run(r);
    EXPECT_EQ(r.State, c.state) << c.what;
    if (c.state != TIconStateState::Disabled) {
      EXPECT_TRUE(r.DisReason.empty()) << c.what;
    }
  }
  TIconState r;
  // A greyed button must also say why: a missing technology names itself, while Bool2HD looks up
  // the text number it was given.
  Tech2ISH(r, 8, 1, true);
  EXPECT_EQ(r.DisReason, frontend::IT2DisReason(world::Tech2IT(8)));
  Bool2HD(r, true, false, 469);
  EXPECT_EQ(r.DisReason, foundation::LangGetString(469));
  (void)reason6;
}

TEST(TechStates, ResearchButtonsOfALaboratory) {
  cp_testing::PreviewWorld pw;
  using world::fictive_techs;
  // Gives a technology to nation 1 with at most one requirement, 0 meaning none. It writes the
  // preview's table directly because no pass runs in this test to fill it.
  auto define = [](std::int32_t t, std::int32_t req1) {
    world::deftechs[t] = {};
    world::deftechs[t].nations[1] = true;
    world::deftechs[t].req1 = static_cast<std::uint8_t>(req1);
    fictive_techs[t] = {true, true, false, 0};
  };
  world::MikroParams[1].Nations[1] = true;
  define(world::tech_Tech1, 0);
  define(world::tech_Tech2, world::tech_Tech1);
  define(world::tech_Artifact, 0);
  TIconState s;
  // The result s is shared by all the queries, so each call overwrites the state of the one
  // before.
  auto state = [&](std::int32_t t, std::int32_t nation = 1) {
    frontend::valid_tech(t, 1, nation, s, nullptr);
    return s.State;
  };
  EXPECT_EQ(state(world::tech_Tech1), TIconStateState::Normal);
  EXPECT_EQ(state(world::tech_Tech2), TIconStateState::Disabled) << "its requirement is missing";
  EXPECT_EQ(state(world::tech_Tech1, 2), TIconStateState::Hidden) << "another nation";
  EXPECT_EQ(state(world::tech_Artifact), TIconStateState::Disabled);
  // The artefact technology has no requirement of its own here, so this flag for side 1 alone
  // turns it from greyed to usable.
  world::artifact_tech[1] = true;
  EXPECT_EQ(state(world::tech_Artifact), TIconStateState::Normal);
  // Researching the first level acts on two buttons: its own gives way, and the second level,
  // which was greyed for lack of it, becomes available.
  fictive_techs[world::tech_Tech1].res = true;
  EXPECT_EQ(state(world::tech_Tech1), TIconStateState::Hidden) << "the next level takes its place";
  EXPECT_EQ(state(world::tech_Tech2), TIconStateState::Normal);
  // With the second level not enabled there is nothing to take the first one's place, so the first
  // level stays on show as invented.
  fictive_techs[world::tech_Tech2].enab = false;
  EXPECT_EQ(state(world::tech_Tech1), TIconStateState::Invented);
  // Tests the other condition by itself: the technology is still open to nation 1, but side 1 no
  // longer has people of that nation.
  world::MikroParams[1].Nations[1] = false;
  EXPECT_EQ(state(world::tech_Tech2), TIconStateState::Hidden) << "no people of the nation";
  // The technology rules are global and would otherwise carry these definitions into other tests.
  for (std::int32_t t : {world::tech_Tech1, world::tech_Tech2, world::tech_Artifact}) world::deftechs[t] = {};
  world::artifact_tech[1] = false;
}

}  // namespace
