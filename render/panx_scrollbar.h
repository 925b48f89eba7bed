// The PANX scroll bar and scroll box (module PANX_Scrollbar).
//
// A scroll bar is passive: the element it scrolls links it (PROP_SCROLLBAR,
// PROP_SCROLLBAR2) and feeds it page and content sizes through Update; the
// bar answers with new positions through the element's Scrolled.  The
// position runs 0..FArea (content - page) in the scrolled element's pixels;
// the thumb is FScrollSize pixels of a track as long as the bar, so one
// pixel of thumb travel is FArea / (track - thumb) content pixels.  A drag
// runs from a press on the bar to the next release anywhere; a wheel notch
// moves a page at once, or for smooth-scrolling elements (scroll boxes,
// text boxes, FSmoothScroll) adds 30 % of a page to FSLA, which the bar's
// drawing travels over the next frames.  A thumb as long as its track
// gives no scroll step at all.
//
// A scroll box clips its children to itself and shifts them by its two
// scroll positions: while it draws itself GetAbsX / GetAbsY are its own,
// for its children they lie FPosX and FPosVis further up-left, and mouse
// positions handed down are moved into the scrolled space.
#pragma once

#include "render/panx_element.h"

#include <array>
#include <cstdint>

namespace render {

class TPANX_Scrollbar : public TPANX_Element {
 public:
  explicit TPANX_Scrollbar(TPANX_Element* parent = nullptr, bool special = false);
  ~TPANX_Scrollbar() override;
  std::int32_t ElementType() const override { return TYPE_SCROLLBAR; }

  void DoDraw() override;
  void DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) override;
  void DoMouseMove_Any(std::int32_t x, std::int32_t y) override;
  void DoMouseUp_Any(std::uint8_t button, std::int32_t x, std::int32_t y) override;
  void MouseWheelScroll(std::int32_t delta) override;
  bool SetProperty(std::int32_t prop, const TPANX_PropArgs& args) override;
  bool GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& result) override;

  // Page and content size from the element the bar scrolls.
  void Update(std::int32_t page_size, std::int32_t max_size, TPANX_Element* parent);
  void UpdateScrollPos(double x, double y);
  // Moves by an offset of thumb pixels.
  void MoveScroll(double x, double y);
  void ResetPosition() {
    FPosition = 0;
    FSLA = 0;
  }
  std::int32_t GetScrollTypeSize() const;
  void DrawScroll(std::int32_t offset, std::int32_t length);
  // The element this bar scrolls is gone.
  void ForgetScrollParent(const TPANX_Element* gone) {
    if (FScrollParent == gone) FScrollParent = nullptr;
  }

  bool FAutoHideScrollbar = true;
  std::int32_t FArea = 0;
  std::int32_t FPosition = 0;
  std::int32_t FScrollSize = 0;
  std::int32_t FPageSize = 0;
  TPANX_Element* FScrollParent = nullptr;
  bool FNeedsUpdate = false;
  bool FScrolling = false;
  std::array<std::int32_t, 2> FScrollXY{};
  std::int32_t FScrollPos = 0;
  bool FScrollType = true;  // vertical
  double FSLA = 0;

 private:
  // Content pixels per thumb pixel; 0 when the thumb fills the track.
  double Factor() const;
};

// Clears every scroll bar's link to an element that is being deleted.
void PANX_ScrollbarsForget(const TPANX_Element* gone);

class TPANX_ScrollBox : public TPANX_Element {
 public:
  explicit TPANX_ScrollBox(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_SCROLLBOX; }

  void DoResize() override;
  void DoDraw() override;
  void DoUpdateScroll() override;
  void AddMouseOffset(std::int32_t& x, std::int32_t& y) override;
  double GetAbsX() const override;
  double GetAbsY() const override;
  void ChildResized(TPANX_Element* child) override;
  void Scrolled(double value, TPANX_Element* scrollbar) override;
  void AddChild(TPANX_Element* e) override;
  double HorzScrollPos() const override { return FPosX; }
  bool SetProperty(std::int32_t prop, const TPANX_PropArgs& args) override;
  bool GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& result) override;

  void ResetPosXY() override;

  std::int32_t FPosX = 0;
  bool FAutoHideScrollbar = true;
};

// The linked scroll bar i of an element when it is one.
TPANX_Scrollbar* PANX_Scrollbar(const TPANX_Element* e, int i);

}  // namespace render
