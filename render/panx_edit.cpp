/*
 * Implements a single-line edit field and a scrolling text box, both built on the label. The edit
 * keeps its text in the first label line and a caret and selection as indexes into it; key,
 * character and mouse handlers change these, and DoDraw scrolls the text sideways to keep the
 * caret visible. The text box works with a vertical offset, FPos, which it keeps in step with a
 * linked scroll bar and within the height of its text. Both measure through the font, so GetFont
 * has to run before a measurement.
 */
#include "render/panx_edit.h"

#include "foundation/text.h"
#include "platform/clipboard.h"
#include "render/font_system.h"
#include "render/panx_canvas.h"
#include "render/panx_desktop.h"
#include "render/panx_kinds.h"
#include "render/panx_props.h"
#include "render/panx_scissor.h"
#include "render/panx_scrollbar.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
constexpr std::uint32_t kBack = 8, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46;
// Characters that Ctrl+C, Ctrl+V and Ctrl+X produce. They arrive through DoWMChar, unlike the keys
// above, which arrive through DoKeyDown.
constexpr std::uint16_t kCopy = 3, kPaste = 22, kCut = 24;

std::int32_t itrunc(double v) { return std::int32_t(std::trunc(v)); }
}  // namespace

// One star for each UTF-16 unit, so that caret and selection indexes fit the shown text as well as
// the real one.
std::u16string MakePasswordString(const std::u16string& input) { return std::u16string(input.size(), u'*'); }

// ---- Edit ---------------------------------------------------------------------------------------

TPANX_Edit::TPANX_Edit(TPANX_Element* parent, bool special) : TPANX_Label(parent, special) {
  FBevel = true;
  FScissor = true;
  // DoDraw clips the text only with a border of at least 1, which keeps it off the bevel.
  FScissorBorder = 1;
}

// Makes the first line on demand, with its format entry, so callers can edit it in place. Text is
// the const way to read it and leaves the vectors alone.
std::u16string& TPANX_Edit::Line() {
  if (FTexts.empty()) {
    FTexts.assign(1, std::u16string());
    FFormat.assign(1, std::string());
  }
  return FTexts[0];
}

const std::u16string& TPANX_Edit::Text() const {
  static const std::u16string empty;
  return FTexts.empty() ? empty : FTexts[0];
}

std::u16string TPANX_Edit::DisplayedText() const { return FIsPassword ? MakePasswordString(Text()) : Text(); }

void TPANX_Edit::SetText(const std::u16string& value) {
  FTexts.assign(1, value);
  FFormat.assign(1, std::string());
  // The caret goes behind the last character and the sideways scroll starts over; DoDraw then
  // scrolls as far as the caret needs.
  FCursorPos = std::int32_t(value.size());
  FTextPos = 0;
  DoTextCase();
}

bool TPANX_Edit::SetProperty(std::int32_t prop, const TPANX_PropArgs& args) {
  switch (prop) {
    case PROP_INVALIDCHARS: FInvalidChars = args.WideText(0); return true;
    case PROP_ISPASSWORD: FIsPassword = args.Bool(0); return true;
    case PROP_CURSORPOS: return true;  // read only
    default: return TPANX_Label::SetProperty(prop, args);
  }
}

bool TPANX_Edit::GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& r) {
  switch (prop) {
    case PROP_INVALIDCHARS: r = TPANX_LuaValue::Nil(); return true;
    case PROP_ISPASSWORD: r = TPANX_LuaValue::Bool(FIsPassword); return true;
    case PROP_CURSORPOS: r = TPANX_LuaValue::Num(FCursorPos); return true;
    default: return TPANX_Label::GetProperty(prop, args, r);
  }
}

