// Calls of the game into the in-game interface: the caption of a line
// spoken from a script and the floating hints.
//
// FROMKQ_XICHT_SAY runs "FROMKQ_XICHT_SAY(<text>);" in the interface's Lua
// state; the text carries its colour codes as "#C" and six hex digits.
// AddHint hands a hint to `AddHint_Proc`, which the game screen sets; until
// then the hint is only kept in `last_hint` (the hints of a headless game go
// nowhere else).
#pragma once

#include <cstdint>
#include <string>

namespace frontend {

void FROMKQ_XICHT_SAY(const std::u16string& text);

struct THintCall {
  std::u16string text;
  std::int32_t expire = 0;  // milliseconds, 0: the default time
  std::int32_t type = 0;
  std::int32_t x = -1, y = -1;
};

using TAddHintProc = void (*)(const THintCall& hint);
extern TAddHintProc AddHint_Proc;
extern THintCall last_hint;

void AddHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x, std::int32_t y);

}  // namespace frontend
