// The PANX list box (module PANX_Listbox): one-line items, one of them
// selected, in rows of the font's StepH + 2 pixels.
//
// The list scrolls vertically by FPos pixels from the top and feeds its
// linked scroll bar the page (its height - 2) and the content (rows x row
// height).  Selecting an item scrolls it into view: above the view it
// becomes the first row, below it the last whole row, and the position is
// kept within the content.  Up and Down move the selection; a press on an
// item (any button) selects it, runs ITEMCLICKED and takes the focus.
#pragma once

#include "render/panx_element.h"

#include <string>
#include <vector>

namespace render {

class TPANX_Listbox : public TPANX_Element {
 public:
  explicit TPANX_Listbox(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_LISTBOX; }

  void DoResize() override;
  void DoDraw() override;
  void DoUpdateScroll() override;
  void DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) override;
  void DoMouseMove(std::int32_t x, std::int32_t y) override;
  void DoKeyDown(std::uint32_t key) override;
  void Scrolled(double value, TPANX_Element* scrollbar) override;
  bool SetProperty(std::int32_t prop, const TPANX_PropArgs& args) override;
  bool GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& result) override;
  std::string* CallbackField(std::int32_t callback) override;

  // Items from a text of CR-separated lines (nothing when it is the text
  // already set; an empty text also clears the selection).
  void SetText(const std::u16string& value);
  // Every item followed by a CR.
  std::u16string GetText() const;
  std::u16string GetString(std::int32_t index) const;
  std::int32_t GetCount() const { return std::int32_t(FTexts.size()); }
  void SetIndex(std::int32_t value);
  // The item at y relative to the list, -1 past the last or without a font.
  std::int32_t GetItemUnderMouse(std::int32_t y) const;
  // Row height: StepH + 2 of the font (0 without one).
  std::int32_t ItemHeight() const;

  std::u16string FLValue;
  std::vector<std::u16string> FTexts;
  std::int32_t FMouseIndex = 0;
  std::int32_t FIndex = -1;
  std::string FCALLBACK_INDEXSET;
  std::string FCALLBACK_ITEMCLICKED;

 private:
  void RunItemCallback(const std::string& text);
};

}  // namespace render
