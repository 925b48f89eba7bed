// The player's selection: click rules, rubber band, double click, history,
// groups, the active unit and the formation.
#include "frontend/u_sel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "frontend/client_view.h"
#include "script/velm_events.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/udestroy.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace {

using frontend::ssCtrl;
using frontend::ssDouble;
using frontend::ssShift;
using frontend::TShiftState;
using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

std::vector<std::string> take_messages() {
  std::vector<std::string> out;
  for (const simulation::tmsg* m = simulation::queue_b.get(); m != nullptr; m = m->next.get()) out.push_back(m->body);
  simulation::msg_init();
  return out;
}

// This clears the pointers, the counter and the history indexes but not the selected flags of the
// units. Where units live on, deselect_all has to run first, or their flags would disagree with
// SelectedCount.
void reset_selection_state() {
  world::ActiveUnit = world::SelectedUnit = world::oldActiveUnit = nullptr;
  frontend::SelectedCount = 0;
  frontend::SelBufActIndex = frontend::SelBufTopIndex = 0;
  script::SELECTMSG = false;
}

// The player is side 1. Slots count up from 1 in the order of creation, and the expected messages
// with literal unit numbers rely on that, so a unit created in between would shift them.
class Sel : public ::testing::Test {
 protected:
  Sel() : w({.width = 40, .height = 30, .seed = 5, .movement = false, .running = true}) {
    // Both tables are global and get changed, here and in TypesMatch, which rewrites a weapon.
    // Whole copies are kept and put back in the destructor.
    saved_humans_ = world::defhumans;
    saved_vehicles_ = world::defvehicles;
    world::defhumans.classes[world::class_soldier].class_type = world::classtype_soldier;
    world::defhumans.classes[world::class_engineer].class_type = world::classtype_engineer;
    world::defhumans.classes[world::class_tiger].class_type = world::classtype_tiger;
    world::defhumans.classes[world::class_apeman].class_type = world::classtype_apeman;
    world::defbuildings.buildings.clear();
    // Forty kinds with the index equal to the kind, so a building's kind can serve as its index in
    // the table. A kind used by a test must stay under 40.
    world::defbuildings.buildings.resize(40);
    for (std::int32_t k = 0; k < 40; ++k) world::defbuildings.buildings[std::size_t(k)].kind = k;  // type = kind
    world::init_attitudes();
    world::ktery_hrac = 1;
    // The view covers 800 by 600 points from 0,0. A drawing point at x = 900 is therefore off
    // screen, which the double click cases depend on.
    world::mvr.x = 0;
    world::mvr.y = 0;
    world::mvr.dx = 800;
    world::mvr.dy = 600;
    simulation::tick = 50;
    simulation::msg_init();
    reset_selection_state();
    frontend::USelInit();
    frontend::mouse_prepare();
  }
  ~Sel() override {
    frontend::USelDone();
    frontend::mouse_destroy_all_structures();
    // This body runs before the member w is destroyed, so the global unit pointers are already
    // null when the world goes away.
    reset_selection_state();
    simulation::msg_init();
    world::ktery_hrac = 0;
    world::defhumans = saved_humans_;
    world::defvehicles = saved_vehicles_;
    world::defbuildings.buildings.clear();
  }

  // A person with his drawing point at (px, py).
  TKQHuman* person(std::uint8_t side, std::int32_t px, std::int32_t py, std::uint8_t cls = world::class_soldier) {
    TKQHuman* h = w.numbered<TKQHuman>(world::njednotek + 1, side);
    h->povolani = cls;
    at(h, px, py);
    return h;
  }
  TKQVehicle* vehicle(std::uint8_t side, std::int32_t px, std::int32_t py, std::uint8_t weapon) {
    TKQVehicle* v = w.numbered<TKQVehicle>(world::njednotek + 1, side);
    v->controler = world::controler_computer;
    v->zbran = weapon;
    at(v, px, py);
    return v;
  }
  TKQBuilding* building(std::uint8_t side, std::int32_t kind, std::int32_t px = 0, std::int32_t py = 0) {
    TKQBuilding* b = w.building(kind, side);
    at(b, px, py);
    return b;
  }
  static void at(TKQUnit* u, std::int32_t px, std::int32_t py) {
    u->placed = true;
    u->draw_x = px;
    u->draw_y = py;
  }
  static void inside(TKQHuman* h, TKQBuilding* b) {
    // Both directions are linked by hand. uvnitr counts from 1, so nuvnitr is raised before the
    // write and the first person lands in uvnitr[1].
    h->jeuvnitr = b;
    b->uvnitr[++b->nuvnitr] = h;
  }

