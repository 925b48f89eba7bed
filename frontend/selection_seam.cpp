#include "frontend/selection_seam.h"

namespace frontend {

SeamProbe selection_seam_probe = nullptr;
std::int32_t akt_command = 0;

namespace {
TCursorState cursor_state = CursorState_Normal;
}

TCursorState GetCursorState() { return cursor_state; }

void SetCursorState(TCursorState state) {
  cursor_state = state;
  if (selection_seam_probe) selection_seam_probe("SetCursorState", nullptr);
}

void Update_selection(world::TKQUnit* unit, bool, bool) {
  if (selection_seam_probe) selection_seam_probe("Update_selection", unit);
}

}  // namespace frontend
