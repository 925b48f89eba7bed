/*
 * Keeps the value of a check box and of a progress bar, and draws it over the element's
 * background. Mouse input and script properties both go through SetChecked or SetProgress, which
 * store a changed value and then run its callback. Drawing lets the base element paint first and
 * then adds the second texture if one is named, or else a fill in FColour2 or the gradient.
 */
#include "render/panx_checkbox.h"

#include "render/panx_canvas.h"
#include "render/panx_kinds.h"
#include "render/panx_props.h"

#include <algorithm>
#include <cmath>

namespace render {

const char* BToS(bool value) { return value ? "true" : "false"; }

namespace {
// The second texture drawn whole over the element, tinted FColour2.
bool draw_second_texture(TPANX_Element& e, float a) {
  TPANX_Texture& t = e.FTextures[1];
  // The result tells whether a second texture is named, not whether it was drawn. Callers then
  // leave out the colour fill even while the texture has no ID or is fully transparent.
  if (t.Filename.empty()) return false;
  e.TryToLoadTexture(t, false);
  if (t.ID != 0 && e.FColour2.A * a > 0) {
    PANX_DefaultShaderUse();
    PANXCanvas->QuadColour(e.FColour2.R, e.FColour2.G, e.FColour2.B, e.FColour2.A * a);
    PANX_DrawTexture(float(e.GetAbsX()), float(e.GetAbsY()), float(e.FW), float(e.FH), t.ID, 1, 1, 0, 0);
    PANX_MainShaderUse();
  }
  return true;
}

void fill(const TPANX_Element& e, float x, float y, float w, float h, float a) {
  const TPANX_Colour& c = e.FColour2;
  if (e.FGradient) {
    const TPANX_Colour &g1 = e.FGradientColour, &g2 = e.FGradientColour2;
    // FColour2's alpha scales the gradient as well: with FColour2.A 0.5, element alpha 1 and a
    // gradient alpha of 0.5, that end is drawn at 0.25.
    const float k = c.A * a;
    PANX_DrawGradient(x, y, w, h, g1.R, g1.G, g1.B, g1.A * k, g2.R, g2.G, g2.B, g2.A * k);
  } else {
    PANX_DrawColouredQuadRGBA(x, y, w, h, c.R, c.G, c.B, c.A * a);
  }
}
}  // namespace

// ---- Check box ----------------------------------------------------------------------------------

TPANX_CheckBox::TPANX_CheckBox(TPANX_Element* parent, bool special) : TPANX_Element(parent, special) {
  FW = 20;
  FH = 20;
}

void TPANX_CheckBox::SetChecked(bool value) {
  // Setting the same value again runs no callback, which also ends the recursion when a callback
  // sets the value it was just given.
  if (value == FChecked) return;
  // Stored before the callback runs, so a script that reads the property there gets the new value.
  FChecked = value;
  TPANX_EventScope scope;
  RunCallback(FCALLBACK_CHECKED, {"%id", "%value"}, {IdText(), BToS(value)});
}

bool TPANX_CheckBox::SetProperty(std::int32_t prop, const TPANX_PropArgs& args) {
  if (prop != PROP_CHECKED) return false;
  SetChecked(args.Bool(0));
  return true;
}

bool TPANX_CheckBox::GetProperty(std::int32_t prop, const TPANX_PropArgs&, TPANX_LuaValue& r) {
  if (prop != PROP_CHECKED) return false;
  r = TPANX_LuaValue::Bool(FChecked);
  return true;
}

std::string* TPANX_CheckBox::CallbackField(std::int32_t callback) {
  // Kinds answer for their own callback and leave the others to the base element.
  return callback == CALLBACK_CHECKED ? &FCALLBACK_CHECKED : TPANX_Element::CallbackField(callback);
}

void TPANX_CheckBox::DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) {
  // Toggles before the base handler, so the checked callback comes ahead of the base handling of
  // the press. The button number is not tested here.
  SetChecked(!FChecked);
  TPANX_Element::DoMouseDown(button, x, y);
}