  // Reads the flags in the unit table, not SelectedCount, so a test can catch the two drifting
  // apart. The result is in ascending slot order, and empty slots are skipped.
  static std::vector<std::int32_t> selected() {
    std::vector<std::int32_t> out;
    for (std::int32_t n = 1; n <= world::njednotek; ++n)
      if (world::jednotky[n] != nullptr && world::jednotky[n]->selected != 0) out.push_back(n);
    return out;
  }
  static std::int32_t active() { return world::ActiveUnit != nullptr ? world::ActiveUnit->cislo : 0; }

  zarn_testing::TestWorld w;

 private:
  world::tdefhuman saved_humans_;
  world::tdefvehicles saved_vehicles_;
};

// ---- Clicks ------------------------------------------------------------------------

TEST_F(Sel, ClickRules) {
  // shift may combine flags, as in ssDouble | ssShift. from_interface tells a click on a portrait
  // from one in the view, which widens a double click to the whole map: c at x = 900 is taken then
  // and left out otherwise.
  struct Click {
    char unit;
    TShiftState shift = 0;
    bool from_interface = false;
  };
  struct Case {
    const char* what;
    std::vector<Click> before;
    Click click;
    std::string selected;  // unit letters in slot order
    char active;           // '-' for none
  };
  // a, b, c: own soldiers (c outside the view), e: own engineer, f: a foreign
  // soldier, d: a dead-person record, k: own bunker, x: own factory.
  const Case cases[] = {
      {"a click selects one unit alone", {{'a'}, {'b', ssShift}}, {'e'}, "e", 'e'},
      {"shift adds, the active unit stays", {{'a'}}, {'b', ssShift}, "ab", 'a'},
      {"shift on a selected unit drops it and picks another", {{'a'}, {'b', ssShift}}, {'a', ssShift}, "b", 'b'},
      {"ctrl on a selected unit makes it active", {{'a'}, {'b', ssShift}}, {'b', ssCtrl}, "ab", 'b'},
      {"ctrl on an unselected unit does nothing", {{'a'}}, {'b', ssCtrl}, "a", 'a'},
      {"a foreign unit is selected alone and never active", {{'a'}, {'b', ssShift}}, {'f'}, "f", '-'},
      {"shift on a foreign unit selects nothing", {{'a'}}, {'f', ssShift}, "", '-'},
      {"shift on an own unit drops a foreign selection", {{'f'}}, {'a', ssShift}, "a", 'a'},
      {"a dead unit is selected alone", {{'a'}, {'b', ssShift}}, {'d'}, "d", '-'},
      {"shift on a factory changes nothing", {{'a'}, {'b', ssShift}}, {'x', ssShift}, "ab", 'a'},
      {"shift on a bunker adds it", {{'a'}}, {'k', ssShift}, "ak", 'a'},
      {"double click in the view: the class inside the view", {{'a'}}, {'b', ssDouble}, "ab", 'b'},
      {"double click on a portrait: the class on the whole map", {{'a'}}, {'b', ssDouble, true}, "abc", 'b'},
      {"shift double click keeps the selection and the active unit", {{'e'}}, {'b', ssDouble | ssShift}, "abe", 'e'},
      {"double click without an active unit is a click", {}, {'b', ssDouble}, "b", 'b'},
  };
  std::map<char, TKQUnit*> u;
  u['a'] = person(1, 100, 100);
  u['b'] = person(1, 200, 100);
  u['c'] = person(1, 900, 100);  // outside the 800 x 600 view
  u['e'] = person(1, 300, 100, world::class_engineer);
  u['f'] = person(2, 400, 100);
  u['d'] = person(1, 0, 0);
  u['d']->placed = false;
  u['d']->DeadUnit = true;
  u['k'] = building(1, world::b_bunker, 500, 100);
  u['x'] = building(1, world::b_factory, 600, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frontend::deselect_all();
    reset_selection_state();
    for (const Click& k : c.before) frontend::SelectUnit(u[k.unit], k.shift, k.from_interface);
    frontend::SelectUnit(u[c.click.unit], c.click.shift, c.click.from_interface);
    std::string got;
    for (std::int32_t n : selected())
      for (const auto& [letter, unit] : u)
        if (unit->cislo == n) got += letter;
    // Sorted by letter, so the expected strings must be in alphabetical order; d was created after
    // f and would come later by slot.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.selected);
    EXPECT_EQ(world::ActiveUnit, c.active == '-' ? nullptr : u[c.active]);
    EXPECT_EQ(frontend::SelectedCount, std::int32_t(c.selected.size()));
  }
}

