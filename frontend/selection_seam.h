// Pointer services of the game front-end: the pointer state and the
// pending command that unit destruction and the map view read, the key and
// mouse hand-over of the game view, and the cursor refresh.  The selection
// itself is frontend/u_sel.h.
#pragma once

#include <cstdint>

#include "world/ucreate.h"

namespace world {
class TKQUnit;
}

namespace frontend {

enum TCursorState : std::uint8_t { CursorState_Normal, CursorState_WaitForTarget, CursorState_MoveInFormation };

// Modifier keys and mouse buttons of an input event, as a bit set.
using TShiftState = std::uint32_t;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                             ssDouble = 64;

// Keys of the hot keys handled here.
inline constexpr std::uint32_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

// The pending command of the selection (0: none).
extern std::int32_t akt_command;

TCursorState GetCursorState();
void SetCursorState(TCursorState state);
// The normal pointer again, the building-placement preview off.
void reset_state_zobr();

// ---- Pointer and view state --------------------------------------------------------
// Scroll directions and speeds: by the keyboard (-2..2), and by the mouse
// at the screen's edges (-1..1).
extern std::int32_t scroll_dir_x, scroll_dir_y;
extern std::int32_t scroll_dir_mx, scroll_dir_my;
// The pointer in view coordinates; the corners of the selection rectangle
// in map pixels while one is drawn (DRAWING).
extern std::int32_t MouseX, MouseY;
extern bool DRAWING;
extern std::int32_t selrect_bx, selrect_by;
extern std::int32_t selrect_ex, selrect_ey;
// The pointer in screen coordinates.
struct TPoint {
  std::int32_t x = 0, y = 0;
};
extern TPoint FakePt;
// The in-game interface is hidden.
extern bool InterfaceHidden;
// The pointer is over the interface rather than the map view.
extern bool MouseInInterface;
// A button went down on the map view and has not been released.
extern bool MouseIsDown;
// Modifier and button set of the last mouse change.
extern TShiftState ShiftState;
// The teleport chosen for placing a teleport exit.
extern std::int32_t cilcislo;
// The building-creation record of the placement preview.
extern world::tbuildingcreate bc;

// ---- Input and cursor --------------------------------------------------------------
// A key pressed over the game view, or a command button as an icon action;
// true when handled (frontend/u_keys.h).
bool game_key_down(std::uint32_t key, TShiftState shift);
// A key released: an arrow key ends the scrolling on its axis.  Never
// handled.
bool game_key_up(std::uint32_t key, TShiftState shift);
// The pointer moved or a button changed (frontend/u_mouse.h).
void MouseChange(std::int32_t x, std::int32_t y, TShiftState shift);
// The cursor picture chosen for what a click would do now
// (frontend/u_cursor.h).
void ProcessCursor();

}  // namespace frontend
