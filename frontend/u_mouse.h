// The mouse over the map view (module U_Sel): button edges, the rubber
// band, picking the unit under the pointer, and the click rules.
//
//   MouseChange      every pointer change of the game screen; the pointer
//                    in map pixels (view origin added)
//   normal state     left click selects (SelectUnit + AddNewSelection), a
//                    drag of more than 10 pixels (|dx| + |dy|) draws a
//                    rubber band, right click gives the default command of
//                    the commanded unit (GetDefaultCommand -> GenMessage)
//   targeting        a click gives the waiting command (ProcessCommand); a
//                    right click then returns to normal, or turns the
//                    building preview while a build waits
//   formation        right click turns the formation, left click sends it
//
// Clicks without a map, with the interface hidden or off the map's hexes
// do nothing.  Picking prefers the unit drawn lowest on the screen.  The
// cursor choice is frontend/u_cursor.h.  Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/selection_seam.h"
#include "world/ucommands.h"

namespace world {
class TKQUnit;
struct tprekazka;
}  // namespace world

namespace frontend {

enum TGreyState : std::uint8_t { grey_none, grey_yes, grey_no };

// ---- Pointer state ---------------------------------------------------------------------
extern bool K_SHIFT, K_ALT, K_CTRL;
// Button edges of the last change.
extern bool LMB_DOWN, LMB_UP, RMB_DOWN, RMB_UP;
// The coming release must not select.
extern bool IgnoreMouseUp;
extern bool AFTERDRAWING;
// Set by the game screen: a dialogue is open (MouseInInterface and
// MouseIsDown are in the seam).
extern bool MouseInDialog;
// The command a click would give now (ProcessCursor).
extern world::TCommands Akt_default_command;
// Set by the placing and taming commands, cleared by every icon action.
extern bool click_under;
// The unit that ordered the building preview.
extern world::TKQUnit* pzednik;
// Leave build mode once Shift is released.
extern bool reset_state_zobr_onShiftOff;
// The unit number under the portrait the pointer is over (0: none).
extern std::int32_t LastFaceMouseOver;
// Debug texts of the mouse state (drawn as the overlay's floating text,
// drawing/u_overlay.h).
extern bool textiky;

// ---- Handlers ------------------------------------------------------------------------
void MouseDown();
void MouseUp();
void MouseDoubleClick();
void MouseMove();
// A click on a unit's portrait or list entry of the interface.
void click_on_unit(world::TKQUnit* unit, TShiftState shift, bool add_history);
// The waiting command given to unit number `target` (0: none, -1: the
// place only) or hex (x, y).
void ProcessCommand(std::int32_t target, std::int32_t x, std::int32_t y);

// The unit whose commands the panel shows (fictive_unit, else the active
// unit); in commanding_unit a breastwork with people in it stands for its
// first person.
world::TKQUnit* panel_unit();
world::TKQUnit* commanding_unit();

// ---- Picking -------------------------------------------------------------------------
// Squared distance of point (x1, y1) to a unit's drawing point (x2, y2),
// the part above the unit counted short.
std::int32_t count_dist_unit(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The unit drawn at map pixel (x, y), the lowest on the screen of several.
world::TKQUnit* FindUnit(std::int32_t x, std::int32_t y);
// FindUnit, else a unit, building or crate standing on or just below hex
// (hx, hy); a crate found below moves the hex there.
world::TKQUnit* FindUnitExtra(std::int32_t x, std::int32_t y, std::int32_t& hx, std::int32_t& hy);
world::TKQUnit* GetUnitFromHex(std::int32_t hx, std::int32_t hy);
world::tprekazka* GetBarrierFromHex(std::int32_t hx, std::int32_t hy);
// Strictly inside the rectangle on both axes, corners in any order.
bool isinrect(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The hex under the pointer (MouseX, MouseY); false off the map.
bool pointer_hex(std::int32_t& hx, std::int32_t& hy);

// ---- Queries of the interface ------------------------------------------------------------
TGreyState GetGreyState(const world::TKQUnit* unit);
// 1 none, 2 friend, 3 enemy, 4 neutral.
std::int32_t GetCursorColor(const world::TKQUnit* actor, const world::TKQUnit* target);

// ---- Building preview ------------------------------------------------------------------
// Enters build mode for building `code` (a type with `is_type`, else a
// kind of the commanding unit's nation).
void game_key_down_Stavba(std::int32_t code, bool is_type, TShiftState shift);
// The preview at the hex: placeable or not, then its extras.
void update_build_preview(std::int32_t hx, std::int32_t hy);
void PrepareBuildInformation();
void set_brix_multi();

// ---- Debug texts -----------------------------------------------------------------------
// Shows the letters at the pointer for `duration` frames (0: 20).
void Mouse_textik(const std::string& text, std::int32_t duration);
void GenMouseText();

// The pointer state back to its start (with mouse_prepare).
void reset_mouse_state();

}  // namespace frontend
