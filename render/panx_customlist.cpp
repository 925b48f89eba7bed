/*
 * Pairs row elements with their data texts in FItems and reports changes to the scripts through
 * callback texts. AddItem makes and registers a row, PlaceRow positions it, and RunItem fills in
 * the callback arguments for one item. Scripts can free or move a row on their own, so rows are
 * looked up through Row, which may give nullptr while the item lives on. The methods that run
 * callbacks hold a TPANX_EventScope, and the delete loops test FDeleted, as a callback may delete
 * the list.
 */
#include "render/panx_customlist.h"

#include "render/panx_desktop.h"
#include "render/panx_kinds.h"
#include "render/panx_props.h"

#include <algorithm>

namespace render {

TPANX_CustomListBox::TPANX_CustomListBox(TPANX_Element* parent, bool special) : TPANX_ScrollBox(parent, special) {
  FAutoHideScrollbar = false;
}

TPANX_Element* TPANX_CustomListBox::Row(std::int32_t index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  // The pointer is only compared with the children, not followed, so an item whose row was freed
  // or given another parent yields nullptr instead of a stale element.
  TPANX_Element* e = FItems[std::size_t(index)].Element;
  return e && std::find(FChildren.begin(), FChildren.end(), e) != FChildren.end() ? e : nullptr;
}

// The index must be valid, as Data is read without a check. An item whose row has gone still runs
// its callback, with -1 as %rowid.
void TPANX_CustomListBox::RunItem(const std::string& text, std::int32_t index) {
  if (text.empty()) return;
  const TPANX_Element* row = Row(index);
  RunCallback(text, {"%id", "%rowid", "%index", "%data"},
              {IdText(), std::to_string(row ? row->FID : -1), std::to_string(index),
               PANX_LuaLiteral(FItems[std::size_t(index)].Data)});
}

void TPANX_CustomListBox::PlaceRow(std::int32_t index) {
  TPANX_Element* row = Row(index);
  if (!row) return;
  // A bevel takes one pixel on either side: with FItemHeight 20, row 2 of a bevelled vertical list
  // starts at 41 and is FW - 2 wide.
  const double inset = FBevel ? 1 : 0, shorter = FBevel ? 2 : 0;
  if (FIsVertical) {
    row->FX = inset;
    row->FY = index * double(FItemHeight) + inset;
    row->SetWidth(FW - shorter);
    row->SetHeight(FItemHeight);
    row->FAnchor = {true, true, true, false};
  } else {
    row->FX = index * double(FItemHeight) + inset;
    row->FY = inset;
    row->SetWidth(FItemHeight);
    row->SetHeight(FH - shorter);
    row->FAnchor = {true, true, false, true};
  }
  FUpdateScroll = true;
}

std::int32_t TPANX_CustomListBox::AddItem(const std::string& data) {
  const std::int32_t index = GetItemCount();
  TPANX_Element* row = CreateAElement(TYPE_ELEMENT, this, false);
  // CreateAElement does not register what it builds, so the row gets its id here, before a
  // callback can ask for %rowid.
  row->FID = PANX_Registry.AddElement(row);
  row->FNoDrawOutsideParent = true;
  FItems.push_back({row, data});
  PlaceRow(index);
  row->FCallback_MOUSECLICK = "setIndexID(" + IdText() + "," + std::to_string(index) + ")";
  row->FColour = {0, 0, 0, 0};
  TPANX_CustomListBox* list = this;
  row->SetICallback_MouseEvent([list](TPANX_Element* sender, bool, bool, std::uint8_t, std::int32_t x, std::int32_t y,
                                      std::int32_t delta) {
    // The row may have been moved elsewhere: only a row of the list scrolls it.
    if (delta == 0 || sender->FParent != list) return;
    list->DoMouseWheel(x + std::int32_t(sender->FX), y + std::int32_t(sender->FY), delta);
  });
  TPANX_EventScope scope;
  RunItem(FCALLBACK_ITEMADDED, index);
  return index;
}

void TPANX_CustomListBox::DeleteItem(std::int32_t index) {
  if (index < 0 || index >= GetItemCount()) return;
  TPANX_EventScope scope;
  if (TPANX_Element* row = Row(index)) PANX_FreeElement(row);
  // The items after the deleted one move down a place. SetItemData copies the text, so the updated
  // callback runs for the moved items while the last entry still exists twice; the count drops
  // only at pop_back.
  for (std::int32_t i = index; i + 1 < GetItemCount(); ++i) {
    FItems[std::size_t(i)].Element = FItems[std::size_t(i) + 1].Element;
    SetItemData(i, FItems[std::size_t(i) + 1].Data);
    if (FDeleted) return;
  }
  FItems.pop_back();
  RunCallback(FCALLBACK_ITEMDELETED, {"%id", "%index"}, {IdText(), std::to_string(index)});
}

void TPANX_CustomListBox::ClearItems() {
  TPANX_EventScope scope;
  while (!FItems.empty() && !FDeleted) DeleteItem(GetItemCount() - 1);
  // With the list emptied, the old index is past the end, so SetItemIndex skips the unselected
  // callback and runs the index set one, or nothing if the index was -1 already.
  SetItemIndex(-1);
}

void TPANX_CustomListBox::SetItemData(std::int32_t index, const std::string& value) {
  if (index < 0 || index >= GetItemCount()) return;
  FItems[std::size_t(index)].Data = value;
  TPANX_EventScope scope;
  RunItem(FCALLBACK_ITEMUPDATED, index);
}

std::string TPANX_CustomListBox::GetItemData(std::int32_t index) const {
  return index >= 0 && index < GetItemCount() ? FItems[std::size_t(index)].Data : std::string();
}

void TPANX_CustomListBox::SetItemIndex(std::int32_t value) {
  if (value == FItemIndex) return;
  TPANX_EventScope scope;
  if (FItemIndex >= 0 && FItemIndex < GetItemCount()) RunItem(FCALLBACK_ITEMUNSELECTED, FItemIndex);
  // An index past the end clears the selection: with 3 items, 3 becomes -1. The unselected
  // callback has already run, with FItemIndex still at the old item.
  FItemIndex = value > GetItemCount() - 1 ? -1 : value;
  if (FItemIndex >= 0) RunItem(FCALLBACK_ITEMSELECTED, FItemIndex);
  // Tested again because the selected callback may have changed the index or the items.
  const bool selected = FItemIndex >= 0 && FItemIndex < GetItemCount();
  RunCallback(FCALLBACK_INDEXSET, {"%id", "%index", "%line"},
              {IdText(), std::to_string(FItemIndex),
               selected ? PANX_SafeString(PANX_Widen(FItems[std::size_t(FItemIndex)].Data)) : std::string()});
}

void TPANX_CustomListBox::SetItemHeight(std::int32_t value) {
  if (value == FItemHeight) return;
  FItemHeight = value;
  for (std::int32_t i = 0; i < GetItemCount(); ++i)
    if (TPANX_Element* row = Row(i)) {
      if (FIsVertical)
        row->FY = i * double(value);
      else
        row->FX = i * double(value);
    }
  FUpdateScroll = true;
}

bool TPANX_CustomListBox::SetProperty(std::int32_t prop, const TPANX_PropArgs& args) {
  switch (prop) {
    case PROP_INDEX: SetItemIndex(args.Int(0)); return true;
    case PROP_ITEMHEIGHT: SetItemHeight(args.Int(0)); return true;
    default: return TPANX_ScrollBox::SetProperty(prop, args);
  }
}

bool TPANX_CustomListBox::GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& r) {
  switch (prop) {
    case PROP_INDEX: r = TPANX_LuaValue::Num(FItemIndex); return true;
    case PROP_ITEMHEIGHT: r = TPANX_LuaValue::Num(FItemHeight); return true;
    default: return TPANX_ScrollBox::GetProperty(prop, args, r);
  }
}

