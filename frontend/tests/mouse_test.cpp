// The mouse over the map view: the click rules, picking, the cursor choice,
// the building preview and the cursor picture.
#include "frontend/u_mouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing/tests/objdraw_fixture.h"
#include "drawing/u_overlay.h"
#include "frontend/u_cursor.h"
#include "frontend/u_sel.h"
#include "frontend/wndmsg.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_layer.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/upredicates.h"

namespace {

using frontend::MouseChange;
using frontend::ssDouble;
using frontend::ssLeft;
using frontend::ssRight;
using frontend::ssShift;
using frontend::TShiftState;
using world::TKQHuman;
using world::TKQUnit;

// Copies the bodies from the front of queue_b to its end, then empties the queue with msg_init. A
// second call therefore returns only what was queued in between, which lets a test check its steps
// one at a time.
std::vector<std::string> take_messages() {
  std::vector<std::string> out;
  for (const simulation::tmsg* m = simulation::queue_b.get(); m != nullptr; m = m->next.get()) out.push_back(m->body);
  simulation::msg_init();
  return out;
}

struct Px {
  std::int32_t x = 0, y = 0;
};
Px hex_px(std::int32_t hx, std::int32_t hy) {
  Px p;
  world::hex_coordinates(hx, hy, p.x, p.y);
  return p;
}

// Fixture with a running 30 by 24 world and the globals the mouse code reads. Since w is a member,
// it is built before the constructor body and destroyed after the destructor body, so units made
// through it last for the whole test. Globals outlive a test, so selection, building types and
// message queue are put back at the end.
class Mouse : public ::testing::Test {
 protected:
  Mouse() : w({.width = 30, .height = 24, .seed = 5, .movement = true, .running = true}) {
    saved_humans_ = world::defhumans;
    world::defhumans.classes[world::class_soldier].class_type = world::classtype_soldier;
    world::defbuildings.buildings.clear();
    // Clearing first makes resize build ten fresh entries instead of keeping old ones. Their
    // numbers 0 to 9 agree with nbuildings = 9 below, which is the highest number and not the
    // count.
    world::defbuildings.buildings.resize(10);
    world::tdefbuilding& depot = world::defbuildings.buildings[kDepotType];
    depot.kind = world::b_depot;
    depot.nation = 1;
    depot.shape = {1, {{0, 0}}};
    depot.entrances = {1, {{0, 1}}};
    depot.upgraded_to = depot.upgraded_from = -1;
    saved_nbuildings_ = world::nbuildings;
    world::nbuildings = 9;
    world::init_attitudes();
    world::ktery_hrac = 1;
    // The view starts at map pixel (0, 0) and is 800 by 600. The double click step needs its three
    // soldiers inside this view.
    world::mvr.x = world::mvr.y = 0;
    world::mvr.dx = 800;
    world::mvr.dy = 600;
    simulation::tick = 50;
    simulation::msg_init();
    reset();
    frontend::USelInit();
    frontend::mouse_prepare();
    frontend::SetKeyboardShiftState(0);
  }
  // The unit pointers must be cleared here, while w still exists. It is destroyed right after this
  // body, and ActiveUnit, SelectedUnit and the others would then point to freed units.
  ~Mouse() override {
    frontend::USelDone();
    frontend::mouse_destroy_all_structures();
    reset();
    simulation::msg_init();
    world::ktery_hrac = 0;
    world::defhumans = saved_humans_;
    world::defbuildings.buildings.clear();
    world::nbuildings = saved_nbuildings_;
  }
  // Runs at both ends of a test. MouseChange is told only the present buttons, so a press can be
  // recognised only against the state before it; a button left down by one test would distort the
  // first click of the next.
  static void reset() {
    world::ActiveUnit = world::SelectedUnit = world::oldActiveUnit = world::fictive_unit = nullptr;
    frontend::SelectedCount = 0;
    frontend::SelBufActIndex = frontend::SelBufTopIndex = 0;
    frontend::InterfaceHidden = false;
    frontend::MouseInInterface = frontend::MouseInDialog = false;
    frontend::LastFaceMouseOver = 0;
    frontend::reset_mouse_state();
    frontend::reset_state_zobr();
    frontend::ShiftState = 0;
    script::SELECTMSG = false;
  }

