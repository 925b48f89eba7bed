// The in-game command panel (module CommPanelButtons): which commands its
// nine cells show, read from interface\CommButtons.dat.
//
// The interface scripts make nine sprite-map button pairs (three rows of
// three cells) and hand them over with KQ_COMMBUTTON_SETUP.  The one menu,
// ButtonMenu, picks the page that fits the commanded unit, fills the cells
// from the page's grid (inherited through `Base`), replaces buttons by
// others as the unit's situation requires, follows sub-menus with a back
// stack of page keys, answers shortcut keys and turns a click into the
// icon action of the button's command for the game's key handling.
//
// The file's records and layout: frontend/commbuttonsfile.h.  A `Base`,
// `Next` or grid entry outside the file, or a chain of `Base` that comes
// back to a page already on it, counts as no page or no button.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/commbuttonsfile.h"
#include "frontend/selection_seam.h"
#include "world/pgameuidef.h"

namespace world {
class TKQUnit;
class TKQHuman;
class TKQBuilding;
}  // namespace world

namespace frontend {

class TCommButtonMenu;

// What a cell's button shows: the button record (-1 none: the button is
// hidden), the grid's record as its tag, its state, picture row, hint and
// shortcut key.
struct TCommCellButton {
  int button = -1;
  int tag = -1;
  world::TIconState state;
  int row = 0;
  std::u16string hint;
  std::uint16_t shortcut = 0;
};
struct TCommCell {
  bool visible = false;
  bool halved = false;
  std::array<TCommCellButton, 2> half;
};


class TCommButtonMenu {
 public:
  // Reads the file's records; the old ones are dropped first.  A short
  // file raises "Stream read error" naming the file.
  void Load(std::istream& in, std::string_view name = "interface\\CommButtons.dat");

  int PageCount() const { return int(Pages.size()); }
  int ButtonCount() const { return int(Buttons.size()); }
  // The record at a 0-based position; nullptr outside the file.
  const TCommButtonPage* GetPage(int index) const;
  const TCommButton* GetButton(int index) const;
  // The position of the first page with the key; -1 for none.
  int GetPageWithID(int id) const;
  // The effective grid of page `index`; false when the page or a page of
  // its `Base` chain is missing or the chain comes back on itself.
  bool BuildButtons(int index, TCommGrid& result) const;

  // Shows the page for key `new_tech` (below).
  void NewTechType(int new_tech, bool prev_page);
  void PrevMenu();
  // The button to show instead of button record `index` for the current
  // unit; -1 for none.
  int HandleButtonOverrides(int index);
  bool TestShortcuts(std::uint16_t key);
  void CommButtonClick(int bid);
  void DoArtifacts();

  int MainTech() const { return FMainTech; }
  void SetMainTech(int tech) { FMainTech = tech; }
  int ActiveTech() const { return FActiveTech; }
  bool WithShift() const { return FWithShift; }
  void SetWithShift(bool value) { FWithShift = value; }
  bool LastShift() const { return FLastShift; }
  const std::string& PageOrders() const { return FPageOrders; }
  world::TKQUnit* CurUnit() const { return FCurUnit; }

  std::vector<TCommButtonPage> Pages;
  std::vector<TCommButton> Buttons;

  // What NewTechType found out about the current unit (read by the rules).
  int FMainTech = -1;
  int FActiveTech = -1;
  std::string FPageOrders;  // back stack: keys and ';', the most recent first
  bool FWithShift = false;
  std::uint8_t FUnitNation = 0, FUnitSide = 0;
  bool FUnitNature = false, FUnitAmer = false, FUnitArab = false, FUnitRus = false;
  bool FUnitInside = false, FUnitInsideBuilding = false, FUnitInsideVehicle = false;
  bool FUnitHuman = false, FUnitVehicle = false, FUnitBuilding = false;
  world::TKQUnit* FCurUnit = nullptr;
  world::TKQHuman* FCurHuman = nullptr;
  bool FCurUnitReady = false;
  bool FPlaceWeaponVisible = false, FConstructVehicleVisible = false;
  bool FLastShift = false;
  std::array<std::uint16_t, 3> ArtifactList{};
  // The cells as the last shown page left them.
  std::array<TCommCell, kCommCells> Cells;

