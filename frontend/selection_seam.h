// Selection and pointer services of the game front-end that unit
// destruction calls: the pointer state and the pending command.
#pragma once

#include <cstdint>

namespace world {
class TKQUnit;
}

namespace frontend {

enum TCursorState : std::uint8_t { CursorState_Normal, CursorState_WaitForTarget, CursorState_MoveInFormation };

// The pending command of the selection (0: none).
extern std::int32_t akt_command;

TCursorState GetCursorState();
void SetCursorState(TCursorState state);

// Keeps a unit's selection consistent with its container and picks the
// active unit.
void Update_selection(world::TKQUnit* unit, bool with_inside, bool shift);

}  // namespace frontend