TEST_F(Sel, ForeignTigerSoundsAndSelectionMessagesFollowTheSwitch) {
  zarn_testing::RecordingView view;
  TKQHuman* tiger = person(2, 100, 100, world::class_tiger);
  TKQHuman* own = person(1, 200, 100);
  frontend::SelectUnit(tiger, 0, false);
  EXPECT_TRUE(view.has("Zapni_jednotce_spec_zvuk " + std::to_string(tiger->cislo) + " " +
                       std::to_string(world::GameView::TigerSelect)));
  EXPECT_TRUE(take_messages().empty());  // no messages while SELECTMSG is off
  // The tiger is unit 1 and own is unit 2. The second click drops the tiger and takes own, which
  // gives two messages in that order: kind 0 with unit 1, then kind 1 with unit 2. In 00001:0001
  // the first 0 is the kind and the next four digits are the count.
  script::SELECTMSG = true;
  frontend::SelectUnit(own, 0, false);
  EXPECT_EQ(take_messages(), (std::vector<std::string>{"000050>00001:0001 par:0001 ", "000050>10001:0002 par:0001 "}));
  EXPECT_EQ(world::SelectedUnit, own);
}

// ---- Containers, contents and extensions ------------------------------------------------

TEST_F(Sel, UpdateSelectionKeepsBuildingsPeopleAndExtensionsInStep) {
  std::map<char, TKQUnit*> u;
  TKQBuilding* bunker = building(1, world::b_bunker);
  TKQHuman* inside_person = person(1, 0, 0);
  TKQHuman* worker = person(1, 0, 0);
  inside(inside_person, bunker);
  // The worker is tied to the bunker by zednik and is not in uvnitr. He still comes along when the
  // bunker takes its people in, which is why that case expects bpw.
  bunker->zednik = worker;
  TKQBuilding* factory = building(1, world::b_factory);
  TKQBuilding* ext1 = building(1, 16);
  TKQBuilding* ext2 = building(1, 17);
  // exts has two readings here: in an extension, exts[1] is its factory; in a factory, the entries
  // from 1 on are its extensions. Both sides are set, since the cases go from extension to factory
  // and from factory to extension.
  ext1->exts[1] = factory;
  ext2->exts[1] = factory;
  factory->exts[1] = ext1;
  factory->exts[2] = ext2;
  TKQBuilding* empty = building(1, world::b_turret);
  TKQHuman* soldier = person(1, 0, 0);
  u = {{'b', bunker}, {'p', inside_person}, {'w', worker}, {'f', factory}, {'1', ext1}, {'2', ext2},
       {'t', empty}, {'s', soldier}};
  struct Case {
    const char* what;
    std::string before;  // selected first; a leading '*' makes the next one active
    char unit;
    bool with_inside, shift;
    std::string selected;
  };
  const Case cases[] = {
      {"a selected person selects his building", "p", 'p', false, false, "bp"},
      {"a selected building takes its people in", "b", 'b', true, false, "bpw"},
      {"not with Shift", "b", 'b', true, true, "b"},
      {"a person in a selected building is selected", "b", 'p', false, false, "bp"},
      {"not with Shift either", "b", 'p', false, true, "b"},
      {"a building with nobody selected in it goes when another unit is active", "*st", 't', false, false, "s"},
      {"it stays while it is the active one", "*t", 't', false, false, "t"},
      {"an extension selects its factory and drops the other extensions", "12", '1', false, false, "1f"},
      {"a factory passes its state to its extensions", "f", 'f', false, false, "12f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frontend::deselect_all();
    bool make_active = false;
    // With *st, s is selected and made active, then t is selected beside it. Update_selection on
    // the empty turret t then drops it, while *t keeps it because it is active itself.
    for (char k : c.before) {
      if (k == '*') {
        make_active = true;
        continue;
      }
      // SetSelected marks a unit without the rules of a click, so a start such as both extensions
      // without their factory is possible.
      frontend::SetSelected(u[k], 1);
      if (make_active) frontend::set_active_unit(u[k]);
      make_active = false;
    }
    frontend::Update_selection(u[c.unit], c.with_inside, c.shift);
    std::string got;
    for (const auto& [letter, unit] : u)
      if (unit->selected != 0) got += letter;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.selected);
  }
}