// Must be called before the caret moves, as current_pos becomes the fixed end of a new selection.
// With key 16 held and the caret at 3, two steps right give 3..4 and then 3..5. A key move without
// it drops the selection; a mouse move needs no key.
void TPANX_Edit::HandleSelect(std::int32_t current_pos, std::int32_t new_pos, bool is_mouse) {
  if (!is_mouse && !(PANXDesktop && PANXDesktop->GetKey(16))) {
    FSelStart = FSelEnd = -1;
    return;
  }
  if (FSelStart == -1) FSelStart = current_pos;
  FSelEnd = new_pos;
}

bool TPANX_Edit::TryDeleteSelection() {
  if (!HasSelection()) return false;
  std::u16string& t = Line();
  // SetText leaves the selection as it was, so the ends may lie beyond a shorter text and are cut
  // to its length.
  const std::size_t s = std::min<std::size_t>(std::size_t(GetSelStart()), t.size());
  const std::size_t e = std::min<std::size_t>(std::size_t(GetSelEnd()), t.size());
  t.erase(s, e - s);
  // A caret behind the start moves to it: deleting 2..4 of abcdef with the caret at 4 leaves abef
  // and the caret at 2.
  if (FCursorPos > std::int32_t(s)) FCursorPos = std::int32_t(s);
  FSelStart = FSelEnd = -1;
  return true;
}

void TPANX_Edit::DoKeyDown(std::uint32_t key) {
  TPANX_Label::DoKeyDown(key);
  // The base handler may have led to the element's deletion. The line is fetched only after it,
  // since the text may have changed too.
  if (FDeleted) return;
  std::u16string& t = Line();
  const std::int32_t len = std::int32_t(t.size());
  // The text may have become shorter since the last key. A caret of -1 passes through and means
  // the end for the backspace key.
  FCursorPos = std::min(FCursorPos, len);
  switch (key) {
    case kBack:
      // With a selection the key removes just that; the single character goes only when nothing
      // was selected.
      if (!TryDeleteSelection() && !t.empty()) {
        if (FCursorPos == len || FCursorPos == -1) {
          t.pop_back();
          FCursorPos = std::int32_t(t.size());
        } else if (FCursorPos > 0) {
          t.erase(std::size_t(FCursorPos) - 1, 1);
          --FCursorPos;
        }
      }
      break;
    case kDelete:
      if (!TryDeleteSelection() && !t.empty() && FCursorPos != -1 && FCursorPos != len)
        t.erase(std::size_t(FCursorPos), 1);
      break;
    case kLeft:
      if (FCursorPos > 0) {
        HandleSelect(FCursorPos, FCursorPos - 1, false);
        --FCursorPos;
      }
      break;
    case kRight:
      if (FCursorPos < len) {
        HandleSelect(FCursorPos, FCursorPos + 1, false);
        ++FCursorPos;
      }
      break;
    case kHome:
      HandleSelect(FCursorPos, 0, false);
      FCursorPos = 0;
      break;
    case kEnd:
      HandleSelect(FCursorPos, len, false);
      FCursorPos = len;
      break;
    default: break;
  }
}

void TPANX_Edit::DoWMChar(std::uint16_t c) {
  TPANX_Label::DoWMChar(c);
  // Other control characters are dropped, such as 8, which DoKeyDown has handled as a key.
  if (c < 32 && c != kCopy && c != kPaste && c != kCut) return;
  if (FInvalidChars.find(char16_t(c)) != std::u16string::npos) return;
  if (c == kCopy || c == kCut) {
    // Password text does not reach the clipboard, and a refused cut leaves the text in place.
    if (!HasSelection() || FIsPassword) return;
    const std::u16string& t = Line();
    const std::size_t s = std::min<std::size_t>(std::size_t(GetSelStart()), t.size());
    const std::size_t e = std::min<std::size_t>(std::size_t(GetSelEnd()), t.size());
    platform::set_clipboard_text(foundation::utf16_to_utf8(std::u16string_view(t).substr(s, e - s)));
    if (c == kCut) TryDeleteSelection();
    return;
  }
  // New text replaces the selection. The deletion also moves the caret, so it must come before the
  // insertion: typing x over 1..3 of abcd gives ad with the caret at 1, then axd with the caret at
  // 2.
  TryDeleteSelection();
  const std::u16string insert = c == kPaste ? foundation::utf8_to_utf16(platform::clipboard_text()) : std::u16string(1, char16_t(c));
  std::u16string& t = Line();
  if (FCursorPos != -1 && FCursorPos < std::int32_t(t.size())) {
    t.insert(std::size_t(std::max(FCursorPos, 0)), insert);
    FCursorPos += std::int32_t(insert.size());
  } else {
    t += insert;
    FCursorPos = std::int32_t(t.size());
  }
}