  // The button states of the rules (DefState in, the refined state out).
  void GetButtonState_Engineer(int id, world::TIconState& state);
  void GetButtonState_Human(int id, world::TIconState& state);
  void GetButtonState_Vehicle(int id, world::TIconState& state);
  void GetButtonState_Building(int id, world::TIconState& state);

 private:
  void ShowCells();
  void describe_unit();
  void fill_cell(const TCommGrid& grid, int cell);
  void fill_half(const TCommGrid& grid, int cell, int half, bool visible);
  world::TIconState button_state(const TCommButton& b);
  std::u16string cell_hint(const TCommButton& b, const world::TIconState& s, int cell, std::uint16_t& key);
  int override_fixed(int index, const TCommButton& b);
  int override_result(int index);
};

// ---- Module state -------------------------------------------------------------------

extern TCommButtonMenu* ButtonMenu;
// The page shown (a position, -1 none) and the nation used for it.
extern int CurrentComButtonPage;
extern std::uint8_t CurrentComButtonNation;
// The CommandStr of the last clicked button, for the key handling.
extern std::string CommPanelButton_CommandStr;
// True makes the panel show its keyboard shortcuts (COMMPANELFORCESHORTCUTS).
extern bool CommPanelForceShortcuts;
inline constexpr std::string_view ForcedShortcuts = "QWEASDZXC";
extern bool BuildingHasSniper, BuildingHasBazooka;
// The nine cells' sprite-map pairs by PANX element number (0: none).
extern std::array<std::int32_t, kCommCells> PANX_CommButtons;
// Where a clicked button's icon action goes (the game's key handling).
extern void (*CommPanelSendKey)(std::uint32_t& key, TShiftState shift);

// Creates the button menu and loads it from interface\CommButtons.dat when
// the game's data holds the file (an empty menu otherwise).  CommPanelFree
// frees the menu.
void CommPanelInit();
void CommPanelFree();
// Whether the button menu exists.
bool CommPanelLoaded();
// The game screen's command-panel step of its idle pass: the rebuild after
// an icon change and on a change of the commanded kind or of Shift.
void CommPanelIdle();

// The hint text of `v` without its shortcut mark, and the marked key (0 for
// none), for cell 0..8.
std::u16string GetShortcut(std::u16string_view v, int cell, std::uint16_t& shortcut);
// Tech2ISH with the reason of a Disabled state the language text `reason`.
void Tech2ISH_PANX(int tech, int side, bool plus, world::TIconState& result, int reason);
// The language text of the costs (three numbers: crates, oil, veverovo).
inline constexpr int TID_ui_comm_bt_cost = 370;
// The costs of the vehicle now chosen in the construction lists (chassis,
// engine, control, weapon) and of the weapon chosen for a weapon building,
// without the text's first two characters.
std::u16string GetVehicleCostHint();
std::u16string GetPlaceWeaponCostHint();
// The cost of the nation's building of a kind, or empty when it has none.
std::u16string GetBuildingCostHint(int kind, int nation);
// The cost line of a button: the rebuild, a building to raise, an upgrade
// or a laboratory extension, as "\r(" text ")"; empty when it has none.
std::u16string GetBuildingHint(int it, const world::TKQUnit* unit);
// The interface's shift state of a click (left or right button).
TShiftState CommMakeShiftState(bool left_mouse, bool double_click);

// Registers the command panel's functions of the game's Lua API
// (KQ_COMMBUTTON_SETUP, KQ_GETICONTYPEINDEX).
void CommPanelRegister();

}  // namespace frontend
