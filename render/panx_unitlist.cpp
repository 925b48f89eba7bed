/*
 * Lays out, draws, hit-tests and sorts a grid of cells whose content comes from callbacks at the
 * moment it is needed. Drawing and hit testing both ask FUpdateProc for the layout and place a
 * cell by the same formula around Gap, so a change to one has to be made in the other. Mouse
 * handlers turn a position into a cell index and pass it on with FUserData. Sorting runs a Lua
 * comparator and then lets a callback apply the outcome.
 */
#include "render/panx_unitlist.h"

#include "foundation/serrorhelper.h"
#include "render/font_system.h"
#include "render/panx_canvas.h"
#include "render/panx_kinds.h"

#include <cmath>

namespace render {

TPANX_UnitList::TPANX_UnitList(TPANX_Element* parent, bool special) : TPANX_Element(parent, special) {
  FColour = {0, 0, 0, 0};
  FFont.Colour = {1, 1, 1, 1};
  FShadowText = true;
}

// An empty procedure switches its feature off: without general there is no drawing, hit or sort,
// without unit no drawing, and sorting needs both sort procedures.
void TPANX_UnitList::SetUpdateProcs(TPANX_UL_UpdateProc general, TPANX_UL_UpdateUnitProc unit,
                                    TPANX_UL_ClickProc click, TPANX_UL_MoveProc move,
                                    TPANX_UL_CustomDrawProc custom_draw, TPANX_UL_ShortNameProc short_name,
                                    TPANX_UL_SortGetInfoProc sort_get_info, TPANX_UL_SortItemsProc sort_items) {
  FUpdateProc = std::move(general);
  FUpdateUnitProc = std::move(unit);
  FClickProc = std::move(click);
  FMoveProc = std::move(move);
  FCustomDrawProc = std::move(custom_draw);
  FShortNameProc = std::move(short_name);
  FSortGetInfoProc = std::move(sort_get_info);
  FSortItemsProc = std::move(sort_items);
}

double TPANX_UnitList::Gap(const TPANX_UL_UpdateData& d) const {
  if (d._Type != 0 || d.Col < 0) return 0;
  // With FW 340, W 60, GapW 4 and Col 5 the cells take 320, and the remaining 20 make six gaps of
  // about 3.33. The result is negative when the cells are wider than the list.
  return (FW - double(d.W + d.GapW) * d.Col) / (d.Col + 1);
}

std::int32_t TPANX_UnitList::FindUnit(std::int32_t cx, std::int32_t cy) {
  if (!FUpdateProc) return -1;
  TPANX_UL_UpdateData d;
  FUpdateProc(FUserData, d);
  if (d.Row <= 0 || d.Col <= 0) return -1;
  const double gap = Gap(d);
  for (std::int32_t y = 0; y < d.Row; ++y)
    for (std::int32_t x = 0; x < d.Col && y * d.Col + x < d.Count; ++x) {
      const std::int32_t ex = std::int32_t(std::trunc((x + 1) * gap)) + x * (d.W + d.GapW);
      const std::int32_t ey = y * (d.H + d.GapH);
      // The box takes in the spacing to the right and below, and its edges are inclusive. Where
      // two boxes touch, the cell met first in row order wins.
      if (cx >= ex && cx <= ex + d.W + d.GapW && cy >= ey && cy <= ey + d.H + d.GapH) return y * d.Col + x;
    }
  return -1;
}

void TPANX_UnitList::DoMouseClick(std::uint8_t button, std::int32_t x, std::int32_t y) {
  TPANX_Element::DoMouseClick(button, x, y);
  // A click that hits no cell is still reported, with index -1.
  if (FClickProc && !FDeleted) FClickProc(FUserData, FindUnit(x, y), button);
}

void TPANX_UnitList::DoMouseMove(std::int32_t x, std::int32_t y) {
  TPANX_Element::DoMouseMove(x, y);
  if (FMoveProc && !FDeleted) FMoveProc(FUserData, FindUnit(x, y));
}

void TPANX_UnitList::DrawText(const std::u16string& text, float x, float y, float a, bool right_edge) {
  TOGL_Font_Base* font = FFont.Font;
  if (!font) return;
  if (right_edge) x -= float(font->TextWidth(text, FFont.CharGap));
  DrawColouredText(text, std::string(), x, y, a);
}

void TPANX_UnitList::DoDraw() {
  TPANX_Element::DoDraw();
  GetFont();
  const float a = GetAlpha();
  if (!FFont.Font || !(a > 0) || !FUpdateProc || !FUpdateUnitProc) return;
  TPANX_UL_UpdateData d;
  d._Type = 0;
  FUpdateProc(FUserData, d);
  TPANX_Canvas& c = *PANXCanvas;
  PANX_DefaultShaderUse();
  c.QuadColour(1, 1, 1, a);
  if (!FTexture_Blend) c.Blend(false);
  const double gap = Gap(d);
  const std::int32_t ax = std::int32_t(std::trunc(GetAbsX())), ay = std::int32_t(std::trunc(GetAbsY()));
  const std::int32_t step_h = FFont.Font->StepH();
  TPANX_Texture& icons = FTextures[1];
  if (!icons.Filename.empty()) TryToLoadTexture(icons, false);
  // One record serves the whole pass and only TextureCol is put back between cells, so
  // FUpdateUnitProc has to write the other fields even when they are off or empty.
  TPANX_UL_UpdateUnitData cell;
  for (std::int32_t y = 0; y < d.Row && !FDeleted; ++y)
    for (std::int32_t x = 0; x < d.Col && y * d.Col + x < d.Count; ++x) {
      const std::int32_t index = y * d.Col + x;
      c.QuadColour(1, 1, 1, a);
      cell.TextureCol = {1, 1, 1, 1};
      FUpdateUnitProc(FUserData, index, cell);
      // Gaps are truncated to whole pixels: with a gap of 3.33 and a pitch of 64, column 1 starts
      // at 64 + 6 = 70.
      const float ex = float(ax + x * (d.W + d.GapW) + std::int32_t(std::trunc((x + 1) * gap)));
      const float ey = float(ay + y * (d.H + d.GapH));
      const float w = float(d.W), h = float(d.H);
      if (cell.Selected) {
        const TPANX_Colour& s = cell.SelectedCol;
        PANX_DrawColouredQuadRGBA(ex + 2, ey + 2, w + 2, h + 2, s.R, s.G, s.B, a);
      }
      PANX_DefaultShaderUse();
      c.QuadColour(cell.TextureCol.R, cell.TextureCol.G, cell.TextureCol.B, cell.TextureCol.A * a);
      PANX_DrawTexture(ex + 3, ey + 3, w, h, cell.Texture, 1, 1, 0, 0);
      if (d._Type == 0) {
        if (cell.DoFlash) {
          const TPANX_Colour& f = cell.FlashColor;
          PANX_DrawColouredQuadRGBA(ex + 3, ey + 3, w, h, f.R, f.G, f.B, a * 0.5f);
        }
        PANX_DrawColouredQuadRGBA(ex + 2, ey + 3 + h + 1, w + 2, 4, 0, 0, 0, a);
        // Health is a share of the picture width: 0.25 on a width of 60 draws 15 pixels. The bar
        // lies inside the black strip with a border of one pixel.
        if (cell.Health > 0) {
          const TPANX_Colour& k = cell.HealthCol;
          PANX_DrawColouredQuadRGBA(ex + 3, ey + 3 + h + 2, w * cell.Health, 2, k.R, k.G, k.B, a);
        }
        if (cell.SecondBar && cell.SecondBarValue > 0) {
          const TPANX_Colour& k = cell.SecondBarCol;
          PANX_DrawColouredQuadRGBA(ex + 3, ey + 3 + h + 6, w * cell.SecondBarValue, 2, k.R, k.G, k.B, a);
        }
      }
      PANX_DefaultShaderUse();
      c.QuadColour(1, 1, 1, a);
      if (d._Type == 0) {
        if (icons.ID != 0 && icons.Width > 0) {
          // The icons lie side by side in one strip, 8 pixels wide each. In a strip 64 wide iw is
          // 0.125, so icon 3 starts at 0.375; an index of -1 draws none.
          const double iw = 8.0 / icons.Width;
          const float ih = float(icons.Height);
          if (cell.LIcon != -1) PANX_DrawTexture(ex + w - 11, ey + 3, 8, ih, icons.ID, iw, 1, cell.LIcon * iw, 0);
          if (cell.RIcon != -1) PANX_DrawTexture(ex + w - 3, ey + 3, 8, ih, icons.ID, iw, 1, cell.RIcon * iw, 0);
        }
        if (!cell.RemCnt.empty()) DrawText(PANX_Widen(cell.RemCnt), ex + 3 + w, ey + 3 + h - step_h, a, true);
      } else {
        std::u16string name = cell.Name;
        if (FShortNameProc && FFont.Font->TextWidth(name, FFont.CharGap) > d.W + d.GapW) name = FShortNameProc(name);
        DrawText(name, ex + 3, ey + 3 + h + 2, a, false);
      }
      PANX_DefaultShaderUse();
      if (FCustomDrawProc) FCustomDrawProc(FUserData, index, d, std::int32_t(ex), std::int32_t(ey));
    }
  if (!FTexture_Blend) c.Blend(true);
  PANX_MainShaderUse();
}

void TPANX_UnitList::DoSort(const std::string& lua_callback) {
  if (!FSortGetInfoProc || !FSortItemsProc || !FUpdateProc) return;
  TPANX_UL_UpdateData d;
  d._Type = 0;
  FUpdateProc(FUserData, d);
  if (d.Count <= 0) return;
  // Name and table are pasted into Lua source, hence both checks before it is built. Table {1,2}
  // and comparator cmp give PANX_SORTTABLE({1,2},cmp);
  if (!PANX_IsLuaName(lua_callback)) {
    foundation::SError("PANX_unitlist_sort", "Comparator <" + lua_callback + "> is not a Lua name");
    return;
  }
  const std::string info = FSortGetInfoProc(FUserData);
  if (!PANX_IsLuaLiteral(info)) {
    foundation::SError("PANX_unitlist_sort", "The sort table of the unit list is not a Lua literal");
    return;
  }
  TPANX_EventScope scope;
  PANX_ToLua("PANX_SORTTABLE(" + info + "," + lua_callback + ");");
  if (!FDeleted) FSortItemsProc(FUserData);
}

}  // namespace render