// ---- Rubber band -------------------------------------------------------------------

TEST_F(Sel, RubberBandTogglesUnitsStrictlyInsideAndDriversFollowTheirVehicles) {
  // The band spans 100 to 300 on both axes and its bounds do not count: 200 is in, 100 lies on the
  // edge and 301 is past it.
  TKQHuman* in = person(1, 200, 200);
  TKQHuman* edge = person(1, 100, 200);  // on the rectangle's edge
  TKQHuman* out = person(1, 301, 200);
  TKQVehicle* car = vehicle(1, 150, 150, 3);
  TKQHuman* driver = person(1, 150, 150);
  // The driver has the same drawing point as his car. He has to take over the car's state; toggled
  // once more on top of that, he would end up opposite to it.
  car->driver = driver;
  driver->jeuvnitr = car;
  // Its point is well inside the band, yet it is expected to stay unselected: the band passes over
  // this building.
  TKQBuilding* bunker = building(1, world::b_bunker, 250, 250);
  // Corners given from the far one: each axis takes its smaller bound first.
  frontend::selrect_bx = 300;
  frontend::selrect_by = 300;
  frontend::selrect_ex = 100;
  frontend::selrect_ey = 100;
  frontend::select_all_in_rect();
  EXPECT_EQ(selected(), (std::vector<std::int32_t>{in->cislo, car->cislo, driver->cislo}));
  EXPECT_EQ(edge->selected + out->selected + bunker->selected, 0);
  EXPECT_NE(world::ActiveUnit, nullptr);
  // Several units at once: no history entry.
  frontend::AddNewSelection();
  EXPECT_EQ(frontend::SelBufTopIndex, 0);
  // A second band over the same units deselects them, the driver with his vehicle.
  frontend::select_all_in_rect();
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(world::ActiveUnit, nullptr);
  // A click on one unit is remembered.
  frontend::SelectUnit(out, 0, false);
  frontend::AddNewSelection();
  EXPECT_EQ(frontend::SelBufTopIndex, 1);
}

// ---- History -----------------------------------------------------------------------

struct EventLog : script::EventWatcher {
  std::vector<std::pair<std::int32_t, std::int32_t>> raised;
  void event_raised(std::int32_t event, const std::int32_t* values, std::size_t count) override {
    raised.emplace_back(event, count > 0 ? values[0] : -1);
  }
};

TEST_F(Sel, HistoryKeepsAHundredStepsAndUndoesAndRedoesThem) {
  std::vector<TKQHuman*> people;
  for (std::int32_t i = 0; i < 101; ++i) people.push_back(person(1, 10 + i, 10));
  EventLog events;
  script::AddEventWatcher(&events);
  for (TKQHuman* h : people) {
    frontend::SelectUnit(h, 0, false);
    frontend::AddNewSelection();
    frontend::AddNewSelection();  // unchanged: not stored twice
  }
  // The watcher goes before the undo steps, which change the active unit as well, so the 101
  // events stand for the 101 people clicked. It also has to go before events leaves scope, because
  // it was registered by address.
  script::RemoveEventWatcher(&events);
  ASSERT_EQ(events.raised.size(), 101u);
  EXPECT_EQ(events.raised.front(), std::make_pair(script::SE_ActiveUnitChanged, std::int32_t(people[0]->cislo)));
  EXPECT_EQ(frontend::SelBufTopIndex, 100);
  // The history counts from 1. After 101 different selections people[0] is gone and entry n holds
  // people[n], so both indexes stand at 100.
  EXPECT_EQ(frontend::SelBufActIndex, 100);
  EXPECT_EQ(frontend::SelBuf[1].Selected, std::vector<std::int32_t>{people[1]->cislo});  // the first one dropped
  EXPECT_EQ(frontend::SelBuf[100].ActiveUnit, people[100]->cislo);

  for (std::int32_t step = 1; step <= 99; ++step) {
    frontend::UndoSelection();
    ASSERT_EQ(world::ActiveUnit, people[std::size_t(100 - step)]) << step;
    ASSERT_EQ(selected(), std::vector<std::int32_t>{people[std::size_t(100 - step)]->cislo});
  }
  frontend::UndoSelection();  // index 0: nothing restored
  // Index 0 lies before the first entry: the position moves there but the selection stays as it
  // was. The next redo thus goes to entry 1 and shows people[1] a second time, and the one after
  // it reaches people[2].
  EXPECT_EQ(frontend::SelBufActIndex, 0);
  EXPECT_EQ(world::ActiveUnit, people[1]);
  frontend::RedoSelection();
  EXPECT_EQ(world::ActiveUnit, people[1]);
  frontend::RedoSelection();
  EXPECT_EQ(world::ActiveUnit, people[2]);
  // A new selection cuts the redo steps.
  frontend::SelectUnit(people[50], 0, false);
  frontend::AddNewSelection();
  // The position was 2, so the new entry becomes number 3 and entries 4 to 100 are given up. The
  // redo that follows has nowhere to go and leaves people[50] active.
  EXPECT_EQ(frontend::SelBufTopIndex, 3);
  frontend::RedoSelection();
  EXPECT_EQ(world::ActiveUnit, people[50]);
}

