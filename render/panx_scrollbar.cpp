/*
 * Turns mouse drags and wheel turns into scroll positions, draws the thumb, and shifts the content
 * of scroll boxes. An owner calls Update with its page and content sizes, which fixes the range
 * and the thumb length. Input then ends in UpdateScrollPos, which hands the new position to the
 * owner's Scrolled. A scroll box stores it there and applies it in its absolute positions and
 * mouse offsets. All live bars are listed in g_bars, so that an element that goes away can be
 * dropped from them.
 */
#include "render/panx_scrollbar.h"

#include "render/panx_canvas.h"
#include "render/panx_kinds.h"
#include "render/panx_label.h"
#include "render/panx_props.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

namespace {
std::vector<TPANX_Scrollbar*> g_bars;  // every live scroll bar

// Lines of a label laid out from the bottom scroll the other way.
bool top_down(const TPANX_Element* e) {
  const auto* label = dynamic_cast<const TPANX_Label*>(e);
  // An element that is no label, or null, counts as laid out from the top.
  return !label || label->FTopDown;
}

bool smooth(const TPANX_Element* e) {
  return e && (e->FSmoothScroll || dynamic_cast<const TPANX_ScrollBox*>(e) || e->ElementType() == TYPE_TEXTBOX);
}
}  // namespace

void PANX_ScrollbarsForget(const TPANX_Element* gone) {
  // A bar keeps a plain pointer to the element it scrolls, so all bars are told before that
  // pointer could dangle.
  for (TPANX_Scrollbar* b : g_bars) b->ForgetScrollParent(gone);
}

TPANX_Scrollbar* PANX_Scrollbar(const TPANX_Element* e, int i) {
  if (!e || i < 0 || i > 1) return nullptr;
  TPANX_Element* b = e->FScrollbar[std::size_t(i)];
  // The type test is what makes the static_cast valid; an element of another kind in the slot
  // gives null. Scroll boxes use slot 0 for vertical and slot 1 for horizontal scrolling.
  return b && b->ElementType() == TYPE_SCROLLBAR ? static_cast<TPANX_Scrollbar*>(b) : nullptr;
}

// ---- Scroll bar ---------------------------------------------------------------------------------

TPANX_Scrollbar::TPANX_Scrollbar(TPANX_Element* parent, bool special) : TPANX_Element(parent, special) {
  g_bars.push_back(this);
}

TPANX_Scrollbar::~TPANX_Scrollbar() {
  Detach();  // while still a scroll bar, so that links to it are cleared
  g_bars.erase(std::remove(g_bars.begin(), g_bars.end(), this), g_bars.end());
}

std::int32_t TPANX_Scrollbar::GetScrollTypeSize() const {
  return std::int32_t(std::trunc(FScrollType ? FH : FW));
}

double TPANX_Scrollbar::Factor() const {
  // Content units per pixel of thumb travel: a track of 200 with a thumb of 50 and an FArea of 300
  // gives 2. With no travel it is 0, which MouseWheelScroll checks before dividing by it.
  const std::int32_t travel = GetScrollTypeSize() - FScrollSize;
  return travel > 0 ? double(FArea) / travel : 0;
}

void TPANX_Scrollbar::Update(std::int32_t page_size, std::int32_t max_size, TPANX_Element* parent) {
  FScrollParent = parent;
  // Drops what is left of a smooth scroll, since it was measured in pixels of the old thumb
  // travel.
  FSLA = 0;
  FPageSize = page_size;
  if (max_size < page_size) {
    FArea = 0;
    FScrollSize = page_size;
  } else {
    FArea = std::max(max_size - page_size, 0);
    // The thumb takes the share of the track that the page has of the content: a track of 200,
    // page 100 and content 400 give a thumb of 50 and an FArea of 300. The zero test avoids
    // dividing by an empty content.
    FScrollSize = max_size == 0 ? 0 : std::int32_t(std::trunc(double(GetScrollTypeSize()) * page_size / max_size));
  }
  // Content that shrank may leave the old position past the new end.
  FPosition = std::min(FPosition, FArea);
  if (FAutoHideScrollbar) FVisible = page_size < max_size;
  FNeedsUpdate = true;
}