std::int32_t TPANX_Edit::PositionAt(std::int32_t x) {
  GetFont();
  const std::u16string shown = DisplayedText();
  if (!FFont.Font) return std::int32_t(shown.size());
  // FTextPos is added because x is relative to the visible part, while the font measures from the
  // start of the text. Without a font the position is the end.
  return FFont.Font->TextIndex(shown, x + FTextPos - 2, FFont.CharGap);
}

void TPANX_Edit::DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) {
  TPANX_Label::DoMouseDown(button, x, y);
  if (button != 0 || FDeleted) return;
  SetKeyboardFocus();
  FCursorPos = PositionAt(x);
  // Start and end meet at the caret, which gives a following drag its fixed end.
  FSelStart = FSelEnd = FCursorPos;
}

void TPANX_Edit::DoMouseMove(std::int32_t x, std::int32_t y) {
  TPANX_Label::DoMouseMove(x, y);
  if (!FMouseDown[0] || FDeleted) return;
  const std::int32_t p = PositionAt(x);
  // Nothing changes until the pointer reaches another character position.
  if (p == FCursorPos) return;
  HandleSelect(FCursorPos, p, true);
  FCursorPos = p;
}

void TPANX_Edit::DrawBackground(const TPANX_Texture& t, float x, float y, float w, float h) {
  // Also keeps the divisions by the width below from dividing by zero.
  if (t.Width <= 0) return;
  const double tw = t.Width, s = tw / 3;
  const float sf = float(s);
  // The outer thirds keep their width and the middle is stretched from a column one texel wide. A
  // texture 30 wide gives ends of 10 pixels and a middle of w - 20 taken from texel 10.
  PANX_DrawTexture(x, y, sf, h, t.ID, s / tw, 1, 0, 0);
  PANX_DrawTexture(x + sf, y, w - 2 * sf, h, t.ID, 1 / tw, 1, s / tw, 0);
  PANX_DrawTexture(x + w - sf, y, sf, h, t.ID, s / tw, 1, (tw - s) / tw, 0);
}

void TPANX_Edit::DrawSelection(float a, float y) {
  const std::u16string shown = DisplayedText();
  const std::size_t s = std::min<std::size_t>(std::size_t(GetSelStart()), shown.size());
  const std::size_t e = std::min<std::size_t>(std::size_t(GetSelEnd()), shown.size());
  // The font must be loaded; DoDraw returns before this call when there is none.
  TOGL_Font_Base& f = *FFont.Font;
  const float x = float(GetAbsX() + 3 + f.TextWidth(std::u16string_view(shown).substr(0, s), FFont.CharGap) - FTextPos);
  PANX_DrawColouredQuadRGBA(x, y, float(f.TextWidth(std::u16string_view(shown).substr(s, e - s), FFont.CharGap)),
                            float(f.StepH()), 0.75f, 0.75f, 0.75f, a * 0.25f);
}