TEST_F(Sel, HistoryRestoresOnlyTheUnitsStillThere) {
  TKQHuman* a = person(1, 10, 10);
  TKQHuman* b = person(1, 20, 10);
  frontend::SelectUnit(a, 0, false);
  frontend::AddNewSelection();
  frontend::SelectUnit(b, 0, false);
  frontend::AddNewSelection();
  // Slot of a taken by another unit: the entry names a unit that is gone.
  const std::int32_t slot = a->cislo;
  // The new unit gets the same slot and number, so a history that went by the number alone would
  // select it. The undo still lets go of b and ends with no selection.
  w.vacate(slot);
  TKQHuman* other = w.numbered<TKQHuman>(slot, 1);
  at(other, 10, 10);
  frontend::UndoSelection();
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(world::ActiveUnit, nullptr);
}

// ---- Groups ------------------------------------------------------------------------

TEST_F(Sel, GroupsKeepOneKindSelectTheirMembersAndGrow) {
  TKQHuman* a = person(1, 10, 10);
  TKQHuman* b = person(1, 20, 10);
  TKQBuilding* k1 = building(1, world::b_bunker);
  TKQBuilding* k2 = building(1, world::b_turret);
  // Two people and two buildings are selected together. The kind of the active unit decides what
  // the group takes, and the active unit goes first, ahead of lower slots: k2 active gives k2, k1,
  // and b active gives b, a.
  for (TKQUnit* u : std::vector<TKQUnit*>{a, b, k1, k2}) frontend::SetSelected(u, 1);

  frontend::set_active_unit(k2);
  frontend::set_group_number(1);
  EXPECT_EQ(frontend::numberedgroup[1].members, (std::vector<std::int32_t>{k2->cislo, k1->cislo}));
  frontend::set_active_unit(b);
  frontend::set_group_number(2);
  EXPECT_EQ(frontend::numberedgroup[2].members, (std::vector<std::int32_t>{b->cislo, a->cislo}));
  frontend::deselect_all();
  frontend::set_group_number(3);  // no active unit: empty
  EXPECT_TRUE(frontend::numberedgroup[3].members.empty());

  // Adding: the old members and the selection, the old first member first.
  frontend::SelectUnit(a, 0, false);
  frontend::set_group_number(4);
  frontend::SelectUnit(b, 0, false);
  frontend::add_group_number(4);
  EXPECT_EQ(frontend::numberedgroup[4].members, (std::vector<std::int32_t>{a->cislo, b->cislo}));
  EXPECT_EQ(a->selected, 0);  // the marks are gone again
  EXPECT_EQ(b->selected, 1);
  frontend::add_group_number(5);  // never set: set instead
  EXPECT_EQ(frontend::numberedgroup[5].members, std::vector<std::int32_t>{b->cislo});

  // Selecting: every member, the first one active.
  frontend::deselect_all();
  frontend::select_group_number(4);
  EXPECT_EQ(selected(), (std::vector<std::int32_t>{a->cislo, b->cislo}));
  EXPECT_EQ(world::ActiveUnit, a);
  EXPECT_TRUE(frontend::numberedgroup[4].isselected);
  frontend::deselect_group_number(4);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(world::ActiveUnit, nullptr);

  // A member whose slot another unit took is not selected.
  const std::int32_t slot = a->cislo;
  w.vacate(slot);
  TKQHuman* other = w.numbered<TKQHuman>(slot, 1);
  at(other, 10, 10);
  frontend::select_group_number(4);
  EXPECT_EQ(selected(), std::vector<std::int32_t>{b->cislo});
  EXPECT_EQ(world::ActiveUnit, b);
}

