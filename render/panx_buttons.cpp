/*
 * Draws skinned buttons and lays out a pair of them. DoBackground picks a picture cell from the
 * mouse and enabled state, loads its textures by name, and draws through PANXCanvas with the plain
 * quad program before putting blending and the main program back. Drawing a textured button can
 * also set its FH from the frame size, so the height may change at the first draw. The pair
 * creates two registered child buttons and passes size, texture and mode on to them, so
 * MakeButtons must run before those settings reach anything.
 */
#include "render/panx_buttons.h"

#include "render/panx_canvas.h"
#include "render/panx_desktop.h"
#include "render/panx_kinds.h"

#include <algorithm>
#include <cmath>

namespace render {

// ---- Image button -------------------------------------------------------------------------------

namespace {
// Width of one animation frame, or of the whole texture when it is not animated or its descriptor
// has no positive frame width.
double frame_w(const TPANX_Texture& t) { return t.Anim.Animated && t.Anim.W > 0 ? t.Anim.W : t.Width; }
double frame_h(const TPANX_Texture& t) { return t.Anim.Animated && t.Anim.H > 0 ? t.Anim.H : t.Height; }
}  // namespace

void DrawTheTexture(std::int32_t frame, const TPANX_Texture& t, float x, float y, float w, float h) {
  // A texture without a size has nothing to show, and the divisions below need both sizes above
  // zero.
  if (t.Width <= 0 || t.Height <= 0) return;
  if (!t.Anim.Animated || t.Anim.W <= 0 || t.Anim.H <= 0) {
    PANX_DrawTexture(x, y, w, h, t.ID, 1, 1, 0, 0);
    return;
  }
  const double fw = t.Anim.W, fh = t.Anim.H;
  // Frames run along a row and then on to the next. A 96 x 64 texture with 32 x 32 frames has 3
  // columns, so frame 4 is column 1, row 1, at texture offset (1/3, 1/2). The max keeps the
  // divisor at 1 when a frame is wider than the texture.
  const std::int32_t columns = std::max(t.Width / t.Anim.W, 1);
  const std::int32_t column = frame % columns, row = frame / columns;
  PANX_DrawTexture(x, y, w, h, t.ID, fw / t.Width, fh / t.Height, column * fw / t.Width, row * fh / t.Height);
}

TPANX_ImageButton::TPANX_ImageButton(TPANX_Element* parent, bool special) : TPANX_Label(parent, special) {
  FColour.A = 1;
  FTA = ahMiddle;
  FTAV = avMiddle;
  FTextures[0].Linear = false;
}

std::int32_t TPANX_ImageButton::StateFrame() const {
  if (FDisabled) return 2;
  if (FMouseDown[0]) return 0;
  if (FMouseOver) return 1;
  return 2;
}

void TPANX_ImageButton::DoBackground(float a) {
  TPANX_Canvas& c = *PANXCanvas;
  const float x = float(GetAbsX()), y = float(GetAbsY());
  const float alpha = a * FColour.A;
  const std::int32_t frame = StateFrame();
  auto begin = [&] {
    PANX_DefaultShaderUse();
    c.QuadColour(FColour.R, FColour.G, FColour.B, alpha);
    if (!FTexture_Blend) c.Blend(false);
    if (FDisabled) c.Grayscale(true);
  };
  // Undoes what begin switched, under the same conditions. Every begin needs its end, or grey
  // scale and disabled blending would carry over to whatever draws next.
  auto end = [&] {
    if (FDisabled) c.Grayscale(false);
    if (!FTexture_Blend) c.Blend(true);
    PANX_MainShaderUse();
  };
  TPANX_Texture &t1 = FTextures[0], &t2 = FTextures[1], &t3 = FTextures[2];
  bool drawn = false;
  if (!t1.Filename.empty() && !t2.Filename.empty() && !t3.Filename.empty()) {
    for (TPANX_Texture* t : {&t1, &t2, &t3}) TryToLoadTexture(*t, true);
    // The skin is drawn only when all three parts are loaded; until then the button falls through
    // to its plain colour below.
    if (t1.ID && t2.ID && t3.ID && alpha > 0) {
      // The height follows the middle part's frame, while the width stays as set and is filled by
      // stretching the middle: with FW 200 and caps of 16 each, it is 168 wide.
      FH = frame_h(t2);
      const float w1 = float(frame_w(t1)), w3 = float(frame_w(t3));
      begin();
      DrawTheTexture(frame, t1, x, y, w1, float(frame_h(t1)));
      DrawTheTexture(frame, t2, x + w1, y, float(FW) - w1 - w3, float(frame_h(t2)));
      DrawTheTexture(frame, t3, x + float(FW) - w3, y, w3, float(frame_h(t3)));
      end();
      drawn = true;
    }
  } else if (!t1.Filename.empty()) {
    TryToLoadTexture(t1, true);
    if (t1.ID && alpha > 0 && t1.Width > 0 && t1.Height > 0) {
      begin();
      if (t1.Anim.Animated && t1.Anim.W > 0 && t1.Anim.H > 0) {
        const double tw = t1.Width, th = t1.Height, fw = t1.Anim.W, fh = t1.Anim.H;
        FH = fh;
        const std::int32_t columns = std::max(t1.Width / t1.Anim.W, 1);
        const std::int32_t column = frame % columns, row = frame / columns;
        // The rectangle stays a quarter texel inside the frame on each side, so that rounding at
        // the edges does not pick up the neighbouring frame. Column 1 of 32-texel frames covers
        // texels 32.25 to 63.75.
        PANX_DrawTexture(x, y, float(FW), float(FH), t1.ID, (fw - 0.5) / tw, (fh - 0.5) / th,
                         (column * fw + 0.25) / tw, (row * fh + 0.25) / th);
      } else {
        PANX_DrawTexture(x, y, float(FW), float(FH), t1.ID, 1, 1, 0, 0);
      }
      end();
      drawn = true;
    }
  }
  // A drawn skin replaces both the colour and the corners. An element of size 0 x 0 has neither.
  if (drawn || (FW == 0 && FH == 0)) return;
  if (alpha > 0) PANX_DrawColouredQuadRGBA(x, y, float(FW), float(FH), FColour.R, FColour.G, FColour.B, alpha);
  DrawCorners(a);
}

// ---- Sprite-map button --------------------------------------------------------------------------

TPANX_SpriteMapButton::TPANX_SpriteMapButton(TPANX_Element* parent, bool special) : TPANX_Element(parent, special) {}

// Unlike StateFrame, this asks GetEnabled() and not the FDisabled flag. Pressed is tested before
// mouse over, because both can hold at once.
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
  // A sub-texture button shows only the left half of its cell, at the same scale as a full button
  // when its width is half as well.
  const double du = FSubTexture ? fw / tw / 2 : fw / tw;
  // FRow counts from the far end of v. With a 128-high texture and 32-high frames, row 0 starts at
  // (4 - 1 - 0) * 32 / 128 = 0.75 and row 3 at 0.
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
  // The base handler runs first and may leave the button marked deleted, in which case the custom
  // handler is skipped.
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
  // Runs after both pointers are stored, because it reaches the buttons through getButton.
  setIsHalf(false);
}

TPANX_SpriteMapButton* TPANX_SpriteMapButtons::getButton(std::int32_t index) const {
  if (index < 0 || index > 1) return nullptr;
  TPANX_SpriteMapButton* b = FButtons[std::size_t(index)];
  // The stored pointer is only compared with the child list, not followed, so a button that has
  // left the pair yields nullptr even though FButtons still holds its old address.
  return b && std::find(FChildren.begin(), FChildren.end(), b) != FChildren.end() ? b : nullptr;
}

void TPANX_SpriteMapButtons::setIsHalf(bool value) {
  FIsHalf = value;
  const std::int32_t full = std::int32_t(std::trunc(FW));
  // Button 0 keeps the full width in both modes and button 1 is laid over its right part. A pair
  // 200 wide in half mode puts button 1 at x = 100 with width 100.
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
  // Applies the current mode again, since the sizes and the position of the children are derived
  // from the pair's own size.
  setIsHalf(FIsHalf);
}

}  // namespace render
