// The map view functions of the interface scripts: the element slots they
// bind (an unknown number empties a slot, a bad map view is reported and
// changes nothing), the conversions between map view, map, hex and minimap
// points with their round trips, moving the view, the selection history
// buttons, Escape over a building placement, and fonts by handle.
#include "frontend/smapview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/tests/interface_host.h"

#include <string>
#include <vector>

#include "drawing/u_minimap.h"
#include "foundation/pglobal.h"
#include "foundation/sfilehandler.h"
#include "frontend/gamepanels.h"
#include "frontend/gamescreen.h"
#include "frontend/mainwnd.h"
#include "frontend/u_infopanel.h"
#include "frontend/u_mouse.h"
#include "frontend/u_sel.h"
#include "frontend/wndmsg.h"
#include "pictures/u_drawdat.h"
#include "frontend/kqlua_hooks.h"
#include "render/font_system.h"
#include "render/font_writer.h"
#include "render/panx.h"
#include "render/panx_label.h"
#include "render/panx_unitlist.h"
#include "script/velmvariables.h"
#include "simulation/ugame.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

namespace frontend {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both fixtures clear this list in SetUp, so the closing check of a test sees that test's messages
// alone. MapView hands it to start_interface_host, MapViewFonts pushes Lua errors into it itself.
std::vector<std::string> g_reports;

// Runs each test on a started interface host and puts back the world and render globals it
// touches. Eval is public because MapViewFonts, which does not derive from this class, calls it
// too.
class MapView : public ::testing::Test {
 public:
  // The value of a Lua expression as text.
  static std::string Eval(const std::string& expression) {
    // The value travels through the Lua global r. If the expression raises an error the assignment
    // does not happen, and r keeps what an earlier call left there.
    LUAScript->ToLua("r = tostring(" + expression + ")");
    lua_State* L = LUAScript->State();
    lua_getglobal(L, "r");
    const char* p = lua_tostring(L, -1);
    // The text belongs to Lua, so it is copied before the pop takes the value off the stack.
    std::string out = p ? p : "nil";
    lua_pop(L, 1);
    return out;
  }

 protected:
  void SetUp() override {
    g_reports.clear();
    zarn_testing::start_interface_host(g_reports);
    saved_view_ = world::mvr;
  }
  void TearDown() override {
    world::mvr = saved_view_;
    // 0 and -1 mean that no centring is pending. Left otherwise, they would make the next test's
    // KQ_SETMVRXY have no effect.
    world::center_on_unit = 0;
    world::center_on_x = world::center_on_y = -1;
    // Cleared so that an element bound by a test does not stay the map view after the host has
    // stopped.
    render::PANX_GameWindow = nullptr;
    zarn_testing::stop_interface_host();
  }
  // The call sits inside a function that is run at once, so it is evaluated a single time and both
  // fields come from the same table. The result has the form that xy() builds.
  static std::string XY(const std::string& call) {
    return Eval("(function(t) return t.X .. ',' .. t.Y end)(" + call + ")");
  }
  // FOUND is a boolean, which Lua cannot concatenate, hence its own tostring.
  static std::string Hex(const std::string& call) {
    return Eval("(function(t) return tostring(t.FOUND) .. ' ' .. t.X .. ',' .. t.Y end)(" + call + ")");
  }
  static std::string xy(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }
  static render::TPANX_Element* Make(std::int32_t type = render::TYPE_ELEMENT) {
    return render::PANX_Registry.CreateElement(type, 0);
  }
  static std::string Id(const render::TPANX_Element* e) { return std::to_string(e->FID); }

