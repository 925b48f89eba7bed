/*
 * Holds the front end's shared pointer, scrolling and placement state as plain globals; only the
 * cursor state sits behind accessor functions.
 */
#include "frontend/selection_seam.h"

#include "pictures/u_drawdat.h"

namespace frontend {

std::int32_t akt_command = 0;
std::int32_t scroll_dir_x = 0, scroll_dir_y = 0;
std::int32_t scroll_dir_mx = 0, scroll_dir_my = 0;
std::int32_t MouseX = 0, MouseY = 0;
bool DRAWING = false;
std::int32_t selrect_bx = 0, selrect_by = 0;
std::int32_t selrect_ex = 0, selrect_ey = 0;
TPoint FakePt;
bool InterfaceHidden = false;
TShiftState ShiftState = 0;
bool MouseInInterface = false;
bool MouseIsDown = false;
std::int32_t cilcislo = 0;
world::tbuildingcreate bc;

namespace {
TCursorState cursor_state = CursorState_Normal;
}

TCursorState GetCursorState() { return cursor_state; }

void SetCursorState(TCursorState state) { cursor_state = state; }

void reset_state_zobr() {
  // Clears the cursor state and the placement preview together, so neither outlives the other;
  // akt_command and bc keep their values.
  SetCursorState(CursorState_Normal);
  pictures::rumun_zobr = 0;
}

}  // namespace frontend