TEST_F(Sel, CentringOnAGroupTakesItsAverageHex) {
  // The average of the hexes 10,12 and 14,16 is 12,14, the hex used for the expected view.
  TKQHuman* a = w.human(1, 10, 12, world::class_soldier, 0, false);
  TKQHuman* b = w.human(1, 14, 16, world::class_soldier, 0, false);
  world::mvr.dx = 200;
  world::mvr.dy = 100;
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(12, 14, px, py);
  // Half of the 200 by 100 view is taken off to bring the hex to the middle. NormalizeMvrXY may
  // adjust the position, so the values to compare with are read after it.
  world::mvr.x = px - 100;
  world::mvr.y = py - 50;
  world::NormalizeMvrXY();
  const std::int32_t want_x = world::mvr.x, want_y = world::mvr.y;
  // With an expected x of 0 the check would pass even if the view had not moved, as it starts from
  // 0.
  ASSERT_NE(want_x, 0);
  world::mvr.x = world::mvr.y = 0;
  frontend::SelectUnit(a, 0, false);
  frontend::SelectUnit(b, ssShift, false);
  frontend::set_group_number(3);
  frontend::CenterOnGroup(3);
  EXPECT_EQ(world::mvr.x, want_x);
  EXPECT_EQ(world::mvr.y, want_y);
  world::mvr.x = world::mvr.y = 0;
  frontend::CenterOnGroup(4);  // empty: the view stays
  EXPECT_EQ(world::mvr.x, 0);
}

TEST_F(Sel, GroupsGoThroughTheSavedGameRecords) {
  TKQHuman* a = person(1, 10, 10);
  TKQHuman* b = person(1, 20, 10);
  frontend::SelectUnit(a, 0, false);
  frontend::SelectUnit(b, ssShift, false);
  frontend::set_group_number(7);
  const std::vector<world::tnumberedgroup> saved = frontend::numbered_groups();
  // Groups without members give no record, so one group set means one record. The record holds
  // unit pointers, while numberedgroup holds slot numbers; set_numbered_group turns the pointers
  // back into numbers.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].group, 7);
  EXPECT_EQ(saved[0].members, (std::vector<TKQUnit*>{a, b}));
  frontend::reset_numbgr();
  EXPECT_TRUE(frontend::numbered_groups().empty());
  frontend::set_numbered_group(saved[0]);
  EXPECT_EQ(frontend::numberedgroup[7].members, (std::vector<std::int32_t>{a->cislo, b->cislo}));
  EXPECT_TRUE(frontend::numberedgroup[7].isselected);
}

// ---- Matching, importance, the active unit -------------------------------------------

