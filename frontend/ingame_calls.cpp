/*
 * Hands captions to the interface's Lua state and hints to a callback.
 */
#include "frontend/ingame_calls.h"

#include "frontend/slua.h"

namespace frontend {

TAddHintProc AddHint_Proc = nullptr;
THintCall last_hint;

void FROMKQ_XICHT_SAY(const std::u16string& text) {
  if (!LUAScript) return;
  LUAScript->ToLua("FROMKQ_XICHT_SAY(" + TLUA::SafeString_UTF8(text) + ");", "FROMKQ_XICHT_SAY");
}

void AddHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x, std::int32_t y) {
  // The callback gets a reference to last_hint, so a nested AddHint would change its text.
  last_hint = {text, expire, type, x, y};
  if (AddHint_Proc) AddHint_Proc(last_hint);
}

}  // namespace frontend
