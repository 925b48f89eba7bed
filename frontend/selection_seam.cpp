#include "frontend/selection_seam.h"

namespace frontend {

std::int32_t akt_command = 0;

namespace {
TCursorState cursor_state = CursorState_Normal;
}

TCursorState GetCursorState() { return cursor_state; }

void SetCursorState(TCursorState state) { cursor_state = state; }

void Update_selection(world::TKQUnit*, bool, bool) {}

}  // namespace frontend