TEST_F(Sel, TypesMatch) {
  // Weapon 150 gets 8 as its base, so its case shows a candidate refused by its base weapon and
  // not just by its own number.
  world::defvehicles.weapons[150].base_weapon = 8;
  const auto car = [&](std::uint8_t weapon, std::uint8_t range = 0) {
    TKQVehicle* v = vehicle(1, 0, 0, weapon);
    // Weapons 100 and 101 belong to no group, and two such vehicles are compared by whether
    // max_dosah_utoku is zero: 5 and 3 match, 5 and 0 do not.
    v->max_dosah_utoku = range;
    return v;
  };
  struct Case {
    const char* what;
    TKQUnit* unit;
    TKQUnit* candidate;
    bool match;
  };
  TKQVehicle* empty_tank = car(3);
  empty_tank->out_of_fuel = true;
  const Case cases[] = {
      {"soldier and soldier", person(1, 0, 0), person(1, 0, 0), true},
      {"soldier and engineer", person(1, 0, 0), person(1, 0, 0, world::class_engineer), false},
      {"person and vehicle", person(1, 0, 0), car(3), false},
      {"bunker and bunker", building(1, world::b_bunker), building(1, world::b_bunker), true},
      {"bunker and turret", building(1, world::b_bunker), building(1, world::b_turret), false},
      {"factory and factory", building(1, world::b_factory), building(1, world::b_factory), false},
      {"weapons of one group", car(3), car(46), true},
      {"weapons of two groups", car(3), car(2), false},
      {"cargo and cargo", car(12), car(51), true},
      {"a candidate of base weapon 8", car(8), car(8), false},
      {"a candidate whose base weapon is 8", car(150), car(150), false},
      {"a candidate of base weapon 48", car(48), car(48), false},
      {"a candidate that is not ready", car(3), empty_tank, false},
      {"ungrouped, both without reach", car(100), car(101), true},
      {"ungrouped, both with reach", car(100, 5), car(101, 3), true},
      {"ungrouped, one with reach", car(100, 5), car(101, 0), false},
      {"ungrouped and grouped", car(100), car(3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(frontend::types_match(*c.unit, *c.candidate), c.match) << c.what;
}

TEST_F(Sel, DoubleClickOnAVehicleNeverTakesBaseWeapon8) {
  TKQVehicle* a = vehicle(1, 100, 100, 8);
  TKQVehicle* b = vehicle(1, 200, 100, 8);
  TKQVehicle* c = vehicle(1, 300, 100, 3);
  TKQVehicle* d = vehicle(1, 400, 100, 5);
  frontend::SelectUnit(c, 0, false);
  // Weapons 3 and 5 match, so c and d come out together. a and b are in the view too, but their
  // base weapon keeps them out.
  frontend::SelectUnit(d, ssDouble, false);
  EXPECT_EQ(selected(), (std::vector<std::int32_t>{c->cislo, d->cislo}));
  frontend::SelectUnit(a, ssDouble, false);
  EXPECT_EQ(selected(), std::vector<std::int32_t>{a->cislo});  // b not added, a clicked itself
  EXPECT_EQ(b->selected, 0);
}

TEST_F(Sel, GetImportance) {
  TKQHuman* chief = person(1, 0, 0);
  // A person's dulezitost counts as it is, except that 0 turns into -1 for an ape man. A crane or
  // cargo vehicle at -2 ranks below both, while a fighting vehicle at 10000 outranks the 5 given
  // here.
  chief->dulezitost = 5;
  TKQHuman* ape = person(1, 0, 0, world::class_apeman);
  const struct {
    const char* what;
    const TKQUnit* unit;
    std::int32_t importance;
  } cases[] = {
      {"none", nullptr, -10},
      {"a person's own importance", chief, 5},
      {"a plain soldier", person(1, 0, 0), 0},
      {"an ape man of no importance", ape, -1},
      {"a fighting vehicle", vehicle(1, 0, 0, 3), 10000},
      {"a crane", vehicle(1, 0, 0, 13), -2},
      {"a cargo vehicle", vehicle(1, 0, 0, 51), -2},
      {"a building", building(1, world::b_bunker), -10},
  };
  for (const auto& c : cases) EXPECT_EQ(frontend::GetImportance(c.unit), c.importance) << c.what;
}

TEST_F(Sel, TheActiveUnitIsTheMostImportantOrTheLatestActivated) {
  TKQVehicle* tank = vehicle(1, 0, 0, 3);
  TKQHuman* soldier = person(1, 0, 0);
  TKQHuman* asleep = person(1, 0, 0);
  asleep->Slept = 5;  // not ready
  for (TKQUnit* u : std::vector<TKQUnit*>{soldier, tank, asleep}) frontend::SetSelected(u, 1);
  // activatetime is compared first and importance settles a tie. At 0 each, the vehicle's 10000
  // beats the soldier's 0; later 55 beats 40, and the soldier wins despite his lower importance.
  frontend::find_and_set_active_unit();
  EXPECT_EQ(world::ActiveUnit, tank);  // all activated at 0: the vehicle's importance wins
  // Becoming active stamps the unit with the current tick, here the 50 set by the fixture.
  EXPECT_EQ(tank->activatetime, 50);
  simulation::tick = 60;
  soldier->activatetime = 55;
  tank->activatetime = 40;
  frontend::find_and_set_active_unit();
  EXPECT_EQ(world::ActiveUnit, soldier);  // activated later
}

TEST_F(Sel, ADestroyedActiveUnitHandsOverToAnotherSelectedOne) {
  TKQHuman* a = w.human(1, 10, 12, world::class_soldier, 0, false);
  TKQHuman* b = w.human(1, 12, 12, world::class_soldier, 0, false);
  frontend::SelectUnit(a, 0, false);
  frontend::SelectUnit(b, ssShift, false);
  ASSERT_EQ(world::ActiveUnit, a);
  TKQUnit* gone = a;
  world::destroy_unit(gone, false);
  EXPECT_EQ(world::ActiveUnit, b);
  EXPECT_EQ(frontend::SelectedCount, 1);
  EXPECT_EQ(frontend::count_selected(), 1);
}

// ---- Formation ---------------------------------------------------------------------

TEST_F(Sel, FormationFollowsTheActiveUnitTurnsBothWaysAndFeedsTheMessage) {
  // Offsets are counted in hexes from the active unit: 12,13 less 10,12 is 2,1, and 9,12 gives
  // -1,0. The person in the depot is selected as well but gets no entry.
  TKQHuman* lead = w.human(1, 10, 12, world::class_soldier, 0, false);
  TKQHuman* second = w.human(1, 12, 13, world::class_soldier, 0, false);
  TKQHuman* third = w.human(1, 9, 12, world::class_soldier, 0, false);
  TKQBuilding* depot = building(1, world::b_depot);
  TKQHuman* in_depot = person(1, 0, 0);
  inside(in_depot, depot);
  frontend::TFormation f;
  EXPECT_FALSE(frontend::prepare_formation(f));
  for (TKQUnit* u : std::vector<TKQUnit*>{second, third, in_depot, lead}) frontend::SetSelected(u, 1);
  frontend::set_active_unit(lead);
  ASSERT_TRUE(frontend::prepare_formation(f));
  const auto offsets = [&] {
    std::vector<std::array<std::int32_t, 3>> out;
    for (const frontend::TFormationEntry& e : f) out.push_back({e.unit, e.dx, e.dy});
    return out;
  };
  using Rows = std::vector<std::array<std::int32_t, 3>>;
  const Rows start{{lead->cislo, 0, 0}, {second->cislo, 2, 1}, {third->cislo, -1, 0}};
  EXPECT_EQ(offsets(), start);
  // The expected rows fit a turn that maps (x, y) to (x - y, x): (2, 1) becomes (1, 2) and (-1, 0)
  // becomes (-1, -1). The turn by -1 maps (x, y) to (y, y - x), which undoes it exactly.
  frontend::rotate_formation(f, +1);
  EXPECT_EQ(offsets(), (Rows{{lead->cislo, 0, 0}, {second->cislo, 1, 2}, {third->cislo, -1, -1}}));
  frontend::rotate_formation(f, -1);
  EXPECT_EQ(offsets(), start);
  for (int i = 0; i < 6; ++i) frontend::rotate_formation(f, -1);  // six turns: all the way round
  EXPECT_EQ(offsets(), start);

  simulation::tick = 77;
  // Each unit is sent to the target hex plus its offset: 20 + 2, 15 + 1 for unit 2 and 20 - 1, 15
  // + 0 for unit 3. The lead with 0,0 goes to the target hex itself.
  frontend::gen_msg_move_formation(20, 15, f);
  EXPECT_EQ(take_messages(), std::vector<std::string>{"000077>f0003:0001(0020,0015),0002(0022,0016),0003(0019,0015)"});
  frontend::destroy_formation(f);
  EXPECT_TRUE(f.empty());
}

// ---- The core's calls through the client view ----------------------------------------

TEST_F(Sel, TheClientViewHandsTheCoresCallsToTheSelection) {
  // The view is global, so the old one is kept and put back at the end. The checks in between are
  // EXPECT, which let a failing test run on to that line.
  world::GameView* before = &world::view();
  world::set_view(&frontend::client_view());
  TKQHuman* h = person(1, 100, 100);
  TKQVehicle* car = vehicle(1, 100, 100, 3);
  TKQHuman* other = person(1, 200, 100);
  h->jeuvnitr = car;
  car->driver = h;
  frontend::SetSelected(h, 1);
  frontend::SetSelected(other, 1);
  world::view().Update_selection(h, false, false);  // he got in: the vehicle takes his state
  EXPECT_EQ(car->selected, 1);
  world::view().set_active_unit(*car);
  EXPECT_EQ(world::ActiveUnit, car);
  // The flag is cleared directly, with ActiveUnit still pointing at the car. The new search must
  // let go of the car and is expected to pick other, not h, who is still aboard.
  car->selected = 0;  // the core dropped it
  world::view().find_and_set_active_unit();
  EXPECT_EQ(world::ActiveUnit, other);
  frontend::set_group_number(2);
  world::view().reset_numbgr();
  EXPECT_TRUE(world::view().numbered_groups().empty());
  script::SELECTMSG = true;
  world::view().clear_SELECTMSG();
  EXPECT_FALSE(script::SELECTMSG);
  world::view().clear_selection_count();
  EXPECT_EQ(frontend::SelectedCount, 0);
  world::view().mouse_destroy_all_structures();
  EXPECT_EQ(world::ActiveUnit, nullptr);
  world::set_view(before);
}

}  // namespace