std::string* TPANX_CustomListBox::CallbackField(std::int32_t callback) {
  switch (callback) {
    case CALLBACK_INDEXSET: return &FCALLBACK_INDEXSET;
    case CALLBACK_ITEMADDED: return &FCALLBACK_ITEMADDED;
    case CALLBACK_ITEMDELETED: return &FCALLBACK_ITEMDELETED;
    case CALLBACK_ITEMUPDATED: return &FCALLBACK_ITEMUPDATED;
    case CALLBACK_ITEMSELECTED: return &FCALLBACK_ITEMSELECTED;
    case CALLBACK_ITEMUNSELECTED: return &FCALLBACK_ITEMUNSELECTED;
    default: return TPANX_ScrollBox::CallbackField(callback);
  }
}

void TPANX_CustomListBox::SetScrollbar(std::int32_t id, std::int32_t i) {
  TPANX_ScrollBox::SetScrollbar(id, i);
  // The base must store the bar first, as FScrollbar[0] is read here. The rows are placed anew
  // only when the direction changes.
  const bool vertical = i == 0 && FScrollbar[0] != nullptr;
  if (vertical == FIsVertical) return;
  FIsVertical = vertical;
  for (std::int32_t k = 0; k < GetItemCount(); ++k) PlaceRow(k);
}

}  // namespace render