void TPANX_Scrollbar::UpdateScrollPos(double x, double y) {
  // Mouse moves arrive here without a drag too; only DoMouseDown or MoveScroll opens the way.
  if (!FScrolling) return;
  double d;
  if (FScrollType) {
    d = y - FScrollXY[1];
    if (!top_down(FScrollParent)) d = -d;
  } else {
    d = x - FScrollXY[0];
  }
  const std::int32_t travel = GetScrollTypeSize() - FScrollSize;
  if (travel <= 0) return;  // the thumb fills the track: nothing to move
  // Measured from where the drag began, not from the last move, so rounding does not add up. With
  // an FArea of 300 and a travel of 150, dragging 30 pixels from position 40 gives 100.
  const double p = std::max(0.0, std::min(double(FArea), d * FArea / travel + FScrollPos));
  FPosition = std::int32_t(std::trunc(p));
  if (FScrollParent) FScrollParent->Scrolled(FPosition, this);
}

void TPANX_Scrollbar::MoveScroll(double x, double y) {
  FScrolling = true;
  // With the origin at zero, x and y act as distances in thumb pixels from the present position.
  // This reuses the drag state, so a drag under way ends here.
  FScrollXY = {0, 0};
  FScrollPos = FPosition;
  UpdateScrollPos(x, y);
  FScrolling = false;
}

void TPANX_Scrollbar::MouseWheelScroll(std::int32_t delta) {
  const double k = Factor();
  if (FArea <= 0 || GetScrollTypeSize() - FScrollSize < 1 || k <= 0) return;
  // One notch is 120, and turning the wheel up is positive, so the sign is reversed to move
  // towards the start.
  const double notches = -delta / 120.0;
  if (smooth(FScrollParent))
    FSLA += std::max(FPageSize / k * 0.3, 1.0) * notches;
  else
    MoveScroll(0, notches * FPageSize / k);
}

void TPANX_Scrollbar::DoMouseDown(std::uint8_t, std::int32_t x, std::int32_t y) {
  FScrolling = true;
  FScrollXY = {x, y};
  FScrollPos = FPosition;
}

void TPANX_Scrollbar::DoMouseMove_Any(std::int32_t x, std::int32_t y) { UpdateScrollPos(x, y); }

void TPANX_Scrollbar::DoMouseUp_Any(std::uint8_t, std::int32_t x, std::int32_t y) {
  // The final position must be taken before FScrolling is cleared, or UpdateScrollPos would ignore
  // it.
  UpdateScrollPos(x, y);
  FScrolling = false;
}

bool TPANX_Scrollbar::SetProperty(std::int32_t prop, const TPANX_PropArgs& args) {
  switch (prop) {
    case PROP_VERTICAL: FScrollType = args.Bool(0); return true;
    case PROP_AUTOHIDESCROLL: FAutoHideScrollbar = args.Bool(0); return true;
    default: return false;
  }
}

bool TPANX_Scrollbar::GetProperty(std::int32_t prop, const TPANX_PropArgs&, TPANX_LuaValue& r) {
  switch (prop) {
    case PROP_VERTICAL: r = TPANX_LuaValue::Bool(FScrollType); return true;
    case PROP_AUTOHIDESCROLL: r = TPANX_LuaValue::Bool(FAutoHideScrollbar); return true;
    default: return false;
  }
}