void TPANX_Edit::DoDraw() {
  FPosVis = FPos;
  if (FHasResized) {
    DoResize();
    FHasResized = false;
    FNeedAuto = true;
  }
  const float a = GetAlpha();
  TPANX_Texture& skin = FTextures[1];
  // A named skin replaces the plain background even if it fails to load, in which case no
  // background is drawn.
  if (!skin.Filename.empty()) {
    TryToLoadTexture(skin, false);
    if (skin.ID != 0 && FColour2.A * a > 0) {
      PANX_DefaultShaderUse();
      PANXCanvas->QuadColour(FColour2.R, FColour2.G, FColour2.B, FColour2.A * a);
      DrawBackground(skin, float(GetAbsX()), float(GetAbsY()), float(FW), float(FH));
      PANX_MainShaderUse();
    }
  } else {
    DoBackground(a);
  }
  if (FBevel && FColour.A * a > 0)
    DoBevel(float(GetAbsX()), float(GetAbsY()), float(FW), float(FH), a * FColour.A, FBevelCol1, FBevelCol2);
  GetFont();
  TOGL_Font_Base* font = FFont.Font;
  if (!font) return;
  const std::u16string shown = DisplayedText();
  const std::int32_t step = font->StepH();
  // Automatic height follows the font exactly, while a fixed height only grows to fit it: a step
  // of 16 needs at least 20.
  if (FAutoHeight) {
    if (FH != step + 4) FH = step + 4;
  } else if (FH < step + 4) {
    FH = step + 4;
  }
  if (FAutosize) FW = std::max(FW, double(font->TextWidth(shown, FFont.CharGap) + 4));
  const TPANX_Colour colour = GetEnabled() ? FFont.Colour : FFont.Disabled;
  if (!(colour.A * a > 0)) return;
  const double ax = GetAbsX(), ay = GetAbsY();
  // Centres the line in whole pixels: top 100, height 24 and step 16 give 104.
  const float ty = float(itrunc(ay) + itrunc(FH) / 2 - step / 2);
  if (HasSelection()) {
    PANX_MainShaderUse();
    DrawSelection(a, ty);
  }
  const bool clip = FScissor && FScissorBorder >= 1;
  if (clip) {
    const std::int32_t b = FScissorBorder;
    ScissorStack.ApplyScissor(itrunc(ax) + b, itrunc(PANXCanvas->Height() - ay - FH) + b, itrunc(FW) - 2 * b,
                              itrunc(FH) - 2 * b);
  }
  const std::size_t caret = std::min<std::size_t>(FCursorPos < 0 ? shown.size() : std::size_t(FCursorPos), shown.size());
  const std::int32_t before = font->TextWidth(std::u16string_view(shown).substr(0, caret), FFont.CharGap);
  const std::int32_t c = before + 3 - FTextPos;
  // Scrolls just enough to show the caret. With FW 100 and 150 pixels before the caret, c is 153
  // and FTextPos becomes 56, which puts the caret at 97. Going back to the start then gives c =
  // -53 and FTextPos 1, with the caret at 2.
  if (c + 3 > FW)
    FTextPos += c + 3 - itrunc(FW);
  else if (c - 2 < 0)
    FTextPos += c - 2;
  PANX_FontDrawText(FFont, colour, a, shown, float(itrunc(ax) + 4 - FTextPos), ty);
  PANX_MainShaderUse();
  if (PANX_KeyboardEle == this && FCursorPos >= 0) {
    // The caret fades in and out over a second: its strength is 0.5 at 250 ms, 1 at 500 and 0.5
    // again at 750.
    std::uint32_t t = PANXClock->TickCount() % 1000;
    if (t > 500) t = 1000 - t;
    PANX_DrawColouredQuadRGBA(float(ax + 3 + before - FTextPos), ty, 2, float(step), colour.R, colour.G, colour.B,
                              colour.A * a * float(t) / 500);
  }
  if (clip) ScissorStack.RemoveScissor();
}

// ---- Text box -----------------------------------------------------------------------------------

TPANX_TextBox::TPANX_TextBox(TPANX_Element* parent, bool special) : TPANX_Label(parent, special) {
  FBevel = true;
  FAcceptsMouseWheel = true;
  FScissor = true;
  FTAV = avTop;
  FPadding = 4;
  FNoHighlight = true;
}

// Counts the lines as drawn, so a wrapped text counts its wrapped lines.
std::int32_t TPANX_TextBox::DisplayLines() const {
  return std::int32_t(FWordWrap ? FWText.size() : FTexts.size());
}

