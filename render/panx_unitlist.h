// The PANX unit list (module PANX_UnitList): a grid of unit pictures with
// health bars, icons, counts or names.
//
// The list holds no items: the front-end installs procedures that give the
// layout (rows, cells per row, picture size, spacing, count), the content
// of each cell, and what clicks and moves over a cell mean; every draw,
// hit test and sort asks them again.  For the standard cell (_Type 0) the
// width left over by the cells is shared out evenly before, between and
// after them; cells with names below them (_Type 1) have no such gap.
#pragma once

#include "render/panx_element.h"

#include <cstdint>
#include <functional>
#include <string>

namespace render {

struct TPANX_UL_UpdateData {
  std::int32_t Row = 0, Col = 0, W = 0, H = 0, GapW = 0, GapH = 0, Count = 0;
  std::uint8_t _Type = 0;  // 0 standard cell, 1 picture with the name below
};

struct TPANX_UL_UpdateUnitData {
  std::uint32_t Texture = 0;
  float Health = 0;
  TPANX_Colour HealthCol;
  bool Selected = false;
  TPANX_Colour SelectedCol;
  std::int32_t LIcon = -1, RIcon = -1;
  bool SecondBar = false;
  float SecondBarValue = 0;
  TPANX_Colour SecondBarCol;
  std::string RemCnt;
  TPANX_Colour FlashColor;
  bool DoFlash = false;
  std::u16string Name;
  TPANX_Colour TextureCol{1, 1, 1, 1};
};

using TPANX_UL_UpdateProc = std::function<void(std::int32_t user_data, TPANX_UL_UpdateData& data)>;
using TPANX_UL_UpdateUnitProc =
    std::function<void(std::int32_t user_data, std::int32_t index, TPANX_UL_UpdateUnitData& data)>;
using TPANX_UL_ClickProc = std::function<void(std::int32_t user_data, std::int32_t index, std::uint8_t button)>;
using TPANX_UL_MoveProc = std::function<void(std::int32_t user_data, std::int32_t index)>;
using TPANX_UL_CustomDrawProc = std::function<void(std::int32_t user_data, std::int32_t index,
                                                   const TPANX_UL_UpdateData& data, std::int32_t x, std::int32_t y)>;
using TPANX_UL_ShortNameProc = std::function<std::u16string(const std::u16string& name)>;
using TPANX_UL_SortGetInfoProc = std::function<std::string(std::int32_t user_data)>;
using TPANX_UL_SortItemsProc = std::function<void(std::int32_t user_data)>;

class TPANX_UnitList : public TPANX_Element {
 public:
  explicit TPANX_UnitList(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_UNITLIST; }

  void DoDraw() override;
  void DoMouseMove(std::int32_t x, std::int32_t y) override;
  void DoMouseClick(std::uint8_t button, std::int32_t x, std::int32_t y) override;

  void SetUpdateProcs(TPANX_UL_UpdateProc general, TPANX_UL_UpdateUnitProc unit, TPANX_UL_ClickProc click,
                      TPANX_UL_MoveProc move, TPANX_UL_CustomDrawProc custom_draw, TPANX_UL_ShortNameProc short_name,
                      TPANX_UL_SortGetInfoProc sort_get_info, TPANX_UL_SortItemsProc sort_items);
  // The cell at a position relative to the list, or -1.
  std::int32_t FindUnit(std::int32_t cx, std::int32_t cy);
  // Sorts through the Lua comparator named lua_callback.
  void DoSort(const std::string& lua_callback) override;
  void SetSortResult(std::int32_t value) override { FSortResult = value; }

  TPANX_UL_UpdateProc FUpdateProc;
  TPANX_UL_UpdateUnitProc FUpdateUnitProc;
  TPANX_UL_ClickProc FClickProc;
  TPANX_UL_MoveProc FMoveProc;
  TPANX_UL_CustomDrawProc FCustomDrawProc;
  TPANX_UL_ShortNameProc FShortNameProc;
  TPANX_UL_SortGetInfoProc FSortGetInfoProc;
  TPANX_UL_SortItemsProc FSortItemsProc;
  std::int32_t FUserData = 0;
  std::int32_t FSortResult = 0;

 private:
  double Gap(const TPANX_UL_UpdateData& d) const;
  // A text drawn in the font's colour with its right edge or left edge at x.
  void DrawText(const std::u16string& text, float x, float y, float a, bool right_edge);
};

}  // namespace render
