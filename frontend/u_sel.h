// The selection of the player (module U_Sel): which units are selected,
// which of them is the active unit (the one whose commands and portrait the
// interface shows and which receives the Ctrl orders), the ten numbered
// groups, a hundred-step undo history and the formation the selection can
// move in.
//
// A unit's `selected` is 0 or 1 (2 is added for a moment while a group is
// extended); SetSelected is the one writer and keeps the shared counters:
//
//   SelectedCount    the number of selected units
//   SelectedUnit     the unit selected while no other was; cleared by the
//                    next change, so it names the one unit of a single pick
//   ActiveUnit       a selected unit that can be active, the latest one
//                    activated among the most important (GetImportance)
//
// The click rules (SelectUnit), the rubber band and the double click keep
// drivers, vehicles, buildings and the people inside them consistent
// (Update_selection).  After every change do_select_command refreshes what
// the interface shows: the units newly selected speak now and then (voice
// stream rand_hlasky, never a game stream), a newly active vehicle or
// building starts its selection or work sound, and the construction lists
// follow the active unit.  Selecting sends no order, except the "1"/"0"
// selection messages while the mission's SELECTMSG switch is on.
//
// Groups and history keep unit numbers with the unit they named, so that a
// slot reused by another unit is noticed.  Main thread only.
//
// The module's files: u_sel.cpp (selecting, the active unit, the refresh),
// u_sel_groups.cpp (groups, history, formation), u_sel_orders.h (the order
// messages) and u_sel_lists.h (the construction lists).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/selection_seam.h"
#include "frontend/u_sel_orders.h"
#include "pictures/u_layer.h"

namespace world {
class TKQUnit;
class TKQBuilding;
class TKQHuman;
class TKQVehicle;
struct tnumberedgroup;
}  // namespace world

namespace frontend {

// ---- Counters and module state -----------------------------------------------------

// The number of selected units.
extern std::int32_t SelectedCount;

struct tnumberedgroup {
  std::int32_t number = 0;                 // 0..9
  std::vector<std::int32_t> members;       // unit numbers; the first was active when set
  std::vector<const world::TKQUnit*> objs; // the units they named then
  bool isselected = false;                 // selected and not deselected since
};
inline constexpr std::int32_t kGroups = 10;
extern std::array<tnumberedgroup, kGroups> numberedgroup;
extern std::int32_t lastgroupnum;  // -1 after mouse_prepare
// The group key pressed last and when (milliseconds).
extern std::int32_t LastSelectGroupNumber;
extern std::uint64_t LastSelectGroupTime;
// Slot of the idle unit picked last.
extern std::int32_t LastIdleUnit;

// One step of the selection history.
struct TSelectionItem {
  std::vector<std::int32_t> Selected;           // at most 255 unit numbers
  std::vector<const world::TKQUnit*> SelectedObj;
  std::int32_t ActiveUnit = 0;  // 0: none
  const world::TKQUnit* ActiveObj = nullptr;
};
inline constexpr std::int32_t kSelectionHistory = 100;
inline constexpr std::size_t kSelectionItemUnits = 255;
// Entries 1..100 (element 0 unused); the current and the newest entry, 0
// for none.
extern std::array<TSelectionItem, kSelectionHistory + 1> SelBuf;
extern std::int32_t SelBufActIndex, SelBufTopIndex;

enum TSelectionType : std::uint8_t { st_none, st_all_in_rect };
extern TSelectionType SelectionType;

// A formation: the active unit first with offsets 0, 0, then the other
// members with their hex offset from it.
using TFormation = std::vector<TFormationEntry>;
// The formation being placed (empty: none).
extern TFormation akt_formation;

// The 64 x 64 cursor layer between mouse_init and mouse_close.
extern pictures::player mouse_layer;

// ---- Selecting ---------------------------------------------------------------------

// Sets one unit's state (0 or 1) and the counters; sends the selection
// message while SELECTMSG is on.
void SetSelected(world::TKQUnit* unit, std::uint8_t state);
// A click on the unit with the modifier set (ssShift, ssCtrl, ssDouble);
// `from_interface` for a portrait of the interface.
void SelectUnit(world::TKQUnit* unit, TShiftState shift, bool from_interface);
// The unit and what belongs to it deselected; another active unit picked.
void Deselect_unit(world::TKQUnit* unit);
void deselect_all();
// Toggles the units strictly inside the rubber band (selrect_*).
void select_all_in_rect();
void select_all_units_of_the_same_type(world::TKQUnit* unit, bool whole_map, bool shift);
// Keeps the unit's container, contents, driver and extensions in step with
// it (Update_selection of the selection seam).
void Update_selection(world::TKQUnit* unit, bool with_inside, bool shift);
void Update_extensions_selection(world::TKQBuilding* building);
// The unit made active when it can be, else one picked.
void set_active_unit(world::TKQUnit* unit);
void find_and_set_active_unit();
std::int32_t GetImportance(const world::TKQUnit* unit);
// Matching of a double click: does `candidate` go with `unit`.
bool types_match(const world::TKQUnit& unit, const world::TKQUnit& candidate);
// Placed units with state 1.
std::int32_t count_selected();
bool IsDifferentSideSelected(std::int32_t side);
bool IsMultipleSideSelected();
// The refresh after a selection change.
void do_select_command();
// The removal hook of the unit table.
void unit_will_be_destroyed(world::TKQUnit* unit);

// ---- Groups (u_sel_groups.cpp) ----------------------------------------------------

void set_group_number(std::int32_t n);
void add_group_number(std::int32_t n);
void select_group_number(std::int32_t n);
void deselect_group_number(std::int32_t n);
void CenterOnGroup(std::int32_t n);
void reset_numbgr();
// The groups as a saved game carries them, and one group as read.
std::vector<world::tnumberedgroup> numbered_groups();
void set_numbered_group(const world::tnumberedgroup& group);

// ---- History ----------------------------------------------------------------------

void AddNewSelection();
bool SelectionChanged();
void UndoSelection();
void RedoSelection();
void SetSelectionFromBuffer(std::int32_t index);

// ---- Formation --------------------------------------------------------------------

// The selection as a formation around the active unit; false (and `out`
// empty) without an active unit.
bool prepare_formation(TFormation& out);
// Turns every member after the first one hex direction: +1 or -1.
void rotate_formation(TFormation& formation, std::int32_t direction);
void destroy_formation(TFormation& formation);

// ---- Lifecycle --------------------------------------------------------------------

// At program start: the history empty and the removal hook installed; at
// its end the hook removed.
void USelInit();
void USelDone();
// Before a game: the cursor and the mouse state back to their start.
void mouse_prepare();
void mouse_init();
void mouse_close();
// When the game closes: the groups emptied and ActiveUnit cleared.
void mouse_destroy_all_structures();

}  // namespace frontend