// The largest scroll offset: a text 300 high in a box of 102 gives 200, and a text that fits gives
// 0.
std::int32_t TPANX_TextBox::Bottom(std::int32_t n) { return std::max(0, GetMaxSize(n) - itrunc(FH - 2)); }

void TPANX_TextBox::SetText(const std::u16string& value) {
  // Only an empty text sends the view back to the top. With other text the offset stays, and
  // DoUpdateScroll lowers it if the new text is too short.
  if (value.empty()) {
    for (int i = 0; i < 2; ++i)
      if (TPANX_Scrollbar* b = PANX_Scrollbar(this, i)) b->ResetPosition();
    FPos = 0;
    FPosVis = 0;
  }
  TPANX_Label::SetText(value);
  FUpdateScroll = true;
}

void TPANX_TextBox::AddText(const std::u16string& value) {
  // Measured before the text is added, as afterwards it could not be told whether the view was at
  // the end. A reader who has scrolled up stays where he is.
  const std::int32_t last = Bottom(DisplayLines());
  TPANX_Label::AddText(value);
  if (FPos != last) return;
  FPos = Bottom(DisplayLines());  // every line the text wrapped into, so that the view stays at the end
  if (TPANX_Scrollbar* bar = PANX_Scrollbar(this, 0)) {
    // The bar has to learn the new height before it takes the new position.
    DoUpdateScroll();
    bar->FPosition = FPos;
  }
}

void TPANX_TextBox::SetTextEnd(const std::u16string& value) {
  TPANX_Scrollbar* bar = PANX_Scrollbar(this, 0);
  const bool at_end = bar && bar->FPosition == bar->FArea;
  SetText(value);
  // The bar is looked up again after the text change. Its FArea is read only after DoUpdateScroll,
  // as the old value belongs to the old text.
  if (!at_end || !(bar = PANX_Scrollbar(this, 0))) return;
  DoUpdateScroll();
  bar->FPosition = bar->FArea;
  Scrolled(bar->FArea, bar);
}

std::int32_t TPANX_TextBox::GetItemUnderMouse(std::int32_t y) {
  GetFont();
  if (!FFont.Font || FFont.Font->StepH() == 0) return -1;
  const std::int32_t i = itrunc((y - FPadding + FPosVis) / FFont.Font->StepH());
  return i > std::int32_t(FTexts.size()) - 1 ? -1 : i;
}

void TPANX_TextBox::DoUpdateScroll() {
  TPANX_Scrollbar* bar = PANX_Scrollbar(this, 0);
  GetFont();
  if (!bar || !FFont.Font) return;
  const std::int32_t n = DisplayLines();
  bar->Update(itrunc(FH) - 2, GetMaxSize(n), this);
  // The text or the box has changed so that the offset is past the end; the view is pulled back
  // and the bar with it.
  if (Bottom(n) < FPos) {
    FPos = Bottom(n);
    bar->FPosition = FPos;
  }
  TPANX_Label::DoUpdateScroll();
}

void TPANX_TextBox::Scrolled(double value, TPANX_Element* scrollbar) {
  TPANX_Label::Scrolled(value, scrollbar);
  FPos = std::int32_t(value);
}

void TPANX_TextBox::DoResize() {
  TPANX_Label::DoResize();
  // A new size changes the visible height, so the bar's range must be worked out again.
  FUpdateScroll = true;
}

void TPANX_TextBox::DoDraw() {
  const double ax = GetAbsX(), ay = GetAbsY();
  // Clips to the whole box, with the vertical position counted from the canvas bottom. It must be
  // matched by the RemoveScissor after the label has drawn.
  ScissorStack.ApplyScissor(itrunc(ax), itrunc(PANXCanvas->Height() - ay - FH), itrunc(FW), itrunc(FH));
  TPANX_Label::DoDraw();
  ScissorStack.RemoveScissor();
}

}  // namespace render
