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
  SetCursorState(CursorState_Normal);
  pictures::rumun_zobr = 0;
}

bool game_key_down(std::uint32_t key, TShiftState shift) {
  const std::int32_t speed = (shift & ssCtrl) != 0 ? 2 : 1;
  switch (key) {
    case kKeyLeft: scroll_dir_x = -speed; return true;
    case kKeyUp: scroll_dir_y = -speed; return true;
    case kKeyRight: scroll_dir_x = speed; return true;
    case kKeyDown: scroll_dir_y = speed; return true;
    default: return false;
  }
}

bool game_key_up(std::uint32_t key, TShiftState) {
  if (key == kKeyLeft || key == kKeyRight) scroll_dir_x = 0;
  if (key == kKeyUp || key == kKeyDown) scroll_dir_y = 0;
  return false;
}

void MouseChange(std::int32_t, std::int32_t, TShiftState) {}

void ProcessCursor() {}

}  // namespace frontend