  // A copy of the global view, taken in SetUp once the host runs and written back in TearDown,
  // since the tests overwrite its position and size.
  world::tmapviewrect saved_view_;
};

TEST_F(MapView, BindingsTakeRegisteredElementsAndAnUnknownNumberEmptiesTheSlot) {
  render::TPANX_Element* face = Make();
  // CreateElement returns the base type. The cast is needed to reach FColourFlows, and the ASSERT
  // below stops the test if the element is no label.
  auto* say = dynamic_cast<render::TPANX_Label*>(Make(render::TYPE_LABEL));
  render::TPANX_Element* a = Make();
  render::TPANX_Element* b = Make();
  render::TPANX_Element* paused = Make(render::TYPE_LABEL);
  ASSERT_NE(say, nullptr);
  LUAScript->ToLua("KQ_XICHT_SET(" + Id(face) + "," + Id(say) + ") KQ_FILM_SET(" + Id(a) + "," + Id(b) +
                   ") KQ_SETPAUSELABEL(" + Id(paused) + ")");
  EXPECT_EQ(SlotElement(PANX_Dialog_Xicht), face);
  EXPECT_EQ(SlotElement(PANX_Dialog_Xicht_Say), say);
  EXPECT_TRUE(say->FColourFlows);
  EXPECT_EQ(SlotElement(PANX_Films[0]), a);
  EXPECT_EQ(SlotElement(PANX_Films[1]), b);
  EXPECT_EQ(SlotElement(PANX_PausedLabel), paused);
  // Unknown numbers, or a text label that is no label: the slots empty, no report.
  LUAScript->ToLua("KQ_XICHT_SET(99999, " + Id(face) + ") KQ_FILM_SET(" + Id(a) + ", -4) KQ_SETPAUSELABEL(88888)");
  EXPECT_EQ(SlotElement(PANX_Dialog_Xicht), nullptr);
  // face was made as a plain TYPE_ELEMENT and the slot holds it all the same: the element's type
  // does not empty this slot.
  EXPECT_EQ(SlotElement(PANX_Dialog_Xicht_Say), face);
  EXPECT_EQ(SlotElement(PANX_Films[0]), a);
  // The two arguments are judged separately: the valid first one keeps its slot filled while -4
  // empties the second.
  EXPECT_EQ(SlotElement(PANX_Films[1]), nullptr);
  EXPECT_EQ(SlotElement(PANX_PausedLabel), nullptr);
  EXPECT_THAT(g_reports, IsEmpty());
  // A freed element reads as none.
  LUAScript->ToLua("KQ_SETPAUSELABEL(" + Id(paused) + ")");
  // The call with 88888 had emptied the slot, so the label was bound again just before. Freeing it
  // must make SlotElement give null, not a stale pointer.
  render::PANX_FreeElement(paused);
  EXPECT_EQ(SlotElement(PANX_PausedLabel), nullptr);

  // A map view that is no element is reported and the old one stays.
  LUAScript->ToLua("KQ_GAMEWINDOW_SET(" + Id(a) + ")");
  EXPECT_EQ(render::PANX_GameWindow, a);
  LUAScript->ToLua("KQ_GAMEWINDOW_SET(77777)");
  EXPECT_EQ(render::PANX_GameWindow, a);
  // The list was still empty a few steps earlier, so this single entry also shows that the good
  // binding to a raised no report.
  EXPECT_THAT(g_reports, ElementsAre("GameScreen_Set: Unable to find Element with ID <77777>"));
}

TEST_F(MapView, HexesMapPixelsAndMinimapPixelsConvertBothWays) {
  zarn_testing::TestWorld w({.width = 60, .height = 40, .seed = 2, .movement = false, .running = true});
  // The view starts away from 0,0 so that a conversion which leaves out the view's origin is off
  // by 140 and 90 and fails.
  world::mvr.x = 140;
  world::mvr.y = 90;
  const struct {
    std::int32_t hx, hy;
  } hexes[] = {{5, 5}, {20, 12}, {30, 31}, {44, 30}};
  for (const auto& h : hexes) {
    ASSERT_TRUE(world::valid_hex(h.hx, h.hy)) << h.hx << "," << h.hy;
    std::int32_t px = 0, py = 0;
    world::hex_coordinates(h.hx, h.hy, px, py);
    // The result is the point on the map, the same as hex_coordinates gives. The view's origin is
    // not subtracted, although it is 140,90 here.
    EXPECT_EQ(XY("KQ_HEXTOSCREEN(" + xy(h.hx, h.hy) + ")"), xy(px, py));
    // The hex's centre, as a point of the map view element.
    EXPECT_EQ(Hex("KQ_FINDHEX(" + xy(px - world::mvr.x, py - world::mvr.y) + ")"), "true " + xy(h.hx, h.hy));
  }
  // Off the map: no hex, and the point find_hex leaves.
  EXPECT_EQ(Hex("KQ_FINDHEX(-5000, -5000)"), "false " + xy(0, world::map->hmaxy + 1));
  // One bad coordinate is enough: column -1 with the ordinary row 3 gives -1 for both parts.
  EXPECT_EQ(XY("KQ_HEXTOSCREEN(-1, 3)"), "-1,-1");

  // Minimap pixels go to the map and back to themselves.
  drawing::init_minimap32();
  drawing::reset_minimap32();
  ASSERT_TRUE(drawing::draw_minimap32(false));
  const drawing::u_minimap::TMiniRect& a = drawing::u_minimap::actrect32;
  // Nine points: left, middle and right, each at the top, a third of the way down and the bottom.
  // The edges are included because a rounding error of one pixel in either direction would show
  // there.
  for (std::int32_t mx : {a.Left, (a.Left + a.Right) / 2, a.Right})
    for (std::int32_t my : {a.Top, (a.Top + a.Bottom) / 3, a.Bottom})
      EXPECT_EQ(XY("(function(t) return KQ_MAPTOMINIMAPXY(t.X, t.Y) end)(KQ_MINIMAPTOMAPXY(" + xy(mx, my) + "))"),
                xy(mx, my));
  drawing::close_minimap32();
  EXPECT_THAT(g_reports, IsEmpty());
}

TEST_F(MapView, TheViewMovesNormalisedUnlessACentringIsPending) {
  zarn_testing::TestWorld w({.width = 60, .height = 40, .seed = 2, .movement = false, .running = true});
  // The view is 400 by 300, so its corner can go no further than Right - 400 and Bottom - 300,
  // which is what the third case expects.
  world::mvr.dx = world::mvr.idx = 400;
  world::mvr.dy = world::mvr.idy = 300;
  const world::TRect& s = world::map->scrollable_rect;
  const struct {
    std::int32_t x, y;
    std::int32_t unit, cx, cy;  // the pending centring
    std::string expected;
  } cases[] = {
      {s.Left + 101, s.Top + 57, 0, -1, -1, xy(s.Left + 100, s.Top + 56)},  // even
      {-9000, -9000, 0, -1, -1, xy(s.Left, s.Top)},                          // clamped
      {90000, 90000, 0, -1, -1, xy(s.Right - 400, s.Bottom - 300)},
      {s.Left + 200, s.Top + 200, 3, -1, -1, xy(s.Left + 10, s.Top + 10)},  // on a unit
      {s.Left + 200, s.Top + 200, 0, 4, -1, xy(s.Left + 10, s.Top + 10)},   // on a hex
      {s.Left + 200, s.Top + 200, 0, -1, 4, xy(s.Left + 10, s.Top + 10)},
  };
  // An offset of 101,57 from the scrollable corner comes out as 100,56, so odd steps go down to
  // even ones. The last three cases each set one pending value, and any one of them alone keeps
  // the view where it was.
  for (const auto& c : cases) {
    // Each case starts 10,10 inside the corner. No expected result of a real move equals that
    // point, so an ignored move can be told from a clamped one.
    world::mvr.x = s.Left + 10;
    world::mvr.y = s.Top + 10;
    // Unit 3 is never created by this test: the number being other than 0 is enough to hold the
    // view.
    world::center_on_unit = c.unit;
    world::center_on_x = c.cx;
    world::center_on_y = c.cy;
    LUAScript->ToLua("KQ_SETMVRXY(" + xy(c.x, c.y) + ")");
    EXPECT_EQ(XY("KQ_GETMVRXY()"), c.expected) << c.x << "," << c.y << " unit " << c.unit;
  }
  EXPECT_THAT(g_reports, IsEmpty());
}

TEST_F(MapView, TheHistoryButtonsStepTheSelectionBackAndOnAndTheSwapButtonAddsWithShift) {
  zarn_testing::TestWorld w({.width = 30, .height = 20, .seed = 3, .movement = false, .running = true});
  // The same number is given to w.human for both units below. It goes back to 0 at the end because
  // it is a global.
  world::ktery_hrac = 1;
  USelInit();
  mouse_prepare();
  // The history indexes are globals too. Starting both at 0 makes a the first recorded selection
  // and b the second.
  SelBufActIndex = SelBufTopIndex = 0;
  world::TKQHuman* a = w.human(1, 4, 4);
  world::TKQHuman* b = w.human(1, 6, 4);
  SelectUnit(a, 0, false);
  // SelectUnit alone is not relied on to record a step; each selection is followed by this call,
  // and the undo below steps from b's entry to a's.
  AddNewSelection();
  SelectUnit(b, 0, false);
  AddNewSelection();
  LUAScript->ToLua("KQ_SEL_UNDOREDO(true)");
  EXPECT_EQ(world::ActiveUnit, a);
  // The flags of both units are checked as well as ActiveUnit, because a step has to restore the
  // whole selection and drop the unit that was not in it.
  EXPECT_EQ(a->selected != 0, true);
  EXPECT_EQ(b->selected, 0);
  LUAScript->ToLua("KQ_SEL_UNDOREDO(false)");
  EXPECT_EQ(world::ActiveUnit, b);
  EXPECT_EQ(a->selected, 0);
  // The info panel's swap button selects its unit with the keyboard's Shift.
  PANXSwapID = a->cislo;
  SetKeyboardShiftState(ssShift);
  LUAScript->ToLua("KQ_INFO_SWAPUNIT()");
  // The Shift state is global and would turn later selections into additions.
  SetKeyboardShiftState(0);
  EXPECT_NE(a->selected, 0);
  EXPECT_NE(b->selected, 0);
  PANXSwapID = 0;
  USelDone();
  mouse_destroy_all_structures();
  // These globals point at units of w, which ends with this function, so they are emptied before
  // it goes.
  world::ActiveUnit = world::SelectedUnit = world::oldActiveUnit = nullptr;
  SelectedCount = 0;
  SelBufActIndex = SelBufTopIndex = 0;
  script::SELECTMSG = false;
  world::ktery_hrac = 0;
  EXPECT_THAT(g_reports, IsEmpty());
}

TEST_F(MapView, SwitchesOfTheKeyboardScreenSizeAndEscapeOverABuildingPlacement) {
  const bool saved_ignore = IgnoreKeyboard;
  LUAScript->ToLua("KQ_SET_KQ_IGNORE_KEYBOARD(true)");
  EXPECT_TRUE(IgnoreKeyboard);
  LUAScript->ToLua("KQ_SET_KQ_IGNORE_KEYBOARD(false)");
  EXPECT_FALSE(IgnoreKeyboard);
  IgnoreKeyboard = saved_ignore;

  // KQ_DEBUG_RES writes the global screen size, so the old values are kept to be put back after
  // the checks.
  const std::int32_t w = foundation::ScrWidth, h = foundation::ScrHeight;
  LUAScript->ToLua("KQ_DEBUG_RES(1024, 768)");
  EXPECT_EQ(foundation::ScrWidth, 1024);
  EXPECT_EQ(foundation::ScrHeight, 768);
  EXPECT_EQ(g_rcViewport.Right, 1024);
  foundation::ScrWidth = w;
  foundation::ScrHeight = h;

  // Escape while a building is placed closes nothing and says it was taken.
  EXPECT_EQ(Eval("KQ_FORM_CLOSE_TOP()"), "false");
  pictures::rumun_zobr = 1;
  EXPECT_EQ(Eval("KQ_FORM_CLOSE_TOP()"), "true");
  pictures::rumun_zobr = 0;
  EXPECT_THAT(g_reports, IsEmpty());
}

// The face boxes of a small scene: second bars of work and fuel, flashes by
// their order, grey faces while a command waits, clicks and double clicks.
TEST_F(MapView, FaceBoxesShowBarsFlashesAndGreyAndTakeClicks) {
  zarn_testing::TestWorld w({.width = 30, .height = 20, .seed = 3, .movement = false, .running = true});
  world::ktery_hrac = 1;
  USelInit();
  mouse_prepare();
  world::TKQHuman* a = w.human(1, 4, 4);
  world::TKQHuman* b = w.human(1, 8, 4);
  a->FlashState[2] = a->FlashState[3] = 800;  // healed and more: the first set flag wins
  // Slot 1 comes before slot 4 and gives the red expected below, just as slot 2 beats slot 3 for
  // a.
  b->FlashState[1] = b->FlashState[4] = 800;
  world::TKQVehicle* solar = w.vehicle(1, 12, 4);
  solar->motor = world::motor_solarni;
  // 50 of 200 gives the 0.25 expected in the table of bars. The next vehicle has 100 of 100 and so
  // a full bar, and the one after it has a motor that shows none.
  solar->fuel = 50;
  solar->maxfuel = 200;
  world::TKQVehicle* fuel = w.vehicle(1, 14, 4);
  fuel->motor = world::motor_spalovaci;
  fuel->fuel = fuel->maxfuel = 100;
  world::TKQVehicle* other = w.vehicle(1, 16, 4);
  other->motor = world::motor_veverovy;
  world::TKQBuilding* working = w.building(1, 1);
  working->activity = 22;
  // Phase 3 of 4 gives the building's bar its 0.75. The idle building has another activity and
  // gets no bar.
  working->faze = 3;
  working->nfazi = 4;
  world::TKQBuilding* idle = w.building(1, 1);
  idle->activity = 5;
  ClearFaceBoxes();
  for (world::TKQUnit* u : std::initializer_list<world::TKQUnit*>{a, b, solar, fuel, other, working, idle}) {
    // Boxes are numbered from 1: humans, vehicles, then everything else, here the buildings. The
    // FaceBoxes array starts at 0, hence the box - 1 below.
    const std::int32_t box = world::as_human(u) ? 1 : world::as_vehicle(u) ? 2 : 3;
    // The index is taken before the face is pushed, so it is the position the new face is about to
    // get. Swapping these two steps would make every index one too high.
    FaceBoxes[std::size_t(box - 1)].FaceIndexes.push_back(std::int32_t(MyFaces.size()));
    MyFaces.push_back({u->cislo, box, std::make_unique<TDXFace>()});
  }
  // The lists are filled by hand here, so the count kept beside each of them has to be brought in
  // line by hand as well.
  for (TFaceBox& box : FaceBoxes) box.FaceCount = std::int32_t(box.FaceIndexes.size());
  world::jednotky_zmeneny = false;
  RefreshFaces(800);

  // box counts from 1 and pos from 0. Each call fills a fresh record, so nothing carries over from
  // the unit looked at before.
  const auto look = [](std::int32_t box, std::int32_t pos) {
    render::TPANX_UL_UpdateUnitData r;
    UnitListUpdateUnit(box, pos, r);
    return r;
  };
  // Channels are given as 0 to 255 and stored as 0 to 1, while alpha is passed on unchanged: 128
  // becomes about 0.502.
  const auto rgb = [](std::int32_t r, std::int32_t g, std::int32_t b, float alpha) {
    return render::TPANX_Colour{r / 255.0f, g / 255.0f, b / 255.0f, alpha};
  };
  EXPECT_TRUE(look(1, 0).DoFlash);
  EXPECT_EQ(look(1, 0).FlashColor, rgb(119, 255, 61, 0.5f));
  EXPECT_EQ(look(1, 1).FlashColor, rgb(255, 0, 0, 0.5f));
  EXPECT_FALSE(look(1, 0).SecondBar);
  const struct {
    std::int32_t box, pos;
    bool bar;
    float value;
    render::TPANX_Colour colour;
  } bars[] = {
      {2, 0, true, 0.25f, rgb(0, 176, 239, 1)},  {2, 1, true, 1.0f, rgb(250, 170, 50, 1)},
      {2, 2, false, 0, {}},                      {3, 0, true, 0.75f, rgb(250, 170, 50, 1)},
      {3, 1, false, 0, {}},
  };
  // The rows follow the order in which the units were added: 2/0 is solar, 2/1 fuel, 2/2 other,
  // 3/0 working and 3/1 idle.
  for (const auto& c : bars) {
    const render::TPANX_UL_UpdateUnitData r = look(c.box, c.pos);
    EXPECT_EQ(r.SecondBar, c.bar) << c.box << "/" << c.pos;
    EXPECT_FALSE(r.DoFlash) << c.box << "/" << c.pos;
    // Without a bar its value and colour mean nothing, so the zeros in those rows are not
    // compared.
    if (!c.bar) continue;
    EXPECT_FLOAT_EQ(r.SecondBarValue, c.value) << c.box << "/" << c.pos;
    EXPECT_EQ(r.SecondBarCol, c.colour) << c.box << "/" << c.pos;
  }
  // A command waits for a target that no unit can take: every face is grey.
  SetCursorState(CursorState_WaitForTarget);
  // Cursor state and command are set together and must both be reset, after which the face is back
  // to plain white.
  akt_command = world::com_heal;
  EXPECT_EQ(look(1, 0).TextureCol, rgb(128, 128, 128, 1));
  EXPECT_EQ(look(3, 1).TextureCol, rgb(128, 128, 128, 1));
  SetCursorState(CursorState_Normal);
  akt_command = world::com_none;
  EXPECT_EQ(look(1, 0).TextureCol, (render::TPANX_Colour{1, 1, 1, 1}));

  // A click on a face selects its unit, a double click its kind.
  render::TPANX_Element* list = Make(render::TYPE_UNITLIST);
  // The setup counts from 0 while clicks name the box from 1: this element serves box 1, as the
  // double click below shows.
  UnitListSetup(0, list->FID);
  ASSERT_EQ(FaceListElement(0), list);
  UnitListClick(1, 1, 0);
  EXPECT_EQ(world::ActiveUnit, b);
  EXPECT_EQ(a->selected, 0);
  // The click call carries no sign of a double click; it is read from the list element. The same
  // arguments that selected b alone now select both humans.
  list->FLastClickDouble = true;
  UnitListClick(1, 1, 0);
  EXPECT_NE(a->selected, 0);
  EXPECT_NE(b->selected, 0);

  ClearFaceBoxes();
  USelDone();
  mouse_destroy_all_structures();
  world::ActiveUnit = world::SelectedUnit = world::oldActiveUnit = nullptr;
  SelectedCount = 0;
  SelBufActIndex = SelBufTopIndex = 0;
  script::SELECTMSG = false;
  world::ktery_hrac = 0;
  EXPECT_THAT(g_reports, IsEmpty());
}

// A font of the manager, served from memory.
std::vector<std::uint8_t> g_font;
// Answers to one exact path with backslashes. The script asks for '/fonts/small', so the slashes
// must have been turned before the loader is reached; for other paths null means there is no such
// file.
foundation::TKQStream font_loader(std::string_view path, bool) {
  if (path != "\\fonts\\small") return nullptr;
  return std::make_unique<foundation::TKQMemoryStream>(g_font);
}

// The game's functions on a bare host (no desktop, whose fonts the test
// must not touch).
class MapViewFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_host_ = LUAScript;
    saved_register_ = LUA_CustomRegister;
    saved_loader_ = foundation::CustomFileLoader;
    // MapView::Eval and the tests run their code through this global, so it has to point at the
    // fixture's own host. The register hook is set before Open as well.
    LUAScript = &lua_;
    LUA_CustomRegister = &KQLUA_Register;
    lua_.Open();
    // A failing Lua call ends up in the reports, so the closing IsEmpty check catches it.
    lua_.ErrorCallback = [](const std::string& e) { g_reports.push_back("Lua: " + e); };
    g_reports.clear();
    render::KQFFileData f;
    f.MaxW = f.MaxH = 4;
    // One glyph, 3 wide and 4 high, needs 3 * 4 = 12 bytes and fits the 4 by 4 maximum set above.
    f.Records.push_back({'A', 3, 4, 'A', std::vector<std::uint8_t>(12, 9)});
    g_font = render::WriteKQFont(f);
    foundation::CustomFileLoader = &font_loader;
  }
  void TearDown() override {
    foundation::CustomFileLoader = saved_loader_;
    // Closed while LUAScript still points at it; the saved host comes back afterwards.
    lua_.Close();
    LUAScript = saved_host_;
    LUA_CustomRegister = saved_register_;
  }
  static std::string Eval(const std::string& expression) { return MapView::Eval(expression); }

  TLUA lua_;
  TLUA* saved_host_ = nullptr;
  void (*saved_register_)() = nullptr;
  foundation::TFileLoaderProc saved_loader_ = nullptr;
};