void TPANX_Scrollbar::DoDraw() {
  if (FSLA != 0) {
    const double rest = std::fabs(FSLA);
    // Moves a share of the rest that grows with the frame time: 15 left at a frame time of 0.025
    // moves 1.5. The minimum of 0.1 lets the motion finish instead of fading forever, and the cap
    // at the rest prevents overshooting.
    const double step = std::copysign(std::min(std::max(std::fabs(PANXClock->FrameTime() / 0.25 * FSLA), 0.1), rest), FSLA);
    FSLA -= step;
    if (std::fabs(FSLA) < 0.01) FSLA = 0;
    MoveScroll(0, step);
  }
  const float a = GetAlpha();
  const bool way = FScrollType ? top_down(FScrollParent) : true;
  TPANX_Element::DoDraw();
  TPANX_Texture& t = FTextures[1];
  if (t.Filename.empty()) return;
  TryToLoadTexture(t, false);
  if (t.ID == 0 || !(FColour2.A * a > 0)) return;
  // Keeps the thumb at least as long as its picture. This has to wait until the texture is loaded,
  // when its size is known.
  if (FNeedsUpdate) FScrollSize = std::max(FScrollSize, FScrollType ? t.Height : t.Width);
  const std::int32_t track = GetScrollTypeSize();
  std::int32_t offset = 0, length = track;
  // Without a scroll range the thumb fills the track. Otherwise position 150 of 300, on a track of
  // 200 with a thumb of 50, gives offset 75; content laid out from the bottom counts from the
  // other end.
  if (FArea != 0) {
    const double f = double(FPosition) / FArea;
    offset = std::int32_t(std::trunc((track - FScrollSize) * (way ? f : 1 - f)));
    length = FScrollSize;
  }
  DrawScroll(offset, length);
}

void TPANX_Scrollbar::DrawScroll(std::int32_t offset, std::int32_t length) {
  const TPANX_Texture& t = FTextures[1];
  if (t.Width <= 0 || t.Height <= 0) return;
  TPANX_Canvas& c = *PANXCanvas;
  const float a = GetAlpha();
  PANX_DefaultShaderUse();
  c.QuadColour(FColour2.R, FColour2.G, FColour2.B, FColour2.A * a);
  const float x = float(GetAbsX()), y = float(GetAbsY());
  const double tw = t.Width, th = t.Height;
  if (FScrollType) {
    // Draws the thumb in three parts, so that its ends keep their shape at any length. With a
    // picture 30 high the caps are 10 pixels each, and the middle stretches a single row of the
    // picture.
    const std::int32_t s = t.Height / 3;
    const float w = float(FW);
    // texture v counts from the picture's bottom row
    PANX_DrawTexture(x, y + offset, w, float(s), t.ID, 1, s / th, 0, (th - s) / th);
    PANX_DrawTexture(x, y + offset + s, w, float(length - 2 * s), t.ID, 1, 1 / th, 0, (th - s - 1) / th);
    PANX_DrawTexture(x, y + offset + length - s, w, float(s), t.ID, 1, s / th, 0, 0);
  } else {
    const std::int32_t s = t.Width / 3;
    const float h = float(FH), top = y + float(t.Height) - h;
    PANX_DrawTexture(x + offset, top, float(s), h, t.ID, s / tw, 1, 0, 0);
    PANX_DrawTexture(x + offset + s, top, float(length - 2 * s), h, t.ID, 1 / tw, 1, s / tw, 0);
    PANX_DrawTexture(x + offset + length - s, top, float(s), h, t.ID, s / tw, 1, (tw - s) / tw, 0);
  }
  PANX_MainShaderUse();
}

// ---- Scroll box ---------------------------------------------------------------------------------

TPANX_ScrollBox::TPANX_ScrollBox(TPANX_Element* parent, bool special) : TPANX_Element(parent, special) {
  FScissor = true;
  FAcceptsMouseWheel = true;
}

void TPANX_ScrollBox::DoResize() {
  TPANX_Element::DoResize();
  // Only marks the work; DoDraw does it, so many changes between two draws cost one pass over the
  // children.
  FUpdateScroll = true;
}

void TPANX_ScrollBox::ChildResized(TPANX_Element* child) {
  TPANX_Element::ChildResized(child);
  FUpdateScroll = true;
}

