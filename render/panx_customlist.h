// The PANX custom list box (module PANX_CustomListBox): a scroll box whose
// items are plain child elements, one per row, each with a data text.
//
// The interface scripts decorate the rows in the list's callbacks (item
// added, deleted, updated, selected, unselected, index set); the list
// draws no selection itself.  Rows are stacked downwards, FItemHeight
// apart, or side by side once a horizontal scroll bar is linked.  A row's
// click runs setIndexID(list, index); a wheel step over a row scrolls the
// list.
//
// An item's data is Lua source by contract (a table constructor such as
// {name="x", ping=40}).  It reaches %data only when it is a plain literal;
// any other text is handed over as a string literal, so that data from the
// network or a script never runs as code.
#pragma once

#include "render/panx_scrollbar.h"

#include <string>
#include <vector>

namespace render {

struct TPANX_CustomLBItem {
  TPANX_Element* Element = nullptr;
  std::string Data;
};

class TPANX_CustomListBox : public TPANX_ScrollBox {
 public:
  explicit TPANX_CustomListBox(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_CUSTOMLISTBOX; }

  void SetScrollbar(std::int32_t id, std::int32_t i) override;
  bool SetProperty(std::int32_t prop, const TPANX_PropArgs& args) override;
  bool GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& result) override;
  std::string* CallbackField(std::int32_t callback) override;

  std::int32_t AddItem(const std::string& data) override;
  void DeleteItem(std::int32_t index) override;
  // Deletes the items from the last to the first, then clears the selection.
  void ClearItems();
  void SetItemData(std::int32_t index, const std::string& value);
  std::string GetItemData(std::int32_t index) const;
  std::int32_t GetItemCount() const override { return std::int32_t(FItems.size()); }
  void SetItemIndex(std::int32_t value) override;
  void SetItemHeight(std::int32_t value);

  std::vector<TPANX_CustomLBItem> FItems;
  std::int32_t FItemHeight = 20;
  std::int32_t FItemIndex = -1;
  bool FIsVertical = true;
  std::string FCALLBACK_ITEMADDED, FCALLBACK_ITEMDELETED, FCALLBACK_ITEMUPDATED, FCALLBACK_ITEMSELECTED,
      FCALLBACK_ITEMUNSELECTED, FCALLBACK_INDEXSET;

 private:
  void PlaceRow(std::int32_t index);
  // The row element of an item while it is still one of the list's children.
  TPANX_Element* Row(std::int32_t index) const;
  void RunItem(const std::string& text, std::int32_t index);
};

}  // namespace render
