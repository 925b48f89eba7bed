// Edit and text box: editing keys, characters and the clipboard, selection
// by keys and mouse, sideways scrolling, and a text box that follows
// appended text.
#include "platform/clipboard.h"
#include "render/tests/panx_kinds_fixture.h"

#include <gmock/gmock.h>

namespace render {
namespace {

using ::testing::ElementsAre;
using testing::KindsTest;

// Keys and characters go through the desktop, which hands them to the element with the keyboard
// focus, so these helpers only reach an edit that holds it.
class Edits : public KindsTest {
 protected:
  // Takes the focus as its last step, so with two edits in a test the one made later gets the
  // keys. SetText leaves the caret behind the last character.
  TPANX_Edit* Edit(const std::u16string& text, double w = 200) {
    TPANX_Edit* e = MakeKind<TPANX_Edit>(TYPE_EDIT, 0, 10, 10, w, 22);
    e->SetText(text);
    e->SetKeyboardFocus();
    return e;
  }
  void Key(std::uint32_t k) {
    desk_->KeyDown(k);
    desk_->KeyUp(k);
  }
  // Shift must be down before the key and released after it, because the edit extends its
  // selection only while Shift is held.
  void ShiftKey(std::uint32_t k) {
    desk_->KeyDown(16);
    Key(k);
    desk_->KeyUp(16);
  }
  // Sends one UTF-16 unit at a time, the way the control characters for copy, cut and paste are
  // also sent.
  void Type(const std::u16string& s) {
    for (char16_t c : s) desk_->WMChar(c);
  }
  // Writes the fields directly, without any event. The caret ends at the moving end of the
  // selection, as it would after a drag from `from` to `to`.
  void Select(TPANX_Edit* e, std::int32_t from, std::int32_t to) {
    e->FCursorPos = from;
    e->FSelStart = from;
    e->FSelEnd = to;
    e->FCursorPos = to;
  }
};

// Each step: the keys (virtual keys, or characters after a '#'), then
// the text and caret expected.
struct KeyCase {
  const char* name;
  std::u16string text;
  // Written straight to the field, so it may lie behind the text. With 9 in "ab", the caret is
  // first cut to 2 and the Left key then gives 1.
  std::int32_t caret;
  std::vector<std::uint32_t> keys;
  std::u16string want;
  std::int32_t want_caret;
};

class EditKeys : public Edits, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeys, Table) {
  const KeyCase& k = GetParam();
  TPANX_Edit* e = Edit(k.text);
  // Replaces the caret position that SetText left at the end, so it has to come after Edit().
  e->FCursorPos = k.caret;
  for (std::uint32_t key : k.keys) Key(key);
  EXPECT_EQ(e->Text(), k.want);
  EXPECT_EQ(e->FCursorPos, k.want_caret);
}

// LeftRightStopAtTheEnds goes 1, 0, 0, 1, 2, 2: the second Left and the third Right find nothing
// to pass and are ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, EditKeys,
    ::testing::Values(KeyCase{"BackspaceAtTheEnd", u"abcd", 4, {8}, u"abc", 3},
                      KeyCase{"BackspaceInside", u"abcd", 2, {8}, u"acd", 1},
                      KeyCase{"BackspaceAtZero", u"abcd", 0, {8}, u"abcd", 0},
                      KeyCase{"DeleteInside", u"abcd", 1, {46}, u"acd", 1},
                      KeyCase{"DeleteAtTheEnd", u"abcd", 4, {46}, u"abcd", 4},
                      KeyCase{"LeftRightStopAtTheEnds", u"ab", 1, {37, 37, 39, 39, 39}, u"ab", 2},
                      KeyCase{"HomeEnd", u"abc", 1, {36}, u"abc", 0},
                      KeyCase{"End", u"abc", 1, {35}, u"abc", 3},
                      KeyCase{"CaretPastTheTextIsCut", u"ab", 9, {37}, u"ab", 1},
                      KeyCase{"OtherKeysDoNothing", u"ab", 1, {38, 40, 33}, u"ab", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Edits, ShiftArrowsSelectAndAPlainArrowClears) {
  TPANX_Edit* e = Edit(u"abcd");
  ShiftKey(37);
  ShiftKey(37);
  // The start is the anchor and keeps the caret's old place, 4, while the end follows the caret.
  // After a leftward selection the start is therefore greater than the end.
  EXPECT_EQ(e->FSelStart, 4);
  EXPECT_EQ(e->FSelEnd, 2);
  EXPECT_TRUE(e->HasSelection());
  Key(37);
  EXPECT_EQ(e->FSelStart, -1);
  EXPECT_EQ(e->FSelEnd, -1);
  // The arrow moves on from the caret, 2 to 1, and doesn't jump to an edge of the old selection.
  EXPECT_EQ(e->FCursorPos, 1);
}

TEST_F(Edits, CopyCutAndTypeOverASelection) {
  // Emptied first, so that "bc" can only have come from the copy below.
  platform::set_clipboard_text("");
  TPANX_Edit* e = Edit(u"abcd");
  Select(e, 1, 3);
  desk_->WMChar(3);
  EXPECT_EQ(platform::clipboard_text(), "bc");
  EXPECT_EQ(e->Text(), u"abcd");
  // Cut works on the same range because the copy left the selection in place. The caret falls back
  // to the lower end, 1.
  desk_->WMChar(24);
  EXPECT_EQ(e->Text(), u"ad");
  EXPECT_EQ(e->FCursorPos, 1);
  desk_->WMChar(22);  // paste at the caret
  EXPECT_EQ(e->Text(), u"abcd");
  EXPECT_EQ(e->FCursorPos, 3);

  // The second edit takes the focus from the first. Typing replaces characters 1 and 2, and the
  // caret stands behind the new one: 1 + 1 = 2.
  TPANX_Edit* f = Edit(u"abcd");
  Select(f, 1, 3);
  Type(u"x");
  EXPECT_EQ(f->Text(), u"axd");
  EXPECT_EQ(f->FCursorPos, 2);
}

TEST_F(Edits, InvalidCharsAndControlCharactersAreRefusedButPasteIsNot) {
  platform::set_clipboard_text("a b\r\nc");
  TPANX_Edit* e = Edit(u"");
  // FInvalidChars filters typed characters one by one: of "x y" only the blank is dropped.
  e->FInvalidChars = u" ";
  Type(u"x y");
  desk_->WMChar(9);   // tab
  desk_->WMChar(13);  // return
  EXPECT_EQ(e->Text(), u"xy");
  desk_->WMChar(22);
  EXPECT_EQ(e->Text(), u"xya b\r\nc");  // pasted as it is, breaks and spaces included
  EXPECT_EQ(e->GetLineCount(), 1);
}

// Neither copy nor cut touches the clipboard, and cut doesn't remove the text either. The mask has
// one asterisk per character, both in DisplayedText and in what is drawn.
TEST_F(Edits, PasswordShowsAsterisksAndKeepsTheClipboard) {
  platform::set_clipboard_text("before");
  TPANX_Edit* e = Edit(u"abc");
  e->FIsPassword = true;
  EXPECT_EQ(e->DisplayedText(), u"***");
  Select(e, 0, 2);
  desk_->WMChar(3);
  desk_->WMChar(24);
  EXPECT_EQ(platform::clipboard_text(), "before");
  EXPECT_EQ(e->Text(), u"abc");
  Frame();
  ASSERT_EQ(font_.Texts.size(), 1u);
  EXPECT_EQ(font_.Texts[0].Text, u"***");
}

TEST_F(Edits, SetTextKeepsALineBreakInTheOneLine) {
  TPANX_Edit* e = Edit(u"a\rb");
  EXPECT_EQ(e->GetLineCount(), 1);
  EXPECT_EQ(e->Text(), u"a\rb");
  EXPECT_EQ(e->FCursorPos, 3);
  // AddText puts a \r before the new text even in an edit, which still counts as one line.
  e->AddText(u"c");
  EXPECT_EQ(e->Text(), u"a\rb\rc");
}

TEST_F(Edits, ClickPlacesTheCaretAndDragSelects) {
  TPANX_Edit* e = MakeKind<TPANX_Edit>(TYPE_EDIT, 0, 10, 10, 200, 22);
  e->SetText(u"abcdef");
  // A character is 8 pixels wide, so 16 is two characters. The edit is made without the Edit
  // helper because the press itself must bring the focus.
  desk_->MouseDown(0, 10 + 2 + 16, 15);  // two characters in
  EXPECT_EQ(PANX_KeyboardEle, e);
  EXPECT_EQ(e->FCursorPos, 2);
  EXPECT_FALSE(e->HasSelection());
  // With the button held, the selection stays anchored at 2 and its end follows the caret to 40 /
  // 8 = 5.
  desk_->MouseMove(10 + 2 + 40, 15);
  EXPECT_EQ(e->FCursorPos, 5);
  EXPECT_EQ(e->GetSelStart(), 2);
  EXPECT_EQ(e->GetSelEnd(), 5);
  desk_->MouseUp(0, 10 + 2 + 40, 15);
  desk_->MouseMove(10 + 2 + 8, 15);  // no button: no selection change
  EXPECT_EQ(e->FCursorPos, 5);
  desk_->MouseDown(1, 10 + 2, 15);  // right button: no caret move
  EXPECT_EQ(e->FCursorPos, 5);
}

TEST_F(Edits, TypingPastTheRightEdgeScrollsAndHomeScrollsBack) {
  TPANX_Edit* e = Edit(u"", 100);
  Type(u"0123456789012");  // 13 characters: 104 pixels
  Frame();
  // c = 104 + 3 - 0 = 107; 107 + 3 > 100: FTextPos = 10, the caret 3 pixels inside
  EXPECT_EQ(e->FTextPos, 10);
  ASSERT_FALSE(font_.Texts.empty());
  EXPECT_EQ(font_.Texts[0].X, 10 + 4 - 10);
  Key(36);
  Frame();
  // The caret sits 3 pixels into the unscrolled text, and 3 - 1 = 2. The scroll therefore stops at
  // 1, not at 0.
  EXPECT_EQ(e->FTextPos, 1);  // the caret 2 pixels from the left
}

TEST_F(Edits, DrawsSelectionTextAndAFadingCaret) {
  TPANX_Edit* e = Edit(u"abcd");
  // Without background and bevel just two quads remain, the selection and the caret.
  e->FColour.A = 0;
  e->FBevel = false;
  Select(e, 1, 3);
  clock_.Now = 250;  // the caret at half strength
  const auto& q = Frame();
  EXPECT_EQ(e->FH, 22);  // StepH + 4
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(Rect(q[0]), "21,12,16,18");  // AbsX + 3 + 8, line centred: 10 + 11 - 9
  EXPECT_FLOAT_EQ(q[0].Colour[3], 0.25f);
  EXPECT_EQ(Rect(q[1]), "37,12,2,18");  // after "abc"
  EXPECT_FLOAT_EQ(q[1].Colour[3], 0.5f);
  // The box counts y from the bottom: with a height of 600, 600 - 11 - 20 = 569.
  EXPECT_THAT(canvas_.Events, ::testing::Contains("box 11,569,198,20"));  // inset by the scissor border
  ASSERT_EQ(font_.Texts.size(), 1u);
  EXPECT_EQ(font_.Texts[0].X, 14);
  EXPECT_EQ(font_.Texts[0].Y, 12);
}

TEST_F(Edits, ThreeSliceSkinReplacesTheBackground) {
  TPANX_Edit* e = Edit(u"");
  e->FBevel = false;
  e->FColour2 = {1, 1, 1, 1};
  // The 30-pixel texture is cut into thirds of 10. The ends keep their width and the middle fills
  // 200 - 20 = 180, sampling a strip only 1/30 of the texture wide.
  GiveTexture(e->FTextures[1], 6, 30, 22);
  const auto& q = Frame();
  ASSERT_GE(q.size(), 3u);
  EXPECT_THAT(std::vector<std::string>({Rect(q[0]), Rect(q[1]), Rect(q[2])}),
              ElementsAre("10,10,10,22", "20,10,180,22", "200,10,10,22"));
  EXPECT_EQ(Tex(q[1]), "0.333333,0,0.0333333,1");
  EXPECT_EQ(Tex(q[2]), "0.666667,0,0.333333,1");
}

class TextBoxes : public KindsTest {
 protected:
  // A text box 100 high (page 98) with a bar; ten lines of 18 = 188 pixels.
  void SetUp() override {
    KindsTest::SetUp();
    box_ = MakeKind<TPANX_TextBox>(TYPE_TEXTBOX, 0, 0, 0, 200, 100);
    bar_ = MakeKind<TPANX_Scrollbar>(TYPE_SCROLLBAR, 0, 200, 0, 16, 100);
    box_->SetScrollbar(bar_->FID, 0);
    std::u16string text;
    // The last \r opens no eleventh line: 10 x 18 + 8 = 188.
    for (int i = 0; i < 10; ++i) text += u"line\r";
    box_->SetText(text);
    box_->DoUpdateScroll();
  }
  TPANX_TextBox* box_ = nullptr;
  TPANX_Scrollbar* bar_ = nullptr;
};

TEST_F(TextBoxes, AppendAtTheEndFollowsAndScrolledBackStays) {
  EXPECT_EQ(bar_->FArea, 188 - 98);
  // The view counts as being at the end only if it stands at the full scroll range, so the box and
  // its bar are set to it together.
  box_->FPos = 90;  // bottom(10) = 10 x 18 + 8 - 98
  bar_->FPosition = 90;
  box_->AddText(u"more");
  // Eleven lines: 11 x 18 + 8 - 98 = 108. At 20 the view is short of that, so the next append
  // leaves it alone.
  EXPECT_EQ(box_->FPos, 108);
  EXPECT_EQ(bar_->FPosition, 108);
  EXPECT_EQ(bar_->FArea, 108);
  box_->FPos = 20;
  bar_->FPosition = 20;
  box_->AddText(u"again");
  EXPECT_EQ(box_->FPos, 20);
}

TEST_F(TextBoxes, AppendedTextThatWrapsToSeveralLinesIsFollowedToItsEnd) {
  box_->SetWrap(true);
  box_->DoUpdateScroll();
  box_->FPos = bar_->FArea;
  bar_->FPosition = bar_->FArea;
  box_->AddText(std::u16string(40, u'x'));  // 24 characters a line: two lines more
  EXPECT_EQ(box_->FPos, 12 * 18 + 8 - 98);
  box_->AddText(u"y");
  EXPECT_EQ(box_->FPos, 13 * 18 + 8 - 98);  // still following
}

TEST_F(TextBoxes, SetTextEndKeepsTheViewAtTheEnd) {
  bar_->FPosition = bar_->FArea;
  box_->FPos = bar_->FArea;
  // GetText gives ten lines without a final break, so the two added make twelve: 12 x 18 + 8 - 98
  // = 126.
  box_->SetTextEnd(box_->GetText() + u"\rone\rtwo");
  EXPECT_EQ(bar_->FPosition, 12 * 18 + 8 - 98);
  EXPECT_EQ(box_->FPos, bar_->FPosition);
}

TEST_F(TextBoxes, EmptyTextResetsToTheTop) {
  box_->FPos = 50;
  bar_->FPosition = 50;
  box_->SetText(u"");
  EXPECT_EQ(box_->FPos, 0);
  EXPECT_EQ(bar_->FPosition, 0);
}

TEST_F(TextBoxes, LineUnderTheMouse) {
  // Two lines of 18 are scrolled away. With a top margin of 4, the line is (y - 4 + 36) / 18: y =
  // 21 gives 53 / 18 = 2, and y = 148 gives 10, one past the last index.
  box_->FPosVis = 36;
  EXPECT_EQ(box_->GetItemUnderMouse(4), 2);
  EXPECT_EQ(box_->GetItemUnderMouse(4 + 17), 2);
  EXPECT_EQ(box_->GetItemUnderMouse(4 + 18 * 7), 9);
  EXPECT_EQ(box_->GetItemUnderMouse(4 + 18 * 8), -1);  // below the last line
}

TEST_F(TextBoxes, WheelTravelsSmoothlyAndTheDrawingIsClipped) {
  desk_->MouseWheel(50, 50, -120);
  // The wheel only stores a distance in the bar. The box hasn't moved yet when the event returns.
  EXPECT_GT(bar_->FSLA, 0);
  EXPECT_EQ(box_->FPos, 0);
  Frame();
  EXPECT_THAT(canvas_.Events, ::testing::Contains("box 0,500,200,100"));
}

}  // namespace
}  // namespace render
