// Selection and pointer services of the game front-end that unit
// destruction calls.  The pointer state and pending command are kept here,
// and Update_selection reports itself to `selection_seam_probe` when one is
// set.
#pragma once

#include <cstdint>

namespace world {
class TKQUnit;
}

namespace frontend {

using SeamProbe = void (*)(const char* operation, const void* subject);
extern SeamProbe selection_seam_probe;

enum TCursorState : std::uint8_t { CursorState_Normal, CursorState_WaitForTarget, CursorState_MoveInFormation };

// The pending command of the selection (0: none).
extern std::int32_t akt_command;

TCursorState GetCursorState();
void SetCursorState(TCursorState state);

// Keeps a unit's selection consistent with its container and picks the
// active unit.
void Update_selection(world::TKQUnit* unit, bool with_inside, bool shift);

}  // namespace frontend
