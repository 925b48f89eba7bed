/*
 * Keeps a CR-separated text as rows, tracks one selected row and draws the rows shifted up by a
 * scroll position. Mouse, key and property changes of the selection go through SetIndex, which
 * moves FPos, hands it to the linked scroll bar and runs the index callback; the bar answers
 * through Scrolled. Hit tests use FPos while drawing uses FPosVis, and both rest on ItemHeight, so
 * rows can be neither hit nor drawn without a font.
 */
#include "render/panx_listbox.h"

#include "render/font_system.h"
#include "render/panx_canvas.h"
#include "render/panx_kinds.h"
#include "render/panx_props.h"
#include "render/panx_scissor.h"
#include "render/panx_scrollbar.h"

#include <algorithm>
#include <cmath>

namespace render {

TPANX_Listbox::TPANX_Listbox(TPANX_Element* parent, bool special) : TPANX_Element(parent, special) {
  FBevel = true;
  FAcceptsMouseWheel = true;
}

std::int32_t TPANX_Listbox::ItemHeight() const { return FFont.Font ? FFont.Font->StepH() + 2 : 0; }

// A CR ends an item, so a trailing one adds no empty row: "a\rb" and "a\rb\r" both give two items,
// "a\r\rb" gives three. A non-empty text leaves FIndex as it was, and GetString answers an index
// past the new end with an empty string.
void TPANX_Listbox::SetText(const std::u16string& value) {
  if (value == FLValue) return;
  FLValue = value;
  FTexts.clear();
  if (value.empty()) FIndex = -1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < value.size(); ++i)
    if (value[i] == u'\r') {
      FTexts.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  if (start < value.size()) FTexts.push_back(value.substr(start));
  FUpdateScroll = true;
}

std::u16string TPANX_Listbox::GetText() const {
  std::u16string s;
  for (const std::u16string& t : FTexts) s += t + u'\r';
  return s;
}

std::u16string TPANX_Listbox::GetString(std::int32_t index) const {
  return index >= 0 && index < GetCount() ? FTexts[std::size_t(index)] : std::u16string();
}

void TPANX_Listbox::RunItemCallback(const std::string& text) {
  RunCallback(text, {"%id", "%index", "%line"}, {IdText(), std::to_string(FIndex), PANX_SafeString(GetString(FIndex))});
}

// Setting the index already held skips the scrolling but still runs the callback. With -1 the
// computed top lies above the view, and the clamp below brings FPos to 0.
void TPANX_Listbox::SetIndex(std::int32_t value) {
  const bool different = value != FIndex;
  FIndex = value;
  if (different && FFont.Font) {
    const std::int32_t ih = ItemHeight();
    const std::int32_t top = ih * FIndex;
    // With ih 20, FH 100 and FPos 0, item 7 has top 140, which is past 100, so FPos becomes 140 -
    // (5 - 1) * 20 = 60 and the item fills the last row.
    if (top - FPos < 0)
      FPos = top;
    else if (top - FPos > FH)
      FPos = top - (std::int32_t(std::trunc(FH / ih)) - 1) * ih;
    // Ten rows of 20 in a height of 100 allow at most 200 - 98 = 102. Content shorter than the
    // view makes that limit negative, and the outer max turns it into 0.
    FPos = std::max(0, std::min(FPos, ih * GetCount() - std::int32_t(std::trunc(FH - 2))));
  }
  if (different)
    if (TPANX_Scrollbar* bar = PANX_Scrollbar(this, 0)) {
      DoUpdateScroll();
      bar->FPosition = FPos;
    }
  // Rows are drawn from FPosVis, so without this copy the view would not jump along with FPos.
  FPosVis = FPos;
  TPANX_EventScope scope;
  RunItemCallback(FCALLBACK_INDEXSET);
}

std::int32_t TPANX_Listbox::GetItemUnderMouse(std::int32_t y) const {
  if (!FFont.Font) return -1;
  // y 45 with FPos 60 and rows of 20 gives 105 / 20, item 5. A y far enough above the list gives a
  // negative number, which is why a press tests for item >= 0.
  const std::int32_t i = std::int32_t(std::trunc(double(y + FPos) / ItemHeight()));
  return i > GetCount() - 1 ? -1 : i;
}

void TPANX_Listbox::DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) {
  const std::int32_t item = GetItemUnderMouse(y);
  if (item >= 0 && item != FIndex) SetIndex(item);
  if (item >= 0) RunItemCallback(FCALLBACK_ITEMCLICKED);
  TPANX_Element::DoMouseDown(button, x, y);
  // A callback above may have deleted the list, and a deleted element must not take the focus.
  if (!FDeleted) SetKeyboardFocus();
}