TEST_F(MapViewFonts, FontsAreHandedOutByHandleAndOnlyTheirsTakeAShaderRange) {
  const std::string handle = Eval("KQ_GETFONT('/fonts/small', 1)");
  render::TOGL_Font_Base* font = render::FontManager().FindFont("\\fonts\\small", 1);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(handle, FontHandle(font));
  EXPECT_EQ(FontOfHandle(handle), font);
  // Asking again for the same path and number gives the same handle, so a script may call this
  // repeatedly.
  EXPECT_EQ(Eval("KQ_GETFONT('/fonts/small', 1)"), handle);
  // A font that cannot be loaded gives "0" and no report. The loop below passes that same text
  // back as a handle.
  EXPECT_EQ(Eval("KQ_GETFONT('/fonts/missing', 1)"), "0");
  LUAScript->ToLua("KQ_SETFONT_SHADER_RANGE('" + handle + "', 0.25, 0.75)");
  EXPECT_FLOAT_EQ(float(font->MinRange()), 0.25f);
  EXPECT_FLOAT_EQ(float(font->MaxRange()), 0.75f);
  // The handle with an x added shows that the whole text has to match: a valid number at its start
  // is not enough. A refused handle leaves the range at 0.25 and raises no report.
  for (const std::string& other : {std::string("0"), std::string("12345"), handle + "x", std::string()}) {
    LUAScript->ToLua("KQ_SETFONT_SHADER_RANGE('" + other + "', 0.5, 0.5)");
    EXPECT_FLOAT_EQ(float(font->MinRange()), 0.25f) << other;
  }
  EXPECT_THAT(g_reports, IsEmpty());
}

}  // namespace
}  // namespace frontend
