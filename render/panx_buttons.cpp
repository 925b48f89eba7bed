#include "render/panx_buttons.h"

#include "render/panx_canvas.h"
#include "render/panx_desktop.h"
#include "render/panx_kinds.h"

#include <algorithm>
#include <cmath>

namespace render {

// ---- Sprite-map button --------------------------------------------------------------------------

TPANX_SpriteMapButton::TPANX_SpriteMapButton(TPANX_Element* parent, bool special) : TPANX_Element(parent, special) {}

std::uint16_t TPANX_SpriteMapButton::StateColumn() const {
  if (!GetEnabled()) return FIndexs[3];
  if (FMouseDown[0]) return FIndexs[2];
  if (FMouseOver) return FIndexs[1];
  return FIndexs[0];
}

void TPANX_SpriteMapButton::DoBackground(float a) {
  TPANX_Texture& t = FTextures[0];
  if (t.Filename.empty()) return;
  TryToLoadTexture(t, true);
  if (t.ID == 0 || !(FColour.A * a > 0) || t.Width <= 0 || t.Height <= 0) return;
  const double fw = t.Anim.Animated && t.Anim.W > 0 ? t.Anim.W : t.Width;
  const double fh = t.Anim.Animated && t.Anim.H > 0 ? t.Anim.H : t.Height;
  const double tw = t.Width, th = t.Height;
  FH = fh;
  const double u = StateColumn() * fw / tw;
  const double du = FSubTexture ? fw / tw / 2 : fw / tw;
  const double v = (th / fh - 1 - FRow) * fh / th;
  TPANX_Canvas& c = *PANXCanvas;
  PANX_DefaultShaderUse();
  c.QuadColour(FColour.R, FColour.G, FColour.B, FColour.A * a);
  if (!FTexture_Blend) c.Blend(false);
  PANX_DrawTexture(float(GetAbsX()), float(GetAbsY()), float(FW), float(FH), t.ID, du, fh / th, u, v);
  if (!FTexture_Blend) c.Blend(true);
  PANX_MainShaderUse();
}

void TPANX_SpriteMapButton::DoMouseClick(std::uint8_t button, std::int32_t x, std::int32_t y) {
  TPANX_Element::DoMouseClick(button, x, y);
  if (FCustomMouseClick && !FDeleted) FCustomMouseClick(FTag);
}

// ---- Pair -----------------------------------------------------------------------------------------

TPANX_SpriteMapButtons::TPANX_SpriteMapButtons(TPANX_Element* parent, bool special) : TPANX_Element(parent, special) {
  FColour = {0, 0, 0, 0};
}

void TPANX_SpriteMapButtons::MakeButtons() {
  for (std::size_t i = 0; i < 2; ++i) {
    TPANX_Element* b = CreateAElement(TYPE_SPRITEMAPBUTTON, this, false);
    b->FID = PANX_Registry.AddElement(b);
    FButtons[i] = static_cast<TPANX_SpriteMapButton*>(b);
  }
  setIsHalf(false);
}

TPANX_SpriteMapButton* TPANX_SpriteMapButtons::getButton(std::int32_t index) const {
  if (index < 0 || index > 1) return nullptr;
  TPANX_SpriteMapButton* b = FButtons[std::size_t(index)];
  return b && std::find(FChildren.begin(), FChildren.end(), b) != FChildren.end() ? b : nullptr;
}

void TPANX_SpriteMapButtons::setIsHalf(bool value) {
  FIsHalf = value;
  const std::int32_t full = std::int32_t(std::trunc(FW));
  const std::int32_t w = value ? full / 2 : full;
  if (TPANX_SpriteMapButton* b0 = getButton(0)) {
    b0->SetWidth(FW);
    b0->SetHeight(FH);
  }
  if (TPANX_SpriteMapButton* b1 = getButton(1)) {
    b1->FX = w;
    b1->SetWidth(w);
    b1->SetHeight(FH);
    b1->SetVisible(FIsHalf);
    b1->FSubTexture = true;
    b1->FSubCoords = SetSubCoords(w, 0, w, std::int32_t(std::trunc(FH)));
  }
}

void TPANX_SpriteMapButtons::SetTexture(const std::string& value) {
  for (std::int32_t i = 0; i < 2; ++i)
    if (TPANX_SpriteMapButton* b = getButton(i)) b->SetTexture(value);
}

void TPANX_SpriteMapButtons::DoResize() {
  TPANX_Element::DoResize();
  setIsHalf(FIsHalf);
}

}  // namespace render