  // A soldier of the side on hex (hx, hy), drawn at the hex's point.
  TKQHuman* soldier(std::uint8_t side, std::int32_t hx, std::int32_t hy) {
    TKQHuman* h = w.human(side, hx, hy, world::class_soldier);
    h->velikost = 1;
    // Picking goes by pixels, so the drawing point is set by hand to that of the hex. Tests that
    // need two units slightly apart change draw_y afterwards.
    const Px p = hex_px(hx, hy);
    h->draw_x = p.x;
    h->draw_y = p.y;
    // Index 1 is the side set in ktery_hrac. The entry is filled for soldiers of side 2 as well,
    // because the tests point at those too.
    h->kdokolikvidi[1] = 1;
    return h;
  }

  // The pointer at map pixel p with buttons and modifiers `s`.
  static void at(Px p, TShiftState s = 0) { MouseChange(p.x, p.y, s); }
  // A click is three states: pointer there with no button, button down, button up. The modifiers
  // are held through all three, so a Shift click has Shift set at the release too.
  static void click(Px p, TShiftState mods = 0, TShiftState button = ssLeft) {
    at(p, mods);
    at(p, mods | button);
    at(p, mods);
  }
  // Like click, but the pointer moves while the left button is down. The release is a separate
  // event at the end point.
  static void drag(Px from, Px to, TShiftState mods = 0) {
    at(from, mods);
    at(from, mods | ssLeft);
    at(to, mods | ssLeft);
    at(to, mods);
  }
  // Walks the unit numbers upwards from 1 and skips empty slots. The result is in number order,
  // not in the order of selection, so expected lists must be written in number order as well.
  static std::vector<std::int32_t> selected() {
    std::vector<std::int32_t> out;
    for (std::int32_t n = 1; n <= world::njednotek; ++n)
      if (world::jednotky[n] != nullptr && world::jednotky[n]->selected != 0) out.push_back(n);
    return out;
  }

  static constexpr std::size_t kDepotType = 3;
  zarn_testing::TestWorld w;