void TPANX_CheckBox::DoDraw() {
  const float a = GetAlpha();
  TPANX_Element::DoDraw();
  if (!FChecked) return;
  if (draw_second_texture(*this, a)) return;
  if (FColour2.A * a > 0)
    fill(*this, float(GetAbsX() + 3), float(GetAbsY() + 3), float(FW - 6), float(FH - 6), a);
}

// ---- Progress bar -------------------------------------------------------------------------------

TPANX_ProgressBar::TPANX_ProgressBar(TPANX_Element* parent, bool special) : TPANX_Element(parent, special) {
  FBevel = true;
}

void TPANX_ProgressBar::SetProgress(std::int32_t value) {
  // While dragging, moves that round to the same value end here and run no callback.
  if (value == FProgress) return;
  FProgress = value;
  TPANX_EventScope scope;
  RunCallback(FCallback_PROGRESS, {"%id", "%p"}, {IdText(), std::to_string(value)});
}

bool TPANX_ProgressBar::SetProperty(std::int32_t prop, const TPANX_PropArgs& args) {
  switch (prop) {
    case PROP_MINMAX:
      FMin = args.Int(0);
      FMax = args.Int(1);
      return true;
    case PROP_PROGRESS: SetProgress(args.Int(0)); return true;
    default: return false;
  }
}

bool TPANX_ProgressBar::GetProperty(std::int32_t prop, const TPANX_PropArgs&, TPANX_LuaValue& r) {
  switch (prop) {
    case PROP_MINMAX:
      // Starts from a fresh value, so the table holds just min and max.
      r = TPANX_LuaValue();
      r.Kind = TPANX_LuaValue::vTable;
      r.Add("min", FMin).Add("max", FMax);
      return true;
    case PROP_PROGRESS: r = TPANX_LuaValue::Num(FProgress); return true;
    default: return false;
  }
}

std::string* TPANX_ProgressBar::CallbackField(std::int32_t callback) {
  return callback == CALLBACK_PROGRESS ? &FCallback_PROGRESS : TPANX_Element::CallbackField(callback);
}

std::int32_t TPANX_ProgressBar::ValueAt(std::int32_t x) const {
  // Without a width there is no position to measure, and the division below would be by zero.
  if (!(FW > 0)) return FMin;
  // Maps a position inside the bar to the nearest whole step. With FW 200 and a range of 0 to 50,
  // x = 100 gives 25. A reversed range works too: from 100 down to 0, x = 50 gives 100 - 25 = 75.
  // Doubles keep the difference of two distant limits from overflowing.
  const double v = double(FMin) + std::nearbyint(x / FW * (double(FMax) - FMin));
  // std::clamp needs its lower bound first, so a reversed range is put in order. The clamp matters
  // when x lies outside the bar.
  const double lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
  return std::int32_t(std::clamp(v, lo, hi));
}

void TPANX_ProgressBar::DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) {
  SetProgress(ValueAt(x));
  TPANX_Element::DoMouseDown(button, x, y);
}

void TPANX_ProgressBar::DoMouseMove(std::int32_t x, std::int32_t y) {
  // Follows the pointer only while this bar holds the press and the button is 0; plain hovering
  // changes nothing.
  if (MouseDownEle == this && MouseDownButton == 0) SetProgress(ValueAt(x));
  TPANX_Element::DoMouseMove(x, y);
}

void TPANX_ProgressBar::DoDraw() {
  const float a = GetAlpha();
  TPANX_Element::DoDraw();
  if (draw_second_texture(*this, a)) return;
  if (!(FColour2.A * a > 0) || FMax == FMin) return;  // Min = Max: no fill
  // The sign cancels for a reversed range: from 100 down to 0, progress 75 gives -25 / -100 =
  // 0.25.
  const double ratio = (double(FProgress) - FMin) / (double(FMax) - FMin);
  if (!(ratio > 0)) return;
  // The fill keeps one pixel clear on each side and grows in whole pixels: a bar 102 wide at ratio
  // 0.25 is filled for 25.
  fill(*this, float(GetAbsX() + 1), float(GetAbsY() + 1), float(std::trunc(ratio * (FW - 2))), float(FH - 2), a);
}

}  // namespace render
