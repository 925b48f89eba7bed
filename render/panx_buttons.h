// The PANX buttons (module PANX_Buttons).
//
// An image button is a label with a skinned background: one texture
// (stretched, or an animated texture whose frames 0, 1 and 2 show pressed,
// mouse over and normal), or three textures for left cap, stretched middle
// and right cap; without textures it draws its colour.
//
// A sprite-map button draws one cell of a sprite map: the column of its
// state (default, mouse over, pressed, disabled) in its row, from a texture
// whose frame size comes from its animation descriptor.  It still takes
// pointer moves while disabled, so hints reach it.  A sprite-map pair holds
// two such buttons, shown as one full-width button or as two halves: in
// half mode button 1 covers the right half of button 0 and shows the left
// half of its own cell.
#pragma once

#include "render/panx_label.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace render {

class TPANX_ImageButton : public TPANX_Label {
 public:
  explicit TPANX_ImageButton(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_IMAGEBUTTON; }

  void DoBackground(float a) override;
  // 2 when disabled (its own flag), else 0 pressed, 1 under the mouse, 2.
  std::int32_t StateFrame() const;
};

// Draws texture frame `frame` (the whole texture when not animated) at a rectangle.
void DrawTheTexture(std::int32_t frame, const TPANX_Texture& texture, float x, float y, float w, float h);

class TPANX_SpriteMapButton : public TPANX_Element {
 public:
  explicit TPANX_SpriteMapButton(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_SPRITEMAPBUTTON; }

  void DoBackground(float a) override;
  void DoMouseClick(std::uint8_t button, std::int32_t x, std::int32_t y) override;
  bool MovesWhenDisabled() const override { return true; }

  // The sprite-map column shown now.
  std::uint16_t StateColumn() const;

  std::array<std::uint16_t, 4> FIndexs{0, 1, 2, 3};  // default, over, down, disabled
  std::uint16_t FRow = 0;
  std::function<void(std::int32_t tag)> FCustomMouseClick;
  std::uint16_t FShortcut = 0;
};

class TPANX_SpriteMapButtons : public TPANX_Element {
 public:
  explicit TPANX_SpriteMapButtons(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_SPRITEMAPBUTTONS; }

  void DoResize() override;
  void SetTexture(const std::string& value) override;

  // Makes the two buttons through the registry (after the pair has its id).
  void MakeButtons();
  void setIsHalf(bool value);
  // Button 0 or 1; nullptr when it is gone (deleted on its own).
  TPANX_SpriteMapButton* getButton(std::int32_t index) const;

  std::array<TPANX_SpriteMapButton*, 2> FButtons{};
  bool FIsHalf = false;
};

}  // namespace render