 private:
  world::tdefhuman saved_humans_;
  std::int32_t saved_nbuildings_ = 0;
};

TEST_F(Mouse, ClickRulesThroughMouseChange) {
  // The lists below are written as {a, b, c}, which relies on units getting rising numbers in the
  // order they are created.
  const std::int32_t a = soldier(1, 8, 8)->cislo, b = soldier(1, 12, 8)->cislo, c = soldier(1, 10, 12)->cislo;
  const std::int32_t enemy = soldier(2, 16, 10)->cislo;
  const Px pa = hex_px(8, 8), pb = hex_px(12, 8), pc = hex_px(10, 12), ground = hex_px(14, 14);
  // The band reaches 30 pixels beyond a and b. Soldier c stands four rows lower and the enemy four
  // columns further right, so both stay outside it.
  const Px pe = hex_px(16, 10), band_from{pa.x - 30, pa.y - 30}, band_to{pb.x + 30, pb.y + 30};
  // The expected orders carry the 50 that the constructor puts in simulation::tick. Changing the
  // tick there breaks these strings.
  const std::string move = zarn_testing::TestWorld::order(50, '>', 'M', {a}, zarn_testing::TestWorld::to_hex(14, 14) + " ");
  const std::string attack = zarn_testing::TestWorld::order(50, '>', 'A', {a}, zarn_testing::TestWorld::on_unit(enemy) + " ");
  using Ids = std::vector<std::int32_t>;
  using Orders = std::vector<std::string>;
  // One row of the script: act is run, then the selection, the queued orders and the band flag are
  // compared with the fields after it.
  struct Step {
    const char* what;
    std::function<void()> act;
    Ids selection;
    Orders orders;
    bool drawing = false;
  };
  const auto wait_for = [](world::TCommands command) {
    frontend::akt_command = command;
    frontend::SetCursorState(frontend::CursorState_WaitForTarget);
  };
  // The steps share one state and must stay in this order. The 10 pixel step leaves the button
  // down, the next one moves that same press on, and the one after releases it. The length is the
  // sum of both axes: 6 + 4 = 10 draws nothing, 6 + 5 = 11 starts the band, though the straight
  // distance is under 8 in both. The later order steps all rely on a still being the only selected
  // unit.
  const Step steps[] = {
      {"left click selects", [&] { click(pa); }, {a}, {}},
      {"Shift click adds", [&] { click(pb, ssShift); }, {a, b}, {}},
      {"plain click replaces", [&] { click(pc); }, {c}, {}},
      {"click on open ground keeps the selection", [&] { click(ground); }, {c}, {}},
      {"double click takes the same type in view",
       [&] { at(pa), at(pa, ssLeft), at(pa), at(pa, ssLeft | ssDouble), at(pa); }, {a, b, c}, {}},
      {"drag of 10 pixels draws no band", [&] { click(pc), at(band_from), at(band_from, ssLeft), at({band_from.x + 6, band_from.y + 4}, ssLeft); },
       {c}, {}, false},
      {"11 pixels start the band", [&] { at({band_from.x + 6, band_from.y + 5}, ssLeft); }, {c}, {}, true},
      {"releasing the band replaces the selection", [&] { at(band_to, ssLeft), at(band_to); }, {a, b}, {}},
      {"Shift band adds", [&] { drag({pc.x - 20, pc.y - 20}, {pc.x + 20, pc.y + 20}, ssShift); }, {a, b, c}, {}},
      {"right click on open ground moves", [&] { click(pa), click(ground, 0, ssRight); }, {a}, {move}},
      {"right click on an enemy attacks", [&] { click(pe, 0, ssRight); }, {a}, {attack}},
      {"a waiting move takes the click's hex", [&] { wait_for(world::com_move), click(ground); }, {a}, {move}},
      {"a waiting attack takes the clicked unit", [&] { wait_for(world::com_attack), click(pe); }, {a}, {attack}},
      {"off the map nothing", [&] { click({-5000, -5000}, 0, ssRight), click({-5000, -5000}); }, {a}, {}},
      {"hidden interface: nothing",
       [&] { frontend::InterfaceHidden = true, click(ground, 0, ssRight), click(pb), frontend::InterfaceHidden = false; },
       {a}, {}},
  };
  for (const Step& s : steps) {
    // take_messages also empties the queue, so an order sent in one step can't show up in the
    // next. The cursor check means that a waiting command is over once its click has been taken.
    s.act();
    EXPECT_EQ(selected(), s.selection) << s.what;
    EXPECT_EQ(take_messages(), s.orders) << s.what;
    EXPECT_EQ(frontend::DRAWING, s.drawing) << s.what;
    EXPECT_EQ(frontend::GetCursorState(), frontend::CursorState_Normal) << s.what;
  }
  EXPECT_EQ(world::ActiveUnit, world::unit_by_number(a));
  EXPECT_GT(frontend::SelBufTopIndex, 1) << "the clicks reach the selection history";
}

// While a building is being placed, the right button turns the preview instead of giving an order.
// Directions run from 0 to 5, so turning on from 5 wraps to 0. The command stays waiting and the
// queue stays empty.
TEST_F(Mouse, TargetingRightClickTurnsTheBuildPreview) {
  TKQHuman* a = soldier(1, 8, 8);
  frontend::SelectUnit(a, 0, false);
  frontend::akt_command = world::com_build;
  frontend::SetCursorState(frontend::CursorState_WaitForTarget);
  pictures::rumun_smer = 5;
  click(hex_px(14, 14), 0, ssRight);
  EXPECT_EQ(pictures::rumun_smer, 0);
  EXPECT_EQ(frontend::GetCursorState(), frontend::CursorState_WaitForTarget);
  EXPECT_TRUE(take_messages().empty());
}

TEST_F(Mouse, FormationTurnsOnRightClickAndMovesOnLeftClick) {
  TKQHuman* a = soldier(1, 8, 8);
  TKQHuman* b = soldier(1, 10, 8);
  frontend::SelectUnit(a, 0, false);
  frontend::SelectUnit(b, ssShift, false);
  // The formation is made from the selected units, so both must be selected first. The ASSERT
  // matters because entry 1 is read further down.
  ASSERT_TRUE(frontend::prepare_formation(frontend::akt_formation));
  frontend::SetCursorState(frontend::CursorState_MoveInFormation);
  const frontend::TFormation before = frontend::akt_formation;
  click(hex_px(14, 14), 0, ssRight);
  ASSERT_EQ(frontend::akt_formation.size(), before.size());
  // Packs an offset into one number so that a change in either part is noticed: (2, 0) gives 200
  // and (0, 2) gives 2.
  EXPECT_NE(frontend::akt_formation.back().dx * 100 + frontend::akt_formation.back().dy,
            before.back().dx * 100 + before.back().dy)
      << "turned";
  EXPECT_TRUE(take_messages().empty());
  // The places shown: entry 2 off the first by its offset, raised by the
  // height of its hex; off the map at height 0.
  const frontend::TFormationEntry second = frontend::akt_formation[1];
  at(hex_px(14, 14));
  // The array takes the row first, then the column. The pointer is on hex (14, 14), so the second
  // entry stands at 14 plus its offset; height 4 there must lift its mark by 12 pixels.
  world::hexes[14 + second.dy][14 + second.dx].vyska2 = 4;
  frontend::draw_formation(frontend::akt_formation);
  // form_x and form_y count from 1 while akt_formation counts from 0, so akt_formation[1] is shown
  // at index 2. A column step is 28 pixels to the right, a row step 18 down and 14 to the left.
  EXPECT_EQ(frontend::form_n, 2);
  EXPECT_EQ(frontend::form_x[1], frontend::MouseX);
  EXPECT_EQ(frontend::form_x[2], frontend::MouseX + 28 * second.dx - 14 * second.dy);
  EXPECT_EQ(frontend::form_y[2], frontend::MouseY + 18 * second.dy - 12);
  // Column 214 lies far outside the 30 wide map, so there is no hex to take a height from and the
  // 12 pixels must be missing.
  frontend::akt_formation[1].dx = 200;
  frontend::draw_formation(frontend::akt_formation);
  EXPECT_EQ(frontend::form_y[2], frontend::MouseY + 18 * second.dy) << "off the map";
  // The real offset has to be back before the click, since the order is made from this formation.
  frontend::akt_formation[1] = second;
  click(hex_px(14, 14));
  EXPECT_FALSE(take_messages().empty()) << "the move in formation";
  EXPECT_EQ(frontend::GetCursorState(), frontend::CursorState_MoveInFormation);
  frontend::destroy_formation(frontend::akt_formation);
}

TEST_F(Mouse, PickingTakesTheLowerUnit) {
  TKQHuman* upper = soldier(1, 10, 10);
  TKQHuman* lower = soldier(1, 10, 10);
  lower->draw_y = upper->draw_y + 6;
  const Px p = hex_px(10, 10);
  // The point lies 3 pixels below the upper soldier and 3 above the lower one. Being above counts
  // as level, so the lower one is nearer.
  EXPECT_EQ(frontend::FindUnit(p.x, p.y + 3), lower);
  lower->draw_y = upper->draw_y;
  EXPECT_EQ(frontend::FindUnit(p.x, p.y), upper) << "the first of equal ones";
  // Above a person's drawing point counts as level up to 31 pixels.
  EXPECT_EQ(frontend::count_dist_unit(0, -20, 0, 0), 0);
  // The result is a squared distance. At 40 pixels above, the point no longer counts as level, but
  // the height enters as 28 and not as 40.
  EXPECT_EQ(frontend::count_dist_unit(0, -40, 0, 0), 28 * 28);
  EXPECT_EQ(frontend::count_dist_unit(3, 4, 0, 0), 25);
  // The 10 pixels of height count as level, so only the sideways distance decides. Squared, 13
  // gives 169 and is still a hit, while 14 gives 196 and is not.
  EXPECT_EQ(frontend::FindUnit(p.x + 14, p.y - 10), nullptr) << "14 pixels beside a small unit";
  EXPECT_EQ(frontend::FindUnit(p.x + 13, p.y - 10), upper);
  // Below the pointer's hex: a building one row down, a crate (the hex
  // moves to it); nothing drawn at the point.
  world::TKQBuilding* b = w.building(kDepotType, 1);
  b->velikost = 0;
  zarn_testing::TestWorld::place(b, 20, 6);
  TKQUnit* crate = w.unit<TKQUnit>(0, 24, 15);
  crate->velikost = 0;
  struct Case {
    const char* what;
    std::int32_t hx, hy;
    TKQUnit* unit;
    std::int32_t to_hx, to_hy;
  };
  // Rows are slanted, so (20, 5) and (19, 5) are the two upper neighbours of (20, 6). For a
  // building the hex passed in stays as it was; for a crate it is changed to the crate's own hex.
  const Case cases[] = {
      {"the building's own hex", 20, 6, b, 20, 6},
      {"one row above a building", 20, 5, b, 20, 5},
      {"above and left of a building", 19, 5, b, 19, 5},
      {"one row above a crate", 24, 14, crate, 24, 15},
      {"above and left of a crate", 23, 14, crate, 24, 15},
      {"open ground", 4, 20, nullptr, 4, 20},
  };
  for (const Case& c : cases) {
    // FindUnitExtra writes to the hex it is given, so it gets copies. The pixel point at -3000
    // lies away from anything drawn, which leaves the hex alone to decide.
    std::int32_t hx = c.hx, hy = c.hy;
    EXPECT_EQ(frontend::FindUnitExtra(-3000, -3000, hx, hy), c.unit) << c.what;
    EXPECT_EQ(hx, c.to_hx) << c.what;
    EXPECT_EQ(hy, c.to_hy) << c.what;
  }
  // The rectangle runs from 0 to 10 on both axes. A coordinate of 5 is inside, one equal to the
  // bound 10 is not.
  EXPECT_TRUE(frontend::isinrect(5, 5, 10, 0, 0, 10));
  EXPECT_FALSE(frontend::isinrect(10, 5, 10, 0, 0, 10)) << "the edge is outside";
}

TEST_F(Mouse, CursorFollowsTheCommand) {
  TKQHuman* a = soldier(1, 8, 8);
  TKQHuman* friend_ = soldier(1, 12, 8);
  soldier(2, 16, 10);
  const Px ground = hex_px(14, 14), enemy = hex_px(16, 10), own = hex_px(12, 8);
  struct Case {
    const char* what;
    world::TCommands waiting;  // com_none: the normal state
    Px at;
    bool interface_hidden;
    std::int32_t set, colour;
  };
  // The set alone does not name the command: waiting attack, lapse and ground attack all use set 2
  // and differ by colour 3, 4 and 1.
  const Case cases[] = {
      {"move on open ground", world::com_none, ground, false, 53, 1},
      {"attack on an enemy", world::com_none, enemy, false, 52, 3},
      {"move to a ready friend", world::com_none, own, false, 73, 2},
      {"waiting move", world::com_move, ground, false, 3, 1},
      {"waiting attack on an enemy", world::com_attack, enemy, false, 2, 3},
      {"waiting heal, which a soldier cannot give", world::com_heal, own, false, 4, 1},
      {"waiting lapse", world::com_TimeShifting, ground, false, 2, 4},
      {"waiting ground attack", world::com_AttackGround, ground, false, 2, 1},
  };
  frontend::SelectUnit(a, 0, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frontend::akt_command = c.waiting;
    frontend::SetCursorState(c.waiting == world::com_none ? frontend::CursorState_Normal
                                                          : frontend::CursorState_WaitForTarget);
    // ProcessCursor takes no position. It works from the pointer that MouseChange stored, so the
    // pointer has to be moved first.
    at(c.at);
    frontend::ProcessCursor();
    EXPECT_EQ(frontend::cur_set, c.set);
    EXPECT_EQ(frontend::cur_color, c.colour);
  }
  (void)friend_;

  // A waypoint flag of a path of several on the hex.
  frontend::akt_command = world::com_none;
  frontend::SetCursorState(frontend::CursorState_Normal);
  world::vlajecky[1] = {14, 14};
  world::vlajecky[2] = {15, 15};
  world::nvlajecek = 3;
  world::mvlajecek = 2;
  at(ground);
  frontend::ProcessCursor();
  EXPECT_EQ(frontend::cur_set, 66) << "waypoint flag";
  // The last flag of the list, as the preview leaves it (entries 1..nvlajecek).
  world::vlajecky[1] = {15, 15};
  // The flag under the pointer is now at index 2, equal to nvlajecek. A search that stopped before
  // the last entry would miss it.
  world::vlajecky[2] = {14, 14};
  world::nvlajecek = world::mvlajecek = 2;
  frontend::ProcessCursor();
  EXPECT_EQ(frontend::cur_set, 66) << "the last waypoint flag";
  // reset does not touch these counts, so they are cleared here; otherwise the flags would also
  // change the cursor in the checks that follow.
  world::nvlajecek = world::mvlajecek = 0;

  // Without a commanded unit the arrow; over the interface the own portrait
  // centres; the hidden interface leaves the cursor alone.
  frontend::deselect_all();
  frontend::SetCursorState(frontend::CursorState_Normal);
  at(ground);
  frontend::ProcessCursor();
  EXPECT_EQ(frontend::cur_set, 1);
  frontend::SelectUnit(a, 0, false);
  frontend::MouseInInterface = true;
  frontend::LastFaceMouseOver = a->cislo;
  frontend::ProcessCursor();
  EXPECT_EQ(frontend::cur_set, 74);
  frontend::MouseInInterface = false;
  // 33 is not expected anywhere above, so finding it unchanged shows that ProcessCursor wrote
  // nothing. InterfaceHidden is set back by reset in the destructor.
  frontend::cur_set = 33;
  frontend::InterfaceHidden = true;
  frontend::ProcessCursor();
  EXPECT_EQ(frontend::cur_set, 33);
}

TEST_F(Mouse, ThreePartPreviewPlacesItsSidesByTheDirectionAndTheOverlayDrawsThem) {
  for (const auto& [type, kind] : {std::pair{5, 6}, {6, 9}}) {  // a laboratory and its side part
    world::tdefbuilding& d = world::defbuildings.buildings[std::size_t(type)];
    d.kind = kind;
    d.nation = 1;
    d.shape = {1, {{0, 0}}};
    d.upgraded_to = d.upgraded_from = -1;
  }
  TKQHuman* a = soldier(1, 4, 4);
  frontend::SelectUnit(a, 0, false);
  at(hex_px(14, 12));
  // The key is pressed for type 6, the side part, yet the preview has type 5 in the middle and
  // type 6 on both sides.
  frontend::game_key_down_Stavba(6, false, 0);
  ASSERT_TRUE(pictures::rumun_multi);
  EXPECT_EQ(pictures::rumun_druh, 5);
  EXPECT_EQ(pictures::rumun_druh1, 6);
  EXPECT_EQ(pictures::rumun_druh2, 6);

  // Side one two steps off in directions s + 1 and s + 2, facing s + 3;
  // side two at steps s + 3 and s + 4, facing s.
  struct Case {
    std::uint8_t s;
    std::int32_t hx1, hy1, smer1, hx2, hy2, smer2;
  } const cases[] = {{0, 16, 13, 3, 13, 13, 0}, {2, 13, 13, 5, 13, 10, 2}, {4, 13, 10, 1, 16, 13, 4}};
  const std::unique_ptr<pictures::TPicSet> plain = objdraw_testing::make_set('X', 6, 8, 6, 40);
  pictures::tpal pal = objdraw_testing::palette(0x1357);
  pictures::prepare_placepal(&pal);
  pictures::pg_bud = plain.get();
  pictures::pp_bud = &pal;
  drawing::anim_init();
  pictures::player layer = pictures::create_zlayer(800, 600, "preview");
  for (const Case& c : cases) {
    pictures::rumun_smer = c.s;
    // The pointer stays on (14, 12). Only rumun_smer has changed, and this pass works out both
    // side places again from it.
    frontend::ProcessCursor();
    EXPECT_EQ(pictures::rumun_hx1, c.hx1) << int(c.s);
    EXPECT_EQ(pictures::rumun_hy1, c.hy1) << int(c.s);
    EXPECT_EQ(pictures::rumun_smer1, c.smer1) << int(c.s);
    EXPECT_EQ(pictures::rumun_hx2, c.hx2) << int(c.s);
    EXPECT_EQ(pictures::rumun_hy2, c.hy2) << int(c.s);
    EXPECT_EQ(pictures::rumun_smer2, c.smer2) << int(c.s);
    // For directions 0..2 side two, the building, side one; for 3..5 the
    // other way round; each turned to its own direction.
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> got;
    // The overlay is read between anim_prepare and anim_undo. Items are kept only if they use this
    // test's picture set, and in store order, because that order is what is being checked.
    drawing::anim_prepare(layer);
    for (std::int32_t i = 0; i < drawing::overlay_store()->ItemCount(); ++i)
      if (const pictures::TRegBackItem& it = drawing::overlay_store()->Item(i); it.pic == plain.get())
        got.emplace_back(it.x, it.y, it.pid);
    drawing::anim_undo();
    const Px p1 = hex_px(c.hx1, c.hy1), p2 = hex_px(c.hx2, c.hy2), p = hex_px(14, 12);
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> want = {
        {p2.x, p2.y, c.smer2 + 1}, {p.x, p.y, c.s + 1}, {p1.x, p1.y, c.smer1 + 1}};
    // Picture numbers are the direction plus 1. For s = 4 the order becomes side one with picture
    // 2, the building with 5, side two with 5. For s = 2 and s = 4 this puts the rows in the order
    // 10, 12, 13.
    if (c.s > 2) std::swap(want[0], want[2]);
    EXPECT_EQ(got, want) << int(c.s);
  }
  pictures::kill_layer(layer);
  drawing::anim_close();
  // The picture set and the palette are locals of this test, so the global pointers must be
  // cleared before they go.
  pictures::pg_bud = nullptr;
  pictures::pp_bud = nullptr;
}

TEST_F(Mouse, DebugTextOfTheKeysAndButtonsFloatsFromThePointer) {
  const Px p = hex_px(10, 10);
  at(p);
  frontend::K_SHIFT = frontend::K_CTRL = frontend::LMB_UP = true;
  // The text has one letter for each of the three flags set above, in a fixed order. It gets the
  // delay 20, while Mouse_textik takes the delay from its caller.
  frontend::GenMouseText();
  EXPECT_EQ(drawing::textik, "scL");
  EXPECT_EQ(drawing::textik_x, p.x);
  EXPECT_EQ(drawing::textik_y, p.y);
  EXPECT_EQ(drawing::textik_del, 20);
  frontend::Mouse_textik("a", 5);
  EXPECT_EQ(drawing::textik_del, 5);
  drawing::textik.clear();
  drawing::textik_del = 0;
}

TEST_F(Mouse, BuildPreviewPlaceableOrBlocked) {
  TKQHuman* a = soldier(1, 4, 4);
  frontend::SelectUnit(a, 0, false);
  at(hex_px(14, 12));
  // Pressing the build key already computes the preview for the present pointer, before any cursor
  // pass. In rumun_zobr 1 means placeable, 2 blocked and 0 no preview.
  frontend::game_key_down_Stavba(kDepotType, true, 0);
  EXPECT_EQ(frontend::GetCursorState(), frontend::CursorState_WaitForTarget);
  EXPECT_EQ(frontend::akt_command, world::com_build);
  EXPECT_EQ(pictures::rumun_smer, 2) << "a building with entrances faces 2";
  EXPECT_EQ(pictures::rumun_zobr, 1) << "free ground";
  EXPECT_EQ(pictures::rumun_hx, 14);
  EXPECT_EQ(pictures::rumun_hy, 12);

  // The preview follows the pointer in the cursor pass.
  world::hexes[12][16].typ = 0;  // the border ring
  at(hex_px(16, 12));
  frontend::ProcessCursor();
  EXPECT_EQ(frontend::cur_set, 7);
  EXPECT_EQ(frontend::cur_color, 0);
  EXPECT_EQ(pictures::rumun_zobr, 2) << "on the border";
  at(hex_px(14, 12));
  frontend::ProcessCursor();
  EXPECT_EQ(pictures::rumun_zobr, 1);

  // A new depot keeps 26 hexes from the side's nearest depot.
  world::TKQBuilding* depot = w.building(kDepotType, 1);
  zarn_testing::TestWorld::place(depot, 2, 12);
  world::tbase base;
  base.side = 1;
  base.depot = depot;
  world::bases[1] = &base;
  world::nbases = 1;
  for (const std::int32_t distance : {25, 26}) {
    std::int32_t hx = -1;
    // Looks along row 12 for a hex at exactly this distance from (2, 12). The search runs past the
    // map width of 30 and leaves it to valid_hex to say which columns exist.
    for (std::int32_t x = 0; x < 60 && hx < 0; ++x)
      if (world::valid_hex(x, 12) && world::vzdalenost(2, 12, x, 12) == distance) hx = x;
    ASSERT_GE(hx, 0) << distance;
    at(hex_px(hx, 12));
    frontend::ProcessCursor();
    EXPECT_EQ(pictures::rumun_zobr, distance == 25 ? 2 : 1) << distance << " hexes from a depot";
  }
  // base is a local, so the pointer must not outlive it. The click below needs this too: (14, 12)
  // is well within 26 hexes of the depot at (2, 12) and would be blocked.
  world::bases[1] = nullptr;
  world::nbases = 0;

  // A click places it and ends build mode.
  click(hex_px(14, 12));
  const std::vector<std::string> m = take_messages();
  ASSERT_EQ(m.size(), 1u);
  // The character at index 7 of a message is the command letter.
  EXPECT_EQ(m[0].substr(7, 1), "B") << m[0];
  EXPECT_EQ(frontend::GetCursorState(), frontend::CursorState_Normal);
  EXPECT_EQ(pictures::rumun_zobr, 0);
}

TEST_F(Mouse, CursorPictureUploadsChangesOnly) {
  // Animated pictures 2, 2, 3, 4, 5, 6 at 160 ms each.
  std::vector<std::int32_t> seq;
  // Samples at 0, 160, 320, 480, 640 and 800 ms. The first two both give picture 2, so the step to
  // 3 comes only at 320. Without animation the answer is 1 whatever the time.
  for (std::uint64_t t = 0; t < 6 * 160; t += 160) seq.push_back(frontend::mouse_draw_get_cur_type(t, true));
  EXPECT_EQ(seq, (std::vector<std::int32_t>{2, 2, 3, 4, 5, 6}));
  EXPECT_EQ(frontend::mouse_draw_get_cur_type(1000, false), 1);

  frontend::mouse_init();
  // A triple that differs from (1, 0, 1) in all three parts makes sure the first call below
  // uploads.
  frontend::LastSet = frontend::LastCol = frontend::LastType = -1;
  const std::int32_t before = frontend::MouseUploads;
  frontend::SetMouseCursor(1, 0, 1);
  frontend::SetMouseCursor(1, 0, 1);
  EXPECT_EQ(frontend::MouseUploads, before + 1) << "the same triple uploads once";
  // The last triple is now (1, 0, 1), so the empty cursor counts as a change and uploads once
  // more.
  frontend::SetMouseCursor(-1, -1, -1);
  EXPECT_EQ(frontend::MouseUploads, before + 2);
  // Four bytes make a pixel, and the fourth is its opacity.
  for (std::size_t i = 3; i < frontend::MouseSource.size(); i += 4)
    ASSERT_EQ(frontend::MouseSource[i], 0) << "an empty cursor is transparent";

  // Pixel 0 is transparent, one step of red, green or blue opaque; rows flip.
  pictures::player l = frontend::mouse_layer;
  pictures::clear_layer(l, 0);
  // Pixels are 16 bits with red from bit 11, green from bit 5 and blue from bit 0. Each of these
  // values is the smallest step of its colour, so even the darkest shade must come out opaque.
  l->line(l->y)[l->x + 0] = 1 << 11;  // red
  l->line(l->y)[l->x + 1] = 1 << 5;   // green
  l->line(l->y)[l->x + 2] = 1;        // blue
  frontend::UpdateMouseTexture(*l, true);
  // The first row of the layer ends up as the last row of the texture, which starts after size - 1
  // rows of size * 4 bytes. Pixel 3 was left at 0 and must stay transparent.
  const std::size_t last_row = std::size_t(frontend::kCursorSize - 1) * frontend::kCursorSize * 4;
  for (std::size_t x = 0; x < 4; ++x)
    EXPECT_EQ(frontend::MouseSource[last_row + x * 4 + 3], x < 3 ? 255 : 0) << x;
  // Without the flip the red pixel would be here, and this byte would be 255.
  EXPECT_EQ(frontend::MouseSource[3], 0);
  frontend::mouse_close();
}

}  // namespace