void TPANX_ScrollBox::AddChild(TPANX_Element* e) {
  TPANX_Element::AddChild(e);
  FUpdateScroll = true;
}

void TPANX_ScrollBox::DoDraw() {
  TPANX_Element::DoDraw();
  if (FUpdateScroll) DoUpdateScroll();
}

void TPANX_ScrollBox::DoUpdateScroll() {
  // Without children these starting values leave a negative content size, which counts as fitting
  // the page: the range becomes 0 and the position returns to 0.
  std::int32_t min_x = 99999, min_y = 99999, max_x = -99999, max_y = -99999;
  for (const TPANX_Element* c : FChildren) {
    if (!c) continue;
    min_x = std::min(min_x, std::int32_t(std::trunc(c->FX)));
    min_y = std::min(min_y, std::int32_t(std::trunc(c->FY)));
    max_x = std::max(max_x, std::int32_t(std::trunc(c->FX + c->FW)));
    max_y = std::max(max_y, std::int32_t(std::trunc(c->FY + c->FH)));
  }
  const std::int32_t content_h = max_y - min_y, content_w = max_x - min_x;
  const std::int32_t page_h = std::int32_t(std::trunc(FH - 2)), page_w = std::int32_t(std::trunc(FW - 2));
  if (TPANX_Scrollbar* v = PANX_Scrollbar(this, 0)) {
    v->Update(page_h, content_h, this);
    // Runs after Update, so the box's own auto-hide setting has the last word over the bar's.
    if (FAutoHideScrollbar) v->SetVisible(content_h >= page_h);
  }
  if (TPANX_Scrollbar* h = PANX_Scrollbar(this, 1)) {
    h->Update(page_w, content_w, this);
    if (FAutoHideScrollbar) h->SetVisible(content_w >= page_w);
  }
  if (content_w < page_w) FPosX = 0;
  if (content_h < page_h) FPos = 0;
  TPANX_Element::DoUpdateScroll();
}

void TPANX_ScrollBox::Scrolled(double value, TPANX_Element* scrollbar) {
  TPANX_Element::Scrolled(value, scrollbar);
  if (scrollbar && scrollbar == FScrollbar[0])
    FPos = std::int32_t(value);
  else
    FPosX = std::int32_t(value);
}

double TPANX_ScrollBox::GetAbsX() const {
  const double x = TPANX_Element::GetAbsX();
  // The scroll offset is taken off only while FIsDrawing is not set: x 50 with FPosX 20 then gives
  // 30.
  return FIsDrawing ? x : x - FPosX;
}

double TPANX_ScrollBox::GetAbsY() const {
  const double y = TPANX_Element::GetAbsY();
  return FIsDrawing ? y : y - std::trunc(FPosVis);
}

void TPANX_ScrollBox::AddMouseOffset(std::int32_t& x, std::int32_t& y) {
  x += FPosX;
  // Adds back what GetAbsY takes off, truncated the same way so that the two agree to the pixel: y
  // 30 with FPosVis 40.7 becomes 70.
  y += std::int32_t(std::trunc(FPosVis));
}

bool TPANX_ScrollBox::SetProperty(std::int32_t prop, const TPANX_PropArgs& args) {
  if (prop != PROP_AUTOHIDESCROLL) return false;
  FAutoHideScrollbar = args.Bool(0);
  return true;
}

bool TPANX_ScrollBox::GetProperty(std::int32_t prop, const TPANX_PropArgs&, TPANX_LuaValue& r) {
  if (prop != PROP_AUTOHIDESCROLL) return false;
  r = TPANX_LuaValue::Bool(FAutoHideScrollbar);
  return true;
}

void TPANX_ScrollBox::ResetPosXY() {
  FPosX = 0;
  FPos = 0;
  for (int i = 0; i < 2; ++i)
    if (TPANX_Scrollbar* b = PANX_Scrollbar(this, i)) b->ResetPosition();
}

}  // namespace render
