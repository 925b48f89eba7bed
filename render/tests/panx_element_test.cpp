// The element tree, pointer and key dispatch, hints and lifecycle, driven
// through the desktop with a recording Lua host and a fake clock.
#include "render/tests/panx_fixture.h"

#include <gmock/gmock.h>

namespace render {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Errors;
using testing::PanxTest;

class Tree : public PanxTest {};

// The point 60,60 lies in both elements. Children are tried from the last to the first, and
// SendToBack changes that order, so the second press reaches `a`. MouseDownEle follows the latest
// press even though no release came between.
TEST_F(Tree, LaterSiblingTakesThePressUntilSentToBack) {
  TPANX_Element* a = Make(0, 10, 10, 100, 100);
  TPANX_Element* b = Make(0, 50, 50, 100, 100);
  a->FCallback_MOUSEDOWN = "down(%id)";
  b->FCallback_MOUSEDOWN = "down(%id)";
  EXPECT_TRUE(desk_->MouseDown(0, 60, 60));
  b->SendToBack();
  EXPECT_TRUE(desk_->MouseDown(0, 60, 60));
  EXPECT_THAT(lua_->Texts, ElementsAre("down(" + std::to_string(b->FID) + ")", "down(" + std::to_string(a->FID) + ")"));
  EXPECT_EQ(MouseDownEle, a);
}

// At 10,10 the press falls through the glass to the sibling under it. At 80,80 no sibling is left,
// so the parent takes it. The glass's own text runs in neither case.
TEST_F(Tree, TransparentElementPassesThePressToTheSiblingBelowThenTheParent) {
  TPANX_Element* parent = Make(0, 0, 0, 200, 200);
  TPANX_Element* below = Make(parent->FID, 0, 0, 50, 50);
  TPANX_Element* glass = Make(parent->FID, 0, 0, 100, 100);
  glass->FNoMouseEventOnlyThis = true;
  below->FCallback_MOUSEDOWN = "below";
  parent->FCallback_MOUSEDOWN = "parent";
  glass->FCallback_MOUSEDOWN = "glass";
  desk_->MouseDown(0, 10, 10);
  desk_->MouseDown(0, 80, 80);
  EXPECT_THAT(lua_->Texts, ElementsAre("below", "parent"));
}

// The press goes on to the desktop, but the key is swallowed: the disabled element still holds the
// focus, so not even the FROMPANX_KEYDOWN text of an unfocused key appears.
TEST_F(Tree, DisabledElementTakesNoPressWheelOrKey) {
  TPANX_Element* e = Make(0, 0, 0, 100, 100);
  e->FCallback_MOUSEDOWN = "down";
  e->FCallback_MOUSEWHEEL = "wheel";
  e->FCallback_KEYDOWN = "key";
  desk_->FCallback_MOUSEDOWN = "desk";
  e->SetDisabled(true);
  e->SetKeyboardFocus();
  desk_->MouseDown(0, 5, 5);
  desk_->MouseWheel(5, 5, 120);
  desk_->KeyDown(65);
  EXPECT_THAT(lua_->Texts, ElementsAre("desk"));
}

// MOUSEUP goes to the element under the pointer with coordinates relative to it, 110 - 100 = 10.
// MOUSEUPANY goes to the element that was pressed, wherever the release happens. A click needs
// both to be the same element.
TEST_F(Tree, PressOnOneReleaseOnAnotherGivesNoClick) {
  TPANX_Element* a = Make(0, 0, 0, 50, 50);
  TPANX_Element* b = Make(0, 100, 0, 50, 50);
  a->FCallback_MOUSEUP = "a up";
  a->FCallback_MOUSECLICK = "a click";
  a->FCallback_MOUSEUPANY = "a any %x,%y";
  b->FCallback_MOUSEUP = "b up %x";
  b->FCallback_MOUSECLICK = "b click";
  desk_->MouseDown(0, 10, 10);
  // The flag is kept per mouse button and must be cleared on the pressed element even when the
  // release lands on another.
  EXPECT_TRUE(a->FMouseDown[0]);
  desk_->MouseUp(0, 110, 10);
  EXPECT_THAT(lua_->Texts, ElementsAre("b up 10", "a any 110,10"));
  EXPECT_FALSE(a->FMouseDown[0]);
  EXPECT_EQ(MouseDownEle, nullptr);
}

struct ClickCase {
  const char* name;
  // Only the second click uses this x; the first and third are at 10.
  std::int32_t second_x;
  // Time from the first release to the second press. The third click always follows 50 ms after
  // the second.
  std::uint32_t gap_ms;
  std::vector<std::string> want;
};

class Clicks : public PanxTest, public ::testing::WithParamInterface<ClickCase> {};

// The third click shows what the second left behind. After a double click the count starts again,
// so it is a plain click; after a click that came too late, it pairs with that one.
TEST_P(Clicks, DoubleClickNeedsTheSamePixelWithinTheTime) {
  TPANX_Element* e = Make(0, 0, 0, 100, 100);
  e->FCallback_MOUSECLICK = "click %x";
  e->FCallback_MOUSEDBLCLICK = "dbl %x";
  desk_->MouseDown(0, 10, 10);
  desk_->MouseUp(0, 10, 10);
  clock_.Now += GetParam().gap_ms;
  desk_->MouseDown(0, GetParam().second_x, 10);
  desk_->MouseUp(0, GetParam().second_x, 10);
  clock_.Now += 50;
  desk_->MouseDown(0, 10, 10);
  desk_->MouseUp(0, 10, 10);
  EXPECT_EQ(lua_->Texts, GetParam().want);
}

// The limit is exclusive: 599 ms still pairs and 600 doesn't. In OnePixelApart the third click is
// at 10 again, which differs from the second at 11, so nothing pairs there at all.
INSTANTIATE_TEST_SUITE_P(
    Table, Clicks,
    ::testing::Values(ClickCase{"SamePixel", 10, 100, {"click 10", "dbl 10", "click 10"}},
                      ClickCase{"JustInTime", 10, 599, {"click 10", "dbl 10", "click 10"}},
                      ClickCase{"TooLate", 10, 600, {"click 10", "click 10", "dbl 10"}},
                      ClickCase{"OnePixelApart", 11, 100, {"click 10", "click 11", "click 10"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The wheel text of each element under the pointer runs, top sibling first and then the parent.
// FAcceptsMouseWheel decides only where the walk stops and what MouseWheel returns.
TEST_F(Tree, WheelRunsEveryHandlerUpToTheOneThatAcceptsIt) {
  TPANX_Element* parent = Make(0, 0, 0, 200, 200);
  TPANX_Element* lower = Make(parent->FID, 0, 0, 100, 100);
  TPANX_Element* upper = Make(parent->FID, 0, 0, 100, 100);
  desk_->FCallback_MOUSEWHEEL = "desk";
  parent->FCallback_MOUSEWHEEL = "parent %delta";
  lower->FCallback_MOUSEWHEEL = "lower %delta";
  upper->FCallback_MOUSEWHEEL = "upper %delta %x";
  std::vector<std::int32_t> native;
  // Native callbacks share one signature for all mouse events, and a wheel arrives with button
  // 255. Button and delta are packed into one number here: 255 x 1000 - 120.
  upper->SetICallback_MouseEvent([&](TPANX_Element*, bool, bool, std::uint8_t b, std::int32_t, std::int32_t,
                                     std::int32_t d) { native.push_back(b * 1000 + d); });
  parent->FAcceptsMouseWheel = true;
  EXPECT_TRUE(desk_->MouseWheel(20, 20, -120));
  EXPECT_THAT(lua_->Texts, ElementsAre("upper -120 20", "lower -120", "parent -120"));
  EXPECT_THAT(native, ElementsAre(255 * 1000 - 120));
  lua_->Texts.clear();
  parent->FAcceptsMouseWheel = false;
  // Nobody accepts now, so the desktop's text runs too, yet the result stays false.
  EXPECT_FALSE(desk_->MouseWheel(20, 20, 120));
  EXPECT_THAT(lua_->Texts, ElementsAre("upper 120 20", "lower 120", "parent 120", "desk"));
}

// The leave text carries its own id but the position inside the new element: 105 - 100 = 5 and 47
// - 40 = 7. Leave runs before over, and the placeholders work in any case.
TEST_F(Tree, MouseLeaveGetsTheCoordinatesOfTheElementEntered) {
  TPANX_Element* a = Make(0, 0, 0, 50, 50);
  TPANX_Element* b = Make(0, 100, 40, 50, 50);
  a->FCallback_MOUSELEAVE = "leave %ID %x %y";
  b->FCallback_MOUSEOVER = "over %Id %X %Y";
  desk_->MouseMove(10, 10);
  EXPECT_TRUE(a->FMouseOver);
  desk_->MouseMove(105, 47);
  const std::string ida = std::to_string(a->FID), idb = std::to_string(b->FID);
  EXPECT_THAT(lua_->Texts, ElementsAre("leave " + ida + " 5 7", "over " + idb + " 5 7"));
  EXPECT_FALSE(a->FMouseOver);
  EXPECT_EQ(MouseOverGUI, b);
  desk_->MouseMove(300, 300);  // empty space: the desktop becomes the hovered element
  EXPECT_EQ(MouseOverGUI, desk_);
}

// Repeating a state runs nothing, and showing the element again has no part in the HIDDEN text.
TEST_F(Tree, HiddenAndDisabledTextsRunOnlyOnTheChange) {
  TPANX_Element* e = Make(0, 0, 0, 10, 10);
  e->FCallback_HIDDEN = "hidden %id";
  e->FCallback_DISABLE = "disabled";
  e->SetVisible(false);
  e->SetVisible(false);
  e->SetDisabled(true);
  e->SetDisabled(true);
  e->SetVisible(true);
  EXPECT_THAT(lua_->Texts, ElementsAre("hidden " + std::to_string(e->FID), "disabled"));
}

TEST_F(Tree, AnchorsStretchAndCentreWithTheParent) {
  TPANX_Element* p = Make(0, 0, 0, 100, 100);
  TPANX_Element* stretch = Make(p->FID, 10, 10, 50, 50);
  TPANX_Element* grand = Make(stretch->FID, 0, 0, 20, 20);
  TPANX_Element* centred = Make(p->FID, 10, 10, 20, 20);
  TPANX_Element* right = Make(p->FID, 10, 10, 20, 20);
  // The arguments are left, right, top, bottom. Left and right together stretch the width, right
  // alone moves the element, and neither one moves it by half the change.
  stretch->FAnchor = UnpackAnchor(SetAnchor(true, true, true, false));
  grand->FAnchor = UnpackAnchor(SetAnchor(false, true, true, false));
  centred->FAnchor = UnpackAnchor(SetAnchor(false, false, false, false));
  right->FAnchor = UnpackAnchor(SetAnchor(false, true, true, false));
  // The parent grows by 100: the stretched width becomes 50 + 100, the right-anchored x 10 + 100
  // and the centred x 10 + 50. The grandchild moves because its own parent grew, so resizing has
  // to pass down the tree.
  p->SetWidth(200);
  EXPECT_EQ(stretch->FW, 150);
  EXPECT_TRUE(stretch->FHasResized);
  EXPECT_EQ(grand->FX, 100);  // follows its parent's right edge
  EXPECT_EQ(centred->FX, 60);
  EXPECT_EQ(right->FX, 110);
  p->SetWidth(203);
  EXPECT_EQ(centred->FX, 61);  // Trunc(1.5)
  // The height grows by 50, so the centred y is 10 + 25 = 35. Without a bottom anchor the
  // stretched element keeps its height.
  p->SetHeight(150);
  EXPECT_EQ(centred->FY, 35);
  EXPECT_EQ(stretch->FH, 50);
  // Each side has a byte of its own in the packed value: left and top in the lower half, right and
  // bottom in the upper.
  EXPECT_EQ(SetAnchor(true, false, true, false), 0x0101u);
  EXPECT_EQ(SetAnchor(false, true, false, true), 0x01010000u);
}

TEST_F(Tree, InAreaCountsTheFarEdgesAndStretchesTheMask) {
  TPANX_Element* e = Make(0, 0, 0, 40, 20);
  EXPECT_TRUE(e->InArea(40, 20));
  EXPECT_FALSE(e->InArea(40.5, 0));
  EXPECT_FALSE(e->InArea(-1, 0));
  // A 4 x 2 mask: top row opaque except the last pixel, bottom row only the last.
  std::vector<std::uint8_t> bgra(4 * 2 * 4, 0);
  // Byte 3 of each BGRA pixel is its alpha. Indices 0 to 2 are in the top row, and 7 is the last
  // pixel of the bottom row.
  for (int i : {0, 1, 2, 7}) bgra[std::size_t(i) * 4 + 3] = 255;
  e->SetMaskData(MakeMask(bgra.data(), 4, 2));
  struct Case {
    double x, y;
    bool in;
  };
  // Each mask pixel covers 10 x 10 of the element, so x = 29 falls in column 2 and x = 30 in
  // column 3. The far edges would give column 4 or row 2, which don't exist; they count as the
  // last ones, so 40,20 reads pixel 7.
  for (const Case& c : {Case{0, 0, true}, Case{29, 9, true}, Case{30, 0, false}, Case{39, 19, true},
                        Case{0, 10, false}, Case{40, 20, true}, Case{40, 0, false}, Case{0, 20, false}})
    EXPECT_EQ(e->InArea(c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST_F(Tree, ChangeParentRefusesItsOwnSubtreeAndMovesOnTop) {
  TPANX_Element* a = Make(0, 0, 0, 50, 50);
  TPANX_Element* child = Make(a->FID, 0, 0, 10, 10);
  TPANX_Element* grand = Make(child->FID, 0, 0, 5, 5);
  TPANX_Element* other = Make(0, 0, 0, 50, 50);
  // Moving an element below itself would make a loop in the tree, so the call refuses and changes
  // nothing.
  EXPECT_FALSE(a->ChangeParent(grand));
  EXPECT_FALSE(a->ChangeParent(a));
  EXPECT_FALSE(child->ChangeParent(a));  // its parent already
  EXPECT_EQ(child->FParent, a);
  // A null parent means the desktop. The child joins at the end of the list, which is the top of
  // the drawing order.
  EXPECT_TRUE(child->ChangeParent(nullptr));
  EXPECT_EQ(child->FParent, desk_);
  EXPECT_EQ(desk_->FChildren.back(), child);
  EXPECT_TRUE(a->FChildren.empty());
  EXPECT_TRUE(child->ChangeParent(other));
  // The grandchild came along with its parent through both moves.
  EXPECT_EQ(grand->GetAbsX(), 0);
}

// Ids are slots: the desktop holds 0, and a freed id goes to the next element created. An id kept
// past a deletion can therefore name a different element.
TEST_F(Tree, RegistryReusesTheLowestFreeIdAndRefusesUnknownTypes) {
  TPANX_Element* a = Make(0, 0, 0, 1, 1);
  TPANX_Element* b = Make(0, 0, 0, 1, 1);
  Make(0, 0, 0, 1, 1);
  EXPECT_EQ(a->FID, 1);
  const std::int32_t freed = b->FID;
  PANX_FreeElement(b);
  EXPECT_EQ(PANX_Registry.GetElement(freed), nullptr);
  EXPECT_EQ(Make(0, 0, 0, 1, 1)->FID, freed);
  EXPECT_EQ(PANX_Registry.GetElement(0), desk_);
  // Both 0 and -1 look up the desktop, while an id that isn't in use gives null.
  EXPECT_EQ(PANX_Registry.GetElement(-1), desk_);
  EXPECT_EQ(PANX_Registry.GetElement(999), nullptr);
  const std::size_t count = PANX_Registry.Count();
  // A refused type reports an error and takes no slot, so the count stays the same.
  EXPECT_EQ(PANX_Registry.CreateElement(15, 0), nullptr);
  EXPECT_EQ(PANX_Registry.CreateElement(-1, 0), nullptr);
  EXPECT_EQ(PANX_Registry.Count(), count);
  EXPECT_THAT(Errors, ElementsAre("PANX_Create: Unknown element type <15>", "PANX_Create: Unknown element type <-1>"));
  TPANX_Element* label = PANX_Registry.CreateElement(TYPE_LABEL, 0);
  EXPECT_EQ(label->ElementType(), TYPE_LABEL);
  // An unknown parent id doesn't stop the creation. The element is registered but hangs in no
  // tree, so the test frees it itself.
  TPANX_Element* orphan = PANX_Registry.CreateElement(TYPE_ELEMENT, 500);
  EXPECT_EQ(orphan->FParent, nullptr);
  EXPECT_EQ(PANX_Registry.GetElement(orphan->FID), orphan);
  PANX_FreeElement(orphan);
}

TEST_F(Tree, SpecialChildrenLieAboveAndTakeNoPointer) {
  TPANX_Element* normal = Make(0, 0, 0, 100, 100);
  // Parent id -1 puts the element in the desktop's FSpecialChildren instead of FChildren. The
  // pointer search passes it over, so the press reaches the normal element at the same place.
  TPANX_Element* special = PANX_Registry.CreateElement(TYPE_ELEMENT, -1);
  special->FW = special->FH = 100;
  special->FCallback_MOUSEDOWN = "special";
  normal->FCallback_MOUSEDOWN = "normal";
  EXPECT_EQ(special->FParent, desk_);
  EXPECT_TRUE(std::find(desk_->FChildren.begin(), desk_->FChildren.end(), special) == desk_->FChildren.end());
  desk_->MouseDown(0, 5, 5);
  EXPECT_THAT(lua_->Texts, ElementsAre("normal"));
  EXPECT_FALSE(desk_->MouseOverElements(150, 150));
  EXPECT_TRUE(desk_->MouseOverElements(5, 5));
  EXPECT_FALSE(special->ChangeParent(normal));
  // SendToBack reorders within the special list only; the element doesn't drop among the normal
  // children.
  special->SendToBack();
  EXPECT_EQ(desk_->FSpecialChildren.front(), special);  // below the cursor now
}

TEST_F(Tree, ScrollbarLinkChecksTheKind) {
  TPANX_Element* e = Make(0, 0, 0, 1, 1);
  TPANX_Element* other = Make(0, 0, 0, 1, 1);
  TPANX_Element* bar = PANX_Registry.CreateElement(TYPE_SCROLLBAR, 0);
  e->SetScrollbar(bar->FID, 0);
  EXPECT_EQ(e->FScrollbar[0], bar);
  // An element of another kind and an unknown id are both refused with an error, and the slot
  // stays empty.
  e->SetScrollbar(other->FID, 1);
  e->SetScrollbar(77, 1);
  EXPECT_EQ(e->FScrollbar[1], nullptr);
  EXPECT_THAT(Errors, ElementsAre("PANX_Set: Element with ID <" + std::to_string(other->FID) +
                                      "> is not a TYPE_SCROLLBAR",
                                  "PANX_Set: Unable to find Scrollbar with ID <77>"));
  PANX_FreeElement(bar);
  EXPECT_EQ(e->FScrollbar[0], nullptr);  // a deleted scroll bar is unlinked
}

TEST_F(Tree, FontDescriptorsAndFileNames) {
  TPANX_Element* e = Make(0, 0, 0, 1, 1);
  // The fields are name, scale, lower range, upper range and character gap, split at the
  // semicolons.
  e->SetFontName("Trebuchet MS_70_Fixed_16_2.DFF;0.52;0.3;0.5;1");
  EXPECT_EQ(e->FFont.Name, "Trebuchet MS_70_Fixed_16_2.DFF");
  EXPECT_DOUBLE_EQ(e->FFont.Scale, 0.52);
  EXPECT_DOUBLE_EQ(e->FFont.MinRange, 0.3);
  EXPECT_DOUBLE_EQ(e->FFont.MaxRange, 0.5);
  EXPECT_EQ(e->FFont.CharGap, 1);
  // A scale that is no number falls back to 1, and an empty field doesn't shift the later ones: 7
  // is still the upper range.
  e->SetFontName("menu;x;;7");
  EXPECT_DOUBLE_EQ(e->FFont.Scale, 1);
  EXPECT_DOUBLE_EQ(e->FFont.MaxRange, 7);
  e->GetFont();  // no such file: stays unresolved, the name gains its extension
  EXPECT_EQ(e->FFont.Name, "menu.kqf");
  e->SetFontName("Trebuchet MS_70_Fixed_16_2.DFF");
  e->GetFont();
  EXPECT_EQ(e->FFont.Name, "Trebuchet MS_70_Fixed_16_2.DFF");
}

TEST_F(Tree, MultiStringReplaceWorksInTurnAndInAnyCase) {
  // The pairs are applied one after the other over the whole string. The "%id" put in for %x
  // stays, because the turn of %id is already over.
  EXPECT_EQ(MultiStringReplace("f(%ID,%x,%X)", {"%id", "%x"}, {"7", "%id"}), "f(7,%id,%id)");
  // Both lists must have the same length; otherwise the call throws.
  EXPECT_THROW(MultiStringReplace("a", {"a"}, {}), std::logic_error);
  // The highest byte, FF, becomes the first component, 80 the second and 00 the third, each
  // divided by 255. The alpha is passed through apart from them.
  EXPECT_EQ(SetColourBGRI(0xFF8000, 0.5f), (TPANX_Colour{1, 128 / 255.0f, 0, 0.5f}));
}

// ---- Keys -------------------------------------------------------------------------------------

class Keys : public PanxTest {};

// Every repeated KeyDown is reported, but the press runs once, after the KeyUp text. With no
// focus, the keys also go to Lua as FROMPANX calls.
TEST_F(Keys, AutoRepeatGivesOnePressAtTheRelease) {
  desk_->FCallback_KEYPRESS = "press %k";
  desk_->KeyDown(65);
  desk_->KeyDown(65);
  desk_->KeyUp(65);
  EXPECT_THAT(lua_->Texts, ElementsAre("FROMPANX_KEYDOWN(65);", "FROMPANX_KEYDOWN(65);", "FROMPANX_KEYUP(65);",
                                       "press 65"));
}

// The release goes to whoever has the focus at that moment, but a press needs the down and the up
// to meet the same focus. Otherwise the Return that opens an edit would also count as a press
// inside it.
TEST_F(Keys, AFocusChangeBetweenDownAndUpCancelsThePress) {
  TPANX_Element* edit = Make(0, 0, 0, 10, 10);
  edit->FCallback_KEYUP = "up %k";
  edit->FCallback_KEYPRESS = "press";
  desk_->KeyDown(13);
  edit->SetKeyboardFocus();
  desk_->KeyUp(13);
  EXPECT_THAT(lua_->Texts, ElementsAre("FROMPANX_KEYDOWN(13);", "up 13"));
}

// Reads the key state while the texts run.
class KeyStateLua : public testing::RecordingLua {
 public:
  void OnText(const std::string& text) override {
    // Texts may run while there is no desktop, so the pointer is tested before the key is read.
    if (PANXDesktop) States.push_back(text + (PANXDesktop->GetKey(70) ? " down" : " up"));
  }
  std::vector<std::string> States;
};

class KeyState : public PanxTest {
 protected:
  void SetUp() override {
    // The host has to be chosen before the base set-up runs, because that is where it is put to
    // use.
    lua_ = &state_lua_;
    PanxTest::SetUp();
  }
  KeyStateLua state_lua_;
};

// On the first KeyDown the text still sees the key up, and only the repeat sees it down. A handler
// can tell a first press from a repeat this way. On release, KEYUP and KEYPRESS both still see it
// down.
TEST_F(KeyState, TheStateChangesAfterTheTextsRan) {
  desk_->FCallback_KEYPRESS = "press";
  desk_->KeyDown(70);
  desk_->KeyDown(70);
  desk_->KeyUp(70);
  EXPECT_THAT(state_lua_.States, ElementsAre("FROMPANX_KEYDOWN(70); up", "FROMPANX_KEYDOWN(70); down",
                                             "FROMPANX_KEYUP(70); down", "press down"));
  EXPECT_FALSE(desk_->GetKey(70));
  // Key codes outside the table read as not pressed.
  EXPECT_FALSE(desk_->GetKey(70000));
  EXPECT_FALSE(desk_->GetKey(-1));
}

TEST_F(Keys, FocusOnAHiddenElementIsDroppedAtTheNextFrame) {
  TPANX_Element* e = Make(0, 0, 0, 10, 10);
  e->FCallback_KEYDOWN = "focus %k";
  e->SetKeyboardFocus();
  desk_->KeyDown(1);
  e->SetVisible(false);
  desk_->KeyDown(2);  // hidden: it hears nothing, and nobody else does
  // Hiding an element doesn't clear the focus by itself; drawing a frame does. Until then its keys
  // are lost.
  desk_->Draw();
  EXPECT_EQ(PANX_KeyboardEle, nullptr);
  desk_->KeyDown(3);
  EXPECT_THAT(lua_->Texts, ElementsAre("focus 1", "FROMPANX_KEYDOWN(3);"));
}

TEST_F(Keys, FocusOnTheDesktopMeansNoFocus) {
  desk_->FCallback_KEYDOWN = "desk %k";
  desk_->SetKeyboardFocus();
  // Asking for focus on the desktop clears it, so null is the one normal form of "no focus".
  EXPECT_EQ(PANX_KeyboardEle, nullptr);
  PANX_KeyboardEle = desk_;  // even when set by hand, keys reach it once
  desk_->KeyDown(9);
  EXPECT_THAT(lua_->Texts, ElementsAre("FROMPANX_KEYDOWN(9);", "desk 9"));
}

// ---- Hints ------------------------------------------------------------------------------------

class Hints : public PanxTest {};

TEST_F(Hints, ShowAfterTheWaitAtTheEntryPointThenAtOnce) {
  TPANX_Element* a = Make(0, 100, 100, 50, 50);
  TPANX_Element* b = Make(0, 300, 100, 50, 50);
  TPANX_Element* c = Make(0, 500, 100, 50, 50);
  a->SetHint(u"A");
  b->SetHint(u"B");
  c->SetHint(u"C");
  desk_->MouseMove(110, 120);
  // Leaving throws away the 0.5 seconds already waited, so the 0.3 after it can't complete a wait
  // for `a`.
  ActiveHintTimer(0.5);
  desk_->MouseMove(10, 10);  // left before the wait ended
  ActiveHintTimer(0.3);
  EXPECT_THAT(lua_->With("DoFloatingHint"), IsEmpty());
  desk_->MouseMove(310, 105);
  desk_->MouseMove(330, 140);
  // The wait is 0.7 seconds: 0.6 isn't enough, and 0.1 more shows the hint. Moving inside the
  // element neither restarts the wait nor changes the place, which stays at the entry point
  // 310,105.
  ActiveHintTimer(0.6);
  EXPECT_THAT(lua_->With("DoFloatingHint"), IsEmpty());
  ActiveHintTimer(0.1);
  EXPECT_THAT(lua_->With("DoFloatingHint"), ElementsAre("DoFloatingHint([[B]],310,105)"));
  ActiveHintTimer(3.0);
  // No timer call is needed here: the move itself hides the old hint and shows the new one, at the
  // point where the pointer entered.
  desk_->MouseMove(520, 130);  // within 3.7 s: at once
  EXPECT_THAT(lua_->With("DoFloatingHint"), ElementsAre("DoFloatingHint([[B]],310,105)", "DoFloatingHint([[C]],520,130)"));
  EXPECT_THAT(lua_->With("HideFloatingHint"), ElementsAre("HideFloatingHint();"));
  // Forty steps make 4.0 seconds, more than the 3.7 during which hints follow at once. LastHint is
  // forgotten, and the next element only becomes a candidate.
  for (int i = 0; i < 40; ++i) ActiveHintTimer(0.1);
  EXPECT_EQ(LastHint, nullptr);
  desk_->MouseMove(110, 110);
  EXPECT_EQ(ActiveHint, a);  // the wait applies again
}

// ---- Lifecycle ----------------------------------------------------------------------------------

// Deletes an element or asks for a restart when a text names it.
class ActingLua : public testing::RecordingLua {
 public:
  void OnText(const std::string& text) override {
    // The number starts at index 7, just behind "delete ". The element is freed while its own
    // event is still running, which is the case these tests are about.
    if (text.rfind("delete ", 0) == 0) PANX_FreeElement(PANX_Registry.GetElement(std::stoi(text.substr(7))));
    if (text == "restart") PANX_Restart();
  }
};

class Lifecycle : public PanxTest {
 protected:
  void SetUp() override {
    lua_ = &acting_;
    PanxTest::SetUp();
  }
  ActingLua acting_;
};

// After the deletion the element's click and MOUSEUPANY texts no longer run, but the parent's
// still does. The object itself has to outlive the event, since the dispatch code is still working
// with it.
TEST_F(Lifecycle, AnElementDeletedByItsOwnCallbackLivesUntilTheEventReturns) {
  TPANX_Element* parent = Make(0, 0, 0, 100, 100);
  TPANX_Element* e = Make(parent->FID, 0, 0, 50, 50);
  const std::int32_t id = e->FID;
  e->FCallback_MOUSEUP = "delete %id";
  e->FCallback_MOUSECLICK = "click";
  e->FCallback_MOUSEUPANY = "any";
  parent->FCallback_MOUSEUPANY = "parent any";
  desk_->MouseMove(10, 10);
  desk_->MouseDown(0, 10, 10);
  EXPECT_EQ(MouseDownEle, e);
  desk_->MouseUp(0, 10, 10);
  EXPECT_THAT(lua_->Texts, ElementsAre("delete " + std::to_string(id), "parent any"));
  EXPECT_EQ(PANX_Registry.GetElement(id), nullptr);
  // Nothing is left waiting once the outermost event has returned, and the globals that pointed at
  // the element are cleared. Its id can then be given out again.
  EXPECT_EQ(PANX_PendingFrees(), 0u);
  EXPECT_EQ(MouseOverGUI, nullptr);
  EXPECT_TRUE(parent->FChildren.empty());
  EXPECT_EQ(Make(0, 0, 0, 1, 1)->FID, id);
}

TEST_F(Lifecycle, AnAncestorDeletedInsideAWheelStopsNothingThatRuns) {
  TPANX_Element* parent = Make(0, 0, 0, 100, 100);
  TPANX_Element* child = Make(parent->FID, 0, 0, 50, 50);
  // Only the ids are kept for the checks at the end, because the elements are gone by then.
  const std::int32_t grand = Make(child->FID, 0, 0, 20, 20)->FID, id = parent->FID;
  child->FCallback_MOUSEWHEEL = "delete " + std::to_string(id);
  desk_->FCallback_MOUSEWHEEL = "desk";
  desk_->MouseWheel(5, 5, 120);
  // The walk goes on from the deleted child to the desktop, and the whole subtree leaves the
  // registry with the parent.
  EXPECT_THAT(lua_->Texts, ElementsAre("delete " + std::to_string(id), "desk"));
  EXPECT_EQ(PANX_Registry.GetElement(id), nullptr);
  EXPECT_EQ(PANX_Registry.GetElement(grand), nullptr);
  EXPECT_EQ(PANX_PendingFrees(), 0u);
}

TEST_F(Lifecycle, RestartAskedInsideACallbackHappensAtTheNextFrame) {
  TPANX_Element* e = Make(0, 0, 0, 50, 50);
  e->FCallback_MOUSEDOWN = "restart";
  desk_->MouseDown(0, 5, 5);
  EXPECT_EQ(PANXDesktop, desk_);  // nothing rebuilt inside the call
  EXPECT_TRUE(PANX_RestartRequested());
  // Restart_Check carries out the waiting request: it takes the desktop down but builds no new
  // one. PANXDesktop stays null until PANXStart, so nothing may use it in between.
  ASSERT_TRUE(PANX_Restart_Check());
  EXPECT_EQ(PANXDesktop, nullptr);
  EXPECT_FALSE(PANX_RestartRequested());
  PANXStart(640, 480, false);
  ASSERT_NE(PANXDesktop, nullptr);
  EXPECT_EQ(PANXDesktop->FW, 640);
  EXPECT_EQ(PANX_Registry.Count(), 1u);
  // The request was used up by the first check, so a second one does nothing.
  EXPECT_FALSE(PANX_Restart_Check());
}

// Records the start-up sequence.
class StartHost : public TPANX_StartHost {
 public:
  void Open() override { Steps.push_back("open"); }
  void MakeLUADebug() override { Steps.push_back("debug"); }
  void Include(const std::string& name) override {
    Steps.push_back("include " + name);
    // Notes the desktop's width at the moment the menu is included, or -1 if there is no desktop
    // yet.
    PANX_ToLua("menu ran, desktop " + std::to_string(PANXDesktop ? int(PANXDesktop->FW) : -1));
  }
  // A fixed seed makes the randomseed text predictable.
  std::uint32_t RandomSeed() override { return 42; }
  std::vector<std::string> Steps;
};

TEST_F(Lifecycle, StartRunsTheMenuBeforeSizingAndInitAfter) {
  StartHost host;
  // The global points at a local object, so it has to be reset before the test ends.
  PANXStartHost = &host;
  PANXStart(800, 600, true);
  PANXStartHost = nullptr;
  EXPECT_THAT(host.Steps, ElementsAre("open", "debug", "include menu"));
  // The menu still sees a width of 1024 although 800 was asked for, so the desktop exists by then
  // but gets its size later. An empty Init is defined before the menu, so the call after it works
  // even if the menu brings none.
  EXPECT_THAT(lua_->Texts,
              ElementsAre("math.randomseed(42);", "ScrWidth=800", "ScrHeight=600",
                          "default_font=\"Arial Unicode MS 19,0.DFF\";japanese=true;", "function Init() end;",
                          "menu ran, desktop 1024", "Init();", "FontList = {};", "FontListCount = 0;"));
  // The cursor carries id -1, which GetElement answers with the desktop, so it can't be looked up
  // by id.
  ASSERT_NE(PANXDesktop->FCursor, nullptr);
  EXPECT_EQ(PANXDesktop->FCursor->FID, -1);
  EXPECT_FALSE(PANXDesktop->FCursor->FVisible);
}

}  // namespace
}  // namespace render