void TPANX_Listbox::DoMouseMove(std::int32_t x, std::int32_t y) {
  TPANX_Element::DoMouseMove(x, y);
  FMouseIndex = GetItemUnderMouse(y);
}

void TPANX_Listbox::DoKeyDown(std::uint32_t key) {
  TPANX_Element::DoKeyDown(key);
  if (FDeleted) return;
  // From no selection (-1) Down picks item 0; the selection stops at both ends and does not wrap.
  if (key == 40 && FIndex < GetCount() - 1)
    SetIndex(FIndex + 1);
  else if (key == 38 && FIndex > 0)
    SetIndex(FIndex - 1);
}

void TPANX_Listbox::DoUpdateScroll() {
  if (TPANX_Scrollbar* bar = PANX_Scrollbar(this, 0); bar && FFont.Font)
    bar->Update(std::int32_t(std::trunc(FH - 2)), ItemHeight() * GetCount(), this);
  TPANX_Element::DoUpdateScroll();
}

void TPANX_Listbox::Scrolled(double value, TPANX_Element* scrollbar) {
  TPANX_Element::Scrolled(value, scrollbar);
  FPos = std::int32_t(value);
}

void TPANX_Listbox::DoResize() {
  TPANX_Element::DoResize();
  FUpdateScroll = true;
}

bool TPANX_Listbox::SetProperty(std::int32_t prop, const TPANX_PropArgs& args) {
  switch (prop) {
    case PROP_TEXT: SetText(args.WideText(0)); return true;
    case PROP_INDEX: SetIndex(args.Int(0)); return true;
    case PROP_LINE: return true;  // read only
    default: return false;
  }
}

bool TPANX_Listbox::GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& r) {
  switch (prop) {
    case PROP_TEXT: r = TPANX_LuaValue::Wide(GetText()); return true;
    case PROP_INDEX: r = TPANX_LuaValue::Num(FIndex); return true;
    case PROP_LINE: r = TPANX_LuaValue::Wide(GetString(args.Int(0))); return true;
    default: return false;
  }
}

// The caller writes the script text through the returned pointer, so it must point at the member
// itself.
std::string* TPANX_Listbox::CallbackField(std::int32_t callback) {
  if (callback == CALLBACK_INDEXSET) return &FCALLBACK_INDEXSET;
  if (callback == CALLBACK_ITEMCLICKED) return &FCALLBACK_ITEMCLICKED;
  return TPANX_Element::CallbackField(callback);
}

void TPANX_Listbox::DoDraw() {
  const float a = GetAlpha();
  TPANX_Element::DoDraw();
  if (!(a > 0)) return;
  GetFont();
  TOGL_Font_Base* font = FFont.Font;
  if (!font) return;
  if (FUpdateScroll) DoUpdateScroll();
  const std::int32_t b = FCorners ? 2 : 0;
  const double ax = GetAbsX(), ay = GetAbsY();
  // The scissor box counts y from the bottom of the canvas: height 600, ay 100 and FH 200 give
  // 300. With corners the box shrinks by 2 pixels on each side.
  ScissorStack.ApplyScissor(std::int32_t(std::trunc(ax)) + b,
                            std::int32_t(std::trunc(PANXCanvas->Height() - ay - FH)) + b,
                            std::int32_t(std::trunc(FW)) - 2 * b, std::int32_t(std::trunc(FH)) - 2 * b);
  const std::int32_t ih = ItemHeight(), step_h = font->StepH();
  for (std::int32_t x = 0; x < GetCount(); ++x) {
    TPANX_Colour text = FFont.Colour;
    // FMouseIndex keeps its last row after the mouse has left, so FMouseOver has to agree.
    const bool under_mouse = x == FMouseIndex && FMouseOver;
    if (x == FIndex || under_mouse) {
      text = FFont.MouseOver;
      const TPANX_Colour& h = under_mouse ? FMouseOverCol : FHighlightCol;
      if (h.A * a > 0) {
        PANX_MainShaderUse();
        const float top = float(ay - FPosVis + x * ih);
        if (FCorners)
          PANX_DrawColouredQuadRGBA(float(ax + 2), top + 2, float(FW - 4), float(step_h), h.R, h.G, h.B, h.A * a);
        else
          PANX_DrawColouredQuadRGBA(float(ax + 1), top + 1, float(FW - 2), float(step_h + 2), h.R, h.G, h.B, h.A * a);
      }
    }
    if (text.A * a > 0)
      PANX_FontDrawText(FFont, text, a, FTexts[std::size_t(x)], float(std::trunc(ax) + 4),
                        float(std::trunc(ay) - std::trunc(FPosVis) + x * ih + 1));
  }
  ScissorStack.RemoveScissor();
  PANX_MainShaderUse();
}

}  // namespace render
